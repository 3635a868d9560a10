#include "auxiliary.h"

#include "form1.h"

namespace smith {

void installWindows(Form1 &) {}

} // namespace smith
