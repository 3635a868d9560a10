#!/usr/bin/env python3
"""The file menu's export, driven through the real windows by the scenario
runner: each format written where the user named it, and a refused write
that leaves what was there alone.

usage: menu_export.py RUNNER"""
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SCENARIO = """\
click Form6.Picture1
# A held point with its single-stub construction on the chart.
type Text1 3
type Text2 0
click Command1
key Form1.Picture1 Space
click Command7
trigger Form1.actionExport chart.svg
trigger Form1.actionExport chart.pdf
trigger Form1.actionExport chart.png
trigger Form1.actionExport CHART2.SVG
# Refused: a folder in the file's place, and a name without a picture's extension.
trigger Form1.actionExport folder.svg
trigger Form1.actionExport old.txt
# Form1 goes on as before.
expect Text1 3
trigger Form1.actionCopyChart
trigger Form1.actionCopyValues
"""


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main():
    runner = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "folder.svg"))
        with open(os.path.join(work, "old.txt"), "wb") as f:
            f.write(b"what was there\n")
        scn = os.path.join(work, "export.scn")
        with open(scn, "w", encoding="utf-8") as f:
            f.write(SCENARIO)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config"))
        run = subprocess.run([runner, scn], capture_output=True, text=True, env=env, timeout=300)
        if run.returncode != 0:
            fail(f"runner status {run.returncode}\n{run.stdout}{run.stderr}")

        # SVG: parses, holds the chart's circles (the grid's r-circles and the rim) as vector paths.
        for name in ("chart.svg", "CHART2.SVG"):
            path = os.path.join(work, name)
            if not os.path.isfile(path):
                fail(f"{name} not written")
            root = ET.parse(path).getroot()
            ns = "{http://www.w3.org/2000/svg}"
            paths = list(root.iter(ns + "path")) + list(root.iter(ns + "circle")) + list(root.iter(ns + "ellipse"))
            if len(paths) < 10:
                fail(f"{name}: {len(paths)} vector shapes, expected the chart's grid")
            if list(root.iter(ns + "image")):
                fail(f"{name}: holds a bitmap, expected vectors only")

        # PDF: a document with a page.
        with open(os.path.join(work, "chart.pdf"), "rb") as f:
            pdf = f.read()
        if not pdf.startswith(b"%PDF") or b"/Page" not in pdf or not pdf.rstrip().endswith(b"%%EOF"):
            fail("chart.pdf is not a whole PDF document")

        # PNG: 2000 pixels across.
        with open(os.path.join(work, "chart.png"), "rb") as f:
            head = f.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n":
            fail("chart.png is not a PNG")
        width, height = struct.unpack(">II", head[16:24])
        if width != 2000:
            fail(f"chart.png is {width} px across, expected 2000")

        # Refused writes change nothing.
        if not os.path.isdir(os.path.join(work, "folder.svg")):
            fail("the folder in the file's place was replaced")
        with open(os.path.join(work, "old.txt"), "rb") as f:
            if f.read() != b"what was there\n":
                fail("old.txt was changed by a refused export")
        leftovers = [n for n in os.listdir(work) if n not in (
            "folder.svg", "old.txt", "export.scn", "config", "chart.svg", "CHART2.SVG", "chart.pdf", "chart.png")]
        if leftovers:
            fail(f"stray files left: {leftovers}")
    print(f"export: svg, pdf, png {width}x{height}; refused writes left the folder and the old file alone")


if __name__ == "__main__":
    main()
