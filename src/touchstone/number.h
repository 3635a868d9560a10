// The reader's numbers: decimal words to doubles through std::from_chars,
// and magnitude and angle pairs to complex values. Not part of the library's
// interface.
#pragma once

#include "text.h"

#include <charconv>
#include <complex>
#include <cstddef>
#include <string_view>

namespace smith::touchstone::detail {

enum class Number { Ok, NotNumber, OutOfRange };

// Whether a number that from_chars found out of range, [first, last) without
// a "+" in front, is too small for a double rather than too large.
bool tooSmall(const char *first, const char *last);

// The number of the word at p, a word ending at a blank or e: an optional
// sign ("+", "-" or "+-"), digits with an optional point, an optional
// exponent; nothing else (no inf, nan, hexadecimal or grouping). Its value is
// the one std::from_chars gives; a value too small for a double is zero (of
// the number's sign), one too large is OutOfRange. Moves p past the word.
inline Number readNumber(const char *&p, const char *e, double &out)
{
    const char *first = p;
    if (first != e && *first == '+')
        ++first;
    const char *digits = first + (first != e && *first == '-');
    // A lone zero, most of the words of a sparse matrix, without the call.
    if (digits != e && *digits == '0' && (digits + 1 == e || isBlank(digits[1]))) {
        out = digits != first ? -0.0 : 0.0;
        p = digits + 1;
        return Number::Ok;
    }
    if (digits != e && ((*digits >= '0' && *digits <= '9') || *digits == '.')) {
        const auto r = std::from_chars(first, e, out, std::chars_format::general);
        if (r.ptr != first && (r.ptr == e || isBlank(*r.ptr))) {
            p = r.ptr;
            if (r.ec == std::errc())
                return Number::Ok;
            if (r.ec == std::errc::result_out_of_range && tooSmall(first, r.ptr)) {
                out = *first == '-' ? -0.0 : 0.0;
                return Number::Ok;
            }
            return r.ec == std::errc::result_out_of_range ? Number::OutOfRange : Number::NotNumber;
        }
    }
    while (p != e && !isBlank(*p))
        ++p;
    return Number::NotNumber;
}

// A word that is one number and nothing else.
inline Number parseNumber(std::string_view t, double &out)
{
    const char *p = t.data();
    return readNumber(p, p + t.size(), out);
}

// The numbers of a line one by one, each with its word.
class Numbers
{
public:
    explicit Numbers(std::string_view t)
        : p_(t.data())
        , e_(t.data() + t.size())
    { }

    // The next word's value and status; false when the line has no more.
    bool next(double &v, Number &status, std::string_view &word)
    {
        p_ = skipBlanks(p_, e_);
        if (p_ == e_)
            return false;
        const char *start = p_;
        status = readNumber(p_, e_, v);
        word = std::string_view(start, std::size_t(p_ - start));
        return true;
    }

private:
    const char *p_, *e_;
};

// The cosine and the sine of deg degrees: deg taken to [-45, 45] degrees and
// whole quarter turns exactly (std::remquo), std::cos and std::sin of the
// rest in radians, then swapped and negated by the quarter turn. Whole
// multiples of 90 degrees give exact zeros and ones, never -0.
void cosSinDegrees(double deg, double &c, double &s);

// The complex values of count pairs of a magnitude and an angle in degrees
// (magnitude first), as cosSinDegrees gives them.
void fromMagnitudeAngle(const double *pairs, std::size_t count, std::complex<double> *out);

} // namespace smith::touchstone::detail
