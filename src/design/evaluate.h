// Evaluation of a design: what each element does to the impedance behind it,
// the values at every node and frequency, and each element's path on the chart.
//
// A node is carried as voltage and current up to a common factor, (V : I), with
// Z = V/I. Every element is a lossless (or resistive) two-port whose chain
// matrix maps the state at its output to the state at its input:
//   series Z:   (V, I) → (V + Z·I, I)
//   shunt Y:    (V, I) → (V, Y·V + I)
//   line Zc, θ: (V, I) → (V cos θ + j Zc I sin θ, j V sin θ / Zc + I cos θ)
// with θ = βl scaled by f/f0. Z and Y are themselves kept as ratios, so an open
// circuit (I = 0), a short circuit (V = 0), a shunt element after an open circuit
// or a stub whose admittance is infinite are ordinary states and never nan.
#pragma once

#include "design.h"

#include <optional>
#include <vector>

namespace smith::design {

// The state of a node, (V : I) up to a common factor; never both zero.
struct NodeState {
    Complex v{1.0, 0.0};
    Complex i{0.0, 0.0};

    static NodeState fromImpedance(Complex z) { return {z, 1.0}; }
    static NodeState openCircuit() { return {1.0, 0.0}; }
    static NodeState shortCircuit() { return {0.0, 1.0}; }
    // Γ relative to z0; Γ = 1 is the open circuit.
    static NodeState fromReflection(Complex gamma, double z0) { return {z0 * (1.0 + gamma), 1.0 - gamma}; }

    // Γ = (Z − z0)/(Z + z0), finite for every passive state.
    Complex reflection(double z0) const;
    bool isOpen() const { return i == 0.0; }
    bool isShort() const { return v == 0.0; }
};

// A complex impedance or admittance that may be infinite (the open circuit's Z,
// the short circuit's Y); `value` is meaningful only when not infinite.
struct Immittance {
    Complex value;
    bool infinite = false;
};

// Everything the node table shows for one node at one frequency. Infinite
// values are +inf; values without meaning are empty. Nothing here is nan.
struct NodeValues {
    Complex gamma;                           // relative to the design's Z0
    Immittance z;                            // ohms; infinite at the open circuit (beyond 1e15·Z0)
    Immittance y;                            // siemens; infinite at the short circuit (beyond 1e15/Z0)
    double vswr = 1.0;                       // (1 + |Γ|)/(1 − |Γ|); +inf where |Γ| = 1
    double returnLossDb = 0.0;               // −20·log10 |Γ| ≥ 0; +inf where Γ = 0
    std::optional<double> q;                 // |X|/R; +inf where R = 0 < |X|; empty at the open and short circuits
    double magnitude() const;                // |Γ|
    double angleDegrees() const;             // ∠Γ in (−180, 180]
    Immittance zNormalized(double z0) const; // z = Z/Z0
    Immittance yNormalized(double z0) const; // y = Y·Z0
};

NodeValues nodeValues(const NodeState &s, double z0);

// The load's state at frequency f; none for a measured load without samples or
// outside its measured range.
std::optional<NodeState> loadState(const Load &load, double f);

// The state at an element's input from the state at its output, at frequency f,
// with the design's Z0 and f0 (lines and stubs of no own impedance use that Z0).
NodeState applyElement(const Element &e, const NodeState &out, double f, double z0, double f0);

// What a lumped element or a stub puts into the line at frequency f, with the
// design's Z0 and f0: a series element's impedance or a shunt element's
// admittance, as the ratio n/d (an infinite one has d = 0). A line has none
// and gives (0 : 1).
struct ImmittanceRatio {
    Complex n;
    Complex d;
};
ImmittanceRatio elementImmittance(const Element &e, double f, double z0, double f0);

// The sine and cosine of an electrical length θ in radians, exact at whole
// quarter turns (a λ/4 line on a short is an open circuit).
void electricalSinCos(double theta, double &sine, double &cosine);

// The states of every node at frequency f: [0] the load, [k] the input of
// element k. Empty when the load has no value at f.
std::vector<NodeState> chainStates(const Design &d, double f);

// The values of every node at frequency f, as chainStates.
std::vector<NodeValues> evaluateNodes(const Design &d, double f);

// The input reflection (relative to Z0) at each of the given frequencies;
// empty when the load has no value at one of them. At exactly a measured
// load's own frequencies the i-th takes the i-th sample (a frequency the file
// repeats keeps each of its values); so does evaluateSweep().
std::vector<Complex> inputReflection(const Design &d, const std::vector<double> &frequencies);

// Every node at every frequency of the design's sweep (a measured load's own
// frequencies, see sweepFrequencies()): nodes[i][k] is node k at frequencies[i]. Empty tables when the load has no
// value somewhere in the sweep.
struct SweepTable {
    std::vector<double> frequencies;
    std::vector<std::vector<NodeValues>> nodes;
};
SweepTable evaluateSweep(const Design &d);

// The points of Γ (relative to z0) that an element passes through from its
// output node to its input node at frequency f, along the circle it moves the
// point on: a series reactance along constant r, a series resistance along
// constant x, a shunt susceptance along constant g, a shunt conductance along
// constant b, a line about the centre of its own characteristic impedance's
// circle family. A lumped element or a stub grows from nothing (value 0 for a
// series element, admittance 0 for a shunt one) to its value; a line from length
// 0 to its length, so a line longer than λ/2 goes round more than once.
// The first point is the output node, the last the input node exactly as
// applyElement gives it; neighbours are at most `maxStep` apart in Γ.
std::vector<Complex> elementPath(
    const Element &e, const NodeState &out, double f, double z0, double f0, double maxStep = 0.01);

} // namespace smith::design
