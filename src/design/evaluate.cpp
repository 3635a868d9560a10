#include "evaluate.h"
#include "measured.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace smith::design {

namespace {

constexpr Complex j{0.0, 1.0};

// An impedance or admittance as a ratio n/d, so that an infinite one is (n, 0).
struct Ratio {
    Complex n;
    Complex d;
};

bool finite(Complex c) { return std::isfinite(c.real()) && std::isfinite(c.imag()); }

// A ratio with a numerator too large to represent is infinite.
Ratio ratio(Complex n, Complex d)
{
    if (!finite(n))
        return {1.0, 0.0};
    if (!finite(d))
        return {0.0, 1.0};
    return {n, d};
}

// Products of finite numbers, without the library's care for infinite parts
// (everything here is finite, and the sweep multiplies a great deal).
Complex mul(Complex a, Complex b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// Bring the state to a common scale so long chains neither overflow nor underflow.
NodeState scaled(NodeState s, double z0, const NodeState &ifZero)
{
    double m = std::max(std::max(std::abs(s.v.real()), std::abs(s.v.imag())),
        z0 * std::max(std::abs(s.i.real()), std::abs(s.i.imag())));
    if (!(m > 0) || !std::isfinite(m))
        return ifZero;
    double k = 1.0 / m;
    return {s.v * k, s.i * k};
}

NodeState series(const NodeState &s, const Ratio &z, double z0)
{
    return scaled({mul(s.v, z.d) + mul(z.n, s.i), mul(s.i, z.d)}, z0, NodeState::openCircuit());
}

NodeState shunt(const NodeState &s, const Ratio &y, double z0)
{
    return scaled({mul(s.v, y.d), mul(s.v, y.n) + mul(s.i, y.d)}, z0, NodeState::shortCircuit());
}

// sin and cos of a whole number of quarter turns are exact: a λ/4 line on a
// short is an open circuit, not a very large impedance.
void sinCos(double theta, double &sn, double &c)
{
    double quarters = theta / (2 * pi / 4);
    if (quarters == std::floor(quarters) && std::abs(quarters) < 1e15) {
        static const double s4[] = {0, 1, 0, -1};
        long q = long(std::fmod(quarters, 4.0));
        q = (q + 4) % 4;
        sn = s4[q];
        c = s4[(q + 1) % 4];
        return;
    }
    sn = std::sin(theta);
    c = std::cos(theta);
}

// cosh and sinh of γl = a + jθ, both times e^−a so that no attenuation
// overflows (every use is a ratio or a state up to a common factor).
void lossyCoshSinh(double a, double theta, Complex &ch, Complex &sh)
{
    double sn, c;
    sinCos(theta, sn, c);
    double e2 = std::exp(-2 * a), cha = 0.5 * (1 + e2), sha = 0.5 * (1 - e2);
    ch = {cha * c, sha * sn};
    sh = {sha * c, cha * sn};
}

NodeState line(const NodeState &s, double zc, double theta, double z0, double attenuation = 0.0)
{
    if (attenuation > 0) { // (V cosh γl + Zc I sinh γl, V sinh γl / Zc + I cosh γl)
        Complex ch, sh;
        lossyCoshSinh(attenuation, theta, ch, sh);
        return scaled(
            {mul(s.v, ch) + mul(s.i, sh) * zc, mul(s.v, sh) / zc + mul(s.i, ch)}, z0, NodeState::openCircuit());
    }
    double c, sn;
    sinCos(theta, sn, c);
    Complex jv(-s.v.imag(), s.v.real()), ji(-s.i.imag(), s.i.real()); // j·V, j·I
    return scaled({s.v * c + ji * (zc * sn), jv * (sn / zc) + s.i * c}, z0, NodeState::openCircuit());
}

// The series impedance or shunt admittance of a lumped element or stub at f.
Ratio elementRatio(const Element &e, double f, double z0, double f0)
{
    double w = 2 * pi * f;
    switch (e.kind) {
    case ElementKind::SeriesR:
        return ratio(e.value, 1.0);
    // A component of quality factor Q: ωL/Q + jωL = ωL(1/Q + j), and
    // 1/(ωCQ) + 1/(jωC) = (1 + j/Q)/(jωC).
    case ElementKind::SeriesL:
        return ratio(e.q ? Complex(w * e.value / *e.q, w * e.value) : j * (w * e.value), 1.0);
    case ElementKind::SeriesC:
        return ratio(e.q ? Complex(1.0, 1.0 / *e.q) : Complex(1.0), j * (w * e.value));
    case ElementKind::ShuntR:
        return ratio(1.0, e.value);
    case ElementKind::ShuntL:
        return ratio(1.0, e.q ? Complex(w * e.value / *e.q, w * e.value) : j * (w * e.value));
    case ElementKind::ShuntC:
        return ratio(j * (w * e.value), e.q ? Complex(1.0, 1.0 / *e.q) : Complex(1.0));
    case ElementKind::OpenStub:
    case ElementKind::ShortStub:
        if (double a = lineAttenuation(e, f, f0); a > 0) { // Y = tanh γl / Zc, or 1/(Zc tanh γl)
            Complex ch, sh;
            lossyCoshSinh(a, electricalLength(e, f, f0), ch, sh);
            double zc = lineImpedance(e, z0);
            return e.kind == ElementKind::OpenStub ? ratio(sh, zc * ch) : ratio(ch, zc * sh);
        }
        break;
    case ElementKind::Line:
        break;
    }
    switch (e.kind) {
    case ElementKind::OpenStub: { // Y = j tan θ / Zc
        double sn, c;
        sinCos(electricalLength(e, f, f0), sn, c);
        return ratio(j * sn, lineImpedance(e, z0) * c);
    }
    case ElementKind::ShortStub: { // Y = 1/(j Zc tan θ)
        double sn, c;
        sinCos(electricalLength(e, f, f0), sn, c);
        return ratio(c, j * lineImpedance(e, z0) * sn);
    }
    default:
        break;
    }
    return {0.0, 1.0};
}

// The element at a fraction t ∈ [0, 1] of its growth (see elementPath).
NodeState applyPartial(const Element &e, const NodeState &out, double f, double z0, double f0, double t)
{
    if (e.kind == ElementKind::Line)
        return line(out, lineImpedance(e, z0), t * electricalLength(e, f, f0), z0, t * lineAttenuation(e, f, f0));
    Ratio r = elementRatio(e, f, z0, f0);
    if (r.d != 0.0) {
        r.n *= t;
    } else {
        // An infinite element (a short stub of length 0, a shunt resistance of 0)
        // is approached from the side it would be on a little away from there.
        Complex unit = e.kind == ElementKind::ShortStub ? j * lineImpedance(e, z0) : Complex(z0);
        r = {r.n * t, (1.0 - t) * unit};
    }
    return e.isSeries() ? series(out, r, z0) : shunt(out, r, z0);
}

// A circuit load as (V : I), free of divisions so that r = 0 (a parallel
// circuit's short) is an ordinary state.
NodeState circuitState(const CircuitLoad &c, double f)
{
    const double w = 2 * pi * f;
    const Complex jwl = c.hasL() ? j * (w * c.l) : Complex(0.0), jwc = c.hasC() ? j * (w * c.c) : Complex(0.0);
    NodeState s;
    switch (c.model) {
    case LoadModel::SeriesRL: // Z = r + jωL
        s = {c.r + jwl, 1.0};
        break;
    case LoadModel::SeriesRC:  // Z = (1 + jωC·r)/(jωC)
    case LoadModel::SeriesRLC: // Z = (1 + jωC·(r + jωL))/(jωC)
        s = {1.0 + jwc * (c.r + jwl), jwc};
        break;
    case LoadModel::ParallelRL: // Y = (jωL + r)/(r·jωL)
        s = {c.r * jwl, jwl + c.r};
        break;
    case LoadModel::ParallelRC: // Y = (1 + jωC·r)/r
        s = {c.r, 1.0 + jwc * c.r};
        break;
    case LoadModel::ParallelRLC: // Y = (jωL + r + jωC·r·jωL)/(r·jωL)
        s = {c.r * jwl, jwl + c.r + jwc * c.r * jwl};
        break;
    }
    return s;
}

} // namespace

Complex NodeState::reflection(double z0) const
{
    Complex num = v - z0 * i, den = v + z0 * i;
    if (den == 0.0) // not passive; the state still has a defined place at infinity
        return 1.0;
    Complex g = num / den;
    return finite(g) ? g : Complex(1.0);
}

double NodeValues::magnitude() const { return std::abs(gamma); }

double NodeValues::angleDegrees() const
{
    double a = std::arg(gamma) * (360.0 / (2 * pi));
    return a <= -180.0 ? a + 360.0 : a;
}

Immittance NodeValues::zNormalized(double z0) const { return z.infinite ? z : Immittance{z.value / z0, false}; }

Immittance NodeValues::yNormalized(double z0) const { return y.infinite ? y : Immittance{y.value * z0, false}; }

NodeValues nodeValues(const NodeState &s, double z0)
{
    NodeValues n;
    n.gamma = s.reflection(z0);
    // Beyond 1e15·Z0 an impedance is the open circuit within rounding (and an
    // admittance beyond 1e15/Z0 the short): shown as infinite, not as noise.
    constexpr double huge = 1e15;
    double av = std::abs(s.v), ai = z0 * std::abs(s.i);
    if (av > huge * ai)
        n.z.infinite = true;
    else
        n.z.value = s.v / s.i;
    if (ai > huge * av)
        n.y.infinite = true;
    else
        n.y.value = s.i / s.v;
    double m = std::abs(n.gamma);
    constexpr double inf = std::numeric_limits<double>::infinity();
    n.vswr = m >= 1.0 ? inf : (1.0 + m) / (1.0 - m);
    n.returnLossDb = m == 0.0 ? inf : std::max(0.0, -20.0 * std::log10(m));
    // V·conj(I) = Z·|I|², so |X|/R = |Im| / Re without dividing by I.
    Complex p = s.v * std::conj(s.i);
    double re = p.real(), im = std::abs(p.imag());
    if (re > 0)
        n.q = im / re;
    else if (im > 0)
        n.q = inf;
    return n;
}

std::optional<NodeState> loadState(const Load &load, double f)
{
    if (const auto *z = std::get_if<ImpedanceLoad>(&load))
        return NodeState::fromImpedance({z->r, z->x});
    if (const auto *c = std::get_if<CircuitLoad>(&load))
        return circuitState(*c, f);
    const auto &measured = std::get<MeasuredLoad>(load);
    if (!measured.hasSamples())
        return std::nullopt;
    const MeasuredSamples &m = *measured.samples;
    if (!(f >= m.frequencies.front() && f <= m.frequencies.back()))
        return std::nullopt;
    auto hi = std::lower_bound(m.frequencies.begin(), m.frequencies.end(), f);
    std::size_t k = hi - m.frequencies.begin();
    Complex g = m.reflections[k];
    if (*hi != f && k > 0) {
        double f1 = m.frequencies[k - 1], f2 = m.frequencies[k];
        double t = (f - f1) / (f2 - f1);
        g = m.reflections[k - 1] + t * (m.reflections[k] - m.reflections[k - 1]);
    }
    return NodeState::fromReflection(g, m.reference);
}

ImmittanceRatio elementImmittance(const Element &e, double f, double z0, double f0)
{
    const Ratio r = elementRatio(e, f, z0, f0);
    return {r.n, r.d};
}

void electricalSinCos(double theta, double &sine, double &cosine) { sinCos(theta, sine, cosine); }

NodeState applyElement(const Element &e, const NodeState &out, double f, double z0, double f0)
{
    return applyPartial(e, out, f, z0, f0, 1.0);
}

namespace {

// The states of every node at frequency f from the load's state there.
std::vector<NodeState> chainFrom(const Design &d, const NodeState &load, double f)
{
    std::vector<NodeState> states;
    states.reserve(d.elements.size() + 1);
    states.push_back(scaled(load, d.z0, NodeState::openCircuit()));
    for (const Element &e : d.elements)
        states.push_back(applyElement(e, states.back(), f, d.z0, d.f0));
    return states;
}

// The measured load when it is evaluated at exactly its own frequencies: then
// the i-th frequency takes the i-th sample as it stands, so that a frequency
// the file repeats keeps each of its values.
const MeasuredSamples *ownSamples(const Design &d, const std::vector<double> &frequencies)
{
    const auto *m = std::get_if<MeasuredLoad>(&d.load);
    return m && m->hasSamples() && m->samples->frequencies == frequencies ? m->samples.get() : nullptr;
}

std::optional<NodeState> loadAt(const Design &d, const MeasuredSamples *own, std::size_t i, double f)
{
    if (own)
        return NodeState::fromReflection(own->reflections[i], own->reference);
    return loadState(d.load, f);
}

} // namespace

std::vector<NodeState> chainStates(const Design &d, double f)
{
    auto load = loadState(d.load, f);
    if (!load)
        return {};
    return chainFrom(d, *load, f);
}

std::vector<NodeValues> evaluateNodes(const Design &d, double f)
{
    std::vector<NodeValues> values;
    for (const NodeState &s : chainStates(d, f))
        values.push_back(nodeValues(s, d.z0));
    return values;
}

std::vector<Complex> inputReflection(const Design &d, const std::vector<double> &frequencies)
{
    std::vector<Complex> gammas;
    gammas.reserve(frequencies.size());
    const MeasuredSamples *own = ownSamples(d, frequencies);
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const double f = frequencies[i];
        auto load = loadAt(d, own, i, f);
        if (!load)
            return {};
        NodeState s = scaled(*load, d.z0, NodeState::openCircuit());
        for (const Element &e : d.elements)
            s = applyElement(e, s, f, d.z0, d.f0);
        gammas.push_back(s.reflection(d.z0));
    }
    return gammas;
}

SweepTable evaluateSweep(const Design &d)
{
    SweepTable table;
    table.frequencies = sweepFrequencies(d);
    table.nodes.reserve(table.frequencies.size());
    const MeasuredSamples *own = ownSamples(d, table.frequencies);
    for (std::size_t i = 0; i < table.frequencies.size(); ++i) {
        const double f = table.frequencies[i];
        auto load = loadAt(d, own, i, f);
        if (!load)
            return {};
        std::vector<NodeValues> nodes;
        nodes.reserve(d.elements.size() + 1);
        for (const NodeState &s : chainFrom(d, *load, f))
            nodes.push_back(nodeValues(s, d.z0));
        table.nodes.push_back(std::move(nodes));
    }
    return table;
}

std::vector<Complex> elementPath(const Element &e, const NodeState &out, double f, double z0, double f0, double maxStep)
{
    if (!(maxStep >= 1e-4))
        maxStep = 1e-4;
    constexpr std::size_t maxPoints = 200000;
    auto at = [&](double t) { return applyPartial(e, out, f, z0, f0, t).reflection(z0); };

    // Uniform steps first, then halve every step that is still too long on the chart.
    constexpr int firstSteps = 32;
    std::vector<Complex> path{at(0.0)};
    struct Span {
        double t0, t1;
        Complex g1;
    };
    for (int k = 0; k < firstSteps; ++k) {
        double t0 = double(k) / firstSteps, t1 = double(k + 1) / firstSteps;
        std::vector<Span> todo{{t0, t1, at(t1)}};
        while (!todo.empty()) {
            Span s = todo.back();
            todo.pop_back();
            double tm = 0.5 * (s.t0 + s.t1);
            if (std::abs(s.g1 - path.back()) <= maxStep || s.t1 - s.t0 < 1e-9 || path.size() >= maxPoints || tm <= s.t0
                || tm >= s.t1) {
                path.push_back(s.g1);
                continue;
            }
            // Second half waits on the stack until the first half is done.
            todo.push_back({tm, s.t1, s.g1});
            todo.push_back({s.t0, tm, at(tm)});
        }
    }
    path.back() = applyElement(e, out, f, z0, f0).reflection(z0);
    return path;
}

} // namespace smith::design
