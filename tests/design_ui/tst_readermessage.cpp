// The readers' messages as a window shows them: in the Chinese interface their
// fixed parts in Chinese, the file names, line numbers and the file's own text
// kept; in the English interface the readers' own words. Qt's own dialogs
// speak the interface's language too.
#include "language.h"
#include "readermessage.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

using namespace smith;

class TestReaderMessage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setInterfaceLanguage(QStringLiteral("zh_CN")); }

    void chinese_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("a Touchstone line") << "/data/a b.s1p:5: expected 3 numbers on this line, found 2"
                                           << "/data/a b.s1p 第 5 行：这一行应有 3 个数，实有 2 个";
        QTest::newRow("a quoted token") << "x.s2p:12: \"1,5\" is not a number"
                                        << "x.s2p 第 12 行：\"1,5\" 不是数字";
        QTest::newRow("a keyword of the file") << "x.s2p:3: [Number of Ports] \"two\" is not a positive whole number"
                                               << "x.s2p 第 3 行：[Number of Ports] \"two\" 不是正整数";
        QTest::newRow("the file itself") << "/tmp/dir: is a folder, not a Touchstone file"
                                         << "/tmp/dir：是文件夹，不是 Touchstone 文件";
        QTest::newRow("a design's field") << "d.json: element 2, \"value\": must be a positive number"
                                          << "d.json：第 2 个元件，\"value\"：必须是正数";
        QTest::newRow("a design's JSON")
            << "d.json: not a design file: line 4, column 7: expected ',' or '}', found 'x'"
            << "d.json：不是设计文件：第 4 行第 7 列：应为',' 或 '}'，却是'x'";
        QTest::newRow("a type in a field") << "d.json: \"frequency\", \"stop\": must be a number, not a string"
                                           << "d.json：\"frequency\"，\"stop\"：必须是数，而不是字符串";
        QTest::newRow("a measured port") << "m.s2p: port 3 does not exist (the file has 2 ports)"
                                         << "m.s2p：端口 3 不存在（文件只有 2 个端口）";
        // A text no form knows is shown as it is, never lost.
        QTest::newRow("unknown") << "x.s1p: something new"
                                 << "x.s1p: something new";
    }
    void chinese()
    {
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        QCOMPARE(readerMessage(english), chinese);
        setInterfaceLanguage(QStringLiteral("en"));
        QCOMPARE(readerMessage(english), english);
    }

    // Qt's own buttons in the interface's language, switching with it.
    void qtsOwnTexts()
    {
        auto cancel = [] {
            QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel);
            return box.button(QDialogButtonBox::Cancel)->text();
        };
        QCOMPARE(cancel(), QStringLiteral("取消"));
        setInterfaceLanguage(QStringLiteral("en"));
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        setInterfaceLanguage(QStringLiteral("zh_CN"));
        QCOMPARE(cancel(), QStringLiteral("取消"));
    }
};

QTEST_MAIN(TestReaderMessage)
#include "tst_readermessage.moc"
