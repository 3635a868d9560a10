// The matching solvers by region of the chart: how many solutions each method
// finds, every one matching when appended and evaluated, the reasons when there
// is none, and the band each keeps against a direct search on a fine sweep.
#include "evaluate.h"
#include "match.h"

#include <QtTest>

#include <cmath>

using namespace smith::design;

// Registers Complex with Qt so it can be a QTest data column.
Q_DECLARE_METATYPE(smith::design::Complex)

namespace {

// The tests' own arithmetic uses these two values. designWithLoad leaves the design's z0 and f0 as
// Design sets them.
constexpr double z0 = 50.0;
constexpr double f0 = 100e6;

Design designWithLoad(Complex z)
{
    Design d;
    d.load = ImpedanceLoad{z.real(), z.imag()};
    return d;
}

// The last chain state is the network's input, so this gives |Γin| at f0 relative to the design's
// Z0.
double inputGammaAtF0(const Design &d) { return std::abs(chainStates(d, d.f0).back().reflection(d.z0)); }

} // namespace

class TestDesignMatch : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the solution count expected from the L, stub, double-stub and quarter-wave
    // solvers. For 10 + j5 Ω the normalized conductance is 50·10/125 = 4 > 1, so only series-first
    // L-networks exist and the double stub finds none. Loads with |Γ| below 1e-3 count as matched
    // and get one empty solution: 50.0018 gives about 1.8e-5 and 50 + j0.09 about 9e-4, while
    // 50.12 gives 0.12/100.12 ≈ 1.2e-3, just over the limit. The pure reactance and the short get
    // no solution at all.
    void solutions_data()
    {
        QTest::addColumn<Complex>("load");
        QTest::addColumn<int>("l");
        QTest::addColumn<int>("stub");
        QTest::addColumn<int>("doubleStub");
        QTest::addColumn<int>("quarterWave");
        // clang-format off
        QTest::newRow("R < Z0 and G > 1/Z0: series first only, in the blind zone") << Complex(10, 5) << 2 << 4 << 0 << 2;
        QTest::newRow("R > Z0: shunt first only") << Complex(150, -40) << 2 << 4 << 2 << 2;
        QTest::newRow("R < Z0 and G < 1/Z0: both topologies") << Complex(20, 60) << 4 << 4 << 2 << 2;
        QTest::newRow("R = Z0 with reactance: one series solution") << Complex(50, 50) << 3 << 4 << 2 << 2;
        QTest::newRow("real, below Z0") << Complex(30, 0) << 2 << 4 << 2 << 2;
        QTest::newRow("real, above Z0") << Complex(100, 0) << 2 << 4 << 2 << 2;
        QTest::newRow("near the rim, inductive") << Complex(0.5, 50) << 4 << 4 << 2 << 2;
        QTest::newRow("near the rim, large") << Complex(5000, -2000) << 2 << 4 << 2 << 2;
        QTest::newRow("the centre: nothing to do") << Complex(50, 0) << 1 << 1 << 1 << 1;
        QTest::newRow("|Γ| = 1.8e-5 (95 dB): matched") << Complex(50.0018, 0) << 1 << 1 << 1 << 1;
        QTest::newRow("|Γ| = 9e-4 (61 dB): matched") << Complex(50, 0.09) << 1 << 1 << 1 << 1;
        QTest::newRow("|Γ| = 1.2e-3 (58 dB): to be matched") << Complex(50.12, 0) << 2 << 4 << 2 << 2;
        QTest::newRow("a pure reactance") << Complex(0, 30) << 0 << 0 << 0 << 0;
        QTest::newRow("a short") << Complex(0, 0) << 0 << 0 << 0 << 0;
        // clang-format on
    }
    // One row checks all four solvers, so each expected count is read by its column name through
    // QTest::qData rather than QFETCH.
    void solutions()
    {
        QFETCH(Complex, load);
        const Design d = designWithLoad(load);
        // Uses the same 1e-3 threshold that separates the "matched" rows from the "to be matched"
        // row in the table.
        const bool matched = std::abs((load - z0) / (load + z0)) < 1e-3;
        const char *columns[] = {"l", "stub", "doubleStub", "quarterWave"};
        const MatchMethod methods[]
            = {MatchMethod::L, MatchMethod::Stub, MatchMethod::DoubleStub, MatchMethod::QuarterWave};
        for (int m = 0; m < 4; ++m) {
            const int expected = *static_cast<const int *>(QTest::qData(columns[m], qMetaTypeId<int>()));
            MatchResult r = solveMatch(d, methods[m]);
            QVERIFY2(int(r.solutions.size()) == expected,
                qPrintable(QString("%1: %2 solutions, expected %3 (%4)")
                               .arg(methodName(methods[m]))
                               .arg(r.solutions.size())
                               .arg(expected)
                               .arg(QString::fromStdString(r.why))));
            // A reason is given exactly when a solver returns no solution.
            QCOMPARE(r.why.empty(), expected > 0);
            QCOMPARE(r.matched, matched);
            for (const MatchSolution &s : r.solutions) {
                QCOMPARE(s.elements.empty(), matched);
                Design with = withSolution(d, s);
                QVERIFY(!designProblem(with));
                // A matched load's single solution has no elements, so |Γin| is the load's own
                // value and only needs to be under 1e-3. Any real network must bring it under
                // 1e-9.
                QVERIFY2(inputGammaAtF0(with) < (matched ? 1e-3 : 1e-9),
                    qPrintable(QString("%1: |Γin| = %2").arg(methodName(methods[m])).arg(inputGammaAtF0(with))));
                for (const Element &e : s.elements) {
                    // A line with its own z0 is a transformer section and is exempt. Other lines
                    // must be positive and no longer than 0.5, and stubs must be strictly shorter
                    // than 0.5.
                    if (e.kind == ElementKind::Line && !e.z0) // a line to the stub or to the real axis
                        QVERIFY(e.length > 0 && e.length <= 0.5);
                    if (e.isStub())
                        QVERIFY(e.length > 0 && e.length < 0.5);
                }
            }
        }
    }

    // For 20 + j60 Ω the solvers must return four solutions: four L-networks and four stub
    // solutions.
    void topologies()
    {
        // R < Z0 and G < 1/Z0: two shunt-first and two series-first L-networks,
        // each of two reactive elements.
        MatchResult r = solveMatch(designWithLoad({20, 60}), MatchMethod::L);
        QCOMPARE(r.solutions.size(), std::size_t(4));
        int shuntFirst = 0, seriesFirst = 0;
        for (const MatchSolution &s : r.solutions) {
            QCOMPARE(s.elements.size(), std::size_t(2));
            QVERIFY(s.elements[0].isSeries() != s.elements[1].isSeries());
            (s.elements[0].isSeries() ? seriesFirst : shuntFirst)++;
        }
        QCOMPARE(shuntFirst, 2);
        QCOMPARE(seriesFirst, 2);
        // A line then an open and a short stub at each of the two places.
        r = solveMatch(designWithLoad({20, 60}), MatchMethod::Stub);
        QCOMPARE(r.solutions.size(), std::size_t(4));
        for (const MatchSolution &s : r.solutions) {
            QCOMPARE(s.elements.size(), std::size_t(2));
            QCOMPARE(s.elements[0].kind, ElementKind::Line);
            QVERIFY(s.elements[1].isStub());
        }
        // A real load below Z0 needs no line to its voltage minimum.
        r = solveMatch(designWithLoad({30, 0}), MatchMethod::QuarterWave);
        // The load 30 Ω is real and below Z0, so solutions[1] is a single section of √(50·30) ≈
        // 38.73 Ω with no line before it.
        QCOMPARE(r.solutions.size(), std::size_t(2));
        QCOMPARE(r.solutions[1].elements.size(), std::size_t(1));
        QCOMPARE(*r.solutions[1].elements[0].z0, std::sqrt(50.0 * 30.0));
    }

    // At a spacing of 0.125 λ, βd = 45° and sin² = 0.5, so the limit is 1/sin²(βd) = 2, and the
    // load's conductance of 4 exceeds it. Spacings of 0.5 and 1.0 are both multiples of λ/2.
    void reasons_data()
    {
        QTest::addColumn<Complex>("load");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<QString>("why");
        QTest::newRow("a pure reactance") << Complex(0, 30) << 0.125
                                          << "a purely reactive load (no resistance) cannot be matched by a lossless "
                                             "network";
        QTest::newRow("the blind zone") << Complex(10, 5) << 0.125
                                        << "the load lies in the forbidden region (the blind zone) for a spacing of "
                                           "0.125 λ: its normalized conductance 4 is above 1/sin²(βd) = 2";
        QTest::newRow("a spacing of λ/2") << Complex(100,
            0) << 0.5 << "a spacing of a multiple of λ/2 cannot match: the second stub sees the first stub's point";
        QTest::newRow("a spacing of a whole λ") << Complex(100,
            0) << 1.0 << "a spacing of a multiple of λ/2 cannot match: the second stub sees the first stub's point";
    }
    void reasons()
    {
        QFETCH(Complex, load);
        QFETCH(double, spacing);
        MatchOptions o;
        o.spacing = spacing;
        MatchResult r = solveMatch(designWithLoad(load), MatchMethod::DoubleStub, o);
        QVERIFY(r.solutions.empty());
        QTEST(QString::fromStdString(r.why), "why");
    }

    void otherSpacings_data()
    {
        QTest::addColumn<double>("spacing");
        QTest::newRow("3/8 λ") << 0.375;
        QTest::newRow("λ/4") << 0.25;
        QTest::newRow("0.1 λ") << 0.1;
    }
    // For these spacings 1/sin²(βd) is 2, 1 and about 2.89. The second element is the spacing
    // line, so its length must equal the chosen spacing.
    void otherSpacings()
    {
        QFETCH(double, spacing);
        MatchOptions o;
        o.spacing = spacing;
        Design d = designWithLoad({100, -40}); // g = 0.34, outside every blind zone here
        MatchResult r = solveMatch(d, MatchMethod::DoubleStub, o);
        QCOMPARE(r.solutions.size(), std::size_t(2));
        for (const MatchSolution &s : r.solutions) {
            QCOMPARE(s.elements[1].length, spacing);
            QVERIFY(inputGammaAtF0(withSolution(d, s)) < 1e-9);
        }
    }

    // A solver finishes a half-built chain: it matches the chain's input, not the load.
    void finishesAChain()
    {
        // The chain of a series L and a quarter-wave line changes the impedance the solver sees.
        // Every solution must therefore null Γ at the chain's input after being appended.
        Design d = designWithLoad({25, -30});
        d.elements = {Element::lumped(ElementKind::SeriesL, 12e-9),
            Element::line(ElementKind::Line, 0.25, LengthUnit::Wavelength)};
        for (MatchMethod m : {MatchMethod::L, MatchMethod::Stub, MatchMethod::DoubleStub, MatchMethod::QuarterWave}) {
            MatchResult r = solveMatch(d, m);
            QVERIFY2(!r.solutions.empty(), r.why.c_str());
            for (const MatchSolution &s : r.solutions)
                QVERIFY(inputGammaAtF0(withSolution(d, s)) < 1e-9);
        }
    }

    // The band against a direct search on a sweep of 200,001 points: the edges
    // agree within one step of it.
    void bandAgainstADirectSearch_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<double>("vswr");
        QTest::newRow("L-network, VSWR 2") << int(MatchMethod::L) << 2.0;
        QTest::newRow("stub, VSWR 2") << int(MatchMethod::Stub) << 2.0;
        QTest::newRow("double stub, VSWR 1.5") << int(MatchMethod::DoubleStub) << 1.5;
        QTest::newRow("quarter-wave, VSWR 1.2") << int(MatchMethod::QuarterWave) << 1.2;
    }
    // Each solver's solutions, found with default options, are compared with a fine search at the
    // requested VSWR. Only the design sweep's start and stop are used, not its 201 points.
    void bandAgainstADirectSearch()
    {
        QFETCH(int, method);
        QFETCH(double, vswr);
        Design d = designWithLoad({25, -30});
        d.sweep = {50e6, 150e6, 201};
        for (const MatchSolution &s : solveMatch(d, MatchMethod(method)).solutions) {
            Design with = withSolution(d, s);
            auto band = matchedBand(with, vswr);
            QVERIFY(band);
            const int n = 200001;
            // With 200,001 points over 100 MHz, one step is 500 Hz.
            const double step = (d.sweep.stop - d.sweep.start) / (n - 1);
            auto inside = [&](double f) { return nodeValues(chainStates(with, f).back(), z0).vswr <= vswr; };
            // f0 sits at index (100 − 50) MHz / 500 Hz = 100000. The search walks outward from
            // there while each next point stays within the VSWR.
            int k0 = int(std::lround((f0 - d.sweep.start) / step));
            int lo = k0, hi = k0;
            while (lo > 0 && inside(d.sweep.start + (lo - 1) * step))
                --lo;
            while (hi < n - 1 && inside(d.sweep.start + (hi + 1) * step))
                ++hi;
            QVERIFY2(std::abs(band->low - (d.sweep.start + lo * step)) <= step, qPrintable(QString::number(band->low)));
            QVERIFY2(
                std::abs(band->high - (d.sweep.start + hi * step)) <= step, qPrintable(QString::number(band->high)));
            // A flag is set exactly when the walk reaches that end of the sweep.
            QCOMPARE(band->lowIsSweepStart, lo == 0);
            QCOMPARE(band->highIsSweepStop, hi == n - 1);
        }
    }

    // Over a 99–101 MHz sweep the whole sweep is matched at the default VSWR. The band is
    // therefore clamped to the sweep's ends, with both flags set.
    void bandBeyondTheSweep()
    {
        Design d = designWithLoad({25, -30});
        d.sweep = {99e6, 101e6, 11};
        auto s = solveMatch(d, MatchMethod::L).solutions;
        QVERIFY(!s.empty());
        auto band = matchedBand(withSolution(d, s[0]));
        QVERIFY(band);
        QVERIFY(band->lowIsSweepStart && band->highIsSweepStop);
        QCOMPARE(band->low, 99e6);
        QCOMPARE(band->high, 101e6);
        // Unmatched at f0: no band.
        QVERIFY(!matchedBand(d, 2.0));
    }

    // Each method's name must map back to that method, and an unknown name yields no method.
    void methodNames()
    {
        for (MatchMethod m : {MatchMethod::L, MatchMethod::Stub, MatchMethod::DoubleStub, MatchMethod::QuarterWave})
            QCOMPARE(methodFromName(methodName(m)), std::optional<MatchMethod>(m));
        QVERIFY(!methodFromName("triple-stub"));
    }
};

// Runs the tests without creating a QApplication.
QTEST_APPLESS_MAIN(TestDesignMatch)
#include "tst_design_match.moc"
