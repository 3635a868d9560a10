// The construction of a practice problem's right answer on the Smith chart,
// as the design window's painter draws it: the load, then one path for each
// step of the construction (a turn along a line, a move along a circle of
// constant conductance or resistance, ...), each ending at a numbered node.
// A hint shows the first step only.
#pragma once

#include "practice.h"
#include "smithchartpainter.h"

#include <complex>

namespace smith::practicechart {

// Γ of a normalized impedance, and of a normalized admittance.
std::complex<double> gammaOfZ(std::complex<double> z);
std::complex<double> gammaOfY(std::complex<double> y);

// The point the problem starts from: the load (or the admittance at the first stub).
std::complex<double> startPoint(const practice::Problem &p);

// The load alone, with the grid that suits the topic.
ChartScene problemScene(const practice::Problem &p);
// The load and the first `steps` steps of the construction of `right` (all of them when negative).
ChartScene constructionScene(const practice::Problem &p, const practice::Answer &right, int steps = -1);
// The grid the topic is worked on: the admittance grid beside the impedance
// grid where shunt elements or admittances are read.
ChartOptions problemOptions(const practice::Problem &p, const practice::Answer *right = nullptr);

} // namespace smith::practicechart
