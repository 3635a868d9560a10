// A drawing for the lesson's tests: it records each figure instead of
// painting it.
#pragma once

#include "drawing.h"

#include <string>
#include <vector>

namespace smith {

// Records each figure as its kind and colour, in the order drawn.
class RecordedDrawing : public Drawing
{
public:
    struct Figure {
        char kind; // c circle, a arc, l line, b box, p pset
        Rgb colour;
        double a, b, c;
    };
    std::vector<Figure> figures;
    std::vector<int> layers;
    Rgb back{0, 0, 0};

    void setFrame(double, double, double, double) override { }
    void setPenWidth(int) override { }
    Rgb background() const override { return back; }
    void clear() override { figures.clear(); }
    void circle(double x, double y, double r, Rgb c) override { figures.push_back({'c', c, x, y, r}); }
    void arc(double x, double y, double r, Rgb c, double, double) override { figures.push_back({'a', c, x, y, r}); }
    void line(double x1, double y1, double, double, Rgb c) override { figures.push_back({'l', c, x1, y1, 0}); }
    void box(double x1, double y1, double, double, Rgb c) override { figures.push_back({'b', c, x1, y1, 0}); }
    void pset(double x, double y, Rgb c) override { figures.push_back({'p', c, x, y, 0}); }
    void drawLayer(int id, const std::function<void()> &f) override
    {
        layers.push_back(id);
        f();
    }
    void addFixedLine(double, double, double, double, Rgb) override { }

    // The kinds of the figures in one colour, in order ("cal").
    std::string kindsIn(Rgb c) const
    {
        std::string s;
        for (const Figure &f : figures)
            if (f.colour == c)
                s += f.kind;
        return s;
    }
};

} // namespace smith
