#include "standing_wave.h"

#include "point_panels.h"
#include "form1.h"
#include "form2.h"

namespace smith {

namespace {

// "显示波形": the point brought up to date, then its standing wave in Form2.
void command6(Form1 &f)
{
    if (!reflectionUpdate(f, ReflectionMember::Command6))
        return;
    auto *w = new Form2(f);
    w->open();
    w->drawCurve(Rgb{255, 255, 0});
    f.lesson.constructionState = Construction::Shown;
}

} // namespace

void installStandingWave(Form1 &form1)
{
    Form1 *f = &form1;
    // "计算结果": the point brought up to date, whatever the other procedures do.
    QObject::connect(
        form1.Command11, &QPushButton::clicked, f, [f] { reflectionUpdate(*f, ReflectionMember::Command11); });
    QObject::connect(form1.Command6, &QPushButton::clicked, f, [f] { command6(*f); });
}

} // namespace smith
