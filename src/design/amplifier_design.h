// An amplifier design in real units: a transistor given by its S-parameters
// (typed, or measured in a two-port Touchstone file) between an input network
// from the source and an output network from the load, both chains of the
// matching design's elements, at a reference impedance Z0 with a design
// frequency and a sweep. The design file's version 2 (design_file.h) holds it;
// the theory of the two-port, the sweep of the whole amplifier and the reading
// of a device's file live in src/amplifier.
//
// Conventions as in design.h: ohms, hertz, every reflection relative to Z0.
// The input network's first element sits at the source, its last at the
// device's input; the output network's first element sits at the load, its
// last at the device's output. Each network is thus a chain "from its
// termination (Z0) towards the device", as a matching design's chain runs from
// its load towards the source.
#pragma once

#include "design.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace smith::design {

// A complex number as typed: a magnitude and an angle in degrees.
struct Polar {
    double magnitude = 0.0;
    double degrees = 0.0;
    // The value; whole multiples of 90° give exact zeros and ones.
    Complex value() const;
    bool operator==(const Polar &o) const { return magnitude == o.magnitude && degrees == o.degrees; }
};

// The S-parameters of a two-port at one frequency, relative to one reference
// impedance (port 1 the input, port 2 the output).
struct TwoPort {
    Complex s11, s21, s12, s22;
};

// The noise parameters of a two-port at one frequency: the minimum noise
// figure in dB, the source reflection that gives it (relative to the design's
// Z0) and the effective noise resistance in ohms.
struct NoiseParameters {
    double nfMinDb = 0.0;
    Complex gammaOpt;
    double rn = 0.0;
};

// Typed noise parameters: Γopt relative to the design's Z0, Rn in ohms.
struct TypedNoise {
    double nfMinDb = 0.0; // ≥ 0
    Polar gammaOpt;       // magnitude below 1
    double rn = 0.0;      // > 0
    bool operator==(const TypedNoise &o) const { return nfMinDb == o.nfMinDb && gammaOpt == o.gammaOpt && rn == o.rn; }
};

// A device typed in: S-parameters the same at every frequency, relative to the
// design's Z0, and optionally its noise parameters.
struct TypedDevice {
    Polar s11{0.0, 0.0}, s21{1.0, 0.0}, s12{0.0, 0.0}, s22{0.0, 0.0}; // magnitudes ≥ 0, |S21| > 0
    std::optional<TypedNoise> noise;
    TwoPort sParameters() const;
    std::optional<NoiseParameters> noiseParameters() const;
    bool operator==(const TypedDevice &o) const
    {
        return s11 == o.s11 && s21 == o.s21 && s12 == o.s12 && s22 == o.s22 && noise == o.noise;
    }
};

// A measured device's data renormalized to one reference: its S-parameters at
// the file's frequencies and its noise parameters at the noise frequencies
// (none when the file has no noise data). Immutable once made and shared by
// every copy of a design, as MeasuredSamples.
struct DeviceSamples {
    std::vector<double> frequencies; // Hz, non-decreasing
    std::vector<TwoPort> s;          // one per frequency
    std::vector<double> noiseFrequencies;
    std::vector<NoiseParameters> noise; // one per noise frequency
    double reference = 50.0;            // ohms
};

// A device measured in a two-port Touchstone file. The design file holds only
// `path` (relative to the design file's folder); src/amplifier reads the file
// and fills in the samples.
struct MeasuredDevice {
    std::string path;
    std::shared_ptr<const DeviceSamples> samples;
    bool hasSamples() const
    {
        return samples && !samples->frequencies.empty() && samples->frequencies.size() == samples->s.size()
            && samples->noiseFrequencies.size() == samples->noise.size();
    }
    // The same file (the samples follow from it).
    bool operator==(const MeasuredDevice &o) const { return path == o.path; }
};

using Device = std::variant<TypedDevice, MeasuredDevice>;

struct AmplifierDesign {
    double z0 = 50.0;
    double f0 = 1e9;
    Sweep sweep{0.5e9, 1.5e9, 201};
    Device device = TypedDevice{};
    std::vector<Element> input;  // from the source towards the device's input
    std::vector<Element> output; // from the load towards the device's output
    bool operator==(const AmplifierDesign &o) const;
    bool operator!=(const AmplifierDesign &o) const { return !(*this == o); }
};

// The first problem of a typed device, its place naming the field as the
// design file does (`"s21"`, `"noise", "rn"`), or none.
std::optional<Problem> typedDeviceProblem(const TypedDevice &d);

// The first problem of the design, in the order of the design file (reference
// impedance, frequencies, device, then each element of the input and of the
// output network), or none. Frequencies and elements follow designProblem();
// a measured device with samples needs f0 inside its measured range.
std::optional<Problem> amplifierProblem(const AmplifierDesign &d);

} // namespace smith::design
