/*
 * Lays out one report page and draws it on whatever device a caller opens: the Smith chart as a
 * square at the top, centred across the width, the response plot directly below it, then the
 * network text and the node table. Every size is derived from the page's width. `paint` does the
 * drawing for every output. `exportTo` and `printToPdf` hand a writer callback to `saveThrough`,
 * which supplies the file being written. `paintOn` opens a painter on that file's device and uses
 * the painter's viewport as the page. `chartImage` draws the chart alone, without the rest of the
 * layout.
 */
#include "designreport.h"

#include "charttransform.h"
#include "savefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

namespace smith {

namespace {

// The height of the plot, as a share of the page's width.
constexpr double plotShare = 0.25;
// The node table's columns, as shares of its width.
constexpr double columnShares[] = {0.07, 0.19, 0.15, 0.15, 0.14, 0.09, 0.12, 0.09};

} // namespace

DesignReport::DesignReport(ChartOptions options, ChartScene scene, ResponseData response, NetworkText network,
    NodeTableText table, QString title)
    : m_options(std::move(options))
    , m_scene(std::move(scene))
    , m_response(std::move(response))
    , m_network(std::move(network))
    , m_table(std::move(table))
    , m_title(std::move(title))
{ }

// Counts the heading, one row per network line, the header and one row per node row. For example,
// 3 network lines and 4 node rows give 1 + 3 + 1 + 4 = 9.
int DesignReport::textRows() const { return 1 + int(m_network.lines.size()) + 1 + int(m_table.rows.size()); }

// Takes its whole layout from `page`, so the same code serves a 1600-pixel image and a printer
// page at device resolution. The painter's state is saved on entry and restored at the end, so the
// font and pen set here do not reach the caller.
void DesignReport::paint(QPainter &p, const QRectF &page) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(page, Qt::white);
    // Every vertical measure is counted in rows. At width 1600 a row is about 35.6 units high.
    const double rowHeight = page.width() / 45.0;
    // Reserves two rows beyond the text. The text takes only textRows() + 1 rows (two half-row
    // gaps), so about one row is left over at the bottom.
    const double tableHeight = textRows() * rowHeight + 2 * rowHeight;
    const double plotHeight = page.width() * plotShare;
    // The chart's side is the width, unless the height left after the table and the plot is
    // smaller. It never goes below 10, so a short page shrinks the chart instead of making its
    // side zero or negative.
    const double side = std::max(10.0, std::min(page.width(), page.height() - tableHeight - plotHeight));
    // Centres the square horizontally; it touches the top of the page.
    const QRectF chartRect(page.left() + (page.width() - side) / 2, page.top(), side, side);
    SmithChartPainter painter;
    painter.setOptions(m_options);
    painter.setScene(m_scene);
    painter.paint(p, ChartTransform(chartRect));
    // The table and the plot keep a margin of one row from the page's edges.
    const double margin = rowHeight;
    ResponsePlot::paint(
        p, QRectF(page.left() + margin, page.top() + side, page.width() - 2 * margin, plotHeight), m_response);

    QFont font = p.font();
    // The text is 60% of a row high, clamped to at least 1 pixel. A row of 35.6 gives a font of 21
    // pixels.
    font.setPixelSize(std::max(1, int(rowHeight * 0.6)));
    p.setFont(font);
    p.setPen(Qt::black);
    // Starts half a row below the plot, which leaves a gap under it.
    double y = page.top() + side + plotHeight + rowHeight * 0.5;
    const double tableWidth = page.width() - 2 * margin;
    // The network: where the tables are, then the load and the elements.
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(
        QRectF(page.left() + margin, y, tableWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, m_network.heading);
    y += rowHeight;
    p.setFont(font);
    for (const QString &line : m_network.lines) {
        p.drawText(QRectF(page.left() + margin, y, tableWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += rowHeight;
    }
    // A half-row gap separates the network lines from the node table.
    y += rowHeight * 0.5;
    // Row -1 stands for the header, so one loop draws both the header and the data rows, and the
    // rule is drawn only after the header.
    for (int r = -1; r < int(m_table.rows.size()); ++r) {
        const QStringList &cells = r < 0 ? m_table.header : m_table.rows[std::size_t(r)];
        double x = page.left() + margin;
        // Stops at whichever runs out first: the eight columns or the row's cells. Cells past the
        // eighth are not drawn, and a short row leaves its last columns empty.
        for (int c = 0; c < int(std::size(columnShares)) && c < cells.size(); ++c) {
            const double w = columnShares[c] * tableWidth;
            p.drawText(QRectF(x, y, w, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, cells[c]);
            x += w;
        }
        y += rowHeight;
        if (r < 0)
            p.drawLine(QPointF(page.left() + margin, y), QPointF(page.right() - margin, y));
    }
    p.restore();
}

// Independent of the page layout: the chart fills the whole square. The copy-chart action uses
// this at 800 pixels.
QImage DesignReport::chartImage(int size) const
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    SmithChartPainter painter;
    painter.setOptions(m_options);
    painter.setScene(m_scene);
    painter.paint(p, ChartTransform(QRectF(0, 0, size, size)));
    return image;
}

namespace {

// Paints on a device opened on the file being written; false when the painter could not.
template <typename Device> bool paintOn(Device &device, const std::function<void(QPainter &, const QRectF &)> &paint)
{
    // Uses begin() rather than the constructor so that a device that cannot be opened shows up as
    // false. end() reports whether the device finished writing.
    QPainter p;
    if (!p.begin(&device))
        return false;
    paint(p, QRectF(p.viewport()));
    return p.end();
}

} // namespace

bool DesignReport::exportTo(const QString &path, QString &error) const
{
    // The suffix is lowercased, so "report.PNG" is accepted as PNG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "png" && suffix != "svg" && suffix != "pdf") {
        error = tr("%1 不是 .png、.svg 或 .pdf 文件").arg(path);
        return false;
    }
    const double width = 1600;
    // Chosen so that `paint` finds exactly `width` of height left for the chart. With 9 text rows
    // this gives 1600·1.25 + 11·35.56 ≈ 2391. The PDF branch ignores these sizes and lays the
    // report out on an A4 page instead.
    const double height = width * (1 + plotShare) + double(textRows() + 2) * width / 45.0;
    const auto draw = [this](QPainter &p, const QRectF &page) { paint(p, page); };
    return saveThrough(path, error, [&](QIODevice &file) {
        if (suffix == "png") {
            QImage image(int(width), int(height), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                paint(p, QRectF(0, 0, width, height));
            }
            return image.save(&file, "PNG");
        }
        if (suffix == "svg") {
            QSvgGenerator svg;
            svg.setOutputDevice(&file);
            svg.setSize(QSize(int(width), int(height)));
            svg.setViewBox(QRectF(0, 0, width, height));
            svg.setTitle(m_title);
            return paintOn(svg, draw);
        }
        // The page here is the A4 viewport at 300 dpi, so `paint` sizes the chart to whatever
        // height A4 leaves after the plot and the table.
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        pdf.setTitle(m_title);
        return paintOn(pdf, draw);
    });
}

bool DesignReport::printToPdf(const QString &path, QString &error) const
{
    return saveThrough(path, error, [this](QIODevice &file) {
        // The page a printer would give: A4 at the printer's high resolution, with its margins.
        QPdfWriter pdf(&file);
        // A QPrinter supplies only the page layout and resolution; nothing is sent to a printer.
        const QPrinter printer(QPrinter::HighResolution);
        pdf.setPageLayout(printer.pageLayout());
        pdf.setResolution(printer.resolution());
        pdf.setTitle(m_title);
        return paintOn(pdf, [this](QPainter &p, const QRectF &page) { paint(p, page); });
    });
}

void DesignReport::print(QPrinter *printer) const
{
    QPainter p;
    // Draws only if the painter could be opened on the printer.
    if (p.begin(printer))
        paint(p, QRectF(p.viewport()));
}

} // namespace smith
