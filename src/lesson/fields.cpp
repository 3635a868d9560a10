/*
 * Turns the lesson's field texts into numbers and back, and keeps for each field a refusal mark
 * and the number of the point its text was written for. Fields holds the texts. refusalOf decides
 * whether a text counts as a number; read marks a refused field, while value does not.
 * PendingTexts gathers one handler's results as text and lets later steps read them back. It
 * writes them all through Fields::setText on commit, and commitPoint then lets pointSet decide
 * whether Γ moved and counts those texts to the resulting point.
 */
#include "fields.h"

#include "numtext.h"

#include <cmath>

namespace smith {

namespace {

// The length of UTF-8 text in UTF-16 code units: one for each character, two
// for one beyond the basic plane.
std::size_t utf16Length(const std::string &text)
{
    // Bytes of the form 10xxxxxx continue a character and are not counted. A lead byte of 0xF0 or
    // above starts a four-byte character, which is a surrogate pair in UTF-16. For example, "Γ" is
    // two bytes and one unit.
    std::size_t n = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

} // namespace

const char *fieldName(Field f)
{
    // clang-format off
    static const char *const names[kFieldCount] = {
        "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7",
        "Text8", "Text9", "Text10", "Text11", "Text12", "Text13", "Text14",
        "Label10", "Label11", "Label29", "Label35", "Label36",
        "Label12", "Label14", "Label15", "Label16", "Label17", "Label18", "Label19", "Label20",
        "Label57", "Label58",
    };
    // clang-format on
    return names[std::size_t(f)];
}

Refusal refusalOf(const std::string &text, double largest)
{
    // UTF-8 never has fewer bytes than UTF-16 has units, so a text within the limit in bytes skips
    // the count.
    if (text.size() > kFieldLengthLimit && utf16Length(text) > kFieldLengthLimit)
        return Refusal::TooLong;
    const auto v = parseNumber(text);
    if (!v)
        return Refusal::NotANumber;
    // With largest 10, both "10" and "-10" are refused; a largest of 0 turns the check off.
    if (largest > 0 && std::fabs(*v) >= largest)
        return Refusal::TooLarge;
    return Refusal::None;
}

Fields::Fields()
{
    resetCaptions();
    // resetCaptions leaves the three-section line's captions alone, so they get their "0" here.
    m_text[index(Field::LayeredLeft)] = m_text[index(Field::LayeredRight)] = "0";
    // resetCaptions counted its texts to point 1; forgetting them makes written() false for every
    // field.
    forgetPoints();
}

void Fields::setText(Field f, const std::string &text)
{
    if (m_text[index(f)] != text) {
        m_text[index(f)] = text;
        setMark(f, Refusal::None);
    }
    // The text is counted to the current point even when it is unchanged, so current() follows the
    // last write.
    m_pointOf[index(f)] = m_point;
    if (textWritten)
        textWritten(f);
}

bool Fields::put(Field f, double v)
{
    const auto t = formatNumber(v);
    if (!t)
        return false;
    setText(f, *t);
    return true;
}

void Fields::edited(Field f, const std::string &text)
{
    m_text[index(f)] = text;
    m_pointOf[index(f)] = m_point;
    setMark(f, Refusal::None);
}

std::optional<double> Fields::value(Field f) const
{
    if (refusal(f) != Refusal::None)
        return std::nullopt;
    return parseNumber(text(f));
}

std::optional<double> Fields::read(Field f)
{
    const Refusal r = refusal(f);
    if (r == Refusal::None)
        return parseNumber(text(f));
    setMark(f, r);
    return std::nullopt;
}

std::optional<std::vector<double>> Fields::readAll(std::initializer_list<Field> fields)
{
    std::vector<double> values;
    bool ok = true;
    for (const Field f : fields) {
        const auto v = read(f);
        // Fields are still read after a failure, so that every refused one gets its mark.
        ok = ok && v.has_value();
        values.push_back(v.value_or(0));
    }
    if (!ok)
        return std::nullopt;
    return values;
}

void Fields::markNotANumber(Field f)
{
    setMark(f, refusal(f) == Refusal::TooLong ? Refusal::TooLong : Refusal::NotANumber);
}

void Fields::setMark(Field f, Refusal r)
{
    // An equal mark is skipped, so markChanged fires only on a real change.
    if (m_mark[index(f)] == r)
        return;
    m_mark[index(f)] = r;
    if (markChanged)
        markChanged(f);
}

void Fields::resetCaptions()
{
    for (const Field f : {Field::Vswr, Field::MaximumDistance, Field::MinimumDistance, Field::TransformedResistance,
             Field::TransformedReactance, Field::SingleStubSusceptanceB, Field::SingleStubSusceptanceA,
             Field::SingleStubLengthA, Field::SingleStubLengthB, Field::DoubleStubA1, Field::DoubleStubB1,
             Field::DoubleStubA2, Field::DoubleStubB2})
        setText(f, "0");
}

void Fields::newPoint()
{
    ++m_point;
    // Γ is forgotten first; if either field is refused it stays unknown, and the next pointSet
    // starts another point.
    m_gamma.reset();
    const auto m = value(Field::GammaModulus), theta = value(Field::GammaAngle);
    if (m && theta)
        m_gamma = *m * std::exp(std::complex<double>(0, *theta));
}

void Fields::pointSet()
{
    // Closer than this, two values of Γ are one point written twice (its
    // texts read back with a last digit of difference).
    constexpr double samePoint = 1e-9;
    const auto m = value(Field::GammaModulus), theta = value(Field::GammaAngle);
    // A modulus of 0.5 read back as 0.5000000000000001 moves Γ by about 1e-16, well within
    // samePoint, so the point stays.
    if (m_gamma && m && theta && std::abs(*m * std::exp(std::complex<double>(0, *theta)) - *m_gamma) <= samePoint)
        return;
    newPoint();
}

void Fields::clearResults(std::initializer_list<Field> captions)
{
    for (const Field f : captions) {
        setText(f, "0");
        // Zero is the number of no point, so written() turns false.
        m_pointOf[index(f)] = 0;
    }
}

std::optional<double> PendingTexts::read(Field f)
{
    // A pending text is parsed without the refusal checks or marking.
    if (const std::string *t = pending(f))
        return parseNumber(*t);
    const auto v = m_fields.read(f);
    if (!v)
        m_ok = false;
    return v;
}

std::optional<double> PendingTexts::value(Field f) const
{
    if (const std::string *t = pending(f))
        return parseNumber(*t);
    // A caption is parsed as it stands, without the refusal check that editable fields get.
    return isEditable(f) ? m_fields.value(f) : parseNumber(m_fields.text(f));
}

const std::string &PendingTexts::text(Field f) const
{
    const std::string *t = pending(f);
    return t ? *t : m_fields.text(f);
}

void PendingTexts::put(Field f, double v)
{
    // An infinite modulus is clamped before formatting, which would otherwise fail and spoil the
    // set.
    if (f == Field::GammaModulus && v > 1) {
        setText(f, "1");
        return;
    }
    const auto t = formatNumber(v);
    if (!t) {
        m_ok = false;
        return;
    }
    if (f == Field::GammaModulus) {
        // The text is read back because its rounded digits can land just above 1 or below 0.
        const auto back = parseNumber(*t);
        if (back && *back > 1) {
            setText(f, "1");
            return;
        }
        if (back && *back < 0) {
            setText(f, "0");
            return;
        }
    }
    setText(f, *t);
}

void PendingTexts::setText(Field f, const std::string &text)
{
    // A field set twice keeps its first place in the order and takes the later text.
    for (auto &[field, t] : m_texts) {
        if (field == f) {
            t = text;
            return;
        }
    }
    m_texts.emplace_back(f, text);
}

void PendingTexts::commit()
{
    for (const auto &[f, t] : m_texts)
        m_fields.setText(f, t);
}

void PendingTexts::commitPoint()
{
    commit();
    m_fields.pointSet();
    // Counted again: they were written before the point was known to be new.
    for (const auto &[f, t] : m_texts)
        m_fields.m_pointOf[std::size_t(f)] = m_fields.m_point;
}

const std::string *PendingTexts::pending(Field f) const
{
    for (const auto &[field, t] : m_texts)
        if (field == f)
            return &t;
    return nullptr;
}

} // namespace smith
