/*
 * Computes the termination-dependent values and the text worksheet of an amplifier's two-port at
 * one frequency, built on the two-port functions. terminationValues gathers reflections, gains in
 * dB, noise figure and mismatch VSWRs for a chosen ΓS and ΓL; stableSource and stableLoad test one
 * termination. worksheet writes formula lines with their numbers in a fixed order, leaving out any
 * line whose value is empty, and formatPolar gives the magnitude∠angle text used throughout.
 */
#include "worksheet.h"

#include <text.h>

#include <cmath>

namespace smith::amplifier {

using design::formatNumber;

namespace {

// e.g. a magnitude of 0.5 gives (1 + 0.5)/(1 − 0.5) = 3.
double vswrOf(double magnitude) { return (1.0 + magnitude) / (1.0 - magnitude); }

// The mismatch between a termination Γt and what the port presents Γp.
std::optional<double> mismatchVswr(Complex terminal, std::optional<Complex> port)
{
    if (!port)
        return std::nullopt;
    const Complex den = 1.0 - terminal * *port;
    // A near-zero denominator is treated as no value rather than dividing.
    if (std::abs(den) < 1e-15)
        return std::nullopt;
    // Zero when the port presents the conjugate of the termination, giving VSWR 1; e.g. Γt = 0 and
    // Γp = 0.5 give m = 0.5 and VSWR 3.
    const double m = std::abs((*port - std::conj(terminal)) / den);
    if (!(m < 1.0) || !std::isfinite(m))
        return std::nullopt;
    const double v = vswrOf(m);
    // A VSWR of 1e9 or more is treated as no value.
    return std::isfinite(v) && v < 1e9 ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> dbOf(std::optional<double> ratio)
{
    // Only a positive, finite ratio has a logarithm worth showing.
    if (!ratio || !(*ratio > 0) || !std::isfinite(*ratio))
        return std::nullopt;
    return decibels(*ratio);
}

std::string circleLine(const std::string &name, const Circle &c)
{
    return name + ": C = " + formatPolar(c.center) + ", r = " + formatNumber(c.radius, 4);
}

} // namespace

TerminationValues terminationValues(
    const TwoPort &s, const std::optional<NoiseParameters> &noise, Complex gammaSource, Complex gammaLoad, double z0)
{
    TerminationValues v;
    v.gammaIn = inputReflection(s, gammaLoad);
    v.gammaOut = outputReflection(s, gammaSource);
    v.transducerDb = dbOf(transducerGain(s, gammaSource, gammaLoad));
    v.availableDb = dbOf(availableGain(s, gammaSource));
    v.operatingDb = dbOf(operatingGain(s, gammaLoad));
    // Without noise parameters the noise figure stays empty.
    if (noise)
        v.noiseFigureDb = dbOf(noiseFactor(*noise, gammaSource, z0));
    // Input mismatch is between the source termination and Γin; output mismatch is between the
    // load and Γout.
    v.inputVswr = mismatchVswr(gammaSource, v.gammaIn);
    v.outputVswr = mismatchVswr(gammaLoad, v.gammaOut);
    return v;
}

bool stableSource(const TwoPort &s, Complex gammaSource)
{
    // Only terminations strictly inside the chart count; |Γ| = 1 is never stable here.
    if (!(std::abs(gammaSource) < 1.0))
        return false;
    const auto out = outputReflection(s, gammaSource);
    return out && std::abs(*out) < 1.0;
}

bool stableLoad(const TwoPort &s, Complex gammaLoad)
{
    if (!(std::abs(gammaLoad) < 1.0))
        return false;
    const auto in = inputReflection(s, gammaLoad);
    return in && std::abs(*in) < 1.0;
}

std::optional<Complex> matchedLoad(const TwoPort &s, Complex gammaSource)
{
    const auto out = outputReflection(s, gammaSource);
    if (!out || !std::isfinite(out->real()) || !std::isfinite(out->imag()))
        return std::nullopt;
    // Gives the conjugate of Γout, the load that matches the output for this source.
    return std::conj(*out);
}

std::string formatPolar(Complex z, int significant)
{
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
        return "—";
    const double m = std::abs(z);
    // A zero magnitude gets angle 0 instead of whatever atan2 returns.
    double degrees = m > 0 ? std::arg(z) * 180.0 / 3.14159265358979323846 : 0.0;
    // Rounded to one decimal, e.g. 45.26 becomes 45.3.
    degrees = std::round(degrees * 10.0) / 10.0;
    // −0.0 compares equal to 0.0, so reassigning drops the sign.
    if (degrees == 0.0)
        degrees = 0.0; // no "−0"
    std::string angle = formatNumber(degrees, 6);
    return formatNumber(m, significant) + "∠" + angle + "°";
}

std::vector<std::string> worksheet(const WorksheetInput &in)
{
    const TwoPort &s = in.s;
    std::vector<std::string> lines;
    const Complex delta = determinant(s);
    lines.push_back("Δ = S11·S22 − S12·S21 = " + formatPolar(s.s11) + " · " + formatPolar(s.s22) + " − "
        + formatPolar(s.s12) + " · " + formatPolar(s.s21) + " = " + formatPolar(delta));
    const double loop = std::abs(s.s12 * s.s21);
    const auto k = rollettK(s);
    // An empty K (no feedback) is printed as ∞.
    lines.push_back("K = (1 − |S11|² − |S22|² + |Δ|²)/(2|S12·S21|) = (1 − " + formatNumber(std::norm(s.s11), 4) + " − "
        + formatNumber(std::norm(s.s22), 4) + " + " + formatNumber(std::norm(delta), 4) + ")/(2 · "
        + formatNumber(loop, 4) + ") = " + (k ? formatNumber(*k, 5) : std::string("∞")));
    if (const auto c = sourceStabilityCircle(s))
        lines.push_back(circleLine("C_S = (S11 − Δ·S22*)*/(|S11|² − |Δ|²), r_S = |S12·S21|/||S11|² − |Δ|²|", c->circle)
            + (c->stableInside ? "; |Γout| < 1 for |ΓS − C_S| < r_S" : "; |Γout| < 1 for |ΓS − C_S| > r_S"));
    if (const auto c = loadStabilityCircle(s))
        lines.push_back(circleLine("C_L = (S22 − Δ·S11*)*/(|S22|² − |Δ|²), r_L = |S12·S21|/||S22|² − |Δ|²|", c->circle)
            + (c->stableInside ? "; |Γin| < 1 for |ΓL − C_L| < r_L" : "; |Γin| < 1 for |ΓL − C_L| > r_L"));
    // Gains that have no circle are left out without a line.
    for (double g : in.availableGainsDb)
        if (const auto c = availableGainCircle(s, g))
            lines.push_back(circleLine("G_A = " + formatNumber(g, 4) + " dB", *c));
    for (double g : in.operatingGainsDb)
        if (const auto c = operatingGainCircle(s, g))
            lines.push_back(circleLine("G_P = " + formatNumber(g, 4) + " dB", *c));
    if (in.noise)
        for (double f : in.noiseFiguresDb)
            if (const auto c = noiseCircle(*in.noise, f, in.z0))
                lines.push_back(circleLine("F = " + formatNumber(f, 4) + " dB", *c));
    if (in.gammaLoad) {
        if (const auto g = inputReflection(s, *in.gammaLoad))
            lines.push_back("Γin = S11 + S12·S21·ΓL/(1 − S22·ΓL), ΓL = " + formatPolar(*in.gammaLoad)
                + ": Γin = " + formatPolar(*g));
    }
    if (in.gammaSource) {
        if (const auto g = outputReflection(s, *in.gammaSource))
            lines.push_back("Γout = S22 + S12·S21·ΓS/(1 − S11·ΓS), ΓS = " + formatPolar(*in.gammaSource)
                + ": Γout = " + formatPolar(*g));
    }
    if (in.gammaSource && in.gammaLoad) {
        // Only a positive, finite gain is printed, since its dB is shown alongside it.
        if (const auto gt = transducerGain(s, *in.gammaSource, *in.gammaLoad); gt && *gt > 0 && std::isfinite(*gt))
            lines.push_back("G_T = |S21|²(1 − |ΓS|²)(1 − |ΓL|²)/|(1 − S11ΓS)(1 − S22ΓL) − S12S21ΓSΓL|² = "
                + formatNumber(*gt, 5) + " = " + formatNumber(decibels(*gt), 4) + " dB");
    }
    return lines;
}

} // namespace smith::amplifier
