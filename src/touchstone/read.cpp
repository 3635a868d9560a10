// Reading a file or text in pieces: the lines of each piece to the parser,
// progress and cancelling between pieces.
#include "input_file.h"
#include "parser.h"
#include "text.h"
#include "touchstone.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace smith::touchstone {

namespace {

using detail::Lines;
using detail::Parser;

// A file is read in pieces of this size (a longer line gets a larger piece):
// small enough to stay in the processor's cache and to cost few fresh pages
// of memory, large enough that the calls to read it are few.
constexpr std::size_t chunkSize = std::size_t(1) << 17;

// Hands the whole lines of a piece to the parser; false on a fault. The rest
// of the piece (lines.used() on) is a line not yet whole.
bool feed(Lines &lines, Parser &parser, const char *data, std::size_t n, bool last)
{
    lines.piece(data, n, last);
    for (detail::Line line;;) {
        switch (lines.next(line)) {
        case Lines::Next::Line:
            if (!parser.line(line.text, line.number, line.clean))
                return false;
            break;
        case Lines::Next::TooLong:
            return parser.lineTooLong(lines.number() + 1);
        case Lines::Next::End:
            return true;
        }
    }
}

ReadResult cancelled(const std::string &name)
{
    ReadResult r;
    r.cancelled = true;
    r.message = name + ": reading cancelled";
    return r;
}

} // namespace

ReadResult readText(std::string_view text, const std::string &name, const ReadOptions &options)
{
    Parser parser(name);
    parser.setTotal(text.size());
    parser.setClosestStep(options.closestStep);
    Lines lines;
    std::size_t done = 0;
    const std::size_t total = text.size();
    bool empty = total == 0 || (total == 3 && text == "\xEF\xBB\xBF");
    while (done < total) {
        if (options.progress && !options.progress(done, total))
            return cancelled(name);
        // Pieces end at a line break so that no line is cut.
        std::size_t end = std::min(total, done + chunkSize);
        if (end < total) {
            const void *nl = std::memchr(text.data() + end, '\n', total - end);
            end = nl ? std::size_t(static_cast<const char *>(nl) - text.data()) + 1 : total;
        }
        if (!feed(lines, parser, text.data() + done, end - done, end == total))
            return std::move(parser.result());
        done = end;
    }
    parser.finish(empty);
    if (options.progress)
        options.progress(total, total);
    return std::move(parser.result());
}

ReadResult readFile(const std::string &path, const ReadOptions &options)
{
    const InputFile input = openInputFile(path);
    if (input.fd < 0) {
        ReadResult r;
        r.message = input.kind ? path + ": is " + input.kind + ", not a Touchstone file"
                               : path + ": cannot open the file: " + std::strerror(input.error);
        return r;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> f(::fdopen(input.fd, "rb"), &std::fclose);
    if (!f) {
        ReadResult r;
        r.message = path + ": cannot open the file: " + std::strerror(errno);
        ::close(input.fd);
        return r;
    }
    const std::uint64_t total = input.size;
    Parser parser(path);
    parser.setTotal(total);
    parser.setClosestStep(options.closestStep);
    Lines lines;
    // Left uninitialized: only what fread writes is read. A small file gets
    // a buffer of its size and a byte more, so that one read sees its end.
    std::size_t capacity = total > 0 && total < chunkSize ? std::size_t(total) + 1 : chunkSize;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    std::size_t kept = 0; // an unfinished line from the piece before
    std::uint64_t done = 0;
    bool bom = false;
    for (;;) {
        if (options.progress && !options.progress(done, total))
            return cancelled(path);
        if (capacity - kept < std::min(capacity, chunkSize) / 2) {
            std::unique_ptr<char[]> bigger(new char[capacity * 2]);
            std::memcpy(bigger.get(), buffer.get(), kept);
            buffer = std::move(bigger);
            capacity *= 2;
        }
        std::size_t got = std::fread(buffer.get() + kept, 1, capacity - kept, f.get());
        if (got == 0 && std::ferror(f.get())) {
            ReadResult r;
            r.message = path + ": cannot read the file: " + std::strerror(errno);
            return r;
        }
        const bool last = got == 0 || std::feof(f.get());
        if (done == 0 && got >= 3 && std::memcmp(buffer.get(), "\xEF\xBB\xBF", 3) == 0)
            bom = true;
        done += got;
        const std::size_t n = kept + got;
        if (!feed(lines, parser, buffer.get(), n, last))
            return std::move(parser.result());
        const std::size_t used = lines.used();
        kept = n - used;
        if (kept > 0 && used > 0)
            std::memmove(buffer.get(), buffer.get() + used, kept);
        if (last)
            break;
    }
    parser.finish(done == 0 || (done == 3 && bom));
    if (options.progress)
        options.progress(done, total ? total : done);
    return std::move(parser.result());
}

} // namespace smith::touchstone
