/*
 * Hosts a matching design or an amplifier design held by one DesignDocument. It builds the chart
 * pane, a side tab widget (design panel, match panel, amplifier panel), the actions, the menus and
 * a status bar. The document's signals drive `refreshAll`, which redraws every view from the
 * document. `m_updating` stops signals that views raise during that redraw from starting it again.
 * Two single-shot timers defer work: the panels during a chart drag, the chart for long measured
 * sweeps; `flushPanels` forces both. File, export and print commands go through `m_prompter`,
 * which can be swapped. `send` passes the marker's point to the main window through `m_mainLink`.
 */
#include "designwindow.h"

#include "designtext.h"

#include "amplifierpanel.h"
#include "chaineditor.h"
#include "designchartpane.h"
#include "designhelp.h"
#include "designpanel.h"
#include "designreport.h"
#include "language.h"
#include "matchpanel.h"
#include "program_zoom.h"
#include "prompter.h"
#include "responseplot.h"
#include "settings_keys.h"
#include "smithchartview.h"
#include "text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoStack>

namespace smith {

using namespace design;

namespace {

// A sweep longer than this, arriving with a measurement, is drawn after the design takes it.
constexpr std::size_t longSweep = 4096;

QString qs(const std::string &s) { return QString::fromStdString(s); }

} // namespace

// The document is created first because every panel is built on it. The panels must exist before
// `buildActions`, which reaches `chainTable()` and `chartView()` through them.
DesignWindow::DesignWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_document(new DesignDocument(this))
    , m_prompter(&dialogPrompter())
{
    setObjectName(QStringLiteral("Design"));
    // Closing only hides the window; it is not deleted on close, so its document and state
    // survive.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);

    m_match = new MatchPanel(this);
    m_chart = new DesignChartPane(m_document, m_match, this);
    m_panel = new DesignPanel(m_document, this);
    auto *panelScroll = new QScrollArea(this);
    panelScroll->setWidget(m_panel);
    panelScroll->setWidgetResizable(true);
    panelScroll->setMinimumWidth(420);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_chart);
    m_sideTabs = new QTabWidget(this);
    m_sideTabs->setObjectName(QStringLiteral("sideTabs"));
    m_sideTabs->setDocumentMode(true);
    // The tab indices matter: 0 is the design panel, 1 the match panel and 2 the amplifier panel.
    // `showKind` and `changeEvent` refer to them by these numbers.
    m_sideTabs->addTab(panelScroll, tr("设计"));
    m_sideTabs->addTab(m_match, tr("匹配"));
    m_panelScroll = panelScroll;
    m_amplifier = new AmplifierPanel(m_document, this);
    m_amplifier->setPrompter(m_prompter);
    auto *amplifierScroll = new QScrollArea(this);
    amplifierScroll->setObjectName(QStringLiteral("amplifierScroll"));
    amplifierScroll->setWidget(m_amplifier);
    amplifierScroll->setWidgetResizable(true);
    m_amplifierScroll = amplifierScroll;
    m_sideTabs->addTab(amplifierScroll, tr("放大器"));
    // The amplifier tab starts hidden. `showKind` shows it, and hides tab 0, once the document
    // holds an amplifier.
    m_sideTabs->setTabVisible(2, false);
    m_chart->setAmplifierPanel(m_amplifier);
    splitter->addWidget(m_sideTabs);
    // The chart is round: beyond its height, width serves the tables beside it better.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({480, 620});
    setCentralWidget(splitter);

    // `buildMenus` looks actions up by object name among this window's descendants, so
    // `buildActions` must run before it.
    buildActions();
    buildMenus();
    buildStatus();

    connect(m_match, &MatchPanel::previewChanged, this, [this] {
        // Ignores preview changes raised while `refreshAll` is already setting the views, so it
        // never re-enters itself.
        if (!m_updating)
            refreshAll();
    });
    connect(m_match, &MatchPanel::thresholdChanged, m_chart, &DesignChartPane::refreshPlot);
    connect(m_amplifier, &AmplifierPanel::viewChanged, this, [this] {
        if (!m_updating)
            refreshAll();
    });
    connect(m_match, &MatchPanel::applyRequested, this, &DesignWindow::applyMatch);
    // When a drag ends, the refreshes deferred during it run at once.
    connect(m_chart, &DesignChartPane::dragEnded, this, &DesignWindow::flushPanels);
    connect(m_chart, &DesignChartPane::notice, this,
        [this](const QString &text) { statusBar()->showMessage(text, 10000); });

    connect(m_document, &DesignDocument::changed, this, &DesignWindow::documentChanged);
    connect(m_document, &DesignDocument::modifiedChanged, this, &DesignWindow::refreshTitle);
    connect(m_document, &DesignDocument::pathChanged, this, &DesignWindow::refreshTitle);
    connect(m_document, &DesignDocument::message, this, &DesignWindow::inform);
    connect(m_document, &DesignDocument::recentFilesChanged, this, &DesignWindow::refreshRecentMenu);
    connect(m_document, &DesignDocument::notice, this, [this](const QString &text) { statusBar()->showMessage(text); });
    // Asked which port of a multi-port Touchstone file to use as the load. The items are listed in
    // port order, and the chooser's 0-based index plus one is returned as the port number.
    m_document->setPortChooser([this](const QString &file, const touchstone::Network &network) {
        QStringList items;
        bool commented = false;
        for (int i = 0; i < network.ports; ++i) {
            // A port with no reference impedance of its own is shown as 50 Ω.
            const double ref = i < int(network.references.size()) ? network.references[size_t(i)] : 50.0;
            const QString said = commentedImpedanceText(network, i + 1);
            items << (said.isEmpty()
                    ? tr("S%1%1（参考阻抗 %2 Ω）").arg(i + 1).arg(qs(formatNumber(ref, 6)))
                    : tr("S%1%1（参考阻抗 %2 Ω；注释写作 %3）").arg(i + 1).arg(qs(formatNumber(ref, 6)), said));
            commented = commented || !said.isEmpty();
        }
        QString question
            = tr("%1 有 %2 个端口。用哪个端口的反射作为负载？").arg(QFileInfo(file).fileName()).arg(network.ports);
        // The note about commented impedances is added once, however many ports have one.
        if (commented)
            question += QLatin1Char('\n')
                + tr("文件的注释写有别的端口阻抗；数据按选项行的参考阻抗读取，这是 Touchstone 格式的规定。");
        return m_prompter->choice(this, tr("选择端口"), question, items) + 1;
    });

    m_panelsTimer.setSingleShot(true);
    // A zero-interval single-shot timer runs `refreshAll` at the next event-loop pass. Restarted
    // on every drag move, it gathers a burst of moves into one refresh of the panels.
    m_panelsTimer.setInterval(0);
    connect(&m_panelsTimer, &QTimer::timeout, this, [this] { refreshAll(); });
    m_chartTimer.setSingleShot(true);
    // Lets the rest of the window update before a long sweep's chart and plot are drawn.
    m_chartTimer.setInterval(1);
    connect(&m_chartTimer, &QTimer::timeout, this, [this] {
        m_chart->refreshChart();
        m_chart->refreshPlot();
    });

    // `restoreGeometry` fails when nothing was saved, and the window then opens at 1100 × 720.
    if (!restoreGeometry(QSettings().value(QLatin1String(settingsKeys::designGeometry)).toByteArray())) {
        resize(1100, 720);
    } else if (const QScreen *shown = screen()) {
        // No larger than the screen's free area, whatever the file said.
        const QSize free = shown->availableGeometry().size();
        if (width() > free.width() || height() > free.height())
            resize(size().boundedTo(free).expandedTo(minimumSizeHint()));
    }
    refreshAll();
}

DesignWindow::~DesignWindow()
{
    // Taken down, the window hides its parts, and a box with a value still
    // being typed gives it up then: nothing of this window may hear it.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    m_document->disconnect(this);
}

void DesignWindow::setPrompter(Prompter *prompter)
{
    // A null prompter brings back the dialog prompter. The amplifier panel is given the same
    // prompter so that both ask through one.
    m_prompter = prompter ? prompter : &dialogPrompter();
    m_amplifier->setPrompter(m_prompter);
}

SmithChartView *DesignWindow::chartView() const { return m_chart->chartView(); }
QTableWidget *DesignWindow::chainTable() const { return m_panel->chainTable(); }
QTableWidget *DesignWindow::nodeTable() const { return m_panel->nodeTable(); }
QSlider *DesignWindow::markerSlider() const { return m_chart->markerSlider(); }
ResponsePlotView *DesignWindow::responsePlot() const { return m_chart->responsePlot(); }
QString DesignWindow::formulaText() const
{
    return m_document->isAmplifier() ? m_amplifier->formulaText() : m_panel->formulaText();
}
// True while a deferred chart redraw is waiting or the chart view is still preparing.
bool DesignWindow::chartPending() const { return m_chartTimer.isActive() || chartView()->preparing(); }

void DesignWindow::buildActions()
{
    // Each action is owned by the window and added to it, so its shortcut works even when no menu
    // shows it. A null caption leaves the text to be set elsewhere, as `nameElementActions` does
    // for the element kinds.
    auto make = [this](const char *name, const char *caption, QKeySequence key = {}) {
        auto *a = new QAction(this);
        if (caption)
            designCaption(a, caption);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        addAction(a);
        return a;
    };
    connect(make("actionNew", QT_TRANSLATE_NOOP("smith::DesignWindow", "新建(&N)"), QKeySequence::New),
        &QAction::triggered, this, &DesignWindow::newDesign);
    connect(make("actionNewAmplifier", QT_TRANSLATE_NOOP("smith::DesignWindow", "新建放大器(&A)")), &QAction::triggered,
        this, &DesignWindow::newAmplifier);
    auto *conjugate = make("actionConjugateMatch", QT_TRANSLATE_NOOP("smith::DesignWindow", "共轭匹配"));
    designCaption(conjugate, QT_TRANSLATE_NOOP("smith::DesignWindow", "ΓS、ΓL 取同时共轭匹配（器件无条件稳定时）"),
        CaptionRole::ToolTip);
    connect(conjugate, &QAction::triggered, this, &DesignWindow::conjugateMatch);
    connect(make("actionOpen", QT_TRANSLATE_NOOP("smith::DesignWindow", "打开(&O)…"), QKeySequence::Open),
        &QAction::triggered, this, &DesignWindow::open);
    connect(make("actionSave", QT_TRANSLATE_NOOP("smith::DesignWindow", "保存(&S)"), QKeySequence::Save),
        &QAction::triggered, this, &DesignWindow::save);
    connect(make("actionSaveAs", QT_TRANSLATE_NOOP("smith::DesignWindow", "另存为(&A)…"), QKeySequence::SaveAs),
        &QAction::triggered, this, &DesignWindow::saveAs);
    connect(make("actionExport", QT_TRANSLATE_NOOP("smith::DesignWindow", "导出(&E)…")), &QAction::triggered, this,
        &DesignWindow::exportReport);
    connect(make("actionExportTouchstone", QT_TRANSLATE_NOOP("smith::DesignWindow", "导出 Touchstone(&T)…")),
        &QAction::triggered, this, &DesignWindow::exportSweep);
    connect(make("actionPrint", QT_TRANSLATE_NOOP("smith::DesignWindow", "打印(&P)…"), QKeySequence::Print),
        &QAction::triggered, this, &DesignWindow::print);
    connect(make("actionClose", QT_TRANSLATE_NOOP("smith::DesignWindow", "关闭(&C)"), QKeySequence::Close),
        &QAction::triggered, this, &QWidget::close);

    QUndoStack *undoStack = m_document->undoStack();
    // The stack's action would name itself in the stack's own wording. `nameUndoActions` renames
    // it whenever the step text changes.
    QAction *undo = undoStack->createUndoAction(this, tr("撤销(&U)"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    // Named again after the stack's own naming, with the prefix in the language shown.
    connect(undoStack, &QUndoStack::undoTextChanged, this, &DesignWindow::nameUndoActions);
    connect(undoStack, &QUndoStack::redoTextChanged, this, &DesignWindow::nameUndoActions);
    undo->setShortcut(QKeySequence::Undo);
    addAction(undo);
    QAction *redo = undoStack->createRedoAction(this, tr("重做(&R)"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcut(QKeySequence::Redo);
    addAction(redo);
    connect(make("actionCopyChart", QT_TRANSLATE_NOOP("smith::DesignWindow", "复制圆图(&C)")), &QAction::triggered,
        this, [this] { QGuiApplication::clipboard()->setImage(report().chartImage(800)); });
    connect(make("actionCopyTable", QT_TRANSLATE_NOOP("smith::DesignWindow", "复制表格(&T)")), &QAction::triggered,
        this, [this] { QGuiApplication::clipboard()->setText(tableText()); });

    for (const KindInfo &k : elementKinds()) {
        QAction *a = make(k.action, nullptr);
        a->setToolTip(tr("添加%1").arg(kindNoun(k.kind)));
        const ElementKind kind = k.kind;
        // The kind is captured by value so that each action adds its own kind.
        connect(a, &QAction::triggered, this, [this, kind] { addElement(kind); });
        m_addActions.push_back(a);
    }
    nameElementActions();
    m_removeAction
        = make("actionRemoveElement", QT_TRANSLATE_NOOP("smith::DesignWindow", "删除元件(&D)"), QKeySequence::Delete);
    // The Delete shortcut is limited to the widgets this action is added to and their children,
    // one of them being the chain table.
    m_removeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    chainTable()->addAction(m_removeAction);
    connect(m_removeAction, &QAction::triggered, this, &DesignWindow::removeSelected);
    connect(make("actionResetView", QT_TRANSLATE_NOOP("smith::DesignWindow", "复原视图(&R)"),
                QKeySequence(Qt::CTRL | Qt::Key_0)),
        &QAction::triggered, chartView(), &SmithChartView::resetView);
    // The program's zoom steps, as in the main window: every window and menu
    // grows or shrinks. The chart's own zoom is the wheel's (Ctrl+0 resets it).
    auto zoomKeys = [](std::initializer_list<QKeySequence> keys, QKeySequence::StandardKey standard) {
        // Merges the explicit keys with the platform's standard bindings, in that order, dropping
        // empty and repeated sequences. If the standard zoom-in binding is also Ctrl++, it is kept
        // only once.
        QList<QKeySequence> unique;
        for (const QKeySequence &k : QList<QKeySequence>(keys) + QKeySequence::keyBindings(standard))
            if (!k.isEmpty() && !unique.contains(k))
                unique.append(k);
        return unique;
    };
    QAction *zoomIn = make("actionZoomIn", QT_TRANSLATE_NOOP("smith::DesignWindow", "放大(&I)"));
    zoomIn->setShortcuts(
        zoomKeys({QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                     QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))},
            QKeySequence::ZoomIn));
    // Each step multiplies or divides the program-wide zoom by the same factor, so one step in and
    // one out return to where they began; reset sets it to 1.0.
    connect(zoomIn, &QAction::triggered, this, [] { setProgramZoom(programZoom() * ProgramZoom::step); });
    QAction *zoomOut = make("actionZoomOut", QT_TRANSLATE_NOOP("smith::DesignWindow", "缩小(&O)"));
    zoomOut->setShortcuts(
        zoomKeys({QKeySequence(Qt::CTRL | Qt::Key_Minus),
                     QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))},
            QKeySequence::ZoomOut));
    connect(zoomOut, &QAction::triggered, this, [] { setProgramZoom(programZoom() / ProgramZoom::step); });
    connect(make("actionZoomReset", QT_TRANSLATE_NOOP("smith::DesignWindow", "原始大小(&N)")), &QAction::triggered,
        this, [] { setProgramZoom(1.0); });

    for (const Example &e : examples()) {
        // The example's caption is a translation source, so it follows the language like the other
        // captions.
        QAction *a = make(e.action, e.caption);
        const QString file = QLatin1String(e.file);
        connect(a, &QAction::triggered, this, [this, file] { openExample(file); });
    }
    auto *help = make("actionDesignHelp", QT_TRANSLATE_NOOP("smith::DesignWindow", "匹配设计帮助(&H)"),
        QKeySequence(Qt::CTRL | Qt::Key_F1));
    designCaption(help, QT_TRANSLATE_NOOP("smith::DesignWindow", "各元件、各项指标与各种匹配方法的说明和公式"),
        CaptionRole::ToolTip);
    connect(help, &QAction::triggered, this, &DesignWindow::showHelp);

    auto *open = make("actionOpenMeasured", QT_TRANSLATE_NOOP("smith::DesignWindow", "打开测量数据(&M)…"));
    designCaption(open,
        QT_TRANSLATE_NOOP("smith::DesignWindow", "把 Touchstone 文件（.s1p、.s2p …）中一个端口的反射作为负载"),
        CaptionRole::ToolTip);
    connect(open, &QAction::triggered, this, &DesignWindow::openMeasured);
    auto *send = make("actionSendToMain", QT_TRANSLATE_NOOP("smith::DesignWindow", "发送到主窗口(&M)"));
    designCaption(send,
        QT_TRANSLATE_NOOP("smith::DesignWindow",
            "把标记频率处的负载（归一化到 Z0）作为阻抗送到主窗口，用于阻抗导纳换算、传输线与驻波"),
        CaptionRole::ToolTip);
    connect(send, &QAction::triggered, this, [this] { sendToMain(false); });
    auto *sendInput = make("actionSendInputToMain", QT_TRANSLATE_NOOP("smith::DesignWindow", "发送输入端到主窗口(&I)"));
    designCaption(sendInput,
        QT_TRANSLATE_NOOP("smith::DesignWindow", "把标记频率处匹配网络输入端的阻抗（归一化到 Z0）送到主窗口"),
        CaptionRole::ToolTip);
    connect(sendInput, &QAction::triggered, this, [this] { sendToMain(true); });
    auto *sendStubs
        = make("actionSendToMainForStubs", QT_TRANSLATE_NOOP("smith::DesignWindow", "发送到主窗口（支节匹配）(&S)"));
    designCaption(sendStubs,
        QT_TRANSLATE_NOOP("smith::DesignWindow",
            "把标记频率处负载的归一化导纳 y 作为阻抗圆图上的点送到主窗口，"
            "主窗口的单、双支节匹配按此求解负载的匹配"),
        CaptionRole::ToolTip);
    connect(sendStubs, &QAction::triggered, this, &DesignWindow::sendToMainForStubs);
}

// The element entries: each kind with its number as the menu's mnemonic
// (the toolbar shows the caption alone).
void DesignWindow::nameElementActions()
{
    // Bounded by both lists in case they differ in length. The third kind, for example, gets the
    // text "&3 caption", so 3 picks it in the menu. The icon text omits the number, and the
    // text-only toolbar shows that.
    for (size_t i = 0; i < m_addActions.size() && i < elementKinds().size(); ++i) {
        const QString caption = tr(elementKinds()[i].caption);
        m_addActions[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        m_addActions[i]->setIconText(caption);
    }
}

void DesignWindow::buildMenus()
{
    auto action = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    QMenu *file = menuBar()->addMenu(QString());
    designCaption(file, QT_TRANSLATE_NOOP("smith::DesignWindow", "文件(&F)"), CaptionRole::Title);
    file->setObjectName(QStringLiteral("menuFile"));
    file->addAction(action("actionNew"));
    file->addAction(action("actionNewAmplifier"));
    file->addAction(action("actionOpen"));
    file->addAction(action("actionOpenMeasured"));
    // Filled by `refreshRecentMenu` here and again whenever the document's recent-file list
    // changes.
    m_recentMenu = file->addMenu(QString());
    designCaption(m_recentMenu, QT_TRANSLATE_NOOP("smith::DesignWindow", "最近的文件(&R)"), CaptionRole::Title);
    m_recentMenu->setObjectName(QStringLiteral("menuRecent"));
    QMenu *examplesMenu = file->addMenu(QString());
    designCaption(examplesMenu, QT_TRANSLATE_NOOP("smith::DesignWindow", "示例(&X)"), CaptionRole::Title);
    examplesMenu->setObjectName(QStringLiteral("menuExamples"));
    for (const Example &e : examples())
        examplesMenu->addAction(action(e.action));
    file->addAction(action("actionSave"));
    file->addAction(action("actionSaveAs"));
    file->addSeparator();
    file->addAction(action("actionExport"));
    file->addAction(action("actionExportTouchstone"));
    file->addAction(action("actionPrint"));
    file->addSeparator();
    file->addAction(action("actionClose"));
    refreshRecentMenu();

    QMenu *edit = menuBar()->addMenu(QString());
    designCaption(edit, QT_TRANSLATE_NOOP("smith::DesignWindow", "编辑(&E)"), CaptionRole::Title);
    edit->addAction(action("actionUndo"));
    edit->addAction(action("actionRedo"));
    edit->addSeparator();
    edit->addAction(action("actionCopyChart"));
    edit->addAction(action("actionCopyTable"));

    QMenu *elements = menuBar()->addMenu(QString());
    designCaption(elements, QT_TRANSLATE_NOOP("smith::DesignWindow", "元件(&L)"), CaptionRole::Title);
    elements->setObjectName(QStringLiteral("menuElements"));
    QToolBar *bar = addToolBar(QString());
    designCaption(bar, QT_TRANSLATE_NOOP("smith::DesignWindow", "元件"), CaptionRole::WindowTitle);
    bar->setObjectName(QStringLiteral("elementBar"));
    // Text-only buttons show each action's icon text, which `nameElementActions` sets to the bare
    // caption.
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction *a : m_addActions) {
        elements->addAction(a);
        bar->addAction(a);
    }
    elements->addSeparator();
    elements->addAction(m_removeAction);
    bar->addSeparator();
    bar->addAction(m_removeAction);

    QMenu *view = menuBar()->addMenu(QString());
    designCaption(view, QT_TRANSLATE_NOOP("smith::DesignWindow", "查看(&V)"), CaptionRole::Title);
    view->addAction(action("actionResetView"));
    view->addSeparator();
    view->addAction(action("actionZoomIn"));
    view->addAction(action("actionZoomOut"));
    view->addAction(action("actionZoomReset"));
    view->addSeparator();
    view->addAction(action("actionAddMarker"));
    view->addAction(action("actionRemoveMarker"));

    QMenu *tools = menuBar()->addMenu(QString());
    designCaption(tools, QT_TRANSLATE_NOOP("smith::DesignWindow", "工具(&T)"), CaptionRole::Title);
    tools->setObjectName(QStringLiteral("menuTools"));
    tools->addAction(action("actionSendToMain"));
    tools->addAction(action("actionSendInputToMain"));
    tools->addAction(action("actionSendToMainForStubs"));
    tools->addSeparator();
    tools->addAction(action("actionConjugateMatch"));
    // The amplifier panel gets the same action, so enabling it in `showKind` also affects the
    // panel.
    m_amplifier->setConjugateAction(action("actionConjugateMatch"));

    QMenu *help = menuBar()->addMenu(QString());
    designCaption(help, QT_TRANSLATE_NOOP("smith::DesignWindow", "帮助(&H)"), CaptionRole::Title);
    help->setObjectName(QStringLiteral("menuHelp"));
    help->addAction(action("actionDesignHelp"));
}

// The progress of a measured file being read, with "取消", in the status bar.
void DesignWindow::buildStatus()
{
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("measuredProgress"));
    // `readingProgress` values go straight to `setValue`, so they are read on a 0–1000 scale.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(200);
    m_cancel = new QPushButton(this);
    designCaption(m_cancel, QT_TRANSLATE_NOOP("smith::DesignWindow", "取消"));
    m_cancel->setObjectName(QStringLiteral("measuredCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // A late click, after reading has ended, does nothing.
        if (!m_document->readingMeasured())
            return;
        m_document->cancelMeasured();
        statusBar()->showMessage(tr("已取消读取。"), 5000);
    });
    statusBar()->setObjectName(QStringLiteral("status"));
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_cancel);
    m_progress->hide();
    m_cancel->hide();
    // Whoever drives the window can see that it reads.
    setProperty("busy", false);
    connect(m_document, &DesignDocument::readingStarted, this, [this](const QString &file) {
        statusBar()->showMessage(tr("正在读取 %1 …").arg(QFileInfo(file).fileName()));
        // "busy" is true only between `readingStarted` and `readingEnded`.
        setProperty("busy", true);
        m_progress->setValue(0);
        m_progress->show();
        m_cancel->show();
    });
    connect(m_document, &DesignDocument::readingProgress, m_progress, &QProgressBar::setValue);
    connect(m_document, &DesignDocument::readingEnded, this, [this] {
        statusBar()->clearMessage();
        m_progress->hide();
        m_cancel->hide();
        setProperty("busy", false);
    });
}

// ---------------------------------------------------------------- showing

void DesignWindow::documentChanged(bool, bool arriving)
{
    // Changes raised while `refreshAll` is running are already covered by it.
    if (m_updating)
        return;
    if (m_chart->dragging()) {
        // One move of a drag: the chart alone; everything else waits for the panels' timer.
        m_chart->refreshMarker();
        m_chart->refreshChart();
        // Restarted on every move, so the panels refresh once after the moves stop coming.
        m_panelsTimer.start();
        return;
    }
    // `arriving` asks for the chart to be drawn later when a long sweep comes in.
    refreshAll(arriving);
}

void DesignWindow::refreshAll(bool chartLater)
{
    // Stopped because this call does everything the pending panel refresh would have done.
    m_panelsTimer.stop();
    m_updating = true;
    showKind();
    m_panel->refresh();
    if (m_document->isAmplifier()) {
        m_amplifier->refresh();
        m_match->setDesign(amplifierMatchDesign());
    }
    m_chart->refreshMarker();
    if (!m_document->isAmplifier())
        m_match->setDesign(m_document->design());
    // The chart is deferred only for an arriving sweep longer than 4096 points. A 10001-point file
    // therefore waits for the timer, while a 201-point one is drawn now. If a deferred draw is
    // already pending, it is left to draw.
    if (chartLater && m_document->frequencies().size() > longSweep) {
        m_chartTimer.start();
    } else if (!m_chartTimer.isActive()) {
        m_chart->refreshChart();
        m_chart->refreshPlot();
    }
    m_removeAction->setEnabled(m_document->selectedElement() >= 0);
    refreshTitle();
    m_updating = false;
}

void DesignWindow::flushPanels()
{
    // The deferred chart draw is done first, then any pending panel refresh, which redraws the
    // chart again if no draw is pending.
    if (m_chartTimer.isActive()) {
        m_chartTimer.stop();
        m_chart->refreshChart();
        m_chart->refreshPlot();
    }
    if (m_panelsTimer.isActive())
        refreshAll();
}

void DesignWindow::refreshTitle()
{
    const QString path = m_document->filePath();
    const QString name = path.isEmpty() ? tr("未命名") : QFileInfo(path).fileName();
    // "[*]" is where Qt shows the modified mark that `setWindowModified` turns on or off.
    setWindowTitle(m_document->isAmplifier() ? tr("%1[*] — 放大器设计").arg(name) : tr("%1[*] — 匹配设计").arg(name));
    setWindowModified(m_document->isModified());
}

void DesignWindow::nameUndoActions()
{
    auto named = [](const QString &prefix, const QString &step) {
        // With no step to undo or redo, the action shows only its prefix.
        return step.isEmpty() ? prefix : prefix + QLatin1Char(' ') + step;
    };
    if (auto *undo = findChild<QAction *>(QStringLiteral("actionUndo")))
        undo->setText(named(tr("撤销(&U)"), m_document->undoStack()->undoText()));
    if (auto *redo = findChild<QAction *>(QStringLiteral("actionRedo")))
        redo->setText(named(tr("重做(&R)"), m_document->undoStack()->redoText()));
}

void DesignWindow::refreshRecentMenu()
{
    // Rebuilt from scratch each time. Each entry keeps its full path as its tooltip and opens only
    // after the unsaved-changes question is answered.
    m_recentMenu->clear();
    const QStringList recent = m_document->recentFiles();
    for (const QString &path : recent) {
        QAction *a = m_recentMenu->addAction(QFileInfo(path).fileName());
        a->setToolTip(path);
        connect(a, &QAction::triggered, this, [this, path] {
            if (maybeSave())
                m_document->openFile(path);
        });
    }
    m_recentMenu->setEnabled(!recent.isEmpty());
}

void DesignWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // Caption-managed texts follow by themselves. The tooltips, element names and tab texts below
    // are set here by hand, and `refreshAll` rebuilds the texts the views compute.
    retranslateCaptions(this);
    m_document->retranslate();
    nameUndoActions();
    for (size_t i = 0; i < m_addActions.size() && i < elementKinds().size(); ++i)
        m_addActions[i]->setToolTip(tr("添加%1").arg(kindNoun(elementKinds()[i].kind)));
    nameElementActions();
    m_sideTabs->setTabText(0, tr("设计"));
    m_sideTabs->setTabText(1, tr("匹配"));
    m_sideTabs->setTabText(2, tr("放大器"));
    m_panel->retranslate();
    m_amplifier->retranslate();
    refreshAll();
}

// ---------------------------------------------------------------- changes

void DesignWindow::addElement(ElementKind kind)
{
    const Design &d = m_document->design();
    // The design is copied and changed as a whole, then handed to the document as one undoable
    // change. The label is a callback, so the undo text can be rebuilt in a later language.
    Design next = d;
    next.elements.push_back(defaultElement(kind, d.z0, d.f0));
    m_document->changeDesign(
        next, [kind] { return tr("添加%1").arg(kindNoun(kind)); }, 0, int(next.elements.size()) - 1);
}

void DesignWindow::removeSelected()
{
    const int selected = m_document->selectedElement();
    Design next = m_document->design();
    // Does nothing when no element is selected or the index is out of range.
    if (selected < 0 || selected >= int(next.elements.size()))
        return;
    const ElementKind kind = next.elements[std::size_t(selected)].kind;
    next.elements.erase(next.elements.begin() + selected);
    m_document->changeDesign(next, [kind] { return tr("删除%1").arg(kindNoun(kind)); });
}

void DesignWindow::applyMatch(const std::vector<Element> &elements, MatchMethod method)
{
    if (elements.empty())
        return;
    if (m_document->isAmplifier()) {
        // The solver's chain runs from the device (its load) towards Z0; the
        // input network runs from the source, the output network from the
        // load, towards the device: the same elements in the other order.
        AmplifierState next = m_document->amplifier();
        const bool input = m_amplifier->plane() == AmplifierPlane::Source;
        (input ? next.design.input : next.design.output) = std::vector<Element>(elements.rbegin(), elements.rend());
        m_document->changeAmplifier(next, [input] { return input ? tr("设计输入网络") : tr("设计输出网络"); });
        return;
    }
    // The match solution is applied as one undoable change, with the last element's index passed
    // as for an added element.
    const Design next = withSolution(m_document->design(), MatchSolution{elements});
    m_document->changeDesign(
        next, [method] { return MatchPanel::applyText(method); }, 0, int(next.elements.size()) - 1);
}

// ---------------------------------------------------------------- files

QString DesignWindow::kindTitle() const { return m_document->isAmplifier() ? tr("放大器设计") : tr("匹配设计"); }

void DesignWindow::inform(const QString &text)
{
    // Shown twice: for 10 seconds in the status bar and as a warning box.
    statusBar()->showMessage(text, 10000);
    m_prompter->warning(this, kindTitle(), text);
}

QString DesignWindow::chooseFile(const QString &caption, const QString &filter, bool save, const QString &suffix)
{
    Prompter::FileRequest request;
    request.caption = caption;
    request.filter = filter;
    request.save = save;
    request.suffix = suffix;
    request.folderKey = QLatin1String(settingsKeys::designFolder);
    if (save) {
        const QString path = m_document->filePath();
        // The proposed name keeps the document's name but takes the new suffix. A design saved as
        // "filter.json", exported with suffix "png", proposes "filter.png".
        request.proposedName = (path.isEmpty() ? tr("未命名") : QFileInfo(path).completeBaseName())
            + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }
    return m_prompter->fileName(this, request);
}

bool DesignWindow::maybeSave()
{
    if (!m_document->isModified())
        return true;
    // Cancel is the default, so dismissing the question keeps the changes unsaved and the caller
    // stops.
    switch (m_prompter->question(this, kindTitle(), tr("设计已修改。保存更改吗？"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Save:
        // False when the save dialog is cancelled or the save fails, so nothing proceeds over
        // unsaved work.
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

const std::vector<DesignWindow::Example> &DesignWindow::examples()
{
    // Built once on first use. Each entry gives the action's object name, its caption source and
    // its file under the ":/examples/" resources.
    static const std::vector<Example> all = {
        {"actionExampleLMatch", QT_TR_NOOP("L 形匹配网络（100 + j50 Ω）"), "l-match.json"},
        {"actionExampleStub", QT_TR_NOOP("单枝节匹配（25 − j40 Ω）"), "stub-match.json"},
        {"actionExampleQuarterWave", QT_TR_NOOP("λ/4 阻抗变换器（100 Ω）"), "quarter-wave.json"},
        {"actionExampleLossyStub", QT_TR_NOOP("有损传输线与短路枝节（loss_db）"), "lossy-stub.json"},
        {"actionExampleAntenna", QT_TR_NOOP("实测天线（Touchstone .s1p）的 L 形匹配"), "antenna.json"},
    };
    return all;
}

bool DesignWindow::openExample(const QString &file)
{
    if (!maybeSave())
        return false;
    // Examples are read from the program's resources, not from disk.
    return m_document->openExample(QStringLiteral(":/examples/") + file);
}

void DesignWindow::showHelp()
{
    // Created on first use and reused afterwards, so its state survives between openings.
    if (!m_help)
        m_help = new DesignHelp(this);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void DesignWindow::newDesign()
{
    if (maybeSave())
        m_document->newDesign();
}

void DesignWindow::newAmplifier()
{
    if (maybeSave())
        m_document->newAmplifier();
}

void DesignWindow::showKind()
{
    const bool amplifier = m_document->isAmplifier();
    // Tabs switch only when the kind changes, so the user's current tab is otherwise kept.
    if (m_sideTabs->isTabVisible(2) != amplifier) {
        m_sideTabs->setTabVisible(2, amplifier);
        m_sideTabs->setTabVisible(0, !amplifier);
        m_sideTabs->setCurrentIndex(amplifier ? 2 : 0);
        // The elements belong to a one-port design's chain.
        if (auto *bar = findChild<QToolBar *>(QStringLiteral("elementBar")))
            bar->setVisible(!amplifier);
        if (auto *menu = findChild<QMenu *>(QStringLiteral("menuElements")))
            menu->menuAction()->setVisible(!amplifier);
    }
    const AmplifierView v = amplifierView(*m_document);
    if (auto *a = findChild<QAction *>(QStringLiteral("actionConjugateMatch")))
        a->setEnabled(amplifier && v.analysis.conjugateMatch.has_value());
    for (const char *name : {"actionOpenMeasured", "actionSendToMain", "actionSendInputToMain",
             "actionSendToMainForStubs", "actionCopyTable"})
        if (auto *a = findChild<QAction *>(QLatin1String(name)))
            a->setEnabled(!amplifier);
    for (QAction *a : m_addActions)
        a->setEnabled(!amplifier);
    if (amplifier)
        m_removeAction->setEnabled(false);
}

void DesignWindow::conjugateMatch()
{
    if (!m_document->isAmplifier())
        return;
    const AmplifierView v = amplifierView(*m_document);
    // Without a conjugate match the design is left as it is and the user is told why.
    if (!v.analysis.conjugateMatch) {
        m_document->tell(tr("器件不是无条件稳定的：没有同时共轭匹配。请在源平面上点选 ΓS。"));
        return;
    }
    AmplifierState next = m_document->amplifier();
    next.gammaSource = v.analysis.conjugateMatch->gammaSource;
    next.gammaLoad = v.analysis.conjugateMatch->gammaLoad;
    m_document->changeAmplifier(next, [] { return tr("共轭匹配"); });
}

Design DesignWindow::amplifierMatchDesign() const
{
    return smith::amplifierMatchDesign(*m_document, m_amplifier->plane());
}

void DesignWindow::open()
{
    if (!maybeSave())
        return;
    const QString path
        = chooseFile(tr("打开设计"), tr("匹配设计或放大器设计 (*.json);;所有文件 (*)"), false, QString());
    // The folder is remembered only when the file opened.
    if (!path.isEmpty() && m_document->openFile(path))
        rememberFolder(QLatin1String(settingsKeys::designFolder), path);
}

bool DesignWindow::save()
{
    // A design never saved has no path, so Save falls back to Save As.
    return m_document->filePath().isEmpty() ? saveAs() : m_document->saveTo(m_document->filePath());
}

bool DesignWindow::saveAs()
{
    const QString path = chooseFile(tr("保存设计"),
        m_document->isAmplifier() ? tr("放大器设计 (*.json)") : tr("匹配设计 (*.json)"), true, QStringLiteral("json"));
    if (path.isEmpty() || !m_document->saveTo(path))
        return false;
    rememberFolder(QLatin1String(settingsKeys::designFolder), path);
    return true;
}

void DesignWindow::openMeasured()
{
    const QString path
        = chooseFile(tr("打开测量数据"), tr("Touchstone (*.s*p *.S*P *.ts);;所有文件 (*)"), false, QString());
    if (path.isEmpty())
        return;
    // The folder is remembered before reading starts, so it is kept even if reading then fails.
    rememberFolder(QLatin1String(settingsKeys::designFolder), path);
    m_document->openMeasuredFile(path);
}

DesignReport DesignWindow::report()
{
    flushPanels(); // as the chart shows it, even in the middle of a drag
    // The title is the window title without the "[*]" placeholder.
    return DesignReport(chartView()->options(), chartView()->scene(), responsePlot()->data(), networkText(*m_document),
        nodeTableText(*m_document), windowTitle().remove(QStringLiteral("[*]")));
}

QString DesignWindow::tableText()
{
    flushPanels();
    return nodeTableText(*m_document).text();
}

bool DesignWindow::exportTo(const QString &path)
{
    QString error;
    if (report().exportTo(path, error))
        return true;
    // The error is reported as "path: reason".
    m_document->refuse(tr("导出失败：%1").arg(QStringLiteral("%1: %2").arg(path, error)));
    return false;
}

void DesignWindow::exportReport()
{
    const QString path
        = chooseFile(tr("导出圆图与节点表"), tr("图片 (*.png);;SVG (*.svg);;PDF (*.pdf)"), true, QStringLiteral("png"));
    if (!path.isEmpty() && exportTo(path))
        rememberFolder(QLatin1String(settingsKeys::designFolder), path);
}

void DesignWindow::exportSweep()
{
    const bool amplifier = m_document->isAmplifier();
    // An amplifier is exported as a two-port `.s2p` and a one-port design as `.s1p`.
    const QString path
        = chooseFile(tr("导出 Touchstone"), amplifier ? tr("Touchstone (*.s2p)") : tr("Touchstone (*.s1p)"), true,
            amplifier ? QStringLiteral("s2p") : QStringLiteral("s1p"));
    if (!path.isEmpty() && m_document->exportTouchstone(path))
        rememberFolder(QLatin1String(settingsKeys::designFolder), path);
}

bool DesignWindow::printTo(const QString &pdfPath)
{
    QString error;
    if (report().printToPdf(pdfPath, error))
        return true;
    m_document->refuse(tr("打印失败：%1").arg(QStringLiteral("%1: %2").arg(pdfPath, error)));
    return false;
}

void DesignWindow::print()
{
    // A file name from the prompter means printing to PDF; otherwise a print preview is shown.
    const QString file = m_prompter->printFile(this);
    if (!file.isEmpty()) {
        printTo(file);
        return;
    }
    const DesignReport r = report();
    // `r` is captured by reference, so the callback is valid only while `printPreview` runs.
    m_prompter->printPreview(this, [&r](QPrinter *printer) { r.print(printer); });
}

// ---------------------------------------------------------------- recovery

bool DesignWindow::offerRecovery()
{
    bool taken = false;
    // Declined candidates are discarded. After one is recovered, the rest are released for a later
    // start.
    for (const DesignDocument::RecoveryCandidate &c : m_document->recoveryCandidates()) {
        // One design is taken; the others wait for the next start.
        if (taken) {
            m_document->releaseRecovery(c.path);
            continue;
        }
        const QString when = QLocale::system().toString(c.saved, QLocale::ShortFormat);
        QString text = c.amplifier
            ? tr("上次的程序没有正常结束，留下了一个未保存的放大器设计（%1）。恢复它吗？").arg(when)
            : tr("上次的程序没有正常结束，留下了一个未保存的设计（%1）。恢复它吗？").arg(when);
        if (!c.measuredProblem.isEmpty())
            text += QLatin1Char('\n')
                + (c.amplifier ? tr("它的器件文件 %1 %2：恢复后器件改为教材的器件，网络保持不变。")
                               : tr("它的测量负载 %1 %2：恢复后负载改为 R + jX = Z0，元件保持不变。"))
                      .arg(QDir::toNativeSeparators(c.measuredFile), c.measuredProblem);
        const auto answer = m_prompter->question(this, c.amplifier ? tr("放大器设计") : tr("匹配设计"), text,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes) {
            m_document->discardRecovery(c.path);
            continue;
        }
        // A failed recovery leaves `taken` false, so the next candidate is offered.
        taken = m_document->recover(c.path);
    }
    return taken;
}

void DesignWindow::closeEvent(QCloseEvent *event)
{
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    // The geometry is saved and the recovery copy removed only once the window really closes.
    QSettings().setValue(QLatin1String(settingsKeys::designGeometry), saveGeometry());
    m_document->removeRecovery();
    event->accept();
}

// ---------------------------------------------------------------- the main window

bool DesignWindow::sendToMain(bool input) { return send(input ? Sent::Input : Sent::Load); }

bool DesignWindow::sendToMainForStubs() { return send(Sent::LoadForStubs); }

bool DesignWindow::send(Sent what)
{
    const double z0 = m_document->design().z0;
    const auto states = m_document->markerStates();
    if (states.empty()) {
        m_document->refuse(tr("负载在此频率没有数值。"));
        return false;
    }
    // The marker's states are read with the front as the load and the back as the network's input.
    const NodeValues v = nodeValues(what == Sent::Input ? states.back() : states.front(), z0);
    // The stub procedures of the main window read the held point as the
    // load's admittance on the impedance grid: for them y is sent.
    const bool admittance = what == Sent::LoadForStubs;
    const Immittance point = admittance ? v.yNormalized(z0) : v.zNormalized(z0);
    // An open (for z) or a short (for y) has no finite value to send.
    if (point.infinite || !std::isfinite(point.value.real()) || !std::isfinite(point.value.imag())) {
        m_document->refuse(admittance ? tr("这一点是短路点，导纳为无穷大，不能送到主窗口。")
                                      : tr("这一点是开路点，阻抗为无穷大，不能送到主窗口。"));
        return false;
    }
    if (!m_mainLink) {
        m_document->refuse(tr("主窗口不可用。"));
        return false;
    }
    // An empty answer means the main window took the point; otherwise the answer is the reason
    // given to the user.
    const QString why = m_mainLink(point.value.real(), point.value.imag());
    if (!why.isEmpty()) {
        m_document->refuse(why);
        return false;
    }
    const QString frequency = qs(formatEngineering(m_document->markerFrequency(), "Hz", 6));
    const QString value = qs(formatComplex(point, 6));
    statusBar()->showMessage(admittance
            ? tr("已送到主窗口，供支节匹配：负载导纳 y = %1 作为阻抗圆图上的点（%2）").arg(value, frequency)
            : tr("已送到主窗口：z = %1（%2）").arg(value, frequency),
        10000);
    return true;
}

QString DesignWindow::droppedTouchstone(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    // The first local URL with a Touchstone name is used; any others are ignored.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && isTouchstoneName(url.toLocalFile()))
            return url.toLocalFile();
    return {};
}

bool DesignWindow::isTouchstoneName(const QString &path)
{
    // Matches "ant.s1p", "dev.S12P" and "x.ts", but not "x.s0p".
    static const QRegularExpression pattern(
        QStringLiteral("\\.(s[1-9][0-9]*p|ts)$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(path).hasMatch();
}

void DesignWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry a Touchstone file are taken; all others go on to the base class.
    if (!droppedTouchstone(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(event);
}

void DesignWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedTouchstone(event->mimeData());
    if (path.isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // A dropped file is read as a measured load, as "Open Measured" does, but without the folder
    // being remembered.
    m_document->openMeasuredFile(path);
}

} // namespace smith
