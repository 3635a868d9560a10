// A spin box for a value in SI units shown with an engineering prefix
// ("12 nH", "4.7 pF", "50 Ω", "0.125 λ"). Typing accepts a number with or
// without a prefix and the unit ("12n", "12 nH", "1.2e-8"); a step (arrow key,
// wheel) changes the third significant digit, so a value can be tuned finely
// whatever its size.
#pragma once

#include <QDoubleSpinBox>

#include <optional>

namespace smith {

class EngineeringSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit EngineeringSpinBox(QWidget *parent = nullptr);

    // The unit after the number; `prefixed` says whether SI prefixes are used
    // ("nH") or the number stands alone with its unit ("0.125 λ", "30 °").
    void setUnit(const QString &unit, bool prefixed);
    QString unit() const { return m_unit; }
    // The step from a value of 0, where the third significant digit says nothing.
    void setZeroStep(double step) { m_zeroStep = step; }

    // The text for a value, as the box shows it.
    QString textFor(double value) const { return textFromValue(value); }
    // The text a box with this unit shows for a value, without a box.
    static QString format(double value, const QString &unit, bool prefixed);

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void stepBy(int steps) override;
    // Wide enough for the widest text of the unit ("-888.8 mH"), not only for
    // the range's ends, so that a box in a table never cuts its unit.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The number that `text` stands for, or none.
    std::optional<double> parse(const QString &text) const;

private:
    QString m_unit;
    bool m_prefixed = true;
    double m_zeroStep = 1.0;
};

} // namespace smith
