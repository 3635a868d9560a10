#include "stubmath.h"

#include "constants.h"
#include "numtext.h"
#include "smith.h"

#include <cmath>
#include <string>

namespace smith {

std::optional<double> throughText(double v)
{
    const auto text = formatNumber(v);
    if (!text)
        return std::nullopt;
    return parseNumber(*text);
}

std::optional<FieldAngle> normalizeInField(double theta)
{
    FieldAngle a{theta, false};
    if (a.value >= kTwoPi) {
        const auto v = throughText(*normalizeAngle(a.value));
        if (!v)
            return std::nullopt;
        a = {*v, true};
    }
    if (a.value < 0) {
        const auto v = throughText(*normalizeAngle(a.value));
        if (!v)
            return std::nullopt;
        a = {*v, true};
    }
    return a;
}

double gridConductance(double x, double y) { return gammaToImpedance(x, y).r; }

double gridSusceptance(double x, double y)
{
    if (y == 0)
        return 0;
    const double b = gammaToImpedance(x, y).x;
    if (b != 0)
        return b;
    // ((1 − x)² + y²)/y overflowed (y just above zero): the radius taken as
    // ((1 − x)² + y²)/(2·y) still has a value there, and the panels show it.
    const double f = (1 - x) * (1 - x) + y * y;
    return 1 / (f / (2 * y));
}

double polarAngle(double x, double y)
{
    if (x > 0)
        return std::atan(y / x);
    if (x < 0)
        return std::atan(y / x) + kPi;
    return y < 0 ? -kPi / 2 : kPi / 2;
}

std::optional<double> rootOfRounded(double v, double scale)
{
    if (v >= 0)
        return std::sqrt(v);
    if (v >= -1e-12 * std::fabs(scale))
        return 0.0;
    return std::nullopt;
}

} // namespace smith
