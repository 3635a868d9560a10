// The main window at several scales: the layout grows uniformly below the menu
// bar, which keeps its own height, the chart is drawn at the new size, and a
// point on the chart reads the same at any scale.
#include "app.h"
#include "canvas.h"
#include "form1.h"
#include "layout.h"

#include <QMenuBar>
#include <QtTest>

using namespace smith;

class TestScaling : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        app = std::make_unique<App>();
        app->start();
        QTest::mouseClick(app->form6()->Picture1, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(QTest::qWaitForWindowExposed(app->form1()));
    }
    void cleanup() { app.reset(); }

    // The menu bar's height: the laid-out controls lie that far down.
    static int bar(const Form1 *f) { return f->menuBar->height(); }

    // Resized beyond the keys' largest step, the window grows but its content
    // stays at 8x, centred in it.
    void contentCappedAtLargestScale()
    {
        Form1 *f = app->form1();
        f->resize(792 * 10, 573 * 10);
        QCOMPARE(scaleOf(f), kLargestScale);
        const QRect canvas = f->Picture1->geometry();
        const int side = int(std::lround(twipsOf(f->Picture1).width * kLargestScale / 15));
        QCOMPARE(canvas.width(), side);
        const QPoint offset((f->width() - int(792 * kLargestScale)) / 2, (f->height() - int(573 * kLargestScale)) / 2);
        const int left = int(std::lround(twipsOf(f->Picture1).left * kLargestScale / 15));
        QVERIFY(std::abs(canvas.left() - (left + offset.x())) <= 1);
        QCOMPARE(f->Picture1->penWidth(), 8);
    }

    void layoutScalesUniformly_data()
    {
        QTest::addColumn<double>("factor");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("3") << 3.0;
    }
    void layoutScalesUniformly()
    {
        QFETCH(double, factor);
        Form1 *f = app->form1();
        setScale(f, factor);
        QCOMPARE(scaleOf(f), factor);
        // The menu bar keeps its natural height across the whole width.
        QCOMPARE(f->menuBar->geometry(), QRect(0, 0, f->width(), f->menuBar->sizeHint().height()));
        QCOMPARE(f->size(), QSize(int(std::lround(792 * factor)), int(std::lround(573 * factor)) + bar(f)));
        for (const LayoutRow &s : form1Layout()) {
            QWidget *w = f->control(QString::fromUtf8(s.name));
            if (qobject_cast<Canvas *>(w->parentWidget()))
                continue; // marker labels sit on their canvas points
            const int top = s.parent ? 0 : bar(f);
            const QRect expected(int(std::lround(s.left * factor / 15)), int(std::lround(s.top * factor / 15)) + top,
                int(std::lround(s.width * factor / 15)), int(std::lround(s.height * factor / 15)));
            QCOMPARE(w->geometry(), expected);
            QCOMPARE(w->font().pixelSize(), int(std::lround(s.font.points * 96 / 72 * factor)));
        }
        QCOMPARE(f->Picture1->penWidth(), std::max(1, int(std::lround(factor))));
    }

    void letterboxKeepsTheAspectRatio()
    {
        Form1 *f = app->form1();
        f->resize(1600, 573 + bar(f));
        QCOMPARE(scaleOf(f), 1.0);
        // The spare width is split evenly on both sides.
        QCOMPARE(f->Picture1->geometry().topLeft(), QPoint(8 + (1600 - 792) / 2, 80 + bar(f)));
    }

    void zoomKeys_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<double>("to");
        const int ctrl = Qt::ControlModifier, keypad = Qt::ControlModifier | Qt::KeypadModifier;
        QTest::newRow("Ctrl+= zooms in") << 1.0 << int(Qt::Key_Equal) << ctrl << 1.25;
        QTest::newRow("Ctrl++ zooms in") << 1.0 << int(Qt::Key_Plus) << ctrl << 1.25;
        QTest::newRow("Ctrl+- zooms out") << 1.0 << int(Qt::Key_Minus) << ctrl << 0.8;
        QTest::newRow("Ctrl and keypad + zooms in") << 1.0 << int(Qt::Key_Plus) << keypad << 1.25;
        QTest::newRow("Ctrl and keypad - zooms out") << 1.0 << int(Qt::Key_Minus) << keypad << 0.8;
        QTest::newRow("Ctrl+0 returns to the natural size") << 2.0 << int(Qt::Key_0) << ctrl << 1.0;
        QTest::newRow("Ctrl+- stops at half size") << 0.5 << int(Qt::Key_Minus) << ctrl << 0.5;
    }
    void zoomKeys()
    {
        QFETCH(double, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(double, to);
        Form1 *f = app->form1();
        setScale(f, from);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        // The key as the user presses it, with the focus in a text box.
        f->Text1->setFocus();
        QTest::keyClick(f->Text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The window is resized to whole pixels: the factor follows to within one.
        QCOMPARE(f->size(), QSize(int(std::lround(792 * to)), int(std::lround(573 * to)) + bar(f)));
        QVERIFY2(std::fabs(scaleOf(f) - to) < 1.0 / 573, qPrintable(QString::number(scaleOf(f))));
    }

    void trackingReadsTheSameAtEveryScale_data()
    {
        QTest::addColumn<double>("factor");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("3") << 3.0;
    }
    void trackingReadsTheSameAtEveryScale()
    {
        QFETCH(double, factor);
        Form1 *f = app->form1();
        setScale(f, factor);
        // A real pointer event at the pixel of the chart point (3750, 1250).
        Canvas *c = f->Picture1;
        const QPointF pixel = c->toPixel(3750, 1250);
        QMouseEvent move(QEvent::MouseMove, pixel, c->mapToGlobal(pixel), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c, &move);
        QCOMPARE(f->Text5->text(), QStringLiteral("0.707106781186547"));
        QCOMPARE(f->Text6->text(), QStringLiteral("0.785398163397448"));
        QCOMPARE(f->Text1->text(), QStringLiteral("1"));
        QCOMPARE(f->Text2->text(), QStringLiteral("2"));
        // The marker drawn at that point shows there at this size.
        QCOMPARE(c->pixelAt(3750 + 30, 1250), QColor(Qt::white));
    }

private:
    std::unique_ptr<App> app;
};

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
