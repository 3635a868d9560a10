// Every right answer of a practice problem from the closed forms of
// closed_forms.h, as the answers a student hands in.
#pragma once

#include "closed_forms.h"
#include "practice.h"

namespace closed {

using smith::practice::Answer;
using smith::practice::Element;
using smith::practice::Problem;
using smith::practice::Topic;

// The elements of an L-network from the load, in henries and farads, at ω;
// one of no reactance or susceptance (below 1e-12 normalized to z0) is none.
inline std::vector<Element> elementsOf(const LNetwork &n, double w, double z0 = 0)
{
    using K = smith::design::ElementKind;
    std::vector<Element> shunt, series;
    if (std::abs(n.B * z0) >= 1e-12 || z0 == 0)
        shunt.push_back(n.B > 0 ? Element::lumped(K::ShuntC, n.B / w) : Element::lumped(K::ShuntL, -1 / (w * n.B)));
    if (std::abs(n.X) >= 1e-12 * z0 || z0 == 0)
        series.push_back(n.X > 0 ? Element::lumped(K::SeriesL, n.X / w) : Element::lumped(K::SeriesC, -1 / (w * n.X)));
    std::vector<Element> out = n.shuntFirst ? shunt : series;
    for (const Element &e : n.shuntFirst ? series : shunt)
        out.push_back(e);
    return out;
}

inline std::vector<Answer> answers(const Problem &p)
{
    std::vector<Answer> out;
    switch (p.topic) {
    case Topic::Admittance:
        out.push_back(Answer().set("y", admittance(p.z)));
        break;
    case Topic::Reflection:
        out.push_back(Answer().set("magnitude", magnitude(p.z)).set("angle_deg", angleDeg(p.z)).set("vswr", vswr(p.z)));
        break;
    case Topic::Line:
        out.push_back(Answer().set("z", lineInput(p.z, p.length)));
        break;
    case Topic::StandingWave:
        out.push_back(Answer().set("dmax", dmax(p.z)).set("dmin", dmin(p.z)));
        break;
    case Topic::SingleStub:
        for (const Stub &s : singleStub(p.z))
            out.push_back(Answer().set("d", s.d).set("l", s.l));
        break;
    case Topic::DoubleStub:
        for (const Pair &s : doubleStub(p.y, p.spacing))
            out.push_back(Answer().set("l1", s.l1).set("l2", s.l2));
        if (out.empty())
            out.push_back(Answer().set("impossible", true));
        break;
    case Topic::LNetwork:
        for (const LNetwork &n : lNetworks(p.zOhm, p.z0))
            out.push_back(Answer().set("elements", elementsOf(n, 2 * pi * p.frequency, p.z0)));
        break;
    case Topic::QuarterWave:
        out.push_back(Answer().set("d", dmax(p.z)).set("zc", std::sqrt(vswr(p.z))));
        out.push_back(Answer().set("d", dmin(p.z)).set("zc", 1 / std::sqrt(vswr(p.z))));
        break;
    }
    return out;
}

} // namespace closed
