#!/usr/bin/env python3
"""Compares bench/batch_peer.py with valdoria-calc batch, byte for byte, on generated cases.

usage: peer_diff.py VALDORIA_CALC [COUNT [SEED ...]]

For each seed (default 1 2 3 4) writes COUNT cases (default 50 000) with bench/make_cases.py,
answers them with `VALDORIA_CALC batch --jobs 1` and with the peer, and compares the answers
line by line and the exit statuses. Prints one line per seed and, when lines differ, how many
of each kind (the window, the medium or vessel and insulation, and the note codes of the
program's answer) with the first example of each. Exit 0 when everything was identical.
"""
import collections
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def kind(case_line, answer_line):
    try:
        case = json.loads(case_line)
        answer = json.loads(answer_line)
    except ValueError:
        return "unreadable"
    name = case.get("window", "?")
    if name == "gas":
        name += " " + str(case.get("medium"))
    else:
        name += " %s %s" % (case.get("vessel"), case.get("insulation"))
    if "error" in answer:
        return name + " error"
    codes = sorted({note["code"] for note in answer.get("notes", [])})
    return name + " notes " + (",".join(codes) or "none")


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    calc = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 50000
    seeds = [int(seed) for seed in sys.argv[3:]] or [1, 2, 3, 4]
    total = 0
    differing = 0
    kinds = collections.Counter()
    examples = {}
    with tempfile.TemporaryDirectory() as work:
        for seed in seeds:
            cases = os.path.join(work, "cases.jsonl")
            with open(cases, "wb") as out:
                subprocess.run([sys.executable, os.path.join(HERE, "make_cases.py"), str(count),
                                str(seed)], stdout=out, check=True)
            program = subprocess.run([calc, "batch", cases, "--jobs", "1"],
                                     stdout=subprocess.PIPE)
            peer = subprocess.run([sys.executable, os.path.join(HERE, "batch_peer.py"), cases],
                                  stdout=subprocess.PIPE)
            with open(cases, "rb") as source:
                case_lines = source.read().split(b"\n")
            ours = program.stdout.split(b"\n")
            theirs = peer.stdout.split(b"\n")
            different = 0
            for n in range(max(len(ours), len(theirs))):
                mine = ours[n] if n < len(ours) else b""
                other = theirs[n] if n < len(theirs) else b""
                if mine == other:
                    continue
                different += 1
                case_line = case_lines[n] if n < len(case_lines) else b""
                name = kind(case_line, mine)
                kinds[name] += 1
                examples.setdefault(name, (case_line, mine, other))
            total += count
            differing += different
            same_status = program.returncode == peer.returncode
            print("seed %d: %d cases, %d lines differ, exit %d (valdoria-calc) and %d (peer)%s" % (
                seed, count, different, program.returncode, peer.returncode,
                "" if same_status else ", STATUS DIFFERS"))
            if not same_status:
                differing += 1
    print("%d cases over %d seeds: %s" % (
        total, len(seeds), "identical" if differing == 0 else "%d differences" % differing))
    for name, number in kinds.most_common():
        case_line, mine, other = examples[name]
        print("  %6d  %s" % (number, name))
        print("          case:          %s" % case_line.decode("utf-8", "replace"))
        print("          valdoria-calc: %s" % mine.decode("utf-8", "replace"))
        print("          peer:          %s" % other.decode("utf-8", "replace"))
    return 0 if differing == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
