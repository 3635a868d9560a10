#!/usr/bin/python3
"""Reading Touchstone files: ours (touchstone-bench) against scikit-rf in the
same run, on the largest multi-port files scikit-rf ships, and our read time of
a generated 50 MB file. Prints a table against the targets and writes JSON.

    bench/touchstone.py --build build [--out build/bench-touchstone.json] [--rounds N] [--cpu K]
"""

import argparse
import glob
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
import warnings

SKRF_DIR = "/usr/lib/python3/dist-packages/skrf"


def run_json(cmd):
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=1800)
    if out.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed: {out.stderr[-2000:]}")
    return json.loads([l for l in out.stdout.splitlines() if l.startswith("{")][-1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--out")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--files", type=int, default=4, help="how many of the largest multi-port files")
    ap.add_argument("--cpu", type=int, help="the processor both readers run on (the first this process may use)")
    args = ap.parse_args()
    # Both readers on one processor: on a shared machine the processors are
    # not alike (another guest's load on a sibling thread slows one of them,
    # and our reader, which keeps the execution units busy, more than
    # scikit-rf), and a child process could land on either.
    cpu = args.cpu if args.cpu is not None else min(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {cpu})
    bench = os.path.join(args.build, "bin", "touchstone-bench")
    out_path = args.out or os.path.join(args.build, "bench-touchstone.json")

    import numpy

    numpy.complex = complex  # scikit-rf 0.15.4 still calls numpy.complex
    warnings.filterwarnings("ignore")
    import skrf
    from skrf.io.touchstone import Touchstone

    multi = [f for f in glob.glob(os.path.join(SKRF_DIR, "**", "*"), recursive=True)
             if (m := re.search(r"\.s(\d+)p$", f, re.I)) and int(m.group(1)) >= 3]
    multi.sort(key=os.path.getsize, reverse=True)
    files = multi[: args.files]
    figures = {"load_average_at_start": os.getloadavg()[0], "cpu": cpu, "files": {}}

    # Interleaved rounds so that both readers see the same load on a shared
    # machine. Wall time there is mostly waiting for a core, so each side is
    # given as its median CPU time and its best (least disturbed) wall time.
    ours = {f: {"wall": [], "best": [], "cpu": [], "cpu_best": [], "cold": []} for f in files}
    theirs = {f: {"wall": [], "cpu": [], "parse_cpu": []} for f in files}
    for _ in range(args.rounds):
        r = run_json([bench, "read", "--runs", "5", *files])
        for entry in r["files"]:
            ours[entry["file"]]["wall"].append(entry["median_ms"])
            ours[entry["file"]]["best"].append(entry["best_ms"])
            ours[entry["file"]]["cpu"].append(entry["cpu_median_ms"])
            ours[entry["file"]]["cpu_best"].append(entry["cpu_best_ms"])
            ours[entry["file"]]["cold"].append(entry["cold_cpu_ms"])
        for f in files:
            for _ in range(3):
                t0, c0 = time.perf_counter(), time.process_time()
                skrf.Network(f)
                theirs[f]["wall"].append((time.perf_counter() - t0) * 1e3)
                theirs[f]["cpu"].append((time.process_time() - c0) * 1e3)
                c0 = time.process_time()
                Touchstone(f)
                theirs[f]["parse_cpu"].append((time.process_time() - c0) * 1e3)
    rows = []
    for f in files:
        o, t = ours[f], theirs[f]
        fig = {
            "bytes": os.path.getsize(f),
            "ours_cpu_median_ms": statistics.median(o["cpu"]),
            # The first read of each process, which also pays for its first
            # pages of memory and code (scikit-rf's process is long warm).
            "ours_cold_cpu_median_ms": statistics.median(o["cold"]),
            "ours_wall_median_ms": statistics.median(o["wall"]),
            "ours_wall_best_ms": min(o["best"]),
            "skrf_network_cpu_median_ms": statistics.median(t["cpu"]),
            "skrf_network_wall_median_ms": statistics.median(t["wall"]),
            "skrf_network_wall_best_ms": min(t["wall"]),
            "skrf_touchstone_cpu_median_ms": statistics.median(t["parse_cpu"]),
            # The least CPU time of each side: what a read costs when the
            # other loads of a shared machine leave it alone.
            "ours_cpu_best_ms": min(o["cpu_best"]),
            "skrf_network_cpu_best_ms": min(t["cpu"]),
        }
        fig["ratio_cpu"] = fig["skrf_network_cpu_median_ms"] / fig["ours_cpu_median_ms"]
        fig["ratio_best_wall"] = fig["skrf_network_wall_best_ms"] / fig["ours_wall_best_ms"]
        fig["ratio_cpu_touchstone_only"] = fig["skrf_touchstone_cpu_median_ms"] / fig["ours_cpu_median_ms"]
        fig["ratio_cpu_best"] = fig["skrf_network_cpu_best_ms"] / fig["ours_cpu_best_ms"]
        figures["files"][os.path.relpath(f, SKRF_DIR)] = fig
        rows.append((os.path.relpath(f, SKRF_DIR), fig))

    with tempfile.TemporaryDirectory() as tmp:
        big = os.path.join(tmp, "generated.s4p")
        gen = run_json([bench, "generate", big, "--mb", "50", "--ports", "4"])
        r = run_json([bench, "read", "--runs", "3", "--warmup", "0", big])["files"][0]
        figures["generated_50mb"] = {"bytes": gen["bytes"], "frequencies": r["frequencies"],
                                     "median_ms": r["median_ms"], "best_ms": r["best_ms"],
                                     "cpu_median_ms": r["cpu_median_ms"]}

    print(f"machine: {os.cpu_count()} CPUs, load average {figures['load_average_at_start']:.2f} at the start; "
          f"both readers on CPU {cpu}")
    print(f"{'file':<34} {'ours CPU':>9} {'skrf CPU':>9} {'ratio':>6} {'ours best':>10} {'skrf best':>10} {'ratio':>6}"
          f" {'least CPU ratio':>16} {'ours first':>11}  target >= 10 x")
    for name, fig in rows:
        print(f"{name:<34} {fig['ours_cpu_median_ms']:>9.2f} {fig['skrf_network_cpu_median_ms']:>9.2f} "
              f"{fig['ratio_cpu']:>6.1f} {fig['ours_wall_best_ms']:>10.2f} {fig['skrf_network_wall_best_ms']:>10.2f} "
              f"{fig['ratio_best_wall']:>6.1f} {fig['ratio_cpu_best']:>16.1f} {fig['ours_cold_cpu_median_ms']:>11.2f}  "
              f"{'yes' if min(fig['ratio_cpu'], fig['ratio_best_wall']) >= 10 else 'NO'}")
    print("(ms; CPU: medians of process CPU time; best: fastest wall time; least CPU: the least CPU time of a read on "
          "each side; ours first: the CPU time of the first read in each of our processes, not in the ratios, as "
          "scikit-rf's process is warm; scikit-rf: skrf.Network(file))")
    g = figures["generated_50mb"]
    print(f"generated 50 MB 4-port file ({g['frequencies']} frequencies): median {g['median_ms']:.0f} ms, "
          f"best {g['best_ms']:.0f} ms, CPU {g['cpu_median_ms']:.0f} ms  target < 1000 ms  "
          f"{'yes' if g['median_ms'] < 1000 else 'NO'}")
    figures["targets_met"] = all(min(f["ratio_cpu"], f["ratio_best_wall"]) >= 10 for _, f in rows) and g["median_ms"] < 1000
    with open(out_path, "w") as f:
        json.dump(figures, f, indent=2)
    print(f"JSON: {out_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
