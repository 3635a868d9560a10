#include "designwindow.h"

#include "design_file.h"
#include "language.h"
#include "engineeringspinbox.h"
#include "matchpanel.h"
#include "measured.h"
#include "measuredreader.h"
#include "responseplot.h"
#include "text.h"
#include "tune.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <unistd.h>

namespace smith {

using namespace design;

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr int maxRecent = 8;

QString qs(const std::string &s) { return QString::fromStdString(s); }

// One change of the design: the whole design before and after (a design is a
// few hundred bytes). The steps of one drag carry the same session and merge.
class DesignCommand : public QUndoCommand
{
public:
    DesignCommand(DesignWindow *window, Design before, Design after, std::function<QString()> describe, int session)
        : QUndoCommand(describe())
        , m_describe(std::move(describe))
        , m_window(window)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_session(session)
    { }

    void undo() override { m_window->setDesignFromStack(m_before); }
    void redo() override { m_window->setDesignFromStack(m_after); }
    int id() const override { return m_session > 0 ? 1 : -1; }
    // The step's name in the language shown.
    void retranslate() { setText(m_describe()); }
    bool mergeWith(const QUndoCommand *other) override
    {
        auto *o = static_cast<const DesignCommand *>(other);
        if (o->m_session != m_session)
            return false;
        m_after = o->m_after;
        setObsolete(m_after == m_before);
        return true;
    }

private:
    std::function<QString()> m_describe;
    DesignWindow *m_window;
    Design m_before;
    Design m_after;
    int m_session;
};

struct KindInfo {
    ElementKind kind;
    const char *action;
    const char *caption; // through tr() in DesignWindow's context
    QColor colour;
};

const KindInfo kinds[] = {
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

const KindInfo &info(ElementKind k) { return kinds[int(k)]; }

// A previewed solution's sweep on the chart (drawn lighter there) and on the plot.
const QColor previewTraceColour{0, 100, 200};
const QColor previewPlotColour{90, 150, 215};
// The height of the plot in an export or print, as a share of the page's width.
constexpr double reportPlotShare = 0.25;

// The value an element starts with: a lumped element of reactance (or
// susceptance) half of Z0 at f0, a resistance of Z0 in series or 2·Z0 in shunt,
// a line or stub of 0.1 λ.
Element defaultElement(ElementKind kind, double z0, double f0)
{
    const double w = twoPi * f0;
    switch (kind) {
    case ElementKind::SeriesR:
        return Element::lumped(kind, z0 / 5);
    case ElementKind::SeriesL:
        return Element::lumped(kind, 0.5 * z0 / w);
    case ElementKind::SeriesC:
        return Element::lumped(kind, 1.0 / (w * 0.5 * z0));
    case ElementKind::ShuntR:
        return Element::lumped(kind, 2 * z0);
    case ElementKind::ShuntL:
        return Element::lumped(kind, 2 * z0 / w);
    case ElementKind::ShuntC:
        return Element::lumped(kind, 0.5 / (z0 * w));
    default:
        return Element::line(kind, 0.1, LengthUnit::Wavelength);
    }
}

// A length in another unit, the same electrical length at f0.
double convertLength(const Element &e, LengthUnit to, double f0)
{
    const double turns = electricalLength(e, f0, f0) / twoPi;
    switch (to) {
    case LengthUnit::Wavelength:
        return turns;
    case LengthUnit::Degree:
        return turns * 360.0;
    case LengthUnit::Metre:
        return turns * e.velocity * speedOfLight / f0;
    }
    return e.length;
}

QString lengthUnitText(LengthUnit u)
{
    switch (u) {
    case LengthUnit::Wavelength:
        return QStringLiteral("λ");
    case LengthUnit::Degree:
        return QStringLiteral("°");
    case LengthUnit::Metre:
        return QStringLiteral("m");
    }
    return {};
}

void setLengthUnit(EngineeringSpinBox *box, LengthUnit u)
{
    box->setUnit(lengthUnitText(u), u == LengthUnit::Metre);
    box->setZeroStep(u == LengthUnit::Degree ? 1.0 : u == LengthUnit::Metre ? 1e-3 : 0.005);
}

void setValueUnit(EngineeringSpinBox *box, ElementKind k)
{
    switch (k) {
    case ElementKind::SeriesR:
    case ElementKind::ShuntR:
        box->setUnit(QStringLiteral("Ω"), true);
        box->setZeroStep(0.1);
        break;
    case ElementKind::SeriesL:
    case ElementKind::ShuntL:
        box->setUnit(QStringLiteral("H"), true);
        box->setZeroStep(1e-9);
        break;
    default:
        box->setUnit(QStringLiteral("F"), true);
        box->setZeroStep(1e-12);
        break;
    }
}

// Numbers listed by the user: "2, 3 5"; what is not a number is left out.
std::vector<double> numberList(const QString &text)
{
    std::vector<double> out;
    for (const QString &t : text.split(QRegularExpression("[,;\\s]+"), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = QLocale::c().toDouble(t, &ok);
        if (ok && std::isfinite(v))
            out.push_back(v);
    }
    return out;
}

} // namespace

DesignWindow::DesignWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Design"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_undo = new QUndoStack(this);
    m_undo->setObjectName(QStringLiteral("undoStack"));

    m_view = new SmithChartView(this);
    m_view->setObjectName(QStringLiteral("chart"));
    m_view->installEventFilter(this);
    connect(m_view, &SmithChartView::nodePressed, this, &DesignWindow::nodePressed);
    connect(m_view, &SmithChartView::nodeDragged, this, &DesignWindow::nodeDragged);
    connect(m_view, &SmithChartView::nodeReleased, this, &DesignWindow::nodeReleased);

    auto *centre = new QWidget(this);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(m_view, 1);
    centreLayout->addWidget(buildChartOptions(centre));
    auto *markerRow = new QHBoxLayout;
    m_markerLabel = new QLabel(centre);
    m_markerLabel->setObjectName(QStringLiteral("markerLabel"));
    m_markerLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("f = 000.00 MHz  ")));
    m_marker = new QSlider(Qt::Horizontal, centre);
    m_marker->setObjectName(QStringLiteral("marker"));
    m_marker->setToolTip(tr("频率标记：← → 键移动"));
    markerRow->addWidget(new QLabel(tr("频率标记"), centre));
    markerRow->addWidget(m_marker, 1);
    markerRow->addWidget(m_markerLabel);
    centreLayout->addLayout(markerRow);
    connect(m_marker, &QSlider::valueChanged, this, &DesignWindow::markerMoved);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(withResponsePlot(centre, markerRow));
    m_sideTabs = new QTabWidget(this);
    m_sideTabs->setObjectName(QStringLiteral("sideTabs"));
    m_sideTabs->setDocumentMode(true);
    m_sideTabs->addTab(buildSidePanel(), tr("设计"));
    m_sideTabs->addTab(buildMatchPanel(), tr("匹配"));
    splitter->addWidget(m_sideTabs);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    setCentralWidget(splitter);

    buildActions();
    buildMenus();
    buildMeasured();

    connect(m_undo, &QUndoStack::cleanChanged, this, &DesignWindow::cleanChanged);
    connect(m_undo, &QUndoStack::indexChanged, this, [this] {
        if (!m_undo->isClean())
            m_recoveryTimer.start();
    });
    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(3000);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &DesignWindow::writeRecovery);
    m_panelsTimer.setSingleShot(true);
    m_panelsTimer.setInterval(0);
    connect(&m_panelsTimer, &QTimer::timeout, this, &DesignWindow::refresh);
    m_chartTimer.setSingleShot(true);
    m_chartTimer.setInterval(1);
    connect(&m_chartTimer, &QTimer::timeout, this, &DesignWindow::refreshChartLater);

    QSettings settings(QStringLiteral("smithchart"), QStringLiteral("smithchart"));
    if (!restoreGeometry(settings.value(QStringLiteral("design/geometry")).toByteArray()))
        resize(1100, 720);

    refreshFrequencies();
    m_marker->setRange(0, int(m_frequencies.size()) - 1);
    m_marker->setValue(nearestFrequency(m_design.f0));
    refresh();
    m_undo->setClean();
    statusBar();
}

DesignWindow::~DesignWindow()
{
    // Taken down, the window hides its parts, and a box with a value still
    // being typed gives it up then: nothing of this window may hear it.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    removeRecovery();
    // The stack empties itself as it goes and says so; nothing of this window
    // may hear it then.
    m_recoveryTimer.stop();
    m_undo->disconnect(this);
    delete m_undo;
    // The matching panel says so when it hides, as the window closes.
    m_match->disconnect(this);
}

QWidget *DesignWindow::buildSidePanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);

    // The load, Z0 and the frequencies.
    auto *inputs = new QGroupBox(tr("负载与频率"), panel);
    auto *form = new QFormLayout(inputs);
    auto spin = [&](const char *name, const QString &unit, double lo, double hi) {
        auto *b = new EngineeringSpinBox(inputs);
        b->setObjectName(QLatin1String(name));
        b->setRange(lo, hi);
        b->setUnit(unit, true);
        connect(b, &QDoubleSpinBox::valueChanged, this, &DesignWindow::inputsEdited);
        return b;
    };
    m_loadR = spin("loadR", QStringLiteral("Ω"), 0.0, 1e12);
    m_loadX = spin("loadX", QStringLiteral("Ω"), -1e12, 1e12);
    m_z0 = spin("z0", QStringLiteral("Ω"), 1e-3, 1e9);
    m_f0 = spin("f0", QStringLiteral("Hz"), 1e-3, 1e15);
    m_start = spin("start", QStringLiteral("Hz"), 1e-3, 1e15);
    m_stop = spin("stop", QStringLiteral("Hz"), 1e-3, 1e15);
    m_loadX->setZeroStep(1.0);
    m_points = new QSpinBox(inputs);
    m_points->setObjectName(QStringLiteral("points"));
    m_points->setRange(2, maxSweepPoints);
    m_points->setKeyboardTracking(false);
    connect(m_points, &QSpinBox::valueChanged, this, &DesignWindow::inputsEdited);
    auto *loadRow = new QHBoxLayout;
    loadRow->addWidget(m_loadR);
    loadRow->addWidget(new QLabel(QStringLiteral("+ j"), inputs));
    loadRow->addWidget(m_loadX);
    form->addRow(tr("负载 R + jX"), loadRow);
    form->addRow(tr("特性阻抗 Z0"), m_z0);
    form->addRow(tr("设计频率 f0"), m_f0);
    auto *sweepRow = new QHBoxLayout;
    sweepRow->addWidget(m_start);
    sweepRow->addWidget(new QLabel(QStringLiteral("–"), inputs));
    sweepRow->addWidget(m_stop);
    form->addRow(tr("扫频范围"), sweepRow);
    form->addRow(tr("扫频点数"), m_points);
    layout->addWidget(inputs);

    // The chain, from the load towards the source.
    auto *chainBox = new QGroupBox(tr("元件（从负载到信号源）"), panel);
    auto *chainLayout = new QVBoxLayout(chainBox);
    m_chain = new QTableWidget(0, 5, chainBox);
    m_chain->setObjectName(QStringLiteral("chain"));
    m_chain->setHorizontalHeaderLabels({tr("元件"), tr("数值"), tr("Z0"), tr("单位"), tr("速度因子")});
    m_chain->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 12);
    m_chain->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_chain->setSelectionMode(QAbstractItemView::SingleSelection);
    m_chain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_chain->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_chain->horizontalHeader()->setStretchLastSection(true);
    connect(m_chain, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_updating && row != m_selected)
            selectElement(row);
    });
    // Going into a row's value box selects that element.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || m_updating || !m_chain->viewport()->isAncestorOf(now))
            return;
        const int row = m_chain->indexAt(now->mapTo(m_chain->viewport(), QPoint(1, 1))).row();
        if (row >= 0 && row != m_selected)
            selectElement(row);
    });
    // The lists share what height there is and scroll within themselves: the
    // panel itself scrolls only in a window too small for their first rows.
    m_chain->setMinimumHeight(m_chain->verticalHeader()->defaultSectionSize() * 2 + fontMetrics().height() + 16);
    chainLayout->addWidget(m_chain);
    layout->addWidget(chainBox, 2);

    // The nodes at the marker frequency.
    auto *nodeBox = new QGroupBox(tr("节点"), panel);
    auto *nodeLayout = new QVBoxLayout(nodeBox);
    m_nodes = new QTableWidget(0, 8, nodeBox);
    m_nodes->setObjectName(QStringLiteral("nodes"));
    m_nodes->setHorizontalHeaderLabels(
        {tr("节点"), tr("Z (Ω)"), tr("z"), tr("y"), tr("|Γ|∠Γ"), tr("VSWR"), tr("回波损耗 (dB)"), tr("Q")});
    m_nodes->verticalHeader()->hide();
    m_nodes->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_nodes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_nodes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_nodes->setMinimumHeight(m_nodes->verticalHeader()->defaultSectionSize() * 3 + fontMetrics().height() + 16);
    nodeLayout->addWidget(m_nodes);
    layout->addWidget(nodeBox, 2);

    // The formula of the selected element with this design's numbers.
    auto *formulaBox = new QGroupBox(tr("公式"), panel);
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
    formulaScroll->setMinimumHeight(fontMetrics().height() * 4);
    formulaLayout->addWidget(formulaScroll);
    layout->addWidget(formulaBox, 1);

    auto *scroll = new QScrollArea(this);
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(420);
    return scroll;
}

// What the chart shows besides the design, in one row under it.
QWidget *DesignWindow::buildChartOptions(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("chartOptions"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 0);
    m_grid = new QComboBox(row);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->addItems({tr("阻抗圆图"), tr("导纳圆图"), tr("阻抗与导纳")});
    m_gridValues = new QCheckBox(tr("网格数值"), row);
    m_gridValues->setObjectName(QStringLiteral("gridValues"));
    m_gridValues->setChecked(true);
    m_vswrList = new QLineEdit(row);
    m_vswrList->setObjectName(QStringLiteral("vswrCircles"));
    m_vswrList->setPlaceholderText(tr("例如 1.5, 2"));
    m_qList = new QLineEdit(row);
    m_qList->setObjectName(QStringLiteral("qArcs"));
    m_qList->setPlaceholderText(tr("例如 1, 3"));
    layout->addWidget(new QLabel(tr("网格"), row));
    layout->addWidget(m_grid);
    layout->addWidget(m_gridValues);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(tr("等驻波比圆"), row));
    layout->addWidget(m_vswrList, 1);
    layout->addWidget(new QLabel(tr("等 Q 弧"), row));
    layout->addWidget(m_qList, 1);
    connect(m_grid, &QComboBox::currentIndexChanged, this, &DesignWindow::optionsEdited);
    connect(m_gridValues, &QCheckBox::toggled, this, &DesignWindow::optionsEdited);
    connect(m_vswrList, &QLineEdit::textChanged, this, &DesignWindow::optionsEdited);
    connect(m_qList, &QLineEdit::textChanged, this, &DesignWindow::optionsEdited);
    return row;
}

void DesignWindow::buildActions()
{
    auto make = [this](const char *name, const QString &text, QKeySequence key = {}) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        addAction(a);
        return a;
    };
    connect(make("actionNew", tr("新建(&N)"), QKeySequence::New), &QAction::triggered, this, &DesignWindow::newDesign);
    connect(make("actionOpen", tr("打开(&O)…"), QKeySequence::Open), &QAction::triggered, this, &DesignWindow::open);
    connect(make("actionSave", tr("保存(&S)"), QKeySequence::Save), &QAction::triggered, this, &DesignWindow::save);
    connect(make("actionSaveAs", tr("另存为(&A)…"), QKeySequence::SaveAs), &QAction::triggered, this,
        &DesignWindow::saveAs);
    connect(make("actionExport", tr("导出(&E)…")), &QAction::triggered, this, &DesignWindow::exportReport);
    connect(make("actionExportTouchstone", tr("导出 Touchstone(&T)…")), &QAction::triggered, this,
        &DesignWindow::exportSweep);
    connect(make("actionPrint", tr("打印(&P)…"), QKeySequence::Print), &QAction::triggered, this, &DesignWindow::print);
    connect(make("actionClose", tr("关闭(&C)"), QKeySequence::Close), &QAction::triggered, this, &QWidget::close);

    QAction *undo = m_undo->createUndoAction(this, tr("撤销(&U)"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    // Named again after the stack's own naming, with the prefix in the language shown.
    connect(m_undo, &QUndoStack::undoTextChanged, this, [this] { nameUndoActions(); });
    connect(m_undo, &QUndoStack::redoTextChanged, this, [this] { nameUndoActions(); });
    undo->setShortcut(QKeySequence::Undo);
    addAction(undo);
    QAction *redo = m_undo->createRedoAction(this, tr("重做(&R)"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcut(QKeySequence::Redo);
    addAction(redo);
    connect(make("actionCopyChart", tr("复制圆图(&C)")), &QAction::triggered, this, &DesignWindow::copyChart);
    connect(make("actionCopyTable", tr("复制表格(&T)")), &QAction::triggered, this, &DesignWindow::copyTable);

    for (const KindInfo &k : kinds) {
        QAction *a = make(k.action, tr(k.caption));
        a->setToolTip(tr("添加%1").arg(tr(k.caption)));
        const ElementKind kind = k.kind;
        connect(a, &QAction::triggered, this, [this, kind] { addElement(kind); });
        m_addActions.push_back(a);
    }
    m_removeAction = make("actionRemoveElement", tr("删除元件(&D)"), QKeySequence::Delete);
    m_removeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_chain->addAction(m_removeAction);
    connect(m_removeAction, &QAction::triggered, this, &DesignWindow::removeSelected);
    connect(make("actionResetView", tr("复原视图"), QKeySequence(Qt::CTRL | Qt::Key_0)), &QAction::triggered, m_view,
        &SmithChartView::resetView);
}

void DesignWindow::buildMenus()
{
    auto action = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    QMenu *file = menuBar()->addMenu(tr("文件(&F)"));
    file->setObjectName(QStringLiteral("menuFile"));
    file->addAction(action("actionNew"));
    file->addAction(action("actionOpen"));
    m_recentMenu = file->addMenu(tr("最近的文件(&R)"));
    m_recentMenu->setObjectName(QStringLiteral("menuRecent"));
    file->addAction(action("actionSave"));
    file->addAction(action("actionSaveAs"));
    file->addSeparator();
    file->addAction(action("actionExport"));
    file->addAction(action("actionExportTouchstone"));
    file->addAction(action("actionPrint"));
    file->addSeparator();
    file->addAction(action("actionClose"));
    refreshRecentMenu();

    QMenu *edit = menuBar()->addMenu(tr("编辑(&E)"));
    edit->addAction(action("actionUndo"));
    edit->addAction(action("actionRedo"));
    edit->addSeparator();
    edit->addAction(action("actionCopyChart"));
    edit->addAction(action("actionCopyTable"));

    QMenu *elements = menuBar()->addMenu(tr("元件(&L)"));
    QToolBar *bar = addToolBar(tr("元件"));
    bar->setObjectName(QStringLiteral("elementBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction *a : m_addActions) {
        elements->addAction(a);
        bar->addAction(a);
    }
    elements->addSeparator();
    elements->addAction(m_removeAction);
    bar->addSeparator();
    bar->addAction(m_removeAction);

    QMenu *view = menuBar()->addMenu(tr("查看(&V)"));
    view->addAction(action("actionResetView"));
}

// ---------------------------------------------------------------- changes

bool DesignWindow::changeDesign(const Design &next, const QString &text, int session)
{
    return changeDesign(
        next, [text] { return retranslated(text); }, session);
}

bool DesignWindow::changeDesign(const Design &proposed, std::function<QString()> describe, int session)
{
    // A measured load's samples follow the design's Z0.
    Design next = proposed;
    if (auto error = fillMeasured(next)) {
        inform(*error);
        refresh();
        return false;
    }
    if (auto problem = designProblem(next)) {
        inform(tr("不能这样修改：%1").arg(qs(problem->text())));
        refresh();
        return false;
    }
    if (next == m_design)
        return true;
    m_undo->push(new DesignCommand(this, m_design, next, std::move(describe), session));
    return true;
}

void DesignWindow::setDesignFromStack(const Design &d)
{
    const auto *was = std::get_if<MeasuredLoad>(&m_design.load);
    const auto *is = std::get_if<MeasuredLoad>(&d.load);
    // Another measurement (not the same one renormalized) brings other frequencies.
    const bool loadChanged = bool(was) != bool(is) || (was && !(*was == *is))
        || (was && was->frequencies.size() != is->frequencies.size());
    const bool sweepChanged = !(d.sweep == m_design.sweep) || d.f0 != m_design.f0 || loadChanged;
    m_design = d;
    if (m_selected >= int(m_design.elements.size()))
        m_selected = int(m_design.elements.size()) - 1;
    if (sweepChanged) {
        refreshFrequencies();
        const QSignalBlocker block(m_marker);
        m_marker->setRange(0, int(m_frequencies.size()) - 1);
        m_marker->setValue(nearestFrequency(m_design.f0));
    }
    refresh();
}

void DesignWindow::selectElement(int index)
{
    m_selected = index >= 0 && index < int(m_design.elements.size()) ? index : -1;
    refresh();
}

void DesignWindow::addElement(ElementKind kind)
{
    Design next = m_design;
    next.elements.push_back(defaultElement(kind, m_design.z0, m_design.f0));
    const int before = m_selected;
    m_selected = int(next.elements.size()) - 1;
    if (!changeDesign(next, [kind] { return tr("添加%1").arg(tr(info(kind).caption)); }))
        m_selected = before;
    refresh();
}

void DesignWindow::removeSelected()
{
    if (m_selected < 0 || m_selected >= int(m_design.elements.size()))
        return;
    Design next = m_design;
    const ElementKind kind = next.elements[m_selected].kind;
    next.elements.erase(next.elements.begin() + m_selected);
    changeDesign(next, [kind] { return tr("删除%1").arg(tr(info(kind).caption)); });
}

void DesignWindow::elementEdited(int row)
{
    if (m_updating || row < 0 || row >= int(m_design.elements.size()))
        return;
    Element e = m_design.elements[row];
    auto *value = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(row, 1));
    if (!value)
        return;
    if (e.isLumped()) {
        e.value = value->value();
    } else {
        auto *z0 = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(row, 2));
        auto *unit = qobject_cast<QComboBox *>(m_chain->cellWidget(row, 3));
        auto *velocity = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(row, 4));
        if (!z0 || !unit || !velocity)
            return;
        const auto newUnit = LengthUnit(unit->currentIndex());
        if (z0->value() != lineImpedance(e, m_design.z0))
            e.z0 = z0->value();
        e.velocity = velocity->value();
        if (newUnit != e.unit) {
            e.length = convertLength(e, newUnit, m_design.f0);
            e.unit = newUnit;
        } else {
            e.length = value->value();
        }
    }
    if (auto problem = elementProblem(e)) {
        inform(tr("元件 %1，%2：%3").arg(row + 1).arg(qs(problem->place), qs(problem->what)));
        refresh();
        return;
    }
    Design next = m_design;
    next.elements[row] = e;
    m_selected = row;
    changeDesign(next, [kind = e.kind] { return tr("修改%1").arg(tr(info(kind).caption)); });
}

void DesignWindow::inputsEdited()
{
    if (m_updating)
        return;
    Design next = m_design;
    if (auto *load = std::get_if<ImpedanceLoad>(&next.load)) {
        load->r = m_loadR->value();
        load->x = m_loadX->value();
    }
    next.z0 = m_z0->value();
    next.f0 = m_f0->value();
    // A measured load brings its own frequencies: the sweep's boxes then show them and are not read.
    if (!std::holds_alternative<MeasuredLoad>(next.load)) {
        next.sweep.start = m_start->value();
        next.sweep.stop = m_stop->value();
        next.sweep.points = m_points->value();
    }
    changeDesign(next, [] { return tr("修改负载与频率"); });
}

void DesignWindow::optionsEdited()
{
    ChartOptions o;
    o.grid = ChartGrid(std::clamp(m_grid->currentIndex(), 0, 2));
    o.gridValues = m_gridValues->isChecked();
    for (double v : numberList(m_vswrList->text()))
        if (v > 1 && v < 1e6)
            o.vswrCircles.push_back(v);
    for (double v : numberList(m_qList->text()))
        if (v > 0 && v < 1e6)
            o.qArcs.push_back(v);
    m_view->setOptions(o);
}

void DesignWindow::markerMoved()
{
    if (!m_updating)
        refresh();
}

int DesignWindow::markerIndex() const { return std::clamp(m_marker->value(), 0, int(m_frequencies.size()) - 1); }

double DesignWindow::markerFrequency() const { return m_frequencies[size_t(markerIndex())]; }

// ---------------------------------------------------------------- tuning

void DesignWindow::nodePressed(int index)
{
    m_dragSession = ++m_sessionCount;
    if (index > 0)
        selectElement(index - 1);
}

void DesignWindow::nodeDragged(int index, std::complex<double> gamma)
{
    if (m_dragSession == 0 || index < 0 || index > int(m_design.elements.size()))
        return;
    const QScopedValueRollback<bool> chartOnly(m_chartOnly, true);
    Design next = m_design;
    if (index == 0) {
        if (!std::holds_alternative<ImpedanceLoad>(next.load))
            return;
        next.load = loadAt(gamma, next.z0);
        changeDesign(
            next, [] { return tr("拖动负载"); }, m_dragSession);
        return;
    }
    const double f = markerFrequency();
    const auto states = chainStates(m_design, f);
    if (int(states.size()) <= index)
        return;
    const auto tuned
        = tunedElement(m_design.elements[index - 1], states[index - 1], gamma, f, m_design.z0, m_design.f0);
    if (!tuned)
        return;
    next.elements[index - 1] = *tuned;
    changeDesign(
        next, [kind = tuned->kind] { return tr("调整%1").arg(tr(info(kind).caption)); }, m_dragSession);
}

void DesignWindow::nodeReleased(int)
{
    m_dragSession = 0;
    flushPanels();
}

// One move of a drag: the chain evaluated at the marker and the chart's scene
// built again; everything else waits for the panels' timer.
void DesignWindow::refreshChartOnly()
{
    m_updating = true;
    refreshScene(chainStates(m_design, markerFrequency()));
    m_updating = false;
    m_panelsTimer.start();
}

void DesignWindow::flushPanels()
{
    if (m_panelsTimer.isActive() || m_chartTimer.isActive())
        refresh();
}

void DesignWindow::refreshChartLater()
{
    m_updating = true;
    refreshScene(chainStates(m_design, markerFrequency()));
    refreshPlot();
    m_updating = false;
}

bool DesignWindow::chartPending() const { return m_chartTimer.isActive() || m_view->preparing(); }

bool DesignWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow keys over the chart move the frequency marker.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            m_marker->setValue(m_marker->value() + (key->key() == Qt::Key_Right ? 1 : -1));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- showing

namespace {

// A sweep longer than this, arriving with a measurement, is drawn after the design takes it.
constexpr std::size_t longSweep = 4096;

} // namespace

void DesignWindow::refresh()
{
    if (m_chartOnly) {
        refreshChartOnly();
        return;
    }
    m_panelsTimer.stop();
    m_updating = true;
    refreshInputs();
    refreshChain();
    m_marker->setRange(0, int(m_frequencies.size()) - 1);
    const double f = markerFrequency();
    m_markerLabel->setText(QStringLiteral("f = %1").arg(qs(formatEngineering(f, "Hz", 6))));
    const auto states = chainStates(m_design, f);
    std::vector<NodeValues> values;
    values.reserve(states.size());
    for (const NodeState &s : states)
        values.push_back(nodeValues(s, m_design.z0));
    refreshNodes(values);
    m_match->setDesign(m_design);
    if (m_chartLater && m_frequencies.size() > longSweep) {
        m_chartTimer.start();
    } else {
        m_chartTimer.stop();
        refreshScene(states);
        refreshPlot();
    }
    refreshFormula(states);
    m_removeAction->setEnabled(m_selected >= 0);
    refreshTitle();
    m_updating = false;
}

namespace {

// Setting a spin box's value rounds it through its text: costly, and done
// only when the value changes.
void showValue(QDoubleSpinBox *box, double v)
{
    if (box->value() != v)
        box->setValue(v);
}

} // namespace

void DesignWindow::refreshInputs()
{
    const QSignalBlocker b1(m_loadR), b2(m_loadX), b3(m_z0), b4(m_f0), b5(m_start), b6(m_stop), b7(m_points);
    const auto *load = std::get_if<ImpedanceLoad>(&m_design.load);
    m_loadR->setEnabled(load);
    m_loadX->setEnabled(load);
    if (load) {
        showValue(m_loadR, load->r);
        showValue(m_loadX, load->x);
    }
    showValue(m_z0, m_design.z0);
    showValue(m_f0, m_design.f0);
    showValue(m_start, m_design.sweep.start);
    showValue(m_stop, m_design.sweep.stop);
    m_points->setValue(m_design.sweep.points);
    refreshMeasured();
}

void DesignWindow::refreshChain()
{
    const auto &els = m_design.elements;
    // Rows are rebuilt only when the kinds change, so that a box being edited
    // or turned with the wheel keeps its focus.
    bool same = m_chain->rowCount() == int(els.size());
    for (int r = 0; same && r < int(els.size()); ++r)
        same = m_chain->item(r, 0) && m_chain->item(r, 0)->data(Qt::UserRole).toInt() == int(els[r].kind);
    if (!same) {
        m_chain->setRowCount(0);
        m_chain->setRowCount(int(els.size()));
        for (int r = 0; r < int(els.size()); ++r) {
            const Element &e = els[r];
            auto *item = new QTableWidgetItem(tr(info(e.kind).caption));
            item->setData(Qt::UserRole, int(e.kind));
            item->setForeground(info(e.kind).colour);
            m_chain->setItem(r, 0, item);
            auto *value = new EngineeringSpinBox(m_chain);
            value->setObjectName(QStringLiteral("value%1").arg(r + 1));
            value->setRange(0.0, 1e15);
            m_chain->setCellWidget(r, 1, value);
            connect(value, &QDoubleSpinBox::valueChanged, this, [this, r] { elementEdited(r); });
            if (!e.isLumped()) {
                auto *z0 = new EngineeringSpinBox(m_chain);
                z0->setObjectName(QStringLiteral("z0_%1").arg(r + 1));
                z0->setRange(1e-3, 1e9);
                z0->setUnit(QStringLiteral("Ω"), true);
                auto *unit = new QComboBox(m_chain);
                unit->setObjectName(QStringLiteral("unit%1").arg(r + 1));
                unit->addItems({tr("波长 λ"), tr("度 °"), tr("米 m")});
                auto *velocity = new EngineeringSpinBox(m_chain);
                velocity->setObjectName(QStringLiteral("velocity%1").arg(r + 1));
                velocity->setRange(1e-3, 1.0);
                velocity->setUnit(QString(), false);
                velocity->setZeroStep(0.01);
                m_chain->setCellWidget(r, 2, z0);
                m_chain->setCellWidget(r, 3, unit);
                m_chain->setCellWidget(r, 4, velocity);
                connect(z0, &QDoubleSpinBox::valueChanged, this, [this, r] { elementEdited(r); });
                connect(unit, &QComboBox::currentIndexChanged, this, [this, r] { elementEdited(r); });
                connect(velocity, &QDoubleSpinBox::valueChanged, this, [this, r] { elementEdited(r); });
            }
        }
    }
    for (int r = 0; r < int(els.size()); ++r) {
        const Element &e = els[r];
        auto *value = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(r, 1));
        const QSignalBlocker block(value);
        if (e.isLumped()) {
            setValueUnit(value, e.kind);
            showValue(value, e.value);
            continue;
        }
        setLengthUnit(value, e.unit);
        showValue(value, e.length);
        auto *z0 = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(r, 2));
        auto *unit = qobject_cast<QComboBox *>(m_chain->cellWidget(r, 3));
        auto *velocity = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(r, 4));
        const QSignalBlocker b1(z0), b2(unit), b3(velocity);
        showValue(z0, lineImpedance(e, m_design.z0));
        if (unit->currentIndex() != int(e.unit))
            unit->setCurrentIndex(int(e.unit));
        showValue(velocity, e.velocity);
        velocity->setEnabled(e.unit == LengthUnit::Metre);
    }
    const QSignalBlocker block(m_chain);
    if (m_selected >= 0)
        m_chain->selectRow(m_selected);
    else
        m_chain->clearSelection();
}

void DesignWindow::refreshNodes(const std::vector<NodeValues> &values)
{
    m_nodes->setRowCount(int(values.size()));
    const double z0 = m_design.z0;
    bool changed = false;
    for (int r = 0; r < int(values.size()); ++r) {
        const NodeValues &v = values[r];
        const QStringList cells = {
            r == 0 ? tr("负载") : QString::number(r),
            qs(formatComplex(v.z, 5)),
            qs(formatComplex(v.zNormalized(z0), 4)),
            qs(formatComplex(v.yNormalized(z0), 4)),
            QStringLiteral("%1 ∠ %2°").arg(qs(formatNumber(v.magnitude(), 4)), qs(formatNumber(v.angleDegrees(), 4))),
            qs(formatNumber(v.vswr, 4)),
            qs(formatNumber(v.returnLossDb, 4)),
            qs(formatNumber(v.q, 4)),
        };
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem *item = m_nodes->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_nodes->setItem(r, c, item);
            }
            if (item->text() != cells[c]) {
                // Each cell's own notice would make the view fit its columns
                // to their contents again, laying out every cell's text each
                // time: the table is told once, below.
                const QSignalBlocker quiet(m_nodes->model());
                item->setText(cells[c]);
                changed = true;
            }
        }
    }
    if (changed && !values.empty()) {
        QAbstractItemModel *model = m_nodes->model();
        emit model->dataChanged(
            model->index(0, 0), model->index(int(values.size()) - 1, model->columnCount() - 1), {Qt::DisplayRole});
    }
}

void DesignWindow::refreshScene(const std::vector<NodeState> &states)
{
    ChartScene scene;
    const double f = markerFrequency();
    const double z0 = m_design.z0;
    for (int k = 1; k < int(states.size()); ++k) {
        const Element &e = m_design.elements[k - 1];
        scene.paths.push_back({elementPath(e, states[k - 1], f, z0, m_design.f0), info(e.kind).colour});
    }
    for (int k = 0; k < int(states.size()); ++k)
        scene.nodes.push_back(
            {states[k].reflection(z0), k, k == 0 ? QColor() : info(m_design.elements[k - 1].kind).colour});
    // The sweep is evaluated again only when the design changes, not when the
    // marker moves (a sweep may have a million points).
    if (!m_traceValid || m_traceDesign != m_design) {
        m_trace = inputReflection(m_design, m_frequencies);
        m_traceDesign = m_design;
        m_traceValid = true;
    }
    scene.trace.points = m_trace;
    if (!states.empty())
        scene.marker = states.back().reflection(z0);
    scene.selectedNode = m_selected >= 0 && m_selected + 1 < int(states.size()) ? m_selected + 1 : -1;
    measuredScene(scene);
    addPreview(scene, states);
    m_view->setScene(std::move(scene));
}

QString DesignWindow::formulaText() const { return m_formula->text(); }

void DesignWindow::setFormula(const QString &html)
{
    if (m_formula->text() != html)
        m_formula->setText(html);
}

void DesignWindow::refreshFormula(const std::vector<NodeState> &states)
{
    const double z0 = m_design.z0;
    const double f = markerFrequency();
    const double w = twoPi * f;
    auto n = [](double v) { return qs(formatNumber(v, 5)); };
    auto c = [](const Immittance &v) { return qs(formatComplex(v, 5)); };
    QStringList lines;
    const QString at = tr("Z0 = %1 Ω，f = %2").arg(n(z0), qs(formatEngineering(f, "Hz", 6)));
    if (m_selected < 0 || m_selected + 1 >= int(states.size())) {
        if (states.empty()) {
            setFormula(tr("负载在此频率没有数值。"));
            return;
        }
        const NodeValues v = nodeValues(states[0], z0);
        lines << tr("负载：") + at;
        lines << QStringLiteral("z = Z/Z0 = %1").arg(c(v.zNormalized(z0)));
        lines << QStringLiteral("Γ = (z − 1)/(z + 1) = %1 ∠ %2°").arg(n(v.magnitude()), n(v.angleDegrees()));
        lines << tr("选择一个元件，看它的公式。");
        setFormula(lines.join(QStringLiteral("<br>")));
        return;
    }
    const Element &e = m_design.elements[m_selected];
    const NodeValues out = nodeValues(states[m_selected], z0);
    const NodeValues in = nodeValues(states[m_selected + 1], z0);
    lines << tr("<b>%1 %2</b>：%3").arg(m_selected + 1).arg(tr(info(e.kind).caption), at);
    const QString zIn = c(in.zNormalized(z0)), yIn = c(in.yNormalized(z0));
    const QString zOut = c(out.zNormalized(z0)), yOut = c(out.yNormalized(z0));
    switch (e.kind) {
    case ElementKind::SeriesR:
        lines << QStringLiteral("z′ = z + R/Z0 = (%1) + %2 = %3").arg(zOut, n(e.value / z0), zIn);
        break;
    case ElementKind::SeriesL:
        lines << QStringLiteral("ωL = %1 Ω").arg(n(w * e.value));
        lines << QStringLiteral("z′ = z + jωL/Z0 = (%1) + j%2 = %3").arg(zOut, n(w * e.value / z0), zIn);
        break;
    case ElementKind::SeriesC:
        lines << QStringLiteral("1/(ωC) = %1 Ω").arg(n(1.0 / (w * e.value)));
        lines << QStringLiteral("z′ = z − j/(ωC·Z0) = (%1) − j%2 = %3").arg(zOut, n(1.0 / (w * e.value * z0)), zIn);
        break;
    case ElementKind::ShuntR:
        lines << QStringLiteral("y′ = y + Z0/R = (%1) + %2 = %3").arg(yOut, n(z0 / e.value), yIn);
        break;
    case ElementKind::ShuntL:
        lines << QStringLiteral("y′ = y − jZ0/(ωL) = (%1) − j%2 = %3").arg(yOut, n(z0 / (w * e.value)), yIn);
        break;
    case ElementKind::ShuntC:
        lines << QStringLiteral("y′ = y + jωC·Z0 = (%1) + j%2 = %3").arg(yOut, n(w * e.value * z0), yIn);
        break;
    case ElementKind::Line: {
        const double zc = lineImpedance(e, z0);
        const double theta = electricalLength(e, f, m_design.f0);
        lines << tr("Zc = %1 Ω，βl = %2°").arg(n(zc), n(theta * 360.0 / twoPi));
        lines << QStringLiteral("z<sub>c</sub> = Z/Zc = %1").arg(c(out.zNormalized(zc)));
        lines << QStringLiteral("z<sub>c</sub>′ = (z<sub>c</sub> + j tan βl)/(1 + j z<sub>c</sub> tan βl) = %1")
                     .arg(c(in.zNormalized(zc)));
        lines << QStringLiteral("z′ = z<sub>c</sub>′·Zc/Z0 = %1").arg(zIn);
        break;
    }
    case ElementKind::OpenStub:
    case ElementKind::ShortStub: {
        const double zc = lineImpedance(e, z0);
        const double theta = electricalLength(e, f, m_design.f0);
        const bool open = e.kind == ElementKind::OpenStub;
        const double t = open ? std::tan(theta) : -1.0 / std::tan(theta);
        lines << tr("Zc = %1 Ω，βl = %2°").arg(n(zc), n(theta * 360.0 / twoPi));
        const double b = z0 / zc * t;
        lines << QStringLiteral("y′ = y %1 = (%2) %3 j%4 = %5")
                     .arg(open ? QStringLiteral("+ j(Z0/Zc)·tan βl") : QStringLiteral("− j(Z0/Zc)·cot βl"), yOut,
                         b < 0 ? QStringLiteral("−") : QStringLiteral("+"), n(std::abs(b)), yIn);
        break;
    }
    }
    lines << tr("|Γ′| = %1，VSWR = %2").arg(n(in.magnitude()), n(in.vswr));
    setFormula(lines.join(QStringLiteral("<br>")));
}

void DesignWindow::refreshTitle()
{
    const QString name = m_path.isEmpty() ? tr("未命名") : QFileInfo(m_path).fileName();
    setWindowTitle(tr("%1[*] — 匹配设计").arg(name));
    setWindowModified(!m_undo->isClean());
}

// ---------------------------------------------------------------- files

bool DesignWindow::unattended() const
{
    return property("unattended").toBool() || (qApp && qApp->property("designUnattended").toBool());
}

QMessageBox::StandardButton DesignWindow::ask(const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton fallback, QMessageBox::StandardButton unattendedAnswer)
{
    if (unattended())
        return buttons.testFlag(unattendedAnswer) ? unattendedAnswer : fallback;
    return QMessageBox::question(this, tr("匹配设计"), text, buttons, fallback);
}

void DesignWindow::inform(const QString &text)
{
    m_lastMessage = text;
    statusBar()->showMessage(text, 10000);
    if (!unattended())
        QMessageBox::warning(this, tr("匹配设计"), text);
}

QString DesignWindow::chooseFile(const QString &caption, const QString &filter, bool save, const QString &suffix)
{
    const QVariant given = property("nextFile");
    if (given.isValid()) {
        setProperty("nextFile", QVariant());
        return given.toString();
    }
    if (unattended())
        return {};
    QSettings settings(QStringLiteral("smithchart"), QStringLiteral("smithchart"));
    const QString folder = settings.value(QStringLiteral("design/folder"), QDir::homePath()).toString();
    QFileDialog dialog(this, caption, folder, filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    settings.setValue(QStringLiteral("design/folder"), QFileInfo(path).absolutePath());
    return path;
}

bool DesignWindow::maybeSave()
{
    if (m_undo->isClean())
        return true;
    switch (ask(tr("设计已修改。保存更改吗？"), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void DesignWindow::newDesign()
{
    if (!maybeSave())
        return;
    m_undo->clear();
    m_path.clear();
    m_selected = -1;
    setDesignFromStack(Design{});
    m_undo->setClean();
    removeRecovery();
    refresh();
}

void DesignWindow::open()
{
    if (!maybeSave())
        return;
    const QString path = chooseFile(tr("打开设计"), tr("匹配设计 (*.json);;所有文件 (*)"), false, QString());
    if (!path.isEmpty())
        openFile(path);
}

bool DesignWindow::openFile(const QString &path)
{
    const DesignReadResult r = readDesignFile(QFile::encodeName(path).toStdString());
    if (!r.ok) {
        inform(qs(r.error));
        return false;
    }
    if (const auto *m = std::get_if<MeasuredLoad>(&r.design.load)) {
        // The measurement is read in the background; the design opens once it is there.
        const QString designPath = QFileInfo(path).absoluteFilePath();
        const QString file = QFileInfo(
            QFile::decodeName(measuredFilePath(m->path, QFile::encodeName(designPath).toStdString()).c_str()))
                                 .absoluteFilePath();
        Design d = r.design;
        std::get<MeasuredLoad>(d.load).path = QFile::encodeName(file).toStdString();
        openMeasuredFile(file, m->port);
        m_onRead = [this, d, designPath](const QString &, std::shared_ptr<const touchstone::Network>) {
            Design read = d;
            if (auto error = fillMeasured(read)) {
                inform(*error);
                return;
            }
            if (auto p = designProblem(read)) {
                inform(qs(QFile::encodeName(designPath).toStdString() + ": " + p->text()));
                return;
            }
            adoptOpened(designPath, read);
        };
        return true;
    }
    adoptOpened(path, r.design);
    return true;
}

void DesignWindow::adoptOpened(const QString &path, const Design &d)
{
    m_undo->clear();
    m_path = QFileInfo(path).absoluteFilePath();
    m_selected = -1;
    setDesignFromStack(d);
    m_undo->setClean();
    removeRecovery();
    addRecent(m_path);
    refresh();
}

bool DesignWindow::save() { return m_path.isEmpty() ? saveAs() : saveTo(m_path); }

bool DesignWindow::saveAs()
{
    const QString path = chooseFile(tr("保存设计"), tr("匹配设计 (*.json)"), true, QStringLiteral("json"));
    return !path.isEmpty() && saveTo(path);
}

bool DesignWindow::saveTo(const QString &path)
{
    // A measured load's file is named relative to the design file's folder.
    Design saved = m_design;
    if (auto *m = std::get_if<MeasuredLoad>(&saved.load)) {
        const QString file = QFile::decodeName(m->path.c_str());
        m->path = QFile::encodeName(QDir(QFileInfo(path).absolutePath()).relativeFilePath(file)).toStdString();
    }
    std::string error;
    if (!saveDesignFile(saved, QFile::encodeName(path).toStdString(), error)) {
        inform(tr("保存失败：%1").arg(qs(error)));
        return false;
    }
    m_path = QFileInfo(path).absoluteFilePath();
    m_undo->setClean();
    removeRecovery();
    addRecent(m_path);
    refreshTitle();
    return true;
}

void DesignWindow::addRecent(const QString &path)
{
    QSettings settings(QStringLiteral("smithchart"), QStringLiteral("smithchart"));
    QStringList recent = settings.value(QStringLiteral("design/recentFiles")).toStringList();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > maxRecent)
        recent.removeLast();
    settings.setValue(QStringLiteral("design/recentFiles"), recent);
    refreshRecentMenu();
}

void DesignWindow::refreshRecentMenu()
{
    m_recentMenu->clear();
    QSettings settings(QStringLiteral("smithchart"), QStringLiteral("smithchart"));
    const QStringList recent = settings.value(QStringLiteral("design/recentFiles")).toStringList();
    for (const QString &path : recent) {
        QAction *a = m_recentMenu->addAction(QFileInfo(path).fileName());
        a->setToolTip(path);
        connect(a, &QAction::triggered, this, [this, path] {
            if (maybeSave())
                openFile(path);
        });
    }
    m_recentMenu->setEnabled(!recent.isEmpty());
}

void DesignWindow::nameUndoActions()
{
    auto named = [](const QString &prefix, const QString &step) {
        return step.isEmpty() ? prefix : prefix + QLatin1Char(' ') + step;
    };
    if (auto *undo = findChild<QAction *>(QStringLiteral("actionUndo")))
        undo->setText(named(tr("撤销(&U)"), m_undo->undoText()));
    if (auto *redo = findChild<QAction *>(QStringLiteral("actionRedo")))
        redo->setText(named(tr("重做(&R)"), m_undo->redoText()));
}

void DesignWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    for (int i = 0; i < m_undo->count(); ++i)
        static_cast<DesignCommand *>(const_cast<QUndoCommand *>(m_undo->command(i)))->retranslate();
    nameUndoActions();
    for (size_t i = 0; i < m_addActions.size() && i < std::size(kinds); ++i)
        m_addActions[i]->setToolTip(tr("添加%1").arg(tr(kinds[i].caption)));
    refresh();
}

void DesignWindow::closeEvent(QCloseEvent *event)
{
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    QSettings settings(QStringLiteral("smithchart"), QStringLiteral("smithchart"));
    settings.setValue(QStringLiteral("design/geometry"), saveGeometry());
    removeRecovery();
    event->accept();
}

// ---------------------------------------------------------------- recovery

QString DesignWindow::recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/smithchart/recovery");
}

QString DesignWindow::recoveryFile() const
{
    return recoveryFolder() + QStringLiteral("/design-%1.json").arg(QCoreApplication::applicationPid());
}

void DesignWindow::writeRecovery()
{
    if (m_undo->isClean())
        return;
    QDir().mkpath(recoveryFolder());
    std::string error;
    writeFileAtomically(QFile::encodeName(recoveryFile()).toStdString(), designToJson(m_design), error);
}

void DesignWindow::removeRecovery()
{
    m_recoveryTimer.stop();
    QFile::remove(recoveryFile());
}

void DesignWindow::cleanChanged()
{
    if (m_undo->isClean())
        removeRecovery();
    refreshTitle();
}

bool DesignWindow::offerRecovery()
{
    const QDir folder(recoveryFolder());
    const QStringList files = folder.entryList({QStringLiteral("design-*.json")}, QDir::Files, QDir::Name);
    static const QRegularExpression pidPattern(QStringLiteral("^design-(\\d+)\\.json$"));
    for (const QString &name : files) {
        const auto m = pidPattern.match(name);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        // A file of a process still running is that process's own.
        if (pid == QCoreApplication::applicationPid() || (::kill(pid_t(pid), 0) == 0 || errno != ESRCH))
            continue;
        const QString path = folder.filePath(name);
        const QFileInfo fi(path);
        const auto answer = ask(tr("上次的程序没有正常结束，留下了一个未保存的设计（%1）。恢复它吗？")
                                    .arg(QLocale::system().toString(fi.lastModified(), QLocale::ShortFormat)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes);
        const DesignReadResult r = readDesignFile(QFile::encodeName(path).toStdString());
        QFile::remove(path);
        if (answer != QMessageBox::Yes)
            continue;
        if (!r.ok) {
            inform(qs(r.error));
            continue;
        }
        m_undo->clear();
        m_path.clear();
        m_selected = -1;
        setDesignFromStack(Design{});
        m_undo->setClean();
        changeDesign(r.design, [] { return tr("恢复设计"); });
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- matching

QWidget *DesignWindow::buildMatchPanel()
{
    m_match = new MatchPanel(this);
    connect(m_match, &MatchPanel::previewChanged, this, [this] {
        if (!m_updating)
            refresh();
    });
    connect(m_match, &MatchPanel::thresholdChanged, this, [this] { refreshPlot(); });
    connect(m_match, &MatchPanel::applyRequested, this, &DesignWindow::applyMatch);
    return m_match;
}

// The chart above, the plot of the return loss below, the user sharing the
// height between them; the plot's choice of quantity joins the marker's row.
QWidget *DesignWindow::withResponsePlot(QWidget *chart, QHBoxLayout *controls)
{
    m_plot = new ResponsePlotView(this);
    m_plot->setObjectName(QStringLiteral("responsePlot"));
    m_plotQuantity = new QComboBox(this);
    m_plotQuantity->setObjectName(QStringLiteral("plotQuantity"));
    m_plotQuantity->addItems({tr("回波损耗 (dB)"), tr("驻波比")});
    m_plotQuantity->setToolTip(tr("圆图下方的曲线画什么"));
    controls->addWidget(m_plotQuantity);
    connect(m_plotQuantity, &QComboBox::currentIndexChanged, this, [this] { refreshPlot(); });
    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("chartSplitter"));
    split->addWidget(chart);
    split->addWidget(m_plot);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    split->setSizes({520, 170});
    return split;
}

void DesignWindow::applyMatch(const std::vector<Element> &elements, const QString &text)
{
    if (elements.empty())
        return;
    const int before = m_selected;
    Design next = withSolution(m_design, MatchSolution{elements});
    m_selected = int(next.elements.size()) - 1;
    if (!changeDesign(next, text))
        m_selected = before;
    refresh();
}

// The previewed solution's paths from the end of the chain at the marker's
// frequency, and its sweep; the painter draws both lighter, beneath the design.
void DesignWindow::addPreview(ChartScene &scene, const std::vector<NodeState> &states)
{
    const MatchSolution *solution = m_match->previewSolution();
    if (!solution || solution->elements.empty() || states.empty()) {
        m_previewValid = false;
        return;
    }
    const double f = markerFrequency();
    NodeState s = states.back();
    for (const Element &e : solution->elements) {
        scene.previewPaths.push_back({elementPath(e, s, f, m_design.z0, m_design.f0), info(e.kind).colour});
        s = applyElement(e, s, f, m_design.z0, m_design.f0);
    }
    const Design candidate = withSolution(m_design, *solution);
    if (!m_previewValid || m_previewDesign != candidate) {
        m_previewTrace = inputReflection(candidate, m_frequencies); // the solution keeps the load and the sweep
        m_previewDesign = candidate;
        m_previewValid = true;
    }
    scene.previewTrace.points = m_previewTrace;
    scene.previewTrace.colour = previewTraceColour;
}

void DesignWindow::refreshPlot()
{
    PlotKey key{m_design, m_previewValid ? std::optional<Design>(m_previewDesign) : std::nullopt, m_match->threshold(),
        m_plotQuantity->currentIndex()};
    if (m_plotKey && *m_plotKey == key)
        return;
    m_plotKey = std::move(key);
    ResponseData d;
    d.frequencies = m_frequencies; // a measured load's own, else the linear sweep
    d.f0 = m_design.f0;
    d.threshold = m_match->threshold();
    d.quantity = m_plotQuantity->currentIndex() == 1 ? ResponseQuantity::Vswr : ResponseQuantity::ReturnLoss;
    const auto magnitudes = [&](const std::vector<std::complex<double>> &gammas) {
        std::vector<double> out;
        if (gammas.size() == d.frequencies.size())
            for (const auto &g : gammas)
                out.push_back(std::abs(g));
        return out;
    };
    d.design = {magnitudes(m_traceValid ? m_trace : std::vector<std::complex<double>>{}), designcolours::trace};
    if (m_previewValid)
        d.preview = {magnitudes(m_previewTrace), previewPlotColour};
    m_plot->setData(std::move(d));
}

// ---------------------------------------------------------------- export

QString DesignWindow::tableText() const
{
    QStringList lines;
    QStringList header;
    for (int c = 0; c < m_nodes->columnCount(); ++c)
        header << m_nodes->horizontalHeaderItem(c)->text();
    lines << header.join('\t');
    for (int r = 0; r < m_nodes->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_nodes->columnCount(); ++c)
            row << (m_nodes->item(r, c) ? m_nodes->item(r, c)->text() : QString());
        lines << row.join('\t');
    }
    return lines.join('\n') + '\n';
}

void DesignWindow::paintReport(QPainter &p, const QRectF &page) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(page, Qt::white);
    const int rows = m_nodes->rowCount() + 1;
    const double rowHeight = page.width() / 45.0;
    const double tableHeight = rows * rowHeight + rowHeight;
    const double plotHeight = page.width() * reportPlotShare;
    const double side = std::max(10.0, std::min(page.width(), page.height() - tableHeight - plotHeight));
    const QRectF chartRect(page.left() + (page.width() - side) / 2, page.top(), side, side);
    ChartTransform t(chartRect);
    SmithChartPainter painter;
    painter.setOptions(m_view->options());
    painter.setScene(m_view->scene());
    painter.paint(p, t);
    // The table and the plot keep a margin of one row from the page's edges.
    const double margin = rowHeight;
    ResponsePlot::paint(
        p, QRectF(page.left() + margin, page.top() + side, page.width() - 2 * margin, plotHeight), m_plot->data());

    QFont font = p.font();
    font.setPixelSize(std::max(1, int(rowHeight * 0.6)));
    p.setFont(font);
    p.setPen(Qt::black);
    const int columns = m_nodes->columnCount();
    const double widths[] = {0.07, 0.19, 0.15, 0.15, 0.14, 0.09, 0.12, 0.09};
    double y = page.top() + side + plotHeight + rowHeight * 0.5;
    const double tableWidth = page.width() - 2 * margin;
    for (int r = -1; r < m_nodes->rowCount(); ++r) {
        double x = page.left() + margin;
        for (int c = 0; c < columns; ++c) {
            const double w = widths[c] * tableWidth;
            const QString text = r < 0 ? m_nodes->horizontalHeaderItem(c)->text()
                                       : (m_nodes->item(r, c) ? m_nodes->item(r, c)->text() : QString());
            p.drawText(QRectF(x, y, w, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
            x += w;
        }
        y += rowHeight;
        if (r < 0)
            p.drawLine(QPointF(page.left() + margin, y), QPointF(page.right() - margin, y));
    }
    p.restore();
}

QImage DesignWindow::chartImage(int size) const
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    SmithChartPainter painter;
    painter.setOptions(m_view->options());
    painter.setScene(m_view->scene());
    painter.paint(p, ChartTransform(QRectF(0, 0, size, size)));
    return image;
}

bool DesignWindow::exportTo(const QString &path)
{
    flushPanels(); // the table as the chart shows it, even in the middle of a drag
    const QString suffix = QFileInfo(path).suffix().toLower();
    const double width = 1600;
    const double height = width * (1 + reportPlotShare) + (m_nodes->rowCount() + 2) * width / 45.0;
    QSaveFile file(path);
    if (suffix != "png" && suffix != "svg" && suffix != "pdf") {
        inform(tr("导出失败：%1 不是 .png、.svg 或 .pdf 文件").arg(path));
        return false;
    }
    if (!file.open(QIODevice::WriteOnly)) {
        inform(tr("导出失败：%1：%2").arg(path, file.errorString()));
        return false;
    }
    bool ok = true;
    if (suffix == "png") {
        QImage image(int(width), int(height), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintReport(p, QRectF(0, 0, width, height));
        }
        ok = image.save(&file, "PNG");
    } else if (suffix == "svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(QSize(int(width), int(height)));
        svg.setViewBox(QRectF(0, 0, width, height));
        svg.setTitle(windowTitle().remove(QStringLiteral("[*]")));
        QPainter p;
        ok = p.begin(&svg);
        if (ok) {
            paintReport(p, QRectF(0, 0, width, height));
            p.end();
        }
    } else {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        pdf.setTitle(windowTitle().remove(QStringLiteral("[*]")));
        QPainter p;
        ok = p.begin(&pdf);
        if (ok) {
            const QRect r = p.viewport();
            paintReport(p, QRectF(r));
            p.end();
        }
    }
    if (!ok || !file.commit()) {
        file.cancelWriting();
        inform(tr("导出失败：%1").arg(path));
        return false;
    }
    return true;
}

void DesignWindow::exportReport()
{
    const QString path
        = chooseFile(tr("导出圆图与节点表"), tr("图片 (*.png);;SVG (*.svg);;PDF (*.pdf)"), true, QStringLiteral("png"));
    if (!path.isEmpty())
        exportTo(path);
}

bool DesignWindow::exportTouchstone(const QString &path)
{
    const auto &frequencies = m_frequencies;
    const auto reflections = inputReflection(m_design, frequencies);
    if (reflections.size() != frequencies.size()) {
        inform(tr("导出失败：负载在扫频范围内没有数值"));
        return false;
    }
    const std::string text
        = touchstoneOnePort(frequencies, reflections, m_design.z0, {"smithchart matching design: input reflection"});
    std::string error;
    if (!writeFileAtomically(QFile::encodeName(path).toStdString(), text, error)) {
        inform(tr("导出失败：%1").arg(qs(error)));
        return false;
    }
    return true;
}

void DesignWindow::exportSweep()
{
    const QString path = chooseFile(tr("导出 Touchstone"), tr("Touchstone (*.s1p)"), true, QStringLiteral("s1p"));
    if (!path.isEmpty())
        exportTouchstone(path);
}

bool DesignWindow::printTo(const QString &pdfPath)
{
    flushPanels();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    QPainter p;
    if (!p.begin(&printer)) {
        inform(tr("打印失败：%1").arg(pdfPath));
        return false;
    }
    paintReport(p, QRectF(p.viewport()));
    p.end();
    return true;
}

void DesignWindow::print()
{
    const QVariant given = property("nextFile");
    if (given.isValid()) {
        setProperty("nextFile", QVariant());
        printTo(given.toString());
        return;
    }
    if (unattended())
        return;
    flushPanels();
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *pr) {
        QPainter p(pr);
        paintReport(p, QRectF(p.viewport()));
    });
    preview.exec();
}

void DesignWindow::copyChart()
{
    flushPanels();
    QGuiApplication::clipboard()->setImage(chartImage(800));
}

void DesignWindow::copyTable()
{
    flushPanels();
    QGuiApplication::clipboard()->setText(tableText());
}

} // namespace smith
