// smithchart-bench: timings of the real windows, printed as one JSON object.
//
//   smithchart-bench tracking [--moves N] [--canvas F] [--scale F]
//       one pointer move over the chart, from the mouse event to the canvas
//       pixels and the updated fields painted: median and 99th percentile;
//       --canvas makes the chart canvas alone F times as large, --scale the
//       whole window (fonts and pens too)
//   smithchart-bench redraw [--runs N]
//       the chart redraw alone; the clear and redraw of a line transformation;
//       one pass of the double-stub procedure (six steps and the clear)
//   smithchart-bench memory
//       resident memory after 1,000 and after 100,000 tracking moves
//   smithchart-bench windows [--cycles N] [--link-cycles M]
//       anonymous memory left behind by N open/close cycles of the help, about
//       and waveform windows and N mark/unmark cycles of a field, each after a
//       warm-up; M cycles of the links window when the web engine can start
//       (QTWEBENGINE_DISABLE_SANDBOX set)
//   smithchart-bench scale [--factor F]
//       the main window resized to F times its natural size: the scale its
//       content takes, memory and the time of one full repaint
//   smithchart-bench startup [--share-gl-contexts]
//       process start (SMITH_BENCH_T0_NS, CLOCK_MONOTONIC, set by the caller just
//       before it starts this process) to the splash window drawn, and to Form1
//       drawn after the click on the splash; resident memory then. With
//       --share-gl-contexts, Qt::AA_ShareOpenGLContexts is set before the
//       application object, as a program linked with the web engine would: the
//       cost of that at every start.
//
// The program is built and wired as main() does; only what is measured differs.
#include "app.h"
#include "identity.h"
#include "canvas.h"
#include "form1.h"
#include "quiet_qt.h"
#include "form6.h"
#include "layout.h"

#include <QApplication>
#include <QPushButton>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <random>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace smith;

namespace {

qint64 monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// CPU time of this thread: the work a step costs, whatever else the machine runs.
qint64 threadCpuNs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// CPU time of the whole process since it started, user and system.
double processCpuMs()
{
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

long residentKb()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Counts the paint events a widget and its children receive.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            if (o == watched)
                ++watchedPaints;
        }
        return false;
    }
    long paints = 0;
    long watchedPaints = 0;
    QObject *watched = nullptr;
};

struct Stats {
    double median, p99, mean;
    long samples;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v)
        sum += x;
    auto at = [&v](double q) { return v[std::min(v.size() - 1, size_t(std::floor(q * (v.size() - 1) + 0.5)))]; };
    return {at(0.5), at(0.99), sum / double(v.size()), long(v.size())};
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The program as main() builds it, past the splash.
struct Running {
    App app;
    Form1 &f;
    Running()
        : f(*(app.start(), app.form1()))
    {
        settle();
        QTest::mouseClick(app.form6()->Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        settle();
    }
};

// A move event at a logical chart point, as the windowing system delivers it.
void moveTo(Canvas &c, double x, double y)
{
    const QPointF pos = c.toPixel(x, y);
    QMouseEvent e(QEvent::MouseMove, pos, c.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&c, &e);
}

// Points inside the chart, off the vertical through the centre.
struct ChartPoints {
    std::mt19937_64 rng{20240607};
    std::uniform_real_distribution<double> u{0, 1};
    QPointF next()
    {
        const double rho = 2450 * std::sqrt(u(rng)), phi = 2 * M_PI * u(rng);
        return {2500 + rho * std::cos(phi) + 0.37, 2500 - rho * std::sin(phi)};
    }
};

// The chart canvas alone made `factor` times as large, the rest of the window
// as it is: the controls right of the canvas and below it move out of its way.
void enlargeCanvas(Form1 &f, double factor)
{
    Canvas &c = *f.Picture1;
    const QRect old = c.geometry();
    const int grow = int(std::lround(old.width() * (factor - 1)));
    f.resize(f.width() + grow, f.height() + grow);
    settle();
    applyScale(&f, 1.0); // the window's own layout at its natural size, in the larger window
    for (QWidget *w : f.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w == &c)
            continue;
        QPoint p = w->pos();
        if (p.x() >= old.right())
            p.rx() += grow;
        if (p.y() >= old.bottom())
            p.ry() += grow;
        w->move(p);
    }
    c.setGeometry(QRect(old.topLeft(), old.size() + QSize(grow, grow)));
    settle();
}

int tracking(long moves, double scale, double canvasFactor)
{
    Running r;
    Form1 &f = r.f;
    if (scale != 1.0) {
        setScale(&f, scale);
        settle();
    }
    if (canvasFactor != 1.0)
        enlargeCanvas(f, canvasFactor);
    Canvas &c = *f.Picture1;
    PaintCounter counter;
    counter.watched = &c;
    qApp->installEventFilter(&counter);
    ChartPoints points;
    std::vector<double> us, cpu;
    const long warm = std::max<long>(50, moves / 10);
    long unpainted = 0;
    QElapsedTimer t;
    for (long i = 0; i < warm + moves; ++i) {
        const QPointF p = points.next();
        const long before = counter.watchedPaints;
        const qint64 c0 = threadCpuNs();
        t.start();
        moveTo(c, p.x(), p.y());
        QCoreApplication::processEvents(); // the repaint of the canvas and the fields
        const double elapsed = t.nsecsElapsed() / 1000.0;
        const double cpuUs = (threadCpuNs() - c0) / 1000.0;
        if (counter.watchedPaints == before)
            ++unpainted;
        if (i >= warm) {
            us.push_back(elapsed);
            cpu.push_back(cpuUs);
        }
    }
    const Stats s = stats(us), sc = stats(cpu);
    if (qEnvironmentVariableIsSet("SMITH_BENCH_SNAPSHOT")) // a look at what was measured
        f.grab().save(qEnvironmentVariable("SMITH_BENCH_SNAPSHOT"));
    std::printf(
        "{\"bench\": \"tracking\", \"scale\": %g, \"canvas_factor\": %g, \"pen_px\": %d, \"canvas_px\": [%d, %d], "
        "\"window_px\": [%d, %d], "
        "\"median_ms\": %.4f, \"p99_ms\": %.4f, \"mean_ms\": %.4f, \"cpu_median_ms\": %.4f, \"cpu_p99_ms\": %.4f, "
        "\"samples\": %ld, \"unpainted\": %ld}\n",
        scale, canvasFactor, c.penWidth(), c.width(), c.height(), f.width(), f.height(), s.median / 1000, s.p99 / 1000,
        s.mean / 1000, sc.median / 1000, sc.p99 / 1000, s.samples, unpainted);
    return unpainted ? 1 : 0;
}

template <class F> Stats timeRuns(long runs, F &&f)
{
    std::vector<double> us;
    QElapsedTimer t;
    for (long i = 0; i < runs + runs / 10 + 5; ++i) {
        t.start();
        f();
        const double elapsed = t.nsecsElapsed() / 1000.0;
        if (i >= runs / 10 + 5)
            us.push_back(elapsed);
    }
    return stats(us);
}

int redraw(long runs)
{
    Running r;
    Form1 &f = r.f;
    Canvas &c = *f.Picture1;
    // A point on the chart, picked.
    moveTo(c, 3400, 1600);
    settle();
    QTest::mouseClick(&c, Qt::LeftButton, Qt::NoModifier, c.toPixel(3400, 1600).toPoint());
    settle();

    const Stats chart = timeRuns(runs, [&] { f.drawChart(); });
    settle();
    const Stats line = timeRuns(runs, [&] {
        f.Command5->click();
        QCoreApplication::processEvents();
    });
    // One pass of the double stub: six steps and the clear (a load that is not blind).
    f.Command13->click();
    f.lesson.pointState = PointState::Free;
    f.Text3->setText("1.5");
    f.Text4->setText("1");
    f.Option2->click();
    f.Command1->click();
    f.Option1->click();
    QTest::mouseClick(&c, Qt::LeftButton, Qt::NoModifier, c.toPixel(100, 100).toPoint());
    settle();
    const bool picked = f.lesson.pointPicked();
    const Stats stub = timeRuns(runs / 4 + 1, [&] {
        for (int i = 0; i < 7; ++i)
            f.Command8->click();
        QCoreApplication::processEvents();
    });
    std::printf("{\"bench\": \"redraw\", \"chart_median_ms\": %.4f, \"chart_p99_ms\": %.4f, "
                "\"line_median_ms\": %.4f, \"line_p99_ms\": %.4f, \"double_stub_pass_median_ms\": %.4f, "
                "\"double_stub_pass_p99_ms\": %.4f, \"double_stub_ran\": %s, \"runs\": %ld}\n",
        chart.median / 1000, chart.p99 / 1000, line.median / 1000, line.p99 / 1000, stub.median / 1000, stub.p99 / 1000,
        picked && f.lesson.doubleStub.lastStep == DoubleStubStep::Off ? "true" : "false", runs);
    return 0;
}

int memory()
{
    Running r;
    Canvas &c = *r.f.Picture1;
    ChartPoints points;
    auto run = [&](long n) {
        for (long i = 0; i < n; ++i) {
            const QPointF p = points.next();
            moveTo(c, p.x(), p.y());
            QCoreApplication::processEvents();
        }
    };
    const long start = residentKb();
    run(1000);
    const long after1k = residentKb();
    run(99000);
    const long after100k = residentKb();
    std::printf("{\"bench\": \"memory\", \"rss_start_kb\": %ld, \"rss_1k_kb\": %ld, \"rss_100k_kb\": %ld, "
                "\"growth_kb\": %ld, \"ops_recorded\": %zu, \"ops_dropped\": %zu}\n",
        start, after1k, after100k, after100k - after1k, c.ops().size(), c.droppedOps());
    return 0;
}

// Anonymous resident memory (the heap and what else the program allocates),
// with what the allocator holds free given back first.
long anonymousKb()
{
    malloc_trim(0);
    long kb = 0;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "RssAnon:", 8) == 0)
                kb = std::atol(line + 8);
        std::fclose(f);
    }
    return kb;
}

// Growth of anonymous memory over `cycles` runs of `cycle`, after `warm` runs.
template <class F> long growthKb(long warm, long cycles, F &&cycle)
{
    for (long i = 0; i < warm; ++i)
        cycle();
    settle();
    const long before = anonymousKb();
    for (long i = 0; i < cycles; ++i)
        cycle();
    settle();
    return anonymousKb() - before;
}

// Memory over windows opened and closed and a field marked and unmarked, each
// after a warm-up: what stays behind for good.
int windows(long cycles, long linkCycles)
{
    Running r;
    Form1 &f = r.f;
    const long warm = std::max<long>(20, cycles / 20);
    auto openClose = [&f](QPushButton *opener) {
        return [&f, opener] {
            opener->click();
            settle();
            if (SecondaryWindow *w = f.secondary())
                w->close();
            settle();
        };
    };
    const long help = growthKb(warm, cycles, openClose(f.Command3));
    const long about = growthKb(warm, cycles, openClose(f.Command9));
    const long waveform = growthKb(warm, cycles, openClose(f.Command6));
    const long mark = growthKb(warm, cycles, [&f] {
        f.Text1->setText(QStringLiteral("abc"));
        f.Command1->click();
        f.Text1->setText(QStringLiteral("1"));
        QCoreApplication::processEvents();
    });
    long links = -1;
    const bool engine = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") && linkCycles > 0;
    if (engine)
        links = growthKb(std::max<long>(10, linkCycles / 20), linkCycles, openClose(f.Command12));
    std::printf("{\"bench\": \"windows\", \"cycles\": %ld, \"warmup\": %ld, \"help_kb\": %ld, \"about_kb\": %ld, "
                "\"waveform_kb\": %ld, \"mark_unmark_kb\": %ld, \"links_cycles\": %ld, \"links_kb\": %ld, "
                "\"anonymous_end_kb\": %ld}\n",
        cycles, warm, help, about, waveform, mark, engine ? linkCycles : 0, links, anonymousKb());
    return 0;
}

// The main window made `factor` times its natural size by resizing: the scale
// its content takes, the memory and the time of one full repaint.
int scale(double factor)
{
    Running r;
    Form1 &f = r.f;
    const long before = residentKb();
    const double w = f.property("twipWidth").toDouble() / 15, h = f.property("twipHeight").toDouble() / 15;
    f.resize(int(std::lround(w * factor)), int(std::lround(h * factor)));
    settle();
    QElapsedTimer t;
    t.start();
    f.repaint();
    const double repaintMs = t.nsecsElapsed() / 1e6;
    Canvas &c = *f.Picture1;
    std::printf("{\"bench\": \"scale\", \"factor\": %g, \"window_px\": [%d, %d], \"content_scale\": %g, "
                "\"canvas_px\": [%d, %d], \"canvas_at\": [%d, %d], \"repaint_ms\": %.1f, \"rss_before_kb\": %ld, "
                "\"rss_after_kb\": %ld}\n",
        factor, f.width(), f.height(), double(c.width()) / (c.property("twipWidth").toDouble() / 15), c.width(),
        c.height(), c.x(), c.y(), repaintMs, before, residentKb());
    return 0;
}

int startup(int argc, char **argv)
{
    const QByteArray t0env = qgetenv("SMITH_BENCH_T0_NS");
    const qint64 t0 = t0env.isEmpty() ? monotonicNs() : t0env.toLongLong();
    const qint64 tMain = monotonicNs();
    for (int i = 2; i < argc; ++i)
        if (qstrcmp(argv[i], "--share-gl-contexts") == 0)
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    smith::setApplicationIdentity();
    const qint64 tQApp = monotonicNs();
    PaintCounter counter;
    qapp.installEventFilter(&counter);
    App app;
    const qint64 tApp = monotonicNs();
    QObject::connect(&app, &App::ending, &qapp, [] { QCoreApplication::exit(0); });
    app.start();
    const qint64 tStart = monotonicNs();
    // Drawn: the event loop has handled the splash picture's first paint and
    // everything queued with it (the backing store is flushed in the same pass).
    counter.watched = app.form6()->Picture1;
    while (counter.watchedPaints == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    const qint64 tSplash = monotonicNs();
    const double cpuSplash = processCpuMs();
    const long rssSplash = residentKb();

    counter.watched = app.form1()->Picture1;
    const qint64 tClick = monotonicNs();
    QTest::mouseClick(app.form6()->Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    while (counter.watchedPaints == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    const qint64 tForm1 = monotonicNs();
    const long rssMain = residentKb();
    auto ms = [](qint64 a, qint64 b) { return (b - a) / 1e6; };
    std::printf("{\"bench\": \"startup\", \"platform\": \"%s\", \"to_splash_ms\": %.3f, \"click_to_main_ms\": %.3f, "
                "\"to_main_ms\": %.3f, \"cpu_to_splash_ms\": %.3f, \"rss_splash_kb\": %ld, \"rss_main_kb\": %ld, "
                "\"phases_ms\": {\"exec_to_main\": %.3f, "
                "\"qapplication\": %.3f, \"app_and_form1\": %.3f, \"form6\": %.3f, \"splash_paint\": %.3f}}\n",
        qPrintable(QGuiApplication::platformName()), ms(t0, tSplash), ms(tClick, tForm1), ms(t0, tForm1), cpuSplash,
        rssSplash, rssMain, ms(t0, tMain), ms(tMain, tQApp), ms(tQApp, tApp), ms(tApp, tStart), ms(tStart, tSplash));
    return 0;
}

long option(int argc, char **argv, const char *name, long fallback)
{
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atol(argv[i + 1]);
    return fallback;
}

double optionF(int argc, char **argv, const char *name, double fallback)
{
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atof(argv[i + 1]);
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? argv[1] : "";
    smith::testing::quietQtMessages();
    if (mode == "startup")
        return startup(argc, argv);
    smith::testing::offscreenByDefault();
    int qargc = 1;
    QApplication qapp(qargc, argv);
    smith::setApplicationIdentity();
    // Qt's pixmap cache off, to tell its part of the memory from the program's.
    if (qEnvironmentVariableIsSet("SMITH_BENCH_NO_PIXMAP_CACHE"))
        QPixmapCache::setCacheLimit(0);
    if (mode == "tracking")
        return tracking(option(argc, argv, "--moves", 3000), optionF(argc, argv, "--scale", 1.0),
            optionF(argc, argv, "--canvas", 1.0));
    if (mode == "redraw")
        return redraw(option(argc, argv, "--runs", 1000));
    if (mode == "memory")
        return memory();
    if (mode == "windows")
        return windows(option(argc, argv, "--cycles", 10000), option(argc, argv, "--link-cycles", 1000));
    if (mode == "scale")
        return scale(optionF(argc, argv, "--factor", 8.0));
    std::fprintf(stderr, "usage: smithchart-bench tracking|redraw|memory|windows|scale|startup [options]\n");
    return 2;
}
