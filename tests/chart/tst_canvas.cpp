#include "canvas.h"
#include "chart.h"

#include "constants.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace smith;

namespace {

// A canvas the size of the chart box: 5000 twips at 15 twips a pixel.
struct ChartCanvas {
    Canvas c;
    ChartCanvas(bool admittance = false, int size = 333, int pen = 1)
    {
        c.resize(size, size);
        c.setPenWidth(pen);
        c.setBackColor(Qt::black);
        if (admittance)
            setAdmittanceFrame(c);
        else
            setImpedanceFrame(c);
        c.clear();
    }
};

int nonBackground(const QImage &img, QRgb back)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xffffff) != (back & 0xffffff);
    return n;
}

// The ink of an image (what is not black) as a mask, cut to its bounding box.
QImage inkOf(const QImage &img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) != 0)
                box |= QRect(x, y, 1, 1);
    QImage mask(box.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            mask.setPixel(x, y, qBlue(img.pixel(box.x() + x, box.y() + y)) > 100 ? 0xffffffff : 0);
    return mask;
}

} // namespace

class TestCanvas : public QObject
{
    Q_OBJECT
private slots:
    void mapping_data()
    {
        QTest::addColumn<bool>("admittance");
        QTest::addColumn<QPointF>("logical");
        QTest::addColumn<QPointF>("pixel");
        QTest::newRow("impedance origin") << false << QPointF(0, 0) << QPointF(0, 0);
        QTest::newRow("impedance centre") << false << QPointF(2500, 2500) << QPointF(166.5, 166.5);
        QTest::newRow("impedance corner") << false << QPointF(5000, 5000) << QPointF(333, 333);
        QTest::newRow("admittance turns the origin") << true << QPointF(0, 0) << QPointF(333, 333);
        QTest::newRow("admittance point") << true << QPointF(3750, 1250) << QPointF(83.25, 249.75);
    }
    void mapping()
    {
        QFETCH(bool, admittance);
        QFETCH(QPointF, logical);
        QFETCH(QPointF, pixel);
        ChartCanvas cc(admittance);
        QCOMPARE(cc.c.toPixel(logical.x(), logical.y()), pixel);
        QCOMPARE(cc.c.toLogical(pixel), logical);
    }

    void screenUnitsFollowTheTurn()
    {
        ChartCanvas z(false), y(true);
        QCOMPARE(z.c.screenToLogical(QPointF(1250, 3750)), QPointF(1250, 3750));
        QCOMPARE(y.c.screenToLogical(QPointF(1250, 3750)), QPointF(3750, 1250));
        QCOMPARE(y.c.screenToLogical(QPointF(2500.25, 10.5)), QPointF(2499.75, 4989.5));
    }

    void arcRunsCounterclockwise_data()
    {
        QTest::addColumn<bool>("admittance");
        QTest::addColumn<QPointF>("lit");
        QTest::addColumn<QPointF>("dark");
        // A quarter arc from 0 to π/2 around the centre, radius 1000: the
        // upper right quarter on screen; turned, the lower left one.
        QTest::newRow("impedance") << false << QPointF(2500 + 707.1, 2500 - 707.1)
                                   << QPointF(2500 - 707.1, 2500 + 707.1);
        QTest::newRow("admittance") << true << QPointF(2500 + 707.1, 2500 - 707.1)
                                    << QPointF(2500 - 707.1, 2500 + 707.1);
    }
    void arcRunsCounterclockwise()
    {
        QFETCH(bool, admittance);
        QFETCH(QPointF, lit);
        QFETCH(QPointF, dark);
        ChartCanvas cc(admittance);
        cc.c.arc(2500, 2500, 1000, Qt::white, 0, 1.5707964f);
        // Logical points on the arc are lit in both frames (the figure turns with them).
        auto litNear = [&](QPointF p) {
            for (int dx = -15; dx <= 15; dx += 15)
                for (int dy = -15; dy <= 15; dy += 15)
                    if (cc.c.pixelAt(p.x() + dx, p.y() + dy) == QColor(Qt::white))
                        return true;
            return false;
        };
        QVERIFY(litNear(lit));
        QVERIFY(!litNear(dark));
        // A sweep that crosses zero adds a full turn: from 3π/2 to π/2 covers the right half.
        cc.c.clear();
        cc.c.arc(2500, 2500, 1000, Qt::white, 4.712389f, 1.5707964f);
        QVERIFY(litNear(QPointF(3500, 2500)));
        QVERIFY(!litNear(QPointF(1500, 2500)));
    }

    void operationsAreRecorded()
    {
        ChartCanvas cc;
        cc.c.circle(3750, 2500, 1250, QColor(0, 255, 0));
        cc.c.line(0, 2500, 5000, 2500, QColor(0, 0, 250));
        QCOMPARE(cc.c.ops().size(), size_t(3));
        QCOMPARE(cc.c.ops().front().kind, CanvasOp::Scale);
        const CanvasOp &op = cc.c.ops().at(1);
        QCOMPARE(op.kind, CanvasOp::Circle);
        QCOMPARE(op.a, 3750.0f);
        QCOMPARE(op.c, 1250.0f);
        QCOMPARE(QColor::fromRgb(op.colour), QColor(0, 255, 0));
        cc.c.clear();
        QCOMPARE(cc.c.ops().size(), size_t(1));
    }

    void recordStaysBounded()
    {
        ChartCanvas cc;
        for (size_t i = 0; i < Canvas::kMaxOps + 500; ++i)
            cc.c.pset(1, 1, Qt::white);
        QCOMPARE(cc.c.ops().size(), Canvas::kMaxOps);
        QCOMPARE(cc.c.droppedOps(), size_t(501));
    }

    // Figures that fell out of the record stay on the picture when it is
    // rendered again (here for a wider pen): the old picture is kept underneath,
    // also where the window's fixed lines were drawn just before it.
    void droppedFiguresSurviveARerender_data()
    {
        QTest::addColumn<bool>("fixedLine");
        QTest::newRow("drawing alone") << false;
        QTest::newRow("under a fixed line") << true;
    }
    void droppedFiguresSurviveARerender()
    {
        QFETCH(bool, fixedLine);
        ChartCanvas cc;
        if (fixedLine)
            cc.c.addFixedLine(0, 4500, 5000, 4500, Qt::white);
        cc.c.box(1000, 1000, 4000, 4000, QColor(0, 255, 0));
        for (size_t i = 0; i < Canvas::kMaxOps; ++i)
            cc.c.pset(10, 10, Qt::white);
        QVERIFY(cc.c.droppedOps() > 0);
        QCOMPARE(cc.c.pixelAt(1000, 2500), QColor(0, 255, 0));
        cc.c.setPenWidth(2);
        QCOMPARE(cc.c.pixelAt(1000, 2500), QColor(0, 255, 0));
        QCOMPARE(cc.c.pixelAt(10, 10), QColor(Qt::white));
    }

    void eraseLeavesNoTrace_data()
    {
        QTest::addColumn<bool>("admittance");
        QTest::addColumn<int>("figure");
        QTest::addColumn<int>("scale");
        for (int scale : {1, 3}) {
            for (bool adm : {false, true}) {
                const char *mode = adm ? "admittance" : "impedance";
                QTest::addRow("%s circle x%d", mode, scale) << adm << 0 << scale;
                QTest::addRow("%s big reactance arc x%d", mode, scale) << adm << 1 << scale;
                QTest::addRow("%s slanted line x%d", mode, scale) << adm << 2 << scale;
                QTest::addRow("%s small arc x%d", mode, scale) << adm << 3 << scale;
                QTest::addRow("%s point figures x%d", mode, scale) << adm << 4 << scale;
            }
        }
    }
    void eraseLeavesNoTrace()
    {
        QFETCH(bool, admittance);
        QFETCH(int, figure);
        QFETCH(int, scale);
        // At three times the size the pen is three pixels wide.
        ChartCanvas cc(admittance, 333 * scale, scale);
        auto draw = [&](const QColor &col) {
            switch (figure) {
            case 0:
                cc.c.circle(3333.3333f, 2500, 1666.6667f, col);
                break;
            case 1:
                drawReactanceArc(cc.c, 0.125, toRgb(col));
                break;
            case 2:
                cc.c.line(2500, 2500, 3217.3f, 1127.9f, col);
                break;
            case 3:
                drawReactanceArc(cc.c, -7.3, toRgb(col));
                break;
            case 4:
                drawResistanceCircle(cc.c, 0.37, toRgb(col));
                drawMarker(cc.c, 0.61, 2.2, 30, toRgb(col));
                drawRadius(cc.c, 0.61, 2.2, toRgb(col));
                break;
            }
        };
        draw(QColor(0, 255, 0));
        QVERIFY(nonBackground(cc.c.image(), 0) > 0);
        draw(cc.c.backColor());
        QCOMPARE(nonBackground(cc.c.image(), 0), 0);
    }

    void drawingRepaintsTheWidget()
    {
        // A figure drawn between two clears (as tracking draws) is painted on screen.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } counter;
        ChartCanvas cc;
        cc.c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cc.c));
        QCoreApplication::processEvents();
        cc.c.installEventFilter(&counter);
        cc.c.circle(2500, 2500, 1000, Qt::white);
        QTRY_VERIFY(counter.paints > 0);
    }
    void layersMatchFigureByFigure_data()
    {
        QTest::addColumn<bool>("admittance");
        QTest::addColumn<int>("pen");
        QTest::newRow("impedance, thin pen") << false << 1;
        QTest::newRow("admittance, thin pen") << true << 1;
        QTest::newRow("impedance, pen of a window scaled three times") << false << 3;
    }
    void layersMatchFigureByFigure()
    {
        // The grid and the rim laid over from their layers give the same pixels
        // as the same record rendered figure by figure.
        QFETCH(bool, admittance);
        QFETCH(int, pen);
        ChartCanvas cc(admittance);
        cc.c.setPenWidth(pen);
        const FieldPoint current{0.5, 1.3, 0.6, 1.0};
        const ChartPoint last{2, -0.4, 0.3, 4.0};
        drawChart(cc.c, current, last); // renders the layers
        drawChart(cc.c, current, last); // lays them over
        const QImage layered = cc.c.image().copy();
        cc.c.setPenWidth(pen + 1);
        cc.c.setPenWidth(pen); // replays the record figure by figure
        QCOMPARE(cc.c.image(), layered);
    }
    // Only the parts of the canvas that changed are painted again; what the
    // window shows must still be the whole picture, including grid pixels set
    // back over a figure that no later figure touches.
    void windowShowsThePicture()
    {
        ChartCanvas cc;
        cc.c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cc.c));
        auto shown = [&cc] {
            QCoreApplication::processEvents();
            return QGuiApplication::primaryScreen()
                ->grabWindow(cc.c.winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        drawGrid(cc.c);
        cc.c.circle(2500, 2500, 1250, QColor(0, 255, 0)); // crosses grid lines
        cc.c.line(0, 0, 5000, 5000, QColor(255, 255, 0));
        QCOMPARE(shown(), cc.c.image().convertToFormat(QImage::Format_RGB32));
        drawGrid(cc.c); // grid pixels under the circle and the line come back
        QCOMPARE(shown(), cc.c.image().convertToFormat(QImage::Format_RGB32));
        cc.c.circle(2500, 2500, 1250, Qt::black);
        cc.c.arc(2500, 0, 2500, QColor(0, 255, 255), float(M_PI), float(1.5 * M_PI));
        cc.c.pset(4000, 4000, Qt::white);
        cc.c.box(100, 100, 400, 400, Qt::red);
        QCOMPARE(shown(), cc.c.image().convertToFormat(QImage::Format_RGB32));
    }

    void hugeFiguresAreSkippedNotHung()
    {
        ChartCanvas cc;
        drawResistanceCircle(cc.c, -0.9999999999, toRgb(Qt::green));
        cc.c.circle(1e30f, 0, 1e30f, Qt::green);
        QCOMPARE(cc.c.ops().size(), size_t(3));
        QCOMPARE(nonBackground(cc.c.image(), 0), 0);
    }

    // Geometry beyond what a float holds is recorded at the largest float, not
    // converted as it is; the figure is left out of the picture.
    void geometryBeyondTheFloatRangeIsRecordedFinite()
    {
        ChartCanvas cc;
        cc.c.circle(1e300, -1e300, 1e300, Qt::green);
        cc.c.line(2500, 2500, 1e40, 2500, Qt::green);
        drawReactanceArc(cc.c, 1e-300, toRgb(Qt::green)); // a radius of 2.5e303
        const CanvasOp circle = cc.c.ops().at(1), line = cc.c.ops().at(2), arc = cc.c.ops().at(3);
        QCOMPARE(circle.a, std::numeric_limits<float>::max());
        QCOMPARE(circle.b, -std::numeric_limits<float>::max());
        QCOMPARE(circle.c, std::numeric_limits<float>::max());
        QCOMPARE(line.c, std::numeric_limits<float>::max());
        QCOMPARE(arc.b, -std::numeric_limits<float>::max());
        QCOMPARE(arc.c, std::numeric_limits<float>::max());
        QCOMPARE(nonBackground(cc.c.image(), 0), 0);
    }

    void pixelOutsideThePictureIsBackground_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("beyond the float range") << 1e300 << 2500.0;
        QTest::newRow("beyond the int range, negative") << 2500.0 << -1e12;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 2500.0;
        QTest::newRow("NaN") << 2500.0 << std::nan("");
        QTest::newRow("just right of the picture") << 5000.0 << 2500.0;
    }
    void pixelOutsideThePictureIsBackground()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        ChartCanvas cc;
        cc.c.setBackColor(Qt::blue);
        QCOMPARE(cc.c.pixelAt(x, y), QColor(Qt::blue));
    }

    // A label sent far off the picture lands out of sight at a valid position.
    void labelFarOffThePictureStaysOutOfSight_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QPoint>("at");
        const int far = int(kMaxPixelExtent);
        QTest::newRow("right, beyond the int range") << 1e300 << 2500.0 << QPoint(far, 166);
        QTest::newRow("above, beyond the int range") << 2500.0 << -1e12 << QPoint(166, -far);
        QTest::newRow("NaN") << std::nan("") << 0.0 << QPoint(-far, 0);
    }
    void labelFarOffThePictureStaysOutOfSight()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QPoint, at);
        ChartCanvas cc;
        QLabel label(&cc.c);
        cc.c.placeLabel(&label, x, y);
        QCOMPARE(label.pos(), at);
    }
    // Grid values: upright in both charts. The label of r = 0.5 sits beside
    // the circle's crossing with the axis, on the circle's side, wherever the
    // turn puts the crossing; its ink is the same in both charts, and would
    // not be if the text were turned with the chart.
    void gridValuesStandUpright_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("scale 1") << 333;
        QTest::newRow("scale 2") << 667;
    }
    void gridValuesStandUpright()
    {
        QFETCH(int, size);
        auto labelInk = [size](bool admittance) {
            ChartCanvas cc(admittance, size);
            showGridValues(cc.c, true);
            const QImage shown = cc.c.grab().toImage();
            // The crossing of r = 0.5 at Γ = −1/3, and the label's side.
            const QPointF at = cc.c.toPixel(kChartCentre - kChartRadius / 3, kChartCentre);
            const int reach = size / 8;
            const QRect area = admittance ? QRect(int(at.x()) - reach, int(at.y()) - reach, reach, reach)
                                          : QRect(int(at.x()) + 1, int(at.y()) - reach, reach, reach);
            return inkOf(shown.copy(area));
        };
        const QImage upright = labelInk(false), turned = labelInk(true);
        QVERIFY(!upright.isNull());
        // "0.5" in a font about 150 units high: its digits are a good part of that.
        const double fontPixels = 150.0 * size / 5000;
        QVERIFY2(upright.height() >= 0.5 * fontPixels && upright.height() <= fontPixels,
            qPrintable(QString("ink %1 px high").arg(upright.height())));
        QCOMPARE(turned, upright);
        QVERIFY(upright.mirrored(true, true) != upright);
    }

    // The values lie over the background and the grid only: every pixel of a
    // point's figures, the rim and the marker shows as drawn, in both charts.
    void gridValuesNeverHideAFigure_data()
    {
        QTest::addColumn<bool>("admittance");
        QTest::addColumn<int>("size");
        QTest::newRow("impedance chart") << false << 333;
        QTest::newRow("admittance chart") << true << 333;
        QTest::newRow("impedance chart, scale 2") << false << 667;
    }
    void gridValuesNeverHideAFigure()
    {
        QFETCH(bool, admittance);
        QFETCH(int, size);
        ChartCanvas cc(admittance, size);
        showGridValues(cc.c, true);
        // Figures over label places: the axis green (x = 0) through the
        // resistance values, the circle of r = 0.5 and a modulus circle near the rim.
        drawChart(cc.c, FieldPoint{0.5, 0.0, 0.97, 3.0}, ChartPoint{});
        const QImage drawing = cc.c.image().convertToFormat(QImage::Format_RGB32);
        const QImage shown = cc.c.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), drawing.size());
        auto ground = [](QRgb c) { return qRed(c) == 0 && qGreen(c) == 0 && (qBlue(c) == 0 || qBlue(c) >= 130); };
        int covered = 0, figures = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb d = drawing.pixel(x, y), s = shown.pixel(x, y);
                if (!ground(d)) {
                    ++figures;
                    QVERIFY2(s == d, qPrintable(QString("figure pixel (%1, %2) hidden").arg(x).arg(y)));
                }
                covered += s != d;
            }
        QVERIFY(figures > 1000);
        QVERIFY(covered > 500); // the values are there
        // They are no figures: the drawing and its record know nothing of them.
        for (const CanvasOp &op : cc.c.ops())
            QVERIFY(op.kind != CanvasOp::Box && op.kind != CanvasOp::Pset);
        showGridValues(cc.c, false);
        QCOMPARE(cc.c.grab().toImage().convertToFormat(QImage::Format_RGB32), drawing);
    }

    // The keyboard as a pointer: arrows from the origin, on the screen.
    void arrowKeysMoveFromTheOrigin_data()
    {
        QTest::addColumn<bool>("admittance");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QPointF>("expected");
        const QPointF at(2600, 2400), nowhere(qQNaN(), qQNaN());
        QTest::newRow("right") << false << int(Qt::Key_Right) << 0 << at << QPointF(2625, 2400);
        QTest::newRow("up goes up the screen") << false << int(Qt::Key_Up) << 0 << at << QPointF(2600, 2375);
        QTest::newRow("shift: a tenth") << false << int(Qt::Key_Left) << int(Qt::ShiftModifier) << at
                                        << QPointF(2597.5, 2400);
        QTest::newRow("ctrl: ten steps") << false << int(Qt::Key_Down) << int(Qt::ControlModifier) << at
                                         << QPointF(2600, 2650);
        QTest::newRow("keypad arrow") << false << int(Qt::Key_Right) << int(Qt::KeypadModifier) << at
                                      << QPointF(2625, 2400);
        QTest::newRow("admittance: right on the screen")
            << true << int(Qt::Key_Right) << 0 << at << QPointF(2575, 2400);
        QTest::newRow("admittance: up on the screen") << true << int(Qt::Key_Up) << 0 << at << QPointF(2600, 2425);
        QTest::newRow("no point: from the centre")
            << false << int(Qt::Key_Right) << 0 << nowhere << QPointF(2525, 2500);
        QTest::newRow("no point, admittance: from the centre")
            << true << int(Qt::Key_Left) << 0 << nowhere << QPointF(2525, 2500);
    }
    void arrowKeysMoveFromTheOrigin()
    {
        QFETCH(bool, admittance);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPointF, origin);
        QFETCH(QPointF, expected);
        ChartCanvas cc(admittance);
        cc.c.setKeyboardPointer(
            [origin]() -> std::optional<QPointF> {
                if (std::isnan(origin.x()))
                    return std::nullopt;
                return origin;
            },
            25);
        QSignalSpy moves(&cc.c, &Canvas::pointerMoved);
        QTest::keyClick(&cc.c, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(moves.size(), 1);
        const QPointF got = moves[0][0].toPointF();
        QCOMPARE(got.x(), expected.x());
        QCOMPARE(got.y(), expected.y());
    }

    // Steps add up exactly while each one moves the point; where a move is
    // refused (the point held) the next key starts again from the point.
    void arrowStepsAddUpOnlyWhileThePointFollows()
    {
        ChartCanvas cc;
        // The point as fields show it: modulus and angle, rounded (to six
        // digits here, where the program's fields keep fifteen, to show it plainly).
        double m = 0.119, theta = 0;
        bool follows = true;
        auto shown = [](double v) { return QString::number(v, 'g', 6).toDouble(); };
        cc.c.setKeyboardPointer(
            [&]() -> std::optional<QPointF> {
                return QPointF(kChartCentre + kChartRadius * m * std::cos(theta),
                    kChartCentre - kChartRadius * m * std::sin(theta));
            },
            25);
        connect(&cc.c, &Canvas::pointerMoved, &cc.c, [&](QPointF p) {
            if (!follows)
                return;
            m = shown(std::hypot(p.x() - kChartCentre, p.y() - kChartCentre) / kChartRadius);
            theta = shown(std::atan2(kChartCentre - p.y(), p.x() - kChartCentre));
        });
        QSignalSpy moves(&cc.c, &Canvas::pointerMoved);
        QTest::keyClick(&cc.c, Qt::Key_Up);
        QTest::keyClick(&cc.c, Qt::Key_Down);
        // Back on the axis exactly, not a rounding of the fields away from it.
        const double y = moves.last()[0].toPointF().y();
        QVERIFY2(y == kChartCentre, qPrintable(QString::number(y, 'g', 17)));
        follows = false;
        QTest::keyClick(&cc.c, Qt::Key_Right);
        QTest::keyClick(&cc.c, Qt::Key_Right);
        QCOMPARE(moves.last()[0].toPointF().x(), kChartCentre + kChartRadius * 0.119 + 25);
    }

    void spaceAndEnterPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("presses");
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << false << 1;
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << false << 1;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << 1;
        QTest::newRow("space held down repeats nothing") << int(Qt::Key_Space) << 0 << true << 0;
        QTest::newRow("shift+space is not a press") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << false << 0;
        QTest::newRow("alt+right moves nothing") << int(Qt::Key_Right) << int(Qt::AltModifier) << false << 0;
        QTest::newRow("a letter does nothing") << int(Qt::Key_A) << 0 << false << 0;
    }
    void spaceAndEnterPress()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(int, presses);
        ChartCanvas cc;
        cc.c.setKeyboardPointer([] { return std::optional<QPointF>(QPointF(3000, 2000)); }, 25);
        QSignalSpy pressed(&cc.c, &Canvas::pointerPressed), clicked(&cc.c, &Canvas::clicked),
            moved(&cc.c, &Canvas::pointerMoved);
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
        QApplication::sendEvent(&cc.c, &press);
        QCOMPARE(pressed.size(), presses);
        QCOMPARE(clicked.size(), presses);
        QCOMPARE(moved.size(), 0);
        if (presses)
            QCOMPARE(pressed[0][0].toPointF(), QPointF(3000, 2000));
    }

    void keysNeedTheKeyboardPointer()
    {
        ChartCanvas cc;
        QCOMPARE(cc.c.focusPolicy(), Qt::NoFocus);
        QSignalSpy moved(&cc.c, &Canvas::pointerMoved), pressed(&cc.c, &Canvas::pointerPressed);
        QTest::keyClick(&cc.c, Qt::Key_Right);
        QTest::keyClick(&cc.c, Qt::Key_Space);
        QCOMPARE(moved.size() + pressed.size(), 0);
        cc.c.setKeyboardPointer([] { return std::nullopt; }, 25);
        QCOMPARE(cc.c.focusPolicy(), Qt::StrongFocus);
    }

    // The focus frame: along the edges while the canvas has the focus, and
    // not a pixel of it otherwise.
    void focusFrame()
    {
        QWidget window;
        auto *canvas = new Canvas(&window);
        canvas->setGeometry(10, 10, 333, 333);
        canvas->setBackColor(Qt::black);
        setImpedanceFrame(*canvas);
        canvas->clear();
        drawChart(*canvas, FieldPoint{1.0, 1.0, 0.4472135955, 1.1071487178}, ChartPoint{});
        canvas->setKeyboardPointer([] { return std::nullopt; }, 25);
        auto *other = new QLineEdit(&window);
        other->setGeometry(350, 10, 80, 20);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QImage drawing = canvas->image().convertToFormat(QImage::Format_RGB32);

        other->setFocus();
        QCOMPARE(canvas->grab().toImage().convertToFormat(QImage::Format_RGB32), drawing);
        QTest::mouseClick(canvas, Qt::LeftButton);
        QVERIFY(canvas->hasFocus());
        const QImage framed = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint &p : {QPoint(0, 0), QPoint(166, 0), QPoint(332, 200), QPoint(100, 332), QPoint(1, 50)})
            QCOMPARE(QColor(framed.pixel(p)), QColor(255, 140, 0));
        QCOMPARE(framed.copy(3, 3, 327, 327), drawing.copy(3, 3, 327, 327));
        QTest::keyClick(&window, Qt::Key_Tab);
        QVERIFY(!canvas->hasFocus());
        QCOMPARE(canvas->grab().toImage().convertToFormat(QImage::Format_RGB32), drawing);
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
