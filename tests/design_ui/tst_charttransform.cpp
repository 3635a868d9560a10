// The design chart's view: Γ to device coordinates and back under zoom and
// pan, the chart kept round and within its area, the limits of the view.
#include "charttransform.h"

#include <QTest>

#include <cmath>
#include <complex>

using smith::ChartTransform;
using cd = std::complex<double>;

Q_DECLARE_METATYPE(cd)

namespace {

ChartTransform makeTransform(const QRectF &viewport, cd centre, double zoom)
{
    ChartTransform t(viewport);
    t.setZoom(zoom);
    t.setCentre(centre);
    return t;
}

double distance(const QPointF &a, const QPointF &b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

} // namespace

class TestChartTransform : public QObject
{
    Q_OBJECT

private slots:
    void mapping_data();
    void mapping();
    void fitsAtZoomOne_data();
    void fitsAtZoomOne();
    void zoomAboutKeepsThePoint_data();
    void zoomAboutKeepsThePoint();
    void panMovesTheDrawing();
    void limits();
};

void TestChartTransform::mapping_data()
{
    QTest::addColumn<QRectF>("viewport");
    QTest::addColumn<cd>("centre");
    QTest::addColumn<double>("zoom");

    QTest::newRow("square, whole chart") << QRectF(0, 0, 600, 600) << cd(0, 0) << 1.0;
    QTest::newRow("wide, offset origin") << QRectF(40, 25, 1000, 500) << cd(0, 0) << 1.0;
    QTest::newRow("tall, zoomed out") << QRectF(0, 0, 300, 900) << cd(0, 0) << 0.5;
    QTest::newRow("zoomed in on the open circuit") << QRectF(0, 0, 800, 600) << cd(0.95, 0.02) << 12.0;
    QTest::newRow("zoomed in below the axis") << QRectF(10, 10, 640, 480) << cd(-0.3, -0.6) << 3.5;
    QTest::newRow("largest zoom") << QRectF(0, 0, 1000, 1000) << cd(0.5, 0.5) << ChartTransform::maxZoom;
}

void TestChartTransform::mapping()
{
    QFETCH(QRectF, viewport);
    QFETCH(cd, centre);
    QFETCH(double, zoom);
    const ChartTransform t = makeTransform(viewport, centre, zoom);
    QCOMPARE(t.zoom(), zoom);
    QCOMPARE(t.centre(), centre);

    // The view's centre sits in the middle of the area.
    QVERIFY(distance(t.toDevice(centre), viewport.center()) < 1e-9);
    // Γ upwards and to the right as on the complex plane.
    QVERIFY(t.toDevice(centre + cd(0, 0.01)).y() < viewport.center().y());
    QVERIFY(t.toDevice(centre + cd(0.01, 0)).x() > viewport.center().x());

    const cd samples[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0.3, -0.4}, {-0.99, 0.05}, {0.7071, 0.7071}, {2.5, -3}};
    for (const cd g : samples) {
        // Back and forth exactly (to rounding).
        const cd back = t.toGamma(t.toDevice(g));
        QVERIFY2(std::abs(back - g) < 1e-12, qPrintable(QStringLiteral("Γ %1%2j").arg(g.real()).arg(g.imag())));
        // One scale in both directions: circles stay round.
        for (const cd h : samples) {
            const double device = distance(t.toDevice(g), t.toDevice(h));
            QVERIFY(std::abs(device - t.unitRadius() * std::abs(g - h)) < 1e-9 * (1 + device));
        }
    }
}

void TestChartTransform::fitsAtZoomOne_data()
{
    QTest::addColumn<QRectF>("viewport");
    QTest::addColumn<double>("textScale");
    QTest::newRow("square 600") << QRectF(0, 0, 600, 600) << 1.0;
    QTest::newRow("wide 1000x500") << QRectF(0, 0, 1000, 500) << 1.0;
    QTest::newRow("tall 300x900") << QRectF(0, 0, 300, 900) << 1.0;
    QTest::newRow("small 120") << QRectF(0, 0, 120, 120) << 1.0;
    QTest::newRow("printer page 7000x9000") << QRectF(500, 500, 7000, 9000) << 1.0;
    QTest::newRow("square 600, text at 1.56") << QRectF(0, 0, 600, 600) << 1.5625;
    QTest::newRow("printer page, text at 3") << QRectF(500, 500, 7000, 9000) << 3.0;
}

void TestChartTransform::fitsAtZoomOne()
{
    QFETCH(QRectF, viewport);
    ChartTransform t(viewport);
    // At any text scale (the program's zoom on a projector) the grid values' room grows with their text.
    QFETCH(double, textScale);
    const double natural = t.labelPixelSize();
    t.setTextScale(textScale);
    QCOMPARE(t.labelPixelSize(), natural * textScale);
    // The rim fills the shorter side less the margin for the grid values, and stays inside.
    const double shorter = std::min(viewport.width(), viewport.height());
    QVERIFY(t.unitRadius() > 0.25 * shorter);
    QVERIFY(t.unitRadius() <= shorter / 2 - std::min(t.margin(), shorter / 4) + 1e-9);
    for (const cd g : {cd(1, 0), cd(-1, 0), cd(0, 1), cd(0, -1)})
        QVERIFY(viewport.contains(t.toDevice(g)));
}

void TestChartTransform::zoomAboutKeepsThePoint_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("times");

    QTest::newRow("in at the centre") << QPointF(300, 300) << 1.25 << 1;
    QTest::newRow("in near a corner") << QPointF(40, 560) << 1.25 << 3;
    QTest::newRow("in far, past the largest zoom") << QPointF(420, 250) << 2.0 << 12;
    QTest::newRow("out after in") << QPointF(500, 120) << 0.8 << 1;
}

void TestChartTransform::zoomAboutKeepsThePoint()
{
    QFETCH(QPointF, at);
    QFETCH(double, factor);
    QFETCH(int, times);
    ChartTransform t(QRectF(0, 0, 600, 600));
    if (factor < 1)
        t.zoomAbout(at, 4.0);
    for (int i = 0; i < times; ++i) {
        const cd before = t.toGamma(at);
        const double zoom = t.zoom();
        t.zoomAbout(at, factor);
        QVERIFY(std::abs(t.toGamma(at) - before) < 1e-12);
        QCOMPARE(t.zoom(), std::clamp(zoom * factor, ChartTransform::minZoom, ChartTransform::maxZoom));
    }
}

void TestChartTransform::panMovesTheDrawing()
{
    ChartTransform t = makeTransform(QRectF(0, 0, 800, 600), cd(0.2, 0.1), 2.0);
    const QPointF from(250, 410), delta(-37.5, 12.25);
    const cd grabbed = t.toGamma(from);
    t.panBy(delta);
    QVERIFY(std::abs(t.toGamma(from + delta) - grabbed) < 1e-12);
    QCOMPARE(t.zoom(), 2.0);
}

void TestChartTransform::limits()
{
    ChartTransform t(QRectF(0, 0, 400, 400));
    t.setZoom(1e9);
    QCOMPARE(t.zoom(), ChartTransform::maxZoom);
    t.setZoom(0);
    QCOMPARE(t.zoom(), ChartTransform::minZoom);
    t.setZoom(std::nan(""));
    QCOMPARE(t.zoom(), ChartTransform::minZoom);
    t.zoomAbout(QPointF(100, 100), std::numeric_limits<double>::infinity());
    QCOMPARE(t.zoom(), ChartTransform::minZoom);

    // The centre cannot leave the neighbourhood of the chart, however far it is dragged.
    t.setCentre(cd(30, -40));
    QVERIFY(std::abs(std::abs(t.centre()) - ChartTransform::maxCentre) < 1e-12);
    QVERIFY(std::abs(std::arg(t.centre()) - std::arg(cd(30, -40))) < 1e-12);
    t.panBy(QPointF(1e300, -1e300));
    QVERIFY(std::abs(t.centre()) <= ChartTransform::maxCentre + 1e-12);
    const cd centre = t.centre();
    t.setCentre(cd(std::nan(""), 0));
    t.panBy(QPointF(std::numeric_limits<double>::infinity(), 0));
    QCOMPARE(t.centre(), centre);

    // A viewport that is not finite is refused; an empty one still maps without dividing by zero.
    t.setViewport(QRectF(0, 0, std::nan(""), 10));
    QCOMPARE(t.viewport(), QRectF(0, 0, 400, 400));
    t.setViewport(QRectF(0, 0, 0, 0));
    const cd g = t.toGamma(QPointF(3, 4));
    QVERIFY(std::isfinite(g.real()) && std::isfinite(g.imag()));

    t.reset();
    QCOMPARE(t.zoom(), 1.0);
    QCOMPARE(t.centre(), cd(0, 0));
}

QTEST_APPLESS_MAIN(TestChartTransform)
#include "tst_charttransform.moc"
