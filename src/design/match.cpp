#include "match.h"
#include "measured.h"

#include "text.h"

#include <algorithm>
#include <cmath>

namespace smith::design {

namespace {

// A solution matches when the extended chain's |Γin(f0)| is below this.
constexpr double solvedBelow = 1e-9;
// Below this a normalized reactance or susceptance is no element at all.
constexpr double negligible = 1e-12;

// x mod m in [0, m).
double wrap(double x, double m)
{
    double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

// The series element of normalized reactance x at f0, or none for x ≈ 0.
std::optional<Element> seriesReactance(double x, double z0, double f0)
{
    if (std::abs(x) < negligible)
        return std::nullopt;
    double w = 2 * pi * f0, ohms = x * z0;
    return ohms > 0 ? Element::lumped(ElementKind::SeriesL, ohms / w)
                    : Element::lumped(ElementKind::SeriesC, -1.0 / (w * ohms));
}

// The shunt element of normalized susceptance b at f0, or none for b ≈ 0.
std::optional<Element> shuntSusceptance(double b, double z0, double f0)
{
    if (std::abs(b) < negligible)
        return std::nullopt;
    double w = 2 * pi * f0, siemens = b / z0;
    return siemens > 0 ? Element::lumped(ElementKind::ShuntC, siemens / w)
                       : Element::lumped(ElementKind::ShuntL, -1.0 / (w * siemens));
}

// A stub of the design's Z0 whose normalized susceptance at f0 is b.
Element stubFor(ElementKind kind, double b)
{
    double turns;
    if (kind == ElementKind::OpenStub) // b = tan βl, βl in [0, π)
        turns = wrap(std::atan(b), pi) / (2 * pi);
    else // b = −cot βl, βl in (0, π)
        turns = (pi / 2 + std::atan(b)) / (2 * pi);
    return Element::line(kind, turns, LengthUnit::Wavelength);
}

Element lineOf(double turns) { return Element::line(ElementKind::Line, turns, LengthUnit::Wavelength); }

// The normalized admittance of a state; finite for every state but the short.
Complex admittance(const NodeState &s, double z0) { return z0 * s.i / s.v; }

NodeState through(const std::vector<Element> &elements, NodeState s, double z0, double f0)
{
    for (const Element &e : elements)
        s = applyElement(e, s, f0, z0, f0);
    return s;
}

struct Solver {
    const NodeState &end;
    double z0;
    double f0;
    MatchResult result;

    // below: the |Γin(f0)| a solution must stay under (a Chebyshev transformer
    // of an even N keeps about Γm at f0 by design).
    void offer(std::vector<Element> elements, double below = solvedBelow)
    {
        if (!(std::abs(through(elements, end, z0, f0).reflection(z0)) < below))
            return;
        for (const MatchSolution &s : result.solutions)
            if (s.elements == elements)
                return;
        result.solutions.push_back({std::move(elements)});
    }

    void l(Complex gamma)
    {
        Complex y = (1.0 - gamma) / (1.0 + gamma), z = (1.0 + gamma) / (1.0 - gamma);
        // Shunt next to the end: g/(g² + b′²) = 1 needs g ≤ 1; then z′ = 1 − j b′/g.
        if (y.real() <= 1.0) {
            double root = std::sqrt(std::max(0.0, y.real() - y.real() * y.real()));
            for (double bp : {root, -root}) {
                std::vector<Element> e;
                if (auto shunt = shuntSusceptance(bp - y.imag(), z0, f0))
                    e.push_back(*shunt);
                if (auto series = seriesReactance(bp / y.real(), z0, f0))
                    e.push_back(*series);
                offer(e);
            }
        }
        // Series next to the end: r/(r² + x′²) = 1 needs r ≤ 1; then y′ = 1 − j x′/r.
        if (z.real() <= 1.0) {
            double root = std::sqrt(std::max(0.0, z.real() - z.real() * z.real()));
            for (double xp : {root, -root}) {
                std::vector<Element> e;
                if (auto series = seriesReactance(xp - z.imag(), z0, f0))
                    e.push_back(*series);
                if (auto shunt = shuntSusceptance(xp / z.real(), z0, f0))
                    e.push_back(*shunt);
                offer(e);
            }
        }
    }

    void stub(Complex gamma)
    {
        // On the line Γ turns by −2βd; the conductance is 1/Z0 where Re Γ = −|Γ|².
        double m = std::abs(gamma), phi = std::arg(gamma), psi = std::acos(std::clamp(-m, -1.0, 1.0));
        for (double target : {psi, -psi}) {
            double turns = wrap(phi - target, 2 * pi) / (4 * pi);
            if (turns == 0.0)
                turns = 0.5;
            Element line = lineOf(turns);
            double b = admittance(applyElement(line, end, f0, z0, f0), z0).imag();
            for (ElementKind kind : {ElementKind::OpenStub, ElementKind::ShortStub})
                offer({line, stubFor(kind, -b)});
        }
    }

    void doubleStub(Complex gamma, double spacing)
    {
        double turns2 = wrap(2 * spacing, 1.0);
        if (turns2 == 0.0 || std::abs(std::sin(2 * pi * spacing)) < 1e-9) {
            result.why = "a spacing of a multiple of λ/2 cannot match: the second stub sees the first stub's point";
            return;
        }
        double s = std::sin(2 * pi * spacing), c = std::cos(2 * pi * spacing);
        Complex y = (1.0 - gamma) / (1.0 + gamma);
        double g = y.real(), limit = 1.0 / (s * s);
        if (g > limit) {
            result.why = "the load lies in the forbidden region (the blind zone) for a spacing of "
                + formatNumber(spacing) + " λ: its normalized conductance " + formatNumber(g)
                + " is above 1/sin²(βd) = " + formatNumber(limit);
            return;
        }
        // After the first stub y1 = g + jb′; across the line Re y2 = g/((c − s b′)² + s² g²) = 1.
        double root = std::sqrt(std::max(0.0, g - s * s * g * g));
        for (double r : {root, -root}) {
            double bp = (c - r) / s;
            Element first = stubFor(ElementKind::ShortStub, bp - y.imag());
            Element line = Element::line(ElementKind::Line, spacing, LengthUnit::Wavelength);
            NodeState at = through({first, line}, end, z0, f0);
            offer({first, line, stubFor(ElementKind::ShortStub, -admittance(at, z0).imag())});
        }
    }

    // The line to each place where the end's impedance is real, and that R.
    std::vector<std::pair<std::vector<Element>, double>> realPlaces(Complex gamma)
    {
        std::vector<std::pair<std::vector<Element>, double>> places;
        double phi = std::arg(gamma);
        for (double target : {0.0, pi}) {
            double turns = wrap(phi - target, 2 * pi) / (4 * pi);
            std::vector<Element> e;
            if (turns > 0)
                e.push_back(lineOf(turns));
            NodeState at = through(e, end, z0, f0);
            places.emplace_back(e, (at.v / at.i).real());
        }
        return places;
    }

    void multiSection(Complex gamma, MatchMethod method, const MatchOptions &o)
    {
        for (auto &[e, r] : realPlaces(gamma)) {
            if (!(r > 0) || !std::isfinite(r))
                continue;
            std::vector<double> z = transformerImpedances(method, r, z0, o.sections, o.ripple);
            if (z.empty())
                continue;
            for (auto k = z.rbegin(); k != z.rend(); ++k) // the section next to the load first
                e.push_back(Element::line(ElementKind::Line, 0.25, LengthUnit::Wavelength, *k));
            offer(e, method == MatchMethod::Chebyshev ? 1.0 : solvedBelow);
        }
    }

    // Pi: shunt, series, shunt from the end, through the virtual resistance rv.
    void piNetwork(double q)
    {
        Complex y = end.i / end.v; // siemens
        double g = y.real(), rp = 1.0 / g, rmax = std::max(rp, z0), rmin = std::min(rp, z0);
        if (!(q * q + 1 >= rmax / rmin * (1 - 1e-12)))
            return;
        double rv = std::min(rmax / (q * q + 1), rmin);
        double b1Root = std::sqrt(std::max(0.0, g / rv - g * g));
        double xsRoot = std::sqrt(std::max(0.0, rv * z0 - rv * rv));
        for (double b1 : {b1Root, -b1Root})
            for (double xs : {xsRoot, -xsRoot}) {
                // After the first shunt the impedance is rv + j x1.
                double x1 = (1.0 / Complex(g, b1)).imag();
                double b3 = -(1.0 / Complex(rv, xs)).imag();
                std::vector<Element> e;
                if (auto s = shuntSusceptance((b1 - y.imag()) * z0, z0, f0))
                    e.push_back(*s);
                if (auto s = seriesReactance((xs - x1) / z0, z0, f0))
                    e.push_back(*s);
                if (auto s = shuntSusceptance(b3 * z0, z0, f0))
                    e.push_back(*s);
                offer(e);
            }
    }

    // T: series, shunt, series from the end, through the virtual resistance rv.
    void teeNetwork(double q)
    {
        Complex z = end.v / end.i; // ohms
        double r = z.real(), rmax = std::max(r, z0), rmin = std::min(r, z0);
        if (!(q * q + 1 >= rmax / rmin * (1 - 1e-12)))
            return;
        double rv = std::max(rmin * (q * q + 1), rmax);
        double x1Root = std::sqrt(std::max(0.0, r * rv - r * r));
        double gv = 1.0 / rv, bsRoot = std::sqrt(std::max(0.0, gv / z0 - gv * gv));
        for (double x1 : {x1Root, -x1Root})
            for (double bs : {bsRoot, -bsRoot}) {
                // After the first series element the admittance is 1/rv + j b1.
                double b1 = (1.0 / Complex(r, x1)).imag();
                double x3 = -(1.0 / Complex(gv, bs)).imag();
                std::vector<Element> e;
                if (auto s = seriesReactance((x1 - z.imag()) / z0, z0, f0))
                    e.push_back(*s);
                if (auto s = shuntSusceptance((bs - b1) * z0, z0, f0))
                    e.push_back(*s);
                if (auto s = seriesReactance(x3 / z0, z0, f0))
                    e.push_back(*s);
                offer(e);
            }
    }

    void quarterWave(Complex gamma)
    {
        // The impedance is real where Γ, turning by −2βd, crosses the real axis:
        // a voltage maximum (Γ > 0) and a minimum (Γ < 0).
        double phi = std::arg(gamma);
        for (double target : {0.0, pi}) {
            double turns = wrap(phi - target, 2 * pi) / (4 * pi);
            std::vector<Element> e;
            if (turns > 0)
                e.push_back(lineOf(turns));
            NodeState at = through(e, end, z0, f0);
            double r = (at.v / at.i).real();
            e.push_back(Element::line(ElementKind::Line, 0.25, LengthUnit::Wavelength, std::sqrt(z0 * r)));
            offer(e);
        }
    }
};

// The Chebyshev polynomial T_N at x (|x| ≥ 1 included).
double chebyshevT(int n, double x)
{
    double t0 = 1, t1 = x;
    if (n == 0)
        return t0;
    for (int k = 1; k < n; ++k) {
        double t2 = 2 * x * t1 - t0;
        t0 = t1;
        t1 = t2;
    }
    return t1;
}

// sec θm of a Chebyshev transformer: where Γm·T_N(sec θm) reaches |ln(r/z0)|/2.
double chebyshevSecant(double lnRatio, int n, double ripple)
{
    double t = std::abs(lnRatio) / (2 * ripple);
    return t <= 1 ? 1.0 : std::cosh(std::acosh(t) / n);
}

bool validTransformer(MatchMethod method, double r, double z0, int sections, double ripple)
{
    return (method == MatchMethod::Binomial || method == MatchMethod::Chebyshev) && r > 0 && z0 > 0 && std::isfinite(r)
        && sections >= minSections && sections <= maxSections && ripple > 0 && ripple < 1;
}

} // namespace

std::vector<double> transformerImpedances(MatchMethod method, double r, double z0, int sections, double ripple)
{
    if (!validTransformer(method, r, z0, sections, ripple))
        return {};
    const int n = sections;
    const double lnRatio = std::log(r / z0);
    std::vector<double> gamma(std::size_t(n) + 1, 0.0); // Γ0 … ΓN, from the source
    if (method == MatchMethod::Binomial) {
        double c = 1;
        for (int k = 0; k <= n; ++k) {
            gamma[std::size_t(k)] = std::ldexp(c, -n) * lnRatio / 2;
            c = c * (n - k) / (k + 1);
        }
    } else {
        // T_N(x cos θ) = Σ t_k x^k cos^k θ, and cos^k θ = 2^−k Σ C(k, m) cos((k − 2m)θ):
        // the coefficient of cos(pθ), p ≥ 0, gives Γn for N − 2n = ±p.
        const double sec = chebyshevSecant(lnRatio, n, ripple);
        const double a = std::copysign(std::abs(lnRatio) / 2 / chebyshevT(n, sec), lnRatio);
        std::vector<double> t(std::size_t(n) + 1, 0.0), t0(std::size_t(n) + 1, 0.0), t1(std::size_t(n) + 1, 0.0);
        t0[0] = 1;
        t1[1] = 1; // the power coefficients of T_0 and T_1
        if (n == 1)
            t = t1;
        for (int k = 2; k <= n; ++k) {
            std::vector<double> t2(std::size_t(n) + 1, 0.0);
            for (int i = 0; i <= n; ++i)
                t2[std::size_t(i)] = (i > 0 ? 2 * t1[std::size_t(i) - 1] : 0.0) - t0[std::size_t(i)];
            t0 = t1;
            t1 = t2;
            t = t2;
        }
        std::vector<double> cosine(std::size_t(n) + 1, 0.0); // of cos(pθ), p = |k − 2m|
        for (int k = 0; k <= n; ++k) {
            double binom = 1, xk = std::pow(sec, k);
            for (int m = 0; m <= k; ++m) {
                cosine[std::size_t(std::abs(k - 2 * m))] += t[std::size_t(k)] * xk * std::ldexp(binom, -k);
                binom = binom * (k - m) / (m + 1);
            }
        }
        // Γ(θ) e^{jNθ} = 2 Σ Γn cos((N − 2n)θ), the middle term (p = 0) once.
        for (int k = 0; k <= n; ++k) {
            int p = std::abs(n - 2 * k);
            gamma[std::size_t(k)] = p == 0 ? a * cosine[0] : a * cosine[std::size_t(p)] / 2;
        }
    }
    std::vector<double> z;
    double zn = z0;
    for (int k = 0; k < n; ++k) {
        zn *= std::exp(2 * gamma[std::size_t(k)]);
        z.push_back(zn);
    }
    return z;
}

std::optional<RippleBand> transformerBand(
    MatchMethod method, double r, double z0, double f0, int sections, double ripple)
{
    if (!validTransformer(method, r, z0, sections, ripple) || !(f0 > 0))
        return std::nullopt;
    const double lnRatio = std::log(r / z0);
    double cosine; // cos θm
    if (method == MatchMethod::Binomial) {
        // |Γ| = 2^N·|A|·|cos θ|^N with A = 2^−N·ln(r/z0)/2.
        double a = std::abs(lnRatio) / 2;
        cosine = a > 0 ? 0.5 * std::pow(ripple / (std::ldexp(a, -sections)), 1.0 / sections) : 1.0;
    } else {
        cosine = 1.0 / chebyshevSecant(lnRatio, sections, ripple);
    }
    double thetaM = cosine >= 1 ? 0.0 : std::acos(cosine);
    return RippleBand{f0 * 2 * thetaM / pi, f0 * (2 - 2 * thetaM / pi)};
}

const char *methodName(MatchMethod m)
{
    switch (m) {
    case MatchMethod::L:
        return "l";
    case MatchMethod::Stub:
        return "stub";
    case MatchMethod::DoubleStub:
        return "double-stub";
    case MatchMethod::QuarterWave:
        return "quarter-wave";
    case MatchMethod::Binomial:
        return "binomial";
    case MatchMethod::Chebyshev:
        return "chebyshev";
    case MatchMethod::Pi:
        return "pi";
    case MatchMethod::Tee:
        return "tee";
    }
    return "?";
}

std::optional<MatchMethod> methodFromName(const std::string &name)
{
    for (MatchMethod m : {MatchMethod::L, MatchMethod::Stub, MatchMethod::DoubleStub, MatchMethod::QuarterWave,
             MatchMethod::Binomial, MatchMethod::Chebyshev, MatchMethod::Pi, MatchMethod::Tee})
        if (name == methodName(m))
            return m;
    return std::nullopt;
}

MatchResult solveMatch(MatchMethod method, const NodeState &end, double z0, double f0, const MatchOptions &options)
{
    Solver solver{end, z0, f0, {}};
    Complex gamma = end.reflection(z0);
    double m = std::abs(gamma);
    if (m < matchedReflection) {
        solver.result.solutions.push_back({});
        solver.result.matched = true;
        return solver.result;
    }
    if (!(m < 1.0 - 1e-12)) {
        solver.result.why = "a purely reactive load (no resistance) cannot be matched by a lossless network";
        return solver.result;
    }
    switch (method) {
    case MatchMethod::L:
        solver.l(gamma);
        break;
    case MatchMethod::Stub:
        solver.stub(gamma);
        break;
    case MatchMethod::DoubleStub:
        solver.doubleStub(gamma, options.spacing);
        break;
    case MatchMethod::QuarterWave:
        solver.quarterWave(gamma);
        break;
    case MatchMethod::Binomial:
    case MatchMethod::Chebyshev:
        solver.multiSection(gamma, method, options);
        break;
    case MatchMethod::Pi:
        solver.piNetwork(options.q);
        if (solver.result.solutions.empty())
            solver.result.why = "no Pi network of a loaded Q of " + formatNumber(options.q)
                + " matches the load: the Q must be at least √(Rmax/Rmin − 1)";
        break;
    case MatchMethod::Tee:
        solver.teeNetwork(options.q);
        if (solver.result.solutions.empty())
            solver.result.why = "no T network of a loaded Q of " + formatNumber(options.q)
                + " matches the load: the Q must be at least √(Rmax/Rmin − 1)";
        break;
    }
    if (solver.result.solutions.empty() && solver.result.why.empty())
        solver.result.why = "no network of this kind matches the load";
    return solver.result;
}

MatchResult solveMatch(const Design &d, MatchMethod method, const MatchOptions &options)
{
    std::vector<NodeState> states = chainStates(d, d.f0);
    if (states.empty())
        return {{}, "the load has no value at the design frequency"};
    return solveMatch(method, states.back(), d.z0, d.f0, options);
}

Design withSolution(Design d, const MatchSolution &s)
{
    d.elements.insert(d.elements.end(), s.elements.begin(), s.elements.end());
    return d;
}

std::optional<Band> matchedBand(const Design &d, double vswr)
{
    auto at = [&](double f) {
        std::vector<NodeState> s = chainStates(d, f);
        return s.empty() ? INFINITY : nodeValues(s.back(), d.z0).vswr;
    };
    auto inside = [&](double f) { return at(f) <= vswr; };
    std::vector<double> f = sweepFrequencies(d);
    auto pos = std::lower_bound(f.begin(), f.end(), d.f0);
    if (pos == f.end() || *pos != d.f0)
        pos = f.insert(pos, d.f0);
    const std::size_t k0 = pos - f.begin();
    if (!inside(d.f0))
        return std::nullopt;
    // The edge between a frequency inside the band and one outside it.
    auto edge = [&](double in, double out) {
        for (int k = 0; k < 200 && std::abs(out - in) > 1e-13 * std::abs(in); ++k) {
            double mid = 0.5 * (in + out);
            (inside(mid) ? in : out) = mid;
        }
        return in;
    };
    Band band;
    std::size_t k = k0;
    while (k > 0 && inside(f[k - 1]))
        --k;
    band.lowIsSweepStart = k == 0;
    band.low = k == 0 ? f[0] : edge(f[k], f[k - 1]);
    k = k0;
    while (k + 1 < f.size() && inside(f[k + 1]))
        ++k;
    band.highIsSweepStop = k + 1 == f.size();
    band.high = k + 1 == f.size() ? f[k] : edge(f[k], f[k + 1]);
    return band;
}

} // namespace smith::design
