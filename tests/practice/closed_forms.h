// Textbook closed forms of the practice topics, written out here apart from
// the library (which turns Γ and uses the matching solvers), so that its
// answers are checked against an independent computation. Normalized to
// Z0 = 1 but for the L-network; lengths in wavelengths in [0, 0.5).
#pragma once

#include <cmath>
#include <complex>
#include <vector>

namespace closed {

using C = std::complex<double>;
constexpr double pi = 3.14159265358979323846;
const C j(0.0, 1.0);

// x modulo 0.5, in [0, 0.5).
inline double half(double x)
{
    double r = std::fmod(x, 0.5);
    if (r < 0)
        r += 0.5;
    return r >= 0.5 ? 0.0 : r;
}

// The distance of two lengths round the half-wavelength circle.
inline double apart(double a, double b)
{
    double d = half(a - b);
    return std::min(d, 0.5 - d);
}

// y = 1/z written out: (r − jx)/(r² + x²).
inline C admittance(C z)
{
    double r = z.real(), x = z.imag(), d = r * r + x * x;
    return {r / d, -x / d};
}

// |Γ| = √(((r − 1)² + x²)/((r + 1)² + x²)).
inline double magnitude(C z)
{
    double r = z.real(), x = z.imag();
    return std::sqrt(((r - 1) * (r - 1) + x * x) / ((r + 1) * (r + 1) + x * x));
}

// ∠Γ = atan2(2x, r² + x² − 1), in degrees.
inline double angleDeg(C z)
{
    double r = z.real(), x = z.imag();
    return std::atan2(2 * x, r * r + x * x - 1) * 180 / pi;
}

inline double vswr(C z) { return (1 + magnitude(z)) / (1 - magnitude(z)); }

// The input of a line of length l λ: (z + j tan βl)/(1 + j z tan βl); the same
// for an admittance.
inline C lineInput(C z, double l)
{
    double t = std::tan(2 * pi * l);
    return (z + j * t) / (1.0 + j * z * t);
}

// The first voltage maximum: where Γ, turning clockwise by 4πd, reaches angle 0.
inline double dmax(C z) { return half(angleDeg(z) / 720); }
inline double dmin(C z) { return half(dmax(z) + 0.25); }

// The length of a short-circuited stub of normalized susceptance b = −cot βl.
inline double shortStub(double b) { return half(std::atan2(-1.0, b) / (2 * pi)); }
// The susceptance of a short-circuited stub of length l.
inline double shortStubB(double l) { return -1.0 / std::tan(2 * pi * l); }
// The length of an open-circuited stub of normalized susceptance b = tan βl.
inline double openStub(double b) { return half(std::atan(b) / (2 * pi)); }

struct Stub {
    double d;
    double l;
};

// A short-circuited shunt stub at d (Pozar, §5.2): t = tan βd from
// t = (X ± √(R((1 − R)² + X²)))/(R − 1) (t = −X/2 for R = 1), the susceptance
// there B = (R²t − (1 − Xt)(X + t))/(R² + (X + t)²), and the stub's −B.
inline std::vector<Stub> singleStub(C z)
{
    double R = z.real(), X = z.imag();
    std::vector<double> ts;
    std::vector<Stub> out;
    if (std::abs(R - 1) < 1e-12) {
        // R = 1: t = −X/2, and a quarter wavelength on, where y(λ/4) = z = 1 + jX.
        ts.push_back(-X / 2);
        out.push_back({0.25, shortStub(-X)});
    } else {
        double root = std::sqrt(R * ((1 - R) * (1 - R) + X * X));
        ts.push_back((X + root) / (R - 1));
        ts.push_back((X - root) / (R - 1));
    }
    for (double t : ts) {
        double d = half(std::atan(t) / (2 * pi));
        double B = (R * R * t - (1 - X * t) * (X + t)) / (R * R + (X + t) * (X + t));
        out.push_back({d, shortStub(-B)});
    }
    return out;
}

struct Pair {
    double l1;
    double l2;
};

// Two short-circuited shunt stubs, the first at the load of admittance
// y = G + jB, a line of d λ between (Pozar, §5.3): t = tan βd,
// b1 = −B + (1 ± √((1 + t²)G − G²t²))/t, b2 = (±√(G(1 + t²) − G²t²) + G)/(Gt);
// none where G > (1 + t²)/t² (the forbidden region).
inline std::vector<Pair> doubleStub(C y, double d)
{
    double G = y.real(), B = y.imag(), t = std::tan(2 * pi * d);
    double inside = (1 + t * t) * G - G * G * t * t;
    if (inside < 0)
        return {};
    std::vector<Pair> out;
    for (double s : {1.0, -1.0}) {
        double root = s * std::sqrt(inside);
        double b1 = -B + (1 + root) / t;
        double b2 = (root + G) / (G * t);
        out.push_back({shortStub(b1), shortStub(b2)});
    }
    return out;
}

// An L-network in ohms (Pozar, §5.1): a series reactance X and a shunt
// susceptance B, in the order from the load.
struct LNetwork {
    bool shuntFirst; // the shunt element at the load
    double B;        // S
    double X;        // Ω
};

// R > Z0: the shunt element at the load, B = (X_L ± √(R/Z0)·√(R² + X_L² − Z0·R))/(R² + X_L²),
// X = 1/B + X_L·Z0/R − Z0/(B·R). R < Z0: the series element at the load,
// X = ±√(R(Z0 − R)) − X_L, B = ±√((Z0 − R)/R)/Z0. Where R < Z0 and also the
// conductance is below 1/Z0, both kinds apply.
inline std::vector<LNetwork> lNetworks(C zl, double z0)
{
    double R = zl.real(), XL = zl.imag();
    std::vector<LNetwork> out;
    double g = R / (R * R + XL * XL);
    if (g <= 1 / z0) { // the shunt element at the load (the 1 + jx circle of the load's admittance)
        double root = std::sqrt(R / z0) * std::sqrt(R * R + XL * XL - z0 * R);
        for (double s : {1.0, -1.0}) {
            double B = (XL + s * root) / (R * R + XL * XL);
            if (std::abs(B * z0) < 1e-12) // no shunt element: the series one alone, as below
                continue;
            double X = 1 / B + XL * z0 / R - z0 / (B * R);
            out.push_back({true, B, X});
        }
    }
    if (R <= z0) {
        for (double s : {1.0, -1.0}) {
            double X = s * std::sqrt(R * (z0 - R)) - XL;
            double B = s * std::sqrt((z0 - R) / R) / z0;
            out.push_back({false, B, X});
        }
    }
    return out;
}

} // namespace closed
