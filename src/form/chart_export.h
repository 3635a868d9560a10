// The chart as a picture outside the window: drawn again from the canvas's
// record in exact geometry (vector where the device is), with the current
// values below it, for a file (PNG, SVG, PDF), the printer or the clipboard.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace smith {

class Form1;

struct ChartExportOptions {
    // The block of current values with their captions below the chart.
    bool valuesBlock = true;
    // White background, dark grid and figures dark enough for paper.
    bool printerFriendly = false;
    // A PNG's width in pixels; its height follows from the chart and the block.
    int pngWidth = 2000;
};

// One quantity of the values block: its caption and its value as the window shows it.
struct ChartValue {
    QString caption;
    QString value;
    // The unit a picture shows after the value ("rad", "λ"); 复制结果 copies the value alone.
    QString unit = {};
};

// Each side of the chart's square keeps this share of its width free, so
// that the rim is drawn whole at the picture's edge.
constexpr double kChartInset = 1.0 / 100;

// What a colour of the chart becomes on paper (the printer-friendly palette):
// the background white, the grid a dark grey, the rim black, grey and white
// figures near black, and every other colour kept in its hue but dark enough
// to stand out from white by 4.5 to 1.
QColor paperColour(const QColor &colour, const QColor &background);

// A value as a picture shows it: six significant digits, a part of a
// complex number below 1e-9 of the other part as 0, and its unit.
QString pictureValue(const ChartValue &value);

// The current point and what was computed for it, in reading order: z, then
// y, |Γ|, ∠Γ once written or typed, VSWR, dmax and dmin when computed for
// this point, then the single-stub and double-stub results computed for it
// and the layered results while the window shows them. The texts the window
// starts with and an earlier point's results are left out. A field that does
// not hold a number reads "—".
std::vector<ChartValue> chartValues(const Form1 &form);
// The same, one quantity a line, caption TAB value (what "复制结果" copies).
QString chartValuesText(const Form1 &form);

// The size of the picture (chart and values block) at a given width, in the
// units it is painted in; the chart is the square at its top.
QSizeF chartPictureSize(const Form1 &form, const ChartExportOptions &options, double width);
// Paints the picture into `target`, keeping its proportions and centring it
// there. The painter's device decides whether it stays vector.
void paintChart(QPainter &painter, const Form1 &form, const QRectF &target, const ChartExportOptions &options);

// Writes the picture to `path`; the format is chosen by the extension (.png,
// .svg or .pdf, any case). The file is written whole or not at all: on failure
// an existing file stays as it was, and `error` (when given) names the file and
// the reason.
bool writeChart(const Form1 &form, const QString &path, const ChartExportOptions &options, QString *error);

// The options remembered from the last export ("export/valuesBlock",
// "export/printerFriendly") and from the last print ("print/...").
ChartExportOptions rememberedExportOptions();
ChartExportOptions rememberedPrintOptions();

// "导出图表…": the save dialog (its folder and options remembered), then the
// file. With `presetFile` (an answer given beforehand, as the scenario runner
// does) no dialog shows and the remembered options are used. The outcome is
// kept in Form1's properties "lastExport" (the file written, or empty) and
// "lastError" (the message, or empty). A failure shows a warning box, except
// with a preset answer: nobody is there to close it, so the message is only
// kept in "lastError" and logged.
void exportChartInteractive(Form1 *form, const QString &presetFile);

// "打印…": the print preview, from which the platform's print dialog is
// reached; colour or printer-friendly and the values block are chosen there.
void printChartInteractive(Form1 *form);

// "复制图表": the picture as an image, and as SVG for programs that take it.
void copyChartToClipboard(const Form1 &form);
// "复制结果": chartValuesText as plain text.
void copyValuesToClipboard(const Form1 &form);

} // namespace smith
