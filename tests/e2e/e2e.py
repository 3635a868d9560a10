#!/usr/bin/python3
"""End-to-end in a real window: the real program under its own X server.

Starts Xvfb, starts build/bin/smithchart on it, and then, with the real pointer
(xdotool) and screenshots of the whole screen (ImageMagick's `import`):
  1. clicks the splash picture and finds the main window drawn;
  2. moves the pointer over the chart: the white marker and the green circle
     of the point appear where the pointer is;
  3. clicks the chart to pick the point and presses "计算" of the line
     transformation: its dark red construction appears;
  4. opens the help window ("帮助"), finds the main window ignoring the pointer
     while the help window answers a click on a topic button, closes the help window with its close box (WM_DELETE_WINDOW) and finds the
     main window drawn anew (the construction gone, the chart back) and
     tracking again;
  5. checks that the program still runs and ends it with "退出".

Exit status 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or ImageMagick, or
an X server that does not start).
"""

import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TWIPS_PER_PIXEL = 15
TITLE = "Smith圆图演示"


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIP)


def px(twips):
    return int(round(twips / TWIPS_PER_PIXEL))


class Failure(Exception):
    pass


class Screen:
    """An Xvfb of its own, and the tools that act on it."""

    def __init__(self, workdir):
        self.workdir = workdir
        read_end, write_end = os.pipe()
        try:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                pass_fds=(write_end,),
                stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE,
            )
        finally:
            os.close(write_end)
        number = b""
        deadline = time.time() + 15
        os.set_blocking(read_end, False)
        while time.time() < deadline and not number.endswith(b"\n"):
            try:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
            except BlockingIOError:
                if self.server.poll() is not None:
                    break
                time.sleep(0.05)
        os.close(read_end)
        if not number.strip():
            err = self.server.stderr.read().decode(errors="replace") if self.server.poll() is not None else ""
            self.close()
            skip(f"Xvfb did not start: {err.strip()[:300]}")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.shots = 0

    def close(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(5)
            except subprocess.TimeoutExpired:
                self.server.kill()

    def xdotool(self, *args, check=True):
        out = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, timeout=30)
        if check and out.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))}: {out.stderr.decode(errors='replace').strip()}")
        return out.stdout.decode().strip()

    def windows(self, name):
        """Visible windows whose name is `name`, each as (id, x, y, width, height)."""
        ids = self.xdotool("search", "--onlyvisible", "--name", f"^{name}$", check=False).split()
        found = []
        for wid in ids:
            geo = dict(
                line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", wid, check=False).splitlines() if "=" in line
            )
            if geo:
                found.append((wid, int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"]), int(geo["HEIGHT"])))
        return found

    def wait_window(self, name, width=None, timeout=15, gone=False):
        deadline = time.time() + timeout
        while time.time() < deadline:
            match = [w for w in self.windows(name) if width is None or w[3] == width]
            if match and not gone:
                return match[0]
            if not match and gone:
                return None
            time.sleep(0.1)
        raise Failure(f"window {name!r} {'still open' if gone else 'did not appear'} after {timeout} s")

    def pointer(self):
        loc = dict(kv.split(":", 1) for kv in self.xdotool("getmouselocation").split() if ":" in kv)
        return int(loc["x"]), int(loc["y"])

    def move(self, x, y, settle=0.4):
        # --sync waits for the pointer to move, so never ask it to stay put.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)
        time.sleep(settle)

    def click(self, x, y):
        self.move(x, y, settle=0.1)
        self.xdotool("click", 1)
        time.sleep(0.4)

    def shot(self, label):
        """The whole screen as rows of (r, g, b); a copy is kept as PNG for a look."""
        out = subprocess.run(
            ["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env, capture_output=True, timeout=60
        )
        if out.returncode != 0:
            raise Failure(f"import: {out.stderr.decode(errors='replace').strip()}")
        self.shots += 1
        png = os.path.join(self.workdir, f"e2e-{self.shots}-{label}.png")
        subprocess.run(["convert", "ppm:-", png], input=out.stdout, capture_output=True, timeout=60)
        return Image(out.stdout)

    def send_close(self, wid):
        """The close box: WM_DELETE_WINDOW, as a window manager sends it."""
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            raise Failure("cannot open the display to close a window")

        class ClientMessage(ctypes.Structure):
            _fields_ = [
                ("type", ctypes.c_int),
                ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5),
            ]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        ev = Event()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = int(wid)
        ev.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        ev.xclient.format = 32
        ev.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        ev.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(dpy, int(wid), 0, 0, ctypes.byref(ev))
        x11.XFlush(dpy)
        x11.XCloseDisplay(dpy)
        time.sleep(0.5)


class Image:
    def __init__(self, ppm):
        parts = ppm.split(maxsplit=4)
        if parts[0] != b"P6":
            raise Failure("import did not give a PPM picture")
        self.width, self.height, maxval = int(parts[1]), int(parts[2]), int(parts[3])
        self.data = parts[4]
        if maxval != 255:
            raise Failure(f"unexpected PPM depth {maxval}")

    def at(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return (-1, -1, -1)
        i = 3 * (y * self.width + x)
        return tuple(self.data[i : i + 3])

    def count(self, colour, x0, y0, x1, y1):
        """Pixels of `colour` in the rectangle [x0, x1) × [y0, y1)."""
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if self.at(x, y) == colour)

    def near(self, colour, x, y, r):
        return self.count(colour, x - r, y - r, x + r + 1, y + r + 1)


WHITE = (255, 255, 255)
GREEN = (0, 255, 0)
DARK_RED = (155, 0, 0)
GRID_BLUE = (0, 0, 250)


def main():
    if len(sys.argv) != 2:
        print("usage: e2e.py PATH/TO/smithchart")
        return 2
    program = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed (make deps installs xvfb, xdotool and imagemagick)")
    # The screenshots go to a folder of the test's own: kept for a look when the
    # test fails, removed otherwise.
    workdir = tempfile.mkdtemp(prefix="smithchart-e2e-")
    failed = False
    screen = None
    app = None
    try:
        screen = Screen(workdir)
        # The program's settings live in the test's own folder, never the user's.
        env = dict(screen.env, XDG_CONFIG_HOME=os.path.join(workdir, "config"))
        app = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        run(screen, app)
        print("e2e: passed")
        return 0
    except Failure as e:
        failed = True
        print(f"FAIL: {e}")
        if app and app.poll() is not None and app.stdout:
            print(app.stdout.read().decode(errors="replace")[-3000:])
        return 1
    finally:
        if app and app.poll() is None:
            app.kill()
            app.wait()
        if screen:
            screen.close()
        if failed:
            print(f"e2e: screenshots kept in {workdir}")
        else:
            shutil.rmtree(workdir, ignore_errors=True)


def run(screen, app):
    # 1. The splash window; a click on its picture opens the main window.
    splash = screen.wait_window(TITLE, width=px(10800))
    print(f"e2e: splash window at {splash[1]},{splash[2]} size {splash[3]}x{splash[4]}")
    screen.click(splash[1] + 8, splash[2] + 8)
    form1 = screen.wait_window(TITLE, width=px(11880))
    screen.wait_window(TITLE, width=px(10800), gone=True, timeout=5)
    # The laid-out controls start below the menu bar: the window is taller than
    # its layout by the menu bar's height.
    menu_bar = form1[4] - px(8595)
    if not 0 < menu_bar < 80:
        raise Failure(f"the main window is {form1[4]} pixels high: no menu bar above its {px(8595)} pixels of layout")
    fx, fy = form1[1], form1[2] + menu_bar
    print(f"e2e: main window at {form1[1]},{form1[2]} size {form1[3]}x{form1[4]}, its layout {menu_bar} pixels down")

    # The chart canvas Picture1: 5000 × 5000 twips at (120, 1200), mapped from 5000 × 5000 units.
    cx0, cy0, side = fx + px(120), fy + px(1200), px(5000)

    def chart(x, y):
        return cx0 + int(x * side / 5000), cy0 + int(y * side / 5000)

    def button(frame_left, frame_top, left, top, width=1095, height=255):
        return fx + px(frame_left + left + width / 2), fy + px(frame_top + top + height / 2)

    img = screen.shot("main")
    blue = img.count(GRID_BLUE, cx0, cy0, cx0 + side, cy0 + side)
    if blue < 200:
        raise Failure(f"the main window's chart is not drawn ({blue} grid pixels)")

    # 2. Tracking: the point under the real pointer.
    point = (3400, 1600)
    px_, py_ = chart(*point)
    before = screen.shot("before-move")
    if before.near(WHITE, px_, py_, 3) > 0:
        raise Failure("a white marker is already where the pointer goes")
    screen.move(px_, py_)
    img = screen.shot("tracking")
    white, green = img.near(WHITE, px_, py_, 4), img.near(GREEN, px_, py_, 3)
    print(f"e2e: pointer at {px_},{py_}: {white} white and {green} green pixels around it")
    if white < 4:
        raise Failure(f"no white marker where the pointer is ({white} white pixels)")
    if green < 1:
        raise Failure("no green circle of the point where the pointer is")

    # 3. Pick the point and transform it along the line ("计算" of Frame2).
    screen.click(px_, py_)
    screen.click(*button(5160, 6720, 240, 600))
    img = screen.shot("line-transformation")
    red = img.count(DARK_RED, cx0, cy0, cx0 + side, cy0 + side)
    print(f"e2e: line transformation drawn with {red} dark red pixels")
    if red < 50:
        raise Failure("the line transformation's construction is not drawn")

    # 4. The help window: the main window takes no input while it is open, and
    # is drawn anew (the construction gone) once it closes.
    screen.click(px_, py_)  # releases the picked point: tracking resumes
    screen.click(*button(8400, 6360, 1800, 840))
    helps = screen.windows("帮助")
    if not helps:
        raise Failure("the help window did not open")
    help_window = helps[0]
    print(f"e2e: help window at {help_window[1]},{help_window[2]} size {help_window[3]}x{help_window[4]}")
    # A point of the chart that the help window does not cover.
    second = (1700, 3900)
    qx, qy = chart(*second)
    hx, hy, hw, hh = help_window[1:]
    if hx <= qx < hx + hw and hy <= qy < hy + hh:
        raise Failure("the help window covers the chart point the test moves to")
    # The help window's topic 6 reaches below topic 1: its lower part is blank
    # until the button "双匹配" shows that topic.
    def topic_ink(img):
        x0, y0 = hx + px(360), hy + px(960 + 1695 + 60)
        return sum(1 for y in range(y0, hy + px(960 + 2535)) for x in range(x0, x0 + px(6015)) if max(img.at(x, y)) < 160)

    blank = topic_ink(screen.shot("help-topic-1"))
    screen.move(qx, qy)
    # Events are handled in order: once the later click has shown its topic,
    # the move over the chart has been handled too, tracked or not.
    screen.click(hx + px(5520 + 1095 // 2), hy + px(600 + 150))
    img = screen.shot("help-open")
    shown = topic_ink(img)
    print(f"e2e: help topic 6 shown with {shown} dark pixels where topic 1 left {blank}")
    if shown <= blank + 20:
        raise Failure("the help window did not show its topic 6: the check of the main window below proves nothing")
    if img.near(WHITE, qx, qy, 4) > 0:
        raise Failure("the main window tracked the pointer while the help window was open")
    # The disabled main window stays readable: its caption "驻波系数" (Label8 of Frame5).
    lx, ly = fx + px(5160 + 1920), fy + px(3120 + 960)
    ink = sum(1 for y in range(ly, ly + px(255)) for x in range(lx, lx + px(855)) if max(img.at(x, y)) < 160)
    print(f"e2e: {ink} dark pixels in the caption 驻波系数 of the disabled main window")
    if ink < 10:
        raise Failure("the main window's captions cannot be read while it is disabled")
    screen.send_close(help_window[0])
    screen.wait_window("帮助", gone=True, timeout=5)
    img = screen.shot("after-help")
    red = img.count(DARK_RED, cx0, cy0, cx0 + side, cy0 + side)
    blue = img.count(GRID_BLUE, cx0, cy0, cx0 + side, cy0 + side)
    print(f"e2e: after the help window closed: {blue} grid pixels, {red} dark red pixels")
    if blue < 200:
        raise Failure("the chart is not drawn again after the help window closed")
    if red > 0:
        raise Failure("the line transformation's construction is still on the chart after the hand-off")
    screen.move(qx + 1, qy)
    screen.move(qx, qy)
    img = screen.shot("tracking-again")
    if img.near(WHITE, qx, qy, 4) < 4:
        raise Failure("the main window does not track the pointer after the help window closed")
    print("e2e: the main window ignored the pointer while the help window was open and tracks it again after")

    # 5. Still running; "退出" ends it.
    if app.poll() is not None:
        raise Failure(f"the program ended early with status {app.returncode}")
    screen.click(*button(8400, 6360, 1800, 1320))
    try:
        status = app.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("the program is still running 10 s after 退出")
    if status != 0:
        raise Failure(f"the program ended with status {status}")
    print("e2e: 退出 ended the program with status 0")


if __name__ == "__main__":
    sys.exit(main())
