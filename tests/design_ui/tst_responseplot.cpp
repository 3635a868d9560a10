// The response plot with sweeps no round step can cut: a span below the
// rounding of its frequencies, infinite or huge frequencies. Painting returns,
// and draws the curve wherever the frequencies can be placed at all. The
// frequency marker with its readout, and a value axis that keeps its range
// while a design is tuned.
#include "responseplot.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cfloat>
#include <cmath>

using namespace smith;

Q_DECLARE_METATYPE(smith::ResponseQuantity)

class TestResponsePlot : public QObject
{
    Q_OBJECT

private slots:
    void unusualSweeps_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("ordinary") << 1e8 << 2e8 << true;
        QTest::newRow("span below one rounding step") << 1e8 << 100000000.00000001 << true;
        QTest::newRow("span of one rounding step") << 1e8 << std::nextafter(1e8, 2e8) << true;
        QTest::newRow("largest frequency") << 1e8 << DBL_MAX << true;
        QTest::newRow("the whole range of doubles") << -DBL_MAX << DBL_MAX << false;
        QTest::newRow("infinite stop") << 1e8 << double(INFINITY) << false;
        QTest::newRow("smallest frequencies") << 5e-324 << 1e-323 << true;
    }

    void unusualSweeps()
    {
        QFETCH(double, start);
        QFETCH(double, stop);
        QFETCH(bool, drawn);
        ResponseData d;
        d.frequencies = {start, stop};
        d.design.magnitudes = {0.2, 0.4};
        d.design.colour = QColor(0, 0, 255);
        d.f0 = start;
        for (ResponseQuantity q : {ResponseQuantity::ReturnLoss, ResponseQuantity::Vswr}) {
            d.quantity = q;
            QImage image(400, 200, QImage::Format_RGB32);
            QPainter p(&image);
            ResponsePlot::paint(p, QRectF(0, 0, 400, 200), d);
            p.end();
            bool blue = false; // the curve, below the legend
            for (int y = image.height() / 3; y < image.height() && !blue; ++y)
                for (int x = 0; x < image.width() && !blue; ++x)
                    blue = image.pixel(x, y) == qRgb(0, 0, 255);
            QCOMPARE(blue, drawn);
        }
    }

    // The readout: the marker's frequency and the value plotted there.
    void markerText_data()
    {
        QTest::addColumn<int>("marker");
        QTest::addColumn<ResponseQuantity>("quantity");
        QTest::addColumn<QString>("text");
        QTest::newRow("return loss") << 1 << ResponseQuantity::ReturnLoss << "150 MHz，6.021 dB";
        QTest::newRow("VSWR") << 1 << ResponseQuantity::Vswr << "150 MHz，驻波比 3";
        QTest::newRow("a perfect match") << 0 << ResponseQuantity::ReturnLoss << "100 MHz，∞ dB";
        QTest::newRow("no value there") << 2 << ResponseQuantity::Vswr << "200 MHz，驻波比 —";
        QTest::newRow("no marker") << -1 << ResponseQuantity::ReturnLoss << "";
        QTest::newRow("beyond the sweep") << 3 << ResponseQuantity::ReturnLoss << "";
    }
    void markerText()
    {
        QFETCH(int, marker);
        QFETCH(ResponseQuantity, quantity);
        ResponseData d;
        d.frequencies = {1e8, 1.5e8, 2e8};
        d.design.magnitudes = {0.0, 0.5, double(NAN)};
        d.marker = marker;
        d.quantity = quantity;
        QTEST(ResponsePlot::markerText(d), "text");
    }

    // The marker is drawn at its frequency, in the marker's red; without one
    // nothing of that colour is (f0 lies outside the sweep here).
    void markerDrawn()
    {
        ResponseData d;
        d.frequencies = {1e8, 1.5e8, 2e8, 2.5e8, 3e8};
        d.design.magnitudes = {0.5, 0.4, 0.3, 0.4, 0.5};
        d.design.colour = QColor(0, 0, 255);
        d.f0 = 1e9;
        const auto markerColumns = [&](int marker) {
            d.marker = marker;
            QImage image(500, 200, QImage::Format_RGB32);
            QPainter p(&image);
            ResponsePlot::paint(p, QRectF(0, 0, 500, 200), d);
            p.end();
            std::vector<int> columns;
            for (int x = 0; x < image.width(); ++x) {
                int count = 0;
                for (int y = 0; y < image.height(); ++y) {
                    const QColor c = image.pixelColor(x, y); // the marker's red, smoothed at its edges
                    count += c.red() - c.green() > 60 && c.red() - c.blue() > 60;
                }
                if (count > image.height() / 3) // the line across the plot
                    columns.push_back(x);
            }
            return columns;
        };
        QVERIFY(markerColumns(-1).empty());
        const std::vector<int> at2 = markerColumns(2), at3 = markerColumns(3);
        QVERIFY(!at2.empty() && !at3.empty());
        // The middle frequency near the plot's middle, the next a quarter of it further right.
        QVERIFY2(at2.front() > 220 && at2.back() < 300, qPrintable(QString::number(at2.front())));
        QVERIFY2(at3.front() > 340 && at3.back() < 420, qPrintable(QString::number(at3.front())));
    }

    // The axis grows at once with the curves, and comes down only once they
    // need no more than half of it.
    void steadyTop_data()
    {
        QTest::addColumn<double>("peak"); // the highest return loss of the curve, dB
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("top");
        QTest::newRow("first: fitted") << 25.0 << double(NAN) << 30.0;
        QTest::newRow("kept while it fits") << 35.0 << 60.0 << 60.0;
        QTest::newRow("kept at half and more") << 31.0 << 60.0 << 60.0;
        QTest::newRow("grows at once") << 45.0 << 30.0 << 60.0;
        QTest::newRow("comes down below half") << 25.0 << 60.0 << 30.0;
        QTest::newRow("kept near the floor") << 12.0 << 30.0 << 30.0;
    }
    void steadyTop()
    {
        QFETCH(double, peak);
        QFETCH(double, previous);
        ResponseData d;
        d.frequencies = {1e8, 2e8};
        d.design.magnitudes = {std::pow(10.0, -peak / 20), 0.5};
        const double top = ResponsePlot::steadyTop(d, previous);
        QTEST(top, "top");
        d.top = top;
        QCOMPARE(ResponsePlot::valueRange(d).second, top);
    }

    // Gain and noise figure on an axis of their own, on the right: from a
    // round value at or below 0 dB and their lowest to one at or above their
    // highest, in round steps; the return loss's axis no longer moves with them.
    void decibelAxisOfItsOwn_data()
    {
        QTest::addColumn<double>("low");  // the lowest value in dB
        QTest::addColumn<double>("high"); // the highest value in dB
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        QTest::newRow("gain and noise figure") << 1.6 << 16.7 << 0.0 << 20.0;
        QTest::newRow("a gain below 0 dB") << -7.3 << 13.9 << -10.0 << 15.0;
        QTest::newRow("a high gain") << 2.0 << 42.0 << 0.0 << 50.0;
        QTest::newRow("a flat gain") << 10.0 << 10.0 << 0.0 << 10.0;
    }
    void decibelAxisOfItsOwn()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        ResponseData d;
        d.frequencies = {1e8, 1.5e8, 2e8};
        d.design.magnitudes = {0.5, 0.3, 0.5}; // return loss 6 to 10.5 dB: the left axis 0 to 20 dB
        d.decibels.push_back({{low, high, NAN}, QColor(0, 160, 0), "GT"});
        QCOMPARE(ResponsePlot::valueRange(d), std::make_pair(0.0, 20.0));
        const auto [bottom, top] = ResponsePlot::decibelRange(d);
        QTEST(bottom, "bottom");
        QTEST(top, "top");
        QVERIFY(bottom <= std::min(low, 0.0) && top >= high);
        for (ResponseQuantity q : {ResponseQuantity::ReturnLoss, ResponseQuantity::Vswr}) {
            d.quantity = q;
            // The gain's curve is drawn in either quantity.
            QImage image(480, 200, QImage::Format_RGB32);
            QPainter p(&image);
            ResponsePlot::paint(p, QRectF(0, 0, 480, 200), d);
            p.end();
            int green = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    green += image.pixel(x, y) == qRgb(0, 160, 0);
            QVERIFY(green > 20);
        }
        d.decibels.clear();
        QVERIFY(std::isnan(ResponsePlot::decibelRange(d).first));
    }
};

QTEST_MAIN(TestResponsePlot)
#include "tst_responseplot.moc"
