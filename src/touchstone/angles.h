// The reader's angles in degrees: magnitude and angle pairs to complex
// values, kept apart from the reader so that tests can hold them against a
// long double sine. Not part of the library's interface.
//
// Only declarations and constants here: angles_avx2.cpp, compiled for AVX2,
// includes this and nothing with inline functions, whose copy from that file the linker
// could otherwise pick for every caller, also on processors without AVX2.
#pragma once

#include <complex>
#include <cstddef>

namespace smith::touchstone::detail {

// The constants of the conversion (constant, so each file has its own).
namespace angle {

constexpr double radiansPerDegree = 3.14159265358979323846 / 180;
// Adding and taking away 1.5 * 2^52 rounds to a whole number.
constexpr double whole = 6755399441055744.0;
// |x| <= pi/4: the minimax polynomials of fdlibm's sine and cosine kernels
// (Sun Microsystems), each within an ulp.
constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03, S3 = -1.98412698298579493134e-04,
                 S4 = 2.75573137070700676789e-06, S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03, C3 = 2.48015872894767294178e-05,
                 C4 = -2.75573143513906633035e-07, C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;

} // namespace angle

// The cosine and the sine of deg degrees, with the reduction to [-45, 45]
// degrees done exactly, so that whole multiples of 90 degrees give exact
// zeros and ones; within two ulps of the exact values elsewhere.
void cosSinDegrees(double deg, double &c, double &s);

// The complex values of count pairs of a magnitude and an angle in degrees
// (magnitude first), as cosSinDegrees gives them, to the bit: four at a time
// where the processor has AVX2, two at a time elsewhere.
void fromMagnitudeAngle(const double *pairs, std::size_t count, std::complex<double> *out);

// The same two at a time (with SSE2) whatever the processor.
void fromMagnitudeAngleTwoByTwo(const double *pairs, std::size_t count, std::complex<double> *out);

// The same four at a time for the first pairs, as many as multiples of
// four allow; returns how many it converted. Only for processors with
// AVX2 (hasAvx2()).
std::size_t fromMagnitudeAngleAvx2(const double *pairs, std::size_t count, std::complex<double> *out);
bool hasAvx2();

} // namespace smith::touchstone::detail
