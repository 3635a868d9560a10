#include "text.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace smith::touchstone::detail {

bool is(std::string_view token, std::string_view word)
{
    if (token.size() != word.size())
        return false;
    for (std::size_t i = 0; i < token.size(); ++i)
        if (lower(token[i]) != word[i])
            return false;
    return true;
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

std::string_view cutComment(std::string_view t)
{
    std::size_t bang = t.find('!');
    return bang == std::string_view::npos ? t : t.substr(0, bang);
}

std::string textFault(std::string_view t)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(t.data());
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned c = p[i];
        if ((c >= 0x20 && c < 0x7f) || c == '\t')
            continue;
        if (c < 0x80) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", c);
            return std::string("not a text file (control character ") + buf + ")";
        }
        const char *const notUtf8 = "not a text file (a byte that is not UTF-8)";
        int more = (c >= 0xc2 && c <= 0xdf) ? 1 : (c >= 0xe0 && c <= 0xef) ? 2 : (c >= 0xf0 && c <= 0xf4) ? 3 : -1;
        if (more < 0 || i + more >= n)
            return notUtf8;
        for (int k = 1; k <= more; ++k)
            if ((p[i + k] & 0xc0) != 0x80)
                return notUtf8;
        if ((c == 0xe0 && p[i + 1] < 0xa0) || (c == 0xed && p[i + 1] > 0x9f) || (c == 0xf0 && p[i + 1] < 0x90)
            || (c == 0xf4 && p[i + 1] > 0x8f))
            return notUtf8;
        i += more;
    }
    return {};
}

bool Tokens::next(std::string_view &token)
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

std::string_view keywordName(std::string_view t)
{
    std::size_t close = t.find(']');
    return close == std::string_view::npos ? t : t.substr(0, close + 1);
}

std::optional<std::string> keywordKey(std::string_view t)
{
    const std::size_t close = t.find(']');
    if (t.empty() || t.front() != '[' || close == std::string_view::npos)
        return std::nullopt;
    const std::string_view inside = trim(t.substr(1, close - 1));
    std::string key;
    key.reserve(inside.size());
    for (std::size_t i = 0; i < inside.size(); ++i) {
        if (!isBlank(inside[i]))
            key += lower(inside[i]);
        else if (!isBlank(inside[i - 1])) // never the first: inside is trimmed
            key += ' ';
    }
    return key;
}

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

namespace {

// Not printable ASCII (a line break, a tab, any other control character,
// 0x7F and above), or "!".
inline bool special(char c) { return std::uint8_t(c - 0x20) > 0x5E || c == '!'; }

// Whether the n bytes at p hold a special one: a loop without a branch
// inside, which the compiler does with a few vector instructions.
template <int n> inline bool anySpecial(const char *p)
{
    std::uint8_t any = 0;
    for (int i = 0; i < n; ++i)
        any |= (std::uint8_t(p[i] - 0x20) > 0x5E) | (p[i] == '!');
    return any != 0;
}

// Whether none of the bytes in [p, e) is special: 64 bytes a step, then the
// rest in one loop without a branch inside, which the compiler also does
// with vector instructions.
bool noneSpecial(const char *p, const char *e)
{
    for (; e - p >= 64; p += 64)
        if (anySpecial<64>(p))
            return false;
    std::uint8_t any = 0;
    for (; p != e; ++p)
        any |= (std::uint8_t(*p - 0x20) > 0x5E) | (*p == '!');
    return any == 0;
}

// The first special byte in [p, e); e when there is none.
const char *firstSpecial(const char *p, const char *e)
{
    // 64 bytes a step while none is special, then 16 at a time.
    while (e - p >= 64 && !anySpecial<64>(p))
        p += 64;
    while (e - p >= 16 && !anySpecial<16>(p))
        p += 16;
    while (p != e && !special(*p))
        ++p;
    return p;
}

} // namespace

void Lines::piece(const char *data, std::size_t n, bool last)
{
    data_ = data;
    n_ = n;
    last_ = last;
    used_ = 0;
    if (!sawStart_ && n > 0) {
        sawStart_ = true;
        if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
            used_ = 3;
    }
    if (pendingCR_ && used_ < n) {
        pendingCR_ = false;
        if (data[used_] == '\n')
            ++used_;
    }
    nextLF_ = lfFrom(used_);
}

std::size_t Lines::lfFrom(std::size_t i) const
{
    const void *lf = i < n_ ? std::memchr(data_ + i, '\n', n_ - i) : nullptr;
    return lf ? std::size_t(static_cast<const char *>(lf) - data_) : n_;
}

Lines::Next Lines::next(Line &line)
{
    const std::size_t i = used_, n = n_;
    if (i >= n)
        return Next::End;
    const char *const data = data_, *const e = data + n;
    // Most lines end at an LF (or a CR LF) and are clean: the LF found first,
    // then the bytes before it checked. The LF found is kept until a line
    // passes it (lines that end at a lone CR leave it ahead), so that no byte
    // is searched twice.
    if (nextLF_ < i)
        nextLF_ = lfFrom(i);
    if (nextLF_ != n) {
        const char *const q = data + nextLF_;
        const char *const stop = q != data + i && q[-1] == '\r' ? q - 1 : q;
        const std::size_t end = std::size_t(stop - data);
        if (end - i <= maxLineBytes && noneSpecial(data + i, stop)) {
            line.text = std::string_view(data + i, end - i);
            line.number = ++number_;
            line.clean = true;
            used_ = std::size_t(q - data) + 1;
            return Next::Line;
        }
    }
    // Any other line ends at the first LF or CR; it is clean when nothing
    // else out of the ordinary comes before.
    const char *q = firstSpecial(data + i, e);
    const bool clean = q == e || *q == '\n' || *q == '\r';
    while (q != e && *q != '\n' && *q != '\r')
        q = firstSpecial(q + 1, e);
    const std::size_t end = std::size_t(q - data);
    if (end - i > maxLineBytes)
        return Next::TooLong;
    std::size_t next;
    if (q == e) {
        if (!last_)
            return Next::End;
        next = n;
    } else if (*q == '\n') {
        next = end + 1;
    } else if (end + 1 < n) {
        next = end + 1 + (data[end + 1] == '\n' ? 1 : 0);
    } else {
        next = n;
        pendingCR_ = !last_;
    }
    line.text = std::string_view(data + i, end - i);
    line.number = ++number_;
    line.clean = clean;
    used_ = next;
    return Next::Line;
}

} // namespace smith::touchstone::detail
