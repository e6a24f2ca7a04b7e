"""Makes statement files for the verify tests: edited, foreign and hostile ones.

usage: statement_fixtures.py KIND IN.docx OUT.docx [ARG...]

  edit-text OLD NEW   word/document.xml with the first OLD replaced by NEW
  edit-case OLD NEW   the case part (customXml/item1.xml) with the first OLD replaced by NEW
  python-docx         a document made by python-docx (IN is not read)
  bomb MIB            word/document.xml replaced by MIB MiB of blanks, deflated (a zip bomb)
  lying-size MIB      the same, its declared uncompressed size patched down to 1000 bytes
  declared-1g         word/document.xml's declared uncompressed size patched up to 1 GiB
  doctype             word/document.xml preceded by a DOCTYPE declaring nested entities
  case-entity         the case part with a DOCTYPE and an entity reference
  dotdot              an extra entry named ../../evil.xml
  absolute            an extra entry named /tmp/evil.xml
  many-entries N      N extra empty entries
  newer-format        the case part of format 9, newer than this version reads
"""
import struct
import sys
import zipfile
import zlib


def parts_of(path):
    with zipfile.ZipFile(path) as z:
        return [(info.filename, z.read(info.filename)) for info in z.infolist()]


def write(path, parts, extra=()):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            z.writestr(name, data)
        for name, data in extra:
            info = zipfile.ZipInfo(name)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)


def replaced(parts, name, data):
    return [(n, data if n == name else d) for n, d in parts]


def write_bomb(path, parts, mib):
    """Every part as it was, but word/document.xml streams mib MiB of blanks."""
    chunk = b" " * (1 << 20)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            if name != "word/document.xml":
                z.writestr(name, data)
                continue
            info = zipfile.ZipInfo(name)
            info.compress_type = zipfile.ZIP_DEFLATED
            with z.open(info, "w", force_zip64=False) as out:
                out.write(b'<?xml version="1.0"?><w:document>')
                for _ in range(mib):
                    out.write(chunk)


def patch_size(path, name, size):
    """Sets the uncompressed size that the local header and the central directory declare."""
    data = bytearray(open(path, "rb").read())
    encoded = name.encode()
    # central directory entries: signature PK\1\2, name length at 28, name at 46
    at = 0
    while True:
        at = data.find(b"PK\x01\x02", at)
        if at < 0:
            raise SystemExit("no central directory entry for " + name)
        length = struct.unpack_from("<H", data, at + 28)[0]
        if bytes(data[at + 46:at + 46 + length]) == encoded:
            struct.pack_into("<I", data, at + 24, size)
            local = struct.unpack_from("<I", data, at + 42)[0]
            flags = struct.unpack_from("<H", data, local + 6)[0]
            if not flags & 0x08:  # sizes are in the local header, not a data descriptor
                struct.pack_into("<I", data, local + 22, size)
            break
        at += 4
    open(path, "wb").write(bytes(data))


LAUGHS = (b'<?xml version="1.0"?>\n<!DOCTYPE w:document [\n'
          b'<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">\n'
          + b"".join(b'<!ENTITY %c "%s">\n' % (ord("b") + k, (b"&%c;" % (ord("a") + k)) * 16)
                     for k in range(8))
          + b"]>\n")


def main():
    kind, source, target = sys.argv[1:4]
    args = sys.argv[4:]
    if kind == "python-docx":
        import docx
        document = docx.Document()
        document.add_paragraph("Valdoria说明书")
        document.add_paragraph("安全泄放量:Ws=2.83×10-3ρvd2=11505.082Kg/h")
        document.save(target)
        return
    parts = parts_of(source)
    documents = dict(parts)
    if kind in ("edit-text", "edit-case"):
        name = "word/document.xml" if kind == "edit-text" else "customXml/item1.xml"
        old, new = args[0].encode(), args[1].encode()
        xml = documents[name]
        if old not in xml:
            raise SystemExit("%r is not in %s" % (args[0], name))
        write(target, replaced(parts, name, xml.replace(old, new, 1)))
    elif kind == "bomb":
        write_bomb(target, parts, int(args[0]))
    elif kind == "lying-size":
        write_bomb(target, parts, int(args[0]))
        patch_size(target, "word/document.xml", 1000)
    elif kind == "declared-1g":
        write(target, parts)
        patch_size(target, "word/document.xml", 1 << 30)
    elif kind == "doctype":
        xml = documents["word/document.xml"]
        body = xml[xml.index(b"<w:document"):]
        body = body.replace(b"<w:t xml:space=\"preserve\">", b"<w:t xml:space=\"preserve\">&i;", 1)
        write(target, replaced(parts, "word/document.xml", LAUGHS + body))
    elif kind == "case-entity":
        xml = documents["customXml/item1.xml"]
        body = xml[xml.index(b"<case"):].replace(b"<time>", b"<time>&i;", 1)
        write(target, replaced(parts, "customXml/item1.xml", LAUGHS.replace(b"w:document", b"case")
                               + body))
    elif kind == "dotdot":
        write(target, parts, [("../../evil.xml", b"<x/>")])
    elif kind == "absolute":
        write(target, parts, [("/tmp/evil.xml", b"<x/>")])
    elif kind == "many-entries":
        write(target, parts, [("media/%d.bin" % n, b"") for n in range(int(args[0]))])
    elif kind == "newer-format":
        xml = documents["customXml/item1.xml"].replace(b'format="1"', b'format="9"', 1)
        write(target, replaced(parts, "customXml/item1.xml", xml))
    else:
        raise SystemExit("unknown kind " + kind)


if __name__ == "__main__":
    main()
