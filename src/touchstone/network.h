// The network's conversions: the one linear solver, and matrices of Y, Z, G
// and H-parameters to S-parameters. Not part of the library's interface (the
// reflection renormalized and the interpolation are in touchstone.h).
#pragma once

#include "touchstone.h"

#include <cmath>
#include <vector>

namespace smith::touchstone::detail {

inline bool finite(Complex v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// Solves A X = B in place (A n×n, B n×m, row-major; X in B) by Gaussian
// elimination with partial pivoting; false when A is singular.
bool solve(std::vector<Complex> &a, std::vector<Complex> &b, int n, int m);

// Matrices of one kind of parameters to S-parameters, one at a time.
class ToS
{
public:
    // parameter: Y, Z, G or H (G and H of two-ports only). inOhms: the values
    // are in ohms and siemens (version 2) and normalized here by the ports'
    // references; otherwise they are normalized already (version 1).
    ToS(Parameter parameter, const std::vector<double> &references, bool inOhms);

    // Converts an N×N matrix (row-major) in place; false when it has no
    // S-parameters (a singular matrix, or values beyond the doubles).
    bool convert(std::vector<Complex> &m);

private:
    Parameter parameter_;
    std::vector<double> references_, roots_;
    bool inOhms_;
    std::vector<Complex> a_, b_;
};

} // namespace smith::touchstone::detail
