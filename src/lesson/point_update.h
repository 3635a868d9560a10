// The point's calculators on the lesson's fields: the conversion between
// impedance and admittance, the update from the reflection coefficient (also
// behind the standing-wave buttons), tracking, and the line transformation.
// Each returns the texts it would write, all of them known, or nothing; the
// window hides and clears what the procedure asks, then commits them.
#pragma once

#include "lesson.h"

#include <optional>

namespace smith {

// Impedance and admittance conversion ("计算" of the first panel), from the
// impedance (Resistance, Reactance) or from the admittance (Conductance, Susceptance).
std::optional<PendingTexts> conversion(Fields &fields, bool fromImpedance);

// The reflection-coefficient update, shared by three buttons that differ in
// their settings: "计算" under the modulus and angle (Command2), "计算结果"
// (Command11) and "显示波形" (Command6).
enum class ReflectionMember { Command2, Command11, Command6 };
// None when a field did not hold a number or the member's gate said no.
std::optional<PendingTexts> reflectionUpdate(Lesson &lesson, ReflectionMember member);

// Tracking: the point at chart coordinates (X, Y) becomes the current point,
// if the point tracks and (X, Y) lies on the chart.
std::optional<PendingTexts> trackedPoint(Lesson &lesson, double X, double Y);

// The picked point moved toward the generator by LineLength wavelengths: the
// transformed resistance and reactance into TransformedResistance and TransformedReactance, the angle
// reached into `fuj`, the construction shown.
enum class Transformation {
    Unread,    // a field did not hold a number (and is marked)
    Unchanged, // the transformed point is not finite: the results stay
    Moved,
};
Transformation lineTransformation(Lesson &lesson);

} // namespace smith
