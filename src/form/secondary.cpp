/*
 * A secondary window built from a layout table: it opens at Form1's scale through Form1, and an
 * accepted close hands control back to Form1 while Form1 still holds it.
 */
#include "secondary.h"

#include "form1.h"

#include <QCloseEvent>

namespace smith {

SecondaryWindow::SecondaryWindow(
    Form1 &form1, const char *name, const char *caption, int widthTwips, int heightTwips, const QColor &background)
    : QWidget(nullptr, Qt::Window)
    , m_form1(form1)
{
    setupWindow(this, name, caption, widthTwips, heightTwips, background);
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing this window never ends the program on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void SecondaryWindow::build(const std::vector<LayoutRow> &table)
{
    m_controls = buildLayout(this, table);
    makeScalable(this);
}

void SecondaryWindow::open()
{
    // A secondary window opens at the main window's scale.
    setScale(this, scaleOf(&m_form1));
    m_form1.openSecondary(this);
}

void SecondaryWindow::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    // A refused close leaves the hand-back undone.
    if (!e->isAccepted())
        return;
    if (m_form1.secondary() == this)
        m_form1.handBack([this] { handBackSteps(); });
}

} // namespace smith
