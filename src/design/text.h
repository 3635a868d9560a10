// Numbers as text for the design library's users: locale-free, never "nan" or
// "inf" (an infinite value reads "∞", a value without meaning "—"), and the
// round-trip exact form that files use.
#pragma once

#include "amplifier_design.h"
#include "evaluate.h"

#include <optional>
#include <string>
#include <vector>

namespace smith::design {

// "∞" for an infinite value (UTF-8, U+221E), with a leading "-" when negative.
extern const char *const infinityText;
// "—" for a value that has no meaning (UTF-8, U+2014), also for nan.
extern const char *const undefinedText;

// A number with at most `significant` significant digits, shortest form
// ("50", "0.125", "1.2e-08"), "∞" or "—"; never "-0".
std::string formatNumber(double v, int significant = 6);
// As formatNumber; empty reads "—".
std::string formatNumber(const std::optional<double> &v, int significant = 6);
// "25 - j30" / "25 + j30" / "∞".
std::string formatComplex(const Immittance &z, int significant = 6);
std::string formatComplex(Complex z, int significant = 6);
// An engineering value with an SI prefix and a unit: "12 nH", "4.7 pF", "50 Ω".
std::string formatEngineering(double v, const std::string &unit, int significant = 4);
// The unit of a lumped element's value ("Ω", "H", "F"); empty for lines and stubs.
std::string valueUnit(ElementKind kind);

// Round-trip exact: 17 significant digits, shortest notation ("50", "0.10000000000000001").
std::string exactText(double v);
// Round-trip exact in a fixed width: "1.0000000000000000e+08".
std::string exactScientific(double v);

// A one-port as Touchstone 1.1: optional "! " comment lines, the option line
// "# Hz S RI R <reference>", then one line a frequency with the frequency and the
// real and imaginary parts of the reflection, each to 17 significant digits.
std::string touchstoneOnePort(const std::vector<double> &frequencies, const std::vector<Complex> &reflections,
    double reference, const std::vector<std::string> &comments = {});

// A two-port as Touchstone 1.1: optional "! " comment lines, the option line
// "# Hz S RI R <reference>", then one line a frequency with the frequency and
// the real and imaginary parts of S11, S21, S12 and S22 (the order of version
// 1), each to 17 significant digits.
std::string touchstoneTwoPort(const std::vector<double> &frequencies, const std::vector<TwoPort> &s, double reference,
    const std::vector<std::string> &comments = {});

} // namespace smith::design
