// The practice window as a student uses it: answers typed and checked (✓, or
// ✗ with the slip the answer looks like), a field that holds no number
// marked and nothing else changed, a set file that cannot be read refused
// with one message, the answers saved as smithchart-exercise check reads them.
#include "answering_prompter.h"
#include "language.h"
#include "practice.h"
#include "practice_text.h"
#include "practicechart.h"
#include "practiceconstruction.h"
#include "practicewindow.h"
#include "problem_set.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace smith;
using namespace smith::practice;

namespace {

// The set the tests work on, each problem with a round answer.
ProblemSet fixtureSet()
{
    // The order of the five problems fixes the indices the tests use: 0 admittance, 1 reflection,
    // 2 line, 3 double stub, 4 L-network. The score's total of 5 is this count.
    ProblemSet s;
    s.title = "Window test";
    Problem admittance;
    admittance.topic = Topic::Admittance;
    admittance.z = {1, 1}; // y = 0.5 − j0.5
    Problem reflection;
    reflection.topic = Topic::Reflection;
    reflection.z = {1, 1}; // Γ = (1 + j2)/5: |Γ| = 0.4472, ∠Γ = 63.435°, VSWR = 2.618
    Problem line;
    line.topic = Topic::Line;
    line.z = {1, 1};
    line.length = 0.125; // z = 2 − j1; towards the load 0.4 + j0.2
    Problem doubleStub;
    doubleStub.topic = Topic::DoubleStub;
    doubleStub.y = {3, 0.5};
    doubleStub.spacing = 0.125; // g = 3 > 1/sin²(π/4) = 2: the forbidden region
    Problem lNetwork;
    lNetwork.topic = Topic::LNetwork;
    lNetwork.zOhm = {25, -40};
    lNetwork.z0 = 50;
    lNetwork.frequency = 1e8;
    s.problems = {admittance, reflection, line, doubleStub, lNetwork};
    return s;
}

// Gives an empty array when the file cannot be opened, so a file that was never written fails the
// caller's content check.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed QVERIFY here returns from this helper only; the failure is still recorded against
    // the running test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// These helpers find widgets by object name, so the tests depend on the window keeping these
// names.
QString feedback(const PracticeWindow &w) { return w.findChild<QLabel *>("feedback")->text(); }
QString score(const PracticeWindow &w) { return w.findChild<QLabel *>("score")->text(); }
QLineEdit *field(const PracticeWindow &w, const QString &name) { return w.findChild<QLineEdit *>(name); }
void trigger(PracticeWindow &w, const char *name) { w.findChild<QAction *>(name)->trigger(); }

// Fills the fields as "name=value": text boxes typed, "answer_impossible=1"
// ticked, an element's kind box set to its index.
void fill(PracticeWindow &w, const QStringList &entries)
{
    for (const QString &entry : entries) {
        // section('=', 1) keeps everything after the first '=', so a value may itself hold '='.
        const QString name = entry.section('=', 0, 0), value = entry.section('=', 1);
        // Check boxes are tried first, then combo boxes, then text boxes, so a name that is none
        // of these fails QVERIFY2 below.
        if (auto *box = w.findChild<QCheckBox *>(name)) {
            box->setChecked(value == "1");
        } else if (auto *kind = w.findChild<QComboBox *>(name)) {
            kind->setCurrentIndex(value.toInt());
        } else {
            QLineEdit *e = field(w, name);
            QVERIFY2(e, qPrintable(name));
            // Typing over a selection replaces the old text, so refilling a field that already
            // holds an answer leaves only the new value.
            e->selectAll();
            QTest::keyClicks(e, value);
            // Checks that the field took the keys exactly as typed and nothing reshaped them on
            // the way.
            QCOMPARE(e->text(), value);
        }
    }
}

} // namespace

class TestPracticeWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Holds the fixture set and every file the tests write or open: answers, reports and bad sets.
    QTemporaryDir m_files;
    QString m_setPath;

    // Each test gets a fresh window on the fixture set, with dialogs answered by the test prompter
    // and not by a person.
    std::unique_ptr<PracticeWindow> window()
    {
        auto w = std::make_unique<PracticeWindow>();
        // The prompter is shared by every window and test, so its counts of warnings and questions
        // are only compared as differences before and after a step.
        w->setPrompter(&testing::answeringPrompter());
        w->show();
        // QVERIFY returns from the function it is in, which cannot compile in a function that
        // returns a pointer; the lambda gives it a void function to return from.
        [&] { QVERIFY(w->openSet(m_setPath)); }();
        return w;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_files.isValid());
        // Set before any window exists so that settings, and the geometry that geometryKept reads
        // back, stay in the temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
        m_setPath = m_files.filePath("set.json");
        // badFile compares the window's set with fixtureSet(), so this written form must read back
        // equal to it.
        writeFile(m_setPath, QByteArray::fromStdString(problemSetToJson(fixtureSet())));
    }

    void check_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<QString>("mistake"); // the slip named, or empty

        QTest::newRow("admittance right") << 0 << QStringList{"answer_y_re=0.5", "answer_y_im=-0.5"} << true << "";
        // With r = x = 1, the slip 1/r − j/x gives 1 − j1.
        QTest::newRow("admittance 1/r − j/x")
            << 0 << QStringList{"answer_y_re=1", "answer_y_im=-1"} << false << "elementwise-reciprocal";
        // Wrong, but close to no listed slip, so the verdict is ✗ with no slip named.
        QTest::newRow("admittance, no slip") << 0 << QStringList{"answer_y_re=3", "answer_y_im=3"} << false << "";
        QTest::newRow("reflection right")
            << 1 << QStringList{"answer_magnitude=0.447", "answer_angle_deg=63.4", "answer_vswr=2.62"} << true << "";
        // 63.435° is 1.107 rad, so the right angle typed in radians must be recognised.
        QTest::newRow("reflection in radians")
            << 1 << QStringList{"answer_magnitude=0.447", "answer_angle_deg=1.107", "answer_vswr=2.62"} << false
            << "radians";
        QTest::newRow("line right") << 2 << QStringList{"answer_z_re=2", "answer_z_im=-1"} << true << "";
        QTest::newRow("line towards the load")
            << 2 << QStringList{"answer_z_re=0.4", "answer_z_im=0.2"} << false << "toward-load";
        // g = 3 lies in the forbidden region, so ticking impossible is the right answer.
        QTest::newRow("double stub impossible") << 3 << QStringList{"answer_impossible=1"} << true << "";
        // Lengths for a load that cannot be matched are wrong, yet they match no slip.
        QTest::newRow("double stub lengths in the forbidden region")
            << 3 << QStringList{"answer_l1=0.1", "answer_l2=0.2"} << false << "";
    }

    void check()
    {
        QFETCH(int, problem);
        QFETCH(QStringList, fields);
        QFETCH(bool, correct);
        QFETCH(QString, mistake);
        auto w = window();
        w->showProblem(problem);
        fill(*w, fields);
        // Before Check there is no verdict and nothing drawn; both appear only after it.
        QCOMPARE(feedback(*w), QString());
        QVERIFY(w->chart()->scene().paths.empty());
        trigger(*w, "actionCheck");
        const QString text = feedback(*w);
        QVERIFY2(text.startsWith(correct ? "✓" : "✗"), qPrintable(text));
        // After one check the score shows 1 or 0 right out of the five problems, with one problem
        // checked.
        QCOMPARE(score(*w), QString("得分：%1 / 5（已检查 1 题）").arg(correct ? 1 : 0));
        if (!mistake.isEmpty()) {
            // The slip's text is taken from the table by topic and id, so the test follows the
            // table's wording.
            const Mistake *m = findMistake(fixtureSet().problems[std::size_t(problem)].topic, mistake.toStdString());
            QVERIFY(m);
            QVERIFY2(text.contains(QString::fromUtf8(m->chinese)), qPrintable(text));
        }
        // A guard that no failed computation reaches the student as nan or inf.
        QVERIFY(!text.contains("nan") && !text.contains("inf"));
        // The construction of the right answer is drawn, but for a load that cannot be matched.
        QCOMPARE(w->chart()->scene().paths.empty(), problem == 3);
        // The fields and the verdict stay with their problem.
        trigger(*w, "actionNext");
        // Leaving and coming back makes the window restore the problem's stored state instead of
        // keeping what happens to be in the widgets.
        trigger(*w, "actionPrevious");
        QCOMPARE(feedback(*w), text);
        // Check-box entries have no QLineEdit, so field() returns null for them and they are
        // skipped.
        for (const QString &entry : fields)
            if (QLineEdit *e = field(*w, entry.section('=', 0, 0)))
                QCOMPARE(e->text(), entry.section('=', 1));
    }

    void lNetwork()
    {
        // The first solution typed in nH and pF, then the same elements listed from the source.
        const Problem p = fixtureSet().problems[4];
        // Only the first of the right answers is typed; its element list must hold exactly two
        // elements.
        const std::vector<Answer> rights = rightAnswers(p);
        const std::vector<Element> *right = rights.front().elements("elements");
        QVERIFY(right && right->size() == 2);
        auto entries = [](const std::vector<Element> &elements) {
            QStringList out;
            // A kind box's index is the element's position in this array plus one.
            const design::ElementKind kinds[] = {design::ElementKind::SeriesL, design::ElementKind::SeriesC,
                design::ElementKind::ShuntL, design::ElementKind::ShuntC};
            for (std::size_t i = 0; i < elements.size(); ++i) {
                const int kind = int(std::find(std::begin(kinds), std::end(kinds), elements[i].kind) - kinds);
                const bool inductor = kind == 0 || kind == 2;
                out << QString("answer_elements_kind%1=%2").arg(i + 1).arg(kind + 1)
                    << QString("answer_elements_value%1=%2")
                           .arg(i + 1)
                           .arg(elements[i].value / (inductor ? 1e-9 : 1e-12), 0, 'g', 6);
            }
            return out;
        };
        auto w = window();
        w->showProblem(4);
        fill(*w, entries(*right));
        trigger(*w, "actionCheck");
        QVERIFY2(feedback(*w).startsWith("✓"), qPrintable(feedback(*w)));
        // The same two elements swapped are typed over the first answer, which must be judged
        // wrong with the reversed-order slip.
        fill(*w, entries({(*right)[1], (*right)[0]}));
        trigger(*w, "actionCheck");
        QVERIFY2(feedback(*w).startsWith("✗"), qPrintable(feedback(*w)));
        QVERIFY(feedback(*w).contains(QString::fromUtf8(findMistake(Topic::LNetwork, "reversed-order")->chinese)));
    }

    void notANumber_data()
    {
        QTest::addColumn<QString>("text");
        // Each text must be refused as a number: empty, letters, a decimal comma, nan, inf, an
        // overflowing 1e999, hex and a lone point. The empty text's row is named "empty".
        for (const char *text : {"", "abc", "1,5", "nan", "inf", "1e999", "0x10", "."})
            QTest::newRow(text[0] ? text : "empty") << QString(text);
    }

    void notANumber()
    {
        // After a right answer, the imaginary part replaced by text that is no number.
        QFETCH(QString, text);
        auto w = window();
        // The window opens on problem 0, the admittance one these fields belong to.
        fill(*w, {"answer_y_re=0.5", "answer_y_im=-0.5"});
        trigger(*w, "actionCheck");
        const QString before = feedback(*w), scoreBefore = score(*w);
        QVERIFY(before.startsWith("✓"));
        QLineEdit *im = field(*w, "answer_y_im");
        im->selectAll();
        QTest::keyClicks(im, text);
        // Typing an empty string sends no keys and would leave the selected text in place, so the
        // field is cleared by hand.
        if (text.isEmpty())
            im->clear();
        trigger(*w, "actionCheck");
        // A field holding no number stops the check: the earlier verdict and score stay as they
        // were and are not counted as wrong.
        QCOMPARE(feedback(*w), before);
        QCOMPARE(score(*w), scoreBefore);
        // Only the field that holds no number gets the tooltip and the style; its neighbour stays
        // unmarked.
        QCOMPARE(im->toolTip(), QString("请输入数字"));
        QVERIFY(!im->styleSheet().isEmpty());
        QCOMPARE(field(*w, "answer_y_re")->toolTip(), QString());
        // The mark goes once the text changes.
        QTest::keyClicks(im, "1");
        QCOMPARE(im->toolTip(), QString());
        QVERIFY(im->styleSheet().isEmpty());
    }

    // Each row names the file to open and a piece of text that the single warning must contain.
    void badFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // none: the file is not written
        QTest::addColumn<QString>("place");    // a part of the message

        // A null array means the file is never written, so opening it finds no file.
        QTest::newRow("missing") << "missing.json" << QByteArray() << "missing.json";
        QTest::newRow("not JSON") << "text.json" << QByteArray("not a set") << "text.json";
        // The file is well formed, but its load fails the check, and the message names the "z"
        // field.
        QTest::newRow("load out of range")
            << "range.json"
            << QByteArray(R"({"format": "smithchart-exercises", "version": 1, "problems": [)"
                          R"({"topic": "admittance", "given": {"z": [0, 1]}}]})")
            << "\"z\"";
        // "smith" is no topic; the message points at the problem, counted from 1.
        QTest::newRow("unknown topic") << "topic.json"
                                       << QByteArray(R"({"format": "smithchart-exercises", "version": 1, "problems": [)"
                                                     R"({"topic": "smith", "given": {"z": [1, 1]}}]})")
                                       << "problem 1";
        // An answers file opened as a set must be told apart and named as such.
        QTest::newRow("an answers file") << "answers.json" << QByteArray(R"({"answers": [null]})") << "answers file";
    }

    void badFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, place);
        const QString path = m_files.filePath(name);
        // isNull and not isEmpty: only the missing row leaves the file unwritten.
        if (!bytes.isNull())
            writeFile(path, bytes);
        auto w = window();
        // A checked answer on problem 2 gives the window state that a refused file must leave
        // untouched.
        w->showProblem(2);
        fill(*w, {"answer_z_re=2", "answer_z_im=-1"});
        trigger(*w, "actionCheck");
        const QString title = w->windowTitle(), before = feedback(*w);
        const qsizetype warnings = testing::answeringPrompter().warnings().size();
        // The next file dialog is answered with this path instead of a person choosing it.
        testing::answeringPrompter().setNextFile(path);
        trigger(*w, "actionOpen");
        QCOMPARE(testing::answeringPrompter().warnings().size(), warnings + 1);
        QVERIFY2(testing::answeringPrompter().warnings().last().contains(place),
            qPrintable(testing::answeringPrompter().warnings().last()));
        // After the refusal the set, the current problem, the title, the verdict and the typed
        // text are all as before.
        QCOMPARE(w->problemSet(), fixtureSet());
        QCOMPARE(w->currentProblem(), 2);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(feedback(*w), before);
        QCOMPARE(field(*w, "answer_z_re")->text(), QString("2"));
    }

    void savedAnswersAreChecked()
    {
        // Problems 1 and 3 answered, 3 wrongly; the others not checked.
        auto w = window();
        // Problem 0 is answered right; problem 2 (the third) is answered wrongly with the
        // toward-load slip; the others are not checked.
        fill(*w, {"answer_y_re=0.5", "answer_y_im=-0.5"});
        trigger(*w, "actionCheck");
        w->showProblem(2);
        fill(*w, {"answer_z_re=0.4", "answer_z_im=0.2"});
        trigger(*w, "actionCheck");
        const QString path = m_files.filePath("answers-saved.json");
        testing::answeringPrompter().setNextFile(path);
        trigger(*w, "actionSaveAnswers");
        const QByteArray saved = readAll(path);
        // The saved file is read back against the fixture set; unchecked problems come back as
        // empty entries.
        const AnswersReadResult read = parseAnswers(saved.toStdString(), "answers-saved.json", fixtureSet());
        QVERIFY2(read.ok, read.error.c_str());
        QCOMPARE(read.answers.size(), std::size_t(5));
        QVERIFY(read.answers[0] && !read.answers[1] && read.answers[2] && !read.answers[3]);

        QProcess check;
        // The command-line tool, whose path the build gives as a macro, checks the same set and
        // answers.
        check.start(SMITHCHART_EXERCISE_TOOL, {"check", m_setPath, path});
        // The tool gets at most a minute.
        QVERIFY(check.waitForFinished(60000));
        QCOMPARE(check.exitCode(), 0);
        const QList<QByteArray> lines = check.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines[0].contains(R"("correct": true)"), lines[0].constData());
        QVERIFY2(lines[2].contains(R"("mistake": "toward-load")"), lines[2].constData());
    }

    void report()
    {
        auto w = window();
        fill(*w, {"answer_y_re=0.5", "answer_y_im=-0.5"});
        trigger(*w, "actionCheck");
        const QString path = m_files.filePath("report.pdf");
        testing::answeringPrompter().setNextFile(path);
        trigger(*w, "actionExportReport");
        // A PDF file begins with "%PDF"; an unwritten file reads as empty and fails.
        QVERIFY(readAll(path).startsWith("%PDF"));
    }

    void hintDrawsTheFirstStep()
    {
        auto w = window();
        w->showProblem(2);
        QVERIFY(w->findChild<QLabel *>("hint")->text().isEmpty());
        trigger(*w, "actionHint");
        QVERIFY(!w->findChild<QLabel *>("hint")->text().isEmpty());
        // The hint draws one path, the first step, and gives no verdict.
        QCOMPARE(w->chart()->scene().paths.size(), std::size_t(1));
        QCOMPARE(feedback(*w), QString());
    }

    void language()
    {
        auto w = window();
        // The answer 1 − j1 makes the feedback name the elementwise-reciprocal slip, whose English
        // text is checked.
        fill(*w, {"answer_y_re=1", "answer_y_im=-1"});
        trigger(*w, "actionCheck");
        // The English texts are read, then the language is set back at once so later tests still
        // see the Chinese score and messages.
        setInterfaceLanguage("en");
        const QString english = feedback(*w);
        const QString statement = w->findChild<QLabel *>("statement")->text();
        setInterfaceLanguage("zh_CN");
        QVERIFY2(english.contains(QString::fromUtf8(findMistake(Topic::Admittance, "elementwise-reciprocal")->english)),
            qPrintable(english));
        QVERIFY2(statement.contains(QString::fromUtf8(questionText(Topic::Admittance, Language::English))),
            qPrintable(statement));
        // What was typed stays.
        QCOMPARE(field(*w, "answer_y_re")->text(), QString("1"));
    }

    void draw_data()
    {
        QTest::addColumn<QStringList>("topics"); // the topics ticked
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("seed");
        QTest::newRow("line and single stub") << QStringList{"line", "single-stub"} << 5 << 7;
        QTest::newRow("one double stub") << QStringList{"double-stub"} << 1 << 0;
        // The largest int seed, passed on to drawProblemSet as a 64-bit unsigned value.
        QTest::newRow("the largest seed") << QStringList{"l-network"} << 3 << std::numeric_limits<int>::max();
        // With no topic ticked there is nothing to draw from.
        QTest::newRow("no topic") << QStringList{} << 5 << 7;
    }

    void draw()
    {
        QFETCH(QStringList, topics);
        QFETCH(int, count);
        QFETCH(int, seed);
        auto w = window();
        std::vector<Topic> chosen;
        // Every topic box is set, ticked or not, so no box's earlier state changes the draw.
        for (Topic t : allTopics()) {
            const bool ticked = topics.contains(QLatin1String(topicName(t)));
            w->findChild<QCheckBox *>(QStringLiteral("topic_") + QLatin1String(topicName(t)))->setChecked(ticked);
            if (ticked)
                chosen.push_back(t);
        }
        w->findChild<QSpinBox *>("count")->setValue(count);
        w->findChild<QSpinBox *>("seed")->setValue(seed);
        const qsizetype warnings = testing::answeringPrompter().warnings().size();
        trigger(*w, "actionDraw");
        if (chosen.empty()) {
            // Nothing to draw from: one message, the set as it was.
            QCOMPARE(testing::answeringPrompter().warnings().size(), warnings + 1);
            QCOMPARE(w->problemSet(), fixtureSet());
            return;
        }
        QCOMPARE(testing::answeringPrompter().warnings().size(), warnings);
        // The same topics, count and seed must give the same set that drawProblemSet gives on its
        // own.
        QCOMPARE(w->problemSet(), drawProblemSet(chosen, count, std::uint64_t(seed)));
        QCOMPARE(w->currentProblem(), 0);
        // A new set starts unscored: 0 out of its count, none checked.
        QCOMPARE(score(*w), QString("得分：0 / %1（已检查 0 题）").arg(count));
    }

    void unsavedAnswersAreAskedFor()
    {
        // A new set over checked answers asks first; once they are saved, it does not.
        auto w = window();
        // Counts the prompter's questions so the test can tell whether Draw asked one.
        const int questions = testing::answeringPrompter().questions();
        // Nothing has been checked yet, so Draw asks nothing.
        trigger(*w, "actionDraw");
        QCOMPARE(testing::answeringPrompter().questions(), questions);
        fill(*w, {"answer_y_re=0.5", "answer_y_im=-0.5"});
        trigger(*w, "actionCheck");
        // Once the checked answers are saved, the next Draw has nothing to lose and asks nothing.
        testing::answeringPrompter().setNextFile(m_files.filePath("answers-asked.json"));
        trigger(*w, "actionSaveAnswers");
        trigger(*w, "actionDraw");
        QCOMPARE(testing::answeringPrompter().questions(), questions);
        fill(*w, {"answer_y_re=0.5", "answer_y_im=-0.5"});
        trigger(*w, "actionCheck");
        trigger(*w, "actionDraw"); // unattended: the answers are discarded
        QCOMPARE(testing::answeringPrompter().questions(), questions + 1);
        // The prompter's answer discards the answers, so the new set shows no verdict.
        QCOMPARE(feedback(*w), QString());
    }

    void geometryKept()
    {
        {
            auto w = window();
            w->resize(760, 540);
            // Closing the window while it still exists lets it keep its size in the settings under
            // the temporary config folder.
            QVERIFY(w->close());
        }
        PracticeWindow again;
        // A new window, made without opening any set, takes the kept size.
        QCOMPARE(again.size(), QSize(760, 540));
    }

    void construction_data()
    {
        // Each row is an index into the set drawn in construction from every topic, 24 problems
        // with seed 3.
        QTest::addColumn<int>("index");
        // Two of every topic, as a drawn set has them; the 2nd double stub's load is in the forbidden region.
        for (int i = 0; i < 24; ++i)
            QTest::newRow(qPrintable(QString("problem %1").arg(i + 1))) << i;
    }

    void construction()
    {
        // Each step of the construction of every right answer ends where the
        // answer says: on the g = 1 circle before the stub, matched at the end.
        QFETCH(int, index);
        // The same seed in every row gives the same 24 problems, so each index names a fixed
        // problem.
        const Problem p = drawProblemSet(allTopics(), 24, 3).problems[std::size_t(index)];
        // Turns Γ into the normalised admittance, y = (1 − Γ)/(1 + Γ); Γ = 0 gives y = 1, the
        // matched point.
        auto yAt = [](std::complex<double> g) { return (1.0 - g) / (1.0 + g); };
        for (const Answer &right : rightAnswers(p)) {
            const ChartScene scene = practicechart::constructionScene(p, right);
            QVERIFY(!scene.nodes.empty());
            // Every construction begins at the problem's start point, to rounding.
            QVERIFY(std::abs(scene.nodes.front().gamma - practicechart::startPoint(p)) < 1e-12);
            const std::complex<double> end = scene.nodes.back().gamma;
            auto near = [](std::complex<double> a, std::complex<double> b) { return std::abs(a - b) < 1e-6; };
            switch (p.topic) {
            case Topic::Admittance:
                QVERIFY(near(end, practicechart::gammaOfZ(*right.complex("y"))));
                break;
            case Topic::Line:
                QVERIFY(near(end, practicechart::gammaOfZ(*right.complex("z"))));
                break;
            case Topic::Reflection:
                // The degrees are turned to radians: 0.4472 ∠ 63.435° is Γ = 0.2 + j0.4.
                QVERIFY(near(end, std::polar(*right.number("magnitude"), *right.number("angle_deg") * M_PI / 180)));
                break;
            case Topic::StandingWave:
                QCOMPARE(scene.nodes.size(), std::size_t(3));
                // The middle point lies on the real axis right of the centre and the last lies
                // left of it.
                QVERIFY(std::abs(scene.nodes[1].gamma.imag()) < 1e-9 && scene.nodes[1].gamma.real() > 0);
                QVERIFY(std::abs(scene.nodes[2].gamma.imag()) < 1e-9 && scene.nodes[2].gamma.real() < 0);
                break;
            case Topic::SingleStub:
                QCOMPARE(scene.nodes.size(), std::size_t(3));
                // Before the stub the point is on the g = 1 circle, and the stub brings it to the
                // centre, Γ = 0.
                QVERIFY(std::abs(yAt(scene.nodes[1].gamma).real() - 1) < 1e-6);
                QVERIFY(near(end, 0));
                break;
            case Topic::DoubleStub:
                if (right.find("impossible")) {
                    // When no match exists the construction is just the start point.
                    QCOMPARE(scene.nodes.size(), std::size_t(1));
                    break;
                }
                QCOMPARE(scene.nodes.size(), std::size_t(4));
                // The third point lies on the g = 1 circle, and the last one is matched.
                QVERIFY(std::abs(yAt(scene.nodes[2].gamma).real() - 1) < 1e-6);
                QVERIFY(near(end, 0));
                break;
            case Topic::LNetwork:
                QCOMPARE(scene.nodes.size(), std::size_t(3));
                QVERIFY2(near(end, 0), qPrintable(QString("%1 %2").arg(end.real()).arg(end.imag())));
                break;
            case Topic::QuarterWave:
                QCOMPARE(scene.nodes.size(), std::size_t(3));
                // The middle point lies on the real axis, where the impedance is real.
                QVERIFY(std::abs(scene.nodes[1].gamma.imag()) < 1e-9);
                break;
            }
            // The first step alone is the hint.
            const ChartScene hint = practicechart::constructionScene(p, right, 1);
            QCOMPARE(hint.paths.size(), std::min(scene.paths.size(), std::size_t(1)));
        }
    }

    void markOnChart()
    {
        // A click puts the mark under the pointer and reads it out; a drag moves it.
        auto w = window();
        PracticeChart *chart = w->chart();
        QLabel *readout = w->findChild<QLabel *>("readout");
        // The chart's transform turns Γ into a pixel; 0.2 + j0.4 is z = 1 + j1.
        const QPoint at = chart->transform().toDevice({0.2, 0.4}).toPoint();
        QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(chart->mark());
        // The pixel rounding of the click allows a small error, hence 0.01.
        QVERIFY(std::abs(*chart->mark() - std::complex<double>(0.2, 0.4)) < 0.01);
        QCOMPARE(readout->text(), pointReadout(chart->mark()));
        const QPoint to = chart->transform().toDevice({-0.5, 0}).toPoint();
        QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, at);
        // The move is built by hand with LeftButton in its buttons, so the chart sees a drag
        // between the press and the release.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), chart->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(std::abs(*chart->mark() - std::complex<double>(-0.5, 0)) < 0.01);
        QCOMPARE(readout->text(), pointReadout(chart->mark()));
        // The mark belongs to its problem.
        trigger(*w, "actionNext");
        // The next problem starts with no mark.
        QVERIFY(!chart->mark());
    }

    void readout_data()
    {
        QTest::addColumn<double>("re");
        QTest::addColumn<double>("im");
        QTest::addColumn<QString>("text");
        QTest::newRow("centre") << 0.0 << 0.0 << "z = 1.000 + j0.000   Γ = 0.000 ∠ 0.000°";
        // z = (1 + Γ)/(1 − Γ) = (1.2 + j0.4)/(0.8 − j0.4) = 1 + j1, and |Γ| = 0.447 at 63.435°.
        QTest::newRow("z = 1 + j") << 0.2 << 0.4 << "z = 1.000 + j1.000   Γ = 0.447 ∠ 63.435°";
        // At Γ = 1 the impedance is infinite, so only z is shown as a dash.
        QTest::newRow("open circuit") << 1.0 << 0.0 << "z = —   Γ = 1.000 ∠ 0.000°";
        // A point with |Γ| > 1 lies outside the chart, so neither value is shown.
        QTest::newRow("outside") << 2.0 << 0.0 << "z = —   Γ = —";
        QTest::newRow("not a number") << qQNaN() << 0.0 << "z = —   Γ = —";
    }

    void readout()
    {
        QFETCH(double, re);
        QFETCH(double, im);
        QFETCH(QString, text);
        QCOMPARE(pointReadout(std::complex<double>(re, im)), text);
    }
};

int main(int argc, char **argv)
{
    // The tests create widgets, so a QApplication must exist before qExec runs the slots, each
    // _data slot before its test.
    QApplication app(argc, argv);
    TestPracticeWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_practicewindow.moc"
