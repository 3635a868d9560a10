// The three-section line on the lesson alone: the fields' texts in; the
// results' texts, the state the window shows, the figures and the points'
// labels out, without a window.
#include "chart_figures.h"
#include "constants.h"
#include "lesson.h"
#include "lesson_window.h"
#include "numtext.h"
#include "recorded_drawing.h"

#include <QtTest>

#include <map>
#include <set>
#include <string>

using namespace smith;
using layered::Polarization;

Q_DECLARE_METATYPE(LayeredRefusal)
Q_DECLARE_METATYPE(LayeredButton)
Q_DECLARE_METATYPE(PointLabel)
Q_DECLARE_METATYPE(Field)

namespace {

struct Inputs {
    const char *er1, *er2, *er3, *theta, *d;
    bool tm;
};

const Inputs kDefaults{"1", "4", "1", "0.5236", "1.0472", false};
const Inputs kDefaultsTM{"1", "4", "1", "0.5236", "1.0472", true};
const Inputs kNoWave{"4", "1", "1", "1.2", "1.0472", false}; // k2² < kx²

class Line
{
public:
    explicit Line(const Inputs &in = kDefaults) { set(in); }
    void set(const Inputs &in)
    {
        lesson.fields.edited(Field::Permittivity1, in.er1);
        lesson.fields.edited(Field::Permittivity2, in.er2);
        lesson.fields.edited(Field::Permittivity3, in.er3);
        lesson.fields.edited(Field::IncidenceAngle, in.theta);
        lesson.fields.edited(Field::SlabPhase, in.d);
        p = in.tm ? Polarization::TM : Polarization::TE;
    }
    void click(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            lesson.layered.click(lesson, window, p);
    }
    const std::string &text(Field f) const { return lesson.fields.text(f); }

    // What a click could change, in one comparable picture.
    QStringList state() const
    {
        const LayeredLine &l = lesson.layered;
        QStringList s;
        s << text(Field::LayeredLeft).c_str() << text(Field::LayeredRight).c_str();
        s << QString::number(int(l.lastStep)) << QString::number(int(l.button())) << QString::number(int(l.headings()))
          << QString::number(l.plusJ()) << QString::number(int(l.named()))
          << QString::number(int(lesson.constructionState));
        s << QString::number(lesson.lastModulus, 'g', 17) << QString::number(lesson.lastAngle, 'g', 17);
        s << QString::number(window.drawing.figures.size()) << QString::number(window.shown.size());
        return s;
    }

    Lesson lesson;
    RecordingWindow window;
    Polarization p = Polarization::TE;
};

} // namespace

Q_DECLARE_METATYPE(Inputs)

class TestLayeredLine : public QObject
{
    Q_OBJECT

private slots:
    // Each step's results cut to ten places, the button, the headings and the
    // "+j" it leaves, and whether it draws (steps 4 and 5 do not).
    void steps_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<LayeredButton>("button");
        QTest::addColumn<bool>("plusJ");
        QTest::addColumn<bool>("draws");
        using B = LayeredButton;
        QTest::newRow("TE, point A") << kDefaults << 1 << "435.3224107024"
                                     << "0" << B::Next << true << true;
        QTest::newRow("TE, point B") << kDefaults << 2 << "217.6605898853"
                                     << "-168.5995493398" << B::Next << true << true;
        QTest::newRow("TE, point C") << kDefaults << 3 << "0.4082493005"
                                     << "4.0533293931" << B::Next << false << true;
        QTest::newRow("TE, at z = 0-") << kDefaults << 4 << "-0.2500011193"
                                       << "-0.3227490229" << B::Next << true << false;
        QTest::newRow("TE, at z = d-") << kDefaults << 5 << "0.3819662527"
                                       << "0" << B::Done << true << false;
        QTest::newRow("TM, point A") << kDefaultsTM << 1 << "0.0022971479"
                                     << "0" << B::Next << true << true;
        QTest::newRow("TM, point B") << kDefaultsTM << 2 << "0.0028714382"
                                     << "0.0022242115" << B::Next << true << true;
        QTest::newRow("TM, point C") << kDefaultsTM << 3 << "0.4082493005"
                                     << "0.9117367395" << B::Next << false << true;
        QTest::newRow("TM, at z = 0-") << kDefaultsTM << 4 << "0.2500011192"
                                       << "0.3227490228" << B::Next << true << false;
        QTest::newRow("TM, at z = d-") << kDefaultsTM << 5 << "-0.3819662528"
                                       << "0" << B::Done << true << false;
        // The load of the other sign: B is turned from ΓA's side of the axis.
        QTest::newRow("TE, medium 3 denser, point B")
            << Inputs{"1", "2", "4", "0.5236", "1.0472", false} << 2 << "224.6332221919"
            << "75.9400305043" << B::Next << true << true;
        QTest::newRow("equal media, at z = 0-") << Inputs{"2", "2", "2", "0.3", "1", false} << 4 << "0"
                                                << "0" << B::Next << true << false;
    }
    void steps()
    {
        QFETCH(Inputs, in);
        QFETCH(int, clicks);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(LayeredButton, button);
        QFETCH(bool, plusJ);
        QFETCH(bool, draws);
        Line l(in);
        l.click(clicks - 1);
        const size_t before = l.window.drawing.figures.size();
        const int statesBefore = l.window.statesShown;
        l.click();
        QCOMPARE(QString::fromStdString(l.text(Field::LayeredLeft)), left);
        QCOMPARE(QString::fromStdString(l.text(Field::LayeredRight)), right);
        const LayeredLine &line = l.lesson.layered;
        QCOMPARE(int(line.lastStep), clicks);
        QCOMPARE(line.button(), button);
        QCOMPARE(line.headings(), LayeredStep(clicks));
        QCOMPARE(line.named(), LayeredStep(clicks));
        QCOMPARE(line.plusJ(), plusJ);
        QCOMPARE(line.refusal(), LayeredRefusal::None);
        QCOMPARE(l.window.drawing.figures.size() != before, draws);
        QCOMPARE(l.window.statesShown, statesBefore + 1);
        QCOMPARE(int(l.window.shown.size()), std::min(clicks, 3));
        // A step hides the double stub's labels and ends a shown construction.
        QCOMPARE(l.window.stubLabelsHidden, clicks);
        QVERIFY(!l.lesson.constructionShown());
    }

    // Where the points' labels are laid, in the chart's frame.
    void pointLabels_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<PointLabel>("label");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("TE: A right of the centre") << kDefaults << 1 << PointLabel::A << 3454.915 << 2500.0;
        QTest::newRow("TM: A left of the centre") << kDefaultsTM << 1 << PointLabel::A << 1545.085 << 2500.0;
        QTest::newRow("TE, medium 3 denser: B from ΓA's angle, π") << Inputs{"1", "2", "4", "0.5236", "1.0472",
            false} << 2 << PointLabel::B << 2264.67301509158 << 2092.39940064955;
        QTest::newRow("TE: C on |ΓC|") << kDefaults << 3 << PointLabel::C
                                       << kChartCentre + kChartRadius * 0.4082493005 * std::cos(4.0533293931)
                                       << kChartCentre - kChartRadius * 0.4082493005 * std::sin(4.0533293931);
    }
    void pointLabels()
    {
        QFETCH(Inputs, in);
        QFETCH(int, clicks);
        QFETCH(PointLabel, label);
        QFETCH(double, x);
        QFETCH(double, y);
        Line l(in);
        l.click(clicks);
        QVERIFY(l.window.shown.count(label));
        const auto [gotX, gotY] = l.window.placed.at(label);
        QVERIFY2(std::fabs(gotX - x) < 1e-3 && std::fabs(gotY - y) < 1e-3,
            qPrintable(QString("%1, %2").arg(gotX).arg(gotY)));
    }

    // The figures of the first three steps: A on the bare grid, then B and C
    // with their |Γ| circles.
    void figuresOfTheConstruction()
    {
        Line l;
        l.click();
        const RecordedDrawing &d = l.window.drawing;
        QCOMPARE(d.kindsIn(Rgb{200, 200, 200}), std::string("cl"));
        QCOMPARE(d.kindsIn(colours::pointCircle), std::string()); // nothing of the current point
        QCOMPARE(d.kindsIn(colours::rim), std::string(5, 'c'));
        l.click();
        QCOMPARE(d.kindsIn(Rgb{200, 200, 200}), std::string("clcl"));
        QCOMPARE(d.kindsIn(Rgb{250, 100, 0}), std::string("c"));
        QCOMPARE(d.kindsIn(Rgb{150, 0, 150}), std::string("l"));
        l.click();
        QCOMPARE(d.kindsIn(Rgb{100, 200, 250}), std::string("cl"));
        QCOMPARE(d.kindsIn(Rgb{150, 100, 150}), std::string("l"));
        for (const RecordedDrawing::Figure &f : d.figures)
            if (f.kind == 'c' && f.colour == Rgb{250, 250, 0})
                QVERIFY(std::fabs(f.r - kChartRadius * 0.4082493005) < 1e-3);
    }

    // The sixth click clears: the normal chart, the labels hidden, the
    // results "0"; the headings of the fifth step stay over them.
    void sixthClickClears()
    {
        Line l;
        l.lesson.fields.edited(Field::Resistance, "2");
        l.lesson.fields.edited(Field::Reactance, "1");
        l.click(6);
        const LayeredLine &line = l.lesson.layered;
        QCOMPARE(line.lastStep, LayeredStep::Off);
        QCOMPARE(line.button(), LayeredButton::Calculate);
        QCOMPARE(line.headings(), LayeredStep::Back);
        QVERIFY(line.plusJ());
        QCOMPARE(line.named(), LayeredStep::Off);
        QCOMPARE(l.text(Field::LayeredLeft), std::string("0"));
        QCOMPARE(l.text(Field::LayeredRight), std::string("0"));
        QVERIFY(l.window.shown.empty());
        const RecordedDrawing &d = l.window.drawing;
        QCOMPARE(d.kindsIn(Rgb{200, 200, 200}), std::string());
        QVERIFY(!d.kindsIn(colours::pointCircle).empty()); // the current point, r = 2 and x = 1
        // The next click starts again at A.
        l.click();
        QCOMPARE(line.lastStep, LayeredStep::PointA);
        QCOMPARE(l.text(Field::LayeredLeft), std::string("435.3224107024"));
    }

    // A step with no value changes nothing but the reason told, which stays
    // until a step is taken.
    void refusedStep_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<int>("refusedStep");
        QTest::addColumn<LayeredRefusal>("why");
        using R = LayeredRefusal;
        QTest::newRow("no wave in the slab") << kNoWave << 1 << R::NoWave;
        QTest::newRow("no wave in medium 3, TM") << Inputs{"4", "4", "1", "1.2", "1.0472", true} << 1 << R::NoWave;
        QTest::newRow("grazing incidence")
            << Inputs{"1", "4", "1", "1.5707963267949", "1.0472", false} << 1 << R::NoWave;
        QTest::newRow("negative permittivity") << Inputs{"1", "-4", "1", "0.5236", "1.0472", false} << 1 << R::NoWave;
        QTest::newRow("load beyond the numbers")
            << Inputs{"1", "1E+308", "1E-320", "0", "1.0472", false} << 1 << R::OutOfRange;
        // |ΓA| rounds to 1 and the slab turns it onto Γ = 1.
        QTest::newRow("B on the open-circuit point")
            << Inputs{"1", "4", "1E+40", "0.5236", "3.14159265358", false} << 2 << R::OpenCircuit;
    }
    void refusedStep()
    {
        QFETCH(Inputs, in);
        QFETCH(int, refusedStep);
        QFETCH(LayeredRefusal, why);
        Line l(in);
        l.click(refusedStep - 1);
        const QStringList before = l.state();
        l.click();
        QCOMPARE(l.state(), before);
        QCOMPARE(l.lesson.layered.refusal(), why);
        for (Field f :
            {Field::Permittivity1, Field::Permittivity2, Field::Permittivity3, Field::IncidenceAngle, Field::SlabPhase})
            QCOMPARE(l.lesson.fields.mark(f), Refusal::None);
        // Told again on another refused click; gone once a step is taken.
        l.click();
        QCOMPARE(l.lesson.layered.refusal(), why);
        l.set(Inputs{"1", "4", "1", "0.5236", "1.0472", in.tm});
        l.click();
        QCOMPARE(int(l.lesson.layered.lastStep), refusedStep);
        QCOMPARE(l.lesson.layered.refusal(), LayeredRefusal::None);
    }

    // A field the step reads that holds no number is marked, and nothing
    // else changes (a reason told before stays); a field it does not read
    // does not stop it.
    void fieldWithoutNumber_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stops");
        QTest::newRow("εr1 empty") << Field::Permittivity1 << 0 << "" << true;
        QTest::newRow("εr2 a word") << Field::Permittivity2 << 0 << "four" << true;
        QTest::newRow("εr3 two points") << Field::Permittivity3 << 0 << "1.2.3" << true;
        QTest::newRow("θ a lone sign") << Field::IncidenceAngle << 0 << "-" << true;
        QTest::newRow("d at point B") << Field::SlabPhase << 1 << "1,5" << true;
        QTest::newRow("d is not read at point A") << Field::SlabPhase << 0 << "x" << false;
        QTest::newRow("εr1 is not read at point C") << Field::Permittivity1 << 2 << "x" << false;
    }
    void fieldWithoutNumber()
    {
        QFETCH(Field, field);
        QFETCH(int, clicks);
        QFETCH(QString, text);
        QFETCH(bool, stops);
        Line l;
        l.click(clicks);
        if (clicks == 0) { // a reason told by a refused step before, to see it kept
            l.set(kNoWave);
            l.click();
            l.set(kDefaults);
        }
        const LayeredRefusal toldBefore = l.lesson.layered.refusal();
        l.lesson.fields.edited(field, text.toStdString());
        const QStringList before = l.state();
        l.click();
        if (!stops) {
            QCOMPARE(int(l.lesson.layered.lastStep), clicks + 1);
            QCOMPARE(l.lesson.fields.mark(field), Refusal::None);
            return;
        }
        QCOMPARE(l.state(), before);
        QCOMPARE(l.lesson.layered.refusal(), toldBefore);
        QVERIFY(l.lesson.fields.mark(field) != Refusal::None);
    }

    // Between the double stub's steps the button is silent: not even the
    // window is asked to show the state.
    void silentDuringTheDoubleStub()
    {
        Line l;
        l.click(2);
        l.lesson.doubleStub.lastStep = DoubleStubStep::LoadAndG1;
        const QStringList before = l.state();
        const int states = l.window.statesShown;
        l.click();
        QCOMPARE(l.state(), before);
        QCOMPARE(l.window.statesShown, states);
    }

    // The wave sketch is asked for at the fifth step alone; it ends the
    // procedure and closing it gives the results back their start.
    void sketchOnlyAtTheFifthStep_data()
    {
        QTest::addColumn<int>("clicks");
        for (int c : {0, 1, 2, 3, 4, 6})
            QTest::newRow(qPrintable(QString("after %1 clicks").arg(c))) << c;
    }
    void sketchOnlyAtTheFifthStep()
    {
        QFETCH(int, clicks);
        Line l;
        l.click(clicks);
        const QStringList before = l.state();
        QVERIFY(!l.lesson.layered.openSketch(l.lesson));
        QCOMPARE(l.state(), before);
    }
    void sketchOpenAndClose_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<QString>("ratio");
        QTest::newRow("TE") << kDefaults << "0.660559167509416";
        QTest::newRow("TM") << kDefaultsTM << "1.47705603702639";
        QTest::newRow("equal media") << Inputs{"1", "1", "1", "0.5236", "1.0472", false} << "1";
    }
    void sketchOpenAndClose()
    {
        QFETCH(Inputs, in);
        QFETCH(QString, ratio);
        Line l(in);
        l.click(5);
        const auto s = l.lesson.layered.openSketch(l.lesson);
        QVERIFY(s);
        QCOMPARE(QString::fromStdString(formatNumber(s->rho).value_or("")), ratio);
        const LayeredLine &line = l.lesson.layered;
        QCOMPARE(line.lastStep, LayeredStep::Off);
        QCOMPARE(line.button(), LayeredButton::Done); // until the sketch closes
        QCOMPARE(line.named(), LayeredStep::Back);
        QVERIFY(!l.lesson.layered.openSketch(l.lesson)); // one sketch per procedure

        const int states = l.window.statesShown;
        l.lesson.layered.closeSketch(l.lesson, l.window);
        QCOMPARE(l.window.statesShown, states + 1);
        QCOMPARE(line.button(), LayeredButton::Calculate);
        QCOMPARE(line.named(), LayeredStep::Off);
        QCOMPARE(line.headings(), LayeredStep::Back);
        QCOMPARE(l.text(Field::LayeredLeft), std::string("0"));
        QCOMPARE(l.text(Field::LayeredRight), std::string("0"));
        QVERIFY(l.window.shown.empty());
    }

    // The reset ends the procedure and forgets the reason; what the results
    // show, their headings and their names stay.
    void reset()
    {
        Line l;
        l.click(2);
        l.lesson.reset();
        const LayeredLine &line = l.lesson.layered;
        QCOMPARE(line.lastStep, LayeredStep::Off);
        QCOMPARE(line.button(), LayeredButton::Calculate);
        QCOMPARE(line.headings(), LayeredStep::PointB);
        QCOMPARE(line.named(), LayeredStep::PointB);
        QCOMPARE(l.text(Field::LayeredLeft), std::string("217.6605898853"));
        l.set(kNoWave);
        l.click();
        QCOMPARE(line.refusal(), LayeredRefusal::NoWave);
        l.lesson.reset();
        QCOMPARE(line.refusal(), LayeredRefusal::None);
    }
};

QTEST_APPLESS_MAIN(TestLayeredLine)
#include "tst_layered_line.moc"
