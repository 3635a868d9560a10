#include "standing_wave.h"

#include "form1.h"

namespace smith {

void installStandingWave(Form1 &) {}

} // namespace smith
