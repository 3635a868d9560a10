// The links window: its own page shown by the web view from the plugin, the
// address box that drives nothing, and the plain message when there is no view.
#include "form1.h"
#include "links.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include <unistd.h>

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

// Restores an environment variable when it goes out of scope.
class EnvGuard
{
public:
    explicit EnvGuard(const char *name)
        : m_name(name)
        , m_set(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
    }
    ~EnvGuard()
    {
        if (m_set)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_set;
    QByteArray m_value;
};

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    // These run before any web engine starts in this process.
    void rootWithSandboxKeepsTheEngineOff()
    {
        if (::geteuid() != 0)
            QSKIP("not running as root: the sandbox allows the engine");
        EnvGuard sandbox("QTWEBENGINE_DISABLE_SANDBOX"), flags("QTWEBENGINE_CHROMIUM_FLAGS");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        QString why;
        QVERIFY(engineRefusedBySandbox(&why));
        QVERIFY(!why.isEmpty());
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        QVERIFY(!engineRefusedBySandbox(nullptr));
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QVERIFY(!engineRefusedBySandbox(nullptr));
    }

    void missingPluginLeavesAPlainMessage()
    {
        QTemporaryDir empty;
        QString why;
        QCOMPARE(loadWebViewFactory({empty.path()}, &why), nullptr);
        QVERIFY(!why.isEmpty());

        Form1 form1;
        auto *form4 = new Form4(form1, nullptr, why);
        form4->open();
        QVERIFY(QTest::qWaitForWindowExposed(form4));
        auto *message = form4->findChild<QLabel *>("message");
        QVERIFY(message && message->isVisible());
        QVERIFY(message->text().startsWith(QStringLiteral("网页浏览组件无法运行")));
        QVERIFY(message->text().contains(why));
        QCOMPARE(form4->findChild<QWebEngineView *>(), nullptr);
        QCOMPARE(form4->findChild<QComboBox *>("cboAddress")->currentText(), Form4::defaultAddress());
        // The hand-off still works.
        QVERIFY(!form1.isEnabled());
        form4->close();
        QVERIFY(form1.isEnabled());
    }

    void showsItsOwnPage()
    {
        QVERIFY2(!webViewPluginFolders().isEmpty(), "no folders to look in");
        Form1 form1;
        auto *form4 = new Form4(form1);
        QPointer<Form4> guard(form4);
        auto *view = form4->findChild<QWebEngineView *>();
        QVERIFY2(view, "the web view plugin did not load");
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        form4->open();
        QVERIFY(QTest::qWaitForWindowExposed(form4));
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 60000);
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(view->url(), QUrl(Form4::defaultAddress()));
        QCOMPARE(view->title(), QStringLiteral("Smith圆图相关链接"));
        QTRY_VERIFY_WITH_TIMEOUT(showsText(view), 30000);

        // The page lists its references as ordinary web links.
        QVariant links;
        bool done = false;
        view->page()->runJavaScript(
            QStringLiteral("Array.from(document.links).map(a => a.href).filter(h => h.startsWith('https://')).length"),
            [&](const QVariant &v) {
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
        QCOMPARE(view->url(), QUrl(Form4::defaultAddress()));
        QCOMPARE(address->count(), 0);

        // A link opens inside the view; without a network it ends on the
        // view's own error page, and the window goes on.
        finished.clear();
        view->page()->runJavaScript(QStringLiteral("document.links[0].click()"));
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 60000);
        QCOMPARE(view->url().host(), QStringLiteral("en.wikipedia.org"));
        QVERIFY(view->isVisible());
        QVERIFY(!form4->findChild<QLabel *>("message")->isVisible());

        form4->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
        QVERIFY(form1.isEnabled());
    }

    // The page process ending abnormally (here made to crash on purpose)
    // leaves the plain message in the browser area; the window goes on.
    void pageProcessEndingLeavesAPlainMessage()
    {
        Form1 form1;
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
};

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
