// The theory of an amplifier's two-port at one frequency: stability for every
// passive source and load, the gains, the circles of the Smith chart and the
// simultaneous conjugate match. Free of any toolkit: plain C++17.
//
// Every reflection is relative to one reference impedance Z0 (the one the
// S-parameters are given in): ΓS is what the device's input sees looking back
// towards the source, ΓL what its output sees looking towards the load.
// Values that would be infinite or without meaning are empty (std::nullopt),
// never nan or inf.
#pragma once

#include <amplifier_design.h>

#include <optional>

namespace smith::amplifier {

using design::Complex;
using design::NoiseParameters;
using design::TwoPort;

// Δ = S11·S22 − S12·S21.
Complex determinant(const TwoPort &s);

// Rollett's stability factor K = (1 − |S11|² − |S22|² + |Δ|²)/(2|S12·S21|);
// empty where it is unbounded (S12·S21 = 0).
std::optional<double> rollettK(const TwoPort &s);

// Edwards and Sinsky's μ = (1 − |S11|²)/(|S22 − Δ·S11*| + |S12·S21|), the
// distance from the centre of the ΓL plane to its nearest unstable point
// (load plane), and μ′ = (1 − |S22|²)/(|S11 − Δ·S22*| + |S12·S21|) for the
// source plane; empty where unbounded. μ > 1 alone is unconditional stability.
std::optional<double> muLoad(const TwoPort &s);
std::optional<double> muSource(const TwoPort &s);

// K > 1 and |Δ| < 1: |Γin| < 1 and |Γout| < 1 for every passive source and
// load. For S12·S21 = 0 (K unbounded) the same limit: |S11| < 1 and |S22| < 1.
bool unconditionallyStable(const TwoPort &s);

// Γin = S11 + S12·S21·ΓL/(1 − S22·ΓL) and Γout = S22 + S12·S21·ΓS/(1 − S11·ΓS);
// empty where the denominator vanishes (and S12·S21 ≠ 0).
std::optional<Complex> inputReflection(const TwoPort &s, Complex gammaLoad);
std::optional<Complex> outputReflection(const TwoPort &s, Complex gammaSource);

// The gains as power ratios (not dB), for passive terminations (|Γ| ≤ 1):
// - transducer GT = |S21|²(1 − |ΓS|²)(1 − |ΓL|²)/|(1 − S11ΓS)(1 − S22ΓL) − S12S21ΓSΓL|²,
//   the power in the load over the power the source has available;
// - operating (power) GP = |S21|²(1 − |ΓL|²)/((1 − |Γin|²)|1 − S22ΓL|²), the power
//   in the load over the power into the input, for |Γin| < 1;
// - available GA = |S21|²(1 − |ΓS|²)/((1 − |Γout|²)|1 − S11ΓS|²), the power the
//   output has available over the power the source has available, for |Γout| < 1.
// Empty outside these conditions or where a denominator vanishes.
std::optional<double> transducerGain(const TwoPort &s, Complex gammaSource, Complex gammaLoad);
std::optional<double> operatingGain(const TwoPort &s, Complex gammaLoad);
std::optional<double> availableGain(const TwoPort &s, Complex gammaSource);

// The noise factor F (a power ratio) for a source reflection ΓS (|ΓS| < 1):
// F = Fmin + 4(Rn/Z0)|ΓS − Γopt|²/((1 − |ΓS|²)|1 + Γopt|²), with the noise
// parameters' Γopt relative to z0; empty outside the chart or where undefined.
std::optional<double> noiseFactor(const NoiseParameters &noise, Complex gammaSource, double z0);

// Decibels of a power ratio: 10·log10(g).
double decibels(double ratio);

struct Circle {
    Complex center;
    double radius = 0.0;
};

// The ΓL where |Γin| = 1 (load plane) or the ΓS where |Γout| = 1 (source
// plane), and on which side of it the stable terminations lie.
struct StabilityCircle {
    Circle circle;
    bool stableInside = false; // |Γin| < 1 (|Γout| < 1) inside the circle, else outside
};

// Load stability circle: centre (S22 − Δ·S11*)*/(|S22|² − |Δ|²), radius
// |S12·S21|/||S22|² − |Δ|²|, stable inside when |S22| < |Δ|. Source stability
// circle: the same with S11 and S22 exchanged. Empty where there is no such
// circle: S12·S21 = 0 (Γin does not depend on ΓL) or |S22| = |Δ| (a line).
std::optional<StabilityCircle> loadStabilityCircle(const TwoPort &s);
std::optional<StabilityCircle> sourceStabilityCircle(const TwoPort &s);

// The circle of ΓL where the operating gain is gainDb (load plane), and the
// circle of ΓS where the available gain is gainDb (source plane). With
// g = G/|S21|², C2 = S22 − Δ·S11*: centre g·C2*/(1 + g(|S22|² − |Δ|²)), radius
// √(1 − 2K|S12S21|g + |S12S21|²g²)/|1 + g(|S22|² − |Δ|²)|, and for the source
// plane the same with S11 and S22 exchanged. Empty where the gain cannot be
// reached: the root's argument below 0 (above the maximum of a stable device),
// no point of the circle inside the chart (|Γ| < 1), or a locus that is a line.
std::optional<Circle> operatingGainCircle(const TwoPort &s, double gainDb);
std::optional<Circle> availableGainCircle(const TwoPort &s, double gainDb);

// The circle of ΓS where the noise figure is nfDb: with
// N = (F − Fmin)|1 + Γopt|²/(4Rn/Z0), centre Γopt/(1 + N), radius
// √(N(N + 1 − |Γopt|²))/(1 + N). Empty below the minimum noise figure.
std::optional<Circle> noiseCircle(const NoiseParameters &noise, double nfDb, double z0);

// The simultaneous conjugate match of an unconditionally stable device: the ΓS
// and ΓL with Γin = ΓS* and Γout = ΓL*, and the transducer gain they give (the
// maximum available gain).
struct ConjugateMatch {
    Complex gammaSource;
    Complex gammaLoad;
    double transducerGainDb = 0.0;
};
std::optional<ConjugateMatch> conjugateMatch(const TwoPort &s);

// The unilateral figure of merit U = |S11·S12·S21·S22|/((1 − |S11|²)(1 − |S22|²))
// and the bounds it puts on the error of taking S12 = 0:
// 1/(1 + U)² < GT/GTU < 1/(1 − U)², GTU the unilateral transducer gain.
// Defined for |S11| < 1 and |S22| < 1.
struct Unilateral {
    double u = 0.0;
    double maxGainDb = 0.0;       // GTU,max = |S21|²/((1 − |S11|²)(1 − |S22|²)), dB
    double lowDb = 0.0;           // −20·log10(1 + U)
    std::optional<double> highDb; // −20·log10(1 − U), for U < 1
};
std::optional<Unilateral> unilateral(const TwoPort &s);

// Everything of the device at one frequency that needs no terminations.
struct Analysis {
    TwoPort s;
    std::optional<double> k;
    Complex delta;
    std::optional<double> muLoad, muSource;
    bool unconditionallyStable = false;
    std::optional<double> magDb; // the maximum available gain, when unconditionally stable
    std::optional<double> msgDb; // the maximum stable gain |S21/S12|; empty for S12 = 0
    std::optional<StabilityCircle> loadStability, sourceStability;
    std::optional<ConjugateMatch> conjugateMatch;
    std::optional<Unilateral> unilateral;
};
Analysis analyse(const TwoPort &s);

} // namespace smith::amplifier
