/*
 * Wires the matching panel's buttons and labels to the lesson's single-stub and double-stub
 * calculators, and hands the double-stub calculator the blind-zone warning as a callback.
 */
#include "stub_panels.h"

#include "form1.h"
#include "form3.h"

namespace smith {

void installMatching(Form1 &f)
{
    Lesson &l = f.lesson;
    // The calculators run on the lesson.
    QObject::connect(
        f.Command7, &QPushButton::clicked, &f, [&f, &l] { l.singleStub.calculate(l, f, l.impedanceChart()); });
    QObject::connect(f.Label15, &ClickLabel::clicked, &f,
        [&f, &l] { l.singleStub.showSolution(l, f, SingleStub::Solution::A, l.impedanceChart()); });
    QObject::connect(f.Label16, &ClickLabel::clicked, &f,
        [&f, &l] { l.singleStub.showSolution(l, f, SingleStub::Solution::B, l.impedanceChart()); });
    QObject::connect(f.Command8, &QPushButton::clicked, &f, [&f, &l] { l.doubleStub.step(l, f); });
    // The lambda holds f by reference, so the main window must outlive every call the double-stub
    // code makes to it.
    l.doubleStub.blindZone = [&f] { warnBlindZone(f); };
}

} // namespace smith
