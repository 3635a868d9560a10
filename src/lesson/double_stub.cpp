#include "double_stub.h"

#include "chart_figures.h"
#include "constants.h"
#include "lesson.h"
#include "lesson_window.h"
#include "numtext.h"
#include "stub_common.h"
#include "stubmath.h"

#include <cmath>
#include <initializer_list>

namespace smith {

namespace {

constexpr Rgb kConductanceCircle{200, 0, 0}; // G1 and G2
constexpr Rgb kLoadRadius{255, 255, 255};
constexpr Rgb kYaRadius{200, 200, 200};
constexpr Rgb kBoundary{100, 0, 0};
constexpr Rgb kFirstStub{255, 155, 155};
constexpr Rgb kSecondStub{255, 255, 155};
constexpr double kQuarterWaveSy = 1e-8; // |sin 4π·lAB| below this: G2 is taken as the quarter-wave circle

bool finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// A result through its caption and cut to ten places, as it will be shown.
std::optional<double> shownResult(double v)
{
    const auto text = throughText(v);
    if (!text)
        return std::nullopt;
    return throughText(cut10(*text));
}

} // namespace

DoubleStubStep next(DoubleStubStep s)
{
    return s == DoubleStubStep::SecondMatch ? DoubleStubStep::Off : DoubleStubStep(int(s) + 1);
}

DoubleStub::Caption DoubleStub::caption() const
{
    switch (lastStep) {
    case DoubleStubStep::Off:
        return Caption::Start;
    case DoubleStubStep::SecondMatch:
        return Caption::Done;
    default:
        return Caption::Next;
    }
}

void DoubleStub::stop(Lesson &lesson)
{
    lastStep = DoubleStubStep::Off;
    for (const Field caption : {Field::DoubleStubA2, Field::DoubleStubB2, Field::DoubleStubA1, Field::DoubleStubB1})
        lesson.fields.setText(caption, "0");
}

// The click goes ahead: a procedure drawing is on the canvas and the counter
// shows the step that runs.
void DoubleStub::begin(Lesson &lesson, DoubleStubStep step)
{
    lesson.constructionState = Construction::Shown;
    lastStep = step;
}

// The procedure ends without a match: the window warns while the drawing is
// still there, then the procedure stops and its labels go.
void DoubleStub::blindExit(Lesson &lesson, LessonWindow &window)
{
    if (blindZone)
        blindZone();
    stop(lesson);
    window.showState();
    window.hideStubLabels();
}

void DoubleStub::stepClear(Lesson &lesson, LessonWindow &window)
{
    begin(lesson, DoubleStubStep::Off);
    window.showState();
    window.hideStubLabels();
    stop(lesson);
    window.chart().clear();
    lesson.drawChart(window.chart());
}

// Step 1: the load turned toward the generator by l is YA; G1 is the
// constant-conductance circle through it.
bool DoubleStub::stepYA(Lesson &lesson, LessonWindow &window)
{
    const auto in = lesson.fields.readAll({Field::GammaAngle, Field::StubDistance, Field::GammaModulus});
    if (!in)
        return false;
    const double theta = (*in)[0], l = (*in)[1], m = (*in)[2];
    const double lastAngle = theta - l * 4 * kPi;
    const double x = m * std::cos(lastAngle), y = m * std::sin(lastAngle);
    const double g = gridConductance(x, y);
    const double b = (m == 0 || lastAngle == 0) ? 0 : gridSusceptance(x, y);
    // YA at the open-circuit point Γ = 1 has no finite conductance and G1 no
    // finite circle: the step does not run.
    if (!finite({lastAngle, g, b, kChartRadius / (g + 1), kChartRadius * g / (g + 1)}))
        return false;

    begin(lesson, DoubleStubStep::LoadAndG1);
    window.showState();
    lesson.lastAngle = lastAngle;
    s1 = g;
    s2 = b;
    drawLoadAndG1(lesson, window.chart());
    drawUnitConductance(window.chart());
    window.placeLabel(PointLabel::YA, m * kChartRadius * std::cos(lastAngle) + kChartCentre,
        kChartCentre - m * kChartRadius * std::sin(lastAngle));
    return true;
}

// Step 2: G2, the g = 1 circle turned toward the load by lAB.
bool DoubleStub::stepG2(Lesson &lesson, LessonWindow &window)
{
    const auto in = lesson.fields.readAll({Field::StubSpacing});
    if (!in)
        return false;
    const double lab = (*in)[0];
    const double cx = kChartCentre + kChartRadius * std::cos(4 * kPi * lab) / 2,
                 cy = kChartCentre + kChartRadius * std::sin(-4 * kPi * lab) / 2;
    if (!finite({cx, cy}))
        return false;
    begin(lesson, DoubleStubStep::G2);
    window.chart().circle(float(cx), float(cy), kUnitRealPartRadius, kConductanceCircle);
    return true;
}

// Step 3: the blind zone of this spacing, the loads whose YA has a conductance
// above 2/(1 − cos 4π·lAB); its boundary is drawn, and a load inside it ends
// the procedure.
bool DoubleStub::stepBlindZone(Lesson &lesson, LessonWindow &window)
{
    const auto in = lesson.fields.readAll({Field::StubSpacing});
    if (!in)
        return false;
    const double c = std::cos(4 * kPi * (*in)[0]);
    if (!std::isfinite(c))
        return false;
    const double rb = (1 - c) / (3 - c);
    begin(lesson, DoubleStubStep::BlindZone);
    window.chart().circle(float(kChartSize - kChartRadius * rb), kChartCentre, float(kChartRadius * rb), kBoundary);
    if (rb > 1 / (s1 + 1))
        blindExit(lesson, window);
    return true;
}

// Step 4: YA1 and YA2, where G1 meets G2, in doubled units (rim radius 2),
// and the first stub's susceptances bA1 and bA2.
bool DoubleStub::stepIntersections(Lesson &lesson, LessonWindow &window)
{
    Fields &fields = lesson.fields;
    const auto in = fields.readAll({Field::StubSpacing});
    if (!in)
        return false;
    const double lab = (*in)[0];
    const double cs = std::cos(lab * 4 * kPi), sn = std::sin(lab * 4 * kPi), r = (1 / (s1 + 1)) * 2;
    if (!finite({cs, sn, r}))
        return false;

    double a = sa, b = sb, c = sc, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    bool meet = false;
    if (std::fabs(sn) > kQuarterWaveSy) {
        // The common chord k·x + 2·sy·y + q = 0 put into G1.
        const double k = 2 * cs - 4 + 2 * r, q = 4 - 4 * r;
        a = (k * k / 4) / (sn * sn) + 1;
        b = (k * 2 * q / 4) / (sn * sn) + (2 - r) * (-2);
        c = (q * q / 4) / (sn * sn) + (2 - r) * (2 - r) - r * r;
        if (const auto root = rootOfRounded(b * b - 4 * a * c, b * b)) {
            x1 = (-b + *root) / 2 / a;
            x2 = (-b - *root) / 2 / a;
            y1 = -(k * x1 + q) / 2 / sn;
            y2 = -(k * x2 + q) / 2 / sn;
            meet = true;
        }
    } else if (cs < 0) {
        // Quarter-wave spacing: G2 is the circle with centre (−1, 0) and radius 1.
        x1 = x2 = (2 - 2 * r) / (3 - r);
        if (const auto root = rootOfRounded(-2 * x1 - x1 * x1, 1)) {
            y1 = *root;
            y2 = -*root;
            meet = true;
        }
    }
    // Otherwise the spacing is a whole number of half waves: G2 is the g = 1
    // circle itself, which G1 touches only at Γ = 1, so no finite stub matches.

    // Each intersection read back through its modulus and polar angle.
    const double mo1 = std::sqrt((x1 / 2) * (x1 / 2) + (y1 / 2) * (y1 / 2)), phi1 = polarAngle(x1, y1);
    const double mo2 = std::sqrt((x2 / 2) * (x2 / 2) + (y2 / 2) * (y2 / 2)), phi2 = polarAngle(x2, y2);
    const double bA1 = gridSusceptance(mo1 * std::cos(phi1), mo1 * std::sin(phi1)) - s2;
    const double bA2 = gridSusceptance(mo2 * std::cos(phi2), mo2 * std::sin(phi2)) - s2;
    const auto shown1 = shownResult(bA1), shown2 = shownResult(bA2);
    // G1 and G2 do not meet (lAB changed since step 3, or a spacing of whole
    // half waves): the load cannot be matched with this spacing.
    meet = meet && shown1 && shown2 && finite({x1, x2, y1, y2, mo1, mo2});

    begin(lesson, DoubleStubStep::Intersections);
    if (!meet) {
        blindExit(lesson, window);
        return true;
    }
    sx = cs;
    sy = sn;
    sr = r;
    sa = a;
    sb = b;
    sc = c;
    s3 = x1;
    s4 = x2;
    s5 = y1;
    s6 = y2;

    Drawing &d = window.chart();
    const float px1 = float(kChartCentre + kChartRadius * s3 / 2), py1 = float(kChartCentre - kChartRadius * s5 / 2);
    const float px2 = float(kChartCentre + kChartRadius * s4 / 2), py2 = float(kChartCentre - kChartRadius * s6 / 2);
    d.circle(px1, py1, 30, kFirstStub);
    d.circle(px2, py2, 30, kFirstStub);
    d.line(px1, py1, kChartCentre, kChartCentre, kFirstStub);
    d.line(px2, py2, kChartCentre, kChartCentre, kFirstStub);

    lesson.lastModulus = mo2; // the modulus of YA1, then of YA2
    fields.put(Field::DoubleStubA1, bA1);
    fields.put(Field::DoubleStubA2, bA2);
    cutCaption(fields, Field::DoubleStubA1);
    cutCaption(fields, Field::DoubleStubA2);

    window.placeLabel(PointLabel::YA1, s3 * kChartRadius / 2 + kChartCentre, kChartCentre - s5 * kChartRadius / 2);
    window.placeLabel(PointLabel::YA2, s4 * kChartRadius / 2 + kChartCentre, kChartCentre - s6 * kChartRadius / 2);
    return true;
}

// Steps 5 and 6: YA1 (YA2) turned toward the generator by lAB reaches the
// g = 1 circle at YB1 (YB2); the second stub cancels its susceptance.
bool DoubleStub::stepSecondStub(Lesson &lesson, LessonWindow &window, bool first)
{
    Fields &fields = lesson.fields;
    const auto in = fields.readAll({Field::StubSpacing});
    if (!in)
        return false;
    const double lab = (*in)[0];
    const double px = first ? s3 : s4, py = first ? s5 : s6;
    const double m = std::sqrt((px / 2) * (px / 2) + (py / 2) * (py / 2));
    const double angle = polarAngle(px, py) - lab * 4 * kPi;
    const double b = gridSusceptance(m * std::cos(angle), m * std::sin(angle));
    if (!finite({m, angle, b}) || !shownResult(-b))
        return false;

    begin(lesson, first ? DoubleStubStep::FirstMatch : DoubleStubStep::SecondMatch);
    s7 = m;
    s8 = angle;
    s10 = b;
    Drawing &d = window.chart();
    const float x = float(kChartCentre + kChartRadius * s7 * std::cos(s8)),
                y = float(kChartCentre - kChartRadius * s7 * std::sin(s8));
    d.circle(x, y, 30, kSecondStub);
    d.line(x, y, kChartCentre, kChartCentre, kSecondStub);
    if (!first)
        window.showState();
    const Field result = first ? Field::DoubleStubB1 : Field::DoubleStubB2;
    fields.put(result, -s10);
    cutCaption(fields, result);
    window.placeLabel(first ? PointLabel::YB1 : PointLabel::YB2, s7 * kChartRadius * std::cos(s8) + kChartCentre,
        kChartCentre - s7 * kChartRadius * std::sin(s8));
    return true;
}

void DoubleStub::drawLoadAndG1(Lesson &lesson, Drawing &d) const
{
    d.clear();
    lesson.drawChart(d);
    d.circle(float(kChartCentre + kChartRadius * s1 / (s1 + 1)), kChartCentre, float(kChartRadius / (s1 + 1)),
        kConductanceCircle);
    const auto m = lesson.fields.value(Field::GammaModulus), theta = lesson.fields.value(Field::GammaAngle);
    if (m && theta) {
        d.line(kChartCentre, kChartCentre, float(kChartCentre + kChartRadius * *m * std::cos(*theta)),
            float(kChartCentre - kChartRadius * *m * std::sin(*theta)), kLoadRadius);
        d.line(kChartCentre, kChartCentre, float(kChartCentre + kChartRadius * *m * std::cos(lesson.lastAngle)),
            float(kChartCentre - kChartRadius * *m * std::sin(lesson.lastAngle)), kYaRadius);
    }
    drawAxis(d, colours::grid);
}

void DoubleStub::step(Lesson &lesson, LessonWindow &window)
{
    if (!lesson.pointReady())
        return;
    switch (next(lastStep)) {
    case DoubleStubStep::Off:
        stepClear(lesson, window);
        return;
    case DoubleStubStep::LoadAndG1:
        stepYA(lesson, window);
        return;
    case DoubleStubStep::G2:
        stepG2(lesson, window);
        return;
    case DoubleStubStep::BlindZone:
        stepBlindZone(lesson, window);
        return;
    case DoubleStubStep::Intersections:
        stepIntersections(lesson, window);
        return;
    case DoubleStubStep::FirstMatch:
        stepSecondStub(lesson, window, true);
        return;
    case DoubleStubStep::SecondMatch:
        stepSecondStub(lesson, window, false);
        return;
    }
}

} // namespace smith
