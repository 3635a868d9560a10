// Drawing a problem set from a seed.
#include "problem_set.h"

#include "formulas.h"

#include <cmath>
#include <limits>
#include <random>

namespace smith::practice {

using namespace formulas;

namespace {

// Whole numbers from a std::mt19937_64, whose output the C++ standard fixes,
// mapped by rejection (not by a standard distribution, whose output differs
// between libraries).
class Draw
{
public:
    explicit Draw(std::uint64_t seed)
        : rng_(seed)
    { }

    // Uniformly from lo to hi, both included.
    int between(int lo, int hi)
    {
        const std::uint64_t n = std::uint64_t(hi - lo) + 1;
        const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t limit = max - max % n; // [0, limit) holds whole blocks of n
        for (;;) {
            const std::uint64_t u = rng_();
            if (u < limit)
                return lo + int(u % n);
        }
    }

    template <typename T, std::size_t N> T pick(const T (&values)[N]) { return values[between(0, int(N) - 1)]; }

private:
    std::mt19937_64 rng_;
};

// A normalized value with one decimal: real part 0.2 … 4, imaginary part −3 … 3
// (not 0), with 0.2 ≤ |Γ| ≤ 0.8.
Complex drawLoad(Draw &d)
{
    for (;;) {
        Complex z(d.between(2, 40) / 10.0, d.between(-30, 30) / 10.0);
        double m = std::abs(gammaOf(z));
        if (z.imag() != 0 && m >= 0.2 && m <= 0.8)
            return z;
    }
}

// The distance from x to the nearest multiple of `step`.
double offGrid(double x, double step) { return std::abs(std::remainder(x, step)); }

// A problem worth setting: sound, with answers away from the chart's
// degenerate places, and no slip that lands on a right answer.
bool sensible(const Problem &p)
{
    if (problemFault(p))
        return false;
    const std::vector<Answer> rights = rightAnswers(p);
    if (rights.empty())
        return false;
    for (const Answer &a : rights)
        for (const auto &v : a.values) {
            if (const double *x = std::get_if<double>(&v.second)) {
                for (const AskedValue &asked : askedValues(p.topic))
                    if (v.first == asked.key && asked.measure == Measure::Length && offGrid(*x, 0.5) < 0.01)
                        return false;
            }
            if (const auto *e = std::get_if<std::vector<Element>>(&v.second); e && e->size() != 2)
                return false;
        }
    // A slip is told apart from every right answer even at twice the tolerance.
    Tolerance wide;
    wide.complex *= 2;
    wide.length *= 2;
    wide.angle *= 2;
    wide.magnitude *= 2;
    wide.relative *= 2;
    for (const Mistake &m : mistakes()) {
        if (m.topic != p.topic)
            continue;
        for (const Slipped &s : slippedAnswers(p, m))
            for (const Answer &r : rights)
                if (matches(s.answer, r, wide))
                    return false;
    }
    return true;
}

const double spacings[] = {0.1, 0.125, 0.15, 0.2, 0.3, 0.375, 0.4};
const double referenceOhms[] = {50, 75};
const double frequencies[] = {1e6, 10e6, 50e6, 100e6, 144e6, 433e6, 915e6, 2.4e9};

// One try at a problem of the topic; `forbidden` for a double stub in the forbidden region.
Problem drawOnce(Topic topic, Draw &d, bool forbidden)
{
    Problem p;
    p.topic = topic;
    switch (topic) {
    case Topic::Line:
        p.z = drawLoad(d);
        do
            p.length = d.between(3, 97) / 100.0;
        while (offGrid(p.length, 0.25) < 0.02);
        break;
    case Topic::DoubleStub: {
        p.spacing = d.pick(spacings);
        const double s = std::sin(2 * pi * p.spacing), limit = 1 / (s * s);
        for (;;) {
            p.y = Complex(d.between(2, 40) / 10.0, d.between(-30, 30) / 10.0);
            const double m = std::abs(gammaOf(p.y));
            const bool inside = forbidden ? p.y.real() > 1.1 * limit : p.y.real() < limit / 1.1;
            if (inside && p.y.imag() != 0 && m >= 0.2 && m <= 0.8)
                break;
        }
        break;
    }
    case Topic::LNetwork:
        p.z0 = d.pick(referenceOhms);
        p.frequency = d.pick(frequencies);
        for (;;) {
            p.zOhm = Complex(5.0 * d.between(1, 60), 5.0 * d.between(-40, 40));
            const double m = std::abs(gammaOf(p.zOhm / p.z0));
            if (p.zOhm.imag() != 0 && m >= 0.2 && m <= 0.8)
                break;
        }
        break;
    default:
        p.z = drawLoad(d);
        break;
    }
    return p;
}

} // namespace

ProblemSet drawProblemSet(const std::vector<Topic> &topics, int count, std::uint64_t seed)
{
    ProblemSet set;
    if (topics.empty() || count < 1 || count > maxProblems)
        return set;
    std::vector<Topic> named;
    for (Topic t : topics) {
        bool seen = false;
        for (Topic u : named)
            seen = seen || u == t;
        if (!seen)
            named.push_back(t);
    }
    set.title = "Smith chart practice: ";
    if (named.size() == allTopics().size())
        set.title += "all topics";
    for (std::size_t k = 0; k < named.size() && named.size() < allTopics().size(); ++k)
        set.title += (k ? ", " : "") + std::string(topicName(named[k]));
    set.title += " (seed " + std::to_string(seed) + ")";

    Draw d(seed);
    int doubleStubs = 0;
    for (int k = 0; k < count; ++k) {
        const Topic topic = topics[std::size_t(k) % topics.size()];
        const bool forbidden = topic == Topic::DoubleStub && doubleStubs++ % 3 == 1;
        Problem p = drawOnce(topic, d, forbidden);
        // Almost every try is sensible; the bound only keeps the loop finite.
        for (int tries = 1; tries < 10000 && !sensible(p); ++tries)
            p = drawOnce(topic, d, forbidden);
        set.problems.push_back(p);
    }
    return set;
}

} // namespace smith::practice
