// The whole amplifier over frequency: the source (Z0), the input network, the
// device, the output network and the load (Z0) in a row, as one two-port; its
// transducer gain, return losses and noise figure.
#pragma once

#include "device.h"
#include "twoport.h"

#include <optional>
#include <vector>

namespace smith::amplifier {

using design::Element;

// A chain of elements as a two-port at f (relative to z0): port 1 at its
// first element, port 2 at its last. For the input network port 1 faces the
// source and port 2 the device; for the output network port 1 faces the load
// and port 2 the device.
TwoPort chainTwoPort(const std::vector<Element> &chain, double f, double z0, double f0);

// Two two-ports in a row, port 2 of `a` joined to port 1 of `b`; none where
// the join has no finite response (a loop gain a.S22·b.S11 of exactly 1 with
// a wave that passes).
std::optional<TwoPort> cascade(const TwoPort &a, const TwoPort &b);

// The two-port seen from its other side: ports 1 and 2 exchanged.
TwoPort reversed(const TwoPort &s);

// The whole amplifier at one frequency.
struct AmplifierPoint {
    double frequency = 0.0;
    Complex gammaSource;             // what the device's input sees: the input network ending in the source's Z0
    Complex gammaLoad;               // what the device's output sees: the output network ending in the load's Z0
    TwoPort whole;                   // source to load, relative to Z0
    double transducerGainDb = 0.0;   // 20·log10|S21| of the whole; −inf where nothing passes
    double inputReturnLossDb = 0.0;  // −20·log10|S11| of the whole; +inf where matched
    double outputReturnLossDb = 0.0; // −20·log10|S22| of the whole; +inf where matched
    // The noise figure of the whole, where the device has noise data: the
    // stages in a row by Friis, F = F1 + (F2 − 1)/G1 + (F3 − 1)/(G1·G2), each
    // with the available gain G and noise factor F it has for the source that
    // the stages before it present; a passive network at the standard
    // temperature has F = 1/G. Empty where a stage passes nothing or the
    // device's output has |Γout| ≥ 1.
    std::optional<double> noiseFigureDb;
};

// The whole amplifier at f; none where the device has no value at f or the
// whole has no finite response there.
std::optional<AmplifierPoint> amplifierAt(const AmplifierDesign &d, double f);

// The whole amplifier at every frequency of amplifierFrequencies() (a
// measured device's i-th frequency with its i-th sample). `failedAt` is the
// first frequency without a value, and then `points` is empty.
struct AmplifierSweep {
    std::vector<AmplifierPoint> points;
    std::optional<double> failedAt;
};
AmplifierSweep sweepAmplifier(const AmplifierDesign &d);

} // namespace smith::amplifier
