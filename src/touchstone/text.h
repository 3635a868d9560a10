// The reader's text: lines cut from the bytes of a file, the checks of a
// line's bytes, words, blanks and keyword names. Not part of the library's
// interface.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace smith::touchstone::detail {

// A longer line is a fault: no file of data has one, and an endless line (a
// file of zeros) is refused after this much rather than read whole.
constexpr std::size_t maxLineBytes = std::size_t(1) << 20;

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Case-insensitive comparison with a lower-case word.
bool is(std::string_view token, std::string_view word);

// The first byte from p on that is not a blank; e when there is none.
inline const char *skipBlanks(const char *p, const char *e)
{
    // Runs of spaces (some files align their columns with them) eight at a
    // time.
    while (e - p >= 8 && std::memcmp(p, "        ", 8) == 0)
        p += 8;
    while (p != e && isBlank(*p))
        ++p;
    return p;
}

inline std::string_view skipBlanks(std::string_view s)
{
    const char *e = s.data() + s.size();
    const char *p = skipBlanks(s.data(), e);
    return std::string_view(p, std::size_t(e - p));
}

std::string_view trim(std::string_view s);

// The text before a comment's "!".
std::string_view cutComment(std::string_view t);

// Why a line is not text (printable ASCII, tabs and well-formed UTF-8), as
// the message says it; empty when it is.
std::string textFault(std::string_view t);

// Splits a line at blanks, one word a call.
struct Tokens {
    std::string_view rest;
    bool next(std::string_view &token);
};

// A word of the file in a message: in quotes, cut to its first 40 bytes (not
// inside a UTF-8 sequence) with "…" after.
std::string quoted(std::string_view t);

// A number in a message, as short as it reads back.
std::string formatNumber(double v);

// A keyword's name with its brackets, as the file writes it: "[Name]".
std::string_view keywordName(std::string_view t);

// A keyword's name between its brackets in lower case, blanks trimmed and
// runs of them made one space: "number of ports". None without a "]".
std::optional<std::string> keywordKey(std::string_view t);

// The port count from a name ending in .sNp (any case); 0 when it has none.
long long portsFromName(const std::string &name);

// A whole number of at most 12 characters with an optional "+".
bool parseCount(std::string_view t, long long &out);

// One line of a file, without its line break. A clean line holds only
// printable ASCII and no "!": it needs no check of its bytes and has no
// comment, and its blanks are spaces.
struct Line {
    std::string_view text;
    int number = 0; // from 1
    bool clean = false;
};

// Cuts a stream of bytes given piece by piece into lines at LF, CR LF or a
// lone CR; a UTF-8 byte-order mark at the start is left out.
class Lines
{
public:
    enum class Next { Line, End, TooLong };

    // The next piece of bytes; last when no more follow. The bytes stay
    // where they are until the piece's lines are taken.
    void piece(const char *data, std::size_t n, bool last);

    // The piece's next whole line. End when none is left: used() bytes of
    // the piece were taken, and the rest (a line not yet whole) starts the
    // next piece. TooLong when the line is longer than maxLineBytes, its
    // number being number() + 1.
    Next next(Line &line);

    std::size_t used() const { return used_; }
    int number() const { return number_; }

private:
    const char *data_ = nullptr;
    std::size_t n_ = 0, used_ = 0;
    // Where the first LF of the piece at or after the lines taken is; n_ when
    // there is none.
    std::size_t nextLF_ = 0;
    std::size_t lfFrom(std::size_t i) const;
    bool last_ = false;
    int number_ = 0;
    bool sawStart_ = false;
    bool pendingCR_ = false;
};

} // namespace smith::touchstone::detail
