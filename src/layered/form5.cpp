#include "form5.h"

#include "canvas.h"
#include "constants.h"
#include "form1.h"

#include <QCoreApplication>
#include <cmath>

namespace smith {

namespace {

const std::vector<LayoutRow> &form5Layout()
{
    using K = Kind;
    static const std::vector<LayoutRow> table = {
        {"Picture1", K::Canvas, nullptr, nullptr, 120, 120, 6255, 1575},
        {"Label1", K::Label, nullptr, "v2/v1=", 120, 1800, 615, 255},
        {"Label2", K::Label, nullptr, "0", 720, 1800, 615, 255},
        // The interface, in the title-bar text colour of the classic desktop,
        // above the sketch.
        {"Line2", K::Line, "Picture1", nullptr, 3120, 120, 0, 1320, {}, None, 0xffffffff},
    };
    return table;
}

constexpr Rgb kWave{255, 255, 0};

} // namespace

Form5::Form5(Form1 &form1)
    : SecondaryWindow(form1, "Form5", QT_TRANSLATE_NOOP("Form5", "波形示意图"), 6525, 2160)
{
    build(form5Layout());
    Picture1 = get<Canvas>("Picture1");
    Label1 = get<ClickLabel>("Label1");
    Label2 = get<ClickLabel>("Label2");
    // One unit of the drawing is one twip, y downward.
    Picture1->setBackColor(QColor(0, 0, 64));
    Picture1->setFrame(0, 0, int(twipsOf(Picture1).width), int(twipsOf(Picture1).height));
    Picture1->clear();
}

void Form5::drawSketch(const layered::Sketch &s, const Lesson &lesson)
{
    Drawing &c = *Picture1;
    // Medium 1, from the interface to the left: one period is 1000 twips.
    for (int x = 3120; x >= 240; --x)
        c.pset(x, 600 - 200 * std::sin(kPi * (3120 - x) / 500 + lesson.lastAngle), kWave);
    Form1::put(Label2, s.rho);
    // Medium 2, from the interface to the right: one period is 1000·k1/k2
    // twips; it meets the wave of medium 1 on the interface.
    for (int x = 3120; x <= 6000; ++x) {
        const double y = 600 - 200 * std::sin(lesson.lastAngle) + 200 * s.rho * std::sin(s.phi2)
            - 200 * s.rho * std::sin(kPi * (x - 3120) * lesson.layered.k2 / (500 * lesson.layered.k1) + s.phi2);
        c.pset(x, y, kWave);
    }
}

void Form5::handBackSteps() { m_form1.lesson.layered.closeSketch(m_form1.lesson, m_form1); }

} // namespace smith
