#include "point_update.h"

#include "constants.h"
#include "numtext.h"
#include "smith.h"

#include <cmath>

namespace smith {

namespace {

// Admittance from impedance, read from Resistance, Reactance and written to Conductance, Susceptance:
// g = r/(r² + x²), b = −x/(r² + x²). At z = 0 there is no admittance and the
// fields keep their text.
void admittanceFromImpedance(PendingTexts &out)
{
    const auto r = out.read(Field::Resistance), x = out.read(Field::Reactance);
    if (!r || !x)
        return;
    if (const auto y = inverse(*r, *x)) {
        out.put(Field::Conductance, y->re);
        out.put(Field::Susceptance, y->im);
    }
}

// The VSWR from the modulus as it reads back from GammaModulus; at |Γ| = 1 the caption stays.
void vswrRule(PendingTexts &out)
{
    const auto m = out.read(Field::GammaModulus);
    if (m && *m < 1)
        out.put(Field::Vswr, (1 + *m) / (1 - *m));
}

// Resistance and reactance of Γ = m·e^(jθ) through the radii of the grid
// circles through it. Resistance keeps its text at the open-circuit point.
void impedanceFromGamma(PendingTexts &out, double m, double theta, bool onRealAxis)
{
    const double u = m * std::cos(theta);
    const Impedance z = gammaToImpedance(u, m * std::sin(theta));
    if (u != 1)
        out.put(Field::Resistance, z.r);
    if (onRealAxis)
        out.setText(Field::Reactance, "0");
    else
        out.put(Field::Reactance, z.x);
}

// The standing-wave extremes: dmax into MaximumDistance and dmin into MinimumDistance, cut to
// `places` decimals; the Command6 member writes the normalized angle into GammaAngle.
void standingWaveExtremes(PendingTexts &out, ReflectionMember member, int places)
{
    const auto theta = out.read(Field::GammaAngle);
    if (!theta)
        return;
    const auto normal = normalizeAngle(*theta);
    if (member == ReflectionMember::Command6) {
        if (normal)
            out.put(Field::GammaAngle, *normal);
        out.setText(Field::MaximumDistance, out.text(Field::GammaAngle));
    } else if (normal) {
        out.put(Field::MaximumDistance, *normal);
    } else {
        out.setText(Field::MaximumDistance, out.text(Field::GammaAngle));
    }
    const auto phi = out.value(Field::MaximumDistance);
    if (!phi)
        return;
    out.put(Field::MinimumDistance, *phi >= kPi ? *phi - kPi : *phi + kPi);
    const auto opposite = out.value(Field::MinimumDistance);
    auto cut = [places](double v) { return places == 12 ? cut12(v) : cut10(v); };
    if (opposite)
        out.put(Field::MinimumDistance, cut(*opposite / kPi / 4));
    out.put(Field::MaximumDistance, cut(*phi / kPi / 4));
}

} // namespace

std::optional<PendingTexts> conversion(Fields &fields, bool fromImpedance)
{
    const auto in = fromImpedance ? fields.readAll({Field::Resistance, Field::Reactance})
                                  : fields.readAll({Field::Conductance, Field::Susceptance});
    if (!in)
        return std::nullopt;
    // z = 0 (or y = 0) has no finite counterpart: nothing changes.
    const auto other = inverse((*in)[0], (*in)[1]);
    if (!other)
        return std::nullopt;

    PendingTexts out(fields);
    out.put(fromImpedance ? Field::Conductance : Field::Resistance, other->re);
    out.put(fromImpedance ? Field::Susceptance : Field::Reactance, other->im);
    const auto r = out.read(Field::Resistance), x = out.read(Field::Reactance);
    if (!r || !x)
        return std::nullopt;
    // The modulus clamp acts before the angle is computed.
    out.put(Field::GammaModulus, modulusFromImpedance(*r, *x));
    // On r² + x² = 1 the angle has no value and GammaAngle keeps its text.
    if (auto theta = angleFromImpedance(*r, *x))
        out.put(Field::GammaAngle, *theta);
    vswrRule(out);
    if (!out.ok())
        return std::nullopt;
    return out;
}

std::optional<PendingTexts> reflectionUpdate(Lesson &lesson, ReflectionMember member)
{
    if (member == ReflectionMember::Command2 && lesson.layered.lastStep != LayeredStep::Off)
        return std::nullopt;
    const auto in = lesson.fields.readAll({Field::GammaModulus, Field::GammaAngle});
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
    // already in GammaAngle is used, with the reactance already in Reactance: both must
    // hold numbers.
    if (X == kChartCentre && !lesson.fields.readAll({Field::GammaAngle, Field::Reactance}))
        return std::nullopt;

    PendingTexts out(lesson.fields);
    out.put(Field::GammaModulus, std::sqrt(d2) / kChartRadius);
    if (X > kChartCentre)
        out.put(Field::GammaAngle, std::atan(-(Y - kChartCentre) / (X - kChartCentre)));
    else if (X < kChartCentre)
        out.put(Field::GammaAngle, std::atan(-(Y - kChartCentre) / (X - kChartCentre)) + kPi);
    const auto m = out.read(Field::GammaModulus), theta = out.read(Field::GammaAngle);
    if (!m || !theta)
        return std::nullopt;
    const double u = *m * std::cos(*theta);
    const Impedance z = gammaToImpedance(u, *m * std::sin(*theta));
    if (u != 1)
        out.put(Field::Resistance, z.r);
    if (Y == kChartCentre)
        out.setText(Field::Reactance, "0");
    else if (X != kChartCentre)
        out.put(Field::Reactance, z.x);
    admittanceFromImpedance(out);
    vswrRule(out);
    if (!out.ok())
        return std::nullopt;
    return out;
}

Transformation lineTransformation(Lesson &lesson)
{
    Fields &fields = lesson.fields;
    const auto in = fields.readAll({Field::LineLength, Field::GammaAngle, Field::GammaModulus});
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
    lesson.lastAngle = turned;
    lesson.constructionState = Construction::Shown;
    fields.put(Field::TransformedResistance, cut10(r));
    if (hasV)
        fields.put(Field::TransformedReactance, cut10(x));
    else
        fields.setText(Field::TransformedReactance, "0");
    return Transformation::Moved;
}

} // namespace smith
