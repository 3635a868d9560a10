// Measured loads in the design window: a Touchstone file read in the
// background and made the load, cancelled, refused when damaged, renormalized
// when Z0 changes, saved relative to the design file, dropped on the window,
// drawn with frequency labels, and sent on as a normalized impedance.
#include "designwindow.h"
#include "designwindow_fixture.h"

#include "design_file.h"
#include "matchpanel.h"
#include "prompter.h"
#include "responseplot.h"
#include "smithchartpainter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

#include <complex>

using namespace smith;
using namespace smith::design;
using cd = std::complex<double>;

namespace {

// 25 Ω in series with an inductor and a capacitor resonant at 100 MHz, as a
// network analyzer at 50 Ω gives it (real and imaginary parts).
const char *const antenna = "! series R L C, 25 ohms at resonance\n"
                            "# MHz S RI R 50\n"
                            "90 -0.040435 -0.552034\n"
                            "95 -0.250000 -0.320000\n"
                            "100 -0.333333 0.000000\n"
                            "105 -0.257000 0.307000\n"
                            "110 -0.083822 0.520025\n";

// Two ports at 75 Ω that do not couple, so each port's reflection is that
// port's own load: 75·(1 + S)/(1 − S).
const char *const twoPort = "# MHz S MA R 75\n"
                            "90  0.5 30  0 0  0 0  0.25 -60\n"
                            "110 0.4 45  0 0  0 0  0.3  -90\n";

// Two ports measured at 50 Ω whose maker names them 50 and 75 Ω in a comment.
const char *const commented = "# MHz S RI R 50\n"
                              "! Port Impedances 50 75\n"
                              "90  0.2 0.1  0 0  0 0  0.3 -0.1\n"
                              "110 0.2 0.2  0 0  0 0  0.3 -0.2\n";

// Keeps what a choice from a list asked and takes the second item; asks nothing else.
class ChoiceRecorder : public Prompter
{
public:
    QString fileName(QWidget *, const FileRequest &) override { return {}; }
    QMessageBox::StandardButton question(QWidget *, const QString &, const QString &, QMessageBox::StandardButtons,
        QMessageBox::StandardButton fallback) override
    {
        return fallback;
    }
    void warning(QWidget *, const QString &, const QString &) override { }
    int choice(QWidget *, const QString &, const QString &label, const QStringList &items) override
    {
        asked = label;
        offered = items;
        return 1;
    }
    QString printFile(QWidget *) override { return {}; }
    void printPreview(QWidget *, const std::function<void(QPrinter *)> &) override { }
    QString asked;
    QStringList offered;
};

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

std::unique_ptr<DesignWindow> window() { return unattendedWindow(); }

// Opens `path` and waits for the read to end.
void openAndWait(DesignWindow &w, const QString &path, int port = 1)
{
    w.document()->openMeasuredFile(path, port);
    QTRY_VERIFY_WITH_TIMEOUT(!w.document()->readingMeasured(), 30000);
}

const MeasuredLoad *measured(const DesignWindow &w) { return std::get_if<MeasuredLoad>(&w.document()->design().load); }

// The load in ohms from a reflection at reference r.
cd impedance(cd s, double r) { return r * (1.0 + s) / (1.0 - s); }

// A design the window holds before a file is opened over it.
Design withOneElement()
{
    Design d;
    d.load = ImpedanceLoad{30, 10};
    d.elements = {Element::lumped(ElementKind::SeriesL, 10e-9)};
    return d;
}

} // namespace

class TestMeasuredUi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString file(const QString &name) const { return m_home.filePath("files/" + name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
        QVERIFY(write(file("antenna.s1p"), antenna));
        QVERIFY(write(file("two.s2p"), twoPort));
        QVERIFY(write(file("commented.s2p"), commented));
    }

    // The read runs behind the window: the call returns at once with the
    // progress shown, and the load arrives as one undoable step.
    void readsInTheBackground()
    {
        auto w = window();
        auto *progress = w->findChild<QProgressBar *>("measuredProgress");
        QVERIFY(progress);
        w->document()->openMeasuredFile(file("antenna.s1p"), 1);
        QVERIFY(w->document()->readingMeasured());
        QVERIFY(w->property("busy").toBool());
        QVERIFY(progress->isVisible());
        QVERIFY(std::holds_alternative<ImpedanceLoad>(w->document()->design().load));
        QTRY_VERIFY(!w->document()->readingMeasured());
        QVERIFY(!progress->isVisible());
        QVERIFY(!w->property("busy").toBool());

        const MeasuredLoad *m = measured(*w);
        QVERIFY(m);
        QCOMPARE(w->document()->frequencies(), (std::vector<double>{90e6, 95e6, 100e6, 105e6, 110e6}));
        QCOMPARE(w->document()->undoStack()->count(), 1);
        // The marker stands at f0 = 100 MHz, where the load is 25 Ω.
        QCOMPARE(w->document()->markerFrequency(), 100e6);
        QCOMPARE(w->nodeTable()->item(0, 1)->text(), QString("25 + j0"));
        w->document()->undoStack()->undo();
        QVERIFY(std::holds_alternative<ImpedanceLoad>(w->document()->design().load));
        QCOMPARE(w->document()->frequencies().size(), std::size_t(201));
    }

    // Cancelled, or replaced by another read, a read leaves no trace.
    void cancelLeavesTheDesign()
    {
        QByteArray big = "# Hz S RI R 50\n";
        for (int i = 0; i < 400000; ++i)
            big += QByteArray::number(1e6 + i) + " 0.125 -0.25\n";
        QVERIFY(write(file("big.s1p"), big));

        auto w = window();
        w->document()->changeDesign(withOneElement(), "start");
        const Design before = w->document()->design();
        w->document()->openMeasuredFile(file("big.s1p"), 1);
        QVERIFY(w->document()->readingMeasured());
        w->findChild<QPushButton *>("measuredCancel")->click();
        QVERIFY(!w->document()->readingMeasured());
        QTest::qWait(300);
        QCOMPARE(w->document()->design(), before);
        QCOMPARE(w->document()->undoStack()->count(), 1);
        QVERIFY(w->document()->lastMessage().isEmpty());

        // A second file while the first is read: only the second is taken.
        w->document()->openMeasuredFile(file("big.s1p"), 1);
        openAndWait(*w, file("antenna.s1p"));
        QTest::qWait(300);
        QVERIFY(measured(*w));
        QCOMPARE(QFileInfo(QString::fromStdString(measured(*w)->path)).fileName(), QString("antenna.s1p"));
        QCOMPARE(w->document()->undoStack()->count(), 2);
    }

    void badFileKeepsTheDesign_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("message"); // what the message holds after the file's path, in the Chinese interface
        QTest::newRow("record-too-short")
            << "short.s1p" << QByteArray("# MHz S RI R 50\n90 0.1 0.2\n100 0.1\n") << 1 << " 第 3 行：";
        QTest::newRow("not-a-number") << "word.s1p" << QByteArray("! one\n# MHz S RI R 50\n90 0.1 zero\n") << 1
                                      << " 第 3 行：\"zero\" 不是数字";
        QTest::newRow("frequency-goes-down")
            << "down.s1p" << QByteArray("# MHz S RI R 50\n90 0.1 0.2\n80 0.1 0.2\n") << 1 << " 第 3 行：频率 80";
        QTest::newRow("empty") << "empty.s1p" << QByteArray() << 1 << "";
        QTest::newRow("no-such-port") << "two.s2p" << QByteArray(twoPort) << 3 << "：端口 3 不存在";
        QTest::newRow("missing") << "missing.s1p" << QByteArray() << 1 << "";
    }

    void badFileKeepsTheDesign()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(int, port);
        QFETCH(QString, message);
        const QString path = file(name);
        if (name != "missing.s1p")
            QVERIFY(write(path, text));
        auto w = window();
        w->document()->changeDesign(withOneElement(), "start");
        const Design before = w->document()->design();
        openAndWait(*w, path, port);
        QCOMPARE(w->document()->design(), before);
        QCOMPARE(w->document()->undoStack()->count(), 1);
        // One message, naming the file (and its line where there is one).
        QVERIFY2(w->document()->lastMessage().startsWith(path), qPrintable(w->document()->lastMessage()));
        QVERIFY2(w->document()->lastMessage().contains(message), qPrintable(w->document()->lastMessage()));
        QVERIFY(!w->document()->lastMessage().contains("nan"));
    }

    // A new Z0 keeps the measured load's impedance in ohms: its reflection is
    // taken again relative to the new Z0, at every frequency.
    void z0ChangeRenormalizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("port");
        QTest::addColumn<double>("z0");
        QTest::addColumn<std::vector<cd>>("loads"); // ohms, one a frequency, from the file itself
        const std::vector<cd> oneport = {impedance({-0.040435, -0.552034}, 50), impedance({-0.25, -0.32}, 50),
            impedance({-0.333333, 0}, 50), impedance({-0.257, 0.307}, 50), impedance({-0.083822, 0.520025}, 50)};
        const auto ma = [](double m, double deg) { return std::polar(m, deg * pi / 180); };
        QTest::newRow("one-port-50-to-75") << "antenna.s1p" << 1 << 75.0 << oneport;
        QTest::newRow("one-port-50-to-12.5") << "antenna.s1p" << 1 << 12.5 << oneport;
        QTest::newRow("two-port-75-port1-to-75")
            << "two.s2p" << 1 << 75.0 << std::vector<cd>{impedance(ma(0.5, 30), 75), impedance(ma(0.4, 45), 75)};
        QTest::newRow("two-port-75-port2-to-75")
            << "two.s2p" << 2 << 75.0 << std::vector<cd>{impedance(ma(0.25, -60), 75), impedance(ma(0.3, -90), 75)};
    }

    void z0ChangeRenormalizes()
    {
        QFETCH(QString, name);
        QFETCH(int, port);
        QFETCH(double, z0);
        QFETCH(std::vector<cd>, loads);
        auto w = window();
        openAndWait(*w, file(name), port);
        QVERIFY(measured(*w));
        QCOMPARE(measured(*w)->port, port);
        const auto check = [&](double reference) {
            const MeasuredLoad *m = measured(*w);
            QCOMPARE(m->samples->reflections.size(), loads.size());
            for (std::size_t i = 0; i < loads.size(); ++i) {
                const cd expected = (loads[i] - reference) / (loads[i] + reference);
                QVERIFY2(std::abs(m->samples->reflections[i] - expected) < 1e-12,
                    qPrintable(QString("%1 at %2").arg(std::abs(m->samples->reflections[i] - expected)).arg(i)));
            }
        };
        check(50.0);
        Design next = w->document()->design();
        next.z0 = z0;
        QVERIFY(w->document()->changeDesign(next, "Z0"));
        check(z0);
        // The chart's load trace follows.
        QCOMPARE(w->chartView()->scene().loadTrace.points, measured(*w)->samples->reflections);
        w->document()->undoStack()->undo();
        QVERIFY(measured(*w));
        check(50.0);
    }

    // Saved, the design names its measurement relative to its own folder, so
    // the two can move together; opened, the measurement is read again.
    void savedRelativeToTheDesignFile()
    {
        QTemporaryDir folder;
        QVERIFY(write(folder.filePath("project/data/load.s1p"), antenna));
        auto w = window();
        openAndWait(*w, folder.filePath("project/data/load.s1p"));
        QVERIFY(w->document()->saveTo(folder.filePath("project/design.json")));
        QFile saved(folder.filePath("project/design.json"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY2(saved.readAll().contains("\"touchstone\": \"data/load.s1p\""), "relative path");

        QVERIFY(QDir().rename(folder.filePath("project"), folder.filePath("moved")));
        auto other = window();
        QVERIFY(other->document()->openFile(folder.filePath("moved/design.json")));
        QTRY_VERIFY(!other->document()->readingMeasured());
        QVERIFY(measured(*other));
        QVERIFY(measured(*other)->hasSamples());
        QCOMPARE(other->document()->filePath(), folder.filePath("moved/design.json"));
        QCOMPARE(other->document()->undoStack()->count(), 0);
        QCOMPARE(other->nodeTable()->item(0, 1)->text(), QString("25 + j0"));

        // Without its measurement the design does not open, and the one open stays.
        QVERIFY(QFile::remove(folder.filePath("moved/data/load.s1p")));
        auto third = window();
        third->document()->changeDesign(withOneElement(), "start");
        const Design before = third->document()->design();
        third->document()->openFile(folder.filePath("moved/design.json"));
        QTRY_VERIFY(!third->document()->readingMeasured());
        QCOMPARE(third->document()->design(), before);
        QVERIFY(third->document()->filePath().isEmpty());
        QVERIFY2(third->document()->lastMessage().contains("load.s1p"), qPrintable(third->document()->lastMessage()));
    }

    // A design frequency outside the measured range moves into it.
    void designFrequencyMovesIntoTheRange()
    {
        QVERIFY(write(file("ghz.s1p"), "# GHz S RI R 50\n1 0.1 0\n1.5 0.2 0\n2 0.3 0\n"));
        auto w = window();
        QCOMPARE(w->document()->design().f0, 100e6);
        openAndWait(*w, file("ghz.s1p"));
        QCOMPARE(w->document()->design().f0, 1.5e9);
        QCOMPARE(w->document()->markerFrequency(), 1.5e9);
        QCOMPARE(w->findChild<QSlider *>("marker")->maximum(), 2);
    }

    void dropOnTheWindow()
    {
        auto w = window();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file("antenna.s1p"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &drop);
        QVERIFY(w->document()->readingMeasured());
        QTRY_VERIFY(!w->document()->readingMeasured());
        QVERIFY(measured(*w));

        // Another kind of file is not taken.
        QMimeData text;
        text.setUrls({QUrl::fromLocalFile(file("notes.txt"))});
        QDragEnterEvent other(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        other.setAccepted(false);
        QApplication::sendEvent(w.get(), &other);
        QVERIFY(!other.isAccepted());
    }

    void touchstoneNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("taken");
        QTest::newRow("s1p") << "/a/load.s1p" << true;
        QTest::newRow("upper-case") << "/a/LOAD.S2P" << true;
        QTest::newRow("twelve-ports") << "/a/b.s12p" << true;
        QTest::newRow("version-2") << "/a/b.ts" << true;
        QTest::newRow("no-port-count") << "/a/b.sp" << false;
        QTest::newRow("zero-ports") << "/a/b.s0p" << false;
        QTest::newRow("design-file") << "/a/b.json" << false;
        QTest::newRow("s1p-in-the-middle") << "/a/b.s1p.txt" << false;
    }

    void touchstoneNames()
    {
        QFETCH(QString, path);
        QFETCH(bool, taken);
        QCOMPARE(DesignWindow::isTouchstoneName(path), taken);
    }

    // The measured load's line takes the place of the load's and the sweep's
    // rows: at the usual size the 设计 tab still needs no scrolling, and its
    // formula stays in sight.
    void measuredLoadKeepsThePanelInSight()
    {
        auto w = window();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        openAndWait(*w, file("antenna.s1p"));
        QApplication::processEvents();
        QScrollArea *panel = nullptr; // the tab's own scroll area, round the whole panel
        for (QWidget *p = w->findChild<QLabel *>("measuredLoad"); p && !panel; p = p->parentWidget())
            panel = qobject_cast<QScrollArea *>(p);
        QVERIFY(panel);
        QVERIFY(w->findChild<QLabel *>("measuredLoad")->isVisible());
        QVERIFY(!w->findChild<QWidget *>("loadR")->isVisible());
        QCOMPARE(panel->verticalScrollBar()->maximum(), 0);
    }

    // A file whose comments name other port impedances than its option line:
    // the port question and the status say so, the data is read at 50 Ω.
    void commentedPortImpedances()
    {
        auto w = window();
        ChoiceRecorder prompter;
        w->setPrompter(&prompter);
        openAndWait(*w, file("commented.s2p"), 0);
        QCOMPARE(prompter.offered, (QStringList{"S11（参考阻抗 50 Ω）", "S22（参考阻抗 50 Ω；注释写作 75 Ω）"}));
        QVERIFY2(prompter.asked.endsWith(
                     "文件的注释写有别的端口阻抗；数据按选项行的参考阻抗读取，这是 Touchstone 格式的规定。"),
            qPrintable(prompter.asked));
        QVERIFY(measured(*w));
        QCOMPARE(measured(*w)->port, 2);
        QCOMPARE(w->statusBar()->currentMessage(),
            QString("commented.s2p 的注释写端口 2 的阻抗为 75 Ω；数据按选项行的参考阻抗 50 Ω 读取，这是 Touchstone "
                    "格式的规定。"));
        // At the design's Z0 of 50 Ω, S22 as the file gives it: referred to 50 Ω, not 75.
        QCOMPARE(measured(*w)->samples->reflections, (std::vector<cd>{cd(0.3, -0.1), cd(0.3, -0.2)}));
        w->setPrompter(&smith::testing::answeringPrompter());
    }

    // The chart: the load's own trace, the chain's input over the same
    // frequencies, and the frequencies named without piling up.
    void traceAndFrequencyLabels()
    {
        auto w = window();
        openAndWait(*w, file("antenna.s1p"));
        action(*w, "actionAddLine")->trigger();
        const ChartScene &scene = w->chartView()->scene();
        QCOMPARE(scene.loadTrace.points.size(), std::size_t(5));
        QCOMPARE(scene.trace.points.size(), std::size_t(5));
        QVERIFY(scene.trace.points != scene.loadTrace.points);
        QStringList texts;
        for (const ChartTraceLabel &l : scene.traceLabels)
            texts << l.text;
        QVERIFY2(texts.contains("90 MHz") && texts.contains("110 MHz"), qPrintable(texts.join(", ")));

        SmithChartPainter painter;
        painter.setScene(scene);
        const ChartTransform t(QRectF(0, 0, 600, 600));
        QImage image(600, 600, QImage::Format_RGB32);
        const auto labels = painter.traceLabelLayout(t, &image);
        QVERIFY(labels.size() >= 2);
        // The load's node stands on its trace at f0: no label covers it, nor the marker.
        QVERIFY(scene.marker);
        for (const ChartLabel &l : labels) {
            QVERIFY2(!l.rect.contains(t.toDevice(scene.nodes.front().gamma)), qPrintable(l.text));
            QVERIFY2(!l.rect.contains(t.toDevice(*scene.marker)), qPrintable(l.text));
        }
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                QVERIFY2(
                    !labels[i].rect.intersects(labels[j].rect), qPrintable(labels[i].text + " / " + labels[j].text));
    }

    // The response plot runs over the measured frequencies, the design's
    // curve and a previewed solution's alike (a curve over other frequencies
    // than the plot's would not be drawn at all).
    void responsePlotAtTheMeasuredFrequencies()
    {
        auto w = window();
        openAndWait(*w, file("antenna.s1p"));
        const ResponseData &d = w->responsePlot()->data();
        QCOMPARE(d.frequencies, w->document()->frequencies());
        QCOMPARE(d.design.magnitudes.size(), std::size_t(5));
        // At f0 the load alone reflects |Γ| = 1/3.
        QVERIFY(std::abs(d.design.magnitudes[2] - 1.0 / 3) < 1e-5);

        w->findChild<QTabWidget *>("sideTabs")->setCurrentWidget(w->matchPanel());
        w->findChild<QComboBox *>("matchMethod")->setCurrentIndex(int(MatchMethod::Stub));
        auto *table = w->findChild<QTableWidget *>("matchSolutions");
        QVERIFY(table && table->rowCount() > 0);
        const QRect r = table->visualRect(table->model()->index(0, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCOMPARE(w->chartView()->scene().previewTrace.points.size(), std::size_t(5));
        const ResponseData &p = w->responsePlot()->data();
        QCOMPARE(p.preview.magnitudes.size(), std::size_t(5));
        // The solution matches the load at f0.
        QVERIFY2(p.preview.magnitudes[2] < 1e-9, qPrintable(QString::number(p.preview.magnitudes[2])));
    }

    // A long measurement: the design and its panels take it when the read
    // ends, the chart (its traces, the sweep evaluated at every frequency)
    // follows a few turns of the event loop later; undoing and redoing show
    // it at once, and an export in between draws the whole chart.
    void longMeasurementReachesTheChart()
    {
        QByteArray text = "# Hz S RI R 50\n";
        const int n = 6000;
        for (int i = 0; i < n; ++i) {
            const cd s = std::polar(0.5, 0.001 * i);
            text += QByteArray::number(90e6 + 5e3 * i, 'g', 17) + ' ' + QByteArray::number(s.real(), 'g', 17) + ' '
                + QByteArray::number(s.imag(), 'g', 17) + '\n';
        }
        QVERIFY(write(file("long.s1p"), text));
        auto w = window();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->document()->changeDesign(withOneElement(), "start");
        const QString loadBefore = w->nodeTable()->item(0, 1)->text();
        openAndWait(*w, file("long.s1p"));
        QVERIFY(measured(*w));
        QCOMPARE(w->document()->frequencies().size(), std::size_t(n));
        QCOMPARE(w->document()->markerFrequency(), 100e6);
        QVERIFY(w->nodeTable()->item(0, 1)->text() != loadBefore);
        // An export whenever it comes draws the chart as the design is.
        QVERIFY(w->exportTo(m_home.filePath("long.png")));
        QCOMPARE(w->chartView()->scene().loadTrace.points, measured(*w)->samples->reflections);
        QTRY_VERIFY(!w->chartPending());
        QCOMPARE(w->chartView()->scene().loadTrace.points, measured(*w)->samples->reflections);
        QCOMPARE(w->chartView()->scene().trace.points.size(), std::size_t(n));

        w->document()->undoStack()->undo();
        QVERIFY(w->chartView()->scene().loadTrace.points.empty());
        w->document()->undoStack()->redo();
        QCOMPARE(w->chartView()->scene().loadTrace.points, measured(*w)->samples->reflections);
    }

    // A measurement at frequencies of no round value is named at round ones,
    // a step of 1, 2 or 5 apart, each where the trace passes it.
    void traceLabelsAtRoundFrequencies()
    {
        QByteArray text = "# MHz S RI R 50\n";
        for (int i = 0; i < 9; ++i) // 87.3 to 112.9 MHz
            text += QByteArray::number(87.3 + 3.2 * i) + " " + QByteArray::number(0.1 + 0.02 * i) + " -0.3\n";
        QVERIFY(write(file("odd.s1p"), text));
        auto w = window();
        openAndWait(*w, file("odd.s1p"));
        QStringList texts;
        for (const ChartTraceLabel &l : w->chartView()->scene().traceLabels)
            texts << l.text;
        QCOMPARE(texts, (QStringList{"90 MHz", "95 MHz", "100 MHz", "105 MHz", "110 MHz"}));
        // 100 MHz lies at (100 − 87.3)/3.2 = 3.97 of the steps.
        const cd at100 = w->chartView()->scene().traceLabels[2].gamma;
        QVERIFY(std::abs(at100 - cd(0.1 + 0.02 * (12.7 / 3.2), -0.3)) < 1e-12);
    }

    // A label never lies on a trace: two traces close together, the load's
    // inside the input's, leave the labels room only off both.
    void traceLabelsOffTheTraces()
    {
        ChartScene scene;
        for (int i = 0; i <= 400; ++i) {
            const double a = 2 * M_PI * i / 400;
            scene.loadTrace.points.push_back(std::polar(0.45, a));
            scene.trace.points.push_back(std::polar(0.53, a));
        }
        for (int i = 0; i < 8; ++i)
            scene.traceLabels.push_back({std::polar(0.45, 2 * M_PI * i / 8), QString("%1 MHz").arg(100 + 5 * i)});
        SmithChartPainter painter;
        painter.setScene(scene);
        const ChartTransform t(QRectF(0, 0, 500, 500));
        QImage image(500, 500, QImage::Format_RGB32);
        const auto labels = painter.traceLabelLayout(t, &image);
        QVERIFY(labels.size() >= 4);
        for (const auto *trace : {&scene.loadTrace.points, &scene.trace.points})
            for (std::size_t k = 0; k + 1 < trace->size(); ++k)
                for (int j = 0; j <= 10; ++j) { // points along each segment, a tenth apart
                    const QPointF p = t.toDevice((*trace)[k] + ((*trace)[k + 1] - (*trace)[k]) * (j / 10.0));
                    for (const ChartLabel &l : labels)
                        QVERIFY2(!l.rect.contains(p), qPrintable(l.text));
                }
    }

    // Labels crowded at one spot: those that find no place are left out.
    void crowdedLabelsDoNotPileUp()
    {
        ChartScene scene;
        for (int i = 0; i < 12; ++i) {
            const cd g(0.3 + 0.001 * i, 0.2);
            scene.loadTrace.points.push_back(g);
            scene.traceLabels.push_back({g, QString("%1 MHz").arg(100 + i)});
        }
        SmithChartPainter painter;
        painter.setScene(scene);
        const ChartTransform t(QRectF(0, 0, 400, 400));
        QImage image(400, 400, QImage::Format_RGB32);
        const auto labels = painter.traceLabelLayout(t, &image);
        QVERIFY(!labels.empty());
        QVERIFY(labels.size() < 12);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            QVERIFY(t.viewport().contains(labels[i].rect));
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                QVERIFY(!labels[i].rect.intersects(labels[j].rect));
        }
    }

    // What is sent: the load or the chain's input at the marker, normalized to Z0.
    void sendsTheNormalizedPoint()
    {
        auto w = window();
        std::vector<cd> sent;
        w->setMainLink([&](double r, double x) {
            sent.emplace_back(r, x);
            return QString();
        });
        openAndWait(*w, file("antenna.s1p"));
        // A quarter-wave line at f0 inverts the load: z = 0.5 gives 2.
        Design next = w->document()->design();
        next.elements = {Element::line(ElementKind::Line, 0.25, LengthUnit::Wavelength)};
        QVERIFY(w->document()->changeDesign(next, "line"));
        QVERIFY(w->sendToMain(false));
        QVERIFY(w->sendToMain(true));
        // For the stub procedures the load's admittance, as a point of the impedance grid.
        QVERIFY(w->sendToMainForStubs());
        QCOMPARE(sent.size(), std::size_t(3));
        const cd z = impedance({-0.333333, 0}, 50) / 50.0;
        QVERIFY(std::abs(sent[0] - z) < 1e-12);
        QVERIFY(std::abs(sent[1] - 1.0 / z) < 1e-9);
        QVERIFY(std::abs(sent[2] - 1.0 / z) < 1e-9);

        // The main window may refuse: the window says why and nothing else happens.
        w->setMainLink([](double, double) { return QString("busy elsewhere"); });
        QVERIFY(!w->sendToMain(false));
        QCOMPARE(w->document()->lastMessage(), QString("busy elsewhere"));
        // A short circuit a quarter wave away is an open circuit: no finite impedance to send.
        w->setMainLink([&](double r, double x) {
            sent.emplace_back(r, x);
            return QString();
        });
        Design shorted = w->document()->design();
        shorted.load = ImpedanceLoad{0, 0};
        QVERIFY(w->document()->changeDesign(shorted, "short"));
        QVERIFY(!w->sendToMain(true));
        // And the short circuit itself has no finite admittance.
        QVERIFY(!w->sendToMainForStubs());
        QCOMPARE(sent.size(), std::size_t(3));
        QVERIFY(w->sendToMain(false));
        QCOMPARE(sent.back(), cd(0, 0));
    }

private:
    static QAction *action(DesignWindow &w, const char *name) { return w.findChild<QAction *>(QLatin1String(name)); }
};

QTEST_MAIN(TestMeasuredUi)
#include "tst_measuredui.moc"
