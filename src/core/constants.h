// The program's constants. Every formula uses these values of π, not the
// full-precision one: the results shown depend on them in the last digits.
#pragma once

namespace smith {

constexpr double kPi = 3.14159265358;
constexpr double kTwoPi = 6.28318530716;
// π to the last digit of a double, for drawing alone: the angles of the
// chart's arcs on the screen and in exported pictures, never a result.
constexpr double kDrawingPi = 3.14159265358979323846;
constexpr double kThreeHalfPi = 9.42477796074 / 2; // start of arcs above the axis
constexpr double kAxisThreshold = 0.00001;         // |x| below this lies on the axis

// The chart canvas: 5000 x 5000 logical units, centre (2500, 2500), unit circle radius 2500.
constexpr double kChartSize = 5000;
constexpr double kChartCentre = 2500;
constexpr double kChartRadius = 2500;
// The circle of unit real part (r = 1, or g = 1 on the admittance chart):
// centre (3750, 2500), radius 1250.
constexpr double kUnitRealPartCentreX = kChartCentre + kChartRadius / 2;
constexpr double kUnitRealPartRadius = kChartRadius / 2;

// Single-precision angles handed to arcs.
constexpr float kHalfPiF = 1.5707964f;
constexpr float kThreeHalfPiF = 4.712389f;

} // namespace smith
