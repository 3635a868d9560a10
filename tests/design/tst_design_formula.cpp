// The formula panel's working as plain data: each step's equations with this
// design's numbers, worked by hand for a load of 25 − j40 Ω at 100 MHz, Z0 = 50 Ω.
#include "formula.h"
#include "text.h"

#include <QtTest>

using namespace smith::design;

namespace {

// Builds the fixed design these cases work by hand: Z0 50 Ω, f0 100 MHz and a load of 25 − j40 Ω,
// so the normalized load is z = 0.5 − j0.8. With no element the chain holds only the load.
Design withElement(const std::optional<Element> &e)
{
    Design d;
    d.z0 = 50;
    d.f0 = 100e6;
    d.load = ImpedanceLoad{25, -40};
    if (e)
        d.elements.push_back(*e);
    return d;
}

} // namespace

class TestDesignFormula : public QObject
{
    Q_OBJECT

private slots:
    // A selected value of −1 asks for the load's own step and 0 for the first element's. The
    // stub's 0.125 λ gives βl = 45°, so cot βl = 1. Its admittance y = 1/z = (0.5 + j0.8)/0.89 =
    // 0.5618 + j0.89888, and subtracting j1 leaves −j0.10112.
    void steps_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("lineDegrees"); // < 0: not a line
        QTest::newRow("the load") << -1
                                  << QStringList{"z = Z/Z0 = 0.5 - j0.8", "Γ = (z − 1)/(z + 1) = 0.55494 ∠ -93.933°"}
                                  << -1.0;
        QTest::newRow("series L, 50 nH") << 0
                                         << QStringList{"ωL = 31.416 Ω",
                                                "z′ = z + jωL/Z0 = (0.5 - j0.8) + j0.62832 = 0.5 - j0.17168"}
                                         << -1.0;
        QTest::newRow("short stub, λ/8")
            << 0 << QStringList{"y′ = y − j(Z0/Zc)·cot βl = (0.5618 + j0.89888) − j1 = 0.5618 - j0.10112"} << 45.0;
    }
    // The data tag, not a column, picks which element goes into the design, so a tag must start
    // with "series L" or "short stub" for an element to be added.
    void steps()
    {
        QFETCH(int, selected);
        QFETCH(QStringList, lines);
        QFETCH(double, lineDegrees);
        const QString row = QTest::currentDataTag();
        std::optional<Element> e;
        if (row.startsWith("series L"))
            e = Element::lumped(ElementKind::SeriesL, 50e-9);
        else if (row.startsWith("short stub"))
            e = Element::line(ElementKind::ShortStub, 0.125, LengthUnit::Wavelength);
        const Design d = withElement(e);
        // The chain is evaluated at f0 first, and stepFormula reads the selected step from those
        // states.
        const auto f = stepFormula(d, chainStates(d, d.f0), selected, d.f0);
        QVERIFY(f);
        QStringList got;
        for (const auto &l : f->lines)
            got << QString::fromStdString(l);
        QCOMPARE(got, lines);
        // The step index runs one above selected, so the load's step is 0 and the first element's
        // is 1.
        QCOMPARE(f->element, selected + 1);
        // Only a line element reports its line impedance and electrical length; a lumped part and
        // the load leave lineZ0 empty.
        QCOMPARE(bool(f->lineZ0), lineDegrees >= 0);
        if (f->lineZ0) {
            QCOMPARE(*f->lineZ0, 50.0);
            QVERIFY(std::abs(f->electricalDegrees - lineDegrees) < 1e-9);
        }
        if (selected >= 0) {
            // |Γ′| and the VSWR at the element's input, from z′ as written.
            const std::complex<double> z = selected == 0 && row.startsWith("series L")
                ? std::complex<double>(0.5, -0.8 + 2 * pi * 1e8 * 50e-9 / 50)
                : 1.0 / std::complex<double>(25.0 / 89 * 2, 40.0 / 89 * 2 - 1);
            // Here g is |Γ′| recomputed from the z′ printed above. For the stub the admittance is
            // 50/89 − j9/89, so z′ is its inverse, and the VSWR follows as (1 + g)/(1 − g).
            const double g = std::abs((z - 1.0) / (z + 1.0));
            QVERIFY(std::abs(f->magnitude - g) < 1e-12);
            QVERIFY(std::abs(f->vswr - (1 + g) / (1 - g)) < 1e-9);
        }
    }

    // A part of finite Q and a lossy line or stub show the working with their
    // loss, and what they add is their closed form: the line adds up.
    void lossySteps_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("value"); // Q, or the loss in dB
        QTest::addColumn<QString>("formula");
        QTest::newRow("series L, Q 20") << int(ElementKind::SeriesL) << 20.0 << "z′ = z + (ωL/Q + jωL)/Z0 = ";
        QTest::newRow("series C, Q 40") << int(ElementKind::SeriesC) << 40.0 << "z′ = z + (1/(ωCQ) − j/(ωC))/Z0 = ";
        QTest::newRow("shunt L, Q 10") << int(ElementKind::ShuntL) << 10.0 << "y′ = y + Z0/(ωL/Q + jωL) = ";
        QTest::newRow("shunt C, Q 80") << int(ElementKind::ShuntC) << 80.0 << "y′ = y + Z0/(1/(ωCQ) − j/(ωC)) = ";
        QTest::newRow("open stub, 2 dB") << int(ElementKind::OpenStub) << 2.0 << "y′ = y + (Z0/Zc)·tanh γl = ";
        QTest::newRow("short stub, 0.5 dB") << int(ElementKind::ShortStub) << 0.5 << "y′ = y + (Z0/Zc)·coth γl = ";
    }
    void lossySteps()
    {
        QFETCH(int, kind);
        QFETCH(double, value);
        QFETCH(QString, formula);
        const ElementKind k = ElementKind(kind);
        // The parts are 50 nH and 20 pF at 100 MHz, so ωL = 31.416 Ω. With Q 20 a series L adds
        // (1.5708 + j31.416)/50 = 0.031416 + j0.62832.
        const double w = 2 * pi * 100e6, l = 50e-9, c = 20e-12;
        const std::complex<double> j(0, 1);
        Element e;
        std::complex<double> added; // normalized to Z0 = 50 Ω
        if (k == ElementKind::OpenStub || k == ElementKind::ShortStub) {
            e = Element::line(k, 0.1, LengthUnit::Wavelength);
            e.lossDb = value;
            // The argument is γl = αl + jβl. The loss in dB becomes nepers through ln10/20, so 2
            // dB gives 0.23026 Np, and 0.1 λ gives βl = 0.2π. The expected term carries no Z0/Zc
            // factor.
            const std::complex<double> t = std::tanh(std::complex<double>(value * std::log(10.0) / 20, 2 * pi * 0.1));
            added = k == ElementKind::OpenStub ? t : 1.0 / t;
        } else {
            const bool inductor = k == ElementKind::SeriesL || k == ElementKind::ShuntL;
            e = Element::lumped(k, inductor ? l : c);
            e.q = value;
            const std::complex<double> z = inductor ? w * l / value + j * w * l : 1 / (w * c * value) - j / (w * c);
            // A series part adds its impedance normalized by 50 Ω, while a shunt part adds its
            // admittance scaled by 50 Ω.
            added = e.isSeries() ? z / 50.0 : 50.0 / z;
        }
        const Design d = withElement(e);
        const auto f = stepFormula(d, chainStates(d, d.f0), 0, d.f0);
        QVERIFY(f);
        // Only the last line of the working holds the added term. It must appear in parentheses
        // after "+ ", written as formatComplex writes it with precision 5.
        const QString last = QString::fromStdString(f->lines.back());
        QVERIFY2(last.startsWith(formula), qPrintable(last));
        QVERIFY2(last.contains("+ (" + QString::fromStdString(formatComplex(added, 5)) + ") = "), qPrintable(last));
    }

    // A load with no value at the frequency (a measurement outside its range) has no working.
    void noValueNoFormula()
    {
        Design d = withElement(std::nullopt);
        MeasuredLoad m;
        m.path = "a.s1p";
        // The samples cover only 100 and 200 MHz. Asking at 300 MHz falls outside them, so the
        // load has no value there and stepFormula returns nothing.
        m.samples = std::make_shared<MeasuredSamples>(MeasuredSamples{{1e8, 2e8}, {0.1, 0.2}, 50});
        d.load = m;
        QVERIFY(!stepFormula(d, chainStates(d, 3e8), -1, 3e8));
    }
};

// Runs the tests without creating a QApplication.
QTEST_APPLESS_MAIN(TestDesignFormula)
#include "tst_design_formula.moc"
