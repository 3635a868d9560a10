// The view of the design chart: which reflection coefficient Γ sits at the
// centre of the drawing area and how far it is zoomed in. It maps Γ to device
// coordinates and back, for painting and hit-testing alike.
#pragma once

#include <QPointF>
#include <QRectF>

#include <complex>

namespace smith {

class ChartTransform
{
public:
    static constexpr double minZoom = 0.5;
    static constexpr double maxZoom = 64.0;
    // The view centre stays within this modulus so that the chart cannot be lost.
    static constexpr double maxCentre = 1.5;

    ChartTransform() = default;
    explicit ChartTransform(const QRectF &viewport) { setViewport(viewport); }

    // The drawing area in device coordinates. At zoom 1 the unit circle fills
    // its shorter side, less a margin for the grid values outside the rim.
    void setViewport(const QRectF &viewport);
    QRectF viewport() const { return m_viewport; }

    std::complex<double> centre() const { return m_centre; }
    double zoom() const { return m_zoom; }
    // Both clamp to the limits above; values that are not finite are ignored.
    void setCentre(std::complex<double> centre);
    void setZoom(double zoom);
    void reset();

    // Device length of a Γ distance of one: the radius of the rim.
    double unitRadius() const { return baseRadius() * m_zoom; }
    // Radius of the rim at zoom 1.
    double baseRadius() const;
    // Margin between the viewport's shorter side and the rim at zoom 1: room
    // for one grid value beside the rim.
    double margin() const;
    // Pixel size of the grid values' font: small, and growing with the drawing
    // so that an export at printer resolution looks as it does on the screen;
    // times the text scale (the program's zoom on the screen, 1 in exports).
    double labelPixelSize() const;
    double textScale() const { return m_textScale; }
    // Values that are not finite or not positive are ignored.
    void setTextScale(double scale);

    // Γ upwards on the device, like the imaginary axis of the complex plane.
    QPointF toDevice(std::complex<double> gamma) const;
    std::complex<double> toGamma(const QPointF &device) const;

    // Multiplies the zoom by factor keeping the Γ under device point at that point
    // (as far as the zoom and centre limits allow).
    void zoomAbout(const QPointF &device, double factor);
    // Moves the drawing by delta device units.
    void panBy(const QPointF &delta);

    bool operator==(const ChartTransform &o) const
    {
        return m_viewport == o.m_viewport && m_centre == o.m_centre && m_zoom == o.m_zoom
            && m_textScale == o.m_textScale;
    }
    bool operator!=(const ChartTransform &o) const { return !(*this == o); }

private:
    QRectF m_viewport{0, 0, 400, 400};
    std::complex<double> m_centre{0, 0};
    double m_zoom = 1.0;
    double m_textScale = 1.0;
};

} // namespace smith
