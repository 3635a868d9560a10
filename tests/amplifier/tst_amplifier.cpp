// The amplifier's two-port: the textbook examples, every circle by its
// defining property, the conjugate match, the gains against the powers of a
// circuit, the whole amplifier swept and the device read from a file.
//
// The independent computation here goes through the impedance matrix of the
// device (Z = Z0 (I + S)(I − S)^-1) and the currents and powers of a source
// and a load, never through the library's own formulas in Γ.
#include "cascade.h"
#include "device.h"
#include "twoport.h"

#include <evaluate.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <fstream>
#include <random>

using namespace smith::amplifier;
using smith::design::AmplifierDesign;
using smith::design::Element;
using smith::design::ElementKind;
using smith::design::LengthUnit;
using smith::design::Polar;
using smith::design::TypedDevice;
using smith::design::TypedNoise;

namespace {

constexpr double z0 = 50;

Complex polar(double magnitude, double degrees) { return std::polar(magnitude, degrees * M_PI / 180); }
double degrees(Complex c) { return std::arg(c) * 180 / M_PI; }

// The course's devices, as the textbooks give them (Z0 = 50 Ω).
TwoPort device(const QString &name)
{
    if (name == "GaAs FET, 4 GHz") // conjugately matched amplifier
        return {polar(0.72, -116), polar(2.60, 76), polar(0.03, 57), polar(0.73, -54)};
    if (name == "HFET, 2 GHz") // potentially unstable
        return {polar(0.894, -60.6), polar(3.122, 123.6), polar(0.020, 62.4), polar(0.781, -27.6)};
    if (name == "low-noise FET, 4 GHz")
        return {polar(0.6, -60), polar(1.9, 81), polar(0.05, 26), polar(0.5, -60)};
    if (name == "unilateral FET")
        return {polar(0.75, -120), polar(2.5, 80), 0.0, polar(0.6, -70)};
    if (name == "input beyond the rim") // |S11| > 1
        return {polar(1.2, 30), polar(2.0, 0), polar(0.1, 10), polar(0.5, -40)};
    return {};
}

// The low-noise FET's noise parameters.
const NoiseParameters lowNoise{1.6, polar(0.62, 100), 20};

Complex zOf(Complex gamma) { return z0 * (1.0 + gamma) / (1.0 - gamma); }
Complex gammaOf(Complex z) { return (z - z0) / (z + z0); }

struct Z2 {
    Complex z11, z12, z21, z22;
};

// Z = Z0 (I + S)(I − S)^-1.
Z2 impedances(const TwoPort &s)
{
    const Complex a11 = 1.0 - s.s11, a12 = -s.s12, a21 = -s.s21, a22 = 1.0 - s.s22;
    const Complex det = a11 * a22 - a12 * a21;
    const Complex i11 = a22 / det, i12 = -a12 / det, i21 = -a21 / det, i22 = a11 / det;
    const Complex p11 = 1.0 + s.s11, p12 = s.s12, p21 = s.s21, p22 = 1.0 + s.s22;
    return {z0 * (p11 * i11 + p12 * i21), z0 * (p11 * i12 + p12 * i22), z0 * (p21 * i11 + p22 * i21),
        z0 * (p21 * i12 + p22 * i22)};
}

Complex zIn(const Z2 &z, Complex zl) { return z.z11 - z.z12 * z.z21 / (z.z22 + zl); }
Complex zOut(const Z2 &z, Complex zs) { return z.z22 - z.z12 * z.z21 / (z.z11 + zs); }

// The reflections and gains of a source of 1 V behind ZS and a load ZL.
Complex gammaIn(const TwoPort &s, Complex gl) { return gammaOf(zIn(impedances(s), zOf(gl))); }
Complex gammaOut(const TwoPort &s, Complex gs) { return gammaOf(zOut(impedances(s), zOf(gs))); }

double transducer(const TwoPort &s, Complex gs, Complex gl)
{
    const Z2 z = impedances(s);
    const Complex zs = zOf(gs), zl = zOf(gl);
    const Complex i1 = 1.0 / (zs + zIn(z, zl));
    const Complex i2 = -z.z21 * i1 / (z.z22 + zl);
    // P_load = |I2|² Re ZL / 2 over P_available = 1/(8 Re ZS).
    return 4 * zs.real() * zl.real() * std::norm(i2);
}

double operating(const TwoPort &s, Complex gl)
{
    const Z2 z = impedances(s);
    const Complex zl = zOf(gl);
    const Complex i2 = -z.z21 / (z.z22 + zl); // I1 = 1
    return std::norm(i2) * zl.real() / zIn(z, zl).real();
}

double available(const TwoPort &s, Complex gs)
{
    const Z2 z = impedances(s);
    const Complex zs = zOf(gs);
    const Complex vth = z.z21 / (zs + z.z11);
    return std::norm(vth) * zs.real() / zOut(z, zs).real();
}

// F = Fmin + (Rn/Gs)|Ys − Yopt|², in admittances.
double noiseOf(const NoiseParameters &n, Complex gs)
{
    const Complex ys = 1.0 / zOf(gs), yopt = 1.0 / zOf(n.gammaOpt);
    return std::pow(10.0, n.nfMinDb / 10) + n.rn / ys.real() * std::norm(ys - yopt);
}

double db(double ratio) { return 10 * std::log10(ratio); }

bool close(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

// Points on a circle, at equal steps of angle.
std::vector<Complex> pointsOn(const Circle &c, int count = 24)
{
    std::vector<Complex> points;
    for (int k = 0; k < count; ++k)
        points.push_back(c.center + std::polar(c.radius, 2 * M_PI * (k + 0.5) / count));
    return points;
}

void writeText(const QString &path, const std::string &text)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << text;
}

} // namespace

class TestAmplifier : public QObject
{
    Q_OBJECT
private slots:
    // Stability, the conjugate match and its gain as the textbooks work them
    // (Pozar, Microwave Engineering; Gonzalez, Microwave Transistor Amplifiers):
    // to the digits they print.
    void textbookExamples_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("k");     // nan: unbounded
        QTest::addColumn<double>("delta"); // |Δ|
        QTest::addColumn<bool>("stable");
        QTest::addColumn<double>("gsMagnitude"); // nan: no conjugate match
        QTest::addColumn<double>("gsDegrees");
        QTest::addColumn<double>("glMagnitude");
        QTest::addColumn<double>("glDegrees");
        QTest::addColumn<double>("gtDb");
        QTest::addColumn<double>("msgDb"); // nan: none
        const double none = std::nan("");
        // clang-format off
        QTest::newRow("GaAs FET at 4 GHz") << "GaAs FET, 4 GHz" << 1.195 << 0.488 << true << 0.872 << 123.4 << 0.876 << 61.0 << 16.7 << 19.38;
        QTest::newRow("HFET at 2 GHz: potentially unstable") << "HFET, 2 GHz" << 0.607 << 0.696 << false << none << none << none << none << none << 21.93;
        QTest::newRow("low-noise FET at 4 GHz") << "low-noise FET, 4 GHz" << 2.778 << 0.371 << true << 0.5722 << 64.76 << 0.4567 << 68.43 << 8.50 << 15.80;
        // GT = |S21|²/((1 − |S11|²)(1 − |S22|²)): 7.96 + 3.59 + 1.94 dB.
        QTest::newRow("unilateral: S12 = 0") << "unilateral FET" << none << 0.45 << true << 0.75 << 120.0 << 0.6 << 70.0 << 13.49 << none;
        QTest::newRow("|S11| > 1") << "input beyond the rim" << none << none << false << none << none << none << none << none << 13.01;
        // clang-format on
    }
    void textbookExamples()
    {
        QFETCH(QString, name);
        QFETCH(double, k);
        QFETCH(double, delta);
        QFETCH(bool, stable);
        QFETCH(double, gsMagnitude);
        QFETCH(double, gsDegrees);
        QFETCH(double, glMagnitude);
        QFETCH(double, glDegrees);
        QFETCH(double, gtDb);
        QFETCH(double, msgDb);
        const Analysis a = analyse(device(name));
        if (std::isnan(k) && !std::isnan(delta))
            QVERIFY(!a.k);
        if (!std::isnan(k))
            QVERIFY2(a.k && close(*a.k, k, 0.001), qPrintable(QString::number(a.k.value_or(-1))));
        if (!std::isnan(delta))
            QVERIFY(close(std::abs(a.delta), delta, 0.001));
        QCOMPARE(a.unconditionallyStable, stable);
        QCOMPARE(bool(a.conjugateMatch), stable);
        QCOMPARE(bool(a.magDb), stable);
        if (std::isnan(msgDb))
            QVERIFY(!a.msgDb);
        else
            QVERIFY(a.msgDb && close(*a.msgDb, msgDb, 0.005));
        if (!stable)
            return;
        const ConjugateMatch &m = *a.conjugateMatch;
        QVERIFY2(close(std::abs(m.gammaSource), gsMagnitude, 0.0005) && close(degrees(m.gammaSource), gsDegrees, 0.05),
            qPrintable(QString("ΓS = %1∠%2").arg(std::abs(m.gammaSource)).arg(degrees(m.gammaSource))));
        QVERIFY2(close(std::abs(m.gammaLoad), glMagnitude, 0.0005) && close(degrees(m.gammaLoad), glDegrees, 0.05),
            qPrintable(QString("ΓL = %1∠%2").arg(std::abs(m.gammaLoad)).arg(degrees(m.gammaLoad))));
        QVERIFY2(close(m.transducerGainDb, gtDb, 0.05), qPrintable(QString::number(m.transducerGainDb)));
        QCOMPARE(*a.magDb, m.transducerGainDb);
    }

    // The circles the textbooks draw, to the digits they print.
    void textbookCircles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value"); // dB
        QTest::addColumn<double>("magnitude");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("stableInside");
        // The unilateral FET's source gain GS is its available gain less
        // |S21|²/(1 − |S22|²) (9.90 dB), its load gain GL its operating gain
        // less |S21|²/(1 − |S11|²) (11.55 dB).
        const TwoPort u = device("unilateral FET");
        const double toAvailable = db(std::norm(u.s21) / (1 - std::norm(u.s22)));
        const double toOperating = db(std::norm(u.s21) / (1 - std::norm(u.s11)));
        // clang-format off
        QTest::newRow("HFET: load stability, stable outside") << "HFET, 2 GHz" << "load stability" << 0.0 << 1.361 << 47.0 << 0.50 << false;
        QTest::newRow("HFET: source stability, stable outside") << "HFET, 2 GHz" << "source stability" << 0.0 << 1.132 << 68.0 << 0.199 << false;
        QTest::newRow("low-noise FET: NF 2.0 dB") << "low-noise FET, 4 GHz" << "noise" << 2.0 << 0.56 << 100.0 << 0.24 << false;
        QTest::newRow("low-noise FET: NF 2.5 dB") << "low-noise FET, 4 GHz" << "noise" << 2.5 << 0.50 << 100.0 << 0.37 << false;
        QTest::newRow("low-noise FET: NF at its minimum, a point") << "low-noise FET, 4 GHz" << "noise" << 1.6 << 0.62 << 100.0 << 0.0 << false;
        QTest::newRow("unilateral: GS = 3 dB") << "unilateral FET" << "available gain" << 3 + toAvailable << 0.71 << 120.0 << 0.17 << false;
        QTest::newRow("unilateral: GS = 2 dB") << "unilateral FET" << "available gain" << 2 + toAvailable << 0.63 << 120.0 << 0.29 << false;
        QTest::newRow("unilateral: GL = 1 dB") << "unilateral FET" << "operating gain" << 1 + toOperating << 0.52 << 70.0 << 0.30 << false;
        QTest::newRow("unilateral: GL = 0 dB") << "unilateral FET" << "operating gain" << 0 + toOperating << 0.44 << 70.0 << 0.44 << false;
        // clang-format on
    }
    void textbookCircles()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(double, magnitude);
        QFETCH(double, angle);
        QFETCH(double, radius);
        QFETCH(bool, stableInside);
        const TwoPort s = device(name);
        std::optional<Circle> c;
        if (kind == "load stability" || kind == "source stability") {
            const auto sc = kind == "load stability" ? loadStabilityCircle(s) : sourceStabilityCircle(s);
            QVERIFY(sc);
            QCOMPARE(sc->stableInside, stableInside);
            c = sc->circle;
        } else if (kind == "noise") {
            c = noiseCircle(lowNoise, value, z0);
        } else if (kind == "available gain") {
            c = availableGainCircle(s, value);
        } else {
            c = operatingGainCircle(s, value);
        }
        QVERIFY(c);
        QVERIFY2(close(std::abs(c->center), magnitude, 0.005), qPrintable(QString::number(std::abs(c->center))));
        QVERIFY2(close(degrees(c->center), angle, 0.5), qPrintable(QString::number(degrees(c->center))));
        QVERIFY2(close(c->radius, radius, 0.006), qPrintable(QString::number(c->radius)));
    }

    // Every point of every circle has what defines it, by the currents and
    // powers of a circuit: |Γin| = 1 or |Γout| = 1 on a stability circle (and
    // the side said to be stable is), the gain on a gain circle, the noise
    // figure on a noise circle.
    void circlesByTheirDefinition_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        // clang-format off
        for (const char *name : {"GaAs FET, 4 GHz", "HFET, 2 GHz", "low-noise FET, 4 GHz", "input beyond the rim"}) {
            QTest::addRow("%s: load stability", name) << name << "load stability" << 0.0;
            QTest::addRow("%s: source stability", name) << name << "source stability" << 0.0;
        }
        for (double g : {0.0, 10.0, 14.0, 16.5}) {
            QTest::addRow("GaAs FET: operating gain %g dB", g) << "GaAs FET, 4 GHz" << "operating gain" << g;
            QTest::addRow("GaAs FET: available gain %g dB", g) << "GaAs FET, 4 GHz" << "available gain" << g;
        }
        for (double g : {10.0, 15.0, 20.0, 25.0}) {
            QTest::addRow("HFET: operating gain %g dB", g) << "HFET, 2 GHz" << "operating gain" << g;
            QTest::addRow("HFET: available gain %g dB", g) << "HFET, 2 GHz" << "available gain" << g;
        }
        for (double g : {5.0, 12.0})
            QTest::addRow("unilateral: available gain %g dB", g) << "unilateral FET" << "available gain" << g;
        for (double nf : {1.7, 2.0, 3.0, 6.0})
            QTest::addRow("low-noise FET: noise figure %g dB", nf) << "low-noise FET, 4 GHz" << "noise" << nf;
        // clang-format on
    }
    void circlesByTheirDefinition()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(double, value);
        const TwoPort s = device(name);
        const bool load = kind == "load stability", source = kind == "source stability";
        if (load || source) {
            const auto sc = load ? loadStabilityCircle(s) : sourceStabilityCircle(s);
            QVERIFY(sc);
            int checked = 0;
            for (Complex g : pointsOn(sc->circle)) {
                if (std::abs(1.0 - g) < 1e-6)
                    continue; // an open circuit has no impedance to compute with
                const Complex r = load ? gammaIn(s, g) : gammaOut(s, g);
                QVERIFY2(close(std::abs(r), 1, 1e-9), qPrintable(QString::number(std::abs(r) - 1)));
                ++checked;
            }
            QVERIFY(checked > 20);
            // A step inside and a step outside the circle, on either side.
            for (double side : {0.98, 1.02}) {
                const Circle c = sc->circle;
                const Complex g = c.center + std::polar(c.radius * side, 0.3);
                const double r = std::abs(load ? gammaIn(s, g) : gammaOut(s, g));
                QCOMPARE(r < 1, (side < 1) == sc->stableInside);
            }
            return;
        }
        std::optional<Circle> c;
        if (kind == "noise")
            c = noiseCircle(lowNoise, value, z0);
        else if (kind == "available gain")
            c = availableGainCircle(s, value);
        else
            c = operatingGainCircle(s, value);
        QVERIFY(c);
        const double want = std::pow(10.0, value / 10);
        int checked = 0;
        for (Complex g : pointsOn(*c)) {
            if (!(std::abs(g) < 0.999))
                continue; // outside the chart: no passive termination
            const double got = kind == "noise" ? noiseOf(lowNoise, g)
                : kind == "available gain"     ? available(s, g)
                                               : operating(s, g);
            QVERIFY2(close(got / want, 1, 1e-9),
                qPrintable(QString("%1 at %2%3j").arg(db(got)).arg(g.real()).arg(g.imag())));
            // The library's own gain and noise agree at these points too.
            const auto own = kind == "noise" ? noiseFactor(lowNoise, g, z0)
                : kind == "available gain"   ? availableGain(s, g)
                                             : operatingGain(s, g);
            QVERIFY(own && close(*own / want, 1, 1e-9));
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // Values that cannot be reached have no circle.
    void unreachableValuesHaveNoCircle()
    {
        const TwoPort fet = device("GaAs FET, 4 GHz");
        const ConjugateMatch m = *conjugateMatch(fet);
        QVERIFY(!availableGainCircle(fet, m.transducerGainDb + 0.01));
        QVERIFY(!operatingGainCircle(fet, m.transducerGainDb + 0.01));
        // Just below the maximum the circles close in on the conjugate match.
        const auto a = availableGainCircle(fet, m.transducerGainDb - 1e-6);
        const auto o = operatingGainCircle(fet, m.transducerGainDb - 1e-6);
        QVERIFY(a && o);
        QVERIFY(std::abs(a->center - m.gammaSource) + a->radius < 2e-3);
        QVERIFY(std::abs(o->center - m.gammaLoad) + o->radius < 2e-3);
        QVERIFY(!noiseCircle(lowNoise, 1.5, z0));
        // The HFET's gain circles near its unstable load region: a very high
        // operating gain lies near the stability circle, partly in the chart.
        const TwoPort hfet = device("HFET, 2 GHz");
        const auto high = operatingGainCircle(hfet, 60);
        const auto edge = loadStabilityCircle(hfet);
        QVERIFY(high && edge);
        QVERIFY(std::abs(high->center - edge->circle.center) < 1e-3);
        QVERIFY(std::abs(high->radius - edge->circle.radius) < 1e-3);
        // An output that reflects everything (|S22| = 1, S12 = 0) has no
        // available power: every available-gain circle is the chart's rim.
        const TwoPort rim{0.5, 1.0, 0.0, 1.0};
        for (double g : {-10.0, 0.0, 10.0})
            QVERIFY(!availableGainCircle(rim, g));
        // A unilateral device's ports do not see each other.
        QVERIFY(!loadStabilityCircle(device("unilateral FET")));
        QVERIFY(!sourceStabilityCircle(device("unilateral FET")));
    }

    // The conjugate match of any unconditionally stable device: Γin = ΓS*,
    // Γout = ΓL*, inside the chart, and the gain there is the maximum
    // available gain |S21/S12|(K − √(K² − 1)).
    void conjugateMatchOfSeededDevices()
    {
        std::mt19937_64 random(26);
        std::uniform_real_distribution<double> unit(0, 1), turn(-180, 180);
        int matched = 0, refused = 0;
        for (int k = 0; k < 400; ++k) {
            const TwoPort s{polar(unit(random), turn(random)), polar(0.5 + 4 * unit(random), turn(random)),
                polar(0.2 * unit(random), turn(random)), polar(unit(random), turn(random))};
            const Complex delta = s.s11 * s.s22 - s.s12 * s.s21;
            const double kk
                = (1 - std::norm(s.s11) - std::norm(s.s22) + std::norm(delta)) / (2 * std::abs(s.s12 * s.s21));
            const bool stable = kk > 1 && std::abs(delta) < 1;
            QCOMPARE(unconditionallyStable(s), stable);
            // Edwards and Sinsky: μ > 1 alone says the same, on either side.
            QCOMPARE(*muLoad(s) > 1, stable);
            QCOMPARE(*muSource(s) > 1, stable);
            // μ is the distance from the chart's centre to the nearest ΓL of |Γin| = 1.
            if (const auto c = loadStabilityCircle(s))
                QVERIFY(close(*muLoad(s), std::abs(std::abs(c->circle.center) - c->circle.radius), 1e-9));
            const auto m = conjugateMatch(s);
            QCOMPARE(bool(m), stable);
            if (!m) {
                ++refused;
                continue;
            }
            ++matched;
            QVERIFY(std::abs(m->gammaSource) < 1 && std::abs(m->gammaLoad) < 1);
            QVERIFY(std::abs(gammaIn(s, m->gammaLoad) - std::conj(m->gammaSource)) < 1e-9);
            QVERIFY(std::abs(gammaOut(s, m->gammaSource) - std::conj(m->gammaLoad)) < 1e-9);
            const double mag = std::abs(s.s21) / std::abs(s.s12) * (kk - std::sqrt(kk * kk - 1));
            QVERIFY(close(transducer(s, m->gammaSource, m->gammaLoad) / mag, 1, 1e-8));
            QVERIFY(close(m->transducerGainDb, db(mag), 1e-8));
        }
        QVERIFY(matched > 20 && refused > 20);
    }

    // The gains and the noise factor at seeded terminations, against the
    // powers of the circuit; the reflections against its impedances.
    void gainsAreRatiosOfPowers()
    {
        std::mt19937_64 random(4);
        std::uniform_real_distribution<double> unit(0, 1), turn(-180, 180);
        for (const char *name : {"GaAs FET, 4 GHz", "HFET, 2 GHz", "low-noise FET, 4 GHz"}) {
            const TwoPort s = device(name);
            for (int k = 0; k < 50; ++k) {
                const Complex gs = polar(0.95 * unit(random), turn(random));
                const Complex gl = polar(0.95 * unit(random), turn(random));
                QVERIFY(std::abs(*inputReflection(s, gl) - gammaIn(s, gl)) < 1e-12);
                QVERIFY(std::abs(*outputReflection(s, gs) - gammaOut(s, gs)) < 1e-12);
                QVERIFY(close(*transducerGain(s, gs, gl) / transducer(s, gs, gl), 1, 1e-10));
                QVERIFY(close(*noiseFactor(lowNoise, gs, z0) / noiseOf(lowNoise, gs), 1, 1e-12));
                // The operating and available gains exist where the port they
                // look into takes power.
                const bool inputTakes = std::abs(gammaIn(s, gl)) < 1;
                QCOMPARE(bool(operatingGain(s, gl)), inputTakes);
                if (inputTakes)
                    QVERIFY(close(*operatingGain(s, gl) / operating(s, gl), 1, 1e-10));
                const bool outputGives = std::abs(gammaOut(s, gs)) < 1;
                QCOMPARE(bool(availableGain(s, gs)), outputGives);
                if (outputGives)
                    QVERIFY(close(*availableGain(s, gs) / available(s, gs), 1, 1e-10));
            }
        }
        // Terminations that are not passive have no gain.
        const TwoPort fet = device("GaAs FET, 4 GHz");
        QVERIFY(!transducerGain(fet, 1.1, 0));
        QVERIFY(!operatingGain(fet, {0, -1.01}));
        QVERIFY(!noiseFactor(lowNoise, 1.0, z0));
    }

    // The unilateral figure of merit bounds the error of taking S12 = 0.
    void unilateralFigureOfMerit()
    {
        const TwoPort s = device("GaAs FET, 4 GHz");
        const auto u = unilateral(s);
        QVERIFY(u);
        const double a = 1 - std::norm(s.s11), b = 1 - std::norm(s.s22);
        const double uu = std::abs(s.s11) * std::abs(s.s12) * std::abs(s.s21) * std::abs(s.s22) / (a * b);
        QVERIFY(close(u->u, 0.1822, 5e-5));
        QVERIFY(close(u->u, uu, 1e-15));
        QVERIFY(close(u->lowDb, -1.454, 5e-4) && u->highDb && close(*u->highDb, 1.748, 5e-4));
        // At seeded terminations GT/GTU lies within the bounds, GTU the gain
        // the same terminations give with S12 taken as 0.
        TwoPort without = s;
        without.s12 = 0;
        std::mt19937_64 random(12);
        std::uniform_real_distribution<double> unit(0, 1), turn(-180, 180);
        for (int k = 0; k < 200; ++k) {
            const Complex gs = polar(0.95 * unit(random), turn(random)), gl = polar(0.95 * unit(random), turn(random));
            const double ratio = db(transducer(s, gs, gl) / transducer(without, gs, gl));
            QVERIFY(ratio >= u->lowDb && ratio <= *u->highDb);
        }
        QVERIFY(close(u->maxGainDb, db(std::norm(s.s21) / (a * b)), 1e-12));
        const auto zero = unilateral(device("unilateral FET"));
        QVERIFY(zero && zero->u == 0 && zero->lowDb == 0 && zero->highDb == 0.0);
        QVERIFY(!unilateral(device("input beyond the rim")));
    }

    // The whole amplifier: with lossless networks the source's available
    // power reaches the load as the device passes it between ΓS and ΓL (the
    // networks' own reflections seen through the matching library's
    // evaluation of a chain ending in Z0).
    void wholeAmplifierThroughLosslessNetworks()
    {
        AmplifierDesign d;
        d.f0 = 4e9;
        d.sweep = {3e9, 5e9, 11};
        d.device = TypedDevice{{0.72, -116}, {2.6, 76}, {0.03, 57}, {0.73, -54}, TypedNoise{1.6, {0.62, 100}, 20}};
        d.input = {Element::lumped(ElementKind::ShuntC, 1.5e-12), Element::lumped(ElementKind::SeriesL, 2.2e-9),
            Element::line(ElementKind::Line, 0.1, LengthUnit::Wavelength, 35.0)};
        d.output = {Element::line(ElementKind::ShortStub, 0.1, LengthUnit::Wavelength),
            Element::line(ElementKind::Line, 30, LengthUnit::Degree, 70.0)};
        const AmplifierSweep sweep = sweepAmplifier(d);
        QVERIFY(!sweep.failedAt);
        QCOMPARE(sweep.points.size(), std::size_t(11));
        const TwoPort s = device("GaAs FET, 4 GHz");
        for (const AmplifierPoint &p : sweep.points) {
            smith::design::Design in;
            in.z0 = z0;
            in.f0 = d.f0;
            in.load = smith::design::ImpedanceLoad{z0, 0};
            in.elements = d.input;
            smith::design::Design out = in;
            out.elements = d.output;
            const Complex gs = smith::design::inputReflection(in, {p.frequency})[0];
            const Complex gl = smith::design::inputReflection(out, {p.frequency})[0];
            QVERIFY(std::abs(p.gammaSource - gs) < 1e-12);
            QVERIFY(std::abs(p.gammaLoad - gl) < 1e-12);
            QVERIFY(close(p.transducerGainDb, db(transducer(s, gs, gl)), 1e-9));
            // A lossless network keeps the size of a mismatch: what the source
            // sees is as far from Z0 as Γin is from ΓS*.
            const Complex gin = gammaIn(s, gl), gout = gammaOut(s, gs);
            const double inMismatch = std::abs((gin - std::conj(gs)) / (1.0 - gin * gs));
            const double outMismatch = std::abs((gout - std::conj(gl)) / (1.0 - gout * gl));
            QVERIFY(close(p.inputReturnLossDb, -20 * std::log10(inMismatch), 1e-9));
            QVERIFY(close(p.outputReturnLossDb, -20 * std::log10(outMismatch), 1e-9));
            // Lossless networks add no noise: the device's own figure at ΓS.
            QVERIFY(p.noiseFigureDb && close(*p.noiseFigureDb, db(noiseOf(lowNoise, gs)), 1e-9));
        }
        // No networks: the whole is the device itself.
        d.input.clear();
        d.output.clear();
        const auto bare = amplifierAt(d, 4e9);
        QVERIFY(bare);
        QVERIFY(std::abs(bare->whole.s11 - s.s11) < 1e-15 && std::abs(bare->whole.s21 - s.s21) < 1e-15);
        QVERIFY(std::abs(bare->whole.s12 - s.s12) < 1e-15 && std::abs(bare->whole.s22 - s.s22) < 1e-15);
        QVERIFY(close(bare->transducerGainDb, 20 * std::log10(2.6), 1e-12));
    }

    // A resistance in series at the input is part of the source: with it the
    // device sees Z0 + R at the standard temperature, of which Z0 is the
    // source's own share, so F = F_device(Z0 + R)·(Z0 + R)/Z0.
    void lossAtTheInputAddsItsNoise_data()
    {
        QTest::addColumn<double>("r");
        QTest::newRow("10 Ω") << 10.0;
        QTest::newRow("50 Ω") << 50.0;
        QTest::newRow("300 Ω") << 300.0;
    }
    void lossAtTheInputAddsItsNoise()
    {
        QFETCH(double, r);
        AmplifierDesign d;
        d.device = TypedDevice{{0.6, -60}, {1.9, 81}, {0.05, 26}, {0.5, -60}, TypedNoise{1.6, {0.62, 100}, 20}};
        d.input = {Element::lumped(ElementKind::SeriesR, r)};
        const auto p = amplifierAt(d, d.f0);
        QVERIFY(p && p->noiseFigureDb);
        const double want = noiseOf(lowNoise, gammaOf(z0 + r)) * (z0 + r) / z0;
        QVERIFY2(close(*p->noiseFigureDb, db(want), 1e-10), qPrintable(QString::number(*p->noiseFigureDb)));
        // Without noise data there is no noise figure.
        std::get<TypedDevice>(d.device).noise.reset();
        QVERIFY(!amplifierAt(d, d.f0)->noiseFigureDb);
    }

    // A matched π attenuator of A dB after a device matched at both ports
    // (Γout = 0): it passes 1/L of the power, L = 10^(A/10), and adds its
    // noise after the device's gain: F = F_device(0) + (L − 1)/|S21|².
    void lossAtTheOutputCountsAfterTheGain_data()
    {
        QTest::addColumn<double>("attenuation");
        QTest::newRow("1 dB") << 1.0;
        QTest::newRow("6 dB") << 6.0;
        QTest::newRow("20 dB") << 20.0;
    }
    void lossAtTheOutputCountsAfterTheGain()
    {
        QFETCH(double, attenuation);
        const double k = std::pow(10.0, attenuation / 20);
        const double shunt = z0 * (k + 1) / (k - 1), series = z0 * (k * k - 1) / (2 * k);
        AmplifierDesign d;
        const NoiseParameters noise{1.0, polar(0.3, 40), 10};
        d.device = TypedDevice{{0, 0}, {3, 0}, {0, 0}, {0, 0}, TypedNoise{1.0, {0.3, 40}, 10}};
        d.output = {Element::lumped(ElementKind::ShuntR, shunt), Element::lumped(ElementKind::SeriesR, series),
            Element::lumped(ElementKind::ShuntR, shunt)};
        const auto p = amplifierAt(d, d.f0);
        QVERIFY(p && p->noiseFigureDb);
        QVERIFY(close(p->transducerGainDb, 20 * std::log10(3.0) - attenuation, 1e-12));
        QVERIFY(p->outputReturnLossDb > 250); // matched: |S22| of the whole is 0 or a rounding
        const double want = noiseOf(noise, 0) + (k * k - 1) / 9;
        QVERIFY2(close(*p->noiseFigureDb, db(want), 1e-12), qPrintable(QString::number(*p->noiseFigureDb)));
    }

    // A shunt short at the input passes nothing: no gain (−∞ dB), no noise
    // figure, never nan.
    void aShortedInputPassesNothing()
    {
        AmplifierDesign d;
        d.input = {Element::lumped(ElementKind::ShuntR, 0)};
        const auto p = amplifierAt(d, d.f0);
        QVERIFY(p);
        QVERIFY(std::isinf(p->transducerGainDb) && p->transducerGainDb < 0);
        QCOMPARE(p->inputReturnLossDb, 0.0);
        QVERIFY(!std::isnan(p->outputReturnLossDb));
    }

    // A device measured in a file: renormalized from the file's reference,
    // interpolated between its frequencies, its noise data kept; every kind
    // of fault one message.
    void measuredDevice()
    {
        QTemporaryDir dir;
        // At 25 Ω, with noise data; the device's design file lies in the same folder.
        writeText(dir.filePath("fet.s2p"),
            "! a FET at 25 ohms\n# GHz S MA R 25\n"
            "3 0.70 -110 2.8 80 0.03 60 0.70 -50\n"
            "5 0.74 -122 2.4 72 0.03 54 0.76 -58\n"
            "3 1.5 0.6 95 0.8\n"
            "5 1.7 0.64 105 0.6\n");
        AmplifierDesign d;
        d.f0 = 4e9;
        d.device = smith::design::MeasuredDevice{"fet.s2p", nullptr};
        const std::string designPath = dir.filePath("amp.json").toStdString();
        QVERIFY(!resolveDevice(d, designPath));
        QCOMPARE(amplifierFrequencies(d), (std::vector<double>{3e9, 5e9}));
        // At a file frequency: the file's S, renormalized from 25 to 50 Ω
        // through its impedances.
        const TwoPort at25{polar(0.70, -110), polar(2.8, 80), polar(0.03, 60), polar(0.70, -50)};
        const Z2 z = [&] {
            Z2 zz = impedances(at25); // in units of 50 Ω: scale to 25 Ω
            return Z2{zz.z11 / 2.0, zz.z12 / 2.0, zz.z21 / 2.0, zz.z22 / 2.0};
        }();
        // S at 50 Ω = (Z − 50)(Z + 50)^-1 for the 2×2 Z.
        const Complex p11 = z.z11 + z0, p22 = z.z22 + z0, det = p11 * p22 - z.z12 * z.z21;
        const TwoPort at50{((z.z11 - z0) * p22 - z.z12 * z.z21) / det, 2.0 * z0 * z.z21 / det, 2.0 * z0 * z.z12 / det,
            ((z.z22 - z0) * p11 - z.z12 * z.z21) / det};
        const auto s3 = deviceAt(d, 3e9);
        QVERIFY(s3);
        QVERIFY(std::abs(s3->s11 - at50.s11) < 1e-12 && std::abs(s3->s21 - at50.s21) < 1e-12);
        QVERIFY(std::abs(s3->s12 - at50.s12) < 1e-12 && std::abs(s3->s22 - at50.s22) < 1e-12);
        // Half-way: the mean of the two renormalized samples.
        const auto s4 = deviceAt(d, 4e9), s5 = deviceAt(d, 5e9);
        QVERIFY(s4 && s5);
        QVERIFY(std::abs(s4->s21 - (s3->s21 + s5->s21) / 2.0) < 1e-15);
        QVERIFY(!deviceAt(d, 5.1e9));
        // The noise figure of a source impedance does not depend on the
        // reference the data are given in.
        const auto n3 = noiseAt(d, 3e9);
        QVERIFY(n3);
        QCOMPARE(n3->rn, 0.8 * 25);
        const NoiseParameters file3{1.5, polar(0.6, 95), 0.8 * 25};
        for (Complex zs : {Complex(50, 0), Complex(20, 35), Complex(120, -60)}) {
            const Complex ys = 1.0 / zs, yopt = 1.0 / (25.0 * (1.0 + file3.gammaOpt) / (1.0 - file3.gammaOpt));
            const double want = std::pow(10.0, 0.15) + file3.rn / ys.real() * std::norm(ys - yopt);
            QVERIFY(close(*noiseFactor(*n3, gammaOf(zs), z0), want, 1e-12));
        }
        QVERIFY(close(noiseAt(d, 4e9)->nfMinDb, 1.6, 1e-15));
        QVERIFY(amplifierAt(d, 4e9) && amplifierAt(d, 4e9)->noiseFigureDb);
    }

    void badDeviceFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("f0");
        QTest::addColumn<QString>("message"); // FILE stands for the file's path, DESIGN for the design's
        const std::string two
            = "# GHz S MA R 50\n3 0.7 -110 2.8 80 0.03 60 0.7 -50\n5 0.7 -120 2.4 70 0.03 50 0.7 -60\n";
        // clang-format off
        QTest::newRow("a one-port") << "one.s1p" << "# GHz S RI R 50\n3 0.1 0\n" << 3e9 << "FILE: the device must be a two-port, and this file has 1 port";
        QTest::newRow("a three-port") << "three.s3p" << "# GHz S RI R 50\n3 0 0 1 0 0 0\n1 0 0 0 0 0\n0 0 0 0 0 0\n" << 3e9 << "FILE: the device must be a two-port, and this file has 3 ports";
        QTest::newRow("the design frequency outside") << "fet.s2p" << QString::fromStdString(two) << 6e9 << "DESIGN: \"frequency\", \"design\": must lie inside the measured range, 3 GHz to 5 GHz";
        QTest::newRow("a fault of the file") << "fet.s2p" << "# GHz S MA R 50\n3 0.7 -110 2.8\n" << 3e9 << "FILE:2: expected 9 numbers on this line, found 4";
        QTest::newRow("no such file") << "" << "" << 3e9 << "FILE: cannot open the file: No such file or directory";
        QTest::newRow("a noise resistance of 0") << "fet.s2p" << QString::fromStdString(two + "4 1.5 0.6 95 0\n") << 3e9 << "FILE:4: the noise resistance 0 is not above 0";
        QTest::newRow("an optimum reflection on the rim") << "fet.s2p" << QString::fromStdString(two + "4 1.5 1 95 0.5\n") << 3e9 << "FILE:4: the optimum source reflection has a magnitude of 1 or more";
        QTest::newRow("a minimum noise figure below 0 dB") << "fet.s2p" << QString::fromStdString(two + "4 -0.5 0.5 95 0.5\n") << 3e9 << "FILE:4: the minimum noise figure -0.5 dB is below 0 dB";
        // clang-format on
    }
    void badDeviceFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(double, f0);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString name = file.isEmpty() ? "lost.s2p" : file;
        if (!file.isEmpty())
            writeText(dir.filePath(file), text.toStdString());
        AmplifierDesign d;
        d.f0 = f0;
        d.device = smith::design::MeasuredDevice{name.toStdString(), nullptr};
        const AmplifierDesign before = d;
        const QString designPath = dir.filePath("amp.json");
        const auto error = resolveDevice(d, designPath.toStdString());
        QVERIFY(error);
        QString want = message;
        want.replace("FILE", dir.filePath(name)).replace("DESIGN", designPath);
        QCOMPARE(QString::fromStdString(*error), want);
        QVERIFY(!std::get<smith::design::MeasuredDevice>(d.device).samples);
        QVERIFY(d == before);
    }
};

QTEST_APPLESS_MAIN(TestAmplifier)
#include "tst_amplifier.moc"
