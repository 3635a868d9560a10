#include "json.h"

#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace smith::design {

namespace {

constexpr std::size_t maxDepth = 64;

struct Fault {
    std::size_t offset;
    std::string what;
};

// How far nlohmann's reader has taken the text, byte by byte through the
// iterator below: what it has read and whether it has looked past the end.
// Its events carry no offsets; these give them.
struct Progress {
    std::size_t taken = 0;
    bool end = false;
};

class TextIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    TextIterator(const char *at, const char *start, Progress *progress)
        : at_(at)
        , start_(start)
        , progress_(progress)
    { }
    reference operator*() const { return *at_; }
    TextIterator &operator++()
    {
        ++at_;
        progress_->taken = std::size_t(at_ - start_);
        return *this;
    }
    TextIterator operator++(int)
    {
        TextIterator before = *this;
        ++*this;
        return before;
    }
    // The reader asks before each byte whether the text has ended.
    bool operator==(const TextIterator &o) const
    {
        if (at_ != o.at_)
            return false;
        progress_->end = true;
        return true;
    }
    bool operator!=(const TextIterator &o) const { return !(*this == o); }

private:
    const char *at_;
    const char *start_;
    Progress *progress_;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Builds the value from nlohmann's reading events, with the checks it does not
// make (a name twice, nesting, numbers that round to 0); on a fault of its own
// or of nlohmann's, finds where the text goes wrong and says so in the
// project's words.
class Reader
{
public:
    Reader(std::string_view text, std::size_t start, const Progress &progress, Json &root)
        : text_(text)
        , progress_(progress)
        , root_(root)
        , lastEnd_(start)
    { }

    const Fault &fault() const { return fault_; }

    // The text went on after the value (past a NUL byte, where reading stopped).
    void textAfterTheValue() { fault_ = locate(nullptr); }

    bool null() { return value(nullptr, progress_.taken); }
    bool boolean(bool b) { return value(b, progress_.taken); }
    // Only a number with a minus sign comes here: 0 is "-0".
    bool number_integer(std::int64_t v) { return number(v == 0 ? -0.0 : double(v)); }
    bool number_unsigned(std::uint64_t v) { return number(double(v)); }
    bool number_float(double v, const std::string &digits)
    {
        // Too small for a double but not 0: out of range, as one too large is.
        if (v == 0 && digits.find_first_of("123456789") < digits.find_first_of("eE") && open_.size() <= maxDepth) {
            const std::size_t start = tokenStart();
            return refuse(
                start, "the number " + cutForMessage(text_.substr(start, stop() - start)) + " is out of range");
        }
        return number(v);
    }
    bool string(std::string &s) { return value(std::move(s), progress_.taken); }
    bool binary(Json::binary_t &) { return false; } // never in JSON text
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string &name)
    {
        if (!names_.back().insert(name).second)
            return refuse(tokenStart(), "the name " + quoteForMessage(name) + " appears twice");
        auto &members = open_.back()->get_ref<Json::object_t &>();
        // Appended as it stands: the set above has ruled out the name being there.
        members.emplace_back(std::move(name), nullptr);
        slot_ = &members.back().second;
        last_ = Last::Name;
        lastEnd_ = progress_.taken;
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const Json::exception &e)
    {
        fault_ = locate(&e);
        return false;
    }

private:
    enum class Last { Nothing, Open, Name, Value };

    std::string_view text_;
    const Progress &progress_;
    Json &root_;
    std::vector<Json *> open_;                           // the arrays and objects being read, the innermost last
    std::vector<std::unordered_set<std::string>> names_; // of each object being read: one look-up a name
    Json *slot_ = nullptr;                               // where the value of the name just read goes
    Last last_ = Last::Nothing;
    std::size_t lastEnd_; // where the token of the last event ends
    Fault fault_{0, {}};

    bool refuse(std::size_t offset, std::string what)
    {
        fault_ = {offset, std::move(what)};
        return false;
    }

    // The byte the reader stopped at: the last one it took, or the end of the
    // text when it looked past it. After a number, the byte after it (the
    // reader looks at one more to see that a number has ended).
    std::size_t stop() const { return progress_.end ? progress_.taken : progress_.taken - 1; }

    std::size_t skipSpace(std::size_t p) const
    {
        while (p < text_.size() && isSpace(text_[p]))
            ++p;
        return p;
    }

    // Where the token of the current event starts: past white space and the
    // ',' or ':' before it.
    std::size_t tokenStart() const
    {
        std::size_t p = skipSpace(lastEnd_);
        if (p < text_.size() && (text_[p] == ',' || text_[p] == ':'))
            p = skipSpace(p + 1);
        return p;
    }

    bool number(double v) { return value(v, stop()); }

    // Puts `v` where the text has it.
    Json *place(Json &&v)
    {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        if (open_.back()->is_array()) {
            auto &items = open_.back()->get_ref<Json::array_t &>();
            items.push_back(std::move(v));
            return &items.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }

    bool value(Json &&v, std::size_t end)
    {
        if (open_.size() > maxDepth)
            return refuse(tokenStart(), "arrays and objects nested too deeply");
        place(std::move(v));
        last_ = Last::Value;
        lastEnd_ = end;
        return true;
    }

    bool open(Json &&container)
    {
        if (open_.size() > maxDepth)
            return refuse(tokenStart(), "arrays and objects nested too deeply");
        const bool object = container.is_object();
        open_.push_back(place(std::move(container)));
        if (object)
            names_.emplace_back();
        last_ = Last::Open;
        lastEnd_ = progress_.taken;
        return true;
    }

    bool close()
    {
        if (open_.back()->is_object())
            names_.pop_back();
        open_.pop_back();
        last_ = Last::Value;
        lastEnd_ = progress_.taken;
        return true;
    }

    // "expected WHAT, found 'c'" at `at`, or "... but the text ends".
    Fault expected(std::size_t at, const std::string &what) const
    {
        if (at >= text_.size())
            return {at, "expected " + what + " but the text ends"};
        const unsigned char c = static_cast<unsigned char>(text_[at]);
        const std::string found
            = c >= 0x20 && c < 0x7f ? std::string("'") + char(c) + "'" : "a control or non-ASCII byte";
        return {at, "expected " + what + ", found " + found};
    }

    // The fault of the text after the last event: what may follow that event
    // decides what was expected, and nlohmann's own message what is wrong
    // inside a string or a number. `e` is null when the text goes on after the
    // value.
    Fault locate(const Json::exception *e) const
    {
        const bool inObject = !open_.empty() && open_.back()->is_object();
        const std::size_t p = skipSpace(lastEnd_);
        const bool comma = p < text_.size() && text_[p] == ',';
        switch (last_) {
        case Last::Nothing:
            if (p >= text_.size())
                return {p, "no JSON value (the text is empty)"};
            return inValue(p, e);
        case Last::Open:
            return inObject ? inName(p, e) : inValue(p, e);
        case Last::Name:
            if (p < text_.size() && text_[p] == ':')
                return inValue(skipSpace(p + 1), e);
            return expected(p, "':'");
        case Last::Value:
            break;
        }
        if (open_.empty())
            return {p, "unexpected text after the JSON value"};
        if (!comma)
            return expected(p, inObject ? "',' or '}'" : "',' or ']'");
        return inObject ? inName(skipSpace(p + 1), e) : inValue(skipSpace(p + 1), e);
    }

    Fault inName(std::size_t at, const Json::exception *e) const
    {
        if (at < text_.size() && text_[at] == '"' && e)
            return inString(*e);
        return expected(at, "a name in double quotes");
    }

    Fault inValue(std::size_t at, const Json::exception *e) const
    {
        if (open_.size() > maxDepth) // whatever stands there
            return {at, "arrays and objects nested too deeply"};
        const char c = at < text_.size() ? text_[at] : '\0';
        if (c == '"' && e)
            return inString(*e);
        if ((c == '-' || (c >= '0' && c <= '9')) && e)
            return inNumber(at, *e);
        return expected(at, "a JSON value"); // a word other than true, false and null too
    }

    // What nlohmann's reader found wrong inside a token (before the token's
    // own text, which its message quotes after "; last read:").
    static bool says(const Json::exception &e, const char *what)
    {
        const std::string_view message(e.what());
        return message.substr(0, message.find("; last read:")).find(what) != std::string_view::npos;
    }

    Fault inString(const Json::exception &e) const
    {
        const std::size_t at = stop();
        if (says(e, "missing closing quote")) // the end, or a NUL byte where reading stopped
            return {at, at < text_.size() ? "a control character inside a string" : "a string is not closed"};
        if (says(e, "control character"))
            return {at, "a control character inside a string"};
        if (says(e, "after backslash"))
            return expected(at, "an escape (\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u)");
        if (says(e, "4 hex digits"))
            return expected(at, "four hexadecimal digits after \\u");
        if (says(e, "must follow U+D800"))
            return {at - 5, "a lone low surrogate in \\u escape"}; // read up to its last digit
        if (says(e, "must be followed by U+DC00"))
            return {highSurrogate(at), "a high surrogate without its low half"};
        if (says(e, "UTF-8"))
            return {sequenceStart(at), "the text is not valid UTF-8"};
        return {at, e.what()};
    }

    Fault inNumber(std::size_t at, const Json::exception &e) const
    {
        if (e.id == 406) // beyond the range of a double
            return {at, "the number " + cutForMessage(text_.substr(at, stop() - at)) + " is out of range"};
        if (says(e, "after '-'"))
            return expected(stop(), "a digit");
        if (says(e, "after '.'"))
            return expected(stop(), "a digit after the decimal point");
        if (says(e, "exponent"))
            return expected(stop(), "a digit in the exponent");
        return {stop(), e.what()};
    }

    bool escapeAt(std::size_t at) const { return text_.substr(at, 2) == "\\u"; }

    // The backslash of a high surrogate's escape, from where the reader stopped:
    // just after it, at the second byte after it ("\" then not "u"), or at the
    // last digit of the escape after it.
    std::size_t highSurrogate(std::size_t at) const
    {
        if (escapeAt(at - 6))
            return at - 6;
        if (escapeAt(at - 7))
            return at - 7;
        return at - 11;
    }

    // Where the UTF-8 sequence that the byte at `at` breaks starts: at the lead
    // byte before it whose sequence reaches `at`, or at `at` itself.
    std::size_t sequenceStart(std::size_t at) const
    {
        for (std::size_t k = 1; k <= 3 && k <= at; ++k) {
            const unsigned char c = static_cast<unsigned char>(text_[at - k]);
            if ((c & 0xC0) == 0x80) // a continuation byte
                continue;
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            return c >= 0xC2 && c <= 0xF4 && length > k ? at - k : at;
        }
        return at;
    }
};

void quote(std::string &out, std::string_view s)
{
    out += '"';
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

bool holdsContainers(const Json &v)
{
    for (const Json &m : v)
        if (m.is_structured())
            return true;
    return false;
}

void write(std::string &out, const Json &v, int level, bool oneLine)
{
    if (v.is_number()) {
        // JSON has no infinity or nan; a design never holds them.
        const double d = v.get<double>();
        out += std::isfinite(d) ? exactText(d) : "null";
        return;
    }
    if (v.is_boolean()) {
        out += v.get<bool>() ? "true" : "false";
        return;
    }
    if (v.is_string()) {
        quote(out, v.get_ref<const std::string &>());
        return;
    }
    if (!v.is_structured()) {
        out += "null";
        return;
    }
    const bool isObject = v.is_object();
    const bool multiline = !oneLine && holdsContainers(v);
    const std::string inner(4 * (level + 1), ' ');
    out += isObject ? '{' : '[';
    bool first = true;
    for (auto m = v.begin(); m != v.end(); ++m) {
        if (!first)
            out += multiline ? "," : ", ";
        first = false;
        if (multiline)
            out += "\n" + inner;
        if (isObject) {
            quote(out, m.key());
            out += ": ";
        }
        write(out, *m, level + 1, oneLine);
    }
    if (multiline && !v.empty())
        out += "\n" + std::string(4 * level, ' ');
    out += isObject ? '}' : ']';
}

// The first 40 bytes of `s` at most, not cutting a UTF-8 sequence.
std::string_view messagePart(std::string_view s)
{
    constexpr std::size_t longest = 40;
    if (s.size() <= longest)
        return s;
    std::size_t n = longest;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) // not inside a UTF-8 sequence
        --n;
    return s.substr(0, n);
}

} // namespace

const Json *jsonMember(const Json &object, std::string_view name)
{
    if (!object.is_object())
        return nullptr;
    for (const auto &m : object.get_ref<const Json::object_t &>())
        if (m.first == name)
            return &m.second;
    return nullptr;
}

std::string quoteForMessage(std::string_view s)
{
    const std::string_view part = messagePart(s);
    std::string out;
    quote(out, part);
    if (part.size() < s.size())
        out.insert(out.size() - 1, "\u2026");
    return out;
}

std::string cutForMessage(std::string_view s)
{
    const std::string_view part = messagePart(s);
    return std::string(part) + (part.size() < s.size() ? "\u2026" : "");
}

const char *jsonTypeName(Json::value_t t)
{
    switch (t) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "true or false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    return "?";
}

std::string JsonError::text() const
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

bool parseJson(std::string_view text, Json &out, JsonError &error)
{
    // nlohmann's reader takes a NUL byte for the end of the text: it reads up
    // to the first, and what follows is a fault (in a string, after the value).
    const std::size_t readable = std::min(text.find('\0'), text.size());
    const std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; // past a byte-order mark
    Progress progress;
    out = Json();
    Reader reader(text, start, progress, out);
    const TextIterator first(text.data(), text.data(), &progress);
    const TextIterator last(text.data() + readable, text.data(), &progress);
    const bool read = Json::sax_parse(first, last, &reader);
    if (read && readable == text.size())
        return true;
    if (read)
        reader.textAfterTheValue();
    const Fault &f = reader.fault();
    std::size_t line = 1, column = 1;
    for (std::size_t k = 0; k < f.offset && k < text.size(); ++k) {
        if (text[k] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    error = {line, column, f.what};
    return false;
}

std::string writeJson(const Json &v, bool oneLine)
{
    std::string out;
    write(out, v, 0, oneLine);
    if (!oneLine)
        out += '\n';
    return out;
}

} // namespace smith::design
