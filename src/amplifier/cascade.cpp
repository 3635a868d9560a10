#include "cascade.h"

#include <evaluate.h>

#include <cmath>

namespace smith::amplifier {

namespace {

constexpr Complex j{0.0, 1.0};

bool finite(Complex c) { return std::isfinite(c.real()) && std::isfinite(c.imag()); }

// One element as a symmetric, reciprocal two-port relative to z0.
TwoPort elementTwoPort(const Element &e, double f, double z0, double f0)
{
    if (e.kind == design::ElementKind::Line) {
        // A = D = cos θ, B = j Zc sin θ, C = j sin θ / Zc.
        const double zc = design::lineImpedance(e, z0);
        double sn = 0, c = 1;
        design::electricalSinCos(design::electricalLength(e, f, f0), sn, c);
        const Complex den = 2 * c + j * (sn * (zc / z0 + z0 / zc));
        const Complex s11 = j * (sn * (zc / z0 - z0 / zc)) / den, s21 = 2.0 / den;
        return {s11, s21, s21, s11};
    }
    const design::ImmittanceRatio r = design::elementImmittance(e, f, z0, f0);
    if (e.isSeries()) { // Z = n/d: S11 = Z/(Z + 2 Z0), S21 = 2 Z0/(Z + 2 Z0)
        const Complex den = r.n + 2 * z0 * r.d;
        const Complex s11 = r.n / den, s21 = 2 * z0 * r.d / den;
        return {s11, s21, s21, s11};
    }
    // Y = n/d: S11 = −Y Z0/(2 + Y Z0), S21 = 2/(2 + Y Z0).
    const Complex den = 2.0 * r.d + z0 * r.n;
    const Complex s11 = -z0 * r.n / den, s21 = 2.0 * r.d / den;
    return {s11, s21, s21, s11};
}

// a·b/den, and 0 when a·b is 0 whatever den is (no wave takes that way).
std::optional<Complex> through(Complex ab, Complex den)
{
    if (ab == 0.0)
        return Complex(0.0);
    if (den == 0.0)
        return std::nullopt;
    return ab / den;
}

// The noise figure of the whole by Friis (see AmplifierPoint::noiseFigureDb).
std::optional<double> noiseFigure(
    const TwoPort &in, const TwoPort &device, const TwoPort &out, const NoiseParameters &noise, double z0)
{
    const Complex gs = in.s22;
    const double rest = 1 - std::norm(gs);
    if (!(rest > 0))
        return std::nullopt;
    const double g1 = std::norm(in.s21) / rest; // the source's Z0 behind it
    const auto f2 = noiseFactor(noise, gs, z0);
    const auto g2 = availableGain(device, gs);
    const auto gout = outputReflection(device, gs);
    if (!(g1 > 0) || !f2 || !g2 || !(*g2 > 0) || !gout)
        return std::nullopt;
    const auto g3 = availableGain(out, *gout);
    if (!g3 || !(*g3 > 0))
        return std::nullopt;
    const double f = 1 / g1 + (*f2 - 1) / g1 + (1 / *g3 - 1) / (g1 * *g2);
    if (!std::isfinite(f) || !(f > 0))
        return std::nullopt;
    return decibels(f);
}

std::optional<AmplifierPoint> pointAt(const AmplifierDesign &d, double f, const TwoPort &device)
{
    const TwoPort in = chainTwoPort(d.input, f, d.z0, d.f0);
    const TwoPort out = reversed(chainTwoPort(d.output, f, d.z0, d.f0)); // port 1 at the device
    const auto front = cascade(in, device);
    const auto whole = front ? cascade(*front, out) : std::nullopt;
    if (!whole)
        return std::nullopt;
    AmplifierPoint p;
    p.frequency = f;
    p.gammaSource = in.s22;
    p.gammaLoad = out.s11;
    p.whole = *whole;
    p.transducerGainDb = 10 * std::log10(std::norm(whole->s21));
    p.inputReturnLossDb = -10 * std::log10(std::norm(whole->s11));
    p.outputReturnLossDb = -10 * std::log10(std::norm(whole->s22));
    if (const auto noise = noiseAt(d, f))
        p.noiseFigureDb = noiseFigure(in, device, out, *noise, d.z0);
    return p;
}

} // namespace

TwoPort reversed(const TwoPort &s) { return {s.s22, s.s12, s.s21, s.s11}; }

TwoPort chainTwoPort(const std::vector<Element> &chain, double f, double z0, double f0)
{
    TwoPort s{0.0, 1.0, 1.0, 0.0}; // nothing: a plain connection
    for (const Element &e : chain) {
        const TwoPort next = elementTwoPort(e, f, z0, f0);
        // Passive elements only: a join whose loop gain is 1 passes no wave
        // (both sides reflect everything), and cascade() has a value.
        s = cascade(s, next).value_or(TwoPort{s.s11, 0.0, 0.0, next.s22});
    }
    return s;
}

std::optional<TwoPort> cascade(const TwoPort &a, const TwoPort &b)
{
    const Complex den = 1.0 - a.s22 * b.s11;
    const auto t11 = through(a.s12 * a.s21, den);
    const auto t21 = through(a.s21 * b.s21, den);
    const auto t12 = through(a.s12 * b.s12, den);
    const auto t22 = through(b.s21 * b.s12, den);
    if (!t11 || !t21 || !t12 || !t22)
        return std::nullopt;
    const TwoPort s{a.s11 + *t11 * b.s11, *t21, *t12, b.s22 + *t22 * a.s22};
    if (!finite(s.s11) || !finite(s.s21) || !finite(s.s12) || !finite(s.s22))
        return std::nullopt;
    return s;
}

std::optional<AmplifierPoint> amplifierAt(const AmplifierDesign &d, double f)
{
    const auto device = deviceAt(d, f);
    if (!device)
        return std::nullopt;
    return pointAt(d, f, *device);
}

AmplifierSweep sweepAmplifier(const AmplifierDesign &d)
{
    AmplifierSweep sweep;
    const std::vector<double> frequencies = amplifierFrequencies(d);
    sweep.points.reserve(frequencies.size());
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const auto device = deviceAtIndex(d, i);
        const auto p = device ? pointAt(d, frequencies[i], *device) : std::nullopt;
        if (!p) {
            sweep.points.clear();
            sweep.failedAt = frequencies[i];
            return sweep;
        }
        sweep.points.push_back(*p);
    }
    return sweep;
}

} // namespace smith::amplifier
