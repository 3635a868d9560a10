// The standing wave in front of the load, as the point's fields give it.
#pragma once

#include "fields.h"

#include <optional>

namespace smith {

// The modulus of Γ and the distances of the first maximum and minimum from
// the load, in wavelengths.
struct StandingWave {
    double m, dmax, dmin;
};

// The wave of the modulus in GammaModulus and the extremes in the captions MaximumDistance
// and MinimumDistance. The point's update keeps them within [0, 1] and [0, 0.5];
// anything else is not a wave to draw.
std::optional<StandingWave> standingWave(const Fields &fields);

} // namespace smith
