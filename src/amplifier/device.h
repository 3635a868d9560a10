// The device of an amplifier design at any frequency: typed S-parameters are
// the same at every frequency; a measured device's two-port Touchstone file is
// read, renormalized to the design's Z0 and interpolated between its
// frequencies as a measured load is (linearly in the real and imaginary parts),
// with its noise data where the file has some.
#pragma once

#include <amplifier_design.h>
#include <touchstone.h>

#include <optional>
#include <string>
#include <vector>

namespace smith::amplifier {

using design::AmplifierDesign;
using design::MeasuredDevice;
using design::NoiseParameters;
using design::TwoPort;

// Fills the samples of `device` from `network`: every S-matrix renormalized to
// z0 ohms; each line of noise data with Γopt renormalized to z0 and Rn in ohms
// (the file gives both relative to the reference of port 1). `name` names the
// file in messages. A network that is not a two-port, or noise data with a
// minimum noise figure below 0 dB, |Γopt| of 1 or more or Rn not above 0 (the
// message names its line), gives one message and leaves `device` as it was.
std::optional<std::string> deviceSamples(
    MeasuredDevice &device, const touchstone::Network &network, double z0, const std::string &name);

// Reads the file of `device` (relative to the folder of the design file at
// `designPath`, as a measured load's) and fills its samples as deviceSamples().
std::optional<std::string> readDevice(
    MeasuredDevice &device, const std::string &designPath, double z0, const touchstone::ReadOptions &options = {});

// Makes an amplifier read from `designPath` ready to evaluate: a measured
// device's file is read and f0 checked against its range. A typed device is
// left as it is. On failure one message, and the design is left as it was.
std::optional<std::string> resolveDevice(AmplifierDesign &d, const std::string &designPath);

// The frequencies the amplifier is swept at: a measured device's own
// frequencies once it has samples, the design's linear sweep otherwise.
std::vector<double> amplifierFrequencies(const AmplifierDesign &d);

// The device's S-parameters at f (relative to the design's Z0); none for a
// measured device without samples or outside its measured range. At exactly
// the i-th of a measured device's frequencies, its i-th sample.
std::optional<TwoPort> deviceAt(const AmplifierDesign &d, double f);

// The i-th frequency of amplifierFrequencies() as deviceAt() gives it, a
// frequency the file repeats keeping each of its values.
std::optional<TwoPort> deviceAtIndex(const AmplifierDesign &d, std::size_t i);

// The device's noise parameters at f: typed ones at every frequency, measured
// ones interpolated between the noise frequencies (the minimum noise figure in
// dB, Γopt in its real and imaginary parts, Rn); none where the device has no
// noise data at f.
std::optional<NoiseParameters> noiseAt(const AmplifierDesign &d, double f);

} // namespace smith::amplifier
