// The main window's own area (below its menu bar) against pictures of it taken
// before the window had a menu bar: every pixel of the laid-out controls and
// the chart stays what it was.
//
// SMITH_UPDATE_REFERENCE=DIR writes the pictures taken into DIR instead of
// comparing them (to make new references, on purpose only).
#include "app.h"
#include "form1.h"
#include "form6.h"
#include "layout.h"

#include <QMenuBar>
#include <QtTest>

using namespace smith;

class TestForm1Client : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A caret that does not blink is drawn the same in every picture.
        QApplication::setCursorFlashTime(0);
    }
    void init()
    {
        app = std::make_unique<App>();
        app->start();
        QTest::mouseClick(app->form6()->Picture1, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(QTest::qWaitForWindowExposed(app->form1()));
    }
    void cleanup()
    {
        if (QWidget *w = QApplication::activePopupWidget())
            w->close();
        app.reset();
    }

    void clientAreaUnchanged_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("opened");
        QTest::newRow("start-up") << "form1_startup.png"
                                  << "";
        QTest::newRow("disabled while the about window is open") << "form1_disabled.png"
                                                                 << "Command9";
    }
    void clientAreaUnchanged()
    {
        QFETCH(QString, reference);
        QFETCH(QString, opened);
        Form1 *f = app->form1();
        if (!opened.isEmpty()) {
            QTest::mouseClick(f->control(opened), Qt::LeftButton);
            QVERIFY(!f->isEnabled());
        }
        QCoreApplication::processEvents();
        const auto *bar = f->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
        const int top = bar ? bar->height() : 0;
        const QSize natural(792, 573);
        QCOMPARE(f->size(), natural + QSize(0, top));
        const QImage shown = f->grab(QRect(QPoint(0, top), natural)).toImage().convertToFormat(QImage::Format_RGB32);

        const QByteArray update = qgetenv("SMITH_UPDATE_REFERENCE");
        if (!update.isEmpty()) {
            QVERIFY(shown.save(QDir(QString::fromLocal8Bit(update)).filePath(reference)));
            QSKIP("reference written");
        }
        const QImage expected
            = QImage(QStringLiteral(SMITH_TEST_DATA "/") + reference).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!expected.isNull(), qPrintable(reference));
        QCOMPARE(shown.size(), expected.size());
        int differ = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != expected.pixel(x, y) && differ++ == 0)
                    first = QPoint(x, y);
        QVERIFY2(differ == 0,
            qPrintable(
                QStringLiteral("%1 pixels differ, the first at (%2, %3)").arg(differ).arg(first.x()).arg(first.y())));
    }

private:
    std::unique_ptr<App> app;
};

QTEST_MAIN(TestForm1Client)
#include "tst_form1_client.moc"
