// Multi-section transformers (binomial, Chebyshev) against the textbook's
// tables and their response, Pi and T networks of a chosen loaded Q, and
// values rounded to the E series.
#include "design.h"
#include "eseries.h"
#include "evaluate.h"
#include "match.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace smith::design;

Q_DECLARE_METATYPE(smith::design::Complex)

namespace {

constexpr double f0 = 100e6;

Design designOf(double z0, Complex load)
{
    Design d;
    d.z0 = z0;
    d.f0 = f0;
    d.sweep = {10e6, 190e6, 181};
    d.load = ImpedanceLoad{load.real(), load.imag()};
    return d;
}

// The solution that is the sections alone (the load real already, no line before them).
const MatchSolution *sectionsOnly(const MatchResult &r)
{
    for (const MatchSolution &s : r.solutions)
        if (!s.elements.empty() && s.elements.front().z0)
            return &s;
    return nullptr;
}

std::vector<double> impedances(const MatchSolution &s)
{
    std::vector<double> z;
    for (const Element &e : s.elements)
        if (e.z0)
            z.push_back(*e.z0);
    return z;
}

// |Γin| of a design at frequency f.
double reflectionAt(const Design &d, double f)
{
    std::vector<NodeState> s = chainStates(d, f);
    return s.empty() ? INFINITY : std::abs(s.back().reflection(d.z0));
}

double chebyshev(int n, double x)
{
    return std::abs(x) <= 1 ? std::cos(n * std::acos(x))
                            : std::cosh(n * std::acosh(std::abs(x))) * (x < 0 && n % 2 ? -1 : 1);
}

// The E24 values of one decade as issued, written out here on their own.
const double e24[] = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6,
    6.2, 6.8, 7.5, 8.2, 9.1};

// The mantissa of v in [1, 10).
double mantissa(double v) { return v / std::pow(10.0, std::floor(std::log10(v) + 1e-12)); }

} // namespace

class TestDesignSections : public QObject
{
    Q_OBJECT
private slots:
    // The textbook's tables, to their three digits, and listed from the load.
    void textbookTransformers_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<double>("z0");
        QTest::addColumn<double>("load");
        QTest::addColumn<QVector<double>>("fromLoad");
        // Binomial, 50 Ω to 100 Ω: 91.7, 70.7, 54.5 from the 100 Ω side.
        QTest::newRow("binomial, 3 sections, 50 Ω load on a 100 Ω line")
            << int(MatchMethod::Binomial) << 100.0 << 50.0 << QVector<double>{54.5, 70.7, 91.7};
        // Chebyshev of Γm = 0.05, 100 Ω to 50 Ω: 57.5, 70.7, 87.0 from the 50 Ω side.
        QTest::newRow("chebyshev, 3 sections, 100 Ω load on a 50 Ω line")
            << int(MatchMethod::Chebyshev) << 50.0 << 100.0 << QVector<double>{87.0, 70.7, 57.5};
    }
    void textbookTransformers()
    {
        QFETCH(int, method);
        QFETCH(double, z0);
        QFETCH(double, load);
        QFETCH(QVector<double>, fromLoad);
        MatchOptions o;
        o.sections = 3;
        o.ripple = 0.05;
        MatchResult r = solveMatch(designOf(z0, load), MatchMethod(method), o);
        QCOMPARE(r.solutions.size(), std::size_t(2));
        const MatchSolution *s = sectionsOnly(r);
        QVERIFY(s);
        std::vector<double> z = impedances(*s);
        QCOMPARE(int(z.size()), fromLoad.size());
        for (int k = 0; k < fromLoad.size(); ++k)
            QVERIFY2(std::abs(z[std::size_t(k)] - fromLoad[k]) < 0.05,
                qPrintable(QString("section %1: %2").arg(k + 1).arg(z[std::size_t(k)], 0, 'g', 17)));
        for (const Element &e : s->elements)
            QCOMPARE(e.length, 0.25);
        // The other solution: a line of the design's Z0 to the other real place first.
        const MatchSolution &other = r.solutions[&r.solutions[0] == s ? 1 : 0];
        QVERIFY(!other.elements.front().z0);
        QCOMPARE(other.elements.size(), std::size_t(4));
    }

    // Binomial sections: ln(Zn+1/Zn) = 2^−N·C(N, n)·ln(R/Z0), matched at f0 for every N.
    void binomialSections_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("load");
        for (int n = 1; n <= 6; ++n) {
            QTest::addRow("N = %d up", n) << n << 180.0;
            QTest::addRow("N = %d down", n) << n << 11.0;
        }
    }
    void binomialSections()
    {
        QFETCH(int, n);
        QFETCH(double, load);
        const double z0 = 50;
        std::vector<double> z = transformerImpedances(MatchMethod::Binomial, load, z0, n, 0.05);
        QCOMPARE(int(z.size()), n);
        double previous = z0, c = 1;
        for (int k = 0; k < n; ++k) {
            QVERIFY(
                std::abs(std::log(z[std::size_t(k)] / previous) - c / std::pow(2.0, n) * std::log(load / z0)) < 1e-13);
            previous = z[std::size_t(k)];
            c = c * (n - k) / (k + 1);
        }
        MatchOptions o;
        o.sections = n;
        const Design d = designOf(z0, load);
        MatchResult r = solveMatch(d, MatchMethod::Binomial, o);
        QCOMPARE(r.solutions.size(), std::size_t(2));
        for (const MatchSolution &s : r.solutions)
            QVERIFY(reflectionAt(withSolution(d, s), f0) < 1e-9);
    }

    // The Chebyshev transformer's response keeps to Γm·|T_N(sec θm·cos θ)| within
    // the small-reflection approximation, and so is equiripple over its band.
    void chebyshevResponse_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("load");
        QTest::addColumn<double>("ripple");
        QTest::newRow("N = 3, 2:1, 0.05") << 3 << 100.0 << 0.05;
        QTest::newRow("N = 2, 2:1, 0.05") << 2 << 100.0 << 0.05;
        QTest::newRow("N = 4, 1:1.5, 0.02") << 4 << 33.3 << 0.02;
        QTest::newRow("N = 5, 3:1, 0.05") << 5 << 150.0 << 0.05;
        QTest::newRow("N = 6, 1:2, 0.01") << 6 << 25.0 << 0.01;
    }
    void chebyshevResponse()
    {
        QFETCH(int, n);
        QFETCH(double, load);
        QFETCH(double, ripple);
        const double z0 = 50;
        MatchOptions o;
        o.sections = n;
        o.ripple = ripple;
        const Design d = designOf(z0, load);
        const MatchResult result = solveMatch(d, MatchMethod::Chebyshev, o);
        const MatchSolution *s = sectionsOnly(result);
        QVERIFY(s);
        auto band = transformerBand(MatchMethod::Chebyshev, load, z0, f0, n, ripple);
        QVERIFY(band);
        const double sec = std::cosh(std::acosh(std::abs(std::log(load / z0)) / (2 * ripple)) / n);
        QVERIFY(std::abs(band->low - f0 * 2 / pi * std::acos(1 / sec)) < 1e-6);
        QVERIFY(std::abs(band->low + band->high - 2 * f0) < 1e-6);
        const Design matched = withSolution(d, *s);
        // Second-order terms of the small reflections: a few per cent of Γm for these ratios.
        const double tolerance = 0.2 * ripple;
        double largest = 0, smallest = INFINITY;
        for (int k = 0; k <= 400; ++k) {
            const double f = band->low + (band->high - band->low) * k / 400;
            const double theta = pi / 2 * f / f0;
            const double approx = ripple * std::abs(chebyshev(n, sec * std::cos(theta)));
            const double exact = reflectionAt(matched, f);
            QVERIFY2(std::abs(exact - approx) < tolerance,
                qPrintable(QString("at %1 Hz: %2 against %3").arg(f).arg(exact).arg(approx)));
            largest = std::max(largest, exact);
            smallest = std::min(smallest, exact);
        }
        QVERIFY(largest > ripple - tolerance && largest < ripple + tolerance);
        QVERIFY(smallest < tolerance);
        // Outside the band the response rises above the ripple.
        QVERIFY(reflectionAt(matched, band->low * 0.8) > ripple);
    }

    void transformerRefusals()
    {
        QVERIFY(transformerImpedances(MatchMethod::Binomial, 100, 50, 0, 0.05).empty());
        QVERIFY(transformerImpedances(MatchMethod::Chebyshev, 100, 50, 7, 0.05).empty());
        QVERIFY(transformerImpedances(MatchMethod::Chebyshev, 100, 50, 3, 0).empty());
        QVERIFY(transformerImpedances(MatchMethod::L, 100, 50, 3, 0.05).empty());
        QVERIFY(!transformerBand(MatchMethod::Binomial, 0, 50, f0, 3, 0.05));
    }

    // Pi and T: every solution matches, of the chosen Q at its highest node.
    void piAndTee_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<Complex>("load");
        QTest::addColumn<double>("q");
        QTest::addColumn<int>("solutions");
        const Complex hi(200, 0), lo(12.5, 0), reactive(30, 45), capacitive(150, -80);
        // clang-format off
        QTest::newRow("pi, 200 Ω, Q 5") << int(MatchMethod::Pi) << hi << 5.0 << 4;
        QTest::newRow("pi, 12.5 Ω, Q 3") << int(MatchMethod::Pi) << lo << 3.0 << 4;
        QTest::newRow("pi, 30 + j45 Ω, Q 10") << int(MatchMethod::Pi) << reactive << 10.0 << 4;
        QTest::newRow("pi, 150 − j80 Ω, Q 2.5") << int(MatchMethod::Pi) << capacitive << 2.5 << 4;
        QTest::newRow("tee, 200 Ω, Q 5") << int(MatchMethod::Tee) << hi << 5.0 << 4;
        QTest::newRow("tee, 12.5 Ω, Q 3") << int(MatchMethod::Tee) << lo << 3.0 << 4;
        QTest::newRow("tee, 30 + j45 Ω, Q 10") << int(MatchMethod::Tee) << reactive << 10.0 << 4;
        QTest::newRow("tee, 150 − j80 Ω, Q 2.5") << int(MatchMethod::Tee) << capacitive << 2.5 << 4;
        // The edge Q = √(Rmax/Rmin − 1) = √3, for a load above Z0 and one below, on both sides.
        QTest::newRow("pi, 200 Ω, just below the edge") << int(MatchMethod::Pi) << hi << std::sqrt(3.0) * (1 - 1e-6) << 0;
        QTest::newRow("pi, 200 Ω, just above the edge") << int(MatchMethod::Pi) << hi << std::sqrt(3.0) * (1 + 1e-6) << 4;
        QTest::newRow("pi, 12.5 Ω, just below the edge") << int(MatchMethod::Pi) << lo << std::sqrt(3.0) * (1 - 1e-6) << 0;
        QTest::newRow("pi, 12.5 Ω, just above the edge") << int(MatchMethod::Pi) << lo << std::sqrt(3.0) * (1 + 1e-6) << 4;
        QTest::newRow("tee, 200 Ω, just below the edge") << int(MatchMethod::Tee) << hi << std::sqrt(3.0) * (1 - 1e-6) << 0;
        QTest::newRow("tee, 200 Ω, just above the edge") << int(MatchMethod::Tee) << hi << std::sqrt(3.0) * (1 + 1e-6) << 4;
        QTest::newRow("tee, 12.5 Ω, just below the edge") << int(MatchMethod::Tee) << lo << std::sqrt(3.0) * (1 - 1e-6) << 0;
        QTest::newRow("tee, 12.5 Ω, just above the edge") << int(MatchMethod::Tee) << lo << std::sqrt(3.0) * (1 + 1e-6) << 4;
        // clang-format on
    }
    void piAndTee()
    {
        QFETCH(int, method);
        QFETCH(Complex, load);
        QFETCH(double, q);
        QFETCH(int, solutions);
        MatchOptions o;
        o.q = q;
        const Design d = designOf(50, load);
        MatchResult r = solveMatch(d, MatchMethod(method), o);
        QCOMPARE(int(r.solutions.size()), solutions);
        if (solutions == 0)
            QVERIFY(!r.why.empty());
        const bool pi = MatchMethod(method) == MatchMethod::Pi;
        for (const MatchSolution &s : r.solutions) {
            QCOMPARE(s.elements.size(), std::size_t(3));
            for (std::size_t k = 0; k < 3; ++k) // Pi: shunt, series, shunt; T: series, shunt, series
                QCOMPARE(s.elements[k].isSeries(), pi == (k == 1));
            const Design matched = withSolution(d, s);
            std::vector<NodeValues> nodes = evaluateNodes(matched, f0);
            QVERIFY(nodes.back().magnitude() < 1e-9);
            double largest = 0;
            for (std::size_t k = 1; k < nodes.size(); ++k) // the network's nodes, the load's own left out
                largest = std::max(largest, *nodes[k].q);
            QVERIFY2(std::abs(largest - q) < 1e-9 * q, qPrintable(QString::number(largest, 'g', 17)));
        }
    }

    // Every low-pass/high-pass combination: the four solutions differ in their kinds.
    void piAndTeeCombinations()
    {
        MatchOptions o;
        o.q = 4;
        MatchResult r = solveMatch(designOf(50, {200, 0}), MatchMethod::Pi, o);
        QCOMPARE(r.solutions.size(), std::size_t(4));
        QSet<QString> kinds;
        for (const MatchSolution &s : r.solutions) {
            QString k;
            for (const Element &e : s.elements)
                k += kindName(e.kind) + QString(" ");
            kinds.insert(k);
        }
        QVERIFY(kinds.contains("shunt-c series-l shunt-c ")); // low-pass
        QVERIFY(kinds.contains("shunt-l series-c shunt-l ")); // high-pass
        QCOMPARE(kinds.size(), 4);
    }

    void seriesRounding_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // clang-format off
        QTest::newRow("E12: 4.6 nH to 4.7 nH") << int(ESeries::E12) << 4.6e-9 << 4.7e-9;
        QTest::newRow("E12: 3.16 pF to 3.3 pF, nearer in ratio") << int(ESeries::E12) << 3.16e-12 << 3.3e-12;
        QTest::newRow("E6: 9.6 µH to the next decade's 10 µH") << int(ESeries::E6) << 9.6e-6 << 10e-6;
        QTest::newRow("E24: 2.95 pF to 3.0 pF") << int(ESeries::E24) << 2.95e-12 << 3.0e-12;
        QTest::newRow("E24: a value of the series stays") << int(ESeries::E24) << 8.2e-9 << 8.2e-9;
        QTest::newRow("E48: 1.23 to 1.21") << int(ESeries::E48) << 1.23 << 1.21;
        QTest::newRow("E96: 9.77e-10 to 9.76e-10") << int(ESeries::E96) << 9.77e-10 << 9.76e-10;
        QTest::newRow("E96: 99.5 to 100") << int(ESeries::E96) << 99.5 << 100.0;
        // clang-format on
    }
    void seriesRounding()
    {
        QFETCH(int, series);
        QFETCH(double, value);
        QFETCH(double, rounded);
        const double r = roundToSeries(value, ESeries(series));
        QVERIFY2(std::abs(r / rounded - 1) < 1e-14, qPrintable(QString::number(r, 'g', 17)));
    }

    // Sweeping over many decades: every rounded value is in its series and no
    // other value of the series lies nearer in ratio.
    void roundedValuesAreInTheSeries()
    {
        std::vector<double> e24values(std::begin(e24), std::end(e24));
        std::vector<double> e12values, e6values;
        for (std::size_t k = 0; k < 24; k += 2)
            e12values.push_back(e24[k]);
        for (std::size_t k = 0; k < 24; k += 4)
            e6values.push_back(e24[k]);
        const std::pair<ESeries, std::vector<double> *> tables[]
            = {{ESeries::E6, &e6values}, {ESeries::E12, &e12values}, {ESeries::E24, &e24values}};
        for (const auto &[series, table] : tables) {
            for (double v = 1.7e-13; v < 1e-3; v *= 1.0371) {
                const double r = roundToSeries(v, series);
                const double m = mantissa(r);
                auto at = std::find_if(table->begin(), table->end(), [&](double t) { return std::abs(m - t) < 1e-12; });
                QVERIFY2(at != table->end(), qPrintable(QString::number(r, 'g', 17)));
                for (double t : *table)
                    for (double scale : {0.1, 1.0, 10.0}) {
                        const double other = t * scale * (r / m);
                        QVERIFY(std::abs(std::log(v / r)) <= std::abs(std::log(v / other)) + 1e-12);
                    }
            }
        }
        // E48 and E96: 48 and 96 values of three digits, each within 1.3 % of 10^(k/N).
        for (ESeries s : {ESeries::E48, ESeries::E96}) {
            const auto &values = seriesValues(s);
            const std::size_t n = s == ESeries::E48 ? 48 : 96;
            QCOMPARE(values.size(), n);
            for (std::size_t k = 0; k < n; ++k) {
                QVERIFY(std::abs(values[k] * 100 - std::round(values[k] * 100)) < 1e-9);
                QVERIFY(std::abs(values[k] / std::pow(10.0, double(k) / n) - 1) < 0.013);
            }
            for (double v = 1.1e-12; v < 1e-6; v *= 1.013) {
                const double m = mantissa(roundToSeries(v, s));
                QVERIFY(std::any_of(values.begin(), values.end(), [&](double t) { return std::abs(m - t) < 1e-12; }));
            }
        }
    }

    // Rounding leaves lines, stubs and resistors as they are.
    void roundingKeepsLines()
    {
        std::vector<Element> e
            = {Element::lumped(ElementKind::SeriesR, 33.3), Element::lumped(ElementKind::ShuntC, 3.16e-12),
                Element::line(ElementKind::Line, 0.123, LengthUnit::Wavelength, 61.3)};
        std::vector<Element> r = roundedElements(e, ESeries::E12);
        QVERIFY(r[0] == e[0]);
        QVERIFY(r[2] == e[2]);
        QCOMPARE(r[1].value, roundToSeries(3.16e-12, ESeries::E12));
    }
};

QTEST_GUILESS_MAIN(TestDesignSections)
#include "tst_design_sections.moc"
