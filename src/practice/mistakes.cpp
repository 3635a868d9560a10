// The classic slips of each topic: a name, a sentence of feedback in English
// and Chinese, and what a student who makes the slip answers.
#include "practice.h"

#include "formulas.h"

#include <cmath>

namespace smith::practice {

using namespace formulas;

namespace {

using Slips = std::vector<Slipped>;

// Every right answer changed by `change`, each pointing back at its own.
template <typename Change> Slips fromEachRight(const Problem &p, Change change)
{
    // Recomputes the right answers and hands the change a copy of each. An answer whose change
    // returns false is dropped, and each kept slip records its position k in rightAnswers(p), so
    // checkAnswer can show the right answer the slip came from.
    Slips out;
    const std::vector<Answer> rights = rightAnswers(p);
    for (std::size_t k = 0; k < rights.size(); ++k) {
        Answer a = rights[k];
        if (change(a))
            out.push_back({a, int(k)});
    }
    return out;
}

// The right answers of another problem of the topic (a slip that works on the
// wrong load), pointing at none.
Slips answersOf(const Problem &other)
{
    Slips out;
    // A changed problem can leave the bounds problemFault sets, and then it gives no slips rather
    // than being solved: z = 0.01 + j1 turned into 1/z has a real part of about 0.0099, below
    // 0.01.
    if (problemFault(other))
        return out;
    // The index is −1 because these are another problem's right answers, so no index into p's
    // right answers fits, and checkAnswer then shows p's first right answer.
    for (Answer &a : rightAnswers(other))
        out.push_back({a, -1});
    return out;
}

// Each length of an answer changed by `f`; false when it has none.
template <typename F> bool eachLength(Answer &a, std::initializer_list<const char *> keys, F f)
{
    for (const char *k : keys) {
        // A missing key returns false and fromEachRight drops the whole answer; keys changed
        // before it only touched the discarded copy.
        std::optional<double> v = a.number(k);
        if (!v)
            return false;
        // Wrapping keeps a slipped length in [0, 0.5) like a right one: d = 0.1 negated is −0.1,
        // wrapped to 0.4.
        a.set(k, wrapHalf(f(*v)));
    }
    return true;
}

// The elements of an L-network answer, each changed by `f`.
template <typename F> bool eachElement(Answer &a, F f)
{
    const std::vector<Element> *e = a.elements("elements");
    if (!e)
        return false;
    // elements() points into the answer, so the change works on a copy, and set then replaces the
    // "elements" entry in place.
    std::vector<Element> changed = *e;
    for (Element &x : changed)
        f(x);
    a.set("elements", changed);
    return true;
}

bool isInductor(const Element &e)
{
    return e.kind == design::ElementKind::SeriesL || e.kind == design::ElementKind::ShuntL;
}

Slips elementwiseReciprocal(const Problem &p)
{
    // problemFault lets the real part through only from 0.01 up, but a purely real z has x = 0 and
    // 1/x cannot be taken, so no slip is offered. For z = 2 + j1 the slip is 0.5 − j1, against the
    // right y = 0.4 − j0.2.
    if (p.z.real() == 0 || p.z.imag() == 0)
        return {};
    return fromEachRight(p, [&](Answer &a) {
        a.set("y", Complex(1 / p.z.real(), -1 / p.z.imag()));
        return true;
    });
}

Slips admittanceSign(const Problem &p)
{
    return fromEachRight(p, [](Answer &a) {
        // Through slippedAnswers only admittance problems reach this rule, and their right answer
        // always holds "y", so the dereference finds a value. For z = 1 + j1 the right 0.5 − j0.5
        // becomes 0.5 + j0.5.
        a.set("y", std::conj(*a.complex("y")));
        return true;
    });
}

Slips radians(const Problem &p)
{
    Slips out = fromEachRight(p, [](Answer &a) {
        // The flag set below makes matches compare this angle with a period of 2π and a scaled
        // tolerance: 90° becomes 1.5708, and a 2° tolerance becomes 0.0349.
        a.set("angle_deg", *a.number("angle_deg") * pi / 180);
        return true;
    });
    for (Slipped &s : out)
        s.radians = true;
    return out;
}

Slips angleSign(const Problem &p)
{
    return fromEachRight(p, [](Answer &a) {
        a.set("angle_deg", -*a.number("angle_deg"));
        return true;
    });
}

Slips admittancePoint(const Problem &p)
{
    return fromEachRight(p, [](Answer &a) {
        // The sum can pass 180°, but angles compare modulo 360, so 90° shifted to 270° still
        // matches a given −90°.
        a.set("angle_deg", *a.number("angle_deg") + 180);
        return true;
    });
}

Slips vswrInverted(const Problem &p)
{
    return fromEachRight(p, [](Answer &a) {
        // A matched load, which reflection problems allow, has VSWR 1, whose inverse is 1 again;
        // checkAnswer drops such a slip because it lands on the right answer.
        a.set("vswr", 1 / *a.number("vswr"));
        return true;
    });
}

Slips lineTowardLoad(const Problem &p)
{
    return fromEachRight(p, [&](Answer &a) {
        // lineInput keeps the sign of the length, so Γ turns the other way: for 0.125 λ the right
        // answer turns Γ by −90° and this slip by +90°.
        a.set("z", lineInput(p.z, -p.length));
        return true;
    });
}

Slips halfRotation(const Problem &p)
{
    return fromEachRight(p, [&](Answer &a) {
        // Half the length turns Γ through 2β(l/2) = βl, the angle the feedback names.
        a.set("z", lineInput(p.z, p.length / 2));
        return true;
    });
}

Slips lineAdmittance(const Problem &p)
{
    return fromEachRight(p, [](Answer &a) {
        // The reciprocal of the right input impedance is the admittance at the same point.
        a.set("z", 1.0 / *a.complex("z"));
        return true;
    });
}

Slips standingTowardLoad(const Problem &p)
{
    // Both distances are negated and wrapped: dmax = 0.1 becomes 0.4.
    return fromEachRight(p, [](Answer &a) { return eachLength(a, {"dmax", "dmin"}, [](double d) { return -d; }); });
}

Slips maxMinSwapped(const Problem &p)
{
    return fromEachRight(p, [](Answer &a) {
        std::optional<double> dmax = a.number("dmax"), dmin = a.number("dmin");
        if (!dmax || !dmin)
            return false;
        // Both values already lie in [0, 0.5), so they need no wrapping; an answer without both
        // distances is dropped.
        a.set("dmax", *dmin).set("dmin", *dmax);
        return true;
    });
}

Slips stubForImpedance(const Problem &p)
{
    Problem q = p;
    // The problem is posed again with 1/z as its load, and that problem's right answers become
    // this slip's answers.
    q.z = 1.0 / p.z;
    return answersOf(q);
}

Slips singleOpenStub(const Problem &p)
{
    // Modulo 0.5 λ a quarter wavelength less is the same as a quarter more, as the feedback says:
    // l = 0.1 gives −0.15, wrapped to 0.35.
    return fromEachRight(p, [](Answer &a) { return eachLength(a, {"l"}, [](double l) { return l - 0.25; }); });
}

Slips singleStubSign(const Problem &p)
{
    // shortStubLength(−b) is 0.5 − shortStubLength(b) because atan is odd, so 0.5 − l is the stub
    // of opposite susceptance: 0.1 becomes 0.4.
    return fromEachRight(p, [](Answer &a) { return eachLength(a, {"l"}, [](double l) { return 0.5 - l; }); });
}

Slips dTowardLoad(const Problem &p)
{
    // Shared by the single-stub and quarter-wave rules, which both hold their distance under "d".
    return fromEachRight(p, [](Answer &a) { return eachLength(a, {"d"}, [](double d) { return -d; }); });
}

Slips doubleForImpedance(const Problem &p)
{
    Problem q = p;
    // The problem is posed with 1/y, and its right answers become the slip's answers.
    q.y = 1.0 / p.y;
    return answersOf(q);
}

Slips doubleOpenStubs(const Problem &p)
{
    // The single-stub change applied to both stubs; an answer that lacks either length is dropped.
    return fromEachRight(p, [](Answer &a) { return eachLength(a, {"l1", "l2"}, [](double l) { return l - 0.25; }); });
}

Slips doubleStubSign(const Problem &p)
{
    return fromEachRight(p, [](Answer &a) { return eachLength(a, {"l1", "l2"}, [](double l) { return 0.5 - l; }); });
}

Slips frequencyForOmega(const Problem &p)
{
    // Every value grows by 2π, whatever the element's kind.
    return fromEachRight(p, [](Answer &a) { return eachElement(a, [](Element &e) { e.value *= 2 * pi; }); });
}

Slips notDenormalized(const Problem &p)
{
    return fromEachRight(p, [&](Answer &a) {
        // Forgetting Z0 leaves L/Z0 for series and shunt inductors alike and C·Z0 for both
        // capacitors: with Z0 = 50 Ω, 100 nH becomes 2 nH.
        return eachElement(a, [&](Element &e) { e.value = isInductor(e) ? e.value / p.z0 : e.value * p.z0; });
    });
}

Slips inductorsForCapacitors(const Problem &p)
{
    const double w = 2 * pi * p.frequency;
    return fromEachRight(p, [&](Answer &a) {
        return eachElement(a, [&](Element &e) {
            // The same |X| or |B| of the other kind: ωL = 1/(ωC).
            using K = design::ElementKind;
            // At 100 MHz, ω² ≈ 3.95e17, so 100 nH becomes about 25.3 pF; a capacitor turns into an
            // inductor by the same formula.
            e.value = 1 / (w * w * e.value);
            switch (e.kind) {
            case K::SeriesL:
                e.kind = K::SeriesC;
                break;
            case K::SeriesC:
                e.kind = K::SeriesL;
                break;
            case K::ShuntL:
                e.kind = K::ShuntC;
                break;
            case K::ShuntC:
                e.kind = K::ShuntL;
                break;
            default:
                break;
            }
        });
    });
}

Slips reversedOrder(const Problem &p)
{
    return fromEachRight(p, [](Answer &a) {
        const std::vector<Element> *e = a.elements("elements");
        // A single element reversed is itself and would land on the right answer, so such answers
        // are dropped.
        if (!e || e->size() < 2)
            return false;
        a.set("elements", std::vector<Element>(e->rbegin(), e->rend()));
        return true;
    });
}

Slips noSquareRoot(const Problem &p)
{
    return fromEachRight(p, [](Answer &a) {
        // Squaring gives the R the transformer matches: √VSWR squared is VSWR.
        double zc = *a.number("zc");
        a.set("zc", zc * zc);
        return true;
    });
}

Slips quarterWaveSwapped(const Problem &p)
{
    // The maximum's d with the minimum's Zc, and the other way round.
    Slips out = fromEachRight(p, [](Answer &) { return true; });
    // Quarter-wave right answers come as two, maximum first. With VSWR 4, (dmax, 2) and (dmin,
    // 0.5) become (dmax, 0.5) and (dmin, 2), each still pointing at the right answer whose d it
    // keeps.
    if (out.size() == 2) {
        double zc0 = *out[0].answer.number("zc");
        out[0].answer.set("zc", *out[1].answer.number("zc"));
        out[1].answer.set("zc", zc0);
    }
    return out;
}

// One slip together with the function that produces its answers; the order of the table below is
// the order checkAnswer tries them in.
struct Rule {
    Mistake mistake;
    Slips (*answers)(const Problem &);
};

// Shared by the single-stub and quarter-wave rules.
const char *const towardLoadD = "d is measured towards the load: from the load towards the generator the point turns "
                                "clockwise on the chart.";
const char *const towardLoadDZh = "d 是朝负载方向量的：从负载向信号源移动时，点在圆图上顺时针旋转。";

// clang-format off
const Rule rules[] = {
    {{Topic::Admittance, "elementwise-reciprocal",
      "y = 1/z is not 1/r − j/x: invert the complex number as a whole, y = (r − jx)/(r² + x²), or turn the point half "
      "way round the chart.",
      "y = 1/z 不等于 1/r − j/x：要对整个复数求倒数，y = (r − jx)/(r² + x²)，或在圆图上把该点绕圆心转半圈。"},
     elementwiseReciprocal},
    {{Topic::Admittance, "susceptance-sign",
      "The susceptance has the wrong sign: y = 1/z flips the sign of the imaginary part, so an inductive z (x > 0) "
      "gives b < 0.",
      "电纳的符号错了：y = 1/z 会改变虚部的符号，感性的 z（x > 0）对应 b < 0。"},
     admittanceSign},
    {{Topic::Reflection, "radians",
      "The angle is in radians: the angle of Γ is asked in degrees (multiply by 180/π).",
      "角度用了弧度：题目要求 Γ 的角度以度为单位（乘以 180/π）。"},
     radians},
    {{Topic::Reflection, "angle-sign",
      "The angle of Γ has the wrong sign: a point with x > 0 lies in the upper half of the chart, at a positive "
      "angle.",
      "Γ 的角度符号错了：x > 0 的点位于圆图的上半部分，角度为正。"},
     angleSign},
    {{Topic::Reflection, "admittance-point",
      "This is Γ read at the admittance point y: the reflection of z lies opposite, 180° away (with the same |Γ| and "
      "VSWR).",
      "这是在导纳点 y 处读出的 Γ：z 的反射系数在对面，相差 180°（|Γ| 和驻波比相同）。"},
     admittancePoint},
    {{Topic::Reflection, "vswr-inverted",
      "The VSWR is upside down: VSWR = (1 + |Γ|)/(1 − |Γ|) is never below 1.",
      "驻波比颠倒了：VSWR = (1 + |Γ|)/(1 − |Γ|)，永远不小于 1。"},
     vswrInverted},
    {{Topic::Line, "toward-load",
      "You turned towards the load: from the load to the line's input is towards the generator, clockwise on the "
      "chart.",
      "转向了负载方向：从负载到线的输入端是朝向信号源，在圆图上应顺时针旋转。"},
     lineTowardLoad},
    {{Topic::Line, "half-rotation",
      "You turned Γ through βl only: along a line Γ turns through 2βl, a whole turn every half wavelength.",
      "Γ 只转了 βl：沿传输线 Γ 转过的角度是 2βl，每半个波长转一整圈。"},
     halfRotation},
    {{Topic::Line, "admittance-for-impedance",
      "This is the admittance at the input: the impedance z is asked (turn the point half way round the chart).",
      "这是输入端的导纳：题目要求的是阻抗 z（把该点绕圆心转半圈）。"},
     lineAdmittance},
    {{Topic::StandingWave, "toward-load",
      "The distances are measured the wrong way: from the load towards the generator the point turns clockwise on "
      "the chart.",
      "距离的方向量反了：从负载向信号源移动时，点在圆图上顺时针旋转。"},
     standingTowardLoad},
    {{Topic::StandingWave, "max-min-swapped",
      "The maximum and the minimum are swapped: the voltage is largest where Γ is real and positive (right of the "
      "centre) and smallest where it is real and negative.",
      "最大值和最小值弄反了：Γ 为正实数（圆心右侧）处电压最大，为负实数处电压最小。"},
     maxMinSwapped},
    {{Topic::SingleStub, "impedance-for-admittance",
      "You worked with the load's impedance where its admittance belongs: a shunt stub adds susceptance, so start "
      "from y = 1/z.",
      "在应使用导纳的地方用了负载阻抗：并联短截线增加的是电纳，应从 y = 1/z 出发。"},
     stubForImpedance},
    {{Topic::SingleStub, "open-stub",
      "This length is for an open-circuited stub: a short-circuited stub of the same susceptance is a quarter "
      "wavelength longer or shorter.",
      "这是开路短截线的长度：提供相同电纳的短路短截线要长或短四分之一波长。"},
     singleOpenStub},
    {{Topic::SingleStub, "susceptance-sign",
      "The stub's susceptance has the wrong sign: it must cancel the susceptance on the line, b_stub = −b.",
      "短截线电纳的符号错了：它必须抵消线上的电纳，b_stub = −b。"},
     singleStubSign},
    {{Topic::SingleStub, "toward-load", towardLoadD, towardLoadDZh}, dTowardLoad},
    {{Topic::DoubleStub, "impedance-for-admittance",
      "You took the given admittance for an impedance: y is given, plot it as it is.",
      "把给定的导纳当成了阻抗：题目给出的就是 y，应直接标在圆图上。"},
     doubleForImpedance},
    {{Topic::DoubleStub, "open-stub",
      "These lengths are for open-circuited stubs: short-circuited stubs of the same susceptances are a quarter "
      "wavelength longer or shorter.",
      "这是开路短截线的长度：提供相同电纳的短路短截线要长或短四分之一波长。"},
     doubleOpenStubs},
    {{Topic::DoubleStub, "susceptance-sign",
      "The stubs' susceptances have the wrong sign: each stub must add the susceptance that moves the point, not "
      "its negative.",
      "短截线电纳的符号错了：每根短截线应加上使该点移动所需的电纳，而不是它的相反数。"},
     doubleStubSign},
    {{Topic::LNetwork, "f-for-omega",
      "You used f where ω = 2πf belongs: every value is 2π times too large.",
      "在应使用 ω = 2πf 的地方用了 f：每个元件值都大了 2π 倍。"},
     frequencyForOmega},
    {{Topic::LNetwork, "not-denormalized",
      "The values are still normalized: multiply reactances by Z0 and divide susceptances by Z0 before you find L "
      "and C.",
      "元件值还是归一化的：求 L 和 C 之前，应把电抗乘以 Z0、把电纳除以 Z0。"},
     notDenormalized},
    {{Topic::LNetwork, "l-c-swapped",
      "Inductors and capacitors are swapped: a positive reactance or a negative susceptance is an inductor, a "
      "negative reactance or a positive susceptance a capacitor.",
      "电感和电容弄反了：正电抗或负电纳是电感，负电抗或正电纳是电容。"},
     inductorsForCapacitors},
    {{Topic::LNetwork, "reversed-order",
      "The elements are listed from the source: list them from the load.",
      "元件是从信号源一侧列出的：应从负载一侧开始列出。"},
     reversedOrder},
    {{Topic::QuarterWave, "toward-load", towardLoadD, towardLoadDZh}, dTowardLoad},
    {{Topic::QuarterWave, "no-square-root",
      "Zc is a square root: a quarter-wave transformer of a real R needs Zc = √(Z0·R), not R.",
      "Zc 要开平方：匹配实数 R 的四分之一波长变换器需要 Zc = √(Z0·R)，而不是 R。"},
     noSquareRoot},
    {{Topic::QuarterWave, "max-min-swapped",
      "The maximum and the minimum are swapped: at the voltage maximum R = VSWR and Zc = √VSWR, at the minimum "
      "R = 1/VSWR and Zc = 1/√VSWR.",
      "最大值和最小值弄反了：电压最大处 R = VSWR，Zc = √VSWR；电压最小处 R = 1/VSWR，Zc = 1/√VSWR。"},
     quarterWaveSwapped},
};
// clang-format on

} // namespace

const std::vector<Mistake> &mistakes()
{
    // Built once from the rules in their order and never changed afterwards, so the pointers that
    // findMistake and Verdict hold into it stay valid.
    static const std::vector<Mistake> all = [] {
        std::vector<Mistake> v;
        for (const Rule &r : rules)
            v.push_back(r.mistake);
        return v;
    }();
    return all;
}

const Mistake *findMistake(Topic t, std::string_view name)
{
    // Names repeat across topics ("toward-load" four times), so the topic is part of the key.
    for (const Mistake &m : mistakes())
        if (m.topic == t && name == m.name)
            return &m;
    return nullptr;
}

std::vector<Slipped> slippedAnswers(const Problem &p, const Mistake &m)
{
    // The rule is found by topic and by name text, not by address, so a copy of a Mistake works. A
    // mistake of another topic, or an unknown name, gives no slips.
    if (m.topic != p.topic)
        return {};
    for (const Rule &r : rules)
        if (r.mistake.topic == m.topic && std::string_view(r.mistake.name) == m.name)
            return r.answers(p);
    return {};
}

} // namespace smith::practice
