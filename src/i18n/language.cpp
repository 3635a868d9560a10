#include "language.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMutex>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTranslator>

#include <memory>

namespace smith {

namespace {

// Where a text shown on the screen came from: the arguments of the
// translation that gave it.
struct Origin {
    QByteArray context;
    QByteArray source;
    QByteArray disambiguation;
    int n = -1;
    bool trimmed = false; // the text shown is the translation without its outer spaces
};

struct State {
    QMutex mutex;
    // Text shown -> where it came from; one text may come from several places
    // ("Wave" from two windows), the latest first.
    QHash<QString, QList<Origin>> origins;
    // Owned by the application object, as the recorder is: gone with it.
    QPointer<QTranslator> english;
    // Qt's own texts (its file, print and message dialogs, their buttons) in
    // Chinese, from Qt's translations; Qt's source texts are English.
    QPointer<QTranslator> qtChinese;
    bool qtChineseTried = false;
    bool englishShown = false;
    bool englishBefore = false; // the language shown before the latest switch
};

State &state()
{
    static State s;
    return s;
}

// Qt's Chinese for one of its texts; empty for the program's own texts.
QString qtChinese(const char *context, const char *sourceText, const char *disambiguation, int n)
{
    State &s = state();
    if (!s.qtChineseTried && QCoreApplication::instance()) {
        s.qtChineseTried = true;
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            s.qtChinese = translator;
        else
            delete translator;
    }
    return s.qtChinese ? s.qtChinese->translate(context, sourceText, disambiguation, n) : QString();
}

bool sameOrigin(const Origin &a, const Origin &b)
{
    return a.context == b.context && a.source == b.source && a.disambiguation == b.disambiguation && a.n == b.n
        && a.trimmed == b.trimmed;
}

void add(QList<Origin> &list, const Origin &origin)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (sameOrigin(list.at(i), origin)) {
            list.move(i, 0);
            return;
        }
    list.prepend(origin);
}

void remember(const QString &shown, const Origin &origin)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    add(s.origins[shown], origin);
    // A caption is also the accessible name of its control, without the spaces
    // that place it ("+j ").
    const QString trimmed = shown.trimmed();
    if (trimmed != shown && !trimmed.isEmpty()) {
        Origin o = origin;
        o.trimmed = true;
        add(s.origins[trimmed], o);
    }
}

// The one translator the application has, installed for the whole run: it
// answers from the English translation while English is shown (nothing,
// that is the Chinese source, otherwise) and remembers each text it is
// asked for, so that a text already on the screen can be translated again.
class RecordingTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        if (!sourceText || !*sourceText)
            return QString();
        State &s = state();
        QString out;
        if (s.englishShown && s.english)
            out = s.english->translate(context, sourceText, disambiguation, n);
        else if (!s.englishShown)
            out = qtChinese(context, sourceText, disambiguation, n);
        // Texts with a count are placed into by Qt and cannot be recognised.
        if (n < 0) {
            const Origin origin{context, sourceText, disambiguation, n, false};
            remember(QString::fromUtf8(sourceText), origin);
            if (!out.isEmpty())
                remember(out, origin);
        }
        return out;
    }

    bool isEmpty() const override { return false; }
};

// Made with the application object, which owns it.
QPointer<RecordingTranslator> theRecorder;

RecordingTranslator *recorder()
{
    if (!theRecorder)
        theRecorder = new RecordingTranslator(QCoreApplication::instance());
    return theRecorder;
}

void installRecorder() { QCoreApplication::installTranslator(recorder()); }

// Installed as the application is made, before any window is built; the
// system locale plays no part.
Q_COREAPP_STARTUP_FUNCTION(installRecorder)

const char *orNull(const QByteArray &b) { return b.isEmpty() ? nullptr : b.constData(); }

// What an origin gives in English (true) or Chinese (false).
QString textIn(bool english, const Origin &o)
{
    State &s = state();
    QString out;
    if (english && s.english)
        out = s.english->translate(o.context.constData(), o.source.constData(), orNull(o.disambiguation), o.n);
    else if (!english)
        out = qtChinese(o.context.constData(), o.source.constData(), orNull(o.disambiguation), o.n);
    if (out.isEmpty())
        out = QString::fromUtf8(o.source);
    return o.trimmed ? out.trimmed() : out;
}

// The text shown again in the language shown now, if a translation gave it in
// the language shown before. Of several places it may have come from, the
// first whose context is among `contexts` (the classes of its object, its
// window's name) is taken, else the latest.
bool translatedAgain(const QString &shown, const QList<QByteArray> &contexts, QString *out)
{
    QList<Origin> candidates;
    bool before = false;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        auto it = s.origins.constFind(shown);
        if (it == s.origins.cend())
            return false;
        candidates = *it;
        before = s.englishBefore;
    }
    const Origin *chosen = nullptr;
    for (const Origin &o : candidates) {
        if (textIn(before, o) != shown)
            continue;
        if (contexts.contains(o.context)) {
            chosen = &o;
            break;
        }
        if (!chosen)
            chosen = &o;
    }
    if (!chosen)
        return false;
    QString again = QCoreApplication::translate(
        chosen->context.constData(), chosen->source.constData(), orNull(chosen->disambiguation), chosen->n);
    if (chosen->trimmed)
        again = again.trimmed();
    *out = again;
    return true;
}

// The contexts a text of an object is most likely translated in: its classes,
// then its window's name and classes.
QList<QByteArray> contextsOf(const QObject *o, const QObject *window)
{
    QList<QByteArray> out;
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass())
        out << QByteArray(m->className());
    if (window) {
        out << window->objectName().toUtf8();
        for (const QMetaObject *m = window->metaObject(); m; m = m->superClass())
            out << QByteArray(m->className());
    }
    return out;
}

// A text property holding what a user typed, never a caption.
bool holdsInput(const QObject *o)
{
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QAbstractSpinBox *>(o)
        || qobject_cast<const QTextEdit *>(o) || qobject_cast<const QPlainTextEdit *>(o);
}

void retranslateProperties(QObject *o, const QList<QByteArray> &contexts)
{
    static const char *const kProperties[] = {"text", "title", "windowTitle", "toolTip", "statusTip", "whatsThis",
        "placeholderText", "accessibleName", "accessibleDescription"};
    const QMetaObject *meta = o->metaObject();
    const bool input = holdsInput(o);
    for (const char *name : kProperties) {
        if (input && qstrcmp(name, "text") == 0)
            continue;
        const int index = meta->indexOfProperty(name);
        if (index < 0)
            continue;
        const QMetaProperty property = meta->property(index);
        if (!property.isWritable() || property.metaType().id() != QMetaType::QString)
            continue;
        const QString now = property.read(o).toString();
        QString again;
        if (!now.isEmpty() && translatedAgain(now, contexts, &again) && again != now)
            property.write(o, again);
    }
}

void retranslateItems(QObject *o, const QList<QByteArray> &contexts)
{
    QString again;
    if (auto *combo = qobject_cast<QComboBox *>(o)) {
        for (int i = 0; i < combo->count(); ++i)
            if (translatedAgain(combo->itemText(i), contexts, &again) && again != combo->itemText(i))
                combo->setItemText(i, again);
    } else if (auto *table = qobject_cast<QTableWidget *>(o)) {
        auto retranslate = [&again, &contexts](QTableWidgetItem *item) {
            if (item && translatedAgain(item->text(), contexts, &again) && again != item->text())
                item->setText(again);
        };
        for (int c = 0; c < table->columnCount(); ++c)
            retranslate(table->horizontalHeaderItem(c));
        for (int r = 0; r < table->rowCount(); ++r) {
            retranslate(table->verticalHeaderItem(r));
            for (int c = 0; c < table->columnCount(); ++c)
                retranslate(table->item(r, c));
        }
    }
}

} // namespace

namespace {

const char *roleProperty(CaptionRole role)
{
    switch (role) {
    case CaptionRole::Text:
        return "text";
    case CaptionRole::ToolTip:
        return "toolTip";
    case CaptionRole::StatusTip:
        return "statusTip";
    case CaptionRole::WindowTitle:
        return "windowTitle";
    case CaptionRole::AccessibleName:
        return "accessibleName";
    case CaptionRole::AccessibleDescription:
        return "accessibleDescription";
    }
    return "text";
}

// The dynamic property that keeps a caption's source: "caption:" and the role's property.
QByteArray sourceProperty(const char *role) { return QByteArrayLiteral("caption:") + role; }

constexpr const char *kRetranslatesItself = "retranslatesItself";

bool retranslatesItself(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->property(kRetranslatesItself).toBool())
            return true;
    return false;
}

} // namespace

void setCaption(QObject *o, const char *context, const char *source, CaptionRole role, bool trimmed)
{
    const char *property = roleProperty(role);
    if (!source) {
        o->setProperty(sourceProperty(property).constData(), QVariant());
        o->setProperty(property, QString());
        return;
    }
    o->setProperty(sourceProperty(property).constData(),
        QStringList{
            QString::fromUtf8(context), QString::fromUtf8(source), trimmed ? QStringLiteral("trimmed") : QString()});
    const QString text = QCoreApplication::translate(context, source);
    o->setProperty(property, trimmed ? text.trimmed() : text);
}

void retranslateCaptions(QWidget *root)
{
    QList<QObject *> objects = root->findChildren<QObject *>();
    objects.prepend(root);
    for (QObject *o : objects) {
        for (const QByteArray &name : o->dynamicPropertyNames()) {
            if (!name.startsWith("caption:"))
                continue;
            const QStringList source = o->property(name.constData()).toStringList();
            if (source.size() != 3)
                continue;
            const QString text
                = QCoreApplication::translate(qPrintable(source.at(0)), source.at(1).toUtf8().constData());
            o->setProperty(name.constData() + 8, source.at(2).isEmpty() ? text : text.trimmed());
        }
        if (o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            applyLanguageFont(w);
            if (auto *label = qobject_cast<QLabel *>(w); label && label->property("fitCaption").toBool())
                label->adjustSize();
        }
    }
}

void markRetranslatesItself(QWidget *window) { window->setProperty(kRetranslatesItself, true); }

void setInterfaceLanguage(const QString &code)
{
    State &s = state();
    const bool english = code == QLatin1String("en");
    if (english && !s.english) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(QStringLiteral(":/i18n/smithchart_en.qm")))
            return;
        translator->setParent(QCoreApplication::instance());
        s.english = translator.release();
    }
    if (english == s.englishShown)
        return;
    {
        QMutexLocker lock(&s.mutex);
        s.englishBefore = s.englishShown;
        s.englishShown = english;
    }
    // Taken out and put back: Qt tells every window that the language changed.
    QCoreApplication::removeTranslator(recorder());
    QCoreApplication::installTranslator(recorder());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!retranslatesItself(w))
            retranslateTree(w);
    // The windows' own handlers of the change (texts made up of parts) run
    // now rather than at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

QString interfaceLanguage() { return state().englishShown ? QStringLiteral("en") : QStringLiteral("zh_CN"); }

bool englishInterface() { return state().englishShown; }

QString englishFace() { return QStringLiteral("DejaVu Sans Condensed"); }

void applyLanguageFont(QWidget *w)
{
    const QVariant face = w->property("fontFace");
    if (!face.isValid())
        return;
    const QFont now = w->font();
    QFont font(englishInterface() ? englishFace() : face.toString());
    font.setPixelSize(now.pixelSize());
    font.setBold(now.bold());
    font.setStyleStrategy(now.styleStrategy());
    if (!(font == now))
        w->setFont(font);
}

RecordedTexts recordedTexts()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    RecordedTexts out;
    out.texts = std::size_t(s.origins.size());
    for (const QList<Origin> &list : s.origins)
        out.origins += std::size_t(list.size());
    return out;
}

QString retranslated(const QString &text)
{
    QString again;
    return translatedAgain(text, {}, &again) ? again : text;
}

void retranslateTree(QObject *root)
{
    QList<QObject *> objects = root->findChildren<QObject *>();
    objects.prepend(root);
    const QObject *window = root->isWidgetType() ? static_cast<QWidget *>(root)->window() : root;
    for (QObject *o : objects) {
        const QList<QByteArray> contexts = contextsOf(o, window);
        retranslateProperties(o, contexts);
        retranslateItems(o, contexts);
        if (o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            applyLanguageFont(w);
            if (auto *label = qobject_cast<QLabel *>(w); label && label->property("fitCaption").toBool())
                label->adjustSize();
        }
    }
}

} // namespace smith
