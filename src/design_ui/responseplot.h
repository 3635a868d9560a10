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

#include <cmath>

#include <vector>

class QPainter;

namespace smith {

enum class ResponseQuantity { ReturnLoss, Vswr };

// The multiples of a round step (1, 2 or 5 times a power of ten) that cuts
// [low, high] into about `parts` pieces, from low to high: the values an axis
// or a trace is labelled at. None when the range holds more than `most` of them
// or no step can cut it.
std::vector<double> roundValues(double low, double high, double parts, int most = 64);

struct ResponseCurve {
    std::vector<double> magnitudes; // |Γ| at each of the plot's frequencies
    QColor colour;
};

// A quantity given in dB at each of the plot's frequencies (an amplifier's
// gain or noise figure; NAN where it has none), drawn on an axis of its own on
// the plot's right, whichever quantity the left axis shows.
struct DecibelCurve {
    std::vector<double> values;
    QColor colour;
    QString name;
};

struct ResponseData {
    std::vector<double> frequencies; // Hz, increasing
    ResponseCurve design;
    ResponseCurve preview; // empty: none
    // The legend's names of the two curves; empty: "设计" and "预览".
    QString designName, previewName;
    // Drawn above the two curves on the right axis (decibelRange), named
    // decibelAxisName (empty: "增益、噪声系数 (dB)").
    std::vector<DecibelCurve> decibels;
    QString decibelAxisName;
    double f0 = 0;        // the design frequency, marked by a vertical line
    double threshold = 2; // a VSWR, marked by a horizontal line
    ResponseQuantity quantity = ResponseQuantity::ReturnLoss;
    // The frequency marker: an index into frequencies, -1 for none. It is
    // drawn as a line with a dot on the design's curve and a readout of the
    // frequency and the value plotted there.
    int marker = -1;
    // Markers the user added besides it (indices into frequencies), each drawn
    // as a thinner line with a dot and its readout; out-of-range ones are left out.
    std::vector<int> extraMarkers;
    // The top of the value axis; NAN: fitted to the curves (see valueRange).
    double top = NAN;
};

class ResponsePlot
{
    Q_DECLARE_TR_FUNCTIONS(ResponsePlot)

public:
    // The value plotted for a reflection magnitude: the return loss in dB
    // (−20·log10 |Γ|) or the VSWR; +inf for a perfect match or a full reflection.
    static double value(double magnitude, ResponseQuantity q);
    // The range of the value axis for the data: from 0 dB (or VSWR 1) up to
    // the data's `top` where it gives one, else up to a round value above the
    // curves and the threshold, never beyond 60 dB (VSWR 20).
    static std::pair<double, double> valueRange(const ResponseData &d);
    // A top for the value axis that stays put while a design is tuned: the
    // axis grows at once to the round value the curves need, and comes down
    // only once they need no more than half of it. `previous` NAN: none yet.
    static double steadyTop(const ResponseData &d, double previous);
    // The right axis of the curves in dB: from a round value at or below both
    // 0 dB and their lowest value to one at or above their highest, in about
    // five round steps (marked on the frame's right side). {NAN, NAN} without
    // a finite value in dB.
    static std::pair<double, double> decibelRange(const ResponseData &d);
    // The marker's readout: its frequency and the value plotted there; empty
    // without a marker.
    static QString markerText(const ResponseData &d);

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
    // Moves the frequency marker (an index into the frequencies, -1 for none).
    // The marker's readout is also the widget's accessible description.
    void setMarker(int index);
    void setExtraMarkers(std::vector<int> indices);
    QSize sizeHint() const override { return {480, 170}; }
    QSize minimumSizeHint() const override { return {160, 90}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The readout in the language shown.
    void changeEvent(QEvent *event) override;

private:
    ResponseData m_data;
};

} // namespace smith
