// The standard series of preferred component values (IEC 60063): E6, E12,
// E24, E48 and E96, and a design's values rounded to them.
#pragma once

#include "design.h"

#include <optional>
#include <string>
#include <vector>

namespace smith::design {

enum class ESeries { E6, E12, E24, E48, E96 };

// "E6", "E12", "E24", "E48", "E96".
const char *seriesName(ESeries s);
std::optional<ESeries> seriesFromName(const std::string &name);

// The series' values of one decade, from 1 up to (not including) 10.
const std::vector<double> &seriesValues(ESeries s);

// The value of the series nearest to v in the logarithmic sense (the smallest
// |ln(v/e)|, the lower one on a tie); v itself when it is not a positive
// finite number.
double roundToSeries(double v, ESeries s);

// The elements with every inductor's and capacitor's value rounded to the
// series (resistors, lines and stubs as they are).
std::vector<Element> roundedElements(std::vector<Element> elements, ESeries s);

} // namespace smith::design
