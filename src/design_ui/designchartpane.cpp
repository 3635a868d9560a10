/*
 * Builds the pane beside the design: the chart view, a readout of the point under the pointer, a
 * row of chart options, a frequency-marker slider with buttons that pin extra markers, and the
 * response plot below it, all in a vertical splitter. Presses and drags on the view become
 * document changes tagged with a drag session number, and releases end the session. refreshChart
 * and refreshPlot rebuild the view's scene and the plot's data from the document, and switch to
 * amplifier scenes and curves when the document holds an amplifier. The plot is rebuilt only when
 * a key of revision, preview, threshold and quantity changes.
 */
#include "designchartpane.h"

#include "amplifierpanel.h"
#include "cascade.h"
#include "worksheet.h"
#include "designdocument.h"
#include "designpanel.h"
#include "designtext.h"
#include "matchpanel.h"
#include "pointerreadout.h"
#include "responseplot.h"
#include "smithchartview.h"
#include "text.h"
#include "tune.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace smith {

using namespace design;

namespace {

QString qs(const std::string &s) { return QString::fromStdString(s); }

// A previewed solution's sweep on the chart (drawn lighter there) and on the plot.
const QColor previewTraceColour{0, 100, 200};
const QColor previewPlotColour{90, 150, 215};

// About this many frequencies named on a measured load's trace.
constexpr int labelledPoints = 7;

// Numbers listed by the user: "2, 3 5"; what is not a number is left out.
std::vector<double> numberList(const QString &text)
{
    // Any run of commas, semicolons or whitespace splits the text; SkipEmptyParts drops the empty
    // pieces that leading or trailing separators leave. Being static, the pattern is built once.
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    std::vector<double> out;
    for (const QString &t : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        // The C locale reads a dot as the decimal point whatever the user's locale, so "1,5" is
        // split into 1 and 5 rather than read as 1.5.
        const double v = QLocale::c().toDouble(t, &ok);
        // Pieces that do not parse, and values that are not finite, are left out of the list.
        if (ok && std::isfinite(v))
            out.push_back(v);
    }
    return out;
}

} // namespace

DesignChartPane::DesignChartPane(DesignDocument *document, MatchPanel *match, QWidget *parent)
    : QSplitter(Qt::Vertical, parent)
    , m_document(document)
    , m_match(match)
{
    setObjectName(QStringLiteral("chartSplitter"));
    m_view = new SmithChartView(this);
    m_view->setObjectName(QStringLiteral("chart"));
    m_view->installEventFilter(this);
    connect(m_view, &SmithChartView::nodePressed, this, &DesignChartPane::nodePressed);
    connect(m_view, &SmithChartView::nodeDragged, this, &DesignChartPane::nodeDragged);
    // Zero ends the session: nodeDragged and place ignore drag signals until the next press gives
    // a new number.
    connect(m_view, &SmithChartView::nodeReleased, this, [this] {
        m_dragSession = 0;
        emit dragEnded();
    });
    connect(m_view, &SmithChartView::pointPressed, this, [this](std::complex<double> gamma) {
        // Each press takes a fresh session number, which the document receives with every change
        // of this drag, so one drag's changes share a number and differ from the next drag's.
        m_dragSession = ++m_sessionCount;
        place(gamma);
    });
    // Point drags go straight to place, which checks the session and the document kind itself.
    connect(m_view, &SmithChartView::pointDragged, this, &DesignChartPane::place);
    connect(m_view, &SmithChartView::pointReleased, this, [this] {
        m_dragSession = 0;
        emit dragEnded();
    });

    auto *centre = new QWidget(this);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(m_view, 1);
    // The readout shows the undefined text until the pointer moves over the chart, and again
    // whenever it leaves.
    m_pointerReadout = new QLabel(QString::fromUtf8(undefinedText), centre);
    m_pointerReadout->setObjectName(QStringLiteral("pointerReadout"));
    designCaption(m_pointerReadout,
        QT_TRANSLATE_NOOP("smith::DesignWindow", "指针处的点：归一化阻抗与导纳、反射系数、驻波比和 Q"),
        CaptionRole::ToolTip);
    m_pointerReadout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pointerReadout->setIndent(fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    // However long the text, the chart's width does not follow it.
    m_pointerReadout->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    centreLayout->addWidget(m_pointerReadout);
    connect(m_view, &SmithChartView::pointerMoved, this,
        [this](std::complex<double> gamma) { m_pointerReadout->setText(pointerReadoutText(gamma)); });
    connect(m_view, &SmithChartView::pointerLeft, this,
        [this] { m_pointerReadout->setText(QString::fromUtf8(undefinedText)); });
    centreLayout->addWidget(buildOptions(centre));
    auto *markerRow = new QHBoxLayout;
    m_markerLabel = new QLabel(centre);
    m_markerLabel->setObjectName(QStringLiteral("markerLabel"));
    // Reserves room for a frequency of about this length so the label keeps its width while the
    // marker moves.
    m_markerLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("f = 000.00 MHz  ")));
    m_marker = new QSlider(Qt::Horizontal, centre);
    m_marker->setObjectName(QStringLiteral("marker"));
    designCaption(m_marker, QT_TRANSLATE_NOOP("smith::DesignWindow", "频率标记：← → 键移动"), CaptionRole::ToolTip);
    markerRow->addWidget(designLabel(QT_TRANSLATE_NOOP("smith::DesignWindow", "频率标记"), centre));
    markerRow->addWidget(m_marker, 1);
    markerRow->addWidget(m_markerLabel);
    m_addMarker = new QAction(this);
    designCaption(m_addMarker, QT_TRANSLATE_NOOP("smith::DesignWindow", "添加标记"));
    m_addMarker->setObjectName(QStringLiteral("actionAddMarker"));
    designCaption(
        m_addMarker, QT_TRANSLATE_NOOP("smith::DesignWindow", "在频率标记处添加一个标记"), CaptionRole::ToolTip);
    m_removeMarker = new QAction(this);
    designCaption(m_removeMarker, QT_TRANSLATE_NOOP("smith::DesignWindow", "移除标记"));
    m_removeMarker->setObjectName(QStringLiteral("actionRemoveMarker"));
    designCaption(m_removeMarker, QT_TRANSLATE_NOOP("smith::DesignWindow", "移除最后添加的标记"), CaptionRole::ToolTip);
    // Disabled until a marker is added; addMarker and removeMarker keep both actions' states in
    // step with the list.
    m_removeMarker->setEnabled(false);
    connect(m_addMarker, &QAction::triggered, this, &DesignChartPane::addMarker);
    connect(m_removeMarker, &QAction::triggered, this, &DesignChartPane::removeMarker);
    // The buttons say it in a sign, the menu in words: the slider keeps its room.
    m_addMarker->setIconText(QStringLiteral("+"));
    m_removeMarker->setIconText(QStringLiteral("\u2212"));
    for (QAction *a : {m_addMarker, m_removeMarker}) {
        auto *button = new QToolButton(centre);
        button->setObjectName(a == m_addMarker ? QStringLiteral("addMarker") : QStringLiteral("removeMarker"));
        button->setDefaultAction(a);
        markerRow->addWidget(button);
    }
    centreLayout->addLayout(markerRow);
    // The slider writes the marker index straight into the document; refreshMarker blocks the
    // slider's signals when it sets the value back from the document, so this connection does not
    // echo.
    connect(m_marker, &QSlider::valueChanged, m_document, &DesignDocument::setMarkerIndex);

    // The plot's choice of quantity joins the marker's row.
    m_plot = new ResponsePlotView(this);
    m_plot->setObjectName(QStringLiteral("responsePlot"));
    m_plotQuantity = new QComboBox(this);
    m_plotQuantity->setObjectName(QStringLiteral("plotQuantity"));
    // Two empty items whose texts setItemCaptions fills; refreshPlot reads index 1 as VSWR and any
    // other index as return loss.
    m_plotQuantity->addItems({QString(), QString()});
    setItemCaptions(m_plotQuantity, "smith::DesignWindow",
        {QT_TRANSLATE_NOOP("smith::DesignWindow", "回波损耗 (dB)"),
            QT_TRANSLATE_NOOP("smith::DesignWindow", "驻波比")});
    m_plotQuantity->setSizeAdjustPolicy(QComboBox::AdjustToContents); // and again in the other language
    designCaption(
        m_plotQuantity, QT_TRANSLATE_NOOP("smith::DesignWindow", "圆图下方的曲线画什么"), CaptionRole::ToolTip);
    markerRow->addWidget(m_plotQuantity);
    // A new quantity rebuilds the plot, which also changes refreshPlot's key.
    connect(m_plotQuantity, &QComboBox::currentIndexChanged, this, &DesignChartPane::refreshPlot);

    // The chart above, the plot of the return loss below, the user sharing the height between them.
    addWidget(centre);
    addWidget(m_plot);
    // Extra height goes four parts to the chart for one to the plot.
    setStretchFactor(0, 4);
    setStretchFactor(1, 1);
    setChildrenCollapsible(false);
    // Starting heights only; the user can move the handle, and neither side can be collapsed to
    // nothing.
    setSizes({520, 170});
}

// What the chart shows besides the design, in one row under it.
QWidget *DesignChartPane::buildOptions(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("chartOptions"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 0);
    m_grid = new QComboBox(row);
    m_grid->setObjectName(QStringLiteral("grid"));
    // Three items whose index optionsEdited casts to ChartGrid after clamping to 0–2.
    m_grid->addItems({QString(), QString(), QString()});
    setItemCaptions(m_grid, "smith::DesignWindow",
        {QT_TRANSLATE_NOOP("smith::DesignWindow", "阻抗圆图"), QT_TRANSLATE_NOOP("smith::DesignWindow", "导纳圆图"),
            QT_TRANSLATE_NOOP("smith::DesignWindow", "阻抗与导纳")});
    m_grid->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_gridValues = new QCheckBox(row);
    designCaption(m_gridValues, QT_TRANSLATE_NOOP("smith::DesignWindow", "网格数值"));
    m_gridValues->setObjectName(QStringLiteral("gridValues"));
    // Grid values start shown.
    m_gridValues->setChecked(true);
    m_vswrList = new QLineEdit(row);
    m_vswrList->setObjectName(QStringLiteral("vswrCircles"));
    designCaption(m_vswrList, QT_TRANSLATE_NOOP("smith::DesignWindow", "例如 1.5, 2"), CaptionRole::PlaceholderText);
    m_qList = new QLineEdit(row);
    m_qList->setObjectName(QStringLiteral("qArcs"));
    designCaption(m_qList, QT_TRANSLATE_NOOP("smith::DesignWindow", "例如 1, 3"), CaptionRole::PlaceholderText);
    // Wide enough for a short list of values in either language.
    for (QLineEdit *list : {m_vswrList, m_qList})
        list->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("1.5, 2")) + 12);
    layout->addWidget(designLabel(QT_TRANSLATE_NOOP("smith::DesignWindow", "网格"), row));
    layout->addWidget(m_grid);
    layout->addWidget(m_gridValues);
    layout->addSpacing(8);
    layout->addWidget(designLabel(QT_TRANSLATE_NOOP("smith::DesignWindow", "等驻波比圆"), row));
    layout->addWidget(m_vswrList, 1);
    layout->addWidget(designLabel(QT_TRANSLATE_NOOP("smith::DesignWindow", "等 Q 弧"), row));
    layout->addWidget(m_qList, 1);
    // Any edit of any option rebuilds the whole ChartOptions from the widgets in optionsEdited.
    connect(m_grid, &QComboBox::currentIndexChanged, this, &DesignChartPane::optionsEdited);
    connect(m_gridValues, &QCheckBox::toggled, this, &DesignChartPane::optionsEdited);
    connect(m_vswrList, &QLineEdit::textChanged, this, &DesignChartPane::optionsEdited);
    connect(m_qList, &QLineEdit::textChanged, this, &DesignChartPane::optionsEdited);
    return row;
}

void DesignChartPane::optionsEdited()
{
    ChartOptions o;
    // The clamp keeps the cast within the enum even when the box has no current item (index -1
    // becomes 0).
    o.grid = ChartGrid(std::clamp(m_grid->currentIndex(), 0, 2));
    o.gridValues = m_gridValues->isChecked();
    // The first maxListed values that can be drawn; the field tells when there were more.
    const auto listed = [this](QLineEdit *field, std::vector<double> &out, double low, const char *cut) {
        std::size_t valid = 0;
        // Values must lie strictly between low and 1e6: with low 1.0, the text "1, 1.5, 2e6" keeps
        // 1.5 only. valid counts every value in range, but only the first maxListed are pushed.
        for (double v : numberList(field->text()))
            if (v > low && v < 1e6 && ++valid <= maxListed)
                out.push_back(v);
        // The notice text is built only when values were cut; otherwise the tooltip is cleared.
        const QString said = valid > maxListed ? DesignText::tr(cut).arg(maxListed).arg(valid) : QString();
        // The tooltip doubles as the record of the last notice, so a notice is emitted once when
        // cutting starts or its counts change, not on every keystroke.
        if (field->toolTip() != said) {
            field->setToolTip(said);
            if (!said.isEmpty())
                emit notice(said);
        }
    };
    listed(m_vswrList, o.vswrCircles, 1.0,
        QT_TRANSLATE_NOOP("smith::DesignWindow", "只画前 %1 个等驻波比圆（列出了 %2 个）。"));
    listed(m_qList, o.qArcs, 0.0, QT_TRANSLATE_NOOP("smith::DesignWindow", "只画前 %1 条等 Q 弧（列出了 %2 条）。"));
    // The view receives the complete set of options on every edit.
    m_view->setOptions(o);
}

void DesignChartPane::refreshMarker()
{
    // Blocks the slider's signals so that setting its range and value does not call setMarkerIndex
    // back on the document.
    const QSignalBlocker block(m_marker);
    // With no frequencies the maximum is -1, which QSlider raises to the minimum, leaving 0 as the
    // only value.
    m_marker->setRange(0, int(m_document->frequencies().size()) - 1);
    m_marker->setValue(m_document->markerIndex());
    m_markerLabel->setText(QStringLiteral("f = %1").arg(qs(formatEngineering(m_document->markerFrequency(), "Hz", 6))));
    m_plot->setMarker(m_document->markerIndex());
    m_plot->setExtraMarkers(addedMarkerIndices());
}

std::vector<int> DesignChartPane::addedMarkerIndices() const
{
    // Each at the sweep's frequency nearest its own: the sweep may have changed since.
    const std::vector<double> &fs = m_document->frequencies();
    std::vector<int> out;
    if (fs.empty())
        return out;
    for (const double f : m_addedMarkers) {
        // lower_bound needs fs in ascending order and finds the first frequency not below f.
        const auto above = std::lower_bound(fs.begin(), fs.end(), f);
        std::size_t i = std::size_t(above - fs.begin());
        // The frequency below wins when it is strictly nearer, and f above every frequency takes
        // the last index. E.g. fs = {1, 2, 4}, f = 2.9: lower_bound gives i = 2; 2.9 - 2 = 0.9 <
        // 1.1, so i becomes 1. A tie keeps the higher frequency.
        if (i == fs.size() || (i > 0 && f - fs[i - 1] < fs[i] - f))
            i = i == 0 ? 0 : i - 1;
        out.push_back(int(i));
    }
    return out;
}

void DesignChartPane::addMarker()
{
    const double f = m_document->markerFrequency();
    // Refused when the marker frequency is not finite, when maxMarkers are already pinned, or when
    // this exact frequency is already pinned.
    if (!std::isfinite(f) || m_addedMarkers.size() >= maxMarkers
        || std::find(m_addedMarkers.begin(), m_addedMarkers.end(), f) != m_addedMarkers.end())
        return;
    // The frequency rather than the index is kept, so a marker outlives a changed sweep and
    // addedMarkerIndices maps it to the nearest point.
    m_addedMarkers.push_back(f);
    m_addMarker->setEnabled(m_addedMarkers.size() < maxMarkers);
    m_removeMarker->setEnabled(true);
    // The chart's marks and the plot's extra markers both show the list, so both are refreshed.
    refreshChart();
    refreshMarker();
}

void DesignChartPane::removeMarker()
{
    if (m_addedMarkers.empty())
        return;
    // Markers are removed last in, first out.
    m_addedMarkers.pop_back();
    m_addMarker->setEnabled(true);
    m_removeMarker->setEnabled(!m_addedMarkers.empty());
    refreshChart();
    refreshMarker();
}

void DesignChartPane::refreshChart()
{
    // The view is told whether the document is an amplifier before either kind of scene is set.
    m_view->setPlacing(m_document->isAmplifier());
    if (m_document->isAmplifier()) {
        m_view->setScene(amplifierScene());
        return;
    }
    const Design &d = m_document->design();
    // The loops read one more state than there are elements: node 0, with no element colour, and
    // each node k after element k-1, whose path starts from the state before it, all at the marker
    // frequency.
    const auto states = m_document->markerStates();
    ChartScene scene;
    const double f = m_document->markerFrequency();
    for (int k = 1; k < int(states.size()); ++k) {
        const Element &e = d.elements[std::size_t(k - 1)];
        scene.paths.push_back({elementPath(e, states[std::size_t(k - 1)], f, d.z0, d.f0), kindInfo(e.kind).colour});
    }
    for (int k = 0; k < int(states.size()); ++k)
        scene.nodes.push_back({states[std::size_t(k)].reflection(d.z0), k,
            k == 0 ? QColor() : kindInfo(d.elements[std::size_t(k - 1)].kind).colour});
    scene.trace.points = *m_document->trace();
    // The marker point is the last node, the end of the chain at the marker frequency.
    if (!states.empty())
        scene.marker = states.back().reflection(d.z0);
    // Pinned markers are placed only when the trace has one point per frequency, so the nearest
    // indices can index it.
    if (scene.trace.points.size() == m_document->frequencies().size())
        for (const int i : addedMarkerIndices())
            scene.marks.push_back({scene.trace.points[std::size_t(i)],
                qs(formatEngineering(m_document->frequencies()[std::size_t(i)], "Hz", 4)), designcolours::extraMarker});
    const int selected = m_document->selectedElement();
    // selectedElement is an element index; the node shown selected is the one after it, and -1
    // means none when the index is out of range.
    scene.selectedNode = selected >= 0 && selected + 1 < int(states.size()) ? selected + 1 : -1;
    // addLegend runs last because it looks at whether the preview and load traces were filled.
    addMeasured(scene);
    addPreview(scene, states);
    addLegend(scene);
    m_view->setScene(std::move(scene));
}

// What the colours and the trace's two ends stand for.
void DesignChartPane::addLegend(ChartScene &scene) const
{
    using Sample = ChartLegendEntry::Sample;
    // An unset trace colour falls back to the design trace's default.
    const QColor trace = scene.trace.colour.isValid() ? scene.trace.colour : designcolours::trace;
    scene.legend.push_back({DesignText::tr("输入端反射（扫频）"), trace, Sample::Line});
    // The preview's sample is lightened to match the lighter preview trace on the chart.
    if (!scene.previewTrace.points.empty())
        scene.legend.push_back({DesignText::tr("预览的方案"), previewTraceColour.lighter(150), Sample::Line});
    if (!scene.loadTrace.points.empty())
        scene.legend.push_back({DesignText::tr("测得的负载"), designcolours::loadTrace, Sample::Line});
    const std::vector<double> &fs = m_document->frequencies();
    if (!scene.trace.points.empty() && !fs.empty()) {
        scene.legend.push_back(
            {DesignText::tr("起点 %1").arg(qs(formatEngineering(fs.front(), "Hz", 4))), trace, Sample::OpenSquare});
        scene.legend.push_back(
            {DesignText::tr("终点 %1").arg(qs(formatEngineering(fs.back(), "Hz", 4))), trace, Sample::FilledSquare});
    }
}

// The previewed solution's paths from the end of the chain at the marker's
// frequency, and its sweep; the painter draws both lighter, beneath the design.
void DesignChartPane::addPreview(ChartScene &scene, const std::vector<NodeState> &states)
{
    const MatchSolution *solution = m_match->previewSolution();
    if (!solution || solution->elements.empty() || states.empty()) {
        // Forgetting the cached design also changes refreshPlot's key, so the plot drops its
        // preview curve.
        m_previewDesign.reset();
        return;
    }
    const Design &d = m_document->design();
    const double f = m_document->markerFrequency();
    // Each element of the solution starts from the state the previous one left, beginning with the
    // design's end node.
    NodeState s = states.back();
    for (const Element &e : solution->elements) {
        scene.previewPaths.push_back({elementPath(e, s, f, d.z0, d.f0), kindInfo(e.kind).colour});
        s = applyElement(e, s, f, d.z0, d.f0);
    }
    Design candidate = withSolution(d, *solution);
    // The candidate's sweep is recomputed only when the candidate changed, so refreshing the chart
    // with the same preview reuses m_previewTrace.
    if (!m_previewDesign || *m_previewDesign != candidate) {
        // The solution keeps the load and the sweep.
        m_previewTrace = inputReflection(candidate, m_document->frequencies());
        m_previewDesign = std::move(candidate);
    }
    scene.previewTrace.points = m_previewTrace;
    scene.previewTrace.colour = previewTraceColour;
}

void DesignChartPane::addMeasured(ChartScene &scene) const
{
    const auto *m = std::get_if<MeasuredLoad>(&m_document->design().load);
    // Only a measured load that has samples gives a load trace and frequency labels.
    if (!m || !m->hasSamples())
        return;
    // The samples are relative to the design's Z0 (filled again when it changes).
    const MeasuredSamples &samples = *m->samples;
    scene.loadTrace.points = samples.reflections;
    // Round frequencies, a step of 1, 2 or 5 apart, each where the trace passes it.
    const std::vector<double> &f = samples.frequencies;
    // A round frequency that interpolate cannot place on the samples gets no label.
    for (const double at : roundValues(f.front(), f.back(), labelledPoints - 1, 2 * labelledPoints))
        if (const auto gamma = touchstone::interpolate(f, samples.reflections, at))
            scene.traceLabels.push_back({*gamma, qs(formatEngineering(at, "Hz", 4))});
}

void DesignChartPane::refreshPlot()
{
    if (m_document->isAmplifier()) {
        refreshAmplifierPlot();
        return;
    }
    // The key holds what the design plot depends on; an unchanged key returns at once. The marker
    // is not in it, because refreshMarker sets the plot's markers directly.
    PlotKey key{m_document->revision(), m_previewDesign, m_match->threshold(), m_plotQuantity->currentIndex()};
    if (m_plotKey && *m_plotKey == key)
        return;
    m_plotKey = std::move(key);
    ResponseData d;
    d.frequencies = m_document->frequencies(); // a measured load's own, else the linear sweep
    d.f0 = m_document->design().f0;
    d.threshold = m_match->threshold();
    d.quantity = m_plotQuantity->currentIndex() == 1 ? ResponseQuantity::Vswr : ResponseQuantity::ReturnLoss;
    d.marker = m_document->markerIndex();
    d.extraMarkers = addedMarkerIndices();
    const auto magnitudes = [&](const std::vector<std::complex<double>> &gammas) {
        std::vector<double> out;
        // Magnitudes are taken only for a trace with one value per frequency; otherwise the curve
        // is left empty rather than misaligned.
        if (gammas.size() == d.frequencies.size()) {
            out.reserve(gammas.size());
            for (const auto &g : gammas)
                out.push_back(std::abs(g));
        }
        return out;
    };
    d.design = {magnitudes(*m_document->trace()), designcolours::trace};
    if (m_previewDesign)
        d.preview = {magnitudes(m_previewTrace), previewPlotColour};
    // The value axis keeps its range while the design is tuned, on the same
    // sweep and quantity: it changes in steps, not with every value.
    const auto &before = m_plot->data();
    const bool sameAxis = before.quantity == d.quantity && before.frequencies == d.frequencies;
    // NaN asks steadyTop for a fresh top when the quantity or the sweep has changed.
    d.top = ResponsePlot::steadyTop(d, sameAxis ? before.top : NAN);
    m_plot->setData(std::move(d));
}

// ---------------------------------------------------------------- tuning

void DesignChartPane::nodePressed(int index)
{
    m_dragSession = ++m_sessionCount;
    // Node 0 is the load, which has no element to select; node k selects element k-1.
    if (index > 0)
        m_document->selectElement(index - 1);
}

void DesignChartPane::nodeDragged(int index, std::complex<double> gamma)
{
    const Design &d = m_document->design();
    // Drags outside a press's session and indices beyond the nodes are ignored; the largest valid
    // index is the element count.
    if (m_dragSession == 0 || index < 0 || index > int(d.elements.size()))
        return;
    Design next = d;
    if (index == 0) {
        // Only an impedance load follows the pointer; any other kind of load stays as it is.
        if (!std::holds_alternative<ImpedanceLoad>(next.load))
            return;
        // The load becomes the one whose reflection is the dragged Γ relative to the design's Z0,
        // and the drag ends here.
        next.load = loadAt(gamma, next.z0);
        m_document->changeDesign(
            next, [] { return DesignText::tr("拖动负载"); }, m_dragSession);
        return;
    }
    const double f = m_document->markerFrequency();
    // The chain is recomputed at the marker frequency from the current design, not taken from the
    // scene.
    const auto states = chainStates(d, f);
    if (int(states.size()) <= index)
        return;
    // tunedElement gets the element and the state before it; when it returns nothing, the design
    // stays unchanged.
    const auto tuned
        = tunedElement(d.elements[std::size_t(index - 1)], states[std::size_t(index - 1)], gamma, f, d.z0, d.f0);
    if (!tuned)
        return;
    next.elements[std::size_t(index - 1)] = *tuned;
    // The element's kind is captured by value so that the description can be built after this call
    // returns.
    m_document->changeDesign(
        next, [kind = tuned->kind] { return DesignText::tr("调整%1").arg(kindNoun(kind)); }, m_dragSession);
}

// ---------------------------------------------------------------- the amplifier

ChartScene DesignChartPane::amplifierScene() const
{
    ChartScene scene;
    const AmplifierView v = amplifierView(*m_document);
    // Without device parameters the scene is empty: no stability circles, gain circles or marks.
    if (!v.s)
        return scene;
    // With no amplifier panel the source plane is the one shown.
    const bool source = !m_amplifier || m_amplifier->plane() == AmplifierPlane::Source;
    const auto &an = v.analysis;
    // Both stability circles; the plane shown has its region of oscillation shaded.
    const auto stability = [&](const std::optional<amplifier::StabilityCircle> &c, const QColor &colour,
                               const QString &name, bool shaded) {
        if (!c)
            return;
        scene.circles.push_back({c->circle.center, c->circle.radius, colour, name, !shaded});
        if (shaded) {
            QColor fill = colour;
            fill.setAlpha(55);
            // !stableInside picks the side of the circle where the device oscillates, per the
            // comment above.
            scene.regions.push_back({c->circle.center, c->circle.radius, !c->stableInside, fill});
        }
    };
    stability(an.sourceStability, designcolours::sourceStability, DesignText::tr("源稳定圆"), source);
    stability(an.loadStability, designcolours::loadStability, DesignText::tr("负载稳定圆"), !source);
    const AmplifierState &a = m_document->amplifier();
    if (m_amplifier) {
        // The source plane gets available-gain and noise circles, the load plane operating-gain
        // circles; a value whose circle cannot be formed is skipped.
        if (source) {
            for (double g : m_amplifier->availableGains())
                if (const auto c = amplifier::availableGainCircle(*v.s, g))
                    scene.circles.push_back({c->center, c->radius, designcolours::gainCircle,
                        QStringLiteral("GA %1 dB").arg(qs(formatNumber(g, 4)))});
            if (v.noise)
                for (double nf : m_amplifier->noiseFigures())
                    if (const auto c = amplifier::noiseCircle(*v.noise, nf, a.design.z0))
                        scene.circles.push_back({c->center, c->radius, designcolours::noiseCircle,
                            QStringLiteral("NF %1 dB").arg(qs(formatNumber(nf, 4))), false, true});
        } else {
            for (double g : m_amplifier->operatingGains())
                if (const auto c = amplifier::operatingGainCircle(*v.s, g))
                    scene.circles.push_back({c->center, c->radius, designcolours::gainCircle,
                        QStringLiteral("GP %1 dB").arg(qs(formatNumber(g, 4)))});
        }
    }
    // A network previewed in the matching panel, as the device sees it: the
    // solver's path from Γ* towards Z0 mirrored, from Z0 to Γ.
    if (const MatchSolution *solution = m_match->previewSolution(); solution && !solution->elements.empty()) {
        // The matching design for the shown plane gives the chain the solver worked from; its end
        // state at f0 starts the solution's paths.
        const Design md = amplifierMatchDesign(*m_document, source ? AmplifierPlane::Source : AmplifierPlane::Load);
        const auto states = chainStates(md, md.f0);
        if (!states.empty()) {
            NodeState st = states.back();
            for (const Element &e : solution->elements) {
                std::vector<std::complex<double>> path = elementPath(e, st, md.f0, md.z0, md.f0);
                // Conjugating each point mirrors the path about the real axis, turning the
                // solver's Γ* side into the Γ the device sees.
                for (auto &g : path)
                    g = std::conj(g);
                scene.previewPaths.push_back({std::move(path), kindInfo(e.kind).colour});
                st = applyElement(e, st, md.f0, md.z0, md.f0);
            }
        }
    }
    // The point of the plane shown with its values.
    const auto &t = v.values;
    const auto db = [](const std::optional<double> &x) {
        // A value that is missing or not finite shows as a dash.
        return x && std::isfinite(*x) ? qs(formatNumber(*x, 4)) : QStringLiteral("—");
    };
    QString values
        = QStringLiteral("GT %1 dB  GA %2 dB  GP %3 dB").arg(db(t.transducerDb), db(t.availableDb), db(t.operatingDb));
    if (v.noise)
        values += QStringLiteral("\nNF %1 dB").arg(db(t.noiseFigureDb));
    values += DesignText::tr("\n输入驻波比 %1  输出驻波比 %2").arg(db(t.inputVswr), db(t.outputVswr));
    if (source) {
        scene.marks.push_back({v.gammaSource, QStringLiteral("ΓS\n") + values, designcolours::sourcePoint});
    } else {
        scene.marks.push_back({v.gammaLoad, QStringLiteral("ΓL\n") + values, designcolours::loadPoint});
    }
    return scene;
}

void DesignChartPane::refreshAmplifierPlot()
{
    // Adding 100 to the quantity keeps the amplifier's keys apart from the design's, even at the
    // same revision and threshold.
    PlotKey key{m_document->revision(), std::nullopt, m_match->threshold(), m_plotQuantity->currentIndex() + 100};
    // Drawn again too when the language changed the legend.
    if (m_plotKey && *m_plotKey == key && m_plot->data().designName == DesignText::tr("输入"))
        return;
    m_plotKey = std::move(key);
    const AmplifierState &a = m_document->amplifier();
    ResponseData d;
    d.frequencies = m_document->frequencies();
    d.f0 = a.design.f0;
    d.threshold = m_match->threshold();
    d.quantity = m_plotQuantity->currentIndex() == 1 ? ResponseQuantity::Vswr : ResponseQuantity::ReturnLoss;
    d.marker = m_document->markerIndex();
    const amplifier::AmplifierSweep sweep = amplifier::sweepAmplifier(a.design);
    // The curves are filled only when the sweep succeeded and gave one point per frequency;
    // otherwise the plot receives no curves, only the names.
    if (!sweep.failedAt && sweep.points.size() == d.frequencies.size()) {
        std::vector<double> in, out, gain, noise;
        bool noisy = false;
        for (const amplifier::AmplifierPoint &p : sweep.points) {
            in.push_back(std::abs(p.whole.s11));
            out.push_back(std::abs(p.whole.s22));
            // Values that are not finite become NaN, as do missing noise figures.
            gain.push_back(std::isfinite(p.transducerGainDb) ? p.transducerGainDb : NAN);
            noise.push_back(p.noiseFigureDb && std::isfinite(*p.noiseFigureDb) ? *p.noiseFigureDb : NAN);
            // The noise curve and its axis name appear when any point has a noise figure.
            noisy = noisy || p.noiseFigureDb.has_value();
        }
        d.design = {std::move(in), designcolours::trace};
        // The output's |S22| fills the preview curve, named as the output below.
        d.preview = {std::move(out), previewPlotColour};
        d.decibels.push_back({std::move(gain), designcolours::gainCircle, DesignText::tr("增益 GT")});
        if (noisy)
            d.decibels.push_back({std::move(noise), designcolours::noiseCircle, DesignText::tr("噪声系数 NF")});
        d.decibelAxisName = noisy ? DesignText::tr("增益、噪声系数 (dB)") : DesignText::tr("增益 (dB)");
    }
    d.designName = DesignText::tr("输入");
    d.previewName = DesignText::tr("输出");
    const auto &before = m_plot->data();
    const bool sameAxis = before.quantity == d.quantity && before.frequencies == d.frequencies;
    d.top = ResponsePlot::steadyTop(d, sameAxis ? before.top : NAN);
    m_plot->setData(std::move(d));
}

void DesignChartPane::place(std::complex<double> gamma)
{
    // Only an amplifier document places points, and only during a press's session.
    if (!m_document->isAmplifier() || m_dragSession == 0)
        return;
    const AmplifierView v = amplifierView(*m_document);
    if (!v.s)
        return;
    const bool source = !m_amplifier || m_amplifier->plane() == AmplifierPlane::Source;
    AmplifierState next = m_document->amplifier();
    if (source) {
        // A source point is kept only if it is stable, a matched load exists for it and that load
        // is stable too; the two are stored together.
        const auto load = amplifier::matchedLoad(*v.s, gamma);
        if (!amplifier::stableSource(*v.s, gamma) || !load || !amplifier::stableLoad(*v.s, *load)) {
            m_document->tell(DesignText::tr("ΓS = %1 在不稳定区域（或圆图之外）：器件会振荡，不放置。")
                                 .arg(qs(amplifier::formatPolar(gamma))));
            return;
        }
        next.gammaSource = gamma;
        next.gammaLoad = *load;
    } else {
        // In the load plane the source becomes the conjugate of the input reflection seen with
        // this load, and must be stable as well.
        const auto in = amplifier::inputReflection(*v.s, gamma);
        const std::optional<std::complex<double>> matched
            = in ? std::optional<std::complex<double>>(std::conj(*in)) : std::nullopt;
        if (!amplifier::stableLoad(*v.s, gamma) || !matched || !amplifier::stableSource(*v.s, *matched)) {
            m_document->tell(DesignText::tr("ΓL = %1 在不稳定区域（或圆图之外）：器件会振荡，不放置。")
                                 .arg(qs(amplifier::formatPolar(gamma))));
            return;
        }
        next.gammaLoad = gamma;
        next.gammaSource = *matched;
    }
    m_document->changeAmplifier(
        next, [source] { return source ? DesignText::tr("放置 ΓS") : DesignText::tr("放置 ΓL"); }, m_dragSession);
}

bool DesignChartPane::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow keys over the chart move the frequency marker.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Plain left and right arrows step the slider by one, and its valueChanged moves the
        // document's marker; QSlider keeps the value within its range at either end.
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            m_marker->setValue(m_marker->value() + (key->key() == Qt::Key_Right ? 1 : -1));
            // Consumed, so the view does not also act on the key.
            return true;
        }
    }
    return QSplitter::eventFilter(watched, event);
}

} // namespace smith
