#!/usr/bin/env python3
"""Runs the same random cases through two builds of valdoria-calc and compares what they give.

usage: compare_before_after.py BEFORE AFTER [--cases N] [--statements K] [--seed S] [--keep DIR]
                               [--drop KEY.SUBKEY]...

BEFORE and AFTER are valdoria-calc executables. N cases of both windows (every medium, the
list's own entries, no medium, every vessel type with and without insulation, hidden boxes
typed, blank boxes, odd texts such as "1,6", full-width digits, "1E+400", letters) go through
`valdoria-calc batch` of each; the JSON lines (results, variables, notes, valve, errors) must be
equal byte for byte. The first K of them also carry a "report" path: the statements' paragraphs
(the text of w:t and w:tab per w:p, body and header) and their embedded case (without its time)
must be equal too. Prints the counts and exits 1 at the first difference it reports.
--drop valve.count leaves a key out of both sides' JSON lines first, for keys AFTER adds or
changes on purpose (the lines are then compared as parsed JSON, key order included).
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"

GAS_MEDIA = ["air", "nitrogen", "other", "steam", "空气", "氮气", "其他气体", "饱和水蒸气",
             "liquefied", "none"]
VESSELS = ["hemispherical", "elliptical", "vertical", "spherical"]
ODD = ["", " ", "1,6", "１．６", "abc", "-1", "0", "1e3", "1E+400", "  2.5  ", "3.", ".5",
       "1.2.3", "+4", "0x10", "∞", "1e-9", "99999999", "12abc", "\t7", "0.0", "-0", "1d2"]


def value(rng, low, high, digits):
    roll = rng.random()
    if roll < 0.04:
        return None  # the box left empty (the option not given)
    if roll < 0.08:
        return rng.choice(ODD)
    number = round(rng.uniform(low, high), digits)
    return number if rng.random() < 0.4 else f"{number:.{digits}f}"


def put(case, name, text):
    if text is not None:
        case[name] = text


def gas_case(rng):
    medium = rng.choice(GAS_MEDIA)
    case = {"window": "gas", "medium": medium}
    put(case, "pressure", value(rng, 0.05, 25.0, 3))
    put(case, "temperature", value(rng, -40, 400, 0))
    put(case, "pipe-diameter", value(rng, 10, 400, 0))
    put(case, "velocity", value(rng, 1, 40, 1))
    every = rng.random() < 0.2  # hidden boxes typed too
    if every or medium in ("steam", "饱和水蒸气"):
        put(case, "steam-density", value(rng, 0.5, 180, 3))
    if every or medium in ("other", "其他气体", "liquefied", "none"):
        put(case, "compressibility", value(rng, 0.6, 1.1, 2))
        put(case, "molar-mass", value(rng, 2, 150, 2))
        put(case, "adiabatic-exponent", value(rng, 1.0, 1.7, 2))
        put(case, "standard-density", value(rng, 0.08, 6, 3))
    return case


def liquefied_case(rng):
    insulation = "adequate" if rng.random() < 0.35 else "none"
    case = {"window": "liquefied", "vessel": rng.choice(VESSELS), "insulation": insulation}
    put(case, "pressure", value(rng, 0.1, 6.0, 3))
    put(case, "temperature", value(rng, -20, 120, 0))
    put(case, "length", value(rng, 1, 40, 2))
    put(case, "outer-diameter", value(rng, 0.5, 5, 2))
    put(case, "molar-mass", value(rng, 16, 150, 1))
    put(case, "adiabatic-exponent", value(rng, 1.0, 1.4, 3))
    put(case, "compressibility", value(rng, 0.6, 1.0, 3))
    put(case, "latent-heat", value(rng, 80, 900, 1))
    every = rng.random() < 0.2
    if every or case["vessel"] == "vertical":
        put(case, "liquid-level", value(rng, 0.2, 4, 2))
    if every or insulation == "none":
        put(case, "environment-factor", rng.choice([1, "1.0", 0.3, "0.3", 0.1, "0.075", "0.5",
                                                    "", "1,0", 2]))
    if every or insulation == "adequate":
        put(case, "insulation-thickness", value(rng, 10, 300, 0))
        put(case, "conductivity", value(rng, 0.02, 0.5, 3))
    return case


def paragraphs(xml):
    """The text of each w:p, w:t as written and w:tab as a tab."""
    out = []
    for p in ET.fromstring(xml).iter(W + "p"):
        text = []
        for node in p.iter():
            if node.tag == W + "t":
                text.append(node.text or "")
            elif node.tag == W + "tab":
                text.append("\t")
        out.append("".join(text))
    return out


TIME = re.compile(rb"<time>[^<]*</time>")


def statement(path):
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        body = paragraphs(z.read("word/document.xml"))
        header = paragraphs(z.read("word/header1.xml")) if "word/header1.xml" in names else []
        case = TIME.sub(b"<time/>", z.read("customXml/item1.xml"))
    return body, header, case


def run(program, lines, folder):
    result = subprocess.run([program, "batch"], input="".join(lines).encode(), cwd=folder,
                            capture_output=True)
    return result.returncode, result.stdout.decode().splitlines()


def main():
    args = parse()
    work = args.keep or tempfile.mkdtemp(prefix="before-after-")
    try:
        return compare(args, work)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


def parse():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--cases", type=int, default=60000)
    parser.add_argument("--statements", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=20)
    parser.add_argument("--keep", help="the folder for the statements, kept afterwards")
    parser.add_argument("--drop", action="append", default=[],
                        help="KEY.SUBKEY left out of both sides' JSON lines before comparing")
    return parser.parse_args()


def compare(args, work):
    rng = random.Random(args.seed)
    lines = []
    for n in range(args.cases):
        case = gas_case(rng) if rng.random() < 0.5 else liquefied_case(rng)
        if n < args.statements:
            case["report"] = f"s/{n:06d}.docx"
        lines.append(json.dumps(case, ensure_ascii=False) + "\n")
    outputs = {}
    for side, program in (("before", args.before), ("after", args.after)):
        folder = os.path.join(work, side)
        os.makedirs(os.path.join(folder, "s"), exist_ok=True)
        outputs[side] = run(program, lines, folder)
    (status_b, out_b), (status_a, out_a) = outputs["before"], outputs["after"]
    print(f"cases: {args.cases}, lines out: {len(out_b)} before, {len(out_a)} after, "
          f"status {status_b} / {status_a}")
    errors = sum(1 for line in out_b if '"error"' in line)
    notes = sum(1 for line in out_b if '"notes":[]' not in line and '"error"' not in line)
    print(f"stopped or refused: {errors}; with review notes: {notes}")
    if status_b != status_a or len(out_b) != len(out_a):
        print("DIFFERENT status or line count")
        return 1
    for n, (b, a) in enumerate(zip(out_b, out_a)):
        if args.drop:
            sides = [json.loads(b), json.loads(a)]
            for parsed in sides:
                for key in args.drop:
                    outer, _, inner = key.partition(".")
                    if isinstance(parsed.get(outer), dict):
                        parsed[outer].pop(inner, None)
            same = json.dumps(sides[0], ensure_ascii=False) == json.dumps(sides[1], ensure_ascii=False)
        else:
            same = b == a
        if not same:
            print(f"DIFFERENT line {n + 1}:\n  case   {lines[n].strip()}\n  before {b}\n  after  {a}")
            return 1
    print(f"JSON lines: {len(out_b)} identical")
    compared = missing = paragraph_count = 0
    for n in range(min(args.statements, args.cases)):
        name = f"s/{n:06d}.docx"
        b_path = os.path.join(work, "before", name)
        a_path = os.path.join(work, "after", name)
        if not os.path.exists(b_path) or not os.path.exists(a_path):
            if os.path.exists(b_path) != os.path.exists(a_path):
                print(f"DIFFERENT: {name} written by one side only")
                return 1
            missing += 1  # the calculation stopped on both sides: no statement
            continue
        before, after = statement(b_path), statement(a_path)
        for what, b, a in zip(("paragraphs", "header", "case"), before, after):
            if b != a:
                print(f"DIFFERENT {what} of {name}:\n  case {lines[n].strip()}")
                if what != "case":
                    for k, (x, y) in enumerate(zip(b, a)):
                        if x != y:
                            print(f"  paragraph {k + 1}:\n    before {x!r}\n    after  {y!r}")
                print(f"  before {len(b)}, after {len(a)}")
                return 1
        compared += 1
        paragraph_count += len(before[0])
    print(f"statements: {compared} identical ({paragraph_count} paragraphs, headers and "
          f"embedded cases without their time); {missing} cases stopped on both sides")
    return 0


if __name__ == "__main__":
    sys.exit(main())
