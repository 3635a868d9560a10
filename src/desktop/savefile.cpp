#include "savefile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace smith {

QString saveTargetProblem(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return QCoreApplication::translate("smith::SaveFile", "文件名无效");
    const QFileInfo target(QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : path);
    if (!target.exists())
        return QFileInfo(target.absolutePath()).isDir()
            ? QString()
            : QCoreApplication::translate("smith::SaveFile", "文件夹不存在");
    if (!target.isFile())
        return QCoreApplication::translate("smith::SaveFile", "不是普通文件");
    if (!target.isWritable())
        return QCoreApplication::translate("smith::SaveFile", "没有写入权限");
    return {};
}

bool saveThrough(const QString &path, QString &error, const std::function<bool(QIODevice &)> &write)
{
    error = saveTargetProblem(path);
    if (!error.isEmpty())
        return false;
    QSaveFile file(path);
    // Unbuffered: a failed write says why (a full disk, a file too large),
    // where a failed flush of a buffer would not.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = file.errorString();
        return false;
    }
    if (!write(file) || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool saveWhole(const QString &path, const QByteArray &bytes, QString &error)
{
    return saveThrough(path, error, [&bytes](QIODevice &file) {
        // A short write is followed by another, which fails with the reason.
        for (qint64 done = 0; done < bytes.size();) {
            const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    });
}

} // namespace smith
