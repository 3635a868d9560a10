#!/usr/bin/python3
"""Seeded random matching designs with the fields of real parts, through
smithchart-design sweep, compared with scikit-rf:

- a load given as a circuit (series or parallel R-L, R-C, R-L-C) against
  scikit-rf's own resistor, inductor and capacitor networks, put in series
  or across the line before the termination;
- lossy lines and stubs against scikit-rf's DefinedGammaZ0 medium with
  gamma = alpha + j beta, alpha from the element's loss_db at f0 grown with
  the root of f/f0, the characteristic impedance real;
- inductors and capacitors of a finite Q against scikit-rf's resistor of
  omega L/Q (or 1/(omega C Q)) in series with the inductor (capacitor).

The input reflection of every design agrees to 1e-10.

    skrf_circuits_oracle.py --tool build/bin/smithchart-design [--seed N] [--cases N]

Exit status 0 when every case agrees, 1 otherwise, 77 (skipped) when scikit-rf
is not installed.
"""

import argparse
import json
import math
import os
import random
import subprocess
import sys
import tempfile
import warnings

try:
    import numpy

    numpy.complex = complex  # scikit-rf 0.15 still uses numpy.complex
    warnings.filterwarnings("ignore")
    import skrf
    from skrf.media import DefinedGammaZ0
except ImportError as e:
    print(f"SKIP: scikit-rf is not available ({e})")
    sys.exit(77)

C = 299792458.0
KINDS = ["series-r", "series-l", "series-c", "shunt-r", "shunt-l", "shunt-c", "line", "open-stub", "short-stub"]
MODELS = ["series-rl", "series-rc", "series-rlc", "parallel-rl", "parallel-rc", "parallel-rlc"]


def random_design(rng):
    z0 = rng.choice([50.0, 75.0, rng.uniform(10, 150)])
    f0 = 10 ** rng.uniform(6, 10)
    w0 = 2 * math.pi * f0
    model = rng.choice(MODELS)
    load = {"model": model, "r": rng.choice([rng.uniform(1, 30), rng.uniform(30, 500)])}
    if "l" in model[model.index("-"):]:
        load["l"] = rng.uniform(2, 400) / w0
    if model.endswith("c"):
        load["c"] = 1 / (w0 * rng.uniform(2, 400))
    elements = []
    for _ in range(rng.randint(0, 8)):
        kind = rng.choice(KINDS)
        e = {"kind": kind}
        if kind.endswith("-r"):
            e["value"] = rng.uniform(0.5, 300)
        elif kind.endswith("-l") or kind.endswith("-c"):
            e["value"] = rng.uniform(2, 400) / w0 if kind.endswith("-l") else 1 / (w0 * rng.uniform(2, 400))
            if rng.random() < 0.7:
                e["q"] = rng.choice([rng.uniform(0.5, 5), rng.uniform(5, 500)])
        else:
            if rng.random() < 0.6:
                e["z0"] = rng.uniform(15, 150)
            unit = rng.choice(["wavelength", "degree", "m"])
            e["unit"] = unit
            turns = rng.uniform(0.01, 0.75)
            if unit == "wavelength":
                e["length"] = turns
            elif unit == "degree":
                e["length"] = turns * 360
            else:
                v = rng.choice([1.0, rng.uniform(0.5, 1.0)])
                e["velocity"] = v
                e["length"] = turns * v * C / f0
            if rng.random() < 0.8:
                e["loss_db"] = rng.choice([0.0, rng.uniform(0, 1), rng.uniform(1, 20)])
        elements.append(e)
    return {
        "format": "smithchart-design",
        "version": 1,
        "z0": z0,
        "frequency": {"design": f0, "start": f0 * rng.uniform(0.2, 0.95), "stop": f0 * rng.uniform(1.05, 3.0),
                      "points": rng.choice([2, 3, 17, 101])},
        "load": load,
        "elements": elements,
    }


def skrf_reflection(d, f):
    z0, f0 = d["z0"], d["frequency"]["design"]
    freq = skrf.Frequency.from_f(f, unit="hz")
    fa = numpy.asarray(f)
    w = 2 * math.pi * fa
    env = DefinedGammaZ0(frequency=freq, z0=z0)

    def metres(e):
        unit, length = e["unit"], e["length"]
        if unit == "wavelength":
            return length * C / f0
        if unit == "degree":
            return length / 360 * C / f0
        return length

    def section(e):
        v = e.get("velocity", 1.0) if e["unit"] == "m" else 1.0
        alpha = e.get("loss_db", 0.0) * math.log(10) / 20 * numpy.sqrt(fa / f0) / metres(e)  # Np/m
        m = DefinedGammaZ0(frequency=freq, z0=e.get("z0", z0), gamma=alpha + 1j * w / (v * C))
        return m.line(metres(e), "m")

    def lossy_part(kind, value, q):  # the series resistance of a part of quality factor q, then the part
        part = env.inductor(value) if kind == "l" else env.capacitor(value)
        if q is None:
            return part
        r = w * value / q if kind == "l" else 1 / (w * value * q)
        return env.resistor(r) ** part

    # The load: the circuit in series before a short, or across the line before an open.
    ld = d["load"]
    parts = [env.resistor(ld["r"])]
    if "l" in ld:
        parts.append(env.inductor(ld["l"]))
    if "c" in ld:
        parts.append(env.capacitor(ld["c"]))
    if ld["model"].startswith("series"):
        net = parts[0]
        for p in parts[1:]:
            net = net ** p
        net = net ** env.short()
    else:
        net = env.open()
        for p in parts:
            net = env.shunt(p ** env.short()) ** net
    for e in d["elements"]:
        k = e["kind"]
        if k == "series-r":
            el = env.resistor(e["value"])
        elif k in ("series-l", "series-c"):
            el = lossy_part(k[-1], e["value"], e.get("q"))
        elif k == "shunt-r":
            el = env.shunt(env.resistor(e["value"]) ** env.short())
        elif k in ("shunt-l", "shunt-c"):
            el = env.shunt(lossy_part(k[-1], e["value"], e.get("q")) ** env.short())
        elif k == "line":
            el = section(e)
            el.renormalize(z0)
        else:
            stub = section(e)
            stub = stub ** (DefinedGammaZ0(frequency=freq, z0=e.get("z0", z0)).open() if k == "open-stub"
                            else DefinedGammaZ0(frequency=freq, z0=e.get("z0", z0)).short())
            stub.renormalize(z0)
            el = env.shunt(stub)
        net = el ** net
    return net.s[:, 0, 0]


def read_touchstone(path):
    f, g = [], []
    with open(path) as fh:
        for line in fh:
            if line.startswith("!") or line.startswith("#"):
                continue
            a, b, c = (float(t) for t in line.split())
            f.append(a)
            g.append(complex(b, c))
    return f, g


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--seed", type=int, default=30)
    ap.add_argument("--cases", type=int, default=150)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    worst, failures = 0.0, 0
    with tempfile.TemporaryDirectory() as tmp:
        for case in range(args.cases):
            d = random_design(rng)
            path = os.path.join(tmp, "design.json")
            out = os.path.join(tmp, "sweep.s1p")
            with open(path, "w") as fh:
                json.dump(d, fh)
            r = subprocess.run([args.tool, "sweep", path, "-o", out], capture_output=True, text=True)
            if r.returncode != 0:
                print(f"case {case}: the tool failed ({r.returncode}): {r.stderr.strip()}")
                failures += 1
                continue
            f, ours = read_touchstone(out)
            theirs = skrf_reflection(d, f)
            err = max(abs(a - b) for a, b in zip(ours, theirs))
            worst = max(worst, err)
            if err > 1e-10 or len(f) != d["frequency"]["points"]:
                failures += 1
                print(f"case {case}: differs by {err:.3g}\n{json.dumps(d)}")
    print(f"{args.cases} designs, seed {args.seed}: largest difference {worst:.3g}, {failures} failing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
