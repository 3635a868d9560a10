// The three-section line's arithmetic, without a window.
#include "constants.h"
#include "layered_math.h"

#include <QtTest>

#include <cmath>
#include <complex>

using namespace smith;

class TestLayeredMath : public QObject
{
    Q_OBJECT
private slots:
    void angleOnTheImaginaryAxisOfGamma_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("angle");
        // D = r² + x² − 1 = 0: Γ = ±j, or Γ = 0 where the angle has no value.
        QTest::newRow("z = j") << 0.0 << 1.0 << kPi / 2;
        QTest::newRow("z = -j") << 0.0 << -1.0 << -kPi / 2;
        QTest::newRow("z = 1 keeps the given angle") << 1.0 << 0.0 << 7.5;
        QTest::newRow("D > 0") << 2.0 << 1.0 << std::atan(2.0 / 4);
        QTest::newRow("D < 0") << 0.5 << -0.5 << std::atan(-1.0 / -0.5) + kPi;
    }
    void angleOnTheImaginaryAxisOfGamma()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, angle);
        QCOMPARE(layered::reflectionAngle(r, x, 7.5), angle);
    }

    // Point B is ΓA turned clockwise by d; its r and x are those of
    // (1 + ΓB)/(1 − ΓB). On the real axis, or with no turn, x is exactly 0.
    void pointBRows_data()
    {
        QTest::addColumn<double>("mo");
        QTest::addColumn<double>("ra1");
        QTest::addColumn<double>("d");
        QTest::addColumn<bool>("exactAxis");
        QTest::newRow("load above z2, quarter turn") << 0.5 << 3.0 << 1.0 << false;
        QTest::newRow("load below z2, small turn") << 0.2 << 0.5 << 0.1 << false;
        QTest::newRow("no turn from the left half") << 0.6 << 0.25 << 0.0 << true;
        QTest::newRow("matched slab") << 0.0 << 1.0 << 2.0 << true;
        QTest::newRow("near the rim") << 0.999999 << 2000.0 << 2.5 << false;
    }
    void pointBRows()
    {
        QFETCH(double, mo);
        QFETCH(double, ra1);
        QFETCH(double, d);
        QFETCH(bool, exactAxis);
        const auto b = layered::pointB(mo, ra1, d);
        QVERIFY(b);
        QCOMPARE(b->phi, (ra1 >= 1 ? 0 : kPi) - d);
        const std::complex<double> g = std::polar(mo, b->phi), z = (1.0 + g) / (1.0 - g);
        const double scale = std::max(1.0, std::abs(z));
        QVERIFY2(std::fabs(b->f1 - z.real()) < 1e-9 * scale, qPrintable(QString::number(b->f1, 'g', 17)));
        if (exactAxis)
            QCOMPARE(b->f2, 0.0);
        else
            QVERIFY2(std::fabs(b->f2 - z.imag()) < 1e-9 * scale, qPrintable(QString::number(b->f2, 'g', 17)));
    }
    void pointBAtTheOpenCircuitHasNone() { QVERIFY(!layered::pointB(1, 5, 0)); }
};

QTEST_APPLESS_MAIN(TestLayeredMath)
#include "tst_layered_math.moc"
