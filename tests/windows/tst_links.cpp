// The links window with its web view: its own page shown, the address box that
// drives nothing, links opening inside the view, the plain message when the
// page process ends.
#include "form1.h"
#include "links.h"

#include <QComboBox>
#include <QLabel>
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

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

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
