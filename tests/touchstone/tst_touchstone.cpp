// The Touchstone reader on small files of our own: each rule of the format,
// each fault with its line, the renormalized reflection, interpolation, the
// one-port writer, progress and cancelling, and lines cut between the pieces
// a large file is read in.
#include "touchstone.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <fstream>
#include <sys/stat.h>

using namespace smith::touchstone;

Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<Complex>)

namespace {

std::string dataFile(const QString &name) { return (QStringLiteral(TOUCHSTONE_DATA_DIR "/") + name).toStdString(); }

bool near(Complex a, Complex b, double tolerance = 1e-15) { return std::abs(a - b) <= tolerance; }

std::string oneport(std::size_t records, const char *newline)
{
    std::string text = std::string("# Hz S RI R 50") + newline;
    for (std::size_t k = 0; k < records; ++k)
        text += std::to_string(k + 1) + " 0.5 -0.25" + newline;
    return text;
}

void write(const QString &path, const std::string &text)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << text;
}

} // namespace

class TstTouchstone : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void renormalizes_data();
    void renormalizes();
    void readsNoiseData_data();
    void readsNoiseData();
    void renormalizesWholeMatrices();
    void interpolates_data();
    void interpolates();
    void writesOnePort();
    void reportsProgressAndCancels();
    void numbersLinesAcrossPieces_data();
    void numbersLinesAcrossPieces();
    void numbersMixedLineBreaks_data();
    void numbersMixedLineBreaks();
    void lineLongerThanPieces_data();
    void lineLongerThanPieces();
    void refusesLongLines_data();
    void refusesLongLines();
    void refusesWhatIsNotAFile_data();
    void refusesWhatIsNotAFile();
    void longWordsAreCut();
    void portImpedanceComments_data();
    void portImpedanceComments();
};

void TstTouchstone::reads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("ports");
    QTest::addColumn<QString>("version");
    QTest::addColumn<std::vector<double>>("hz");
    QTest::addColumn<std::vector<double>>("references");
    QTest::addColumn<int>("k"); // frequency index
    QTest::addColumn<int>("i"); // row, from 1
    QTest::addColumn<int>("j"); // column, from 1
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("im");

    using V = std::vector<double>;
    const double third = 1.0 / 3, c45 = 0.5 * std::cos(M_PI / 4);
    // clang-format off
    QTest::newRow("empty option line: GHz, S, MA, R 50") << "defaults.s1p" << 1 << "1.0" << V{1e9, 2e9} << V{50} << 0 << 1 << 1 << 0.0 << 0.5;
    QTest::newRow("option fields in any order, case and spacing") << "options_any_order.s1p" << 1 << "1.0" << V{1e8} << V{75} << 0 << 1 << 1 << 0.1 << 0.2;
    QTest::newRow("unit Hz") << "unit_hz.s1p" << 1 << "1.0" << V{1000} << V{50} << 0 << 1 << 1 << 0.1 << 0.0;
    QTest::newRow("unit kHz") << "unit_khz.s1p" << 1 << "1.0" << V{2000} << V{50} << 0 << 1 << 1 << 0.1 << 0.0;
    QTest::newRow("format DB, angle in degrees") << "format_db.s1p" << 1 << "1.0" << V{1e9} << V{50} << 0 << 1 << 1 << -0.1 << 0.0;
    QTest::newRow("format MA, angle in degrees") << "format_ma.s1p" << 1 << "1.0" << V{1e9} << V{50} << 0 << 1 << 1 << c45 << -c45;
    QTest::newRow("comments, tabs, blank lines, leading +, exponents") << "comments_tabs_exponents.s1p" << 1 << "1.0" << V{1e9, 2e9} << V{50} << 1 << 1 << 1 << 0.5 << -0.25;
    QTest::newRow("CR LF") << "crlf.s1p" << 1 << "1.0" << V{1e9, 2e9} << V{50} << 1 << 1 << 1 << 0.25 << 0.0;
    QTest::newRow("lone CR") << "lone_cr.s1p" << 1 << "1.0" << V{1e9, 2e9} << V{50} << 1 << 1 << 1 << 0.25 << 0.0;
    QTest::newRow("UTF-8 byte-order mark") << "bom.s1p" << 1 << "1.0" << V{1e9} << V{50} << 0 << 1 << 1 << 0.5 << 0.0;
    QTest::newRow("only the first option line counts") << "first_option_line.s1p" << 1 << "1.0" << V{1, 2} << V{50} << 1 << 1 << 1 << 0.25 << 0.0;
    QTest::newRow("a repeated frequency") << "repeated_frequency.s1p" << 1 << "1.0" << V{1e9, 1e9, 2e9} << V{50} << 1 << 1 << 1 << 0.4 << 0.0;
    QTest::newRow("two-port: S21 second") << "two_port_order.s2p" << 2 << "1.0" << V{1e9} << V{50, 50} << 0 << 2 << 1 << 0.21 << 0.0;
    QTest::newRow("two-port: S12 third") << "two_port_order.s2p" << 2 << "1.0" << V{1e9} << V{50, 50} << 0 << 1 << 2 << 0.12 << 0.0;
    QTest::newRow("two-port: noise block read past") << "two_port_noise.s2p" << 2 << "1.0" << V{1e9, 2e9, 2e9} << V{50, 50} << 2 << 2 << 2 << 0.3 << 0.0;
    QTest::newRow("three ports, row by row") << "three_port.s3p" << 3 << "1.0" << V{1e9, 2e9} << V{50, 50, 50} << 1 << 3 << 2 << 0.32 << 1.0;
    QTest::newRow("five ports, four pairs a line: S45") << "five_port.s5p" << 5 << "1.0" << V{1e9} << V(5, 50) << 0 << 4 << 5 << 0.45 << 0.0;
    QTest::newRow("five ports, four pairs a line: S54") << "five_port.s5p" << 5 << "1.0" << V{1e9} << V(5, 50) << 0 << 5 << 4 << 0.54 << 0.0;
    QTest::newRow("Z normalized to R, one-port") << "z_one_port.s1p" << 1 << "1.0" << V{1e9} << V{50} << 0 << 1 << 1 << 0.5 << 0.0;
    QTest::newRow("Y normalized to R, one-port") << "y_one_port.s1p" << 1 << "1.0" << V{1e9} << V{50} << 0 << 1 << 1 << 0.5 << 0.0;
    QTest::newRow("Z two-port, a shunt R: S11") << "z_two_port_shunt.s2p" << 2 << "1.0" << V{1e9} << V{50, 50} << 0 << 1 << 1 << -third << 0.0;
    QTest::newRow("Z two-port, a shunt R: S21") << "z_two_port_shunt.s2p" << 2 << "1.0" << V{1e9} << V{50, 50} << 0 << 2 << 1 << 2 * third << 0.0;
    QTest::newRow("Y two-port, a series R: S11") << "y_two_port_series.s2p" << 2 << "1.0" << V{1e9} << V{50, 50} << 0 << 1 << 1 << third << 0.0;
    QTest::newRow("H two-port, a series R: S21") << "h_two_port_series.s2p" << 2 << "1.0" << V{1e9} << V{50, 50} << 0 << 2 << 1 << 2 * third << 0.0;
    QTest::newRow("H two-port, a series R: S22") << "h_two_port_series.s2p" << 2 << "1.0" << V{1e9} << V{50, 50} << 0 << 2 << 2 << third << 0.0;
    QTest::newRow("G two-port, a series R: S12") << "g_two_port_series.s2p" << 2 << "1.0" << V{1e9} << V{50, 50} << 0 << 1 << 2 << 2 * third << 0.0;
    QTest::newRow("G two-port, a series R: S11") << "g_two_port_series.s2p" << 2 << "1.0" << V{1e9} << V{50, 50} << 0 << 1 << 1 << third << 0.0;
    QTest::newRow("1.1: per-port R on the option line") << "per_port_option_v11.s2p" << 2 << "1.1" << V{1e9} << V{50, 75} << 0 << 2 << 1 << 1.0 << 0.0;
    QTest::newRow("2.0: [Reference] on the next line, 12_21") << "v2_two_port.ts" << 2 << "2.0" << V{1e9, 2e9} << V{50, 75} << 0 << 1 << 2 << 0.12 << 0.0;
    QTest::newRow("2.0: a record over two lines") << "v2_two_port.ts" << 2 << "2.0" << V{1e9, 2e9} << V{50, 75} << 1 << 2 << 1 << 0.21 << 0.0;
    QTest::newRow("2.0: [Two-Port Data Order] 21_12") << "v2_order_21_12.s2p" << 2 << "2.0" << V{1e9} << V{50, 50} << 0 << 1 << 2 << 0.12 << 0.0;
    QTest::newRow("2.0: [Matrix Format] Lower, mirrored") << "v2_lower.ts" << 3 << "2.0" << V{1e9} << V(3, 50) << 0 << 1 << 3 << 0.31 << 0.0;
    QTest::newRow("2.0: [Matrix Format] Upper, mirrored") << "v2_upper.ts" << 3 << "2.0" << V{1e9} << V(3, 50) << 0 << 3 << 1 << 0.13 << 0.0;
    QTest::newRow("2.0: information block and noise data") << "v2_information_noise.ts" << 2 << "2.0" << V{1e9, 2e9} << V{50, 50} << 1 << 1 << 2 << 0.8 << 0.0;
    QTest::newRow("2.0: Z in ohms, a shunt R") << "v2_z_ohms.ts" << 2 << "2.0" << V{1e9} << V{25, 25} << 0 << 1 << 1 << -third << 0.0;
    QTest::newRow("2.0: H in ohms and siemens, a series R") << "v2_h_ohms.ts" << 2 << "2.0" << V{1e9} << V{25, 25} << 0 << 1 << 1 << third << 0.0;
    QTest::newRow("2.1: per-port R on the option line") << "v21_option_per_port.ts" << 3 << "2.1" << V{1e9} << V{50, 75, 100} << 0 << 3 << 2 << 0.32 << 0.0;
    // clang-format on
}

void TstTouchstone::reads()
{
    QFETCH(QString, file);
    QFETCH(int, ports);
    QFETCH(QString, version);
    QFETCH(std::vector<double>, hz);
    QFETCH(std::vector<double>, references);
    QFETCH(int, k);
    QFETCH(int, i);
    QFETCH(int, j);
    QFETCH(double, re);
    QFETCH(double, im);

    const ReadResult r = readFile(dataFile(file));
    QVERIFY2(r.ok, r.message.c_str());
    const Network &n = r.network;
    QCOMPARE(n.ports, ports);
    QCOMPARE(QString::fromStdString(n.version), version);
    QCOMPARE(n.frequencies, hz);
    QCOMPARE(n.references, references);
    QCOMPARE(n.s.size(), hz.size() * ports * ports);
    const Complex v = n.at(k, i - 1, j - 1);
    QVERIFY2(near(v, {re, im}), qPrintable(QString("S%1%2 = %3 %4j").arg(i).arg(j).arg(v.real()).arg(v.imag())));
}

void TstTouchstone::refuses_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("not a number") << "e_not_number.s1p" << 3 << "\"abc\" is not a number";
    QTest::newRow("nan is not a number") << "e_nan.s1p" << 2 << "\"nan\" is not a number";
    QTest::newRow("a number out of range") << "e_out_of_range.s1p" << 2 << "the number \"1e999\" is out of range";
    QTest::newRow("one-port record short") << "e_count_one_port.s1p" << 3 << "expected 3 numbers on this line, found 2";
    QTest::newRow("two-port record short") << "e_count_two_port.s2p" << 2 << "expected 9 numbers on this line, found 8";
    QTest::newRow("three-port row short") << "e_count_three_port.s3p" << 3 << "expected 6 numbers on this line, found 5";
    QTest::newRow("record cut by the end") << "e_record_cut.s3p" << 3 << "the record is cut short: 12 of 18 numbers";
    QTest::newRow("decibels beyond the largest double") << "e_db_out_of_range.s3p" << 3 << "a value of this record is out of range";
    QTest::newRow("frequency going down") << "e_frequency_down.s1p" << 4 << "the frequency 1.5 is lower than the one before";
    QTest::newRow("frequency going down, 2.0 two-port") << "e_frequency_down_v2.ts" << 8 << "the frequency 1 is lower than the one before";
    QTest::newRow("frequency below zero") << "e_negative_frequency.s1p" << 2 << "the frequency -1 is below zero";
    QTest::newRow("noise line short") << "e_noise_count.s2p" << 3 << "a line of noise parameters has 5 numbers, this one has 4";
    QTest::newRow("noise frequency going down") << "e_noise_frequency_down.s2p" << 6 << "the noise frequency 120 is lower than the one before";
    QTest::newRow("noise frequency below zero") << "e_noise_frequency_negative.s2p" << 4 << "the noise frequency -5 is below zero";
    QTest::newRow("unknown unit") << "e_unit.s1p" << 1 << "unknown option \"THz\" on the option line";
    QTest::newRow("format given twice") << "e_twice.s1p" << 1 << "the option line gives the format twice";
    QTest::newRow("reference zero") << "e_reference_zero.s1p" << 1 << "the reference resistance \"0\" is not a positive number";
    QTest::newRow("reference complex") << "e_reference_complex.s1p" << 1 << "the reference resistance \"(50+50j)\" is not a positive number";
    QTest::newRow("option references for another port count") << "e_option_references.s2p" << 1 << "the option line gives 3 reference resistances for 2 ports";
    QTest::newRow("per-port option references in 2.0") << "e_option_references_v20.ts" << 2 << "one reference resistance on the option line in version 2.0 (per-port references need [Reference] or version 2.1)";
    QTest::newRow("H of a one-port") << "e_h_one_port.s1p" << 1 << "H-parameters need a two-port";
    QTest::newRow("singular Z") << "e_singular_z.s1p" << 2 << "the Z-parameters of this record have no S-parameters (a singular matrix)";
    QTest::newRow("empty") << "e_empty.s1p" << 1 << "the file is empty";
    QTest::newRow("only comments") << "e_only_comments.s1p" << 2 << "no option line and no network data";
    QTest::newRow("no data") << "e_no_data.s1p" << 2 << "no network data";
    QTest::newRow("data before the option line") << "e_no_option_line.s1p" << 2 << "data before the option line (# <unit> <parameter> <format> R <n>)";
    QTest::newRow("control character") << "e_control_character.s1p" << 2 << "not a text file (control character 0x00)";
    QTest::newRow("not UTF-8") << "e_not_utf8.s1p" << 2 << "not a text file (a byte that is not UTF-8)";
    QTest::newRow("no .sNp name") << "e_no_port_count.txt" << 1 << "the name does not end in .sNp, so the number of ports is unknown (a file without [Version] takes it from the name)";
    QTest::newRow("keyword in version 1") << "e_keyword_without_version.s1p" << 2 << "keyword \"[Number of Ports]\" in a file without [Version] 2.0 or 2.1 on its first line";
    QTest::newRow("unknown version") << "e_version.ts" << 1 << "unknown version \"3.0\" (2.0 or 2.1)";
    QTest::newRow("[Version] not first") << "e_version_not_first.s1p" << 2 << "[Version] must be the first line that is not a comment";
    QTest::newRow("unknown matrix format") << "e_matrix_format.ts" << 4 << "unknown [Matrix Format] \"Diagonal\" (Full, Lower or Upper)";
    QTest::newRow("unknown data order") << "e_data_order.ts" << 4 << "unknown [Two-Port Data Order] \"12_12\" (12_21 or 21_12)";
    QTest::newRow("unknown keyword") << "e_unknown_keyword.ts" << 4 << "unknown keyword \"[Colour]\"";
    QTest::newRow("missing [Number of Ports]") << "e_missing_ports.ts" << 4 << "[Number of Ports] is missing before [Network Data]";
    QTest::newRow("missing [Number of Frequencies]") << "e_missing_frequencies.ts" << 4 << "[Number of Frequencies] is missing before [Network Data]";
    QTest::newRow("missing [Two-Port Data Order]") << "e_missing_order.ts" << 5 << "[Two-Port Data Order] is missing before [Network Data] (a two-port needs it)";
    QTest::newRow("missing [Number of Noise Frequencies]") << "e_missing_noise_count.ts" << 8 << "[Noise Data] without [Number of Noise Frequencies]";
    QTest::newRow("missing [End]") << "e_missing_end.ts" << 6 << "no [End] at the end of the file";
    QTest::newRow("fewer frequencies than declared") << "e_frequency_count.ts" << 8 << "the network data has 2 frequencies, [Number of Frequencies] says 3";
    QTest::newRow("more frequencies than declared") << "e_too_many_frequencies.ts" << 7 << "more network data than [Number of Frequencies] 1";
    QTest::newRow("two records on a line") << "e_record_overflow.ts" << 6 << "a record must start on a line of its own (the one before ends here)";
    QTest::newRow("[Reference] short") << "e_reference_count.ts" << 4 << "[Reference] needs 2 values, found 1";
    QTest::newRow("[Reference] before the ports") << "e_reference_before_ports.ts" << 3 << "[Reference] must follow [Number of Ports]";
    QTest::newRow("information block not closed") << "e_information_unclosed.ts" << 4 << "[Begin Information] without [End Information]";
    QTest::newRow("text after [End]") << "e_text_after_end.ts" << 8 << "text after [End]";
    // clang-format on
}

void TstTouchstone::refuses()
{
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, text);

    const std::string path = dataFile(file);
    const ReadResult r = readFile(path);
    QVERIFY(!r.ok);
    QVERIFY(!r.cancelled);
    QCOMPARE(r.line, line);
    QCOMPARE(
        QString::fromStdString(r.message), QString::fromStdString(path) + ":" + QString::number(line) + ": " + text);
    QVERIFY(r.network.frequencies.empty() && r.network.s.empty() && r.network.ports == 0);
}

void TstTouchstone::renormalizes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("port");
    QTest::addColumn<double>("z");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("im");
    // clang-format off
    QTest::newRow("same reference: the data as it is") << "three_port.s3p" << 2 << 50.0 << true << 0.22 << 0.0;
    QTest::newRow("one-port, 150 ohms seen from 75") << "z_one_port.s1p" << 1 << 75.0 << true << 1.0 / 3 << 0.0;
    QTest::newRow("50:75 transformer, port 1 in 50 ohms") << "per_port_option_v11.s2p" << 1 << 50.0 << true << -0.2 << 0.0;
    QTest::newRow("50:75 transformer, port 2 in 50 ohms") << "per_port_option_v11.s2p" << 2 << 50.0 << true << 0.2 << 0.0;
    QTest::newRow("50:75 transformer, port 1 in 75 ohms") << "per_port_option_v11.s2p" << 1 << 75.0 << true << -0.2 << 0.0;
    QTest::newRow("no port 0") << "three_port.s3p" << 0 << 50.0 << false << 0.0 << 0.0;
    QTest::newRow("no port 4 of three") << "three_port.s3p" << 4 << 50.0 << false << 0.0 << 0.0;
    QTest::newRow("reference 0") << "three_port.s3p" << 1 << 0.0 << false << 0.0 << 0.0;
    QTest::newRow("reference nan") << "three_port.s3p" << 1 << std::nan("") << false << 0.0 << 0.0;
    // clang-format on
}

void TstTouchstone::renormalizes()
{
    QFETCH(QString, file);
    QFETCH(int, port);
    QFETCH(double, z);
    QFETCH(bool, exists);
    QFETCH(double, re);
    QFETCH(double, im);

    const ReadResult r = readFile(dataFile(file));
    QVERIFY2(r.ok, r.message.c_str());
    const auto g = reflection(r.network, port, z);
    QCOMPARE(g.has_value(), exists);
    if (!exists)
        return;
    QCOMPARE(g->size(), r.network.count());
    QVERIFY2(
        near(g->front(), {re, im}, 1e-14), qPrintable(QString("%1 %2j").arg(g->front().real()).arg(g->front().imag())));
}

void TstTouchstone::readsNoiseData_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("nfMinDb");
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("rn");
    QTest::addColumn<int>("line");
    // clang-format off
    QTest::newRow("1.0: the first noise line") << "two_port_noise.s2p" << 2 << 0 << 1e9 << 0.5 << 0.1 << 45.0 << 0.2 << 6;
    QTest::newRow("1.0: the last noise line") << "two_port_noise.s2p" << 2 << 1 << 2e9 << 0.6 << 0.2 << 90.0 << 0.3 << 7;
    QTest::newRow("2.0: [Noise Data]") << "v2_information_noise.ts" << 2 << 1 << 2e9 << 0.6 << 0.2 << 90.0 << 12.0 << 17;
    QTest::newRow("a two-port without noise data") << "two_port_order.s2p" << 0 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0;
    QTest::newRow("a one-port") << "defaults.s1p" << 0 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0;
    // clang-format on
}

void TstTouchstone::readsNoiseData()
{
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(int, k);
    QFETCH(double, hz);
    QFETCH(double, nfMinDb);
    QFETCH(double, magnitude);
    QFETCH(double, degrees);
    QFETCH(double, rn);
    QFETCH(int, line);

    const ReadResult r = readFile(dataFile(file));
    QVERIFY2(r.ok, r.message.c_str());
    QCOMPARE(int(r.network.noise.size()), count);
    if (count == 0)
        return;
    const NoisePoint &p = r.network.noise[std::size_t(k)];
    QCOMPARE(p.frequency, hz);
    QCOMPARE(p.nfMinDb, nfMinDb);
    QVERIFY(near(p.gammaOpt, std::polar(magnitude, degrees * M_PI / 180)));
    QCOMPARE(p.rn, rn);
    QCOMPARE(p.line, line);
}

void TstTouchstone::renormalizesWholeMatrices()
{
    // A plain connection between a 50-ohm and a 75-ohm port, as power waves
    // see it: S11 = -S22 = (75 - 50)/(75 + 50), S21 = S12 = 2 sqrt(50 * 75)/125.
    // Seen from 60 ohms on both sides it is a perfect thru.
    const double s21 = 2 * std::sqrt(50.0 * 75.0) / 125;
    const std::string text
        = "# Hz S RI R 50 75\n1e9 0.2 0 " + std::to_string(s21) + " 0 " + std::to_string(s21) + " 0 -0.2 0\n";
    const ReadResult r = readText(text, "thru.s2p");
    QVERIFY2(r.ok, r.message.c_str());
    const auto s = renormalized(r.network, 60);
    QVERIFY(s);
    QCOMPARE(s->size(), std::size_t(4));
    QVERIFY(near((*s)[0], 0, 1e-6));
    QVERIFY(near((*s)[1], 1, 1e-6));
    QVERIFY(near((*s)[2], 1, 1e-6));
    QVERIFY(near((*s)[3], 0, 1e-6));

    // A series resistance of 30 ohms in 50-ohm references: at 25 ohms
    // S11 = S22 = 30/(30 + 50), S21 = S12 = 50/(30 + 50).
    const ReadResult series = readText("# Hz S RI R 50\n1 0.23076923076923078 0 0.76923076923076927 0 "
                                       "0.76923076923076927 0 0.23076923076923078 0\n",
        "series.s2p");
    QVERIFY2(series.ok, series.message.c_str());
    const auto t = renormalized(series.network, 25);
    QVERIFY(t);
    QVERIFY(near((*t)[0], 30.0 / 80, 1e-14));
    QVERIFY(near((*t)[1], 50.0 / 80, 1e-14));
    QVERIFY(near((*t)[2], 50.0 / 80, 1e-14));
    QVERIFY(near((*t)[3], 30.0 / 80, 1e-14));

    // Every port's diagonal element is the one-port reflection of that port.
    const ReadResult three = readFile(dataFile("v21_option_per_port.ts"));
    QVERIFY2(three.ok, three.message.c_str());
    const auto u = renormalized(three.network, 42);
    QVERIFY(u);
    for (int port = 1; port <= 3; ++port)
        QVERIFY(near((*u)[std::size_t((port - 1) * 3 + port - 1)], (*reflection(three.network, port, 42))[0], 1e-14));

    QVERIFY(!renormalized(three.network, 0));
    QVERIFY(!renormalized(three.network, std::nan("")));
}

void TstTouchstone::interpolates_data()
{
    QTest::addColumn<double>("f");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("im");
    // clang-format off
    QTest::newRow("first frequency") << 1.0 << true << 0.0 << 0.0;
    QTest::newRow("half way") << 1.5 << true << 0.5 << 1.0;
    QTest::newRow("a repeated frequency: its first value") << 2.0 << true << 1.0 << 2.0;
    QTest::newRow("after a repeated frequency: its last value") << 3.0 << true << 4.0 << 1.0;
    QTest::newRow("last frequency") << 4.0 << true << 5.0 << -1.0;
    QTest::newRow("below the range") << 0.5 << false << 0.0 << 0.0;
    QTest::newRow("above the range") << 4.5 << false << 0.0 << 0.0;
    QTest::newRow("nan") << std::nan("") << false << 0.0 << 0.0;
    // clang-format on
}

void TstTouchstone::interpolates()
{
    QFETCH(double, f);
    QFETCH(bool, inside);
    QFETCH(double, re);
    QFETCH(double, im);

    const std::vector<double> hz{1, 2, 2, 4};
    const std::vector<Complex> v{{0, 0}, {1, 2}, {3, 3}, {5, -1}};
    const auto g = interpolate(hz, v, f);
    QCOMPARE(g.has_value(), inside);
    if (inside)
        QVERIFY(near(*g, {re, im}));
}

void TstTouchstone::writesOnePort()
{
    const std::vector<double> hz{1e8, 1.5e8, 2e8};
    const std::vector<Complex> g{{0.1, -0.2}, {1.0 / 3, 0}, {-1e-300, 2.5}};
    const std::string text = writeOnePort(hz, g, 50);
    QCOMPARE(QString::fromStdString(text),
        QString("# Hz S RI R 50\n"
                "100000000 0.10000000000000001 -0.20000000000000001\n"
                "150000000 0.33333333333333331 0\n"
                "200000000 -1e-300 2.5\n"));
    // Read back bit for bit.
    const ReadResult r = readText(text, "written.s1p");
    QVERIFY2(r.ok, r.message.c_str());
    QCOMPARE(r.network.frequencies, hz);
    QCOMPARE(r.network.references, std::vector<double>{50});
    for (std::size_t k = 0; k < g.size(); ++k)
        QVERIFY(r.network.at(k, 0, 0) == g[k]);
}

void TstTouchstone::reportsProgressAndCancels()
{
    const std::string text = oneport(400000, "\n"); // about 6 MB
    std::vector<std::uint64_t> seen;
    ReadOptions watch;
    watch.progress = [&](std::uint64_t done, std::uint64_t total) {
        seen.push_back(done);
        return total == text.size();
    };
    ReadResult r = readText(text, "big.s1p", watch);
    QVERIFY2(r.ok, r.message.c_str());
    QCOMPARE(r.network.count(), std::size_t(400000));
    QVERIFY(seen.size() >= 5);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QCOMPARE(seen.back(), std::uint64_t(text.size()));

    int calls = 0;
    ReadOptions cancel;
    cancel.progress = [&](std::uint64_t, std::uint64_t) { return ++calls < 3; };
    r = readText(text, "big.s1p", cancel);
    QVERIFY(!r.ok);
    QVERIFY(r.cancelled);
    QCOMPARE(QString::fromStdString(r.message), QString("big.s1p: reading cancelled"));
    QVERIFY(r.network.frequencies.empty());

    QTemporaryDir dir;
    const QString path = dir.filePath("big.s1p");
    write(path, text);
    calls = 0;
    r = readFile(path.toStdString(), cancel);
    QVERIFY(r.cancelled && !r.ok && r.network.s.empty());
}

void TstTouchstone::numbersLinesAcrossPieces_data()
{
    QTest::addColumn<QString>("newline");
    QTest::newRow("LF") << "\n";
    QTest::newRow("CR LF") << "\r\n";
    QTest::newRow("lone CR") << "\r";
}

// A file of more than one piece (the reader takes 128 KiB at a time), with a
// line break across the boundary of the first piece and a fault on its last
// line: the line number is the same as in one piece.
void TstTouchstone::numbersLinesAcrossPieces()
{
    QFETCH(QString, newline);
    const std::string nl = newline.toStdString();
    const std::size_t piece = std::size_t(1) << 17;
    std::string text = "# Hz S RI R 50" + nl;
    int lines = 1;
    std::size_t k = 1;
    for (; text.size() < piece - 200; ++k, ++lines)
        text += std::to_string(k) + " 0.5 -0.25" + nl;
    // The first byte of a line break right at the end of the first piece.
    std::string record = std::to_string(k++) + " 0.5 -0.25";
    record.append(piece - 1 - text.size() - record.size(), ' ');
    text += record + nl;
    ++lines;
    for (int more = 0; more < 10; ++more, ++k, ++lines)
        text += std::to_string(k) + " 0.5 -0.25" + nl;
    QVERIFY(text.size() > piece);
    QCOMPARE(text[piece - 1], nl[0]);
    text += "999999999 0.5 oops" + nl;
    ++lines;
    const QString expected = QString(":%1: \"oops\" is not a number").arg(lines);

    const ReadResult inMemory = readText(text, "pieces.s1p");
    QCOMPARE(inMemory.line, lines);
    QVERIFY(QString::fromStdString(inMemory.message).endsWith(expected));

    QTemporaryDir dir;
    const QString path = dir.filePath("pieces.s1p");
    write(path, text);
    const ReadResult fromFile = readFile(path.toStdString());
    QCOMPARE(fromFile.line, lines);
    QCOMPARE(QString::fromStdString(fromFile.message), path + expected);
}

void TstTouchstone::numbersMixedLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("lone CRs before an LF") << "# Hz S RI R 50\r1 0.5 -0.25\r2 0.25 0.125\n3 -0.5 oops\n" << 4;
    QTest::newRow("a lone CR after a CR LF, an empty line")
        << "# Hz S RI R 50\r\n1 0.5 -0.25\r2 0.25 0.125\r\n\r3 -0.5 oops\r\n"
        << 5;
    QTest::newRow("a comment, a tab and a lone CR before an LF")
        << "# Hz S RI R 50\n1\t0.5 -0.25 ! first\r2 0.25 0.125\n3 -0.5 oops" << 4;
    QTest::newRow("comments at lone CRs, an empty line between LFs")
        << "! a\r! b\r# Hz S RI R 50\r1 0.5 -0.25\n\n2 0.25 0.125\r3 -0.5 oops\n"
        << 7;
}

// Lines broken at LF, CR LF and lone CR in one file, the other bytes of a
// line (a comment, a tab) coming before its break or not: every line keeps
// its number, from memory and from a file alike.
void TstTouchstone::numbersMixedLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    const std::string bytes = text.toStdString();
    const QString expected = QString(":%1: \"oops\" is not a number").arg(line);
    QTemporaryDir dir;
    const QString path = dir.filePath("breaks.s1p");
    write(path, bytes);
    for (const ReadResult &r : {readText(bytes, "breaks.s1p"), readFile(path.toStdString())}) {
        QCOMPARE(r.line, line);
        QVERIFY2(QString::fromStdString(r.message).endsWith(expected), r.message.c_str());
    }
    // Without the fault, the records before it read.
    std::string good = bytes;
    good.replace(good.find("oops"), 4, "1e-3");
    const ReadResult r = readText(good, "breaks.s1p");
    QVERIFY2(r.ok, r.message.c_str());
    QCOMPARE(r.network.frequencies, (std::vector<double>{1, 2, 3}));
    QCOMPARE(r.network.s, (std::vector<Complex>{{0.5, -0.25}, {0.25, 0.125}, {-0.5, 1e-3}}));
}

// A line several pieces long (the reader makes room for it), between two
// ordinary records, read from memory and from a file alike.
void TstTouchstone::lineLongerThanPieces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a comment") << "comment";
    QTest::newRow("blanks inside a record") << "blanks";
    QTest::newRow("a number after blanks") << "number";
}

void TstTouchstone::lineLongerThanPieces()
{
    QFETCH(QString, kind);
    const std::string longBlanks(400000, ' ');
    std::string text = "# Hz S RI R 50\n1 0.5 -0.25\n";
    if (kind == "comment")
        text += "! " + std::string(700000, 'x') + "\n2 0.25 0.125\n";
    else if (kind == "blanks")
        text += "2" + longBlanks + "0.25" + longBlanks + "0.125\n";
    else
        text += longBlanks + "2 0.25 0.125\n";
    text += "3 -0.5 1e-3\n";

    QTemporaryDir dir;
    const QString path = dir.filePath("long.s1p");
    write(path, text);
    for (const ReadResult &r : {readText(text, "long.s1p"), readFile(path.toStdString())}) {
        QVERIFY2(r.ok, r.message.c_str());
        QCOMPARE(r.network.frequencies, (std::vector<double>{1, 2, 3}));
        QCOMPARE(r.network.s, (std::vector<Complex>{{0.5, -0.25}, {0.25, 0.125}, {-0.5, 1e-3}}));
    }
}

// A line longer than 1 MB is refused with its number, whether it ends or
// not (a file of zeros): the reader does not wait for its end.
void TstTouchstone::refusesLongLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("message"); // "" when the file reads
    const QString tooLong = "the line is longer than 1 MB";
    QTest::newRow("a comment of 1 MB") << "!" + QByteArray((1 << 20) - 1, 'x') + "\n"
                                       << "";
    QTest::newRow("a comment a byte longer") << "!" + QByteArray(1 << 20, 'x') + "\n" << tooLong;
    QTest::newRow("blanks without an end") << QByteArray(3 << 20, ' ') << tooLong;
    QTest::newRow("zeros without an end") << QByteArray(3 << 20, '\0') << tooLong;
}

void TstTouchstone::refusesLongLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, message);
    std::string text = "# Hz S RI R 50\n" + line.toStdString();
    if (line.endsWith('\n'))
        text += "1 0.5 -0.25\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("long.s1p");
    write(path, text);
    const ReadResult inMemory = readText(text, "long.s1p");
    const ReadResult fromFile = readFile(path.toStdString());
    QCOMPARE(QString::fromStdString(inMemory.message), message.isEmpty() ? "" : "long.s1p:2: " + message);
    QCOMPARE(QString::fromStdString(fromFile.message), message.isEmpty() ? "" : path + ":2: " + message);
    QCOMPARE(fromFile.ok, message.isEmpty());
}

// Only a regular file is read: a folder, a pipe (without a writer, which
// would keep a read waiting) or a device is refused at once.
void TstTouchstone::refusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder") << "folder"
                              << ": is a folder, not a Touchstone file";
    QTest::newRow("a pipe") << "pipe"
                            << ": is a pipe, not a Touchstone file";
    QTest::newRow("a character device") << "/dev/zero"
                                        << ": is a character device, not a Touchstone file";
}

void TstTouchstone::refusesWhatIsNotAFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = kind;
    if (kind == "folder") {
        path = dir.filePath("folder.s1p");
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "pipe") {
        path = dir.filePath("pipe.s1p");
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    const ReadResult r = readFile(path.toStdString());
    QVERIFY(!r.ok);
    QCOMPARE(QString::fromStdString(r.message), path + message);
}

// A word of the file is shown in a message with its first 40 bytes at most.
void TstTouchstone::longWordsAreCut()
{
    const ReadResult r = readText("# Hz S RI R 50\n1 0.5 " + std::string(1000000, '7') + "x\n", "word.s1p");
    QCOMPARE(QString::fromStdString(r.message), "word.s1p:2: \"" + QString(40, '7') + "…\" is not a number");
}

// "! Port Impedance" comments are kept as what they say, and change nothing:
// the option line's reference holds.
void TstTouchstone::portImpedanceComments_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<Complex>>("commented");
    QTest::addColumn<int>("port");     // the port asked about
    QTest::addColumn<bool>("differs"); // whether the comments name another impedance for it
    QTest::addColumn<double>("firstRe");
    QTest::addColumn<bool>("varies");
    const QString data = "1e6 0.5 -0.25\n";
    // clang-format off
    QTest::newRow("one for the file") << "a.s1p" << "# Hz S RI R 50\n! Port Impedance 75\n" + data
        << std::vector<Complex>{75} << 1 << true << 75.0 << false;
    QTest::newRow("with a colon and a unit") << "a.s1p" << "! Port Impedance: 75 Ohm\n# Hz S RI R 50\n" + data
        << std::vector<Complex>{75} << 1 << true << 75.0 << false;
    QTest::newRow("real and imaginary, one a frequency") << "a.s1p"
        << "# Hz S RI R 50\n1e6 0.5 -0.25\n! Port Impedance 48.5 1.5\n2e6 0.5 -0.25\n! Port Impedance 49 1\n"
        << std::vector<Complex>{{48.5, 1.5}, {49, 1}} << 1 << true << 48.5 << true;
    QTest::newRow("one real a port, port 2 other") << "a.s2p" << "# Hz S RI R 50\n! Port Impedances 50 75\n1e6 0 0 0 0 0 0 0 0\n"
        << std::vector<Complex>{50, 75} << 2 << true << 75.0 << false;
    QTest::newRow("one real a port, port 1 as the option line") << "a.s2p" << "# Hz S RI R 50\n! Port Impedances 50 75\n1e6 0 0 0 0 0 0 0 0\n"
        << std::vector<Complex>{50, 75} << 1 << false << 0.0 << false;
    QTest::newRow("going on over a line of numbers") << "a.s2p" << "# Hz S RI R 50\n! Port Impedance 60 0\n!  70 0\n1e6 0 0 0 0 0 0 0 0\n"
        << std::vector<Complex>{60, 70} << 2 << true << 70.0 << false;
    QTest::newRow("the same as the option line") << "a.s1p" << "# Hz S RI R 50\n! PORT IMPEDANCE 50\n" + data
        << std::vector<Complex>{50} << 1 << false << 0.0 << false;
    QTest::newRow("numbers that say nothing (three for two ports)") << "a.s2p" << "# Hz S RI R 50\n! Port Impedance 1 2 3\n1e6 0 0 0 0 0 0 0 0\n"
        << std::vector<Complex>{} << 2 << false << 0.0 << false;
    QTest::newRow("another comment, a comment after data") << "a.s1p" << "! Impedance of port 1 is 75\n# Hz S RI R 50\n1e6 0.5 -0.25 ! Port Impedance 75\n"
        << std::vector<Complex>{} << 1 << false << 0.0 << false;
    QTest::newRow("version 2 beside [Reference]") << "a.ts"
        << "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 1\n[Reference] 25\n[Number of Frequencies] 1\n! Port Impedance 75\n[Network Data]\n1e6 0.5 -0.25\n[End]\n"
        << std::vector<Complex>{75} << 1 << true << 75.0 << false;
    // clang-format on
}

void TstTouchstone::portImpedanceComments()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(std::vector<Complex>, commented);
    QFETCH(int, port);
    QFETCH(bool, differs);
    const std::string plain = text.toStdString();
    const ReadResult r = readText(plain, name.toStdString());
    QVERIFY2(r.ok, r.message.c_str());
    QCOMPARE(r.network.commentedImpedances, commented);
    // The data and its references are those of the same file without the comments.
    std::string bare;
    for (const QString &line : text.split('\n'))
        bare += line.section('!', 0, 0).toStdString() + "\n";
    const ReadResult without = readText(bare, name.toStdString());
    QVERIFY2(without.ok, without.message.c_str());
    QCOMPARE(r.network.references, without.network.references);
    QCOMPARE(r.network.s, without.network.s);
    const auto said = commentedImpedance(r.network, port);
    QCOMPARE(bool(said), differs);
    if (said) {
        QTEST(said->first.real(), "firstRe");
        QTEST(said->varies, "varies");
    }
}

QTEST_APPLESS_MAIN(TstTouchstone)
#include "tst_touchstone.moc"
