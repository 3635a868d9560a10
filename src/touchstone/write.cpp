// The one-port writer.
#include "touchstone.h"

#include <algorithm>
#include <charconv>

namespace smith::touchstone {

// Pairs past the end of the shorter vector are dropped: 5 frequencies with 3 reflections give 3
// data lines.
std::string writeOnePort(const std::vector<double> &frequencies, const std::vector<Complex> &reflection, double r)
{
    std::string out;
    // Room for the option line and about 72 characters per data line; a wrong guess only costs
    // reallocation.
    out.reserve(64 + frequencies.size() * 72);
    char buf[40];
    auto put = [&](double v) {
        // With 17 significant digits every double reads back exactly; to_chars ignores the locale,
        // and 40 bytes exceed its longest output here (about 24 characters).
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
