// The lesson of the main window without its widgets: where the current point
// stands, which procedure runs and at which step, and the variables each
// calculator keeps between its clicks. No Qt type appears here: the window
// shows this state and forwards its input, and a test drives it without one.
#pragma once

#include "double_stub.h"
#include "fields.h"
#include "single_stub.h"

#include <vector>

namespace smith {

// Whether the current point follows the pointer or is held where it was clicked (`moud`).
enum class PointState { Free = 0, Picked = 1 };

// Whether the pointer moves a free point ("鼠标跟踪"); on at start.
enum class Tracking { Off = 0, On = 1 };

// Whether a procedure's construction is on the canvas (`res`): the next
// conversion clears it first.
enum class Construction { None = 0, Shown = 1 };

// The three-section line: the step last shown (`Cc`). While it is not Off
// the chart belongs to that construction and the point does not track.
enum class LayeredStep {
    Off = 0,
    PointA = 1, // the third section as the second's load
    PointB = 2, // A moved along the second section by d
    PointC = 3, // B seen from the first section
    Front = 4,  // the reflection at z = 0-
    Back = 5,   // the reflection at z = d-; the wave sketch may follow
};

// The step after `s`, back to Off after the last.
LayeredStep next(LayeredStep s);

// What the three-section line keeps between its steps.
struct LayeredState {
    LayeredStep Cc = LayeredStep::Off;
    double k1 = 0, k2 = 0, k3 = 0;    // the wave numbers of the sections
    double kx = 0;                    // the common tangential wave number
    double kz1 = 0, kz2 = 0, kz3 = 0; // the normal wave numbers
    double z1 = 0, z2 = 0, z3 = 0;    // the sections' wave impedances
    double ra1 = 0;                   // z3 / z2, the load of the second section
    double f1 = 0, f2 = 0;            // normalized resistance and reactance at B, then at C
    double ac = 0, bc = 0;            // resistance and reactance at C in the first section's terms
};

class Drawing;
class LessonWindow;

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

    // The chart redraw: the grid, the last point drawn erased, the current
    // point's figures (a field without a number leaves its figures out).
    void drawChart(Drawing &chart) const;
    // The clear-down of a procedure's drawing: the chart cleared and redrawn,
    // no construction shown, the double-stub procedure stopped. The stub
    // labels are hidden before the redraw, after it, or left to the caller.
    enum class Markers { Before, After, Skip };
    void clearDown(LessonWindow &window, Markers markers);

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

    DoubleStub doubleStub;
    SingleStub singleStub;
    LayeredState layered;
};

} // namespace smith
