// What a window asks of the person in front of it: a file name, the answer to
// a question, a choice from a list, a message read, a print preview. Windows
// ask through a Prompter and never open these dialogs themselves, so that
// whoever drives them without a person (the scenario runner, the tests, the
// fuzzer) answers through one of its own.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

namespace smith {

class Prompter
{
public:
    virtual ~Prompter() = default;

    struct FileRequest {
        QString caption;
        QString filter; // "匹配设计 (*.json);;所有文件 (*)"
        QString suffix; // added to a name typed without one (saving)
        bool save = false;
        QString folderKey;    // the settings key of the folder to start in
        QString proposedName; // the name proposed in the folder (saving)
    };
    // A file name, or empty when none was given.
    virtual QString fileName(QWidget *parent, const FileRequest &request) = 0;
    // The button chosen of `buttons`; `fallback` when the question is dismissed.
    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton fallback)
        = 0;
    virtual void warning(QWidget *parent, const QString &title, const QString &text) = 0;
    // The index of the item chosen, or -1 when none was.
    virtual int choice(QWidget *parent, const QString &title, const QString &label, const QStringList &items) = 0;
    // A PDF file to print into instead of the preview, or empty for the preview.
    virtual QString printFile(QWidget *parent) = 0;
    // The print preview with the platform's print dialog; `paint` draws the pages.
    virtual void printPreview(QWidget *parent, const std::function<void(QPrinter *)> &paint) = 0;
};

// The prompter that shows Qt's dialogs, the one every window starts with.
Prompter &dialogPrompter();

// Keeps the folder of `path` as where the next file dialog of `folderKey`
// starts: called once the file has been read or written.
void rememberFolder(const QString &folderKey, const QString &path);

} // namespace smith
