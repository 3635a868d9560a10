#include "smith.h"

#include "constants.h"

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
    return std::sqrt(((r - 1) * (r - 1) + x * x) / ((r + 1) * (r + 1) + x * x));
}

std::optional<double> angleFromImpedance(double r, double x)
{
    const double d = r * r + x * x - 1;
    if (d > 0)
        return std::atan(2 * x / d);
    if (d < 0)
        return std::atan(2 * x / d) + kPi;
    return std::nullopt;
}

std::optional<double> normalizeAngle(double theta)
{
    if (theta >= kTwoPi)
        return theta - (std::floor((theta - kTwoPi) / 2 / kPi) + 1) * 2 * kPi;
    if (theta < 0)
        return theta - 2 * std::floor(theta / 2 / kPi) * kPi;
    return std::nullopt;
}

} // namespace smith
