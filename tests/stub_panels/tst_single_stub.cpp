// The single-stub panel: "计算" (Command7) and the two length captions.
#include "picked_point.h"

#include <QtTest>

using namespace smith;
using namespace matching_test;

namespace {

// The tests compare colours after masking to the low 24 bits (colour & 0xffffff), so these
// constants carry no alpha. kArcColour marks the constant-susceptance arcs of a single-stub
// computation; constantSusceptanceArcs expects exactly two.
constexpr QRgb kArcColour = 0x9b0000;  // (155, 0, 0)
// This colour is expected on the last op after Command7: the g = 1 circle centred at (3750, 2500)
// with radius 1250.
constexpr QRgb kUnitCircle = 0x7800ff; // (120, 0, 255)
// The tests only check that a line of this colour exists. They treat it as the point's own axis.
constexpr QRgb kGreen = 0x00ff00;
// This colour belongs to the arc drawn when a length caption is clicked. solutionArcs expects
// exactly one, centred at (2500, 2500).
constexpr QRgb kTurnArc = 0xfafa00;       // (250, 250, 0)
// The |Γ| circle drawn with the turn arc. Exactly one is expected.
constexpr QRgb kModulusCircle = 0x646464; // (100, 100, 100)
// The mark at the solution point has radius 25. It is the last op after a caption click.
constexpr QRgb kWhite = 0xffffff;

// A point given by the texts of its fields: Text1, Text2, Text5, Text6.
void setPoint(Form1 &f, const QStringList &t)
{
    f.Text1->setText(t[0]);
    f.Text2->setText(t[1]);
    f.Text5->setText(t[2]);
    f.Text6->setText(t[3]);
    // Setting pointState directly lets a slot feed texts that a chart pick would not produce, such
    // as "1,5" or angles beyond 2^52. The four entries of t map in order to Text1, Text2, Text5
    // and Text6.
    f.lesson.pointState = PointState::Picked;
}

// Snapshot records everything a Command7 click could change. gate and notANumber use it to assert
// that a refused click left every part untouched.
struct Snapshot {
    QStringList captions;
    QString text6;
    // res holds lesson.constructionState and ct holds lesson.doubleStub.lastStep, both cast to
    // int.
    int res, ct;
    // Only the number of canvas ops is kept. A refused click must append none, and a size
    // comparison catches any that it draws.
    size_t ops;
    bool enabled15, enabled16;
    double s13, s14;
    // The braced list must follow the declaration order: captions, text6, res, ct, ops, enabled15,
    // enabled16, s13, s14.
    static Snapshot of(Form1 &f)
    {
        // The captions include Command8's text and Label17. A Command7 click that touched
        // double-stub state would then break equality too.
        return {{f.Label12->text(), f.Label14->text(), f.Label15->text(), f.Label16->text(), f.Command8->text(),
                    f.Label17->text()},
            f.Text6->text(), int(f.lesson.constructionState), int(f.lesson.doubleStub.lastStep),
            f.Picture1->ops().size(), f.Label15->isEnabled(), f.Label16->isEnabled(), f.lesson.singleStub.s13,
            f.lesson.singleStub.s14};
    }
    // The comparison goes member by member, with exact equality on the doubles s13 and s14.
    // Untouched values must come back identical, not merely close.
    bool operator==(const Snapshot &o) const
    {
        return captions == o.captions && text6 == o.text6 && res == o.res && ct == o.ct && ops == o.ops
            && enabled15 == o.enabled15 && enabled16 == o.enabled16 && s13 == o.s13 && s14 == o.s14;
    }
};

// This is a real mouse event at the label's centre, not a direct call. A disabled label therefore
// takes no click, which disabledLabelTakesNoClick relies on.
void clickLabel(QLabel *l) { QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, l->rect().center()); }

} // namespace

// Each slot builds its own Window, so no state carries over between slots or data rows. Form1 is
// reached through *w.
class TestSingleStub : public QObject
{
    Q_OBJECT
private slots:
    // bA follows from the modulus m alone as 2m/√(1−m²). For y = 3, m = 0.5 gives 1/√0.75 =
    // 1.1547005. For y = 0.5 + j0.5, m ≈ 0.4472 gives exactly 1. lA and lB are in wavelengths, and
    // theta is the angle written back to Text6.
    void results_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("bA");
        QTest::addColumn<double>("lA");
        QTest::addColumn<double>("lB");
        QTest::addColumn<double>("theta");
        QTest::newRow("y = 2 + j0.7, inside g = 1, upper half")
            << 2.0 << 0.7 << 0.8631338 << 0.4377798 << 0.1229369 << 0.3814940;
        QTest::newRow("y = 2 - j0.7, inside g = 1, lower half")
            << 2.0 << -0.7 << 0.8631338 << 0.3770631 << 0.0622202 << 5.9016913;
        QTest::newRow("y = 0.5 + j0.5, outside g = 1") << 0.5 << 0.5 << 1.0 << 0.0737918 << 0.25 << 2.0344439;
        QTest::newRow("y = 3 on the axis") << 3.0 << 0.0 << 1.1547005 << 0.4166667 << 0.0833333 << 0.0;
        QTest::newRow("y = 1 + j1 on the g = 1 circle: half a turn")
            << 1.0 << 1.0 << 1.0 << 0.5 << 0.1762082 << 1.1071487;
    }
    void results()
    {
        QFETCH(double, g);
        QFETCH(double, b);
        QFETCH(double, bA);
        QFETCH(double, lA);
        QFETCH(double, lB);
        QFETCH(double, theta);
        Window w;
        Form1 &f = *w;
        pickLoad(f, g, b);
        f.Command7->click();
        // Label14 shows +bA and Label12 shows −bA, hence the difference here and the sum on the
        // next line.
        QVERIFY(std::fabs(number(f.Label14) - bA) < 1.5e-7);
        QVERIFY(std::fabs(number(f.Label12) + bA) < 1.5e-7);
        QVERIFY2(std::fabs(number(f.Label15) - lA) < 1.5e-7, qPrintable(f.Label15->text()));
        QVERIFY2(std::fabs(number(f.Label16) - lB) < 1.5e-7, qPrintable(f.Label16->text()));
        // Text6 is rewritten by Command7 with the load's angle, so it is read back as the expected
        // theta.
        QVERIFY(std::fabs(f.Text6->text().toDouble() - theta) < 1.5e-7);
        for (QLabel *l : {f.Label12, f.Label14, f.Label15, f.Label16})
            QVERIFY2(tenPlaces(l->text()), qPrintable(l->text()));
        QVERIFY(f.Label15->isEnabled() && f.Label16->isEnabled());
        QCOMPARE(f.lesson.constructionState, Construction::Shown);
        // The construction ends with the g = 1 circle.
        const CanvasOp last = f.Picture1->ops().back();
        // The g = 1 circle has half the chart radius: the chart is centred at (2500, 2500) with
        // radius 2500, and this circle is shifted right by 1250.
        QCOMPARE(int(last.kind), int(CanvasOp::Circle));
        QCOMPARE(QPointF(last.a, last.b), QPointF(3750, 2500));
        QCOMPARE(last.c, 1250.f);
        QCOMPARE(last.colour & 0xffffff, kUnitCircle);
    }

    void negativeCaptionCutAwayFromZero()
    {
        // The point picked at (3750, 2500): bA = 2/√3.
        Window w;
        setPoint(*w, {"3", "0", "0.5", "0"});
        w->Command7->click();
        // 2/√3 = 1.15470053837… The positive caption keeps ten places as 1.1547005383. The
        // negative one must read −1.1547005384, one unit further from zero.
        QCOMPARE(w->Label14->text(), QString("1.1547005383"));
        QCOMPARE(w->Label12->text(), QString("-1.1547005384"));
    }

    void constantSusceptanceArcs()
    {
        Window w;
        setPoint(*w, {"3", "0", "0.5", "0"});
        w->Command7->click();
        const double bA = 1.1547005383;
        // Both arcs are centred at x = 5000 with radius 2500/bA ≈ 2165, one above and one below y
        // = 2500. The upper one spans 3π/2 − 2·atan(bA) to 3π/2, and the lower π/2 to π/2 +
        // 2·atan(bA). Here 2·atan(1.1547) ≈ 1.714 rad.
        const auto arcs = opsOfColour(*w->Picture1, CanvasOp::Arc, kArcColour);
        QCOMPARE(arcs.size(), size_t(2));
        QCOMPARE(arcs[0].a, 5000.f);
        QCOMPARE(arcs[0].b, float(2500 - 2500 / bA));
        QCOMPARE(arcs[0].c, float(2500 / bA));
        QCOMPARE(arcs[0].d, float(4.71238898037 - 2 * std::atan(bA)));
        QCOMPARE(arcs[0].e, float(4.71238898037));
        QCOMPARE(arcs[1].b, float(2500 + 2500 / bA));
        QCOMPARE(arcs[1].d, float(1.57079632679));
        QCOMPARE(arcs[1].e, float(1.57079632679 + 2 * std::atan(bA)));
        QVERIFY(opsOfColour(*w->Picture1, CanvasOp::Line, kGreen).empty() == false); // the point's own axis
    }

    void tinyModulusDrawsTheAxis()
    {
        Window w;
        setPoint(*w, {"1.0000002", "0", "1E-07", "0"});
        w->Command7->click();
        // With bA = 2E-07 the arcs' radius 2500/bA would be about 1.25e10 canvas units. None is
        // drawn, and only the axis is expected.
        QVERIFY(opsOfColour(*w->Picture1, CanvasOp::Arc, kArcColour).empty());
        QCOMPARE(w->Label14->text(), QString("2E-07"));
        // The cut rounds toward negative infinity: the negative value moves away from zero.
        QCOMPARE(w->Label12->text(), QString("-2.001E-07"));
        // s14 is close to π/2 and the lengths are still computed.
        QVERIFY(std::fabs(w->lesson.singleStub.s14 - M_PI / 2) < 1e-6);
        QVERIFY(w->Label15->isEnabled());
        QVERIFY(std::fabs(number(w->Label16) - 0.125) < 1e-6);
    }

    void angleBroughtIntoOneTurn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // 7 − 2π = 0.71681469284 and −1 + 2π = 5.28318530716. The typed 6.28318530716 lies just
        // under the true 2π (6.2831853071796…), yet it must show 0.
        QTest::newRow("7") << "7"
                           << "0.71681469284";
        QTest::newRow("-1") << "-1"
                            << "5.28318530716";
        QTest::newRow("2π exactly") << "6.28318530716"
                                    << "0";
        QTest::newRow("already in range") << "2.5"
                                          << "2.5";
    }
    void angleBroughtIntoOneTurn()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Window w;
        setPoint(*w, {"0.5", "0.5", "0.4", typed});
        w->Command7->click();
        // The rows expect up to eleven decimals and no trailing zeros, as in "2.5" and "0".
        QCOMPARE(w->Text6->text(), shown);
    }

    void gate_data()
    {
        QTest::addColumn<int>("moud");
        QTest::addColumn<int>("Cc");
        QTest::addColumn<bool>("admittance");
        // The states in which Command7 must do nothing: pointState 0, layered step 2, or the
        // admittance chart selected through Option2.
        QTest::newRow("no picked point") << 0 << 0 << false;
        QTest::newRow("layered procedure under way") << 1 << 2 << false;
        QTest::newRow("admittance chart") << 1 << 0 << true;
    }
    void gate()
    {
        QFETCH(int, moud);
        QFETCH(int, Cc);
        QFETCH(bool, admittance);
        Window w;
        Form1 &f = *w;
        setPoint(f, {"2", "0.7", "0.4", "0.38"});
        f.lesson.pointState = PointState(moud);
        f.lesson.layered.lastStep = LayeredStep(Cc);
        if (admittance)
            f.Option2->click();
        // This state would be overwritten by a real computation: a shown construction, the double
        // stub at BlindZone, Command8's caption and two placed labels. Seeding it first makes any
        // change visible in the snapshot.
        f.lesson.constructionState = Construction::Shown;
        f.lesson.doubleStub.lastStep = DoubleStubStep::BlindZone;
        f.Command8->setText("下一步");
        f.placeLabel(PointLabel::YA, 1000, 1000);
        f.placeLabel(PointLabel::YA1, 1200, 1000);
        const Snapshot before = Snapshot::of(f);
        f.Command7->click();
        QVERIFY(Snapshot::of(f) == before);
        // Unlike a field that is not a number (see notANumber, where Label64 appears), a gated
        // click shows neither Label64 nor Label65.
        QVERIFY(f.Label64->isHidden() && f.Label65->isHidden());
    }

    void secondClickAbandonsDoubleStub()
    {
        Window w;
        Form1 &f = *w;
        setPoint(f, {"3", "0", "0.5", "0"});
        f.Command7->click();
        const QStringList first = {f.Label12->text(), f.Label14->text(), f.Label15->text(), f.Label16->text()};
        // A double-stub procedure under way.
        f.lesson.doubleStub.lastStep = DoubleStubStep::Intersections;
        f.Command8->setText("下一步");
        f.lesson.fields.setText(Field::DoubleStubA1, "2.1");
        f.lesson.fields.setText(Field::DoubleStubA2, "0.4");
        f.placeLabel(PointLabel::YA2, 2000, 2000);
        f.Command7->click();
        // A second Command7 drops the double-stub procedure: the step goes Off, Command8 goes back
        // to "开始", Label17–Label20 read "0" and Label66 hides. The single-stub captions come out
        // as before.
        QCOMPARE(f.lesson.doubleStub.lastStep, DoubleStubStep::Off);
        QCOMPARE(f.lesson.constructionState, Construction::Shown);
        QCOMPARE(f.Command8->text(), QString("开始"));
        for (QLabel *l : {f.Label17, f.Label18, f.Label19, f.Label20})
            QCOMPARE(l->text(), QString("0"));
        QVERIFY(f.Label66->isHidden());
        QCOMPARE(QStringList({f.Label12->text(), f.Label14->text(), f.Label15->text(), f.Label16->text()}), first);
        // The canvas was cleared: one set of arcs only.
        QCOMPARE(opsOfColour(*f.Picture1, CanvasOp::Arc, kArcColour).size(), size_t(2));
    }

    // A matched load: the axis, bA = bB = 0, the lengths as they were.
    void matchedLoad()
    {
        Window w;
        Form1 &f = *w;
        setPoint(f, {"1", "0", "0", "1"});
        // The stored length is seeded with "0" so that the matched load's unchanged lengths can be
        // checked as "0".
        f.lesson.fields.setText(Field::SingleStubLengthA, "0");
        f.Command7->click();
        QCOMPARE(f.Label14->text(), QString("0"));
        QCOMPARE(f.Label12->text(), QString("0"));
        QCOMPARE(f.Label15->text(), QString("0"));
        QCOMPARE(f.Label16->text(), QString("0"));
        QVERIFY(!f.Label15->isEnabled() && !f.Label16->isEnabled());
        QCOMPARE(f.Text6->text(), QString("1"));
        // s14 is 0 here. It is not acos(0) = π/2, which solutionArcs' formula would give for a
        // modulus of 0.
        QCOMPARE(f.lesson.singleStub.s14, 0.0);
        QVERIFY(!opsOfColour(*f.Picture1, CanvasOp::Line, kGreen).empty());
        QCOMPARE(f.Picture1->ops().back().colour & 0xffffff, kUnitCircle);
    }

    // A load on the rim has no finite stub: nothing is computed.
    void loadOnTheRim()
    {
        Window w;
        Form1 &f = *w;
        // The modulus is 1, so the denominator √(1−m²) of bA is zero. The panel must leave the
        // captions at the seeded "0" and draw no arcs.
        setPoint(f, {"0", "2", "1", "0.927295218001612"});
        f.lesson.fields.setText(Field::SingleStubSusceptanceA, "0");
        f.Command7->click();
        for (QLabel *l : {f.Label12, f.Label14, f.Label15, f.Label16})
            QCOMPARE(l->text(), QString("0"));
        QVERIFY(!f.Label15->isEnabled());
        QVERIFY(opsOfColour(*f.Picture1, CanvasOp::Arc, kArcColour).empty());
    }

    void notANumber_data()
    {
        QTest::addColumn<int>("field"); // index into Text1, Text2, Text5, Text6
        QTest::newRow("Text1") << 0;
        QTest::newRow("Text2") << 1;
        QTest::newRow("Text5") << 2;
        QTest::newRow("Text6") << 3;
    }
    void notANumber()
    {
        QFETCH(int, field);
        Window w;
        Form1 &f = *w;
        setPoint(f, {"2", "0.7", "0.4", "0.38"});
        QLineEdit *fields[] = {f.Text1, f.Text2, f.Text5, f.Text6};
        // The comma makes "1,5" a non-number to the panel. Each row puts it in a different one of
        // the four fields.
        fields[field]->setText("1,5");
        f.lesson.constructionState = Construction::Shown;
        f.placeLabel(PointLabel::YA, 1000, 1000);
        const Snapshot before = Snapshot::of(f);
        f.Command7->click();
        QVERIFY(Snapshot::of(f) == before);
        QVERIFY(Form1::isMarked(fields[field]));
        // The offending field is marked and Label64 is shown, while the snapshot stays unchanged.
        QVERIFY(f.Label64->isVisible());
    }

    // Angles so large that the turn to one revolution loses every digit:
    // whatever is shown is a number, and the susceptances are right.
    // From 2^52 on an angle holds no fraction of a turn: it is refused like
    // text that is not a number, and nothing changes.
    void hugeAngle_data()
    {
        QTest::addColumn<QString>("angle");
        QTest::newRow("2^52") << "4503599627370496";
        QTest::newRow("-1e17") << "-1e17";
        QTest::newRow("1.7E+308") << "1.7E+308";
        QTest::newRow("largest double") << "1.7976931348623157E+308";
        QTest::newRow("-1.7976931348623157E+308") << "-1.7976931348623157E+308";
    }
    void hugeAngle()
    {
        QFETCH(QString, angle);
        Window w;
        Form1 &f = *w;
        setPoint(f, {"2", "0.7", "0.4", angle});
        const auto opsBefore = f.Picture1->ops().size();
        // The angle is refused: Text6 keeps the typed text exactly, the captions read "0" and no
        // op is appended.
        f.Command7->click();
        QVERIFY(Form1::isMarked(f.Text6));
        QCOMPARE(f.Text6->text(), angle);
        for (QLabel *l : {f.Label12, f.Label14, f.Label15, f.Label16})
            QCOMPARE(l->text(), QString("0"));
        QCOMPARE(f.Picture1->ops().size(), opsBefore);
    }

    // Below 2^52 the angle is brought into [0, 2π), the lengths are positive
    // and less than a wavelength, their construction finite.
    void farAngle_data()
    {
        QTest::addColumn<QString>("angle");
        QTest::newRow("1e15") << "1e15";
        QTest::newRow("-1e15") << "-1e15";
        QTest::newRow("just below 2^52") << "-4503599627370495";
        QTest::newRow("1e6") << "1000000";
    }
    void farAngle()
    {
        QFETCH(QString, angle);
        Window w;
        Form1 &f = *w;
        setPoint(f, {"2", "0.7", "0.4", angle});
        f.Command7->click();
        // 0.8728715609 = 2·0.4/√(1 − 0.16). It depends only on the modulus, so it holds whatever
        // the angle reduces to.
        QVERIFY(std::fabs(number(f.Label14) - 0.8728715609) < 1e-9);
        const double theta = Form1::value(f.Text6).value_or(-1);
        QVERIFY2(theta >= 0 && theta < 6.28318530716, qPrintable(f.Text6->text()));
        for (QLabel *l : {f.Label15, f.Label16})
            QVERIFY2(number(l) >= 0 && number(l) < 1, qPrintable(l->text()));
        // The turn arc is drawn from the reduced angle. Every coordinate must stay finite even
        // though reducing such large angles keeps few digits.
        clickLabel(f.Label15);
        for (const CanvasOp &op : f.Picture1->ops())
            QVERIFY(std::isfinite(op.a) && std::isfinite(op.b) && std::isfinite(op.c) && std::isfinite(op.d)
                && std::isfinite(op.e));
    }

    void solutionArcs_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("solutionA");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("extraRadius");
        // For A the start is s14 = acos(m), about 1.1633766 for y = 2 + j0.7. For B it is 2π − s14
        // = 5.1198087. The end is the load's angle theta from results_data.
        QTest::newRow("y = 2 + j0.7, A") << 2.0 << 0.7 << true << 1.1633766 << 0.3814940 << 0.0;
        QTest::newRow("y = 2 + j0.7, B") << 2.0 << 0.7 << false << 5.1198087 << 0.3814940 << 0.0;
        QTest::newRow("y = 0.5 + j0.5, A") << 0.5 << 0.5 << true << 1.1071487 << 2.0344439 << 0.0;
        QTest::newRow("y = 0.5 + j0.5, B") << 0.5 << 0.5 << false << 5.1760366 << 2.0344439 << 0.0;
        QTest::newRow("y = 2 - j0.7, A: radius 2 more") << 2.0 << -0.7 << true << 1.1633766 << 5.9016913 << 2.0;
        QTest::newRow("y = 2 - j0.7, B") << 2.0 << -0.7 << false << 5.1198087 << 5.9016913 << 0.0;
    }
    void solutionArcs()
    {
        QFETCH(double, g);
        QFETCH(double, b);
        QFETCH(bool, solutionA);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, extraRadius);
        Window w;
        Form1 &f = *w;
        pickLoad(f, g, b);
        f.Command7->click();
        clickLabel(solutionA ? f.Label15 : f.Label16);
        // m is the modulus from Text5. The arc's radius is m·2500, plus extraRadius for the one
        // row that expects 2 more.
        const double m = f.Text5->text().toDouble();
        const auto arcs = opsOfColour(*f.Picture1, CanvasOp::Arc, kTurnArc);
        QCOMPARE(arcs.size(), size_t(1));
        QVERIFY2(std::fabs(arcs[0].d - start) < 2e-6, qPrintable(QString::number(arcs[0].d, 'g', 9)));
        QVERIFY(std::fabs(arcs[0].e - end) < 2e-6);
        QCOMPARE(arcs[0].c, float(m * 2500 + extraRadius));
        QCOMPARE(QPointF(arcs[0].a, arcs[0].b), QPointF(2500, 2500));
        // The construction: a clean chart (the single-stub arcs gone), the
        // |Γ| circle and a mark at the solution point.
        QVERIFY(opsOfColour(*f.Picture1, CanvasOp::Arc, kArcColour).empty());
        QCOMPARE(opsOfColour(*f.Picture1, CanvasOp::Circle, kModulusCircle).size(), size_t(1));
        const CanvasOp mark = f.Picture1->ops().back();
        QCOMPARE(mark.c, 25.f);
        QCOMPARE(mark.colour & 0xffffff, kWhite);
        const double s14 = std::acos(m);
        const double sign = solutionA ? -1 : 1; // A lies in the upper half: smaller canvas y
        QVERIFY(std::fabs(mark.a - (2500 + 2500 * m * std::cos(s14))) < 0.01);
        QVERIFY(std::fabs(mark.b - (2500 + sign * 2500 * m * std::sin(s14))) < 0.01);
        QCOMPARE(f.lesson.constructionState, Construction::Shown);
    }

    void secondLabelReplacesFirst()
    {
        Window w;
        Form1 &f = *w;
        pickLoad(f, 2, 0.7);
        f.Command7->click();
        clickLabel(f.Label15);
        clickLabel(f.Label16);
        const auto arcs = opsOfColour(*f.Picture1, CanvasOp::Arc, kTurnArc);
        QCOMPARE(arcs.size(), size_t(1));
        // 5.1198087 is solution B's start angle. The one arc left is therefore Label16's, and
        // Label15's arc is not kept alongside it.
        QVERIFY(std::fabs(arcs[0].d - 5.1198087) < 2e-6);
    }

    void disabledLabelTakesNoClick()
    {
        Window w;
        Form1 &f = *w;
        pickLoad(f, 2, 0.7);
        const size_t ops = f.Picture1->ops().size();
        clickLabel(f.Label15);
        clickLabel(f.Label16);
        QCOMPARE(f.Picture1->ops().size(), ops);
        // No computation has run, so the labels are still disabled and the clicks change neither
        // the canvas nor the construction state.
        QCOMPARE(f.lesson.constructionState, Construction::None);
    }

    void admittanceChartIgnoresLabels()
    {
        Window w;
        Form1 &f = *w;
        pickLoad(f, 2, 0.7);
        f.Command7->click();
        // Option2 is switched after the computation. A caption click must then leave both the
        // canvas and Text6 alone.
        f.Option2->click();
        const size_t ops = f.Picture1->ops().size();
        const QString text6 = f.Text6->text();
        clickLabel(f.Label15);
        QCOMPARE(f.Picture1->ops().size(), ops);
        QCOMPARE(f.Text6->text(), text6);
    }

    // Text6 edited after the computation: the start angle is brought back into one turn.
    void editedAngleWrapsTheStart_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("solutionA");
        QTest::newRow("above one turn") << "6.2" << true;
        QTest::newRow("below zero") << "0.01" << false;
        QTest::newRow("typed beyond 2π") << "20" << true;
    }
    void editedAngleWrapsTheStart()
    {
        QFETCH(QString, edited);
        QFETCH(bool, solutionA);
        Window w;
        Form1 &f = *w;
        pickLoad(f, 2, -0.7);
        f.Command7->click();
        // Text6 is edited after Command7, so the click works from the edited angle.
        f.Text6->setText(edited);
        clickLabel(solutionA ? f.Label15 : f.Label16);
        const auto arcs = opsOfColour(*f.Picture1, CanvasOp::Arc, kTurnArc);
        QCOMPARE(arcs.size(), size_t(1));
        // 6.2831855f is the float nearest 2π. Both stored arc angles must fall within [0, 2π].
        QVERIFY(arcs[0].d >= 0 && arcs[0].d <= 6.2831855f);
        QVERIFY(arcs[0].e >= 0 && arcs[0].e <= 6.2831855f);
    }

    // An angle no turn brings into [0, 2π): the circle and the mark, no arc.
    void hugeEditedAngleDrawsNoArc()
    {
        Window w;
        Form1 &f = *w;
        pickLoad(f, 2, 0.7);
        f.Command7->click();
        // An angle edited beyond 2^52 is refused: the field is marked and the
        // click draws nothing.
        f.Text6->setText("1E+40");
        const auto opsBefore = f.Picture1->ops().size();
        clickLabel(f.Label16);
        QVERIFY(Form1::isMarked(f.Text6));
        QVERIFY(opsOfColour(*f.Picture1, CanvasOp::Arc, kTurnArc).empty());
        QCOMPARE(f.Picture1->ops().size(), opsBefore);
    }

    // After a reset the lengths read "0" but stay enabled: the circle and the
    // arc shrink to the centre, where the mark sits.
    void afterReset()
    {
        Window w;
        Form1 &f = *w;
        pickLoad(f, 2, 0.7);
        f.Command7->click();
        // The point moves to the centre with modulus 0 and Command7 is not clicked again. Label15
        // keeps the enabled state from the earlier computation.
        setPoint(f, {"1", "0", "0", "0"});
        f.lesson.fields.setText(Field::SingleStubLengthA, "0");
        clickLabel(f.Label15);
        const auto arcs = opsOfColour(*f.Picture1, CanvasOp::Arc, kTurnArc);
        QCOMPARE(arcs.size(), size_t(1));
        // The radius is m·2500 = 0, so the arc collapses to the centre, where the mark is
        // expected.
        QCOMPARE(arcs[0].c, 0.f);
        const CanvasOp mark = f.Picture1->ops().back();
        QCOMPARE(QPointF(mark.a, mark.b), QPointF(2500, 2500));
    }
};

QTEST_MAIN(TestSingleStub)
#include "tst_single_stub.moc"
