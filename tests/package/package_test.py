#!/usr/bin/python3
"""The Debian packages smithchart and smithchart-links, checked as a user gets them.

  package_test.py BUILD_DIR [--no-clean-root] [--shots=FOLDER]

BUILD_DIR holds smithchart_*.deb and smithchart-links_*.deb (make package).
  1. Their fields: smithchart depends on nothing that brings Qt WebEngine in,
     even through its dependencies' dependencies, and recommends
     smithchart-links; smithchart-links holds the web view plugin and depends on
     smithchart of the same version and on the engine.
  2. lintian: no error and no warning for either package.
  3. Unpacked (dpkg -x) into a folder: the program from smithchart alone opens
     its links window with the plain message and loads no plugin; with
     smithchart-links unpacked beside it, the same window loads the plugin from
     the installed library folder and shows the links page.
  4. As root, with mmdebstrap: a clean Debian root, smithchart installed into it
     with apt (no libQt6WebEngine* comes with it) and its links window showing
     the message; then smithchart-links added and the links page shown. The
     packages that root needs are kept in /var/cache/smithchart-package-test.

Exit status 0 passed, 1 failed. Step 4 is skipped (said so) when not root or
without mmdebstrap, or with --no-clean-root; steps 3 and 4 need Xvfb, xdotool
and ImageMagick.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

TWIPS_PER_PIXEL = 15
TITLE = "Smith圆图演示"
LINKS_TITLE = "相关链接"
PAGE_BACKGROUND = (0xF4, 0xF8, 0xFD)  # the shipped links page's background
PLUGIN = "smithchart/libsmith_webview.so"
ENGINE = re.compile(r"libqt6webengine", re.I)
APT_CACHE = "/var/cache/smithchart-package-test"
SHOTS = None  # --shots=FOLDER: screenshots of the links windows kept there


class Failure(Exception):
    pass


def px(twips):
    return int(round(twips / TWIPS_PER_PIXEL))


def run(*args, check=True, **kw):
    out = subprocess.run(list(args), capture_output=True, text=True, **kw)
    if check and out.returncode != 0:
        raise Failure(f"{' '.join(args)} ended with {out.returncode}:\n{out.stdout[-2000:]}{out.stderr[-2000:]}")
    return out


def field(deb, name):
    return run("dpkg-deb", "-f", deb, name, check=False).stdout.strip()


def relations(text):
    """Package names of a Depends-like field, alternatives included."""
    return [re.split(r"[\s(:]", alt.strip())[0] for rel in text.split(",") if rel.strip() for alt in rel.split("|")]


def contents(deb):
    return [line.split()[-1] for line in run("dpkg-deb", "-c", deb).stdout.splitlines()]


# ---------------------------------------------------------------- 1. fields


def check_fields(main, links):
    depends = field(main, "Depends")
    print(f"package: smithchart Depends: {depends}")
    print(f"package: smithchart Recommends: {field(main, 'Recommends')}")
    if not depends:
        raise Failure("smithchart has no dependencies: dpkg-shlibdeps did not run")
    if ENGINE.search(depends):
        raise Failure(f"smithchart depends on the web engine: {depends}")
    if "smithchart-links" not in relations(field(main, "Recommends")):
        raise Failure("smithchart does not recommend smithchart-links")
    # Through the dependencies' own dependencies, as apt would resolve them.
    closure = run(
        "apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts", "--no-breaks",
        "--no-replaces", "--no-enhances", *relations(depends), check=False,
    ).stdout
    pulled = sorted({m.group(0) for m in re.finditer(r"libqt6webengine\S*", closure, re.I)})
    if pulled:
        raise Failure(f"smithchart's dependencies bring the web engine in: {', '.join(pulled)}")
    if any(path.endswith("libsmith_webview.so") for path in contents(main)):
        raise Failure("smithchart holds the web view plugin")
    for path in ("./usr/bin/smithchart", "./usr/share/man/man1/smithchart.1.gz",
                 "./usr/bin/smithchart-exercise", "./usr/share/man/man1/smithchart-exercise.1.gz",
                 "./usr/share/doc/smithchart/exercise-format.md",
                 "./usr/share/doc/smithchart/copyright", "./usr/share/doc/smithchart/changelog.Debian.gz"):
        if path not in contents(main):
            raise Failure(f"smithchart lacks {path}")

    links_depends = field(links, "Depends")
    print(f"package: smithchart-links Depends: {links_depends}")
    version = field(main, "Version")
    if f"smithchart (= {version})" not in links_depends:
        raise Failure(f"smithchart-links does not depend on smithchart (= {version})")
    if not ENGINE.search(links_depends):
        raise Failure("smithchart-links does not depend on the web engine")
    if not any(path.endswith(PLUGIN) for path in contents(links)):
        raise Failure("smithchart-links does not hold the web view plugin")
    print("package: fields and contents as they should be; no web engine under smithchart")


# --------------------------------------------------------------- 2. lintian


def check_lintian(debs):
    out = run("lintian", "--fail-on", "error,warning", "--tag-display-limit", "0", *debs, check=False)
    print(out.stdout, end="")
    bad = [line for line in out.stdout.splitlines() if line[:2] in ("E:", "W:")]
    if out.returncode != 0 or bad:
        raise Failure(f"lintian: {len(bad)} errors and warnings (exit {out.returncode}) {out.stderr.strip()[-500:]}")
    print("package: lintian reports no error and no warning")


# ------------------------------------------------------ the links window


class Screen:
    """An Xvfb of its own; clients in a chroot reach it by its abstract socket."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        )
        os.close(write_end)
        number = b""
        deadline = time.time() + 15
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while time.time() < deadline and not number.endswith(b"\n"):
                chunk = pipe.read(16)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.close()
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "DISPLAY": self.display, "LANG": "C.UTF-8"}

    def close(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(5)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()

    def xdotool(self, *args):
        out = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True, timeout=30)
        return out.stdout.strip()

    def window(self, name, width=None, timeout=90):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for wid in self.xdotool("search", "--onlyvisible", "--name", f"^{name}$").split():
                geo = dict(l.split("=", 1) for l in self.xdotool("getwindowgeometry", "--shell", wid).splitlines() if "=" in l)
                if geo and (width is None or int(geo["WIDTH"]) == width):
                    return int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"]), int(geo["HEIGHT"])
            time.sleep(0.2)
        raise Failure(f"window {name!r} did not appear in {timeout} s")

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.2)
        self.xdotool("click", 1)
        time.sleep(0.5)

    def shot(self, label=None):
        """The whole screen as PPM bytes; kept as a PNG in the --shots folder."""
        out = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                             capture_output=True, timeout=60)
        if out.returncode != 0 or not out.stdout.startswith(b"P6"):
            raise Failure("import gave no picture of the screen")
        if label and SHOTS:
            name = re.sub(r"[^a-z0-9]+", "-", label.lower()).strip("-")
            subprocess.run(["convert", "ppm:-", os.path.join(SHOTS, f"package-{name}.png")], input=out.stdout,
                           capture_output=True, timeout=60)
        return out.stdout

    @staticmethod
    def count(ppm, match, x0, y0, x1, y1):
        """Pixels of the rectangle [x0, x1) × [y0, y1) whose (r, g, b) `match` accepts."""
        parts = ppm.split(maxsplit=4)
        width, data = int(parts[1]), parts[4]
        return sum(1 for y in range(y0, y1) for x in range(x0, x1)
                   if match(tuple(data[3 * (y * width + x): 3 * (y * width + x) + 3])))


def links_window(screen, command, label, expect_plugin, root=""):
    """Starts the program (`command`, run inside `root` if given), opens its
    links window and checks it. Its home and settings are a fresh folder."""
    home = tempfile.mkdtemp(prefix="smithchart-home-", dir=f"{root}/tmp" if root else None)
    inside = home[len(root):]
    env = dict(screen.env, QTWEBENGINE_DISABLE_SANDBOX="1", HOME=inside, XDG_CONFIG_HOME=f"{inside}/config")
    app = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        x, y, _, _ = screen.window(TITLE, width=px(10800))
        screen.click(x + 8, y + 8)
        fx, fy, _, fh = screen.window(TITLE, width=px(11880))
        # The laid-out controls start below the menu bar: the window is taller
        # than its layout by the bar's height.
        menu_bar = fh - px(8595)
        if not 0 < menu_bar < 80:
            raise Failure(f"the main window is {fh} pixels high: no menu bar above its {px(8595)} pixels of layout")
        fy += menu_bar
        # 相关链接 (Command12) in Frame7.
        screen.click(fx + px(8400 + 240 + 1095 / 2), fy + px(6360 + 1320 + 255 / 2))
        lx, ly, _, _ = screen.window(LINKS_TITLE)
        # The browser area: 5280 × 4215 twips at (120, 840).
        area = (lx + px(120), ly + px(840), lx + px(120 + 5280), ly + px(840 + 4215))
        page = ink = 0
        deadline = time.time() + (40 if expect_plugin else 5)
        while time.time() < deadline:
            ppm = screen.shot()
            page = screen.count(ppm, lambda rgb: rgb == PAGE_BACKGROUND, *area)
            ink = screen.count(ppm, lambda rgb: max(rgb) < 100, *area)
            if expect_plugin and page > 1000:
                break
            time.sleep(1)
        screen.shot(label)
        with open(f"/proc/{app.pid}/maps") as maps:
            plugins = sorted({line.split()[-1] for line in maps if line.rstrip().endswith(PLUGIN)})
        if app.poll() is not None:
            raise Failure(f"{label}: the program ended with {app.returncode}:\n{app.stdout.read().decode(errors='replace')[-2000:]}")
        print(f"package: {label}: plugin {plugins or 'not loaded'}, {page} pixels of the links page, "
              f"{ink} dark pixels of text in the browser area")
        if expect_plugin:
            if not plugins or not plugins[0].endswith("/usr/lib/" + field_multiarch() + "/" + PLUGIN):
                raise Failure(f"{label}: the web view plugin is not loaded from the library folder ({plugins})")
            if page < 1000:
                raise Failure(f"{label}: the links page is not shown ({page} pixels of its background)")
        else:
            if plugins:
                raise Failure(f"{label}: a web view plugin was loaded: {plugins}")
            if page > 0:
                raise Failure(f"{label}: the links page is shown without the web view")
            if ink < 20:
                raise Failure(f"{label}: no message in the browser area ({ink} dark pixels)")
    finally:
        if app.poll() is None:
            app.kill()
        app.wait()
        app.stdout.close()
        shutil.rmtree(home, ignore_errors=True)


def field_multiarch():
    return run("dpkg-architecture", "-qDEB_HOST_MULTIARCH").stdout.strip()


# ------------------------------------------------------ 3. unpacked


def check_unpacked(main, links, screen):
    with tempfile.TemporaryDirectory(prefix="smithchart-unpacked-") as root:
        run("dpkg-deb", "-x", main, root)
        links_window(screen, [f"{root}/usr/bin/smithchart"], "smithchart unpacked alone", expect_plugin=False)
        run("dpkg-deb", "-x", links, root)
        links_window(screen, [f"{root}/usr/bin/smithchart"], "smithchart-links unpacked beside it", expect_plugin=True)


# ------------------------------------------------------ 4. a clean root


def mounted_under(folder):
    with open("/proc/self/mounts") as mounts:
        return [line.split()[1] for line in mounts if line.split()[1].startswith(folder + "/")]


def check_clean_root(main, links, screen):
    os.makedirs(f"{APT_CACHE}/archives", exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="smithchart-root-")
    try:
        root = f"{tmp}/root"
        print("package: making a clean Debian root with mmdebstrap")
        run(
            "mmdebstrap", "--variant=apt", "--mode=root", "--quiet",
            "--setup-hook=mkdir -p \"$1\"/var/cache/apt/archives",
            f"--setup-hook=sync-in {APT_CACHE}/archives /var/cache/apt/archives",
            "--customize-hook=sync-out /var/cache/apt/archives " + f"{APT_CACHE}/archives",
            "--skip=download/empty", "--skip=cleanup/apt/lists", "bookworm", root,
            *(["/etc/apt/sources.list.d/debian.sources"] if os.path.exists("/etc/apt/sources.list.d/debian.sources") else []),
            timeout=1800,
        )
        mounts = []
        try:
            for what, where, opts in (("proc", "proc", ["-t", "proc"]), ("/dev", "dev", ["--rbind"])):
                run("mount", *opts, what, f"{root}/{where}")
                mounts.append(f"{root}/{where}")
            shutil.copy("/etc/resolv.conf", f"{root}/etc/resolv.conf")
            for name, deb in (("smithchart", main), ("smithchart-links", links)):
                shutil.copy(deb, f"{root}/tmp/{name}.deb")

            def install(name):
                print(f"package: apt-get install ./{name}.deb in the clean root")
                run("mount", "--bind", f"{APT_CACHE}/archives", f"{root}/var/cache/apt/archives")
                try:
                    run("chroot", root, "apt-get", "install", "-y", "-q", "--no-install-recommends", f"/tmp/{name}.deb",
                        env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "DEBIAN_FRONTEND": "noninteractive"}, timeout=1800)
                finally:
                    run("umount", f"{root}/var/cache/apt/archives", check=False)

            install("smithchart")
            installed = run("chroot", root, "dpkg-query", "-W", "-f", "${Package}\n").stdout.split()
            engine = [p for p in installed if ENGINE.search(p)]
            if engine:
                raise Failure(f"installing smithchart brought the web engine in: {engine}")
            print(f"package: smithchart installed with {len(installed)} packages in the root, none of the web engine")
            links_window(screen, ["chroot", root, "/usr/bin/smithchart"], "smithchart installed alone", False, root)

            install("smithchart-links")
            links_window(screen, ["chroot", root, "/usr/bin/smithchart"], "smithchart-links installed", True, root)
        finally:
            for where in reversed(mounts):
                run("umount", "-R", "-l", where, check=False)
    finally:
        # Never delete through a folder still mounted from the host (/dev).
        left = mounted_under(tmp)
        if left:
            print(f"package: {tmp} kept: still mounted there: {left}")
        else:
            shutil.rmtree(tmp, ignore_errors=True)


def main():
    global SHOTS
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    SHOTS = next((a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--shots=")), None)
    if len(args) != 1:
        print(__doc__)
        return 2
    build = args[0]
    found = {}
    for deb in glob.glob(os.path.join(build, "*.deb")):
        found[field(deb, "Package")] = os.path.abspath(deb)
    try:
        if "smithchart" not in found or "smithchart-links" not in found:
            raise Failure(f"no smithchart and smithchart-links packages in {build} (make package): {sorted(found)}")
        main_deb, links_deb = found["smithchart"], found["smithchart-links"]
        check_fields(main_deb, links_deb)
        check_lintian([main_deb, links_deb])
        for tool in ("Xvfb", "xdotool", "import"):
            if not shutil.which(tool):
                raise Failure(f"{tool} is not installed (make package-test installs it)")
        screen = Screen()
        try:
            check_unpacked(main_deb, links_deb, screen)
            if "--no-clean-root" in sys.argv:
                print("package: the clean root skipped (--no-clean-root)")
            elif os.geteuid() != 0 or not shutil.which("mmdebstrap"):
                print("package: SKIP the clean root: it needs root and mmdebstrap")
            else:
                check_clean_root(main_deb, links_deb, screen)
        finally:
            screen.close()
    except (Failure, subprocess.TimeoutExpired) as e:
        print(f"package: FAIL: {e}")
        return 1
    print("package: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
