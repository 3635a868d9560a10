#include "layered.h"

#include "canvas.h"
#include "chart.h"
#include "constants.h"
#include "form1.h"
#include "form5.h"
#include "layered_math.h"
#include "numtext.h"
#include "smith.h"

#include <QCoreApplication>
#include <cmath>

namespace smith {

namespace {

using layered::Polarization;

constexpr Rgb kConstruction{200, 200, 200}; // points A and B and their radii
constexpr Rgb kPointC{100, 200, 250};

// Results are shown cut to ten places; a value whose cut has no text is
// refused before anything changes.
bool showable(double v) { return formatNumber(cut10(v)).has_value(); }

// Why a step could not be taken, told in the step button's tooltip and status;
// none when it was.
using Why = const char *;
const Why kTaken = nullptr;
const Why kNoWave
    = QT_TRANSLATE_NOOP("Form1", "这一步无法计算：电磁波不能在三层介质中都传播（请检查入射角和相对介电常数）。");
const Why kOutOfRange
    = QT_TRANSLATE_NOOP("Form1", "这一步无法计算：数值超出了能够计算的范围（请检查相对介电常数和长度）。");
const Why kOpenCircuit = QT_TRANSLATE_NOOP("Form1", "这一步无法计算：B点落在开路点上，阻抗为无穷大（请换一个长度）。");
const Why kNotPassive = QT_TRANSLATE_NOOP(
    "Form1", "这一步无法计算：算得的反射系数模大于1，对无源介质没有物理意义（数值超出了能够准确计算的范围）。");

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
void putCut(Form1 &f, Field field, double v) { f.lesson.fields.put(field, cut10(v)); }

void setHeadings(Form1 &f, const char *left, const char *right)
{
    f.Label59->setText(QCoreApplication::translate("Form1", left));
    f.Label60->setText(QCoreApplication::translate("Form1", right));
}

// Each step computes everything first and says why when it has no value;
// only then does it change the form.

Why stepA(Form1 &f, double er1, double er2, double er3, double theta)
{
    const Polarization p = f.Option4->isChecked() ? Polarization::TM : Polarization::TE;
    const auto a = layered::pointA(er1, er2, er3, theta, p);
    if (!a)
        return propagates(er1, er2, er3, theta) ? kOutOfRange : kNoWave;
    if (!showable(a->ra1 * a->z2))
        return kOutOfRange;
    f.Command14->setText(QCoreApplication::translate("Form1", "下一步"));
    Drawing &c = f.chart();
    c.clear();
    drawGrid(c);
    drawRim(c);
    f.lesson.layered.k1 = a->k1;
    f.lesson.layered.k2 = a->k2;
    f.lesson.layered.k3 = a->k3;
    f.lesson.layered.kx = a->kx;
    f.lesson.layered.kz1 = a->kz1;
    f.lesson.layered.kz2 = a->kz2;
    f.lesson.layered.kz3 = a->kz3;
    f.lesson.layered.z1 = a->z1;
    f.lesson.layered.z2 = a->z2;
    f.lesson.layered.z3 = a->z3;
    f.lesson.layered.ra1 = a->ra1;
    c.circle(float(a->ax), float(kChartCentre), 20, kConstruction);
    c.line(float(kChartCentre), float(kChartCentre), float(a->ax), float(kChartCentre), kConstruction);
    f.placeLabel(PointLabel::A, a->ax, kChartCentre);
    f.lesson.mo = a->mo;
    setHeadings(f, QT_TRANSLATE_NOOP("Form1", "A点电阻"), QT_TRANSLATE_NOOP("Form1", "A点电抗"));
    putCut(f, Field::Label57, f.lesson.layered.ra1 * f.lesson.layered.z2);
    f.lesson.fields.setText(Field::Label58, "0");
    return kTaken;
}

Why stepB(Form1 &f, double d)
{
    const auto b = layered::pointB(f.lesson.mo, f.lesson.layered.ra1, d);
    if (!b) {
        const double phi = (f.lesson.layered.ra1 >= 1 ? 0 : kPi) - d;
        return std::isfinite(phi) && 1 - f.lesson.mo * std::cos(phi) == 0 ? kOpenCircuit : kOutOfRange;
    }
    if (!showable(b->f1 * f.lesson.layered.z2) || !showable(b->f2 * f.lesson.layered.z2))
        return kOutOfRange;
    // A negative resistance at B would be |ΓB| > 1: only lost digits give one.
    if (b->f1 < 0)
        return kNotPassive;
    f.Command14->setText(QCoreApplication::translate("Form1", "下一步"));
    f.lesson.layered.f1 = b->f1;
    f.lesson.layered.f2 = b->f2;
    setHeadings(f, QT_TRANSLATE_NOOP("Form1", "B点电阻"), QT_TRANSLATE_NOOP("Form1", "B点电抗"));
    putCut(f, Field::Label57, f.lesson.layered.f1 * f.lesson.layered.z2);
    putCut(f, Field::Label58, f.lesson.layered.f2 * f.lesson.layered.z2);
    Drawing &c = f.chart();
    const Point p = gammaPoint(b->m, b->phi);
    c.circle(float(p.x), float(p.y), 20, kConstruction);
    c.line(float(kChartCentre), float(kChartCentre), float(p.x), float(p.y), kConstruction);
    c.circle(float(kChartCentre), float(kChartCentre), float(kChartRadius * b->m), Rgb{250, 100, 0});
    c.line(0, float(kChartCentre), float(p.x), float(p.y), Rgb{150, 0, 150});
    f.placeLabel(PointLabel::B, p.x, p.y);
    return kTaken;
}

Why stepC(Form1 &f)
{
    const auto g = layered::pointC(
        f.lesson.layered.f1, f.lesson.layered.f2, f.lesson.layered.z1, f.lesson.layered.z2, f.lesson.fuj);
    if (!g || !showable(g->mo) || !showable(g->fuj))
        return kOutOfRange;
    if (!passive(g->mo))
        return kNotPassive;
    f.Command14->setText(QCoreApplication::translate("Form1", "下一步"));
    f.lesson.layered.f1 = g->f1;
    f.lesson.layered.f2 = g->f2;
    f.lesson.mo = g->mo;
    f.lesson.fuj = g->fuj;
    Drawing &c = f.chart();
    const Point p = gammaPoint(f.lesson.mo, f.lesson.fuj);
    c.circle(float(p.x), float(p.y), 20, kPointC);
    c.line(float(kChartCentre), float(kChartCentre), float(p.x), float(p.y), kPointC);
    c.circle(float(kChartCentre), float(kChartCentre), float(kChartRadius * f.lesson.mo), Rgb{250, 250, 0});
    f.placeLabel(PointLabel::C, p.x, p.y);
    setHeadings(f, QT_TRANSLATE_NOOP("Form1", "C点模"), QT_TRANSLATE_NOOP("Form1", "C点幅角"));
    f.Label69->setText(QString());
    putCut(f, Field::Label57, f.lesson.mo);
    putCut(f, Field::Label58, f.lesson.fuj);
    c.line(0, float(kChartCentre), float(p.x), float(p.y), Rgb{150, 100, 150});
    return kTaken;
}

Why stepFront(Form1 &f)
{
    const double ac = f.lesson.layered.f1 * f.lesson.layered.z1, bc = f.lesson.layered.f2 * f.lesson.layered.z1;
    const auto g = layered::gammaFront(ac, bc, f.lesson.layered.z1);
    if (!g || !showable(g->re) || !showable(g->im))
        return kOutOfRange;
    if (!passive(std::hypot(g->re, g->im)))
        return kNotPassive;
    f.Command14->setText(QCoreApplication::translate("Form1", "下一步"));
    setHeadings(f, QT_TRANSLATE_NOOP("Form1", "Z=0-"), QT_TRANSLATE_NOOP("Form1", "反射系数"));
    f.Label69->setText(QStringLiteral("+j"));
    f.lesson.layered.ac = ac;
    f.lesson.layered.bc = bc;
    putCut(f, Field::Label57, g->re);
    putCut(f, Field::Label58, g->im);
    return kTaken;
}

Why stepBack(Form1 &f)
{
    const auto g = layered::gammaBack(f.lesson.layered.z2, f.lesson.layered.ra1);
    if (!g || !showable(*g))
        return kOutOfRange;
    if (!passive(std::fabs(*g)))
        return kNotPassive;
    f.Command14->setText(QCoreApplication::translate("Form1", "完成"));
    setHeadings(f, QT_TRANSLATE_NOOP("Form1", "Z=d-"), QT_TRANSLATE_NOOP("Form1", "反射系数"));
    putCut(f, Field::Label57, *g);
    f.lesson.fields.setText(Field::Label58, "0");
    return kTaken;
}

void stepClear(Form1 &f)
{
    f.Command14->setText(QCoreApplication::translate("Form1", "计算"));
    f.hideLayerLabels();
    f.chart().clear();
    f.drawChart();
    f.lesson.fields.setText(Field::Label57, "0");
    f.lesson.fields.setText(Field::Label58, "0");
}

// "计算" / "下一步" / "完成": the next step of the procedure.
void command14(Form1 &f)
{
    // Silent while the double-stub procedure is between its steps.
    if (f.lesson.doubleStub.ct != DoubleStubStep::Off)
        return;
    const LayeredStep step = next(f.lesson.layered.Cc);
    // The step's inputs are read before anything changes: a field that does
    // not hold a number is marked and the click does nothing else.
    std::vector<double> in;
    if (step == LayeredStep::PointA) {
        auto v = f.readAll({f.Text7, f.Text9, f.Text10, f.Text11});
        if (!v)
            return;
        in = *v;
    } else if (step == LayeredStep::PointB) {
        auto v = f.readAll({f.Text12});
        if (!v)
            return;
        in = *v;
    }

    // A step that has no value here (a wave that cannot propagate, the
    // open-circuit point, digits lost) changes nothing, not even the counter,
    // and the button tells why until a step is taken.
    Why why = kTaken;
    switch (step) {
    case LayeredStep::PointA:
        why = stepA(f, in[0], in[1], in[2], in[3]);
        break;
    case LayeredStep::PointB:
        why = stepB(f, in[0]);
        break;
    case LayeredStep::PointC:
        why = stepC(f);
        break;
    case LayeredStep::Front:
        why = stepFront(f);
        break;
    case LayeredStep::Back:
        why = stepBack(f);
        break;
    case LayeredStep::Off:
        stepClear(f);
        break;
    }
    const QString told = why ? QCoreApplication::translate("Form1", why) : QString();
    f.Command14->setToolTip(told);
    f.Command14->setStatusTip(told);
    if (why)
        return;
    f.hideStubLabels();
    f.lesson.res = Construction::None;
    f.lesson.layered.Cc = step;
    nameLayeredResults(f, step);
}

// "波形": the wave sketch, once the fifth step is shown.
void command15(Form1 &f)
{
    if (f.lesson.layered.Cc != LayeredStep::Back)
        return;
    const auto s = layered::sketch(
        f.lesson.layered.z1, f.lesson.layered.z2, f.lesson.layered.f1, f.lesson.layered.f2, f.lesson.mo, f.lesson.fuj);
    if (!s)
        return;
    auto *w = new Form5(f);
    w->open();
    w->drawSketch(*s);
    f.lesson.layered.Cc = LayeredStep::Off;
}

} // namespace

void nameLayeredResults(Form1 &form1, LayeredStep step)
{
    // What Label57 and Label58 hold after each step, for a screen reader.
    static const char *const names[][2] = {
        {"A点电阻", "A点电抗"},
        {"B点电阻", "B点电抗"},
        {"C点反射系数 模", "C点反射系数 幅角（弧度）"},
        {"Z=0- 反射系数 实部", "Z=0- 反射系数 虚部"},
        {"Z=d- 反射系数 实部", "Z=d- 反射系数 虚部"},
    };
    QLabel *labels[] = {form1.Label57, form1.Label58};
    for (int i = 0; i < 2; ++i) {
        QString name;
        if (step != LayeredStep::Off) {
            name = QString::fromUtf8(names[int(step) - 1][i]);
        } else {
            for (const auto &[object, text] : form1AccessibleNames())
                if (labels[i]->objectName() == QLatin1String(object))
                    name = QString::fromUtf8(text);
        }
        labels[i]->setAccessibleName(name);
        labels[i]->setAccessibleDescription(name);
    }
}

void installLayered(Form1 &form1)
{
    Form1 *f = &form1;
    QObject::connect(form1.Command14, &QPushButton::clicked, f, [f] { command14(*f); });
    QObject::connect(form1.Command15, &QPushButton::clicked, f, [f] { command15(*f); });
}

} // namespace smith
