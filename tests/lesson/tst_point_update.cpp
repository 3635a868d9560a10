// The point's calculators on the lesson alone: field texts in, the texts
// they would write and the lesson's state out, without a window.
#include "constants.h"
#include "numtext.h"
#include "point_update.h"

#include <QtTest>

#include <cmath>
#include <map>
#include <string>

using namespace smith;

using Texts = std::map<Field, std::string>;
// The alias is needed because the macro would split std::map<Field, std::string> at its comma.
// Both types must be declared before they can serve as QTest data columns.
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(ReflectionMember)

namespace {

// What the start of the program shows in the point's fields.
Lesson startLesson()
{
    // Each starting text goes through fields.edited, as if the user had typed it, so the same
    // parsing and marking apply. Vswr is not set here, so it keeps whatever a fresh Lesson holds;
    // conversion expects that to be "0".
    Lesson l;
    const Texts start = {{Field::Resistance, "1"}, {Field::Reactance, "0"}, {Field::Conductance, "1"},
        {Field::Susceptance, "0"}, {Field::GammaModulus, "0"}, {Field::GammaAngle, "0"}, {Field::LineLength, "0.125"}};
    for (const auto &[f, t] : start)
        l.fields.edited(f, t);
    return l;
}

// Texts are laid over startLesson's. A field the row does not name keeps its starting text, for
// example LineLength stays 0.125.
void enter(Lesson &l, const Texts &in)
{
    for (const auto &[f, t] : in)
        l.fields.edited(f, t);
}

// Each expected text as a number within 1e-9 (the program's π and the
// decimal cuts leave their traces in the last places), or "=text" for the text itself.
void expectTexts(const Fields &fields, const Texts &expected)
{
    for (const auto &[f, want] : expected) {
        const std::string &got = fields.text(f);
        // A leading '=' asks for an exact text match, which checks formatting as well, for example
        // "0.5" and not "0.50000".
        if (want.front() == '=') {
            QVERIFY2(got == want.substr(1), qPrintable(QString("%1: %2").arg(fieldName(f), got.c_str())));
            continue;
        }
        // A text that parseNumber rejects fails here before any tolerance check is made.
        const auto v = parseNumber(got);
        QVERIFY2(v, qPrintable(QString("%1: %2").arg(fieldName(f), got.c_str())));
        QVERIFY2(std::fabs(*v - std::stod(want)) < 1e-9,
            qPrintable(QString("%1: %2, not %3").arg(fieldName(f), got.c_str(), want.c_str())));
    }
}

} // namespace

// Each case starts from startLesson, enters the row's texts and calls one calculator. An empty
// expected set means the calculator must return nothing.
class TestPointUpdate : public QObject
{
    Q_OBJECT

private slots:
    void conversion_data()
    {
        QTest::addColumn<bool>("fromImpedance");
        QTest::addColumn<Texts>("in");
        QTest::addColumn<Texts>("out"); // empty: nothing is written
        // Γ = (z − 1)/(z + 1) = j/(2 + j) = (1 + 2j)/5. That gives |Γ| = √5/5 ≈ 0.4472 and an
        // angle of atan2(2, 1) ≈ 1.1071. The VSWR is (1 + |Γ|)/(1 − |Γ|) ≈ 2.618, and the
        // admittance is 1/(1 + j) = 0.5 − j0.5.
        QTest::newRow("z = 1 + j1") << true << Texts{{Field::Resistance, "1"}, {Field::Reactance, "1"}}
                                    << Texts{{Field::Conductance, "=0.5"}, {Field::Susceptance, "=-0.5"},
                                           {Field::GammaModulus, "0.447213595499958"},
                                           {Field::GammaAngle, "1.10714871779409"}, {Field::Vswr, "2.61803398874989"}};
        // 1/(0.5 − j0.5) = (0.5 + j0.5)/0.5 = 1 + j1, so every output matches the previous row.
        QTest::newRow("y = 0.5 - j0.5, the same point")
            << false << Texts{{Field::Conductance, "0.5"}, {Field::Susceptance, "-0.5"}}
            << Texts{{Field::Resistance, "=1"}, {Field::Reactance, "=1"}, {Field::GammaModulus, "0.447213595499958"},
                   {Field::GammaAngle, "1.10714871779409"}, {Field::Vswr, "2.61803398874989"}};
        // On r² + x² = 1 the angle has no value: Text6 keeps its text.
        QTest::newRow("matched load keeps the angle's text")
            << true << Texts{{Field::Resistance, "1"}, {Field::Reactance, "0"}, {Field::GammaAngle, "x"}}
            << Texts{{Field::Conductance, "=1"}, {Field::Susceptance, "=0"}, {Field::GammaModulus, "=0"},
                   {Field::GammaAngle, "=x"}, {Field::Vswr, "=1"}};
        // z = 0 has no admittance 1/z, so nothing is written and, as conversion checks, Reactance
        // stays unmarked.
        QTest::newRow("short circuit has no admittance")
            << true << Texts{{Field::Resistance, "0"}, {Field::Reactance, "0"}} << Texts{};
        QTest::newRow("reactance not a number")
            << true << Texts{{Field::Resistance, "1"}, {Field::Reactance, "j"}} << Texts{};
    }
    void conversion()
    {
        QFETCH(bool, fromImpedance);
        QFETCH(Texts, in);
        QFETCH(Texts, out);
        Lesson l = startLesson();
        enter(l, in);
        // The result is optional. A value means the calculation succeeded and holds the writes
        // until commit().
        auto pending = smith::conversion(l.fields, fromImpedance);
        QCOMPARE(pending.has_value(), !out.empty());
        if (!pending) {
            // A refused field is marked; the others keep no mark.
            const Field reactance = fromImpedance ? Field::Reactance : Field::Susceptance;
            QCOMPARE(l.fields.mark(reactance) == Refusal::NotANumber, in.at(reactance) == "j");
            return;
        }
        // Nothing is written before the window commits.
        QCOMPARE(l.fields.text(Field::Vswr), std::string("0"));
        pending->commit();
        expectTexts(l.fields, out);
    }

    void reflection_data()
    {
        QTest::addColumn<ReflectionMember>("member");
        QTest::addColumn<bool>("layeredOn");
        QTest::addColumn<Texts>("in");
        QTest::addColumn<Texts>("out");
        // With Γ = 0.5∠0, z = 1.5/0.5 = 3, g = 1/3 and the VSWR is 1.5/0.5 = 3. The maximum lies
        // at distance 0 and the minimum a quarter wave away, at 0.25.
        const Texts half{{Field::GammaModulus, "0.5"}, {Field::GammaAngle, "0"}};
        // Γ = 0.5: z = 3, on the real axis, the maximum at the load.
        const Texts three{{Field::Resistance, "=3"}, {Field::Reactance, "=0"},
            {Field::Conductance, "0.333333333333333"}, {Field::Susceptance, "=0"}, {Field::Vswr, "=3"},
            {Field::MaximumDistance, "=0"}, {Field::MinimumDistance, "0.25"}};
        QTest::newRow("modulus and angle") << ReflectionMember::Command2 << false << half << three;
        QTest::newRow("result button") << ReflectionMember::Command11 << false << half << three;
        // With the layered procedure under way, Command2 yields nothing, while the next row shows
        // that Command11 still computes.
        QTest::newRow("the three-section line holds the modulus button")
            << ReflectionMember::Command2 << true << half << Texts{};
        QTest::newRow("the result button works beside it") << ReflectionMember::Command11 << true << half << three;
        // Γ = 0.5∠−90°: z = 0.6 − j0.8; the wave button writes the angle
        // within one turn and reads the extremes from that.
        QTest::newRow("wave button turns the angle")
            << ReflectionMember::Command6 << false
            << Texts{{Field::GammaModulus, "0.5"}, {Field::GammaAngle, "-1.5707963267949"}}
            << Texts{{Field::Resistance, "0.6"}, {Field::Reactance, "-0.8"}, {Field::Conductance, "0.6"},
                   {Field::Susceptance, "0.8"}, {Field::GammaAngle, "4.71238898038469"}, {Field::Vswr, "3"},
                   {Field::MaximumDistance, "0.375"}, {Field::MinimumDistance, "0.125"}};
        QTest::newRow("angle not a number")
            << ReflectionMember::Command11 << false << Texts{{Field::GammaModulus, "0.5"}, {Field::GammaAngle, "--1"}}
            << Texts{};
    }
    void reflection()
    {
        QFETCH(ReflectionMember, member);
        QFETCH(bool, layeredOn);
        QFETCH(Texts, in);
        QFETCH(Texts, out);
        Lesson l = startLesson();
        // PointA stands for "under way"; no other non-Off step is tried.
        l.layered.lastStep = layeredOn ? LayeredStep::PointA : LayeredStep::Off;
        enter(l, in);
        auto pending = reflectionUpdate(l, member);
        QCOMPARE(pending.has_value(), !out.empty());
        if (!pending)
            return;
        pending->commit();
        expectTexts(l.fields, out);
    }

    void tracking_data()
    {
        QTest::addColumn<double>("dx"); // from the centre, in the chart's radii
        QTest::addColumn<double>("dy"); // upward
        QTest::addColumn<bool>("picked");
        QTest::addColumn<Texts>("out");
        // 0.5 to the right is Γ = 0.5∠0, so z = 3 and the VSWR is 3.
        QTest::newRow("halfway to the right")
            << 0.5 << 0.0 << false
            << Texts{{Field::GammaModulus, "=0.5"}, {Field::GammaAngle, "=0"}, {Field::Resistance, "=3"},
                   {Field::Reactance, "=0"}, {Field::Vswr, "=3"}};
        // On the vertical through the centre the angle shown (0 here) stays.
        QTest::newRow("halfway down keeps the angle shown")
            << 0.0 << -0.5 << false
            << Texts{{Field::GammaModulus, "=0.5"}, {Field::GammaAngle, "=0"}, {Field::Resistance, "=3"},
                   {Field::Vswr, "=3"}};
        QTest::newRow("held point does not follow") << 0.5 << 0.0 << true << Texts{};
        QTest::newRow("the centre itself") << 0.0 << 0.0 << false << Texts{};
        // hypot(0.8, 0.8) ≈ 1.13 radii, which lies outside the unit circle.
        QTest::newRow("beyond the rim") << 0.8 << 0.8 << false << Texts{};
    }
    void tracking()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, picked);
        QFETCH(Texts, out);
        Lesson l = startLesson();
        if (picked)
            l.togglePoint();
        // Offsets in radii become window coordinates. dy is subtracted because the window's y
        // grows downward while dy counts upward.
        auto pending = trackedPoint(l, kChartCentre + dx * kChartRadius, kChartCentre - dy * kChartRadius);
        QCOMPARE(pending.has_value(), !out.empty());
        if (!pending)
            return;
        pending->commit();
        expectTexts(l.fields, out);
    }

    void lineTransformation_data()
    {
        QTest::addColumn<Texts>("in");
        QTest::addColumn<int>("result");
        QTest::addColumn<Texts>("out");
        QTest::addColumn<double>("fuj");
        // An eighth of a wavelength turns Γ = 0.5 by −90°: z = 0.6 − j0.8.
        QTest::newRow("an eighth of a wavelength")
            << Texts{{Field::GammaModulus, "0.5"}, {Field::GammaAngle, "0"}, {Field::LineLength, "0.125"}}
            << int(Transformation::Moved)
            << Texts{{Field::TransformedResistance, "0.6"}, {Field::TransformedReactance, "-0.8"}} << -kPi / 2;
        // Γ = 0 stays at the centre, so z = 1 + j0. fuj still takes the rotated angle 1 − 0.3·4π.
        QTest::newRow("the centre stays on the axis")
            << Texts{{Field::GammaModulus, "0"}, {Field::GammaAngle, "1"}, {Field::LineLength, "0.3"}}
            << int(Transformation::Moved)
            << Texts{{Field::TransformedResistance, "=1"}, {Field::TransformedReactance, "=0"}} << 1 - 0.3 * 4 * kPi;
        // Γ = 1 has no finite z, so the transformed fields stay at their zero text and fuj stays
        // 0.
        QTest::newRow("the open circuit has no impedance")
            << Texts{{Field::GammaModulus, "1"}, {Field::GammaAngle, "0"}, {Field::LineLength, "0"}}
            << int(Transformation::Unchanged)
            << Texts{{Field::TransformedResistance, "=0"}, {Field::TransformedReactance, "=0"}} << 0.0;
        QTest::newRow("length not a number")
            << Texts{{Field::LineLength, "1/8"}} << int(Transformation::Unread)
            << Texts{{Field::TransformedResistance, "=0"}, {Field::TransformedReactance, "=0"}} << 0.0;
    }
    void lineTransformation()
    {
        QFETCH(Texts, in);
        QFETCH(int, result);
        QFETCH(Texts, out);
        QFETCH(double, fuj);
        Lesson l = startLesson();
        enter(l, in);
        // The enum result is cast to int to match the int column.
        QCOMPARE(int(smith::lineTransformation(l)), result);
        expectTexts(l.fields, out);
        // The expected angles come from kPi, the same constant the code uses, so the two values
        // agree.
        QCOMPARE(l.lastAngle, fuj);
        // A construction is shown exactly when the point moved, not when it stayed Unchanged or
        // its length was Unread.
        QCOMPARE(l.constructionShown(), result == int(Transformation::Moved));
        // LineLength is marked only when its text could not be read. The other two results leave
        // it unmarked.
        QCOMPARE(l.fields.mark(Field::LineLength) == Refusal::NotANumber, result == int(Transformation::Unread));
    }
};

// The tests run without a QApplication, and the moc include supplies this file's Q_OBJECT
// meta-object.
QTEST_APPLESS_MAIN(TestPointUpdate)
#include "tst_point_update.moc"
