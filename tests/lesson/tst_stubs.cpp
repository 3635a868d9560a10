// The two stub calculators on the lesson alone: field texts in; captions,
// state, figures and the labels laid on the chart out, without a window.
#include "constants.h"
#include "lesson.h"
#include "lesson_window.h"
#include "numtext.h"
#include "recorded_drawing.h"

#include <QtTest>

#include <cmath>
#include <complex>
#include <set>
#include <string>
#include <vector>

using namespace smith;

namespace {

constexpr Rgb kUnitConductance{120, 0, 255};
constexpr Rgb kSusceptanceArc{155, 0, 0};
constexpr Rgb kPointAxis{0, 255, 0};
constexpr Rgb kModulusCircle{100, 100, 100};
constexpr Rgb kTurnArc{250, 250, 0};
constexpr Rgb kSolutionMark{255, 255, 255};
constexpr Rgb kConductanceCircle{200, 0, 0};
constexpr Rgb kBoundary{100, 0, 0};
constexpr Rgb kFirstStub{255, 155, 155};
constexpr Rgb kSecondStub{255, 255, 155};

QString text(double v) { return QString::number(v, 'g', 15); }

// A fresh start's fields with the load y = g + jb picked: Text1 and Text2
// hold g and b, Text5 and Text6 the modulus and angle of (y − 1)/(y + 1).
void pickLoad(Lesson &l, double g, double b)
{
    const std::complex<double> y(g, b);
    const std::complex<double> gamma = (y - 1.0) / (y + 1.0);
    const std::pair<Field, QString> texts[]
        = {{Field::Resistance, text(g)}, {Field::Reactance, text(b)}, {Field::GammaModulus, text(std::abs(gamma))},
            {Field::GammaAngle, text(std::arg(gamma))}, {Field::StubDistance, "0.25"}, {Field::StubSpacing, "0.125"}};
    for (const auto &[f, t] : texts)
        l.fields.edited(f, t.toStdString());
    l.pointState = PointState::Picked;
}

double number(const Lesson &l, Field f) { return parseNumber(l.fields.text(f)).value_or(NAN); }

QStringList texts(const Lesson &l, std::initializer_list<Field> fields)
{
    QStringList out;
    for (const Field f : fields)
        out << QString::fromStdString(l.fields.text(f));
    return out;
}

QStringList doubleStubResults(const Lesson &l)
{
    return texts(l, {Field::DoubleStubA1, Field::DoubleStubB1, Field::DoubleStubA2, Field::DoubleStubB2});
}

bool onUnitConductanceCircle(double x, double y) { return std::fabs(std::hypot(x - 3750, y - 2500) - 1250) < 0.01; }

} // namespace

Q_DECLARE_METATYPE(DoubleStub::Caption)

class TestStubs : public QObject
{
    Q_OBJECT

private slots:
    // "计算" of the single-stub panel by where the load lies against the g = 1 circle.
    void singleStub_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("bA"); // binA; binB is −bA
        QTest::addColumn<double>("lA");
        QTest::addColumn<double>("lB");
        QTest::newRow("inside g = 1, upper half") << 2.0 << 0.7 << 0.8631338 << 0.4377798 << 0.1229369;
        QTest::newRow("inside g = 1, lower half") << 2.0 << -0.7 << 0.8631338 << 0.3770631 << 0.0622202;
        QTest::newRow("outside g = 1") << 0.5 << 0.5 << 1.0 << 0.0737918 << 0.25;
        QTest::newRow("on the axis") << 3.0 << 0.0 << 1.1547005 << 0.4166667 << 0.0833333;
    }
    void singleStub()
    {
        QFETCH(double, g);
        QFETCH(double, b);
        QFETCH(double, bA);
        QFETCH(double, lA);
        QFETCH(double, lB);
        Lesson l;
        RecordingWindow w;
        pickLoad(l, g, b);
        l.singleStub.calculate(l, w, true);
        QVERIFY(std::fabs(number(l, Field::SingleStubSusceptanceA) - bA) < 1.5e-7);
        QVERIFY(std::fabs(number(l, Field::SingleStubSusceptanceB) + bA) < 1.5e-7);
        QVERIFY(std::fabs(number(l, Field::SingleStubLengthA) - lA) < 1.5e-7);
        QVERIFY(std::fabs(number(l, Field::SingleStubLengthB) - lB) < 1.5e-7);
        QVERIFY(l.singleStub.lengthsShown());
        QVERIFY(w.statesShown > 0);
        QVERIFY(l.constructionShown());
        // The angle of Γ is shown within one turn.
        const double theta = number(l, Field::GammaAngle);
        QVERIFY(theta >= 0 && theta < 2 * kPi);
        // Both solutions lie on the g = 1 circle, on the load's |Γ| circle.
        const double m = number(l, Field::GammaModulus);
        for (const double angle : {l.singleStub.s13, l.singleStub.s14})
            QVERIFY(onUnitConductanceCircle(2500 + 2500 * m * std::cos(angle), 2500 + 2500 * m * std::sin(angle)));
        QCOMPARE(w.drawing.of('a', kSusceptanceArc).size(), size_t(2));
        QCOMPARE(w.drawing.figures.back().colour, kUnitConductance);
    }

    // Loads with no solution to show: the lengths stay 0 and cannot be clicked.
    void singleStubWithoutLengths_data()
    {
        QTest::addColumn<QStringList>("point");    // Text1, Text2, Text5, Text6
        QTest::addColumn<QStringList>("captions"); // Label14, Label12, Label15, Label16
        QTest::addColumn<bool>("axis");            // the point's axis drawn for bA = 0
        QTest::newRow("matched load") << QStringList{"1", "0", "0", "0"} << QStringList{"0", "0", "0", "0"} << true;
        QTest::newRow("load on the rim") << QStringList{"0", "1", "1", "1.5707963267949"}
                                         << QStringList{"0", "0", "0", "0"} << false;
    }
    void singleStubWithoutLengths()
    {
        QFETCH(QStringList, point);
        QFETCH(QStringList, captions);
        QFETCH(bool, axis);
        Lesson l;
        RecordingWindow w;
        const Field fields[] = {Field::Resistance, Field::Reactance, Field::GammaModulus, Field::GammaAngle};
        for (int i = 0; i < 4; ++i)
            l.fields.edited(fields[i], point[i].toStdString());
        l.pointState = PointState::Picked;
        l.singleStub.calculate(l, w, true);
        QCOMPARE(texts(l,
                     {Field::SingleStubSusceptanceA, Field::SingleStubSusceptanceB, Field::SingleStubLengthA,
                         Field::SingleStubLengthB}),
            captions);
        QVERIFY(!l.singleStub.lengthsShown());
        QVERIFY(l.constructionShown());
        QCOMPARE(!w.drawing.of('l', kPointAxis).empty(), axis);
    }

    // The click does nothing but refuse: a field without a number, a point
    // not picked, the admittance chart.
    void singleStubRefused_data()
    {
        QTest::addColumn<QString>("text1");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("impedanceChart");
        QTest::addColumn<bool>("marked");
        QTest::newRow("Text1 holds no number") << "1,5x" << true << true << true;
        QTest::newRow("point not picked") << "2" << false << true << false;
        QTest::newRow("admittance chart") << "2" << true << false << false;
    }
    void singleStubRefused()
    {
        QFETCH(QString, text1);
        QFETCH(bool, picked);
        QFETCH(bool, impedanceChart);
        QFETCH(bool, marked);
        Lesson l;
        RecordingWindow w;
        pickLoad(l, 2, 0.7);
        l.fields.edited(Field::Resistance, text1.toStdString());
        l.pointState = picked ? PointState::Picked : PointState::Free;
        const QStringList before = texts(l,
            {Field::SingleStubSusceptanceB, Field::SingleStubSusceptanceA, Field::SingleStubLengthA,
                Field::SingleStubLengthB, Field::GammaAngle});
        l.singleStub.calculate(l, w, impedanceChart);
        QCOMPARE(texts(l,
                     {Field::SingleStubSusceptanceB, Field::SingleStubSusceptanceA, Field::SingleStubLengthA,
                         Field::SingleStubLengthB, Field::GammaAngle}),
            before);
        QCOMPARE(l.fields.mark(Field::Resistance) != Refusal::None, marked);
        QVERIFY(!l.constructionShown());
        QVERIFY(!l.singleStub.lengthsShown());
        QVERIFY(w.drawing.figures.empty());
    }

    // A click on a length: the turn from that solution back to the load on
    // the |Γ| circle, and the solution's mark on the g = 1 circle.
    void solutionClick_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("solutionA");
        QTest::newRow("inside, A") << 2.0 << 0.7 << true;
        QTest::newRow("inside, B") << 2.0 << 0.7 << false;
        QTest::newRow("outside, A") << 0.5 << 0.5 << true;
        QTest::newRow("outside, B") << 0.5 << 0.5 << false;
    }
    void solutionClick()
    {
        QFETCH(double, g);
        QFETCH(double, b);
        QFETCH(bool, solutionA);
        Lesson l;
        RecordingWindow w;
        pickLoad(l, g, b);
        l.singleStub.calculate(l, w, true);
        const int clears = w.drawing.clears;
        l.singleStub.showSolution(l, w, solutionA ? SingleStub::Solution::A : SingleStub::Solution::B, true);
        // The calculation's figures go first.
        QCOMPARE(w.drawing.clears, clears + 1);
        QVERIFY(w.drawing.of('a', kSusceptanceArc).empty());
        const double m = number(l, Field::GammaModulus), theta = number(l, Field::GammaAngle);
        const auto modulus = w.drawing.of('c', kModulusCircle);
        QCOMPARE(modulus.size(), size_t(1));
        QVERIFY(std::fabs(modulus[0].r - 2500 * m) < 0.01);
        const auto turn = w.drawing.of('a', kTurnArc);
        QCOMPARE(turn.size(), size_t(1));
        QVERIFY(std::fabs(turn[0].end - theta) < 1e-6);
        // The arc is the turn of the length shown, toward the generator.
        const double l0 = number(l, solutionA ? Field::SingleStubLengthA : Field::SingleStubLengthB);
        const double swept = std::remainder(turn[0].end - turn[0].start - 4 * kPi * l0, 2 * kPi);
        QVERIFY2(std::fabs(swept) < 1e-5, qPrintable(QString::number(swept)));
        // The solution's mark comes last.
        const RecordedDrawing::Figure mark = w.drawing.figures.back();
        QCOMPARE(mark.colour, kSolutionMark);
        QCOMPARE(mark.r, 25.0);
        QVERIFY(onUnitConductanceCircle(mark.x, mark.y));
        QVERIFY(l.constructionShown());
    }

    // A press on the chart: the results 0 and the lengths no longer clickable.
    void pressClearsSingleStub()
    {
        Lesson l;
        RecordingWindow w;
        pickLoad(l, 2, 0.7);
        l.singleStub.calculate(l, w, true);
        QVERIFY(l.singleStub.lengthsShown());
        const int shown = w.statesShown;
        l.singleStub.clear(l, w);
        QCOMPARE(texts(l,
                     {Field::SingleStubSusceptanceB, Field::SingleStubSusceptanceA, Field::SingleStubLengthA,
                         Field::SingleStubLengthB}),
            QStringList({"0", "0", "0", "0"}));
        QVERIFY(!l.singleStub.lengthsShown());
        QVERIFY(w.statesShown > shown);
    }

    // The double stub for y = 1.5 + j1.0 (l = 0.25, lAB = 0.125), click by
    // click: the step, the button's caption, the labels and the results.
    void doubleStubSteps_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("ct");
        QTest::addColumn<DoubleStub::Caption>("caption");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QList<double>>("results"); // bA1, bB1, bA2, bB2
        QTest::addColumn<int>("circles");           // of the step's colour, drawn so far
        using C = DoubleStub::Caption;
        const QList<double> none{0, 0, 0, 0};
        QTest::newRow("1: YA and G1") << 1 << 1 << C::Next << "YA" << none << 1;
        QTest::newRow("2: G2") << 2 << 2 << C::Next << "YA" << none << 2;
        QTest::newRow("3: blind zone, not blind") << 3 << 3 << C::Next << "YA" << none << 1;
        QTest::newRow("4: the intersections")
            << 4 << 4 << C::Next << "YA YA1 YA2" << QList<double>{2.1503424, 0, 0.4650422, 0} << 2;
        QTest::newRow("5: the first match")
            << 5 << 5 << C::Next << "YA YA1 YA2 YB1" << QList<double>{2.1503424, 2.8257419, 0.4650422, 0} << 1;
        QTest::newRow("6: the second match") << 6 << 6 << C::Done << "YA YA1 YA2 YB1 YB2"
                                             << QList<double>{2.1503424, 2.8257419, 0.4650422, -0.8257419} << 2;
        QTest::newRow("7: cleared") << 7 << 0 << C::Start << "" << none << 0;
        QTest::newRow("8: started again") << 8 << 1 << C::Next << "YA" << none << 1;
    }
    void doubleStubSteps()
    {
        QFETCH(int, clicks);
        QFETCH(int, ct);
        QFETCH(DoubleStub::Caption, caption);
        QFETCH(QString, labels);
        QFETCH(QList<double>, results);
        QFETCH(int, circles);
        Lesson l;
        RecordingWindow w;
        int warnings = 0;
        l.doubleStub.blindZone = [&warnings] { ++warnings; };
        pickLoad(l, 1.5, 1.0);
        for (int i = 0; i < clicks; ++i)
            l.doubleStub.step(l, w);
        QCOMPARE(int(l.doubleStub.lastStep), ct);
        QCOMPARE(l.doubleStub.caption(), caption);
        QCOMPARE(warnings, 0);
        QVERIFY(l.constructionShown());

        const char *names[] = {"A", "B", "C", "YA", "YA1", "YA2", "YB1", "YB2"};
        QStringList shown;
        for (PointLabel p : w.shown)
            shown << names[int(p)];
        QCOMPARE(shown.join(' '), labels);
        const QStringList got = doubleStubResults(l);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::fabs(got[i].toDouble() - results[i]) < 1.5e-7, qPrintable(got.join(' ')));

        // The figures of the step last drawn: G1 and G2, the boundary, the
        // first stub's points, the second's; none once cleared.
        const Rgb colours[] = {kConductanceCircle, kConductanceCircle, kConductanceCircle, kBoundary, kFirstStub,
            kSecondStub, kSecondStub, kConductanceCircle, kConductanceCircle};
        QCOMPARE(int(w.drawing.of('c', colours[clicks]).size()), circles);
        if (clicks == 5 || clicks == 6)
            for (const RecordedDrawing::Figure &f : w.drawing.of('c', kSecondStub))
                QVERIFY(onUnitConductanceCircle(f.x, f.y));
    }

    // A load in the blind zone of its spacing: the warning comes while the
    // drawing is still there, then the procedure stops.
    void blindZone()
    {
        Lesson l;
        RecordingWindow w;
        pickLoad(l, 0.3, -0.2);
        size_t boundaryWhenWarned = 0;
        int warnings = 0;
        l.doubleStub.blindZone = [&] {
            ++warnings;
            boundaryWhenWarned = w.drawing.of('c', kBoundary).size();
            QCOMPARE(l.doubleStub.lastStep, DoubleStubStep::BlindZone);
        };
        for (int i = 0; i < 3; ++i)
            l.doubleStub.step(l, w);
        QCOMPARE(warnings, 1);
        QCOMPARE(boundaryWhenWarned, size_t(1));
        QCOMPARE(l.doubleStub.lastStep, DoubleStubStep::Off);
        QCOMPARE(l.doubleStub.caption(), DoubleStub::Caption::Start);
        QCOMPARE(doubleStubResults(l), QStringList({"0", "0", "0", "0"}));
        QVERIFY(w.shown.empty());
        // The drawing stays until the window takes it away.
        QCOMPARE(w.drawing.of('c', kBoundary).size(), size_t(1));
    }

    // G1 and G2 do not meet at the fourth click: the same warning.
    void noIntersection_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<QString>("lab");
        QTest::addColumn<QString>("labAtStepFour");
        QTest::newRow("lAB changed to 0.2") << 0.6 << "0.125"
                                            << "0.2";
        QTest::newRow("lAB = 0.5, whole half waves") << 1.5 << "0.5"
                                                     << "0.5";
    }
    void noIntersection()
    {
        QFETCH(double, g);
        QFETCH(QString, lab);
        QFETCH(QString, labAtStepFour);
        Lesson l;
        RecordingWindow w;
        int warnings = 0;
        l.doubleStub.blindZone = [&warnings] { ++warnings; };
        pickLoad(l, g, 0);
        l.fields.edited(Field::StubSpacing, lab.toStdString());
        for (int i = 0; i < 3; ++i)
            l.doubleStub.step(l, w);
        QCOMPARE(l.doubleStub.lastStep, DoubleStubStep::BlindZone);
        l.fields.edited(Field::StubSpacing, labAtStepFour.toStdString());
        l.doubleStub.step(l, w);
        QCOMPARE(warnings, 1);
        QCOMPARE(l.doubleStub.lastStep, DoubleStubStep::Off);
        QCOMPARE(doubleStubResults(l), QStringList({"0", "0", "0", "0"}));
        QVERIFY(w.shown.empty());
    }

    // A step whose field holds no number does not run: the field is marked
    // and the next click takes the same step.
    void doubleStubFieldWithoutNumber()
    {
        Lesson l;
        RecordingWindow w;
        pickLoad(l, 1.5, 1.0);
        l.doubleStub.step(l, w);
        l.fields.edited(Field::StubSpacing, "0.1.2");
        const size_t figures = w.drawing.figures.size();
        l.doubleStub.step(l, w);
        QCOMPARE(l.doubleStub.lastStep, DoubleStubStep::LoadAndG1);
        QCOMPARE(l.fields.mark(Field::StubSpacing), Refusal::NotANumber);
        QCOMPARE(w.drawing.figures.size(), figures);
        l.fields.edited(Field::StubSpacing, "0.125");
        l.doubleStub.step(l, w);
        QCOMPARE(l.doubleStub.lastStep, DoubleStubStep::G2);
    }

    // The single stub's calculation abandons a double-stub procedure under way.
    void singleStubAbandonsDoubleStub()
    {
        Lesson l;
        RecordingWindow w;
        pickLoad(l, 1.5, 1.0);
        for (int i = 0; i < 5; ++i)
            l.doubleStub.step(l, w);
        QVERIFY(doubleStubResults(l) != QStringList({"0", "0", "0", "0"}));
        l.singleStub.calculate(l, w, true);
        QCOMPARE(l.doubleStub.lastStep, DoubleStubStep::Off);
        QCOMPARE(l.doubleStub.caption(), DoubleStub::Caption::Start);
        QCOMPARE(doubleStubResults(l), QStringList({"0", "0", "0", "0"}));
        QVERIFY(w.shown.empty());
        QVERIFY(w.drawing.of('c', kFirstStub).empty());
        QVERIFY(l.singleStub.lengthsShown());
    }
};

QTEST_GUILESS_MAIN(TestStubs)
#include "tst_stubs.moc"
