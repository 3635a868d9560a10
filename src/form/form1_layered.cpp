// How the main window shows the three-section line's state: the step
// button's caption and why a step could not be taken, the headings over the
// two results, the "+j" between them and what a screen reader calls them.
#include "form1.h"

#include <QCoreApplication>

namespace smith {

namespace {

const char *buttonCaption(LayeredButton b)
{
    switch (b) {
    case LayeredButton::Next:
        return QT_TRANSLATE_NOOP("Form1", "下一步");
    case LayeredButton::Done:
        return QT_TRANSLATE_NOOP("Form1", "完成");
    case LayeredButton::Calculate:
        break;
    }
    return QT_TRANSLATE_NOOP("Form1", "计算");
}

const char *refusalText(LayeredRefusal r)
{
    switch (r) {
    case LayeredRefusal::NoWave:
        return QT_TRANSLATE_NOOP(
            "Form1", "这一步无法计算：电磁波不能在三层介质中都传播（请检查入射角和相对介电常数）。");
    case LayeredRefusal::OutOfRange:
        return QT_TRANSLATE_NOOP("Form1", "这一步无法计算：数值超出了能够计算的范围（请检查相对介电常数和长度）。");
    case LayeredRefusal::OpenCircuit:
        return QT_TRANSLATE_NOOP("Form1", "这一步无法计算：B点落在开路点上，阻抗为无穷大（请换一个长度）。");
    case LayeredRefusal::NotPassive:
        return QT_TRANSLATE_NOOP(
            "Form1", "这一步无法计算：算得的反射系数模大于1，对无源介质没有物理意义（数值超出了能够准确计算的范围）。");
    case LayeredRefusal::None:
        break;
    }
    return nullptr;
}

// The headings over Label57 and Label58 after each step.
const char *const kHeadings[][2] = {
    {QT_TRANSLATE_NOOP("Form1", "A点电阻"), QT_TRANSLATE_NOOP("Form1", "A点电抗")},
    {QT_TRANSLATE_NOOP("Form1", "B点电阻"), QT_TRANSLATE_NOOP("Form1", "B点电抗")},
    {QT_TRANSLATE_NOOP("Form1", "C点模"), QT_TRANSLATE_NOOP("Form1", "C点幅角")},
    {QT_TRANSLATE_NOOP("Form1", "Z=0-"), QT_TRANSLATE_NOOP("Form1", "反射系数")},
    {QT_TRANSLATE_NOOP("Form1", "Z=d-"), QT_TRANSLATE_NOOP("Form1", "反射系数")},
};

// What Label57 and Label58 hold after each step, for a screen reader.
const char *const kResultNames[][2] = {
    {QT_TRANSLATE_NOOP("Form1", "A点电阻"), QT_TRANSLATE_NOOP("Form1", "A点电抗")},
    {QT_TRANSLATE_NOOP("Form1", "B点电阻"), QT_TRANSLATE_NOOP("Form1", "B点电抗")},
    {QT_TRANSLATE_NOOP("Form1", "C点反射系数 模"), QT_TRANSLATE_NOOP("Form1", "C点反射系数 幅角（弧度）")},
    {QT_TRANSLATE_NOOP("Form1", "Z=0- 反射系数 实部"), QT_TRANSLATE_NOOP("Form1", "Z=0- 反射系数 虚部")},
    {QT_TRANSLATE_NOOP("Form1", "Z=d- 反射系数 实部"), QT_TRANSLATE_NOOP("Form1", "Z=d- 反射系数 虚部")},
};

} // namespace

QString layeredHeading(LayeredStep step, int side)
{
    return QCoreApplication::translate("Form1", kHeadings[int(step) - 1][side]);
}

void Form1::showLayered()
{
    const LayeredLine &l = lesson.layered;
    setCaption(Command14, "Form1", buttonCaption(l.button()));
    const char *why = refusalText(l.refusal());
    setCaption(Command14, "Form1", why, CaptionRole::ToolTip);
    setCaption(Command14, "Form1", why, CaptionRole::StatusTip);

    if (l.headings() != LayeredStep::Off) {
        setCaption(Label59, "Form1", kHeadings[int(l.headings()) - 1][0]);
        setCaption(Label60, "Form1", kHeadings[int(l.headings()) - 1][1]);
    }
    Label69->setText(l.plusJ() ? QStringLiteral("+j") : QString());

    // The names change with the step they describe; in between they stay as
    // they were given (in the language shown then).
    if (l.named() == m_layeredNamed)
        return;
    m_layeredNamed = l.named();
    QLabel *labels[] = {Label57, Label58};
    for (int i = 0; i < 2; ++i) {
        const char *name = nullptr;
        if (m_layeredNamed != LayeredStep::Off) {
            name = kResultNames[int(m_layeredNamed) - 1][i];
        } else {
            for (const auto &[object, text] : form1AccessibleNames())
                if (labels[i]->objectName() == QLatin1String(object))
                    name = text;
        }
        setCaption(labels[i], "Form1", name, CaptionRole::AccessibleName);
        setCaption(labels[i], "Form1", name, CaptionRole::AccessibleDescription);
    }
}

} // namespace smith
