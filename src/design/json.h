// The design library's JSON: nlohmann-json's ordered_json, read strictly
// (RFC 8259) with every fault named at its line and column, and written in the
// layout of the design file.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace smith::design {

// A JSON value; an object keeps its members in the order of the text.
using Json = nlohmann::ordered_json;

// "null", "true or false", "a number" (any of the three kinds), "a string",
// "an array", "an object".
const char *jsonTypeName(Json::value_t t);

// The member named `name` of an object, or null when there is none.
const Json *jsonMember(const Json &object, std::string_view name);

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

// Reads one JSON value filling the whole text: UTF-8, white space around it
// allowed, a UTF-8 byte-order mark at the start too; no comments, no trailing
// commas, no name twice in one object, no number beyond the range of a double
// (nor one that only rounds to 0), at most 64 arrays and objects one inside
// another. Every number is held as a double. False with `error` set on the
// first fault; `out` is then unspecified.
bool parseJson(std::string_view text, Json &out, JsonError &error);

// The value as text: numbers to 17 significant digits (round-trip exact), an
// object or array that holds other objects or arrays one member a line, indented
// by four spaces a level, anything else on one line; a final newline. With
// `oneLine`, everything on one line and no final newline.
std::string writeJson(const Json &v, bool oneLine = false);

} // namespace smith::design
