/*
 * Turns a window's table of rows into widgets placed in twips. setupWindow must run first: it
 * gives the window the object name that becomes the translation context, fixes its pixel size,
 * attaches one TwipLayout, and sets the window's palette, font and icon. buildLayout then asserts
 * that the table passes layoutFaults and that the layout exists. It walks the rows in order,
 * creating each widget under a parent found by name among the rows already built, translating and
 * registering its caption, and applying geometry, palette and flags. It returns the widgets by
 * name; programIcon lazily builds the icon kept by the application object.
 */
#include "layout.h"

#include "art.h"
#include "canvas.h"
#include "language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace smith {

namespace {

// Whether a table's text is Chinese text (not a symbol or a number).
bool hasChineseText(const char *text)
{
    // A null text reads as empty and gives false. The ranges take the CJK blocks from radicals
    // through unified ideographs, plus the fullwidth forms, so "阻抗图" gives true while "+j",
    // "0.25", "ξ" (U+03BE) and "θ" give false.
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
    // Frames and the canvas carry no text and get an empty string.
    if (!s.text)
        return QString();
    if (s.kind == Kind::Text || s.kind == Kind::Combo)
        return QString::fromUtf8(s.text);
    // With no translation loaded for this context, translate hands back the source text, so the
    // caption shows in the table's own language.
    return QCoreApplication::translate(context.constData(), s.text);
}

QWidget *make(const LayoutRow &s, QWidget *parent, const QString &text)
{
    switch (s.kind) {
    case Kind::Label: {
        auto *l = new ClickLabel(text, parent);
        // Centre aligns horizontally only; every label is top-aligned, so its text starts at the
        // top of its twip rectangle.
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
        // A line takes its colour from the row's foreground and has no caption, so text is not
        // used.
        line->setColour(QColor::fromRgb(s.fore));
        return line;
    }
    case Kind::Combo: {
        auto *c = new QComboBox(parent);
        // The combo is editable so that the starting text can be set as edit text without becoming
        // an item of the list.
        c->setEditable(true);
        c->setEditText(text);
        return c;
    }
    }
    return nullptr;
}

// The prefixes of the names of each kind of control in the tables.
bool nameFitsKind(const QString &name, Kind kind)
{
    // This is a prefix test only: "Label48" and "lblTitle" both fit Label, whatever follows the
    // prefix.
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
        // Canvas and Picture share their prefixes, so a name alone does not tell the two apart.
        return starts({"Picture", "Pic", "pic"});
    case Kind::Combo:
        return starts({"Combo", "cbo"});
    case Kind::Line:
        return starts({"Line", "lin"});
    }
    return false;
}

// These are the only kinds a row may name as its parent, as layoutFaults checks.
bool isContainer(Kind kind) { return kind == Kind::Frame || kind == Kind::Canvas || kind == Kind::Picture; }

} // namespace

// Checks a table in row order and returns one message per fault, or an empty list when every row
// passes. For example, Label61 names Picture1, a Canvas row met earlier, so it passes; a row
// naming a frame that appears only later gets "no earlier row is its parent".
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
        // A duplicate is reported but still recorded below, so its later kind replaces the earlier
        // one in the parent checks of later rows.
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
        // The name is recorded only after the checks, so a row naming itself as parent is reported
        // as having no earlier parent.
        seen.insert(name, row.kind);
    }
    return faults;
}

QHash<QString, QWidget *> buildLayout(QWidget *window, const LayoutTable &table)
{
    // Q_ASSERT_X expands to nothing in release builds, so layoutFaults runs (twice) only in debug
    // builds. There, a faulty table stops the program with the window's name and every fault
    // listed.
    Q_ASSERT_X(layoutFaults(table).isEmpty(), "buildLayout",
        qPrintable(window->objectName() + QStringLiteral(": ") + layoutFaults(table).join(QStringLiteral("; "))));
    TwipLayout *layout = TwipLayout::of(window);
    Q_ASSERT_X(layout, "buildLayout", "the window is set up by setupWindow");
    installLabelAccessibility();
    auto *tip = new WholeTextTip(window);
    // The window's object name, set by setupWindow, is the translation context, so it must equal
    // the context the table's strings were marked with.
    const QByteArray context = window->objectName().toUtf8();
    QHash<QString, QWidget *> byName;
    for (const LayoutRow &s : table) {
        // The parent is looked up only among rows built so far; an unknown parent falls back to
        // the window instead of failing.
        QWidget *parent = s.parent ? byName.value(QString::fromUtf8(s.parent), window) : window;
        const QString text = captionOf(s, context);
        QWidget *w = make(s, parent, text);
        // A caption that a translation gives (not a number or a symbol shown
        // as it is) is kept with its source, to be put into another language.
        const bool captioned = s.text && *s.text && s.kind != Kind::Text && s.kind != Kind::Combo
            && (text != QString::fromUtf8(s.text) || hasChineseText(s.text));
        if (captioned
            && (s.kind == Kind::Label || s.kind == Kind::Button || s.kind == Kind::Option || s.kind == Kind::Check))
            setCaption(w, context.constData(), s.text);
        w->setObjectName(QString::fromUtf8(s.name));
        w->setFont(fontFor(s.font));
        // The row's face is stored, and the language font is applied, for captioned controls and
        // for value fields whose starting text holds Chinese.
        if (captioned || (s.text && (s.kind == Kind::Text || s.kind == Kind::Combo) && hasChineseText(s.text))) {
            w->setProperty("fontFace", QString::fromUtf8(s.font.face));
            applyLanguageFont(w);
        }
        // Controls are named for assistive technology by their caption; text
        // boxes and results are named by their window's own table.
        if (captioned)
            setCaption(w, context.constData(), s.text, CaptionRole::AccessibleName, true);
        else if (s.text && *s.text && s.kind != Kind::Text && s.kind != Kind::Combo)
            w->setAccessibleName(text.trimmed());
        const TwipRect twips{double(s.left), double(s.top), double(s.width), double(s.height)};
        // The pixel geometry is set from twips at once, then the same rectangle in twips and the
        // row's font size are handed to the window's TwipLayout.
        w->setGeometry(twipsToPixels(s.left), twipsToPixels(s.top), twipsToPixels(s.width), twipsToPixels(s.height));
        if (layout)
            layout->place(w, twips, s.font.points);
        // After placement, a line's rectangle is replaced by lineRect of its twip box with a
        // thickness argument of 1.
        if (s.kind == Kind::Line)
            w->setGeometry(lineRect(twips, 1));

        QPalette pal = w->palette();
        if (s.fore)
            pal.setColor(QPalette::WindowText, QColor::fromRgb(s.fore));
        // Result labels get a white filled box with black text unless the row gives a foreground,
        // and Opaque fills with the row's back colour. A frame with neither flag fills grey
        // 192,192,192. Without setAutoFillBackground, the Window colour would not be painted
        // behind the widget.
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

        // The whole-text tip watches labels and text boxes only.
        if (s.kind == Kind::Label || s.kind == Kind::Text)
            w->installEventFilter(tip);
        if (s.flags & Fit) {
            if (auto *l = qobject_cast<QLabel *>(w)) {
                l->setProperty("fitCaption", true);
                // adjustSize resizes the label to its text, replacing the width and height given
                // in the row.
                l->adjustSize();
            }
        }
        // Checked applies to any button kind; rows of other kinds ignore it.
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
        // The widget is keyed by the name set above, which later rows use to find it as their
        // parent; a repeated name replaces the earlier entry.
        byName.insert(w->objectName(), w);
    }
    return byName;
}

// Must run before buildLayout for the same window; the sizes are in twips, like the rows.
void setupWindow(
    QWidget *window, const char *name, const char *caption, int widthTwips, int heightTwips, const QColor &background)
{
    window->setObjectName(QString::fromUtf8(name));
    // The window's own name is the translation context for its title, as for its rows.
    setCaption(window, name, caption, CaptionRole::WindowTitle);
    retranslateOnLanguageChange(window);
    window->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    // A window gets at most one TwipLayout: a repeated call keeps the first one with its original
    // twip size.
    if (!TwipLayout::of(window))
        new TwipLayout(window, widthTwips, heightTwips);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, background);
    // Button takes the window colour too, so buttons match the background.
    pal.setColor(QPalette::Button, background);
    // Disabled text in the classic grey: a window disabled while a secondary
    // window is open stays readable (the style's own disabled grey is close to
    // the background).
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    // Font{} is the default face and size, the same font that rows with an empty font take.
    window->setFont(fontFor(Font{}));
    window->setProperty("fontFace", QString::fromUtf8(Font{}.face));
    applyLanguageFont(window);
    window->setWindowIcon(programIcon());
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
        // One pixmap per size, from 16 to 256 pixels, lets QIcon pick the closest size for each
        // use.
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            icon.addPixmap(QPixmap::fromImage(art::icon(size)));
    }
    QIcon icon;
};

// The QPointer clears itself when the application object deletes the keeper.
QPointer<IconKeeper> iconKeeper;

} // namespace

QIcon programIcon()
{
    // The icon is built on the first call once an application exists. Before that, or after it is
    // gone, an empty icon comes back, and a new application gets a fresh keeper.
    if (!iconKeeper && QCoreApplication::instance())
        iconKeeper = new IconKeeper(QCoreApplication::instance());
    return iconKeeper ? iconKeeper->icon : QIcon();
}

} // namespace smith
