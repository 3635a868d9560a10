// Problem sets: drawn from a seed as a teacher would set them and the same
// every time, written and read back equal, and every fault of a problem set
// or answers file refused with one message that names the place.
#include "closed_answers.h"
#include "problem_set.h"

#include <QtTest>

using namespace smith::practice;
using closed::C;

namespace {

// The distance from x to the nearest multiple of `step`.
double offGrid(double x, double step) { return std::abs(std::remainder(x, step)); }

// x is a whole number of `step`s (to rounding).
bool onSteps(double x, double step) { return offGrid(x, step) < 1e-9; }

// A problem set file around the given problems and top-level fields.
std::string setJson(const char *problems, const char *more = "")
{
    // The `more` text is spliced in just before "problems", so callers pass whole fields that end
    // in ", ". The fixed "title": "t" is what makes a second title a duplicate name in the faults
    // rows.
    return std::string(R"({"format": "smithchart-exercises", "version": 1, "title": "t", )") + more + R"("problems": [)"
        + problems + "]}";
}
// The same text as a QByteArray, the type the data-driven rows below carry in their "text" column.
QByteArray setText(const char *problems, const char *more = "")
{
    return QByteArray::fromStdString(setJson(problems, more));
}

// A single-stub problem known to be read without fault (z = 1.2 − 1.6j). It serves as a valid
// filler wherever a row needs a correct problem beside the fault under test.
const char *const stub = R"({"topic": "single-stub", "given": {"z": [1.2, -1.6]}})";

} // namespace

// Each private slot is run as a test; the `_data` slots feed rows to the slot of the same name
// without the suffix.
class TestPracticeSet : public QObject
{
    Q_OBJECT

private slots:
    // Sets of every topic from several seeds, each problem checked with the closed forms.
    void drawnProblemsAreSensible()
    {
        // The seeds include 0 and 2^64 − 1, so both ends of the seed range must draw a sensible
        // set.
        for (std::uint64_t seed : {0ull, 1ull, 2ull, 3ull, 42ull, 18446744073709551615ull}) {
            // With 12 double-stub problems among 96 (checked below) and topics cycling in order,
            // the topic list has 96 / 12 = 8 entries.
            const ProblemSet set = drawProblemSet(allTopics(), 96, seed);
            QCOMPARE(set.problems.size(), std::size_t(96));
            int doubleStubs = 0, forbidden = 0;
            for (std::size_t k = 0; k < set.problems.size(); ++k) {
                const Problem &p = set.problems[k];
                QVERIFY(p.topic == allTopics()[k % allTopics().size()]); // cycling in order
                QVERIFY(!problemFault(p));
                // Every topic is judged on its load normalised to z0: double-stub problems give an
                // admittance, so the load is 1/y; L-network problems give ohms, so the load is
                // zOhm / z0.
                const C load = p.topic == Topic::DoubleStub ? 1.0 / p.y
                    : p.topic == Topic::LNetwork            ? p.zOhm / p.z0
                                                            : p.z;
                const double m = closed::magnitude(load);
                QVERIFY2(m >= 0.2 && m <= 0.8, qPrintable(QString::number(m))); // inside, not at the centre
                // No drawn load is purely resistive.
                QVERIFY(load.imag() != 0);
                switch (p.topic) {
                case Topic::Line:
                    // Line problems sit on a 0.1 grid with lengths on a 0.01 λ grid, and each
                    // length stays at least 0.02 λ from a multiple of λ/4. For example, 0.13 is
                    // 0.12 from 0.25 and passes, while 0.26 is 0.01 away and fails.
                    QVERIFY(onSteps(p.z.real(), 0.1) && onSteps(p.z.imag(), 0.1));
                    QVERIFY(onSteps(p.length, 0.01));
                    QVERIFY2(offGrid(p.length, 0.25) >= 0.02 - 1e-12, qPrintable(QString::number(p.length)));
                    break;
                case Topic::DoubleStub: {
                    QVERIFY(onSteps(p.y.real(), 0.1) && onSteps(p.y.imag(), 0.1));
                    // The spacing is kept more than 0.01 λ from any multiple of λ/4.
                    QVERIFY(offGrid(p.spacing, 0.25) > 0.01);
                    // limit = 1 / sin²(2π·spacing); for spacing 0.125, sin(π/4)² = 0.5, so limit =
                    // 2. The test treats a real part of y above this as the region where
                    // doubleStub finds no solution.
                    const double s = std::sin(2 * closed::pi * p.spacing), limit = 1 / (s * s);
                    // The post-increment makes the count 0, 1, 2, … before the test, so the 2nd,
                    // 5th, 8th and 11th double-stub problems must fall in the region. The 1.05
                    // factor below keeps every y at least 5% from the boundary on either side.
                    const bool inRegion = doubleStubs++ % 3 == 1;
                    forbidden += inRegion;
                    // No solution must be found exactly when the problem was drawn into the
                    // region.
                    QCOMPARE(closed::doubleStub(p.y, p.spacing).empty(), inRegion);
                    QVERIFY(inRegion ? p.y.real() > 1.05 * limit : p.y.real() < limit / 1.05);
                    break;
                }
                case Topic::LNetwork:
                    // Loads in ohms lie on a 5 Ω grid. Every L-network solution must use two
                    // elements, each with a normalised susceptance B·z0 or reactance X/z0 that is
                    // not near zero.
                    QVERIFY(onSteps(p.zOhm.real(), 5) && onSteps(p.zOhm.imag(), 5));
                    QVERIFY(p.z0 == 50 || p.z0 == 75);
                    for (const closed::LNetwork &n : closed::lNetworks(p.zOhm, p.z0))
                        QVERIFY(std::abs(n.B * p.z0) > 1e-6 && std::abs(n.X / p.z0) > 1e-6); // two elements
                    break;
                default:
                    QVERIFY(onSteps(p.z.real(), 0.1) && onSteps(p.z.imag(), 0.1));
                    break;
                }
                // No answer's length sits at the load (mod λ/2).
                for (const Answer &a : closed::answers(p))
                    for (const char *key : {"d", "l", "dmax", "dmin", "l1", "l2"})
                        if (std::optional<double> x = a.number(key))
                            QVERIFY2(offGrid(*x, 0.5) >= 0.01 - 1e-12, key);
            }
            // 96 problems over 8 cycling topics gives 12 of each.
            QCOMPARE(doubleStubs, 12);
            QCOMPARE(forbidden, 4); // the 2nd, 5th, 8th and 11th
        }
    }

    void drawnSetsAreReproducible()
    {
        // Line is listed twice, so cycling follows positions (k % 3) while the title names each
        // topic once.
        const std::vector<Topic> topics{Topic::Line, Topic::SingleStub, Topic::Line};
        const std::string a = problemSetToJson(drawProblemSet(topics, 30, 7));
        // The same seed gives identical JSON, and seed 8 gives different JSON.
        QCOMPARE(problemSetToJson(drawProblemSet(topics, 30, 7)), a);
        QVERIFY(problemSetToJson(drawProblemSet(topics, 30, 8)) != a);
        const ProblemSet set = drawProblemSet(topics, 30, 7);
        QCOMPARE(set.title, std::string("Smith chart practice: line, single-stub (seed 7)"));
        for (std::size_t k = 0; k < set.problems.size(); ++k)
            QVERIFY(set.problems[k].topic == topics[k % 3]);
        // The first problems of a longer set are those of a shorter one.
        const ProblemSet longer = drawProblemSet(topics, 31, 7);
        // Problem k depends only on the seed and k, not on the set's size: the 30 problems must
        // match the first 30 of the 31.
        QVERIFY(std::equal(set.problems.begin(), set.problems.end(), longer.problems.begin()));
        // Passing the full list from allTopics() titles the set "all topics" instead of listing
        // each one.
        QCOMPARE(drawProblemSet(allTopics(), 1, 7).title, std::string("Smith chart practice: all topics (seed 7)"));
    }

    void roundTrip()
    {
        ProblemSet set = drawProblemSet(allTopics(), 40, 3);
        // The title holds non-ASCII text, a quote and a backslash, so writing must escape them and
        // reading must restore them exactly.
        set.title = "练习 \"one\" \\ two";
        SetReadResult r = parseProblemSet(problemSetToJson(set), "set.json");
        QVERIFY2(r.ok, r.error.c_str());
        QVERIFY(r.set == set);
        // A custom tolerance with non-default values must survive the round trip as well.
        set.customTolerance = true;
        set.tolerance.length = 0.01;
        set.tolerance.angle = 0.1;
        r = parseProblemSet(problemSetToJson(set), "set.json");
        QVERIFY2(r.ok, r.error.c_str());
        QVERIFY(r.set == set);
    }

    // One problem a line, numbers in their shortest form.
    void writtenForPeople()
    {
        // A default-constructed set writes no "tolerance" field in the expected text.
        ProblemSet set;
        set.title = "week 3";
        Problem a;
        a.topic = Topic::SingleStub;
        a.z = C(1.2, -1.6);
        Problem b;
        b.topic = Topic::LNetwork;
        b.zOhm = C(60, -30);
        b.z0 = 50;
        b.frequency = 433e6;
        set.problems = {a, b};
        // The output is checked byte for byte: four-space indents, each problem on one line, 433e6
        // written as 4.33e+08, integers such as 60 and 50 without a decimal point, and a final
        // newline.
        QCOMPARE(problemSetToJson(set), std::string(R"({
    "format": "smithchart-exercises",
    "version": 1,
    "title": "week 3",
    "problems": [
        {"topic": "single-stub", "given": {"z": [1.2, -1.6]}},
        {"topic": "l-network", "given": {"z_ohm": [60, -30], "z0": 50, "frequency": 4.33e+08}}
    ]
}
)"));
    }

    void readsWhatItShould()
    {
        // The `more` argument puts a tolerance field before "problems"; only its length is given.
        const SetReadResult r
            = parseProblemSet(setJson(R"({"topic": "line", "given": {"length": 0.13, "z": [0.5, 0.8]}},
                {"topic": "double-stub", "given": {"y": [0.5, 0.3], "spacing": 0.125}},
                {"topic": "l-network", "given": {"z_ohm": [25, -30], "z0": 50, "frequency": 1e8}})",
                                  R"("tolerance": {"length": 0.01}, )"),
                "set.json");
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(r.set.problems.size(), std::size_t(3));
        QCOMPARE(r.set.problems[0].length, 0.13);
        QCOMPARE(r.set.problems[0].z, C(0.5, 0.8));
        QCOMPARE(r.set.problems[1].y, C(0.5, 0.3));
        QCOMPARE(r.set.problems[1].spacing, 0.125);
        QCOMPARE(r.set.problems[2].zOhm, C(25, -30));
        QCOMPARE(r.set.problems[2].frequency, 1e8);
        QVERIFY(r.set.customTolerance);
        QCOMPARE(r.set.tolerance.length, 0.01);
        // A partial tolerance object overrides only the fields it names.
        QCOMPARE(r.set.tolerance.angle, Tolerance().angle); // the others keep their defaults
        QCOMPARE(r.set.title, std::string("t"));
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A trailing "…" makes the row a prefix check (see faults()), used where the rest of the
        // message comes from the JSON parser.
        QTest::addColumn<QString>("error"); // the message, or its start when it ends in "…"
        // clang-format off
        QTest::newRow("not JSON") << QByteArray("{") << "set.json: not JSON: line 1, column 2: …";
        // The 0xff byte sits in an extra field's string value. The message gives its position but
        // does not repeat the byte.
        QTest::newRow("a byte that is not UTF-8, not echoed") << setText(stub, "\"x\": \"\xff\", ")
            << "set.json: not JSON: line 1, column 70: syntax error while parsing value - invalid string: ill-formed UTF-8 byte";
        // The exponent in 1e999 overflows a double, so the text is refused before any field is
        // checked.
        QTest::newRow("a number out of range") << QByteArray("[1e999]") << "set.json: not JSON: number overflow …";
        // Duplicate names are refused instead of one value silently winning.
        QTest::newRow("a name twice") << setText(stub, R"("title": "again", )")
            << "set.json: not JSON as this file needs it: the name \"title\" appears twice in an object";
        QTest::newRow("not an object") << QByteArray("[]") << "set.json: must be an object, not an array";
        QTest::newRow("another format") << QByteArray(R"({"format": "smithchart-design", "version": 1, "problems": []})")
            << "set.json: \"format\": must be \"smithchart-exercises\"";
        QTest::newRow("version 2") << QByteArray(R"({"format": "smithchart-exercises", "version": 2, "problems": []})")
            << "set.json: \"version\": version 2 is not supported (this program reads version 1)";
        QTest::newRow("an unknown field") << setText(stub, R"("answers": [], )")
            << "set.json: \"answers\": is not a field of this object";
        // An object holding only "answers" is identified as an answers file instead of being
        // reported field by field.
        QTest::newRow("an answers file") << QByteArray(R"({"answers": [null]})")
            << "set.json: is an answers file, not a problem set";
        QTest::newRow("no problems") << setText("") << "set.json: \"problems\": must hold 1 to 1000 problems, not 0";
        // The stub plus 1000 copies of ",stub" makes 1001 problems, one over the limit.
        QTest::newRow("1001 problems") << setText((QByteArray(stub) + (QByteArray(",") + stub).repeated(1000)).constData())
            << "set.json: \"problems\": must hold 1 to 1000 problems, not 1001";
        // "problems" is also empty here, yet the title's type is what gets reported.
        QTest::newRow("a title that is not text") << QByteArray(R"({"format": "smithchart-exercises", "version": 1, "title": 3, "problems": []})")
            << "set.json: \"title\": must be a string, not a number";
        QTest::newRow("an unknown topic") << setText(R"({"topic": "smith", "given": {}})")
            << "set.json: problem 1, \"topic\": \"smith\" is not a topic (admittance, reflection, line, standing-wave, single-stub, double-stub, l-network, quarter-wave)";
        // A line problem needs both z and length.
        QTest::newRow("a given missing") << setText(R"({"topic": "line", "given": {"z": [1, 1]}})")
            << "set.json: problem 1, \"given\", \"length\": is missing";
        // Givens are checked per topic: admittance takes only z, so a length is an unknown field
        // there.
        QTest::newRow("a given of another topic") << setText(R"({"topic": "admittance", "given": {"z": [1, 1], "length": 1}})")
            << "set.json: problem 1, \"given\", \"length\": is not a field of this object";
        QTest::newRow("z as a number") << setText(R"({"topic": "admittance", "given": {"z": 1}})")
            << "set.json: problem 1, \"given\", \"z\": must be [re, im], two numbers";
        QTest::newRow("z of three numbers") << setText(R"({"topic": "admittance", "given": {"z": [1, 1, 1]}})")
            << "set.json: problem 1, \"given\", \"z\": must be [re, im], two numbers";
        // A real part of 0 is below the 0.01 floor, as is −1 in the next row.
        QTest::newRow("z on the rim") << setText(R"({"topic": "reflection", "given": {"z": [0, 1]}})")
            << "set.json: problem 1, \"given\", \"z\": the real part must lie from 0.01 to 100";
        QTest::newRow("z outside the chart") << setText(R"({"topic": "reflection", "given": {"z": [-1, 1]}})")
            << "set.json: problem 1, \"given\", \"z\": the real part must lie from 0.01 to 100";
        QTest::newRow("a huge reactance") << setText(R"({"topic": "admittance", "given": {"z": [1, -200]}})")
            << "set.json: problem 1, \"given\", \"z\": the imaginary part must lie from -100 to 100";
        QTest::newRow("a negative length") << setText(R"({"topic": "line", "given": {"z": [1, 1], "length": -0.1}})")
            << "set.json: problem 1, \"given\", \"length\": must be a number of wavelengths from 0 to 1000";
        // z = 1 + 0j equals z0, so the reflection is zero.
        QTest::newRow("a matched load") << setText(R"({"topic": "standing-wave", "given": {"z": [1, 0]}})")
            << "set.json: problem 1, \"given\", \"z\": the load is matched already (Γ = 0): there is nothing to find";
        // 0.5 λ is a multiple of λ/2 and is refused with its own message, ahead of any range
        // check.
        QTest::newRow("a spacing of λ/2") << setText(R"({"topic": "double-stub", "given": {"y": [1, 1], "spacing": 0.5}})")
            << "set.json: problem 1, \"given\", \"spacing\": a multiple of λ/2 cannot match (the second stub sees the first stub's point): keep it 0.001 λ or more away from one";
        QTest::newRow("a spacing of 0") << setText(R"({"topic": "double-stub", "given": {"y": [1, 1], "spacing": 0}})")
            << "set.json: problem 1, \"given\", \"spacing\": must be a number of wavelengths above 0, up to 1000";
        QTest::newRow("no frequency") << setText(R"({"topic": "l-network", "given": {"z_ohm": [25, 5], "z0": 50, "frequency": 0}})")
            << "set.json: problem 1, \"given\", \"frequency\": must lie from 1 mHz to 1 PHz (1e-3 to 1e15 Hz)";
        QTest::newRow("a negative z0") << setText(R"({"topic": "l-network", "given": {"z_ohm": [25, 5], "z0": -50, "frequency": 1e8}})")
            << "set.json: problem 1, \"given\", \"z0\": must be a number of ohms from 0.001 to 1000000";
        // The real part is checked after dividing by z0: 0 / 50 = 0 < 0.01.
        QTest::newRow("a load in ohms of no resistance") << setText(R"({"topic": "l-network", "given": {"z_ohm": [0, 5], "z0": 50, "frequency": 1e8}})")
            << "set.json: problem 1, \"given\", \"z_ohm\": the real part over z0 must lie from 0.01 to 100";
        // Problems are numbered from 1; the valid stub comes first, so the fault is placed at
        // problem 2.
        QTest::newRow("the second problem") << setText((QByteArray(stub) + R"(, {"topic": "quarter-wave", "given": {"z": [1, 0]}})").constData())
            << "set.json: problem 2, \"given\", \"z\": the load is matched already (Γ = 0): there is nothing to find";
        QTest::newRow("a tolerance of 0") << setText(stub, R"("tolerance": {"length": 0}, )")
            << "set.json: \"tolerance\", \"length\": must be a number of wavelengths above 0, up to 0.25";
        QTest::newRow("an angle tolerance of 181") << setText(stub, R"("tolerance": {"angle": 181}, )")
            << "set.json: \"tolerance\", \"angle\": must be a number of degrees above 0, up to 180";
        QTest::newRow("an unknown tolerance") << setText(stub, R"("tolerance": {"vswr": 0.1}, )")
            << "set.json: \"tolerance\", \"vswr\": is not a field of this object";
        // A 60-character unknown name is cut short and ends with "…" inside the quotes. Because
        // the expected message does not end in "…", it is still compared exactly.
        QTest::newRow("a long unknown name") << setText(stub, (QByteArray("\"") + QByteArray(60, 'n') + "\": 1, ").constData())
            << "set.json: \"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn…\": is not a field of this object";
        // clang-format on
    }
    void faults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        // The explicit size passes every byte, including the 0xff row, to the parser.
        const SetReadResult r
            = parseProblemSet(std::string_view(text.constData(), std::size_t(text.size())), "set.json");
        QVERIFY(!r.ok);
        // A failed read leaves no problems behind.
        QVERIFY(r.set.problems.empty());
        const QString got = QString::fromStdString(r.error);
        // Each message must fit on one line.
        QVERIFY(!got.contains('\n'));
        // chopped(1) removes the single "…" character, leaving the prefix the message must start
        // with.
        if (error.endsWith(QString::fromUtf8("…")))
            QVERIFY2(got.startsWith(error.chopped(1)), qPrintable(got));
        else
            QCOMPARE(got, error);
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("text");
        // An empty error means the answers are expected to read without fault.
        QTest::addColumn<QString>("error"); // "" when read
        // clang-format off
        QTest::newRow("all") << QByteArray(R"({"answers": [{"y": [0.5, -0.5]}, {"l1": 0.1, "l2": 0.2, "impossible": false},
            {"elements": [{"kind": "shunt-c", "value": 1e-12}, {"kind": "series-l", "value": 3e-8}]}]})") << "";
        // A null answer, a partial answer and an empty object are all accepted.
        QTest::newRow("nulls and parts") << QByteArray(R"({"answers": [null, {"impossible": true}, {}]})") << "";
        // The answer count must equal the problem count: 2 answers for 3 problems is refused.
        QTest::newRow("one answer too few") << QByteArray(R"({"answers": [null, null]})")
            << "answers.json: \"answers\": holds 2 answers for 3 problems";
        QTest::newRow("no list") << QByteArray(R"({"answers": {}})")
            << "answers.json: \"answers\": must be an array, not an object";
        QTest::newRow("another field") << QByteArray(R"({"answers": [null, null, null], "name": "x"})")
            << "answers.json: \"name\": is not a field of this object";
        // Answer keys are checked against the topic of the matching problem; admittance asks only
        // for y.
        QTest::newRow("a key of another topic") << QByteArray(R"({"answers": [{"z": [1, 1]}, null, null]})")
            << "answers.json: answer 1, \"z\": is not asked by the topic admittance (y)";
        QTest::newRow("a number as text") << QByteArray(R"({"answers": [null, {"l1": "0.1"}, null]})")
            << "answers.json: answer 2, \"l1\": must be a number, not a string";
        QTest::newRow("impossible as a number") << QByteArray(R"({"answers": [null, {"impossible": 1}, null]})")
            << "answers.json: answer 2, \"impossible\": must be true or false, not a number";
        QTest::newRow("y as a number") << QByteArray(R"({"answers": [{"y": 0.5}, null, null]})")
            << "answers.json: answer 1, \"y\": must be [re, im], two numbers";
        QTest::newRow("an answer as a number") << QByteArray(R"({"answers": [1, null, null]})")
            << "answers.json: answer 1: must be an object or null, not a number";
        QTest::newRow("a line in an L-network") << QByteArray(R"({"answers": [null, null, {"elements": [{"kind": "line", "value": 1}]}]})")
            << "answers.json: answer 3, \"elements\", element 1, \"kind\": \"line\" is not a lumped element (series-l, series-c, shunt-l, shunt-c, series-r, shunt-r)";
        QTest::newRow("an element without a value") << QByteArray(R"({"answers": [null, null, {"elements": [{"kind": "shunt-c"}]}]})")
            << "answers.json: answer 3, \"elements\", element 1, \"value\": is missing";
        // A problem set given as answers is refused at its first top-level field.
        QTest::newRow("a set for answers") << setText(stub) << "answers.json: \"format\": is not a field of this object";
        // clang-format on
    }
    void answers()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        // Three problems (admittance, double-stub, l-network) against which each row's answers are
        // matched by position.
        const SetReadResult set = parseProblemSet(setJson(R"({"topic": "admittance", "given": {"z": [1, 1]}},
                {"topic": "double-stub", "given": {"y": [0.5, 0.3], "spacing": 0.125}},
                {"topic": "l-network", "given": {"z_ohm": [25, -30], "z0": 50, "frequency": 1e8}})"),
            "set.json");
        QVERIFY(set.ok);
        const AnswersReadResult r
            = parseAnswers(std::string_view(text.constData(), std::size_t(text.size())), "answers.json", set.set);
        QCOMPARE(QString::fromStdString(r.error), error);
        // The read must succeed exactly when the row expects no error.
        QCOMPARE(r.ok, error.isEmpty());
        if (r.ok)
            QCOMPARE(r.answers.size(), std::size_t(3));
    }

    // What is read is what was written: values, nulls, elements.
    void answersRead()
    {
        // An L-network and a reflection problem; the answers give elements for the first and null
        // for the second.
        const SetReadResult set = parseProblemSet(
            setJson(R"({"topic": "l-network", "given": {"z_ohm": [25, -30], "z0": 50, "frequency": 1e8}},
                {"topic": "reflection", "given": {"z": [2, 0]}})"),
            "set.json");
        QVERIFY(set.ok);
        const AnswersReadResult r = parseAnswers(
            R"({"answers": [{"elements": [{"kind": "shunt-c", "value": 1e-12}, {"kind": "series-l", "value": 3e-8}]}, null]})",
            "answers.json", set.set);
        QVERIFY2(r.ok, r.error.c_str());
        // A null in the file reads as an empty answer.
        QVERIFY(!r.answers[1]);
        // elements() returns a pointer, so it is checked for null before its size is read.
        const std::vector<Element> *e = r.answers[0]->elements("elements");
        QVERIFY(e && e->size() == 2);
        QVERIFY((*e)[0] == Element::lumped(smith::design::ElementKind::ShuntC, 1e-12));
        QVERIFY((*e)[1] == Element::lumped(smith::design::ElementKind::SeriesL, 3e-8));
        // Writing the answer back gives 3e-08 for 3e-8, the same number form as the frequency in
        // the set file.
        QCOMPARE(answerToJson(*r.answers[0]),
            std::string(
                R"({"elements": [{"kind": "shunt-c", "value": 1e-12}, {"kind": "series-l", "value": 3e-08}]})"));
    }
};

// QTEST_APPLESS_MAIN runs the tests without creating a Qt application object; the .moc include is
// needed because Q_OBJECT is declared in this .cpp.
QTEST_APPLESS_MAIN(TestPracticeSet)
#include "tst_practice_set.moc"
