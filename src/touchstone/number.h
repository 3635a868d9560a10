// The reader's number scanning, kept apart from the reader so that tests can
// hold it against std::from_chars (its angles in degrees are in angles.h).
// Not part of the library's interface.
#pragma once

#include "angles.h"

#include <complex>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace smith::touchstone::detail {

enum class Number { Ok, NotNumber, OutOfRange };

// A decimal number at cursor: an optional sign ("+", "-" or "+-"), digits
// with an optional point, an optional exponent; nothing else (no inf, nan,
// hexadecimal or grouping). Moves cursor past what it read (never past a
// blank). The value is the one std::from_chars gives, bit for bit; a value
// too small for a double is zero and one too large is OutOfRange.
Number scanNumber(const char *&cursor, const char *last, double &out);

// Eight bytes from p, the first in the lowest byte.
inline std::uint64_t load8(const char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// How many of the eight bytes x (each a character xor '0', so that only the
// digits are 0 to 9; the first in the lowest byte) are digits before the
// first that is not.
inline int digitRun(std::uint64_t x)
{
    // A byte of 10 or more gets its high bit; a carry out of a byte reaches
    // only later bytes, which come after the first non-digit anyway.
    const std::uint64_t non = ((x + 0x7676767676767676ULL) | x) & 0x8080808080808080ULL;
    return non ? __builtin_ctzll(non) >> 3 : 8;
}

// The value of the first n (1 to 8) digits of x, as digitRun takes them.
inline std::uint64_t digitsValue(std::uint64_t x, int n)
{
    x <<= 8 * (8 - n); // the digits to the top, zeros (leading zeros) below
    x = x * 10 + (x >> 8);
    x = (((x & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)))
            + (((x >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))))
        >> 32;
    return x;
}

// 5^q as the 128 bits from its leading one on, for q from -342 to 308: the
// bits below cut off for q >= 0, the reciprocal one above its floor for q < 0.
struct PowerOfFive {
    std::uint64_t high, low;
};
constexpr int lowestPowerOfFive = -342, highestPowerOfFive = 308;
extern const PowerOfFive powersOfFive[highestPowerOfFive - lowestPowerOfFive + 1];

// w * 10^q correctly rounded to a double, for w of 1 to 2^64 - 1 that holds
// every digit of the number, by the method of Eisel and Lemire: the product
// of w and the 128 leading bits of 5^q gives the leading bits of the value;
// where those bits leave the rounding in doubt, and where the value is
// subnormal or too large, it returns false and the caller asks from_chars.
// Out of line: the short path below stays small where it is inlined.
bool eiselLemire(std::uint64_t w, long q, double &out);

#if defined(__SSE2__)
// Byte masks: the first k bytes all ones, the rest zeros, for k from 0 to 16.
struct alignas(16) LeadingBytes {
    unsigned char bytes[17][16];
};
constexpr LeadingBytes makeLeadingBytes()
{
    LeadingBytes t{};
    for (int k = 0; k <= 16; ++k)
        for (int i = 0; i < k; ++i)
            t.bytes[k][i] = 0xFF;
    return t;
}
inline constexpr LeadingBytes leadingBytes = makeLeadingBytes();

inline __m128i leading(int k) { return _mm_load_si128(reinterpret_cast<const __m128i *>(leadingBytes.bytes[k])); }

// The 16 bytes at p less "0" each: the digits become 0 to 9.
inline __m128i lessZeros(const char *p)
{
    return _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), _mm_set1_epi8('0'));
}

// Which of the 16 bytes d (as lessZeros gives them) are digits, one bit each,
// the first byte in the lowest bit.
inline unsigned digitBits(__m128i d)
{
    // Below 10 as an unsigned byte: a signed comparison with the top bits
    // turned over.
    return unsigned(
        _mm_movemask_epi8(_mm_cmplt_epi8(_mm_xor_si128(d, _mm_set1_epi8(char(0x80))), _mm_set1_epi8(char(0x80 + 10)))));
}

// The mantissa of whole digits, a point and k - whole more digits (k up to
// 16), from the bytes at p and p + 1 as lessZeros gives them, as one integer
// with zeros appended to 16 digits: the mantissa's value is that integer
// times 10^(whole - 16). The whole part is taken from the first bytes, the
// rest from those one byte on (past the point), and the digits are multiplied
// out in pairs, fours and eights.
inline std::uint64_t pointedMantissa(__m128i at, __m128i after, int whole, int k)
{
    const __m128i wholePart = leading(whole);
    const __m128i m
        = _mm_or_si128(_mm_and_si128(at, wholePart), _mm_andnot_si128(wholePart, _mm_and_si128(after, leading(k))));
    const __m128i zero = _mm_setzero_si128();
    const __m128i tens = _mm_set1_epi32(0x0001000A), hundreds = _mm_set1_epi32(0x00010064),
                  tenThousands = _mm_set1_epi32(0x00012710);
    __m128i x = _mm_packs_epi32(
        _mm_madd_epi16(_mm_unpacklo_epi8(m, zero), tens), _mm_madd_epi16(_mm_unpackhi_epi8(m, zero), tens));
    x = _mm_madd_epi16(x, hundreds);
    x = _mm_madd_epi16(_mm_packs_epi32(x, x), tenThousands);
    const std::uint64_t eights = std::uint64_t(_mm_cvtsi128_si64(x));
    return (eights & 0xFFFFFFFFu) * 100000000u + (eights >> 32);
}
#endif

// The common shapes of a number, read without a branch per digit: an
// optional "-", 1 to 16 digits, an optional point with up to 16 digits, 19
// digits in all at most, an optional exponent of 1 to 4 digits, then a blank
// or last. Where the digits as an integer are at most 2^53 and the power of
// ten is up to 10^22 (exact doubles both), one product or quotient is the
// correctly rounded number; elsewhere eiselLemire gives it. Returns false
// for anything else, and the caller asks scanNumber; so it
// reads only numbers scanNumber reads, with the same value. Reads up to 48
// bytes from p, which must all be readable; bytes past last must begin with
// one that ends a number (a line break, "!").
//
// Clean: the number is in a line of printable ASCII without "!" that ends
// at last with a line break. There the bytes up to a space are blanks or the
// line's end, and one comparison tells that the number ends.
template <bool Clean = false>
__attribute__((always_inline)) inline bool quickNumber(const char *p, const char *last, const char *&end, double &out)
{
    // Whether the number ends before c (at p, the line's last byte being last).
    const auto ends = [last](const char *at) {
        if constexpr (Clean)
            return static_cast<unsigned char>(*at) <= ' ';
        else
            return at == last || *at == ' ' || *at == '\t';
    };
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
        1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static constexpr std::uint64_t scale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    // 10^(16 - run) for run from 0 to 16: the power that goes with 16 digits
    // of which run are whole.
    static constexpr double fraction16[]
        = {1e16, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9, 1e8, 1e7, 1e6, 1e5, 1e4, 1e3, 1e2, 1e1, 1e0};
    constexpr std::uint64_t zeros = 0x3030303030303030ULL;
    const bool negative = *p == '-';
    p += negative;
#if defined(__SSE2__)
    // A mantissa of up to 16 digits with a point, read at once; short whole
    // numbers read at once too.
    const __m128i at = lessZeros(p);
    const unsigned firstDigits = digitBits(at);
    const int run = __builtin_ctz(~firstDigits); // 16 at most
    if (run == 0)
        return false;
    if (run < 16 && p[run] == '.') {
        const __m128i after = lessZeros(p + 1);
        const unsigned digitMask = firstDigits | digitBits(after) << 1; // bytes 0 to 16
        const int k = run + __builtin_ctz(~(digitMask >> (run + 1)));   // 16 at most
        const char *q = p + k + 1;
        const std::uint64_t padded = pointedMantissa(at, after, run, k);
        double v;
        if (Clean ? ends(q) : (*q | 0x20) != 'e') {
            // Also where the digits go on beyond the 17 bytes looked at.
            if (!Clean && !ends(q))
                return false;
            // The power of ten is 10^(run - 16), from 10^-15 to 10^-1. Up
            // to 15 digits the last of the 16 is a zero put there, and
            // without it they are below 10^15, an exact double (the padded
            // digits of a number that starts with a 9 are not).
            if (padded <= (std::uint64_t(1) << 53))
                v = double(padded) / fraction16[run];
            else if (k < 16)
                v = double(padded / 10) / fraction16[run + 1];
            else if (!eiselLemire(padded, run - 16, v))
                return false;
        } else {
            if (Clean && (*q | 0x20) != 'e')
                return false;
            ++q;
            const bool minus = *q == '-';
            q += (*q == '-' || *q == '+');
            int e = 0, n = 0;
            for (; n < 5 && unsigned(*q - '0') < 10; ++n, ++q)
                e = e * 10 + (*q - '0');
            if (n == 0 || n == 5 || !ends(q))
                return false;
            const int exponent = run - 16 + (minus ? -e : e);
            if (padded <= (std::uint64_t(1) << 53) && exponent >= -22 && exponent <= 22)
                v = exponent < 0 ? double(padded) / powers[-exponent] : double(padded) * powers[exponent];
            else if (padded == 0)
                v = 0.0;
            else if (!eiselLemire(padded, exponent, v))
                return false;
        }
        out = negative ? -v : v;
        end = q;
        return true;
    }
    if (run <= 8 && ends(p + run)) {
        const double v = double(run == 1 ? std::uint64_t(*p - '0') : digitsValue(load8(p) ^ zeros, run));
        out = negative ? -v : v;
        end = p + run;
        return true;
    }
#endif
    std::uint64_t x = load8(p) ^ zeros;
    int n = digitRun(x);
    if (n == 0)
        return false;
    std::uint64_t mantissa = digitsValue(x, n);
    int digits = n;
    p += n;
    if (n == 8) {
        x = load8(p) ^ zeros;
        n = digitRun(x);
        if (n == 8)
            return false;
        if (n > 0)
            mantissa = mantissa * scale[n] + digitsValue(x, n);
        digits += n;
        p += n;
    }
    int exponent = 0;
    if (*p == '.') {
        ++p;
        x = load8(p) ^ zeros;
        n = digitRun(x);
        if (n > 0)
            mantissa = mantissa * scale[n] + digitsValue(x, n);
        digits += n;
        exponent -= n;
        p += n;
        if (n == 8) {
            x = load8(p) ^ zeros;
            n = digitRun(x);
            if (n == 8 || digits + n > 19)
                return false;
            if (n > 0)
                mantissa = mantissa * scale[n] + digitsValue(x, n);
            digits += n;
            exponent -= n;
            p += n;
        }
        if (digits > 19)
            return false;
    }
    if ((*p | 0x20) == 'e') {
        ++p;
        const bool minus = *p == '-';
        p += (*p == '-' || *p == '+');
        int e = 0, k = 0;
        for (; k < 5 && unsigned(*p - '0') < 10; ++k, ++p)
            e = e * 10 + (*p - '0');
        if (k == 0 || k == 5)
            return false;
        exponent += minus ? -e : e;
    }
    if (!ends(p))
        return false;
    double v;
    if (mantissa == 0)
        v = 0.0;
    else if (mantissa <= (std::uint64_t(1) << 53) && exponent >= -22 && exponent <= 22)
        v = exponent < 0 ? double(mantissa) / powers[-exponent] : double(mantissa) * powers[exponent];
    else if (!eiselLemire(mantissa, exponent, v))
        return false;
    out = negative ? -v : v;
    end = p;
    return true;
}

} // namespace smith::touchstone::detail
