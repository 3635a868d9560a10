/*
 * Lays out the chart's text labels in device coordinates and returns rectangles for the painter to
 * draw. Each layout keeps a list of rectangles already taken and tries candidate places in a fixed
 * order; the first free one wins, so items handled earlier get the better places. gridLabels
 * places the VSWR and Q labels, then the grid values from the coarsest level to the finest, moving
 * a value onto a viewport edge when its usual place is out of sight. traceLabelLayout circles each
 * trace point looking for a box that clears other labels, points, nodes, the marker, the rim and
 * the drawn traces. markLabelLayout tries the corners around each diamond.
 */
#include "labellayout.h"

#include "chartgeometry.h"
#include "design.h"
#include "smithchartpainter.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace smith {

using namespace chartgeometry;

namespace {

// Six significant digits in the shortest form: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
QString valueText(double v) { return QString::number(v, 'g', 6); }

QString reactanceText(double x)
{
    // The sign goes before the j, using the Unicode minus sign; the magnitude follows, so -2 gives
    // "−j2".
    return (x < 0 ? QStringLiteral("\u2212j") : QStringLiteral("j")) + valueText(std::abs(x));
}

// Where a label beside the rim point goes: as close to it as it can be, along
// the radius, with its nearest corner a gap outside the rim (or its farthest
// a gap inside it).
QPointF rimLabelCentre(
    const ChartTransform &t, std::complex<double> rimPoint, const QSizeF &size, double gap, bool inside)
{
    // The chart centre (Γ = 0) in device coordinates; the rim is the circle of radius unitRadius()
    // around it.
    const QPointF o = t.toDevice(0);
    const double radius = t.unitRadius();
    const QPointF at = t.toDevice(rimPoint);
    // The rim point is on |Γ| = 1, exactly one radius from the centre, so dividing by the radius
    // gives a unit vector along the radius.
    const QPointF u((at.x() - o.x()) / radius, (at.y() - o.y()) / radius);
    const double sign = inside ? -1.0 : 1.0;
    // The box is walked outward from the rim point in steps of at least half a pixel, for a
    // distance of up to gap + width + height.
    const double step = std::max(0.5, size.height() / 16);
    for (double d = gap; d < gap + size.width() + size.height(); d += step) {
        const QPointF c = at + sign * d * u;
        const QRectF r(c.x() - size.width() / 2, c.y() - size.height() / 2, size.width(), size.height());
        if (inside) {
            // Inside: every corner of the box must be within radius - gap of the centre.
            const double far = std::max({std::hypot(r.left() - o.x(), r.top() - o.y()),
                std::hypot(r.right() - o.x(), r.top() - o.y()), std::hypot(r.left() - o.x(), r.bottom() - o.y()),
                std::hypot(r.right() - o.x(), r.bottom() - o.y())});
            if (far <= radius - gap)
                return c;
        } else {
            // Outside: the point of the box nearest the centre (the centre clamped into the box)
            // must be at least radius + gap away.
            const QPointF near(std::clamp(o.x(), r.left(), r.right()), std::clamp(o.y(), r.top(), r.bottom()));
            if (std::hypot(near.x() - o.x(), near.y() - o.y()) >= radius + gap)
                return c;
        }
    }
    // If no step fits, the box sits at the walk's far end, without a further check.
    return at + sign * (gap + size.width() + size.height()) * u;
}

// Whether the segment from a to b passes through the rectangle (Liang–Barsky).
bool segmentMeets(QPointF a, QPointF b, const QRectF &r)
{
    // Clipping keeps the part of the segment, parameter t in [t0, t1], that lies inside all four
    // half-planes of the rectangle; if the interval becomes empty, the segment misses.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // p = 0 means the segment runs parallel to this edge: it either lies wholly outside (q <
        // 0) or puts no limit on t.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // p < 0 means the segment enters across this edge, which raises t0; otherwise it leaves
        // across it, which lowers t1.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

QFont labelFont(const ChartTransform &t, bool bold)
{
    QFont f;
    // The size is rounded to whole pixels and kept at least 1, because a pixel size below 1 is not
    // a usable font size.
    f.setPixelSize(std::max(1, int(std::lround(t.labelPixelSize()))));
    f.setBold(bold);
    return f;
}

std::vector<ChartLabel> SmithChartPainter::gridLabels(const ChartTransform &t, const QPaintDevice *device) const
{
    std::vector<ChartLabel> out;
    const QFont font = labelFont(t);
    const QFontMetricsF fm = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    // Horizontal padding on each side of a label's text: 15% of the line height, and at least one
    // pixel.
    const double pad = std::max(1.0, fm.height() * 0.15);
    const QRectF view = t.viewport();
    std::vector<QRectF> taken;

    // A label goes where it was asked to unless it would leave the drawing or
    // cover one placed before it.
    enum class Placed { Yes, Covered, OutOfSight };
    const auto place = [&](const QString &text, QPointF centre, const QColor &colour) {
        const QSizeF size(fm.horizontalAdvance(text) + 2 * pad, fm.height());
        const QRectF rect(centre - QPointF(size.width() / 2, size.height() / 2), size);
        // The whole label must fit in the viewport; this result is what makes the caller try
        // placeOnEdge.
        if (!finite(centre) || !view.contains(rect))
            return Placed::OutOfSight;
        for (const QRectF &r : taken)
            if (r.intersects(rect))
                return Placed::Covered;
        // The stored rectangle grows by one pixel on each side, so later labels keep a small gap
        // from this one; the returned rectangle is not enlarged.
        taken.push_back(rect.adjusted(-1, -1, 1, 1));
        out.push_back({text, rect, colour});
        return Placed::Yes;
    };
    // Zoomed in, a grid line's usual place for its value may be out of sight:
    // then the value goes where the line crosses an edge of the drawing
    // inside the chart, if one of those places is free.
    const auto placeOnEdge
        = [&](const QString &text, std::complex<double> centre, double radius, const QColor &colour) {
              const QSizeF size(fm.horizontalAdvance(text) + 2 * pad, fm.height());
              // Centres are kept far enough in from the viewport's edges (half a label plus 2 px)
              // that a label centred there fits wholly inside.
              const QRectF inner = view.adjusted(
                  size.width() / 2 + 2, size.height() / 2 + 2, -size.width() / 2 - 2, -size.height() / 2 - 2);
              const QPointF c = t.toDevice(centre);
              const double r = radius * t.unitRadius();
              if (inner.isEmpty() || !finite(c) || !std::isfinite(r))
                  return;
              std::vector<QPointF> candidates;
              for (const double x : {inner.left(), inner.right()}) {
                  // Intersecting the grid circle with the vertical line x gives y = c.y ± sqrt(r²
                  // - (x - c.x)²); a negative h means the circle misses that edge.
                  const double h = r * r - (x - c.x()) * (x - c.x());
                  if (h >= 0)
                      candidates.insert(candidates.end(), {{x, c.y() - std::sqrt(h)}, {x, c.y() + std::sqrt(h)}});
              }
              for (const double y : {inner.top(), inner.bottom()}) {
                  const double h = r * r - (y - c.y()) * (y - c.y());
                  if (h >= 0)
                      candidates.insert(candidates.end(), {{c.x() - std::sqrt(h), y}, {c.x() + std::sqrt(h), y}});
              }
              // The candidate must lie on the inner rectangle (with half a pixel of slack for
              // rounding) and inside the unit circle, where the grid is drawn. The first candidate
              // that is placed ends the search.
              for (const QPointF &at : candidates)
                  if (inner.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at) && std::abs(t.toGamma(at)) <= 1
                      && place(text, at, colour) == Placed::Yes)
                      return;
          };

    // Circles the user asked for come first.
    const double gap = 0.3 * fm.height();
    for (const double s : m_options.vswrCircles) {
        if (!validVswr(s))
            continue;
        // The VSWR circle has |Γ| = (s - 1)/(s + 1): s = 3 gives 0.5. The label sits on the circle
        // at an angle of 135°.
        const double m = (s - 1) / (s + 1);
        const QPointF at = t.toDevice(std::polar(m, 0.75 * design::pi));
        place(tr("VSWR %1").arg(valueText(s)), at, mix(designcolours::vswrCircle, Qt::black, 0.2));
    }
    for (const double q : m_options.qArcs) {
        if (!validQ(q))
            continue;
        const QPointF top = t.toDevice(std::complex<double>(0, qRadius(q) - 1 / q));
        // The label goes above the arc's top point: half a label height plus a gap, upward in
        // device coordinates, where y grows downward.
        place(tr("Q %1").arg(valueText(q)), top - QPointF(0, gap + fm.height() / 2),
            mix(designcolours::qArc, Qt::black, 0.2));
    }
    if (!m_options.gridValues)
        return out;

    const bool both = m_options.grid == ChartGrid::Both;
    const bool withImpedance = m_options.grid != ChartGrid::Admittance;
    const bool withAdmittance = m_options.grid != ChartGrid::Impedance;
    const int finest = finestLevel(t.unitRadius());
    // In the double grid, admittance values stop one level coarser than impedance values, to thin
    // out the labels.
    const int finestAdmittance = both ? std::max(0, finest - 1) : finest;
    // Coarse levels come first, so that their values claim places before the finer levels, which
    // share the same taken list.
    for (int level = 0; level <= finest; ++level) {
        for (const bool admittance : {false, true}) {
            if (admittance ? (!withAdmittance || level > finestAdmittance) : !withImpedance)
                continue;
            const double s = admittance ? -1.0 : 1.0;
            const QColor colour
                = mix(admittance ? designcolours::admittanceGrid : designcolours::impedanceGrid, Qt::black, 0.25);
            // Reactance values beside the rim, outside it; in the double grid the
            // admittance's go inside, out of the way of the impedance's.
            const bool inside = both && admittance;
            for (const GridValue &g : gridValues) {
                if (g.level != level)
                    continue;
                for (const double x : {g.value, -g.value}) {
                    // The rim point of reactance x is Γ = (jx - 1)/(jx + 1) = ((x² - 1) + 2jx)/(x²
                    // + 1): x = 1 gives j. For admittance, s = -1 mirrors it through the centre.
                    const std::complex<double> rimPoint = s * std::complex<double>(x * x - 1, 2 * x) / (x * x + 1);
                    const QString text = reactanceText(x);
                    const QSizeF size(fm.horizontalAdvance(text) + 2 * pad, fm.height());
                    if (place(text, rimLabelCentre(t, rimPoint, size, gap, inside), colour) == Placed::OutOfSight)
                        placeOnEdge(text, s * std::complex<double>(1, 1 / x), 1 / std::abs(x), colour);
                }
            }
            // Resistance values on the real axis, above it; conductance values below.
            for (const GridValue &g : gridValues) {
                if (g.level != level)
                    continue;
                // Resistance r sits on the real axis at Γ = (r - 1)/(r + 1): r = 1 is the centre,
                // and r = 3 is 0.5.
                const QPointF at = t.toDevice(s * (g.value - 1) / (g.value + 1));
                // A label goes half a line height plus a pixel above the axis for impedance and
                // below it for admittance.
                const QPointF off(0, (fm.height() / 2 + 1) * (admittance ? 1 : -1));
                if (place(valueText(g.value), at + off, colour) == Placed::OutOfSight)
                    placeOnEdge(valueText(g.value), s * (g.value / (1 + g.value)), 1 / (1 + g.value), colour);
            }
        }
    }
    return out;
}

std::vector<ChartLabel> SmithChartPainter::traceLabelLayout(const ChartTransform &t, const QPaintDevice *device) const
{
    std::vector<ChartLabel> placed;
    if (m_scene.traceLabels.empty())
        return placed;
    const QFont font = labelFont(t);
    const QFontMetricsF fm = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    // lineScale() scales the gaps and margins below with the chart's size.
    const double scale = lineScale(t);
    const double gap = 4.0 * scale;
    const QPointF o = t.toDevice(0);
    const double radius = t.unitRadius();
    // Every trace label takes the load trace's colour, or the default load colour when the trace
    // has none.
    const QColor colour = m_scene.loadTrace.colour.isValid() ? m_scene.loadTrace.colour : designcolours::loadTrace;
    // Every point named keeps its own neighbourhood free of the other labels.
    std::vector<QPointF> points;
    for (const ChartTraceLabel &l : m_scene.traceLabels)
        if (drawable(l.gamma))
            points.push_back(t.toDevice(l.gamma));
    // Nor do they cover the nodes or the frequency marker.
    std::vector<QRectF> marks;
    // Keeps a square of half-width `half` around g in device coordinates free of labels; points
    // that cannot be drawn are ignored.
    const auto keepFree = [&](std::complex<double> g, double half) {
        if (drawable(g)) {
            const QPointF c = t.toDevice(g);
            marks.emplace_back(c.x() - half, c.y() - half, 2 * half, 2 * half);
        }
    };
    for (const ChartNode &node : m_scene.nodes)
        keepFree(node.gamma, 2.2 * nodeRadius(t));
    if (m_scene.marker)
        keepFree(*m_scene.marker, 12.0 * scale);
    // Nor do they lie on a trace: the measured load's or the chain's input, as drawn.
    std::vector<const QPolygonF *> runs;
    for (const TraceSlot slot : {LoadTrace, InputTrace})
        for (const QPolygonF &run : traceRuns(slot, t).runs)
            runs.push_back(&run);
    const auto onTrace = [&](const QRectF &r) {
        // The box is grown by one line scale, so a label does not touch the trace's stroke either.
        const QRectF near = r.adjusted(-scale, -scale, scale, scale);
        for (const QPolygonF *run : runs)
            for (qsizetype k = 0; k + 1 < run->size(); ++k) {
                const QPointF a = run->at(k), b = run->at(k + 1);
                // A quick bounding-box test skips segments that are far away before the exact
                // test.
                if (std::max(a.x(), b.x()) < near.left() || std::min(a.x(), b.x()) > near.right()
                    || std::max(a.y(), b.y()) < near.top() || std::min(a.y(), b.y()) > near.bottom())
                    continue;
                if (segmentMeets(a, b, near))
                    return true;
            }
        return false;
    };
    const auto crossesRim = [&](const QRectF &r) {
        const QPointF near(std::clamp(o.x(), r.left(), r.right()), std::clamp(o.y(), r.top(), r.bottom()));
        const double nearest = std::hypot(near.x() - o.x(), near.y() - o.y());
        const double farthest
            = std::max({std::hypot(r.left() - o.x(), r.top() - o.y()), std::hypot(r.right() - o.x(), r.top() - o.y()),
                std::hypot(r.left() - o.x(), r.bottom() - o.y()), std::hypot(r.right() - o.x(), r.bottom() - o.y())});
        // True when the box straddles the rim: part of it is inside the circle and part outside.
        return nearest < radius && farthest > radius;
    };
    for (const ChartTraceLabel &l : m_scene.traceLabels) {
        if (!drawable(l.gamma) || l.text.isEmpty())
            continue;
        const QPointF c = t.toDevice(l.gamma);
        // A point outside the viewport gets no label.
        if (!t.viewport().contains(c))
            continue;
        // Each side gets 2 px of padding.
        const QSizeF size(fm.horizontalAdvance(l.text) + 4, fm.height());
        // Beside the point, first away from the centre, then round it.
        const double away = std::atan2(c.y() - o.y(), c.x() - o.x());
        std::optional<QRectF> chosen;
        // Close to the point first; a little farther out where a node or the marker is in the way.
        for (int k = 0; k < 48 && !chosen; ++k) {
            const double extra = (k / 16) * 14.0 * scale;
            const int j = k % 16;
            // Directions fan out from `away` in alternating turns of π/8: j = 0, 1, 2, 3 give
            // away, away - π/8, away + π/8, away - π/4, and so on, and j = 15 gives the opposite
            // side.
            const double a = away + (j % 2 ? -1 : 1) * ((j + 1) / 2) * (2 * design::pi / 16);
            const QPointF u(std::cos(a), std::sin(a));
            // The nearest corner of the box a gap from the point.
            const double reach = gap + extra
                + std::min(size.width() / 2 / std::max(1e-9, std::abs(u.x())),
                    size.height() / 2 / std::max(1e-9, std::abs(u.y())));
            const QPointF centre = c + reach * u;
            const QRectF r(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
            bool free = t.viewport().contains(r) && !crossesRim(r);
            for (const ChartLabel &other : placed)
                free = free && !other.rect.adjusted(-gap, -gap, gap, gap).intersects(r);
            for (const QPointF &q : points)
                free = free && !r.adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2).contains(q);
            for (const QRectF &m : marks)
                free = free && !m.intersects(r);
            if (free && !onTrace(r))
                chosen = r;
        }
        // A label with no free place among the 48 tries is left out.
        if (chosen)
            placed.push_back({l.text, *chosen, colour});
    }
    return placed;
}

std::vector<ChartLabel> SmithChartPainter::markLabelLayout(const ChartTransform &t, const QPaintDevice *device) const
{
    // The output is indexed like m_scene.marks. A mark that is not drawn or has no text keeps a
    // default-constructed label at its index.
    std::vector<ChartLabel> out(m_scene.marks.size());
    if (m_scene.marks.empty())
        return out;
    const double scale = lineScale(t);
    const double h = 6.0 * scale;
    const double gap = 2.0 * scale;
    const QFont font = labelFont(t, true);
    const QFontMetricsF fm = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const QPointF middle = t.toDevice({0.0, 0.0});
    const QRectF view = t.viewport();
    // Every diamond stays uncovered, and so does every label placed before.
    std::vector<QRectF> taken;
    // Every drawn diamond is reserved before any label is placed, so a label never covers a later
    // mark's diamond.
    for (const ChartMark &m : m_scene.marks)
        if (drawable(m.gamma)) {
            const QPointF c = t.toDevice(m.gamma);
            taken.emplace_back(c.x() - h, c.y() - h, 2 * h, 2 * h);
        }
    // Slides a box back into the viewport without resizing it. For a box larger than the view, the
    // last moves win, so the top and left edges stay in view.
    const auto inView = [&view](QRectF box) {
        if (box.right() > view.right())
            box.moveRight(view.right());
        if (box.left() < view.left())
            box.moveLeft(view.left());
        if (box.bottom() > view.bottom())
            box.moveBottom(view.bottom());
        if (box.top() < view.top())
            box.moveTop(view.top());
        return box;
    };
    const auto free = [&taken, gap](const QRectF &box) {
        for (const QRectF &r : taken)
            if (r.adjusted(-gap, -gap, gap, gap).intersects(box))
                return false;
        return true;
    };
    for (std::size_t i = 0; i < m_scene.marks.size(); ++i) {
        const ChartMark &m = m_scene.marks[i];
        if (!drawable(m.gamma) || m.text.isEmpty())
            continue;
        const QPointF c = t.toDevice(m.gamma);
        const QStringList lines = m.text.split(QLatin1Char('\n'));
        double width = 0;
        for (const QString &line : lines)
            width = std::max(width, fm.horizontalAdvance(line));
        // Width: the widest line plus 6 px. Height: one line height per line plus 2 px.
        const QSizeF size(width + 6, fm.height() * lines.size() + 2);
        // Towards the rim first, away from the circles about the centre; then
        // the other three corners round the diamond; then farther along,
        // a box's height (and a gap) at a time, up or down, right or left.
        const bool left = c.x() < middle.x(), up = c.y() < middle.y();
        std::vector<QRectF> candidates;
        // 12 steps times 4 corners gives 48 candidates. Each step moves the box a further box
        // height plus two gaps away from the diamond, vertically.
        for (int step = 0; step < 12; ++step) {
            const double along = step * (size.height() + 2 * gap);
            for (const auto &[l, u] :
                {std::pair{left, up}, std::pair{!left, up}, std::pair{left, !up}, std::pair{!left, !up}}) {
                QRectF box(QPointF(l ? c.x() - h - 2 - size.width() : c.x() + h + 2,
                               (u ? c.y() - h - size.height() - along : c.y() + h + along)),
                    size);
                candidates.push_back(inView(box));
            }
        }
        // When no candidate is free, the first one is used anyway, so every labelled mark gets a
        // label.
        QRectF chosen = candidates.front();
        for (const QRectF &box : candidates)
            if (free(box)) {
                chosen = box;
                break;
            }
        taken.push_back(chosen);
        out[i] = {m.text, chosen, m.colour};
    }
    return out;
}

} // namespace smith
