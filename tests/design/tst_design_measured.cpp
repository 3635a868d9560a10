// A measured load: the reflection of one port of a Touchstone file, renormalized
// to the design's Z0, evaluated at the file's frequencies and between them,
// swept at the file's frequencies and matched at f0.
#include "evaluate.h"
#include "match.h"
#include "measured.h"

#include <QtTest>

#include <cmath>

using namespace smith::design;

Q_DECLARE_METATYPE(Complex)
Q_DECLARE_METATYPE(MatchMethod)

namespace {

const std::string dataDir = DESIGN_DATA_DIR;
// The design file the measured loads are resolved against; it need not exist.
const std::string designPath = dataDir + "/design.json";

// Γ relative to `from` ohms as Γ relative to `to` ohms (the same impedance).
Complex renormalized(Complex gamma, double from, double to)
{
    const Complex z = from * (1.0 + gamma) / (1.0 - gamma);
    return (z - to) / (z + to);
}

Complex polar(double magnitude, double degrees) { return std::polar(magnitude, degrees * pi / 180); }

Design measuredDesign(const std::string &file, int port, double z0, double f0)
{
    Design d;
    d.z0 = z0;
    d.f0 = f0;
    MeasuredLoad m;
    m.path = file;
    m.port = port;
    d.load = m;
    return d;
}

} // namespace

class TestDesignMeasured : public QObject
{
    Q_OBJECT

private slots:
    // The load at a frequency of the file is the file's own value, between two
    // frequencies the straight line between them in Γ, both relative to Z0.
    void loadValues_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("port");
        QTest::addColumn<double>("z0");
        QTest::addColumn<double>("f");
        QTest::addColumn<Complex>("expected");
        const Complex a{0.2, -0.3}, b{0.1, -0.2}, c{0.0, 0.1}, d{-0.2, 0.3};
        QTest::newRow("first frequency") << "meas.s1p" << 1 << 50.0 << 90e6 << a;
        QTest::newRow("inner frequency") << "meas.s1p" << 1 << 50.0 << 100e6 << b;
        QTest::newRow("last frequency") << "meas.s1p" << 1 << 50.0 << 120e6 << d;
        QTest::newRow("midway") << "meas.s1p" << 1 << 50.0 << 105e6 << (b + c) / 2.0;
        QTest::newRow("a quarter of the way") << "meas.s1p" << 1 << 50.0 << 92.5e6 << a + 0.25 * (b - a);
        QTest::newRow("near the end") << "meas.s1p" << 1 << 50.0 << 119e6 << c + 0.9 * (d - c);
        QTest::newRow("Z0 of 75 at a frequency of the file")
            << "meas.s1p" << 1 << 75.0 << 110e6 << renormalized(c, 50, 75);
        QTest::newRow("Z0 of 75 midway") << "meas.s1p" << 1 << 75.0 << 115e6
                                         << (renormalized(c, 50, 75) + renormalized(d, 50, 75)) / 2.0;
        const Complex s22a = polar(0.25, -60), s22b = polar(0.3, -90);
        QTest::newRow("port 2 of a 75 ohm two-port") << "meas75.s2p" << 2 << 50.0 << 90e6 << renormalized(s22a, 75, 50);
        QTest::newRow("port 1 of a 75 ohm two-port")
            << "meas75.s2p" << 1 << 50.0 << 110e6 << renormalized(polar(0.4, 45), 75, 50);
        QTest::newRow("port 2 midway, renormalized first")
            << "meas75.s2p" << 2 << 50.0 << 100e6 << (renormalized(s22a, 75, 50) + renormalized(s22b, 75, 50)) / 2.0;
        QTest::newRow("port 2 at its own reference") << "meas75.s2p" << 2 << 75.0 << 110e6 << s22b;
    }
    void loadValues()
    {
        QFETCH(QString, file);
        QFETCH(int, port);
        QFETCH(double, z0);
        QFETCH(double, f);
        QFETCH(Complex, expected);
        Design d = measuredDesign(file.toStdString(), port, z0, f);
        auto error = resolveMeasuredLoad(d, designPath);
        QVERIFY2(!error, error ? error->c_str() : "");
        const std::vector<NodeValues> nodes = evaluateNodes(d, f);
        QCOMPARE(nodes.size(), std::size_t(1));
        QVERIFY2(std::abs(nodes[0].gamma - expected) < 1e-14,
            qPrintable(QString("(%1, %2)").arg(nodes[0].gamma.real()).arg(nodes[0].gamma.imag())));
    }

    // The sweep runs over the file's frequencies, whatever the design's own
    // sweep says, and every node is evaluated at each of them.
    void sweepAtTheFilesFrequencies()
    {
        Design d = measuredDesign("meas.s1p", 1, 50, 100e6);
        d.sweep = {1e9, 2e9, 11};
        d.elements = {Element::lumped(ElementKind::SeriesL, 50e-9), Element::lumped(ElementKind::ShuntC, 10e-12)};
        QVERIFY(!resolveMeasuredLoad(d, designPath));
        const std::vector<double> expected{90e6, 100e6, 110e6, 120e6};
        QCOMPARE(sweepFrequencies(d), expected);
        const SweepTable table = evaluateSweep(d);
        QCOMPARE(table.frequencies, expected);
        QCOMPARE(table.nodes.size(), expected.size());
        const std::vector<Complex> input = inputReflection(d, expected);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(table.nodes[i].size(), std::size_t(3));
            QCOMPARE(table.nodes[i][2].gamma, input[i]);
        }
        QVERIFY(std::abs(table.nodes[1][0].gamma - Complex(0.1, -0.2)) < 1e-15);
    }

    // A frequency the file repeats (real files have them) keeps each of its
    // values in the sweep; a frequency in between takes the first.
    void repeatedFrequency()
    {
        Design d = measuredDesign("repeat.s1p", 1, 50, 100e6);
        QVERIFY(!resolveMeasuredLoad(d, designPath));
        const std::vector<double> f{90e6, 100e6, 100e6, 110e6};
        const SweepTable table = evaluateSweep(d);
        QCOMPARE(table.frequencies, f);
        const std::vector<Complex> input = inputReflection(d, f);
        const Complex expected[] = {{0.2, -0.3}, {0.1, -0.2}, {0.3, 0.1}, {0.0, 0.1}};
        for (std::size_t i = 0; i < f.size(); ++i) {
            QVERIFY(std::abs(table.nodes[i][0].gamma - expected[i]) < 1e-15);
            QVERIFY(std::abs(input[i] - expected[i]) < 1e-15);
        }
        QVERIFY(std::abs(evaluateNodes(d, 95e6)[0].gamma - Complex(0.15, -0.25)) < 1e-15);
        QVERIFY(std::abs(evaluateNodes(d, 105e6)[0].gamma - Complex(0.15, 0.1)) < 1e-15);
    }

    // A measured load's file is read with its frequencies' spacing checked:
    // a frequency repeated exactly stays, one closer to the one before than
    // 1e-9 of itself is refused with its line. Without the check the reader
    // takes both.
    void frequencySpacing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("spaced") << "meas.s1p"
                                << "";
        QTest::newRow("a frequency repeated") << "repeat.s1p"
                                              << "";
        QTest::newRow("two frequencies 1e-13 apart")
            << "crowded.s1p"
            << "@DATA@/crowded.s1p:4: the frequency 100.00000000001 lies closer to the one before than 1e-09 of itself";
    }
    void frequencySpacing()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        const std::string path = dataDir + "/" + file.toStdString();
        QVERIFY(smith::touchstone::readFile(path).ok);
        const auto r = smith::touchstone::readFile(path, measuredReadOptions());
        QCOMPARE(QString::fromStdString(r.message), message.replace("@DATA@", QString::fromStdString(dataDir)));
        QCOMPARE(r.ok, message.isEmpty());
    }

    // Every fault gives one message and leaves the design as it was.
    void faults_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("port");
        QTest::addColumn<double>("f0");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("missing file") << "none.s1p" << 1 << 100e6
            << "@DATA@/none.s1p: cannot open the file: No such file or directory";
        QTest::newRow("a fault on line 3") << "bad.s1p" << 1 << 100e6 << "@DATA@/bad.s1p:3: \"abc\" is not a number";
        QTest::newRow("port 3 of a two-port") << "meas75.s2p" << 3 << 100e6
            << "@DATA@/meas75.s2p: port 3 does not exist (the file has 2 ports)";
        QTest::newRow("port 2 of a one-port") << "meas.s1p" << 2 << 100e6
            << "@DATA@/meas.s1p: port 2 does not exist (the file has 1 port)";
        QTest::newRow("f0 above the range") << "meas.s1p" << 1 << 120.5e6
            << "@DATA@/design.json: \"frequency\", \"design\": must lie inside the measured range, 90 MHz to 120 MHz";
        QTest::newRow("f0 below the range") << "meas75.s2p" << 1 << 89e6
            << "@DATA@/design.json: \"frequency\", \"design\": must lie inside the measured range, 90 MHz to 110 MHz";
        // clang-format on
    }
    void faults()
    {
        QFETCH(QString, file);
        QFETCH(int, port);
        QFETCH(double, f0);
        QFETCH(QString, message);
        Design d = measuredDesign(file.toStdString(), port, 50, f0);
        const Design before = d;
        auto error = resolveMeasuredLoad(d, designPath);
        QVERIFY(error);
        QCOMPARE(QString::fromStdString(*error), message.replace("@DATA@", QString::fromStdString(dataDir)));
        QVERIFY(d == before);
        QVERIFY(!std::get<MeasuredLoad>(d.load).hasSamples());
        QVERIFY(evaluateNodes(d, 100e6).empty());
    }

    // A design whose f0 is moved out of the measured range later is refused as
    // a whole, like any other fault of a design.
    void f0MovedOutOfRange()
    {
        Design d = measuredDesign("meas.s1p", 1, 50, 100e6);
        QVERIFY(!resolveMeasuredLoad(d, designPath));
        QVERIFY(!designProblem(d));
        d.f0 = 130e6;
        auto p = designProblem(d);
        QVERIFY(p);
        QCOMPARE(QString::fromStdString(p->place), "\"frequency\", \"design\"");
        QVERIFY(solveMatch(d, MatchMethod::L).solutions.empty());
    }

    // A network read elsewhere (a window reads on a thread of its own) fills
    // the load just as the file does.
    void fromANetworkAlreadyRead()
    {
        const auto r = smith::touchstone::readText("# Hz S RI R 25\n1e6 0.5 0\n2e6 0 0.5\n", "lab.s1p");
        QVERIFY(r.ok);
        MeasuredLoad m;
        m.path = "lab.s1p";
        QVERIFY(!measuredSamples(m, r.network, 50, "lab.s1p"));
        QVERIFY(m.hasSamples());
        QCOMPARE(m.samples->frequencies, (std::vector<double>{1e6, 2e6}));
        QCOMPARE(m.samples->reference, 50.0);
        QVERIFY(std::abs(m.samples->reflections[0] - renormalized(0.5, 25, 50)) < 1e-15);
        MeasuredLoad other;
        other.path = "lab.s1p";
        other.port = 2;
        QCOMPARE(QString::fromStdString(*measuredSamples(other, r.network, 50, "lab.s1p")),
            "lab.s1p: port 2 does not exist (the file has 1 port)");
        QVERIFY(!other.samples);
    }

    void resolvedPath_data()
    {
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("file");
        QTest::newRow("beside the design") << "a.s1p"
                                           << "/lab/d.json"
                                           << "/lab/a.s1p";
        QTest::newRow("in a subfolder") << "m/a.s2p"
                                        << "/lab/d.json"
                                        << "/lab/m/a.s2p";
        QTest::newRow("in a folder above") << "../a.s1p"
                                           << "/lab/x/d.json"
                                           << "/lab/x/../a.s1p";
        QTest::newRow("design in the working folder") << "a.s1p"
                                                      << "d.json"
                                                      << "a.s1p";
        QTest::newRow("absolute") << "/data/a.s1p"
                                  << "/lab/d.json"
                                  << "/data/a.s1p";
    }
    void resolvedPath()
    {
        QFETCH(QString, load);
        QFETCH(QString, design);
        QFETCH(QString, file);
        QCOMPARE(QString::fromStdString(measuredFilePath(load.toStdString(), design.toStdString())), file);
    }

    // Every solver matches the measured load at f0, at a frequency of the file
    // and between two of them.
    void matchAtF0_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("port");
        QTest::addColumn<double>("f0");
        QTest::addColumn<MatchMethod>("method");
        const std::pair<const char *, MatchMethod> methods[] = {{"l", MatchMethod::L}, {"stub", MatchMethod::Stub},
            {"double-stub", MatchMethod::DoubleStub}, {"quarter-wave", MatchMethod::QuarterWave}};
        for (const auto &[name, method] : methods) {
            QTest::addRow("%s, at a frequency of the file", name) << "meas.s1p" << 1 << 100e6 << method;
            QTest::addRow("%s, between two frequencies", name) << "meas.s1p" << 1 << 97e6 << method;
            QTest::addRow("%s, port 2 at 75 ohms", name) << "meas75.s2p" << 2 << 104e6 << method;
        }
    }
    void matchAtF0()
    {
        QFETCH(QString, file);
        QFETCH(int, port);
        QFETCH(double, f0);
        QFETCH(MatchMethod, method);
        Design d = measuredDesign(file.toStdString(), port, 50, f0);
        QVERIFY(!resolveMeasuredLoad(d, designPath));
        const MatchResult r = solveMatch(d, method);
        QVERIFY2(!r.solutions.empty(), r.why.c_str());
        for (const MatchSolution &s : r.solutions) {
            const std::vector<NodeValues> nodes = evaluateNodes(withSolution(d, s), f0);
            QVERIFY(!nodes.empty());
            QVERIFY(nodes.back().magnitude() < 1e-9);
            QVERIFY(std::abs(nodes.front().gamma) > 0.1); // the load itself is not matched
        }
    }
};

QTEST_APPLESS_MAIN(TestDesignMeasured)
#include "tst_design_measured.moc"
