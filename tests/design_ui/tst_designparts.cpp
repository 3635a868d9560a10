// The design window's fields of real parts: a load given as a circuit, a
// line's loss and a component's Q, each an undo step of its own.
#include "designwindow_fixture.h"
#include "matchpanel.h"

#include "design.h"
#include "engineeringspinbox.h"
#include "evaluate.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

using namespace smith;
using namespace smith::design;

namespace {

QAction *action(DesignWindow &w, const char *name) { return w.findChild<QAction *>(QLatin1String(name)); }

// The input reflection at the sweep's first and last frequencies.
std::pair<Complex, Complex> ends(const Design &d)
{
    const std::vector<Complex> g = inputReflection(d, {d.sweep.start, d.sweep.stop});
    return {g.at(0), g.at(1)};
}

} // namespace

class TestDesignParts : public QObject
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

    // Each model of the chooser makes the load that circuit of the boxes' values,
    // in one undo step; the trace then moves with frequency, as R + jX does not.
    void loadModels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("hasL");
        QTest::addColumn<bool>("hasC");
        QTest::newRow("series-rl") << 1 << true << false;
        QTest::newRow("series-rc") << 2 << false << true;
        QTest::newRow("series-rlc") << 3 << true << true;
        QTest::newRow("parallel-rl") << 4 << true << false;
        QTest::newRow("parallel-rc") << 5 << false << true;
        QTest::newRow("parallel-rlc") << 6 << true << true;
    }
    void loadModels()
    {
        QFETCH(int, index);
        QFETCH(bool, hasL);
        QFETCH(bool, hasC);
        auto w = unattendedWindow();
        auto *model = w->findChild<QComboBox *>("loadModel");
        auto *r = w->findChild<EngineeringSpinBox *>("loadR");
        auto *l = w->findChild<EngineeringSpinBox *>("loadL");
        auto *c = w->findChild<EngineeringSpinBox *>("loadC");
        QVERIFY(model && r && l && c);
        r->setValue(30);
        const Design typed = w->document()->design();
        auto [lowTyped, highTyped] = ends(typed);
        QCOMPARE(lowTyped, highTyped);
        const int steps = w->document()->undoStack()->count();
        model->setCurrentIndex(index);
        QCOMPARE(w->document()->undoStack()->count(), steps + 1);
        const auto *load = std::get_if<CircuitLoad>(&w->document()->design().load);
        QVERIFY(load);
        QCOMPARE(int(load->model), index - 1);
        QCOMPARE(load->r, 30.0);
        QCOMPARE(l->isVisible(), hasL);
        QCOMPARE(c->isVisible(), hasC);
        auto [low, high] = ends(w->document()->design());
        QVERIFY(std::abs(low - high) > 1e-3);
        // A value of the circuit is an undo step of its own.
        EngineeringSpinBox *part = hasL ? l : c;
        part->setValue(part->value() * 2);
        QCOMPARE(w->document()->undoStack()->count(), steps + 2);
        QCOMPARE(hasL ? std::get<CircuitLoad>(w->document()->design().load).l
                      : std::get<CircuitLoad>(w->document()->design().load).c,
            part->value());
        action(*w, "actionUndo")->trigger();
        action(*w, "actionUndo")->trigger();
        QCOMPARE(w->document()->design(), typed);
        QCOMPARE(model->currentIndex(), 0);
    }

    // A line's loss and an inductor's Q: 0 is ideal ("理想"), a value an undo step.
    void lossAndQ_data()
    {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<double>("value");
        QTest::newRow("line, 1.5 dB") << "actionAddLine" << 1.5;
        QTest::newRow("open stub, 3 dB") << "actionAddOpenStub" << 3.0;
        QTest::newRow("series L, Q 20") << "actionAddSeriesL" << 20.0;
        QTest::newRow("shunt C, Q 50") << "actionAddShuntC" << 50.0;
    }
    void lossAndQ()
    {
        QFETCH(QString, actionName);
        QFETCH(double, value);
        auto w = unattendedWindow();
        Design start;
        start.load = ImpedanceLoad{25, -30};
        QVERIFY(w->document()->changeDesign(start, "load"));
        action(*w, actionName.toLatin1().constData())->trigger();
        auto *box = qobject_cast<EngineeringSpinBox *>(w->chainTable()->cellWidget(0, 5));
        QVERIFY(box);
        QCOMPARE(box->text(), QString("理想"));
        const Design ideal = w->document()->design();
        const Complex before = inputReflection(ideal, {ideal.f0}).at(0);
        const int steps = w->document()->undoStack()->count();
        box->setValue(value);
        QCOMPARE(w->document()->undoStack()->count(), steps + 1);
        const Element &e = w->document()->design().elements[0];
        QCOMPARE(e.isLumped() ? e.q : e.lossDb, std::optional<double>(value));
        // Loss takes power: the input reflection changes at f0.
        const Complex after = inputReflection(w->document()->design(), {ideal.f0}).at(0);
        QVERIFY(std::abs(after - before) > 1e-3);
        box->setValue(0);
        QCOMPARE(w->document()->design(), ideal);
        QCOMPARE(box->text(), QString("理想"));
        action(*w, "actionUndo")->trigger();
        action(*w, "actionUndo")->trigger();
        QCOMPARE(w->document()->design(), ideal);
    }

    // The new methods are listed, and a solution rounded to a series is applied
    // as it is listed, in one undo step; the list shows |Γ| after rounding.
    void newMethodsApplied_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("solutions");
        QTest::newRow("binomial") << int(MatchMethod::Binomial) << 0 << 2;
        QTest::newRow("chebyshev") << int(MatchMethod::Chebyshev) << 0 << 2;
        QTest::newRow("pi, E12") << int(MatchMethod::Pi) << 2 << 4;
        QTest::newRow("tee, E24") << int(MatchMethod::Tee) << 3 << 4;
    }
    void newMethodsApplied()
    {
        QFETCH(int, method);
        QFETCH(int, series);
        QFETCH(int, solutions);
        auto w = unattendedWindow();
        Design start;
        start.load = ImpedanceLoad{200, 0};
        QVERIFY(w->document()->changeDesign(start, "load"));
        w->findChild<QTabWidget *>("sideTabs")->setCurrentWidget(w->matchPanel());
        MatchPanel *panel = w->matchPanel();
        panel->setMethod(MatchMethod(method));
        QCOMPARE(panel->method(), MatchMethod(method));
        panel->findChild<QComboBox *>("matchSeries")->setCurrentIndex(series);
        QCOMPARE(int(panel->result().solutions.size()), solutions);
        QCOMPARE(panel->solutionTable()->rowCount(), solutions);
        QCOMPARE(panel->solutionTable()->item(0, 1)->text().contains("|Γ(f0)|"), series > 0);
        panel->selectSolution(0);
        const std::vector<Element> applied = panel->appliedElements(0);
        for (const Element &e : applied)
            if (series > 0 && e.isReactive())
                QCOMPARE(e.value, roundToSeries(e.value, ESeries(series - 1)));
        const int steps = w->document()->undoStack()->count();
        w->findChild<QPushButton *>("matchApply")->click();
        QCOMPARE(w->document()->undoStack()->count(), steps + 1);
        QCOMPARE(w->document()->design().elements, applied);
        if (series == 0) // the transformers: within the ripple at f0
            QVERIFY(std::abs(inputReflection(w->document()->design(), {start.f0}).at(0)) < 0.05);
        action(*w, "actionUndo")->trigger();
        QCOMPARE(w->document()->design(), start);
    }

    // A resistor has no Q.
    void noQForAResistor()
    {
        auto w = unattendedWindow();
        action(*w, "actionAddSeriesR")->trigger();
        QVERIFY(!w->chainTable()->cellWidget(0, 5));
    }
};

QTEST_MAIN(TestDesignParts)
#include "tst_designparts.moc"
