// The point's fields as the lesson's text, without a window: what a field
// refuses and why, the mark the window shows, the results held back until
// all are known, and the standing wave read from the fields.
#include "fields.h"
#include "standing_wave_model.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace smith;

Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(std::string)

namespace {

// The window's side of the fields: what the lesson told it, in order.
struct Listener {
    std::vector<Field> written, marks;
    explicit Listener(Fields &f)
    {
        f.textWritten = [this](Field id) { written.push_back(id); };
        f.markChanged = [this](Field id) { marks.push_back(id); };
    }
};

} // namespace

class TestFields : public QObject
{
    Q_OBJECT

private slots:
    void refusal_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<double>("largest");
        QTest::addColumn<Refusal>("expected");
        const double turns = 4503599627370496.0; // 2^52, the angle's limit
        QTest::newRow("a number") << std::string("0.5") << 0.0 << Refusal::None;
        QTest::newRow("blanks around a number") << std::string(" 2 ") << 0.0 << Refusal::None;
        QTest::newRow("empty") << std::string() << 0.0 << Refusal::NotANumber;
        QTest::newRow("a lone point") << std::string(".") << 0.0 << Refusal::NotANumber;
        QTest::newRow("a comma for the point") << std::string("1,5") << 0.0 << Refusal::NotANumber;
        QTest::newRow("beyond a double") << std::string("1e999") << 0.0 << Refusal::NotANumber;
        QTest::newRow("just below the limit") << std::string("4503599627370495") << turns << Refusal::None;
        QTest::newRow("at the limit") << std::string("4503599627370496") << turns << Refusal::TooLarge;
        QTest::newRow("beyond the limit, negative") << std::string("-1e20") << turns << Refusal::TooLarge;
        QTest::newRow("large without a limit") << std::string("1e300") << 0.0 << Refusal::None;
        QTest::newRow("one past the length limit")
            << std::string(kFieldLengthLimit + 1, '1') << 0.0 << Refusal::TooLong;
        QTest::newRow("too long is said before too large")
            << std::string(kFieldLengthLimit + 1, '9') << turns << Refusal::TooLong;
        // Counted as the window counts: "é" is two bytes but one character.
        QTest::newRow("long in bytes, short in characters") << [] {
            std::string s;
            for (std::size_t i = 0; i < kFieldLengthLimit; ++i)
                s += "\xc3\xa9";
            return s;
        }() << 0.0 << Refusal::NotANumber;
    }
    void refusal()
    {
        QFETCH(std::string, text);
        QFETCH(double, largest);
        QFETCH(Refusal, expected);
        QCOMPARE(refusalOf(text, largest), expected);
        Fields f;
        f.setLargestMagnitude(Field::GammaAngle, largest);
        f.edited(Field::GammaAngle, text);
        QCOMPARE(f.value(Field::GammaAngle).has_value(), expected == Refusal::None);
        QCOMPARE(f.mark(Field::GammaAngle), Refusal::None); // value() only looks
        QCOMPARE(f.read(Field::GammaAngle).has_value(), expected == Refusal::None);
        QCOMPARE(f.mark(Field::GammaAngle), expected);
    }

    // A read marks every refused field, not only the first; an edit unmarks
    // the edited one alone, and the program's own write of the same text does not.
    void marks()
    {
        Fields f;
        Listener seen(f);
        f.edited(Field::GammaModulus, "abc");
        f.edited(Field::GammaAngle, "1");
        f.edited(Field::Resistance, "x");
        QVERIFY(!f.readAll({Field::GammaModulus, Field::GammaAngle, Field::Resistance}));
        QCOMPARE(f.mark(Field::GammaModulus), Refusal::NotANumber);
        QCOMPARE(f.mark(Field::GammaAngle), Refusal::None);
        QCOMPARE(f.mark(Field::Resistance), Refusal::NotANumber);
        QCOMPARE(seen.marks, (std::vector<Field>{Field::GammaModulus, Field::Resistance}));

        f.setText(Field::Resistance, "x");
        QCOMPARE(f.mark(Field::Resistance), Refusal::NotANumber);
        f.setText(Field::Conductance, "y");
        QVERIFY(!f.read(Field::Conductance));
        f.setText(Field::Conductance, "2");
        QCOMPARE(f.mark(Field::Conductance), Refusal::None);
        f.edited(Field::GammaModulus, "0.5");
        QCOMPARE(f.mark(Field::GammaModulus), Refusal::None);
        QCOMPARE(f.mark(Field::Resistance), Refusal::NotANumber);
        // A second read of a marked field changes nothing the window must show.
        seen.marks.clear();
        QVERIFY(!f.read(Field::Resistance));
        QVERIFY(seen.marks.empty());
        QCOMPARE(*f.readAll({Field::GammaModulus, Field::GammaAngle}), (std::vector<double>{0.5, 1}));
    }

    void pendingModulus_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<std::string>("text");
        QTest::newRow("inside") << 0.25 << std::string("0.25");
        QTest::newRow("above one") << 1.5 << std::string("1");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << std::string("1");
        QTest::newRow("just above one, shown as one") << 1.0000000000000002 << std::string("1");
        QTest::newRow("tiny negative") << -1e-20 << std::string("0");
    }
    // The modulus written by a handler is clamped into [0, 1] as its text.
    void pendingModulus()
    {
        QFETCH(double, v);
        QFETCH(std::string, text);
        Fields f;
        PendingTexts out(f);
        out.put(Field::GammaModulus, v);
        QVERIFY(out.ok());
        QCOMPARE(out.text(Field::GammaModulus), text);
        out.commit();
        QCOMPARE(f.text(Field::GammaModulus), text);
    }

    // Nothing reaches the fields before the commit; a later step reads an
    // earlier result back from its text; a value without text spoils the set.
    void pendingCommit()
    {
        Fields f;
        f.edited(Field::Resistance, "1");
        Listener seen(f);
        PendingTexts out(f);
        out.put(Field::Vswr, 1.0 / 3);
        out.put(Field::Resistance, 2.0);
        out.setText(Field::Vswr, "7");
        QCOMPARE(*out.value(Field::Vswr), 7.0);
        QCOMPARE(*out.read(Field::Resistance), 2.0);
        QCOMPARE(f.text(Field::Resistance), std::string("1"));
        QVERIFY(seen.written.empty());
        out.commit();
        // In the order first set, each written once.
        QCOMPARE(seen.written, (std::vector<Field>{Field::Vswr, Field::Resistance}));
        QCOMPARE(f.text(Field::Vswr), std::string("7"));

        PendingTexts spoiled(f);
        spoiled.put(Field::Reactance, std::nan(""));
        QVERIFY(!spoiled.ok());
        PendingTexts unread(f);
        f.edited(Field::Conductance, "?");
        QVERIFY(!unread.read(Field::Conductance));
        QVERIFY(!unread.ok());
        QCOMPARE(f.mark(Field::Conductance), Refusal::NotANumber);
    }

    // A result belongs to the point it was written for: setting the point
    // again where Γ is (to the last digits of its texts) keeps it, moving Γ
    // or losing it does not. The first texts belong to no point.
    void resultsOfThePoint_data()
    {
        QTest::addColumn<QString>("modulus");
        QTest::addColumn<QString>("angle");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the same texts") << "0.39624156292022"
                                        << "0.381494031112213" << true;
        QTest::newRow("the last digit of the angle") << "0.39624156292022"
                                                     << "0.381494031112214" << true;
        QTest::newRow("another point") << "0.39624156292022"
                                       << "0.3815" << false;
        QTest::newRow("the modulus without a number") << "abc"
                                                      << "0.381494031112213" << false;
    }

    void resultsOfThePoint()
    {
        QFETCH(QString, modulus);
        QFETCH(QString, angle);
        QFETCH(bool, kept);
        Fields f;
        f.forgetPoints();
        QVERIFY(!f.written(Field::GammaModulus));
        QVERIFY(!f.current(Field::MaximumDistance));
        PendingTexts first(f);
        first.setText(Field::GammaModulus, "0.39624156292022");
        first.setText(Field::GammaAngle, "0.381494031112213");
        first.setText(Field::Vswr, "2.31258310802822");
        first.commitPoint();
        f.setText(Field::MaximumDistance, "0.0303583304");
        QVERIFY(f.written(Field::GammaModulus) && f.current(Field::Vswr) && f.current(Field::MaximumDistance));

        PendingTexts again(f);
        again.setText(Field::GammaModulus, modulus.toStdString());
        again.setText(Field::GammaAngle, angle.toStdString());
        again.commitPoint();
        QCOMPARE(f.current(Field::MaximumDistance), kept);
        // What the setting wrote is the point's either way.
        QVERIFY(f.current(Field::GammaModulus) && f.current(Field::GammaAngle));
        // A caption cleared belongs to no point.
        f.clearResults({Field::MaximumDistance});
        QVERIFY(!f.current(Field::MaximumDistance) && !f.written(Field::MaximumDistance));
    }

    void standingWave_data()
    {
        QTest::addColumn<std::string>("m");
        QTest::addColumn<std::string>("dmax");
        QTest::addColumn<std::string>("dmin");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("a wave") << std::string("0.5") << std::string("0.125") << std::string("0.375") << true;
        QTest::newRow("matched, no wave to speak of")
            << std::string("0") << std::string("0") << std::string("0.25") << true;
        QTest::newRow("total reflection") << std::string("1") << std::string("0.5") << std::string("0") << true;
        QTest::newRow("modulus not a number") << std::string("a") << std::string("0.1") << std::string("0.35") << false;
        QTest::newRow("modulus above one as typed")
            << std::string("1.5") << std::string("0.1") << std::string("0.35") << false;
        QTest::newRow("dmax beyond half a wavelength")
            << std::string("0.5") << std::string("0.6") << std::string("0.1") << false;
        QTest::newRow("dmin negative") << std::string("0.5") << std::string("0.1") << std::string("-0.1") << false;
        QTest::newRow("caption not a number") << std::string("0.5") << std::string("—") << std::string("0.1") << false;
    }
    // The wave is read from the modulus field and the two captions.
    void standingWave()
    {
        QFETCH(std::string, m);
        QFETCH(std::string, dmax);
        QFETCH(std::string, dmin);
        QFETCH(bool, drawn);
        Fields f;
        f.edited(Field::GammaModulus, m);
        f.setText(Field::MaximumDistance, dmax);
        f.setText(Field::MinimumDistance, dmin);
        const auto w = smith::standingWave(f);
        QCOMPARE(w.has_value(), drawn);
        if (drawn) {
            QCOMPARE(w->m, std::stod(m));
            QCOMPARE(w->dmax, std::stod(dmax));
            QCOMPARE(w->dmin, std::stod(dmin));
        }
        QCOMPARE(f.mark(Field::GammaModulus), Refusal::None);
    }
};

QTEST_APPLESS_MAIN(TestFields)
#include "tst_fields.moc"
