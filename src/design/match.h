// Matching solvers: every textbook network that matches the end of a chain to
// Z0 at f0, in real element values, and the band each one keeps.
//
// Each solver works on the impedance at the input of the chain so far (the
// load when the chain is empty) at the design frequency, and returns all of its
// solutions, each a list of elements from the current end of the chain towards
// the source, ready to be appended. Lines and stubs are of the design's Z0
// (their `z0` is left empty) with lengths in wavelengths at f0, except the
// quarter-wave transformer, which carries its own impedance. Every solution is
// checked by evaluating the extended chain: |Γin(f0)| < 1e-9 (a Chebyshev
// transformer of an even number of sections keeps its ripple at f0 by design:
// it is only checked to be passive there).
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
// - binomial, chebyshev: a line to the nearest voltage maximum and to the
//   nearest minimum, as for the quarter-wave transformer, then N λ/4 sections
//   (N = 1 … 6) from the real R there to Z0, listed from the load: with Zs the
//   design's Z0 and the sections Z1 … ZN counted from the source,
//   Zn+1 = Zn·exp(2Γn); binomial: Γn = 2^−N·C(N, n)·ln(R/Z0)/2; Chebyshev of
//   ripple Γm: sec θm = cosh((1/N)·arccosh(|ln(R/Z0)|/(2Γm))) and the Γn from
//   the expansion of Γm·T_N(sec θm·cos θ) in cos((N − 2n)θ). Two solutions.
// - pi, tee: three elements of a chosen loaded Q: Pi a shunt, a series and a
//   shunt element from the end, T a series, a shunt and a series element; two
//   back-to-back L-networks through a virtual resistance (Pi: Rmax/(Q² + 1),
//   T: Rmin·(Q² + 1)), so that the largest Q of the network's nodes is Q;
//   each of the four low-pass/high-pass combinations. None when
//   Q < √(Rmax/Rmin − 1), Rmax and Rmin of Z0 and the end's resistance (its
//   parallel resistance 1/G for Pi, its series resistance for T).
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

enum class MatchMethod { L, Stub, DoubleStub, QuarterWave, Binomial, Chebyshev, Pi, Tee };

// "l", "stub", "double-stub", "quarter-wave", "binomial", "chebyshev", "pi", "tee".
const char *methodName(MatchMethod m);
std::optional<MatchMethod> methodFromName(const std::string &name);

// Below this |Γ| (a return loss above 60 dB) an end counts as matched: a
// network for what is left would be of values no one builds (a few pH, fF).
constexpr double matchedReflection = 1e-3;

// The number of λ/4 sections of a multi-section transformer.
constexpr int minSections = 1;
constexpr int maxSections = 6;

struct MatchOptions {
    double spacing = 0.125; // double stub: the line between the stubs, in wavelengths
    int sections = 3;       // binomial, chebyshev: N, from minSections to maxSections
    double ripple = 0.05;   // chebyshev: Γm, the largest |Γ| in the band (0 < Γm < 1)
    double q = 2.0;         // pi, tee: the network's loaded Q, its largest node Q (> 0)
};

// The band of a multi-section transformer from R to z0 in which its
// small-reflection response stays at or below `ripple`, in hertz:
// [f0·2θm/π, f0·(2 − 2θm/π)] with θm where the response meets the ripple.
struct RippleBand {
    double low = 0;
    double high = 0;
};
std::optional<RippleBand> transformerBand(
    MatchMethod method, double r, double z0, double f0, int sections, double ripple);

// The characteristic impedances of a multi-section transformer from z0 (the
// source) to the real r, counted from the source: Z1 … ZN.
std::vector<double> transformerImpedances(MatchMethod method, double r, double z0, int sections, double ripple);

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
