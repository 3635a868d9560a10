/*
 * Turns a trace of reflection coefficients into polylines to draw on a chart. drawnRuns maps each
 * point to device coordinates and marks undrawable points as NaN. It then cuts the trace at those
 * gaps and at the border of a slightly enlarged viewport, giving separate runs. Each run is
 * thinned and then simplified, with tolerances scaled by SmithChartPainter::lineScale. The other
 * helpers sample arcs, test whether a circle reaches the view, blend colours and check VSWR and Q
 * values.
 */
#include "chartgeometry.h"

#include "smithchartpainter.h"

#include <algorithm>
#include <cmath>

namespace smith::chartgeometry {

namespace {

// Projects p onto ab, with u clamped to [0,1]; a zero-length segment measures to a. Example:
// p=(1,1), a=(0,0), b=(2,0) gives u=0.5, foot (1,0), distance 1.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    const double u = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + u * d - p;
    return std::hypot(q.x(), q.y());
}

// The run without the points nearer than step (in either coordinate) to the
// last one kept; its ends are kept. Linear in the points, so that a sweep of a
// million frequencies costs what the pixels it crosses cost.
QPolygonF thinned(const QPolygonF &run, double step)
{
    if (run.size() <= 2)
        return run;
    QPolygonF out;
    out << run[0];
    for (int i = 1; i + 1 < run.size(); ++i)
        if (std::abs(run[i].x() - out.back().x()) >= step || std::abs(run[i].y() - out.back().y()) >= step)
            out << run[i];
    out << run.back();
    return out;
}

// The run with the points left out that lie within tolerance of the chord
// replacing them: a smooth curve sampled finely is drawn with few segments.
QPolygonF simplified(const QPolygonF &run, double tolerance)
{
    constexpr int maxSkipped = 128;
    constexpr double maxChord = 64;
    if (run.size() <= 2)
        return run;
    QPolygonF out;
    out << run[0];
    int kept = 0;
    // Greedy pass: a point is dropped while every point since the last kept one lies within
    // tolerance of the chord to run[i]. On failure, run[i-1] becomes the new anchor. maxSkipped
    // bounds the inner loop's cost per step, and maxChord bounds the chord's length.
    for (int i = 2; i < run.size(); ++i) {
        const QPointF a = run[kept], b = run[i];
        bool fits = i - kept <= maxSkipped && std::hypot(b.x() - a.x(), b.y() - a.y()) <= maxChord;
        for (int j = kept + 1; fits && j < i; ++j)
            fits = distanceToSegment(run[j], a, b) <= tolerance;
        if (!fits) {
            kept = i - 1;
            out << run[kept];
        }
    }
    out << run.back();
    return out;
}

// NaN points make clippedRuns end a run there, so no line joins across an undrawable coefficient.
QPolygonF devicePoints(const std::vector<std::complex<double>> &gammas, const ChartTransform &t)
{
    QPolygonF out;
    out.reserve(int(gammas.size()));
    for (const auto &g : gammas)
        out << (drawable(g) ? t.toDevice(g) : QPointF(nan, nan));
    return out;
}
} // namespace

// Examples: a radius of 500 gives 1, 1100 gives 2, 219 gives 0.
int finestLevel(double unitRadius) { return unitRadius >= 1100 ? 2 : unitRadius >= 220 ? 1 : 0; }

// Each channel, alpha included, moves linearly from a toward b: share 0 gives a, 1 gives b, and
// 0.25 from black to white gives a quarter grey.
QColor mix(const QColor &a, const QColor &b, double share)
{
    const auto m = [share](double x, double y) { return x + (y - x) * share; };
    return QColor::fromRgbF(float(m(a.redF(), b.redF())), float(m(a.greenF(), b.greenF())),
        float(m(a.blueF(), b.blueF())), float(m(a.alphaF(), b.alphaF())));
}

bool finite(const QPointF &p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

bool drawable(std::complex<double> g)
{
    return std::isfinite(g.real()) && std::isfinite(g.imag()) && std::abs(g) <= SmithChartPainter::maxDrawnModulus;
}

// Liang–Barsky clipping of a→b against r. Edges entered (p<0) raise t0, edges left (p>0) lower t1,
// and a segment parallel to an edge and outside it is rejected. Example: a=(-1,5), b=(9,5) with
// left 0 gives t=0.1, so a becomes (0,5).
bool clipSegment(QPointF &a, QPointF &b, const QRectF &r)
{
    const QPointF a0 = a, d = b - a;
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {a0.x() - r.left(), r.right() - a0.x(), a0.y() - r.top(), r.bottom() - a0.y()};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    if (t0 > 0)
        a = a0 + t0 * d;
    if (t1 < 1)
        b = a0 + t1 * d;
    return true;
}

std::vector<QPolygonF> clippedRuns(const QPolygonF &points, const QRectF &clip)
{
    std::vector<QPolygonF> runs;
    QPolygonF run;
    const auto flush = [&] {
        if (run.size() >= 2)
            runs.push_back(run);
        run.clear();
    };
    // A run grows while each segment starts where the last one ended. A clipped start opens a new
    // run, and a clipped end closes it, so a trace that leaves and re-enters becomes two runs.
    // Runs shorter than two points are dropped.
    for (int i = 1; i < points.size(); ++i) {
        QPointF a = points[i - 1], b = points[i];
        if (!finite(a) || !finite(b) || !clipSegment(a, b, clip)) {
            flush();
            continue;
        }
        if (run.isEmpty() || run.back() != a) {
            flush();
            run << a;
        }
        run << b;
        if (b != points[i])
            flush();
    }
    flush();
    return runs;
}

QPolygonF sampledArc(QPointF centre, double radius, double start, double sweep)
{
    // The point count grows with the sweep and with the square root of the diameter. Example:
    // radius 50, sweep π gives 32 segments.
    const int n = int(std::clamp(std::ceil(std::abs(sweep) * std::sqrt(radius * 2)), 2.0, 20000.0));
    QPolygonF out;
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = start + sweep * i / n;
        // y is subtracted because device y grows downward.
        out << QPointF(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
    }
    return out;
}

bool circleMeets(QPointF centre, double radius, const QRectF &clip)
{
    if (!QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius).intersects(clip))
        return false;
    // A circle that holds the whole rectangle inside it passes nothing of it.
    const auto inside = [&](QPointF p) { return std::hypot(p.x() - centre.x(), p.y() - centre.y()) < radius; };
    // All four corners strictly inside means the circle's line misses the rectangle.
    return !(
        inside(clip.topLeft()) && inside(clip.topRight()) && inside(clip.bottomLeft()) && inside(clip.bottomRight()));
}

std::vector<QPolygonF> clippedTrace(const std::vector<std::complex<double>> &points, const ChartTransform &t)
{
    const double scale = SmithChartPainter::lineScale(t);
    // The 20-unit margin keeps clipped ends outside the visible area.
    const QRectF clip = t.viewport().adjusted(-20 * scale, -20 * scale, 20 * scale, 20 * scale);
    return clippedRuns(devicePoints(points, t), clip);
}

void simplifyRuns(std::vector<QPolygonF> &runs, const ChartTransform &t)
{
    const double scale = SmithChartPainter::lineScale(t);
    for (QPolygonF &run : runs)
        run = simplified(thinned(run, 0.25 * scale), 0.2 * scale);
}

std::vector<QPolygonF> drawnRuns(const std::vector<std::complex<double>> &points, const ChartTransform &t)
{
    std::vector<QPolygonF> runs = clippedTrace(points, t);
    simplifyRuns(runs, t);
    return runs;
}

bool validVswr(double s) { return std::isfinite(s) && s > 1; }

// Also rejects q so small that 1/(q*q) overflows, keeping qRadius finite; q=1 gives qRadius √2.
bool validQ(double q) { return std::isfinite(q) && q > 0 && std::isfinite(1 / q) && std::isfinite(1 + 1 / (q * q)); }

double qRadius(double q) { return std::sqrt(1 + 1 / (q * q)); }

} // namespace smith::chartgeometry
