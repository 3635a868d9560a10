#include "replay.h"

#include "canvas.h"
#include "constants.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace smith {

namespace {

// One figure to draw, with the frame it was drawn in.
struct Figure {
    CanvasOp op;
    QRectF frame;
};

// The figures that make the chart as it stands, in drawing order. A figure
// drawn in the background colour erases: the canvas draws a figure again in
// that colour to take it away. Here it takes away the last live figure of the
// same geometry and is not drawn itself (on the screen it also cuts through
// the figures it crosses; in the picture those stay whole). A figure drawn
// again with the same geometry covers the earlier one exactly, so only the
// last of them is kept: the grid drawn at every pointer move is drawn once.
std::vector<Figure> liveFigures(const Canvas &canvas)
{
    using Key = std::array<quint64, 10>;
    auto bits = [](float v) {
        quint32 u;
        std::memcpy(&u, &v, sizeof u);
        return quint64(u);
    };
    auto dbits = [](double v) {
        quint64 u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    auto keyOf = [&](const CanvasOp &op, const QRectF &fr) {
        return Key{quint64(op.kind), bits(op.a), bits(op.b), bits(op.c), bits(op.d), bits(op.e), dbits(fr.left()),
            dbits(fr.top()), dbits(fr.width()), dbits(fr.height())};
    };

    const QRgb background = canvas.backColor().rgb() & 0xffffff;
    std::vector<Figure> figures;
    std::vector<bool> live;
    std::map<Key, size_t> lastOf;
    auto take = [&](const CanvasOp &op, const QRectF &frame) {
        const Key key = keyOf(op, frame);
        const auto found = lastOf.find(key);
        if (found != lastOf.end()) {
            live[found->second] = false;
            lastOf.erase(found);
        }
        if ((op.colour & 0xffffff) == background)
            return;
        lastOf[key] = figures.size();
        figures.push_back({op, frame});
        live.push_back(true);
    };

    for (const CanvasOp &op : canvas.fixedOps())
        take(op, canvas.frame());
    QRectF frame = canvas.frame(); // where older operations were dropped, the frame of now
    for (const CanvasOp &op : canvas.ops()) {
        if (op.kind == CanvasOp::Scale)
            frame = QRectF(op.a, op.b, op.c, op.d);
        else
            take(op, frame);
    }
    std::vector<Figure> kept;
    for (size_t i = 0; i < figures.size(); ++i)
        if (live[i])
            kept.push_back(figures[i]);
    return kept;
}

// An arc of the axis-aligned ellipse around `c` from `start` (radians,
// counterclockwise with y up) through `sweep`, as cubic Béziers of at most a
// quarter turn each: their ends lie on the curve to the last digit.
void addArc(QPainterPath &path, const QPointF &c, double rx, double ry, double start, double sweep)
{
    auto at = [&](double a) { return QPointF(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a)); };
    auto tangent = [&](double a) { return QPointF(-rx * std::sin(a), -ry * std::cos(a)); };
    const int n = std::max(1, int(std::ceil(std::fabs(sweep) / (kDrawingPi / 2) - 1e-9)));
    const double step = sweep / n;
    const double k = 4.0 / 3 * std::tan(step / 4);
    path.moveTo(at(start));
    for (int i = 0; i < n; ++i) {
        const double a0 = start + i * step, a1 = a0 + step;
        path.cubicTo(at(a0) + k * tangent(a0), at(a1) - k * tangent(a1), at(a1));
    }
}

// Positions this far beyond the chart are out of sight: such a figure is left
// out rather than given to the painter, whose range is limited.
constexpr double kFarOut = 1e6;
bool inReach(double v, double width) { return std::isfinite(v) && std::fabs(v) < kFarOut * std::max(1.0, width); }

} // namespace

void replayRecord(
    QPainter &p, const Canvas &canvas, const QRectF &target, const std::function<QPen(QRgb colour)> &penFor)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    for (const Figure &f : liveFigures(canvas)) {
        if (f.frame.width() == 0 || f.frame.height() == 0)
            continue;
        const double sx = target.width() / f.frame.width(), sy = target.height() / f.frame.height();
        auto X = [&](double v) { return target.left() + (v - f.frame.left()) * sx; };
        auto Y = [&](double v) { return target.top() + (v - f.frame.top()) * sy; };
        auto reach = [&](std::initializer_list<double> vs) {
            for (double v : vs)
                if (!inReach(v, target.width()))
                    return false;
            return true;
        };
        p.setPen(penFor(f.op.colour));
        const CanvasOp &op = f.op;
        switch (op.kind) {
        case CanvasOp::Circle:
        case CanvasOp::Arc: {
            const double cx = X(op.a), cy = Y(op.b), rx = std::fabs(op.c * sx), ry = std::fabs(op.c * sy);
            if (!reach({cx, cy, rx, ry}))
                break;
            const QRectF rect(cx - rx, cy - ry, 2 * rx, 2 * ry);
            if (op.kind == CanvasOp::Circle) {
                p.drawEllipse(rect);
                break;
            }
            if (!std::isfinite(op.d) || !std::isfinite(op.e))
                break;
            // Swept counterclockwise on screen in the frame's own sense; a frame
            // turned in one axis only mirrors the sweep (as the canvas draws it).
            double sweep = double(op.e) - double(op.d);
            if (sweep < 0)
                sweep += 2 * kDrawingPi;
            const double a = op.d;
            const double start = std::atan2(sy * std::sin(a), sx * std::cos(a));
            QPainterPath path;
            addArc(path, QPointF(cx, cy), rx, ry, start, sx * sy > 0 ? sweep : -sweep);
            p.drawPath(path);
            break;
        }
        case CanvasOp::Line:
        case CanvasOp::Box: {
            const QPointF a(X(op.a), Y(op.b)), b(X(op.c), Y(op.d));
            if (!reach({a.x(), a.y(), b.x(), b.y()}))
                break;
            if (op.kind == CanvasOp::Line)
                p.drawLine(a, b);
            else
                p.drawRect(QRectF(a, b).normalized());
            break;
        }
        case CanvasOp::Pset: {
            const QPointF a(X(op.a), Y(op.b));
            if (reach({a.x(), a.y()}))
                p.drawPoint(a);
            break;
        }
        case CanvasOp::Scale:
            break;
        }
    }
    p.restore();
}

QImage replayedPicture(const Canvas &canvas)
{
    const QImage &shown = canvas.image();
    if (shown.isNull() || canvas.width() <= 0 || canvas.height() <= 0)
        return QImage();
    Rasterizer again;
    again.reset(shown.size(), shown.devicePixelRatio(), QImage::Format_RGB32, canvas.backColor());
    auto draw = [&](const CanvasOp &op, const QRectF &frame) {
        again.draw(
            op, FrameMapping(frame, QSizeF(canvas.size())).onDevice(shown.devicePixelRatio()), canvas.penWidth());
    };
    for (const CanvasOp &op : canvas.fixedOps())
        draw(op, canvas.frame());
    QRectF frame = canvas.frame();
    for (const CanvasOp &op : canvas.ops()) {
        if (op.kind == CanvasOp::Scale)
            frame = QRectF(op.a, op.b, op.c, op.d);
        else
            draw(op, frame);
    }
    return again.image().convertToFormat(QImage::Format_RGB32);
}

} // namespace smith
