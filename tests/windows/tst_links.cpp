// The links window with its web view: its own page shown, the address box that
// drives nothing, links opening inside the view, the program's own page for a
// load that failed, every other kind of address, drops and downloads refused,
// the short menu, the plain message when the page process ends.
#include "form1.h"
#include "language.h"
#include "links.h"
#include "webview_factory.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>

using namespace smith;

namespace {

// True once the view has drawn something dark (text) on its page.
bool showsText(QWidget *view)
{
    const QImage img = view->grab().toImage();
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (qGray(img.pixel(x, y)) < 100)
                return true;
    return false;
}

const char *const kUnreachable = "https://smithchart.invalid/page";

// What a script returns in the page, as text.
QString script(QWebEngineView *view, const QString &code)
{
    QString out;
    bool done = false;
    view->page()->runJavaScript(code, QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
        out = v.toString();
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        return QStringLiteral("(no answer)");
    return out;
}

// Runs a script in the page as the program does (pages run none of their own).
void inPage(QWebEngineView *view, const QString &code)
{
    view->page()->runJavaScript(code, QWebEngineScript::ApplicationWorld);
}

// A links window opened with its page shown.
struct OpenLinks {
    Lesson lesson;
    Form1 form1{lesson};
    QPointer<Form4> form4 = new Form4(form1);
    QWebEngineView *view = form4->findChild<QWebEngineView *>();

    bool ready()
    {
        if (!view)
            return false;
        form4->open();
        if (!QTest::qWaitForWindowExposed(form4))
            return false;
        const QString title
            = englishInterface() ? QStringLiteral("Smith Chart Links") : QStringLiteral("Smith圆图相关链接");
        return QTest::qWaitFor([this, title] { return view->title() == title; }, 60000);
    }
    ~OpenLinks()
    {
        if (form4)
            form4->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void showsItsOwnPage()
    {
        QVERIFY2(!webViewPluginFolders().isEmpty(), "no folders to look in");
        Lesson lesson;
        Form1 form1{lesson};
        auto *form4 = new Form4(form1);
        QPointer<Form4> guard(form4);
        auto *view = form4->findChild<QWebEngineView *>();
        QVERIFY2(view, "the web view plugin did not load");
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        form4->open();
        QVERIFY(QTest::qWaitForWindowExposed(form4));
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 60000);
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(view->url(), QUrl(Form4::pageAddress()));
        QCOMPARE(view->title(), QStringLiteral("Smith圆图相关链接"));
        QTRY_VERIFY_WITH_TIMEOUT(showsText(view), 30000);

        // The page lists its references as ordinary web links.
        QVariant links;
        bool done = false;
        view->page()->runJavaScript(
            QStringLiteral("Array.from(document.links).map(a => a.href).filter(h => h.startsWith('https://')).length"),
            QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
                links = v;
                done = true;
            });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QVERIFY(links.toInt() >= 4);

        // At twice the window's size the page is zoomed alike.
        const int naturalWidth = view->width();
        setScale(form4, 2.0);
        QTRY_COMPARE(scaleOf(form4), 2.0);
        QCOMPARE(view->zoomFactor(), 2.0);
        QVERIFY(view->width() > naturalWidth * 3 / 2);
        setScale(form4, 1.0);
        QTRY_COMPARE(view->zoomFactor(), 1.0);

        // An address typed into the box, then Enter: nothing else happens.
        QSignalSpy started(view, &QWebEngineView::loadStarted);
        auto *address = form4->findChild<QComboBox *>("cboAddress");
        address->lineEdit()->clear();
        QTest::keyClicks(address->lineEdit(), QStringLiteral("https://example.org/"));
        QTest::keyClick(address->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(started.count(), 0);
        QCOMPARE(view->url(), QUrl(Form4::pageAddress()));
        QCOMPARE(address->count(), 0);

        // A link opens inside the view; an address that cannot be reached ends
        // on the program's own page, in Chinese, with the address and a way back.
        inPage(view,
            QStringLiteral("document.links[0].href = '%1'; document.links[0].click()")
                .arg(QLatin1String(kUnreachable)));
        const bool failedShown
            = QTest::qWaitFor([&] { return view->url().path() == QStringLiteral("/links/failed.html"); }, 20000);
        if (qEnvironmentVariableIsSet("SMITH_LINKS_SNAPSHOT")) { // a look at the page shown
            QTest::qWait(failedShown ? 2000 : 0);
            form4->grab().save(qEnvironmentVariable("SMITH_LINKS_SNAPSHOT"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(view->url().path(), QStringLiteral("/links/failed.html"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("无法打开网页"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(script(view, QStringLiteral("document.getElementById('address').textContent")),
            QString::fromLatin1(kUnreachable), 30000);
        QVERIFY(view->isVisible());
        QVERIFY(!form4->findChild<QLabel *>("message")->isVisible());
        inPage(view, QStringLiteral("document.getElementById('back').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), QUrl(Form4::pageAddress()), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Smith圆图相关链接"), 30000);

        form4->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
        QVERIFY(form1.isEnabled());
    }

    // Addresses that are neither the program's pages nor the web, asked for by
    // the page itself: the view stays on its page and nothing runs.
    void refusesOtherAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("local file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("data") << QStringLiteral("data:text/html,<title>data</title>");
        QTest::newRow("engine page") << QStringLiteral("chrome://version");
        QTest::newRow("view-source") << QStringLiteral("view-source:qrc:/links/index.html");
    }
    void refusesOtherAddresses()
    {
        QFETCH(QString, address);
        OpenLinks w;
        QVERIFY2(w.ready(), "the links page did not show");
        QSignalSpy started(w.view, &QWebEngineView::loadStarted);
        inPage(w.view, QStringLiteral("location.href = '%1'").arg(address));
        // The navigation would have started by the time a second script runs.
        QTest::qWait(1500);
        QCOMPARE(script(w.view, QStringLiteral("location.href")), Form4::pageAddress());
        QCOMPARE(w.view->url(), QUrl(Form4::pageAddress()));
        QCOMPARE(w.view->title(), QStringLiteral("Smith圆图相关链接"));
        QCOMPARE(started.count(), 0);
    }

    // Pages run no scripts of their own: a javascript: address, from a link
    // on the page or loaded into the view, runs nothing; neither does the
    // page's own script.
    void runsNoPageScripts()
    {
        OpenLinks w;
        QVERIFY2(w.ready(), "the links page did not show");
        QVERIFY(!w.view->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
        inPage(w.view,
            QStringLiteral("var a = document.createElement('a'); a.id = 'js';"
                           "a.href = \"javascript:document.title = 'script'\"; a.textContent = 'js';"
                           "document.body.appendChild(a); a.click();"));
        w.view->load(QUrl(QStringLiteral("javascript:document.title = 'script'; void 0")));
        w.view->page()->runJavaScript(QStringLiteral("document.title = 'script'"));
        QTest::qWait(1500);
        QCOMPARE(w.view->title(), QStringLiteral("Smith圆图相关链接"));
        QCOMPARE(w.view->url(), QUrl(Form4::pageAddress()));
    }

    // A local page dragged from another program onto the view is not taken.
    void takesNoDrops()
    {
        OpenLinks w;
        QVERIFY2(w.ready(), "the links page did not show");
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("page.html"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>dropped</title></head><body>dropped</body></html>");
        file.close();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(page)});
        QList<QWidget *> targets{w.view};
        targets += w.view->findChildren<QWidget *>();
        for (QWidget *target : targets) {
            const QPoint at = target->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QVERIFY2(!enter.isAccepted(), qPrintable(target->metaObject()->className()));
            QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
            QVERIFY2(!drop.isAccepted(), qPrintable(target->metaObject()->className()));
        }
        QVERIFY(!w.view->page()->settings()->testAttribute(QWebEngineSettings::NavigateOnDropEnabled));
        QVERIFY(!w.view->page()->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
        QTest::qWait(1500);
        QCOMPARE(w.view->url(), QUrl(Form4::pageAddress()));
        QCOMPARE(w.view->title(), QStringLiteral("Smith圆图相关链接"));
    }

    // A download the page asks for is cancelled and writes nothing.
    void refusesDownloads()
    {
        OpenLinks w;
        QVERIFY2(w.ready(), "the links page did not show");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("downloads"));
        QWebEngineProfile *profile = w.view->page()->profile();
        const QString savedPath = profile->downloadPath();
        profile->setDownloadPath(folder);
        QList<QWebEngineDownloadRequest *> requests;
        auto connection = QObject::connect(
            profile, &QWebEngineProfile::downloadRequested, [&](QWebEngineDownloadRequest *d) { requests << d; });
        w.view->page()->download(QUrl(Form4::pageAddress()), QStringLiteral("links.html"));
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(requests.first()->state(), QWebEngineDownloadRequest::DownloadCancelled, 30000);
        QTest::qWait(500);
        QVERIFY(!QFileInfo::exists(folder));
        QObject::disconnect(connection);
        profile->setDownloadPath(savedPath);
    }

    // The view's menu: back, forward, reload, copy and copy link, in Chinese.
    void shortChineseMenu()
    {
        OpenLinks w;
        QVERIFY2(w.ready(), "the links page did not show");
        // A right click on the page, as the engine reports it.
        QWidget *page = w.view->focusProxy() ? w.view->focusProxy() : w.view;
        const QPoint at = page->rect().center();
        QTest::mousePress(page, Qt::RightButton, {}, at);
        QTest::mouseRelease(page, Qt::RightButton, {}, at);
        QMenu *menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = w.view->findChild<QMenu *>()) != nullptr, 30000);
        QTRY_VERIFY(menu->isVisible());
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(texts, QStringList({"后退", "前进", "重新加载", "复制", "复制链接地址"}));
        menu->close();
    }

    // The page process ending abnormally (here made to crash on purpose)
    // leaves the plain message in the browser area; the window goes on.
    void pageProcessEndingLeavesAPlainMessage()
    {
        Lesson lesson;
        Form1 form1{lesson};
        auto *form4 = new Form4(form1);
        auto *view = form4->findChild<QWebEngineView *>();
        QVERIFY2(view, "the web view plugin did not load");
        form4->open();
        QVERIFY(QTest::qWaitForWindowExposed(form4));
        view->load(QUrl(QStringLiteral("chrome://crash")));
        auto *message = form4->findChild<QLabel *>("message");
        QTRY_VERIFY_WITH_TIMEOUT(message->isVisible(), 60000);
        QVERIFY(message->text().startsWith(QStringLiteral("网页浏览组件无法运行")));
        QVERIFY(!view->isVisible());
        QCOMPARE(form4->findChild<QComboBox *>("cboAddress")->currentText(), Form4::defaultAddress());
        form4->close();
        QVERIFY(form1.isEnabled());
    }

    // In English the window opens the English links page, and a load that
    // failed ends on the English page with the address and the way back; the
    // next opening in Chinese has the Chinese page again.
    void englishPages()
    {
        setInterfaceLanguage(QStringLiteral("en"));
        {
            OpenLinks w;
            QVERIFY2(w.ready(), "the English links page did not show");
            QCOMPARE(w.view->url(), QUrl(QStringLiteral("qrc:/links/index_en.html")));
            QCOMPARE(w.form4->windowTitle(), QStringLiteral("Links"));
            inPage(w.view,
                QStringLiteral("document.links[0].href = '%1'; document.links[0].click()")
                    .arg(QLatin1String(kUnreachable)));
            QTRY_COMPARE_WITH_TIMEOUT(w.view->url().path(), QStringLiteral("/links/failed_en.html"), 60000);
            QTRY_COMPARE_WITH_TIMEOUT(w.view->title(), QStringLiteral("The page cannot be opened"), 30000);
            QTRY_COMPARE_WITH_TIMEOUT(script(w.view, QStringLiteral("document.getElementById('address').textContent")),
                QString::fromLatin1(kUnreachable), 30000);
            inPage(w.view, QStringLiteral("document.getElementById('back').click()"));
            QTRY_COMPARE_WITH_TIMEOUT(w.view->url(), QUrl(QStringLiteral("qrc:/links/index_en.html")), 30000);
        }
        {
            OpenLinks w; // fresh on the English page, kept for the next opening
            QVERIFY2(w.ready(), "the English links page did not show again");
        }
        setInterfaceLanguage(QStringLiteral("zh_CN"));
        OpenLinks w;
        QVERIFY2(w.ready(), "the Chinese links page did not come back");
        QCOMPARE(w.view->url(), QUrl(QStringLiteral("qrc:/links/index.html")));
    }

    // Opened and closed many times with the language switched in between,
    // the window makes no new view (each would cost the engine memory it
    // never gives back all of: some 80 kB an opening).
    void manyOpeningsAcrossLanguages()
    {
        NoViewReason why;
        WebViewFactory *factory = loadWebViewFactory(webViewPluginFolders(), &why);
        QVERIFY2(factory, qPrintable(why.told()));
        const auto openAndClose = [](int times) {
            for (int i = 0; i < times; ++i) {
                setInterfaceLanguage(i % 2 ? QStringLiteral("en") : QStringLiteral("zh_CN"));
                OpenLinks w;
                QVERIFY(w.view);
                w.form4->open();
                QCoreApplication::processEvents();
            }
        };
        openAndClose(4);
        const int views = factory->viewsCreated();
        openAndClose(60);
        QCOMPARE(factory->viewsCreated(), views);
        setInterfaceLanguage(QStringLiteral("zh_CN"));
    }

    // The view outlives its window and comes back with the next one while it
    // shows nothing but the links page; one that has been elsewhere, or whose
    // page process ended, gives way to a new one at the links page.
    void reopensAtItsPage()
    {
        QPointer<QWebEngineView> browsed;
        {
            OpenLinks w;
            QVERIFY2(w.ready(), "the links page did not show");
            browsed = w.view;
            inPage(w.view,
                QStringLiteral("document.links[0].href = '%1'; document.links[0].click()")
                    .arg(QLatin1String(kUnreachable)));
            QTRY_COMPARE_WITH_TIMEOUT(w.view->url().path(), QStringLiteral("/links/failed.html"), 60000);
        }
        QVERIFY2(browsed, "the view went with its window");
        QVERIFY(!browsed->isVisible());

        QPointer<QWebEngineView> kept;
        {
            OpenLinks w;
            QVERIFY2(w.ready(), "the links page did not show again");
            QVERIFY(w.view != browsed);
            QVERIFY(!w.view->history()->canGoBack());
            kept = w.view;
        }
        {
            OpenLinks w;
            QCOMPARE(w.view, kept.data());
            QVERIFY2(w.ready(), "the kept view did not show the links page");
            QCOMPARE(w.view->url(), QUrl(Form4::pageAddress()));
            QVERIFY(!w.view->history()->canGoBack());
            QTRY_VERIFY_WITH_TIMEOUT(showsText(w.view), 30000);
            w.view->load(QUrl(QStringLiteral("chrome://crash")));
            QTRY_VERIFY_WITH_TIMEOUT(w.form4->findChild<QLabel *>("message")->isVisible(), 60000);
        }

        OpenLinks w;
        QVERIFY(w.view != kept);
        QVERIFY2(w.ready(), "the links page did not show after the page process ended");
        QVERIFY(w.view->isVisible());
        QVERIFY(!w.form4->findChild<QLabel *>("message")->isVisible());
    }
};

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
