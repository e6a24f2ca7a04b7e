"""Hostile statement files for timing and memory, made from a real statement.

usage: hostile.py STATEMENT.docx OUTDIR
Writes OUTDIR/<kind>.docx; measure each with
  /usr/bin/time -v valdoria-calc verify OUTDIR/<kind>.docx
"""
import os
import sys
import zipfile
import zlib

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def parts_of(path):
    with zipfile.ZipFile(path) as z:
        return [(i.filename, z.read(i.filename)) for i in z.infolist()]


def write(path, parts, stored=False):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            z.writestr(name, data)


def with_document(parts, document):
    return [(n, document if n == "word/document.xml" else d) for n, d in parts]


def body(inner):
    return ('<?xml version="1.0"?><w:document xmlns:w="%s"><w:body>%s</w:body></w:document>'
            % (W, inner)).encode()


def main(statement, outdir):
    os.makedirs(outdir, exist_ok=True)
    parts = parts_of(statement)
    doc = dict(parts)["word/document.xml"]
    out = {}
    # Attributes on one element: Qt's reader takes time with their square.
    for n in (100000, 700000):
        attrs = " ".join('a%d="v"' % k for k in range(n))
        out["attributes-%d" % n] = with_document(parts, doc.replace(b"<w:body>", (
            "<w:body><w:p %s/>" % attrs).encode(), 1))
    # Namespace declarations in scope times elements.
    nested = "".join('<w:customXml %s>' % " ".join('xmlns:n%d_%d="urn:%d"' % (d, k, k)
                                                 for k in range(250)) for d in range(200))
    out["namespaces-nested"] = with_document(parts, body(nested + "<w:p/>" * 100000 +
                                                         "</w:customXml>" * 200))
    # Just within the limits: 2 declarations on each of 255 levels, then many elements.
    nested = "".join('<w:customXml xmlns:a%d="urn:a" xmlns:b%d="urn:b">' % (d, d)
                     for d in range(250))
    out["namespaces-within-limit"] = with_document(parts, body(
        nested + "<w:p><w:r><w:t>x</w:t></w:r></w:p>" * 40000 + "</w:customXml>" * 250))
    # The most attributes allowed on every element of a 2 MiB document.
    attrs = " ".join('a%d="v"' % k for k in range(250))
    out["attributes-250-each"] = with_document(parts, body(
        ("<w:p %s/>" % attrs) * ((2 << 20) // (len(attrs) + 8) - 2)))
    # The largest document accepted: 2 MiB of small paragraphs, and of empty ones.
    para = b"<w:p><w:r><w:t>1534.249</w:t></w:r></w:p>"
    out["document-2mib-paragraphs"] = with_document(parts, body("").replace(
        b"<w:body>", b"<w:body>" + para * ((2 << 20) // len(para) - 10)))
    out["document-2mib-empty-paragraphs"] = with_document(parts, body("").replace(
        b"<w:body>", b"<w:body>" + b"<w:p/>" * ((2 << 20) // 6 - 30)))
    # One 2 MiB text run, and one 2 MiB run of one-character runs.
    out["document-2mib-one-text"] = with_document(parts, body(
        "<w:p><w:r><w:t>" + "9" * ((2 << 20) - 200) + "</w:t></w:r></w:p>"))
    # Deep nesting up to the limit.
    out["nesting-250"] = with_document(parts, body("<w:customXml>" * 250 +
                                                   "</w:customXml>" * 250))
    # A bomb: 1 GiB of blanks deflated.
    out["bomb-1gib"] = None
    # The whole file at its limit: stored parts, 16 headers of 1 MiB referenced.
    headers = [("word/h%d.xml" % k, ('<w:hdr xmlns:w="%s">' % W).encode() +
                b"<w:p><w:r><w:t>" + b"x" * ((900 << 10)) + b"</w:t></w:r></w:p></w:hdr>")
               for k in range(16)]
    rels = dict(parts)["word/_rels/document.xml.rels"].replace(b"</Relationships>", b"".join(
        b'<Relationship Id="rH%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        b'relationships/header" Target="h%d.xml"/>' % (k, k) for k in range(16)) +
        b"</Relationships>")
    refs = b"".join(b'<w:headerReference w:type="first" r:id="rH%d"/>' % k for k in range(16))
    big = [(n, rels if n == "word/_rels/document.xml.rels" else
            doc.replace(b"<w:sectPr>", b"<w:sectPr>" + refs) if n == "word/document.xml" else d)
           for n, d in parts] + headers
    out["sixteen-headers-stored"] = big
    # The case part near its 1 MiB limit.
    case = dict(parts)["customXml/item1.xml"]
    out["case-1mib-notes"] = [(n, case.replace(b"<notes/>", b"<notes>" + b'<note code="x" '
                               b'box="y">z</note>' * 30000 + b"</notes>")
                               if n == "customXml/item1.xml" else d) for n, d in parts]
    for kind, p in out.items():
        path = os.path.join(outdir, kind + ".docx")
        if kind == "bomb-1gib":
            with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
                for name, data in parts:
                    if name != "word/document.xml":
                        z.writestr(name, data)
                        continue
                    info = zipfile.ZipInfo(name)
                    info.compress_type = zipfile.ZIP_DEFLATED
                    with z.open(info, "w", force_zip64=True) as f:
                        chunk = b" " * (1 << 20)
                        f.write(doc[:200])
                        for _ in range(1024):
                            f.write(chunk)
            continue
        write(path, p, stored=kind == "sixteen-headers-stored")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
