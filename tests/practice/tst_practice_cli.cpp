// smithchart-exercise as a teacher and a student run it: make (the same
// file twice), check (one verdict a line), worksheet (the PDF's text through
// pdftotext, the answers' numbers only in the answer key), and bad input
// (exit status 2, one line on standard error, nothing written).
#include "closed_answers.h"
#include "problem_set.h"

#include <QtTest>

namespace {

// Paths of the tool and of pdftotext come from build definitions. An empty pdftotext makes the
// worksheet test skip.
const char *const tool = SMITHCHART_EXERCISE_TOOL;
const char *const pdftotext = PDFTOTEXT;

// Status −1 marks a run that timed out or crashed. Its out and err then stay empty.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to 60 s for the tool. Standard output and standard error are collected separately,
// after it exits.
Run run(const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The QVERIFY returns from this helper only, so a failed open does not stop the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as "(missing)", so comparing it with the expected bytes
// fails.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Problems whose answers are worked in closed_forms.h.
const char *const set = R"({"format": "smithchart-exercises", "version": 1, "title": "Week 3",
 "problems": [
  {"topic": "single-stub", "given": {"z": [1.2, -1.6]}},
  {"topic": "reflection", "given": {"z": [1, 1]}},
  {"topic": "double-stub", "given": {"y": [2.5, -1], "spacing": 0.125}},
  {"topic": "line", "given": {"z": [0.5, 0.8], "length": 0.13}},
  {"topic": "quarter-wave", "given": {"z": [1, 1]}},
  {"topic": "l-network", "given": {"z_ohm": [200, -100], "z0": 100, "frequency": 5e8}}
 ]})";

// Placed in out.json and out.pdf before every bad-input run, and expected unchanged after it.
QByteArray oldBytes = "an older file\n";

// Answers to the set: the second single stub, the angle in radians, lengths
// in the forbidden region, the line turned towards the load, none, and the
// L-network's first solution to four digits.
const char *const answersTemplate = R"({"answers": [
    {"d": %1, "l": %2},
    {"magnitude": %3, "angle_deg": %4, "vswr": %5},
    {"l1": 0.1, "l2": 0.2},
    {"z": [%6, %7]},
    null,
    {"elements": [{"kind": "shunt-c", "value": 9.228e-13}, {"kind": "series-l", "value": 3.898e-8}]}
]})";

// The numbers of a text with three decimals or more, each times the scale of
// the SI prefix of a unit of farads or henries after it.
std::vector<double> numbersOf(const QString &text)
{
    // Takes an optional U+2212 or ASCII minus, a number with at least three decimals, and an
    // optional prefix and F or H unit. Numbers with fewer decimals, such as chart grid labels, are
    // not taken.
    std::vector<double> out;
    static const QRegularExpression number(QString::fromUtf8("(−|-)?(\\d+\\.\\d{3,})(?:\\s*([fpnµm]?)([FH])\\b)?"));
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        double v = m.captured(2).toDouble() * (m.captured(1).isEmpty() ? 1 : -1);
        if (!m.captured(4).isEmpty()) {
            const QString prefixes = QString::fromUtf8("fpnµm");
            // k is the prefix's place in "fpnµm", or 5 with no prefix, so the scale is 10^(3(k −
            // 5)). For example, "38.980 nH" gives k = 2, so 38.980 × 10⁻⁹ = 3.898e-8.
            const int k = m.captured(3).isEmpty() ? 5 : int(prefixes.indexOf(m.captured(3)));
            v *= std::pow(10.0, 3 * (k - 5));
        }
        out.push_back(v);
    }
    return out;
}

// Both bounds must hold. For v = 0.25 that is ±0.0005 and ±0.00025, so ±0.00025. For tiny element
// values the 0.1 % bound decides, and for v = 0 only the 0.0005 bound applies.
bool shows(const std::vector<double> &numbers, double v)
{
    for (double n : numbers)
        if (std::abs(n - v) <= 0.0005 * std::max(1.0, std::abs(v)) && (v == 0 || std::abs(n - v) <= 1e-3 * std::abs(v)))
            return true;
    return false;
}

// Every number of every right answer of the set above, from the closed forms.
std::vector<double> answerNumbers()
{
    using namespace smith::practice;
    // Collects each double, both parts of each complex value, and each element value from every
    // closed-form answer of `set`. Booleans such as `impossible` add nothing.
    std::vector<double> out;
    const SetReadResult r = parseProblemSet(set, "set.json");
    // A set that fails to parse aborts the whole test run.
    if (!r.ok)
        qFatal("%s", r.error.c_str());
    for (const Problem &p : r.set.problems)
        for (const Answer &a : closed::answers(p))
            for (const auto &v : a.values) {
                if (const double *x = std::get_if<double>(&v.second))
                    out.push_back(*x);
                else if (const auto *z = std::get_if<std::complex<double>>(&v.second))
                    out.insert(out.end(), {z->real(), std::abs(z->imag())});
                else if (const auto *e = std::get_if<std::vector<Element>>(&v.second))
                    for (const Element &x : *e)
                        out.push_back(x.value);
            }
    return out;
}

} // namespace

class TestPracticeCli : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // set.json is written once and shared by check, worksheet and badInput.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("set.json"), set);
    }

    void makeTwiceTheSame()
    {
        // --topic and -t both add topics, and problems cycle through them in the order given.
        const QStringList args{"make", "--topic", "single-stub", "-t", "line", "--count", "7", "--seed", "5"};
        const Run a = run(args), b = run(args);
        QCOMPARE(a.status, 0);
        QCOMPARE(a.err, QByteArray());
        // Seed and count fix the output: two runs give the same bytes, and -o writes those same
        // bytes with nothing on standard output.
        QCOMPARE(b.out, a.out);
        const Run toFile = run(args + QStringList{"-o", dir.filePath("made.json")});
        QCOMPARE(toFile.status, 0);
        QCOMPARE(toFile.out, QByteArray());
        QCOMPARE(readAll(dir.filePath("made.json")), a.out);
        // Changing the seed alone must change the set.
        QVERIFY(run({"make", "--topic", "single-stub", "-t", "line", "--count", "7", "--seed", "6"}).out != a.out);

        const smith::practice::SetReadResult r = smith::practice::parseProblemSet(a.out.toStdString(), "made");
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(r.set.problems.size(), std::size_t(7));
        // Even indices are single-stub and odd ones are line, from the cycle over the two topics.
        for (std::size_t k = 0; k < 7; ++k)
            QVERIFY(
                r.set.problems[k].topic == (k % 2 ? smith::practice::Topic::Line : smith::practice::Topic::SingleStub));
    }

    void makeDefaults()
    {
        // Without --count and --seed the tool makes 10 problems with seed 1. The explicit run must
        // produce the same bytes, title included.
        const Run r = run({"make", "--topic", "all"});
        QCOMPARE(r.status, 0);
        const smith::practice::SetReadResult s = smith::practice::parseProblemSet(r.out.toStdString(), "made");
        QVERIFY(s.ok);
        QCOMPARE(s.set.problems.size(), std::size_t(10));
        QCOMPARE(s.set.title, std::string("Smith chart practice: all topics (seed 1)"));
        QCOMPARE(run({"make", "--topic", "all", "--seed", "1", "--count", "10"}).out, r.out);
    }

    void check()
    {
        using namespace closed;
        // The second solution is given, to show that a right answer is found among all solutions,
        // not only the first.
        const Stub stub = singleStub(C(1.2, -1.6))[1];
        const C z11(1, 1);
        // 17 significant digits let each double read back exactly, so the right answers fall well
        // within tolerance.
        const QByteArray answers = QString::fromUtf8(answersTemplate)
                                       .arg(stub.d, 0, 'g', 17)
                                       .arg(stub.l, 0, 'g', 17)
                                       .arg(magnitude(z11), 0, 'g', 17)
                                       .arg(angleDeg(z11) * pi / 180, 0, 'g', 17)
                                       .arg(vswr(z11), 0, 'g', 17)
                                       .arg(lineInput(C(0.5, 0.8), -0.13).real(), 0, 'g', 17)
                                       .arg(lineInput(C(0.5, 0.8), -0.13).imag(), 0, 'g', 17)
                                       .toUtf8();
        writeFile(dir.filePath("answers.json"), answers);
        // The tool prints one JSON line per problem, in set order.
        const Run r = run({"check", dir.filePath("set.json"), dir.filePath("answers.json")});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        // Six verdict lines plus the empty piece after the final newline.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.last(), QByteArray());
        struct Expected {
            bool correct;
            QJsonValue mistake;
        };
        // In order: the right stub; the angle in radians; lengths in the forbidden region, wrong
        // but no named slip; the line turned towards the load; no answer; the L-network to four
        // digits, still within 2 %.
        const Expected expected[] = {{true, QJsonValue::Null}, {false, "radians"}, {false, QJsonValue::Null},
            {false, "toward-load"}, {false, QJsonValue::Null}, {true, QJsonValue::Null}};
        for (int k = 0; k < 6; ++k) {
            QJsonParseError e;
            const QJsonObject o = QJsonDocument::fromJson(lines[k], &e).object();
            QCOMPARE(e.error, QJsonParseError::NoError);
            // QJsonObject keeps keys sorted, so this checks only which keys appear. The raw text
            // check below checks their order.
            QCOMPARE(o.keys(), (QStringList{"correct", "mistake", "problem", "right"}));
            QCOMPARE(o["problem"].toInt(), k + 1);
            QCOMPARE(o["correct"].toBool(), expected[k].correct);
            QCOMPARE(o["mistake"], expected[k].mistake);
            QVERIFY(o["right"].isObject());
        }
        // The right answer shown: the solution matched, and for the forbidden region impossible.
        const QJsonObject first = QJsonDocument::fromJson(lines[0]).object()["right"].toObject();
        // The right answer shown for problem 1 is the solution the student gave.
        QVERIFY(apart(first["d"].toDouble(), stub.d) < 1e-12 && apart(first["l"].toDouble(), stub.l) < 1e-12);
        QCOMPARE(QJsonDocument::fromJson(lines[2]).object()["right"].toObject(), (QJsonObject{{"impossible", true}}));
        // Problem 5 had a null answer, yet its line still shows a right answer, beginning with d.
        QVERIFY(lines[4].startsWith("{\"problem\": 5, \"correct\": false, \"mistake\": null, \"right\": {\"d\": "));
    }

    void worksheet()
    {
        // Skipped when pdftotext is not configured.
        if (QByteArray(pdftotext).isEmpty())
            QSKIP("no pdftotext (poppler-utils)");
        const std::vector<double> answers = answerNumbers();
        // 17 is the count of numbers this set's closed-form answers give under answerNumbers.
        QCOMPARE(answers.size(), std::size_t(17));
        // Renders the same set twice, first as a sheet and then with --answers as a key.
        for (bool key : {false, true}) {
            const QString pdf = dir.filePath(key ? "key.pdf" : "sheet.pdf");
            QStringList args{"worksheet", dir.filePath("set.json"), "-o", pdf};
            if (key)
                args << "--answers";
            const Run r = run(args);
            QCOMPARE(r.err, QByteArray());
            QCOMPARE(r.status, 0);
            QCOMPARE(r.out, QByteArray());
            QVERIFY(readAll(pdf).startsWith("%PDF-"));
            QProcess text;
            // -layout keeps the page's layout, and "-" sends the text to standard output.
            text.start(pdftotext, {"-layout", pdf, "-"});
            QVERIFY(text.waitForFinished(60000));
            QCOMPARE(text.exitCode(), 0);
            const QString t = QString::fromUtf8(text.readAllStandardOutput());
            // The givens and the questions, a chart's grid values, on each of three pages.
            for (const char *given : {"Problem 1", "z = 1.2 \u2212 j1.6", "y = 2.5 \u2212 j1 at the first stub",
                     "line length 0.13 \u03bb", "Z = 200 \u2212 j100 \u03a9", "Z0 = 100 \u03a9", "f = 500 MHz",
                     "stub spacing 0.125 \u03bb", "Problem 6", "Week 3", "page 3 of 3", "+j0.5", "\u2212j2"})
                QVERIFY2(t.contains(QString::fromUtf8(given)), given);
            // "Given:" appears once for each of the six problems.
            QCOMPARE(t.count("Given:"), 6);
            QVERIFY(t.contains("find l1 and l2")); // words as written, no ligatures
            QCOMPARE(t.contains("Answer key"), key);
            // Every number of every answer (to three decimals) in the key, none on the sheet.
            const std::vector<double> numbers = numbersOf(t);
            // Each answer number must appear in the key and must not appear on the sheet.
            for (double v : answers)
                QVERIFY2(shows(numbers, v) == key, qPrintable(QString::number(v, 'g', 10)));
            if (key)
                QVERIFY(t.contains("impossible"));
        }
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        // The topic list as every topic error prints it.
        const QString topics = "admittance, reflection, line, standing-wave, single-stub, double-stub, l-network, "
                               "quarter-wave, or all";
        // clang-format off
        QTest::newRow("no command") << QStringList{} << "smithchart-exercise: no command given (see smithchart-exercise --help)";
        QTest::newRow("an unknown command") << QStringList{"grade"} << "smithchart-exercise: unknown command grade (see smithchart-exercise --help)";
        QTest::newRow("make: no topic") << QStringList{"make", "-o", "@DIR@/out.json"}
            << "make: no --topic given (" + topics + ") (see smithchart-exercise make --help)";
        QTest::newRow("make: an unknown topic") << QStringList{"make", "--topic", "line", "--topic", "smith", "-o", "@DIR@/out.json"}
            << "make: unknown topic smith (" + topics + ") (see smithchart-exercise make --help)";
        QTest::newRow("make: a count of 0") << QStringList{"make", "--topic", "line", "--count", "0", "-o", "@DIR@/out.json"}
            << "make: --count must be a whole number from 1 to 1000, not 0 (see smithchart-exercise make --help)";
        QTest::newRow("make: a count of 1001") << QStringList{"make", "--topic", "line", "-n", "1001"}
            << "make: --count must be a whole number from 1 to 1000, not 1001 (see smithchart-exercise make --help)";
        QTest::newRow("make: a count of 1e3") << QStringList{"make", "--topic", "line", "--count=1e3"}
            << "make: --count must be a whole number from 1 to 1000, not 1e3 (see smithchart-exercise make --help)";
        QTest::newRow("make: a count of -5") << QStringList{"make", "--topic", "line", "--count", "-5"}
            << "make: --count must be a whole number from 1 to 1000, not -5 (see smithchart-exercise make --help)";
        // 18446744073709551616 is 2^64, one past the largest 64-bit unsigned seed.
        QTest::newRow("make: a seed too large") << QStringList{"make", "--topic", "line", "--seed", "18446744073709551616"}
            << "make: --seed must be a whole number from 0 to 18446744073709551615, not 18446744073709551616 (see smithchart-exercise make --help)";
        QTest::newRow("make: a count twice") << QStringList{"make", "--topic", "line", "-n", "3", "--count", "4"}
            << "make: --count is given twice (see smithchart-exercise make --help)";
        QTest::newRow("make: an unknown option") << QStringList{"make", "--topic", "line", "--level", "2"}
            << "make: unknown option --level (see smithchart-exercise make --help)";
        QTest::newRow("make: a word too many") << QStringList{"make", "--topic", "line", "set.json"}
            << "make: unexpected argument set.json (see smithchart-exercise make --help)";
        QTest::newRow("make: -o without a file") << QStringList{"make", "--topic", "line", "-o"}
            << "make: -o needs a file name (see smithchart-exercise make --help)";
        QTest::newRow("make: a folder that does not exist") << QStringList{"make", "--topic", "line", "-o", "@DIR@/no/out.json"}
            << "@DIR@/no/out.json: cannot be written (No such file or directory)";
        QTest::newRow("check: one file") << QStringList{"check", "@DIR@/set.json"}
            << "check: a problem set and an answers file are needed (see smithchart-exercise check --help)";
        QTest::newRow("check: three files") << QStringList{"check", "@DIR@/set.json", "@DIR@/a.json", "@DIR@/b.json"}
            << "check: @DIR@/b.json is one file too many (see smithchart-exercise check --help)";
        QTest::newRow("check: no set") << QStringList{"check", "@DIR@/none.json", "@DIR@/answers3.json"}
            << "@DIR@/none.json: cannot be opened: No such file or directory";
        QTest::newRow("check: a device") << QStringList{"check", "/dev/zero", "@DIR@/answers3.json"}
            << "/dev/zero: is a character device, not a problem set";
        QTest::newRow("check: a folder of answers") << QStringList{"check", "@DIR@/set.json", "@DIR@"}
            << "@DIR@: is a folder, not an answers file";
        QTest::newRow("check: answers for another set") << QStringList{"check", "@DIR@/set.json", "@DIR@/answers3.json"}
            << "@DIR@/answers3.json: \"answers\": holds 3 answers for 6 problems";
        QTest::newRow("check: a set that is not one") << QStringList{"check", "@DIR@/answers3.json", "@DIR@/answers3.json"}
            << "@DIR@/answers3.json: is an answers file, not a problem set";
        QTest::newRow("worksheet: no -o") << QStringList{"worksheet", "@DIR@/set.json"}
            << "worksheet: -o FILE.pdf is missing (see smithchart-exercise worksheet --help)";
        QTest::newRow("worksheet: a bad set") << QStringList{"worksheet", "@DIR@/bad.json", "-o", "@DIR@/out.pdf"}
            << "@DIR@/bad.json: problem 1, \"given\", \"spacing\": a multiple of \u03bb/2 cannot match (the second stub sees the first stub's point): keep it 0.001 \u03bb or more away from one";
        QTest::newRow("worksheet: two sets") << QStringList{"worksheet", "@DIR@/set.json", "@DIR@/set.json", "-o", "@DIR@/out.pdf"}
            << "worksheet: one problem set only (@DIR@/set.json is one too many) (see smithchart-exercise worksheet --help)";
        QTest::newRow("worksheet: a folder that does not exist") << QStringList{"worksheet", "@DIR@/set.json", "-o", "@DIR@/no/out.pdf"}
            << "@DIR@/no/out.pdf: cannot be written (No such file or directory)";
        // clang-format on
    }
    // Fixture files are rewritten for every row, so one row cannot leave them changed for the
    // next. @DIR@ in the arguments and the expected text becomes the temporary folder.
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const QString d = dir.path();
        writeFile(dir.filePath("answers3.json"), R"({"answers": [null, null, null]})");
        // A spacing of 1 is a multiple of λ/2, which is what the "a bad set" row expects to be
        // rejected.
        writeFile(dir.filePath("bad.json"), R"({"format": "smithchart-exercises", "version": 1,
            "problems": [{"topic": "double-stub", "given": {"y": [1, 1], "spacing": 1}}]})");
        writeFile(dir.filePath("out.json"), oldBytes);
        writeFile(dir.filePath("out.pdf"), oldBytes);
        for (QString &a : args)
            a.replace("@DIR@", d);
        // The folder is listed before and after the run, so a temporary file left by a failed
        // write is caught.
        const QStringList before = QDir(d).entryList(QDir::Files | QDir::Hidden);
        const Run r = run(args);
        // Bad input gives exit status 2, exactly one line on standard error, nothing on standard
        // output, and the old output files untouched.
        QCOMPARE(r.status, 2);
        QCOMPARE(QString::fromUtf8(r.err), err.replace("@DIR@", d) + "\n");
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(readAll(dir.filePath("out.json")), oldBytes);
        QCOMPARE(readAll(dir.filePath("out.pdf")), oldBytes);
        QCOMPARE(QDir(d).entryList(QDir::Files | QDir::Hidden), before); // no file left behind
    }

    // Top-level help names each command, each command's help starts with its usage line, and
    // --version starts with the tool's name.
    void help()
    {
        const Run r = run({"--help"});
        QCOMPARE(r.status, 0);
        for (const char *command : {"make", "check", "worksheet"}) {
            QVERIFY(r.out.contains(command));
            const Run c = run({command, "--help"});
            QCOMPARE(c.status, 0);
            QVERIFY(c.out.startsWith(QByteArray("Usage: smithchart-exercise ") + command));
        }
        QVERIFY(run({"--version"}).out.startsWith("smithchart-exercise "));
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestPracticeCli)
#include "tst_practice_cli.moc"
