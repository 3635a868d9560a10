/*
 * Shows the design window's help page in a text browser with a Close button, choosing the page by
 * the interface language and loading it again, with the window title, whenever the application's
 * language changes.
 */
#include "designhelp.h"

#include "language.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace smith {

DesignHelp::DesignHelp(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DesignHelp"));
    // Closing only hides the dialog, so the same instance, with its browser and the place it was
    // scrolled to, can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpText"));
    m_browser->setOpenLinks(true);
    // Links inside the page are followed within the browser; links to anything outside are not
    // handed to the desktop.
    m_browser->setOpenExternalLinks(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("helpButtons"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    resize(760, 640);
    load();
}

QString DesignHelp::pageFor(bool english)
{
    return english ? QStringLiteral(":/design_help/design_help_en.html")
                   : QStringLiteral(":/design_help/design_help_zh.html");
}

void DesignHelp::load()
{
    setWindowTitle(tr("匹配设计帮助"));
    // When the resource cannot be opened, the browser keeps whatever page it showed before; only
    // the title is renewed.
    QFile page(pageFor(englishInterface()));
    if (page.open(QIODevice::ReadOnly))
        m_browser->setHtml(QString::fromUtf8(page.readAll()));
}

void DesignHelp::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The base class handles the event first; then the translated title and the other language's
    // page replace the old ones.
    if (event->type() == QEvent::LanguageChange)
        load();
}

} // namespace smith
