// What the single- and double-stub procedures share: the g = 1 circle on
// which both find their solutions, and a result caption cut to ten places.
#pragma once

#include "constants.h"
#include "drawing.h"
#include "fields.h"
#include "numtext.h"

namespace smith {

// The unit-conductance circle (g = 1 in the admittance reading of the chart).
inline void drawUnitConductance(Drawing &d)
{
    constexpr Rgb kUnitConductance{120, 0, 255};
    d.circle(kUnitRealPartCentreX, kChartCentre, kUnitRealPartRadius, kUnitConductance);
}

// A caption re-read from its text and cut to ten places; text that is not a
// number stays as it is.
inline void cutCaption(Fields &fields, Field caption)
{
    if (auto v = parseNumber(fields.text(caption)))
        fields.put(caption, cut10(*v));
}

} // namespace smith
