// smithchart-design: the matching-design library on the command line.
//
// Each command is a row of the table below: its name, a one-line summary, its
// usage and help text, and the function that runs it. Exit status: 0 done,
// 1 no result (a command that can find none), 2 bad input or usage, or a file
// that cannot be read or written; on 2 one line goes to standard error and
// nothing is written.
#include "design_file.h"
#include "evaluate.h"
#include "json.h"
#include "match.h"
#include "measured.h"
#include "text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace smith::design;

constexpr int exitOk = 0;
constexpr int exitNoResult = 1;
constexpr int exitBadInput = 2;

struct Command {
    const char *name;
    const char *summary;
    const char *usage;
    const char *help;
    int (*run)(const std::vector<std::string> &args);
};

int fail(const std::string &message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return exitBadInput;
}

// Writes the whole text to OUT atomically, or to standard output for none or "-".
int emit(const std::string &out, const std::string &text)
{
    if (out.empty() || out == "-") {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            return fail("standard output: cannot be written");
        return exitOk;
    }
    std::string error;
    if (!writeFileAtomically(out, text, error))
        return fail(error);
    return exitOk;
}

// An option that takes a value: its short and long names and its key.
struct ValueOption {
    const char *shortName; // "" for none
    const char *longName;
    const char *value; // what it takes, for messages: "a file name"
};

// The arguments of a command that takes one file and options with values.
struct Args {
    std::string file;
    std::map<std::string, std::string> values; // by long name
    std::string error;
    std::string value(const char *longName) const
    {
        auto it = values.find(longName);
        return it == values.end() ? std::string() : it->second;
    }
};

Args parseArgs(const char *command, const std::vector<std::string> &args, std::initializer_list<ValueOption> known,
    const char *fileKind = "design file")
{
    Args a;
    bool options = true;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string &s = args[k];
        if (options && s == "--") {
            options = false;
            continue;
        }
        if (options && s.size() > 1 && s[0] == '-') {
            const ValueOption *match = nullptr;
            std::string value;
            bool inlineValue = false;
            for (const ValueOption &o : known) {
                std::string longName = o.longName;
                if (s == o.shortName || s == longName) {
                    match = &o;
                } else if (s.rfind(longName + "=", 0) == 0) {
                    match = &o;
                    value = s.substr(longName.size() + 1);
                    inlineValue = true;
                }
                if (match)
                    break;
            }
            if (!match) {
                a.error = std::string(command) + ": unknown option " + cutForMessage(s);
                return a;
            }
            if (!inlineValue) {
                if (k + 1 >= args.size()) {
                    a.error = std::string(command) + ": " + cutForMessage(s) + " needs " + match->value;
                    return a;
                }
                value = args[++k];
            }
            a.values[match->longName] = value;
        } else if (a.file.empty()) {
            a.file = s;
        } else {
            a.error = std::string(command) + ": one " + fileKind + " only (" + cutForMessage(s) + " is one too many)";
            return a;
        }
    }
    if (a.file.empty())
        a.error = std::string(command) + ": no " + fileKind + " given";
    return a;
}

// A number option: the whole text a finite number, read locale-free.
bool numberOption(const std::string &text, double &v)
{
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(v);
}

// Reads the design of a command; on failure the message is in `error`.
bool readDesign(const std::string &file, Design &d, std::string &error)
{
    DesignReadResult r = readDesignFile(file);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    if (auto problem = resolveMeasuredLoad(r.design, file)) {
        error = *problem;
        return false;
    }
    d = std::move(r.design);
    return true;
}

int runSweep(const std::vector<std::string> &args)
{
    Args a = parseArgs("sweep", args, {{"-o", "--output", "a file name"}});
    if (!a.error.empty())
        return fail(a.error + " (see smithchart-design sweep --help)");
    Design d;
    std::string error;
    if (!readDesign(a.file, d, error))
        return fail(error);
    std::vector<double> f = sweepFrequencies(d);
    std::vector<Complex> gamma = inputReflection(d, f);
    return emit(a.value("--output"),
        touchstoneOnePort(f, gamma, d.z0,
            {"smithchart-design sweep: input reflection of the chain, " + std::to_string(d.elements.size())
                + " elements, " + std::to_string(f.size()) + " frequencies"}));
}

int runMatch(const std::vector<std::string> &args)
{
    Args a = parseArgs(
        "match", args, {{"-m", "--method", "a method"}, {"", "--spacing", "a number"}, {"", "--vswr", "a number"}});
    if (a.error.empty() && !a.values.count("--method"))
        a.error = "match: --method is missing (l, stub, double-stub or quarter-wave)";
    std::optional<MatchMethod> method = methodFromName(a.value("--method"));
    if (a.error.empty() && !method)
        a.error = "match: --method " + cutForMessage(a.value("--method"))
            + " is not one of l, stub, double-stub, quarter-wave";
    MatchOptions options;
    if (a.error.empty() && a.values.count("--spacing")
        && !(numberOption(a.value("--spacing"), options.spacing) && options.spacing > 0))
        a.error
            = "match: --spacing must be a positive number of wavelengths, not " + cutForMessage(a.value("--spacing"));
    double vswr = 2.0;
    if (a.error.empty() && a.values.count("--vswr") && !(numberOption(a.value("--vswr"), vswr) && vswr > 1))
        a.error = "match: --vswr must be a number above 1, not " + cutForMessage(a.value("--vswr"));
    if (!a.error.empty())
        return fail(a.error + " (see smithchart-design match --help)");
    Design d;
    std::string error;
    if (!readDesign(a.file, d, error))
        return fail(error);
    MatchResult result = solveMatch(d, *method, options);
    if (result.solutions.empty()) {
        std::fprintf(stderr, "%s: no solution: %s\n", a.file.c_str(), result.why.c_str());
        return exitNoResult;
    }
    std::string text;
    for (const MatchSolution &s : result.solutions) {
        JsonValue line = JsonValue::makeObject();
        line.add("method", JsonValue::makeString(methodName(*method)));
        JsonValue &elements = line.add("elements", JsonValue::makeArray());
        for (const Element &e : s.elements)
            elements.array.push_back(elementToJson(e));
        JsonValue band;
        // Whether each edge is the sweep's own limit, the band going on beyond it.
        JsonValue clipped = JsonValue::makeArray();
        clipped.array.resize(2);
        for (JsonValue &c : clipped.array)
            c.type = JsonValue::Type::Bool;
        if (auto b = matchedBand(withSolution(d, s), vswr)) {
            band = JsonValue::makeArray();
            band.array = {JsonValue::makeNumber(b->low), JsonValue::makeNumber(b->high)};
            clipped.array[0].boolean = b->lowIsSweepStart;
            clipped.array[1].boolean = b->highIsSweepStop;
        }
        line.add("bandwidth", band);
        line.add("bandwidth_clipped", clipped);
        text += writeJson(line, true) + "\n";
    }
    return emit("", text);
}

// A port number option: the whole text a whole number from 1.
bool portOption(const std::string &text, int &port)
{
    auto r = std::from_chars(text.data(), text.data() + text.size(), port);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && port >= 1;
}

int runReflect(const std::vector<std::string> &args)
{
    Args a = parseArgs("reflect", args,
        {{"-o", "--output", "a file name"}, {"-p", "--port", "a port number"}, {"", "--z0", "a number"}},
        "Touchstone file");
    int port = 1;
    if (a.error.empty() && a.values.count("--port") && !portOption(a.value("--port"), port))
        a.error = "reflect: --port must be a whole number from 1, not " + cutForMessage(a.value("--port"));
    double z0 = 0;
    const bool renormalize = a.values.count("--z0") != 0;
    if (a.error.empty() && renormalize && !(numberOption(a.value("--z0"), z0) && z0 > 0))
        a.error = "reflect: --z0 must be a positive number of ohms, not " + cutForMessage(a.value("--z0"));
    if (!a.error.empty())
        return fail(a.error + " (see smithchart-design reflect --help)");
    smith::touchstone::ReadResult r = smith::touchstone::readFile(a.file);
    if (!r.ok)
        return fail(r.message);
    const smith::touchstone::Network &n = r.network;
    if (port > n.ports)
        return fail(a.file + ": port " + std::to_string(port) + " does not exist (the file has "
            + std::to_string(n.ports) + (n.ports == 1 ? " port)" : " ports)"));
    const double reference = renormalize ? z0 : n.references[port - 1];
    std::vector<Complex> gamma;
    if (renormalize) {
        auto g = smith::touchstone::reflection(n, port, z0);
        if (!g)
            return fail(a.file + ": port " + std::to_string(port) + " cannot be renormalized to "
                + cutForMessage(a.value("--z0")) + " ohms");
        gamma = std::move(*g);
    } else {
        gamma.reserve(n.count());
        for (std::size_t k = 0; k < n.count(); ++k)
            gamma.push_back(n.at(k, port - 1, port - 1));
    }
    std::string comment = "smithchart-design reflect: port " + std::to_string(port) + " of " + std::to_string(n.ports)
        + "-port data, " + std::to_string(n.count()) + " frequencies";
    if (renormalize)
        comment += ", every port renormalized to " + formatNumber(z0, 17) + " ohms";
    return emit(a.value("--output"), touchstoneOnePort(n.frequencies, gamma, reference, {comment}));
}

const Command commands[] = {
    {"sweep", "the input reflection over the design's sweep, as Touchstone", "sweep DESIGN [-o OUT]",
        "Evaluates the chain of the design file DESIGN at every frequency of its sweep and\n"
        "writes the input reflection (relative to the design's Z0) as a Touchstone 1.1\n"
        "one-port: the option line \"# Hz S RI R <z0>\", then one line a frequency with the\n"
        "frequency in Hz and the real and imaginary parts of the reflection, every number\n"
        "to 17 significant digits.\n"
        "\n"
        "  -o, --output OUT   write to OUT instead of standard output (\"-\"): a file is\n"
        "                     replaced through a temporary file in its folder once\n"
        "                     complete, a pipe or a device written to directly\n",
        runSweep},
    {"match", "every matching network of one method for the chain's input at f0", "match DESIGN --method M",
        "Finds every network of method M that matches the input of the design's chain\n"
        "(its load, when the chain is empty) to Z0 at the design frequency, and prints\n"
        "each solution on a line of its own as JSON:\n"
        "  {\"method\": \"l\", \"elements\": [...], \"bandwidth\": [f_low, f_high],\n"
        "   \"bandwidth_clipped\": [low_clipped, high_clipped]}\n"
        "the elements as the design file holds them, from the end of the chain towards\n"
        "the source, and the band around f0 where the VSWR stays at or below 2 (null\n"
        "where there is none), every number to 17 significant digits. The band is found\n"
        "within the sweep: low_clipped (high_clipped) is true where the VSWR is still at\n"
        "or below the limit at the sweep's first (last) frequency, so that f_low (f_high)\n"
        "is the sweep's limit and the band goes on beyond it; both are false where\n"
        "bandwidth is null.\n"
        "\n"
        "  -m, --method M   l (L-networks, both topologies), stub (a line and an open\n"
        "                   or short stub), double-stub (two short stubs a spacing\n"
        "                   apart), quarter-wave (a line to a voltage maximum or\n"
        "                   minimum, then a quarter-wave transformer)\n"
        "  --spacing S      the double stub's spacing in wavelengths (0.125)\n"
        "  --vswr T         the VSWR that bounds the band (2)\n"
        "\n"
        "A load that no network of the method matches: exit status 1, the reason on\n"
        "standard error, nothing on standard output.\n",
        runMatch},
    {"reflect", "the reflection of one port of a Touchstone file, as a one-port",
        "reflect FILE [--port N] [--z0 R] [-o OUT]",
        "Reads the Touchstone file FILE (version 1.0, 1.1, 2.0 or 2.1, any number of\n"
        "ports; the port count of a version 1 file comes from its extension .sNp) and\n"
        "writes the reflection of one of its ports as a Touchstone 1.1 one-port: the\n"
        "option line \"# Hz S RI R <r>\", then one line a frequency of the file with the\n"
        "frequency in Hz and the real and imaginary parts of the reflection, every number\n"
        "to 17 significant digits. r is the file's reference impedance for that port,\n"
        "unless --z0 renormalizes.\n"
        "\n"
        "  -p, --port N       the port, from 1 (1)\n"
        "  --z0 R             renormalize every port of the file to R ohms (power waves,\n"
        "                     real references) and write the reflection relative to R\n"
        "  -o, --output OUT   write to OUT instead of standard output (\"-\"): a file is\n"
        "                     replaced through a temporary file in its folder once\n"
        "                     complete, a pipe or a device written to directly\n"
        "\n"
        "A file with a fault gives \"FILE:LINE: what is wrong\" and nothing is written.\n",
        runReflect},
};

const Command *findCommand(const std::string &name)
{
    for (const Command &c : commands)
        if (name == c.name)
            return &c;
    return nullptr;
}

void printHelp()
{
    std::printf("Usage: smithchart-design COMMAND [ARGUMENTS]\n"
                "       smithchart-design COMMAND --help\n"
                "\n"
                "Evaluates matching designs (design files of the Smith chart program's\n"
                "matching-design window) without the window, and converts Touchstone files.\n"
                "A design's load may be measured data: {\"touchstone\": \"FILE\", \"port\": N}, FILE\n"
                "relative to the design file's folder. Such a design is swept at the file's\n"
                "frequencies, every port renormalized to the design's Z0, and its design\n"
                "frequency must lie inside the file's range (linear interpolation between).\n"
                "\n"
                "Commands:\n");
    for (const Command &c : commands)
        std::printf("  %s\n      %s\n", c.usage, c.summary);
    std::printf("\n"
                "Exit status: 0 done; 1 no result; 2 bad input or usage, or a file that cannot\n"
                "be read or written (one line on standard error, nothing written).\n");
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return fail("smithchart-design: no command given (see smithchart-design --help)");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp();
        return exitOk;
    }
    if (args[0] == "--version") {
        std::printf("smithchart-design %d.%d.%d\n", SMITH_VERSION_MAJOR, SMITH_VERSION_MINOR, SMITH_VERSION_PATCH);
        return exitOk;
    }
    const Command *c = findCommand(args[0]);
    if (!c)
        return fail("smithchart-design: unknown command " + cutForMessage(args[0]) + " (see smithchart-design --help)");
    std::vector<std::string> rest(args.begin() + 1, args.end());
    for (const std::string &s : rest) {
        if (s == "--")
            break;
        if (s == "--help" || s == "-h") {
            std::printf("Usage: smithchart-design %s\n\n%s", c->usage, c->help);
            return exitOk;
        }
    }
    return c->run(rest);
}
