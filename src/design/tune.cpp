#include "tune.h"

#include <cmath>

namespace smith::design {

namespace {

bool finite(Complex c) { return std::isfinite(c.real()) && std::isfinite(c.imag()); }

// Z from Γ relative to z0, or none at the open circuit.
std::optional<Complex> impedanceAt(Complex gamma, double z0)
{
    const Complex d = 1.0 - gamma;
    if (std::abs(d) < 1e-12)
        return std::nullopt;
    const Complex z = z0 * (1.0 + gamma) / d;
    if (!finite(z))
        return std::nullopt;
    return z;
}

std::optional<Complex> admittanceAt(Complex gamma, double z0)
{
    const Complex n = 1.0 + gamma;
    if (std::abs(n) < 1e-12)
        return std::nullopt;
    const Complex y = (1.0 - gamma) / (z0 * n);
    if (!finite(y))
        return std::nullopt;
    return y;
}

// θ + kπ (k a whole number, the result ≥ 0) nearest to `present`.
double nearestTurn(double theta, double present)
{
    theta = std::fmod(theta, pi);
    if (theta < 0)
        theta += pi;
    const double k = std::round((present - theta) / pi);
    const double t = theta + std::max(0.0, k) * pi;
    return t;
}

// Sets a line's or stub's length from its electrical length θ at frequency f.
Element withTheta(Element e, double theta, double f, double f0)
{
    const double atF0 = theta * (f0 / f);
    switch (e.unit) {
    case LengthUnit::Wavelength:
        e.length = atF0 / (2 * pi);
        break;
    case LengthUnit::Degree:
        e.length = atF0 * 360.0 / (2 * pi);
        break;
    case LengthUnit::Metre:
        e.length = theta / (2 * pi) * e.velocity * speedOfLight / f;
        break;
    }
    return e;
}

bool usable(const Element &e) { return !elementProblem(e) && std::isfinite(e.value) && std::isfinite(e.length); }

} // namespace

std::optional<Element> tunedElement(
    const Element &e, const NodeState &out, Complex target, double f, double z0, double f0)
{
    if (!(f > 0) || !(z0 > 0) || !(f0 > 0) || !finite(target) || !finite(out.v) || !finite(out.i))
        return std::nullopt;
    const double w = 2 * pi * f;
    Element t = e;
    if (e.isSeries()) {
        if (out.isOpen())
            return std::nullopt;
        const Complex zOut = out.v / out.i;
        const auto zT = impedanceAt(target, z0);
        if (!zT || !finite(zOut))
            return std::nullopt;
        const double dr = zT->real() - zOut.real(), dx = zT->imag() - zOut.imag();
        switch (e.kind) {
        case ElementKind::SeriesR:
            t.value = std::max(0.0, dr);
            break;
        case ElementKind::SeriesL:
            if (!(dx > 0))
                return std::nullopt;
            t.value = dx / w;
            break;
        default: // series C: X = −1/(ωC)
            if (!(dx < 0))
                return std::nullopt;
            t.value = -1.0 / (w * dx);
            break;
        }
        return usable(t) ? std::optional<Element>(t) : std::nullopt;
    }
    if (e.isLumped() || e.isStub()) {
        if (out.isShort())
            return std::nullopt;
        const Complex yOut = out.i / out.v;
        const auto yT = admittanceAt(target, z0);
        if (!yT || !finite(yOut))
            return std::nullopt;
        const double dg = yT->real() - yOut.real(), db = yT->imag() - yOut.imag();
        switch (e.kind) {
        case ElementKind::ShuntR:
            if (!(dg > 0))
                return std::nullopt;
            t.value = 1.0 / dg;
            break;
        case ElementKind::ShuntL: // B = −1/(ωL)
            if (!(db < 0))
                return std::nullopt;
            t.value = -1.0 / (w * db);
            break;
        case ElementKind::ShuntC:
            if (!(db > 0))
                return std::nullopt;
            t.value = db / w;
            break;
        default: {
            // An open stub adds jYc·tan θ, a short one −jYc·cot θ.
            const double yc = 1.0 / lineImpedance(e, z0);
            const double present = electricalLength(e, f, f0);
            double theta = e.kind == ElementKind::OpenStub ? std::atan(db / yc) : std::atan2(yc, -db);
            t = withTheta(e, nearestTurn(theta, present), f, f0);
            break;
        }
        }
        return usable(t) ? std::optional<Element>(t) : std::nullopt;
    }
    // A line turns Γ relative to its own Zc by e^(−j2θ).
    const double zc = lineImpedance(e, z0);
    const Complex gOut = out.reflection(zc);
    const auto zT = impedanceAt(target, z0);
    Complex gT{1.0, 0.0};
    if (zT)
        gT = (*zT - zc) / (*zT + zc);
    if (std::abs(gOut) < 1e-12 || std::abs(gT) < 1e-12 || !finite(gT))
        return std::nullopt;
    const double theta = (std::arg(gOut) - std::arg(gT)) / 2.0;
    t = withTheta(e, nearestTurn(theta, electricalLength(e, f, f0)), f, f0);
    return usable(t) ? std::optional<Element>(t) : std::nullopt;
}

ImpedanceLoad loadAt(Complex target, double z0)
{
    constexpr double limit = 0.999;
    if (!finite(target))
        target = 0.0;
    if (std::abs(target) > limit)
        target *= limit / std::abs(target);
    const Complex z = z0 * (1.0 + target) / (1.0 - target);
    return {std::max(0.0, z.real()), z.imag()};
}

} // namespace smith::design
