/*
 * Keeps the chart's view (viewport, centre Γ, zoom, text scale) within its limits and maps Γ to
 * device points and back through one scale, the rim radius times the zoom. Each setter ignores
 * values that are not finite, so a bad input leaves the view as it was. zoomAbout and panBy both
 * work out a new centre and pass it through setCentre, so the centre limit holds for them too.
 */
#include "charttransform.h"

#include <algorithm>
#include <cmath>

namespace smith {

void ChartTransform::setViewport(const QRectF &viewport)
{
    const QRectF r = viewport.normalized();
    if (std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()))
        m_viewport = r;
}

void ChartTransform::setCentre(std::complex<double> centre)
{
    if (!std::isfinite(centre.real()) || !std::isfinite(centre.imag()))
        return;
    const double m = std::abs(centre);
    // Scales the centre along its own direction, so its argument is kept: with maxCentre 1.5, a
    // centre of 3+0j becomes 1.5+0j.
    m_centre = m > maxCentre ? centre * (maxCentre / m) : centre;
}

void ChartTransform::setZoom(double zoom)
{
    if (std::isfinite(zoom))
        m_zoom = std::clamp(zoom, minZoom, maxZoom);
}

void ChartTransform::reset()
{
    m_centre = 0;
    m_zoom = 1.0;
}

double ChartTransform::labelPixelSize() const
{
    return std::max(9.0, std::min(m_viewport.width(), m_viewport.height()) * 0.013) * m_textScale;
}

void ChartTransform::setTextScale(double scale)
{
    if (std::isfinite(scale) && scale > 0)
        m_textScale = scale;
}

double ChartTransform::margin() const { return 3.0 * labelPixelSize() + 2.0; }

double ChartTransform::baseRadius() const
{
    const double half = std::min(m_viewport.width(), m_viewport.height()) / 2;
    // The rim keeps at least half the half side and at least one device unit, so the scale stays
    // positive: a half side of 20 with a margin of 29 gives max(-9, 10, 1) = 10.
    return std::max({half - margin(), half * 0.5, 1.0});
}

QPointF ChartTransform::toDevice(std::complex<double> gamma) const
{
    const double s = unitRadius();
    const QPointF c = m_viewport.center();
    return {c.x() + s * (gamma.real() - m_centre.real()), c.y() - s * (gamma.imag() - m_centre.imag())};
}

std::complex<double> ChartTransform::toGamma(const QPointF &device) const
{
    const double s = unitRadius();
    const QPointF c = m_viewport.center();
    return {m_centre.real() + (device.x() - c.x()) / s, m_centre.imag() - (device.y() - c.y()) / s};
}

void ChartTransform::zoomAbout(const QPointF &device, double factor)
{
    if (!std::isfinite(factor) || factor <= 0 || !std::isfinite(device.x()) || !std::isfinite(device.y()))
        return;
    const std::complex<double> fixed = toGamma(device);
    // The zoom is set first because the new centre is computed with the new unitRadius; if setZoom
    // clamps, the point stays fixed for the zoom actually reached.
    setZoom(m_zoom * factor);
    // The centre that brings the fixed Γ back under the same device point.
    const double s = unitRadius();
    const QPointF c = m_viewport.center();
    setCentre({fixed.real() - (device.x() - c.x()) / s, fixed.imag() + (device.y() - c.y()) / s});
}

void ChartTransform::panBy(const QPointF &delta)
{
    if (!std::isfinite(delta.x()) || !std::isfinite(delta.y()))
        return;
    const double s = unitRadius();
    setCentre({m_centre.real() - delta.x() / s, m_centre.imag() + delta.y() / s});
}

} // namespace smith
