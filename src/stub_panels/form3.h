// The blind-zone warning of the double-stub panel.
#pragma once

#include "secondary.h"

namespace smith {

class Form1;

class Form3 : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit Form3(Form1 &form1);
};

// Opens the warning over the main window at its scale, centred on it; the
// main window takes no input until it is closed.
void warnBlindZone(Form1 &form1);

} // namespace smith
