// The stubs the panels compute, put on a lossless line and checked for a
// match with the line equations alone: nothing here uses the chart.
#include "picked_point.h"

#include <QApplication>
#include <QtTest>

using namespace smith;
using namespace matching_test;

namespace {

using cplx = std::complex<double>;
const cplx j(0, 1);

// Normalized admittance seen d wavelengths toward the generator from y.
cplx along(cplx y, double d)
{
    const double beta = 2 * M_PI * d;
    return (y * std::cos(beta) + j * std::sin(beta)) / (std::cos(beta) + j * y * std::sin(beta));
}

double mismatch(cplx y) { return std::abs((1.0 - y) / (1.0 + y)); }

double read(const QLabel *l)
{
    const auto v = Form1::value(l);
    return v ? *v : NAN;
}

} // namespace

class TestMatchPhysics : public QObject
{
    Q_OBJECT
private slots:
    void singleStub_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        const double loads[][2] = {{2, 0.7}, {2, -0.7}, {0.5, 0.5}, {0.3, -0.2}, {3, 0}, {0.2, 0}, {1, 1}, {1, -1},
            {0.2, 3}, {5, -2}, {1.5, 1}, {0.05, -0.4}, {10, 10}, {0.8, 0.1}, {1.2, -0.05}};
        for (const auto &l : loads)
            QTest::newRow(qPrintable(QString("y = %1 %2 j%3").arg(l[0]).arg(l[1] < 0 ? "-" : "+").arg(std::fabs(l[1]))))
                << l[0] << l[1];
    }
    // At lA from the load the line shows 1 + j·bA, at lB 1 + j·bB: a stub of
    // susceptance −bA (−bB) there matches the line.
    void singleStub()
    {
        QFETCH(double, g);
        QFETCH(double, b);
        Window w;
        Form1 &f = *w;
        pickLoad(f, g, b);
        f.Command7->click();
        const cplx y(g, b);
        const double bA = read(f.Label14), bB = read(f.Label12), lA = read(f.Label15), lB = read(f.Label16);
        QVERIFY2(mismatch(along(y, lA) - j * bA) < 1e-6, qPrintable(QString::number(mismatch(along(y, lA) - j * bA))));
        QVERIFY2(mismatch(along(y, lB) - j * bB) < 1e-6, qPrintable(QString::number(mismatch(along(y, lB) - j * bB))));
        // Both positions lie within half a wave of the load.
        QVERIFY(lA >= 0 && lA <= 0.5 && lB >= 0 && lB <= 0.5);
    }

    void doubleStub_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("l");
        QTest::addColumn<QString>("lab");
        QTest::newRow("y = 1.5 + j1.0") << 1.5 << 1.0 << "0.25"
                                        << "0.125";
        QTest::newRow("y = 0.5 + j0.5") << 0.5 << 0.5 << "0.25"
                                        << "0.125";
        QTest::newRow("y = 2 - j1") << 2.0 << -1.0 << "0.25"
                                    << "0.125";
        QTest::newRow("y = 0.2 + j0.3") << 0.2 << 0.3 << "0.25"
                                        << "0.125";
        QTest::newRow("y = 0.3 - j0.2, blind") << 0.3 << -0.2 << "0.25"
                                               << "0.125";
        QTest::newRow("y = 0.4 - j0.8, l = 0.1, lAB = 0.375") << 0.4 << -0.8 << "0.1"
                                                              << "0.375";
        QTest::newRow("y = 3 + j0, l = 0.05, lAB = 0.1") << 3.0 << 0.0 << "0.05"
                                                         << "0.1";
        QTest::newRow("y = 4 + j1, l = 0.2, lAB = 0.1") << 4.0 << 1.0 << "0.2"
                                                        << "0.1";
        QTest::newRow("y = 1.5 + j1.0, quarter-wave spacing") << 1.5 << 1.0 << "0.25"
                                                              << "0.25";
        QTest::newRow("y = 0.3 + j0.6, l = 0.3, quarter-wave spacing") << 0.3 << 0.6 << "0.3"
                                                                       << "0.25";
        QTest::newRow("y = 0.7 - j2, l = 0.15, lAB = 0.2") << 0.7 << -2.0 << "0.15"
                                                           << "0.2";
        QTest::newRow("y = 0.7 - j2, l = 0.4, lAB = 0.2, blind") << 0.7 << -2.0 << "0.4"
                                                                 << "0.2";
        QTest::newRow("y = 0.25 + j0.1, l = 0.3, lAB = 0.625") << 0.25 << 0.1 << "0.3"
                                                               << "0.625";
        QTest::newRow("y = 0.25 + j0.1, l = 1.2, lAB = 0.625, blind") << 0.25 << 0.1 << "1.2"
                                                                      << "0.625";
    }
    // Stub A at l from the load, stub B a further lAB toward the generator:
    // y turned by l, plus j·bA, turned by lAB, plus j·bB is matched, for both
    // pairs. A load the procedure calls blind is one no first stub can bring
    // onto the g = 1 circle at B.
    void doubleStub()
    {
        QFETCH(double, g);
        QFETCH(double, b);
        QFETCH(QString, l);
        QFETCH(QString, lab);
        const cplx y(g, b);
        const double toA = l.toDouble(), spacing = lab.toDouble();
        double bestConductance = 0;
        for (double bA = -1000; bA <= 1000; bA += 0.01)
            bestConductance = std::max(bestConductance, along(along(y, toA) + j * bA, spacing).real());
        const bool matchable = bestConductance >= 1;

        Window w;
        Form1 &f = *w;
        f.Text13->setText(l);
        f.Text14->setText(lab);
        pickLoad(f, g, b);
        for (int i = 0; i < 6 && f.isEnabled(); ++i)
            f.Command8->click();
        QCOMPARE(f.isEnabled(), matchable); // the warning holds the main window
        if (!matchable)
            return;
        QCOMPARE(f.Command8->text(), QString("完成"));
        const double pairs[2][2] = {{read(f.Label17), read(f.Label18)}, {read(f.Label19), read(f.Label20)}};
        for (const auto &p : pairs) {
            const cplx atB = along(along(y, toA) + j * p[0], spacing) + j * p[1];
            QVERIFY2(mismatch(atB) < 1e-6,
                qPrintable(QString("bA %1 bB %2: |Γ| %3").arg(p[0]).arg(p[1]).arg(mismatch(atB))));
        }
    }
};

QTEST_MAIN(TestMatchPhysics)
#include "tst_match_physics.moc"
