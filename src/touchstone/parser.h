// The reader's parser: the lines of a file, one at a time, to a network or
// to the first fault. Not part of the library's interface.
#pragma once

#include "network.h"
#include "number.h"
#include "touchstone.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smith::touchstone::detail {

class Parser
{
public:
    explicit Parser(const std::string &name);

    bool failed() const { return failed_; }
    ReadResult &result() { return result_; }

    // The size of the whole file, when it is known, for a first guess at the
    // room the network needs.
    void setTotal(std::uint64_t total) { total_ = total; }

    // See ReadOptions::closestStep.
    void setClosestStep(double fraction) { closestStep_ = fraction; }

    // Refuses the file at `line`, which is longer than maxLineBytes.
    bool lineTooLong(int line) { return fail(line, "the line is longer than 1 MB"); }

    // One line without its terminator (see Line for clean); false once the
    // reading has failed.
    bool line(std::string_view text, int number, bool clean);

    // After the last line: the network, or the fault of a file that ends too
    // early. empty: the file had no bytes but a byte-order mark.
    bool finish(bool empty);

private:
    enum class MatrixFormat { Full, Lower, Upper };
    enum class Phase { Header, Information, Network, Noise, End };
    // A row of the table of keywords (in parser.cpp); none for an unknown one.
    struct Keyword;
    static const Keyword *findKeyword(std::string_view t);

    bool fail(int line, const std::string &what);
    std::vector<double> effectiveReferences() const;

    bool optionLine(std::string_view t, int number);

    // The keyword lines, each through its row of the table.
    bool keyword(std::string_view t, int number);
    bool once(bool &seen, std::string_view title, int number);
    bool oneWord(std::string_view arg, std::string_view title, int number, std::string_view &value);
    bool version(std::string_view arg, int number);
    bool end(std::string_view arg, int number);
    bool noiseData(std::string_view arg, int number);
    bool numberOfPorts(std::string_view value, int number);
    bool twoPortDataOrder(std::string_view value, int number);
    bool numberOfFrequencies(std::string_view value, int number);
    bool numberOfNoiseFrequencies(std::string_view value, int number);
    bool reference(std::string_view arg, int number);
    bool matrixFormat(std::string_view value, int number);
    bool beginInformation(std::string_view arg, int number);
    bool endInformation(std::string_view arg, int number);
    bool mixedModeOrder(std::string_view arg, int number);
    bool networkData(std::string_view arg, int number);

    bool referenceLine(std::string_view t, int number);

    // The data lines.
    std::size_t valuesPerRecord() const;
    std::size_t expectedOnLine() const;
    bool startRecord(double f, int number);
    bool dataLineV1(std::string_view t, int number);
    bool dataLineV2(std::string_view t, int number);
    bool noiseLine(std::string_view t, int number);
    // A comment line: a "! Port Impedance" list kept (nothing here can fail).
    void comment(std::string_view text);
    // The port impedance comments as the network keeps them.
    void commentedImpedances();
    // Keeps the line of noise parameters in noiseValues_.
    bool addNoise(int number);
    bool countFault(Numbers &numbers, std::size_t count, std::size_t expected, bool noiseLine, int number);
    bool endOfLineV1();
    bool badNumber(Number st, std::string_view tok, int number);
    bool checkFrequencyCount(int number);
    bool checkNoiseCount(int number);
    void addValue(double v) { record_[recordValues_++] = v; }
    Complex pair(std::size_t k) const;
    bool closeRecord();
    void reserveForRecords();

    std::string name_;
    long long namePorts_ = 0;
    std::uint64_t total_ = 0;
    double closestStep_ = 0;
    std::uint64_t bytesSeen_ = 0, lineStart_ = 0, recordStart_ = 0;
    ReadResult result_;
    bool failed_ = false;
    bool started_ = false;
    int firstLine_ = 0;
    int lastLine_ = 0;
    bool v2_ = false;
    std::string version_;
    int ports_ = 0;
    Phase phase_ = Phase::Header;

    bool haveOption_ = false;
    int optionLine_ = 0;
    double unit_ = 1e9;
    Parameter parameter_ = Parameter::S;
    Format format_ = Format::MA;
    std::vector<double> optionReferences_;

    bool seenPorts_ = false, seenOrder_ = false, seenFrequencies_ = false, seenNoise_ = false;
    bool seenReference_ = false, seenMatrix_ = false;
    bool order21_ = false;
    long long frequencyCount_ = -1;
    long long noiseFrequencies_ = -1;
    long long noiseRead_ = 0;
    MatrixFormat matrix_ = MatrixFormat::Full;
    std::vector<double> references_;
    bool referencePending_ = false;
    int referenceLine_ = 0;
    int informationLine_ = 0;

    bool noise_ = false;
    // The numbers of each "! Port Impedance" comment, and whether the latest
    // may go on on the next line.
    std::vector<std::vector<double>> commented_;
    bool commentOpen_ = false;
    // A line of noise parameters: frequency, NFmin in dB, |Γopt| and its angle
    // in degrees, normalized Rn.
    double noiseValues_[5] = {};
    bool recordOpen_ = false;
    int recordLine_ = 0;
    double recordHz_ = 0;
    std::size_t recordValues_ = 0;
    std::size_t inRow_ = 0; // version 1, three ports or more: pairs of the matrix row read so far
    std::size_t recordTotal_ = 0;
    std::vector<double> record_;
    std::vector<Complex> polar_;
    std::vector<Complex> parameters_; // a record of Y, Z, G or H-parameters before it is converted
    std::optional<ToS> toS_;

    Network network_;
};

} // namespace smith::touchstone::detail
