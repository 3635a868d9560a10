// The design chart's painter, by its pixels: the rim and the unit circles
// where each grid choice puts them, the grid values upright, paths drawn
// along their points; an SVG rendering that holds the same circles; data that
// cannot be drawn is passed over.
#include "smithchartpainter.h"

#include "design.h"

#include <QBuffer>
#include <QImage>

#include <random>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <complex>
#include <limits>

using namespace smith;
using cd = std::complex<double>;

Q_DECLARE_METATYPE(cd)
Q_DECLARE_METATYPE(smith::ChartGrid)

namespace {

constexpr int side = 600;
const double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

QImage render(const SmithChartPainter &painter, const ChartTransform &t, QSize size = QSize(side, side))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    painter.paint(p, t);
    return image;
}

QImage render(const ChartOptions &options, const ChartScene &scene = {})
{
    SmithChartPainter painter;
    painter.setOptions(options);
    painter.setScene(scene);
    return render(painter, ChartTransform(QRectF(0, 0, side, side)));
}

int colourDistance(QRgb a, const QColor &b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// How much of a colour a pixel holds over the background: 1 for the colour
// itself, about a half for a one-pixel line falling between two pixels, 0
// for a pixel that is not a mix of the two.
double share(QRgb pixel, const QColor &colour)
{
    const QColor &w = designcolours::background;
    const double d[3]
        = {double(colour.red() - w.red()), double(colour.green() - w.green()), double(colour.blue() - w.blue())};
    const double e[3]
        = {double(qRed(pixel) - w.red()), double(qGreen(pixel) - w.green()), double(qBlue(pixel) - w.blue())};
    double num = 0, den = 0;
    for (int k = 0; k < 3; ++k) {
        num += d[k] * e[k];
        den += d[k] * d[k];
    }
    if (den == 0)
        return colourDistance(pixel, colour) < 30 ? 1 : 0;
    const double a = num / den;
    double residual = 0;
    for (int k = 0; k < 3; ++k)
        residual += (e[k] - a * d[k]) * (e[k] - a * d[k]);
    return std::sqrt(residual) <= 20 ? a : 0;
}

// Whether a pixel within reach of the point holds the colour: a one-pixel
// antialiased line gives at least half of its colour to one of them.
bool hasColour(const QImage &image, const QPointF &at, const QColor &colour, double least = 0.45, int reach = 1)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p(int(std::floor(at.x())) + dx, int(std::floor(at.y())) + dy);
            if (image.rect().contains(p) && share(image.pixel(p), colour) >= least)
                return true;
        }
    return false;
}

// Pixels of a rectangle that are not the background: the ink of a label.
QImage inkMask(const QImage &image, const QRect &rect)
{
    QImage mask(rect.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x) {
            const QRgb c = image.pixel(rect.x() + x, rect.y() + y);
            mask.setPixel(x, y, colourDistance(c, designcolours::background) > 150 ? 0xffffffff : 0xff000000);
        }
    return mask;
}

// Share of the ink of either mask that both have.
double overlap(const QImage &a, const QImage &b)
{
    int both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool ia = qGray(a.pixel(x, y)) > 128, ib = qGray(b.pixel(x, y)) > 128;
            both += ia && ib;
            either += ia || ib;
        }
    return either ? double(both) / either : 0;
}

} // namespace

class TestSmithChartPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void gridCircles_data();
    void gridCircles();
    void gridValuesUpright_data();
    void gridValuesUpright();
    void gridValuesInsideAndApart_data();
    void gridValuesInsideAndApart();
    void vswrAndQCircles();
    void pathAlongItsPoints();
    void overlaysInTheirPlaces();
    void aMillionPointSweep();
    void denseTraceAsWideAsSparse_data();
    void denseTraceAsWideAsSparse();
    void keptTracesFollowTheScene_data();
    void keptTracesFollowTheScene();
    void nodeAt();
    void svgHoldsTheCircles();
    void pdfIsDrawnInLines();
    void badDataIsPassedOver_data();
    void badDataIsPassedOver();
    void markLabelsApart_data();
    void markLabelsApart();
};

// Markers close together (on either side of the chart, near its rim or its
// centre, at any zoom): each label beside its own diamond, none covering
// another label or a diamond, all inside the view.
void TestSmithChartPainter::markLabelsApart_data()
{
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("im");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    QTest::newRow("two close, upper right") << 0.4 << 0.3 << 0.01 << 2;
    QTest::newRow("two on one point") << -0.3 << -0.2 << 0.0 << 2;
    QTest::newRow("eight in a row, lower left") << -0.6 << -0.3 << 0.005 << 8;
    QTest::newRow("four at the rim") << 0.95 << 0.0 << 0.004 << 4;
    QTest::newRow("three at the centre") << 0.0 << 0.0 << 0.003 << 3;
}

void TestSmithChartPainter::markLabelsApart()
{
    QFETCH(double, re);
    QFETCH(double, im);
    QFETCH(double, step);
    QFETCH(int, count);
    ChartScene scene;
    for (int i = 0; i < count; ++i)
        scene.marks.push_back({std::complex<double>(re + i * step, im - i * step / 2),
            QStringLiteral("%1 MHz").arg(100 + i), designcolours::extraMarker});
    SmithChartPainter painter;
    painter.setScene(scene);
    const ChartTransform t(QRectF(0, 0, side, side));
    const std::vector<ChartLabel> boxes = painter.markLabelLayout(t);
    QCOMPARE(int(boxes.size()), count);
    for (int i = 0; i < count; ++i) {
        QVERIFY(!boxes[std::size_t(i)].rect.isEmpty());
        QVERIFY(t.viewport().contains(boxes[std::size_t(i)].rect));
        for (int j = 0; j < count; ++j) {
            const QPointF c = t.toDevice(scene.marks[std::size_t(j)].gamma);
            QVERIFY2(!boxes[std::size_t(i)].rect.contains(c),
                qPrintable(QStringLiteral("label %1 covers mark %2").arg(i).arg(j)));
            if (j != i)
                QVERIFY2(!boxes[std::size_t(i)].rect.intersects(boxes[std::size_t(j)].rect),
                    qPrintable(QStringLiteral("labels %1 and %2 overlap").arg(i).arg(j)));
        }
    }
}

void TestSmithChartPainter::gridCircles_data()
{
    QTest::addColumn<ChartGrid>("grid");
    QTest::addColumn<bool>("impedanceUnitCircle");
    QTest::addColumn<bool>("admittanceUnitCircle");

    QTest::newRow("impedance") << ChartGrid::Impedance << true << false;
    QTest::newRow("admittance") << ChartGrid::Admittance << false << true;
    QTest::newRow("both") << ChartGrid::Both << true << true;
}

void TestSmithChartPainter::gridCircles()
{
    QFETCH(ChartGrid, grid);
    QFETCH(bool, impedanceUnitCircle);
    QFETCH(bool, admittanceUnitCircle);
    ChartOptions options;
    options.grid = grid;
    const QImage image = render(options);
    const ChartTransform t(QRectF(0, 0, side, side));

    // The rim all round, in its colour, whatever the grid.
    for (int degrees = 5; degrees < 360; degrees += 20) {
        const QPointF at = t.toDevice(std::polar(1.0, degrees * design::pi / 180));
        QVERIFY2(hasColour(image, at, designcolours::rim), qPrintable(QStringLiteral("rim at %1°").arg(degrees)));
    }
    // The r = 1 circle through the centre and 0.5 ± 0.5j, and the g = 1 circle, its
    // mirror image; each in its own grid's colour and only in its own grid. The
    // points are clear of the other grid's lines and of the grid values.
    for (const double degrees : {55.0, 80.0, 280.0, 305.0}) {
        const cd onR1 = 0.5 + std::polar(0.5, degrees * design::pi / 180);
        const QPointF r1 = t.toDevice(onR1), g1 = t.toDevice(-onR1);
        QCOMPARE(hasColour(image, r1, designcolours::impedanceGrid), impedanceUnitCircle);
        QCOMPARE(hasColour(image, g1, designcolours::admittanceGrid), admittanceUnitCircle);
        QVERIFY(!hasColour(image, r1, designcolours::admittanceGrid, 0.4, 2));
        QVERIFY(!hasColour(image, g1, designcolours::impedanceGrid, 0.4, 2));
    }
    // Nothing is drawn outside the chart's area but the grid values.
    QCOMPARE(image.pixelColor(2, 2), designcolours::background);
}

void TestSmithChartPainter::gridValuesUpright_data()
{
    QTest::addColumn<ChartGrid>("grid");
    QTest::addColumn<double>("zoom");
    QTest::newRow("impedance") << ChartGrid::Impedance << 1.0;
    QTest::newRow("admittance") << ChartGrid::Admittance << 1.0;
    QTest::newRow("both") << ChartGrid::Both << 1.0;
    QTest::newRow("admittance zoomed in") << ChartGrid::Admittance << 2.5;
}

// Each grid value reads the right way up: its ink matches the text drawn
// upright, not the text turned over, as it would be in an admittance chart
// drawn as the impedance chart turned by 180°.
void TestSmithChartPainter::gridValuesUpright()
{
    QFETCH(ChartGrid, grid);
    QFETCH(double, zoom);
    ChartOptions options;
    options.grid = grid;
    SmithChartPainter painter;
    painter.setOptions(options);
    ChartTransform t(QRectF(0, 0, side, side));
    t.setZoom(zoom);
    const QImage image = render(painter, t);
    const std::vector<ChartLabel> labels = painter.gridLabels(t, &image);
    QVERIFY(labels.size() >= 10);

    QFont font;
    font.setPixelSize(int(std::lround(t.labelPixelSize())));
    int checked = 0;
    for (const ChartLabel &label : labels) {
        // Whole pixels inside the label's rectangle: the grid's lines end at its edges.
        const QRect rect(QPoint(int(std::ceil(label.rect.left())), int(std::ceil(label.rect.top()))),
            QPoint(int(std::floor(label.rect.right())) - 1, int(std::floor(label.rect.bottom())) - 1));
        // The same text upright and turned over, alone on the background.
        QImage upright(image.size(), QImage::Format_ARGB32_Premultiplied), turned = upright;
        for (QImage *im : {&upright, &turned}) {
            im->fill(designcolours::background);
            QPainter p(im);
            p.setFont(font);
            p.setPen(label.colour);
            if (im == &turned) {
                p.translate(label.rect.center());
                p.rotate(180);
                p.translate(-label.rect.center());
            }
            p.drawText(label.rect, Qt::AlignCenter, label.text);
        }
        const QImage ink = inkMask(image, rect);
        const double asDrawn = overlap(ink, inkMask(upright, rect));
        const double overturned = overlap(ink, inkMask(turned, rect));
        QVERIFY2(asDrawn > 0.8 && asDrawn > overturned + 0.2,
            qPrintable(QStringLiteral("%1: %2 upright, %3 turned").arg(label.text).arg(asDrawn).arg(overturned)));
        ++checked;
    }
    QVERIFY(checked >= 10);
}

void TestSmithChartPainter::gridValuesInsideAndApart_data()
{
    QTest::addColumn<ChartGrid>("grid");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<cd>("centre");

    QTest::newRow("impedance, small") << ChartGrid::Impedance << QSizeF(200, 200) << 1.0 << cd(0, 0);
    QTest::newRow("admittance, wide") << ChartGrid::Admittance << QSizeF(900, 400) << 1.0 << cd(0, 0);
    QTest::newRow("both, large") << ChartGrid::Both << QSizeF(1400, 1400) << 1.0 << cd(0, 0);
    QTest::newRow("both, zoomed in") << ChartGrid::Both << QSizeF(600, 600) << 6.0 << cd(0.4, 0.05);
    QTest::newRow("impedance, printer page") << ChartGrid::Impedance << QSizeF(6800, 9000) << 1.0 << cd(0, 0);
}

// Every grid value lies wholly inside the drawing and covers no other; the
// main values are all there at zoom 1.
void TestSmithChartPainter::gridValuesInsideAndApart()
{
    QFETCH(ChartGrid, grid);
    QFETCH(QSizeF, size);
    QFETCH(double, zoom);
    QFETCH(cd, centre);
    ChartOptions options;
    options.grid = grid;
    SmithChartPainter painter;
    painter.setOptions(options);
    ChartTransform t(QRectF(QPointF(0, 0), size));
    t.setZoom(zoom);
    t.setCentre(centre);
    const std::vector<ChartLabel> labels = painter.gridLabels(t);
    QVERIFY(!labels.empty());
    for (size_t i = 0; i < labels.size(); ++i) {
        QVERIFY2(t.viewport().contains(labels[i].rect), qPrintable(labels[i].text));
        for (size_t j = 0; j < i; ++j)
            QVERIFY2(!labels[i].rect.intersects(labels[j].rect), qPrintable(labels[i].text + " / " + labels[j].text));
    }
    if (zoom == 1.0) {
        QStringList texts;
        for (const ChartLabel &l : labels)
            texts << l.text;
        for (const char *v : {"0.2", "0.5", "1", "2", "j0.5", "\u2212j0.5", "j1", "\u2212j2"})
            QVERIFY2(texts.contains(QString::fromUtf8(v)), v);
    }

    options.gridValues = false;
    painter.setOptions(options);
    QVERIFY(painter.gridLabels(t).empty());
}

void TestSmithChartPainter::vswrAndQCircles()
{
    ChartOptions options;
    options.vswrCircles = {2.0};
    options.qArcs = {1.0};
    const QImage with = render(options);
    const QImage without = render(ChartOptions());
    const ChartTransform t(QRectF(0, 0, side, side));

    // VSWR 2: |Γ| = 1/3 all round, dashed: most of the points on it are drawn.
    int onCircle = 0;
    for (int degrees = 0; degrees < 360; degrees += 6)
        onCircle += hasColour(
            with, t.toDevice(std::polar(1.0 / 3, (degrees + 3) * design::pi / 180)), designcolours::vswrCircle);
    QVERIFY2(onCircle > 30, qPrintable(QString::number(onCircle)));
    // Q = 1: |x| = r, the upper arc about −j through ±1 and the lower one about +j.
    const auto onQArcs = [&](const QImage &image) {
        int n = 0;
        for (int degrees = 47; degrees < 135; degrees += 4)
            for (const double side : {1.0, -1.0})
                n += hasColour(image,
                    t.toDevice(side * (cd(0, -1) + std::polar(std::sqrt(2.0), degrees * design::pi / 180))),
                    designcolours::qArc);
        return n;
    };
    QVERIFY2(onQArcs(with) > 22, qPrintable(QString::number(onQArcs(with))));
    // None by default.
    for (int degrees = 0; degrees < 360; degrees += 6)
        QVERIFY(!hasColour(
            without, t.toDevice(std::polar(1.0 / 3, degrees * design::pi / 180)), designcolours::vswrCircle, 0.4));
    QCOMPARE(onQArcs(without), 0);
}

void TestSmithChartPainter::pathAlongItsPoints()
{
    const QColor green(0, 170, 0);
    ChartScene scene;
    scene.paths.push_back({{cd(-0.6, -0.2), cd(-0.1, 0.55), cd(0.45, -0.2)}, green});
    const QImage image = render(ChartOptions(), scene);
    const ChartTransform t(QRectF(0, 0, side, side));
    for (const double s : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        QVERIFY(hasColour(image, t.toDevice(cd(-0.6, -0.2) + s * cd(0.5, 0.75)), green, 0.9));
        QVERIFY(hasColour(image, t.toDevice(cd(-0.1, 0.55) + s * cd(0.55, -0.75)), green, 0.9));
    }
    QVERIFY(hasColour(image, t.toDevice(cd(-0.1, 0.55)), green, 0.9));
    // The chord between the ends is not drawn.
    QVERIFY(!hasColour(image, t.toDevice(cd(-0.1, -0.2)), green, 0.4, 2));
    QVERIFY(!hasColour(image, t.toDevice(cd(0.2, -0.2)), green, 0.4, 2));
}

// The trace, the marker, the nodes and the selection, each where it was put;
// a preview lighter than the same path in the design.
void TestSmithChartPainter::overlaysInTheirPlaces()
{
    const QColor red(220, 0, 0);
    ChartScene scene;
    for (int i = 0; i <= 200; ++i)
        scene.trace.points.push_back(std::polar(0.5, design::pi * i / 200)); // upper half of |Γ| = 0.5
    scene.marker = cd(0, -0.6);
    scene.nodes = {{cd(-0.3, -0.3), 0, {}}, {cd(0.3, -0.3), 1, red}};
    scene.selectedNode = 1;
    scene.previewPaths.push_back({{cd(-0.7, 0.1), cd(-0.2, 0.1)}, red});
    const QImage image = render(ChartOptions(), scene);
    const ChartTransform t(QRectF(0, 0, side, side));

    QVERIFY(hasColour(image, t.toDevice(std::polar(0.5, 1.0)), designcolours::trace, 0.7));
    QVERIFY(!hasColour(image, t.toDevice(std::polar(0.5, -1.0)), designcolours::trace, 0.4, 2));
    // The ends marked: the first frequency an open square, the last a filled one.
    QVERIFY(hasColour(image, t.toDevice(cd(0.5, 0)), designcolours::background, 1, 0));
    QVERIFY(hasColour(image, t.toDevice(cd(0.5, 0)) + QPointF(2.75, 2.75), designcolours::trace, 0.7));
    QVERIFY(hasColour(image, t.toDevice(cd(-0.5, 0)), designcolours::trace, 0.9, 0));
    // The marker's ring (not its centre).
    const QPointF m = t.toDevice(*scene.marker);
    const double ring = 6.5 * SmithChartPainter::lineScale(t);
    QVERIFY(hasColour(image, m + QPointF(0, ring), designcolours::marker, 0.8));
    QVERIFY(!hasColour(image, m, designcolours::marker, 0.4, 0));
    // Nodes in their colours, the selected one ringed.
    QVERIFY(hasColour(image, t.toDevice(cd(-0.3, -0.3)), designcolours::node, 0.95, 0));
    QVERIFY(hasColour(image, t.toDevice(cd(0.3, -0.3)), red, 0.95, 0));
    const double r = SmithChartPainter::nodeRadius(t);
    QVERIFY(hasColour(image, t.toDevice(cd(0.3, -0.3)) + QPointF(0, 2.1 * r), designcolours::selection, 0.8));
    QVERIFY(!hasColour(image, t.toDevice(cd(-0.3, -0.3)) + QPointF(0, 2.1 * r), designcolours::selection, 0.4));
    // The preview: drawn, in a lighter shade of its colour.
    double preview = 0;
    const QPointF p = t.toDevice(cd(-0.45, 0.1));
    for (int dy = -1; dy <= 1; ++dy)
        preview = std::max(preview, share(image.pixel(p.toPoint() + QPoint(0, dy)), red));
    QVERIFY2(preview > 0.3 && preview < 0.7, qPrintable(QString::number(preview)));
}

// A sweep of the most points a design allows is drawn along its curve like
// any other (its points thinned to the pixels they cross).
void TestSmithChartPainter::aMillionPointSweep()
{
    ChartScene scene;
    const int n = 1000000;
    scene.trace.points.reserve(n);
    for (int i = 0; i < n; ++i)
        scene.trace.points.push_back(std::polar(0.5, 1.5 * design::pi * i / (n - 1))); // three quarters of |Γ| = 0.5
    const QImage image = render(ChartOptions(), scene);
    const ChartTransform t(QRectF(0, 0, side, side));
    for (int degrees = 10; degrees < 270; degrees += 10)
        QVERIFY2(hasColour(image, t.toDevice(std::polar(0.5, degrees * design::pi / 180)), designcolours::trace, 0.7),
            qPrintable(QString::number(degrees)));
    for (int degrees = 280; degrees < 360; degrees += 10)
        QVERIFY(!hasColour(image, t.toDevice(std::polar(0.5, degrees * design::pi / 180)), designcolours::trace, 0.4));
}

// What a dense polyline of the scene is: an element's path, the sweep or the
// measured load's trace, each with its own width.
enum class DenseLine { Path, Trace, LoadTrace };
Q_DECLARE_METATYPE(DenseLine)

void TestSmithChartPainter::denseTraceAsWideAsSparse_data()
{
    QTest::addColumn<DenseLine>("line");
    QTest::addColumn<bool>("diagonal");
    QTest::addColumn<double>("noise"); // in pixels
    QTest::newRow("arc, smooth") << DenseLine::Path << false << 0.0;
    QTest::newRow("arc, noisy") << DenseLine::Path << false << 0.6;
    QTest::newRow("diagonal, smooth") << DenseLine::Path << true << 0.0;
    QTest::newRow("diagonal, noisy") << DenseLine::Path << true << 0.6;
    QTest::newRow("sweep, arc, noisy") << DenseLine::Trace << false << 0.6;
    QTest::newRow("sweep, diagonal, noisy") << DenseLine::Trace << true << 0.6;
    QTest::newRow("measured load, arc, noisy") << DenseLine::LoadTrace << false << 0.6;
    QTest::newRow("measured load, diagonal, smooth") << DenseLine::LoadTrace << true << 0.0;
}

// A measurement of tens of thousands of points is drawn as fast thin lines
// side by side: it must cover what the same points stroked as one wide line
// cover, no thinner and no wider.
void TestSmithChartPainter::denseTraceAsWideAsSparse()
{
    QFETCH(DenseLine, line);
    QFETCH(bool, diagonal);
    QFETCH(double, noise);
    const int n = 20000;
    std::mt19937 rng(11);
    std::normal_distribution<double> scatter(0.0, noise / (side / 2.0));
    std::vector<std::complex<double>> points;
    for (int i = 0; i < n; ++i) {
        const double s = double(i) / (n - 1);
        const std::complex<double> g
            = diagonal ? std::complex<double>(-0.6 + 1.2 * s, -0.6 + 1.2 * s) : std::polar(0.5, 1.5 * design::pi * s);
        // A smooth curve still keeps its points with a turn too small to see.
        const double wiggle = (i % 2 ? 0.3 : -0.3) / (side / 2.0);
        points.push_back(g + std::complex<double>(wiggle + scatter(rng), scatter(rng)));
    }
    const QColor colour(Qt::darkRed);
    ChartScene scene;
    double width = 2.5;
    switch (line) {
    case DenseLine::Path:
        scene.paths.push_back({points, colour});
        break;
    case DenseLine::Trace:
        scene.trace = {points, colour};
        width = 1.5;
        break;
    case DenseLine::LoadTrace:
        scene.loadTrace = {points, colour};
        width = 1.0;
        break;
    }
    // What the points should look like: one polyline stroked at the path's
    // width, the slow way, over the bare chart.
    const ChartTransform t(QRectF(0, 0, side, side));
    QImage stroked = render(ChartOptions());
    {
        QPolygonF line;
        for (const auto &g : points)
            line << t.toDevice(g);
        QPainter p(&stroked);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(colour, width * SmithChartPainter::lineScale(t));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPolyline(line);
    }
    const QRect inside(40, 40, side - 80, side - 80);
    // The sweep's ends carry marks of their own: the line is compared without them.
    const QPointF first = t.toDevice(points.front()), last = t.toDevice(points.back());
    const auto nearEnd = [&](const QPointF &at) {
        return std::max(std::abs(at.x() - first.x()), std::abs(at.y() - first.y())) < 8
            || std::max(std::abs(at.x() - last.x()), std::abs(at.y() - last.y())) < 8;
    };
    const auto ink = [&](const QImage &image) {
        QImage mask(inside.size(), QImage::Format_Grayscale8);
        double amount = 0;
        for (int y = 0; y < inside.height(); ++y)
            for (int x = 0; x < inside.width(); ++x) {
                if (nearEnd(QPointF(inside.x() + x + 0.5, inside.y() + y + 0.5))) {
                    mask.setPixel(x, y, 0xff000000);
                    continue;
                }
                const double a = share(image.pixel(inside.x() + x, inside.y() + y), colour);
                mask.setPixel(x, y, a >= 0.5 ? 0xffffffff : 0xff000000);
                amount += std::clamp(a, 0.0, 1.0);
            }
        return std::make_pair(mask, amount);
    };
    const auto [strokedMask, strokedInk] = ink(stroked);
    const auto [drawnMask, drawnInk] = ink(render(ChartOptions(), scene));
    QVERIFY(strokedInk > 0);

    QVERIFY2(overlap(strokedMask, drawnMask) > 0.85, qPrintable(QString::number(overlap(strokedMask, drawnMask))));
    QVERIFY2(std::abs(drawnInk / strokedInk - 1) < 0.15,
        qPrintable(QStringLiteral("%1 against %2").arg(drawnInk).arg(strokedInk)));
}

namespace {

// A trace of n points along an arc of |Γ| = r, a little noisy as a measurement is.
std::vector<cd> noisyArc(int n, double r, double from, double to, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> scatter(0.0, 0.002);
    std::vector<cd> points;
    for (int i = 0; i < n; ++i)
        points.push_back(std::polar(r, from + (to - from) * i / (n - 1)) + cd(scatter(rng), scatter(rng)));
    return points;
}

enum class SceneChange { NewSweep, NewLoadTrace, NewColour, SweepGone, Zoomed, Panned, MarkerMoved };

} // namespace

Q_DECLARE_METATYPE(SceneChange)

void TestSmithChartPainter::keptTracesFollowTheScene_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<SceneChange>("change");
    QTest::addColumn<bool>("prepared"); // the work done ahead through prepare() before each paint
    QTest::newRow("long sweep replaced") << 30000 << SceneChange::NewSweep << false;
    QTest::newRow("long sweep replaced, prepared") << 30000 << SceneChange::NewSweep << true;
    QTest::newRow("short sweep replaced") << 201 << SceneChange::NewSweep << false;
    QTest::newRow("long load trace replaced, prepared") << 30000 << SceneChange::NewLoadTrace << true;
    QTest::newRow("long sweep in another colour") << 30000 << SceneChange::NewColour << false;
    QTest::newRow("long sweep taken away") << 30000 << SceneChange::SweepGone << false;
    QTest::newRow("long traces zoomed into") << 30000 << SceneChange::Zoomed << false;
    QTest::newRow("long traces panned, prepared") << 30000 << SceneChange::Panned << true;
    QTest::newRow("short traces zoomed into") << 201 << SceneChange::Zoomed << false;
    QTest::newRow("marker moved over long traces") << 30000 << SceneChange::MarkerMoved << true;
}

// The painter keeps the traces it has clipped, simplified and drawn for a
// view: after any change of the scene or of the view, what it paints is what
// a painter drawing the new scene afresh paints, pixel for pixel.
void TestSmithChartPainter::keptTracesFollowTheScene()
{
    QFETCH(int, points);
    QFETCH(SceneChange, change);
    QFETCH(bool, prepared);
    ChartScene before;
    before.trace.points = noisyArc(points, 0.5, 0.2, 4.5, 1);
    before.loadTrace.points = noisyArc(points, 0.7, -0.5, 3.5, 2);
    before.traceLabels = {{before.loadTrace.points.front(), "1 GHz"}, {before.loadTrace.points.back(), "2 GHz"}};
    before.nodes = {{before.loadTrace.points[size_t(points) / 2], 0, {}}};
    before.marker = before.trace.points[size_t(points) / 3];
    ChartTransform viewBefore(QRectF(0, 0, side, side));

    ChartScene after = before;
    ChartTransform viewAfter = viewBefore;
    switch (change) {
    case SceneChange::NewSweep:
        after.trace.points = noisyArc(points, 0.3, 1.0, 5.0, 3);
        break;
    case SceneChange::NewLoadTrace:
        after.loadTrace.points = noisyArc(points, 0.8, 0.5, 2.5, 4);
        break;
    case SceneChange::NewColour:
        after.trace.colour = QColor(0, 90, 200);
        break;
    case SceneChange::SweepGone:
        after.trace.points.clear();
        break;
    case SceneChange::Zoomed:
        viewAfter.zoomAbout(QPointF(400, 250), 2.5);
        break;
    case SceneChange::Panned:
        viewAfter.panBy(QPointF(-70, 45));
        break;
    case SceneChange::MarkerMoved:
        after.marker = before.trace.points[size_t(points) / 2];
        break;
    }

    SmithChartPainter kept;
    int steps = 0;
    const auto paintKept = [&](const ChartScene &scene, const ChartTransform &t) {
        kept.setScene(scene);
        // Each step does a part of the work; a bound keeps a fault from hanging the test.
        steps = 0;
        while (prepared && steps < 50 && kept.prepare(t, 1.0))
            ++steps;
        return render(kept, t);
    };
    const auto paintAfresh = [&](const ChartScene &scene, const ChartTransform &t) {
        SmithChartPainter afresh;
        afresh.setScene(scene);
        return render(afresh, t);
    };
    const QImage first = paintKept(before, viewBefore);
    QVERIFY(steps < 50);
    QVERIFY(!prepared || steps > 0);
    QCOMPARE(first, paintAfresh(before, viewBefore));
    const QImage second = paintKept(after, viewAfter);
    QVERIFY(second != first); // the change shows
    QCOMPARE(second, paintAfresh(after, viewAfter));
    // And back again.
    QCOMPARE(paintKept(before, viewBefore), first);
}

void TestSmithChartPainter::nodeAt()
{
    SmithChartPainter painter;
    ChartScene scene;
    scene.nodes = {{cd(0, 0), 0, {}}, {cd(0.5, 0), 1, {}}, {cd(0.5, 0), 2, {}}, {cd(notANumber, 0), 3, {}}};
    painter.setScene(scene);
    const ChartTransform t(QRectF(0, 0, side, side));
    const QPointF centre = t.toDevice(0), half = t.toDevice(0.5);
    QCOMPARE(painter.nodeAt(t, centre, 8), 0);
    QCOMPARE(painter.nodeAt(t, centre + QPointF(5, -5), 8), 0);
    QCOMPARE(painter.nodeAt(t, centre + QPointF(9, 0), 8), -1);
    // Two nodes in one place: the one drawn last, on top.
    QCOMPARE(painter.nodeAt(t, half + QPointF(1, 1), 8), 2);
    QCOMPARE(painter.nodeAt(t, QPointF(notANumber, notANumber), 8), -1);
    QCOMPARE(painter.nodeAt(t, QPointF(-1e300, 0), 8), -1);
}

// What goes to an SVG file is the same chart: it parses, it renders, and the
// rim and the r = 1 circle are in it as circles of their own.
void TestSmithChartPainter::svgHoldsTheCircles()
{
    ChartOptions options;
    options.grid = ChartGrid::Both;
    options.vswrCircles = {2};
    SmithChartPainter painter;
    painter.setOptions(options);
    ChartScene scene;
    scene.paths.push_back({{cd(-0.5, 0), cd(0, 0.5)}, QColor(0, 170, 0)});
    scene.nodes = {{cd(-0.5, 0), 0, {}}};
    painter.setScene(scene);

    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(side, side));
    svg.setViewBox(QRect(0, 0, side, side));
    const ChartTransform t(QRectF(0, 0, side, side));
    {
        QPainter p(&svg);
        painter.paint(p, t);
    }
    const QByteArray data = buffer.data();

    QXmlStreamReader xml(data);
    int circles = 0;
    bool rim = false, unitResistance = false, texts = false;
    const double radius = t.unitRadius();
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        texts = texts || xml.name() == QLatin1String("text");
        if (xml.name() != QLatin1String("ellipse") && xml.name() != QLatin1String("circle"))
            continue;
        const auto a = xml.attributes();
        const double cx = a.value("cx").toDouble(), cy = a.value("cy").toDouble();
        const double rx = a.value(a.hasAttribute("r") ? "r" : "rx").toDouble();
        ++circles;
        const QPointF centre = t.toDevice(0), r1 = t.toDevice(0.5);
        rim = rim
            || (std::abs(cx - centre.x()) < 0.01 && std::abs(cy - centre.y()) < 0.01 && std::abs(rx - radius) < 0.01);
        unitResistance = unitResistance
            || (std::abs(cx - r1.x()) < 0.01 && std::abs(cy - r1.y()) < 0.01 && std::abs(rx - radius / 2) < 0.01);
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(rim);
    QVERIFY(unitResistance);
    QVERIFY(texts);
    QVERIFY(circles >= 10);

    QSvgRenderer renderer(data);
    QVERIFY(renderer.isValid());
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        renderer.render(&p);
    }
    QVERIFY(hasColour(image, t.toDevice(std::polar(1.0, 0.4)), designcolours::rim));
    QVERIFY(hasColour(image, t.toDevice(0.5 + std::polar(0.5, 55 * design::pi / 180)), designcolours::impedanceGrid));
    QVERIFY(hasColour(image, t.toDevice(-0.25 + cd(0, 0.25)), QColor(0, 170, 0), 0.9));
}

// A printed page gets the chart as lines and text at the printer's
// resolution, not a picture of the screen.
void TestSmithChartPainter::pdfIsDrawnInLines()
{
    ChartOptions options;
    options.grid = ChartGrid::Both;
    options.vswrCircles = {2};
    options.qArcs = {1};
    SmithChartPainter painter;
    painter.setOptions(options);
    ChartScene scene;
    for (int i = 0; i <= 200; ++i)
        scene.trace.points.push_back(std::polar(0.1 + 0.002 * i, 0.05 * i));
    scene.paths.push_back({{cd(-0.5, 0), cd(-0.3, 0.3), cd(0, 0.5)}, QColor(0, 170, 0)});
    scene.nodes = {{cd(-0.5, 0), 0, {}}, {cd(0, 0.5), 1, QColor(0, 170, 0)}};
    painter.setScene(scene);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        painter.paint(p, ChartTransform(QRectF(0, 0, pdf.width(), pdf.width())));
    }
    const QByteArray data = buffer.data();
    QVERIFY(data.startsWith("%PDF"));
    QVERIFY(!data.contains("/Subtype /Image"));
    QVERIFY2(data.size() < 1000000, qPrintable(QString::number(data.size())));
}

void TestSmithChartPainter::badDataIsPassedOver_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<cd>("centre");
    QTest::newRow("whole chart") << 1.0 << cd(0, 0);
    QTest::newRow("largest zoom at the open circuit") << ChartTransform::maxZoom << cd(1, 0);
    QTest::newRow("largest zoom off the chart") << ChartTransform::maxZoom << cd(1.4, -0.5);
    QTest::newRow("smallest zoom") << ChartTransform::minZoom << cd(0, 0);
}

// Points and values that cannot be drawn break paths or are left out; the
// rest of the chart is drawn as ever.
void TestSmithChartPainter::badDataIsPassedOver()
{
    QFETCH(double, zoom);
    QFETCH(cd, centre);
    ChartOptions options;
    options.grid = ChartGrid::Both;
    options.vswrCircles = {notANumber, infinity, -2, 0, 1, 1 + 1e-15, 1e300, 3};
    options.qArcs = {notANumber, infinity, -1, 0, 1e-300, 1e-12, 1e-3, 1e300, 2};
    ChartScene scene;
    const QColor green(0, 170, 0);
    scene.paths.push_back({{cd(-0.6, 0.3), cd(notANumber, 0), cd(-0.2, 0.3), cd(-0.2, 0.6), cd(infinity, 1),
                               cd(1e200, 0), cd(-0.2, -0.5), cd(1e6, 1e6), cd(0.3, 0.4)},
        green});
    scene.paths.push_back({{}, green});
    scene.paths.push_back({{cd(0.1, 0.1)}, green});
    scene.nodes
        = {{cd(notANumber, notANumber), 0, {}}, {cd(1e300, -1e300), 1, {}}, {cd(0.2, 0.4), -2147483647 - 1, QColor()}};
    scene.selectedNode = 7;
    scene.trace.points = {cd(infinity, 0), cd(0.1, 0.1), cd(notANumber, notANumber)};
    scene.marker = cd(notANumber, 1);
    scene.previewTrace.points = {cd(-infinity, -infinity)};
    SmithChartPainter painter;
    painter.setOptions(options);
    painter.setScene(scene);
    ChartTransform t(QRectF(0, 0, side, side));
    t.setZoom(zoom);
    t.setCentre(centre);
    const QImage image = render(painter, t);

    if (zoom == 1.0) {
        QVERIFY(hasColour(image, t.toDevice(std::polar(1.0, 2.0)), designcolours::rim));
        // The first piece of the broken path is drawn; the point that is not finite is not joined to.
        QVERIFY(hasColour(image, t.toDevice(cd(-0.2, 0.45)), green, 0.9));
        QVERIFY(!hasColour(image, t.toDevice(cd(-0.45, 0.3)), green, 0.4, 2));
        // VSWR 3 is drawn: |Γ| = 0.5.
        int onCircle = 0;
        for (int degrees = 0; degrees < 360; degrees += 6)
            onCircle += hasColour(
                image, t.toDevice(std::polar(0.5, (degrees + 3) * design::pi / 180)), designcolours::vswrCircle);
        QVERIFY(onCircle > 20);
    }
    const std::vector<ChartLabel> labels = painter.gridLabels(t);
    for (const ChartLabel &l : labels) {
        QVERIFY2(!l.text.contains("nan", Qt::CaseInsensitive) && !l.text.contains("inf", Qt::CaseInsensitive),
            qPrintable(l.text));
        QVERIFY(t.viewport().contains(l.rect));
    }
}

QTEST_MAIN(TestSmithChartPainter)
#include "tst_smithchartpainter.moc"
