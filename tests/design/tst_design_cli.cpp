// smithchart-design as a user runs it: exit status, standard output and error,
// and the output file written whole or not at all.
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <complex>

#include <unistd.h>

using Complex = std::complex<double>;

namespace {

// The program under test. Every test starts it as a separate process and judges only its exit
// code, its two output streams and the files it leaves behind.
const char *const tool = SMITHCHART_DESIGN_TOOL;

// A load of 100 Ω and no elements: Γ = 1/3 at every frequency.
const char *const plain = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 1e8, "stop": 2e8, "points": 3}, "load": {"r": 100, "x": 0}, "elements": []})";

// The tool must refuse this design. Its third element, a shunt capacitor, has a negative value, so
// the expected message names element 3 and its "value", even though the first two elements are
// sound.
const char *const bad = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 5e7, "stop": 1.5e8, "points": 201}, "load": {"r": 25, "x": -30},
 "elements": [{"kind": "series-l", "value": 1.2e-8}, {"kind": "line", "length": 0.1, "unit": "wavelength"},
  {"kind": "shunt-c", "value": -4.7e-12}]})";

// 100 Ω swept over 2 MHz and over three decades: every band of its matches
// runs past the narrow sweep's ends and ends inside the wide one.
const char *const narrow = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 9.9e7, "stop": 1.01e8, "points": 11}, "load": {"r": 100, "x": 0}, "elements": []})";
// Load, reference and design frequency match narrow.json; only the sweep limits differ, from 1 MHz
// to 1 GHz.
const char *const wide = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 1e6, "stop": 1e9, "points": 201}, "load": {"r": 100, "x": 0}, "elements": []})";

// A pure reactance, which no lossless network matches.
const char *const reactive = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 5e7, "stop": 1.5e8, "points": 11}, "load": {"r": 0, "x": 30}, "elements": []})";

// Measured data, kept in the folder m/ beside its designs.
const char *const measS1p = "! four frequencies\n# MHz S RI R 50\n90 0.2 -0.3\n100 0.1 -0.2\n110 0 0.1\n120 -0.2 0.3\n";
// Ports that do not couple, at 75 ohms: S22 = 0.25∠-60° and 0.3∠-90°.
const char *const meas75S2p = "# MHz S MA R 75\n90 0.5 30 0 0 0 0 0.25 -60\n110 0.4 45 0 0 0 0 0.3 -90\n";
// At 25 ohms: a matched load (at 50 ohms Γ = -1/3), a short and an open (the same at any reference).
const char *const r25S1p = "# Hz S RI R 25\n1e6 0 0\n2e6 -1 0\n3e6 1 0\n";
const char *const badS1p = "# MHz S RI R 50\n90 0.2 -0.3\n100 0.1 abc\n";
// Takes the load from port 1 of meas.s1p, which sits beside this design in m/. The other rows show
// the tool resolving such a name against the design's folder, since the errors name @DIR@/m/...
// paths. A sweep of this design writes the file's 90–120 MHz points instead of the 100–200 MHz
// sweep given here.
const char *const measured = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 1e8, "stop": 2e8, "points": 3}, "load": {"touchstone": "meas.s1p", "port": 1},
 "elements": []})";
// A series inductor of 50 Ω reactance at 100 MHz after the measured load.
const char *const measuredChain = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 1e8, "stop": 2e8, "points": 3}, "load": {"touchstone": "meas.s1p", "port": 1},
 "elements": [{"kind": "series-l", "value": 7.9577471545947673e-08}]})";
// The design frequency, 200 MHz, lies outside the file's 90–120 MHz. Both sweep and match must
// refuse it and name the "frequency", "design" field.
const char *const measuredFar = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 2e8, "start": 1e8, "stop": 2e8, "points": 3}, "load": {"touchstone": "meas.s1p", "port": 1},
 "elements": []})";
// Asks for port 3 of a two-port file. The expected error names the Touchstone file, not this
// design.
const char *const measuredPort3 = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 1e8, "stop": 2e8, "points": 3}, "load": {"touchstone": "meas75.s2p", "port": 3},
 "elements": []})";
// Names a Touchstone file that initTestCase never writes, so the load cannot be read.
const char *const measuredLost = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 1e8, "stop": 2e8, "points": 3}, "load": {"touchstone": "lost.s1p", "port": 1},
 "elements": []})";
const char *const measuredBad = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 1e8, "stop": 2e8, "points": 3}, "load": {"touchstone": "bad.s1p", "port": 1},
 "elements": []})";

// The expected sweep of plain.json: a "!" header, the option line, then per frequency Γ as real
// and imaginary parts to 17 significant digits. For this load Γ = (100 − 50)/(100 + 50) = 1/3,
// printed as 3.3333333333333331e-01, with imaginary part 0 because the load has no reactance.
const char *const sweepOfPlain = "! smithchart-design sweep: input reflection of the chain, 0 elements, 3 frequencies\n"
                                 "# Hz S RI R 50\n"
                                 "1.0000000000000000e+08 3.3333333333333331e-01 0.0000000000000000e+00\n"
                                 "1.5000000000000000e+08 3.3333333333333331e-01 0.0000000000000000e+00\n"
                                 "2.0000000000000000e+08 3.3333333333333331e-01 0.0000000000000000e+00\n";

// Written into out.s1p before each row, so a run that must write nothing is caught by the file
// still holding exactly these bytes.
const QByteArray oldOutput = "an older sweep\n";

// Amplifiers, kept in the folder a/: the GaAs FET of the course at 4 GHz,
// typed with its noise parameters; a potentially unstable HFET without them;
// a device measured at 3 and 5 GHz; a matching design.
const char *const fetAmplifier = R"({"format": "smithchart-design", "version": 2, "z0": 50,
 "frequency": {"design": 4e9, "start": 3e9, "stop": 5e9, "points": 5},
 "device": {"s11": [0.72, -116], "s21": [2.6, 76], "s12": [0.03, 57], "s22": [0.73, -54],
  "noise": {"nf_min_db": 1.6, "gamma_opt": [0.62, 100], "rn": 20}}, "input": [], "output": []})";
// Has no noise block, so "noise" is expected null, and its input network holds one series
// inductor. MSG = |S21|/|S12| = 3.122/0.02 = 156.1, and 10·log10(156.1) ≈ 21.93 dB, which gives
// the expected prefix "msg_db": 21.9.
const char *const hfetAmplifier = R"({"format": "smithchart-design", "version": 2, "z0": 50,
 "frequency": {"design": 2e9, "start": 1e9, "stop": 3e9, "points": 3},
 "device": {"s11": [0.894, -60.6], "s21": [3.122, 123.6], "s12": [0.02, 62.4], "s22": [0.781, -27.6]},
 "input": [{"kind": "series-l", "value": 1e-9}], "output": []})";
// Reads the device from fet.s2p. The 4 GHz design frequency lies between the file's 3 and 5 GHz
// records. The 1–2 GHz sweep limits here are not what sweep writes; amplifierSweep expects the
// file's own frequencies instead.
const char *const measuredAmplifier = R"({"format": "smithchart-design", "version": 2, "z0": 50,
 "frequency": {"design": 4e9, "start": 1e9, "stop": 2e9, "points": 2}, "device": {"touchstone": "fet.s2p"},
 "input": [], "output": []})";
const char *const fetS2p = "# GHz S MA R 50\n3 0.70 -110 2.8 80 0.03 60 0.70 -50\n5 0.74 -122 2.4 72 0.03 54 0.76 -58\n"
                           "! noise\n3 1.5 0.6 95 0.4\n5 1.7 0.64 105 0.3\n";
// The same device as fet.json but with |S21| = 0. Both the amplifier and the sweep command must
// refuse it with one identical message.
const char *const badAmplifier = R"({"format": "smithchart-design", "version": 2, "z0": 50,
 "frequency": {"design": 4e9, "start": 3e9, "stop": 5e9, "points": 5},
 "device": {"s11": [0.72, -116], "s21": [0, 76], "s12": [0.03, 57], "s22": [0.73, -54]}, "input": [], "output": []})";

// Turns magnitude and angle in degrees, the form the device parameters take in the designs and in
// MA Touchstone files, into a complex value. For example, polarOf(0.25, -60) = 0.125 − j0.2165.
Complex polarOf(double magnitude, double degrees) { return std::polar(magnitude, degrees * M_PI / 180); }

// Reads a complex number the way the tool writes one in JSON: a two-element array [re, im].
Complex complexOf(const QJsonValue &v) { return {v.toArray()[0].toDouble(), v.toArray()[1].toDouble()}; }

// Γin = S11 + S12 S21 ΓL/(1 − S22 ΓL); the available gain of a source ΓS:
// |S21|²(1 − |ΓS|²)/(|1 − S11 ΓS|²(1 − |Γout|²)).
struct Fet {
    // The same S-parameters as fet.json, so each expectation is recomputed here from the textbook
    // formulas rather than taken from the tool.
    Complex s11 = polarOf(0.72, -116), s21 = polarOf(2.6, 76), s12 = polarOf(0.03, 57), s22 = polarOf(0.73, -54);
    // Γin for a load reflection gl, per the formula above.
    Complex in(Complex gl) const { return s11 + s12 * s21 * gl / (1.0 - s22 * gl); }
    // Γout for a source reflection gs: the same formula with the ports swapped, S22 and S11
    // trading places.
    Complex out(Complex gs) const { return s22 + s12 * s21 * gs / (1.0 - s11 * gs); }
    // Available gain as a plain ratio, not in dB; callers take 10·log10 to compare it with a
    // circle's "db".
    double available(Complex gs) const
    {
        return std::norm(s21) * (1 - std::norm(gs)) / (std::norm(1.0 - s11 * gs) * (1 - std::norm(out(gs))));
    }
};

// Creates or truncates the file at path. A failed open fails the running test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns "(missing)" for a file that cannot be opened, so an absent output never compares equal
// to any expected content, the empty string included.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

// One temporary folder holds every fixture for the whole run and is removed with the object. Rows
// that write out.s1p reset it first, and run() counts the files at the folder's top level, so new
// top-level files must not appear before that test.
class TestDesignCli : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Lays out the fixtures: designs at the top, band designs in b/, measured loads with their
    // Touchstone files in m/, amplifiers with fet.s2p in a/. Each Touchstone file sits beside the
    // designs that name it.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("plain.json"), plain);
        writeFile(dir.filePath("bad.json"), bad);
        writeFile(dir.filePath("reactive.json"), reactive);
        QVERIFY(QDir(dir.path()).mkdir("b"));
        writeFile(dir.filePath("b/narrow.json"), narrow);
        writeFile(dir.filePath("b/wide.json"), wide);
        QVERIFY(QDir(dir.path()).mkdir("m"));
        writeFile(dir.filePath("m/meas.s1p"), measS1p);
        writeFile(dir.filePath("m/meas75.s2p"), meas75S2p);
        writeFile(dir.filePath("m/r25.s1p"), r25S1p);
        writeFile(dir.filePath("m/bad.s1p"), badS1p);
        writeFile(dir.filePath("m/measured.json"), measured);
        writeFile(dir.filePath("m/chain.json"), measuredChain);
        writeFile(dir.filePath("m/far.json"), measuredFar);
        writeFile(dir.filePath("m/port3.json"), measuredPort3);
        writeFile(dir.filePath("m/lost.json"), measuredLost);
        writeFile(dir.filePath("m/bad.json"), measuredBad);
        QVERIFY(QDir(dir.path()).mkdir("a"));
        writeFile(dir.filePath("a/fet.json"), fetAmplifier);
        writeFile(dir.filePath("a/hfet.json"), hfetAmplifier);
        writeFile(dir.filePath("a/measured.json"), measuredAmplifier);
        writeFile(dir.filePath("a/fet.s2p"), fetS2p);
        writeFile(dir.filePath("a/bad.json"), badAmplifier);
    }

    // The amplifier command's JSON: one line, its fields in order, and the
    // values by their definitions.
    void amplifierOfTheCourse()
    {
        QProcess p;
        // Gains are given both as a separate argument and as --name=value; their order, 15, 20,
        // 12, must survive into the output. The noise figures are 2 dB, above NFmin = 1.6 dB, and
        // 1 dB, below it.
        p.start(tool,
            {"amplifier", dir.filePath("a/fet.json"), "--available-gain", "15", "--available-gain", "20",
                "--available-gain=12", "--operating-gain", "10", "--noise-figure", "2", "--noise-figure", "1"});
        // Thirty seconds bound each run; a hang fails the row instead of blocking the suite.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.readAllStandardError(), QByteArray());
        QCOMPARE(p.exitCode(), 0);
        const QByteArray text = p.readAllStandardOutput();
        // The whole answer is one line, ended by its only newline.
        QVERIFY(text.endsWith('\n') && text.count('\n') == 1);
        // Holds the position of the previous key. Each key must be found after it, so the loop
        // checks presence and order together.
        int at = -1;
        for (const char *key : {"frequency", "k", "delta", "mu_load", "mu_source", "unconditionally_stable", "mag_db",
                 "msg_db", "load_stability", "source_stability", "conjugate_match", "available_gain_circles",
                 "operating_gain_circles", "noise_circles", "noise"}) {
            // Searches for the quoted key followed by ": ", the spacing the tool writes, so "k"
            // cannot match inside another key.
            const int next = text.indexOf(QByteArray("\"") + key + "\": ", at + 1);
            QVERIFY2(next > at, key);
            at = next;
        }
        const QJsonObject o = QJsonDocument::fromJson(text).object();
        // Fifteen members, the fifteen keys above, so the object holds no extra fields.
        QCOMPARE(o.size(), 15);
        const Fet fet;
        // Δ = S11·S22 − S12·S21, and below it Rollett's K, both from the same parameters the
        // design holds.
        const Complex delta = fet.s11 * fet.s22 - fet.s12 * fet.s21;
        const double k
            = (1 - std::norm(fet.s11) - std::norm(fet.s22) + std::norm(delta)) / (2 * std::abs(fet.s12 * fet.s21));
        QCOMPARE(o["frequency"].toDouble(), 4e9);
        QVERIFY(std::abs(o["k"].toDouble() - k) < 1e-13);
        QVERIFY(std::abs(complexOf(o["delta"]) - delta) < 1e-15);
        // Both μ tests exceed 1, consistent with the flag that follows.
        QVERIFY(o["mu_load"].toDouble() > 1 && o["mu_source"].toDouble() > 1);
        QCOMPARE(o["unconditionally_stable"].toBool(), true);
        // MAG = (|S21|/|S12|)·(K − √(K² − 1)) in dB, with the typed magnitudes 2.6 and 0.03 used
        // directly.
        QVERIFY(std::abs(o["mag_db"].toDouble() - 10 * std::log10(2.6 / 0.03 * (k - std::sqrt(k * k - 1)))) < 1e-12);
        // MSG = 2.6/0.03 ≈ 86.7, about 19.38 dB. MAG is at most this, which is why the 20 dB
        // circle below has no solution.
        QVERIFY(std::abs(o["msg_db"].toDouble() - 10 * std::log10(2.6 / 0.03)) < 1e-12);
        const QJsonObject m = o["conjugate_match"].toObject();
        const Complex gs = complexOf(m["gamma_source"]), gl = complexOf(m["gamma_load"]);
        // Simultaneous conjugate match: Γin(ΓL) = ΓS* and Γout(ΓS) = ΓL*, each within 1e-12.
        QVERIFY(std::abs(fet.in(gl)-std::conj(gs)) < 1e-12);
        QVERIFY(std::abs(fet.out(gs) - std::conj(gl)) < 1e-12);
        // At that match the transducer gain must equal MAG; QCOMPARE on doubles allows only a
        // relative fuzz.
        QCOMPARE(m["transducer_gain_db"].toDouble(), o["mag_db"].toDouble());
        // The load stability circle: |Γin| = 1 on it, the FET stable outside.
        const QJsonObject ls = o["load_stability"].toObject();
        // The FET is stable outside the load stability circle.
        QCOMPARE(ls["stable_inside"].toBool(), false);
        for (int q = 0; q < 8; ++q) {
            // Eight points 45° apart on the circle.
            const Complex g = complexOf(ls["center"]) + std::polar(ls["radius"].toDouble(), q * M_PI / 4);
            QVERIFY(std::abs(std::abs(fet.in(g)) - 1) < 1e-9);
        }
        // Gain circles in the order given, on each the gain it stands for; 20 dB
        // lies above the maximum available gain.
        const QJsonArray ag = o["available_gain_circles"].toArray();
        QCOMPARE(ag.size(), 3);
        QCOMPARE(ag[0].toObject()["db"].toDouble(), 15.0);
        QCOMPARE(ag[2].toObject()["db"].toDouble(), 12.0);
        // The 20 dB circle keeps its place in the array, with center and radius written as null.
        QVERIFY(ag[1].toObject()["center"].isNull() && ag[1].toObject()["radius"].isNull());
        for (int c : {0, 2}) {
            const QJsonObject circle = ag[c].toObject();
            for (int q = 0; q < 8; ++q) {
                const Complex g = complexOf(circle["center"]) + std::polar(circle["radius"].toDouble(), q * M_PI / 4);
                // At each of eight points on the 15 dB and 12 dB circles, the available gain in dB
                // must match the circle's "db" within 1e-9.
                QVERIFY(std::abs(10 * std::log10(fet.available(g)) - circle["db"].toDouble()) < 1e-9);
            }
        }
        // One --operating-gain gives one circle.
        QCOMPARE(o["operating_gain_circles"].toArray().size(), 1);
        // Noise: the course's numbers, and no circle below NFmin.
        const QJsonArray nc = o["noise_circles"].toArray();
        QCOMPARE(nc.size(), 2);
        // The 2 dB circle: the course's numbers, center 0.5627∠100° and radius 0.2454, to the 1e-4
        // their four digits allow.
        QVERIFY(std::abs(complexOf(nc[0].toObject()["center"]) - polarOf(0.5627, 100)) < 1e-4);
        QVERIFY(std::abs(nc[0].toObject()["radius"].toDouble() - 0.2454) < 1e-4);
        // 1 dB lies below NFmin = 1.6 dB, so that circle has a null center.
        QVERIFY(nc[1].toObject()["center"].isNull());
        const QJsonObject noise = o["noise"].toObject();
        // The noise object echoes the typed noise parameters.
        QCOMPARE(noise["nf_min_db"].toDouble(), 1.6);
        QVERIFY(std::abs(complexOf(noise["gamma_opt"]) - polarOf(0.62, 100)) < 1e-15);
        QCOMPARE(noise["rn"].toDouble(), 20.0);
    }

    // status is the exit code. err is the exact standard error with @DIR@ for the fixture folder.
    // says is a piece standard output must contain, and an empty one means standard output must be
    // empty.
    void amplifierRuns_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("says"); // what standard output holds
        // clang-format off
        QTest::newRow("potentially unstable: no match, no MAG") << QStringList{"amplifier", "@DIR@/a/hfet.json", "--noise-figure", "2"} << 0 << ""
            << "\"unconditionally_stable\": false, \"mag_db\": null, \"msg_db\": 21.9";
        // The expected piece spans the end of "load_stability" and the start of
        // "source_stability", which pins the false flag to the load circle.
        QTest::newRow("potentially unstable: stable outside the load circle") << QStringList{"amplifier", "@DIR@/a/hfet.json"} << 0 << ""
            << "\"stable_inside\": false}, \"source_stability\": {\"center\": ";
        // Likewise for the source circle, whose object is followed by a null "conjugate_match" for
        // this potentially unstable device.
        QTest::newRow("potentially unstable: stable outside the source circle") << QStringList{"amplifier", "@DIR@/a/hfet.json"} << 0 << ""
            << "\"stable_inside\": false}, \"conjugate_match\": null";
        // The tail of the output: no match and no gain circles, a null 2 dB noise circle and a
        // null "noise", since hfet.json has no noise data.
        QTest::newRow("no noise data: null noise circles") << QStringList{"amplifier", "@DIR@/a/hfet.json", "--noise-figure", "2"} << 0 << ""
            << "\"conjugate_match\": null, \"available_gain_circles\": [], \"operating_gain_circles\": [], \"noise_circles\": [{\"db\": 2, \"center\": null, \"radius\": null}], \"noise\": null}";
        // 4.5 GHz lies between the file's records and is accepted; the output begins with that
        // frequency.
        QTest::newRow("measured: between the file's frequencies") << QStringList{"amplifier", "@DIR@/a/measured.json", "--frequency", "4.5e9"} << 0 << ""
            << "{\"frequency\": 4500000000, \"k\": ";
        QTest::newRow("measured: noise in ohms") << QStringList{"amplifier", "@DIR@/a/measured.json"} << 0 << ""
            << "\"rn\": 17.5}}";
        // 6 GHz lies above the file's 5 GHz. Exit code 2, and the message gives the measured range
        // in GHz.
        QTest::newRow("measured: a frequency outside") << QStringList{"amplifier", "@DIR@/a/measured.json", "--frequency", "6e9"} << 2
            << "amplifier: --frequency 6e9 lies outside the device's measured range, 3 GHz to 5 GHz\n" << "";
        QTest::newRow("a frequency that is no number") << QStringList{"amplifier", "@DIR@/a/fet.json", "--frequency", "4 GHz"} << 2
            << "amplifier: --frequency must be a number of hertz from 1e-3 to 1e15, not 4 GHz (see smithchart-design amplifier --help)\n" << "";
        // Zero falls below the 1e-3 Hz limit that the message states.
        QTest::newRow("a frequency of 0") << QStringList{"amplifier", "@DIR@/a/fet.json", "--frequency=0"} << 2
            << "amplifier: --frequency must be a number of hertz from 1e-3 to 1e15, not 0 (see smithchart-design amplifier --help)\n" << "";
        // The first gain is valid; the second, "inf", is refused and is the one named.
        QTest::newRow("a gain that is no number") << QStringList{"amplifier", "@DIR@/a/fet.json", "--operating-gain", "10", "--operating-gain", "inf"} << 2
            << "amplifier: --operating-gain must be a number of dB, not inf (see smithchart-design amplifier --help)\n" << "";
        QTest::newRow("a gain without its number") << QStringList{"amplifier", "@DIR@/a/fet.json", "--available-gain"} << 2
            << "amplifier: --available-gain needs a gain in dB (see smithchart-design amplifier --help)\n" << "";
        // A version 1 design is refused by amplifier; the match row below refuses version 2 the
        // other way round.
        QTest::newRow("a matching design") << QStringList{"amplifier", "@DIR@/plain.json"} << 2
            << "@DIR@/plain.json: a matching design (version 1), not an amplifier (version 2)\n" << "";
        QTest::newRow("a bad amplifier") << QStringList{"amplifier", "@DIR@/a/bad.json"} << 2
            << "@DIR@/a/bad.json: \"device\", \"s21\": its magnitude must be above 0 (a device that passes nothing amplifies nothing)\n" << "";
        // sweep checks an amplifier design as amplifier does and gives the same message.
        QTest::newRow("sweep of a bad amplifier") << QStringList{"sweep", "@DIR@/a/bad.json"} << 2
            << "@DIR@/a/bad.json: \"device\", \"s21\": its magnitude must be above 0 (a device that passes nothing amplifies nothing)\n" << "";
        QTest::newRow("match of an amplifier") << QStringList{"match", "@DIR@/a/fet.json", "-m", "l"} << 2
            << "@DIR@/a/fet.json: \"version\": version 2 is an amplifier design, not a matching design (version 1)\n" << "";
        // clang-format on
    }
    void amplifierRuns()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        QFETCH(QString, says);
        // Puts the real folder in for the placeholder; the expected error gets the same
        // replacement below.
        for (QString &a : args)
            a.replace("@DIR@", dir.path());
        QProcess p;
        p.start(tool, args);
        QVERIFY(p.waitForFinished(30000));
        // Standard error is compared before the exit code, so a failing row reports the tool's
        // message first.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err.replace("@DIR@", dir.path()));
        QCOMPARE(p.exitCode(), status);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // With no expected piece, standard output must be empty. Otherwise the failure message
        // prints the whole output.
        if (says.isEmpty())
            QCOMPARE(out, QString());
        else
            QVERIFY2(out.contains(says), qPrintable(out));
    }

    // The sweep of an amplifier without networks is the device itself, as a
    // two-port at every sweep frequency; a measured device's at its file's.
    void amplifierSweep_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QList<double>>("frequencies");
        // Five points evenly spaced from 3 to 5 GHz, 0.5 GHz apart.
        QTest::newRow("typed: the design's sweep") << "a/fet.json" << QList<double>{3e9, 3.5e9, 4e9, 4.5e9, 5e9};
        // Two points, 3 and 5 GHz, from fet.s2p rather than the design's 1–2 GHz sweep.
        QTest::newRow("measured: the file's frequencies") << "a/measured.json" << QList<double>{3e9, 5e9};
    }
    void amplifierSweep()
    {
        QFETCH(QString, design);
        QFETCH(QList<double>, frequencies);
        QProcess p;
        p.start(tool, {"sweep", dir.filePath(design)});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.readAllStandardError(), QByteArray());
        QCOMPARE(p.exitCode(), 0);
        // The final newline would leave an empty part; SkipEmptyParts drops it.
        QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The first line must be a "! " comment, which is then dropped.
        QVERIFY(lines.size() > 1 && lines.front().startsWith("! "));
        lines.pop_front();
        QCOMPARE(lines.takeFirst(), QString("# Hz S RI R 50"));
        QCOMPARE(lines.size(), frequencies.size());
        // Chooses the typed expectations for a/fet.json and the file's records for
        // a/measured.json.
        const bool typed = design.contains("fet.json");
        // The measured file's first and last records, S11 S21 S12 S22.
        const Complex file[2][4] = {{polarOf(0.70, -110), polarOf(2.8, 80), polarOf(0.03, 60), polarOf(0.70, -50)},
            {polarOf(0.74, -122), polarOf(2.4, 72), polarOf(0.03, 54), polarOf(0.76, -58)}};
        const Fet fet;
        // In the order S11 S21 S12 S22 that a two-port Touchstone record uses.
        const Complex typedS[4] = {fet.s11, fet.s21, fet.s12, fet.s22};
        for (int k = 0; k < lines.size(); ++k) {
            const QStringList n = lines[k].split(' ');
            // A frequency and four real–imaginary pairs.
            QCOMPARE(n.size(), 9);
            QCOMPARE(n[0].toDouble(), frequencies[k]);
            for (int c = 0; c < 4; ++c) {
                // A typed device has the same S-parameters at every frequency. A measured one's
                // row k is the file's record k.
                const Complex want = typed ? typedS[c] : file[k][c];
                QVERIFY2(std::abs(Complex(n[1 + 2 * c].toDouble(), n[2 + 2 * c].toDouble()) - want) < 1e-15,
                    qPrintable(lines[k]));
                // Each real part has 17 significant digits: one digit, a point, sixteen digits and
                // a two-digit exponent.
                QVERIFY(n[1 + 2 * c].contains(QRegularExpression("^-?\\d\\.\\d{16}e[-+]\\d\\d$")));
            }
        }
    }

    // out and err must match exactly. output is what out.s1p holds after the run, and "old" means
    // untouched.
    void run_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");    // standard output; "" nothing
        QTest::addColumn<QString>("err");    // standard error; "" nothing
        QTest::addColumn<QString>("output"); // the content of @DIR@/out.s1p afterwards
        const QString old = oldOutput;
        // clang-format off
        QTest::newRow("sweep to standard output") << QStringList{"sweep", "@DIR@/plain.json"} << 0 << sweepOfPlain << "" << old;
        QTest::newRow("sweep to - (standard output)") << QStringList{"sweep", "@DIR@/plain.json", "-o", "-"} << 0 << sweepOfPlain << "" << old;
        // With -o the sweep goes only to the file, and standard output stays empty.
        QTest::newRow("sweep to a file") << QStringList{"sweep", "@DIR@/plain.json", "-o", "@DIR@/out.s1p"} << 0 << "" << "" << sweepOfPlain;
        // --output= may come before the design.
        QTest::newRow("--output= before the design") << QStringList{"sweep", "--output=@DIR@/out.s1p", "@DIR@/plain.json"} << 0 << "" << "" << sweepOfPlain;
        // The design is refused before any output, so out.s1p keeps its old bytes though -o names
        // it.
        QTest::newRow("a bad design writes nothing") << QStringList{"sweep", "@DIR@/bad.json", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "@DIR@/bad.json: element 3, \"value\": must be a positive number\n" << old;
        QTest::newRow("a bad design to standard output") << QStringList{"sweep", "@DIR@/bad.json"} << 2 << ""
            << "@DIR@/bad.json: element 3, \"value\": must be a positive number\n" << old;
        QTest::newRow("a missing design") << QStringList{"sweep", "@DIR@/none.json", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "@DIR@/none.json: cannot be opened: No such file or directory\n" << old;
        // The message carries the system's error text in parentheses.
        QTest::newRow("an output folder that does not exist") << QStringList{"sweep", "@DIR@/plain.json", "-o", "@DIR@/no/out.s1p"} << 2 << ""
            << "@DIR@/no/out.s1p: cannot be written (No such file or directory)\n" << old;
        // A character device is refused by its file type, with exit code 2.
        QTest::newRow("sweep of /dev/zero") << QStringList{"sweep", "/dev/zero", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "/dev/zero: is a character device, not a design file\n" << old;
        // The quoted value is cut to its first 40 characters, "1" and 39 zeros, followed by "…".
        QTest::newRow("a number of 100000 digits") << QStringList{"match", "@DIR@/plain.json", "-m", "l", "--vswr", "1" + QString(100000, '0')} << 2 << ""
            << "match: --vswr must be a number above 1, not 1" + QString(39, '0') + "… (see smithchart-design match --help)\n" << old;
        QTest::newRow("no design") << QStringList{"sweep", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "sweep: no design file given (see smithchart-design sweep --help)\n" << old;
        QTest::newRow("-o without a file") << QStringList{"sweep", "@DIR@/plain.json", "-o"} << 2 << ""
            << "sweep: -o needs a file name (see smithchart-design sweep --help)\n" << old;
        // The second design is the one named as one too many.
        QTest::newRow("two designs") << QStringList{"sweep", "@DIR@/plain.json", "@DIR@/bad.json"} << 2 << ""
            << "sweep: one design file only (@DIR@/bad.json is one too many) (see smithchart-design sweep --help)\n" << old;
        // "points" is a design field but not an option, so --points is unknown.
        QTest::newRow("an unknown option") << QStringList{"sweep", "--points", "3", "@DIR@/plain.json"} << 2 << ""
            << "sweep: unknown option --points (see smithchart-design sweep --help)\n" << old;
        QTest::newRow("an unknown command") << QStringList{"plot", "@DIR@/plain.json"} << 2 << ""
            << "smithchart-design: unknown command plot (see smithchart-design --help)\n" << old;
        QTest::newRow("no command") << QStringList{} << 2 << ""
            << "smithchart-design: no command given (see smithchart-design --help)\n" << old;
        // sweep and match (below) both check the design frequency against the measured range,
        // 90–120 MHz.
        QTest::newRow("sweep: measured data out of range of f0") << QStringList{"sweep", "@DIR@/m/far.json", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "@DIR@/m/far.json: \"frequency\", \"design\": must lie inside the measured range, 90 MHz to 120 MHz\n" << old;
        // The error comes from the Touchstone file, so it names meas75.s2p rather than the design.
        QTest::newRow("sweep: measured data without that port") << QStringList{"sweep", "@DIR@/m/port3.json", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "@DIR@/m/meas75.s2p: port 3 does not exist (the file has 2 ports)\n" << old;
        // The missing file's path is the design's folder joined with the name the design gives.
        QTest::newRow("sweep: measured data missing") << QStringList{"sweep", "@DIR@/m/lost.json", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "@DIR@/m/lost.s1p: cannot open the file: No such file or directory\n" << old;
        QTest::newRow("sweep: measured data with a fault") << QStringList{"sweep", "@DIR@/m/bad.json"} << 2 << ""
            << "@DIR@/m/bad.s1p:3: \"abc\" is not a number\n" << old;
        QTest::newRow("match: measured data out of range of f0") << QStringList{"match", "@DIR@/m/far.json", "-m", "l"} << 2 << ""
            << "@DIR@/m/far.json: \"frequency\", \"design\": must lie inside the measured range, 90 MHz to 120 MHz\n" << old;
        QTest::newRow("reflect: a missing file") << QStringList{"reflect", "@DIR@/none.s1p", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "@DIR@/none.s1p: cannot open the file: No such file or directory\n" << old;
        QTest::newRow("reflect: a fault on line 3") << QStringList{"reflect", "@DIR@/m/bad.s1p", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "@DIR@/m/bad.s1p:3: \"abc\" is not a number\n" << old;
        QTest::newRow("reflect: a port that does not exist") << QStringList{"reflect", "@DIR@/m/meas75.s2p", "--port", "3", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "@DIR@/m/meas75.s2p: port 3 does not exist (the file has 2 ports)\n" << old;
        // Ports count from 1; 0 and 1.5 are both refused.
        QTest::newRow("reflect: port 0") << QStringList{"reflect", "@DIR@/m/meas.s1p", "-p", "0", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "reflect: --port must be a whole number from 1, not 0 (see smithchart-design reflect --help)\n" << old;
        QTest::newRow("reflect: a port that is not a number") << QStringList{"reflect", "@DIR@/m/meas.s1p", "--port=1.5"} << 2 << ""
            << "reflect: --port must be a whole number from 1, not 1.5 (see smithchart-design reflect --help)\n" << old;
        // The reference must be a positive number of ohms; 0 and nan are both refused.
        QTest::newRow("reflect: a reference of 0") << QStringList{"reflect", "@DIR@/m/meas.s1p", "--z0", "0", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "reflect: --z0 must be a positive number of ohms, not 0 (see smithchart-design reflect --help)\n" << old;
        QTest::newRow("reflect: a reference that is not a number") << QStringList{"reflect", "@DIR@/m/meas.s1p", "--z0", "nan"} << 2 << ""
            << "reflect: --z0 must be a positive number of ohms, not nan (see smithchart-design reflect --help)\n" << old;
        QTest::newRow("reflect: no file") << QStringList{"reflect", "-o", "@DIR@/out.s1p"} << 2 << ""
            << "reflect: no Touchstone file given (see smithchart-design reflect --help)\n" << old;
        // reflect takes one file, and the extra one is named.
        QTest::newRow("reflect: two files") << QStringList{"reflect", "@DIR@/m/meas.s1p", "@DIR@/m/r25.s1p"} << 2 << ""
            << "reflect: one Touchstone file only (@DIR@/m/r25.s1p is one too many) (see smithchart-design reflect --help)\n" << old;
        QTest::newRow("reflect: an output folder that does not exist") << QStringList{"reflect", "@DIR@/m/meas.s1p", "-o", "@DIR@/no/out.s1p"} << 2 << ""
            << "@DIR@/no/out.s1p: cannot be written (No such file or directory)\n" << old;
        // clang-format on
    }
    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, output);
        // The fixture folder's path, put in for @DIR@ in the arguments and the expected error.
        const QString d = dir.path();
        // Resets out.s1p to the old bytes before every row.
        writeFile(dir.filePath("out.s1p"), oldOutput);
        for (QString &a : args)
            a.replace("@DIR@", d);
        QProcess p;
        p.start(tool, args);
        QVERIFY(p.waitForFinished(30000));
        // A crash would give an abnormal exit whose code means nothing, so that is ruled out
        // first.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err.replace("@DIR@", d));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
        QCOMPARE(p.exitCode(), status);
        // An absent file reads as "(missing)" and fails against every expected content.
        QCOMPARE(QString::fromUtf8(readAll(dir.filePath("out.s1p"))), output);
        // Nothing else is left in the folder (no temporary file).
        QCOMPARE(QDir(d).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    // A file the user may not write stays as it is, though its folder would
    // let it be replaced. Root may write any file, so the tool runs as an
    // ordinary user (nobody) where it can.
    void readOnlyOutputIsRefused()
    {
        // The program comes first; the root branch below replaces the list with setpriv, its
        // options and then the tool.
        QStringList command{tool};
        if (::geteuid() == 0) {
            const QString setpriv = QStandardPaths::findExecutable("setpriv");
            if (setpriv.isEmpty())
                QSKIP("no setpriv to run the tool as an ordinary user");
            // Runs the tool under user and group 65534 with no supplementary groups.
            command = QStringList{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", tool};
        }
        // A folder of its own, so the shared fixture folder and its file count stay untouched.
        QTemporaryDir shared;
        // Sets all of Qt's read, write and execute flags for owner, user, group and others, so any
        // user may create or replace files in this folder.
        QVERIFY(QFile::setPermissions(shared.path(), QFile::Permissions(0x7777)));
        const QString design = shared.filePath("plain.json"), out = shared.filePath("out.s1p");
        writeFile(design, plain);
        writeFile(out, oldOutput);
        // out.s1p becomes read-only for everyone; only the file, not its folder, forbids writing.
        QVERIFY(QFile::setPermissions(out, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QProcess p;
        // takeFirst leaves the remaining wrapper arguments, if any, to go before the tool's own.
        p.start(command.takeFirst(), command + QStringList{"sweep", design, "-o", out});
        QVERIFY(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // If the ordinary user cannot reach the design inside the temporary folder, the check
        // cannot be made here.
        if (err.contains("plain.json: cannot be opened"))
            QSKIP("the temporary folder is out of an ordinary user's reach");
        // The write is refused as "Permission denied" even though the folder would allow out.s1p
        // to be replaced.
        QCOMPARE(err, out + ": cannot be written (Permission denied)\n");
        QCOMPARE(p.exitCode(), 2);
        // The refused file keeps its old bytes.
        QCOMPARE(readAll(out), oldOutput);
        // Exactly the two files written above, so no temporary file is left behind.
        QCOMPARE(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"out.s1p", "plain.json"}));
    }

    // Each solution a line of JSON: the method, the elements as a design file
    // holds them, and the band where the VSWR stays at or below 2.
    void match_data()
    {
        // lines is the number of JSON lines on standard output, and method is the value each must
        // carry.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("method");
        // clang-format off
        QTest::newRow("l") << QStringList{"match", "@DIR@/plain.json", "--method", "l"} << 0 << 2 << "" << "l";
        QTest::newRow("stub") << QStringList{"match", "--method=stub", "@DIR@/plain.json"} << 0 << 4 << "" << "stub";
        QTest::newRow("double-stub, spacing 3/8") << QStringList{"match", "@DIR@/plain.json", "-m", "double-stub", "--spacing", "0.375"} << 0 << 2 << "" << "double-stub";
        QTest::newRow("quarter-wave, VSWR 1.5") << QStringList{"match", "@DIR@/plain.json", "-m", "quarter-wave", "--vswr", "1.5"} << 0 << 2 << "" << "quarter-wave";
        QTest::newRow("l on a measured load") << QStringList{"match", "@DIR@/m/measured.json", "-m", "l"} << 0 << 2 << "" << "l";
        QTest::newRow("stub on a measured load") << QStringList{"match", "@DIR@/m/measured.json", "-m", "stub"} << 0 << 4 << "" << "stub";
        // Exit code 1 means no solution exists; exit code 2 is kept for bad input and bad options.
        QTest::newRow("a pure reactance has no solution") << QStringList{"match", "@DIR@/reactive.json", "-m", "l"} << 1 << 0
            << "@DIR@/reactive.json: no solution: a purely reactive load (no resistance) cannot be matched by a lossless network\n" << "";
        // Spacing 0.5 wavelengths fails, while 0.375 above succeeds.
        QTest::newRow("a spacing of λ/2 has no solution") << QStringList{"match", "@DIR@/plain.json", "-m", "double-stub", "--spacing", "0.5"} << 1 << 0
            << "@DIR@/plain.json: no solution: a spacing of a multiple of λ/2 cannot match: the second stub sees the first stub's point\n" << "";
        QTest::newRow("a bad design") << QStringList{"match", "@DIR@/bad.json", "-m", "l"} << 2 << 0
            << "@DIR@/bad.json: element 3, \"value\": must be a positive number\n" << "";
        // The error lists every method name.
        QTest::newRow("no method") << QStringList{"match", "@DIR@/plain.json"} << 2 << 0
            << "match: --method is missing (l, stub, double-stub, quarter-wave, binomial, chebyshev, pi or tee) (see smithchart-design match --help)\n" << "";
        QTest::newRow("an unknown method") << QStringList{"match", "@DIR@/plain.json", "-m", "triple-stub"} << 2 << 0
            << "match: --method triple-stub is not one of l, stub, double-stub, quarter-wave, binomial, chebyshev, pi, tee (see smithchart-design match --help)\n" << "";
        QTest::newRow("a spacing that is not a number") << QStringList{"match", "@DIR@/plain.json", "-m", "double-stub", "--spacing", "1/8"} << 2 << 0
            << "match: --spacing must be a positive number of wavelengths, not 1/8 (see smithchart-design match --help)\n" << "";
        QTest::newRow("a VSWR of 1") << QStringList{"match", "@DIR@/plain.json", "-m", "l", "--vswr", "1"} << 2 << 0
            << "match: --vswr must be a number above 1, not 1 (see smithchart-design match --help)\n" << "";
        // clang-format on
    }
    void match()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(int, lines);
        QFETCH(QString, err);
        const QString d = dir.path();
        for (QString &a : args)
            a.replace("@DIR@", d);
        QProcess p;
        p.start(tool, args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err.replace("@DIR@", d));
        QCOMPARE(p.exitCode(), status);
        const QByteArray out = p.readAllStandardOutput();
        // Empty output gives no lines. Otherwise the trimmed text splits into one entry per line.
        const QList<QByteArray> got = out.isEmpty() ? QList<QByteArray>() : out.trimmed().split('\n');
        QCOMPARE(got.size(), lines);
        QFETCH(QString, method);
        for (const QByteArray &line : got) {
            QJsonParseError e;
            const QJsonObject o = QJsonDocument::fromJson(line, &e).object();
            // The failure message prints the line that did not parse.
            QVERIFY2(e.error == QJsonParseError::NoError, line.constData());
            // QJsonObject::keys() returns the keys sorted, so this checks which members are
            // present. Their written order is checked by matchLineLayout.
            QCOMPARE(o.keys(), (QStringList{"bandwidth", "bandwidth_clipped", "elements", "method"}));
            QCOMPARE(o["method"].toString(), method);
            QVERIFY(!o["elements"].toArray().isEmpty());
            const QJsonArray band = o["bandwidth"].toArray();
            QCOMPARE(band.size(), 2);
            // Each band contains f0 = 1e8. Its low edge may equal f0, since plain.json's sweep
            // starts there.
            QVERIFY(band[0].toDouble() <= 1e8 && band[1].toDouble() > 1e8);
        }
    }

    // The transformers, Pi and T: their options, their refusals and what they add to a line.
    void matchMoreMethods_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("keys");
        // The lists are kept in alphabetical order because keys() returns keys sorted.
        const QStringList plainKeys{"bandwidth", "bandwidth_clipped", "elements", "method"};
        const QStringList transformerKeys = plainKeys + QStringList{"ripple_band"};
        // clang-format off
        QTest::newRow("binomial, 3 sections") << QStringList{"match", "@DIR@/plain.json", "-m", "binomial"} << 0 << 2 << "" << transformerKeys;
        QTest::newRow("chebyshev, 4 sections, ripple 0.02") << QStringList{"match", "@DIR@/plain.json", "-m", "chebyshev", "--sections", "4", "--ripple", "0.02"} << 0 << 2 << "" << transformerKeys;
        // Pi and T each give four solutions for plain.json.
        QTest::newRow("pi of Q 3") << QStringList{"match", "@DIR@/plain.json", "-m", "pi", "--q", "3"} << 0 << 4 << "" << plainKeys;
        // --series adds the rounded elements, their reflection and the series name.
        QTest::newRow("tee of Q 3, rounded to E24") << QStringList{"match", "@DIR@/plain.json", "-m", "tee", "--q", "3", "--series", "E24"} << 0 << 4 << ""
            << plainKeys + QStringList{"rounded_elements", "rounded_reflection", "series"};
        // Rmax/Rmin = 100/50 = 2 and √(2 − 1) = 1, so Q 0.9 here and 0.99 below fall short, while
        // Q 3 above suffices.
        QTest::newRow("pi below its Q") << QStringList{"match", "@DIR@/plain.json", "-m", "pi", "--q", "0.9"} << 1 << 0
            << "@DIR@/plain.json: no solution: no Pi network of a loaded Q of 0.9 matches the load: the Q must be at least √(Rmax/Rmin − 1)\n" << QStringList();
        QTest::newRow("tee below its Q") << QStringList{"match", "@DIR@/plain.json", "-m", "tee", "--q", "0.99"} << 1 << 0
            << "@DIR@/plain.json: no solution: no T network of a loaded Q of 0.99 matches the load: the Q must be at least √(Rmax/Rmin − 1)\n" << QStringList();
        QTest::newRow("pi without a Q") << QStringList{"match", "@DIR@/plain.json", "-m", "pi"} << 2 << 0
            << "match: --q is missing (the loaded Q of the pi network) (see smithchart-design match --help)\n" << QStringList();
        QTest::newRow("a Q of 0") << QStringList{"match", "@DIR@/plain.json", "-m", "tee", "--q", "0"} << 2 << 0
            << "match: --q must be a positive number, not 0 (see smithchart-design match --help)\n" << QStringList();
        // --q is accepted only with pi and tee.
        QTest::newRow("a Q for an L-network") << QStringList{"match", "@DIR@/plain.json", "-m", "l", "--q", "2"} << 2 << 0
            << "match: --q belongs only to --method pi and tee (see smithchart-design match --help)\n" << QStringList();
        // Sections run from 1 to 6; 7 and 2.5 are both refused.
        QTest::newRow("seven sections") << QStringList{"match", "@DIR@/plain.json", "-m", "binomial", "--sections", "7"} << 2 << 0
            << "match: --sections must be a whole number from 1 to 6, not 7 (see smithchart-design match --help)\n" << QStringList();
        QTest::newRow("a fraction of a section") << QStringList{"match", "@DIR@/plain.json", "-m", "chebyshev", "--sections", "2.5"} << 2 << 0
            << "match: --sections must be a whole number from 1 to 6, not 2.5 (see smithchart-design match --help)\n" << QStringList();
        QTest::newRow("sections for a stub") << QStringList{"match", "@DIR@/plain.json", "-m", "stub", "--sections", "2"} << 2 << 0
            << "match: --sections belongs only to --method binomial and chebyshev (see smithchart-design match --help)\n" << QStringList();
        // The ripple must lie strictly between 0 and 1.
        QTest::newRow("a ripple of 1") << QStringList{"match", "@DIR@/plain.json", "-m", "chebyshev", "--ripple", "1"} << 2 << 0
            << "match: --ripple must be a number above 0 and below 1, not 1 (see smithchart-design match --help)\n" << QStringList();
        // The error lists the five accepted series.
        QTest::newRow("an unknown series") << QStringList{"match", "@DIR@/plain.json", "-m", "l", "--series", "E192"} << 2 << 0
            << "match: --series E192 is not one of E6, E12, E24, E48, E96 (see smithchart-design match --help)\n" << QStringList();
        // clang-format on
    }
    void matchMoreMethods()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(int, lines);
        QFETCH(QString, err);
        QFETCH(QStringList, keys);
        const QString d = dir.path();
        for (QString &a : args)
            a.replace("@DIR@", d);
        QProcess p;
        p.start(tool, args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err.replace("@DIR@", d));
        QCOMPARE(p.exitCode(), status);
        const QByteArray out = p.readAllStandardOutput();
        const QList<QByteArray> got = out.isEmpty() ? QList<QByteArray>() : out.trimmed().split('\n');
        QCOMPARE(got.size(), lines);
        for (const QByteArray &line : got) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            QCOMPARE(o.keys(), keys);
            // With f0 = 1e8 the ripple band is symmetric about f0, so its edges sum exactly to
            // 2e8; for example 0.8e8 and 1.2e8.
            if (o.contains("ripple_band")) { // around f0, inside (0, 2 f0)
                const QJsonArray band = o["ripple_band"].toArray();
                QVERIFY(band[0].toDouble() > 0 && band[0].toDouble() < 1e8);
                QCOMPARE(band[0].toDouble() + band[1].toDouble(), 2e8);
            }
        }
    }

    // --series: every rounded inductor and capacitor is of the series, and
    // "rounded_reflection" is |Γ| at f0 of the rounded elements, worked out here.
    void matchRoundedToSeries()
    {
        // Written here rather than in initTestCase; since run() comes earlier, its count of four
        // files is unaffected.
        const QString path = dir.filePath("rc.json");
        // A series RC load: Xc = 1/(2π·1e8·3.98e-11) ≈ 40 Ω, so z ≈ 25 − j40.
        writeFile(path, R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 5e7, "stop": 1.5e8, "points": 11}, "load": {"model": "series-rc", "r": 25, "c": 3.98e-11}, "elements": []})");
        QProcess p;
        p.start(tool, {"match", path, "-m", "l", "--series", "E12"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QList<QByteArray> got = p.readAllStandardOutput().trimmed().split('\n');
        // At least two solutions.
        QVERIFY(got.size() >= 2);
        // The twelve E12 mantissas, one decade each.
        const double e12[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
        const double w = 2 * M_PI * 1e8;
        const Complex j(0, 1);
        for (const QByteArray &line : got) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            QCOMPARE(o["series"].toString(), QString("E12"));
            // Each solution's z starts again from the load.
            Complex z = 25.0 + 1.0 / (j * w * 3.98e-11);
            const QJsonArray rounded = o["rounded_elements"].toArray();
            QCOMPARE(rounded.size(), o["elements"].toArray().size());
            for (const QJsonValue &v : rounded) {
                const QString kind = v["kind"].toString();
                const double x = v["value"].toDouble();
                // The mantissa of x: for 4.7e-9, log10 ≈ −8.33, its floor is −9 and m = 4.7. The
                // 1e-12 guards an exact decade such as 1e-9, whose log10 could compute a hair
                // below −9 and give m = 10.
                const double m = x / std::pow(10.0, std::floor(std::log10(x) + 1e-12));
                QVERIFY2(std::any_of(std::begin(e12), std::end(e12), [&](double t) { return std::abs(m - t) < 1e-9; }),
                    qPrintable(QString::number(x, 'g', 17)));
                // Applies the rounded elements in array order, starting from the load. A series
                // element adds impedance and a shunt element adds admittance.
                if (kind == "series-l")
                    z += j * w * x;
                else if (kind == "series-c")
                    z += 1.0 / (j * w * x);
                else if (kind == "shunt-l")
                    z = 1.0 / (1.0 / z + 1.0 / (j * w * x));
                else if (kind == "shunt-c")
                    z = 1.0 / (1.0 / z + j * w * x);
                else
                    QFAIL(qPrintable(kind));
            }
            // |Γ| of the rounded chain against the 50 Ω reference.
            const double gamma = std::abs((z - 50.0) / (z + 50.0));
            QVERIFY(std::abs(o["rounded_reflection"].toDouble() - gamma) < 1e-12);
            // Rounding moves the elements off their exact values, so some mismatch must remain.
            QVERIFY(gamma > 1e-6); // rounded, the match is no longer exact
        }
    }

    // A solution's line is laid out as the design file lays out an object of
    // one line: its members in this order, ", " between them, numbers as the
    // design file writes them.
    void matchLineLayout_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("l") << "l";
        QTest::newRow("stub") << "stub";
    }
    void matchLineLayout()
    {
        QFETCH(QString, method);
        QProcess p;
        p.start(tool, {"match", dir.filePath("plain.json"), "-m", method});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        // A number as the design file writes it: optional sign and fraction, and an exponent of
        // two or three digits.
        const QString number = "-?\\d+(\\.\\d+)?(e[-+]\\d\\d\\d?)?";
        // A member whose key is lower-case letters and the digit 0, and whose value is a
        // lower-case word with hyphens or a number.
        const QString field = QString("\"[a-z0]+\": (\"[a-z-]+\"|%1)").arg(number);
        // An element object: members joined by ", ".
        const QString element = QString("\\{%1(, %1)*\\}").arg(field);
        // The whole line in a fixed order: method, elements, the bandwidth pair, then the pair of
        // clipping flags.
        const QRegularExpression line(
            QString("^\\{\"method\": \"%1\", \"elements\": \\[%2(, %2)*\\], \"bandwidth\": \\[(%3), (%3)\\], "
                    "\"bandwidth_clipped\": \\[(true|false), (true|false)\\]\\}$")
                .arg(method, element, number));
        const QList<QByteArray> got = p.readAllStandardOutput().split('\n');
        // The final newline leaves an empty last part, so L gives 2 + 1 parts and stub gives 4 +
        // 1.
        QCOMPARE(got.size(), method == "l" ? 3 : 5);
        QCOMPARE(got.last(), QByteArray());
        for (int k = 0; k + 1 < got.size(); ++k)
            QVERIFY2(line.match(QString::fromUtf8(got[k])).hasMatch(), got[k].constData());
    }

    // A band that reaches an end of the sweep says so beside the band, whose
    // edge there is the sweep's limit: each solution's flags, "t" or "f" for
    // the low and the high edge.
    void bandClippedAtTheSweepsEnds_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        QTest::addColumn<QStringList>("clipped");
        // The 2 MHz sweep is narrower than every band, so both edges are clipped.
        QTest::newRow("a sweep narrower than the band") << "b/narrow.json"
                                                        << "l" << 9.9e7 << 1.01e8 << QStringList{"tt", "tt"};
        // plain.json's sweep starts at f0, so every low edge is clipped; one stub solution's band
        // also reaches 200 MHz.
        QTest::newRow("f0 at the sweep's start") << "plain.json"
                                                 << "stub" << 1e8 << 2e8 << QStringList{"tf", "tf", "tf", "tt"};
        // One L-network's band ends at the low end of the wide sweep, the other's at the high end.
        QTest::newRow("low-pass and high-pass L-networks") << "b/wide.json"
                                                           << "l" << 1e6 << 1e9 << QStringList{"tf", "ft"};
        // Every stub band ends inside 1 MHz to 1 GHz.
        QTest::newRow("bands inside the sweep") << "b/wide.json"
                                                << "stub" << 1e6 << 1e9 << QStringList{"ff", "ff", "ff", "ff"};
    }
    void bandClippedAtTheSweepsEnds()
    {
        QFETCH(QString, design);
        QFETCH(QString, method);
        QFETCH(double, start);
        QFETCH(double, stop);
        QFETCH(QStringList, clipped);
        QProcess p;
        p.start(tool, {"match", dir.filePath(design), "-m", method});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lines.size(), clipped.size());
        for (int k = 0; k < lines.size(); ++k) {
            const QJsonObject o = QJsonDocument::fromJson(lines[k]).object();
            const QJsonArray band = o["bandwidth"].toArray(), flags = o["bandwidth_clipped"].toArray();
            QCOMPARE(flags.size(), 2);
            QVERIFY(flags[0].isBool() && flags[1].isBool());
            // Builds "t" or "f" for each edge in turn, such as "tf" for a clipped low edge.
            QCOMPARE(QString(flags[0].toBool() ? "t" : "f") + (flags[1].toBool() ? "t" : "f"), clipped[k]);
            // A clipped edge is the sweep's limit; the band's width keeps its meaning.
            QCOMPARE(band[0].toDouble() == start, flags[0].toBool());
            QCOMPARE(band[1].toDouble() == stop, flags[1].toBool());
        }
    }

    // Touchstone out: the option line and, per line, the frequency and the
    // reflection (to 1e-15; the numbers are written to 17 significant digits).
    void touchstoneOut_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("rows"); // "f re im"
        // meas.s1p's records, with MHz turned into hertz. Reflecting a one-port at its own 50 Ω
        // reference repeats its values.
        const QStringList meas{"90e6 0.2 -0.3", "100e6 0.1 -0.2", "110e6 0 0.1", "120e6 -0.2 0.3"};
        // Prints −1/3 to 17 significant digits: r25.s1p's matched load, Γ = 0 at 25 Ω, seen at 50
        // Ω gives (25 − 50)/(25 + 50).
        const QString third = QString::number(-1.0 / 3, 'g', 17);
        // clang-format off
        QTest::newRow("reflect a one-port") << QStringList{"reflect", "@DIR@/m/meas.s1p"} << "# Hz S RI R 50" << meas;
        QTest::newRow("reflect to a file") << QStringList{"reflect", "@DIR@/m/meas.s1p", "-o", "@DIR@/out.s1p"} << "# Hz S RI R 50" << meas;
        // S22 = 0.25∠−60° = 0.125 − j0.2165 at 75 Ω; 0.3∠−90° = −j0.3.
        QTest::newRow("reflect port 2 at its own 75 ohms") << QStringList{"reflect", "@DIR@/m/meas75.s2p", "--port", "2"} << "# Hz S RI R 75"
            << QStringList{"90e6 0.125 -0.21650635094610965", "110e6 0 -0.3"};
        // S11 = 0.5∠30° = 0.433 + j0.25 and 0.4∠45° = 0.2828 + j0.2828, kept at the file's 75 Ω.
        QTest::newRow("reflect port 1 renormalized to 75 ohms") << QStringList{"reflect", "@DIR@/m/meas75.s2p", "--z0=75"} << "# Hz S RI R 75"
            << QStringList{"90e6 0.43301270189221932 0.25", "110e6 0.28284271247461901 0.28284271247461901"};
        // A short and an open stay −1 and 1 at any reference.
        QTest::newRow("reflect renormalized from 25 to 50 ohms") << QStringList{"reflect", "@DIR@/m/r25.s1p", "--z0", "50"} << "# Hz S RI R 50"
            << QStringList{"1e6 " + third + " 0", "2e6 -1 0", "3e6 1 0"};
        // The sweep uses the file's four frequencies, not the design's 100–200 MHz.
        QTest::newRow("sweep of a measured load: the file's frequencies") << QStringList{"sweep", "@DIR@/m/measured.json"} << "# Hz S RI R 50" << meas;
        // The inductor adds j50 Ω at 100 MHz: Γ = (1 + j2)/9 there.
        QTest::newRow("sweep of a measured load and an inductor") << QStringList{"sweep", "@DIR@/m/chain.json", "-o", "@DIR@/out.s1p"} << "# Hz S RI R 50"
            << QStringList{"90e6 0.08865662290319827 0.032466607809073525", "100e6 0.1111111111111111 0.2222222222222222",
                           "110e6 0.2935483301248653 0.4630790696031507", "120e6 0.3719907891982416 0.6374293489637848"};
        // Port 2's reflections moved from the file's 75 Ω to 50 Ω.
        QTest::newRow("reflect port 2 renormalized to 50 ohms") << QStringList{"reflect", "@DIR@/m/meas75.s2p", "-p", "2", "--z0", "50"} << "# Hz S RI R 50"
            << QStringList{"90e6 0.3254156769596199 -0.19747847687246106", "110e6 0.21721801514547623 -0.2869669190912714"};
        // clang-format on
    }
    void touchstoneOut()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, option);
        QFETCH(QStringList, rows);
        const QString d = dir.path();
        // Rows with -o read the result from out.s1p; the others read standard output.
        const bool toFile = args.contains("-o");
        // Resets out.s1p to the old bytes before the run.
        writeFile(dir.filePath("out.s1p"), oldOutput);
        for (QString &a : args)
            a.replace("@DIR@", d);
        QProcess p;
        p.start(tool, args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.readAllStandardError(), QByteArray());
        QCOMPARE(p.exitCode(), 0);
        // A file that was not written reads as "(missing)" and then fails the option-line check.
        const QByteArray text = toFile ? readAll(dir.filePath("out.s1p")) : p.readAllStandardOutput();
        QStringList lines = QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
        // Drops the leading "!" comment lines so the option line comes first.
        while (!lines.isEmpty() && lines.front().startsWith('!'))
            lines.pop_front();
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.takeFirst(), option);
        QCOMPARE(lines.size(), rows.size());
        for (int k = 0; k < rows.size(); ++k) {
            const QStringList got = lines[k].split(' '), want = rows[k].split(' ');
            QCOMPARE(got.size(), 3);
            // Frequencies are compared as numbers, so "90e6" and the tool's exponent form are
            // equal.
            QCOMPARE(got[0].toDouble(), want[0].toDouble());
            for (int c = 1; c < 3; ++c)
                QVERIFY2(
                    std::abs(got[c].toDouble() - want[c].toDouble()) < 1e-15, qPrintable(lines[k] + " / " + rows[k]));
            // The real part is written to 17 significant digits.
            QVERIFY(got[1].contains(QRegularExpression("^-?\\d\\.\\d{16}e[-+]\\d\\d$")));
        }
    }

    // Each row gives arguments and a piece the help text or version output must contain.
    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("--help") << QStringList{"--help"} << "sweep DESIGN [-o OUT]";
        QTest::newRow("sweep --help") << QStringList{"sweep", "--help"} << "# Hz S RI R <z0>";
        QTest::newRow("--version") << QStringList{"--version"} << "smithchart-design ";
        QTest::newRow("--help names reflect") << QStringList{"--help"} << "reflect FILE [--port N] [--z0 R] [-o OUT]";
        QTest::newRow("reflect --help") << QStringList{"reflect", "--help"} << "# Hz S RI R <r>";
        QTest::newRow("--help names amplifier") << QStringList{"--help"} << "amplifier DESIGN [--frequency HZ]";
        QTest::newRow("amplifier --help") << QStringList{"amplifier", "--help"} << "--noise-figure DB";
    }
    // Help and version succeed: exit code 0, the text on standard output and nothing on standard
    // error.
    void help()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        QProcess p;
        p.start(tool, args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(says));
        QCOMPARE(p.readAllStandardError(), QByteArray());
    }
};

// Runs the tests without creating an application object; each test waits for its process
// synchronously.
QTEST_APPLESS_MAIN(TestDesignCli)
#include "tst_design_cli.moc"
