// The chart's figures through the drawing interface, recorded without a window.
#include "chart_figures.h"
#include "constants.h"
#include "recorded_drawing.h"

#include <QtTest>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace smith;

namespace {

std::optional<double> field(const char *text)
{
    if (QByteArray(text) == "none")
        return std::nullopt;
    return QByteArray(text).toDouble();
}

} // namespace

class TestChartFigures : public QObject
{
    Q_OBJECT
private slots:
    // The grid: five resistance circles from dark to light blue, the axis and
    // sixteen reactance arcs in the grid's blue, drawn as one layer.
    void grid()
    {
        RecordedDrawing d;
        drawGrid(d);
        QCOMPARE(d.layers.size(), size_t(1));
        QCOMPARE(d.figures.size(), size_t(5 + 1 + 16));
        for (int i = 1; i <= 5; ++i) {
            const auto &f = d.figures[size_t(i - 1)];
            QCOMPARE(f.kind, 'c');
            QVERIFY(f.colour == colours::gridCircle(i));
            // r = 6/i − 1: each circle reaches the open-circuit point.
            QVERIFY(std::fabs(f.r - i * kChartRadius / 6) < 1e-9);
            QVERIFY(std::fabs(f.x + f.r - kChartSize) < 1e-9);
        }
        // The largest circle, r = 0.2, shares the grid's blue.
        QCOMPARE(d.kindsIn(colours::grid), std::string("cl") + std::string(16, 'a'));
    }

    // The redraw: the last point's figures erased in the background colour,
    // the current point's drawn; a field without a number leaves its figure out.
    void redraw_data()
    {
        QTest::addColumn<QString>("r");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("theta");
        QTest::addColumn<QString>("green");  // the point's circle, arc or axis
        QTest::addColumn<QString>("yellow"); // the modulus circle
        QTest::addColumn<QString>("white");  // the marker and the radius
        QTest::newRow("a point off the axis") << "1"
                                              << "1"
                                              << "0.4472135955"
                                              << "1.1071487178"
                                              << "ca"
                                              << "c"
                                              << "cl";
        QTest::newRow("on the axis: the axis, not an arc") << "2"
                                                           << "0"
                                                           << "0.3333333333"
                                                           << "0"
                                                           << "cl"
                                                           << "c"
                                                           << "cl";
        QTest::newRow("reactance without a number") << "1"
                                                    << "none"
                                                    << "0.5"
                                                    << "1"
                                                    << "c"
                                                    << "c"
                                                    << "cl";
        QTest::newRow("angle without a number: no marker") << "1"
                                                           << "1"
                                                           << "0.5"
                                                           << "none"
                                                           << "ca"
                                                           << "c"
                                                           << "";
        QTest::newRow("modulus without a number") << "1"
                                                  << "1"
                                                  << "none"
                                                  << "1"
                                                  << "ca"
                                                  << ""
                                                  << "";
        QTest::newRow("r = -1 has no circle") << "-1"
                                              << "1"
                                              << "0.5"
                                              << "1"
                                              << "a"
                                              << "c"
                                              << "cl";
    }
    void redraw()
    {
        QFETCH(QString, r);
        QFETCH(QString, x);
        QFETCH(QString, m);
        QFETCH(QString, theta);
        QFETCH(QString, green);
        QFETCH(QString, yellow);
        QFETCH(QString, white);
        RecordedDrawing d;
        d.back = {0, 0, 0};
        const ChartPoint last{0.5, -2, 0.6, 2};
        drawChart(d,
            FieldPoint{field(qPrintable(r)), field(qPrintable(x)), field(qPrintable(m)), field(qPrintable(theta))},
            last);
        QCOMPARE(QString::fromStdString(d.kindsIn(colours::pointCircle)), green);
        QCOMPARE(QString::fromStdString(d.kindsIn(colours::modulusCircle)), yellow);
        QCOMPARE(QString::fromStdString(d.kindsIn(colours::marker)), white);
        // Every figure of the last point is erased in the background colour.
        QCOMPARE(QString::fromStdString(d.kindsIn(d.back)), QString("caccl"));
        QCOMPARE(d.layers, (std::vector<int>{0, 1}));
    }
};

QTEST_APPLESS_MAIN(TestChartFigures)
#include "tst_chart_figures.moc"
