// Standing-wave extremes and the voltage waveform window on a real main
// window: the physics of dmax and dmin, the drawing in Form2 and its marks.
#include "point_panels.h"
#include "canvas.h"
#include "form1.h"
#include "form2.h"
#include "standing_wave.h"

#include <QApplication>
#include <QtTest>

#include <cmath>
#include <complex>

using namespace smith;

namespace {

// Fixture for one test: a shown Form1 with the analysis and standing-wave handlers installed, torn
// down so that any open Form2 goes before the main window.
class Main
{
public:
    // The handlers are installed before show(), so the window is first displayed with them in
    // place.
    Main()
    {
        installAnalysis(f);
        installStandingWave(f);
        f.show();
    }
    // A visible Form2 is closed first, then pending deferred deletions are flushed, so anything
    // the close scheduled for deletion is gone before f and lesson are destroyed.
    ~Main()
    {
        if (Form2 *w = form2())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Writes the load as modulus m and angle theta in radians, the same pair the tests pass to
    // std::polar(m, theta); pointState is left untouched.
    void point(double m, double theta)
    {
        Form1::put(f.Text5, m);
        Form1::put(f.Text6, theta);
    }
    // Returns the first visible top-level Form2, or null. A Form2 that is closed but not yet
    // deleted is skipped because it is no longer visible.
    static Form2 *form2()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f2 = qobject_cast<Form2 *>(w); f2 && f2->isVisible())
                return f2;
        return nullptr;
    }
    // lesson is declared before f because f's initializer binds to it, and members are built in
    // declaration order.
    Lesson lesson;
    Form1 f{lesson};
};

// Keeps the record's order, so callers can index the first and second matching operation. The
// colour must match QColor::rgb() exactly, alpha included.
std::vector<CanvasOp> opsOf(const Canvas &c, CanvasOp::Kind kind, QColor colour)
{
    std::vector<CanvasOp> out;
    for (const CanvasOp &op : c.ops())
        if (op.kind == kind && op.colour == colour.rgb())
            out.push_back(op);
    return out;
}

// x of the points at a level: a neighbouring point of a sampled extreme lies
// at least 0.004 twips off it.
QList<float> pointsAtLevel(const std::vector<CanvasOp> &curve, double y)
{
    // The x values come back in record order, which the tests compare against ascending lists of
    // twip positions.
    QList<float> xs;
    for (const CanvasOp &op : curve)
        if (std::fabs(op.b - y) < 1e-3)
            xs.push_back(op.a);
    return xs;
}

// The wave curve is drawn as yellow points; every click on the picture adds as many white points
// again.
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

} // namespace

class TestStandingWave : public QObject
{
    Q_OBJECT
private slots:
    // Independent of the program's formulas: the voltage along the line is
    // |1 + Γ·e^(−j4πd)| at d wavelengths from the load; its first maximum and
    // minimum are found here by search.
    void extremesAreWhereTheVoltageTurns_data()
    {
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("theta");
        QTest::newRow("open-circuit side") << 0.5 << 0.0;
        QTest::newRow("inductive") << 0.3 << 1.0;
        QTest::newRow("near the short") << 0.8 << 3.0;
        QTest::newRow("capacitive") << 0.6 << 4.5;
        QTest::newRow("just below a whole turn") << 0.9 << 6.2;
        QTest::newRow("negative angle") << 0.2 << -1.0;
        // Angles beyond one turn and far negative ones check that dmax and dmin are reduced into
        // [0, 0.5).
        QTest::newRow("more than a turn") << 0.7 << 7.0;
        QTest::newRow("several turns back") << 0.45 << -20.0;
        // m = 1 makes the minimum voltage zero, so the minimum is a sharp notch rather than a
        // smooth dip.
        QTest::newRow("pure reactance") << 1.0 << 2.0;
    }
    void extremesAreWhereTheVoltageTurns()
    {
        QFETCH(double, m);
        QFETCH(double, theta);
        Main w;
        w.point(m, theta);
        // Command11 computes the extremes. dmax is read from Label11 and dmin from Label29, both
        // in wavelengths from the load.
        w.f.Command11->click();
        const double dmax = Form1::value(w.f.Label11).value(), dmin = Form1::value(w.f.Label29).value();
        QVERIFY(dmax >= 0 && dmax < 0.5);
        QVERIFY(dmin >= 0 && dmin < 0.5);

        const std::complex<double> gamma = std::polar(m, theta);
        // The voltage has period 0.5 in d, since e^(−j4πd) turns once per half wavelength. The
        // maximum lies where θ − 4πd is a multiple of 2π; for example, θ = 1 gives d = 1/(4π) ≈
        // 0.0796.
        auto voltage = [&](double d) { return std::abs(1.0 + gamma * std::polar(1.0, -4 * M_PI * d)); };
        // Coarse scan over half a wavelength, then a golden-section refinement.
        auto extreme = [&](int sign) {
            // sign = +1 searches for the maximum and −1 for the minimum, by maximising the negated
            // voltage.
            double best = 0, bestV = sign * voltage(0);
            // The 5000 samples are 1e-4 wavelengths apart over [0, 0.5), so the true extreme lies
            // within 1e-4 of best. That sets the refinement bracket below.
            for (int i = 1; i < 5000; ++i) {
                const double d = i * 0.5 / 5000;
                if (sign * voltage(d) > bestV) {
                    bestV = sign * voltage(d);
                    best = d;
                }
            }
            // When best is 0 the bracket starts at −1e-4. The voltage is periodic, so the search
            // still works there, and the fmod below folds the result back into range.
            double a = best - 1e-4, b = best + 1e-4;
            const double g = (std::sqrt(5.0) - 1) / 2;
            // Each pass keeps 0.618 of the width, so 80 passes shrink 2e-4 to about 2e-4·0.618^80
            // ≈ 4e-21, far under the 1e-7 the checks allow.
            for (int k = 0; k < 80; ++k) {
                const double c = b - g * (b - a), e = a + g * (b - a);
                // Keeps the side that holds the larger signed voltage, so the bracket closes on
                // the extreme for either sign.
                if (sign * voltage(c) > sign * voltage(e))
                    b = e;
                else
                    a = c;
            }
            // Adding 0.5 before fmod maps a slightly negative position into range: −1e-9 becomes
            // 0.499999999 instead of staying negative.
            return std::fmod((a + b) / 2 + 0.5, 0.5);
        };
        // Positions on a half-wavelength circle.
        auto apart = [](double a, double b) {
            const double d = std::fmod(std::fabs(a - b), 0.5);
            return std::min(d, 0.5 - d);
        };
        // On failure the message shows the searched position to 12 significant digits.
        QVERIFY2(apart(dmax, extreme(+1)) < 1e-7, qPrintable(QString::number(extreme(+1), 'g', 12)));
        QVERIFY2(apart(dmin, extreme(-1)) < 1e-7, qPrintable(QString::number(extreme(-1), 'g', 12)));
        // And each is the first one: both lie within the first half wavelength.
        QVERIFY(std::fabs(std::fabs(dmax - dmin) - 0.25) < 1e-9);
    }

    void curveOfTheWave_data()
    {
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("theta");
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("firstX");
        QTest::addColumn<double>("lastX");
        QTest::addColumn<QList<float>>("maxima");
        QTest::addColumn<QList<float>>("minima");
        // dmax 0.0795774715: L = 3409.154943, the flat line of the start values.
        QTest::newRow("start values, m 0")
            << 0.0 << 1.0 << 3410 << 5040 - 3409.154943 << 5040 - 0.154943 << QList<float>{} << QList<float>{};
        // The curve spans L = 3250 + 2000·dmax twips ending at the load at x 5040, sampled one
        // twip apart from 5040 − L. So dmax 0 gives 1790…5040 and 3251 points, and dmax 0.25 gives
        // 3751 points. The start values give 3410 points ending at 5040 − 0.154943, which is the
        // fractional part of L. Maxima repeat every 1000 twips, half a wavelength at 2000 twips
        // per wavelength, and minima lie 500 twips between them.
        QTest::newRow("m 0.5, θ 0") << 0.5 << 0.0 << 3251 << 1790.0 << 5040.0 << QList<float>{2040, 3040, 4040, 5040}
                                    << QList<float>{2540, 3540, 4540};
        // dmax 0.25, dmin 0: the maxima sit 500 twips from the load.
        QTest::newRow("m 0.8, θ π") << 0.8 << 3.14159265358 << 3751 << 1290.0 << 5040.0
                                    << QList<float>{1540, 2540, 3540, 4540} << QList<float>{2040, 3040, 4040, 5040};
    }
    void curveOfTheWave()
    {
        QFETCH(double, m);
        QFETCH(double, theta);
        QFETCH(int, points);
        QFETCH(double, firstX);
        QFETCH(double, lastX);
        QFETCH(QList<float>, maxima);
        QFETCH(QList<float>, minima);
        Main w;
        w.point(m, theta);
        // Command6 opens the waveform window. A visible Form2 and the construction state Shown are
        // expected.
        w.f.Command6->click();
        Form2 *f2 = Main::form2();
        QVERIFY(f2);
        QCOMPARE(w.f.lesson.constructionState, Construction::Shown);
        const Canvas &c = *f2->Pic1;
        const auto curve = opsOf(c, CanvasOp::Pset, kYellow);
        // Only the curve's points are yellow Psets; the single other operation is the frame
        // recorded first.
        QCOMPARE(int(curve.size()), points);
        QCOMPARE(int(c.ops().size()), points + 1); // and the frame the record starts with
        QVERIFY(std::fabs(curve.front().a - firstX) < 1e-3);
        QVERIFY(std::fabs(curve.back().a - lastX) < 1e-3);
        // The curve spans 400 ± 400m twips. With m = 0 both bounds are 400, the flat line of the
        // start values.
        float lo = curve[0].b, hi = lo;
        for (const CanvasOp &op : curve) {
            lo = std::min(lo, op.b);
            hi = std::max(hi, op.b);
        }
        QVERIFY(std::fabs(lo - (400 - 400 * m)) < 1e-3);
        QVERIFY(std::fabs(hi - (400 + 400 * m)) < 1e-3);
        // With m = 0 every point lies on one level, so the positions are checked only for m > 0.
        // Maxima sit at the smaller y, 400 − 400m.
        if (m > 0) {
            QCOMPARE(pointsAtLevel(curve, 400 - 400 * m), maxima);
            QCOMPARE(pointsAtLevel(curve, 400 + 400 * m), minima);
        }
        // Before any click on the picture both value labels are empty.
        QCOMPARE(f2->Label1->text(), QString());
        QCOMPARE(f2->Label2->text(), QString());
    }

    void clickMarksTheExtremes_data()
    {
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("theta");
        QTest::addColumn<float>("xmax");
        QTest::addColumn<float>("xmin");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("low");
        // For m 0.5, θ 0, dmax 0 puts the maximum at the load x 5040, and dmin 0.25 puts the
        // minimum at 5040 − 2000·0.25 = 4540. The labels show 1 + m and 1 − m.
        QTest::newRow("m 0.5, θ 0") << 0.5 << 0.0 << 5040.0f << 4540.0f << "1.5"
                                    << "0.5";
        // θ 1 gives dmax = 1/(4π) ≈ 0.0795774715 and dmin a quarter wave later at 0.3295774715.
        // With m = 0 both labels read 1.
        QTest::newRow("start values, m 0")
            << 0.0 << 1.0 << float(5040 - 2000 * 0.0795774715) << float(5040 - 2000 * 0.3295774715) << "1"
            << "1";
    }
    void clickMarksTheExtremes()
    {
        QFETCH(double, m);
        QFETCH(double, theta);
        QFETCH(float, xmax);
        QFETCH(float, xmin);
        QFETCH(QString, high);
        QFETCH(QString, low);
        Main w;
        w.point(m, theta);
        w.f.Command6->click();
        Form2 *f2 = Main::form2();
        Canvas &c = *f2->Pic1;
        // The yellow count is taken once; the clicks must neither add nor remove yellow points.
        const size_t yellow = opsOf(c, CanvasOp::Pset, kYellow).size();
        for (int click = 1; click <= 2; ++click) {
            c.deliverPress(QPointF(2000, 600), Qt::LeftButton);
            c.deliverRelease(QPointF(2000, 600), Qt::LeftButton);
            // Nothing is cleared: each click draws everything again.
            QCOMPARE(opsOf(c, CanvasOp::Pset, kYellow).size(), yellow);
            // The white points grow by a full set per click: after two clicks there are twice as
            // many as yellow ones.
            QCOMPARE(opsOf(c, CanvasOp::Pset, kWhite).size(), click * yellow);
            const auto green = opsOf(c, CanvasOp::Line, QColor(92, 192, 92));
            // Earlier marks stay in the record, so indexes 0 and 1 are the first click's marks
            // even after the second click. The maximum's mark comes first.
            QCOMPARE(green.size(), size_t(2 * click));
            QCOMPARE(green[0].a, xmax);
            QCOMPARE(green[0].c, xmax);
            // A green line runs from the curve level down to y 850. For m 0.5 the maximum's line
            // starts at 840 − 600 = 240 and the minimum's at 840 − 200 = 640.
            QCOMPARE(green[0].b, float(840 - 400 * (1 + m)));
            QCOMPARE(green[0].d, 850.0f);
            QCOMPARE(green[1].a, xmin);
            QCOMPARE(green[1].b, float(840 - 400 * (1 - m)));
            QCOMPARE(green[1].d, 850.0f);
            // The grey boxes are vertical strokes (a == c) from y 840 to 880, below the axis at
            // each extreme's x.
            const auto grey = opsOf(c, CanvasOp::Box, QColor(222, 222, 222));
            QCOMPARE(grey.size(), size_t(2 * click));
            QCOMPARE(grey[0].a, xmax);
            QCOMPARE(grey[0].c, xmax);
            QCOMPARE(grey[0].b, 840.0f);
            QCOMPARE(grey[0].d, 880.0f);
            QCOMPARE(grey[1].a, xmin);
            // The tick boxes are horizontal strokes of zero height from x 5040 to 5100 at the
            // curve's two levels, the high one first.
            const auto ticks = opsOf(c, CanvasOp::Box, QColor(92, 222, 122));
            QCOMPARE(ticks.size(), size_t(2 * click));
            QCOMPARE(ticks[0].a, 5040.0f);
            QCOMPARE(ticks[0].c, 5100.0f);
            QCOMPARE(ticks[0].b, float(400 - 400 * m));
            QCOMPARE(ticks[0].d, ticks[0].b);
            QCOMPARE(ticks[1].b, float(400 + 400 * m));
            // Label1 shows 1 + m and Label2 shows 1 − m as text, for example "1.5" and "0.5".
            QCOMPARE(f2->Label1->text(), high);
            QCOMPARE(f2->Label2->text(), low);
        }
    }

    void lineControlsLieAboveTheDrawing_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("natural size") << 1.0;
        QTest::newRow("twice the size") << 2.0;
    }
    // The test runs at scale 1 and 2. Every pixel is located through toPixel, so the same twip
    // positions are checked at either scale.
    void lineControlsLieAboveTheDrawing()
    {
        QFETCH(double, scale);
        // With dmax = 0 the green line of the maximum and its tick box fall on
        // the load line; the axis carries the tick boxes of both extremes.
        Main w;
        w.point(0.5, 0);
        w.f.Command6->click();
        Form2 *f2 = Main::form2();
        QVERIFY(f2);
        setScale(f2, scale);
        Canvas &c = *f2->Pic1;
        c.deliverPress(QPointF(2000, 600), Qt::LeftButton);
        c.deliverRelease(QPointF(2000, 600), Qt::LeftButton);
        // Confirms the green maximum line really lies on x 5040 before the pixels there are
        // inspected.
        QCOMPARE(opsOf(c, CanvasOp::Line, QColor(92, 192, 92)).front().a, 5040.0f);
        const QImage shown = c.grab().toImage();
        auto at = [&](double x, double y) { return QColor(shown.pixel(c.toPixel(x, y).toPoint())); };
        // Every 15 twips along the load line x 5040, and along the axis y 840 below, the grabbed
        // image must be white, even though the green line and tick boxes were drawn there.
        for (int y = 120; y <= 960; y += 15)
            QVERIFY2(at(5040, y) == QColor(Qt::white), qPrintable(QString("load line at y = %1").arg(y)));
        for (int x = 240; x <= 5115; x += 15)
            QVERIFY2(at(x, 840) == QColor(Qt::white), qPrintable(QString("axis at x = %1").arg(x)));
        // Clicks on the lines reach the picture beneath them.
        const QPoint onLoadLine = c.toPixel(5040, 500).toPoint();
        // No child widget sits over the load line, so a press there reaches the canvas.
        QCOMPARE(c.childAt(onLoadLine), nullptr);
    }

    void closingHandsBackToTheMainWindow()
    {
        Main w;
        w.point(0.5, 0);
        w.f.Command6->click();
        // The main window stays disabled while Form2 is open.
        QVERIFY(!w.f.isEnabled());
        Main::form2()->close();
        // Flushes deferred deletions before the checks; form2() already skips the window once it
        // is hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Main::form2());
        QVERIFY(w.f.isEnabled());
        // After the close the main window is enabled again and the construction state is back to
        // None.
        QCOMPARE(w.f.lesson.constructionState, Construction::None);
        // The chart is drawn anew with the point that was shown.
        QVERIFY(!opsOf(*w.f.Picture1, CanvasOp::Circle, QColor(255, 255, 255)).empty());
    }

    void resultKeepsAProcedureDrawing()
    {
        // A line transformation leaves its figures (dark red) and res = 1;
        // "计算结果" draws the new point over them.
        Main w;
        w.point(0.5, 1);
        // A press and release on the chart picks a point, as the PointState check confirms.
        w.f.Picture1->deliverPress(QPointF(2500, 1250), Qt::LeftButton);
        w.f.Picture1->deliverRelease(QPointF(2500, 1250), Qt::LeftButton);
        QCOMPARE(w.f.lesson.pointState, PointState::Picked);
        w.f.Command5->click();
        QCOMPARE(w.f.lesson.constructionState, Construction::Shown);
        // Counts the dark red (155, 0, 0) operations on the chart, which are the figures the line
        // transformation leaves.
        auto transformed = [&] {
            size_t n = 0;
            for (const CanvasOp &op : w.f.Picture1->ops())
                n += op.colour == QColor(155, 0, 0).rgb();
            return n;
        };
        const size_t before = transformed();
        QVERIFY(before > 0);
        w.point(0.2, 2);
        w.f.Command11->click();
        // Command11 with a new point keeps the transformation's figures and leaves the
        // construction state at Shown.
        QCOMPARE(transformed(), before);
        QCOMPARE(w.f.lesson.constructionState, Construction::Shown);
        // The text equals (1 − m²)/|1 − Γ|² for Γ = 0.2∠2 rad: 0.96/1.2065 ≈ 0.7957.
        QCOMPARE(w.f.Text1->text(), QString("0.795717227993946"));
        // Command2 removes every dark red figure and resets the construction state.
        w.f.Command2->click();
        QCOMPARE(transformed(), size_t(0));
        QCOMPARE(w.f.lesson.constructionState, Construction::None);
    }
};

QTEST_MAIN(TestStandingWave)
#include "tst_standing_wave.moc"
