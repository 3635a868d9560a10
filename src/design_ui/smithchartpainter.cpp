#include "smithchartpainter.h"

#include "chartgeometry.h"
#include "design.h"
#include "labellayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace smith {

using namespace chartgeometry;

namespace {

// Circles larger than this on the device (in device units) are drawn as clipped
// polylines: the raster engine's coordinates stay small however far one zooms in.
constexpr double hugeRadius = 20000.0;

QColor lighter(const QColor &c) { return mix(c, Qt::white, 0.55); }

void addRuns(QPainterPath &path, const std::vector<QPolygonF> &runs)
{
    for (const QPolygonF &run : runs) {
        path.moveTo(run.front());
        for (int i = 1; i < run.size(); ++i)
            path.lineTo(run[i]);
    }
}

// A full circle about centre (Γ) with a radius in Γ units.
void strokeCircle(QPainter &p, const ChartTransform &t, std::complex<double> centre, double radius, const QRectF &clip)
{
    const QPointF c = t.toDevice(centre);
    const double rd = radius * t.unitRadius();
    if (!finite(c) || !std::isfinite(rd) || rd <= 0 || !circleMeets(c, rd, clip))
        return;
    if (rd <= hugeRadius) {
        p.drawEllipse(c, rd, rd);
        return;
    }
    QPainterPath path;
    addRuns(path, clippedRuns(sampledArc(c, rd, 0, 2 * design::pi), clip));
    p.drawPath(path);
}

// The arc of the circle about centre (Γ) from the point `from` to the point
// `to`, the shorter way round.
void addArc(QPainterPath &path, const ChartTransform &t, std::complex<double> centre, double radius,
    std::complex<double> from, std::complex<double> to, const QRectF &clip)
{
    const QPointF c = t.toDevice(centre);
    const double rd = radius * t.unitRadius();
    if (!finite(c) || !std::isfinite(rd) || rd <= 0 || !circleMeets(c, rd, clip))
        return;
    const double start = std::arg(from - centre);
    const double sweep = std::remainder(std::arg(to - centre) - start, 2 * design::pi);
    if (!std::isfinite(start) || !std::isfinite(sweep))
        return;
    if (rd <= hugeRadius) {
        path.moveTo(c.x() + rd * std::cos(start), c.y() - rd * std::sin(start));
        path.arcTo(QRectF(c.x() - rd, c.y() - rd, 2 * rd, 2 * rd), start * 180 / design::pi, sweep * 180 / design::pi);
        return;
    }
    addRuns(path, clippedRuns(sampledArc(c, rd, start, sweep), clip));
}

// Wide antialiased lines cost the raster engine in proportion to the area
// their path spans, the same line drawn a segment at a time in proportion to
// its length; one device pixel or less is drawn fast either way. Vector devices
// get one path with round joins.
// Above this many points a wide line is drawn as thin ones.
constexpr std::size_t densePoints = 4096;

void strokeRuns(QPainter &p, const std::vector<QPolygonF> &runs, QPen pen)
{
    const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    const double deviceWidth = pen.widthF() * std::sqrt(std::abs(p.deviceTransform().determinant()));
    p.setBrush(Qt::NoBrush);
    if (!raster || deviceWidth <= 1.0) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        for (const QPolygonF &run : runs)
            p.drawPolyline(run);
        return;
    }
    // A dense run (a measurement of tens of thousands of points) costs the
    // stroker far too much either way: it is drawn instead as thin lines, the
    // fast kind, laid side by side across the pen's width.
    std::size_t total = 0;
    for (const QPolygonF &run : runs)
        total += std::size_t(run.size());
    if (total > densePoints) {
        const double shift = (deviceWidth - 1.0) / 2.0;
        const double scale = deviceWidth / pen.widthF();
        pen.setWidthF(1.0 / scale);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        const QTransform device = p.transform();
        // Six copies about a hexagon: whichever way the line runs, they spread
        // across it by at least the pen's width.
        // The copies are moved in device pixels: the world's units after its
        // transform are still scaled by the device's pixel ratio.
        const double reach = shift / std::cos(design::pi / 6) / p.device()->devicePixelRatio();
        for (int k = 0; k < 6; ++k) {
            const double angle = k * design::pi / 3;
            p.setTransform(device * QTransform::fromTranslate(reach * std::cos(angle), reach * std::sin(angle)));
            for (const QPolygonF &run : runs)
                p.drawPolyline(run);
        }
        p.setTransform(device);
        return;
    }
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    // One call for all the segments: the engine strokes them one by one as
    // before, without the painter's work per call.
    QVarLengthArray<QLineF, 256> lines;
    for (const QPolygonF &run : runs)
        for (int i = 1; i < run.size(); ++i)
            lines.append(QLineF(run[i - 1], run[i]));
    p.drawLines(lines.constData(), int(lines.size()));
}

// A layer larger than this (in device pixels) is not kept: the runs are then
// drawn straight onto the device.
constexpr qint64 maxLayerPixels = qint64(4096) * 4096;

// Dense runs drawn into a transparent image of their own in device pixels, as
// strokeRuns() draws them on a raster device: one thin polyline, and for a
// wider pen six copies of it about a hexagon, spread across the pen's width.
// `corner` is where the image's top left pixel goes on the device. A null
// image when nothing of the runs is inside `deviceClip`.
QImage denseLayer(
    const std::vector<QPolygonF> &runs, QPen pen, const QTransform &device, const QRectF &deviceClip, QPoint &corner)
{
    const double deviceScale = std::sqrt(std::abs(device.determinant()));
    const double deviceWidth = pen.widthF() * deviceScale;
    const double reach = deviceWidth > 1.0 ? (deviceWidth - 1.0) / 2.0 / std::cos(design::pi / 6) : 0.0;
    QRectF bounds;
    for (const QPolygonF &run : runs)
        bounds |= device.map(run).boundingRect();
    const double margin = reach + std::max(1.0, deviceWidth) + 2.0;
    const QRect area = (bounds.adjusted(-margin, -margin, margin, margin) & deviceClip).toAlignedRect();
    if (area.isEmpty())
        return {};
    corner = area.topLeft();
    QImage thin(area.size(), QImage::Format_ARGB32_Premultiplied);
    thin.fill(Qt::transparent);
    {
        QPainter q(&thin);
        q.setRenderHint(QPainter::Antialiasing, true);
        q.setTransform(device * QTransform::fromTranslate(-corner.x(), -corner.y()));
        if (deviceWidth > 1.0)
            pen.setWidthF(1.0 / deviceScale);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        q.setPen(pen);
        q.setBrush(Qt::NoBrush);
        for (const QPolygonF &run : runs)
            q.drawPolyline(run);
    }
    if (reach <= 0)
        return thin;
    QImage wide(area.size(), QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::transparent);
    QPainter q(&wide);
    q.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int k = 0; k < 6; ++k) {
        const double angle = k * design::pi / 3;
        q.drawImage(QPointF(reach * std::cos(angle), reach * std::sin(angle)), thin);
    }
    return wide;
}

QPen gridPen(const QColor &colour, int level, double scale)
{
    const double share[] = {0.0, 0.45, 0.65};
    const double width[] = {1.0, 0.7, 0.55};
    QPen pen(mix(colour, designcolours::background, share[level]), width[level] * scale);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The grid of constant-resistance circles and constant-reactance arcs; the
// admittance grid is the same figure turned by 180° about the centre.
void drawGrid(
    QPainter &p, const ChartTransform &t, bool admittance, const QColor &colour, int finest, const QRectF &clip)
{
    const double s = admittance ? -1.0 : 1.0;
    const double scale = SmithChartPainter::lineScale(t);
    for (int level = finest; level >= 0; --level) {
        p.setPen(gridPen(colour, level, scale));
        p.setBrush(Qt::NoBrush);
        QPainterPath arcs;
        for (const GridValue &g : gridValues) {
            if (g.level != level)
                continue;
            const double v = g.value;
            strokeCircle(p, t, s * (v / (1 + v)), 1 / (1 + v), clip);
            for (const double x : {v, -v}) {
                // The circle about 1 + j/x meets the rim at Γ = 1 and at the point below.
                const std::complex<double> rimPoint((x * x - 1) / (x * x + 1), 2 * x / (x * x + 1));
                addArc(arcs, t, s * std::complex<double>(1, 1 / x), 1 / std::abs(x), s, s * rimPoint, clip);
            }
        }
        p.drawPath(arcs);
    }
    p.setPen(gridPen(colour, 0, scale));
    QPointF a = t.toDevice(-1), b = t.toDevice(1);
    if (clipSegment(a, b, clip))
        p.drawLine(a, b);
}

void drawLabel(QPainter &p, const ChartLabel &label)
{
    p.fillRect(label.rect, designcolours::background);
    p.setPen(label.colour);
    p.drawText(label.rect, Qt::AlignCenter, label.text);
}

} // namespace

double SmithChartPainter::lineScale(const ChartTransform &t)
{
    // One up to 1100 units: the grid's lines stay one pixel wide on the screen,
    // which the raster engine draws several times faster than wider ones.
    const QRectF v = t.viewport();
    return std::max(1.0, std::min(v.width(), v.height()) / 1100.0);
}

void SmithChartPainter::paintBackground(QPainter &p, const ChartTransform &t) const
{
    p.save();
    const QRectF view = t.viewport();
    p.setClipRect(view);
    p.fillRect(view, designcolours::background);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const double scale = lineScale(t);
    const QRectF clip = view.adjusted(-8 * scale, -8 * scale, 8 * scale, 8 * scale);
    const int finest = finestLevel(t.unitRadius());

    if (m_options.grid != ChartGrid::Impedance) {
        const int level = m_options.grid == ChartGrid::Both ? std::max(0, finest - 1) : finest;
        drawGrid(p, t, true, designcolours::admittanceGrid, level, clip);
    }
    if (m_options.grid != ChartGrid::Admittance)
        drawGrid(p, t, false, designcolours::impedanceGrid, finest, clip);

    p.setBrush(Qt::NoBrush);
    QPen vswrPen(designcolours::vswrCircle, 1.3 * scale, Qt::DashLine);
    p.setPen(vswrPen);
    for (const double s : m_options.vswrCircles)
        if (validVswr(s))
            strokeCircle(p, t, 0, (s - 1) / (s + 1), clip);

    QPen qPen(designcolours::qArc, 1.3 * scale, Qt::DashLine);
    p.setPen(qPen);
    QPainterPath qArcs;
    for (const double q : m_options.qArcs) {
        if (!validQ(q))
            continue;
        for (const double side : {1.0, -1.0})
            addArc(qArcs, t, std::complex<double>(0, -side / q), qRadius(q), 1, -1, clip);
    }
    p.drawPath(qArcs);

    p.setPen(QPen(designcolours::rim, 2.0 * scale));
    strokeCircle(p, t, 0, 1, clip);

    p.setFont(labelFont(t));
    for (const ChartLabel &label : gridLabels(t, p.device()))
        drawLabel(p, label);
    p.restore();
}

std::vector<char> SmithChartPainter::visibleNodes(const ChartTransform &t, const QFontMetricsF &fm) const
{
    const auto &nodes = m_scene.nodes;
    std::vector<char> out(nodes.size(), 0);
    const double scale = lineScale(t);
    const QRectF view = t.viewport();
    const QRectF clip = view.adjusted(-20 * scale, -20 * scale, 20 * scale, 20 * scale);
    std::size_t inSight = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k)
        if (drawable(nodes[k].gamma) && clip.contains(t.toDevice(nodes[k].gamma))) {
            out[k] = DrawDisc | DrawLabel;
            ++inSight;
        }
    if (inSight <= crowdedNodes)
        return out;
    // A crowded chain: from the node drawn last (on top) back, a disc that
    // one drawn later covers exactly (the same pixel, the same colour) is
    // left out, and so is a label that would lie under a later one. What
    // is left shows what the chart would; each node costs a few hash looks.
    const double cellSize = std::max(1.0, fm.height());
    const auto key = [](qint64 x, qint64 y) { return (x << 32) ^ (y & 0xffffffff); };
    QSet<QPair<qint64, QRgb>> discs;
    QHash<qint64, QList<QRectF>> labels;
    const double r = nodeRadius(t);
    for (std::size_t k = nodes.size(); k-- > 0;) {
        if (!out[k])
            continue;
        const ChartNode &node = nodes[k];
        const QPointF c = t.toDevice(node.gamma);
        const QRgb colour = (node.colour.isValid() ? node.colour : designcolours::node).rgb();
        const QPair<qint64, QRgb> disc{key(std::llround(c.x()), std::llround(c.y())), colour};
        if (discs.contains(disc))
            out[k] &= ~DrawDisc;
        else
            discs.insert(disc);
        const QRectF box(
            c.x() + r, c.y() - r - fm.height(), fm.horizontalAdvance(QString::number(node.number)) + 2, fm.height());
        const qint64 cx = std::llround(std::floor(box.left() / cellSize));
        const qint64 cy = std::llround(std::floor(box.top() / cellSize));
        // A label is kept in the cell of its left edge, and is a few cells wide at most.
        const qint64 reach = qint64(std::ceil(box.width() / cellSize)) + 1;
        bool covered = false;
        for (qint64 dx = -reach; dx <= reach && !covered; ++dx)
            for (qint64 dy = -1; dy <= 1 && !covered; ++dy)
                for (const QRectF &other : labels.value(key(cx + dx, cy + dy)))
                    if (other.intersects(box)) {
                        covered = true;
                        break;
                    }
        if (covered)
            out[k] &= ~DrawLabel;
        else
            labels[key(cx, cy)].push_back(box);
    }
    return out;
}

void SmithChartPainter::paintOverlays(QPainter &p, const ChartTransform &t) const
{
    p.save();
    const QRectF view = t.viewport();
    p.setClipRect(view);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    const double scale = lineScale(t);

    const auto strokePolyline = [&](const std::vector<std::complex<double>> &points, const QColor &colour,
                                    double width) { strokeRuns(p, drawnRuns(points, t), QPen(colour, width * scale)); };

    paintAmplifier(p, t);

    for (const ChartPath &path : m_scene.previewPaths)
        strokePolyline(path.points, lighter(path.colour), 2.0);
    strokeTrace(p, t, PreviewTrace);

    paintLoadTrace(p, t);

    // The sweep: its first frequency an open square, its last a filled one.
    const ChartTrace &trace = m_scene.trace;
    if (!trace.points.empty()) {
        const QColor colour = traceStyle(InputTrace).colour;
        strokeTrace(p, t, InputTrace);
        const double half = 3.5 * scale, w = 1.5 * scale;
        const auto mark = [&](std::complex<double> g, bool filled) {
            if (!drawable(g))
                return;
            const QPointF c = t.toDevice(g);
            p.fillRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half), colour);
            if (!filled)
                p.fillRect(QRectF(c.x() - half + w, c.y() - half + w, 2 * (half - w), 2 * (half - w)),
                    designcolours::background);
        };
        mark(trace.points.front(), false);
        mark(trace.points.back(), true);
    }

    for (const ChartPath &path : m_scene.paths)
        strokePolyline(path.points, path.colour.isValid() ? path.colour : designcolours::node, 2.5);

    // Nodes, the selection and the marker are filled shapes: the raster engine
    // fills a disc much faster than it strokes a wide circle.
    p.setPen(Qt::NoPen);
    const double r = nodeRadius(t);
    const auto &nodes = m_scene.nodes;
    if (m_scene.selectedNode >= 0 && m_scene.selectedNode < int(nodes.size())
        && drawable(nodes[size_t(m_scene.selectedNode)].gamma)) {
        const QPointF c = t.toDevice(nodes[size_t(m_scene.selectedNode)].gamma);
        p.setBrush(designcolours::selection);
        p.drawEllipse(c, 2.2 * r, 2.2 * r);
        p.setBrush(mix(designcolours::selection, designcolours::background, 0.6));
        p.drawEllipse(c, 2.2 * r - 2.5 * scale, 2.2 * r - 2.5 * scale);
    }
    const QFont font = labelFont(t, true);
    const QFontMetricsF fm(font, p.device());
    p.setFont(font);
    const std::vector<char> drawn = visibleNodes(t, fm);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const ChartNode &node = nodes[k];
        if (!drawn[k])
            continue;
        const QPointF c = t.toDevice(node.gamma);
        const QColor colour = node.colour.isValid() ? node.colour : designcolours::node;
        if (drawn[k] & DrawDisc) {
            p.setBrush(designcolours::background);
            p.drawEllipse(c, r + 1.2 * scale, r + 1.2 * scale);
            p.setBrush(colour);
            p.drawEllipse(c, r, r);
        }
        if (drawn[k] & DrawLabel) {
            const QString text = QString::number(node.number);
            const QRectF box(c.x() + r, c.y() - r - fm.height(), fm.horizontalAdvance(text) + 2, fm.height());
            p.fillRect(box, designcolours::background);
            p.setPen(colour);
            p.drawText(box, Qt::AlignCenter, text);
            p.setPen(Qt::NoPen);
        }
    }

    if (m_scene.marker && drawable(*m_scene.marker)) {
        const QPointF c = t.toDevice(*m_scene.marker);
        const double m = 6.5 * scale, w = 2.0 * scale;
        QPainterPath ring;
        ring.addEllipse(c, m + w / 2, m + w / 2);
        ring.addEllipse(c, m - w / 2, m - w / 2);
        p.setBrush(designcolours::marker);
        p.drawPath(ring);
        const double a = 0.5 * m, b = 1.8 * m;
        p.drawRect(QRectF(c.x() - b, c.y() - w / 2, b - a, w));
        p.drawRect(QRectF(c.x() + a, c.y() - w / 2, b - a, w));
        p.drawRect(QRectF(c.x() - w / 2, c.y() - b, w, b - a));
        p.drawRect(QRectF(c.x() - w / 2, c.y() + a, w, b - a));
    }
    paintMarks(p, t);
    paintLegend(p, t);
    p.restore();
}

void SmithChartPainter::paintLegend(QPainter &p, const ChartTransform &t) const
{
    if (m_scene.legend.empty())
        return;
    const double scale = lineScale(t);
    const QFont font = labelFont(t);
    const QFontMetricsF fm(font, p.device());
    double width = 0;
    for (const ChartLegendEntry &e : m_scene.legend)
        width = std::max(width, fm.horizontalAdvance(e.text));
    const double line = fm.height() + 2 * scale, sample = 18 * scale, pad = 4 * scale;
    const QRectF view = t.viewport();
    const QRectF box(
        view.left() + pad, view.top() + pad, 3 * pad + sample + width, 2 * pad + line * double(m_scene.legend.size()));
    p.save();
    p.setFont(font);
    p.setPen(QPen(designcolours::plotFrame, 0.8 * scale));
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRect(box);
    for (std::size_t k = 0; k < m_scene.legend.size(); ++k) {
        const ChartLegendEntry &e = m_scene.legend[k];
        const double y = box.top() + pad + line * (double(k) + 0.5);
        const double x = box.left() + pad;
        const double half = 3.5 * scale, w = 1.5 * scale;
        switch (e.sample) {
        case ChartLegendEntry::Sample::Line:
            p.setPen(QPen(e.colour, 2.0 * scale));
            p.drawLine(QPointF(x, y), QPointF(x + sample, y));
            break;
        case ChartLegendEntry::Sample::OpenSquare:
        case ChartLegendEntry::Sample::FilledSquare: {
            const QPointF c(x + sample / 2, y);
            p.fillRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half), e.colour);
            if (e.sample == ChartLegendEntry::Sample::OpenSquare)
                p.fillRect(QRectF(c.x() - half + w, c.y() - half + w, 2 * (half - w), 2 * (half - w)),
                    designcolours::background);
            break;
        }
        }
        p.setPen(designcolours::plotText);
        p.drawText(QRectF(x + sample + pad, y - line / 2, width + 1, line), Qt::AlignLeft | Qt::AlignVCenter, e.text);
    }
    p.restore();
}

void SmithChartPainter::paintAmplifier(QPainter &p, const ChartTransform &t) const
{
    if (m_scene.regions.empty() && m_scene.circles.empty())
        return;
    const double scale = lineScale(t);
    const double unit = t.unitRadius();
    const auto finiteCircle = [](std::complex<double> c, double r) {
        return std::isfinite(c.real()) && std::isfinite(c.imag()) && std::isfinite(r) && r > 0
            && std::abs(c) < maxDrawnModulus && r < maxDrawnModulus;
    };
    const auto deviceCircle = [&](std::complex<double> c, double r) {
        const QPointF d = t.toDevice(c);
        return QRectF(d.x() - r * unit, d.y() - r * unit, 2 * r * unit, 2 * r * unit);
    };
    p.save();
    // The regions of oscillation within the chart: translucent and hatched.
    QPainterPath disc;
    disc.addEllipse(deviceCircle({0.0, 0.0}, 1.0));
    p.setPen(Qt::NoPen);
    for (const ChartRegion &region : m_scene.regions) {
        if (!finiteCircle(region.centre, region.radius))
            continue;
        QPainterPath circle;
        circle.addEllipse(deviceCircle(region.centre, region.radius));
        const QPainterPath shaded = region.inside ? disc.intersected(circle) : disc.subtracted(circle);
        p.setBrush(region.colour);
        p.drawPath(shaded);
        QColor hatch = region.colour;
        hatch.setAlpha(std::min(255, region.colour.alpha() * 2 + 40));
        QBrush lines(hatch, Qt::BDiagPattern);
        lines.setTransform(QTransform::fromScale(scale, scale));
        p.setBrush(lines);
        p.drawPath(shaded);
    }
    // The circles, each with its value at its top where that lies in sight.
    const QFont font = labelFont(t);
    const QFontMetricsF fm(font, p.device());
    p.setFont(font);
    p.setBrush(Qt::NoBrush);
    for (const ChartCircle &c : m_scene.circles) {
        if (!finiteCircle(c.centre, c.radius))
            continue;
        QPen pen(c.colour, 1.6 * scale);
        if (c.dashed)
            pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawEllipse(deviceCircle(c.centre, c.radius));
    }
    // Each label on its circle, on the side towards the circle's centre: at
    // its top (or bottom) where that is well inside the chart and free, else
    // at the first point round the circle that is, so that labels of nested
    // circles and the rim's values stay apart.
    std::vector<QRectF> grid, taken;
    for (const ChartLabel &label : gridLabels(t, p.device()))
        grid.push_back(label.rect);
    for (const ChartCircle &c : m_scene.circles) {
        if (c.label.isEmpty() || !finiteCircle(c.centre, c.radius))
            continue;
        const double w = fm.horizontalAdvance(c.label) + 2, h = fm.height();
        const auto boxAt = [&](std::complex<double> at) {
            const QPointF d = t.toDevice(at);
            const bool below = at.imag() > c.centre.imag();
            return QRectF(d.x() - w / 2, below ? d.y() + 1 : d.y() - h - 1, w, h);
        };
        std::vector<std::complex<double>> candidates;
        const double start = c.labelBelow ? -90.0 : 90.0;
        for (const double step :
            {0.0, 25.0, -25.0, 50.0, -50.0, 75.0, -75.0, 100.0, -100.0, 125.0, -125.0, 150.0, -150.0, 180.0})
            candidates.push_back(c.centre + std::polar(c.radius, (start + step) * design::pi / 180.0));
        // A circle reaching off the chart: its point nearest the chart's centre first.
        if (std::abs(c.centre) > 1e-12 && std::abs(candidates.front()) > 0.9)
            candidates.insert(candidates.begin(), c.centre * (1.0 - c.radius / std::abs(c.centre)));
        std::optional<QRectF> chosen;
        const auto free = [](const std::vector<QRectF> &boxes, const QRectF &box) {
            return std::none_of(boxes.begin(), boxes.end(), [&](const QRectF &r) { return r.intersects(box); });
        };
        // Clear of the grid's values too where it can be; over them rather than not at all.
        for (const auto &[reach, overGrid] : {std::pair{0.88, false}, {1.1, false}, {1.1, true}})
            for (const auto &at : candidates) {
                if (chosen || std::abs(at) > reach)
                    continue;
                const QRectF box = boxAt(at);
                if (free(taken, box) && (overGrid || free(grid, box)))
                    chosen = box;
            }
        if (!chosen)
            continue; // no free place in sight: the circle's colour says enough
        taken.push_back(*chosen);
        QColor back = designcolours::background;
        back.setAlpha(200);
        p.fillRect(*chosen, back);
        p.setPen(c.colour);
        p.drawText(*chosen, Qt::AlignCenter, c.label);
    }
    p.restore();
}

void SmithChartPainter::paintMarks(QPainter &p, const ChartTransform &t) const
{
    if (m_scene.marks.empty())
        return;
    const double scale = lineScale(t);
    const QFont font = labelFont(t, true);
    const QFontMetricsF fm(font, p.device());
    p.save();
    p.setFont(font);
    const std::vector<ChartLabel> boxes = markLabelLayout(t, p.device());
    for (std::size_t i = 0; i < m_scene.marks.size(); ++i) {
        const ChartMark &m = m_scene.marks[i];
        if (!drawable(m.gamma))
            continue;
        const QPointF c = t.toDevice(m.gamma);
        const double h = 6.0 * scale;
        QPolygonF diamond({QPointF(c.x(), c.y() - h), QPointF(c.x() + h, c.y()), QPointF(c.x(), c.y() + h),
            QPointF(c.x() - h, c.y())});
        p.setPen(QPen(designcolours::background, 1.5 * scale));
        p.setBrush(m.colour);
        p.drawPolygon(diamond);
    }
    for (std::size_t i = 0; i < m_scene.marks.size() && i < boxes.size(); ++i) {
        const ChartMark &m = m_scene.marks[i];
        const QRectF box = boxes[i].rect;
        if (box.isEmpty())
            continue;
        QColor back = designcolours::background;
        back.setAlpha(225);
        p.setPen(QPen(m.colour, 1.0 * scale));
        p.setBrush(back);
        p.drawRect(box);
        p.setPen(m.colour);
        p.drawText(box.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignVCenter, m.text);
    }
    p.restore();
}

void SmithChartPainter::paintLoadTrace(QPainter &p, const ChartTransform &t) const
{
    const ChartTrace &load = m_scene.loadTrace;
    if (load.points.empty())
        return;
    const double scale = lineScale(t);
    const QColor colour = traceStyle(LoadTrace).colour;
    // One unit wide: a long measurement (tens of thousands of points) is then
    // stroked as one polyline, much faster than a wider line.
    strokeTrace(p, t, LoadTrace);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const ChartTraceLabel &l : m_scene.traceLabels)
        if (drawable(l.gamma))
            p.drawEllipse(t.toDevice(l.gamma), 2.5 * scale, 2.5 * scale);
    p.setFont(labelFont(t));
    for (const ChartLabel &label : traceLabelLayout(t, p.device()))
        drawLabel(p, label);
    p.restore();
}

SmithChartPainter::TraceStyle SmithChartPainter::traceStyle(TraceSlot slot) const
{
    const auto traceColour
        = [](const ChartTrace &tr) { return tr.colour.isValid() ? tr.colour : designcolours::trace; };
    switch (slot) {
    case PreviewTrace:
        return {&m_scene.previewTrace.points, lighter(traceColour(m_scene.previewTrace)), 1.2};
    case LoadTrace:
        return {&m_scene.loadTrace.points,
            m_scene.loadTrace.colour.isValid() ? m_scene.loadTrace.colour : designcolours::loadTrace, 1.0};
    case InputTrace:
    case TraceSlots:
        break;
    }
    return {&m_scene.trace.points, traceColour(m_scene.trace), 1.5};
}

namespace {

// The same points bit for bit: a point that is not a number is the same as itself here.
bool samePoints(const std::vector<std::complex<double>> &a, const std::vector<std::complex<double>> &b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

} // namespace

bool SmithChartPainter::advanceRuns(TraceSlot slot, const ChartTransform &t) const
{
    TraceCache &c = m_traces[slot];
    const std::vector<std::complex<double>> &points = *traceStyle(slot).points;
    if (c.stage == TraceCache::Empty || !(c.transform == t) || !samePoints(c.points, points)) {
        c.runs = clippedTrace(points, t);
        c.points = points;
        c.transform = t;
        c.stage = TraceCache::Clipped;
        c.layerValid = false;
        c.layer = QImage();
        return true;
    }
    if (c.stage == TraceCache::Clipped) {
        simplifyRuns(c.runs, t);
        c.total = 0;
        for (const QPolygonF &run : c.runs)
            c.total += std::size_t(run.size());
        c.stage = TraceCache::Simplified;
        return true;
    }
    return false;
}

const SmithChartPainter::TraceCache &SmithChartPainter::traceRuns(TraceSlot slot, const ChartTransform &t) const
{
    // Clipped, then simplified: two steps at most.
    for (int step = 0; step < 2 && advanceRuns(slot, t); ++step) { }
    return m_traces[slot];
}

const SmithChartPainter::TraceCache *SmithChartPainter::traceLayer(
    TraceSlot slot, const ChartTransform &t, const QTransform &device, const QRectF &deviceClip, bool *drawn) const
{
    const TraceCache &runs = traceRuns(slot, t);
    if (runs.total <= densePoints)
        return nullptr;
    const QRectF area = deviceClip & QRectF(device.mapRect(t.viewport()));
    if (area.width() * area.height() > double(maxLayerPixels))
        return nullptr;
    TraceCache &c = m_traces[slot];
    const TraceStyle style = traceStyle(slot);
    const double width = style.width * lineScale(t);
    if (!c.layerValid || c.device != device || c.deviceClip != area || c.colour != style.colour || c.width != width) {
        c.layer = denseLayer(c.runs, QPen(style.colour, width), device, area, c.corner);
        c.device = device;
        c.deviceClip = area;
        c.colour = style.colour;
        c.width = width;
        c.layerValid = true;
        if (drawn)
            *drawn = true;
    }
    return &c;
}

void SmithChartPainter::strokeTrace(QPainter &p, const ChartTransform &t, TraceSlot slot) const
{
    const TraceStyle style = traceStyle(slot);
    if (style.points->empty())
        return;
    if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster) {
        // The layer is in the device's pixels as the painter's own transform
        // and the pixel ratio place them; where the device puts the widget
        // is left to the painter, as for everything else drawn.
        const double ratio = p.device()->devicePixelRatio();
        const QTransform device = p.transform() * QTransform::fromScale(ratio, ratio);
        const QRectF deviceClip = p.hasClipping() ? device.mapRect(p.clipBoundingRect()) : device.mapRect(t.viewport());
        if (const TraceCache *c = traceLayer(slot, t, device, deviceClip)) {
            if (!c->layer.isNull()) {
                p.save();
                p.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
                p.drawImage(QPointF(c->corner), c->layer);
                p.restore();
            }
            return;
        }
    }
    strokeRuns(p, traceRuns(slot, t).runs, QPen(style.colour, style.width * lineScale(t)));
}

bool SmithChartPainter::prepare(const ChartTransform &t, double devicePixelRatio) const
{
    const QTransform device = QTransform::fromScale(devicePixelRatio, devicePixelRatio);
    for (TraceSlot slot : {PreviewTrace, LoadTrace, InputTrace}) {
        if (traceStyle(slot).points->empty())
            continue;
        if (advanceRuns(slot, t))
            return true;
        bool drawn = false;
        traceLayer(slot, t, device, device.mapRect(t.viewport()), &drawn);
        if (drawn)
            return true;
    }
    return false;
}

void SmithChartPainter::paint(QPainter &p, const ChartTransform &t) const
{
    paintBackground(p, t);
    paintOverlays(p, t);
}

int SmithChartPainter::nodeAt(const ChartTransform &t, const QPointF &device, double tolerance) const
{
    int best = -1;
    double bestDistance = std::max(tolerance, nodeRadius(t));
    for (size_t i = 0; i < m_scene.nodes.size(); ++i) {
        const std::complex<double> g = m_scene.nodes[i].gamma;
        if (!drawable(g))
            continue;
        const QPointF c = t.toDevice(g);
        const double d = std::hypot(c.x() - device.x(), c.y() - device.y());
        if (d <= bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

} // namespace smith
