// Shunt double-stub matching on the lesson, one step per click of the
// panel's step button: the point YA and the circle G1, the circle G2, the
// blind zone, the two intersections of G1 with G2 and the two points where
// they reach the g = 1 circle, then the clear.
#pragma once

#include <functional>

namespace smith {

class Lesson;
class LessonWindow;
class Drawing;

// The double-stub procedure: the step last shown (`ct`). After the sixth the
// next click clears the drawing and starts again.
enum class DoubleStubStep {
    Off = 0,
    LoadAndG1 = 1,     // the point YA and the circle G1 through it
    G2 = 2,            // the g = 1 circle turned toward the load by lAB
    BlindZone = 3,     // the boundary of the loads no stub pair matches
    Intersections = 4, // YA1 and YA2, where G1 meets G2
    FirstMatch = 5,    // YA1 turned to YB1 on g = 1
    SecondMatch = 6,   // YA2 turned to YB2
};

// The step after `s`, back to Off after the last.
DoubleStubStep next(DoubleStubStep s);

class DoubleStub
{
public:
    // The next step for a picked point, off the three-section line. A step
    // whose fields do not hold numbers, or that has no finite value, changes
    // nothing: the step stays where it was.
    void step(Lesson &lesson, LessonWindow &window);

    // The procedure abandoned: no step shown, the results' captions 0.
    void stop(Lesson &lesson);

    // The caption of the step button, which follows from the step: "开始"
    // before the first, "下一步" between, "完成" after the last.
    enum class Caption { Start, Next, Done };
    Caption caption() const;

    // The load cannot be matched with this spacing (it lies in the blind
    // zone, or G1 and G2 do not meet): the window warns. Called while the
    // drawing is still on the chart, before the procedure is stopped.
    std::function<void()> blindZone;

    DoubleStubStep lastStep = DoubleStubStep::Off;
    double s1 = 0, s2 = 0;           // conductance and susceptance at YA
    double sx = 0, sy = 0;           // cos and sin of 4π·lAB
    double sr = 0;                   // the radius of G1, doubled
    double sa = 0, sb = 0, sc = 0;   // the quadratic whose roots are the intersections
    double s3 = 0, s5 = 0;           // YA1, the first intersection of G1 and G2, in doubled units
    double s4 = 0, s6 = 0;           // YA2, the second
    double s7 = 0, s8 = 0;           // modulus and angle of YB1 (YB2) on g = 1
    double s10 = 0;                  // its susceptance, which the second stub cancels
    double s9 = 0, s11 = 0, s12 = 0; // never set: answered by name, always 0

private:
    void begin(Lesson &lesson, DoubleStubStep step);
    void blindExit(Lesson &lesson, LessonWindow &window);
    void stepClear(Lesson &lesson, LessonWindow &window);
    bool stepYA(Lesson &lesson, LessonWindow &window);
    bool stepG2(Lesson &lesson, LessonWindow &window);
    bool stepBlindZone(Lesson &lesson, LessonWindow &window);
    bool stepIntersections(Lesson &lesson, LessonWindow &window);
    bool stepSecondStub(Lesson &lesson, LessonWindow &window, bool first);
    // Clears the chart, redraws it and draws the first step's figures: the
    // circle G1 through YA, the radius lines of the load and of YA, the axis.
    void drawLoadAndG1(Lesson &lesson, Drawing &chart) const;
};

} // namespace smith
