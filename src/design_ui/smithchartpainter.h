// The design window's Smith chart, drawn by one painter on any paint device:
// the widget, an image, SVG, PDF and the printer all go through paint(), so
// what is exported is what is on the screen.
//
// What is drawn comes in as plain data: reflection coefficients Γ as
// std::complex<double> and colours. Points that are not finite, or far
// outside the chart (|Γ| > maxDrawnModulus), break a path instead of being
// drawn.
#pragma once

#include "charttransform.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <complex>
#include <optional>
#include <vector>

class QFontMetricsF;
class QPainter;
class QPaintDevice;

namespace smith {

enum class ChartGrid { Impedance, Admittance, Both };

struct ChartOptions {
    ChartGrid grid = ChartGrid::Impedance;
    bool gridValues = true;
    // Constant-VSWR circles (values above 1) and constant-Q arcs (|X|/R, values
    // above 0); other values are left out.
    std::vector<double> vswrCircles;
    std::vector<double> qArcs;

    bool operator==(const ChartOptions &o) const
    {
        return grid == o.grid && gridValues == o.gridValues && vswrCircles == o.vswrCircles && qArcs == o.qArcs;
    }
    bool operator!=(const ChartOptions &o) const { return !(*this == o); }
};

// An element's path from its output point to its input point.
struct ChartPath {
    std::vector<std::complex<double>> points;
    QColor colour;
};

// A node of the chain: the load is 0, the point after element k is k.
struct ChartNode {
    std::complex<double> gamma;
    int number = 0;
    QColor colour; // invalid: the default node colour
};

// The reflection over a frequency sweep, from the first frequency to the last.
struct ChartTrace {
    std::vector<std::complex<double>> points;
    QColor colour; // invalid: the default trace colour
};

// A frequency named beside one point of a trace.
struct ChartTraceLabel {
    std::complex<double> gamma;
    QString text;
};

// A circle on the chart (an amplifier's gain, noise or stability circle) with
// its value named beside it.
struct ChartCircle {
    std::complex<double> centre;
    double radius = 0.0;
    QColor colour;
    QString label;
    bool dashed = false;
    bool labelBelow = false; // the label at the circle's bottom, else at its top
};

// The part of the chart on one side of a circle, shaded: an amplifier's
// terminations for which the device oscillates.
struct ChartRegion {
    std::complex<double> centre;
    double radius = 0.0;
    bool inside = true; // the region inside the circle, else outside it
    QColor colour;
};

// A point chosen on the chart (an amplifier's ΓS or ΓL) with its name and values.
struct ChartMark {
    std::complex<double> gamma;
    QString text;
    QColor colour;
};

// One line of the chart's legend: a sample of a colour (a stroke, or the open
// or filled square of a trace's first or last point) and what it stands for.
struct ChartLegendEntry {
    enum class Sample { Line, OpenSquare, FilledSquare };
    QString text;
    QColor colour;
    Sample sample = Sample::Line;
};

struct ChartScene {
    std::vector<ChartPath> paths;
    std::vector<ChartNode> nodes;
    ChartTrace trace;
    std::optional<std::complex<double>> marker; // the frequency marker on the trace
    int selectedNode = -1;                      // index into nodes, -1 for none
    // A candidate the user has not taken yet, drawn lighter beneath the design.
    std::vector<ChartPath> previewPaths;
    ChartTrace previewTrace;
    // A measured load's own trace, drawn beneath the input trace, and the
    // frequencies named at a few of its points.
    ChartTrace loadTrace;
    std::vector<ChartTraceLabel> traceLabels;
    // An amplifier's shaded regions beneath its circles, and its chosen points above them.
    std::vector<ChartRegion> regions;
    std::vector<ChartCircle> circles;
    std::vector<ChartMark> marks;
    // The legend in the view's top left corner; empty: none.
    std::vector<ChartLegendEntry> legend;
};

namespace designcolours {
inline const QColor background{255, 255, 255};
inline const QColor impedanceGrid{72, 104, 160};
inline const QColor admittanceGrid{214, 106, 38};
inline const QColor rim{30, 30, 30};
inline const QColor vswrCircle{0, 140, 70};
inline const QColor qArc{150, 60, 170};
inline const QColor node{40, 40, 40};
inline const QColor trace{20, 20, 20};
inline const QColor selection{255, 176, 0};
inline const QColor marker{200, 0, 0};
// The markers the user added besides the frequency marker.
inline const QColor extraMarker{170, 0, 120};
inline const QColor loadTrace{0, 128, 150};
// An amplifier's circles: the source plane's stability, the load plane's
// stability, gain and noise, and the regions where the device oscillates.
inline const QColor sourceStability{200, 30, 30};
inline const QColor loadStability{150, 40, 160};
inline const QColor gainCircle{0, 110, 200};
inline const QColor noiseCircle{0, 140, 60};
inline const QColor unstableRegion{220, 40, 40, 60};
inline const QColor sourcePoint{200, 90, 0};
inline const QColor loadPoint{120, 0, 160};
// The frame round the chart while it has the keyboard focus, the main window's chart's colour.
inline const QColor focusFrame{255, 140, 0};
// The response plot beside the chart: its grid lines, its axis values and
// legend, and the frame around the plot (the chart's background, VSWR and
// marker colours mark its threshold and f0).
inline const QColor plotGrid{225, 225, 225};
inline const QColor plotText{60, 60, 60};
inline const QColor plotFrame{120, 120, 120};
// The band where the VSWR is at or below the threshold, shaded on the plot.
inline const QColor band{0, 160, 80, 40};
} // namespace designcolours

// A grid value as laid out: its text, the rectangle it fills on the device and its colour.
struct ChartLabel {
    QString text;
    QRectF rect;
    QColor colour;
};

class SmithChartPainter
{
    Q_DECLARE_TR_FUNCTIONS(SmithChartPainter)

public:
    static constexpr double maxDrawnModulus = 100.0;

    void setOptions(const ChartOptions &options) { m_options = options; }
    const ChartOptions &options() const { return m_options; }
    void setScene(const ChartScene &scene) { m_scene = scene; }
    void setScene(ChartScene &&scene) { m_scene = std::move(scene); }
    const ChartScene &scene() const { return m_scene; }

    // The whole chart, clipped to the transform's viewport.
    void paint(QPainter &p, const ChartTransform &t) const;
    // The two layers of paint(): what depends only on the view and the options
    // (background, grids, circles, rim, grid values), and the scene above it.
    void paintBackground(QPainter &p, const ChartTransform &t) const;
    void paintOverlays(QPainter &p, const ChartTransform &t) const;

    // The grid values that paintBackground() draws, upright, none overlapping
    // another. The device, when given, supplies the font metrics.
    std::vector<ChartLabel> gridLabels(const ChartTransform &t, const QPaintDevice *device = nullptr) const;

    // The frequency labels of the scene as laid out: each beside its point,
    // none overlapping another, the chart's rim or a trace (the measured
    // load's, the chain's input); a label that finds no free place is left out.
    std::vector<ChartLabel> traceLabelLayout(const ChartTransform &t, const QPaintDevice *device = nullptr) const;

    // The boxes of the marks' labels (the added markers', an amplifier's ΓS
    // and ΓL) as laid out, in the order of the scene's marks (an empty rect
    // for a mark without text or out of sight): each beside its diamond,
    // towards the rim, and moved round it or along it where it would cover
    // another mark's label or diamond, so that two close markers' labels do not overlap.
    std::vector<ChartLabel> markLabelLayout(const ChartTransform &t, const QPaintDevice *device = nullptr) const;

    // The node under a device point (the nearest within tolerance device
    // units, the one drawn last on a tie), or -1.
    int nodeAt(const ChartTransform &t, const QPointF &device, double tolerance) const;

    // Line widths and marks in device units: they grow with the drawing so
    // that an export at printer resolution looks as it does on the screen.
    static double lineScale(const ChartTransform &t);
    static double nodeRadius(const ChartTransform &t) { return 4.5 * lineScale(t); }

    // The traces (the sweep, the measured load's, the preview's) are clipped
    // and simplified once for a view and kept, and a dense one is rasterized
    // once into a layer of its own: a paint after a change of the marker or of
    // the nodes draws what is kept. prepare() does one piece of that work
    // ahead of the paint for a raster device with this pixel ratio, so that a
    // long measurement's first paint can be spread over several turns of the
    // event loop; it returns false once there is nothing left to do.
    bool prepare(const ChartTransform &t, double devicePixelRatio) const;

    // More nodes in sight than this make a crowded chart: a node's disc that
    // a later one covers exactly, and a label under a later label, are left
    // out (a chain of thousands of elements draws what can be seen).
    static constexpr std::size_t crowdedNodes = 256;

private:
    // What of each node paintOverlays() draws: nothing out of sight, else
    // its disc and its label (of a crowded chart, those not covered).
    enum NodeParts : char { DrawDisc = 1, DrawLabel = 2 };
    std::vector<char> visibleNodes(const ChartTransform &t, const QFontMetricsF &fm) const;

    // The traces in the order they are drawn.
    enum TraceSlot { PreviewTrace, LoadTrace, InputTrace, TraceSlots };
    struct TraceStyle {
        const std::vector<std::complex<double>> *points;
        QColor colour;
        double width; // in line-scale units
    };
    struct TraceCache {
        // What the runs were made from.
        std::vector<std::complex<double>> points;
        ChartTransform transform;
        // How far the runs are made: clipped to the view, then simplified.
        enum Stage { Empty, Clipped, Simplified } stage = Empty;
        std::vector<QPolygonF> runs;
        std::size_t total = 0; // points in all runs
        // A dense run's layer on a raster device, its corner in device pixels
        // and what it was drawn for.
        QImage layer;
        QPoint corner;
        QTransform device;
        QRectF deviceClip;
        QColor colour;
        double width = 0;
        bool layerValid = false;
    };

    TraceStyle traceStyle(TraceSlot slot) const;
    // One step towards the runs of a trace for the view; false when they are made already.
    bool advanceRuns(TraceSlot slot, const ChartTransform &t) const;
    const TraceCache &traceRuns(TraceSlot slot, const ChartTransform &t) const;
    // The layer of a dense trace for a raster device; null when the trace is
    // not dense (or the layer would be too large). `drawn` tells whether it
    // had to be drawn now.
    const TraceCache *traceLayer(TraceSlot slot, const ChartTransform &t, const QTransform &device,
        const QRectF &deviceClip, bool *drawn = nullptr) const;
    void strokeTrace(QPainter &p, const ChartTransform &t, TraceSlot slot) const;
    void paintLoadTrace(QPainter &p, const ChartTransform &t) const;
    void paintAmplifier(QPainter &p, const ChartTransform &t) const;
    void paintMarks(QPainter &p, const ChartTransform &t) const;
    void paintLegend(QPainter &p, const ChartTransform &t) const;

    ChartOptions m_options;
    ChartScene m_scene;
    mutable std::array<TraceCache, TraceSlots> m_traces;
};

} // namespace smith
