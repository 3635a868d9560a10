// A prompter for programs that drive the windows without a person (the
// scenario runner, the tests, the fuzzer): it answers every question at once
// with the answer that loses nothing of the run (discard, recover), takes the
// first item of a list, gives the file name it was handed (once) and keeps the
// warnings it was shown instead of showing them.
#pragma once

#include "prompter.h"

#include <QStringList>

namespace smith::testing {

class AnsweringPrompter final : public Prompter
{
public:
    // The answer to the next file dialog (and to the next print), taken once.
    void setNextFile(const QString &path) { m_next = path; }
    void clearNextFile() { m_next.clear(); }
    const QStringList &warnings() const { return m_warnings; }
    int questions() const { return m_questions; }

    QString fileName(QWidget *, const FileRequest &) override { return take(); }
    QMessageBox::StandardButton question(QWidget *, const QString &, const QString &,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton fallback) override
    {
        ++m_questions;
        for (auto b : {QMessageBox::Discard, QMessageBox::Yes})
            if (buttons.testFlag(b))
                return b;
        return fallback;
    }
    void warning(QWidget *, const QString &, const QString &text) override { m_warnings << text; }
    int choice(QWidget *, const QString &, const QString &, const QStringList &items) override
    {
        return items.isEmpty() ? -1 : 0;
    }
    QString printFile(QWidget *) override { return take(); }
    void printPreview(QWidget *, const std::function<void(QPrinter *)> &) override { }

private:
    QString take()
    {
        QString p = m_next;
        m_next.clear();
        return p;
    }
    QString m_next;
    QStringList m_warnings;
    int m_questions = 0;
};

// One for the whole run.
inline AnsweringPrompter &answeringPrompter()
{
    static AnsweringPrompter prompter;
    return prompter;
}

} // namespace smith::testing
