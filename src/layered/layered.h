#pragma once

#include "lesson.h"

namespace smith {

class Form1;

// Connects this folder's handlers to the main window's controls.
void installLayered(Form1 &form1);

// The accessible names of the two result labels say what they show after the
// given step; Off, cleared, gives back the names they start with.
void nameLayeredResults(Form1 &form1, LayeredStep step);

} // namespace smith
