/*
 * Builds the help window from a table of seven buttons and seven stacked text labels, every text
 * marked for translation in the Form7 context. The constructor lays the table out, then connects
 * each button CommandN to showTopic(N), which leaves LabelN the only visible label. Label1 is
 * created visible and the other six hidden, so the window opens on the first topic. The table is
 * built once and reused by every later window.
 */
#include "help.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace smith {

namespace {

// The help texts, one per panel of the main window. Every line ends with a
// carriage return and line feed, the last one too. Runs of spaces and the tabs
// after the step numbers are part of the texts.
const char *const kTopic1 = QT_TRANSLATE_NOOP("Form7",
    "一．阻抗导纳显示区功能：（为归一化的值）\r\n"
    "可以选择显示阻抗图或导纳图。\r\n"
    "可以实现阻抗导纳之间值的转换。\r\n"
    "如选择阻抗图，输入阻抗值或在图中选择对应点按计算可算出导纳值，模幅角，驻波系数；\r\n"
    "选择导纳图，输入导纳值或在图中选择对应点按计算可算出阻抗值，模幅角，驻波系数。\r\n");

// The second line holds two sentences joined by 23 spaces.
const char *const kTopic2 = QT_TRANSLATE_NOOP("Form7",
    "二．模数，幅角显示区：\r\n"
    "    可以通过输入的阻抗导纳的实虚比值得出幅角。"
    "                       "
    "可以通过输入的阻抗导纳的实虚平方和得出模。\r\n"
    "    输入模及幅角，按计算可算出阻抗导纳值和驻波系数。\r\n");

const char *const kTopic3 = QT_TRANSLATE_NOOP("Form7",
    "三．波形显示区：\r\n"
    "    通过点选驻波相位中计算结果，可求出驻波第一个电压节点dmin1、腹点位置dmax1，按显示波形，"
    "可显示电压波形。电压波形图中，标识出dmax1,dmin2,Vmax,Vmin参量，点击波形，"
    "由绿线可注明节点腹点位置\r\n");

const char *const kTopic4 = QT_TRANSLATE_NOOP("Form7",
    "四．传输线长度显示区：\r\n"
    "    输入传输线归一化长度，按计算可得输入阻抗经过传输线变换的等效阻抗值。\r\n");

const char *const kTopic5 = QT_TRANSLATE_NOOP("Form7",
    "五．单匹配显示区：\r\n"
    "    可以求出对应任意的负载使它匹配所需的导纳值以及它离ZL的距离。"
    "按计算键得有两个匹配点，其中LA，LB为ZL到并联回路的长度，bA，bB为并联入的值。\r\n");

// Step 4's formula runs on over two lines, the second without a number or tab; the quoted words
// are escaped quotes within the text.
const char *const kTopic6 = QT_TRANSLATE_NOOP("Form7",
    "六．双匹配显示区：\r\n"
    "    对使用任意间距的双匹配电路，可以求出对应任意的负载使它匹配的所需的两个并联支路的导纳值。"
    "先输入归一化的L，LAB。\r\n"
    "按如下步骤实现输出：（通过按\"下一步\"键进行）\r\n"
    "1．\tYL顺时转过归一化长度L得到的对应点YA及于YA等g圆G1。\r\n"
    "2．\tG=1的圆逆时针转转过归一化长度LAB作圆G2。\r\n"
    "3．\t作出盲区，同时判断YL1是否在盲区中。如在则显示\"盲区无法匹配\"，如不在则继续作\"下一步\"。\r\n"
    "4．\t作出G1与G2的交点为在A点的等效阻抗，Y A1＝YA+jbA1, \r\n"
    "Y A2＝YA+jbA2 。\r\n"
    "5．\t再将Y A1，Y A2转到G＝1的圆上得Y B1，Y B2 ，bB1, bB2为Y B1，Y B2虚部的相反数。\r\n"
    "6．\t同时输出bA1 、bB1和bA2 、bB2两组匹配值。\r\n");

// The second line is sixteen spaces.
const char *const kTopic7 = QT_TRANSLATE_NOOP("Form7",
    "七．传输线连接点反射系数及阻抗显示区：\r\n"
    "                \r\n"
    "输入：\r\n"
    "输入角a，传输线三段的相对介电常数，输入电压幅度，及中间段传输线的长kz2d的值。\r\n"
    "输出：\r\n"
    "按计算键显示出B（0－）和C（d－）处的反射系数和负载阻抗值Z（0－），\r\n"
    "Z（d－）。\r\n");

// A function-local static, built on the first call and shared by every Form7 made after it.
const std::vector<LayoutRow> &form7Layout()
{
    using K = Kind;
    static const std::vector<LayoutRow> table = {
        {"Label8", K::Label, nullptr, QT_TRANSLATE_NOOP("Form7", "有什么能帮您的吗？"), 480, 120, 1890, 210},
        {"Command1", K::Button, nullptr, QT_TRANSLATE_NOOP("Form7", "阻抗与导纳"), 120, 600, 1095, 300},
        {"Command2", K::Button, nullptr, QT_TRANSLATE_NOOP("Form7", "模与幅角"), 1200, 600, 1095, 300},
        {"Command3", K::Button, nullptr, QT_TRANSLATE_NOOP("Form7", "波形显示"), 2280, 600, 1095, 300},
        {"Command4", K::Button, nullptr, QT_TRANSLATE_NOOP("Form7", "输入阻抗"), 3360, 600, 1095, 300},
        {"Command5", K::Button, nullptr, QT_TRANSLATE_NOOP("Form7", "单匹配"), 4440, 600, 1095, 300},
        {"Command6", K::Button, nullptr, QT_TRANSLATE_NOOP("Form7", "双匹配"), 5520, 600, 1095, 300},
        {"Command7", K::Button, nullptr, QT_TRANSLATE_NOOP("Form7", "多层介质"), 6600, 600, 1095, 300},
        // The topics lie on top of one another; each wraps to its own width.
        {"Label1", K::Label, nullptr, kTopic1, 360, 960, 5655, 1695, {}, Wrap},
        {"Label2", K::Label, nullptr, kTopic2, 360, 960, 5775, 855, {}, Wrap | Hidden},
        {"Label3", K::Label, nullptr, kTopic3, 360, 960, 5655, 975, {}, Wrap | Hidden},
        {"Label4", K::Label, nullptr, kTopic4, 360, 960, 5895, 855, {}, Wrap | Hidden},
        {"Label5", K::Label, nullptr, kTopic5, 360, 960, 5655, 735, {}, Wrap | Hidden},
        {"Label6", K::Label, nullptr, kTopic6, 360, 960, 6015, 2535, {}, Wrap | Hidden},
        {"Label7", K::Label, nullptr, kTopic7, 360, 960, 6255, 1935, {}, Wrap | Hidden},
    };
    return table;
}

} // namespace

Form7::Form7(Form1 &form1)
    : SecondaryWindow(form1, "Form7", QT_TRANSLATE_NOOP("Form7", "帮助"), 7785, 3840)
{
    // The layout must be built first: the loop below finds the buttons by the names this table
    // gives them.
    build(form7Layout());
    for (int n = 1; n <= 7; ++n) {
        // The name is handed to get as a C string, as the literal names are elsewhere; the
        // temporary byte array lasts to the end of the statement, so the pointer stays valid for
        // the lookup.
        auto *button = get<QPushButton>(QStringLiteral("Command%1").arg(n).toUtf8().constData());
        // n is captured by value, so each button keeps its own topic number; with the window as
        // context, Qt drops the connection when the window is deleted.
        connect(button, &QPushButton::clicked, this, [this, n] { showTopic(n); });
    }
}

void Form7::showTopic(int n)
{
    // Each label is found by name on every call; an n outside 1..7, such as 0, hides all seven,
    // while showTopic(3) shows Label3 and hides the rest.
    for (int i = 1; i <= 7; ++i)
        control(QStringLiteral("Label%1").arg(i))->setVisible(i == n);
}

} // namespace smith
