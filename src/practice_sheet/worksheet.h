// The printable worksheet of a problem set, drawn with Qt Gui's QPainter: on
// each page a header and two problems, each with its givens, what is asked
// and a blank Smith chart (grid values, a scale of wavelengths towards the
// generator); with the answers, every right answer of each problem to three
// decimals or more and the load with its |Γ| circle on the chart. Without the
// answers no number of an answer is on the sheet.
//
// Needs a QGuiApplication (for the fonts); the offscreen platform will do.
#pragma once

#include "problem_set.h"

#include <QPointF>

#include <string>

class QPainter;
class QPagedPaintDevice;

namespace smith::practice {

// The whole worksheet on a paged device (a QPdfWriter, a QPrinter), its
// painter begun on it; a new page for every two problems.
void paintWorksheet(QPainter &p, QPagedPaintDevice &device, const ProblemSet &set, bool answers);

// A blank Smith chart of rim radius `radius` (device units) about `centre`:
// resistance circles and reactance arcs, their values, the rim and a scale of
// wavelengths towards the generator outside it (about 0.2·radius wide).
void paintBlankChart(QPainter &p, QPointF centre, double radius);

// The worksheet as the bytes of an A4 PDF; false with a reason in `error` when
// it cannot be drawn.
bool worksheetPdf(const ProblemSet &set, bool answers, std::string &pdf, std::string &error);

} // namespace smith::practice
