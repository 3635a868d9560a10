// ts_fuzz: the Touchstone reader on mutated files. Each input is a seed file
// (every Touchstone file under the given folders; large ones cut to their
// first lines) with a few mutations: bytes flipped, lines cut, duplicated,
// swapped and dropped, numbers replaced, keyword lines put in, line breaks
// changed, a frequency put next to its neighbour (equal, or a rounding or a
// hair's breadth away) or at the ends of a double, keyword and comment lines
// by the thousand, a line about the reader's 1 MB limit. Each input must be
// either read into a sound network or refused with "NAME:LINE: ..." and no
// data, within a second; read as a measured load is (no two frequencies in a
// row closer than 1e-9 of the larger, unless repeated), likewise.
//
//   ts_fuzz [--inputs N] [--seed S] [--only K] [--log] [--digest] DIR...
//
// A failure prints the seed and the input's number; --only K replays it and
// prints the input. --digest prints a line for each input: its message, or a
// digest of every bit of the network read; two builds of the reader that
// print the same lines read every input alike.
#include "touchstone.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace smith::touchstone;
namespace fs = std::filesystem;

namespace {

struct Seed {
    std::string name;
    std::string text;
};

constexpr std::size_t maxSeedBytes = 40000;
constexpr int cutSeedLines = 300;

// A name ending in .sNp (any case) or .ts.
bool isTouchstone(const std::string &name)
{
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot + 1);
    for (char &c : ext)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == "ts")
        return true;
    if (ext.size() < 3 || ext.front() != 's' || ext.back() != 'p')
        return false;
    return ext.find_first_not_of("0123456789", 1) == ext.size() - 1;
}

std::vector<Seed> loadSeeds(const std::vector<std::string> &dirs)
{
    std::vector<Seed> seeds;
    for (const std::string &dir : dirs) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec))
            continue;
        std::vector<fs::path> paths;
        for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec)
                break;
            if (it->is_regular_file(ec) && isTouchstone(it->path().filename().string()))
                paths.push_back(it->path());
        }
        std::sort(paths.begin(), paths.end());
        for (const fs::path &p : paths) {
            std::ifstream in(p, std::ios::binary);
            std::stringstream buf;
            buf << in.rdbuf();
            std::string text = buf.str();
            if (text.size() > maxSeedBytes) {
                std::size_t pos = 0;
                for (int k = 0; k < cutSeedLines && pos != std::string::npos; ++k)
                    pos = text.find('\n', pos + 1);
                if (pos != std::string::npos)
                    text.resize(pos + 1);
            }
            seeds.push_back({p.filename().string(), text});
        }
    }
    return seeds;
}

class Mutator
{
public:
    explicit Mutator(std::uint64_t seed)
        : rng_(seed)
    { }

    std::size_t below(std::size_t n) { return n ? std::size_t(rng_() % n) : 0; }

    void mutate(std::string &text)
    {
        const int count = 1 + int(below(4));
        for (int m = 0; m < count; ++m) {
            switch (below(14)) {
            case 0:
                flipByte(text);
                break;
            case 1:
                cutLine(text);
                break;
            case 2:
                duplicateLine(text);
                break;
            case 3:
                swapLines(text);
                break;
            case 4:
                dropLine(text);
                break;
            case 5:
            case 6:
                replaceNumber(text);
                break;
            case 7:
                insertLine(text);
                break;
            case 8:
                changeBreaks(text);
                break;
            case 9:
            case 10:
                nearFrequency(text);
                break;
            case 11:
                extremeFrequency(text);
                break;
            case 12:
                manyNames(text);
                break;
            case 13:
                // Rare: each is a megabyte to read.
                if (below(8) == 0)
                    longLine(text);
                else
                    replaceNumber(text);
                break;
            }
        }
    }

private:
    struct Span {
        std::size_t begin, end; // the line without its break
    };

    std::vector<Span> lines(const std::string &text)
    {
        std::vector<Span> out;
        std::size_t b = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                out.push_back({b, i});
                b = i + 1;
            }
        if (b < text.size())
            out.push_back({b, text.size()});
        return out;
    }

    void flipByte(std::string &text)
    {
        if (text.empty())
            return;
        const std::size_t i = below(text.size());
        if (below(2))
            text[i] = char(text[i] ^ (1 << below(8)));
        else
            text[i] = char(below(256));
    }

    void cutLine(std::string &text)
    {
        auto l = lines(text);
        if (l.empty())
            return;
        if (below(4) == 0) { // the file cut anywhere
            text.resize(below(text.size() + 1));
            return;
        }
        const Span s = l[below(l.size())];
        const std::size_t keep = below(s.end - s.begin + 1);
        text.erase(s.begin + keep, s.end - s.begin - keep);
    }

    void duplicateLine(std::string &text)
    {
        auto l = lines(text);
        if (l.empty())
            return;
        const Span s = l[below(l.size())];
        const std::string line = text.substr(s.begin, s.end - s.begin) + "\n";
        const Span at = l[below(l.size())];
        text.insert(at.begin, line);
    }

    void swapLines(std::string &text)
    {
        auto l = lines(text);
        if (l.size() < 2)
            return;
        std::size_t a = below(l.size()), b = below(l.size());
        if (a == b)
            return;
        if (a > b)
            std::swap(a, b);
        const std::string la = text.substr(l[a].begin, l[a].end - l[a].begin);
        const std::string lb = text.substr(l[b].begin, l[b].end - l[b].begin);
        text.replace(l[b].begin, lb.size(), la);
        text.replace(l[a].begin, la.size(), lb);
    }

    void dropLine(std::string &text)
    {
        auto l = lines(text);
        if (l.empty())
            return;
        const Span s = l[below(l.size())];
        text.erase(s.begin, std::min(text.size(), s.end + 1) - s.begin);
    }

    void replaceNumber(std::string &text)
    {
        static const char *const values[] = {"0", "-0", "1e308", "1e309", "-1e309", "1e-400", "nan", "inf", "-inf",
            "1.5.5", "+", "-", "1e", ".", "+-1", "0x10", "1,5", "-1", "2", "3", "4", "99999999999999999999",
            "4294967297", "1000000", "0.5", "-5", "1E-3", "+.5", "5.", "(50+50j)", "12_21", "full"};
        // A token that starts like a number, somewhere after a random place.
        if (text.empty())
            return;
        std::size_t i = below(text.size());
        for (std::size_t tries = 0; tries < text.size(); ++tries, i = (i + 1) % text.size()) {
            const bool start = i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t' || text[i - 1] == '\n';
            const char c = text[i];
            if (start && ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'))
                break;
        }
        std::size_t e = i;
        while (e < text.size() && text[e] != ' ' && text[e] != '\t' && text[e] != '\n' && text[e] != '\r')
            ++e;
        std::string value;
        if (below(3) == 0) {
            std::uniform_real_distribution<double> d(-1e3, 1e3);
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.*g", int(1 + below(17)), d(rng_));
            value = buf;
        } else {
            value = values[below(sizeof values / sizeof *values)];
        }
        text.replace(i, e - i, value);
    }

    void insertLine(std::string &text)
    {
        static const char *const inserted[]
            = {"[Version] 2.0", "[Version] 2.1", "[Number of Ports] 2", "[Number of Ports] 999", "[Number of Ports] 0",
                "[Number of Frequencies] 1000000000000", "[Number of Frequencies] 1", "[Two-Port Data Order] 21_12",
                "[Matrix Format] Lower", "[Matrix Format] Upper", "[Reference] 50 75", "[Reference]", "[Network Data]",
                "[Noise Data]", "[Number of Noise Frequencies] 2", "[End]", "[Begin Information]", "[End Information]",
                "# MHz Z RI R 75", "# Hz Y MA", "# GHz H DB R 25 50", "# kHz G RI", "1 2 3 4 5", "0 0 0", "! a comment",
                "", "\xEF\xBB\xBF# GHz S RI", "[Mixed-Mode Order] D1,2 C1,2"};
        auto l = lines(text);
        const std::string line = std::string(inserted[below(sizeof inserted / sizeof *inserted)]) + "\n";
        const std::size_t at = l.empty() ? 0 : l[below(l.size())].begin;
        text.insert(at, line);
    }

    // The lines that start with a number: data lines (a row's first, with
    // its frequency, or one that goes on with a row's values).
    std::vector<Span> dataLines(const std::string &text)
    {
        std::vector<Span> out;
        for (const Span &s : lines(text)) {
            std::size_t i = s.begin;
            while (i < s.end && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            if (i < s.end && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.' || text[i] == '-' || text[i] == '+'))
                out.push_back({i, s.end});
        }
        return out;
    }

    static std::size_t tokenEnd(const std::string &text, std::size_t i, std::size_t end)
    {
        while (i < end && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
            ++i;
        return i;
    }

    // A data line's first number put next to the one of the data line before:
    // the same, or apart by a rounding, a hair's breadth or just about the
    // closest step a measured load allows (1e-9 of the larger).
    void nearFrequency(std::string &text)
    {
        auto d = dataLines(text);
        if (d.size() < 2)
            return;
        const std::size_t k = 1 + below(d.size() - 1);
        const Span before = d[k - 1], at = d[k];
        const std::string previous = text.substr(before.begin, tokenEnd(text, before.begin, before.end) - before.begin);
        const double f = std::strtod(previous.c_str(), nullptr);
        static const double steps[] = {0, 1e-17, 2.220446049250313e-16, 1e-15, 1e-12, 5e-10, 9.999999e-10, 1e-9,
            1.000001e-9, 2e-9, 1e-6, -1e-12, -1e-9};
        const double step = steps[below(sizeof steps / sizeof *steps)];
        char buf[48];
        if (step == 0 && below(2))
            std::snprintf(buf, sizeof buf, "%s", previous.c_str()); // the same text
        else if (below(4) == 0)
            std::snprintf(buf, sizeof buf, "%.17g", std::nextafter(f, below(2) ? HUGE_VAL : -HUGE_VAL));
        else
            std::snprintf(buf, sizeof buf, "%.17g", f * (1 + step));
        text.replace(at.begin, tokenEnd(text, at.begin, at.end) - at.begin, buf);
    }

    // A frequency at the ends of what a double holds, or of what a design takes.
    void extremeFrequency(std::string &text)
    {
        static const char *const values[] = {"1e-300", "4.9e-324", "2.2250738585072014e-308", "1.7976931348623157e308",
            "1e306", "1e300", "1e15", "1.0000000000000002e15", "1e-3", "0.000999", "1e16", "999999999999999999", "0.0",
            "1e-9", "3e8", "1e-320"};
        auto d = dataLines(text);
        if (d.empty())
            return;
        const Span at = d[below(d.size())];
        text.replace(
            at.begin, tokenEnd(text, at.begin, at.end) - at.begin, values[below(sizeof values / sizeof *values)]);
        // Now and then the unit scales it further.
        if (below(3) == 0) {
            static const char *const units[] = {"# GHz S RI R 50\n", "# Hz S MA R 50\n", "# kHz Z RI R 1e-300\n"};
            text.insert(0, units[below(3)]);
        }
    }

    // Keyword, option and comment lines by the hundred or thousand: names
    // known and unknown, each once or many times over.
    void manyNames(std::string &text)
    {
        static const char *const known[] = {"[Version] 2.0", "[Number of Ports] 1", "[Reference] 50", "! comment",
            "[Begin Information]", "[End Information]", "# MHz S RI R 50", "[Network Data]"};
        const std::size_t count = 100 + below(4900);
        std::string block;
        for (std::size_t i = 0; i < count; ++i) {
            switch (below(3)) {
            case 0:
                block += known[below(sizeof known / sizeof *known)];
                break;
            case 1:
                block += "[Keyword " + std::to_string(i) + "] value";
                break;
            default:
                block += "! name " + std::to_string(i);
            }
            block += '\n';
        }
        auto l = lines(text);
        text.insert(l.empty() ? 0 : l[below(l.size())].begin, block);
    }

    // A line about the reader's limit of 1 MB (1048576 bytes): a comment, or
    // blanks before a number, or a run of numbers.
    void longLine(std::string &text)
    {
        static const std::size_t lengths[] = {1048575, 1048576, 1048577, 1048000, 1200000};
        const std::size_t n = lengths[below(sizeof lengths / sizeof *lengths)];
        std::string line;
        switch (below(3)) {
        case 0:
            line = "!" + std::string(n - 1, 'x');
            break;
        case 1:
            line = std::string(n - 4, ' ') + "1 0";
            break;
        default:
            while (line.size() + 4 < n)
                line += "0.5 ";
        }
        auto l = lines(text);
        text.insert(l.empty() ? 0 : l[below(l.size())].begin, line + "\n");
    }

    void changeBreaks(std::string &text)
    {
        const char *const breaks[] = {"\r\n", "\r", "\n\n", "\t"};
        const std::string to = breaks[below(4)];
        std::string out;
        out.reserve(text.size() * 2);
        const bool all = below(2);
        for (char c : text) {
            if (c == '\n' && (all || below(8) == 0))
                out += to;
            else
                out += c;
        }
        text.swap(out);
    }

    std::mt19937_64 rng_;
};

// What a sound result looks like; an empty string when it is one. With
// `closestStep`, two frequencies in a row are the same or that far apart.
std::string check(const ReadResult &r, const std::string &name, double closestStep = 0)
{
    if (r.cancelled)
        return "cancelled without being asked";
    if (!r.ok) {
        const std::string prefix = name + ":" + std::to_string(r.line) + ": ";
        if (r.line < 1 || r.message.compare(0, prefix.size(), prefix) != 0 || r.message.size() == prefix.size())
            return "refused without NAME:LINE: " + r.message;
        if (!r.network.frequencies.empty() || !r.network.s.empty() || r.network.ports != 0)
            return "refused but kept data: " + r.message;
        return {};
    }
    const Network &n = r.network;
    if (n.ports < 1 || n.frequencies.empty() || n.s.size() != n.count() * std::size_t(n.ports) * n.ports
        || n.references.size() != std::size_t(n.ports))
        return "read with inconsistent sizes";
    for (double r0 : n.references)
        if (!(r0 > 0) || !std::isfinite(r0))
            return "a reference that is not a positive number";
    for (std::size_t k = 0; k < n.count(); ++k) {
        if (!std::isfinite(n.frequencies[k]) || n.frequencies[k] < 0 || (k && n.frequencies[k] < n.frequencies[k - 1]))
            return "frequencies not finite, negative or going down";
        if (closestStep > 0 && k && n.frequencies[k] != n.frequencies[k - 1]
            && n.frequencies[k] - n.frequencies[k - 1] < closestStep * n.frequencies[k])
            return "two frequencies closer than the closest step";
    }
    for (const Complex &v : n.s)
        if (!std::isfinite(v.real()) || !std::isfinite(v.imag()))
            return "a value that is not finite";
    for (int p = 1; p <= std::min(n.ports, 3); ++p) {
        const auto g = reflection(n, p, 50);
        if (g) {
            for (const Complex &v : *g)
                if (!std::isfinite(v.real()) || !std::isfinite(v.imag()))
                    return "a renormalized reflection that is not finite";
            const double mid = n.frequencies.front() + (n.frequencies.back() - n.frequencies.front()) / 2;
            const auto at = interpolate(n.frequencies, *g, mid);
            if (!at || !std::isfinite(at->real()) || !std::isfinite(at->imag()))
                return "no finite interpolation inside the range";
        }
    }
    return {};
}

} // namespace

// Every bit of a network, folded into 64 (FNV-1a).
std::string networkDigest(const Network &n)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const auto add = [&h](const void *p, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ static_cast<const unsigned char *>(p)[i]) * 0x100000001b3ULL;
    };
    add(n.version.data(), n.version.size());
    const int head[] = {n.ports, int(n.parameter), int(n.format)};
    add(head, sizeof head);
    add(n.frequencies.data(), n.frequencies.size() * sizeof(double));
    add(n.references.data(), n.references.size() * sizeof(double));
    add(n.s.data(), n.s.size() * sizeof(Complex));
    char buf[40];
    std::snprintf(buf, sizeof buf, "read %016llx", static_cast<unsigned long long>(h));
    return buf;
}

int main(int argc, char **argv)
{
    long long inputs = 20000;
    std::uint64_t seed = 1;
    long long only = -1;
    bool log = false, digest = false;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--inputs" && i + 1 < argc)
            inputs = std::atoll(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--only" && i + 1 < argc)
            only = std::atoll(argv[++i]);
        else if (a == "--log")
            log = true;
        else if (a == "--digest")
            digest = true;
        else
            dirs.push_back(a);
    }
    const std::vector<Seed> seeds = loadSeeds(dirs);
    if (seeds.empty()) {
        std::puts("SKIP: no Touchstone files to start from");
        return 77;
    }
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    long long read = 0, refused = 0;
    double slowest = 0;
    for (long long k = only >= 0 ? only : 0; k < (only >= 0 ? only + 1 : inputs); ++k) {
        Mutator m(seed * 0x9E3779B97F4A7C15ULL + std::uint64_t(k));
        const Seed &s = seeds[m.below(seeds.size())];
        std::string text = s.text;
        m.mutate(text);
        if (only >= 0)
            std::fwrite(text.data(), 1, text.size(), stdout);
        const auto t0 = clock::now();
        const ReadResult r = readText(text, s.name);
        const double seconds = std::chrono::duration<double>(clock::now() - t0).count();
        slowest = std::max(slowest, seconds);
        std::string fault = check(r, s.name);
        if (fault.empty() && seconds > 1.0)
            fault = "took " + std::to_string(seconds) + " s";
        // Read again as a measured load is: the frequencies' spacing checked.
        if (fault.empty()) {
            ReadOptions measured;
            measured.closestStep = 1e-9;
            const auto t1 = clock::now();
            const ReadResult m = readText(text, s.name, measured);
            const double again = std::chrono::duration<double>(clock::now() - t1).count();
            slowest = std::max(slowest, again);
            fault = check(m, s.name, measured.closestStep);
            if (fault.empty() && m.ok && !r.ok)
                fault = "read as a measured load but refused otherwise";
            if (fault.empty() && again > 1.0)
                fault = "took " + std::to_string(again) + " s as a measured load";
            if (!fault.empty())
                fault = "as a measured load: " + fault;
        }
        if (!fault.empty()) {
            std::printf("FAIL: seed %llu, input %lld (from %s): %s\n", (unsigned long long)seed, k, s.name.c_str(),
                fault.c_str());
            std::printf("replay: ts_fuzz --seed %llu --only %lld DIR...\n", (unsigned long long)seed, k);
            return 1;
        }
        (r.ok ? read : refused)++;
        if (digest)
            std::printf("%lld %s\n", k, r.ok ? networkDigest(r.network).c_str() : r.message.c_str());
        if (log && (k + 1) % 100000 == 0) {
            std::printf("%lld inputs: %lld read, %lld refused, %.1f s\n", k + 1, read, refused,
                std::chrono::duration<double>(clock::now() - start).count());
            std::fflush(stdout);
        }
        if (only >= 0)
            std::printf("\n-- %s\n", r.ok ? "read" : r.message.c_str());
    }
    std::printf(
        "%lld inputs from %zu files (seed %llu): %lld read, %lld refused with a line; slowest %.1f ms; %.1f s\n",
        read + refused, seeds.size(), (unsigned long long)seed, read, refused, slowest * 1e3,
        std::chrono::duration<double>(clock::now() - start).count());
    return 0;
}
