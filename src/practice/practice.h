// Practice problems of the Smith chart, worked by a student and checked: the
// topics, what each gives and asks, every right answer, and the classic slips
// a wrong answer is recognised as. Free of any toolkit: plain C++17.
//
// Conventions:
// - values are normalized to Z0 = 1 except in the L-network, whose load,
//   reference and element values are in ohms, hertz, henries and farads;
// - lengths are in wavelengths and count modulo 0.5 λ; a right answer's
//   lengths lie in [0, 0.5);
// - a line is turned from the load towards the generator: Γ(d) = Γ·e^(−j4πd/λ).
#pragma once

#include "design.h"

#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace smith::practice {

using Complex = std::complex<double>;
using design::Element;

enum class Topic { Admittance, Reflection, Line, StandingWave, SingleStub, DoubleStub, LNetwork, QuarterWave };

// Every topic, in the order above.
const std::vector<Topic> &allTopics();
// "admittance", "reflection", "line", "standing-wave", "single-stub",
// "double-stub", "l-network", "quarter-wave".
const char *topicName(Topic t);
std::optional<Topic> topicFromName(std::string_view name);

// One problem: its topic and what it gives. Only the fields of the topic count:
// - admittance, reflection, standing-wave, single-stub, quarter-wave: z;
// - line: z and length;
// - double-stub: y and spacing;
// - l-network: zOhm, z0 and frequency.
struct Problem {
    Topic topic = Topic::Admittance;
    Complex z{1.0, 0.0};     // the normalized load
    double length = 0.0;     // line: its length in λ, from the load towards the generator
    Complex y{1.0, 0.0};     // double-stub: the normalized admittance at the first stub (at the load)
    double spacing = 0.125;  // double-stub: the line between the two short stubs, λ
    Complex zOhm{50.0, 0.0}; // l-network: the load, Ω
    double z0 = 50.0;        // l-network: the reference impedance, Ω
    double frequency = 1e8;  // l-network: Hz
    bool operator==(const Problem &o) const;
    bool operator!=(const Problem &o) const { return !(*this == o); }
};

// How an asked value is compared with a right one.
enum class Measure {
    Complex,   // a normalized complex value: |a − r| ≤ complex·max(1, |r|)
    Length,    // λ, modulo 0.5: the distance round the half-wavelength circle ≤ length
    Angle,     // degrees, modulo 360: ≤ angle
    Magnitude, // |a − r| ≤ magnitude
    Ratio,     // VSWR, Zc: |a − r| ≤ relative·|r|
    Flag,      // true or false, equal
    Elements,  // the same kinds in the same order, each value within relative·|value|
};

struct AskedValue {
    const char *key; // as answers hold it: "y", "angle_deg", "l1", "elements"
    Measure measure;
};

// What the topic asks, in the order answers list it. double-stub asks l1 and
// l2, or impossible (true) when the load lies in the forbidden region.
const std::vector<AskedValue> &askedValues(Topic t);
// The keys of what the topic gives, as the problem set file holds them.
const std::vector<const char *> &givenKeys(Topic t);

using Value = std::variant<double, Complex, bool, std::vector<Element>>;

// An answer: asked values by key, in order.
struct Answer {
    std::vector<std::pair<std::string, Value>> values;

    const Value *find(std::string_view key) const;
    // Sets the value of `key`, adding it at the end if it is new.
    Answer &set(const std::string &key, Value v);
    // The number, complex value or elements under `key`, or none.
    std::optional<double> number(std::string_view key) const;
    std::optional<Complex> complex(std::string_view key) const;
    const std::vector<Element> *elements(std::string_view key) const;
};

// How far an answer may be from a right one and still be right.
struct Tolerance {
    double complex = 0.02;   // a normalized complex value, relative to max(1, |right|)
    double length = 0.005;   // λ
    double angle = 2.0;      // degrees
    double magnitude = 0.02; // |Γ|
    double relative = 0.02;  // VSWR, Zc and element values, relative to the right value
    bool operator==(const Tolerance &o) const;
};

// The first thing that makes a problem unusable, as "place: what" with the
// place naming the given as the file does ("\"z\": the real part must be …"),
// or none. Normalized values have a real part from 0.01 to 100 and an
// imaginary part within ±100; a length lies from 0 to 1000 λ; a spacing from
// 0 to 1000 λ, but not within 0.001 λ of a multiple of λ/2; the L-network's
// load in ohms normalizes as above, with Z0 from 0.001 Ω to 1 MΩ and a
// frequency from 1 mHz to 1 PHz. A load that is matched already (Γ = 0) has no
// voltage maximum or minimum and nothing to match: refused in every topic but
// admittance, reflection and line.
std::optional<std::string> problemFault(const Problem &p);

// Every right answer of a sound problem, in a fixed order (at least one):
// - admittance: y = 1/z;
// - reflection: |Γ|, ∠Γ in (−180°, 180°], VSWR = (1 + |Γ|)/(1 − |Γ|);
// - line: z at the input;
// - standing-wave: dmax and dmin, the first voltage maximum and minimum;
// - single-stub: d and l of the short-circuited shunt stub, one answer for
//   each of the two places where the conductance is 1;
// - double-stub: l1 and l2 of the two short-circuited stubs (two answers; one
//   on the region's edge), or {impossible: true} when g > 1/sin²(βd);
// - l-network: the elements from the load, each L-network of either topology
//   (up to four; an element of |x| or |b| below 1e-6, a rounding's leftover
//   where the load sits on r = 1 or g = 1, is left out);
// - quarter-wave: d to the voltage maximum with Zc = √VSWR, and d to the
//   minimum with Zc = 1/√VSWR.
std::vector<Answer> rightAnswers(const Problem &p);

// A classic slip, recognised in wrong answers of one topic, with a sentence of
// feedback in English and in Chinese (UTF-8). Several topics may share a name.
struct Mistake {
    Topic topic;
    const char *name;
    const char *english;
    const char *chinese;
};

// Every named slip, by topic, in the order they are tried.
const std::vector<Mistake> &mistakes();
const Mistake *findMistake(Topic t, std::string_view name);

// The answers a slip leads to: what a student who makes it answers. Each
// names the right answer it comes from (an index into rightAnswers()), or −1
// for none; `radians` says that an angle is in radians.
struct Slipped {
    Answer answer;
    int right = -1;
    bool radians = false;
};
std::vector<Slipped> slippedAnswers(const Problem &p, const Mistake &m);

// Whether `given` is within the tolerance of `right`: every value of `right`
// is there and near, and `given` holds nothing else (but impossible: false).
// With `radians`, the angles of `right` are in radians and so compared.
bool matches(const Answer &given, const Answer &right, const Tolerance &t, bool radians = false);

// The verdict on an answer (none: no answer given): correct when it matches a
// right answer; otherwise named after the first slip of the topic whose answer
// it matches, a slip whose answer matches a right one left out.
struct Verdict {
    bool correct = false;
    const Mistake *mistake = nullptr; // a named slip, only when not correct
    Answer right;                     // the right answer matched, the one the slip comes from, or the first
};
Verdict checkAnswer(const Problem &p, const Answer *given, const Tolerance &t = {});

} // namespace smith::practice
