/*
 * Turns the English messages of the Touchstone and design-file readers into Chinese for the
 * Chinese interface, and leaves them as they are in English. A message is first split at its
 * place: either a Touchstone line "name:12: …" or a design file's list of fields. It is then
 * matched whole against a table of English forms, whose %n parts become lazy captures. The first
 * form that matches gives its Chinese form, and each captured part is translated the same way in
 * turn, so texts nested inside a message, such as "a folder", come out in Chinese too. The
 * patterns are compiled once, on first use; recursion stops after a few levels, and text that
 * matches nothing comes back unchanged.
 */
#include "readermessage.h"

#include "language.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <vector>

namespace smith {

namespace {

// The translation context every Chinese form is looked up under at run time. It is the same
// literal each QT_TRANSLATE_NOOP names, so forms marked for extraction in this file are found
// again under it.
const char *const context = "smith::ReaderMessage";

// A reader's text and its Chinese form; %1, %2 … stand for the parts taken
// over (themselves given in Chinese where they are one of these texts). The
// more particular ones come before those they would otherwise fall under.
struct Form {
    // The reader's exact English wording, each varying piece written as %1, %2 … in order of
    // appearance. Captures are numbered by position, so the i-th placeholder must be %i.
    const char *english;
    // The Chinese source text handed to QCoreApplication::translate. Its %n may stand in another
    // order: "the record is cut short: 3 of 8 numbers" yields parts 3 and 8 and comes out as
    // "记录不完整：8 个数只有 3 个".
    const char *chinese;
};
// Order matters where two anchored patterns match the same message. "must be an object, not an
// array" fits both "must be an object, not %1" and "must be %1, not %2"; the earlier one wins and
// gives "必须是对象，而不是数组". The bare type and kind names near the end are there to be matched as parts
// of other messages.
const Form forms[] = {
    {"%1: not a design file: line %2 is longer than 1 MB",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：不是设计文件：第 %2 行超过 1 MB")},
    {"%1: not a design file: line %2, column %3: %4",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：不是设计文件：第 %2 行第 %3 列：%4")},
    {"%1: reading cancelled", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：已取消读取")},
    {"%1: is %2, not a Touchstone file", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：是%2，不是 Touchstone 文件")},
    {"%1: cannot open the file: %2", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：无法打开文件：%2")},
    {"%1: cannot read the file: %2", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：无法读取文件：%2")},
    {"%1: is %2, not a design file", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：是%2，不是设计文件")},
    {"%1: cannot be opened: %2", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：无法打开：%2")},
    {"%1: is larger than 64 MB, too large for a design file",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：大于 64 MB，设计文件不会这么大")},
    {"%1: cannot be read", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：无法读取")},
    {"%1: no frequencies", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：没有频率")},
    {"%1: port %2 does not exist (the file has %3 port)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：端口 %2 不存在（文件只有一个端口）")},
    {"%1: port %2 does not exist (the file has %3 ports)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：端口 %2 不存在（文件只有 %3 个端口）")},
    {"%1: port %2 cannot be renormalized to %3 ohms",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：端口 %2 无法换算到 %3 Ω")},
    {"[Begin Information] on line %1 has no [End Information] before %2",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "第 %1 行的 [Begin Information] 在 %2 之前没有 [End Information]")},
    {"more than %1 ports are not supported", QT_TRANSLATE_NOOP("smith::ReaderMessage", "不支持多于 %1 个端口")},
    {"[Reference] needs %1 values, found %2",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "[Reference] 需要 %1 个值，实有 %2 个")},
    {"the record is cut short: %1 of %2 numbers",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "记录不完整：%2 个数只有 %1 个")},
    {"not a text file (control character %1)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "不是文本文件（有控制字符 %1）")},
    {"the reference resistance %1 is not a positive number",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "参考电阻 %1 不是正数")},
    {"unknown option %1 on the option line", QT_TRANSLATE_NOOP("smith::ReaderMessage", "选项行中有未知选项 %1")},
    {"the option line gives %1 reference resistances for %2 ports",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "选项行为 %2 个端口给出了 %1 个参考电阻")},
    {"keyword %1 in a file without [Version] 2.0 or 2.1 on its first line",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "首行没有 [Version] 2.0 或 2.1 的文件中出现关键字 %1")},
    {"unknown version %1 (2.0 or 2.1)", QT_TRANSLATE_NOOP("smith::ReaderMessage", "未知版本 %1（应为 2.0 或 2.1）")},
    {"unknown [Two-Port Data Order] %1 (12_21 or 21_12)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "未知的 [Two-Port Data Order] %1（应为 12_21 或 21_12）")},
    {"unknown [Matrix Format] %1 (Full, Lower or Upper)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "未知的 [Matrix Format] %1（应为 Full、Lower 或 Upper）")},
    {"unknown keyword %1", QT_TRANSLATE_NOOP("smith::ReaderMessage", "未知关键字 %1")},
    {"the reference %1 is not a positive number", QT_TRANSLATE_NOOP("smith::ReaderMessage", "参考阻抗 %1 不是正数")},
    {"[Reference] has more than %1 values", QT_TRANSLATE_NOOP("smith::ReaderMessage", "[Reference] 的数值多于 %1 个")},
    {"the frequency %1 is below zero", QT_TRANSLATE_NOOP("smith::ReaderMessage", "频率 %1 小于零")},
    {"the frequency %1 is too large", QT_TRANSLATE_NOOP("smith::ReaderMessage", "频率 %1 太大")},
    {"the frequency %1 is lower than the one before",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "频率 %1 低于前一个频率")},
    {"the frequency %1 lies closer to the one before than %2 of itself",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "频率 %1 与前一个频率之差小于它自身的 %2")},
    {"a line of noise parameters has 5 numbers, this one has %1",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "噪声参数行应有 5 个数，这一行有 %1 个")},
    {"expected %1 numbers on this line, found %2",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "这一行应有 %1 个数，实有 %2 个")},
    {"the number %1 is out of range", QT_TRANSLATE_NOOP("smith::ReaderMessage", "数 %1 超出范围")},
    {"more network data than [Number of Frequencies] %1",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "网络数据多于 [Number of Frequencies] 所说的 %1 个")},
    {"more noise data than [Number of Noise Frequencies] %1",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "噪声数据多于 [Number of Noise Frequencies] 所说的 %1 个")},
    {"the network data has %1 frequencies, [Number of Frequencies] says %2",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "网络数据有 %1 个频率，而 [Number of Frequencies] 为 %2")},
    {"the noise data has %1 frequencies, [Number of Noise Frequencies] says %2",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "噪声数据有 %1 个频率，而 [Number of Noise Frequencies] 为 %2")},
    {"the %1-parameters of this record have no S-parameters (a singular matrix)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "这条记录的 %1 参数换算不出 S 参数（矩阵奇异）")},
    {"must be an object, not %1", QT_TRANSLATE_NOOP("smith::ReaderMessage", "必须是对象，而不是%1")},
    {"must be %1, not %2", QT_TRANSLATE_NOOP("smith::ReaderMessage", "必须是%1，而不是%2")},
    {"version %1 is not supported (this program reads version 1)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "不支持版本 %1（本程序读取版本 1）")},
    {"expected %1 but the text ends", QT_TRANSLATE_NOOP("smith::ReaderMessage", "应为%1，但文本已结束")},
    {"expected %1, found %2", QT_TRANSLATE_NOOP("smith::ReaderMessage", "应为%1，却是%2")},
    {"the name %1 appears twice", QT_TRANSLATE_NOOP("smith::ReaderMessage", "名称 %1 出现了两次")},
    {"element %1", QT_TRANSLATE_NOOP("smith::ReaderMessage", "第 %1 个元件")},
    {"%1-parameters need a two-port", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1 参数只用于二端口网络")},
    {"%1 is missing before [Network Data]", QT_TRANSLATE_NOOP("smith::ReaderMessage", "[Network Data] 之前缺少 %1")},
    {"%1 %2 is not a positive whole number", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1 %2 不是正整数")},
    {"%1 appears twice", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1 出现了两次")},
    {"%1 has no value", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1 没有数值")},
    {"%1 has more than one value", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1 有多于一个数值")},
    {"%1 takes no value", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1 不带数值")},
    {"%1 after [Network Data]", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1 出现在 [Network Data] 之后")},
    {"%1 is not a number", QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1 不是数字")},
    {"%1 is not a kind of element (series-r, series-l, series-c, shunt-r, shunt-l, shunt-c, line, open-stub, "
     "short-stub)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage",
            "%1 不是元件类型（series-r、series-l、series-c、shunt-r、shunt-l、shunt-c、line、open-stub、short-stub）")},
    {"the line is longer than 1 MB", QT_TRANSLATE_NOOP("smith::ReaderMessage", "这一行超过 1 MB")},
    {"the name does not end in .sNp, so the number of ports is unknown (a file without [Version] takes it from the "
     "name)",
        QT_TRANSLATE_NOOP(
            "smith::ReaderMessage", "文件名不以 .sNp 结尾，端口数未知（没有 [Version] 的文件由文件名得知端口数）")},
    {"text after [End]", QT_TRANSLATE_NOOP("smith::ReaderMessage", "[End] 之后还有文字")},
    {"data before [Network Data]", QT_TRANSLATE_NOOP("smith::ReaderMessage", "[Network Data] 之前有数据")},
    {"data before the option line (# <unit> <parameter> <format> R <n>)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "选项行（# <单位> <参数> <格式> R <n>）之前有数据")},
    {"the file is empty", QT_TRANSLATE_NOOP("smith::ReaderMessage", "文件是空的")},
    {"[Begin Information] without [End Information]",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "[Begin Information] 没有对应的 [End Information]")},
    {"no option line and no network data", QT_TRANSLATE_NOOP("smith::ReaderMessage", "没有选项行，也没有网络数据")},
    {"no option line (# <unit> <parameter> <format> R <n>)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "没有选项行（# <单位> <参数> <格式> R <n>）")},
    {"no [Network Data]", QT_TRANSLATE_NOOP("smith::ReaderMessage", "没有 [Network Data]")},
    {"no [End] at the end of the file", QT_TRANSLATE_NOOP("smith::ReaderMessage", "文件末尾没有 [End]")},
    {"no network data", QT_TRANSLATE_NOOP("smith::ReaderMessage", "没有网络数据")},
    {"not a text file (a byte that is not UTF-8)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "不是文本文件（有不属于 UTF-8 的字节）")},
    {"the option line must come before [Network Data]",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "选项行必须在 [Network Data] 之前")},
    {"the option line gives the frequency unit twice",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "选项行两次给出频率单位")},
    {"the option line gives the parameter twice", QT_TRANSLATE_NOOP("smith::ReaderMessage", "选项行两次给出参数")},
    {"the option line gives the format twice", QT_TRANSLATE_NOOP("smith::ReaderMessage", "选项行两次给出格式")},
    {"the option line gives R twice", QT_TRANSLATE_NOOP("smith::ReaderMessage", "选项行两次给出 R")},
    {"R on the option line has no value", QT_TRANSLATE_NOOP("smith::ReaderMessage", "选项行中的 R 没有数值")},
    {"one reference resistance on the option line in version 2.0 (per-port references need [Reference] or version 2.1)",
        QT_TRANSLATE_NOOP(
            "smith::ReaderMessage", "2.0 版的选项行只能有一个参考电阻（各端口的参考阻抗要用 [Reference] 或 2.1 版）")},
    {"one reference resistance on the option line in version 2.0",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "2.0 版的选项行只能有一个参考电阻")},
    {"a keyword without its closing ]", QT_TRANSLATE_NOOP("smith::ReaderMessage", "关键字缺少右方括号 ]")},
    {"[Version] must be the first line that is not a comment",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "[Version] 必须是第一个非注释行")},
    {"[End] before [Network Data]", QT_TRANSLATE_NOOP("smith::ReaderMessage", "[End] 出现在 [Network Data] 之前")},
    {"[Noise Data] must follow the network data",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "[Noise Data] 必须在网络数据之后")},
    {"noise data belongs to two-ports only", QT_TRANSLATE_NOOP("smith::ReaderMessage", "只有二端口网络才有噪声数据")},
    {"[Noise Data] without [Number of Noise Frequencies]",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "有 [Noise Data] 却没有 [Number of Noise Frequencies]")},
    {"the option line must follow [Version]", QT_TRANSLATE_NOOP("smith::ReaderMessage", "选项行必须紧随 [Version]")},
    {"[Reference] must follow [Number of Ports]",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "[Reference] 必须在 [Number of Ports] 之后")},
    {"[End Information] without [Begin Information]",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "有 [End Information] 却没有 [Begin Information]")},
    {"mixed-mode data ([Mixed-Mode Order]) is not supported",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "不支持混合模式数据（[Mixed-Mode Order]）")},
    {"[Two-Port Data Order] is missing before [Network Data] (a two-port needs it)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "[Network Data] 之前缺少 [Two-Port Data Order]（二端口网络需要它）")},
    {"[Two-Port Data Order] is for two-ports only",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "[Two-Port Data Order] 只用于二端口网络")},
    {"a record must start on a line of its own (the one before ends here)",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "每条记录必须另起一行（前一条记录在这里结束）")},
    {"a value of this record is out of range", QT_TRANSLATE_NOOP("smith::ReaderMessage", "这条记录中有数值超出范围")},
    {"is not a field of this object", QT_TRANSLATE_NOOP("smith::ReaderMessage", "不是这个对象的字段")},
    {"is missing", QT_TRANSLATE_NOOP("smith::ReaderMessage", "缺少此项")},
    {"must be a positive number", QT_TRANSLATE_NOOP("smith::ReaderMessage", "必须是正数")},
    {"belongs only to a length in \"m\"", QT_TRANSLATE_NOOP("smith::ReaderMessage", "只用于以 \"m\" 为单位的长度")},
    {"must be \"smithchart-design\"", QT_TRANSLATE_NOOP("smith::ReaderMessage", "必须是 \"smithchart-design\"")},
    {"must be 1", QT_TRANSLATE_NOOP("smith::ReaderMessage", "必须是 1")},
    {"must be greater than \"start\"", QT_TRANSLATE_NOOP("smith::ReaderMessage", "必须大于 \"start\"")},
    {"must be a whole number from 2 to 1000000",
        QT_TRANSLATE_NOOP("smith::ReaderMessage", "必须是 2 到 1000000 之间的整数")},
    {"must name a file", QT_TRANSLATE_NOOP("smith::ReaderMessage", "必须是文件名")},
    {"must not hold the character \\u0000", QT_TRANSLATE_NOOP("smith::ReaderMessage", "不能含有字符 \\u0000")},
    {"must be a whole number from 1", QT_TRANSLATE_NOOP("smith::ReaderMessage", "必须是不小于 1 的整数")},
    {"must be a number of 0 or more", QT_TRANSLATE_NOOP("smith::ReaderMessage", "必须是不小于 0 的数")},
    {"no JSON value (the text is empty)", QT_TRANSLATE_NOOP("smith::ReaderMessage", "没有 JSON 值（文本为空）")},
    {"unexpected text after the JSON value", QT_TRANSLATE_NOOP("smith::ReaderMessage", "JSON 值之后有多余的文字")},
    {"arrays and objects nested too deeply", QT_TRANSLATE_NOOP("smith::ReaderMessage", "数组与对象嵌套太深")},
    {"the text is not valid UTF-8", QT_TRANSLATE_NOOP("smith::ReaderMessage", "文本不是有效的 UTF-8")},
    {"a string is not closed", QT_TRANSLATE_NOOP("smith::ReaderMessage", "字符串没有结束")},
    {"a control character inside a string", QT_TRANSLATE_NOOP("smith::ReaderMessage", "字符串中有控制字符")},
    {"a lone low surrogate in \\u escape", QT_TRANSLATE_NOOP("smith::ReaderMessage", "\\u 转义中有单独的低位代理")},
    {"a high surrogate without its low half", QT_TRANSLATE_NOOP("smith::ReaderMessage", "高位代理缺少低位部分")},
    {"a folder", QT_TRANSLATE_NOOP("smith::ReaderMessage", "文件夹")},
    {"a pipe", QT_TRANSLATE_NOOP("smith::ReaderMessage", "管道")},
    {"a character device", QT_TRANSLATE_NOOP("smith::ReaderMessage", "字符设备")},
    {"a block device", QT_TRANSLATE_NOOP("smith::ReaderMessage", "块设备")},
    {"a socket", QT_TRANSLATE_NOOP("smith::ReaderMessage", "套接字")},
    {"not a regular file", QT_TRANSLATE_NOOP("smith::ReaderMessage", "非普通文件")},
    {"null", QT_TRANSLATE_NOOP("smith::ReaderMessage", "null")},
    {"true or false", QT_TRANSLATE_NOOP("smith::ReaderMessage", "true 或 false")},
    {"a number", QT_TRANSLATE_NOOP("smith::ReaderMessage", "数")},
    {"a string", QT_TRANSLATE_NOOP("smith::ReaderMessage", "字符串")},
    {"an array", QT_TRANSLATE_NOOP("smith::ReaderMessage", "数组")},
    {"an object", QT_TRANSLATE_NOOP("smith::ReaderMessage", "对象")},
    {"a JSON value", QT_TRANSLATE_NOOP("smith::ReaderMessage", "JSON 值")},
    {"a name in double quotes", QT_TRANSLATE_NOOP("smith::ReaderMessage", "双引号中的名称")},
    {"a digit", QT_TRANSLATE_NOOP("smith::ReaderMessage", "数字")},
    {"a digit after the decimal point", QT_TRANSLATE_NOOP("smith::ReaderMessage", "小数点后的数字")},
    {"a digit in the exponent", QT_TRANSLATE_NOOP("smith::ReaderMessage", "指数中的数字")},
    {"four hexadecimal digits after \\u", QT_TRANSLATE_NOOP("smith::ReaderMessage", "\\u 之后的四位十六进制数字")},
    {"a control or non-ASCII byte", QT_TRANSLATE_NOOP("smith::ReaderMessage", "控制字符或非 ASCII 字节")},
    {"',' or '}'", QT_TRANSLATE_NOOP("smith::ReaderMessage", "',' 或 '}'")},
    {"',' or ']'", QT_TRANSLATE_NOOP("smith::ReaderMessage", "',' 或 ']'")},
};

// A form's text as a pattern: its fixed parts as they are, each %n a part.
QRegularExpression patternOf(const char *english)
{
    // One digit after the %, here and in withParts, so forms can carry %1 to %9 only. "%10" would
    // be read as %1 followed by a 0.
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    const QString text = QString::fromUtf8(english);
    QString pattern;
    qsizetype at = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The fixed text between placeholders is escaped, so brackets, dots, quotes and colons in
        // forms such as "[Reference] needs %1 values" match literally. Each placeholder becomes a
        // lazy non-empty group, which takes the shortest text that still lets the rest of the form
        // match.
        pattern += QRegularExpression::escape(text.mid(at, m.capturedStart() - at)) + QStringLiteral("(.+?)");
        at = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(text.mid(at));
    // Anchored at both ends so a form matches the whole message, never a fragment inside a longer
    // one. A short form like "%1 has no value" therefore cannot fire on a longer message that
    // merely contains those words.
    return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'));
}

// `form` with each %n replaced by parts[n - 1], in one pass (a part may hold "%1" itself).
QString withParts(const QString &form, const QStringList &parts)
{
    QString out;
    for (qsizetype i = 0; i < form.size(); ++i) {
        // n is the digit after this character, or -1 at the last one, so a '%' that ends the form
        // is copied as it is.
        const int n = i + 1 < form.size() ? form.at(i + 1).digitValue() : -1;
        // A % before a non-digit, before 0, or before a number above the count of parts is kept
        // literally. With two parts, "%3" stays "%3".
        if (form.at(i) == QLatin1Char('%') && n >= 1 && n <= parts.size()) {
            out += parts.at(n - 1);
            // Step past the digit just used. The inserted part is never scanned again, which is
            // why a part that itself holds "%1" survives unchanged.
            ++i;
        } else {
            out += form.at(i);
        }
    }
    return out;
}

// A form's English wording compiled to a pattern, paired with its Chinese source text, which is
// not yet translated.
struct Compiled {
    QRegularExpression pattern;
    const char *chinese;
};

const std::vector<Compiled> &compiled()
{
    // Built on the first call, in the table's order, so first-match-wins still follows the table.
    // C++ runs this local static's initialisation once, even when several threads call at the same
    // time.
    static const std::vector<Compiled> all = [] {
        std::vector<Compiled> out;
        for (const Form &f : forms)
            out.push_back({patternOf(f.english), f.chinese});
        return out;
    }();
    return all;
}

// Declared ahead because filled and translated call each other for nested parts.
QString translated(const QString &text, int depth);

// A message matched by a form's pattern, its parts given in Chinese too, into the form.
QString filled(const QRegularExpressionMatch &m, const char *form, int depth)
{
    // Each captured part goes through translated one level deeper. So "x.s2p: is a folder, not a
    // Touchstone file" turns its second part into "文件夹", while a part that matches no form, such
    // as a file name, comes back as it was.
    QStringList parts;
    for (int i = 1; i <= m.lastCapturedIndex(); ++i)
        parts << translated(m.captured(i), depth + 1);
    // The Chinese form is looked up only at this point, so the wording follows whatever translator
    // is installed when the message is built.
    return withParts(QCoreApplication::translate(context, form), parts);
}

QString translated(const QString &text, int depth)
{
    // Bounds the recursion. The top call is depth 0 and each nested part one deeper, so parts more
    // than four levels down are left in English.
    if (depth > 4)
        return text;
    // A Touchstone file's line: "name:12: what".
    static const QRegularExpression line(QStringLiteral("^(.*):(\\d+): (.*)$"));
    // A design file's field: "name: \"frequency\", \"stop\": what" or "name: element 2, \"kind\": what".
    static const QRegularExpression field(QStringLiteral(
        "^(.*?): ((?:element \\d+|\"(?:[^\"\\\\]|\\\\.)*\")(?:, (?:element \\d+|\"(?:[^\"\\\\]|\\\\.)*\"))*): (.*)$"));
    // The place first: a form that begins with a part would take it in.
    if (const auto m = line.match(text); m.hasMatch())
        return filled(m, QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1 第 %2 行：%3"), depth);
    // The Touchstone place was tried first; its greedy name splits at the last ":digits: ", so
    // "f.s2p:12: the frequency 5 is below zero" gives "f.s2p 第 12 行：频率 5 小于零". Here the name is
    // the shortest text before ": " that is followed by a list of element numbers and quoted field
    // names.
    if (const auto m = field.match(text); m.hasMatch()) {
        static const QRegularExpression element(QStringLiteral("element (\\d+)"));
        // The list of places as written, for example: element 2, "kind".
        QString place = m.captured(2);
        // The translated element form is filled with the back-reference "\1", so the
        // regular-expression replace puts each element's own number there. "element 2" becomes "第
        // 2 个元件".
        place.replace(element, QCoreApplication::translate(context, "第 %1 个元件").arg(QStringLiteral("\\1")));
        // The English separator becomes the full-width comma: "第 2 个元件, "kind"" ends as "第 2
        // 个元件，"kind"".
        place.replace(QStringLiteral(", "), QStringLiteral("，"));
        // Unlike the Touchstone place, the name and the places go in untranslated; only the
        // message after them is translated. A message for the "stop" field inside "sweep" that
        // must be greater than "start" therefore comes out as: d.json："sweep"，"stop"：必须大于 "start".
        return withParts(QCoreApplication::translate(context, QT_TRANSLATE_NOOP("smith::ReaderMessage", "%1：%2：%3")),
            {m.captured(1), place, translated(m.captured(3), depth + 1)});
    }
    // Forms are tried in table order, and the first whose pattern covers the whole text decides
    // the translation.
    for (const Compiled &c : compiled())
        if (const auto m = c.pattern.match(text); m.hasMatch())
            return filled(m, c.chinese, depth);
    // A message no form covers, such as wording the table lacks, is shown in English rather than
    // lost.
    return text;
}

} // namespace

// One reader message in the language of the interface. It is meant for the text the reader
// produced, as it was produced.
QString readerMessage(const QString &english)
{
    // In English the reader's own words.
    if (englishInterface())
        return english;
    // Chinese interface: starts the recursion at depth 0.
    return translated(english, 0);
}

} // namespace smith
