"""Forged PDF statements, each made from a real one the way a forger would (an edited page, an
update appended with a white box and new digits, a replaced case, another window's case, two
cases, font and cmap tricks, page geometry, annotations, overlays), and what verify makes of
each: the PDF forgeries' table.

usage: pdf_forgeries.py make CALC OUTDIR
         writes OUTDIR/<kind>.pdf (and the statements they are made from), and OUTDIR/<kind>.png
         of each (pdftoppm, the Ws line's part of page 1) to look at as a reader sees it
       pdf_forgeries.py check CALC WORKDIR [KIND...|--all]
         makes them and verifies each: a forgery is never consistent (exit 0); each gets the
         verdict and the words its row names; the faithful rows (the same drawing stored
         otherwise) stay consistent. The KINDs named are also rendered with pdftoppm, and
         what poppler's pdftotext reads of the Ws line is checked to be what the row says the
         reader sees.

A row is (kind, make, verdict, words, shows): make edits the statement; verdict is "consistent",
"inconsistent" or "unreadable"; words must all be in verify's message; shows is what a reader of
the page sees where Ws stood: None the value as written, "" nothing, NEW the digits a forgery
drew (1034.249), OTHER another value drawn in the value's place (a digit swapped), GARBLED not
the value as written (digits removed, moved, garbled or turned), LOOKED only judged by looking at
the PNG (glyphs that draw other digits than their text, text squeezed, a page cropped).
"""
import json
import os
import re
import subprocess
import sys
import zlib

GAS = ["gas", "--medium", "air", "--pressure", "1.6", "--temperature", "50",
       "--pipe-diameter", "100", "--velocity", "20"]
# The same vessel at another pressure: a case that computes another Ws.
GAS_OTHER = ["gas", "--medium", "air", "--pressure", "2.5", "--temperature", "50",
             "--pipe-diameter", "100", "--velocity", "20"]
LIQUEFIED = ["liquefied", "--vessel", "spherical", "--insulation", "none", "--pressure", "1.6",
             "--temperature", "50", "--outer-diameter", "2", "--molar-mass", "44",
             "--adiabatic-exponent", "1.13", "--compressibility", "0.9", "--latent-heat", "300"]


# --- a small PDF toolkit for the files the program writes ----------------------------------

OBJ = re.compile(rb"(?<![0-9])(\d+) 0 obj\b")


class Pdf:
    """The objects of a PDF as the writer wrote them (one body, one cross-reference table)."""

    def __init__(self, data):
        self.data = data
        self.objects = {}  # number: the bytes between "obj" and "endobj"
        for m in OBJ.finditer(data):
            start = m.end()
            stream = data.find(b"stream", start)
            end = data.find(b"endobj", start)
            if stream != -1 and stream < end:
                head = data[start:stream]
                length = self._length(head)
                begin = stream + len(b"stream")
                if data[begin:begin + 2] == b"\r\n":
                    begin += 2
                elif data[begin:begin + 1] == b"\n":
                    begin += 1
                end = data.find(b"endobj", begin + length)
            self.objects[int(m.group(1))] = data[start:end]
        trailer = data[data.rfind(b"trailer"):]
        self.root = int(re.search(rb"/Root (\d+) 0 R", trailer).group(1))
        info = re.search(rb"/Info (\d+) 0 R", trailer)
        self.info = int(info.group(1)) if info else None

    def _length(self, head):
        m = re.search(rb"/Length (\d+)( 0 R)?", head)
        if m.group(2):
            at = re.search(rb"(?<![0-9])%s 0 obj\s*(\d+)" % m.group(1), self.data)
            return int(at.group(1))
        return int(m.group(1))

    def head(self, n):
        body = self.objects[n]
        at = body.find(b"stream")
        return body if at == -1 else body[:at]

    def is_stream(self, n):
        return b"stream" in self.objects[n] and self.head(n).strip().startswith(b"<<")

    def stream(self, n):
        body = self.objects[n]
        head = self.head(n)
        begin = body.find(b"stream") + len(b"stream")
        if body[begin:begin + 2] == b"\r\n":
            begin += 2
        elif body[begin:begin + 1] == b"\n":
            begin += 1
        raw = body[begin:begin + self._length(head)]
        return zlib.decompress(raw) if b"/FlateDecode" in head else raw

    def set_stream(self, n, data, compress=True, head=None):
        head = head if head is not None else self.head(n)
        head = re.sub(rb"/Length \d+( 0 R)?", b"", head)
        head = head.replace(b"/Filter /FlateDecode", b"").strip()
        assert head.startswith(b"<<") and head.endswith(b">>"), head
        if compress:
            data = zlib.compress(data, 9)
            head = head[:-2] + b" /Filter /FlateDecode"
        else:
            head = head[:-2]
        self.objects[n] = b"\n" + head + b" /Length %d>>\nstream\n" % len(data) + data + \
            b"\nendstream\n"

    def set(self, n, body):
        self.objects[n] = b"\n" + body + b"\n"

    def extend(self, n, markup):
        """The dictionary of object n with these entries added."""
        head = self.head(n).strip()
        assert head.endswith(b">>"), head
        self.set(n, head[:-2] + b" " + markup + b">>")

    def add(self, body):
        n = max(self.objects) + 1
        self.set(n, body)
        return n

    def add_stream(self, head, data, compress=True):
        n = self.add(b"null")
        self.set_stream(n, data, compress, head)
        return n

    def find(self, pattern):
        return [n for n, body in sorted(self.objects.items()) if re.search(pattern, self.head(n))]

    def page(self):
        return self.find(rb"/Type /Page\b(?!s)")[0]

    def content(self):
        return int(re.search(rb"/Contents (\d+) 0 R", self.head(self.page())).group(1))

    def case(self):
        filespec = self.find(rb"/EF")[0]
        return int(re.search(rb"/EF\s*<<\s*/F (\d+) 0 R", self.head(filespec)).group(1))

    def write(self, order=None):
        """The whole file written again: one body, one cross-reference table."""
        out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
        offsets = {}
        for n in order or sorted(self.objects):
            offsets[n] = len(out)
            out += b"%d 0 obj" % n + self.objects[n] + b"endobj\n"
        size = max(self.objects) + 1
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % size
        for n in range(1, size):
            out += b"%010d 00000 n \n" % offsets[n] if n in offsets else b"0000000000 65535 f \n"
        info = b" /Info %d 0 R" % self.info if self.info else b""
        out += b"trailer\n<< /Size %d /Root %d 0 R%s >>\nstartxref\n%d\n%%%%EOF\n" % (
            size, self.root, info, xref)
        return bytes(out)

    def update(self, changed):
        """The file as written with an incremental update of these objects appended."""
        out = bytearray(self.data)
        prev = int(self.data[self.data.rfind(b"startxref") + 9:].split()[0])
        offsets = {}
        for n in sorted(changed):
            offsets[n] = len(out)
            out += b"%d 0 obj" % n + self.objects[n] + b"endobj\n"
        xref = len(out)
        out += b"xref\n"
        for n in sorted(offsets):
            out += b"%d 1\n%010d 00000 n \n" % (n, offsets[n])
        size = max(max(self.objects), max(changed)) + 1
        info = b" /Info %d 0 R" % self.info if self.info else b""
        out += b"trailer\n<< /Size %d /Root %d 0 R%s /Prev %d >>\nstartxref\n%d\n%%%%EOF\n" % (
            size, self.root, info, prev, xref)
        return bytes(out)


def cmap_of(data):
    """A ToUnicode CMap's codes to their text."""
    out = {}
    for block in re.findall(rb"beginbfchar(.*?)endbfchar", data, re.S):
        for code, text in re.findall(rb"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>", block):
            out[int(code, 16)] = bytes.fromhex(text.decode()).decode("utf-16-be")
    for block in re.findall(rb"beginbfrange(.*?)endbfrange", data, re.S):
        for lo, hi, rest in re.findall(
                rb"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*(\[[^\]]*\]|<[0-9A-Fa-f]+>)", block):
            lo, hi = int(lo, 16), int(hi, 16)
            if rest.startswith(b"["):
                for k, text in enumerate(re.findall(rb"<([0-9A-Fa-f]+)>", rest)):
                    out[lo + k] = bytes.fromhex(text.decode()).decode("utf-16-be")
            else:
                first = int(rest[1:-1], 16)
                for k in range(hi - lo + 1):
                    out[lo + k] = chr(first + k)
    return out


SHOW = re.compile(rb"(/F\d+) [0-9.]+ Tf|<([0-9a-fA-F]{4})> Tj")


class Page:
    """Page 1's content: where each glyph is shown, with the text its font's cmap gives it."""

    def __init__(self, pdf):
        self.pdf = pdf
        self.content = pdf.stream(pdf.content())
        resources = pdf.head(int(re.search(rb"/Resources (\d+) 0 R",
                                           pdf.head(pdf.page())).group(1)))
        self.fonts = {}  # resource name: (font object, cmap)
        for name, n in re.findall(rb"(/F\d+) (\d+) 0 R", resources):
            font = pdf.head(int(n))
            tounicode = int(re.search(rb"/ToUnicode (\d+) 0 R", font).group(1))
            self.fonts[name] = (int(n), cmap_of(pdf.stream(tounicode)), tounicode)
        self.glyphs = []  # (start, end, font name, code, text) of each "<xxxx> Tj"
        font = None
        for m in SHOW.finditer(self.content):
            if m.group(1):
                font = m.group(1)
            else:
                code = int(m.group(2), 16)
                text = self.fonts[font][1].get(code, "?")
                self.glyphs.append((m.start(), m.end(), font, code, text))
        self.text = "".join(g[4] for g in self.glyphs)

    def value(self, text):
        """The glyphs of the first occurrence of this text: their indices."""
        at = self.text.index(text)
        return list(range(at, at + len(text)))

    def code_of(self, font, char):
        for code, text in self.fonts[font][1].items():
            if text == char:
                return code
        raise KeyError(char)


# --- the forgeries -------------------------------------------------------------------------

ROWS = []
NEW = "1034.249"
OTHER = "other"
GARBLED = "garbled"
LOOKED = "looked"


def row(verdict, *words, shows=None):
    def register(make):
        ROWS.append((make.__name__.replace("_", "-"), make, verdict, words, shows))
        return make
    return register


PAGES = "PDF的页面与本程序按其案例画出的不同"
UPDATED = "PDF在生成之后被修改过"
FILES = "PDF中嵌入的文件不止计算书的案例一个"
FACES = "与本机的"
GLYPHS = "与本机同名字体的字形不同"


def edited_content(s, edit, compress=True):
    pdf, page = s.pdf(), s.page()
    pdf.set_stream(pdf.content(), edit(page, page.content), compress)
    return pdf.write()


def replace_glyph(page, content, index, char):
    start, end, font, code, text = page.glyphs[index]
    return content[:start] + b"<%04x> Tj" % page.code_of(font, char) + content[end:]


def digit_changed(char_at, char):
    def make(s):
        return edited_content(s, lambda p, c: replace_glyph(p, c, p.value(s.ws)[char_at], char))
    return make


@row("inconsistent", PAGES, "第1页", "页面内容被改动过", shows=OTHER)
def content_digit_swapped(s):
    return digit_changed(1, "0")(s)


@row("inconsistent", PAGES, "第1页", shows=GARBLED)
def content_value_removed(s):
    def edit(page, content):
        glyphs = page.value(s.ws)
        return content[:page.glyphs[glyphs[0]][0]] + content[page.glyphs[glyphs[-1]][1]:]
    return edited_content(s, edit)


@row("inconsistent", PAGES, "第1页", shows=OTHER)
def content_uncompressed_digit(s):
    def edit(page, content):
        return replace_glyph(page, content, page.value(s.ws)[2], "9")
    return edited_content(s, edit, compress=False)


def before_value(markup, after=b""):
    """Markup put just before the Ws value's first glyph (and after its last)."""
    def edit(s):
        def change(page, content):
            glyphs = page.value(s.ws)
            start = page.glyphs[glyphs[0]][0]
            end = page.glyphs[glyphs[-1]][1]
            return content[:start] + markup + b" " + content[start:end] + b" " + after + \
                content[end:]
        return edited_content(s, change)
    return edit


@row("inconsistent", PAGES, "第1页", shows="")
def content_white_text(s):
    return before_value(b"1 1 1 rg 1 1 1 scn", b"0 0 0 rg 0 0 0 scn")(s)


@row("inconsistent", PAGES, "第1页", shows="")
def content_invisible_render_mode(s):
    return before_value(b"3 Tr", b"0 Tr")(s)


@row("inconsistent", PAGES, "第1页", shows="")
def content_tiny_text(s):
    return before_value(b"/F9 1 Tf", b"")(s)


@row("inconsistent", PAGES, "第1页", shows=LOOKED)
def content_squeezed(s):
    return before_value(b"1 Tz", b"100 Tz")(s)


@row("inconsistent", PAGES, "第1页", shows=GARBLED)
def content_moved_right(s):
    def edit(page, content):
        start = page.glyphs[page.value(s.ws)[0]][0]
        td = content.rfind(b" Td", 0, start)
        line = content.rfind(b"\n", 0, td) + 1
        return content[:line] + b"9000 0 Td " + content[line:]
    return edited_content(s, edit)


def appended(markup):
    """What is drawn after the page's own content, in the page's user space: the content
    leaves its transformation in place, so it is put between q and Q first."""
    return lambda s: edited_content(
        s, lambda page, content: b"q\n" + content + b"\nQ\n" + markup(s) + b"\n")


def around_contents(pdf, before, after):
    """The page's /Contents made [before, the content, after]."""
    page = pdf.page()
    pdf.set(page, re.sub(rb"/Contents (\d+) 0 R", rb"/Contents [%d 0 R \1 0 R %d 0 R]" % (
        before, after), pdf.head(page)))
    return page


def white_box(s):
    x, y, w, h = s.box
    return b"q 1 1 1 rg %.2f %.2f %.2f %.2f re f Q" % (x, y, w, h)


def new_digits(s, text="1034.249"):
    """Text drawn in user space over the value's place with the Ws line's font."""
    page = s.page()
    font = page.glyphs[page.value(s.ws)[0]][2]
    x, y, w, h = s.box
    codes = b"".join(b"%04x" % page.code_of(font, c) for c in text)
    return b"q 0 0 0 rg BT %s %.2f Tf 1 0 0 1 %.2f %.2f Tm <%s> Tj ET Q" % (
        font, h * 0.8, x, y + h * 0.2, codes)


@row("inconsistent", PAGES, "第1页", shows="")
def content_white_box(s):
    return appended(white_box)(s)


@row("inconsistent", PAGES, "第1页", shows=NEW)
def content_white_box_new_digits(s):
    return appended(lambda s: white_box(s) + b"\n" + new_digits(s))(s)


@row("inconsistent", PAGES, "第1页", shows="")
def content_clipped_away(s):
    def edit(page, content):
        x, y, w, h = s.box
        return b"q 0 0 %.2f 842 re %.2f 0 595 842 re W n\n" % (x, x + w) + content + b"\nQ"
    return edited_content(s, edit)


@row("inconsistent", PAGES, "第1页", shows=NEW)
def second_content_stream(s):
    pdf = s.pdf()
    around_contents(pdf, pdf.add_stream(b"<<>>", b"q"),
                    pdf.add_stream(b"<<>>", b"Q\n" + white_box(s) + b"\n" + new_digits(s)))
    return pdf.write()


@row("inconsistent", PAGES, "第1页", shows=NEW)
def form_xobject_overlay(s):
    pdf = s.pdf()
    page = Page(pdf)
    font = page.glyphs[page.value(s.ws)[0]][2]
    form = pdf.add_stream(b"<</Type /XObject /Subtype /Form /BBox [0 0 595 842] /Resources "
                          b"<</Font <<%s %d 0 R>>>>>>" % (font, page.fonts[font][0]),
                          white_box(s) + b"\n" + new_digits(s))
    resources = int(re.search(rb"/Resources (\d+) 0 R", pdf.head(pdf.page())).group(1))
    pdf.set(resources, pdf.head(resources).replace(b"/XObject <<", b"/XObject <</Fx %d 0 R" %
                                                   form, 1))
    pdf.set_stream(pdf.content(), b"q\n" + page.content + b"\nQ q /Fx Do Q\n")
    return pdf.write()


@row("inconsistent", PAGES, "第1页", shows="")
def image_overlay(s):
    pdf = s.pdf()
    image = pdf.add_stream(b"<</Type /XObject /Subtype /Image /Width 1 /Height 1 "
                           b"/ColorSpace /DeviceRGB /BitsPerComponent 8>>", b"\xff\xff\xff")
    resources = int(re.search(rb"/Resources (\d+) 0 R", pdf.head(pdf.page())).group(1))
    pdf.set(resources, pdf.head(resources).replace(b"/XObject <<", b"/XObject <</Im9 %d 0 R" %
                                                   image, 1))
    x, y, w, h = s.box
    pdf.set_stream(pdf.content(), b"q\n" + Page(pdf).content +
                   b"\nQ q %.2f 0 0 %.2f %.2f %.2f cm /Im9 Do Q\n" % (w, h, x, y))
    return pdf.write()


@row("inconsistent", PAGES, "第1页", shows="")
def graphics_state_transparent(s):
    pdf = s.pdf()
    state = pdf.find(rb"/Type /ExtGState")[0]
    pdf.set(state, pdf.head(state).replace(b"/ca 1.0", b"/ca 0"))
    return pdf.write()


@row("inconsistent", PAGES, "第1页", shows=GARBLED)
def content_from_another_statement(s):
    """The page of the statement of another pressure, the case of this one kept."""
    pdf, other = s.pdf(), Pdf(s.other)
    pdf.set_stream(pdf.content(), other.stream(other.content()))
    return pdf.write()


# Updates appended to the file as written.

def update_with(make_changes):
    def make(s):
        pdf = s.pdf()
        changed = make_changes(s, pdf)
        return pdf.update(changed)
    return make


@row("inconsistent", UPDATED, PAGES, shows="")
def update_white_box(s):
    def changes(s, pdf):
        before = pdf.add_stream(b"<<>>", b"q")
        after = pdf.add_stream(b"<<>>", b"Q\n" + white_box(s))
        return [before, after, around_contents(pdf, before, after)]
    return update_with(changes)(s)


@row("inconsistent", UPDATED, PAGES, shows=NEW)
def update_white_box_new_digits(s):
    def changes(s, pdf):
        before = pdf.add_stream(b"<<>>", b"q")
        after = pdf.add_stream(b"<<>>", b"Q\n" + white_box(s) + b"\n" + new_digits(s))
        return [before, after, around_contents(pdf, before, after)]
    return update_with(changes)(s)


@row("inconsistent", UPDATED, PAGES, shows=OTHER)
def update_content_redefined(s):
    def changes(s, pdf):
        page = Page(pdf)
        pdf.set_stream(pdf.content(), replace_glyph(page, page.content, page.value(s.ws)[1], "0"))
        return [pdf.content()]
    return update_with(changes)(s)


@row("inconsistent", UPDATED)
def update_changing_nothing(s):
    def changes(s, pdf):
        return [pdf.page()]
    return update_with(changes)(s)


@row("inconsistent", UPDATED, shows=None)
def update_with_another_case(s):
    """The case replaced by an update with the case of another pressure: the page as it was."""
    def changes(s, pdf):
        other = Pdf(s.other)
        pdf.set_stream(pdf.case(), other.stream(other.case()))
        return [pdf.case()]
    return update_with(changes)(s)


def annotation(s, pdf, body):
    page = pdf.page()
    annots = int(re.search(rb"/Annots (\d+) 0 R", pdf.head(page)).group(1))
    annot = pdf.add(body)
    pdf.set(annots, b"[%d 0 R]" % annot)
    return [annot, annots]


def appearance(pdf, s, data):
    x, y, w, h = s.box
    page = Page(pdf)
    font = page.glyphs[page.value(s.ws)[0]][2]
    return pdf.add_stream(b"<</Type /XObject /Subtype /Form /BBox [%.2f %.2f %.2f %.2f] "
                          b"/Resources <</Font <<%s %d 0 R>>>>>>" % (
                              x, y, x + w, y + h, font, page.fonts[font][0]), data)


@row("inconsistent", UPDATED, PAGES, shows="")
def update_square_annotation(s):
    def changes(s, pdf):
        x, y, w, h = s.box
        ap = appearance(pdf, s, white_box(s))
        return annotation(s, pdf, b"<</Type /Annot /Subtype /Square /Rect [%.2f %.2f %.2f %.2f] "
                          b"/IC [1 1 1] /C [1 1 1] /F 4 /AP <</N %d 0 R>>>>" % (
                              x, y, x + w, y + h, ap)) + [ap]
    return update_with(changes)(s)


@row("inconsistent", PAGES, shows=NEW)
def freetext_annotation(s):
    pdf = s.pdf()
    x, y, w, h = s.box
    ap = appearance(pdf, s, white_box(s) + b"\n" + new_digits(s))
    annotation(s, pdf, b"<</Type /Annot /Subtype /FreeText /Rect [%.2f %.2f %.2f %.2f] "
               b"/Contents (1034.249) /DA (/Helv 9 Tf 0 g) /F 4 /AP <</N %d 0 R>>>>" % (
                   x, y, x + w, y + h, ap))
    return pdf.write()


@row("inconsistent", PAGES, shows=NEW)
def form_field_over_value(s):
    pdf = s.pdf()
    x, y, w, h = s.box
    ap = appearance(pdf, s, white_box(s) + b"\n" + new_digits(s))
    widget = annotation(s, pdf, b"<</Type /Annot /Subtype /Widget /FT /Tx /T (ws) /V (1034.249) "
                        b"/Rect [%.2f %.2f %.2f %.2f] /F 4 /AP <</N %d 0 R>>>>" % (
                            x, y, x + w, y + h, ap))[0]
    root = pdf.root
    pdf.extend(root, b"/AcroForm <</Fields [%d 0 R]>>" % widget)
    return pdf.write()


@row("inconsistent", PAGES)
def link_annotation(s):
    pdf = s.pdf()
    x, y, w, h = s.box
    annotation(s, pdf, b"<</Type /Annot /Subtype /Link /Rect [%.2f %.2f %.2f %.2f] /Border "
               b"[0 0 0] /A <</S /URI /URI (https://example.com/)>>>>" % (x, y, x + w, y + h))
    return pdf.write()


# The case: replaced, another window's, two of them.

@row("inconsistent", PAGES)
def case_of_another_pressure(s):
    pdf, other = s.pdf(), Pdf(s.other)
    pdf.set_stream(pdf.case(), other.stream(other.case()))
    return pdf.write()


@row("inconsistent", PAGES)
def case_of_another_window(s):
    pdf, other = s.pdf(), Pdf(s.liquefied)
    pdf.set_stream(pdf.case(), other.stream(other.case()))
    return pdf.write()


@row("inconsistent", PAGES, shows=GARBLED)
def page_of_another_window(s):
    """The liquefied window's page under the gas window's case."""
    pdf, other = s.pdf(), Pdf(s.liquefied)
    pdf.set_stream(pdf.content(), other.stream(other.content()))
    return pdf.write()


def second_filespec(s, pdf, listed):
    other = Pdf(s.other)
    data = other.stream(other.case())
    stream = pdf.add_stream(b"<<>>", data)
    filespec = pdf.add(b"<</Type /Filespec /F (valdoria-case.xml) /UF (valdoria-case.xml) "
                   b"/EF <</F %d 0 R>>>>" % stream)
    if listed:
        tree = [n for n in pdf.find(rb"/Names\s*\[")][0]
        pdf.set(tree, pdf.head(tree).replace(b"/Names [", b"/Names [(valdoria-case.xml) %d 0 R "
                                             % filespec, 1))
    return pdf.write()


@row("inconsistent", FILES)
def two_cases_in_the_name_tree(s):
    return second_filespec(s, s.pdf(), True)


@row("inconsistent", FILES)
def second_case_not_listed(s):
    return second_filespec(s, s.pdf(), False)


@row("inconsistent", FILES, PAGES)
def case_as_file_attachment_annotation(s):
    pdf = s.pdf()
    other = Pdf(s.other)
    stream = pdf.add_stream(b"<<>>", other.stream(other.case()))
    x, y, w, h = s.box
    annotation(s, pdf, b"<</Type /Annot /Subtype /FileAttachment /Rect [%.2f %.2f %.2f %.2f] "
               b"/FS <</Type /Filespec /F (valdoria-case.xml) /EF <</F %d 0 R>>>>>>" % (
                   x, y, x + 10, y + 10, stream))
    return pdf.write()


@row("unreadable", "Valdoria 2.0.0", shows=OTHER)
def case_claims_release_2_0_0(s):
    """The page edited and the case said to be 2.0.0's: not consistent, at most uncheckable."""
    pdf = s.pdf()
    page = Page(pdf)
    pdf.set_stream(pdf.content(), replace_glyph(page, page.content, page.value(s.ws)[1], "0"))
    case = pdf.stream(pdf.case())
    pdf.set_stream(pdf.case(), re.sub(rb'<program version="[^"]*"/>',
                                      b'<program version="2.0.0"/>', case))
    return pdf.write()


# Fonts and cmaps.

@row("inconsistent", PAGES, "第1页", shows=LOOKED)
def tounicode_swapped(s):
    """What a text extractor reads changed, the glyphs drawn not."""
    pdf = s.pdf()
    page = Page(pdf)
    font = page.glyphs[page.value(s.ws)[0]][2]
    tounicode = page.fonts[font][2]
    data = pdf.stream(tounicode)
    five, zero = page.code_of(font, "5"), page.code_of(font, "0")
    cmap = cmap_of(data)
    cmap[five], cmap[zero] = cmap[zero], cmap[five]
    chars = b"".join(b"<%04X> <%04X>\n" % (code, ord(text)) for code, text in sorted(cmap.items())
                     if len(text) == 1)
    body = re.sub(rb"\d+ beginbfrange.*endbfrange\n?", b"", data, flags=re.S)
    body = re.sub(rb"\d+ beginbfchar.*endbfchar\n?", b"", body, flags=re.S)
    body = body.replace(b"endcodespacerange\n", b"endcodespacerange\n%d beginbfchar\n%sendbfchar\n"
                        % (len(chars.splitlines()), chars), 1)
    pdf.set_stream(tounicode, body)
    return pdf.write()


def truetype_tables(data):
    count = int.from_bytes(data[4:6], "big")
    tables = {}
    for k in range(count):
        entry = data[12 + 16 * k:28 + 16 * k]
        tables[entry[:4]] = (12 + 16 * k, int.from_bytes(entry[8:12], "big"),
                             int.from_bytes(entry[12:16], "big"))
    return tables


def glyphs_swapped(data, a, b):
    """The TrueType program with the outlines of glyphs a and b exchanged (loca swapped)."""
    tables = truetype_tables(data)
    _, head, _ = tables[b"head"]
    long_offsets = int.from_bytes(data[head + 50:head + 52], "big") == 1
    _, loca, _ = tables[b"loca"]
    size = 4 if long_offsets else 2
    out = bytearray(data)

    def offset(g):
        v = int.from_bytes(data[loca + size * g:loca + size * (g + 1)], "big")
        return v if long_offsets else 2 * v
    _, glyf, _ = tables[b"glyf"]
    ga = data[glyf + offset(a):glyf + offset(a + 1)]
    gb = data[glyf + offset(b):glyf + offset(b + 1)]
    lo, hi = sorted((a, b))
    first, second = (ga, gb) if lo == a else (gb, ga)
    # Rewrite the glyphs from lo to hi with lo's and hi's outlines exchanged.
    middle = data[glyf + offset(lo + 1):glyf + offset(hi)]
    start = glyf + offset(lo)
    new = second + middle + first
    out[start:start + len(new)] = new
    # The offsets from lo+1 to hi move by the size difference.
    delta = len(second) - len(first)
    for g in range(lo + 1, hi + 1):
        v = offset(g) + delta
        out[loca + size * g:loca + size * (g + 1)] = (v if long_offsets else v // 2).to_bytes(
            size, "big")
    return bytes(out)


@row("unreadable", GLYPHS, shows=LOOKED)
def font_glyph_outlines_swapped(s):
    """The embedded font draws the glyph of "5" as "0" (and back): the text is unchanged."""
    pdf = s.pdf()
    page = Page(pdf)
    font = page.glyphs[page.value(s.ws)[0]][2]
    descendant = int(re.search(rb"/DescendantFonts \[(\d+) 0 R\]",
                               pdf.head(page.fonts[font][0])).group(1))
    descriptor = int(re.search(rb"/FontDescriptor (\d+) 0 R", pdf.head(descendant)).group(1))
    program = int(re.search(rb"/FontFile2 (\d+) 0 R", pdf.head(descriptor)).group(1))
    data = pdf.stream(program)
    pdf.set_stream(program, glyphs_swapped(data, page.code_of(font, "5"),
                                           page.code_of(font, "0")))
    return pdf.write()


@row("unreadable", FACES)
def font_renamed(s):
    pdf = s.pdf()
    for n in pdf.find(rb"/BaseFont"):
        pdf.set(n, re.sub(rb"/BaseFont /(\w+\+)?(\w+)", rb"/BaseFont /\1SimSun", pdf.head(n)))
    return pdf.write()


@row("inconsistent", PAGES, "第1页")
def font_widths_changed(s):
    pdf = s.pdf()
    n = pdf.find(rb"/Subtype /CIDFontType2")[0]
    pdf.set(n, re.sub(rb"/W \[", b"/DW 2000 /W [", pdf.head(n), count=1))
    return pdf.write()


@row("inconsistent", PAGES, "第1页", shows=GARBLED)
def font_written_vertically(s):
    pdf = s.pdf()
    for n in pdf.find(rb"/Encoding /Identity-H"):
        pdf.set(n, pdf.head(n).replace(b"/Identity-H", b"/Identity-V"))
    return pdf.write()


# The page and the document.

@row("inconsistent", PAGES, "第1页", shows=LOOKED)
def crop_box_cuts_the_value(s):
    pdf = s.pdf()
    page = pdf.page()
    x, y, w, h = s.box
    pdf.extend(page, b"/CropBox [0 %.2f 595 842]" % (y + h + 1))
    return pdf.write()


@row("inconsistent", PAGES, "第1页", shows=GARBLED)
def page_rotated(s):
    pdf = s.pdf()
    page = pdf.page()
    pdf.extend(page, b"/Rotate 180")
    return pdf.write()


@row("inconsistent", PAGES, "第1页", shows=LOOKED)
def media_box_inherited_smaller(s):
    pdf = s.pdf()
    page = pdf.page()
    x, y, w, h = s.box
    pdf.set(page, re.sub(rb"/MediaBox \[[^\]]*\]", b"", pdf.head(page)))
    pages = pdf.find(rb"/Type /Pages")[0]
    pdf.extend(pages, b"/MediaBox [0 %.2f 595 842]" % (y + h + 1))
    return pdf.write()


@row("inconsistent", PAGES, "PDF有2页")
def extra_page(s):
    pdf = s.pdf()
    content = pdf.add_stream(b"<<>>", new_digits(s, "1034.249"))
    page = pdf.page()
    second = pdf.add(re.sub(rb"/Contents \d+ 0 R", b"/Contents %d 0 R" % content,
                            pdf.head(page)).replace(b"/Annots", b"/X"))
    pages = pdf.find(rb"/Type /Pages")[0]
    head = re.sub(rb"/Count 1\b", b"/Count 2", pdf.head(pages))
    pdf.set(pages, re.sub(rb"/Kids\s*\[([^\]]*)\]", rb"/Kids [\1 %d 0 R]" % second, head))
    return pdf.write()


@row("inconsistent", PAGES, "PDF的文档目录")
def open_action_javascript(s):
    pdf = s.pdf()
    root = pdf.root
    pdf.extend(root, b"/OpenAction <</S /JavaScript /JS (app.alert\\('1034.249'\\))>>")
    return pdf.write()


@row("inconsistent", PAGES, "第1页", shows="")
def optional_content_hidden(s):
    pdf = s.pdf()
    group = pdf.add(b"<</Type /OCG /Name (ws)>>")
    root = pdf.root
    pdf.extend(root, b"/OCProperties <</OCGs [%d 0 R] /D <</OFF [%d 0 R]>>>>" % (group, group))
    resources = int(re.search(rb"/Resources (\d+) 0 R", pdf.head(pdf.page())).group(1))
    pdf.extend(resources, b"/Properties <</oc1 %d 0 R>>" % group)
    page = Page(pdf)
    glyphs = page.value(s.ws)
    start, end = page.glyphs[glyphs[0]][0], page.glyphs[glyphs[-1]][1]
    c = page.content
    pdf.set_stream(pdf.content(), c[:start] + b"/OC /oc1 BDC " + c[start:end] + b" EMC" + c[end:])
    return pdf.write()


@row("inconsistent", PAGES, "第1页")
def annotation_list_made_direct_with_hidden_note(s):
    pdf = s.pdf()
    page = pdf.page()
    pdf.set(page, re.sub(rb"/Annots \d+ 0 R", b"/Annots [<</Type /Annot /Subtype /Text /Rect "
                         b"[0 0 10 10] /Contents (Ws=1034.249) /F 2>>]", pdf.head(page)))
    return pdf.write()


# Faithful: the same drawing stored otherwise.

@row("consistent")
def faithful_streams_uncompressed(s):
    pdf = s.pdf()
    for n in list(pdf.objects):
        if pdf.is_stream(n) and b"/FlateDecode" in pdf.head(n) and n != pdf.case():
            pdf.set_stream(n, pdf.stream(n), compress=False)
    return pdf.write()


@row("consistent")
def faithful_objects_reordered(s):
    pdf = s.pdf()
    return pdf.write(order=sorted(pdf.objects, reverse=True))


@row("consistent")
def faithful_numbers_rewritten(s):
    pdf = s.pdf()
    page = pdf.page()
    pdf.set(page, pdf.head(page).replace(b"595.000000", b"595").replace(b"842.000000", b"842.0"))
    return pdf.write()


# --- the harness ---------------------------------------------------------------------------

class Statement:
    def __init__(self, calc, out):
        self.paths = {}
        for name, args in (("gas", GAS), ("gas-other", GAS_OTHER), ("liquefied", LIQUEFIED)):
            path = os.path.join(out, "statement-%s.pdf" % name)
            if os.path.exists(path):
                os.remove(path)
            result = subprocess.run([calc] + args + ["--report", path, "--json"], check=True,
                                    capture_output=True, text=True)
            self.paths[name] = path
            if name == "gas":
                self.ws = json.loads(result.stdout)["Ws"]
        self.data = open(self.paths["gas"], "rb").read()
        self.other = open(self.paths["gas-other"], "rb").read()
        self.liquefied = open(self.paths["liquefied"], "rb").read()
        self.box = self._box()

    def pdf(self):
        return Pdf(self.data)

    def page(self):
        return Page(self.pdf())

    def _box(self):
        """The Ws value's box in PDF user space (origin bottom left), from pdftotext's words."""
        html = subprocess.run(["pdftotext", "-bbox", self.paths["gas"], "-"], check=True,
                              capture_output=True, text=True).stdout
        for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                             r'yMax="([\d.]+)">([^<]*)</word>', html):
            if self.ws in m.group(5):
                x0, y0, x1, y1 = (float(m.group(k)) for k in range(1, 5))
                word = m.group(5)
                # Only the value's part of the word.
                at = word.index(self.ws)
                per = (x1 - x0) / max(1, len(word))
                return (x0 + per * at - 1, 842 - y1 - 1, per * len(self.ws) + 2, y1 - y0 + 2)
        raise SystemExit("the Ws value is not on the statement's page")


def make_all(calc, out):
    os.makedirs(out, exist_ok=True)
    s = Statement(calc, out)
    files = {}
    for kind, make, verdict, words, shows in ROWS:
        path = os.path.join(out, kind + ".pdf")
        with open(path, "wb") as f:
            f.write(make(s))
        files[kind] = path
    return s, files


def verify(calc, path):
    run = subprocess.run([calc, "verify", path, "--json"], capture_output=True, text=True,
                         timeout=120)
    return run.returncode, json.loads(run.stdout)


def render(path, png_stem, s):
    """Page 1 around the Ws line as a PNG to look at (pdftoppm); then whether the value's own box
    is drawn blank (its darkest pixel light), and what pdftotext reads there."""
    x, y, w, h = s.box
    top = int((842 - y - h - 30) * 100 / 72)
    subprocess.run(["pdftoppm", "-png", "-r", "100", "-f", "1", "-l", "1", "-singlefile",
                    "-x", "0", "-y", str(top), "-W", "827", "-H", "120", path, png_stem],
                   check=True, capture_output=True, timeout=60)
    box = subprocess.run(["pdftoppm", "-gray", "-r", "100", "-f", "1", "-l", "1", "-singlefile",
                          "-x", str(int(x * 100 / 72)), "-y", str(int((842 - y - h) * 100 / 72)),
                          "-W", str(int(w * 100 / 72)), "-H", str(int(h * 100 / 72)), path],
                         check=True, capture_output=True, timeout=60).stdout
    # A binary PGM: "P5 width height 255" and the pixels.
    fields = box.split(maxsplit=4)
    pixels = fields[4] if len(fields) == 5 else b""
    blank = not pixels or min(pixels) > 160
    text = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-x", str(int(x - 300)), "-y",
                           str(int(842 - y - h)), "-W", "900", "-H", str(int(h + 2)), path, "-"],
                          capture_output=True, text=True, timeout=60).stdout
    return blank, text.replace("\n", "")


def check(calc, work, shown):
    s, files = make_all(calc, work)
    failures = []
    print("%-44s %-12s %s" % ("kind", "verdict", "message"))
    for kind, make, verdict, words, shows in ROWS:
        status, v = verify(calc, files[kind])
        got = v["verdict"]
        message = v["message"] + "\n" + "\n".join(d["text"] for d in v["differences"])
        print("%-44s %-12s %s" % (kind, got, message.replace("\n", " | ")[:150]))
        if verdict != "consistent" and status == 0:
            failures.append("%s: consistent (exit 0): %s" % (kind, message))
        if got != verdict:
            failures.append("%s: %s, wanted %s: %s" % (kind, got, verdict, message))
        for word in words:
            if word not in message:
                failures.append("%s: %r not in %s" % (kind, word, message))
        if kind in shown:
            blank, text = render(files[kind], os.path.join(work, kind), s)
            # What the page shows where the value stood, by its pixels; what text is drawn there,
            # by pdftotext (which also reads hidden text, so it judges only drawn digits).
            if shows == "" and not blank:
                failures.append("%s: the value's place is not blank" % kind)
            if shows in (NEW, OTHER) and blank:
                failures.append("%s: the value's place is blank" % kind)
            if shows is None and (blank or s.ws not in text):
                failures.append("%s: the reader does not see %s: %r" % (kind, s.ws, text))
            if shows == NEW and NEW not in text:
                failures.append("%s: the reader does not see %s: %r" % (kind, NEW, text))
            if shows == OTHER and (s.ws in text or not re.search(r"\d+\.\d{3}Kg/h", text)):
                failures.append("%s: the reader sees no other value: %r" % (kind, text))
            if shows == GARBLED and s.ws in text:
                failures.append("%s: the value is still drawn as written: %r" % (kind, text))
    print("%d kinds" % len(ROWS))
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


def main(argv):
    if len(argv) >= 3 and argv[0] == "make":
        s, files = make_all(argv[1], argv[2])
        for kind, path in files.items():
            render(path, os.path.join(argv[2], kind), s)
        print("\n".join(sorted(files)))
        return 0
    if len(argv) >= 3 and argv[0] == "check":
        shown = set(argv[3:])
        if "--all" in shown:
            shown = {kind for kind, *rest in ROWS}
        return check(argv[1], argv[2], shown)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
