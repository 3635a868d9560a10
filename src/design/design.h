// A matching design in real units: a load in ohms at a reference impedance Z0,
// a design frequency f0, a linear frequency sweep and a chain of elements from
// the load towards the source. Free of any toolkit: plain C++17.
//
// Conventions used throughout the library:
// - impedances in ohms, admittances in siemens, frequencies in hertz;
// - Γ is always relative to the design's Z0: Γ = (Z − Z0)/(Z + Z0);
// - element 1 sits at the load, the last element at the source; node 0 is the
//   load itself and node k the input of element k.
#pragma once

#include <complex>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace smith::design {

using Complex = std::complex<double>;

// π, for every angle of the library, its window and its command line.
constexpr double pi = 3.14159265358979323846;

// The speed of light in vacuum, m/s (a line given in metres has β = 2πf/(v·c)).
constexpr double speedOfLight = 299792458.0;

// The load as R + jX in ohms, the same at every frequency.
struct ImpedanceLoad {
    double r = 50.0; // ≥ 0
    double x = 0.0;
    bool operator==(const ImpedanceLoad &o) const { return r == o.r && x == o.x; }
};

// A measurement's reflection of one port, renormalized to one reference
// impedance: what a measured load evaluates. Immutable once made, and shared
// by every copy of a design (the undo steps, previews, traces), so that a copy
// of a design with a large measurement costs a pointer.
struct MeasuredSamples {
    std::vector<double> frequencies;  // Hz, non-decreasing
    std::vector<Complex> reflections; // one per frequency, relative to `reference`
    double reference = 50.0;          // ohms
};

// The load as measured data: the reflection of one port of a network-analyzer
// file. The design file holds only `path` (relative to the design file's folder)
// and `port`; the functions of measured.h read the measurement and fill in the
// samples. Between two samples the reflection is interpolated linearly in its
// real and imaginary parts; outside the measured range the load has no value.
struct MeasuredLoad {
    std::string path;
    int port = 1; // 1-based
    // Filled in from the measurement (none until then).
    std::shared_ptr<const MeasuredSamples> samples;
    bool hasSamples() const
    {
        return samples && !samples->frequencies.empty() && samples->frequencies.size() == samples->reflections.size();
    }
    // The same file and port (the samples follow from them).
    bool operator==(const MeasuredLoad &o) const { return path == o.path && port == o.port; }
};

// The load as a circuit of a resistor, an inductor and a capacitor, all in
// series or all in parallel, evaluated at every frequency. Values in Ω, H, F;
// only the fields the model has are used (and written): r ≥ 0, l and c > 0.
enum class LoadModel { SeriesRL, SeriesRC, SeriesRLC, ParallelRL, ParallelRC, ParallelRLC };

struct CircuitLoad {
    LoadModel model = LoadModel::SeriesRC;
    double r = 50.0;
    double l = 1e-9;
    double c = 1e-12;
    bool hasL() const { return model != LoadModel::SeriesRC && model != LoadModel::ParallelRC; }
    bool hasC() const { return model != LoadModel::SeriesRL && model != LoadModel::ParallelRL; }
    bool isParallel() const { return model >= LoadModel::ParallelRL; }
    bool operator==(const CircuitLoad &o) const
    {
        return model == o.model && r == o.r && (!hasL() || l == o.l) && (!hasC() || c == o.c);
    }
};

// "series-rl", "parallel-rlc", ...
const char *loadModelName(LoadModel model);
std::optional<LoadModel> loadModelFromName(const std::string &name);

using Load = std::variant<ImpedanceLoad, MeasuredLoad, CircuitLoad>;

enum class ElementKind { SeriesR, SeriesL, SeriesC, ShuntR, ShuntL, ShuntC, Line, OpenStub, ShortStub };

// The length unit of a line or stub: wavelengths or degrees are electrical
// lengths at f0; metres are physical, with the velocity factor of the line.
enum class LengthUnit { Wavelength, Degree, Metre };

// One element of the chain. Lumped kinds use `value` (Ω for R, H for L, F for C);
// lines and stubs use `z0` (empty: the design's Z0), `length` in `unit`, and
// `velocity` (only for metres). Lines and stubs scale their electrical length
// with f/f0. Optional, and absent from the file when empty:
// - `lossDb` (lines and stubs): the total attenuation in dB at f0, growing with
//   √(f/f0); the characteristic impedance stays real;
// - `q` (inductors and capacitors): the component's quality factor, the same at
//   every frequency: a resistance ωL/Q or 1/(ωCQ) in series with the reactance.
struct Element {
    ElementKind kind = ElementKind::SeriesR;
    double value = 0.0;
    std::optional<double> z0;
    double length = 0.0;
    LengthUnit unit = LengthUnit::Wavelength;
    double velocity = 1.0;
    std::optional<double> lossDb;
    std::optional<double> q;

    static Element lumped(ElementKind kind, double value);
    static Element line(ElementKind kind, double length, LengthUnit unit, std::optional<double> z0 = std::nullopt,
        double velocity = 1.0);

    bool isLumped() const { return kind < ElementKind::Line; }
    bool isSeries() const { return kind <= ElementKind::SeriesC; }
    bool isShunt() const { return !isSeries() && kind != ElementKind::Line; }
    bool isStub() const { return kind == ElementKind::OpenStub || kind == ElementKind::ShortStub; }
    bool isReactive() const { return isLumped() && kind != ElementKind::SeriesR && kind != ElementKind::ShuntR; }
    bool operator==(const Element &o) const;
};

// A linear sweep: `points` frequencies from `start` to `stop`, both included.
struct Sweep {
    double start = 50e6;
    double stop = 150e6;
    int points = 201;
    // The i-th frequency, i in [0, points); the last one is exactly `stop`.
    double frequency(int i) const;
    std::vector<double> frequencies() const;
    bool operator==(const Sweep &o) const { return start == o.start && stop == o.stop && points == o.points; }
};

struct Design {
    double z0 = 50.0;  // reference impedance, ohms
    double f0 = 100e6; // design frequency, Hz
    Sweep sweep;
    Load load = ImpedanceLoad{};
    std::vector<Element> elements; // from the load towards the source
    bool operator==(const Design &o) const;
    bool operator!=(const Design &o) const { return !(*this == o); }
};

// The names used in design files and messages: "series-l", "short-stub", ...
const char *kindName(ElementKind kind);
std::optional<ElementKind> kindFromName(const std::string &name);
// "wavelength", "degree", "m".
const char *unitName(LengthUnit unit);
std::optional<LengthUnit> unitFromName(const std::string &name);

// The characteristic impedance of a line or stub in a design: its own, or the design's.
double lineImpedance(const Element &e, double designZ0);

// The electrical length βl of a line or stub at frequency f, in radians.
double electricalLength(const Element &e, double f, double f0);

// The attenuation αl of a line or stub at frequency f, in nepers: its `lossDb`
// at f0 scaled with √(f/f0); 0 for a lossless one.
double lineAttenuation(const Element &e, double f, double f0);

// What is wrong with a design, and where: `place` names the field as the design
// file does (`element 3, "value"`, `"frequency", "stop"`), `what` says what is
// wrong ("must be a positive number").
struct Problem {
    std::string place;
    std::string what;
    // "place: what", or just "what" when there is no place.
    std::string text() const { return place.empty() ? what : place + ": " + what; }
};

// The first problem that makes an element unusable (its place names only the
// field, e.g. `"value"`), or none when it is sound. A resistance may be 0; an
// inductance, capacitance or characteristic impedance must be positive; a
// length must be ≥ 0; a velocity factor lies in (0, 1].
std::optional<Problem> elementProblem(const Element &e);

// The first problem of the design as a whole, in the order of the design file
// (reference impedance, frequencies, load, then each element), or none.
// Frequencies must lie from minFrequency to maxFrequency, stop above start by at
// least minRelativeSpan of stop, points from 2 to 1,000,000.
std::optional<Problem> designProblem(const Design &d);

// The largest number of sweep points a design may have.
constexpr int maxSweepPoints = 1000000;

// The frequencies a design may use, Hz: 1 mHz to 1 PHz.
constexpr double minFrequency = 1e-3;
constexpr double maxFrequency = 1e15;
// The narrowest sweep, as a fraction of its stop frequency: well above the
// rounding of the numbers, so that every sweep frequency is a distinct number.
constexpr double minRelativeSpan = 1e-9;

} // namespace smith::design
