#include "smithchartview.h"

#include "program_zoom.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>

namespace smith {

SmithChartView::SmithChartView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(tr("Smith chart"));
    setAccessibleDescription(tr("The design's reflection on a Smith chart. The mouse wheel zooms about the pointer, "
                                "dragging the background pans, Ctrl+0 resets the view; dragging a node tunes its "
                                "element."));
    m_transform.setViewport(rect());
    // The grid values and labels at the program's zoom, as the window's text is.
    m_transform.setTextScale(programZoom());
    connect(&ProgramZoom::instance(), &ProgramZoom::changed, this, [this](double factor) {
        ChartTransform next = m_transform;
        next.setTextScale(factor);
        changeView(next);
    });
    // A millisecond after each piece, counted from its end: whatever else
    // waits (input, timers) comes first.
    m_prepareTimer.setSingleShot(true);
    m_prepareTimer.setInterval(1);
    connect(&m_prepareTimer, &QTimer::timeout, this, &SmithChartView::prepareStep);
}

void SmithChartView::setOptions(const ChartOptions &options)
{
    if (options == m_painter.options())
        return;
    m_painter.setOptions(options);
    update();
}

void SmithChartView::setScene(const ChartScene &scene)
{
    m_painter.setScene(scene);
    sceneChanged();
}

void SmithChartView::setScene(ChartScene &&scene)
{
    m_painter.setScene(std::move(scene));
    sceneChanged();
}

namespace {

// Traces longer than this are made ready to draw before the chart is repainted.
constexpr std::size_t longTrace = 4096;

} // namespace

void SmithChartView::sceneChanged()
{
    const ChartScene &s = m_painter.scene();
    const bool long_ = s.trace.points.size() > longTrace || s.loadTrace.points.size() > longTrace
        || s.previewTrace.points.size() > longTrace;
    if (long_ && isVisible()) {
        // The scene may have been set by a handler that did much work
        // already: the traces are clipped, simplified and drawn into their
        // layers in later turns of the event loop, one at a time.
        m_prepareTimer.start();
        return;
    }
    m_prepareTimer.stop();
    update();
}

void SmithChartView::prepareStep()
{
    if (m_painter.prepare(m_transform, devicePixelRatioF()))
        m_prepareTimer.start();
    else
        update();
}

void SmithChartView::setView(std::complex<double> centre, double zoom)
{
    ChartTransform next = m_transform;
    next.setZoom(zoom);
    next.setCentre(centre);
    changeView(next);
}

void SmithChartView::changeView(const ChartTransform &next)
{
    if (next == m_transform)
        return;
    m_transform = next;
    update();
    emit viewChanged();
}

void SmithChartView::resetView()
{
    ChartTransform next = m_transform;
    next.reset();
    changeView(next);
}

void SmithChartView::zoomIn()
{
    ChartTransform next = m_transform;
    next.zoomAbout(m_transform.viewport().center(), zoomStep);
    changeView(next);
}

void SmithChartView::zoomOut()
{
    ChartTransform next = m_transform;
    next.zoomAbout(m_transform.viewport().center(), 1 / zoomStep);
    changeView(next);
}

double SmithChartView::hitTolerance() const { return 8.0; }

int SmithChartView::nodeAt(const QPointF &pos) const { return m_painter.nodeAt(m_transform, pos, hitTolerance()); }

void SmithChartView::paintEvent(QPaintEvent *)
{
    // Whatever was not made ready yet is done by the paint itself.
    m_prepareTimer.stop();
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (!m_backgroundValid || m_backgroundTransform != m_transform || m_backgroundOptions != m_painter.options()
        || m_background.size() != pixels || m_background.devicePixelRatio() != dpr) {
        // Opaque, so that putting it on the screen is a copy rather than a blend.
        if (m_background.size() != pixels)
            m_background = QImage(pixels, QImage::Format_RGB32);
        m_background.setDevicePixelRatio(dpr);
        QPainter bp(&m_background);
        m_painter.paintBackground(bp, m_transform);
        m_backgroundTransform = m_transform;
        m_backgroundOptions = m_painter.options();
        m_backgroundValid = true;
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), m_background);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.paintOverlays(p, m_transform);
    if (hasFocus()) {
        // The focus frame, as the main window's chart draws it.
        const double width = 2.0;
        p.setPen(QPen(designcolours::focusFrame, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
}

void SmithChartView::resizeEvent(QResizeEvent *event)
{
    m_transform.setViewport(QRectF(QPointF(0, 0), QSizeF(event->size())));
    QWidget::resizeEvent(event);
}

void SmithChartView::wheelEvent(QWheelEvent *event)
{
    // Eighths of a degree, 120 to a notch; finer wheels and touchpads zoom by parts of a step.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    ChartTransform next = m_transform;
    next.zoomAbout(event->position(), std::pow(zoomStep, delta / 120.0));
    changeView(next);
    event->accept();
}

void SmithChartView::mousePressEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    m_lastPos = pos;
    if (event->button() == Qt::LeftButton) {
        const int node = nodeAt(pos);
        if (node >= 0) {
            m_drag = Drag::Node;
            m_dragNode = node;
            setCursor(Qt::ClosedHandCursor);
            emit nodePressed(node);
            return;
        }
        if (m_placing) {
            m_drag = Drag::Place;
            setCursor(Qt::CrossCursor);
            emit pointPressed(m_transform.toGamma(pos));
            return;
        }
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        m_drag = Drag::Pan;
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    QWidget::mousePressEvent(event);
}

void SmithChartView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    emit pointerMoved(m_transform.toGamma(pos));
    switch (m_drag) {
    case Drag::Pan: {
        ChartTransform next = m_transform;
        next.panBy(pos - m_lastPos);
        m_lastPos = pos;
        changeView(next);
        break;
    }
    case Drag::Node:
        m_lastPos = pos;
        emit nodeDragged(m_dragNode, m_transform.toGamma(pos));
        break;
    case Drag::Place:
        m_lastPos = pos;
        emit pointDragged(m_transform.toGamma(pos));
        break;
    case Drag::None:
        updateCursor(pos);
        break;
    }
}

void SmithChartView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit pointerLeft();
}

void SmithChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (event->buttons() & (Qt::LeftButton | Qt::MiddleButton))
        return; // the other dragging button is still down
    const Drag drag = m_drag;
    const int node = m_dragNode;
    m_drag = Drag::None;
    m_dragNode = -1;
    updateCursor(event->position());
    if (drag == Drag::Node)
        emit nodeReleased(node);
    else if (drag == Drag::Place)
        emit pointReleased();
}

void SmithChartView::updateCursor(const QPointF &pos)
{
    setCursor(nodeAt(pos) >= 0 ? Qt::PointingHandCursor : Qt::OpenHandCursor);
}

void SmithChartView::keyPressEvent(QKeyEvent *event)
{
    // The zoom keys are the window's (the program's zoom); the chart zooms by the wheel.
    if (event->key() == Qt::Key_0 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        resetView();
    } else {
        // The arrow keys and the rest belong to the window (the frequency marker).
        QWidget::keyPressEvent(event);
    }
}

void SmithChartView::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void SmithChartView::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

} // namespace smith
