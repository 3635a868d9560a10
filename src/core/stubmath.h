// The arithmetic shared by the stub-matching handlers: values passed through
// the text of a field, the grid reading of a chart point, and polar angles.
// Free of any toolkit.
#pragma once

#include <optional>

namespace smith {

// A value as a field or caption holds it: written in the general numeric form
// and read back (the last digits change). None when it has no finite value.
std::optional<double> throughText(double v);

// The angle of Γ brought into [0, 2π) the way the matching panels do it, in two
// rules, each result written into the angle field and read back:
// θ ≥ 2π: θ − (⌊(θ − 2π)/2/π⌋ + 1)·2·π; then θ < 0: θ − 2·⌊θ/2/π⌋·π.
struct FieldAngle {
    double value;
    bool changed; // whether the field is written
};
std::optional<FieldAngle> normalizeInField(double theta);

// The grid reading of a chart point P = (x, y), in units where the rim has
// radius 1: gammaToImpedance's r and x. The conductance is not finite at
// (1, 0) and is −1 where 1 − x overflows; the susceptance is 0 on the real
// axis, and for y so close to zero that ((1 − x)² + y²)/y overflows it is
// taken through ((1 − x)² + y²)/(2·y), which keeps its digits.
double gridConductance(double x, double y);
double gridSusceptance(double x, double y);

// Polar angle of (x, y): atan(y/x), plus π when x < 0; on the imaginary axis
// π/2 with the sign of y.
double polarAngle(double x, double y);

// √v for a value that may be negative by rounding only: a v below zero but no
// further from it than 1e-12·scale counts as zero. None for a v further below.
std::optional<double> rootOfRounded(double v, double scale);

} // namespace smith
