#include "language.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QPointer>
#include <QTabBar>
#include <QTranslator>

#include <memory>
#include <utility>

namespace smith {

namespace {

// The translators the language is made of: Qt's own texts (its file, print
// and message dialogs, their buttons) in Chinese from Qt's translations while
// Chinese is shown, Qt's source texts being English; the program's English
// while English is shown, its source texts being Chinese. Both are owned by
// the application object.
struct State {
    QPointer<QTranslator> qtChinese;
    QPointer<QTranslator> english;
    bool englishShown = false;
};

State &state()
{
    static State s;
    return s;
}

QTranslator *loaded(QPointer<QTranslator> &kept, const QString &file, const QString &folder)
{
    if (!kept) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(file, folder))
            return nullptr;
        translator->setParent(QCoreApplication::instance());
        kept = translator.release();
    }
    return kept;
}

QTranslator *qtChinese()
{
    return loaded(
        state().qtChinese, QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// Chinese from the start, whatever the system locale: installed as the
// application is made, before any window is built.
void startInChinese()
{
    if (QTranslator *t = qtChinese())
        QCoreApplication::installTranslator(t);
}

Q_COREAPP_STARTUP_FUNCTION(startInChinese)

const char *roleProperty(CaptionRole role)
{
    switch (role) {
    case CaptionRole::Text:
        return "text";
    case CaptionRole::Title:
        return "title";
    case CaptionRole::PlaceholderText:
        return "placeholderText";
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

// The items' sources of a list box: the context, then one source an item
// (empty: the item is left as it is).
constexpr const char *kItemSources = "captionItems";

QString translated(const QString &context, const QString &source)
{
    return QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData());
}

} // namespace

void setInterfaceLanguage(const QString &code)
{
    State &s = state();
    const bool english = code == QLatin1String("en");
    if (english == s.englishShown)
        return;
    QTranslator *program = english ? loaded(s.english, QStringLiteral(":/i18n/smithchart_en.qm"), QString()) : nullptr;
    if (english && !program)
        return;
    s.englishShown = english;
    // Each change of the installed translators makes Qt tell every window.
    if (english) {
        if (s.qtChinese)
            QCoreApplication::removeTranslator(s.qtChinese);
        QCoreApplication::installTranslator(program);
    } else {
        if (s.english)
            QCoreApplication::removeTranslator(s.english);
        if (QTranslator *t = qtChinese())
            QCoreApplication::installTranslator(t);
    }
    // Qt posts the news to each window: delivered now, every open window shows
    // the language before this returns.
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

void setItemCaptions(QComboBox *box, const char *context, const std::vector<const char *> &sources)
{
    QStringList kept{QString::fromUtf8(context)};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        kept << QString::fromUtf8(sources[i] ? sources[i] : "");
        if (sources[i] && int(i) < box->count())
            box->setItemText(int(i), QCoreApplication::translate(context, sources[i]));
    }
    box->setProperty(kItemSources, kept);
}

void retranslateCaptions(QWidget *root)
{
    QList<QObject *> objects = root->findChildren<QObject *>();
    objects.prepend(root);
    for (QObject *o : objects) {
        if (auto *box = qobject_cast<QComboBox *>(o)) {
            const QStringList kept = box->property(kItemSources).toStringList();
            for (int i = 1; i < kept.size() && i - 1 < box->count(); ++i)
                if (!kept.at(i).isEmpty())
                    box->setItemText(i - 1, translated(kept.at(0), kept.at(i)));
        }
        for (const QByteArray &name : o->dynamicPropertyNames()) {
            if (!name.startsWith("caption:"))
                continue;
            const QStringList source = o->property(name.constData()).toStringList();
            if (source.size() != 3)
                continue;
            const QString text = translated(source.at(0), source.at(1));
            o->setProperty(name.constData() + 8, source.at(2).isEmpty() ? text : text.trimmed());
        }
        // Qt names a tab bar's scroll buttons once, as it makes them, from
        // its own translations (the context is not written out, so that
        // lupdate leaves Qt's texts out of the program's file).
        if (qobject_cast<QTabBar *>(o->parent())) {
            static const char *const qtContext = "QTabBar";
            static const std::pair<const char *, const char *> scrollButtons[]
                = {{"ScrollLeftButton", "Scroll Left"}, {"ScrollRightButton", "Scroll Right"}};
            for (const auto &[name, text] : scrollButtons)
                if (o->objectName() == QLatin1String(name))
                    static_cast<QWidget *>(o)->setAccessibleName(QCoreApplication::translate(qtContext, text));
        }
        if (o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            applyLanguageFont(w);
            if (auto *label = qobject_cast<QLabel *>(w); label && label->property("fitCaption").toBool())
                label->adjustSize();
        }
    }
}

namespace {

class CaptionsFollowLanguage : public QObject
{
public:
    explicit CaptionsFollowLanguage(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::LanguageChange)
            retranslateCaptions(m_window);
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void retranslateOnLanguageChange(QWidget *window) { new CaptionsFollowLanguage(window); }

QLabel *captionLabel(const char *context, const char *source, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setCaption(label, context, source);
    return label;
}

} // namespace smith
