/*
 * Draws the Smith chart's figures on a Drawing: its two frames, the grid and the rim kept as
 * layers, and the circles, arc, marker and radius of one point. drawChart redraws without
 * clearing: after the grid, each figure of the last drawn point is painted over in the background
 * colour before the current point's figure is drawn. A current field with no number still has its
 * last figure erased, but draws nothing.
 */
#include "chart_figures.h"

#include "constants.h"
#include "smith.h"

#include <cmath>

namespace smith {

void setImpedanceFrame(Drawing &d) { d.setFrame(0, 0, kChartSize, kChartSize); }
void setAdmittanceFrame(Drawing &d) { d.setFrame(kChartSize, kChartSize, -kChartSize, -kChartSize); }

void drawResistanceCircle(Drawing &d, double r, Rgb colour)
{
    if (auto circle = resistanceCircle(r))
        d.circle(circle->cx, circle->cy, circle->r, colour);
}

void drawReactanceArc(Drawing &d, double x, Rgb colour)
{
    if (auto a = reactanceArc(x))
        d.arc(a->cx, a->cy, a->r, colour, a->start, a->end);
}

void drawAxis(Drawing &d, Rgb colour) { d.line(0, kChartCentre, kChartSize, kChartCentre, colour); }

namespace {
// The grid and the rim never change: each is drawn once into a layer.
enum Layers { GridLayer, RimLayer };
} // namespace

void drawGrid(Drawing &d)
{
    d.drawLayer(GridLayer, [&d] {
        // Circle i has centre kChartSize − i·R/6 and radius i·R/6, so every circle's rightmost
        // point lies at x = kChartSize.
        for (int i = 1; i <= 5; ++i)
            d.circle(kChartSize - i * kChartRadius / 6, kChartCentre, i * (kChartRadius / 6), colours::gridCircle(i));
        drawAxis(d, colours::grid);
        for (int k = -3; k <= 4; ++k)
            drawReactanceArc(d, -std::pow(2.0, k), colours::grid);
        for (int k = -3; k <= 4; ++k)
            drawReactanceArc(d, std::pow(2.0, k), colours::grid);
    });
}

void drawRim(Drawing &d)
{
    d.drawLayer(RimLayer, [&d] {
        // i = 1, 3, 5, 7, 9: five circles at radius kChartRadius + 1 .. + 9, forming a band.
        for (int i = 1; i <= 9; i += 2)
            d.circle(kChartCentre, kChartCentre, kChartRadius + i, colours::rim);
    });
}

void drawRadius(Drawing &d, double m, double theta, Rgb colour)
{
    const Point p = gammaPoint(m, theta);
    // A point gammaPoint cannot place finitely is left out rather than drawn to a bogus spot.
    if (std::isfinite(p.x) && std::isfinite(p.y))
        d.line(kChartCentre, kChartCentre, p.x, p.y, colour);
}

void drawMarker(Drawing &d, double m, double theta, double radius, Rgb colour)
{
    const Point p = gammaPoint(m, theta);
    if (std::isfinite(p.x) && std::isfinite(p.y))
        d.circle(p.x, p.y, radius, colour);
}

namespace {
bool offAxis(double x) { return x < -kAxisThreshold || x > kAxisThreshold; }

void drawModulusCircle(Drawing &d, double m, Rgb colour)
{
    const double radius = kChartRadius * m;
    // A negative or non-finite modulus draws no circle.
    if (std::isfinite(radius) && radius >= 0)
        d.circle(kChartCentre, kChartCentre, radius, colour);
}
} // namespace

void drawChart(Drawing &d, const FieldPoint &cur, const ChartPoint &last)
{
    const Rgb back = d.background();
    drawGrid(d);
    drawResistanceCircle(d, last.r, back);
    if (cur.r)
        drawResistanceCircle(d, *cur.r, colours::pointCircle);
    if (offAxis(last.x))
        drawReactanceArc(d, last.x, back);
    if (cur.x) {
        // Near x = 0 the arc is replaced by the axis; exactly at ±kAxisThreshold neither branch
        // draws.
        if (offAxis(*cur.x))
            drawReactanceArc(d, *cur.x, colours::pointCircle);
        else if (*cur.x > -kAxisThreshold && *cur.x < kAxisThreshold)
            drawAxis(d, colours::pointCircle);
    }
    drawModulusCircle(d, last.m, back);
    if (cur.m)
        drawModulusCircle(d, *cur.m, colours::modulusCircle);
    drawRim(d);
    drawMarker(d, last.m, last.theta, 30, back);
    if (cur.m && cur.theta)
        drawMarker(d, *cur.m, *cur.theta, 30, colours::marker);
    drawRadius(d, last.m, last.theta, back);
    if (cur.m && cur.theta)
        drawRadius(d, *cur.m, *cur.theta, colours::marker);
}

} // namespace smith
