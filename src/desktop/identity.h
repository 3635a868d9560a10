// The program's name as the desktop and its settings know it.
#pragma once

namespace smith {

// Sets the organisation and application name ("smithchart", which names the
// settings file), the display name (the program's title) and the desktop
// file name. Called once, right after the application object is made.
void setApplicationIdentity();

} // namespace smith
