"""Checks the stated relief conditions against implementations nobody here wrote: the area of
each case against python3-fluids' API 520 gas sizing (API520_A_g with the same discharge
coefficient, back pressure, mass flow, T, Z, M, k and P1 = Pd), within 0.2 %, and the flow
regime against fluids' critical-flow test; a blank saturated-steam density filled from the
steam tables against python3-iapws.

GB150's constants differ from API 520's by about 0.1 % (0.076·520 against 39.48 per MPa,
55.85 against 1000/17.9), hence the tolerance. The cases keep P0/Pd exact to three decimals,
since the calculation holds the ratio so, and away from the critical ratio.

usage: check_relief_conditions.py RELIEF_SIZING_EXE
"""
import subprocess
import sys

from fluids.safety_valve import API520_A_g, is_critical_flow
from iapws import IAPWS97

AIR = dict(M=28.96, Z=1.0, k=1.4)
NITROGEN = dict(M=28.013, Z=1.01, k=1.4)
CO2 = dict(M=44.01, Z=0.95, k=1.3)
PROPANE = dict(M=44.1, Z=0.9, k=1.13)


def other(gas):
    return (f"molar-mass={gas['M']} compressibility={gas['Z']} adiabatic-exponent={gas['k']}"
            " standard-density=1.977")


# (name, argument, gas, t in ℃, P0 in MPa, K, mass flow in kg/h, expected regime)
SIZING = [
    ("air, known rate and K", "air pressure=1 temperature=20 relief-rate=5000 "
     "discharge-coefficient=0.75", AIR, 20, 0.12, 0.75, 5000, True),
    ("air, P0 still critical", "air pressure=1 temperature=20 relief-rate=5000 "
     "outlet-pressure=0.6", AIR, 20, 0.6, 0.65, 5000, True),
    ("air, P0 makes it subcritical", "air pressure=1 temperature=20 relief-rate=5000 "
     "outlet-pressure=0.72", AIR, 20, 0.72, 0.65, 5000, False),
    ("air, high back pressure", "air pressure=1 temperature=20 relief-rate=5000 "
     "outlet-pressure=0.9 discharge-coefficient=0.8", AIR, 20, 0.9, 0.8, 5000, False),
    ("air, set pressure, critical", "air pressure=1 temperature=20 relief-rate=800 "
     "set-pressure=0.4 outlet-pressure=0.27", AIR, 20, 0.27, 0.65, 800, True),
    ("air, set pressure, subcritical", "air pressure=1 temperature=20 relief-rate=800 "
     "set-pressure=0.4 outlet-pressure=0.378", AIR, 20, 0.378, 0.65, 800, False),
    ("nitrogen, volume flow", "nitrogen pressure=1.6 temperature=50 volume-flow=3000 "
     "discharge-coefficient=0.8", NITROGEN, 50, 0.12, 0.8, 3000 * 1.251, True),
    ("CO2, known rate", f"other pressure=2 temperature=40 {other(CO2)} relief-rate=12000",
     CO2, 40, 0.12, 0.65, 12000, True),
    ("CO2, subcritical", f"other pressure=2 temperature=40 {other(CO2)} relief-rate=12000 "
     "outlet-pressure=1.61 discharge-coefficient=0.7", CO2, 40, 1.61, 0.7, 12000, False),
    ("CO2, volume flow", f"other pressure=2 temperature=40 {other(CO2)} volume-flow=2500",
     CO2, 40, 0.12, 0.65, 2500 * 1.977, True),
    ("propane, known rate", "liquefied pressure=1.6 temperature=50 molar-mass=44.1 "
     "adiabatic-exponent=1.13 compressibility=0.9 relief-rate=20000 discharge-coefficient=0.7",
     PROPANE, 50, 0.12, 0.7, 20000, True),
    ("propane, subcritical", "liquefied pressure=1.6 temperature=50 molar-mass=44.1 "
     "adiabatic-exponent=1.13 compressibility=0.9 relief-rate=20000 outlet-pressure=1.302",
     PROPANE, 50, 1.302, 0.65, 20000, False),
    ("propane, set pressure, critical", "liquefied pressure=1.6 temperature=50 molar-mass=44.1 "
     "adiabatic-exponent=1.13 compressibility=0.9 relief-rate=20000 set-pressure=1.4 "
     "outlet-pressure=0.82", PROPANE, 50, 0.82, 0.65, 20000, True),
    ("propane, set pressure, subcritical", "liquefied pressure=1.6 temperature=50 "
     "molar-mass=44.1 adiabatic-exponent=1.13 compressibility=0.9 relief-rate=20000 "
     "set-pressure=1.4 outlet-pressure=1.148", PROPANE, 50, 1.148, 0.65, 20000, False),
]

# Saturated steam, the density box blank: (argument, filled expected?)
STEAM = [("steam pressure=0.1 diameter=50 velocity=15 fill=1", True),
         ("steam pressure=1 diameter=50 velocity=15 fill=1", True),
         ("steam pressure=5 diameter=50 velocity=15 fill=1", True),
         ("steam pressure=9 diameter=80 velocity=20 fill=1", True),
         ("steam pressure=14 diameter=50 velocity=15 fill=1", True),
         ("steam pressure=1 diameter=50 velocity=15 steam-density=5.1 fill=1", False),
         ("steam pressure=1 diameter=50 velocity=15", False)]


def main():
    arguments = [case[1] for case in SIZING] + [case[0] for case in STEAM]
    out = subprocess.run([sys.argv[1]] + arguments, check=True, capture_output=True,
                         text=True).stdout.splitlines()
    failures = 0
    if len(out) != len(arguments):
        print(f"expected {len(arguments)} lines, got {len(out)}")
        return 1
    for (name, _, gas, t, p0, kd, w, critical), line in zip(SIZING, out):
        fields = line.split()
        if fields[0] != "ok":
            print(f"{name}: {line}")
            failures += 1
            continue
        pd, ours_critical, ws, area = float(fields[1]), fields[4] == "1", float(fields[5]), \
            float(fields[6])
        p1, p2 = pd * 1e6, p0 * 1e6
        oracle = API520_A_g(m=w / 3600, T=t + 273, Z=gas["Z"], MW=gas["M"], k=gas["k"], P1=p1,
                            P2=p2, Kd=kd, Kb=1, Kc=1) * 1e6
        oracle_critical = is_critical_flow(p1, p2, gas["k"])
        error = area / oracle - 1
        ok = (abs(error) <= 2e-3 and abs(ws - w) <= 5e-4 and ours_critical == oracle_critical
              and ours_critical == critical)
        print(f"{name:36} Pd {pd:.3f} A {area:10.3f} / {oracle:10.3f} mm2 ({error:+.2e})"
              f" {'critical' if ours_critical else 'subcritical'}"
              f"/{'critical' if oracle_critical else 'subcritical'} {'ok' if ok else 'DIFFERS'}")
        failures += not ok
    for (argument, filled), line in zip(STEAM, out[len(SIZING):]):
        fields = line.split()
        if fields[0] != "ok":
            print(f"{argument}: {line}")
            failures += 1
            continue
        pd, ws, density = float(fields[1]), float(fields[5]), fields[7]
        if not filled:
            ok = density == "-"
            print(f"{argument:60} filled {density} {'ok' if ok else 'DIFFERS'}")
            failures += not ok
            continue
        rho = IAPWS97(P=pd, x=1).rho
        words = dict(pair.split("=") for pair in argument.split()[1:])
        d, v = float(words["diameter"]), float(words["velocity"])
        ok = (density != "-" and len(density.split(".")[-1]) == 3
              and abs(float(density) - rho) <= 5e-4 + 1e-9 * rho
              and abs(ws - d * d * (2.83e-3 * float(density) * v)) <= 5e-4 + 1e-9 * ws)
        print(f"{argument:60} Pd {pd:.3f} rho'' {density} / {rho:.6f} Ws {ws:.3f}"
              f" {'ok' if ok else 'DIFFERS'}")
        failures += not ok
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
