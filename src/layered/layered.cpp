#include "layered.h"

#include "form1.h"
#include "form5.h"

namespace smith {

namespace {

// "计算" / "下一步" / "完成": the next step, with the polarization chosen.
void command14(Form1 &f)
{
    const auto p = f.Option4->isChecked() ? layered::Polarization::TM : layered::Polarization::TE;
    f.lesson.layered.click(f.lesson, f, p);
}

// "波形": the wave sketch, once the fifth step is shown.
void command15(Form1 &f)
{
    const auto s = f.lesson.layered.openSketch(f.lesson);
    if (!s)
        return;
    auto *w = new Form5(f);
    w->open();
    w->drawSketch(*s, f.lesson);
}

} // namespace

void installLayered(Form1 &form1)
{
    Form1 *f = &form1;
    QObject::connect(form1.Command14, &QPushButton::clicked, f, [f] { command14(*f); });
    QObject::connect(form1.Command15, &QPushButton::clicked, f, [f] { command15(*f); });
}

} // namespace smith
