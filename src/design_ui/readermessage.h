// The messages of the design-file and Touchstone readers as a window shows
// them: the readers speak English (as the command-line tool does); in the
// Chinese interface their fixed parts are given in Chinese, the file names,
// line numbers and quoted text of the file kept as they are.
#pragma once

#include <QString>

#include <string>

namespace smith {

QString readerMessage(const QString &english);
inline QString readerMessage(const std::string &english) { return readerMessage(QString::fromStdString(english)); }

} // namespace smith
