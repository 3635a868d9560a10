// The design as a report: the chart, the response plot, the network (its
// load and elements with their values, and the frequencies the tables are at)
// and the node table on one page, drawn on any device — a PNG, SVG or PDF file, a printer, the
// clipboard. What it draws is taken from the views as they stand, so that
// what is exported is what is shown.
#pragma once

#include "designpanel.h"
#include "responseplot.h"
#include "smithchartpainter.h"

#include <QCoreApplication>
#include <QImage>

class QPainter;
class QPrinter;

namespace smith {

class DesignReport
{
    Q_DECLARE_TR_FUNCTIONS(smith::DesignWindow)

public:
    DesignReport(ChartOptions options, ChartScene scene, ResponseData response, NetworkText network,
        NodeTableText table, QString title);

    // The whole report within `page`.
    void paint(QPainter &p, const QRectF &page) const;
    // The chart alone, `size` pixels square on white.
    QImage chartImage(int size) const;
    // Writes the report as PNG, SVG or PDF, chosen by the suffix of `path`,
    // whole or not at all; the reason on failure.
    bool exportTo(const QString &path, QString &error) const;
    // Prints the report into a PDF file, whole or not at all.
    bool printToPdf(const QString &path, QString &error) const;
    // Prints on a printer the platform's dialog chose.
    void print(QPrinter *printer) const;

private:
    // The lines of text under the plot: the network's heading and lines, the
    // node table's header and rows.
    int textRows() const;

    ChartOptions m_options;
    ChartScene m_scene;
    ResponseData m_response;
    NetworkText m_network;
    NodeTableText m_table;
    QString m_title;
};

} // namespace smith
