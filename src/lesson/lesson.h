// The lesson of the main window without its widgets: where the current point
// stands, which procedure runs and at which step, and the variables each
// calculator keeps between its clicks. No Qt type appears here: the window
// shows this state and forwards its input, and a test drives it without one.
#pragma once

#include "drawing.h"
#include "fields.h"
#include "layered_line.h"

#include <vector>

namespace smith {

// Whether the current point follows the pointer or is held where it was clicked (`moud`).
enum class PointState { Free = 0, Picked = 1 };

// Whether the pointer moves a free point ("鼠标跟踪"); on at start.
enum class Tracking { Off = 0, On = 1 };

// Whether a procedure's construction is on the canvas (`res`): the next
// conversion clears it first.
enum class Construction { None = 0, Shown = 1 };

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

// What the double-stub procedure keeps between its steps. The intersections
// are in doubled units, the rim at radius 2.
struct DoubleStubState {
    DoubleStubStep ct = DoubleStubStep::Off;
    double s1 = 0, s2 = 0;           // conductance and susceptance at YA
    double sx = 0, sy = 0;           // cos and sin of 4π·lAB
    double sr = 0;                   // the radius of G1, doubled
    double sa = 0, sb = 0, sc = 0;   // the quadratic whose roots are the intersections
    double s3 = 0, s5 = 0;           // YA1, the first intersection of G1 and G2
    double s4 = 0, s6 = 0;           // YA2, the second
    double s7 = 0, s8 = 0;           // modulus and angle of YB1 (YB2) on g = 1
    double s10 = 0;                  // its susceptance, which the second stub cancels
    double s9 = 0, s11 = 0, s12 = 0; // never set: answered by name, always 0
};
// What the single-stub calculation keeps: the stubs' lengths of its two solutions.
struct SingleStubState {
    double s13 = 0, s14 = 0;
};

class Lesson
{
public:
    // The procedures of a fresh start: the point free, no construction, no
    // procedure under way, the results' captions 0. The last point drawn is
    // kept, for the redraw that erases it.
    void reset();
    // The last point drawn becomes the one the chart starts with (z = 1, Γ = 0).
    void forgetLastPoint();

    // A click on the chart: a free point is held, a held one freed.
    void togglePoint();
    // The tracking switch: on becomes off, off on.
    void toggleTracking();
    bool pointPicked() const { return moud == PointState::Picked; }
    // The point may be matched or moved along a line: it is held and the
    // three-section line is not on the chart.
    bool pointReady() const { return pointPicked() && layered.Cc == LayeredStep::Off; }
    // The pointer may move the point: tracking is on, the point free and the
    // three-section line off.
    bool pointTracks() const
    {
        return tracking == Tracking::On && moud == PointState::Free && layered.Cc == LayeredStep::Off;
    }
    bool constructionShown() const { return res == Construction::Shown; }

    // The chart redraw: the grid, the last drawn point erased, the current
    // point (as its fields hold it) drawn.
    void drawChart(Drawing &d) const;

    // A variable by the name the lesson has always given it, as a number.
    struct Variable {
        const char *name;
        double value;
    };
    std::vector<Variable> variables() const;

    // The fields of the current point and the results' captions, as text.
    Fields fields;

    PointState moud = PointState::Free;
    Tracking tracking = Tracking::On;
    Construction res = Construction::None;
    // The angle of Γ the last construction ended at, and the modulus it kept.
    double fuj = 0, mo = 0;
    // The last point drawn: r, x, |Γ| and the angle of Γ.
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0;

    DoubleStubState doubleStub;
    SingleStubState singleStub;
    LayeredLine layered;
};

} // namespace smith
