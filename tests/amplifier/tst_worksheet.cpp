// What chosen terminations give, checked against the powers of the circuit
// (the source's available power, the power into the load) rather than the
// library's formulas; the refusal of terminations that make the device
// oscillate; and the working's lines with this design's numbers.
#include "twoport.h"
#include "worksheet.h"

#include <text.h>

#include <QtTest>

#include <cmath>

using namespace smith::amplifier;

Q_DECLARE_METATYPE(Complex)

namespace {

Complex polar(double magnitude, double degrees) { return std::polar(magnitude, degrees * M_PI / 180); }

// A potentially unstable device (K ≈ 0.55) and a stable one (K ≈ 1.19).
TwoPort unstable() { return {polar(0.65, -95), polar(5, 115), polar(0.035, 40), polar(0.8, -35)}; }
TwoPort stable() { return {polar(0.72, -116), polar(2.6, 76), polar(0.03, 57), polar(0.73, -54)}; }

} // namespace

class TestWorksheet : public QObject
{
    Q_OBJECT

private slots:
    // The transducer gain from the waves of the circuit: a source of wave bs
    // and reflection ΓS drives the device terminated in ΓL.
    void valuesFromTheWaves_data()
    {
        QTest::addColumn<Complex>("gs");
        QTest::addColumn<Complex>("gl");
        QTest::newRow("matched terminations") << Complex(0, 0) << Complex(0, 0);
        QTest::newRow("both reflecting") << polar(0.4, 120) << polar(0.3, 60);
        QTest::newRow("source only") << polar(0.5, -170) << Complex(0, 0);
    }
    void valuesFromTheWaves()
    {
        QFETCH(Complex, gs);
        QFETCH(Complex, gl);
        const TwoPort s = stable();
        // a1 = bs + ΓS b1, b1 = S11 a1 + S12 a2, b2 = S21 a1 + S22 a2, a2 = ΓL b2: solved by iteration-free algebra.
        const Complex bs = 1.0;
        const Complex gin = s.s11 + s.s12 * s.s21 * gl / (1.0 - s.s22 * gl);
        const Complex a1 = bs / (1.0 - gs * gin);
        const Complex b2 = s.s21 * a1 / (1.0 - s.s22 * gl);
        const double available = std::norm(bs) / (1.0 - std::norm(gs));
        const double delivered = std::norm(b2) * (1.0 - std::norm(gl));
        const TerminationValues v = terminationValues(s, std::nullopt, gs, gl, 50.0);
        QVERIFY(v.transducerDb && v.gammaIn && v.gammaOut);
        QVERIFY(std::abs(*v.transducerDb - 10 * std::log10(delivered / available)) < 1e-9);
        QVERIFY(std::abs(*v.gammaIn - gin) < 1e-12);
        // The mismatch at the input: the power into the input over the power available.
        const double into = std::norm(a1) * (1.0 - std::norm(gin));
        const double mismatch = std::sqrt(1.0 - into / available);
        QVERIFY(v.inputVswr);
        QVERIFY(std::abs(*v.inputVswr - (1 + mismatch) / (1 - mismatch)) < 1e-9);
        QVERIFY(!v.noiseFigureDb);
    }

    void conjugateMatchHasNoMismatch()
    {
        const auto m = conjugateMatch(stable());
        QVERIFY(m);
        const TerminationValues v = terminationValues(stable(), std::nullopt, m->gammaSource, m->gammaLoad, 50.0);
        QVERIFY(v.inputVswr && v.outputVswr);
        QVERIFY(std::abs(*v.inputVswr - 1.0) < 1e-9);
        QVERIFY(std::abs(*v.outputVswr - 1.0) < 1e-9);
        QVERIFY(std::abs(*v.transducerDb - m->transducerGainDb) < 1e-9);
        const auto load = matchedLoad(stable(), m->gammaSource);
        QVERIFY(load && std::abs(*load - m->gammaLoad) < 1e-9);
    }

    void stabilityOfTerminations_data()
    {
        QTest::addColumn<Complex>("gamma");
        QTest::addColumn<bool>("source");
        QTest::addColumn<bool>("stableExpected");
        const auto sc = sourceStabilityCircle(unstable());
        const auto lc = loadStabilityCircle(unstable());
        // Just inside the chart, towards each circle's centre: in the region of oscillation.
        const auto inside = [](const StabilityCircle &c) {
            return c.circle.center / std::abs(c.circle.center) * (std::abs(c.circle.center) - c.circle.radius + 0.05);
        };
        QTest::newRow("centre, source plane") << Complex(0, 0) << true << true;
        QTest::newRow("centre, load plane") << Complex(0, 0) << false << true;
        QTest::newRow("in the source circle") << inside(*sc) << true << false;
        QTest::newRow("in the load circle") << inside(*lc) << false << false;
        QTest::newRow("outside the chart") << Complex(1.2, 0) << true << false;
    }
    void stabilityOfTerminations()
    {
        QFETCH(Complex, gamma);
        QFETCH(bool, source);
        QFETCH(bool, stableExpected);
        const TwoPort s = unstable();
        QCOMPARE(source ? stableSource(s, gamma) : stableLoad(s, gamma), stableExpected);
        if (std::abs(gamma) < 1) {
            const auto other = source ? outputReflection(s, gamma) : inputReflection(s, gamma);
            QVERIFY(other);
            QCOMPARE(std::abs(*other) < 1.0, stableExpected);
        }
    }

    void worksheetLinesHoldTheNumbers()
    {
        WorksheetInput in;
        in.s = unstable();
        in.availableGainsDb = {12};
        in.noiseFiguresDb = {2};
        in.gammaSource = Complex(0.1, 0.1);
        in.gammaLoad = Complex(0.2, -0.1);
        const std::vector<std::string> lines = worksheet(in);
        const auto has = [&](const std::string &part) {
            return std::any_of(
                lines.begin(), lines.end(), [&](const std::string &l) { return l.find(part) != std::string::npos; });
        };
        QVERIFY(has("= " + smith::design::formatNumber(*rollettK(in.s), 5)));
        QVERIFY(has(formatPolar(determinant(in.s))));
        QVERIFY(has("C_S") && has("C_L"));
        const auto c = availableGainCircle(in.s, 12);
        QVERIFY(c);
        QVERIFY(
            has("G_A = 12 dB: C = " + formatPolar(c->center) + ", r = " + smith::design::formatNumber(c->radius, 4)));
        QVERIFY(!has("F = 2")); // no noise data
        QVERIFY(has("Γin") && has("Γout") && has("G_T"));
        for (const std::string &l : lines)
            QVERIFY2(l.find("nan") == std::string::npos && l.find("inf") == std::string::npos, l.c_str());
    }

    // A gain above a stable device's maximum has no circle, and no line.
    void unreachableGainLeftOut()
    {
        WorksheetInput in;
        in.s = stable();
        in.availableGainsDb = {10, 40};
        const std::vector<std::string> lines = worksheet(in);
        const auto count
            = std::count_if(lines.begin(), lines.end(), [](const std::string &l) { return l.rfind("G_A = ", 0) == 0; });
        QCOMPARE(count, 1);
        QVERIFY(lines.back().rfind("G_A = 10 dB", 0) == 0);
    }

    void polarText_data()
    {
        QTest::addColumn<Complex>("z");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative angle") << polar(0.641, -171.3) << QString("0.641∠-171.3°");
        QTest::newRow("zero") << Complex(0, 0) << QString("0∠0°");
        QTest::newRow("minus zero angle") << Complex(0.5, -0.0) << QString("0.5∠0°");
        QTest::newRow("not finite") << Complex(NAN, 0) << QString("—");
    }
    void polarText()
    {
        QFETCH(Complex, z);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(formatPolar(z)), text);
    }
};

QTEST_GUILESS_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
