// A retained drawing surface in the manner of a classic picture box: a user
// coordinate frame mapped onto the widget's pixels, figures that stay until
// the canvas is cleared, and a record of every operation since the last clear.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPainter;

namespace smith {

struct CanvasOp {
    enum Kind : unsigned char { Circle, Arc, Line, Box, Pset, Scale };
    Kind kind;
    float a, b, c, d, e, f; // geometry in the logical frame of the moment
    QRgb colour;
};

class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);
    ~Canvas() override;

    // The logical frame: left, top, width, height; negative extents turn it.
    void setFrame(double left, double top, double width, double height);
    QRectF frame() const { return m_frame; }

    void setBackColor(const QColor &c);
    // Pen width in device pixels: grows with the window's scale so lines stay
    // visible on a large screen. The drawing is rendered again with it.
    void setPenWidth(int pixels);
    int penWidth() const { return m_penWidth; }
    QColor backColor() const { return m_back; }

    void clear();
    void circle(float x, float y, float r, const QColor &c);
    // Swept counterclockwise on screen from start to end (radians).
    void arc(float x, float y, float r, const QColor &c, float start, float end);
    void line(float x1, float y1, float x2, float y2, const QColor &c);
    void box(float x1, float y1, float x2, float y2, const QColor &c);
    void pset(float x, float y, const QColor &c);

    // Figures drawn again and again exactly alike (the grid, the rim): the first
    // time they are rendered into a transparent picture of their own and the
    // pixels they cover are kept; later those pixels are set again. They are
    // recorded as usual, and the picture is the same as drawing them one by one.
    // A new size, frame or pen width renders them afresh.
    void drawLayer(int id, const std::function<void()> &figures);

    // Fixed figures that belong to the window rather than to the drawing (line
    // controls): drawn under every figure, kept across clears.
    void addFixedLine(float x1, float y1, float x2, float y2, const QColor &c);

    // Operations since the last clear (at most kMaxOps of them; older ones are
    // dropped and counted so tracking cannot grow memory without bound).
    const std::deque<CanvasOp> &ops() const { return m_ops; }
    size_t droppedOps() const { return m_dropped; }
    static constexpr size_t kMaxOps = 16384;

    // Rendered colour at a logical point.
    QColor pixelAt(double x, double y) const;
    const QImage &image() const;

    // Mapping between the logical frame and widget pixels (fractional).
    QPointF toPixel(double x, double y) const;
    QPointF toLogical(const QPointF &pixel) const;
    // Screen units: the logical units of the same frame seen unturned (what a
    // user reads off the screen); the turn of the frame is applied here.
    QPointF screenToLogical(const QPointF &screen) const;

    // A label child placed with its top-left corner at a logical point.
    void placeLabel(QLabel *label, double x, double y);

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

private:
    void record(const CanvasOp &op);
    void render(const CanvasOp &op);
    void rebuildImage();
    void replay(QImage previous); // what was shown before, kept by value
    QPainter &painterOn(QImage &target);
    void endPainting() const;
    double scaleX() const;
    double scaleY() const;

    QRectF m_frame{0, 0, 1, 1};
    QColor m_back{Qt::black};
    QImage m_image;
    std::deque<CanvasOp> m_ops;
    std::vector<CanvasOp> m_fixed;
    size_t m_dropped = 0;
    bool m_pressed = false;
    int m_penWidth = 1;

    // A layer keeps only the pixels its figures cover (opaque: no antialiasing).
    struct Layer {
        QSize size;
        qreal dpr = 0;
        QRectF frame;
        int penWidth = 0;
        std::vector<quint32> at; // pixel index in the canvas picture
        std::vector<QRgb> colour;
    };
    std::vector<Layer> m_layers;
    QImage *m_target = nullptr; // a layer being rendered, instead of the canvas picture
    bool m_recordOnly = false;  // a layer laid over: its figures are only recorded
    // The painter left open on the picture being drawn (closed before the picture
    // is shown, read or replaced); last so that it goes before the pictures do.
    mutable std::unique_ptr<QPainter> m_painter;
    mutable const QImage *m_painting = nullptr;
};

} // namespace smith
