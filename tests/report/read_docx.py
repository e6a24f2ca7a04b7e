"""Reads a .docx with python-docx and prints what it finds as JSON, for the C++ tests to check.

usage: read_docx.py FILE.docx
"""
import json
import sys

import docx
from docx.oxml.ns import qn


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


def main():
    document = docx.Document(sys.argv[1])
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
        "page": {"width": section.page_width, "height": section.page_height},
        "core": {
            "title": document.core_properties.title,
            "creator": document.core_properties.author,
            "created": document.core_properties.created.isoformat()
            if document.core_properties.created
            else None,
        },
    }
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
