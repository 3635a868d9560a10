// Shunt single-stub matching on the lesson: "计算" of the single-stub panel
// finds the susceptances and the lengths of the two solutions, and a click
// on a length shows how the load turns to that solution.
#pragma once

namespace smith {

class Lesson;
class LessonWindow;

class SingleStub
{
public:
    // "计算": the susceptances at A and B (SingleStubSusceptanceA, SingleStubSusceptanceB) and the lengths
    // to them (SingleStubLengthA, SingleStubLengthB), for a picked point in the impedance chart.
    void calculate(Lesson &lesson, LessonWindow &window, bool impedanceChart);

    // A click on a length: the |Γ| circle, the turn from that solution back
    // to the load, and the solution's mark.
    enum class Solution { A, B };
    void showSolution(Lesson &lesson, LessonWindow &window, Solution which, bool impedanceChart);

    // A press on the chart: the results back to 0 and the lengths no longer clickable.
    void clear(Lesson &lesson, LessonWindow &window);

    // Whether the lengths are shown as solutions that may be clicked: from the
    // first successful calculation until a press on the chart.
    bool lengthsShown() const { return m_lengthsShown; }

    // The angles of the solutions on the |Γ| circle, as the last successful
    // calculation found them (B's in s13, A's in s14).
    double s13 = 0, s14 = 0;

private:
    bool m_lengthsShown = false;
};

} // namespace smith
