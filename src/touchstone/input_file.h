// Opening a file to read it whole: only a regular file is read. A pipe, a
// device or a folder is refused before a byte of it is read, and opening never
// waits (a pipe without a writer, a device).
#pragma once

#include <cstdint>
#include <string>

namespace smith::touchstone {

struct InputFile {
    int fd = -1;                // open for reading, blocking; -1 on failure
    int error = 0;              // when fd < 0 and kind is null: errno of opening
    const char *kind = nullptr; // when the path is not a regular file: "a folder", "a pipe", ...
    std::uint64_t size = 0;     // the file's size when opened
};

// Opens `path` for reading if it is a regular file (symbolic links followed).
// The caller closes `fd`.
InputFile openInputFile(const std::string &path);

} // namespace smith::touchstone
