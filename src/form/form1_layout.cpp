// The layout of the main window, one row a control (twips).
#include "form1.h"

namespace smith {

namespace {
// QRgb values are 0xAARRGGBB, so all three colours here are fully opaque; kNavy has only a blue
// component of 0x40 and is the title label's text colour.
constexpr QRgb kNavy = 0xff000040;
constexpr QRgb kWhite = 0xffffffff;
// kWhite is the marker labels' text colour and kBlack the background of the opaque ones.
// buildLayout treats a zero foreground as no colour given, so the 0xff alpha is what keeps kBlack
// nonzero.
constexpr QRgb kBlack = 0xff000000;
// These are shared fonts for rows whose font differs from the window's default; a row with {}
// takes Font{}. Sizes such as 10.5 compile under brace initialisation, so the point field holds
// fractions.
const Font kSong12{"宋体", 12};
const Font kSong105{"宋体", 10.5};
const Font kKai105{"楷体_GB2312", 10.5};
// kMarker is used only by the three canvas marker rows A, B and C. Those rows are also Hidden,
// Transparent and Fit, so they stay invisible until shown and shrink to their one letter.
const Font kMarker{"宋体", 9, true};
} // namespace

// Returns Form1's control table, built on the first call and kept for the program's life; every
// string in it is a literal, so the rows' pointers never dangle. Coordinates are twips (1440 to
// the inch) relative to the row's parent widget. For example, Option1 at 240,480 inside Frame1,
// which sits at 5160,480, lands at 5400,960 in the window.
const std::vector<LayoutRow> &form1Layout()
{
    using K = Kind;
    // Rows are built in order, and layoutFaults requires each parent row to come earlier and to be
    // a frame or canvas, so the frames and Picture1 stand in the top-level block before their
    // children. Each name's prefix must match its kind. Captions wrapped in QT_TRANSLATE_NOOP are
    // only marked for extraction under the Form1 context, and buildLayout translates them with the
    // window's object name as context, so that name must stay Form1. Unmarked strings such as
    // "+j", "dmax" and text boxes' starting values are not extracted and show as written.
    static const std::vector<LayoutRow> table = {
        // Top level.
        {"Label48", K::Label, nullptr, QT_TRANSLATE_NOOP("Form1", "Smith圆图演示"), 240, 360, 4695, 855, {"宋体", 36},
            None, kNavy},
        {"Picture1", K::Canvas, nullptr, nullptr, 120, 1200, 5000, 5000},
        {"Frame1", K::Frame, nullptr, nullptr, 5160, 480, 3135, 2535},
        {"Frame5", K::Frame, nullptr, nullptr, 5160, 3120, 3135, 1815},
        {"Command2", K::Button, nullptr, QT_TRANSLATE_NOOP("Form1", "计算"), 5400, 4440, 1095, 255},
        {"Frame6", K::Frame, nullptr, nullptr, 5160, 5040, 3135, 1575},
        {"Check1", K::Check, nullptr, QT_TRANSLATE_NOOP("Form1", "鼠标跟踪"), 5760, 7080, 1215, 255, kKai105, Checked},
        {"Frame2", K::Frame, nullptr, nullptr, 5160, 6720, 3135, 1455},
        {"Frame3", K::Frame, nullptr, nullptr, 8400, 480, 3135, 2535},
        {"Frame4", K::Frame, nullptr, nullptr, 8400, 3120, 3135, 3015},
        {"Frame7", K::Frame, nullptr, nullptr, 8400, 6360, 3135, 1815},
        {"Frame8", K::Frame, nullptr, nullptr, 120, 6240, 4935, 1935},

        // Frame1: impedance and admittance, chart mode.
        {"Option1", K::Option, "Frame1", QT_TRANSLATE_NOOP("Form1", "阻抗图"), 240, 480, 975, 255, {}, Checked},
        {"Label1", K::Label, "Frame1", QT_TRANSLATE_NOOP("Form1", "归一化阻抗值"), 1440, 510, 1215, 255},
        {"Text1", K::Text, "Frame1", "1", 240, 840, 1095, 270},
        {"Label4", K::Label, "Frame1", "+j ", 1440, 840, 255, 255, kSong12},
        {"Text2", K::Text, "Frame1", "0", 1800, 840, 1095, 270},
        {"Option2", K::Option, "Frame1", QT_TRANSLATE_NOOP("Form1", "导纳图"), 240, 1200, 975, 255},
        {"Label3", K::Label, "Frame1", QT_TRANSLATE_NOOP("Form1", "归一化导纳值"), 1440, 1230, 1215, 255},
        {"Text3", K::Text, "Frame1", "1", 240, 1560, 1095, 270},
        {"Label2", K::Label, "Frame1", "+j ", 1440, 1560, 255, 255, kSong12},
        {"Text4", K::Text, "Frame1", "0", 1800, 1560, 1095, 270},
        {"Command1", K::Button, "Frame1", QT_TRANSLATE_NOOP("Form1", "计算"), 240, 2040, 1095, 255},

        // Frame5: reflection coefficient and VSWR.
        {"Label6", K::Label, "Frame5", QT_TRANSLATE_NOOP("Form1", "模"), 600, 240, 255, 255, {}, Centre},
        {"Label7", K::Label, "Frame5", QT_TRANSLATE_NOOP("Form1", "幅角"), 2160, 240, 495, 255, {}, Centre},
        {"Text5", K::Text, "Frame5", "0", 240, 600, 1095, 270},
        {"Text6", K::Text, "Frame5", "1", 1800, 600, 1095, 270},
        {"Label8", K::Label, "Frame5", QT_TRANSLATE_NOOP("Form1", "驻波系数"), 1920, 960, 855, 255, {}, Centre},
        {"Label10", K::Label, "Frame5", "0", 1800, 1320, 1095, 255, {}, Result},

        // Frame6: standing wave.
        {"Label5", K::Label, "Frame6", "dmax", 480, 240, 495, 255, kSong105},
        {"Label9", K::Label, "Frame6", "dmin", 2040, 240, 495, 255, kSong105},
        {"Label11", K::Label, "Frame6", "0", 240, 600, 1095, 255, {}, Result},
        {"Label29", K::Label, "Frame6", "0.25", 1800, 600, 1095, 255, {}, Result},
        {"Command11", K::Button, "Frame6", QT_TRANSLATE_NOOP("Form1", "计算结果"), 240, 1080, 1095, 255},
        {"Command6", K::Button, "Frame6", QT_TRANSLATE_NOOP("Form1", "显示波形"), 1800, 1080, 1095, 255},

        // Frame2: line transformation.
        {"Label21", K::Label, "Frame2", QT_TRANSLATE_NOOP("Form1", "传输线归一化长度"), 240, 240, 1575, 255},
        {"Text8", K::Text, "Frame2", "0.125", 1800, 240, 1095, 270},
        {"Command5", K::Button, "Frame2", QT_TRANSLATE_NOOP("Form1", "计算"), 240, 600, 1095, 255},
        {"Label22", K::Label, "Frame2", QT_TRANSLATE_NOOP("Form1", "归一化阻抗值"), 1800, 600, 1095, 255},
        {"Label35", K::Label, "Frame2", "0", 240, 960, 1095, 255, {}, Result},
        {"Label37", K::Label, "Frame2", "+j", 1440, 960, 255, 255, kSong12},
        {"Label36", K::Label, "Frame2", "0", 1800, 960, 1095, 255, {}, Result},

        // Frame3: single-stub matching.
        {"Label30", K::Label, "Frame3", QT_TRANSLATE_NOOP("Form1", "并联单可变匹配"), 240, 500, 1335, 255},
        {"Command7", K::Button, "Frame3", QT_TRANSLATE_NOOP("Form1", "计算"), 1800, 480, 1095, 255},
        {"Label32", K::Label, "Frame3", "b ", 600, 840, 135, 255, kSong12},
        {"Label31", K::Label, "Frame3", "inA", 720, 960, 375, 255},
        {"Label38", K::Label, "Frame3", "b", 2160, 840, 135, 255, kSong12},
        {"Label13", K::Label, "Frame3", "inB", 2280, 960, 375, 255},
        {"Label14", K::Label, "Frame3", "0", 240, 1300, 1095, 255, {}, Result},
        {"Label12", K::Label, "Frame3", "0", 1800, 1300, 1095, 255, {}, Result},
        {"Label34", K::Label, "Frame3", "l", 240, 1605, 135, 255, kSong12},
        {"Label33", K::Label, "Frame3", QT_TRANSLATE_NOOP("Form1", "A归一化长度"), 360, 1680, 1095, 255},
        {"Label39", K::Label, "Frame3", "l", 1800, 1600, 135, 255, kSong12},
        {"Label40", K::Label, "Frame3", QT_TRANSLATE_NOOP("Form1", "B归一化长度"), 1920, 1680, 1095, 255},
        {"Label15", K::Label, "Frame3", "0", 240, 2040, 1095, 255, {}, Result | Disabled},
        {"Label16", K::Label, "Frame3", "0", 1800, 2040, 1095, 255, {}, Result | Disabled},

        // Frame4: double-stub matching.
        {"Label41", K::Label, "Frame4", QT_TRANSLATE_NOOP("Form1", "并联双可变匹配"), 240, 380, 1335, 255},
        {"Command8", K::Button, "Frame4", QT_TRANSLATE_NOOP("Form1", "开始"), 1800, 360, 1095, 255},
        {"Label42", K::Label, "Frame4", "l", 240, 645, 135, 255, kSong12},
        {"Label27", K::Label, "Frame4", QT_TRANSLATE_NOOP("Form1", "归一化长度"), 360, 720, 975, 255},
        {"Label43", K::Label, "Frame4", "l", 1800, 640, 135, 255, kSong12},
        {"Label28", K::Label, "Frame4", QT_TRANSLATE_NOOP("Form1", "AB归一化长度"), 1920, 720, 1095, 255},
        {"Text13", K::Text, "Frame4", "0.25", 240, 1080, 1095, 270},
        {"Text14", K::Text, "Frame4", "0.125", 1800, 1080, 1095, 270},
        {"Label25", K::Label, "Frame4", "b", 600, 1440, 135, 255, kSong12},
        {"Label26", K::Label, "Frame4", "A1", 720, 1560, 255, 255},
        {"Label44", K::Label, "Frame4", "b", 2160, 1440, 135, 255, kSong12},
        {"Label45", K::Label, "Frame4", "B1", 2280, 1560, 255, 255},
        {"Label17", K::Label, "Frame4", "0", 240, 1800, 1095, 255, {}, Result},
        {"Label18", K::Label, "Frame4", "0", 1800, 1800, 1095, 255, {}, Result},
        {"Label23", K::Label, "Frame4", "b", 600, 2160, 135, 255, kSong12},
        {"Label24", K::Label, "Frame4", "A2", 720, 2280, 255, 255},
        {"Label46", K::Label, "Frame4", "b", 2160, 2160, 135, 255, kSong12},
        {"Label47", K::Label, "Frame4", "B2", 2280, 2280, 255, 255},
        {"Label19", K::Label, "Frame4", "0", 240, 2520, 1095, 255, {}, Result},
        {"Label20", K::Label, "Frame4", "0", 1800, 2520, 1095, 255, {}, Result},

        // Frame7: buttons.
        {"Command10", K::Button, "Frame7", QT_TRANSLATE_NOOP("Form1", "鼠标跟踪"), 240, 360, 1095, 255},
        {"Command9", K::Button, "Frame7", QT_TRANSLATE_NOOP("Form1", "关于"), 1800, 360, 1095, 255},
        {"Command13", K::Button, "Frame7", QT_TRANSLATE_NOOP("Form1", "复位"), 240, 840, 1095, 255},
        {"Command3", K::Button, "Frame7", QT_TRANSLATE_NOOP("Form1", "帮助"), 1800, 840, 1095, 255},
        {"Command12", K::Button, "Frame7", QT_TRANSLATE_NOOP("Form1", "相关链接"), 240, 1320, 1095, 255},
        {"Command4", K::Button, "Frame7", QT_TRANSLATE_NOOP("Form1", "退出"), 1800, 1320, 1095, 255},

        // Frame8: three-section line.
        {"Option3", K::Option, "Frame8", "TE", 240, 360, 855, 180, {}, Checked},
        {"Option4", K::Option, "Frame8", "TM", 1320, 360, 855, 180},
        {"Command14", K::Button, "Frame8", QT_TRANSLATE_NOOP("Form1", "计算"), 3480, 360, 1095, 255},
        {"Label49", K::Label, "Frame8", QT_TRANSLATE_NOOP("Form1", "ξ"), 480, 600, 135, 255, kSong105},
        {"Label50", K::Label, "Frame8", "r1", 645, 600, 255, 255},
        {"Label51", K::Label, "Frame8", QT_TRANSLATE_NOOP("Form1", "ξ"), 1560, 600, 135, 255, kSong105},
        {"Label52", K::Label, "Frame8", "r2", 1695, 600, 255, 255},
        {"Label53", K::Label, "Frame8", QT_TRANSLATE_NOOP("Form1", "ξ"), 2640, 600, 135, 255, kSong105},
        {"Label54", K::Label, "Frame8", "r3", 2805, 600, 375, 255},
        {"Text7", K::Text, "Frame8", "1", 240, 840, 855, 270},
        {"Text9", K::Text, "Frame8", "4", 1320, 840, 855, 270},
        {"Text10", K::Text, "Frame8", "1", 2400, 840, 855, 270},
        {"Command15", K::Button, "Frame8", QT_TRANSLATE_NOOP("Form1", "波形"), 3480, 840, 1095, 255},
        {"Label55", K::Label, "Frame8", QT_TRANSLATE_NOOP("Form1", "θ"), 240, 1200, 855, 255, kSong105, Centre},
        {"Label56", K::Label, "Frame8", "d", 1320, 1200, 855, 255, kSong12, Centre},
        {"Label59", K::Label, "Frame8", QT_TRANSLATE_NOOP("Form1", "A点电阻"), 2400, 1200, 975, 255, {}, Centre},
        {"Label60", K::Label, "Frame8", QT_TRANSLATE_NOOP("Form1", "A点电抗"), 3600, 1200, 975, 255, {}, Centre},
        {"Text11", K::Text, "Frame8", "0.5236", 240, 1440, 855, 270},
        {"Text12", K::Text, "Frame8", "1.0472", 1320, 1440, 855, 270},
        {"Label57", K::Label, "Frame8", "0", 2400, 1440, 855, 255, {}, Result},
        {"Label69", K::Label, "Frame8", "+j", 3240, 1440, 495, 255, kSong105, Centre},
        {"Label58", K::Label, "Frame8", "0", 3720, 1440, 855, 255, {}, Result},

        // Marker labels on the canvas, hidden along its bottom edge (canvas units).
        {"Label61", K::Label, "Picture1", "A", 0, 4920, 105, 180, kMarker, Hidden | Transparent | Fit, kWhite},
        {"Label62", K::Label, "Picture1", "B", 0, 4920, 105, 180, kMarker, Hidden | Transparent | Fit, kWhite},
        {"Label63", K::Label, "Picture1", "C", 0, 4920, 105, 180, kMarker, Hidden | Transparent | Fit, kWhite},
        {"Label64", K::Label, "Picture1", "yA", 0, 4920, 180, 180, {}, Hidden | Opaque | Fit, kWhite, kBlack},
        {"Label65", K::Label, "Picture1", "yA1", 0, 4920, 270, 180, {}, Hidden | Opaque | Fit, kWhite, kBlack},
        {"Label66", K::Label, "Picture1", "yA2", 0, 4920, 270, 180, {}, Hidden | Opaque | Fit, kWhite, kBlack},
        {"Label67", K::Label, "Picture1", "yB1", 0, 4920, 270, 180, {}, Hidden | Opaque | Fit, kWhite, kBlack},
        {"Label68", K::Label, "Picture1", "yB2", 0, 4920, 270, 180, {}, Hidden | Opaque | Fit, kWhite, kBlack},
    };
    return table;
}

// Maps object names to accessible-name source texts, also in the Form1 context and still
// untranslated here. It covers the text boxes, which buildLayout leaves unnamed, and the result
// labels, which buildLayout names only by their starting value such as "0". It also covers the
// five buttons captioned 计算 (Command1, Command2, Command5, Command7, Command14), whose shared
// caption alone would not tell them apart.
const std::vector<std::pair<const char *, const char *>> &form1AccessibleNames()
{
    static const std::vector<std::pair<const char *, const char *>> names = {
        {"Picture1", QT_TRANSLATE_NOOP("Form1", "Smith圆图")},
        {"Text1", QT_TRANSLATE_NOOP("Form1", "归一化阻抗 实部 r")},
        {"Text2", QT_TRANSLATE_NOOP("Form1", "归一化阻抗 虚部 x")},
        {"Text3", QT_TRANSLATE_NOOP("Form1", "归一化导纳 实部 g")},
        {"Text4", QT_TRANSLATE_NOOP("Form1", "归一化导纳 虚部 b")},
        {"Text5", QT_TRANSLATE_NOOP("Form1", "反射系数 模")},
        {"Text6", QT_TRANSLATE_NOOP("Form1", "反射系数 幅角（弧度）")},
        {"Label10", QT_TRANSLATE_NOOP("Form1", "驻波系数")},
        {"Label11", QT_TRANSLATE_NOOP("Form1", "第一个电压最大点到负载的距离 dmax（波长）")},
        {"Label29", QT_TRANSLATE_NOOP("Form1", "第一个电压最小点到负载的距离 dmin（波长）")},
        {"Text8", QT_TRANSLATE_NOOP("Form1", "传输线归一化长度（波长）")},
        {"Label35", QT_TRANSLATE_NOOP("Form1", "变换后归一化阻抗 实部")},
        {"Label36", QT_TRANSLATE_NOOP("Form1", "变换后归一化阻抗 虚部")},
        {"Label14", QT_TRANSLATE_NOOP("Form1", "单支节匹配 A点电纳 binA")},
        {"Label12", QT_TRANSLATE_NOOP("Form1", "单支节匹配 B点电纳 binB")},
        {"Label15", QT_TRANSLATE_NOOP("Form1", "单支节匹配 A点归一化长度 lA，点击显示作图")},
        {"Label16", QT_TRANSLATE_NOOP("Form1", "单支节匹配 B点归一化长度 lB，点击显示作图")},
        {"Text13", QT_TRANSLATE_NOOP("Form1", "双支节匹配 归一化长度 l")},
        {"Text14", QT_TRANSLATE_NOOP("Form1", "双支节匹配 AB归一化长度 lAB")},
        {"Label17", QT_TRANSLATE_NOOP("Form1", "双支节匹配 电纳 bA1")},
        {"Label18", QT_TRANSLATE_NOOP("Form1", "双支节匹配 电纳 bB1")},
        {"Label19", QT_TRANSLATE_NOOP("Form1", "双支节匹配 电纳 bA2")},
        {"Label20", QT_TRANSLATE_NOOP("Form1", "双支节匹配 电纳 bB2")},
        {"Text7", QT_TRANSLATE_NOOP("Form1", "介质1 相对介电常数 ξr1")},
        {"Text9", QT_TRANSLATE_NOOP("Form1", "介质2 相对介电常数 ξr2")},
        {"Text10", QT_TRANSLATE_NOOP("Form1", "介质3 相对介电常数 ξr3")},
        {"Text11", QT_TRANSLATE_NOOP("Form1", "入射角 θ（弧度）")},
        {"Text12", QT_TRANSLATE_NOOP("Form1", "介质2 电长度 d（弧度）")},
        {"Label57", QT_TRANSLATE_NOOP("Form1", "A点电阻")},
        {"Label58", QT_TRANSLATE_NOOP("Form1", "A点电抗")},
        {"Command1", QT_TRANSLATE_NOOP("Form1", "计算 阻抗导纳转换")},
        {"Command2", QT_TRANSLATE_NOOP("Form1", "计算 由反射系数求阻抗")},
        {"Command5", QT_TRANSLATE_NOOP("Form1", "计算 传输线变换")},
        {"Command7", QT_TRANSLATE_NOOP("Form1", "计算 单支节匹配")},
        {"Command14", QT_TRANSLATE_NOOP("Form1", "计算 三层介质反射")},
    };
    return names;
}

// Returns the chart's keyboard help as source text only. QT_TRANSLATE_NOOP yields its literal
// unchanged, so the caller has to translate it in the Form1 context. The text gives the step per
// arrow press as a fraction of the chart radius: 0.01 plain, 0.001 with Shift and 0.1 with Ctrl.
// Space or Enter picks the current point and releases it on the next press.
const char *form1ChartKeysDescription()
{
    return QT_TRANSLATE_NOOP("Form1",
        "Smith圆图。方向键移动当前点（每次移动半径的0.01，按住Shift为0.001，按住Ctrl为0.1），"
        "空格键或回车键选定当前点，再按一次释放");
}

// Names in focus order: the chart, then the frames column by column. The left column is Frame1,
// Frame5, Frame6 and Frame2 by their top edges; the right column is Frame3, Frame4 and Frame7.
// Frame8, which sits below the chart, comes last. Result labels and plain captions are not listed,
// so single-stub matching contributes only Command7.
const std::vector<const char *> &form1TabOrder()
{
    // The chart first, then each frame in reading order, frames from left to
    // right and top to bottom.
    static const std::vector<const char *> order = {
        "Picture1",                                                                // the chart
        "Option1", "Text1", "Text2", "Option2", "Text3", "Text4", "Command1",      // conversion
        "Text5", "Text6", "Command2",                                              // reflection coefficient
        "Command11", "Command6",                                                   // standing wave
        "Text8", "Command5",                                                       // line transformation
        "Command7",                                                                // single stub
        "Command8", "Text13", "Text14",                                            // double stub
        "Command10", "Command9", "Command13", "Command3", "Command12", "Command4", // buttons
        "Option3", "Option4", "Command14", "Text7", "Text9", "Text10", "Command15", "Text11", "Text12", // layers
    };
    return order;
}

} // namespace smith
