#!/usr/bin/python3
"""An independent oracle for the program's calculators.

Seeded random cases drive the real windows through the scenario runner (one
scenario on its standard input, results read back with `get`) and every result
is compared with scikit-rf: the network of the load, its admittance, |Γ|, the
angle of Γ and the VSWR; the impedance of a reflection coefficient; the point
under the pointer in both charts; a lossless line of the same electrical length
cascaded onto the load.

Tolerances are those of the program's own arithmetic, stated per quantity:
the ten- and twelve-place cuts, the program's π (3.14159265358, about 9.8E-12
below π), the fifteen significant digits of every number written as text and
read back, and the conditioning of each formula near the chart's edges.

Exit status: 0 all cases agree, 1 a case disagrees, 77 scikit-rf is missing.
"""

import argparse
import math
import random
import re
import subprocess
import sys
import warnings

warnings.filterwarnings("ignore")

try:
    import numpy as np

    # scikit-rf 0.15 still names the aliases that numpy 1.24 dropped.
    for _name, _type in (("complex", complex), ("float", float), ("int", int), ("bool", bool), ("object", object)):
        if not hasattr(np, _name):
            setattr(np, _name, _type)
    import skrf as rf
except ImportError as e:  # pragma: no cover - depends on the machine
    print(f"SKIP: the oracle needs numpy and scikit-rf (python3-scikit-rf): {e}")
    sys.exit(77)

PROGRAM_PI = 3.14159265358
PI_SHORT = math.pi - PROGRAM_PI  # how far the program's π lies below π
EPS = 2.220446049250313e-16
TEXT = 1e-14  # relative rounding of a number written with 15 significant digits and read back
FREQ = rf.Frequency(1, 1, 1, "GHz")
MEDIA = rf.media.DefinedGammaZ0(frequency=FREQ, z0=1)


Z0 = np.ones((1, 1), dtype=complex)


def one_port(v):
    return np.array([[[complex(v)]]])


def scalar(a):
    return complex(np.asarray(a).reshape(-1)[0])


def convert(fn, v):
    """One of scikit-rf's network-parameter conversions (z2y, y2z, z2s, y2s,
    s2z, s2y) on a one-port in a system of Z0 = 1."""
    f = getattr(rf.network, fn)
    return scalar(f(one_port(v)) if fn in ("z2y", "y2z") else f(one_port(v), Z0))


def vswr_of(gamma):
    return float(np.asarray(rf.Network(frequency=FREQ, s=one_port(gamma), z0=Z0).s_vswr).reshape(-1)[0])


def text(v):
    """A number as the user types it, in the program's own general numeric form
    (15 significant digits); cases use the value this text reads back as."""
    t = f"{float(v):.15G}"
    return "0" if t == "-0" else t


def parse(t):
    try:
        return float(t)
    except ValueError:
        return None


GENERAL_FORM = re.compile(r"^-?(0|[1-9][0-9]*)(\.[0-9]*[1-9])?$|^-?[1-9](\.[0-9]*[1-9])?E[+-][0-9]{2,}$")


def general_form(t):
    """Text in the program's general numeric form, at most 15 significant digits."""
    if not GENERAL_FORM.match(t) or t in ("-0",):
        return False
    mantissa = t.lstrip("-").split("E")[0].replace(".", "").lstrip("0")
    return len(mantissa) <= 15


def angle_gap(a, b):
    """Distance of two angles on the circle."""
    d = (a - b) % (2 * math.pi)
    return min(d, 2 * math.pi - d)


def circular_gap(a, b, period):
    d = (a - b) % period
    return min(d, period - d)


class Scenario:
    """A scenario under construction; `get` lines are matched to names in order."""

    def __init__(self):
        self.lines = ["click Form6.Picture1"]
        self.reads = []

    def add(self, *lines):
        self.lines.extend(lines)

    def get(self, case, *names):
        """Each name is a control ("Label14") or a control and a property ("Form3 open")."""
        for n in names:
            self.read(case, n, n)

    def read(self, case, key, name):
        """Reads `name` into the case under `key` (one control read at several steps)."""
        self.lines.append(f"get {name}")
        self.reads.append((case, key, name))

    def run(self, runner):
        src = "\n".join(self.lines) + "\n"
        proc = subprocess.run([runner], input=src.encode(), capture_output=True, timeout=600)
        out = proc.stdout.decode("utf-8", "replace").splitlines()
        values = []
        for line in out:
            m = re.match(r"^(\S+) (\w+)=(.*)$", line)
            if m:
                name = m.group(1) if m.group(2) == "text" else f"{m.group(1)} {m.group(2)}"
                values.append((name, m.group(3)))
            elif line.strip():
                raise RuntimeError(f"runner said: {line}")
        if proc.returncode != 0 or len(values) != len(self.reads):
            raise RuntimeError(
                f"runner ended with {proc.returncode}, {len(values)} of {len(self.reads)} values;"
                f" stderr: {proc.stderr.decode('utf-8', 'replace')[-2000:]}"
            )
        for (case, key, name), (got_name, value) in zip(self.reads, values):
            assert got_name == name, (got_name, name)
            case.shown[key] = value


class Case:
    def __init__(self, kind, inputs):
        self.kind = kind
        self.inputs = inputs
        self.shown = {}
        self.checks = []  # (quantity, name, expected, tolerance, measure)

    def near(self, quantity, name, expected, tol, measure=None):
        self.checks.append((quantity, name, expected, tol, measure))

    def exact(self, quantity, name, expected_text):
        self.checks.append((quantity, name, expected_text, None, None))

    def derived(self, quantity, name, residual, tol):
        """A check computed from the shown value: residual(shown) must be within tol of 0."""
        self.checks.append((quantity, name, 0.0, tol, lambda value, _e: residual(value)))

    def derived_tol(self, quantity, name, residual, tolerance):
        """As derived(), with a tolerance that depends on what was shown (computed after the run)."""
        self.checks.append((quantity, name, 0.0, tolerance, lambda value, _e: residual(value)))


class Report:
    def __init__(self):
        self.cases = {}
        self.worst = {}  # quantity -> [largest difference, largest relative difference, largest share of tolerance, where]
        self.failures = []

    def judge(self, case):
        self.cases[case.kind] = self.cases.get(case.kind, 0) + 1
        for quantity, name, expected, tol, measure in case.checks:
            shown = case.shown[name]
            if tol is None:
                if shown != expected:
                    self.failures.append(f"{case.kind} {case.inputs}: {name} shows {shown!r}, expected {expected!r}")
                continue
            if not general_form(shown):
                self.failures.append(f"{case.kind} {case.inputs}: {name} shows {shown!r}, not a number")
                continue
            value = float(shown)
            if callable(tol):
                tol = tol()
            diff = measure(value, expected) if measure else abs(value - expected)
            relative = diff / abs(expected) if expected else 0.0  # a zero is judged by its difference alone
            share = diff / tol if tol > 0 else (0.0 if diff == 0 else math.inf)
            w = self.worst.setdefault(quantity, [0.0, 0.0, 0.0, ""])
            w[0] = max(w[0], diff)
            w[1] = max(w[1], relative)
            if share >= w[2]:
                w[2], w[3] = share, f"{name} {case.kind} {case.inputs}"
            if not diff <= tol:
                self.failures.append(
                    f"{case.kind} {case.inputs}: {name} shows {shown}, scikit-rf gives {expected!r}"
                    f" (difference {diff:.3g}, tolerance {tol:.3g})"
                )

    def print(self):
        total = sum(self.cases.values())
        print(f"oracle: {total} cases: " + ", ".join(f"{k} {v}" for k, v in sorted(self.cases.items())))
        print(f"{'quantity':<28} {'largest diff.':>13} {'largest rel.':>13} {'of tolerance':>13}  (case nearest its tolerance)")
        for q, (diff, rel, share, where) in sorted(self.worst.items()):
            print(f"{q:<28} {diff:>13.3g} {rel:>13.3g} {share:>12.1%}  {where}")
        for f in self.failures[:50]:
            print("FAIL " + f)
        if len(self.failures) > 50:
            print(f"... and {len(self.failures) - 50} more failures")
        print(f"{len(self.failures)} disagreements")


# Tolerances, each from the arithmetic the program does.


def tol_gamma_to_z(gamma, dgamma, z):
    """z = (1 + Γ)/(1 − Γ): an error dΓ moves z by 2·dΓ/|1 − Γ|²; the cancellation
    in 1 − m·cos θ costs a few units of rounding near Γ = 1; the result is written
    with 15 digits."""
    g = abs(1 - gamma) ** 2
    return 2 * (dgamma + 4 * EPS) / g + TEXT * (abs(z) + 1)


def tol_angle_from_z(z, short_pi):
    """θ = atan(2x/D) (+ π): D = r² + x² − 1 loses about (r² + x² + 1)·ε to
    cancellation, which turns the angle by up to that over |z − 1|·|z + 1|."""
    cond = (abs(z) ** 2 + 1) / (abs(z - 1) * abs(z + 1))
    return (1.1 * PI_SHORT if short_pi else 0) + 8 * EPS * cond + TEXT * 5


def tol_vswr(m, vswr):
    """VSWR = (1 + m)/(1 − m) from m read back as text: dVSWR = 2·dm/(1 − m)²."""
    return 2 * TEXT * m / (1 - m) ** 2 + TEXT * vswr


# Case generators. Each adds its commands to the scenario and its checks to the case.


def random_impedance(rng):
    """Loads all over the chart: ordinary ones, near the rim (|Γ| up to 0.999),
    near the centre (tiny |Γ|), very large and very small r and x, pure reactances."""
    kind = rng.random()
    if kind < 0.35:
        r = 10 ** rng.uniform(-2, 2)
        x = rng.choice((-1, 1)) * 10 ** rng.uniform(-2, 2)
    elif kind < 0.55:
        m = rng.uniform(0.9, 0.999)
        gamma = m * complex(math.cos(t := rng.uniform(0, 2 * math.pi)), math.sin(t))
        z = (1 + gamma) / (1 - gamma)
        r, x = z.real, z.imag
    elif kind < 0.7:
        m = 10 ** rng.uniform(-9, -3)
        gamma = m * complex(math.cos(t := rng.uniform(0, 2 * math.pi)), math.sin(t))
        z = (1 + gamma) / (1 - gamma)
        r, x = z.real, z.imag
    elif kind < 0.85:
        r = 10 ** rng.uniform(-6, 6)
        x = rng.choice((-1, 1)) * 10 ** rng.uniform(-6, 6)
    elif kind < 0.92:
        r = 10 ** rng.uniform(-3, 3)
        x = 0.0
    else:
        r = 0.0
        x = rng.choice((-1, 1)) * 10 ** rng.uniform(-3, 3)
    return float(text(r)), float(text(x))


def on_unit_circle(r, x):
    """r² + x² = 1: the angle formula has no value there (left open)."""
    return abs(r * r + x * x - 1) < 1e-12


def case_conversion(sc, rng, admittance):
    while True:
        a, b = random_impedance(rng)  # z, or in the admittance chart y (the same spread)
        z = complex(a, b) if not admittance else 1 / complex(a, b)
        if not on_unit_circle(z.real, z.imag) and abs(complex(a, b)) > 0:
            break
    case = Case("conversion-admittance" if admittance else "conversion-impedance", {"y" if admittance else "z": complex(a, b)})
    sc.add("click Command13", f"click {'Option2' if admittance else 'Option1'}")
    if admittance:
        sc.add(f"paste Text3 {text(a)}", f"paste Text4 {text(b)}")
    else:
        sc.add(f"paste Text1 {text(a)}", f"paste Text2 {text(b)}")
    sc.add("click Command1")
    sc.get(case, "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Label10")

    if admittance:
        y = complex(a, b)
        z, gamma = convert("y2z", y), convert("y2s", y)
    else:
        z = complex(a, b)
        y, gamma = convert("z2y", z), convert("z2s", z)
    m, vswr = abs(gamma), vswr_of(gamma)
    # In the admittance chart z is written as text and read back before |Γ| and θ.
    dz = TEXT * abs(z) if admittance else 0
    dgamma = 2 * dz / abs(1 + z) ** 2
    if admittance:
        tz = TEXT * abs(z) + EPS * abs(z)
        case.near("z from y", "Text1", z.real, tz)
        case.near("z from y", "Text2", z.imag, tz)
    else:
        ty = 4 * TEXT * abs(y)
        case.near("y from z", "Text3", y.real, ty)
        case.near("y from z", "Text4", y.imag, ty)
    case.near("|Γ| of z", "Text5", m, TEXT * m + dgamma + 4 * EPS)
    if not on_unit_circle(z.real, z.imag):
        case.near(
            "angle of Γ of z",
            "Text6",
            float(np.angle(gamma)),
            tol_angle_from_z(z, abs(z) < 1) + dgamma / max(m, 1e-300),
            angle_gap,
        )
    if z.real == 0:
        # A pure reactance: |Γ| = 1, the VSWR keeps the caption the reset left.
        case.exact("VSWR kept at |Γ| = 1", "Label10", "0")
    elif 1 - m > 1e-12:
        # Closer to the rim the VSWR is beyond any tolerance (dVSWR/d|Γ| = 2/(1 − |Γ|)²).
        case.near("VSWR of z", "Label10", vswr, tol_vswr(m, vswr) + 2 * dgamma / (1 - m) ** 2)
    return case


def case_reflection(sc, rng):
    kind = rng.random()
    if kind < 0.1:
        m = 0.0
    elif kind < 0.2:
        m = 1.0
    elif kind < 0.35:
        m = 10 ** rng.uniform(-9, -2)
    elif kind < 0.55:
        m = rng.uniform(0.95, 0.999)
    else:
        m = rng.uniform(0, 1)
    kind = rng.random()
    if kind < 0.1:
        theta = 0.0
    elif kind < 0.75:
        theta = rng.uniform(-2 * math.pi, 4 * math.pi)
    else:
        theta = rng.choice((-1, 1)) * 10 ** rng.uniform(-6, 3)
    m, theta = float(text(m)), float(text(theta))
    gamma = m * complex(math.cos(theta), math.sin(theta))
    if abs(1 - gamma) < 1e-6:  # the open-circuit point: r has no value
        return case_reflection(sc, rng)
    case = Case("reflection", {"m": m, "theta": theta})
    sc.add("click Command13", f"paste Text5 {text(m)}", f"paste Text6 {text(theta)}", "click Command2")
    sc.get(case, "Text1", "Text2", "Text3", "Text4", "Label10", "Label11", "Label29")

    z, y = convert("s2z", gamma), convert("s2y", gamma)
    tz = tol_gamma_to_z(gamma, 2 * EPS, z)
    case.near("z from Γ", "Text1", z.real, tz)
    if m == 0 or theta == 0:
        case.exact("x on the real axis", "Text2", "0")
    else:
        case.near("z from Γ", "Text2", z.imag, tz)
    ty = tz * abs(y) / max(abs(z), 1e-300) + 4 * TEXT * abs(y) if abs(z) > 0 else 0
    if abs(z) > 1e-300:
        case.near("y from Γ", "Text3", y.real, ty)
        case.near("y from Γ", "Text4", y.imag, ty)
    if m < 1:
        vswr = vswr_of(gamma)
        case.near("VSWR of Γ", "Label10", vswr, tol_vswr(m, vswr))
    else:
        case.exact("VSWR kept at |Γ| = 1", "Label10", "0")
    # The first voltage maximum lies where the line has turned Γ onto the positive
    # real axis: d = arg Γ/(4π), arg Γ in [0, 2π); the minimum a quarter wave away.
    # The program normalizes with its own π (each turn off by 2·(π − 3.14159265358))
    # and cuts to twelve places.
    turns = abs(theta) / (2 * math.pi) + 1
    dtheta = turns * 2 * PI_SHORT + 4 * EPS * abs(theta)
    tol_d = 1e-12 + dtheta / (4 * math.pi) + 2 * PI_SHORT / (4 * math.pi) + 1e-15
    arg = float(np.angle(gamma if m > 0 else complex(math.cos(theta), math.sin(theta)))) % (2 * math.pi)
    dmax = arg / (4 * math.pi)
    dmin = (dmax + 0.25) % 0.5
    period = lambda v, e: circular_gap(v, e, 0.5)
    case.near("dmax (12-place cut)", "Label11", dmax, tol_d, period)
    case.near("dmin (12-place cut)", "Label29", dmin, tol_d, period)
    check_extremes(case, gamma, theta, 12)
    case.cut12 = ("Label11", "Label29")
    return case


def case_tracking(sc, rng, admittance):
    # A point on the screen inside the chart, away from the vertical through the
    # centre (left open) and from the centre itself.
    while True:
        kind = rng.random()
        if kind < 0.25:
            rho = rng.uniform(0.9, 0.999)
        elif kind < 0.35:
            rho = 10 ** rng.uniform(-5, -1)
        elif kind < 0.4:
            rho = 1.0
        else:
            rho = math.sqrt(rng.random())
        phi = rng.uniform(0, 2 * math.pi)
        X = round(2500 + 2500 * rho * math.cos(phi), 4)
        Y = round(2500 - 2500 * rho * math.sin(phi), 4)
        if (X - 2500) ** 2 + (Y - 2500) ** 2 <= 2500**2 and abs(X - 2500) > 1e-3 and (X, Y) != (5000, 2500):
            if not (admittance and (X, Y) == (0, 2500)):
                break
    case = Case("tracking-admittance" if admittance else "tracking-impedance", {"X": X, "Y": Y})
    sc.add("click Command13", f"click {'Option2' if admittance else 'Option1'}", f"move {X!r} {Y!r}")
    sc.get(case, "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Label10")

    # The reflection coefficient of the point under the pointer, read off the screen.
    on_screen = complex((X - 2500) / 2500, -(Y - 2500) / 2500)
    # The admittance chart is the impedance chart turned by 180°: what the pointer
    # is on reads as y there, and z's Γ is the opposite point.
    gamma = -on_screen if admittance else on_screen
    z, y = convert("s2z", gamma), convert("s2y", gamma)
    m = abs(gamma)
    theta_short = gamma.real < 0  # θ = atan(..) + π on the left half
    dtheta = (1.1 * PI_SHORT if theta_short else 0) + TEXT * 5
    dgamma = TEXT * m + m * dtheta + 4 * EPS
    case.near("|Γ| under the pointer", "Text5", m, TEXT * m + 4 * EPS)
    case.near("angle under the pointer", "Text6", float(np.angle(gamma)), dtheta, angle_gap)
    if abs(1 - gamma) > 1e-6:
        tz = tol_gamma_to_z(gamma, dgamma, z)
        case.near("z under the pointer", "Text1", z.real, tz)
        if Y == 2500:
            case.exact("x on the real axis", "Text2", "0")
        else:
            case.near("z under the pointer", "Text2", z.imag, tz)
        if abs(z) > 0:
            ty = tz * abs(y) / abs(z) + 4 * TEXT * abs(y)
            what = "y under the pointer (adm.)" if admittance else "y under the pointer"
            case.near(what, "Text3", y.real, ty)
            case.near(what, "Text4", y.imag, ty)
    if m < 1 - 1e-12:
        vswr = vswr_of(gamma)
        case.near("VSWR under the pointer", "Label10", vswr, tol_vswr(m, vswr))
    return case


def case_line(sc, rng):
    admittance = rng.random() < 0.3
    while True:
        kind = rng.random()
        m = rng.uniform(0.9, 0.999) if kind < 0.3 else 10 ** rng.uniform(-8, -2) if kind < 0.4 else rng.uniform(0, 1)
        theta = rng.uniform(-math.pi / 2, 3 * math.pi / 2)
        kind = rng.random()
        length = (
            rng.uniform(0, 0.5)
            if kind < 0.6
            else rng.uniform(0, 20)
            if kind < 0.8
            else rng.choice((0.0, 0.125, 0.25, 0.5, 1.0))
        )
        m, theta, length = float(text(m)), float(text(theta)), float(text(length))
        load = m * complex(math.cos(theta), math.sin(theta))
        turned = load * complex(math.cos(-4 * math.pi * length), math.sin(-4 * math.pi * length))
        if abs(1 - turned) > 1e-4:  # away from the open-circuit point
            break
    case = Case("line", {"m": m, "theta": theta, "l": length, "chart": "admittance" if admittance else "impedance"})
    sc.add(
        "click Command13",
        f"click {'Option2' if admittance else 'Option1'}",
        f"paste Text5 {text(m)}",
        f"paste Text6 {text(theta)}",
        "click Command2",
        "press 2500 2500",  # pick the point
        f"paste Text8 {text(length)}",
        "click Command5",
    )
    sc.get(case, "Label35", "Label36")

    # The load's network seen through a lossless line of electrical length l
    # wavelengths (360·l degrees), toward the generator.
    loaded = MEDIA.line(360 * length, "deg") ** MEDIA.load(load)
    zin = scalar(loaded.z)
    gin = scalar(loaded.s)
    # θ' = θ − 4π·l with the program's π is off by 4·l·(π − 3.14159265358).
    dtheta = 4 * length * PI_SHORT + 4 * EPS * (abs(theta) + 4 * math.pi * length)
    tz = 1e-10 + tol_gamma_to_z(gin, m * dtheta, zin)
    case.near("line: r' (10-place cut)", "Label35", zin.real, tz)
    if m == 0:
        case.exact("line: x' of a match", "Label36", "0")
    else:
        case.near("line: x' (10-place cut)", "Label36", zin.imag, tz)
    case.cut10 = ("Label35", "Label36")
    return case


def line_turn(gamma, length):
    """Γ seen through a lossless line of `length` wavelengths (360·length degrees), toward the generator."""
    return scalar((MEDIA.line(360 * length, "deg") ** MEDIA.load(gamma)).s)


def check_extremes(case, gamma, theta, k, dmax_name="Label11", dmin_name="Label29"):
    """dmax and dmin: at dmax wavelengths from the load the line shows Γ on the
    positive real axis (the voltage maximum), at dmin on the negative one; both
    in [0, 0.5), cut to k places. The program turns with its own π."""
    turns = abs(theta) / (2 * math.pi) + 1
    dd = 10.0**-k + (turns * 2 * PI_SHORT + 4 * EPS * abs(theta)) / (4 * math.pi) + 2 * PI_SHORT / (4 * math.pi) + 1e-15
    if abs(gamma) > 0:
        for name, want, what in ((dmax_name, 0.0, "maximum"), (dmin_name, math.pi, "minimum")):
            case.derived(
                f"Γ at dmin/dmax ({k}-place cut)",
                name,
                lambda shown, want=want: angle_gap(float(np.angle(line_turn(gamma, shown))), want),
                4 * math.pi * dd + 1e-12,
            )
            case.derived(f"dmax, dmin in [0, 0.5)", name, lambda shown: max(0.0, -shown, shown - 0.5), 0.0)


def case_standing(sc, rng):
    """dmax and dmin from "计算结果" (Command11) and "显示波形" (Command6), ten places."""
    button = rng.choice(("Command11", "Command6"))
    m = rng.choice((rng.uniform(0, 1), rng.uniform(0.9, 0.999), 10 ** rng.uniform(-8, -2), 0.0))
    theta = rng.choice((rng.uniform(-2 * math.pi, 4 * math.pi), rng.choice((-1, 1)) * 10 ** rng.uniform(-6, 3), 0.0))
    m, theta = float(text(m)), float(text(theta))
    gamma = m * complex(math.cos(theta), math.sin(theta))
    if abs(1 - gamma) < 1e-6:
        return case_standing(sc, rng)
    case = Case(f"standing-{button}", {"m": m, "theta": theta})
    sc.add("click Command13", f"paste Text5 {text(m)}", f"paste Text6 {text(theta)}", f"click {button}")
    sc.get(case, "Label11", "Label29", "Text6", "Text1", "Text2")
    if button == "Command6":
        sc.get(case, "Form2 open")
        sc.add("close Form2")
        case.exact("waveform window opens", "Form2 open", "1")
        # The angle is written back brought into [0, 2π).
        turns = abs(theta) / (2 * math.pi) + 1
        case.near("Text6 normalized", "Text6", theta % (2 * math.pi), (turns + 1) * 2 * PI_SHORT + 4 * EPS * abs(theta) + 1e-14,
                  angle_gap)
        case.derived("Text6 in [0, 2π)", "Text6", lambda shown: max(0.0, -shown, shown - 6.28318530716), 0.0)
    else:
        case.exact("Text6 kept", "Text6", text_shown_for(theta))
    z = convert("s2z", gamma)
    tz = tol_gamma_to_z(gamma, 2 * EPS, z)
    case.near("z from Γ", "Text1", z.real, tz)
    if m != 0 and theta != 0:
        case.near("z from Γ", "Text2", z.imag, tz)
    check_extremes(case, gamma, theta, 10)
    case.cut10 = ("Label11", "Label29")
    return case


def text_shown_for(v):
    """What a typed number shows: the text as typed (the oracle types repr())."""
    return text(v)


def case_single_stub(sc, rng):
    """Single shunt stub: turning the load by lA (lB) toward the generator brings
    it to 1 + j·bA (1 + j·bB, bB = −bA), read as admittance on the grid."""
    kind = rng.random()
    m = rng.uniform(0.9, 0.999) if kind < 0.25 else 10 ** rng.uniform(-4, -1) if kind < 0.35 else rng.uniform(0.01, 0.99)
    theta = rng.uniform(-2 * math.pi, 4 * math.pi) if rng.random() < 0.8 else rng.choice((0.0, math.pi / 2, 7.0, -1.0))
    m, theta = float(text(m)), float(text(theta))
    gamma = m * complex(math.cos(theta), math.sin(theta))
    case = Case("single-stub", {"m": m, "theta": theta})
    sc.add("click Command13", "click Option1", f"paste Text5 {text(m)}", f"paste Text6 {text(theta)}", "click Command2",
           "press 2500 2500", "click Command7")
    sc.get(case, "Label14", "Label12", "Label15", "Label16", "Text6", "Label15 enabled")
    case.exact("length labels enabled", "Label15 enabled", "1")
    # The point is the load admittance y (the chart read as an admittance chart):
    # its network has impedance 1/y.
    y_load = convert("s2z", gamma)
    load = MEDIA.load(convert("z2s", 1 / y_load))

    def y_after(length):
        return 1 / scalar((MEDIA.line(360 * length, "deg") ** load).z)

    b_true = 2 * m / math.sqrt(1 - m * m)
    for lname, bname, sign in (("Label15", "Label14", 1), ("Label16", "Label12", -1)):
        # Lengths are cut to ten places; the susceptance at the cut length moves by
        # |dy/dl|·1E-10 with |dy/dl| = 4π·m·2/|1 − Γ|², |1 − Γ|² = 4/(4 + b²) on g = 1.
        dl = 1e-10 + 1e-11
        ty = 2 * 4 * math.pi * m * dl * (4 + b_true**2) / 4 + 1e-10 + TEXT * (1 + b_true)
        case.derived("single stub: g at l = 1", lname, lambda shown: abs(y_after(shown).real - 1), ty)
        case.derived("single stub: b at l", bname,
                     lambda shown, lname=lname: abs(y_after(float(case.shown[lname])).imag - shown), ty)
        case.near("single stub: b = ±2m/√(1−m²)", bname, sign * b_true, 1e-10 + 1e-13 * b_true)
        case.derived("single stub: l in [0, 0.5]", lname, lambda shown: max(0.0, -shown, shown - 0.5 - 1e-9), 0.0)
    turns = abs(theta) / (2 * math.pi) + 1
    case.near("Text6 normalized", "Text6", theta % (2 * math.pi), (turns + 1) * 2 * PI_SHORT + 4 * EPS * abs(theta) + 1e-14,
              angle_gap)
    case.cut10 = ("Label14", "Label12", "Label15", "Label16")
    return case


def shunt(b):
    """A shunt susceptance j·b across the line."""
    if b == 0:
        return MEDIA.thru()
    return MEDIA.shunt(rf.Network(frequency=FREQ, s=one_port(convert("z2s", 1 / complex(0, b))), z0=Z0))


def matched_gamma(y_load, l, lab, ba, bb):
    """Γ at the generator side of stub B of the double-stub network."""
    load = MEDIA.load(convert("z2s", 1 / y_load))
    net = shunt(bb) ** MEDIA.line(360 * lab, "deg") ** shunt(ba) ** MEDIA.line(360 * l, "deg") ** load
    return scalar(net.s)


def case_double_stub(sc, rng):
    """Double shunt stub: with bA at l from the load and bB a further lAB away the
    network is matched (Γ = 0), for both pairs; the loads this spacing cannot
    match (g at stub A above 1/sin²(2π·lAB)) are reported by the warning window."""
    while True:
        m = rng.uniform(0.05, 0.95) if rng.random() < 0.8 else rng.uniform(0.95, 0.995)
        theta = rng.uniform(0, 2 * math.pi)
        l = rng.choice((0.25, rng.uniform(0.02, 0.48)))
        lab = rng.choice((0.125, 0.25, 0.375, rng.uniform(0.03, 0.47)))
        m, theta, l, lab = (float(text(v)) for v in (m, theta, l, lab))
        gamma = m * complex(math.cos(theta), math.sin(theta))
        y_load = convert("s2z", gamma)
        y_a = 1 / scalar((MEDIA.line(360 * l, "deg") ** MEDIA.load(convert("z2s", 1 / y_load))).z)
        gb = 1 / math.sin(2 * math.pi * lab) ** 2
        # Loads on the boundary of the blind zone are left open.
        if abs(y_a.real - gb) > 1e-3 * gb:
            break
    blind = y_a.real > gb
    chart = rng.choice(("Option1", "Option2"))
    case = Case("double-stub", {"m": m, "theta": theta, "l": l, "lAB": lab, "chart": chart, "blind": blind})
    sc.add("click Command13", f"click {chart}", f"paste Text5 {text(m)}", f"paste Text6 {text(theta)}",
           "click Command2", "press 2500 2500", f"paste Text13 {text(l)}", f"paste Text14 {text(lab)}",
           "click Command8", "click Command8", "click Command8")
    sc.get(case, "Form3 open")
    sc.add("close Form3", "click Command8", "click Command8", "click Command8")
    sc.get(case, "Label17", "Label18", "Label19", "Label20", "Command8")
    sc.add("close Form3")
    case.exact("blind zone warned", "Form3 open", "1" if blind else "0")
    if not blind:
        case.exact("double stub: caption after six steps", "Command8", "完成")
        for na, nb in (("Label17", "Label18"), ("Label19", "Label20")):
            def residual(shown, na=na, nb=nb):
                return abs(matched_gamma(y_load, l, lab, float(case.shown[na]), float(case.shown[nb])))

            def tolerance(na=na, nb=nb):
                # Each displayed susceptance is cut to ten places, and the chain of
                # circle intersections before it (a quadratic whose coefficients grow
                # with the susceptances) costs about 1E-11 of its size; the lengths
                # are turned with the program's π. Γ moves by its sensitivity to each.
                ba, bb = float(case.shown[na]), float(case.shown[nb])
                h = 1e-7

                def slope(f):
                    return abs(f(h) - f(-h)) / (2 * h)

                sa = slope(lambda e: matched_gamma(y_load, l, lab, ba + e, bb))
                sb = slope(lambda e: matched_gamma(y_load, l, lab, ba, bb + e))
                sl = slope(lambda e: matched_gamma(y_load, l + e, lab, ba, bb))
                sab = slope(lambda e: matched_gamma(y_load, l, lab + e, ba, bb))
                dl = PI_SHORT / math.pi
                return 1.5 * (sa * (1e-10 + 1e-11 * abs(ba)) + sb * (1e-10 + 1e-11 * abs(bb)) + (sl * l + sab * lab) * dl) + 1e-12

            case.derived_tol("double stub: |Γ| after both stubs", nb, residual, tolerance)
    case.cut10 = ("Label17", "Label18", "Label19", "Label20") if not blind else ()
    return case


def media_z0(z0):
    return rf.media.DefinedGammaZ0(frequency=FREQ, z0=z0)


def layered_reference(er1, er2, er3, theta, d, te):
    """The three-section line: the slab (medium 2) a line of characteristic
    impedance z2 ended by z3, seen from medium 1 (z1). The program turns Γ by d
    across the slab, so d is the slab's round-trip phase: the line's electrical
    length is d/2 (see the report: read as the one-way phase kz2·t, d would turn
    Γ by 2d)."""
    k1 = math.sqrt(er1)
    kx = math.sin(theta) * k1
    kz = [math.sqrt(er - kx * kx) for er in (er1, er2, er3)]
    # TE: the wave impedance 377/kz. TM: the program takes kz/377 (see the report).
    z1, z2, z3 = (377 / k if te else k / 377 for k in kz)
    slab = media_z0(z2).line(d / 2, "rad")
    end = rf.Network(frequency=FREQ, s=one_port((z3 - z2) / (z3 + z2)), z0=np.full((1, 1), z2, dtype=complex))
    zb = scalar((slab ** end).z)
    gc = scalar(rf.network.z2s(one_port(zb), np.full((1, 1), z1, dtype=complex)))
    g2 = scalar(rf.network.z2s(one_port(zb), np.full((1, 1), z2, dtype=complex)))
    gd = (z3 - z2) / (z3 + z2)
    return {"z3": z3, "zb": zb, "gc": gc, "g2": g2, "gd": gd, "rho": abs(1 + gc) / abs(1 + g2), "kz": kz}


def case_layered(sc, rng):
    """The three-section line, step by step, against the slab as a line cascaded
    onto medium 3 and seen from medium 1."""
    while True:
        er1 = rng.choice((1.0, rng.uniform(1, 4)))
        er2 = rng.uniform(1, 12)
        er3 = rng.choice((er1, rng.uniform(1, er2)))
        theta = rng.choice((0.0, 0.5236, rng.uniform(0, 1.4)))
        d = rng.choice((1.0472, rng.uniform(0.05, 3.0), rng.uniform(3.3, 6.0)))
        te = rng.random() < 0.5
        er1, er2, er3, theta, d = (float(text(v)) for v in (er1, er2, er3, theta, d))
        kx2 = er1 * math.sin(theta) ** 2
        # Every medium carries the wave; the slab's sine is away from 0 (the step-2
        # denominator), and ε3 ≤ ε2 (the steps start the turn on the side of Γ
        # that such a load has).
        if min(er1, er2, er3) - kx2 > 0.05 and abs(math.sin(d)) > 0.05 and er3 <= er2:
            break
    ref = layered_reference(er1, er2, er3, theta, d, te)
    # The program's π shifts TM's start angle: the same as a slab longer by π − 3.14159265358.
    shifted = layered_reference(er1, er2, er3, theta, d + PI_SHORT, te) if not te else ref
    case = Case("layered-" + ("TE" if te else "TM"), {"er": (er1, er2, er3), "theta": theta, "d": d})
    sc.add("click Command13", f"click {'Option3' if te else 'Option4'}", f"paste Text7 {text(er1)}",
           f"paste Text9 {text(er2)}", f"paste Text10 {text(er3)}", f"paste Text11 {text(theta)}",
           f"paste Text12 {text(d)}")
    names = []
    for step in range(1, 6):
        sc.add("click Command14")
        pair = (f"Label57 step{step}", f"Label58 step{step}")
        for n, label in zip(pair, ("Label57", "Label58")):
            sc.read(case, n, label)
        names += pair
    sc.add("click Command15")
    sc.get(case, "Form5.Label2")
    sc.add("close Form5")

    def tol(key, value_of):
        return 1e-10 + 1e-12 * abs(value_of(ref)) + 2 * abs(value_of(shifted) - value_of(ref))

    case.near("layered: z3 (step 1)", "Label57 step1", ref["z3"], tol("z3", lambda r: r["z3"]))
    case.exact("layered: step 1 reactance", "Label58 step1", "0")
    case.near("layered: Z at B (step 2)", "Label57 step2", ref["zb"].real, tol("zb", lambda r: r["zb"].real))
    case.near("layered: Z at B (step 2)", "Label58 step2", ref["zb"].imag, tol("zb", lambda r: r["zb"].imag))
    case.near("layered: |Γ| at C (step 3)", "Label57 step3", abs(ref["gc"]), tol("gc", lambda r: abs(r["gc"])))
    if abs(ref["gc"]) > 1e-6:
        # The angle is atan(..) + the program's π on the left half.
        case.near("layered: angle at C (step 3)", "Label58 step3", float(np.angle(ref["gc"])),
                  1e-10 + 1.1 * PI_SHORT + 2 * abs(angle_gap(float(np.angle(shifted["gc"])), float(np.angle(ref["gc"]))))
                  + 1e-12, angle_gap)
    case.near("layered: Γ(0−) (step 4)", "Label57 step4", ref["gc"].real, tol("gc", lambda r: r["gc"].real))
    case.near("layered: Γ(0−) (step 4)", "Label58 step4", ref["gc"].imag, tol("gc", lambda r: r["gc"].imag))
    case.near("layered: Γ(d−) (step 5)", "Label57 step5", ref["gd"], tol("gd", lambda r: r["gd"]))
    case.exact("layered: step 5 imaginary part", "Label58 step5", "0")
    # The window takes the angles of ΓC and Γ2 as atan(..) + the program's π.
    rho_pi = ref["rho"] * 1.1 * PI_SHORT * (abs(ref["gc"]) / abs(1 + ref["gc"]) + abs(ref["g2"]) / abs(1 + ref["g2"]))
    case.near("layered: amplitude ratio v2/v1", "Form5.Label2", ref["rho"],
              1e-12 * ref["rho"] + rho_pi + 2 * abs(shifted["rho"] - ref["rho"]) + 1e-13)
    case.cut10 = tuple(n for n in names if n not in ("Label58 step3",))
    return case



def check_cut(case, report, names, places):
    """A cut result has at most `places` decimals."""
    for name in names:
        v = parse(case.shown[name])
        if v is None or abs(v) >= 1e4:
            continue
        scaled = v * 10**places
        if abs(scaled - round(scaled)) > 1e-4 * max(1.0, abs(scaled)) * 1e-6 + 1e-3:
            report.failures.append(f"{case.kind} {case.inputs}: {name} shows {case.shown[name]}, not cut to {places} places")


GENERATORS = {
    "conversion-impedance": (lambda sc, rng: case_conversion(sc, rng, False), 3),
    "conversion-admittance": (lambda sc, rng: case_conversion(sc, rng, True), 2),
    "reflection": (case_reflection, 3),
    "tracking-impedance": (lambda sc, rng: case_tracking(sc, rng, False), 2),
    "tracking-admittance": (lambda sc, rng: case_tracking(sc, rng, True), 2),
    "line": (case_line, 3),
    "standing": (case_standing, 2),
    "single-stub": (case_single_stub, 3),
    "double-stub": (case_double_stub, 3),
    "layered": (case_layered, 2),
}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--runner", required=True, help="path of smithchart-scenario")
    ap.add_argument("--seed", type=int, default=20240607)
    ap.add_argument("--cases", type=int, default=800, help="number of cases, shared out by weight")
    ap.add_argument("--only", help="comma-separated case kinds")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    kinds = [k for k in GENERATORS if not args.only or k in args.only.split(",")]
    weights = [GENERATORS[k][1] for k in kinds]
    sc = Scenario()
    cases = []
    for _ in range(args.cases):
        kind = rng.choices(kinds, weights)[0]
        cases.append(GENERATORS[kind][0](sc, rng))
    sc.run(args.runner)

    report = Report()
    for case in cases:
        report.judge(case)
        if hasattr(case, "cut10"):
            check_cut(case, report, case.cut10, 10)
        if hasattr(case, "cut12"):
            check_cut(case, report, case.cut12, 12)
    print(f"seed {args.seed}")
    report.print()
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
