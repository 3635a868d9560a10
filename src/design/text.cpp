#include "text.h"

#include <charconv>
#include <cmath>

namespace smith::design {

const char *const infinityText = "\u221e";
const char *const undefinedText = "\u2014";

namespace {

std::string chars(double v, std::chars_format fmt, int precision)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
    return std::string(buf, r.ptr);
}

} // namespace

std::string formatNumber(double v, int significant)
{
    if (std::isnan(v))
        return undefinedText;
    if (std::isinf(v))
        return v > 0 ? infinityText : std::string("-") + infinityText;
    if (significant < 1)
        significant = 1;
    if (significant > 17)
        significant = 17;
    std::string s = chars(v, std::chars_format::general, significant);
    return s == "-0" ? "0" : s;
}

std::string formatNumber(const std::optional<double> &v, int significant)
{
    return v ? formatNumber(*v, significant) : std::string(undefinedText);
}

std::string formatComplex(Complex z, int significant)
{
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
        return std::isnan(z.real()) || std::isnan(z.imag()) ? undefinedText : infinityText;
    std::string im = formatNumber(std::abs(z.imag()), significant);
    bool negative = z.imag() < 0 && im != "0";
    return formatNumber(z.real(), significant) + (negative ? " - j" : " + j") + im;
}

std::string formatComplex(const Immittance &z, int significant)
{
    return z.infinite ? std::string(infinityText) : formatComplex(z.value, significant);
}

std::string formatEngineering(double v, const std::string &unit, int significant)
{
    if (!std::isfinite(v) || v == 0)
        return formatNumber(v, significant) + " " + unit;
    static const char *const prefixes[] = {"f", "p", "n", "\u00b5", "m", "", "k", "M", "G", "T"};
    int e3 = int(std::floor(std::log10(std::abs(v)) / 3.0));
    // Rounding may carry into the next prefix (999.96 → 1000): round first.
    double scaled = v / std::pow(10.0, 3 * e3);
    std::string text = formatNumber(scaled, significant);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    if (std::abs(rounded) >= 1000.0) {
        ++e3;
        scaled = v / std::pow(10.0, 3 * e3);
    }
    if (e3 < -5 || e3 > 4)
        return formatNumber(v, significant) + " " + unit;
    return formatNumber(scaled, significant) + " " + prefixes[e3 + 5] + unit;
}

std::string valueUnit(ElementKind kind)
{
    switch (kind) {
    case ElementKind::SeriesR:
    case ElementKind::ShuntR:
        return "\u03a9";
    case ElementKind::SeriesL:
    case ElementKind::ShuntL:
        return "H";
    case ElementKind::SeriesC:
    case ElementKind::ShuntC:
        return "F";
    default:
        return {};
    }
}

std::string exactText(double v)
{
    if (!std::isfinite(v))
        return formatNumber(v);
    return chars(v, std::chars_format::general, 17);
}

std::string exactScientific(double v)
{
    if (!std::isfinite(v))
        return formatNumber(v);
    return chars(v, std::chars_format::scientific, 16);
}

std::string touchstoneOnePort(const std::vector<double> &frequencies, const std::vector<Complex> &reflections,
    double reference, const std::vector<std::string> &comments)
{
    std::string out;
    out.reserve(80 * (frequencies.size() + comments.size() + 1));
    for (const std::string &c : comments)
        out += "! " + c + "\n";
    out += "# Hz S RI R " + exactText(reference) + "\n";
    char buf[128];
    for (std::size_t i = 0; i < frequencies.size() && i < reflections.size(); ++i) {
        char *p = buf;
        for (double v : {frequencies[i], reflections[i].real(), reflections[i].imag()}) {
            if (p != buf)
                *p++ = ' ';
            p = std::to_chars(p, buf + sizeof buf, v, std::chars_format::scientific, 16).ptr;
        }
        *p++ = '\n';
        out.append(buf, p);
    }
    return out;
}

std::string touchstoneTwoPort(const std::vector<double> &frequencies, const std::vector<TwoPort> &s, double reference,
    const std::vector<std::string> &comments)
{
    std::string out;
    out.reserve(220 * (frequencies.size() + comments.size() + 1));
    for (const std::string &c : comments)
        out += "! " + c + "\n";
    out += "# Hz S RI R " + exactText(reference) + "\n";
    char buf[256];
    for (std::size_t i = 0; i < frequencies.size() && i < s.size(); ++i) {
        const TwoPort &m = s[i];
        char *p = buf;
        for (double v : {frequencies[i], m.s11.real(), m.s11.imag(), m.s21.real(), m.s21.imag(), m.s12.real(),
                 m.s12.imag(), m.s22.real(), m.s22.imag()}) {
            if (p != buf)
                *p++ = ' ';
            p = std::to_chars(p, buf + sizeof buf, v, std::chars_format::scientific, 16).ptr;
        }
        *p++ = '\n';
        out.append(buf, p);
    }
    return out;
}

} // namespace smith::design
