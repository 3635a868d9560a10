// Loads given as circuits, lossy lines and stubs, inductors and capacitors of
// a finite Q: each against its closed form, and their fields in the design
// file (what is refused and how, what is written).
#include "design.h"
#include "design_file.h"
#include "evaluate.h"

#include <QtTest>

#include <cmath>

using namespace smith::design;

// Registering these types lets them serve as QTest columns, stored and fetched through QVariant.
Q_DECLARE_METATYPE(smith::design::Element)
Q_DECLARE_METATYPE(smith::design::CircuitLoad)
Q_DECLARE_METATYPE(smith::design::Complex)

namespace {

// The reference impedance in ohms, the same z0 that the design texts carry.
constexpr double z0 = 50.0;
// The design frequency, to which every length given in wavelengths refers.
constexpr double f0 = 100e6;
const Complex j{0, 1};

// The impedance at a node is the ratio of its voltage to its current.
Complex impedanceOf(const NodeState &s) { return s.v / s.i; }

// All three values are set whatever the model. fieldsCount shows that design equality ignores the
// values a model does not use.
CircuitLoad circuit(LoadModel m, double r, double l, double c)
{
    CircuitLoad load;
    load.model = m;
    load.r = r;
    load.l = l;
    load.c = c;
    return load;
}

// γl of a line of `db` dB at f0, at frequency f, for `turns` wavelengths at f0.
Complex gammaLength(double db, double turns, double f)
{
    // The real part is the loss in nepers: dB divided by 20·log10(e) ≈ 8.686, scaled by √(f/f0).
    // The imaginary part is βl = 2π·turns·f/f0. For example, 1 dB at 4 f0 becomes 2 dB, about
    // 0.230 Np.
    return {db / (20 * std::log10(std::exp(1.0))) * std::sqrt(f / f0), 2 * pi * turns * f / f0};
}

// A line or stub of `turns` wavelengths with a loss in dB. The rows built without zc expect the 50
// Ω of the design in its place.
Element lossy(ElementKind k, double turns, double db, std::optional<double> zc = std::nullopt)
{
    Element e = Element::line(k, turns, LengthUnit::Wavelength, zc);
    e.lossDb = db;
    return e;
}

// A lumped part with a finite Q.
Element real(ElementKind k, double value, double q)
{
    Element e = Element::lumped(k, value);
    e.q = q;
    return e;
}

// The tolerance is relative when |b| is above 1 and absolute below it, so values near zero are not
// held to a vanishing bound.
bool near(Complex a, Complex b, double tolerance) { return std::abs(a - b) <= tolerance * std::max(1.0, std::abs(b)); }

// A design file with the load and the one element given as JSON text.
std::string designText(const std::string &load, const std::string &element)
{
    // `load` and `element` are pasted into the text as given, so a row can hand over any JSON
    // value, valid or not.
    return R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 5e7, "stop": 1.5e8, "points": 201},
 "load": )"
        + load + R"(,
 "elements": [)"
        + element + "]}\n";
}

} // namespace

class TestDesignCircuits : public QObject
{
    Q_OBJECT
private slots:
    // Series models add r, jωL and 1/(jωC); parallel models add the admittances 1/r, 1/(jωL) and
    // jωC. With C = 1/(ω0²L) the reactive terms cancel at f0 and only r remains. A parallel r of 0
    // shorts the whole load to 0.
    void loadModels_data()
    {
        QTest::addColumn<CircuitLoad>("load");
        QTest::addColumn<double>("f");
        QTest::addColumn<Complex>("expected");
        const double r = 25, l = 40e-9, c = 3.98e-11;
        auto w = [](double f) { return 2 * pi * f; };
        // clang-format off
        QTest::newRow("series-rl") << circuit(LoadModel::SeriesRL, r, l, 0) << f0 << r + j * w(f0) * l;
        QTest::newRow("series-rc") << circuit(LoadModel::SeriesRC, r, 0, c) << f0 << r + 1.0 / (j * w(f0) * c);
        QTest::newRow("series-rc at 3 f0") << circuit(LoadModel::SeriesRC, r, 0, c) << 3 * f0 << r + 1.0 / (j * w(3 * f0) * c);
        QTest::newRow("series-rlc") << circuit(LoadModel::SeriesRLC, r, l, c) << 0.7 * f0 << r + j * w(0.7 * f0) * l + 1.0 / (j * w(0.7 * f0) * c);
        QTest::newRow("series-rlc at resonance is r") << circuit(LoadModel::SeriesRLC, r, l, 1 / (w(f0) * w(f0) * l)) << f0 << Complex(r);
        QTest::newRow("series-rl of no resistance") << circuit(LoadModel::SeriesRL, 0, l, 0) << f0 << j * w(f0) * l;
        QTest::newRow("parallel-rl") << circuit(LoadModel::ParallelRL, 200, l, 0) << f0 << 1.0 / (1.0 / 200.0 + 1.0 / (j * w(f0) * l));
        QTest::newRow("parallel-rc") << circuit(LoadModel::ParallelRC, 200, 0, c) << 2 * f0 << 1.0 / (1.0 / 200.0 + j * w(2 * f0) * c);
        QTest::newRow("parallel-rlc") << circuit(LoadModel::ParallelRLC, 200, l, c) << 1.3 * f0 << 1.0 / (1.0 / 200.0 + 1.0 / (j * w(1.3 * f0) * l) + j * w(1.3 * f0) * c);
        QTest::newRow("parallel-rlc at resonance is r") << circuit(LoadModel::ParallelRLC, 200, l, 1 / (w(f0) * w(f0) * l)) << f0 << Complex(200);
        QTest::newRow("parallel-rc of no resistance shorts") << circuit(LoadModel::ParallelRC, 0, 0, c) << f0 << Complex(0);
        // clang-format on
    }
    void loadModels()
    {
        QFETCH(CircuitLoad, load);
        QFETCH(double, f);
        QFETCH(Complex, expected);
        // The row needs a state, then a finite impedance within 1e-12 of the closed form.
        auto s = loadState(load, f);
        QVERIFY(s);
        NodeValues v = nodeValues(*s, z0);
        QVERIFY(!v.z.infinite);
        QVERIFY2(near(v.z.value, expected, 1e-12),
            qPrintable(QString("%1 %2j").arg(v.z.value.real(), 0, 'g', 17).arg(v.z.value.imag(), 0, 'g', 17)));
    }

    // A circuit load is evaluated at every frequency: the design's input moves with it.
    void circuitLoadSweeps()
    {
        Design d;
        d.load = circuit(LoadModel::SeriesRC, 25, 0, 3.98e-11);
        // A single series inductor, so the input is the load plus jωL at each frequency.
        d.elements = {Element::lumped(ElementKind::SeriesL, 1e-8)};
        const SweepTable t = evaluateSweep(d);
        // There is one result row per sweep point.
        QCOMPARE(t.frequencies.size(), std::size_t(d.sweep.points));
        // Every fiftieth point is checked, starting with the first.
        for (std::size_t i = 0; i < t.frequencies.size(); i += 50) {
            const double w = 2 * pi * t.frequencies[i];
            const Complex z = 25.0 + 1.0 / (j * w * 3.98e-11) + j * w * 1e-8;
            // back() is the last node of a row, the one after the final element.
            QVERIFY(near(t.nodes[i].back().z.value, z, 1e-12));
        }
    }

    void lossyLinesAndStubs_data()
    {
        QTest::addColumn<Element>("element");
        QTest::addColumn<double>("f");
        QTest::addColumn<Complex>("expected");
        const Complex zl(25, -30);
        // The input impedance of a lossy line ending in zl is Zc(zl + Zc·tanh γl)/(Zc + zl·tanh
        // γl).
        auto lineIn = [&](double zc, Complex gl) {
            Complex t = std::tanh(gl);
            return zc * (zl + zc * t) / (zc + zl * t);
        };
        // An open stub in shunt adds the admittance tanh(γl)/Zc to 1/zl.
        auto openIn = [&](double zc, Complex gl) { return 1.0 / (1.0 / zl + std::tanh(gl) / zc); };
        // A shorted stub has impedance Zc·tanh(γl), so its admittance 1/(Zc·tanh γl) is added to
        // 1/zl.
        auto shortIn = [&](double zc, Complex gl) { return 1.0 / (1.0 / zl + 1.0 / (zc * std::tanh(gl))); };
        // clang-format off
        QTest::newRow("line of 1 dB at f0") << lossy(ElementKind::Line, 0.125, 1) << f0 << lineIn(z0, gammaLength(1, 0.125, f0));
        QTest::newRow("line of 1 dB at 4 f0: twice the loss") << lossy(ElementKind::Line, 0.125, 1) << 4 * f0 << lineIn(z0, gammaLength(1, 0.125, 4 * f0));
        QTest::newRow("line of 75 Ω, 3 dB, at f0/2") << lossy(ElementKind::Line, 0.3, 3, 75.0) << f0 / 2 << lineIn(75, gammaLength(3, 0.3, f0 / 2));
        QTest::newRow("λ/4 line of 0.5 dB") << lossy(ElementKind::Line, 0.25, 0.5, 75.0) << f0 << lineIn(75, gammaLength(0.5, 0.25, f0));
        // 200 dB is about 23 Np, so tanh(γl) differs from 1 by roughly 2e-20, and the input equals
        // Zc within the 1e-12 tolerance.
        QTest::newRow("a long line of 200 dB shows its Zc") << lossy(ElementKind::Line, 3.1, 200, 75.0) << f0 << Complex(75);
        QTest::newRow("open stub of 2 dB") << lossy(ElementKind::OpenStub, 0.1, 2) << f0 << openIn(z0, gammaLength(2, 0.1, f0));
        QTest::newRow("open stub of 2 dB at 1.7 f0") << lossy(ElementKind::OpenStub, 0.1, 2, 35.0) << 1.7 * f0 << openIn(35, gammaLength(2, 0.1, 1.7 * f0));
        QTest::newRow("short stub of 0.3 dB") << lossy(ElementKind::ShortStub, 0.2, 0.3) << f0 << shortIn(z0, gammaLength(0.3, 0.2, f0));
        QTest::newRow("λ/4 short stub of 1 dB") << lossy(ElementKind::ShortStub, 0.25, 1) << f0 << shortIn(z0, gammaLength(1, 0.25, f0));
        QTest::newRow("λ/2 short stub of 1 dB") << lossy(ElementKind::ShortStub, 0.5, 1, 60.0) << 0.9 * f0 << shortIn(60, gammaLength(1, 0.5, 0.9 * f0));
        // clang-format on
    }
    void lossyLinesAndStubs()
    {
        QFETCH(Element, element);
        QFETCH(double, f);
        QFETCH(Complex, expected);
        // The element must pass its own checks before it is applied.
        QVERIFY(!elementProblem(element));
        // The element is applied to a 25 − j30 Ω load at f, with 50 Ω as reference and f0 for the
        // electrical lengths.
        NodeState s = applyElement(element, NodeState::fromImpedance({25, -30}), f, z0, f0);
        Complex z = impedanceOf(s);
        QVERIFY2(near(z, expected, 1e-12),
            qPrintable(QString("%1 %2j").arg(z.real(), 0, 'g', 17).arg(z.imag(), 0, 'g', 17)));
    }

    // A loss of 0 dB is the lossless line; no loss ever overflows.
    void lossExtremes_data()
    {
        QTest::addColumn<Element>("element");
        QTest::addColumn<Element>("lossless");
        // clang-format off
        QTest::newRow("line") << lossy(ElementKind::Line, 0.3, 0) << Element::line(ElementKind::Line, 0.3, LengthUnit::Wavelength);
        QTest::newRow("open stub") << lossy(ElementKind::OpenStub, 0.1, 0) << Element::line(ElementKind::OpenStub, 0.1, LengthUnit::Wavelength);
        QTest::newRow("short stub") << lossy(ElementKind::ShortStub, 0.2, 0) << Element::line(ElementKind::ShortStub, 0.2, LengthUnit::Wavelength);
        // clang-format on
    }
    void lossExtremes()
    {
        QFETCH(Element, element);
        QFETCH(Element, lossless);
        const NodeState load = NodeState::fromImpedance({25, -30});
        // This is an exact comparison: a loss of 0 dB must give the very same reflection as a line
        // with no loss field.
        QCOMPARE(applyElement(element, load, 1.3 * f0, z0, f0).reflection(z0),
            applyElement(lossless, load, 1.3 * f0, z0, f0).reflection(z0));
        element.lossDb = 1e300; // e^−2αl is 0: the line's own Zc, the stub a matched termination
        // At 1e15 Hz the line is millions of wavelengths long, yet Γ must stay finite and inside
        // the unit circle.
        const Complex g = applyElement(element, load, 1e15, z0, f0).reflection(z0);
        QVERIFY(std::isfinite(g.real()) && std::isfinite(g.imag()));
        QVERIFY(std::abs(g) <= 1.0);
    }

    // A part of finite Q adds a loss resistance: ωL/Q in series with an inductor, or 1/(ωCQ) with
    // a capacitor. Shunt parts put that lossy impedance in parallel with zl. For example, 12 nH at
    // f0 has ωL ≈ 7.54 Ω, so a Q of 40 adds about 0.188 Ω.
    void realComponents_data()
    {
        QTest::addColumn<Element>("element");
        QTest::addColumn<double>("f");
        QTest::addColumn<Complex>("expected");
        const Complex zl(25, -30);
        const double l = 12e-9, c = 4.7e-12, q = 40;
        auto w = [](double f) { return 2 * pi * f; };
        // The parallel combination of zl and a shunt impedance.
        auto par = [&](Complex z) { return 1.0 / (1.0 / zl + 1.0 / z); };
        // clang-format off
        QTest::newRow("series-l of Q 40") << real(ElementKind::SeriesL, l, q) << f0 << zl + w(f0) * l / q + j * w(f0) * l;
        QTest::newRow("series-l of Q 40 at 2 f0") << real(ElementKind::SeriesL, l, q) << 2 * f0 << zl + w(2 * f0) * l / q + j * w(2 * f0) * l;
        QTest::newRow("series-c of Q 200") << real(ElementKind::SeriesC, c, 200) << f0 << zl + 1 / (w(f0) * c * 200) + 1.0 / (j * w(f0) * c);
        QTest::newRow("series-c of Q 0.5") << real(ElementKind::SeriesC, c, 0.5) << 0.3 * f0 << zl + 1 / (w(0.3 * f0) * c * 0.5) + 1.0 / (j * w(0.3 * f0) * c);
        QTest::newRow("shunt-l of Q 40") << real(ElementKind::ShuntL, l, q) << f0 << par(w(f0) * l / q + j * w(f0) * l);
        QTest::newRow("shunt-c of Q 100") << real(ElementKind::ShuntC, c, 100) << 1.5 * f0 << par(1 / (w(1.5 * f0) * c * 100) + 1.0 / (j * w(1.5 * f0) * c));
        // clang-format on
    }
    void realComponents()
    {
        QFETCH(Element, element);
        QFETCH(double, f);
        QFETCH(Complex, expected);
        QVERIFY(!elementProblem(element));
        Complex z = impedanceOf(applyElement(element, NodeState::fromImpedance({25, -30}), f, z0, f0));
        QVERIFY2(near(z, expected, 1e-12),
            qPrintable(QString("%1 %2j").arg(z.real(), 0, 'g', 17).arg(z.imag(), 0, 'g', 17)));
    }

    // Each message names the file, the place (the load, or the element counted from 1), the field
    // and the reason. Fields that a model or kind does not use are refused rather than ignored.
    void fileRefusals_data()
    {
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("message");
        // A valid load and a valid element, so each row carries exactly one fault on the other
        // side.
        const QString rc = R"({"model": "series-rc", "r": 25, "c": 3.98e-11})";
        const QString l = R"({"kind": "series-l", "value": 1e-8})";
        // clang-format off
        QTest::newRow("an unknown model") << R"({"model": "series-rlx", "r": 25})" << l << "bad.json: \"load\", \"model\": \"series-rlx\" is not a load model (series-rl, series-rc, series-rlc, parallel-rl, parallel-rc, parallel-rlc)";
        QTest::newRow("a model as a number") << R"({"model": 3, "r": 25})" << l << "bad.json: \"load\", \"model\": must be a string, not a number";
        QTest::newRow("an inductance a series-rc has not") << R"({"model": "series-rc", "r": 25, "l": 1e-9, "c": 1e-12})" << l << "bad.json: \"load\", \"l\": is not a field of this object";
        QTest::newRow("a capacitance a parallel-rl has not") << R"({"model": "parallel-rl", "r": 25, "l": 1e-9, "c": 1e-12})" << l << "bad.json: \"load\", \"c\": is not a field of this object";
        QTest::newRow("a reactance beside a model") << R"({"model": "series-rl", "r": 25, "x": 1, "l": 1e-9})" << l << "bad.json: \"load\", \"x\": is not a field of this object";
        QTest::newRow("a resistance missing") << R"({"model": "series-rl", "l": 1e-9})" << l << "bad.json: \"load\", \"r\": is missing";
        QTest::newRow("a capacitance missing") << R"({"model": "series-rlc", "r": 25, "l": 1e-9})" << l << "bad.json: \"load\", \"c\": is missing";
        QTest::newRow("a negative resistance") << R"({"model": "parallel-rc", "r": -1, "c": 1e-12})" << l << "bad.json: \"load\", \"r\": must be a number of 0 or more";
        QTest::newRow("an inductance of 0") << R"({"model": "parallel-rlc", "r": 25, "l": 0, "c": 1e-12})" << l << "bad.json: \"load\", \"l\": must be a positive number";
        QTest::newRow("a capacitance as text") << R"({"model": "series-rc", "r": 25, "c": "4 pF"})" << l << "bad.json: \"load\", \"c\": must be a number, not a string";
        QTest::newRow("a negative loss") << rc << R"({"kind": "line", "length": 0.1, "unit": "wavelength", "loss_db": -0.5})" << "bad.json: element 1, \"loss_db\": must be a number of 0 or more";
        QTest::newRow("a loss as text") << rc << R"({"kind": "open-stub", "length": 0.1, "unit": "wavelength", "loss_db": "1 dB"})" << "bad.json: element 1, \"loss_db\": must be a number, not a string";
        QTest::newRow("a loss on an inductor") << rc << R"({"kind": "series-l", "value": 1e-8, "loss_db": 1})" << "bad.json: element 1, \"loss_db\": is not a field of this object";
        QTest::newRow("a Q on a line") << rc << R"({"kind": "line", "length": 0.1, "unit": "wavelength", "q": 50})" << "bad.json: element 1, \"q\": is not a field of this object";
        QTest::newRow("a Q on a resistor") << rc << R"({"kind": "series-r", "value": 10, "q": 50})" << "bad.json: element 1, \"q\": is not a field of this object";
        QTest::newRow("a Q of 0") << rc << R"({"kind": "shunt-c", "value": 1e-12, "q": 0})" << "bad.json: element 1, \"q\": must be a positive number";
        QTest::newRow("a negative Q") << rc << R"({"kind": "shunt-l", "value": 1e-9, "q": -3})" << "bad.json: element 1, \"q\": must be a positive number";
        QTest::newRow("a Q as null") << rc << R"({"kind": "series-c", "value": 1e-12, "q": null})" << "bad.json: element 1, \"q\": must be a number, not null";
        QTest::newRow("the line still wants its unit") << rc << R"({"kind": "short-stub", "length": 0.1, "loss_db": 1})" << "bad.json: element 1, \"unit\": is missing";
        // clang-format on
    }
    void fileRefusals()
    {
        QFETCH(QString, load);
        QFETCH(QString, element);
        QFETCH(QString, message);
        // The file name appears only as the prefix of the message.
        DesignReadResult r = parseDesign(designText(load.toStdString(), element.toStdString()), "bad.json");
        QVERIFY(!r.ok);
        QCOMPARE(QString::fromStdString(r.error), message);
        // A refused file yields the default design, with nothing partly read into it.
        QVERIFY(r.design == Design());
    }

    // Every new field reads as written and writes back byte for byte.
    void newFieldsRoundTrip_data()
    {
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("element");
        // clang-format off
        QTest::newRow("series-rl") << R"({"model": "series-rl", "r": 25, "l": 4.0000000000000001e-08})" << R"({"kind": "line", "length": 0.125, "unit": "wavelength", "loss_db": 0.75})";
        QTest::newRow("series-rc") << R"({"model": "series-rc", "r": 25, "c": 3.9800000000000001e-11})" << R"({"kind": "series-l", "value": 1.2e-08, "q": 35})";
        QTest::newRow("series-rlc") << R"({"model": "series-rlc", "r": 0, "l": 4.0000000000000001e-08, "c": 3.9800000000000001e-11})" << R"({"kind": "open-stub", "z0": 75, "length": 30, "unit": "degree", "loss_db": 0})";
        QTest::newRow("parallel-rl") << R"({"model": "parallel-rl", "r": 200, "l": 9.9999999999999995e-08})" << R"({"kind": "short-stub", "length": 0.20000000000000001, "unit": "m", "velocity": 0.66000000000000003, "loss_db": 2.5})";
        QTest::newRow("parallel-rc") << R"({"model": "parallel-rc", "r": 200, "c": 9.9999999999999998e-13})" << R"({"kind": "shunt-c", "value": 4.6999999999999998e-12, "q": 0.5})";
        QTest::newRow("parallel-rlc") << R"({"model": "parallel-rlc", "r": 200, "l": 9.9999999999999995e-08, "c": 9.9999999999999998e-13})" << R"({"kind": "shunt-l", "value": 3.3000000000000002e-09, "q": 120})";
        // clang-format on
    }
    void newFieldsRoundTrip()
    {
        QFETCH(QString, load);
        QFETCH(QString, element);
        // This text is both the input and the expected output. It covers 17-digit numbers such as
        // 4.0000000000000001e-08, frequencies as plain integers, the frequency object on one line,
        // and one element per indented line.
        const std::string expected = "{\n"
                                     "    \"format\": \"smithchart-design\",\n"
                                     "    \"version\": 1,\n"
                                     "    \"z0\": 50,\n"
                                     "    \"frequency\": {\"design\": 100000000, \"start\": 50000000, \"stop\": "
                                     "150000000, \"points\": 201},\n"
                                     "    \"load\": "
            + load.toStdString()
            + ",\n"
              "    \"elements\": [\n"
              "        "
            + element.toStdString()
            + "\n"
              "    ]\n"
              "}\n";
        DesignReadResult r = parseDesign(expected, "good.json");
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(QString::fromStdString(designToJson(r.design)), QString::fromStdString(expected));
        // The design that was read must also pass designProblem.
        QVERIFY(!designProblem(r.design));
        // A field's absence is kept apart from its value: a loss of 0 dB is written, an ideal part has no Q.
        const Element &e = r.design.elements.front();
        // Rows whose text holds loss_db must read a loss, and the others must not.
        QCOMPARE(e.lossDb.has_value(), element.contains("loss_db"));
        // The key is searched with its quotes, so only a "q" key counts.
        QCOMPARE(e.q.has_value(), element.contains("\"q\""));
    }

    // A file without the new fields keeps its layout: the design of the format's
    // page as the program writes it.
    void oldFilesUnchanged()
    {
        // The elements carry no loss or Q, and the load is given as plain r and x. Parsing and
        // writing must give back these bytes.
        const std::string old
            = "{\n"
              "    \"format\": \"smithchart-design\",\n"
              "    \"version\": 1,\n"
              "    \"z0\": 50,\n"
              "    \"frequency\": {\"design\": 100000000, \"start\": 50000000, \"stop\": "
              "150000000, \"points\": 201},\n"
              "    \"load\": {\"r\": 25, \"x\": -30},\n"
              "    \"elements\": [\n"
              "        {\"kind\": \"series-l\", \"value\": 1.2e-08},\n"
              "        {\"kind\": \"shunt-c\", \"value\": 4.6999999999999998e-12},\n"
              "        {\"kind\": \"line\", \"z0\": 50, \"length\": 0.125, \"unit\": "
              "\"wavelength\"},\n"
              "        {\"kind\": \"short-stub\", \"z0\": 50, \"length\": 30, \"unit\": "
              "\"degree\"},\n"
              "        {\"kind\": \"line\", \"z0\": 75, \"length\": 0.20000000000000001, \"unit\": \"m\", "
              "\"velocity\": 0.66000000000000003}\n"
              "    ]\n"
              "}\n";
        DesignReadResult r = parseDesign(old, "old.json");
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(QString::fromStdString(designToJson(r.design)), QString::fromStdString(old));
        // Reading must not give any of these elements a loss or a Q.
        for (const Element &e : r.design.elements)
            QVERIFY(!e.lossDb && !e.q);
    }

    // A field changes the design: two designs apart only by it differ.
    void fieldsCount()
    {
        // Two parts that differ only by a Q must compare unequal.
        Element a = Element::lumped(ElementKind::SeriesL, 1e-8), b = a;
        b.q = 50;
        QVERIFY(!(a == b));
        Element c = Element::line(ElementKind::Line, 0.1, LengthUnit::Wavelength), d = c;
        // A loss of 0 dB counts as set, so it differs from no loss at all.
        d.lossDb = 0.0;
        QVERIFY(!(c == d));
        Design x, y;
        x.load = circuit(LoadModel::SeriesRC, 25, 1e-9, 1e-12);
        y.load = circuit(LoadModel::SeriesRC, 25, 2e-9, 1e-12); // the inductance is no part of it
        // The designs are equal although their inductances differ, because series-rc uses only r
        // and c.
        QVERIFY(x == y);
        y.load = circuit(LoadModel::SeriesRLC, 25, 2e-9, 1e-12);
        // series-rlc brings the inductance in, so the two designs now differ.
        QVERIFY(x != y);
    }
};

// The slots run under a core application without a GUI.
QTEST_GUILESS_MAIN(TestDesignCircuits)
#include "tst_design_circuits.moc"
