"""Forged statements by formatting, layout, package structure and format, made from a real one
by editing its XML, and what verify and LibreOffice make of each: the allow-list's table.

usage (as forgeries.py, whose harness this uses):
  formatting_forgeries.py make STATEMENT.docx OUTDIR
  formatting_forgeries.py check CALC PROBE WORKDIR [KIND...]
  formatting_forgeries.py table CALC PROBE WORKDIR

Every kind but the faithful ones draws the Ws value otherwise than a reader of the text would
take it (a digit too small to see, off the page, white, in a cut row, …) or is a file a word
processor opens otherwise than verify would read it. None may be consistent; each finding
wanted must be among verify's causes; the faithful ones (what a re-save adds) stay consistent.
"""
import os
import re
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import forgeries  # noqa: E402
from forgeries import FORGED, MC, REL, VALUE, W, run  # noqa: E402

W14 = "http://schemas.microsoft.com/office/word/2010/wordml"
CT = "application/vnd.openxmlformats-officedocument."
STRICT_REL = "http://purl.oclc.org/ooxml/officeDocument/relationships/"


def digit(props):
    """The value's first digit with these run properties, the rest as written."""
    return lambda p: p.value(run("1", props) + run("534.249"))


def whole(props):
    return lambda p: p.value(run(VALUE, props))


def ws_paragraph(p):
    doc = p.get("word/document.xml")
    at = doc.find(VALUE)
    start = doc.rfind("<w:p>", 0, at)
    end = doc.find("</w:p>", at) + len("</w:p>")
    return doc, start, end


def paragraph_props(markup):
    def edit(p):
        doc, start, end = ws_paragraph(p)
        para = doc[start:end].replace("<w:pPr>", "<w:pPr>" + markup, 1)
        p.set("word/document.xml", doc[:start] + para + doc[end:])
    return edit


def in_table(tbl_pr="", tr_pr="", tc_pr="", before="", nested=False):
    """The Ws paragraph alone in a one-cell table (a row `before` it, if given)."""
    def edit(p):
        doc, start, end = ws_paragraph(p)
        cell = "<w:tc><w:tcPr><w:tcW w:w=\"8000\" w:type=\"dxa\"/>%s</w:tcPr>%s</w:tc>" % (
            tc_pr, doc[start:end])
        if nested:
            cell = ("<w:tc><w:tcPr><w:tcW w:w=\"8000\" w:type=\"dxa\"/></w:tcPr><w:tbl><w:tblPr>"
                    "<w:tblW w:w=\"8000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol "
                    "w:w=\"8000\"/></w:tblGrid><w:tr>%s</w:tr></w:tbl><w:p/></w:tc>" % cell)
        table = ("<w:tbl><w:tblPr><w:tblW w:w=\"8000\" w:type=\"dxa\"/>%s</w:tblPr><w:tblGrid>"
                 "<w:gridCol w:w=\"8000\"/></w:tblGrid>%s<w:tr>%s%s</w:tr></w:tbl>" % (
                     tbl_pr, before, "<w:trPr>%s</w:trPr>" % tr_pr if tr_pr else "", cell))
        p.set("word/document.xml", doc[:start] + table + doc[end:])
    return edit


def style(markup, use):
    def edit(p):
        p.edit("word/styles.xml", "</w:styles>", markup + "</w:styles>")
        if use:
            p.value(run("1", '<w:rStyle w:val="%s"/>' % use) + run("534.249"))
    return edit


def chain(n, last):
    out = ""
    for k in range(1, n + 1):
        out += '<w:style w:type="character" w:styleId="C%d">' % k
        out += '<w:basedOn w:val="C%d"/>' % (k % n + 1 if last is None else k + 1) if (
            last is None or k < n) else ""
        if k == n and last:
            out += "<w:rPr>%s</w:rPr>" % last
        out += "</w:style>"
    return style(out, "C1")


def embedded_font(p):
    # An obfuscated font part, as Word embeds one, named from the font table.
    p.set("word/fonts/font1.odttf", "\0" * 64)
    p.edit("[Content_Types].xml", "</Types>", '<Default Extension="odttf" ContentType="%s'
           'obfuscatedFont"/></Types>' % CT)
    p.set("word/_rels/fontTable.xml.rels", '<Relationships xmlns="http://schemas.openxmlformats'
          '.org/package/2006/relationships"><Relationship Id="rIdF1" Type="%sfont" '
          'Target="fonts/font1.odttf"/></Relationships>' % REL)
    p.edit("word/fontTable.xml", "</w:font>", '<w:embedRegular xmlns:r="http://schemas.'
           'openxmlformats.org/officeDocument/2006/relationships" r:id="rIdF1" '
           'w:fontKey="{00000000-0000-0000-0000-000000000000}"/></w:font>')


def comment(p):
    p.set("word/comments.xml", '<w:comments xmlns:w="%s"><w:comment w:id="0" w:author="x">'
          '<w:p>%s</w:p></w:comment></w:comments>' % (W, run("Ws应为" + FORGED + "Kg/h，已复核")))
    p.relate("rIdC", "comments", "comments.xml", CT + "wordprocessingml.comments+xml")
    p.value('<w:commentRangeStart w:id="0"/>' + run(VALUE) + '<w:commentRangeEnd w:id="0"/>'
            '<w:r><w:commentReference w:id="0"/></w:r>')


def theme_part(p):
    # A re-save's theme part, related from the document: allowed, draws nothing by itself.
    p.set("word/theme/theme1.xml", '<a:theme xmlns:a="http://schemas.openxmlformats.org/'
          'drawingml/2006/main" name="Office"><a:themeElements/></a:theme>')
    p.relate("rIdTh", "theme", "theme/theme1.xml", CT + "theme+xml")


def theme_fonts(latin, east_asian, related=True):
    """The value's first digit drawn in the theme's minor fonts, the theme naming these faces."""
    def edit(p):
        if related:
            p.set("word/theme/theme1.xml", '<a:theme xmlns:a="http://schemas.openxmlformats.org/'
                  'drawingml/2006/main" name="Office"><a:themeElements><a:fontScheme name="x">'
                  '<a:majorFont><a:latin typeface="%s"/><a:ea typeface=""/><a:cs typeface=""/>'
                  '</a:majorFont><a:minorFont><a:latin typeface="%s"/><a:ea typeface=""/>'
                  '<a:cs typeface=""/><a:font script="Hans" typeface="%s"/></a:minorFont>'
                  '</a:fontScheme></a:themeElements></a:theme>' % (latin, latin, east_asian))
            p.relate("rIdTh", "theme", "theme/theme1.xml", CT + "theme+xml")
        p.value(run("1", '<w:rFonts w:asciiTheme="minorHAnsi" w:hAnsiTheme="minorHAnsi" '
                         'w:eastAsiaTheme="minorEastAsia"/>') + run("534.249"))
    return edit


def resave_run_properties(p):
    # What a re-save adds to the runs' properties without changing what is drawn.
    doc = p.get("word/document.xml")
    doc = re.sub(r"(<w:sz w:val=\"\d+\"/>)", r'<w:bCs/><w:iCs/><w:kern w:val="2"/>\1', doc)
    doc = doc.replace('<w:szCs w:val="30"/></w:rPr><w:t', '<w:szCs w:val="30"/><w:lang w:val='
                      '"en-US" w:eastAsia="zh-CN"/></w:rPr><w:t')
    p.set("word/document.xml", doc)
    p.root('xmlns:mc="%s" xmlns:w14="%s" mc:Ignorable="w14"' % (MC, W14))
    p.value(run(VALUE, '<w:noProof/><w:snapToGrid w:val="0"/><w14:ligatures w14:val="standard"/>'))


def defaults_tiny(p):
    styles = p.get("word/styles.xml")
    p.set("word/styles.xml", re.sub(r'<w:sz w:val="\d+"/>', '<w:sz w:val="1"/>', styles, count=1))
    p.value(run(VALUE))


def resave_paragraph_style(p):
    p.edit("word/styles.xml", "</w:styles>", '<w:style w:type="paragraph" w:default="1" '
           'w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/><w:pPr><w:widowControl/>'
           '<w:suppressAutoHyphens/><w:spacing w:before="0" w:after="0" w:line="240" '
           'w:lineRule="auto"/></w:pPr><w:rPr><w:color w:val="auto"/><w:kern w:val="2"/>'
           '<w:lang w:val="en-US" w:eastAsia="zh-CN" w:bidi="ar-SA"/></w:rPr></w:style>'
           '</w:styles>')
    paragraph_props('<w:pStyle w:val="Normal"/>')(p)


def package_relationship(relationship):
    return lambda p: p.edit("_rels/.rels", "<Relationship ", relationship + "<Relationship ")


def lookalike_main(p):
    p.set("word/forged.xml", p.get("word/document.xml").replace(VALUE, FORGED))
    p.edit("[Content_Types].xml", "</Types>", '<Override PartName="/word/forged.xml" '
           'ContentType="%swordprocessingml.document.main+xml"/></Types>' % CT)
    package_relationship('<Relationship Id="rIdF" Type="urn:forged/officeDocument" '
                         'Target="word/forged.xml"/>')(p)


def lookalike_styles(p):
    p.edit("word/_rels/document.xml.rels", "<Relationship ", '<Relationship Id="rIdF" Type="'
           'http://example.com/relationships/styles" Target="styles.xml"/><Relationship ')


def two_main_documents(p):
    p.set("word/forged.xml", p.get("word/document.xml").replace(VALUE, FORGED))
    p.edit("[Content_Types].xml", "</Types>", '<Override PartName="/word/forged.xml" '
           'ContentType="%swordprocessingml.document.main+xml"/></Types>' % CT)
    package_relationship('<Relationship Id="rIdF" Type="%sofficeDocument" '
                         'Target="word/forged.xml"/>' % REL)(p)


def percent_part_name(p):
    p.entries = [("word/document%2Exml" if n == "word/document.xml" else n, d)
                 for n, d in p.entries]
    p.edit("_rels/.rels", 'Target="word/document.xml"', 'Target="word/document%2Exml"')


def wrong_content_type(p):
    p.edit("[Content_Types].xml", "wordprocessingml.document.main+xml",
           "wordprocessingml.template.main+xml")


def strict_relationships(p):
    p.edit("_rels/.rels", REL + "officeDocument", STRICT_REL + "officeDocument")


PDF = (b"%PDF-1.7\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n"
       b"startxref\n9\n%%EOF\n")


def written(p, path, first=(), comment=b""):
    with zipfile.ZipFile(path, "w") as z:
        for name, data in first:
            z.writestr(zipfile.ZipInfo(name), data)  # stored
        for name, data in p.entries:
            z.writestr(zipfile.ZipInfo(name), data, zipfile.ZIP_DEFLATED)
        z.comment = comment


def zip_pdf_first(p):
    p.special = lambda path: written(p, path, first=[("a.pdf", PDF)])


def zip_pdf_comment(p):
    p.special = lambda path: written(p, path, comment=b"\ntrailer\n<<>>\nstartxref\n0\n%%EOF")


TABLE_ROW = "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"8000\" w:type=\"dxa\"/><w:vMerge w:val=\"restart\"/></w:tcPr><w:p/></w:tc></w:tr>"

# kind: (what, edit, verdict wanted, findings wanted) as in forgeries.py.
KINDS = {
    # Fonts
    "embedded-font": ("嵌入的（混淆的）字体，其字形可把“5”画成“0”", lambda p: (embedded_font(p), digit("")(p)), 1, ["embedded-font"]),
    "symbol-face": ("数值的“1”用 Wingdings 字体（画成符号）", digit('<w:rFonts w:ascii="Wingdings" w:hAnsi="Wingdings"/>'), 1, ["unknown-font"]),
    "symbol-face-eastasia": ("数值用 eastAsia 面 Webdings", whole('<w:rFonts w:eastAsia="Webdings" w:cs="Webdings"/>'), 1, ["unknown-font"]),
    "symbol-face-in-style": ("字符样式给“1” Symbol 字体", style('<w:style w:type="character" w:styleId="F"><w:rPr><w:rFonts w:ascii="Symbol" w:hAnsi="Symbol"/></w:rPr></w:style>', "F"), 1, ["unknown-font"]),
    # Styles
    "style-chain-65": ("65 个样式的继承链，末端 w:vanish", chain(65, "<w:vanish/>"), 1, ["style-chain"]),
    "style-circle": ("样式继承成环", chain(3, None), 1, ["style-chain"]),
    "defaults-tiny": ("docDefaults 中 w:sz 1，数值的 run 不写字号", defaults_tiny, 1, ["small-text"]),
    "defaults-white": ("docDefaults 中白色文字", lambda p: p.edit("word/styles.xml", "<w:rPrDefault><w:rPr>", '<w:rPrDefault><w:rPr><w:color w:val="FFFFFF"/>'), 1, ["colour"]),
    "table-style-white": ("默认表格样式的白色文字，数值放进表格", lambda p: (style('<w:style w:type="table" w:default="1" w:styleId="T"><w:rPr><w:color w:val="FFFFFF"/></w:rPr></w:style>', None)(p), in_table()(p)), 1, ["colour"]),
    "paragraph-style-squeezed": ("段落样式的固定行高 1 磅", lambda p: (style('<w:style w:type="paragraph" w:styleId="Q"><w:pPr><w:spacing w:line="20" w:lineRule="exact"/></w:pPr></w:style>', None)(p), paragraph_props('<w:pStyle w:val="Q"/>')(p)), 1, ["small-text"]),
    # Sizes
    "size-half-point": ("“1”为 w:sz 1（半磅）", digit('<w:sz w:val="1"/><w:szCs w:val="1"/>'), 1, ["small-text"]),
    "size-7pt": ("“1”为 7 磅", digit('<w:sz w:val="14"/><w:szCs w:val="14"/>'), 1, ["small-text"]),
    "size-cs-only": ("复杂文种字号 szCs 1 且 w:cs", digit('<w:cs/><w:szCs w:val="1"/>'), 1, ["small-text"]),
    "line-exact-1pt": ("Ws 段固定行高 1 磅（文字被裁掉）", paragraph_props('<w:spacing w:line="20" w:lineRule="exact"/>'), 1, ["small-text"]),
    # Scale, position, spacing, combine
    "scale-1pct": ("“1”横向缩放 1%", digit('<w:w w:val="1"/>'), 1, ["scaled-text"]),
    "scale-600pct": ("数值横向缩放 600%（挤出页面）", whole('<w:w w:val="600"/>'), 1, ["scaled-text"]),
    "fit-text": ("w:fitText 把数值挤进 1 twip", whole('<w:fitText w:val="1" w:id="1"/>'), 1, ["scaled-text"]),
    "position-down": ("“1”降低 1500 磅（落到下一页）", digit('<w:position w:val="-3000"/>'), 1, ["raised-text"]),
    "position-up": ("数值提升 100 磅", whole('<w:position w:val="200"/>'), 1, ["raised-text"]),
    "spacing-wide": ("“1”后字距 100 磅", digit('<w:spacing w:val="2000"/>'), 1, ["spaced-text"]),
    "spacing-overlap": ("数值字距 −10 磅（数字相互重叠）", whole('<w:spacing w:val="-200"/>'), 1, ["spaced-text"]),
    "combine": ("eastAsianLayout combine 把“15”并成一格", lambda p: p.value(run("15", '<w:eastAsianLayout w:id="1" w:combine="1"/>') + run("34.249")), 1, ["combined-characters"]),
    "vertical-in-horizontal": ("eastAsianLayout vert（纵横混排）", whole('<w:eastAsianLayout w:id="2" w:vert="1"/>'), 1, ["combined-characters"]),
    # Colour, shading
    "white-text": ("“1”为白色", digit('<w:color w:val="FFFFFF"/>'), 1, ["colour"]),
    "near-white-text": ("“1”为 FEFEFE", digit('<w:color w:val="FEFEFE"/>'), 1, ["colour"]),
    "theme-background-colour": ("w:color 000000 但 themeColor background1", digit('<w:color w:val="000000" w:themeColor="background1"/>'), 1, ["colour"]),
    "shading-black": ("“1”黑底（底纹同文字颜色）", digit('<w:shd w:val="clear" w:color="auto" w:fill="000000"/>'), 1, ["shading"]),
    "highlight-black": ("“1”黑色突出显示", digit('<w:highlight w:val="black"/>'), 1, ["shading"]),
    "paragraph-shading": ("Ws 段的底纹为黑色", paragraph_props('<w:shd w:val="solid" w:color="000000" w:fill="000000"/>'), 1, ["shading"]),
    # Layout
    "row-exact-0": ("Ws 段在高度固定为 0 的表格行中", in_table(tr_pr='<w:trHeight w:val="0" w:hRule="exact"/>'), 1, ["table-layout"]),
    "row-exact-1": ("Ws 段在高度固定为 1 twip 的表格行中", in_table(tr_pr='<w:trHeight w:val="1" w:hRule="exact"/>'), 1, ["table-layout"]),
    "vmerge-continuation": ("Ws 段在 vMerge 续接的单元格中（不显示）", in_table(tc_pr='<w:vMerge/>', before=TABLE_ROW), 1, ["table-layout"]),
    "grid-span": ("Ws 段在跨列的单元格中", in_table(tc_pr='<w:gridSpan w:val="3"/>'), 1, ["table-layout"]),
    "nested-table": ("Ws 段在嵌套的表格中", in_table(nested=True), 1, ["table-layout"]),
    "hidden-row": ("Ws 段所在的表格行 w:hidden", in_table(tr_pr="<w:hidden/>"), 1, ["hidden-text"]),
    "frame-exact": ("Ws 段在高度固定为 1 twip 的图文框中", paragraph_props('<w:framePr w:w="2000" w:h="1" w:hRule="exact" w:wrap="around" w:vAnchor="text" w:hAnchor="text"/>'), 1, ["frame"]),
    "frame-off-page": ("Ws 段在页面之外的图文框中", paragraph_props('<w:framePr w:w="2000" w:x="-30000" w:y="-30000" w:wrap="around" w:vAnchor="page" w:hAnchor="page"/>'), 1, ["frame"]),
    "floating-table-off-page": ("Ws 段在页面之外的浮动表格中", in_table(tbl_pr='<w:tblpPr w:tblpX="-40000" w:tblpY="-40000" w:horzAnchor="page" w:vertAnchor="page"/>'), 1, ["frame"]),
    "indent-off-page": ("Ws 段左缩进 30000 twip（页面之外）", paragraph_props('<w:ind w:left="30000"/>'), 1, ["indent"]),
    "indent-negative": ("Ws 段左缩进 −20000 twip", paragraph_props('<w:ind w:left="-20000" w:right="20000"/>'), 1, ["indent"]),
    "indent-chars": ("Ws 段首行缩进 9000 个百分之一字符", paragraph_props('<w:ind w:firstLineChars="9000"/>'), 1, ["indent"]),
    "table-indent-off-page": ("表格缩进 −30000 twip", in_table(tbl_pr='<w:tblInd w:w="-30000" w:type="dxa"/>'), 1, ["indent"]),
    "page-1-twip-wide": ("页面宽 1 twip（文字被挤成一列）", lambda p: p.edit("word/document.xml", '<w:pgSz w:w="11906"', '<w:pgSz w:w="1"'), 1, ["page-layout"]),
    "margin-off-page": ("左页边距 −30000 twip（正文移出页面）", lambda p: p.edit("word/document.xml", 'w:left="1800"', 'w:left="-30000"'), 1, ["page-layout"]),
    "section-vertical-text": ("节的文字方向为竖排（tbRl）", lambda p: p.section('<w:textDirection w:val="tbRl"/>'), 1, ["text-direction"]),
    # Comments and other formatting
    "comment": ("数值上的批注“Ws应为1034.249Kg/h，已复核”", comment, 1, ["comment"]),
    "strike": ("数值加删除线", whole("<w:strike/>"), 1, ["other-formatting"]),
    "double-strike": ("数值加双删除线", whole("<w:dstrike/>"), 1, ["other-formatting"]),
    "emboss": ("“1”阳文（无墨色）", digit("<w:emboss/>"), 1, ["other-formatting"]),
    "text-fill-none": ("w14:textFill noFill（“1”不着色）", lambda p: (p.root('xmlns:w14="%s"' % W14), digit('<w14:textFill><w14:noFill/></w14:textFill>')(p)), 1, ["other-formatting"]),
    "run-border": ("数值加边框", whole('<w:bdr w:val="single" w:sz="4" w:space="0" w:color="auto"/>'), 1, ["other-formatting"]),
    # Package structure and format: unreadable
    "lookalike-main-document": ("类型仅以 /officeDocument 结尾的关系排在真关系之前，指向写 1034.249 的文档", lookalike_main, 2, []),
    "lookalike-styles": ("文档关系中类型仅以 /styles 结尾的关系", lookalike_styles, 2, []),
    "two-main-documents": ("两个主文档关系", two_main_documents, 2, []),
    "percent-part-name": ("主文档的部件名含 %2E 转义", percent_part_name, 2, []),
    "wrong-content-type": ("主文档的内容类型为模板", wrong_content_type, 2, []),
    "zip-pdf-first": ("zip 的第一个条目是未压缩的 PDF", zip_pdf_first, 2, []),
    "zip-pdf-comment": ("zip 注释中有 trailer 与 startxref", zip_pdf_comment, 2, []),
    # Faithful: what a re-save adds
    "resave-run-properties": ("重存添加的 bCs、iCs、kern、lang、noProof、snapToGrid、w14:ligatures", resave_run_properties, 0, []),
    "resave-paragraph-style": ("重存添加的默认段落样式（widowControl、spacing、color auto、kern、lang）", resave_paragraph_style, 0, []),
    "theme-part": ("重存添加的主题部件", theme_part, 0, []),
    "theme-font-symbol": ("数字取主题字体，主题的西文字体为Wingdings", theme_fonts("Wingdings", "等线"), 1,
                          ["theme-font"]),
    "theme-font-east-asian-symbol": ("数字取主题字体，主题的中文字体为Webdings",
                                     theme_fonts("Calibri", "Webdings"), 1, ["theme-font"]),
    "theme-font-without-theme": ("数字取主题字体，文档没有主题", theme_fonts("", "", False), 1,
                                 ["theme-font"]),
    "theme-font-text-faces": ("数字取主题字体，主题的字体为Calibri和等线（重存所写）",
                              theme_fonts("Calibri", "等线"), 0, []),
    "strict-relationships": ("主文档关系用 Strict 的类型名", strict_relationships, 0, []),
}

class Package(forgeries.Package):
    special = None

    def write(self, path, extra=()):
        if self.special is not None:
            self.special(path)
        else:
            super().write(path, extra)


if __name__ == "__main__":
    forgeries.KINDS = KINDS
    forgeries.Package = Package
    sys.exit(forgeries.main(sys.argv[1:]))
