// The lesson's state without a window: the procedures' steps, what holds the
// point, and the variables the scenarios read by name.
#include "lesson.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <map>
#include <string>

using namespace smith;

namespace {

using Setter = std::function<void(Lesson &, double)>;

// Each name the scenarios read, and the variable it stands for.
const std::map<std::string, Setter> &namedVariables()
{
    // The table is a function-local static, built on first use and shared by every call. The enum
    // entries cast the double to int before making the state or step, so a value such as 5 becomes
    // DoubleStubStep(5). startsAtZero and eachNameItsVariable compare the table's size with the
    // count that Lesson::variables() reports, so the two lists must stay the same length.
    static const std::map<std::string, Setter> m = {
        {"res", [](Lesson &l, double v) { l.constructionState = Construction(int(v)); }},
        {"ct", [](Lesson &l, double v) { l.doubleStub.lastStep = DoubleStubStep(int(v)); }},
        {"Cc", [](Lesson &l, double v) { l.layered.lastStep = LayeredStep(int(v)); }},
        {"moud", [](Lesson &l, double v) { l.pointState = PointState(int(v)); }},
        {"fuj", [](Lesson &l, double v) { l.lastAngle = v; }},
        {"mo", [](Lesson &l, double v) { l.lastModulus = v; }},
        {"t1", [](Lesson &l, double v) { l.drawnR = v; }},
        {"t2", [](Lesson &l, double v) { l.drawnX = v; }},
        {"t3", [](Lesson &l, double v) { l.drawnModulus = v; }},
        {"t4", [](Lesson &l, double v) { l.drawnAngle = v; }},
        {"s1", [](Lesson &l, double v) { l.doubleStub.s1 = v; }},
        {"s2", [](Lesson &l, double v) { l.doubleStub.s2 = v; }},
        {"s3", [](Lesson &l, double v) { l.doubleStub.s3 = v; }},
        {"s4", [](Lesson &l, double v) { l.doubleStub.s4 = v; }},
        {"s5", [](Lesson &l, double v) { l.doubleStub.s5 = v; }},
        {"s6", [](Lesson &l, double v) { l.doubleStub.s6 = v; }},
        {"s7", [](Lesson &l, double v) { l.doubleStub.s7 = v; }},
        {"s8", [](Lesson &l, double v) { l.doubleStub.s8 = v; }},
        {"s9", [](Lesson &l, double v) { l.doubleStub.s9 = v; }},
        {"s10", [](Lesson &l, double v) { l.doubleStub.s10 = v; }},
        {"s11", [](Lesson &l, double v) { l.doubleStub.s11 = v; }},
        {"s12", [](Lesson &l, double v) { l.doubleStub.s12 = v; }},
        {"sa", [](Lesson &l, double v) { l.doubleStub.sa = v; }},
        {"sb", [](Lesson &l, double v) { l.doubleStub.sb = v; }},
        {"sc", [](Lesson &l, double v) { l.doubleStub.sc = v; }},
        {"sx", [](Lesson &l, double v) { l.doubleStub.sx = v; }},
        {"sy", [](Lesson &l, double v) { l.doubleStub.sy = v; }},
        {"sr", [](Lesson &l, double v) { l.doubleStub.sr = v; }},
        {"s13", [](Lesson &l, double v) { l.singleStub.s13 = v; }},
        {"s14", [](Lesson &l, double v) { l.singleStub.s14 = v; }},
        {"k1", [](Lesson &l, double v) { l.layered.k1 = v; }},
        {"k2", [](Lesson &l, double v) { l.layered.k2 = v; }},
        {"k3", [](Lesson &l, double v) { l.layered.k3 = v; }},
        {"kx", [](Lesson &l, double v) { l.layered.kx = v; }},
        {"kz1", [](Lesson &l, double v) { l.layered.kz1 = v; }},
        {"kz2", [](Lesson &l, double v) { l.layered.kz2 = v; }},
        {"kz3", [](Lesson &l, double v) { l.layered.kz3 = v; }},
        {"z1", [](Lesson &l, double v) { l.layered.z1 = v; }},
        {"z2", [](Lesson &l, double v) { l.layered.z2 = v; }},
        {"z3", [](Lesson &l, double v) { l.layered.z3 = v; }},
        {"ra1", [](Lesson &l, double v) { l.layered.ra1 = v; }},
        {"f1", [](Lesson &l, double v) { l.layered.f1 = v; }},
        {"f2", [](Lesson &l, double v) { l.layered.f2 = v; }},
        {"ac", [](Lesson &l, double v) { l.layered.ac = v; }},
        {"bc", [](Lesson &l, double v) { l.layered.bc = v; }},
    };
    // Callers get the static itself by reference. std::map keeps its keys sorted, and that order
    // sets the order of the rows in eachNameItsVariable_data.
    return m;
}

// Folds Lesson::variables() into a name-to-value map. If a name appeared twice, the later value
// would overwrite the earlier one and the map would shrink, which fails the size comparisons.
std::map<std::string, double> byName(const Lesson &l)
{
    std::map<std::string, double> m;
    for (const auto &v : l.variables())
        m[v.name] = v.value;
    return m;
}

// A lesson in the middle of things: the point held, the double-stub procedure
// at its intersections, a construction on the canvas.
Lesson midProcedure()
{
    Lesson l;
    l.pointState = PointState::Picked;
    l.constructionState = Construction::Shown;
    l.doubleStub.lastStep = DoubleStubStep::Intersections;
    // Every value here is nonzero and distinct from the others, so
    // resetKeepsTheLastPointForTheErase can tell which variables reset() clears and which ones it
    // keeps.
    l.lastAngle = 2.5;
    l.lastModulus = 0.4;
    l.drawnR = 3;
    l.drawnX = -1;
    l.drawnModulus = 0.6;
    l.drawnAngle = 0.2;
    return l;
}

} // namespace

// The slots run as QtTest cases. Each *_data slot fills the rows that its partner slot reads back
// with QFETCH.
class TestLesson : public QObject
{
    Q_OBJECT
private slots:
    // A fresh lesson: everything 0, as the scenarios read it at start.
    void startsAtZero()
    {
        // Equal counts show that variables() and the setter table hold as many names as each
        // other. The loop then demands exactly 0, not a near value.
        const auto vars = byName(Lesson());
        QCOMPARE(vars.size(), namedVariables().size());
        for (const auto &[name, value] : vars)
            QVERIFY2(value == 0, name.c_str());
    }

    // Every name answers with its own variable and with no other.
    void eachNameItsVariable_data()
    {
        QTest::addColumn<QString>("name");
        // The variable's own name becomes the row tag, so a failing row names the variable at
        // fault.
        for (const auto &entry : namedVariables())
            QTest::newRow(entry.first.c_str()) << QString::fromStdString(entry.first);
    }
    void eachNameItsVariable()
    {
        QFETCH(QString, name);
        Lesson l;
        // The enum names get whole numbers because their setters truncate with int(v), and 0.375
        // would truncate to 0 and look untouched. Any other variable gets 0.375, which is 3/8 and
        // exact in binary, so the == test below is exact.
        const double value = name == "ct" ? 5 : name == "Cc" || name == "moud" || name == "res" ? 1 : 0.375;
        namedVariables().at(name.toStdString())(l, value);
        const auto vars = byName(l);
        QCOMPARE(vars.size(), namedVariables().size());
        for (const auto &[n, v] : vars)
            QVERIFY2(v == (n == name.toStdString() ? value : 0), n.c_str());
    }

    // The procedures' steps run in order and, after the last, start again.
    void stepsWrapAround()
    {
        // Seven values wrap with period 7: i = 6 gives 6, i = 7 gives 0 and i = 8 gives 1. Running
        // 14 steps checks two full turns.
        DoubleStubStep d = DoubleStubStep::Off;
        for (int i = 1; i <= 14; ++i) {
            d = next(d);
            QCOMPARE(int(d), i % 7);
        }
        // LayeredStep has six values, so it wraps at i = 6 and i = 12.
        LayeredStep s = LayeredStep::Off;
        for (int i = 1; i <= 12; ++i) {
            s = next(s);
            QCOMPARE(int(s), i % 6);
        }
    }

    // Which procedure may act on the point, by where the point stands and
    // whether the three-section line holds the chart.
    void whoMayActOnThePoint_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("trackingOff");
        QTest::addColumn<int>("layeredStep");
        QTest::addColumn<bool>("tracks");
        QTest::addColumn<bool>("ready");
        // clicks counts the calls to togglePoint. layeredStep is cast to LayeredStep. In these
        // rows the point tracks only when it is free, tracking is on and the step is 0. It is
        // ready only when held with step 0, and tracking makes no difference to that.
        QTest::newRow("free, nothing under way") << 0 << false << 0 << true << false;
        QTest::newRow("held after a click") << 1 << false << 0 << false << true;
        QTest::newRow("freed by a second click") << 2 << false << 0 << true << false;
        QTest::newRow("free, tracking off") << 0 << true << 0 << false << false;
        QTest::newRow("held, tracking off: still ready") << 1 << true << 0 << false << true;
        QTest::newRow("held, three-section line on") << 1 << false << 3 << false << false;
        QTest::newRow("free, three-section line on") << 0 << false << 1 << false << false;
        QTest::newRow("free, three-section line at its end") << 0 << false << 5 << false << false;
    }
    void whoMayActOnThePoint()
    {
        QFETCH(int, clicks);
        QFETCH(bool, trackingOff);
        QFETCH(int, layeredStep);
        QFETCH(bool, tracks);
        QFETCH(bool, ready);
        Lesson l;
        // Each call flips the point between held and free, so an odd count leaves it picked.
        for (int i = 0; i < clicks; ++i)
            l.togglePoint();
        if (trackingOff)
            l.toggleTracking();
        // The step is set directly after the clicks and the tracking toggle, so it overrides
        // whatever those calls did to it.
        l.layered.lastStep = LayeredStep(layeredStep);
        QCOMPARE(l.pointTracks(), tracks);
        QCOMPARE(l.pointReady(), ready);
        // pointPicked follows only the parity of the clicks, whatever the tracking switch or the
        // layered step say.
        QCOMPARE(l.pointPicked(), clicks % 2 == 1);
    }

    // The tracking switch turns tracking off and on again.
    void trackingSwitch()
    {
        Lesson l;
        // A new Lesson starts with tracking On, and two toggles bring it back there.
        QCOMPARE(l.tracking, Tracking::On);
        l.toggleTracking();
        QCOMPARE(l.tracking, Tracking::Off);
        l.toggleTracking();
        QCOMPARE(l.tracking, Tracking::On);
    }

    // A reset ends every procedure but keeps the last point until the redraw
    // that erases it has run; then the point is the chart's starting one.
    void resetKeepsTheLastPointForTheErase()
    {
        Lesson l = midProcedure();
        l.reset();
        auto vars = byName(l);
        // reset() must bring the point state, the construction, both procedure steps and fuj back
        // to 0.
        for (const char *n : {"moud", "res", "ct", "Cc", "fuj"})
            QVERIFY2(vars.at(n) == 0, n);
        // The drawn point and the last modulus keep midProcedure's values (3, −1 and 0.4), so the
        // erase can still redraw over them.
        QCOMPARE(vars.at("t1"), 3.0);
        QCOMPARE(vars.at("t2"), -1.0);
        QCOMPARE(vars.at("mo"), 0.4);
        // Only after forgetLastPoint does the drawn point move to r = 1 with t2, t3 and t4 at 0.
        l.forgetLastPoint();
        vars = byName(l);
        QCOMPARE(vars.at("t1"), 1.0);
        for (const char *n : {"t2", "t3", "t4"})
            QVERIFY2(vars.at(n) == 0, n);
    }
};

// No QApplication is created, so nothing these cases call may need one. The moc include compiles
// the meta-object for the Q_OBJECT class defined in this file.
QTEST_APPLESS_MAIN(TestLesson)
#include "tst_lesson.moc"
