// The response plot with sweeps no round step can cut: a span below the
// rounding of its frequencies, infinite or huge frequencies. Painting returns,
// and draws the curve wherever the frequencies can be placed at all.
#include "responseplot.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cfloat>
#include <cmath>

using namespace smith;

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
};

QTEST_MAIN(TestResponsePlot)
#include "tst_responseplot.moc"
