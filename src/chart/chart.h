// The Smith chart on a canvas: the grid, the rim, the figures of one point and
// the chart redraw that erases the last drawn point and draws the current one.
#pragma once

#include <QColor>

#include <optional>

namespace smith {

class Canvas;

namespace colours {
inline const QColor pointCircle{0, 255, 0}; // constant-r circle, constant-x arc or axis of the point
inline const QColor modulusCircle{255, 255, 0};
inline const QColor marker{255, 255, 255}; // marker circle and radius line
inline const QColor grid{0, 0, 250};       // axis and reactance arcs of the grid
inline const QColor rim{150, 0, 255};
} // namespace colours

// The impedance-chart frame, and the admittance chart: the same frame turned by 180°.
void setImpedanceFrame(Canvas &c);
void setAdmittanceFrame(Canvas &c);

// Grid: five constant-resistance circles, the axis and sixteen reactance arcs.
void drawGrid(Canvas &c);
// Rim: five circles of radius 2501 .. 2509 around the centre.
void drawRim(Canvas &c);
void drawAxis(Canvas &c, const QColor &colour);
// Figures that cannot be computed (r = −1, a value that is not finite) are skipped.
void drawResistanceCircle(Canvas &c, double r, const QColor &colour);
void drawReactanceArc(Canvas &c, double x, const QColor &colour);
// Line from the centre to the canvas point of Γ = m·e^(jθ).
void drawRadius(Canvas &c, double m, double theta, const QColor &colour);
void drawMarker(Canvas &c, double m, double theta, double radius, const QColor &colour);

// The values of the grid written beside it, small and in the grid's colour:
// each resistance just above the axis where its circle crosses it, each
// reactance inside the rim where its arc ends. The text stands upright in both
// charts (in the admittance chart the same numbers read as conductances and
// susceptances) and grows with the chart. A layer over the drawing that shows
// only over the background and the grid, so no figure of a point is hidden;
// nothing of it is recorded.
void showGridValues(Canvas &c, bool on);

struct ChartPoint {
    double r = 0, x = 0, m = 0, theta = 0;
};

// Values of the current point as read from its fields; a field that does not
// hold a number leaves its figures out.
struct FieldPoint {
    std::optional<double> r, x, m, theta;
};

// The chart redraw: grid, then for each figure of the last drawn point an
// erase in the background colour followed by the current point's figure.
void drawChart(Canvas &c, const FieldPoint &current, const ChartPoint &last);

} // namespace smith
