#include "touchstone.h"

#include "input_file.h"
#include "number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace smith::touchstone {

namespace detail {

namespace {

// Eight decimal digits at p, read at once.
inline bool eightDigits(const char *p, const char *last, std::uint64_t &value)
{
    if (last - p < 8)
        return false;
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if (((w & 0xF0F0F0F0F0F0F0F0ULL) | (((w + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4))
        != 0x3333333333333333ULL)
        return false;
    w -= 0x3030303030303030ULL;
    w = (w * 10) + (w >> 8);
    w = (((w & 0x000000FF000000FFULL) * 0x000F424000000064ULL)
            + (((w >> 16) & 0x000000FF000000FFULL) * 0x0000271000000001ULL))
        >> 32;
    value = std::uint32_t(w);
    return true;
}

} // namespace

__attribute__((noinline)) bool eiselLemire(std::uint64_t w, long q, double &out)
{
    if (q < lowestPowerOfFive || q > highestPowerOfFive)
        return false;
    const PowerOfFive &p = powersOfFive[q - lowestPowerOfFive];
    const int zeros = __builtin_clzll(w);
    w <<= zeros;
    const unsigned __int128 first = static_cast<unsigned __int128>(w) * p.high;
    std::uint64_t high = std::uint64_t(first >> 64), low = std::uint64_t(first);
    // The 55 bits kept are only uncertain when the ones below them are all
    // ones: then the low half of the power counts too.
    if ((high & 0x1FF) == 0x1FF) {
        const std::uint64_t carry = std::uint64_t((static_cast<unsigned __int128>(w) * p.low) >> 64);
        low += carry;
        high += low < carry;
    }
    if (low == ~std::uint64_t(0))
        return false; // the truncated power may be a little short
    const int top = int(high >> 63);
    std::uint64_t mantissa = high >> (top + 9);
    // floor(q log2 10) + 63, the power of two of the product, and the bias.
    int power2 = int(((152170 + 65536) * q) >> 16) + 63 + top - zeros + 1023;
    if (power2 <= 0)
        return false; // subnormal or zero
    // Exactly halfway between two doubles (only possible for these q): to
    // the even one.
    if (low <= 1 && q >= -4 && q <= 23 && (mantissa & 3) == 1 && (mantissa << (top + 9)) == high)
        mantissa &= ~std::uint64_t(1);
    mantissa += mantissa & 1;
    mantissa >>= 1;
    if (mantissa >= (std::uint64_t(2) << 52)) {
        mantissa = std::uint64_t(1) << 52;
        ++power2;
    }
    mantissa &= ~(std::uint64_t(1) << 52);
    if (power2 >= 0x7FF)
        return false; // too large
    const std::uint64_t bits = mantissa | (std::uint64_t(power2) << 52);
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

// Numbers of up to 19 digits whose mantissa and power of ten are exact
// doubles are one correctly rounded product or quotient (Clinger's fast
// path); other numbers of up to 19 digits go to eiselLemire; the rest, and
// those it leaves in doubt, to from_chars.
Number scanNumber(const char *&cursor, const char *last, double &out)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
        1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char *first = cursor;
    if (first != last && *first == '+')
        ++first;
    const char *p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;    // significant digits in the mantissa
    long exponent = 0; // the power of ten that goes with it
    bool any = false, exact = true;
    for (std::uint64_t eight; digits <= 11 && eightDigits(p, last, eight); p += 8)
        mantissa = mantissa * 100000000 + eight, digits += 8, any = true;
    for (; p != last && *p >= '0' && *p <= '9'; ++p) {
        any = true;
        if (mantissa == 0 && *p == '0')
            continue;
        if (digits < 19)
            mantissa = mantissa * 10 + std::uint64_t(*p - '0'), ++digits;
        else
            ++exponent, exact = exact && *p == '0';
    }
    if (p != last && *p == '.') {
        ++p;
        for (std::uint64_t eight; digits <= 11 && eightDigits(p, last, eight); p += 8)
            mantissa = mantissa * 100000000 + eight, digits += 8, exponent -= 8, any = true;
        for (; p != last && *p >= '0' && *p <= '9'; ++p) {
            any = true;
            if (mantissa == 0 && *p == '0') {
                --exponent;
                continue;
            }
            if (digits < 19)
                mantissa = mantissa * 10 + std::uint64_t(*p - '0'), ++digits, --exponent;
            else
                exact = exact && *p == '0';
        }
    }
    cursor = p;
    if (!any)
        return Number::NotNumber;
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool minus = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+'))
            ++p;
        if (p == last || *p < '0' || *p > '9') {
            cursor = p;
            return Number::NotNumber;
        }
        long e = 0;
        for (; p != last && *p >= '0' && *p <= '9'; ++p)
            e = e < 100000 ? e * 10 + (*p - '0') : e;
        exponent += minus ? -e : e;
    }
    cursor = p;
    last = p;
    if (mantissa == 0) {
        out = negative ? -0.0 : 0.0;
        return Number::Ok;
    }
    if (exact && mantissa <= (std::uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
        double v = double(mantissa);
        v = exponent < 0 ? v / powers[-exponent] : v * powers[exponent];
        out = negative ? -v : v;
        return Number::Ok;
    }
    if (exact && digits <= 19) {
        double v;
        if (detail::eiselLemire(mantissa, exponent, v)) {
            out = negative ? -v : v;
            return Number::Ok;
        }
    }
    auto r = std::from_chars(first, last, out, std::chars_format::general);
    if (r.ptr != last)
        return Number::NotNumber;
    if (r.ec == std::errc::result_out_of_range) {
        // A value too small for a double is zero; one too large is a fault.
        if (exponent < 0) {
            out = negative ? -0.0 : 0.0;
            return Number::Ok;
        }
        return Number::OutOfRange;
    }
    if (r.ec != std::errc() || !std::isfinite(out))
        return Number::NotNumber;
    return Number::Ok;
}

using namespace angle;

void cosSinDegrees(double deg, double &c, double &s)
{
    if (!(std::fabs(deg) <= 1e9)) {
        c = std::cos(radiansPerDegree * deg);
        s = std::sin(radiansPerDegree * deg);
        return;
    }
    // Whole quarter turns q, the nearest or next to it; deg - 90 q is exact,
    // since both are multiples of deg's last place and the difference is at
    // most 45 and a little.
    const double q = (deg * (1.0 / 90) + whole) - whole;
    const double x = (deg - q * 90) * radiansPerDegree;
    const double z = x * x, w = z * z;
    const double sr = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
    const double sine = x + z * x * (S1 + z * sr);
    const double cr = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    const double hz = 0.5 * z, cw = 1.0 - hz;
    const double cosine = cw + (((1.0 - cw) - hz) + z * cr);
    // Quarter turns swap the two and change their signs; adding zero turns
    // the -0 of a negated zero into 0.
    switch (static_cast<long long>(q) & 3) {
    case 0:
        c = cosine, s = sine + 0.0;
        break;
    case 1:
        c = -sine + 0.0, s = cosine;
        break;
    case 2:
        c = -cosine, s = -sine + 0.0;
        break;
    default:
        c = sine + 0.0, s = -cosine;
        break;
    }
}

bool hasAvx2()
{
#if defined(SMITH_TOUCHSTONE_AVX2)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

#if !defined(SMITH_TOUCHSTONE_AVX2)
std::size_t fromMagnitudeAngleAvx2(const double *, std::size_t, std::complex<double> *) { return 0; }
#endif

void fromMagnitudeAngle(const double *pairs, std::size_t count, std::complex<double> *out)
{
    const std::size_t done = hasAvx2() ? fromMagnitudeAngleAvx2(pairs, count, out) : 0;
    fromMagnitudeAngleTwoByTwo(pairs + 2 * done, count - done, out + done);
}

void fromMagnitudeAngleTwoByTwo(const double *pairs, std::size_t count, std::complex<double> *out)
{
    std::size_t k = 0;
#if defined(__SSE2__)
    // Two at a time, the same operations in the same order as above, so the
    // same values to the bit; the quadrant's swap and signs as masks.
    const auto set = [](double v) { return _mm_set1_pd(v); };
    const auto add = [](__m128d a, __m128d b) { return _mm_add_pd(a, b); };
    const auto sub = [](__m128d a, __m128d b) { return _mm_sub_pd(a, b); };
    const auto mul = [](__m128d a, __m128d b) { return _mm_mul_pd(a, b); };
    const __m128d sign = set(-0.0);
    for (; k + 2 <= count; k += 2) {
        const __m128d p0 = _mm_loadu_pd(pairs + 2 * k), p1 = _mm_loadu_pd(pairs + 2 * k + 2);
        const __m128d mag = _mm_unpacklo_pd(p0, p1), deg = _mm_unpackhi_pd(p0, p1);
        if (_mm_movemask_pd(_mm_cmple_pd(_mm_andnot_pd(sign, deg), set(1e9))) != 3) {
            for (std::size_t j = k; j < k + 2; ++j) {
                double c, s;
                cosSinDegrees(pairs[2 * j + 1], c, s);
                out[j] = {pairs[2 * j] * c, pairs[2 * j] * s};
            }
            continue;
        }
        double *o = reinterpret_cast<double *>(out + k);
        if (_mm_movemask_pd(_mm_cmpeq_pd(deg, _mm_setzero_pd())) == 3) {
            // Both angles zero (whole rows of unconnected ports have them):
            // a cosine of one and a sine of zero, as the polynomials give.
            const __m128d im = mul(mag, _mm_setzero_pd());
            _mm_storeu_pd(o, _mm_unpacklo_pd(mag, im));
            _mm_storeu_pd(o + 2, _mm_unpackhi_pd(mag, im));
            continue;
        }
        const __m128d q = sub(add(mul(deg, set(1.0 / 90)), set(whole)), set(whole));
        const __m128d x = mul(sub(deg, mul(q, set(90))), set(radiansPerDegree));
        const __m128d z = mul(x, x), w = mul(z, z);
        const __m128d sr
            = add(add(set(S2), mul(z, add(set(S3), mul(z, set(S4))))), mul(mul(z, w), add(set(S5), mul(z, set(S6)))));
        const __m128d sine = add(x, mul(mul(z, x), add(set(S1), mul(z, sr))));
        const __m128d cr = add(mul(z, add(set(C1), mul(z, add(set(C2), mul(z, set(C3)))))),
            mul(mul(w, w), add(set(C4), mul(z, add(set(C5), mul(z, set(C6)))))));
        const __m128d hz = mul(set(0.5), z), cw = sub(set(1.0), hz);
        const __m128d cosine = add(cw, add(sub(sub(set(1.0), cw), hz), mul(z, cr)));
        // q mod 4 in each 64-bit lane: 1 and 3 swap, 1 and 2 negate the
        // cosine, 2 and 3 the sine.
        const __m128i qi = _mm_shuffle_epi32(_mm_cvttpd_epi32(q), _MM_SHUFFLE(1, 1, 0, 0));
        const auto lanes = [&](int bit, int offset) {
            const __m128i v = _mm_and_si128(_mm_add_epi32(qi, _mm_set1_epi32(offset)), _mm_set1_epi32(bit));
            return _mm_castsi128_pd(_mm_cmpeq_epi32(v, _mm_set1_epi32(bit)));
        };
        const __m128d swap = lanes(1, 0), negateCos = lanes(2, 1), negateSin = lanes(2, 0);
        __m128d c = _mm_or_pd(_mm_and_pd(swap, sine), _mm_andnot_pd(swap, cosine));
        __m128d s = _mm_or_pd(_mm_and_pd(swap, cosine), _mm_andnot_pd(swap, sine));
        c = add(_mm_xor_pd(c, _mm_and_pd(negateCos, sign)), set(0.0));
        s = add(_mm_xor_pd(s, _mm_and_pd(negateSin, sign)), set(0.0));
        const __m128d re = mul(mag, c), im = mul(mag, s);
        _mm_storeu_pd(o, _mm_unpacklo_pd(re, im));
        _mm_storeu_pd(o + 2, _mm_unpackhi_pd(re, im));
    }
#endif
    for (; k < count; ++k) {
        double c, s;
        cosSinDegrees(pairs[2 * k + 1], c, s);
        out[k] = {pairs[2 * k] * c, pairs[2 * k] * s};
    }
}

} // namespace detail

using detail::Number;
using detail::scanNumber;

namespace {

// A file is read in pieces of this size (a longer line gets a larger piece):
// small enough to stay in the processor's cache and to cost few fresh pages
// of memory, large enough that the calls to read it are few.
constexpr std::size_t chunkSize = std::size_t(1) << 17;
// A longer line is a fault: no file of data has one, and an endless line (a
// file of zeros) is refused after this much rather than read whole.
constexpr std::size_t maxLineBytes = std::size_t(1) << 20;
// Beyond this a port count is taken for a fault rather than a network.
constexpr long long maxPorts = 1000;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Case-insensitive comparison with a lower-case word.
bool is(std::string_view token, std::string_view word)
{
    if (token.size() != word.size())
        return false;
    for (std::size_t i = 0; i < token.size(); ++i)
        if (lower(token[i]) != word[i])
            return false;
    return true;
}

// Without its leading blanks, spaces 16 at a time.
inline __attribute__((always_inline)) std::string_view skipBlanks(std::string_view s)
{
    const char *p = s.data(), *e = p + s.size();
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    while (e - p >= 16) {
        const unsigned spaces
            = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), space)));
        if (spaces != 0xffff) {
            p += __builtin_ctz(~spaces);
            break;
        }
        p += 16;
    }
#else
    while (e - p >= 8) {
        const std::uint64_t x = detail::load8(p) ^ 0x2020202020202020ULL;
        if (x != 0) {
            p += __builtin_ctzll(x) >> 3;
            break;
        }
        p += 8;
    }
#endif
    while (p != e && isBlank(*p))
        ++p;
    return std::string_view(p, std::size_t(e - p));
}

std::string_view trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Splits a line at blanks, one token a call.
struct Tokens {
    std::string_view rest;
    bool next(std::string_view &token)
    {
        std::size_t i = 0;
        while (i < rest.size() && isBlank(rest[i]))
            ++i;
        if (i == rest.size())
            return false;
        std::size_t j = i;
        while (j < rest.size() && !isBlank(rest[j]))
            ++j;
        token = rest.substr(i, j - i);
        rest = rest.substr(j);
        return true;
    }
};

Number parseNumber(std::string_view t, double &out)
{
    const char *p = t.data();
    const char *last = p + t.size();
    const Number st = scanNumber(p, last, out);
    return p == last ? st : Number::NotNumber;
}

// The numbers of a data line read in place: one scan finds a number's end
// and its value. The bytes up to readable may be read ahead: the line is
// followed there by its line break (or a comment's "!").
struct Numbers {
    const char *p, *e, *readable;
    Numbers(std::string_view t, const char *readable)
        : p(t.data())
        , e(t.data() + t.size())
        , readable(readable)
    { }
    bool next(double &v, Number &status, std::string_view &token)
    {
        // Spaces eight at a time: the first byte that is not one ends them.
        while (readable - p >= 8) {
            const std::uint64_t x = detail::load8(p) ^ 0x2020202020202020ULL;
            if (x != 0) {
                p += __builtin_ctzll(x) >> 3;
                break;
            }
            p += 8;
        }
        if (p > e)
            p = e;
        while (p != e && isBlank(*p))
            ++p;
        if (p == e)
            return false;
        const char *start = p;
        if (readable - p >= 48 && detail::quickNumber(p, e, p, v)) {
            status = Number::Ok;
        } else {
            status = scanNumber(p, e, v);
            if (p != e && !isBlank(*p)) {
                while (p != e && !isBlank(*p))
                    ++p;
                status = Number::NotNumber;
            }
        }
        token = std::string_view(start, std::size_t(p - start));
        return true;
    }
};

#if defined(__SSE2__)
// The spaces among the 64 bytes at p, one bit each (the first byte in the
// lowest bit).
inline std::uint64_t spaces64(const char *p)
{
    const __m128i space = _mm_set1_epi8(' ');
    std::uint64_t m = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
        m |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, space)))) << (16 * k);
    }
    return m;
}
#endif

// The numbers of a clean line (printable ASCII only, so its blanks are
// spaces), its words found first for the whole line at once: each number's
// place is then known before the one before it is read, and their reading
// overlaps. Gives the same words, values and statuses as Numbers.
class SplitNumbers
{
public:
    // Whether a line from b to e can be split so: the bytes that splitting and
    // reading look at, up to 64 past the line, must be readable.
    static bool fits(const char *b, const char *e, const char *readable)
    {
#if defined(__SSE2__)
        return b <= e && readable - e >= 64;
#else
        (void)b, (void)e, (void)readable;
        return false;
#endif
    }

    // Splits [b, e); fits(b, e, ...) must hold. A word ends at the first
    // space after its start, which reading it finds.
    __attribute__((always_inline)) SplitNumbers(const char *b, const char *e, std::vector<std::uint32_t> &starts)
        : b_(b)
        , e_(e)
        , starts_(starts)
    {
#if defined(__SSE2__)
        const std::size_t length = std::size_t(e - b);
        if (starts.size() < length / 2 + 1)
            starts.resize(length / 2 + 1);
        std::uint32_t *st = starts.data();
        std::size_t n = 0;
        std::uint64_t spaceBefore = 1; // the byte before the window
        for (std::size_t base = 0; base < length; base += 64) {
            std::uint64_t space = spaces64(b + base);
            if (length - base < 64)
                space |= ~std::uint64_t(0) << (length - base); // past the line
            std::uint64_t first = ~space & ((space << 1) | spaceBefore);
            spaceBefore = space >> 63;
            for (; first; first &= first - 1)
                st[n++] = std::uint32_t(base + unsigned(__builtin_ctzll(first)));
        }
        count_ = n;
#endif
    }

    // How many words are left.
    std::size_t left() const { return count_ - k_; }

    // The next n words (n at most left()) read into out; on the first that
    // is not a number, false with its status and word.
    __attribute__((always_inline)) bool readAll(double *out, std::size_t n, Number &status, std::string_view &token)
    {
        const std::uint32_t *const st = starts_.data();
        const char *const b = b_, *const e = e_;
        const std::uint32_t *s = st + k_;
        for (const std::uint32_t *const end = s + n; s != end; ++s, ++out) {
            const char *p = b + *s;
            if (detail::quickNumber<true>(p, e, p, *out))
                continue;
            k_ = std::size_t(s - st);
            read(*out, status, token);
            if (status != Number::Ok)
                return false;
        }
        k_ = std::size_t(s - st);
        return true;
    }

    __attribute__((always_inline)) bool next(double &v, Number &status, std::string_view &token)
    {
        if (k_ == count_)
            return false;
        read(v, status, token);
        return true;
    }

private:
    __attribute__((always_inline)) void read(double &v, Number &status, std::string_view &token)
    {
        const char *start = b_ + starts_[k_++];
        const char *p = start;
        if (detail::quickNumber<true>(p, e_, p, v)) {
            status = Number::Ok;
        } else {
            p = start;
            status = scanNumber(p, e_, v);
            if (p != e_ && *p != ' ') {
                while (p != e_ && *p != ' ')
                    ++p;
                status = Number::NotNumber;
            }
        }
        token = std::string_view(start, std::size_t(p - start));
    }

    const char *b_, *e_;
    std::vector<std::uint32_t> &starts_;
    std::size_t count_ = 0, k_ = 0;
};

bool parseCount(std::string_view t, long long &out)
{
    if (t.empty() || t.size() > 12)
        return false;
    std::size_t i = t[0] == '+' ? 1 : 0;
    if (i == t.size())
        return false;
    auto r = std::from_chars(t.data() + i, t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// A word of the file in a message: in quotes, cut to its first 40 bytes (not
// inside a UTF-8 sequence) with "…" after.
std::string quoted(std::string_view t)
{
    if (t.size() <= 40)
        return "\"" + std::string(t) + "\"";
    std::size_t n = 40;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80)
        --n;
    return "\"" + std::string(t.substr(0, n)) + "\u2026\"";
}

std::string formatNumber(double v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The port count from a name ending in .sNp (any case); 0 when it has none.
long long portsFromName(const std::string &name)
{
    std::size_t dot = name.find_last_of('.');
    std::size_t slash = name.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return 0;
    std::string_view ext = std::string_view(name).substr(dot + 1);
    if (ext.size() < 3 || lower(ext.front()) != 's' || lower(ext.back()) != 'p')
        return 0;
    std::string_view digits = ext.substr(1, ext.size() - 2);
    for (char c : digits)
        if (c < '0' || c > '9')
            return 0;
    long long n = 0;
    if (digits.size() > 9 || std::from_chars(digits.data(), digits.data() + digits.size(), n).ec != std::errc())
        return 0;
    return n;
}

// Solves A X = B in place (A n×n, B n×m, row-major) by elimination with
// partial pivoting; false when A is singular.
bool solve(std::vector<Complex> &a, std::vector<Complex> &b, int n, int m)
{
    for (int c = 0; c < n; ++c) {
        int p = c;
        double best = std::abs(a[c * n + c]);
        for (int r = c + 1; r < n; ++r) {
            double v = std::abs(a[r * n + c]);
            if (v > best)
                best = v, p = r;
        }
        if (!(best > 0) || !std::isfinite(best))
            return false;
        if (p != c) {
            for (int k = 0; k < n; ++k)
                std::swap(a[c * n + k], a[p * n + k]);
            for (int k = 0; k < m; ++k)
                std::swap(b[c * m + k], b[p * m + k]);
        }
        const Complex inv = 1.0 / a[c * n + c];
        for (int r = c + 1; r < n; ++r) {
            const Complex f = a[r * n + c] * inv;
            if (f == Complex(0))
                continue;
            for (int k = c; k < n; ++k)
                a[r * n + k] -= f * a[c * n + k];
            for (int k = 0; k < m; ++k)
                b[r * m + k] -= f * b[c * m + k];
        }
    }
    for (int c = n - 1; c >= 0; --c) {
        const Complex inv = 1.0 / a[c * n + c];
        for (int k = 0; k < m; ++k) {
            Complex v = b[c * m + k];
            for (int j = c + 1; j < n; ++j)
                v -= a[c * n + j] * b[j * m + k];
            b[c * m + k] = v * inv;
        }
    }
    return true;
}

bool finite(Complex v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

enum class MatrixFormat { Full, Lower, Upper };
enum class Phase { Header, Information, Network, Noise, End };

// Takes the file line by line; the first fault ends the reading.
class Parser
{
public:
    explicit Parser(const std::string &name)
        : name_(name)
        , namePorts_(portsFromName(name))
    { }

    bool failed() const { return failed_; }
    ReadResult &result() { return result_; }

    // The bytes of the piece being read end at readable: a line's numbers
    // may be read ahead up to there.
    void setReadable(const char *readable) { readable_ = readable; }

    // The size of the whole file, when it is known, for a first guess at the
    // room the network needs.
    void setTotal(std::uint64_t total) { total_ = total; }

    // See ReadOptions::closestStep.
    void setClosestStep(double fraction) { closestStep_ = fraction; }

    // Refuses the file at `line`, which is longer than maxLineBytes.
    bool lineTooLong(int line) { return fail(line, "the line is longer than 1 MB"); }

    // One line without its terminator; false once the reading has failed.
    // A clean line is known to hold only printable ASCII and no "!".
    bool line(std::string_view text, int number, bool clean)
    {
        lastLine_ = number;
        lineStart_ = bytesSeen_;
        bytesSeen_ += text.size() + 1;
        if (!clean && !checkText(text, number))
            return false;
        if (!clean || commentOpen_)
            comment(text);
        if (phase_ == Phase::Information) {
            std::string_view t = trim(cutComment(text));
            if (!t.empty() && t.front() == '[' && keywordIs(t, "end information"))
                phase_ = Phase::Header;
            else if (!t.empty() && t.front() == '[' && !keywordIs(t, "begin information") && !infoKeywordAllowed(t))
                return fail(number,
                    "[Begin Information] on line " + std::to_string(informationLine_)
                        + " has no [End Information] before " + quoted(keywordName(t)));
            return true;
        }
        std::string_view t = skipBlanks(clean ? text : cutComment(text));
        if (t.empty())
            return true;
        if (!started_) {
            started_ = true;
            firstLine_ = number;
            if (t.front() == '[' && keywordIs(t, "version")) {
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
        if (referencePending_)
            return referenceLine(t, number);
        if (t.front() == '[')
            return keyword(t, number);
        if (t.front() == '#')
            return optionLine(t, number);
        if (v2_) {
            if (phase_ == Phase::Network)
                return dataLine(t, number, clean, [this](auto &numbers, int n) { return dataLineV2(numbers, n); });
            if (phase_ == Phase::Noise)
                return noiseLine(t, number);
            return fail(number, "data before [Network Data]");
        }
        if (!haveOption_)
            return fail(number, "data before the option line (# <unit> <parameter> <format> R <n>)");
        return dataLine(t, number, clean, [this](auto &numbers, int n) { return dataLineV1(numbers, n); });
    }

    bool finish(bool empty)
    {
        if (failed_)
            return false;
        if (empty)
            return fail(1, "the file is empty");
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
        if (v2_)
            network_.version = version_;
        else
            network_.version = optionReferences_.size() > 1 ? "1.1" : "1.0";
        network_.references = effectiveReferences();
        commentedImpedances();
        result_.ok = true;
        result_.network = std::move(network_);
        return true;
    }

private:
    bool fail(int line, const std::string &what)
    {
        if (!failed_) {
            failed_ = true;
            result_.ok = false;
            result_.line = line;
            result_.message = name_ + ":" + std::to_string(line) + ": " + what;
        }
        return false;
    }

    // A "! Port Impedance ..." comment opens a list of numbers, and comment
    // lines of numbers alone right after it go on with it; any other line
    // closes it. Nothing here can fail: the comments change no rule.
    void comment(std::string_view text)
    {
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
        if (opens) {
            commented_.push_back(std::move(numbers));
            commentOpen_ = true;
        } else if (words || numbers.empty()) {
            commentOpen_ = false;
        } else {
            commented_.back().insert(commented_.back().end(), numbers.begin(), numbers.end());
        }
    }

    // The port impedance comments as the network keeps them: `ports_` values a
    // comment, of those whose count of numbers says how to read them.
    void commentedImpedances()
    {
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

    static std::string_view cutComment(std::string_view t)
    {
        std::size_t bang = t.find('!');
        return bang == std::string_view::npos ? t : t.substr(0, bang);
    }

    // Text is printable ASCII, tabs and well-formed UTF-8.
    bool checkText(std::string_view t, int number)
    {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(t.data());
        const std::size_t n = t.size();
        // Eight bytes at a time while they are all printable ASCII.
        std::size_t i = 0;
        constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            const std::uint64_t low = (w - 0x20 * ones) & ~w & highs; // a byte below 0x20
            const std::uint64_t high = ((w + ones) | w) & highs;      // a byte of 0x7F or more
            if (low | high)
                break;
        }
        for (; i < n; ++i) {
            unsigned c = p[i];
            if (c >= 0x20 && c < 0x7f)
                continue;
            if (c == '\t')
                continue;
            if (c < 0x80) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "0x%02X", c);
                return fail(number, std::string("not a text file (control character ") + buf + ")");
            }
            int more = (c >= 0xc2 && c <= 0xdf) ? 1 : (c >= 0xe0 && c <= 0xef) ? 2 : (c >= 0xf0 && c <= 0xf4) ? 3 : -1;
            if (more < 0 || i + more >= n)
                return fail(number, "not a text file (a byte that is not UTF-8)");
            for (int k = 1; k <= more; ++k)
                if ((p[i + k] & 0xc0) != 0x80)
                    return fail(number, "not a text file (a byte that is not UTF-8)");
            if ((c == 0xe0 && p[i + 1] < 0xa0) || (c == 0xed && p[i + 1] > 0x9f) || (c == 0xf0 && p[i + 1] < 0x90)
                || (c == 0xf4 && p[i + 1] > 0x8f))
                return fail(number, "not a text file (a byte that is not UTF-8)");
            i += more;
        }
        return true;
    }

    static std::string_view keywordName(std::string_view t)
    {
        std::size_t close = t.find(']');
        return close == std::string_view::npos ? t : t.substr(0, close + 1);
    }

    // The keyword's name between the brackets, blanks collapsed, compared
    // without case.
    static bool keywordIs(std::string_view t, std::string_view word)
    {
        std::size_t close = t.find(']');
        if (t.empty() || t.front() != '[' || close == std::string_view::npos)
            return false;
        std::string_view inside = trim(t.substr(1, close - 1));
        std::size_t w = 0;
        for (std::size_t i = 0; i < inside.size(); ++i) {
            if (isBlank(inside[i])) {
                if (i > 0 && isBlank(inside[i - 1]))
                    continue;
                if (w >= word.size() || word[w] != ' ')
                    return false;
                ++w;
                continue;
            }
            if (w >= word.size() || lower(inside[i]) != word[w])
                return false;
            ++w;
        }
        return w == word.size();
    }

    // Inside an information block, keywords of its own may appear.
    static bool infoKeywordAllowed(std::string_view t)
    {
        for (std::string_view k : {"version", "number of ports", "two-port data order", "number of frequencies",
                 "number of noise frequencies", "reference", "matrix format", "network data", "noise data", "end",
                 "mixed-mode order"})
            if (keywordIs(t, k))
                return false;
        return true;
    }

    std::vector<double> effectiveReferences() const
    {
        if (!references_.empty())
            return references_;
        if (optionReferences_.size() == std::size_t(ports_))
            return optionReferences_;
        return std::vector<double>(std::size_t(ports_), optionReferences_.empty() ? 50.0 : optionReferences_[0]);
    }

    static bool isOptionWord(std::string_view t)
    {
        for (std::string_view w : {"hz", "khz", "mhz", "ghz", "s", "y", "z", "g", "h", "ri", "ma", "db", "r"})
            if (is(t, w))
                return true;
        return false;
    }

    bool optionLine(std::string_view t, int number)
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
        while (pendingToken || tokens.next(tok)) {
            pendingToken = false;
            if (is(tok, "hz") || is(tok, "khz") || is(tok, "mhz") || is(tok, "ghz")) {
                if (haveUnit)
                    return fail(number, "the option line gives the frequency unit twice");
                haveUnit = true;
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
        if (optionReferences_.empty())
            optionReferences_.push_back(50.0);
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
        if (!v2_ && (parameter_ == Parameter::G || parameter_ == Parameter::H) && ports_ != 2)
            return fail(number, std::string(parameterName(parameter_)) + "-parameters need a two-port");
        return true;
    }

    bool keyword(std::string_view t, int number)
    {
        std::size_t close = t.find(']');
        if (close == std::string_view::npos)
            return fail(number, "a keyword without its closing ]");
        std::string_view arg = trim(t.substr(close + 1));
        if (!v2_ && keywordIs(t, "version"))
            return fail(number, "[Version] must be the first line that is not a comment");
        if (!v2_)
            return fail(number,
                "keyword " + quoted(keywordName(t)) + " in a file without [Version] 2.0 or 2.1 on its first line");
        auto once = [&](bool &seen, const char *what) {
            if (seen)
                return fail(number, std::string(what) + " appears twice");
            seen = true;
            return true;
        };
        auto oneToken = [&](std::string_view &value, const char *what) {
            Tokens tk{arg};
            std::string_view extra;
            if (!tk.next(value))
                return fail(number, std::string(what) + " has no value");
            if (tk.next(extra))
                return fail(number, std::string(what) + " has more than one value");
            return true;
        };
        if (keywordIs(t, "version")) {
            if (number != firstLine_)
                return fail(number, "[Version] must be the first line that is not a comment");
            std::string_view v;
            if (!oneToken(v, "[Version]"))
                return false;
            if (v == "2.0" || v == "2.1")
                version_ = std::string(v);
            else
                return fail(number, "unknown version " + quoted(v) + " (2.0 or 2.1)");
            return true;
        }
        if (keywordIs(t, "end")) {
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
        if (keywordIs(t, "noise data")) {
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
        if (phase_ != Phase::Header)
            return fail(number, quoted(keywordName(t)) + " after [Network Data]");
        if (!haveOption_ && !keywordIs(t, "begin information"))
            return fail(number, "the option line must follow [Version]");
        if (keywordIs(t, "number of ports")) {
            if (!once(seenPorts_, "[Number of Ports]"))
                return false;
            std::string_view v;
            long long n = 0;
            if (!oneToken(v, "[Number of Ports]"))
                return false;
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
        if (keywordIs(t, "two-port data order")) {
            if (!once(seenOrder_, "[Two-Port Data Order]"))
                return false;
            std::string_view v;
            if (!oneToken(v, "[Two-Port Data Order]"))
                return false;
            if (v == "12_21")
                order21_ = false;
            else if (v == "21_12")
                order21_ = true;
            else
                return fail(number, "unknown [Two-Port Data Order] " + quoted(v) + " (12_21 or 21_12)");
            return true;
        }
        if (keywordIs(t, "number of frequencies")) {
            if (!once(seenFrequencies_, "[Number of Frequencies]"))
                return false;
            std::string_view v;
            if (!oneToken(v, "[Number of Frequencies]"))
                return false;
            if (!parseCount(v, frequencyCount_) || frequencyCount_ < 1)
                return fail(number, "[Number of Frequencies] " + quoted(v) + " is not a positive whole number");
            return true;
        }
        if (keywordIs(t, "number of noise frequencies")) {
            if (!once(seenNoise_, "[Number of Noise Frequencies]"))
                return false;
            std::string_view v;
            if (!oneToken(v, "[Number of Noise Frequencies]"))
                return false;
            if (!parseCount(v, noiseFrequencies_) || noiseFrequencies_ < 1)
                return fail(number, "[Number of Noise Frequencies] " + quoted(v) + " is not a positive whole number");
            return true;
        }
        if (keywordIs(t, "reference")) {
            if (!once(seenReference_, "[Reference]"))
                return false;
            if (!seenPorts_)
                return fail(number, "[Reference] must follow [Number of Ports]");
            referencePending_ = true;
            referenceLine_ = number;
            references_.clear();
            if (arg.empty())
                return true;
            return referenceLine(arg, number);
        }
        if (keywordIs(t, "matrix format")) {
            if (!once(seenMatrix_, "[Matrix Format]"))
                return false;
            std::string_view v;
            if (!oneToken(v, "[Matrix Format]"))
                return false;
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
        if (keywordIs(t, "begin information")) {
            if (!arg.empty())
                return fail(number, "[Begin Information] takes no value");
            phase_ = Phase::Information;
            informationLine_ = number;
            return true;
        }
        if (keywordIs(t, "end information"))
            return fail(number, "[End Information] without [Begin Information]");
        if (keywordIs(t, "mixed-mode order"))
            return fail(number, "mixed-mode data ([Mixed-Mode Order]) is not supported");
        if (keywordIs(t, "network data")) {
            if (!arg.empty())
                return fail(number, "[Network Data] takes no value");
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
        return fail(number, "unknown keyword " + quoted(keywordName(t)));
    }

    bool referenceLine(std::string_view t, int number)
    {
        Tokens tokens{t};
        std::string_view tok;
        while (tokens.next(tok)) {
            double v = 0;
            Number st = parseNumber(tok, v);
            if (st != Number::Ok || !(v > 0)) {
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
        if (references_.size() == std::size_t(ports_))
            referencePending_ = false;
        return true;
    }

    // The number of values (without the frequency) of one record.
    __attribute__((always_inline)) std::size_t valuesPerRecord() const
    {
        std::size_t n = std::size_t(ports_);
        std::size_t entries = (v2_ && matrix_ != MatrixFormat::Full) ? n * (n + 1) / 2 : n * n;
        return 2 * entries;
    }

    bool startRecord(double f, int number)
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
        recordStart_ = lineStart_;
        recordHz_ = hz;
        recordValues_ = 0;
        inRow_ = 0;
        recordTotal_ = valuesPerRecord();
        return true;
    }

    // Version 1: one line a record for one and two ports; for more, each row
    // of the matrix on lines of its own, at most four pairs a line.
    __attribute__((always_inline)) std::size_t expectedOnLine() const
    {
        std::size_t n = std::size_t(ports_);
        if (n <= 2)
            return 1 + 2 * n * n;
        std::size_t pairs = std::min<std::size_t>(4, n - inRow_);
        return 2 * pairs + (recordValues_ == 0 ? 1 : 0);
    }

    // The way of a data line from line() to its numbers is compiled as one
    // function (the pieces on it are always inlined): a call at each step
    // cost more than the work of a short line.
    //
    // A data line's numbers, split at once where the line allows it. The
    // record has room for as many numbers as the line can hold (one in two
    // bytes at most) up to a whole record, so that each goes to its place
    // without a check.
    template <class Handle>
    __attribute__((always_inline)) bool dataLine(std::string_view t, int number, bool clean, Handle handle)
    {
        const char *b = t.data(), *e = t.data() + t.size();
        const std::size_t recordSize = recordOpen_ ? recordTotal_ : valuesPerRecord();
        if (record_.size() < recordSize) {
            const std::size_t room = std::min((recordOpen_ ? recordValues_ : 0) + t.size() / 2 + 1, recordSize);
            if (record_.size() < room)
                record_.resize(std::min(std::max(room, 2 * record_.size()), recordSize));
        }
        if (clean && SplitNumbers::fits(b, e, readable_)) {
            SplitNumbers numbers(b, e, starts_);
            return handle(numbers, number);
        }
        Numbers numbers(t, readable_);
        return handle(numbers, number);
    }

    template <class Source> __attribute__((always_inline)) bool dataLineV1(Source &numbers, int number)
    {
        std::string_view tok;
        double v = 0;
        Number st = Number::Ok;
        if constexpr (std::is_same_v<Source, SplitNumbers>) {
            // A line that goes on with a record and has the count of numbers
            // it must have: read straight into the record.
            if (recordOpen_ && numbers.left() == expectedOnLine())
                return restOfLineV1(numbers, number);
        }
        if (!numbers.next(v, st, tok))
            return true;
        if (st != Number::Ok)
            return badNumber(st, tok, number);
        if constexpr (std::is_same_v<Source, SplitNumbers>) {
            if (!recordOpen_ && !noise_
                && !(ports_ == 2 && !network_.frequencies.empty() && v * unit_ < network_.frequencies.back())) {
                if (!startRecord(v, number))
                    return false;
                if (numbers.left() + 1 == expectedOnLine())
                    return restOfLineV1(numbers, number);
                return countFault(numbers, 1, expectedOnLine(), false, number);
            }
        }
        // The first number starts a record, continues one or is noise data.
        std::size_t expected = 0;
        std::size_t count = 1;
        bool noiseLine = false;
        if (!recordOpen_
            && (noise_ || (ports_ == 2 && !network_.frequencies.empty() && v * unit_ < network_.frequencies.back()))) {
            noise_ = true;
            noiseLine = true;
            expected = 5;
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
            if (++count > expected)
                break;
            if (!noiseLine)
                addValue(v);
        }
        if (count != expected)
            return countFault(numbers, count, expected, noiseLine, number);
        if (noiseLine)
            return true;
        return endOfLineV1();
    }

    // The rest of a line read into the record at once (the record has room
    // for it); false, with the fault, on a word that is not a number.
    __attribute__((always_inline)) bool restIntoRecord(SplitNumbers &numbers, int number)
    {
        std::string_view tok;
        Number st = Number::Ok;
        const std::size_t n = numbers.left();
        if (!numbers.readAll(record_.data() + recordValues_, n, st, tok))
            return badNumber(st, tok, number);
        recordValues_ += n;
        return true;
    }

    // The rest of a line that holds as many numbers as it must.
    __attribute__((always_inline)) bool restOfLineV1(SplitNumbers &numbers, int number)
    {
        return restIntoRecord(numbers, number) && endOfLineV1();
    }

    // A line with the wrong count of numbers: the rest counted (and each
    // checked) for the message.
    template <class Source>
    bool countFault(Source &numbers, std::size_t count, std::size_t expected, bool noiseLine, int number)
    {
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

    // The line held the pairs it had to: on along the row, and the record
    // closed when it is whole.
    __attribute__((always_inline)) bool endOfLineV1()
    {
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
    bool badNumber(Number st, std::string_view tok, int number)
    {
        if (st == Number::OutOfRange)
            return fail(number, "the number " + quoted(tok) + " is out of range");
        return fail(number, quoted(tok) + " is not a number");
    }

    template <class Source> __attribute__((always_inline)) bool dataLineV2(Source &numbers, int number)
    {
        if constexpr (std::is_same_v<Source, SplitNumbers>) {
            // A line that goes on with a record and ends inside it or at its
            // end: read straight into the record.
            if (recordOpen_ && numbers.left() <= recordTotal_ - recordValues_)
                return restOfLineV2(numbers, number);
        }
        std::string_view tok;
        double v = 0;
        Number st = Number::Ok;
        bool first = true;
        while (numbers.next(v, st, tok)) {
            if (st == Number::NotNumber)
                return fail(number, quoted(tok) + " is not a number");
            if (st == Number::OutOfRange)
                return fail(number, "the number " + quoted(tok) + " is out of range");
            if (!recordOpen_) {
                if (!first)
                    return fail(number, "a record must start on a line of its own (the one before ends here)");
                if (frequencyCount_ >= 0 && std::size_t(frequencyCount_) == network_.frequencies.size())
                    return fail(
                        number, "more network data than [Number of Frequencies] " + std::to_string(frequencyCount_));
                if (!startRecord(v, number))
                    return false;
                if constexpr (std::is_same_v<Source, SplitNumbers>) {
                    if (numbers.left() <= recordTotal_)
                        return restOfLineV2(numbers, number);
                }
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

    // The rest of a line that ends inside the record or at its end.
    __attribute__((always_inline)) bool restOfLineV2(SplitNumbers &numbers, int number)
    {
        if (!restIntoRecord(numbers, number))
            return false;
        if (recordValues_ == recordTotal_)
            return closeRecord();
        return true;
    }

    bool noiseLine(std::string_view t, int number)
    {
        Numbers numbers(t, readable_);
        std::string_view tok;
        double v = 0;
        Number st = Number::Ok;
        std::size_t count = 0;
        while (numbers.next(v, st, tok)) {
            if (st == Number::NotNumber)
                return fail(number, quoted(tok) + " is not a number");
            if (st == Number::OutOfRange)
                return fail(number, "the number " + quoted(tok) + " is out of range");
            ++count;
        }
        if (count != 5)
            return fail(number, "a line of noise parameters has 5 numbers, this one has " + std::to_string(count));
        ++noiseRead_;
        if (noiseRead_ > noiseFrequencies_)
            return fail(
                number, "more noise data than [Number of Noise Frequencies] " + std::to_string(noiseFrequencies_));
        return true;
    }

    bool checkFrequencyCount(int number)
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

    bool checkNoiseCount(int number)
    {
        if (noiseRead_ != noiseFrequencies_)
            return fail(number,
                "the noise data has " + std::to_string(noiseRead_) + " frequencies, [Number of Noise Frequencies] says "
                    + std::to_string(noiseFrequencies_));
        return true;
    }

    void addValue(double v) { record_[recordValues_++] = v; }

    Complex pair(std::size_t k) const
    {
        const double a = record_[2 * k], b = record_[2 * k + 1];
        switch (format_) {
        case Format::RI:
            return {a, b};
        case Format::MA:
        case Format::DB:
            return polar_[k];
        }
        return {a, b};
    }

    bool closeRecord()
    {
        recordOpen_ = false;
        const int n = ports_;
        const std::size_t nn = std::size_t(n) * n;
        if (format_ == Format::DB)
            for (std::size_t k = 0; k < recordValues_ / 2; ++k)
                record_[2 * k] = std::pow(10.0, record_[2 * k] / 20.0);
        if (network_.frequencies.empty())
            reserveForRecords();
        // S-parameters go straight to their place in the network; the others
        // are converted first.
        const bool direct = parameter_ == Parameter::S;
        Complex *m;
        if (direct) {
            const std::size_t base = network_.s.size();
            network_.s.resize(base + nn);
            m = network_.s.data() + base;
        } else {
            matrix_buf_.assign(nn, Complex(0));
            m = matrix_buf_.data();
        }
        if (matrix_ == MatrixFormat::Full && n != 2) {
            // The record's pairs in the matrix's own order.
            if (format_ == Format::RI)
                for (std::size_t k = 0; k < nn; ++k)
                    m[k] = Complex(record_[2 * k], record_[2 * k + 1]);
            else
                detail::fromMagnitudeAngle(record_.data(), nn, m);
        } else {
            if (format_ != Format::RI) {
                // Magnitudes and angles to complex values, all of the record
                // at once.
                polar_.resize(recordValues_ / 2);
                detail::fromMagnitudeAngle(record_.data(), recordValues_ / 2, polar_.data());
            }
            if (n == 2 && matrix_ == MatrixFormat::Full) {
                // Version 1 and 21_12: N11 N21 N12 N22.
                const bool swapped = !v2_ || order21_;
                m[0] = pair(0);
                m[swapped ? 2 : 1] = pair(1);
                m[swapped ? 1 : 2] = pair(2);
                m[3] = pair(3);
            } else {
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
        // Finite numbers read as real and imaginary parts, or as a magnitude
        // with an angle (a cosine and a sine at most one), give finite values;
        // only decibels can reach beyond the largest double.
        if (format_ == Format::DB)
            for (std::size_t k = 0; k < nn; ++k)
                if (!finite(m[k]))
                    return fail(recordLine_, "a value of this record is out of range");
        if (!direct) {
            if (!toS(matrix_buf_))
                return fail(recordLine_,
                    std::string("the ") + parameterName(parameter_)
                        + "-parameters of this record have no S-parameters (a singular matrix)");
            network_.s.insert(network_.s.end(), matrix_buf_.begin(), matrix_buf_.end());
        }
        network_.frequencies.push_back(recordHz_);
        return true;
    }

    // Room for as many records as the rest of the file holds if they are as
    // long as the first: one allocation instead of a copy at each doubling.
    void reserveForRecords()
    {
        const std::uint64_t span = std::max<std::uint64_t>(bytesSeen_ - recordStart_, 1);
        const std::uint64_t rest = total_ > recordStart_ ? total_ - recordStart_ : 0;
        const std::uint64_t records = rest / span + 1;
        const std::size_t nn = std::size_t(ports_) * std::size_t(ports_);
        // A record's numbers take two bytes each at least, so this is at most
        // four times the file's size.
        if (records > 1) {
            network_.frequencies.reserve(std::size_t(records));
            network_.s.reserve(std::size_t(records) * nn);
        }
    }

    // Converts one matrix of Y, Z, G or H-parameters to S-parameters in
    // place. Version 1 values are normalized already; version 2 values are in
    // ohms and siemens and normalized here by the ports' references.
    bool toS(std::vector<Complex> &m)
    {
        const int n = ports_;
        if (refs_.size() != std::size_t(n)) {
            refs_ = effectiveReferences();
            roots_.resize(refs_.size());
            for (std::size_t i = 0; i < refs_.size(); ++i)
                roots_[i] = std::sqrt(refs_[i]);
        }
        const bool scale = v2_;
        if (parameter_ == Parameter::Z || parameter_ == Parameter::Y) {
            const bool z = parameter_ == Parameter::Z;
            std::vector<Complex> &a = work_a_;
            std::vector<Complex> &b = work_b_;
            a.resize(m.size());
            b.resize(m.size());
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    Complex v = m[i * n + j];
                    if (scale)
                        v = z ? v / (roots_[i] * roots_[j]) : v * (roots_[i] * roots_[j]);
                    const double d = i == j ? 1.0 : 0.0;
                    // Z: (z + I) S = z - I;  Y: (I + y) S = I - y.
                    a[i * n + j] = v + d;
                    b[i * n + j] = z ? v - d : d - v;
                }
            if (!solve(a, b, n, n))
                return false;
            for (std::size_t k = 0; k < m.size(); ++k)
                if (!finite(b[k]))
                    return false;
            m.swap(b);
            return true;
        }
        // Two-ports: G and H.
        Complex p11 = m[0], p12 = m[1], p21 = m[2], p22 = m[3];
        if (scale) {
            const double r1 = refs_[0], r2 = refs_[1], k = std::sqrt(r2 / r1);
            if (parameter_ == Parameter::H) {
                p11 /= r1, p12 *= k, p21 *= k, p22 *= r2;
            } else {
                p11 *= r1, p12 /= k, p21 /= k, p22 /= r2;
            }
        }
        Complex s11, s12, s21, s22;
        if (parameter_ == Parameter::H) {
            const Complex d = (p11 + 1.0) * (p22 + 1.0) - p12 * p21;
            s11 = ((p11 - 1.0) * (p22 + 1.0) - p12 * p21) / d;
            s12 = 2.0 * p12 / d;
            s21 = -2.0 * p21 / d;
            s22 = ((1.0 + p11) * (1.0 - p22) + p12 * p21) / d;
        } else {
            const Complex d = (1.0 + p11) * (1.0 + p22) - p12 * p21;
            s11 = ((1.0 - p11) * (1.0 + p22) + p12 * p21) / d;
            s12 = -2.0 * p12 / d;
            s21 = 2.0 * p21 / d;
            s22 = ((1.0 + p11) * (p22 - 1.0) - p12 * p21) / d;
        }
        m[0] = s11, m[1] = s12, m[2] = s21, m[3] = s22;
        for (const Complex &v : m)
            if (!finite(v))
                return false;
        return true;
    }

    std::string name_;
    long long namePorts_ = 0;
    const char *readable_ = nullptr;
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
    bool recordOpen_ = false;
    int recordLine_ = 0;
    double recordHz_ = 0;
    std::size_t recordValues_ = 0;
    std::size_t inRow_ = 0; // version 1, three ports or more: pairs of the matrix row read so far
    std::size_t recordTotal_ = 0;
    std::vector<double> record_;
    std::vector<std::uint32_t> starts_;
    std::vector<Complex> polar_;
    std::vector<Complex> matrix_buf_, work_a_, work_b_;
    std::vector<double> refs_, roots_;

    // The numbers of each "! Port Impedance" comment, and whether the latest
    // may go on on the next line.
    std::vector<std::vector<double>> commented_;
    bool commentOpen_ = false;

    Network network_;
};

// The first byte in [p, e) that is not printable ASCII (a line break, a tab,
// any other control character, 0x7F and above) or is "!"; e when there is
// none.
const char *firstSpecial(const char *p, const char *e)
{
#if defined(__SSE2__)
    // The ordinary bytes are the space and 0x22 to 0x7E: moved by 0x5E,
    // that range becomes the lowest 0x5D signed bytes.
    const __m128i space = _mm_set1_epi8(' '), shift = _mm_set1_epi8(0x5e), range = _mm_set1_epi8(char(0x80 + 0x5d));
    const auto ordinary = [&](const char *at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        return _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmplt_epi8(_mm_add_epi8(v, shift), range));
    };
    // 32 bytes a step, with one test for both halves.
    if (e - p >= 32) {
        for (const char *const limit = e - 32; p <= limit; p += 32) {
            const __m128i first = ordinary(p), second = ordinary(p + 16);
            if (_mm_movemask_epi8(_mm_and_si128(first, second)) != 0xffff) {
                const unsigned bits = unsigned(_mm_movemask_epi8(first));
                if (bits != 0xffff)
                    return p + __builtin_ctz(~bits);
                return p + 16 + __builtin_ctz(~unsigned(_mm_movemask_epi8(second)));
            }
        }
    }
    for (; e - p >= 16; p += 16) {
        const unsigned bits = unsigned(_mm_movemask_epi8(ordinary(p)));
        if (bits != 0xffff)
            return p + __builtin_ctz(~bits);
    }
#else
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    for (; e - p >= 8; p += 8) {
        const std::uint64_t w = detail::load8(p), b = w ^ (0x21 * ones);
        const std::uint64_t low = (w - 0x20 * ones) & ~w & highs; // a byte below 0x20
        const std::uint64_t high = ((w + ones) | w) & highs;      // a byte of 0x7F or more
        const std::uint64_t bang = (b - ones) & ~b & highs;       // a "!"
        if (low | high | bang)
            break;
    }
#endif
    for (; p != e; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c >= 0x7f || c == '!')
            return p;
    }
    return e;
}

// Cuts a stream of bytes into lines at LF, CR LF or a lone CR, across the
// pieces it is given.
class Lines
{
public:
    explicit Lines(Parser &parser)
        : parser_(parser)
    { }

    // Hands every complete line in [data, data + n) to the parser; returns how
    // many bytes it used (the rest is an unfinished line), or npos on a fault.
    std::size_t feed(const char *data, std::size_t n, bool last)
    {
        parser_.setReadable(data + n);
        const char *const e = data + n;
        std::size_t start = 0;
        if (!sawStart_ && n > 0) {
            sawStart_ = true;
            if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
                start = 3;
        }
        if (pendingCR_ && start < n) {
            pendingCR_ = false;
            if (data[start] == '\n')
                ++start;
        }
        std::size_t i = start;
        while (i < n) {
            // The line ends at the first LF or CR; it is clean when nothing
            // else out of the ordinary comes before.
            const char *q = firstSpecial(data + i, e);
            const bool clean = q == e || *q == '\n' || *q == '\r';
            while (q != e && *q != '\n' && *q != '\r')
                q = firstSpecial(q + 1, e);
            const std::size_t end = std::size_t(q - data);
            if (end - i > maxLineBytes) {
                parser_.lineTooLong(number_ + 1);
                return std::string_view::npos;
            }
            std::size_t next;
            if (q == e) {
                if (!last)
                    return i;
                next = n;
            } else if (*q == '\n') {
                next = end + 1;
            } else if (end + 1 < n) {
                next = end + 1 + (data[end + 1] == '\n' ? 1 : 0);
            } else {
                next = n;
                pendingCR_ = !last;
            }
            ++number_;
            if (!parser_.line(std::string_view(data + i, end - i), number_, clean))
                return std::string_view::npos;
            i = next;
        }
        return n;
    }

private:
    Parser &parser_;
    int number_ = 0;
    bool sawStart_ = false;
    bool pendingCR_ = false;
};

} // namespace

const char *parameterName(Parameter p)
{
    switch (p) {
    case Parameter::S:
        return "S";
    case Parameter::Y:
        return "Y";
    case Parameter::Z:
        return "Z";
    case Parameter::G:
        return "G";
    case Parameter::H:
        return "H";
    }
    return "S";
}

ReadResult readText(std::string_view text, const std::string &name, const ReadOptions &options)
{
    Parser parser(name);
    parser.setTotal(text.size());
    parser.setClosestStep(options.closestStep);
    Lines lines(parser);
    std::size_t done = 0;
    const std::size_t total = text.size();
    bool empty = total == 0 || (total == 3 && text == "\xEF\xBB\xBF");
    while (done < total) {
        if (options.progress && !options.progress(done, total)) {
            ReadResult r;
            r.cancelled = true;
            r.message = name + ": reading cancelled";
            return r;
        }
        // Pieces end at a line break so that no line is cut.
        std::size_t end = std::min(total, done + chunkSize);
        if (end < total) {
            const void *nl = std::memchr(text.data() + end, '\n', total - end);
            end = nl ? std::size_t(static_cast<const char *>(nl) - text.data()) + 1 : total;
        }
        std::size_t used = lines.feed(text.data() + done, end - done, end == total);
        if (used == std::string_view::npos)
            return std::move(parser.result());
        done = end;
    }
    parser.finish(empty);
    if (options.progress)
        options.progress(total, total);
    return std::move(parser.result());
}

ReadResult readFile(const std::string &path, const ReadOptions &options)
{
    const InputFile input = openInputFile(path);
    if (input.fd < 0) {
        ReadResult r;
        r.message = input.kind ? path + ": is " + input.kind + ", not a Touchstone file"
                               : path + ": cannot open the file: " + std::strerror(input.error);
        return r;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> f(::fdopen(input.fd, "rb"), &std::fclose);
    if (!f) {
        ReadResult r;
        r.message = path + ": cannot open the file: " + std::strerror(errno);
        ::close(input.fd);
        return r;
    }
    const std::uint64_t total = input.size;
    Parser parser(path);
    parser.setTotal(total);
    parser.setClosestStep(options.closestStep);
    Lines lines(parser);
    // Left uninitialized: only what fread writes is read. A small file gets
    // a buffer of its size (and a little, to see its end).
    std::size_t capacity = total > 0 && total < chunkSize ? std::size_t(total) + 64 : chunkSize;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    std::size_t kept = 0; // an unfinished line from the piece before
    std::uint64_t done = 0;
    bool bom = false;
    for (;;) {
        if (options.progress && !options.progress(done, total)) {
            ReadResult r;
            r.cancelled = true;
            r.message = path + ": reading cancelled";
            return r;
        }
        if (capacity - kept < std::min(capacity, chunkSize) / 2) {
            std::unique_ptr<char[]> bigger(new char[capacity * 2]);
            std::memcpy(bigger.get(), buffer.get(), kept);
            buffer = std::move(bigger);
            capacity *= 2;
        }
        std::size_t got = std::fread(buffer.get() + kept, 1, capacity - kept, f.get());
        if (got == 0 && std::ferror(f.get())) {
            ReadResult r;
            r.message = path + ": cannot read the file: " + std::strerror(errno);
            return r;
        }
        const bool last = got == 0 || std::feof(f.get());
        if (done == 0 && got >= 3 && std::memcmp(buffer.get(), "\xEF\xBB\xBF", 3) == 0)
            bom = true;
        done += got;
        const std::size_t n = kept + got;
        std::size_t used = lines.feed(buffer.get(), n, last);
        if (used == std::string_view::npos)
            return std::move(parser.result());
        kept = n - used;
        if (kept > 0 && used > 0)
            std::memmove(buffer.get(), buffer.get() + used, kept);
        if (last)
            break;
    }
    parser.finish(done == 0 || (done == 3 && bom));
    if (options.progress)
        options.progress(done, total ? total : done);
    return std::move(parser.result());
}

std::optional<std::vector<Complex>> reflection(const Network &network, int port, double z)
{
    const int n = network.ports;
    if (port < 1 || port > n || !(z > 0) || !std::isfinite(z) || network.references.size() != std::size_t(n))
        return std::nullopt;
    const int p = port - 1;
    const std::size_t count = network.count();
    std::vector<Complex> out(count);
    bool same = true;
    for (double r : network.references)
        same = same && r == z;
    if (same) {
        for (std::size_t k = 0; k < count; ++k)
            out[k] = network.at(k, p, p);
        return out;
    }
    // Power waves with real references: with k = sqrt(R/z) per port,
    // a' = (P + M S) a and b' = (M + P S) a, where P = (k + 1/k)/2 and
    // M = (k - 1/k)/2, so S' = (M + P S)(P + M S)^-1. Row p of S' solves
    // x (P + M S) = row p of (M + P S).
    std::vector<double> pp(n), mm(n);
    for (int i = 0; i < n; ++i) {
        const double k = std::sqrt(network.references[i] / z);
        pp[i] = (k + 1 / k) / 2;
        mm[i] = (k - 1 / k) / 2;
    }
    std::vector<Complex> a(std::size_t(n) * n), b(n);
    for (std::size_t f = 0; f < count; ++f) {
        // Transposed: (P + M S)^T x^T = q^T.
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const Complex sji = network.at(f, j, i);
                a[i * n + j] = mm[j] * sji + (i == j ? pp[i] : 0.0);
            }
            b[i] = pp[p] * network.at(f, p, i) + (i == p ? mm[p] : 0.0);
        }
        if (n == 1) {
            out[f] = b[0] / a[0];
        } else {
            if (!solve(a, b, n, 1))
                return std::nullopt;
            out[f] = b[p];
        }
        if (!finite(out[f]))
            return std::nullopt;
    }
    return out;
}

std::optional<CommentedImpedance> commentedImpedance(const Network &network, int port)
{
    const std::size_t n = std::size_t(std::max(network.ports, 0));
    if (port < 1 || std::size_t(port) > n || std::size_t(port) > network.references.size())
        return std::nullopt;
    const double reference = network.references[std::size_t(port - 1)];
    std::optional<CommentedImpedance> out;
    for (std::size_t k = std::size_t(port - 1); k < network.commentedImpedances.size(); k += n) {
        const Complex z = network.commentedImpedances[k];
        if (!out && std::abs(z - reference) > 1e-9 * reference)
            out = CommentedImpedance{z, false};
        else if (out && z != out->first)
            out->varies = true;
    }
    return out;
}

std::optional<Complex> interpolate(const std::vector<double> &frequencies, const std::vector<Complex> &values, double f)
{
    if (frequencies.empty() || frequencies.size() != values.size() || !(f >= frequencies.front())
        || !(f <= frequencies.back()))
        return std::nullopt;
    auto it = std::lower_bound(frequencies.begin(), frequencies.end(), f);
    std::size_t i = std::size_t(it - frequencies.begin());
    if (*it == f)
        return values[i];
    const double f0 = frequencies[i - 1], f1 = frequencies[i];
    const double t = (f - f0) / (f1 - f0);
    const Complex &v0 = values[i - 1], &v1 = values[i];
    // Weighted so that no difference of two large values can overflow.
    return Complex((1 - t) * v0.real() + t * v1.real(), (1 - t) * v0.imag() + t * v1.imag());
}

std::string writeOnePort(const std::vector<double> &frequencies, const std::vector<Complex> &reflection, double r)
{
    std::string out;
    out.reserve(64 + frequencies.size() * 72);
    char buf[40];
    auto put = [&](double v) {
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
        out.append(buf, res.ptr);
    };
    out += "# Hz S RI R ";
    put(r);
    out += '\n';
    const std::size_t n = std::min(frequencies.size(), reflection.size());
    for (std::size_t k = 0; k < n; ++k) {
        put(frequencies[k]);
        out += ' ';
        put(reflection[k].real());
        out += ' ';
        put(reflection[k].imag());
        out += '\n';
    }
    return out;
}

} // namespace smith::touchstone
