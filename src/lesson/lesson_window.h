// What a procedure asks of the window that shows the lesson, beyond the
// figures it draws and the texts it writes into the fields: the labels laid
// on the chart at a construction's points, and a look at the state once a
// step has changed it (the window shows what follows from the state: a step
// button's caption, a result caption that may be clicked). No Qt type
// appears here; a test implements it to watch a procedure without a window.
#pragma once

#include "drawing.h"

namespace smith {

// The labels laid on the chart: the three-section line's points A, B and C,
// and the double stub's yA, yA1, yA2, yB1 and yB2.
enum class PointLabel { A, B, C, YA, YA1, YA2, YB1, YB2 };

class LessonWindow
{
public:
    virtual ~LessonWindow() = default;

    // The chart the procedures draw on.
    virtual Drawing &chart() = 0;
    // Lays the label with its corner at (x, y) of the chart's logical frame and shows it.
    virtual void placeLabel(PointLabel label, double x, double y) = 0;
    virtual void hideStubLabels() = 0;  // yA .. yB2
    virtual void hideLayerLabels() = 0; // A, B, C
    // The state has changed: the window shows what follows from it.
    virtual void showState() = 0;

protected:
    LessonWindow() = default;
    LessonWindow(const LessonWindow &) = default;
    LessonWindow &operator=(const LessonWindow &) = default;
};

} // namespace smith
