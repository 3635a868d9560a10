// The program's name as the desktop and its settings know it.
#pragma once

#include <QString>

namespace smith {

// Sets the organisation and application name ("smithchart", which names the
// settings file), the display name (the program's title) and the desktop
// file name, then checks the settings files (checkSettingsFiles()). Called
// once, right after the application object is made, with the environment
// (XDG_CONFIG_HOME) as the run will have it.
void setApplicationIdentity();

// Looks at the files QSettings would read and write before it touches any
// of them: the program's settings file ($XDG_CONFIG_HOME/smithchart/
// smithchart.conf), the organisation's file beside its folder and the
// system's, and the lock file QSettings takes to write
// (smithchart.conf.lock). A settings file that is there but is not a regular
// file (a pipe would make the first read wait for ever), or a lock that is
// not a regular file (a folder would make the first write wait for ever),
// and the program starts with its default settings instead: QSettings is
// pointed at an empty folder of the run's own, and nothing of the run is
// kept. Returns why (one line naming the file), or an empty string when the
// files may be used (and QSettings finds them where it did before, should an
// earlier check have pointed it elsewhere). The reason is also written to
// standard error.
QString checkSettingsFiles();

// What checkSettingsFiles() found last (empty: the settings files are used).
QString settingsRefusal();

} // namespace smith
