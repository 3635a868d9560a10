// touchstone-bench: the Touchstone reader's timings, printed as one JSON object.
//
//   touchstone-bench read [--runs N] [--warmup W] FILE...
//       each file read W times untimed (2 by default; the CPU time of the
//       first is given as cold_cpu_ms), then N times (5 by default): median
//       and best wall time, median and least CPU time, the port and
//       frequency counts
//   touchstone-bench generate OUT [--mb M] [--ports N]
//       writes a version 1 file of about M megabytes (50 by default) of
//       N-port data (4 by default) in RI, 17 significant digits
#include "touchstone.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace smith::touchstone;

namespace {

double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::string jsonString(const std::string &s)
{
    std::string out = "\"";
    for (char c : s)
        out += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

int readFiles(const std::vector<std::string> &files, int runs, int warmup)
{
    std::string out = "{\"files\": [";
    for (std::size_t f = 0; f < files.size(); ++f) {
        std::vector<double> ms, cpu;
        ReadResult r;
        // The first reads of a process are left out: they also pay for the
        // process's first pages of memory and code (the second too: the
        // allocator hands out the network's room from new pages once more
        // before it keeps it). The first is reported on its own.
        double coldCpu = 0;
        for (int k = 0; k < warmup; ++k) {
            const double c0 = cpuMs();
            r = readFile(files[f]);
            if (k == 0)
                coldCpu = cpuMs() - c0;
        }
        for (int k = 0; k < runs; ++k) {
            r = ReadResult();
            const double t0 = nowMs(), c0 = cpuMs();
            r = readFile(files[f]);
            ms.push_back(nowMs() - t0);
            cpu.push_back(cpuMs() - c0);
            if (!r.ok) {
                std::fprintf(stderr, "%s\n", r.message.c_str());
                return 1;
            }
        }
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        char buf[400];
        std::snprintf(buf, sizeof buf,
            "%s{\"file\": %s, \"ports\": %d, \"frequencies\": %zu, \"median_ms\": %.4f, \"best_ms\": %.4f, "
            "\"cpu_median_ms\": %.4f, \"cpu_best_ms\": %.4f, \"cold_cpu_ms\": %.4f}",
            f ? ", " : "", jsonString(files[f]).c_str(), r.network.ports, r.network.count(), ms[ms.size() / 2],
            ms.front(), cpu[cpu.size() / 2], cpu.front(), coldCpu);
        out += buf;
    }
    out += "]}";
    std::puts(out.c_str());
    return 0;
}

int generate(const std::string &path, double mb, int ports)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 1;
    std::fprintf(f, "! generated for the reading benchmark\n# Hz S RI R 50\n");
    const double target = mb * 1e6;
    double written = 0;
    char buf[40];
    std::string line;
    std::uint64_t seed = 12345;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(seed >> 11) / double(1ULL << 53) * 2 - 1;
    };
    // A 2-port record is one line of eight numbers (version 1); others have a
    // line for each row of the matrix, four pairs at most a line.
    const bool oneLine = ports == 2;
    for (long k = 0; written < target; ++k) {
        for (int i = 0; i < ports; ++i) {
            if (i == 0 || !oneLine)
                line.clear();
            if (i == 0) {
                auto r = std::to_chars(buf, buf + sizeof buf, 1e6 + 1e3 * double(k));
                line.append(buf, r.ptr);
            } else if (!oneLine) {
                line += ' ';
            }
            for (int j = 0; j < ports; ++j) {
                if (j > 0 && j % 4 == 0)
                    line += "\n ";
                for (int part = 0; part < 2; ++part) {
                    auto r = std::to_chars(buf, buf + sizeof buf, 0.5 * next(), std::chars_format::general, 17);
                    line += ' ';
                    line.append(buf, r.ptr);
                }
            }
            if (oneLine && i + 1 < ports)
                continue;
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), f);
            written += double(line.size());
        }
    }
    std::fclose(f);
    std::printf("{\"file\": %s, \"bytes\": %.0f, \"ports\": %d}\n", jsonString(path).c_str(), written, ports);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr,
            "usage: touchstone-bench read [--runs N] [--warmup W] FILE... | generate OUT [--mb M] [--ports N]\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "read") {
        int runs = 5, warmup = 2;
        std::vector<std::string> files;
        for (int i = 2; i < argc; ++i) {
            if (std::string(argv[i]) == "--runs" && i + 1 < argc)
                runs = std::max(1, std::atoi(argv[++i]));
            else if (std::string(argv[i]) == "--warmup" && i + 1 < argc)
                warmup = std::max(0, std::atoi(argv[++i]));
            else
                files.push_back(argv[i]);
        }
        return readFiles(files, runs, warmup);
    }
    if (mode == "generate" && argc >= 3) {
        double mb = 50;
        int ports = 4;
        for (int i = 3; i + 1 < argc; i += 2) {
            if (std::string(argv[i]) == "--mb")
                mb = std::atof(argv[i + 1]);
            else if (std::string(argv[i]) == "--ports")
                ports = std::max(1, std::atoi(argv[i + 1]));
        }
        return generate(argv[2], mb, ports);
    }
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
