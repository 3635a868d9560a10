// The arithmetic under the matching panels: polar angles, the grid reading of
// a chart point and the angle field's two turns.
#include "constants.h"
#include "stubmath.h"

#include <QtTest>

#include <cmath>

using namespace smith;

class TestStubMath : public QObject
{
    Q_OBJECT
private slots:
    // polarAngle is atan(y/x), plus π when x < 0, so the third quadrant gives atan(1) + π. On the
    // imaginary axis it is ±π/2 by the sign of y, and the centre, which has no direction, gets
    // π/2.
    void polarAngle_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("angle");
        QTest::newRow("first quadrant") << 1.0 << 1.0 << std::atan(1.0);
        QTest::newRow("second quadrant: plus π") << -1.0 << 1.0 << std::atan(-1.0) + kPi;
        QTest::newRow("third quadrant: plus π") << -1.0 << -1.0 << std::atan(1.0) + kPi;
        QTest::newRow("imaginary axis, above") << 0.0 << 0.3 << kPi / 2;
        QTest::newRow("imaginary axis, below") << 0.0 << -0.3 << -kPi / 2;
        QTest::newRow("centre") << 0.0 << 0.0 << kPi / 2;
    }
    void polarAngle()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, angle);
        QCOMPARE(smith::polarAngle(x, y), angle);
    }

    // The grid reading agrees with the closed forms g = (1 − x² − y²)/((1 − x)² + y²)
    // and b = 2y/((1 − x)² + y²).
    void gridReading_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("upper half") << 0.2 << 0.5;
        QTest::newRow("lower half") << -0.6 << -0.3;
        QTest::newRow("near the rim") << 0.7071 << 0.7071;
        // On the real axis at 0.5, d = 0.25, g = 0.75/0.25 = 3 and b = 0.
        QTest::newRow("real axis") << 0.5 << 0.0;
    }
    void gridReading()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        const double d = (1 - x) * (1 - x) + y * y;
        QVERIFY(std::fabs(gridConductance(x, y) - (1 - x * x - y * y) / d) < 1e-12);
        QVERIFY(std::fabs(gridSusceptance(x, y) - 2 * y / d) < 1e-12);
    }

    // At Γ = 1 both (1 − x)² and y² are zero, so the conductance divides by zero.
    void openCircuitPointHasNoConductance() { QVERIFY(!std::isfinite(gridConductance(1, 0))); }

    // A negative v that is small against scale counts as rounding and gives root 0. So -1e-3
    // passes against terms of 1e12, but -1e-6 against a scale of 1 has no root.
    void rootOfRounded_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("root"); // NAN: none
        QTest::newRow("positive") << 4.0 << 1.0 << 2.0;
        QTest::newRow("negative by rounding") << -1e-17 << 1.0 << 0.0;
        QTest::newRow("negative by rounding of large terms") << -1e-3 << 1e12 << 0.0;
        QTest::newRow("negative") << -1e-6 << 1.0 << double(NAN);
    }
    void rootOfRounded()
    {
        QFETCH(double, v);
        QFETCH(double, scale);
        QFETCH(double, root);
        const auto r = smith::rootOfRounded(v, scale);
        QCOMPARE(r.has_value(), !std::isnan(root));
        if (r)
            QCOMPARE(*r, root);
    }

    // The rows use 6.28318530716 as the turn: 7 gives 7 − 6.28318530716 = 0.71681469284, and -1
    // gives 5.28318530716. The changed flag reports whether the value moved.
    void normalizeInField_data()
    {
        QTest::addColumn<double>("theta");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("changed");
        QTest::newRow("7") << 7.0 << 0.71681469284 << true;
        QTest::newRow("-1") << -1.0 << 5.28318530716 << true;
        QTest::newRow("in range") << 3.0 << 3.0 << false;
    }
    void normalizeInField()
    {
        QFETCH(double, theta);
        QFETCH(double, value);
        QFETCH(bool, changed);
        const auto a = smith::normalizeInField(theta);
        QVERIFY(a);
        QCOMPARE(a->value, value);
        QCOMPARE(a->changed, changed);
    }
};

QTEST_MAIN(TestStubMath)
#include "tst_stubmath.moc"
