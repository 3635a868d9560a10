#!/usr/bin/python3
"""Runs the benchmarks and prints them as a table against their targets; the
same figures go to a JSON file.

    bench/run.py --build build [--out build/bench.json] [--quick]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run_json(cmd, env=None, timeout=1800):
    out = subprocess.run(cmd, env=env, capture_output=True, timeout=timeout)
    if out.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed ({out.returncode}): {out.stderr.decode(errors='replace')[-2000:]}")
    # The last JSON object the program printed, on one line or over several.
    text = out.stdout.decode()
    lines = text.splitlines(keepends=True)
    decoder = json.JSONDecoder()
    for i in reversed(range(len(lines))):
        if lines[i].startswith("{"):
            try:
                return decoder.raw_decode("".join(lines[i:]))[0]
            except json.JSONDecodeError:
                continue
    raise RuntimeError(f"{' '.join(cmd)} printed no JSON object: {text[-2000:]}")


def startup_runs(bench, env, runs, extra=()):
    results = []
    for _ in range(runs):
        e = dict(env)
        e["SMITH_BENCH_T0_NS"] = str(time.monotonic_ns())  # CLOCK_MONOTONIC, as the child reads it
        results.append(run_json([bench, "startup", *extra], env=e))
    keys = ("to_splash_ms", "click_to_main_ms", "to_main_ms", "cpu_to_splash_ms", "rss_splash_kb", "rss_main_kb")
    summary = {k: statistics.median(r[k] for r in results) for k in keys}
    summary["to_splash_ms_min"] = min(r["to_splash_ms"] for r in results)
    summary["platform"] = results[0]["platform"]
    summary["phases_ms"] = {k: statistics.median(r["phases_ms"][k] for r in results) for k in results[0]["phases_ms"]}
    summary["runs"] = runs
    return summary


class Xvfb:
    def __init__(self):
        self.proc = None
        self.display = None
        if not shutil.which("Xvfb"):
            return
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(w,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        self.display = ":" + number if number else None

    def close(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--out")
    ap.add_argument("--quick", action="store_true", help="fewer samples")
    args = ap.parse_args()
    bench = os.path.join(args.build, "bin", "smithchart-bench")
    out_path = args.out or os.path.join(args.build, "bench.json")
    q = args.quick
    off = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    figures = {"load_average_at_start": os.getloadavg()[0]}
    mpl = [sys.executable, os.path.join(HERE, "mpl_tracking.py")]
    # The tracking update, ours and matplotlib's, in interleaved rounds so both
    # see the same load on a shared machine; each figure is the median of the
    # rounds' medians (the best round is kept too).
    rounds = 2 if q else 5
    series = {k: [] for k in ("tracking_1x", "tracking_3x", "matplotlib_1x", "matplotlib_3x")}
    for _ in range(rounds):
        series["tracking_1x"].append(run_json([bench, "tracking", "--moves", "300" if q else "1000"], env=off))
        series["tracking_3x"].append(run_json([bench, "tracking", "--moves", "100" if q else "400", "--canvas", "3"], env=off))
        try:
            series["matplotlib_1x"].append(run_json(mpl + ["--size", "333", "--moves", "40" if q else "150"]))
            series["matplotlib_3x"].append(run_json(mpl + ["--size", "999", "--moves", "20" if q else "60"]))
        except RuntimeError as e:
            print(f"matplotlib comparison not run: {e}")
    for key, runs in series.items():
        if not runs:
            continue
        merged = dict(runs[0])
        for field in ("median_ms", "p99_ms", "cpu_median_ms"):
            if field in merged:
                merged[field] = statistics.median(r[field] for r in runs)
                merged[field + "_best_round"] = min(r[field] for r in runs)
        merged["rounds"] = len(runs)
        figures[key] = merged
    for mine, theirs in (("tracking_1x", "matplotlib_1x"), ("tracking_3x", "matplotlib_3x")):
        if series[theirs]:
            ratios = [t["median_ms"] / m["median_ms"] for m, t in zip(series[mine], series[theirs])]
            figures[theirs]["ratio_to_ours_by_round"] = ratios
            figures[theirs]["ratio_to_ours"] = statistics.median(ratios)
    figures["tracking_window_3x"] = run_json([bench, "tracking", "--moves", "100" if q else "300", "--scale", "3"], env=off)
    figures["redraw"] = run_json([bench, "redraw", "--runs", "200" if q else "1000"], env=off)
    figures["memory"] = run_json([bench, "memory"], env=off)
    design_chart = os.path.join(args.build, "bin", "smithchart-design-chart-bench")
    if os.path.exists(design_chart):
        figures["design_chart"] = run_json([design_chart, "redraw", "--runs", "100" if q else "500"], env=off)
        figures["design_drag"] = run_json([design_chart, "drag", "--runs", "100" if q else "500"], env=off)
    measured = os.path.join(args.build, "bin", "smithchart-measured-bench")
    if os.path.exists(measured):
        figures["measured_read"] = run_json([measured, "read", "--mb", "50", "--runs", "2" if q else "3"], env=off)
        figures["design_measured_rss_mb"] = figures["measured_read"]["rss_mb"]
        figures["design_undo"] = run_json([measured, "undo", "--frequencies", "100000", "--edits", "60"], env=off)
        figures["design_undo_growth_mb"] = figures["design_undo"]["growth_mb"]
    figures["startup_offscreen"] = startup_runs(bench, off, 5 if q else 15)
    x = Xvfb()
    try:
        if x.display:
            xenv = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=x.display)
            figures["startup_xcb"] = startup_runs(bench, xenv, 5 if q else 15)
            # What sharing OpenGL contexts from the start (the web engine's
            # documented set-up) would cost every start, links window or not.
            figures["startup_xcb_shared_gl"] = startup_runs(bench, xenv, 5 if q else 15, ["--share-gl-contexts"])
    finally:
        x.close()
    try:
        figures["matplotlib_1x_blit"] = run_json(mpl + ["--size", "333", "--moves", "60" if q else "300", "--blit"])
    except RuntimeError as e:
        print(f"matplotlib comparison not run: {e}")

    # The design tool's sweep against scikit-rf computing the same network.
    try:
        tool = os.path.join(args.build, "bin", "smithchart-design")
        figures["design_sweep"] = run_json([sys.executable, os.path.join(HERE, "design_sweep.py"), "--tool", tool,
                                            "--rounds", "2" if q else "3"])
    except RuntimeError as e:
        print(f"design sweep not run: {e}")

    t1, t3 = figures["tracking_1x"], figures["tracking_3x"]
    rows = []  # (what, figure, target, met)

    def row(what, value, unit, target=None, met=None):
        rows.append((what, f"{value:.3f} {unit}" if isinstance(value, float) else f"{value} {unit}", target or "", met))

    row("tracking move, 333 px canvas: median", t1["median_ms"], "ms", "<= 0.3 ms", t1["median_ms"] <= 0.3)
    row("  best round's median; CPU time median", f"{t1['median_ms_best_round']:.3f} ms;", f"{t1['cpu_median_ms']:.3f} ms")
    row("tracking move, 333 px canvas: 99th pct.", t1["p99_ms"], "ms")
    row(f"tracking move, {t3['canvas_px'][0]} px canvas: median", t3["median_ms"], "ms", "<= 1.5 ms", t3["median_ms"] <= 1.5)
    row("  best round's median; CPU time median", f"{t3['median_ms_best_round']:.3f} ms;", f"{t3['cpu_median_ms']:.3f} ms")
    row(f"tracking move, {t3['canvas_px'][0]} px canvas: 99th pct.", t3["p99_ms"], "ms")
    tw = figures["tracking_window_3x"]
    row(f"tracking move, whole window scaled 3x ({tw['canvas_px'][0]} px, pen {tw['pen_px']}): median", tw["median_ms"], "ms")
    rd = figures["redraw"]
    row("chart redraw alone: median", rd["chart_median_ms"], "ms")
    row("line transformation, clear + redraw: median", rd["line_median_ms"], "ms")
    row("double stub, 6 steps + clear: median", rd["double_stub_pass_median_ms"], "ms")
    for key, name in (("startup_offscreen", "offscreen"), ("startup_xcb", "Xvfb"),
                      ("startup_xcb_shared_gl", "Xvfb, OpenGL contexts shared from the start")):
        if key in figures:
            s = figures[key]
            row(f"start-up to splash drawn ({name})", s["to_splash_ms"], "ms", "< 100 ms", s["to_splash_ms"] < 100)
            row(f"  fastest run; CPU time to splash", f"{s['to_splash_ms_min']:.3f} ms;", f"{s['cpu_to_splash_ms']:.3f} ms")
            row(f"click to Form1 drawn ({name})", s["click_to_main_ms"], "ms")
            row(f"resident memory, Form1 drawn ({name})", s["rss_main_kb"] / 1024, "MB", "< 60 MB", s["rss_main_kb"] < 60 * 1024)
    if "design_chart" in figures:
        dc = figures["design_chart"]
        row("design chart 1000 px, both grids, 6 paths, 201-pt trace: redraw, grid kept: median", dc["view_median_ms"], "ms",
            "< 2 ms", dc["view_median_ms"] < 2)
        row("  99th pct.; CPU time median", f"{dc['view_p99_ms']:.3f} ms;", f"{dc['view_cpu_median_ms']:.3f} ms")
        row("design chart 1000 px: whole chart, grid included: median", dc["full_median_ms"], "ms")
    if "design_drag" in figures:
        dd = figures["design_drag"]
        row(f"design window drag step (value, chain, 201-pt sweep, table, {dd['chart_px']} px chart): median",
            dd["median_ms"], "ms", "< 2 ms", dd["median_ms"] < 2)
        row("  99th pct.; CPU time median", f"{dd['p99_ms']:.3f} ms;", f"{dd['cpu_median_ms']:.3f} ms")
    if "measured_read" in figures:
        mr = figures["measured_read"]
        row(f"measured load, {mr['file_mb']:.0f} MB {mr['ports']}-port file read in the design window: longest gap "
            "between events", mr["longest_gap_while_reading_ms"], "ms", "< 50 ms", mr["longest_gap_while_reading_ms"] < 50)
        row("  read (median); the load taken in and drawn: longest gap", f"{mr['read_ms_median']:.3f} ms;",
            f"{mr['longest_gap_taking_the_load_ms']:.3f} ms")
        row("design_measured_rss_mb: resident memory, that load in the design window and drawn", mr["rss_mb"], "MB")
    if "design_undo" in figures:
        du = figures["design_undo"]
        row(f"design_undo_growth_mb: resident memory's growth over {du['edits']} edits, {du['frequencies']:,}-frequency "
            "measured load", du["growth_mb"], "MB", "< 5 MB", du["growth_mb"] < 5)
        row("  undo stack's count after the edits", du["undo_steps"], "steps")
    m = figures["memory"]
    row("resident memory after 1,000 moves", m["rss_1k_kb"] / 1024, "MB")
    row("resident memory after 100,000 moves", m["rss_100k_kb"] / 1024, "MB")
    row("growth from 1,000 to 100,000 moves", m["growth_kb"] / 1024, "MB", "<= 1 MB", m["growth_kb"] <= 1024)
    for key, label in (("matplotlib_1x", "333 px"), ("matplotlib_3x", "999 px")):
        if key in figures:
            mp = figures[key]
            ratio = mp["ratio_to_ours"]
            row(f"matplotlib + scikit-rf update, {label}: median", mp["median_ms"], "ms")
            row(f"  ratio matplotlib / ours, {label} (median of rounds)", ratio, "x", ">= 30 x", ratio >= 30)
    if "matplotlib_1x_blit" in figures:
        mp = figures["matplotlib_1x_blit"]
        figures["matplotlib_1x_blit"]["ratio_to_ours"] = mp["median_ms"] / t1["median_ms"]
        row("matplotlib with blitting, 333 px: median", mp["median_ms"], "ms")
        row("  ratio matplotlib (blit) / ours, 333 px", mp["median_ms"] / t1["median_ms"], "x")

    if "design_sweep" in figures:
        ds = figures["design_sweep"]
        row(f"design sweep, {ds['elements']} elements x {ds['points']} frequencies, tool: median", ds["tool_median_ms"], "ms")
        row("  scikit-rf, the same network: median", ds["skrf_median_ms"], "ms")
        row("  ratio scikit-rf / tool (median of rounds)", ds["ratio"], "x", ">= 5 x", ds["ratio"] >= 5)

    print(f"machine: {os.cpu_count()} CPUs, load average {figures['load_average_at_start']:.2f} at the start")
    width = max(len(r[0]) for r in rows)
    print(f"{'benchmark':<{width}}  {'figure':>14}  {'target':<10}  met")
    for what, value, target, met in rows:
        mark = "" if met is None else ("yes" if met else "NO")
        print(f"{what:<{width}}  {value:>14}  {target:<10}  {mark}")
    figures["targets_met"] = all(r[3] for r in rows if r[3] is not None)
    with open(out_path, "w") as f:
        json.dump(figures, f, indent=2)
    print(f"JSON: {out_path}")
    print(json.dumps(figures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
