#pragma once

namespace smith {

class Form1;

// Connects the three-section line's buttons to the lesson: the step button
// to its calculator, "波形" to the wave sketch window.
void installLayered(Form1 &form1);

} // namespace smith
