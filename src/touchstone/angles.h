// The reader's angles in degrees: magnitude and angle pairs to complex
// values, kept apart from the reader so that tests can hold them against a
// long double sine. Not part of the library's interface.
//
// Only declarations here: angles_avx2.cpp, compiled for AVX2, includes this
// and nothing with inline functions, whose copy from that file the linker
// could otherwise pick for every caller, also on processors without AVX2.
#pragma once

#include <complex>
#include <cstddef>

namespace smith::touchstone::detail {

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
