# The English of the interface, by context and Chinese source text. Run by
# fill_translations.py after lupdate has refreshed smithchart_en.ts.
E = {}

E["Form1"] = {
    "鼠标不跟踪": "No tracking",
    "鼠标跟踪": "Tracking",
    "请输入数字": "Please enter a number",
    "数值太大，请输入较小的数": "The number is too large; enter a smaller one",
    "内容太长，请输入数字": "The text is too long; enter a number",
    "Smith圆图演示": "Smith Chart",
    "开始": "Start",
    "计算": "Compute",
    "阻抗图": "Z chart",
    "归一化阻抗值": "Normalized z",
    "导纳图": "Y chart",
    "归一化导纳值": "Normalized y",
    "模": "|Γ|",
    "幅角": "∠Γ",
    "驻波系数": "VSWR",
    "计算结果": "Extremes",
    "显示波形": "Show wave",
    "传输线归一化长度": "Line length (λ)",
    "并联单可变匹配": "Shunt stub",
    "A归一化长度": "at A (λ)",
    "B归一化长度": "at B (λ)",
    "并联双可变匹配": "Two shunt stubs",
    "归一化长度": "to A (λ)",
    "AB归一化长度": "AB (λ)",
    "关于": "About",
    "复位": "Reset",
    "帮助": "Help",
    "相关链接": "Web links",
    "退出": "Exit",
    "波形": "Wave",
    "A点电阻": "R at A",
    "A点电抗": "X at A",
    "B点电阻": "R at B",
    "B点电抗": "X at B",
    "C点模": "|Γ| at C",
    "C点幅角": "∠Γ at C",
    "反射系数": "Refl. coef.",
    "下一步": "Next",
    "完成": "Done",
    "Smith圆图": "Smith chart",
    "归一化阻抗 实部 r": "Normalized impedance, real part r",
    "归一化阻抗 虚部 x": "Normalized impedance, imaginary part x",
    "归一化导纳 实部 g": "Normalized admittance, real part g",
    "归一化导纳 虚部 b": "Normalized admittance, imaginary part b",
    "反射系数 模": "Reflection coefficient, modulus",
    "反射系数 幅角（弧度）": "Reflection coefficient, angle (radians)",
    "第一个电压最大点到负载的距离 dmax（波长）": "Distance of the first voltage maximum from the load, dmax (wavelengths)",
    "第一个电压最小点到负载的距离 dmin（波长）": "Distance of the first voltage minimum from the load, dmin (wavelengths)",
    "传输线归一化长度（波长）": "Normalized line length (wavelengths)",
    "变换后归一化阻抗 实部": "Transformed normalized impedance, real part",
    "变换后归一化阻抗 虚部": "Transformed normalized impedance, imaginary part",
    "单支节匹配 A点电纳 binA": "Single stub, susceptance at A, binA",
    "单支节匹配 B点电纳 binB": "Single stub, susceptance at B, binB",
    "单支节匹配 A点归一化长度 lA，点击显示作图": "Single stub, normalized length lA; click to draw the construction",
    "单支节匹配 B点归一化长度 lB，点击显示作图": "Single stub, normalized length lB; click to draw the construction",
    "双支节匹配 归一化长度 l": "Double stub, normalized length l",
    "双支节匹配 AB归一化长度 lAB": "Double stub, normalized length lAB",
    "双支节匹配 电纳 bA1": "Double stub, susceptance bA1",
    "双支节匹配 电纳 bB1": "Double stub, susceptance bB1",
    "双支节匹配 电纳 bA2": "Double stub, susceptance bA2",
    "双支节匹配 电纳 bB2": "Double stub, susceptance bB2",
    "介质1 相对介电常数 ξr1": "Medium 1, relative permittivity ξr1",
    "介质2 相对介电常数 ξr2": "Medium 2, relative permittivity ξr2",
    "介质3 相对介电常数 ξr3": "Medium 3, relative permittivity ξr3",
    "入射角 θ（弧度）": "Angle of incidence θ (radians)",
    "介质2 电长度 d（弧度）": "Medium 2, electrical length d (radians)",
    "计算 阻抗导纳转换": "Compute: impedance and admittance",
    "计算 由反射系数求阻抗": "Compute: impedance from the reflection coefficient",
    "计算 传输线变换": "Compute: line transformation",
    "计算 单支节匹配": "Compute: single-stub match",
    "计算 三层介质反射": "Compute: three-layer reflection",
    "这一步无法计算：电磁波不能在三层介质中都传播（请检查入射角和相对介电常数）。":
        "This step cannot be computed: the wave cannot travel in all three media (check the angle of incidence and the relative permittivities).",
    "这一步无法计算：数值超出了能够计算的范围（请检查相对介电常数和长度）。":
        "This step cannot be computed: the numbers are beyond the range that can be computed (check the relative permittivities and the length).",
    "这一步无法计算：B点落在开路点上，阻抗为无穷大（请换一个长度）。":
        "This step cannot be computed: point B falls on the open-circuit point, where the impedance is infinite (choose another length).",
    "这一步无法计算：算得的反射系数模大于1，对无源介质没有物理意义（数值超出了能够准确计算的范围）。":
        "This step cannot be computed: the modulus of the reflection coefficient came out above 1, which has no physical meaning for passive media (the numbers are beyond the range of accurate computation).",
}

E["Form2"] = {"波形演示": "Standing Wave"}
E["Form3"] = {"盲区警告": "Dead Zone", "盲区，无法匹配！": "Dead zone!"}
E["Form4"] = {
    "地址栏：": "Address:",
    "网页浏览组件无法运行，这里不能显示网页。": "The web view cannot run, so no web page can be shown here.",
    "网页浏览插件无法加载：": "The web view plugin cannot be loaded: ",
    "找不到网页浏览插件 %1。": "The web view plugin %1 is not found.",
    "以 root 身份运行时，网页浏览组件的沙箱不能启用。": "Run as root, the web view cannot enable its sandbox.",
    "系统不允许网页浏览组件启用沙箱。": "The system does not let the web view enable its sandbox.",
    "相关链接": "Links",
    "地址栏": "Address",
    "网页": "Web page",
    "后退": "Back",
    "前进": "Forward",
    "重新加载": "Reload",
    "复制": "Copy",
    "复制链接地址": "Copy link address",
}
E["Form5"] = {"波形示意图": "Wave Sketch"}
E["Form6"] = {
    "Smith圆图演示": "Smith Chart Demo",
    "Smith圆图演示软件": "Smith Chart",
    "传输线与阻抗匹配\n教学演示程序": "Lines and matching:\na teaching demo",
    "单击进入 ▸": "Click to enter ▸",
}
E["frmAbout"] = {
    "Smith圆图演示": "Smith Chart",
    "版本：1.2": "Version: 1.2",
    "本程序由微波技术课程的教学小组编写，供学习史密斯圆图之用。感谢您的使用，欢迎把意见和建议告诉我们。\n联系：请通过您的任课教师转告教学小组。":
        "Written by the teaching group of the microwave engineering course for learning the Smith chart. Thank you for using it; we welcome your comments and suggestions.\nContact: through your course teacher.",
    "关于我们程序": "About the Program",
    "关于 ": "About ",
    "版本 ": "Version ",
}
E["smith::App"] = {"匹配设计(&D)…": "Matching &Design…"}

E["Form7"] = {
    "有什么能帮您的吗？": "How can we help?",
    "阻抗与导纳": "Z and Y",
    "模与幅角": "|Γ| and ∠Γ",
    "波形显示": "Wave",
    "输入阻抗": "Input Z",
    "单匹配": "Single stub",
    "双匹配": "Double stub",
    "多层介质": "Multilayer",
    "帮助": "Help",
}

# The help topics: one line for each line of the Chinese topic, every line
# ending with a carriage return and line feed; the runs of spaces and the tabs
# after the step numbers kept where the Chinese has them.
TOPICS = [
    ("一．阻抗导纳显示区功能：（为归一化的值）",
     "1. Impedance and admittance panel (normalized values):\r\n"
     "Show the impedance chart or the admittance chart.\r\n"
     "Convert between impedance and admittance.\r\n"
     "Impedance chart: type z or pick its point on the chart, press Compute for y, |Γ|, ∠Γ and VSWR;\r\n"
     "admittance chart: type y or pick its point on the chart, press Compute for z, |Γ|, ∠Γ and VSWR.\r\n"),
    ("二．模数，幅角显示区：",
     "2. Magnitude and angle panel:\r\n"
     "    The angle comes from the ratio of the imaginary to the real part. "
     "The magnitude comes from the sum of their squares.\r\n"
     "    Type a magnitude and an angle, press Compute for z, y and VSWR.\r\n"),
    ("三．波形显示区：",
     "3. Standing wave panel:\r\n"
     "    Extremes gives the first voltage minimum dmin1 and maximum dmax1; Show wave draws the voltage wave, "
     "marked with dmax1, dmin2, Vmax and Vmin. Click the wave: green lines mark a minimum and a maximum.\r\n"),
    ("四．传输线长度显示区：",
     "4. Line length panel:\r\n"
     "    Type the normalized line length and press Compute: the impedance seen at the line's input, "
     "the load impedance transformed by the line.\r\n"),
    ("五．单匹配显示区：",
     "5. Shunt single-stub panel:\r\n"
     "    Finds the stub susceptance that matches any load and its distance from ZL. "
     "Compute gives two solutions: LA and LB, the distances from ZL to the stub; bA and bB, the stub susceptances.\r\n"),
    ("六．双匹配显示区：",
     "6. Double-stub panel:\r\n"
     "    For a double stub of any spacing, finds the susceptances of the two stubs that match any load. "
     "First type the normalized L and LAB.\r\n"
     "The steps, one press of \"Next\" each:\r\n"
     "1.\tTurn YL clockwise by L to YA; draw the circle G1 of YA's g.\r\n"
     "2.\tTurn the circle G = 1 anticlockwise by LAB: circle G2.\r\n"
     "3.\tDraw the dead zone; if YL1 lies in it, \"Dead zone!\" shows.\r\n"
     "4.\tG1 and G2 meet at the admittances at A: Y A1 = YA + jbA1, Y A2 = YA + jbA2.\r\n"
     "5.\tTurn Y A1, Y A2 onto G = 1: Y B1, Y B2; bB1, bB2 are minus their imaginary parts.\r\n"
     "6.\tBoth pairs are given: bA1, bB1 and bA2, bB2.\r\n"),
    ("七．传输线连接点反射系数及阻抗显示区：",
     "7. Reflection and impedance at the junctions of a three-section line:\r\n"
     "Input:\r\n"
     "the angle a, the relative permittivities of the three sections, the voltage amplitude and the length kz2d of the middle one.\r\n"
     "Output:\r\n"
     "Compute shows the reflection coefficients at B (0-) and C (d-) and the load impedances Z(0-),\r\n"
     "Z(d-).\r\n"),
]

E["smith::DesignWindow"] = {
    "串联电阻": "Series R", "串联电感": "Series L", "串联电容": "Series C",
    "并联电阻": "Shunt R", "并联电感": "Shunt L", "并联电容": "Shunt C",
    "传输线": "Line", "开路支节": "Open stub", "短路支节": "Short stub",
    "频率标记：← → 键移动": "Frequency marker: move it with ← →",
    "频率标记": "Frequency marker",
    "负载与频率": "Load and frequency",
    "负载 R + jX": "Load R + jX",
    "特性阻抗 Z0": "Characteristic impedance Z0",
    "设计频率 f0": "Design frequency f0",
    "扫频范围": "Sweep range",
    "扫频点数": "Sweep points",
    "元件（从负载到信号源）": "Elements (from the load to the source)",
    "元件": "Element",
    "数值": "Value",
    "单位": "Unit",
    "速度因子": "Velocity factor",
    "节点": "Node",
    "回波损耗 (dB)": "Return loss (dB)",
    "圆图": "Chart",
    "阻抗圆图": "Impedance",
    "导纳圆图": "Admittance",
    "阻抗与导纳": "Both",
    "网格数值": "Values",
    "例如 1.5, 2": "1.5, 2",
    "例如 1, 3": "1, 3",
    "网格": "Grid",
    "等驻波比圆": "VSWR circles",
    "等 Q 弧": "Q arcs",
    "公式": "Formula",
    "新建(&N)": "&New", "打开(&O)…": "&Open…", "保存(&S)": "&Save", "另存为(&A)…": "Save &As…",
    "导出(&E)…": "&Export…", "导出 Touchstone(&T)…": "Export &Touchstone…", "打印(&P)…": "&Print…",
    "关闭(&C)": "&Close", "撤销(&U)": "&Undo", "重做(&R)": "&Redo",
    "复制圆图(&C)": "&Copy Chart", "复制表格(&T)": "Copy &Table",
    "添加%1": "Add %1",
    "删除元件(&D)": "&Delete Element",
    "复原视图(&R)": "&Reset View",
    "文件(&F)": "&File", "最近的文件(&R)": "&Recent Files", "编辑(&E)": "&Edit", "元件(&L)": "E&lements",
    "查看(&V)": "&View",
    "不能这样修改：%1": "This change cannot be made: %1",
    "删除%1": "Remove %1",
    "元件 %1，%2：%3": "Element %1, %2: %3",
    "修改%1": "Change %1",
    "修改负载与频率": "Change load and frequency",
    "拖动负载": "Drag load",
    "调整%1": "Tune %1",
    "波长 λ": "λ", "度 °": "°", "米 m": "m",
    "负载": "Load",
    "Z0 = %1 Ω，f = %2": "Z0 = %1 Ω, f = %2",
    "<b>%1 %2</b>：%3": "<b>%1 %2</b>: %3",
    "Zc = %1 Ω，βl = %2°": "Zc = %1 Ω, βl = %2°",
    "|Γ′| = %1，VSWR = %2": "|Γ′| = %1, VSWR = %2",
    "负载在此频率没有数值。": "The load has no value at this frequency.",
    "负载：": "Load: ",
    "选择一个元件，看它的公式。": "Select an element to see its formula.",
    "未命名": "Untitled",
    "%1[*] — 匹配设计": "%1[*] — Matching Design",
    "匹配设计": "Matching Design",
    "设计已修改。保存更改吗？": "The design has been modified. Save the changes?",
    "打开设计": "Open Design",
    "匹配设计 (*.json);;所有文件 (*)": "Matching designs (*.json);;All files (*)",
    "保存设计": "Save Design",
    "匹配设计 (*.json)": "Matching designs (*.json)",
    "保存失败：%1": "Saving failed: %1",
    "上次的程序没有正常结束，留下了一个未保存的设计（%1）。恢复它吗？":
        "The program did not end normally last time and left an unsaved design (%1). Recover it?",
    "恢复设计": "Recover design",
    "导出失败：%1 不是 .png、.svg 或 .pdf 文件": "Export failed: %1 is not a .png, .svg or .pdf file",
    "导出失败：%1：%2": "Export failed: %1: %2",
    "导出失败：%1": "Export failed: %1",
    "导出圆图与节点表": "Export Chart and Node Table",
    "图片 (*.png);;SVG (*.svg);;PDF (*.pdf)": "Images (*.png);;SVG (*.svg);;PDF (*.pdf)",
    "导出失败：负载在扫频范围内没有数值": "Export failed: the load has no value in the sweep range",
    "导出 Touchstone": "Export Touchstone",
    "打印失败：%1": "Printing failed: %1",
}

# The main window's menu bar.
E["Form1"]["Smith圆图。方向键移动当前点（每次移动半径的0.01，按住Shift为0.001，按住Ctrl为0.1），空格键或回车键选定当前点，再按一次释放"] = (
    "Smith chart. The arrow keys move the current point (0.01 of the radius a step, 0.001 with Shift, 0.1 with "
    "Ctrl); Space or Enter holds the point, and again releases it")

E["smith::Form1"] = {
    "文件(&F)": "&File",
    "导出图表(&E)…": "&Export Chart…",
    "打印(&P)…": "&Print…",
    "退出(&X)": "E&xit",
    "编辑(&E)": "&Edit",
    "复制图表(&C)": "&Copy Chart",
    "复制结果(&R)": "Copy &Results",
    "查看(&V)": "&View",
    "放大(&I)": "Zoom &In",
    "缩小(&O)": "Zoom &Out",
    "原始大小(&N)": "&Actual Size",
    "显示刻度值(&G)": "Show &Grid Values",
    "语言(&L)": "&Language",
    "工具(&T)": "&Tools",
    "帮助(&H)": "&Help",
    "相关链接(&L)": "Related &Links",
    "关于(&A)": "&About",
}

E["smith::App"].update({
    "主窗口正在等待另一个窗口：先关闭那个窗口，再发送。":
        "The main window is waiting for another window: close that window first, then send.",
    "这一点没有有限的阻抗，不能发送。": "This point has no finite impedance and cannot be sent.",
})

# The chart's export, print and copy.
E["smith::ChartExport"] = {
    "归一化阻抗值 z": "Normalized impedance z",
    "归一化导纳值 y": "Normalized admittance y",
    "模 |Γ|": "Modulus |Γ|",
    "幅角 ∠Γ": "Angle ∠Γ",
    "驻波系数 VSWR": "VSWR",
    "lA归一化长度": "Normalized length lA",
    "lB归一化长度": "Normalized length lB",
    "l归一化长度": "Normalized length l",
    "lAB归一化长度": "Normalized length lAB",
    "无法写入文件“%1”：%2": "Cannot write the file “%1”: %2",
    "文件名须以 .png、.svg 或 .pdf 结尾，以确定格式": "The file name must end in .png, .svg or .pdf to choose the format",
    "同名的文件夹已在那里": "a folder of that name is already there",
    "文件夹“%1”不存在": "the folder “%1” does not exist",
    "图形未能生成": "the picture could not be made",
    "导出图表": "Export Chart",
    "PNG 图片 (*.png)": "PNG image (*.png)",
    "SVG 矢量图 (*.svg)": "SVG vector image (*.svg)",
    "PDF 文档 (*.pdf)": "PDF document (*.pdf)",
    "Smith圆图.png": "Smith chart.png",
    "图下附当前数值": "Current values below the chart",
    "打印友好（白底、深色网格）": "Printer-friendly (white background, dark grid)",
    "打印预览": "Print Preview",
    "打印友好": "Printer-friendly",
    "白底、深色网格，适合黑白打印": "White background and dark grid, for black-and-white printing",
    "附数值": "With values",
}

# The response plot under the design chart.
E["ResponsePlot"] = {
    "回波损耗 (dB)": "Return loss (dB)",
    "驻波比": "Standing-wave ratio",
    "设计": "Design",
    "预览": "Preview",
}

E["smith::DesignWindow"].update({
    "设计": "Design",
    "匹配": "Match",
    "驻波比": "Standing-wave ratio",
    "圆图下方的曲线画什么": "What the plot under the chart shows",
    "打开测量数据(&M)…": "Open &Measured Data…",
    "把 Touchstone 文件（.s1p、.s2p …）中一个端口的反射作为负载":
        "Use the reflection of one port of a Touchstone file (.s1p, .s2p …) as the load",
    "发送到主窗口(&M)": "Send to &Main Window",
    "把标记频率处的负载（归一化到 Z0）作为阻抗送到主窗口，用于阻抗导纳换算、传输线与驻波":
        "Send the load at the marker frequency (normalized to Z0) to the main window as an impedance, "
        "for the conversion, line and standing-wave panels there",
    "发送到主窗口（支节匹配）(&S)": "Send to Main Window for &Stubs",
    "把标记频率处负载的归一化导纳 y 作为阻抗圆图上的点送到主窗口，主窗口的单、双支节匹配按此求解负载的匹配":
        "Send the load's normalized admittance y at the marker frequency to the main window as a point of the "
        "impedance grid, so that its single- and double-stub panels match this load",
    "这一点是短路点，导纳为无穷大，不能送到主窗口。":
        "This is the short-circuit point: its admittance is infinite and cannot be sent to the main window.",
    "已送到主窗口，供支节匹配：负载导纳 y = %1 作为阻抗圆图上的点（%2）":
        "Sent to the main window for the stubs: the load's admittance y = %1 as a point of the impedance grid (%2)",
    "发送输入端到主窗口(&I)": "Send &Input to Main Window",
    "把标记频率处匹配网络输入端的阻抗（归一化到 Z0）送到主窗口":
        "Send the impedance at the network's input at the marker frequency (normalized to Z0) to the main window",
    "工具(&T)": "&Tools",
    "取消": "Cancel",
    "打开测量数据": "Open Measured Data",
    "Touchstone (*.s*p *.S*P *.ts);;所有文件 (*)": "Touchstone (*.s*p *.S*P *.ts);;All files (*)",
    "S%1%1（参考阻抗 %2 Ω）": "S%1%1 (reference impedance %2 Ω)",
    "选择端口": "Choose Port",
    "%1 有 %2 个端口。用哪个端口的反射作为负载？": "%1 has %2 ports. Which port's reflection is the load?",
    "正在读取 %1 …": "Reading %1 …",
    "已取消读取。": "Reading cancelled.",
    "测量负载：%1，S%2%2，%3 点，%4 – %5；文件参考阻抗 %6 Ω，换算到 Z0 = %7 Ω":
        "Measured load: %1, S%2%2, %3 points, %4 – %5; file reference %6 Ω, converted to Z0 = %7 Ω",
    "这一点是开路点，阻抗为无穷大，不能送到主窗口。":
        "This is the open-circuit point: its impedance is infinite and cannot be sent to the main window.",
    "主窗口不可用。": "The main window is not available.",
    "已送到主窗口：z = %1（%2）": "Sent to the main window: z = %1 (%2)",
    "放大(&I)": "Zoom &In",
    "缩小(&O)": "Zoom &Out",
    "原始大小(&N)": "&Actual Size",
    # Recovery, when the measured load's file cannot be read; the lists of circles cut.
    "找不到": "is not found",
    "不是普通文件": "is not a regular file",
    "读取已取消": "its reading was cancelled",
    "恢复的设计的测量负载 %1 不能读取（%2）：负载改为 R + jX = Z0，元件保持不变。":
        "The recovered design's measured load %1 cannot be read (%2): the load is now R + jX = Z0, "
        "the elements as they were.",
    "它的测量负载 %1 %2：恢复后负载改为 R + jX = Z0，元件保持不变。":
        "Its measured load %1 %2: recovered, the load becomes R + jX = Z0, the elements as they were.",
    "%1 是另一个仍在运行的窗口的恢复文件。": "%1 is the recovery file of another window still open.",
    "只画前 %1 个等驻波比圆（列出了 %2 个）。": "Only the first %1 VSWR circles are drawn (%2 listed).",
    "只画前 %1 条等 Q 弧（列出了 %2 条）。": "Only the first %1 Q arcs are drawn (%2 listed).",
    "%1 不是 .png、.svg 或 .pdf 文件": "%1 is not a .png, .svg or .pdf file",
})

# Why a file cannot be written, after its name.
E["smith::SaveFile"] = {
    "文件名无效": "the file name is not valid",
    "文件夹不存在": "the folder does not exist",
    "不是普通文件": "not a regular file",
    "没有写入权限": "no permission to write",
}

# The readers' messages in a window: the English is the readers' own.
E["smith::ReaderMessage"] = {
    "%1 第 %2 行：%3": "%1:%2: %3",
    "%1：%2：%3": "%1: %2: %3",
    "%1：不是设计文件：第 %2 行超过 1 MB": "%1: not a design file: line %2 is longer than 1 MB",
    "%1：不是设计文件：第 %2 行第 %3 列：%4": "%1: not a design file: line %2, column %3: %4",
    "%1：已取消读取": "%1: reading cancelled",
    "%1：是%2，不是 Touchstone 文件": "%1: is %2, not a Touchstone file",
    "%1：无法打开文件：%2": "%1: cannot open the file: %2",
    "%1：无法读取文件：%2": "%1: cannot read the file: %2",
    "%1：是%2，不是设计文件": "%1: is %2, not a design file",
    "%1：无法打开：%2": "%1: cannot be opened: %2",
    "%1：大于 64 MB，设计文件不会这么大": "%1: is larger than 64 MB, too large for a design file",
    "%1：无法读取": "%1: cannot be read",
    "%1：没有频率": "%1: no frequencies",
    "%1：端口 %2 不存在（文件只有一个端口）": "%1: port %2 does not exist (the file has 1 port)",
    "%1：端口 %2 不存在（文件只有 %3 个端口）": "%1: port %2 does not exist (the file has %3 ports)",
    "%1：端口 %2 无法换算到 %3 Ω": "%1: port %2 cannot be renormalized to %3 ohms",
    "第 %1 行的 [Begin Information] 在 %2 之前没有 [End Information]": "[Begin Information] on line %1 has no [End Information] before %2",
    "不支持多于 %1 个端口": "more than %1 ports are not supported",
    "[Reference] 需要 %1 个值，实有 %2 个": "[Reference] needs %1 values, found %2",
    "记录不完整：%2 个数只有 %1 个": "the record is cut short: %1 of %2 numbers",
    "不是文本文件（有控制字符 %1）": "not a text file (control character %1)",
    "参考电阻 %1 不是正数": "the reference resistance %1 is not a positive number",
    "选项行中有未知选项 %1": "unknown option %1 on the option line",
    "选项行为 %2 个端口给出了 %1 个参考电阻": "the option line gives %1 reference resistances for %2 ports",
    "首行没有 [Version] 2.0 或 2.1 的文件中出现关键字 %1": "keyword %1 in a file without [Version] 2.0 or 2.1 on its first line",
    "未知版本 %1（应为 2.0 或 2.1）": "unknown version %1 (2.0 or 2.1)",
    "未知的 [Two-Port Data Order] %1（应为 12_21 或 21_12）": "unknown [Two-Port Data Order] %1 (12_21 or 21_12)",
    "未知的 [Matrix Format] %1（应为 Full、Lower 或 Upper）": "unknown [Matrix Format] %1 (Full, Lower or Upper)",
    "未知关键字 %1": "unknown keyword %1",
    "参考阻抗 %1 不是正数": "the reference %1 is not a positive number",
    "[Reference] 的数值多于 %1 个": "[Reference] has more than %1 values",
    "频率 %1 小于零": "the frequency %1 is below zero",
    "频率 %1 太大": "the frequency %1 is too large",
    "频率 %1 低于前一个频率": "the frequency %1 is lower than the one before",
    "频率 %1 与前一个频率之差小于它自身的 %2": "the frequency %1 lies closer to the one before than %2 of itself",
    "噪声参数行应有 5 个数，这一行有 %1 个": "a line of noise parameters has 5 numbers, this one has %1",
    "这一行应有 %1 个数，实有 %2 个": "expected %1 numbers on this line, found %2",
    "数 %1 超出范围": "the number %1 is out of range",
    "网络数据多于 [Number of Frequencies] 所说的 %1 个": "more network data than [Number of Frequencies] %1",
    "噪声数据多于 [Number of Noise Frequencies] 所说的 %1 个": "more noise data than [Number of Noise Frequencies] %1",
    "网络数据有 %1 个频率，而 [Number of Frequencies] 为 %2": "the network data has %1 frequencies, [Number of Frequencies] says %2",
    "噪声数据有 %1 个频率，而 [Number of Noise Frequencies] 为 %2": "the noise data has %1 frequencies, [Number of Noise Frequencies] says %2",
    "这条记录的 %1 参数换算不出 S 参数（矩阵奇异）": "the %1-parameters of this record have no S-parameters (a singular matrix)",
    "必须是对象，而不是%1": "must be an object, not %1",
    "必须是%1，而不是%2": "must be %1, not %2",
    "不支持版本 %1（本程序读取版本 1）": "version %1 is not supported (this program reads version 1)",
    "应为%1，但文本已结束": "expected %1 but the text ends",
    "应为%1，却是%2": "expected %1, found %2",
    "名称 %1 出现了两次": "the name %1 appears twice",
    "第 %1 个元件": "element %1",
    "%1 参数只用于二端口网络": "%1-parameters need a two-port",
    "[Network Data] 之前缺少 %1": "%1 is missing before [Network Data]",
    "%1 %2 不是正整数": "%1 %2 is not a positive whole number",
    "%1 出现了两次": "%1 appears twice",
    "%1 没有数值": "%1 has no value",
    "%1 有多于一个数值": "%1 has more than one value",
    "%1 不带数值": "%1 takes no value",
    "%1 出现在 [Network Data] 之后": "%1 after [Network Data]",
    "%1 不是数字": "%1 is not a number",
    "%1 不是元件类型（series-r、series-l、series-c、shunt-r、shunt-l、shunt-c、line、open-stub、short-stub）": "%1 is not a kind of element (series-r, series-l, series-c, shunt-r, shunt-l, shunt-c, line, open-stub, short-stub)",
    "这一行超过 1 MB": "the line is longer than 1 MB",
    "文件名不以 .sNp 结尾，端口数未知（没有 [Version] 的文件由文件名得知端口数）": "the name does not end in .sNp, so the number of ports is unknown (a file without [Version] takes it from the name)",
    "[End] 之后还有文字": "text after [End]",
    "[Network Data] 之前有数据": "data before [Network Data]",
    "选项行（# <单位> <参数> <格式> R <n>）之前有数据": "data before the option line (# <unit> <parameter> <format> R <n>)",
    "文件是空的": "the file is empty",
    "[Begin Information] 没有对应的 [End Information]": "[Begin Information] without [End Information]",
    "没有选项行，也没有网络数据": "no option line and no network data",
    "没有选项行（# <单位> <参数> <格式> R <n>）": "no option line (# <unit> <parameter> <format> R <n>)",
    "没有 [Network Data]": "no [Network Data]",
    "文件末尾没有 [End]": "no [End] at the end of the file",
    "没有网络数据": "no network data",
    "不是文本文件（有不属于 UTF-8 的字节）": "not a text file (a byte that is not UTF-8)",
    "选项行必须在 [Network Data] 之前": "the option line must come before [Network Data]",
    "选项行两次给出频率单位": "the option line gives the frequency unit twice",
    "选项行两次给出参数": "the option line gives the parameter twice",
    "选项行两次给出格式": "the option line gives the format twice",
    "选项行两次给出 R": "the option line gives R twice",
    "选项行中的 R 没有数值": "R on the option line has no value",
    "2.0 版的选项行只能有一个参考电阻（各端口的参考阻抗要用 [Reference] 或 2.1 版）": "one reference resistance on the option line in version 2.0 (per-port references need [Reference] or version 2.1)",
    "2.0 版的选项行只能有一个参考电阻": "one reference resistance on the option line in version 2.0",
    "关键字缺少右方括号 ]": "a keyword without its closing ]",
    "[Version] 必须是第一个非注释行": "[Version] must be the first line that is not a comment",
    "[End] 出现在 [Network Data] 之前": "[End] before [Network Data]",
    "[Noise Data] 必须在网络数据之后": "[Noise Data] must follow the network data",
    "只有二端口网络才有噪声数据": "noise data belongs to two-ports only",
    "有 [Noise Data] 却没有 [Number of Noise Frequencies]": "[Noise Data] without [Number of Noise Frequencies]",
    "选项行必须紧随 [Version]": "the option line must follow [Version]",
    "[Reference] 必须在 [Number of Ports] 之后": "[Reference] must follow [Number of Ports]",
    "有 [End Information] 却没有 [Begin Information]": "[End Information] without [Begin Information]",
    "不支持混合模式数据（[Mixed-Mode Order]）": "mixed-mode data ([Mixed-Mode Order]) is not supported",
    "[Network Data] 之前缺少 [Two-Port Data Order]（二端口网络需要它）": "[Two-Port Data Order] is missing before [Network Data] (a two-port needs it)",
    "[Two-Port Data Order] 只用于二端口网络": "[Two-Port Data Order] is for two-ports only",
    "每条记录必须另起一行（前一条记录在这里结束）": "a record must start on a line of its own (the one before ends here)",
    "这条记录中有数值超出范围": "a value of this record is out of range",
    "不是这个对象的字段": "is not a field of this object",
    "缺少此项": "is missing",
    "必须是正数": "must be a positive number",
    "只用于以 \"m\" 为单位的长度": "belongs only to a length in \"m\"",
    "必须是 \"smithchart-design\"": "must be \"smithchart-design\"",
    "必须是 1": "must be 1",
    "必须大于 \"start\"": "must be greater than \"start\"",
    "必须是 2 到 1000000 之间的整数": "must be a whole number from 2 to 1000000",
    "必须是文件名": "must name a file",
    "不能含有字符 \\u0000": "must not hold the character \\u0000",
    "必须是不小于 1 的整数": "must be a whole number from 1",
    "必须是不小于 0 的数": "must be a number of 0 or more",
    "没有 JSON 值（文本为空）": "no JSON value (the text is empty)",
    "JSON 值之后有多余的文字": "unexpected text after the JSON value",
    "数组与对象嵌套太深": "arrays and objects nested too deeply",
    "文本不是有效的 UTF-8": "the text is not valid UTF-8",
    "字符串没有结束": "a string is not closed",
    "字符串中有控制字符": "a control character inside a string",
    "\\u 转义中有单独的低位代理": "a lone low surrogate in \\u escape",
    "高位代理缺少低位部分": "a high surrogate without its low half",
    "文件夹": "a folder",
    "管道": "a pipe",
    "字符设备": "a character device",
    "块设备": "a block device",
    "套接字": "a socket",
    "非普通文件": "not a regular file",
    "null": "null",
    "true 或 false": "true or false",
    "数": "a number",
    "字符串": "a string",
    "数组": "an array",
    "对象": "an object",
    "JSON 值": "a JSON value",
    "双引号中的名称": "a name in double quotes",
    "数字": "a digit",
    "小数点后的数字": "a digit after the decimal point",
    "指数中的数字": "a digit in the exponent",
    "\\u 之后的四位十六进制数字": "four hexadecimal digits after \\u",
    "控制字符或非 ASCII 字节": "a control or non-ASCII byte",
    "',' 或 '}'": "',' or '}'",
    "',' 或 ']'": "',' or ']'",
}

# The design window's matching panel.
E["smith::MatchPanel"] = {
    "L 网络": "L network",
    "单枝节": "Single stub (line + stub)",
    "双枝节": "Double stub (stub, line, stub)",
    "四分之一波长变换": "Quarter-wave transformer",
    "串联电阻": "Series R", "串联电感": "Series L", "串联电容": "Series C",
    "并联电阻": "Shunt R", "并联电感": "Shunt L", "并联电容": "Shunt C",
    "传输线": "Line", "开路支节": "Open stub", "短路支节": "Short stub",
    "L 网络：一个串联、一个并联的电抗元件；单枝节：一段传输线后接并联枝节；双枝节：两个短路枝节，中间隔一段固定间距的传输线；四分之一波长变换：一段传输线到电压波腹或波节，再接 λ/4 阻抗变换段":
        "L network: one series and one shunt reactance; single stub: a line, then a shunt stub; double stub: two "
        "short-circuited stubs a fixed line length apart; quarter-wave transformer: a line to a voltage maximum or "
        "minimum, then a λ/4 transformer section",
    "方法": "Method",
    "双枝节之间传输线的长度": "The length of line between the two stubs",
    "枝节间距": "Stub spacing",
    "带宽：f0 附近输入驻波比不超过此值的频率范围": "Bandwidth: the range around f0 where the input VSWR stays at or below this value",
    "带宽的驻波比上限": "VSWR limit of the band",
    "元件（从链的末端到信号源）": "Elements (from the end of the chain to the source)",
    "带宽": "Bandwidth",
    "指向或选中一个解，在圆图上预览它。": "Point at or select a solution to preview it on the chart.",
    "应用": "Apply",
    "把选中的解接到元件链的末端（一步，可撤销）": "Append the selected solution to the chain (one step, can be undone)",
    "已匹配，无需元件": "Already matched: no elements needed",
    "在扫频范围内没有边界：%1 – %2": "No edge within the sweep: %1 – %2",
    "带宽（VSWR ≤ %1）": "Bandwidth (VSWR ≤ %1)",
    "负载在设计频率 f0 没有数值，无从匹配。": "The load has no value at the design frequency f0: nothing to match.",
    "链的末端是纯电抗（电阻为 0，|Γ| = 1）：无损网络不能匹配它。":
        "The end of the chain is a pure reactance (resistance 0, |Γ| = 1): no lossless network matches it.",
    "枝节间距是 λ/2 的整数倍：第二个枝节处的导纳与第一个枝节处相同，无法匹配。":
        "The stub spacing is a multiple of λ/2: the admittance at the second stub equals that at the first, so "
        "there is no match.",
    "链的末端落在间距 %1 λ 的禁区（盲区）内：归一化电导 g = %2 大于 1/sin²(βd) = %3。换一个间距，或先接一段传输线。":
        "The end of the chain lies in the forbidden region (dead zone) of the spacing %1 λ: the normalized "
        "conductance g = %2 exceeds 1/sin²(βd) = %3. Choose another spacing, or add a line first.",
    "这种网络不能匹配链的末端。": "This kind of network cannot match the end of the chain.",
    "应用%1匹配": "Apply match: %1",
    "%1 – %2\n（%3）": "%1 – %2\n(%3)",
}

# The design window: an end matched already.
E["smith::DesignWindow"].update({
    "链的末端已经匹配：|Γ| = %1，回波损耗 %2 dB，高于 %3 dB。无需元件。":
        "The end of the chain is matched already: |Γ| = %1, a return loss of %2 dB, above %3 dB. No elements "
        "are needed.",
})

# The design window: the matching panel's header, the plot's marker, the
# report's network, port impedances named in a file's comments, the sweep's
# points, and element kinds inside a sentence.
E["smith::MatchPanel"].update({
    "元件（链末端 → 信号源）": "Elements (chain end → source)",
})
E["smith::DesignWindow"].update({
    "%1，%2 dB": "%1, %2 dB",
    "%1，驻波比 %2": "%1, VSWR %2",
    "Z0 = %1 Ω，f0 = %2；节点表：f = %3": "Z0 = %1 Ω, f0 = %2; node table at f = %3",
    "负载：%1 Ω": "Load: %1 Ω",
    "负载：测量数据 %1，S%2%2": "Load: measured data %1, S%2%2",
    "%1 %2，Zc = %3": "%1 %2, Zc = %3",
    "，速度因子 %1": ", velocity factor %1",
    "%1 的注释写端口 %2 的阻抗为 %3；数据按选项行的参考阻抗 %4 Ω 读取，这是 Touchstone 格式的规定。":
        "The comments of %1 give port %2 an impedance of %3; the data is read at the option line's reference "
        "of %4 Ω, as the Touchstone format requires.",
    "S%1%1（参考阻抗 %2 Ω；注释写作 %3）": "S%1%1 (reference impedance %2 Ω; the comments say %3)",
    "文件的注释写有别的端口阻抗；数据按选项行的参考阻抗读取，这是 Touchstone 格式的规定。":
        "The file's comments give other port impedances; the data is read at the option line's references, "
        "as the Touchstone format requires.",
    "点数": "Points",
    "%1 不是 .png、.svg 或 .pdf 文件": "%1 is not a .png, .svg or .pdf file",
    ("串联电阻", "in a sentence"): "series resistor",
    ("串联电感", "in a sentence"): "series inductor",
    ("串联电容", "in a sentence"): "series capacitor",
    ("并联电阻", "in a sentence"): "shunt resistor",
    ("并联电感", "in a sentence"): "shunt inductor",
    ("并联电容", "in a sentence"): "shunt capacitor",
    ("传输线", "in a sentence"): "line",
    ("开路支节", "in a sentence"): "open stub",
    ("短路支节", "in a sentence"): "short stub",
})

# The practice window.
E["smith::App"].update({"练习(&P)…": "&Practice…"})
E["smith::PracticeChart"] = {"练习圆图": "Practice chart"}
E["smith::PracticeWindow"] = {
    "全部题型": "all topics",
    "、": ", ",
    "Smith 圆图练习：%1（种子 %2）": "Smith chart practice: %1 (seed %2)",
    "练习": "Practice",
    "练习 — %1": "Practice — %1",
    "文件(&F)": "&File",
    "练习(&P)": "&Practice",
    "打开题目(&O)…": "&Open Set…",
    "保存答案(&S)…": "&Save Answers…",
    "导出报告(&E)…": "&Export Report…",
    "关闭(&C)": "&Close",
    "抽题(&D)": "&Draw a Set",
    "检查(&K)": "Chec&k",
    "提示(&H)": "&Hint",
    "上一题(&P)": "&Previous Problem",
    "下一题(&N)": "&Next Problem",
    "抽一组题": "Draw a set",
    "题数(&U)：": "Co&unt:",
    "种子(&E)：": "S&eed:",
    "抽题": "Draw",
    "你的答案": "Your answer",
    "上一题": "Previous",
    "提示": "Hint",
    "检查": "Check",
    "下一题": "Next",
    "练习圆图": "Practice chart",
    "单击或拖动在圆图上作图；滚轮缩放，中键拖动平移":
        "Click or drag to work on the chart; the wheel zooms, the middle button pans",
    "∠Γ（度）=": "∠Γ (degrees) =",
    "驻波比 VSWR =": "VSWR =",
    "Zc / Z0 =": "Zc / Z0 =",
    "%1（波长）=": "%1 (λ) =",
    "无法匹配：负载在禁区内": "Impossible: the load lies in the forbidden region",
    "串联电感 L": "Series L",
    "串联电容 C": "Series C",
    "并联电感 L": "Shunt L",
    "并联电容 C": "Shunt C",
    "从负载起第 %1 个元件": "Element %1 from the load",
    "请在标红的框中输入数字。": "Enter a number in the fields framed in red.",
    "请至少选择一种题型。": "Choose at least one topic.",
    "在圆图上找到 z，沿等|Γ|圆转 180°（过圆心到对面的点），那一点读出的就是 y。":
        "Find z on the chart and turn it 180° on its |Γ| circle (through the centre to the opposite point): "
        "y is read there.",
    "在圆图上找到 z：圆心到它的距离是 |Γ|，它与正实轴的夹角是 ∠Γ；过它的等|Γ|圆与正实轴的交点读出驻波比。":
        "Find z on the chart: its distance from the centre is |Γ|, its angle from the positive real axis ∠Γ; "
        "its |Γ| circle crosses the positive real axis at the VSWR.",
    "在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转过线长。":
        "Find z on the chart and turn it on its |Γ| circle towards the generator (clockwise) by the line's length.",
    "在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转：到正实轴是电压最大点，到负实轴是电压最小点。":
        "Find z on the chart and turn it on its |Γ| circle towards the generator (clockwise): the positive real "
        "axis is the voltage maximum, the negative real axis the minimum.",
    "在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转到 g = 1 圆上：转过的就是 d。":
        "Find z on the chart and turn it on its |Γ| circle towards the generator (clockwise) to the g = 1 circle: "
        "the turn is d.",
    "在圆图上找到 y，沿等 g 圆移动到转过间距后的 g = 1 圆上：第一个短截线加上的就是这段电纳。":
        "Find y on the chart and move it along its constant-g circle to the g = 1 circle turned back by the "
        "spacing: the susceptance of that move is the first stub's.",
    "把负载归一化（z = Z/Z0）找到它，第一个元件沿等 r 圆（串联）或等 g 圆（并联）把它移到 g = 1 或 r = 1 圆上。":
        "Normalize the load (z = Z/Z0) and find it; the first element moves it along its constant-r circle "
        "(series) or constant-g circle (shunt) onto the g = 1 or r = 1 circle.",
    "在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转到实轴：电压最大点或最小点，那里的阻抗是实数。":
        "Find z on the chart and turn it on its |Γ| circle towards the generator (clockwise) to the real axis: a "
        "voltage maximum or minimum, where the impedance is real.",
    "提示：": "Hint: ",
    "正确。答案：%1": "Right. The answer: %1",
    "答案不对。": "Not right.",
    "正确答案：%1": "A right answer: %1",
    "第 %1 题，共 %2 题 · %3": "Problem %1 of %2 · %3",
    "已知：%1": "Given: %1",
    "得分：%1 / %2（已检查 %3 题）": "Score: %1 / %2 (%3 checked)",
    "得分：%1 / %2": "Score: %1 / %2",
    "答案": "answers",
    "检查过的答案还没有保存。放弃它们吗？": "The answers checked have not been saved. Discard them?",
    "打开题目": "Open a Problem Set",
    "练习题 (*.json);;所有文件 (*)": "Problem sets (*.json);;All files (*)",
    "答案已保存到 %1": "Answers saved to %1",
    "保存答案": "Save Answers",
    "答案 (*.json)": "Answers (*.json)",
    "题": "No.",
    "题型": "Topic",
    "已知": "Given",
    "你的答案": "Your answer",
    "结果": "Result",
    "（未检查）": "(not checked)",
    "报告已导出到 %1": "Report exported to %1",
    "导出报告": "Export Report",
    "PDF (*.pdf)": "PDF (*.pdf)",
}

# The design window's fields of real parts: circuit loads, a line's loss, a component's Q.
E["smith::DesignWindow"].update({
    "损耗 dB / Q": "Loss dB / Q",
    "理想": "ideal",
    "品质因数 Q，0 为理想元件": "Quality factor Q; 0 for an ideal part",
    "f0 处的总损耗 (dB)，0 为无损": "Total loss at f0 (dB); 0 for a lossless line",
    "负载：%1（%2）": "Load: %1 (%2)",
})

# The match panel's multi-section transformers, Pi and T networks and standard series.
E["smith::MatchPanel"].update({
    "二项式多节变换": "Binomial transformer",
    "切比雪夫多节变换": "Chebyshev transformer",
    "π 网络": "Pi network",
    "T 网络": "T network",
    "切比雪夫变换通带内的最大 |Γ|": "The largest |Γ| in the Chebyshev transformer's band",
    "纹波 Γm": "Ripple Γm",
    "节数 N": "Sections N",
    "π、T 网络的有载 Q：节点 Q 的最大值": "The loaded Q of the Pi and T networks: their largest node Q",
    "有载 Q": "Loaded Q",
    "不取整": "Exact values",
    "把解中的电感、电容取整到标准系列值": "Round the solutions' inductors and capacitors to a standard series",
    "标称值系列": "Standard series",
    "|Γ(f0)|：%1（取整后 %2）": "|Γ(f0)|: %1 (rounded: %2)",
})

# The design window holding an amplifier: the 放大器 tab, its analysis, the
# chart's circles and points, placements refused, the networks.
E["smith::DesignWindow"].update({
    "%1[*] — 放大器设计": "%1[*] — Amplifier Design",
    "新建放大器(&A)": "New &Amplifier",
    "共轭匹配": "Conjugate Match",
    "ΓS、ΓL 取同时共轭匹配（器件无条件稳定时）":
        "Set ΓS and ΓL to the simultaneous conjugate match (for an unconditionally stable device)",
    "匹配设计或放大器设计 (*.json);;所有文件 (*)": "Matching or amplifier designs (*.json);;All files (*)",
    "Touchstone (*.s2p)": "Touchstone (*.s2p)",
    "Touchstone (*.s1p)": "Touchstone (*.s1p)",
    "放大器": "Amplifier",
    "器件": "Device",
    "幅度": "Magnitude",
    "角度 (°)": "Angle (°)",
    "噪声参数": "Noise parameters",
    "NFmin (dB)": "NFmin (dB)",
    "Rn (Ω)": "Rn (Ω)",
    "读取器件文件…": "Read Device File…",
    "读取器件文件": "Read Device File",
    "改为输入的器件": "Type the Device",
    "器件文件：%1": "Device file: %1",
    "器件文件不能读取：%1": "The device file cannot be read: %1",
    "器件文件不能使用：%1": "The device file cannot be used: %1",
    "Touchstone 二端口 (*.s2p *.S2P *.ts);;所有文件 (*)": "Touchstone two-ports (*.s2p *.S2P *.ts);;All files (*)",
    "圆": "Circles",
    "圆图平面": "Chart plane",
    "源平面 ΓS（匹配页求输入网络）": "Source plane ΓS (Match designs the input network)",
    "负载平面 ΓL（匹配页求输出网络）": "Load plane ΓL (Match designs the output network)",
    "资用增益圆 GA (dB)": "Available gain GA (dB)",
    "工作增益圆 GP (dB)": "Operating gain GP (dB)",
    "噪声系数圆 F (dB)": "Noise figure F (dB)",
    "例如 8, 10": "e.g. 8, 10",
    "器件在 %1 没有数值。": "The device has no value at %1.",
    "f = %1": "f = %1",
    "K = %1，|Δ| = %2": "K = %1, |Δ| = %2",
    "μ = %1，μ′ = %2": "μ = %1, μ′ = %2",
    "无条件稳定": "Unconditionally stable",
    "潜在不稳定": "Potentially unstable",
    "MAG = %1 dB": "MAG = %1 dB",
    "MSG = %1 dB": "MSG = %1 dB",
    "单向化优值 U = %1：%2 dB < GT/GTU < %3 dB（GTU,max = %4 dB）":
        "Unilateral figure of merit U = %1: %2 dB < GT/GTU < %3 dB (GTU,max = %4 dB)",
    "ΓS = %1，ΓL = %2": "ΓS = %1, ΓL = %2",
    "Γin = %1，Γout = %2": "Γin = %1, Γout = %2",
    "GT = %1 dB，GA = %2 dB，GP = %3 dB": "GT = %1 dB, GA = %2 dB, GP = %3 dB",
    "NF = %1 dB": "NF = %1 dB",
    "输入驻波比 %1，输出驻波比 %2": "Input VSWR %1, output VSWR %2",
    "\n输入驻波比 %1  输出驻波比 %2": "\nInput VSWR %1  output VSWR %2",
    "（无）": "(none)",
    "输入网络（从信号源到器件）：\n%1\n输出网络（从负载到器件）：\n%2":
        "Input network (from the source to the device):\n%1\nOutput network (from the load to the device):\n%2",
    "源稳定圆": "Source stability",
    "负载稳定圆": "Load stability",
    "输入": "Input",
    "输出": "Output",
    "ΓS = %1 在不稳定区域（或圆图之外）：器件会振荡，不放置。":
        "ΓS = %1 lies in the unstable region (or off the chart): the device would oscillate; not placed.",
    "ΓL = %1 在不稳定区域（或圆图之外）：器件会振荡，不放置。":
        "ΓL = %1 lies in the unstable region (or off the chart): the device would oscillate; not placed.",
    "器件不是无条件稳定的：没有同时共轭匹配。请在源平面上点选 ΓS。":
        "The device is not unconditionally stable: there is no simultaneous conjugate match. Click ΓS in the "
        "source plane.",
    "放置 ΓS": "Place ΓS",
    "放置 ΓL": "Place ΓL",
    "修改器件": "Change device",
    "设计输入网络": "Design input network",
    "设计输出网络": "Design output network",
    "没有打开放大器设计": "No amplifier design is open",
    "这是放大器设计：在“放大器”页修改": "This is an amplifier design: change it in the Amplifier tab",
    "这是放大器设计：在“放大器”页读取器件文件": "This is an amplifier design: read a device file in the Amplifier tab",
    "导出失败：放大器在扫频范围内没有数值": "Export failed: the amplifier has no value across the sweep",
})

# The design chart's readout under the pointer.
E["smith::DesignWindow"].update({
    "z = %1   y = %2   Γ = %3∠%4°   驻波比 = %5   Q = %6": "z = %1   y = %2   Γ = %3∠%4°   VSWR = %5   Q = %6",
    "指针处的点：归一化阻抗与导纳、反射系数、驻波比和 Q":
        "The point under the pointer: normalized impedance and admittance, reflection, VSWR and Q",
})

# Markers added besides the frequency marker.
E["smith::DesignWindow"].update({
    "添加标记": "Add marker",
    "在频率标记处添加一个标记": "Add a marker where the frequency marker is",
    "移除标记": "Remove marker",
    "移除最后添加的标记": "Remove the marker added last",
})

# The chart's legend.
E["smith::DesignWindow"].update({
    "输入端反射（扫频）": "Input reflection (sweep)",
    "预览的方案": "Previewed solution",
    "测得的负载": "Measured load",
    "起点 %1": "Start %1",
    "终点 %1": "Stop %1",
})

# The load typed in another form.
E["smith::DesignWindow"].update({
    "归一化 z = r + jx": "Normalized z = r + jx",
    "Γ：幅度、角度 (°)": "Γ: magnitude, angle (°)",
    "导纳 Y = G + jB (S)": "Admittance Y = G + jB (S)",
    "换算": "Convert",
    "把这两个数换算为 f0 处的 R + jX，作为负载": "Convert the two numbers to R + jX at f0 and take that as the load",
    "负载的其他形式": "Load in another form",
    "这不是无源负载，或超出了负载的范围": "This is not a passive load, or it lies beyond the load's range",
    "以其他形式输入负载": "Enter the load in another form",
})

# The examples, the design window's help and the load sent from the main window.
E["smith::DesignWindow"].update({
    "示例(&X)": "E&xamples",
    "L 形匹配网络（100 + j50 Ω）": "L-network (100 + j50 Ω)",
    "单枝节匹配（25 − j40 Ω）": "Single stub (25 − j40 Ω)",
    "λ/4 阻抗变换器（100 Ω）": "Quarter-wave transformer (100 Ω)",
    "有损传输线与短路枝节（loss_db）": "Lossy line and short stub (loss_db)",
    "实测天线（Touchstone .s1p）的 L 形匹配": "L-match of a measured antenna (Touchstone .s1p)",
    "没有这个示例：%1": "No such example: %1",
    "示例的测量数据不能写入 %1：%2": "The example's measured data cannot be written to %1: %2",
    "帮助(&H)": "&Help",
    "匹配设计帮助(&H)": "Matching design &help",
    "各元件、各项指标与各种匹配方法的说明和公式": "What each element, figure and matching method does, with its formula",
    "这一点是开路点（Γ = 1），阻抗为无穷大，不能作为负载。":
        "This point is the open circuit (Γ = 1): its impedance is infinite and it cannot be the load.",
    "这一点没有有限的阻抗，不能作为负载。": "This point has no finite impedance and cannot be the load.",
    "这一点不是无源负载（r < 0，|Γ| > 1），不能作为负载。":
        "This point is not a passive load (r < 0, |Γ| > 1) and cannot be the load.",
    "打开的是放大器设计，它没有可替换的负载：先新建或打开一个匹配设计，再从主窗口发送。":
        "The open design is an amplifier, which has no load to replace: start or open a matching design, then send from the main window.",
    "从主窗口取负载": "Load from the main window",
})
E["smith::DesignHelp"] = {"匹配设计帮助": "Matching design help"}
E["smith::App"].update({
    "发送到匹配设计(&S)": "&Send to matching design",
    "把圆图上选定的点作为匹配设计的负载：R + jX = z × Z0": "Make the point held on the chart the matching design's load: R + jX = z × Z0",
    "发送到匹配设计": "Send to matching design",
    "圆图上没有选定的点：先在圆图上单击（或按空格键）选定一点，再发送。":
        "No point is held on the chart: click the chart (or press Space) to hold a point, then send.",
    "选定的点没有数值（|Γ| 或幅角不是数字），不能发送。":
        "The held point has no value (|Γ| or its angle is not a number) and cannot be sent.",
})
