/*
 * Keeps its figures twice: as a record of drawing operations in a logical frame, and as a raster
 * in device pixels that paintEvent copies to the screen. Each figure goes through draw, which
 * records it and renders it into the current target. Scale entries in the record mark frame
 * changes, so a replay after a resize or pen change renders each figure in its own frame. Fixed
 * lines survive clear and colour changes. Cached layers, a note overlay and a keyboard pointer
 * that emits the mouse's signals sit on top.
 */
#include "canvas.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace smith {

// Every paint covers the whole exposed area, so Qt need not erase it first; mouse tracking
// delivers moves with no button held.
Canvas::Canvas(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setMouseTracking(true);
}

Canvas::~Canvas() = default;

FrameMapping Canvas::mapping() const { return {m_frame, QSizeF(size())}; }

void Canvas::setFrame(double left, double top, double width, double height)
{
    m_frame = QRectF(left, top, width, height);
    recordScale();
}

void Canvas::recordScale()
{
    // Painted as a whole once the event loop next runs, however many figures
    // came: painting only the parts they cover costs more in bookkeeping than
    // it saves, since the point's circles span most of the chart.
    update();
    // The frame's left, top, width and height go in the first four slots, which replay reads back
    // as the frame for later figures.
    m_record.add(makeOp(CanvasOp::Scale, m_frame.left(), m_frame.top(), m_frame.width(), m_frame.height(), 0, 0));
}

// Rebuilding keeps only the fixed lines: figures already drawn leave the picture until the record
// is replayed.
void Canvas::setBackColor(const QColor &c)
{
    m_back = c;
    rebuildImage();
}

void Canvas::clear()
{
    m_record.clear();
    // The record always says which frame its figures are in.
    recordScale();
    rebuildImage();
}

// Always recorded. Rendered only when there is a target: the main raster, a layer's picture while
// it is built, or none while a cached layer's figures are only being recorded.
void Canvas::draw(const CanvasOp &op)
{
    update();
    m_record.add(op);
    if (m_drawing)
        render(*m_drawing, op, m_frame);
}

void Canvas::render(Rasterizer &raster, const CanvasOp &op, const QRectF &frame)
{
    // The frame maps onto the widget's size and then onto device pixels by the target's own ratio,
    // so a layer picture and the raster place a figure alike.
    raster.draw(op, FrameMapping(frame, QSizeF(size())).onDevice(raster.dpr()), m_penWidth);
}

void Canvas::circle(double x, double y, double r, const QColor &c)
{
    draw(makeOp(CanvasOp::Circle, x, y, r, 0, 0, c.rgb()));
}

void Canvas::arc(double x, double y, double r, const QColor &c, double start, double end)
{
    draw(makeOp(CanvasOp::Arc, x, y, r, start, end, c.rgb()));
}

void Canvas::line(double x1, double y1, double x2, double y2, const QColor &c)
{
    draw(makeOp(CanvasOp::Line, x1, y1, x2, y2, 0, c.rgb()));
}

void Canvas::box(double x1, double y1, double x2, double y2, const QColor &c)
{
    draw(makeOp(CanvasOp::Box, x1, y1, x2, y2, 0, c.rgb()));
}

void Canvas::pset(double x, double y, const QColor &c) { draw(makeOp(CanvasOp::Pset, x, y, 0, 0, 0, c.rgb())); }

void Canvas::addFixedLine(double x1, double y1, double x2, double y2, const QColor &c)
{
    // Bypasses draw: it goes into the fixed list and onto the main raster whatever the current
    // target, and rebuildImage paints it again.
    const CanvasOp op = makeOp(CanvasOp::Line, x1, y1, x2, y2, 0, c.rgb());
    m_record.addFixed(op);
    render(m_raster, op, m_frame);
}

void Canvas::drawLayer(int id, const std::function<void()> &figures)
{
    // Without a raster, inside another layer, or with a negative id, the figures are drawn as
    // plain figures.
    if (m_raster.isNull() || m_drawing != &m_raster || id < 0) {
        figures();
        return;
    }
    if (size_t(id) >= m_layers.size())
        m_layers.resize(size_t(id) + 1);
    PixelLayer &layer = m_layers[size_t(id)];
    const PixelLayer::Key key{m_raster.size(), m_raster.dpr(), m_frame, m_penWidth};
    // Redrawn only when the size, ratio, frame or pen width changed. Otherwise the figures still
    // run with no target, so the record keeps them for replay, and the stored picture is laid on.
    if (!(layer.key() == key)) {
        Rasterizer picture;
        picture.reset(key.size, key.dpr, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
        m_drawing = &picture;
        figures();
        m_drawing = &m_raster;
        layer.capture(key, picture.image());
    } else {
        m_drawing = nullptr;
        figures();
        m_drawing = &m_raster;
    }
    m_raster.lay(layer);
}

void Canvas::rebuildImage()
{
    const double dpr = devicePixelRatioF();
    // Sized in device pixels: a 400 × 300 widget at ratio 1.5 gets a 600 × 450 image.
    m_raster.reset((QSizeF(width(), height()) * dpr).toSize(), dpr, QImage::Format_RGB32, m_back);
    if (m_raster.isNull())
        return;
    for (const CanvasOp &op : m_record.fixed())
        render(m_raster, op, m_frame);
    update();
}

QColor Canvas::pixelAt(double x, double y) const
{
    const QImage &picture = m_raster.image();
    if (picture.isNull())
        return m_back;
    const QPointF p = toPixel(x, y) * picture.devicePixelRatio();
    // Compared before they become whole pixels: any double may come here.
    if (!(p.x() >= 0 && p.x() < picture.width() && p.y() >= 0 && p.y() < picture.height()))
        return m_back;
    return QColor::fromRgb(picture.pixel(pixelIndex(p.x()), pixelIndex(p.y())));
}

void Canvas::placeLabel(QLabel *label, double x, double y)
{
    const QPointF p = toPixel(x, y);
    label->move(pixelIndex(p.x()), pixelIndex(p.y()));
    // The logical position is kept on the label so resizeEvent can place it again.
    label->setProperty("canvasX", x);
    label->setProperty("canvasY", y);
}

void Canvas::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QImage &drawing = m_raster.image();
    auto show = [&p, e](const QImage &picture) {
        // Only the exposed rectangle is copied, its source scaled by the image's pixel ratio.
        p.drawImage(e->rect(), picture,
            QRectF(QPointF(e->rect().topLeft()) * picture.devicePixelRatio(),
                QSizeF(e->rect().size()) * picture.devicePixelRatio()));
    };
    if (drawing.isNull())
        p.fillRect(rect(), m_back);
    else if (!m_notes)
        show(drawing);
    else {
        // The notes are laid over a copy: the drawing itself stays as its
        // figures left it, for erases and for reading pixels back.
        const NoteInk &ink = noteInk();
        QImage shown = drawing.copy();
        const int w = shown.width();
        // Each ink entry is the index y·w + x in an image the size of the raster: with w = 600,
        // index 1205 is row 2, column 5.
        for (size_t i = 0; i < ink.at.size(); ++i) {
            QRgb &under = reinterpret_cast<QRgb *>(shown.scanLine(int(ink.at[i] / quint32(w))))[ink.at[i] % quint32(w)];
            const QRgb below = under | 0xff000000u;
            // Ink shows only over pixels whose opaque colour is one of the listed ones.
            if (std::find(m_notesUnder.begin(), m_notesUnder.end(), below) == m_notesUnder.end())
                continue;
            const QRgb over = ink.colour[i];
            const int keep = 255 - qAlpha(over);
            // The ink is premultiplied, so the result is its colour plus the pixel below scaled by
            // 255 minus its alpha.
            under = qRgb(qRed(over) + qRed(below) * keep / 255, qGreen(over) + qGreen(below) * keep / 255,
                qBlue(over) + qBlue(below) * keep / 255);
        }
        show(shown);
    }
    if (m_keyOrigin && hasFocus()) {
        // The focus frame: the widget's own, over everything and never recorded.
        const double width = 2.0 * m_penWidth;
        p.setPen(QPen(QColor(255, 140, 0), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the whole stroke stays inside the widget.
        p.drawRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
}

void Canvas::setNotes(NotePainter paint, std::vector<QRgb> under)
{
    m_notes = std::move(paint);
    m_notesUnder.clear();
    // Made opaque to match the opaque pixels paintEvent compares them with; the old ink is dropped
    // so it is traced again.
    for (QRgb c : under)
        m_notesUnder.push_back(c | 0xff000000u);
    m_noteInk = NoteInk{};
    update();
}

const Canvas::NoteInk &Canvas::noteInk()
{
    const PixelLayer::Key key{m_raster.size(), m_raster.dpr(), m_frame, m_penWidth};
    // Traced once per size, ratio, frame and pen width, and reused until one of them changes.
    if (m_noteInk.key == key)
        return m_noteInk;
    m_noteInk = NoteInk{key, {}, {}};
    if (key.size.isEmpty() || !m_notes)
        return m_noteInk;
    QImage notes(key.size, QImage::Format_ARGB32_Premultiplied);
    if (notes.isNull())
        return m_noteInk;
    notes.fill(Qt::transparent);
    notes.setDevicePixelRatio(key.dpr);
    {
        QPainter p(&notes);
        m_notes(p, mapping());
    }
    for (int y = 0; y < notes.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(notes.constScanLine(y));
        for (int x = 0; x < notes.width(); ++x)
            if (qAlpha(row[x]) != 0) {
                m_noteInk.at.push_back(quint32(y) * quint32(notes.width()) + quint32(x));
                m_noteInk.colour.push_back(row[x]);
            }
    }
    return m_noteInk;
}

namespace {
// Positions compared exactly (QPointF's own comparison allows for rounding).
bool sameExactly(const std::optional<QPointF> &a, const std::optional<QPointF> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->x() == b->x() && a->y() == b->y();
}
} // namespace

void Canvas::setKeyboardPointer(KeyOrigin origin, double step)
{
    m_keyOrigin = std::move(origin);
    m_keyStep = step;
    m_keyAt.reset();
    m_keyMade.reset();
    // Without an origin the canvas takes no keyboard focus; the remembered key positions are
    // forgotten either way.
    setFocusPolicy(m_keyOrigin ? Qt::StrongFocus : Qt::NoFocus);
}

QPointF Canvas::keyOrigin() const
{
    // Falls back to the frame's centre when there is no origin, when it gives none, or when it
    // gives a coordinate that is not finite.
    if (m_keyOrigin)
        if (const std::optional<QPointF> p = m_keyOrigin(); p && std::isfinite(p->x()) && std::isfinite(p->y()))
            return *p;
    return m_frame.center();
}

void Canvas::keyPressEvent(QKeyEvent *e)
{
    // The keypad flag is masked off so keypad arrows and Enter act like the main ones.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    double dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_keyOrigin && mods == Qt::NoModifier) {
            // One press a stroke: a key held down does not toggle on and on.
            if (!e->isAutoRepeat()) {
                const QPointF at = keyOrigin();
                deliverPress(at, Qt::LeftButton);
                deliverRelease(at, Qt::LeftButton);
            }
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Other keys, and arrows held with any modifier but Shift or Control, go to the base class.
    if (!m_keyOrigin || (dx == 0 && dy == 0) || (mods & ~(Qt::ShiftModifier | Qt::ControlModifier))) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Shift wins over Control: a step of 4 becomes 0.4 with Shift or with both, and 40 with
    // Control alone.
    double step = m_keyStep;
    if (mods & Qt::ShiftModifier)
        step /= 10;
    else if (mods & Qt::ControlModifier)
        step *= 10;
    // Screen units and logical ones differ by the turn of the frame, which
    // undoes itself: the same mapping takes the point there and back.
    const std::optional<QPointF> before = m_keyOrigin();
    // Steps continue from the last target while the shown point is still the one that target
    // produced, so steps add up even when the shown point is rounded. If anything else moved the
    // point, the next step starts from where it now is.
    const QPointF from = m_keyAt && sameExactly(before, m_keyMade) ? *m_keyAt : keyOrigin();
    const FrameMapping map = mapping();
    const QPointF screen = map.screenToLogical(from);
    const QPointF to = map.screenToLogical(screen + QPointF(dx * step, dy * step));
    deliverMove(to);
    // A move that was refused (a held point, the pointer off the chart) leaves
    // nothing behind: the next key starts from the point shown.
    if (const std::optional<QPointF> after = m_keyOrigin(); !sameExactly(after, before)) {
        m_keyAt = to;
        m_keyMade = after;
    } else {
        m_keyAt.reset();
        m_keyMade.reset();
    }
    e->accept();
}

void Canvas::setPenWidth(int pixels)
{
    // Never below one pixel; an unchanged width does no work.
    pixels = std::max(1, pixels);
    if (pixels == m_penWidth)
        return;
    m_penWidth = pixels;
    replay(m_raster.image());
}

// The old picture arrives as its own QImage, so it outlives the raster's reset and can be scaled
// underneath.
void Canvas::replay(QImage previous)
{
    // The drawing is kept: it is rendered again from its record at the new
    // size. Where the record lost its oldest figures, what was rendered is
    // scaled underneath first.
    rebuildImage();
    if (m_raster.isNull())
        return;
    if (m_record.dropped() > 0)
        m_raster.drawScaled(previous, QSizeF(size()));
    // Starts in the current frame and switches at each Scale entry.
    QRectF frame = m_frame;
    for (const CanvasOp &op : m_record.ops()) {
        if (op.kind == CanvasOp::Scale)
            frame = QRectF(op.a, op.b, op.c, op.d);
        else
            render(m_raster, op, frame);
    }
}

void Canvas::resizeEvent(QResizeEvent *)
{
    replay(m_raster.image());
    // Labels on the canvas stay on their points.
    for (QLabel *l : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant x = l->property("canvasX"), y = l->property("canvasY");
        if (x.isValid() && y.isValid())
            placeLabel(l, x.toDouble(), y.toDouble());
    }
}

void Canvas::deliverMove(const QPointF &logical) { emit pointerMoved(logical); }

void Canvas::deliverPress(const QPointF &logical, Qt::MouseButton button)
{
    m_pressed = true;
    emit pointerPressed(logical, button);
}

void Canvas::deliverRelease(const QPointF &logical, Qt::MouseButton)
{
    // A click needs a press delivered through this canvas first; the keyboard's press and release
    // pair makes one too.
    if (m_pressed) {
        m_pressed = false;
        emit clicked(logical);
    }
}

void Canvas::mouseMoveEvent(QMouseEvent *e) { deliverMove(toLogical(e->position())); }
void Canvas::mousePressEvent(QMouseEvent *e) { deliverPress(toLogical(e->position()), e->button()); }
void Canvas::mouseReleaseEvent(QMouseEvent *e) { deliverRelease(toLogical(e->position()), e->button()); }

} // namespace smith
