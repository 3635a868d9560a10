// Form7: the help window. Seven buttons, each showing its topic's text and
// hiding the six others.
#pragma once

#include "secondary.h"

namespace smith {

class Form7 : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit Form7(Form1 &form1);

    // Shows topic n (1..7) and hides the others, Label1 first.
    void showTopic(int n);
};

} // namespace smith
