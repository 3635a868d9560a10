/*
 * A panel that picks a matching method and its parameters, runs solveMatch on the current design,
 * and lists the solutions with their bands. Changing a control that the current method uses, or
 * the design while the panel is visible, calls solve(). solve() stores the result, snapshots the
 * design in m_solved, computes each solution's band at the VSWR threshold, and refills the table.
 * Hovering over a row or selecting it sets previewIndex(), and each change emits previewChanged
 * for the chart. Apply emits applyRequested with the selected solution's elements, rounded to the
 * chosen E-series.
 */
#include "matchpanel.h"

#include "designtext.h"
#include "engineeringspinbox.h"
#include "evaluate.h"
#include "text.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace smith {

using namespace design;

namespace {

// The method combo's items follow this order, and method() maps an index back through it.
const MatchMethod methods[] = {MatchMethod::L, MatchMethod::Stub, MatchMethod::DoubleStub, MatchMethod::QuarterWave,
    MatchMethod::Binomial, MatchMethod::Chebyshev, MatchMethod::Pi, MatchMethod::Tee};
constexpr int methodCount = int(sizeof methods / sizeof methods[0]);

// Only these methods use the sections control (and, for Chebyshev, the ripple control).
bool isTransformer(MatchMethod m) { return m == MatchMethod::Binomial || m == MatchMethod::Chebyshev; }
// Only these methods use the loaded-Q control.
bool isThreeElement(MatchMethod m) { return m == MatchMethod::Pi || m == MatchMethod::Tee; }

const char *methodCaption(MatchMethod m)
{
    // Returns the untranslated source text; callers pass it through tr() at the point of use, so a
    // language change needs only retranslate().
    switch (m) {
    case MatchMethod::L:
        return QT_TRANSLATE_NOOP("smith::MatchPanel", "L 网络");
    case MatchMethod::Stub:
        return QT_TRANSLATE_NOOP("smith::MatchPanel", "单枝节");
    case MatchMethod::DoubleStub:
        return QT_TRANSLATE_NOOP("smith::MatchPanel", "双枝节");
    case MatchMethod::QuarterWave:
        return QT_TRANSLATE_NOOP("smith::MatchPanel", "四分之一波长变换");
    case MatchMethod::Binomial:
        return QT_TRANSLATE_NOOP("smith::MatchPanel", "二项式多节变换");
    case MatchMethod::Chebyshev:
        return QT_TRANSLATE_NOOP("smith::MatchPanel", "切比雪夫多节变换");
    case MatchMethod::Pi:
        return QT_TRANSLATE_NOOP("smith::MatchPanel", "π 网络");
    case MatchMethod::Tee:
        return QT_TRANSLATE_NOOP("smith::MatchPanel", "T 网络");
    }
    return "";
}

QString kindCaption(ElementKind k)
{
    switch (k) {
    case ElementKind::SeriesR:
        return MatchPanel::tr("串联电阻");
    case ElementKind::SeriesL:
        return MatchPanel::tr("串联电感");
    case ElementKind::SeriesC:
        return MatchPanel::tr("串联电容");
    case ElementKind::ShuntR:
        return MatchPanel::tr("并联电阻");
    case ElementKind::ShuntL:
        return MatchPanel::tr("并联电感");
    case ElementKind::ShuntC:
        return MatchPanel::tr("并联电容");
    case ElementKind::Line:
        return MatchPanel::tr("传输线");
    case ElementKind::OpenStub:
        return MatchPanel::tr("开路支节");
    case ElementKind::ShortStub:
        return MatchPanel::tr("短路支节");
    }
    return {};
}

// Converts the std::string results of the design library's formatters for Qt widgets.
QString qs(const std::string &s) { return QString::fromStdString(s); }

} // namespace

MatchPanel::MatchPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("matchPanel"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("matchMethod"));
    for (MatchMethod m : methods)
        m_method->addItem(tr(methodCaption(m)));
    // One tooltip describes the L, single-stub, double-stub and quarter-wave methods.
    setCaption(m_method, "smith::MatchPanel",
        QT_TRANSLATE_NOOP("smith::MatchPanel",
            "L 网络：一个串联、一个并联的电抗元件；单枝节：一段传输线后接并联枝节；"
            "双枝节：两个短路枝节，中间隔一段固定间距的传输线；"
            "四分之一波长变换：一段传输线到电压波腹或波节，再接 λ/4 阻抗变换段"),
        CaptionRole::ToolTip);
    form->addRow(captionLabel("smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "方法"), this), m_method);
    m_spacing = new EngineeringSpinBox(this);
    m_spacing->setObjectName(QStringLiteral("matchSpacing"));
    m_spacing->setUnit(QStringLiteral("λ"), false);
    // Stub spacing, in wavelengths; the range keeps it between 0 and one wavelength.
    m_spacing->setRange(0.001, 0.999);
    m_spacing->setZeroStep(0.005);
    m_spacing->setValue(0.125);
    setCaption(m_spacing, "smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "双枝节之间传输线的长度"),
        CaptionRole::ToolTip);
    form->addRow(
        captionLabel("smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "枝节间距"), this), m_spacing);
    m_threshold = new QDoubleSpinBox(this);
    m_threshold->setObjectName(QStringLiteral("matchThreshold"));
    m_threshold->setRange(1.01, 100.0);
    m_threshold->setDecimals(2);
    m_threshold->setSingleStep(0.1);
    m_threshold->setValue(2.0);
    m_threshold->setKeyboardTracking(false);
    setCaption(m_threshold, "smith::MatchPanel",
        QT_TRANSLATE_NOOP("smith::MatchPanel", "带宽：f0 附近输入驻波比不超过此值的频率范围"), CaptionRole::ToolTip);
    form->addRow(captionLabel("smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "带宽的驻波比上限"), this),
        m_threshold);
    // The multi-section transformers' sections and ripple, the Pi and T networks' Q.
    m_sections = new QSpinBox(this);
    m_sections->setObjectName(QStringLiteral("matchSections"));
    // The sections box's limits come from minSections and maxSections.
    m_sections->setRange(minSections, maxSections);
    m_sections->setValue(3);
    m_ripple = new QDoubleSpinBox(this);
    m_ripple->setObjectName(QStringLiteral("matchRipple"));
    m_ripple->setRange(0.001, 0.5);
    m_ripple->setDecimals(3);
    m_ripple->setSingleStep(0.01);
    m_ripple->setValue(0.05);
    m_ripple->setKeyboardTracking(false);
    setCaption(m_ripple, "smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "切比雪夫变换通带内的最大 |Γ|"),
        CaptionRole::ToolTip);
    auto *sectionsRow = new QHBoxLayout;
    sectionsRow->addWidget(m_sections);
    sectionsRow->addWidget(captionLabel("smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "纹波 Γm"), this));
    sectionsRow->addWidget(m_ripple);
    form->addRow(
        captionLabel("smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "节数 N"), this), sectionsRow);
    m_q = new QDoubleSpinBox(this);
    m_q->setObjectName(QStringLiteral("matchQ"));
    m_q->setRange(0.1, 1000.0);
    m_q->setDecimals(2);
    m_q->setValue(5.0);
    m_q->setKeyboardTracking(false);
    setCaption(m_q, "smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "π、T 网络的有载 Q：节点 Q 的最大值"),
        CaptionRole::ToolTip);
    form->addRow(captionLabel("smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "有载 Q"), this), m_q);
    m_series = new QComboBox(this);
    m_series->setObjectName(QStringLiteral("matchSeries"));
    // Index 0 is the empty "no rounding" item, given its caption below. Items from index 1 must
    // follow ESeries's order from E6, because series() maps index i to ESeries(i - 1).
    m_series->addItem(QString());
    setItemCaptions(m_series, "smith::MatchPanel", {QT_TRANSLATE_NOOP("smith::MatchPanel", "不取整")});
    for (ESeries e : {ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E48, ESeries::E96})
        m_series->addItem(QString::fromLatin1(seriesName(e)));
    setCaption(m_series, "smith::MatchPanel",
        QT_TRANSLATE_NOOP("smith::MatchPanel", "把解中的电感、电容取整到标准系列值"), CaptionRole::ToolTip);
    form->addRow(
        captionLabel("smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "标称值系列"), this), m_series);
    layout->addLayout(form);

    // Columns: solution number, elements, band.
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("matchSolutions"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("#"), QString(), QString()});
    m_table->verticalHeader()->hide();
    // A caption longer than its column is cut at its end, not at both.
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(true);
    // Mouse tracking is needed for cellEntered, which drives the hover preview, to fire without a
    // button pressed.
    m_table->setMouseTracking(true);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The viewport's Leave event clears the hover; see eventFilter().
    m_table->viewport()->installEventFilter(this);
    layout->addWidget(m_table, 1);

    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("matchReason"));
    m_reason->setWordWrap(true);
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_reason);

    auto *buttons = new QHBoxLayout;
    auto *hint = new QLabel(this);
    setCaption(hint, "smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "指向或选中一个解，在圆图上预览它。"));
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    buttons->addWidget(hint, 1);
    m_apply = new QPushButton(this);
    setCaption(m_apply, "smith::MatchPanel", QT_TRANSLATE_NOOP("smith::MatchPanel", "应用"));
    m_apply->setObjectName(QStringLiteral("matchApply"));
    setCaption(m_apply, "smith::MatchPanel",
        QT_TRANSLATE_NOOP("smith::MatchPanel", "把选中的解接到元件链的末端（一步，可撤销）"), CaptionRole::ToolTip);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);

    // Called after the table's header items exist, because retranslate() writes into them.
    retranslate();

    connect(m_method, &QComboBox::currentIndexChanged, this, [this] { solve(); });
    // The method, spacing and threshold are changed only where they can be seen.
    connect(m_spacing, &QDoubleSpinBox::valueChanged, this, [this] {
        if (method() == MatchMethod::DoubleStub)
            solve();
    });
    // The threshold changes every method's bands, so it always solves again, and it also tells
    // listeners the new threshold.
    connect(m_threshold, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        solve();
        emit thresholdChanged(v);
    });
    connect(m_sections, &QSpinBox::valueChanged, this, [this] {
        if (isTransformer(method()))
            solve();
    });
    connect(m_ripple, &QDoubleSpinBox::valueChanged, this, [this] {
        if (method() == MatchMethod::Chebyshev)
            solve();
    });
    connect(m_q, &QDoubleSpinBox::valueChanged, this, [this] {
        if (isThreeElement(method()))
            solve();
    });
    connect(m_series, &QComboBox::currentIndexChanged, this, [this] { solve(); });
    connect(m_table, &QTableWidget::cellEntered, this, [this](int row) { hoverSolution(row); });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        updateControls();
        emit previewChanged();
    });
    // A double click applies the row that the first click selected.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { apply(); });
    connect(m_apply, &QPushButton::clicked, this, &MatchPanel::apply);
    updateControls();
}

// The clamp maps an empty selection (-1) to the first method.
MatchMethod MatchPanel::method() const { return methods[std::clamp(m_method->currentIndex(), 0, methodCount - 1)]; }

std::optional<ESeries> MatchPanel::series() const
{
    const int i = m_series->currentIndex();
    // Index 0, "no rounding", and -1 both mean no series.
    if (i <= 0)
        return std::nullopt;
    return ESeries(i - 1);
}

std::vector<Element> MatchPanel::appliedElements(int index) const
{
    // An out-of-range index gives no elements. With a series chosen, the elements are rounded to
    // it.
    if (index < 0 || index >= int(m_result.solutions.size()))
        return {};
    const auto &elements = m_result.solutions[size_t(index)].elements;
    const auto s = series();
    return s ? roundedElements(elements, *s) : elements;
}

void MatchPanel::setMethod(MatchMethod m) { m_method->setCurrentIndex(int(m)); }

double MatchPanel::spacing() const { return m_spacing->value(); }

double MatchPanel::threshold() const { return m_threshold->value(); }

void MatchPanel::setDesign(const Design &d)
{
    // The first design is always taken. An equal design after that does nothing, so the selection
    // and hover stay as they are.
    if (m_haveDesign && d == m_design)
        return;
    m_design = d;
    m_haveDesign = true;
    // A drag changes the design at every pointer move: the solutions and
    // their bands are worked out only for a panel the user sees.
    if (isVisible())
        solve();
    else
        m_stale = true;
}

void MatchPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A change made while hidden is solved now; solve() emits previewChanged itself.
    if (m_stale)
        solve();
    else
        emit previewChanged();
}

void MatchPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The hidden panel stops previewing; previewIndex() already returns -1 while hidden, and the
    // signal lets the chart redraw.
    m_hovered = -1;
    emit previewChanged();
}

void MatchPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void MatchPanel::retranslate()
{
    for (int i = 0; i < m_method->count(); ++i)
        m_method->setItemText(i, tr(methodCaption(methods[i])));
    // Header column 0 keeps "#"; column 2's caption carries the current threshold.
    m_table->horizontalHeaderItem(1)->setText(tr("元件（链末端 → 信号源）"));
    m_table->horizontalHeaderItem(1)->setToolTip(tr("元件（从链的末端到信号源）"));
    m_table->horizontalHeaderItem(2)->setText(tr("带宽（VSWR ≤ %1）").arg(qs(formatNumber(threshold(), 4))));
    // The solutions' texts are made up of parts: made again, the selection kept.
    if (!m_solved)
        return;
    const int selected = selectedSolution();
    fillTable();
    if (selected >= 0) {
        // The row is selected again with the table's signals blocked, so the retranslation emits
        // no previewChanged.
        const QSignalBlocker block(m_table);
        selectSolution(selected);
    }
}

void MatchPanel::solve()
{
    // Nothing is solved before the first setDesign().
    if (!m_haveDesign)
        return;
    m_stale = false;
    const int selected = selectedSolution();
    // The selection and the row count are recorded before the solve, because fillTable() clears
    // the selection.
    const std::size_t before = m_result.solutions.size();
    MatchOptions options;
    options.spacing = spacing();
    options.sections = m_sections->value();
    options.ripple = m_ripple->value();
    options.q = m_q->value();
    m_result = solveMatch(m_design, method(), options);
    // m_solved is the design this result belongs to; fillTable() and reason() read it rather than
    // m_design.
    m_solved = m_design;
    m_bands.clear();
    for (const MatchSolution &s : m_result.solutions)
        m_bands.push_back(matchedBand(withSolution(m_design, s), threshold()));
    fillTable();
    // The same row stays selected while the design is tuned and the list keeps its length.
    if (selected >= 0 && m_result.solutions.size() == before)
        selectSolution(selected);
    // A hover past the end of a shorter list would point at no solution, so it is dropped.
    if (m_hovered >= int(m_result.solutions.size()))
        m_hovered = -1;
    updateControls();
    emit previewChanged();
}

void MatchPanel::fillTable()
{
    // Blocked signals keep the clear below from emitting itemSelectionChanged, and with it
    // previewChanged.
    const QSignalBlocker block(m_table);
    m_table->clearSelection();
    // Setting the count to 0 first drops every old item before the new rows are filled.
    m_table->setRowCount(0);
    m_table->setRowCount(int(m_result.solutions.size()));
    for (int r = 0; r < int(m_result.solutions.size()); ++r) {
        const MatchSolution &s = m_result.solutions[size_t(r)];
        // A solution with no elements means the load is already matched.
        QString elements = s.elements.empty() ? tr("已匹配，无需元件") : elementsText(appliedElements(r));
        // Rounded to a series: |Γ| at f0 of the rounded elements beside the exact one's.
        if (series() && !s.elements.empty()) {
            // The last chain state at f0 gives the reflection seen at the chain's end, once with
            // the exact elements and once with the rounded ones.
            const auto exact = chainStates(withSolution(*m_solved, s), m_solved->f0);
            const auto rounded = chainStates(withSolution(*m_solved, {appliedElements(r)}), m_solved->f0);
            if (!exact.empty() && !rounded.empty())
                elements += QLatin1Char('\n')
                    + tr("|Γ(f0)|：%1（取整后 %2）")
                          .arg(qs(formatNumber(std::abs(exact.back().reflection(m_solved->z0)), 3)),
                              qs(formatNumber(std::abs(rounded.back().reflection(m_solved->z0)), 3)));
        }
        const QStringList cells = {QString::number(r + 1), elements, bandText(m_bands[size_t(r)])};
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
        // Any band edge that reached the sweep's limit gets a tooltip saying the range has no edge
        // inside the sweep.
        if (const auto &band = m_bands[size_t(r)]; band && (band->lowIsSweepStart || band->highIsSweepStop))
            m_table->item(r, 2)->setToolTip(
                tr("在扫频范围内没有边界：%1 – %2")
                    .arg(qs(formatEngineering(band->low, "Hz")), qs(formatEngineering(band->high, "Hz"))));
    }
    m_table->horizontalHeaderItem(2)->setText(tr("带宽（VSWR ≤ %1）").arg(qs(formatNumber(threshold(), 4))));
    m_reason->setText(reason());
    // The label takes no room when reason() has nothing to say.
    m_reason->setVisible(!m_reason->text().isEmpty());
}

QString MatchPanel::reason() const
{
    // Empty before any solve, and in the usual case where solutions exist and the load is not
    // already matched.
    if (!m_solved || (!m_result.solutions.empty() && !m_result.matched))
        return {};
    const design::Design &solved = *m_solved;
    const auto states = chainStates(solved, solved.f0);
    // No chain states at f0 means the load has no data at the design frequency.
    if (states.empty())
        return tr("负载在设计频率 f0 没有数值，无从匹配。");
    const Complex gamma = states.back().reflection(solved.z0);
    // Matched: the text gives |Γ|, the return loss -20·log10|Γ|, and the limit that
    // matchedReflection stands for, in dB.
    if (m_result.matched)
        return DesignText::tr("链的末端已经匹配：|Γ| = %1，回波损耗 %2 dB，高于 %3 dB。无需元件。")
            .arg(qs(formatNumber(std::abs(gamma), 2)), qs(formatNumber(-20 * std::log10(std::abs(gamma)), 2)),
                qs(formatNumber(-20 * std::log10(matchedReflection), 2)));
    // |Γ| at or within 1e-12 of 1 means zero resistance, which no lossless network can match.
    if (!(std::abs(gamma) < 1.0 - 1e-12))
        return tr("链的末端是纯电抗（电阻为 0，|Γ| = 1）：无损网络不能匹配它。");
    if (method() == MatchMethod::DoubleStub) {
        const double d = spacing();
        // sin(2πd) is zero when the spacing is half a wavelength (d = 0.5 within the spin box's
        // range), where both stubs see the same admittance.
        const double s = std::sin(2 * pi * d);
        if (std::abs(s) < 1e-9)
            return tr("枝节间距是 λ/2 的整数倍：第二个枝节处的导纳与第一个枝节处相同，无法匹配。");
        // y = (1 - Γ)/(1 + Γ) is the normalised admittance. It is forbidden when g > 1/sin²(2πd):
        // for d = 0.125, sin² is 0.5, so any g above 2 cannot be matched.
        const Complex y = (1.0 - gamma) / (1.0 + gamma);
        return tr("链的末端落在间距 %1 λ 的禁区（盲区）内：归一化电导 g = %2 大于 1/sin²(βd) = %3。"
                  "换一个间距，或先接一段传输线。")
            .arg(qs(formatNumber(d, 4)), qs(formatNumber(y.real(), 4)), qs(formatNumber(1.0 / (s * s), 4)));
    }
    return tr("这种网络不能匹配链的末端。");
}

int MatchPanel::selectedSolution() const
{
    const auto rows = m_table->selectionModel()->selectedRows();
    // The table selects single rows only, so the first selected row is the selection; -1 means
    // none.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void MatchPanel::selectSolution(int index)
{
    if (index >= 0 && index < m_table->rowCount()) {
        // Setting the current cell as well keeps the keyboard focus on the selected row.
        m_table->setCurrentCell(index, 1);
        m_table->selectRow(index);
    } else {
        m_table->clearSelection();
    }
}

void MatchPanel::hoverSolution(int index)
{
    // Anything past the list, such as a stale row, counts as no hover.
    if (index >= int(m_result.solutions.size()))
        index = -1;
    // previewChanged is emitted only when the hovered row changes, not at every pointer move
    // inside a cell.
    if (index == m_hovered)
        return;
    m_hovered = index;
    emit previewChanged();
}

int MatchPanel::previewIndex() const
{
    if (!isVisible() || m_stale)
        return -1;
    // A hovered row wins over the selected one; -1 means no preview.
    const int i = m_hovered >= 0 ? m_hovered : selectedSolution();
    return i >= 0 && i < int(m_result.solutions.size()) ? i : -1;
}

const MatchSolution *MatchPanel::previewSolution() const
{
    const int i = previewIndex();
    // The pointer points into m_result and stays valid only until the next solve() replaces it.
    return i >= 0 ? &m_result.solutions[size_t(i)] : nullptr;
}

bool MatchPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on after the hover is cleared, so the viewport still gets it.
    if (watched == m_table->viewport() && event->type() == QEvent::Leave)
        hoverSolution(-1);
    return QWidget::eventFilter(watched, event);
}

void MatchPanel::updateControls()
{
    // Each control is enabled only for the methods that use it, matching the checks in the
    // constructor's connections.
    m_spacing->setEnabled(method() == MatchMethod::DoubleStub);
    m_sections->setEnabled(isTransformer(method()));
    m_ripple->setEnabled(method() == MatchMethod::Chebyshev);
    m_q->setEnabled(isThreeElement(method()));
    const int i = selectedSolution();
    // The already-matched solution has no elements, so there is nothing to apply.
    m_apply->setEnabled(
        i >= 0 && i < int(m_result.solutions.size()) && !m_result.solutions[size_t(i)].elements.empty());
}

void MatchPanel::apply()
{
    const int i = selectedSolution();
    if (i < 0 || i >= int(m_result.solutions.size()) || m_result.solutions[size_t(i)].elements.empty())
        return;
    const std::vector<Element> elements = appliedElements(i);
    // The hover is cleared, so that once the chain changes the preview falls back to the selected
    // row.
    m_hovered = -1;
    emit applyRequested(elements, method());
}

QString MatchPanel::applyText(MatchMethod method) { return tr("应用%1匹配").arg(tr(methodCaption(method))); }

QString MatchPanel::elementsText(const std::vector<Element> &elements)
{
    QStringList lines;
    for (const Element &e : elements) {
        QString value;
        if (const std::string unit = valueUnit(e.kind); !unit.empty()) {
            value = qs(formatEngineering(e.value, unit));
        } else {
            // The electrical length in radians divided by 2π gives wavelengths: π/2 is shown as
            // 0.25 λ. A characteristic impedance is added only when the element has one.
            const double turns = electricalLength(e, 1.0, 1.0) / (2 * pi);
            value = QStringLiteral("%1 λ").arg(qs(formatNumber(turns, 4)));
            if (e.z0)
                value += QStringLiteral("，Zc = %1").arg(qs(formatEngineering(*e.z0, "Ω")));
        }
        lines << QStringLiteral("%1 %2").arg(kindCaption(e.kind), value);
    }
    return lines.join('\n');
}

QString MatchPanel::bandText(const std::optional<Band> &band)
{
    // No band: a dash is shown.
    if (!band)
        return QStringLiteral("—");
    // An edge at the sweep's limit is only known to lie beyond it.
    const auto edge = [](double f, bool clipped, const QString &beyond) {
        const QString text = qs(formatEngineering(f, "Hz"));
        return clipped ? beyond + QLatin1Char(' ') + text : text;
    };
    // When either edge is clipped the true width is at least the one shown: high clipped at 2.2
    // GHz with low at 1.8 GHz gives "1.8 GHz – ≥ 2.2 GHz" and a width of "≥ 400 MHz".
    const bool clipped = band->lowIsSweepStart || band->highIsSweepStop;
    return tr("%1 – %2\n（%3）")
        .arg(edge(band->low, band->lowIsSweepStart, QStringLiteral("≤")),
            edge(band->high, band->highIsSweepStop, QStringLiteral("≥")),
            edge(band->high - band->low, clipped, QStringLiteral("≥")));
}

} // namespace smith
