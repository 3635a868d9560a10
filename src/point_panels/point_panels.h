#pragma once

#include "point_update.h"

namespace smith {

class Form1;

// Connects the point-analysis and line-transformation handlers to Form1.
void installAnalysis(Form1 &form1);

// The reflection-coefficient update of the point's fields (ReflectionMember
// names the button), then the window's part: the stub markers hidden, the
// chart redrawn. Returns false when it changed nothing (a field did not hold a number, or the
// member's gate said no).
bool reflectionUpdate(Form1 &form1, ReflectionMember member);

} // namespace smith
