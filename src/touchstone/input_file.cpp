/*
 * Opens a path read-only, checks with fstat on the same descriptor that it is a regular file, then
 * makes the descriptor blocking again. Each failure closes the descriptor and leaves fd at -1,
 * with either errno or a kind name set.
 */
#include "input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace smith::touchstone {

namespace {

const char *kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

} // namespace

InputFile openInputFile(const std::string &path)
{
    InputFile f;
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        f.error = errno;
        return f;
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0) {
        f.error = errno;
        ::close(fd);
        return f;
    }
    // The type is read from the open descriptor rather than the path, so it is the type of the
    // file actually opened.
    if (!S_ISREG(st.st_mode)) {
        f.kind = kindOf(st.st_mode);
        ::close(fd);
        return f;
    }
    // Blocking again for the reads that follow.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        f.error = errno;
        ::close(fd);
        return f;
    }
    f.fd = fd;
    f.size = std::uint64_t(st.st_size);
    return f;
}

} // namespace smith::touchstone
