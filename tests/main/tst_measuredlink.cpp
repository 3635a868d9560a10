// Form1 and the design window together: a measured-data file dropped on Form1
// opens the design window with it, and a point sent from the design window is
// typed into Form1 and converted there as the student would.
#include "answering_prompter.h"
#include "app.h"
#include "designwindow.h"
#include "smithchartview.h"
#include "form1.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace smith;

class TestMeasuredLink : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<App> app;

    QString loadFile() const { return m_home.filePath("load.s1p"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
        QFile f(loadFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# MHz S RI R 50\n90 0.2 -0.3\n100 0.1 -0.2\n110 0 0.1\n");
    }
    void init()
    {
        app = std::make_unique<App>();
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
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app->form1(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app->form1(), &drop);
        DesignWindow *w = app->designWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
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
        QTest::newRow("impedance-chart-1+j1")
            << false << 1.0 << 1.0
            << QStringList{"1", "1", "0.5", "-0.5", "0.447213595499958", "1.10714871779409", "2.61803398874989"};
        QTest::newRow("admittance-chart-1+j1")
            << true << 1.0 << 1.0
            << QStringList{"1", "1", "0.5", "-0.5", "0.447213595499958", "1.10714871779409", "2.61803398874989"};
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
        QVERIFY(app->sendToForm1(r, x).isEmpty());
        QVERIFY(f.Option1->isChecked());
        const QStringList got = {f.Text1->text(), f.Text2->text(), f.Text3->text(), f.Text4->text(), f.Text5->text(),
            f.Text6->text(), f.Label10->text()};
        QCOMPARE(got, fields);
        QCOMPARE(f.lesson.pointState, PointState::Picked);
        // The single-stub procedure runs on it.
        f.Command7->click();
        QVERIFY(f.Label15->isEnabled());
    }

    // While a secondary window holds Form1, nothing is written.
    void refusedWhileFormWaits()
    {
        Form1 &f = *app->form1();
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
