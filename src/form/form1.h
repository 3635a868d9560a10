// Form1: the main window. It is the view of the lesson every calculator
// shares: the current point in its fields, the lesson's state, the chart
// redraw and the clear-down. It computes nothing: what a calculator leaves in
// the lesson's state (the three-section line's step, say) it only shows.
#pragma once

#include "canvas.h"
#include "lesson.h"
#include "lesson_window.h"
#include "layout.h"
#include "secondary.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QSettings;

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace smith {

// clang-format off
#define SMITH_FORM1_LABELS(X)                                                                                          \
    X(1)                                                                                                               \
    X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20) X(21)    \
        X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39)    \
            X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) X(50) X(51) X(52) X(53) X(54) X(55) X(56)      \
                X(57) X(58) X(59) X(60) X(61) X(62) X(63) X(64) X(65) X(66) X(67) X(68) X(69)
#define SMITH_FORM1_TEXTS(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14)
#define SMITH_FORM1_COMMANDS(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15)
#define SMITH_FORM1_FRAMES(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8)

// clang-format on

// How a field shows a refusal of its text: a red frame and a tooltip that
// says why ("请输入数字"), or neither for Refusal::None; the caller takes the
// mark away once the text changes. The practice window marks its fields so too.
void showRefusal(QLineEdit *field, Refusal why);

class Form1 : public QWidget, public LessonWindow
{
    Q_OBJECT
public:
    // The window shows `lesson`, which its owner keeps beyond the window's life.
    explicit Form1(Lesson &lesson, QWidget *parent = nullptr);
    // An open secondary window refers to this window and goes with it.
    ~Form1() override;

#define SMITH_DECL_LABEL(n) ClickLabel *Label##n = nullptr;
    SMITH_FORM1_LABELS(SMITH_DECL_LABEL)
#undef SMITH_DECL_LABEL
#define SMITH_DECL_TEXT(n) QLineEdit *Text##n = nullptr;
    SMITH_FORM1_TEXTS(SMITH_DECL_TEXT)
#undef SMITH_DECL_TEXT
#define SMITH_DECL_COMMAND(n) QPushButton *Command##n = nullptr;
    SMITH_FORM1_COMMANDS(SMITH_DECL_COMMAND)
#undef SMITH_DECL_COMMAND
#define SMITH_DECL_FRAME(n) QFrame *Frame##n = nullptr;
    SMITH_FORM1_FRAMES(SMITH_DECL_FRAME)
#undef SMITH_DECL_FRAME
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr;
    QCheckBox *Check1 = nullptr;
    Canvas *Picture1 = nullptr;

    // The menu bar above the laid-out controls, and its actions.
    QMenuBar *menuBar = nullptr;
    QMenu *menuFile = nullptr, *menuEdit = nullptr, *menuView = nullptr, *menuLanguage = nullptr, *menuTools = nullptr,
          *menuHelp = nullptr;
    QAction *actionExport = nullptr, *actionPrint = nullptr, *actionExit = nullptr;
    QAction *actionCopyChart = nullptr, *actionCopyValues = nullptr;
    QAction *actionZoomIn = nullptr, *actionZoomOut = nullptr, *actionZoomReset = nullptr;
    QAction *actionGridValues = nullptr, *actionChinese = nullptr, *actionEnglish = nullptr;
    QAction *actionHelp = nullptr, *actionLinks = nullptr, *actionAbout = nullptr;
    QActionGroup *languageGroup = nullptr;
    // Sets the menus' captions in the interface language (again on a change of it).
    void retranslateMenus();

    // The lesson this window shows: where the point stands, the procedures'
    // steps and the calculators' variables (the scenario runner reads them by
    // name). It is not the window's: the application keeps it.
    Lesson &lesson;

    QWidget *control(const QString &name) const { return m_controls.value(name); }

    // Reading and writing numbers as text.
    // The lesson holds the fields' text and their refusal marks; the fields
    // show them, and a field's change goes back to the lesson at once.
    static constexpr int kFieldLimit = int(kFieldLengthLimit);
    // The field a control shows, if it shows one.
    std::optional<Field> fieldOf(const QWidget *w) const;
    // read(): the field's value, or none after marking the field (not a number,
    // too long, or beyond the field's largest magnitude).
    std::optional<double> read(QLineEdit *field);
    // Reads every field first; none (and each bad field marked) unless all hold numbers.
    std::optional<std::vector<double>> readAll(std::initializer_list<QLineEdit *> fields);
    // A label's caption as a number (captions are written by the program).
    static std::optional<double> value(const QLabel *label);
    static std::optional<double> value(const QLineEdit *field);
    // Writes v in the general numeric form; a value that is not finite is not
    // written and the text stays as it was. Returns whether it was written.
    static bool put(QLineEdit *field, double v);
    static bool put(QLabel *label, double v);
    void markNotANumber(QLineEdit *field);
    static bool isMarked(const QLineEdit *field);
    // Values at or beyond `limit` in magnitude are refused like text that is not
    // a number (an angle that large has no remainder of a turn left to show).
    void setLargestMagnitude(QLineEdit *field, double limit);

    bool admittanceChart() const { return lesson.chart == ChartMode::Admittance; }
    // The hidden check box "鼠标跟踪" shows whether the point tracks the
    // pointer: set from the lesson, and a change of it goes to the lesson.
    void showTracking() { Check1->setChecked(lesson.tracking == Tracking::On); }

    // The window as the procedures see it: the chart they draw on, the
    // labels laid on it, and the state shown after a step.
    Drawing &chart() override { return *Picture1; }
    void placeLabel(PointLabel label, double x, double y) override;
    void hideStubLabels() override;  // Label64 .. Label68
    void hideLayerLabels() override; // Label61 .. Label63
    // What follows from the lesson's state: the tracking switch, whether the
    // single stub's lengths take clicks, the double-stub step button's caption,
    // and the three-section line's step button, headings and results' names.
    void showState() override;

    // The values of the grid written on the chart (off at start).
    void setGridValuesShown(bool on);
    bool gridValuesShown() const { return m_gridValuesShown; }

    // The chart redraw and the last drawn point.
    void drawChart();
    void storeLastPoint(); // t1..t4 from Text1, Text2, Text5, Text6
    // The activation redraw: runs on the first showing and on every hand-off.
    void activationRedraw();

    void placeMarker(QLabel *label, double x, double y);

    // Secondary windows: at most one open; Form1 is disabled meanwhile.
    void openSecondary(SecondaryWindow *window);
    SecondaryWindow *secondary() const { return m_secondary; }
    // The hand-off when a secondary window closes: enable and show Form1,
    // clear its canvas, run the window's own steps, then the activation redraw.
    void handBack(const std::function<void()> &windowSteps);

    // Settings kept between runs (organisation and application "smithchart").
    // The window's place, size and scale: saved as the program ends, restored
    // when the window first shows. A value that is damaged, of the wrong kind or
    // out of range is ignored; restoring returns whether anything was taken.
    void saveWindowSettings(QSettings &settings) const;
    bool restoreWindowSettings(QSettings &settings);
    void saveWindowSettings() const;
    bool restoreWindowSettings();
    // The grid values switch and the interface language: saved when they
    // change; restoring sets the actions, which emit their signals.
    void restoreViewSettings(QSettings &settings);
    void restoreViewSettings();

signals:
    // A secondary window opened: whoever owns the program's windows keeps it.
    void secondaryOpened(QWidget *window);
    void exitRequested();
    void activated();
    // The menu's requests that other parts of the program carry out.
    void exportRequested();
    void printRequested();
    void copyChartRequested();
    void copyValuesRequested();
    void gridValuesToggled(bool on);
    void languageRequested(const QString &code); // "zh_CN" or "en"

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildMenus();
    void bindFields();
    void onText5Changed();
    void setChartMode(bool admittance);
    void showLayered();

    QHash<QString, QWidget *> m_controls;
    std::array<QWidget *, kFieldCount> m_fieldWidgets{};
    QPointer<SecondaryWindow> m_secondary;
    int m_pixmapCacheLimit = 10240; // kB, Qt's own default
    bool m_shownOnce = false;
    bool m_gridValuesShown = false;
    // The step whose meaning Label57 and Label58's accessible names say.
    LayeredStep m_layeredNamed = LayeredStep::Off;
};

// The layout table of Form1, what assistive technology calls its fields, and
// the order the Tab key walks them in.
const std::vector<LayoutRow> &form1Layout();
const std::vector<std::pair<const char *, const char *>> &form1AccessibleNames();
// What the chart's keys do, for assistive technology.
const char *form1ChartKeysDescription();
const std::vector<const char *> &form1TabOrder();

// The heading over the three-section line's left (side 0) or right (side 1)
// result once `step` is shown, in the language shown (Label59, Label60).
QString layeredHeading(LayeredStep step, int side);

} // namespace smith
