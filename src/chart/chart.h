// The Smith chart on the canvas widget: the figures of chart_figures.h, and
// the values of the grid written beside it.
#pragma once

#include "chart_figures.h"

#include <QColor>
#include <QRgb>

#include <vector>

class QPainter;

namespace smith {

class Canvas;
class FrameMapping;

// The values of the grid written beside it, small and in the grid's colour:
// each resistance just above the axis where its circle crosses it, each
// reactance inside the rim where its arc ends. The text stands upright in both
// charts (in the admittance chart the same numbers read as conductances and
// susceptances) and grows with the chart. A layer over the drawing that shows
// only over the background and the grid, so no figure of a point is hidden;
// nothing of it is recorded.
void showGridValues(Canvas &c, bool on);

// The same values drawn elsewhere (an export): in the pixels of `map` on the
// painter, on plates of `back`, in `ink`.
void paintGridValues(QPainter &p, const FrameMapping &map, const QColor &back, const QColor &ink);
// The colours the values show over on a canvas of background `back`: the
// background and the grid's.
std::vector<QRgb> gridValuesGround(const QColor &back);

} // namespace smith
