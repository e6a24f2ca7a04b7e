"""Reads a .docx with python-docx and prints what it finds as JSON, for the C++ tests to check.

usage: read_docx.py FILE.docx
"""
import json
import sys

import docx
from docx.opc.constants import RELATIONSHIP_TYPE as RT
from docx.oxml.ns import qn
from lxml import etree


def font_of(run):
    r_pr = run._element.rPr
    fonts = r_pr.rFonts if r_pr is not None else None
    east_asia = fonts.get(qn("w:eastAsia")) if fonts is not None else None
    return run.font.name, east_asia


def alignment(paragraph):
    value = paragraph.alignment
    return None if value is None else str(value).split(" ")[0]


def describe_run(run):
    name, east_asia = font_of(run)
    color = run.font.color
    return {
        "text": run.text,
        "font": name,
        "eastAsia": east_asia,
        "size": run.font.size.pt if run.font.size is not None else None,
        "bold": run.font.bold,
        "italic": run.font.italic,
        "underline": run.font.underline,
        "superscript": run.font.superscript,
        "color": str(color.rgb) if color.type is not None and color.rgb is not None else None,
    }


def local_names(element):
    return [etree.QName(child).localname for child in element]


def package_parts(document):
    """Every part python-docx reaches through the relationships, with its content type."""
    return {str(p.partname): p.content_type for p in document.part.package.iter_parts()}


def settings_of(document):
    element = document.settings.element
    compat = element.find(qn("w:compat"))
    modes = [
        s.get(qn("w:val"))
        for s in (compat if compat is not None else [])
        if s.tag == qn("w:compatSetting") and s.get(qn("w:name")) == "compatibilityMode"
    ]
    lang = element.find(qn("w:themeFontLang"))
    return {
        "children": local_names(element),
        "compatibilityMode": modes[0] if modes else None,
        "themeFontLangEastAsia": lang.get(qn("w:eastAsia")) if lang is not None else None,
    }


def fonts_of(document):
    table = etree.fromstring(document.part.part_related_by(RT.FONT_TABLE).blob)
    fonts = []
    for font in table.findall(qn("w:font")):
        entry = {"name": font.get(qn("w:name")), "children": local_names(font)}
        for child in font:
            if child.get(qn("w:val")) is not None:
                entry[etree.QName(child).localname] = child.get(qn("w:val"))
        fonts.append(entry)
    return fonts


def app_of(document):
    app = etree.fromstring(document.part.package.part_related_by(RT.EXTENDED_PROPERTIES).blob)
    return {etree.QName(child).localname: child.text for child in app}


def default_east_asia_language(document):
    lang = document.styles.element.find(
        "/".join(qn(t) for t in ("w:docDefaults", "w:rPrDefault", "w:rPr", "w:lang"))
    )
    return lang.get(qn("w:eastAsia")) if lang is not None else None


def main():
    document = docx.Document(sys.argv[1])
    # Before anything below makes python-docx add a default part of its own (settings).
    parts = package_parts(document)
    section = document.sections[0]
    header = section.header
    out = {
        "paragraphs": [
            {
                "text": p.text,
                "alignment": alignment(p),
                "runs": [describe_run(r) for r in p.runs],
            }
            for p in document.paragraphs
        ],
        "header": {
            "linked": header.is_linked_to_previous,
            "paragraphs": [
                {"text": p.text, "alignment": alignment(p)} for p in header.paragraphs
            ],
        },
        # A footer is read only where the section has one of its own (python-docx would add
        # one to read it otherwise); each paragraph with its fields' instructions.
        "footer": {
            "linked": section.footer.is_linked_to_previous,
            "paragraphs": []
            if section.footer.is_linked_to_previous
            else [
                {
                    "text": p.text,
                    "alignment": alignment(p),
                    "fields": [
                        t.text.strip() for t in p._p.iter(qn("w:instrText"))
                    ]
                    + [f.get(qn("w:instr")).strip() for f in p._p.iter(qn("w:fldSimple"))],
                }
                for p in section.footer.paragraphs
            ],
        },
        "page": {"width": section.page_width, "height": section.page_height},
        "core": {
            "title": document.core_properties.title,
            "creator": document.core_properties.author,
            "created": document.core_properties.created.isoformat()
            if document.core_properties.created
            else None,
        },
    }
    out["tables"] = [[[cell.text for cell in row.cells] for row in t.rows] for t in document.tables]
    out["parts"] = parts
    out["settings"] = settings_of(document) if "/word/settings.xml" in parts else None
    out["fonts"] = fonts_of(document) if "/word/fontTable.xml" in parts else None
    out["app"] = app_of(document) if "/docProps/app.xml" in parts else None
    out["defaultEastAsiaLanguage"] = default_east_asia_language(document)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
