// The geometry beneath the design chart's painting and its labels: which
// reflection coefficients can be drawn, polylines on the device clipped to the
// view and thinned, circles sampled as polylines, the grid's values by level,
// and the circles and arcs the user asks for.
#pragma once

#include "charttransform.h"

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <complex>
#include <limits>
#include <vector>

namespace smith::chartgeometry {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct GridValue {
    double value;
    int level; // 0: always drawn; 1: once the rim is large enough; 2: zoomed in
};

// clang-format off
inline constexpr GridValue gridValues[] = {
    {0.2, 0}, {0.5, 0}, {1, 0}, {2, 0}, {5, 0},
    {0.1, 1}, {0.3, 1}, {0.4, 1}, {0.6, 1}, {0.7, 1}, {0.8, 1}, {0.9, 1}, {1.2, 1}, {1.4, 1}, {1.6, 1},
    {1.8, 1}, {3, 1}, {4, 1}, {10, 1}, {20, 1},
    {0.05, 2}, {0.15, 2}, {0.25, 2}, {0.35, 2}, {0.45, 2}, {0.55, 2}, {0.65, 2}, {0.75, 2}, {0.85, 2},
    {0.95, 2}, {1.1, 2}, {1.3, 2}, {1.5, 2}, {1.7, 2}, {1.9, 2}, {2.5, 2}, {3.5, 2}, {4.5, 2}, {6, 2},
    {7, 2}, {8, 2}, {9, 2}, {15, 2}, {30, 2}, {50, 2},
};
// clang-format on

// The finest level of the grid drawn at a rim radius (device units).
int finestLevel(double unitRadius);

// a blended towards b by share (0: a, 1: b), alpha included.
QColor mix(const QColor &a, const QColor &b, double share);

bool finite(const QPointF &p);
// Finite and not far outside the chart (SmithChartPainter::maxDrawnModulus).
bool drawable(std::complex<double> g);

// Liang–Barsky: cuts the segment a–b to the rectangle; false when nothing of it is inside.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &r);
// The parts of a polyline inside the rectangle; a point that is not finite breaks it.
std::vector<QPolygonF> clippedRuns(const QPolygonF &points, const QRectF &clip);

// Points along a circle (device units) close enough that the chords stay within
// a quarter of a device unit of it.
QPolygonF sampledArc(QPointF centre, double radius, double start, double sweep);
// Whether the circle passes through the rectangle.
bool circleMeets(QPointF centre, double radius, const QRectF &clip);

// The runs of a polyline as they are drawn, in two steps: clipped to a little
// more than the viewport, then thinned and simplified.
std::vector<QPolygonF> clippedTrace(const std::vector<std::complex<double>> &points, const ChartTransform &t);
void simplifyRuns(std::vector<QPolygonF> &runs, const ChartTransform &t);
// Both steps at once.
std::vector<QPolygonF> drawnRuns(const std::vector<std::complex<double>> &points, const ChartTransform &t);

// The VSWR circles and Q arcs that are drawn: VSWR above 1, Q above 0.
bool validVswr(double s);
bool validQ(double q);
// The upper constant-Q arc (X > 0) runs about -j/Q through Γ = ±1; the lower one mirrors it.
double qRadius(double q);

} // namespace smith::chartgeometry
