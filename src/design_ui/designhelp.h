// The design window's own help (帮助 ▸ 匹配设计帮助, F1 in the design window
// and its dialogs): what each element, each figure and each matching method
// does, with its formula, in the language shown. The text is a page of its
// own for each language, among the program's resources (src/design_ui/help).
#pragma once

#include <QDialog>

class QTextBrowser;

namespace smith {

class DesignHelp : public QDialog
{
    Q_OBJECT

public:
    explicit DesignHelp(QWidget *parent = nullptr);
    QTextBrowser *browser() const { return m_browser; }
    // The page of the language shown: ":/design_help/design_help_zh.html" or "…_en.html".
    static QString pageFor(bool english);

protected:
    void changeEvent(QEvent *event) override;

private:
    void load();
    QTextBrowser *m_browser = nullptr;
};

} // namespace smith
