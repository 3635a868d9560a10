// The formulas the practice library shares between its right answers and its
// slips: normalized to Z0 = 1, lengths in wavelengths.
#pragma once

#include "practice.h"

#include <cmath>

namespace smith::practice::formulas {

constexpr double pi = design::pi;

// x modulo 0.5, in [0, 0.5).
inline double wrapHalf(double x)
{
    double r = std::fmod(x, 0.5);
    if (r < 0)
        r += 0.5;
    return r >= 0.5 ? 0.0 : r;
}

// x modulo `period`, in (−period/2, period/2].
inline double wrapAround(double x, double period)
{
    double r = std::remainder(x, period);
    return r == -period / 2 ? period / 2 : r;
}

inline Complex gammaOf(Complex z) { return (z - 1.0) / (z + 1.0); }
inline Complex impedanceOf(Complex gamma) { return (1.0 + gamma) / (1.0 - gamma); }

// The impedance at the input of a line of `length` λ ending in z (a negative
// length turns towards the load).
inline Complex lineInput(Complex z, double length)
{
    double turns = std::fmod(length, 0.5);
    return impedanceOf(gammaOf(z) * std::polar(1.0, -4 * pi * turns));
}

// The length of a short-circuited stub of normalized susceptance b = −cot βl, in (0, 0.5).
inline double shortStubLength(double b) { return (pi / 2 + std::atan(b)) / (2 * pi); }

} // namespace smith::practice::formulas
