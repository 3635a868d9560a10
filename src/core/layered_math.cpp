#include "layered_math.h"

#include "constants.h"
#include "smith.h"

#include <cmath>
#include <initializer_list>

namespace smith::layered {

namespace {

constexpr double kFreeSpaceImpedance = 377;

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

std::optional<Media> pointA(double er1, double er2, double er3, double theta, Polarization p)
{
    Media m;
    m.k1 = std::sqrt(er1);
    m.k2 = std::sqrt(er2);
    m.k3 = std::sqrt(er3);
    m.kx = std::sin(theta) * m.k1;
    m.kz1 = std::sqrt(m.k1 * m.k1 - m.kx * m.kx);
    m.kz2 = std::sqrt(m.k2 * m.k2 - m.kx * m.kx);
    m.kz3 = std::sqrt(m.k3 * m.k3 - m.kx * m.kx);
    // A wave that does not propagate in one medium (ki² < kx², or grazing
    // incidence with kzi = 0) has no wave impedance the line could use.
    for (double kz : {m.kz1, m.kz2, m.kz3})
        if (!(kz > 0) || !std::isfinite(kz))
            return std::nullopt;
    auto impedance
        = [p](double kz) { return p == Polarization::TE ? kFreeSpaceImpedance / kz : kz / kFreeSpaceImpedance; };
    m.z1 = impedance(m.kz1);
    m.z2 = impedance(m.kz2);
    m.z3 = impedance(m.kz3);
    m.ra1 = m.z3 / m.z2;
    m.ax = kChartSize - kChartSize / (m.ra1 + 1);
    m.mo = std::fabs(1 - 2 / (m.ra1 + 1));
    if (!allFinite({m.k1, m.k2, m.k3, m.kx, m.z1, m.z2, m.z3, m.ra1, m.ax, m.mo}) || !(m.z1 > 0) || !(m.z2 > 0))
        return std::nullopt;
    return m;
}

std::optional<PointB> pointB(double mo, double ra1, double d)
{
    PointB b;
    b.m = mo;
    const double start = ra1 >= 1 ? 0 : kPi;
    b.phi = start - d;
    const double u = b.m * std::cos(b.phi), v = b.m * std::sin(b.phi);
    if (1 - u == 0)
        return std::nullopt; // ΓB = 1: the open-circuit point
    const Impedance z = gammaToImpedance(u, v);
    b.f1 = z.r;
    b.f2 = b.m != 0 && d != 0 && v != 0 ? z.x : 0; // 0 on the real axis
    if (!allFinite({b.phi, b.f1, b.f2}))
        return std::nullopt;
    return b;
}

double reflectionAngle(double r, double x, double otherwise)
{
    if (auto a = angleFromImpedance(r, x))
        return *a;
    if (x > 0)
        return kPi / 2;
    if (x < 0)
        return -kPi / 2;
    return otherwise;
}

std::optional<PointC> pointC(double f1, double f2, double z1, double z2, double fuj)
{
    PointC c;
    c.f1 = f1 * z2 / z1;
    c.f2 = f2 * z2 / z1;
    c.mo = modulusFromImpedance(c.f1, c.f2);
    c.fuj = reflectionAngle(c.f1, c.f2, fuj);
    if (!allFinite({c.f1, c.f2, c.mo, c.fuj}))
        return std::nullopt;
    return c;
}

std::optional<Complex> gammaFront(double ac, double bc, double z1)
{
    // (Z − z1)/(Z + z1) with Z = ac + j·bc, multiplied out by the conjugate.
    const double den = (ac + z1) * (ac + z1) + bc * bc;
    Complex g{((ac - z1) * (ac + z1) + bc * bc) / den, (bc * (ac + z1) - (ac - z1) * bc) / den};
    if (!allFinite({g.re, g.im}))
        return std::nullopt;
    return g;
}

std::optional<double> gammaBack(double z2, double ra1)
{
    const double g = (z2 * ra1 - z2) / (z2 + z2 * ra1);
    if (!std::isfinite(g))
        return std::nullopt;
    return g;
}

std::optional<Sketch> sketch(double z1, double z2, double f1, double f2, double mo, double fuj)
{
    const double r2 = z1 * f1 / z2, x2 = z1 * f2 / z2;
    const double m2 = modulusFromImpedance(r2, x2);
    Sketch s;
    s.phi2 = reflectionAngle(r2, x2, 0);
    const double a1
        = std::sqrt((mo * std::cos(fuj) + 1) * (mo * std::cos(fuj) + 1) + (mo * std::sin(fuj)) * (mo * std::sin(fuj)));
    const double a2 = std::sqrt(
        (m2 * std::cos(s.phi2) + 1) * (m2 * std::cos(s.phi2) + 1) + (m2 * std::sin(s.phi2)) * (m2 * std::sin(s.phi2)));
    s.rho = a1 / a2;
    if (!allFinite({m2, s.phi2, s.rho}))
        return std::nullopt;
    return s;
}

} // namespace smith::layered
