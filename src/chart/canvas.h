// A retained drawing surface in the manner of a classic picture box: a user
// coordinate frame mapped onto the widget's pixels, figures that stay until
// the canvas is cleared, and a record of every operation since the last clear.
// The widget puts together the record (operation_record.h), the mapping of its
// frame (frame_mapping.h) and the picture the figures are set into
// (rasterizer.h), and turns pointer events into logical positions.
#pragma once

#include "drawing.h"
#include "frame_mapping.h"
#include "operation_record.h"
#include "rasterizer.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPainter;

namespace smith {

inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
inline Rgb toRgb(const QColor &c) { return {c.red(), c.green(), c.blue()}; }

class Canvas : public QWidget, public Drawing
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);
    ~Canvas() override;

    // The logical frame: left, top, width, height; negative extents turn it.
    void setFrame(double left, double top, double width, double height) override;
    QRectF frame() const { return m_frame; }
    // The frame mapped onto the widget's present size.
    FrameMapping mapping() const;

    void setBackColor(const QColor &c);
    // Pen width in device pixels: grows with the window's scale so lines stay
    // visible on a large screen. The drawing is rendered again with it.
    void setPenWidth(int pixels) override;
    int penWidth() const { return m_penWidth; }
    QColor backColor() const { return m_back; }
    Rgb background() const override { return toRgb(m_back); }

    // Geometry in the logical frame; it is kept in single precision (see
    // toRecorded), and a figure that falls far outside the picture is recorded
    // but not drawn.
    void clear() override;
    void circle(double x, double y, double r, const QColor &c);
    // Swept counterclockwise on screen from start to end (radians).
    void arc(double x, double y, double r, const QColor &c, double start, double end);
    void line(double x1, double y1, double x2, double y2, const QColor &c);
    void box(double x1, double y1, double x2, double y2, const QColor &c);
    void pset(double x, double y, const QColor &c);
    // The same figures through the drawing interface.
    void circle(double x, double y, double r, Rgb c) override { circle(x, y, r, toQColor(c)); }
    void arc(double x, double y, double r, Rgb c, double start, double end) override
    {
        arc(x, y, r, toQColor(c), start, end);
    }
    void line(double x1, double y1, double x2, double y2, Rgb c) override { line(x1, y1, x2, y2, toQColor(c)); }
    void box(double x1, double y1, double x2, double y2, Rgb c) override { box(x1, y1, x2, y2, toQColor(c)); }
    void pset(double x, double y, Rgb c) override { pset(x, y, toQColor(c)); }

    // Figures drawn again and again exactly alike (the grid, the rim): the first
    // time they are rendered into a transparent picture of their own and the
    // pixels they cover are kept; later those pixels are set again. They are
    // recorded as usual, and the picture is the same as drawing them one by one.
    // A new size, frame or pen width renders them afresh.
    void drawLayer(int id, const std::function<void()> &figures) override;

    // Fixed figures that belong to the window rather than to the drawing (line
    // controls): drawn under every figure, kept across clears.
    void addFixedLine(double x1, double y1, double x2, double y2, const QColor &c);
    void addFixedLine(double x1, double y1, double x2, double y2, Rgb c) override
    {
        addFixedLine(x1, y1, x2, y2, toQColor(c));
    }
    const std::vector<CanvasOp> &fixedOps() const { return m_record.fixed(); }

    // Operations since the last clear (at most kMaxOps of them; older ones are
    // dropped and counted so tracking cannot grow memory without bound).
    const std::deque<CanvasOp> &ops() const { return m_record.ops(); }
    size_t droppedOps() const { return m_record.dropped(); }
    size_t recordClears() const { return m_record.clears(); }
    static constexpr size_t kMaxOps = OperationRecord::kMaxOps;

    // Rendered colour at a logical point; the background colour outside the picture.
    QColor pixelAt(double x, double y) const;
    const QImage &image() const { return m_raster.image(); }

    // Mapping between the logical frame and widget pixels (fractional).
    QPointF toPixel(double x, double y) const { return mapping().toPixel(x, y); }
    QPointF toLogical(const QPointF &pixel) const { return mapping().toLogical(pixel); }
    // Screen units: the logical units of the same frame seen unturned (what a
    // user reads off the screen); the turn of the frame is applied here.
    QPointF screenToLogical(const QPointF &screen) const { return mapping().screenToLogical(screen); }

    // A label child placed with its top-left corner at a logical point.
    void placeLabel(QLabel *label, double x, double y);

    // Notes over the drawing (the values of a grid): `paint` draws them in
    // widget pixels for the mapping it is given, upright whatever the turn of
    // the frame. They are not recorded, and no clear or erase touches them;
    // they show only over pixels of the colours in `under` (the background
    // and the grid), so every other figure shows through them. They are drawn
    // afresh when the size or the frame changes. An empty `paint` takes them away.
    using NotePainter = std::function<void(QPainter &, const FrameMapping &)>;
    void setNotes(NotePainter paint, std::vector<QRgb> under);
    bool hasNotes() const { return bool(m_notes); }

    // The keyboard as a pointer: once set, the canvas takes the focus by Tab
    // and by a click, and shows a frame while it has it. An arrow key moves
    // the pointer `step` logical units on the screen (Shift a tenth of that,
    // Ctrl ten times) from the position `origin` gives (none: the frame's
    // centre), and delivers that position as a pointer move; Space and Enter
    // deliver a press and release there. While the point stays what the last
    // key made it, the next key goes on from the exact position that key
    // reached, so that steps add up without the rounding of the fields.
    using KeyOrigin = std::function<std::optional<QPointF>()>;
    void setKeyboardPointer(KeyOrigin origin, double step);

    // Entry points shared by real pointer events and the scenario runner.
    void deliverMove(const QPointF &logical);
    void deliverPress(const QPointF &logical, Qt::MouseButton button);
    void deliverRelease(const QPointF &logical, Qt::MouseButton button);

signals:
    void pointerMoved(QPointF logical);
    void pointerPressed(QPointF logical, Qt::MouseButton button);
    void clicked(QPointF logical);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    // The pixels the notes cover, for the present picture and frame.
    struct NoteInk {
        PixelLayer::Key key;
        std::vector<quint32> at;  // pixel index in the picture
        std::vector<QRgb> colour; // premultiplied
    };
    const NoteInk &noteInk();
    QPointF keyOrigin() const;

    void draw(const CanvasOp &op);
    void render(Rasterizer &raster, const CanvasOp &op, const QRectF &frame);
    void recordScale();
    void rebuildImage();
    void replay(QImage previous); // what was shown before, kept by value

    QRectF m_frame{0, 0, 1, 1};
    QColor m_back{Qt::black};
    OperationRecord m_record;
    Rasterizer m_raster;
    // Where figures go: the canvas picture, a layer being rendered, or (while
    // a kept layer is laid over) nowhere, as they are only recorded.
    Rasterizer *m_drawing = &m_raster;
    std::vector<PixelLayer> m_layers;
    bool m_pressed = false;
    int m_penWidth = 1;
    NotePainter m_notes;
    std::vector<QRgb> m_notesUnder;
    NoteInk m_noteInk;
    KeyOrigin m_keyOrigin;
    double m_keyStep = 0;
    std::optional<QPointF> m_keyAt, m_keyMade; // where the last key went, and the point it made
};

} // namespace smith
