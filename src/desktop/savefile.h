// Writing a file whole or not at all, through QSaveFile: the old file stays as
// it was until the new one is complete. A symbolic link is followed; a target
// that is not a regular file (a folder, a device, a pipe) or that the user
// may not write is refused before anything is written.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace smith {

// Why `path` cannot be written as a regular file, or empty when it can.
QString saveTargetProblem(const QString &path);

// Writes `path` through `write`, which fills the device and says whether it
// could; on failure returns false with the reason in `error` and the old file
// stays as it was.
bool saveThrough(const QString &path, QString &error, const std::function<bool(QIODevice &)> &write);

// Writes `bytes` to `path` as saveThrough() does.
bool saveWhole(const QString &path, const QByteArray &bytes, QString &error);

} // namespace smith
