// Form5: the wave sketch on both sides of the first interface of the
// three-section line, with the ratio of the two amplitudes.
#pragma once

#include "layered_math.h"
#include "lesson.h"
#include "secondary.h"

namespace smith {

class Canvas;
class ClickLabel;

class Form5 : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit Form5(Form1 &form1);

    Canvas *Picture1 = nullptr;
    ClickLabel *Label1 = nullptr;
    ClickLabel *Label2 = nullptr;

    // Draws the wave in medium 1, the ratio and the wave in medium 2: the
    // sketch's numbers, and the angle of ΓC and the wave numbers as the
    // lesson's fifth step left them.
    void drawSketch(const layered::Sketch &s, const Lesson &lesson);

protected:
    // Closed: the lesson's procedure goes back to its start.
    void handBackSteps() override;
};

} // namespace smith
