// The about window: caption and version line in place before it is drawn, the
// background picture from the top-left corner, clipped by the window. And the
// web engine stays out of the process while only the other windows are used.
#include "about.h"
#include "form1.h"
#include "help.h"

#include <QFile>

#include <QLabel>
#include <QtTest>

using namespace smith;

namespace {

// Records the caption and version line at the window's first paint.
class FirstPaint : public QObject
{
public:
    QString caption, version;
    bool seen = false;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !seen) {
            auto *w = static_cast<QWidget *>(o);
            seen = true;
            caption = w->windowTitle();
            version = w->findChild<QLabel *>("lblVersion")->text();
        }
        return false;
    }
};

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void captionAndVersionBeforeFirstPaint()
    {
        Lesson lesson;
        Form1 form1{lesson};
        auto *about = new FrmAbout(form1);
        FirstPaint probe;
        about->installEventFilter(&probe);
        about->open();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QTRY_VERIFY(probe.seen);
        QCOMPARE(probe.caption, QStringLiteral("关于 Smith圆图演示"));
        QCOMPARE(probe.version, QStringLiteral("版本 1.1.2"));
        about->close();
    }

    void backgroundFromTheTopLeftCorner()
    {
        Lesson lesson;
        Form1 form1{lesson};
        FrmAbout about(form1);
        const QImage picture(QStringLiteral(":/art/about.jpg"));
        QVERIFY(!picture.isNull());
        // The picture is larger than the window, which shows its top-left part.
        QVERIFY(picture.width() > about.width() && picture.height() > about.height());
        const QImage shown = about.grab().toImage();
        // Points clear of the labels and the icon.
        const int w = about.width(), h = about.height();
        for (const QPoint p : {QPoint(0, 0), QPoint(5, h - 2), QPoint(w - 2, h - 2), QPoint(w - 2, 3)})
            QCOMPARE(QColor(shown.pixel(p)), QColor(picture.pixel(p)));
    }

    void iconIsTheProgramIcon()
    {
        Lesson lesson;
        Form1 form1{lesson};
        FrmAbout about(form1);
        const QPixmap icon = about.findChild<QLabel *>("picIcon")->pixmap();
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.toImage(), programIcon().pixmap(32, 32).toImage());
    }

    // At twice the size, the picture and the icon grow with the window.
    void followsTheWindowScale()
    {
        Lesson lesson;
        Form1 form1{lesson};
        FrmAbout about(form1);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        setScale(&about, 2.0);
        QTRY_COMPARE(scaleOf(&about), 2.0);
        const QImage picture(QStringLiteral(":/art/about.jpg"));
        const QImage shown = about.grab().toImage();
        for (const QPoint p : {QPoint(3, 3), QPoint(5, 150), QPoint(340, 150), QPoint(340, 5)}) {
            const QColor want(picture.pixel(p)), got(shown.pixel(p * 2));
            QVERIFY2(std::abs(want.red() - got.red()) + std::abs(want.green() - got.green())
                        + std::abs(want.blue() - got.blue())
                    < 24,
                qPrintable(QStringLiteral("at %1,%2: %3 shown, %4 in the picture")
                               .arg(p.x())
                               .arg(p.y())
                               .arg(got.name(), want.name())));
        }
        QCOMPARE(about.findChild<QLabel *>("picIcon")->pixmap().size(), QSize(64, 64));
    }

    void webEngineStaysUnloaded()
    {
        Lesson lesson;
        Form1 form1{lesson};
        auto *about = new FrmAbout(form1);
        about->open();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        about->close();
        auto *help = new Form7(form1);
        help->open();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        help->close();
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("WebEngine"));
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
