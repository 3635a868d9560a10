// The right answers of every topic against worked examples and the textbook
// closed forms of closed_forms.h, and each answer put to work: a stub, a
// network or a transformer of the answer matches the load when evaluated here.
#include "closed_forms.h"
#include "practice.h"

#include <QtTest>

using namespace smith::practice;
using closed::C;

namespace {

// Builds a problem of topic t on the normalized load r + jx; every other field keeps the default
// of Problem, so tests that need a length or spacing set it on the result.
Problem loadProblem(Topic t, double r, double x)
{
    Problem p;
    p.topic = t;
    p.z = C(r, x);
    return p;
}

// Absolute tolerance only: callers scale tol themselves where values grow, as vswr and line do
// with 1e-9 * vswr or 1e-9 * |z|.
bool near(double a, double b, double tol = 1e-9) { return std::abs(a - b) <= tol; }
bool near(C a, C b, double tol = 1e-9) { return std::abs(a - b) <= tol; }

// The one right answer of a problem that has one.
Answer only(const Problem &p)
{
    // The answers come from the library's rightAnswers; the closed forms are used only to check
    // them.
    std::vector<Answer> all = rightAnswers(p);
    // A count other than one stops the whole run with qFatal instead of failing one row, since the
    // caller would otherwise read front() of a wrong list.
    if (all.size() != 1)
        qFatal("expected one right answer, got %d", int(all.size()));
    return all.front();
}

// The lengths of every answer lie in [0, 0.5).
bool lengthsInRange(const std::vector<Answer> &answers)
{
    // Every double value counts as a length except the four keys that are not lengths; complex,
    // bool or element values are skipped because get_if yields null for them. A NaN fails, as the
    // negated range test is true for it.
    for (const Answer &a : answers)
        for (const auto &v : a.values)
            if (v.first != "angle_deg" && v.first != "magnitude" && v.first != "vswr" && v.first != "zc")
                if (const double *x = std::get_if<double>(&v.second); x && !(*x >= 0 && *x < 0.5))
                    return false;
    return true;
}

// The input impedance of L-network elements (from the load) in ohms.
C networkInput(C zl, const std::vector<Element> &elements, double f)
{
    using K = smith::design::ElementKind;
    // Element values are in henries and farads, so reactances are ωL and −1/(ωC) with ω = 2πf.
    const double w = 2 * closed::pi * f;
    C z = zl;
    // Elements are applied in order from the load outward: a series element adds to the impedance,
    // a shunt element adds to the admittance, so order changes the result.
    for (const Element &e : elements) {
        switch (e.kind) {
        case K::SeriesL:
            // Series inductor: z + jωL.
            z += closed::j * w * e.value;
            break;
        case K::SeriesC:
            // Series capacitor: z + 1/(jωC).
            z += 1.0 / (closed::j * w * e.value);
            break;
        case K::ShuntL:
            // Shunt inductor adds the admittance 1/(jωL) before turning back to an impedance.
            z = 1.0 / (1.0 / z + 1.0 / (closed::j * w * e.value));
            break;
        case K::ShuntC:
            // Shunt capacitor adds jωC to 1/z.
            z = 1.0 / (1.0 / z + closed::j * w * e.value);
            break;
        default:
            // Only the four lumped kinds of an L-network are expected; any other kind aborts the
            // run.
            qFatal("not an element of an L-network");
        }
    }
    return z;
}

} // namespace

// Each topic is checked twice: the library's right answers must equal the closed forms within a
// tolerance, and each answer is then put to work here to see that it really matches the load.
class TestPracticeAnswers : public QObject
{
    Q_OBJECT

private slots:
    void admittance_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        // 1/(1 + j) = (1 − j)/2, so g = 0.5 and b = −0.5.
        QTest::newRow("1 + j1") << 1.0 << 1.0 << 0.5 << -0.5;
        QTest::newRow("1.2 - j1.6") << 1.2 << -1.6 << 0.3 << 0.4;
        QTest::newRow("0.6 + j0.8 on the unit circle of |z|") << 0.6 << 0.8 << 0.6 << -0.8;
        QTest::newRow("real 2") << 2.0 << 0.0 << 0.5 << 0.0;
        QTest::newRow("3 - j4") << 3.0 << -4.0 << 0.12 << 0.16;
        // A load near the rim: |z|² ≈ 10000, so y ≈ 1e-6 − j0.01; the expected value comes from
        // the closed form rather than by hand.
        const C y = closed::admittance(C(0.01, 100));
        QTest::newRow("the corner 0.01 + j100") << 0.01 << 100.0 << y.real() << y.imag();
    }
    void admittance()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, g);
        QFETCH(double, b);
        const std::optional<C> y = only(loadProblem(Topic::Admittance, r, x)).complex("y");
        QVERIFY(y);
        // The tolerance is relative to |y| but never below 1e-12 absolute, so tiny conductances
        // like the corner row's are still held to 1e-12.
        QVERIFY2(near(*y, C(g, b), 1e-12 * std::max(1.0, std::abs(C(g, b)))), qPrintable(QString::number(y->real())));
    }

    void reflection_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("magnitude");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("vswr");
        // Γ = (z − 1)/(z + 1): 2 → 1/3; 0.5 → −1/3; 1 + j1 → (1 + 2j)/5, |Γ| = 1/√5, VSWR = φ² = 2.618….
        QTest::newRow("2") << 2.0 << 0.0 << 1.0 / 3 << 0.0 << 2.0;
        // Γ = −1/3 with x = +0, and atan2 of +0 over a negative number is +180, which the library
        // must match rather than report −180.
        QTest::newRow("0.5: the angle is 180, not -180") << 0.5 << 0.0 << 1.0 / 3 << 180.0 << 2.0;
        QTest::newRow("1 + j1") << 1.0 << 1.0 << 1 / std::sqrt(5.0) << std::atan(2.0) * 180 / closed::pi
                                << (3 + std::sqrt(5.0)) / 2;
        QTest::newRow("1 - j1") << 1.0 << -1.0 << 1 / std::sqrt(5.0) << -std::atan(2.0) * 180 / closed::pi
                                << (3 + std::sqrt(5.0)) / 2;
        // z = j·1 would be on the rim; just inside it Γ ≈ j.
        QTest::newRow("0.01 + j1") << 0.01 << 1.0 << closed::magnitude(C(0.01, 1)) << closed::angleDeg(C(0.01, 1))
                                   << closed::vswr(C(0.01, 1));
        // These rows take their expected values from the closed forms, not from hand-worked
        // numbers.
        QTest::newRow("1.2 - j1.6") << 1.2 << -1.6 << closed::magnitude(C(1.2, -1.6)) << closed::angleDeg(C(1.2, -1.6))
                                    << closed::vswr(C(1.2, -1.6));
        QTest::newRow("0.3 + j0.4") << 0.3 << 0.4 << closed::magnitude(C(0.3, 0.4)) << closed::angleDeg(C(0.3, 0.4))
                                    << closed::vswr(C(0.3, 0.4));
    }
    void reflection()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, magnitude);
        QFETCH(double, angle);
        QFETCH(double, vswr);
        const Answer a = only(loadProblem(Topic::Reflection, r, x));
        // |Γ| is held to an absolute 1e-12; VSWR to a tolerance relative to itself, since it grows
        // without bound as |Γ| nears 1.
        QVERIFY(near(*a.number("magnitude"), magnitude, 1e-12));
        QVERIFY2(near(*a.number("angle_deg"), angle, 1e-9), qPrintable(QString::number(*a.number("angle_deg"))));
        QVERIFY(near(*a.number("vswr"), vswr, 1e-9 * vswr));
    }

    void line_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("re");
        QTest::addColumn<double>("im");
        // A quarter wave inverts: z → 1/z. 1 + j1 through λ/8 (tan βl = 1): (1 + 2j)/j = 2 − j.
        QTest::newRow("2 through λ/4") << 2.0 << 0.0 << 0.25 << 0.5 << 0.0;
        QTest::newRow("1 + j1 through λ/8") << 1.0 << 1.0 << 0.125 << 2.0 << -1.0;
        QTest::newRow("1 + j1 through 5λ/8 (across λ/2)") << 1.0 << 1.0 << 0.625 << 2.0 << -1.0;
        // Through λ/2, tan βl = tan π ≈ 0, so the input equals the load; likewise through zero
        // length.
        QTest::newRow("0.5 - j0.3 through λ/2") << 0.5 << -0.3 << 0.5 << 0.5 << -0.3;
        QTest::newRow("0.5 - j0.3 through nothing") << 0.5 << -0.3 << 0.0 << 0.5 << -0.3;
        // 7.13 λ lies far beyond 0.5 λ; tan repeats every half wavelength, so it acts as 0.13 λ
        // and the library must handle lengths of many wavelengths.
        const C a = closed::lineInput(C(3, 2), 0.37), b = closed::lineInput(C(0.2, 0.5), 7.13);
        QTest::newRow("3 + j2 through 0.37 λ") << 3.0 << 2.0 << 0.37 << a.real() << a.imag();
        QTest::newRow("0.2 + j0.5 through 7.13 λ") << 0.2 << 0.5 << 7.13 << b.real() << b.imag();
    }
    void line()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, length);
        QFETCH(double, re);
        QFETCH(double, im);
        Problem p = loadProblem(Topic::Line, r, x);
        p.length = length;
        const std::optional<C> z = only(p).complex("z");
        QVERIFY(z);
        QVERIFY2(near(*z, C(re, im), 1e-9 * std::max(1.0, std::abs(C(re, im)))),
            qPrintable(QString("%1 %2").arg(z->real()).arg(z->imag())));
    }

    void standingWave_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("dmax");
        QTest::addColumn<double>("dmin");
        // A real load above 1 has its maximum at the load, below 1 its minimum;
        // 1 ± j1: ∠Γ = ±63.43°, and the maximum is ∠Γ/720° λ on (clockwise).
        QTest::newRow("2") << 2.0 << 0.0 << 0.0 << 0.25;
        // Γ = −1/3 has angle 180°, so dmax = 180/720 = 0.25 and dmin = half(0.5) = 0.
        QTest::newRow("0.5") << 0.5 << 0.0 << 0.25 << 0.0;
        QTest::newRow("1 + j1") << 1.0 << 1.0 << 63.43494882292201 / 720 << 63.43494882292201 / 720 + 0.25;
        // ∠Γ = −63.43° gives −0.0881, which half wraps to 0.5 − 0.0881 = 0.4119; dmin =
        // half(0.6619) = 0.1619.
        QTest::newRow("1 - j1") << 1.0 << -1.0 << 0.5 - 63.43494882292201 / 720 << 0.25 - 63.43494882292201 / 720;
        QTest::newRow("0.3 - j0.4") << 0.3 << -0.4 << closed::dmax(C(0.3, -0.4)) << closed::dmin(C(0.3, -0.4));
    }
    void standingWave()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, dmax);
        QFETCH(double, dmin);
        const Answer a = only(loadProblem(Topic::StandingWave, r, x));
        // apart measures round the half-wavelength circle, so 0 and 0.4999999 count as the same
        // position.
        QVERIFY2(closed::apart(*a.number("dmax"), dmax) < 1e-12, qPrintable(QString::number(*a.number("dmax"))));
        QVERIFY(closed::apart(*a.number("dmin"), dmin) < 1e-12);
        QVERIFY(lengthsInRange({a}));
        // The voltage, |1 + Γ(d)|, is 1 + |Γ| at the maximum and 1 − |Γ| at the minimum.
        const C gamma = (C(r, x) - 1.0) / (C(r, x) + 1.0);
        // Moving d toward the generator turns Γ by e^(−j4πd), clockwise 720° per wavelength,
        // matching the dmax of the closed forms.
        auto voltage = [&](double d) { return std::abs(1.0 + gamma * std::polar(1.0, -4 * closed::pi * d)); };
        QVERIFY(near(voltage(*a.number("dmax")), 1 + std::abs(gamma), 1e-12));
        QVERIFY(near(voltage(*a.number("dmin")), 1 - std::abs(gamma), 1e-12));
    }

    void singleStub_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::newRow("1.2 - j1.6") << 1.2 << -1.6;
        QTest::newRow("0.5 + j0.5") << 0.5 << 0.5;
        QTest::newRow("3 - j2") << 3.0 << -2.0;
        // For r = 1 the closed form gives two stubs, one where tan βd = −x/2 and one at 0.25 λ;
        // the count must equal that.
        QTest::newRow("1 + j1 (r = 1: one place a quarter wave on)") << 1.0 << 1.0;
        QTest::newRow("0.2 real") << 0.2 << 0.0;
    }
    void singleStub()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        const std::vector<Answer> answers = rightAnswers(loadProblem(Topic::SingleStub, r, x));
        const std::vector<closed::Stub> expected = closed::singleStub(C(r, x));
        // Counts must agree first; then each expected stub must be found among the answers, in
        // either order, with both d and l within 1e-9.
        QCOMPARE(answers.size(), expected.size());
        for (const closed::Stub &e : expected) {
            bool found = false;
            for (const Answer &a : answers)
                found
                    = found || (closed::apart(*a.number("d"), e.d) < 1e-9 && closed::apart(*a.number("l"), e.l) < 1e-9);
            QVERIFY2(found, qPrintable(QString("d %1, l %2").arg(e.d).arg(e.l)));
        }
        QVERIFY(lengthsInRange(answers));
        // Each answer matches: the admittance at d plus the stub's is 1.
        const C y = 1.0 / C(r, x);
        for (const Answer &a : answers) {
            // A short-circuited stub of length l adds the susceptance −cot βl at the point d.
            const C total = closed::lineInput(y, *a.number("d")) + closed::j * closed::shortStubB(*a.number("l"));
            QVERIFY2(near(total, 1.0, 1e-9), qPrintable(QString("%1 %2").arg(total.real()).arg(total.imag())));
        }
    }

    // z = 1.2 − j1.6 (y = 0.3 + j0.4): d = 0.1104 λ with l = 0.0950 λ, or d = 0.2594 λ with l = 0.4050 λ.
    void singleStubWorkedExample()
    {
        const std::vector<Answer> a = rightAnswers(loadProblem(Topic::SingleStub, 1.2, -1.6));
        QCOMPARE(a.size(), std::size_t(2));
        std::vector<std::pair<double, double>> got;
        for (const Answer &x : a)
            got.emplace_back(*x.number("d"), *x.number("l"));
        // Sorting by d makes the check independent of the order rightAnswers returns.
        std::sort(got.begin(), got.end());
        // Tolerances of 1e-5 suit the worked example's five-figure values.
        QVERIFY(near(got[0].first, 0.11042, 1e-5) && near(got[0].second, 0.09497, 1e-5));
        QVERIFY(near(got[1].first, 0.25944, 1e-5) && near(got[1].second, 0.40503, 1e-5));
    }

    void doubleStub_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<bool>("impossible");
        // The forbidden region: g > 1/sin²(βd), 2 for λ/8 and 3λ/8, 1.105 for 0.2 λ.
        QTest::newRow("0.5 + j0.3, λ/8") << 0.5 << 0.3 << 0.125 << false;
        // With t = tan(π/4) = 1 the limit (1 + t²)/t² is 2, so g = 1.9 is just inside.
        QTest::newRow("1.9 - j1, λ/8 (just inside)") << 1.9 << -1.0 << 0.125 << false;
        QTest::newRow("0.4 - j1.2, 3λ/8") << 0.4 << -1.2 << 0.375 << false;
        QTest::newRow("0.8 + j2, 0.1 λ") << 0.8 << 2.0 << 0.1 << false;
        // Spacing 1.1 λ behaves as 0.1 λ because tan βd repeats every half wavelength.
        QTest::newRow("0.7 + j0.3, 1.1 λ") << 0.7 << 0.3 << 1.1 << false;
        QTest::newRow("2.5 - j1, λ/8: forbidden") << 2.5 << -1.0 << 0.125 << true;
        QTest::newRow("2.1 + j0.5, 3λ/8: forbidden") << 2.1 << 0.5 << 0.375 << true;
        // t = tan(0.4π) ≈ 3.078, so the limit 1 + 1/t² ≈ 1.106 and g = 1.2 lies beyond it.
        QTest::newRow("1.2 + j0.2, 0.2 λ: forbidden") << 1.2 << 0.2 << 0.2 << true;
    }
    void doubleStub()
    {
        QFETCH(double, g);
        QFETCH(double, b);
        QFETCH(double, spacing);
        QFETCH(bool, impossible);
        Problem p;
        p.topic = Topic::DoubleStub;
        p.y = C(g, b);
        p.spacing = spacing;
        const std::vector<Answer> answers = rightAnswers(p);
        const std::vector<closed::Pair> expected = closed::doubleStub(C(g, b), spacing);
        // A forbidden load must yield exactly one answer holding one value, impossible = true, and
        // the closed form none.
        if (impossible) {
            QVERIFY(expected.empty());
            QCOMPARE(answers.size(), std::size_t(1));
            QCOMPARE(answers[0].values.size(), std::size_t(1));
            QVERIFY(answers[0].find("impossible") && std::get<bool>(*answers[0].find("impossible")));
            return;
        }
        QCOMPARE(answers.size(), expected.size());
        for (const closed::Pair &e : expected) {
            bool found = false;
            for (const Answer &a : answers)
                found = found
                    || (closed::apart(*a.number("l1"), e.l1) < 1e-9 && closed::apart(*a.number("l2"), e.l2) < 1e-9);
            QVERIFY2(found, qPrintable(QString("l1 %1, l2 %2").arg(e.l1).arg(e.l2)));
        }
        QVERIFY(lengthsInRange(answers));
        // The first stub at the load, the line, the second stub: y = 1.
        for (const Answer &a : answers) {
            // The first stub sits at the load; its sum is carried through the spacing, then the
            // second stub is added, and the total must be 1.
            const C first = C(g, b) + closed::j * closed::shortStubB(*a.number("l1"));
            const C total = closed::lineInput(first, spacing) + closed::j * closed::shortStubB(*a.number("l2"));
            QVERIFY2(near(total, 1.0, 1e-9), qPrintable(QString("%1 %2").arg(total.real()).arg(total.imag())));
        }
    }

    void lNetwork_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("z0");
        QTest::addColumn<double>("f");
        QTest::addColumn<int>("solutions");
        // 200 − j100 Ω to 100 Ω at 500 MHz: only the shunt element at the load applies (R > Z0);
        // B = (−100 ± √2·√30000)/50000 S, X = 1/B + X·Z0/R − Z0/(B·R): 0.92 pF with 39 nH, or 46 nH with 2.6 pF.
        QTest::newRow("200 - j100 at 100 ohms, 500 MHz") << 200.0 << -100.0 << 100.0 << 500e6 << 2;
        // g = 25/1525 ≈ 0.0164 S is below 1/50 and R < Z0, so both kinds give two networks each,
        // four in all.
        QTest::newRow("25 - j30 at 50 ohms, 100 MHz: both kinds") << 25.0 << -30.0 << 50.0 << 100e6 << 4;
        QTest::newRow("30 + j60 at 50 ohms, 1 GHz: both kinds") << 30.0 << 60.0 << 50.0 << 1e9 << 4;
        // g = 0.08 S is above 1/Z0: only the series element at the load applies.
        QTest::newRow("10 + j5 at 75 ohms, 2.4 GHz") << 10.0 << 5.0 << 75.0 << 2.4e9 << 2;
    }
    void lNetwork()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, z0);
        QFETCH(double, f);
        QFETCH(int, solutions);
        Problem p;
        p.topic = Topic::LNetwork;
        p.zOhm = C(r, x);
        p.z0 = z0;
        p.frequency = f;
        const std::vector<Answer> answers = rightAnswers(p);
        const std::vector<closed::LNetwork> expected = closed::lNetworks(C(r, x), z0);
        // Both the closed forms and the library must give the row's count, so a missing or extra
        // network fails here.
        QCOMPARE(int(expected.size()), solutions);
        QCOMPARE(int(answers.size()), solutions);
        using K = smith::design::ElementKind;
        const double w = 2 * closed::pi * f;
        for (const closed::LNetwork &e : expected) {
            // Each B and X becomes a part as elementsOf does: positive B a capacitor B/ω, negative
            // B an inductor −1/(ωB); positive X an inductor X/ω, negative X a capacitor −1/(ωX).
            const Element shunt
                = e.B > 0 ? Element::lumped(K::ShuntC, e.B / w) : Element::lumped(K::ShuntL, -1 / (w * e.B));
            const Element series
                = e.X > 0 ? Element::lumped(K::SeriesL, e.X / w) : Element::lumped(K::SeriesC, -1 / (w * e.X));
            const std::vector<Element> want
                = e.shuntFirst ? std::vector<Element>{shunt, series} : std::vector<Element>{series, shunt};
            bool found = false;
            for (const Answer &a : answers) {
                const std::vector<Element> *got = a.elements("elements");
                QVERIFY(got);
                bool same = got->size() == 2;
                for (std::size_t k = 0; same && k < 2; ++k)
                    same = (*got)[k].kind == want[k].kind && near((*got)[k].value, want[k].value, 1e-9 * want[k].value);
                found = found || same;
            }
            QVERIFY2(found, qPrintable(QString("B %1, X %2").arg(e.B).arg(e.X)));
        }
        for (const Answer &a : answers)
            QVERIFY(near(networkInput(C(r, x), *a.elements("elements"), f), z0, 1e-9 * z0));
    }

    // 200 − j100 Ω to 100 Ω at 500 MHz, worked by hand: B = 2.899 mS, X = 122.47 Ω, i.e.
    // a shunt 0.9228 pF at the load and a series 38.98 nH.
    void lNetworkWorkedExample()
    {
        Problem p;
        p.topic = Topic::LNetwork;
        p.zOhm = C(200, -100);
        p.z0 = 100;
        p.frequency = 500e6;
        bool found = false;
        for (const Answer &a : rightAnswers(p)) {
            const std::vector<Element> &e = *a.elements("elements");
            // Here B = (−100 ± 244.95)/50000: +2.899 mS is a shunt capacitor, −6.899 mS a shunt
            // inductor, so only one answer starts with ShuntC; found is set from that one.
            if (e[0].kind == smith::design::ElementKind::ShuntC)
                found = near(e[0].value, 0.9228e-12, 0.0005e-12) && e[1].kind == smith::design::ElementKind::SeriesL
                    && near(e[1].value, 38.98e-9, 0.01e-9);
        }
        QVERIFY(found);
    }

    void quarterWave_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("dmax");
        QTest::addColumn<double>("vswr");
        // r = 2 has Γ at angle 0, so the maximum is at the load, VSWR 2 and Zc = √2.
        QTest::newRow("2: at the load, Zc = √2") << 2.0 << 0.0 << 0.0 << 2.0;
        QTest::newRow("1 + j1: VSWR φ²") << 1.0 << 1.0 << 63.43494882292201 / 720 << (3 + std::sqrt(5.0)) / 2;
        QTest::newRow("0.4 - j0.7") << 0.4 << -0.7 << closed::dmax(C(0.4, -0.7)) << closed::vswr(C(0.4, -0.7));
    }
    void quarterWave()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, dmax);
        QFETCH(double, vswr);
        const std::vector<Answer> answers = rightAnswers(loadProblem(Topic::QuarterWave, r, x));
        // The test relies on order: the answer at the maximum first, the one at the minimum
        // second.
        QCOMPARE(answers.size(), std::size_t(2));
        // At the maximum Zc = √VSWR, a quarter wave further at the minimum Zc = 1/√VSWR.
        QVERIFY(closed::apart(*answers[0].number("d"), dmax) < 1e-12);
        QVERIFY(near(*answers[0].number("zc"), std::sqrt(vswr), 1e-9));
        // apart takes dmax + 0.25 round the circle, so a sum above 0.5 still compares.
        QVERIFY(closed::apart(*answers[1].number("d"), dmax + 0.25) < 1e-12);
        QVERIFY(near(*answers[1].number("zc"), 1 / std::sqrt(vswr), 1e-9));
        QVERIFY(lengthsInRange(answers));
        // The impedance at d is real, R, and the transformer makes it Zc²/R = 1.
        for (const Answer &a : answers) {
            // At a maximum the impedance is VSWR, at a minimum 1/VSWR; with Zc = √VSWR or 1/√VSWR,
            // Zc²/R = 1 in both, e.g. 2/2 for r = 2.
            const C at = closed::lineInput(C(r, x), *a.number("d"));
            QVERIFY(near(at.imag(), 0.0, 1e-9 * std::abs(at)));
            const double zc = *a.number("zc");
            QVERIFY(near(zc * zc / at.real(), 1.0, 1e-9));
        }
    }
};

// No QApplication is made, as these tests build no widgets.
QTEST_APPLESS_MAIN(TestPracticeAnswers)
#include "tst_practice_answers.moc"
