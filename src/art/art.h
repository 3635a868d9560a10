// The program's own pictures, drawn by code: the splash picture and the
// about window's background. The build renders them to JPEG files that are
// compiled into the program's resources.
#pragma once

#include <QImage>

namespace smith::art {

QImage splash(int width, int height);
QImage aboutBackground(int width, int height);
// The program's icon: a small Smith chart (black disc, blue grid, purple rim,
// a green circle and a white point), square, transparent outside the disc.
QImage icon(int size);

} // namespace smith::art
