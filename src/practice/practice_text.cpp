/*
 * Turns practice problems and answers into text for people. Each topic's title and question come
 * from a fixed table, looked up by topic, with column 0 for English and 1 for Chinese. Givens use
 * the shortest digits that read back exactly, and answers use at least three decimals. Both pass
 * through a helper that swaps a leading hyphen for the Unicode minus sign. Element values in
 * answers are scaled to an SI prefix.
 */
#include "practice_text.h"

#include "text.h"

#include <charconv>
#include <cmath>

namespace smith::practice {

namespace {

// Each pair is indexed by `l == Language::Chinese`, which converts to 0 for English and 1 for
// Chinese.
struct TopicText {
    Topic topic;
    const char *title[2];
    const char *question[2];
};

// clang-format off
const TopicText texts[] = {
    {Topic::Admittance, {"Admittance", "导纳"},
     {"Find the normalized admittance y.", "求归一化导纳 y。"}},
    {Topic::Reflection, {"Reflection coefficient", "反射系数"},
     {"Find |Γ|, the angle of Γ in degrees and the VSWR.", "求 |Γ|、Γ 的角度（度）和驻波比 VSWR。"}},
    {Topic::Line, {"Line", "传输线"},
     {"Find the normalized impedance z at the input of the line (from the load towards the generator).",
      "求传输线输入端的归一化阻抗 z（从负载向信号源方向）。"}},
    {Topic::StandingWave, {"Standing wave", "驻波"},
     {"Find dmax and dmin, the distances in λ from the load to the first voltage maximum and minimum.",
      "求从负载到第一个电压最大点和最小点的距离 dmax 和 dmin（以 λ 计）。"}},
    {Topic::SingleStub, {"Single stub", "单短截线匹配"},
     {"Match with a short-circuited shunt stub: find d (λ from the load to the stub) and the stub's length l (λ).",
      "用并联短路短截线匹配：求 d（从负载到短截线的距离，λ）和短截线长度 l（λ）。"}},
    {Topic::DoubleStub, {"Double stub", "双短截线匹配"},
     {"Match with two short-circuited shunt stubs, the first at the load: find l1 and l2 (λ), or show that the load "
      "lies in the forbidden region.",
      "用两根并联短路短截线匹配（第一根在负载处）：求 l1 和 l2（λ），或说明负载位于禁区内。"}},
    {Topic::LNetwork, {"L-network", "L 型网络匹配"},
     {"Match with an L-network of two reactive elements: name them from the load, with their values.",
      "用两个电抗元件组成的 L 型网络匹配：从负载一侧起列出元件及其数值。"}},
    {Topic::QuarterWave, {"Quarter-wave transformer", "四分之一波长变换器"},
     {"Match with a quarter-wave transformer: find d (λ from the load to the transformer) and its normalized Zc.",
      "用四分之一波长变换器匹配：求 d（从负载到变换器的距离，λ）和归一化特性阻抗 Zc。"}},
};
// clang-format on

const TopicText &textOf(Topic t)
{
    // This is a linear search. A topic missing from the table falls back to the first entry
    // (Admittance) instead of failing.
    for (const TopicText &x : texts)
        if (x.topic == t)
            return x;
    return texts[0];
}

// U+2212 MINUS SIGN. It replaces the hyphen in every number shown to a reader.
const char *const minus = "\u2212";

// A leading "-" as "−".
std::string signed_(std::string s) { return !s.empty() && s[0] == '-' ? minus + s.substr(1) : s; }

// The shortest text that reads back as v.
std::string shortest(double v)
{
    char buf[64];
    // `to_chars` with no format gives the shortest text that reads back as the same double, so 0.1
    // prints as "0.1" and -1.5 prints as "−1.5". The 64 bytes hold any double.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return signed_(std::string(buf, r.ptr));
}

// At least three decimals and at least four significant digits.
std::string decimals(double v)
{
    int places = 3;
    if (v != 0 && std::isfinite(v)) {
        // Places grow as the value shrinks, so at least four significant digits remain. For
        // 0.0023, log10 is about −2.64, magnitude is −3 and places is max(3, 6) = 6, giving
        // "0.002300". For 123.4, magnitude is 2, which gives "123.400". Zero, infinity and NaN
        // keep 3 places.
        const int magnitude = int(std::floor(std::log10(std::abs(v))));
        places = std::max(3, 3 - magnitude);
        // The cap of 20 keeps very small values within the 128-byte buffer.
        places = std::min(places, 20);
    }
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, places);
    std::string s(buf, r.ptr);
    // A result of only zeros keeps no sign, so −0.0 prints as "0.000", not "−0.000".
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') // no "-0.000"
        s.erase(0, 1);
    return signed_(s);
}

// The imaginary part is formatted from its magnitude and its sign is written separately, so output
// reads "1.2 − j1.6" and never "+ j−1.6". An imaginary part of −0.0 is not below zero and shows as
// "+ j0".
std::string complexText(Complex z, std::string (*number)(double))
{
    std::string im = number(std::abs(z.imag()));
    return number(z.real()) + (z.imag() < 0 ? " \u2212 j" : " + j") + im;
}

// A value in an SI unit with a prefix that keeps it from 1 to 1000 where one does.
std::string engineering(double v, const char *unit)
{
    static const char *const prefixes[] = {"f", "p", "n", "\u00b5", "m", "", "k", "M", "G"};
    // `e3` is the power of 1000. For 3.8984e-8 H, log10/3 is about −2.47, so e3 is −3 and the text
    // is "38.984 nH". The clamp keeps `e3 + 5` within the nine prefixes. Nonpositive or nonfinite
    // values get no prefix.
    int e3 = v > 0 && std::isfinite(v) ? int(std::floor(std::log10(v) / 3.0)) : 0;
    e3 = std::max(-5, std::min(3, e3));
    return decimals(v / std::pow(10.0, 3 * e3)) + " " + prefixes[e3 + 5] + unit;
}

// Inductors are given in henries and capacitors in farads. Any other element kind falls to ohms.
const char *unitOf(design::ElementKind k)
{
    using K = design::ElementKind;
    switch (k) {
    case K::SeriesL:
    case K::ShuntL:
        return "H";
    case K::SeriesC:
    case K::ShuntC:
        return "F";
    default:
        return "\u03a9";
    }
}

} // namespace

const char *topicTitle(Topic t, Language l) { return textOf(t).title[l == Language::Chinese]; }
const char *questionText(Topic t, Language l) { return textOf(t).question[l == Language::Chinese]; }

// Line, DoubleStub and LNetwork have extra givens. Every other topic shows the normalized load z
// alone.
std::vector<std::string> givenItems(const Problem &p)
{
    switch (p.topic) {
    case Topic::Line:
        return {"z = " + complexText(p.z, shortest), "line length " + shortest(p.length) + " \u03bb"};
    case Topic::DoubleStub:
        return {"y = " + complexText(p.y, shortest) + " at the first stub",
            "stub spacing " + shortest(p.spacing) + " \u03bb"};
    case Topic::LNetwork:
        return {"Z = " + complexText(p.zOhm, shortest) + " \u03a9", "Z0 = " + shortest(p.z0) + " \u03a9",
            "f = " + design::formatEngineering(p.frequency, "Hz", 6)};
    default:
        return {"z = " + complexText(p.z, shortest)};
    }
}

std::string givenText(const Problem &p)
{
    std::string out;
    for (const std::string &item : givenItems(p))
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Fields are emitted in the stored order of `a.values`, and the variant's type picks the format.
// An `impossible` of false adds nothing. The named doubles get their own symbols, and any other
// double is taken as a length in λ. The last branch treats the value as the element list and joins
// "kind value unit" entries, read from the load.
std::string answerText(const Answer &a)
{
    std::string out;
    auto add = [&](const std::string &s) { out += (out.empty() ? "" : ", ") + s; };
    for (const auto &m : a.values) {
        const std::string &k = m.first;
        if (const bool *b = std::get_if<bool>(&m.second)) {
            if (k == "impossible" && *b)
                add("impossible: the load lies in the forbidden region");
        } else if (const Complex *z = std::get_if<Complex>(&m.second)) {
            add(k + " = " + complexText(*z, decimals));
        } else if (const double *x = std::get_if<double>(&m.second)) {
            if (k == "magnitude")
                add("|\u0393| = " + decimals(*x));
            else if (k == "angle_deg")
                add("\u2220\u0393 = " + decimals(*x) + "\u00b0");
            else if (k == "vswr")
                add("VSWR = " + decimals(*x));
            else if (k == "zc")
                add("Zc = " + decimals(*x));
            else
                add(k + " = " + decimals(*x) + " \u03bb");
        } else {
            std::string list;
            for (const Element &e : std::get<std::vector<Element>>(m.second))
                list += (list.empty() ? "" : ", ") + std::string(design::kindName(e.kind)) + " "
                    + engineering(e.value, unitOf(e.kind));
            add(list + " (from the load)");
        }
    }
    return out;
}

} // namespace smith::practice
