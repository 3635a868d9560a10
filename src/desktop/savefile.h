// Writing a file whole or not at all, through QSaveFile: the old file stays as
// it was until the new one is complete. A symbolic link is followed; a target
// that is not a regular file (a folder, a device, a pipe) or that the user
// may not write is refused before anything is written.
#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace smith {

// Why `path` cannot be written as a regular file, or empty when it can.
QString saveTargetProblem(const QString &path);

// Writes `bytes` to `path`; on failure returns false with the reason in `error`.
bool saveWhole(const QString &path, const QByteArray &bytes, QString &error);

} // namespace smith
