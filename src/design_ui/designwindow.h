// The matching-design window: a view of one DesignDocument. The chart with
// the response plot on the left (DesignChartPane), the design and matching
// tabs on the right (DesignPanel, MatchPanel), menus and a toolbar of
// actions. The window keeps no design state of its own: what the user does
// becomes a call on the document, and what the document says is shown.
#pragma once

#include "designdocument.h"
#include "match.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QSlider;
class QTabWidget;
class QTableWidget;

namespace smith {

class AmplifierPanel;
class DesignChartPane;
class DesignHelp;
class DesignPanel;
class DesignReport;
class MatchPanel;
class Prompter;
class ResponsePlotView;
class SmithChartView;

class DesignWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DesignWindow(QWidget *parent = nullptr);
    ~DesignWindow() override;

    DesignDocument *document() const { return m_document; }
    // Whom the window asks for file names and answers (Qt's dialogs unless set).
    void setPrompter(Prompter *prompter);

    SmithChartView *chartView() const;
    QTableWidget *chainTable() const;
    QTableWidget *nodeTable() const;
    QSlider *markerSlider() const;
    DesignChartPane *chartPane() const { return m_chart; }
    MatchPanel *matchPanel() const { return m_match; }
    AmplifierPanel *amplifierPanel() const { return m_amplifier; }
    ResponsePlotView *responsePlot() const;
    QString formulaText() const;
    // Whether the chart is still being brought up to date after a change (a
    // long measurement's trace is drawn a few turns of the event loop later).
    bool chartPending() const;

    // The chart, the plot and the node table as they are shown.
    DesignReport report();
    QString tableText();
    // Each returns false with a message on failure.
    bool exportTo(const QString &path);
    bool printTo(const QString &pdfPath);

    // Offers back a design that a killed process left unsaved; true when taken.
    bool offerRecovery();
    // Asked before the window closes or another design replaces this one:
    // false when the user keeps the window as it is.
    bool maybeSave();

    // Writes a normalized impedance r + jx into the main window; returns why it
    // could not (empty on success).
    using MainLink = std::function<QString(double r, double x)>;
    void setMainLink(MainLink link) { m_mainLink = std::move(link); }
    // Sends the load (or the input of the chain) at the marker frequency,
    // normalized to Z0, to the main window.
    bool sendToMain(bool input);
    // Sends the load's normalized admittance y as the point r + jx of the
    // main window's impedance grid: its stub procedures take the held point
    // for the load's admittance.
    bool sendToMainForStubs();
    // The examples of 文件 ▸ 示例: the action's object name, its caption and
    // the design file among the resources (":/examples/" + file).
    struct Example {
        const char *action;
        const char *caption;
        const char *file;
    };
    static const std::vector<Example> &examples();
    // Opens an example as a new, untitled and unmodified design, asking
    // first about unsaved changes as 打开 does; false when it was not opened.
    bool openExample(const QString &file);
    // The design window's help (F1 here and in the window's dialogs).
    void showHelp();
    DesignHelp *helpWindow() const { return m_help; }
    // Whether a file dropped on a window may be a measured load (".s1p", ".S2P", ..., ".ts").
    static bool isTouchstoneName(const QString &path);
    // The first local file among dropped URLs that may be a Touchstone file; empty when none.
    static QString droppedTouchstone(const QMimeData *data);

protected:
    void closeEvent(QCloseEvent *event) override;
    // The texts made up of parts (tooltips, title, tables, formula, undo steps)
    // in the language shown; plain captions are translated by the language itself.
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildStatus();
    // The undo and redo entries: their prefix and the step they would take.
    void nameUndoActions();
    void nameElementActions();
    void refreshRecentMenu();
    void refreshTitle();

    // The document changed: everything shown follows, but while a node is
    // dragged only the chart (the panels beside follow on a timer), and when
    // a long measurement has arrived the chart follows on a timer.
    void documentChanged(bool sweep, bool arriving);
    void refreshAll(bool chartLater = false);
    void flushPanels();

    void addElement(design::ElementKind kind);
    void removeSelected();
    void applyMatch(const std::vector<design::Element> &elements, design::MatchMethod method);

    void newDesign();
    void newAmplifier();
    // The amplifier's terminations set to the simultaneous conjugate match.
    void conjugateMatch();
    // The one-port design the matching panel solves for the amplifier: the
    // network of the plane shown must present the placed termination Γ at
    // the device, so it is designed as a match of a load Γ* to Z0.
    design::Design amplifierMatchDesign() const;
    // The amplifier's tabs, actions and title for what the document holds.
    void showKind();
    void open();
    bool save();
    bool saveAs();
    void openMeasured();
    void exportReport();
    void exportSweep();
    void print();
    QString chooseFile(const QString &caption, const QString &filter, bool save, const QString &suffix);
    void inform(const QString &text);
    // The title of the window's message boxes: 放大器设计 or 匹配设计.
    QString kindTitle() const;
    enum class Sent { Load, Input, LoadForStubs };
    bool send(Sent what);

    DesignDocument *m_document = nullptr;
    Prompter *m_prompter = nullptr;
    DesignChartPane *m_chart = nullptr;
    DesignPanel *m_panel = nullptr;
    MatchPanel *m_match = nullptr;
    AmplifierPanel *m_amplifier = nullptr;
    QWidget *m_amplifierScroll = nullptr;
    QWidget *m_panelScroll = nullptr;
    QTabWidget *m_sideTabs = nullptr;
    QMenu *m_recentMenu = nullptr;
    std::vector<QAction *> m_addActions;
    QAction *m_removeAction = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_updating = false;
    // After the moves of a drag, the panels beside the chart; after a long
    // measurement has arrived, the chart and the plot (the whole sweep).
    QTimer m_panelsTimer;
    QTimer m_chartTimer;
    MainLink m_mainLink;
    DesignHelp *m_help = nullptr;
};

} // namespace smith
