// Each element kind against its closed form, the singular points, the values of
// a node and each element's path on the chart.
#include "design.h"
#include "evaluate.h"
#include "text.h"

#include <QtTest>

#include <cmath>

using namespace smith::design;

// Registering Element and Complex with the meta-type system lets the data functions below use them
// as QTest columns and lets QFETCH read them back.
Q_DECLARE_METATYPE(smith::design::Element)
Q_DECLARE_METATYPE(smith::design::Complex)

namespace {

constexpr double z0 = 50.0;
constexpr double f0 = 100e6;
constexpr double w0 = 2 * pi * f0;
const Complex j{0, 1};
// The expected input of a row that is an open circuit.
const Complex open{INFINITY, 0};

// Turns an impedance into Γ against z0; an infinite real part is taken as the open circuit and
// mapped straight to Γ = 1, because (∞ − 50)/(∞ + 50) would give NaN. Example: z = 100 gives
// 50/150 = 1/3.
Complex gammaOf(Complex z) { return std::isinf(z.real()) ? Complex(1) : (z - z0) / (z + z0); }

// A load's state; the open circuit is made as a λ/4 line on a short.
NodeState stateOf(Complex z)
{
    // An infinite real part is how this file marks the open circuit, matching the `open` constant.
    if (std::isinf(z.real()))
        return NodeState::openCircuit();
    return NodeState::fromImpedance(z);
}

Element lumped(ElementKind k, double v) { return Element::lumped(k, v); }
// The length is in wavelengths; when zc is left out, the rows expect the line to act as one of z0
// (see "line λ/8").
Element wl(ElementKind k, double turns, std::optional<double> zc = std::nullopt)
{
    return Element::line(k, turns, LengthUnit::Wavelength, zc);
}

// Z' = Zc (Z + j Zc tan θ)/(Zc + j Z tan θ)
Complex lineInput(Complex z, double zc, double theta)
{
    // θ is the electrical length in radians; at π/4, tan θ = 1. Rows at λ/4 write Zc²/Z directly
    // instead, since tan(π/2) has no finite value.
    double t = std::tan(theta);
    return zc * (z + j * zc * t) / (zc + j * z * t);
}

// Puts admittance y in parallel with impedance z. Example: 100 Ω with 1/100 S gives 1/(0.02) = 50
// Ω, the shunt-r row.
Complex parallel(Complex z, Complex y) { return 1.0 / (1.0 / z + y); }

} // namespace

class TestDesignEval : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives an element, the load at its output, a frequency and the input impedance from
    // the closed form; `open` stands for the open circuit as load or result.
    void elementInput_data()
    {
        QTest::addColumn<Element>("element");
        QTest::addColumn<Complex>("load");
        QTest::addColumn<double>("f");
        QTest::addColumn<Complex>("expected");
        // At f0, ωL = 6.283e8 × 12e-9 ≈ 7.54 Ω and 1/(ωC) = 1/(6.283e8 × 4.7e-12) ≈ 338.6 Ω.
        const Complex zl(25, -30);
        const double l = 12e-9, c = 4.7e-12;
        // clang-format off
        QTest::newRow("series-r") << lumped(ElementKind::SeriesR, 10) << zl << f0 << zl + 10.0;
        QTest::newRow("series-r of 0 changes nothing") << lumped(ElementKind::SeriesR, 0) << zl << f0 << zl;
        QTest::newRow("series-l at f0") << lumped(ElementKind::SeriesL, l) << zl << f0 << zl + j * w0 * l;
        QTest::newRow("series-l at 2 f0") << lumped(ElementKind::SeriesL, l) << zl << 2 * f0 << zl + j * 2.0 * w0 * l;
        QTest::newRow("series-c at f0") << lumped(ElementKind::SeriesC, c) << zl << f0 << zl - j / (w0 * c);
        QTest::newRow("series-c at f0/2") << lumped(ElementKind::SeriesC, c) << zl << f0 / 2 << zl - j / (w0 / 2 * c);
        QTest::newRow("shunt-r") << lumped(ElementKind::ShuntR, 100) << Complex(100) << f0 << Complex(50);
        QTest::newRow("shunt-r of 0 shorts the node") << lumped(ElementKind::ShuntR, 0) << zl << f0 << Complex(0);
        QTest::newRow("shunt-l at f0") << lumped(ElementKind::ShuntL, l) << zl << f0 << parallel(zl, 1.0 / (j * w0 * l));
        QTest::newRow("shunt-c at f0") << lumped(ElementKind::ShuntC, c) << zl << f0 << parallel(zl, j * w0 * c);
        QTest::newRow("shunt-c at 3 f0") << lumped(ElementKind::ShuntC, c) << zl << 3 * f0 << parallel(zl, j * 3.0 * w0 * c);
        QTest::newRow("line λ/8") << wl(ElementKind::Line, 0.125) << zl << f0 << lineInput(zl, z0, pi / 4);
        QTest::newRow("line λ/8 of 75 Ω") << wl(ElementKind::Line, 0.125, 75.0) << zl << f0 << lineInput(zl, 75, pi / 4);
        // λ/4 maps Z to Zc²/Z: 5625/(25 − j30) = 5625(25 + j30)/1525 ≈ 92.2 + j110.7.
        QTest::newRow("line λ/4 of 75 Ω inverts") << wl(ElementKind::Line, 0.25, 75.0) << zl << f0 << 75.0 * 75.0 / zl;
        QTest::newRow("line λ/4 of 50 Ω inverts") << wl(ElementKind::Line, 0.25) << Complex(100, 20) << f0 << 2500.0 / Complex(100, 20);
        QTest::newRow("line λ/2 gives the load back") << wl(ElementKind::Line, 0.5, 30.0) << zl << f0 << zl;
        // Lengths given in wavelengths are fixed at f0, so at 2 f0 the electrical length doubles:
        // λ/8 acts as λ/4.
        QTest::newRow("line λ/8 at 2 f0 is λ/4") << wl(ElementKind::Line, 0.125, 75.0) << zl << 2 * f0 << 75.0 * 75.0 / zl;
        QTest::newRow("line 45° at f0") << Element::line(ElementKind::Line, 45, LengthUnit::Degree, 75.0) << zl << f0 << lineInput(zl, 75, pi / 4);
        // The physical quarter wave is 0.25 × v × c/f0, about 0.495 m for a velocity factor of
        // 0.66; the row expects the same inversion as the λ/4 rows.
        QTest::newRow("line in metres, velocity 0.66, λ/4 at f0")
            << Element::line(ElementKind::Line, 0.25 * 0.66 * speedOfLight / f0, LengthUnit::Metre, 75.0, 0.66) << zl << f0 << 75.0 * 75.0 / zl;
        // The singular points: a quarter wave turns a short into the open circuit and the open
        // circuit into a short.
        QTest::newRow("line λ/4 on a short is open") << wl(ElementKind::Line, 0.25) << Complex(0) << f0 << open;
        QTest::newRow("line λ/4 on the open circuit is a short") << wl(ElementKind::Line, 0.25) << open << f0 << Complex(0);
        QTest::newRow("open-stub 0 changes nothing") << wl(ElementKind::OpenStub, 0) << zl << f0 << zl;
        // An open stub adds the admittance j tan(βl)/Zc, which is j/Zc at λ/8 since tan(π/4) = 1;
        // a short stub adds −j cot(βl)/Zc instead.
        QTest::newRow("open-stub λ/8 adds j/Zc") << wl(ElementKind::OpenStub, 0.125, 75.0) << zl << f0 << parallel(zl, j / 75.0);
        QTest::newRow("open-stub λ/4 shorts the node") << wl(ElementKind::OpenStub, 0.25) << zl << f0 << Complex(0);
        QTest::newRow("open-stub λ/2 changes nothing") << wl(ElementKind::OpenStub, 0.5) << zl << f0 << zl;
        QTest::newRow("short-stub 0 shorts the node") << wl(ElementKind::ShortStub, 0) << zl << f0 << Complex(0);
        QTest::newRow("short-stub λ/8 adds -j/Zc") << wl(ElementKind::ShortStub, 0.125, 75.0) << zl << f0 << parallel(zl, -j / 75.0);
        QTest::newRow("short-stub λ/4 changes nothing") << wl(ElementKind::ShortStub, 0.25) << zl << f0 << zl;
        QTest::newRow("short-stub λ/2 shorts the node") << wl(ElementKind::ShortStub, 0.5) << zl << f0 << Complex(0);
        QTest::newRow("short-stub λ/8 at 2 f0 is λ/4") << wl(ElementKind::ShortStub, 0.125) << zl << 2 * f0 << zl;
        // On the open circuit, a shunt element leaves only its own impedance. With the default Zc
        // of 50 Ω, the open stub gives 1/(j/50) = −j50.
        QTest::newRow("shunt-c on the open circuit") << lumped(ElementKind::ShuntC, c) << open << f0 << 1.0 / (j * w0 * c);
        QTest::newRow("open-stub λ/8 on the open circuit") << wl(ElementKind::OpenStub, 0.125) << open << f0 << -j * z0;
        QTest::newRow("shunt-r on the open circuit") << lumped(ElementKind::ShuntR, 75) << open << f0 << Complex(75);
        // A series element in front of the open circuit cannot bring it back to a finite value.
        QTest::newRow("series-l on the open circuit stays open") << lumped(ElementKind::SeriesL, l) << open << f0 << open;
        QTest::newRow("series-c on a short") << lumped(ElementKind::SeriesC, c) << Complex(0) << f0 << -j / (w0 * c);
        QTest::newRow("shunt-l on a short stays short") << lumped(ElementKind::ShuntL, l) << Complex(0) << f0 << Complex(0);
        QTest::newRow("short-stub 0 on a short") << wl(ElementKind::ShortStub, 0) << Complex(0) << f0 << Complex(0);
        // clang-format on
    }
    // Γ is compared first because it stays finite at the open circuit (Γ = 1) and the short (Γ =
    // −1), so every row gets an absolute 1e-12 check. The impedance is then checked relative to
    // its size, and only where it is finite and away from zero.
    void elementInput()
    {
        QFETCH(Element, element);
        QFETCH(Complex, load);
        QFETCH(double, f);
        QFETCH(Complex, expected);
        // Each row must be a valid element before it is evaluated.
        QVERIFY(!elementProblem(element));
        // The state passed in is the node at the element's output; the final f0 is the frequency
        // at which wavelength lengths are measured, separate from the evaluation frequency f.
        NodeState in = applyElement(element, stateOf(load), f, z0, f0);
        Complex g = in.reflection(z0), want = gammaOf(expected);
        // Seventeen significant digits are printed so a failing value can be told apart from the
        // expected one to the last bit.
        QVERIFY2(std::abs(g - want) < 1e-12,
            qPrintable(QString("Γ = %1%2j, expected %3%4j")
                           .arg(g.real(), 0, 'g', 17)
                           .arg(g.imag(), 0, 'g', 17)
                           .arg(want.real(), 0, 'g', 17)
                           .arg(want.imag(), 0, 'g', 17)));
        NodeValues v = nodeValues(in, z0);
        if (std::isinf(expected.real())) {
            QVERIFY(v.z.infinite);
        } else if (std::abs(expected) > 1e-9) {
            QVERIFY(!v.z.infinite);
            QVERIFY(std::abs(v.z.value - expected) < 1e-9 * std::abs(expected));
        }
    }

    // A whole chain through the design: the load, then each element in turn.
    void chainOfTheDesign()
    {
        // The short load, turned by the λ/4 line into the open circuit, leaves only the shunt C
        // and the series L: −j338.6 + j7.54 ≈ −j331.1 Ω at the input.
        Design d;
        d.load = ImpedanceLoad{0, 0};
        d.elements
            = {wl(ElementKind::Line, 0.25), lumped(ElementKind::ShuntC, 4.7e-12), lumped(ElementKind::SeriesL, 12e-9)};
        auto nodes = evaluateNodes(d, f0);
        // There is one node for the load plus one after each element, so three elements give four
        // nodes.
        QCOMPARE(nodes.size(), std::size_t(4));
        // The short load has infinite admittance, and the node after the quarter wave has infinite
        // impedance.
        QVERIFY(nodes[0].y.infinite);
        QVERIFY(nodes[1].z.infinite);
        Complex want = 1.0 / (j * w0 * 4.7e-12) + j * w0 * 12e-9;
        QVERIFY(std::abs(nodes[3].z.value - want) < 1e-9 * std::abs(want));
        // The sweep gives one Γ per frequency, and it is expected to equal the Γ of the last node.
        auto sweep = inputReflection(d, {f0});
        QCOMPARE(sweep.size(), std::size_t(1));
        QVERIFY(std::abs(sweep[0] - nodes[3].gamma) < 1e-15);
    }

    // These are the expected strings for each node value. For 25 − j30: y = (25 + j30)/1525, |Γ| ≈
    // 0.4834, VSWR = 1.4834/0.5166 ≈ 2.872, return loss ≈ 6.313 dB, and Q = |x|/r = 30/25 = 1.2.
    void nodeTable_data()
    {
        QTest::addColumn<Complex>("load");
        QTest::addColumn<QString>("z");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("vswr");
        QTest::addColumn<QString>("returnLoss");
        QTest::addColumn<QString>("q");
        QTest::newRow("matched") << Complex(50) << "50 + j0"
                                 << "0.02 + j0"
                                 << "1"
                                 << "∞"
                                 << "0";
        QTest::newRow("25 - j30") << Complex(25, -30) << "25 - j30"
                                  << "0.0163934 + j0.0196721"
                                  << "2.87178"
                                  << "6.31311"
                                  << "1.2";
        // At the open circuit and the short, Q has no meaning and is printed as the NaN dash; a
        // pure reactance has r = 0, so its Q is ∞.
        QTest::newRow("the open circuit") << open << "∞"
                                          << "0 + j0"
                                          << "∞"
                                          << "0"
                                          << "—";
        QTest::newRow("the short circuit") << Complex(0) << "0 + j0"
                                           << "∞"
                                           << "∞"
                                           << "0"
                                           << "—";
        QTest::newRow("a pure reactance") << Complex(0, 50) << "0 + j50"
                                          << "0 - j0.02"
                                          << "∞"
                                          << "0"
                                          << "∞";
        // Here Γ = 1/3, so VSWR = (4/3)/(2/3) = 2 and return loss = 20 log10 3 ≈ 9.54243 dB.
        QTest::newRow("100 Ω") << Complex(100) << "100 + j0"
                               << "0.01 + j0"
                               << "2"
                               << "9.54243"
                               << "0";
    }
    void nodeTable()
    {
        QFETCH(Complex, load);
        NodeValues v = nodeValues(stateOf(load), z0);
        QTEST(QString::fromStdString(formatComplex(v.z)), "z");
        QTEST(QString::fromStdString(formatComplex(v.y)), "y");
        QTEST(QString::fromStdString(formatNumber(v.vswr)), "vswr");
        QTEST(QString::fromStdString(formatNumber(v.returnLossDb)), "returnLoss");
        QTEST(QString::fromStdString(formatNumber(v.q)), "q");
        // Γ must stay finite even where z or y is infinite.
        QVERIFY(std::isfinite(v.gamma.real()) && std::isfinite(v.gamma.imag()));
    }

    // The rows expect six significant digits with a two-digit exponent for small values, and −0
    // printed without its sign.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("infinity") << double(INFINITY) << "∞";
        QTest::newRow("minus infinity") << double(-INFINITY) << "-∞";
        QTest::newRow("nan has no meaning") << double(NAN) << "—";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("six digits") << 3.14159265358979 << "3.14159";
        QTest::newRow("small") << 1.2e-8 << "1.2e-08";
    }
    void numberText()
    {
        QFETCH(double, value);
        QTEST(QString::fromStdString(formatNumber(value)), "text");
    }

    // The prefix is chosen after rounding: 999.99 pF rounds to 1000 pF, which moves up to 1 nF.
    // Zero takes no prefix.
    void engineering_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("nanohenry") << 1.2e-8 << "H"
                                   << "12 nH";
        QTest::newRow("picofarad") << 4.7e-12 << "F"
                                   << "4.7 pF";
        QTest::newRow("microhenry") << 2.2e-6 << "H"
                                    << "2.2 µH";
        QTest::newRow("ohms") << 50.0 << "Ω"
                              << "50 Ω";
        QTest::newRow("kilohms") << 4700.0 << "Ω"
                                 << "4.7 kΩ";
        QTest::newRow("rounding carries to the next prefix") << 999.99e-12 << "F"
                                                             << "1 nF";
        QTest::newRow("zero") << 0.0 << "Ω"
                              << "0 Ω";
    }
    void engineering()
    {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QTEST(QString::fromStdString(formatEngineering(value, unit.toStdString())), "text");
    }

    // The 201 points include both ends, so the step is 100 MHz/200 = 0.5 MHz and index 100 lands
    // on 100 MHz.
    void sweepFrequencies()
    {
        Sweep s{50e6, 150e6, 201};
        auto f = s.frequencies();
        QCOMPARE(f.size(), std::size_t(201));
        QCOMPARE(f.front(), 50e6);
        QCOMPARE(f[100], 100e6);
        QCOMPARE(f.back(), 150e6);
    }

    // The samples hold Γ at 100 and 200 MHz against 75 Ω. At 150 MHz, the midpoint of the two is
    // expected; exactly at a sample, that sample comes back. Outside the range, or with no
    // samples, there is no state, and a design at such a frequency gives no nodes.
    void measuredLoadIsInterpolated()
    {
        MeasuredLoad m;
        m.path = "antenna.s1p";
        m.samples
            = std::make_shared<MeasuredSamples>(MeasuredSamples{{1e8, 2e8}, {Complex(0.2, 0), Complex(0, 0.4)}, 75});
        auto mid = loadState(m, 1.5e8);
        QVERIFY(mid);
        QVERIFY(std::abs(mid->reflection(75) - Complex(0.1, 0.2)) < 1e-15);
        QVERIFY(std::abs(loadState(m, 2e8)->reflection(75) - Complex(0, 0.4)) < 1e-15);
        QVERIFY(!loadState(m, 2.5e8));
        Design d;
        d.load = m;
        QVERIFY(evaluateNodes(d, 3e8).empty());
        QVERIFY(!loadState(MeasuredLoad{}, 1e8));
    }

    // Each path starts at the output node, ends at the input node, takes small
    // steps, and stays on the circle the element moves the point along.
    void paths_data()
    {
        // The circle column names what must stay constant along the path: normalised r or x for
        // series elements, g or b for shunt ones, and "line" for |Γ| taken against the line's own
        // Zc.
        QTest::addColumn<Element>("element");
        QTest::addColumn<Complex>("load");
        QTest::addColumn<QString>("circle");
        const Complex zl(25, -30);
        // clang-format off
        QTest::newRow("series-r along constant x") << lumped(ElementKind::SeriesR, 80) << zl << "x";
        QTest::newRow("series-l along constant r") << lumped(ElementKind::SeriesL, 2e-7) << zl << "r";
        QTest::newRow("series-c along constant r") << lumped(ElementKind::SeriesC, 2e-12) << zl << "r";
        QTest::newRow("shunt-r along constant b") << lumped(ElementKind::ShuntR, 20) << zl << "b";
        QTest::newRow("shunt-r of 0 to the short") << lumped(ElementKind::ShuntR, 0) << zl << "b";
        QTest::newRow("shunt-l along constant g") << lumped(ElementKind::ShuntL, 3e-8) << zl << "g";
        QTest::newRow("shunt-c along constant g") << lumped(ElementKind::ShuntC, 3e-11) << zl << "g";
        QTest::newRow("shunt-c from the open circuit") << lumped(ElementKind::ShuntC, 3e-11) << open << "g";
        QTest::newRow("open-stub 0.3 λ along constant g") << wl(ElementKind::OpenStub, 0.3, 80.0) << zl << "g";
        // A zero-length short stub moves the point straight to Γ = −1, which lies on every g
        // circle.
        QTest::newRow("short-stub 0 to the short") << wl(ElementKind::ShortStub, 0) << zl << "g";
        QTest::newRow("short-stub λ/8 along constant g") << wl(ElementKind::ShortStub, 0.125) << zl << "g";
        QTest::newRow("line of Z0 about the centre") << wl(ElementKind::Line, 0.3) << zl << "line";
        QTest::newRow("line of 120 Ω about its own centre") << wl(ElementKind::Line, 0.7, 120.0) << zl << "line";
        QTest::newRow("line of 20 Ω from the open circuit") << wl(ElementKind::Line, 0.2, 20.0) << open << "line";
        // clang-format on
    }
    void paths()
    {
        QFETCH(Element, element);
        QFETCH(Complex, load);
        QFETCH(QString, circle);
        // The step is the largest allowed distance in the Γ plane between neighbouring points.
        const double step = 0.01;
        NodeState out = stateOf(load);
        auto path = elementPath(element, out, f0, z0, f0, step);
        QVERIFY(path.size() >= 2);
        QVERIFY(std::abs(path.front() - out.reflection(z0)) < 1e-12);
        // The last point is compared with QCOMPARE rather than a tolerance, so it must be exactly
        // the value that applyElement gives.
        QCOMPARE(path.back(), applyElement(element, out, f0, z0, f0).reflection(z0));
        const double zc = lineImpedance(element, z0);
        auto invariant = [&](Complex g) {
            if (circle == "line") // |Γ| relative to the line's own impedance
                return std::abs(((1.0 + g) * z0 - zc * (1.0 - g)) / ((1.0 + g) * z0 + zc * (1.0 - g)));
            // At Γ = −1, y divides by zero; that is why the loop skips points at the short.
            Complex z = (1.0 + g) / (1.0 - g), y = (1.0 - g) / (1.0 + g);
            return circle == "r" ? z.real() : circle == "x" ? z.imag() : circle == "g" ? y.real() : y.imag();
        };
        const double expected = invariant(path.front());
        for (std::size_t k = 1; k < path.size(); ++k) {
            // The 1e-12 margin absorbs rounding when a step is exactly the limit.
            QVERIFY2(std::abs(path[k] - path[k - 1]) <= step + 1e-12, qPrintable(QString("step %1").arg(k)));
            // The short (Γ = −1) is on every g circle and every b circle.
            if (std::abs(path[k] + 1.0) > 1e-6)
                QVERIFY2(std::abs(invariant(path[k]) - expected) < 1e-9 * std::max(1.0, std::abs(expected)),
                    qPrintable(QString("point %1 leaves the circle").arg(k)));
        }
    }
};

// The runner needs no application object. The moc output is included because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_APPLESS_MAIN(TestDesignEval)
#include "tst_design_eval.moc"
