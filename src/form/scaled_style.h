// The fonts the layout tables name, and the application's style, which grows
// indicators with the scale of their window.
#pragma once

#include <QFont>

namespace smith {

struct Font {
    const char *face = "宋体";
    double points = 9;
    bool bold = false;
};

int pointsToPixels(double points);

// Fonts named in the tables map onto installed CJK faces.
void installFontSubstitutions();
// A style that grows indicators (option buttons, check boxes) with the scale
// of the window they are in; installed once for the application.
void installScaledStyle();
QFont fontFor(const Font &f);

} // namespace smith
