// Windows are built from layout tables, one row a control:
// name, kind, container, caption or text, left, top, width, height in twips,
// then font and look. One factory places every control; nothing else does.
#pragma once

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QString>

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

struct ControlSpec {
    const char *name;
    Kind kind;
    const char *parent; // nullptr: the window itself
    const char *text;
    int left, top, width, height;
    Font font = {};
    unsigned flags = None;
    QRgb fore = 0; // 0: default text colour
    QRgb back = 0; // used with Opaque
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

// Builds the controls of a window; returns them by name. The twip geometry is
// kept on each control (properties "twipLeft" .. "twipHeight").
QHash<QString, QWidget *> buildLayout(QWidget *window, const std::vector<ControlSpec> &table);

// Sets a window's fixed client size in twips and its background colour.
void setupWindow(QWidget *window, const char *name, const QString &caption, int widthTwips, int heightTwips,
    const QColor &background);

QIcon programIcon();

// Uniform scaling: every control of a window built from a table is placed at
// its twip geometry times `factor`, shifted by `offset` (the letterbox) and
// below the window's top bar, with fonts and canvas pens scaled alike.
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
double scaleOf(const QWidget *window);
// Sets a scalable window's factor by resizing it (when not maximized).
void setScale(QWidget *window, double factor);
// The zoom steps of the keys: in (+1), out (-1), back to the natural size (0).
void zoomStep(QWidget *window, int direction);

} // namespace smith
