#!/usr/bin/env python3
"""Writes COUNT batch cases for valdoria-calc batch, one JSON object a line, to stdout.

usage: make_cases.py COUNT [SEED]

Both windows, every medium and every vessel type with and without insulation, with inputs
spread over the ranges an engineer types; option values come as texts or as numbers. The same
COUNT and SEED give the same lines.
"""
import json
import random
import sys

GAS_MEDIA = ["air", "nitrogen", "other", "steam", "空气", "氮气", "其他气体", "饱和水蒸气",
             "liquefied", "none"]
VESSELS = ["hemispherical", "elliptical", "vertical", "spherical"]


def value(rng, low, high, digits):
    number = round(rng.uniform(low, high), digits)
    # Half the values as JSON numbers, half as the texts a box would hold.
    return number if rng.random() < 0.5 else f"{number:.{digits}f}"


def gas_case(rng):
    medium = GAS_MEDIA[rng.randrange(len(GAS_MEDIA))]
    case = {
        "window": "gas",
        "medium": medium,
        "pressure": value(rng, 0.1, 10.0, 2),
        "temperature": value(rng, -20, 300, 0),
        "pipe-diameter": value(rng, 25, 300, 0),
        "velocity": value(rng, 5, 30, 1),
    }
    if medium in ("steam", "饱和水蒸气"):
        case["steam-density"] = value(rng, 0.6, 60, 2)
    if medium in ("other", "其他气体"):
        case["compressibility"] = value(rng, 0.8, 1.0, 2)
        case["molar-mass"] = value(rng, 2, 120, 1)
        case["adiabatic-exponent"] = value(rng, 1.1, 1.67, 2)
        case["standard-density"] = value(rng, 0.09, 4, 3)
    return case


def liquefied_case(rng):
    insulation = "adequate" if rng.random() < 0.3 else "none"
    case = {
        "window": "liquefied",
        "vessel": VESSELS[rng.randrange(len(VESSELS))],
        "insulation": insulation,
        "pressure": value(rng, 0.5, 4.0, 2),
        "temperature": value(rng, 20, 80, 0),
        "length": value(rng, 2, 30, 1),
        "outer-diameter": value(rng, 1, 4, 2),
        "molar-mass": value(rng, 16, 120, 1),
        "adiabatic-exponent": value(rng, 1.05, 1.3, 2),
        "compressibility": value(rng, 0.8, 1.0, 2),
        "latent-heat": value(rng, 100, 600, 0),
        "liquid-level": value(rng, 0.5, 3, 2),
    }
    if insulation == "none":
        case["environment-factor"] = rng.choice([1, "1.0", 0.3, "0.3", 0.1, "0.075"])
    else:
        case["insulation-thickness"] = value(rng, 25, 200, 0)
        case["conductivity"] = value(rng, 0.1, 0.3, 3)
    return case


def main():
    count = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 7)
    out = sys.stdout
    for _ in range(count):
        case = gas_case(rng) if rng.random() < 0.5 else liquefied_case(rng)
        out.write(json.dumps(case, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
