/*
 * Turns a measured device's two-port Touchstone network into S-parameter and noise samples
 * relative to the design's Z0, and answers the device's S-parameters and noise at a frequency or a
 * sample index. readDevice reads the file and hands the network to deviceSamples. resolveDevice
 * works on copies and writes back into the design only once reading and the design check both
 * pass. The lookups branch on the device variant: a typed device gives the same values at every
 * frequency, a measured one with samples is interpolated linearly through bracket and
 * interpolated, and anything else gives none.
 */
#include "device.h"

#include <measured.h>
#include <text.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace smith::amplifier {

namespace {

using design::Complex;
using design::DeviceSamples;
using design::TypedDevice;

// The index of the sample at or after f, with f inside [front, back]; none outside.
std::optional<std::size_t> bracket(const std::vector<double> &frequencies, double f)
{
    // Written as negated comparisons so that a NaN f is also rejected, since every comparison with
    // NaN is false.
    if (frequencies.empty() || !(f >= frequencies.front()) || !(f <= frequencies.back()))
        return std::nullopt;
    // lower_bound needs ascending frequencies and gives the first sample not below f, e.g. {1, 2,
    // 4} with f = 3 gives 2; with repeated frequencies it gives the first of the run.
    return std::size_t(std::lower_bound(frequencies.begin(), frequencies.end(), f) - frequencies.begin());
}

// Complex values are interpolated in their real and imaginary parts, not in magnitude and angle.
Complex lerp(Complex a, Complex b, double t) { return a + (b - a) * t; }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

TwoPort lerp(const TwoPort &a, const TwoPort &b, double t)
{
    return {lerp(a.s11, b.s11, t), lerp(a.s21, b.s21, t), lerp(a.s12, b.s12, t), lerp(a.s22, b.s22, t)};
}

// The minimum noise figure is interpolated in dB, not as a ratio.
NoiseParameters lerp(const NoiseParameters &a, const NoiseParameters &b, double t)
{
    return {lerp(a.nfMinDb, b.nfMinDb, t), lerp(a.gammaOpt, b.gammaOpt, t), lerp(a.rn, b.rn, t)};
}

// The value at f between samples, linear in f; the sample itself at one of
// its frequencies.
template <class T>
std::optional<T> interpolated(const std::vector<double> &frequencies, const std::vector<T> &values, double f)
{
    const auto i = bracket(frequencies, f);
    // Mismatched lengths give none rather than indexing past the end of values.
    if (!i || frequencies.size() != values.size())
        return std::nullopt;
    // An exact hit also covers f at the first frequency (index 0), where the step below would read
    // before the start.
    if (frequencies[*i] == f)
        return values[*i];
    const double f0 = frequencies[*i - 1], f1 = frequencies[*i];
    // Since lower_bound stops at the first value not below f, f0 < f < f1 here and the divisor is
    // never zero; e.g. {1, 2, 4}, f = 3: i = 2, t = (3 − 2)/(4 − 2) = 0.5.
    return lerp(values[*i - 1], values[*i], (f - f0) / (f1 - f0));
}

const DeviceSamples *samplesOf(const AmplifierDesign &d)
{
    const auto *m = std::get_if<MeasuredDevice>(&d.device);
    // A measured device whose samples are not loaded yields null, so every lookup below falls
    // through to none.
    return m && m->hasSamples() ? m->samples.get() : nullptr;
}

} // namespace

std::optional<std::string> deviceSamples(
    MeasuredDevice &device, const touchstone::Network &network, double z0, const std::string &name)
{
    if (network.ports != 2)
        return name + ": the device must be a two-port, and this file has " + std::to_string(network.ports)
            + (network.ports == 1 ? " port" : " ports");
    if (network.count() == 0)
        return name + ": no frequencies";
    const auto s = touchstone::renormalized(network, z0);
    if (!s)
        return name + ": cannot be renormalized to " + design::formatNumber(z0, 17) + " ohms";
    auto samples = std::make_shared<DeviceSamples>();
    samples->frequencies = network.frequencies;
    samples->s.reserve(network.count());
    for (std::size_t k = 0; k < network.count(); ++k) {
        // Each renormalized matrix fills four consecutive values in row order; TwoPort takes S11,
        // S21, S12, S22, hence the swapped middle indices.
        const Complex *m = s->data() + 4 * k; // S11 S12 S21 S22
        samples->s.push_back(TwoPort{m[0], m[2], m[1], m[3]});
    }
    // The file's noise data is relative to port 1's reference, taken as 50 ohms when the network
    // lists none.
    const double r1 = network.references.empty() ? 50.0 : network.references[0];
    for (const touchstone::NoisePoint &p : network.noise) {
        const std::string where = name + ":" + std::to_string(p.line) + ": ";
        // Negated tests also reject NaN; any bad noise line returns before the samples are stored,
        // so device keeps its old samples.
        if (!(p.nfMinDb >= 0))
            return where + "the minimum noise figure " + design::formatNumber(p.nfMinDb, 17) + " dB is below 0 dB";
        if (!(std::abs(p.gammaOpt) < 1))
            return where + "the optimum source reflection has a magnitude of 1 or more";
        if (!(p.rn > 0))
            return where + "the noise resistance " + design::formatNumber(p.rn, 17) + " is not above 0";
        // Γopt from the reference r1 to z0: through Zopt = r1(1 + Γ)/(1 − Γ).
        const Complex num = r1 * (1.0 + p.gammaOpt), den = 1.0 - p.gammaOpt;
        // e.g. r1 = 50 and Γ = 0 give Zopt = 50; with z0 = 25, Γ = (50 − 25)/(50 + 25) = 1/3.
        const Complex gamma = (num - z0 * den) / (num + z0 * den);
        samples->noiseFrequencies.push_back(p.frequency);
        // The file's Rn is normalized to r1, so multiplying by r1 gives ohms.
        samples->noise.push_back(NoiseParameters{p.nfMinDb, gamma, p.rn * r1});
    }
    samples->reference = z0;
    // Stored only after every check has passed.
    device.samples = std::move(samples);
    return std::nullopt;
}

std::optional<std::string> readDevice(
    MeasuredDevice &device, const std::string &designPath, double z0, const touchstone::ReadOptions &options)
{
    const std::string file = design::measuredFilePath(device.path, designPath);
    touchstone::ReadResult r = touchstone::readFile(file, design::measuredReadOptions(options));
    if (!r.ok)
        return r.message;
    return deviceSamples(device, r.network, z0, file);
}

std::optional<std::string> resolveDevice(AmplifierDesign &d, const std::string &designPath)
{
    const auto *m = std::get_if<MeasuredDevice>(&d.device);
    if (!m)
        return std::nullopt;
    // Read into a copy so that a failed read leaves d untouched.
    MeasuredDevice device = *m;
    if (auto error = readDevice(device, designPath, d.z0))
        return error;
    AmplifierDesign resolved = d;
    resolved.device = std::move(device);
    // The whole design is checked with the samples in place; its message is prefixed with the
    // design path.
    if (auto p = design::amplifierProblem(resolved))
        return designPath + ": " + p->text();
    d = std::move(resolved);
    return std::nullopt;
}

std::vector<double> amplifierFrequencies(const AmplifierDesign &d)
{
    // A measured device without samples falls through to the sweep too.
    if (const DeviceSamples *s = samplesOf(d))
        return s->frequencies;
    return d.sweep.frequencies();
}

std::optional<TwoPort> deviceAt(const AmplifierDesign &d, double f)
{
    if (const auto *t = std::get_if<TypedDevice>(&d.device))
        return t->sParameters();
    if (const DeviceSamples *s = samplesOf(d))
        return interpolated(s->frequencies, s->s, f);
    return std::nullopt;
}

std::optional<TwoPort> deviceAtIndex(const AmplifierDesign &d, std::size_t i)
{
    if (const auto *t = std::get_if<TypedDevice>(&d.device))
        return t->sParameters();
    // Indexes the samples directly without interpolating, so a repeated frequency keeps each of
    // its samples; an index past the end gives none.
    if (const DeviceSamples *s = samplesOf(d))
        if (i < s->s.size())
            return s->s[i];
    return std::nullopt;
}

std::optional<NoiseParameters> noiseAt(const AmplifierDesign &d, double f)
{
    if (const auto *t = std::get_if<TypedDevice>(&d.device))
        return t->noiseParameters();
    // Noise uses its own frequency list, which can differ from the S-parameter one; with no noise
    // data, bracket gives none.
    if (const DeviceSamples *s = samplesOf(d))
        return interpolated(s->noiseFrequencies, s->noise, f);
    return std::nullopt;
}

} // namespace smith::amplifier
