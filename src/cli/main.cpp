// smithchart-design: the matching-design and amplifier libraries on the
// command line.
//
// Each command is a row of the table below: its name, a one-line summary, its
// usage and help text, and the function that runs it. Exit status: 0 done,
// 1 no result (a command that can find none), 2 bad input or usage, or a file
// that cannot be read or written; on 2 one line goes to standard error and
// nothing is written.
#include "cascade.h"
#include "design_file.h"
#include "device.h"
#include "eseries.h"
#include "evaluate.h"
#include "json.h"
#include "match.h"
#include "measured.h"
#include "text.h"
#include "twoport.h"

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
    std::map<std::string, std::string> values;             // by long name, the last one given
    std::map<std::string, std::vector<std::string>> lists; // by long name, every one in order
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
            a.lists[match->longName].push_back(value);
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

// The whole amplifier from source to load at every frequency of its sweep, as
// a two-port.
int sweepAmplifierDesign(const Args &a, smith::design::AmplifierDesign d)
{
    using namespace smith::amplifier;
    if (auto problem = resolveDevice(d, a.file))
        return fail(*problem);
    const AmplifierSweep sweep = sweepAmplifier(d);
    if (sweep.failedAt)
        return fail(a.file + ": the whole amplifier has no finite S-parameters at " + formatNumber(*sweep.failedAt, 17)
            + " Hz");
    std::vector<double> f;
    std::vector<TwoPort> s;
    f.reserve(sweep.points.size());
    s.reserve(sweep.points.size());
    for (const AmplifierPoint &p : sweep.points) {
        f.push_back(p.frequency);
        s.push_back(p.whole);
    }
    return emit(a.value("--output"),
        touchstoneTwoPort(f, s, d.z0,
            {"smithchart-design sweep: the whole amplifier from source to load, " + std::to_string(d.input.size())
                + " input and " + std::to_string(d.output.size()) + " output elements, " + std::to_string(f.size())
                + " frequencies"}));
}

int runSweep(const std::vector<std::string> &args)
{
    Args a = parseArgs("sweep", args, {{"-o", "--output", "a file name"}});
    if (!a.error.empty())
        return fail(a.error + " (see smithchart-design sweep --help)");
    AnyDesignReadResult r = readAnyDesignFile(a.file);
    if (!r.ok)
        return fail(r.error);
    if (r.isAmplifier())
        return sweepAmplifierDesign(a, std::get<AmplifierDesign>(std::move(r.design)));
    Design d = std::get<Design>(std::move(r.design));
    if (auto problem = resolveMeasuredLoad(d, a.file))
        return fail(*problem);
    std::vector<double> f = sweepFrequencies(d);
    std::vector<Complex> gamma = inputReflection(d, f);
    return emit(a.value("--output"),
        touchstoneOnePort(f, gamma, d.z0,
            {"smithchart-design sweep: input reflection of the chain, " + std::to_string(d.elements.size())
                + " elements, " + std::to_string(f.size()) + " frequencies"}));
}

// Every method's name, in the order of the help, the last after `last`.
std::string methodList(const char *last)
{
    const MatchMethod all[] = {MatchMethod::L, MatchMethod::Stub, MatchMethod::DoubleStub, MatchMethod::QuarterWave,
        MatchMethod::Binomial, MatchMethod::Chebyshev, MatchMethod::Pi, MatchMethod::Tee};
    std::string text;
    for (std::size_t i = 0; i < std::size(all); ++i)
        text += (i == 0 ? "" : i + 1 == std::size(all) ? last : ", ") + std::string(methodName(all[i]));
    return text;
}

int runMatch(const std::vector<std::string> &args)
{
    Args a = parseArgs("match", args,
        {{"-m", "--method", "a method"}, {"", "--spacing", "a number"}, {"", "--vswr", "a number"},
            {"", "--sections", "a number"}, {"", "--ripple", "a number"}, {"", "--q", "a number"},
            {"", "--series", "a series"}});
    if (a.error.empty() && !a.values.count("--method"))
        a.error = "match: --method is missing (" + methodList(" or ") + ")";
    std::optional<MatchMethod> method = methodFromName(a.value("--method"));
    if (a.error.empty() && !method)
        a.error = "match: --method " + cutForMessage(a.value("--method")) + " is not one of " + methodList(", ");
    MatchOptions options;
    if (a.error.empty() && a.values.count("--spacing")
        && !(numberOption(a.value("--spacing"), options.spacing) && options.spacing > 0))
        a.error
            = "match: --spacing must be a positive number of wavelengths, not " + cutForMessage(a.value("--spacing"));
    double vswr = 2.0;
    if (a.error.empty() && a.values.count("--vswr") && !(numberOption(a.value("--vswr"), vswr) && vswr > 1))
        a.error = "match: --vswr must be a number above 1, not " + cutForMessage(a.value("--vswr"));
    const bool transformer = method == MatchMethod::Binomial || method == MatchMethod::Chebyshev;
    const bool threeElements = method == MatchMethod::Pi || method == MatchMethod::Tee;
    if (a.error.empty() && a.values.count("--sections")) {
        const std::string &text = a.value("--sections");
        auto r = std::from_chars(text.data(), text.data() + text.size(), options.sections);
        if (!transformer)
            a.error = "match: --sections belongs only to --method binomial and chebyshev";
        else if (!(r.ec == std::errc() && r.ptr == text.data() + text.size() && options.sections >= minSections
                     && options.sections <= maxSections))
            a.error = "match: --sections must be a whole number from 1 to 6, not " + cutForMessage(text);
    }
    if (a.error.empty() && a.values.count("--ripple")) {
        if (!transformer)
            a.error = "match: --ripple belongs only to --method binomial and chebyshev";
        else if (!(numberOption(a.value("--ripple"), options.ripple) && options.ripple > 0 && options.ripple < 1))
            a.error = "match: --ripple must be a number above 0 and below 1, not " + cutForMessage(a.value("--ripple"));
    }
    if (a.error.empty() && threeElements && !a.values.count("--q"))
        a.error = std::string("match: --q is missing (the loaded Q of the ") + methodName(*method) + " network)";
    if (a.error.empty() && a.values.count("--q")) {
        if (!threeElements)
            a.error = "match: --q belongs only to --method pi and tee";
        else if (!(numberOption(a.value("--q"), options.q) && options.q > 0))
            a.error = "match: --q must be a positive number, not " + cutForMessage(a.value("--q"));
    }
    std::optional<ESeries> series;
    if (a.error.empty() && a.values.count("--series")) {
        series = seriesFromName(a.value("--series"));
        if (!series)
            a.error = "match: --series " + cutForMessage(a.value("--series")) + " is not one of E6, E12, E24, E48, E96";
    }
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
        Json elements = Json::array();
        for (const Element &e : s.elements)
            elements.push_back(elementToJson(e));
        Json band; // null when there is none
        // Whether each edge is the sweep's own limit, the band going on beyond it.
        Json clipped = Json::array({false, false});
        if (auto b = matchedBand(withSolution(d, s), vswr)) {
            band = Json::array({b->low, b->high});
            clipped = Json::array({b->lowIsSweepStart, b->highIsSweepStop});
        }
        Json line = Json::object();
        line["method"] = methodName(*method);
        line["elements"] = std::move(elements);
        line["bandwidth"] = std::move(band);
        line["bandwidth_clipped"] = std::move(clipped);
        if (transformer) {
            // The band of the ripple: where the sections' small-reflection response
            // stays at or below it, from the real R the first line gives.
            std::size_t lines = 0;
            while (lines < s.elements.size() && !s.elements[lines].z0)
                ++lines;
            std::vector<NodeState> states = chainStates(withSolution(d, s), d.f0);
            Json ripple;
            if (d.elements.size() + lines < states.size()) {
                const NodeState &at = states[d.elements.size() + lines];
                if (auto b
                    = transformerBand(*method, (at.v / at.i).real(), d.z0, d.f0, options.sections, options.ripple))
                    ripple = Json::array({b->low, b->high});
            }
            line["ripple_band"] = std::move(ripple);
        }
        if (series) {
            const MatchSolution rounded{roundedElements(s.elements, *series)};
            Json roundedJson = Json::array();
            for (const Element &e : rounded.elements)
                roundedJson.push_back(elementToJson(e));
            std::vector<NodeState> states = chainStates(withSolution(d, rounded), d.f0);
            line["series"] = seriesName(*series);
            line["rounded_elements"] = std::move(roundedJson);
            line["rounded_reflection"] = states.empty() ? Json() : Json(std::abs(states.back().reflection(d.z0)));
        }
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

// JSON for the amplifier command: a number, or null where there is none.
Json numberOrNull(std::optional<double> v)
{
    if (!v || !std::isfinite(*v))
        return nullptr;
    return *v;
}

// [re, im] (a zero without its sign), or null where a part is beyond the
// largest number.
Json complexJson(Complex c)
{
    if (!std::isfinite(c.real()) || !std::isfinite(c.imag()))
        return nullptr;
    return Json::array({c.real() + 0.0, c.imag() + 0.0});
}

Json stabilityJson(const std::optional<smith::amplifier::StabilityCircle> &c)
{
    if (!c)
        return nullptr;
    Json v = Json::object();
    v["center"] = complexJson(c->circle.center);
    v["radius"] = c->circle.radius;
    v["stable_inside"] = c->stableInside;
    return v;
}

// One circle a value given: {"db": x, "center": [re, im] or null, "radius": r or null}.
template <class CircleOf> Json circlesJson(const std::vector<double> &values, CircleOf circleOf)
{
    Json list = Json::array();
    for (double db : values) {
        Json v = Json::object();
        v["db"] = db;
        const std::optional<smith::amplifier::Circle> c = circleOf(db);
        v["center"] = c ? complexJson(c->center) : Json(nullptr);
        v["radius"] = c ? Json(c->radius) : Json(nullptr);
        list.push_back(std::move(v));
    }
    return list;
}

int runAmplifier(const std::vector<std::string> &args)
{
    using namespace smith::amplifier;
    Args a = parseArgs("amplifier", args,
        {{"", "--frequency", "a frequency in Hz"}, {"", "--available-gain", "a gain in dB"},
            {"", "--operating-gain", "a gain in dB"}, {"", "--noise-figure", "a noise figure in dB"}});
    const bool atFrequency = a.values.count("--frequency") != 0;
    double f = 0;
    if (a.error.empty() && atFrequency
        && !(numberOption(a.value("--frequency"), f) && f >= minFrequency && f <= maxFrequency))
        a.error = "amplifier: --frequency must be a number of hertz from 1e-3 to 1e15, not "
            + cutForMessage(a.value("--frequency"));
    std::map<std::string, std::vector<double>> decibels;
    for (const char *name : {"--available-gain", "--operating-gain", "--noise-figure"}) {
        std::vector<double> &list = decibels[name];
        for (const std::string &text : a.lists[name]) {
            double v = 0;
            if (a.error.empty() && !numberOption(text, v))
                a.error = std::string("amplifier: ") + name + " must be a number of dB, not " + cutForMessage(text);
            list.push_back(v);
        }
    }
    if (!a.error.empty())
        return fail(a.error + " (see smithchart-design amplifier --help)");
    AnyDesignReadResult r = readAnyDesignFile(a.file);
    if (!r.ok)
        return fail(r.error);
    if (!r.isAmplifier())
        return fail(a.file + ": a matching design (version 1), not an amplifier (version 2)");
    AmplifierDesign d = std::get<AmplifierDesign>(std::move(r.design));
    if (auto problem = resolveDevice(d, a.file))
        return fail(*problem);
    if (!atFrequency)
        f = d.f0;
    const std::optional<TwoPort> s = deviceAt(d, f);
    if (!s) {
        const std::vector<double> range = amplifierFrequencies(d);
        return fail("amplifier: --frequency " + cutForMessage(a.value("--frequency"))
            + " lies outside the device's measured range, " + formatEngineering(range.front(), "Hz", 6) + " to "
            + formatEngineering(range.back(), "Hz", 6));
    }
    const Analysis an = analyse(*s);
    const std::optional<NoiseParameters> noise = noiseAt(d, f);

    Json root = Json::object();
    root["frequency"] = f;
    root["k"] = numberOrNull(an.k);
    root["delta"] = complexJson(an.delta);
    root["mu_load"] = numberOrNull(an.muLoad);
    root["mu_source"] = numberOrNull(an.muSource);
    root["unconditionally_stable"] = an.unconditionallyStable;
    root["mag_db"] = numberOrNull(an.magDb);
    root["msg_db"] = numberOrNull(an.msgDb);
    root["load_stability"] = stabilityJson(an.loadStability);
    root["source_stability"] = stabilityJson(an.sourceStability);
    Json match = nullptr;
    if (an.conjugateMatch) {
        match = Json::object();
        match["gamma_source"] = complexJson(an.conjugateMatch->gammaSource);
        match["gamma_load"] = complexJson(an.conjugateMatch->gammaLoad);
        match["transducer_gain_db"] = an.conjugateMatch->transducerGainDb;
    }
    root["conjugate_match"] = std::move(match);
    root["available_gain_circles"]
        = circlesJson(decibels["--available-gain"], [&](double db) { return availableGainCircle(*s, db); });
    root["operating_gain_circles"]
        = circlesJson(decibels["--operating-gain"], [&](double db) { return operatingGainCircle(*s, db); });
    root["noise_circles"] = circlesJson(
        decibels["--noise-figure"], [&](double db) { return noise ? noiseCircle(*noise, db, d.z0) : std::nullopt; });
    Json noiseJson = nullptr;
    if (noise) {
        noiseJson = Json::object();
        noiseJson["nf_min_db"] = noise->nfMinDb;
        noiseJson["gamma_opt"] = complexJson(noise->gammaOpt);
        noiseJson["rn"] = noise->rn;
    }
    root["noise"] = std::move(noiseJson);
    return emit("", writeJson(root, true) + "\n");
}

const Command commands[] = {
    {"sweep", "the input reflection over the design's sweep, or the whole amplifier, as Touchstone",
        "sweep DESIGN [-o OUT]",
        "Evaluates the chain of the design file DESIGN at every frequency of its sweep and\n"
        "writes the input reflection (relative to the design's Z0) as a Touchstone 1.1\n"
        "one-port: the option line \"# Hz S RI R <z0>\", then one line a frequency with the\n"
        "frequency in Hz and the real and imaginary parts of the reflection, every number\n"
        "to 17 significant digits.\n"
        "\n"
        "An amplifier design (version 2) is written as a Touchstone 1.1 two-port: the\n"
        "source's Z0, the input network, the device, the output network and the load's\n"
        "Z0 in a row, \"# Hz S RI R <z0>\", then one line a frequency with S11, S21, S12\n"
        "and S22 (real and imaginary parts) of the whole. A measured device is swept at\n"
        "its file's frequencies.\n"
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
        "                   minimum, then a quarter-wave transformer), binomial and\n"
        "                   chebyshev (the same line, then N quarter-wave sections,\n"
        "                   the one next to the load first), pi (shunt, series,\n"
        "                   shunt from the load) and tee (series, shunt, series) of\n"
        "                   a loaded Q\n"
        "  --spacing S      the double stub's spacing in wavelengths (0.125)\n"
        "  --vswr T         the VSWR that bounds the band (2)\n"
        "  --sections N     binomial, chebyshev: the number of sections, 1 to 6 (3)\n"
        "  --ripple G       binomial, chebyshev: the largest |G| in the band (0.05);\n"
        "                   \"ripple_band\": [f_low, f_high] is where the response\n"
        "                   stays at or below it\n"
        "  --q Q            pi, tee: the loaded Q, the largest Q of the network's\n"
        "                   nodes (no default); none below sqrt(Rmax/Rmin - 1)\n"
        "  --series E       E6, E12, E24, E48 or E96: every L and C rounded to the\n"
        "                   series as well, \"rounded_elements\" and \"rounded_reflection\"\n"
        "                   (|G| at f0 after rounding) added to each line\n"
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
    {"amplifier", "the amplifier's device at one frequency: stability, gains, circles, the match",
        "amplifier DESIGN [--frequency HZ] [--available-gain DB]... [--operating-gain DB]...\n"
        "                 [--noise-figure DB]...",
        "Analyses the device of the amplifier design DESIGN (version 2) at its design\n"
        "frequency, or at HZ, and prints one JSON object on one line:\n"
        "  frequency, k (Rollett's K), delta ([re, im] of S11 S22 - S12 S21), mu_load and\n"
        "  mu_source (Edwards and Sinsky's mu and mu'), unconditionally_stable (K > 1 and\n"
        "  |delta| < 1), mag_db (the maximum available gain, null unless unconditionally\n"
        "  stable), msg_db (the maximum stable gain |S21/S12|), load_stability and\n"
        "  source_stability ({\"center\": [re, im], \"radius\": r, \"stable_inside\": b}),\n"
        "  conjugate_match ({\"gamma_source\", \"gamma_load\", \"transducer_gain_db\"}, null\n"
        "  unless unconditionally stable), available_gain_circles (source plane),\n"
        "  operating_gain_circles (load plane) and noise_circles (source plane), one\n"
        "  {\"db\": x, \"center\": [re, im], \"radius\": r} a value given, in the order\n"
        "  given, and noise ({\"nf_min_db\", \"gamma_opt\": [re, im], \"rn\" in ohms}).\n"
        "Reflections are relative to the design's Z0. A value that cannot be reached has\n"
        "a null centre and radius; a device without noise data has null noise circles\n"
        "and noise; k, mu and msg_db are null where unbounded (S12 S21 = 0), a\n"
        "stability circle where there is none.\n"
        "\n"
        "  --frequency HZ          analyse at HZ instead of the design frequency\n"
        "  --available-gain DB     a circle of constant available gain (repeatable)\n"
        "  --operating-gain DB     a circle of constant operating gain (repeatable)\n"
        "  --noise-figure DB       a circle of constant noise figure (repeatable)\n",
        runAmplifier},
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
                "matching-design window) and amplifier designs without the window, and converts\n"
                "Touchstone files.\n"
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
