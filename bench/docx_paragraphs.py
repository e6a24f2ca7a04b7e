#!/usr/bin/python3
"""Reads the paragraphs of every .docx named with python-docx, merely their texts: the peer
bench/verify.sh times valdoria-calc verify of the same statements against.

usage: docx_paragraphs.py FILE...   (Debian's /usr/bin/python3, which has python3-docx)
"""
import sys

import docx


def main():
    characters = 0
    for path in sys.argv[1:]:
        document = docx.Document(path)
        characters += sum(len(paragraph.text) for paragraph in document.paragraphs)
    print(f"{len(sys.argv) - 1} files, {characters} characters")


if __name__ == "__main__":
    main()
