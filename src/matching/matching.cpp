#include "matching.h"

#include "form1.h"

namespace smith {

void installMatching(Form1 &) {}

} // namespace smith
