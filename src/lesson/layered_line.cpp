#include "layered_line.h"

#include "chart_figures.h"
#include "constants.h"
#include "lesson.h"
#include "lesson_window.h"
#include "numtext.h"
#include "smith.h"

#include <cmath>

namespace smith {

namespace {

using layered::Polarization;
using R = LayeredRefusal;

constexpr Rgb kConstruction{200, 200, 200}; // points A and B and their radii
constexpr Rgb kPointC{100, 200, 250};

// Results are shown cut to ten places; a value whose cut has no text is
// refused before anything changes.
bool showable(double v) { return formatNumber(cut10(v)).has_value(); }

void putCut(Fields &fields, Field f, double v) { fields.put(f, cut10(v)); }

// |Γ| of a passive load is at most 1; beyond rounding it says the digits are lost.
bool passive(double gammaModulus) { return gammaModulus <= 1 + 1e-9; }

// Whether the wave propagates in all three media: ki² > kx² in each.
bool propagates(double er1, double er2, double er3, double theta)
{
    const double kx = std::sin(theta) * std::sqrt(er1);
    for (double er : {er1, er2, er3})
        if (!(er > 0) || !(std::sqrt(er) * std::sqrt(er) - kx * kx > 0))
            return false;
    return true;
}

} // namespace

LayeredStep next(LayeredStep s) { return s == LayeredStep::Back ? LayeredStep::Off : LayeredStep(int(s) + 1); }

LayeredButton LayeredLine::button() const
{
    if (lastStep == LayeredStep::Back || m_sketchOpen)
        return LayeredButton::Done;
    return lastStep == LayeredStep::Off ? LayeredButton::Calculate : LayeredButton::Next;
}

void LayeredLine::reset()
{
    lastStep = LayeredStep::Off;
    m_refusal = R::None;
    m_sketchOpen = false;
}

// Each step computes everything first and says why when it has no value;
// only then does it change the lesson and the drawing.

LayeredRefusal LayeredLine::stepA(Lesson &lesson, LessonWindow &window, const double *in, Polarization p)
{
    const double er1 = in[0], er2 = in[1], er3 = in[2], theta = in[3];
    const auto a = layered::pointA(er1, er2, er3, theta, p);
    if (!a)
        return propagates(er1, er2, er3, theta) ? R::OutOfRange : R::NoWave;
    if (!showable(a->ra1 * a->z2))
        return R::OutOfRange;
    Drawing &c = window.chart();
    c.clear();
    drawGrid(c);
    drawRim(c);
    k1 = a->k1;
    k2 = a->k2;
    k3 = a->k3;
    kx = a->kx;
    kz1 = a->kz1;
    kz2 = a->kz2;
    kz3 = a->kz3;
    z1 = a->z1;
    z2 = a->z2;
    z3 = a->z3;
    ra1 = a->ra1;
    c.circle(a->ax, kChartCentre, 20, kConstruction);
    c.line(kChartCentre, kChartCentre, a->ax, kChartCentre, kConstruction);
    window.placeLabel(PointLabel::A, a->ax, kChartCentre);
    lesson.lastModulus = a->mo;
    putCut(lesson.fields, Field::LayeredLeft, ra1 * z2);
    lesson.fields.setText(Field::LayeredRight, "0");
    return R::None;
}

LayeredRefusal LayeredLine::stepB(Lesson &lesson, LessonWindow &window, double d)
{
    const auto b = layered::pointB(lesson.lastModulus, ra1, d);
    if (!b) {
        const double phi = (ra1 >= 1 ? 0 : kPi) - d;
        return std::isfinite(phi) && 1 - lesson.lastModulus * std::cos(phi) == 0 ? R::OpenCircuit : R::OutOfRange;
    }
    if (!showable(b->f1 * z2) || !showable(b->f2 * z2))
        return R::OutOfRange;
    // A negative resistance at B would be |ΓB| > 1: only lost digits give one.
    if (b->f1 < 0)
        return R::NotPassive;
    f1 = b->f1;
    f2 = b->f2;
    putCut(lesson.fields, Field::LayeredLeft, f1 * z2);
    putCut(lesson.fields, Field::LayeredRight, f2 * z2);
    Drawing &c = window.chart();
    const Point p = gammaPoint(b->m, b->phi);
    c.circle(p.x, p.y, 20, kConstruction);
    c.line(kChartCentre, kChartCentre, p.x, p.y, kConstruction);
    c.circle(kChartCentre, kChartCentre, kChartRadius * b->m, Rgb{250, 100, 0});
    c.line(0, kChartCentre, p.x, p.y, Rgb{150, 0, 150});
    window.placeLabel(PointLabel::B, p.x, p.y);
    return R::None;
}

LayeredRefusal LayeredLine::stepC(Lesson &lesson, LessonWindow &window)
{
    const auto g = layered::pointC(f1, f2, z1, z2, lesson.lastAngle);
    if (!g || !showable(g->mo) || !showable(g->fuj))
        return R::OutOfRange;
    if (!passive(g->mo))
        return R::NotPassive;
    f1 = g->f1;
    f2 = g->f2;
    lesson.lastModulus = g->mo;
    lesson.lastAngle = g->fuj;
    Drawing &c = window.chart();
    const Point p = gammaPoint(lesson.lastModulus, lesson.lastAngle);
    c.circle(p.x, p.y, 20, kPointC);
    c.line(kChartCentre, kChartCentre, p.x, p.y, kPointC);
    c.circle(kChartCentre, kChartCentre, kChartRadius * lesson.lastModulus, Rgb{250, 250, 0});
    window.placeLabel(PointLabel::C, p.x, p.y);
    m_plusJ = false; // modulus and angle: no "+j" between them
    putCut(lesson.fields, Field::LayeredLeft, lesson.lastModulus);
    putCut(lesson.fields, Field::LayeredRight, lesson.lastAngle);
    c.line(0, kChartCentre, p.x, p.y, Rgb{150, 100, 150});
    return R::None;
}

LayeredRefusal LayeredLine::stepFront(Lesson &lesson)
{
    const double a = f1 * z1, b = f2 * z1;
    const auto g = layered::gammaFront(a, b, z1);
    if (!g || !showable(g->re) || !showable(g->im))
        return R::OutOfRange;
    if (!passive(std::hypot(g->re, g->im)))
        return R::NotPassive;
    m_plusJ = true;
    ac = a;
    bc = b;
    putCut(lesson.fields, Field::LayeredLeft, g->re);
    putCut(lesson.fields, Field::LayeredRight, g->im);
    return R::None;
}

LayeredRefusal LayeredLine::stepBack(Lesson &lesson)
{
    const auto g = layered::gammaBack(z2, ra1);
    if (!g || !showable(*g))
        return R::OutOfRange;
    if (!passive(std::fabs(*g)))
        return R::NotPassive;
    putCut(lesson.fields, Field::LayeredLeft, *g);
    lesson.fields.setText(Field::LayeredRight, "0");
    return R::None;
}

void LayeredLine::stepClear(Lesson &lesson, LessonWindow &window)
{
    window.hideLayerLabels();
    window.chart().clear();
    lesson.drawChart(window.chart());
    lesson.fields.setText(Field::LayeredLeft, "0");
    lesson.fields.setText(Field::LayeredRight, "0");
}

void LayeredLine::click(Lesson &lesson, LessonWindow &window, Polarization p)
{
    if (lesson.doubleStub.lastStep != DoubleStubStep::Off)
        return;
    const LayeredStep step = next(lastStep);
    // The step's inputs are read before anything changes: a field that does
    // not hold a number is marked and the click does nothing else.
    std::optional<std::vector<double>> in;
    if (step == LayeredStep::PointA) {
        in = lesson.fields.readAll(
            {Field::Permittivity1, Field::Permittivity2, Field::Permittivity3, Field::IncidenceAngle});
        if (!in)
            return;
    } else if (step == LayeredStep::PointB) {
        in = lesson.fields.readAll({Field::SlabPhase});
        if (!in)
            return;
    }

    // A step that has no value here (a wave that cannot propagate, the
    // open-circuit point, digits lost) changes nothing, not even the counter,
    // and the button tells why until a step is taken.
    LayeredRefusal why = R::None;
    switch (step) {
    case LayeredStep::PointA:
        why = stepA(lesson, window, in->data(), p);
        break;
    case LayeredStep::PointB:
        why = stepB(lesson, window, (*in)[0]);
        break;
    case LayeredStep::PointC:
        why = stepC(lesson, window);
        break;
    case LayeredStep::Front:
        why = stepFront(lesson);
        break;
    case LayeredStep::Back:
        why = stepBack(lesson);
        break;
    case LayeredStep::Off:
        stepClear(lesson, window);
        break;
    }
    m_refusal = why;
    if (why == R::None) {
        window.hideStubLabels();
        lesson.constructionState = Construction::None;
        lastStep = step;
        m_named = step;
        // The headings of the last step shown stay over the cleared results.
        if (step != LayeredStep::Off)
            m_headings = step;
    }
    window.showState();
}

std::optional<layered::Sketch> LayeredLine::openSketch(const Lesson &lesson)
{
    if (lastStep != LayeredStep::Back)
        return std::nullopt;
    const auto s = layered::sketch(z1, z2, f1, f2, lesson.lastModulus, lesson.lastAngle);
    if (!s)
        return std::nullopt;
    lastStep = LayeredStep::Off;
    m_sketchOpen = true;
    return s;
}

void LayeredLine::closeSketch(Lesson &lesson, LessonWindow &window)
{
    m_sketchOpen = false;
    window.hideLayerLabels();
    lesson.fields.setText(Field::LayeredLeft, "0");
    lesson.fields.setText(Field::LayeredRight, "0");
    m_named = LayeredStep::Off;
    window.showState();
}

} // namespace smith
