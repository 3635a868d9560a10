/*
 * The blind-zone warning: a secondary window over Form1 with one caption saying no match is
 * possible.
 */
#include "matching_handlers.h"

#include <QCoreApplication>

namespace smith {

Form3::Form3(Form1 &form1)
    : SecondaryWindow(form1, "Form3", QCoreApplication::translate("Form3", "盲区警告"), 3000, 1050)
{
    build({{"Label1", Kind::Label, nullptr, QT_TRANSLATE_NOOP("Form3", "盲区，无法匹配！"), 120, 360, 2655, 375,
        {"宋体", 15.75}}});
}

} // namespace smith
