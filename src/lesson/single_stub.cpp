#include "single_stub.h"

#include "chart_figures.h"
#include "constants.h"
#include "lesson.h"
#include "lesson_window.h"
#include "numtext.h"
#include "smith.h"
#include "stub_common.h"
#include "stubmath.h"

#include <cmath>

namespace smith {

namespace {

// Arc angles of the constant-susceptance circles, as the panel has always used them.
constexpr double kArcUp = 4.71238898037;
constexpr double kArcDown = 1.57079632679;
constexpr double kTiny = 1e-6; // |bA| below this: the load is matched to within drawing accuracy

constexpr Rgb kSusceptanceArc{155, 0, 0};
constexpr Rgb kModulusCircle{100, 100, 100};
constexpr Rgb kTurnArc{250, 250, 0};
constexpr Rgb kSolutionMark{255, 255, 255};

// The lengths to the two solutions, with what the click writes on the way.
struct Lengths {
    FieldAngle theta; // the angle of Γ in [0, 2π)
    double s14, s13;  // angles of A and B on the |Γ| circle
    double lA, lB;    // wavelengths, cut to ten places
};

// Rotation from the load to A and to B, by where the load lies against the
// g = 1 circle: outside it, inside in the upper half (or on the axis), inside
// in the lower half. Each angle passes through its caption before it is
// turned into wavelengths and cut.
std::optional<Lengths> stubLengths(double bA, double theta, double r, double x)
{
    Lengths out{};
    out.s14 = std::atan(2 / bA);
    out.s13 = -std::atan(2 / bA);
    const auto angle = normalizeInField(theta);
    if (!angle)
        return std::nullopt;
    out.theta = *angle;
    const double t = angle->value;
    double toA = t - out.s14, toB = t - out.s13;
    if (r >= 1 && x >= 0)
        toA = t - out.s14 + kTwoPi;
    else if (r >= 1 && x < 0)
        toB = t - out.s13 - kTwoPi;
    const auto shownA = throughText(toA), shownB = throughText(toB);
    if (!shownA || !shownB)
        return std::nullopt;
    out.lA = cut10(*shownA / 4 / kPi);
    out.lB = cut10(*shownB / 4 / kPi);
    if (!std::isfinite(out.lA) || !std::isfinite(out.lB))
        return std::nullopt;
    return out;
}

} // namespace

void SingleStub::calculate(Lesson &lesson, LessonWindow &window, bool impedanceChart)
{
    if (!(lesson.pointReady() && impedanceChart)) {
        window.hideStubLabels();
        return;
    }
    Fields &fields = lesson.fields;
    const auto in = fields.readAll({Field::GammaModulus, Field::GammaAngle, Field::Resistance, Field::Reactance});
    if (!in)
        return;
    const double m = (*in)[0], theta = (*in)[1], r = (*in)[2], x = (*in)[3];

    window.hideStubLabels();
    if (lesson.constructionShown())
        lesson.clearDown(window, Lesson::Markers::Skip); // abandons a double-stub procedure under way
    lesson.constructionState = Construction::Shown;
    // A load on the rim has no finite solution: nothing is computed.
    if (!(m >= 0 && m < 1))
        return;

    // bA is read back from its caption: the figures and the lengths use the digits it shows.
    fields.put(Field::SingleStubSusceptanceA, 2 * m / std::sqrt(1 - m * m));
    const double bA = parseNumber(fields.text(Field::SingleStubSusceptanceA)).value_or(0);
    Drawing &c = window.chart();
    if (bA > kTiny) {
        const float radius = float(kChartRadius / std::fabs(bA));
        c.arc(kChartSize, float(kChartCentre - kChartRadius / bA), radius, kSusceptanceArc,
            float(kArcUp - 2 * std::atan(bA)), float(kArcUp));
        c.arc(kChartSize, float(kChartCentre + kChartRadius / bA), radius, kSusceptanceArc, float(kArcDown),
            float(kArcDown - 2 * std::atan(-bA)));
    }
    if (bA > -kTiny && bA < kTiny)
        drawAxis(c, colours::pointCircle);
    fields.put(Field::SingleStubSusceptanceB, -bA);

    // A matched load (bA = 0) has no solution angle: its lengths stay as they
    // were and the length captions are not enabled.
    const auto lengths = bA != 0 ? stubLengths(bA, theta, r, x) : std::nullopt;
    if (lengths) {
        s14 = lengths->s14;
        s13 = lengths->s13;
        if (lengths->theta.changed)
            fields.put(Field::GammaAngle, lengths->theta.value);
    }
    cutCaption(fields, Field::SingleStubSusceptanceB);
    cutCaption(fields, Field::SingleStubSusceptanceA);
    if (lengths) {
        fields.put(Field::SingleStubLengthA, lengths->lA);
        fields.put(Field::SingleStubLengthB, lengths->lB);
        m_lengthsShown = true;
        window.showState();
    }
    drawUnitConductance(c);
}

void SingleStub::showSolution(Lesson &lesson, LessonWindow &window, Solution which, bool impedanceChart)
{
    if (!impedanceChart)
        return;
    Fields &fields = lesson.fields;
    const auto in = fields.readAll({Field::GammaModulus, Field::GammaAngle, Field::Resistance, Field::Reactance});
    if (!in)
        return;
    const double m = (*in)[0], r = (*in)[2], x = (*in)[3];
    const bool a = which == Solution::A;
    const auto l = parseNumber(fields.text(a ? Field::SingleStubLengthA : Field::SingleStubLengthB));
    if (!l)
        return;

    Drawing &c = window.chart();
    if (lesson.constructionShown()) {
        c.clear();
        lesson.constructionState = Construction::None;
        lesson.drawChart(c);
    }
    lesson.constructionState = Construction::Shown;
    c.circle(kChartCentre, kChartCentre, float(m * kChartRadius), kModulusCircle);

    // The arc from the solution point counterclockwise back to the load: the
    // path of the load turning toward the generator.
    if (const auto angle = normalizeInField((*in)[1])) {
        if (angle->changed)
            fields.put(Field::GammaAngle, angle->value);
        const double theta = angle->value;
        const double turned = theta - 4 * kPi * *l;
        double start = turned;
        double radius = m * kChartRadius;
        if (r < 1) {
            if (!a)
                start = turned + kTwoPi;
        } else if (x >= 0) {
            start = turned + kTwoPi;
        } else {
            start = std::fabs(turned);
            if (a)
                radius = m * kChartRadius + 2;
        }
        // GammaAngle edited since the lengths were computed can put the start
        // outside one turn: it is brought back into [0, 2π). Angles that no
        // turn brings there (a field holding a huge angle) draw no arc.
        if (start < 0 || start > kTwoPi)
            start = normalizeAngle(start).value_or(start);
        if (start >= 0 && start <= kTwoPi && theta >= 0 && theta <= kTwoPi)
            c.arc(kChartCentre, kChartCentre, float(radius), kTurnArc, float(start), float(theta));
    }

    const double mark = a ? s13 : s14;
    c.circle(float(kChartCentre + kChartRadius * m * std::cos(mark)),
        float(kChartCentre + kChartRadius * m * std::sin(mark)), 25, kSolutionMark);
}

void SingleStub::clear(Lesson &lesson, LessonWindow &window)
{
    for (const Field caption : {Field::SingleStubSusceptanceB, Field::SingleStubSusceptanceA, Field::SingleStubLengthA,
             Field::SingleStubLengthB})
        lesson.fields.setText(caption, "0");
    m_lengthsShown = false;
    window.showState();
}

} // namespace smith
