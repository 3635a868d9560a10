/*
 * Checks the point's fields and turns them into the standing wave a drawing uses.
 */
#include "standing_wave_model.h"

#include "numtext.h"

namespace smith {

std::optional<StandingWave> standingWave(const Fields &fields)
{
    const auto m = fields.value(Field::GammaModulus), dmax = parseNumber(fields.text(Field::MaximumDistance)),
               dmin = parseNumber(fields.text(Field::MinimumDistance));
    // Any unparsed field or out-of-range value refuses the wave; for example, dmax 0.6 gives
    // nothing.
    if (!m || !dmax || !dmin || !(*m >= 0 && *m <= 1) || !(*dmax >= 0 && *dmax <= 0.5) || !(*dmin >= 0 && *dmin <= 0.5))
        return std::nullopt;
    return StandingWave{*m, *dmax, *dmin};
}

} // namespace smith
