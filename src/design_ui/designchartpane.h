// The design window's left side: the chart with what it shows besides the
// design (grid, values, VSWR circles, Q arcs), the frequency marker, and the
// response plot beneath. Nodes dragged on the chart tune the design through
// the document; a solution previewed in the matching panel is drawn lighter.
#pragma once

#include "design.h"
#include "evaluate.h"
#include "smithchartpainter.h"

#include <QSplitter>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace smith {

class AmplifierPanel;
class DesignDocument;
class MatchPanel;
class ResponsePlotView;
class SmithChartView;

class DesignChartPane : public QSplitter
{
    Q_OBJECT

public:
    DesignChartPane(DesignDocument *document, MatchPanel *match, QWidget *parent = nullptr);

    SmithChartView *chartView() const { return m_view; }
    ResponsePlotView *responsePlot() const { return m_plot; }
    QSlider *markerSlider() const { return m_marker; }
    // The markers added besides the frequency marker, at most maxMarkers, in
    // the order added: each a frequency of the sweep, named on the chart at
    // the trace's point and on the plot with its readout. They belong to the
    // view, not to the design.
    static constexpr std::size_t maxMarkers = 8;
    const std::vector<double> &addedMarkers() const { return m_addedMarkers; }
    // Indices into the document's frequencies, one an added marker.
    std::vector<int> addedMarkerIndices() const;
    // A marker at the frequency marker's place (none twice at one frequency),
    // and the last one added taken away.
    void addMarker();
    void removeMarker();
    // The values of the point under the pointer, beneath the chart.
    QLabel *pointerReadout() const { return m_pointerReadout; }
    // Whether a node is being dragged (the panels beside then wait).
    bool dragging() const { return m_dragSession != 0; }
    // The most VSWR circles, and the most Q arcs, the chart draws: a list of
    // more is cut, and the list's field says so in its tooltip (the window in
    // its status bar).
    static constexpr std::size_t maxListed = 32;

    // The panel whose circles and plane the chart shows while the document
    // holds an amplifier.
    void setAmplifierPanel(AmplifierPanel *panel) { m_amplifier = panel; }

    // Shows the document again: the chart's scene and the marker; the plot
    // too unless `plotLater`.
    void refreshChart();
    void refreshPlot();
    void refreshMarker();

signals:
    // A drag ended: the panels beside may follow now.
    void dragEnded();
    // Something worth a line in the status bar (a list cut to maxListed).
    void notice(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildOptions(QWidget *parent);
    void optionsEdited();
    void nodePressed(int index);
    void nodeDragged(int index, std::complex<double> gamma);
    void addPreview(ChartScene &scene, const std::vector<design::NodeState> &states);
    void addMeasured(ChartScene &scene) const;
    void addLegend(ChartScene &scene) const;
    ChartScene amplifierScene() const;
    // The whole amplifier's input and output return loss over its sweep.
    void refreshAmplifierPlot();
    // A press or a move of a press on the chart of an amplifier: ΓS (source
    // plane) or ΓL (load plane) placed there, the other termination matched to it.
    void place(std::complex<double> gamma);

    DesignDocument *m_document;
    MatchPanel *m_match;
    AmplifierPanel *m_amplifier = nullptr;
    SmithChartView *m_view = nullptr;
    ResponsePlotView *m_plot = nullptr;
    QSlider *m_marker = nullptr;
    QLabel *m_markerLabel = nullptr;
    QLabel *m_pointerReadout = nullptr;
    QAction *m_addMarker = nullptr;
    QAction *m_removeMarker = nullptr;
    std::vector<double> m_addedMarkers;
    QComboBox *m_plotQuantity = nullptr;
    QComboBox *m_grid = nullptr;
    QCheckBox *m_gridValues = nullptr;
    QLineEdit *m_vswrList = nullptr;
    QLineEdit *m_qList = nullptr;
    int m_dragSession = 0;
    int m_sessionCount = 0;
    // The previewed solution and its sweep, evaluated once for each candidate.
    std::optional<design::Design> m_previewDesign;
    std::vector<std::complex<double>> m_previewTrace;
    // What the plot shows: drawn again only when one of these changes, not
    // when the marker moves.
    struct PlotKey {
        quint64 revision = 0;
        std::optional<design::Design> preview;
        double threshold = 0;
        int quantity = -1;
        bool operator==(const PlotKey &o) const
        {
            return revision == o.revision && preview == o.preview && threshold == o.threshold && quantity == o.quantity;
        }
    };
    std::optional<PlotKey> m_plotKey;
};

} // namespace smith
