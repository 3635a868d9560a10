/*
 * Implements the single-frequency two-port formulas: determinant, stability factors, reflections
 * seen through the device, gains, noise factor, Smith-chart circles, the conjugate match and the
 * unilateral check, all gathered by analyse. Output-side quantities reuse the input-side code on
 * mirrored(s), and the load and source circles share one helper each with the roles of S11 and S22
 * swapped. Functions return an empty optional where a denominator is zero or a result is not
 * finite, through finiteOr and finite, so callers never see nan or inf.
 */
#include "twoport.h"

#include <cmath>

namespace smith::amplifier {

namespace {

// std::norm is the squared magnitude, not the magnitude.
double norm2(Complex c) { return std::norm(c); }

bool finite(Complex c) { return std::isfinite(c.real()) && std::isfinite(c.imag()); }

// Turns nan and inf into empty.
std::optional<double> finiteOr(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// The two-port with its reflections exchanged and its transmissions kept: its
// input reflection is the original's output reflection, its operating gain
// the original's available gain.
TwoPort mirrored(const TwoPort &s) { return TwoPort{s.s22, s.s21, s.s12, s.s11}; }

// 1 − |S11|² − |S22|² + |Δ|², which is 2K|S12·S21|.
double stabilityNumerator(const TwoPort &s) { return 1 - norm2(s.s11) - norm2(s.s22) + norm2(determinant(s)); }

// The stability circle of the plane whose other port's reflection is `near`
// and whose own is `far` (load plane: near S11, far S22).
std::optional<StabilityCircle> stabilityCircle(const TwoPort &s, Complex near, Complex far)
{
    const Complex delta = determinant(s);
    const double coupling = std::abs(s.s12 * s.s21);
    // d is |far|² − |Δ|²; where it is zero the locus is a line, not a circle.
    const double d = norm2(far) - norm2(delta);
    if (coupling == 0 || d == 0)
        return std::nullopt;
    const Complex center = std::conj(far - delta * std::conj(near)) / d;
    const double radius = coupling / std::abs(d);
    if (!finite(center) || !std::isfinite(radius))
        return std::nullopt;
    // d < 0 means |far| < |Δ|, the case where the stable terminations lie inside the circle.
    return StabilityCircle{{center, radius}, d < 0};
}

// A constant-gain circle of the plane whose own reflection is `far`.
std::optional<Circle> gainCircle(const TwoPort &s, Complex near, Complex far, double gainDb)
{
    // g is the gain normalized by |S21|², e.g. 10 dB with |S21|² = 4 gives g = 10/4 = 2.5; S21 = 0
    // makes g infinite and is rejected.
    const double g = std::pow(10.0, gainDb / 10) / norm2(s.s21);
    if (!std::isfinite(g) || !(g > 0))
        return std::nullopt;
    const Complex delta = determinant(s);
    const double coupling = std::abs(s.s12 * s.s21);
    // Uses stabilityNumerator = 2K|S12·S21|, so this is 1 − 2K|S12S21|g + |S12S21|²g²; below 0 the
    // gain is beyond reach.
    const double radicand = 1 - stabilityNumerator(s) * g + coupling * coupling * g * g;
    const double den = 1 + g * (norm2(far) - norm2(delta));
    if (!(radicand >= 0) || den == 0)
        return std::nullopt;
    const Complex center = g * std::conj(far - delta * std::conj(near)) / den;
    const double radius = std::sqrt(radicand) / std::abs(den);
    // The circle's point nearest the chart's centre lies | |C| − r | from it.
    if (!finite(center) || !std::isfinite(radius) || !(std::abs(std::abs(center) - radius) < 1))
        return std::nullopt;
    return Circle{center, radius};
}

// The reflection of one side at the conjugate match: Γ = 2C*/(B + √(B² − 4|C|²)),
// the root inside the chart written without cancellation.
Complex matchedReflection(double b, Complex c)
{
    // The max absorbs a slightly negative B² − 4|C|² from rounding; e.g. b = 2, |c| = 0.6: root =
    // √(4 − 1.44) = 1.6 and |Γ| = 1.2/3.6 ≈ 0.333.
    const double root = std::sqrt(std::max(0.0, b * b - 4 * norm2(c)));
    return 2.0 * std::conj(c) / (b + root);
}

} // namespace

Complex determinant(const TwoPort &s) { return s.s11 * s.s22 - s.s12 * s.s21; }

std::optional<double> rollettK(const TwoPort &s)
{
    const double coupling = std::abs(s.s12 * s.s21);
    // With no feedback K is unbounded; unconditionallyStable handles that case separately.
    if (coupling == 0)
        return std::nullopt;
    return finiteOr(stabilityNumerator(s) / (2 * coupling));
}

std::optional<double> muLoad(const TwoPort &s)
{
    // μ's divisor |S22 − Δ·S11*| + |S12·S21| is zero only when both terms are zero.
    const double den = std::abs(s.s22 - determinant(s) * std::conj(s.s11)) + std::abs(s.s12 * s.s21);
    if (den == 0)
        return std::nullopt;
    return finiteOr((1 - norm2(s.s11)) / den);
}

std::optional<double> muSource(const TwoPort &s)
{
    const double den = std::abs(s.s11 - determinant(s) * std::conj(s.s22)) + std::abs(s.s12 * s.s21);
    if (den == 0)
        return std::nullopt;
    return finiteOr((1 - norm2(s.s22)) / den);
}

bool unconditionallyStable(const TwoPort &s)
{
    // A K that exists settles stability by itself together with |Δ| < 1.
    if (const auto k = rollettK(s))
        return *k > 1 && std::abs(determinant(s)) < 1;
    // No feedback: each port's reflection is fixed, so only |S11| and |S22| matter.
    if (s.s12 * s.s21 == 0.0)
        return std::abs(s.s11) < 1 && std::abs(s.s22) < 1;
    return false; // K beyond the largest number: a device this far off is not judged stable
}

std::optional<Complex> inputReflection(const TwoPort &s, Complex gammaLoad)
{
    const Complex coupling = s.s12 * s.s21;
    // Without feedback Γin is S11 whatever the load, even where 1 − S22·ΓL would vanish.
    if (coupling == 0.0)
        return s.s11;
    const Complex den = 1.0 - s.s22 * gammaLoad;
    if (den == 0.0)
        return std::nullopt;
    const Complex v = s.s11 + coupling * gammaLoad / den;
    if (!finite(v))
        return std::nullopt;
    return v;
}

std::optional<Complex> outputReflection(const TwoPort &s, Complex gammaSource)
{
    // Mirroring swaps S11 and S22, so Γout comes out of the Γin formula with ΓS in place of ΓL.
    return inputReflection(mirrored(s), gammaSource);
}

std::optional<double> transducerGain(const TwoPort &s, Complex gammaSource, Complex gammaLoad)
{
    // The negated test also rejects NaN reflections.
    if (!(std::abs(gammaSource) <= 1 && std::abs(gammaLoad) <= 1))
        return std::nullopt;
    const Complex den
        = (1.0 - s.s11 * gammaSource) * (1.0 - s.s22 * gammaLoad) - s.s12 * s.s21 * gammaSource * gammaLoad;
    if (den == 0.0)
        return std::nullopt;
    return finiteOr(norm2(s.s21) * (1 - norm2(gammaSource)) * (1 - norm2(gammaLoad)) / norm2(den));
}

std::optional<double> operatingGain(const TwoPort &s, Complex gammaLoad)
{
    if (!(std::abs(gammaLoad) <= 1))
        return std::nullopt;
    const auto in = inputReflection(s, gammaLoad);
    // With |Γin| ≥ 1 the input takes no positive power, so the ratio has no meaning.
    if (!in || !(std::abs(*in) < 1))
        return std::nullopt;
    const double den = (1 - norm2(*in)) * norm2(1.0 - s.s22 * gammaLoad);
    if (den == 0)
        return std::nullopt;
    return finiteOr(norm2(s.s21) * (1 - norm2(gammaLoad)) / den);
}

std::optional<double> availableGain(const TwoPort &s, Complex gammaSource)
{
    // The available gain of s is the operating gain of the mirrored two-port with ΓS in the role
    // of ΓL.
    return operatingGain(mirrored(s), gammaSource);
}

std::optional<double> noiseFactor(const NoiseParameters &noise, Complex gammaSource, double z0)
{
    if (!(std::abs(gammaSource) < 1) || !(z0 > 0))
        return std::nullopt;
    // Converts the minimum noise figure from dB to a power ratio.
    const double fMin = std::pow(10.0, noise.nfMinDb / 10);
    const double den = (1 - norm2(gammaSource)) * norm2(1.0 + noise.gammaOpt);
    if (!(den > 0))
        return std::nullopt;
    return finiteOr(fMin + 4 * (noise.rn / z0) * norm2(gammaSource - noise.gammaOpt) / den);
}

double decibels(double ratio) { return 10 * std::log10(ratio); }

std::optional<StabilityCircle> loadStabilityCircle(const TwoPort &s) { return stabilityCircle(s, s.s11, s.s22); }

std::optional<StabilityCircle> sourceStabilityCircle(const TwoPort &s) { return stabilityCircle(s, s.s22, s.s11); }

std::optional<Circle> operatingGainCircle(const TwoPort &s, double gainDb)
{
    return gainCircle(s, s.s11, s.s22, gainDb);
}

std::optional<Circle> availableGainCircle(const TwoPort &s, double gainDb)
{
    return gainCircle(s, s.s22, s.s11, gainDb);
}

std::optional<Circle> noiseCircle(const NoiseParameters &noise, double nfDb, double z0)
{
    if (!(z0 > 0) || !(noise.rn > 0) || !(std::abs(noise.gammaOpt) < 1))
        return std::nullopt;
    const double f = std::pow(10.0, nfDb / 10), fMin = std::pow(10.0, noise.nfMinDb / 10);
    // N measures how far F lies above Fmin; e.g. F = Fmin gives N = 0, centre Γopt and radius 0, a
    // single point.
    const double n = (f - fMin) * norm2(1.0 + noise.gammaOpt) / (4 * noise.rn / z0);
    // A noise figure below the minimum gives N < 0 and no circle.
    if (!(n >= 0) || !std::isfinite(n))
        return std::nullopt;
    const Complex center = noise.gammaOpt / (1 + n);
    const double radius = std::sqrt(n * (n + 1 - norm2(noise.gammaOpt))) / (1 + n);
    if (!finite(center) || !std::isfinite(radius))
        return std::nullopt;
    return Circle{center, radius};
}

std::optional<ConjugateMatch> conjugateMatch(const TwoPort &s)
{
    if (!unconditionallyStable(s))
        return std::nullopt;
    const Complex delta = determinant(s);
    // B1, B2, C1 and C2 of the conjugate-match quadratics, one for each side.
    const double b1 = 1 + norm2(s.s11) - norm2(s.s22) - norm2(delta);
    const double b2 = 1 + norm2(s.s22) - norm2(s.s11) - norm2(delta);
    const Complex c1 = s.s11 - delta * std::conj(s.s22);
    const Complex c2 = s.s22 - delta * std::conj(s.s11);
    // The maximum available gain 2|S21|²/(A + √(A² − 4|S12S21|²)), A = 2K|S12S21|,
    // which is |S21/S12|(K − √(K² − 1)) and stays finite for S12 = 0.
    const double a = stabilityNumerator(s);
    const double coupling = std::abs(s.s12 * s.s21);
    // With A = 2K|S12S21| > 0 for a stable device, the sum in the divisor is positive.
    const double mag = 2 * norm2(s.s21) / (a + std::sqrt(std::max(0.0, a * a - 4 * coupling * coupling)));
    ConjugateMatch m{matchedReflection(b1, c1), matchedReflection(b2, c2), decibels(mag)};
    if (!finite(m.gammaSource) || !finite(m.gammaLoad) || !std::isfinite(m.transducerGainDb))
        return std::nullopt;
    return m;
}

std::optional<Unilateral> unilateral(const TwoPort &s)
{
    const double a = 1 - norm2(s.s11), b = 1 - norm2(s.s22);
    if (!(a > 0 && b > 0))
        return std::nullopt;
    Unilateral u;
    // Uses magnitudes only.
    u.u = std::abs(s.s11) * std::abs(s.s12) * std::abs(s.s21) * std::abs(s.s22) / (a * b);
    u.maxGainDb = decibels(norm2(s.s21) / (a * b));
    u.lowDb = -20 * std::log10(1 + u.u);
    // highDb stays empty for U ≥ 1, where 1 − U would make the logarithm undefined.
    if (u.u < 1)
        u.highDb = -20 * std::log10(1 - u.u);
    if (!std::isfinite(u.u) || !std::isfinite(u.maxGainDb) || !std::isfinite(u.lowDb))
        return std::nullopt;
    return u;
}

Analysis analyse(const TwoPort &s)
{
    Analysis a;
    a.s = s;
    a.k = rollettK(s);
    a.delta = determinant(s);
    a.muLoad = muLoad(s);
    a.muSource = muSource(s);
    a.unconditionallyStable = unconditionallyStable(s);
    a.conjugateMatch = conjugateMatch(s);
    // The maximum available gain is the conjugate match's transducer gain, present only for an
    // unconditionally stable device.
    if (a.conjugateMatch)
        a.magDb = a.conjugateMatch->transducerGainDb;
    if (s.s12 != 0.0)
        a.msgDb = finiteOr(decibels(std::abs(s.s21) / std::abs(s.s12)));
    a.loadStability = loadStabilityCircle(s);
    a.sourceStability = sourceStabilityCircle(s);
    a.unilateral = unilateral(s);
    return a;
}

} // namespace smith::amplifier
