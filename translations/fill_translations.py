#!/usr/bin/python3
"""Writes the English of translations/english.py into smithchart_en.ts.

Run after "cmake --build build --target update_translations" has brought new
source texts in: a text with English here becomes finished, a text without
stays unfinished (and shows in Chinese) and is listed on standard error.
"""
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from english import E, TOPICS  # noqa: E402

TS = os.path.join(HERE, "smithchart_en.ts")


def text_of(element):
    # A carriage return is written as <byte value="xd"/> in a .ts file.
    out = element.text or ""
    for child in element:
        if child.tag == "byte":
            out += chr(int(child.get("value").lstrip("x"), 16))
        out += child.tail or ""
    return out


def set_text(element, text):
    for child in list(element):
        element.remove(child)
    parts = text.split("\r")
    element.text = parts[0]
    for part in parts[1:]:
        byte = ET.SubElement(element, "byte", value="xd")
        byte.tail = part


def main():
    tree = ET.parse(TS)
    missing = []
    for context in tree.getroot().iter("context"):
        name = context.find("name").text
        table = E.get(name, {})
        for message in context.iter("message"):
            source = text_of(message.find("source"))
            # A text told apart by its disambiguation is keyed (source, disambiguation).
            comment = message.find("comment")
            english = table.get(source if comment is None else (source, comment.text))
            if english is None and name == "Form7":
                english = next((t for first, t in TOPICS if source.startswith(first)), None)
            translation = message.find("translation")
            if english is None:
                if any(ord(c) > 0x2e7f for c in source):
                    missing.append(f"{name}: {source!r}")
                continue
            set_text(translation, english)
            translation.attrib.pop("type", None)
    with open(TS, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        f.write(ET.tostring(tree.getroot(), encoding="unicode"))
        f.write("\n")
    # Two texts of one window with the same English could not be told apart
    # when the language switches back.
    for name, table in E.items():
        seen = {}
        for source, english in table.items():
            if english in seen:
                print(f"same English in {name}: {seen[english]!r} and {source!r}", file=sys.stderr)
            seen[english] = source
    for m in missing:
        print("no English:", m, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
