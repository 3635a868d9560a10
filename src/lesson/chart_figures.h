// The Smith chart as figures: the grid, the rim, the figures of one point and
// the chart redraw that erases the last drawn point and draws the current one.
#pragma once

#include "drawing.h"

#include <optional>

namespace smith {

namespace colours {
inline constexpr Rgb pointCircle{0, 255, 0}; // constant-r circle, constant-x arc or axis of the point
inline constexpr Rgb modulusCircle{255, 255, 0};
inline constexpr Rgb marker{255, 255, 255}; // marker circle and radius line
inline constexpr Rgb grid{0, 0, 250};       // axis and reactance arcs of the grid
inline constexpr Rgb rim{150, 0, 255};
// The i-th constant-resistance circle of the grid, i = 1 (r = 5) .. 5 (r = 0.2).
constexpr Rgb gridCircle(int i) { return {0, 0, 100 + 30 * i}; }
} // namespace colours

// The impedance-chart frame, and the admittance chart: the same frame turned by 180°.
void setImpedanceFrame(Drawing &d);
void setAdmittanceFrame(Drawing &d);

// Grid: five constant-resistance circles, the axis and sixteen reactance arcs.
void drawGrid(Drawing &d);
// Rim: five circles of radius 2501 .. 2509 around the centre.
void drawRim(Drawing &d);
void drawAxis(Drawing &d, Rgb colour);
// Figures that cannot be computed (r = −1, a value that is not finite) are skipped.
void drawResistanceCircle(Drawing &d, double r, Rgb colour);
void drawReactanceArc(Drawing &d, double x, Rgb colour);
// Line from the centre to the canvas point of Γ = m·e^(jθ).
void drawRadius(Drawing &d, double m, double theta, Rgb colour);
void drawMarker(Drawing &d, double m, double theta, double radius, Rgb colour);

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
void drawChart(Drawing &d, const FieldPoint &current, const ChartPoint &last);

} // namespace smith
