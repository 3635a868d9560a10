#include "pointerreadout.h"

#include "designtext.h"
#include "evaluate.h"
#include "text.h"

#include <cmath>
#include <limits>

namespace smith {

using namespace design;

namespace {

QString qs(const std::string &s) { return QString::fromStdString(s); }

// Four digits: a pixel on the chart is finer than the fourth only near the centre.
constexpr int digits = 4;

} // namespace

QString pointerReadoutText(const std::optional<std::complex<double>> &gamma)
{
    const QString none = QString::fromUtf8(undefinedText);
    if (!gamma || !std::isfinite(gamma->real()) || !std::isfinite(gamma->imag()))
        return none;
    // The rim itself belongs to the chart; a hair beyond is the rounding of the pixel.
    double magnitude = std::abs(*gamma);
    if (magnitude > 1.0 + 1e-9)
        return none;
    std::complex<double> g = *gamma;
    if (magnitude > 1.0) {
        g /= magnitude;
        magnitude = 1.0;
    }
    // The values at a reference of 1 Ω are the normalized ones.
    NodeValues v = nodeValues(NodeState::fromReflection(g, 1.0), 1.0);
    // On the rim the resistance is nothing, not the rounding's leftover.
    if (magnitude > 1.0 - 1e-9) {
        v.z.value.real(0.0);
        v.y.value.real(0.0);
        v.vswr = std::numeric_limits<double>::infinity();
        if (v.z.infinite || v.y.infinite)
            v.q.reset();
        else
            v.q = std::numeric_limits<double>::infinity();
    }
    return DesignText::tr("z = %1   y = %2   Γ = %3∠%4°   驻波比 = %5   Q = %6")
        .arg(qs(formatComplex(v.zNormalized(1.0), digits)), qs(formatComplex(v.yNormalized(1.0), digits)),
            qs(formatNumber(v.magnitude(), digits)), qs(formatNumber(v.angleDegrees(), digits)),
            qs(formatNumber(v.vswr, digits)), qs(formatNumber(v.q, digits)));
}

} // namespace smith
