/*
 * Answers the prompter's requests with Qt's modal dialogs through one shared instance. Each file
 * dialog's start folder is kept in the settings under the request's key: fileName reads it, and
 * rememberFolder writes the folder of the file used. printFile always answers empty, so callers
 * show the preview.
 */
#include "prompter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>

namespace smith {

namespace {

class DialogPrompter final : public Prompter
{
public:
    QString fileName(QWidget *parent, const FileRequest &r) override
    {
        // An empty key, a missing setting or a folder that no longer exists all fall back to the
        // home folder.
        QString folder = r.folderKey.isEmpty() ? QString() : QSettings().value(r.folderKey).toString();
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        QFileDialog dialog(parent, r.caption, folder, r.filter);
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Opening accepts only an existing file. Saving accepts any name, and the default suffix
        // is added to a name typed without one.
        dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!r.suffix.isEmpty())
            dialog.setDefaultSuffix(r.suffix);
        if (r.save && !r.proposedName.isEmpty())
            dialog.selectFile(r.proposedName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton fallback) override
    {
        return QMessageBox::question(parent, title, text, buttons, fallback);
    }

    void warning(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox::warning(parent, title, text);
    }

    int choice(QWidget *parent, const QString &title, const QString &label, const QStringList &items) override
    {
        bool ok = false;
        const QString item = QInputDialog::getItem(parent, title, label, items, 0, false, &ok);
        // The list is not editable, so the chosen text is one of the items. indexOf gives its
        // position, the first one if texts repeat, and cancelling gives -1.
        return ok ? int(items.indexOf(item)) : -1;
    }

    QString printFile(QWidget *) override { return {}; }

    void printPreview(QWidget *parent, const std::function<void(QPrinter *)> &paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, parent);
        // The preview redraws its pages through paint whenever it needs them.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
        preview.exec();
    }
};

} // namespace

Prompter &dialogPrompter()
{
    static DialogPrompter prompter;
    return prompter;
}

void rememberFolder(const QString &folderKey, const QString &path)
{
    if (!folderKey.isEmpty())
        QSettings().setValue(folderKey, QFileInfo(path).absolutePath());
}

} // namespace smith
