// smithchart-design-chart-bench: the matching-design chart's redraw, printed
// as one JSON object.
//
//   smithchart-design-chart-bench redraw [--runs N] [--size PX]
//       a chart with both grids, six element paths with their nodes, a
//       201-point sweep trace and the frequency marker, antialiased, PX
//       pixels square (1000 by default):
//       - full: everything painted into an image, the grid included;
//       - view: the scene changed (one node moved) and the chart widget
//         repainted, its grid kept from the redraw before;
//       median and 99th percentile of each, in milliseconds.
//   smithchart-design-chart-bench drag [--runs N] [--size PX] [--events] [--png FILE]
//       a drag step in the design window: a four-element design, the chart
//       about PX pixels square with both grids; each step is one pointer
//       move over the dragged node: the element's new value, the chain and
//       its 201-point sweep evaluated, the chart redrawn; with --events the
//       event loop turns after each move as well, so the node table, the
//       formula and the response plot, which the window brings up to date
//       once the moves waiting have been taken, are counted in every step;
//       median and 99th percentile in milliseconds, and the thread's CPU
//       time; with --png the window after the drag is written to FILE.
//   smithchart-design-chart-bench large [--elements N] [--values N]
//       a large valid design in the design window (shown, about 1100 × 720):
//       - open_ms: a design of N elements (10000 by default, of every kind)
//         taken by the window, the event loop turned until it is drawn;
//       - add_ms: one element added from the toolbar, drawn;
//       - edit_ms: one element's value changed, drawn;
//       - list_ms: N values (8000 by default) pasted into the VSWR-circle
//         list and drawn;
//       each in milliseconds of the thread's CPU time, and the resident
//       memory after each, in MB.
//   smithchart-design-chart-bench png DIR [--size PX]
//       the same made-up design drawn in each grid choice (and zoomed in, and
//       with VSWR circles and Q arcs) into DIR/*.png, to look at.
#include "answering_prompter.h"
#include "designwindow.h"
#include "smithchartpainter.h"
#include "smithchartview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

using namespace smith;

namespace {

using cd = std::complex<double>;

cd gammaOf(cd z) { return (z - 1.0) / (z + 1.0); }

// A made-up chain from the load towards the source, normalized: each element
// moves the point along its own circle, sampled as the design library will.
ChartScene madeUpScene(double shift)
{
    const QColor colours[]
        = {{214, 39, 40}, {31, 119, 180}, {44, 160, 44}, {148, 103, 189}, {23, 190, 207}, {227, 119, 194}};
    ChartScene scene;
    cd z(0.5 + shift, -0.6);
    scene.nodes.push_back({gammaOf(z), 0, {}});
    const int samples = 48;
    for (int k = 0; k < 6; ++k) {
        ChartPath path;
        path.colour = colours[k];
        cd next = z;
        for (int i = 0; i <= samples; ++i) {
            const double s = double(i) / samples;
            switch (k) {
            case 0:
                next = z + cd(0, 0.9 * s);
                break; // series L
            case 1:
                next = 1.0 / (1.0 / z + cd(0, 0.8 * s));
                break; // shunt C
            case 2: {  // line, 0.08 λ
                const cd g = gammaOf(z) * std::polar(1.0, -4 * M_PI * 0.08 * s);
                next = (1.0 + g) / (1.0 - g);
                break;
            }
            case 3:
                next = z + cd(0, -0.7 * s);
                break; // series C
            case 4:
                next = 1.0 / (1.0 / z + cd(0, -0.6 * s));
                break; // shunt L
            default: { // line, 0.05 λ
                const cd g = gammaOf(z) * std::polar(1.0, -4 * M_PI * 0.05 * s);
                next = (1.0 + g) / (1.0 - g);
            }
            }
            path.points.push_back(gammaOf(next));
        }
        z = next;
        scene.paths.push_back(path);
        scene.nodes.push_back({gammaOf(z), k + 1, colours[k]});
    }
    // The input reflection over the sweep: a loop about the matched point.
    for (int i = 0; i < 201; ++i) {
        const double f = i / 200.0;
        scene.trace.points.push_back(gammaOf(z) + std::polar(0.08 + 0.35 * f, 2 * M_PI * (1.3 * f - 0.2)));
    }
    scene.marker = scene.trace.points[100];
    scene.selectedNode = 2;
    return scene;
}

// CPU time of this thread: the work a step costs, whatever else the machine runs.
double threadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

const char *option(int argc, char **argv, const char *name, const char *fallback)
{
    for (int i = 2; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], name))
            return argv[i + 1];
    return fallback;
}

int redraw(int runs, int size)
{
    ChartOptions options;
    options.grid = ChartGrid::Both;
    SmithChartPainter painter;
    painter.setOptions(options);
    painter.setScene(madeUpScene(0));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    const ChartTransform t(QRectF(0, 0, size, size));

    std::vector<double> full, view, fullCpu, viewCpu;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        const double cpu = threadCpuMs();
        timer.start();
        QPainter p(&image);
        painter.paint(p, t);
        p.end();
        full.push_back(timer.nsecsElapsed() / 1e6);
        fullCpu.push_back(threadCpuMs() - cpu);
    }

    SmithChartView widget;
    widget.setOptions(options);
    widget.resize(size, size);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        std::fprintf(stderr, "the chart widget was not exposed\n");
    widget.setScene(madeUpScene(0));
    widget.repaint();
    for (int i = 0; i < runs; ++i) {
        ChartScene scene = madeUpScene(0.001 * (i % 100));
        const double cpu = threadCpuMs();
        timer.start();
        widget.setScene(std::move(scene));
        widget.repaint();
        view.push_back(timer.nsecsElapsed() / 1e6);
        viewCpu.push_back(threadCpuMs() - cpu);
    }
    std::printf("{\"size_px\": %d, \"runs\": %d, \"full_median_ms\": %.4f, \"full_p99_ms\": %.4f, "
                "\"full_cpu_median_ms\": %.4f, \"view_median_ms\": %.4f, \"view_p99_ms\": %.4f, "
                "\"view_cpu_median_ms\": %.4f, \"platform\": \"%s\"}\n",
        size, runs, percentile(full, 0.5), percentile(full, 0.99), percentile(fullCpu, 0.5), percentile(view, 0.5),
        percentile(view, 0.99), percentile(viewCpu, 0.5), qPrintable(QGuiApplication::platformName()));
    return 0;
}

void sendMouse(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

int drag(int runs, int size, bool events, const QString &picture)
{
    DesignWindow window;
    window.setPrompter(&smith::testing::answeringPrompter());
    window.resize(size + 480, size + 110);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "the design window was not exposed\n");
    design::Design d;
    d.load = design::ImpedanceLoad{25, -30};
    d.elements = {design::Element::lumped(design::ElementKind::SeriesL, 12e-9),
        design::Element::lumped(design::ElementKind::ShuntC, 4.7e-12),
        design::Element::line(design::ElementKind::Line, 0.125, design::LengthUnit::Wavelength),
        design::Element::line(design::ElementKind::ShortStub, 30, design::LengthUnit::Degree)};
    window.document()->changeDesign(d, QStringLiteral("design"));
    window.findChild<QComboBox *>(QStringLiteral("grid"))->setCurrentIndex(2);
    SmithChartView *view = window.chartView();
    view->repaint();
    // The shunt capacitor's node, dragged up and down its circle of constant g.
    const cd start = view->scene().nodes.at(2).gamma;
    const cd y0 = (1.0 - start) / (1.0 + start);
    auto point = [&](int i) {
        const cd y = y0 + cd(0, 0.4 * std::sin(i * 0.05));
        return view->transform().toDevice((1.0 - y) / (1.0 + y));
    };
    sendMouse(view, QEvent::MouseButtonPress, view->transform().toDevice(start), Qt::LeftButton);
    std::vector<double> wall, cpu;
    QElapsedTimer timer;
    for (int i = 1; i <= runs; ++i) {
        const double c = threadCpuMs();
        timer.start();
        sendMouse(view, QEvent::MouseMove, point(i), Qt::LeftButton);
        view->repaint();
        // With --events the event loop turns after every move, so the panels
        // the window brings up to date after a move are in the step too.
        if (events)
            QCoreApplication::processEvents();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - c);
    }
    sendMouse(view, QEvent::MouseButtonRelease, point(runs), Qt::NoButton);
    QCoreApplication::processEvents();
    if (!picture.isEmpty() && !window.grab().save(picture))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(picture));
    std::printf(
        "{\"chart_px\": %d, \"runs\": %d, \"events\": %s, \"undo_steps\": %d, \"median_ms\": %.4f, \"p99_ms\": %.4f, "
        "\"cpu_median_ms\": %.4f, \"platform\": \"%s\"}\n",
        std::min(view->width(), view->height()), runs, events ? "true" : "false",
        window.document()->undoStack()->count(), percentile(wall, 0.5), percentile(wall, 0.99), percentile(cpu, 0.5),
        qPrintable(QGuiApplication::platformName()));
    return 0;
}

long residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return -1;
}

// Turns the event loop until nothing is left to do and the window is drawn.
void settle(QWidget &window)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    window.repaint();
    QCoreApplication::processEvents();
}

int large(int elements, int values)
{
    DesignWindow window;
    window.setPrompter(&smith::testing::answeringPrompter());
    window.resize(1100, 720);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "the design window was not exposed\n");
    settle(window);
    design::Design d;
    d.load = design::ImpedanceLoad{25, -30};
    for (int i = 0; i < elements; ++i) {
        switch (i % 4) {
        case 0:
            d.elements.push_back(design::Element::lumped(design::ElementKind::SeriesL, 1e-9));
            break;
        case 1:
            d.elements.push_back(design::Element::lumped(design::ElementKind::ShuntC, 1e-13));
            break;
        case 2:
            d.elements.push_back(
                design::Element::line(design::ElementKind::Line, 0.01, design::LengthUnit::Wavelength));
            break;
        default:
            d.elements.push_back(design::Element::line(design::ElementKind::OpenStub, 1, design::LengthUnit::Degree));
        }
    }
    // The thread's CPU time: what a step costs, whatever else the machine runs.
    double cpu = threadCpuMs();
    window.document()->changeDesign(d, QStringLiteral("design"));
    settle(window);
    const double open = threadCpuMs() - cpu;
    const long openMb = residentMb();

    cpu = threadCpuMs();
    window.findChild<QAction *>(QStringLiteral("actionAddSeriesR"))->trigger();
    settle(window);
    const double add = threadCpuMs() - cpu;
    const long addMb = residentMb();

    design::Design edited = window.document()->design();
    edited.elements[edited.elements.size() / 2].value *= 1.01;
    edited.elements[edited.elements.size() / 2].length *= 1.01;
    cpu = threadCpuMs();
    window.document()->changeDesign(edited, QStringLiteral("edit"));
    settle(window);
    const double edit = threadCpuMs() - cpu;

    QStringList list;
    for (int i = 0; i < values; ++i)
        list << QString::number(1.001 + i * 0.01);
    auto *circles = window.findChild<QLineEdit *>(QStringLiteral("vswrCircles"));
    cpu = threadCpuMs();
    circles->setText(list.join(QLatin1Char(',')));
    settle(window);
    const double paste = threadCpuMs() - cpu;
    const long listMb = residentMb();
    std::printf("{\"elements\": %d, \"values\": %d, \"open_ms\": %.1f, \"add_ms\": %.1f, \"edit_ms\": %.1f, "
                "\"list_ms\": %.1f, \"open_rss_mb\": %ld, \"add_rss_mb\": %ld, \"list_rss_mb\": %ld, "
                "\"platform\": \"%s\"}\n",
        elements, values, open, add, edit, paste, openMb, addMb, listMb, qPrintable(QGuiApplication::platformName()));
    return 0;
}

int png(const QString &dir, int size)
{
    QDir().mkpath(dir);
    struct Shot {
        const char *name;
        ChartGrid grid;
        double zoom;
        cd centre;
        std::vector<double> vswr, q;
    };
    const Shot shots[] = {
        {"impedance", ChartGrid::Impedance, 1, 0, {}, {}},
        {"admittance", ChartGrid::Admittance, 1, 0, {}, {}},
        {"both", ChartGrid::Both, 1, 0, {}, {}},
        {"both-vswr-q", ChartGrid::Both, 1, 0, {1.5, 2, 3}, {0.5, 2}},
        {"impedance-zoom3", ChartGrid::Impedance, 3, cd(0.1, -0.1), {2}, {1}},
        {"both-zoom40", ChartGrid::Both, 40, cd(0.98, 0.05), {}, {}},
    };
    SmithChartPainter painter;
    painter.setScene(madeUpScene(0));
    for (const Shot &s : shots) {
        ChartOptions options;
        options.grid = s.grid;
        options.vswrCircles = s.vswr;
        options.qArcs = s.q;
        painter.setOptions(options);
        ChartTransform t(QRectF(0, 0, size, size));
        t.setZoom(s.zoom);
        t.setCentre(s.centre);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        painter.paint(p, t);
        p.end();
        const QString file = dir + QStringLiteral("/chart-%1.png").arg(QLatin1String(s.name));
        if (!image.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int size = std::clamp(std::atoi(option(argc, argv, "--size", "1000")), 50, 8000);
    if (argc >= 2 && !std::strcmp(argv[1], "redraw"))
        return redraw(std::clamp(std::atoi(option(argc, argv, "--runs", "300")), 1, 100000), size);
    if (argc >= 2 && !std::strcmp(argv[1], "drag")) {
        // The window's settings and recovery file stay out of the user's folders.
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
        bool events = false;
        for (int i = 2; i < argc; ++i)
            events = events || !std::strcmp(argv[i], "--events");
        return drag(std::clamp(std::atoi(option(argc, argv, "--runs", "300")), 1, 100000), size, events,
            QString::fromLocal8Bit(option(argc, argv, "--png", "")));
    }
    if (argc >= 2 && !std::strcmp(argv[1], "large")) {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
        return large(std::clamp(std::atoi(option(argc, argv, "--elements", "10000")), 0, 1000000),
            std::clamp(std::atoi(option(argc, argv, "--values", "8000")), 0, 1000000));
    }
    if (argc >= 3 && !std::strcmp(argv[1], "png"))
        return png(QString::fromLocal8Bit(argv[2]), size);
    std::fprintf(stderr,
        "usage: %s redraw|drag [--runs N] [--size PX] [--events] [--png FILE] | large [--elements N] "
        "[--values N] | png DIR [--size PX]\n",
        argv[0]);
    return 2;
}
