#include "rasterizer.h"

#include "constants.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace smith {

namespace {

QPen pen(QRgb c, int width)
{
    QPen p{QColor::fromRgb(c)};
    p.setWidth(width <= 1 ? 0 : width);
    p.setCosmetic(true);
    return p;
}

// A one-pixel outline of an axis-aligned ellipse, set straight into a 32-bit
// picture: the pixels are those whose squares the exact curve passes through,
// found column by column where the curve is flatter than 45° and row by row
// where it is steeper. It is the same set each time, so drawing it again in
// the background colour erases it, and it costs a fraction of a stroked path.
//
// An arc keeps the points whose angle on screen (counterclockwise, y up) lies
// on the sweep from `start` (radians; a negative sweep goes clockwise).
void plotEllipse(QImage &img, double cx, double cy, double rx, double ry, QRgb colour, double start = 0,
    double sweep = 2 * kDrawingPi)
{
    const int w = img.width(), h = img.height();
    QRgb *bits = reinterpret_cast<QRgb *>(img.bits());
    const qsizetype stride = img.bytesPerLine() / qsizetype(sizeof(QRgb));
    const QRgb value = colour | 0xff000000u;
    if (rx < 0.5 && ry < 0.5) { // a dot: the centre's pixel
        const double fx = std::floor(cx), fy = std::floor(cy);
        if (fx >= 0 && fy >= 0 && fx < w && fy < h)
            bits[qsizetype(fy) * stride + qsizetype(fx)] = value;
        return;
    }

    // The arc on the unit circle (y up), counterclockwise from s to e.
    const bool whole = !(std::fabs(sweep) < 2 * kDrawingPi);
    const double a0 = sweep >= 0 ? start : start + sweep, a1 = a0 + std::fabs(sweep);
    const double sx = std::cos(a0), sy = std::sin(a0), ex = std::cos(a1), ey = std::sin(a1);
    const bool longArc = std::fabs(sweep) > kDrawingPi;
    auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    auto onArc = [&](double ux, double uy) {
        if (whole)
            return true;
        if (!longArc)
            return cross(sx, sy, ux, uy) >= 0 && cross(ux, uy, ex, ey) >= 0;
        return !(cross(ex, ey, ux, uy) > 0 && cross(ux, uy, sx, sy) > 0);
    };
    // Its bounding box: the ends and the extreme points it passes.
    double left = 1, right = -1, bottom = 1, top = -1;
    auto take = [&](double ux, double uy) {
        left = std::min(left, ux);
        right = std::max(right, ux);
        bottom = std::min(bottom, uy);
        top = std::max(top, uy);
    };
    if (whole) {
        take(-1, -1);
        take(1, 1);
    } else {
        take(sx, sy);
        take(ex, ey);
        for (const auto &[ux, uy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            if (onArc(ux, uy))
                take(ux, uy);
    }
    const double boxX0 = cx + rx * left - 1, boxX1 = cx + rx * right + 1;
    const double boxY0 = cy - ry * top - 1, boxY1 = cy - ry * bottom + 1;

    // (x, y) is the exact point of the curve; its pixel is the square it is in
    // (truncation is the floor here: negative places are outside anyway). The
    // loops below keep x within the picture for a column and y for a row.
    const double toUx = 1 / rx, toUy = -1 / ry;
    auto plotInColumn = [&](int i, double x, double y) {
        if (y >= 0 && y < h && (whole || onArc((x - cx) * toUx, (y - cy) * toUy)))
            bits[qsizetype(y) * stride + i] = value;
    };
    auto plotInRow = [&](int j, double x, double y) {
        if (x >= 0 && x < w && (whole || onArc((x - cx) * toUx, (y - cy) * toUy)))
            bits[j * stride + qsizetype(x)] = value;
    };
    auto range = [](double lo, double hi, int size, int &from, int &to) {
        lo = std::max(lo, 0.0);
        hi = std::min(hi, double(size - 1));
        from = int(std::floor(lo));
        to = int(std::ceil(hi));
        return lo <= hi;
    };
    const double diag = std::sqrt(rx * rx + ry * ry);
    // Columns: pixel centres within the flat part (one pixel beyond it, so the
    // two parts overlap), the arc's box and the picture.
    const double xBand = std::min(rx, rx * rx / diag + 1);
    int x0, x1;
    if (range(std::max(cx - xBand, boxX0), std::min(cx + xBand, boxX1), w, x0, x1)) {
        for (int i = x0; i <= x1; ++i) {
            const double u = (i + 0.5 - cx) * toUx;
            if (u < -1 || u > 1)
                continue;
            const double dy = ry * std::sqrt(1 - u * u);
            plotInColumn(i, i + 0.5, cy - dy);
            plotInColumn(i, i + 0.5, cy + dy);
        }
    }
    const double yBand = std::min(ry, ry * ry / diag + 1);
    int y0, y1;
    if (range(std::max(cy - yBand, boxY0), std::min(cy + yBand, boxY1), h, y0, y1)) {
        for (int j = y0; j <= y1; ++j) {
            const double v = (j + 0.5 - cy) * -toUy;
            if (v < -1 || v > 1)
                continue;
            const double dx = rx * std::sqrt(1 - v * v);
            plotInRow(j, cx - dx, j + 0.5);
            plotInRow(j, cx + dx, j + 0.5);
        }
    }
}

bool directPixels(const QImage &img)
{
    return img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32_Premultiplied
        || img.format() == QImage::Format_ARGB32;
}

} // namespace

Rasterizer::Rasterizer() = default;
Rasterizer::~Rasterizer() = default;

void Rasterizer::reset(const QSize &size, qreal dpr, QImage::Format format, const QColor &fill)
{
    endPainting();
    if (size.isEmpty()) {
        m_image = QImage();
        return;
    }
    m_image = QImage(size, format);
    m_image.setDevicePixelRatio(dpr);
    m_image.fill(fill);
}

void Rasterizer::draw(const CanvasOp &op, const DeviceMapping &map, int penWidth)
{
    if (m_image.isNull())
        return;
    const bool direct = penWidth <= 1 && directPixels(m_image);
    switch (op.kind) {
    case CanvasOp::Circle:
    case CanvasOp::Arc: {
        const double cx = map.x(op.a), cy = map.y(op.b);
        const double rx = std::fabs(op.c * map.sx), ry = std::fabs(op.c * map.sy);
        if (!drawable(cx) || !drawable(cy) || !drawable(rx) || !drawable(ry) || !drawable(cx - rx)
            || !drawable(cx + rx))
            return;
        const QRectF rect(cx - rx, cy - ry, 2 * rx, 2 * ry);
        if (op.kind == CanvasOp::Circle) {
            if (direct)
                plotEllipse(m_image, cx, cy, rx, ry, op.colour);
            else
                painter(op.colour, penWidth).drawEllipse(rect);
            return;
        }
        if (!std::isfinite(op.d) || !std::isfinite(op.e))
            return;
        double sweep = double(op.e) - double(op.d);
        if (sweep < 0)
            sweep += 2 * kDrawingPi;
        // A logical direction (cos a, −sin a) shows on screen at angle
        // atan2(sy·sin a, sx·cos a); a frame turned in one axis only mirrors the sweep.
        const double a = op.d;
        const double screenStart = std::atan2(map.sy * std::sin(a), map.sx * std::cos(a));
        const double screenSweep = (map.sx * map.sy > 0) ? sweep : -sweep;
        if (direct) {
            plotEllipse(m_image, cx, cy, rx, ry, op.colour, screenStart, screenSweep);
            return;
        }
        QPainterPath path;
        path.arcMoveTo(rect, screenStart * 180 / kDrawingPi);
        path.arcTo(rect, screenStart * 180 / kDrawingPi, screenSweep * 180 / kDrawingPi);
        painter(op.colour, penWidth).drawPath(path);
        return;
    }
    case CanvasOp::Line:
    case CanvasOp::Box: {
        const double x1 = map.x(op.a), y1 = map.y(op.b), x2 = map.x(op.c), y2 = map.y(op.d);
        if (!drawable(x1) || !drawable(y1) || !drawable(x2) || !drawable(y2))
            return;
        if (op.kind == CanvasOp::Line)
            painter(op.colour, penWidth).drawLine(QPointF(x1, y1), QPointF(x2, y2));
        else
            painter(op.colour, penWidth).drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
        return;
    }
    case CanvasOp::Pset: {
        const double x = map.x(op.a), y = map.y(op.b);
        if (!drawable(x) || !drawable(y))
            return;
        painter(op.colour, penWidth).drawPoint(QPointF(x, y));
        return;
    }
    case CanvasOp::Scale:
        return;
    }
}

QPainter &Rasterizer::painter(QRgb colour, int penWidth)
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        // Paint in device pixels so that every figure lands on the same pixels
        // each time it is drawn, whatever the device-pixel ratio.
        const double dpr = m_image.devicePixelRatio();
        m_painter->scale(1 / dpr, 1 / dpr);
        m_painter->setBrush(Qt::NoBrush);
    }
    m_painter->setPen(pen(colour, penWidth));
    return *m_painter;
}

void Rasterizer::endPainting() const { m_painter.reset(); }

void Rasterizer::drawScaled(const QImage &picture, const QSizeF &size)
{
    if (m_image.isNull() || picture.isNull())
        return;
    endPainting();
    QPainter p(&m_image);
    p.drawImage(QRectF(QPointF(0, 0), size), picture);
}

void Rasterizer::lay(const PixelLayer &layer)
{
    if (m_image.isNull() || layer.m_key.size != m_image.size() || m_image.depth() != 32)
        return;
    QRgb *bits = reinterpret_cast<QRgb *>(m_image.bits());
    for (size_t i = 0; i < layer.m_at.size(); ++i)
        bits[layer.m_at[i]] = layer.m_colour[i];
}

const QImage &Rasterizer::image() const
{
    endPainting();
    return m_image;
}

void PixelLayer::capture(const Key &key, const QImage &figures)
{
    m_key = key;
    m_at.clear();
    m_colour.clear();
    const qsizetype stride = figures.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (int y = 0; y < figures.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(figures.constScanLine(y));
        for (int x = 0; x < figures.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                m_at.push_back(quint32(y * stride + x));
                m_colour.push_back(line[x] | 0xff000000u);
            }
        }
    }
}

} // namespace smith
