// The design window holding an amplifier: opened from a version-2 file, its
// analysis at the marker, its circles on the chart, ΓS placed by a click with
// ΓL matched to it, a place in the region of oscillation refused, a network
// from the matching panel applied and undone, typed values, saving.
#include "amplifierpanel.h"
#include "designwindow.h"
#include "designwindow_fixture.h"
#include "matchpanel.h"
#include "responseplot.h"

#include "cascade.h"
#include "design_file.h"
#include "text.h"
#include "worksheet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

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
