// The design window's aids for reading the chart: the readout of the point
// under the pointer, the markers added besides the frequency marker, the
// chart's legend and the band shaded on the plot, the load typed as z, Γ or Y.
#include "designwindow.h"
#include "designwindow_fixture.h"

#include "designchartpane.h"
#include "designpanel.h"
#include "responseplot.h"
#include "text.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <complex>

using namespace smith;
using cd = std::complex<double>;

namespace {

void moveTo(SmithChartView *view, QPointF pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, view->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

QAction *action(DesignWindow &w, const char *name) { return w.findChild<QAction *>(QLatin1String(name)); }

QLabel *readout(DesignWindow &w) { return w.findChild<QLabel *>(QStringLiteral("pointerReadout")); }

} // namespace

class TestDesignDepth : public QObject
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

    void pointerReadout_data()
    {
        QTest::addColumn<cd>("gamma");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("centre") << cd(0, 0)
                                << QStringList{"z = 1 + j0", "y = 1 + j0", "Γ = 0∠0°", "驻波比 = 1", "Q = 0"};
        // z = 2: Γ = 1/3.
        QTest::newRow("z = 2") << cd(1.0 / 3, 0)
                               << QStringList{"z = 2 + j0", "y = 0.5 + j0", "Γ = 0.3333∠0°", "驻波比 = 2", "Q = 0"};
        // z = 1 + j1: Γ = 0.2 + j0.4, |Γ| = √0.2, VSWR = (1 + |Γ|)/(1 − |Γ|).
        QTest::newRow("z = 1 + j1") << cd(
            0.2, 0.4) << QStringList{"z = 1 + j1", "y = 0.5 - j0.5", "Γ = 0.4472∠63.43°", "驻波比 = 2.618", "Q = 1"};
        // z = 0.5 - j0.5 (the admittance 1 + j1): Γ = −0.2 − j0.4.
        QTest::newRow("y = 1 + j1") << cd(-0.2, -0.4)
                                    << QStringList{"z = 0.5 - j0.5", "y = 1 + j1", "Γ = 0.4472∠-116.6°", "Q = 1"};
        // The rim: no resistance, the VSWR and Q without end.
        QTest::newRow("z = j1 on the rim")
            << cd(0, 1) << QStringList{"z = 0 + j1", "y = 0 - j1", "Γ = 1∠90°", "驻波比 = ∞", "Q = ∞"};
        QTest::newRow("open circuit") << cd(1, 0) << QStringList{"z = ∞", "y = 0 + j0", "驻波比 = ∞", "Q = —"};
        QTest::newRow("short circuit") << cd(-1, 0) << QStringList{"z = 0 + j0", "y = ∞", "驻波比 = ∞", "Q = —"};
        QTest::newRow("outside the chart") << cd(1.2, 0.3) << QStringList{"—"};
        QTest::newRow("far outside") << cd(1e6, -1e6) << QStringList{"—"};
    }

    void pointerReadout()
    {
        QFETCH(cd, gamma);
        QFETCH(QStringList, parts);
        auto w = unattendedWindow();
        QLabel *label = readout(*w);
        QVERIFY(label);
        SmithChartView *view = w->chartView();
        moveTo(view, view->transform().toDevice(gamma));
        const QString text = label->text();
        for (const QString &part : parts)
            QVERIFY2(text.contains(part), qPrintable(text + " lacks " + part));
        for (const char *bad : {"nan", "inf", "e+", "e-"})
            QVERIFY2(!text.contains(QLatin1String(bad)), qPrintable(text));
    }

    void pointerReadoutClearedWhenThePointerLeaves()
    {
        auto w = unattendedWindow();
        QLabel *label = readout(*w);
        SmithChartView *view = w->chartView();
        moveTo(view, view->transform().toDevice(cd(0.2, 0.4)));
        QVERIFY(label->text().contains("z = 1 + j1"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view, &leave);
        QCOMPARE(label->text(), QStringLiteral("—"));
    }

    // Markers added at two places of the slider stand on the trace's points
    // there, named by their frequencies, and on the plot; one at a place
    // already marked is not added twice; the last added goes first.
    void addedMarkers()
    {
        auto w = unattendedWindow();
        QAction *add = action(*w, "actionAddMarker"), *remove = action(*w, "actionRemoveMarker");
        QVERIFY(add && remove);
        QVERIFY(!remove->isEnabled());
        QSlider *slider = w->markerSlider();
        const auto &fs = w->document()->frequencies();
        QVERIFY(fs.size() > 20);
        const int first = 5, second = int(fs.size()) - 3;
        slider->setValue(first);
        add->trigger();
        add->trigger(); // the same place again
        slider->setValue(second);
        add->trigger();
        QCOMPARE(w->chartPane()->addedMarkerIndices(), (std::vector<int>{first, second}));
        QVERIFY(remove->isEnabled());

        const auto trace = *w->document()->trace();
        const auto &marks = w->chartView()->scene().marks;
        QCOMPARE(marks.size(), std::size_t(2));
        QCOMPARE(marks[0].gamma, trace[std::size_t(first)]);
        QCOMPARE(marks[1].gamma, trace[std::size_t(second)]);
        QCOMPARE(
            marks[1].text, QString::fromStdString(smith::design::formatEngineering(fs[std::size_t(second)], "Hz", 4)));
        QCOMPARE(w->responsePlot()->data().extraMarkers, (std::vector<int>{first, second}));
        // The frequency marker itself stays where the slider left it.
        QCOMPARE(w->document()->markerIndex(), second);

        remove->trigger();
        QCOMPARE(w->chartPane()->addedMarkerIndices(), (std::vector<int>{first}));
        QCOMPARE(w->chartView()->scene().marks.size(), std::size_t(1));
        QCOMPARE(w->responsePlot()->data().extraMarkers, (std::vector<int>{first}));
        remove->trigger();
        QVERIFY(w->chartView()->scene().marks.empty());
        QVERIFY(!remove->isEnabled());
        // Markers are the view's: nothing to undo, nothing changed in the design.
        QCOMPARE(w->document()->undoStack()->count(), 0);
        QVERIFY(!w->isWindowModified());
    }

    // No more than maxMarkers are added, one each frequency.
    void markersUpToTheMost()
    {
        auto w = unattendedWindow();
        QAction *add = action(*w, "actionAddMarker");
        for (int i = 0; i < int(DesignChartPane::maxMarkers) + 3; ++i) {
            w->markerSlider()->setValue(i);
            add->trigger();
        }
        QCOMPARE(w->chartPane()->addedMarkers().size(), DesignChartPane::maxMarkers);
        QVERIFY(!add->isEnabled());
    }

    // The legend names the trace and its two ends with the sweep's first and last frequencies.
    void legendNamesTheTraceAndItsEnds()
    {
        auto w = unattendedWindow();
        const auto &legend = w->chartView()->scene().legend;
        const auto &fs = w->document()->frequencies();
        QVERIFY(legend.size() >= 3);
        QCOMPARE(legend.front().text, QStringLiteral("输入端反射（扫频）"));
        const auto named = [&](const QString &text, ChartLegendEntry::Sample sample) {
            return std::any_of(legend.begin(), legend.end(),
                [&](const ChartLegendEntry &e) { return e.text == text && e.sample == sample; });
        };
        const auto f = [](double v) { return QString::fromStdString(smith::design::formatEngineering(v, "Hz", 4)); };
        QVERIFY(named("起点 " + f(fs.front()), ChartLegendEntry::Sample::OpenSquare));
        QVERIFY(named("终点 " + f(fs.back()), ChartLegendEntry::Sample::FilledSquare));
    }

    // The plot shades the frequencies where the VSWR is at or below the
    // threshold and no others: a sweep matched over its middle 30 % to 70 %.
    void bandShadedOnThePlot_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::newRow("return loss") << int(ResponseQuantity::ReturnLoss);
        QTest::newRow("VSWR") << int(ResponseQuantity::Vswr);
    }

    void bandShadedOnThePlot()
    {
        QFETCH(int, quantity);
        ResponseData d;
        for (int i = 0; i <= 100; ++i) {
            d.frequencies.push_back(1e6 * (100 + i));
            d.design.magnitudes.push_back(i >= 30 && i <= 70 ? 0.1 : 0.5); // VSWR 1.22 within, 3 outside
        }
        d.design.colour = Qt::black;
        d.threshold = 2;
        d.f0 = 1e6; // out of sight
        d.quantity = ResponseQuantity(quantity);
        QImage image(480, 170, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            ResponsePlot::paint(p, QRectF(image.rect()), d);
        }
        // Tinted green: what the shade does to the white beneath it (the
        // threshold's line is a deep green, not a tint).
        const auto shaded = [&](int x) {
            const QColor c = image.pixelColor(x, image.height() * 3 / 4);
            return c.green() > c.red() + 10 && c.green() > c.blue() && c.red() > 150;
        };
        const auto share = [&](int from, int to) {
            int n = 0;
            for (int x = from; x <= to; ++x)
                n += shaded(x) ? 1 : 0;
            return double(n) / (to - from + 1);
        };
        // Wherever the plot's frame lies, these columns are within the band and beyond it.
        QVERIFY2(share(210, 320) > 0.8, qPrintable(QString::number(share(210, 320))));
        QVERIFY2(share(365, 425) < 0.05, qPrintable(QString::number(share(365, 425))));
    }

    // The load in another form becomes R + jX at f0, one step of undo; Z0 = 50 Ω.
    void loadEnteredInAnotherForm_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::newRow("z") << 0 << "0.5"
                           << "-0.8" << 25.0 << -40.0;
        // Γ = 1/3 at 0°: z = 2.
        QTest::newRow("Γ real") << 1 << "0.333333333333333333"
                                << "0" << 100.0 << 0.0;
        // Γ = j: z = j1, on the rim.
        QTest::newRow("Γ on the rim") << 1 << "1"
                                      << "90" << 0.0 << 50.0;
        // Γ = 0.2 + j0.4 (|Γ| = √0.2 at atan2(0.4, 0.2)): z = 1 + j1.
        QTest::newRow("Γ polar") << 1 << "0.44721359549995793"
                                 << "63.43494882292201" << 50.0 << 50.0;
        // Y = 0.01 − j0.01 S: Z = 50 + j50 Ω.
        QTest::newRow("Y") << 2 << "0.01"
                           << "-0.01" << 50.0 << 50.0;
    }

    void loadEnteredInAnotherForm()
    {
        QFETCH(int, form);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(double, r);
        QFETCH(double, x);
        auto w = unattendedWindow();
        QVERIFY(enterLoad(*w, form, a, b));
        QCOMPARE(w->document()->undoStack()->count(), 1);
        const auto *load = std::get_if<smith::design::ImpedanceLoad>(&w->document()->design().load);
        QVERIFY(load);
        QVERIFY2(std::abs(load->r - r) < 1e-9 && std::abs(load->x - x) < 1e-9,
            qPrintable(QString("%1 %2").arg(load->r).arg(load->x)));
        w->document()->undoStack()->undo();
        QCOMPARE(w->document()->undoStack()->count(), 1);
        QVERIFY(!w->document()->undoStack()->canUndo());
    }

    // Text that is not a number, and a load that is not passive or is open,
    // change nothing and mark the field.
    void loadInAnotherFormRefused_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("marked");
        QTest::newRow("not a number") << 0 << "abc"
                                      << "1"
                                      << "loadFormA";
        QTest::newRow("second not a number") << 0 << "1"
                                             << "1e999"
                                             << "loadFormB";
        QTest::newRow("negative r") << 0 << "-1"
                                    << "0"
                                    << "loadFormA";
        QTest::newRow("|Γ| above 1") << 1 << "1.5"
                                     << "0"
                                     << "loadFormA";
        QTest::newRow("open circuit") << 1 << "1"
                                      << "0"
                                      << "loadFormA";
        QTest::newRow("Y nothing") << 2 << "0"
                                   << "0"
                                   << "loadFormA";
        QTest::newRow("negative G") << 2 << "-0.01"
                                    << "0"
                                    << "loadFormA";
    }

    void loadInAnotherFormRefused()
    {
        QFETCH(int, form);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, marked);
        auto w = unattendedWindow();
        const auto before = w->document()->design();
        QVERIFY(!enterLoad(*w, form, a, b));
        QCOMPARE(w->document()->design(), before);
        QCOMPARE(w->document()->undoStack()->count(), 0);
        auto *field = w->findChild<QLineEdit *>(marked);
        QVERIFY(field->property("notANumber").toBool());
        QVERIFY(!field->toolTip().isEmpty());
    }

private:
    // Types the two numbers and presses the button; whether the design changed.
    static bool enterLoad(DesignWindow &w, int form, const QString &a, const QString &b)
    {
        auto *chooser = w.findChild<QComboBox *>("loadForm");
        auto *first = w.findChild<QLineEdit *>("loadFormA");
        auto *second = w.findChild<QLineEdit *>("loadFormB");
        auto *enter = w.findChild<QPushButton *>("loadFormEnter");
        if (!chooser || !first || !second || !enter)
            return false;
        chooser->setCurrentIndex(form);
        first->setText(a);
        second->setText(b);
        const int steps = w.document()->undoStack()->count();
        enter->click();
        return w.document()->undoStack()->count() != steps;
    }
};

QTEST_MAIN(TestDesignDepth)

#include "tst_designdepth.moc"
