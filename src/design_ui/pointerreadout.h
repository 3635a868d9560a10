// What the design chart's readout says of the point under the pointer: its
// normalized impedance and admittance, its reflection as magnitude and angle,
// its VSWR and its Q, or "—" away from the chart.
#pragma once

#include <QString>

#include <complex>
#include <optional>

namespace smith {

// The readout of the reflection `gamma` (relative to the chart's Z0); "—" for
// none, for a value that is not finite and for a point outside the rim.
QString pointerReadoutText(const std::optional<std::complex<double>> &gamma);

} // namespace smith
