// The program's own pictures, drawn by code: the splash picture and the
// about window's background. The build renders them to JPEG files that are
// compiled into the program's resources.
#pragma once

#include <QImage>

namespace smith::art {

QImage splash(int width, int height);
QImage aboutBackground(int width, int height);

} // namespace smith::art
