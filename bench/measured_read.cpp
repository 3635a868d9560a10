// smithchart-measured-bench: a large Touchstone file opened as the design
// window's measured load while the event loop runs. A 1 ms timer stands for
// the user's events; the longest gap between two of its ticks while the file
// is read (target: under 50 ms) and the longest while the read load is taken
// into the design and drawn are printed, with the read's wall time.
//
//   smithchart-measured-bench [--mb M] [--ports N] [--runs R]
#include "answering_prompter.h"
#include "designwindow.h"
#include "smithchartview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace smith;

namespace {

// A version 1 N-port file of about `mb` megabytes: RI pairs with 17
// significant digits, four pairs a line. Each parameter turns smoothly with
// frequency (a delay) with a little noise, as a measurement does; every
// port's reflection stays below 1.
std::string generate(double mb, int ports)
{
    std::string text = "! generated for the measured-load benchmark\n# Hz S RI R 50\n";
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.002);
    char buffer[64];
    double f = 1e9;
    while (text.size() < mb * 1e6) {
        std::snprintf(buffer, sizeof buffer, "%.17g", f);
        text += buffer;
        for (int i = 0; i < ports; ++i) {
            for (int j = 0; j < ports; ++j) {
                const double size = i == j ? 0.6 : 0.3 / ports;
                const double turn = 6.283185307179586 * f * 1e-9 * (1 + i + j);
                std::snprintf(buffer, sizeof buffer, " %.17g %.17g", size * std::cos(turn) + noise(rng),
                    -size * std::sin(turn) + noise(rng));
                text += buffer;
                if (j % 4 == 3 && j + 1 < ports)
                    text += "\n";
            }
            text += "\n";
        }
        f += 1e4;
    }
    return text;
}

struct Run {
    double readMs = 0;    // from the request until the network is read
    double readGapMs = 0; // the longest gap between ticks while reading
    double totalMs = 0;   // until the load is in the design and drawn
    double handGapMs = 0; // the longest gap from the end of the read on
    std::size_t frequencies = 0;
};

Run runOnce(const QString &path)
{
    DesignWindow w;
    w.setPrompter(&smith::testing::answeringPrompter());
    w.resize(1100, 720);
    w.show();
    QApplication::processEvents();

    Run run;
    QElapsedTimer clock;
    double last = 0;
    bool reading = true;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        const double gap = now - last;
        last = now;
        if (reading && w.document()->readingMeasured()) {
            run.readGapMs = std::max(run.readGapMs, gap);
            run.readMs = now;
        } else {
            reading = false;
            run.handGapMs = std::max(run.handGapMs, gap);
        }
    });
    clock.start();
    tick.start();
    w.document()->openMeasuredFile(path, 1);
    while (w.document()->readingMeasured())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The hand-over: the design takes the load and the chart follows; a few more ticks see it through.
    while (w.chartPending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double end = clock.nsecsElapsed() / 1e6;
    while (clock.nsecsElapsed() / 1e6 < end + 100)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.totalMs = end;
    if (const auto *m = std::get_if<design::MeasuredLoad>(&w.document()->design().load))
        run.frequencies = m->hasSamples() ? m->samples->frequencies.size() : 0;
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    double mb = 50;
    int ports = 4, runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--mb"))
            mb = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--ports"))
            ports = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.s%1p").arg(ports));
    {
        const std::string text = generate(mb, ports);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), qint64(text.size())) != qint64(text.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    std::vector<Run> all;
    for (int k = 0; k < runs; ++k)
        all.push_back(runOnce(path));
    std::vector<double> read, readGap, total, handGap;
    for (const Run &r : all) {
        read.push_back(r.readMs);
        readGap.push_back(r.readGapMs);
        total.push_back(r.totalMs);
        handGap.push_back(r.handGapMs);
    }
    const double worstGap = *std::max_element(readGap.begin(), readGap.end());
    std::printf("{\"file_mb\": %.1f, \"ports\": %d, \"frequencies\": %zu, \"runs\": %d,\n",
        double(QFileInfo(path).size()) / 1e6, ports, all.front().frequencies, runs);
    std::printf(" \"read_ms_median\": %.1f, \"longest_gap_while_reading_ms\": %.1f, \"longest_gap_median_ms\": %.1f,\n",
        median(read), worstGap, median(readGap));
    std::printf(" \"until_loaded_ms_median\": %.1f, \"longest_gap_taking_the_load_ms\": %.1f,\n", median(total),
        median(handGap));
    std::printf(" \"target_gap_ms\": 50, \"met\": %s}\n", worstGap < 50 ? "true" : "false");
    return 0;
}
