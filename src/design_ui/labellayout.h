// The texts on the design chart: the grid's values beside their lines and the
// frequencies beside a measured load's points, each placed where it covers no
// other. SmithChartPainter::gridLabels and traceLabelLayout are laid out in
// labellayout.cpp; the painter only draws what they return.
#pragma once

#include "charttransform.h"

#include <QFont>

namespace smith {

// The font of the chart's labels at the transform's size.
QFont labelFont(const ChartTransform &t, bool bold = false);

} // namespace smith
