// The matching-design window driven as the user drives it: the toolbar, the
// value boxes, dragging nodes on the chart, undo and redo, the frequency
// marker, files, exports, and the recovery of a design left by a killed
// process.
#include "designwindow.h"
#include "designwindow_fixture.h"

#include "design_file.h"
#include "engineeringspinbox.h"
#include "responseplot.h"
#include "text.h"

#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <csignal>
#include <random>
#include <cstring>
#include <sys/resource.h>

using namespace smith;
using namespace smith::design;
using cd = std::complex<double>;

namespace {

constexpr double twoPi = 6.283185307179586;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void sendMouse(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Drags node `index` of the chart to the point Γ = `to` in a few steps.
void dragNodeTo(DesignWindow &w, int index, cd to)
{
    SmithChartView *view = w.chartView();
    const QPointF from = view->transform().toDevice(view->scene().nodes.at(index).gamma);
    const QPointF end = view->transform().toDevice(to);
    sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 5; ++i)
        sendMouse(view, QEvent::MouseMove, from + (end - from) * (i / 5.0), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, end, Qt::NoButton);
}

QAction *action(DesignWindow &w, const char *name) { return w.findChild<QAction *>(QLatin1String(name)); }

// A window that asks nothing: the questions take their unattended answers.
std::unique_ptr<DesignWindow> window() { return unattendedWindow(); }

Design fourElements()
{
    Design d;
    d.load = ImpedanceLoad{25, -30};
    d.elements = {Element::lumped(ElementKind::SeriesL, 12e-9), Element::lumped(ElementKind::ShuntC, 4.7e-12),
        Element::line(ElementKind::Line, 0.125, LengthUnit::Wavelength),
        Element::line(ElementKind::ShortStub, 30, LengthUnit::Degree)};
    return d;
}

// The child process of recovery(): makes a change, waits for the recovery
// file and says so, then waits to be killed.
int recoveryChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    DesignWindow w;
    w.setPrompter(&smith::testing::answeringPrompter());
    w.document()->setRecoveryDelay(20);
    action(w, "actionAddSeriesC")->trigger();
    for (int i = 0; i < 500 && !QFile::exists(w.document()->recoveryFile()); ++i)
        QTest::qWait(10);
    std::printf("%s\n", QFile::exists(w.document()->recoveryFile()) ? "ready" : "no recovery file");
    std::fflush(stdout);
    for (;;)
        QTest::qWait(1000);
}

} // namespace

class TestDesignWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
    }

    void startsEmptyAndUnmodified()
    {
        auto w = window();
        QCOMPARE(w->document()->design(), Design());
        QCOMPARE(w->windowTitle(), QString("未命名[*] — 匹配设计"));
        QVERIFY(!w->isWindowModified());
        QCOMPARE(w->nodeTable()->rowCount(), 1);
        QCOMPARE(w->nodeTable()->item(0, 1)->text(), QString("50 + j0"));
    }

    void addEachKind_data()
    {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<int>("kind");
        QTest::newRow("series R") << "actionAddSeriesR" << int(ElementKind::SeriesR);
        QTest::newRow("series L") << "actionAddSeriesL" << int(ElementKind::SeriesL);
        QTest::newRow("series C") << "actionAddSeriesC" << int(ElementKind::SeriesC);
        QTest::newRow("shunt R") << "actionAddShuntR" << int(ElementKind::ShuntR);
        QTest::newRow("shunt L") << "actionAddShuntL" << int(ElementKind::ShuntL);
        QTest::newRow("shunt C") << "actionAddShuntC" << int(ElementKind::ShuntC);
        QTest::newRow("line") << "actionAddLine" << int(ElementKind::Line);
        QTest::newRow("open stub") << "actionAddOpenStub" << int(ElementKind::OpenStub);
        QTest::newRow("short stub") << "actionAddShortStub" << int(ElementKind::ShortStub);
    }

    // Each toolbar button appends its kind; the node moves off the centre, the
    // chain, the node table, the path and the formula follow, and undo removes it.
    void addEachKind()
    {
        QFETCH(QString, actionName);
        QFETCH(int, kind);
        auto w = window();
        Design start;
        start.load = ImpedanceLoad{25, -30};
        QVERIFY(w->document()->changeDesign(start, "load"));
        QAction *a = action(*w, actionName.toLatin1().constData());
        QVERIFY(a);
        a->trigger();
        QCOMPARE(int(w->document()->design().elements.size()), 1);
        QCOMPARE(int(w->document()->design().elements[0].kind), kind);
        QCOMPARE(w->chainTable()->rowCount(), 1);
        QCOMPARE(w->nodeTable()->rowCount(), 2);
        QCOMPARE(int(w->chartView()->scene().paths.size()), 1);
        QCOMPARE(w->chartView()->scene().selectedNode, 1);
        QVERIFY(std::abs(w->chartView()->scene().nodes[1].gamma) > 0.05);
        QVERIFY(w->formulaText().contains(QString::fromUtf8(
            ElementKind(kind) <= ElementKind::SeriesC || ElementKind(kind) == ElementKind::Line ? "z′" : "y′")));
        QVERIFY(w->isWindowModified());
        action(*w, "actionUndo")->trigger();
        QCOMPARE(w->document()->design(), start);
        QCOMPARE(w->chainTable()->rowCount(), 0);
        action(*w, "actionUndo")->trigger();
        QVERIFY(!w->isWindowModified());
    }

    // A value typed with its unit's prefix becomes the element's value; bad
    // text and a value an element cannot have change nothing.
    void editValue()
    {
        auto w = window();
        action(*w, "actionAddSeriesL")->trigger();
        auto *box = qobject_cast<EngineeringSpinBox *>(w->chainTable()->cellWidget(0, 1));
        QVERIFY(box);
        const double before = w->document()->design().elements[0].value;
        auto *edit = box->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, "20 nH");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(w->document()->design().elements[0].value, 20e-9);
        QCOMPARE(box->text(), QString("20 nH"));
        QCOMPARE(w->document()->undoStack()->count(), 2);
        // An inductance of 0 is refused with a message.
        box->setValue(0.0);
        QCOMPARE(w->document()->design().elements[0].value, 20e-9);
        QVERIFY(w->document()->lastMessage().contains("must be a positive number"));
        QCOMPARE(w->document()->undoStack()->count(), 2);
        // A wheel notch steps the third significant digit.
        box->stepBy(1);
        QCOMPARE(w->document()->design().elements[0].value, 20.1e-9);
        action(*w, "actionUndo")->trigger();
        action(*w, "actionUndo")->trigger();
        QCOMPARE(w->document()->design().elements[0].value, before);
    }

    void dragNode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<cd>("target");
        // Targets on each element's own circle through the first node.
        const cd yTarget{1.0, 1.0}, zTarget{1.0, 1.2};
        QTest::newRow("shunt C along g = 1") << int(ElementKind::ShuntC) << (1.0 - yTarget) / (1.0 + yTarget);
        QTest::newRow("series L along r = 1") << int(ElementKind::SeriesL) << (zTarget - 1.0) / (zTarget + 1.0);
        QTest::newRow("line round the centre") << int(ElementKind::Line) << std::polar(0.6, -2.0);
    }

    // Dragging a node moves it along its circle to the pointer, and the whole
    // drag is one step of the undo stack.
    void dragNode()
    {
        QFETCH(int, kind);
        QFETCH(cd, target);
        auto w = window();
        Design start;
        start.load = ImpedanceLoad{50, 0};
        if (ElementKind(kind) == ElementKind::Line)
            start.load = ImpedanceLoad{200, 0}; // |Γ| = 0.6 about a 50 Ω line
        QVERIFY(w->document()->changeDesign(start, "load"));
        action(*w,
            kind == int(ElementKind::ShuntC)        ? "actionAddShuntC"
                : kind == int(ElementKind::SeriesL) ? "actionAddSeriesL"
                                                    : "actionAddLine")
            ->trigger();
        const Design added = w->document()->design();
        const int steps = w->document()->undoStack()->count();
        dragNodeTo(*w, 1, target);
        QCOMPARE(w->document()->undoStack()->count(), steps + 1);
        const cd reached = w->chartView()->scene().nodes.at(1).gamma;
        QVERIFY2(std::abs(reached - target) < 1e-9,
            qPrintable(QString("reached %1%2j").arg(reached.real()).arg(reached.imag())));
        w->document()->undoStack()->undo();
        QCOMPARE(w->document()->design(), added);
    }

    void panelsFollowADrag_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("node");
        // The moments at which whoever reads the window sees the panels of the
        // design the chart shows, with the button still down or released.
        for (const char *when : {"event loop", "release", "copy table", "export"}) {
            QTest::addRow("%s, shunt C node", when) << QString(when) << 2;
            QTest::addRow("%s, load", when) << QString(when) << 0;
        }
    }

    // During a drag each move redraws the chart at once; the node table, the
    // chain's boxes, the formula and the response plot catch up when the
    // event loop turns, at the release, or when the table is copied or the
    // chart exported, and then agree with a window that was given the dragged
    // design outright.
    void panelsFollowADrag()
    {
        QFETCH(QString, when);
        QFETCH(int, node);
        auto w = window();
        QVERIFY(w->document()->changeDesign(fourElements(), "design"));
        SmithChartView *view = w->chartView();
        const cd start = view->scene().nodes.at(node).gamma;
        const cd y0 = (1.0 - start) / (1.0 + start);
        const auto along = [&](double b) {
            const cd y = y0 + cd(node == 0 ? 0.2 * b : 0.0, b);
            return (1.0 - y) / (1.0 + y);
        };
        std::vector<int> widthsBefore;
        for (int c = 0; c < w->nodeTable()->columnCount(); ++c)
            widthsBefore.push_back(w->nodeTable()->columnWidth(c));
        sendMouse(view, QEvent::MouseButtonPress, view->transform().toDevice(start), Qt::LeftButton);
        for (int i = 1; i <= 4; ++i) {
            const cd target = along(0.1 * i);
            sendMouse(view, QEvent::MouseMove, view->transform().toDevice(target), Qt::LeftButton);
            // The chart follows every move without waiting for the event loop.
            QVERIFY(std::abs(view->scene().nodes.at(node).gamma - target) < 1e-6);
        }
        QTemporaryDir dir;
        if (when == "event loop")
            QCoreApplication::processEvents();
        else if (when == "release")
            sendMouse(view, QEvent::MouseButtonRelease, view->transform().toDevice(along(0.4)), Qt::NoButton);
        else if (when == "copy table")
            action(*w, "actionCopyTable")->trigger();
        else
            QVERIFY2(w->exportTo(dir.filePath("chart.png")), qPrintable(w->document()->lastMessage()));

        auto fresh = window();
        QVERIFY(fresh->document()->changeDesign(w->document()->design(), "dragged"));
        fresh->document()->selectElement(w->document()->selectedElement());
        QCOMPARE(w->tableText(), fresh->tableText());
        // The columns fitted to the new numbers (the load's drag gives them
        // other widths than before).
        QTableWidget *table = w->nodeTable();
        std::vector<int> widths;
        for (int c = 0; c < table->columnCount(); ++c)
            widths.push_back(table->columnWidth(c));
        if (node == 0)
            QVERIFY(widths != widthsBefore);
        table->resizeColumnsToContents();
        for (int c = 0; c < table->columnCount(); ++c)
            QCOMPARE(widths[size_t(c)], table->columnWidth(c));
        if (when == "copy table")
            QCOMPARE(QGuiApplication::clipboard()->text(), fresh->tableText());
        QCOMPARE(w->formulaText(), fresh->formulaText());
        QCOMPARE(w->responsePlot()->data().design.magnitudes, fresh->responsePlot()->data().design.magnitudes);
        const auto *box = w->findChild<EngineeringSpinBox *>(node == 0 ? "loadX" : "value2");
        const auto *freshBox = fresh->findChild<EngineeringSpinBox *>(node == 0 ? "loadX" : "value2");
        QCOMPARE(box->text(), freshBox->text());
        if (when != "release")
            sendMouse(view, QEvent::MouseButtonRelease, view->transform().toDevice(along(0.4)), Qt::NoButton);
        QCOMPARE(w->document()->undoStack()->count(), 2);
    }

    // The load's node follows the pointer anywhere inside the chart.
    void dragLoad()
    {
        auto w = window();
        dragNodeTo(*w, 0, cd(0.3, 0.4));
        const auto load = std::get<ImpedanceLoad>(w->document()->design().load);
        const cd gamma = (cd(load.r, load.x) - 50.0) / (cd(load.r, load.x) + 50.0);
        QVERIFY(std::abs(gamma - cd(0.3, 0.4)) < 1e-9);
        QCOMPARE(w->document()->undoStack()->count(), 1);
    }

    // Many kinds of change undone one by one lead back to the start, and
    // redone to the end.
    void undoRedoBackToTheStart()
    {
        auto w = window();
        std::vector<Design> seen{w->document()->design()};
        w->findChild<EngineeringSpinBox *>("loadR")->setValue(25);
        seen.push_back(w->document()->design());
        w->findChild<EngineeringSpinBox *>("loadX")->setValue(-30);
        seen.push_back(w->document()->design());
        for (const char *a : {"actionAddSeriesL", "actionAddShuntC", "actionAddLine", "actionAddShortStub"}) {
            action(*w, a)->trigger();
            seen.push_back(w->document()->design());
        }
        // Node 2, the shunt capacitor's input, up its circle of constant g.
        const cd g2 = w->chartView()->scene().nodes.at(2).gamma;
        const cd y2 = (1.0 - g2) / (1.0 + g2) + cd(0, 0.3);
        dragNodeTo(*w, 2, (1.0 - y2) / (1.0 + y2));
        seen.push_back(w->document()->design());
        w->document()->selectElement(0);
        action(*w, "actionRemoveElement")->trigger();
        seen.push_back(w->document()->design());
        QCOMPARE(w->document()->undoStack()->count(), int(seen.size()) - 1);
        for (int i = int(seen.size()) - 2; i >= 0; --i) {
            action(*w, "actionUndo")->trigger();
            QCOMPARE(w->document()->design(), seen[i]);
        }
        QVERIFY(!w->isWindowModified());
        QVERIFY(!action(*w, "actionUndo")->isEnabled());
        for (std::size_t i = 1; i < seen.size(); ++i) {
            action(*w, "actionRedo")->trigger();
            QCOMPARE(w->document()->design(), seen[i]);
        }
        QCOMPARE(w->chainTable()->rowCount(), 3);
    }

    // The marker picks one sweep frequency: the slider and the arrow keys over
    // the chart move it; the table and the chart's marker show that frequency.
    void frequencyMarker()
    {
        auto w = window();
        QVERIFY(w->document()->changeDesign(fourElements(), "design"));
        QCOMPARE(w->document()->markerIndex(), 100);
        QCOMPARE(w->findChild<QLabel *>("markerLabel")->text(), QString("f = 100 MHz"));
        w->markerSlider()->setValue(0);
        QCOMPARE(w->findChild<QLabel *>("markerLabel")->text(), QString("f = 50 MHz"));
        w->chartView()->setFocus();
        QTest::keyClick(w->chartView(), Qt::Key_Right);
        QTest::keyClick(w->chartView(), Qt::Key_Right);
        QCOMPARE(w->document()->markerIndex(), 2);
        QCOMPARE(w->document()->markerFrequency(), 51e6);
        const auto in = inputReflection(w->document()->design(), {51e6});
        QVERIFY(w->chartView()->scene().marker);
        QCOMPARE(*w->chartView()->scene().marker, in[0]);
        const auto values = evaluateNodes(w->document()->design(), 51e6);
        QCOMPARE(w->nodeTable()->item(4, 5)->text(), QString::fromStdString(formatNumber(values[4].vswr, 4)));
        // The marker is a view, not a change of the design.
        QCOMPARE(w->document()->undoStack()->count(), 1);
    }

    void saveThenOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("four.json");
        auto w = window();
        QVERIFY(w->document()->changeDesign(fourElements(), "design"));
        QVERIFY(w->isWindowModified());
        smith::testing::answeringPrompter().setNextFile(path);
        action(*w, "actionSave")->trigger(); // untitled: asks for a name
        QVERIFY(QFile::exists(path));
        QVERIFY(!w->isWindowModified());
        QCOMPARE(w->windowTitle(), QString("four.json[*] — 匹配设计"));

        auto other = window();
        smith::testing::answeringPrompter().setNextFile(path);
        action(*other, "actionOpen")->trigger();
        QCOMPARE(other->document()->design(), fourElements());
        QCOMPARE(other->document()->filePath(), QFileInfo(path).absoluteFilePath());
        QVERIFY(!other->isWindowModified());
        QCOMPARE(other->document()->undoStack()->count(), 0);
        QCOMPARE(other->chainTable()->rowCount(), 4);
    }

    // A damaged file is refused with its message; the open design stays.
    void openDamagedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.json");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(designToJson(fourElements())).replace("1.2e-08", "-1"));
        f.close();
        auto w = window();
        action(*w, "actionAddShuntL")->trigger();
        const Design before = w->document()->design();
        QVERIFY(!w->document()->openFile(path));
        QCOMPARE(w->document()->lastMessage(), path + ": element 1, \"value\": must be a positive number");
        QCOMPARE(w->document()->design(), before);
        QVERIFY(w->isWindowModified());
    }

    // A save that fails half-way (a file size limit fails the write as a
    // full disk would, for root too) leaves the old file byte for byte.
    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("design.json");
        auto w = window();
        QVERIFY(w->document()->saveTo(path));
        const QByteArray old = readAll(path);
        QVERIFY(w->document()->changeDesign(fourElements(), "design"));
        struct rlimit saved { };
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = old.size() + 10;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const bool ok = w->document()->saveTo(path);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!ok);
        QVERIFY2(w->document()->lastMessage().contains("File too large"), qPrintable(w->document()->lastMessage()));
        QCOMPARE(readAll(path), old);
        QVERIFY(w->isWindowModified());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"design.json"});
    }

    void exportFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("png") << "chart.png" << QByteArray("\x89PNG");
        QTest::newRow("svg") << "chart.svg" << QByteArray("<?xml");
        QTest::newRow("pdf") << "chart.pdf" << QByteArray("%PDF");
    }

    void exportFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        auto w = window();
        QVERIFY(w->document()->changeDesign(fourElements(), "design"));
        smith::testing::answeringPrompter().setNextFile(dir.filePath(name));
        action(*w, "actionExport")->trigger();
        const QByteArray bytes = readAll(dir.filePath(name));
        QVERIFY2(bytes.startsWith(start), bytes.left(16).constData());
        if (name.endsWith("svg"))
            QVERIFY(bytes.contains("VSWR"));
    }

    // The report holds the network, element by element with its values, and
    // the frequencies its tables are at; its plot the marker's readout.
    void reportHoldsTheNetworkAndItsFrequency()
    {
        QTemporaryDir dir;
        auto w = window();
        Design d = fourElements();
        d.elements[2] = Element::line(ElementKind::Line, 0.3, LengthUnit::Metre, 75.0, 0.66);
        QVERIFY(w->document()->changeDesign(d, "design"));
        w->markerSlider()->setValue(120);
        const NetworkText network = networkText(*w->document());
        QCOMPARE(network.heading, QString("Z0 = 50 Ω，f0 = 100 MHz；节点表：f = 110 MHz"));
        QCOMPARE(network.lines,
            (QStringList{"负载：25 - j30 Ω", "1  串联电感  12 nH", "2  并联电容  4.7 pF",
                "3  传输线  0.3 m，Zc = 75 Ω，速度因子 0.66", "4  短路支节  30 °，Zc = 50 Ω"}));
        QCOMPARE(ResponsePlot::markerText(w->responsePlot()->data()).left(8), QString("110 MHz，"));
        QVERIFY(w->exportTo(dir.filePath("report.svg")));
        // The texts of the SVG in order: a line is written in runs of one script each.
        QString text;
        const QRegularExpression run(QStringLiteral(">([^<]*)</text>"));
        for (const QRegularExpressionMatch &m : run.globalMatch(QString::fromUtf8(readAll(dir.filePath("report.svg")))))
            text += m.captured(1);
        for (const QString &part : QStringList{network.heading} + network.lines
                + QStringList{ResponsePlot::markerText(w->responsePlot()->data())})
            QVERIFY2(text.contains(part), qPrintable(part));
    }

    // At the window's usual size every column of the node table, the whole
    // of the longest formula and each value with its unit are in sight, and
    // the value column is the widest of the chain's.
    void everythingInSightAtTheUsualSize()
    {
        auto w = window();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        Design d = fourElements();
        d.elements[2] = Element::line(ElementKind::Line, 0.3, LengthUnit::Metre, 75.0, 0.66);
        d.elements[0].value = 39.79e-9;
        QVERIFY(w->document()->changeDesign(d, "design"));
        w->document()->selectElement(2); // a line: the formula of the most lines
        QApplication::processEvents();
        QCOMPARE(w->nodeTable()->horizontalScrollBar()->maximum(), 0);
        auto *formula = w->findChild<QLabel *>("formula");
        QVERIFY(formula->text().count("<br>") >= 5);
        auto *formulaArea = qobject_cast<QScrollArea *>(formula->parentWidget()->parentWidget());
        QVERIFY(formulaArea);
        QCOMPARE(formulaArea->verticalScrollBar()->maximum(), 0);
        for (int row = 1; row <= 4; ++row) {
            auto *box = w->findChild<QAbstractSpinBox *>(QString("value%1").arg(row));
            const QLineEdit *edit = box->findChild<QLineEdit *>();
            QVERIFY2(edit->width() > edit->fontMetrics().horizontalAdvance(box->text()), qPrintable(box->text()));
        }
        QTableWidget *chain = w->chainTable();
        for (int c = 0; c < chain->columnCount(); ++c)
            if (c != 1)
                QVERIFY2(chain->columnWidth(c) < chain->columnWidth(1), qPrintable(QString::number(c)));
    }

    void exportTouchstone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("in.s1p");
        auto w = window();
        QVERIFY(w->document()->changeDesign(fourElements(), "design"));
        smith::testing::answeringPrompter().setNextFile(path);
        action(*w, "actionExportTouchstone")->trigger();
        const QList<QByteArray> lines = readAll(path).split('\n');
        QVERIFY(lines.contains("# Hz S RI R 50"));
        const auto d = fourElements();
        const auto in = inputReflection(d, {d.sweep.start});
        const QList<QByteArray> first = lines[lines.indexOf("# Hz S RI R 50") + 1].split(' ');
        QCOMPARE(first.size(), 3);
        QCOMPARE(first[1].toDouble(), in[0].real());
        QCOMPARE(first[2].toDouble(), in[0].imag());
    }

    void copyTable()
    {
        auto w = window();
        QVERIFY(w->document()->changeDesign(fourElements(), "design"));
        action(*w, "actionCopyTable")->trigger();
        const QStringList rows = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 6);
        QVERIFY(rows[1].startsWith(QString("负载\t25 - j30\t")));
    }

    // A process killed after a change leaves its design; the next start offers
    // it back, takes it as an unsaved design and removes the file.
    void recoveryAfterAKilledProcess()
    {
        QTemporaryDir data;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--recovery-child"});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(20000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QStringList left = QDir(DesignDocument::recoveryFolder()).entryList(QDir::Files);
        QCOMPARE(left.size(), 1);
        auto w = window();
        QVERIFY(w->offerRecovery());
        QCOMPARE(int(w->document()->design().elements.size()), 1);
        QCOMPARE(w->document()->design().elements[0].kind, ElementKind::SeriesC);
        QVERIFY(w->isWindowModified());
        QVERIFY(w->document()->filePath().isEmpty());
        QVERIFY(QDir(DesignDocument::recoveryFolder()).entryList(QDir::Files).isEmpty());
        // Offered once only.
        auto again = window();
        QVERIFY(!again->offerRecovery());
        qputenv("XDG_DATA_HOME", savedData);
    }

    // Seeded random use: elements added and removed, text of every sort typed
    // into the boxes, nodes dragged anywhere (also far outside the chart),
    // undo and redo, valid and damaged files opened. After every action the
    // design is sound and nothing shown reads nan or inf.
    void randomUse()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.json"), bad = dir.filePath("bad.json");
        std::string error;
        QVERIFY(saveDesignFile(fourElements(), good.toStdString(), error));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(designToJson(fourElements())).left(120));
        f.close();
        auto w = window();
        std::mt19937 rng(16);
        auto pick = [&](int n) { return int(rng() % unsigned(std::max(n, 1))); };
        const QStringList texts = {"12n", "0", "-5", "abc", "1e400", "nan", "inf", "1e-300", "3 pF", "", "999999999999",
            "0.5", "1,5", "∞", "2 k", "1e15"};
        const char *actions[] = {"actionAddSeriesR", "actionAddSeriesL", "actionAddSeriesC", "actionAddShuntR",
            "actionAddShuntL", "actionAddShuntC", "actionAddLine", "actionAddOpenStub", "actionAddShortStub",
            "actionRemoveElement", "actionUndo", "actionRedo", "actionUndo", "actionRedo"};
        for (int step = 0; step < 600; ++step) {
            switch (pick(6)) {
            case 0:
                action(*w, actions[pick(int(std::size(actions)))])->trigger();
                break;
            case 1: {
                const auto boxes = w->findChildren<QAbstractSpinBox *>();
                auto *box = boxes.at(pick(int(boxes.size())));
                if (!box->isEnabled())
                    break;
                auto *edit = box->findChild<QLineEdit *>();
                edit->selectAll();
                edit->insert(texts.at(pick(int(texts.size())))); // pasted: "∞" has no key

                QTest::keyClick(edit, Qt::Key_Return);
                break;
            }
            case 2: {
                const auto &nodes = w->chartView()->scene().nodes;
                if (!nodes.empty())
                    dragNodeTo(*w, pick(int(nodes.size())), std::polar(pick(300) / 100.0, pick(628) / 100.0));
                break;
            }
            case 3:
                w->markerSlider()->setValue(pick(w->markerSlider()->maximum() + 1));
                break;
            case 4:
                w->document()->selectElement(pick(int(w->document()->design().elements.size()) + 1) - 1);
                break;
            default:
                w->document()->openFile(pick(2) ? good : bad);
                break;
            }
            QVERIFY2(!designProblem(w->document()->design()), qPrintable(QString("step %1").arg(step)));
            for (int r = 0; r < w->nodeTable()->rowCount(); ++r)
                for (int c = 0; c < w->nodeTable()->columnCount(); ++c) {
                    const QString t = w->nodeTable()->item(r, c)->text().toLower();
                    QVERIFY2(
                        !t.contains("nan") && !t.contains("inf"), qPrintable(QString("step %1: %2").arg(step).arg(t)));
                }
            const QString formula = w->formulaText().toLower();
            QVERIFY2(!formula.contains("nan") && !formula.contains("inf"), qPrintable(formula));
            for (const ChartNode &n : w->chartView()->scene().nodes)
                QVERIFY(
                    std::isfinite(n.gamma.real()) && std::isfinite(n.gamma.imag()) && std::abs(n.gamma) <= 1 + 1e-9);
        }
    }

    // A window taken down while a value is still being typed (as at the
    // program's end with the window open): the box gives up its text as it is
    // hidden, and nothing of the half torn-down window may hear it.
    void teardownWithAnEditPending_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("z0, a number") << "z0"
                                      << "75";
        QTest::newRow("load R, with a prefix") << "loadR"
                                               << "3.3 k";
        QTest::newRow("sweep points") << "points"
                                      << "301";
        QTest::newRow("element value") << "value1"
                                       << "20 nH";
        QTest::newRow("start, not a number") << "start"
                                             << "-inf";
    }

    void teardownWithAnEditPending()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        auto w = window();
        action(*w, "actionAddSeriesL")->trigger();
        auto *b = w->findChild<QAbstractSpinBox *>(box);
        QVERIFY(b);
        auto *edit = b->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        w.reset();
        QVERIFY(!w);
    }

    // A clean close leaves no recovery file behind.
    void recoveryFileGoesWithTheChange()
    {
        auto w = window();
        w->document()->setRecoveryDelay(10);
        action(*w, "actionAddShuntC")->trigger();
        QTRY_VERIFY(QFile::exists(w->document()->recoveryFile()));
        action(*w, "actionUndo")->trigger(); // back to the saved state
        QVERIFY(!QFile::exists(w->document()->recoveryFile()));
        action(*w, "actionRedo")->trigger();
        QTRY_VERIFY(QFile::exists(w->document()->recoveryFile()));
        QVERIFY(w->close()); // unattended: the changes are discarded
        QVERIFY(!QFile::exists(w->document()->recoveryFile()));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--recovery-child") == 0)
        return recoveryChild(argc, argv);
    QApplication app(argc, argv);
    TestDesignWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_designwindow.moc"
