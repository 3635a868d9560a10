/*
 * Checks the number text conversions. formatNumber turns a double into at most fifteen significant
 * digits, written plain or with an E exponent, and refuses values that are not finite. parseNumber
 * reads such text back and refuses anything else. cut10 and cut12 drop decimals before the result
 * is formatted. Each test pairs a _data table with a slot that fetches one row at a time. The
 * locale test switches both the C and the Qt locale to German and restores them before any check
 * can end the slot.
 */
#include "numtext.h"

#include <QLocale>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>

using namespace smith;

class TestNumText : public QObject
{
    Q_OBJECT
private slots:
    // These rows set the layout. The exponent form is used when the decimal exponent is -5 or
    // less, or 15 or more. The exponent keeps its sign and at least two digits, and trailing zeros
    // are dropped. For example, 0.00001234 shows as 1.234E-05 while 0.0001234 stays plain, and
    // 1.2345678901234567e20 rounds into 1.23456789012346E+20.
    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("half has a leading zero") << 0.5 << "0.5";
        QTest::newRow("fifteen digits") << 0.447213595499958 << "0.447213595499958";
        // sqrt(0.2) is 0.4472135954999579…, so rounding it to fifteen digits gives the same text
        // as the literal in the row above.
        QTest::newRow("rounded to fifteen") << std::sqrt(0.2) << "0.447213595499958";
        QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("tiny reactance") << 4.35252343124155e-12 << "4.35252343124155E-12";
        QTest::newRow("negative tiny") << -1e-10 << "-1E-10";
        QTest::newRow("exponent at -5") << 0.00001234 << "1.234E-05";
        QTest::newRow("no exponent at -4") << 0.0001234 << "0.0001234";
        QTest::newRow("1E+15") << 1e15 << "1E+15";
        QTest::newRow("just below 1E+15") << 999999999999999.0 << "999999999999999";
        QTest::newRow("large") << 1.2345678901234567e20 << "1.23456789012346E+20";
        QTest::newRow("three-digit exponent") << 1e-300 << "1E-300";
        QTest::newRow("integer") << 3.0 << "3";
        QTest::newRow("negative") << -0.8000000001 << "-0.8000000001";
        QTest::newRow("trailing zeros dropped") << 2.50 << "2.5";
        QTest::newRow("program pi") << 3.14159265358 << "3.14159265358";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        auto s = formatNumber(value);
        // This is checked first because the next line dereferences the optional.
        QVERIFY(s.has_value());
        QCOMPARE(QString::fromStdString(*s), text);
    }

    void formatRefusesNonFinite_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    }
    void formatRefusesNonFinite()
    {
        QFETCH(double, value);
        QVERIFY(!formatNumber(value).has_value());
    }

    // Under a locale whose decimal mark is a comma (the C library's and Qt's
    // default both) the text stays the program's: "." and no group marks.
    void numbersIgnoreTheLocale_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("thousands have no group mark") << 1234567.25 << "1234567.25";
        QTest::newRow("negative fraction") << -0.8000000001 << "-0.8000000001";
        QTest::newRow("exponent form") << 4.35252343124155e-12 << "4.35252343124155E-12";
        QTest::newRow("large") << 1.2345678901234567e20 << "1.23456789012346E+20";
    }
    void numbersIgnoreTheLocale()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // The name is copied into a string because the C library may overwrite the buffer that
        // setlocale returns on its next call.
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        const QLocale savedQt;
        // A failed setlocale changes nothing, and the Qt default has not been touched yet, so
        // skipping here leaves nothing to restore.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            QSKIP("the locale de_DE.UTF-8 is not installed (make deps generates it: localedef -i de_DE -f UTF-8 "
                  "de_DE.UTF-8)");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The locale is really in force: both libraries write a decimal comma.
        const bool commaInC = std::string(std::localeconv()->decimal_point) == ",";
        const bool commaInQt = QLocale().toString(0.5) == QLatin1String("0,5");
        // All results are taken while the German locale is in force, and every check waits until
        // both locales are restored. A failing QVERIFY returns from the slot at once, which would
        // leave the comma locale in place for the slots that follow.
        const auto shown = formatNumber(value);
        const auto read = parseNumber(text.toStdString());
        // This is the same text with each '.' turned into ',', such as 1234567,25.
        const auto comma = parseNumber(QString(text).replace('.', ',').toStdString());
        std::setlocale(LC_ALL, saved.c_str());
        QLocale::setDefault(savedQt);
        QVERIFY(commaInC);
        QVERIFY(commaInQt);
        QVERIFY(shown);
        QCOMPARE(QString::fromStdString(*shown), text);
        QVERIFY(read);
        QCOMPARE(*read, value);
        // A text without a '.' is unchanged by the replace and may still parse, so the comma form
        // is required to fail only for texts that hold a '.'.
        QVERIFY2(!comma || !text.contains('.'), "a decimal comma is not a number, whatever the locale");
    }

    // Accepted forms include a leading or trailing dot, either sign, an e or E exponent, and
    // blanks, tabs, carriage returns or line feeds around the number. An exponent too small for a
    // double reads as zero rather than failing.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "1" << 1.0;
        QTest::newRow("fraction") << "0.125" << 0.125;
        QTest::newRow("leading dot") << ".5" << 0.5;
        QTest::newRow("trailing dot") << "2." << 2.0;
        QTest::newRow("plus sign") << "+3" << 3.0;
        QTest::newRow("minus") << "-0.2" << -0.2;
        QTest::newRow("exponent") << "1e-3" << 0.001;
        QTest::newRow("capital exponent with sign") << "4.35252343124155E-12" << 4.35252343124155e-12;
        QTest::newRow("blanks around") << "  1.5\t" << 1.5;
        QTest::newRow("line feed after") << "0.5\n" << 0.5;
        QTest::newRow("carriage return and line feed after") << "0.5\r\n" << 0.5;
        QTest::newRow("line endings around") << "\r\n-2\r\n" << -2.0;
        QTest::newRow("underflow reads as zero") << "1e-400" << 0.0;
        QTest::newRow("many zeros then underflow") << "0.0000001e-330" << 0.0;
        QTest::newRow("largest") << "1.7976931348623157e308" << 1.7976931348623157e308;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        auto v = parseNumber(text.toStdString());
        QVERIFY2(v.has_value(), qPrintable(text));
        QCOMPARE(*v, value);
    }

    // Refused forms include lone signs and dots, half exponents, a decimal comma, nan and inf
    // spellings, hex, values such as 1e999 that overflow a double, inner blanks or line breaks, a
    // full-width digit, a d exponent and a doubled sign.
    void parseRejects_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *t :
            {"", " ", ".", "-", "+", "-.", "1e", "1e+", "e5", "1,5", "abc", "1.2.3", "nan", "NaN", "inf", "-inf",
                "infinity", "0x10", "1e999", "-1e999", "1 2", "１", "1d3", "--1", "0.\n5", "1\r2", "1e\n5"})
            QTest::newRow(*t ? t : "empty") << QString::fromUtf8(t);
    }
    void parseRejects()
    {
        QFETCH(QString, text);
        QVERIFY2(!parseNumber(text.toStdString()).has_value(), qPrintable(text));
    }

    // Judging by these rows, cut10 and cut12 keep 10 or 12 decimals and round toward minus
    // infinity. So 0.0795774715459477 loses its tail, while -0.80000000002 becomes -0.8000000001
    // and -1e-11 becomes -1E-10.
    void cut_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");
        QTest::newRow("positive drops decimals") << 0.0795774715459477 << 10 << "0.0795774715";
        QTest::newRow("twelve places") << 0.0795774715459477 << 12 << "0.079577471545";
        QTest::newRow("negative goes away from zero") << -0.80000000002 << 10 << "-0.8000000001";
        QTest::newRow("tiny negative") << -1e-11 << 10 << "-1E-10";
        QTest::newRow("exact value kept") << 0.6 << 10 << "0.6";
        QTest::newRow("zero") << 0.0 << 12 << "0";
        QTest::newRow("three") << 3.0 << 10 << "3";
    }
    void cut()
    {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(QString, text);
        // Only 10 and 12 places appear in the rows; any other count would go to cut12.
        const double v = places == 10 ? cut10(value) : cut12(value);
        QCOMPARE(QString::fromStdString(*formatNumber(v)), text);
    }
};

QTEST_APPLESS_MAIN(TestNumText)
#include "tst_numtext.moc"
