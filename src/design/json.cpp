#include "json.h"

#include "text.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

namespace smith::design {

namespace {

constexpr int maxDepth = 64;

struct Fault {
    std::size_t offset;
    std::string what;
};

class Parser
{
public:
    explicit Parser(std::string_view text)
        : s(text)
    { }

    void document(JsonValue &out)
    {
        if (s.substr(0, 3) == "\xEF\xBB\xBF")
            pos = 3;
        skipSpace();
        if (pos == s.size())
            throw Fault{pos, "no JSON value (the text is empty)"};
        value(out, 0);
        skipSpace();
        if (pos != s.size())
            throw Fault{pos, "unexpected text after the JSON value"};
    }

private:
    std::string_view s;
    std::size_t pos = 0;

    void skipSpace()
    {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r'))
            ++pos;
    }

    char peek() const { return pos < s.size() ? s[pos] : '\0'; }

    [[noreturn]] void unexpected(const char *expected) const
    {
        if (pos >= s.size())
            throw Fault{pos, std::string("expected ") + expected + " but the text ends"};
        unsigned char c = static_cast<unsigned char>(s[pos]);
        std::string found = c >= 0x20 && c < 0x7f ? std::string("'") + char(c) + "'" : "a control or non-ASCII byte";
        throw Fault{pos, std::string("expected ") + expected + ", found " + found};
    }

    void literal(const char *word)
    {
        std::string_view w(word);
        if (s.substr(pos, w.size()) != w)
            unexpected("a JSON value");
        pos += w.size();
    }

    void value(JsonValue &out, int depth)
    {
        if (depth > maxDepth)
            throw Fault{pos, "arrays and objects nested too deeply"};
        switch (peek()) {
        case '{':
            object(out, depth);
            return;
        case '[':
            array(out, depth);
            return;
        case '"':
            out.type = JsonValue::Type::String;
            string(out.string);
            return;
        case 't':
            literal("true");
            out.type = JsonValue::Type::Bool;
            out.boolean = true;
            return;
        case 'f':
            literal("false");
            out.type = JsonValue::Type::Bool;
            out.boolean = false;
            return;
        case 'n':
            literal("null");
            out.type = JsonValue::Type::Null;
            return;
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                number(out);
                return;
            }
            unexpected("a JSON value");
        }
    }

    void object(JsonValue &out, int depth)
    {
        out.type = JsonValue::Type::Object;
        ++pos;
        skipSpace();
        if (peek() == '}') {
            ++pos;
            return;
        }
        std::unordered_set<std::string> names; // seen in this object: one look-up a name, however many
        for (;;) {
            skipSpace();
            if (peek() != '"')
                unexpected("a name in double quotes");
            std::size_t at = pos;
            std::string name;
            string(name);
            if (!names.insert(name).second)
                throw Fault{at, "the name " + quoteForMessage(name) + " appears twice"};
            skipSpace();
            if (peek() != ':')
                unexpected("':'");
            ++pos;
            skipSpace();
            JsonValue v;
            value(v, depth + 1);
            out.object.emplace_back(std::move(name), std::move(v));
            skipSpace();
            if (peek() == ',') {
                ++pos;
                continue;
            }
            if (peek() == '}') {
                ++pos;
                return;
            }
            unexpected("',' or '}'");
        }
    }

    void array(JsonValue &out, int depth)
    {
        out.type = JsonValue::Type::Array;
        ++pos;
        skipSpace();
        if (peek() == ']') {
            ++pos;
            return;
        }
        for (;;) {
            skipSpace();
            out.array.emplace_back();
            value(out.array.back(), depth + 1);
            skipSpace();
            if (peek() == ',') {
                ++pos;
                continue;
            }
            if (peek() == ']') {
                ++pos;
                return;
            }
            unexpected("',' or ']'");
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    void number(JsonValue &out)
    {
        std::size_t start = pos;
        if (peek() == '-')
            ++pos;
        if (peek() == '0') {
            ++pos;
        } else if (digit(peek())) {
            while (digit(peek()))
                ++pos;
        } else {
            unexpected("a digit");
        }
        if (peek() == '.') {
            ++pos;
            if (!digit(peek()))
                unexpected("a digit after the decimal point");
            while (digit(peek()))
                ++pos;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos;
            if (peek() == '+' || peek() == '-')
                ++pos;
            if (!digit(peek()))
                unexpected("a digit in the exponent");
            while (digit(peek()))
                ++pos;
        }
        double v = 0;
        auto r = std::from_chars(s.data() + start, s.data() + pos, v);
        if (r.ec != std::errc() || r.ptr != s.data() + pos || !std::isfinite(v))
            throw Fault{start, "the number " + cutForMessage(s.substr(start, pos - start)) + " is out of range"};
        out.type = JsonValue::Type::Number;
        out.number = v;
    }

    unsigned hex4()
    {
        unsigned u = 0;
        for (int k = 0; k < 4; ++k) {
            char c = peek();
            unsigned d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                unexpected("four hexadecimal digits after \\u");
            u = u * 16 + d;
            ++pos;
        }
        return u;
    }

    static void appendUtf8(std::string &out, unsigned cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence starting at pos, checked (no overlong forms, no surrogates).
    void utf8(std::string &out)
    {
        std::size_t start = pos;
        unsigned char c = static_cast<unsigned char>(s[pos]);
        int more;
        unsigned cp, min;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1, cp = c & 0x1F, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, cp = c & 0x0F, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, cp = c & 0x07, min = 0x10000;
        } else {
            throw Fault{pos, "the text is not valid UTF-8"};
        }
        ++pos;
        for (int k = 0; k < more; ++k, ++pos) {
            unsigned char d = pos < s.size() ? static_cast<unsigned char>(s[pos]) : 0;
            if ((d & 0xC0) != 0x80)
                throw Fault{start, "the text is not valid UTF-8"};
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw Fault{start, "the text is not valid UTF-8"};
        out.append(s.data() + start, pos - start);
    }

    void string(std::string &out)
    {
        ++pos; // the opening quote
        for (;;) {
            if (pos >= s.size())
                throw Fault{pos, "a string is not closed"};
            unsigned char c = static_cast<unsigned char>(s[pos]);
            if (c == '"') {
                ++pos;
                return;
            }
            if (c < 0x20)
                throw Fault{pos, "a control character inside a string"};
            if (c >= 0x80) {
                utf8(out);
                continue;
            }
            if (c != '\\') {
                out += char(c);
                ++pos;
                continue;
            }
            ++pos;
            char e = peek();
            ++pos;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::size_t at = pos - 2;
                unsigned cp = hex4();
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    throw Fault{at, "a lone low surrogate in \\u escape"};
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (s.substr(pos, 2) != "\\u")
                        throw Fault{at, "a high surrogate without its low half"};
                    pos += 2;
                    unsigned lo = hex4();
                    if (lo < 0xDC00 || lo > 0xDFFF)
                        throw Fault{at, "a high surrogate without its low half"};
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                pos -= 1;
                unexpected("an escape (\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u)");
            }
        }
    }
};

void quote(std::string &out, const std::string &s)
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

bool holdsContainers(const JsonValue &v)
{
    auto container
        = [](const JsonValue &m) { return m.type == JsonValue::Type::Array || m.type == JsonValue::Type::Object; };
    for (const auto &m : v.array)
        if (container(m))
            return true;
    for (const auto &m : v.object)
        if (container(m.second))
            return true;
    return false;
}

void write(std::string &out, const JsonValue &v, int level, bool oneLine)
{
    switch (v.type) {
    case JsonValue::Type::Null:
        out += "null";
        return;
    case JsonValue::Type::Bool:
        out += v.boolean ? "true" : "false";
        return;
    case JsonValue::Type::Number:
        // JSON has no infinity or nan; a design never holds them.
        out += std::isfinite(v.number) ? exactText(v.number) : "null";
        return;
    case JsonValue::Type::String:
        quote(out, v.string);
        return;
    case JsonValue::Type::Array:
    case JsonValue::Type::Object:
        break;
    }
    bool isObject = v.type == JsonValue::Type::Object;
    std::size_t n = isObject ? v.object.size() : v.array.size();
    bool multiline = !oneLine && holdsContainers(v);
    std::string inner(4 * (level + 1), ' ');
    out += isObject ? '{' : '[';
    for (std::size_t k = 0; k < n; ++k) {
        if (k)
            out += multiline ? "," : ", ";
        if (multiline)
            out += "\n" + inner;
        if (isObject) {
            quote(out, v.object[k].first);
            out += ": ";
            write(out, v.object[k].second, level + 1, oneLine);
        } else {
            write(out, v.array[k], level + 1, oneLine);
        }
    }
    if (multiline && n)
        out += "\n" + std::string(4 * level, ' ');
    out += isObject ? '}' : ']';
}

} // namespace

JsonValue JsonValue::makeNumber(double v)
{
    JsonValue j;
    j.type = Type::Number;
    j.number = v;
    return j;
}

JsonValue JsonValue::makeString(std::string s)
{
    JsonValue j;
    j.type = Type::String;
    j.string = std::move(s);
    return j;
}

JsonValue JsonValue::makeArray()
{
    JsonValue j;
    j.type = Type::Array;
    return j;
}

JsonValue JsonValue::makeObject()
{
    JsonValue j;
    j.type = Type::Object;
    return j;
}

const JsonValue *JsonValue::find(std::string_view name) const
{
    for (const auto &m : object)
        if (m.first == name)
            return &m.second;
    return nullptr;
}

JsonValue &JsonValue::add(std::string name, JsonValue v)
{
    object.emplace_back(std::move(name), std::move(v));
    return object.back().second;
}

namespace {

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

std::string quoteForMessage(std::string_view s)
{
    const std::string_view part = messagePart(s);
    std::string out;
    quote(out, std::string(part));
    if (part.size() < s.size())
        out.insert(out.size() - 1, "\u2026");
    return out;
}

std::string cutForMessage(std::string_view s)
{
    const std::string_view part = messagePart(s);
    return std::string(part) + (part.size() < s.size() ? "\u2026" : "");
}

const char *jsonTypeName(JsonValue::Type t)
{
    switch (t) {
    case JsonValue::Type::Null:
        return "null";
    case JsonValue::Type::Bool:
        return "true or false";
    case JsonValue::Type::Number:
        return "a number";
    case JsonValue::Type::String:
        return "a string";
    case JsonValue::Type::Array:
        return "an array";
    case JsonValue::Type::Object:
        return "an object";
    }
    return "?";
}

std::string JsonError::text() const
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

bool parseJson(std::string_view text, JsonValue &out, JsonError &error)
{
    try {
        out = JsonValue();
        Parser(text).document(out);
        return true;
    } catch (const Fault &f) {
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
}

std::string writeJson(const JsonValue &v, bool oneLine)
{
    std::string out;
    write(out, v, 0, oneLine);
    if (!oneLine)
        out += '\n';
    return out;
}

} // namespace smith::design
