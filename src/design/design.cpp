/*
 * Implements the matching design's value types and their checks. Name tables map element kinds and
 * load models to and from the design file's words. The rest covers the sweep's frequency grid, the
 * electrical length and attenuation of lines and stubs, and the first-problem checks
 * elementProblem and designProblem. Each table is searched linearly in both directions, so an
 * enumerator needs one entry for its name to round-trip. designProblem checks in the order of the
 * file and hands each element to elementProblem, prefixing the element's 1-based index. The
 * equality operators compare only the fields that an element or load uses.
 */
#include "design.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace smith::design {

namespace {

struct KindName {
    ElementKind kind;
    const char *name;
};

// kindName and kindFromName both scan this table; a kind left out here would be written as "?" and
// could not be read back.
const KindName kindNames[] = {
    {ElementKind::SeriesR, "series-r"},
    {ElementKind::SeriesL, "series-l"},
    {ElementKind::SeriesC, "series-c"},
    {ElementKind::ShuntR, "shunt-r"},
    {ElementKind::ShuntL, "shunt-l"},
    {ElementKind::ShuntC, "shunt-c"},
    {ElementKind::Line, "line"},
    {ElementKind::OpenStub, "open-stub"},
    {ElementKind::ShortStub, "short-stub"},
};

struct ModelName {
    LoadModel model;
    const char *name;
};

const ModelName modelNames[] = {
    {LoadModel::SeriesRL, "series-rl"},
    {LoadModel::SeriesRC, "series-rc"},
    {LoadModel::SeriesRLC, "series-rlc"},
    {LoadModel::ParallelRL, "parallel-rl"},
    {LoadModel::ParallelRC, "parallel-rc"},
    {LoadModel::ParallelRLC, "parallel-rlc"},
};

// Wraps a field name in double quotes, as places name fields in the file: value becomes `"value"`.
std::string quoted(const char *field) { return std::string("\"") + field + "\""; }

// NaN and infinities are not positive, because isfinite refuses them before the comparison.
bool positive(double v) { return std::isfinite(v) && v > 0; }

// A positive frequency the design cannot use: beyond what a sweep, a plot and
// the chart's arithmetic handle.
bool outOfRange(double f) { return !(f >= minFrequency && f <= maxFrequency); }

// One message for all three frequency range checks; its bounds are those of minFrequency and
// maxFrequency.
const char *const frequencyRange = "must lie from 1 mHz to 1 PHz (1e-3 to 1e15 Hz)";

} // namespace

// Only kind and value are set; the line fields keep their defaults, which comparison ignores for
// lumped kinds.
Element Element::lumped(ElementKind kind, double value)
{
    Element e;
    e.kind = kind;
    e.value = value;
    return e;
}

Element Element::line(ElementKind kind, double length, LengthUnit unit, std::optional<double> z0, double velocity)
{
    Element e;
    e.kind = kind;
    e.length = length;
    e.unit = unit;
    e.z0 = z0;
    e.velocity = velocity;
    return e;
}

// Lumped elements compare only value and q. Lines and stubs compare their own fields, and compare
// velocity only when the length is in metres, because velocity is unused otherwise. Two
// 0.1-wavelength open stubs that differ only in velocity are therefore equal.
bool Element::operator==(const Element &o) const
{
    if (kind != o.kind)
        return false;
    if (isLumped())
        return value == o.value && q == o.q;
    return lossDb == o.lossDb && z0 == o.z0 && length == o.length && unit == o.unit
        && (unit != LengthUnit::Metre || velocity == o.velocity);
}

// The last index, and any later one, returns stop exactly instead of start + (stop − start), which
// can round away from stop. With points = 1, index 0 also returns stop, so the division by points
// − 1 = 0 is never reached. Example: start 1 GHz, stop 2 GHz and 3 points give 1.5 GHz for i = 1
// and 2 GHz for i = 2.
double Sweep::frequency(int i) const
{
    if (i >= points - 1)
        return stop;
    // i multiplies the span before the division, so the intermediate frequencies are spaced evenly
    // in double arithmetic.
    return start + (stop - start) * i / (points - 1);
}

std::vector<double> Sweep::frequencies() const
{
    std::vector<double> f;
    // Fewer than one point gives an empty vector; otherwise there are `points` values and the last
    // is exactly stop.
    if (points < 1)
        return f;
    f.reserve(points);
    for (int i = 0; i < points; ++i)
        f.push_back(frequency(i));
    return f;
}

bool Design::operator==(const Design &o) const
{
    return z0 == o.z0 && f0 == o.f0 && sweep == o.sweep && load == o.load && elements == o.elements;
}

const char *kindName(ElementKind kind)
{
    for (const KindName &k : kindNames)
        if (k.kind == kind)
            return k.name;
    // "?" stands for a kind that has no table entry.
    return "?";
}

std::optional<ElementKind> kindFromName(const std::string &name)
{
    for (const KindName &k : kindNames)
        if (name == k.name)
            return k.kind;
    return std::nullopt;
}

const char *unitName(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Wavelength:
        return "wavelength";
    case LengthUnit::Degree:
        return "degree";
    case LengthUnit::Metre:
        return "m";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

const char *loadModelName(LoadModel model)
{
    for (const ModelName &m : modelNames)
        if (m.model == model)
            return m.name;
    return "?";
}

std::optional<LoadModel> loadModelFromName(const std::string &name)
{
    for (const ModelName &m : modelNames)
        if (name == m.name)
            return m.model;
    return std::nullopt;
}

// Uses unitName, so the words that are read are exactly the words that are written.
std::optional<LengthUnit> unitFromName(const std::string &name)
{
    for (LengthUnit u : {LengthUnit::Wavelength, LengthUnit::Degree, LengthUnit::Metre})
        if (name == unitName(u))
            return u;
    return std::nullopt;
}

// An element's own z0 wins when present; an empty one means the design's Z0.
double lineImpedance(const Element &e, double designZ0) { return e.z0 ? *e.z0 : designZ0; }

// Wavelengths and degrees are electrical lengths at f0 and scale with f/f0, so 0.25 wavelength at
// f = 2·f0 gives 2π·0.25·2 = π. Metres use β = 2πf/(v·c), so 1 m at 300 MHz with velocity 1 gives
// about 6.29 rad.
double electricalLength(const Element &e, double f, double f0)
{
    switch (e.unit) {
    case LengthUnit::Wavelength:
        return 2 * pi * e.length * (f / f0);
    case LengthUnit::Degree:
        return e.length * (2 * pi / 360.0) * (f / f0);
    case LengthUnit::Metre:
        return 2 * pi * f * e.length / (e.velocity * speedOfLight);
    }
    // Reached only for a unit outside the three enumerators.
    return 0.0;
}

double lineAttenuation(const Element &e, double f, double f0)
{
    // An absent, zero, negative or NaN loss gives a lossless line; the negated comparison sends
    // NaN here.
    if (!e.lossDb || !(*e.lossDb > 0))
        return 0.0;
    // dB to nepers: A·ln(10)/20. Beyond 1e6 nepers nothing gets through
    // (e^−2αl is 0): kept there, so that a fraction of it is never inf × 0.
    const double a = *e.lossDb * (std::log(10.0) / 20.0) * std::sqrt(f / f0);
    // A NaN or infinite result is clamped to 1e6 nepers like a large finite one. Example: 3 dB at
    // f0 with f = 4·f0 gives 3·0.1151·2 ≈ 0.691 Np.
    return std::isfinite(a) ? std::min(a, 1e6) : 1e6;
}

std::optional<Problem> elementProblem(const Element &e)
{
    if (e.isLumped()) {
        // Only series and shunt resistors may be 0; inductors and capacitors need a positive
        // value. A NaN value fails either way.
        bool resistance = e.kind == ElementKind::SeriesR || e.kind == ElementKind::ShuntR;
        if (resistance && !(std::isfinite(e.value) && e.value >= 0))
            return Problem{quoted("value"), "must be a number of 0 or more"};
        if (!resistance && !positive(e.value))
            return Problem{quoted("value"), "must be a positive number"};
        // q is checked only when present, and then it must be finite and above 0.
        if (e.q && !positive(*e.q))
            return Problem{quoted("q"), "must be a positive number"};
        return std::nullopt;
    }
    // From here on the element is a line or stub; an absent z0 is left to mean the design's Z0.
    if (e.z0 && !positive(*e.z0))
        return Problem{quoted("z0"), "must be a positive number"};
    if (!(std::isfinite(e.length) && e.length >= 0))
        return Problem{quoted("length"), "must be a number of 0 or more"};
    // velocity is checked only for lengths in metres, where it is the factor relative to c and
    // must lie in (0, 1]. With other units any value passes.
    if (e.unit == LengthUnit::Metre && !(std::isfinite(e.velocity) && e.velocity > 0 && e.velocity <= 1))
        return Problem{quoted("velocity"), "must be a number above 0 and at most 1"};
    if (e.lossDb && !(std::isfinite(*e.lossDb) && *e.lossDb >= 0))
        return Problem{quoted("loss_db"), "must be a number of 0 or more"};
    return std::nullopt;
}

std::optional<Problem> designProblem(const Design &d)
{
    // The checks run in the order of the design file, so the first problem reported is the first
    // bad field a reader of the file meets.
    if (!positive(d.z0))
        return Problem{quoted("z0"), "must be a positive number"};
    // Each frequency is checked for being positive before its range, so a negative f0 gets the
    // "positive" message rather than the range message.
    if (!positive(d.f0))
        return Problem{"\"frequency\", \"design\"", "must be a positive number"};
    if (outOfRange(d.f0))
        return Problem{"\"frequency\", \"design\"", frequencyRange};
    if (!positive(d.sweep.start))
        return Problem{"\"frequency\", \"start\"", "must be a positive number"};
    if (outOfRange(d.sweep.start))
        return Problem{"\"frequency\", \"start\"", frequencyRange};
    if (!positive(d.sweep.stop))
        return Problem{"\"frequency\", \"stop\"", "must be a positive number"};
    if (outOfRange(d.sweep.stop))
        return Problem{"\"frequency\", \"stop\"", frequencyRange};
    // stop must exceed start strictly. The relative-span rule after it refuses sweeps too narrow
    // to give distinct frequencies: with stop = 1 GHz, start may be at most 1 GHz − 1 Hz.
    if (d.sweep.stop <= d.sweep.start)
        return Problem{"\"frequency\", \"stop\"", "must be greater than \"start\""};
    if (d.sweep.stop - d.sweep.start < minRelativeSpan * d.sweep.stop)
        return Problem{"\"frequency\", \"stop\"", "must lie above \"start\" by at least 1e-9 of itself"};
    // These limits match maxSweepPoints and the message's "2 to 1000000".
    if (d.sweep.points < 2 || d.sweep.points > maxSweepPoints)
        return Problem{"\"frequency\", \"points\"", "must be a whole number from 2 to 1000000"};
    // The load variant held decides which fields are checked. A CircuitLoad's l and c are checked
    // only when its model uses them.
    if (const auto *z = std::get_if<ImpedanceLoad>(&d.load)) {
        if (!(std::isfinite(z->r) && z->r >= 0))
            return Problem{"\"load\", \"r\"", "must be a number of 0 or more"};
        if (!std::isfinite(z->x))
            return Problem{"\"load\", \"x\"", "must be a finite number"};
    } else if (const auto *c = std::get_if<CircuitLoad>(&d.load)) {
        if (!(std::isfinite(c->r) && c->r >= 0))
            return Problem{"\"load\", \"r\"", "must be a number of 0 or more"};
        if (c->hasL() && !positive(c->l))
            return Problem{"\"load\", \"l\"", "must be a positive number"};
        if (c->hasC() && !positive(c->c))
            return Problem{"\"load\", \"c\"", "must be a positive number"};
    } else if (const auto *m = std::get_if<MeasuredLoad>(&d.load)) {
        if (m->path.empty())
            return Problem{"\"load\", \"touchstone\"", "must name a file"};
        if (m->path.find('\0') != std::string::npos)
            return Problem{"\"load\", \"touchstone\"", "must not hold the character \\u0000"};
        if (m->port < 1)
            return Problem{"\"load\", \"port\"", "must be a whole number from 1"};
        // The range check needs samples, so a measured load without them passes on its path and
        // port alone. The frequencies are non-decreasing, so front and back bound the measured
        // range.
        if (m->hasSamples()) {
            const auto &f = m->samples->frequencies;
            if (!(d.f0 >= f.front() && d.f0 <= f.back()))
                return Problem{"\"frequency\", \"design\"",
                    "must lie inside the measured range, " + formatEngineering(f.front(), "Hz", 6) + " to "
                        + formatEngineering(f.back(), "Hz", 6)};
        }
    }
    // Elements are numbered from 1 in the place: a bad value in the second element gives `element
    // 2, "value"`.
    for (std::size_t i = 0; i < d.elements.size(); ++i)
        if (auto p = elementProblem(d.elements[i]))
            return Problem{"element " + std::to_string(i + 1) + ", " + p->place, p->what};
    return std::nullopt;
}

} // namespace smith::design
