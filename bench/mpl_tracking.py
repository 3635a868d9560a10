#!/usr/bin/python3
"""The same tracking update done with matplotlib and scikit-rf, for comparison.

A Smith chart of the given pixel size (scikit-rf's grid on a matplotlib Agg
canvas), and per pointer move: the point's impedance from its reflection
coefficient (scikit-rf), its constant-resistance circle, constant-reactance
arc, circle of equal |Γ|, marker and radius line moved to it, and the figure
redrawn to pixels. Prints one JSON object: median and 99th percentile in ms.
"""

import argparse
import json
import math
import random
import time
import warnings

warnings.filterwarnings("ignore")

import numpy as np

for _name, _type in (("complex", complex), ("float", float), ("int", int), ("bool", bool), ("object", object)):
    if not hasattr(np, _name):
        setattr(np, _name, _type)

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import Arc, Circle  # noqa: E402
import skrf  # noqa: E402

Z0 = np.ones((1, 1), dtype=complex)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--size", type=int, default=333, help="chart size in pixels")
    ap.add_argument("--moves", type=int, default=300)
    ap.add_argument("--blit", action="store_true", help="redraw only the point's artists over a saved background")
    args = ap.parse_args()

    dpi = 100
    fig = plt.figure(figsize=(args.size / dpi, args.size / dpi), dpi=dpi, facecolor="black")
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_facecolor("black")
    skrf.plotting.smith(ax=ax, draw_labels=False, border=False)
    ax.set_xlim(-1.01, 1.01)
    ax.set_ylim(-1.01, 1.01)
    ax.axis("off")

    green, yellow, white = (0, 1, 0), (1, 1, 0), (1, 1, 1)
    r_circle = Circle((0, 0), 1, fill=False, color=green, lw=1, animated=args.blit)
    x_arc = Arc((1, 1), 2, 2, theta1=0, theta2=90, color=green, lw=1, animated=args.blit)
    m_circle = Circle((0, 0), 0, fill=False, color=yellow, lw=1, animated=args.blit)
    marker = Circle((0, 0), 30 / 2500, fill=False, color=white, lw=1, animated=args.blit)
    (radius,) = ax.plot([0, 0], [0, 0], color=white, lw=1, animated=args.blit)
    for a in (r_circle, x_arc, m_circle, marker):
        ax.add_patch(a)
    fig.canvas.draw()
    background = fig.canvas.copy_from_bbox(fig.bbox) if args.blit else None

    def update(gamma):
        z = complex(skrf.network.s2z(np.array([[[gamma]]]), Z0)[0, 0, 0])
        r, x = z.real, z.imag
        r_circle.center = (r / (r + 1), 0)
        r_circle.set_radius(1 / (r + 1))
        if abs(x) > 1e-5:
            # The constant-reactance circle: centre (1, 1/x), radius 1/|x|; its arc
            # inside the chart runs between the rim and the point Γ = 1.
            rim = complex(x * x - 1, 2 * x) / (x * x + 1)
            at_rim = math.degrees(math.atan2(rim.imag - 1 / x, rim.real - 1))
            x_arc.set_center((1, 1 / x))
            x_arc.set_width(2 / abs(x))
            x_arc.set_height(2 / abs(x))
            x_arc.theta1, x_arc.theta2 = (at_rim, 270.0) if x > 0 else (90.0, at_rim)
            x_arc.set_visible(True)
        else:
            x_arc.set_visible(False)
        m_circle.set_radius(abs(gamma))
        marker.center = (gamma.real, gamma.imag)
        radius.set_data([0, gamma.real], [0, gamma.imag])
        if args.blit:
            fig.canvas.restore_region(background)
            for a in (r_circle, x_arc, m_circle, marker, radius):
                ax.draw_artist(a)
            fig.canvas.blit(fig.bbox)
        else:
            fig.canvas.draw()
        fig.canvas.buffer_rgba()  # the pixels

    rng = random.Random(20240607)
    times = []
    for i in range(args.moves + 20):
        rho, phi = 0.98 * math.sqrt(rng.random()), 2 * math.pi * rng.random()
        gamma = complex(rho * math.cos(phi) + 1.5e-4, rho * math.sin(phi))
        t = time.perf_counter_ns()
        update(gamma)
        if i >= 20:
            times.append((time.perf_counter_ns() - t) / 1e6)
    times.sort()
    at = lambda q: times[min(len(times) - 1, int(q * (len(times) - 1) + 0.5))]
    print(
        json.dumps(
            {
                "bench": "matplotlib-tracking",
                "size_px": args.size,
                "blit": args.blit,
                "median_ms": round(at(0.5), 4),
                "p99_ms": round(at(0.99), 4),
                "samples": len(times),
                "matplotlib": matplotlib.__version__,
            }
        )
    )
    fig.savefig("/dev/null", format="png")


if __name__ == "__main__":
    main()
