// Form2: the voltage standing wave in front of the load, with its first
// maximum and minimum marked on a click.
#pragma once

#include "drawing.h"

#include "secondary.h"

namespace smith {

class Canvas;
class ClickLabel;

class Form2 : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit Form2(Form1 &form1);

    Canvas *Pic1 = nullptr;
    ClickLabel *Label1 = nullptr;
    ClickLabel *Label2 = nullptr;

    // The standing wave of the main window's current point, one twip a point.
    void drawCurve(Rgb colour);
    // A click on the picture: the curve again in white, the lines and ticks at
    // the first maximum and minimum, and the relative voltages.
    void markExtremes();
};

} // namespace smith
