// Matching solvers: every textbook network that matches the end of a chain to
// Z0 at f0, in real element values, and the band each one keeps.
//
// Each solver works on the impedance at the input of the chain so far (the
// load when the chain is empty) at the design frequency, and returns all of its
// solutions, each a list of elements from the current end of the chain towards
// the source, ready to be appended. Lines and stubs are of the design's Z0
// (their `z0` is left empty) with lengths in wavelengths at f0, except the
// quarter-wave transformer, which carries its own impedance. Every solution is
// checked by evaluating the extended chain: |Γin(f0)| < 1e-9.
//
// - l: the L-networks of reactive elements, both topologies: shunt element next
//   to the end then series (exists where G ≤ 1/Z0), and series next to the end
//   then shunt (exists where R ≤ Z0); up to four. An element whose value comes
//   out as 0 is left out.
// - stub: a line then a shunt stub, for each of the two places on the line where
//   the conductance is 1/Z0 (line length in (0, 0.5] λ), an open and a short
//   stub (length in (0, 0.5) λ): four solutions.
// - double-stub: a short stub at the current end, a line of the given spacing,
//   a second short stub: two solutions, none where the conductance lies in the
//   forbidden region g > 1/sin²(βd) (the blind zone) or the spacing is a
//   multiple of λ/2.
// - quarter-wave: a line to the nearest voltage maximum and to the nearest
//   minimum (where the impedance is real, R), then a λ/4 line of √(Z0·R): two.
//
// An end that is matched already (|Γ| < matchedReflection: a return loss above
// 60 dB) has one empty solution and `matched` set; a purely reactive end
// (|Γ| = 1: R = 0, open or short) has none, for no lossless network matches it.
#pragma once

#include "design.h"
#include "evaluate.h"

#include <optional>
#include <string>
#include <vector>

namespace smith::design {

enum class MatchMethod { L, Stub, DoubleStub, QuarterWave };

// "l", "stub", "double-stub", "quarter-wave".
const char *methodName(MatchMethod m);
std::optional<MatchMethod> methodFromName(const std::string &name);

// Below this |Γ| (a return loss above 60 dB) an end counts as matched: a
// network for what is left would be of values no one builds (a few pH, fF).
constexpr double matchedReflection = 1e-3;

struct MatchOptions {
    double spacing = 0.125; // double stub: the line between the stubs, in wavelengths
};

struct MatchSolution {
    std::vector<Element> elements; // from the current end of the chain towards the source
};

struct MatchResult {
    std::vector<MatchSolution> solutions;
    std::string why;      // when there is no solution: the reason, as a sentence
    bool matched = false; // the end is matched already: the one solution is empty
};

// All solutions for an end of state `end` at f0, in a design of reference z0.
MatchResult solveMatch(
    MatchMethod method, const NodeState &end, double z0, double f0, const MatchOptions &options = {});

// All solutions for the input of the design's chain at its f0; none, with the
// reason, when the load has no value at f0.
MatchResult solveMatch(const Design &d, MatchMethod method, const MatchOptions &options = {});

// The design with a solution's elements appended.
Design withSolution(Design d, const MatchSolution &s);

// The band around f0 where the input VSWR stays at or below `vswr`.
struct Band {
    double low = 0;
    double high = 0;
    bool lowIsSweepStart = false; // the band goes on below the sweep
    bool highIsSweepStop = false; // the band goes on above the sweep
};

// The band of the design around f0, found on its sweep (a measured load's own
// frequencies; f0 added) and each edge refined between the last sweep frequency
// inside and the first outside; none where the VSWR at f0 is above `vswr` or the load has no value at f0.
std::optional<Band> matchedBand(const Design &d, double vswr = 2.0);

} // namespace smith::design
