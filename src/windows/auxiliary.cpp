#include "auxiliary.h"

#include "about.h"
#include "form1.h"
#include "help.h"
#include "links.h"

namespace smith {

void installWindows(Form1 &form1)
{
    // Each opening builds the window afresh; it deletes itself on closing.
    QObject::connect(form1.Command3, &QPushButton::clicked, &form1, [&form1] { (new Form7(form1))->open(); });
    QObject::connect(form1.Command9, &QPushButton::clicked, &form1, [&form1] { (new FrmAbout(form1))->open(); });
    QObject::connect(form1.Command12, &QPushButton::clicked, &form1, [&form1] { (new Form4(form1))->open(); });
}

} // namespace smith
