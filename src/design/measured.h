// Measured loads: the reflection of one port of a Touchstone file as the load
// of a design. The file is read by the Touchstone reader; the port's reflection
// is renormalized to the design's Z0 and kept as the load's samples. A design
// with a measured load is swept at the file's own frequencies, and its design
// frequency must lie inside the measured range.
//
// Reading can happen anywhere (a window reads a large file on a thread of its
// own and hands the network over): measuredSamples() takes a network already
// read, readMeasuredLoad() reads the file itself.
#pragma once

#include "design.h"

#include <optional>
#include <string>
#include <touchstone.h>

namespace smith::design {

// The file a measured load names, resolved against the folder of the design
// file at `designPath` ("" for the working folder). An absolute path stays.
std::string measuredFilePath(const std::string &loadPath, const std::string &designPath);

// Fills the samples of `load` from `network`: its port `load.port`, every port
// renormalized to z0 ohms, with `reference` set to z0. (The other ports of a
// multi-port end in z0: after a change of the design's Z0 the samples are to be
// filled again from the network.) `name` names the file in
// messages. On failure returns the message and leaves `load` as it was.
std::optional<std::string> measuredSamples(
    MeasuredLoad &load, const touchstone::Network &network, double z0, const std::string &name);

// Reads the file of `load` (resolved against `designPath`) and fills its
// samples as measuredSamples(). On failure returns the reader's message
// ("FILE:LINE: what is wrong") or one of measuredSamples(), and leaves `load` as
// it was. A read cancelled through `options` returns "FILE: reading cancelled".
std::optional<std::string> readMeasuredLoad(
    MeasuredLoad &load, const std::string &designPath, double z0, const touchstone::ReadOptions &options = {});

// Makes a design read from `designPath` ready to evaluate: a measured load's
// file is read and renormalized to the design's Z0, and f0 checked against the
// measured range (as designProblem() does once the samples are there). Other designs are left as they are. On failure
// returns one message and leaves the design as it was.
std::optional<std::string> resolveMeasuredLoad(Design &d, const std::string &designPath);

// `options` with the check of the frequencies' spacing added, for every read of
// a measured load's file: a design is swept at them, so two of them in a row
// must be one frequency repeated or lie apart by at least minRelativeSpan of
// the larger. The reader refuses a file that breaks this with the line of the
// frequency.
touchstone::ReadOptions measuredReadOptions(touchstone::ReadOptions options = {});

// The frequencies the design is swept at: a measured load's own frequencies
// once it has samples, the design's linear sweep otherwise.
std::vector<double> sweepFrequencies(const Design &d);

} // namespace smith::design
