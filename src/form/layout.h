// Windows are built from layout tables, one row a control:
// name, kind, container, caption or text, left, top, width, height in twips,
// then font and look. One factory places every control; nothing else does.
#pragma once

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace smith {

// A Line runs from (left, top) to (left + width, top + height), horizontal or
// vertical, in the `fore` colour.
enum class Kind { Label, Text, Button, Option, Check, Frame, Canvas, Picture, Combo, Line };

struct Font {
    const char *face = "宋体";
    double points = 9;
    bool bold = false;
};

enum Flag : unsigned {
    None = 0,
    Result = 1 << 0, // a result field: default window colours
    Centre = 1 << 1, // centred caption
    Hidden = 1 << 2,
    Disabled = 1 << 3,
    Checked = 1 << 4,     // option selected / box checked at start
    Transparent = 1 << 5, // transparent background
    Under = 1 << 6,       // stacked beneath its siblings
    Opaque = 1 << 7,      // opaque background in the given colour
    Fit = 1 << 8,         // size fitted to the caption
    Wrap = 1 << 9,        // caption wraps inside the label
};

// One control of a window's layout table. Its rectangle is in twips of its
// parent: the window, or the container row named by `parent`.
struct LayoutRow {
    const char *name;
    Kind kind;
    const char *parent; // nullptr: the window itself; else an earlier Frame, Canvas or Picture row
    const char *text;
    int left, top, width, height;
    Font font = {};
    unsigned flags = None;
    QRgb fore = 0; // 0: default text colour
    QRgb back = 0; // used with Opaque
};

using LayoutTable = std::vector<LayoutRow>;

// What is wrong with a table, one line a fault: a row without a name, a name
// used twice, a parent that is not an earlier container row (a Frame, Canvas
// or Picture), a name whose prefix names another kind of control ("Text5" that
// is a button). A table the program builds has none; a debug build stops at
// start-up on the first table that has one.
QStringList layoutFaults(const LayoutTable &table);

// A control's rectangle in twips of its parent.
struct TwipRect {
    double left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const TwipRect &a, const TwipRect &b)
    {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
};

// A label that reports clicks; it takes the press so a click on it never
// reaches what lies beneath.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Whether the whole caption is seen within the label's width.
    bool showsWholeText() const;
    int heightForWidth(int w) const override;
    // A result field keeps its whole caption in its own width: it is never
    // drawn narrower to fit, as a caption a little too wide is.
    void setResult(bool result) { m_result = result; }
    bool isResult() const { return m_result; }
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    // A label disabled itself is drawn engraved in grey, as classic controls
    // are; one disabled only with its window keeps its own colours. A caption
    // keeps its ink inside the box (see captionPlace in layout.cpp).
    void paintEvent(QPaintEvent *e) override;

private:
    bool m_pressed = false;
    bool m_result = false;
};

// A line control: a horizontal or vertical line in a colour, placed on a
// picture like any control and so above what is drawn on the picture. Pointer
// input passes through it to the picture beneath.
class LineControl : public QWidget
{
    Q_OBJECT
public:
    explicit LineControl(QWidget *parent = nullptr);
    void setColour(const QColor &c);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor m_colour{Qt::black};
};

constexpr int kTwipsPerPixel = 15;
int twipsToPixels(double twips);
int pointsToPixels(double points);

// Fonts named in the tables map onto installed CJK faces.
void installFontSubstitutions();
// A style that grows indicators (option buttons, check boxes) with the scale
// of the window they are in; installed once for the application.
void installScaledStyle();
QFont fontFor(const Font &f);

// The layout of a window built from a table: it holds each control's twip
// rectangle and font size and places the controls at a scale. A scalable
// window (makeScalable) is laid out anew whenever its size changes: the content
// keeps the aspect ratio of the table's window, centred (a letterbox showing the
// window's background), below the window's top bar; fonts and canvas pens are
// scaled alike. Other windows keep the places their controls were built at.
class TwipLayout : public QLayout
{
    Q_OBJECT
public:
    TwipLayout(QWidget *window, int widthTwips, int heightTwips);
    ~TwipLayout() override;

    // The layout of a window built from a table (nullptr for any other window).
    static TwipLayout *of(const QWidget *window);

    int widthTwips() const { return m_widthTwips; }
    int heightTwips() const { return m_heightTwips; }
    // The content's size in pixels at scale 1 (without the top bar).
    QSizeF naturalSize() const;
    double scale() const { return m_scale; }

    // Takes a control of the window (a child, or a child of a container row)
    // into the layout at its row's rectangle and font size.
    void place(QWidget *control, const TwipRect &twips, double fontPoints);
    // A control's rectangle in twips, if the layout places it.
    std::optional<TwipRect> twipsOf(const QWidget *control) const;

    void setTopBar(QWidget *bar);
    QWidget *topBar() const { return m_topBar.data(); }
    int topBarHeight(int width) const;

    // Whether the window's size sets the scale of its content.
    void setScalable(bool scalable) { m_scalable = scalable; }
    bool isScalable() const { return m_scalable; }

    // Places every control at `factor`, shifted by `offset` (the letterbox)
    // and below the top bar.
    void applyScale(double factor, QPoint offset = {});

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &r) override;

private:
    class Item;
    QWidget *window() const { return parentWidget(); }

    int m_widthTwips;
    int m_heightTwips;
    double m_scale = 1.0;
    bool m_scalable = false;
    std::optional<QRect> m_laidOut; // the window's rectangle at the last scaling by size
    QPointer<QWidget> m_topBar;
    std::vector<QLayoutItem *> m_items;
};

// Builds the controls of a window set up by setupWindow; returns them by name.
// Each control is placed by the window's TwipLayout.
QHash<QString, QWidget *> buildLayout(QWidget *window, const LayoutTable &table);
// A control's rectangle in twips (all zero for a control no table placed).
TwipRect twipsOf(const QWidget *control);

// Sets a window's fixed client size in twips and its background colour, and
// gives it its TwipLayout.
void setupWindow(QWidget *window, const char *name, const QString &caption, int widthTwips, int heightTwips,
    const QColor &background);

QIcon programIcon();

// Uniform scaling of a window built from a table (TwipLayout::applyScale).
void applyScale(QWidget *window, double factor, QPoint offset = {});

// A bar across the top of a scalable window (its menu bar). It keeps its own
// natural height at every scale; the layout lies below it and the window is
// that much taller than its layout.
void setTopBar(QWidget *window, QWidget *bar);
// The height of the window's top bar at a width of the window (0 without one).
int topBarHeight(const QWidget *window, int width);
int topBarHeight(const QWidget *window);

// Makes a window scalable: it may be resized and maximized; its content keeps
// the aspect ratio of its twip layout, centred, the spare space showing the
// window's background colour. Ctrl+= (or Ctrl++) and Ctrl+- zoom in steps,
// on the keypad too, Ctrl+0 returns to the natural size.
void makeScalable(QWidget *window);
// The content's largest scale, by keys or by resizing; a larger window shows it centred.
constexpr double kLargestScale = 8.0;
// The scale of a window's content (1 for a window not built from a table).
double scaleOf(const QWidget *window);
// The size of a window's content in pixels at its scale (empty for a window
// not built from a table).
QSizeF contentSize(const QWidget *window);
// Sets a scalable window's factor by resizing it (when not maximized).
void setScale(QWidget *window, double factor);
// The zoom steps of the keys: in (+1), out (-1), back to the natural size (0).
void zoomStep(QWidget *window, int direction);

} // namespace smith
