#include "point_update.h"

#include "constants.h"
#include "numtext.h"
#include "smith.h"

#include <cmath>

namespace smith {

namespace {

// Admittance from impedance, read from Text1, Text2 and written to Text3, Text4:
// g = r/(r² + x²), b = −x/(r² + x²). At z = 0 there is no admittance and the
// fields keep their text.
void admittanceFromImpedance(PendingTexts &out)
{
    const auto r = out.read(Field::Text1), x = out.read(Field::Text2);
    if (!r || !x)
        return;
    if (const auto y = inverse(*r, *x)) {
        out.put(Field::Text3, y->re);
        out.put(Field::Text4, y->im);
    }
}

// The VSWR from the modulus as it reads back from Text5; at |Γ| = 1 the caption stays.
void vswrRule(PendingTexts &out)
{
    const auto m = out.read(Field::Text5);
    if (m && *m < 1)
        out.put(Field::Label10, (1 + *m) / (1 - *m));
}

// Resistance and reactance of Γ = m·e^(jθ) through the radii of the grid
// circles through it. Text1 keeps its text at the open-circuit point.
void impedanceFromGamma(PendingTexts &out, double m, double theta, bool onRealAxis)
{
    const double u = m * std::cos(theta);
    const Impedance z = gammaToImpedance(u, m * std::sin(theta));
    if (u != 1)
        out.put(Field::Text1, z.r);
    if (onRealAxis)
        out.setText(Field::Text2, "0");
    else
        out.put(Field::Text2, z.x);
}

// The standing-wave extremes: dmax into Label11 and dmin into Label29, cut to
// `places` decimals; the Command6 member writes the normalized angle into Text6.
void standingWaveExtremes(PendingTexts &out, ReflectionMember member, int places)
{
    const auto theta = out.read(Field::Text6);
    if (!theta)
        return;
    const auto normal = normalizeAngle(*theta);
    if (member == ReflectionMember::Command6) {
        if (normal)
            out.put(Field::Text6, *normal);
        out.setText(Field::Label11, out.text(Field::Text6));
    } else if (normal) {
        out.put(Field::Label11, *normal);
    } else {
        out.setText(Field::Label11, out.text(Field::Text6));
    }
    const auto phi = out.value(Field::Label11);
    if (!phi)
        return;
    out.put(Field::Label29, *phi >= kPi ? *phi - kPi : *phi + kPi);
    const auto opposite = out.value(Field::Label29);
    auto cut = [places](double v) { return places == 12 ? cut12(v) : cut10(v); };
    if (opposite)
        out.put(Field::Label29, cut(*opposite / kPi / 4));
    out.put(Field::Label11, cut(*phi / kPi / 4));
}

} // namespace

std::optional<PendingTexts> conversion(Fields &fields, bool fromImpedance)
{
    const auto in
        = fromImpedance ? fields.readAll({Field::Text1, Field::Text2}) : fields.readAll({Field::Text3, Field::Text4});
    if (!in)
        return std::nullopt;
    // z = 0 (or y = 0) has no finite counterpart: nothing changes.
    const auto other = inverse((*in)[0], (*in)[1]);
    if (!other)
        return std::nullopt;

    PendingTexts out(fields);
    out.put(fromImpedance ? Field::Text3 : Field::Text1, other->re);
    out.put(fromImpedance ? Field::Text4 : Field::Text2, other->im);
    const auto r = out.read(Field::Text1), x = out.read(Field::Text2);
    if (!r || !x)
        return std::nullopt;
    // The modulus clamp acts before the angle is computed.
    out.put(Field::Text5, modulusFromImpedance(*r, *x));
    // On r² + x² = 1 the angle has no value and Text6 keeps its text.
    if (auto theta = angleFromImpedance(*r, *x))
        out.put(Field::Text6, *theta);
    vswrRule(out);
    if (!out.ok())
        return std::nullopt;
    return out;
}

std::optional<PendingTexts> reflectionUpdate(Lesson &lesson, ReflectionMember member)
{
    if (member == ReflectionMember::Command2 && lesson.layered.Cc != LayeredStep::Off)
        return std::nullopt;
    const auto in = lesson.fields.readAll({Field::Text5, Field::Text6});
    if (!in)
        return std::nullopt;
    const double m = (*in)[0], theta = (*in)[1];

    PendingTexts out(lesson.fields);
    impedanceFromGamma(out, m, theta, m == 0 || theta == 0);
    admittanceFromImpedance(out);
    vswrRule(out);
    standingWaveExtremes(out, member, member == ReflectionMember::Command2 ? 12 : 10);
    if (!out.ok())
        return std::nullopt;
    return out;
}

std::optional<PendingTexts> trackedPoint(Lesson &lesson, double X, double Y)
{
    const double d2 = (Y - kChartCentre) * (Y - kChartCentre) + (X - kChartCentre) * (X - kChartCentre);
    if (!lesson.pointTracks() || !(d2 > 0) || !(d2 <= kChartRadius * kChartRadius))
        return std::nullopt;
    // On the vertical through the centre the angle is not written and the one
    // already in Text6 is used, with the reactance already in Text2: both must
    // hold numbers.
    if (X == kChartCentre && !lesson.fields.readAll({Field::Text6, Field::Text2}))
        return std::nullopt;

    PendingTexts out(lesson.fields);
    out.put(Field::Text5, std::sqrt(d2) / kChartRadius);
    if (X > kChartCentre)
        out.put(Field::Text6, std::atan(-(Y - kChartCentre) / (X - kChartCentre)));
    else if (X < kChartCentre)
        out.put(Field::Text6, std::atan(-(Y - kChartCentre) / (X - kChartCentre)) + kPi);
    const auto m = out.read(Field::Text5), theta = out.read(Field::Text6);
    if (!m || !theta)
        return std::nullopt;
    const double u = *m * std::cos(*theta);
    const Impedance z = gammaToImpedance(u, *m * std::sin(*theta));
    if (u != 1)
        out.put(Field::Text1, z.r);
    if (Y == kChartCentre)
        out.setText(Field::Text2, "0");
    else if (X != kChartCentre)
        out.put(Field::Text2, z.x);
    admittanceFromImpedance(out);
    vswrRule(out);
    if (!out.ok())
        return std::nullopt;
    return out;
}

Transformation lineTransformation(Lesson &lesson)
{
    Fields &fields = lesson.fields;
    const auto in = fields.readAll({Field::Text8, Field::Text6, Field::Text5});
    if (!in)
        return Transformation::Unread;
    const double l = (*in)[0], theta = (*in)[1], m = (*in)[2];
    const double turned = theta - l * 4 * kPi;
    const double D = 1 - m * std::cos(turned);
    const Impedance z = gammaToImpedance(m * std::cos(turned), m * std::sin(turned));
    const double r = z.r;
    const bool hasV = m != 0 && turned != 0;
    const double x = hasV ? z.x : 0;
    // At the open-circuit point (D = 0) the transformed impedance is not finite:
    // the results stay as they were.
    if (D == 0 || !std::isfinite(turned) || !std::isfinite(cut10(r)) || !std::isfinite(cut10(x)))
        return Transformation::Unchanged;
    lesson.fuj = turned;
    lesson.res = Construction::Shown;
    fields.put(Field::Label35, cut10(r));
    if (hasV)
        fields.put(Field::Label36, cut10(x));
    else
        fields.setText(Field::Label36, "0");
    return Transformation::Moved;
}

} // namespace smith
