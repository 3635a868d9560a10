// What an amplifier's device gives with chosen terminations, and the working
// of its analysis with the numbers in it, as the design window's panels show
// them. Plain data and text; free of any toolkit.
#pragma once

#include "twoport.h"

#include <optional>
#include <string>
#include <vector>

namespace smith::amplifier {

// The device between a source ΓS and a load ΓL (both relative to z0).
struct TerminationValues {
    std::optional<Complex> gammaIn;  // what the device's input presents, Γin(ΓL)
    std::optional<Complex> gammaOut; // what its output presents, Γout(ΓS)
    std::optional<double> transducerDb, availableDb, operatingDb;
    std::optional<double> noiseFigureDb; // where there are noise parameters
    // The standing-wave ratio at the input between the source and Γin, and at
    // the output between Γout and the load: |Γ| = |(Γin − ΓS*)/(1 − ΓS·Γin)|.
    std::optional<double> inputVswr, outputVswr;
};
TerminationValues terminationValues(
    const TwoPort &s, const std::optional<NoiseParameters> &noise, Complex gammaSource, Complex gammaLoad, double z0);

// Whether ΓS (source plane) or ΓL (load plane) is a passive termination that
// keeps the device stable: |Γ| < 1 and |Γout(ΓS)| < 1, or |Γin(ΓL)| < 1.
bool stableSource(const TwoPort &s, Complex gammaSource);
bool stableLoad(const TwoPort &s, Complex gammaLoad);

// The ΓL that goes with a placed ΓS: the conjugate of Γout(ΓS); none where
// Γout has no value.
std::optional<Complex> matchedLoad(const TwoPort &s, Complex gammaSource);

// "0.641∠−171.3°" with `significant` digits in the magnitude and one decimal in the angle.
std::string formatPolar(Complex z, int significant = 4);

// The lines of the working at one frequency: Δ, K, each stability circle's
// centre and radius, each gain and noise circle listed, and with the
// terminations Γin, Γout and GT.
struct WorksheetInput {
    TwoPort s;
    std::optional<NoiseParameters> noise;
    double z0 = 50.0;
    std::vector<double> availableGainsDb, operatingGainsDb, noiseFiguresDb;
    std::optional<Complex> gammaSource, gammaLoad;
};
std::vector<std::string> worksheet(const WorksheetInput &in);

} // namespace smith::amplifier
