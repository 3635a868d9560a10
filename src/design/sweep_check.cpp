#include "sweep_check.h"

#include "design.h"

namespace smith::design {

touchstone::ReadOptions measuredReadOptions(touchstone::ReadOptions options)
{
    options.closestStep = minRelativeSpan;
    return options;
}

} // namespace smith::design
