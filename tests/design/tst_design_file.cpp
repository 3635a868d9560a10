// The design file: what a good file holds, one message for each kind of bad
// file, the round trip, and saves that fail without touching the old file.
#include "design_file.h"
#include "json.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace smith::design;

namespace {

// The example every design tool should be able to write.
const char *const example = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 5e7, "stop": 1.5e8, "points": 201},
 "load": {"r": 25, "x": -30},
 "elements": [{"kind": "series-l", "value": 1.2e-8}, {"kind": "shunt-c", "value": 4.7e-12},
  {"kind": "line", "z0": 50, "length": 0.125, "unit": "wavelength"},
  {"kind": "short-stub", "z0": 50, "length": 30, "unit": "degree"},
  {"kind": "line", "z0": 75, "length": 0.2, "unit": "m", "velocity": 0.66}]}
)";

// An amplifier: the GaAs FET of the course typed in, a network on each side.
const char *const amplifier = R"({"format": "smithchart-design", "version": 2, "z0": 50,
 "frequency": {"design": 4e9, "start": 3e9, "stop": 5e9, "points": 21},
 "device": {"s11": [0.72, -116], "s21": [2.6, 76], "s12": [0.03, 57], "s22": [0.73, -54],
  "noise": {"nf_min_db": 1.6, "gamma_opt": [0.62, 100], "rn": 20}},
 "input": [{"kind": "shunt-c", "value": 1.5e-12}, {"kind": "series-l", "value": 2.2e-9}],
 "output": [{"kind": "short-stub", "length": 0.1, "unit": "wavelength"}, {"kind": "line", "length": 30, "unit": "degree"}]}
)";

// Gives a file's whole content, or an empty array when the file cannot be opened. A save that left
// no file then fails a comparison instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files in a folder, hidden ones too (the temporary file of a save is hidden),
// pipes, devices and links that lead nowhere too.
QStringList entries(const QString &folder)
{
    // Dot and dot-dot are left out, so an untouched folder lists exactly the names a test made.
    // Tests compare these lists before and after a save to show that no temporary file or
    // replacement was left beside the target.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Builds a design that uses every element kind and the edges of the number ranges: a resistance of
// 0, values of 1e-300 and 1e300, a line of length 0, the largest point count of 1000000, and a
// reactance of -1/3 that needs all 17 digits. The round-trip, save, locale and damage tests reuse
// it as a design that is valid yet hard to write back exactly.
Design everyKind()
{
    Design d;
    d.z0 = 75;
    d.f0 = 2.45e9;
    d.sweep = {1e9, 4e9, 1000000};
    // A load resistance of 0 is accepted, since the reader refuses only negative ones (see "load
    // resistance negative"). -1/3 has no short decimal form.
    d.load = ImpedanceLoad{0, -1.0 / 3};
    // Element::line takes kind, length, unit, then an optional line impedance and a velocity
    // factor, as the comparisons with the example show. The open stub sets its own 35.5; the short
    // stub leaves the impedance empty and gives a velocity of 0.7 for its length in metres.
    d.elements = {
        Element::lumped(ElementKind::SeriesR, 0),
        Element::lumped(ElementKind::SeriesL, 1e-300),
        Element::lumped(ElementKind::SeriesC, 0.1),
        Element::lumped(ElementKind::ShuntR, 1e300),
        Element::lumped(ElementKind::ShuntL, 3.3e-9),
        Element::lumped(ElementKind::ShuntC, 2.2e-12),
        Element::line(ElementKind::Line, 0.0, LengthUnit::Wavelength),
        Element::line(ElementKind::OpenStub, 123.456, LengthUnit::Degree, 35.5),
        Element::line(ElementKind::ShortStub, 0.01, LengthUnit::Metre, std::nullopt, 0.7),
    };
    return d;
}

} // namespace

// Qt Test runs each private slot as one test; a slot with a matching _data slot runs once per row
// added there, and QFETCH reads that row's columns by name and type.
class TestDesignFile : public QObject
{
    Q_OBJECT
private slots:
    // Parses the example from memory: exponent-form numbers, the sweep, an impedance load, lumped
    // elements, and line elements with their impedance, unit and velocity factor, all carried into
    // Design values.
    void theExampleReads()
    {
        DesignReadResult r = parseDesign(example, "example.json");
        QVERIFY2(r.ok, r.error.c_str());
        const Design &d = r.design;
        QCOMPARE(d.z0, 50.0);
        QCOMPARE(d.f0, 1e8);
        QVERIFY(d.sweep == (Sweep{5e7, 1.5e8, 201}));
        QVERIFY(std::get<ImpedanceLoad>(d.load) == (ImpedanceLoad{25, -30}));
        QCOMPARE(d.elements.size(), std::size_t(5));
        QVERIFY(d.elements[0] == Element::lumped(ElementKind::SeriesL, 1.2e-8));
        // The file writes "z0": 50 on this stub, so the element is compared with an impedance of
        // 50.0 set, not with one left empty.
        QVERIFY(d.elements[3] == Element::line(ElementKind::ShortStub, 30, LengthUnit::Degree, 50.0));
        QVERIFY(d.elements[4] == Element::line(ElementKind::Line, 0.2, LengthUnit::Metre, 75.0, 0.66));
    }

    // Each row names a piece of the example, what replaces it, and the whole message expected.
    // JSON-layer messages give a line and a column in bytes, counted from 1. Design-layer messages
    // give the path of fields instead, such as "frequency", "stop".
    void badFiles_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // Rows that use `all` as "from" replace the whole text, which is how empty input, text
        // that is not JSON, and text after the value are tried.
        const QString all = example;
        // clang-format off
        QTest::newRow("empty") << all << "" << "bad.json: not a design file: line 1, column 1: no JSON value (the text is empty)";
        QTest::newRow("not JSON") << all << "Z0 = 50\n" << "bad.json: not a design file: line 1, column 1: expected a JSON value, found 'Z'";
        QTest::newRow("a name missing") << "5e7, \"stop\"" << "5e7," << "bad.json: not a design file: line 2, column 44: expected a name in double quotes, found ':'";
        QTest::newRow("a trailing comma") << "\"points\": 201}" << "\"points\": 201,}" << "bad.json: not a design file: line 2, column 74: expected a name in double quotes, found '}'";
        QTest::newRow("a comment") << "{\"format\"" << "// design\n{\"format\"" << "bad.json: not a design file: line 1, column 1: expected a JSON value, found '/'";
        QTest::newRow("a name twice") << "\"z0\": 50," << "\"z0\": 50, \"z0\": 50," << "bad.json: not a design file: line 1, column 57: the name \"z0\" appears twice";
        QTest::newRow("a number out of range") << "\"z0\": 50" << "\"z0\": 1e400" << "bad.json: not a design file: line 1, column 53: the number 1e400 is out of range";
        // JSON numbers do not allow a 0 followed by digits. The reader takes the 0 at column 53 as
        // the whole number and then meets the 5.
        QTest::newRow("a number with a leading zero") << "\"z0\": 50" << "\"z0\": 050" << "bad.json: not a design file: line 1, column 54: expected ',' or '}', found '5'";
        QTest::newRow("text after the value") << all << all + "{}" << "bad.json: not a design file: line 8, column 1: unexpected text after the JSON value";
        // The bad byte is put in by badFiles after the text becomes UTF-8. The @FF@ marker keeps
        // this row a plain QString.
        QTest::newRow("invalid UTF-8") << "\"wavelength\"" << "\"wave@FF@\"" << "bad.json: not a design file: line 5, column 60: the text is not valid UTF-8";
        QTest::newRow("not an object") << all << "[1, 2]" << "bad.json: must be an object, not an array";
        QTest::newRow("another format") << "\"smithchart-design\"" << "\"touchstone\"" << "bad.json: \"format\": must be \"smithchart-design\"";
        QTest::newRow("a later version") << "\"version\": 1" << "\"version\": 3" << "bad.json: \"version\": version 3 is not supported (this program reads version 1)";
        // The matching reader knows version 2 and names it as an amplifier, unlike version 3,
        // which it calls unsupported.
        QTest::newRow("an amplifier") << "\"version\": 1" << "\"version\": 2" << "bad.json: \"version\": version 2 is an amplifier design, not a matching design (version 1)";
        QTest::newRow("an unknown field") << "\"z0\": 50," << "\"z0\": 50, \"colour\": \"red\"," << "bad.json: \"colour\": is not a field of this object";
        // An empty replacement removes the field together with its comma, so the text stays valid
        // JSON and only the missing field is reported.
        QTest::newRow("z0 missing") << "\"z0\": 50," << "" << "bad.json: \"z0\": is missing";
        QTest::newRow("z0 as text") << "\"z0\": 50" << "\"z0\": \"50\"" << "bad.json: \"z0\": must be a number, not a string";
        QTest::newRow("z0 of 0") << "\"z0\": 50" << "\"z0\": 0" << "bad.json: \"z0\": must be a positive number";
        QTest::newRow("design frequency negative") << "\"design\": 1e8" << "\"design\": -1e8" << "bad.json: \"frequency\", \"design\": must be a positive number";
        QTest::newRow("stop at start") << "\"stop\": 1.5e8" << "\"stop\": 5e7" << "bad.json: \"frequency\", \"stop\": must be greater than \"start\"";
        QTest::newRow("stop below start") << "\"stop\": 1.5e8" << "\"stop\": 1e7" << "bad.json: \"frequency\", \"stop\": must be greater than \"start\"";
        // Near 1e8, neighbouring doubles lie about 1.5e-8 apart, so 100000000.00000001 reads as
        // the next double above start. Stop is then greater than start, but far less than 0.1 Hz
        // above it (1e-9 of 1e8). That is why this message appears rather than "must be greater".
        QTest::newRow("a span of one rounding step") << "\"start\": 5e7, \"stop\": 1.5e8" << "\"start\": 1e8, \"stop\": 100000000.00000001" << "bad.json: \"frequency\", \"stop\": must lie above \"start\" by at least 1e-9 of itself";
        // A stop 0.0999 Hz above a start of 1e8 falls just under the 0.1 Hz the 1e-9 rule asks
        // for.
        QTest::newRow("a span just below 1e-9") << "\"start\": 5e7, \"stop\": 1.5e8" << "\"start\": 1e8, \"stop\": 100000000.0999" << "bad.json: \"frequency\", \"stop\": must lie above \"start\" by at least 1e-9 of itself";
        // The largest double is a valid JSON number, so it gets past the JSON layer and is refused
        // by the frequency range instead.
        QTest::newRow("the largest stop") << "\"stop\": 1.5e8" << "\"stop\": 1.7976931348623157e308" << "bad.json: \"frequency\", \"stop\": must lie from 1 mHz to 1 PHz (1e-3 to 1e15 Hz)";
        QTest::newRow("a stop above 1 PHz") << "\"stop\": 1.5e8" << "\"stop\": 1.000000000000001e15" << "bad.json: \"frequency\", \"stop\": must lie from 1 mHz to 1 PHz (1e-3 to 1e15 Hz)";
        // 5e-324, the smallest positive double, passes the positive check but not the 1 mHz lower
        // limit.
        QTest::newRow("the smallest design frequency") << "\"design\": 1e8" << "\"design\": 5e-324" << "bad.json: \"frequency\", \"design\": must lie from 1 mHz to 1 PHz (1e-3 to 1e15 Hz)";
        QTest::newRow("a start below 1 mHz") << "\"start\": 5e7" << "\"start\": 9.99e-4" << "bad.json: \"frequency\", \"start\": must lie from 1 mHz to 1 PHz (1e-3 to 1e15 Hz)";
        QTest::newRow("one point") << "\"points\": 201" << "\"points\": 1" << "bad.json: \"frequency\", \"points\": must be a whole number from 2 to 1000000";
        QTest::newRow("too many points") << "\"points\": 201" << "\"points\": 1000001" << "bad.json: \"frequency\", \"points\": must be a whole number from 2 to 1000000";
        // 20.5 lies between 2 and 1000000 but is not whole, and gets the same message as a count
        // out of range.
        QTest::newRow("a fraction of a point") << "\"points\": 201" << "\"points\": 20.5" << "bad.json: \"frequency\", \"points\": must be a whole number from 2 to 1000000";
        QTest::newRow("frequency not an object") << "{\"design\": 1e8, \"start\": 5e7, \"stop\": 1.5e8, \"points\": 201}" << "1e8" << "bad.json: \"frequency\": must be an object, not a number";
        QTest::newRow("load resistance negative") << "\"r\": 25" << "\"r\": -25" << "bad.json: \"load\", \"r\": must be a number of 0 or more";
        QTest::newRow("load reactance missing") << ", \"x\": -30" << "" << "bad.json: \"load\", \"x\": is missing";
        // A load with "touchstone" is read as measured, so "r" and "x" are no longer asked for and
        // the missing "port" is what gets reported.
        QTest::newRow("measured load without a port") << "\"r\": 25, \"x\": -30" << "\"touchstone\": \"a.s1p\"" << "bad.json: \"load\", \"port\": is missing";
        QTest::newRow("measured load with a NUL in its path") << "\"r\": 25, \"x\": -30" << "\"touchstone\": \"good.s1p\\u0000.s1p\", \"port\": 1" << "bad.json: \"load\", \"touchstone\": must not hold the character \\u0000";
        // The text is "1" followed by a million zeros. The message quotes only the first 40
        // characters of the number and then an ellipsis, so it stays one short line.
        QTest::newRow("a number of a million digits") << "\"z0\": 50" << "\"z0\": 1" + QString(1000000, '0') << "bad.json: not a design file: line 1, column 53: the number 1" + QString(39, '0') + "… is out of range";
        QTest::newRow("measured load of port 0") << "\"r\": 25, \"x\": -30" << "\"touchstone\": \"a.s1p\", \"port\": 0" << "bad.json: \"load\", \"port\": must be a whole number from 1";
        QTest::newRow("cut short") << all << all.left(all.size() - 3) << "bad.json: not a design file: line 7, column 75: expected ',' or ']' but the text ends";
        // `all.mid` takes everything from "elements" to the end, including the file's closing
        // brace. The row puts that brace and the line break back.
        QTest::newRow("elements as a number") << all.mid(all.indexOf("\"elements\"")) << "\"elements\": 5}\n" << "bad.json: \"elements\": must be an array, not a number";
        // Elements are counted from 1 in messages, so the shunt capacitor is element 2.
        QTest::newRow("an element not an object") << "{\"kind\": \"shunt-c\", \"value\": 4.7e-12}" << "4.7e-12" << "bad.json: element 2: must be an object, not a number";
        QTest::newRow("an unknown kind") << "\"shunt-c\"" << "\"shunt-x\"" << "bad.json: element 2, \"kind\": \"shunt-x\" is not a kind of element (series-r, series-l, series-c, shunt-r, shunt-l, shunt-c, line, open-stub, short-stub)";
        QTest::newRow("a kind missing") << "\"kind\": \"shunt-c\", " << "" << "bad.json: element 2, \"kind\": is missing";
        QTest::newRow("a value missing") << ", \"value\": 4.7e-12" << "" << "bad.json: element 2, \"value\": is missing";
        QTest::newRow("a value as text") << "4.7e-12" << "\"4.7 pF\"" << "bad.json: element 2, \"value\": must be a number, not a string";
        QTest::newRow("a negative inductance") << "1.2e-8" << "-1.2e-8" << "bad.json: element 1, \"value\": must be a positive number";
        QTest::newRow("a capacitance of 0") << "4.7e-12" << "0" << "bad.json: element 2, \"value\": must be a positive number";
        // The first element becomes a shunt resistor. A resistance may be 0 (see everyKind) but
        // not -1, while inductance and capacitance must be above 0.
        QTest::newRow("a negative resistance") << "{\"kind\": \"series-l\", \"value\": 1.2e-8}" << "{\"kind\": \"shunt-r\", \"value\": -1}" << "bad.json: element 1, \"value\": must be a number of 0 or more";
        QTest::newRow("a length field on a lumped element") << "\"value\": 4.7e-12" << "\"value\": 4.7e-12, \"length\": 1" << "bad.json: element 2, \"length\": is not a field of this object";
        QTest::newRow("a line of 0 Ω") << "\"z0\": 75" << "\"z0\": 0" << "bad.json: element 5, \"z0\": must be a positive number";
        QTest::newRow("a negative length") << "\"length\": 30" << "\"length\": -30" << "bad.json: element 4, \"length\": must be a number of 0 or more";
        QTest::newRow("an unknown unit") << "\"unit\": \"degree\"" << "\"unit\": \"mm\"" << "bad.json: element 4, \"unit\": \"mm\" is not a unit of length (wavelength, degree, m)";
        QTest::newRow("a unit missing") << ", \"unit\": \"wavelength\"" << "" << "bad.json: element 3, \"unit\": is missing";
        QTest::newRow("a velocity above 1") << "\"velocity\": 0.66" << "\"velocity\": 1.5" << "bad.json: element 5, \"velocity\": must be a number above 0 and at most 1";
        QTest::newRow("a velocity for wavelengths") << "\"unit\": \"wavelength\"" << "\"unit\": \"wavelength\", \"velocity\": 0.66" << "bad.json: element 3, \"velocity\": belongs only to a length in \"m\"";
        // clang-format on
    }
    // Applies one row to the example and parses the result. A failed parse must also leave the
    // design at its default, so a caller never gets a half-read design.
    void badFiles()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QString text = QString(example);
        // A "from" that does not occur would leave the example unchanged and test nothing, so the
        // row stops here.
        QVERIFY2(text.contains(from), "the row changes nothing");
        text.replace(text.indexOf(from), from.size(), to);
        QByteArray bytes = text.toUtf8();
        // The swap is done on the bytes after the UTF-8 conversion, because a QString cannot hold
        // a byte that is not UTF-8.
        bytes.replace("@FF@", "\xff"); // a byte that is never UTF-8
        DesignReadResult r = parseDesign(bytes.toStdString(), "bad.json");
        QVERIFY(!r.ok);
        QCOMPARE(QString::fromStdString(r.error), message);
        QVERIFY(r.design == Design());
    }

    void theAmplifierReads()
    {
        AnyDesignReadResult r = parseAnyDesign(amplifier, "amplifier.json");
        QVERIFY2(r.ok, r.error.c_str());
        QVERIFY(r.isAmplifier());
        const AmplifierDesign &d = std::get<AmplifierDesign>(r.design);
        QCOMPARE(d.z0, 50.0);
        QCOMPARE(d.f0, 4e9);
        QVERIFY(d.sweep == (Sweep{3e9, 5e9, 21}));
        // Four [magnitude, angle] pairs make a TypedDevice. The noise block gives the minimum
        // noise figure in dB, the optimum reflection as another pair, and the noise resistance.
        const TypedDevice &t = std::get<TypedDevice>(d.device);
        QVERIFY(t.s11 == (Polar{0.72, -116}));
        QVERIFY(t.s21 == (Polar{2.6, 76}));
        QVERIFY(t.s12 == (Polar{0.03, 57}));
        QVERIFY(t.s22 == (Polar{0.73, -54}));
        QVERIFY(t.noise == (TypedNoise{1.6, Polar{0.62, 100}, 20}));
        QCOMPARE(d.input.size(), std::size_t(2));
        QVERIFY(d.input[0] == Element::lumped(ElementKind::ShuntC, 1.5e-12));
        // This output line has no "z0" in the file, so it is compared with an element built
        // without the impedance argument.
        QVERIFY(d.output[1] == Element::line(ElementKind::Line, 30, LengthUnit::Degree));

        // A matching design through the same reader is a matching design.
        AnyDesignReadResult m = parseAnyDesign(example, "example.json");
        QVERIFY2(m.ok, m.error.c_str());
        QVERIFY(!m.isAmplifier());
        // parseAnyDesign reads a version 1 file exactly as parseDesign does, so either reader can
        // open a matching design.
        QVERIFY(std::get<Design>(m.design) == parseDesign(example, "example.json").design);
    }

    // Same scheme as badFiles_data, applied to the amplifier text. Element paths here begin with
    // "input" or "output" before the element number.
    void badAmplifiers_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        const QString all = amplifier;
        // clang-format off
        QTest::newRow("a later version") << "\"version\": 2" << "\"version\": 3" << "bad.json: \"version\": version 3 is not supported (this program reads versions 1 and 2)";
        // 1.5 is a number but neither version; the message differs from the one for a whole
        // version above 2.
        QTest::newRow("a version between") << "\"version\": 2" << "\"version\": 1.5" << "bad.json: \"version\": must be 1 or 2";
        QTest::newRow("another format") << "\"smithchart-design\"" << "\"touchstone\"" << "bad.json: \"format\": must be \"smithchart-design\"";
        QTest::newRow("a load in an amplifier") << "\"z0\": 50," << "\"z0\": 50, \"load\": {\"r\": 50, \"x\": 0}," << "bad.json: \"load\": is not a field of this object";
        // The span runs from "device" up to where "input" starts, taking the whole device object,
        // its comma and the line break, so the rest stays valid JSON.
        QTest::newRow("device missing") << all.mid(all.indexOf("\"device\""), all.indexOf("\"input\"") - all.indexOf("\"device\"")) << "" << "bad.json: \"device\": is missing";
        // The span starts at the device object's opening brace and runs through its closing brace
        // and comma (the + 2). "5," therefore keeps the comma before "input".
        QTest::newRow("device not an object") << all.mid(all.indexOf("{\"s11\""), all.indexOf("},\n \"input\"") + 2 - all.indexOf("{\"s11\"")) << "5," << "bad.json: \"device\": must be an object, not a number";
        // The unknown name is reported, not the missing "input", so unknown fields are found
        // before required ones are checked.
        QTest::newRow("input missing") << "\"input\"" << "\"inputs\"" << "bad.json: \"inputs\": is not a field of this object";
        // chopped(2) drops the file's final brace and line break from the span, so only the output
        // array is replaced.
        QTest::newRow("output not an array") << all.mid(all.indexOf("[{\"kind\": \"short-stub\"")).chopped(2) << "{}" << "bad.json: \"output\": must be an array, not an object";
        QTest::newRow("s11 missing") << "\"s11\": [0.72, -116], " << "" << "bad.json: \"device\", \"s11\": is missing";
        QTest::newRow("s21 as a number") << "[2.6, 76]" << "2.6" << "bad.json: \"device\", \"s21\": must be an array, not a number";
        QTest::newRow("s21 of one number") << "[2.6, 76]" << "[2.6]" << "bad.json: \"device\", \"s21\": must be [magnitude, angle in degrees], two numbers";
        QTest::newRow("s21 of three numbers") << "[2.6, 76]" << "[2.6, 76, 0]" << "bad.json: \"device\", \"s21\": must be [magnitude, angle in degrees], two numbers";
        QTest::newRow("s21 of text") << "[2.6, 76]" << "[\"2.6\", 76]" << "bad.json: \"device\", \"s21\": must be [magnitude, angle in degrees], two numbers";
        QTest::newRow("s21 of 0") << "[2.6, 76]" << "[0, 76]" << "bad.json: \"device\", \"s21\": its magnitude must be above 0 (a device that passes nothing amplifies nothing)";
        QTest::newRow("s12 negative") << "[0.03, 57]" << "[-0.03, 57]" << "bad.json: \"device\", \"s12\": its magnitude must be a number of 0 or more";
        QTest::newRow("an unknown device field") << "\"s22\": [0.73, -54]," << "\"s22\": [0.73, -54], \"s33\": [0, 0]," << "bad.json: \"device\", \"s33\": is not a field of this object";
        // A device is either a file or typed S-parameters. Once "touchstone" is present, "s11"
        // counts as an unknown field.
        QTest::newRow("a file and S-parameters") << "\"s11\": [0.72, -116]," << "\"touchstone\": \"fet.s2p\", \"s11\": [0.72, -116]," << "bad.json: \"device\", \"s11\": is not a field of this object";
        QTest::newRow("a file named by nothing") << all.mid(all.indexOf("{\"s11\""), all.indexOf("},\n \"input\"") + 2 - all.indexOf("{\"s11\"")) << "{\"touchstone\": \"\"}," << "bad.json: \"device\", \"touchstone\": must name a file";
        QTest::newRow("a file name with a NUL") << all.mid(all.indexOf("{\"s11\""), all.indexOf("},\n \"input\"") + 2 - all.indexOf("{\"s11\"")) << "{\"touchstone\": \"fet\\u0000.s2p\"}," << "bad.json: \"device\", \"touchstone\": must not hold the character \\u0000";
        QTest::newRow("a file name as a number") << all.mid(all.indexOf("{\"s11\""), all.indexOf("},\n \"input\"") + 2 - all.indexOf("{\"s11\"")) << "{\"touchstone\": 2}," << "bad.json: \"device\", \"touchstone\": must be a string, not a number";
        QTest::newRow("noise not an object") << "{\"nf_min_db\": 1.6, \"gamma_opt\": [0.62, 100], \"rn\": 20}" << "1.6" << "bad.json: \"device\", \"noise\": must be an object, not a number";
        QTest::newRow("noise figure missing") << "\"nf_min_db\": 1.6, " << "" << "bad.json: \"device\", \"noise\", \"nf_min_db\": is missing";
        QTest::newRow("noise figure below 0 dB") << "\"nf_min_db\": 1.6" << "\"nf_min_db\": -0.1" << "bad.json: \"device\", \"noise\", \"nf_min_db\": must be a number of 0 or more";
        // The optimum reflection must lie strictly inside the unit circle, so a magnitude of
        // exactly 1 is refused.
        QTest::newRow("optimum reflection on the rim") << "[0.62, 100]" << "[1, 100]" << "bad.json: \"device\", \"noise\", \"gamma_opt\": its magnitude must be below 1";
        QTest::newRow("noise resistance of 0") << "\"rn\": 20" << "\"rn\": 0" << "bad.json: \"device\", \"noise\", \"rn\": must be a positive number";
        QTest::newRow("noise resistance missing") << ", \"rn\": 20" << "" << "bad.json: \"device\", \"noise\", \"rn\": is missing";
        QTest::newRow("an unknown noise field") << "\"rn\": 20" << "\"rn\": 20, \"gn\": 0.01" << "bad.json: \"device\", \"noise\", \"gn\": is not a field of this object";
        QTest::newRow("a frequency out of range") << "\"stop\": 5e9" << "\"stop\": 5e15" << "bad.json: \"frequency\", \"stop\": must lie from 1 mHz to 1 PHz (1e-3 to 1e15 Hz)";
        QTest::newRow("stop below start") << "\"stop\": 5e9" << "\"stop\": 2e9" << "bad.json: \"frequency\", \"stop\": must be greater than \"start\"";
        QTest::newRow("z0 of 0") << "\"z0\": 50" << "\"z0\": 0" << "bad.json: \"z0\": must be a positive number";
        QTest::newRow("an input element of an unknown kind") << "\"series-l\"" << "\"series-x\"" << "bad.json: \"input\", element 2, \"kind\": \"series-x\" is not a kind of element (series-r, series-l, series-c, shunt-r, shunt-l, shunt-c, line, open-stub, short-stub)";
        QTest::newRow("an input element of no value") << "\"value\": 1.5e-12" << "\"value\": 0" << "bad.json: \"input\", element 1, \"value\": must be a positive number";
        QTest::newRow("an output line of negative length") << "\"length\": 30" << "\"length\": -30" << "bad.json: \"output\", element 2, \"length\": must be a number of 0 or more";
        QTest::newRow("an output element not an object") << "{\"kind\": \"line\", \"length\": 30, \"unit\": \"degree\"}" << "null" << "bad.json: \"output\", element 2: must be an object, not null";
        QTest::newRow("not JSON") << all << all.left(all.size() - 4) << "bad.json: not a design file: line 6, column 121: expected ',' or '}' but the text ends";
        // clang-format on
    }
    // Like badFiles, but through the reader that accepts both versions. The design is not compared
    // on failure.
    void badAmplifiers()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QString text = QString(amplifier);
        // An empty "from" would be found at position 0, and the row would only put text in front
        // of the file, so it is refused as well.
        QVERIFY2(!from.isEmpty() && text.contains(from), "the row changes nothing");
        text.replace(text.indexOf(from), from.size(), to);
        AnyDesignReadResult r = parseAnyDesign(text.toStdString(), "bad.json");
        QVERIFY(!r.ok);
        QCOMPARE(QString::fromStdString(r.error), message);
    }

    void amplifierRoundTrip_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("typed, with noise and both networks") << 0;
        QTest::newRow("typed, no noise, no networks, numbers of 17 digits") << 1;
        QTest::newRow("measured") << 2;
    }
    // Three amplifiers go through the same checks: valid by amplifierProblem, written and read
    // back equal, written again byte for byte, then saved to disk and opened by both file readers.
    void amplifierRoundTrip()
    {
        QFETCH(int, which);
        AmplifierDesign d;
        if (which == 0) {
            d = std::get<AmplifierDesign>(parseAnyDesign(amplifier, "amplifier.json").design);
        } else if (which == 1) {
            TypedDevice t;
            // 1/3 and -179.99999999999997 both need 17 significant digits to come back to the same
            // double.
            t.s11 = {1.0 / 3, -179.99999999999997};
            // The angle of 1e300 comes back unchanged (compared below), so angles are not wrapped
            // into a range on writing or reading.
            t.s21 = {1e-300, 1e300};
            t.s12 = {0, 0};
            // An s22 magnitude of 1.5 passes amplifierProblem, unlike the noise optimum
            // reflection, which must be below 1.
            t.s22 = {1.5, 0.1 + 0.2};
            d.device = t;
            d.z0 = 0.1 + 0.2;
            // The sweep sits exactly on the limits: 1 mHz, 1 PHz, and the largest point count.
            d.sweep = {1e-3, 1e15, 1000000};
        } else {
            // A path with a space and double quotes checks the string escaping on the way out and
            // back.
            d.device = MeasuredDevice{"fets/ATF \"34143\".s2p", nullptr};
            d.output = everyKind().elements;
        }
        QVERIFY(!amplifierProblem(d));
        const std::string text = amplifierToJson(d);
        AnyDesignReadResult back = parseAnyDesign(text, "saved.json");
        QVERIFY2(back.ok, back.error.c_str());
        QVERIFY(back.isAmplifier());
        QVERIFY(std::get<AmplifierDesign>(back.design) == d);
        // Writing the read-back design gives the same bytes, so saving a file that was just opened
        // leaves its text as it was.
        QCOMPARE(amplifierToJson(std::get<AmplifierDesign>(back.design)), text);

        QTemporaryDir dir;
        const QString path = dir.filePath("amplifier.json");
        std::string error;
        QVERIFY2(saveAmplifierFile(d, path.toStdString(), error), error.c_str());
        // The file on disk holds exactly the text amplifierToJson gives, with nothing added.
        QCOMPARE(readAll(path).toStdString(), text);
        AnyDesignReadResult opened = readAnyDesignFile(path.toStdString());
        QVERIFY2(opened.ok, opened.error.c_str());
        QVERIFY(std::get<AmplifierDesign>(opened.design) == d);
        // The matching design's reader names what it found.
        const DesignReadResult asMatching = readDesignFile(path.toStdString());
        QVERIFY(!asMatching.ok);
        QCOMPARE(asMatching.error,
            path.toStdString() + ": \"version\": version 2 is an amplifier design, not a matching design (version 1)");
    }

    // A default AmplifierDesign writes s21 as [1, 0], a magnitude that meets the "above 0" rule
    // for s21.
    void savedAmplifierLayout()
    {
        // A one-port design is still written as version 1, an amplifier as version 2.
        QVERIFY(designToJson(Design()).find("\"version\": 1,") != std::string::npos);
        const std::string text = amplifierToJson(AmplifierDesign());
        QVERIFY(text.find("\"version\": 2,") != std::string::npos);
        QVERIFY(text.find("\"s21\": [1, 0]") != std::string::npos);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("the example") << 0;
        QTest::newRow("every kind, extreme numbers") << 1;
        QTest::newRow("a measured load, no elements") << 2;
    }
    // Three matching designs go through writing, reading back, writing again, saving and opening.
    // For each, the folder must end up holding only the saved file.
    void roundTrip()
    {
        QFETCH(int, which);
        Design d;
        if (which == 0) {
            d = parseDesign(example, "example.json").design;
        } else if (which == 1) {
            d = everyKind();
        } else {
            MeasuredLoad m;
            // The quotes and space in the path must survive escaping. Port 3 shows that ports are
            // not limited to 1 or 2.
            m.path = "measurements/ring slot \"A\".s1p";
            m.port = 3;
            d.load = m;
        }
        QVERIFY(!designProblem(d));
        std::string text = designToJson(d);
        DesignReadResult back = parseDesign(text, "saved.json");
        QVERIFY2(back.ok, back.error.c_str());
        QVERIFY(back.design == d);
        // A second write of the read-back design must give the same bytes, so nothing drifts over
        // repeated saves.
        QCOMPARE(designToJson(back.design), text);

        QTemporaryDir dir;
        QString path = dir.filePath("design.json");
        std::string error;
        QVERIFY2(saveDesignFile(d, path.toStdString(), error), error.c_str());
        QCOMPARE(readAll(path).toStdString(), text);
        DesignReadResult opened = readDesignFile(path.toStdString());
        QVERIFY2(opened.ok, opened.error.c_str());
        QVERIFY(opened.design == d);
        // Only design.json remains, so the save's temporary file is gone once the save succeeds.
        QCOMPARE(entries(dir.path()), QStringList{"design.json"});
    }

    void numbersAreExact()
    {
        // Numbers that need all 17 digits come back to the last bit.
        Design d = everyKind();
        // 0.1 + 0.2 is the double whose shortest round-trip text is 0.30000000000000004. Finding
        // that text shows the writer keeps all 17 digits where they are needed.
        d.z0 = 0.1 + 0.2;
        // elements[2] is the series capacitor of everyKind, so 1/3 replaces its value of 0.1.
        d.elements[2].value = 1.0 / 3.0;
        std::string text = designToJson(d);
        QVERIFY(text.find("0.30000000000000004") != std::string::npos);
        QVERIFY(parseDesign(text, "x").design == d);
    }

    // The edges of what a design may use: 1 mHz to 1 PHz, and a sweep at
    // least 1e-9 of its stop wide.
    void frequencyLimits_data()
    {
        // The "problem" column holds designProblem's text, which has no file name in front. An
        // empty string means the design is accepted.
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        QTest::addColumn<QString>("problem");
        const QString range = "must lie from 1 mHz to 1 PHz (1e-3 to 1e15 Hz)";
        const QString narrow = "\"frequency\", \"stop\": must lie above \"start\" by at least 1e-9 of itself";
        QTest::newRow("the lowest") << 1e-3 << 1e-3 << 2e-3 << "";
        QTest::newRow("the highest") << 1e15 << 5e14 << 1e15 << "";
        // For a stop of 1e9 + 2, 1e-9 of the stop is about 1 Hz, and a 2 Hz span clears it. The
        // next row's 0.99 Hz does not.
        QTest::newRow("just wide enough") << 1e9 << 1e9 << 1e9 + 2 << "";
        QTest::newRow("narrower") << 1e9 << 1e9 << 1e9 + 0.99 << narrow;
        QTest::newRow("design below") << 0.999e-3 << 1e-3 << 2e-3 << "\"frequency\", \"design\": " + range;
        QTest::newRow("design above") << 1.1e15 << 5e14 << 1e15 << "\"frequency\", \"design\": " + range;
        QTest::newRow("start below") << 1e6 << 0.5e-3 << 1e8 << "\"frequency\", \"start\": " + range;
        // An infinite stop fails the positive-number check, not the range check, so infinity is
        // never reported as above 1 PHz.
        QTest::newRow("stop infinite") << 1e6 << 1e5 << double(INFINITY)
                                       << "\"frequency\", \"stop\": must be a positive number";
        QTest::newRow("stop above") << 1e6 << 1e5 << 2e15 << "\"frequency\", \"stop\": " + range;
    }
    void frequencyLimits()
    {
        QFETCH(double, f0);
        QFETCH(double, start);
        QFETCH(double, stop);
        QFETCH(QString, problem);
        // Only the frequencies change and the other defaults are valid, so any problem reported
        // concerns frequency.
        Design d;
        d.f0 = f0;
        d.sweep = {start, stop, 201};
        auto p = designProblem(d);
        // When designProblem reports nothing, the empty QString is compared with the rows that
        // expect acceptance.
        QCOMPARE(p ? QString::fromStdString(p->text()) : QString(), problem);
    }

    // Fixes the saved layout byte for byte: four-space indent, the frequency block on one line,
    // each element on its own line at eight spaces, whole numbers written without a point, 1.2e-08
    // with a two-digit exponent, and a final line break.
    void savedFileLayout()
    {
        Design d;
        d.elements = {Element::lumped(ElementKind::SeriesL, 1.2e-8)};
        QCOMPARE(QString::fromStdString(designToJson(d)),
            QString("{\n"
                    "    \"format\": \"smithchart-design\",\n"
                    "    \"version\": 1,\n"
                    "    \"z0\": 50,\n"
                    "    \"frequency\": {\"design\": 100000000, \"start\": 50000000, \"stop\": 150000000, "
                    "\"points\": 201},\n"
                    "    \"load\": {\"r\": 50, \"x\": 0},\n"
                    "    \"elements\": [\n"
                    "        {\"kind\": \"series-l\", \"value\": 1.2e-08}\n"
                    "    ]\n"
                    "}\n"));
    }

    void missingFile()
    {
        // A missing file gives the path, "cannot be opened" and the system's text for the error.
        DesignReadResult r = readDesignFile("/nonexistent/design.json");
        QVERIFY(!r.ok);
        QCOMPARE(
            QString::fromStdString(r.error), "/nonexistent/design.json: cannot be opened: No such file or directory");
        QTemporaryDir dir;
        r = readDesignFile(dir.path().toStdString());
        // A folder gets its own message rather than an open or read error.
        QCOMPARE(QString::fromStdString(r.error), dir.path() + ": is a folder, not a design file");
    }

    // Only a regular file of at most 64 MB and lines of at most 1 MB is read:
    // anything else is refused at once, before it is read whole (a pipe
    // without a writer would keep the read waiting, /dev/zero never ends).
    void readRefusesWhatIsNoDesignFile_data()
    {
        // "kind" chooses what is put at the path. "/dev/zero" is used as it is; the other kinds
        // are made as design.json in a temporary folder.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("a pipe") << "pipe"
                                << ": is a pipe, not a design file";
        QTest::newRow("a character device") << "/dev/zero"
                                            << ": is a character device, not a design file";
        QTest::newRow("a file over 64 MB") << "large"
                                           << ": is larger than 64 MB, too large for a design file";
        QTest::newRow("a line over 1 MB") << "long line"
                                          << ": not a design file: line 3 is longer than 1 MB";
        QTest::newRow("zeros without an end") << "zeros"
                                              << ": not a design file: line 1 is longer than 1 MB";
    }
    void readRefusesWhatIsNoDesignFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString path = kind;
        if (kind != "/dev/zero")
            path = dir.filePath("design.json");
        const QByteArray name = QFile::encodeName(path);
        QFile f(path);
        if (kind == "pipe") {
            // A fifo with no writer: the test only finishes if the reader refuses it without
            // waiting for a writer.
            QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        } else if (kind == "large") {
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 64 << 20 is 67108864 bytes. One byte more is the smallest size past the limit, and
            // the resize makes it without writing any data.
            QVERIFY(f.resize((qint64(64) << 20) + 1)); // sparse: no room taken
        } else if (kind == "long line") {
            std::string text = example;
            text.insert(text.find("\"load\""), std::string((1 << 20) + 1, ' '));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.data(), qint64(text.size()));
        } else if (kind == "zeros") {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(3 << 20, '\0'));
        }
        // Closing flushes what was written before the read. For the pipe and /dev/zero, f was
        // never opened, so closing does nothing.
        f.close();
        const DesignReadResult r = readDesignFile(path.toStdString());
        QVERIFY(!r.ok);
        QCOMPARE(QString::fromStdString(r.error), path + message);
    }

    // Names are looked up as they are read: an object of many names reads in
    // a moment, and a repeated name is still found.
    void manyNames()
    {
        // 200000 names, "n0" up to "n199999", each followed by ", ", all on one line.
        std::string text = "{";
        for (int k = 0; k < 200000; ++k)
            text += "\"n" + std::to_string(k) + "\": 0, ";
        Json v;
        JsonError e;
        QElapsedTimer timer;
        timer.start();
        // With "last" closing the object, the 200001 names are all distinct and the parse
        // succeeds.
        QVERIFY(parseJson(text + "\"last\": 1}", v, e));
        QCOMPARE(v.size(), std::size_t(200001));
        // Repeating the final name checks that a duplicate is still found among all 200000 names
        // before it.
        QVERIFY(!parseJson(text + "\"n199999\": 1}", v, e));
        QCOMPARE(QString::fromStdString(e.what), "the name \"n199999\" appears twice");
        // The text is a single line, so the column is the byte offset plus 1. The repeated name's
        // opening quote follows the text's last byte, at text.size() + 1.
        QCOMPARE(e.column, text.size() + 1);
        // Looking each name up among those before took minutes here.
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    }

    // Tests run as root, where permission bits stop nothing: these saves fail for
    // reasons that hold for root too.
    void saveIntoAFileFails()
    {
        QTemporaryDir dir;
        QString notAFolder = dir.filePath("notes.txt");
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("notes\n");
        f.close();
        std::string error;
        // The path runs through a regular file as if it were a folder. Creating anything there
        // fails with ENOTDIR, and the message ends with the system's text for it.
        std::string path = (notAFolder + "/design.json").toStdString();
        QVERIFY(!saveDesignFile(everyKind(), path, error));
        QCOMPARE(QString::fromStdString(error), QString::fromStdString(path) + ": cannot be written (Not a directory)");
        // The file standing in the way keeps its content, and no temporary file appears beside it.
        QCOMPARE(readAll(notAFolder), QByteArray("notes\n"));
        QCOMPARE(entries(dir.path()), QStringList{"notes.txt"});
    }

    // What is neither a file, a pipe nor a character device stays as it is.
    void saveOverOtherThingsFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("a folder") << "folder"
                                  << ": is a folder, not a file";
        QTest::newRow("a link to a folder") << "link to folder"
                                            << ": is a folder, not a file";
        QTest::newRow("a socket") << "socket"
                                  << ": is a socket, not a file";
    }
    void saveOverOtherThingsFails()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("design.json");
        // folder/inside gives the folder content that must survive. A save that replaced or
        // emptied the folder would lose "inside".
        QVERIFY(QDir(dir.path()).mkpath("folder/inside"));
        if (kind == "folder") {
            // In this row the folder itself is renamed design.json.
            QVERIFY(QDir(dir.path()).rename("folder", "design.json"));
        } else if (kind == "link to folder") {
            // The link holds the relative name "folder", which is resolved from the temporary
            // folder where the link lives.
            QVERIFY(QFile::link("folder", path));
        } else {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(s >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            // sun_path needs room for a terminating NUL, which the zeroed address supplies. A path
            // that fills it cannot be bound, so the test skips.
            if (std::size_t(name.size()) >= sizeof address.sun_path)
                QSKIP("the temporary folder's path is too long for a socket");
            std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
            const bool bound = ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
            ::close(s);
            QVERIFY(bound);
        }
        const QStringList before = entries(dir.path());
        std::string error;
        QVERIFY(!saveDesignFile(everyKind(), path.toStdString(), error));
        QCOMPARE(QString::fromStdString(error), path + message);
        QCOMPARE(entries(dir.path()), before);
        // In the folder row the path itself is the folder; otherwise the folder is still at
        // dir/folder. Either way it must still hold "inside".
        QCOMPARE(entries(kind == "folder" ? path : dir.filePath("folder")), QStringList{"inside"});
        // The link row must keep design.json as a link; in the other rows it was never one.
        QCOMPARE(QFileInfo(path).isSymLink(), kind == "link to folder");
    }

    // A symbolic link stays a link: the file it leads to is replaced (or made)
    // beside that file.
    void saveThroughALink_data()
    {
        QTest::addColumn<QString>("link");   // what design.json leads to
        QTest::addColumn<QString>("target"); // the file written, in the folder
        QTest::newRow("to a file") << "real.json"
                                   << "real.json";
        QTest::newRow("to a link to a file in a folder") << "hop.json"
                                                         << "sub/real.json";
        QTest::newRow("to nothing yet") << "sub/new.json"
                                        << "sub/new.json";
    }
    // real.json and sub/real.json start with "old\n", hop.json leads to sub/real.json, and
    // design.json leads to the row's link. The save goes through design.json.
    void saveThroughALink()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        const QByteArray old = "old\n";
        for (const char *name : {"real.json", "sub/real.json"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        // Link targets are relative, so each is resolved from the folder holding the link:
        // hop.json leads to sub/real.json.
        QVERIFY(QFile::link("sub/real.json", dir.filePath("hop.json")));
        // In the "to nothing yet" row design.json leads to a name that does not exist yet. The
        // save must create sub/new.json rather than replace the link.
        QVERIFY(QFile::link(link, dir.filePath("design.json")));
        const QStringList before = entries(dir.path());
        std::string error;
        QVERIFY2(saveDesignFile(everyKind(), dir.filePath("design.json").toStdString(), error), error.c_str());
        QVERIFY(QFileInfo(dir.filePath("design.json")).isSymLink());
        QCOMPARE(readAll(dir.filePath(target)).toStdString(), designToJson(everyKind()));
        // The top level keeps the same names, so no temporary file was left there. In the first
        // row the written file is itself at the top level and stays under its name.
        QCOMPARE(entries(dir.path()), before);
        // Every file the save did not aim at keeps "old\n". The save followed the whole chain of
        // links and wrote only at its end.
        for (const char *name : {"real.json", "sub/real.json"})
            if (target != name)
                QCOMPARE(readAll(dir.filePath(name)), old);
    }

    // A pipe is written to, not replaced by a file.
    void saveIntoAPipe()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("pipe");
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        // Opened for reading first, so that the save finds a reader.
        const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        std::string error;
        const bool saved = saveDesignFile(Design(), path.toStdString(), error);
        // The buffer is far larger than the default design's text, which savedFileLayout shows in
        // full.
        std::string got(65536, '\0');
        const ssize_t n = ::read(reader, got.data(), got.size());
        ::close(reader);
        QVERIFY2(saved, error.c_str());
        QVERIFY(n > 0);
        got.resize(std::size_t(n));
        QCOMPARE(got, designToJson(Design()));
        struct stat st { };
        // lstat looks at the name itself, so this checks that it is still a fifo and was not
        // swapped for a regular file.
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        QCOMPARE(entries(dir.path()), QStringList{"pipe"});
    }

    // A character device (here one that discards what it gets, as /dev/null
    // does) is written to, not replaced by a file.
    void saveIntoACharacterDevice()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath("null"));
        // Making a device node needs privilege, so the test skips where mknod is refused.
        if (::mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no rights to make a device here");
        // A node can exist and still not open, as on a file system that refuses devices. The probe
        // skips in that case, so the save is not blamed for it.
        const int probe = ::open(path.constData(), O_WRONLY);
        if (probe < 0)
            QSKIP("devices cannot be opened in this folder");
        ::close(probe);
        std::string error;
        QVERIFY2(saveDesignFile(everyKind(), path.toStdString(), error), error.c_str());
        struct stat st { };
        QVERIFY(::lstat(path.constData(), &st) == 0 && S_ISCHR(st.st_mode));
        // The device number matches the one given to mknod, so the node was not replaced by
        // another.
        QCOMPARE(st.st_rdev, makedev(1, 3));
        QCOMPARE(entries(dir.path()), QStringList{"null"});
    }

    // Temporary files a killed save left behind go at the next save to that
    // file once they are an hour old; younger ones (a save at work) and other
    // files stay.
    void staleTemporariesGo()
    {
        QTemporaryDir dir;
        // Each file gets four bytes. The file is then opened again for reading and writing, and
        // its modification time is set back by `age` seconds.
        const auto make = [&](const char *name, int age) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("part");
            f.close();
            const QDateTime then = QDateTime::currentDateTime().addSecs(-age);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(then, QFileDevice::FileModificationTime));
        };
        // Two hours old, and named like a save's temporary for design.json, so the save removes
        // it.
        make(".design.json.smithchart-Ab3xYz", 7200);
        // Only 60 seconds old, so it is taken for a save still at work and kept.
        make(".design.json.smithchart-young1", 60);
        // Old enough, but its name after design.json does not start with the save's marker, so it
        // stays.
        make(".design.json.other-2h-old", 7200);
        // Old and shaped like a save's temporary, but for notes.json. A save to design.json does
        // not touch another file's temporaries.
        make(".notes.json.smithchart-Ab3xYz", 7200);
        std::string error;
        QVERIFY2(saveDesignFile(everyKind(), dir.filePath("design.json").toStdString(), error), error.c_str());
        // The list also shows that the save's own temporary file did not stay behind.
        QCOMPARE(entries(dir.path()),
            (QStringList{".design.json.other-2h-old", ".design.json.smithchart-young1", ".notes.json.smithchart-Ab3xYz",
                "design.json"}));
    }

    // A save killed halfway leaves nothing behind where the file system has
    // files without names.
    void killedSaveLeavesNothing()
    {
        QTemporaryDir dir;
        // O_TMPFILE on the folder tests whether its file system can hold unnamed files. Where it
        // cannot, a killed save could leave a named temporary, so the test skips.
        const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
        if (probe < 0)
            QSKIP("the file system of the temporary folder has no files without names");
        ::close(probe);
        const std::string path = dir.filePath("design.json").toStdString();
        std::string error;
        // A first save, made with no limit, gives the old content that must survive the killed
        // one.
        QVERIFY(saveDesignFile(Design(), path, error));
        const QByteArray old = readAll(dir.filePath("design.json"));
        // The child runs the save under a size limit and dies in the middle of the write; the
        // parent then looks at what is left.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Past 100 bytes the write is met by SIGXFSZ, which ends the process.
            struct rlimit small {
                // Soft and hard limits are both 100 bytes, far below the length of everyKind's
                // text.
                100, 100
            };
            // Resetting SIGXFSZ to its default makes the signal end the child even if the parent
            // had set another handler.
            std::signal(SIGXFSZ, SIG_DFL);
            ::setrlimit(RLIMIT_FSIZE, &small);
            // The child's error string is a copy and goes unread. If the save survived, _exit(0)
            // ends the child without running the test's teardown, and the parent's signal check
            // fails.
            saveDesignFile(everyKind(), path, error);
            ::_exit(0);
        }
        int status = 0;
        QVERIFY(::waitpid(child, &status, 0) == child);
        // Death by SIGXFSZ shows the write was cut off in the middle, not that the save returned
        // normally.
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        // No temporary name remains, and design.json still holds the first save's bytes.
        QCOMPARE(entries(dir.path()), QStringList{"design.json"});
        QCOMPARE(readAll(dir.filePath("design.json")), old);
    }

    void saveThatRunsOutOfSpaceKeepsTheOldFile()
    {
        QTemporaryDir dir;
        QString path = dir.filePath("design.json");
        std::string error;
        QVERIFY(saveDesignFile(Design(), path.toStdString(), error));
        const QByteArray old = readAll(path);
        // A file size limit fails the write as a full disk would, for root too.
        struct rlimit saved { };
        // The current limit is kept so that it can be put back.
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // process; the system's text for EFBIG is "File too large".
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 100;
        // Only the soft limit is lowered. The hard limit stays, so setrlimit can raise the soft
        // limit back afterwards.
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        bool ok = saveDesignFile(everyKind(), path.toStdString(), error);
        // Limit and handler are restored before any check. A failing QVERIFY returns at once and
        // would leave the tests after it under a 100-byte limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!ok);
        // "writing:" names the step that failed, after the system's text has been taken.
        QCOMPARE(QString::fromStdString(error), path + ": cannot be written (writing: File too large)");
        QCOMPARE(readAll(path), old);
        // The old file is unchanged and no temporary is left, so a failed write never reaches the
        // target.
        QCOMPARE(entries(dir.path()), QStringList{"design.json"});
    }

    // Damaged copies of a good file: each either reads or gives one line that
    // names the file; nothing crashes or hangs.
    void damagedFiles()
    {
        const std::string good = example;
        // The fixed seed of 16 makes the same 20000 damaged texts on every run, so a failing text
        // can be made again.
        std::mt19937 rng(16);
        // pick(n) gives a number from 0 to n - 1, and 0 when n is 0, so an empty text still yields
        // a position.
        auto pick = [&](std::size_t n) { return std::size_t(rng() % std::max<std::size_t>(n, 1)); };
        // The pieces are bits of JSON syntax, an out-of-range number, an escaped NUL, a raw line
        // break, a byte that is not UTF-8, and a kind holding an escaped line break. They steer
        // the damage toward the reader's refusals.
        const std::string pieces[] = {"\"", "{", "}", "[", "]", ",", ":", "-", "1e999", "\\u0000", "\n", "\xff",
            "\"kind\": \"a\\nb\"", "null", "0.0", "9999999"};
        int read = 0;
        for (int k = 0; k < 20000; ++k) {
            std::string t = good;
            // Each copy gets 1 to 4 edits, all applied to the same string one after another.
            for (int edits = 1 + int(pick(4)); edits > 0; --edits) {
                std::size_t at = pick(t.size());
                // The five edits are: overwrite a byte with a random one, erase 1 to 20 bytes,
                // insert a piece, copy up to 39 bytes from elsewhere in the text, or cut the text
                // off.
                switch (pick(5)) {
                case 0:
                    t[at] = char(rng());
                    break;
                case 1:
                    t.erase(at, 1 + pick(20));
                    break;
                case 2:
                    t.insert(at, pieces[pick(std::size(pieces))]);
                    break;
                case 3:
                    t.insert(at, t.substr(pick(t.size()), pick(40)));
                    break;
                default:
                    t.resize(at);
                }
            }
            DesignReadResult r = parseDesign(t, "bad.json");
            if (r.ok) {
                ++read;
                // A damaged text that still reads must give a design designProblem accepts, so the
                // reader never hands out a design the checks would refuse.
                QVERIFY(!designProblem(r.design));
                continue;
            }
            // rfind from position 0 tests for a prefix: every message must begin with the file
            // name.
            QVERIFY2(r.error.rfind("bad.json: ", 0) == 0, r.error.c_str());
            // No raw line break is allowed in a message, even when the damaged text put one into a
            // name through an escape.
            QVERIFY2(
                r.error.find('\n') == std::string::npos && r.error.find('\r') == std::string::npos, r.error.c_str());
        }
        QVERIFY(read > 0); // some damage leaves a valid design (a digit changed)
    }

    void longNamesAreCut()
    {
        std::string t = example;
        // "\"shunt-c\"" is 9 characters with its quotes. It becomes a kind of 60 x's followed by
        // an escaped line break.
        t.replace(t.find("\"shunt-c\""), 9, "\"" + std::string(60, 'x') + "\\n\"");
        DesignReadResult r = parseDesign(t, "bad.json");
        // The message quotes the first 40 characters and an ellipsis, so neither the length nor
        // the line break reaches it.
        QCOMPARE(QString::fromStdString(r.error),
            "bad.json: element 2, \"kind\": \"" + QString(40, 'x')
                + "…\" is not a kind of element (series-r, series-l, series-c, shunt-r, shunt-l, shunt-c, line, "
                  "open-stub, short-stub)");
        t = example;
        // A short kind holding a tab is quoted whole, with the tab written back as \t, so the
        // message stays on one line.
        t.replace(t.find("\"shunt-c\""), 9, "\"a\\tb\"");
        QVERIFY(parseDesign(t, "bad.json").error.find("\"a\\tb\" is not a kind") != std::string::npos);
    }

    void jsonStrings_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        // \/ decodes to a plain slash, and the other short escapes to their characters.
        QTest::newRow("escapes") << QByteArray(R"("a\"b\\c\/d\n\t")") << "a\"b\\c/d\n\t";
        QTest::newRow("a BMP escape") << QByteArray(R"("\u00b5H")") << "µH";
        // The two escapes of a surrogate pair combine into one character beyond the Basic
        // Multilingual Plane.
        QTest::newRow("a surrogate pair") << QByteArray(R"("\ud83d\udce1")") << "📡";
        QTest::newRow("raw UTF-8") << QByteArray("\"匹配\"") << "匹配";
        // A byte-order mark at the start is skipped before the value.
        QTest::newRow("after a byte-order mark") << QByteArray("\xEF\xBB\xBF\"x\"") << "x";
    }
    // After decoding, the string is written with writeJson and parsed again. Getting the same
    // string back shows the writer's escapes are ones the reader takes.
    void jsonStrings()
    {
        QFETCH(QByteArray, json);
        Json v;
        JsonError e;
        QVERIFY2(parseJson(json.toStdString(), v, e), e.text().c_str());
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(v.get<std::string>()), text);
        Json back;
        QVERIFY(parseJson(writeJson(v), back, e));
        QCOMPARE(back.get<std::string>(), v.get<std::string>());
    }

    void jsonRefusesDeepNesting()
    {
        Json v;
        JsonError e;
        // 100000 brackets stop at column 66, the 66th bracket, so the reader halts at its depth
        // limit instead of working through the whole text.
        QVERIFY(!parseJson(std::string(100000, '['), v, e));
        QCOMPARE(QString::fromStdString(e.text()), "line 1, column 66: arrays and objects nested too deeply");
    }

    // Faults of JSON text, each at its line and column (in bytes), and names
    // checked object by object. "@00@" stands for a NUL byte.
    void syntaxFaults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        // Prefix of every JSON-layer message for the file name used in syntaxFaults.
        const QString at = "x.json: not a design file: ";
        // The list of escapes the message names when it meets a backslash followed by anything
        // else.
        const QString escape = "an escape (\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u)";
        // clang-format off
        QTest::newRow("a colon missing") << QByteArray("{\"a\" 1}") << at + "line 1, column 6: expected ':', found '1'";
        QTest::newRow("no value after the colon") << QByteArray("{\"a\": }") << at + "line 1, column 7: expected a JSON value, found '}'";
        QTest::newRow("a comma before the end of an array") << QByteArray("[1, ]") << at + "line 1, column 5: expected a JSON value, found ']'";
        QTest::newRow("a comma for a name") << QByteArray("{,}") << at + "line 1, column 2: expected a name in double quotes, found ','";
        QTest::newRow("an array not closed") << QByteArray("[") << at + "line 1, column 2: expected a JSON value but the text ends";
        QTest::newRow("an object not closed") << QByteArray("{\"a\": 1") << at + "line 1, column 8: expected ',' or '}' but the text ends";
        QTest::newRow("a fault further down") << QByteArray("{\n  \"a\": 1,\n  \"b\" 2\n}") << at + "line 3, column 7: expected ':', found '2'";
        QTest::newRow("two values without a comma") << QByteArray("[true false]") << at + "line 1, column 7: expected ',' or ']', found 'f'";
        QTest::newRow("a zero then a minus") << QByteArray("[0-1]") << at + "line 1, column 3: expected ',' or ']', found '-'";
        // A literal that does not match in full is reported at its first letter, not where it
        // stops matching.
        QTest::newRow("a literal cut short") << QByteArray("[tru]") << at + "line 1, column 2: expected a JSON value, found 't'";
        QTest::newRow("a literal misspelt") << QByteArray("[nulL]") << at + "line 1, column 2: expected a JSON value, found 'n'";
        // Text that ends inside a string is reported one column past its last byte.
        QTest::newRow("a string not closed") << QByteArray("[\"abc") << at + "line 1, column 6: a string is not closed";
        QTest::newRow("a name not closed") << QByteArray("{\"ab") << at + "line 1, column 5: a string is not closed";
        QTest::newRow("a control character in a name") << QByteArray("{\"a\x01\": 1}") << at + "line 1, column 4: a control character inside a string";
        QTest::newRow("a tab inside a string") << QByteArray("[\"a\tb\"]") << at + "line 1, column 4: a control character inside a string";
        QTest::newRow("a NUL inside a string") << QByteArray("[\"a@00@b\"]") << at + "line 1, column 4: a control character inside a string";
        QTest::newRow("an unknown escape") << QByteArray("[\"a\\q\"]") << at + "line 1, column 5: expected " + escape + ", found 'q'";
        QTest::newRow("a backslash at the end") << QByteArray("[\"a\\") << at + "line 1, column 5: expected " + escape + " but the text ends";
        QTest::newRow("a letter among hexadecimal digits") << QByteArray("[\"\\u12x4\"]") << at + "line 1, column 7: expected four hexadecimal digits after \\u, found 'x'";
        QTest::newRow("hexadecimal digits cut short") << QByteArray("[\"\\u12") << at + "line 1, column 7: expected four hexadecimal digits after \\u but the text ends";
        QTest::newRow("a lone low surrogate") << QByteArray("[\"ab\\udc00\"]") << at + "line 1, column 5: a lone low surrogate in \\u escape";
        // Each row with a high surrogate reports column 3, the first escape, whatever follows it.
        QTest::newRow("a high surrogate then a letter") << QByteArray("[\"\\ud83dx\"]") << at + "line 1, column 3: a high surrogate without its low half";
        QTest::newRow("a high surrogate then another escape") << QByteArray("[\"\\ud83d\\n\"]") << at + "line 1, column 3: a high surrogate without its low half";
        QTest::newRow("a high surrogate then no low one") << QByteArray("[\"\\ud83d\\u0041\"]") << at + "line 1, column 3: a high surrogate without its low half";
        QTest::newRow("a high surrogate then a backslash") << QByteArray("[\"\\ud83d\\x\"]") << at + "line 1, column 3: a high surrogate without its low half";
        QTest::newRow("a high surrogate then a backslash at the end") << QByteArray("[\"\\ud83d\\") << at + "line 1, column 3: a high surrogate without its low half";
        QTest::newRow("a high surrogate at the end") << QByteArray("[\"\\ud83d") << at + "line 1, column 3: a high surrogate without its low half";
        // Bad UTF-8 is reported at the first byte of the bad sequence, here the \xe2 at column 4.
        QTest::newRow("a three-byte sequence cut short") << QByteArray("[\"a\xe2\x82\"]") << at + "line 1, column 4: the text is not valid UTF-8";
        QTest::newRow("a sequence cut by the end") << QByteArray("[\"\xe2\x82") << at + "line 1, column 3: the text is not valid UTF-8";
        QTest::newRow("an overlong form") << QByteArray("[\"\xc0\xaf\"]") << at + "line 1, column 3: the text is not valid UTF-8";
        QTest::newRow("an encoded surrogate") << QByteArray("[\"\xed\xa0\x80\"]") << at + "line 1, column 3: the text is not valid UTF-8";
        // The é fills columns 3 and 4; the lone continuation byte after it is at column 5.
        QTest::newRow("a stray continuation byte") << QByteArray("[\"\xc3\xa9\x80\"]") << at + "line 1, column 5: the text is not valid UTF-8";
        // Outside a string, a byte above ASCII cannot start any value, and the message says so
        // instead of quoting the byte.
        QTest::newRow("a non-ASCII byte outside a string") << QByteArray("[\xc3\xa9]") << at + "line 1, column 2: expected a JSON value, found a control or non-ASCII byte";
        QTest::newRow("a NUL after the value") << QByteArray("{}@00@") << at + "line 1, column 3: unexpected text after the JSON value";
        QTest::newRow("a NUL after a member") << QByteArray("{\"a\": 1@00@}") << at + "line 1, column 8: expected ',' or '}', found a control or non-ASCII byte";
        QTest::newRow("a NUL first") << QByteArray("@00@{}") << at + "line 1, column 1: expected a JSON value, found a control or non-ASCII byte";
        // Only a full three-byte mark is skipped. Two of its bytes alone are a bad byte at column
        // 1.
        QTest::newRow("a byte-order mark cut short") << QByteArray("\xef\xbb{}") << at + "line 1, column 1: expected a JSON value, found a control or non-ASCII byte";
        // Only one mark is skipped. The second one starts at column 4, so columns count the
        // skipped mark's three bytes.
        QTest::newRow("two byte-order marks") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf{}") << at + "line 1, column 4: expected a JSON value, found a control or non-ASCII byte";
        // The three mark bytes and the space are consumed, so the text ends at column 5.
        QTest::newRow("a byte-order mark alone") << QByteArray("\xef\xbb\xbf ") << at + "line 1, column 5: no JSON value (the text is empty)";
        QTest::newRow("a minus alone") << QByteArray("[-]") << at + "line 1, column 3: expected a digit, found ']'";
        QTest::newRow("a minus at the end") << QByteArray("-") << at + "line 1, column 2: expected a digit but the text ends";
        QTest::newRow("no digit after the point") << QByteArray("[1.]") << at + "line 1, column 4: expected a digit after the decimal point, found ']'";
        QTest::newRow("no digit in the exponent") << QByteArray("[1e]") << at + "line 1, column 4: expected a digit in the exponent, found ']'";
        QTest::newRow("no digit after the exponent's sign") << QByteArray("[1e+]") << at + "line 1, column 5: expected a digit in the exponent, found ']'";
        // An out-of-range number is reported from its first character, the minus sign at column 2.
        QTest::newRow("a negative number too large") << QByteArray("[-1e400]") << at + "line 1, column 2: the number -1e400 is out of range";
        // 1e-400 would read as 0 and is refused instead, while 5e-324 (in numbersRead) reads. A
        // nonzero number is never quietly turned into zero.
        QTest::newRow("a number too small") << QByteArray("[0.5, 1e-400]") << at + "line 1, column 7: the number 1e-400 is out of range";
        QTest::newRow("a name twice, once escaped") << QByteArray("{\"z0\": 1, \"z\\u0030\": 2}") << at + "line 1, column 11: the name \"z0\" appears twice";
        QTest::newRow("a name twice in an inner object") << QByteArray("{\"a\": {\"b\": 1, \"c\": 2, \"b\": 3}}") << at + "line 1, column 24: the name \"b\" appears twice";
        // Duplicates are checked within each object, so "b" in two objects is fine. The file then
        // fails as a design, on "a".
        QTest::newRow("one name in two objects") << QByteArray("{\"a\": {\"b\": 1}, \"c\": {\"b\": 1}}") << "x.json: \"a\": is not a field of this object";
        // 65 empty arrays parse. A number or a 66th bracket at column 66 is one level too deep.
        // Each `{"a": ` is 6 bytes, so 65 of them take 390 bytes and the 66th object opens at 391.
        QTest::newRow("65 arrays deep") << QByteArray(65, '[') + QByteArray(65, ']') << "x.json: must be an object, not an array";
        QTest::newRow("a number 65 arrays deep") << QByteArray(65, '[') + "1" + QByteArray(65, ']') << at + "line 1, column 66: arrays and objects nested too deeply";
        QTest::newRow("66 arrays deep") << QByteArray(66, '[') + QByteArray(66, ']') << at + "line 1, column 66: arrays and objects nested too deeply";
        QTest::newRow("an object 65 objects deep") << QByteArray("{\"a\": ").repeated(65) + "{}" + QByteArray(65, '}') << at + "line 1, column 391: arrays and objects nested too deeply";
        // clang-format on
    }
    void syntaxFaults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        // NUL bytes go in after the QByteArray is built, because a NUL inside the C string literal
        // would end it early.
        text.replace("@00@", QByteArray(1, '\0'));
        const DesignReadResult r = parseDesign(text.toStdString(), "x.json");
        QVERIFY(!r.ok);
        QCOMPARE(QString::fromStdString(r.error), message);
    }

    // Numbers read to the nearest double, whole numbers of any length too.
    void numbersRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("minus zero") << "-0" << -0.0;
        QTest::newRow("a tenth") << "0.1" << 0.1;
        QTest::newRow("a capital E") << "1E2" << 100.0;
        QTest::newRow("a small negative") << "-1.5e-7" << -1.5e-7;
        QTest::newRow("the smallest subnormal") << "5e-324" << 5e-324;
        // -3e-324 lies nearer -5e-324 than 0, so it rounds to the smallest subnormal instead of
        // being refused like 1e-400.
        QTest::newRow("rounded up to the smallest subnormal") << "-3e-324" << -5e-324;
        QTest::newRow("the largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
        // 2^53 + 1 lies exactly between two doubles and rounds to the even one, 2^53.
        QTest::newRow("2^53 + 1, rounded to even") << "9007199254740993" << 9007199254740992.0;
        QTest::newRow("the largest 64-bit unsigned") << "18446744073709551615" << 18446744073709551615.0;
        QTest::newRow("2^64") << "18446744073709551616" << 18446744073709551616.0;
        QTest::newRow("the smallest 64-bit signed") << "-9223372036854775808" << -9223372036854775808.0;
        // Whole numbers beyond the 64-bit range read as doubles too, rounded rather than refused.
        QTest::newRow("below the smallest 64-bit signed") << "-9223372036854775809" << -9223372036854775808.0;
        QTest::newRow("thirty digits") << "123456789012345678901234567890" << 1.2345678901234568e29;
    }
    void numbersRead()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        std::string t = example;
        // The first "-30" in the example is the load's "x", so each row sets the reactance.
        t.replace(t.find("-30"), 3, text.toStdString());
        const DesignReadResult r = parseDesign(t, "x.json");
        QVERIFY2(r.ok, r.error.c_str());
        const double x = std::get<ImpedanceLoad>(r.design.load).x;
        QCOMPARE(x, value);
        // 0.0 and -0.0 compare equal as numbers, so the sign bit is checked on its own for the
        // minus-zero row.
        QCOMPARE(std::signbit(x), std::signbit(value));
    }

    // Texts are written with JSON's short escapes for quotes, backslashes, line
    // breaks and tabs, \u00XX for other control characters, anything else as it is.
    void writtenStrings_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("quotes, backslashes and slashes")
            << QByteArray("a \"b\"\\c/d.s1p") << QByteArray("\"a \\\"b\\\"\\\\c/d.s1p\"");
        QTest::newRow("line breaks and tabs") << QByteArray("a\nb\rc\td") << QByteArray("\"a\\nb\\rc\\td\"");
        QTest::newRow("other control characters")
            << QByteArray("\b\f\x01\x1f") << QByteArray("\"\\u0008\\u000c\\u0001\\u001f\"");
        // DEL and multi-byte UTF-8 are written as they are; only the characters below 0x20, quotes
        // and backslashes are escaped.
        QTest::newRow("DEL and non-ASCII") << QByteArray("\x7f\xe5\x8c\xb9\xe9\x85\x8d/\xc2\xb5.s1p")
                                           << QByteArray("\"\x7f\xe5\x8c\xb9\xe9\x85\x8d/\xc2\xb5.s1p\"");
    }
    // Sets a measured load with the row's path and port 2, then looks for the whole load line,
    // indentation and trailing comma included, before reading the text back.
    void writtenStrings()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, written);
        Design d;
        MeasuredLoad m;
        m.path = path.toStdString();
        m.port = 2;
        d.load = m;
        const std::string text = designToJson(d);
        const std::string line = "    \"load\": {\"touchstone\": " + written.toStdString() + ", \"port\": 2},\n";
        QVERIFY2(text.find(line) != std::string::npos, text.c_str());
        const DesignReadResult back = parseDesign(text, "x.json");
        QVERIFY2(back.ok, back.error.c_str());
        QVERIFY(back.design == d);
    }

    // A decimal comma in the C locale (as a Qt program under a German locale
    // has) changes neither what is read nor what is written.
    void decimalCommaLocale()
    {
        // The reference text is written in the C locale before the locale changes.
        const std::string text = designToJson(everyKind());
        // The name is copied into a std::string because the pointer setlocale returns may be
        // overwritten by the next call.
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            QSKIP("the locale de_DE.UTF-8 is not installed (make deps generates it: localedef -i de_DE -f UTF-8 "
                  "de_DE.UTF-8)");
        // The test only means something if the locale really uses a comma, so this is checked
        // rather than assumed.
        const bool comma = std::string(std::localeconv()->decimal_point) == ",";
        const DesignReadResult read = parseDesign(example, "example.json");
        const DesignReadResult every = parseDesign(text, "every.json");
        const std::string written = every.ok ? designToJson(every.design) : std::string();
        // The locale is restored before any check, because a failing check returns at once and
        // would leave the comma locale for the tests that follow.
        std::setlocale(LC_ALL, saved.c_str());
        QVERIFY(comma);
        QVERIFY2(read.ok, read.error.c_str());
        QVERIFY(read.design.elements[0] == Element::lumped(ElementKind::SeriesL, 1.2e-8));
        QVERIFY(read.design.elements[4] == Element::line(ElementKind::Line, 0.2, LengthUnit::Metre, 75.0, 0.66));
        QVERIFY2(every.ok, every.error.c_str());
        QVERIFY(every.design == everyKind());
        // Text written under the comma locale matches the text written before the switch, byte for
        // byte.
        QCOMPARE(written, text);
    }
};

// No application object is made, since none of these tests uses one.
QTEST_APPLESS_MAIN(TestDesignFile)
#include "tst_design_file.moc"
