// Windows placed in twips: each control's rectangle kept in the units of its
// table and laid out at the window's scale, and the zoom of a scalable window.
#pragma once

#include <QLayout>
#include <QPointer>
#include <QRect>
#include <QSizeF>

#include <optional>
#include <vector>

class QWidget;

namespace smith {

// A control's rectangle in twips of its parent.
struct TwipRect {
    double left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const TwipRect &a, const TwipRect &b)
    {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
};

constexpr int kTwipsPerPixel = 15;
int twipsToPixels(double twips);

// The pixels of a line control at a scale: both ends included, as thick as
// the pens of the pictures at that scale.
QRect lineRect(const TwipRect &twips, double factor);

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
    QWidget *topBar() const { return m_topBar; }
    int topBarHeight(int width) const;

    // Whether the window's size sets the scale of its content.
    void setScalable(bool scalable) { m_scalable = scalable; }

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

// A control's rectangle in twips (all zero for a control no table placed).
TwipRect twipsOf(const QWidget *control);

// Uniform scaling of a window built from a table (TwipLayout::applyScale).
void applyScale(QWidget *window, double factor, QPoint offset = {});

// A bar across the top of a scalable window (its menu bar). It has the
// program's font for its class (at the program's zoom) rather than the
// window's, and its own height with it; the layout lies below it and the
// window is that much taller than its layout.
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
// The scale of a window's content (the program's zoom for a window not built from a table).
double scaleOf(const QWidget *window);
// The size of a window's content in pixels at its scale (empty for a window
// not built from a table).
QSizeF contentSize(const QWidget *window);
// Sets a scalable window's factor by resizing it (when not maximized).
void setScale(QWidget *window, double factor);
// The zoom steps of the keys: in (+1), out (-1), back to the natural size
// (0), from the window's scale; the program's zoom (ProgramZoom), so that
// every window follows.
void zoomStep(QWidget *window, int direction);

} // namespace smith
