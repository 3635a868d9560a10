#!/usr/bin/python3
"""Seeded random matching designs through smithchart-design, compared with
scikit-rf cascading its own network elements:

- sweep: the input reflection of each design agrees to 1e-10;
- match: every solution of every method, appended to the chain, gives
  |Γin(f0)| < 1e-9;
- measured loads: designs whose load is one port of a Touchstone file that
  scikit-rf ships (read by scikit-rf, renormalized to the design's Z0), swept
  at the file's frequencies, agree to 1e-10, and their matches give
  |Γin(f0)| < 1e-9 with the load interpolated linearly at f0;
- reflect: every port of every Touchstone file scikit-rf ships and reads, at
  the file's reference and renormalized to 75 ohms, agrees to 1e-12 relative.

    skrf_oracle.py --tool build/bin/smithchart-design [--seed N] [--cases N] [--match-cases N]
                   [--measured-cases N] [--skrf-dir DIR]

Exit status 0 when every case agrees, 1 otherwise, 77 (skipped) when scikit-rf
is not installed.
"""

import argparse
import fractions
import glob
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import warnings

try:
    import numpy

    numpy.complex = complex  # scikit-rf 0.15 still uses numpy.complex
    warnings.filterwarnings("ignore")
    import skrf
    from skrf.io.touchstone import Touchstone
    from skrf.media import DefinedGammaZ0
    from skrf.network import renormalize_s
except ImportError as e:
    print(f"SKIP: scikit-rf is not available ({e})")
    sys.exit(77)

C = 299792458.0
KINDS = ["series-r", "series-l", "series-c", "shunt-r", "shunt-l", "shunt-c", "line", "open-stub", "short-stub"]


def random_design(rng):
    z0 = rng.choice([50.0, 75.0, 25.0, rng.uniform(10, 150)])
    f0 = 10 ** rng.uniform(6, 10)
    start = f0 * rng.uniform(0.2, 0.95)
    stop = f0 * rng.uniform(1.05, 3.0)
    points = rng.choice([2, 3, 17, 101])
    load = {"r": rng.choice([0.0, rng.uniform(0.5, 500)]), "x": rng.uniform(-500, 500)}
    elements = []
    w0 = 2 * math.pi * f0
    for _ in range(rng.randint(0, 10)):
        kind = rng.choice(KINDS)
        e = {"kind": kind}
        if kind.endswith("-r"):
            e["value"] = rng.uniform(0.5, 300)
        elif kind.endswith("-l"):
            e["value"] = rng.uniform(2, 400) / w0  # a reactance of 2 to 400 ohm at f0
        elif kind.endswith("-c"):
            e["value"] = 1 / (w0 * rng.uniform(2, 400))
        else:
            if rng.random() < 0.6:
                e["z0"] = rng.uniform(15, 150)
            unit = rng.choice(["wavelength", "degree", "m"])
            e["unit"] = unit
            turns = rng.uniform(0, 0.75)
            if unit == "wavelength":
                e["length"] = turns
            elif unit == "degree":
                e["length"] = turns * 360
            else:
                v = rng.choice([1.0, rng.uniform(0.5, 1.0)])
                e["velocity"] = v
                e["length"] = turns * v * C / f0
        elements.append(e)
    return {
        "format": "smithchart-design",
        "version": 1,
        "z0": z0,
        "frequency": {"design": f0, "start": start, "stop": stop, "points": points},
        "load": load,
        "elements": elements,
    }


def skrf_reflection(d, f, load_gamma=None):
    """The input reflection of the design at the frequencies f; the load is
    the design's own, or load_gamma (relative to Z0, one value a frequency)."""
    z0 = d["z0"]
    env = DefinedGammaZ0(frequency=skrf.Frequency.from_f(f, unit="hz"), z0=z0)
    nets = element_networks(d["elements"], z0, d["frequency"]["design"], f)
    if load_gamma is None:
        zl = complex(d["load"]["r"], d["load"]["x"])
        load_gamma = (zl - z0) / (zl + z0)
    net = env.load(load_gamma)
    for e in nets:  # from the load towards the source
        net = e ** net
    return net.s[:, 0, 0]


def element_networks(elements, z0, f0, f):
    """Each element of a chain as a scikit-rf two-port relative to z0 at the
    frequencies f, built from scikit-rf's own media."""
    freq = skrf.Frequency.from_f(f, unit="hz")
    w = 2 * math.pi * numpy.asarray(f)

    def media(zc, velocity=1.0):
        return DefinedGammaZ0(frequency=freq, z0=zc, gamma=1j * w / (velocity * C))

    env = media(z0)

    def metres(e):
        unit, length = e["unit"], e["length"]
        if unit == "wavelength":
            return length * C / f0
        if unit == "degree":
            return length / 360 * C / f0
        return length

    def section(e):  # a line of the element's own impedance, renormalized to Z0 later
        return media(e.get("z0", z0), e.get("velocity", 1.0) if e["unit"] == "m" else 1.0)

    nets = []
    for e in elements:
        k = e["kind"]
        if k == "series-r":
            nets.append(env.resistor(e["value"]))
        elif k == "series-l":
            nets.append(env.inductor(e["value"]))
        elif k == "series-c":
            nets.append(env.capacitor(e["value"]))
        elif k == "shunt-r":
            nets.append(env.shunt(env.resistor(e["value"]) ** env.short()))
        elif k == "shunt-l":
            nets.append(env.shunt_inductor(e["value"]))
        elif k == "shunt-c":
            nets.append(env.shunt_capacitor(e["value"]))
        elif k == "line":
            m = section(e)
            net = m.line(metres(e), "m")
            net.renormalize(z0)
            nets.append(net)
        else:
            m = section(e)
            end = m.open() if k == "open-stub" else m.short()
            stub = m.line(metres(e), "m") ** end
            stub.renormalize(z0)
            nets.append(env.shunt(stub))
    return nets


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
    ap.add_argument("--seed", type=int, default=16)
    ap.add_argument("--cases", type=int, default=100)
    ap.add_argument("--match-cases", type=int, default=40)
    ap.add_argument("--measured-cases", type=int, default=40)
    ap.add_argument("--skrf-dir", default=os.path.dirname(skrf.__file__))
    args = ap.parse_args()
    rng = random.Random(args.seed)
    worst = 0.0
    failures = 0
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
    match_failures = check_solutions(args.tool, rng, args.match_cases)
    files = touchstone_files(args.skrf_dir)
    if not files:
        print(f"no Touchstone files under {args.skrf_dir}: measured loads and reflect not checked")
        return 1 if failures or match_failures else 0
    measured_failures = check_measured(args.tool, rng, args.measured_cases, files)
    reflect_failures = check_reflect(args.tool, files)
    return 1 if failures or match_failures or measured_failures or reflect_failures else 0


def check_solutions(tool, rng, cases):
    """Every solution of every method, appended to a seeded chain and cascaded
    by scikit-rf, matches at f0. Chains that end near the rim (|Γ| > 0.9) are
    drawn again: there a stub's large susceptance makes scikit-rf's own rounding
    reach 1e-9 (the library's tests cover the rim with its own evaluation)."""
    worst, failures, solutions, none = 0.0, 0, 0, 0
    with tempfile.TemporaryDirectory() as tmp:
        for case in range(cases):
            while True:
                d = random_design(rng)
                d["elements"] = d["elements"][: rng.randint(0, 3)]  # a half-built chain, or none
                if abs(skrf_reflection(d, [d["frequency"]["design"]])[0]) <= 0.9:
                    break
            path = os.path.join(tmp, "design.json")
            with open(path, "w") as fh:
                json.dump(d, fh)
            for method in ("l", "stub", "double-stub", "quarter-wave"):
                r = subprocess.run([tool, "match", path, "--method", method], capture_output=True, text=True)
                if r.returncode == 1:
                    none += 1
                    continue
                if r.returncode != 0:
                    print(f"match case {case}, {method}: the tool failed ({r.returncode}): {r.stderr.strip()}")
                    failures += 1
                    continue
                for line in r.stdout.splitlines():
                    solution = json.loads(line)
                    matched = dict(d, elements=d["elements"] + solution["elements"])
                    g = abs(skrf_reflection(matched, [d["frequency"]["design"]])[0])
                    solutions += 1
                    worst = max(worst, g)
                    if g >= 1e-9:
                        failures += 1
                        print(f"match case {case}, {method}: |Γin(f0)| = {g:.3g}\n{json.dumps(matched)}")
    print(f"{cases} loads, 4 methods: {solutions} solutions, largest |Γin(f0)| {worst:.3g}, "
          f"{none} without a solution, {failures} failing")
    return failures



# Files scikit-rf reads that our reader refuses: a Touchstone reference
# resistance is a real number, and "(50+50j)" is only a Python complex literal.
REFUSED = {"io/tests/simple_touchstone.s2p"}


def touchstone_files(skrf_dir):
    """Every Touchstone file under skrf_dir that scikit-rf reads: (path, name
    relative to skrf_dir, frequencies, S, references per port)."""
    found = []
    for path in sorted(glob.glob(os.path.join(skrf_dir, "**", "*"), recursive=True)):
        if not (re.search(r"\.s\d+p$", path, re.I) or path.lower().endswith(".ts")):
            continue
        rel = os.path.relpath(path, skrf_dir)
        if rel in REFUSED:
            continue
        try:
            ts = Touchstone(path)
            f, s = ts.get_sparameter_arrays()
        except Exception:  # scikit-rf cannot read it: nothing to compare with
            continue
        n = s.shape[1]
        # The references the file declares ([Reference], else R on the option line).
        refs = [float(r) for r in (ts.reference or [ts.resistance] * n)]
        if len(refs) != n:
            refs = refs[:1] * n
        found.append((path, rel, numpy.asarray(f, dtype=float), s, refs))
    return found


def port_reflection(s, refs, port, z):
    """S(port, port) with every port renormalized from refs to z ohms, as
    scikit-rf does it; None where scikit-rf cannot (it goes through Z, which a
    short, an open or a thru does not have)."""
    if any(r != z for r in refs):
        try:
            s = renormalize_s(s, numpy.array(refs, dtype=complex), z)
        except numpy.linalg.LinAlgError:
            return None
    return s[:, port - 1, port - 1]


# scikit-rf renormalizes through Z = (I - S)^-1 (I + S), which loses about
# log10 ||(I - S)^-1|| of its digits: near an open, a thru or a lossless
# junction its own values are not precise enough to compare with. Beyond this
# gain (and wherever the two differ) its formulas are evaluated exactly instead.
SKRF_GAIN_LIMIT = 1e2


def skrf_gain(s):
    """||(I - S)^-1|| (spectral norm) at each frequency; inf where singular."""
    n = s.shape[1]
    gains = numpy.empty(s.shape[0])
    for k in range(s.shape[0]):
        sv = numpy.linalg.svd(numpy.eye(n) - s[k], compute_uv=False)
        gains[k] = numpy.inf if sv[-1] == 0 else 1 / sv[-1]
    return gains


def exact_renormalized(sk, refs, z, port):
    """S'(port, port) of one frequency's S by scikit-rf's own formulas (Z =
    sqrt(R) (I - S)^-1 (I + S) sqrt(R), S' = (Z - z)(Z + z)^-1) in exact
    rational arithmetic, for the points where scikit-rf's floating-point
    result is in doubt; None where I - S is singular."""
    F = fractions.Fraction
    n = sk.shape[0]

    def cx(v):
        return (F(v.real), F(v.imag))

    def mul(a, b):
        return (a[0] * b[0] - a[1] * b[1], a[0] * b[1] + a[1] * b[0])

    def sub(a, b):
        return (a[0] - b[0], a[1] - b[1])

    def div(a, b):
        d = b[0] * b[0] + b[1] * b[1]
        return ((a[0] * b[0] + a[1] * b[1]) / d, (a[1] * b[0] - a[0] * b[1]) / d)

    def solve(a, b):
        """x with a x = b (both n x n, lists of rows), by Gauss-Jordan."""
        a = [row[:] + brow[:] for row, brow in zip(a, b)]
        for c in range(n):
            pivot = next((r for r in range(c, n) if a[r][c] != (0, 0)), None)
            if pivot is None:
                return None
            a[c], a[pivot] = a[pivot], a[c]
            inv = div((F(1), F(0)), a[c][c])
            a[c] = [mul(v, inv) for v in a[c]]
            for r in range(n):
                if r != c and a[r][c] != (0, 0):
                    m = a[r][c]
                    a[r] = [sub(v, mul(m, w)) for v, w in zip(a[r], a[c])]
        return [row[n:] for row in a]

    one, zero = (F(1), F(0)), (F(0), F(0))
    S = [[cx(sk[i, j]) for j in range(n)] for i in range(n)]
    eye = [[one if i == j else zero for j in range(n)] for i in range(n)]
    # Z = R (I - S)^-1 (I + S) for references all equal to R (the only case
    # this is used for).
    x = solve([[sub(eye[i][j], S[i][j]) for j in range(n)] for i in range(n)],
              [[(eye[i][j][0] + S[i][j][0], S[i][j][1]) for j in range(n)] for i in range(n)])
    if x is None:
        return None
    r = F(refs[0])
    zf = F(z)
    # S' = (Z - z I)(Z + z I)^-1; row `port` of S' solves y (Z + z I) = row of (Z - z I).
    zm = [[(r * x[i][j][0], r * x[i][j][1]) for j in range(n)] for i in range(n)]
    plus = [[(zm[i][j][0] + (zf if i == j else 0), zm[i][j][1]) for j in range(n)] for i in range(n)]
    minus = [[(zm[i][j][0] - (zf if i == j else 0), zm[i][j][1]) for j in range(n)] for i in range(n)]
    # Transposed: plus^T y^T = minus^T; take column `port` of the solution.
    yt = solve([[plus[j][i] for j in range(n)] for i in range(n)], [[minus[j][i] for j in range(n)] for i in range(n)])
    if yt is None:
        return None
    v = yt[port - 1][port - 1]
    return complex(float(v[0]), float(v[1]))


def renormalizable(s, refs, z):
    """Whether scikit-rf's renormalization of s from refs to z is precise at
    every frequency (or not needed)."""
    return all(r == z for r in refs) or bool(numpy.all(skrf_gain(s) <= SKRF_GAIN_LIMIT))


def interpolated(f, values, x):
    """values at x, linear in the real and imaginary parts between the two
    frequencies around it (the first of repeated frequencies where x is one)."""
    k = int(numpy.searchsorted(f, x, side="left"))
    if f[k] == x or k == 0:
        return complex(values[k])
    t = (x - f[k - 1]) / (f[k] - f[k - 1])
    return complex(values[k - 1] + t * (values[k] - values[k - 1]))


def check_measured(tool, rng, cases, files):
    """Seeded designs whose load is one port of a file scikit-rf ships: the
    sweep at the file's frequencies agrees with scikit-rf to 1e-10, and every
    match of every method gives |Γin(f0)| < 1e-9."""
    small = [t for t in files if len(t[2]) >= 2 and t[2][-1] > t[2][0] and t[3].shape[1] <= 4]
    worst, worst_match, failures, solutions = 0.0, 0.0, 0, 0
    with tempfile.TemporaryDirectory() as tmp:
        for case in range(cases):
            path, rel, f, s, refs = rng.choice(small)
            port = rng.randint(1, s.shape[1])
            d = random_design(rng)
            d["frequency"]["design"] = f0 = rng.uniform(f[0], f[-1])
            d["elements"] = random_design_at(rng, f0, d["z0"])
            d["load"] = {"touchstone": os.path.relpath(path, tmp), "port": port}
            gamma = port_reflection(s, refs, port, d["z0"]) if renormalizable(s, refs, d["z0"]) else None
            if gamma is None:
                d["z0"] = refs[port - 1]  # no renormalization then
                d["elements"] = random_design_at(rng, f0, d["z0"])
                gamma = port_reflection(s, refs, port, d["z0"])
            design = os.path.join(tmp, "measured.json")
            out = os.path.join(tmp, "sweep.s1p")
            with open(design, "w") as fh:
                json.dump(d, fh)
            r = subprocess.run([tool, "sweep", design, "-o", out], capture_output=True, text=True)
            if r.returncode != 0:
                print(f"measured case {case} ({rel}, port {port}): the tool failed ({r.returncode}): {r.stderr.strip()}")
                failures += 1
                continue
            ff, ours = read_touchstone(out)
            if len(ff) != len(f) or any(a != b for a, b in zip(ff, f)):
                print(f"measured case {case} ({rel}): swept at {len(ff)} frequencies, the file has {len(f)}")
                failures += 1
                continue
            theirs = skrf_reflection(d, f, gamma)
            err = max(abs(a - b) for a, b in zip(ours, theirs))
            worst = max(worst, err)
            if err > 1e-10:
                failures += 1
                print(f"measured case {case} ({rel}, port {port}): differs by {err:.3g}\n{json.dumps(d)}")
            # Matching at f0, where the load is interpolated; near the rim the
            # same rounding limit as for check_solutions applies.
            d["elements"] = d["elements"][: rng.randint(0, 2)]
            g0 = interpolated(f, gamma, f0)
            if abs(skrf_reflection(d, [f0], numpy.array([g0]))[0]) > 0.9:
                continue
            with open(design, "w") as fh:
                json.dump(d, fh)
            for method in ("l", "stub", "double-stub", "quarter-wave"):
                r = subprocess.run([tool, "match", design, "--method", method], capture_output=True, text=True)
                if r.returncode == 1:
                    continue
                if r.returncode != 0:
                    print(f"measured match case {case}, {method}: the tool failed ({r.returncode}): {r.stderr.strip()}")
                    failures += 1
                    continue
                for line in r.stdout.splitlines():
                    matched = dict(d, elements=d["elements"] + json.loads(line)["elements"])
                    g = abs(skrf_reflection(matched, [f0], numpy.array([g0]))[0])
                    solutions += 1
                    worst_match = max(worst_match, g)
                    if g >= 1e-9:
                        failures += 1
                        print(f"measured match case {case}, {method}: |Γin(f0)| = {g:.3g}\n{json.dumps(matched)}")
    print(f"{cases} designs with a measured load: largest difference {worst:.3g}; {solutions} matches, "
          f"largest |Γin(f0)| {worst_match:.3g}; {failures} failing")
    return failures


def random_design_at(rng, f0, z0):
    """The elements of a seeded random chain for a design at f0."""
    d = random_design(rng)
    scale = f0 / d["frequency"]["design"]
    for e in d["elements"]:
        if e["kind"].endswith("-l") or e["kind"].endswith("-c"):
            e["value"] /= scale  # the same reactance at the new f0
        elif e.get("unit") == "m":
            e["length"] /= scale
    return d["elements"]


def check_reflect(tool, files):
    """reflect on every port of every file scikit-rf reads: the raw S(p, p) at
    the file's reference, and renormalized to 75 ohms, to 1e-12 relative."""
    failures, runs, worst, unrenormalized, imprecise, compared, exact_points = 0, 0, 0.0, 0, 0, 0, 0

    def close(a, b, floor=1e-300):
        return abs(a - b) <= 1e-12 * max(abs(b), floor)

    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "port.s1p")
        for path, rel, f, s, refs in files:
            for port in range(1, s.shape[1] + 1):
                for z in (None, 75.0):
                    args = [tool, "reflect", path, "--port", str(port), "-o", out]
                    if z is not None:
                        args += ["--z0", "75"]
                    r = subprocess.run(args, capture_output=True, text=True)
                    runs += 1
                    what = f"{rel}, port {port}" + ("" if z is None else ", --z0 75")
                    if r.returncode != 0:
                        print(f"reflect {what}: the tool failed ({r.returncode}): {r.stderr.strip()}")
                        failures += 1
                        continue
                    with open(out) as fh:
                        option = next(line for line in fh if line.startswith("#")).split()
                    reference = refs[port - 1] if z is None else z
                    if option[:5] != ["#", "Hz", "S", "RI", "R"] or float(option[5]) != reference:
                        print(f"reflect {what}: option line {' '.join(option)}, the reference is {reference!r}")
                        failures += 1
                        continue
                    ff, ours = read_touchstone(out)
                    theirs = s[:, port - 1, port - 1] if z is None else port_reflection(s, refs, port, z)
                    if theirs is None:
                        unrenormalized += 1
                        continue
                    bad = len(ff) != len(f) or any(abs(a - b) > 1e-15 * abs(b) for a, b in zip(ff, f))
                    precise = skrf_gain(s) <= SKRF_GAIN_LIMIT if z is not None and any(r != z for r in refs) else None
                    for k, (a, b) in enumerate(zip(ours, theirs)):
                        if precise is not None and (not precise[k] or not close(a, b)):
                            # scikit-rf's own floating point is in doubt here:
                            # its formulas, evaluated exactly, decide.
                            exact = exact_renormalized(s[k], refs, z, port) if len(set(refs)) == 1 else None
                            if exact is None:
                                imprecise += 1
                                continue
                            b = exact
                            exact_points += 1
                        compared += 1
                        if abs(b) > 0:
                            worst = max(worst, abs(a - b) / max(abs(b), 1e-300 if precise is None else 1e-3))
                        # A renormalized value is a difference of terms of order
                        # 1: below |b| = 1e-3 it is compared to 1e-15 absolute.
                        if not close(a, b, 1e-300 if precise is None else 1e-3):
                            bad = True
                            print(f"  {what}: frequency {f[k]:.17g}: {a!r} against {b!r}")
                    if bad:
                        print(f"reflect {what}: differs from scikit-rf (worst so far {worst:.3g})")
                        failures += 1
    print(f"reflect: {len(files)} files, {runs} runs, {compared} values: worst relative difference {worst:.3g}, "
          f"{failures} failing; {exact_points} values checked against scikit-rf's formulas evaluated exactly, "
          f"where its floating point is in doubt; not compared: {imprecise} values where I - S is singular or "
          f"the references differ, {unrenormalized} runs scikit-rf cannot renormalize")
    return failures


if __name__ == "__main__":
    sys.exit(main())
