// The double-stub panel: the step button (Command8), its seven steps, the
// blind-zone warning window and the markers on the chart.
#include "picked_point.h"

#include <QApplication>
#include <QtTest>

using namespace smith;
using namespace matching_test;

namespace {

// opsOfColour compares colours on their low 24 bits, so the alpha of a recorded colour does not
// matter.
constexpr QRgb kConductanceCircle = 0xc80000; // (200, 0, 0): G1 and G2
constexpr QRgb kBoundary = 0x640000;          // (100, 0, 0)
constexpr QRgb kFirstStub = 0xff9b9b;         // (255, 155, 155)
constexpr QRgb kSecondStub = 0xffff9b;        // (255, 255, 155)

// Clicks the step button n times; with n = 0 nothing happens.
void steps(Form1 &f, int n)
{
    for (int i = 0; i < n; ++i)
        f.Command8->click();
}

// Finds a visible top-level widget by object name, such as the blind-zone warning "Form3". It
// returns null once that widget is hidden.
QWidget *openWindow(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// Processes events, flushes deferred deletions, then processes again, so events posted during the
// deletions are handled before the checks.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The results come in the order bA1, bB1, bA2, bB2, the same order as the expected lists in
// results_data.
QStringList shownResults(Form1 &f)
{
    return {f.Label17->text(), f.Label18->text(), f.Label19->text(), f.Label20->text()};
}

// Label64 marks the first step's point. Label65 to Label68 mark the stub circles, as
// markersFollowTheChart pairs them.
QList<QLabel *> markers(Form1 &f) { return {f.Label64, f.Label65, f.Label66, f.Label67, f.Label68}; }

// Reads the canvas position a marker stores in its canvasX and canvasY properties; a missing
// property reads as 0.
QPointF markerAt(QLabel *l) { return {l->property("canvasX").toDouble(), l->property("canvasY").toDouble()}; }

// The canvas point of a chart point (x, y), rim radius 1.
QPointF canvasPoint(std::complex<double> p) { return {2500 + 2500 * p.real(), 2500 - 2500 * p.imag()}; }

// Compares each coordinate separately against tol.
bool near(QPointF a, QPointF b, double tol = 1e-6)
{
    return std::fabs(a.x() - b.x()) < tol && std::fabs(a.y() - b.y()) < tol;
}

} // namespace

class TestDoubleStub : public QObject
{
    Q_OBJECT
private slots:
    // Eight clicks walk the seven-step cycle once and then restart it.
    void stepCaptions()
    {
        Window w;
        Form1 &f = *w;
        pickLoad(f, 1.5, 1.0);
        // Clicks one to five show "下一步" and the sixth shows "完成". The seventh clears the procedure
        // to "开始", and the eighth starts again.
        const QStringList captions = {"下一步", "下一步", "下一步", "下一步", "下一步", "完成", "开始", "下一步"};
        for (int i = 0; i < captions.size(); ++i) {
            f.Command8->click();
            QCOMPARE(f.Command8->text(), captions[i]);
            // lastStep counts 1 to 6, drops to 0 on the seventh click and is 1 again on the
            // eighth, which is (i + 1) % 7.
            QCOMPARE(int(f.lesson.doubleStub.lastStep), (i + 1) % 7);
            QCOMPARE(f.lesson.constructionState, Construction::Shown);
        }
    }

    void results_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addColumn<QList<double>>("expected"); // bA1, bB1, bA2, bB2
        QTest::newRow("y = 1.5 + j1.0") << 1.5 << 1.0 << QList<double>{2.1503424, 2.8257419, 0.4650422, -0.8257419};
        // y = 0.5 + j0.5 gives the exact results 3, 2, 1 and 0.
        QTest::newRow("y = 0.5 + j0.5: one solution through the centre") << 0.5 << 0.5 << QList<double>{3, 2, 1, 0};
    }
    void results()
    {
        QFETCH(double, g);
        QFETCH(double, b);
        QFETCH(QList<double>, expected);
        Window w;
        Form1 &f = *w;
        pickLoad(f, g, b);
        // Six clicks run every step up to "完成", so all four results are shown.
        steps(f, 6);
        const QStringList shown = shownResults(f);
        for (int i = 0; i < 4; ++i) {
            // Each result must be within 1.5e-7 of the expected value and carry at most ten
            // decimals.
            QVERIFY2(std::fabs(shown[i].toDouble() - expected[i]) < 1.5e-7, qPrintable(shown.join(' ')));
            QVERIFY2(tenPlaces(shown[i]), qPrintable(shown[i]));
        }
        for (QLabel *l : markers(f))
            QVERIFY(l->isVisible());
    }

    void resultsAppearStepByStep()
    {
        Window w;
        Form1 &f = *w;
        pickLoad(f, 1.5, 1.0);
        // Nothing is shown after three steps. Step four fills Label17 and Label19, step five fills
        // Label18 and shows only the first second-stub marker, and step six fills Label20.
        steps(f, 3);
        QCOMPARE(shownResults(f), QStringList({"0", "0", "0", "0"}));
        f.Command8->click();
        QVERIFY(f.Label17->text() != "0" && f.Label19->text() != "0");
        QCOMPARE(f.Label18->text(), QString("0"));
        f.Command8->click();
        QVERIFY(f.Label18->text() != "0");
        QCOMPARE(f.Label20->text(), QString("0"));
        QVERIFY(f.Label67->isVisible() && f.Label68->isHidden());
        f.Command8->click();
        QVERIFY(f.Label20->text() != "0");
    }

    // y = 1.5 + j1.0, l = 0.25: YA is the load turned by half a revolution.
    void firstStepFigures()
    {
        Window w;
        Form1 &f = *w;
        pickLoad(f, 1.5, 1.0);
        f.Command8->click();
        const std::complex<double> y(1.5, 1.0);
        // Half a revolution negates Γ, which inverts the admittance: yA = 1/(1.5 + j1.0) = (1.5 −
        // j1.0)/3.25 = 0.4615385 − j0.3076923, which are the values of s1 and s2.
        const std::complex<double> ya = -(y - 1.0) / (y + 1.0);
        const std::complex<double> yA = (1.0 + ya) / (1.0 - ya);
        QVERIFY(std::fabs(f.lesson.doubleStub.s1 - 0.4615385) < 1e-7
            && std::fabs(f.lesson.doubleStub.s2 + 0.3076923) < 1e-7);
        QVERIFY(std::fabs(f.lesson.doubleStub.s1 - yA.real()) < 1e-9
            && std::fabs(f.lesson.doubleStub.s2 - yA.imag()) < 1e-9);
        // Label64 sits at −Γ on the canvas.
        QVERIFY(near(markerAt(f.Label64), canvasPoint(ya), 1e-6));
        QVERIFY(f.Label64->isVisible());
        const auto g1 = opsOfColour(*f.Picture1, CanvasOp::Circle, kConductanceCircle);
        QCOMPARE(g1.size(), size_t(1));
        // G1 is the circle g = s1, with radius 2500/(s1 + 1) and centre x 2500 + 2500·s1/(s1 + 1).
        // With s1 = 6/13 the radius is 2500·13/19 ≈ 1710.5.
        QCOMPARE(g1[0].c, float(2500 / (f.lesson.doubleStub.s1 + 1)));
        QCOMPARE(g1[0].a, float(2500 + 2500 * f.lesson.doubleStub.s1 / (f.lesson.doubleStub.s1 + 1)));
        // G2, then the blind-zone boundary (g = 2 for lAB = 0.125).
        f.Command8->click();
        const auto g2 = opsOfColour(*f.Picture1, CanvasOp::Circle, kConductanceCircle);
        QCOMPARE(g2.size(), size_t(2));
        QVERIFY(std::fabs(g2[1].a - 2500) < 0.01 && std::fabs(g2[1].b - 1250) < 0.01);
        QCOMPARE(g2[1].c, 1250.f);
        // The boundary is the circle g = 2: radius 2500/3 ≈ 833.3, touching the rim at x 5000.
        f.Command8->click();
        const auto boundary = opsOfColour(*f.Picture1, CanvasOp::Circle, kBoundary);
        QCOMPARE(boundary.size(), size_t(1));
        QVERIFY(std::fabs(boundary[0].c - 2500.0 / 3) < 0.01);
        QVERIFY(std::fabs(boundary[0].a - (5000 - 2500.0 / 3)) < 0.01);
    }

    // Markers sit at their points; in the admittance chart they turn with it.
    void markersFollowTheChart_data()
    {
        QTest::addColumn<bool>("admittance");
        QTest::newRow("impedance chart") << false;
        QTest::newRow("admittance chart") << true;
    }
    void markersFollowTheChart()
    {
        QFETCH(bool, admittance);
        Window w;
        Form1 &f = *w;
        // Option2 switches to the admittance chart before the point is picked.
        if (admittance)
            f.Option2->click();
        pickLoad(f, 1.5, 1.0);
        steps(f, 6);
        QCOMPARE(f.Command8->text(), QString("完成"));
        // Each stub draws two circles.
        const auto first = opsOfColour(*f.Picture1, CanvasOp::Circle, kFirstStub);
        const auto second = opsOfColour(*f.Picture1, CanvasOp::Circle, kSecondStub);
        QCOMPARE(first.size(), size_t(2));
        QCOMPARE(second.size(), size_t(2));
        const std::pair<QLabel *, CanvasOp> at[]
            = {{f.Label65, first[0]}, {f.Label66, first[1]}, {f.Label67, second[0]}, {f.Label68, second[1]}};
        for (const auto &[label, op] : at) {
            // Each marker stores the centre of its circle to within 0.01 twips, and its widget
            // sits at the floored pixel of that point.
            QVERIFY(near(markerAt(label), QPointF(op.a, op.b), 0.01));
            const QPointF pixel = f.Picture1->toPixel(markerAt(label).x(), markerAt(label).y());
            QCOMPARE(label->pos(), QPoint(int(std::floor(pixel.x())), int(std::floor(pixel.y()))));
        }
        // YB1 and YB2 lie on the g = 1 circle.
        for (const CanvasOp &op : second)
            QVERIFY(std::hypot(op.a - 3750, op.b - 2500) - 1250 < 0.01);
    }

    // The seventh click clears everything: step Off, caption "开始", results 0, markers hidden and
    // none of the four circle colours left.
    void seventhClickClears()
    {
        Window w;
        Form1 &f = *w;
        pickLoad(f, 1.5, 1.0);
        steps(f, 7);
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::Off);
        QCOMPARE(f.Command8->text(), QString("开始"));
        QCOMPARE(shownResults(f), QStringList({"0", "0", "0", "0"}));
        for (QLabel *l : markers(f))
            QVERIFY(l->isHidden());
        for (QRgb c : {kConductanceCircle, kBoundary, kFirstStub, kSecondStub})
            QVERIFY(opsOfColour(*f.Picture1, CanvasOp::Circle, c).empty());
        // Clicking again restarts at the first step with the load marker shown.
        f.Command8->click();
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::LoadAndG1);
        QVERIFY(f.Label64->isVisible());
    }

    void blindLoad()
    {
        Window w;
        Form1 &f = *w;
        // y = 0.3 − j0.2 gives yA = 1/y = (0.3 + j0.2)/0.13 = 2.3077 + j1.5385. gA is above 2, the
        // boundary conductance of the unchanged spacing.
        pickLoad(f, 0.3, -0.2);
        steps(f, 2);
        // The first two steps open no warning; the third, which draws the boundary, does.
        QVERIFY(!openWindow("Form3"));
        f.Command8->click();
        QVERIFY(std::fabs(f.lesson.doubleStub.s1 - 2.3076923) < 1e-7
            && std::fabs(f.lesson.doubleStub.s2 - 1.5384615) < 1e-7);
        QWidget *warning = openWindow("Form3");
        QVERIFY(warning);
        QCOMPARE(warning->windowTitle(), QString("盲区警告"));
        // The warning measures 3000 × 1050 twips and holds one label at 15.75 points.
        QCOMPARE(TwipLayout::of(warning)->widthTwips(), 3000);
        QCOMPARE(TwipLayout::of(warning)->heightTwips(), 1050);
        auto *message = warning->findChild<QLabel *>("Label1");
        QVERIFY(message);
        QCOMPARE(message->text(), QString("盲区，无法匹配！"));
        QCOMPARE(message->font().pixelSize(), pointsToPixels(15.75));
        QCOMPARE(warning->findChildren<QLabel *>().size(), 1);
        // While the warning is open the main window is disabled and the procedure is already
        // reset.
        QVERIFY(!f.isEnabled());
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::Off);
        QCOMPARE(f.Command8->text(), QString("开始"));
        QCOMPARE(shownResults(f), QStringList({"0", "0", "0", "0"}));
        for (QLabel *l : markers(f))
            QVERIFY(l->isHidden());
        // The drawing stays until the warning is closed; the main window takes no clicks.
        QCOMPARE(opsOfColour(*f.Picture1, CanvasOp::Circle, kBoundary).size(), size_t(1));
        // A click while the main window is disabled leaves the step at Off.
        f.Command8->click();
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::Off);
        // Closing the warning re-enables the main window, resets the construction state and
        // removes the boundary circle. settle() lets the close take effect first.
        warning->close();
        settle();
        QVERIFY(f.isEnabled());
        QVERIFY(!openWindow("Form3"));
        QCOMPARE(f.lesson.constructionState, Construction::None);
        QVERIFY(opsOfColour(*f.Picture1, CanvasOp::Circle, kBoundary).empty());
        // The next click starts again from step one.
        f.Command8->click();
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::LoadAndG1);
    }

    // The boundary circle for two spacings the panel names.
    void boundary_data()
    {
        QTest::addColumn<QString>("lab");
        QTest::addColumn<double>("radius");
        // y = 0.6 gives gA = 1/0.6 ≈ 1.667 after the first step. That exceeds 1, so it is blind
        // for lAB 0.25, but not 2, so it is clear for lAB 0.125.
        QTest::addColumn<bool>("blind"); // for y = 0.6 (gA = 1.667)
        QTest::newRow("lAB = 0.25: the g = 1 circle") << "0.25" << 1250.0 << true;
        QTest::newRow("lAB = 0: radius 0, nothing blind") << "0" << 0.0 << false;
        QTest::newRow("lAB = 0.125: g = 2") << "0.125" << 2500.0 / 3 << false;
    }
    void boundary()
    {
        QFETCH(QString, lab);
        QFETCH(double, radius);
        QFETCH(bool, blind);
        Window w;
        Form1 &f = *w;
        f.Text14->setText(lab);
        pickLoad(f, 0.6, 0);
        steps(f, 3);
        const auto boundary = opsOfColour(*f.Picture1, CanvasOp::Circle, kBoundary);
        QCOMPARE(boundary.size(), size_t(1));
        QVERIFY(std::fabs(boundary[0].c - radius) < 0.01);
        // a + c = 5000, so each boundary circle here touches the rim's right point.
        QVERIFY(std::fabs(boundary[0].a + boundary[0].c - 5000) < 0.01);
        QCOMPARE(openWindow("Form3") != nullptr, blind);
        // A blind load resets the step to 0; otherwise the third step stands.
        QCOMPARE(int(f.lesson.doubleStub.lastStep), blind ? 0 : 3);
    }

    // Spacings with no finite intersection of G1 and G2 at the fourth click:
    // lAB changed after the blind-zone step so that the load is blind for it,
    // or a spacing of whole half waves (G2 is the g = 1 circle itself).
    void noIntersection_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<QString>("lab");
        QTest::addColumn<QString>("labAtStepFour");
        // g 0.6 with spacing 0.125 passes the blind check at step three, and then the spacing
        // changes before step four.
        QTest::newRow("changed to 0.2: negative discriminant") << 0.6 << "0.125"
                                                               << "0.2";
        QTest::newRow("changed to 0.25: quarter wave, gA > 1") << 0.6 << "0.125"
                                                               << "0.25";
        // 0, 0.5 and 1.5 are whole half waves. Step three passes, but the fourth click finds no
        // intersection.
        QTest::newRow("lAB = 0") << 1.5 << "0"
                                 << "0";
        QTest::newRow("lAB = 0.5") << 1.5 << "0.5"
                                   << "0.5";
        QTest::newRow("lAB = 1.5") << 0.6 << "1.5"
                                   << "1.5";
    }
    void noIntersection()
    {
        QFETCH(double, g);
        QFETCH(QString, lab);
        QFETCH(QString, labAtStepFour);
        Window w;
        Form1 &f = *w;
        f.Text14->setText(lab);
        pickLoad(f, g, 0);
        steps(f, 3);
        // Step three must pass without a warning in every row.
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::BlindZone);
        // The new spacing is read by the fourth click, not by the blind-zone step.
        f.Text14->setText(labAtStepFour);
        f.Command8->click();
        QVERIFY(openWindow("Form3"));
        QVERIFY(!f.isEnabled());
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::Off);
        QCOMPARE(f.Command8->text(), QString("开始"));
        QCOMPARE(shownResults(f), QStringList({"0", "0", "0", "0"}));
    }

    // lAB = 0.25 uses the quarter-wave formulas.
    void quarterWaveSpacing()
    {
        Window w;
        Form1 &f = *w;
        // At lAB = 0.25 the fourth step leaves s3 equal to s4 and s5 equal to the negation of s6,
        // and both are checked exactly.
        f.Text14->setText("0.25");
        pickLoad(f, 1.5, 1.0);
        steps(f, 4);
        QCOMPARE(f.lesson.doubleStub.s3, f.lesson.doubleStub.s4);
        QCOMPARE(f.lesson.doubleStub.s5, -f.lesson.doubleStub.s6);
        steps(f, 2);
        // The remaining steps finish, and every shown result has at most ten decimals.
        QCOMPARE(f.Command8->text(), QString("完成"));
        for (const QString &s : shownResults(f))
            QVERIFY2(tenPlaces(s), qPrintable(s));
    }

    void gate_data()
    {
        QTest::addColumn<int>("moud");
        QTest::addColumn<int>("Cc");
        // The rows set pointState and layered.lastStep from the ints moud and Cc.
        QTest::newRow("no picked point") << 0 << 0;
        QTest::newRow("layered procedure under way") << 1 << 1;
    }
    void gate()
    {
        QFETCH(int, moud);
        QFETCH(int, Cc);
        Window w;
        Form1 &f = *w;
        pickLoad(f, 1.5, 1.0);
        // Two steps run first, so a click that went ahead would move lastStep past G2.
        steps(f, 2);
        f.lesson.pointState = PointState(moud);
        f.lesson.layered.lastStep = LayeredStep(Cc);
        const size_t ops = f.Picture1->ops().size();
        // The state is set to None, so a step that ran would show up as Shown again.
        f.lesson.constructionState = Construction::None;
        f.Command8->click();
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::G2);
        QCOMPARE(f.lesson.constructionState, Construction::None);
        QCOMPARE(f.Command8->text(), QString("下一步"));
        // No operation is added to the chart.
        QCOMPARE(f.Picture1->ops().size(), ops);
    }

    // A field read by the next step that does not hold a number: the click
    // changes nothing and marks the field.
    void notANumber_data()
    {
        QTest::addColumn<int>("done"); // steps run before
        QTest::addColumn<QString>("field");
        QTest::newRow("Text13 at step 1") << 0 << "Text13";
        QTest::newRow("Text6 at step 1") << 0 << "Text6";
        QTest::newRow("Text5 at step 1") << 0 << "Text5";
        // Text14 is read by steps two to six; Text13, Text6 and Text5 are read by step one.
        QTest::newRow("Text14 at step 2") << 1 << "Text14";
        QTest::newRow("Text14 at step 3") << 2 << "Text14";
        QTest::newRow("Text14 at step 4") << 3 << "Text14";
        QTest::newRow("Text14 at step 5") << 4 << "Text14";
        QTest::newRow("Text14 at step 6") << 5 << "Text14";
    }
    void notANumber()
    {
        QFETCH(int, done);
        QFETCH(QString, field);
        Window w;
        Form1 &f = *w;
        pickLoad(f, 1.5, 1.0);
        steps(f, done);
        auto *edit = qobject_cast<QLineEdit *>(f.control(field));
        // "0.1.2" does not parse as a number.
        edit->setText("0.1.2");
        const QStringList before = shownResults(f);
        const QString caption = f.Command8->text();
        const size_t ops = f.Picture1->ops().size();
        // s7 and lastAngle are saved to show that the refused click leaves them unchanged.
        const double s7 = f.lesson.doubleStub.s7, fuj = f.lesson.lastAngle;
        f.lesson.constructionState = Construction::None;
        f.Command8->click();
        // The step count stays at done and the construction state stays at None.
        QCOMPARE(int(f.lesson.doubleStub.lastStep), done);
        QCOMPARE(f.lesson.constructionState, Construction::None);
        QCOMPARE(shownResults(f), before);
        QCOMPARE(f.Command8->text(), caption);
        QCOMPARE(f.Picture1->ops().size(), ops);
        QCOMPARE(f.lesson.doubleStub.s7, s7);
        QCOMPARE(f.lesson.lastAngle, fuj);
        // The refusing click marks the bad field.
        QVERIFY(Form1::isMarked(edit));
    }

    // YA at Γ = 1 (m = 1, fuj = 0) has no finite conductance: the first step does not run.
    void yaAtTheOpenCircuitPoint()
    {
        Window w;
        Form1 &f = *w;
        // Γ = 1 with l = 0 is not turned, so yA = (1 + 1)/(1 − 1) has no finite value.
        f.Text5->setText("1");
        f.Text6->setText("0");
        f.Text13->setText("0");
        f.lesson.pointState = PointState::Picked;
        // Nothing is drawn, and the load marker stays hidden.
        const size_t ops = f.Picture1->ops().size();
        f.Command8->click();
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::Off);
        QCOMPARE(f.Command8->text(), QString("开始"));
        QCOMPARE(f.Picture1->ops().size(), ops);
        QVERIFY(f.Label64->isHidden());
    }

    // Lengths that give the turns no finite value leave the step undone.
    void hugeLengths_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<QString>("field");
        QTest::newRow("l at step 1") << 0 << "Text13";
        QTest::newRow("lAB at step 2") << 1 << "Text14";
        QTest::newRow("lAB at step 5") << 4 << "Text14";
    }
    void hugeLengths()
    {
        QFETCH(int, done);
        QFETCH(QString, field);
        Window w;
        Form1 &f = *w;
        pickLoad(f, 1.5, 1.0);
        // The largest angle the field takes: 2^52 and beyond are refused.
        f.Text6->setText("-4503599627370495");
        steps(f, done);
        // 1.7E+308 parses as a finite double; only the turn 4π·l it gives exceeds the double
        // range.
        qobject_cast<QLineEdit *>(f.control(field))->setText("1.7E+308");
        f.Command8->click();
        // lastStep stays at done, and every result label still holds a number.
        QCOMPARE(int(f.lesson.doubleStub.lastStep), done);
        for (QLabel *l : {f.Label17, f.Label18, f.Label19, f.Label20})
            QVERIFY2(Form1::value(l).has_value(), qPrintable(l->text()));
    }

    // The step button abandons nothing of the single-stub panel, and the
    // single-stub button abandons the procedure.
    void singleStubAbandonsProcedure()
    {
        Window w;
        Form1 &f = *w;
        pickLoad(f, 1.5, 1.0);
        steps(f, 4);
        // Command7, the single-stub button, resets the double-stub procedure after four steps.
        f.Command7->click();
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::Off);
        QCOMPARE(f.Command8->text(), QString("开始"));
        QCOMPARE(shownResults(f), QStringList({"0", "0", "0", "0"}));
        for (QLabel *l : markers(f))
            QVERIFY(l->isHidden());
        // The step button then starts again from the first step.
        f.Command8->click();
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::LoadAndG1);
    }
};

QTEST_MAIN(TestDoubleStub)
#include "tst_double_stub.moc"
