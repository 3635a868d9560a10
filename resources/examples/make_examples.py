#!/usr/bin/env python3
"""Writes the design window's examples (文件 ▸ 示例) into this folder.

    python3 make_examples.py            # writes the files beside this script
    python3 make_examples.py --check    # exit 1 when a committed file differs

Every example is matched at its design frequency f0 by the arithmetic below
(Python's own complex numbers, nothing else), so each opens matched; the
measured antenna's one-port file (antenna.s1p) comes from a physical model:
a short dipole-like antenna as a series R-L-C, its radiation resistance
growing with the square of frequency. The same run writes the same bytes.
"""

import cmath
import json
import math
import os
import sys

Z0 = 50.0
LN10_20 = math.log(10) / 20


def line_input(zl, zc, gamma_l):
    """The input impedance of a line (Zc, γl) ending in zl."""
    t = cmath.tanh(gamma_l)
    return zc * (zl + zc * t) / (zc + zl * t)


def l_match(zl, f0):
    """An L-network for the load zl at f0: [element at the load, element to the source]."""
    w = 2 * math.pi * f0
    r, x = zl.real, zl.imag
    if r > Z0:
        # A shunt element at the load brings the conductance to 1/Z0, a series one takes the reactance away.
        y = 1 / zl
        g = y.real
        b = math.sqrt(g / Z0 - g * g)  # the susceptance that leaves Re(1/y) = Z0
        shunt = b - y.imag
        z = 1 / complex(g, b)
        series = -z.imag
    else:
        # A series element at the load brings the resistance so that a shunt one can finish.
        xs = math.sqrt(r * Z0 - r * r)
        seriesFirst = xs - x
        y = 1 / complex(r, xs)
        shunt = -y.imag
        return [series_element(seriesFirst, w), shunt_element(shunt, w)]
    return [shunt_element(shunt, w), series_element(series, w)]


def series_element(x, w):
    return {"kind": "series-l", "value": x / w} if x > 0 else {"kind": "series-c", "value": -1 / (w * x)}


def shunt_element(b, w):
    return {"kind": "shunt-c", "value": b / w} if b > 0 else {"kind": "shunt-l", "value": -1 / (w * b)}


def stub_match(zl, line_loss_db=0.0, stub_loss_db=0.0, short=False):
    """A line from the load and a stub across it (lengths in wavelengths) that match zl
    to Z0 at f0, the losses of both taken into account: Newton's method from the
    lossless answer."""

    def mismatch(d, s):
        z = line_input(zl, Z0, complex(line_loss_db * LN10_20, 2 * math.pi * d))
        g_s = complex(stub_loss_db * LN10_20, 2 * math.pi * s)
        stub = 1 / (Z0 * cmath.tanh(g_s)) if short else cmath.tanh(g_s) / Z0
        return (1 / z + stub) * Z0 - 1

    # The lossless answer: the first place where Re(y) = 1, by bisection.
    def re_y(d):
        return (Z0 / line_input(zl, Z0, complex(0, 2 * math.pi * d))).real - 1

    lo, hi = 1e-9, None
    steps = [i / 2000 for i in range(1, 1001)]
    prev = lo
    for d in steps:
        if re_y(prev) * re_y(d) <= 0:
            lo, hi = prev, d
            break
        prev = d
    for _ in range(200):
        mid = (lo + hi) / 2
        if re_y(lo) * re_y(mid) <= 0:
            hi = mid
        else:
            lo = mid
    d = (lo + hi) / 2
    b = -(Z0 / line_input(zl, Z0, complex(0, 2 * math.pi * d))).imag
    # open: tan(βs) = b; short: -cot(βs) = b
    beta_s = math.atan(b) if not short else math.atan(-1 / b)
    s = (beta_s / (2 * math.pi)) % 0.5
    for _ in range(60):
        m = mismatch(d, s)
        if abs(m) < 1e-15:
            break
        h = 1e-7
        jd = (mismatch(d + h, s) - m) / h
        js = (mismatch(d, s + h) - m) / h
        # Solve [Re jd, Re js; Im jd, Im js] [δd, δs] = -[Re m, Im m].
        a11, a12, a21, a22 = jd.real, js.real, jd.imag, js.imag
        det = a11 * a22 - a12 * a21
        dd = (-m.real * a22 + m.imag * a12) / det
        ds = (-a11 * m.imag + a21 * m.real) / det
        d, s = d + dd, s + ds
    return d, s


def design(f0, load, elements, start=None, stop=None, points=201):
    return {
        "format": "smithchart-design",
        "version": 1,
        "z0": Z0,
        "frequency": {"design": f0, "start": start or f0 / 2, "stop": stop or f0 * 1.5, "points": points},
        "load": load,
        "elements": elements,
    }


# ---------------------------------------------------------------- the antenna

# A short dipole-like antenna: a loss resistance, a radiation resistance of
# R_RAD at F_REF growing with (f/F_REF)², the arms' inductance and the
# capacitance of their ends, all in series; resonant at F_REF.
R_LOSS = 2.0
R_RAD = 20.0
F_REF = 145e6
L_ANT = 250e-9
C_ANT = 1 / ((2 * math.pi * F_REF) ** 2 * L_ANT)
MHZ = list(range(100, 201))  # 100 … 200 MHz in steps of 1 MHz
F0_ANTENNA = 130e6


def antenna_impedance(f):
    w = 2 * math.pi * f
    return complex(R_LOSS + R_RAD * (f / F_REF) ** 2, w * L_ANT - 1 / (w * C_ANT))


def number(v):
    return "%.12g" % v


def antenna_s1p():
    lines = [
        "! smithchart example: a measured antenna, made by resources/examples/make_examples.py",
        "! A short dipole-like antenna as a series R-L-C: R = %g ohm of loss plus a radiation"
        % R_LOSS,
        "! resistance of %g ohm at %g MHz growing with (f/%g MHz)^2, L = %g nH, C = %s pF (resonant at %g MHz)."
        % (R_RAD, F_REF / 1e6, F_REF / 1e6, L_ANT * 1e9, number(C_ANT * 1e12), F_REF / 1e6),
        "# MHz S RI R 50",
    ]
    for mhz in MHZ:
        z = antenna_impedance(mhz * 1e6)
        g = (z - Z0) / (z + Z0)
        lines.append("%d %s %s" % (mhz, number(g.real), number(g.imag)))
    return "\n".join(lines) + "\n"


def written_antenna_at(mhz):
    """The antenna's impedance at `mhz` as the file holds it (its numbers rounded as written)."""
    z = antenna_impedance(mhz * 1e6)
    g = (z - Z0) / (z + Z0)
    g = complex(float(number(g.real)), float(number(g.imag)))
    return Z0 * (1 + g) / (1 - g)


# ---------------------------------------------------------------- the examples


def examples():
    files = {}
    # An L-network: 100 + j50 Ω at 100 MHz, a shunt capacitor and a series inductor.
    zl = complex(100, 50)
    files["l-match.json"] = design(100e6, {"r": 100, "x": 50}, l_match(zl, 100e6))
    # A single stub: 25 − j40 Ω, a line and an open stub.
    zl = complex(25, -40)
    d, s = stub_match(zl)
    files["stub-match.json"] = design(
        100e6,
        {"r": 25, "x": -40},
        [
            {"kind": "line", "length": d, "unit": "wavelength"},
            {"kind": "open-stub", "length": s, "unit": "wavelength"},
        ],
    )
    # A quarter-wave transformer: 100 Ω through a λ/4 line of √(50·100) Ω.
    files["quarter-wave.json"] = design(
        100e6,
        {"r": 100, "x": 0},
        [{"kind": "line", "length": 0.25, "unit": "wavelength", "z0": math.sqrt(Z0 * 100)}],
    )
    # A lossy line and a lossy short stub: 30 + j35 Ω, both lengths found with the losses.
    zl = complex(30, 35)
    d, s = stub_match(zl, line_loss_db=0.3, stub_loss_db=0.5, short=True)
    files["lossy-stub.json"] = design(
        100e6,
        {"r": 30, "x": 35},
        [
            {"kind": "line", "length": d, "unit": "wavelength", "loss_db": 0.3},
            {"kind": "short-stub", "length": s, "unit": "wavelength", "loss_db": 0.5},
        ],
    )
    # The measured antenna, matched at 130 MHz by an L-network.
    zl = written_antenna_at(F0_ANTENNA / 1e6)
    files["antenna.json"] = design(
        F0_ANTENNA,
        {"touchstone": "antenna.s1p", "port": 1},
        l_match(zl, F0_ANTENNA),
        start=100e6,
        stop=200e6,
        points=101,
    )
    out = {name: json.dumps(d, indent=4, ensure_ascii=False) + "\n" for name, d in files.items()}
    out["antenna.s1p"] = antenna_s1p()
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    check = "--check" in sys.argv[1:]
    differs = []
    for name, text in sorted(examples().items()):
        path = os.path.join(here, name)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        differs.append(name)
            except OSError:
                differs.append(name)
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if differs:
        print("make_examples.py --check: not as the script writes them: " + ", ".join(differs))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
