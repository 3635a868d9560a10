// The design window holding an amplifier: opened from a version-2 file, its
// analysis at the marker, its circles on the chart, ΓS placed by a click with
// ΓL matched to it, a place in the region of oscillation refused, a network
// from the matching panel applied and undone, typed values, saving; the
// networks edited by hand, an amplifier recovered after a crash, the save
// dialog's and the messages' names for an amplifier, the plot's own axis for
// gain and noise figure.
#include "amplifierpanel.h"
#include "chaineditor.h"
#include "designwindow.h"
#include "designpanel.h"
#include "designwindow_fixture.h"
#include "language.h"
#include "matchpanel.h"
#include "responseplot.h"

#include "cascade.h"
#include "design_file.h"
#include "text.h"
#include "worksheet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QWidget>

using namespace smith;
using namespace smith::design;
using cd = std::complex<double>;

namespace {

// A device that oscillates for some passive terminations (K ≈ 0.55) and a
// low-noise one that does not (K ≈ 1.19), with noise parameters.
const char *const unstableJson = R"({"format": "smithchart-design", "version": 2, "z0": 50,
  "frequency": {"design": 2e9, "start": 1.5e9, "stop": 2.5e9, "points": 11},
  "device": {"s11": [0.65, -95], "s21": [5, 115], "s12": [0.035, 40], "s22": [0.8, -35]},
  "input": [], "output": []})";
const char *const lowNoiseJson = R"({"format": "smithchart-design", "version": 2, "z0": 50,
  "frequency": {"design": 4e9, "start": 3e9, "stop": 5e9, "points": 11},
  "device": {"s11": [0.72, -116], "s21": [2.6, 76], "s12": [0.03, 57], "s22": [0.73, -54],
    "noise": {"nf_min_db": 1.6, "gamma_opt": [0.62, 100], "rn": 20}},
  "input": [], "output": []})";

QAction *action(DesignWindow &w, const char *name)
{
    auto *a = w.findChild<QAction *>(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

template <class T> T *child(DesignWindow &w, const char *name)
{
    auto *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

void click(SmithChartView *view, cd gamma)
{
    const QPointF at = view->transform().toDevice(gamma);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

TwoPort twoPortOf(const char *json)
{
    const AnyDesignReadResult r = parseAnyDesign(json, "fixture.json");
    if (!r.ok || !r.isAmplifier())
        qFatal("bad fixture");
    return std::get<TypedDevice>(std::get<AmplifierDesign>(r.design).device).sParameters();
}

// A prompter that keeps what it was asked: the file dialog's filters, the
// titles of the questions and warnings.
class RecordingPrompter final : public Prompter
{
public:
    QStringList filters, titles;
    QString next;
    QString fileName(QWidget *, const FileRequest &request) override
    {
        filters << request.filter;
        return std::exchange(next, QString());
    }
    QMessageBox::StandardButton question(QWidget *, const QString &title, const QString &,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton fallback) override
    {
        titles << title;
        return buttons.testFlag(QMessageBox::Discard) ? QMessageBox::Discard : fallback;
    }
    void warning(QWidget *, const QString &title, const QString &) override { titles << title; }
    int choice(QWidget *, const QString &, const QString &, const QStringList &) override { return -1; }
    QString printFile(QWidget *) override { return {}; }
    void printPreview(QWidget *, const std::function<void(QPrinter *)> &) override { }
};

// Types `text` into a spin box of a table's row and presses Enter.
void typeInto(QAbstractSpinBox *box, const QString &text)
{
    auto *edit = box->findChild<QLineEdit *>();
    box->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

const char *tableName(int plane) { return plane == 0 ? "inputNetworkTable" : "outputNetworkTable"; }

} // namespace

class TestAmplifierWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString fixture(const char *name, const char *json)
    {
        const QString path = m_home.filePath(QLatin1String(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        f.write(json);
        return path;
    }

    std::unique_ptr<DesignWindow> openedWindow(const char *json)
    {
        auto w = unattendedWindow();
        smith::testing::answeringPrompter().setNextFile(fixture("amplifier.json", json));
        action(*w, "actionOpen")->trigger();
        if (!w->document()->isAmplifier())
            qFatal("the amplifier did not open: %s", qPrintable(w->document()->lastMessage()));
        return w;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
    }

    void opensWithItsAnalysis_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("gain");
        QTest::newRow("potentially unstable") << QByteArray(unstableJson) << QString("潜在不稳定") << QString("MSG");
        QTest::newRow("unconditionally stable") << QByteArray(lowNoiseJson) << QString("无条件稳定") << QString("MAG");
    }
    void opensWithItsAnalysis()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, verdict);
        QFETCH(QString, gain);
        auto w = openedWindow(json.constData());
        QVERIFY(w->windowTitle().contains("放大器设计"));
        auto *tabs = child<QTabWidget>(*w, "sideTabs");
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("放大器"));
        QVERIFY(!tabs->isTabVisible(0));
        const amplifier::Analysis an = amplifier::analyse(twoPortOf(json.constData()));
        const QString summary = child<QLabel>(*w, "amplifierSummary")->text();
        QVERIFY2(summary.contains(QString("K = %1").arg(QString::fromStdString(formatNumber(*an.k, 5)))),
            qPrintable(summary));
        QVERIFY(summary.contains(QString("|Δ| = %1").arg(QString::fromStdString(formatNumber(std::abs(an.delta), 4)))));
        QVERIFY(summary.contains(QString("μ = %1").arg(QString::fromStdString(formatNumber(*an.muLoad, 5)))));
        QVERIFY(summary.contains(QString("μ′ = %1").arg(QString::fromStdString(formatNumber(*an.muSource, 5)))));
        QVERIFY(summary.contains(verdict));
        const double db = gain == "MAG" ? *an.magDb : *an.msgDb;
        QVERIFY(summary.contains(QString("%1 = %2 dB").arg(gain, QString::fromStdString(formatNumber(db, 4)))));
        QVERIFY(summary.contains("U = "));
        QVERIFY(!summary.contains("nan") && !summary.contains("inf"));
        QCOMPARE(action(*w, "actionConjugateMatch")->isEnabled(), an.unconditionallyStable);
        // The working with this device's numbers.
        const QString formula = w->formulaText();
        QVERIFY(formula.contains(QString("= %1").arg(QString::fromStdString(formatNumber(*an.k, 5)))));
        QVERIFY(formula.contains(QString::fromStdString(amplifier::formatPolar(an.delta))));
        QVERIFY(formula.contains("C_S") && formula.contains("C_L") && formula.contains("G_T"));
    }

    void deviceFromATwoPortFile()
    {
        auto w = openedWindow(unstableJson);
        const QString file = m_home.filePath("device.s2p");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# GHz S MA R 50\n1.5 0.6 -80 4.5 120 0.03 50 0.8 -30\n2 0.65 -95 5 115 0.035 40 0.8 -35\n"
                "2.5 0.7 -110 4 105 0.04 35 0.78 -40\n");
        f.close();
        smith::testing::answeringPrompter().setNextFile(file);
        child<QPushButton>(*w, "readDevice")->click();
        const auto *m = std::get_if<MeasuredDevice>(&w->document()->amplifier().design.device);
        QVERIFY(m && m->hasSamples());
        QCOMPARE(w->document()->frequencies(), (std::vector<double>{1.5e9, 2e9, 2.5e9}));
        QCOMPARE(w->document()->markerFrequency(), 2e9);
        // At 2 GHz the file holds the typed device's values.
        const amplifier::Analysis an = amplifier::analyse(twoPortOf(unstableJson));
        QVERIFY(child<QLabel>(*w, "amplifierSummary")
                    ->text()
                    .contains(QString("K = %1").arg(QString::fromStdString(formatNumber(*an.k, 5)))));
        QVERIFY(!child<QLineEdit>(*w, "s11Mag")->isEnabled());
        action(*w, "actionUndo")->trigger();
        QVERIFY(std::holds_alternative<TypedDevice>(w->document()->amplifier().design.device));
        QVERIFY(child<QLineEdit>(*w, "s11Mag")->isEnabled());
    }

    void deviceFileThatIsNotATwoPortRefused()
    {
        auto w = openedWindow(unstableJson);
        const QString onePort = m_home.filePath("load.s1p");
        QFile f(onePort);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# MHz S RI R 50\n100 0.2 0.1\n200 0.3 0.1\n");
        f.close();
        auto &prompter = smith::testing::answeringPrompter();
        const int warnings = prompter.warnings().size();
        prompter.setNextFile(onePort);
        child<QPushButton>(*w, "readDevice")->click();
        QCOMPARE(prompter.warnings().size(), warnings + 1);
        QVERIFY(std::holds_alternative<TypedDevice>(w->document()->amplifier().design.device));
        QCOMPARE(w->document()->undoStack()->count(), 0);
    }

    void circlesOnTheChart_data()
    {
        QTest::addColumn<int>("plane");
        QTest::addColumn<QColor>("shaded");
        QTest::addColumn<int>("gainCircles"); // of "8, 10" (GA) or "10, 11" (GP) those that exist
        QTest::addColumn<int>("noiseCircles");
        QTest::newRow("source plane") << 0 << designcolours::sourceStability << 2 << 3;
        QTest::newRow("load plane") << 1 << designcolours::loadStability << 2 << 0;
    }
    void circlesOnTheChart()
    {
        QFETCH(int, plane);
        QFETCH(QColor, shaded);
        QFETCH(int, gainCircles);
        QFETCH(int, noiseCircles);
        auto w = openedWindow(lowNoiseJson);
        child<QComboBox>(*w, "plane")->setCurrentIndex(plane);
        const ChartScene &scene = w->chartView()->scene();
        const auto count = [&](const QColor &c) {
            return int(std::count_if(
                scene.circles.begin(), scene.circles.end(), [&](const ChartCircle &x) { return x.colour == c; }));
        };
        QCOMPARE(count(designcolours::sourceStability), 1);
        QCOMPARE(count(designcolours::loadStability), 1);
        QCOMPARE(count(designcolours::gainCircle), gainCircles);
        QCOMPARE(count(designcolours::noiseCircle), noiseCircles);
        QCOMPARE(int(scene.regions.size()), 1);
        QCOMPARE(scene.regions[0].colour.rgb(), shaded.rgb());
        QCOMPARE(int(scene.marks.size()), 1);
        QVERIFY(scene.marks[0].text.contains("GT"));
        // The available-gain circle of 10 dB is the library's.
        if (plane == 0) {
            const auto c = amplifier::availableGainCircle(twoPortOf(lowNoiseJson), 10.0);
            QVERIFY(c);
            QVERIFY(std::any_of(scene.circles.begin(), scene.circles.end(), [&](const ChartCircle &x) {
                return std::abs(x.centre - c->center) < 1e-12 && std::abs(x.radius - c->radius) < 1e-12;
            }));
        }
    }

    void clickPlacesSourceAndMatchesLoad()
    {
        auto w = openedWindow(unstableJson);
        const TwoPort s = twoPortOf(unstableJson);
        QVERIFY(amplifier::stableSource(s, cd(-0.3, 0.2)));
        click(w->chartView(), cd(-0.3, 0.2));
        const AmplifierState &a = w->document()->amplifier();
        QVERIFY(a.gammaSource && a.gammaLoad);
        QVERIFY(std::abs(*a.gammaSource - cd(-0.3, 0.2)) < 0.01); // one pixel
        const auto out = amplifier::outputReflection(s, *a.gammaSource);
        QVERIFY(out);
        QVERIFY(std::abs(*a.gammaLoad - std::conj(*out)) < 1e-12);
        QCOMPARE(w->document()->undoStack()->count(), 1);
        action(*w, "actionUndo")->trigger();
        QVERIFY(!w->document()->amplifier().gammaSource);
    }

    // A drag places ΓS at every move, one step of undo in all; a move into the
    // region of oscillation is passed over, the last stable place kept.
    void dragIsOneStep()
    {
        auto w = openedWindow(unstableJson);
        SmithChartView *view = w->chartView();
        const TwoPort s = twoPortOf(unstableJson);
        const auto c = amplifier::sourceStabilityCircle(s);
        const cd unstable
            = c->circle.center / std::abs(c->circle.center) * (std::abs(c->circle.center) - c->circle.radius + 0.05);
        const QPoint a = view->transform().toDevice(cd(-0.3, 0.2)).toPoint();
        const QPoint b = view->transform().toDevice(cd(0.1, -0.3)).toPoint();
        const QPoint bad = view->transform().toDevice(unstable).toPoint();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, a);
        QTest::mouseMove(view, b);
        QTest::mouseMove(view, bad);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, bad);
        QCOMPARE(w->document()->undoStack()->count(), 1);
        const AmplifierState &placed = w->document()->amplifier();
        QVERIFY(placed.gammaSource && std::abs(*placed.gammaSource - cd(0.1, -0.3)) < 0.01);
        action(*w, "actionUndo")->trigger();
        QVERIFY(!w->document()->amplifier().gammaSource);
    }

    void placeInTheUnstableRegionRefused_data()
    {
        QTest::addColumn<int>("plane");
        QTest::newRow("ΓS") << 0;
        QTest::newRow("ΓL") << 1;
    }
    void placeInTheUnstableRegionRefused()
    {
        QFETCH(int, plane);
        auto w = openedWindow(unstableJson);
        child<QComboBox>(*w, "plane")->setCurrentIndex(plane);
        const TwoPort s = twoPortOf(unstableJson);
        const auto c = plane == 0 ? amplifier::sourceStabilityCircle(s) : amplifier::loadStabilityCircle(s);
        QVERIFY(c && !c->stableInside);
        // A point inside the chart and inside the circle: the device oscillates there.
        const cd towards = c->circle.center / std::abs(c->circle.center);
        const cd inside = towards * (std::abs(c->circle.center) - c->circle.radius + 0.05);
        QVERIFY(std::abs(inside) < 1.0);
        QVERIFY(plane == 0 ? !amplifier::stableSource(s, inside) : !amplifier::stableLoad(s, inside));
        click(w->chartView(), inside);
        QVERIFY(!w->document()->amplifier().gammaSource);
        QVERIFY(!w->document()->amplifier().gammaLoad);
        QCOMPARE(w->document()->undoStack()->count(), 0);
        QVERIFY(w->statusBar()->currentMessage().contains("不稳定区域"));
    }

    void networkFromTheSolverApplied_data()
    {
        QTest::addColumn<int>("plane");
        QTest::newRow("input network") << 0;
        QTest::newRow("output network") << 1;
    }
    void networkFromTheSolverApplied()
    {
        QFETCH(int, plane);
        auto w = openedWindow(lowNoiseJson);
        action(*w, "actionConjugateMatch")->trigger();
        const AmplifierState placed = w->document()->amplifier();
        QVERIFY(placed.gammaSource && placed.gammaLoad);
        child<QComboBox>(*w, "plane")->setCurrentIndex(plane);
        auto *tabs = child<QTabWidget>(*w, "sideTabs");
        tabs->setCurrentIndex(1);
        MatchPanel *match = w->matchPanel();
        QTRY_VERIFY(!match->result().solutions.empty());
        match->selectSolution(0);
        // Previewed on the chart as the device sees it: from the placed Γ to the centre.
        const auto &preview = w->chartView()->scene().previewPaths;
        QVERIFY(!preview.empty());
        const cd placedHere = plane == 0 ? *placed.gammaSource : *placed.gammaLoad;
        QVERIFY(std::abs(preview.front().points.front() - placedHere) < 1e-9);
        QVERIFY(std::abs(preview.back().points.back()) < 1e-6);
        child<QPushButton>(*w, "matchApply")->click();
        const AmplifierDesign &d = w->document()->amplifier().design;
        QVERIFY(!(plane == 0 ? d.input : d.output).empty());
        QVERIFY((plane == 0 ? d.output : d.input).empty());
        // The network presents the placed termination at the device, at f0.
        const auto point = amplifier::amplifierAt(d, d.f0);
        QVERIFY(point);
        const cd presented = plane == 0 ? point->gammaSource : point->gammaLoad;
        const cd wanted = plane == 0 ? *placed.gammaSource : *placed.gammaLoad;
        QVERIFY2(std::abs(presented - wanted) < 1e-6,
            qPrintable(
                QString::fromStdString(amplifier::formatPolar(presented) + " " + amplifier::formatPolar(wanted))));
        QCOMPARE(w->document()->undoStack()->count(), 2);
        action(*w, "actionUndo")->trigger();
        QVERIFY(w->document()->amplifier().design.input.empty());
        QVERIFY(w->document()->amplifier().design.output.empty());
    }

    void typedValuesChangeTheDevice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a number") << QString("0.5") << true;
        QTest::newRow("not a number") << QString("abc") << false;
        QTest::newRow("nan") << QString("nan") << false;
    }
    void typedValuesChangeTheDevice()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        auto w = openedWindow(unstableJson);
        auto *field = child<QLineEdit>(*w, "s11Mag");
        field->setText(text);
        emit field->editingFinished();
        QCOMPARE(w->document()->undoStack()->count(), taken ? 1 : 0);
        QCOMPARE(field->toolTip().isEmpty(), taken);
        if (taken) {
            QCOMPARE(std::get<TypedDevice>(w->document()->amplifier().design.device).s11.magnitude, 0.5);
            action(*w, "actionUndo")->trigger();
            QCOMPARE(field->text(), QString("0.65"));
        }
    }

    void savesVersionTwoAndNewIsOnePort()
    {
        auto w = openedWindow(lowNoiseJson);
        action(*w, "actionConjugateMatch")->trigger();
        const QString path = m_home.filePath("saved.json");
        smith::testing::answeringPrompter().setNextFile(path);
        action(*w, "actionSaveAs")->trigger();
        const AnyDesignReadResult r = readAnyDesignFile(QFile::encodeName(path).toStdString());
        QVERIFY(r.ok && r.isAmplifier());
        QCOMPARE(std::get<AmplifierDesign>(r.design), w->document()->amplifier().design);
        action(*w, "actionNew")->trigger();
        QVERIFY(!w->document()->isAmplifier());
        QCOMPARE(w->document()->design(), Design());
        auto *tabs = child<QTabWidget>(*w, "sideTabs");
        QVERIFY(tabs->isTabVisible(0));
        QVERIFY(!tabs->isTabVisible(2));
        action(*w, "actionNewAmplifier")->trigger();
        QVERIFY(w->document()->isAmplifier());
        QCOMPARE(std::get<TypedDevice>(w->document()->amplifier().design.device), textbookDevice());
    }

    void plotsTheWholeAmplifier_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("curves");
        QTest::newRow("no noise data") << QByteArray(unstableJson) << 1;
        QTest::newRow("noise data") << QByteArray(lowNoiseJson) << 2;
    }
    void plotsTheWholeAmplifier()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, curves);
        auto w = openedWindow(json.constData());
        // An input network, so that the whole differs from the device alone.
        AmplifierState next = w->document()->amplifier();
        next.design.input = {Element::lumped(ElementKind::SeriesL, 3e-9)};
        QVERIFY(w->document()->changeAmplifier(next, "test"));
        const ResponseData &d = w->responsePlot()->data();
        const amplifier::AmplifierSweep sweep = amplifier::sweepAmplifier(w->document()->amplifier().design);
        QCOMPARE(d.frequencies.size(), sweep.points.size());
        QCOMPARE(int(d.decibels.size()), curves);
        for (std::size_t i = 0; i < sweep.points.size(); ++i) {
            const amplifier::AmplifierPoint &p = sweep.points[i];
            QCOMPARE(d.design.magnitudes[i], std::abs(p.whole.s11));
            QCOMPARE(d.preview.magnitudes[i], std::abs(p.whole.s22));
            QCOMPARE(d.decibels[0].values[i], p.transducerGainDb);
            if (curves == 2)
                QCOMPARE(d.decibels[1].values[i], *p.noiseFigureDb);
        }
    }

    // ---- The networks edited by hand.

    // An element added to a network by its kind: one step named for the
    // network and the kind, shown in the network's table, and ΓS (ΓL) then
    // what the network presents, the placed termination of that side gone.
    void networkElementAdded_data()
    {
        QTest::addColumn<int>("plane");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("input, series inductor") << 0 << int(ElementKind::SeriesL) << "撤销(&U) 输入网络：添加串联电感";
        QTest::newRow("input, open stub") << 0 << int(ElementKind::OpenStub) << "撤销(&U) 输入网络：添加开路支节";
        QTest::newRow("output, shunt capacitor") << 1 << int(ElementKind::ShuntC) << "撤销(&U) 输出网络：添加并联电容";
        QTest::newRow("output, line") << 1 << int(ElementKind::Line) << "撤销(&U) 输出网络：添加传输线";
    }
    void networkElementAdded()
    {
        QFETCH(int, plane);
        QFETCH(int, kind);
        QFETCH(QString, undoText);
        auto w = openedWindow(lowNoiseJson);
        action(*w, "actionConjugateMatch")->trigger();
        const QString name = tableName(plane);
        auto *table = child<QTableWidget>(*w, name.toLatin1().constData());
        QCOMPARE(table->rowCount(), 0);
        auto *chooser = child<QComboBox>(*w, (name + "Kind").toLatin1().constData());
        chooser->setCurrentIndex(chooser->findData(kind));
        child<QPushButton>(*w, (name + "Add").toLatin1().constData())->click();
        QCOMPARE(action(*w, "actionUndo")->text(), undoText);
        QCOMPARE(w->document()->undoStack()->count(), 2);
        const AmplifierState &a = w->document()->amplifier();
        const std::vector<Element> &network = plane == 0 ? a.design.input : a.design.output;
        QCOMPARE(int(network.size()), 1);
        QCOMPARE(network[0], defaultElement(ElementKind(kind), a.design.z0, a.design.f0));
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), kindCaption(ElementKind(kind)));
        QVERIFY(table->cellWidget(0, 1));
        // The side edited follows its network; the other keeps its placed termination.
        QVERIFY(plane == 0 ? !a.gammaSource && a.gammaLoad : a.gammaSource && !a.gammaLoad);
        const auto point = amplifier::amplifierAt(a.design, w->document()->markerFrequency());
        QVERIFY(point);
        const AmplifierView v = amplifierView(*w->document());
        QVERIFY(
            std::abs((plane == 0 ? v.gammaSource : v.gammaLoad) - (plane == 0 ? point->gammaSource : point->gammaLoad))
            < 1e-12);
        const QString shown = child<QLabel>(*w, "amplifierPoints")->text();
        QVERIFY2(shown.contains(QString::fromStdString(amplifier::formatPolar(v.gammaSource))), qPrintable(shown));
        QVERIFY(child<QLabel>(*w, "amplifierNetworks")->text().contains(kindCaption(ElementKind(kind))));
        // The plot is the whole amplifier with this network.
        const amplifier::AmplifierSweep sweep = amplifier::sweepAmplifier(a.design);
        const ResponseData &d = w->responsePlot()->data();
        QCOMPARE(d.frequencies.size(), sweep.points.size());
        for (std::size_t i = 0; i < sweep.points.size(); ++i) {
            QCOMPARE(d.decibels[0].values[i], sweep.points[i].transducerGainDb);
            QCOMPARE(d.design.magnitudes[i], std::abs(sweep.points[i].whole.s11));
        }
        action(*w, "actionUndo")->trigger();
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(w->document()->amplifier().gammaSource && w->document()->amplifier().gammaLoad);
    }

    // A value typed in a network's row: a number is one step, text that is
    // no number marks the box (red frame, "请输入数字") and changes nothing.
    void networkValueTyped_data()
    {
        QTest::addColumn<int>("plane");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // NAN: refused
        QTest::newRow("input, with a prefix") << 0 << "2.2n" << 2.2e-9;
        QTest::newRow("input, with its unit") << 0 << "3.3 nH" << 3.3e-9;
        QTest::newRow("output, a number") << 1 << "1e-9" << 1e-9;
        QTest::newRow("input, not a number") << 0 << "abc" << double(NAN);
        QTest::newRow("output, not a number") << 1 << "1.2.3" << double(NAN);
    }
    void networkValueTyped()
    {
        QFETCH(int, plane);
        QFETCH(QString, text);
        QFETCH(double, value);
        auto w = openedWindow(lowNoiseJson);
        AmplifierState start = w->document()->amplifier();
        (plane == 0 ? start.design.input : start.design.output) = {Element::lumped(ElementKind::SeriesL, 1.5e-9)};
        QVERIFY(w->document()->changeAmplifier(start, "start"));
        const int steps = w->document()->undoStack()->count();
        auto *table = child<QTableWidget>(*w, tableName(plane));
        auto *box = qobject_cast<QAbstractSpinBox *>(table->cellWidget(0, 1));
        QVERIFY(box);
        typeInto(box, text);
        const AmplifierState &a = w->document()->amplifier();
        const std::vector<Element> &network = plane == 0 ? a.design.input : a.design.output;
        auto *edit = box->findChild<QLineEdit *>();
        if (std::isnan(value)) {
            QCOMPARE(w->document()->undoStack()->count(), steps);
            QCOMPARE(network[0].value, 1.5e-9);
            QVERIFY(edit->property("notANumber").toBool());
            QCOMPARE(edit->toolTip(), QString("请输入数字"));
            QVERIFY(edit->styleSheet().contains("border"));
            return;
        }
        QCOMPARE(w->document()->undoStack()->count(), steps + 1);
        QVERIFY(std::abs(network[0].value - value) < 1e-21);
        QVERIFY(!edit->property("notANumber").toBool());
        QCOMPARE(action(*w, "actionUndo")->text(),
            plane == 0 ? QString("撤销(&U) 输入网络：修改串联电感") : QString("撤销(&U) 输出网络：修改串联电感"));
        action(*w, "actionUndo")->trigger();
        QCOMPARE(qobject_cast<QDoubleSpinBox *>(table->cellWidget(0, 1))->value(), 1.5e-9);
    }

    // A row's kind changed and the row removed, each one step; a line's loss
    // and a part's Q as in the one-port chain.
    void networkKindChangedAndRemoved_data()
    {
        QTest::addColumn<int>("plane");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("valueKept");
        QTest::newRow("input, series to shunt inductor")
            << 0 << int(ElementKind::SeriesL) << int(ElementKind::ShuntL) << true;
        QTest::newRow("output, inductor to capacitor")
            << 1 << int(ElementKind::SeriesL) << int(ElementKind::SeriesC) << false;
        QTest::newRow("input, line to short stub")
            << 0 << int(ElementKind::Line) << int(ElementKind::ShortStub) << true;
    }
    void networkKindChangedAndRemoved()
    {
        QFETCH(int, plane);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, valueKept);
        auto w = openedWindow(lowNoiseJson);
        AmplifierState start = w->document()->amplifier();
        const double z0 = start.design.z0, f0 = start.design.f0;
        const Element first = defaultElement(ElementKind(from), z0, f0);
        (plane == 0 ? start.design.input : start.design.output) = {first};
        QVERIFY(w->document()->changeAmplifier(start, "start"));
        const QString name = tableName(plane);
        auto *table = child<QTableWidget>(*w, name.toLatin1().constData());
        auto *remove = child<QPushButton>(*w, (name + "Remove").toLatin1().constData());
        QVERIFY(!remove->isEnabled());
        table->setCurrentCell(0, 0);
        QVERIFY(remove->isEnabled());
        auto *chooser = child<QComboBox>(*w, (name + "Kind").toLatin1().constData());
        chooser->setCurrentIndex(chooser->findData(to));
        child<QPushButton>(*w, (name + "SetKind").toLatin1().constData())->click();
        const auto network = [&]() -> const std::vector<Element> & {
            const AmplifierDesign &d = w->document()->amplifier().design;
            return plane == 0 ? d.input : d.output;
        };
        QCOMPARE(int(network().size()), 1);
        QCOMPARE(network()[0].kind, ElementKind(to));
        if (valueKept)
            QCOMPARE(network()[0].isLumped() ? network()[0].value : network()[0].length,
                first.isLumped() ? first.value : first.length);
        else
            QCOMPARE(network()[0], defaultElement(ElementKind(to), z0, f0));
        const QString side = plane == 0 ? "输入网络" : "输出网络";
        QCOMPARE(action(*w, "actionUndo")->text(),
            QString("撤销(&U) %1：%2改为%3").arg(side, kindNoun(ElementKind(from)), kindNoun(ElementKind(to))));
        QCOMPARE(table->item(0, 0)->text(), kindCaption(ElementKind(to)));
        // The loss (a line) or the Q (a reactive part) in its column.
        QVERIFY(table->cellWidget(0, 5));
        table->setCurrentCell(0, 0);
        remove->click();
        QVERIFY(network().empty());
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(action(*w, "actionUndo")->text(), QString("撤销(&U) %1：删除%2").arg(side, kindNoun(ElementKind(to))));
        action(*w, "actionUndo")->trigger();
        action(*w, "actionUndo")->trigger();
        QCOMPARE(network()[0], first);
        QCOMPARE(table->item(0, 0)->text(), kindCaption(ElementKind(from)));
    }

    // The networks the solver designs show in the editors, in their order
    // from the source (the load) towards the device.
    void solverNetworkInTheEditor()
    {
        auto w = openedWindow(lowNoiseJson);
        action(*w, "actionConjugateMatch")->trigger();
        child<QTabWidget>(*w, "sideTabs")->setCurrentIndex(1);
        QTRY_VERIFY(!w->matchPanel()->result().solutions.empty());
        w->matchPanel()->selectSolution(0);
        child<QPushButton>(*w, "matchApply")->click();
        const std::vector<Element> &input = w->document()->amplifier().design.input;
        auto *table = child<QTableWidget>(*w, "inputNetworkTable");
        QCOMPARE(table->rowCount(), int(input.size()));
        for (int r = 0; r < table->rowCount(); ++r)
            QCOMPARE(table->item(r, 0)->text(), kindCaption(input[std::size_t(r)].kind));
        QCOMPARE(child<QTableWidget>(*w, "outputNetworkTable")->rowCount(), 0);
    }

    // ---- Recovery of an amplifier after a crash.

    // An amplifier with unsaved changes is written as version 2 and recovered
    // at the next start as one step; a measured device whose file has gone
    // leaves the textbook's device and the networks.
    void amplifierRecovered_data()
    {
        QTest::addColumn<bool>("measured");
        QTest::newRow("typed device") << false;
        QTest::newRow("measured device gone") << true;
    }
    void amplifierRecovered()
    {
        QFETCH(bool, measured);
        QTemporaryDir data;
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        AmplifierDesign written;
        {
            auto w = openedWindow(lowNoiseJson);
            w->document()->setRecoveryDelay(20);
            AmplifierState next = w->document()->amplifier();
            next.design.input = {Element::lumped(ElementKind::ShuntC, 1.5e-12)};
            next.design.output = {Element::line(ElementKind::ShortStub, 0.1, LengthUnit::Wavelength)};
            QVERIFY(w->document()->changeAmplifier(next, "edit"));
            QTRY_VERIFY(QFile::exists(w->document()->recoveryFile()));
            const AnyDesignReadResult r
                = readAnyDesignFile(QFile::encodeName(w->document()->recoveryFile()).toStdString());
            QVERIFY(r.ok && r.isAmplifier());
            written = std::get<AmplifierDesign>(r.design);
            QCOMPARE(written, next.design);
            // Copied away as a killed process would leave it.
            QVERIFY(QFile::copy(w->document()->recoveryFile(),
                QDir(DesignDocument::recoveryFolder()).filePath("design-1-amplifier.json")));
            w->document()->removeRecovery();
        }
        const QString file = QDir(DesignDocument::recoveryFolder()).filePath("design-1-amplifier.json");
        if (measured) {
            AmplifierDesign d = written;
            MeasuredDevice m;
            m.path = QFile::encodeName(data.filePath("gone.s2p")).toStdString();
            d.device = m;
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray::fromStdString(amplifierToJson(d)));
        }
        auto w = unattendedWindow();
        const auto candidates = w->document()->recoveryCandidates();
        QCOMPARE(int(candidates.size()), 1);
        QVERIFY(candidates[0].amplifier);
        QCOMPARE(candidates[0].measuredProblem, measured ? QString("找不到") : QString());
        w->document()->releaseRecovery(file);
        auto &prompter = testing::answeringPrompter();
        const qsizetype warned = prompter.warnings().size();
        QVERIFY(w->offerRecovery());
        QVERIFY(w->document()->isAmplifier());
        const AmplifierDesign &got = w->document()->amplifier().design;
        QCOMPARE(got.input, written.input);
        QCOMPARE(got.output, written.output);
        QCOMPARE(got.f0, written.f0);
        QCOMPARE(
            std::get<TypedDevice>(got.device), measured ? textbookDevice() : std::get<TypedDevice>(written.device));
        QCOMPARE(prompter.warnings().size(), warned + (measured ? 1 : 0));
        QVERIFY(w->document()->isModified());
        QCOMPARE(w->document()->undoStack()->undoText(), QString("恢复设计"));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(child<QTableWidget>(*w, "inputNetworkTable")->rowCount(), 1);
        QCOMPARE(child<QTableWidget>(*w, "outputNetworkTable")->rowCount(), 1);
        QTRY_VERIFY(QFile::exists(w->document()->recoveryFile()));
        w->document()->removeRecovery();
        qputenv("XDG_DATA_HOME", savedData);
    }

    // ---- The save dialog and the messages name what is saved.
    void savedKindNamed_data()
    {
        QTest::addColumn<bool>("amplifier");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("title");
        QTest::newRow("amplifier") << true << "放大器设计 (*.json)"
                                   << "放大器设计";
        QTest::newRow("matching design") << false << "匹配设计 (*.json)"
                                         << "匹配设计";
    }
    void savedKindNamed()
    {
        QFETCH(bool, amplifier);
        QFETCH(QString, filter);
        QFETCH(QString, title);
        auto w = amplifier ? openedWindow(unstableJson) : unattendedWindow();
        RecordingPrompter recording;
        w->setPrompter(&recording);
        if (!amplifier)
            action(*w, "actionAddSeriesL")->trigger();
        else
            child<QPushButton>(*w, "inputNetworkTableAdd")->click();
        action(*w, "actionSaveAs")->trigger(); // the dialog cancelled
        QCOMPARE(recording.filters, QStringList{filter});
        // Replaced: the question whether to save the change.
        action(*w, "actionNew")->trigger();
        QCOMPARE(recording.titles.value(0), title);
        // A warning: a file that cannot be saved.
        action(*w, amplifier ? "actionNewAmplifier" : "actionNew")->trigger();
        if (!amplifier)
            action(*w, "actionAddSeriesL")->trigger();
        else
            child<QPushButton>(*w, "inputNetworkTableAdd")->click();
        recording.next = m_home.filePath("no-such-folder/x.json");
        action(*w, "actionSaveAs")->trigger();
        QCOMPARE(recording.titles.size(), 2);
        QCOMPARE(recording.titles.value(1), title);
        w->setPrompter(&smith::testing::answeringPrompter());
    }

    // The plot's gain and noise figure on an axis of their own.
    void plotGainOnItsOwnAxis_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no noise data") << QByteArray(unstableJson);
        QTest::newRow("noise data") << QByteArray(lowNoiseJson);
    }
    void plotGainOnItsOwnAxis()
    {
        QFETCH(QByteArray, json);
        auto w = openedWindow(json.constData());
        const ResponseData &d = w->responsePlot()->data();
        QVERIFY(!d.decibels.empty());
        QCOMPARE(d.decibels[0].name, QString("增益 GT"));
        const auto [bottom, top] = ResponsePlot::decibelRange(d);
        for (const DecibelCurve &c : d.decibels)
            for (double v : c.values)
                if (std::isfinite(v))
                    QVERIFY(v >= bottom && v <= top);
        // The return losses' axis is theirs alone: no higher than they need.
        ResponseData losses = d;
        losses.decibels.clear();
        QCOMPARE(ResponsePlot::valueRange(d), ResponsePlot::valueRange(losses));
    }

    // Pictures for people to look at (not checked): SMITH_AMPLIFIER_SHOTS
    // names a folder for the window with a potentially unstable device and
    // with a low-noise design, in Chinese, and the low-noise one in English.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("SMITH_AMPLIFIER_SHOTS");
        if (folder.isEmpty())
            QSKIP("SMITH_AMPLIFIER_SHOTS not set");
        for (const char *which : {"unstable", "lownoise", "en"}) {
            const bool unstable = QByteArray(which) == "unstable";
            if (QByteArray(which) == "en")
                setInterfaceLanguage(QStringLiteral("en"));
            auto w = openedWindow(unstable ? unstableJson : lowNoiseJson);
            w->resize(1400, 900);
            // ΓS placed (a stable one of the unstable device, the conjugate
            // match of the other), the input network designed by the solver.
            if (unstable)
                click(w->chartView(), cd(-0.3, 0.2));
            else
                action(*w, "actionConjugateMatch")->trigger();
            child<QTabWidget>(*w, "sideTabs")->setCurrentIndex(1);
            QTRY_VERIFY(!w->matchPanel()->result().solutions.empty());
            w->matchPanel()->selectSolution(0);
            child<QPushButton>(*w, "matchApply")->click();
            child<QTabWidget>(*w, "sideTabs")->setCurrentIndex(2);
            // The networks' editors in sight beneath the analysis.
            if (auto *scroll = w->findChild<QScrollArea *>(QStringLiteral("amplifierScroll")))
                scroll->ensureWidgetVisible(child<QWidget>(*w, "inputNetworkBox"), 0, 0);
            QTest::qWait(200);
            QVERIFY(w->grab().save(QDir(folder).filePath(QString("amp_%1.png").arg(which))));
        }
        setInterfaceLanguage(QStringLiteral("zh_CN"));
    }

    void exportsTheWholeAmplifier()
    {
        auto w = openedWindow(lowNoiseJson);
        const QString path = m_home.filePath("whole.s2p");
        QVERIFY(w->document()->exportTouchstone(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("# Hz S RI R 50"));
        QCOMPARE(text.count('\n'), 11 + 2); // a comment, the option line, a line a frequency
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestAmplifierWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_amplifierwindow.moc"
