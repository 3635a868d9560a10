/*
 * Builds the formula panel's lines for one step of the chain at one frequency. stepFormula takes
 * the node states from chainStates, turns the states on either side of the chosen element into
 * NodeValues, and fills text patterns with numbers formatted to five significant digits. An
 * out-of-range selection shows the load's z and Γ. A part with finite Q, or a line or stub with
 * attenuation, takes a separate branch that shows what the element adds as a difference of
 * normalized values. Every other element has its closed-form increment computed from its own
 * value.
 */
#include "formula.h"

#include "text.h"

#include <cmath>

namespace smith::design {

namespace {

// "%1 … %2": each placeholder replaced by its value, in order.
std::string fill(std::string pattern, const std::vector<std::string> &values)
{
    // Goes from the highest index down so that "%1" is not matched inside "%10" before "%10" has
    // been replaced.
    for (std::size_t i = values.size(); i-- > 0;) {
        const std::string key = "%" + std::to_string(i + 1);
        // The search resumes past the inserted value, so a value that contains its own key is not
        // replaced again and the loop ends.
        for (std::size_t at = pattern.find(key); at != std::string::npos; at = pattern.find(key, at + values[i].size()))
            pattern.replace(at, key.size(), values[i]);
    }
    return pattern;
}

} // namespace

std::optional<Formula> stepFormula(const Design &d, const std::vector<NodeState> &states, int selected, double f)
{
    // Empty states mean the load has no value at f.
    if (states.empty())
        return std::nullopt;
    const double z0 = d.z0;
    const double w = 2 * pi * f;
    auto n = [](double v) { return formatNumber(v, 5); };
    auto c = [](const Immittance &v) { return formatComplex(v, 5); };
    Formula out;
    out.z0 = z0;
    out.frequency = f;
    // The states hold one more entry than there are elements, so element k is valid only while k +
    // 1 is below their count.
    if (selected < 0 || selected + 1 >= int(states.size())) {
        const NodeValues v = nodeValues(states[0], z0);
        out.lines.push_back("z = Z/Z0 = " + c(v.zNormalized(z0)));
        out.lines.push_back(fill("Γ = (z − 1)/(z + 1) = %1 ∠ %2°", {n(v.magnitude()), n(v.angleDegrees())}));
        return out;
    }
    const Element &e = d.elements[std::size_t(selected)];
    // states[k] is element k's output (towards the load) and states[k + 1] its input; out.element
    // is 1-based.
    const NodeValues before = nodeValues(states[std::size_t(selected)], z0);
    const NodeValues after = nodeValues(states[std::size_t(selected) + 1], z0);
    out.element = selected + 1;
    out.kind = e.kind;
    out.magnitude = after.magnitude();
    out.vswr = after.vswr;
    const std::string zIn = c(after.zNormalized(z0)), yIn = c(after.yNormalized(z0));
    const std::string zOut = c(before.zNormalized(z0)), yOut = c(before.yNormalized(z0));
    auto &lines = out.lines;
    // A part of finite Q, or a lossy line or stub: the working with its loss.
    const bool lossy = (e.isReactive() && e.q) || (!e.isLumped() && lineAttenuation(e, f, d.f0) > 0);
    if (lossy) {
        // What the element adds, normalized: z′ − z for a series part, y′ − y across the line.
        const Immittance &from = e.isSeries() ? before.zNormalized(z0) : before.yNormalized(z0);
        const Immittance &to = e.isSeries() ? after.zNormalized(z0) : after.yNormalized(z0);
        const std::string added
            = from.infinite || to.infinite ? std::string("∞") : formatComplex(to.value - from.value, 5);
        const double a = lineAttenuation(e, f, d.f0);
        switch (e.kind) {
        case ElementKind::SeriesL:
            lines.push_back(fill("ωL = %1 Ω，ωL/Q = %2 Ω", {n(w * e.value), n(w * e.value / *e.q)}));
            lines.push_back(fill("z′ = z + (ωL/Q + jωL)/Z0 = (%1) + (%2) = %3", {zOut, added, zIn}));
            break;
        case ElementKind::SeriesC:
            lines.push_back(
                fill("1/(ωC) = %1 Ω，1/(ωCQ) = %2 Ω", {n(1.0 / (w * e.value)), n(1.0 / (w * e.value * *e.q))}));
            lines.push_back(fill("z′ = z + (1/(ωCQ) − j/(ωC))/Z0 = (%1) + (%2) = %3", {zOut, added, zIn}));
            break;
        case ElementKind::ShuntL:
            lines.push_back(fill("ωL = %1 Ω，ωL/Q = %2 Ω", {n(w * e.value), n(w * e.value / *e.q)}));
            lines.push_back(fill("y′ = y + Z0/(ωL/Q + jωL) = (%1) + (%2) = %3", {yOut, added, yIn}));
            break;
        case ElementKind::ShuntC:
            lines.push_back(
                fill("1/(ωC) = %1 Ω，1/(ωCQ) = %2 Ω", {n(1.0 / (w * e.value)), n(1.0 / (w * e.value * *e.q))}));
            lines.push_back(fill("y′ = y + Z0/(1/(ωCQ) − j/(ωC)) = (%1) + (%2) = %3", {yOut, added, yIn}));
            break;
        case ElementKind::Line: {
            const double zc = lineImpedance(e, z0);
            out.lineZ0 = zc;
            out.electricalDegrees = electricalLength(e, f, d.f0) * 180.0 / pi;
            lines.push_back(fill("γl = αl + jβl，αl = %1 Np", {n(a)}));
            // The line is worked in its own Zc: z_c normalizes by Zc, and the last line rescales
            // the result to Z0.
            lines.push_back("z_c = Z/Zc = " + c(before.zNormalized(zc)));
            lines.push_back("z_c′ = (z_c + tanh γl)/(1 + z_c tanh γl) = " + c(after.zNormalized(zc)));
            lines.push_back("z′ = z_c′·Zc/Z0 = " + zIn);
            break;
        }
        default: { // a stub
            const double zc = lineImpedance(e, z0);
            out.lineZ0 = zc;
            out.electricalDegrees = electricalLength(e, f, d.f0) * 180.0 / pi;
            lines.push_back(fill("γl = αl + jβl，αl = %1 Np", {n(a)}));
            lines.push_back(fill("y′ = y + %1 = (%2) + (%3) = %4",
                {e.kind == ElementKind::OpenStub ? "(Z0/Zc)·tanh γl" : "(Z0/Zc)·coth γl", yOut, added, yIn}));
            break;
        }
        }
        return out;
    }
    switch (e.kind) {
    case ElementKind::SeriesR:
        // For example, R = 25 Ω with Z0 = 50 Ω shows "+ 0.5".
        lines.push_back(fill("z′ = z + R/Z0 = (%1) + %2 = %3", {zOut, n(e.value / z0), zIn}));
        break;
    case ElementKind::SeriesL:
        lines.push_back(fill("ωL = %1 Ω", {n(w * e.value)}));
        // For example, at f = 1 GHz with L = 8 nH, ωL ≈ 50.27 Ω and the step is j1.005 for Z0 = 50
        // Ω.
        lines.push_back(fill("z′ = z + jωL/Z0 = (%1) + j%2 = %3", {zOut, n(w * e.value / z0), zIn}));
        break;
    case ElementKind::SeriesC:
        lines.push_back(fill("1/(ωC) = %1 Ω", {n(1.0 / (w * e.value))}));
        lines.push_back(fill("z′ = z − j/(ωC·Z0) = (%1) − j%2 = %3", {zOut, n(1.0 / (w * e.value * z0)), zIn}));
        break;
    case ElementKind::ShuntR:
        lines.push_back(fill("y′ = y + Z0/R = (%1) + %2 = %3", {yOut, n(z0 / e.value), yIn}));
        break;
    case ElementKind::ShuntL:
        lines.push_back(fill("y′ = y − jZ0/(ωL) = (%1) − j%2 = %3", {yOut, n(z0 / (w * e.value)), yIn}));
        break;
    case ElementKind::ShuntC:
        lines.push_back(fill("y′ = y + jωC·Z0 = (%1) + j%2 = %3", {yOut, n(w * e.value * z0), yIn}));
        break;
    case ElementKind::Line: {
        const double zc = lineImpedance(e, z0);
        out.lineZ0 = zc;
        out.electricalDegrees = electricalLength(e, f, d.f0) * 180.0 / pi;
        lines.push_back("z_c = Z/Zc = " + c(before.zNormalized(zc)));
        lines.push_back("z_c′ = (z_c + j tan βl)/(1 + j z_c tan βl) = " + c(after.zNormalized(zc)));
        lines.push_back("z′ = z_c′·Zc/Z0 = " + zIn);
        break;
    }
    case ElementKind::OpenStub:
    case ElementKind::ShortStub: {
        const double zc = lineImpedance(e, z0);
        const double theta = electricalLength(e, f, d.f0);
        out.lineZ0 = zc;
        out.electricalDegrees = theta * 180.0 / pi;
        const bool open = e.kind == ElementKind::OpenStub;
        // b is the stub's normalized susceptance: (Z0/Zc)·tan θ for an open stub and −(Z0/Zc)·cot
        // θ for a shorted one. For example, an open stub with Zc = Z0 and θ = 45° gives b = 1.
        const double b = z0 / zc * (open ? std::tan(theta) : -1.0 / std::tan(theta));
        // The sign is written separately and the magnitude with abs, so the text reads "− j0.5"
        // rather than "+ j-0.5".
        lines.push_back(fill("y′ = y %1 = (%2) %3 j%4 = %5",
            {open ? "+ j(Z0/Zc)·tan βl" : "− j(Z0/Zc)·cot βl", yOut, b < 0 ? "−" : "+", n(std::abs(b)), yIn}));
        break;
    }
    }
    return out;
}

} // namespace smith::design
