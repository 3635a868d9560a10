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
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QLockFile>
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
#include <sys/stat.h>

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

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The recovery files (not their locks) in the recovery folder.
QStringList recoveryFiles()
{
    return QDir(DesignDocument::recoveryFolder()).entryList({"design-*.json"}, QDir::Files | QDir::Hidden);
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
        QCOMPARE(w->document()->lastMessage(), path + "：第 1 个元件，\"value\"：必须是正数");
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
    // it back, takes it as an unsaved design and removes the file. While the
    // process runs, its file is its own: not offered.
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

        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QStringList left = recoveryFiles();
        QCOMPARE(left.size(), 1);
        QVERIFY2(!left[0].contains(QString::number(child.processId())), qPrintable(left[0]));
        {
            auto running = window();
            QVERIFY(!running->offerRecovery());
            QCOMPARE(recoveryFiles(), left);
        }

        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        auto w = window();
        QVERIFY(w->offerRecovery());
        QCOMPARE(int(w->document()->design().elements.size()), 1);
        QCOMPARE(w->document()->design().elements[0].kind, ElementKind::SeriesC);
        QVERIFY(w->isWindowModified());
        QVERIFY(w->document()->filePath().isEmpty());
        // The design is the window's own now, on disk under its own name.
        QCOMPARE(recoveryFiles(), QStringList{QFileInfo(w->document()->recoveryFile()).fileName()});
        // Offered once only.
        auto again = window();
        QVERIFY(!again->offerRecovery());
        qputenv("XDG_DATA_HOME", savedData);
    }

    // A new process may have the id of the one that left the file (PID 1
    // again in a container, or ids that wrapped round): the file is offered
    // all the same, the lock beside it being free.
    void recoveryWhenTheProcessIdComesAgain()
    {
        QTemporaryDir data;
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        QVERIFY(QDir().mkpath(DesignDocument::recoveryFolder()));
        const QString pid = QString::number(QCoreApplication::applicationPid());
        // Named as the program once named it, and with the lock a process
        // of this very id wrote and never removed.
        const QString file = QDir(DesignDocument::recoveryFolder()).filePath("design-" + pid + ".json");
        writeFile(file, QByteArray::fromStdString(designToJson(fourElements())));
        QByteArray left;
        {
            // What a lock of a process of this id, on this machine, holds.
            QLockFile lock(data.filePath("model.lock"));
            QVERIFY(lock.tryLock(0));
            QFile model(data.filePath("model.lock"));
            QVERIFY(model.open(QIODevice::ReadOnly));
            left = model.readAll();
        }
        QVERIFY2(left.startsWith(pid.toUtf8() + "\n"), left.constData());
        writeFile(file + ".lock", left);
        auto w = window();
        QVERIFY(w->offerRecovery());
        QCOMPARE(w->document()->design(), fourElements());
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(file + ".lock"));
        // Closed without saving: nothing is left for the next start.
        QVERIFY(w->close());
        w.reset();
        QVERIFY(recoveryFiles().isEmpty());
        QVERIFY(QDir(DesignDocument::recoveryFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        qputenv("XDG_DATA_HOME", savedData);
    }

    // A damaged recovery file is not offered: it goes without a question.
    void damagedRecoveryNotOffered()
    {
        QTemporaryDir data;
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        QVERIFY(QDir().mkpath(DesignDocument::recoveryFolder()));
        const QDir folder(DesignDocument::recoveryFolder());
        writeFile(folder.filePath("design-1-a.json"), QByteArray::fromStdString(designToJson(fourElements())).left(90));
        writeFile(folder.filePath("design-2-b.json"), "not json at all");
        writeFile(folder.filePath("design-3-c.json"), QByteArray());
        writeFile(folder.filePath("design-4-d.json.lock"), "123456789\nsmithchart\nnowhere\n"); // no file of its own
        const int asked = testing::answeringPrompter().questions();
        auto w = window();
        QVERIFY(!w->offerRecovery());
        QCOMPARE(testing::answeringPrompter().questions(), asked);
        QVERIFY(folder.entryList(QDir::Files | QDir::Hidden).isEmpty());
        qputenv("XDG_DATA_HOME", savedData);
    }

    // A recovered design whose measured load's file has gone (or is a pipe)
    // keeps its elements, with the load R + jX = Z0 and a message naming the
    // file; the question says so before. The recovery file goes once the
    // design is the window's.
    void recoveryWithTheMeasuredFileGone_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("moved away") << "missing";
        QTest::newRow("a pipe") << "fifo";
    }
    void recoveryWithTheMeasuredFileGone()
    {
        QFETCH(QString, what);
        QTemporaryDir data;
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        QVERIFY(QDir().mkpath(DesignDocument::recoveryFolder()));
        const QString measured = data.filePath("load.s1p");
        if (what == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(measured).constData(), 0600), 0);
        Design d = fourElements();
        d.z0 = 75;
        MeasuredLoad m;
        m.path = measured.toStdString();
        d.load = m;
        const QString file = QDir(DesignDocument::recoveryFolder()).filePath("design-5-e.json");
        writeFile(file, QByteArray::fromStdString(designToJson(d)));
        auto &prompter = testing::answeringPrompter();
        const qsizetype warned = prompter.warnings().size();
        auto w = window();
        const auto candidates = w->document()->recoveryCandidates();
        QCOMPARE(int(candidates.size()), 1);
        QCOMPARE(candidates[0].measuredFile, measured);
        QCOMPARE(candidates[0].measuredProblem, what == "fifo" ? QString("不是普通文件") : QString("找不到"));
        w->document()->releaseRecovery(file);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(w->offerRecovery());
        QVERIFY(clock.elapsed() < 5000);
        const Design &got = w->document()->design();
        QCOMPARE(got.elements, d.elements);
        QCOMPARE(got.z0, 75.0);
        QVERIFY(std::holds_alternative<ImpedanceLoad>(got.load));
        QCOMPARE(std::get<ImpedanceLoad>(got.load), (ImpedanceLoad{75, 0}));
        QCOMPARE(prompter.warnings().size(), warned + 1);
        QVERIFY2(prompter.warnings().last().contains(measured), qPrintable(prompter.warnings().last()));
        QVERIFY(!QFile::exists(file));
        QTRY_VERIFY(QFile::exists(w->document()->recoveryFile()));
        qputenv("XDG_DATA_HOME", savedData);
    }

    // A recovered design's measurement is read in the background, as an open
    // reads it: the window goes on meanwhile, and the recovery file stays
    // until the design has arrived.
    void recoveryReadsTheMeasurementInTheBackground()
    {
        QTemporaryDir data;
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        QVERIFY(QDir().mkpath(DesignDocument::recoveryFolder()));
        const QString measured = data.filePath("load.s1p");
        QByteArray text = "# MHz S RI R 50\n";
        for (int i = 0; i <= 200; ++i)
            text += QByteArray::number(50 + i * 0.5) + " 0.2 " + QByteArray::number(-0.3 + i * 0.001) + "\n";
        writeFile(measured, text);
        Design d = fourElements();
        MeasuredLoad m;
        m.path = measured.toStdString();
        d.load = m;
        const QString file = QDir(DesignDocument::recoveryFolder()).filePath("design-6-f.json");
        writeFile(file, QByteArray::fromStdString(designToJson(d)));
        auto w = window();
        QVERIFY(w->offerRecovery());
        QVERIFY(w->document()->recovering());
        QVERIFY(w->property("busy").toBool());
        QVERIFY(QFile::exists(file));
        QTRY_VERIFY(!w->document()->recovering());
        const auto *load = std::get_if<MeasuredLoad>(&w->document()->design().load);
        QVERIFY(load && load->hasSamples());
        QCOMPARE(int(load->samples->frequencies.size()), 201);
        QCOMPARE(w->document()->design().elements, d.elements);
        QVERIFY(w->isWindowModified());
        QVERIFY(!QFile::exists(file));
        qputenv("XDG_DATA_HOME", savedData);
    }

    // A pipe where a file is expected, opened through the window as a
    // measured file, as a design file, or named by a design file as its
    // measured load: refused at once with a message, the window never waits
    // for a writer.
    void pipesRefusedAtOnce()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe.s1p");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString fifoDesign = dir.filePath("pipe.json");
        QCOMPARE(::mkfifo(QFile::encodeName(fifoDesign).constData(), 0600), 0);
        Design d = fourElements();
        MeasuredLoad m;
        m.path = "pipe.s1p";
        d.load = m;
        const QString design = dir.filePath("measured.json");
        writeFile(design, QByteArray::fromStdString(designToJson(d)));
        auto &prompter = testing::answeringPrompter();
        auto w = window();
        QElapsedTimer clock;
        clock.start();

        qsizetype warned = prompter.warnings().size();
        prompter.setNextFile(fifo);
        action(*w, "actionOpenMeasured")->trigger();
        QTRY_VERIFY(!w->property("busy").toBool());
        QCOMPARE(prompter.warnings().size(), warned + 1);
        QVERIFY2(prompter.warnings().last().contains("pipe"), qPrintable(prompter.warnings().last()));

        warned = prompter.warnings().size();
        prompter.setNextFile(fifoDesign);
        action(*w, "actionOpen")->trigger();
        QCOMPARE(prompter.warnings().size(), warned + 1);
        QVERIFY2(prompter.warnings().last().contains("pipe"), qPrintable(prompter.warnings().last()));

        warned = prompter.warnings().size();
        prompter.setNextFile(design);
        action(*w, "actionOpen")->trigger();
        QTRY_VERIFY(!w->property("busy").toBool());
        QCOMPARE(prompter.warnings().size(), warned + 1);
        QVERIFY2(prompter.warnings().last().contains("pipe"), qPrintable(prompter.warnings().last()));
        QCOMPARE(w->document()->design(), Design());
        QVERIFY(clock.elapsed() < 10000);
    }

    // A measurement no longer kept is read again when Z0 changes: a pipe
    // found in its place by then is refused at once as well.
    void measuredReadAgainRefusesAPipe()
    {
        QTemporaryDir dir;
        QByteArray text = "# MHz S RI R 50\n";
        for (int i = 0; i <= 20; ++i)
            text += QByteArray::number(50 + i * 5) + " 0.2 -0.1\n";
        const QStringList files
            = {dir.filePath("a.s1p"), dir.filePath("b.s1p"), dir.filePath("c.s1p"), dir.filePath("d.s1p")};
        for (const QString &f : files)
            writeFile(f, text);
        auto w = window();
        for (const QString &f : files) {
            w->document()->openMeasuredFile(f);
            QTRY_VERIFY(!w->document()->readingMeasured());
        }
        // Back to the first measurement, no longer kept (three are).
        for (int i = 0; i < 3; ++i)
            action(*w, "actionUndo")->trigger();
        QCOMPARE(QString::fromStdString(std::get<MeasuredLoad>(w->document()->design().load).path), files[0]);
        QVERIFY(!w->document()->network(files[0]));
        QVERIFY(QFile::remove(files[0]));
        QCOMPARE(::mkfifo(QFile::encodeName(files[0]).constData(), 0600), 0);
        QElapsedTimer clock;
        clock.start();
        Design next = w->document()->design();
        next.z0 = 75;
        QVERIFY(!w->document()->changeDesign(next, "z0"));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY2(
            w->document()->lastMessage().contains(QStringLiteral("管道")), qPrintable(w->document()->lastMessage()));
        QCOMPARE(w->document()->design().z0, 50.0);
    }

    // A chain of thousands of elements costs the window no more widgets than
    // a short one: value boxes only for the rows in sight (and a margin), the
    // others showing their values as text; rows that did not change are not
    // made again when an element is added.
    void longChainKeepsFewWidgets()
    {
        auto w = window();
        Design d = fourElements();
        const int n = 2000;
        d.elements.clear();
        for (int i = 0; i < n; ++i)
            d.elements.push_back(i % 2 ? Element::lumped(ElementKind::ShuntC, 1e-13)
                                       : Element::line(ElementKind::Line, 0.01, LengthUnit::Wavelength));
        QVERIFY(w->document()->changeDesign(d, "long"));
        QTableWidget *chain = w->chainTable();
        QCOMPARE(chain->rowCount(), n);
        QCOMPARE(w->nodeTable()->rowCount(), n + 1);
        const auto boxes = [&] { return int(chain->findChildren<EngineeringSpinBox *>().size()); };
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(boxes() <= 3 * 200, qPrintable(QString::number(boxes())));
        // A row out of sight shows what its boxes would.
        int textRow = -1;
        for (int r = 0; r < n && textRow < 0; ++r)
            if (!chain->cellWidget(r, 1))
                textRow = r;
        QVERIFY(textRow >= 0);
        QCOMPARE(chain->item(textRow, 1)->text(), textRow % 2 ? QString("100 fF") : QString("0.01 λ"));
        QCOMPARE(chain->item(textRow, 2)->text(), textRow % 2 ? QString() : QString("50 Ω"));

        // Scrolled to, a row gets its boxes, and they edit the element.
        QTRY_VERIFY(chain->verticalScrollBar()->maximum() > 1500);
        chain->verticalScrollBar()->setValue(1500);
        QTRY_VERIFY(chain->cellWidget(1501, 1));
        QVERIFY(!chain->cellWidget(0, 1));
        auto *box = qobject_cast<EngineeringSpinBox *>(chain->cellWidget(1501, 1));
        QCOMPARE(box->objectName(), QString("value1502"));
        QCOMPARE(box->text(), QString("100 fF"));
        box->setValue(2e-13);
        QCOMPARE(w->document()->design().elements[1501].value, 2e-13);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(boxes() <= 3 * 200, qPrintable(QString::number(boxes())));

        // One element added: the rows before are the same rows.
        QTableWidgetItem *first = chain->item(0, 0);
        action(*w, "actionAddSeriesR")->trigger();
        QCOMPARE(chain->rowCount(), n + 1);
        QCOMPARE(chain->item(0, 0), first);
        QCOMPARE(w->nodeTable()->rowCount(), n + 2);
        QCOMPARE(w->nodeTable()->item(n + 1, 0)->text(), QString::number(n + 1));
        // Removed again (undone): the table follows.
        action(*w, "actionUndo")->trigger();
        QCOMPARE(chain->rowCount(), n);
        QCOMPARE(w->nodeTable()->rowCount(), n + 1);
        // The node table is the one the report copies.
        QCOMPARE(w->nodeTable()->item(n, 1)->text(), nodeTableText(*w->document()).rows.back()[1]);
    }

    // At most 32 VSWR circles and 32 Q arcs are drawn, whatever the lists
    // hold: the field says so in its tooltip.
    void listedCirclesCapped()
    {
        auto w = window();
        auto *vswr = w->findChild<QLineEdit *>("vswrCircles");
        auto *q = w->findChild<QLineEdit *>("qArcs");
        QStringList values;
        for (int i = 0; i < 8000; ++i)
            values << QString::number(1.5 + i * 0.001);
        vswr->setText(values.join(", "));
        q->setText("1, 2, 3");
        QCOMPARE(int(w->chartView()->options().vswrCircles.size()), 32);
        QCOMPARE(w->chartView()->options().vswrCircles.front(), 1.5);
        QCOMPARE(int(w->chartView()->options().qArcs.size()), 3);
        QVERIFY(vswr->toolTip().contains("32"));
        QVERIFY(q->toolTip().isEmpty());
        vswr->setText("2, 3");
        QCOMPARE(int(w->chartView()->options().vswrCircles.size()), 2);
        QVERIFY(vswr->toolTip().isEmpty());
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
