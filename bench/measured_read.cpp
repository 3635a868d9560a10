// smithchart-measured-bench: measured loads in the design window, printed as
// one JSON object.
//
//   smithchart-measured-bench [read] [--mb M] [--ports N] [--runs R]
//       a large Touchstone file opened as the design window's measured load
//       (port 1) while the event loop runs. A 1 ms timer stands for the
//       user's events; the longest gap between two of its ticks while the
//       file is read (target: under 50 ms) and the longest while the read
//       load is taken into the design and drawn are printed, with the read's
//       wall time and the process's resident memory once the chart is drawn.
//   smithchart-measured-bench undo [--frequencies N] [--edits E]
//       a one-port file of N frequencies (100,000 by default) opened as the
//       load, then E edits (60 by default) of the design's elements, each an
//       undo step, the window redrawn after each: the growth of the resident
//       memory over the edits (target: under 5 MB; the undo steps share the
//       measurement instead of copying it) and the undo stack's count.
//
// Both run with settings and recovery files in a temporary folder.
#include "answering_prompter.h"
#include "designwindow.h"
#include "smithchartview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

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
            // A 2-port record is one line (version 1); others a line a row.
            if (ports != 2 || i + 1 == ports)
                text += "\n";
        }
        f += 1e4;
    }
    return text;
}

// The resident memory, once the allocator has handed back what is free: what
// the program holds, not what the heap happened to keep from earlier peaks.
double residentMb()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Turns the event loop for `ms` milliseconds.
void turn(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Turns the event loop until the window's chart is drawn, then a little more.
void settle(const DesignWindow &w, int ms)
{
    while (w.chartPending())
        turn(1);
    turn(ms);
}

std::size_t measuredFrequencies(const DesignWindow &w)
{
    if (const auto *m = std::get_if<design::MeasuredLoad>(&w.document()->design().load))
        return m->hasSamples() ? m->samples->frequencies.size() : 0;
    return 0;
}

struct Run {
    double readMs = 0;    // from the request until the network is read
    double readGapMs = 0; // the longest gap between ticks while reading
    double totalMs = 0;   // until the load is in the design and drawn
    double handGapMs = 0; // the longest gap from the end of the read on
    std::size_t frequencies = 0;
    double rssMb = 0; // once the load is in and the chart drawn, the window still open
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
    run.frequencies = measuredFrequencies(w);
    run.rssMb = residentMb();
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int readLarge(double mb, int ports, int runs)
{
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
    if (all.front().frequencies == 0) {
        std::fprintf(stderr, "the measured load was not taken in\n");
        return 1;
    }
    std::vector<double> read, readGap, total, handGap, rss;
    for (const Run &r : all) {
        read.push_back(r.readMs);
        readGap.push_back(r.readGapMs);
        total.push_back(r.totalMs);
        handGap.push_back(r.handGapMs);
        rss.push_back(r.rssMb);
    }
    const double worstGap = *std::max_element(readGap.begin(), readGap.end());
    // The first run's memory is the one a user opening the file sees; later
    // runs also hold what the allocator kept from the windows before.
    std::printf("{\"file_mb\": %.1f, \"ports\": %d, \"frequencies\": %zu, \"runs\": %d, "
                "\"read_ms_median\": %.1f, \"longest_gap_while_reading_ms\": %.1f, \"longest_gap_median_ms\": %.1f, "
                "\"until_loaded_ms_median\": %.1f, \"longest_gap_taking_the_load_ms\": %.1f, \"rss_mb\": %.1f, "
                "\"rss_mb_max\": %.1f, \"target_gap_ms\": 50, \"met\": %s}\n",
        double(QFileInfo(path).size()) / 1e6, ports, all.front().frequencies, runs, median(read), worstGap,
        median(readGap), median(total), median(handGap), all.front().rssMb, *std::max_element(rss.begin(), rss.end()),
        worstGap < 50 ? "true" : "false");
    return 0;
}

// Edit number `edit` of the run: every third adds an element (or, with four,
// takes the first away); the others change one element's value or length.
design::Design edited(design::Design d, int edit)
{
    if (edit % 3 == 0) {
        if (d.elements.size() >= 4) {
            d.elements.erase(d.elements.begin());
        } else {
            using design::Element;
            using design::ElementKind;
            const Element kinds[]
                = {Element::lumped(ElementKind::SeriesL, 12e-9), Element::lumped(ElementKind::ShuntC, 4.7e-12),
                    Element::line(ElementKind::Line, 0.1, design::LengthUnit::Wavelength),
                    Element::line(ElementKind::ShortStub, 30, design::LengthUnit::Degree)};
            d.elements.push_back(kinds[(edit / 3) % 4]);
        }
    } else {
        design::Element &e = d.elements[std::size_t(edit) % d.elements.size()];
        if (e.isLumped())
            e.value *= 1.05;
        else
            e.length *= 1.05;
    }
    return d;
}

int undoGrowth(int frequencies, int edits)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("load.s1p"));
    {
        // From 50 MHz in 1 kHz steps (the design's f0, 100 MHz, inside),
        // a reflection turning with frequency.
        std::string text = "! generated for the undo benchmark\n# Hz S RI R 50\n";
        char buffer[96];
        for (int k = 0; k < frequencies; ++k) {
            const double f = 50e6 + 1e3 * k;
            const double turn = 6.283185307179586 * f * 2e-8;
            std::snprintf(buffer, sizeof buffer, "%.10g %.9f %.9f\n", f, 0.5 * std::cos(turn), -0.5 * std::sin(turn));
            text += buffer;
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), qint64(text.size())) != qint64(text.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    DesignWindow w;
    w.setPrompter(&smith::testing::answeringPrompter());
    w.resize(1100, 720);
    w.show();
    QApplication::processEvents();
    w.document()->openMeasuredFile(path, 1);
    while (w.document()->readingMeasured())
        turn(1);
    settle(w, 100);
    const std::size_t taken = measuredFrequencies(w);
    if (taken != std::size_t(frequencies)) {
        std::fprintf(stderr, "the measured load has %zu frequencies, not %d: %s\n", taken, frequencies,
            qPrintable(w.document()->lastMessage()));
        return 1;
    }
    const double before = residentMb();
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < edits; ++k) {
        if (!w.document()->changeDesign(edited(w.document()->design(), k), QStringLiteral("edit %1").arg(k + 1))) {
            std::fprintf(stderr, "edit %d refused: %s\n", k + 1, qPrintable(w.document()->lastMessage()));
            return 1;
        }
        settle(w, 5);
    }
    const double editsMs = clock.nsecsElapsed() / 1e6;
    settle(w, 100);
    const double after = residentMb();
    const double growth = after - before;
    std::printf("{\"frequencies\": %zu, \"edits\": %d, \"undo_steps\": %d, \"elements\": %zu, "
                "\"rss_before_mb\": %.2f, \"rss_after_mb\": %.2f, \"growth_mb\": %.2f, \"edits_ms\": %.0f, "
                "\"target_growth_mb\": 5, \"met\": %s}\n",
        taken, edits, w.document()->undoStack()->count(), w.document()->design().elements.size(), before, after, growth,
        editsMs, growth < 5 ? "true" : "false");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The window's settings, recent files and recovery file stay out of the user's folders.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    int first = 1;
    std::string mode = "read";
    if (argc > 1 && argv[1][0] != '-') {
        mode = argv[1];
        first = 2;
    }
    double mb = 50;
    int ports = 4, runs = 3, frequencies = 100000, edits = 60;
    for (int i = first; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--mb"))
            mb = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--ports"))
            ports = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--frequencies"))
            frequencies = std::max(2, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--edits"))
            edits = std::max(1, std::atoi(argv[i + 1]));
    }
    if (mode == "read")
        return readLarge(mb, ports, runs);
    if (mode == "undo")
        return undoGrowth(frequencies, edits);
    std::fprintf(
        stderr, "usage: %s [read] [--mb M] [--ports N] [--runs R] | undo [--frequencies N] [--edits E]\n", argv[0]);
    return 2;
}
