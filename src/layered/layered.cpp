#include "layered.h"

#include "form1.h"

namespace smith {

void installLayered(Form1 &) {}

} // namespace smith
