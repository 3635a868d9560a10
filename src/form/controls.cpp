#include "controls.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <memory>

#include <cmath>

namespace smith {

void ClickLabel::mousePressEvent(QMouseEvent *e)
{
    m_pressed = true;
    e->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (m_pressed && rect().contains(e->position().toPoint())) {
        m_pressed = false;
        emit clicked();
    }
    m_pressed = false;
}

namespace {

// How a one-line caption sits in its label. The layouts were made for a Song
// face of tight line metrics; the Song face drawn here has a taller line and
// wider Latin letters, so the text is lifted to keep its ink inside the box, and
// a caption a little wider than its box (not a result) is drawn a little
// narrower rather than cut off.
struct CaptionPlace {
    bool own = false; // false: the label draws itself
    QPointF origin;   // the start of the baseline
    qreal narrowing = 1;
};

constexpr qreal kNarrowest = 0.75;

// The width the eye sees: trailing spaces ("+j ") take no room.
qreal visibleAdvance(const QFontMetricsF &fm, const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return fm.horizontalAdvance(text.left(n));
}

CaptionPlace captionPlace(const QLabel *label)
{
    CaptionPlace place;
    const QString text = label->text();
    const Qt::Alignment align = label->alignment();
    if (text.isEmpty() || label->wordWrap() || text.contains(QLatin1Char('\n')) || !label->pixmap().isNull()
        || label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))
        || !(align & Qt::AlignTop))
        return place;
    const int m = label->margin();
    const QRectF r = label->contentsRect().marginsRemoved(QMargins(m, m, m, m));
    const QFontMetricsF fm(label->font());
    const qreal natural = visibleAdvance(fm, text);
    // The last column and row of the box stay clear of ink, as they do with
    // the layouts' face.
    const qreal room = r.width() - 1;
    const auto *click = qobject_cast<const ClickLabel *>(label);
    if (natural > room && !(click && click->isResult()))
        place.narrowing = std::max(kNarrowest, room / natural);
    const qreal shown = natural * place.narrowing;
    const QRectF ink = fm.tightBoundingRect(text);
    qreal base = fm.ascent();
    if (base + ink.bottom() > r.height() - 1)
        base = r.height() - 1 - ink.bottom();
    if (base + ink.top() < 0)
        base = -ink.top();
    qreal x = r.left();
    if (align & Qt::AlignHCenter)
        x += (r.width() - shown) / 2;
    else if (align & Qt::AlignRight)
        x += r.width() - shown;
    place.own = true;
    place.origin = QPointF(x, r.top() + base);
    return place;
}

// A wrapped text (a help topic) laid out line under line at the pitch of the
// layouts' Song face, one line every em and a pixel: the face drawn here would
// space its lines almost half as far again, more than the windows hold.
bool wrapsOwnLines(const QLabel *label)
{
    const QString text = label->text();
    return label->wordWrap() && !text.isEmpty() && label->pixmap().isNull() && label->textFormat() != Qt::RichText
        && !(label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
}

struct WrappedLines {
    std::unique_ptr<QTextLayout> layout;
    qreal height = 0;
};

WrappedLines wrappedLines(const QLabel *label, qreal width)
{
    WrappedLines out;
    const QFont font = label->font();
    const QFontMetricsF fm(font);
    const qreal em = font.pixelSize() > 0 ? font.pixelSize() : fm.height();
    const qreal pitch = std::ceil(em) + 1;
    // Each line's baseline sits where the layouts' face puts it, 7/8 of an em down.
    const qreal lift = fm.ascent() - std::round(em * 7 / 8);
    // The text's own line ends (CR LF, or LF alone) end its lines: a text
    // layout breaks only at a line separator.
    QString text = label->text();
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.remove(QLatin1Char('\r'));
    out.layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(label->alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A tab after a step's number is a short gap to the step, not a column.
    option.setTabStopDistance(2 * em);
    out.layout->setTextOption(option);
    out.layout->beginLayout();
    int n = 0;
    for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine(), ++n) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, n * pitch - lift));
    }
    out.layout->endLayout();
    out.height = n * pitch;
    return out;
}

} // namespace

int ClickLabel::heightForWidth(int w) const
{
    if (!wrapsOwnLines(this))
        return QLabel::heightForWidth(w);
    const int m = margin();
    const QMargins frame = contentsMargins();
    const int width = w - frame.left() - frame.right() - 2 * m;
    return int(std::ceil(wrappedLines(this, width).height)) + frame.top() + frame.bottom() + 2 * m;
}

void ClickLabel::paintEvent(QPaintEvent *e)
{
    const CaptionPlace place = captionPlace(this);
    const bool disabledItself = testAttribute(Qt::WA_ForceDisabled);
    const bool wrapped = wrapsOwnLines(this);
    if (!place.own && !wrapped) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    p.setClipRect(contentsRect());
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
        : isActiveWindow()                          ? QPalette::Active
                                                    : QPalette::Inactive;
    if (wrapped) {
        const int m = margin();
        const QRect r = contentsRect().marginsRemoved(QMargins(m, m, m, m));
        // A text longer than the label holds (a translation's) is drawn smaller
        // until it fits, as a caption too wide for its label is narrowed.
        qreal k = 1;
        WrappedLines lines = wrappedLines(this, r.width());
        while (lines.height * k > r.height() && k > 0.5) {
            k *= 0.95;
            lines = wrappedLines(this, r.width() / k);
        }
        p.setPen(disabledItself ? QColor(128, 128, 128) : palette().color(group, foregroundRole()));
        p.translate(r.topLeft());
        p.scale(k, k);
        lines.layout->draw(&p, QPointF(0, 0));
        return;
    }
    p.translate(place.origin);
    p.scale(place.narrowing, 1);
    if (disabledItself) {
        // Engraved: the text in grey over its highlight one pixel down and right.
        p.setPen(QColor(255, 255, 255));
        p.drawText(QPointF(1, 1), text());
        p.setPen(QColor(128, 128, 128));
    } else {
        p.setPen(palette().color(group, foregroundRole()));
    }
    p.drawText(QPointF(0, 0), text());
}

bool ClickLabel::showsWholeText() const
{
    const CaptionPlace place = captionPlace(this);
    const int m = margin();
    const QRect r = contentsRect().marginsRemoved(QMargins(m, m, m, m));
    const QFontMetricsF fm(font());
    if (wrapsOwnLines(this))
        return wrappedLines(this, r.width()).height <= r.height();
    if (wordWrap())
        return fm.boundingRect(QRectF(0, 0, r.width(), 1 << 20), Qt::TextWordWrap, text()).height() <= r.height();
    return visibleAdvance(fm, text()) * place.narrowing <= r.width() + 0.5;
}

LineControl::LineControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineControl::setColour(const QColor &c)
{
    m_colour = c;
    update();
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_colour);
}

namespace {

// Whether a label's or a text box's text shows whole within its width (the
// widths are fixed by the layout; a long number is cut at the edge).
bool textFits(const QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    if (const auto *label = qobject_cast<const ClickLabel *>(w))
        return label->showsWholeText();
    if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        // The frame and the box's own margin of two pixels on either side.
        const int frame
            = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins t = edit->textMargins();
        const int room = edit->width() - 2 * frame - t.left() - t.right() - 4;
        return fm.horizontalAdvance(edit->displayText()) <= room;
    }
    return true;
}

QString wholeText(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->displayText();
    return QString();
}

} // namespace

bool WholeTextTip::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::ToolTip || !o->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(o);
    const QString text = wholeText(w);
    if (!w->toolTip().isEmpty() || text.isEmpty() || textFits(w))
        return false;
    QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text, w, w->rect());
    return true;
}

namespace {

// A label tells assistive technology its whole text as its value, cut off on
// the screen or not (a text box does so by itself).
class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(QWidget *w)
        : QAccessibleWidget(w, QAccessible::StaticText)
    { }

    QString text(QAccessible::Text t) const override
    {
        const QString whole = static_cast<const QLabel *>(widget())->text();
        if (t == QAccessible::Value || (t == QAccessible::Name && widget()->accessibleName().isEmpty()))
            return whole;
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (className == QLatin1String(ClickLabel::staticMetaObject.className()) && object && object->isWidgetType())
        return new LabelAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installLabelAccessibility()
{
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(installed);
}

} // namespace smith
