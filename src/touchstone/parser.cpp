/*
 * Reads a Touchstone file line by line into a Network. line() sorts each line into a comment,
 * keyword, option line or data by the current phase. Keyword handlers found through a table move
 * the phase through Header, Information, Network, Noise and End. Data lines fill record_ until
 * closeRecord turns it into one frequency's S-matrix. Only the first fault is kept, and every call
 * after it returns false. finish() reports whatever the file left open, settles the version and
 * references, and moves the network into the result.
 */
#include "parser.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace smith::touchstone::detail {

namespace {

// Beyond this a port count is taken for a fault rather than a network.
constexpr long long maxPorts = 1000;

// Where a keyword may stand in a file of version 2.
enum class Place {
    Anywhere,    // the handler checks the phase itself
    Header,      // before [Network Data], after the option line
    BeforeOption // before [Network Data], also before the option line
};

// What follows a keyword's closing "]".
enum class Value {
    Any,  // the handler takes it as it is
    One,  // exactly one word, handed to the handler
    None, // nothing
};

} // namespace

// One row of the keyword table. keyword() matches key, checks place, seen and the value's shape,
// then calls handle.
struct Parser::Keyword {
    std::string_view key;   // as keywordKey gives it
    std::string_view title; // as messages name it
    Place place;
    bool inInformation; // may stand between [Begin Information] and [End Information]
    bool Parser::*seen; // at most once in a file when not null
    Value value;
    // Receives the text after the closing "]" (the single word for Value::One) and the line
    // number. It returns false on a fault.
    bool (Parser::*handle)(std::string_view value, int number);
};

const Parser::Keyword *Parser::findKeyword(std::string_view t)
{
    // The table is static, so the pointer returned stays valid. Text that keywordKey cannot read,
    // or a key not in the table, gives null.
    const std::optional<std::string> key = keywordKey(t);
    // Every keyword the reader knows; any other is a fault.
    static const Keyword keywords[] = {
        // clang-format off
        {"version", "[Version]", Place::Anywhere, false, nullptr, Value::Any, &Parser::version},
        {"end", "[End]", Place::Anywhere, false, nullptr, Value::Any, &Parser::end},
        {"noise data", "[Noise Data]", Place::Anywhere, false, nullptr, Value::Any, &Parser::noiseData},
        {"number of ports", "[Number of Ports]", Place::Header, false, &Parser::seenPorts_, Value::One, &Parser::numberOfPorts},
        {"two-port data order", "[Two-Port Data Order]", Place::Header, false, &Parser::seenOrder_, Value::One, &Parser::twoPortDataOrder},
        {"number of frequencies", "[Number of Frequencies]", Place::Header, false, &Parser::seenFrequencies_, Value::One, &Parser::numberOfFrequencies},
        {"number of noise frequencies", "[Number of Noise Frequencies]", Place::Header, false, &Parser::seenNoise_, Value::One, &Parser::numberOfNoiseFrequencies},
        {"reference", "[Reference]", Place::Header, false, &Parser::seenReference_, Value::Any, &Parser::reference},
        {"matrix format", "[Matrix Format]", Place::Header, false, &Parser::seenMatrix_, Value::One, &Parser::matrixFormat},
        {"begin information", "[Begin Information]", Place::BeforeOption, true, nullptr, Value::None, &Parser::beginInformation},
        {"end information", "[End Information]", Place::Header, true, nullptr, Value::Any, &Parser::endInformation},
        {"mixed-mode order", "[Mixed-Mode Order]", Place::Header, false, nullptr, Value::Any, &Parser::mixedModeOrder},
        {"network data", "[Network Data]", Place::Header, false, nullptr, Value::None, &Parser::networkData},
        // clang-format on
    };
    if (!key)
        return nullptr;
    for (const Keyword &k : keywords)
        if (k.key == *key)
            return &k;
    return nullptr;
}

// namePorts_ is used only when the file's first line with content is not [Version].
Parser::Parser(const std::string &name)
    : name_(name)
    , namePorts_(portsFromName(name))
{ }

// Later faults leave the first message and line as they are. It always returns false, so handlers
// can end with return fail(...).
bool Parser::fail(int line, const std::string &what)
{
    if (!failed_) {
        failed_ = true;
        result_.ok = false;
        result_.line = line;
        result_.message = name_ + ":" + std::to_string(line) + ": " + what;
    }
    return false;
}

// A clean line skips textFault, the comment scan and cutComment.
bool Parser::line(std::string_view text, int number, bool clean)
{
    lastLine_ = number;
    lineStart_ = bytesSeen_;
    // The +1 counts the end of the line. bytesSeen_ and lineStart_ give reserveForRecords its byte
    // positions.
    bytesSeen_ += text.size() + 1;
    if (!clean) {
        const std::string fault = textFault(text);
        if (!fault.empty())
            return fail(number, fault);
    }
    // A clean line is still passed to comment() while a Port Impedance list is open. A line that
    // is not a comment of numbers alone closes the list.
    if (!clean || commentOpen_)
        comment(text);
    // Inside an information block every line but a keyword is passed over, and so is an unknown
    // keyword. [End Information] ends the block. A known keyword not allowed there reports the
    // block as unclosed.
    if (phase_ == Phase::Information) {
        std::string_view t = trim(cutComment(text));
        if (t.empty() || t.front() != '[')
            return true;
        const Keyword *k = findKeyword(t);
        if (k && k->handle == &Parser::endInformation)
            phase_ = Phase::Header;
        else if (k && !k->inInformation)
            return fail(number,
                "[Begin Information] on line " + std::to_string(informationLine_) + " has no [End Information] before "
                    + quoted(keywordName(t)));
        return true;
    }
    std::string_view t = skipBlanks(clean ? text : cutComment(text));
    if (t.empty())
        return true;
    // The first line with content decides the version. [Version] makes a version 2 file. Anything
    // else makes a version 1 file, whose port count comes from the name and must lie between 1 and
    // maxPorts.
    if (!started_) {
        started_ = true;
        firstLine_ = number;
        if (t.front() == '[' && keywordKey(t) == "version") {
            v2_ = true;
        } else {
            if (namePorts_ < 1)
                return fail(number,
                    "the name does not end in .sNp, so the number of ports is unknown "
                    "(a file without [Version] takes it from the name)");
            if (namePorts_ > maxPorts)
                return fail(number, "more than " + std::to_string(maxPorts) + " ports are not supported");
            ports_ = int(namePorts_);
        }
    }
    if (phase_ == Phase::End)
        return fail(number, "text after [End]");
    // While [Reference] still lacks values, every line is read as more of them, even one starting
    // with "[" or "#".
    if (referencePending_)
        return referenceLine(t, number);
    if (t.front() == '[')
        return keyword(t, number);
    if (t.front() == '#')
        return optionLine(t, number);
    // Version 2 data is read by phase. Version 1 has no phases and needs only the option line
    // before data.
    if (v2_) {
        if (phase_ == Phase::Network)
            return dataLineV2(t, number);
        if (phase_ == Phase::Noise)
            return noiseLine(t, number);
        return fail(number, "data before [Network Data]");
    }
    if (!haveOption_)
        return fail(number, "data before the option line (# <unit> <parameter> <format> R <n>)");
    return dataLineV1(t, number);
}

// empty says the file had no lines. Each state left open has its own message, and a fault already
// recorded returns false at once.
bool Parser::finish(bool empty)
{
    if (failed_)
        return false;
    if (empty)
        return fail(1, "the file is empty");
    // The last line seen, and at least 1, for faults that belong to no single line.
    const int last = std::max(lastLine_, 1);
    if (phase_ == Phase::Information)
        return fail(informationLine_, "[Begin Information] without [End Information]");
    if (referencePending_)
        return fail(referenceLine_,
            "[Reference] needs " + std::to_string(ports_) + " values, found " + std::to_string(references_.size()));
    if (!started_)
        return fail(last, "no option line and no network data");
    if (recordOpen_)
        return fail(recordLine_,
            "the record is cut short: " + std::to_string(recordValues_) + " of " + std::to_string(recordTotal_)
                + " numbers");
    if (!haveOption_)
        return fail(last, "no option line (# <unit> <parameter> <format> R <n>)");
    if (v2_) {
        if (phase_ == Phase::Header)
            return fail(last, "no [Network Data]");
        if (phase_ == Phase::Network && !checkFrequencyCount(last))
            return false;
        if (phase_ == Phase::Noise && !checkNoiseCount(last))
            return false;
        if (phase_ != Phase::End)
            return fail(last, "no [End] at the end of the file");
    } else if (network_.frequencies.empty()) {
        return fail(last, "no network data");
    }
    network_.ports = ports_;
    network_.parameter = parameter_;
    network_.format = format_;
    // A version 2 file keeps its [Version] word. A version 1 file is called 1.1 when its option
    // line gave several references.
    if (v2_)
        network_.version = version_;
    else
        network_.version = optionReferences_.size() > 1 ? "1.1" : "1.0";
    network_.references = effectiveReferences();
    // Runs once ports_ is final, since ports_ decides how each comment's numbers are grouped.
    commentedImpedances();
    result_.ok = true;
    // network_ is left moved-from.
    result_.network = std::move(network_);
    return true;
}

// A "! Port Impedance ..." comment opens a list of numbers, and comment
// lines of numbers alone right after it go on with it; any other line
// closes it. The comments change no rule.
void Parser::comment(std::string_view text)
{
    // Only a comment alone on its line counts. Text before the "!" leaves rest empty, which closes
    // an open list. An "s" of either case right after the phrase is dropped, so "Port Impedances"
    // opens a list too.
    const std::size_t bang = text.find('!');
    const bool alone = bang != std::string_view::npos && trim(text.substr(0, bang)).empty();
    std::string_view rest = alone ? trim(text.substr(bang + 1)) : std::string_view();
    constexpr std::string_view phrase = "port impedance";
    const bool opens = rest.size() >= phrase.size() && is(rest.substr(0, phrase.size()), phrase);
    if (opens) {
        rest = rest.substr(phrase.size());
        if (!rest.empty() && lower(rest.front()) == 's')
            rest = rest.substr(1);
    } else if (!commentOpen_ || rest.empty()) {
        commentOpen_ = false;
        return;
    }
    // Numbers apart by blanks, commas, colons, equals signs or "!"; on the
    // comment's own line words between them ("Ohm") are passed over.
    const auto separator = [](char c) { return isBlank(c) || c == ',' || c == ':' || c == '=' || c == '!'; };
    std::vector<double> numbers;
    bool words = false;
    // Splits rest at separators. A word that parses as a finite number is kept, and any other word
    // sets words.
    for (std::size_t i = 0, j = 0; i < rest.size(); i = j) {
        while (i < rest.size() && separator(rest[i]))
            ++i;
        for (j = i; j < rest.size() && !separator(rest[j]);)
            ++j;
        double v = 0;
        if (j > i && parseNumber(rest.substr(i, j - i), v) == Number::Ok && std::isfinite(v))
            numbers.push_back(v);
        else if (j > i)
            words = true;
    }
    // An opening line starts a new list even with no numbers. A later comment line extends the
    // last list only when it holds numbers and nothing else; otherwise the list closes and the
    // line adds nothing. commented_.back() exists because a list is open only after a push.
    if (opens) {
        commented_.push_back(std::move(numbers));
        commentOpen_ = true;
    } else if (words || numbers.empty()) {
        commentOpen_ = false;
    } else {
        commented_.back().insert(commented_.back().end(), numbers.begin(), numbers.end());
    }
}

// `ports_` values a comment, of those whose count of numbers says how to read
// them: one for every port, one a port, or a real and an imaginary part a port.
void Parser::commentedImpedances()
{
    // A list of 2n numbers gives n complex values, and one of n numbers or of one number gives n
    // real values. A list of any other count is skipped. Example for two ports: [50, 0, 75, 10]
    // gives 50 and 75+10i, and [50] gives 50 and 50.
    const std::size_t n = std::size_t(ports_);
    for (const std::vector<double> &v : commented_) {
        if (v.size() == 2 * n && n > 0) {
            for (std::size_t k = 0; k < n; ++k)
                network_.commentedImpedances.emplace_back(v[2 * k], v[2 * k + 1]);
        } else if (v.size() == n || v.size() == 1) {
            for (std::size_t k = 0; k < n; ++k)
                network_.commentedImpedances.emplace_back(v[v.size() == 1 ? 0 : k], 0.0);
        }
    }
}

// [Reference] comes first, then one option value a port, then the first option value repeated for
// every port, or 50 when the option line gave none. Example: "R 75" on four ports gives four 75s.
std::vector<double> Parser::effectiveReferences() const
{
    if (!references_.empty())
        return references_;
    if (optionReferences_.size() == std::size_t(ports_))
        return optionReferences_;
    return std::vector<double>(std::size_t(ports_), optionReferences_.empty() ? 50.0 : optionReferences_[0]);
}

namespace {

// Words that may follow R on the option line. R followed directly by one of them reports a missing
// value rather than a bad one.
bool isOptionWord(std::string_view t)
{
    for (std::string_view w : {"hz", "khz", "mhz", "ghz", "s", "y", "z", "g", "h", "ri", "ma", "db", "r"})
        if (is(t, w))
            return true;
    return false;
}

} // namespace

// Words may come in any order, and each of unit, parameter, format and R may appear once. R takes
// every number after it, and the first word that is not a number ends the list and goes back to
// the loop.
bool Parser::optionLine(std::string_view t, int number)
{
    if (haveOption_)
        return true; // only the first option line counts
    if (v2_ && phase_ != Phase::Header)
        return fail(number, "the option line must come before [Network Data]");
    haveOption_ = true;
    optionLine_ = number;
    Tokens tokens{t.substr(1)};
    std::string_view tok;
    bool haveUnit = false, haveParameter = false, haveFormat = false, haveR = false;
    bool pendingToken = false;
    // pendingToken replays the word that ended R's values instead of reading a new one.
    while (pendingToken || tokens.next(tok)) {
        pendingToken = false;
        if (is(tok, "hz") || is(tok, "khz") || is(tok, "mhz") || is(tok, "ghz")) {
            if (haveUnit)
                return fail(number, "the option line gives the frequency unit twice");
            haveUnit = true;
            // unit_ turns each frequency into hertz: with MHz, 2.4 becomes 2.4e6 Hz.
            unit_ = is(tok, "hz") ? 1.0 : is(tok, "khz") ? 1e3 : is(tok, "mhz") ? 1e6 : 1e9;
        } else if (is(tok, "s") || is(tok, "y") || is(tok, "z") || is(tok, "g") || is(tok, "h")) {
            if (haveParameter)
                return fail(number, "the option line gives the parameter twice");
            haveParameter = true;
            char c = lower(tok[0]);
            parameter_ = c == 's' ? Parameter::S
                : c == 'y'        ? Parameter::Y
                : c == 'z'        ? Parameter::Z
                : c == 'g'        ? Parameter::G
                                  : Parameter::H;
        } else if (is(tok, "ri") || is(tok, "ma") || is(tok, "db")) {
            if (haveFormat)
                return fail(number, "the option line gives the format twice");
            haveFormat = true;
            format_ = is(tok, "ri") ? Format::RI : is(tok, "ma") ? Format::MA : Format::DB;
        } else if (is(tok, "r")) {
            if (haveR)
                return fail(number, "the option line gives R twice");
            haveR = true;
            optionReferences_.clear();
            while (tokens.next(tok)) {
                double v = 0;
                Number st = parseNumber(tok, v);
                if (st == Number::NotNumber) {
                    pendingToken = true;
                    break;
                }
                // Zero, negative and NaN values all fail !(v > 0).
                if (st == Number::OutOfRange || !(v > 0))
                    return fail(number, "the reference resistance " + quoted(tok) + " is not a positive number");
                optionReferences_.push_back(v);
            }
            if (optionReferences_.empty()) {
                if (pendingToken && !isOptionWord(tok))
                    return fail(number, "the reference resistance " + quoted(tok) + " is not a positive number");
                return fail(number, "R on the option line has no value");
            }
        } else {
            return fail(number, "unknown option " + quoted(tok) + " on the option line");
        }
    }
    // No R on the line means 50 ohms.
    if (optionReferences_.empty())
        optionReferences_.push_back(50.0);
    // Version 2.0 refuses several references, and version 1 needs one a port. In version 2.1,
    // numberOfPorts checks the count, since header keywords come only after the option line.
    if (optionReferences_.size() > 1) {
        if (v2_ && version_ == "2.0")
            return fail(number,
                "one reference resistance on the option line in version 2.0 (per-port "
                "references need [Reference] or version 2.1)");
        if (!v2_ && optionReferences_.size() != std::size_t(ports_))
            return fail(number,
                "the option line gives " + std::to_string(optionReferences_.size()) + " reference resistances for "
                    + std::to_string(ports_) + " ports");
    }
    // A version 1 file knows its port count here. Version 2 makes this check in networkData, once
    // [Number of Ports] has been read.
    if (!v2_ && (parameter_ == Parameter::G || parameter_ == Parameter::H) && ports_ != 2)
        return fail(number, std::string(parameterName(parameter_)) + "-parameters need a two-port");
    return true;
}

// The checks run in this order: version 2 only, place, known keyword, once only, the value's
// shape, then the handler. An unknown keyword goes through the place checks first as
// Place::Header.
bool Parser::keyword(std::string_view t, int number)
{
    std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return fail(number, "a keyword without its closing ]");
    const std::string_view arg = trim(t.substr(close + 1));
    const Keyword *k = findKeyword(t);
    // A version 1 file refuses every keyword. A [Version] that is not first gets its own message.
    if (!v2_) {
        if (k && k->handle == &Parser::version)
            return fail(number, "[Version] must be the first line that is not a comment");
        return fail(
            number, "keyword " + quoted(keywordName(t)) + " in a file without [Version] 2.0 or 2.1 on its first line");
    }
    const Place place = k ? k->place : Place::Header;
    // Place::BeforeOption keywords may stand before the option line, while Header keywords need it
    // read already.
    if (place != Place::Anywhere) {
        if (phase_ != Phase::Header)
            return fail(number, quoted(keywordName(t)) + " after [Network Data]");
        if (!haveOption_ && place != Place::BeforeOption)
            return fail(number, "the option line must follow [Version]");
    }
    if (!k)
        return fail(number, "unknown keyword " + quoted(keywordName(t)));
    // this->*k->seen is the member flag named in the table, and once sets it the first time.
    if (k->seen && !once(this->*k->seen, k->title, number))
        return false;
    std::string_view value = arg;
    if (k->value == Value::One && !oneWord(arg, k->title, number, value))
        return false;
    if (k->value == Value::None && !arg.empty())
        return fail(number, std::string(k->title) + " takes no value");
    return (this->*k->handle)(value, number);
}

bool Parser::once(bool &seen, std::string_view title, int number)
{
    if (seen)
        return fail(number, std::string(title) + " appears twice");
    seen = true;
    return true;
}

// Exactly one blank-separated word, which is put in value.
bool Parser::oneWord(std::string_view arg, std::string_view title, int number, std::string_view &value)
{
    Tokens tk{arg};
    std::string_view extra;
    if (!tk.next(value))
        return fail(number, std::string(title) + " has no value");
    if (tk.next(extra))
        return fail(number, std::string(title) + " has more than one value");
    return true;
}

// firstLine_ is the first line with content, so [Version] anywhere else fails. line() has already
// set v2_ from it.
bool Parser::version(std::string_view arg, int number)
{
    if (number != firstLine_)
        return fail(number, "[Version] must be the first line that is not a comment");
    std::string_view v;
    if (!oneWord(arg, "[Version]", number, v))
        return false;
    if (v != "2.0" && v != "2.1")
        return fail(number, "unknown version " + quoted(v) + " (2.0 or 2.1)");
    version_ = std::string(v);
    return true;
}

// Leaving network or noise data checks its count first. A second [End] never reaches this, because
// line() refuses any text after [End].
bool Parser::end(std::string_view arg, int number)
{
    if (phase_ == Phase::Header)
        return fail(number, "[End] before [Network Data]");
    if (phase_ == Phase::Network && !checkFrequencyCount(number))
        return false;
    if (phase_ == Phase::Noise && !checkNoiseCount(number))
        return false;
    if (!arg.empty())
        return fail(number, "text after [End]");
    phase_ = Phase::End;
    return true;
}

// Needs the network data complete, with its count checked, plus a two-port and a declared noise
// count.
bool Parser::noiseData(std::string_view arg, int number)
{
    if (phase_ != Phase::Network)
        return fail(number, "[Noise Data] must follow the network data");
    if (!checkFrequencyCount(number))
        return false;
    if (ports_ != 2)
        return fail(number, "noise data belongs to two-ports only");
    if (noiseFrequencies_ < 0)
        return fail(number, "[Noise Data] without [Number of Noise Frequencies]");
    if (!arg.empty())
        return fail(number, "[Noise Data] takes no value");
    phase_ = Phase::Noise;
    return true;
}

// A multi-value R from the option line must match the new port count.
bool Parser::numberOfPorts(std::string_view v, int number)
{
    long long n = 0;
    if (!parseCount(v, n) || n < 1)
        return fail(number, "[Number of Ports] " + quoted(v) + " is not a positive whole number");
    if (n > maxPorts)
        return fail(number, "more than " + std::to_string(maxPorts) + " ports are not supported");
    ports_ = int(n);
    if (optionReferences_.size() > 1 && optionReferences_.size() != std::size_t(ports_))
        return fail(number,
            "the option line gives " + std::to_string(optionReferences_.size()) + " reference resistances for "
                + std::to_string(ports_) + " ports");
    return true;
}

// order21_ decides where closeRecord puts the second and third pairs of a two-port.
bool Parser::twoPortDataOrder(std::string_view v, int number)
{
    if (v == "12_21")
        order21_ = false;
    else if (v == "21_12")
        order21_ = true;
    else
        return fail(number, "unknown [Two-Port Data Order] " + quoted(v) + " (12_21 or 21_12)");
    return true;
}

bool Parser::numberOfFrequencies(std::string_view v, int number)
{
    if (!parseCount(v, frequencyCount_) || frequencyCount_ < 1)
        return fail(number, "[Number of Frequencies] " + quoted(v) + " is not a positive whole number");
    return true;
}

bool Parser::numberOfNoiseFrequencies(std::string_view v, int number)
{
    if (!parseCount(v, noiseFrequencies_) || noiseFrequencies_ < 1)
        return fail(number, "[Number of Noise Frequencies] " + quoted(v) + " is not a positive whole number");
    return true;
}

// Opens a pending list. The values may stand on this line and run on over the following lines
// until ports_ of them are read, and line() sends each of those lines to referenceLine.
bool Parser::reference(std::string_view arg, int number)
{
    if (!seenPorts_)
        return fail(number, "[Reference] must follow [Number of Ports]");
    referencePending_ = true;
    referenceLine_ = number;
    references_.clear();
    if (arg.empty())
        return true;
    return referenceLine(arg, number);
}

bool Parser::matrixFormat(std::string_view v, int number)
{
    if (is(v, "full"))
        matrix_ = MatrixFormat::Full;
    else if (is(v, "lower"))
        matrix_ = MatrixFormat::Lower;
    else if (is(v, "upper"))
        matrix_ = MatrixFormat::Upper;
    else
        return fail(number, "unknown [Matrix Format] " + quoted(v) + " (Full, Lower or Upper)");
    return true;
}

// informationLine_ is kept for the message about a block that is never closed.
bool Parser::beginInformation(std::string_view, int number)
{
    phase_ = Phase::Information;
    informationLine_ = number;
    return true;
}

// A matching [End Information] is handled in line() during the Information phase. This handler
// runs only when no block is open.
bool Parser::endInformation(std::string_view, int number)
{
    return fail(number, "[End Information] without [Begin Information]");
}

bool Parser::mixedModeOrder(std::string_view, int number)
{
    return fail(number, "mixed-mode data ([Mixed-Mode Order]) is not supported");
}

// The last header checks before data. The 2.0 reference fault is reported at the option line's
// number.
bool Parser::networkData(std::string_view, int number)
{
    if (!seenPorts_)
        return fail(number, "[Number of Ports] is missing before [Network Data]");
    if (!seenFrequencies_)
        return fail(number, "[Number of Frequencies] is missing before [Network Data]");
    if (ports_ == 2 && !seenOrder_)
        return fail(number, "[Two-Port Data Order] is missing before [Network Data] (a two-port needs it)");
    if (ports_ != 2 && seenOrder_)
        return fail(number, "[Two-Port Data Order] is for two-ports only");
    if ((parameter_ == Parameter::G || parameter_ == Parameter::H) && ports_ != 2)
        return fail(number, std::string(parameterName(parameter_)) + "-parameters need a two-port");
    if (version_ == "2.0" && optionReferences_.size() > 1)
        return fail(optionLine_, "one reference resistance on the option line in version 2.0");
    phase_ = Phase::Network;
    return true;
}

bool Parser::referenceLine(std::string_view t, int number)
{
    Tokens tokens{t};
    std::string_view tok;
    while (tokens.next(tok)) {
        double v = 0;
        Number st = parseNumber(tok, v);
        if (st != Number::Ok || !(v > 0)) {
            // A word that is not a number, on a later line while values are still missing, reports
            // the short count at [Reference]'s line. Example: two ports, "[Reference] 50", then
            // "[Network Data]" gives "[Reference] needs 2 values, found 1".
            if (st == Number::NotNumber && number != referenceLine_ && references_.size() < std::size_t(ports_))
                return fail(referenceLine_,
                    "[Reference] needs " + std::to_string(ports_) + " values, found "
                        + std::to_string(references_.size()));
            return fail(number, "the reference " + quoted(tok) + " is not a positive number");
        }
        if (references_.size() == std::size_t(ports_))
            return fail(number, "[Reference] has more than " + std::to_string(ports_) + " values");
        references_.push_back(v);
    }
    // Exactly ports_ values close the list. Fewer keep it pending for the next line.
    if (references_.size() == std::size_t(ports_))
        referencePending_ = false;
    return true;
}

// The number of values (without the frequency) of one record.
std::size_t Parser::valuesPerRecord() const
{
    // Lower and Upper store one triangle, n(n+1)/2 pairs. Example: three ports need 18 numbers in
    // Full and 12 in Lower or Upper.
    std::size_t n = std::size_t(ports_);
    std::size_t entries = (v2_ && matrix_ != MatrixFormat::Full) ? n * (n + 1) / 2 : n * n;
    return 2 * entries;
}

// Version 1: one line a record for one and two ports; for more, each row of
// the matrix on lines of its own, at most four pairs a line.
std::size_t Parser::expectedOnLine() const
{
    // One and two ports need 1 + 2n² numbers, 9 for a two-port. Example for 6 ports: a row's first
    // line takes 8 numbers, plus the frequency on the record's first line, and its second line
    // takes 4.
    std::size_t n = std::size_t(ports_);
    if (n <= 2)
        return 1 + 2 * n * n;
    std::size_t pairs = std::min<std::size_t>(4, n - inRow_);
    return 2 * pairs + (recordValues_ == 0 ? 1 : 0);
}

// A frequency must be at least zero, finite in hertz and no lower than the one before. A positive
// closestStep_ also refuses a step smaller than that fraction of the frequency, while an equal
// frequency passes.
bool Parser::startRecord(double f, int number)
{
    if (f < 0)
        return fail(number, "the frequency " + formatNumber(f) + " is below zero");
    double hz = f * unit_;
    if (!std::isfinite(hz))
        return fail(number, "the frequency " + formatNumber(f) + " is too large");
    if (!network_.frequencies.empty() && hz < network_.frequencies.back())
        return fail(number, "the frequency " + formatNumber(f) + " is lower than the one before");
    if (closestStep_ > 0 && !network_.frequencies.empty() && hz != network_.frequencies.back()
        && hz - network_.frequencies.back() < closestStep_ * hz)
        return fail(number,
            "the frequency " + formatNumber(f) + " lies closer to the one before than " + formatNumber(closestStep_)
                + " of itself");
    recordOpen_ = true;
    recordLine_ = number;
    // The byte where the record began, for reserveForRecords.
    recordStart_ = lineStart_;
    recordHz_ = hz;
    recordValues_ = 0;
    inRow_ = 0;
    recordTotal_ = valuesPerRecord();
    // record_ only grows, so it may be longer than recordTotal_.
    if (record_.size() < recordTotal_)
        record_.resize(recordTotal_);
    return true;
}

bool Parser::dataLineV1(std::string_view t, int number)
{
    Numbers numbers(t);
    std::string_view tok;
    double v = 0;
    Number st = Number::Ok;
    if (!numbers.next(v, st, tok))
        return true;
    if (st != Number::Ok)
        return badNumber(st, tok, number);
    // The first number starts a record, continues one or is noise data.
    std::size_t expected = 0;
    std::size_t count = 1;
    bool noiseLine = false;
    // Version 1 noise data has no keyword. On a two-port, a record-starting line whose frequency
    // is below the last network frequency starts the noise block, and noise_ keeps every later
    // line in it. Example in GHz: after 10, a line starting with 2 is noise.
    if (!recordOpen_
        && (noise_ || (ports_ == 2 && !network_.frequencies.empty() && v * unit_ < network_.frequencies.back()))) {
        noise_ = true;
        noiseLine = true;
        expected = 5;
        noiseValues_[0] = v;
    } else if (!recordOpen_) {
        if (!startRecord(v, number))
            return false;
        expected = expectedOnLine();
    } else {
        expected = expectedOnLine();
        addValue(v);
    }
    while (numbers.next(v, st, tok)) {
        if (st != Number::Ok)
            return badNumber(st, tok, number);
        // One number past the expected count stops the loop, and countFault counts the rest.
        if (++count > expected)
            break;
        if (!noiseLine)
            addValue(v);
        else
            noiseValues_[count - 1] = v;
    }
    if (count != expected)
        return countFault(numbers, count, expected, noiseLine, number);
    if (noiseLine)
        return addNoise(number);
    return endOfLineV1();
}

// A line with the wrong count of numbers: the rest counted (and each checked)
// for the message.
bool Parser::countFault(Numbers &numbers, std::size_t count, std::size_t expected, bool noiseLine, int number)
{
    // Counts the words left on the line for the message. Example: a two-port line of 11 numbers
    // gives "expected 9 numbers on this line, found 11".
    std::string_view tok;
    double v = 0;
    Number st = Number::Ok;
    while (numbers.next(v, st, tok)) {
        if (st != Number::Ok && count <= expected)
            return badNumber(st, tok, number);
        ++count;
    }
    if (noiseLine)
        return fail(number, "a line of noise parameters has 5 numbers, this one has " + std::to_string(count));
    return fail(
        number, "expected " + std::to_string(expected) + " numbers on this line, found " + std::to_string(count));
}

// The line held the pairs it had to: on along the row, and the record closed
// when it is whole.
bool Parser::endOfLineV1()
{
    // inRow_ moves on by the pairs this line held and goes back to 0 at the end of the row.
    if (ports_ > 2) {
        inRow_ += std::min<std::size_t>(4, std::size_t(ports_) - inRow_);
        if (inRow_ == std::size_t(ports_))
            inRow_ = 0;
    }
    if (recordValues_ == recordTotal_)
        return closeRecord();
    return true;
}

// The fault of a word that is not a number or out of range.
bool Parser::badNumber(Number st, std::string_view tok, int number)
{
    if (st == Number::OutOfRange)
        return fail(number, "the number " + quoted(tok) + " is out of range");
    return fail(number, quoted(tok) + " is not a number");
}

// A record may break across lines anywhere, but its frequency must be the first number of a line.
// A record closes as soon as its last value arrives, so a number after it on the same line fails.
bool Parser::dataLineV2(std::string_view t, int number)
{
    Numbers numbers(t);
    std::string_view tok;
    double v = 0;
    Number st = Number::Ok;
    bool first = true;
    while (numbers.next(v, st, tok)) {
        if (st != Number::Ok)
            return badNumber(st, tok, number);
        if (!recordOpen_) {
            if (!first)
                return fail(number, "a record must start on a line of its own (the one before ends here)");
            // Refuses a record beyond the declared count before reading it.
            if (frequencyCount_ >= 0 && std::size_t(frequencyCount_) == network_.frequencies.size())
                return fail(
                    number, "more network data than [Number of Frequencies] " + std::to_string(frequencyCount_));
            if (!startRecord(v, number))
                return false;
            first = false;
            continue;
        }
        first = false;
        addValue(v);
        if (recordValues_ == recordTotal_ && !closeRecord())
            return false;
    }
    return true;
}

// Exactly five numbers a line: frequency, minimum noise figure, Γopt as magnitude and angle, and
// Rn.
bool Parser::noiseLine(std::string_view t, int number)
{
    Numbers numbers(t);
    std::string_view tok;
    double v = 0;
    Number st = Number::Ok;
    std::size_t count = 0;
    while (numbers.next(v, st, tok)) {
        if (st != Number::Ok)
            return badNumber(st, tok, number);
        if (count < 5)
            noiseValues_[count] = v;
        ++count;
    }
    if (count != 5)
        return fail(number, "a line of noise parameters has 5 numbers, this one has " + std::to_string(count));
    ++noiseRead_;
    if (noiseRead_ > noiseFrequencies_)
        return fail(number, "more noise data than [Number of Noise Frequencies] " + std::to_string(noiseFrequencies_));
    return addNoise(number);
}

// Γopt comes from index 2 as a magnitude and index 3 as an angle in degrees. Noise frequencies
// must not fall.
bool Parser::addNoise(int number)
{
    const double f = noiseValues_[0];
    if (f < 0)
        return fail(number, "the noise frequency " + formatNumber(f) + " is below zero");
    const double hz = f * unit_;
    if (!std::isfinite(hz))
        return fail(number, "the noise frequency " + formatNumber(f) + " is too large");
    if (!network_.noise.empty() && hz < network_.noise.back().frequency)
        return fail(number, "the noise frequency " + formatNumber(f) + " is lower than the one before");
    NoisePoint p;
    p.frequency = hz;
    p.nfMinDb = noiseValues_[1];
    fromMagnitudeAngle(noiseValues_ + 2, 1, &p.gammaOpt);
    p.rn = noiseValues_[4];
    p.line = number;
    network_.noise.push_back(p);
    return true;
}

bool Parser::checkFrequencyCount(int number)
{
    if (recordOpen_)
        return fail(recordLine_,
            "the record is cut short: " + std::to_string(recordValues_) + " of " + std::to_string(recordTotal_)
                + " numbers");
    if (std::size_t(frequencyCount_) != network_.frequencies.size())
        return fail(number,
            "the network data has " + std::to_string(network_.frequencies.size())
                + " frequencies, [Number of Frequencies] says " + std::to_string(frequencyCount_));
    return true;
}

bool Parser::checkNoiseCount(int number)
{
    if (noiseRead_ != noiseFrequencies_)
        return fail(number,
            "the noise data has " + std::to_string(noiseRead_) + " frequencies, [Number of Noise Frequencies] says "
                + std::to_string(noiseFrequencies_));
    return true;
}

// RI reads the pair straight from record_. The other formats read polar_, which closeRecord fills
// before calling this.
Complex Parser::pair(std::size_t k) const
{
    if (format_ == Format::RI)
        return {record_[2 * k], record_[2 * k + 1]};
    return polar_[k];
}

bool Parser::closeRecord()
{
    recordOpen_ = false;
    const int n = ports_;
    const std::size_t nn = std::size_t(n) * n;
    // Decibels to linear magnitudes: 20 dB gives 10, and -6 dB about 0.501.
    if (format_ == Format::DB)
        for (std::size_t k = 0; k < recordValues_ / 2; ++k)
            record_[2 * k] = std::pow(10.0, record_[2 * k] / 20.0);
    // Reserved once, at the first record, when the bytes one record takes are known.
    if (network_.frequencies.empty())
        reserveForRecords();
    // S-parameters go straight to their place in the network; the others are
    // converted first.
    const bool direct = parameter_ == Parameter::S;
    // For S, m points into network_.s after its resize; otherwise it points into parameters_.
    Complex *m;
    if (direct) {
        const std::size_t base = network_.s.size();
        network_.s.resize(base + nn);
        m = network_.s.data() + base;
    } else {
        parameters_.assign(nn, Complex(0));
        m = parameters_.data();
    }
    if (matrix_ == MatrixFormat::Full && n != 2) {
        // The record's pairs in the matrix's own order.
        if (format_ == Format::RI)
            for (std::size_t k = 0; k < nn; ++k)
                m[k] = Complex(record_[2 * k], record_[2 * k + 1]);
        else
            fromMagnitudeAngle(record_.data(), nn, m);
    } else {
        if (format_ != Format::RI) {
            // Magnitudes and angles to complex values, all of the record at
            // once.
            polar_.resize(recordValues_ / 2);
            fromMagnitudeAngle(record_.data(), recordValues_ / 2, polar_.data());
        }
        if (n == 2 && matrix_ == MatrixFormat::Full) {
            // Version 1 and 21_12: N11 N21 N12 N22.
            const bool swapped = !v2_ || order21_;
            m[0] = pair(0);
            m[swapped ? 2 : 1] = pair(1);
            m[swapped ? 1 : 2] = pair(2);
            m[3] = pair(3);
        } else {
            // Triangle formats: Lower reads row i from column 0 to i, and Upper from i to n-1.
            // Each value goes to both (i, j) and (j, i). Example for two ports in Lower: N11, N21,
            // N22.
            std::size_t k = 0;
            for (int i = 0; i < n; ++i) {
                const int from = matrix_ == MatrixFormat::Lower ? 0 : i;
                const int to = matrix_ == MatrixFormat::Lower ? i : n - 1;
                for (int j = from; j <= to; ++j) {
                    const Complex v = pair(k++);
                    m[i * n + j] = v;
                    m[j * n + i] = v;
                }
            }
        }
    }
    // Finite numbers read as real and imaginary parts, or as a magnitude with
    // an angle (a cosine and a sine at most one), give finite values; only
    // decibels can reach beyond the largest double.
    if (format_ == Format::DB)
        for (std::size_t k = 0; k < nn; ++k)
            if (!finite(m[k]))
                return fail(recordLine_, "a value of this record is out of range");
    if (!direct) {
        // Built at the first non-S record. The header, and with it the references, is read by
        // then.
        if (!toS_)
            toS_.emplace(parameter_, effectiveReferences(), v2_);
        if (!toS_->convert(parameters_))
            return fail(recordLine_,
                std::string("the ") + parameterName(parameter_)
                    + "-parameters of this record have no S-parameters (a singular matrix)");
        // Appended only after a successful conversion, so a failing record adds nothing to
        // network_.s.
        network_.s.insert(network_.s.end(), parameters_.begin(), parameters_.end());
    }
    // Pushed once the matrix is in place, so network_.s holds one matrix for each frequency.
    network_.frequencies.push_back(recordHz_);
    return true;
}

// Room for as many records as the rest of the file holds if they are as long
// as the first: one allocation instead of a copy at each doubling.
void Parser::reserveForRecords()
{
    // span is the first record's bytes, and records estimates how many of that size fit from where
    // it began. Example: total_ 1,000,000, recordStart_ 1000 and span 100 give 9991 records.
    const std::uint64_t span = std::max<std::uint64_t>(bytesSeen_ - recordStart_, 1);
    const std::uint64_t rest = total_ > recordStart_ ? total_ - recordStart_ : 0;
    const std::uint64_t records = rest / span + 1;
    const std::size_t nn = std::size_t(ports_) * std::size_t(ports_);
    // A record's numbers take two bytes each at least, so this is at most
    // four times the file's size.
    if (records > 1) {
        // A lone record leaves growth to the vectors.
        network_.frequencies.reserve(std::size_t(records));
        network_.s.reserve(std::size_t(records) * nn);
    }
}

} // namespace smith::touchstone::detail
