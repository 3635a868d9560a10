// The design's return loss (or VSWR) against frequency, drawn by one routine on
// any paint device: the widget under the chart, exports and the printer.
//
// The curves come in as |Γ| per sweep frequency; a value that is not finite
// (a load without a value there) breaks the curve. An infinite return loss or
// VSWR is drawn at the edge of the plot, never as nan.
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QRectF>
#include <QWidget>

#include <vector>

class QPainter;

namespace smith {

enum class ResponseQuantity { ReturnLoss, Vswr };

struct ResponseCurve {
    std::vector<double> magnitudes; // |Γ| at each of the plot's frequencies
    QColor colour;
};

struct ResponseData {
    std::vector<double> frequencies; // Hz, increasing
    ResponseCurve design;
    ResponseCurve preview; // empty: none
    double f0 = 0;         // the design frequency, marked by a vertical line
    double threshold = 2;  // a VSWR, marked by a horizontal line
    ResponseQuantity quantity = ResponseQuantity::ReturnLoss;
};

class ResponsePlot
{
    Q_DECLARE_TR_FUNCTIONS(ResponsePlot)

public:
    // The value plotted for a reflection magnitude: the return loss in dB
    // (−20·log10 |Γ|) or the VSWR; +inf for a perfect match or a full reflection.
    static double value(double magnitude, ResponseQuantity q);
    // The range of the value axis for the data: from 0 dB (or VSWR 1) up to a
    // round value above the curves and the threshold, never beyond 60 dB (VSWR 20).
    static std::pair<double, double> valueRange(const ResponseData &d);

    // The whole plot: frame, grid, axis values, curves, the f0 and threshold
    // lines and a legend, within `rect`. Sizes follow the rectangle's height.
    // The text at textScale times its size (the program's zoom on the screen).
    static void paint(QPainter &p, const QRectF &rect, const ResponseData &d, double textScale = 1.0);
};

// The plot on the screen.
class ResponsePlotView : public QWidget
{
    Q_OBJECT

public:
    explicit ResponsePlotView(QWidget *parent = nullptr);
    void setData(ResponseData data);
    const ResponseData &data() const { return m_data; }
    QSize sizeHint() const override { return {480, 170}; }
    QSize minimumSizeHint() const override { return {160, 90}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ResponseData m_data;
};

} // namespace smith
