// The controls the layout tables add to Qt's own: a label that reports
// clicks and keeps its caption inside its box, a line, and what they tell
// the pointer's tooltip and assistive technology.
#pragma once

#include <QColor>
#include <QLabel>
#include <QObject>

namespace smith {

// A label that reports clicks; it takes the press so a click on it never
// reaches what lies beneath.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Whether the whole caption is seen within the label's width.
    bool showsWholeText() const;
    int heightForWidth(int w) const override;
    // A result field keeps its whole caption in its own width: it is never
    // drawn narrower to fit, as a caption a little too wide is.
    void setResult(bool result) { m_result = result; }
    bool isResult() const { return m_result; }
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    // A label disabled itself is drawn engraved in grey, as classic controls
    // are; one disabled only with its window keeps its own colours. A caption
    // keeps its ink inside the box (see captionPlace in controls.cpp).
    void paintEvent(QPaintEvent *e) override;

private:
    bool m_pressed = false;
    bool m_result = false;
};

// A line control: a horizontal or vertical line in a colour, placed on a
// picture like any control and so above what is drawn on the picture. Pointer
// input passes through it to the picture beneath.
class LineControl : public QWidget
{
    Q_OBJECT
public:
    explicit LineControl(QWidget *parent = nullptr);
    void setColour(const QColor &c);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor m_colour{Qt::black};
};

// The pointer resting on a label or a text box whose text is cut off shows the
// whole text, unless the control has a tooltip of its own (a field marked as
// not a number). One filter serves every control of a window.
class WholeTextTip : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override;
};

// A ClickLabel tells assistive technology its whole text as its value, cut
// off on the screen or not (a text box does so by itself). Installed once for
// the application; later calls do nothing.
void installLabelAccessibility();

} // namespace smith
