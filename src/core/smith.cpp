#include "smith.h"

#include "constants.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace smith {

Point gammaPoint(double m, double theta)
{
    return {kChartCentre + kChartRadius * m * std::cos(theta), kChartCentre - kChartRadius * m * std::sin(theta)};
}

std::optional<Circle> resistanceCircle(double r)
{
    if (r == -1)
        return std::nullopt;
    Circle c{kChartCentre + kChartRadius * r / (r + 1), kChartCentre, std::fabs(kChartRadius / (r + 1))};
    if (!std::isfinite(c.cx) || !std::isfinite(c.r))
        return std::nullopt;
    return c;
}

std::optional<Arc> reactanceArc(double x)
{
    if (x == 0 || !std::isfinite(x))
        return std::nullopt;
    Arc a;
    a.cx = kChartSize;
    a.cy = kChartCentre - kChartRadius / x;
    a.r = kChartRadius / std::fabs(x);
    if (x > 0) {
        a.start = kThreeHalfPi - 2 * std::atan(x);
        a.end = kThreeHalfPiF;
    } else {
        a.start = kHalfPiF;
        a.end = kPi / 2 - 2 * std::atan(x);
    }
    if (!std::isfinite(a.cy) || !std::isfinite(a.r))
        return std::nullopt;
    return a;
}

double modulusFromImpedance(double r, double x)
{
    const double num = (r - 1) * (r - 1) + x * x, den = (r + 1) * (r + 1) + x * x;
    if (std::isfinite(num) && std::isfinite(den) && num >= DBL_MIN && den >= DBL_MIN)
        return std::sqrt(num / den);
    // The squares overflow or lose their digits below the normal range: the
    // distances themselves, scaled as hypot does, keep them.
    return std::hypot(r - 1, x) / std::hypot(r + 1, x);
}

std::optional<Inverse> inverse(double a, double b)
{
    const double d = a * a + b * b;
    Inverse out{a / d, -b / d};
    if (!(std::isfinite(d) && d >= DBL_MIN)) {
        // a² + b² out of the normal range: divided by the larger part first.
        const double s = std::max(std::fabs(a), std::fabs(b));
        if (s == 0 || !std::isfinite(s))
            return std::nullopt;
        const double as = a / s, bs = b / s, q = as * as + bs * bs;
        out = {as / q / s, -bs / q / s};
    }
    if (!std::isfinite(out.re) || !std::isfinite(out.im))
        return std::nullopt;
    return out;
}

Impedance gammaToImpedance(double u, double v)
{
    const double f = (1 - u) * (1 - u) + v * v;
    return {1 / (f / (1 - u) / 2) - 1, 1 / (f / v / 2)};
}

std::optional<double> angleFromImpedance(double r, double x)
{
    if (!std::isfinite(r * r + x * x)) {
        // |z| so large that r² + x² overflows: D is r² + x² itself, and 2x/D is
        // taken with both scaled by the larger part.
        const double s = std::max(std::fabs(r), std::fabs(x));
        const double rs = r / s, xs = x / s;
        return std::atan(2 * xs / (rs * rs + xs * xs) / s);
    }
    const double d = r * r + x * x - 1;
    if (d > 0)
        return std::atan(2 * x / d);
    if (d < 0)
        return std::atan(2 * x / d) + kPi;
    return std::nullopt;
}

namespace {
constexpr double kExactFrom = 65536;
}

std::optional<double> normalizeAngle(double theta)
{
    if (!std::isfinite(theta) || (theta >= 0 && theta < kTwoPi))
        return std::nullopt;
    double t;
    if (theta >= kTwoPi)
        t = theta - (std::floor((theta - kTwoPi) / 2 / kPi) + 1) * 2 * kPi;
    else
        t = theta - 2 * std::floor(theta / 2 / kPi) * kPi;
    // The rule is off by about |θ|·2^-52: below 2^16 that stays under
    // the last place shown, further out the exact remainder of a turn is taken.
    if (std::fabs(theta) < kExactFrom && t >= 0 && t < kTwoPi)
        return t;
    t = std::fmod(theta, kTwoPi);
    if (t < 0)
        t += kTwoPi;
    return t < kTwoPi ? t : 0.0;
}

} // namespace smith
