/*
 * Paints the program's pictures with QPainter into fresh images. One grid helper draws a Smith
 * chart: resistance circles, reactance arcs and the real axis clipped to the outer circle, then
 * the outer circle itself. The splash and about backgrounds lay a gradient and one or two grids.
 * The icon is drawn opaque first and then cut out as a disc onto a transparent image.
 */
#include "art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace smith::art {

namespace {

// A Smith chart grid in one colour: resistance circles and reactance arcs
// clipped to the unit circle.
void chart(QPainter &p, QPointF centre, double radius, const QColor &colour, double width)
{
    // The clip is set inside save, so restore drops it; the heavier outer circle drawn afterwards
    // keeps the outer half of its pen.
    p.save();
    QPainterPath unit;
    unit.addEllipse(centre, radius, radius);
    p.setClipPath(unit);
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    for (double r : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        // A resistance circle of normalized r has radius 1/(r+1) and touches the chart's right
        // edge: for r = 1 and radius 100, rr = 50 and the centre lies 50 right of the chart's
        // centre.
        const double rr = radius / (r + 1);
        p.drawEllipse(QPointF(centre.x() + radius - rr, centre.y()), rr, rr);
    }
    for (double x : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        // Each reactance circle has radius 1/x and is centred on the vertical through the right
        // edge, above the axis for +x and below for −x; the clip keeps only the arcs inside.
        const double rx = radius / x;
        p.drawEllipse(QPointF(centre.x() + radius, centre.y() - rx), rx, rx);
        p.drawEllipse(QPointF(centre.x() + radius, centre.y() + rx), rx, rx);
    }
    p.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
    p.restore();
    p.setPen(QPen(colour, width * 2.5));
    p.drawEllipse(centre, radius, radius);
}

} // namespace

QImage splash(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(236, 244, 252));
    g.setColorAt(1, QColor(178, 206, 232));
    p.fillRect(img.rect(), g);

    // A standing wave along the bottom, a line feeding the chart.
    p.setPen(QPen(QColor(90, 120, 180), 2));
    QPainterPath wave;
    for (int x = 0; x <= width; ++x) {
        // |sin| repeats every 38π ≈ 119 pixels and rises 18 pixels above a baseline at 86% of the
        // height.
        const double y = height * 0.86 - 18 * std::fabs(std::sin(x / 38.0));
        if (x == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    p.drawPath(wave);

    chart(p, QPointF(width * 0.30, height * 0.55), height * 0.27, QColor(40, 80, 170), 1.2);
    chart(p, QPointF(width * 0.78, height * 0.23), height * 0.12, QColor(120, 150, 210), 0.8);

    // One point with its circle of constant |Γ|.
    const QPointF c(width * 0.30, height * 0.55);
    const double r = height * 0.27;
    p.setPen(QPen(QColor(200, 60, 40), 2));
    p.drawEllipse(c, r * 0.45, r * 0.45);
    p.setBrush(QColor(200, 60, 40));
    p.drawEllipse(QPointF(c.x() + r * 0.45 * std::cos(0.9), c.y() - r * 0.45 * std::sin(0.9)), 5, 5);
    p.end();
    return img;
}

QImage aboutBackground(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(226, 238, 252));
    g.setColorAt(1, QColor(204, 224, 248));
    p.fillRect(img.rect(), g);
    chart(p, QPointF(width * 0.82, height * 0.72), height * 0.36, QColor(186, 206, 236), 1.0);
    p.end();
    return img;
}

QImage icon(int size)
{
    // Drawn opaque on black, then cut out as a disc.
    QImage opaque(size, size, QImage::Format_RGB32);
    opaque.fill(Qt::black);
    QPainter p(&opaque);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // For size 16 the rim is 1 and the radius 7; for 256 they are 12.8 and 115.2. The grid's outer
    // circle sits at radius − rim/2, the rim's inner edge.
    const double rim = std::max(1.0, s / 20);
    const QPointF c(s / 2, s / 2);
    const double radius = s / 2 - rim;
    chart(p, c, radius - rim / 2, QColor(40, 90, 255), std::max(0.6, s / 110));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 0, 255), rim));
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(QColor(0, 255, 0), std::max(1.0, s / 28)));
    p.drawEllipse(QPointF(c.x() + radius / 2, c.y()), radius / 2, radius / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(c.x() + radius * 0.5, c.y() - radius * 0.5), std::max(1.5, s / 14), std::max(1.5, s / 14));
    p.end();

    // The opaque picture becomes a texture brush, so the disc copies its pixels in place out to
    // the rim's outer edge, radius + rim/2.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter q(&img);
    q.setRenderHint(QPainter::Antialiasing);
    q.setPen(Qt::NoPen);
    q.setBrush(QBrush(opaque));
    q.drawEllipse(c, radius + rim / 2, radius + rim / 2);
    q.end();
    return img;
}

} // namespace smith::art
