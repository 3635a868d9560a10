// The design window's 匹配 panel as the user drives it: the solutions listed
// for each method, their preview on the chart and the plot, "应用" as one
// undoable step, and the plot and margins of an export.
#include "designwindow.h"
#include "designwindow_fixture.h"

#include "language.h"
#include "matchpanel.h"
#include "responseplot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace smith;
using namespace smith::design;

namespace {

std::unique_ptr<DesignWindow> window()
{
    auto w = unattendedWindow();
    w->findChild<QTabWidget *>("sideTabs")->setCurrentWidget(w->matchPanel());
    return w;
}

Design withLoad(double r, double x)
{
    Design d;
    d.load = ImpedanceLoad{r, x};
    return d;
}

// A chain left half-built by hand: a series inductor and a line on 25 − j30 Ω.
Design halfBuilt()
{
    Design d = withLoad(25, -30);
    d.elements = {
        Element::lumped(ElementKind::SeriesL, 12e-9), Element::line(ElementKind::Line, 0.125, LengthUnit::Wavelength)};
    return d;
}

// Returns an empty array when the file cannot be opened; callers check saveTo first, so both files
// exist when their bytes are compared.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the magnitude of the last node that evaluateNodes gives at f0; the tests use it as the
// reflection left after the chain, near zero once matched.
double inputMagnitudeAtF0(const Design &d) { return evaluateNodes(d, d.f0).back().magnitude(); }

// Sets the method by index, which relies on the combo box listing its entries in the order of
// MatchMethod.
void chooseMethod(DesignWindow &w, MatchMethod m)
{
    auto *box = w.findChild<QComboBox *>("matchMethod");
    box->setCurrentIndex(int(m));
}

// Clicks the centre of column 1, the elements column, so the row becomes the selected solution
// just as a user's click would.
void clickRow(QTableWidget *table, int row)
{
    const QRect r = table->visualRect(table->model()->index(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// Sends a button-less move straight to the viewport, synchronously, so the hover preview changes
// while the selection stays where it was, and previewIndex can be read at once.
void moveOverRow(QTableWidget *table, int row)
{
    const QPoint at = table->visualRect(table->model()->index(row, 1)).center();
    QMouseEvent move(
        QEvent::MouseMove, at, table->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &move);
}

} // namespace

// Needed so MatchMethod can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(MatchMethod)

class TestMatchPanel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    // Runs before any test slot, so every window the tests build reads and writes settings under
    // the temporary directory rather than the user's own.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
    }

    // How many networks of each kind the list offers, and the reason where
    // it offers none.
    void solutionCount_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<MatchMethod>("method");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("reasonPart");
        // A spacing of λ/8 is used wherever spacing does not decide the result; only the
        // double-stub rows depend on it.
        const double d = 0.125;
        // For 20 + j35 Ω, R = 20 < 50 and G = 20 / (20² + 35²) ≈ 0.0123 S < 1/50, so both L orders
        // apply, each with two solutions.
        QTest::newRow("L, inside both circles") << 20.0 << 35.0 << MatchMethod::L << d << 4 << "";
        QTest::newRow("L, R above Z0: shunt first only") << 100.0 << 0.0 << MatchMethod::L << d << 2 << "";
        // 10 Ω gives G = 0.1 S, above 0.02 S, so only the series-first L networks exist.
        QTest::newRow("L, G above 1/Z0: series first only") << 10.0 << 0.0 << MatchMethod::L << d << 2 << "";
        QTest::newRow("single stub, open and short at two places") << 20.0 << 35.0 << MatchMethod::Stub << d << 4 << "";
        QTest::newRow("double stub") << 20.0 << 35.0 << MatchMethod::DoubleStub << d << 2 << "";
        // With λ/8 spacing, βd = π/4 and sin²βd = 0.5, so normalized conductance must stay at or
        // below 2; a 10 Ω load has g = 5 and falls in the region no double stub can reach.
        QTest::newRow("double stub, forbidden region") << 10.0 << 0.0 << MatchMethod::DoubleStub << d << 0 << "禁区";
        QTest::newRow("double stub, spacing of λ/2") << 20.0 << 35.0 << MatchMethod::DoubleStub << 0.5 << 0 << "λ/2";
        QTest::newRow("quarter wave, maximum and minimum") << 20.0 << 35.0 << MatchMethod::QuarterWave << d << 2 << "";
        QTest::newRow("purely reactive load") << 0.0 << 30.0 << MatchMethod::L << d << 0 << "纯电抗";
        QTest::newRow("purely reactive load, quarter wave")
            << 0.0 << -80.0 << MatchMethod::QuarterWave << d << 0 << "纯电抗";
        QTest::newRow("matched: nothing to add") << 50.0 << 0.0 << MatchMethod::Stub << d << 1 << "已经匹配";
        // |Γ| = 0.0018 / 100.0018 ≈ 1.8e-5, a return loss of about 95 dB; above the 60 dB
        // threshold the load counts as matched.
        QTest::newRow("return loss 95 dB: matched, nothing to add")
            << 50.0018 << 0.0 << MatchMethod::L << d << 1 << "|Γ| = 1.8e-05，回波损耗 95 dB，高于 60 dB";
        // |Γ| = 0.12 / 100.12 ≈ 1.2e-3, about 58 dB, below the threshold; R is above 50 Ω, so the
        // two shunt-first L networks are offered.
        QTest::newRow("return loss 58 dB: still to match") << 50.12 << 0.0 << MatchMethod::L << d << 2 << "";
    }

    void solutionCount()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(MatchMethod, method);
        QFETCH(double, spacing);
        QFETCH(int, count);
        QFETCH(QString, reasonPart);
        auto w = window();
        QVERIFY(w->document()->changeDesign(withLoad(r, x), "load"));
        chooseMethod(*w, method);
        w->findChild<QDoubleSpinBox *>("matchSpacing")->setValue(spacing);
        auto *table = w->findChild<QTableWidget *>("matchSolutions");
        auto *reason = w->findChild<QLabel *>("matchReason");
        QCOMPARE(table->rowCount(), count);
        QVERIFY2(reason->text().contains(reasonPart), qPrintable(reason->text()));
        // The reason label shows exactly when a reason is expected, so rows with an empty
        // reasonPart also check that it stays hidden.
        QCOMPARE(reason->isVisible(), !reasonPart.isEmpty());
        // Nothing to add: the one solution is not a step to take.
        if (count == 1 && inputMagnitudeAtF0(w->document()->design()) < 1e-3) {
            clickRow(table, 0);
            QVERIFY(!w->findChild<QPushButton *>("matchApply")->isEnabled());
        }
    }

    // "应用" appends the solution as one step that matches at f0; undo gives
    // back the design file's text byte for byte.
    void applyThenUndo_data()
    {
        QTest::addColumn<Design>("start");
        QTest::addColumn<MatchMethod>("method");
        // Four methods times two starting designs give eight rows, one on a bare load and one
        // appended to the half-built chain.
        for (const auto &[name, m] : {std::pair{"L", MatchMethod::L}, std::pair{"stub", MatchMethod::Stub},
                 std::pair{"double stub", MatchMethod::DoubleStub},
                 std::pair{"quarter wave", MatchMethod::QuarterWave}}) {
            QTest::newRow(qPrintable(QString("%1 on a load").arg(name))) << withLoad(20, 35) << m;
            QTest::newRow(qPrintable(QString("%1 finishing a chain").arg(name))) << halfBuilt() << m;
        }
    }

    void applyThenUndo()
    {
        QFETCH(Design, start);
        QFETCH(MatchMethod, method);
        QTemporaryDir dir;
        auto w = window();
        QVERIFY(w->document()->changeDesign(start, "start"));
        QVERIFY(w->document()->saveTo(dir.filePath("before.json")));
        chooseMethod(*w, method);
        auto *table = w->findChild<QTableWidget *>("matchSolutions");
        auto *apply = w->findChild<QPushButton *>("matchApply");
        QVERIFY(table->rowCount() > 0);
        // Every solution is applied and undone in turn, so each row starts from the same saved
        // design.
        for (int row = 0; row < table->rowCount(); ++row) {
            clickRow(table, row);
            QVERIFY(apply->isEnabled());
            // The elements are copied before the click, since applying re-solves the panel and
            // replaces its result.
            const std::vector<Element> added = w->matchPanel()->result().solutions.at(size_t(row)).elements;
            const int steps = w->document()->undoStack()->index();
            QTest::mouseClick(apply, Qt::LeftButton);
            QCOMPARE(w->document()->undoStack()->index(), steps + 1);
            // After the previous row's undo a redo step remains; a count of steps + 1 shows that
            // applying dropped it and pushed exactly one new step.
            QCOMPARE(w->document()->undoStack()->count(), steps + 1);
            const Design &now = w->document()->design();
            QCOMPARE(now.elements.size(), start.elements.size() + added.size());
            // The solution must land at the chain's end, in the panel's own element order, after
            // whatever the start already held.
            QVERIFY(std::equal(added.begin(), added.end(), now.elements.end() - long(added.size())));
            QCOMPARE(w->chainTable()->rowCount(), int(now.elements.size()));
            QVERIFY2(inputMagnitudeAtF0(now) < 1e-9, qPrintable(QString::number(inputMagnitudeAtF0(now))));
            // The end is matched now: the list offers nothing more to add.
            QCOMPARE(table->rowCount(), 1);
            QVERIFY(!apply->isEnabled());

            w->document()->undoStack()->undo();
            QVERIFY(w->document()->saveTo(dir.filePath("after.json")));
            // Comparing saved files byte for byte shows the undo restored every field, not just
            // the elements.
            QCOMPARE(readAll(dir.filePath("after.json")), readAll(dir.filePath("before.json")));
            QVERIFY(w->document()->undoStack()->canRedo());
        }
    }

    // The solution under the pointer is drawn on the chart and the plot; when
    // the pointer leaves the list the selected one is drawn again.
    void previewFollowsPointerAndSelection()
    {
        auto w = window();
        QVERIFY(w->document()->changeDesign(withLoad(20, 35), "load"));
        chooseMethod(*w, MatchMethod::Stub);
        auto *table = w->findChild<QTableWidget *>("matchSolutions");
        QVERIFY(w->chartView()->scene().previewPaths.empty());
        QVERIFY(w->responsePlot()->data().preview.magnitudes.empty());

        clickRow(table, 0);
        const ChartScene &scene = w->chartView()->scene();
        // A single-stub solution draws two arcs on the chart, the line and then the stub.
        QCOMPARE(scene.previewPaths.size(), size_t(2)); // a line, then a stub
        QCOMPARE(int(scene.previewTrace.points.size()), w->document()->design().sweep.points);
        // The marker stands at f0: the preview runs from the load to the centre.
        QVERIFY(std::abs(scene.previewPaths.front().points.front() - scene.nodes.back().gamma) < 1e-12);
        QVERIFY(std::abs(scene.previewPaths.back().points.back()) < 1e-9);
        QCOMPARE(int(w->responsePlot()->data().preview.magnitudes.size()), w->document()->design().sweep.points);
        // Kept by value, so the trace after hovering and leaving can be compared with the selected
        // one.
        const auto selectedTrace = scene.previewTrace.points;

        // Row 3 is the last of the four stub solutions for 20 + j35 Ω.
        moveOverRow(table, 3);
        QCOMPARE(w->matchPanel()->previewIndex(), 3);
        QVERIFY(w->chartView()->scene().previewTrace.points != selectedTrace);
        // A Leave event on the viewport drops the hover, and the preview falls back to the
        // selected row 0.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(table->viewport(), &leave);
        QCOMPARE(w->matchPanel()->previewIndex(), 0);
        QVERIFY(w->chartView()->scene().previewTrace.points == selectedTrace);
        // The preview is no step of the design.
        QCOMPARE(w->document()->undoStack()->count(), 1);
    }

    // The list follows the design: a change of the load gives new solutions.
    void solutionsFollowTheDesign()
    {
        auto w = window();
        chooseMethod(*w, MatchMethod::L);
        auto *table = w->findChild<QTableWidget *>("matchSolutions");
        QVERIFY(w->document()->changeDesign(withLoad(20, 35), "load"));
        QCOMPARE(table->rowCount(), 4);
        const QString first = table->item(0, 1)->text();
        QVERIFY(w->document()->changeDesign(withLoad(100, 0), "load"));
        QCOMPARE(table->rowCount(), 2);
        // Undo goes back to 20 + j35 Ω, and the list is rebuilt with the same first solution text
        // as before.
        w->document()->undoStack()->undo();
        QCOMPARE(table->item(0, 1)->text(), first);
    }

    // Behind the 设计 tab the panel draws no preview; shown again, it lists
    // the solutions for the design as it has become meanwhile.
    void hiddenPanelCatchesUp()
    {
        auto w = window();
        auto *tabs = w->findChild<QTabWidget *>("sideTabs");
        auto *table = w->findChild<QTableWidget *>("matchSolutions");
        chooseMethod(*w, MatchMethod::L);
        QVERIFY(w->document()->changeDesign(withLoad(20, 35), "load"));
        clickRow(table, 0);
        QVERIFY(!w->chartView()->scene().previewPaths.empty());
        // Index 0 is the 设计 tab; leaving the match panel must clear the preview on both the chart
        // and the plot.
        tabs->setCurrentIndex(0);
        QVERIFY(w->chartView()->scene().previewPaths.empty());
        QVERIFY(w->responsePlot()->data().preview.magnitudes.empty());
        QVERIFY(w->document()->changeDesign(withLoad(100, 0), "load"));
        tabs->setCurrentWidget(w->matchPanel());
        // The load changed while the panel was hidden; showing it again must list the two
        // solutions for 100 Ω rather than the stale four.
        QCOMPARE(table->rowCount(), 2);
    }

    // The shown list's header and solutions follow a change of language, both
    // ways, the selection kept.
    void followsTheLanguage()
    {
        auto w = window();
        QVERIFY(w->document()->changeDesign(withLoad(20, 35), "load"));
        auto *table = w->findChild<QTableWidget *>("matchSolutions");
        clickRow(table, 0);
        // Reads both header labels and the first solution's two cells, so one comparison covers
        // header and contents.
        const auto shown = [table] {
            return QStringList{table->horizontalHeaderItem(1)->text(), table->horizontalHeaderItem(2)->text(),
                table->item(0, 1)->text(), table->item(0, 2)->text()};
        };
        const QStringList chinese = shown();
        QCOMPARE(chinese[1], QString("带宽（VSWR ≤ 2）"));
        setInterfaceLanguage("en");
        QCOMPARE(shown(),
            (QStringList{"Elements (chain end → source)", "Bandwidth (VSWR ≤ 2)", "Shunt C 49.77 pF\nSeries L 62.91 nH",
                "65.51 MHz – 125.1 MHz\n(59.58 MHz)"}));
        // Rebuilding the texts for the new language must not reset the selected solution.
        QCOMPARE(w->matchPanel()->selectedSolution(), 0);
        setInterfaceLanguage("zh_CN");
        QCOMPARE(shown(), chinese);
        QCOMPARE(w->matchPanel()->selectedSolution(), 0);
    }

    // Element values in engineering units; a band's edge at the sweep's limit
    // reads as a bound ("≤", "≥"), a missing band "—".
    void solutionTexts()
    {
        QCOMPARE(MatchPanel::elementsText(
                     {Element::lumped(ElementKind::ShuntC, 4.7e-12), Element::lumped(ElementKind::SeriesL, 1.2e-8)}),
            QString("并联电容 4.7 pF\n串联电感 12 nH"));
        QCOMPARE(MatchPanel::elementsText({Element::line(ElementKind::Line, 0.25, LengthUnit::Wavelength, 35.3553)}),
            QString("传输线 0.25 λ，Zc = 35.36 Ω"));
        // An edge flagged as lying at the sweep's limit is printed as a bound, and the width
        // becomes a lower bound too: 120 − 50 = 70 MHz, shown as "≥ 70 MHz".
        QCOMPARE(MatchPanel::bandText(Band{50e6, 120e6, true, false}), QString("≤ 50 MHz – 120 MHz\n（≥ 70 MHz）"));
        QCOMPARE(MatchPanel::bandText(Band{80e6, 150e6, false, true}), QString("80 MHz – ≥ 150 MHz\n（≥ 70 MHz）"));
        // With both edges open the width is again a lower bound: 150 − 50 = 100 MHz.
        QCOMPARE(MatchPanel::bandText(Band{50e6, 150e6, true, true}), QString("≤ 50 MHz – ≥ 150 MHz\n（≥ 100 MHz）"));
        QCOMPARE(MatchPanel::bandText(std::nullopt), QString("—"));
        Band closed{95e6, 105e6, false, false};
        QCOMPARE(MatchPanel::bandText(closed), QString("95 MHz – 105 MHz\n（10 MHz）"));
    }

    // Return loss, VSWR and their axis never meet nan; infinite values stay at the plot's edge.
    void plotValues_data()
    {
        QTest::addColumn<double>("magnitude");
        QTest::addColumn<double>("returnLoss");
        QTest::addColumn<double>("vswr");
        // Return loss is −20·log10(0.5) ≈ 6.0206 dB and VSWR is (1 + 0.5)/(1 − 0.5) = 3.
        QTest::newRow("half") << 0.5 << 6.0206 << 3.0;
        // |Γ| = 0 gives infinite return loss and VSWR 1; |Γ| = 1 gives 0 dB and infinite VSWR.
        QTest::newRow("matched") << 0.0 << double(INFINITY) << 1.0;
        QTest::newRow("full reflection") << 1.0 << 0.0 << double(INFINITY);
        QTest::newRow("nan") << double(NAN) << double(NAN) << double(NAN);
    }

    void plotValues()
    {
        QFETCH(double, magnitude);
        QFETCH(double, returnLoss);
        QFETCH(double, vswr);
        // Equal infinities pass through a == b, since their difference would be nan; nan is
        // accepted only when both sides are nan.
        const auto same
            = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b || std::abs(a - b) < 1e-4; };
        QVERIFY(same(ResponsePlot::value(magnitude, ResponseQuantity::ReturnLoss), returnLoss));
        QVERIFY(same(ResponsePlot::value(magnitude, ResponseQuantity::Vswr), vswr));
        ResponseData d;
        d.frequencies = {1e8, 2e8};
        d.design.magnitudes = {magnitude, magnitude};
        for (ResponseQuantity q : {ResponseQuantity::ReturnLoss, ResponseQuantity::Vswr}) {
            d.quantity = q;
            // Even when every value is infinite or nan, the axis range must come out finite and
            // non-empty, or the plot would have no scale.
            const auto [low, high] = ResponsePlot::valueRange(d);
            QVERIFY(std::isfinite(low) && std::isfinite(high) && high > low);
            QImage image(300, 150, QImage::Format_RGB32);
            QPainter p(&image);
            // The test passes once painting completes; for the nan rows it checks that painting
            // survives and does not assert.
            ResponsePlot::paint(p, QRectF(0, 0, 300, 150), d); // no nan reaches the painter's paths
        }
    }

    // The export holds the plot, and the node table keeps a margin from the page's left edge.
    void exportHasPlotAndTableMargin()
    {
        auto w = window();
        Design d = halfBuilt();
        QVERIFY(w->document()->changeDesign(d, "design"));
        const double width = 900;
        // A page 900 wide and 1800 high; the checks below scan its lower half from y = 900 down,
        // where the node table is expected.
        QImage image(int(width), int(width * 2), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            w->report().paint(p, QRectF(0, 0, width, image.height()));
        }
        // Gives 20 px per row; the left strip checked for blank paper is 0.8 of that, 16 px.
        const double rowHeight = width / 45.0;
        int inked = 0;
        for (int y = int(width); y < image.height(); ++y) {
            for (int x = 0; x < int(rowHeight * 0.8); ++x)
                QVERIFY2(qGray(image.pixel(x, y)) > 250, qPrintable(QString("ink at (%1, %2)").arg(x).arg(y)));
            for (int x = 0; x < image.width(); ++x)
                inked += qGray(image.pixel(x, y)) < 128;
        }
        QVERIFY(inked > 0);

        QTemporaryDir dir;
        QVERIFY(w->exportTo(dir.filePath("report.svg")));
        const QByteArray svg = readAll(dir.filePath("report.svg"));
        // Looks for the plot's legend text inside the exported SVG, showing the response plot is
        // part of the export.
        QVERIFY(svg.contains("VSWR = 2")); // the plot's threshold in its legend
    }
};

int main(int argc, char **argv)
{
    // Widgets need a QApplication before any window is built; qExec then runs the private slots in
    // declaration order, initTestCase first.
    QApplication app(argc, argv);
    TestMatchPanel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_matchpanel.moc"
