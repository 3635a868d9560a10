// The design file: JSON, format "smithchart-design", version 1 for a matching
// design and version 2 for an amplifier (see docs/design-format.md). Reading is strict: the first fault gives one
// message naming the file, the place and what is wrong, and nothing of the file is used. Writing is atomic: a failed
// save leaves the existing file as it was.
#pragma once

#include "amplifier_design.h"
#include "design.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <variant>

namespace smith::design {

// The value of "format" and the version this library reads and writes.
extern const char *const designFormatName;
constexpr int designFormatVersion = 1;
// The version of an amplifier design.
constexpr int amplifierFormatVersion = 2;

struct DesignReadResult {
    bool ok = false;
    Design design;     // the design read; default when !ok
    std::string error; // when !ok: "FILE: element 3, \"value\": must be a positive number"
};

// One element as the design file holds it: {"kind": ..., "value": ...}.
nlohmann::ordered_json elementToJson(const Element &e);

// Reads a design from the text of a file; `fileName` only names it in messages.
// An amplifier (version 2) is refused with a message that says so.
DesignReadResult parseDesign(std::string_view text, const std::string &fileName);

// Reads a design file.
DesignReadResult readDesignFile(const std::string &path);

// A design file of either kind: a matching design (version 1) or an amplifier
// (version 2).
struct AnyDesignReadResult {
    bool ok = false;
    std::variant<Design, AmplifierDesign> design; // the design read; default when !ok
    std::string error;                            // when !ok, as DesignReadResult
    bool isAmplifier() const { return std::holds_alternative<AmplifierDesign>(design); }
};

// Reads a design of either kind from the text of a file, as strictly as
// parseDesign(); a version this program does not know gives one message.
AnyDesignReadResult parseAnyDesign(std::string_view text, const std::string &fileName);

// Reads a design file of either kind, with the checks of readDesignFile().
AnyDesignReadResult readAnyDesignFile(const std::string &path);

// The amplifier as the text of a design file, version 2. A design with
// amplifierProblem() none reads back equal, and its text is written back the
// same byte for byte.
std::string amplifierToJson(const AmplifierDesign &d);

// The design as the text of a design file. A design with designProblem() none
// reads back equal (numbers to 17 significant digits).
std::string designToJson(const Design &d);

// Writes `bytes` to `path`. A file (new, or one the user may write) is replaced
// whole: the text goes to a temporary file in the same folder (without a name
// where the file system allows it), which takes the target's place only once it
// is complete and on disk. A symbolic link is followed and the file it leads to
// replaced beside it; a pipe or a character device is written to as it stands;
// a folder, a block device or a socket is refused. On failure returns false with
// a message naming the path and the reason, leaves no temporary file and any
// existing file untouched.
bool writeFileAtomically(const std::string &path, std::string_view bytes, std::string &error);

// Writes the design to `path` atomically; false with a message on failure.
bool saveDesignFile(const Design &d, const std::string &path, std::string &error);

// Writes the amplifier to `path` atomically; false with a message on failure.
bool saveAmplifierFile(const AmplifierDesign &d, const std::string &path, std::string &error);

} // namespace smith::design
