// The frequencies of a measured load: a design is swept at them, so two of
// them in a row must be one frequency repeated or lie apart by at least
// minRelativeSpan of the larger, as a design's own sweep does. The reader
// refuses a file that breaks this with the line of the frequency.
#pragma once

#include <touchstone.h>

namespace smith::design {

// `options` with the check of the frequencies' spacing added: for every read of
// a measured load's file (readMeasuredLoad(), and a window's read of it on a
// thread of its own).
touchstone::ReadOptions measuredReadOptions(touchstone::ReadOptions options = {});

} // namespace smith::design
