#include "identity.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>

namespace smith {

namespace {

QString refusal;
QTemporaryDir *fallback = nullptr;
bool redirected = false; // QSettings pointed at the fallback folder

// What a path that is not a regular file is, for the message.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// Why `path` cannot be used as a settings file: it is there (symbolic links
// followed) but is not a regular file. A path that is not there is fine.
QString notRegular(const QString &path, bool followLinks)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0 || S_ISREG(st.st_mode))
        return {};
    return QStringLiteral("%1 is %2").arg(path, kindOf(st.st_mode));
}

} // namespace

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("smithchart"));
    QCoreApplication::setApplicationName(QStringLiteral("smithchart"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Smith圆图演示"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.smithchart.SmithChart"));
    checkSettingsFiles();
}

QString checkSettingsFiles()
{
    // Where QSettings (its default constructor) finds them on this platform.
    const QString org = QCoreApplication::organizationName(), app = QCoreApplication::applicationName();
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList files = {user + '/' + org + '/' + app + ".conf", user + '/' + org + ".conf"};
    QStringList systems = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).mid(1);
    systems << QLibraryInfo::path(QLibraryInfo::SettingsPath);
    for (const QString &system : systems)
        files << system + '/' + org + '/' + app + ".conf" << system + '/' + org + ".conf";
    QString why;
    for (const QString &file : files)
        if (why.isEmpty())
            why = notRegular(file, true);
    // The lock is opened as it is, a link included.
    if (why.isEmpty())
        why = notRegular(files.first() + ".lock", false);
    refusal = why;
    if (why.isEmpty()) {
        if (redirected) {
            // Sound again (checked anew): QSettings back where it finds them.
            for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
                QSettings::setPath(format, QSettings::UserScope, user);
                QSettings::setPath(format, QSettings::SystemScope, QLibraryInfo::path(QLibraryInfo::SettingsPath));
            }
            redirected = false;
        }
        return why;
    }
    redirected = true;
    if (!fallback) {
        fallback = new QTemporaryDir;
        qAddPostRoutine([] {
            delete fallback;
            fallback = nullptr;
        });
    }
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, fallback->path());
    std::fprintf(
        stderr, "smithchart: %s: starting with the default settings, none of this run kept\n", qPrintable(why));
    return why;
}

QString settingsRefusal() { return refusal; }

} // namespace smith
