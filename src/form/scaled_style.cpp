#include "scaled_style.h"

#include "twip_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleOption>

#include <iterator>

#include <cmath>

namespace smith {

int pointsToPixels(double points) { return int(std::lround(points * 96.0 / 72.0)); }

void installFontSubstitutions()
{
    // A Song face of regular weight: its digits and Latin letters have full
    // strokes at 9 pt, and its "l" is not its "1" (AR PL UMing's light Latin
    // letters are one-pixel grey strokes).
    QFont::insertSubstitutions(QStringLiteral("宋体"),
        {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"),
        {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
}

namespace {

class ScaledStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return widget ? int(std::lround(base * scaleOf(widget->window()))) : base;
        default:
            return base;
        }
    }

    // A text box's panel (antialiased rounded frames) is the costly part of
    // repainting a box whose text changed, as every field does on every pointer
    // move: it is drawn once for each size and look, then copied.
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        const bool inCombo = widget && qobject_cast<const QComboBox *>(widget->parentWidget());
        if (element != PE_PanelLineEdit || !frame || inCombo || option->rect.isEmpty() || !painter->device()
            || painter->transform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const qreal dpr = painter->device()->devicePixelRatio();
        // By the colours the panel is drawn with, not by the palette object: every
        // window opened anew has palettes of its own with the same colours. The
        // key holds the raw values (formatting them would cost as much as the copy).
        quint32 parts[14] = {0x5350u /* "PS" */, quint32(option->rect.width()), quint32(option->rect.height()),
            quint32(option->state), quint32(frame->lineWidth), quint32(std::lround(dpr * 1000))};
        int n = 6;
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Highlight, QPalette::Shadow,
                 QPalette::Light, QPalette::Dark, QPalette::Mid, QPalette::Button})
            parts[n++] = option->palette.color(role).rgba();
        const QString key(reinterpret_cast<const QChar *>(parts), int(2 * std::size(parts)));
        QPixmap panel;
        if (!QPixmapCache::find(key, &panel)) {
            panel = QPixmap((QSizeF(option->rect.size()) * dpr).toSize());
            panel.setDevicePixelRatio(dpr);
            panel.fill(Qt::transparent);
            QStyleOptionFrame at(*frame);
            at.rect = QRect(QPoint(0, 0), option->rect.size());
            QPainter p(&panel);
            QProxyStyle::drawPrimitive(element, &at, &p, widget);
            p.end();
            QPixmapCache::insert(key, panel);
        }
        painter->drawPixmap(option->rect.topLeft(), panel);
    }
};

} // namespace

void installScaledStyle()
{
    if (!dynamic_cast<ScaledStyle *>(QApplication::style()))
        QApplication::setStyle(new ScaledStyle);
}

QFont fontFor(const Font &f)
{
    QFont font(QString::fromUtf8(f.face));
    font.setPixelSize(pointsToPixels(f.points));
    font.setBold(f.bold);
    // Numbers and Chinese captions need no shaping: laying them out glyph by
    // glyph looks the same and costs a fraction on every change of a field.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}
} // namespace smith
