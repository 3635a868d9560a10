#include "chart.h"

#include "canvas.h"
#include "constants.h"
#include "smith.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace smith {

namespace {

// One value, its ink's box placed by `place` (given the box's size, in widget
// pixels) and moved to whole pixels, so the same text always looks the same.
// A plate of the background colour under it keeps it legible where grid lines
// cross it.
void putValue(QPainter &p, const QFont &font, double margin, const QColor &back, const QColor &colour, double value,
    const std::function<QPointF(QSizeF)> &place)
{
    const QString text = QString::number(value);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    const QPointF topLeft = place(ink.size());
    const QPointF baseline(std::round(topLeft.x() - ink.left()), std::round(topLeft.y() - ink.top()));
    p.fillRect(ink.translated(baseline).adjusted(-margin, -margin, margin, margin), back);
    // The strokes as text is drawn (hinted): crisper than the outline filled.
    p.setFont(font);
    p.setPen(colour);
    p.drawText(baseline, text);
}

} // namespace

void paintGridValues(QPainter &p, const FrameMapping &map, const QColor &back, const QColor &ink)
{
    const double unit = std::fabs(map.scaleX()); // widget pixels per logical unit
    const QRectF area = QRectF(
        map.toPixel(map.frame().left(), map.frame().top()), map.toPixel(map.frame().right(), map.frame().bottom()))
                            .normalized();
    if (!(unit > 0) || !area.isValid())
        return;
    // The desktop's sans face (the values are Latin digits), whatever face the
    // program gives its menus and dialogs.
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(std::max(8, int(std::lround(150 * unit))));
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    const double margin = std::max(1.0, font.pixelSize() / 6.0);
    const double gap = margin + 1;
    p.setRenderHint(QPainter::Antialiasing);
    auto within = [&area](QPointF topLeft, QSizeF size) {
        return QPointF(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())),
            std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    };

    // Resistances: above the axis at the crossing, on the side where the
    // circle lies (towards Γ = 1, wherever the turn puts it).
    const QPointF open = map.toPixel(kChartSize, kChartCentre);
    for (int i = 5; i >= 1; --i) {
        const double r = 6.0 / i - 1;
        const QPointF at = map.toPixel(kChartCentre + kChartRadius * (r - 1) / (r + 1), kChartCentre);
        putValue(p, font, margin, back, ink, r, [&](QSizeF size) {
            const double left = open.x() > at.x() ? at.x() + gap : at.x() - gap - size.width();
            return within(QPointF(left, at.y() - gap - size.height()), size);
        });
    }

    // Reactances: just inside the rim where each arc meets it, Γ = ((x² − 1) + j·2x)/(x² + 1).
    const QPointF centre = map.toPixel(kChartCentre, kChartCentre);
    for (int sign : {1, -1})
        for (int k = -3; k <= 4; ++k) {
            const double x = sign * std::pow(2.0, k);
            const double re = (x * x - 1) / (x * x + 1), im = 2 * x / (x * x + 1);
            const QPointF end = map.toPixel(kChartCentre + kChartRadius * re, kChartCentre - kChartRadius * im);
            const QPointF out = (end - centre) / std::hypot(end.x() - centre.x(), end.y() - centre.y());
            putValue(p, font, margin, back, ink, x, [&](QSizeF size) {
                const double inward
                    = gap + std::fabs(out.x()) * size.width() / 2 + std::fabs(out.y()) * size.height() / 2;
                const QPointF mid = end - out * inward;
                return within(mid - QPointF(size.width() / 2, size.height() / 2), size);
            });
        }
}

std::vector<QRgb> gridValuesGround(const QColor &back)
{
    std::vector<QRgb> ground{back.rgb(), toQColor(colours::grid).rgb()};
    for (int i = 1; i <= 5; ++i)
        ground.push_back(toQColor(colours::gridCircle(i)).rgb());
    return ground;
}

void showGridValues(Canvas &c, bool on)
{
    if (!on) {
        c.setNotes({}, {});
        return;
    }
    const QColor back = c.backColor();
    c.setNotes([back](QPainter &p, const FrameMapping &map) { paintGridValues(p, map, back, toQColor(colours::grid)); },
        gridValuesGround(back));
}

} // namespace smith
