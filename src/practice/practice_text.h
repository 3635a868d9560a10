// Practice problems as text for people: each topic's title and question in
// English and Chinese (plain data, for the worksheet and the window), and the
// givens and answers of a problem as one line each (UTF-8, with "−" for minus).
#pragma once

#include "practice.h"

#include <string>
#include <vector>

namespace smith::practice {

enum class Language { English, Chinese };

// "Single stub" / "单短截线匹配".
const char *topicTitle(Topic t, Language l = Language::English);
// What the student is asked to find.
const char *questionText(Topic t, Language l = Language::English);

// The givens: "z = 1.2 − j1.6", "z = 0.5 + j0.8, line length 0.13 λ", "y = 0.5 + j0.3
// at the first stub, stub spacing 0.125 λ", "Z = 60 − j30 Ω, Z0 = 50 Ω, f = 100 MHz";
// numbers in their shortest exact form.
std::string givenText(const Problem &p);
// The same, each given on its own: {"Z = 60 − j30 Ω", "Z0 = 50 Ω", "f = 100 MHz"}.
std::vector<std::string> givenItems(const Problem &p);

// An answer with every number to at least three decimals (and at least four
// significant digits): "d = 0.110 λ, l = 0.099 λ", "|Γ| = 0.447, ∠Γ = 63.435°,
// VSWR = 2.618", "shunt-c 0.9228 pF, series-l 38.984 nH (from the load)",
// "impossible: the load lies in the forbidden region".
std::string answerText(const Answer &a);

} // namespace smith::practice
