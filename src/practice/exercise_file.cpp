// The problem set file, the answers file and the verdicts as JSON, through
// nlohmann-json: read strictly (no duplicate names, no unknown fields, the
// first fault in one message) and written with each problem or verdict on
// one line and numbers in their shortest exact form.
#include "problem_set.h"

#include <input_file.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <unistd.h>

namespace smith::practice {

const char *const exerciseFormatName = "smithchart-exercises";

bool ProblemSet::operator==(const ProblemSet &o) const
{
    return title == o.title && tolerance == o.tolerance && customTolerance == o.customTolerance
        && problems == o.problems;
}

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t maxFileBytes = std::size_t(16) << 20;
constexpr int maxDepth = 64;

struct Fault {
    std::string place;
    std::string what;
};

// The first 40 bytes of a text from a file at most (not cutting a UTF-8
// sequence), with "…" after when cut.
std::string cut(std::string_view s, std::size_t longest = 40)
{
    if (s.size() <= longest)
        return std::string(s);
    std::size_t n = longest;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return std::string(s.substr(0, n)) + "\u2026";
}

// A name or text from a file, quoted as JSON and cut, so that a message stays one line.
std::string inQuotes(std::string_view s) { return Json(cut(s)).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string join(const std::string &place, std::string_view name)
{
    return place.empty() ? inQuotes(name) : place + ", " + inQuotes(name);
}

const char *typeName(const Json &v)
{
    if (v.is_null())
        return "null";
    if (v.is_boolean())
        return "true or false";
    if (v.is_number())
        return "a number";
    if (v.is_string())
        return "a string";
    if (v.is_array())
        return "an array";
    return "an object";
}

// One object of a file with the names it may hold.
class Fields
{
public:
    Fields(const Json &v, std::string place, const std::vector<const char *> &allowed)
        : place_(std::move(place))
    {
        if (!v.is_object())
            throw Fault{place_, std::string("must be an object, not ") + typeName(v)};
        for (const auto &m : v.items()) {
            bool known = false;
            for (const char *a : allowed)
                known = known || m.key() == a;
            if (!known)
                throw Fault{join(place_, m.key()), "is not a field of this object"};
        }
        obj_ = &v;
    }

    std::string placeOf(std::string_view name) const { return join(place_, name); }
    bool has(const char *name) const { return obj_->contains(name); }

    const Json &get(const char *name) const
    {
        auto it = obj_->find(name);
        if (it == obj_->end())
            throw Fault{placeOf(name), "is missing"};
        return *it;
    }

    double number(const char *name) const { return numberAt(get(name), placeOf(name)); }

    const std::string &string(const char *name) const
    {
        const Json &v = get(name);
        if (!v.is_string())
            throw Fault{placeOf(name), std::string("must be a string, not ") + typeName(v)};
        return v.get_ref<const std::string &>();
    }

    Complex complex(const char *name) const { return complexAt(get(name), placeOf(name)); }

    static double numberAt(const Json &v, const std::string &place)
    {
        if (!v.is_number())
            throw Fault{place, std::string("must be a number, not ") + typeName(v)};
        return v.get<double>();
    }

    static Complex complexAt(const Json &v, const std::string &place)
    {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw Fault{place, "must be [re, im], two numbers"};
        return {v[0].get<double>(), v[1].get<double>()};
    }

private:
    const Json *obj_ = nullptr;
    std::string place_;
};

struct DuplicateName {
    std::string name;
};
struct TooDeep { };

// The JSON value of a whole text; a Fault with "line L, column C: what" on the first fault.
Json parseText(std::string_view text)
{
    std::vector<std::unordered_set<std::string>> names; // of each object being read
    auto watch = [&](int depth, Json::parse_event_t event, Json &parsed) {
        if (depth > maxDepth)
            throw TooDeep{};
        switch (event) {
        case Json::parse_event_t::object_start:
            names.emplace_back();
            break;
        case Json::parse_event_t::object_end:
            names.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!names.back().insert(parsed.get<std::string>()).second)
                throw DuplicateName{parsed.get<std::string>()};
            break;
        default:
            break;
        }
        return true;
    };
    Json root;
    try {
        root = Json::parse(text.begin(), text.end(), watch);
    } catch (const DuplicateName &d) {
        throw Fault{"", "not JSON as this file needs it: the name " + inQuotes(d.name) + " appears twice in an object"};
    } catch (const TooDeep &) {
        throw Fault{"", "not JSON as this file needs it: arrays and objects nested too deeply"};
    } catch (const Json::parse_error &e) {
        std::size_t line = 1, column = 1;
        for (std::size_t k = 0; k + 1 < e.byte && k < text.size(); ++k) {
            if (text[k] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // "[json.exception.parse_error.101] parse error at line 1, column 3: syntax error …"
        std::string what = e.what();
        std::size_t at = what.find("column ");
        at = at == std::string::npos ? std::string::npos : what.find(": ", at);
        what = at == std::string::npos ? "not valid JSON" : what.substr(at + 2);
        // What was read last is shown only while it is plain text.
        const std::size_t last = what.find("; last read: ");
        if (last != std::string::npos)
            for (std::size_t k = last; k < what.size(); ++k)
                if (static_cast<unsigned char>(what[k]) >= 0x80) {
                    what.erase(last);
                    break;
                }
        throw Fault{"",
            "not JSON: line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + cut(what, 160)};
    } catch (const Json::exception &e) {
        // An out-of-range number: "[json.exception.out_of_range.406] number overflow parsing '1e999'".
        std::string what = e.what();
        std::size_t at = what.find("] ");
        throw Fault{"", "not JSON: " + cut(at == std::string::npos ? what : what.substr(at + 2), 160)};
    }
    return root;
}

// The text of a regular file of at most maxFileBytes; a Fault naming what is wrong otherwise.
std::string readWhole(const std::string &path, const char *what)
{
    const touchstone::InputFile input = touchstone::openInputFile(path);
    if (input.fd < 0) {
        if (input.kind)
            throw Fault{"", std::string("is ") + input.kind + ", not " + what};
        throw Fault{"", std::string("cannot be opened: ") + std::strerror(input.error)};
    }
    std::string text;
    char piece[65536];
    for (;;) {
        const ssize_t n = ::read(input.fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(input.fd);
            throw Fault{"", "cannot be read"};
        }
        if (n == 0)
            break;
        if (text.size() + std::size_t(n) > maxFileBytes) {
            ::close(input.fd);
            throw Fault{"", std::string("is larger than 16 MB, too large for ") + what};
        }
        text.append(piece, std::size_t(n));
    }
    ::close(input.fd);
    return text;
}

std::string message(const std::string &fileName, const Fault &f)
{
    return fileName + ": " + (f.place.empty() ? f.what : f.place + ": " + f.what);
}

Tolerance readTolerance(const Json &v, const std::string &place)
{
    Fields f(v, place, {"complex", "length", "angle", "magnitude", "relative"});
    Tolerance t;
    struct Limit {
        const char *name;
        double *value;
        double max;
        const char *range;
    };
    const Limit limits[] = {
        {"complex", &t.complex, 1, "must be a number above 0, up to 1"},
        {"length", &t.length, 0.25, "must be a number of wavelengths above 0, up to 0.25"},
        {"angle", &t.angle, 180, "must be a number of degrees above 0, up to 180"},
        {"magnitude", &t.magnitude, 1, "must be a number above 0, up to 1"},
        {"relative", &t.relative, 1, "must be a number above 0, up to 1"},
    };
    for (const Limit &l : limits) {
        if (!f.has(l.name))
            continue;
        const double x = f.number(l.name);
        if (!(x > 0 && x <= l.max))
            throw Fault{f.placeOf(l.name), l.range};
        *l.value = x;
    }
    return t;
}

Problem readProblem(const Json &v, const std::string &place)
{
    Fields f(v, place, {"topic", "given"});
    const std::string &name = f.string("topic");
    std::optional<Topic> topic = topicFromName(name);
    if (!topic) {
        std::string names;
        for (Topic t : allTopics())
            names += std::string(names.empty() ? "" : ", ") + topicName(t);
        throw Fault{f.placeOf("topic"), inQuotes(name) + " is not a topic (" + names + ")"};
    }
    Problem p;
    p.topic = *topic;
    Fields g(f.get("given"), f.placeOf("given"), givenKeys(p.topic));
    switch (p.topic) {
    case Topic::Line:
        p.z = g.complex("z");
        p.length = g.number("length");
        break;
    case Topic::DoubleStub:
        p.y = g.complex("y");
        p.spacing = g.number("spacing");
        break;
    case Topic::LNetwork:
        p.zOhm = g.complex("z_ohm");
        p.z0 = g.number("z0");
        p.frequency = g.number("frequency");
        break;
    default:
        p.z = g.complex("z");
        break;
    }
    if (std::optional<std::string> fault = problemFault(p))
        throw Fault{"", f.placeOf("given") + ", " + *fault};
    return p;
}

ProblemSet readSet(const Json &root)
{
    Fields top(root, "", {"format", "version", "title", "tolerance", "problems"});
    if (top.string("format") != exerciseFormatName)
        throw Fault{top.placeOf("format"), std::string("must be \"") + exerciseFormatName + "\""};
    const double version = top.number("version");
    if (version != exerciseFormatVersion) {
        if (std::floor(version) == version && std::abs(version) < 1e9)
            throw Fault{top.placeOf("version"),
                "version " + std::to_string(long(version)) + " is not supported (this program reads version 1)"};
        throw Fault{top.placeOf("version"), "must be 1"};
    }
    ProblemSet s;
    if (top.has("title"))
        s.title = top.string("title");
    if (top.has("tolerance")) {
        s.tolerance = readTolerance(top.get("tolerance"), top.placeOf("tolerance"));
        s.customTolerance = true;
    }
    const Json &problems = top.get("problems");
    if (!problems.is_array())
        throw Fault{top.placeOf("problems"), std::string("must be an array, not ") + typeName(problems)};
    if (problems.empty() || problems.size() > std::size_t(maxProblems))
        throw Fault{top.placeOf("problems"), "must hold 1 to 1000 problems, not " + std::to_string(problems.size())};
    for (std::size_t k = 0; k < problems.size(); ++k)
        s.problems.push_back(readProblem(problems[k], "problem " + std::to_string(k + 1)));
    return s;
}

std::vector<Element> readElements(const Json &v, const std::string &place)
{
    if (!v.is_array())
        throw Fault{place, std::string("must be an array of elements, not ") + typeName(v)};
    if (v.size() > 16)
        throw Fault{place, "must hold at most 16 elements"};
    std::vector<Element> out;
    for (std::size_t k = 0; k < v.size(); ++k) {
        Fields f(v[k], place + ", element " + std::to_string(k + 1), {"kind", "value"});
        const std::string &name = f.string("kind");
        std::optional<design::ElementKind> kind = design::kindFromName(name);
        if (!kind || !Element::lumped(*kind, 0).isLumped())
            throw Fault{f.placeOf("kind"),
                inQuotes(name) + " is not a lumped element (series-l, series-c, shunt-l, shunt-c, series-r, shunt-r)"};
        out.push_back(Element::lumped(*kind, f.number("value")));
    }
    return out;
}

Answer readAnswer(const Json &v, const std::string &place, Topic topic)
{
    std::vector<const char *> keys;
    for (const AskedValue &a : askedValues(topic))
        keys.push_back(a.key);
    if (!v.is_object())
        throw Fault{place, std::string("must be an object or null, not ") + typeName(v)};
    for (const auto &m : v.items()) {
        bool known = false;
        for (const char *k : keys)
            known = known || m.key() == k;
        if (!known) {
            std::string names;
            for (const char *k : keys)
                names += std::string(names.empty() ? "" : ", ") + k;
            throw Fault{join(place, m.key()),
                std::string("is not asked by the topic ") + topicName(topic) + " (" + names + ")"};
        }
    }
    Answer a;
    for (const AskedValue &asked : askedValues(topic)) {
        auto it = v.find(asked.key);
        if (it == v.end())
            continue;
        const std::string at = join(place, asked.key);
        switch (asked.measure) {
        case Measure::Complex:
            a.set(asked.key, Fields::complexAt(*it, at));
            break;
        case Measure::Flag:
            if (!it->is_boolean())
                throw Fault{at, std::string("must be true or false, not ") + typeName(*it)};
            a.set(asked.key, it->get<bool>());
            break;
        case Measure::Elements:
            a.set(asked.key, readElements(*it, at));
            break;
        default:
            a.set(asked.key, Fields::numberAt(*it, at));
            break;
        }
    }
    return a;
}

std::vector<std::optional<Answer>> readAnswerList(const Json &root, const ProblemSet &set)
{
    Fields top(root, "", {"answers"});
    const Json &list = top.get("answers");
    if (!list.is_array())
        throw Fault{top.placeOf("answers"), std::string("must be an array, not ") + typeName(list)};
    if (list.size() != set.problems.size())
        throw Fault{top.placeOf("answers"),
            "holds " + std::to_string(list.size()) + (list.size() == 1 ? " answer" : " answers") + " for "
                + std::to_string(set.problems.size()) + (set.problems.size() == 1 ? " problem" : " problems")};
    std::vector<std::optional<Answer>> out;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k].is_null())
            out.emplace_back();
        else
            out.emplace_back(readAnswer(list[k], "answer " + std::to_string(k + 1), set.problems[k].topic));
    }
    return out;
}

// JSON text on one line: ", " between members, ": " after names, numbers in
// their shortest exact form.
void write(std::string &out, const Json &v)
{
    if (v.is_number_float()) {
        char buf[64];
        const double x = v.get<double>();
        auto r = std::to_chars(buf, buf + sizeof buf, x);
        out.append(buf, r.ptr);
    } else if (v.is_array()) {
        out += '[';
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k)
                out += ", ";
            write(out, v[k]);
        }
        out += ']';
    } else if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const auto &m : v.items()) {
            if (!first)
                out += ", ";
            first = false;
            out += Json(m.key()).dump();
            out += ": ";
            write(out, m.value());
        }
        out += '}';
    } else {
        out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

std::string oneLine(const Json &v)
{
    std::string out;
    write(out, v);
    return out;
}

Json complexJson(Complex z) { return Json::array({z.real(), z.imag()}); }

Json problemJson(const Problem &p)
{
    Json given = Json::object();
    switch (p.topic) {
    case Topic::Line:
        given["z"] = complexJson(p.z);
        given["length"] = p.length;
        break;
    case Topic::DoubleStub:
        given["y"] = complexJson(p.y);
        given["spacing"] = p.spacing;
        break;
    case Topic::LNetwork:
        given["z_ohm"] = complexJson(p.zOhm);
        given["z0"] = p.z0;
        given["frequency"] = p.frequency;
        break;
    default:
        given["z"] = complexJson(p.z);
        break;
    }
    Json v = Json::object();
    v["topic"] = topicName(p.topic);
    v["given"] = std::move(given);
    return v;
}

Json answerJson(const Answer &a)
{
    Json v = Json::object();
    for (const auto &m : a.values) {
        if (const double *x = std::get_if<double>(&m.second)) {
            v[m.first] = *x;
        } else if (const Complex *z = std::get_if<Complex>(&m.second)) {
            v[m.first] = complexJson(*z);
        } else if (const bool *b = std::get_if<bool>(&m.second)) {
            v[m.first] = *b;
        } else {
            Json list = Json::array();
            for (const Element &e : std::get<std::vector<Element>>(m.second))
                list.push_back(Json{{"kind", design::kindName(e.kind)}, {"value", e.value}});
            v[m.first] = std::move(list);
        }
    }
    return v;
}

template <typename Result, typename Read>
Result parseWith(std::string_view text, const std::string &fileName, Read read)
{
    Result r;
    try {
        read(r, parseText(text));
        r.ok = true;
    } catch (const Fault &f) {
        r = Result();
        r.error = message(fileName, f);
    }
    return r;
}

} // namespace

SetReadResult parseProblemSet(std::string_view text, const std::string &fileName)
{
    return parseWith<SetReadResult>(text, fileName, [](SetReadResult &r, const Json &root) {
        if (root.is_object() && !root.contains("problems") && root.contains("answers"))
            throw Fault{"", "is an answers file, not a problem set"};
        r.set = readSet(root);
    });
}

SetReadResult readProblemSet(const std::string &path)
{
    try {
        return parseProblemSet(readWhole(path, "a problem set"), path);
    } catch (const Fault &f) {
        return {false, {}, message(path, f)};
    }
}

AnswersReadResult parseAnswers(std::string_view text, const std::string &fileName, const ProblemSet &set)
{
    return parseWith<AnswersReadResult>(
        text, fileName, [&](AnswersReadResult &r, const Json &root) { r.answers = readAnswerList(root, set); });
}

AnswersReadResult readAnswers(const std::string &path, const ProblemSet &set)
{
    try {
        return parseAnswers(readWhole(path, "an answers file"), path, set);
    } catch (const Fault &f) {
        return {false, {}, message(path, f)};
    }
}

std::string problemSetToJson(const ProblemSet &s)
{
    std::string out = "{\n";
    out += "    \"format\": " + Json(exerciseFormatName).dump() + ",\n";
    out += "    \"version\": " + std::to_string(exerciseFormatVersion) + ",\n";
    out += "    \"title\": " + Json(s.title).dump(-1, ' ', false, Json::error_handler_t::replace) + ",\n";
    if (s.customTolerance) {
        Json t = Json::object();
        t["complex"] = s.tolerance.complex;
        t["length"] = s.tolerance.length;
        t["angle"] = s.tolerance.angle;
        t["magnitude"] = s.tolerance.magnitude;
        t["relative"] = s.tolerance.relative;
        out += "    \"tolerance\": " + oneLine(t) + ",\n";
    }
    out += "    \"problems\": [";
    for (std::size_t k = 0; k < s.problems.size(); ++k)
        out += std::string(k ? "," : "") + "\n        " + oneLine(problemJson(s.problems[k]));
    out += s.problems.empty() ? "]\n}\n" : "\n    ]\n}\n";
    return out;
}

std::string answerToJson(const Answer &a) { return oneLine(answerJson(a)); }

std::string verdictToJson(int number, const Verdict &v)
{
    Json line = Json::object();
    line["problem"] = number;
    line["correct"] = v.correct;
    line["mistake"] = v.mistake ? Json(v.mistake->name) : Json(nullptr);
    line["right"] = v.right.values.empty() ? Json(nullptr) : answerJson(v.right);
    return oneLine(line);
}

} // namespace smith::practice
