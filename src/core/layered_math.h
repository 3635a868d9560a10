// The three-section line without any toolkit: a plane wave from medium 1
// meets a slab of medium 2 backed by medium 3, TE or TM. Each function is one
// step of the calculator; it gives no value when the step has none (a wave
// that cannot propagate, a division by zero, a result that is not finite).
#pragma once

#include <optional>

namespace smith::layered {

enum class Polarization { TE, TM };

// The three media and the load at the second interface (point A).
struct Media {
    double k1, k2, k3;    // √εr of each medium
    double kx;            // k1·sin θ, the same in every medium
    double kz1, kz2, kz3; // √(ki² − kx²)
    double z1, z2, z3;    // wave impedances: TE 377/kzi, TM kzi/377
    double ra1;           // z3/z2, the load at the second interface normalized to medium 2
    double mo;            // |ΓA|
    double ax;            // canvas x of A on the real axis
};
// None unless the wave propagates in all three media (every kzi a positive
// finite number) and every value is finite.
std::optional<Media> pointA(double er1, double er2, double er3, double theta, Polarization p);

// Point B: A carried through the slab. The rotation starts at the angle of ΓA
// (0 for ra1 ≥ 1, π below) and turns clockwise by d.
struct PointB {
    double m, phi; // modulus and angle of ΓB
    double f1, f2; // r and x of (1 + ΓB)/(1 − ΓB), normalized to z2
};
// None when ΓB = 1 (the open-circuit point has no finite impedance) or a value
// is not finite. On the real axis (m·sin φ = 0) the reactance is 0.
std::optional<PointB> pointB(double mo, double ra1, double d);

// Angle of Γ of z = r + jx: atan(2x/D), plus π for D = r² + x² − 1 < 0. On
// D = 0 the point lies on the imaginary axis of Γ (±π/2), or at the centre
// when x = 0, where the angle has no value and `otherwise` is given back.
double reflectionAngle(double r, double x, double otherwise);

// Point C: the impedance at the first interface renormalized to medium 1.
struct PointC {
    double f1, f2; // r′ and x′, normalized to z1
    double mo;     // |ΓC|
    double fuj;    // angle of ΓC
};
std::optional<PointC> pointC(double f1, double f2, double z1, double z2, double fuj);

struct Complex {
    double re, im;
};
// Γ just in front of the first interface: (Z − z1)/(Z + z1) with Z = ac + j·bc.
std::optional<Complex> gammaFront(double ac, double bc, double z1);
// Γ just in front of the second interface: (z2·ra1 − z2)/(z2 + z2·ra1).
std::optional<double> gammaBack(double z2, double ra1);

// The wave sketch on both sides of the first interface.
struct Sketch {
    double phi2; // angle of Γ2, the interface impedance seen from medium 2
    double rho;  // v2/v1, the ratio |1 + ΓC| / |1 + Γ2|
};
std::optional<Sketch> sketch(double z1, double z2, double f1, double f2, double mo, double fuj);

} // namespace smith::layered
