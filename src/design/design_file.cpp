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

const char *const designFormatName = "smithchart-design";

namespace {

using Type = JsonValue::Type;

struct Fault {
    std::string place;
    std::string what;
};

std::string quoted(std::string_view name) { return quoteForMessage(name); }

std::string join(const std::string &place, std::string_view name)
{
    return place.empty() ? quoted(name) : place + ", " + quoted(name);
}

// One object of the file with the names it may hold; reading marks what is used.
class Fields
{
public:
    Fields(const JsonValue &v, std::string place, std::initializer_list<const char *> allowed)
        : place_(std::move(place))
    {
        if (v.type != Type::Object)
            throw Fault{place_, std::string("must be an object, not ") + jsonTypeName(v.type)};
        for (const auto &m : v.object) {
            bool known = false;
            for (const char *a : allowed)
                known = known || m.first == a;
            if (!known)
                throw Fault{join(place_, m.first), "is not a field of this object"};
        }
        obj_ = &v;
    }

    const std::string &place() const { return place_; }
    std::string placeOf(std::string_view name) const { return join(place_, name); }
    bool has(std::string_view name) const { return obj_->find(name) != nullptr; }

    const JsonValue &get(std::string_view name, Type type) const
    {
        const JsonValue *v = obj_->find(name);
        if (!v)
            throw Fault{placeOf(name), "is missing"};
        if (v->type != type)
            throw Fault{placeOf(name), std::string("must be ") + jsonTypeName(type) + ", not " + jsonTypeName(v->type)};
        return *v;
    }

    double number(std::string_view name) const { return get(name, Type::Number).number; }
    const std::string &string(std::string_view name) const { return get(name, Type::String).string; }

    double positive(std::string_view name) const
    {
        double v = number(name);
        if (!(v > 0))
            throw Fault{placeOf(name), "must be a positive number"};
        return v;
    }

    int whole(std::string_view name, double min, double max, const char *what) const
    {
        double v = number(name);
        if (!(v >= min && v <= max && std::floor(v) == v))
            throw Fault{placeOf(name), what};
        return int(v);
    }

private:
    const JsonValue *obj_ = nullptr;
    std::string place_;
};

Element readElement(const JsonValue &v, std::size_t index)
{
    std::string place = "element " + std::to_string(index + 1);
    if (v.type != Type::Object)
        throw Fault{place, std::string("must be an object, not ") + jsonTypeName(v.type)};
    // The kind decides which fields belong: read it before checking the others.
    const JsonValue *kindValue = v.find("kind");
    if (!kindValue)
        throw Fault{place + ", \"kind\"", "is missing"};
    if (kindValue->type != Type::String)
        throw Fault{place + ", \"kind\"", std::string("must be a string, not ") + jsonTypeName(kindValue->type)};
    auto kind = kindFromName(kindValue->string);
    if (!kind)
        throw Fault{place + ", \"kind\"",
            quoted(kindValue->string)
                + " is not a kind of element (series-r, series-l, series-c, shunt-r, shunt-l, shunt-c, line, "
                  "open-stub, short-stub)"};
    Element e;
    e.kind = *kind;
    if (e.isLumped()) {
        Fields f(v, place, {"kind", "value"});
        e.value = f.number("value");
    } else {
        Fields f(v, place, {"kind", "z0", "length", "unit", "velocity"});
        if (f.has("z0"))
            e.z0 = f.number("z0");
        e.length = f.number("length");
        const std::string &unit = f.string("unit");
        auto u = unitFromName(unit);
        if (!u)
            throw Fault{f.placeOf("unit"), quoted(unit) + " is not a unit of length (wavelength, degree, m)"};
        e.unit = *u;
        if (f.has("velocity")) {
            e.velocity = f.number("velocity");
            if (e.unit != LengthUnit::Metre)
                throw Fault{f.placeOf("velocity"), "belongs only to a length in \"m\""};
        }
    }
    if (auto p = elementProblem(e))
        throw Fault{place + ", " + p->place, p->what};
    return e;
}

Design readDesign(const JsonValue &root)
{
    Fields top(root, "", {"format", "version", "z0", "frequency", "load", "elements"});
    if (top.string("format") != designFormatName)
        throw Fault{top.placeOf("format"), std::string("must be \"") + designFormatName + "\""};
    double version = top.number("version");
    if (version != designFormatVersion) {
        if (std::floor(version) == version && std::abs(version) < 1e9)
            throw Fault{top.placeOf("version"),
                "version " + std::to_string(long(version)) + " is not supported (this program reads version 1)"};
        throw Fault{top.placeOf("version"), "must be 1"};
    }
    Design d;
    d.z0 = top.positive("z0");

    Fields freq(top.get("frequency", Type::Object), top.placeOf("frequency"), {"design", "start", "stop", "points"});
    d.f0 = freq.positive("design");
    d.sweep.start = freq.positive("start");
    d.sweep.stop = freq.positive("stop");
    if (!(d.sweep.stop > d.sweep.start))
        throw Fault{freq.placeOf("stop"), "must be greater than \"start\""};
    d.sweep.points = freq.whole("points", 2, maxSweepPoints, "must be a whole number from 2 to 1000000");

    const JsonValue &load = top.get("load", Type::Object);
    if (load.find("touchstone")) {
        Fields l(load, top.placeOf("load"), {"touchstone", "port"});
        MeasuredLoad m;
        m.path = l.string("touchstone");
        if (m.path.empty())
            throw Fault{l.placeOf("touchstone"), "must name a file"};
        if (m.path.find('\0') != std::string::npos) // a name the system would cut short there
            throw Fault{l.placeOf("touchstone"), "must not hold the character \\u0000"};
        m.port = l.whole("port", 1, 1e6, "must be a whole number from 1");
        d.load = m;
    } else {
        Fields l(load, top.placeOf("load"), {"r", "x"});
        ImpedanceLoad z;
        z.r = l.number("r");
        if (!(z.r >= 0))
            throw Fault{l.placeOf("r"), "must be a number of 0 or more"};
        z.x = l.number("x");
        d.load = z;
    }

    const JsonValue &elements = top.get("elements", Type::Array);
    for (std::size_t k = 0; k < elements.array.size(); ++k)
        d.elements.push_back(readElement(elements.array[k], k));
    if (auto p = designProblem(d)) // what the checks above do not cover
        throw Fault{p->place, p->what};
    return d;
}

} // namespace

JsonValue elementToJson(const Element &e)
{
    JsonValue v = JsonValue::makeObject();
    v.add("kind", JsonValue::makeString(kindName(e.kind)));
    if (e.isLumped()) {
        v.add("value", JsonValue::makeNumber(e.value));
        return v;
    }
    if (e.z0)
        v.add("z0", JsonValue::makeNumber(*e.z0));
    v.add("length", JsonValue::makeNumber(e.length));
    v.add("unit", JsonValue::makeString(unitName(e.unit)));
    if (e.unit == LengthUnit::Metre)
        v.add("velocity", JsonValue::makeNumber(e.velocity));
    return v;
}

namespace {

// Longer lines and larger files are faults: a design file is a few kilobytes,
// and what goes beyond these (a file of zeros, a file still growing) is
// refused before it is read whole.
constexpr std::size_t maxLineBytes = std::size_t(1) << 20;
constexpr std::uint64_t maxFileBytes = std::uint64_t(64) << 20;

// Counts lines as the text arrives, piece by piece, and says when one grows
// longer than maxLineBytes.
class LineWatch
{
public:
    // False once the line being read is too long.
    bool feed(std::string_view piece)
    {
        for (;;) {
            const std::size_t nl = piece.find('\n');
            const std::size_t part = nl == std::string_view::npos ? piece.size() : nl;
            length_ += part;
            if (length_ > maxLineBytes)
                return false;
            if (nl == std::string_view::npos)
                return true;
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
    if (!lines.feed(text)) {
        r.error = lines.fault(fileName);
        return r;
    }
    JsonValue root;
    JsonError jerr;
    if (!parseJson(text, root, jerr)) {
        r.error = fileName + ": not a design file: " + jerr.text();
        return r;
    }
    try {
        r.design = readDesign(root);
        r.ok = true;
    } catch (const Fault &f) {
        r.error = fileName + ": " + (f.place.empty() ? f.what : f.place + ": " + f.what);
    }
    return r;
}

DesignReadResult readDesignFile(const std::string &path)
{
    const touchstone::InputFile input = touchstone::openInputFile(path);
    if (input.fd < 0) {
        if (input.kind)
            return {false, {}, path + ": is " + input.kind + ", not a design file"};
        return {false, {}, path + ": cannot be opened: " + std::strerror(input.error)};
    }
    const auto refuse = [&](std::string error) {
        ::close(input.fd);
        return DesignReadResult{false, {}, std::move(error)};
    };
    if (input.size > maxFileBytes)
        return refuse(path + ": is larger than 64 MB, too large for a design file");
    std::string text;
    text.reserve(std::size_t(input.size));
    LineWatch lines;
    char piece[65536];
    for (;;) {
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
    return parseDesign(text, path);
}

std::string designToJson(const Design &d)
{
    JsonValue root = JsonValue::makeObject();
    root.add("format", JsonValue::makeString(designFormatName));
    root.add("version", JsonValue::makeNumber(designFormatVersion));
    root.add("z0", JsonValue::makeNumber(d.z0));
    JsonValue &freq = root.add("frequency", JsonValue::makeObject());
    freq.add("design", JsonValue::makeNumber(d.f0));
    freq.add("start", JsonValue::makeNumber(d.sweep.start));
    freq.add("stop", JsonValue::makeNumber(d.sweep.stop));
    freq.add("points", JsonValue::makeNumber(d.sweep.points));
    JsonValue &load = root.add("load", JsonValue::makeObject());
    if (const auto *z = std::get_if<ImpedanceLoad>(&d.load)) {
        load.add("r", JsonValue::makeNumber(z->r));
        load.add("x", JsonValue::makeNumber(z->x));
    } else {
        const auto &m = std::get<MeasuredLoad>(d.load);
        load.add("touchstone", JsonValue::makeString(m.path));
        load.add("port", JsonValue::makeNumber(m.port));
    }
    JsonValue &elements = root.add("elements", JsonValue::makeArray());
    for (const Element &e : d.elements)
        elements.array.push_back(elementToJson(e));
    return writeJson(root);
}

namespace {

// The name of a file in `folder` ("." for the working folder).
std::string inFolder(const std::string &folder, const std::string &name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The file a path finally names: symbolic links followed (a link that
// leads nowhere names the file it would lead to). False with errno on a loop.
bool followLinks(std::string &path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st { };
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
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
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
            continue;
        struct stat st { };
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
    std::string target = path;
    if (!followLinks(target))
        return failWith(std::strerror(errno));
    std::string folder = ".";
    const std::size_t slash = target.rfind('/');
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
    if (!exists && errno != ENOENT)
        return failWith(std::strerror(errno));
    if (exists && S_ISDIR(st.st_mode)) {
        error = path + ": is a folder, not a file";
        return false;
    }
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

    removeStaleTemporaries(folder, base);
    // The new file gets the old one's permissions, or the usual ones for a new file.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The text goes to a file without a name where the file system allows it,
    // so that nothing is left behind whatever stops the save; elsewhere to a
    // named temporary file.
    std::string temp;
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
    const auto fail = [&](const char *doing, int err) {
        if (fd >= 0)
            ::close(fd);
        if (!temp.empty())
            ::unlink(temp.c_str());
        return failWith(std::string(doing) + ": " + std::strerror(err));
    };
    ::fchmod(fd, mode);
    if (!writeAll(fd, bytes))
        return fail("writing", errno);
    if (::fsync(fd) != 0)
        return fail("flushing", errno);
    if (unnamed) {
        // A name for the complete file: the target's own when there is none
        // yet, else a temporary one that then replaces the target.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const auto link = [&](const std::string &name) {
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return true;
            return errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
        };
        if (!exists && link(target)) {
            ::close(fd);
            return true;
        }
        if (!exists && errno != EEXIST)
            return fail("naming the file", errno);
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
    if (::close(fd) != 0) {
        fd = -1;
        return fail("closing", errno);
    }
    fd = -1;
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail("replacing the file", errno);
    return true;
}

bool saveDesignFile(const Design &d, const std::string &path, std::string &error)
{
    return writeFileAtomically(path, designToJson(d), error);
}

} // namespace smith::design
