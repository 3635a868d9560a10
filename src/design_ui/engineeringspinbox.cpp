/*
 * A spin box that shows a value rounded, with an SI prefix or a bare number followed by its unit,
 * and still keeps the full value. textFromValue() turns a value into text through the static
 * format(). On the way back, valueFromText() and validate() both go through parse(), which strips
 * the unit and any prefix and reads the number in the C locale. stepBy() sizes each step from the
 * value's own magnitude, so a step always moves about the third significant digit.
 */
#include "engineeringspinbox.h"

#include "text.h"

#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <cmath>
#include <limits>

namespace smith {

EngineeringSpinBox::EngineeringSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    // The box keeps every digit; what it shows is rounded by textFromValue().
    setDecimals(323);
    // Non-negative by default; a caller such as the match panel's spacing box narrows the range
    // after construction.
    setRange(0.0, 1e15);
    // valueChanged is emitted only when editing finishes, not at every keystroke, so a listener
    // that solves the match runs once per typed value.
    setKeyboardTracking(false);
    setAccelerated(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

void EngineeringSpinBox::setUnit(const QString &unit, bool prefixed)
{
    // A null unit means setUnit() has never run; that check makes the first call go through even
    // for an empty unit, which compares equal to a null one.
    if (unit == m_unit && prefixed == m_prefixed && !m_unit.isNull())
        return;
    m_unit = unit;
    m_prefixed = prefixed;
    setValue(value());
    // setValue() with an unchanged value does not redraw the text, so the new unit would not show
    // without this line.
    lineEdit()->setText(textFromValue(value()));
}

QSize EngineeringSpinBox::sizeHint() const
{
    const QSize hint = QDoubleSpinBox::sizeHint();
    ensurePolished();
    // Sample texts that are at least as wide as any text format() gives for this unit, with or
    // without a prefix.
    const QString widest = m_prefixed ? QStringLiteral("-888.8 m") + m_unit : QStringLiteral("-8.88888 ") + m_unit;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize room(fontMetrics().horizontalAdvance(widest) + 2, hint.height());
    const QSize fit = style()->sizeFromContents(QStyle::CT_SpinBox, &option, room, this);
    return QSize(std::max(hint.width(), fit.width()), hint.height());
}

QSize EngineeringSpinBox::minimumSizeHint() const
{
    return QSize(sizeHint().width(), QDoubleSpinBox::minimumSizeHint().height());
}

QString EngineeringSpinBox::format(double value, const QString &unit, bool prefixed)
{
    // Only this branch adds an SI prefix; 4 is the precision passed to formatEngineering.
    if (prefixed)
        return QString::fromStdString(design::formatEngineering(value, unit.toStdString(), 4));
    return QString::fromStdString(design::formatNumber(value, 6)) + (unit.isEmpty() ? QString() : " " + unit);
}

QString EngineeringSpinBox::textFromValue(double value) const { return format(value, m_unit, m_prefixed); }

std::optional<double> EngineeringSpinBox::parse(const QString &text) const
{
    QString t = text.trimmed();
    // The unit is stripped first, so that a prefix letter ends up as the last character.
    if (!m_unit.isEmpty() && t.endsWith(m_unit))
        t.chop(m_unit.size());
    // The unit's usual spellings that a keyboard has.
    if (m_unit == QStringLiteral("Ω") && (t.endsWith("ohm", Qt::CaseInsensitive)))
        t.chop(3);
    t = t.trimmed();
    double scale = 1.0;
    if (m_prefixed && !t.isEmpty()) {
        static const QString prefixes = QStringLiteral("fpnuµmkMG");
        static const double scales[] = {1e-15, 1e-12, 1e-9, 1e-6, 1e-6, 1e-3, 1e3, 1e6, 1e9};
        // For unit "H", "12 nH" becomes "12 n" and then "12", with scale 1e-9, which gives 1.2e-8.
        // 'u' and 'µ' both mean micro.
        const int k = prefixes.indexOf(t.back());
        // "1e" is an unfinished exponent, not a prefix.
        if (k >= 0) {
            scale = scales[k];
            t.chop(1);
            t = t.trimmed();
        }
    }
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale always takes '.' as the decimal point, whatever the user's locale is.
    const double v = QLocale::c().toDouble(t, &ok) * scale;
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double EngineeringSpinBox::valueFromText(const QString &text) const
{
    // The text shown is rounded: reading it back must not change the value.
    if (text == textFromValue(value()))
        return value();
    return parse(text).value_or(value());
}

QValidator::State EngineeringSpinBox::validate(QString &input, int &) const
{
    const auto v = parse(input);
    // validate() never returns Invalid, so any keystroke is allowed. Unparsable or out-of-range
    // text stays Intermediate and is reverted on finishing, because of CorrectToPreviousValue.
    if (v && *v >= minimum() && *v <= maximum())
        return QValidator::Acceptable;
    return QValidator::Intermediate;
}

void EngineeringSpinBox::stepBy(int steps)
{
    const double v = value();
    const double a = std::abs(v);
    // For 4.7e-12, log10 is about -11.33, floor gives -12, and -2 gives 1e-14, so one step moves
    // 4.70 pF to 4.71 pF.
    const double step = a > 0 ? std::pow(10.0, std::floor(std::log10(a)) - 2) : m_zeroStep;
    double next = v + steps * step;
    // With a value of 1.00 and 100 steps down, next would be 0; it becomes 0.909 instead.
    if (minimum() >= 0 && next <= 0 && v > 0)
        next = v / 1.1; // a step down never reaches 0: only typing does
    if (!std::isfinite(next))
        return;
    setValue(std::clamp(next, minimum(), maximum()));
}

} // namespace smith
