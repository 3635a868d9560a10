// What the lesson draws on: the figures a retained picture box records, in
// the logical frame of the chart. The chart widget implements it; a test can
// record the figures without a window.
#pragma once

#include <functional>

namespace smith {

// A colour as red, green and blue, each 0 to 255.
struct Rgb {
    int r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    friend constexpr bool operator!=(Rgb a, Rgb b) { return !(a == b); }
};

class Drawing
{
public:
    virtual ~Drawing() = default;

    // The logical frame: left, top, width, height; negative extents turn it.
    virtual void setFrame(double left, double top, double width, double height) = 0;
    // Line width in device pixels.
    virtual void setPenWidth(int pixels) = 0;
    virtual Rgb background() const = 0;

    // Erases every figure (not the fixed lines) to the background.
    virtual void clear() = 0;
    virtual void circle(double x, double y, double r, Rgb c) = 0;
    // Swept counterclockwise on screen from start to end (radians).
    virtual void arc(double x, double y, double r, Rgb c, double start, double end) = 0;
    virtual void line(double x1, double y1, double x2, double y2, Rgb c) = 0;
    virtual void box(double x1, double y1, double x2, double y2, Rgb c) = 0;
    virtual void pset(double x, double y, Rgb c) = 0;
    // Figures drawn again and again exactly alike, kept as layer `id`: the
    // result is the same as drawing them one by one.
    virtual void drawLayer(int id, const std::function<void()> &figures) = 0;
    // A figure of the window rather than of the drawing, under every other and
    // kept across clears.
    virtual void addFixedLine(double x1, double y1, double x2, double y2, Rgb c) = 0;

protected:
    Drawing() = default;
    Drawing(const Drawing &) = default;
    Drawing &operator=(const Drawing &) = default;
};

} // namespace smith
