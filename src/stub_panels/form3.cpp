#include "form3.h"

#include "form1.h"

#include <QCoreApplication>

namespace smith {

Form3::Form3(Form1 &form1)
    : SecondaryWindow(form1, "Form3", QT_TRANSLATE_NOOP("Form3", "盲区警告"), 3000, 1050)
{
    build({{"Label1", Kind::Label, nullptr, QT_TRANSLATE_NOOP("Form3", "盲区，无法匹配！"), 120, 360, 2655, 375,
        {"宋体", 15.75}}});
}

void warnBlindZone(Form1 &f)
{
    auto *warning = new Form3(f);
    setScale(warning, scaleOf(&f)); // its size at the main window's scale, to centre it there
    warning->move(f.geometry().center() - QPoint(warning->width() / 2, warning->height() / 2));
    warning->open();
}

} // namespace smith
