// smithchart-export-bench: the chart written to a file, printed as one JSON object.
//
//   smithchart-export-bench [--moves N] [--runs R] [--out DIR]
//       a main window with its handlers, N tracking moves over the chart (a
//       full record of the canvas once N passes a few hundred), then a
//       single-stub construction; each format written R times: the median
//       wall time and the file's size, and the number of figures the record
//       holds against the number the picture draws
#include "point_panels.h"
#include "canvas.h"
#include "chart_export.h"
#include "form1.h"
#include "layout.h"
#include "stub_panels.h"
#include "quiet_qt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace smith;

int main(int argc, char **argv)
{
    testing::offscreenByDefault();
    testing::quietQtMessages();
    QApplication app(argc, argv);
    int moves = 1000, runs = 5;
    QString out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--moves"))
            moves = std::max(0, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--out"))
            out = QString::fromLocal8Bit(argv[i + 1]);
    }
    QTemporaryDir temp;
    if (out.isEmpty())
        out = temp.path();

    installFontSubstitutions();
    Lesson lesson;
    Form1 form{lesson};
    installAnalysis(form);
    installMatching(form);
    form.show();
    QCoreApplication::processEvents();
    // A circle of moves around the centre, then a pick and the construction of solution A.
    for (int i = 0; i < moves; ++i) {
        const double a = 2 * M_PI * i / 97.0, m = 0.2 + 0.7 * (i % 13) / 13.0;
        form.Picture1->deliverMove(QPointF(2500 + 2500 * m * std::cos(a), 2500 - 2500 * m * std::sin(a)));
    }
    const size_t recorded = form.Picture1->ops().size();
    form.Text1->setText("3");
    form.Text2->setText("0");
    form.Text5->setText("0.5");
    form.Text6->setText("0");
    form.lesson.pointState = PointState::Picked;
    form.Command7->click();
    QTest::mouseClick(form.Label15, Qt::LeftButton, Qt::NoModifier, form.Label15->rect().center());

    std::printf("{\"moves\": %d, \"recorded_after_moves\": %zu, \"dropped\": %zu", moves, recorded,
        form.Picture1->droppedOps());
    for (const char *format : {"png", "svg", "pdf"}) {
        const QString path = QDir(out).filePath(QStringLiteral("chart.") + QLatin1String(format));
        std::vector<double> ms;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            QString error;
            if (!writeChart(form, path, {}, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        std::printf(", \"%s_ms\": %.1f, \"%s_bytes\": %lld", format, ms[ms.size() / 2], format, QFileInfo(path).size());
    }
    // The PNG's picture painted alone, without encoding it.
    {
        const QSize size = chartPictureSize(form, {}, 2000).toSize();
        QImage image(size, QImage::Format_RGB32);
        QElapsedTimer t;
        t.start();
        QPainter p(&image);
        paintChart(p, form, QRectF(QPointF(0, 0), QSizeF(size)), {});
        p.end();
        std::printf(", \"png_paint_ms\": %.1f", t.nsecsElapsed() / 1e6);
    }
    // The same picture after tracking alone: the record at its fullest.
    form.lesson.pointState = PointState::Free;
    for (int i = 0; i < moves; ++i) {
        const double a = 2 * M_PI * i / 89.0, m = 0.1 + 0.8 * (i % 11) / 11.0;
        form.Picture1->deliverMove(QPointF(2500 + 2500 * m * std::cos(a), 2500 - 2500 * m * std::sin(a)));
    }
    QElapsedTimer t;
    t.start();
    const QString svg = QDir(out).filePath(QStringLiteral("tracked.svg"));
    if (!writeChart(form, svg, {}, nullptr))
        return 1;
    std::printf(", \"tracked_record\": %zu, \"tracked_dropped\": %zu, \"tracked_svg_ms\": %.1f, "
                "\"tracked_svg_bytes\": %lld}\n",
        form.Picture1->ops().size(), form.Picture1->droppedOps(), t.nsecsElapsed() / 1e6, QFileInfo(svg).size());
    return 0;
}
