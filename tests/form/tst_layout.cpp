// The twip layout: which tables it refuses, and where it places controls at
// each size of a scalable window.
#include "form1.h"
#include "layout.h"

#include <QLabel>
#include <QtTest>

using namespace smith;

// Registers LayoutTable with Qt's meta-type system. Without it, QTest::addColumn<LayoutTable> and
// QFETCH in the faults test do not compile.
Q_DECLARE_METATYPE(smith::LayoutTable)

namespace {

// A window of 3000 × 1500 twips (200 × 100 pixels at scale 1) with a frame and
// a label inside it.
const LayoutTable kSmall = {
    {"Frame1", Kind::Frame, nullptr, nullptr, 300, 150, 1500, 900},
    {"Label1", Kind::Label, "Frame1", "1.5", 150, 150, 600, 300},
};

// A bar of a fixed height across the top of the window, as a menu bar is.
class Bar : public QWidget
{
public:
    using QWidget::QWidget;
    // A fixed height of 20 pixels. In the "below a bar" row, a 400 × 220 window leaves 400 × 200
    // under the bar, which is scale 2. The frame's top of 10 pixels at scale 1 becomes 20, and the
    // bar's 20 moves it down to 40.
    QSize sizeHint() const override { return {100, 20}; }
};

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test function, so every font size and line height measured below
    // comes from the substituted fonts.
    void initTestCase() { installFontSubstitutions(); }

    // Each row gives a table and the exact messages expected, in order. An empty list means the
    // table is accepted as it stands.
    void faults_data()
    {
        QTest::addColumn<LayoutTable>("table");
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("a sound table") << kSmall << QStringList();
        QTest::newRow("the main window's table") << form1Layout() << QStringList();
        // Two rows with one name give a single message, not one per row.
        QTest::newRow("a name used twice") << LayoutTable{{"Label1", Kind::Label, nullptr, "a", 0, 0, 10, 10},
            {"Label1", Kind::Label, nullptr, "b", 0, 0, 10, 10}}
                                           << QStringList{"Label1: the name is used twice"};
        QTest::newRow("a parent no row names") << LayoutTable{{"Label1", Kind::Label, "Frame9", "a", 0, 0, 10, 10}}
                                               << QStringList{"Label1: no earlier row is its parent Frame9"};
        // A parent must come before its child. A row further down with the parent's name does not
        // count, and the message is the same as for a parent no row names.
        QTest::newRow("a parent named after its child")
            << LayoutTable{{"Label1", Kind::Label, "Frame1", "a", 0, 0, 10, 10},
                   {"Frame1", Kind::Frame, nullptr, nullptr, 0, 0, 100, 100}}
            << QStringList{"Label1: no earlier row is its parent Frame1"};
        // A button named as a parent is refused even though its row exists and comes first.
        QTest::newRow("a button as a parent") << LayoutTable{{"Command1", Kind::Button, nullptr, "a", 0, 0, 100, 100},
            {"Label1", Kind::Label, "Command1", "b", 0, 0, 10, 10}}
                                              << QStringList{"Label1: its parent Command1 holds no controls"};
        QTest::newRow("a text box that is a button") << LayoutTable{{"Text1", Kind::Button, nullptr, "a", 0, 0, 10, 10}}
                                                     << QStringList{"Text1: the name does not fit its kind"};
        QTest::newRow("a row without a name")
            << LayoutTable{{"", Kind::Label, nullptr, "a", 0, 0, 10, 10}} << QStringList{"a row without a name"};
        // Both faults of one row are reported, the name's fault before the parent's. The
        // comparison depends on that order.
        QTest::newRow("two faults in one row")
            << LayoutTable{{"Label1", Kind::Frame, "Frame1", nullptr, 0, 0, 10, 10}}
            << QStringList{"Label1: the name does not fit its kind", "Label1: no earlier row is its parent Frame1"};
    }
    // QCOMPARE on two QStringLists compares length, order and text, so an extra, missing or
    // reordered message fails the row.
    void faults()
    {
        QFETCH(LayoutTable, table);
        QFETCH(QStringList, faults);
        QCOMPARE(layoutFaults(table), faults);
    }

    // kSmall is 3000 × 1500 twips, or 200 × 100 pixels at scale 1, 15 twips a pixel. The scale is
    // the smaller of width / 200 and height / 100, and the spare room is split evenly on both
    // sides. The label's rectangle is relative to the frame, so it takes no offset.
    void placesAtEverySize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("natural size") << QSize(200, 100) << false << 1.0 << QRect(20, 10, 100, 60)
                                      << QRect(10, 10, 40, 20) << 12;
        QTest::newRow("one and a half") << QSize(300, 150) << false << 1.5 << QRect(30, 15, 150, 90)
                                        << QRect(15, 15, 60, 30) << 18;
        // 600 × 200 gives min(3, 2) = 2, so the content is 400 × 200, and (600 − 400) / 2 = 100
        // pixels go to each side. The frame's x is 20 × 2 + 100 = 140.
        QTest::newRow("wider: space left and right")
            << QSize(600, 200) << false << 2.0 << QRect(140, 20, 200, 120) << QRect(20, 20, 80, 40) << 24;
        // 200 × 300 gives min(1, 3) = 1 and (300 − 100) / 2 = 100 pixels above, so the frame's y
        // is 10 + 100 = 110.
        QTest::newRow("taller: space above and below")
            << QSize(200, 300) << false << 1.0 << QRect(20, 110, 100, 60) << QRect(10, 10, 40, 20) << 12;
        // 2000 × 1000 would be scale 10, but the scale stops at 8. The content is 1600 × 800,
        // offset by 200 and 100, so the frame lands at 20 × 8 + 200 = 360 and 10 × 8 + 100 = 180,
        // and the 12-pixel font becomes 96.
        QTest::newRow("beyond the largest scale")
            << QSize(2000, 1000) << false << 8.0 << QRect(360, 180, 800, 480) << QRect(80, 80, 320, 160) << 96;
        QTest::newRow("below a bar") << QSize(400, 220) << true << 2.0 << QRect(40, 40, 200, 120)
                                     << QRect(20, 20, 80, 40) << 24;
    }
    // The layout is built before the window is made scalable, and the bar is set after both. The
    // window must be exposed before it is resized, and QTRY_COMPARE waits until the new size has
    // been applied.
    void placesAtEverySize()
    {
        QFETCH(QSize, window);
        QFETCH(bool, bar);
        QFETCH(double, scale);
        QFETCH(QRect, frame);
        QFETCH(QRect, label);
        QFETCH(int, fontPixels);
        QWidget w;
        setupWindow(&w, "Small", "小", 3000, 1500, QColor(192, 192, 192));
        // buildLayout returns the created controls keyed by their table names, which the checks
        // below look up.
        const auto controls = buildLayout(&w, kSmall);
        makeScalable(&w);
        if (bar)
            setTopBar(&w, new Bar(&w));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(window);
        QTRY_COMPARE(w.size(), window);
        QCOMPARE(scaleOf(&w), scale);
        QCOMPARE(controls.value("Frame1")->geometry(), frame);
        QCOMPARE(controls.value("Label1")->geometry(), label);
        // The label's font pixel size follows the scale: 12 at scale 1, 18 at 1.5, 24 at 2.
        QCOMPARE(controls.value("Label1")->font().pixelSize(), fontPixels);
        // The table's rectangle stays what it was, whatever the scale.
        QCOMPARE(twipsOf(controls.value("Label1")), (TwipRect{150, 150, 600, 300}));
    }

    // A control deleted with the window still open leaves the layout working;
    // a control no table placed has no twip rectangle.
    void controlsComeAndGo()
    {
        QWidget w;
        setupWindow(&w, "Small", "小", 3000, 1500, QColor(192, 192, 192));
        const auto controls = buildLayout(&w, kSmall);
        makeScalable(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The label is destroyed while the table still has a row for it. The resize below must go
        // on without it.
        delete controls.value("Label1");
        // A child no table placed: the layout leaves its geometry as it was set and keeps no twips
        // for it.
        auto *loose = new QWidget(&w);
        loose->setGeometry(1, 2, 3, 4);
        w.resize(400, 200);
        // 400 × 200 is scale 2, so the frame's 20, 10, 100, 60 pixels at scale 1 double.
        QTRY_COMPARE(controls.value("Frame1")->geometry(), QRect(40, 20, 200, 120));
        QCOMPARE(loose->geometry(), QRect(1, 2, 3, 4));
        QVERIFY(!TwipLayout::of(&w)->twipsOf(loose));
        // With both table controls gone, the layout must still choose a scale: 200 × 100 brings it
        // back to 1.
        delete controls.value("Frame1");
        w.resize(200, 100);
        QTRY_COMPARE(scaleOf(&w), 1.0);
    }

    // A wrapped label ends its lines where its text does (CR LF or LF, as the
    // help texts have them), besides wrapping at its width: two short lines
    // are twice one line's height.
    void wrappedLabelKeepsItsLineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << "一．阻抗 导纳" << 1;
        QTest::newRow("CR LF") << "一．阻抗\r\n导纳" << 2;
        QTest::newRow("LF") << "一．阻抗\n导纳" << 2;
        QTest::newRow("numbered steps") << "1．\t阻抗\r\n2．\t导纳\r\n3．\t模" << 3;
    }
    void wrappedLabelKeepsItsLineEnds()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QWidget w;
        setupWindow(&w, "Help", "帮助", 6000, 3000, QColor(192, 192, 192));
        // The row takes a C string, so the UTF-8 bytes are held in a named QByteArray that lives
        // as long as the table.
        const QByteArray caption = text.toUtf8();
        const LayoutTable table = {{"Label1", Kind::Label, nullptr, caption.constData(), 0, 0, 6000, 3000, {}, Wrap}};
        auto *label = qobject_cast<QLabel *>(buildLayout(&w, table).value("Label1"));
        QVERIFY(label);
        const QByteArray one = QByteArray("一．阻抗");
        const LayoutTable single = {{"Label1", Kind::Label, nullptr, one.constData(), 0, 0, 6000, 3000, {}, Wrap}};
        // A second window, built the same way, gives the height of one line at the same width to
        // compare against.
        QWidget v;
        setupWindow(&v, "Help", "帮助", 6000, 3000, QColor(192, 192, 192));
        auto *oneLine = qobject_cast<QLabel *>(buildLayout(&v, single).value("Label1"));
        // The heights match only if no line wraps at 400 pixels, so the height counts the line
        // ends alone.
        QCOMPARE(label->heightForWidth(400), lines * oneLine->heightForWidth(400));
    }
};

// QTEST_MAIN supplies main, which runs each private slot with its _data rows. The moc include is
// needed because TestLayout, declared with Q_OBJECT, lives in this .cpp file.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
