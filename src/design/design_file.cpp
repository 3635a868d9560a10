/*
 * Reads and writes design files as JSON: version 1 holds a matching Design, version 2 an
 * AmplifierDesign. Reading passes the text through LineWatch, the JSON parser and
 * checkOtherVersion, then readDesign or readAmplifier, which walk the objects through Fields. Each
 * fault is thrown as a Fault whose place uses the file's names, and is caught once in parseDesign
 * or parseAnyDesign, where it becomes the result's error. Reading from disk caps the file size and
 * line length before parsing. Writing turns a design into JSON and hands the bytes to
 * writeFileAtomically, which follows links, writes a temporary or unnamed file, syncs it, then
 * links or renames it over the target.
 */
#include "design_file.h"

#include "json.h"

#include <input_file.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace smith::design {

// Every file's "format" member must hold this value, in both versions.
const char *const designFormatName = "smithchart-design";

namespace {

using Type = Json::value_t;

// The type of a value, its three kinds of number as one.
Type typeOf(const Json &v) { return v.is_number() ? Type::number_float : v.type(); }

// Thrown by the readers and caught in parseDesign and parseAnyDesign. place is empty for a fault
// of the whole root; otherwise it is the chain of field names the message shows.
struct Fault {
    std::string place;
    std::string what;
};

// Joins a place and one quoted member name. At the top level, where place is empty, the name
// stands alone.
std::string join(const std::string &place, std::string_view name)
{
    return place.empty() ? quoteForMessage(name) : place + ", " + quoteForMessage(name);
}

// One object of the file with the names it may hold; reading marks what is used.
class Fields
{
public:
    // Refuses any member that is not in allowed as soon as the object is wrapped, so an unknown or
    // misspelled member is a fault even if nothing reads it.
    Fields(const Json &v, std::string place, std::initializer_list<const char *> allowed)
        : place_(std::move(place))
    {
        if (!v.is_object())
            throw Fault{place_, std::string("must be an object, not ") + jsonTypeName(v.type())};
        // Each member is compared with every allowed name; the lists hold only a few names.
        for (const auto &m : v.get_ref<const Json::object_t &>()) {
            bool known = false;
            for (const char *a : allowed)
                known = known || m.first == a;
            if (!known)
                throw Fault{join(place_, m.first), "is not a field of this object"};
        }
        // obj_ is set only after every check passes. It is a pointer, so the Json passed in must
        // outlive this Fields.
        obj_ = &v;
    }

    const std::string &place() const { return place_; }
    std::string placeOf(std::string_view name) const { return join(place_, name); }
    bool has(std::string_view name) const { return jsonMember(*obj_, name) != nullptr; }

    // A missing or wrongly typed member is a fault. typeOf folds the three JSON number kinds into
    // number_float, so an integer such as 50 is accepted where a number is asked for.
    const Json &get(std::string_view name, Type type) const
    {
        const Json *v = jsonMember(*obj_, name);
        if (!v)
            throw Fault{placeOf(name), "is missing"};
        if (typeOf(*v) != type)
            throw Fault{
                placeOf(name), std::string("must be ") + jsonTypeName(type) + ", not " + jsonTypeName(v->type())};
        return *v;
    }

    double number(std::string_view name) const { return get(name, Type::number_float).get<double>(); }
    const std::string &string(std::string_view name) const
    {
        return get(name, Type::string).get_ref<const std::string &>();
    }

    // The negated test refuses 0 and negatives with one message: a z0 of 0 gives "must be a
    // positive number".
    double positive(std::string_view name) const
    {
        double v = number(name);
        if (!(v > 0))
            throw Fault{placeOf(name), "must be a positive number"};
        return v;
    }

    // v must be whole and lie within [min, max], so 2.5 or 0 for points fails. The cast to int
    // comes only after that check.
    int whole(std::string_view name, double min, double max, const char *what) const
    {
        double v = number(name);
        if (!(v >= min && v <= max && std::floor(v) == v))
            throw Fault{placeOf(name), what};
        return int(v);
    }

private:
    const Json *obj_ = nullptr;
    std::string place_;
};

Element readElement(const Json &v, std::size_t index)
{
    // index is 0-based; the place shown is 1-based.
    std::string place = "element " + std::to_string(index + 1);
    if (!v.is_object())
        throw Fault{place, std::string("must be an object, not ") + jsonTypeName(v.type())};
    // The kind decides which fields belong: read it before checking the others.
    const Json *kindValue = jsonMember(v, "kind");
    if (!kindValue)
        throw Fault{place + ", \"kind\"", "is missing"};
    if (!kindValue->is_string())
        throw Fault{place + ", \"kind\"", std::string("must be a string, not ") + jsonTypeName(kindValue->type())};
    const std::string &kindText = kindValue->get_ref<const std::string &>();
    auto kind = kindFromName(kindText);
    if (!kind)
        throw Fault{place + ", \"kind\"",
            quoteForMessage(kindText)
                + " is not a kind of element (series-r, series-l, series-c, shunt-r, shunt-l, shunt-c, line, "
                  "open-stub, short-stub)"};
    Element e;
    e.kind = *kind;
    // The fields allowed follow the kind: "q" only for inductors and capacitors, the line fields
    // only for lines and stubs. Fields therefore refuses a "q" on a series resistor.
    if (e.isLumped()) {
        if (e.isReactive()) {
            Fields f(v, place, {"kind", "value", "q"});
            e.value = f.number("value");
            if (f.has("q"))
                e.q = f.number("q");
        } else {
            Fields f(v, place, {"kind", "value"});
            e.value = f.number("value");
        }
    } else {
        Fields f(v, place, {"kind", "z0", "length", "unit", "velocity", "loss_db"});
        if (f.has("z0"))
            e.z0 = f.number("z0");
        e.length = f.number("length");
        const std::string &unit = f.string("unit");
        auto u = unitFromName(unit);
        if (!u)
            throw Fault{f.placeOf("unit"), quoteForMessage(unit) + " is not a unit of length (wavelength, degree, m)"};
        e.unit = *u;
        // velocity with a unit other than m is a fault. The number is read first, so a velocity of
        // the wrong type is reported as such.
        if (f.has("velocity")) {
            e.velocity = f.number("velocity");
            if (e.unit != LengthUnit::Metre)
                throw Fault{f.placeOf("velocity"), "belongs only to a length in \"m\""};
        }
        if (f.has("loss_db"))
            e.lossDb = f.number("loss_db");
    }
    // The range rules shared with designProblem come from elementProblem, with this element's
    // place put in front.
    if (auto p = elementProblem(e))
        throw Fault{place + ", " + p->place, p->what};
    return e;
}

Design readDesign(const Json &root)
{
    // A version 1 root may hold only these six members.
    Fields top(root, "", {"format", "version", "z0", "frequency", "load", "elements"});
    if (top.string("format") != designFormatName)
        throw Fault{top.placeOf("format"), std::string("must be \"") + designFormatName + "\""};
    double version = top.number("version");
    // A whole version such as 3 gets a message naming it; a fractional or very large one gets only
    // "must be 1". The 1e9 bound keeps the cast to long in range.
    if (version != designFormatVersion) {
        if (std::floor(version) == version && std::abs(version) < 1e9)
            throw Fault{top.placeOf("version"),
                "version " + std::to_string(long(version)) + " is not supported (this program reads version 1)"};
        throw Fault{top.placeOf("version"), "must be 1"};
    }
    Design d;
    d.z0 = top.positive("z0");

    // The frequencies are only checked for being positive here; their range and the sweep width
    // are left to designProblem at the end.
    Fields freq(top.get("frequency", Type::object), top.placeOf("frequency"), {"design", "start", "stop", "points"});
    d.f0 = freq.positive("design");
    d.sweep.start = freq.positive("start");
    d.sweep.stop = freq.positive("stop");
    if (!(d.sweep.stop > d.sweep.start))
        throw Fault{freq.placeOf("stop"), "must be greater than \"start\""};
    d.sweep.points = freq.whole("points", 2, maxSweepPoints, "must be a whole number from 2 to 1000000");

    const Json &load = top.get("load", Type::object);
    // The load's kind follows from which member it has: "touchstone" makes a measured load,
    // "model" a circuit, anything else an impedance with r and x. An object holding both
    // touchstone and model takes the first branch, and Fields then refuses "model" as an extra
    // member.
    if (jsonMember(load, "touchstone")) {
        Fields l(load, top.placeOf("load"), {"touchstone", "port"});
        MeasuredLoad m;
        m.path = l.string("touchstone");
        if (m.path.empty())
            throw Fault{l.placeOf("touchstone"), "must name a file"};
        if (m.path.find('\0') != std::string::npos) // a name the system would cut short there
            throw Fault{l.placeOf("touchstone"), "must not hold the character \\u0000"};
        // port must be a whole number from 1 to 1e6.
        m.port = l.whole("port", 1, 1e6, "must be a whole number from 1");
        d.load = m;
    } else if (const Json *modelValue = jsonMember(load, "model")) {
        if (!modelValue->is_string())
            throw Fault{top.placeOf("load") + ", \"model\"",
                std::string("must be a string, not ") + jsonTypeName(modelValue->type())};
        const std::string &name = modelValue->get_ref<const std::string &>();
        auto model = loadModelFromName(name);
        if (!model)
            throw Fault{top.placeOf("load") + ", \"model\"",
                quoteForMessage(name)
                    + " is not a load model (series-rl, series-rc, series-rlc, parallel-rl, parallel-rc, "
                      "parallel-rlc)"};
        CircuitLoad c;
        c.model = *model;
        const bool hasL = c.hasL(), hasC = c.hasC();
        // The members allowed follow the model, so an "l" in a series-rc load is refused.
        Fields l(load, top.placeOf("load"),
            hasL && hasC ? std::initializer_list<const char *>{"model", "r", "l", "c"}
                : hasL   ? std::initializer_list<const char *>{"model", "r", "l"}
                         : std::initializer_list<const char *>{"model", "r", "c"});
        c.r = l.number("r");
        if (!(c.r >= 0))
            throw Fault{l.placeOf("r"), "must be a number of 0 or more"};
        if (hasL)
            c.l = l.positive("l");
        if (hasC)
            c.c = l.positive("c");
        d.load = c;
    } else {
        Fields l(load, top.placeOf("load"), {"r", "x"});
        ImpedanceLoad z;
        z.r = l.number("r");
        if (!(z.r >= 0))
            throw Fault{l.placeOf("r"), "must be a number of 0 or more"};
        z.x = l.number("x");
        d.load = z;
    }

    const Json &elements = top.get("elements", Type::array);
    for (std::size_t k = 0; k < elements.size(); ++k)
        d.elements.push_back(readElement(elements[k], k));
    // designProblem repeats most of the checks above and adds the frequency ranges, the sweep
    // width and the measured range. Its place already uses the file's names.
    if (auto p = designProblem(d)) // what the checks above do not cover
        throw Fault{p->place, p->what};
    return d;
}

// Version 2: an amplifier.

// A complex number as [magnitude, angle in degrees].
Polar readPolar(const Fields &f, std::string_view name)
{
    // get already insists on an array; here the length and element types are checked, so [1, 0, 0]
    // or ["1", 0] fail.
    const Json &v = f.get(name, Type::array);
    if (v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw Fault{f.placeOf(name), "must be [magnitude, angle in degrees], two numbers"};
    return Polar{v[0].get<double>(), v[1].get<double>()};
}

Device readDevice(const Fields &top)
{
    const Json &device = top.get("device", Type::object);
    // As with the load, a "touchstone" member makes the device measured, and the path is its only
    // allowed member. The path's own checks come later from amplifierProblem.
    if (jsonMember(device, "touchstone")) {
        Fields f(device, top.placeOf("device"), {"touchstone"});
        MeasuredDevice m;
        m.path = f.string("touchstone");
        return m;
    }
    Fields f(device, top.placeOf("device"), {"s11", "s21", "s12", "s22", "noise"});
    TypedDevice t;
    t.s11 = readPolar(f, "s11");
    t.s21 = readPolar(f, "s21");
    t.s12 = readPolar(f, "s12");
    t.s22 = readPolar(f, "s22");
    // noise is optional, but when present all three of its members are required.
    if (f.has("noise")) {
        Fields n(f.get("noise", Type::object), f.placeOf("noise"), {"nf_min_db", "gamma_opt", "rn"});
        TypedNoise noise;
        noise.nfMinDb = n.number("nf_min_db");
        noise.gammaOpt = readPolar(n, "gamma_opt");
        noise.rn = n.number("rn");
        t.noise = noise;
    }
    return t;
}

std::vector<Element> readChain(const Fields &top, const char *name)
{
    const Json &chain = top.get(name, Type::array);
    std::vector<Element> elements;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        // readElement's place starts at the element. The chain's name is put in front and the
        // fault rethrown, giving `"input", element 2, "value"`.
        try {
            elements.push_back(readElement(chain[k], k));
        } catch (Fault &f) {
            f.place = top.placeOf(name) + ", " + f.place;
            throw;
        }
    }
    return elements;
}

AmplifierDesign readAmplifier(const Json &root)
{
    Fields top(root, "", {"format", "version", "z0", "frequency", "device", "input", "output"});
    if (top.string("format") != designFormatName)
        throw Fault{top.placeOf("format"), std::string("must be \"") + designFormatName + "\""};
    // The version is checked here as well, so the reader holds on its own, apart from how
    // parseAnyDesign chooses it.
    if (top.number("version") != amplifierFormatVersion)
        throw Fault{top.placeOf("version"), "must be 2"};
    AmplifierDesign d;
    d.z0 = top.positive("z0");
    Fields freq(top.get("frequency", Type::object), top.placeOf("frequency"), {"design", "start", "stop", "points"});
    d.f0 = freq.positive("design");
    d.sweep.start = freq.positive("start");
    d.sweep.stop = freq.positive("stop");
    if (!(d.sweep.stop > d.sweep.start))
        throw Fault{freq.placeOf("stop"), "must be greater than \"start\""};
    d.sweep.points = freq.whole("points", 2, maxSweepPoints, "must be a whole number from 2 to 1000000");
    d.device = readDevice(top);
    // What is wrong with the device itself comes before the networks.
    AmplifierDesign deviceOnly = d;
    // d has no networks yet, so this call can report only frequency and device problems. A bad
    // device is thus named before any bad element, in the file's order.
    if (auto p = amplifierProblem(deviceOnly))
        throw Fault{p->place, p->what};
    d.input = readChain(top, "input");
    d.output = readChain(top, "output");
    // The second call adds the element checks of both chains and the measured-range check.
    if (auto p = amplifierProblem(d)) // what the checks above do not cover
        throw Fault{p->place, p->what};
    return d;
}

// A version other than 1 that the file declares, as one fault: version 2 is
// an amplifier, read by readAmplifier() where amplifiers are wanted; the
// other versions are unknown. Version 1 and anything that is no number are
// left to readDesign().
void checkOtherVersion(const Json &root, bool amplifierWanted)
{
    // A root that is not an object, or that has no numeric version, returns here and gets
    // readDesign's own messages.
    const Json *version = root.is_object() ? jsonMember(root, "version") : nullptr;
    if (!version || !version->is_number() || version->get<double>() == designFormatVersion)
        return;
    const double v = version->get<double>();
    // Only parseDesign passes false, and there a version 2 file is refused with a message calling
    // it an amplifier. With false, any other version falls through to readDesign, which reports
    // it.
    if (v == amplifierFormatVersion && !amplifierWanted)
        throw Fault{quoteForMessage("version"), "version 2 is an amplifier design, not a matching design (version 1)"};
    if (v == amplifierFormatVersion)
        return;
    if (amplifierWanted && std::floor(v) == v && std::abs(v) < 1e9)
        throw Fault{quoteForMessage("version"),
            "version " + std::to_string(long(v)) + " is not supported (this program reads versions 1 and 2)"};
    if (amplifierWanted)
        throw Fault{quoteForMessage("version"), "must be 1 or 2"};
}

} // namespace

// Writes only the fields the kind uses, and optional fields only when present: q only for reactive
// lumped elements, velocity only for metres. These are the members readElement allows for that
// kind.
Json elementToJson(const Element &e)
{
    Json v = Json::object();
    v["kind"] = kindName(e.kind);
    if (e.isLumped()) {
        v["value"] = e.value;
        if (e.q && e.isReactive())
            v["q"] = *e.q;
        return v;
    }
    if (e.z0)
        v["z0"] = *e.z0;
    v["length"] = e.length;
    v["unit"] = unitName(e.unit);
    if (e.unit == LengthUnit::Metre)
        v["velocity"] = e.velocity;
    if (e.lossDb)
        v["loss_db"] = *e.lossDb;
    return v;
}

namespace {

// Longer lines and larger files are faults: a design file is a few kilobytes,
// and what goes beyond these (a file of zeros, a file still growing) is
// refused before it is read whole.
constexpr std::size_t maxLineBytes = std::size_t(1) << 20;
// Checked once against the size at opening and again against the bytes actually read.
constexpr std::uint64_t maxFileBytes = std::uint64_t(64) << 20;

// Counts lines as the text arrives, piece by piece, and says when one grows
// longer than maxLineBytes.
class LineWatch
{
public:
    // False once the line being read is too long.
    bool feed(std::string_view piece)
    {
        // Consumes the piece one line at a time; length_ carries over between calls, so a line
        // split across two reads counts as one, and newlines are not counted. A line of 1048577
        // bytes fails in whichever piece pushes it past 1 << 20.
        for (;;) {
            const std::size_t nl = piece.find('\n');
            const std::size_t part = nl == std::string_view::npos ? piece.size() : nl;
            length_ += part;
            if (length_ > maxLineBytes)
                return false;
            if (nl == std::string_view::npos)
                return true;
            // line_ starts at 1 and is the number of the line being read, which is the line a
            // fault names.
            ++line_;
            length_ = 0;
            piece.remove_prefix(nl + 1);
        }
    }
    std::size_t line() const { return line_; }
    std::string fault(const std::string &fileName) const
    {
        return fileName + ": not a design file: line " + std::to_string(line_) + " is longer than 1 MB";
    }

private:
    std::size_t line_ = 1, length_ = 0;
};

} // namespace

DesignReadResult parseDesign(std::string_view text, const std::string &fileName)
{
    DesignReadResult r;
    LineWatch lines;
    // Line lengths are checked before parsing, so an overlong single-line text is refused without
    // its JSON being built.
    if (!lines.feed(text)) {
        r.error = lines.fault(fileName);
        return r;
    }
    Json root;
    JsonError jerr;
    if (!parseJson(text, root, jerr)) {
        r.error = fileName + ": not a design file: " + jerr.text();
        return r;
    }
    try {
        checkOtherVersion(root, false);
        r.design = readDesign(root);
        r.ok = true;
    } catch (const Fault &f) {
        // The place and the message are joined as Problem::text joins them, after the file name.
        r.error = fileName + ": " + (f.place.empty() ? f.what : f.place + ": " + f.what);
    }
    return r;
}

AnyDesignReadResult parseAnyDesign(std::string_view text, const std::string &fileName)
{
    AnyDesignReadResult r;
    LineWatch lines;
    if (!lines.feed(text)) {
        r.error = lines.fault(fileName);
        return r;
    }
    Json root;
    JsonError jerr;
    if (!parseJson(text, root, jerr)) {
        r.error = fileName + ": not a design file: " + jerr.text();
        return r;
    }
    try {
        checkOtherVersion(root, true);
        // checkOtherVersion has already refused numeric versions other than 1 and 2, so anything
        // not version 2 is read as a matching design.
        const Json *version = root.is_object() ? jsonMember(root, "version") : nullptr;
        if (version && version->is_number() && version->get<double>() == amplifierFormatVersion)
            r.design = readAmplifier(root);
        else
            r.design = readDesign(root);
        r.ok = true;
    } catch (const Fault &f) {
        r.error = fileName + ": " + (f.place.empty() ? f.what : f.place + ": " + f.what);
    }
    return r;
}

namespace {

// Reads the file at `path` with the checks of a design file and hands its
// text to `parse`; R is the result of either reader.
template <class R, class Parse> R readDesignText(const std::string &path, Parse parse)
{
    const touchstone::InputFile input = touchstone::openInputFile(path);
    // A negative fd means there is nothing to close. A set kind names what the path is instead of
    // a file.
    if (input.fd < 0) {
        if (input.kind)
            return R{false, {}, path + ": is " + input.kind + ", not a design file"};
        return R{false, {}, path + ": cannot be opened: " + std::strerror(input.error)};
    }
    // Every failure after the open goes through refuse, so the descriptor is closed exactly once.
    const auto refuse = [&](std::string error) {
        ::close(input.fd);
        return R{false, {}, std::move(error)};
    };
    if (input.size > maxFileBytes)
        return refuse(path + ": is larger than 64 MB, too large for a design file");
    std::string text;
    text.reserve(std::size_t(input.size));
    LineWatch lines;
    char piece[65536];
    for (;;) {
        // Reads in 64 KiB pieces and retries on EINTR. Each piece is checked against the total
        // size and the line length before it joins the text, so a file still growing is stopped at
        // the limit.
        const ssize_t n = ::read(input.fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) // the reason, as the Touchstone reader gives it ("Input/output error")
            return refuse(path + ": cannot be read: " + std::strerror(errno));
        if (n == 0)
            break;
        if (text.size() + std::size_t(n) > maxFileBytes) // grown since it was opened
            return refuse(path + ": is larger than 64 MB, too large for a design file");
        if (!lines.feed(std::string_view(piece, std::size_t(n))))
            return refuse(lines.fault(path));
        text.append(piece, std::size_t(n));
    }
    ::close(input.fd);
    // parse gets the path as its file name, so its messages start with the path given.
    return parse(text, path);
}

} // namespace

DesignReadResult readDesignFile(const std::string &path) { return readDesignText<DesignReadResult>(path, parseDesign); }

AnyDesignReadResult readAnyDesignFile(const std::string &path)
{
    return readDesignText<AnyDesignReadResult>(path, parseAnyDesign);
}

// Writes version 1 in the layout readDesign expects; a circuit load writes only the l and c its
// model uses.
std::string designToJson(const Design &d)
{
    Json frequency = Json::object();
    frequency["design"] = d.f0;
    frequency["start"] = d.sweep.start;
    frequency["stop"] = d.sweep.stop;
    frequency["points"] = d.sweep.points;
    Json load = Json::object();
    if (const auto *z = std::get_if<ImpedanceLoad>(&d.load)) {
        load["r"] = z->r;
        load["x"] = z->x;
    } else if (const auto *c = std::get_if<CircuitLoad>(&d.load)) {
        load["model"] = loadModelName(c->model);
        load["r"] = c->r;
        if (c->hasL())
            load["l"] = c->l;
        if (c->hasC())
            load["c"] = c->c;
    } else {
        const auto &m = std::get<MeasuredLoad>(d.load);
        load["touchstone"] = m.path;
        load["port"] = m.port;
    }
    Json elements = Json::array();
    for (const Element &e : d.elements)
        elements.push_back(elementToJson(e));
    Json root = Json::object();
    root["format"] = designFormatName;
    root["version"] = designFormatVersion;
    root["z0"] = d.z0;
    root["frequency"] = std::move(frequency);
    root["load"] = std::move(load);
    root["elements"] = std::move(elements);
    return writeJson(root);
}

namespace {

Json polarToJson(const Polar &p) { return Json::array({p.magnitude, p.degrees}); }

} // namespace

std::string amplifierToJson(const AmplifierDesign &d)
{
    Json frequency = Json::object();
    frequency["design"] = d.f0;
    frequency["start"] = d.sweep.start;
    frequency["stop"] = d.sweep.stop;
    frequency["points"] = d.sweep.points;
    Json device = Json::object();
    if (const auto *t = std::get_if<TypedDevice>(&d.device)) {
        device["s11"] = polarToJson(t->s11);
        device["s21"] = polarToJson(t->s21);
        device["s12"] = polarToJson(t->s12);
        device["s22"] = polarToJson(t->s22);
        if (t->noise) {
            Json noise = Json::object();
            noise["nf_min_db"] = t->noise->nfMinDb;
            noise["gamma_opt"] = polarToJson(t->noise->gammaOpt);
            noise["rn"] = t->noise->rn;
            device["noise"] = std::move(noise);
        }
    } else {
        device["touchstone"] = std::get<MeasuredDevice>(d.device).path;
    }
    Json root = Json::object();
    root["format"] = designFormatName;
    root["version"] = amplifierFormatVersion;
    root["z0"] = d.z0;
    root["frequency"] = std::move(frequency);
    root["device"] = std::move(device);
    // Both chains are written the same way, input first, under the member names readChain looks
    // for.
    for (const auto &[name, chain] : {std::pair{"input", &d.input}, std::pair{"output", &d.output}}) {
        Json elements = Json::array();
        for (const Element &e : *chain)
            elements.push_back(elementToJson(e));
        root[name] = std::move(elements);
    }
    return writeJson(root);
}

namespace {

// The name of a file in `folder` ("." for the working folder).
std::string inFolder(const std::string &folder, const std::string &name)
{
    // The root folder gets no doubled slash: "/" and x gives "/x".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The file a path finally names: symbolic links followed (a link that
// leads nowhere names the file it would lead to). False with errno on a loop.
bool followLinks(std::string &path)
{
    // At most 40 links are followed, and a longer chain counts as a loop. A path lstat cannot
    // examine, an absent one for instance, is returned as it stands; this is how a dangling link
    // names its target.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st { };
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        // st_size is the target's length; where it is 0, PATH_MAX is used instead. The extra byte
        // lets a link that grew be detected when readlink fills the buffer.
        std::vector<char> target(std::size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return false;
        if (std::size_t(n) >= target.size()) { // the link grew meanwhile
            errno = ENAMETOOLONG;
            return false;
        }
        std::string next(target.data(), std::size_t(n));
        const std::size_t slash = path.rfind('/');
        // A relative target is resolved against the link's own folder: a link a/b to c becomes
        // a/c.
        if (next.empty() || next.front() != '/')
            next = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + next;
        path = std::move(next);
    }
    errno = ELOOP;
    return false;
}

// The temporary files of a save are named ".NAME.smithchart-XXXXXX" beside NAME.
std::string temporaryPrefix(const std::string &base) { return "." + base + ".smithchart-"; }

// Removes temporary files of saves to `base` in `folder` that a save killed
// before it finished left behind: ours, named as ours, and over an hour old
// (a save still at work is younger).
void removeStaleTemporaries(const std::string &folder, const std::string &base)
{
    const std::string prefix = temporaryPrefix(base);
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent *e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        // Only names of exactly the prefix plus six characters match, as mkostemp and
        // freshTemporaryName make them.
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
            continue;
        struct stat st { };
        // The entry is examined without following links. It must be a regular file, owned by this
        // effective user, and last changed more than 3600 seconds ago.
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid() && now - st.st_mtime > 3600)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

bool writeAll(int fd, std::string_view bytes)
{
    const char *p = bytes.data();
    std::size_t left = bytes.size();
    // Loops until every byte is written. A write that returns 0 is turned into EIO, so the caller
    // always has an errno to report.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// A name in `folder` for a temporary file that does not exist yet.
std::string freshTemporaryName(const std::string &folder, const std::string &base)
{
    // Seeded once per process from random_device, with the process id mixed into the high bits.
    static std::mt19937_64 random(std::random_device{}() ^ std::uint64_t(::getpid()) << 32);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = temporaryPrefix(base);
    for (int k = 0; k < 6; ++k)
        name += letters[random() % (sizeof letters - 1)];
    return inFolder(folder, name);
}

} // namespace

bool writeFileAtomically(const std::string &path, std::string_view bytes, std::string &error)
{
    const auto failWith = [&](const std::string &why) {
        error = path + ": cannot be written (" + why + ")";
        return false;
    };
    // A link is followed to its final file, so the link stays and the file it leads to is
    // replaced.
    std::string target = path;
    if (!followLinks(target))
        return failWith(std::strerror(errno));
    std::string folder = ".";
    const std::size_t slash = target.rfind('/');
    // The folder is "." for a bare name and "/" for a file at the root, so open and inFolder
    // always get a folder.
    if (slash != std::string::npos)
        folder = slash == 0 ? "/" : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty() || base == "." || base == "..") {
        error = path + ": names a folder, not a file";
        return false;
    }

    // What is there decides how it is written: a file is replaced whole, a
    // pipe or a device (a terminal, /dev/null) written to as it stands.
    struct stat st { };
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // ENOENT means the file is new; any other failure of stat stops the save.
    if (!exists && errno != ENOENT)
        return failWith(std::strerror(errno));
    if (exists && S_ISDIR(st.st_mode)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    // Regular files, pipes and character devices are accepted; block devices, sockets and other
    // kinds are refused with a message naming them.
    if (exists && !S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
        error = path
            + (S_ISBLK(st.st_mode)         ? ": is a block device"
                    : S_ISSOCK(st.st_mode) ? ": is a socket"
                                           : ": is a special file")
            + ", not a file";
        return false;
    }
    // Replacing a file takes only the right to write its folder: the file's
    // own right to be written is asked for too, so that a file made read-only
    // stays as it is.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return failWith(std::strerror(errno));
    // A pipe or character device cannot be replaced by a rename, so it is opened and written in
    // place. O_NOCTTY keeps a terminal from becoming the controlling one.
    if (exists && !S_ISREG(st.st_mode)) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return failWith(std::strerror(errno));
        if (!writeAll(fd, bytes)) {
            const int err = errno;
            ::close(fd);
            return failWith(std::string("writing: ") + std::strerror(err));
        }
        if (::close(fd) != 0)
            return failWith(std::string("closing: ") + std::strerror(errno));
        return true;
    }

    // Leftovers are cleared before another temporary file is made.
    removeStaleTemporaries(folder, base);
    // The new file gets the old one's permissions, or the usual ones for a new file.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and put back at once. A mask of
        // 022 gives 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The text goes to a file without a name where the file system allows it,
    // so that nothing is left behind whatever stops the save; elsewhere to a
    // named temporary file.
    std::string temp;
    // O_TMPFILE makes a file with no name in the folder. EOPNOTSUPP, EISDIR and EINVAL mean it is
    // unavailable, and the save falls back to mkostemp; any other error stops the save.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return failWith(std::strerror(errno));
        temp = inFolder(folder, temporaryPrefix(base) + "XXXXXX");
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return failWith(std::strerror(errno));
    }
    // fail closes the descriptor if it is still open and removes a named temporary file, so a
    // failed save leaves no partial file under a name.
    const auto fail = [&](const char *doing, int err) {
        if (fd >= 0)
            ::close(fd);
        if (!temp.empty())
            ::unlink(temp.c_str());
        return failWith(std::string(doing) + ": " + std::strerror(err));
    };
    ::fchmod(fd, mode);
    // The data is synced before the file gets its final name, so that name never points at bytes
    // not yet on disk.
    if (!writeAll(fd, bytes))
        return fail("writing", errno);
    if (::fsync(fd) != 0)
        return fail("flushing", errno);
    if (unnamed) {
        // A name for the complete file: the target's own when there is none
        // yet, else a temporary one that then replaces the target.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const auto link = [&](const std::string &name) {
            // Linking through /proc/self/fd gives the unnamed file a name. Where that path does
            // not exist (ENOENT), linkat with AT_EMPTY_PATH is tried instead.
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return true;
            return errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
        };
        // A new file is linked straight under the target's name. EEXIST means a file appeared
        // there meanwhile, and the save goes on to replace it.
        if (!exists && link(target)) {
            ::close(fd);
            return true;
        }
        if (!exists && errno != EEXIST)
            return fail("naming the file", errno);
        // Up to 100 random temporary names are tried. EEXIST means the name is taken; any other
        // error stops the save.
        for (int tries = 0; temp.empty() && tries < 100; ++tries) {
            std::string name = freshTemporaryName(folder, base);
            if (link(name))
                temp = std::move(name);
            else if (errno != EEXIST)
                return fail("naming the file", errno);
        }
        if (temp.empty())
            return fail("naming the file", EEXIST);
    }
    // fd is set to −1 before fail is called, so fail does not close it a second time.
    if (::close(fd) != 0) {
        fd = -1;
        return fail("closing", errno);
    }
    fd = -1;
    // rename replaces the target in one step, so readers see either the old file or the complete
    // new one.
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail("replacing the file", errno);
    return true;
}

bool saveDesignFile(const Design &d, const std::string &path, std::string &error)
{
    return writeFileAtomically(path, designToJson(d), error);
}

bool saveAmplifierFile(const AmplifierDesign &d, const std::string &path, std::string &error)
{
    return writeFileAtomically(path, amplifierToJson(d), error);
}

} // namespace smith::design
