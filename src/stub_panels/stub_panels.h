#pragma once

namespace smith {

class Form1;

// Connects this folder's handlers to the main window's controls.
void installMatching(Form1 &form1);

} // namespace smith
