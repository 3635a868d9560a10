/*
 * Builds the chart scenes of the practice window. Each scene holds the problem's start point as
 * node 0 and, for a right answer, the construction's steps as sampled Γ paths. steps() picks the
 * paths by topic from the problem's givens and the answer's named numbers. constructionScene cuts
 * that list to the count asked and turns each remaining step into a coloured path ending in a
 * numbered node. problemOptions picks the grid by topic and, for the reflection topic, adds the
 * answer's VSWR circle.
 */
#include "practiceconstruction.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace smith::practicechart {

using practice::Answer;
using practice::Problem;
using practice::Topic;
using Complex = std::complex<double>;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Each sampled path holds kSamples + 1 points, both ends included.
constexpr int kSamples = 96;

// Step i takes colour i modulo 4, so a fifth step reuses the first colour.
const QColor kStepColours[] = {QColor(200, 30, 30), QColor(20, 100, 200), QColor(0, 140, 70), QColor(150, 60, 170)};

struct Step {
    std::vector<Complex> points;
};

bool finite(Complex c) { return std::isfinite(c.real()) && std::isfinite(c.imag()); }

// Γ turned along a line `turns` wavelengths towards the generator.
Step turn(Complex gamma, double turns)
{
    // Γ repeats every half wavelength, so only the remainder is turned: 0.7λ turns like 0.2λ. The
    // angle runs to −4πt, clockwise; 0.125λ ends at −90°.
    const double t = std::fmod(turns, 0.5);
    Step s;
    for (int i = 0; i <= kSamples; ++i)
        s.points.push_back(gamma * std::polar(1.0, -4 * kPi * t * i / kSamples));
    return s;
}

// From one normalized immittance to another in a straight line of the
// immittance (a reactance or susceptance added, the real part kept).
Step immittancePath(Complex from, Complex to, bool admittance)
{
    Step s;
    for (int i = 0; i <= kSamples; ++i) {
        // The immittance itself is interpolated linearly, so the Γ points follow the circle of
        // constant real part rather than a chord between the ends.
        const Complex v = from + (to - from) * (double(i) / kSamples);
        s.points.push_back(admittance ? gammaOfY(v) : gammaOfZ(v));
    }
    return s;
}

// A two-point path: a straight line in the Γ plane itself.
Step straight(Complex a, Complex b) { return Step{{a, b}}; }

// A number missing from the answer counts as 0, which gives a turn of no length.
double lengthOf(const Answer &a, const char *key) { return a.number(key).value_or(0.0); }

// The steps of the construction of `right`.
std::vector<Step> steps(const Problem &p, const Answer &right)
{
    const Complex g = startPoint(p);
    std::vector<Step> out;
    switch (p.topic) {
    case Topic::Admittance:
        // gammaOfY(z) is −gammaOfZ(z), so y is read at the point diametrically opposite z.
        out.push_back(straight(g, -g));
        break;
    case Topic::Reflection:
        out.push_back(straight(Complex(0, 0), g));
        break;
    case Topic::Line:
        out.push_back(turn(g, p.length));
        break;
    case Topic::StandingWave:
        // Two separate turns from the load, one to dmax and one to dmin, each drawn as its own
        // step.
        out.push_back(turn(g, lengthOf(right, "dmax")));
        out.push_back(turn(g, lengthOf(right, "dmin")));
        break;
    case Topic::SingleStub: {
        Step line = turn(g, lengthOf(right, "d"));
        // The admittance at the end of the turn, y = (1 − Γ)/(1 + Γ), from which the stub's
        // susceptance moves it to y = 1.
        const Complex y = (1.0 - line.points.back()) / (1.0 + line.points.back());
        out.push_back(line);
        out.push_back(immittancePath(y, Complex(1, 0), true));
        break;
    }
    case Topic::DoubleStub: {
        // An answer flagged impossible that carries no l1 has no steps, so only the start point is
        // drawn.
        if (right.find("impossible") && !right.number("l1"))
            break;
        const double l1 = lengthOf(right, "l1"), l2 = lengthOf(right, "l2");
        // A short-circuited stub of length l adds the susceptance −cot(2πl).
        const double b1 = -1.0 / std::tan(2 * kPi * l1);
        const Complex y1 = p.y + Complex(0, b1);
        out.push_back(immittancePath(p.y, y1, true));
        // The admittance after the first stub is turned through the spacing, and the end of that
        // turn is where the second stub acts.
        Step line = turn(gammaOfY(y1), p.spacing);
        const Complex gEnd = line.points.back();
        const Complex y2 = (1.0 - gEnd) / (1.0 + gEnd);
        out.push_back(line);
        const double b2 = -1.0 / std::tan(2 * kPi * l2);
        out.push_back(immittancePath(y2, y2 + Complex(0, b2), true));
        break;
    }
    case Topic::LNetwork: {
        const auto *elements = right.elements("elements");
        if (!elements)
            break;
        // ω = 2πf. A series L adds jωL/Z0 to z and a series C adds −j/(ωC·Z0); a shunt L adds
        // −jZ0/(ωL) to y and a shunt C adds jωC·Z0.
        const double w = 2 * kPi * p.frequency;
        Complex z = p.zOhm / p.z0;
        for (const practice::Element &e : *elements) {
            using K = design::ElementKind;
            // y is taken afresh from z before each element, so a shunt element starts from
            // wherever the previous element left the impedance.
            const Complex y = 1.0 / z;
            Complex next;
            switch (e.kind) {
            case K::SeriesL:
                next = z + Complex(0, w * e.value / p.z0);
                out.push_back(immittancePath(z, next, false));
                z = next;
                break;
            case K::SeriesC:
                next = z + Complex(0, -1.0 / (w * e.value * p.z0));
                out.push_back(immittancePath(z, next, false));
                z = next;
                break;
            case K::ShuntL:
                next = y + Complex(0, -p.z0 / (w * e.value));
                out.push_back(immittancePath(y, next, true));
                z = 1.0 / next;
                break;
            case K::ShuntC:
                next = y + Complex(0, w * e.value * p.z0);
                out.push_back(immittancePath(y, next, true));
                z = 1.0 / next;
                break;
            // Any other element kind adds no step and leaves z unchanged.
            default:
                break;
            }
        }
        break;
    }
    case Topic::QuarterWave: {
        Step line = turn(g, lengthOf(right, "d"));
        const Complex end = line.points.back();
        out.push_back(line);
        // After turning to the distance d, a straight line runs to the chart's centre, Γ = 0.
        out.push_back(straight(end, Complex(0, 0)));
        break;
    }
    }
    // A path with a point that is not finite is not drawn at all.
    for (Step &s : out)
        for (const Complex &c : s.points)
            if (!finite(c)) {
                // Clearing keeps the step in the list, so later steps keep their numbers and
                // colours; constructionScene skips the empty one.
                s.points.clear();
                break;
            }
    return out;
}

} // namespace

// gammaOfY(y) equals −gammaOfZ(y): both z = 1 and y = 1 map to 0, while y = 0 maps to 1 and z = 0
// maps to −1.
Complex gammaOfZ(Complex z) { return (z - 1.0) / (z + 1.0); }
Complex gammaOfY(Complex y) { return (1.0 - y) / (1.0 + y); }

Complex startPoint(const Problem &p)
{
    switch (p.topic) {
    case Topic::DoubleStub:
        // The double-stub topic starts from the given admittance, and the L-network topic from the
        // load in ohms divided by z0.
        return gammaOfY(p.y);
    case Topic::LNetwork:
        return gammaOfZ(p.zOhm / p.z0);
    default:
        return gammaOfZ(p.z);
    }
}

ChartOptions problemOptions(const Problem &p, const Answer *right)
{
    ChartOptions o;
    switch (p.topic) {
    case Topic::SingleStub:
    case Topic::DoubleStub:
    case Topic::LNetwork:
        o.grid = ChartGrid::Both;
        break;
    default:
        o.grid = ChartGrid::Impedance;
        break;
    }
    // Only a finite VSWR above 1 draws a circle; a value of 1 or less, or one that is not finite,
    // draws none.
    if (right && p.topic == Topic::Reflection)
        if (const auto vswr = right->number("vswr"); vswr && std::isfinite(*vswr) && *vswr > 1)
            o.vswrCircles = {*vswr};
    return o;
}

ChartScene problemScene(const Problem &p)
{
    ChartScene scene;
    const Complex g = startPoint(p);
    // A start point that is not finite leaves the scene with no node.
    if (finite(g))
        scene.nodes.push_back(ChartNode{g, 0, {}});
    return scene;
}

ChartScene constructionScene(const Problem &p, const Answer &right, int count)
{
    ChartScene scene = problemScene(p);
    const std::vector<Step> all = steps(p, right);
    // A negative count shows every step and 0 shows the load alone; a count above the number of
    // steps is cut to it, so asking for 5 of 3 shows all 3.
    const std::size_t shown = count < 0 ? all.size() : std::min(all.size(), std::size_t(count));
    for (std::size_t i = 0; i < shown; ++i) {
        if (all[i].points.empty())
            continue;
        // The colour and node number follow the step's index i, not how many steps were drawn, so
        // a cleared step leaves a gap in the numbering.
        const QColor colour = kStepColours[i % std::size(kStepColours)];
        scene.paths.push_back(ChartPath{all[i].points, colour});
        scene.nodes.push_back(ChartNode{all[i].points.back(), int(i) + 1, colour});
    }
    return scene;
}

} // namespace smith::practicechart
