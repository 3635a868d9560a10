/*
 * Turns mouse input on the inherited chart view into the student's mark and a report of the point
 * under the pointer, and formats a Γ as the readout text. A left press starts marking and puts the
 * mark, and moves with the left button held keep moving it. Any other move ends marking and goes
 * to the base view, and the left button's release ends it too. Each mark replaces the scene's
 * marker and emits marked; every move emits pointed, and leaving the widget emits it empty.
 */
#include "practicechart.h"

#include <QMouseEvent>

#include <cmath>

namespace smith {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Formats the imaginary part for "r + jx": the sign comes from v but the digits from |v|, so
// −0.0004 gives " + j0.000" rather than " − j0.000".
QString signedPart(double v)
{
    // "−" for minus, as the practice texts write it; a rounding's −0 is 0.
    const QString digits = QString::number(std::abs(v), 'f', 3);
    return (v < 0 && digits != QLatin1String("0.000") ? QStringLiteral(" − j") : QStringLiteral(" + j")) + digits;
}

// The same rule without the j: −1.5 gives "−1.500", and −0.0002 gives "0.000".
QString number(double v)
{
    const QString digits = QString::number(std::abs(v), 'f', 3);
    return (v < 0 && digits != QLatin1String("0.000") ? QStringLiteral("−") : QString()) + digits;
}

} // namespace

PracticeChart::PracticeChart(QWidget *parent)
    : SmithChartView(parent)
{
    // Tracking makes move events arrive with no button held, so pointed is emitted as the pointer
    // merely passes over the chart.
    setMouseTracking(true);
    setAccessibleName(tr("练习圆图"));
}

void PracticeChart::putMark(const QPointF &pos)
{
    // A position whose Γ is not finite is ignored: no mark is put and no signal is sent.
    const std::complex<double> g = transform().toGamma(pos);
    if (!std::isfinite(g.real()) || !std::isfinite(g.imag()))
        return;
    // The scene is copied, its marker changed and the whole scene set again, so the view only ever
    // receives its scene through setScene.
    ChartScene s = scene();
    s.marker = g;
    setScene(std::move(s));
    emit marked(g);
}

void PracticeChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        SmithChartView::mousePressEvent(event);
        return;
    }
    m_marking = true;
    putMark(event->position());
    event->accept();
}

void PracticeChart::mouseMoveEvent(QMouseEvent *event)
{
    const std::complex<double> g = transform().toGamma(event->position());
    emit pointed(g);
    // m_marking is set only by a left press on this chart, so a drag begun elsewhere does not move
    // the mark.
    if (m_marking && (event->buttons() & Qt::LeftButton)) {
        putMark(event->position());
        return;
    }
    // A move without the left button held ends marking and is handed to the base view.
    m_marking = false;
    SmithChartView::mouseMoveEvent(event);
}

void PracticeChart::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the release that ends this chart's marking is consumed; any other release goes to the
    // base view.
    if (event->button() == Qt::LeftButton && m_marking) {
        m_marking = false;
        event->accept();
        return;
    }
    SmithChartView::mouseReleaseEvent(event);
}

void PracticeChart::leaveEvent(QEvent *event)
{
    emit pointed(std::nullopt);
    SmithChartView::leaveEvent(event);
}

QString pointReadout(std::optional<std::complex<double>> gamma)
{
    // With no point, a coordinate that is not finite, or a point outside the unit circle, both
    // values show as dashes.
    if (!gamma || !std::isfinite(gamma->real()) || !std::isfinite(gamma->imag()) || std::abs(*gamma) > 1.0)
        return QStringLiteral("z = —   Γ = —");
    const std::complex<double> g = *gamma;
    const QString gText = QStringLiteral("Γ = %1 ∠ %2°").arg(number(std::abs(g)), number(std::arg(g) * 180 / kPi));
    // z = (1 + Γ)/(1 − Γ); for example, Γ = 0.5 gives z = 1.5/0.5 = 3.
    const std::complex<double> z = (1.0 + g) / (1.0 - g);
    // Near Γ = 1 the impedance is too large to read.
    if (std::abs(1.0 - g) < 1e-6 || !std::isfinite(z.real()) || !std::isfinite(z.imag()) || std::abs(z) > 1e6)
        return QStringLiteral("z = —   ") + gText;
    return QStringLiteral("z = %1%2   ").arg(number(z.real()), signedPart(z.imag())) + gText;
}

} // namespace smith
