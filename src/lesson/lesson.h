// The lesson of the main window without its widgets: where the current point
// stands, which procedure runs and at which step, and the variables each
// calculator keeps between its clicks. No Qt type appears here: the window
// shows this state and forwards its input, and a test drives it without one.
#pragma once

#include "double_stub.h"
#include "drawing.h"
#include "fields.h"
#include "layered_line.h"
#include "single_stub.h"

#include <vector>

namespace smith {

// Whether the current point follows the pointer or is held where it was clicked (`moud`).
enum class PointState { Free = 0, Picked = 1 };

// Whether the pointer moves a free point ("鼠标跟踪"); on at start.
enum class Tracking { Off = 0, On = 1 };

// Which chart is drawn: impedances (z) or admittances (y, the z chart turned half a turn).
enum class ChartMode { Impedance = 0, Admittance = 1 };

// Whether a procedure's construction is on the canvas (`res`): the next
// conversion clears it first.
enum class Construction { None = 0, Shown = 1 };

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
    bool pointPicked() const { return pointState == PointState::Picked; }
    // The point may be matched or moved along a line: it is held and the
    // three-section line is not on the chart.
    bool pointReady() const { return pointPicked() && layered.lastStep == LayeredStep::Off; }
    // The pointer may move the point: tracking is on, the point free and the
    // three-section line off.
    bool pointTracks() const
    {
        return tracking == Tracking::On && pointState == PointState::Free && layered.lastStep == LayeredStep::Off;
    }
    bool constructionShown() const { return constructionState == Construction::Shown; }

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

    PointState pointState = PointState::Free;
    Tracking tracking = Tracking::On;
    Construction constructionState = Construction::None;
    // The chart shown; a fresh start (复位) leaves it as it is.
    ChartMode chart = ChartMode::Impedance;
    bool impedanceChart() const { return chart == ChartMode::Impedance; }
    // The angle of Γ the last construction ended at, and the modulus it kept.
    double lastAngle = 0, lastModulus = 0;
    // The last point drawn: r, x, |Γ| and the angle of Γ.
    double drawnR = 0, drawnX = 0, drawnModulus = 0, drawnAngle = 0;

    DoubleStub doubleStub;
    SingleStub singleStub;
    LayeredLine layered;
};

} // namespace smith
