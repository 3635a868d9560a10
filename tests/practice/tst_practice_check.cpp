// Checking answers: each classic slip recognised by name in the answer a
// student who makes it computes (written out here from the closed forms), no
// right answer ever named as a slip, the tolerance's edges on both sides, the
// forbidden region, and the feedback texts.
#include "closed_answers.h"
#include "problem_set.h"

#include <QtTest>

using namespace smith::practice;
using closed::C;

Q_DECLARE_METATYPE(smith::practice::Problem)
Q_DECLARE_METATYPE(smith::practice::Answer)
Q_DECLARE_METATYPE(smith::practice::Tolerance)

namespace {

using K = smith::design::ElementKind;

// Builds a problem given by a normalized z; `length` matters only to the line topic and stays 0
// otherwise, and every other field keeps Problem's defaults.
Problem zProblem(Topic t, C z, double length = 0)
{
    Problem p;
    p.topic = t;
    p.z = z;
    p.length = length;
    return p;
}

// A double-stub problem is given by the admittance at the first stub and the stub spacing in
// wavelengths, not by z.
Problem doubleStubProblem(C y, double spacing)
{
    Problem p;
    p.topic = Topic::DoubleStub;
    p.y = y;
    p.spacing = spacing;
    return p;
}

// An L-network problem is given in ohms, with z0 in ohms and the frequency in hertz; `zOhm / z0`
// is its normalized load.
Problem lNetworkProblem(C zOhm, double z0, double f)
{
    Problem p;
    p.topic = Topic::LNetwork;
    p.zOhm = zOhm;
    p.z0 = z0;
    p.frequency = f;
    return p;
}

// One row of the slip table: the QTest row name, the problem, the answer the slip produces, and
// the mistake name checkAnswer must report for it.
struct SlipCase {
    const char *row;
    Problem problem;
    Answer answer;
    const char *mistake;
};

// What a student who makes each slip answers, worked from the closed forms.
std::vector<SlipCase> slipCases()
{
    using namespace closed;
    std::vector<SlipCase> out;
    // Captures `out` by reference, so each call appends one case in the order written.
    auto add = [&](const char *row, const Problem &p, const Answer &a, const char *m) {
        out.push_back({row, p, a, m});
    };

    // The right y is 1/(2 + j) = 0.4 − j0.2. Taking each part's reciprocal instead gives 1/2 +
    // 1/(j1) = 0.5 − j1, the answer used below.
    const C z21(2, 1);
    add("admittance: 1/r - j/x", zProblem(Topic::Admittance, z21), Answer().set("y", C(0.5, -1)),
        "elementwise-reciprocal");
    // The conjugate keeps g and flips the sign of b, which is what this slip produces.
    add("admittance: the sign of b", zProblem(Topic::Admittance, z21), Answer().set("y", std::conj(admittance(z21))),
        "susceptance-sign");

    const C z11(1, 1), z0508(0.5, -0.8);
    // The first parameter is ignored. The lambda only packs magnitude, angle and VSWR under the
    // keys checkAnswer reads.
    auto reflection = [](C, double m, double angle, double s) {
        return Answer().set("magnitude", m).set("angle_deg", angle).set("vswr", s);
    };
    // The degree angle times π/180 is the number a student in radian mode would write in the
    // degrees field.
    add("reflection: radians", zProblem(Topic::Reflection, z11),
        reflection(z11, magnitude(z11), angleDeg(z11) * pi / 180, vswr(z11)), "radians");
    // For z = 0.5 − j0.8 the angle of Γ is negative, so adding 2π gives a radian value between π
    // and 2π. The slip must be recognised in that form too.
    add("reflection: radians from 0 to 2π", zProblem(Topic::Reflection, z0508),
        reflection(z0508, magnitude(z0508), angleDeg(z0508) * pi / 180 + 2 * pi, vswr(z0508)), "radians");
    add("reflection: the sign of the angle", zProblem(Topic::Reflection, z11),
        reflection(z11, magnitude(z11), -angleDeg(z11), vswr(z11)), "angle-sign");
    // Reading Γ at the admittance point turns it by 180°, so only the angle moves and |Γ| and VSWR
    // stay right.
    add("reflection: read at y", zProblem(Topic::Reflection, z11),
        reflection(z11, magnitude(z11), angleDeg(z11) - 180, vswr(z11)), "admittance-point");
    // 1/VSWR is below 1. Magnitude and angle stay right, so only the VSWR field points at the
    // slip.
    add("reflection: 1/VSWR", zProblem(Topic::Reflection, z11),
        reflection(z11, magnitude(z11), angleDeg(z11), 1 / vswr(z11)), "vswr-inverted");

    const C z0508p(0.5, 0.8);
    // The line is 0.13 λ long. A negative length rotates towards the load, and 0.065 is half the
    // length, as from using βl instead of 2βl.
    const Problem line = zProblem(Topic::Line, z0508p, 0.13);
    add("line: towards the load", line, Answer().set("z", lineInput(z0508p, -0.13)), "toward-load");
    add("line: βl instead of 2βl", line, Answer().set("z", lineInput(z0508p, 0.065)), "half-rotation");
    // The impedance field holds 1/z of the right input impedance.
    add("line: y at the input", line, Answer().set("z", admittance(lineInput(z0508p, 0.13))),
        "admittance-for-impedance");

    const Problem standing = zProblem(Topic::StandingWave, z11);
    // Both distances are negated, as when measured towards the load instead of towards the
    // generator.
    add("standing wave: towards the load", standing,
        Answer().set("dmax", half(-dmax(z11))).set("dmin", half(-dmin(z11))), "toward-load");
    // The two closed-form distances are traded between the fields.
    add("standing wave: maximum and minimum swapped", standing, Answer().set("dmax", dmin(z11)).set("dmin", dmax(z11)),
        "max-min-swapped");

    const C zStub(1.2, -1.6);
    const Problem single = zProblem(Topic::SingleStub, zStub);
    // `right` is the first solution for this load. `onZ` runs the solver on 1/z, which is what
    // working on z instead of y amounts to.
    const Stub right = singleStub(zStub)[0];
    const Stub onZ = singleStub(admittance(zStub))[1];
    add("single stub: worked on z", single, Answer().set("d", onZ.d).set("l", onZ.l), "impedance-for-admittance");
    // shortStubB gives the susceptance of the right shorted stub, and openStub the open-stub
    // length with that same susceptance.
    add("single stub: an open stub", single, Answer().set("d", right.d).set("l", openStub(shortStubB(right.l))),
        "open-stub");
    // The shorted-stub length for the negated susceptance.
    add("single stub: the stub's sign", single, Answer().set("d", right.d).set("l", shortStub(-shortStubB(right.l))),
        "susceptance-sign");
    add("single stub: d towards the load", single, Answer().set("d", half(-right.d)).set("l", right.l), "toward-load");
    // Adding 1.5 λ, three half wavelengths, checks that d is compared modulo λ/2 when a slip is
    // looked for, as well as when the answer is checked.
    add("single stub: d towards the load, given beyond λ/2", single,
        Answer().set("d", half(-right.d) + 1.5).set("l", right.l), "toward-load");

    const C yd(0.5, 0.3);
    // A spacing of 0.125 is λ/8. `onY` solves for 1/y, as if the given y were an impedance.
    const Problem twoStubs = doubleStubProblem(yd, 0.125);
    const Pair pair = doubleStub(yd, 0.125)[0];
    const Pair onY = doubleStub(admittance(yd), 0.125)[0];
    add("double stub: y taken for z", twoStubs, Answer().set("l1", onY.l1).set("l2", onY.l2),
        "impedance-for-admittance");
    // 1/(0.3 + j0.2) = 2.31 − j1.54 lies in the forbidden region of λ/8 (g > 2).
    add("double stub: y taken for z, which looks forbidden", doubleStubProblem(C(0.3, 0.2), 0.125),
        Answer().set("impossible", true), "impedance-for-admittance");
    // Each stub length is replaced by the open-stub length of the same susceptance.
    add("double stub: open stubs", twoStubs,
        Answer().set("l1", openStub(shortStubB(pair.l1))).set("l2", openStub(shortStubB(pair.l2))), "open-stub");
    // Each stub is given the shorted-stub length of the negated susceptance.
    add("double stub: the stubs' signs", twoStubs,
        Answer().set("l1", shortStub(-shortStubB(pair.l1))).set("l2", shortStub(-shortStubB(pair.l2))),
        "susceptance-sign");

    // A 25 − j30 Ω load to 50 Ω at 100 MHz, using the first network lNetworks returns. The right
    // element values use ω = 2π·100e6.
    const Problem l = lNetworkProblem(C(25, -30), 50, 100e6);
    const LNetwork n = lNetworks(C(25, -30), 50)[0];
    const double w = 2 * pi * 100e6;
    // Passing 100e6 where ω is expected gives elements computed with f in place of ω.
    add("L-network: f for ω", l, Answer().set("elements", elementsOf(n, 100e6)), "f-for-omega");
    // B·50 and X/50 are the susceptance and reactance in normalized units. Feeding them to
    // elementsOf gives the values a student gets from chart readings that were never scaled by Z0.
    add("L-network: normalized values", l, Answer().set("elements", elementsOf({n.shuntFirst, n.B * 50, n.X / 50}, w)),
        "not-denormalized");
    // Negating B and X turns each capacitor into an inductor and each inductor into a capacitor,
    // keeping the topology.
    add("L-network: L and C swapped", l, Answer().set("elements", elementsOf({n.shuntFirst, -n.B, -n.X}, w)),
        "l-c-swapped");
    // The right elements listed last to first.
    std::vector<Element> reversed = elementsOf(n, w);
    std::reverse(reversed.begin(), reversed.end());
    add("L-network: listed from the source", l, Answer().set("elements", reversed), "reversed-order");

    const Problem quarter = zProblem(Topic::QuarterWave, z11);
    // The right answer puts the transformer at the voltage maximum, where the normalized z is
    // VSWR, so Zc = √VSWR. Measuring towards the load negates d.
    add("quarter wave: d towards the load", quarter,
        Answer().set("d", half(-dmax(z11))).set("zc", std::sqrt(vswr(z11))), "toward-load");
    // Zc = VSWR is the resistance at the maximum used without the square root.
    add("quarter wave: Zc = R", quarter, Answer().set("d", dmax(z11)).set("zc", vswr(z11)), "no-square-root");
    // 1/√VSWR is the Zc that suits the minimum, here paired with the maximum's distance.
    add("quarter wave: maximum with the minimum's Zc", quarter,
        Answer().set("d", dmax(z11)).set("zc", 1 / std::sqrt(vswr(z11))), "max-min-swapped");
    return out;
}

// Whether `a` is one of the closed-form answers of `p` (to 1e-9).
bool isRight(const Problem &p, const Answer &a)
{
    // The tolerance is tight enough that only a closed-form answer passes. Angles are in degrees,
    // so they get 1e-7.
    Tolerance tight;
    tight.complex = tight.length = tight.magnitude = tight.relative = 1e-9;
    tight.angle = 1e-7;
    // Matching any one closed-form answer is enough, since single stub, double stub and L-network
    // problems can have more than one.
    for (const Answer &r : closed::answers(p))
        if (matches(a, r, tight))
            return true;
    return false;
}

} // namespace

// Tests checkAnswer against the answers worked in closed_answers.h, and the mistake table against
// its own rules.
class TestPracticeCheck : public QObject
{
    Q_OBJECT

private slots:
    // One row per slip case, named by its `row` text.
    void slips_data()
    {
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("mistake");
        for (const SlipCase &c : slipCases())
            QTest::newRow(c.row) << c.problem << c.answer << QString(c.mistake);
    }
    // A slip answer must be wrong and carry a named mistake of the problem's own topic. The right
    // answer returned with it must still be one of the closed-form answers.
    void slips()
    {
        QFETCH(Problem, problem);
        QFETCH(Answer, answer);
        QFETCH(QString, mistake);
        const Verdict v = checkAnswer(problem, &answer);
        QVERIFY(!v.correct);
        QVERIFY(v.mistake);
        QCOMPARE(QString(v.mistake->name), mistake);
        QVERIFY(v.mistake->topic == problem.topic);
        // The right answer shown is a right one.
        QVERIFY(isRight(problem, v.right));
    }

    // Every slip of the library is among the cases above.
    void everySlipRecognised()
    {
        // Walks the library's mistake table. Each (topic, name) pair must be used by at least one
        // slip case, so a new mistake without a case fails here.
        const std::vector<SlipCase> cases = slipCases();
        for (const Mistake &m : mistakes()) {
            bool found = false;
            for (const SlipCase &c : cases)
                found = found || (c.problem.topic == m.topic && QString(c.mistake) == m.name);
            QVERIFY2(found, m.name);
        }
    }

    // The slip a student makes on one solution points at that solution.
    void rightAnswerOfTheSlip()
    {
        // For every single-stub solution of this load, the open-stub slip on it must yield that
        // same solution as the right answer, not another one.
        const Problem p = zProblem(Topic::SingleStub, C(1.2, -1.6));
        for (const closed::Stub &s : closed::singleStub(C(1.2, -1.6))) {
            const Answer open = Answer().set("d", s.d).set("l", closed::openStub(closed::shortStubB(s.l)));
            const Verdict v = checkAnswer(p, &open);
            QVERIFY(v.mistake);
            QVERIFY(closed::apart(*v.right.number("d"), s.d) < 1e-9);
            QVERIFY(closed::apart(*v.right.number("l"), s.l) < 1e-9);
        }
    }

    // Every right answer, from the closed forms, of the worked cases and of
    // drawn sets of every topic is right and never named a slip.
    void rightNeverNamed()
    {
        // Gathers the slip cases' problems plus 64 drawn problems for each of seeds 1 to 6 across
        // all topics.
        std::vector<Problem> problems;
        for (const SlipCase &c : slipCases())
            problems.push_back(c.problem);
        for (std::uint64_t seed = 1; seed <= 6; ++seed)
            for (const Problem &p : drawProblemSet(allTopics(), 64, seed).problems)
                problems.push_back(p);
        for (const Problem &p : problems) {
            const std::vector<Answer> rights = closed::answers(p);
            // The library and the closed forms must find the same number of right answers for each
            // problem.
            QCOMPARE(rightAnswers(p).size(), rights.size());
            for (const Answer &a : rights) {
                const Verdict v = checkAnswer(p, &a);
                // The topic name is printed when a right answer is rejected.
                QVERIFY2(v.correct, qPrintable(QString(topicName(p.topic))));
                QVERIFY(!v.mistake);
                QVERIFY(isRight(p, v.right));
            }
        }
    }

    // At the corners of what a problem may give, every topic has its right
    // answers, and they agree with the closed forms both ways.
    void cornersOfTheRange()
    {
        // Loads span r from 0.01 to 100 and x from −100 to 100, including x = 0. Each load feeds
        // every topic.
        std::vector<Problem> problems;
        for (double r : {0.01, 0.3, 1.0, 7.0, 100.0})
            for (double x : {-100.0, -3.0, -0.01, 0.0, 0.01, 2.0, 100.0}) {
                // z = 1 + j0 is skipped for every topic at once, including the double-stub and
                // L-network problems built from it.
                if (r == 1 && x == 0)
                    continue; // matched
                for (Topic t :
                    {Topic::Admittance, Topic::Reflection, Topic::StandingWave, Topic::SingleStub, Topic::QuarterWave})
                    problems.push_back(zProblem(t, C(r, x)));
                // Lengths of zero, a fraction of λ, and nearly a thousand wavelengths.
                for (double length : {0.0, 0.13, 999.99})
                    problems.push_back(zProblem(Topic::Line, C(r, x), length));
                // 0.001 and 0.499 lie exactly 0.001 λ from a multiple of λ/2, the closest a
                // spacing may come. 999.99 is 0.49 λ past one.
                for (double spacing : {0.001, 0.125, 0.25, 0.375, 0.499, 999.99})
                    problems.push_back(doubleStubProblem(C(r, x), spacing));
                // z0 ranges over 0.001 Ω to 1 MΩ and f over 1 mHz to 1 PHz. zOhm is z·z0, so the
                // normalized load stays r + jx.
                for (double z0 : {0.001, 50.0, 1e6})
                    for (double f : {1e-3, 1e8, 1e15})
                        problems.push_back(lNetworkProblem(C(r, x) * z0, z0, f));
            }
        for (const Problem &p : problems) {
            // The normalized value the problem was built from, used only in failure messages.
            const C given = p.topic == Topic::DoubleStub ? p.y : p.topic == Topic::LNetwork ? p.zOhm / p.z0 : p.z;
            const QString what = QString("%1 %2 %3 (spacing %4, z0 %5, f %6)")
                                     .arg(topicName(p.topic))
                                     .arg(given.real())
                                     .arg(given.imag())
                                     .arg(p.spacing)
                                     .arg(p.z0)
                                     .arg(p.frequency);
            // problemFault returns an optional text. Every corner must be accepted, and the text
            // is printed if one is not.
            QVERIFY2(!problemFault(p), qPrintable(what + ": " + QString::fromStdString(problemFault(p).value_or(""))));
            // Both directions are checked. Every closed-form answer must check as correct, and
            // every library answer must match some closed-form answer within the default
            // tolerance.
            const std::vector<Answer> rights = rightAnswers(p), closedRights = closed::answers(p);
            QVERIFY2(!rights.empty(), qPrintable(what));
            for (const Answer &a : closedRights)
                QVERIFY2(checkAnswer(p, &a).correct, qPrintable(what));
            for (const Answer &a : rights) {
                bool found = false;
                for (const Answer &c : closedRights)
                    found = found || matches(a, c, Tolerance());
                QVERIFY2(found, qPrintable(what));
            }
        }
    }

    // Rows sit just inside and just outside each tolerance. Most use the default Tolerance, and
    // the last group uses a set's own.
    void tolerance_data()
    {
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<Tolerance>("tolerance");
        QTest::addColumn<bool>("correct");
        const Tolerance t;
        // z = 2 gives y = 0.5, and z = 0.1 gives y = 10, where the allowance grows with |y|.
        const Problem y2 = zProblem(Topic::Admittance, C(2, 0)), y10 = zProblem(Topic::Admittance, C(0.1, 0));
        // y = 0.5: ±0.02; y = 10: ±0.2 (relative to |y| above 1).
        QTest::newRow("y within 0.02") << y2 << Answer().set("y", C(0.5199, 0)) << t << true;
        QTest::newRow("y beyond 0.02") << y2 << Answer().set("y", C(0.5201, 0)) << t << false;
        // The allowance applies to the complex distance, so a miss in the imaginary part alone
        // also fails.
        QTest::newRow("y beyond 0.02 across") << y2 << Answer().set("y", C(0.5, -0.0201)) << t << false;
        QTest::newRow("y = 10 within 0.2") << y10 << Answer().set("y", C(10.19, 0)) << t << true;
        QTest::newRow("y = 10 beyond 0.2") << y10 << Answer().set("y", C(10.21, 0)) << t << false;

        // z = 2: dmax = 0, dmin = 0.25; lengths count modulo 0.5 λ.
        const Problem s2 = zProblem(Topic::StandingWave, C(2, 0));
        // Packs the two standing-wave distances under the keys checkAnswer reads.
        auto sw = [](double dmax, double dmin) { return Answer().set("dmax", dmax).set("dmin", dmin); };
        QTest::newRow("dmax within 0.005") << s2 << sw(0.0049, 0.25) << t << true;
        QTest::newRow("dmax beyond 0.005") << s2 << sw(0.0051, 0.25) << t << false;
        // 0.4951 is 0.0049 below 0.5, which counts as 0. dmin 0.2549 is also 0.0049 off.
        QTest::newRow("dmax within 0.005 below 0.5") << s2 << sw(0.4951, 0.2549) << t << true;
        // 0.4949 is 0.0051 from 0.5, just past 0.005.
        QTest::newRow("dmax beyond 0.005 below 0.5") << s2 << sw(0.4949, 0.25) << t << false;
        QTest::newRow("0.5 and 0.75 are 0 and 0.25") << s2 << sw(0.5, 0.75) << t << true;
        // −0.003 is 0.497 modulo 0.5, so 0.003 from 0. 0.247 is 0.003 below 0.25.
        QTest::newRow("a little below 0") << s2 << sw(-0.003, 0.247) << t << true;
        // 1.002 and 1.252 reduce modulo 0.5 to 0.002 and 0.252.
        QTest::newRow("a wavelength on") << s2 << sw(1.002, 1.252) << t << true;

        // z = 2: Γ = 1/3 at 0°, VSWR 2; z = 0.5: Γ = 1/3 at 180°.
        const Problem r2 = zProblem(Topic::Reflection, C(2, 0)), rHalf = zProblem(Topic::Reflection, C(0.5, 0));
        // Packs magnitude, angle in degrees and VSWR.
        auto refl = [](double m, double a, double s) {
            return Answer().set("magnitude", m).set("angle_deg", a).set("vswr", s);
        };
        // The default angle allowance is 2°.
        QTest::newRow("angle within 2°") << r2 << refl(1.0 / 3, 1.99, 2) << t << true;
        QTest::newRow("angle beyond 2°") << r2 << refl(1.0 / 3, 2.01, 2) << t << false;
        // 359° is −1°, so it is 1° from 0°. Angles are compared around the circle.
        QTest::newRow("angle 359° is -1°") << r2 << refl(1.0 / 3, 359, 2) << t << true;
        QTest::newRow("-179° is 181°, 1° from 180°") << rHalf << refl(1.0 / 3, -179, 2) << t << true;
        // 177.9° is 2.1° short of 180°.
        QTest::newRow("177.9° is 2.1° from 180°") << rHalf << refl(1.0 / 3, 177.9, 2) << t << false;
        // |Γ| has an absolute allowance of 0.02.
        QTest::newRow("|Γ| within 0.02") << r2 << refl(1.0 / 3 + 0.0199, 0, 2) << t << true;
        QTest::newRow("|Γ| beyond 0.02") << r2 << refl(1.0 / 3 + 0.0201, 0, 2) << t << false;
        // VSWR has a 2 % relative allowance: 2 × 1.02 = 2.04 and 2 × 0.98 = 1.96.
        QTest::newRow("VSWR within 2 %") << r2 << refl(1.0 / 3, 0, 2.0399) << t << true;
        QTest::newRow("VSWR beyond 2 %") << r2 << refl(1.0 / 3, 0, 2.0401) << t << false;
        QTest::newRow("VSWR within 2 % below") << r2 << refl(1.0 / 3, 0, 1.9601) << t << true;
        QTest::newRow("VSWR beyond 2 % below") << r2 << refl(1.0 / 3, 0, 1.9599) << t << false;

        // z = 2: Zc = √2 at the load.
        const Problem q2 = zProblem(Topic::QuarterWave, C(2, 0));
        // z = 2 is real and above 1, so the maximum is at the load and d = 0. Zc is then tested at
        // ±2 % of √2.
        QTest::newRow("Zc within 2 %") << q2 << Answer().set("d", 0.0).set("zc", std::sqrt(2.0) * 1.0199) << t << true;
        QTest::newRow("Zc beyond 2 %") << q2 << Answer().set("d", 0.0).set("zc", std::sqrt(2.0) * 1.0201) << t << false;

        // 200 − j100 Ω to 100 Ω at 500 MHz: a shunt capacitor at the load and a series inductor.
        const Problem l = lNetworkProblem(C(200, -100), 100, 500e6);
        const double w = 2 * closed::pi * 500e6;
        // The first network, in the order its elements are listed, against which one element at a
        // time is scaled.
        const std::vector<Element> right = closed::elementsOf(closed::lNetworks(C(200, -100), 100)[0], w);
        // Copies the right elements and multiplies only element k's value by f.
        auto scaled = [&](double f, std::size_t k) {
            std::vector<Element> e = right;
            e[k].value *= f;
            return Answer().set("elements", e);
        };
        QTest::newRow("element within 2 %") << l << scaled(1.0199, 0) << t << true;
        QTest::newRow("element beyond 2 %") << l << scaled(1.0201, 0) << t << false;
        // 0.9799 is 2.01 % low on the second element, so a miss on either element fails.
        QTest::newRow("other element beyond 2 % below") << l << scaled(0.9799, 1) << t << false;
        std::vector<Element> otherKind = right;
        // Swaps the first element between shunt capacitor and shunt inductor, keeping its value.
        otherKind[0].kind = otherKind[0].kind == K::ShuntC ? K::ShuntL : K::ShuntC;
        QTest::newRow("element of another kind") << l << Answer().set("elements", otherKind) << t << false;
        // A list missing its second element fails even though its first is right.
        QTest::newRow("one element only")
            << l << Answer().set("elements", std::vector<Element>{right[0]}) << t << false;

        // A set's own tolerance.
        Tolerance loose;
        loose.length = 0.02;
        loose.angle = 5;
        loose.complex = 0.1;
        loose.relative = 0.1;
        // With length 0.02, a dmax 0.0199 off passes and 0.0201 off fails.
        QTest::newRow("length 0.02: 0.0199 off") << s2 << sw(0.0199, 0.25) << loose << true;
        QTest::newRow("length 0.02: 0.0201 off") << s2 << sw(0.0201, 0.25) << loose << false;
        QTest::newRow("angle 5°: 4.9° off") << r2 << refl(1.0 / 3, 4.9, 2) << loose << true;
        QTest::newRow("complex 0.1: 0.09 off") << y2 << Answer().set("y", C(0.59, 0)) << loose << true;
        // 2.19 is 9.5 % above VSWR 2, inside 10 %.
        QTest::newRow("relative 0.1: VSWR 9.5 % off") << r2 << refl(1.0 / 3, 0, 2.19) << loose << true;
    }
    // Passes each row's tolerance to checkAnswer explicitly.
    void tolerance()
    {
        QFETCH(Problem, problem);
        QFETCH(Answer, answer);
        QFETCH(Tolerance, tolerance);
        QFETCH(bool, correct);
        QCOMPARE(checkAnswer(problem, &answer, tolerance).correct, correct);
    }

    // Rows for a problem in the forbidden region and one outside it, listing which combinations of
    // `impossible` and stub lengths count as correct.
    void forbidden_data()
    {
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("correct");
        // g = 2.5 > 1/sin²(π/4) = 2: no pair of stubs λ/8 apart matches it.
        const Problem no = doubleStubProblem(C(2.5, -1), 0.125);
        // 0.5 + j0.3 can be matched at λ/8. Its second pair is used so that either solution is
        // shown to be accepted.
        const Problem yes = doubleStubProblem(C(0.5, 0.3), 0.125);
        const closed::Pair pair = closed::doubleStub(C(0.5, 0.3), 0.125)[1];
        // In the forbidden region only `impossible` set to true is correct. Lengths, false, or an
        // empty answer all fail.
        QTest::newRow("forbidden: impossible") << no << Answer().set("impossible", true) << true;
        QTest::newRow("forbidden: lengths") << no << Answer().set("l1", 0.1).set("l2", 0.2) << false;
        QTest::newRow("forbidden: not impossible") << no << Answer().set("impossible", false) << false;
        QTest::newRow("forbidden: nothing") << no << Answer() << false;
        // Outside it the two lengths are needed. `impossible: false` may come with them, but true
        // spoils them and one length is not enough.
        QTest::newRow("possible: impossible") << yes << Answer().set("impossible", true) << false;
        QTest::newRow("possible: lengths") << yes << Answer().set("l1", pair.l1).set("l2", pair.l2) << true;
        QTest::newRow("possible: lengths, not impossible")
            << yes << Answer().set("impossible", false).set("l1", pair.l1).set("l2", pair.l2) << true;
        QTest::newRow("possible: lengths, yet impossible")
            << yes << Answer().set("impossible", true).set("l1", pair.l1).set("l2", pair.l2) << false;
        QTest::newRow("possible: one length") << yes << Answer().set("l1", pair.l1) << false;
    }
    // Whatever the row, the verdict's right answer must be a closed-form one, which is
    // `impossible` for the forbidden problem.
    void forbidden()
    {
        QFETCH(Problem, problem);
        QFETCH(Answer, answer);
        QFETCH(bool, correct);
        const Verdict v = checkAnswer(problem, &answer);
        QCOMPARE(v.correct, correct);
        QVERIFY(isRight(problem, v.right));
    }

    // Wrong answers that are near no slip: none given, empty, far off, or incomplete.
    void noneOrFar_data()
    {
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<bool>("given");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("right"); // the closed-form answer shown
        const Problem stub = zProblem(Topic::SingleStub, C(1.2, -1.6));
        // `given` false makes noneOrFar pass a null answer pointer instead of the empty Answer.
        QTest::newRow("no answer") << stub << false << Answer() << 0;
        QTest::newRow("an empty answer") << stub << true << Answer() << 0;
        QTest::newRow("far from everything") << stub << true << Answer().set("d", 0.4).set("l", 0.2) << 0;
        // d alone is right, but without l the answer is not correct and is not a slip.
        QTest::newRow("d alone") << stub << true << Answer().set("d", closed::singleStub(C(1.2, -1.6))[0].d) << 0;
        QTest::newRow("far y") << zProblem(Topic::Admittance, C(1, 1)) << true << Answer().set("y", C(5, 5)) << 0;
    }
    // With no answer or one near nothing, the verdict is wrong with no mistake named, yet still
    // shows a right answer.
    void noneOrFar()
    {
        QFETCH(Problem, problem);
        QFETCH(bool, given);
        QFETCH(Answer, answer);
        const Verdict v = checkAnswer(problem, given ? &answer : nullptr);
        QVERIFY(!v.correct);
        QVERIFY(!v.mistake);
        QVERIFY(isRight(problem, v.right));
    }

    // A slip that lands on a right answer is not named: 1/r − j/x of a real z
    // is 1/z, the sign of a zero susceptance is no slip.
    void slipOnTheRightAnswerNotNamed()
    {
        // For z = 2 both admittance slips also land on 0.5. So 0.5 + j0.03, beyond the 0.02
        // allowance, is wrong, and no slip may be named for it.
        const Problem p = zProblem(Topic::Admittance, C(2, 0));
        const Answer near = Answer().set("y", C(0.5, 0.03));
        const Verdict v = checkAnswer(p, &near);
        QVERIFY(!v.correct);
        QVERIFY(!v.mistake);
    }

    // For each entry of the mistake table: lookup by topic and name returns that very entry. The
    // name is lowercase words joined by hyphens. The English text is over 20 characters. The
    // Chinese text holds at least one CJK Unified Ideograph and differs from the English.
    void feedback()
    {
        for (const Mistake &m : mistakes()) {
            QVERIFY(findMistake(m.topic, m.name) == &m); // one of each name in a topic
            QVERIFY(QString(m.name).contains(QRegularExpression("^[a-z]+(-[a-z]+)*$")));
            QVERIFY(std::strlen(m.english) > 20);
            const QString zh = QString::fromUtf8(m.chinese);
            QVERIFY2(zh.contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")), m.name);
            QVERIFY(zh != QString::fromUtf8(m.english));
        }
        // Names are looked up within a topic. Line has toward-load, and admittance does not.
        QVERIFY(findMistake(Topic::Line, "toward-load"));
        QVERIFY(!findMistake(Topic::Admittance, "toward-load"));
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestPracticeCheck)
#include "tst_practice_check.moc"
