#!/usr/bin/env python3
"""The secondary windows as the user sees them, pixel for pixel the same as
pictures of them taken before the main window had a menu bar, grid values,
keys on the chart or an English interface (the help and about windows' texts
since with the line breaks they hold).

usage: secondary_unchanged.py RUNNER DATA_DIR"""
import os
import subprocess
import sys
import tempfile

# Each window opened the way a user opens it, snapshot, closed.
STEPS = [
    ("click Command3", "Form7", "form7"),
    ("click Command9", "frmAbout", "about"),
    ("click Command6", "Form2", "form2"),
    ("type Text1 0.3\ntype Text2 -0.2\nclick Command1\npress 100 100\nclick Command8\nclick Command8\nclick Command8",
     "Form3", "form3"),
    ("click Command13\n" + "click Command14\n" * 5 + "click Command15", "Form5", "form5"),
]


def main():
    runner, data = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        lines = ["click Form6.Picture1"]
        for opening, window, name in STEPS:
            lines += [opening, f"snapshot {window} {os.path.join(work, name + '.png')}", f"close {window}"]
        scn = os.path.join(work, "secondary.scn")
        with open(scn, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config"))
        run = subprocess.run([runner, scn], capture_output=True, text=True, env=env, timeout=300)
        if run.returncode != 0:
            print(f"FAIL: runner status {run.returncode}\n{run.stdout}{run.stderr}")
            return 1
        failed = False
        for _, window, name in STEPS:
            shown, expected = os.path.join(work, name + ".png"), os.path.join(data, name + ".png")
            cmp = subprocess.run(["compare", "-metric", "AE", expected, shown, "null:"], capture_output=True,
                                 text=True, timeout=60)
            differ = cmp.stderr.strip()
            print(f"{window}: {differ} pixels differ")
            if differ != "0":
                failed = True
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
