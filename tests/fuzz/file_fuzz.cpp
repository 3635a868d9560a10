// file_fuzz: the readers of the program's own JSON files on mutated inputs —
// design files (a matching design, version 1; an amplifier with a typed or a
// measured device, version 2), problem sets and answers. Each seed is a sound
// file; each input is a seed with a few mutations: bytes flipped, ranges cut
// or repeated, tokens put in (numbers at the ends of a double, nesting, wrong
// types, names of other fields, escapes, control and non-UTF-8 bytes). Each
// input must either be read, and then written and read back to the same text,
// or be refused with one line that begins with the file's name.
//
//   file_fuzz [--inputs N] [--seed S] [--only K]
//
// A failure prints the seed, the input's number and the input; --only K
// replays that input alone.
#include "design_file.h"
#include "problem_set.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace smith::design;
namespace practice = smith::practice;

namespace {

// Every reader gets this name, and a refusal counts as sound only if its message begins with it.
const char *const kFileName = "fuzz.json";

// Chooses the reader. Both check and refusal switch on it, and a seed's kind goes with each input
// mutated from it.
enum class Kind { Design, Set, Answers };

struct Seed {
    Kind kind;
    const char *text;
};

// The set at index 3 is read once in main and handed to the answers reader. The answers seed has
// eight entries, one for each of the set's eight problems with the last null, so check's count
// test holds for the seed itself.
const Seed kSeeds[] = {
    {Kind::Design, R"({
  "format": "smithchart-design",
  "version": 1,
  "z0": 50,
  "frequency": {"design": 1e8, "start": 5e7, "stop": 1.5e8, "points": 201},
  "load": {"r": 25, "x": -30},
  "elements": [
    {"kind": "series-l", "value": 1.2e-8},
    {"kind": "shunt-c", "value": 4.7e-12},
    {"kind": "line", "length": 0.125, "unit": "wavelength", "z0": 75},
    {"kind": "short-stub", "length": 30, "unit": "degree", "z0": 50},
    {"kind": "open-stub", "length": 0.3, "unit": "m", "velocity": 0.66}
  ]
}
)"},
    {Kind::Design, R"({
  "format": "smithchart-design",
  "version": 2,
  "z0": 50,
  "frequency": {"design": 4e9, "start": 3e9, "stop": 5e9, "points": 101},
  "device": {"s11": [0.72, -116], "s21": [2.6, 76], "s12": [0.03, 57], "s22": [0.73, -54],
             "noise": {"nf_min_db": 1.6, "gamma_opt": [0.62, 100], "rn": 20}},
  "input": [{"kind": "series-c", "value": 1e-12}, {"kind": "shunt-l", "value": 3e-9}],
  "output": [{"kind": "line", "length": 0.2, "unit": "wavelength"}]
}
)"},
    {Kind::Design, R"({
  "format": "smithchart-design",
  "version": 2,
  "z0": 50,
  "frequency": {"design": 2e9, "start": 1e9, "stop": 3e9, "points": 21},
  "device": {"touchstone": "fet.s2p"},
  "input": [],
  "output": []
}
)"},
    {Kind::Set, R"({"format": "smithchart-exercises", "version": 1, "title": "Fuzz",
 "tolerance": {"complex": 0.02, "length": 0.005},
 "problems": [
  {"topic": "admittance", "given": {"z": [1.2, -1.6]}},
  {"topic": "reflection", "given": {"z": [0.5, 0.5]}},
  {"topic": "line", "given": {"z": [2, 1], "length": 0.13}},
  {"topic": "standing-wave", "given": {"z": [0.4, -0.3]}},
  {"topic": "single-stub", "given": {"z": [1.2, -1.6]}},
  {"topic": "double-stub", "given": {"y": [0.5, 0.8], "spacing": 0.125}},
  {"topic": "l-network", "given": {"z_ohm": [25, -40], "z0": 50, "frequency": 1e8}},
  {"topic": "quarter-wave", "given": {"z": [2.5, 1]}}
 ]}
)"},
    {Kind::Answers, R"({"answers": [
  {"y": [0.3, 0.4]},
  {"magnitude": 0.45, "angle_deg": 63.4, "vswr": 2.6},
  {"z": [0.5, -0.2]},
  {"dmax": 0.1, "dmin": 0.35},
  {"d": 0.04, "l": 0.1},
  {"impossible": true},
  {"elements": [{"kind": "series-l", "value": 1.2e-8}, {"kind": "shunt-c", "value": 4.7e-12}]},
  null
]}
)"},
};

// Tokens a mutation puts in.
const char *const kTokens[] = {"1e999", "-1e999", "4.9e-324", "-0", "0", "-1", "1e-320", "1.7976931348623157e308",
    "18446744073709551616", "99999999999999999999999", "NaN", "Infinity", "null", "true", "false", "\"\"", "[]", "{}",
    "[[[[[[[[[[", "]]]]]]]]]]", "{\"a\":", "\"\\u0000\"", "\"\\ud800\"", "\"\\udc00\"", "\"\xff\xfe\"", "\"\xe4\xb8\"",
    "\x01", "\t", "\r\n", ",", ":", "\"kind\"", "\"value\"", "\"z0\"", "\"version\"", "\"format\"", "\"points\"",
    "\"noise\"", "\"touchstone\"", "\"topic\"", "\"given\"", "\"answers\"", "\"elements\"", "1000000", "2",
    "\"series-x\"", "\"../../etc/passwd\"", "\"/dev/zero\"", "[1, 2, 3]", "[0.5]", "[1e308, 1e308]"};

// Mutates text with a generator seeded per input, so the run's seed and an input's number rebuild
// that input exactly.
class Mutator
{
public:
    explicit Mutator(std::uint64_t seed)
        : m_rng(seed)
    { }

    // A number in [0, n), and 0 rather than a division by zero when n is 0.
    std::size_t below(std::size_t n) { return n ? std::size_t(m_rng() % n) : 0; }

    std::string mutate(std::string s)
    {
        // One to four mutations, each at its own place. A later one works on the text the earlier
        // ones left.
        const int count = 1 + int(below(4));
        for (int i = 0; i < count; ++i) {
            // at runs up to the size itself, so text can be put at the very end. erase and substr
            // read a count past the end as "to the end", so every case stays within the string.
            const std::size_t at = below(s.size() + 1);
            // Seven cases, two of them the token insert, so a token is put in about twice as often
            // as any other mutation.
            switch (below(7)) {
            case 0: // a byte flipped
                if (!s.empty())
                    s[below(s.size())] ^= char(1 << below(8));
                break;
            case 1: // a range cut
                s.erase(at, below(40));
                break;
            case 2: { // a range repeated
                // The copy goes in where it was taken from, so the range appears twice in a row.
                const std::string part = s.substr(at, below(60));
                s.insert(at, part);
                break;
            }
            case 3: // a token put in
            case 4:
                s.insert(at, kTokens[below(std::size(kTokens))]);
                break;
            case 5: { // a number replaced
                // The run replaced starts at the first digit at or after at, and ends before the
                // first character not in "0123456789.e+-". For "points": 201} it is "201"; with no
                // such character it runs to the end.
                const std::size_t digit = s.find_first_of("0123456789", at);
                if (digit != std::string::npos) {
                    const std::size_t end = s.find_first_not_of("0123456789.e+-", digit);
                    s.replace(
                        digit, (end == std::string::npos ? s.size() : end) - digit, kTokens[below(std::size(kTokens))]);
                }
                break;
            }
            default: // the text cut short
                // Cuts everything from at onwards. With at equal to the size, nothing changes.
                s.resize(at);
                break;
            }
        }
        return s;
    }

private:
    std::mt19937_64 m_rng;
};

// One line beginning with the file's name.
bool soundMessage(const std::string &m)
{
    // rfind from position 0 can only match at 0, so this is a prefix test. The message must also
    // be a single line under 2000 characters.
    return m.rfind(kFileName, 0) == 0 && m.find('\n') == std::string::npos && m.size() < 2000;
}

// Empty when the input is handled as it must be, else what went wrong.
std::string check(Kind kind, const std::string &text, const practice::ProblemSet &set)
{
    switch (kind) {
    case Kind::Design: {
        const AnyDesignReadResult r = parseAnyDesign(text, kFileName);
        if (!r.ok)
            return soundMessage(r.error) ? std::string() : "refused without one line naming the file: " + r.error;
        // r.design holds the kind the reader found, and isAmplifier picks the matching writer.
        // std::get throws on the other alternative.
        const std::string written = r.isAmplifier() ? amplifierToJson(std::get<AmplifierDesign>(r.design))
                                                    : designToJson(std::get<Design>(r.design));
        const AnyDesignReadResult again = parseAnyDesign(written, kFileName);
        if (!again.ok)
            return "written, not read back: " + again.error + "\n" + written;
        const std::string twice = again.isAmplifier() ? amplifierToJson(std::get<AmplifierDesign>(again.design))
                                                      : designToJson(std::get<Design>(again.design));
        // Comparing the two writings, not the input with a writing, lets the first read normalise
        // the input's spacing and number forms.
        return twice == written ? std::string() : "read back to another text:\n" + written + "\n" + twice;
    }
    case Kind::Set: {
        const practice::SetReadResult r = practice::parseProblemSet(text, kFileName);
        if (!r.ok)
            return soundMessage(r.error) ? std::string() : "refused without one line naming the file: " + r.error;
        const std::string written = practice::problemSetToJson(r.set);
        const practice::SetReadResult again = practice::parseProblemSet(written, kFileName);
        if (!again.ok)
            return "written, not read back: " + again.error + "\n" + written;
        return practice::problemSetToJson(again.set) == written ? std::string() : "read back to another text";
    }
    case Kind::Answers: {
        // Answers are read against the set, because their count must match its problems.
        const practice::AnswersReadResult r = practice::parseAnswers(text, kFileName, set);
        if (!r.ok)
            return soundMessage(r.error) ? std::string() : "refused without one line naming the file: " + r.error;
        // Even an accepted answers file must come out with one slot per problem, null slots
        // included.
        if (r.answers.size() != set.problems.size())
            return "answers read for another number of problems";
        for (const auto &a : r.answers)
            if (a) {
                // Each answer present is written back. A lowercase "nan" or "inf" anywhere in its
                // JSON fails the input; the search is case-sensitive.
                const std::string one = practice::answerToJson(*a);
                if (one.find("nan") != std::string::npos || one.find("inf") != std::string::npos)
                    return "an answer written as " + one;
            }
        return {};
    }
    }
    // Reached only with a value outside the three kinds.
    return {};
}

// The reader's message for a text it refuses; empty when it reads it.
std::string refusal(Kind kind, const std::string &text, const practice::ProblemSet &set)
{
    switch (kind) {
    case Kind::Design:
        return parseAnyDesign(text, kFileName).error;
    case Kind::Set:
        return practice::parseProblemSet(text, kFileName).error;
    case Kind::Answers:
        return practice::parseAnswers(text, kFileName, set).error;
    }
    return {};
}

} // namespace

// Exits with 0 when there are no failures, 1 for a failed seed or input, and 2 for a bad command
// line.
int main(int argc, char **argv)
{
    long inputs = 20000;
    std::uint64_t seed = 1;
    long only = -1;
    // Each option takes the next argument as its value. An unknown option, or one last with no
    // value, stops with the usage line. atol and strtoull give 0 for text that is not a number.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--inputs" && i + 1 < argc)
            inputs = std::atol(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--only" && i + 1 < argc)
            only = std::atol(argv[++i]);
        else {
            std::fprintf(stderr, "usage: file_fuzz [--inputs N] [--seed S] [--only K]\n");
            return 2;
        }
    }
    // The answers seed and every mutated answers input are read against this one set, so the set
    // must itself read.
    const practice::SetReadResult set = practice::parseProblemSet(kSeeds[3].text, kFileName);
    if (!set.ok) {
        std::fprintf(stderr, "file_fuzz: the problem set seed does not read: %s\n", set.error.c_str());
        return 1;
    }
    // Every seed sound as it stands.
    for (const Seed &s : kSeeds) {
        // A seed passes only if check finds nothing and the reader also takes it. A sound refusal
        // fails a seed here, unlike a mutated input.
        std::string fault = check(s.kind, s.text, set.set);
        if (fault.empty())
            fault = refusal(s.kind, s.text, set.set);
        if (!fault.empty()) {
            std::fprintf(stderr, "file_fuzz: a seed: %s\n%s\n", fault.c_str(), s.text);
            return 1;
        }
    }
    long read = 0;
    // Each input k gets its own generator from seed × 1000003 + k (seed 1, input 5: 1000008). So
    // --only K goes straight to input K and builds the same text without the earlier inputs.
    for (long k = 0; k < inputs; ++k) {
        if (only >= 0 && k != only)
            continue;
        Mutator m(seed * 1000003 + std::uint64_t(k));
        // The seed text is drawn from the same generator before the mutations, so it too is fixed
        // by the run's seed and k.
        const Seed &s = kSeeds[m.below(std::size(kSeeds))];
        const std::string text = m.mutate(s.text);
        // The first failing input ends the run and prints what replays it.
        const std::string fault = check(s.kind, text, set.set);
        if (!fault.empty()) {
            std::printf("FAIL: seed %llu, input %ld: %s\n--- input ---\n%s\n", (unsigned long long)seed, k,
                fault.c_str(), text.c_str());
            return 1;
        }
        // A second parse only to count the inputs read; it cannot fail the run.
        if (refusal(s.kind, text, set.set).empty())
            ++read;
        // With --only, the replayed input is printed even when it passes.
        if (only >= 0)
            std::printf("%s\n--- handled as it must be ---\n", text.c_str());
    }
    std::printf("file_fuzz: seed %llu, %ld inputs (%ld read, the others refused), no failures\n",
        (unsigned long long)seed, inputs, read);
    return 0;
}
