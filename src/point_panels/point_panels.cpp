#include "point_panels.h"

#include "chart.h"
#include "constants.h"
#include "form1.h"
#include "numtext.h"
#include "point_update.h"
#include "smith.h"

#include <QCoreApplication>
#include <cmath>

namespace smith {

namespace {

// Impedance and admittance conversion ("计算" of the first panel).
void convert(Form1 &f)
{
    auto out = conversion(f.lesson.fields, f.lesson.impedanceChart());
    if (!out)
        return;
    if (f.lesson.constructionShown())
        f.lesson.clearDown(f, Lesson::Markers::Before);
    out->commitPoint();
    f.drawChart();
    f.storeLastPoint();
}

// Tracking: the point under the pointer becomes the current point.
void track(Form1 &f, QPointF p)
{
    auto out = trackedPoint(f.lesson, p.x(), p.y());
    if (!out)
        return;
    out->commitPoint();
    f.drawChart();
    f.storeLastPoint();
}

// A press on the chart freezes the point (or releases it) and clears the
// single-stub results.
void press(Form1 &f)
{
    f.lesson.singleStub.clear(f.lesson, f);
    if (f.lesson.constructionShown())
        f.lesson.clearDown(f, Lesson::Markers::After);
    f.lesson.togglePoint();
}

void trackingSwitch(Form1 &f)
{
    f.lesson.toggleTracking();
    f.showTracking();
    setCaption(f.Command10, "Form1",
        f.lesson.tracking == Tracking::On ? QT_TRANSLATE_NOOP("Form1", "鼠标跟踪")
                                          : QT_TRANSLATE_NOOP("Form1", "鼠标不跟踪"));
}

constexpr Rgb kTransformed{155, 0, 0};
constexpr Rgb kTransformedRadius{200, 200, 200};

// The construction of a line transformation: the chart, the circle and arc of
// the transformed point from the displayed results, both radius lines, the axis.
void draw2(Form1 &f)
{
    const Fields &fields = f.lesson.fields;
    Drawing &c = f.chart();
    c.clear();
    f.drawChart();
    if (const auto x = parseNumber(fields.text(Field::TransformedReactance));
        x && (*x < -kAxisThreshold || *x > kAxisThreshold))
        drawReactanceArc(c, *x, kTransformed);
    if (const auto r = parseNumber(fields.text(Field::TransformedResistance)))
        drawResistanceCircle(c, *r, kTransformed);
    const auto m = fields.value(Field::GammaModulus), theta = fields.value(Field::GammaAngle);
    if (m && theta)
        drawRadius(c, *m, *theta, colours::marker);
    if (m)
        drawRadius(c, *m, f.lesson.lastAngle, kTransformedRadius);
    drawAxis(c, colours::grid);
}

// Moves the picked point toward the generator by l wavelengths.
void transformLine(Form1 &f)
{
    if (!f.lesson.pointReady()) {
        f.hideStubLabels();
        return;
    }
    const Transformation t = lineTransformation(f.lesson);
    if (t == Transformation::Unread)
        return;
    f.hideStubLabels();
    if (t == Transformation::Moved)
        draw2(f);
}

} // namespace

bool reflectionUpdate(Form1 &f, ReflectionMember member)
{
    auto out = reflectionUpdate(f.lesson, member);
    if (!out)
        return false;
    f.hideStubLabels();
    if (member == ReflectionMember::Command2 && f.lesson.constructionShown())
        f.lesson.clearDown(f, Lesson::Markers::Skip);
    out->commitPoint();
    f.drawChart();
    f.storeLastPoint();
    return true;
}

void installAnalysis(Form1 &f)
{
    QObject::connect(f.Command1, &QPushButton::clicked, &f, [&f] { convert(f); });
    QObject::connect(f.Command2, &QPushButton::clicked, &f, [&f] { reflectionUpdate(f, ReflectionMember::Command2); });
    QObject::connect(f.Picture1, &Canvas::pointerMoved, &f, [&f](QPointF p) { track(f, p); });
    QObject::connect(f.Picture1, &Canvas::pointerPressed, &f, [&f] { press(f); });
    QObject::connect(f.Command10, &QPushButton::clicked, &f, [&f] { trackingSwitch(f); });
    QObject::connect(f.Command5, &QPushButton::clicked, &f, [&f] { transformLine(f); });
}

} // namespace smith
