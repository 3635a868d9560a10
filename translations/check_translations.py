#!/usr/bin/python3
"""Checks translations/smithchart_en.ts, the one source of the English.

Every text with Chinese in it needs a finished English text without Chinese,
and no two texts of one context (one window) may share an English text: the
switch back to Chinese must find each caption again. Prints each fault and
exits 1 when there is one.
"""
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))


def text_of(element):
    # A carriage return is written as <byte value="xd"/> in a .ts file.
    out = element.text or ""
    for child in element:
        if child.tag == "byte":
            out += chr(int(child.get("value").lstrip("x"), 16))
        out += child.tail or ""
    return out


def chinese(text):
    return any(0x2E80 <= ord(c) <= 0x9FFF or 0xFF00 <= ord(c) <= 0xFFEF for c in text)


def faults(path):
    out = []
    for context in ET.parse(path).getroot().iter("context"):
        name = context.find("name").text
        seen = {}
        for message in context.iter("message"):
            source = text_of(message.find("source"))
            comment = message.find("comment")
            key = source if comment is None else f"{source} ({comment.text})"
            translation = message.find("translation")
            forms = list(translation.iter("numerusform"))
            english = "|".join(text_of(f) for f in forms) if forms else text_of(translation)
            finished = translation.get("type") not in ("unfinished", "vanished", "obsolete")
            if chinese(source) and (not finished or not english or chinese(english)):
                out.append(f"{name}: no English for {key!r}")
            if finished and english:
                if english in seen:
                    out.append(f"{name}: {seen[english]!r} and {key!r} are both {english!r}")
                seen[english] = key
    return out


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "smithchart_en.ts")
    found = faults(path)
    for fault in found:
        print(fault, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
