#include "matching.h"

#include "form1.h"
#include "matching_handlers.h"

namespace smith {

void installMatching(Form1 &f)
{
    QObject::connect(f.Command7, &QPushButton::clicked, &f, [&f] { singleStub(f); });
    QObject::connect(f.Label15, &ClickLabel::clicked, &f, [&f] { showSolution(f, StubSolution::A); });
    QObject::connect(f.Label16, &ClickLabel::clicked, &f, [&f] { showSolution(f, StubSolution::B); });
    QObject::connect(f.Command8, &QPushButton::clicked, &f, [&f] { doubleStubStep(f); });
}

} // namespace smith
