#!/usr/bin/env python3
"""The formulas alone in plain Python: a lower bound for a batch in an interpreted script.

usage: batch_formulas.py CASES.jsonl

Reads the same JSON lines, sizes each valve with the gas and liquefied-gas formulas of GB150
Appendix B in Python floats (K = 0.65, P0 = 0.12 MPa, Pd = 1.1P + 0.1, the square-root
subcritical area) and writes one JSON line per case with Ws, A and dt to three decimals. It
has none of the program's checks, text forms, review notes or variables: a lower bound for
what an interpreted script would pay.
"""
import json
import math
import sys

K = 0.65
P0 = 0.12
GASES = {  # M, Z, k, rho' of the known gases
    "air": (28.96, 1.0, 1.4, 1.293), "空气": (28.96, 1.0, 1.4, 1.293),
    "nitrogen": (28.013, 1.01, 1.4, 1.251), "氮气": (28.013, 1.01, 1.4, 1.251),
}
WETTED = {  # Ar in m² from L, D0, h1
    "hemispherical": lambda L, D0, h1: 3.14 * D0 * L,
    "elliptical": lambda L, D0, h1: 3.14 * D0 * (L + 0.3 * D0),
    "vertical": lambda L, D0, h1: 3.14 * D0 * h1,
    "spherical": lambda L, D0, h1: 1.57 * D0 * D0,
}


def area(W, Pd, M, Z, T, k):
    r = P0 / Pd
    if r <= (2 / (k + 1)) ** (k / (k - 1)):
        C = 520 * math.sqrt(k * (2 / (k + 1)) ** ((k + 1) / (k - 1)))
        return W / (0.076 * C * K * Pd * math.sqrt(M / (Z * T)))
    B = k / (k - 1) * (r ** (2 / k) - r ** ((k + 1) / k))
    return W / (55.85 * K * Pd * math.sqrt(M / (T * Z) * B))


def gas(case):
    f = lambda name: float(case.get(name, 0))
    medium = case["medium"]
    Pd = 1.1 * f("pressure") + 0.1
    T = f("temperature") + 273
    d, v = f("pipe-diameter"), f("velocity")
    if medium in ("steam", "饱和水蒸气"):
        W = d * d * 2.83e-3 * f("steam-density") * v
        A = W / 5.25 / K / Pd
        if Pd > 10:
            A *= (229.2 * Pd - 7315) / (190.6 * Pd - 6895)
        return W, A
    if medium in GASES:
        M, Z, k, rho1 = GASES[medium]
    elif medium in ("other", "其他气体"):
        M, Z, k, rho1 = (f("molar-mass"), f("compressibility"), f("adiabatic-exponent"),
                         f("standard-density"))
    else:
        raise ValueError("no formula for medium " + medium)
    W = d * d * 2.83e-3 * (273 * rho1 * 10 * Pd / T) * v
    return W, area(W, Pd, M, Z, T, k)


def liquefied(case):
    f = lambda name: float(case.get(name, 0))
    Ar = WETTED[case["vessel"]](f("length"), f("outer-diameter"), f("liquid-level"))
    t, q = f("temperature"), f("latent-heat")
    if case["insulation"] == "none":
        W = 2.55e5 * f("environment-factor") * Ar ** 0.82 / q
    else:
        W = 2.61 * (650 - t) * f("conductivity") * Ar ** 0.82 / (f("insulation-thickness") / 1000 * q)
    Pd = 1.1 * f("pressure") + 0.1
    A = area(W, Pd, f("molar-mass"), f("compressibility"), t + 273, f("adiabatic-exponent"))
    return W, A


def main():
    out = sys.stdout
    number = 0
    with open(sys.argv[1], encoding="utf-8") as cases:
        for text in cases:
            number += 1
            try:
                case = json.loads(text)
                W, A = gas(case) if case["window"] == "gas" else liquefied(case)
                answer = {"line": number, "Ws": f"{W:.3f}", "A": f"{A:.3f}",
                          "dt": f"{math.sqrt(A / 0.785):.3f}"}
            except (ValueError, KeyError, ZeroDivisionError, TypeError) as error:
                answer = {"line": number, "error": str(error)}
            out.write(json.dumps(answer, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
