// Smith chart geometry and conversions, free of any toolkit.
#pragma once

#include <optional>

namespace smith {

struct Point {
    double x;
    double y;
};

struct Circle {
    double cx;
    double cy;
    double r;
};

struct Arc {
    double cx;
    double cy;
    double r;
    double start; // radians, counterclockwise on screen from the rightward direction
    double end;
};

// Canvas point of Γ = m·e^(jθ): (2500 + 2500·m·cos θ, 2500 − 2500·m·sin θ).
Point gammaPoint(double m, double theta);

// Constant-resistance circle of r: centre (2500 + 2500·r/(r + 1), 2500), radius |2500/(r + 1)|.
// None for r = −1 or when the geometry is not finite.
std::optional<Circle> resistanceCircle(double r);

// Constant-reactance arc of x ≠ 0, inside the unit circle, swept counterclockwise:
// x > 0 from 3π/2 − 2·atan(x) to 4.712389, x < 0 from 1.5707964 to π/2 − 2·atan(x).
std::optional<Arc> reactanceArc(double x);

// Modulus of Γ from z = r + jx: √(((r − 1)² + x²)/((r + 1)² + x²)), scaled
// where the squares leave the normal range; infinite at z = −1.
double modulusFromImpedance(double r, double x);

// 1/(a + jb) = (a − jb)/(a² + b²): g = r/(r² + x²), b = −x/(r² + x²) and back.
// Where a² + b² underflows or overflows both parts are scaled by the larger
// first, so that every digit shown is right. None at 0 or for a result that
// is not finite.
struct Inverse {
    double re;
    double im;
};
std::optional<Inverse> inverse(double a, double b);

// Angle of Γ from z: atan(2x/D), plus π when D = r² + x² − 1 is negative.
// None when D = 0 (the angle has no value there).
std::optional<double> angleFromImpedance(double r, double x);

// z = r + jx of Γ = u + jv, read through the grid circles through the point:
// R = ((1 − u)² + v²)/(1 − u)/2 is the radius of the resistance circle and
// r = 1/R − 1; X = ((1 − u)² + v²)/v/2 is the signed radius of the reactance
// arc and x = 1/X. Plain IEEE arithmetic in that order, so that every caller
// gets the same last digits: on the real axis (v = 0) x is 0, on the line
// u = 1 off the axis r is −1, and at Γ = 1 neither is a number. Each caller
// decides what it shows there.
struct Impedance {
    double r;
    double x;
};
Impedance gammaToImpedance(double u, double v);

// Bring an angle into [0, 2π) the way the program always has (with its π);
// none when no change applies (the angle is already in range). Far from zero,
// where that rule loses its digits, the exact remainder of a turn is taken:
// the result always lies in [0, 2π).
std::optional<double> normalizeAngle(double theta);

} // namespace smith
