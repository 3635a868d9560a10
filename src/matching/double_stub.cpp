// Shunt double-stub matching, one step per click of the panel's step button:
// the point YA and the circle G1, the circle G2, the blind zone, the two
// intersections of G1 with G2 and the two points where they reach the g = 1
// circle, then the clear.
#include "matching_handlers.h"

#include "canvas.h"
#include "chart.h"
#include "constants.h"
#include "form1.h"
#include "numtext.h"
#include "stubmath.h"

#include <QCoreApplication>
#include <cmath>
#include <initializer_list>

namespace smith {

namespace {

constexpr Rgb kConductanceCircle{200, 0, 0}; // G1 and G2
constexpr Rgb kLoadRadius{255, 255, 255};
constexpr Rgb kYaRadius{200, 200, 200};
constexpr Rgb kUnitConductance{120, 0, 255};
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

// The click goes ahead: a procedure drawing is on the canvas and the counter
// shows the step that runs.
void begin(Form1 &f, DoubleStubStep step)
{
    f.lesson.res = Construction::Shown;
    f.lesson.doubleStub.ct = step;
}

void clearResults(Form1 &f)
{
    for (const Field caption : {Field::Label19, Field::Label20, Field::Label17, Field::Label18})
        f.lesson.fields.setText(caption, "0");
}

void cutCaption(Fields &fields, Field caption)
{
    if (auto v = parseNumber(fields.text(caption)))
        fields.put(caption, cut10(*v));
}

// A result through its caption and cut to ten places, as it will be shown.
std::optional<double> shownResult(double v)
{
    const auto text = throughText(v);
    if (!text)
        return std::nullopt;
    return throughText(cut10(*text));
}

// The procedure ends without a match: the warning window opens over the main
// window, which takes no input until it is closed; the drawing stays until then.
void blindExit(Form1 &f)
{
    auto *warning = new Form3(f);
    setScale(warning, scaleOf(&f)); // its size at the main window's scale, to centre it there
    warning->move(f.geometry().center() - QPoint(warning->width() / 2, warning->height() / 2));
    warning->open();
    f.lesson.doubleStub.ct = DoubleStubStep::Off;
    f.Command8->setText(QCoreApplication::translate("Form1", "开始"));
    clearResults(f);
    f.hideStubLabels();
}

void stepClear(Form1 &f)
{
    begin(f, DoubleStubStep::Off);
    f.Command8->setText(QCoreApplication::translate("Form1", "开始"));
    f.hideStubLabels();
    clearResults(f);
    f.chart().clear();
    f.drawChart();
}

// Step 1: the load turned toward the generator by l is YA; G1 is the
// constant-conductance circle through it.
bool stepYA(Form1 &f)
{
    const auto in = f.readAll({f.Text6, f.Text13, f.Text5});
    if (!in)
        return false;
    const double theta = (*in)[0], l = (*in)[1], m = (*in)[2];
    const double fuj = theta - l * 4 * kPi;
    const double x = m * std::cos(fuj), y = m * std::sin(fuj);
    const double s1 = gridConductance(x, y);
    const double s2 = (m == 0 || fuj == 0) ? 0 : gridSusceptance(x, y);
    // YA at the open-circuit point Γ = 1 has no finite conductance and G1 no
    // finite circle: the step does not run.
    if (!finite({fuj, s1, s2, kChartRadius / (s1 + 1), kChartRadius * s1 / (s1 + 1)}))
        return false;

    begin(f, DoubleStubStep::LoadAndG1);
    f.Command8->setText(QCoreApplication::translate("Form1", "下一步"));
    f.lesson.fuj = fuj;
    f.lesson.doubleStub.s1 = s1;
    f.lesson.doubleStub.s2 = s2;
    draw3(f);
    f.chart().circle(kUnitRealPartCentreX, kChartCentre, kUnitRealPartRadius, kUnitConductance);
    f.placeLabel(PointLabel::YA, m * kChartRadius * std::cos(fuj) + kChartCentre,
        kChartCentre - m * kChartRadius * std::sin(fuj));
    return true;
}

// Step 2: G2, the g = 1 circle turned toward the load by lAB.
bool stepG2(Form1 &f)
{
    const auto in = f.readAll({f.Text14});
    if (!in)
        return false;
    const double lab = (*in)[0];
    const double cx = kChartCentre + kChartRadius * std::cos(4 * kPi * lab) / 2,
                 cy = kChartCentre + kChartRadius * std::sin(-4 * kPi * lab) / 2;
    if (!finite({cx, cy}))
        return false;
    begin(f, DoubleStubStep::G2);
    f.chart().circle(float(cx), float(cy), kUnitRealPartRadius, kConductanceCircle);
    return true;
}

// Step 3: the blind zone of this spacing, the loads whose YA has a conductance
// above 2/(1 − cos 4π·lAB); its boundary is drawn, and a load inside it ends
// the procedure.
bool stepBlindZone(Form1 &f)
{
    const auto in = f.readAll({f.Text14});
    if (!in)
        return false;
    const double c = std::cos(4 * kPi * (*in)[0]);
    if (!std::isfinite(c))
        return false;
    const double rb = (1 - c) / (3 - c);
    begin(f, DoubleStubStep::BlindZone);
    f.chart().circle(float(kChartSize - kChartRadius * rb), kChartCentre, float(kChartRadius * rb), kBoundary);
    if (rb > 1 / (f.lesson.doubleStub.s1 + 1))
        blindExit(f);
    return true;
}

// Step 4: YA1 and YA2, where G1 meets G2, in doubled units (rim radius 2),
// and the first stub's susceptances bA1 and bA2.
bool stepIntersections(Form1 &f)
{
    const auto in = f.readAll({f.Text14});
    if (!in)
        return false;
    const double lab = (*in)[0];
    const double sx = std::cos(lab * 4 * kPi), sy = std::sin(lab * 4 * kPi),
                 sr = (1 / (f.lesson.doubleStub.s1 + 1)) * 2;
    if (!finite({sx, sy, sr}))
        return false;

    double sa = f.lesson.doubleStub.sa, sb = f.lesson.doubleStub.sb, sc = f.lesson.doubleStub.sc, s3 = 0, s4 = 0,
           s5 = 0, s6 = 0;
    bool meet = false;
    if (std::fabs(sy) > kQuarterWaveSy) {
        // The common chord k·x + 2·sy·y + q = 0 put into G1.
        const double k = 2 * sx - 4 + 2 * sr, q = 4 - 4 * sr;
        sa = (k * k / 4) / (sy * sy) + 1;
        sb = (k * 2 * q / 4) / (sy * sy) + (2 - sr) * (-2);
        sc = (q * q / 4) / (sy * sy) + (2 - sr) * (2 - sr) - sr * sr;
        if (const auto root = rootOfRounded(sb * sb - 4 * sa * sc, sb * sb)) {
            s3 = (-sb + *root) / 2 / sa;
            s4 = (-sb - *root) / 2 / sa;
            s5 = -(k * s3 + q) / 2 / sy;
            s6 = -(k * s4 + q) / 2 / sy;
            meet = true;
        }
    } else if (sx < 0) {
        // Quarter-wave spacing: G2 is the circle with centre (−1, 0) and radius 1.
        s3 = s4 = (2 - 2 * sr) / (3 - sr);
        if (const auto root = rootOfRounded(-2 * s3 - s3 * s3, 1)) {
            s5 = *root;
            s6 = -*root;
            meet = true;
        }
    }
    // Otherwise the spacing is a whole number of half waves: G2 is the g = 1
    // circle itself, which G1 touches only at Γ = 1, so no finite stub matches.

    // Each intersection read back through its modulus and polar angle.
    const double mo1 = std::sqrt((s3 / 2) * (s3 / 2) + (s5 / 2) * (s5 / 2)), phi1 = polarAngle(s3, s5);
    const double mo2 = std::sqrt((s4 / 2) * (s4 / 2) + (s6 / 2) * (s6 / 2)), phi2 = polarAngle(s4, s6);
    const double bA1 = gridSusceptance(mo1 * std::cos(phi1), mo1 * std::sin(phi1)) - f.lesson.doubleStub.s2;
    const double bA2 = gridSusceptance(mo2 * std::cos(phi2), mo2 * std::sin(phi2)) - f.lesson.doubleStub.s2;
    const auto shown1 = shownResult(bA1), shown2 = shownResult(bA2);
    // G1 and G2 do not meet (lAB changed since step 3, or a spacing of whole
    // half waves): the load cannot be matched with this spacing.
    meet = meet && shown1 && shown2 && finite({s3, s4, s5, s6, mo1, mo2});

    begin(f, DoubleStubStep::Intersections);
    if (!meet) {
        blindExit(f);
        return true;
    }
    f.lesson.doubleStub.sx = sx;
    f.lesson.doubleStub.sy = sy;
    f.lesson.doubleStub.sr = sr;
    f.lesson.doubleStub.sa = sa;
    f.lesson.doubleStub.sb = sb;
    f.lesson.doubleStub.sc = sc;
    f.lesson.doubleStub.s3 = s3;
    f.lesson.doubleStub.s4 = s4;
    f.lesson.doubleStub.s5 = s5;
    f.lesson.doubleStub.s6 = s6;

    Drawing &c = f.chart();
    const float x1 = float(kChartCentre + kChartRadius * s3 / 2), y1 = float(kChartCentre - kChartRadius * s5 / 2);
    const float x2 = float(kChartCentre + kChartRadius * s4 / 2), y2 = float(kChartCentre - kChartRadius * s6 / 2);
    c.circle(x1, y1, 30, kFirstStub);
    c.circle(x2, y2, 30, kFirstStub);
    c.line(x1, y1, kChartCentre, kChartCentre, kFirstStub);
    c.line(x2, y2, kChartCentre, kChartCentre, kFirstStub);

    f.lesson.mo = mo2; // the modulus of YA1, then of YA2
    f.lesson.fields.put(Field::Label17, bA1);
    f.lesson.fields.put(Field::Label19, bA2);
    cutCaption(f.lesson.fields, Field::Label17);
    cutCaption(f.lesson.fields, Field::Label19);

    f.placeLabel(PointLabel::YA1, s3 * kChartRadius / 2 + kChartCentre, kChartCentre - s5 * kChartRadius / 2);
    f.placeLabel(PointLabel::YA2, s4 * kChartRadius / 2 + kChartCentre, kChartCentre - s6 * kChartRadius / 2);
    return true;
}

// Steps 5 and 6: YA1 (YA2) turned toward the generator by lAB reaches the
// g = 1 circle at YB1 (YB2); the second stub cancels its susceptance.
bool stepSecondStub(Form1 &f, bool first)
{
    const auto in = f.readAll({f.Text14});
    if (!in)
        return false;
    const double lab = (*in)[0];
    const double px = first ? f.lesson.doubleStub.s3 : f.lesson.doubleStub.s4,
                 py = first ? f.lesson.doubleStub.s5 : f.lesson.doubleStub.s6;
    const double s7 = std::sqrt((px / 2) * (px / 2) + (py / 2) * (py / 2));
    const double s8 = polarAngle(px, py) - lab * 4 * kPi;
    const double s10 = gridSusceptance(s7 * std::cos(s8), s7 * std::sin(s8));
    if (!finite({s7, s8, s10}) || !shownResult(-s10))
        return false;

    begin(f, first ? DoubleStubStep::FirstMatch : DoubleStubStep::SecondMatch);
    f.lesson.doubleStub.s7 = s7;
    f.lesson.doubleStub.s8 = s8;
    f.lesson.doubleStub.s10 = s10;
    Drawing &c = f.chart();
    const float x = float(kChartCentre + kChartRadius * s7 * std::cos(s8)),
                y = float(kChartCentre - kChartRadius * s7 * std::sin(s8));
    c.circle(x, y, 30, kSecondStub);
    c.line(x, y, kChartCentre, kChartCentre, kSecondStub);
    if (!first)
        f.Command8->setText(QCoreApplication::translate("Form1", "完成"));
    const Field result = first ? Field::Label18 : Field::Label20;
    f.lesson.fields.put(result, -s10);
    cutCaption(f.lesson.fields, result);
    f.placeLabel(first ? PointLabel::YB1 : PointLabel::YB2, s7 * kChartRadius * std::cos(s8) + kChartCentre,
        kChartCentre - s7 * kChartRadius * std::sin(s8));
    return true;
}

} // namespace

void draw3(Form1 &f)
{
    Drawing &c = f.chart();
    c.clear();
    f.drawChart();
    c.circle(float(kChartCentre + kChartRadius * f.lesson.doubleStub.s1 / (f.lesson.doubleStub.s1 + 1)), kChartCentre,
        float(kChartRadius / (f.lesson.doubleStub.s1 + 1)), kConductanceCircle);
    const auto m = Form1::value(f.Text5), theta = Form1::value(f.Text6);
    if (m && theta) {
        c.line(kChartCentre, kChartCentre, float(kChartCentre + kChartRadius * *m * std::cos(*theta)),
            float(kChartCentre - kChartRadius * *m * std::sin(*theta)), kLoadRadius);
        c.line(kChartCentre, kChartCentre, float(kChartCentre + kChartRadius * *m * std::cos(f.lesson.fuj)),
            float(kChartCentre - kChartRadius * *m * std::sin(f.lesson.fuj)), kYaRadius);
    }
    drawAxis(c, colours::grid);
}

void doubleStubStep(Form1 &f)
{
    if (!f.lesson.pointReady())
        return;
    // A step whose fields do not hold numbers, or that has no finite value,
    // changes nothing: the counter stays where it was.
    switch (next(f.lesson.doubleStub.ct)) {
    case DoubleStubStep::Off:
        stepClear(f);
        return;
    case DoubleStubStep::LoadAndG1:
        stepYA(f);
        return;
    case DoubleStubStep::G2:
        stepG2(f);
        return;
    case DoubleStubStep::BlindZone:
        stepBlindZone(f);
        return;
    case DoubleStubStep::Intersections:
        stepIntersections(f);
        return;
    case DoubleStubStep::FirstMatch:
        stepSecondStub(f, true);
        return;
    case DoubleStubStep::SecondMatch:
        stepSecondStub(f, false);
        return;
    }
}

} // namespace smith
