// The fields of the current point and the captions of the results, as the
// text the window shows. A handler reads a number back from this text, so a
// result written and read again keeps the digits its text has. A field whose
// text was refused carries the reason, which the window shows as a red frame
// and a tooltip until the text changes.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace smith {

// The texts the lesson keeps, by what they hold: the fields of the point, of
// the line transformation, of the stub panels and of the three-section line,
// then the result captions the program writes. fieldName() gives the name of
// the control that shows each one, the name the window and the scenario
// runner know it by.
// clang-format off
enum class Field {
    Resistance,            // Text1: r of the normalized impedance z = r + jx
    Reactance,             // Text2: x
    Conductance,           // Text3: g of the normalized admittance y = g + jb
    Susceptance,           // Text4: b
    GammaModulus,          // Text5: |Γ|
    GammaAngle,            // Text6: the angle of Γ, in radians
    Permittivity1,         // Text7: εr of the first medium of the three-section line
    LineLength,            // Text8: the line's length, in wavelengths
    Permittivity2,         // Text9: εr of the slab
    Permittivity3,         // Text10: εr of the third medium
    IncidenceAngle,        // Text11: the angle of incidence in the first medium, radians
    SlabPhase,             // Text12: the slab's phase length, radians
    StubDistance,          // Text13: double stub, from the load to stub A, in wavelengths
    StubSpacing,           // Text14: double stub, from stub A to stub B
    Vswr,                  // Label10
    MaximumDistance,       // Label11: dmax, in wavelengths
    MinimumDistance,       // Label29: dmin
    TransformedResistance, // Label35: the resistance the line transforms the point to
    TransformedReactance,  // Label36: and its reactance
    SingleStubSusceptanceB, // Label12: single stub, binB
    SingleStubSusceptanceA, // Label14: binA
    SingleStubLengthA,     // Label15: lA (a click shows the turn)
    SingleStubLengthB,     // Label16: lB
    DoubleStubA1,          // Label17: double stub, bA1
    DoubleStubB1,          // Label18: bB1
    DoubleStubA2,          // Label19: bA2
    DoubleStubB2,          // Label20: bB2
    LayeredLeft,           // Label57: the three-section line's left result (the resistance at A, or the step's modulus)
    LayeredRight,          // Label58: and its right one (the reactance at A, or the angle)
};
// clang-format on
constexpr std::size_t kFieldCount = std::size_t(Field::LayeredRight) + 1;
// The name of a field's control ("Text5", "Label11").
const char *fieldName(Field f);
// Whether the user types into the field (the captions are written by the program alone).
constexpr bool isEditable(Field f) { return f <= Field::StubSpacing; }

// Why a field's text is not taken as a number.
enum class Refusal { None, NotANumber, TooLarge, TooLong };

// A field holds at most this many characters (UTF-16 code units, as the
// window counts them); it takes one more, so that a longer paste, cut there,
// is refused rather than read as another number.
constexpr std::size_t kFieldLengthLimit = 32767;
// The refusal of `text` in a field whose values must stay below `largest` in
// magnitude (0: no such limit).
Refusal refusalOf(const std::string &text, double largest);

class Fields
{
public:
    Fields();

    const std::string &text(Field f) const { return m_text[index(f)]; }
    // The program writes a field: the window is told, even when the text
    // stays the same (it shows a field from its first character); a new text
    // takes the refusal mark away.
    void setText(Field f, const std::string &text);
    // v in the general numeric form; a value that is not finite is not
    // written. Returns whether it was written.
    bool put(Field f, double v);
    // The window reports a field's new text: it is taken as it stands, and a
    // refusal mark goes.
    void edited(Field f, const std::string &text);

    // The field's number, or none when its text is refused; read() marks it then.
    std::optional<double> value(Field f) const;
    std::optional<double> read(Field f);
    // Reads every field first; none (each refused one marked) unless all hold numbers.
    std::optional<std::vector<double>> readAll(std::initializer_list<Field> fields);

    Refusal refusal(Field f) const { return refusalOf(text(f), m_largest[index(f)]); }
    Refusal mark(Field f) const { return m_mark[index(f)]; }
    // Marks the field as not holding a number (too long, if that is why).
    void markNotANumber(Field f);
    // Values at or beyond `limit` in magnitude are refused like text that is not a number.
    void setLargestMagnitude(Field f, double limit) { m_largest[index(f)] = limit; }
    double largestMagnitude(Field f) const { return m_largest[index(f)]; }

    // The results' captions as a fresh start shows them: "0" (the point's,
    // the line transformation's and the stub panels'). The three-section
    // line's results keep theirs (they start at "0" too).
    void resetCaptions();

    // Which point a text belongs to. The points are numbered: a calculation
    // that sets the point (a conversion, the update from Γ, tracking) starts
    // a new one when Γ (from the modulus and angle fields) moved, and every
    // text written or typed is counted to the point current then. The texts
    // the window starts with belong to none.
    // Whether the text was written for the current point.
    bool current(Field f) const { return m_pointOf[index(f)] == m_point; }
    // Whether the text was written or typed since the window started.
    bool written(Field f) const { return m_pointOf[index(f)] != 0; }
    // A new point, whatever Γ shows (a fresh start).
    void newPoint();
    // After a calculation that set the point: a new point unless Γ is where it was.
    void pointSet();
    // The texts shown now count as the window's first ones: they belong to no point.
    void forgetPoints() { m_pointOf.fill(0); }
    // The captions read "0" and belong to no point: their results are gone.
    void clearResults(std::initializer_list<Field> captions);

    // What the window listens to: a field's text written by the program, a mark set or gone.
    std::function<void(Field)> textWritten;
    std::function<void(Field)> markChanged;

private:
    friend class PendingTexts;
    static std::size_t index(Field f) { return std::size_t(f); }
    void setMark(Field f, Refusal r);

    std::array<std::string, kFieldCount> m_text;
    std::array<Refusal, kFieldCount> m_mark{};
    std::array<double, kFieldCount> m_largest{};
    unsigned m_point = 1;
    std::optional<std::complex<double>> m_gamma; // the current point's Γ, when known
    std::array<unsigned, kFieldCount> m_pointOf{};
};

// The results of one handler, held as the text each field and caption will
// show until every one of them is known. Later steps read them back from that
// text, as they would from the field, so the last digits are those of the
// text round trip. Either all of them are written, in the order of the
// steps, or none: a field read that holds no number is marked, and a value
// that is not finite spoils the set.
class PendingTexts
{
public:
    explicit PendingTexts(Fields &fields)
        : m_fields(fields)
    { }

    // A field as the handler sees it: its pending text, or its own, read with the marking read.
    std::optional<double> read(Field f);
    // A pending or present text as a number, without marking.
    std::optional<double> value(Field f) const;
    const std::string &text(Field f) const;

    // v in the general numeric form. The modulus field takes its clamp at
    // once: a modulus above 1 (an infinite one too) becomes 1, one below 0 becomes 0.
    void put(Field f, double v);
    void setText(Field f, const std::string &text);

    bool ok() const { return m_ok; }
    bool empty() const { return m_texts.empty(); }
    // Writes the texts into the fields, in the order they were first set.
    void commit();
    // The same, for a calculation that sets the point: the texts belong to
    // the point it sets (Fields::pointSet).
    void commitPoint();

private:
    const std::string *pending(Field f) const;

    Fields &m_fields;
    std::vector<std::pair<Field, std::string>> m_texts;
    bool m_ok = true;
};

} // namespace smith
