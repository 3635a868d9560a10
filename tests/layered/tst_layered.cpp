// The three-section line calculator on a real main window: its drawing, its
// refusals, the wave sketch window, and its results against the line equation.
#include "canvas.h"
#include "constants.h"
#include "form1.h"
#include "form5.h"
#include "layered.h"
#include "layered_math.h"
#include "numtext.h"

#include <QApplication>
#include <QtTest>

#include <cmath>
#include <complex>
#include <memory>

using namespace smith;

namespace {

// One row of inputs for the line calculator: the three relative permittivities, the incidence
// angle and the slab thickness, kept as text exactly as a student would type them, plus the
// polarization choice.
struct Inputs {
    const char *er1, *er2, *er3, *theta, *d;
    bool tm;
};

// Wraps one main window for the length of a test, so that each test starts from a fresh Form1 and
// leaves no sketch window behind for the next one.
class Main
{
public:
    // The layered procedure is installed before the window is shown, so the first click of
    // Command14 already runs its first step.
    Main()
    {
        installLayered(f);
        f.show();
    }
    // Closing a visible sketch and then flushing DeferredDelete events destroys any object
    // scheduled with deleteLater now, rather than when the next test's event loop happens to run.
    ~Main()
    {
        if (Form5 *w = form5())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Fills the five input fields and picks Option4 for TM or Option3 for TE, without clicking
    // anything, so the next click reads these values.
    void set(const Inputs &in)
    {
        f.Text7->setText(in.er1);
        f.Text9->setText(in.er2);
        f.Text10->setText(in.er3);
        f.Text11->setText(in.theta);
        f.Text12->setText(in.d);
        (in.tm ? f.Option4 : f.Option3)->setChecked(true);
    }
    // Each call clicks the step button the given number of times; next(0) clicks nothing.
    void next(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            f.Command14->click();
    }
    // Only a visible Form5 counts, so a sketch that was closed but not yet deleted reads as no
    // sketch at all; nullptr when none is found.
    static Form5 *form5()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f5 = qobject_cast<Form5 *>(w); f5 && f5->isVisible())
                return f5;
        return nullptr;
    }
    // Turns a result label into a number; unreadable text gives NaN, and every comparison against
    // NaN is false, so a check built on it fails.
    double number(const QLabel *l) const
    {
        auto v = Form1::value(l);
        return v ? *v : NAN;
    }

    // What a click could change, in one comparable picture.
    QStringList state() const
    {
        // Label texts, the visibility of the four point labels, the button text, the counters of
        // both procedures, the number of canvas records and the last modulus and angle; 17
        // significant digits make any change in a double visible.
        QStringList s;
        for (const QLabel *l : {f.Label57, f.Label58, f.Label59, f.Label60, f.Label69})
            s << l->text();
        for (const QLabel *l : {f.Label61, f.Label62, f.Label63, f.Label64})
            s << QString::number(l->isVisible());
        s << f.Command14->text() << QString::number(int(f.lesson.layered.lastStep))
          << QString::number(int(f.lesson.constructionState)) << QString::number(int(f.lesson.doubleStub.lastStep))
          << QString::number(f.Picture1->ops().size()) << QString::number(f.lesson.lastModulus, 'g', 17)
          << QString::number(f.lesson.lastAngle, 'g', 17);
        return s;
    }

    // lesson is declared before f because members are built in declaration order, and f is
    // constructed with a reference to lesson.
    Lesson lesson;
    Form1 f{lesson};
};

// Keeps the canvas records whose colour equals colour.rgb() exactly, in drawing order, so each
// colour picks out one kind of construction.
std::vector<CanvasOp> opsOf(const Canvas &c, QColor colour)
{
    std::vector<CanvasOp> out;
    for (const CanvasOp &op : c.ops())
        if (op.colour == colour.rgb())
            out.push_back(op);
    return out;
}

// The figures drawn, without the frame the record starts with.
std::vector<CanvasOp> figures(const Canvas &c)
{
    std::vector<CanvasOp> out;
    for (const CanvasOp &op : c.ops())
        if (op.kind != CanvasOp::Scale)
            out.push_back(op);
    return out;
}

// Absolute tolerance, inclusive at the bound.
bool near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

} // namespace

// Lets QTest data columns carry an Inputs value.
Q_DECLARE_METATYPE(Inputs)

class TestLayered : public QObject
{
    Q_OBJECT
private slots:
    void eachStepDrawsItsConstruction()
    {
        Main m;
        // One click runs step A.
        m.next(); // A
        const Canvas &c = *m.f.Picture1;
        // The bare grid and rim, then A: nothing of the current point.
        QCOMPARE(figures(c).size(), size_t(5 + 1 + 16 + 5 + 2));
        QVERIFY(opsOf(c, QColor(0, 255, 0)).empty());
        auto grey = opsOf(c, QColor(200, 200, 200));
        QCOMPARE(grey.size(), size_t(2));
        QCOMPARE(grey[0].kind, CanvasOp::Circle);
        // The first grey record is a circle whose first field depends on ra1 as computed by the
        // step.
        QCOMPARE(grey[0].a, float(5000 - 5000 / (m.f.lesson.layered.ra1 + 1)));
        QCOMPARE(grey[0].c, 20.0f);
        QCOMPARE(grey[1].kind, CanvasOp::Line);

        m.next(); // B on the circle of |ΓA|, with the line from the left end of the axis
        const double mA = m.f.lesson.lastModulus;
        grey = opsOf(c, QColor(200, 200, 200));
        QCOMPARE(grey.size(), size_t(4));
        const CanvasOp b = grey[2];
        // B must sit on the circle of radius 2500·|ΓA| about (2500, 2500), to within a hundredth.
        QVERIFY(near(std::hypot(b.a - 2500, b.b - 2500), 2500 * mA, 1e-2));
        auto orange = opsOf(c, QColor(250, 100, 0));
        QCOMPARE(orange.size(), size_t(1));
        QCOMPARE(orange[0].c, float(2500 * mA));
        auto purple = opsOf(c, QColor(150, 0, 150));
        QCOMPARE(purple.size(), size_t(1));
        QCOMPARE(purple[0].a, 0.0f);
        // The purple line runs from x = 0 to the point B itself.
        QCOMPARE(purple[0].c, b.a);
        QCOMPARE(purple[0].d, b.b);
        // The label for B is placed at B's canvas coordinates, kept as properties on the label.
        QCOMPARE(float(m.f.Label62->property("canvasX").toDouble()), b.a);
        QCOMPARE(float(m.f.Label62->property("canvasY").toDouble()), b.b);

        m.next(); // C, its |Γ| circle, and the line from the left end of the axis drawn last
        auto blue = opsOf(c, QColor(100, 200, 250));
        QCOMPARE(blue.size(), size_t(2));
        // Canvas y grows downward, hence the minus before the sine; for instance a modulus of 0.5
        // at angle 0 gives (3750, 2500).
        const float cx = float(2500 + 2500 * m.f.lesson.lastModulus * std::cos(m.f.lesson.lastAngle));
        const float cy = float(2500 - 2500 * m.f.lesson.lastModulus * std::sin(m.f.lesson.lastAngle));
        QCOMPARE(blue[0].a, cx);
        QCOMPARE(blue[0].b, cy);
        QCOMPARE(opsOf(c, QColor(250, 250, 0)).size(), size_t(1));
        // The last record drawn is the purple-grey line, and it ends at C's x coordinate.
        QCOMPARE(c.ops().back().colour, QColor(150, 100, 150).rgb());
        QCOMPARE(c.ops().back().c, cx);

        // Steps four and five only show numbers, so the record count must not move.
        const size_t drawn = c.ops().size();
        m.next(2); // Γ(0−) and Γ(d−) draw nothing
        QCOMPARE(c.ops().size(), drawn);

        // The sixth click leaves the procedure: the green of the normal chart returns and the grey
        // construction is gone.
        m.next(); // the normal chart again
        QVERIFY(!opsOf(c, QColor(0, 255, 0)).empty());
        QVERIFY(opsOf(c, QColor(200, 200, 200)).empty());
        for (const QLabel *l : {m.f.Label61, m.f.Label62, m.f.Label63})
            QVERIFY(l->isHidden());
    }

    void activationShowsTheLayeredView()
    {
        // A secondary window closing while the procedure is at point C.
        Main m;
        // Three clicks stop at point C.
        m.next(3);
        auto *w = new SecondaryWindow(m.f, "Other", "x", 1000, 1000);
        w->open();
        // Opening the secondary window disables the main window and closing it enables it again.
        QVERIFY(!m.f.isEnabled());
        w->close();
        QVERIFY(m.f.isEnabled());
        const Canvas &c = *m.f.Picture1;
        // The redraw after closing rebuilds the point-C picture, one figure more than after A
        // alone, without the normal chart and without moving the step counter.
        QCOMPARE(figures(c).size(), size_t(5 + 1 + 16 + 5 + 3));
        auto blue = opsOf(c, QColor(100, 200, 250));
        QCOMPARE(blue.size(), size_t(2));
        QCOMPARE(blue[0].a, float(2500 + 2500 * m.f.lesson.lastModulus * std::cos(m.f.lesson.lastAngle)));
        QCOMPARE(opsOf(c, QColor(250, 250, 0)).size(), size_t(1));
        QVERIFY(opsOf(c, QColor(0, 255, 0)).empty());
        QCOMPARE(m.f.lesson.layered.lastStep, LayeredStep::PointC);
    }

    void silentWhileTheDoubleStubProcedureRuns_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("idle") << 0;
        QTest::newRow("at point B") << 2;
        QTest::newRow("after the fifth step") << 5;
    }
    // Each row first advances the layered procedure, then makes the double-stub procedure look
    // active; a click on the step button must then leave every part of state() as it was.
    void silentWhileTheDoubleStubProcedureRuns()
    {
        QFETCH(int, steps);
        Main m;
        m.next(steps);
        // The counter, construction state and placed label are what make the double-stub procedure
        // appear to be running.
        m.f.lesson.doubleStub.lastStep = DoubleStubStep::G2;
        m.f.lesson.constructionState = Construction::Shown;
        m.f.placeLabel(PointLabel::YA, 100, 100);
        const QStringList before = m.state();
        m.next();
        QCOMPARE(m.state(), before);
        // The wave sketch does not look at the double-stub counter.
        if (steps == 5) {
            m.f.Command15->click();
            QVERIFY(Main::form5());
        }
    }

    void fieldThatIsNotANumber_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("text");
        QTest::newRow("εr1 letters") << "Text7" << 0 << "abc";
        QTest::newRow("εr2 empty") << "Text9" << 0 << "";
        QTest::newRow("εr3 comma") << "Text10" << 0 << "1,5";
        QTest::newRow("θ lone minus") << "Text11" << 0 << "-";
        // The slab thickness is only read by the second step, so this row first takes one good
        // step.
        QTest::newRow("d read by the second step") << "Text12" << 1 << "1.0472x";
    }
    void fieldThatIsNotANumber()
    {
        QFETCH(QString, field);
        QFETCH(int, steps);
        QFETCH(QString, text);
        Main m;
        m.next(steps);
        // control() looks up the field by the name given in the row.
        auto *edit = qobject_cast<QLineEdit *>(m.f.control(field));
        edit->setText(text);
        const QStringList before = m.state();
        // A bad field stops the step whole: nothing in state() changes, and the field is marked.
        m.next();
        QCOMPARE(m.state(), before);
        QVERIFY(Form1::isMarked(edit));
        // Mended, the same click carries on.
        edit->setText(field == "Text12" ? "1.0472" : field == "Text11" ? "0.5236" : field == "Text9" ? "4" : "1");
        QVERIFY(!Form1::isMarked(edit));
        m.next();
        // The same step that was refused now runs, one past the earlier count.
        QCOMPARE(int(m.f.lesson.layered.lastStep), steps + 1);
    }

    void textOfAFieldNotReadByTheStepDoesNotStopIt()
    {
        // Steps 3 to 5 read no input; the first reads no slab thickness.
        Main m;
        // A bad thickness does not stop step A, which reads no thickness.
        m.f.Text12->setText("x");
        m.next();
        QCOMPARE(m.f.lesson.layered.lastStep, LayeredStep::PointA);
        m.f.Text12->setText("1.0472");
        m.next(2);
        // After three good steps a bad εr1 does not stop steps four and five, and the field is
        // left unmarked.
        m.f.Text7->setText("x");
        m.next(2);
        QCOMPARE(m.f.lesson.layered.lastStep, LayeredStep::Back);
        QVERIFY(!Form1::isMarked(m.f.Text7));
    }

    // A step whose formulas have no finite value changes nothing, not even
    // the counter; the student changes an input and clicks again.
    void stepWithoutValueChangesNothing_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<int>("refusedStep");
        // The rows keep every other input at the usable defaults so that only the named cause
        // refuses the step; all refuse the first step except the last row.
        QTest::newRow("no wave in the slab (k2² < kx²)") << Inputs{"4", "1", "1", "1.2", "1.0472", false} << 1;
        QTest::newRow("no wave in medium 3, TM") << Inputs{"4", "4", "1", "1.2", "1.0472", true} << 1;
        QTest::newRow("grazing incidence (kz1 = 0)") << Inputs{"1", "4", "1", "1.5707963267949", "1.0472", false} << 1;
        QTest::newRow("grazing incidence, TM") << Inputs{"1", "4", "1", "1.5707963267949", "1.0472", true} << 1;
        QTest::newRow("negative permittivity") << Inputs{"1", "-4", "1", "0.5236", "1.0472", false} << 1;
        QTest::newRow("zero permittivities") << Inputs{"0", "0", "0", "0", "1.0472", false} << 1;
        // |ΓA| rounds to 1 and the slab turns it onto Γ = 1, the open circuit.
        QTest::newRow("B at the open-circuit point")
            << Inputs{"1", "4", "1E+40", "0.5236", "3.14159265358", false} << 2;
    }
    void stepWithoutValueChangesNothing()
    {
        QFETCH(Inputs, in);
        QFETCH(int, refusedStep);
        Main m;
        m.set(in);
        // Every step before the refused one must go through first.
        m.next(refusedStep - 1);
        QCOMPARE(int(m.f.lesson.layered.lastStep), refusedStep - 1);
        const QStringList before = m.state();
        m.next();
        QCOMPARE(m.state(), before);
        // A step without a value is not an input error, so no field is marked.
        for (QLineEdit *e : {m.f.Text7, m.f.Text9, m.f.Text10, m.f.Text11, m.f.Text12})
            QVERIFY(!Form1::isMarked(e));
        // A sound slab thickness or angle lets the procedure go on.
        m.set(Inputs{"1", "4", "1", "0.5236", "1.0472", in.tm});
        m.next();
        QCOMPARE(int(m.f.lesson.layered.lastStep), refusedStep);
    }

    void noTextOfTheFrameIsEverNotANumber_data()
    {
        QTest::addColumn<Inputs>("in");
        // Edge cases that must still give finite, readable numbers at every step: a real-axis
        // point, zero thickness, matched layers, extreme permittivities and negative angles.
        QTest::newRow("B on the real axis, TM, d = π") << Inputs{"1", "4", "1", "0.5236", "3.14159265358", true};
        QTest::newRow("d = 0") << Inputs{"1", "4", "1", "0.5236", "0", false};
        QTest::newRow("equal permittivities") << Inputs{"2", "2", "2", "0.3", "1", false};
        QTest::newRow("matched slab, TM") << Inputs{"1", "1", "1", "0", "2", true};
        QTest::newRow("tiny load, TE") << Inputs{"1", "4", "1E+40", "0.5236", "1.0472", false};
        QTest::newRow("negative angles") << Inputs{"2", "5", "3", "-0.7", "-2", true};
        QTest::newRow("huge permittivity, TM") << Inputs{"1", "4", "1E+308", "0", "1.0472", true};
        QTest::newRow("nearly grazing in medium 3, TE") << Inputs{"1", "4", "0.25000107", "0.5236", "1.0472", false};
    }
    void noTextOfTheFrameIsEverNotANumber()
    {
        QFETCH(Inputs, in);
        Main m;
        m.set(in);
        // Each click must advance the counter by one, and both result labels must read as numbers
        // after it.
        for (int step = 1; step <= 5; ++step) {
            m.next();
            QCOMPARE(int(m.f.lesson.layered.lastStep), step);
            for (const QLabel *l : {m.f.Label57, m.f.Label58})
                QVERIFY2(Form1::value(l).has_value(), qPrintable(l->text()));
        }
        // The ratio shown in the sketch must read as a number as well.
        m.f.Command15->click();
        QVERIFY(Main::form5());
        QVERIFY(Form1::value(Main::form5()->Label2).has_value());
    }

    void realAxisPointHasNoReactance()
    {
        // TM with d = π (the program's π): B lands on the real axis, m·sin φ = 0.
        Main m;
        m.set(Inputs{"1", "4", "1", "0.5236", "3.14159265358", true});
        m.next(2);
        // The reactance label shows exactly "0", not a tiny residue or a negative zero.
        QCOMPARE(m.f.Label58->text(), QString("0"));
        QCOMPARE(m.f.lesson.layered.f2, 0.0);
        // z at B is 1/ra1 in the slab's normalization: half a wave turns Γ into −Γ.
        QVERIFY(near(m.f.lesson.layered.f1, 1 / m.f.lesson.layered.ra1, 1e-9));
    }

    void angleAtTheCentreKeepsTheLastValue()
    {
        // Equal permittivities: ΓC = 0 has no angle; fuj keeps what it held.
        Main m;
        // lastAngle is seeded by hand; step three must not overwrite it when ΓC is zero.
        m.f.lesson.lastAngle = 1.25;
        m.set(Inputs{"3", "3", "3", "0.5236", "1.0472", false});
        m.next(3);
        // Equal permittivities give ΓC = 0, so the modulus shows 0 and the angle label shows the
        // seeded 1.25.
        QCOMPARE(m.f.Label57->text(), QString("0"));
        QCOMPARE(m.f.Label58->text(), QString("1.25"));
        QCOMPARE(m.f.lesson.lastAngle, 1.25);
    }

    // Independent check against the lossless line: the slab of impedance z2
    // loaded by z3 turns Γ by d, so Zin = z2·(z3 + j·z2·tan(d/2))/(z2 + j·z3·tan(d/2)),
    // and Γ(0−) = (Zin − z1)/(Zin + z1), Γ(d−) = (z3 − z2)/(z3 + z2).
    void resultsAgreeWithTheLineEquation_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::newRow("defaults TE") << Inputs{"1", "4", "1", "0.5236", "1.0472", false};
        QTest::newRow("defaults TM") << Inputs{"1", "4", "1", "0.5236", "1.0472", true};
        QTest::newRow("εr3 > εr2, TE") << Inputs{"1", "2", "4", "0.5236", "1.0472", false};
        QTest::newRow("εr3 > εr2, TM") << Inputs{"1", "2", "4", "0.5236", "1.0472", true};
        QTest::newRow("rising permittivities, TE, long slab") << Inputs{"1.5", "2.5", "6", "0.9", "4.1", false};
        QTest::newRow("falling permittivities, TM") << Inputs{"9", "4", "2", "0.2", "2.2", true};
        QTest::newRow("slab thinner than medium 1, TE") << Inputs{"4", "2", "3", "0.4", "0.6", false};
    }
    void resultsAgreeWithTheLineEquation()
    {
        using C = std::complex<double>;
        QFETCH(Inputs, in);
        Main m;
        m.set(in);
        // The expected values are computed straight from the text of the inputs, without going
        // through the form.
        const double e[3] = {std::atof(in.er1), std::atof(in.er2), std::atof(in.er3)};
        // The tangential wavenumber kx = √εr1·sin θ is shared by all three media; for the TE
        // defaults it is sin 0.5236 ≈ 0.5.
        const double kx = std::sqrt(e[0]) * std::sin(std::atof(in.theta));
        double z[3];
        for (int i = 0; i < 3; ++i) {
            // kz = √(εr − kx²) in each medium; the TM impedance is kz/377 and the TE impedance
            // 377/kz.
            const double kz = std::sqrt(e[i] - kx * kx);
            z[i] = in.tm ? kz / 377 : 377 / kz;
        }
        // t is taken at d/2, as in the line equation above.
        const double t = std::tan(std::atof(in.d) / 2);
        const C zin = z[1] * (z[2] + C(0, 1) * z[1] * t) / (z[1] + C(0, 1) * z[2] * t);
        const C front = (zin - z[0]) / (zin + z[0]);
        const double back = (z[2] - z[1]) / (z[2] + z[1]);
        // Shown values are cut to ten places.
        auto shows = [&](const QLabel *l, double expected, double scale) {
            const double v = m.number(l);
            // Accepts v in a window reaching 1e−10·scale above expected and 1e−10 + 1e−10·scale
            // below it; with scale 1 and expected 0.5 that is (0.4999999998, 0.5000000001].
            return v <= expected + 1e-10 * scale && v > expected - 1e-10 - 1e-10 * scale;
        };

        // Step one shows z3.
        m.next();
        QVERIFY(shows(m.f.Label57, z[2], z[2]));
        // Step two shows the real and imaginary parts of Zin, with the slack scaled by |Zin|.
        m.next();
        QVERIFY2(shows(m.f.Label57, zin.real(), std::abs(zin)), qPrintable(m.f.Label57->text()));
        QVERIFY2(shows(m.f.Label58, zin.imag(), std::abs(zin)), qPrintable(m.f.Label58->text()));
        m.next();
        QVERIFY(shows(m.f.Label57, std::abs(front), 1));
        // remainder with 2π compares the angles modulo a full turn, so arguments of π and −π
        // agree.
        QVERIFY(near(std::remainder(m.f.lesson.lastAngle - std::arg(front), 2 * M_PI), 0, 1e-9));
        m.next();
        QVERIFY2(shows(m.f.Label57, front.real(), 1), qPrintable(m.f.Label57->text()));
        QVERIFY2(shows(m.f.Label58, front.imag(), 1), qPrintable(m.f.Label58->text()));
        m.next();
        // Step five shows the real reflection coefficient at the second interface.
        QVERIFY(shows(m.f.Label57, back, 1));
    }

    void waveButtonWaitsForTheFifthStep_data()
    {
        QTest::addColumn<int>("steps");
        // Zero to four steps do not yet allow the sketch, and six clicks, having cleared the
        // procedure, do not allow it either.
        for (int s = 0; s <= 4; ++s)
            QTest::newRow(qPrintable(QString("after %1 steps").arg(s))) << s;
        QTest::newRow("after the sixth click") << 6;
    }
    void waveButtonWaitsForTheFifthStep()
    {
        QFETCH(int, steps);
        Main m;
        m.next(steps);
        const QStringList before = m.state();
        // The refused sketch opens no window, keeps the main window enabled and changes nothing in
        // state().
        m.f.Command15->click();
        QVERIFY(!Main::form5());
        QVERIFY(m.f.isEnabled());
        QCOMPARE(m.state(), before);
    }

    void sketchOfTheWaves_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<double>("meetY");
        QTest::addColumn<double>("period2");
        // Expected ratio text, the height at which both waves meet the interface, and the period
        // in medium 2 in twips; 500 for the defaults equals 1000·√(1/4).
        QTest::newRow("defaults TE") << Inputs{"1", "4", "1", "0.5236", "1.0472", false} << "0.660559167509416" << 758.1
                                     << 500.0;
        QTest::newRow("defaults TM") << Inputs{"1", "4", "1", "0.5236", "1.0472", true} << "1.47705603702639" << 441.9
                                     << 500.0;
        QTest::newRow("equal permittivities")
            << Inputs{"1", "1", "1", "0.5236", "1.0472", false} << "1" << 600.0 << 1000.0;
    }
    void sketchOfTheWaves()
    {
        QFETCH(Inputs, in);
        QFETCH(QString, ratio);
        QFETCH(double, meetY);
        QFETCH(double, period2);
        Main m;
        m.set(in);
        m.next(5);
        // The sketch needs all five steps; opening it disables the main window, switches the
        // procedure off and relabels the step button.
        m.f.Command15->click();
        Form5 *w = Main::form5();
        QVERIFY(w);
        QVERIFY(!m.f.isEnabled());
        QCOMPARE(m.f.lesson.layered.lastStep, LayeredStep::Off);
        QCOMPARE(m.f.Command14->text(), QString("完成"));
        QCOMPARE(w->windowTitle(), QString("波形示意图"));
        QCOMPARE(w->Label1->text(), QString("v2/v1="));
        QCOMPARE(w->Label2->text(), ratio);

        // Medium 1 from x = 3120 down to 240, medium 2 from 3120 up to 6000,
        // one point for every twip, all yellow.
        const auto ops = figures(*w->Picture1);
        // From 3120 down to 240 is 3120 − 240 + 1 = 2881 points, and from 3120 up to 6000 is 6000
        // − 3120 + 1 = 2881 points.
        QCOMPARE(ops.size(), size_t(2881 + 2881));
        for (const CanvasOp &op : ops) {
            QCOMPARE(op.kind, CanvasOp::Pset);
            QCOMPARE(op.colour, QColor(255, 255, 0).rgb());
        }
        // The first wave is drawn from the interface outward, so index 2880 is its far end at x =
        // 240.
        QCOMPARE(ops[0].a, 3120.0f);
        QCOMPARE(ops[2880].a, 240.0f);
        QCOMPARE(ops[2881].a, 3120.0f);
        QCOMPARE(ops.back().a, 6000.0f);
        QVERIFY(near(ops[0].b, meetY, 0.05));
        // Both waves start at the same height on the interface.
        QVERIFY(near(ops[2881].b, ops[0].b, 1e-3));
        // Medium 1: a period of 1000 twips and an amplitude of 200.
        QVERIFY(near(ops[1000].b, ops[0].b, 1e-3));
        // Medium 2: a period of 1000·k1/k2 twips.
        QVERIFY(near(ops[2881 + int(period2)].b, ops[2881].b, 1e-3));
        // Its amplitude is 200·v2/v1.
        float lo = ops[2881].b, hi = lo;
        for (size_t i = 2881; i < ops.size(); ++i) {
            lo = std::min(lo, ops[i].b);
            hi = std::max(hi, ops[i].b);
        }
        // The peak-to-peak height is twice the amplitude, 2·200·v2/v1, read back from the shown
        // ratio.
        QVERIFY(near(hi - lo, 400 * Form1::value(w->Label2).value(), 0.5));
    }

    void interfaceLineLiesAboveTheSketch()
    {
        // Both waves start on the interface, x = 3120: the line stays white
        // from top to bottom all the same.
        Main m;
        m.next(5);
        m.f.Command15->click();
        Form5 *w = Main::form5();
        QVERIFY(w);
        Canvas &c = *w->Picture1;
        // Checks the rendered pixels rather than the records: toPixel maps twips to pixels, and
        // every fifteenth twip from 120 to 1440 on the interface must be white.
        const QImage shown = c.grab().toImage();
        for (int y = 120; y <= 1440; y += 15) {
            const QColor seen(shown.pixel(c.toPixel(3120, y).toPoint()));
            QVERIFY2(seen == QColor(Qt::white), qPrintable(QString("interface at y = %1").arg(y)));
        }
        // No child widget may cover the interface line either.
        QCOMPARE(c.childAt(c.toPixel(3120, 600).toPoint()), nullptr);
    }

    // A screen reader hears what the two result labels hold at each step.
    void resultNamesFollowTheStep_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("start") << 0 << "A点电阻"
                               << "A点电抗";
        QTest::newRow("step 1: point A") << 1 << "A点电阻"
                                         << "A点电抗";
        QTest::newRow("step 2: point B") << 2 << "B点电阻"
                                         << "B点电抗";
        QTest::newRow("step 3: point C") << 3 << "C点反射系数 模"
                                         << "C点反射系数 幅角（弧度）";
        QTest::newRow("step 4: in front of the first interface") << 4 << "Z=0- 反射系数 实部"
                                                                 << "Z=0- 反射系数 虚部";
        QTest::newRow("step 5: in front of the second interface") << 5 << "Z=d- 反射系数 实部"
                                                                  << "Z=d- 反射系数 虚部";
        QTest::newRow("sixth click clears") << 6 << "A点电阻"
                                            << "A点电抗";
        // Six clicks clear and two more reach B of the next run.
        QTest::newRow("a new sequence after the clear") << 8 << "B点电阻"
                                                        << "B点电抗";
    }
    void resultNamesFollowTheStep()
    {
        QFETCH(int, clicks);
        QFETCH(QString, left);
        QFETCH(QString, right);
        Main m;
        m.next(clicks);
        // The accessible name and description both follow the current meaning of each label.
        QCOMPARE(m.f.Label57->accessibleName(), left);
        QCOMPARE(m.f.Label58->accessibleName(), right);
        QCOMPARE(m.f.Label57->accessibleDescription(), left);
    }
    void closingTheSketchGivesBackTheStartNames()
    {
        Main m;
        m.next(5);
        m.f.Command15->click();
        // While the sketch shows, the labels still hold the values of step 5.
        QCOMPARE(m.f.Label57->accessibleName(), QString("Z=d- 反射系数 实部"));
        Main::form5()->close();
        // Flushing deferred deletes lets the closed sketch's clean-up run before the names are
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m.f.Label57->accessibleName(), QString("A点电阻"));
        QCOMPARE(m.f.Label58->accessibleName(), QString("A点电抗"));
    }

    void closingTheSketchEndsTheProcedure()
    {
        Main m;
        m.next(5);
        m.f.Command15->click();
        Main::form5()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After the flush no visible sketch remains, and the main window is enabled again with its
        // starting texts.
        QVERIFY(!Main::form5());
        QVERIFY(m.f.isEnabled());
        QCOMPARE(m.f.Command14->text(), QString("计算"));
        QCOMPARE(m.f.Label57->text(), QString("0"));
        QCOMPARE(m.f.Label58->text(), QString("0"));
        QCOMPARE(m.f.Label59->text(), QString("Z=d-"));
        QCOMPARE(m.f.Label60->text(), QString("反射系数"));
        QCOMPARE(m.f.Label69->text(), QString("+j"));
        for (const QLabel *l : {m.f.Label61, m.f.Label62, m.f.Label63})
            QVERIFY(l->isHidden());
        // The normal chart is back and the next click starts at point A.
        QVERIFY(!opsOf(*m.f.Picture1, QColor(0, 255, 0)).empty());
        // One click starts over at point A.
        m.next();
        QCOMPARE(m.f.lesson.layered.lastStep, LayeredStep::PointA);
        QCOMPARE(m.f.Label59->text(), QString("A点电阻"));
        // A second sketch opens a fresh window.
        m.next(4);
        m.f.Command15->click();
        QCOMPARE(figures(*Main::form5()->Picture1).size(), size_t(2 * 2881));
    }
};

// QTEST_MAIN builds the QApplication and runs each private slot as a test; the moc include is
// needed because the QObject class is declared in this source file.
QTEST_MAIN(TestLayered)
#include "tst_layered.moc"
