// A set of practice problems: its title, the tolerance its answers are
// checked with, and its problems; drawn from a seed, or read from and written
// to the problem set file (JSON, format "smithchart-exercises", version 1: see
// docs/exercise-format.md). Answers are never stored in a set: they follow
// from the givens, so a set can be handed out.
#pragma once

#include "practice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smith::practice {

extern const char *const exerciseFormatName; // "smithchart-exercises"
constexpr int exerciseFormatVersion = 1;

// A set holds 1 to 1000 problems.
constexpr int maxProblems = 1000;

struct ProblemSet {
    std::string title;
    Tolerance tolerance;
    bool customTolerance = false; // the file gives a "tolerance" object (written back whole)
    std::vector<Problem> problems;
    bool operator==(const ProblemSet &o) const;
};

// `count` problems (1 to 1000) cycling through `topics` (at least one), drawn
// from `seed` by a generator of fixed output (std::mt19937_64) and a mapping of
// this library's own: the same arguments give the same set on every machine.
// The problems are those a teacher would set: values with one decimal (loads
// in ohms in steps of 5 Ω), loads with 0.2 ≤ |Γ| ≤ 0.8 and not on the real
// axis, line lengths in hundredths of λ at least 0.02 λ from a multiple of
// λ/4, no answer length within 0.01 λ of 0 (mod λ/2), L-networks of two
// elements in every solution, no classic slip that gives (nearly) a right
// answer; every third double-stub problem (the 2nd, 5th, …) has its load in
// the forbidden region, the others well outside it. The title says what was
// drawn: "Smith chart practice: line, single-stub (seed 7)", or "all topics"
// for the eight.
ProblemSet drawProblemSet(const std::vector<Topic> &topics, int count, std::uint64_t seed);

struct SetReadResult {
    bool ok = false;
    ProblemSet set;
    std::string error; // when !ok: "FILE: problem 3, \"given\", \"z\": must be [re, im], two numbers"
};

// Reads a problem set from the text of a file; `fileName` only names it in messages.
SetReadResult parseProblemSet(std::string_view text, const std::string &fileName);
// Reads a problem set file (a regular file of at most 16 MB).
SetReadResult readProblemSet(const std::string &path);

// The set as the text of a problem set file, one problem a line; numbers in
// their shortest exact form (1.2, 4.33e+08). A set read back is equal.
std::string problemSetToJson(const ProblemSet &s);

// The answers of a student: {"answers": [ANSWER or null, …]}, one for each
// problem of the set in order, each ANSWER an object with the topic's asked
// keys (askedValues()): complex values as [re, im], lengths, angles and
// ratios as numbers, impossible as true or false, elements as
// [{"kind": "series-l", "value": 1.2e-8}, …] of lumped kinds. An answer may
// leave keys out (it is then not right); a key the topic does not ask, a
// value of the wrong type or a count that differs from the set's is a fault.
struct AnswersReadResult {
    bool ok = false;
    std::vector<std::optional<Answer>> answers;
    std::string error;
};
AnswersReadResult parseAnswers(std::string_view text, const std::string &fileName, const ProblemSet &set);
AnswersReadResult readAnswers(const std::string &path, const ProblemSet &set);

// An answer as JSON on one line, as answers files hold it.
std::string answerToJson(const Answer &a);

// The verdict on problem `number` (from 1) as JSON on one line, without a
// newline: {"problem": N, "correct": …, "mistake": NAME or null, "right": ANSWER}.
std::string verdictToJson(int number, const Verdict &v);

} // namespace smith::practice
