#include "layout.h"

#include "art.h"
#include "canvas.h"
#include "language.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOption>
#include <QTextLayout>
#include <QToolTip>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QApplication>
#include <QProxyStyle>

#include <algorithm>
#include <functional>
#include <iterator>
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
    out.layout = std::make_unique<QTextLayout>(label->text(), font);
    QTextOption option(label->alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
        const WrappedLines lines = wrappedLines(this, r.width());
        p.setPen(disabledItself ? QColor(128, 128, 128) : palette().color(group, foregroundRole()));
        lines.layout->draw(&p, r.topLeft());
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

int twipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
int pointsToPixels(double points) { return int(std::lround(points * 96.0 / 72.0)); }

void installFontSubstitutions()
{
    // A Song face of regular weight: its digits and Latin letters have full
    // strokes at 9 pt, and its "l" is not its "1" (AR PL UMing's light Latin
    // letters are one-pixel grey strokes).
    QFont::insertSubstitutions(QStringLiteral("宋体"),
        {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"),
        {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
}

namespace {

class ScaledStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return widget ? int(std::lround(base * scaleOf(widget->window()))) : base;
        default:
            return base;
        }
    }

    // A text box's panel (antialiased rounded frames) is the costly part of
    // repainting a box whose text changed, as every field does on every pointer
    // move: it is drawn once for each size and look, then copied.
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        const bool inCombo = widget && qobject_cast<const QComboBox *>(widget->parentWidget());
        if (element != PE_PanelLineEdit || !frame || inCombo || option->rect.isEmpty() || !painter->device()
            || painter->transform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const qreal dpr = painter->device()->devicePixelRatio();
        // By the colours the panel is drawn with, not by the palette object: every
        // window opened anew has palettes of its own with the same colours. The
        // key holds the raw values (formatting them would cost as much as the copy).
        quint32 parts[14] = {0x5350u /* "PS" */, quint32(option->rect.width()), quint32(option->rect.height()),
            quint32(option->state), quint32(frame->lineWidth), quint32(std::lround(dpr * 1000))};
        int n = 6;
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Highlight, QPalette::Shadow,
                 QPalette::Light, QPalette::Dark, QPalette::Mid, QPalette::Button})
            parts[n++] = option->palette.color(role).rgba();
        const QString key(reinterpret_cast<const QChar *>(parts), int(2 * std::size(parts)));
        QPixmap panel;
        if (!QPixmapCache::find(key, &panel)) {
            panel = QPixmap((QSizeF(option->rect.size()) * dpr).toSize());
            panel.setDevicePixelRatio(dpr);
            panel.fill(Qt::transparent);
            QStyleOptionFrame at(*frame);
            at.rect = QRect(QPoint(0, 0), option->rect.size());
            QPainter p(&panel);
            QProxyStyle::drawPrimitive(element, &at, &p, widget);
            p.end();
            QPixmapCache::insert(key, panel);
        }
        painter->drawPixmap(option->rect.topLeft(), panel);
    }
};

} // namespace

void installScaledStyle()
{
    if (!dynamic_cast<ScaledStyle *>(QApplication::style()))
        QApplication::setStyle(new ScaledStyle);
}

QFont fontFor(const Font &f)
{
    QFont font(QString::fromUtf8(f.face));
    font.setPixelSize(pointsToPixels(f.points));
    font.setBold(f.bold);
    // Numbers and Chinese captions need no shaping: laying them out glyph by
    // glyph looks the same and costs a fraction on every change of a field.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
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

// The pointer resting on a field whose text is cut off shows the whole text,
// unless the field has a tooltip of its own (a field marked as not a number).
class WholeTextTip : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *o, QEvent *e) override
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
};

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

// Whether a table's text is Chinese text (not a symbol or a number).
bool hasChineseText(const char *text)
{
    for (const QChar c : QString::fromUtf8(text ? text : "")) {
        const char16_t u = c.unicode();
        if ((u >= 0x2e80 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

// A caption in the language shown, translated in the context of its window;
// a text box's or a list's starting text is a value, never translated.
QString captionOf(const LayoutRow &s, const QByteArray &context)
{
    if (!s.text)
        return QString();
    if (s.kind == Kind::Text || s.kind == Kind::Combo)
        return QString::fromUtf8(s.text);
    return QCoreApplication::translate(context.constData(), s.text);
}

QWidget *make(const LayoutRow &s, QWidget *parent, const QString &text)
{
    switch (s.kind) {
    case Kind::Label: {
        auto *l = new ClickLabel(text, parent);
        l->setAlignment((s.flags & Centre) ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(s.flags & Wrap);
        return l;
    }
    case Kind::Text:
        return new QLineEdit(text, parent);
    case Kind::Button:
        return new QPushButton(text, parent);
    case Kind::Option:
        return new QRadioButton(text, parent);
    case Kind::Check:
        return new QCheckBox(text, parent);
    case Kind::Frame: {
        auto *f = new QFrame(parent);
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    }
    case Kind::Canvas:
        return new Canvas(parent);
    case Kind::Picture: {
        auto *l = new ClickLabel(parent);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    }
    case Kind::Line: {
        auto *line = new LineControl(parent);
        line->setColour(QColor::fromRgb(s.fore));
        return line;
    }
    case Kind::Combo: {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        c->setEditText(text);
        return c;
    }
    }
    return nullptr;
}

// The pixels of a line control at a scale: both ends included, as thick as
// the pens of the pictures at that scale.
QRect lineRect(const TwipRect &twips, double factor)
{
    auto px = [factor](double t) { return int(std::lround(t * factor / kTwipsPerPixel)); };
    const int pen = std::max(1, int(std::lround(factor)));
    const QPoint a(px(twips.left), px(twips.top));
    const QPoint b(px(twips.left + twips.width), px(twips.top + twips.height));
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
        QPoint(std::max(a.x(), b.x()) + pen - 1, std::max(a.y(), b.y()) + pen - 1));
}

// The prefixes of the names of each kind of control in the tables.
bool nameFitsKind(const QString &name, Kind kind)
{
    auto starts = [&name](std::initializer_list<const char *> prefixes) {
        for (const char *p : prefixes)
            if (name.startsWith(QLatin1String(p)))
                return true;
        return false;
    };
    switch (kind) {
    case Kind::Label:
        return starts({"Label", "lbl"});
    case Kind::Text:
        return starts({"Text", "txt"});
    case Kind::Button:
        return starts({"Command", "cmd"});
    case Kind::Option:
        return starts({"Option", "opt"});
    case Kind::Check:
        return starts({"Check", "chk"});
    case Kind::Frame:
        return starts({"Frame", "fra", "brw"});
    case Kind::Canvas:
    case Kind::Picture:
        return starts({"Picture", "Pic", "pic"});
    case Kind::Combo:
        return starts({"Combo", "cbo"});
    case Kind::Line:
        return starts({"Line", "lin"});
    }
    return false;
}

bool isContainer(Kind kind) { return kind == Kind::Frame || kind == Kind::Canvas || kind == Kind::Picture; }

} // namespace

QStringList layoutFaults(const LayoutTable &table)
{
    QStringList faults;
    QHash<QString, Kind> seen;
    for (const LayoutRow &row : table) {
        const QString name = QString::fromUtf8(row.name ? row.name : "");
        if (name.isEmpty()) {
            faults << QStringLiteral("a row without a name");
            continue;
        }
        if (seen.contains(name))
            faults << QStringLiteral("%1: the name is used twice").arg(name);
        if (!nameFitsKind(name, row.kind))
            faults << QStringLiteral("%1: the name does not fit its kind").arg(name);
        if (row.parent) {
            const QString parent = QString::fromUtf8(row.parent);
            if (!seen.contains(parent))
                faults << QStringLiteral("%1: no earlier row is its parent %2").arg(name, parent);
            else if (!isContainer(seen.value(parent)))
                faults << QStringLiteral("%1: its parent %2 holds no controls").arg(name, parent);
        }
        seen.insert(name, row.kind);
    }
    return faults;
}

QHash<QString, QWidget *> buildLayout(QWidget *window, const LayoutTable &table)
{
    Q_ASSERT_X(layoutFaults(table).isEmpty(), "buildLayout",
        qPrintable(window->objectName() + QStringLiteral(": ") + layoutFaults(table).join(QStringLiteral("; "))));
    TwipLayout *layout = TwipLayout::of(window);
    Q_ASSERT_X(layout, "buildLayout", "the window is set up by setupWindow");
    static const bool accessible = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(accessible);
    auto *tip = new WholeTextTip(window);
    const QByteArray context = window->objectName().toUtf8();
    QHash<QString, QWidget *> byName;
    for (const LayoutRow &s : table) {
        QWidget *parent = s.parent ? byName.value(QString::fromUtf8(s.parent), window) : window;
        const QString text = captionOf(s, context);
        QWidget *w = make(s, parent, text);
        w->setObjectName(QString::fromUtf8(s.name));
        w->setFont(fontFor(s.font));
        if (text != QString::fromUtf8(s.text ? s.text : "") || hasChineseText(s.text)) {
            w->setProperty("fontFace", QString::fromUtf8(s.font.face));
            applyLanguageFont(w);
        }
        // Controls are named for assistive technology by their caption; text
        // boxes and results are named by their window's own table.
        if (s.text && *s.text && s.kind != Kind::Text && s.kind != Kind::Combo)
            w->setAccessibleName(text.trimmed());
        const TwipRect twips{double(s.left), double(s.top), double(s.width), double(s.height)};
        w->setGeometry(twipsToPixels(s.left), twipsToPixels(s.top), twipsToPixels(s.width), twipsToPixels(s.height));
        if (layout)
            layout->place(w, twips, s.font.points);
        if (s.kind == Kind::Line)
            w->setGeometry(lineRect(twips, 1));

        QPalette pal = w->palette();
        if (s.fore)
            pal.setColor(QPalette::WindowText, QColor::fromRgb(s.fore));
        if (s.flags & Result) {
            if (auto *label = qobject_cast<ClickLabel *>(w))
                label->setResult(true);
            pal.setColor(QPalette::Window, Qt::white);
            pal.setColor(QPalette::WindowText, s.fore ? QColor::fromRgb(s.fore) : QColor(Qt::black));
            w->setAutoFillBackground(true);
        } else if (s.flags & Opaque) {
            pal.setColor(QPalette::Window, QColor::fromRgb(s.back));
            w->setAutoFillBackground(true);
        } else if (s.kind == Kind::Frame) {
            pal.setColor(QPalette::Window, QColor(192, 192, 192));
            w->setAutoFillBackground(true);
        }
        w->setPalette(pal);

        if (s.kind == Kind::Label || s.kind == Kind::Text)
            w->installEventFilter(tip);
        if (s.flags & Fit) {
            if (auto *l = qobject_cast<QLabel *>(w)) {
                l->setProperty("fitCaption", true);
                l->adjustSize();
            }
        }
        if (s.flags & Checked) {
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                b->setChecked(true);
        }
        if (s.flags & Disabled)
            w->setEnabled(false);
        if (s.flags & Hidden)
            w->hide();
        if (s.flags & Under)
            w->lower();
        byName.insert(w->objectName(), w);
    }
    return byName;
}

void setupWindow(QWidget *window, const char *name, const QString &caption, int widthTwips, int heightTwips,
    const QColor &background)
{
    window->setObjectName(QString::fromUtf8(name));
    window->setWindowTitle(caption);
    window->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    if (!TwipLayout::of(window))
        new TwipLayout(window, widthTwips, heightTwips);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::Button, background);
    // Disabled text in the classic grey: a window disabled while a secondary
    // window is open stays readable (the style's own disabled grey is close to
    // the background).
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    window->setFont(fontFor(Font{}));
    window->setProperty("fontFace", QString::fromUtf8(Font{}.face));
    applyLanguageFont(window);
    window->setWindowIcon(programIcon());
}

TwipRect twipsOf(const QWidget *control)
{
    const TwipLayout *layout = control ? TwipLayout::of(control->window()) : nullptr;
    return layout ? layout->twipsOf(control).value_or(TwipRect{}) : TwipRect{};
}

// A control placed by a TwipLayout. The control may be a child of a container
// rather than of the window, so the layout never reparents it; a control
// deleted with its container leaves its item empty.
class TwipLayout::Item : public QLayoutItem
{
public:
    Item(QWidget *control, const TwipRect &twips, double fontPoints)
        : m_control(control)
        , m_twips(twips)
        , m_fontPoints(fontPoints)
    { }

    QWidget *control() const { return m_control.data(); }
    const TwipRect &twips() const { return m_twips; }
    double fontPoints() const { return m_fontPoints; }

    QSize sizeHint() const override { return m_control ? m_control->size() : QSize(); }
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return sizeHint(); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return !m_control; }
    QRect geometry() const override { return m_control ? m_control->geometry() : QRect(); }
    // Placed by the layout's own scaling, never by QLayout's.
    void setGeometry(const QRect &) override { }
    QWidget *widget() const override { return m_control.data(); }

private:
    QPointer<QWidget> m_control;
    TwipRect m_twips;
    double m_fontPoints;
};

TwipLayout::TwipLayout(QWidget *window, int widthTwips, int heightTwips)
    : QLayout(window)
    , m_widthTwips(widthTwips)
    , m_heightTwips(heightTwips)
{
    setContentsMargins(0, 0, 0, 0);
    // The window's own size limits stand: the layout sets none.
    setSizeConstraint(QLayout::SetNoConstraint);
}

TwipLayout::~TwipLayout()
{
    for (QLayoutItem *item : m_items)
        delete item;
}

TwipLayout *TwipLayout::of(const QWidget *window)
{
    return window ? qobject_cast<TwipLayout *>(window->layout()) : nullptr;
}

QSizeF TwipLayout::naturalSize() const
{
    return QSizeF(double(m_widthTwips) / kTwipsPerPixel, double(m_heightTwips) / kTwipsPerPixel);
}

void TwipLayout::place(QWidget *control, const TwipRect &twips, double fontPoints)
{
    addItem(new Item(control, twips, fontPoints));
}

std::optional<TwipRect> TwipLayout::twipsOf(const QWidget *control) const
{
    for (QLayoutItem *item : m_items)
        if (auto *placed = dynamic_cast<Item *>(item); placed && placed->control() == control)
            return placed->twips();
    return std::nullopt;
}

void TwipLayout::setTopBar(QWidget *bar) { m_topBar = bar; }

int TwipLayout::topBarHeight(int width) const
{
    if (!m_topBar || m_topBar->isHidden())
        return 0;
    const int h = m_topBar->heightForWidth(width);
    return h > 0 ? h : m_topBar->sizeHint().height();
}

void TwipLayout::applyScale(double factor, QPoint offset)
{
    m_scale = factor;
    QWidget *window = this->window();
    if (m_topBar) {
        const int h = topBarHeight(window->width());
        m_topBar->setGeometry(0, 0, window->width(), h);
        offset.ry() += h;
    }
    auto px = [factor](double twips) { return int(std::lround(twips * factor / kTwipsPerPixel)); };
    for (QLayoutItem *item : m_items) {
        auto *placed = dynamic_cast<Item *>(item);
        QWidget *w = placed ? placed->control() : nullptr;
        if (!w)
            continue;
        const TwipRect &t = placed->twips();
        QPoint pos(px(t.left), px(t.top));
        if (w->parentWidget() == window)
            pos += offset;
        QFont f = w->font();
        f.setPixelSize(std::max(1, int(std::lround(placed->fontPoints() * 96.0 / 72.0 * factor))));
        w->setFont(f);
        auto *label = qobject_cast<QLabel *>(w);
        if (label && label->property("canvasX").isValid()) {
            // A marker label keeps its place on the canvas; only its size follows.
            label->adjustSize();
            continue;
        }
        if (qobject_cast<LineControl *>(w)) {
            w->setGeometry(lineRect(t, factor).translated(pos - QPoint(px(t.left), px(t.top))));
            continue;
        }
        w->setGeometry(QRect(pos, QSize(px(t.width), px(t.height))));
        if (auto *canvas = qobject_cast<Canvas *>(w))
            canvas->setPenWidth(int(std::lround(factor)));
    }
}

void TwipLayout::addItem(QLayoutItem *item) { m_items.push_back(item); }

int TwipLayout::count() const { return int(m_items.size()); }

QLayoutItem *TwipLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[std::size_t(index)] : nullptr;
}

QLayoutItem *TwipLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *item = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

QSize TwipLayout::sizeHint() const
{
    const QSizeF content = naturalSize() * m_scale;
    const int width = int(std::lround(content.width()));
    return QSize(width, int(std::lround(content.height())) + topBarHeight(width));
}

QSize TwipLayout::minimumSize() const { return sizeHint(); }

void TwipLayout::setGeometry(const QRect &r)
{
    QLayout::setGeometry(r);
    // Laid out anew when the window's size changes, not on every request of
    // a control: what a window placed by hand in between stays where it is.
    if (!m_scalable || m_laidOut == r)
        return;
    m_laidOut = r;
    const QSizeF natural = naturalSize();
    if (natural.width() <= 0 || natural.height() <= 0)
        return;
    // Beyond the keys' largest step the window grows but its content does
    // not: every pixel of it costs memory and time to draw.
    const int height = r.height() - topBarHeight(r.width());
    const double factor = std::min({r.width() / natural.width(), height / natural.height(), kLargestScale});
    const QPoint offset(int((r.width() - natural.width() * factor) / 2), int((height - natural.height() * factor) / 2));
    applyScale(factor, offset);
}

void setTopBar(QWidget *window, QWidget *bar)
{
    TwipLayout *layout = TwipLayout::of(window);
    if (!layout)
        return;
    layout->setTopBar(bar);
    const QSize natural(twipsToPixels(layout->widthTwips()), twipsToPixels(layout->heightTwips()));
    window->setMinimumSize(natural / 2 + QSize(0, topBarHeight(window, natural.width() / 2)));
    setScale(window, scaleOf(window));
}

int topBarHeight(const QWidget *window, int width)
{
    const TwipLayout *layout = TwipLayout::of(window);
    return layout ? layout->topBarHeight(width) : 0;
}

int topBarHeight(const QWidget *window) { return topBarHeight(window, window->width()); }

void applyScale(QWidget *window, double factor, QPoint offset)
{
    if (TwipLayout *layout = TwipLayout::of(window))
        layout->applyScale(factor, offset);
}

namespace {

double zoomFactor(const QWidget *window, int direction)
{
    return direction > 0 ? scaleOf(window) * 1.25 : direction < 0 ? scaleOf(window) / 1.25 : 1.0;
}

} // namespace

void zoomStep(QWidget *window, int direction) { setScale(window, zoomFactor(window, direction)); }

void makeScalable(QWidget *window)
{
    TwipLayout *layout = TwipLayout::of(window);
    Q_ASSERT_X(layout, "makeScalable", "the window is set up by setupWindow");
    if (!layout)
        return;
    const QSize natural(twipsToPixels(layout->widthTwips()), twipsToPixels(layout->heightTwips()));
    window->setMinimumSize(natural / 2);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(natural);
    layout->setScalable(true);
    // Each key sequence is bound once: the platform's standard zoom keys are
    // the same as the explicit ones here, and a sequence bound twice is
    // ambiguous, so that neither binding fires.
    auto bind = [window](QList<QKeySequence> keys, std::function<double()> factor) {
        QList<QKeySequence> unique;
        for (const QKeySequence &k : keys)
            if (!k.isEmpty() && !unique.contains(k))
                unique.append(k);
        auto *s = new QShortcut(window);
        s->setKeys(unique);
        QObject::connect(s, &QShortcut::activated, window, [window, factor] { setScale(window, factor()); });
    };
    auto keypad
        = [](Qt::Key key) { return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key)); };
    bind(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus),
             keypad(Qt::Key_Plus)}
            + QKeySequence::keyBindings(QKeySequence::ZoomIn),
        [window] { return zoomFactor(window, +1); });
    bind(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Minus), keypad(Qt::Key_Minus)}
            + QKeySequence::keyBindings(QKeySequence::ZoomOut),
        [window] { return zoomFactor(window, -1); });
    bind({QKeySequence(Qt::CTRL | Qt::Key_0), keypad(Qt::Key_0)}, [window] { return zoomFactor(window, 0); });
}

double scaleOf(const QWidget *window)
{
    const TwipLayout *layout = TwipLayout::of(window);
    return layout ? layout->scale() : 1.0;
}

QSizeF contentSize(const QWidget *window)
{
    const TwipLayout *layout = TwipLayout::of(window);
    return layout ? layout->naturalSize() * layout->scale() : QSizeF();
}

void setScale(QWidget *window, double factor)
{
    factor = std::clamp(factor, 0.5, kLargestScale);
    const TwipLayout *layout = TwipLayout::of(window);
    if (!layout || window->isMaximized() || window->isFullScreen())
        return;
    const double w = layout->naturalSize().width();
    const double h = layout->naturalSize().height();
    const int width = int(std::lround(w * factor));
    window->resize(width, int(std::lround(h * factor)) + topBarHeight(window, width));
}

namespace {

// The program's icon, drawn once at every size and kept by the application
// object, with which it goes.
class IconKeeper : public QObject
{
public:
    explicit IconKeeper(QObject *application)
        : QObject(application)
    {
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            icon.addPixmap(QPixmap::fromImage(art::icon(size)));
    }
    QIcon icon;
};

QPointer<IconKeeper> iconKeeper;

} // namespace

QIcon programIcon()
{
    if (!iconKeeper && QCoreApplication::instance())
        iconKeeper = new IconKeeper(QCoreApplication::instance());
    return iconKeeper ? iconKeeper->icon : QIcon();
}

} // namespace smith
