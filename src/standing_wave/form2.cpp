#include "form2.h"

#include "canvas.h"
#include "constants.h"
#include "form1.h"
#include "standing_wave_model.h"

#include <QCoreApplication>
#include <cmath>

namespace smith {

namespace {

const std::vector<LayoutRow> &form2Layout()
{
    using K = Kind;
    const Font small{"宋体", 7.5};
    static const std::vector<LayoutRow> table = {
        {"Pic1", K::Canvas, nullptr, nullptr, 120, 120, 5415, 1215},
        {"Label1", K::Label, nullptr, "", 5640, 240, 495, 135, small},
        {"Label2", K::Label, nullptr, "", 5640, 720, 495, 135, small},
        // The axis and the load, in the title-bar text colour, above the drawing.
        {"Line2", K::Line, "Pic1", nullptr, 240, 840, 4880, 0, {}, None, 0xffffffff},
        {"Line1", K::Line, "Pic1", nullptr, 5040, 120, 0, 840, {}, None, 0xffffffff},
    };
    return table;
}

// Scale of the drawing: the load at x = 5040, a wavelength is 2000 twips, and
// the voltage V (in units of the incident wave) at y = 800 − 400·V.
constexpr double kLoadX = 5040;

} // namespace

Form2::Form2(Form1 &form1)
    : SecondaryWindow(form1, "Form2", QT_TRANSLATE_NOOP("Form2", "波形演示"), 6285, 1485)
{
    build(form2Layout());
    Pic1 = get<Canvas>("Pic1");
    Label1 = get<ClickLabel>("Label1");
    Label2 = get<ClickLabel>("Label2");
    // One unit of the drawing is one twip, y downward.
    Pic1->setBackColor(QColor(0, 0, 64));
    Pic1->setFrame(0, 0, int(twipsOf(Pic1).width), int(twipsOf(Pic1).height));
    Pic1->clear();
    connect(Pic1, &Canvas::clicked, this, [this] { markExtremes(); });
}

void Form2::drawCurve(Rgb colour)
{
    const auto w = standingWave(m_form1.lesson.fields);
    if (!w)
        return;
    // From 1.625 wavelengths beyond the first maximum up to the load; the
    // curve's period is half a wavelength, 1000 twips.
    const double length = (w->dmax + 1.625) * 2000;
    for (int i = 0; i <= length; ++i)
        Pic1->pset(float(i + kLoadX - length), float(400 - 400 * w->m * std::sin(kPi * i / 500)), colour);
}

void Form2::markExtremes()
{
    const auto w = standingWave(m_form1.lesson.fields);
    if (!w)
        return;
    Drawing &c = *Pic1;
    drawCurve(Rgb{255, 255, 255});
    const float xmax = float(kLoadX - 2000 * w->dmax), xmin = float(kLoadX - 2000 * w->dmin);
    constexpr Rgb green{92, 192, 92}, grey{222, 222, 222}, lightGreen{92, 222, 122};
    // The lines stand on the axis at 840, the curve on 800: their tops lie 40
    // twips below the extremes.
    c.line(xmax, float(840 - 400 * (1 + w->m)), xmax, 850, green);
    c.line(xmin, float(840 - 400 * (1 - w->m)), xmin, 850, green);
    c.box(xmax, 840, xmax, 880, grey);
    c.box(xmin, 840, xmin, 880, grey);
    c.box(float(kLoadX), float(400 - 400 * w->m), float(kLoadX + 60), float(400 - 400 * w->m), lightGreen);
    c.box(float(kLoadX), float(400 + 400 * w->m), float(kLoadX + 60), float(400 + 400 * w->m), lightGreen);
    Form1::put(Label1, 1 + w->m);
    Form1::put(Label2, 1 - w->m);
}

} // namespace smith
