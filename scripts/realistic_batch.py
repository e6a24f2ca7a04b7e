#!/usr/bin/python3
"""Realistic random cases of both windows through `valdoria-calc batch`: how many get a note of
an input outside its plausible range (the method's own limits counted apart).

    /usr/bin/python3 scripts/realistic_batch.py build/dev/cli/valdoria-calc [CASES] [SEED]

Gas: air, nitrogen, 15 other gases (M and k from the NIST Chemistry WebBook), saturated steam
with a density within ±3 % of the IAPWS-IF97 saturated-vapour density at Pd (python3-iapws).
Liquefied: 12 liquefied gases, all four vessel types with and without insulation. Prints the
counts per window and per code; exits 1 when more than 1 % of either window's cases get a range
note or a line fails. The same cases are then run again with every digit, point and minus sign
typed full-width and a zero-width space after each box's first character; their answers must
be the same.
"""
import json
import math
import random
import subprocess
import sys
from collections import Counter

from iapws import IAPWS97

METHOD_LIMITS = {"ideal-gas-density", "steam-subcritical", "valve-out-of-range"}
OTHER_GASES = [(44.01, 1.30), (16.04, 1.31), (2.016, 1.41), (4.003, 1.66), (32.00, 1.40),
               (39.95, 1.67), (28.05, 1.24), (17.03, 1.31), (70.90, 1.35), (34.08, 1.32),
               (28.01, 1.40), (30.07, 1.19), (146.06, 1.10), (64.07, 1.29), (18.5, 1.27)]
# M, k, q range in kJ/kg over the usual temperatures, P below the critical pressure (MPa).
LIQUIDS = [(44.10, 1.13, 280, 430, 4.0), (58.12, 1.10, 330, 385, 3.0),
           (17.03, 1.31, 1000, 1370, 9), (70.90, 1.35, 250, 290, 6.0),
           (64.07, 1.29, 330, 390, 6.0), (42.08, 1.15, 290, 440, 4.0),
           (44.01, 1.30, 150, 350, 6.5), (102.03, 1.12, 150, 217, 3.5),
           (86.47, 1.18, 160, 234, 4.0), (46.07, 1.11, 350, 467, 4.5),
           (54.09, 1.12, 370, 418, 3.5), (36.46, 1.41, 300, 443, 7.0)]
MEDIA = ["air", "nitrogen", "other", "steam"]
VESSELS = ["hemispherical", "elliptical", "vertical", "spherical"]


def typed(value, decimals):
    return f"{value:.{decimals}f}"


def log_uniform(draw, low, high):
    return math.exp(draw.uniform(math.log(low), math.log(high)))


def gas_case(draw, n):
    medium = MEDIA[n % 4]
    steam = medium == "steam"
    case = {"window": "gas", "medium": medium}
    p = log_uniform(draw, 0.1, 19 if steam else 32)
    case["pressure"] = typed(p, 2)
    case["temperature"] = "" if steam else typed(draw.uniform(-40, 450), 0)
    case["pipe-diameter"] = typed(log_uniform(draw, 15, 600), 0)
    case["velocity"] = typed(draw.uniform(10, 60) if steam else draw.uniform(3, 40), 1)
    if steam:
        pd = round(float(case["pressure"]) * 1.1 + 0.1, 3)
        rho = IAPWS97(P=pd, x=1).rho
        case["steam-density"] = typed(rho * draw.uniform(0.97, 1.03), 3)
    if medium == "other":
        m, k = draw.choice(OTHER_GASES)
        case["compressibility"] = typed(draw.uniform(0.85, 1.1), 2)
        case["molar-mass"] = typed(m, 3)
        case["adiabatic-exponent"] = typed(k, 2)
        case["standard-density"] = typed(m / 22.414, 3)
    return case


def liquefied_case(draw, n):
    m, k, q_low, q_high, p_high = draw.choice(LIQUIDS)
    vessel = VESSELS[n % 4]
    insulated = (n // 4) % 2 == 1
    diameter = draw.uniform(0.8, 4)
    length = diameter * draw.uniform(2, 10)
    if vessel == "spherical":
        diameter = draw.uniform(8, 20)
    if vessel == "vertical":
        length = diameter * draw.uniform(1.5, 5)
    case = {"window": "liquefied", "vessel": vessel,
            "insulation": "adequate" if insulated else "none",
            "pressure": typed(draw.uniform(0.3, p_high), 2),
            "temperature": typed(draw.uniform(-40, 60), 0),
            "outer-diameter": typed(diameter, 2),
            "molar-mass": typed(m, 2), "adiabatic-exponent": typed(k, 2),
            "compressibility": typed(draw.uniform(0.7, 0.95), 2),
            "latent-heat": typed(draw.uniform(q_low, q_high), 0)}
    if vessel != "spherical":
        case["length"] = typed(length, 1)
    if vessel == "vertical":
        case["liquid-level"] = typed(length * draw.uniform(0.5, 0.9), 2)
    if insulated:
        case["insulation-thickness"] = typed(draw.uniform(30, 200), 0)
        case["conductivity"] = typed(draw.uniform(0.1, 0.5), 2)
    else:
        case["environment-factor"] = typed(draw.choice([1, 1, 0.6, 0.5, 0.3]), 1)
    return case


WIDE = str.maketrans("0123456789.-", "０１２３４５６７８９．－")
BOXES_ONLY = {"window", "medium", "vessel", "insulation"}


def carelessly_typed(case):
    out = {}
    for key, text in case.items():
        if key in BOXES_ONLY or not text:
            out[key] = text
        else:
            wide = text.translate(WIDE)
            out[key] = wide[0] + "\u200b" + wide[1:]
    return out


def run_batch(calc, cases):
    lines = "".join(json.dumps(c, ensure_ascii=False) + "\n" for c in cases)
    run = subprocess.run([calc, "batch"], input=lines.encode(), capture_output=True, check=False)
    return [json.loads(line) for line in run.stdout.decode().splitlines() if line]


def main():
    calc = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3200
    draw = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 20261222)
    cases = [gas_case(draw, n) for n in range(count)] + \
            [liquefied_case(draw, n) for n in range(count)]
    answers = run_batch(calc, cases)
    worst = 0
    for window in ("gas", "liquefied"):
        picked = [a for c, a in zip(cases, answers) if c["window"] == window]
        errors = [a for a in picked if "error" in a]
        codes = Counter(note["code"] for a in picked for note in a.get("notes", []))
        ranged = sum(any(n["code"] not in METHOD_LIMITS for n in a.get("notes", []))
                     for a in picked)
        limits = sum(any(n["code"] in METHOD_LIMITS for n in a.get("notes", [])) for a in picked)
        share = 100.0 * ranged / len(picked)
        print(f"{window}: {len(picked)} cases, {ranged} with a range note ({share:.2f} %), "
              f"{limits} at a limit of the method, {len(errors)} stopped; codes: "
              + ", ".join(f"{code} {n}" for code, n in sorted(codes.items())))
        for a in errors[:5]:
            print("  stopped:", a)
        if share > 1.0 or errors:
            worst = 1
    wide = run_batch(calc, [carelessly_typed(c) for c in cases])
    same = sum(a == b for a, b in zip(answers, wide))
    print(f"typed full-width with zero-width spaces: {same} of {len(answers)} answers the same")
    if same != len(answers) or len(wide) != len(answers):
        worst = 1
    return worst


if __name__ == "__main__":
    sys.exit(main())
