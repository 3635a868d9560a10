#!/usr/bin/python3
"""Seeded random amplifier designs through `smithchart-design sweep`, compared
with scikit-rf cascading the same networks: the input network's elements, the
device and the output network's elements in reverse (its first element sits
at the load), each element built from scikit-rf's own media.

- typed devices (potentially unstable ones too) at random reference
  impedances, with random input and output networks: the whole amplifier's S
  at every sweep frequency agrees to 1e-10 (relative to max(1, |S|));
- measured devices, two-port files scikit-rf ships, at the file's own
  reference: swept at the file's frequencies, the same agreement.

    amplifier_skrf_oracle.py --tool build/bin/smithchart-design [--seed N] [--cases N]
                             [--measured-cases N] [--skrf-dir DIR]

Exit status 0 when every case agrees, 1 otherwise, 77 (skipped) when
scikit-rf is not installed.
"""

import argparse
import json
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skrf_oracle as base  # noqa: E402  (exits 77 itself without scikit-rf)

numpy = base.numpy
skrf = base.skrf


def polar(m, degrees):
    return complex(m * math.cos(math.radians(degrees)), m * math.sin(math.radians(degrees)))


def random_device(rng):
    d = {
        "s11": [rng.uniform(0, 0.98), rng.uniform(-180, 180)],
        "s21": [rng.uniform(0.3, 6), rng.uniform(-180, 180)],
        "s12": [rng.choice([0.0, rng.uniform(0, 0.3)]), rng.uniform(-180, 180)],
        "s22": [rng.uniform(0, 0.98), rng.uniform(-180, 180)],
    }
    if rng.random() < 0.5:
        d["noise"] = {"nf_min_db": rng.uniform(0.2, 3), "gamma_opt": [rng.uniform(0, 0.9), rng.uniform(-180, 180)],
                      "rn": rng.uniform(2, 80)}
    return d


def amplifier_design(rng):
    d = base.random_design(rng)
    f0, z0 = d["frequency"]["design"], d["z0"]
    return {
        "format": "smithchart-design",
        "version": 2,
        "z0": z0,
        "frequency": d["frequency"],
        "device": random_device(rng),
        "input": base.random_design_at(rng, f0, z0)[: rng.randint(0, 4)],
        "output": base.random_design_at(rng, f0, z0)[: rng.randint(0, 4)],
    }


def typed_s(device, count):
    s = numpy.array([[polar(*device["s11"]), polar(*device["s12"])], [polar(*device["s21"]), polar(*device["s22"])]])
    return numpy.broadcast_to(s, (count, 2, 2)).copy()


def skrf_whole(d, f, device_s):
    """The whole amplifier's S by scikit-rf: input ** device ** output reversed."""
    z0, f0 = d["z0"], d["frequency"]["design"]
    freq = skrf.Frequency.from_f(f, unit="hz")
    net = skrf.Network(frequency=freq, s=device_s, z0=z0)
    for e in reversed(base.element_networks(d["input"], z0, f0, f)):
        net = e ** net
    for e in reversed(base.element_networks(d["output"], z0, f0, f)):
        net = net ** e
    return net.s


def read_two_port(path):
    f, s = [], []
    with open(path) as fh:
        for line in fh:
            if line.startswith("!") or line.startswith("#"):
                continue
            v = [float(t) for t in line.split()]
            f.append(v[0])
            s11, s21, s12, s22 = (complex(v[k], v[k + 1]) for k in (1, 3, 5, 7))
            s.append([[s11, s12], [s21, s22]])
    return f, numpy.array(s)


def compare(tool, tmp, d, label, device_s_of):
    """Runs the sweep of d and compares it with scikit-rf; the largest scaled
    difference, or None when the tool failed or swept elsewhere."""
    path = os.path.join(tmp, "amplifier.json")
    out = os.path.join(tmp, "amplifier.s2p")
    with open(path, "w") as fh:
        json.dump(d, fh)
    r = subprocess.run([tool, "sweep", path, "-o", out], capture_output=True, text=True)
    if r.returncode != 0:
        print(f"{label}: the tool failed ({r.returncode}): {r.stderr.strip()}")
        return None
    f, ours = read_two_port(out)
    device_s = device_s_of(f)
    if device_s is None:
        print(f"{label}: swept at {len(f)} frequencies, not the file's")
        return None
    theirs = skrf_whole(d, f, device_s)
    return float(numpy.max(numpy.abs(ours - theirs) / numpy.maximum(1.0, numpy.abs(theirs))))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--seed", type=int, default=26)
    ap.add_argument("--cases", type=int, default=100)
    ap.add_argument("--measured-cases", type=int, default=30)
    ap.add_argument("--skrf-dir", default=os.path.dirname(skrf.__file__))
    args = ap.parse_args()
    rng = random.Random(args.seed)
    failures, worst = 0, 0.0
    with tempfile.TemporaryDirectory() as tmp:
        for case in range(args.cases):
            d = amplifier_design(rng)
            points = d["frequency"]["points"]
            err = compare(args.tool, tmp, d, f"case {case}",
                          lambda f: typed_s(d["device"], len(f)) if len(f) == points else None)
            if err is None or err > 1e-10:
                failures += 1
                if err is not None:
                    print(f"case {case}: differs by {err:.3g}\n{json.dumps(d)}")
                continue
            worst = max(worst, err)
        print(f"{args.cases} amplifiers, seed {args.seed}: largest difference {worst:.3g}, {failures} failing")

        # Two-port files at one reference for both ports, with rising frequencies.
        files = [t for t in base.touchstone_files(args.skrf_dir)
                 if t[3].shape[1] == 2 and len(t[2]) >= 2 and t[2][-1] > t[2][0] and t[4][0] == t[4][1]]
        measured_failures, measured_worst = 0, 0.0
        for case in range(args.measured_cases if files else 0):
            path, rel, f, s, refs = rng.choice(files)
            d = amplifier_design(rng)
            d["z0"] = refs[0]
            d["frequency"]["design"] = f0 = rng.uniform(f[0], f[-1])
            d["input"] = base.random_design_at(rng, f0, d["z0"])[: rng.randint(0, 3)]
            d["output"] = base.random_design_at(rng, f0, d["z0"])[: rng.randint(0, 3)]
            d["device"] = {"touchstone": os.path.relpath(path, tmp)}
            err = compare(args.tool, tmp, d, f"measured case {case} ({rel})",
                          lambda ff: s if len(ff) == len(f) and all(a == b for a, b in zip(ff, f)) else None)
            if err is None or err > 1e-10:
                measured_failures += 1
                if err is not None:
                    print(f"measured case {case} ({rel}): differs by {err:.3g}\n{json.dumps(d)}")
                continue
            measured_worst = max(measured_worst, err)
        print(f"{args.measured_cases if files else 0} amplifiers with a measured device ({len(files)} files): "
              f"largest difference {measured_worst:.3g}, {measured_failures} failing")
    return 1 if failures or measured_failures or not files else 0


if __name__ == "__main__":
    sys.exit(main())
