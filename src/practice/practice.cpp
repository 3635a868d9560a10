/*
 * Poses and checks the practice problems, with one table that maps each topic to its name, its
 * given keys and the asked keys, each with the measure it is compared by. problemFault refuses
 * problems outside the bounds, and rightAnswers works each topic out either in closed form or
 * through design::solveMatch, with fixes for loads on an edge. matches compares answers key by key
 * using those measures. checkAnswer tries the right answers first and then, in order, the slips
 * that mistakes.cpp derives from those same right answers, so both files must agree on keys and on
 * the order of right answers.
 */
#include "practice.h"

#include "formulas.h"
#include "match.h"

#include <algorithm>
#include <cmath>

namespace smith::practice {

using namespace formulas;

namespace {

struct TopicInfo {
    Topic topic;
    const char *name;
    std::vector<const char *> given;
    std::vector<AskedValue> asked;
};

// The order of the entries is the order allTopics gives. A key asked under more than one topic
// ("d") has the same measure in each, which lets measureOf take the first entry it finds.
const std::vector<TopicInfo> &topicTable()
{
    static const std::vector<TopicInfo> table = {
        {Topic::Admittance, "admittance", {"z"}, {{"y", Measure::Complex}}},
        {Topic::Reflection, "reflection", {"z"},
            {{"magnitude", Measure::Magnitude}, {"angle_deg", Measure::Angle}, {"vswr", Measure::Ratio}}},
        {Topic::Line, "line", {"z", "length"}, {{"z", Measure::Complex}}},
        {Topic::StandingWave, "standing-wave", {"z"}, {{"dmax", Measure::Length}, {"dmin", Measure::Length}}},
        {Topic::SingleStub, "single-stub", {"z"}, {{"d", Measure::Length}, {"l", Measure::Length}}},
        {Topic::DoubleStub, "double-stub", {"y", "spacing"},
            {{"l1", Measure::Length}, {"l2", Measure::Length}, {"impossible", Measure::Flag}}},
        {Topic::LNetwork, "l-network", {"z_ohm", "z0", "frequency"}, {{"elements", Measure::Elements}}},
        {Topic::QuarterWave, "quarter-wave", {"z"}, {{"d", Measure::Length}, {"zc", Measure::Ratio}}},
    };
    return table;
}

const TopicInfo &info(Topic t)
{
    // An unknown topic falls back to the first entry rather than failing.
    for (const TopicInfo &i : topicTable())
        if (i.topic == t)
            return i;
    return topicTable().front();
}

// How the value under `key` is compared, whatever the topic.
std::optional<Measure> measureOf(std::string_view key)
{
    for (const TopicInfo &i : topicTable())
        for (const AskedValue &a : i.asked)
            if (key == a.key)
                return a.measure;
    return std::nullopt;
}

// Bounds of what the problems give.
constexpr double minReal = 0.01;
constexpr double maxPart = 100;
constexpr double maxLength = 1e3;
constexpr double minSpacingFromHalf = 1e-3;
// A |Γ| below this counts as matched.
constexpr double matchedBelow = 1e-9;

std::string quoted(const char *key) { return std::string("\"") + key + "\""; }

// The place is the key in quotes, and `what` adds a phrase such as " over z0", giving "\"z_ohm\":
// the real part over z0 must lie from 0.01 to 100".
std::optional<std::string> normalizedFault(const char *key, Complex v, const char *what = "")
{
    if (!std::isfinite(v.real()) || !std::isfinite(v.imag()))
        return quoted(key) + ": must be finite";
    if (!(v.real() >= minReal && v.real() <= maxPart))
        return quoted(key) + ": the real part" + what + " must lie from 0.01 to 100";
    if (!(std::abs(v.imag()) <= maxPart))
        return quoted(key) + ": the imaginary part" + what + " must lie from -100 to 100";
    return std::nullopt;
}

std::optional<std::string> matchedFault(const char *key, Complex normalized)
{
    // z = 1 gives Γ = 0 exactly, and anything within 1e-9 of it is refused as well.
    if (std::abs(gammaOf(normalized)) < matchedBelow)
        return quoted(key) + ": the load is matched already (Γ = 0): there is nothing to find";
    return std::nullopt;
}

Answer answerOf(std::initializer_list<std::pair<const char *, Value>> values)
{
    // set keeps insertion order, so the answer lists its keys in the order written here; a
    // repeated key would overwrite the earlier one.
    Answer a;
    for (const auto &v : values)
        a.set(v.first, v.second);
    return a;
}

std::vector<Answer> singleStubAnswers(Complex z)
{
    std::vector<Answer> out;
    design::MatchResult r
        = design::solveMatch(design::MatchMethod::Stub, design::NodeState::fromImpedance(z), 1.0, 1.0);
    // Only two-element solutions that end in a short-circuited stub are kept. The first element's
    // length gives d and the stub's gives l, both wrapped into [0, 0.5).
    for (const design::MatchSolution &s : r.solutions)
        if (s.elements.size() == 2 && s.elements[1].kind == design::ElementKind::ShortStub)
            out.push_back(answerOf({{"d", wrapHalf(s.elements[0].length)}, {"l", wrapHalf(s.elements[1].length)}}));
    return out;
}

std::vector<Answer> doubleStubAnswers(Complex y, double spacing)
{
    // The forbidden region: g > 1/sin²(βd) (a load on its edge, to rounding, too).
    const double s = std::sin(2 * pi * spacing), limit = 1 / (s * s);
    // With a spacing of 0.125 λ, sin²(π/4) = 0.5 and the limit is g = 2, so y = 3 is impossible.
    if (y.real() > limit * (1 + 1e-12))
        return {answerOf({{"impossible", true}})};
    design::MatchOptions options;
    options.spacing = spacing;
    design::MatchResult r
        = design::solveMatch(design::MatchMethod::DoubleStub, design::NodeState{1.0, y}, 1.0, 1.0, options);
    std::vector<Answer> out;
    for (const design::MatchSolution &s : r.solutions)
        if (s.elements.size() == 3)
            out.push_back(answerOf({{"l1", wrapHalf(s.elements[0].length)}, {"l2", wrapHalf(s.elements[2].length)}}));
    if (out.empty()) {
        // On the edge of the region, where rounding made the solver see it
        // inside: the one solution, the first stub bringing y to g + j·cot(βd)
        // (which the line turns to g = 1), the second cancelling what is left.
        const double c = std::cos(2 * pi * spacing);
        // c/s is cot(βd). With a spacing of 0.125 λ, cot is 1, so y = 2 + j0.5 gives first = 2 +
        // j1, a first stub of b = 0.5 and l1 = (π/2 + atan 0.5)/(2π) ≈ 0.324.
        const Complex first(y.real(), c / s);
        // first is an admittance, so its reciprocal is the impedance that lineInput carries across
        // the spacing; the second stub cancels the susceptance of the admittance found there.
        const Complex second = lineInput(1.0 / first, spacing);
        out.push_back(answerOf({{"l1", wrapHalf(shortStubLength(first.imag() - y.imag()))},
            {"l2", wrapHalf(shortStubLength(-(1.0 / second).imag()))}}));
    }
    return out;
}

// The normalized reactance or susceptance of a lumped element, |x| or |b|.
double normalizedSize(const Element &e, double z0, double f)
{
    using K = design::ElementKind;
    const double w = 2 * pi * f;
    switch (e.kind) {
    case K::SeriesL:
        return w * e.value / z0;
    case K::SeriesC:
        return 1 / (w * e.value * z0);
    case K::ShuntC:
        return w * e.value * z0;
    case K::ShuntL:
        return z0 / (w * e.value);
    // Other kinds return 1, so they are never filtered out as negligible.
    default:
        return 1;
    }
}

std::vector<Answer> lNetworkAnswers(const Problem &p)
{
    design::MatchResult r
        = design::solveMatch(design::MatchMethod::L, design::NodeState::fromImpedance(p.zOhm), p.z0, p.frequency);
    std::vector<Answer> out;
    for (const design::MatchSolution &s : r.solutions) {
        // Where the load sits on r = 1 or g = 1 but for rounding, a solution
        // comes with an element of next to nothing (|x| or |b| ~1e-8): it is
        // the network of the other element alone.
        std::vector<Element> elements;
        for (const Element &e : s.elements)
            if (normalizedSize(e, p.z0, p.frequency) >= 1e-6)
                elements.push_back(e);
        // Dropping a negligible element can make two solutions the same single element, so each
        // network is kept once, compared with a tight tolerance. A network left empty is not an
        // answer.
        Answer a = answerOf({{"elements", elements}});
        bool seen = false;
        for (const Answer &b : out)
            seen = seen || matches(a, b, Tolerance{1e-6, 1e-6, 1e-6, 1e-6, 1e-6});
        if (!seen && !elements.empty())
            out.push_back(a);
    }
    return out;
}

// 0.49 and 0.01 with a period of 0.5 differ by 0.48, which wraps to −0.02, a distance of 0.02.
double circularDistance(double a, double b, double period) { return std::abs(wrapAround(a - b, period)); }

bool near(Measure m, const Value &a, const Value &r, const Tolerance &t, bool radians)
{
    // A value of another type than the right one, such as a number where a complex value is asked,
    // is never near.
    if (a.index() != r.index())
        return false;
    switch (m) {
    case Measure::Complex: {
        Complex x = std::get<Complex>(a), y = std::get<Complex>(r);
        // The tolerance is absolute while |r| ≤ 1 and relative above it: for |r| = 10, a tolerance
        // of 0.02 allows 0.2.
        return std::abs(x - y) <= t.complex * std::max(1.0, std::abs(y));
    }
    case Measure::Length:
        return circularDistance(std::get<double>(a), std::get<double>(r), 0.5) <= t.length;
    case Measure::Angle: {
        double scale = radians ? pi / 180 : 1.0;
        // With radians, both the period and the tolerance are converted from degrees.
        return circularDistance(std::get<double>(a), std::get<double>(r), 360 * scale) <= t.angle * scale;
    }
    case Measure::Magnitude:
        return std::abs(std::get<double>(a) - std::get<double>(r)) <= t.magnitude;
    case Measure::Ratio:
        return std::abs(std::get<double>(a) - std::get<double>(r)) <= t.relative * std::abs(std::get<double>(r));
    case Measure::Flag:
        return std::get<bool>(a) == std::get<bool>(r);
    case Measure::Elements: {
        const auto &x = std::get<std::vector<Element>>(a), &y = std::get<std::vector<Element>>(r);
        if (x.size() != y.size())
            return false;
        // Elements compare position by position, so the same network listed in reverse does not
        // match, which the reversed-order slip relies on.
        for (std::size_t k = 0; k < x.size(); ++k)
            if (x[k].kind != y[k].kind || !(std::abs(x[k].value - y[k].value) <= t.relative * std::abs(y[k].value)))
                return false;
        return true;
    }
    }
    return false;
}

} // namespace

const std::vector<Topic> &allTopics()
{
    static const std::vector<Topic> topics = [] {
        std::vector<Topic> v;
        for (const TopicInfo &i : topicTable())
            v.push_back(i.topic);
        return v;
    }();
    return topics;
}

const char *topicName(Topic t) { return info(t).name; }

std::optional<Topic> topicFromName(std::string_view name)
{
    for (const TopicInfo &i : topicTable())
        if (name == i.name)
            return i.topic;
    return std::nullopt;
}

const std::vector<AskedValue> &askedValues(Topic t) { return info(t).asked; }
const std::vector<const char *> &givenKeys(Topic t) { return info(t).given; }

// Only the fields the topic uses count, so problems that differ only in unused fields are equal.
bool Problem::operator==(const Problem &o) const
{
    if (topic != o.topic)
        return false;
    switch (topic) {
    case Topic::Line:
        return z == o.z && length == o.length;
    case Topic::DoubleStub:
        return y == o.y && spacing == o.spacing;
    case Topic::LNetwork:
        return zOhm == o.zOhm && z0 == o.z0 && frequency == o.frequency;
    default:
        return z == o.z;
    }
}

bool Tolerance::operator==(const Tolerance &o) const
{
    return complex == o.complex && length == o.length && angle == o.angle && magnitude == o.magnitude
        && relative == o.relative;
}

const Value *Answer::find(std::string_view key) const
{
    for (const auto &v : values)
        if (v.first == key)
            return &v.second;
    return nullptr;
}

// An existing key keeps its place; a new one is appended.
Answer &Answer::set(const std::string &key, Value v)
{
    for (auto &e : values)
        if (e.first == key) {
            e.second = std::move(v);
            return *this;
        }
    values.emplace_back(key, std::move(v));
    return *this;
}

std::optional<double> Answer::number(std::string_view key) const
{
    const Value *v = find(key);
    // A value of another type under the key gives none, just like a missing key.
    if (v && std::holds_alternative<double>(*v))
        return std::get<double>(*v);
    return std::nullopt;
}

std::optional<Complex> Answer::complex(std::string_view key) const
{
    const Value *v = find(key);
    if (v && std::holds_alternative<Complex>(*v))
        return std::get<Complex>(*v);
    return std::nullopt;
}

const std::vector<Element> *Answer::elements(std::string_view key) const
{
    const Value *v = find(key);
    return v ? std::get_if<std::vector<Element>>(v) : nullptr;
}

std::optional<std::string> problemFault(const Problem &p)
{
    // The checks run in order, and the first fault found is returned.
    switch (p.topic) {
    case Topic::Admittance:
    case Topic::Reflection:
        return normalizedFault("z", p.z);
    case Topic::Line:
        if (auto f = normalizedFault("z", p.z))
            return f;
        if (!(std::isfinite(p.length) && p.length >= 0 && p.length <= maxLength))
            return std::string("\"length\": must be a number of wavelengths from 0 to 1000");
        return std::nullopt;
    case Topic::StandingWave:
    case Topic::SingleStub:
    case Topic::QuarterWave:
        if (auto f = normalizedFault("z", p.z))
            return f;
        return matchedFault("z", p.z);
    case Topic::DoubleStub:
        if (auto f = normalizedFault("y", p.y))
            return f;
        // matchedFault takes an impedance, so the admittance is inverted first; y = 1 counts as
        // matched.
        if (auto f = matchedFault("y", 1.0 / p.y))
            return f;
        if (!(std::isfinite(p.spacing) && p.spacing > 0 && p.spacing <= maxLength))
            return std::string("\"spacing\": must be a number of wavelengths above 0, up to 1000");
        // A spacing of 0.5005 λ lies 0.0005 from λ/2 and is refused.
        if (circularDistance(p.spacing, 0.0, 0.5) < minSpacingFromHalf)
            return std::string("\"spacing\": a multiple of λ/2 cannot match (the second stub sees the first stub's "
                               "point): keep it 0.001 λ or more away from one");
        return std::nullopt;
    case Topic::LNetwork:
        // z0 is checked before the load is divided by it.
        if (!(std::isfinite(p.z0) && p.z0 >= 1e-3 && p.z0 <= 1e6))
            return std::string("\"z0\": must be a number of ohms from 0.001 to 1000000");
        if (!(std::isfinite(p.frequency) && p.frequency >= design::minFrequency && p.frequency <= design::maxFrequency))
            return std::string("\"frequency\": must lie from 1 mHz to 1 PHz (1e-3 to 1e15 Hz)");
        if (auto f = normalizedFault("z_ohm", p.zOhm / p.z0, " over z0"))
            return f;
        return matchedFault("z_ohm", p.zOhm / p.z0);
    }
    return std::nullopt;
}

std::vector<Answer> rightAnswers(const Problem &p)
{
    switch (p.topic) {
    case Topic::Admittance:
        return {answerOf({{"y", 1.0 / p.z}})};
    case Topic::Reflection: {
        Complex g = gammaOf(p.z);
        double m = std::abs(g), angle = std::arg(g) * 180 / pi;
        // std::arg lies in [−π, π]; −π, from a negative real Γ with a negative-zero imaginary
        // part, is reported as 180°.
        if (angle <= -180) // the negative real axis as 180°
            angle += 360;
        // A real part of at least 0.01 keeps |Γ| below 1, so 1 − m stays positive.
        return {answerOf({{"magnitude", m}, {"angle_deg", angle}, {"vswr", (1 + m) / (1 - m)}})};
    }
    case Topic::Line:
        return {answerOf({{"z", lineInput(p.z, p.length)}})};
    case Topic::StandingWave: {
        // The voltage is largest where Γ·e^(−j4πd) is real and positive, at d = ∠Γ/(4π): z = 0.5
        // gives Γ = −1/3, dmax = 0.25 and dmin = 0.
        double dmax = wrapHalf(std::arg(gammaOf(p.z)) / (4 * pi));
        return {answerOf({{"dmax", dmax}, {"dmin", wrapHalf(dmax + 0.25)}})};
    }
    case Topic::SingleStub:
        return singleStubAnswers(p.z);
    case Topic::DoubleStub:
        return doubleStubAnswers(p.y, p.spacing);
    case Topic::LNetwork:
        return lNetworkAnswers(p);
    case Topic::QuarterWave: {
        Complex g = gammaOf(p.z);
        double m = std::abs(g), vswr = (1 + m) / (1 - m);
        double dmax = wrapHalf(std::arg(g) / (4 * pi));
        // VSWR 4 gives Zc = 2 at the maximum and 0.5 at the minimum.
        return {answerOf({{"d", dmax}, {"zc", std::sqrt(vswr)}}),
            answerOf({{"d", wrapHalf(dmax + 0.25)}, {"zc", 1 / std::sqrt(vswr)}})};
    }
    }
    return {};
}

bool matches(const Answer &given, const Answer &right, const Tolerance &t, bool radians)
{
    // Every key of the right answer must be present and near; a key that no topic asks has no
    // measure and fails.
    for (const auto &r : right.values) {
        const Value *a = given.find(r.first);
        std::optional<Measure> m = measureOf(r.first);
        if (!a || !m || !near(*m, *a, r.second, t, radians))
            return false;
    }
    // Extra keys fail, except impossible: false, so {l1, l2, impossible: false} matches the right
    // {l1, l2}.
    for (const auto &a : given.values) {
        if (right.find(a.first))
            continue;
        const bool *flag = std::get_if<bool>(&a.second);
        if (!(a.first == "impossible" && flag && !*flag))
            return false;
    }
    return true;
}

Verdict checkAnswer(const Problem &p, const Answer *given, const Tolerance &t)
{
    Verdict v;
    const std::vector<Answer> rights = rightAnswers(p);
    // With no right answers the verdict stays default, with an empty right answer.
    if (rights.empty())
        return v;
    v.right = rights.front();
    // Without an answer, the verdict shows the first right answer.
    if (!given)
        return v;
    for (const Answer &r : rights)
        if (matches(*given, r, t)) {
            v.correct = true;
            v.right = r;
            return v;
        }
    // Slips are tried in the order mistakes() gives, and the first match wins.
    for (const Mistake &m : mistakes()) {
        if (m.topic != p.topic)
            continue;
        for (const Slipped &s : slippedAnswers(p, m)) {
            // A slip that lands on a right answer (1/r − j/x of a real z) tells nothing.
            bool landsRight = false;
            for (const Answer &r : rights)
                landsRight = landsRight || matches(s.answer, r, t);
            if (!landsRight && matches(*given, s.answer, t, s.radians)) {
                v.mistake = &m;
                // A slip pointing at none, or out of range, leaves the first right answer in the
                // verdict.
                if (s.right >= 0 && std::size_t(s.right) < rights.size())
                    v.right = rights[std::size_t(s.right)];
                return v;
            }
        }
    }
    return v;
}

} // namespace smith::practice
