// The design window's chart on the screen: the painter's drawing filling the
// widget, kept round. The wheel zooms about the pointer, dragging the
// background pans, Ctrl+0 (KDE's "Zoom to Actual Size") resets the view and
// Ctrl++ / Ctrl+- zoom about the centre. Dragging a node reports the Γ under
// the pointer; what it means for the design is the window's business.
#pragma once

#include "charttransform.h"
#include "smithchartpainter.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <complex>

namespace smith {

class SmithChartView : public QWidget
{
    Q_OBJECT

public:
    // One wheel notch (or key press) zooms by this factor.
    static constexpr double zoomStep = 1.25;

    explicit SmithChartView(QWidget *parent = nullptr);

    void setOptions(const ChartOptions &options);
    const ChartOptions &options() const { return m_painter.options(); }
    void setScene(const ChartScene &scene);
    void setScene(ChartScene &&scene);
    const ChartScene &scene() const { return m_painter.scene(); }
    const SmithChartPainter &chartPainter() const { return m_painter; }

    // The view as drawn now; its viewport is the widget's rectangle.
    const ChartTransform &transform() const { return m_transform; }
    void setView(std::complex<double> centre, double zoom);

    // Whether a press of the left button away from the nodes places a point
    // (pointPressed, then pointDragged while held) instead of panning.
    void setPlacing(bool placing) { m_placing = placing; }
    bool placing() const { return m_placing; }

    // The node under a widget point, or -1.
    int nodeAt(const QPointF &pos) const;

    // Whether a new scene's long traces are still being made ready to draw:
    // that work is done a piece at a time in the event loop, and the chart is
    // repainted once it is done (a paint before then does the rest itself).
    bool preparing() const { return m_prepareTimer.isActive(); }

    QSize sizeHint() const override { return {480, 480}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

public slots:
    void resetView();
    void zoomIn();
    void zoomOut();

signals:
    // The centre or the zoom changed.
    void viewChanged();
    // A press on a node, each move while it is held, and its release.
    void nodePressed(int index);
    void nodeDragged(int index, std::complex<double> gamma);
    void nodeReleased(int index);
    // In placing mode: a press away from the nodes, each move while held, the release.
    void pointPressed(std::complex<double> gamma);
    void pointDragged(std::complex<double> gamma);
    void pointReleased();
    // The pointer moved over the chart (held or not) to Γ there; it left the chart.
    void pointerMoved(std::complex<double> gamma);
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum class Drag { None, Pan, Node, Place };

    void changeView(const ChartTransform &next);
    // Repaints after a change of the scene, through the preparation when a trace is long.
    void sceneChanged();
    void prepareStep();
    void updateCursor(const QPointF &pos);
    double hitTolerance() const;

    SmithChartPainter m_painter;
    ChartTransform m_transform;
    // The background layer (grid, circles, rim, values) as last drawn, and the
    // view, options and pixel ratio it was drawn for.
    QImage m_background;
    ChartTransform m_backgroundTransform;
    ChartOptions m_backgroundOptions;
    bool m_backgroundValid = false;

    QTimer m_prepareTimer;

    Drag m_drag = Drag::None;
    bool m_placing = false;
    int m_dragNode = -1;
    QPointF m_lastPos;
};

} // namespace smith
