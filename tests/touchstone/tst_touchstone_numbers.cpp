// The reader's numbers and angles: every number it reads has the value
// std::from_chars gives, bit for bit, whichever way the reader takes it (a
// plain line, a line with tabs, the last bytes of a file, a large file), for
// edge cases, many generated numbers and every number of the shipped files;
// and the cosine and sine of an angle in degrees are within two ulps of a long
// double reference, exact at whole quarter turns.
#include "number.h"
#include "touchstone.h"

#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace smith::touchstone;
namespace fs = std::filesystem;

namespace {

// The four outcomes a token can have: a value as from_chars reads it, a zero for a value too small
// for a double, a read that fails as out of range, and a read that fails as not a number.
enum class Expect { Value, Zero, OutOfRange, NotNumber };

// What from_chars makes of a token, by the reader's rules: a "+" in front is
// allowed (also before a "-"), a value too small for a double is zero.
Expect oracle(const std::string &token, double &value)
{
    // Only one leading "+" is dropped, so "+-2.5" becomes "-2.5" and a lone "+" becomes empty,
    // which the mantissa check below turns down.
    std::string t = token;
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    // from_chars also takes inf, nan and forms the reader does not: only
    // digits with at most one point, then an exponent.
    const std::size_t sign = !t.empty() && t[0] == '-' ? 1 : 0;
    // Without an exponent letter, find_first_of gives npos and min clamps it to the size, so the
    // mantissa runs to the end; for "-1.5E+3", sign is 1, mantissaEnd is 4 and the mantissa is
    // "1.5".
    const std::size_t mantissaEnd = std::min(t.find_first_of("eE"), t.size());
    const std::string m = t.substr(sign, mantissaEnd - sign);
    // find and rfind of '.' agree only when there is at most one point, so "5." and ".5" pass
    // while "1.2.3", "-", "--1" and "e5" (whose mantissa is empty) are not numbers.
    if (m.empty() || m == "." || m.find_first_not_of("0123456789.") != std::string::npos || m.find('.') != m.rfind('.'))
        return Expect::NotNumber;
    // After the letter there may be one sign, then at least one digit and nothing else, so "1e",
    // "1e-" and "1e5.5" are not numbers.
    if (mantissaEnd != t.size()) {
        std::string e = t.substr(mantissaEnd + 1);
        if (!e.empty() && (e[0] == '+' || e[0] == '-'))
            e.erase(0, 1);
        if (e.empty() || e.find_first_not_of("0123456789") != std::string::npos)
            return Expect::NotNumber;
    }
    // from_chars runs only on tokens that passed the checks above, so its own spellings such as
    // inf and nan never reach it; the general format takes a token with or without an exponent.
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (r.ptr != t.data() + t.size())
        return Expect::NotNumber;
    // The error alone does not say which way the value left the range: strtod gives infinity for
    // "1.8e308", which is OutOfRange, and a zero or tiny value for "1e-400", which is Zero.
    if (r.ec == std::errc::result_out_of_range) {
        // Too small or too large for a double: strtod says which.
        const double v = std::strtod(t.c_str(), nullptr);
        value = 0;
        // The expected zero has no sign of its own; the callers compare it with copysign(0.0,
        // got), so either zero passes.
        return std::isinf(v) ? Expect::OutOfRange : Expect::Zero;
    }
    return Expect::Value;
}

// This compares bit patterns, so -0.0 and 0.0 differ, which == would not tell apart.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

QString bits(double v)
{
    char buf[40];
    // Seventeen significant digits tell any two doubles apart, so a failure message shows exactly
    // which double was read; 40 bytes hold the longest form, such as "-2.2250738585072014e-308".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

// The ways a value reaches the reader: a line among others (split at its
// spaces), the same with tabs, and the last line of the text with nothing
// after it.
enum class Place { Plain, Tabs, LastLine };

// The token becomes the real part of the second data line, which is the third line of the text,
// the line the error messages name.
std::string oneportWith(const std::string &token, Place place)
{
    // "1 0 0" gives the token a data line before it, so the token is never the first value the
    // reader meets.
    std::string text = "# Hz S RI R 50\n1 0 0\n";
    text += place == Place::Tabs ? "2\t" + token + "\t0" : "2 " + token + " 0";
    if (place != Place::LastLine)
        text += "\n3 0 0\n" + std::string(100, ' ') + "\n";
    return text;
}

std::vector<std::string> generatedNumbers(std::size_t count)
{
    // The seed is fixed, so every run gets the same numbers, and the first 100000 numbers from
    // manyInOneFile are the first 100000 from generatedAsFromChars.
    std::mt19937_64 rng(20260513);
    // Returns a number from 0 to n - 1.
    auto below = [&](std::uint64_t n) { return std::uint64_t(rng() % n); };
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        std::string s;
        // One number in three is negative, and none starts with "+".
        if (below(3) == 0)
            s += '-';
        // Most numbers have 1 to 17 digits; one in four has up to 25, more than a double can hold,
        // so rounding decides the result.
        const int digits = 1 + int(below(below(4) == 0 ? 25 : 17));
        const int point = below(5) == 0 ? -1 : int(below(std::uint64_t(digits) + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                s += '.';
            // Leading and trailing zeros and runs of nines are where
            // rounding goes wrong first.
            const std::uint64_t kind = below(10);
            // Nine times in ten this is a random digit, which may itself be 0 or 9, so about 19%
            // of the digits are zeros and 19% are nines.
            s += kind == 0 ? '0' : kind == 1 ? '9' : char('0' + below(10));
        }
        if (point == digits)
            s += '.';
        // Half the numbers get an exponent, with either letter case and no sign, a "-" or a "+",
        // each in about a third of cases.
        if (below(2) == 0) {
            s += below(2) ? 'e' : 'E';
            const std::uint64_t sign = below(3);
            if (sign == 1)
                s += '-';
            else if (sign == 2)
                s += '+';
            // The exponent is mostly 0 to 29; one time in six it is up to 399, far enough to
            // overflow or underflow. One time in eight it gets a leading zero, as in "e07" or
            // "e00".
            const int e = below(6) == 0 ? int(below(400)) : int(below(30));
            if (below(8) == 0)
                s += '0';
            s += std::to_string(e);
        }
        out.push_back(s);
    }
    return out;
}

// The words of the data lines of a Touchstone file (not comments, option
// lines or keywords).
std::vector<std::string> numbersOfFile(const fs::path &path)
{
    // The file is read in binary, so CR LF files keep their '\r'; the stream's >> then drops it as
    // whitespace.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        // Everything from the first '!' on is a comment. When there is no '!', find gives npos and
        // the whole line is kept.
        line = line.substr(0, line.find('!'));
        std::istringstream words(line);
        std::string w;
        // The whole line is skipped when its first word begins with '#' (the option line) or '['
        // (a keyword); a blank line gives no word and is skipped too.
        if (!(words >> w) || w[0] == '#' || w[0] == '[')
            continue;
        do
            out.push_back(w);
        while (words >> w);
    }
    return out;
}

// The cosine and sine in long double: the angle less its nearest whole
// quarter turns (exact), its sine and cosine, then turned back by the sum
// formulas, so that no error of pi grows near the zeros.
void reference(double deg, long double &c, long double &s)
{
    // fmod is exact, so reducing to the open range (-360, 360) adds no error; the result keeps the
    // angle's sign.
    const long double r = std::fmod(static_cast<long double>(deg), 360.0L);
    // q is the nearest whole number of quarter turns, from -4 to 4, so x lies within 45 degrees of
    // zero. For 135, q is 2 (nearbyint rounds the half to even) and x is -45 degrees.
    const long double q = std::nearbyint(r / 90);
    const long double x = (r - 90 * q) * (3.14159265358979323846264338327950288L / 180);
    static const int quarter[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}; // cos, sin of 0, 90, 180, 270
    // The double modulo maps negative counts into 0..3, so q = -1 picks row 3 (270 degrees: cos 0,
    // sin -1).
    const int *t = quarter[(static_cast<int>(q) % 4 + 4) % 4];
    // The sum formulas use cos and sin of an exact quarter turn, so they only swap and negate the
    // two values and add no rounding. For 135 degrees, c = -cos(-45°).
    c = std::cos(x) * t[0] - std::sin(x) * t[1];
    s = std::sin(x) * t[0] + std::cos(x) * t[1];
}

// The error of v in units of the last place of the exact value.
double ulps(double v, long double ref)
{
    const double r = std::abs(double(ref));
    // unit is the spacing of doubles at |ref|: 2^(e-52) for a normal value with exponent e (0.7
    // gives 2^-53), and the subnormal spacing 2^-1074 below the smallest normal.
    const double unit = r < 0x1p-1022 ? 0x1p-1074 : std::ldexp(1.0, std::ilogb(r) - 52);
    // The difference is taken in long double, so the reference's extra digits count.
    return double(std::abs(static_cast<long double>(v) - ref) / unit);
}

} // namespace

// This lets Expect be a QTest column and be read with QFETCH.
Q_DECLARE_METATYPE(Expect)

class TstTouchstoneNumbers : public QObject
{
    Q_OBJECT

private slots:
    void edgeCases_data();
    void edgeCases();
    void generatedAsFromChars();
    void manyInOneFile();
    void shippedFilesAsFromChars();
    void anglesExact_data();
    void anglesExact();
    void anglesWithinTwoUlps();
};

void TstTouchstoneNumbers::edgeCases_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<Expect>("expect");
    // Short names keep each row on one line.
    const auto v = Expect::Value, z = Expect::Zero, big = Expect::OutOfRange, no = Expect::NotNumber;
    // clang-format off
    QTest::newRow("zero") << "0" << v;
    // from_chars gives -0.0 here, and sameBits makes the reader keep the sign.
    QTest::newRow("minus zero") << "-0" << v;
    QTest::newRow("plus") << "+1" << v;
    QTest::newRow("plus minus") << "+-2.5" << v;
    QTest::newRow("point first") << ".5" << v;
    QTest::newRow("point last") << "5." << v;
    QTest::newRow("minus point first") << "-.25" << v;
    QTest::newRow("exponent with plus") << "1.5E+3" << v;
    QTest::newRow("exponent with leading zeros") << "4.49233e-007" << v;
    // The rows on either side of 1e22 and 1e-22 straddle the largest power of ten that a double
    // holds exactly.
    QTest::newRow("ten to the 22") << "1e22" << v;
    QTest::newRow("ten to the 23") << "1e23" << v;
    QTest::newRow("ten to the -22") << "1e-22" << v;
    QTest::newRow("ten to the -23") << "1e-23" << v;
    QTest::newRow("2^53") << "9007199254740992" << v;
    // 2^53 + 1 is not a double. It lies halfway between 2^53 and 2^53 + 2 and rounds to the even
    // one, 2^53.
    QTest::newRow("2^53 + 1") << "9007199254740993" << v;
    QTest::newRow("2^53 + 1 with a point") << "900719925474099.3" << v;
    QTest::newRow("16 digits") << "1234567890123456" << v;
    QTest::newRow("17 digits") << "12345678901234567" << v;
    QTest::newRow("19 digits") << "1234567890123456789" << v;
    QTest::newRow("20 digits") << "12345678901234567890" << v;
    QTest::newRow("19 digits after the point") << "0.1234567890123456789" << v;
    QTest::newRow("40 digits") << "1234567890123456789012345678901234567890" << v;
    QTest::newRow("many leading zeros") << "0000000000000000000000001.5" << v;
    QTest::newRow("many zeros after the point") << "0.0000000000000000000000000123" << v;
    QTest::newRow("trailing zeros beyond 19 digits") << "1.00000000000000000000000000" << v;
    QTest::newRow("one third, 17 digits") << "0.33333333333333331" << v;
    // The digits after the point put this just above halfway, so it must round up to 2^53 + 2, not
    // to even.
    QTest::newRow("halfway case") << "9007199254740993.0000000000001" << v;
    QTest::newRow("0.1 + 0.2") << "0.30000000000000004" << v;
    QTest::newRow("a CST angle") << "-179.999999999949" << v;
    QTest::newRow("an HFSS value") << "3.16875439357991E-06" << v;
    QTest::newRow("an analyzer's value") << "-5.759789598330021E-1" << v;
    QTest::newRow("17 digits, power of ten beyond 22") << "1.2345678901234567e-30" << v;
    QTest::newRow("16 digits, power of ten -23") << "-9.329912345678901E-8" << v;
    QTest::newRow("a mantissa above 2^53") << "9.876543210987654E-1" << v;
    QTest::newRow("a 9 first, padded above 2^53") << "-90.1445" << v;
    QTest::newRow("a 9 first, 15 digits") << "99.9999999999999" << v;
    QTest::newRow("a 9 first, 16 digits") << "9.999999999999999" << v;
    QTest::newRow("19 digits above 2^63") << "9999999999999999999" << v;
    QTest::newRow("19 digits, a small power of ten") << "9999999999999999999e-300" << v;
    QTest::newRow("halfway with a power of ten below zero") << "90071992547409930e-1" << v;
    QTest::newRow("halfway with a power of ten above zero") << "1801439850948199e1" << v;
    QTest::newRow("halfway above 2^55") << "36028797018963972e0" << v;
    QTest::newRow("just above halfway") << "9007199254740993.00001" << v;
    QTest::newRow("rounds to the largest double") << "1.7976931348623158e308" << v;
    QTest::newRow("just below the smallest normal") << "2.2250738585072011e-308" << v;
    QTest::newRow("largest double") << "1.7976931348623157e308" << v;
    QTest::newRow("smallest normal") << "2.2250738585072014e-308" << v;
    QTest::newRow("smallest subnormal") << "4.9406564584124654e-324" << v;
    // Underflow is read as zero, not as an error.
    QTest::newRow("below the smallest subnormal") << "1e-400" << z;
    QTest::newRow("below, negative") << "-2e-350" << z;
    // Above the largest double, from_chars reports out of range, and the reader must fail with the
    // message checked in edgeCases.
    QTest::newRow("above the largest double") << "1.8e308" << big;
    QTest::newRow("far above") << "1e999" << big;
    // Zero stays zero whatever its exponent, so this row is a value and not out of range.
    QTest::newRow("huge exponent of zero") << "0e99999" << v;
    QTest::newRow("an exponent of five digits") << "1e00005" << v;
    QTest::newRow("an exponent of many digits") << "1e-000000000000000000022" << v;
    QTest::newRow("one digit") << "7" << v;
    QTest::newRow("eight digits") << "12345678" << v;
    QTest::newRow("nine digits") << "123456789" << v;
    QTest::newRow("15 digits with a point in 16 bytes") << "1234567.12345678" << v;
    QTest::newRow("16 digits with a point") << "12345678.12345678" << v;
    QTest::newRow("16 digits with a point, above 2^53") << "9.999999999999999" << v;
    QTest::newRow("a point after 15 digits") << "123456789012345.5" << v;
    QTest::newRow("a point after 16 digits") << "1234567890123456.5" << v;
    QTest::newRow("minus zero with a point") << "-0.000" << v;
    QTest::newRow("a lone zero") << "0" << v;
    QTest::newRow("a lone minus zero") << "-0" << v;
    QTest::newRow("a lone zero with a plus") << "+0" << v;
    QTest::newRow("a lone minus zero after a plus") << "+-0" << v;
    QTest::newRow("two zeros") << "00" << v;
    // from_chars would stop after the "0"; the oracle's digit check refuses the token first.
    QTest::newRow("zero, then a letter") << "0x" << no;
    QTest::newRow("a point, then an exponent") << "5.e3" << v;
    QTest::newRow("a point and a large power of ten") << "1.5e300" << v;
    QTest::newRow("a point and a small power of ten") << "-2.5e-300" << v;
    QTest::newRow("a point and 10^-22 with 16 digits") << "1.234567890123456e-6" << v;
    QTest::newRow("a sign alone") << "-" << no;
    QTest::newRow("plus alone") << "+" << no;
    QTest::newRow("two minus signs") << "--1" << no;
    QTest::newRow("point alone") << "." << no;
    QTest::newRow("exponent without digits") << "1e" << no;
    QTest::newRow("exponent sign without digits") << "1e-" << no;
    QTest::newRow("exponent alone") << "e5" << no;
    QTest::newRow("two points") << "1.2.3" << no;
    QTest::newRow("a point in the exponent") << "1e5.5" << no;
    QTest::newRow("inf") << "inf" << no;
    QTest::newRow("nan") << "nan" << no;
    QTest::newRow("hexadecimal") << "0x10" << no;
    QTest::newRow("decimal comma") << "1,5" << no;
    QTest::newRow("letters after digits") << "12abc" << no;
    QTest::newRow("letters after the exponent") << "1e5x" << no;
    QTest::newRow("a full-width digit") << "1\xEF\xBC\x92" << no;
    // clang-format on
}

void TstTouchstoneNumbers::edgeCases()
{
    QFETCH(QString, token);
    QFETCH(Expect, expect);
    const std::string t = token.toStdString();
    double fromChars = 0;
    // The oracle must give the row's expectation first, so a wrong row fails here rather than in
    // the reader.
    QCOMPARE(oracle(t, fromChars), expect);
    for (Place place : {Place::Plain, Place::Tabs, Place::LastLine}) {
        const ReadResult r = readText(oneportWith(t, place), "numbers.s1p");
        // The place appears in failure messages as its number: 0 plain, 1 tabs, 2 last line.
        const QString where = QString(" (place %1)").arg(int(place));
        switch (expect) {
        case Expect::Value:
        case Expect::Zero: {
            QVERIFY2(r.ok, qPrintable(QString::fromStdString(r.message) + where));
            // The token is the real part of the value on the second data line.
            const double got = r.network.at(1, 0, 0).real();
            // For Zero, copysign(0.0, got) has the same bits as got whenever got is a zero of
            // either sign, so either sign passes.
            QVERIFY2(sameBits(got, expect == Expect::Zero ? std::copysign(0.0, got) : fromChars),
                qPrintable(bits(got) + " against from_chars' " + bits(fromChars) + where));
            if (expect == Expect::Zero)
                QCOMPARE(got, 0.0);
            break;
        }
        case Expect::OutOfRange:
            QVERIFY(!r.ok);
            QCOMPARE(QString::fromStdString(r.message), "numbers.s1p:3: the number \"" + token + "\" is out of range");
            break;
        case Expect::NotNumber:
            QVERIFY(!r.ok);
            QCOMPARE(QString::fromStdString(r.message), "numbers.s1p:3: \"" + token + "\" is not a number");
            break;
        }
    }
}

// Each generated number read as a word alone, against from_chars by the
// reader's rules.
void TstTouchstoneNumbers::generatedAsFromChars()
{
    const std::vector<std::string> numbers = generatedNumbers(300000);
    for (const std::string &n : numbers) {
        double expected = 0;
        const Expect e = oracle(n, expected);
        // The generator only writes numbers in the reader's grammar, so a token the oracle turns
        // down means the two disagree.
        QVERIFY2(e != Expect::NotNumber, n.c_str());
        double got = 0;
        // The token is read on its own, with no file around it.
        const detail::Number st = detail::parseNumber(n, got);
        // For overflow, only the status is checked, not the value.
        if (e == Expect::OutOfRange) {
            QVERIFY2(st == detail::Number::OutOfRange, n.c_str());
            continue;
        }
        QVERIFY2(st == detail::Number::Ok, n.c_str());
        QVERIFY2(sameBits(got, e == Expect::Zero ? std::copysign(0.0, got) : expected),
            qPrintable(QString::fromStdString(n) + ": " + bits(got) + " against " + bits(expected)));
    }
}

// A file of 50,000 lines of generated numbers, in memory and from disk (read
// in pieces): every value as from_chars has it.
void TstTouchstoneNumbers::manyInOneFile()
{
    // 100000 numbers make at most 50000 lines of two values each. A pair with an out-of-range
    // member is dropped whole, since one such number fails the whole read.
    std::vector<std::string> numbers = generatedNumbers(100000);
    std::vector<double> expected;
    std::string text = "# Hz S RI R 50\n";
    for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) {
        double a = 0, b = 0;
        if (oracle(numbers[k], a) == Expect::OutOfRange || oracle(numbers[k + 1], b) == Expect::OutOfRange)
            continue;
        expected.push_back(a);
        expected.push_back(b);
        // The first word is the running count of values (2, 4, 6, ...), which rises from line to
        // line. Lines where k is a multiple of 6, one in three, put four spaces after it instead
        // of one.
        text += std::to_string(expected.size()) + (k % 3 ? " " : "    ") + numbers[k] + " " + numbers[k + 1] + "\n";
    }
    QTemporaryDir dir;
    const std::string path = dir.filePath("many.s1p").toStdString();
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // The same text is checked as read from memory and as read from the file.
    for (const ReadResult &r : {readText(text, "many.s1p"), readFile(path)}) {
        QVERIFY2(r.ok, r.message.c_str());
        // Each point has two values, the real and the imaginary part.
        QCOMPARE(r.network.count() * 2, expected.size());
        for (std::size_t k = 0; k < r.network.count(); ++k) {
            const Complex v = r.network.at(k, 0, 0);
            const double want[2] = {expected[2 * k], expected[2 * k + 1]};
            const double got[2] = {v.real(), v.imag()};
            // Zeros are compared by value, so an underflow that comes out as either -0 or +0
            // passes.
            for (int part = 0; part < 2; ++part)
                if (!sameBits(got[part], want[part]) && !(want[part] == 0 && got[part] == 0))
                    QFAIL(qPrintable(
                        QString("line %1: %2 against %3").arg(k + 2).arg(bits(got[part]), bits(want[part]))));
        }
    }
}

// Every number in every Touchstone file shipped with scikit-rf and with
// these tests, as from_chars reads it.
void TstTouchstoneNumbers::shippedFilesAsFromChars()
{
    std::size_t files = 0, numbers = 0;
    for (const char *dir : {"/usr/lib/python3/dist-packages/skrf", TOUCHSTONE_DATA_DIR}) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec))
            continue;
        // The error_code forms report problems through ec instead of throwing.
        for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // With no '.', find_last_of gives npos and npos + 1 wraps to 0, so the extension is
            // the whole name.
            const std::string ext = name.substr(name.find_last_of('.') + 1);
            // Kept are "s", one or more digits, then "p", in either case, such as "s2p" or "S12P".
            // The first non-digit after index 0 must be the last character: "s1ap" has it at index
            // 2, not 3, and is skipped.
            if (!it->is_regular_file(ec) || ext.size() < 3 || (ext.front() != 's' && ext.front() != 'S')
                || (ext.back() != 'p' && ext.back() != 'P') || ext.find_first_not_of("0123456789", 1) != ext.size() - 1)
                continue;
            ++files;
            for (const std::string &n : numbersOfFile(it->path())) {
                double expected = 0;
                const Expect e = oracle(n, expected);
                // Only words that read as ordinary values are compared; zeros from underflow and
                // non-numbers are left out.
                if (e != Expect::Value)
                    continue;
                double got = 0;
                QVERIFY(detail::parseNumber(n, got) == detail::Number::Ok);
                QVERIFY2(sameBits(got, expected), qPrintable(QString::fromStdString(it->path().string() + ": " + n)));
                ++numbers;
            }
        }
    }
    QVERIFY(files > 0);
    // The counts go to the test log, so a run that found few files shows it.
    qInfo("%zu numbers of %zu files", numbers, files);
}

void TstTouchstoneNumbers::anglesExact_data()
{
    QTest::addColumn<double>("deg");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("s");
    // clang-format off
    QTest::newRow("0") << 0.0 << 1.0 << 0.0;
    // -0 must give a sine of +0 in bits, not -0.
    QTest::newRow("-0") << -0.0 << 1.0 << 0.0;
    QTest::newRow("-360") << -360.0 << 1.0 << 0.0;
    QTest::newRow("90") << 90.0 << 0.0 << 1.0;
    QTest::newRow("180") << 180.0 << -1.0 << 0.0;
    QTest::newRow("-180") << -180.0 << -1.0 << 0.0;
    QTest::newRow("270") << 270.0 << 0.0 << -1.0;
    QTest::newRow("-90") << -90.0 << 0.0 << -1.0;
    QTest::newRow("360") << 360.0 << 1.0 << 0.0;
    // 9e7 degrees is 10^6 quarter turns, a multiple of four, so cos is exactly 1.
    QTest::newRow("a million quarter turns") << 9e7 << 1.0 << 0.0;
    QTest::newRow("-450") << -450.0 << 0.0 << -1.0;
    // 4.14e9 / 360 is 11500000 whole turns.
    QTest::newRow("beyond a billion degrees") << 4.14e9 << 1.0 << 0.0;
    // This is 50000000 whole turns the negative way and then -90 more, so sin is -1.
    QTest::newRow("beyond a billion degrees, the other way") << -18000000090.0 << 0.0 << -1.0;
    // 2^60 quarter turns is a multiple of four; at this size a double is spaced far more than a
    // degree apart.
    QTest::newRow("2^60 quarter turns") << std::ldexp(90.0, 60) << 1.0 << 0.0;
    // clang-format on
}

// Whole quarter turns give exact zeros and ones, never -0.
void TstTouchstoneNumbers::anglesExact()
{
    QFETCH(double, deg);
    QFETCH(double, c);
    QFETCH(double, s);
    // Neither output can be 2, so an output that is never written fails the test.
    double gc = 2, gs = 2;
    detail::cosSinDegrees(deg, gc, gs);
    QVERIFY2(sameBits(gc, c) && sameBits(gs, s), qPrintable(bits(gc) + " " + bits(gs)));
}

// Angles as files have them (many digits, near 180, a few turns) and far
// larger ones within two ulps of the long double reference: whole turns are
// taken away exactly at any size.
void TstTouchstoneNumbers::anglesWithinTwoUlps()
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> turn(-360, 360);
    // Values near 180 degrees and tiny angles, with sines and cosines close to zero, are where an
    // error in pi shows most.
    std::vector<double> angles{45, -45, 30, 60, 135, 179.999999999996, -179.999999999949, 1e-300, 1e6, 1e6 + 0.5,
        123456789.123, 999999999.9, 4.49233e-7, 89.5037, -90.5563, 1e9 + 45, -2e9 - 0.25, 1e15 + 0.5, 3.6e20 + 45};
    for (int k = 0; k < 200000; ++k)
        angles.push_back(k % 4 == 0 ? std::ldexp(turn(rng), int(rng() % 60)) : turn(rng));
    double worst = 0, worstAt = 0;
    for (double deg : angles) {
        double c = 0, s = 0;
        detail::cosSinDegrees(deg, c, s);
        long double rc = 0, rs = 0;
        reference(deg, rc, rs);
        // The angle is scored by the worse of its cosine and sine.
        const double e = std::max(ulps(c, rc), ulps(s, rs));
        if (e > worst)
            worst = e, worstAt = deg;
    }
    // The message gives the worst error and, to all 17 digits, the angle where it happened.
    QVERIFY2(worst <= 2.0, qPrintable(QString("%1 ulp at %2 degrees").arg(worst).arg(bits(worstAt))));
}

QTEST_APPLESS_MAIN(TstTouchstoneNumbers)
#include "tst_touchstone_numbers.moc"
