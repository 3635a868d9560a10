#pragma once

namespace smith {

class Form1;

// Connects this folder's handlers to the main window's controls.
void installLayered(Form1 &form1);

// The accessible names of the two result labels say what they show after the
// given step (1 to 5); step 0, cleared, gives back the names they start with.
void nameLayeredResults(Form1 &form1, int step);

} // namespace smith
