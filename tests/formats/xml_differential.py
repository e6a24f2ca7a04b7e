"""The XML pull reader against Qt's stream reader on every XML part the program writes and the
reader tests make, and on seeded mutations of them (xml_pull_differential does the comparing).

usage: xml_differential.py CALC DIFFERENTIAL WORKDIR [--mutations N] [--seed S] [EXTRA...]
  CALC          valdoria-calc, which writes the statements: gas and liquefied, plain and with the
                extra inputs (a substance, relief conditions, project data with markup characters)
  DIFFERENTIAL  the xml_pull_differential program
  WORKDIR       made afresh; forgeries.py and hostile.py write their files into it
  EXTRA         further files or folders of files for the comparison (the parts fuzzer's corpus)
Exit status: the differential's (0: no difference but those by design).
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

STATEMENTS = {
    "gas": ["gas", "--medium", "air", "--pressure", "1.0", "--temperature", "20",
            "--pipe-diameter", "50", "--velocity", "15"],
    "gas-extra": ["gas", "--medium", "other", "--pressure", "1.0", "--temperature", "20",
                  "--pipe-diameter", "50", "--velocity", "15", "--substance", "甲烷",
                  "--relief-rate", "2000", "--discharge-coefficient", "0.7",
                  "--outlet-pressure", "0.2", "--set-pressure", "1.1",
                  "--project", "项目 <A&B> \"1\"", "--designer", "  张三  ", "--date", "2026-12-22"],
    "steam": ["gas", "--medium", "steam", "--pressure", "1.0", "--temperature", "180",
              "--pipe-diameter", "80", "--velocity", "20", "--steam-density", "5.16"],
    "liquefied": ["liquefied", "--vessel", "vertical", "--insulation", "none", "--pressure",
                  "1.6", "--temperature", "40", "--length", "5", "--outer-diameter", "2",
                  "--molar-mass", "44", "--adiabatic-exponent", "1.13", "--compressibility",
                  "0.8", "--latent-heat", "300", "--environment-factor", "1",
                  "--liquid-level", "1.5"],
    "liquefied-extra": ["liquefied", "--vessel", "spherical", "--insulation", "adequate",
                        "--pressure", "1.6", "--temperature", "40", "--outer-diameter", "3",
                        "--substance", "丙烷", "--liquid-level", "1.5",
                        "--insulation-thickness", "100", "--conductivity", "0.05",
                        "--outlet-pressure", "0.15", "--tag", "SV-101 & SV-102",
                        "--checker", "李四\t王五"],
}


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    calc, differential, work = argv[:3]
    options, extra = [], []
    rest = argv[3:]
    while rest:
        if rest[0] in ("--mutations", "--seed") and len(rest) > 1:
            options += rest[:2]
            rest = rest[2:]
        else:
            extra.append(rest.pop(0))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    files = []
    for name, args in STATEMENTS.items():
        path = os.path.join(work, name + ".docx")
        subprocess.run([calc] + args + ["--report", path], check=True, stdout=subprocess.DEVNULL)
        files.append(path)
    for script, out in (("forgeries.py", "forgeries"), ("hostile.py", "hostile")):
        target = os.path.join(work, out)
        command = [sys.executable, os.path.join(HERE, script)]
        command += ["make"] if script == "forgeries.py" else []
        subprocess.run(command + [files[0], target], check=True, stdout=subprocess.DEVNULL)
        files += sorted(os.path.join(target, f) for f in os.listdir(target) if f.endswith(".docx"))
    for path in extra:
        if os.path.isdir(path):
            files += sorted(os.path.join(path, f) for f in os.listdir(path))
        else:
            files.append(path)
    return subprocess.run([differential] + options + files).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
