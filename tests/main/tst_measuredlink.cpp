// Form1 and the design window together: a measured-data file dropped on Form1
// opens the design window with it, and a point sent from the design window is
// typed into Form1 and converted there as the student would.
#include "answering_prompter.h"
#include "app.h"
#include "designwindow.h"
#include "smithchartview.h"
#include "form1.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QUndoStack>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace smith;

// Each test builds a fresh App in init, clicks past the splash and waits for Form1 to be exposed;
// cleanup destroys the App, so no window or design carries over from one test to the next.
class TestMeasuredLink : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<App> app;

    // The measured-load file written in initTestCase; its path is good only while m_home, the
    // temporary directory, exists.
    QString loadFile() const { return m_home.filePath("load.s1p"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Set before any App is made, so that on platforms that read these variables the program's
        // settings and data go into the temporary directory.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
        QFile f(loadFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A Touchstone one-port file: frequencies in MHz, S parameters as real and imaginary
        // pairs, a 50 ohm reference, and three data lines, which the drop test counts as three
        // frequencies.
        f.write("# MHz S RI R 50\n90 0.2 -0.3\n100 0.1 -0.2\n110 0 0.1\n");
    }
    void init()
    {
        app = std::make_unique<App>();
        // The prompter's list of warnings may already hold entries from earlier tests, so
        // sendToDesign counts it before acting and checks only what was added.
        app->setPrompter(&testing::answeringPrompter());
        app->start();
        QTest::mouseClick(app->form6()->Picture1, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(QTest::qWaitForWindowExposed(app->form1()));
    }
    void cleanup() { app.reset(); }

    void dropOnForm1OpensTheDesignWindow()
    {
        QVERIFY(!app->designWindow());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(loadFile())});
        // The enter event must be accepted first; a window that refuses the enter never gets a
        // drop during a real drag.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app->form1(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app->form1(), &drop);
        DesignWindow *w = app->designWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // The measured file is read after the drop returns, so the check polls until reading is
        // done.
        QTRY_VERIFY(!w->document()->readingMeasured());
        const auto *m = std::get_if<design::MeasuredLoad>(&w->document()->design().load);
        QVERIFY(m);
        QCOMPARE(m->samples->frequencies.size(), std::size_t(3));
        // Form1 itself is as it was.
        QCOMPARE(app->form1()->Text1->text(), QString("1"));
        QVERIFY(app->form1()->isEnabled());
    }

    // Typed and converted by Command1 in the impedance chart, whichever chart
    // was shown, and held for the stub procedures.
    void sendToForm1_data()
    {
        QTest::addColumn<bool>("admittanceChart");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<QStringList>("fields"); // Text1 .. Text6, Label10
        // For z = 1 + j1: y = 1/z = 0.5 − j0.5; Γ = (z − 1)/(z + 1) = 0.2 + j0.4, so |Γ| = √0.2 ≈
        // 0.4472 at atan(2) ≈ 1.1071 rad; VSWR = (1 + |Γ|)/(1 − |Γ|) ≈ 2.618.
        QTest::newRow("impedance-chart-1+j1")
            << false << 1.0 << 1.0
            << QStringList{"1", "1", "0.5", "-0.5", "0.447213595499958", "1.10714871779409", "2.61803398874989"};
        // Same fields as the impedance row, because sending switches Form1 back to the impedance
        // chart (Option1) before converting.
        QTest::newRow("admittance-chart-1+j1")
            << true << 1.0 << 1.0
            << QStringList{"1", "1", "0.5", "-0.5", "0.447213595499958", "1.10714871779409", "2.61803398874989"};
        // For z = 2: y = 0.5, Γ = 1/3 at angle 0, and VSWR = 2.
        QTest::newRow("impedance-chart-2")
            << false << 2.0 << 0.0 << QStringList{"2", "0", "0.5", "0", "0.333333333333333", "0", "2"};
    }

    void sendToForm1()
    {
        QFETCH(bool, admittanceChart);
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(QStringList, fields);
        Form1 &f = *app->form1();
        if (admittanceChart)
            f.Option2->click();
        QCOMPARE(f.admittanceChart(), admittanceChart);
        // An empty string means the point was taken; otherwise it holds the reason for refusing,
        // as in refusedWhileFormWaits.
        QVERIFY(app->sendToForm1(r, x).isEmpty());
        QVERIFY(f.Option1->isChecked());
        const QStringList got = {f.Text1->text(), f.Text2->text(), f.Text3->text(), f.Text4->text(), f.Text5->text(),
            f.Text6->text(), f.Label10->text()};
        QCOMPARE(got, fields);
        QCOMPARE(f.lesson.pointState, PointState::Picked);
        // The single-stub procedure runs on it.
        f.Command7->click();
        // Command7 starts the single-stub procedure; Label15 being enabled shows that it ran on
        // the sent point.
        QVERIFY(f.Label15->isEnabled());
    }

    // The other way: Form1's held point z becomes the design's load R + jX =
    // z·Z0 in one undo step, the design window opening with it; the open
    // circuit, no point held and an amplifier are refused and change nothing.
    void sendToDesign_data()
    {
        QTest::addColumn<QString>("point"); // "held" 0.5 - j0.8, "open" Γ = 1 held, "free" none held
        QTest::addColumn<double>("z0");     // 0: no design window before
        QTest::addColumn<bool>("amplifier");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("message");
        // With no design window the default Z0 of 50 ohm applies: 0.5 × 50 = 25 and −0.8 × 50 =
        // −40.
        QTest::newRow("held, window opened") << "held" << 0.0 << false << true << 25.0 << -40.0 << "";
        // 0.5 × 75 = 37.5 and −0.8 × 75 = −60.
        QTest::newRow("held, 75 ohm design") << "held" << 75.0 << false << true << 37.5 << -60.0 << "";
        QTest::newRow("open circuit") << "open" << 0.0 << false << false << 0.0 << 0.0
                                      << "这一点是开路点（Γ = 1），阻抗为无穷大，不能作为负载。";
        QTest::newRow("open circuit, window open") << "open" << 50.0 << false << false << 0.0 << 0.0
                                                   << "这一点是开路点（Γ = 1），阻抗为无穷大，不能作为负载。";
        QTest::newRow("no point held") << "free" << 50.0 << false << false << 0.0 << 0.0
                                       << "圆图上没有选定的点：先在圆图上单击（或按空格键）选定一点，再发送。";
        QTest::newRow("an amplifier")
            << "held" << 50.0 << true << false << 0.0 << 0.0
            << "打开的是放大器设计，它没有可替换的负载：先新建或打开一个匹配设计，再从主窗口发送。";
    }
    void sendToDesign()
    {
        QFETCH(QString, point);
        QFETCH(double, z0);
        QFETCH(bool, amplifier);
        QFETCH(bool, taken);
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(QString, message);
        Form1 &f = *app->form1();
        QAction *send = f.findChild<QAction *>(QStringLiteral("actionSendToDesign"));
        QVERIFY(send);
        QVERIFY(f.menuTools->actions().contains(send));
        if (z0 > 0) {
            app->showDesign();
            DesignDocument &doc = *app->designWindow()->document();
            design::Design d = doc.design();
            d.z0 = z0;
            // The Z0 change is itself an undo step; marking the stack clean afterwards means
            // isModified later reflects only the send.
            QVERIFY(doc.changeDesign(d, QStringLiteral("Z0")));
            doc.undoStack()->setClean();
            if (amplifier)
                doc.newAmplifier();
        }
        if (point == "held") {
            QVERIFY(app->sendToForm1(0.5, -0.8).isEmpty());
        } else if (point == "open") {
            // |Γ| = 1 at angle 0 is the open circuit; pointState is forced to Picked after
            // Command2 so that the refusal comes from Γ = 1 and not from having no point held.
            f.Text5->setText(QStringLiteral("1"));
            f.Text6->setText(QStringLiteral("0"));
            f.Command2->click();
            f.lesson.pointState = PointState::Picked;
        }
        QCOMPARE(f.lesson.pointPicked(), point != "free");
        const QString text1 = f.Text1->text();
        const int warnings = int(testing::answeringPrompter().warnings().size());
        // Undo count and design are taken before sending, to show that a refusal leaves both
        // unchanged.
        const int steps = app->designWindow() ? app->designWindow()->document()->undoStack()->count() : 0;
        const auto before
            = app->designWindow() ? std::optional(app->designWindow()->document()->design()) : std::nullopt;
        send->trigger();
        // Sending to the design never rewrites Form1's fields, whether it is taken or refused.
        QCOMPARE(f.Text1->text(), text1);
        DesignWindow *w = app->designWindow();
        if (!taken) {
            const QStringList said = testing::answeringPrompter().warnings();
            // Each refusal adds exactly one warning, and the last warning is the expected message.
            QCOMPARE(int(said.size()), warnings + (amplifier ? 1 : 1));
            QCOMPARE(said.last(), message);
            // A refusal never opens the design window; one exists only when the row opened it
            // beforehand.
            QCOMPARE(bool(w), z0 > 0);
            if (w) {
                QCOMPARE(w->document()->undoStack()->count(), steps);
                if (!amplifier)
                    QVERIFY(w->document()->design() == *before);
                QCOMPARE(w->document()->isAmplifier(), amplifier);
            }
            return;
        }
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // The new load arrives as a single undo step on top of what was there.
        QCOMPARE(w->document()->undoStack()->count(), steps + 1);
        const auto *load = std::get_if<design::ImpedanceLoad>(&w->document()->design().load);
        QVERIFY(load);
        QVERIFY(std::abs(load->r - r) < 1e-9);
        QVERIFY(std::abs(load->x - x) < 1e-9);
        QVERIFY(w->document()->isModified());
    }

    // While a secondary window holds Form1, nothing is written.
    void refusedWhileFormWaits()
    {
        Form1 &f = *app->form1();
        // The help window holds Form1 disabled while it is open; sendToForm1 then returns a
        // reason, and the fields keep their start values 1 and 0.
        f.Command3->click(); // 帮助
        QVERIFY(!f.isEnabled());
        const QString why = app->sendToForm1(2, 1);
        QVERIFY(!why.isEmpty());
        QCOMPARE(f.Text1->text(), QString("1"));
        QCOMPARE(f.Text2->text(), QString("0"));
    }
};

QTEST_MAIN(TestMeasuredLink)
#include "tst_measuredlink.moc"
