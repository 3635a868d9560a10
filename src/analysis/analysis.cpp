#include "analysis.h"

#include "form1.h"

namespace smith {

void installAnalysis(Form1 &) {}

bool reflectionUpdate(Form1 &, ReflectionMember) { return false; }

} // namespace smith
