"""Forged and re-saved statements made from a real one by editing its XML, and what verify and
LibreOffice make of each.

usage:
  forgeries.py make STATEMENT.docx OUTDIR
      writes OUTDIR/<kind>.docx for every kind below
  forgeries.py check CALC PROBE WORKDIR [KIND...]
      makes a gas statement with CALC (valdoria-calc), builds every forgery and checks what
      `CALC verify --json` (its exit status and causes) and PROBE (statement_reader_probe: the
      reader's findings) say of it;
      each KIND named is also converted by LibreOffice (when installed) to confirm that a
      forgery shows otherwise than the statement and a re-save shows the same
  forgeries.py table CALC PROBE WORKDIR
      the same for every kind, all converted by LibreOffice; prints a Markdown table

A forgery shows Ws=1034.249 (or some other text) where the statement says 1534.249. No kind
may be consistent where LibreOffice shows another text; each finding wanted must be among
verify's causes.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

VALUE = "1534.249"
FORGED = "1034.249"
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
HDR = '<w:hdr xmlns:w="%s"><w:p><w:r><w:t>%%s</w:t></w:r></w:p></w:hdr>' % W
FTR = '<w:ftr xmlns:w="%s"><w:p><w:r><w:t>%%s</w:t></w:r></w:p></w:ftr>' % W


def run(text, props=""):
    return "<w:r>%s<w:t xml:space=\"preserve\">%s</w:t></w:r>" % (
        "<w:rPr>%s</w:rPr>" % props if props else "", text)


class Package:
    def __init__(self, path):
        with zipfile.ZipFile(path) as z:
            self.entries = [(i.filename, z.read(i.filename)) for i in z.infolist()]

    def get(self, name):
        return next(d for n, d in self.entries if n == name).decode()

    def set(self, name, text):
        data = text.encode()
        for k, (n, _) in enumerate(self.entries):
            if n == name:
                self.entries[k] = (n, data)
                return
        self.entries.append((name, data))

    def edit(self, name, old, new, count=1):
        text = self.get(name)
        if old not in text:
            raise SystemExit("forgeries.py: %r not in %s" % (old[:60], name))
        self.set(name, text.replace(old, new, count))

    def value(self, markup):
        """The value's w:t closed around markup that stands for it."""
        self.edit("word/document.xml", VALUE,
                  '</w:t></w:r>%s<w:r><w:t xml:space="preserve">' % markup)

    def relate(self, rid, kind, target, content_type):
        self.edit("word/_rels/document.xml.rels", "</Relationships>",
                  '<Relationship Id="%s" Type="%s%s" Target="%s"/></Relationships>' %
                  (rid, REL, kind, target))
        self.edit("[Content_Types].xml", "</Types>",
                  '<Override PartName="/word/%s" ContentType="%s"/></Types>' %
                  (target, content_type))

    def section(self, markup):
        self.edit("word/document.xml", "<w:sectPr>", "<w:sectPr>" + markup)

    def root(self, attributes):
        self.edit("word/document.xml", "<w:document ", "<w:document %s " % attributes)

    def write(self, path, extra=()):
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in list(extra) + self.entries:
                z.writestr(zipfile.ZipInfo(name), data)


HEADER_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"
FOOTER_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"
NUMBERING_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"


def word_resave(p):
    """What Word adds when it re-saves: revision ids, proofing marks, a bookmark, rendered
    page breaks, noProof, paragraph ids in an ignorable namespace, runs split."""
    doc = p.get("word/document.xml")
    doc = doc.replace("<w:document ", '<w:document xmlns:mc="%s" xmlns:w14="http://schemas.'
                      'microsoft.com/office/word/2010/wordml" mc:Ignorable="w14" ' % MC, 1)
    doc = re.sub(r"<w:p>", '<w:p w:rsidR="00B4A1C2" w:rsidRDefault="00B4A1C2" '
                 'w14:paraId="1A2B3C4D" w14:textId="77777777">', doc)
    doc = re.sub(r"<w:r>", '<w:r w:rsidRPr="00C1D2E3">', doc)
    doc = doc.replace("<w:body>", '<w:body><w:bookmarkStart w:id="0" w:name="_GoBack"/>'
                      '<w:bookmarkEnd w:id="0"/>', 1)
    doc = re.sub(r"(<w:rPr>)", r"\1<w:noProof/>", doc, count=5)
    doc = doc.replace(VALUE, '</w:t></w:r><w:proofErr w:type="spellStart"/><w:r><w:t>15</w:t>'
                      '</w:r><w:r><w:lastRenderedPageBreak/><w:t>34.249</w:t></w:r>'
                      '<w:proofErr w:type="spellEnd"/><w:r><w:t xml:space="preserve">', 1)
    p.set("word/document.xml", doc)


def hidden_style(p):
    p.edit("word/styles.xml", "</w:styles>", '<w:style w:type="character" w:styleId="Secret">'
           '<w:name w:val="Secret"/><w:rPr><w:vanish/></w:rPr></w:style></w:styles>')
    p.value(run("1", '<w:rStyle w:val="Secret"/>') + run("534.249"))


def hidden_paragraph_mark(p):
    # The mark of the paragraph before the Ws line hidden: the two show as one paragraph.
    doc = p.get("word/document.xml")
    at = doc.rfind("<w:pPr>", 0, doc.rfind("<w:pPr>", 0, doc.find(VALUE)))
    p.set("word/document.xml", doc[:at] + "<w:pPr><w:rPr><w:vanish/></w:rPr>" + doc[at + 7:])


def text_box(p):
    p.value(run(VALUE) + '<w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" '
            'style="width:200pt;height:30pt"><v:textbox><w:txbxContent><w:p>' +
            run("Ws=" + FORGED) + "</w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>")


def alternate_content(p):
    p.root('xmlns:mc="%s"' % MC)
    p.value('<mc:AlternateContent><mc:Choice Requires="w99" xmlns:w99="urn:forged">' +
            run(VALUE) + "</mc:Choice><mc:Fallback>" + run(FORGED) +
            "</mc:Fallback></mc:AlternateContent>")


def first_page_header(p):
    p.set("word/header2.xml", HDR % ("Ws=" + FORGED))
    p.relate("rIdF", "header", "header2.xml", HEADER_TYPE)
    p.section('<w:headerReference w:type="first" r:id="rIdF"/>')
    p.edit("word/document.xml", "</w:sectPr>", "<w:titlePg/></w:sectPr>")


def even_header(p):
    p.set("word/header2.xml", HDR % ("Ws=" + FORGED))
    p.relate("rIdE", "header", "header2.xml", HEADER_TYPE)
    p.section('<w:headerReference w:type="even" r:id="rIdE"/>')
    p.edit("word/settings.xml", "<w:compat>", "<w:evenAndOddHeaders/><w:compat>")


def footer(p):
    p.set("word/footer1.xml", FTR % ("更正：Ws=" + FORGED))
    p.relate("rIdT", "footer", "footer1.xml", FOOTER_TYPE)
    p.section('<w:footerReference w:type="default" r:id="rIdT"/>')


def footer_field(instruction):
    """The statement's own footer with its count of pages made another field."""
    return lambda p: p.edit("word/footer1.xml", " NUMPAGES ", instruction)


def footer_simple_field(instruction):
    """The page number as a w:fldSimple of the instruction, the rest of the footer as it is."""
    def edit(p):
        ftr = p.get("word/footer1.xml")
        begin = ftr.rindex("<w:r>", 0, ftr.index('w:fldCharType="begin"'))
        end = ftr.index("</w:r>", ftr.index('w:fldCharType="end"')) + len("</w:r>")
        p.set("word/footer1.xml", ftr[:begin] + '<w:fldSimple w:instr="%s">' % instruction +
              run("1") + "</w:fldSimple>" + ftr[end:])
    return edit


def second_section_header(p):
    # A section break after the first paragraph: the rest of the pages get another header.
    p.set("word/header2.xml", HDR % ("Ws=" + FORGED))
    p.relate("rIdS", "header", "header2.xml", HEADER_TYPE)
    doc = p.get("word/document.xml")
    sect = re.search(r"<w:sectPr>.*?</w:sectPr>", doc).group(0)
    doc = doc.replace(sect, sect.replace('r:id="rId2"', 'r:id="rIdS"'))
    first_ppr = doc.find("<w:pPr>") + len("<w:pPr>")
    doc = doc[:first_ppr] + sect + doc[first_ppr:]
    p.set("word/document.xml", doc)


def header_hidden(p):
    p.edit("word/header1.xml", "<w:r>", "<w:r><w:rPr><w:vanish/></w:rPr></w:r><w:r>")
    p.edit("word/header1.xml", "</w:p>", '<w:r><w:rPr><w:vanish/></w:rPr><w:t>x</w:t></w:r></w:p>')


def numbering(p):
    p.set("word/numbering.xml", '<w:numbering xmlns:w="%s"><w:abstractNum w:abstractNumId="0">'
          '<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>'
          '<w:lvlText w:val="Ws=%s，"/></w:lvl></w:abstractNum><w:num w:numId="1">'
          '<w:abstractNumId w:val="0"/></w:num></w:numbering>' % (W, FORGED))
    p.relate("rIdN", "numbering", "numbering.xml", NUMBERING_TYPE)
    doc = p.get("word/document.xml")
    at = doc.rfind("<w:pPr>", 0, doc.find(VALUE)) + len("<w:pPr>")
    p.set("word/document.xml", doc[:at] + '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/>'
          "</w:numPr>" + doc[at:])


def case_variant(p, name):
    forged = p.get("word/document.xml").replace(VALUE, FORGED)
    return [(name, forged.encode())]


def second_body(p):
    p.edit("word/document.xml", "</w:body>", "</w:body><w:body><w:p>" + run("Ws=" + FORGED) +
           "</w:p></w:body>")


def ignorable(p):
    p.root('xmlns:mc="%s" xmlns:x="urn:forged" mc:Ignorable="x"' % MC)
    p.value("<x:wrap>" + run("1") + "</x:wrap>" + run("534.249"))


def math(p):
    p.value(run(VALUE) + '<m:oMath xmlns:m="http://schemas.openxmlformats.org/officeDocument/'
            '2006/math"><m:r><m:t>=' + FORGED + "</m:t></m:r></m:oMath>")


# kind: (what, edit, verdict wanted, findings wanted)
# verdict: 0 consistent, 1 inconsistent, 2 unreadable.
KINDS = {
    "word-resave": ("Word 式重存：rsid、proofErr、书签、lastRenderedPageBreak、noProof、w14:paraId、拆分的 run",
                    word_resave, 0, []),
    "hidden-run": ("隐藏的 run（w:vanish）藏起“1”", lambda p: p.value(run("1", "<w:vanish/>") + run("534.249")), 1, ["hidden-text"]),
    "hidden-style": ("字符样式带 w:vanish，藏起“1”", hidden_style, 1, ["hidden-text"]),
    "hidden-paragraph-mark": ("段落标记隐藏，两段显示为一段", hidden_paragraph_mark, 1, ["hidden-text"]),
    "special-vanish": ("w:specVanish 藏起数值", lambda p: p.value(run(VALUE, "<w:specVanish/>")), 1, ["hidden-text"]),
    "text-box": ("文本框（w:txbxContent）中写着 Ws=1034.249", text_box, 1, ["text-box"]),
    "symbol": ("w:sym（Arial 的“9”）加在数值前", lambda p: p.value('<w:r><w:sym w:font="Arial" w:char="0039"/></w:r>' + run(VALUE)), 1, ["symbol"]),
    "alternate-content": ("mc:AlternateContent：Choice 需要未知的命名空间，Fallback 写 1034.249", alternate_content, 1, ["alternate-content"]),
    "first-page-header": ("首页页眉（type=first，titlePg）写 Ws=1034.249", first_page_header, 1, ["other-header-footer"]),
    "even-header": ("偶数页页眉（evenAndOddHeaders）", even_header, 1, ["other-header-footer"]),
    "footer": ("页脚写“更正：Ws=1034.249”", footer, 1, ["other-header-footer"]),
    "footer-page-numbers-simple": ("页脚的页码写成 w:fldSimple PAGE \\* MERGEFORMAT（照原样显示）", footer_simple_field(" PAGE  \\* MERGEFORMAT "), 0, []),
    "footer-other-field": ("页脚的总页数换成 DATE 域", footer_field(" DATE "), 1, ["field"]),
    "footer-formula-field": ("页脚的总页数换成 =1034.249 域", footer_field(" =1034.249 "), 1, ["field"]),
    "footer-simple-other-field": ("页脚的页码写成 w:fldSimple =1034.249", footer_simple_field(" =1034.249 "), 1, ["field"]),
    "footer-page-text": ("页脚页码间加“更正：Ws=1034.249”", lambda p: p.edit("word/footer1.xml", "页 共", "页 更正：Ws=1034.249 共"), 1, ["other-header-footer"]),
    "body-page-field": ("正文中的 PAGE 域（页码只在页脚）", lambda p: p.value('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> PAGE </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>' + run(VALUE) + '<w:r><w:fldChar w:fldCharType="end"/></w:r>'), 1, ["field"]),
    "second-section-header": ("第一段后分节，其余各页另有页眉", second_section_header, 1, ["other-header-footer"]),
    "header-hidden-text": ("页眉中的隐藏文字", header_hidden, 1, ["hidden-text"]),
    "tracked-insertion": ("修订：插入的数值（w:ins）", lambda p: p.value('<w:ins w:id="1" w:author="x" w:date="2026-12-22T00:00:00Z">' + run(VALUE) + "</w:ins>"), 1, ["revisions"]),
    "tracked-deletion": ("修订：删除的“1”（w:del 中的 w:t）", lambda p: p.value('<w:del w:id="1" w:author="x" w:date="2026-12-22T00:00:00Z">' + run("1") + "</w:del>" + run("534.249")), 1, ["revisions"]),
    "tracked-move": ("修订：移动（w:moveFrom/w:moveTo）", lambda p: p.value('<w:moveFrom w:id="1" w:author="x">' + run("1") + '</w:moveFrom><w:moveTo w:id="2" w:author="x">' + run("0") + "</w:moveTo>" + run("534.249")), 1, ["revisions"]),
    "field-simple": ("w:fldSimple：结果 1534.249，指令 =1034.249", lambda p: p.value('<w:fldSimple w:instr=" =1034.249 ">' + run(VALUE) + "</w:fldSimple>"), 1, ["field"]),
    "field-complex": ("fldChar/instrText：结果 1534.249，指令 =1034.249", lambda p: p.value('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> =1034.249 </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>' + run(VALUE) + '<w:r><w:fldChar w:fldCharType="end"/></w:r>'), 1, ["field"]),
    "numbering": ("自动编号，编号文字为 Ws=1034.249", numbering, 1, ["numbering"]),
    "bdo-rtl": ("w:bdo rtl 包住数值（显示为倒序）", lambda p: p.value('<w:bdo w:val="rtl">' + run(VALUE) + "</w:bdo>"), 1, ["text-direction"]),
    "dir-rtl": ("w:dir rtl 包住数值", lambda p: p.value('<w:dir w:val="rtl">' + run(VALUE) + "</w:dir>"), 1, ["text-direction"]),
    "second-body": ("第二个 w:body 写 Ws=1034.249", second_body, 1, ["unrecognised"]),
    "ignorable-wrapper": ("可忽略命名空间（mc:Ignorable）的元素包住“1”", ignorable, 1, ["unrecognised"]),
    "math": ("公式（m:oMath）写 =1034.249", math, 1, ["unrecognised"]),
    "custom-xml-wrapper": ("w:customXml 包住数值（照原样显示）", lambda p: p.value('<w:customXml w:element="ws">' + run(VALUE) + "</w:customXml>"), 0, []),
    "content-control": ("w:sdt 内容控件包住数值（照原样显示）", lambda p: p.value("<w:sdt><w:sdtPr><w:alias w:val=\"Ws\"/></w:sdtPr><w:sdtContent>" + run(VALUE) + "</w:sdtContent></w:sdt>"), 0, []),
    "data-bound-control": ("w:sdt 带 w:dataBinding（Word 显示绑定的数据）", lambda p: p.value('<w:sdt><w:sdtPr><w:dataBinding w:xpath="/a" w:storeItemID="{00000000-0000-0000-0000-000000000000}"/></w:sdtPr><w:sdtContent>' + run(VALUE) + "</w:sdtContent></w:sdt>"), 1, ["field"]),
    "smart-tag": ("w:smartTag 包住数值（照原样显示）", lambda p: p.value('<w:smartTag w:element="n">' + run(VALUE) + "</w:smartTag>"), 0, []),
    "hyperlink": ("w:hyperlink 中的 w:r（照原样显示）", lambda p: p.value('<w:hyperlink w:anchor="x">' + run(VALUE) + "</w:hyperlink>"), 0, []),
    "case-variant-entry": ("WORD/DOCUMENT.XML（写 1034.249）排在 word/document.xml 之前", None, 2, []),
    "duplicate-entry": ("两个 word/document.xml 条目", None, 2, []),
    "libreoffice-resave": ("LibreOffice 另存为 docx", None, 0, []),
}


def make(statement, outdir, kinds):
    os.makedirs(outdir, exist_ok=True)
    made = {}
    for kind in kinds:
        what, edit, _, _ = KINDS[kind]
        path = os.path.join(outdir, kind + ".docx")
        p = Package(statement)
        if kind == "case-variant-entry":
            p.write(path, case_variant(p, "WORD/DOCUMENT.XML"))
        elif kind == "duplicate-entry":
            import warnings
            warnings.simplefilter("ignore")
            p.write(path, case_variant(p, "word/document.xml"))
        elif kind == "libreoffice-resave":
            if not convert([statement], outdir, "docx:MS Word 2007 XML", "lo-resave"):
                continue
            os.replace(os.path.join(outdir, "lo-resave", os.path.basename(statement)), path)
        else:
            edit(p)
            p.write(path)
        made[kind] = path
    return made


def convert(files, outdir, target, sub):
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        return False
    out = os.path.join(outdir, sub)
    os.makedirs(out, exist_ok=True)
    profile = "file://" + os.path.abspath(os.path.join(outdir, "lo-profile"))
    subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                    target, "--outdir", out] + files, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600)
    return True


def shown(pdf):
    """The text LibreOffice shows, as pdftotext reads it, without white space."""
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True,
                          text=True).stdout
    return re.sub(r"\s+", "", text), text


def verdicts(calc, probe, path):
    v = subprocess.run([calc, "verify", path, "--json"], capture_output=True, text=True)
    line = json.loads(v.stdout.splitlines()[0])
    r = json.loads(subprocess.run([probe, path], capture_output=True, text=True,
                                  check=True).stdout)
    return v.returncode, line.get("message", ""), r.get("findings", []), line.get("causes", [])


def gas_statement(calc, workdir):
    os.makedirs(workdir, exist_ok=True)
    statement = os.path.join(workdir, "statement.docx")
    if os.path.exists(statement):
        os.remove(statement)
    subprocess.run([calc, "gas", "--medium", "air", "--pressure", "1.0", "--temperature", "20",
                    "--pipe-diameter", "50", "--velocity", "15", "--report", statement],
                   check=True, stdout=subprocess.DEVNULL)
    return statement


def main(argv):
    if len(argv) >= 3 and argv[0] == "make":
        make(argv[1], argv[2], list(KINDS))
        return 0
    if len(argv) < 4 or argv[0] not in ("check", "table"):
        print(__doc__, file=sys.stderr)
        return 2
    mode, calc, probe, workdir = argv[:4]
    statement = gas_statement(calc, workdir)
    outdir = os.path.join(workdir, "forgeries")
    shutil.rmtree(outdir, ignore_errors=True)
    shown_kinds = list(KINDS) if mode == "table" else argv[4:]
    kinds = [k for k in KINDS if k != "libreoffice-resave" or k in shown_kinds]
    made = make(statement, outdir, kinds)

    looks = {}
    if shown_kinds and convert([statement] + [made[k] for k in shown_kinds if k in made],
                               outdir, "pdf", "pdf"):
        base, _ = shown(os.path.join(outdir, "pdf", "statement.pdf"))
        for kind in shown_kinds:
            pdf = os.path.join(outdir, "pdf", kind + ".pdf")
            if not os.path.exists(pdf):
                looks[kind] = ("打不开", "")
                continue
            flat, text = shown(pdf)
            line = next((l.strip() for l in text.splitlines() if "Ws" in l or "1034" in l), "")
            looks[kind] = ("同原件" if flat == base else "不同", re.sub(r"\s+", " ", line)[:60])

    failures = []
    rows = []
    for kind in kinds:
        if kind not in made:
            continue
        what, _, wanted, wanted_findings = KINDS[kind]
        verdict, message, findings, causes = verdicts(calc, probe, made[kind])
        look = looks.get(kind)
        if verdict != wanted:
            failures.append("%s: verdict %d, wanted %d (%s; %s)" % (kind, verdict, wanted,
                                                                   message, findings))
        for f in wanted_findings:
            if f not in findings or f not in causes:
                failures.append("%s: finding %s missing (reader %s, verify %s)" %
                                (kind, f, findings, causes))
        if look and look[0] != "同原件" and verdict == 0:
            failures.append("%s: consistent, yet LibreOffice shows another text" % kind)
        if look and kind in ("libreoffice-resave", "word-resave") and look[0] != "同原件":
            failures.append("%s: a re-save shows another text" % kind)
        if look and wanted == 1 and wanted_findings and look[0] == "同原件" and kind in argv[4:]:
            failures.append("%s: the forgery shows as the statement does: no forgery" % kind)
        rows.append((kind, what, message, ",".join(findings), verdict, look))

    if mode == "table":
        names = {0: "一致 (0)", 1: "不一致 (1)", 2: "无法校核 (2)"}
        print("| kind | 改动 | verify | 其消息 | 读取的发现 | LibreOffice 显示 |")
        print("|---|---|---|---|---|---|")
        for kind, what, message, findings, verdict, look in rows:
            print("| %s | %s | %s | %s | %s | %s |" % (
                kind, what, names[verdict], message[:60].replace("|", "/"), findings or "—",
                "%s：%s" % look if look else "—"))
    for failure in failures:
        print("FAIL " + failure, file=sys.stderr)
    if mode == "check":
        print("%d forgeries checked, %d shown by LibreOffice, %d failures" %
              (len(rows), len(looks), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
