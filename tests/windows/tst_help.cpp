// The help window's texts, byte for byte, and how they sit in the window.
#include "form1.h"
#include "help.h"

#include <QLabel>
#include <QtTest>

using namespace smith;

namespace {

// A run of n ASCII spaces, as the texts have for indents and gaps.
QString spaces(int n) { return QString(n, QLatin1Char(' ')); }

// A text as the window holds it: each line ended by CR LF, the last one too.
QByteArray lines(const QStringList &ls)
{
    // Each line gets CR LF, the last one too, so {"a"} gives "a\r\n" and {} gives an empty array.
    QByteArray out;
    for (const QString &l : ls)
        out += l.toUtf8() + "\r\n";
    return out;
}

const QString tab = QStringLiteral("\t");

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void textsAreExact_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("expected");

        // Each row names a label by its object name and gives its text as UTF-8 bytes.
        QTest::newRow("topic 1 impedance and admittance")
            << "Label1"
            << lines({"一．阻抗导纳显示区功能：（为归一化的值）", "可以选择显示阻抗图或导纳图。",
                   "可以实现阻抗导纳之间值的转换。",
                   "如选择阻抗图，输入阻抗值或在图中选择对应点按计算可算出导纳值，模幅角，驻波系数；",
                   "选择导纳图，输入导纳值或在图中选择对应点按计算可算出阻抗值，模幅角，驻波系数。"});
        QTest::newRow("topic 2 modulus and angle")
            << "Label2"
            << lines({"二．模数，幅角显示区：",
                   spaces(4) + "可以通过输入的阻抗导纳的实虚比值得出幅角。" + spaces(23)
                       + "可以通过输入的阻抗导纳的实虚平方和得出模。",
                   spaces(4) + "输入模及幅角，按计算可算出阻抗导纳值和驻波系数。"});
        QTest::newRow("topic 3 waveform")
            << "Label3"
            << lines({"三．波形显示区：",
                   spaces(4)
                       + "通过点选驻波相位中计算结果，可求出驻波第一个电压节点dmin1、腹点位置dmax1，"
                         "按显示波形，可显示电压波形。电压波形图中，标识出dmax1,dmin2,Vmax,Vmin参量，"
                         "点击波形，由绿线可注明节点腹点位置"});
        QTest::newRow("topic 4 line length")
            << "Label4"
            << lines({"四．传输线长度显示区：",
                   spaces(4) + "输入传输线归一化长度，按计算可得输入阻抗经过传输线变换的等效阻抗值。"});
        QTest::newRow("topic 5 single stub")
            << "Label5"
            << lines({"五．单匹配显示区：",
                   spaces(4)
                       + "可以求出对应任意的负载使它匹配所需的导纳值以及它离ZL的距离。按计算键得有两个匹配点，"
                         "其中LA，LB为ZL到并联回路的长度，bA，bB为并联入的值。"});
        QTest::newRow("topic 6 double stub")
            << "Label6"
            << lines({"六．双匹配显示区：",
                   spaces(4)
                       + "对使用任意间距的双匹配电路，可以求出对应任意的负载使它匹配的所需的两个并联支路的导纳值。"
                         "先输入归一化的L，LAB。",
                   "按如下步骤实现输出：（通过按\"下一步\"键进行）",
                   "1．" + tab + "YL顺时转过归一化长度L得到的对应点YA及于YA等g圆G1。",
                   "2．" + tab + "G=1的圆逆时针转转过归一化长度LAB作圆G2。",
                   "3．" + tab
                       + "作出盲区，同时判断YL1是否在盲区中。如在则显示\"盲区无法匹配\"，如不在则继续作\"下一步\"。",
                   "4．" + tab + "作出G1与G2的交点为在A点的等效阻抗，Y A1＝YA+jbA1, ", "Y A2＝YA+jbA2 。",
                   "5．" + tab + "再将Y A1，Y A2转到G＝1的圆上得Y B1，Y B2 ，bB1, bB2为Y B1，Y B2虚部的相反数。",
                   "6．" + tab + "同时输出bA1 、bB1和bA2 、bB2两组匹配值。"});
        QTest::newRow("topic 7 layered dielectric")
            << "Label7"
            << lines({"七．传输线连接点反射系数及阻抗显示区：", spaces(16), "输入：",
                   "输入角a，传输线三段的相对介电常数，输入电压幅度，及中间段传输线的长kz2d的值。", "输出：",
                   "按计算键显示出B（0－）和C（d－）处的反射系数和负载阻抗值Z（0－），", "Z（d－）。"});
    }

    void textsAreExact()
    {
        QFETCH(QString, label);
        QFETCH(QByteArray, expected);
        Lesson lesson;
        Form1 form1{lesson};
        Form7 form7(form1);
        auto *l = form7.findChild<QLabel *>(label);
        QVERIFY(l);
        // Comparing QStrings shows the two texts on failure; the byte comparison below also
        // catches a difference QString would hide in its own form, such as different line endings.
        QCOMPARE(l->text(), QString::fromUtf8(expected)); // readable on failure
        QCOMPARE(l->text().toUtf8(), expected);
        // The label must not be set to rich text, which would lay the text out as markup.
        QCOMPARE(l->textFormat() == Qt::RichText, false);
    }

    // Every topic wraps inside its own width and its last line ends inside the
    // window's client area (topic 六 is the tallest).
    void textsFitTheWindow()
    {
        Lesson lesson;
        Form1 form1{lesson};
        Form7 form7(form1);
        for (int n = 1; n <= 7; ++n) {
            auto *l = form7.findChild<QLabel *>(QStringLiteral("Label%1").arg(n));
            QVERIFY(l->wordWrap());
            // heightForWidth gives the height the wrapped text needs at the label's current width.
            const int needed = l->heightForWidth(l->width());
            // The label's top plus the height it needs must not pass the bottom of the window.
            QVERIFY2(l->y() + needed <= form7.height(),
                qPrintable(QStringLiteral("Label%1 needs %2 px from %3, the window is %4 px high")
                               .arg(n)
                               .arg(needed)
                               .arg(l->y())
                               .arg(form7.height())));
        }
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
