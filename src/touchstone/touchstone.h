// Touchstone files (versions 1.0, 1.1, 2.0 and 2.1): a strict reader that
// gives the network as S-parameters, the renormalized reflection of one port,
// its interpolation in frequency, and a writer of one-port files. No Qt.
//
// Reading is all or nothing: a file with any fault gives one message
// "FILE:LINE: what is wrong" and no data.
#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smith::touchstone {

using Complex = std::complex<double>;

enum class Parameter { S, Y, Z, G, H };
enum class Format { RI, MA, DB };

// The letter of a parameter kind as the option line writes it: "S", "Y", "Z", "G" or "H".
const char *parameterName(Parameter p);

// One line of a two-port's noise data, as the file gives it.
struct NoisePoint {
    double frequency = 0; // Hz
    double nfMinDb = 0;   // the minimum noise figure, dB
    Complex gammaOpt;     // the source reflection of that figure, relative to the reference of port 1
    double rn = 0;        // the effective noise resistance divided by the reference of port 1
    int line = 0;         // the line of the file it is on (1-based)
};

struct Network {
    std::string version;                // "1.0", "1.1", "2.0" or "2.1"
    int ports = 0;                      // N
    Parameter parameter = Parameter::S; // what the file held (the data below is always S)
    Format format = Format::MA;
    std::vector<double> frequencies; // Hz, never decreasing (repeats allowed)
    std::vector<double> references;  // ohms, one per port
    std::vector<Complex> s;          // S(k, i, j) at (k * N + i) * N + j, ports counted from 0
    // The port impedances that "! Port Impedance" comments name, as some
    // instruments and simulators write them beside the option line (one such
    // comment a frequency, or one for the file, its numbers going on over
    // comment lines of numbers alone): N values a comment, one comment after
    // another, for each comment of one number (every port's), N numbers (one
    // real impedance a port) or 2N (each port's real and imaginary part).
    // They change nothing: the data stays referred to `references`, as the
    // option line or [Reference] says.
    std::vector<Complex> commentedImpedances;

    // A two-port's noise data (version 1: the lines after the frequency goes
    // down; version 2: [Noise Data]), its frequencies never decreasing; empty
    // when the file has none.
    std::vector<NoisePoint> noise;

    std::size_t count() const { return frequencies.size(); }
    Complex at(std::size_t k, int i, int j) const { return s[(k * ports + i) * ports + j]; }
};

struct ReadOptions {
    // Called now and then with the bytes read so far and the total; returning
    // false cancels the read. It runs on the reading thread.
    std::function<bool(std::uint64_t done, std::uint64_t total)> progress;
    // Above 0: two frequencies in a row that differ by less than this fraction
    // of the larger are a fault of the second one's line (a frequency repeated
    // exactly stays allowed).
    double closestStep = 0;
};

struct ReadResult {
    bool ok = false;
    bool cancelled = false;
    int line = 0;        // the line of the fault (1-based); 0 when there is none
    std::string message; // "FILE:LINE: what is wrong", or "FILE: ..." when the file cannot be read at all
    Network network;     // empty unless ok
};

// Reads a file; the port count of a version 1 file comes from its extension
// (.sNp in any case).
ReadResult readFile(const std::string &path, const ReadOptions &options = {});

// Reads text already in memory; name stands for the file (its extension and
// the messages).
ReadResult readText(std::string_view text, const std::string &name, const ReadOptions &options = {});

// The reflection of port (1-based) at every frequency, with every port
// renormalized from its own reference to z ohms (power waves, real references:
// the other ports end in z too). Empty when the port does not exist, z is not
// a positive number or the renormalization is singular at some frequency.
std::optional<std::vector<Complex>> reflection(const Network &network, int port, double z);

// What the comments name as the impedance of port (1-based) where that is not
// the port's reference: the first such value, and whether the comments name
// more than one value for the port. None when they name only the reference,
// or nothing.
struct CommentedImpedance {
    Complex first;
    bool varies = false;
};
std::optional<CommentedImpedance> commentedImpedance(const Network &network, int port);

// Every S-matrix of the network with every port renormalized from its own
// reference to z ohms, as reflection() does for one port, in the layout of
// Network::s. Empty when z is not a positive number or the renormalization is
// singular at some frequency.
std::optional<std::vector<Complex>> renormalized(const Network &network, double z);

// The value at f between the given frequencies, linear in the real and the
// imaginary part; none outside [front, back]. frequencies never decrease and
// both vectors have the same size.
std::optional<Complex> interpolate(
    const std::vector<double> &frequencies, const std::vector<Complex> &values, double f);

// A one-port as Touchstone 1.1: "# Hz S RI R <r>", then one line per
// frequency, every number with 17 significant digits, locale-free.
std::string writeOnePort(const std::vector<double> &frequencies, const std::vector<Complex> &reflection, double r);

} // namespace smith::touchstone
