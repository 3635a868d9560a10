// The practice window's chart: the design window's chart view, on which a
// left click puts the student's mark and a drag moves it (the middle button
// pans, the wheel zooms). The point under the pointer is reported as it moves.
#pragma once

#include "smithchartview.h"

#include <complex>
#include <optional>

namespace smith {

class PracticeChart : public SmithChartView
{
    Q_OBJECT

public:
    explicit PracticeChart(QWidget *parent = nullptr);

    // The student's mark, if any.
    std::optional<std::complex<double>> mark() const { return scene().marker; }

signals:
    // The Γ under the pointer as it moves over the chart; none when it leaves.
    void pointed(std::optional<std::complex<double>> gamma);
    // The mark was put or moved.
    void marked(std::complex<double> gamma);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void putMark(const QPointF &pos);
    bool m_marking = false;
};

// "z = 0.500 + j0.800   Γ = 0.447 ∠ 63.4°" for a point of the chart; only Γ
// where z is too large to read, and a dash outside the chart.
QString pointReadout(std::optional<std::complex<double>> gamma);

} // namespace smith
