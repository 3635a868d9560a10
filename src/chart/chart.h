// The Smith chart on the canvas widget: the figures of chart_figures.h, and
// the values of the grid written beside it.
#pragma once

#include "chart_figures.h"

namespace smith {

class Canvas;

// The values of the grid written beside it, small and in the grid's colour:
// each resistance just above the axis where its circle crosses it, each
// reactance inside the rim where its arc ends. The text stands upright in both
// charts (in the admittance chart the same numbers read as conductances and
// susceptances) and grows with the chart. A layer over the drawing that shows
// only over the background and the grid, so no figure of a point is hidden;
// nothing of it is recorded.
void showGridValues(Canvas &c, bool on);

} // namespace smith
