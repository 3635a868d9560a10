// Helpers of the matching tests: a main window with the matching handlers
// installed and a load put into its point fields the way a pick leaves it.
#pragma once

#include "canvas.h"
#include "form1.h"
#include "stub_panels.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QtTest>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace matching_test {

struct Window {
    smith::Lesson lesson;
    std::unique_ptr<smith::Form1> form = std::make_unique<smith::Form1>(lesson);
    Window()
    {
        smith::installMatching(*form);
        form->show();
        QCoreApplication::processEvents();
    }
    // A secondary window still open hands back to the main window when it
    // closes: it goes first.
    ~Window()
    {
        if (QWidget *w = form->secondary())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;
    smith::Form1 &operator*() { return *form; }
    smith::Form1 *operator->() { return form.get(); }
};

inline QString text(double v) { return QString::number(v, 'g', 15); }

// The load y = g + jb read on the grid: Text1, Text2 hold g and b, Text5 and
// Text6 the modulus and angle of (y − 1)/(y + 1); the point is picked.
inline void pickLoad(smith::Form1 &f, double g, double b)
{
    const std::complex<double> y(g, b);
    const std::complex<double> gamma = (y - 1.0) / (y + 1.0);
    f.Text1->setText(text(g));
    f.Text2->setText(text(b));
    f.Text5->setText(text(std::abs(gamma)));
    f.Text6->setText(text(std::arg(gamma)));
    f.lesson.pointState = smith::PointState::Picked;
}

inline double number(const QLabel *l) { return l->text().toDouble(); }

// At most ten decimals, no exponent, no nan or inf.
inline bool tenPlaces(const QString &s)
{
    if (s.contains('E') || s.contains("n", Qt::CaseInsensitive))
        return false;
    const int dot = s.indexOf('.');
    return dot < 0 || s.size() - dot - 1 <= 10;
}

inline std::vector<smith::CanvasOp> opsOfColour(const smith::Canvas &c, smith::CanvasOp::Kind kind, QRgb colour)
{
    std::vector<smith::CanvasOp> out;
    for (const auto &op : c.ops())
        if (op.kind == kind && (op.colour & 0xffffff) == (colour & 0xffffff))
            out.push_back(op);
    return out;
}

} // namespace matching_test
