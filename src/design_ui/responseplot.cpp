#include "responseplot.h"

#include "program_zoom.h"
#include "designtext.h"
#include "smithchartpainter.h"
#include "text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace smith {

namespace {

// A round step (1, 2 or 5 times a power of ten) that cuts `span` into about `parts` pieces.
double niceStep(double span, double parts)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double raw = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

// The multiples of `step` from `low` to `high` (within a billionth of a step),
// at most `most` of them: none when the range holds more, or when the values
// would not be distinct (a step below the rounding of the axis' values).
std::vector<double> ticks(double low, double high, double step, int most = 64)
{
    std::vector<double> out;
    if (!std::isfinite(low) || !std::isfinite(high) || !(step > 0) || !std::isfinite(step))
        return out;
    const double first = std::ceil(low / step - 1e-9), last = std::floor(high / step + 1e-9);
    if (!std::isfinite(first) || !std::isfinite(last) || !(last - first < most))
        return out;
    for (int i = 0; i <= last - first; ++i) { // counted: first + i may not change with i
        const double k = first + i, v = k == 0 ? 0.0 : k * step;
        if (!out.empty() && !(v > out.back()))
            return {};
        out.push_back(v);
    }
    return out;
}

} // namespace

std::vector<double> roundValues(double low, double high, double parts, int most)
{
    return ticks(low, high, niceStep(high - low, parts), most);
}

namespace {

QString engineering(double v, const char *unit) { return QString::fromStdString(design::formatEngineering(v, unit)); }

QString plain(double v) { return QString::fromStdString(design::formatNumber(v, 4)); }

} // namespace

double ResponsePlot::value(double magnitude, ResponseQuantity q)
{
    if (!std::isfinite(magnitude) || magnitude < 0)
        return NAN;
    if (q == ResponseQuantity::ReturnLoss)
        return magnitude > 0 ? std::max(0.0, -20.0 * std::log10(magnitude)) : INFINITY;
    return magnitude < 1 ? (1 + magnitude) / (1 - magnitude) : INFINITY;
}

std::pair<double, double> ResponsePlot::valueRange(const ResponseData &d)
{
    const bool rl = d.quantity == ResponseQuantity::ReturnLoss;
    const double bottom = rl ? 0.0 : 1.0, cap = rl ? 60.0 : 20.0;
    if (std::isfinite(d.top) && d.top > bottom)
        return {bottom, std::min(d.top, cap)};
    const double thresholdMagnitude = (d.threshold - 1) / (d.threshold + 1);
    double top = value(thresholdMagnitude, d.quantity);
    top = std::isfinite(top) ? top * 1.5 : bottom + 1;
    if (rl)
        top = std::max(top, 20.0);
    else
        top = std::max(top, 3.0);
    for (const ResponseCurve *c : {&d.design, &d.preview})
        for (const double m : c->magnitudes) {
            const double v = value(m, d.quantity);
            if (std::isfinite(v))
                top = std::max(top, v);
        }
    top = std::min(top, cap);
    const double step = niceStep(top - bottom, 4);
    return {bottom, bottom + std::ceil((top - bottom) / step - 1e-9) * step};
}

double ResponsePlot::steadyTop(const ResponseData &d, double previous)
{
    ResponseData fitted = d;
    fitted.top = NAN;
    const auto [bottom, top] = valueRange(fitted);
    if (!std::isfinite(previous) || previous <= bottom || top > previous || top - bottom <= (previous - bottom) / 2)
        return top;
    return previous;
}

std::pair<double, double> ResponsePlot::decibelRange(const ResponseData &d)
{
    double low = INFINITY, high = -INFINITY;
    for (const DecibelCurve &c : d.decibels)
        for (const double v : c.values)
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
    if (!(low <= high))
        return {NAN, NAN};
    low = std::clamp(std::min(low, 0.0), -100.0, 100.0);
    high = std::clamp(std::max(high, low + 1.0), -99.0, 101.0);
    const double step = niceStep(high - low, 5);
    return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step};
}

QString ResponsePlot::markerText(const ResponseData &d)
{
    if (d.marker < 0 || d.marker >= int(d.frequencies.size()))
        return {};
    const std::size_t i = std::size_t(d.marker);
    const double v = i < d.design.magnitudes.size() ? value(d.design.magnitudes[i], d.quantity) : NAN;
    const QString f = engineering(d.frequencies[i], "Hz"), number = plain(v);
    return d.quantity == ResponseQuantity::ReturnLoss ? DesignText::tr("%1，%2 dB").arg(f, number)
                                                      : DesignText::tr("%1，驻波比 %2").arg(f, number);
}

void ResponsePlot::paint(QPainter &p, const QRectF &rect, const ResponseData &d, double textScale)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect, designcolours::background);
    const double u = std::max(0.5, rect.height() / 170.0);
    QFont font = p.font();
    font.setPixelSize(std::max(1, int(std::lround(12 * u * (textScale > 0 ? textScale : 1)))));
    p.setFont(font);
    const QFontMetricsF fm(font, p.device());
    const bool rl = d.quantity == ResponseQuantity::ReturnLoss;
    const QString axisName = rl ? tr("回波损耗 (dB)") : tr("驻波比");
    // Gain and noise figure on an axis of their own, on the right; the axes'
    // names then take a row of their own above the legend's.
    const auto [dLow, dHigh] = decibelRange(d);
    const bool right = std::isfinite(dLow) && std::isfinite(dHigh) && dHigh > dLow;
    const QString rightName = d.decibelAxisName.isEmpty() ? tr("增益、噪声系数 (dB)") : d.decibelAxisName;

    // The legend, at the top right, in as many rows as its entries need.
    struct Entry {
        QString text;
        QColor colour;
        Qt::PenStyle style;
    };
    std::vector<Entry> legend = {{d.designName.isEmpty() ? tr("设计") : d.designName, d.design.colour, Qt::SolidLine}};
    if (!d.preview.magnitudes.empty())
        legend.push_back({d.previewName.isEmpty() ? tr("预览") : d.previewName, d.preview.colour, Qt::SolidLine});
    if (right)
        for (const DecibelCurve &c : d.decibels)
            legend.push_back({c.name, c.colour, Qt::SolidLine});
    legend.push_back({QStringLiteral("f0"), designcolours::marker, Qt::DashLine});
    legend.push_back({tr("VSWR = %1").arg(plain(d.threshold)), designcolours::vswrCircle, Qt::DashLine});
    const double sample = 18 * u, gap = 10 * u;
    const auto entryWidth = [&](const Entry &e) { return sample + 4 * u + fm.horizontalAdvance(e.text) + gap; };
    std::vector<std::vector<const Entry *>> legendRows(1);
    {
        const double room
            = rect.width() - 4 * u - (right ? fm.horizontalAdvance(QStringLiteral("-00.0")) + 10 * u : 12 * u);
        double used = 0;
        for (const Entry &e : legend) {
            if (used > 0 && used + entryWidth(e) > room) {
                legendRows.emplace_back();
                used = 0;
            }
            legendRows.back().push_back(&e);
            used += entryWidth(e);
        }
    }
    const double legendRowHeight = fm.height() * 1.2;
    const double extraRows = double(legendRows.size() - 1) * legendRowHeight;

    const double left = rect.left() + fm.horizontalAdvance(QStringLiteral("00.00")) + 10 * u;
    const double rightEdge
        = right ? rect.right() - fm.horizontalAdvance(QStringLiteral("-00.0")) - 10 * u : rect.right() - 12 * u;
    const double head = fm.height() * (right ? 2.9 : 1.6) + extraRows;
    const QRectF plot(left, rect.top() + head, rightEdge - left, rect.height() - head - fm.height() * 1.4);
    if (plot.width() < 10 || plot.height() < 10 || d.frequencies.size() < 2) {
        p.restore();
        return;
    }
    const double fLow = d.frequencies.front(), fHigh = d.frequencies.back();
    const auto [vLow, vHigh] = valueRange(d);
    if (!(fHigh > fLow) || !std::isfinite(fHigh - fLow)) { // nowhere to place the frequencies
        p.restore();
        return;
    }
    const auto x = [&](double f) { return plot.left() + (f - fLow) / (fHigh - fLow) * plot.width(); };
    // Return loss grows upwards from 0 dB; so does the VSWR from 1. Values
    // beyond the range are drawn at its edge.
    const auto y = [&](double v) {
        const double t = std::clamp((v - vLow) / (vHigh - vLow), 0.0, 1.0);
        return plot.bottom() - t * plot.height();
    };

    // Grid and axis values.
    p.setPen(QPen(designcolours::plotGrid, 1.0 * u));
    const std::vector<double> fTicks
        = roundValues(fLow, fHigh, std::max(2.0, plot.width() / (fm.horizontalAdvance("000.0 MHz") * 1.8)));
    std::vector<double> vTicks = ticks(0, vHigh - vLow, niceStep(vHigh - vLow, 4)); // from the axis' bottom
    for (double &v : vTicks)
        v += vLow;
    for (const double f : fTicks)
        p.drawLine(QPointF(x(f), plot.top()), QPointF(x(f), plot.bottom()));
    for (const double v : vTicks)
        p.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
    p.setPen(designcolours::plotText);
    for (const double f : fTicks) {
        const QString s = engineering(f, "Hz");
        const double w = fm.horizontalAdvance(s);
        const double cx = std::clamp(x(f) - w / 2, rect.left(), rect.right() - w);
        p.drawText(QRectF(cx, plot.bottom() + 2 * u, w + 1, fm.height()), Qt::AlignCenter, s);
    }
    for (const double v : vTicks)
        p.drawText(QRectF(rect.left(), y(v) - fm.height() / 2, left - rect.left() - 5 * u, fm.height()),
            Qt::AlignRight | Qt::AlignVCenter, plain(v));
    p.drawText(QRectF(plot.left(), rect.top(), plot.width() / 2, fm.height() * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
        axisName);
    // The right axis: its values at the same grid lines.
    const auto yRight = [&, dLow = dLow, dHigh = dHigh](double v) {
        const double t = std::clamp((v - dLow) / (dHigh - dLow), 0.0, 1.0);
        return plot.bottom() - t * plot.height();
    };
    if (right) {
        // Its own round values, each with a short mark inside the frame.
        for (const double v : ticks(dLow, dHigh, niceStep(dHigh - dLow, 5))) {
            p.setPen(QPen(designcolours::plotFrame, 1.0 * u));
            p.drawLine(QPointF(plot.right() - 5 * u, yRight(v)), QPointF(plot.right(), yRight(v)));
            p.setPen(designcolours::plotText);
            p.drawText(QRectF(plot.right() + 5 * u, yRight(v) - fm.height() / 2, rect.right() - plot.right() - 5 * u,
                           fm.height()),
                Qt::AlignLeft | Qt::AlignVCenter, plain(v));
        }
        const double w = fm.horizontalAdvance(rightName);
        p.drawText(QRectF(std::max(plot.center().x(), rect.right() - w - 2 * u), rect.top(), w + 1, fm.height() * 1.4),
            Qt::AlignRight | Qt::AlignVCenter, rightName);
    }

    // The band where the design's VSWR is at or below the threshold, shaded:
    // each run of such frequencies from halfway to the point before it to
    // halfway to the point after it.
    if (d.design.magnitudes.size() == d.frequencies.size() && std::isfinite(d.threshold) && d.threshold >= 1) {
        const double limit = (d.threshold - 1) / (d.threshold + 1);
        const auto within = [&](std::size_t i) {
            const double m = d.design.magnitudes[i];
            return std::isfinite(m) && m <= limit;
        };
        const std::size_t n = d.frequencies.size();
        const auto edge = [&](std::size_t a, std::size_t b) { return (x(d.frequencies[a]) + x(d.frequencies[b])) / 2; };
        p.setClipRect(plot);
        for (std::size_t i = 0; i < n;) {
            if (!within(i)) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j + 1 < n && within(j + 1))
                ++j;
            const double from = i == 0 ? plot.left() : edge(i - 1, i);
            const double to = j + 1 == n ? plot.right() : edge(j, j + 1);
            p.fillRect(QRectF(from, plot.top(), std::max(to - from, 1.0 * u), plot.height()), designcolours::band);
            i = j + 1;
        }
    }

    // The threshold and f0.
    p.setClipRect(plot.adjusted(-u, -u, u, u));
    const double thresholdValue = value((d.threshold - 1) / (d.threshold + 1), d.quantity);
    if (std::isfinite(thresholdValue)) {
        p.setPen(QPen(designcolours::vswrCircle, 1.2 * u, Qt::DashLine));
        p.drawLine(QPointF(plot.left(), y(thresholdValue)), QPointF(plot.right(), y(thresholdValue)));
    }
    if (d.f0 >= fLow && d.f0 <= fHigh) {
        p.setPen(QPen(designcolours::marker, 1.2 * u, Qt::DashLine));
        p.drawLine(QPointF(x(d.f0), plot.top()), QPointF(x(d.f0), plot.bottom()));
    }

    // The curves: the preview beneath the design.
    const auto curve = [&](const ResponseCurve &c, double width) {
        if (c.magnitudes.size() != d.frequencies.size())
            return;
        // A sweep of many more points than the plot has columns is drawn as
        // each column's lowest and highest value: what the eye sees, at the
        // cost of the columns and not of the points.
        const double column = std::max(0.5, 0.5 * u);
        QPainterPath path;
        bool open = false;
        double columnX = NAN, low = 0, high = 0;
        const auto flush = [&] {
            if (std::isnan(columnX))
                return;
            const QPointF a(columnX, low), b(columnX, high);
            if (open)
                path.lineTo(a);
            else
                path.moveTo(a);
            if (high != low)
                path.lineTo(b);
            open = true;
            columnX = NAN;
        };
        for (std::size_t i = 0; i < d.frequencies.size(); ++i) {
            const double v = value(c.magnitudes[i], d.quantity);
            if (std::isnan(v)) {
                flush();
                open = false;
                continue;
            }
            const double px = x(d.frequencies[i]), py = y(v);
            if (!std::isnan(columnX) && std::abs(px - columnX) < column) {
                low = std::min(low, py);
                high = std::max(high, py);
                continue;
            }
            flush();
            columnX = px;
            low = high = py;
        }
        flush();
        p.setPen(QPen(c.colour, width * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    curve(d.preview, 2.0);
    curve(d.design, 1.6);
    // The values in dB on the right axis: drawn as the curve a value v of the
    // left axis would make where the right axis has its value.
    if (right)
        for (const DecibelCurve &c : d.decibels) {
            if (c.values.size() != d.frequencies.size())
                continue;
            QPainterPath path;
            bool open = false;
            for (std::size_t i = 0; i < c.values.size(); ++i) {
                if (!std::isfinite(c.values[i])) {
                    open = false;
                    continue;
                }
                const QPointF at(x(d.frequencies[i]), yRight(c.values[i]));
                if (open)
                    path.lineTo(at);
                else
                    path.moveTo(at);
                open = true;
            }
            p.setPen(QPen(c.colour, 1.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }

    // The frequency marker: a line, a dot on the design's curve and the readout beside it.
    const QString readout = markerText(d);
    std::vector<QRectF> taken; // the readouts' boxes drawn so far
    if (!readout.isEmpty()) {
        const std::size_t i = std::size_t(d.marker);
        const double mx = x(d.frequencies[i]);
        p.setPen(QPen(designcolours::marker, 1.0 * u));
        p.drawLine(QPointF(mx, plot.top()), QPointF(mx, plot.bottom()));
        const double v = i < d.design.magnitudes.size() ? value(d.design.magnitudes[i], d.quantity) : NAN;
        const bool high = !std::isnan(v) && y(v) < plot.center().y();
        if (!std::isnan(v)) {
            p.setPen(Qt::NoPen);
            p.setBrush(designcolours::marker);
            p.drawEllipse(QPointF(mx, y(v)), 3.5 * u, 3.5 * u);
            p.setBrush(Qt::NoBrush);
        }
        p.setClipping(false);
        // Right of the line where it fits, else left of it; along the plot's
        // top, or its bottom when the dot is in the upper half.
        const double w = fm.horizontalAdvance(readout) + 8 * u, h = fm.height() + 2 * u;
        const double bx = mx + 4 * u + w <= plot.right() ? mx + 4 * u : std::max(plot.left(), mx - 4 * u - w);
        const QRectF box(bx, high ? plot.bottom() - 2 * u - h : plot.top() + 2 * u, w, h);
        taken.push_back(box);
        p.setPen(QPen(designcolours::marker, 0.8 * u));
        p.setBrush(designcolours::background);
        p.drawRect(box);
        p.setBrush(Qt::NoBrush);
        p.setPen(designcolours::plotText);
        p.drawText(box, Qt::AlignCenter, readout);
    }
    // The added markers: a dotted line, a dot and the readout in a row of
    // boxes along the plot's bottom, each above the boxes it would cover.
    for (const int index : d.extraMarkers) {
        ResponseData at;
        at.frequencies = d.frequencies;
        at.design = d.design;
        at.quantity = d.quantity;
        at.marker = index;
        const QString text = markerText(at);
        if (text.isEmpty())
            continue;
        const std::size_t i = std::size_t(index);
        const double mx = x(d.frequencies[i]);
        p.setClipRect(plot);
        p.setPen(QPen(designcolours::extraMarker, 1.0 * u, Qt::DotLine));
        p.drawLine(QPointF(mx, plot.top()), QPointF(mx, plot.bottom()));
        const double v = i < d.design.magnitudes.size() ? value(d.design.magnitudes[i], d.quantity) : NAN;
        if (std::isfinite(v)) {
            p.setPen(Qt::NoPen);
            p.setBrush(designcolours::extraMarker);
            p.drawEllipse(QPointF(mx, y(v)), 3.0 * u, 3.0 * u);
            p.setBrush(Qt::NoBrush);
        }
        p.setClipping(false);
        const double w = fm.horizontalAdvance(text) + 8 * u, h = fm.height() + 2 * u;
        if (index == d.marker)
            continue; // the frequency marker's readout says it already
        const double bx = mx + 4 * u + w <= plot.right() ? mx + 4 * u : std::max(plot.left(), mx - 4 * u - w);
        QRectF box(bx, plot.bottom() - 2 * u - h, w, h);
        const auto covers = [&] {
            return std::any_of(taken.begin(), taken.end(), [&](const QRectF &r) { return r.intersects(box); });
        };
        while (covers() && box.top() - h - 2 * u >= plot.top())
            box.translate(0, -(h + 2 * u));
        if (covers())
            continue; // no room left: the line and the dot say enough
        taken.push_back(box);
        p.setPen(QPen(designcolours::extraMarker, 0.8 * u));
        p.setBrush(designcolours::background);
        p.drawRect(box);
        p.setBrush(Qt::NoBrush);
        p.setPen(designcolours::plotText);
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.setClipping(false);

    p.setPen(QPen(designcolours::plotFrame, 1.0 * u));
    p.drawRect(plot);

    // The legend's rows, each ending at the plot's right edge (or the picture's left, when wider).
    double ly = rect.top() + fm.height() * (right ? 2.1 : 0.7);
    for (const auto &row : legendRows) {
        double width = 0;
        for (const Entry *e : row)
            width += entryWidth(*e);
        double lx = std::max(rect.left() + 2 * u, plot.right() - width);
        for (const Entry *e : row) {
            p.setPen(QPen(e->colour, 1.8 * u, e->style));
            p.drawLine(QPointF(lx, ly), QPointF(lx + sample, ly));
            lx += sample + 4 * u;
            p.setPen(designcolours::plotText);
            const double w = fm.horizontalAdvance(e->text);
            p.drawText(QRectF(lx, ly - fm.height() / 2, w + 1, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, e->text);
            lx += w + gap;
        }
        ly += legendRowHeight;
    }
    p.restore();
}

ResponsePlotView::ResponsePlotView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&ProgramZoom::instance(), &ProgramZoom::changed, this, qOverload<>(&QWidget::update));
}

void ResponsePlotView::setData(ResponseData data)
{
    m_data = std::move(data);
    setAccessibleDescription(ResponsePlot::markerText(m_data));
    update();
}

void ResponsePlotView::setExtraMarkers(std::vector<int> indices)
{
    if (m_data.extraMarkers == indices)
        return;
    m_data.extraMarkers = std::move(indices);
    update();
}

void ResponsePlotView::setMarker(int index)
{
    if (m_data.marker == index)
        return;
    m_data.marker = index;
    setAccessibleDescription(ResponsePlot::markerText(m_data));
    update();
}

void ResponsePlotView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleDescription(ResponsePlot::markerText(m_data));
        update();
    }
}

void ResponsePlotView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ResponsePlot::paint(p, QRectF(rect()), m_data, programZoom());
}

} // namespace smith
