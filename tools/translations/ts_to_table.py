#!/usr/bin/env python3
"""Turns Qt Linguist translation sources into a C++ table for programs without Qt (Tunnix).

    ts_to_table.py OUTPUT FILE.ts...

Each FILE is "<language>.ts" with message ids "<CODE>.short" and "<CODE>.long", CODE being a
result code's name from VOK_Errors.h. OUTPUT gets one initializer a code and language:
    {CODE, "<language>", "<short text>", "<long text>"},
"""
import os
import sys
import xml.etree.ElementTree as ET


def literal(text):
    """A C++ string literal of UTF-8 text."""
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 0x20:
            out.append(f"\\{ord(ch):03o}")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def main():
    output, sources = sys.argv[1], sys.argv[2:]
    rows = []
    for path in sorted(sources):
        language = os.path.basename(path)[: -len(".ts")]
        texts = {}
        for message in ET.parse(path).getroot().iter("message"):
            texts[message.get("id")] = message.findtext("translation") or ""
        codes = sorted({key.rsplit(".", 1)[0] for key in texts})
        for code in codes:
            short, long = texts.get(code + ".short"), texts.get(code + ".long")
            if short is None or long is None:
                sys.exit(f"{path}: {code} needs both a .short and a .long text")
            rows.append(f"{{{code}, {literal(language)}, {literal(short)}, {literal(long)}}},")
    text = "// Made from the translation sources by ts_to_table.py; not to be edited.\n"
    text += "\n".join(rows) + "\n"
    if not os.path.exists(output) or open(output, encoding="utf-8").read() != text:
        with open(output, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
