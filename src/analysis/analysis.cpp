#include "analysis.h"

#include "chart.h"
#include "constants.h"
#include "form1.h"
#include "numtext.h"
#include "smith.h"

#include <QCoreApplication>
#include <cmath>
#include <utility>
#include <vector>

namespace smith {

namespace {

// The results of one handler, held as the text each field and caption will
// show until every one of them is known. Later steps read them back from that
// text, as they would from the field, so the last digits are those of the
// text round trip. Either all of them are written, in the order of the steps,
// or none: a field read that holds no number is marked, and a value that is
// not finite spoils the set.
class Results
{
public:
    explicit Results(Form1 &f)
        : m_f(f)
    { }

    // A field as the handler sees it: its pending text, or its own, read with
    // the marking read.
    std::optional<double> read(QLineEdit *field)
    {
        if (const QString *t = pending(field))
            return parseNumber(t->toStdString());
        const auto v = m_f.read(field);
        if (!v)
            m_ok = false;
        return v;
    }
    std::optional<double> value(QLabel *label) const
    {
        if (const QString *t = pending(label))
            return parseNumber(t->toStdString());
        return Form1::value(label);
    }
    QString text(QLineEdit *field) const
    {
        const QString *t = pending(field);
        return t ? *t : field->text();
    }

    // v in the general numeric form. The modulus field takes its clamp at once:
    // a modulus above 1 (an infinite one too) becomes 1, one below 0 becomes 0.
    void put(QWidget *w, double v)
    {
        if (w == m_f.Text5 && v > 1) {
            setText(w, QStringLiteral("1"));
            return;
        }
        const auto t = formatNumber(v);
        if (!t) {
            m_ok = false;
            return;
        }
        if (w == m_f.Text5) {
            const auto back = parseNumber(*t);
            if (back && *back > 1) {
                setText(w, QStringLiteral("1"));
                return;
            }
            if (back && *back < 0) {
                setText(w, QStringLiteral("0"));
                return;
            }
        }
        setText(w, QString::fromStdString(*t));
    }
    void setText(QWidget *w, const QString &text)
    {
        for (auto &[widget, t] : m_texts) {
            if (widget == w) {
                t = text;
                return;
            }
        }
        m_texts.emplace_back(w, text);
    }

    bool ok() const { return m_ok; }

    void commit()
    {
        for (const auto &[w, t] : m_texts) {
            if (auto *e = qobject_cast<QLineEdit *>(w)) {
                e->setText(t);
                e->setCursorPosition(0); // a long number shows from its first digit
            } else if (auto *l = qobject_cast<QLabel *>(w)) {
                l->setText(t);
            }
        }
    }

private:
    const QString *pending(const QWidget *w) const
    {
        for (const auto &[widget, t] : m_texts)
            if (widget == w)
                return &t;
        return nullptr;
    }

    Form1 &m_f;
    std::vector<std::pair<QWidget *, QString>> m_texts;
    bool m_ok = true;
};

// Admittance from impedance, read from Text1, Text2 and written to Text3, Text4:
// g = r/(r² + x²), b = −x/(r² + x²). At z = 0 there is no admittance and the
// fields keep their text.
void admittanceFromImpedance(Form1 &f, Results &out)
{
    const auto r = out.read(f.Text1), x = out.read(f.Text2);
    if (!r || !x)
        return;
    if (const auto y = inverse(*r, *x)) {
        out.put(f.Text3, y->re);
        out.put(f.Text4, y->im);
    }
}

// The VSWR from the modulus as it reads back from Text5; at |Γ| = 1 the caption stays.
void vswrRule(Form1 &f, Results &out)
{
    const auto m = out.read(f.Text5);
    if (m && *m < 1)
        out.put(f.Label10, (1 + *m) / (1 - *m));
}

// Impedance and admittance conversion ("计算" of the first panel).
void convert(Form1 &f)
{
    const bool impedance = f.Option1->isChecked();
    const auto in = impedance ? f.readAll({f.Text1, f.Text2}) : f.readAll({f.Text3, f.Text4});
    if (!in)
        return;
    // z = 0 (or y = 0) has no finite counterpart: nothing changes.
    const auto other = inverse((*in)[0], (*in)[1]);
    if (!other)
        return;

    Results out(f);
    if (impedance) {
        out.put(f.Text3, other->re);
        out.put(f.Text4, other->im);
    } else {
        out.put(f.Text1, other->re);
        out.put(f.Text2, other->im);
    }
    const auto r = out.read(f.Text1), x = out.read(f.Text2);
    if (!r || !x)
        return;
    // The modulus clamp acts before the angle is computed.
    out.put(f.Text5, modulusFromImpedance(*r, *x));
    // On r² + x² = 1 the angle has no value and Text6 keeps its text.
    if (auto theta = angleFromImpedance(*r, *x))
        out.put(f.Text6, *theta);
    vswrRule(f, out);
    if (!out.ok())
        return;

    if (f.lesson.constructionShown())
        f.clearDown(Form1::Markers::Before);
    out.commit();
    f.drawChart();
    f.storeLastPoint();
}

// Resistance and reactance of Γ = m·e^(jθ) through the radii of the grid
// circles through it. Text1 keeps its text at the open-circuit point.
void impedanceFromGamma(Form1 &f, Results &out, double m, double theta, bool onRealAxis)
{
    const double u = m * std::cos(theta);
    const Impedance z = gammaToImpedance(u, m * std::sin(theta));
    if (u != 1)
        out.put(f.Text1, z.r);
    if (onRealAxis)
        out.setText(f.Text2, QStringLiteral("0"));
    else
        out.put(f.Text2, z.x);
}

// The standing-wave extremes: dmax into Label11 and dmin into Label29, cut to
// `places` decimals; the Command6 member writes the normalized angle into Text6.
void standingWaveExtremes(Form1 &f, Results &out, ReflectionMember member, int places)
{
    const auto theta = out.read(f.Text6);
    if (!theta)
        return;
    const auto normal = normalizeAngle(*theta);
    if (member == ReflectionMember::Command6) {
        if (normal)
            out.put(f.Text6, *normal);
        out.setText(f.Label11, out.text(f.Text6));
    } else if (normal) {
        out.put(f.Label11, *normal);
    } else {
        out.setText(f.Label11, out.text(f.Text6));
    }
    const auto phi = out.value(f.Label11);
    if (!phi)
        return;
    out.put(f.Label29, *phi >= kPi ? *phi - kPi : *phi + kPi);
    const auto opposite = out.value(f.Label29);
    auto cut = [places](double v) { return places == 12 ? cut12(v) : cut10(v); };
    if (opposite)
        out.put(f.Label29, cut(*opposite / kPi / 4));
    out.put(f.Label11, cut(*phi / kPi / 4));
}

// Tracking: the point under the pointer becomes the current point.
void track(Form1 &f, QPointF p)
{
    const double X = p.x(), Y = p.y();
    const double d2 = (Y - kChartCentre) * (Y - kChartCentre) + (X - kChartCentre) * (X - kChartCentre);
    if (!f.lesson.pointTracks() || !(d2 > 0) || !(d2 <= kChartRadius * kChartRadius))
        return;
    // On the vertical through the centre the angle is not written and the one
    // already in Text6 is used, with the reactance already in Text2: both must
    // hold numbers.
    if (X == kChartCentre && !f.readAll({f.Text6, f.Text2}))
        return;

    Results out(f);
    out.put(f.Text5, std::sqrt(d2) / kChartRadius);
    if (X > kChartCentre)
        out.put(f.Text6, std::atan(-(Y - kChartCentre) / (X - kChartCentre)));
    else if (X < kChartCentre)
        out.put(f.Text6, std::atan(-(Y - kChartCentre) / (X - kChartCentre)) + kPi);
    const auto m = out.read(f.Text5), theta = out.read(f.Text6);
    if (!m || !theta)
        return;
    const double u = *m * std::cos(*theta);
    const Impedance z = gammaToImpedance(u, *m * std::sin(*theta));
    if (u != 1)
        out.put(f.Text1, z.r);
    if (Y == kChartCentre)
        out.setText(f.Text2, QStringLiteral("0"));
    else if (X != kChartCentre)
        out.put(f.Text2, z.x);
    admittanceFromImpedance(f, out);
    vswrRule(f, out);
    if (!out.ok())
        return;
    out.commit();
    f.drawChart();
    f.storeLastPoint();
}

// A press on the chart freezes the point (or releases it) and clears the
// single-stub results.
void press(Form1 &f)
{
    for (QLabel *l : {f.Label12, f.Label14, f.Label15, f.Label16})
        l->setText(QStringLiteral("0"));
    f.Label15->setEnabled(false);
    f.Label16->setEnabled(false);
    if (f.lesson.constructionShown())
        f.clearDown(Form1::Markers::After);
    f.lesson.togglePoint();
}

void trackingSwitch(Form1 &f)
{
    f.lesson.toggleTracking();
    f.showTracking();
    f.Command10->setText(f.lesson.tracking == Tracking::On ? QCoreApplication::translate("Form1", "鼠标跟踪")
                                                           : QCoreApplication::translate("Form1", "鼠标不跟踪"));
}

constexpr Rgb kTransformed{155, 0, 0};
constexpr Rgb kTransformedRadius{200, 200, 200};

// The construction of a line transformation: the chart, the circle and arc of
// the transformed point from the displayed results, both radius lines, the axis.
void draw2(Form1 &f)
{
    Drawing &c = f.chart();
    c.clear();
    f.drawChart();
    if (const auto x = Form1::value(f.Label36); x && (*x < -kAxisThreshold || *x > kAxisThreshold))
        drawReactanceArc(c, *x, kTransformed);
    if (const auto r = Form1::value(f.Label35))
        drawResistanceCircle(c, *r, kTransformed);
    const auto m = Form1::value(f.Text5), theta = Form1::value(f.Text6);
    if (m && theta)
        drawRadius(c, *m, *theta, colours::marker);
    if (m)
        drawRadius(c, *m, f.lesson.fuj, kTransformedRadius);
    drawAxis(c, colours::grid);
}

// Moves the picked point toward the generator by l wavelengths.
void transformLine(Form1 &f)
{
    if (!f.lesson.pointReady()) {
        f.hideStubMarkers();
        return;
    }
    const auto in = f.readAll({f.Text8, f.Text6, f.Text5});
    if (!in)
        return;
    f.hideStubMarkers();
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
        return;
    f.lesson.fuj = turned;
    f.lesson.res = Construction::Shown;
    Form1::put(f.Label35, cut10(r));
    if (hasV)
        Form1::put(f.Label36, cut10(x));
    else
        f.Label36->setText(QStringLiteral("0"));
    draw2(f);
}

} // namespace

bool reflectionUpdate(Form1 &f, ReflectionMember member)
{
    if (member == ReflectionMember::Command2 && f.lesson.layered.Cc != LayeredStep::Off)
        return false;
    const auto in = f.readAll({f.Text5, f.Text6});
    if (!in)
        return false;
    const double m = (*in)[0], theta = (*in)[1];

    Results out(f);
    impedanceFromGamma(f, out, m, theta, m == 0 || theta == 0);
    admittanceFromImpedance(f, out);
    vswrRule(f, out);
    standingWaveExtremes(f, out, member, member == ReflectionMember::Command2 ? 12 : 10);
    if (!out.ok())
        return false;

    f.hideStubMarkers();
    if (member == ReflectionMember::Command2 && f.lesson.constructionShown())
        f.clearDown(Form1::Markers::Skip);
    out.commit();
    f.drawChart();
    f.storeLastPoint();
    return true;
}

void installAnalysis(Form1 &f)
{
    QObject::connect(f.Command1, &QPushButton::clicked, &f, [&f] { convert(f); });
    QObject::connect(f.Command2, &QPushButton::clicked, &f, [&f] { reflectionUpdate(f, ReflectionMember::Command2); });
    QObject::connect(f.Picture1, &Canvas::pointerMoved, &f, [&f](QPointF p) { track(f, p); });
    QObject::connect(f.Picture1, &Canvas::pointerPressed, &f, [&f] { press(f); });
    QObject::connect(f.Command10, &QPushButton::clicked, &f, [&f] { trackingSwitch(f); });
    QObject::connect(f.Command5, &QPushButton::clicked, &f, [&f] { transformLine(f); });
}

} // namespace smith
