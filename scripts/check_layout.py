#!/usr/bin/env python3
"""Checks that the folders' includes run one way and that no include forms a circle.

The layers, lowest first; a file may include its own folder and the folders before its own.
A layer's sources lie in the folder itself or in one of the sub-folders SUBFOLDERS names for it
(a folder of one concern each); a source in any other sub-folder is refused.
Tests, benchmarks and fuzz targets may include any layer. No include circle between files, and
none between modules: a module is a header with its sources (x.h, x.cpp and a system's half of
it, x_posix.cpp or x_windows.cpp), and module A depends on module B when any of A's files
includes one of B's. Prints every offending include and circle and exits 1, or prints the
folder graph and exits 0. With --modules-report, circles between modules are printed but do not
fail the check (to list them while taking one apart); without it every one fails.
"""
import pathlib
import re
import sys

LAYERS = ["calc", "platform", "document", "formats", "report", "statements", "case", "cli", "app"]
# The sub-folders of each layer, by concern; a layer not named has none.
SUBFOLDERS = {
    "calc": {"numbers", "relief", "properties", "review"},
    "formats": {"docx", "pdf", "shared"},
    "case": {"kinds", "notes"},
    "cli": {"cases", "batch", "verify"},
    "app": {"forms", "widgets", "session"},
}
# Headers CMake generates (valdoria/version.h): below every layer, any file may include them.
GENERATED = {"valdoria"}
# The two front ends do not include each other.
SIBLINGS = {("cli", "app"), ("app", "cli")}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([^"]+)"', re.M)

arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
modules_report = "--modules-report" in sys.argv[1:]
root = pathlib.Path(arguments[0] if arguments else ".").resolve()
rank = {name: n for n, name in enumerate(LAYERS)}
errors = []
edges = {}
files = {}
for folder in LAYERS:
    for path in sorted((root / folder).rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        name = path.relative_to(root).as_posix()
        parts = name.split("/")
        if len(parts) > 2 and parts[1] not in SUBFOLDERS.get(folder, set()):
            errors.append(f"{name}: in {folder}/{parts[1]}/, which is no sub-folder of {folder}/")
        text = path.read_text(encoding="utf-8")
        files[name] = [f"{a}/{b}" for a, b in INCLUDE.findall(text)]
        for target, _ in INCLUDE.findall(text):
            if target == folder or target in GENERATED:
                continue
            if target not in rank:
                errors.append(f"{name}: includes {target}/, which is no layer")
            elif rank[target] > rank[folder] or (folder, target) in SIBLINGS:
                errors.append(f"{name}: includes {target}/, a layer above {folder}/")
            else:
                edges.setdefault(folder, set()).add(target)
if "calc" in edges:
    errors.append("calc/ includes another layer")
for name, text in ((n, (root / n).read_text(encoding="utf-8")) for n in files if n.startswith("calc/")):
    if re.search(r"#\s*include\s+<Q", text):
        errors.append(f"{name}: calc/ includes Qt")

# A circle of includes between files.
state = {}
def visit(name, stack):
    state[name] = 1
    for target in files.get(name, []):
        if target not in files:
            continue
        if state.get(target) == 1:
            errors.append("include circle: " + " → ".join(stack[stack.index(target):] + [target]))
        elif target not in state:
            visit(target, stack + [target])
    state[name] = 2
for name in files:
    if name not in state:
        visit(name, [name])

# A circle between modules: the strongly connected parts of the module graph (Tarjan's).
def module_of(name):
    stem = name.rsplit(".", 1)[0]
    for half in ("_posix", "_windows"):
        if stem.endswith(half) and stem[: -len(half)] + ".h" in files:
            return stem[: -len(half)]
    return stem
module_edges = {}
for name, targets in files.items():
    source = module_of(name)
    module_edges.setdefault(source, set())
    for target in targets:
        if target in files and module_of(target) != source:
            module_edges[source].add(module_of(target))
index = {}
low = {}
on_stack = set()
stack = []
circles = []
def connect(module):
    index[module] = low[module] = len(index)
    stack.append(module)
    on_stack.add(module)
    for target in sorted(module_edges.get(module, ())):
        if target not in index:
            connect(target)
            low[module] = min(low[module], low[target])
        elif target in on_stack:
            low[module] = min(low[module], index[target])
    if low[module] == index[module]:
        part = []
        while True:
            member = stack.pop()
            on_stack.discard(member)
            part.append(member)
            if member == module:
                break
        if len(part) > 1:
            circles.append(sorted(part))
sys.setrecursionlimit(10000)
for module in sorted(module_edges):
    if module not in index:
        connect(module)
module_errors = []
module_reported = []
for part in sorted(circles):
    line = "module circle: " + " ↔ ".join(part)
    if modules_report:
        module_reported.append(line)
    else:
        module_errors.append(line)
if module_reported:
    print("\n".join(module_reported + ["(module circles reported only)"]))
errors += module_errors

if errors:
    print("\n".join(errors))
    sys.exit(1)
for folder in LAYERS:
    print(f"{folder}/ ({sum(1 for n in files if n.startswith(folder + '/'))} files) → "
          + ", ".join(sorted(edges.get(folder, set()), key=rank.get)))
    for sub in sorted(SUBFOLDERS.get(folder, ())):
        print(f"  {folder}/{sub}/ ({sum(1 for n in files if n.startswith(f'{folder}/{sub}/'))} files)")
