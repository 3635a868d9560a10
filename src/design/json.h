// A small strict JSON reader and writer (RFC 8259): UTF-8 text, no comments, no
// trailing commas, no duplicate names, numbers read and written locale-free.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace smith::design {

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object; // in the order of the text

    static JsonValue makeNumber(double v);
    static JsonValue makeString(std::string s);
    static JsonValue makeArray();
    static JsonValue makeObject();

    // The member named `name` of an object, or null when there is none.
    const JsonValue *find(std::string_view name) const;
    // Appends a member to an object (the caller keeps names unique).
    JsonValue &add(std::string name, JsonValue v);
};

// "null", "true or false", "a number", "a string", "an array", "an object".
const char *jsonTypeName(JsonValue::Type t);

struct JsonError {
    std::size_t line = 0;   // 1-based
    std::size_t column = 0; // 1-based, in bytes
    std::string what;
    // "line 3, column 5: what".
    std::string text() const;
};

// A text from a file as it is shown in a message: in double quotes, with JSON
// escapes for quotes, backslashes and control characters (so a message stays
// one line), and cut to its first 40 bytes with "…" after.
std::string quoteForMessage(std::string_view s);

// A text from a file or a command line as it is shown in a message without
// quotes (a number): cut to its first 40 bytes with "…" after.
std::string cutForMessage(std::string_view s);

// Reads one JSON value filling the whole text (white space around it allowed, a
// UTF-8 byte-order mark at the start too). False with `error` set on the first
// fault; `out` is then unspecified.
bool parseJson(std::string_view text, JsonValue &out, JsonError &error);

// The value as text: numbers to 17 significant digits (round-trip exact), an
// object or array that holds other objects or arrays one member a line, indented
// by four spaces a level, anything else on one line; a final newline. With
// `oneLine`, everything on one line and no final newline.
std::string writeJson(const JsonValue &v, bool oneLine = false);

} // namespace smith::design
