/*
 * Checks an amplifier design field by field and turns typed polar numbers into complex values.
 * amplifierProblem first builds a matching Design that holds only Z0, f0 and the sweep, so that
 * designProblem supplies the frequency checks. It then checks the device: a typed one through
 * typedDeviceProblem, a measured one by its path and, once samples exist, by whether f0 lies in
 * their range. Last come the input chain and the output chain through chainProblem. Each check
 * returns the first problem it meets, so the order of the checks is the order in which messages
 * reach the user.
 */
#include "amplifier_design.h"
#include "text.h"

#include <number.h>
#include <cmath>

namespace smith::design {

namespace {

bool finiteNumber(double v) { return std::isfinite(v); }

// The first problem of one typed complex number, named `name`.
std::optional<Problem> polarProblem(const Polar &p, const std::string &place)
{
    // The test is a negated conjunction so that a NaN magnitude, which fails every comparison, is
    // reported too instead of passing a plain `< 0` test.
    if (!(finiteNumber(p.magnitude) && p.magnitude >= 0))
        return Problem{place, "its magnitude must be a number of 0 or more"};
    if (!finiteNumber(p.degrees))
        return Problem{place, "its angle must be a finite number of degrees"};
    return std::nullopt;
}

// The first problem of a chain of elements, its place led by the network's name.
std::optional<Problem> chainProblem(const std::vector<Element> &chain, const char *network)
{
    // Element numbers in the place are 1-based. A bad value in the third element of the output
    // network comes out as `"output", element 3, "value"`.
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (auto p = elementProblem(chain[i]))
            return Problem{
                std::string("\"") + network + "\", element " + std::to_string(i + 1) + ", " + p->place, p->what};
    return std::nullopt;
}

} // namespace

Complex Polar::value() const
{
    // The angle stays in degrees until cosSinDegrees, so whole multiples of 90° give exact zeros
    // and ones. A magnitude of 2 at 90° gives (0, 2) with no tiny real part.
    double c = 1.0, s = 0.0;
    touchstone::detail::cosSinDegrees(degrees, c, s);
    return {magnitude * c, magnitude * s};
}

// The values are passed in the TwoPort's field order: s11, s21, s12, s22.
TwoPort TypedDevice::sParameters() const { return {s11.value(), s21.value(), s12.value(), s22.value()}; }

std::optional<NoiseParameters> TypedDevice::noiseParameters() const
{
    if (!noise)
        return std::nullopt;
    // Only Γopt is converted from polar form; NFmin and Rn pass through unchanged.
    return NoiseParameters{noise->nfMinDb, noise->gammaOpt.value(), noise->rn};
}

bool AmplifierDesign::operator==(const AmplifierDesign &o) const
{
    return z0 == o.z0 && f0 == o.f0 && sweep == o.sweep && device == o.device && input == o.input && output == o.output;
}

std::optional<Problem> typedDeviceProblem(const TypedDevice &d)
{
    // The four parameters are checked in the order s11, s21, s12, s22, and that order decides
    // which one a message names when several are bad.
    const std::pair<const Polar *, const char *> parameters[]
        = {{&d.s11, "\"s11\""}, {&d.s21, "\"s21\""}, {&d.s12, "\"s12\""}, {&d.s22, "\"s22\""}};
    for (const auto &[p, name] : parameters)
        if (auto problem = polarProblem(*p, name))
            return problem;
    // polarProblem has already let a magnitude of 0 pass and refused NaN. A zero |S21| is singled
    // out here with its own message.
    if (!(d.s21.magnitude > 0))
        return Problem{"\"s21\"", "its magnitude must be above 0 (a device that passes nothing amplifies nothing)"};
    // The noise checks apply only when noise parameters are present; a device without them passes
    // here.
    if (d.noise) {
        const TypedNoise &n = *d.noise;
        if (!(finiteNumber(n.nfMinDb) && n.nfMinDb >= 0))
            return Problem{"\"noise\", \"nf_min_db\"", "must be a number of 0 or more"};
        if (auto problem = polarProblem(n.gammaOpt, "\"noise\", \"gamma_opt\""))
            return problem;
        // |Γopt| must lie strictly inside the unit circle: 0.999 passes, 1 is refused.
        if (!(n.gammaOpt.magnitude < 1))
            return Problem{"\"noise\", \"gamma_opt\"", "its magnitude must be below 1"};
        if (!(finiteNumber(n.rn) && n.rn > 0))
            return Problem{"\"noise\", \"rn\"", "must be a positive number"};
    }
    return std::nullopt;
}

std::optional<Problem> amplifierProblem(const AmplifierDesign &d)
{
    // The reference impedance and the frequencies as a matching design has them.
    Design frame;
    // The load and the elements keep Design's defaults, a 50 Ω ImpedanceLoad and no elements,
    // which pass designProblem. Only the Z0 and frequency checks can report from this call.
    frame.z0 = d.z0;
    frame.f0 = d.f0;
    frame.sweep = d.sweep;
    if (auto p = designProblem(frame))
        return p;
    // A typed device's place gets "device" in front of it, for example `"device", "s21"`.
    if (const auto *t = std::get_if<TypedDevice>(&d.device)) {
        if (auto p = typedDeviceProblem(*t))
            return Problem{"\"device\", " + p->place, p->what};
    } else {
        const auto &m = std::get<MeasuredDevice>(d.device);
        if (m.path.empty())
            return Problem{"\"device\", \"touchstone\"", "must name a file"};
        if (m.path.find('\0') != std::string::npos)
            return Problem{"\"device\", \"touchstone\"", "must not hold the character \\u0000"};
        // The range check waits for the samples; without them a measured device is checked only by
        // its path.
        if (m.hasSamples()) {
            const auto &f = m.samples->frequencies;
            // The test is negated so that a NaN f0 fails too. The message names both ends of the
            // measured range.
            if (!(d.f0 >= f.front() && d.f0 <= f.back()))
                return Problem{"\"frequency\", \"design\"",
                    "must lie inside the measured range, " + formatEngineering(f.front(), "Hz", 6) + " to "
                        + formatEngineering(f.back(), "Hz", 6)};
        }
    }
    // The input network is checked before the output, and each check stops at its first bad
    // element.
    if (auto p = chainProblem(d.input, "input"))
        return p;
    return chainProblem(d.output, "output");
}

} // namespace smith::design
