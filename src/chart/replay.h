// The figures of a canvas drawn again from its record on any painter, in exact
// geometry: a file, the printer or the clipboard gets the chart at any size,
// as vectors where the device keeps them, or again into pixels as the canvas
// draws them.
#pragma once

#include <QImage>
#include <QPen>
#include <QRectF>
#include <QRgb>

#include <functional>

class QPainter;

namespace smith {

class Canvas;

// Draws the figures the canvas shows now, antialiased and unfilled, with the
// frame each was drawn in mapped onto `target`; `penFor` gives the pen of a
// figure by its colour. A figure drawn in the canvas's background colour is
// how the canvas erases: here it takes away the last live figure of the same
// geometry and is not drawn itself (on the screen it also cuts through the
// figures it crosses; here those stay whole). A figure drawn again with the
// same geometry is drawn once, and one far beyond the target not at all.
// Operations the record no longer holds (Canvas::droppedOps) are not drawn.
void replayRecord(
    QPainter &painter, const Canvas &canvas, const QRectF &target, const std::function<QPen(QRgb colour)> &penFor);

// The canvas's picture as its record alone gives it: every figure the record
// holds drawn again as the canvas draws it, at the canvas's size and pixel
// ratio, on its background, without what the record dropped (32-bit RGB).
// Null for a canvas without a picture.
QImage replayedPicture(const Canvas &canvas);

} // namespace smith
