#include "analysis.h"

#include "form1.h"

namespace smith {

void installAnalysis(Form1 &) {}

} // namespace smith
