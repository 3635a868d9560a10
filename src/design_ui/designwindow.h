// The matching-design window: a load in ohms, a chain of elements at real
// frequencies, drawn on the chart and tabulated node by node. Every change to
// the design goes through the undo stack; the window only shows the design and
// turns what the user does into commands.
#pragma once

#include "design.h"
#include "evaluate.h"
#include "smithchartview.h"

#include <touchstone.h>

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QUndoStack;

namespace smith {

class EngineeringSpinBox;
class MatchPanel;
class ResponsePlotView;
class MeasuredReader;

class DesignWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DesignWindow(QWidget *parent = nullptr);
    ~DesignWindow() override;

    const design::Design &design() const { return m_design; }
    QUndoStack *undoStack() const { return m_undo; }
    SmithChartView *chartView() const { return m_view; }
    QTableWidget *chainTable() const { return m_chain; }
    QTableWidget *nodeTable() const { return m_nodes; }
    QSlider *markerSlider() const { return m_marker; }
    MatchPanel *matchPanel() const { return m_match; }
    ResponsePlotView *responsePlot() const { return m_plot; }
    QString filePath() const { return m_path; }
    // The last message the window gave (an error, a refusal), for whoever drives it.
    QString lastMessage() const { return m_lastMessage; }
    QString formulaText() const;

    // Replaces the design as one undoable step named `text`. Steps of the same
    // non-zero `session` (one drag) merge into one. False, with a message, when
    // the design is not sound; the design then stays as it was.
    bool changeDesign(const design::Design &next, const QString &text, int session = 0);
    // The same, the step named by `describe` in the language shown (asked
    // again when the language changes).
    bool changeDesign(const design::Design &next, std::function<QString()> describe, int session = 0);
    // Called by the undo commands only.
    void setDesignFromStack(const design::Design &d);

    // The selected element (0-based) or -1.
    int selectedElement() const { return m_selected; }
    void selectElement(int index);

    // The sweep frequency the marker stands at, and its index in the sweep.
    int markerIndex() const;
    double markerFrequency() const;

    // Files. Each returns false with lastMessage() set on failure.
    bool openFile(const QString &path);
    bool saveTo(const QString &path);
    bool exportTo(const QString &path);
    bool exportTouchstone(const QString &path);
    bool printTo(const QString &pdfPath);

    // The chart with the node table, drawn on any device within `page`.
    void paintReport(QPainter &p, const QRectF &page) const;
    QString tableText() const;

    // Where this process keeps its unsaved design, and the delay after a change.
    QString recoveryFile() const;
    static QString recoveryFolder();
    void setRecoveryDelay(int ms) { m_recoveryTimer.setInterval(ms); }
    // Offers back a design that a killed process left unsaved; true when taken.
    bool offerRecovery();

    // Asked before the window closes or another design replaces this one:
    // false when the user keeps the window as it is.
    bool maybeSave();

    // ---- Measured loads (designwindow_measured.cpp)
    // Reads a Touchstone file in the background and makes one port of it the
    // design's load, as one undoable step. `port` 0 asks for the port of a
    // multi-port file (port 1 when the window runs unattended or a driver
    // named the file). A bad file gives one message and changes nothing.
    void openMeasuredFile(const QString &path, int port = 0);
    // Whether a file is being read (the "busy" property says the same).
    bool readingMeasured() const;
    // Whether the chart is still being brought up to date after a change
    // (a long measurement's trace is drawn a few turns of the event loop
    // after the design takes it).
    bool chartPending() const;
    void cancelMeasured();
    // The frequencies the design is swept at: a measured load's own, or the linear sweep's.
    const std::vector<double> &frequencies() const { return m_frequencies; }
    // Writes a normalized impedance r + jx into the main window; returns why it
    // could not (empty on success).
    using MainLink = std::function<QString(double r, double x)>;
    void setMainLink(MainLink link) { m_mainLink = std::move(link); }
    // Sends the load (or the input of the chain) at the marker frequency,
    // normalized to Z0, to the main window.
    bool sendToMain(bool input);
    // Whether a file dropped on a window may be a measured load (".s1p", ".S2P", ..., ".ts").
    static bool isTouchstoneName(const QString &path);
    // The first local file among dropped URLs that may be a Touchstone file; empty when none.
    static QString droppedTouchstone(const QMimeData *data);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The texts made up of parts (tooltips, title, tables, formula) in the
    // language shown; plain captions are translated again by the language itself.
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildActions();
    // The undo and redo entries: their prefix and the step they would take.
    void nameUndoActions();
    void buildMenus();
    QWidget *buildSidePanel();
    QWidget *buildChartOptions(QWidget *parent);

    void refresh();
    void refreshInputs();
    void refreshChain();
    void refreshNodes(const std::vector<design::NodeValues> &values);
    void refreshScene(const std::vector<design::NodeState> &states);
    void refreshFormula(const std::vector<design::NodeState> &states);
    void refreshTitle();
    void setFormula(const QString &html);

    void addElement(design::ElementKind kind);
    void removeSelected();
    void elementEdited(int row);
    void inputsEdited();
    void optionsEdited();
    void markerMoved();
    void nodePressed(int index);
    void nodeDragged(int index, std::complex<double> gamma);
    void nodeReleased(int index);

    void newDesign();
    void open();
    // Makes a design read from `path` the open one, with a clean undo stack.
    void adoptOpened(const QString &path, const design::Design &d);
    bool save();
    bool saveAs();
    void exportReport();
    void exportSweep();
    void print();
    void copyChart();
    void copyTable();
    void addRecent(const QString &path);
    void refreshRecentMenu();

    void writeRecovery();
    void removeRecovery();
    void cleanChanged();

    // A file name from the user, or from whoever drives the window (the
    // "nextFile" property, taken once); empty when none was given.
    QString chooseFile(const QString &caption, const QString &filter, bool save, const QString &suffix);
    // A question; when the window runs unattended (its "unattended" property,
    // or the application's "designUnattended")
    // the answer is `unattendedAnswer` if it is one of `buttons`, else `fallback`.
    QMessageBox::StandardButton ask(const QString &text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton fallback, QMessageBox::StandardButton unattendedAnswer = QMessageBox::Discard);
    void inform(const QString &text);
    bool unattended() const;

    QImage chartImage(int size) const;

    // The matching panel and the response plot under the chart.
    QWidget *buildMatchPanel();
    QWidget *withResponsePlot(QWidget *chart, QHBoxLayout *controls);
    void applyMatch(const std::vector<design::Element> &elements, const QString &text);
    void addPreview(ChartScene &scene, const std::vector<design::NodeState> &states);
    void refreshPlot();
    void refreshChartOnly();
    void flushPanels();
    void refreshChartLater();
    // ---- Measured loads (designwindow_measured.cpp)
    void buildMeasured();
    void openMeasured();
    void measuredProgress(int perMille);
    void measuredFailed(const QString &path, const QString &message);
    void measuredRead(const QString &path, std::shared_ptr<const touchstone::Network> network);
    void measuredDone();
    // A measured load's samples for the design's Z0, from the network read for
    // it; the message when they cannot be had.
    std::optional<QString> fillMeasured(design::Design &d);
    void refreshMeasured();
    void measuredScene(ChartScene &scene) const;
    // The sweep's frequencies and the marker's range after a change of design.
    void refreshFrequencies();
    int nearestFrequency(double f) const;

    design::Design m_design;
    QUndoStack *m_undo = nullptr;
    QString m_path;
    QString m_lastMessage;
    int m_selected = -1;
    int m_dragSession = 0;
    int m_sessionCount = 0;
    bool m_updating = false;
    QTimer m_recoveryTimer;
    // While a node is dragged, each move redraws only the chart; the panels
    // beside it (node table, chain, formula, matching panel, response plot)
    // follow on this zero-time timer, which coalesces the moves that arrive
    // before the event loop turns, and at the release.
    bool m_chartOnly = false;
    QTimer m_panelsTimer;
    // The other way round when a long measurement arrives: the design and the
    // panels take it at once, the chart and the response plot (the whole
    // sweep evaluated) on this timer, so that no single turn of the event
    // loop does all of it.
    bool m_chartLater = false;
    QTimer m_chartTimer;
    // The input reflection over the sweep, and the design it was evaluated for.
    std::vector<std::complex<double>> m_trace;
    design::Design m_traceDesign;
    bool m_traceValid = false;
    // The sweep of the previewed solution, and the design it was evaluated for.
    std::vector<std::complex<double>> m_previewTrace;
    design::Design m_previewDesign;
    bool m_previewValid = false;
    // What the plot shows: redrawn only when one of these changes, not when
    // the marker moves.
    struct PlotKey {
        design::Design design;
        std::optional<design::Design> preview;
        double threshold = 0;
        int quantity = -1;
        bool operator==(const PlotKey &o) const
        {
            return design == o.design && preview == o.preview && threshold == o.threshold && quantity == o.quantity;
        }
    };
    std::optional<PlotKey> m_plotKey;

    SmithChartView *m_view = nullptr;
    QTableWidget *m_chain = nullptr;
    QTableWidget *m_nodes = nullptr;
    QLabel *m_formula = nullptr;
    QSlider *m_marker = nullptr;
    QLabel *m_markerLabel = nullptr;
    EngineeringSpinBox *m_loadR = nullptr;
    EngineeringSpinBox *m_loadX = nullptr;
    EngineeringSpinBox *m_z0 = nullptr;
    EngineeringSpinBox *m_f0 = nullptr;
    EngineeringSpinBox *m_start = nullptr;
    EngineeringSpinBox *m_stop = nullptr;
    QSpinBox *m_points = nullptr;
    QComboBox *m_grid = nullptr;
    QCheckBox *m_gridValues = nullptr;
    QLineEdit *m_vswrList = nullptr;
    QLineEdit *m_qList = nullptr;
    QMenu *m_recentMenu = nullptr;
    std::vector<QAction *> m_addActions;
    QAction *m_removeAction = nullptr;
    QTabWidget *m_sideTabs = nullptr;
    MatchPanel *m_match = nullptr;
    ResponsePlotView *m_plot = nullptr;
    QComboBox *m_plotQuantity = nullptr;

    // ---- Measured loads
    std::vector<double> m_frequencies;
    MeasuredReader *m_reader = nullptr;
    // What to do with the network once read (a port to ask for, a design file to open).
    std::function<void(const QString &, std::shared_ptr<const touchstone::Network>)> m_onRead;
    std::function<void()> m_onFail;
    // Networks read, by absolute path, kept for a change of Z0 (a few at most).
    std::map<QString, std::shared_ptr<const touchstone::Network>> m_networks;
    std::vector<QString> m_networkOrder;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_measuredLabel = nullptr;
    MainLink m_mainLink;
};

} // namespace smith
