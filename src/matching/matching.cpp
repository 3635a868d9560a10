/*
 * Connects Form1's matching controls to the lesson's calculators. Command7 calculates the single
 * stub, Label15 and Label16 show its two solutions, and Command8 steps the double stub.
 */
#include "matching.h"

#include "form1.h"
#include "form3.h"

namespace smith {

void installMatching(Form1 &f)
{
    Lesson &l = f.lesson;
    // The calculators run on the lesson; the chart mode is the window's.
    QObject::connect(
        f.Command7, &QPushButton::clicked, &f, [&f, &l] { l.singleStub.calculate(l, f, f.Option1->isChecked()); });
    QObject::connect(f.Label15, &ClickLabel::clicked, &f,
        [&f, &l] { l.singleStub.showSolution(l, f, SingleStub::Solution::A, f.Option1->isChecked()); });
    QObject::connect(f.Label16, &ClickLabel::clicked, &f,
        [&f, &l] { l.singleStub.showSolution(l, f, SingleStub::Solution::B, f.Option1->isChecked()); });
    QObject::connect(f.Command8, &QPushButton::clicked, &f, [&f, &l] { l.doubleStub.step(l, f); });
    l.doubleStub.blindZone = [&f] { warnBlindZone(f); };
}

} // namespace smith
