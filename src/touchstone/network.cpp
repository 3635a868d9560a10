/*
 * Converts network parameters with one Gaussian solver shared by every conversion: Y, Z, G and H
 * matrices to S, and S referred to a new real reference, for one port's reflection or for the
 * whole matrix. It also finds the impedance a port's comments give and interpolates values
 * linearly over frequency. reflection and renormalized build the same transposed system P + M S at
 * each frequency and hand it to solve. ToS keeps its scratch matrices between calls, so converting
 * many records reuses them.
 */
#include "network.h"

#include <algorithm>

namespace smith::touchstone {

namespace detail {

// Column by column, the row with the largest magnitude in column c is swapped up, and the rows of
// B are swapped with those of A so the system stays the same.
bool solve(std::vector<Complex> &a, std::vector<Complex> &b, int n, int m)
{
    for (int c = 0; c < n; ++c) {
        int p = c;
        double best = std::abs(a[c * n + c]);
        for (int r = c + 1; r < n; ++r) {
            double v = std::abs(a[r * n + c]);
            if (v > best)
                best = v, p = r;
        }
        // The negated test also rejects NaN. A zero or non-finite pivot returns false, leaving a
        // and b partly reduced.
        if (!(best > 0) || !std::isfinite(best))
            return false;
        if (p != c) {
            for (int k = 0; k < n; ++k)
                std::swap(a[c * n + k], a[p * n + k]);
            for (int k = 0; k < m; ++k)
                std::swap(b[c * m + k], b[p * m + k]);
        }
        const Complex inv = 1.0 / a[c * n + c];
        for (int r = c + 1; r < n; ++r) {
            const Complex f = a[r * n + c] * inv;
            // A row that is already zero in column c needs no update.
            if (f == Complex(0))
                continue;
            for (int k = c; k < n; ++k)
                a[r * n + k] -= f * a[c * n + k];
            for (int k = 0; k < m; ++k)
                b[r * m + k] -= f * b[c * m + k];
        }
    }
    // Back substitution from the last row up: x_c = (b_c - sum over j > c of a_cj x_j) / a_cc,
    // written over b_c. Only the upper triangle of a is read, so the values left below the
    // diagonal do not matter.
    for (int c = n - 1; c >= 0; --c) {
        const Complex inv = 1.0 / a[c * n + c];
        for (int k = 0; k < m; ++k) {
            Complex v = b[c * m + k];
            for (int j = c + 1; j < n; ++j)
                v -= a[c * n + j] * b[j * m + k];
            b[c * m + k] = v * inv;
        }
    }
    return true;
}

// The square roots are taken once. convert scales entry ij by roots_[i] * roots_[j].
ToS::ToS(Parameter parameter, const std::vector<double> &references, bool inOhms)
    : parameter_(parameter)
    , references_(references)
    , roots_(references.size())
    , inOhms_(inOhms)
{
    for (std::size_t i = 0; i < references_.size(); ++i)
        roots_[i] = std::sqrt(references_[i]);
}

bool ToS::convert(std::vector<Complex> &m)
{
    const int n = int(references_.size());
    if (parameter_ == Parameter::Z || parameter_ == Parameter::Y) {
        const bool z = parameter_ == Parameter::Z;
        a_.resize(m.size());
        b_.resize(m.size());
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                Complex v = m[i * n + j];
                // Z is divided by sqrt(R_i R_j) and Y multiplied by it. Example: with 50 ohms at
                // both ports, a Z entry of 100 ohms becomes 2.
                if (inOhms_)
                    v = z ? v / (roots_[i] * roots_[j]) : v * (roots_[i] * roots_[j]);
                const double d = i == j ? 1.0 : 0.0;
                // Z: (z + I) S = z - I;  Y: (I + y) S = I - y.
                a_[i * n + j] = v + d;
                b_[i * n + j] = z ? v - d : d - v;
            }
        // On success b_ holds S. Swapping it into m hands the caller's old buffer to b_, which the
        // next call resizes and uses as scratch.
        if (!solve(a_, b_, n, n))
            return false;
        for (const Complex &v : b_)
            if (!finite(v))
                return false;
        m.swap(b_);
        return true;
    }
    // Two-ports: G and H.
    Complex p11 = m[0], p12 = m[1], p21 = m[2], p22 = m[3];
    // For H, the first entry is divided by R1, the last multiplied by R2 and the cross terms
    // multiplied by k = sqrt(R2/R1). G does each the other way.
    if (inOhms_) {
        const double r1 = references_[0], r2 = references_[1], k = std::sqrt(r2 / r1);
        if (parameter_ == Parameter::H) {
            p11 /= r1, p12 *= k, p21 *= k, p22 *= r2;
        } else {
            p11 *= r1, p12 /= k, p21 /= k, p22 /= r2;
        }
    }
    Complex s11, s12, s21, s22;
    // These are closed forms for a 2×2 matrix of normalized values. Example for H, with all four
    // zero: d = 1, s11 = -1, s12 = s21 = 0 and s22 = 1. A zero d makes the results non-finite, and
    // the check below then returns false.
    if (parameter_ == Parameter::H) {
        const Complex d = (p11 + 1.0) * (p22 + 1.0) - p12 * p21;
        s11 = ((p11 - 1.0) * (p22 + 1.0) - p12 * p21) / d;
        s12 = 2.0 * p12 / d;
        s21 = -2.0 * p21 / d;
        s22 = ((1.0 + p11) * (1.0 - p22) + p12 * p21) / d;
    } else {
        const Complex d = (1.0 + p11) * (1.0 + p22) - p12 * p21;
        s11 = ((1.0 - p11) * (1.0 + p22) + p12 * p21) / d;
        s12 = -2.0 * p12 / d;
        s21 = 2.0 * p21 / d;
        s22 = ((1.0 + p11) * (p22 - 1.0) - p12 * p21) / d;
    }
    m[0] = s11, m[1] = s12, m[2] = s21, m[3] = s22;
    for (const Complex &v : m)
        if (!finite(v))
            return false;
    return true;
}

} // namespace detail

const char *parameterName(Parameter p)
{
    switch (p) {
    case Parameter::S:
        return "S";
    case Parameter::Y:
        return "Y";
    case Parameter::Z:
        return "Z";
    case Parameter::G:
        return "G";
    case Parameter::H:
        return "H";
    }
    // Reached only for a value outside the enumerators.
    return "S";
}

// Gives S_pp at every frequency with every port referred to z. It returns nullopt for a port
// outside 1..n, a z that is not positive and finite, references that do not match the port count,
// a singular system or a non-finite result.
std::optional<std::vector<Complex>> reflection(const Network &network, int port, double z)
{
    const int n = network.ports;
    if (port < 1 || port > n || !(z > 0) || !std::isfinite(z) || network.references.size() != std::size_t(n))
        return std::nullopt;
    const int p = port - 1;
    const std::size_t count = network.count();
    std::vector<Complex> out(count);
    // When every reference already equals z, S_pp is copied without solving.
    bool same = true;
    for (double r : network.references)
        same = same && r == z;
    if (same) {
        for (std::size_t k = 0; k < count; ++k)
            out[k] = network.at(k, p, p);
        return out;
    }
    // Power waves with real references: with k = sqrt(R/z) per port,
    // a' = (P + M S) a and b' = (M + P S) a, where P = (k + 1/k)/2 and
    // M = (k - 1/k)/2, so S' = (M + P S)(P + M S)^-1. Row p of S' solves
    // x (P + M S) = row p of (M + P S).
    std::vector<double> pp(n), mm(n);
    for (int i = 0; i < n; ++i) {
        // Example: R = 50 and z = 25 give k ≈ 1.414, P ≈ 1.061 and M ≈ 0.354. R equal to z gives P
        // = 1 and M = 0, so S' = S.
        const double k = std::sqrt(network.references[i] / z);
        pp[i] = (k + 1 / k) / 2;
        mm[i] = (k - 1 / k) / 2;
    }
    std::vector<Complex> a(std::size_t(n) * n), b(n);
    for (std::size_t f = 0; f < count; ++f) {
        // Transposed: (P + M S)^T x^T = q^T.
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const Complex sji = network.at(f, j, i);
                a[i * n + j] = mm[j] * sji + (i == j ? pp[i] : 0.0);
            }
            b[i] = pp[p] * network.at(f, p, i) + (i == p ? mm[p] : 0.0);
        }
        // A one-port is a single division, so solve is skipped.
        if (n == 1) {
            out[f] = b[0] / a[0];
        } else {
            if (!detail::solve(a, b, n, 1))
                return std::nullopt;
            // Only element p of the solved row is kept, which is S'_pp.
            out[f] = b[p];
        }
        // A non-finite value at any frequency discards the whole result.
        if (!detail::finite(out[f]))
            return std::nullopt;
    }
    return out;
}

// The whole matrix under the same transform. It returns a copy of network.s when every reference
// equals z. The output is laid out frequency after frequency, each matrix n×n and row-major, like
// network.s.
std::optional<std::vector<Complex>> renormalized(const Network &network, double z)
{
    const int n = network.ports;
    if (n < 1 || !(z > 0) || !std::isfinite(z) || network.references.size() != std::size_t(n))
        return std::nullopt;
    bool same = true;
    for (double r : network.references)
        same = same && r == z;
    if (same)
        return network.s;
    // As reflection(): S' = (M + P S)(P + M S)^-1, every row at once from
    // (P + M S)^T S'^T = (M + P S)^T.
    std::vector<double> pp(n), mm(n);
    for (int i = 0; i < n; ++i) {
        const double k = std::sqrt(network.references[i] / z);
        pp[i] = (k + 1 / k) / 2;
        mm[i] = (k - 1 / k) / 2;
    }
    const std::size_t nn = std::size_t(n) * n;
    std::vector<Complex> out(network.s.size());
    std::vector<Complex> a(nn), b(nn);
    for (std::size_t f = 0; f < network.count(); ++f) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const Complex sji = network.at(f, j, i);
                a[i * n + j] = mm[j] * sji + (i == j ? pp[i] : 0.0);
                // b = (M + P S)^T, with b_ij = P_j S_ji + M_i δij, so solving gives S'^T in b.
                b[i * n + j] = pp[j] * sji + (i == j ? mm[i] : 0.0);
            }
        if (!detail::solve(a, b, n, n))
            return std::nullopt;
        // b holds S'^T.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Entry (i, j) of S' is entry (j, i) of b.
                const Complex v = b[j * n + i];
                if (!detail::finite(v))
                    return std::nullopt;
                out[f * nn + i * n + j] = v;
            }
    }
    return out;
}

// Takes this port's value from each group of n commented impedances. The first value that differs
// from the port's reference by more than a relative 1e-9 is returned, and varies is set when any
// later value differs from it at all. Example with reference 50: 50, 75, 75 gives {75, false},
// while 50, 75, 50 gives varies true. It returns nullopt when no value differs.
std::optional<CommentedImpedance> commentedImpedance(const Network &network, int port)
{
    // A negative port count becomes zero, so every port is refused.
    const std::size_t n = std::size_t(std::max(network.ports, 0));
    if (port < 1 || std::size_t(port) > n || std::size_t(port) > network.references.size())
        return std::nullopt;
    const double reference = network.references[std::size_t(port - 1)];
    std::optional<CommentedImpedance> out;
    // Port k's value sits at index k-1 of each group of n, so a stride of n walks from one comment
    // to the next.
    for (std::size_t k = std::size_t(port - 1); k < network.commentedImpedances.size(); k += n) {
        const Complex z = network.commentedImpedances[k];
        if (!out && std::abs(z - reference) > 1e-9 * reference)
            out = CommentedImpedance{z, false};
        else if (out && z != out->first)
            out->varies = true;
    }
    return out;
}

// Expects frequencies in ascending order. An f outside [front, back], or a NaN, gives nullopt.
// Example: frequencies 1 and 2 with values 0 and 10i, at f = 1.5, give t = 0.5 and the value 5i.
std::optional<Complex> interpolate(const std::vector<double> &frequencies, const std::vector<Complex> &values, double f)
{
    if (frequencies.empty() || frequencies.size() != values.size() || !(f >= frequencies.front())
        || !(f <= frequencies.back()))
        return std::nullopt;
    auto it = std::lower_bound(frequencies.begin(), frequencies.end(), f);
    std::size_t i = std::size_t(it - frequencies.begin());
    // An exact hit returns that value. Otherwise front < f, so i >= 1, and f0 < f < f1, so f1 - f0
    // is never zero.
    if (*it == f)
        return values[i];
    const double f0 = frequencies[i - 1], f1 = frequencies[i];
    const double t = (f - f0) / (f1 - f0);
    const Complex &v0 = values[i - 1], &v1 = values[i];
    // Weighted so that no difference of two large values can overflow.
    return Complex((1 - t) * v0.real() + t * v1.real(), (1 - t) * v0.imag() + t * v1.imag());
}

} // namespace smith::touchstone
