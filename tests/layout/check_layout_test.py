#!/usr/bin/env python3
"""The layout check itself, on small trees made for it: what it must refuse and what it must let
through. Exits 1 naming each case that came out otherwise."""
import pathlib
import subprocess
import sys
import tempfile

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layout.py"

# name, files (path → includes), extra arguments, exit code wanted, text wanted in the output
CASES = [
    ("one way, no circle",
     {"calc/a.h": [], "calc/a.cpp": ["calc/a.h"], "case/c.h": ["calc/a.h"],
      "case/c.cpp": ["case/c.h", "formats/f.h"], "formats/f.h": []},
     [], 0, "case/ (2 files) → calc, formats"),
    ("a layer below includes one above",
     {"formats/f.h": ["case/c.h"], "case/c.h": []}, [], 1, "formats/f.h: includes case/"),
    ("a circle between headers",
     {"case/a.h": ["case/b.h"], "case/b.h": ["case/a.h"]}, [], 1, "include circle"),
    # No file includes itself round, but a.cpp needs b and b.cpp needs a.
    ("a circle between modules through their sources",
     {"formats/a.h": [], "formats/a.cpp": ["formats/a.h", "formats/b.h"],
      "formats/b.h": [], "formats/b.cpp": ["formats/b.h", "formats/a.h"]},
     [], 1, "module circle: formats/a ↔ formats/b"),
    ("three modules round",
     {"case/a.h": ["case/b.h"], "case/b.h": [], "case/b.cpp": ["case/c.h"], "case/c.h": [],
      "case/c.cpp": ["case/a.h"]},
     [], 1, "module circle: case/a ↔ case/b ↔ case/c"),
    ("a system's half belongs to its module",
     {"platform/s.h": [], "platform/s_posix.cpp": ["platform/s.h", "platform/t.h"],
      "platform/t.h": [], "platform/t.cpp": ["platform/s.h"]},
     [], 1, "module circle: platform/s ↔ platform/t"),
    ("module circles only reported",
     {"formats/a.h": [], "formats/a.cpp": ["formats/b.h"], "formats/b.h": [],
      "formats/b.cpp": ["formats/a.h"]},
     ["--modules-report"], 0, "module circle: formats/a ↔ formats/b"),
    ("the windows' module circles refused too",
     {"app/a.h": [], "app/a.cpp": ["app/b.h"], "app/b.h": [], "app/b.cpp": ["app/a.h"]},
     [], 1, "module circle: app/a ↔ app/b"),
    ("a circle between the windows' sub-folders refused",
     {"app/forms/w.h": [], "app/forms/w.cpp": ["app/session/o.h"], "app/session/o.h": [],
      "app/session/o.cpp": ["app/forms/w.h"], "case/c.h": []},
     [], 1, "module circle: app/forms/w ↔ app/session/o"),
    ("a source in a sub-folder the layout names",
     {"formats/docx/w.h": [], "formats/docx/w.cpp": ["formats/docx/w.h", "formats/shared/p.h"],
      "formats/shared/p.h": []},
     [], 0, "  formats/docx/ (2 files)"),
    ("a source in a sub-folder the layout does not name",
     {"formats/odt/w.h": [], "case/kinds/k.h": []}, [], 1,
     "formats/odt/w.h: in formats/odt/, which is no sub-folder of formats/"),
    ("a file circle is refused in the report mode too",
     {"case/a.h": ["case/b.h"], "case/b.h": ["case/a.h"]}, ["--modules-report"], 1,
     "include circle"),
]

failures = []
for name, tree, arguments, code, text in CASES:
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for path, includes in tree.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text("".join(f'#include "{i}"\n' for i in includes),
                                     encoding="utf-8")
        run = subprocess.run([sys.executable, str(SCRIPT), str(root), *arguments],
                             capture_output=True, text=True, encoding="utf-8")
        if run.returncode != code or text not in run.stdout:
            failures.append(f"{name}: exit {run.returncode} (wanted {code}), output:\n{run.stdout}"
                            f"{run.stderr}")
print("\n".join(failures) if failures else f"{len(CASES)} trees checked as wanted")
sys.exit(1 if failures else 0)
