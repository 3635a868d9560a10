// A drawing and a window for the lesson's tests: they record each figure,
// label and look at the state instead of showing them.
#pragma once

#include "drawing.h"
#include "lesson_window.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace smith {

// Records each figure drawn since the last clear as its kind, colour and
// place, in the order drawn.
class RecordedDrawing : public Drawing
{
public:
    struct Figure {
        char kind; // c circle, a arc, l line, b box, p pset
        Rgb colour;
        double x, y, r;            // a line's or a box's first corner in x, y
        double start = 0, end = 0; // an arc's angles
    };
    std::vector<Figure> figures;
    std::vector<int> layers;
    int clears = 0;
    Rgb back{0, 0, 0};

    void setFrame(double, double, double, double) override { }
    void setPenWidth(int) override { }
    Rgb background() const override { return back; }
    void clear() override
    {
        figures.clear();
        ++clears;
    }
    void circle(double x, double y, double r, Rgb c) override { figures.push_back({'c', c, x, y, r}); }
    void arc(double x, double y, double r, Rgb c, double start, double end) override
    {
        figures.push_back({'a', c, x, y, r, start, end});
    }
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

    // The figures of one kind in one colour, in order.
    std::vector<Figure> of(char kind, Rgb colour) const
    {
        std::vector<Figure> out;
        for (const Figure &f : figures)
            if (f.kind == kind && f.colour == colour)
                out.push_back(f);
        return out;
    }
};

// The window as the procedures see it: the chart, the labels laid on it
// (where, and which are shown), and how often it was asked to show the state.
class RecordingWindow : public LessonWindow
{
public:
    Drawing &chart() override { return drawing; }
    void placeLabel(PointLabel label, double x, double y) override
    {
        placed[label] = {x, y};
        shown.insert(label);
    }
    void hideStubLabels() override
    {
        ++stubLabelsHidden;
        for (PointLabel l : {PointLabel::YA, PointLabel::YA1, PointLabel::YA2, PointLabel::YB1, PointLabel::YB2})
            shown.erase(l);
    }
    void hideLayerLabels() override
    {
        for (PointLabel l : {PointLabel::A, PointLabel::B, PointLabel::C})
            shown.erase(l);
    }
    void showState() override { ++statesShown; }

    RecordedDrawing drawing;
    std::map<PointLabel, std::pair<double, double>> placed;
    std::set<PointLabel> shown;
    int stubLabelsHidden = 0;
    int statesShown = 0;
};

} // namespace smith
