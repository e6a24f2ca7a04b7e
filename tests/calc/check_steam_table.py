"""Compares the saturation line and the saturated-vapour density of valdoria's steam tables
with python3-iapws (IAPWS97 at quality 1), pressure by pressure; and the other way, the
pressure valdoria finds for the saturated-vapour density iapws gives at each pressure.

usage: check_steam_table.py STEAM_TABLE_EXE
"""
import subprocess
import sys

from iapws import IAPWS97

# Pressures in MPa from the lowest relief pressure of the method to the critical point.
PRESSURES = ["0.1", "0.2", "0.5", "1", "2", "3.5", "5", "7.5", "10", "12", "13.3", "15",
             "16", "16.5", "16.6", "17", "18", "19", "20", "21"]


def tolerance(pressure):
    # Up to 16.529 MPa both sides evaluate the same region-2 equation; above it iapws uses the
    # IF97 region-3 equation and we the supplementary saturated-vapour equation, which agree
    # to about 0.1 %.
    return 1e-9 if pressure <= 16.5 else 3e-3


def main():
    out = subprocess.run([sys.argv[1]] + PRESSURES + ["0.0001", "23"], check=True,
                         capture_output=True, text=True).stdout.split("\n")
    failures = 0
    rows = [line.split() for line in out if line]
    for text, (given, t_text, rho_text) in zip(PRESSURES, rows):
        pressure = float(text)
        state = IAPWS97(P=pressure, x=1)
        t, rho = float(t_text), float(rho_text)
        t_error = abs(t - state.T) / state.T
        rho_error = abs(rho - state.rho) / state.rho
        ok = given == text and t_error <= 1e-9 and rho_error <= tolerance(pressure)
        print(f"{text:>6} MPa  T {t:.6f} / {state.T:.6f} K  rho'' {rho:.6f} / {state.rho:.6f}"
              f"  ({rho_error:.2e}) {'ok' if ok else 'DIFFERS'}")
        failures += not ok
    # Outside the saturation line there is no saturated vapour.
    for given, t_text, rho_text in rows[len(PRESSURES):]:
        if t_text != "none" or rho_text != "none":
            print(f"{given} MPa lies outside the saturation line but gave {t_text} {rho_text}")
            failures += 1
    if len(rows) != len(PRESSURES) + 2:
        print(f"expected {len(PRESSURES) + 2} lines, got {len(rows)}")
        failures += 1
    failures += check_pressures_of_densities()
    return 1 if failures else 0


def check_pressures_of_densities():
    """The pressure found for iapws' ρ″(p) is p, within what the densities' agreement allows:
    ρ″ grows at least as fast as p along the line, so a relative difference in ρ″ is at most
    that in p."""
    densities = [repr(IAPWS97(P=float(text), x=1).rho) for text in PRESSURES]
    out = subprocess.run([sys.argv[1], "--densities"] + densities, check=True,
                         capture_output=True, text=True).stdout.split("\n")
    rows = [line.split() for line in out if line]
    failures = 0
    for text, density, (given, found) in zip(PRESSURES, densities, rows):
        pressure = float(text)
        error = abs(float(found) - pressure) / pressure if found != "none" else float("inf")
        ok = given == density and error <= tolerance(pressure)
        print(f"rho'' {float(density):.6f}  p {found} / {text} MPa  ({error:.2e})"
              f" {'ok' if ok else 'DIFFERS'}")
        failures += not ok
    if len(rows) != len(PRESSURES):
        print(f"expected {len(PRESSURES)} pressures, got {len(rows)}")
        failures += 1
    return failures


if __name__ == "__main__":
    sys.exit(main())
