"""Statements whose case holds texts longer than a window's box: each made from a real statement
(.docx and PDF) by editing its case, and each read by valdoria-calc verify in bounded memory.

usage: hostile_cases.py make STATEMENT.docx OUTDIR
         writes OUTDIR/<kind>.docx; measure each with
         /usr/bin/time -v valdoria-calc verify OUTDIR/<kind>.docx
       hostile_cases.py check CALC OUTDIR MAX_KIB
         makes a statement with CALC, the hostile files from it, and verifies each: the exit
         status and message of its kind, and a peak resident memory below MAX_KIB. The table
         it prints gives each one's time too, for the reader; time is not checked here.
"""
import base64
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

CASE = "customXml/item1.xml"
TOO_LONG = "的文字超过32767个字符"


def parts_of(path):
    with zipfile.ZipFile(path) as z:
        return [(i.filename, z.read(i.filename)) for i in z.infolist()]


def write(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            z.writestr(name, data)


def with_text(case, element, name, text, base64_encoded=False):
    """The case with the text of <element name="name"> replaced."""
    pattern = re.compile(r'(<%s name="%s")( [^>]*)?>[^<]*(</%s>)' % (element, re.escape(name),
                                                                   element))
    if base64_encoded:
        text = base64.b64encode(text.encode()).decode()
        opening = r'\1 encoding="base64">'
    else:
        opening = r"\1\2>"
    edited, count = pattern.subn(lambda m: m.expand(opening) + text + m.group(3), case, 1)
    assert count == 1, (element, name)
    return edited


KINDS = {}  # kind: (the case edited, the exit status, what the verdict must say)


def kind(status, says):
    def register(edit):
        KINDS[edit.__name__.replace("_", "-")] = (edit, status, says)
        return edit
    return register


@kind(2, TOO_LONG)
def box_1mb_letters(case):
    return with_text(case, "box", "Text1", "a" * 1000000)


@kind(2, TOO_LONG)
def box_1mb_letters_base64(case):
    return with_text(case, "box", "Text3", "a" * 700000, base64_encoded=True)


@kind(2, TOO_LONG)
def result_1mb_digits(case):
    return with_text(case, "box", "Text6", "1" * 1000000)


@kind(2, TOO_LONG)
def variable_1mb(case):
    return with_text(case, "variable", "c", "9" * 1000000)


@kind(2, TOO_LONG)
def project_field_1mb(case):
    return with_text(case, "field", "tag", "V" * 1000000)


@kind(2, TOO_LONG)
def box_16384_emoji(case):
    return with_text(case, "box", "Text2", "\U0001F600" * 16384)


@kind(1, "不一致")
def every_box_32767_letters(case):
    for name in ("Combo1", "Text1", "Text2", "Text3", "Text4", "Text5", "Text9", "Text10",
                 "Text11", "Text12"):
        case = with_text(case, "box", name, "a" * 32767)
    return case


@kind(1, "不一致")
def every_box_32767_chinese(case):
    for name in ("Combo1", "Text1", "Text2", "Text3", "Text4"):
        case = with_text(case, "box", name, "汉" * 32767)
    return case


@kind(1, "不一致")
def every_text_at_its_limit(case):
    for name in ("Text1", "Text3", "Text4"):
        case = with_text(case, "box", name, "9" * 32767)
    for name in ("Text6", "Text7", "Text8"):
        case = with_text(case, "box", name, "1" * 32767)
    case = with_text(case, "variable", "c", "3" * 32767)
    return with_text(case, "field", "project", "工" * 32767)


def make(statement, outdir):
    os.makedirs(outdir, exist_ok=True)
    parts = parts_of(statement)
    case = dict(parts)[CASE].decode()
    for name, (edit, _, _) in KINDS.items():
        edited = edit(case).encode()
        write(os.path.join(outdir, name + ".docx"),
              [(n, edited if n == CASE else d) for n, d in parts])


def peak_run(argv):
    """(exit status, stdout, peak resident KiB, seconds) of one run."""
    start = time.monotonic()
    process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    return os.waitstatus_to_exitcode(status), out.decode("utf-8", "replace"), usage.ru_maxrss, \
        time.monotonic() - start


def check(calc, outdir, max_kib):
    shutil.rmtree(outdir, ignore_errors=True)
    os.makedirs(outdir)
    statement = os.path.join(outdir, "statement.docx")
    subprocess.run([calc, "gas", "--medium", "air", "--pressure", "1.6", "--temperature", "50",
                    "--pipe-diameter", "100", "--velocity", "20", "--tag", "V-1", "--project",
                    "北区", "--report", statement], check=True, stdout=subprocess.DEVNULL)
    failures = []
    status, out, _, _ = peak_run([calc, "verify", statement])
    if status != 0:
        failures.append("the statement itself: exit %d: %s" % (status, out))
    # Made by another process, so that this one stays small: a child's peak memory counts
    # the memory of the process it was started from.
    subprocess.run([sys.executable, __file__, "make", statement, outdir], check=True)
    print("%-28s %5s %9s %7s  %s" % ("kind", "exit", "peak KiB", "s", "verdict"))
    for name, (_, want, says) in KINDS.items():
        path = os.path.join(outdir, name + ".docx")
        status, out, peak, seconds = peak_run([calc, "verify", path])
        print("%-28s %5d %9d %7.2f  %s" % (name, status, peak, seconds,
                                           out.splitlines()[0][:100] if out else ""))
        if status != want or says not in out:
            failures.append("%s: exit %d, %r (wanted %d, %r)" % (name, status, out[:300], want,
                                                                 says))
        if peak >= max_kib:
            failures.append("%s: peak %d KiB, at most %d" % (name, peak, max_kib))
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
        sys.exit(0)
    if len(sys.argv) == 5 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2], sys.argv[3], int(sys.argv[4])))
    sys.exit(__doc__)
