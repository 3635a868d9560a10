// The working of one step of a design at one frequency: the lines of
// mathematics with this design's numbers in them, as the formula panel shows
// them. Plain text; a window lays it out (subscripts are written "z_c").
#pragma once

#include "design.h"
#include "evaluate.h"

#include <optional>
#include <string>
#include <vector>

namespace smith::design {

struct Formula {
    double z0 = 0.0;
    double frequency = 0.0;
    // 0 for the load itself, k for element k (1-based) from the load.
    int element = 0;
    ElementKind kind = ElementKind::SeriesR;
    // A line or stub: its characteristic impedance (Ω) and βl in degrees.
    std::optional<double> lineZ0;
    double electricalDegrees = 0.0;
    // The equations, each with its numbers, in the order they are worked.
    std::vector<std::string> lines;
    // At the element's input (element > 0): |Γ′| and the VSWR.
    double magnitude = 0.0;
    double vswr = 1.0;
};

// The working of element `selected` (0-based; -1 or out of range: the load)
// at frequency f from the node states of the chain there (chainStates()).
// None when the states are empty (the load has no value at f).
std::optional<Formula> stepFormula(const Design &d, const std::vector<NodeState> &states, int selected, double f);

} // namespace smith::design
