// The web view plugin: a Qt WebEngine view, with the program's own links page
// in its resources.
#include "webview_factory.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStackedLayout>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <map>

namespace smith {

namespace {

// The pages the program ships, in Chinese and in English: the links page and
// the page shown for a load that failed.
bool isShippedPage(const QUrl &url)
{
    if (url.scheme() != QLatin1String("qrc"))
        return false;
    const QString path = url.path();
    return path == QLatin1String("/links/index.html") || path == QLatin1String("/links/failed.html")
        || path == QLatin1String("/links/index_en.html") || path == QLatin1String("/links/failed_en.html");
}

// The failed-load page in the language of the links page a view starts with.
QUrl failedPageFor(const QUrl &start)
{
    return QUrl(start.path().endsWith(QLatin1String("_en.html")) ? QStringLiteral("qrc:/links/failed_en.html")
                                                                 : QStringLiteral("qrc:/links/failed.html"));
}

// The view shows the program's own pages and the web: every other kind of
// address (files, data:, the engine's own pages) is refused, whatever asks for
// it, pages may not read local files, and no page runs scripts of its own (so
// no javascript: address runs either); the links need none.
class LinkPage : public QWebEnginePage
{
public:
    LinkPage(QObject *parent, const QUrl &failedPage)
        : QWebEnginePage(parent)
        , m_failedPage(failedPage)
    {
        QWebEngineSettings *s = settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        // A load that fails on the way (no network, no such host) shows the
        // program's own page with the address and a way back.
        connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
            if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || !isWebAddress(info.url())
                || info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain || info.errorCode() == kAborted)
                return;
            m_failedAddress = info.url().toString();
            load(m_failedPage);
        });
        // The failed address goes into the page as text, by the program's own
        // script (pages run none of theirs).
        connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (!ok || url() != m_failedPage)
                return;
            const QString quoted
                = QString::fromUtf8(QJsonDocument(QJsonArray{m_failedAddress}).toJson(QJsonDocument::Compact));
            runJavaScript(QStringLiteral("document.getElementById('address').textContent = %1[0];").arg(quoted),
                QWebEngineScript::ApplicationWorld);
        });
    }

    static bool isWebAddress(const QUrl &url)
    {
        return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        return isShippedPage(url) || isWebAddress(url);
    }

private:
    static constexpr int kAborted = -3; // a load stopped or refused on purpose
    QUrl m_failedPage;
    QString m_failedAddress;
};

// Links that ask for a new window open in the same view. Nothing dropped on it
// is taken, and its menu is the program's own.
class LinkView : public QWebEngineView
{
public:
    LinkView(QWidget *parent, const QUrl &failedPage)
        : QWebEngineView(parent)
    {
        setPage(new LinkPage(this, failedPage));
        setAcceptDrops(false);
        // Nothing is ever saved: a download the page asks for is cancelled.
        connect(page()->profile(), &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
    }

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType) override { return this; }

    // The engine draws into a child widget that takes drops of its own.
    void childEvent(QChildEvent *e) override
    {
        QWebEngineView::childEvent(e);
        if (e->added() && e->child()->isWidgetType()) {
            static_cast<QWidget *>(e->child())->setAcceptDrops(false);
            e->child()->installEventFilter(this);
        }
    }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            e->ignore();
            return true;
        default:
            return QWebEngineView::eventFilter(watched, e);
        }
    }

    void dragEnterEvent(QDragEnterEvent *e) override { e->ignore(); }
    void dragMoveEvent(QDragMoveEvent *e) override { e->ignore(); }
    void dropEvent(QDropEvent *e) override { e->ignore(); }

    void contextMenuEvent(QContextMenuEvent *e) override
    {
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        auto add = [this, menu](const QString &text, QWebEnginePage::WebAction action) {
            QAction *a = menu->addAction(text, this, [this, action] { triggerPageAction(action); });
            a->setEnabled(page()->action(action)->isEnabled());
            a->setObjectName(QString::number(int(action)));
            return a;
        };
        add(QCoreApplication::translate("Form4", "后退"), QWebEnginePage::Back);
        add(QCoreApplication::translate("Form4", "前进"), QWebEnginePage::Forward);
        add(QCoreApplication::translate("Form4", "重新加载"), QWebEnginePage::Reload);
        menu->addSeparator();
        add(QCoreApplication::translate("Form4", "复制"), QWebEnginePage::Copy);
        QAction *link = add(QCoreApplication::translate("Form4", "复制链接地址"), QWebEnginePage::CopyLinkToClipboard);
        const QWebEngineContextMenuRequest *request = lastContextMenuRequest();
        link->setEnabled(request && request->linkUrl().isValid());
        menu->popup(e->globalPos());
    }
};

// The view, with a plain message in its place should the engine fail.
class WebArea : public QWidget
{
public:
    WebArea(QWidget *parent, const QUrl &start, const QString &failure)
        : QWidget(parent)
        , m_stack(new QStackedLayout(this))
        , m_view(new LinkView(this, failedPageFor(start)))
        , m_start(start)
    {
        m_stack->setContentsMargins(0, 0, 0, 0);
        m_view->setObjectName(QStringLiteral("view"));
        auto *message = makeViewMessage(failure, this);
        m_stack->addWidget(m_view);
        m_stack->addWidget(message);
        connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this, message](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    m_stack->setCurrentWidget(message);
            });
        m_view->load(start);
    }

    // Still on its way to the start page, or there and nowhere else: no
    // other page shown, nothing to go back or forward to, the page process
    // running. Such an area is as good as a new one.
    QUrl start() const { return m_start; }

    bool isFresh() const
    {
        const int shown = m_view->page()->history()->count();
        return m_stack->currentWidget() == m_view && (shown == 0 || (shown == 1 && m_view->url() == m_start));
    }

private:
    QStackedLayout *m_stack;
    LinkView *m_view;
    QUrl m_start;
};

// The areas kept for the whole run, one for each start page (the links page
// in Chinese and in English), and the hidden widget that holds them between
// openings. All go before the application object does, and before the
// engine they need: post routines run last registered, first run.
struct KeptArea {
    QPointer<WebArea> area;
    bool inUse = false;
};
std::map<QString, KeptArea> keptAreas;
QPointer<QWidget> keptHolder;
int viewsMade = 0;

void dropKeptAreas()
{
    for (auto &[start, kept] : keptAreas)
        delete kept.area;
    keptAreas.clear();
    delete keptHolder;
}

} // namespace

class WebViewPlugin : public QObject, public WebViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SMITH_WEBVIEW_FACTORY_IID)
    Q_INTERFACES(smith::WebViewFactory)
public:
    QWidget *createView(QWidget *parent, const QUrl &start, const QString &failure) override
    {
        // Each new view costs the engine memory that it never gives back all
        // of (some 80 kB an opening, measured): the windows share one for
        // each start page while it still shows nothing but that page, so
        // that switching the language between openings makes no new view
        // either. One that has been elsewhere is replaced (it would keep its
        // history and show the old page until the start page is back), and
        // a second window open at the same time (never in the program) gets
        // one of its own.
        KeptArea &kept = keptAreas[start.toString()];
        if (kept.inUse && kept.area) {
            ++viewsMade;
            return new WebArea(parent, start, failure);
        }
        if (kept.area && !kept.area->isFresh())
            delete kept.area; // been elsewhere

        kept.inUse = true;
        if (!kept.area) {
            kept.area = new WebArea(parent, start, failure);
            ++viewsMade;
            static const bool dropAtEnd = (qAddPostRoutine(dropKeptAreas), true);
            Q_UNUSED(dropAtEnd);
            return kept.area;
        }
        kept.area->setParent(parent);
        return kept.area;
    }

    void releaseView(QWidget *view) override
    {
        for (auto &[start, kept] : keptAreas) {
            if (!view || view != kept.area)
                continue;
            if (!keptHolder)
                keptHolder = new QWidget;
            kept.area->setParent(keptHolder);
            kept.inUse = false;
        }
    }

    int viewsCreated() const override { return viewsMade; }
};

} // namespace smith

#include "webview_plugin.moc"
