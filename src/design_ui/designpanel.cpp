/*
 * Builds and fills the design window's panel for a one-port matching design: the load, Z0, f0 and
 * sweep inputs, the chain editor, the node table at the marker and the selected element's formula.
 * Edits in any of them copy the document's design, change the copy and hand it to
 * DesignDocument::changeDesign as one undoable step. refresh() writes the document's state back
 * into the widgets with m_updating set, so the widgets' own signals are ignored rather than taken
 * as new edits. The free functions give the element kinds' names and the node table and network as
 * text for copying.
 */
#include "designpanel.h"

#include "chaineditor.h"
#include "designdocument.h"
#include "designtext.h"
#include "engineeringspinbox.h"
#include "formula.h"
#include "text.h"

#include <form1.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace smith {

using namespace design;

namespace {

// Converts the design library's std::string texts with fromStdString, which reads them as UTF-8.
QString qs(const std::string &s) { return QString::fromStdString(s); }

// kindInfo() indexes this table by the ElementKind's value, so the entries must stay in the enum's
// order, one per kind. The captions are only marked for translation here and are translated when
// shown.
const std::vector<KindInfo> kinds = {
    {ElementKind::SeriesR, "actionAddSeriesR", QT_TRANSLATE_NOOP("smith::DesignWindow", "串联电阻"), {120, 80, 40}},
    {ElementKind::SeriesL, "actionAddSeriesL", QT_TRANSLATE_NOOP("smith::DesignWindow", "串联电感"), {200, 30, 30}},
    {ElementKind::SeriesC, "actionAddSeriesC", QT_TRANSLATE_NOOP("smith::DesignWindow", "串联电容"), {30, 90, 210}},
    {ElementKind::ShuntR, "actionAddShuntR", QT_TRANSLATE_NOOP("smith::DesignWindow", "并联电阻"), {150, 120, 0}},
    {ElementKind::ShuntL, "actionAddShuntL", QT_TRANSLATE_NOOP("smith::DesignWindow", "并联电感"), {220, 90, 160}},
    {ElementKind::ShuntC, "actionAddShuntC", QT_TRANSLATE_NOOP("smith::DesignWindow", "并联电容"), {0, 150, 170}},
    {ElementKind::Line, "actionAddLine", QT_TRANSLATE_NOOP("smith::DesignWindow", "传输线"), {40, 150, 40}},
    {ElementKind::OpenStub, "actionAddOpenStub", QT_TRANSLATE_NOOP("smith::DesignWindow", "开路支节"), {130, 60, 200}},
    {ElementKind::ShortStub, "actionAddShortStub", QT_TRANSLATE_NOOP("smith::DesignWindow", "短路支节"), {90, 90, 90}},
};

// A wrapped label of two lines that does not ask for its height at the width
// it gets: one that did would size the whole panel, in its scroll area, to the
// lists' preferred heights, and push the formula out of sight.
class TwoLineLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // Only this one method is overridden; the label otherwise behaves as a plain QLabel.
    bool hasHeightForWidth() const override { return false; }
};

// Setting a spin box's value rounds it through its text: costly, and done
// only when the value changes.
void showValue(QDoubleSpinBox *box, double v)
{
    // The exact comparison skips setValue when the value is already shown, so an unchanged value
    // costs no rounding through the box's text.
    if (box->value() != v)
        box->setValue(v);
}

// The eight column names in the order of nodeTableRow()'s cells and of the table's eight columns;
// the plain form is used for copied text.
QStringList nodeHeader()
{
    return {DesignText::tr("节点"), DesignText::tr("Z (Ω)"), DesignText::tr("z"), DesignText::tr("y"),
        DesignText::tr("|Γ|∠Γ"), DesignText::tr("VSWR"), DesignText::tr("回波损耗 (dB)"), DesignText::tr("Q")};
}

// The node table's header as the table shows it: a unit on a line of its own.
QStringList shownNodeHeader()
{
    // Each name with a unit is split before its parenthesis, so "Z (Ω)" becomes "Z" over "(Ω)";
    // names without a unit stay as they are.
    QStringList header = nodeHeader();
    for (QString &h : header)
        h.replace(QStringLiteral(" ("), QStringLiteral("\n("));
    return header;
}

} // namespace

const std::vector<KindInfo> &elementKinds() { return kinds; }
// No bounds check: k must be one of the nine kinds in the table.
const KindInfo &kindInfo(ElementKind k) { return kinds[std::size_t(k)]; }
QString kindCaption(ElementKind k) { return DesignText::tr(kindInfo(k).caption); }

// The same names under the disambiguation "in a sentence", so a translation used inside running
// text can differ from the caption. The caption after the switch covers a value outside the enum.
QString kindNoun(ElementKind k)
{
    switch (k) {
    case ElementKind::SeriesR:
        return DesignText::tr("串联电阻", "in a sentence");
    case ElementKind::SeriesL:
        return DesignText::tr("串联电感", "in a sentence");
    case ElementKind::SeriesC:
        return DesignText::tr("串联电容", "in a sentence");
    case ElementKind::ShuntR:
        return DesignText::tr("并联电阻", "in a sentence");
    case ElementKind::ShuntL:
        return DesignText::tr("并联电感", "in a sentence");
    case ElementKind::ShuntC:
        return DesignText::tr("并联电容", "in a sentence");
    case ElementKind::Line:
        return DesignText::tr("传输线", "in a sentence");
    case ElementKind::OpenStub:
        return DesignText::tr("开路支节", "in a sentence");
    case ElementKind::ShortStub:
        return DesignText::tr("短路支节", "in a sentence");
    }
    return kindCaption(k);
}

// Tab-separated columns and newline-ended lines: a header and two rows give three lines, each
// ending in '\n'.
QString NodeTableText::text() const
{
    QStringList lines{header.join('\t')};
    for (const QStringList &row : rows)
        lines << row.join('\t');
    return lines.join('\n') + '\n';
}

// Row 0 is the load and gets its own translated name; the nodes after it are numbered by their
// index. Γ is written as magnitude ∠ angle in degrees.
QStringList nodeTableRow(int index, const NodeState &state, double z0)
{
    const NodeValues v = nodeValues(state, z0);
    return {
        index == 0 ? DesignText::tr("负载") : QString::number(index),
        qs(formatComplex(v.z, 5)),
        qs(formatComplex(v.zNormalized(z0), 4)),
        qs(formatComplex(v.yNormalized(z0), 4)),
        QStringLiteral("%1 ∠ %2°").arg(qs(formatNumber(v.magnitude(), 4)), qs(formatNumber(v.angleDegrees(), 4))),
        qs(formatNumber(v.vswr, 4)),
        qs(formatNumber(v.returnLossDb, 4)),
        qs(formatNumber(v.q, 4)),
    };
}

// One row per state at the marker, in markerStates() order, so the load comes first.
NodeTableText nodeTableText(const DesignDocument &document)
{
    NodeTableText t;
    t.header = nodeHeader();
    const double z0 = document.design().z0;
    const auto states = document.markerStates();
    t.rows.reserve(states.size());
    for (std::size_t r = 0; r < states.size(); ++r)
        t.rows.push_back(nodeTableRow(int(r), states[r], z0));
    return t;
}

// A heading with Z0, f0 and the marker frequency, a line for the load by its kind, then one line
// per element numbered from 1. A measured load names only the file, not its folder, and its port
// twice, so port 2 reads S22.
NetworkText networkText(const DesignDocument &document)
{
    const Design &d = document.design();
    NetworkText t;
    t.heading = DesignText::tr("Z0 = %1 Ω，f0 = %2；节点表：f = %3")
                    .arg(qs(formatNumber(d.z0, 6)), qs(formatEngineering(d.f0, "Hz", 6)),
                        qs(formatEngineering(document.markerFrequency(), "Hz", 6)));
    // A load of none of the three kinds adds no load line.
    if (const auto *load = std::get_if<ImpedanceLoad>(&d.load))
        t.lines << DesignText::tr("负载：%1 Ω").arg(qs(formatComplex(Complex(load->r, load->x), 5)));
    else if (const auto *c = std::get_if<CircuitLoad>(&d.load)) {
        // A circuit's R is always written; L and C follow only when its model has them.
        QString parts = qs(formatEngineering(c->r, "Ω"));
        if (c->hasL())
            parts += QStringLiteral("，") + qs(formatEngineering(c->l, "H"));
        if (c->hasC())
            parts += QStringLiteral("，") + qs(formatEngineering(c->c, "F"));
        t.lines << DesignText::tr("负载：%1（%2）").arg(QString::fromLatin1(loadModelName(c->model)), parts);
    } else if (const auto *m = std::get_if<MeasuredLoad>(&d.load))
        t.lines << DesignText::tr("负载：测量数据 %1，S%2%2")
                       .arg(QFileInfo(QFile::decodeName(m->path.c_str())).fileName())
                       .arg(m->port);
    for (std::size_t k = 0; k < d.elements.size(); ++k) {
        const Element &e = d.elements[k];
        QString value;
        // A kind with no value unit is given by a length: its length and unit and its line
        // impedance are written instead, and the velocity factor only for lengths in metres.
        if (const std::string unit = valueUnit(e.kind); !unit.empty()) {
            value = qs(formatEngineering(e.value, unit));
        } else {
            value = DesignText::tr("%1 %2，Zc = %3")
                        .arg(qs(formatNumber(e.length, 5)), lengthUnitText(e.unit),
                            qs(formatEngineering(lineImpedance(e, d.z0), "Ω")));
            if (e.unit == LengthUnit::Metre)
                value += DesignText::tr("，速度因子 %1").arg(qs(formatNumber(e.velocity, 4)));
        }
        t.lines << QStringLiteral("%1  %2  %3").arg(k + 1).arg(kindCaption(e.kind), value);
    }
    return t;
}

// The inputs, the chain and the nodes are stacked in that order, the chain and the nodes sharing
// the spare height equally and the formula box taking none of it.
DesignPanel::DesignPanel(DesignDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    auto *layout = new QVBoxLayout(this);
    buildInputs();
    layout->addWidget(m_inputs);

    // The chain, from the load towards the source.
    auto *chainBox = new QGroupBox(this);
    designCaption(chainBox, QT_TRANSLATE_NOOP("smith::DesignWindow", "元件（从负载到信号源）"), CaptionRole::Title);
    auto *chainLayout = new QVBoxLayout(chainBox);
    m_editor = new ChainEditor(QStringLiteral("chain"), false, chainBox);
    // showChain() during refresh() can report a row; m_updating and the comparison keep that from
    // selecting again and looping back.
    connect(m_editor, &ChainEditor::rowSelected, this, [this](int row) {
        if (!m_updating && row != m_document->selectedElement())
            m_document->selectElement(row);
    });
    // Refusals from the editor are passed to the document, which gives the message.
    connect(m_editor, &ChainEditor::refused, m_document, &DesignDocument::refuse);
    // The row is checked against the current design because the editor may report a row the design
    // no longer has. The step keeps the edited row selected; its name captures only the kind, so
    // it can be named again in another language.
    connect(m_editor, &ChainEditor::elementEdited, this, [this](int row, const Element &e) {
        if (m_updating || row < 0 || row >= int(m_document->design().elements.size()))
            return;
        Design next = m_document->design();
        next.elements[std::size_t(row)] = e;
        m_document->changeDesign(
            next, [kind = e.kind] { return DesignText::tr("修改%1").arg(kindNoun(kind)); }, 0, row);
    });
    chainLayout->addWidget(m_editor);
    layout->addWidget(chainBox, 2);

    // The nodes at the marker frequency.
    auto *nodeBox = new QGroupBox(this);
    designCaption(nodeBox, QT_TRANSLATE_NOOP("smith::DesignWindow", "节点"), CaptionRole::Title);
    auto *nodeLayout = new QVBoxLayout(nodeBox);
    m_nodes = new QTableWidget(0, 8, nodeBox);
    m_nodes->setObjectName(QStringLiteral("nodes"));
    // Every column in sight at the window's usual width: narrow letters, units under their names.
    m_narrow = m_nodes->font();
    m_narrow.setStretch(QFont::Condensed);
    setNodeHeader();
    m_nodes->verticalHeader()->hide();
    // Row height is the font's height plus a margin; the minimum height below is built from it.
    m_nodes->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_nodes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_nodes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Fitting columns to their contents measures only liveRowsLeast rows rather than every row.
    m_nodes->horizontalHeader()->setResizeContentsPrecision(liveRowsLeast);
    // Room for three rows, the header's line and a margin.
    m_nodes->setMinimumHeight(m_nodes->verticalHeader()->defaultSectionSize() * 3 + fontMetrics().height() + 16);
    nodeLayout->addWidget(m_nodes);
    layout->addWidget(nodeBox, 2);

    // The formula of the selected element with this design's numbers.
    auto *formulaBox = new QGroupBox(this);
    designCaption(formulaBox, QT_TRANSLATE_NOOP("smith::DesignWindow", "公式"), CaptionRole::Title);
    formulaBox->setObjectName(QStringLiteral("formulaBox"));
    auto *formulaLayout = new QVBoxLayout(formulaBox);
    m_formula = new QLabel(formulaBox);
    m_formula->setObjectName(QStringLiteral("formula"));
    m_formula->setTextFormat(Qt::RichText);
    m_formula->setWordWrap(true);
    m_formula->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_formula->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // In a scroll area of its own: a wrapped label's height for its width would
    // otherwise size the whole panel to the preferred heights of the lists.
    auto *formulaScroll = new QScrollArea(formulaBox);
    formulaScroll->setFrameShape(QFrame::NoFrame);
    formulaScroll->setWidgetResizable(true);
    formulaScroll->setWidget(m_formula);
    // Room for the longest formula: its heading, the line's Zc, three steps and the result.
    formulaScroll->setMinimumHeight(fontMetrics().lineSpacing() * 6 + 4);
    formulaLayout->addWidget(formulaScroll);
    layout->addWidget(formulaBox, 0);
}

// The load, Z0 and the frequencies.
void DesignPanel::buildInputs()
{
    m_inputs = new QGroupBox(this);
    designCaption(m_inputs, QT_TRANSLATE_NOOP("smith::DesignWindow", "负载与频率"), CaptionRole::Title);
    auto *form = new QFormLayout(m_inputs);
    // Every box made here is connected to inputsEdited(), so any change of any box rebuilds the
    // whole design from all the boxes.
    auto spin = [&](const char *name, const QString &unit, double lo, double hi) {
        auto *b = new EngineeringSpinBox(m_inputs);
        b->setObjectName(QLatin1String(name));
        b->setRange(lo, hi);
        b->setUnit(unit, true);
        connect(b, &QDoubleSpinBox::valueChanged, this, &DesignPanel::inputsEdited);
        return b;
    };
    // R starts at 0, since only passive loads are taken; X may be negative.
    m_loadR = spin("loadR", QStringLiteral("Ω"), 0.0, 1e12);
    m_loadX = spin("loadX", QStringLiteral("Ω"), -1e12, 1e12);
    m_loadL = spin("loadL", QStringLiteral("H"), 1e-18, 1e6);
    m_loadC = spin("loadC", QStringLiteral("F"), 1e-21, 1e3);
    {
        // What a model starts with before the user gives its values.
        const QSignalBlocker bl(m_loadL), bc(m_loadC);
        // Blocked because spin() has already connected these boxes to inputsEdited(), which would
        // otherwise push a design change while the panel is still being built.
        m_loadL->setValue(1e-8);
        m_loadC->setValue(1e-11);
    }
    m_loadModel = new QComboBox(m_inputs);
    m_loadModel->setObjectName(QStringLiteral("loadModel"));
    // Index 0 is R + jX; index i above it stands for LoadModel(i - 1), as refreshInputs() and
    // inputsEdited() read it, so the six names must follow LoadModel's order.
    m_loadModel->addItem(QStringLiteral("R + jX"));
    for (const char *model : {"series-rl", "series-rc", "series-rlc", "parallel-rl", "parallel-rc", "parallel-rlc"})
        m_loadModel->addItem(QString::fromLatin1(model));
    m_loadModel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_loadModel, &QComboBox::currentIndexChanged, this, &DesignPanel::inputsEdited);
    m_z0 = spin("z0", QStringLiteral("Ω"), 1e-3, 1e9);
    m_f0 = spin("f0", QStringLiteral("Hz"), 1e-3, 1e15);
    m_start = spin("start", QStringLiteral("Hz"), 1e-3, 1e15);
    m_stop = spin("stop", QStringLiteral("Hz"), 1e-3, 1e15);
    m_loadX->setZeroStep(1.0);
    m_points = new QSpinBox(m_inputs);
    m_points->setObjectName(QStringLiteral("points"));
    // Without keyboard tracking, typing a number of points makes one edit when it is finished, not
    // one per digit.
    m_points->setRange(2, maxSweepPoints);
    m_points->setKeyboardTracking(false);
    connect(m_points, &QSpinBox::valueChanged, this, &DesignPanel::inputsEdited);
    m_form = form;
    // The row's layout is kept so refreshInputs() can hide it for a measured load.
    auto *loadRow = new QHBoxLayout;
    m_loadRow = loadRow;
    loadRow->addWidget(m_loadModel);
    loadRow->addWidget(m_loadR);
    m_loadJ = new QLabel(QStringLiteral("+ j"), m_inputs);
    loadRow->addWidget(m_loadJ);
    loadRow->addWidget(m_loadX);
    loadRow->addWidget(m_loadL);
    loadRow->addWidget(m_loadC);
    form->addRow(designLabel(QT_TRANSLATE_NOOP("smith::DesignWindow", "负载 R + jX"), m_inputs), loadRow);
    // The load in another form, taken as R + jX at f0 by the button.
    auto *formRow = new QHBoxLayout;
    m_loadForm = new QComboBox(m_inputs);
    m_loadForm->setObjectName(QStringLiteral("loadForm"));
    // Three empty items whose captions setItemCaptions() fills; their order is the order of
    // LoadForm, which enterLoadForm() takes from the index.
    m_loadForm->addItems({QString(), QString(), QString()});
    setItemCaptions(m_loadForm, "smith::DesignWindow",
        {QT_TRANSLATE_NOOP("smith::DesignWindow", "归一化 z = r + jx"),
            QT_TRANSLATE_NOOP("smith::DesignWindow", "Γ：幅度、角度 (°)"),
            QT_TRANSLATE_NOOP("smith::DesignWindow", "导纳 Y = G + jB (S)")});
    m_loadForm->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_loadA = new QLineEdit(m_inputs);
    m_loadA->setObjectName(QStringLiteral("loadFormA"));
    m_loadB = new QLineEdit(m_inputs);
    m_loadB->setObjectName(QStringLiteral("loadFormB"));
    auto *enter = new QPushButton(m_inputs);
    designCaption(enter, QT_TRANSLATE_NOOP("smith::DesignWindow", "换算"));
    enter->setObjectName(QStringLiteral("loadFormEnter"));
    designCaption(enter, QT_TRANSLATE_NOOP("smith::DesignWindow", "把这两个数换算为 f0 处的 R + jX，作为负载"),
        CaptionRole::ToolTip);
    for (QLineEdit *field : {m_loadA, m_loadB}) {
        field->setMaxLength(64);
        // Typing in a field clears the refusal mark it was given.
        connect(field, &QLineEdit::textEdited, this, [field] { showRefusal(field, Refusal::None); });
        connect(field, &QLineEdit::returnPressed, this, &DesignPanel::enterLoadForm);
    }
    connect(enter, &QPushButton::clicked, this, &DesignPanel::enterLoadForm);
    formRow->addWidget(m_loadForm);
    formRow->addWidget(m_loadA, 1);
    formRow->addWidget(m_loadB, 1);
    formRow->addWidget(enter);
    form->addRow(designLabel(QT_TRANSLATE_NOOP("smith::DesignWindow", "负载的其他形式"), m_inputs), formRow);
    form->addRow(designLabel(QT_TRANSLATE_NOOP("smith::DesignWindow", "特性阻抗 Z0"), m_inputs), m_z0);
    form->addRow(designLabel(QT_TRANSLATE_NOOP("smith::DesignWindow", "设计频率 f0"), m_inputs), m_f0);
    // The sweep on one row: its range and its number of points.
    auto *sweepRow = new QHBoxLayout;
    // Kept, like the load's row, so the sweep can be hidden for a measured load.
    m_sweepRow = sweepRow;
    sweepRow->addWidget(m_start, 2);
    sweepRow->addWidget(new QLabel(QStringLiteral("–"), m_inputs));
    sweepRow->addWidget(m_stop, 2);
    sweepRow->addWidget(designLabel(QT_TRANSLATE_NOOP("smith::DesignWindow", "点数"), m_inputs));
    sweepRow->addWidget(m_points, 1);
    form->addRow(designLabel(QT_TRANSLATE_NOOP("smith::DesignWindow", "扫频范围"), m_inputs), sweepRow);
    // What the measured load is, beneath the load's own fields.
    m_measuredLabel = new TwoLineLabel(m_inputs);
    m_measuredLabel->setObjectName(QStringLiteral("measuredLoad"));
    m_measuredLabel->setWordWrap(true);
    m_measuredLabel->setMinimumHeight(fontMetrics().lineSpacing() * 2 + 2);
    m_measuredLabel->hide();
    form->addRow(m_measuredLabel);
}

QString DesignPanel::formulaText() const { return m_formula->text(); }
QTableWidget *DesignPanel::chainTable() const { return m_editor->table(); }
int DesignPanel::liveRowFirst() const { return m_editor->liveRowFirst(); }
int DesignPanel::liveRowCount() const { return m_editor->liveRowCount(); }

// An amplifier leaves the table without rows, and so without items; the next one-port refresh then
// writes every row again, because refreshNodes() does not skip rows that have no item.
void DesignPanel::refresh()
{
    if (m_document->isAmplifier()) {
        // Behind an amplifier the panel describes no design.
        m_nodes->setRowCount(0);
        m_formula->clear();
        m_textsStale = false;
        return;
    }
    // While m_updating is set, the editor's signals and the input handlers ignore what the panel
    // sets itself.
    m_updating = true;
    refreshInputs();
    m_editor->showChain(
        m_document->design().elements, m_document->design().z0, m_document->design().f0, m_document->selectedElement());
    refreshNodes();
    refreshFormula();
    // Cleared only after refreshNodes() has used it to write every row.
    m_textsStale = false;
    m_updating = false;
}

void DesignPanel::setNodeHeader()
{
    m_nodes->setHorizontalHeaderLabels(shownNodeHeader());
    for (int c = 0; c < m_nodes->columnCount(); ++c)
        m_nodes->horizontalHeaderItem(c)->setFont(m_narrow);
}

// Marking the texts stale makes the next refreshNodes() write every row, since translated names
// and numbers change even when the states do not.
void DesignPanel::retranslate()
{
    m_textsStale = true;
    setNodeHeader();
    m_editor->retranslate();
    refresh();
}

// With the boxes' signals blocked, showing the design does not call inputsEdited(). R and the
// model chooser can be used only for an R + jX or a circuit load, X only for R + jX; a measured
// load leaves all three disabled.
void DesignPanel::refreshInputs()
{
    const Design &d = m_document->design();
    const QSignalBlocker b1(m_loadR), b2(m_loadX), b3(m_z0), b4(m_f0), b5(m_start), b6(m_stop), b7(m_points),
        b8(m_loadModel), b9(m_loadL), b10(m_loadC);
    const auto *load = std::get_if<ImpedanceLoad>(&d.load);
    const auto *circuit = std::get_if<CircuitLoad>(&d.load);
    m_loadR->setEnabled(load || circuit);
    m_loadX->setEnabled(load);
    m_loadModel->setEnabled(load || circuit);
    // A circuit's model shows at its index plus one; any other load shows R + jX.
    m_loadModel->setCurrentIndex(circuit ? int(circuit->model) + 1 : 0);
    if (load) {
        showValue(m_loadR, load->r);
        showValue(m_loadX, load->x);
    } else if (circuit) {
        showValue(m_loadR, circuit->r);
        if (circuit->hasL())
            showValue(m_loadL, circuit->l);
        if (circuit->hasC())
            showValue(m_loadC, circuit->c);
    }
    showValue(m_z0, d.z0);
    showValue(m_f0, d.f0);
    const auto *m = std::get_if<MeasuredLoad>(&d.load);
    // A measured load without samples yet keeps the linear sweep in its boxes.
    const bool measured = m && m->hasSamples();
    // A measured load's sweep is its own frequencies: the sweep's boxes show them.
    const auto &f = m_document->frequencies();
    showValue(m_start, measured ? f.front() : d.sweep.start);
    showValue(m_stop, measured ? f.back() : d.sweep.stop);
    // A file may hold more points than the box allows, so the count shown stops at the box's
    // maximum.
    m_points->setValue(
        measured ? int(std::min<std::size_t>(f.size(), std::size_t(m_points->maximum()))) : d.sweep.points);
    m_start->setEnabled(!measured);
    m_stop->setEnabled(!measured);
    m_points->setEnabled(!measured);
    // A measured load's line says what the load and the sweep are: their rows
    // give it their room.
    m_measuredLabel->setVisible(measured);
    m_form->setRowVisible(m_loadRow, !measured);
    m_form->setRowVisible(m_sweepRow, !measured);
    // The load's row shows the boxes of its kind (after the row's own visibility, which shows them all).
    if (!measured) {
        m_loadJ->setVisible(!circuit);
        m_loadX->setVisible(!circuit);
        m_loadL->setVisible(circuit && circuit->hasL());
        m_loadC->setVisible(circuit && circuit->hasC());
    }
    // Only a measured load goes on to describe itself in the label.
    if (!measured)
        return;
    const QString path = QFile::decodeName(m->path.c_str());
    QString reference = QStringLiteral("—");
    // The file's reference impedance is shown only while the network is still kept and the port
    // (1-based) is among its references; otherwise a dash.
    if (const auto network = m_document->network(path); network && m->port <= int(network->references.size()))
        reference = qs(formatNumber(network->references[size_t(m->port - 1)], 6));
    const QString text = DesignText::tr("测量负载：%1，S%2%2，%3 点，%4 – %5；文件参考阻抗 %6 Ω，换算到 Z0 = %7 Ω")
                             .arg(QFileInfo(path).fileName())
                             .arg(m->port)
                             .arg(f.size())
                             .arg(qs(formatEngineering(f.front(), "Hz", 6)), qs(formatEngineering(f.back(), "Hz", 6)),
                                 reference, qs(formatNumber(d.z0, 6)));
    // The label and its tooltip, the full path, are set only when the text differs, so an
    // unchanged refresh does no layout.
    if (m_measuredLabel->text() != text) {
        m_measuredLabel->setText(text);
        m_measuredLabel->setToolTip(path);
    }
}

namespace {

// Returns the cell's item, creating it when the cell has none; setItem gives the new item to the
// table.
QTableWidgetItem *cell(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    return item;
}

// Tells a table whose model was quiet while its texts changed that rows first to last did.
void tellChanged(QTableWidget *table, int first, int last)
{
    if (first < 0 || last < first)
        return;
    QAbstractItemModel *model = table->model();
    emit model->dataChanged(model->index(first, 0), model->index(last, model->columnCount() - 1), {Qt::DisplayRole});
}

} // namespace

void DesignPanel::refreshNodes()
{
    // A change of an element changes the nodes from it towards the source:
    // only the rows whose node changed are written again.
    const auto states = m_document->markerStates();
    const double z0 = m_document->design().z0;
    const int n = int(states.size());
    // A new Z0 changes the normalized z and y, Γ, the VSWR and the return loss even where the
    // voltages and currents stay, so every row is then written.
    const bool all = m_textsStale || z0 != m_shownStatesZ0;
    m_nodes->setRowCount(n);
    int changedFirst = -1, changedLast = -1;
    {
        // Each cell's own notice would make the view fit its columns to their
        // contents again, laying out every cell's text each time: the table
        // is told once, below.
        const QSignalBlocker quiet(m_nodes->model());
        for (int r = 0; r < n; ++r) {
            // A row is skipped only when its voltage and current are the same as when it was last
            // shown and it still has items; new rows and rows emptied behind an amplifier are
            // always written.
            if (!all && std::size_t(r) < m_shownStates.size() && m_nodes->item(r, 0)) {
                const NodeState &was = m_shownStates[std::size_t(r)], &is = states[std::size_t(r)];
                if (was.v == is.v && was.i == is.i)
                    continue;
            }
            const QStringList cells = nodeTableRow(r, states[std::size_t(r)], z0);
            bool changed = false;
            // A recomputed row counts as changed only when some cell's text differs, so a change
            // below the printed digits is not reported to the view.
            for (int c = 0; c < cells.size() && c < m_nodes->columnCount(); ++c) {
                QTableWidgetItem *item = cell(m_nodes, r, c);
                if (item->font() != m_narrow)
                    item->setFont(m_narrow);
                if (item->text() != cells[c]) {
                    item->setText(cells[c]);
                    changed = true;
                }
            }
            if (changed) {
                if (changedFirst < 0)
                    changedFirst = r;
                changedLast = r;
            }
        }
    }
    // Sent after the blocker has ended, so the view hears of the rows once.
    tellChanged(m_nodes, changedFirst, changedLast);
    // The states and Z0 just shown are what the next call compares against.
    m_shownStates = states;
    m_shownStatesZ0 = z0;
}

// The formula is that of the selected element at the marker. With no result, one line says the
// load has no value at this frequency; element 0 is the load, shown with a hint to select an
// element.
void DesignPanel::refreshFormula()
{
    const auto formula = stepFormula(
        m_document->design(), m_document->markerStates(), m_document->selectedElement(), m_document->markerFrequency());
    QStringList lines;
    if (!formula) {
        lines << DesignText::tr("负载在此频率没有数值。");
    } else {
        auto n = [](double v) { return qs(formatNumber(v, 5)); };
        const QString at = DesignText::tr("Z0 = %1 Ω，f = %2")
                               .arg(n(formula->z0), qs(formatEngineering(formula->frequency, "Hz", 6)));
        if (formula->element == 0)
            lines << DesignText::tr("负载：") + at;
        else
            lines << DesignText::tr("<b>%1 %2</b>：%3").arg(formula->element).arg(kindCaption(formula->kind), at);
        // Only elements with a line impedance add the Zc and electrical-length line.
        if (formula->lineZ0)
            lines << DesignText::tr("Zc = %1 Ω，βl = %2°").arg(n(*formula->lineZ0), n(formula->electricalDegrees));
        // The label takes rich text, so each line is escaped as HTML before z_c is written with a
        // subscript.
        for (const std::string &line : formula->lines)
            lines << qs(line).toHtmlEscaped().replace(QStringLiteral("z_c"), QStringLiteral("z<sub>c</sub>"));
        if (formula->element == 0)
            lines << DesignText::tr("选择一个元件，看它的公式。");
        else
            lines << DesignText::tr("|Γ′| = %1，VSWR = %2").arg(n(formula->magnitude), n(formula->vswr));
    }
    const QString html = lines.join(QStringLiteral("<br>"));
    if (m_formula->text() != html)
        m_formula->setText(html);
}

// Converts two numbers in the chosen form into an impedance in Ω, or nothing when the inputs are
// not finite, Z0 is not positive, or the load would not be passive or would pass 1e12 Ω. With Z0 =
// 50: normalized 1 + j0.5 gives 50 + j25 Ω, and Γ of magnitude 0.5 at 0° gives 50 · 1.5 / 0.5 =
// 150 Ω.
std::optional<std::complex<double>> loadImpedance(LoadForm form, double a, double b, double z0)
{
    using C = std::complex<double>;
    if (!std::isfinite(a) || !std::isfinite(b) || !(z0 > 0) || !std::isfinite(z0))
        return std::nullopt;
    C z;
    switch (form) {
    case LoadForm::Normalized:
        if (a < 0)
            return std::nullopt;
        z = z0 * C(a, b);
        break;
    case LoadForm::Reflection: {
        if (a < 0 || a > 1)
            return std::nullopt;
        // The angle is in degrees and is turned into radians here.
        const C gamma = std::polar(a, b * (3.14159265358979323846 / 180.0));
        // Γ close to 1 would divide by nearly zero.
        if (std::abs(1.0 - gamma) < 1e-12)
            return std::nullopt; // the open circuit
        z = z0 * (1.0 + gamma) / (1.0 - gamma);
        break;
    }
    case LoadForm::Admittance:
        if (a < 0 || (a == 0 && b == 0))
            return std::nullopt;
        // Y is in siemens, so 0.02 S gives 50 Ω; Z0 plays no part in this form beyond the check
        // above.
        z = 1.0 / C(a, b);
        break;
    }
    // On the rim the resistance is nothing, not the rounding's leftover.
    if (z.real() < 0 && z.real() > -1e-12 * std::abs(z))
        z.real(0.0);
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()) || z.real() < 0 || z.real() > 1e12
        || std::abs(z.imag()) > 1e12)
        return std::nullopt;
    return z;
}

// Both fields are read before anything is refused, so each gets its own mark. A number is read in
// the C locale, with a dot as decimal point whatever the interface language.
void DesignPanel::enterLoadForm()
{
    if (m_updating)
        return;
    const auto number = [](QLineEdit *field) -> std::optional<double> {
        bool ok = false;
        const double v = QLocale::c().toDouble(field->text().trimmed(), &ok);
        if (!ok || !std::isfinite(v)) {
            showRefusal(field, Refusal::NotANumber);
            return std::nullopt;
        }
        showRefusal(field, Refusal::None);
        return v;
    };
    const auto a = number(m_loadA), b = number(m_loadB);
    if (!a || !b)
        return;
    Design next = m_document->design();
    // The index is clamped, so a chooser with no current item reads as the normalized form.
    const auto z = loadImpedance(LoadForm(std::clamp(m_loadForm->currentIndex(), 0, 2)), *a, *b, next.z0);
    // Any impedance that cannot be had marks the first field and explains why in its tooltip.
    if (!z) {
        showRefusal(m_loadA, Refusal::TooLarge);
        m_loadA->setToolTip(DesignText::tr("这不是无源负载，或超出了负载的范围"));
        return;
    }
    // The new load replaces whatever kind of load there was, a circuit or a measurement included.
    next.load = ImpedanceLoad{z->real(), z->imag()};
    m_document->changeDesign(next, [] { return DesignText::tr("以其他形式输入负载"); });
}

// R + jX and circuit loads are rebuilt from the boxes on each edit; a measured load stays as it
// is. Going back from a circuit to R + jX sets X to 0 rather than taking the hidden X box's old
// value, and a circuit takes L and C from their boxes even when its model uses only one of them.
void DesignPanel::inputsEdited()
{
    if (m_updating)
        return;
    Design next = m_document->design();
    // The kind chooser: R + jX, or a circuit of the boxes' R, L and C.
    const bool typed = std::holds_alternative<ImpedanceLoad>(next.load);
    if (typed || std::holds_alternative<CircuitLoad>(next.load)) {
        const int model = m_loadModel->currentIndex();
        if (model <= 0) {
            next.load = ImpedanceLoad{m_loadR->value(), typed ? m_loadX->value() : 0.0};
        } else {
            CircuitLoad c;
            c.model = LoadModel(model - 1);
            c.r = m_loadR->value();
            c.l = m_loadL->value();
            c.c = m_loadC->value();
            next.load = c;
        }
    }
    next.z0 = m_z0->value();
    next.f0 = m_f0->value();
    // A measured load brings its own frequencies: the sweep's boxes then show them and are not read.
    if (!std::holds_alternative<MeasuredLoad>(next.load)) {
        next.sweep.start = m_start->value();
        next.sweep.stop = m_stop->value();
        next.sweep.points = m_points->value();
    }
    m_document->changeDesign(next, [] { return DesignText::tr("修改负载与频率"); });
}

} // namespace smith
