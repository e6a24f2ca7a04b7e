#!/usr/bin/env python3
"""Mixed and hostile batch lines for valdoria-calc batch, and a check that a batch answers them
the same on one job, on several and from a pipe.

usage: hostile_batch.py write COUNT SEED REPORT_DIR > lines.jsonl
       hostile_batch.py check VALDORIA_CALC [COUNT]

`write` prints COUNT lines (about one in ten a plain case of either window, the rest cases
with something wrong or unusual: a key twice, NUL bytes, invalid UTF-8, a byte order mark,
escapes and surrogates, numbers out of range, negative zero, huge integers, nested values,
unknown and misplaced options, statements written into REPORT_DIR, blank lines, very long
lines) and a last line without its line feed, cut short. The same arguments give the same bytes.

`check` writes the lines into a temporary folder and runs `batch FILE --jobs 1`,
`batch FILE --jobs 4` and `batch - --jobs 4` fed by a pipe, each with an empty report folder;
it fails unless the answers, the statements' names and the exit status are identical.
"""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

GAS_MEDIA = ["air", "nitrogen", "other", "steam", "空气", "氮气", "其他气体", "饱和水蒸气",
             "liquefied", "none", "Air", "", "蒸汽"]
VESSELS = ["hemispherical", "elliptical", "vertical", "spherical", "cube", ""]
GAS_KEYS = ["medium", "pressure", "temperature", "pipe-diameter", "velocity", "steam-density",
            "compressibility", "molar-mass", "adiabatic-exponent", "standard-density"]
LIQUEFIED_KEYS = ["vessel", "insulation", "pressure", "temperature", "length", "outer-diameter",
                  "molar-mass", "adiabatic-exponent", "compressibility", "latent-heat",
                  "environment-factor", "liquid-level", "insulation-thickness", "conductivity"]
SHARED_KEYS = ["substance", "relief-rate", "volume-flow", "discharge-coefficient",
               "outlet-pressure", "set-pressure", "project", "equipment", "tag", "designer",
               "checker", "approver", "date"]
SUBSTANCES = ["丙烷", "C3H8", "propane", "C4H10", "氨", "unobtainium", "methane", "氯"]

# Raw JSON number texts, in and out of what the scanner of plain lines covers.
NUMBERS = ["0", "-0", "-0.0", "0.0", "1", "-1", "1.5", "1e400", "-1e400", "1e-400", "1E5",
           "2.5e-3", "123456789012345678901234567890", "-9223372036854775808",
           "-9223372036854775809", "18446744073709551615", "18446744073709551616",
           "0.1000000000000000055511151231257827", "123.456789012345678", "1.0000000000000002",
           "99999999999999.99", "1000000000000000.0", "0.00001", "0.0001", "-0.00012300",
           "5e-324", "1.7976931348623157e308", "1.7976931348623159e308", "00", "01", "1.",
           ".5", "+1", "-", "1e", "1e+", "0x10", "Infinity", "NaN", "1.6000", "10.00"]
# Texts a box might hold.
TEXTS = ["1.6", "1,6", "１．６", "1.6\u200b", "\ufeff2", "1D3", "1d-2", " 1 . 5 ", "abc", "",
         " ", "1e5", "−3", "０", "1.6。", "3.14159265358979323846", "1E+400", "-0", "00012",
         "\u00ad7", "2\u3000", "12\t", "9" * 40, "0." + "0" * 30 + "1", "1\n2", "tab\there",
         "引号\"里", "back\\slash", "\x7f", "\u0085", "\U0001F600", "e", "E5", "+", "."]
# Escaped JSON string bodies (without quotes), copied into the line as they are.
ESCAPED = [r"\u0031.6", r"\ud83d\ude00", r"\ud800", r"\udc00x", r"\u0000", r"\n", r"\"",
           r"\\", r"\/", r"\b\f", r"\u00e9", r"\uFFFF", r"\uD83D", r"1\u002e6", r"\x41",
           r"\u12", r"\U0041", r"\ud83d\u0041"]
RAW_BYTES = [b"\x00", b"\xff", b"\xc0\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\xe4\xb8",
             b"\x80", b"\xef\xbb\xbf", b"\x01", b"\x1b[31m", b"\t", b"\r", b"\xc2\x85"]


def raw_number(rng, choices=NUMBERS):
    return "#" + rng.choice(choices)


def number(rng, low, high, digits):
    value = round(rng.uniform(low, high), digits)
    return value if rng.random() < 0.5 else f"{value:.{digits}f}"


def plain_case(rng):
    """A case as bench/make_cases.py writes them, as a dict."""
    if rng.random() < 0.5:
        medium = GAS_MEDIA[rng.randrange(8)]
        case = {"window": "gas", "medium": medium, "pressure": number(rng, 0.1, 10.0, 2),
                "temperature": number(rng, -20, 300, 0),
                "pipe-diameter": number(rng, 25, 300, 0), "velocity": number(rng, 5, 30, 1)}
        if medium in ("steam", "饱和水蒸气"):
            case["steam-density"] = number(rng, 0.6, 60, 2)
        if medium in ("other", "其他气体"):
            case["compressibility"] = number(rng, 0.8, 1.0, 2)
            case["molar-mass"] = number(rng, 2, 120, 1)
            case["adiabatic-exponent"] = number(rng, 1.1, 1.67, 2)
            case["standard-density"] = number(rng, 0.09, 4, 3)
        return case
    insulation = "adequate" if rng.random() < 0.3 else "none"
    case = {"window": "liquefied", "vessel": VESSELS[rng.randrange(4)], "insulation": insulation,
            "pressure": number(rng, 0.5, 4.0, 2), "temperature": number(rng, 20, 80, 0),
            "length": number(rng, 2, 30, 1), "outer-diameter": number(rng, 1, 4, 2),
            "molar-mass": number(rng, 16, 120, 1), "adiabatic-exponent": number(rng, 1.05, 1.3, 2),
            "compressibility": number(rng, 0.8, 1.0, 2), "latent-heat": number(rng, 100, 600, 0),
            "liquid-level": number(rng, 0.5, 3, 2)}
    if insulation == "none":
        case["environment-factor"] = rng.choice([1, "1.0", 0.3, "0.3", 0.1, "0.075"])
    else:
        case["insulation-thickness"] = number(rng, 25, 200, 0)
        case["conductivity"] = number(rng, 0.1, 0.3, 3)
    return case


def encode(value):
    """A value as JSON text: a str as a string, raw number texts marked with a leading '#'."""
    if isinstance(value, str) and value.startswith("#"):
        return value[1:]
    return json.dumps(value, ensure_ascii=False)


def line_of(pairs, rng, blank=" "):
    parts = [json.dumps(k, ensure_ascii=False) + ":" + blank + encode(v) for k, v in pairs]
    return "{" + ("," + blank).join(parts) + "}"


def hostile(rng, report_dir, n):
    """One line (bytes) with something wrong or unusual in it."""
    case = plain_case(rng)
    keys = list(case.items())
    kind = rng.randrange(24)
    line = hostile_keys(rng, report_dir, n, case, keys, kind)
    return line if isinstance(line, bytes) else line_of(line, rng).encode()


def hostile_keys(rng, report_dir, n, case, keys, kind):
    """The keys of a line with something wrong or unusual in them, or the line itself."""
    if kind == 0:  # a key twice, the window or another
        dup = rng.choice(keys)
        keys.insert(rng.randrange(len(keys) + 1), dup if rng.random() < 0.7 else ("window", "gas"))
    elif kind == 1:  # a raw number text in place of a value
        k = rng.randrange(1, len(keys))
        keys[k] = (keys[k][0], raw_number(rng))
    elif kind == 2:  # a box text of the hard kind
        k = rng.randrange(1, len(keys))
        keys[k] = (keys[k][0], rng.choice(TEXTS))
    elif kind == 3:  # nested values and literals
        k = rng.randrange(len(keys))
        keys[k] = (keys[k][0], "#" + rng.choice(['{"a": 1}', "[1, 2]", "[]", "{}", "true",
                                                   "false", "null", '[{"x": [1]}]']))
    elif kind == 4:  # unknown or misplaced options, "json", "line"
        name = rng.choice(LIQUEFIED_KEYS if case["window"] == "gas" else GAS_KEYS[:1] +
                          GAS_KEYS[4:])
        name = rng.choice([name, "json", "line", "Pressure", "pressure ", "--pressure", "",
                           "压力", "zzz", "a" * 30, "window2"])
        keys.insert(rng.randrange(len(keys) + 1), (name, rng.choice(["1", "x", "#2"])))
    elif kind == 5:  # the shared options: substance, relief conditions, project data
        for _ in range(rng.randrange(1, 4)):
            name = rng.choice(SHARED_KEYS)
            value = rng.choice(SUBSTANCES) if name == "substance" else rng.choice(
                TEXTS[:12] + ["0.9", "1.2", "500", "0.2", "项目甲", "#0.85", "#1e3"])
            keys.append((name, value))
        if rng.random() < 0.3:
            keys = [(k, "other" if k == "medium" else v) for k, v in keys]
    elif kind == 6:  # statements into the report folder, some names taken twice
        name = rng.choice([f"r{n}.docx", f"r{n}.DOCX", "same.docx", f"sub/r{n}.docx",
                           f"r{n}\nx.docx", "same.docx", f"r{n}.txt", f"{'长' * 100}.docx"])
        keys.append(("report", os.path.join(report_dir, name)))
    elif kind == 7:  # window missing, wrong or not a text
        choice = rng.randrange(4)
        if choice == 0:
            keys = keys[1:]
        else:
            keys[0] = ("window", ["steam", "#1", "#null", "Gas"][choice])
    elif kind == 8:  # not an object at all
        return rng.choice([b"[]", b'"gas"', b"1", b"null", b"[{\"window\": \"gas\"}]", b"{",
                           b"}", b"{}", b"{\"window\"}", b"{\"window\": }", b"{,}"])
    elif kind == 9:  # syntax broken somewhere
        text = line_of(keys, rng).encode()
        cut = rng.randrange(1, len(text))
        return rng.choice([text[:cut], text[:cut] + b"," + text[cut:], text + b"x",
                           text + b" {}", text.replace(b":", b"", 1), text[:-1] + b",}"])
    elif kind == 10:  # raw bytes inside a string or between tokens
        text = line_of(keys, rng).encode()
        at = rng.randrange(len(text) + 1)
        return text[:at] + rng.choice(RAW_BYTES) + text[at:]
    elif kind == 11:  # a byte order mark first
        return b"\xef\xbb\xbf" + line_of(keys, rng).encode()
    elif kind == 12:  # escapes in a key or a value
        k = rng.randrange(len(keys))
        body = rng.choice(ESCAPED)
        text = line_of(keys, rng)
        if rng.random() < 0.5:
            text = text.replace(json.dumps(keys[k][0], ensure_ascii=False),
                                '"' + body + keys[k][0] + '"', 1)
        else:
            text = text[:-1] + ', "' + keys[k][0] + 'x": "' + body + '"}'
            if rng.random() < 0.5 and k > 0:
                text = line_of(keys[:k] + keys[k + 1:], rng)[:-1] + ', "' + keys[k][0] + \
                       '": "' + body + '"}'
        return text.encode()
    elif kind == 13:  # blank and whitespace-only lines
        return rng.choice([b"", b" ", b"\t", b"\r", b" \t \r", b"\x0b", b"\x0c"])
    elif kind == 14:  # blanks of every kind between tokens, a carriage return at the end
        text = line_of(keys, rng, rng.choice(["", "  ", "\t", "\r", " \t"]))
        return (("\t " if rng.random() < 0.5 else "") + text + rng.choice(["", "\r", " \t"])
                ).encode()
    elif kind == 15:  # a long value or a long key
        size = rng.choice([100, 1000, 5000, 70000]) if rng.random() < 0.9 else 300000
        k = rng.randrange(1, len(keys))
        keys[k] = (keys[k][0], rng.choice(["9", "1.", "中", "a"]) * size)
    elif kind == 16:  # a line about as long as the limit, some longer
        if rng.random() < 0.1:
            size = (1 << 20) + rng.randrange(-40, 40)
            return b'{"window": "gas", "tag": "' + b"x" * size + b'"}'
        keys.append(("project", "y" * rng.randrange(5000)))
    elif kind == 17:  # non-ASCII texts that need repair or escaping in the answer
        name = rng.choice(["project", "tag", "designer", "date"])
        keys.append((name, rng.choice(["\u0001", "\x1f", "控制\u0007字符", "\U0010FFFF", "\u2028",
                                       "\ud7ff", "end\\", "\"quoted\""])))
    elif kind == 18:  # stopping calculations
        keys = [(k, "1" if k == "adiabatic-exponent" else v) for k, v in keys]
        keys += [("medium", "other")] if case["window"] == "gas" else []
        keys = list(dict(keys).items())
        keys += [("adiabatic-exponent", "1")] if "adiabatic-exponent" not in dict(keys) else []
        if rng.random() < 0.5:
            keys = [(k, "0" if k in ("pressure", "molar-mass", "outer-diameter") else v)
                    for k, v in keys]
    elif kind == 19:  # steam above the critical pressure, and steam without density
        keys = [("window", "gas"), ("medium", "steam"),
                ("pressure", rng.choice(["21", "25", "9.9", "#30", ""])),
                ("pipe-diameter", "50"), ("velocity", "15")]
        if rng.random() < 0.5:
            keys.append(("steam-density", rng.choice(["", "5", "#100", "0"])))
    elif kind == 20:  # exponent and fraction forms as JSON numbers in every box
        keys = [(k, raw_number(rng, NUMBERS[:33]) if k not in ("window", "medium", "vessel",
                                                                "insulation") else v)
                for k, v in keys]
    elif kind == 21:  # keys in another order, fewer of them
        rng.shuffle(keys)
        keys = keys[:rng.randrange(1, len(keys) + 1)]
    elif kind == 22:  # an empty key, a key with escapes only
        keys.append(("", "1") if rng.random() < 0.5 else ("\u00e9", "1"))
    else:  # insulation and vessel texts
        if case["window"] == "liquefied":
            keys = [(k, rng.choice(["adequate", "none", "None", "", "#0"]) if k == "insulation"
                     else rng.choice(VESSELS) if k == "vessel" else v) for k, v in keys]
        else:
            keys = [(k, rng.choice(GAS_MEDIA) if k == "medium" else v) for k, v in keys]
    return keys


def write(count, seed, report_dir, out):
    rng = random.Random(seed)
    for n in range(count - 1):
        line = (line_of(list(plain_case(rng).items()), rng).encode() if rng.random() < 0.1
                else hostile(rng, report_dir, n))
        out.write(line + b"\n")
    last = line_of(list(plain_case(rng).items()), rng).encode()
    out.write(last[: len(last) // 2])  # cut short, without its line feed


def check(calc, count):
    work = tempfile.mkdtemp(prefix="valdoria-hostile-")
    try:
        reports = os.path.join(work, "reports")
        lines = os.path.join(work, "lines.jsonl")
        with open(lines, "wb") as out:
            write(count, 26, reports, out)
        env = dict(os.environ, LC_ALL="C", LANG="C")
        runs = {}
        for name, args, stdin in [("--jobs 1", [lines, "--jobs", "1"], None),
                                  ("--jobs 4", [lines, "--jobs", "4"], None),
                                  ("pipe --jobs 4", ["-", "--jobs", "4"], lines)]:
            shutil.rmtree(reports, ignore_errors=True)
            os.mkdir(reports)
            feeder = subprocess.Popen(["cat", stdin], stdout=subprocess.PIPE) if stdin else None
            done = subprocess.run([calc, "batch"] + args, env=env, capture_output=True,
                                  stdin=feeder.stdout if feeder else subprocess.DEVNULL)
            if feeder:
                feeder.stdout.close()
                feeder.wait()
            written = sorted(os.listdir(reports))
            runs[name] = (done.returncode, done.stdout, done.stderr, written)
        first = runs["--jobs 1"]
        answers = first[1].count(b"\n")
        failed = False
        for name, run in runs.items():
            for what, a, b in [("status", first[0], run[0]), ("answers", first[1], run[1]),
                               ("messages", first[2], run[2]), ("statements", first[3], run[3])]:
                if a != b:
                    print(f"{name}: {what} differ from --jobs 1", file=sys.stderr)
                    failed = True
        if first[0] != 1 or answers < count // 2 or not first[3]:
            print(f"unexpected run: status {first[0]}, {answers} answers, "
                  f"{len(first[3])} statements", file=sys.stderr)
            failed = True
        print(f"{count} lines, {answers} answers, {len(first[3])} statements, status {first[0]}")
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) >= 5 and sys.argv[1] == "write":
        write(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.stdout.buffer)
        return 0
    if len(sys.argv) >= 3 and sys.argv[1] == "check":
        return check(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 3000)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
