/*
 * Tests the chart geometry and the reflection arithmetic. The geometry covers constant-resistance
 * circles and constant-reactance arcs in a 5000-unit square, whose centre (2500, 2500) is Γ = 0
 * and whose point (5000, 2500) is Γ = 1. The arithmetic covers the angle and modulus of Γ for a
 * normalized impedance, Γ back to impedance, turning an angle into [0, 2π), and the reciprocal
 * 1/(a + jb). Several expectations are compared as formatNumber text, so they hold to its fifteen
 * significant digits; the others use explicit tolerances.
 */
#include "constants.h"
#include "numtext.h"
#include "smith.h"

#include <QtTest>

#include <cmath>
#include <complex>
#include <limits>

using namespace smith;

class TestSmith : public QObject
{
    Q_OBJECT
private slots:
    // A resistance circle is centred at Γ = r/(1 + r) with radius 1/|1 + r|, scaled by 2500 about
    // x = 2500. For example, r = 1 gives 2500 + 1250 = 3750 with radius 1250. For r = -3, Γ = 1.5
    // puts the centre at 6250, and the radius is |−0.5|·2500 = 1250.
    void resistanceCircles_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("radius");
        QTest::newRow("r = 1") << 1.0 << 3750.0 << 1250.0;
        QTest::newRow("r = 0 is the unit circle") << 0.0 << 2500.0 << 2500.0;
        QTest::newRow("r = 5") << 5.0 << 2500 + 2500 * 5 / 6.0 << 2500 / 6.0;
        QTest::newRow("negative r gives a positive radius") << -3.0 << 2500 + 2500 * 1.5 << 1250.0;
    }
    void resistanceCircles()
    {
        QFETCH(double, r);
        QFETCH(double, cx);
        QFETCH(double, radius);
        auto c = resistanceCircle(r);
        QVERIFY(c);
        QCOMPARE(c->cx, cx);
        QCOMPARE(c->cy, 2500.0);
        QCOMPARE(c->r, radius);
    }
    // At r = -1 the denominator 1 + r is zero, so there is no circle.
    void resistanceCircleOfMinusOneHasNone() { QVERIFY(!resistanceCircle(-1).has_value()); }

    // Screen y grows downwards, so x = 1 ends at (2500, 0), the top. x = 2 ends at Γ = 0.6 + j0.8,
    // which is (4000, 500).
    void reactanceArcs_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("endX");
        QTest::addColumn<double>("endY");
        QTest::newRow("x = 1 ends at the top") << 1.0 << 2500.0 << 0.0;
        QTest::newRow("x = -1 ends at the bottom") << -1.0 << 2500.0 << 5000.0;
        QTest::newRow("x = 2") << 2.0 << 2500 + 2500 * 3 / 5.0 << 2500 - 2500 * 4 / 5.0;
        QTest::newRow("x = -0.5") << -0.5 << 2500 + 2500 * -0.75 / 1.25 << 2500 + 2500 * 1 / 1.25;
    }
    void reactanceArcs()
    {
        // One end of the arc is Γ = 1 (5000, 2500), the other the unit-circle
        // point ((x² − 1) + j·2x)/(x² + 1).
        QFETCH(double, x);
        QFETCH(double, endX);
        QFETCH(double, endY);
        auto a = reactanceArc(x);
        QVERIFY(a);
        // This maps an arc angle to a chart point, subtracting the sine because screen y points
        // down.
        auto at = [&](double angle) { return Point{a->cx + a->r * std::cos(angle), a->cy - a->r * std::sin(angle)}; };
        const Point s = at(a->start), e = at(a->end);
        // The arc starts at the outer end for x > 0 and at Γ = 1 for x < 0, so the two ends are
        // assigned by sign before checking.
        const Point outer = x > 0 ? s : e, gammaOne = x > 0 ? e : s;
        QVERIFY(std::fabs(gammaOne.x - 5000) < 1e-3 && std::fabs(gammaOne.y - 2500) < 1e-3);
        QVERIFY2(std::fabs(outer.x - endX) < 1e-3 && std::fabs(outer.y - endY) < 1e-3,
            qPrintable(QString("%1 %2").arg(outer.x).arg(outer.y)));
    }
    // x = 0 is the real axis, a circle of infinite radius, so no arc is returned.
    void reactanceArcOfZeroHasNone() { QVERIFY(!reactanceArc(0).has_value()); }

    // Γ = (z − 1)/(z + 1). For example, z = 1 + j1 gives (1 + j2)/5 with angle atan2(2, 1), and z
    // = 2 gives 1/3 with angle 0. z = 0.5 gives -1/3, whose angle is shown as 3.14159265358, and z
    // = j2 gives (3 + j4)/5, angle 0.927295218001612.
    void angleRule_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("z = 1 + j1") << 1.0 << 1.0 << "1.10714871779409";
        QTest::newRow("z = 2 (D > 0)") << 2.0 << 0.0 << "0";
        QTest::newRow("z = 0.5 (D < 0)") << 0.5 << 0.0 << "3.14159265358";
        QTest::newRow("z = j2") << 0.0 << 2.0 << "0.927295218001612";
    }
    void angleRule()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(QString, text);
        auto a = angleFromImpedance(r, x);
        QVERIFY(a);
        QCOMPARE(QString::fromStdString(*formatNumber(*a)), text);
    }
    // Both impedances have |z| = 1. z = 1 puts Γ at the centre and z = j1 puts it at j on the rim,
    // and the test expects no angle for either.
    void angleOnUnitCircleHasNone()
    {
        QVERIFY(!angleFromImpedance(1, 0));
        QVERIFY(!angleFromImpedance(0, 1));
    }

    void modulus()
    {
        // |Γ| for z = 1 + j1 is |j/(2 + j)| = 1/√5.
        QCOMPARE(QString::fromStdString(*formatNumber(modulusFromImpedance(1, 1))), QString("0.447213595499958"));
    }

    // z = (1 + Γ)/(1 − Γ) read from the grid circles through Γ, against the
    // complex quotient; the ends of the real axis and the rim included.
    void gammaToImpedanceRows_data()
    {
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // These expectations come from std::complex division, for points where the grid reading
        // and the quotient could drift apart through rounding.
        auto quotient = [](const char *name, double u, double v) {
            const std::complex<double> g(u, v), z = (1.0 + g) / (1.0 - g);
            QTest::newRow(name) << u << v << z.real() << z.imag();
        };
        QTest::newRow("centre: matched") << 0.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("Γ = -1: short circuit") << -1.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("Γ = j: pure reactance") << 0.0 << 1.0 << 0.0 << 1.0;
        // (1.5 + j0.5)/(0.5 − j0.5) = 1 + j2.
        QTest::newRow("Γ = 0.5 + j0.5") << 0.5 << 0.5 << 1.0 << 2.0;
        QTest::newRow("Γ = 1: open circuit has no value") << 1.0 << 0.0 << nan << nan;
        // (2 + j0.5)/(−j0.5) = −1 + j4, so on the line Re Γ = 1 the resistance is -1.
        QTest::newRow("Re Γ = 1 off the axis: r = -1") << 1.0 << 0.5 << -1.0 << 4.0;
        quotient("|Γ| -> 1 on the axis near Γ = 1", 1 - 1e-9, 0);
        quotient("|Γ| -> 1 below the axis", -0.6 * (1 - 1e-12), -0.8 * (1 - 1e-12));
        quotient("|Γ| -> 1 near Γ = 1 above the axis", std::cos(1e-4) * (1 - 1e-10), std::sin(1e-4) * (1 - 1e-10));
        quotient("outside the chart", 1.5, -2.0);
    }
    void gammaToImpedanceRows()
    {
        QFETCH(double, u);
        QFETCH(double, v);
        QFETCH(double, r);
        QFETCH(double, x);
        const Impedance z = gammaToImpedance(u, v);
        // The tolerance grows with |z|. The first quotient row has |z| near 2/1e-9 = 2e9, where an
        // absolute 1e-9 would need more digits than a double holds.
        const double scale = std::max(1.0, std::hypot(r, x));
        auto same = [scale](double got, double want) {
            // A NaN expectation is met only by NaN, since NaN never compares equal to itself.
            return std::isnan(want) ? std::isnan(got) : std::fabs(got - want) <= 1e-9 * scale;
        };
        QVERIFY2(
            same(z.r, r) && same(z.x, x), qPrintable(QString("r %1 x %2").arg(z.r, 0, 'g', 17).arg(z.x, 0, 'g', 17)));
    }
    // The digits the panels show for Γ = 0.447213595499958∠1.10714871779409.
    void gammaToImpedanceDigits()
    {
        const double m = 0.447213595499958, theta = 1.10714871779409;
        // Γ rebuilt from the modulus and angle of z = 1 + j1 must give 1 and 1 again once rounded
        // to fifteen digits.
        const Impedance z = gammaToImpedance(m * std::cos(theta), m * std::sin(theta));
        QCOMPARE(QString::fromStdString(*formatNumber(z.r)), QString("1"));
        QCOMPARE(QString::fromStdString(*formatNumber(z.x)), QString("1"));
    }

    // normalizeAngle returns a value only when the angle was outside [0, 2π). For example, 7 gives
    // 7 − 2π ≈ 0.7168 and 40 gives 40 − 12π ≈ 2.301, while 2π itself becomes 0.
    void normalize_data()
    {
        QTest::addColumn<double>("theta");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<double>("expected");
        QTest::newRow("in range") << 1.0 << false << 1.0;
        QTest::newRow("zero") << 0.0 << false << 0.0;
        QTest::newRow("seven") << 7.0 << true << 7 - kTwoPi;
        QTest::newRow("two pi exactly") << kTwoPi << true << 0.0;
        QTest::newRow("minus one") << -1.0 << true << -1 + kTwoPi;
        QTest::newRow("many turns") << 40.0 << true << 40 - 6 * 2 * kPi;
    }
    // Far from zero the result is the exact remainder of a turn, in range.
    void normalizeFarFromZero_data()
    {
        QTest::addColumn<double>("theta");
        QTest::newRow("1e15") << 1e15;
        QTest::newRow("-1e15") << -1e15;
        QTest::newRow("1e17") << 1e17;
        QTest::newRow("-1.5e17") << -1.5e17;
        QTest::newRow("-3.3e18") << -3.3e18;
        QTest::newRow("1e20") << 1e20;
        QTest::newRow("-1e300") << -1e300;
        QTest::newRow("largest") << 1.7976931348623157e308;
        // −1e-300 + 2π rounds to exactly 2π in a double, so this row checks that the result still
        // lands below 2π.
        QTest::newRow("just below zero") << -1e-300;
    }
    void normalizeFarFromZero()
    {
        QFETCH(double, theta);
        const auto v = normalizeAngle(theta);
        QVERIFY(v.has_value());
        QVERIFY2(*v >= 0 && *v < kTwoPi, qPrintable(QString::number(*v, 'g', 17)));
        // From 65536 upward the result is compared exactly with the double fmod form; smaller
        // angles are only checked to be in range.
        if (std::fabs(theta) >= 65536)
            QCOMPARE(*v, std::fmod(std::fmod(theta, kTwoPi) + kTwoPi, kTwoPi));
    }

    // 1/(a + jb) where a² + b² leaves the normal range, to every digit shown.
    void inverseScaled_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("re");
        QTest::addColumn<QString>("im");
        QTest::newRow("1 + j1") << 1.0 << 1.0 << "0.5"
                                << "-0.5";
        // Here a² = 1e-320 is subnormal, so the plain quotient (a − jb)/(a² + b²) would lose
        // digits, yet all fifteen digits of 1E+160 are expected.
        QTest::newRow("1e-160") << 1e-160 << 0.0 << "1E+160"
                                << "0";
        QTest::newRow("j3e-162") << 0.0 << 3e-162 << "0"
                                 << "-3.33333333333333E+161";
        // 1/4.94e-324 exceeds the largest double, so no value is expected; an empty expected text
        // marks such rows.
        QTest::newRow("smallest") << 4.9406564584124654e-324 << 0.0 << ""
                                  << "";
        // a² + b² overflows here, yet the expected result is (1 − j)/2e300 = 5e-301 − j5e-301.
        QTest::newRow("overflowing square") << 1e300 << 1e300 << "5E-301"
                                            << "-5E-301";
        QTest::newRow("zero") << 0.0 << 0.0 << ""
                              << "";
    }
    void inverseScaled()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QString, re);
        QFETCH(QString, im);
        const auto v = inverse(a, b);
        // A value must exist exactly for the rows whose expected text is not empty.
        QCOMPARE(v.has_value(), !re.isEmpty());
        if (v) {
            QCOMPARE(QString::fromStdString(*formatNumber(v->re)), re);
            QCOMPARE(QString::fromStdString(*formatNumber(v->im)), im);
        }
    }

    void modulusScaled()
    {
        // z = 1 + j1e-200: |Γ| = 1e-200/|2 + j1e-200|, the squares underflow.
        QCOMPARE(QString::fromStdString(*formatNumber(modulusFromImpedance(1, 1e-200))), QString("5E-201"));
        // z = -1: |Γ| is infinite.
        QVERIFY(std::isinf(modulusFromImpedance(-1, 0)));
        // (1e300 − 1)/(1e300 + 1) rounds to 1.
        QCOMPARE(QString::fromStdString(*formatNumber(modulusFromImpedance(1e300, 0))), QString("1"));
    }

    void normalize()
    {
        QFETCH(double, theta);
        QFETCH(bool, changes);
        QFETCH(double, expected);
        auto v = normalizeAngle(theta);
        QCOMPARE(v.has_value(), changes);
        if (v) {
            // The result must lie within 1e-12 of the expected turn and inside [0, 2π).
            QVERIFY(std::fabs(*v - expected) < 1e-12);
            QVERIFY(*v >= 0 && *v < kTwoPi);
        }
    }
};

QTEST_APPLESS_MAIN(TestSmith)
#include "tst_smith.moc"
