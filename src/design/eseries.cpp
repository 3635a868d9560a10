#include "eseries.h"

#include <cmath>

namespace smith::design {

namespace {

// E24 is not 10^(k/24) rounded (27, 30, 33 … 82 differ): its table as issued.
// E12 and E6 are every second and every fourth of its values.
const int e24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

// E96 as issued; E48 is every second of its values.
const int e96[] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150, 154, 158,
    162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274,
    280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453, 464, 475,
    487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732, 750, 768, 787, 806, 825,
    845, 866, 887, 909, 931, 953, 976};

std::vector<double> every(const int *table, std::size_t size, std::size_t step, double scale)
{
    std::vector<double> v;
    for (std::size_t k = 0; k < size; k += step)
        v.push_back(table[k] / scale);
    return v;
}

} // namespace

const char *seriesName(ESeries s)
{
    switch (s) {
    case ESeries::E6:
        return "E6";
    case ESeries::E12:
        return "E12";
    case ESeries::E24:
        return "E24";
    case ESeries::E48:
        return "E48";
    case ESeries::E96:
        return "E96";
    }
    return "?";
}

std::optional<ESeries> seriesFromName(const std::string &name)
{
    for (ESeries s : {ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E48, ESeries::E96})
        if (name == seriesName(s))
            return s;
    return std::nullopt;
}

const std::vector<double> &seriesValues(ESeries s)
{
    static const std::vector<double> e6 = every(e24, 24, 4, 10), e12 = every(e24, 24, 2, 10),
                                     e24v = every(e24, 24, 1, 10), e48 = every(e96, 96, 2, 100),
                                     e96v = every(e96, 96, 1, 100);
    switch (s) {
    case ESeries::E6:
        return e6;
    case ESeries::E12:
        return e12;
    case ESeries::E24:
        return e24v;
    case ESeries::E48:
        return e48;
    case ESeries::E96:
        break;
    }
    return e96v;
}

double roundToSeries(double v, ESeries s)
{
    if (!(v > 0) || !std::isfinite(v))
        return v;
    const double lv = std::log10(v);
    const double decade = std::floor(lv);
    // The candidates: the decade's values and the next decade's first (10).
    double best = 0, bestDistance = INFINITY;
    const auto &values = seriesValues(s);
    for (std::size_t k = 0; k <= values.size(); ++k) {
        double m = k < values.size() ? values[k] : 10.0;
        double distance = std::abs(lv - decade - std::log10(m));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = m;
        }
    }
    // Scale by a power of ten kept exact where it can be (1e-9, not 1e-9 ± an ulp).
    const double power = std::pow(10.0, decade);
    const double rounded = decade < 0 ? best / std::pow(10.0, -decade) : best * power;
    return std::isfinite(rounded) && rounded > 0 ? rounded : v;
}

std::vector<Element> roundedElements(std::vector<Element> elements, ESeries s)
{
    for (Element &e : elements)
        if (e.isReactive())
            e.value = roundToSeries(e.value, s);
    return elements;
}

} // namespace smith::design
