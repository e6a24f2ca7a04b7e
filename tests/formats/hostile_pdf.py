"""Hostile PDF statements: each made from a real statement by appending what an attacker would,
and each must be refused by valdoria-calc verify (exit 2, with its reason) in bounded memory.

usage: hostile_pdf.py make STATEMENT.pdf OUTDIR
         writes OUTDIR/<kind>.pdf; measure each with
         /usr/bin/time -v valdoria-calc verify OUTDIR/<kind>.pdf
       hostile_pdf.py check CALC OUTDIR MAX_KIB
         makes a statement with CALC, the hostile files from it, and verifies each: exit 2,
         the message of its kind, and a peak resident memory below MAX_KIB. The table it
         prints gives each one's time too, for the reader; time is not checked here (the
         suite's timeout bounds a reading that would run for minutes).
"""
import json
import os
import shutil
import subprocess
import sys
import time
import zlib

TOO_MUCH_WORK = "需要处理的数据过多"
TOO_MANY_VALUES = "PDF文件中的数据过多"
OBJECT_STREAM_TOO_LARGE = "PDF文件中的对象流解压后超过"
ENCRYPTED = "PDF文件已加密，无法校核"


def stream(dictionary, data):
    return b"<<" + dictionary + b" /Length %d>>\nstream\n" % len(data) + data + b"\nendstream"


def update(pdf, objects, trailer=b""):
    """The file with these objects appended (no cross-reference section: the reader scans)."""
    out = bytearray(pdf)
    for number, body in objects:
        out += b"\n%d 0 obj\n" % number + body + b"\nendobj\n"
    if trailer:
        out += b"trailer\n<< /Size 2000 /Root 1 0 R " + trailer + b" >>\n"
    return bytes(out + b"%%EOF\n")


def object_stream(header, body, filters=b"/Filter /FlateDecode", level=9, count=None):
    data = header + body
    n = count if count is not None else header.count(b" ") // 2
    return stream(b"/Type /ObjStm /N %d /First %d " % (n, len(header)) + filters,
                  zlib.compress(data, level))


def nested_flate(data, stages):
    """`data` deflated `stages` times: stored blocks within, so that every stage is as large
    as the data, and the outermost compressed, so that the file is small."""
    for _ in range(stages - 1):
        data = zlib.compress(data, 0)
    return zlib.compress(data, 9)


KINDS = {}  # kind: (a function of the statement's bytes making the file, what it must say)


def kind(says):
    def register(make_file):
        KINDS[make_file.__name__.replace("_", "-")] = (make_file, says)
        return make_file
    return register


@kind(OBJECT_STREAM_TOO_LARGE)
def objstm_500k_unterminated_14mib(pdf):
    """500 000 objects whose offsets all point at one unterminated 14 MiB string."""
    header = b"".join(b"%d 0 " % (k % 1000 + 1) for k in range(500000))
    return update(pdf, [(900, object_stream(header, b"(" + b"a" * (14 << 20)))])


@kind(TOO_MANY_VALUES)
def objstm_250k_unterminated_string(pdf):
    """The same within one object stream's limit: every parse runs to the stream's end."""
    header = b"1 0 " * 250000
    return update(pdf, [(900, object_stream(header, b"(" + b"a" * ((3 << 20) - len(header))))])


@kind(TOO_MUCH_WORK)
def objstm_250k_unterminated_blank_hex(pdf):
    """As above with a hex string of blanks, which builds nothing as it is read."""
    header = b"1 0 " * 250000
    return update(pdf, [(900, object_stream(header, b"<" + b" " * ((3 << 20) - len(header))))])


@kind(OBJECT_STREAM_TOO_LARGE)
def objstm_955_each_past_16mib(pdf):
    bomb = object_stream(b"1 0 ", b"0" + b" " * (16 << 20) + b"1")
    return update(pdf, [(900 + k, bomb) for k in range(955)])


@kind(TOO_MUCH_WORK)
def objstm_100_of_3mib(pdf):
    """Object streams within their limit whose inflating adds up."""
    within = object_stream(b"1 0 ", b"0" + b" " * (3 << 20))
    return update(pdf, [(900 + k, within) for k in range(100)])


@kind(TOO_MUCH_WORK)
def filter_400_flate_stages(pdf):
    """A filter array of 400 FlateDecode stages, every stage 3 MiB."""
    return update(pdf, [(900, stream(
        b"/Type /ObjStm /N 1 /First 4 /Filter [" + b"/FlateDecode " * 400 + b"]",
        nested_flate(b"1 0 0" + b" " * (3 << 20), 400)))])


@kind(TOO_MANY_VALUES)
def array_1e6_zeros(pdf):
    return update(pdf, [(900, b"[" + b"0 " * 1000000 + b"]")])


@kind(TOO_MANY_VALUES)
def arrays_330k_objects(pdf):
    """330 000 array objects, and no cross-reference section."""
    return update(pdf, [(1000 + k, b"[0]") for k in range(330000)])


@kind(TOO_MANY_VALUES)
def dictionary_500k_keys(pdf):
    return update(pdf, [(900, b"<<" + b"".join(b"/k%d 0 " % k for k in range(500000)) + b">>")])


@kind(TOO_MANY_VALUES)
def objects_each_to_the_end(pdf):
    """Objects that each open a string running to the end of the file."""
    return pdf + b"".join(b"%d 0 obj (\n" % (900 + k) for k in range(200000))


@kind(TOO_MUCH_WORK)
def name_tree_shared_list(pdf):
    """A name tree whose 5 000 nodes all name one list of 30 000 pairs."""
    pairs = b"[" + b"(x) 3 0 R " * 30000 + b"]"
    nodes = [(5000 + k, b"<< /Names 4999 0 R >>") for k in range(5000)]
    kids = b"[" + b"".join(b"%d 0 R " % (5000 + k) for k in range(5000)) + b"]"
    return update(pdf, [(4999, pairs)] + nodes + [
        (4998, b"<< /Kids " + kids + b" >>"),
        (4997, b"<< /EmbeddedFiles 4998 0 R >>"),
        (4996, b"<< /Type /Catalog /Names 4997 0 R >>")])


@kind(TOO_MANY_VALUES)
def pages_sharing_one_drawing(pdf):
    """The page tree redefined with 20 000 pages that all draw the statement's one page: each
    page is compared with all it refers to, its fonts included."""
    import re
    page = re.search(rb"/Type /Page\b(?!s).*?endobj", pdf, re.S).group(0)
    contents = re.search(rb"/Contents \d+ 0 R", page).group(0)
    resources = re.search(rb"/Resources \d+ 0 R", page).group(0)
    pages = int(re.search(rb"/Pages (\d+) 0 R", pdf).group(1))
    kids = [(20000 + k, b"<< /Type /Page " + contents + b" " + resources + b" >>")
            for k in range(20000)]
    tree = b"<< /Type /Pages /Count 20000 /Kids [" + b"".join(
        b"%d 0 R " % (20000 + k) for k in range(20000)) + b"] >>"
    return update(pdf, kids + [(pages, tree)])


ENCRYPT = b"<< /Filter /Standard /V 2 /R 3 /Length 128 /P -4 /O <%s> /U <%s> >>" % (
    b"00" * 32, b"00" * 32)


@kind(ENCRYPTED)
def encrypted_trailer(pdf):
    """A trailer with /Encrypt; the statement's own case is still there as plain text."""
    return update(pdf, [(950, ENCRYPT)], b"/Encrypt 950 0 R")


@kind(ENCRYPTED)
def encrypted_xref_stream(pdf):
    """A cross-reference stream, which stands for a trailer, with /Encrypt."""
    return update(pdf, [(950, ENCRYPT), (951, stream(
        b"/Type /XRef /Size 952 /W [1 2 1] /Root 1 0 R /Encrypt 950 0 R", b""))])


def make(statement, outdir):
    os.makedirs(outdir, exist_ok=True)
    with open(statement, "rb") as f:
        pdf = f.read()
    for name, (make_file, _) in KINDS.items():
        with open(os.path.join(outdir, name + ".pdf"), "wb") as f:
            f.write(make_file(pdf))


def peak_run(argv):
    """(exit status, stdout, peak resident KiB, seconds) of one run."""
    start = time.monotonic()
    process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, out.decode("utf-8", "replace"), usage.ru_maxrss, \
        time.monotonic() - start


def check(calc, outdir, max_kib):
    shutil.rmtree(outdir, ignore_errors=True)
    os.makedirs(outdir)
    statement = os.path.join(outdir, "statement.pdf")
    subprocess.run([calc, "gas", "--medium", "air", "--pressure", "1.6", "--temperature", "50",
                    "--pipe-diameter", "100", "--velocity", "20", "--report", statement],
                   check=True, stdout=subprocess.DEVNULL)
    status, out, _, _ = peak_run([calc, "verify", statement])
    failures = []
    if status != 0:
        failures.append("the statement itself: exit %d: %s" % (status, out))
    # Made by another process, so that this one stays small: a child's peak memory counts
    # the memory of the process it was started from.
    subprocess.run([sys.executable, __file__, "make", statement, outdir], check=True)
    print("%-36s %5s %9s %7s  %s" % ("kind", "exit", "peak KiB", "s", "message"))
    for kind, (_, says) in KINDS.items():
        path = os.path.join(outdir, kind + ".pdf")
        status, out, peak, seconds = peak_run([calc, "verify", path])
        print("%-36s %5d %9d %7.2f  %s" % (kind, status, peak, seconds, out.strip()))
        if status != 2 or says not in out:
            failures.append("%s: exit %d, %r (wanted %r)" % (kind, status, out, says))
        if peak >= max_kib:
            failures.append("%s: peak %d KiB, at most %d" % (kind, peak, max_kib))
        if says == ENCRYPTED:
            if out.strip() != ENCRYPTED:
                failures.append("%s: %r is not the encrypted verdict alone" % (kind, out))
            status, out, _, _ = peak_run([calc, "verify", "--json", path])
            verdict = json.loads(out)
            if status != 2 or verdict.get("verdict") != "encrypted" or \
                    verdict.get("exit") != 2 or verdict.get("message") != ENCRYPTED:
                failures.append("%s --json: exit %d, %s" % (kind, status, out))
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
