#include "number.h"

#include <cmath>

namespace smith::touchstone::detail {

bool tooSmall(const char *p, const char *e)
{
    if (p != e && *p == '-')
        ++p;
    // The value is below 10^(lead + exponent): lead counts the digits before
    // the point from the first that is not zero, less the zeros after the
    // point before it.
    long lead = 0, exponent = 0;
    bool point = false, nonZero = false;
    for (; p != e && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.')
            point = true;
        else if (!point && (nonZero || *p != '0'))
            ++lead;
        else if (point && !nonZero && *p == '0')
            --lead;
        nonZero = nonZero || (*p >= '1' && *p <= '9');
    }
    if (p != e) {
        ++p;
        const bool minus = p != e && *p == '-';
        if (p != e && (*p == '-' || *p == '+'))
            ++p;
        for (; p != e; ++p)
            exponent = exponent < 100000000 ? exponent * 10 + (*p - '0') : exponent;
        exponent = minus ? -exponent : exponent;
    }
    // Out of range means below 10^-323 or above 10^308: the sign tells.
    return lead + exponent < 0;
}

namespace {

// cosSinDegrees, inlined where a loop calls it: the two values stay in
// registers.
inline std::complex<double> unitAt(double deg)
{
    constexpr double radiansPerDegree = 3.14159265358979323846 / 180;
    // Whole quarter turns taken away exactly: up to 10^15 degrees q * 90 and
    // deg - q * 90 are exact doubles, whichever whole number near deg / 90 q
    // is; beyond, std::remquo, slower, does it.
    int quarters = 0;
    double rest;
    if (std::fabs(deg) <= 1e15) {
        // std::rint rounds as std::nearbyint does (it may also raise the
        // inexact flag, which no one reads), and the compiler inlines it.
        const double q = std::rint(deg * (1.0 / 90));
        rest = deg - q * 90;
        quarters = int(static_cast<long long>(q) & 3);
    } else {
        rest = std::remquo(deg, 90.0, &quarters);
    }
    // A whole number of quarter turns (the angle 0 of every zero a file
    // holds, 180 degrees) needs neither: the sine of no rest is 0, its cosine 1.
    double sine = 0, cosine = 1;
    if (rest != 0) {
        const double x = rest * radiansPerDegree;
        sine = std::sin(x);
        cosine = std::cos(x);
    }
    // Quarter turns swap the two and change their signs (1 and 3 swap them,
    // 1 and 2 negate the cosine, 2 and 3 the sine); adding zero turns the -0
    // of a negated zero into 0. Taken from tables rather than by branches,
    // which angles of no order would mispredict. The low bits of a negative
    // count are those of the count of turns the other way.
    static constexpr double cosSign[4] = {1, -1, -1, 1}, sinSign[4] = {1, 1, -1, -1};
    const int k = quarters & 3;
    const bool swap = k & 1;
    return {cosSign[k] * (swap ? sine : cosine) + 0.0, sinSign[k] * (swap ? cosine : sine) + 0.0};
}

} // namespace

void cosSinDegrees(double deg, double &c, double &s)
{
    const std::complex<double> u = unitAt(deg);
    c = u.real();
    s = u.imag();
}

void fromMagnitudeAngle(const double *pairs, std::size_t count, std::complex<double> *out)
{
    for (std::size_t k = 0; k < count; ++k) {
        const std::complex<double> u = unitAt(pairs[2 * k + 1]);
        out[k] = {pairs[2 * k] * u.real(), pairs[2 * k] * u.imag()};
    }
}

} // namespace smith::touchstone::detail
