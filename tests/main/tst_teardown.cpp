// The program's windows end in any order without a window outliving the one
// it refers to: Form1 deleted while its secondary or the design window is
// open, the application object destroyed with windows open or closing.
#include "app.h"
#include "designwindow.h"
#include "smithchartview.h"
#include "form1.h"
#include "form6.h"

#include <QPointer>
#include <QtTest>

#include <memory>

using namespace smith;

class TestTeardown : public QObject
{
    Q_OBJECT
private slots:
    void windowsGoBeforeForm1_data()
    {
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<bool>("closeSecondary");
        QTest::addColumn<bool>("design");
        QTest::addColumn<bool>("form1First");
        QTest::newRow("Form1 deleted, a secondary window open") << true << false << false << true;
        QTest::newRow("Form1 deleted, a secondary window just closed") << true << true << false << true;
        QTest::newRow("Form1 deleted, the design window open") << false << false << true << true;
        QTest::newRow("Form1 deleted, both open") << true << false << true << true;
        QTest::newRow("program ended, a secondary window open") << true << false << false << false;
        QTest::newRow("program ended, a secondary window just closed") << true << true << false << false;
        QTest::newRow("program ended, the design window open") << false << false << true << false;
        QTest::newRow("program ended, both open") << true << false << true << false;
    }
    void windowsGoBeforeForm1()
    {
        QFETCH(bool, secondary);
        QFETCH(bool, closeSecondary);
        QFETCH(bool, design);
        QFETCH(bool, form1First);
        auto app = std::make_unique<App>();
        app->start();
        QTest::mouseClick(app->form6()->Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        QPointer<Form1> form1 = app->form1();
        QVERIFY(form1->isVisible());
        QPointer<QWidget> about, designWindow;
        if (design) {
            app->showDesign();
            designWindow = app->designWindow();
            QVERIFY(designWindow && designWindow->isVisible());
        }
        if (secondary) {
            form1->Command9->click(); // "关于"
            about = form1->secondary();
            QVERIFY(about && about->isVisible());
            if (closeSecondary) {
                QVERIFY(about->close());
                // Closed, it waits for the event loop to delete it.
                QVERIFY(about);
            }
        }
        if (form1First) {
            delete form1.data();
            QVERIFY(!about);
            QVERIFY(!designWindow);
        }
        app.reset();
        QVERIFY(!form1);
        QVERIFY(!about);
        QVERIFY(!designWindow);
    }

    // Closed on the splash, before Form1 was ever shown.
    void endsOnTheSplash()
    {
        auto app = std::make_unique<App>();
        app->start();
        QPointer<Form6> splash = app->form6();
        QPointer<Form1> form1 = app->form1();
        QVERIFY(splash && splash->isVisible());
        app.reset();
        QVERIFY(!splash);
        QVERIFY(!form1);
    }
};

QTEST_MAIN(TestTeardown)
#include "tst_teardown.moc"
