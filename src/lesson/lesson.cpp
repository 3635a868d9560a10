/*
 * Implements the lesson's own state changes: the reset to a fresh start, the chart redraw from the
 * current fields and the last point drawn, the clear-down of a construction through the window,
 * the point and tracking toggles, and the export of the state as named numbers. drawChart reads
 * the four point fields on each call, so it shows whatever they hold at that moment.
 */
#include "lesson.h"

#include "chart_figures.h"
#include "lesson_window.h"

namespace smith {

void Lesson::reset()
{
    pointState = PointState::Free;
    constructionState = Construction::None;
    doubleStub.lastStep = DoubleStubStep::Off;
    layered.reset();
    // Only the angle goes back to 0; lastModulus keeps its value through a reset.
    lastAngle = 0;
    // The fresh start's point, whose results are the zeros it shows.
    fields.newPoint();
    fields.resetCaptions();
}

void Lesson::drawChart(Drawing &chart) const
{
    const FieldPoint current{fields.value(Field::Resistance), fields.value(Field::Reactance),
        fields.value(Field::GammaModulus), fields.value(Field::GammaAngle)};
    smith::drawChart(chart, current, ChartPoint{drawnR, drawnX, drawnModulus, drawnAngle});
}

void Lesson::clearDown(LessonWindow &window, Markers markers)
{
    window.chart().clear();
    constructionState = Construction::None;
    doubleStub.stop(*this);
    // The window is told after the construction flag is cleared and the double stub stopped, so
    // what it shows already follows the cleared state.
    window.showState();
    // Markers::Before hides the stub labels ahead of the redraw, After once it is done, and Skip
    // leaves them as they are.
    if (markers == Markers::Before)
        window.hideStubLabels();
    drawChart(window.chart());
    if (markers == Markers::After)
        window.hideStubLabels();
}

void Lesson::forgetLastPoint()
{
    drawnR = 1;
    // With drawnR = 1 this is z = 1 + j0, the chart centre, where |Γ| and its angle are 0.
    drawnX = drawnModulus = drawnAngle = 0;
}

void Lesson::togglePoint() { pointState = pointPicked() ? PointState::Free : PointState::Picked; }

void Lesson::toggleTracking() { tracking = tracking == Tracking::On ? Tracking::Off : Tracking::On; }

std::vector<Lesson::Variable> Lesson::variables() const
{
    const DoubleStub &d = doubleStub;
    const LayeredLine &l = layered;
    // Each enum is cast to its underlying number: for example, constructionState Shown gives res =
    // 1 and pointState Picked gives moud = 1.
    return {
        {"res", double(constructionState)},
        {"ct", double(d.lastStep)},
        {"Cc", double(l.lastStep)},
        {"moud", double(pointState)},
        {"fuj", lastAngle},
        {"t1", drawnR},
        {"t2", drawnX},
        {"t3", drawnModulus},
        {"t4", drawnAngle},
        {"s1", d.s1},
        {"s2", d.s2},
        {"s3", d.s3},
        {"s4", d.s4},
        {"s5", d.s5},
        {"s6", d.s6},
        {"s7", d.s7},
        {"s8", d.s8},
        {"s9", d.s9},
        {"s10", d.s10},
        {"s11", d.s11},
        {"s12", d.s12},
        {"sa", d.sa},
        {"sb", d.sb},
        {"sc", d.sc},
        {"sx", d.sx},
        {"sy", d.sy},
        {"sr", d.sr},
        {"s13", singleStub.s13},
        {"s14", singleStub.s14},
        {"kz1", l.kz1},
        {"kz2", l.kz2},
        {"kz3", l.kz3},
        {"z1", l.z1},
        {"z2", l.z2},
        {"z3", l.z3},
        {"k1", l.k1},
        {"k2", l.k2},
        {"k3", l.k3},
        {"kx", l.kx},
        {"f1", l.f1},
        {"f2", l.f2},
        {"ra1", l.ra1},
        {"ac", l.ac},
        {"bc", l.bc},
        {"mo", lastModulus},
    };
}

} // namespace smith
