<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Form1</name>
    <message>
        <source>鼠标不跟踪</source>
        <translation>No tracking</translation>
    </message>
    <message>
        <source>鼠标跟踪</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>请输入数字</source>
        <translation>Please enter a number</translation>
    </message>
    <message>
        <source>数值太大，请输入较小的数</source>
        <translation>The number is too large; enter a smaller one</translation>
    </message>
    <message>
        <source>内容太长，请输入数字</source>
        <translation>The text is too long; enter a number</translation>
    </message>
    <message>
        <source>Smith圆图演示</source>
        <translation>Smith Chart</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>阻抗图</source>
        <translation>Z chart</translation>
    </message>
    <message>
        <source>归一化阻抗值</source>
        <translation>Normalized z</translation>
    </message>
    <message>
        <source>导纳图</source>
        <translation>Y chart</translation>
    </message>
    <message>
        <source>归一化导纳值</source>
        <translation>Normalized y</translation>
    </message>
    <message>
        <source>模</source>
        <translation>|Γ|</translation>
    </message>
    <message>
        <source>幅角</source>
        <translation>∠Γ</translation>
    </message>
    <message>
        <source>驻波系数</source>
        <translation>VSWR</translation>
    </message>
    <message>
        <source>计算结果</source>
        <translation>Extremes</translation>
    </message>
    <message>
        <source>显示波形</source>
        <translation>Show wave</translation>
    </message>
    <message>
        <source>传输线归一化长度</source>
        <translation>Line length (λ)</translation>
    </message>
    <message>
        <source>并联单可变匹配</source>
        <translation>Shunt stub</translation>
    </message>
    <message>
        <source>A归一化长度</source>
        <translation>at A (λ)</translation>
    </message>
    <message>
        <source>B归一化长度</source>
        <translation>at B (λ)</translation>
    </message>
    <message>
        <source>并联双可变匹配</source>
        <translation>Two shunt stubs</translation>
    </message>
    <message>
        <source>归一化长度</source>
        <translation>to A (λ)</translation>
    </message>
    <message>
        <source>AB归一化长度</source>
        <translation>AB (λ)</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>相关链接</source>
        <translation>Web links</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>ξ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>θ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A点电阻</source>
        <translation>R at A</translation>
    </message>
    <message>
        <source>A点电抗</source>
        <translation>X at A</translation>
    </message>
    <message>
        <source>Smith圆图</source>
        <translation>Smith chart</translation>
    </message>
    <message>
        <source>归一化阻抗 实部 r</source>
        <translation>Normalized impedance, real part r</translation>
    </message>
    <message>
        <source>归一化阻抗 虚部 x</source>
        <translation>Normalized impedance, imaginary part x</translation>
    </message>
    <message>
        <source>归一化导纳 实部 g</source>
        <translation>Normalized admittance, real part g</translation>
    </message>
    <message>
        <source>归一化导纳 虚部 b</source>
        <translation>Normalized admittance, imaginary part b</translation>
    </message>
    <message>
        <source>反射系数 模</source>
        <translation>Reflection coefficient, modulus</translation>
    </message>
    <message>
        <source>反射系数 幅角（弧度）</source>
        <translation>Reflection coefficient, angle (radians)</translation>
    </message>
    <message>
        <source>第一个电压最大点到负载的距离 dmax（波长）</source>
        <translation>Distance of the first voltage maximum from the load, dmax (wavelengths)</translation>
    </message>
    <message>
        <source>第一个电压最小点到负载的距离 dmin（波长）</source>
        <translation>Distance of the first voltage minimum from the load, dmin (wavelengths)</translation>
    </message>
    <message>
        <source>传输线归一化长度（波长）</source>
        <translation>Normalized line length (wavelengths)</translation>
    </message>
    <message>
        <source>变换后归一化阻抗 实部</source>
        <translation>Transformed normalized impedance, real part</translation>
    </message>
    <message>
        <source>变换后归一化阻抗 虚部</source>
        <translation>Transformed normalized impedance, imaginary part</translation>
    </message>
    <message>
        <source>单支节匹配 A点电纳 binA</source>
        <translation>Single stub, susceptance at A, binA</translation>
    </message>
    <message>
        <source>单支节匹配 B点电纳 binB</source>
        <translation>Single stub, susceptance at B, binB</translation>
    </message>
    <message>
        <source>单支节匹配 A点归一化长度 lA，点击显示作图</source>
        <translation>Single stub, normalized length lA; click to draw the construction</translation>
    </message>
    <message>
        <source>单支节匹配 B点归一化长度 lB，点击显示作图</source>
        <translation>Single stub, normalized length lB; click to draw the construction</translation>
    </message>
    <message>
        <source>双支节匹配 归一化长度 l</source>
        <translation>Double stub, normalized length l</translation>
    </message>
    <message>
        <source>双支节匹配 AB归一化长度 lAB</source>
        <translation>Double stub, normalized length lAB</translation>
    </message>
    <message>
        <source>双支节匹配 电纳 bA1</source>
        <translation>Double stub, susceptance bA1</translation>
    </message>
    <message>
        <source>双支节匹配 电纳 bB1</source>
        <translation>Double stub, susceptance bB1</translation>
    </message>
    <message>
        <source>双支节匹配 电纳 bA2</source>
        <translation>Double stub, susceptance bA2</translation>
    </message>
    <message>
        <source>双支节匹配 电纳 bB2</source>
        <translation>Double stub, susceptance bB2</translation>
    </message>
    <message>
        <source>介质1 相对介电常数 ξr1</source>
        <translation>Medium 1, relative permittivity ξr1</translation>
    </message>
    <message>
        <source>介质2 相对介电常数 ξr2</source>
        <translation>Medium 2, relative permittivity ξr2</translation>
    </message>
    <message>
        <source>介质3 相对介电常数 ξr3</source>
        <translation>Medium 3, relative permittivity ξr3</translation>
    </message>
    <message>
        <source>入射角 θ（弧度）</source>
        <translation>Angle of incidence θ (radians)</translation>
    </message>
    <message>
        <source>介质2 电长度 d（弧度）</source>
        <translation>Medium 2, electrical length d (radians)</translation>
    </message>
    <message>
        <source>计算 阻抗导纳转换</source>
        <translation>Compute: impedance and admittance</translation>
    </message>
    <message>
        <source>计算 由反射系数求阻抗</source>
        <translation>Compute: impedance from the reflection coefficient</translation>
    </message>
    <message>
        <source>计算 传输线变换</source>
        <translation>Compute: line transformation</translation>
    </message>
    <message>
        <source>计算 单支节匹配</source>
        <translation>Compute: single-stub match</translation>
    </message>
    <message>
        <source>计算 三层介质反射</source>
        <translation>Compute: three-layer reflection</translation>
    </message>
    <message>
        <source>这一步无法计算：电磁波不能在三层介质中都传播（请检查入射角和相对介电常数）。</source>
        <translation>This step cannot be computed: the wave cannot travel in all three media (check the angle of incidence and the relative permittivities).</translation>
    </message>
    <message>
        <source>这一步无法计算：数值超出了能够计算的范围（请检查相对介电常数和长度）。</source>
        <translation>This step cannot be computed: the numbers are beyond the range that can be computed (check the relative permittivities and the length).</translation>
    </message>
    <message>
        <source>这一步无法计算：B点落在开路点上，阻抗为无穷大（请换一个长度）。</source>
        <translation>This step cannot be computed: point B falls on the open-circuit point, where the impedance is infinite (choose another length).</translation>
    </message>
    <message>
        <source>这一步无法计算：算得的反射系数模大于1，对无源介质没有物理意义（数值超出了能够准确计算的范围）。</source>
        <translation>This step cannot be computed: the modulus of the reflection coefficient came out above 1, which has no physical meaning for passive media (the numbers are beyond the range of accurate computation).</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>B点电阻</source>
        <translation>R at B</translation>
    </message>
    <message>
        <source>B点电抗</source>
        <translation>X at B</translation>
    </message>
    <message>
        <source>C点模</source>
        <translation>|Γ| at C</translation>
    </message>
    <message>
        <source>C点幅角</source>
        <translation>∠Γ at C</translation>
    </message>
    <message>
        <source>Z=0-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反射系数</source>
        <translation>Refl. coef.</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Z=d-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smith圆图。方向键移动当前点（每次移动半径的0.01，按住Shift为0.001，按住Ctrl为0.1），空格键或回车键选定当前点，再按一次释放</source>
        <translation>Smith chart. The arrow keys move the current point (0.01 of the radius a step, 0.001 with Shift, 0.1 with Ctrl); Space or Enter holds the point, and again releases it</translation>
    </message>
    <message>
        <source>C点反射系数 模</source>
        <translation>Reflection coefficient at C, magnitude</translation>
    </message>
    <message>
        <source>C点反射系数 幅角（弧度）</source>
        <translation>Reflection coefficient at C, angle (rad)</translation>
    </message>
    <message>
        <source>Z=0- 反射系数 实部</source>
        <translation>Reflection coefficient at z=0-, real part</translation>
    </message>
    <message>
        <source>Z=0- 反射系数 虚部</source>
        <translation>Reflection coefficient at z=0-, imaginary part</translation>
    </message>
    <message>
        <source>Z=d- 反射系数 实部</source>
        <translation>Reflection coefficient at z=d-, real part</translation>
    </message>
    <message>
        <source>Z=d- 反射系数 虚部</source>
        <translation>Reflection coefficient at z=d-, imaginary part</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>波形演示</source>
        <translation>Standing Wave</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>盲区警告</source>
        <translation>Dead Zone</translation>
    </message>
    <message>
        <source>盲区，无法匹配！</source>
        <translation>Dead zone!</translation>
    </message>
</context>
<context>
    <name>Form4</name>
    <message>
        <source>地址栏：</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>网页浏览组件无法运行，这里不能显示网页。</source>
        <translation>The web view cannot run, so no web page can be shown here.</translation>
    </message>
    <message>
        <source>网页浏览插件无法加载：</source>
        <translation>The web view plugin cannot be loaded: </translation>
    </message>
    <message>
        <source>找不到网页浏览插件 %1。</source>
        <translation>The web view plugin %1 is not found.</translation>
    </message>
    <message>
        <source>以 root 身份运行时，网页浏览组件的沙箱不能启用。</source>
        <translation>Run as root, the web view cannot enable its sandbox.</translation>
    </message>
    <message>
        <source>系统不允许网页浏览组件启用沙箱。</source>
        <translation>The system does not let the web view enable its sandbox.</translation>
    </message>
    <message>
        <source>相关链接</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>地址栏</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>网页</source>
        <translation>Web page</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>重新加载</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>复制链接地址</source>
        <translation>Copy link address</translation>
    </message>
</context>
<context>
    <name>Form5</name>
    <message>
        <source>波形示意图</source>
        <translation>Wave Sketch</translation>
    </message>
</context>
<context>
    <name>Form6</name>
    <message>
        <source>Smith圆图演示</source>
        <translation>Smith Chart Demo</translation>
    </message>
    <message>
        <source>Smith圆图演示软件</source>
        <translation>Smith Chart</translation>
    </message>
    <message>
        <source>传输线与阻抗匹配
教学演示程序</source>
        <translation>Lines and matching:
a teaching demo</translation>
    </message>
    <message>
        <source>单击进入 ▸</source>
        <translation>Click to enter ▸</translation>
    </message>
</context>
<context>
    <name>Form7</name>
    <message>
        <source>一．阻抗导纳显示区功能：（为归一化的值）<byte value="xd"/>
可以选择显示阻抗图或导纳图。<byte value="xd"/>
可以实现阻抗导纳之间值的转换。<byte value="xd"/>
如选择阻抗图，输入阻抗值或在图中选择对应点按计算可算出导纳值，模幅角，驻波系数；<byte value="xd"/>
选择导纳图，输入导纳值或在图中选择对应点按计算可算出阻抗值，模幅角，驻波系数。<byte value="xd"/>
</source>
        <translation>1. Impedance and admittance panel (normalized values):<byte value="xd"/>
Show the impedance chart or the admittance chart.<byte value="xd"/>
Convert between impedance and admittance.<byte value="xd"/>
Impedance chart: type z or pick its point on the chart, press Compute for y, |Γ|, ∠Γ and VSWR;<byte value="xd"/>
admittance chart: type y or pick its point on the chart, press Compute for z, |Γ|, ∠Γ and VSWR.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>二．模数，幅角显示区：<byte value="xd"/>
    可以通过输入的阻抗导纳的实虚比值得出幅角。                       可以通过输入的阻抗导纳的实虚平方和得出模。<byte value="xd"/>
    输入模及幅角，按计算可算出阻抗导纳值和驻波系数。<byte value="xd"/>
</source>
        <translation>2. Magnitude and angle panel:<byte value="xd"/>
    The angle comes from the ratio of the imaginary to the real part. The magnitude comes from the sum of their squares.<byte value="xd"/>
    Type a magnitude and an angle, press Compute for z, y and VSWR.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>三．波形显示区：<byte value="xd"/>
    通过点选驻波相位中计算结果，可求出驻波第一个电压节点dmin1、腹点位置dmax1，按显示波形，可显示电压波形。电压波形图中，标识出dmax1,dmin2,Vmax,Vmin参量，点击波形，由绿线可注明节点腹点位置<byte value="xd"/>
</source>
        <translation>3. Standing wave panel:<byte value="xd"/>
    Extremes gives the first voltage minimum dmin1 and maximum dmax1; Show wave draws the voltage wave, marked with dmax1, dmin2, Vmax and Vmin. Click the wave: green lines mark a minimum and a maximum.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>四．传输线长度显示区：<byte value="xd"/>
    输入传输线归一化长度，按计算可得输入阻抗经过传输线变换的等效阻抗值。<byte value="xd"/>
</source>
        <translation>4. Line length panel:<byte value="xd"/>
    Type the normalized line length and press Compute: the impedance seen at the line&apos;s input, the load impedance transformed by the line.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>五．单匹配显示区：<byte value="xd"/>
    可以求出对应任意的负载使它匹配所需的导纳值以及它离ZL的距离。按计算键得有两个匹配点，其中LA，LB为ZL到并联回路的长度，bA，bB为并联入的值。<byte value="xd"/>
</source>
        <translation>5. Shunt single-stub panel:<byte value="xd"/>
    Finds the stub susceptance that matches any load and its distance from ZL. Compute gives two solutions: LA and LB, the distances from ZL to the stub; bA and bB, the stub susceptances.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>六．双匹配显示区：<byte value="xd"/>
    对使用任意间距的双匹配电路，可以求出对应任意的负载使它匹配的所需的两个并联支路的导纳值。先输入归一化的L，LAB。<byte value="xd"/>
按如下步骤实现输出：（通过按&quot;下一步&quot;键进行）<byte value="xd"/>
1．	YL顺时转过归一化长度L得到的对应点YA及于YA等g圆G1。<byte value="xd"/>
2．	G=1的圆逆时针转转过归一化长度LAB作圆G2。<byte value="xd"/>
3．	作出盲区，同时判断YL1是否在盲区中。如在则显示&quot;盲区无法匹配&quot;，如不在则继续作&quot;下一步&quot;。<byte value="xd"/>
4．	作出G1与G2的交点为在A点的等效阻抗，Y A1＝YA+jbA1, <byte value="xd"/>
Y A2＝YA+jbA2 。<byte value="xd"/>
5．	再将Y A1，Y A2转到G＝1的圆上得Y B1，Y B2 ，bB1, bB2为Y B1，Y B2虚部的相反数。<byte value="xd"/>
6．	同时输出bA1 、bB1和bA2 、bB2两组匹配值。<byte value="xd"/>
</source>
        <translation>6. Double-stub panel:<byte value="xd"/>
    For a double stub of any spacing, finds the susceptances of the two stubs that match any load. First type the normalized L and LAB.<byte value="xd"/>
The steps, one press of &quot;Next&quot; each:<byte value="xd"/>
1.	Turn YL clockwise by L to YA; draw the circle G1 of YA&apos;s g.<byte value="xd"/>
2.	Turn the circle G = 1 anticlockwise by LAB: circle G2.<byte value="xd"/>
3.	Draw the dead zone; if YL1 lies in it, &quot;Dead zone!&quot; shows.<byte value="xd"/>
4.	G1 and G2 meet at the admittances at A: Y A1 = YA + jbA1, Y A2 = YA + jbA2.<byte value="xd"/>
5.	Turn Y A1, Y A2 onto G = 1: Y B1, Y B2; bB1, bB2 are minus their imaginary parts.<byte value="xd"/>
6.	Both pairs are given: bA1, bB1 and bA2, bB2.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>七．传输线连接点反射系数及阻抗显示区：<byte value="xd"/>
                <byte value="xd"/>
输入：<byte value="xd"/>
输入角a，传输线三段的相对介电常数，输入电压幅度，及中间段传输线的长kz2d的值。<byte value="xd"/>
输出：<byte value="xd"/>
按计算键显示出B（0－）和C（d－）处的反射系数和负载阻抗值Z（0－），<byte value="xd"/>
Z（d－）。<byte value="xd"/>
</source>
        <translation>7. Reflection and impedance at the junctions of a three-section line:<byte value="xd"/>
Input:<byte value="xd"/>
the angle a, the relative permittivities of the three sections, the voltage amplitude and the length kz2d of the middle one.<byte value="xd"/>
Output:<byte value="xd"/>
Compute shows the reflection coefficients at B (0-) and C (d-) and the load impedances Z(0-),<byte value="xd"/>
Z(d-).<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>有什么能帮您的吗？</source>
        <translation>How can we help?</translation>
    </message>
    <message>
        <source>阻抗与导纳</source>
        <translation>Z and Y</translation>
    </message>
    <message>
        <source>模与幅角</source>
        <translation>|Γ| and ∠Γ</translation>
    </message>
    <message>
        <source>波形显示</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>输入阻抗</source>
        <translation>Input Z</translation>
    </message>
    <message>
        <source>单匹配</source>
        <translation>Single stub</translation>
    </message>
    <message>
        <source>双匹配</source>
        <translation>Double stub</translation>
    </message>
    <message>
        <source>多层介质</source>
        <translation>Multilayer</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>ResponsePlot</name>
    <message>
        <source>回波损耗 (dB)</source>
        <translation>Return loss (dB)</translation>
    </message>
    <message>
        <source>驻波比</source>
        <translation>Standing-wave ratio</translation>
    </message>
    <message>
        <source>设计</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>VSWR = %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>增益、噪声系数 (dB)</source>
        <translation>Gain, noise figure (dB)</translation>
    </message>
</context>
<context>
    <name>SmithChartPainter</name>
    <message>
        <source>VSWR %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Q %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>Smith圆图演示</source>
        <translation>Smith Chart</translation>
    </message>
    <message>
        <source>版本：1.2</source>
        <translation>Version: 1.2</translation>
    </message>
    <message>
        <source>本程序由微波技术课程的教学小组编写，供学习史密斯圆图之用。感谢您的使用，欢迎把意见和建议告诉我们。
联系：请通过您的任课教师转告教学小组。</source>
        <translation>Written by the teaching group of the microwave engineering course for learning the Smith chart. Thank you for using it; we welcome your comments and suggestions.
Contact: through your course teacher.</translation>
    </message>
    <message>
        <source>关于我们程序</source>
        <translation>About the Program</translation>
    </message>
    <message>
        <source>关于 </source>
        <translation>About </translation>
    </message>
    <message>
        <source>版本 </source>
        <translation>Version </translation>
    </message>
</context>
<context>
    <name>smith::App</name>
    <message>
        <source>主窗口正在等待另一个窗口：先关闭那个窗口，再发送。</source>
        <translation>The main window is waiting for another window: close that window first, then send.</translation>
    </message>
    <message>
        <source>这一点没有有限的阻抗，不能发送。</source>
        <translation>This point has no finite impedance and cannot be sent.</translation>
    </message>
    <message>
        <source>匹配设计(&amp;D)…</source>
        <translation>Matching &amp;Design…</translation>
    </message>
    <message>
        <source>练习(&amp;P)…</source>
        <translation>&amp;Practice…</translation>
    </message>
    <message>
        <source>发送到匹配设计(&amp;S)</source>
        <translation>&amp;Send to matching design</translation>
    </message>
    <message>
        <source>把圆图上选定的点作为匹配设计的负载：R + jX = z × Z0</source>
        <translation>Make the point held on the chart the matching design&apos;s load: R + jX = z × Z0</translation>
    </message>
    <message>
        <source>发送到匹配设计</source>
        <translation>Send to matching design</translation>
    </message>
    <message>
        <source>圆图上没有选定的点：先在圆图上单击（或按空格键）选定一点，再发送。</source>
        <translation>No point is held on the chart: click the chart (or press Space) to hold a point, then send.</translation>
    </message>
    <message>
        <source>选定的点没有数值（|Γ| 或幅角不是数字），不能发送。</source>
        <translation>The held point has no value (|Γ| or its angle is not a number) and cannot be sent.</translation>
    </message>
</context>
<context>
    <name>smith::ChartExport</name>
    <message>
        <source>归一化阻抗值 z</source>
        <translation>Normalized impedance z</translation>
    </message>
    <message>
        <source>归一化导纳值 y</source>
        <translation>Normalized admittance y</translation>
    </message>
    <message>
        <source>模 |Γ|</source>
        <translation>Modulus |Γ|</translation>
    </message>
    <message>
        <source>幅角 ∠Γ</source>
        <translation>Angle ∠Γ</translation>
    </message>
    <message>
        <source>驻波系数 VSWR</source>
        <translation>VSWR</translation>
    </message>
    <message>
        <source>lA归一化长度</source>
        <translation>Normalized length lA</translation>
    </message>
    <message>
        <source>lB归一化长度</source>
        <translation>Normalized length lB</translation>
    </message>
    <message>
        <source>l归一化长度</source>
        <translation>Normalized length l</translation>
    </message>
    <message>
        <source>lAB归一化长度</source>
        <translation>Normalized length lAB</translation>
    </message>
    <message>
        <source>无法写入文件“%1”：%2</source>
        <translation>Cannot write the file “%1”: %2</translation>
    </message>
    <message>
        <source>文件名须以 .png、.svg 或 .pdf 结尾，以确定格式</source>
        <translation>The file name must end in .png, .svg or .pdf to choose the format</translation>
    </message>
    <message>
        <source>同名的文件夹已在那里</source>
        <translation>a folder of that name is already there</translation>
    </message>
    <message>
        <source>文件夹“%1”不存在</source>
        <translation>the folder “%1” does not exist</translation>
    </message>
    <message>
        <source>图形未能生成</source>
        <translation>the picture could not be made</translation>
    </message>
    <message>
        <source>导出图表</source>
        <translation>Export Chart</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>SVG 矢量图 (*.svg)</source>
        <translation>SVG vector image (*.svg)</translation>
    </message>
    <message>
        <source>PDF 文档 (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Smith圆图.png</source>
        <translation>Smith chart.png</translation>
    </message>
    <message>
        <source>图下附当前数值</source>
        <translation>Current values below the chart</translation>
    </message>
    <message>
        <source>打印友好（白底、深色网格）</source>
        <translation>Printer-friendly (white background, dark grid)</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>打印友好</source>
        <translation>Printer-friendly</translation>
    </message>
    <message>
        <source>白底、深色网格，适合黑白打印</source>
        <translation>White background and dark grid, for black-and-white printing</translation>
    </message>
    <message>
        <source>附数值</source>
        <translation>With values</translation>
    </message>
</context>
<context>
    <name>smith::DesignHelp</name>
    <message>
        <source>匹配设计帮助</source>
        <translation>Matching design help</translation>
    </message>
</context>
<context>
    <name>smith::DesignWindow</name>
    <message>
        <source>串联电阻</source>
        <translation>Series R</translation>
    </message>
    <message>
        <source>串联电感</source>
        <translation>Series L</translation>
    </message>
    <message>
        <source>串联电容</source>
        <translation>Series C</translation>
    </message>
    <message>
        <source>并联电阻</source>
        <translation>Shunt R</translation>
    </message>
    <message>
        <source>并联电感</source>
        <translation>Shunt L</translation>
    </message>
    <message>
        <source>并联电容</source>
        <translation>Shunt C</translation>
    </message>
    <message>
        <source>传输线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>开路支节</source>
        <translation>Open stub</translation>
    </message>
    <message>
        <source>短路支节</source>
        <translation>Short stub</translation>
    </message>
    <message>
        <source>频率标记：← → 键移动</source>
        <translation>Frequency marker: move it with ← →</translation>
    </message>
    <message>
        <source>频率标记</source>
        <translation>Frequency marker</translation>
    </message>
    <message>
        <source>负载与频率</source>
        <translation>Load and frequency</translation>
    </message>
    <message>
        <source>负载 R + jX</source>
        <translation>Load R + jX</translation>
    </message>
    <message>
        <source>特性阻抗 Z0</source>
        <translation>Characteristic impedance Z0</translation>
    </message>
    <message>
        <source>设计频率 f0</source>
        <translation>Design frequency f0</translation>
    </message>
    <message>
        <source>扫频范围</source>
        <translation>Sweep range</translation>
    </message>
    <message>
        <source>元件（从负载到信号源）</source>
        <translation>Elements (from the load to the source)</translation>
    </message>
    <message>
        <source>元件</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Z0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>速度因子</source>
        <translation>Velocity factor</translation>
    </message>
    <message>
        <source>节点</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Z (Ω)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Γ|∠Γ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VSWR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回波损耗 (dB)</source>
        <translation>Return loss (dB)</translation>
    </message>
    <message>
        <source>Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>阻抗圆图</source>
        <translation>Impedance</translation>
    </message>
    <message>
        <source>导纳圆图</source>
        <translation>Admittance</translation>
    </message>
    <message>
        <source>阻抗与导纳</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>网格数值</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>例如 1.5, 2</source>
        <translation>1.5, 2</translation>
    </message>
    <message>
        <source>例如 1, 3</source>
        <translation>1, 3</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>等驻波比圆</source>
        <translation>VSWR circles</translation>
    </message>
    <message>
        <source>等 Q 弧</source>
        <translation>Q arcs</translation>
    </message>
    <message>
        <source>公式</source>
        <translation>Formula</translation>
    </message>
    <message>
        <source>新建(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>打开(&amp;O)…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>另存为(&amp;A)…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>导出(&amp;E)…</source>
        <translation>&amp;Export…</translation>
    </message>
    <message>
        <source>导出 Touchstone(&amp;T)…</source>
        <translation>Export &amp;Touchstone…</translation>
    </message>
    <message>
        <source>打印(&amp;P)…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>撤销(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>重做(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>复制圆图(&amp;C)</source>
        <translation>&amp;Copy Chart</translation>
    </message>
    <message>
        <source>复制表格(&amp;T)</source>
        <translation>Copy &amp;Table</translation>
    </message>
    <message>
        <source>添加%1</source>
        <translation>Add %1</translation>
    </message>
    <message>
        <source>删除元件(&amp;D)</source>
        <translation>&amp;Delete Element</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>最近的文件(&amp;R)</source>
        <translation>&amp;Recent Files</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>元件(&amp;L)</source>
        <translation>E&amp;lements</translation>
    </message>
    <message>
        <source>不能这样修改：%1</source>
        <translation>This change cannot be made: %1</translation>
    </message>
    <message>
        <source>删除%1</source>
        <translation>Remove %1</translation>
    </message>
    <message>
        <source>元件 %1，%2：%3</source>
        <translation>Element %1, %2: %3</translation>
    </message>
    <message>
        <source>修改%1</source>
        <translation>Change %1</translation>
    </message>
    <message>
        <source>修改负载与频率</source>
        <translation>Change load and frequency</translation>
    </message>
    <message>
        <source>拖动负载</source>
        <translation>Drag load</translation>
    </message>
    <message>
        <source>调整%1</source>
        <translation>Tune %1</translation>
    </message>
    <message>
        <source>波长 λ</source>
        <translation>λ</translation>
    </message>
    <message>
        <source>度 °</source>
        <translation>°</translation>
    </message>
    <message>
        <source>米 m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>负载</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Z0 = %1 Ω，f = %2</source>
        <translation>Z0 = %1 Ω, f = %2</translation>
    </message>
    <message>
        <source>负载在此频率没有数值。</source>
        <translation>The load has no value at this frequency.</translation>
    </message>
    <message>
        <source>负载：</source>
        <translation>Load: </translation>
    </message>
    <message>
        <source>选择一个元件，看它的公式。</source>
        <translation>Select an element to see its formula.</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>%1[*] — 匹配设计</source>
        <translation>%1[*] — Matching Design</translation>
    </message>
    <message>
        <source>匹配设计</source>
        <translation>Matching Design</translation>
    </message>
    <message>
        <source>设计已修改。保存更改吗？</source>
        <translation>The design has been modified. Save the changes?</translation>
    </message>
    <message>
        <source>打开设计</source>
        <translation>Open Design</translation>
    </message>
    <message>
        <source>保存设计</source>
        <translation>Save Design</translation>
    </message>
    <message>
        <source>匹配设计 (*.json)</source>
        <translation>Matching designs (*.json)</translation>
    </message>
    <message>
        <source>保存失败：%1</source>
        <translation>Saving failed: %1</translation>
    </message>
    <message>
        <source>上次的程序没有正常结束，留下了一个未保存的设计（%1）。恢复它吗？</source>
        <translation>The program did not end normally last time and left an unsaved design (%1). Recover it?</translation>
    </message>
    <message>
        <source>恢复设计</source>
        <translation>Recover design</translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation>Export failed: %1</translation>
    </message>
    <message>
        <source>导出圆图与节点表</source>
        <translation>Export Chart and Node Table</translation>
    </message>
    <message>
        <source>图片 (*.png);;SVG (*.svg);;PDF (*.pdf)</source>
        <translation>Images (*.png);;SVG (*.svg);;PDF (*.pdf)</translation>
    </message>
    <message>
        <source>导出失败：负载在扫频范围内没有数值</source>
        <translation>Export failed: the load has no value in the sweep range</translation>
    </message>
    <message>
        <source>导出 Touchstone</source>
        <translation>Export Touchstone</translation>
    </message>
    <message>
        <source>Touchstone (*.s1p)</source>
        <translation>Touchstone (*.s1p)</translation>
    </message>
    <message>
        <source>打印失败：%1</source>
        <translation>Printing failed: %1</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1 %2&lt;/b&gt;：%3</source>
        <translation>&lt;b&gt;%1 %2&lt;/b&gt;: %3</translation>
    </message>
    <message>
        <source>Zc = %1 Ω，βl = %2°</source>
        <translation>Zc = %1 Ω, βl = %2°</translation>
    </message>
    <message>
        <source>|Γ′| = %1，VSWR = %2</source>
        <translation>|Γ′| = %1, VSWR = %2</translation>
    </message>
    <message>
        <source>设计</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>匹配</source>
        <translation>Match</translation>
    </message>
    <message>
        <source>驻波比</source>
        <translation>Standing-wave ratio</translation>
    </message>
    <message>
        <source>圆图下方的曲线画什么</source>
        <translation>What the plot under the chart shows</translation>
    </message>
    <message>
        <source>打开测量数据(&amp;M)…</source>
        <translation>Open &amp;Measured Data…</translation>
    </message>
    <message>
        <source>把 Touchstone 文件（.s1p、.s2p …）中一个端口的反射作为负载</source>
        <translation>Use the reflection of one port of a Touchstone file (.s1p, .s2p …) as the load</translation>
    </message>
    <message>
        <source>把标记频率处匹配网络输入端的阻抗（归一化到 Z0）送到主窗口</source>
        <translation>Send the impedance at the network&apos;s input at the marker frequency (normalized to Z0) to the main window</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>打开测量数据</source>
        <translation>Open Measured Data</translation>
    </message>
    <message>
        <source>Touchstone (*.s*p *.S*P *.ts);;所有文件 (*)</source>
        <translation>Touchstone (*.s*p *.S*P *.ts);;All files (*)</translation>
    </message>
    <message>
        <source>S%1%1（参考阻抗 %2 Ω）</source>
        <translation>S%1%1 (reference impedance %2 Ω)</translation>
    </message>
    <message>
        <source>选择端口</source>
        <translation>Choose Port</translation>
    </message>
    <message>
        <source>%1 有 %2 个端口。用哪个端口的反射作为负载？</source>
        <translation>%1 has %2 ports. Which port&apos;s reflection is the load?</translation>
    </message>
    <message>
        <source>正在读取 %1 …</source>
        <translation>Reading %1 …</translation>
    </message>
    <message>
        <source>已取消读取。</source>
        <translation>Reading cancelled.</translation>
    </message>
    <message>
        <source>测量负载：%1，S%2%2，%3 点，%4 – %5；文件参考阻抗 %6 Ω，换算到 Z0 = %7 Ω</source>
        <translation>Measured load: %1, S%2%2, %3 points, %4 – %5; file reference %6 Ω, converted to Z0 = %7 Ω</translation>
    </message>
    <message>
        <source>这一点是开路点，阻抗为无穷大，不能送到主窗口。</source>
        <translation>This is the open-circuit point: its impedance is infinite and cannot be sent to the main window.</translation>
    </message>
    <message>
        <source>主窗口不可用。</source>
        <translation>The main window is not available.</translation>
    </message>
    <message>
        <source>已送到主窗口：z = %1（%2）</source>
        <translation>Sent to the main window: z = %1 (%2)</translation>
    </message>
    <message>
        <source>查看(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>%1 的注释写端口 %2 的阻抗为 %3；数据按选项行的参考阻抗 %4 Ω 读取，这是 Touchstone 格式的规定。</source>
        <translation>The comments of %1 give port %2 an impedance of %3; the data is read at the option line&apos;s reference of %4 Ω, as the Touchstone format requires.</translation>
    </message>
    <message>
        <source>串联电阻</source>
        <comment>in a sentence</comment>
        <translation>series resistor</translation>
    </message>
    <message>
        <source>串联电感</source>
        <comment>in a sentence</comment>
        <translation>series inductor</translation>
    </message>
    <message>
        <source>串联电容</source>
        <comment>in a sentence</comment>
        <translation>series capacitor</translation>
    </message>
    <message>
        <source>并联电阻</source>
        <comment>in a sentence</comment>
        <translation>shunt resistor</translation>
    </message>
    <message>
        <source>并联电感</source>
        <comment>in a sentence</comment>
        <translation>shunt inductor</translation>
    </message>
    <message>
        <source>并联电容</source>
        <comment>in a sentence</comment>
        <translation>shunt capacitor</translation>
    </message>
    <message>
        <source>传输线</source>
        <comment>in a sentence</comment>
        <translation>line</translation>
    </message>
    <message>
        <source>开路支节</source>
        <comment>in a sentence</comment>
        <translation>open stub</translation>
    </message>
    <message>
        <source>短路支节</source>
        <comment>in a sentence</comment>
        <translation>short stub</translation>
    </message>
    <message>
        <source>Z0 = %1 Ω，f0 = %2；节点表：f = %3</source>
        <translation>Z0 = %1 Ω, f0 = %2; node table at f = %3</translation>
    </message>
    <message>
        <source>负载：%1 Ω</source>
        <translation>Load: %1 Ω</translation>
    </message>
    <message>
        <source>负载：测量数据 %1，S%2%2</source>
        <translation>Load: measured data %1, S%2%2</translation>
    </message>
    <message>
        <source>%1 %2，Zc = %3</source>
        <translation>%1 %2, Zc = %3</translation>
    </message>
    <message>
        <source>，速度因子 %1</source>
        <translation>, velocity factor %1</translation>
    </message>
    <message>
        <source>点数</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>只画前 %1 个等驻波比圆（列出了 %2 个）。</source>
        <translation>Only the first %1 VSWR circles are drawn (%2 listed).</translation>
    </message>
    <message>
        <source>只画前 %1 条等 Q 弧（列出了 %2 条）。</source>
        <translation>Only the first %1 Q arcs are drawn (%2 listed).</translation>
    </message>
    <message>
        <source>恢复的设计的测量负载 %1 不能读取（%2）：负载改为 R + jX = Z0，元件保持不变。</source>
        <translation>The recovered design&apos;s measured load %1 cannot be read (%2): the load is now R + jX = Z0, the elements as they were.</translation>
    </message>
    <message>
        <source>找不到</source>
        <translation>is not found</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>is not a regular file</translation>
    </message>
    <message>
        <source>%1 是另一个仍在运行的窗口的恢复文件。</source>
        <translation>%1 is the recovery file of another window still open.</translation>
    </message>
    <message>
        <source>读取已取消</source>
        <translation>its reading was cancelled</translation>
    </message>
    <message>
        <source>%1 不是 .png、.svg 或 .pdf 文件</source>
        <translation>%1 is not a .png, .svg or .pdf file</translation>
    </message>
    <message>
        <source>S%1%1（参考阻抗 %2 Ω；注释写作 %3）</source>
        <translation>S%1%1 (reference impedance %2 Ω; the comments say %3)</translation>
    </message>
    <message>
        <source>文件的注释写有别的端口阻抗；数据按选项行的参考阻抗读取，这是 Touchstone 格式的规定。</source>
        <translation>The file&apos;s comments give other port impedances; the data is read at the option line&apos;s references, as the Touchstone format requires.</translation>
    </message>
    <message>
        <source>链的末端已经匹配：|Γ| = %1，回波损耗 %2 dB，高于 %3 dB。无需元件。</source>
        <translation>The end of the chain is matched already: |Γ| = %1, a return loss of %2 dB, above %3 dB. No elements are needed.</translation>
    </message>
    <message>
        <source>%1，%2 dB</source>
        <translation>%1, %2 dB</translation>
    </message>
    <message>
        <source>%1，驻波比 %2</source>
        <translation>%1, VSWR %2</translation>
    </message>
    <message>
        <source>它的测量负载 %1 %2：恢复后负载改为 R + jX = Z0，元件保持不变。</source>
        <translation>Its measured load %1 %2: recovered, the load becomes R + jX = Z0, the elements as they were.</translation>
    </message>
    <message>
        <source>复原视图(&amp;R)</source>
        <translation>&amp;Reset View</translation>
    </message>
    <message>
        <source>放大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>缩小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>原始大小(&amp;N)</source>
        <translation>&amp;Actual Size</translation>
    </message>
    <message>
        <source>发送到主窗口(&amp;M)</source>
        <translation>Send to &amp;Main Window</translation>
    </message>
    <message>
        <source>把标记频率处的负载（归一化到 Z0）作为阻抗送到主窗口，用于阻抗导纳换算、传输线与驻波</source>
        <translation>Send the load at the marker frequency (normalized to Z0) to the main window as an impedance, for the conversion, line and standing-wave panels there</translation>
    </message>
    <message>
        <source>发送输入端到主窗口(&amp;I)</source>
        <translation>Send &amp;Input to Main Window</translation>
    </message>
    <message>
        <source>发送到主窗口（支节匹配）(&amp;S)</source>
        <translation>Send to Main Window for &amp;Stubs</translation>
    </message>
    <message>
        <source>把标记频率处负载的归一化导纳 y 作为阻抗圆图上的点送到主窗口，主窗口的单、双支节匹配按此求解负载的匹配</source>
        <translation>Send the load&apos;s normalized admittance y at the marker frequency to the main window as a point of the impedance grid, so that its single- and double-stub panels match this load</translation>
    </message>
    <message>
        <source>这一点是短路点，导纳为无穷大，不能送到主窗口。</source>
        <translation>This is the short-circuit point: its admittance is infinite and cannot be sent to the main window.</translation>
    </message>
    <message>
        <source>已送到主窗口，供支节匹配：负载导纳 y = %1 作为阻抗圆图上的点（%2）</source>
        <translation>Sent to the main window for the stubs: the load&apos;s admittance y = %1 as a point of the impedance grid (%2)</translation>
    </message>
    <message>
        <source>负载：%1（%2）</source>
        <translation>Load: %1 (%2)</translation>
    </message>
    <message>
        <source>损耗 dB / Q</source>
        <translation>Loss dB / Q</translation>
    </message>
    <message>
        <source>理想</source>
        <translation>ideal</translation>
    </message>
    <message>
        <source>品质因数 Q，0 为理想元件</source>
        <translation>Quality factor Q; 0 for an ideal part</translation>
    </message>
    <message>
        <source>f0 处的总损耗 (dB)，0 为无损</source>
        <translation>Total loss at f0 (dB); 0 for a lossless line</translation>
    </message>
    <message>
        <source>幅度</source>
        <translation>Magnitude</translation>
    </message>
    <message>
        <source>角度 (°)</source>
        <translation>Angle (°)</translation>
    </message>
    <message>
        <source>NFmin (dB)</source>
        <translation>NFmin (dB)</translation>
    </message>
    <message>
        <source>Rn (Ω)</source>
        <translation>Rn (Ω)</translation>
    </message>
    <message>
        <source>圆图平面</source>
        <translation>Chart plane</translation>
    </message>
    <message>
        <source>资用增益圆 GA (dB)</source>
        <translation>Available gain GA (dB)</translation>
    </message>
    <message>
        <source>工作增益圆 GP (dB)</source>
        <translation>Operating gain GP (dB)</translation>
    </message>
    <message>
        <source>噪声系数圆 F (dB)</source>
        <translation>Noise figure F (dB)</translation>
    </message>
    <message>
        <source>器件</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>圆</source>
        <translation>Circles</translation>
    </message>
    <message>
        <source>噪声参数</source>
        <translation>Noise parameters</translation>
    </message>
    <message>
        <source>读取器件文件…</source>
        <translation>Read Device File…</translation>
    </message>
    <message>
        <source>改为输入的器件</source>
        <translation>Type the Device</translation>
    </message>
    <message>
        <source>源平面 ΓS（匹配页求输入网络）</source>
        <translation>Source plane ΓS (Match designs the input network)</translation>
    </message>
    <message>
        <source>负载平面 ΓL（匹配页求输出网络）</source>
        <translation>Load plane ΓL (Match designs the output network)</translation>
    </message>
    <message>
        <source>例如 8, 10</source>
        <translation>e.g. 8, 10</translation>
    </message>
    <message>
        <source>修改器件</source>
        <translation>Change device</translation>
    </message>
    <message>
        <source>读取器件文件</source>
        <translation>Read Device File</translation>
    </message>
    <message>
        <source>Touchstone 二端口 (*.s2p *.S2P *.ts);;所有文件 (*)</source>
        <translation>Touchstone two-ports (*.s2p *.S2P *.ts);;All files (*)</translation>
    </message>
    <message>
        <source>器件文件不能读取：%1</source>
        <translation>The device file cannot be read: %1</translation>
    </message>
    <message>
        <source>器件文件不能使用：%1</source>
        <translation>The device file cannot be used: %1</translation>
    </message>
    <message>
        <source>器件文件：%1</source>
        <translation>Device file: %1</translation>
    </message>
    <message>
        <source>器件在 %1 没有数值。</source>
        <translation>The device has no value at %1.</translation>
    </message>
    <message>
        <source>f = %1</source>
        <translation>f = %1</translation>
    </message>
    <message>
        <source>K = %1，|Δ| = %2</source>
        <translation>K = %1, |Δ| = %2</translation>
    </message>
    <message>
        <source>μ = %1，μ′ = %2</source>
        <translation>μ = %1, μ′ = %2</translation>
    </message>
    <message>
        <source>无条件稳定</source>
        <translation>Unconditionally stable</translation>
    </message>
    <message>
        <source>潜在不稳定</source>
        <translation>Potentially unstable</translation>
    </message>
    <message>
        <source>MAG = %1 dB</source>
        <translation>MAG = %1 dB</translation>
    </message>
    <message>
        <source>MSG = %1 dB</source>
        <translation>MSG = %1 dB</translation>
    </message>
    <message>
        <source>单向化优值 U = %1：%2 dB &lt; GT/GTU &lt; %3 dB（GTU,max = %4 dB）</source>
        <translation>Unilateral figure of merit U = %1: %2 dB &lt; GT/GTU &lt; %3 dB (GTU,max = %4 dB)</translation>
    </message>
    <message>
        <source>ΓS = %1，ΓL = %2</source>
        <translation>ΓS = %1, ΓL = %2</translation>
    </message>
    <message>
        <source>Γin = %1，Γout = %2</source>
        <translation>Γin = %1, Γout = %2</translation>
    </message>
    <message>
        <source>GT = %1 dB，GA = %2 dB，GP = %3 dB</source>
        <translation>GT = %1 dB, GA = %2 dB, GP = %3 dB</translation>
    </message>
    <message>
        <source>NF = %1 dB</source>
        <translation>NF = %1 dB</translation>
    </message>
    <message>
        <source>输入驻波比 %1，输出驻波比 %2</source>
        <translation>Input VSWR %1, output VSWR %2</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>输入网络（从信号源到器件）：
%1
输出网络（从负载到器件）：
%2</source>
        <translation>Input network (from the source to the device):
%1
Output network (from the load to the device):
%2</translation>
    </message>
    <message>
        <source>源稳定圆</source>
        <translation>Source stability</translation>
    </message>
    <message>
        <source>负载稳定圆</source>
        <translation>Load stability</translation>
    </message>
    <message>
        <source>
输入驻波比 %1  输出驻波比 %2</source>
        <translation>
Input VSWR %1  output VSWR %2</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>ΓS = %1 在不稳定区域（或圆图之外）：器件会振荡，不放置。</source>
        <translation>ΓS = %1 lies in the unstable region (or off the chart): the device would oscillate; not placed.</translation>
    </message>
    <message>
        <source>ΓL = %1 在不稳定区域（或圆图之外）：器件会振荡，不放置。</source>
        <translation>ΓL = %1 lies in the unstable region (or off the chart): the device would oscillate; not placed.</translation>
    </message>
    <message>
        <source>放置 ΓS</source>
        <translation>Place ΓS</translation>
    </message>
    <message>
        <source>放置 ΓL</source>
        <translation>Place ΓL</translation>
    </message>
    <message>
        <source>这是放大器设计：在“放大器”页修改</source>
        <translation>This is an amplifier design: change it in the Amplifier tab</translation>
    </message>
    <message>
        <source>没有打开放大器设计</source>
        <translation>No amplifier design is open</translation>
    </message>
    <message>
        <source>导出失败：放大器在扫频范围内没有数值</source>
        <translation>Export failed: the amplifier has no value across the sweep</translation>
    </message>
    <message>
        <source>这是放大器设计：在“放大器”页读取器件文件</source>
        <translation>This is an amplifier design: read a device file in the Amplifier tab</translation>
    </message>
    <message>
        <source>放大器</source>
        <translation>Amplifier</translation>
    </message>
    <message>
        <source>新建放大器(&amp;A)</source>
        <translation>New &amp;Amplifier</translation>
    </message>
    <message>
        <source>共轭匹配</source>
        <translation>Conjugate Match</translation>
    </message>
    <message>
        <source>ΓS、ΓL 取同时共轭匹配（器件无条件稳定时）</source>
        <translation>Set ΓS and ΓL to the simultaneous conjugate match (for an unconditionally stable device)</translation>
    </message>
    <message>
        <source>%1[*] — 放大器设计</source>
        <translation>%1[*] — Amplifier Design</translation>
    </message>
    <message>
        <source>设计输入网络</source>
        <translation>Design input network</translation>
    </message>
    <message>
        <source>设计输出网络</source>
        <translation>Design output network</translation>
    </message>
    <message>
        <source>器件不是无条件稳定的：没有同时共轭匹配。请在源平面上点选 ΓS。</source>
        <translation>The device is not unconditionally stable: there is no simultaneous conjugate match. Click ΓS in the source plane.</translation>
    </message>
    <message>
        <source>匹配设计或放大器设计 (*.json);;所有文件 (*)</source>
        <translation>Matching or amplifier designs (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>Touchstone (*.s2p)</source>
        <translation>Touchstone (*.s2p)</translation>
    </message>
    <message>
        <source>指针处的点：归一化阻抗与导纳、反射系数、驻波比和 Q</source>
        <translation>The point under the pointer: normalized impedance and admittance, reflection, VSWR and Q</translation>
    </message>
    <message>
        <source>添加标记</source>
        <translation>Add marker</translation>
    </message>
    <message>
        <source>在频率标记处添加一个标记</source>
        <translation>Add a marker where the frequency marker is</translation>
    </message>
    <message>
        <source>移除标记</source>
        <translation>Remove marker</translation>
    </message>
    <message>
        <source>移除最后添加的标记</source>
        <translation>Remove the marker added last</translation>
    </message>
    <message>
        <source>z = %1   y = %2   Γ = %3∠%4°   驻波比 = %5   Q = %6</source>
        <translation>z = %1   y = %2   Γ = %3∠%4°   VSWR = %5   Q = %6</translation>
    </message>
    <message>
        <source>输入端反射（扫频）</source>
        <translation>Input reflection (sweep)</translation>
    </message>
    <message>
        <source>预览的方案</source>
        <translation>Previewed solution</translation>
    </message>
    <message>
        <source>测得的负载</source>
        <translation>Measured load</translation>
    </message>
    <message>
        <source>起点 %1</source>
        <translation>Start %1</translation>
    </message>
    <message>
        <source>终点 %1</source>
        <translation>Stop %1</translation>
    </message>
    <message>
        <source>归一化 z = r + jx</source>
        <translation>Normalized z = r + jx</translation>
    </message>
    <message>
        <source>Γ：幅度、角度 (°)</source>
        <translation>Γ: magnitude, angle (°)</translation>
    </message>
    <message>
        <source>导纳 Y = G + jB (S)</source>
        <translation>Admittance Y = G + jB (S)</translation>
    </message>
    <message>
        <source>换算</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>把这两个数换算为 f0 处的 R + jX，作为负载</source>
        <translation>Convert the two numbers to R + jX at f0 and take that as the load</translation>
    </message>
    <message>
        <source>负载的其他形式</source>
        <translation>Load in another form</translation>
    </message>
    <message>
        <source>这不是无源负载，或超出了负载的范围</source>
        <translation>This is not a passive load, or it lies beyond the load&apos;s range</translation>
    </message>
    <message>
        <source>以其他形式输入负载</source>
        <translation>Enter the load in another form</translation>
    </message>
    <message>
        <source>输入网络（从信号源到器件）</source>
        <translation>Input network (from the source to the device)</translation>
    </message>
    <message>
        <source>输出网络（从负载到器件）</source>
        <translation>Output network (from the load to the device)</translation>
    </message>
    <message>
        <source>输入网络：%1</source>
        <translation>Input network: %1</translation>
    </message>
    <message>
        <source>输出网络：%1</source>
        <translation>Output network: %1</translation>
    </message>
    <message>
        <source>%1改为%2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>在网络的末端（器件一侧）添加所选种类的元件</source>
        <translation>Add an element of the chosen kind at the network&apos;s device end</translation>
    </message>
    <message>
        <source>改为此种类</source>
        <translation>Change to this kind</translation>
    </message>
    <message>
        <source>把选中的元件改为所选的种类</source>
        <translation>Change the selected element to the chosen kind</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>删除选中的元件</source>
        <translation>Remove the selected element</translation>
    </message>
    <message>
        <source>增益 GT</source>
        <translation>Gain GT</translation>
    </message>
    <message>
        <source>噪声系数 NF</source>
        <translation>Noise figure NF</translation>
    </message>
    <message>
        <source>恢复的放大器设计的器件文件 %1 不能读取（%2）：器件改为教材的器件，网络保持不变。</source>
        <translation>The device file %1 of the recovered amplifier design cannot be read (%2): the device is now the textbook&apos;s, and the networks stay as they were.</translation>
    </message>
    <message>
        <source>放大器设计</source>
        <translation>Amplifier Design</translation>
    </message>
    <message>
        <source>放大器设计 (*.json)</source>
        <translation>Amplifier designs (*.json)</translation>
    </message>
    <message>
        <source>上次的程序没有正常结束，留下了一个未保存的放大器设计（%1）。恢复它吗？</source>
        <translation>The program did not end normally last time and left an unsaved amplifier design (%1). Recover it?</translation>
    </message>
    <message>
        <source>它的器件文件 %1 %2：恢复后器件改为教材的器件，网络保持不变。</source>
        <translation>Its device file %1 %2: once recovered, the device is the textbook&apos;s and the networks stay as they were.</translation>
    </message>
    <message>
        <source>增益、噪声系数 (dB)</source>
        <translation>Gain, noise figure (dB)</translation>
    </message>
    <message>
        <source>增益 (dB)</source>
        <translation>Gain (dB)</translation>
    </message>
    <message>
        <source>这一点是开路点（Γ = 1），阻抗为无穷大，不能作为负载。</source>
        <translation>This point is the open circuit (Γ = 1): its impedance is infinite and it cannot be the load.</translation>
    </message>
    <message>
        <source>这一点没有有限的阻抗，不能作为负载。</source>
        <translation>This point has no finite impedance and cannot be the load.</translation>
    </message>
    <message>
        <source>这一点不是无源负载（r &lt; 0，|Γ| &gt; 1），不能作为负载。</source>
        <translation>This point is not a passive load (r &lt; 0, |Γ| &gt; 1) and cannot be the load.</translation>
    </message>
    <message>
        <source>打开的是放大器设计，它没有可替换的负载：先新建或打开一个匹配设计，再从主窗口发送。</source>
        <translation>The open design is an amplifier, which has no load to replace: start or open a matching design, then send from the main window.</translation>
    </message>
    <message>
        <source>从主窗口取负载</source>
        <translation>Load from the main window</translation>
    </message>
    <message>
        <source>没有这个示例：%1</source>
        <translation>No such example: %1</translation>
    </message>
    <message>
        <source>示例的测量数据不能写入 %1：%2</source>
        <translation>The example&apos;s measured data cannot be written to %1: %2</translation>
    </message>
    <message>
        <source>匹配设计帮助(&amp;H)</source>
        <translation>Matching design &amp;help</translation>
    </message>
    <message>
        <source>各元件、各项指标与各种匹配方法的说明和公式</source>
        <translation>What each element, figure and matching method does, with its formula</translation>
    </message>
    <message>
        <source>示例(&amp;X)</source>
        <translation>E&amp;xamples</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>L 形匹配网络（100 + j50 Ω）</source>
        <translation>L-network (100 + j50 Ω)</translation>
    </message>
    <message>
        <source>单枝节匹配（25 − j40 Ω）</source>
        <translation>Single stub (25 − j40 Ω)</translation>
    </message>
    <message>
        <source>λ/4 阻抗变换器（100 Ω）</source>
        <translation>Quarter-wave transformer (100 Ω)</translation>
    </message>
    <message>
        <source>有损传输线与短路枝节（loss_db）</source>
        <translation>Lossy line and short stub (loss_db)</translation>
    </message>
    <message>
        <source>实测天线（Touchstone .s1p）的 L 形匹配</source>
        <translation>L-match of a measured antenna (Touchstone .s1p)</translation>
    </message>
</context>
<context>
    <name>smith::Form1</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>查看(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>导出图表(&amp;E)…</source>
        <translation>&amp;Export Chart…</translation>
    </message>
    <message>
        <source>打印(&amp;P)…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>复制图表(&amp;C)</source>
        <translation>&amp;Copy Chart</translation>
    </message>
    <message>
        <source>复制结果(&amp;R)</source>
        <translation>Copy &amp;Results</translation>
    </message>
    <message>
        <source>放大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>缩小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>原始大小(&amp;N)</source>
        <translation>&amp;Actual Size</translation>
    </message>
    <message>
        <source>显示刻度值(&amp;G)</source>
        <translation>Show &amp;Grid Values</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>相关链接(&amp;L)</source>
        <translation>Related &amp;Links</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
</context>
<context>
    <name>smith::MatchPanel</name>
    <message>
        <source>L 网络</source>
        <translation>L network</translation>
    </message>
    <message>
        <source>单枝节</source>
        <translation>Single stub (line + stub)</translation>
    </message>
    <message>
        <source>双枝节</source>
        <translation>Double stub (stub, line, stub)</translation>
    </message>
    <message>
        <source>四分之一波长变换</source>
        <translation>Quarter-wave transformer</translation>
    </message>
    <message>
        <source>串联电阻</source>
        <translation>Series R</translation>
    </message>
    <message>
        <source>串联电感</source>
        <translation>Series L</translation>
    </message>
    <message>
        <source>串联电容</source>
        <translation>Series C</translation>
    </message>
    <message>
        <source>并联电阻</source>
        <translation>Shunt R</translation>
    </message>
    <message>
        <source>并联电感</source>
        <translation>Shunt L</translation>
    </message>
    <message>
        <source>并联电容</source>
        <translation>Shunt C</translation>
    </message>
    <message>
        <source>传输线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>开路支节</source>
        <translation>Open stub</translation>
    </message>
    <message>
        <source>短路支节</source>
        <translation>Short stub</translation>
    </message>
    <message>
        <source>L 网络：一个串联、一个并联的电抗元件；单枝节：一段传输线后接并联枝节；双枝节：两个短路枝节，中间隔一段固定间距的传输线；四分之一波长变换：一段传输线到电压波腹或波节，再接 λ/4 阻抗变换段</source>
        <translation>L network: one series and one shunt reactance; single stub: a line, then a shunt stub; double stub: two short-circuited stubs a fixed line length apart; quarter-wave transformer: a line to a voltage maximum or minimum, then a λ/4 transformer section</translation>
    </message>
    <message>
        <source>方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>双枝节之间传输线的长度</source>
        <translation>The length of line between the two stubs</translation>
    </message>
    <message>
        <source>枝节间距</source>
        <translation>Stub spacing</translation>
    </message>
    <message>
        <source>带宽：f0 附近输入驻波比不超过此值的频率范围</source>
        <translation>Bandwidth: the range around f0 where the input VSWR stays at or below this value</translation>
    </message>
    <message>
        <source>带宽的驻波比上限</source>
        <translation>VSWR limit of the band</translation>
    </message>
    <message>
        <source>元件（从链的末端到信号源）</source>
        <translation>Elements (from the end of the chain to the source)</translation>
    </message>
    <message>
        <source>指向或选中一个解，在圆图上预览它。</source>
        <translation>Point at or select a solution to preview it on the chart.</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>把选中的解接到元件链的末端（一步，可撤销）</source>
        <translation>Append the selected solution to the chain (one step, can be undone)</translation>
    </message>
    <message>
        <source>已匹配，无需元件</source>
        <translation>Already matched: no elements needed</translation>
    </message>
    <message>
        <source>在扫频范围内没有边界：%1 – %2</source>
        <translation>No edge within the sweep: %1 – %2</translation>
    </message>
    <message>
        <source>带宽（VSWR ≤ %1）</source>
        <translation>Bandwidth (VSWR ≤ %1)</translation>
    </message>
    <message>
        <source>负载在设计频率 f0 没有数值，无从匹配。</source>
        <translation>The load has no value at the design frequency f0: nothing to match.</translation>
    </message>
    <message>
        <source>链的末端是纯电抗（电阻为 0，|Γ| = 1）：无损网络不能匹配它。</source>
        <translation>The end of the chain is a pure reactance (resistance 0, |Γ| = 1): no lossless network matches it.</translation>
    </message>
    <message>
        <source>枝节间距是 λ/2 的整数倍：第二个枝节处的导纳与第一个枝节处相同，无法匹配。</source>
        <translation>The stub spacing is a multiple of λ/2: the admittance at the second stub equals that at the first, so there is no match.</translation>
    </message>
    <message>
        <source>链的末端落在间距 %1 λ 的禁区（盲区）内：归一化电导 g = %2 大于 1/sin²(βd) = %3。换一个间距，或先接一段传输线。</source>
        <translation>The end of the chain lies in the forbidden region (dead zone) of the spacing %1 λ: the normalized conductance g = %2 exceeds 1/sin²(βd) = %3. Choose another spacing, or add a line first.</translation>
    </message>
    <message>
        <source>这种网络不能匹配链的末端。</source>
        <translation>This kind of network cannot match the end of the chain.</translation>
    </message>
    <message>
        <source>应用%1匹配</source>
        <translation>Apply match: %1</translation>
    </message>
    <message>
        <source>%1 – %2
（%3）</source>
        <translation>%1 – %2
(%3)</translation>
    </message>
    <message>
        <source>元件（链末端 → 信号源）</source>
        <translation>Elements (chain end → source)</translation>
    </message>
    <message>
        <source>二项式多节变换</source>
        <translation>Binomial transformer</translation>
    </message>
    <message>
        <source>切比雪夫多节变换</source>
        <translation>Chebyshev transformer</translation>
    </message>
    <message>
        <source>π 网络</source>
        <translation>Pi network</translation>
    </message>
    <message>
        <source>T 网络</source>
        <translation>T network</translation>
    </message>
    <message>
        <source>切比雪夫变换通带内的最大 |Γ|</source>
        <translation>The largest |Γ| in the Chebyshev transformer&apos;s band</translation>
    </message>
    <message>
        <source>纹波 Γm</source>
        <translation>Ripple Γm</translation>
    </message>
    <message>
        <source>节数 N</source>
        <translation>Sections N</translation>
    </message>
    <message>
        <source>π、T 网络的有载 Q：节点 Q 的最大值</source>
        <translation>The loaded Q of the Pi and T networks: their largest node Q</translation>
    </message>
    <message>
        <source>有载 Q</source>
        <translation>Loaded Q</translation>
    </message>
    <message>
        <source>不取整</source>
        <translation>Exact values</translation>
    </message>
    <message>
        <source>把解中的电感、电容取整到标准系列值</source>
        <translation>Round the solutions&apos; inductors and capacitors to a standard series</translation>
    </message>
    <message>
        <source>标称值系列</source>
        <translation>Standard series</translation>
    </message>
    <message>
        <source>|Γ(f0)|：%1（取整后 %2）</source>
        <translation>|Γ(f0)|: %1 (rounded: %2)</translation>
    </message>
</context>
<context>
    <name>smith::PracticeChart</name>
    <message>
        <source>练习圆图</source>
        <translation>Practice chart</translation>
    </message>
</context>
<context>
    <name>smith::PracticeWindow</name>
    <message>
        <source>打开题目(&amp;O)…</source>
        <translation>&amp;Open Set…</translation>
    </message>
    <message>
        <source>保存答案(&amp;S)…</source>
        <translation>&amp;Save Answers…</translation>
    </message>
    <message>
        <source>导出报告(&amp;E)…</source>
        <translation>&amp;Export Report…</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>抽题(&amp;D)</source>
        <translation>&amp;Draw a Set</translation>
    </message>
    <message>
        <source>检查(&amp;K)</source>
        <translation>Chec&amp;k</translation>
    </message>
    <message>
        <source>提示(&amp;H)</source>
        <translation>&amp;Hint</translation>
    </message>
    <message>
        <source>上一题(&amp;P)</source>
        <translation>&amp;Previous Problem</translation>
    </message>
    <message>
        <source>下一题(&amp;N)</source>
        <translation>&amp;Next Problem</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>练习(&amp;P)</source>
        <translation>&amp;Practice</translation>
    </message>
    <message>
        <source>抽一组题</source>
        <translation>Draw a set</translation>
    </message>
    <message>
        <source>题数(&amp;U)：</source>
        <translation>Co&amp;unt:</translation>
    </message>
    <message>
        <source>种子(&amp;E)：</source>
        <translation>S&amp;eed:</translation>
    </message>
    <message>
        <source>抽题</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>你的答案</source>
        <translation>Your answer</translation>
    </message>
    <message>
        <source>上一题</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>下一题</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>练习圆图</source>
        <translation>Practice chart</translation>
    </message>
    <message>
        <source>单击或拖动在圆图上作图；滚轮缩放，中键拖动平移</source>
        <translation>Click or drag to work on the chart; the wheel zooms, the middle button pans</translation>
    </message>
    <message>
        <source>请至少选择一种题型。</source>
        <translation>Choose at least one topic.</translation>
    </message>
    <message>
        <source>∠Γ（度）=</source>
        <translation>∠Γ (degrees) =</translation>
    </message>
    <message>
        <source>驻波比 VSWR =</source>
        <translation>VSWR =</translation>
    </message>
    <message>
        <source>Zc / Z0 =</source>
        <translation>Zc / Z0 =</translation>
    </message>
    <message>
        <source>%1（波长）=</source>
        <translation>%1 (λ) =</translation>
    </message>
    <message>
        <source>无法匹配：负载在禁区内</source>
        <translation>Impossible: the load lies in the forbidden region</translation>
    </message>
    <message>
        <source>串联电感 L</source>
        <translation>Series L</translation>
    </message>
    <message>
        <source>串联电容 C</source>
        <translation>Series C</translation>
    </message>
    <message>
        <source>并联电感 L</source>
        <translation>Shunt L</translation>
    </message>
    <message>
        <source>并联电容 C</source>
        <translation>Shunt C</translation>
    </message>
    <message>
        <source>从负载起第 %1 个元件</source>
        <translation>Element %1 from the load</translation>
    </message>
    <message>
        <source>请在标红的框中输入数字。</source>
        <translation>Enter a number in the fields framed in red.</translation>
    </message>
    <message>
        <source>在圆图上找到 z，沿等|Γ|圆转 180°（过圆心到对面的点），那一点读出的就是 y。</source>
        <translation>Find z on the chart and turn it 180° on its |Γ| circle (through the centre to the opposite point): y is read there.</translation>
    </message>
    <message>
        <source>在圆图上找到 z：圆心到它的距离是 |Γ|，它与正实轴的夹角是 ∠Γ；过它的等|Γ|圆与正实轴的交点读出驻波比。</source>
        <translation>Find z on the chart: its distance from the centre is |Γ|, its angle from the positive real axis ∠Γ; its |Γ| circle crosses the positive real axis at the VSWR.</translation>
    </message>
    <message>
        <source>在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转过线长。</source>
        <translation>Find z on the chart and turn it on its |Γ| circle towards the generator (clockwise) by the line&apos;s length.</translation>
    </message>
    <message>
        <source>在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转：到正实轴是电压最大点，到负实轴是电压最小点。</source>
        <translation>Find z on the chart and turn it on its |Γ| circle towards the generator (clockwise): the positive real axis is the voltage maximum, the negative real axis the minimum.</translation>
    </message>
    <message>
        <source>在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转到 g = 1 圆上：转过的就是 d。</source>
        <translation>Find z on the chart and turn it on its |Γ| circle towards the generator (clockwise) to the g = 1 circle: the turn is d.</translation>
    </message>
    <message>
        <source>在圆图上找到 y，沿等 g 圆移动到转过间距后的 g = 1 圆上：第一个短截线加上的就是这段电纳。</source>
        <translation>Find y on the chart and move it along its constant-g circle to the g = 1 circle turned back by the spacing: the susceptance of that move is the first stub&apos;s.</translation>
    </message>
    <message>
        <source>把负载归一化（z = Z/Z0）找到它，第一个元件沿等 r 圆（串联）或等 g 圆（并联）把它移到 g = 1 或 r = 1 圆上。</source>
        <translation>Normalize the load (z = Z/Z0) and find it; the first element moves it along its constant-r circle (series) or constant-g circle (shunt) onto the g = 1 or r = 1 circle.</translation>
    </message>
    <message>
        <source>在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转到实轴：电压最大点或最小点，那里的阻抗是实数。</source>
        <translation>Find z on the chart and turn it on its |Γ| circle towards the generator (clockwise) to the real axis: a voltage maximum or minimum, where the impedance is real.</translation>
    </message>
    <message>
        <source>正确。答案：%1</source>
        <translation>Right. The answer: %1</translation>
    </message>
    <message>
        <source>答案不对。</source>
        <translation>Not right.</translation>
    </message>
    <message>
        <source>正确答案：%1</source>
        <translation>A right answer: %1</translation>
    </message>
    <message>
        <source>练习</source>
        <translation>Practice</translation>
    </message>
    <message>
        <source>练习 — %1</source>
        <translation>Practice — %1</translation>
    </message>
    <message>
        <source>第 %1 题，共 %2 题 · %3</source>
        <translation>Problem %1 of %2 · %3</translation>
    </message>
    <message>
        <source>已知：%1</source>
        <translation>Given: %1</translation>
    </message>
    <message>
        <source>提示：</source>
        <translation>Hint: </translation>
    </message>
    <message>
        <source>得分：%1 / %2（已检查 %3 题）</source>
        <translation>Score: %1 / %2 (%3 checked)</translation>
    </message>
    <message>
        <source>答案</source>
        <translation>answers</translation>
    </message>
    <message>
        <source>检查过的答案还没有保存。放弃它们吗？</source>
        <translation>The answers checked have not been saved. Discard them?</translation>
    </message>
    <message>
        <source>打开题目</source>
        <translation>Open a Problem Set</translation>
    </message>
    <message>
        <source>练习题 (*.json);;所有文件 (*)</source>
        <translation>Problem sets (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>答案已保存到 %1</source>
        <translation>Answers saved to %1</translation>
    </message>
    <message>
        <source>保存答案</source>
        <translation>Save Answers</translation>
    </message>
    <message>
        <source>答案 (*.json)</source>
        <translation>Answers (*.json)</translation>
    </message>
    <message>
        <source>得分：%1 / %2</source>
        <translation>Score: %1 / %2</translation>
    </message>
    <message>
        <source>题</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>题型</source>
        <translation>Topic</translation>
    </message>
    <message>
        <source>已知</source>
        <translation>Given</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>（未检查）</source>
        <translation>(not checked)</translation>
    </message>
    <message>
        <source>报告已导出到 %1</source>
        <translation>Report exported to %1</translation>
    </message>
    <message>
        <source>导出报告</source>
        <translation>Export Report</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>全部题型</source>
        <translation>all topics</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>Smith 圆图练习：%1（种子 %2）</source>
        <translation>Smith chart practice: %1 (seed %2)</translation>
    </message>
</context>
<context>
    <name>smith::ReaderMessage</name>
    <message>
        <source>%1：不是设计文件：第 %2 行超过 1 MB</source>
        <translation>%1: not a design file: line %2 is longer than 1 MB</translation>
    </message>
    <message>
        <source>%1：不是设计文件：第 %2 行第 %3 列：%4</source>
        <translation>%1: not a design file: line %2, column %3: %4</translation>
    </message>
    <message>
        <source>%1：已取消读取</source>
        <translation>%1: reading cancelled</translation>
    </message>
    <message>
        <source>%1：是%2，不是 Touchstone 文件</source>
        <translation>%1: is %2, not a Touchstone file</translation>
    </message>
    <message>
        <source>%1：无法打开文件：%2</source>
        <translation>%1: cannot open the file: %2</translation>
    </message>
    <message>
        <source>%1：无法读取文件：%2</source>
        <translation>%1: cannot read the file: %2</translation>
    </message>
    <message>
        <source>%1：是%2，不是设计文件</source>
        <translation>%1: is %2, not a design file</translation>
    </message>
    <message>
        <source>%1：无法打开：%2</source>
        <translation>%1: cannot be opened: %2</translation>
    </message>
    <message>
        <source>%1：大于 64 MB，设计文件不会这么大</source>
        <translation>%1: is larger than 64 MB, too large for a design file</translation>
    </message>
    <message>
        <source>%1：无法读取</source>
        <translation>%1: cannot be read</translation>
    </message>
    <message>
        <source>%1：没有频率</source>
        <translation>%1: no frequencies</translation>
    </message>
    <message>
        <source>%1：端口 %2 不存在（文件只有一个端口）</source>
        <translation>%1: port %2 does not exist (the file has 1 port)</translation>
    </message>
    <message>
        <source>%1：端口 %2 不存在（文件只有 %3 个端口）</source>
        <translation>%1: port %2 does not exist (the file has %3 ports)</translation>
    </message>
    <message>
        <source>%1：端口 %2 无法换算到 %3 Ω</source>
        <translation>%1: port %2 cannot be renormalized to %3 ohms</translation>
    </message>
    <message>
        <source>第 %1 行的 [Begin Information] 在 %2 之前没有 [End Information]</source>
        <translation>[Begin Information] on line %1 has no [End Information] before %2</translation>
    </message>
    <message>
        <source>不支持多于 %1 个端口</source>
        <translation>more than %1 ports are not supported</translation>
    </message>
    <message>
        <source>[Reference] 需要 %1 个值，实有 %2 个</source>
        <translation>[Reference] needs %1 values, found %2</translation>
    </message>
    <message>
        <source>记录不完整：%2 个数只有 %1 个</source>
        <translation>the record is cut short: %1 of %2 numbers</translation>
    </message>
    <message>
        <source>不是文本文件（有控制字符 %1）</source>
        <translation>not a text file (control character %1)</translation>
    </message>
    <message>
        <source>参考电阻 %1 不是正数</source>
        <translation>the reference resistance %1 is not a positive number</translation>
    </message>
    <message>
        <source>选项行中有未知选项 %1</source>
        <translation>unknown option %1 on the option line</translation>
    </message>
    <message>
        <source>选项行为 %2 个端口给出了 %1 个参考电阻</source>
        <translation>the option line gives %1 reference resistances for %2 ports</translation>
    </message>
    <message>
        <source>首行没有 [Version] 2.0 或 2.1 的文件中出现关键字 %1</source>
        <translation>keyword %1 in a file without [Version] 2.0 or 2.1 on its first line</translation>
    </message>
    <message>
        <source>未知版本 %1（应为 2.0 或 2.1）</source>
        <translation>unknown version %1 (2.0 or 2.1)</translation>
    </message>
    <message>
        <source>未知的 [Two-Port Data Order] %1（应为 12_21 或 21_12）</source>
        <translation>unknown [Two-Port Data Order] %1 (12_21 or 21_12)</translation>
    </message>
    <message>
        <source>未知的 [Matrix Format] %1（应为 Full、Lower 或 Upper）</source>
        <translation>unknown [Matrix Format] %1 (Full, Lower or Upper)</translation>
    </message>
    <message>
        <source>未知关键字 %1</source>
        <translation>unknown keyword %1</translation>
    </message>
    <message>
        <source>参考阻抗 %1 不是正数</source>
        <translation>the reference %1 is not a positive number</translation>
    </message>
    <message>
        <source>[Reference] 的数值多于 %1 个</source>
        <translation>[Reference] has more than %1 values</translation>
    </message>
    <message>
        <source>频率 %1 小于零</source>
        <translation>the frequency %1 is below zero</translation>
    </message>
    <message>
        <source>频率 %1 太大</source>
        <translation>the frequency %1 is too large</translation>
    </message>
    <message>
        <source>频率 %1 低于前一个频率</source>
        <translation>the frequency %1 is lower than the one before</translation>
    </message>
    <message>
        <source>频率 %1 与前一个频率之差小于它自身的 %2</source>
        <translation>the frequency %1 lies closer to the one before than %2 of itself</translation>
    </message>
    <message>
        <source>噪声参数行应有 5 个数，这一行有 %1 个</source>
        <translation>a line of noise parameters has 5 numbers, this one has %1</translation>
    </message>
    <message>
        <source>这一行应有 %1 个数，实有 %2 个</source>
        <translation>expected %1 numbers on this line, found %2</translation>
    </message>
    <message>
        <source>数 %1 超出范围</source>
        <translation>the number %1 is out of range</translation>
    </message>
    <message>
        <source>网络数据多于 [Number of Frequencies] 所说的 %1 个</source>
        <translation>more network data than [Number of Frequencies] %1</translation>
    </message>
    <message>
        <source>噪声数据多于 [Number of Noise Frequencies] 所说的 %1 个</source>
        <translation>more noise data than [Number of Noise Frequencies] %1</translation>
    </message>
    <message>
        <source>网络数据有 %1 个频率，而 [Number of Frequencies] 为 %2</source>
        <translation>the network data has %1 frequencies, [Number of Frequencies] says %2</translation>
    </message>
    <message>
        <source>噪声数据有 %1 个频率，而 [Number of Noise Frequencies] 为 %2</source>
        <translation>the noise data has %1 frequencies, [Number of Noise Frequencies] says %2</translation>
    </message>
    <message>
        <source>这条记录的 %1 参数换算不出 S 参数（矩阵奇异）</source>
        <translation>the %1-parameters of this record have no S-parameters (a singular matrix)</translation>
    </message>
    <message>
        <source>必须是对象，而不是%1</source>
        <translation>must be an object, not %1</translation>
    </message>
    <message>
        <source>必须是%1，而不是%2</source>
        <translation>must be %1, not %2</translation>
    </message>
    <message>
        <source>不支持版本 %1（本程序读取版本 1）</source>
        <translation>version %1 is not supported (this program reads version 1)</translation>
    </message>
    <message>
        <source>应为%1，但文本已结束</source>
        <translation>expected %1 but the text ends</translation>
    </message>
    <message>
        <source>应为%1，却是%2</source>
        <translation>expected %1, found %2</translation>
    </message>
    <message>
        <source>名称 %1 出现了两次</source>
        <translation>the name %1 appears twice</translation>
    </message>
    <message>
        <source>第 %1 个元件</source>
        <translation>element %1</translation>
    </message>
    <message>
        <source>%1 参数只用于二端口网络</source>
        <translation>%1-parameters need a two-port</translation>
    </message>
    <message>
        <source>[Network Data] 之前缺少 %1</source>
        <translation>%1 is missing before [Network Data]</translation>
    </message>
    <message>
        <source>%1 %2 不是正整数</source>
        <translation>%1 %2 is not a positive whole number</translation>
    </message>
    <message>
        <source>%1 出现了两次</source>
        <translation>%1 appears twice</translation>
    </message>
    <message>
        <source>%1 没有数值</source>
        <translation>%1 has no value</translation>
    </message>
    <message>
        <source>%1 有多于一个数值</source>
        <translation>%1 has more than one value</translation>
    </message>
    <message>
        <source>%1 不带数值</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>%1 出现在 [Network Data] 之后</source>
        <translation>%1 after [Network Data]</translation>
    </message>
    <message>
        <source>%1 不是数字</source>
        <translation>%1 is not a number</translation>
    </message>
    <message>
        <source>%1 不是元件类型（series-r、series-l、series-c、shunt-r、shunt-l、shunt-c、line、open-stub、short-stub）</source>
        <translation>%1 is not a kind of element (series-r, series-l, series-c, shunt-r, shunt-l, shunt-c, line, open-stub, short-stub)</translation>
    </message>
    <message>
        <source>这一行超过 1 MB</source>
        <translation>the line is longer than 1 MB</translation>
    </message>
    <message>
        <source>文件名不以 .sNp 结尾，端口数未知（没有 [Version] 的文件由文件名得知端口数）</source>
        <translation>the name does not end in .sNp, so the number of ports is unknown (a file without [Version] takes it from the name)</translation>
    </message>
    <message>
        <source>[End] 之后还有文字</source>
        <translation>text after [End]</translation>
    </message>
    <message>
        <source>[Network Data] 之前有数据</source>
        <translation>data before [Network Data]</translation>
    </message>
    <message>
        <source>选项行（# &lt;单位&gt; &lt;参数&gt; &lt;格式&gt; R &lt;n&gt;）之前有数据</source>
        <translation>data before the option line (# &lt;unit&gt; &lt;parameter&gt; &lt;format&gt; R &lt;n&gt;)</translation>
    </message>
    <message>
        <source>文件是空的</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>[Begin Information] 没有对应的 [End Information]</source>
        <translation>[Begin Information] without [End Information]</translation>
    </message>
    <message>
        <source>没有选项行，也没有网络数据</source>
        <translation>no option line and no network data</translation>
    </message>
    <message>
        <source>没有选项行（# &lt;单位&gt; &lt;参数&gt; &lt;格式&gt; R &lt;n&gt;）</source>
        <translation>no option line (# &lt;unit&gt; &lt;parameter&gt; &lt;format&gt; R &lt;n&gt;)</translation>
    </message>
    <message>
        <source>没有 [Network Data]</source>
        <translation>no [Network Data]</translation>
    </message>
    <message>
        <source>文件末尾没有 [End]</source>
        <translation>no [End] at the end of the file</translation>
    </message>
    <message>
        <source>没有网络数据</source>
        <translation>no network data</translation>
    </message>
    <message>
        <source>不是文本文件（有不属于 UTF-8 的字节）</source>
        <translation>not a text file (a byte that is not UTF-8)</translation>
    </message>
    <message>
        <source>选项行必须在 [Network Data] 之前</source>
        <translation>the option line must come before [Network Data]</translation>
    </message>
    <message>
        <source>选项行两次给出频率单位</source>
        <translation>the option line gives the frequency unit twice</translation>
    </message>
    <message>
        <source>选项行两次给出参数</source>
        <translation>the option line gives the parameter twice</translation>
    </message>
    <message>
        <source>选项行两次给出格式</source>
        <translation>the option line gives the format twice</translation>
    </message>
    <message>
        <source>选项行两次给出 R</source>
        <translation>the option line gives R twice</translation>
    </message>
    <message>
        <source>选项行中的 R 没有数值</source>
        <translation>R on the option line has no value</translation>
    </message>
    <message>
        <source>2.0 版的选项行只能有一个参考电阻（各端口的参考阻抗要用 [Reference] 或 2.1 版）</source>
        <translation>one reference resistance on the option line in version 2.0 (per-port references need [Reference] or version 2.1)</translation>
    </message>
    <message>
        <source>2.0 版的选项行只能有一个参考电阻</source>
        <translation>one reference resistance on the option line in version 2.0</translation>
    </message>
    <message>
        <source>关键字缺少右方括号 ]</source>
        <translation>a keyword without its closing ]</translation>
    </message>
    <message>
        <source>[Version] 必须是第一个非注释行</source>
        <translation>[Version] must be the first line that is not a comment</translation>
    </message>
    <message>
        <source>[End] 出现在 [Network Data] 之前</source>
        <translation>[End] before [Network Data]</translation>
    </message>
    <message>
        <source>[Noise Data] 必须在网络数据之后</source>
        <translation>[Noise Data] must follow the network data</translation>
    </message>
    <message>
        <source>只有二端口网络才有噪声数据</source>
        <translation>noise data belongs to two-ports only</translation>
    </message>
    <message>
        <source>有 [Noise Data] 却没有 [Number of Noise Frequencies]</source>
        <translation>[Noise Data] without [Number of Noise Frequencies]</translation>
    </message>
    <message>
        <source>选项行必须紧随 [Version]</source>
        <translation>the option line must follow [Version]</translation>
    </message>
    <message>
        <source>[Reference] 必须在 [Number of Ports] 之后</source>
        <translation>[Reference] must follow [Number of Ports]</translation>
    </message>
    <message>
        <source>有 [End Information] 却没有 [Begin Information]</source>
        <translation>[End Information] without [Begin Information]</translation>
    </message>
    <message>
        <source>不支持混合模式数据（[Mixed-Mode Order]）</source>
        <translation>mixed-mode data ([Mixed-Mode Order]) is not supported</translation>
    </message>
    <message>
        <source>[Network Data] 之前缺少 [Two-Port Data Order]（二端口网络需要它）</source>
        <translation>[Two-Port Data Order] is missing before [Network Data] (a two-port needs it)</translation>
    </message>
    <message>
        <source>[Two-Port Data Order] 只用于二端口网络</source>
        <translation>[Two-Port Data Order] is for two-ports only</translation>
    </message>
    <message>
        <source>每条记录必须另起一行（前一条记录在这里结束）</source>
        <translation>a record must start on a line of its own (the one before ends here)</translation>
    </message>
    <message>
        <source>这条记录中有数值超出范围</source>
        <translation>a value of this record is out of range</translation>
    </message>
    <message>
        <source>不是这个对象的字段</source>
        <translation>is not a field of this object</translation>
    </message>
    <message>
        <source>缺少此项</source>
        <translation>is missing</translation>
    </message>
    <message>
        <source>必须是正数</source>
        <translation>must be a positive number</translation>
    </message>
    <message>
        <source>只用于以 &quot;m&quot; 为单位的长度</source>
        <translation>belongs only to a length in &quot;m&quot;</translation>
    </message>
    <message>
        <source>必须是 &quot;smithchart-design&quot;</source>
        <translation>must be &quot;smithchart-design&quot;</translation>
    </message>
    <message>
        <source>必须是 1</source>
        <translation>must be 1</translation>
    </message>
    <message>
        <source>必须大于 &quot;start&quot;</source>
        <translation>must be greater than &quot;start&quot;</translation>
    </message>
    <message>
        <source>必须是 2 到 1000000 之间的整数</source>
        <translation>must be a whole number from 2 to 1000000</translation>
    </message>
    <message>
        <source>必须是文件名</source>
        <translation>must name a file</translation>
    </message>
    <message>
        <source>不能含有字符 \u0000</source>
        <translation>must not hold the character \u0000</translation>
    </message>
    <message>
        <source>必须是不小于 1 的整数</source>
        <translation>must be a whole number from 1</translation>
    </message>
    <message>
        <source>必须是不小于 0 的数</source>
        <translation>must be a number of 0 or more</translation>
    </message>
    <message>
        <source>没有 JSON 值（文本为空）</source>
        <translation>no JSON value (the text is empty)</translation>
    </message>
    <message>
        <source>JSON 值之后有多余的文字</source>
        <translation>unexpected text after the JSON value</translation>
    </message>
    <message>
        <source>数组与对象嵌套太深</source>
        <translation>arrays and objects nested too deeply</translation>
    </message>
    <message>
        <source>文本不是有效的 UTF-8</source>
        <translation>the text is not valid UTF-8</translation>
    </message>
    <message>
        <source>字符串没有结束</source>
        <translation>a string is not closed</translation>
    </message>
    <message>
        <source>字符串中有控制字符</source>
        <translation>a control character inside a string</translation>
    </message>
    <message>
        <source>\u 转义中有单独的低位代理</source>
        <translation>a lone low surrogate in \u escape</translation>
    </message>
    <message>
        <source>高位代理缺少低位部分</source>
        <translation>a high surrogate without its low half</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>管道</source>
        <translation>a pipe</translation>
    </message>
    <message>
        <source>字符设备</source>
        <translation>a character device</translation>
    </message>
    <message>
        <source>块设备</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>套接字</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>非普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>null</source>
        <translation>null</translation>
    </message>
    <message>
        <source>true 或 false</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>数</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>字符串</source>
        <translation>a string</translation>
    </message>
    <message>
        <source>数组</source>
        <translation>an array</translation>
    </message>
    <message>
        <source>对象</source>
        <translation>an object</translation>
    </message>
    <message>
        <source>JSON 值</source>
        <translation>a JSON value</translation>
    </message>
    <message>
        <source>双引号中的名称</source>
        <translation>a name in double quotes</translation>
    </message>
    <message>
        <source>数字</source>
        <translation>a digit</translation>
    </message>
    <message>
        <source>小数点后的数字</source>
        <translation>a digit after the decimal point</translation>
    </message>
    <message>
        <source>指数中的数字</source>
        <translation>a digit in the exponent</translation>
    </message>
    <message>
        <source>\u 之后的四位十六进制数字</source>
        <translation>four hexadecimal digits after \u</translation>
    </message>
    <message>
        <source>控制字符或非 ASCII 字节</source>
        <translation>a control or non-ASCII byte</translation>
    </message>
    <message>
        <source>&apos;,&apos; 或 &apos;}&apos;</source>
        <translation>&apos;,&apos; or &apos;}&apos;</translation>
    </message>
    <message>
        <source>&apos;,&apos; 或 &apos;]&apos;</source>
        <translation>&apos;,&apos; or &apos;]&apos;</translation>
    </message>
    <message>
        <source>%1 第 %2 行：%3</source>
        <translation>%1:%2: %3</translation>
    </message>
    <message>
        <source>%1：%2：%3</source>
        <translation>%1: %2: %3</translation>
    </message>
</context>
<context>
    <name>smith::SaveFile</name>
    <message>
        <source>文件名无效</source>
        <translation>the file name is not valid</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>no permission to write</translation>
    </message>
</context>
<context>
    <name>smith::SmithChartView</name>
    <message>
        <source>Smith chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The design&apos;s reflection on a Smith chart. The mouse wheel zooms about the pointer, dragging the background pans, Ctrl+0 resets the view; dragging a node tunes its element.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
