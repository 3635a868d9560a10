// The chart widget as the user drives it: the wheel zooms about the pointer,
// dragging the background pans, dragging a node reports the Γ under the
// pointer, the keys reset and zoom; and it shows what the painter paints.
#include "smithchartview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <random>
#include <complex>
#include <memory>
#include <vector>

using namespace smith;
using cd = std::complex<double>;

namespace {

void sendMouse(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A press at `from`, moves in a few steps to `to`, a release there.
void drag(QWidget *w, QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, from, button, button);
    for (int i = 1; i <= 4; ++i)
        sendMouse(w, QEvent::MouseMove, from + (to - from) * (i / 4.0), Qt::NoButton, button);
    sendMouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

void sendWheel(QWidget *w, QPointF pos, int angle)
{
    QWheelEvent event(
        pos, w->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

void sendKey(QWidget *w, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &event);
}

struct Recorded {
    std::vector<int> pressed, released;
    std::vector<std::pair<int, cd>> dragged;
    int viewChanges = 0;
};

// A parent that keeps the keys its child passes on.
class KeyCatcher : public QWidget
{
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.push_back(event->key()); }
};

} // namespace

class TestSmithChartView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();
    void wheelZoomsAboutThePointer_data();
    void wheelZoomsAboutThePointer();
    void draggingTheBackgroundPans_data();
    void draggingTheBackgroundPans();
    void draggingANodeReportsTheGamma();
    void keysResetAndZoom();
    void staysRoundAndFillsItsSpace();
    void conventions();
    void showsWhatThePainterPaints();
    void focusShowsAFrame();
    void longTracesShownInPlace_data();
    void longTracesShownInPlace();

private:
    void record();

    std::unique_ptr<KeyCatcher> m_parent;
    SmithChartView *m_view = nullptr;
    Recorded m_seen;
};

void TestSmithChartView::init()
{
    m_parent = std::make_unique<KeyCatcher>();
    m_parent->resize(600, 600);
    m_view = new SmithChartView(m_parent.get());
    m_view->setGeometry(0, 0, 600, 600);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    ChartScene scene;
    scene.nodes = {{cd(-0.4, 0.2), 0, {}}, {cd(0.3, -0.35), 1, QColor(200, 0, 0)}};
    m_view->setScene(scene);
    record();
}

void TestSmithChartView::cleanup()
{
    m_parent.reset();
    m_view = nullptr;
    m_seen = {};
}

void TestSmithChartView::record()
{
    connect(m_view, &SmithChartView::nodePressed, this, [this](int i) { m_seen.pressed.push_back(i); });
    connect(m_view, &SmithChartView::nodeReleased, this, [this](int i) { m_seen.released.push_back(i); });
    connect(m_view, &SmithChartView::nodeDragged, this, [this](int i, cd g) { m_seen.dragged.emplace_back(i, g); });
    connect(m_view, &SmithChartView::viewChanged, this, [this] { ++m_seen.viewChanges; });
}

void TestSmithChartView::wheelZoomsAboutThePointer_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QList<int>>("angles");

    QTest::newRow("one notch in at the centre") << QPointF(300, 300) << QList<int>{120};
    QTest::newRow("three notches in off the centre") << QPointF(130.5, 420.25) << QList<int>{120, 120, 120};
    QTest::newRow("in, then out near a corner") << QPointF(560, 30) << QList<int>{240, -120};
    QTest::newRow("a fine wheel's small steps") << QPointF(200, 250) << QList<int>{15, 15, 30, -15};
    QTest::newRow("far past the largest zoom") << QPointF(350, 280) << QList<int>{1200, 1200, 1200, 1200, 1200};
}

void TestSmithChartView::wheelZoomsAboutThePointer()
{
    QFETCH(QPointF, at);
    QFETCH(QList<int>, angles);
    double zoom = m_view->transform().zoom();
    for (const int angle : angles) {
        const cd before = m_view->transform().toGamma(at);
        sendWheel(m_view, at, angle);
        QVERIFY(std::abs(m_view->transform().toGamma(at) - before) < 1e-12);
        const double expected = std::clamp(
            zoom * std::pow(SmithChartView::zoomStep, angle / 120.0), ChartTransform::minZoom, ChartTransform::maxZoom);
        QVERIFY(std::abs(m_view->transform().zoom() - expected) < 1e-12 * expected);
        zoom = m_view->transform().zoom();
    }
    QVERIFY(m_seen.viewChanges >= 1);
    QVERIFY(m_seen.dragged.empty());
}

void TestSmithChartView::draggingTheBackgroundPans_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("button");

    QTest::newRow("whole chart, to the right") << 1.0 << QPointF(300, 300) << QPointF(380, 300) << int(Qt::LeftButton);
    QTest::newRow("zoomed in, diagonally") << 3.0 << QPointF(100, 500) << QPointF(260.5, 310.5) << int(Qt::LeftButton);
    QTest::newRow("with the middle button") << 2.0 << QPointF(450, 200) << QPointF(400, 260) << int(Qt::MiddleButton);
    // Near a node but not on it: still the background.
    QTest::newRow("beside a node") << 1.0 << QPointF(0, 0) << QPointF(-40, 25) << int(Qt::LeftButton);
}

void TestSmithChartView::draggingTheBackgroundPans()
{
    QFETCH(double, zoom);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, button);
    if (from == QPointF(0, 0)) { // beside node 0
        from = m_view->transform().toDevice(cd(-0.4, 0.2)) + QPointF(12, 0);
        to += from;
    }
    m_view->setView(0, zoom);
    QCOMPARE(m_view->nodeAt(from), -1);
    const cd grabbed = m_view->transform().toGamma(from);
    drag(m_view, from, to, Qt::MouseButton(button));
    QVERIFY(std::abs(m_view->transform().toGamma(to) - grabbed) < 1e-12);
    QCOMPARE(m_view->transform().zoom(), zoom);
    QVERIFY(m_seen.pressed.empty() && m_seen.dragged.empty() && m_seen.released.empty());
}

void TestSmithChartView::draggingANodeReportsTheGamma()
{
    m_view->setView(cd(0.1, -0.1), 1.5);
    m_seen.viewChanges = 0;
    const ChartTransform before = m_view->transform();
    // Grabbed a little off its centre, within reach.
    const QPointF node = before.toDevice(cd(0.3, -0.35)) + QPointF(3, -2);
    QCOMPARE(m_view->nodeAt(node), 1);
    const QPointF steps[] = {node + QPointF(10, 4), node + QPointF(35.5, -20.25), QPointF(590, 10)};
    sendMouse(m_view, QEvent::MouseButtonPress, node, Qt::LeftButton, Qt::LeftButton);
    for (const QPointF &s : steps)
        sendMouse(m_view, QEvent::MouseMove, s, Qt::NoButton, Qt::LeftButton);
    sendMouse(m_view, QEvent::MouseButtonRelease, steps[2], Qt::LeftButton, Qt::NoButton);

    QCOMPARE(m_seen.pressed, std::vector<int>{1});
    QCOMPARE(m_seen.released, std::vector<int>{1});
    QCOMPARE(m_seen.dragged.size(), size_t(3));
    for (size_t i = 0; i < 3; ++i) {
        QCOMPARE(m_seen.dragged[i].first, 1);
        QVERIFY(std::abs(m_seen.dragged[i].second - before.toGamma(steps[i])) < 1e-12);
    }
    // The chart itself stays where it was; the node moves when the window says so.
    QVERIFY(m_view->transform() == before);
    QCOMPARE(m_seen.viewChanges, 0);

    // A move after the release drags nothing.
    sendMouse(m_view, QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton);
    QCOMPARE(m_seen.dragged.size(), size_t(3));
}

void TestSmithChartView::keysResetAndZoom()
{
    m_view->setView(cd(0.5, 0.2), 5);
    sendKey(m_view, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(m_view->transform().zoom(), 1.0);
    QCOMPARE(m_view->transform().centre(), cd(0, 0));

    // The zoom keys are the window's (the program's zoom): the chart zooms by the wheel.
    m_view->setView(cd(0, 0), SmithChartView::zoomStep);
    for (const int key : {int(Qt::Key_Plus), int(Qt::Key_Equal), int(Qt::Key_Minus)})
        sendKey(m_view, key, Qt::ControlModifier);
    QCOMPARE(m_view->transform().zoom(), SmithChartView::zoomStep);

    // The arrow keys belong to the window's frequency marker, and a plain 0 to whoever wants it.
    for (const int key : {int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_0)})
        sendKey(m_view, key, Qt::NoModifier);
    QCOMPARE(m_parent->keys,
        (std::vector<int>{Qt::Key_Plus, Qt::Key_Equal, Qt::Key_Minus, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
            Qt::Key_Down, Qt::Key_0}));
    QVERIFY(std::abs(m_view->transform().zoom() - SmithChartView::zoomStep) < 1e-12);
}

void TestSmithChartView::staysRoundAndFillsItsSpace()
{
    m_view->setGeometry(0, 0, 800, 400);
    QCOMPARE(m_view->transform().viewport(), QRectF(0, 0, 800, 400));
    const ChartTransform &t = m_view->transform();
    QCOMPARE(t.toDevice(0), QPointF(400, 200));
    QCOMPARE(t.unitRadius(), 200 - t.margin());
    // Round: the same radius across and up.
    QCOMPARE(t.toDevice(1).x() - 400, 200 - t.toDevice(cd(0, 1)).y());

    // A zoomed view keeps its centre and zoom through a resize.
    m_view->setView(cd(0.2, 0.3), 4);
    m_view->setGeometry(0, 0, 300, 500);
    QCOMPARE(m_view->transform().toDevice(cd(0.2, 0.3)), QPointF(150, 250));
    QCOMPARE(m_view->transform().zoom(), 4.0);
}

void TestSmithChartView::conventions()
{
    QCOMPARE(m_view->focusPolicy(), Qt::StrongFocus);
    QVERIFY(!m_view->accessibleName().isEmpty());
    QVERIFY(m_view->accessibleDescription().contains("Ctrl+0"));
    QVERIFY(m_view->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
    QVERIFY(m_view->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag);
}

namespace {

// The chart as the painter alone draws it at the view's size and transform.
QImage paintedByThePainter(const SmithChartView &view, const ChartOptions &options, const ChartScene &scene)
{
    QImage drawn(view.size(), QImage::Format_RGB32);
    {
        QPainter p(&drawn);
        SmithChartPainter painter;
        painter.setOptions(options);
        painter.setScene(scene);
        painter.paint(p, view.transform());
    }
    return drawn;
}

// Pixels of two images of one size whose colours differ by more than rounding.
int differingPixels(const QImage &shown, const QImage &drawn)
{
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = drawn.pixel(x, y);
            differ += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 6;
        }
    return differ;
}

} // namespace

// The widget, its grid kept from one paint to the next, shows the same pixels
// as the painter drawing the whole chart into an image.
void TestSmithChartView::showsWhatThePainterPaints()
{
    ChartOptions options;
    options.grid = ChartGrid::Both;
    options.vswrCircles = {2};
    m_view->setOptions(options);
    ChartScene scene = m_view->scene();
    for (int i = 0; i <= 100; ++i)
        scene.trace.points.push_back(std::polar(0.2 + 0.003 * i, 0.1 * i));
    scene.paths.push_back({{cd(-0.4, 0.2), cd(0, 0.4), cd(0.3, -0.35)}, QColor(200, 0, 0)});
    scene.marker = scene.trace.points[50];
    scene.selectedNode = 1;
    m_view->setView(cd(0.05, 0.02), 1.3);
    m_view->clearFocus();

    for (int round = 0; round < 2; ++round) { // the second time with the grid from the first
        m_view->setScene(scene);
        const QImage shown = m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = paintedByThePainter(*m_view, options, scene);
        QCOMPARE(shown.size(), drawn.size());
        const int differ = differingPixels(shown, drawn);
        QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 pixels differ").arg(differ)));
        scene.nodes[0].gamma = cd(-0.45, 0.25);
    }
}

// With the keyboard's focus the chart is framed in the main window's chart's
// orange, all round; without it the edges are the chart's background.
void TestSmithChartView::focusShowsAFrame()
{
    const auto edges = [this] {
        const QImage shown = m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int w = shown.width() - 1, h = shown.height() - 1;
        return QList<QRgb>{shown.pixel(w / 2, 0), shown.pixel(w / 2, h), shown.pixel(0, h / 2), shown.pixel(w, h / 2)};
    };
    m_parent->activateWindow();
    m_view->setFocus(Qt::TabFocusReason);
    QVERIFY(m_view->hasFocus());
    for (const QRgb c : edges())
        QCOMPARE(QColor(c), designcolours::focusFrame);
    m_view->clearFocus();
    for (const QRgb c : edges())
        QCOMPARE(QColor(c), designcolours::background);
}

void TestSmithChartView::longTracesShownInPlace_data()
{
    QTest::addColumn<QPoint>("offset"); // of the chart in the window
    QTest::newRow("chart at the window's corner") << QPoint(0, 0);
    QTest::newRow("chart inside the window") << QPoint(37, 23);
}

// A measurement's long traces are made ready to draw in later turns of the
// event loop, then drawn from layers of their own: the chart ends up showing
// what the painter paints, in its place within the window.
void TestSmithChartView::longTracesShownInPlace()
{
    QFETCH(QPoint, offset);
    m_parent->resize(600 + offset.x(), 600 + offset.y());
    m_view->setGeometry(QRect(offset, QSize(560, 580)));
    m_view->clearFocus();
    ChartScene scene = m_view->scene();
    std::mt19937 rng(5);
    std::normal_distribution<double> scatter(0.0, 0.002);
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        const double s = double(i) / (n - 1);
        scene.trace.points.push_back(std::polar(0.45, 0.3 + 4.0 * s) + cd(scatter(rng), scatter(rng)));
        scene.loadTrace.points.push_back(std::polar(0.75, -1.0 + 3.0 * s) + cd(scatter(rng), scatter(rng)));
    }
    scene.traceLabels = {{scene.loadTrace.points.front(), QStringLiteral("1 GHz")}};
    scene.marker = scene.trace.points[n / 2];
    m_view->setScene(scene);
    QVERIFY(m_view->preparing());
    QTRY_VERIFY(!m_view->preparing());

    // What the window shows on its screen, as the window system was given it.
    QTest::qWait(50);
    const QRect place = m_view->geometry();
    const QImage shown = m_parent->screen()
                             ->grabWindow(m_parent->winId(), place.x(), place.y(), place.width(), place.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = paintedByThePainter(*m_view, m_view->options(), scene);
    QCOMPARE(shown.size(), drawn.size());
    const int differ = differingPixels(shown, drawn);
    QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 pixels differ").arg(differ)));
}

QTEST_MAIN(TestSmithChartView)
#include "tst_smithchartview.moc"
