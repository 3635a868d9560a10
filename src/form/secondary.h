// A secondary window of the program: shown modeless while Form1 is disabled,
// it hands control back to Form1 when it closes.
#pragma once

#include "layout.h"

#include <QHash>
#include <QWidget>

namespace smith {

class Form1;

class SecondaryWindow : public QWidget
{
    Q_OBJECT
public:
    // `caption`: the title's source text, translated in the window's name.
    SecondaryWindow(Form1 &form1, const char *name, const char *caption, int widthTwips, int heightTwips,
        const QColor &background = QColor(192, 192, 192));

    // Builds the window's controls from its table.
    void build(const std::vector<LayoutRow> &table);
    QWidget *control(const QString &name) const { return m_controls.value(name); }
    template <class T> T *get(const char *name) const { return qobject_cast<T *>(control(QString::fromUtf8(name))); }

    // Opens the window through the hand-off: show, then disable Form1.
    void open();

protected:
    // Steps of the window's own, run by the hand-off after Form1's canvas is
    // cleared and before its activation redraw.
    virtual void handBackSteps() { }
    void closeEvent(QCloseEvent *e) override;

    Form1 &m_form1;
    QHash<QString, QWidget *> m_controls;
};

} // namespace smith
