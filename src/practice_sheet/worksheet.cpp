/*
 * Draws a printable worksheet of a problem set as an A4 PDF with Qt, two problems per page below a
 * header. Each problem shows a blank Smith chart on the left, with its givens and question to the
 * right. Below those come either ruled answer lines or, for the answer key, every right answer,
 * with the load and its |Γ| circle marked on the chart. `worksheetPdf` builds a PDF writer over an
 * in-memory buffer, `paintWorksheet` lays out pages in device units from the writer's resolution,
 * and `paintBlankChart` draws grid, rim scale and labels. A Qt Gui application must exist first,
 * for the fonts.
 */
#include "worksheet.h"

#include "practice_text.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <cmath>

namespace smith::practice {

namespace {

constexpr double pi = 3.14159265358979323846;

// The sizes of the page, in millimetres.
constexpr double marginMm = 15;
// The header is the title, page number and name line, with a rule 1 mm above the header's end.
constexpr double headerMm = 16;
constexpr double chartBoxMm = 104;   // the chart and its scale
// A rim of 41 mm leaves room in the 104 mm box for ticks out to 1.045 radius, labels at 1.1 and
// the caption at 1.19: 41 × 1.19 ≈ 48.8 mm, under the box's 52 mm half-width.
constexpr double chartRadiusMm = 41; // the rim
constexpr int problemsPerPage = 2;

const QColor gridColour(120, 150, 200);
const QColor mainGridColour(60, 95, 160);
const QColor rimColour(20, 20, 20);
const QColor textColour(0, 0, 0);
const QColor constructionColour(200, 40, 30);

// A point of Γ on the device.
QPointF at(QPointF centre, double radius, std::complex<double> gamma)
{
    // Γ's imaginary axis points up but device y grows downward, so the imaginary part is
    // subtracted.
    return {centre.x() + radius * gamma.real(), centre.y() - radius * gamma.imag()};
}

// Six significant digits with no trailing zeros: 0.2 prints as "0.2".
QString numberText(double v) { return QString::number(v, 'g', 6); }

// Text centred on a point, on white when `clear`.
void centredText(QPainter &p, QPointF point, const QString &text, bool clear = false)
{
    const QFontMetricsF m(p.font(), p.device());
    const QRectF box(
        point.x() - m.horizontalAdvance(text) / 2, point.y() - m.height() / 2, m.horizontalAdvance(text), m.height());
    if (clear)
        p.fillRect(box.adjusted(-m.height() * 0.1, 0, m.height() * 0.1, 0), Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
}

QFont font(double points, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // No ligatures: the PDF's text reads "first", not "ﬁrst", when copied or searched.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// What the answer key draws on a problem's chart: the load, its |Γ| circle,
// and for a line its input, for the admittance the point of y.
void paintConstruction(QPainter &p, QPointF centre, double radius, const Problem &problem)
{
    // The chart point is the normalized load z. Double-stub problems give the admittance y, so z =
    // 1/y, and L-network loads are divided by Z0. For z = 1.2 − j1.6, Γ = (0.2 − j1.6)/(2.2 −
    // j1.6), so |Γ| = √(2.6/7.4) ≈ 0.593.
    std::complex<double> z = problem.z;
    if (problem.topic == Topic::DoubleStub)
        z = 1.0 / problem.y;
    else if (problem.topic == Topic::LNetwork)
        z = problem.zOhm / problem.z0;
    const std::complex<double> gamma = (z - 1.0) / (z + 1.0);
    const double m = std::abs(gamma);
    QPen dashed(constructionColour, radius * 0.006, Qt::DashLine);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * m, radius * m);
    p.setPen(QPen(constructionColour, radius * 0.006));
    p.setBrush(constructionColour);
    p.setFont(font(7, true));
    const double dot = radius * 0.022;
    auto mark = [&](std::complex<double> g, const QString &label) {
        const QPointF point = at(centre, radius, g);
        p.drawEllipse(point, dot, dot);
        centredText(p, point + QPointF(0, -dot * 3.2), label);
    };
    mark(gamma, problem.topic == Topic::DoubleStub ? QStringLiteral("load (1/y)") : QStringLiteral("load"));
    if (problem.topic == Topic::Line) {
        // Moving toward the generator turns Γ clockwise by 4π per λ, so only the length modulo 0.5
        // λ matters. For 0.13 λ, Γ turns by −0.52π (−93.6°).
        const double turns = std::fmod(problem.length, 0.5);
        const std::complex<double> in = gamma * std::polar(1.0, -4 * pi * turns);
        p.setBrush(Qt::NoBrush);
        p.drawLine(centre, at(centre, radius, gamma));
        p.drawLine(centre, at(centre, radius, in));
        p.setBrush(constructionColour);
        mark(in, QStringLiteral("input"));
    } else if (problem.topic == Topic::Admittance) {
        p.setBrush(Qt::NoBrush);
        // Inverting z negates Γ, so y is read at the point diametrically opposite the load.
        p.drawLine(at(centre, radius, gamma), at(centre, radius, -gamma));
        p.setBrush(constructionColour);
        mark(-gamma, QStringLiteral("y"));
    }
}

} // namespace

void paintBlankChart(QPainter &p, QPointF centre, double radius)
{
    // The painter's state is saved and restored so the caller's pen, brush, font and clip are
    // unchanged afterward.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const double thin = radius * 0.003, thick = radius * 0.006;
    const double minor[] = {0.1, 0.3, 0.4, 0.6, 0.7, 0.8, 0.9, 1.2, 1.4, 1.6, 1.8, 3, 4, 10};
    const double major[] = {0.2, 0.5, 1, 2, 5};

    QPainterPath disk;
    disk.addEllipse(centre, radius, radius);
    // Clipping to the disk hides the parts of the reactance circles that lie outside the rim,
    // since their centres sit on the line through Γ = 1.
    p.setClipPath(disk);
    // Pass 0 draws the thin minor grid and pass 1 draws the major grid over it, so major lines are
    // never covered.
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(pass ? QPen(mainGridColour, thick) : QPen(gridColour, thin));
        const double *values = pass ? major : minor;
        const int n = pass ? int(std::size(major)) : int(std::size(minor));
        for (int k = 0; k < n; ++k) {
            const double v = values[k];
            // r = v: centre (v/(1 + v), 0), radius 1/(1 + v) in Γ.
            p.drawEllipse(QPointF(centre.x() + radius * v / (1 + v), centre.y()), radius / (1 + v), radius / (1 + v));
            // x = ±v: centre (1, ±1/v), radius 1/v in Γ.
            for (double sign : {1.0, -1.0})
                p.drawEllipse(QPointF(centre.x() + radius, centre.y() - sign * radius / v), radius / v, radius / v);
        }
    }
    p.setPen(QPen(mainGridColour, thick));
    // The real axis, x = 0, is a line rather than a circle.
    p.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
    p.setClipping(false);

    p.setPen(QPen(rimColour, thick * 1.6));
    p.drawEllipse(centre, radius, radius);

    // The scale of wavelengths towards the generator: 0 at the short circuit
    // (left), growing clockwise, ticks every 0.01 λ, values every 0.05 λ.
    p.setPen(QPen(rimColour, thin * 1.5));
    p.setFont(font(5.5));
    // The value k/100 runs from 0 to 0.49 λ. At 4π per λ, half a wavelength is a full turn. At k =
    // 0, θ = π (the short circuit, left). At k = 25, θ = 0 (0.25 λ, the open circuit, right), and
    // θ decreases clockwise.
    for (int k = 0; k < 50; ++k) {
        const double theta = pi - 4 * pi * (k / 100.0);
        const std::complex<double> u = std::polar(1.0, theta);
        const double length = k % 5 == 0 ? 0.045 : 0.025;
        p.drawLine(at(centre, radius, u), at(centre, radius * (1 + length), u));
        if (k % 5 == 0)
            centredText(p, at(centre, radius * 1.1, u), QString::number(k / 100.0, 'f', 2));
    }
    centredText(p, QPointF(centre.x(), centre.y() + radius * 1.19),
        QStringLiteral("wavelengths towards the generator: clockwise"));

    // The values of the grid: resistances along the axis, reactances inside the rim.
    p.setPen(textColour);
    p.setFont(font(6));
    const QFontMetricsF metrics(p.font(), p.device());
    for (double r : major) {
        // Each resistance label sits at the Γ of z = r on the real axis, so r = 1 falls at the
        // centre and r = 0.2 at u = −0.667. It is nudged up and left so it clears the line.
        const double u = (r - 1) / (r + 1);
        centredText(p, QPointF(centre.x() + radius * u - metrics.height() * 0.45, centre.y() - metrics.height() * 0.55),
            numberText(r), true);
    }
    centredText(p, QPointF(centre.x() - radius + metrics.height() * 0.5, centre.y() - metrics.height() * 0.55),
        QStringLiteral("0"));
    centredText(p, QPointF(centre.x() + radius - metrics.height() * 0.5, centre.y() - metrics.height() * 0.55),
        QStringLiteral("\u221e"));
    for (double x : major)
        for (double sign : {1.0, -1.0}) {
            // The Γ of jx lies on the rim, for example x = 1 gives Γ = j at the top. Labels are
            // drawn at 0.92 of the radius so they stay inside the rim scale.
            const std::complex<double> z(0, sign * x), gamma = (z - 1.0) / (z + 1.0);
            const QString text = (sign > 0 ? QStringLiteral("+j") : QStringLiteral("\u2212j")) + numberText(x);
            centredText(p, at(centre, radius * 0.92, gamma), text, true);
        }
    p.restore();
}

void paintWorksheet(QPainter &p, QPagedPaintDevice &device, const ProblemSet &set, bool answers)
{
    // Device units per millimetre. At the 300 dpi set in `worksheetPdf`, this is about 11.81.
    const double mm = device.logicalDpiX() / 25.4;
    const double width = device.width(), height = device.height();
    // Pages are a ceiling division: 5 problems give 3 pages, the last holding one problem.
    const int pages = int((set.problems.size() + problemsPerPage - 1) / problemsPerPage);
    const double blockHeight = (height - headerMm * mm) / problemsPerPage;
    const QString title = QString::fromStdString(set.title.empty() ? "Smith chart practice" : set.title);

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        p.setPen(textColour);
        p.setFont(font(12, true));
        // The title is cut with an ellipsis to 80% of the width, leaving the right 20% for the
        // page number.
        QRectF titleBox(0, 0, width * 0.8, 8 * mm);
        p.drawText(titleBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            QFontMetricsF(p.font(), &device).elidedText(title, Qt::ElideRight, titleBox.width()));
        p.setFont(font(9));
        p.drawText(QRectF(width * 0.8, 0, width * 0.2, 8 * mm), Qt::AlignRight | Qt::AlignTop,
            QStringLiteral("page %1 of %2").arg(page + 1).arg(pages));
        p.drawText(QRectF(0, 7 * mm, width, 7 * mm), Qt::AlignLeft | Qt::AlignVCenter,
            answers ? QStringLiteral("Answer key")
                    : QStringLiteral("Name: ______________________________    Date: ______________"));
        p.setPen(QPen(rimColour, 0.3 * mm));
        p.drawLine(QPointF(0, (headerMm - 1) * mm), QPointF(width, (headerMm - 1) * mm));

        for (int slot = 0; slot < problemsPerPage; ++slot) {
            const std::size_t index = std::size_t(page * problemsPerPage + slot);
            if (index >= set.problems.size())
                break;
            const Problem &problem = set.problems[index];
            const double top = headerMm * mm + slot * blockHeight;
            // The chart sits in the square box at the left edge of each problem's block.
            const QPointF centre(chartBoxMm * mm / 2, top + chartBoxMm * mm / 2);
            paintBlankChart(p, centre, chartRadiusMm * mm);
            if (answers)
                paintConstruction(p, centre, chartRadiusMm * mm, problem);

            // The text beside the chart.
            const double left = (chartBoxMm + 4) * mm, textWidth = width - left;
            double y = top + 4 * mm;
            // Each call draws wrapped text starting at `y`, then moves `y` down by the height
            // actually used plus `after` millimetres, so paragraphs stack.
            auto paragraph = [&](const QString &text, double points, bool bold, double after) {
                p.setPen(textColour);
                p.setFont(font(points, bold));
                QRectF used;
                p.drawText(QRectF(left, y, textWidth, blockHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    text, &used);
                y += used.height() + after * mm;
            };
            paragraph(
                QStringLiteral("Problem %1 \u00b7 %2").arg(index + 1).arg(QString::fromUtf8(topicTitle(problem.topic))),
                11, true, 2);
            paragraph(QStringLiteral("Given:"), 10, true, 0.5);
            for (const std::string &item : givenItems(problem))
                paragraph(QString::fromStdString(item), 10, false, 0.5);
            y += 1.5 * mm;
            paragraph(QString::fromUtf8(questionText(problem.topic)), 9, false, 4);
            if (answers) {
                paragraph(QStringLiteral("Answer"), 10, true, 1);
                // When a problem has several right answers, each is numbered and followed by a
                // note that any one of them is accepted.
                const std::vector<Answer> rights = rightAnswers(problem);
                for (std::size_t k = 0; k < rights.size(); ++k) {
                    QString line = QString::fromStdString(answerText(rights[k]));
                    if (rights.size() > 1)
                        line = QStringLiteral("%1. ").arg(k + 1) + line;
                    paragraph(line, 9, false, 1.5);
                }
                if (rights.size() > 1)
                    paragraph(QStringLiteral("Any one of these is right."), 8, false, 0);
            } else {
                paragraph(QStringLiteral("Answer:"), 10, true, 0);
                p.setPen(QPen(gridColour, 0.2 * mm));
                for (int line = 0; line < 4; ++line) {
                    y += 9 * mm;
                    p.drawLine(QPointF(left, y), QPointF(width, y));
                }
            }
        }
    }
}

bool worksheetPdf(const ProblemSet &set, bool answers, std::string &pdf, std::string &error)
{
    // The PDF is built in memory, so a drawing failure leaves no partial file behind.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // The resolution sets the device units that `paintWorksheet` converts from millimetres.
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
        writer.setTitle(QString::fromStdString(set.title));
        writer.setCreator(QStringLiteral("smithchart-exercise"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = "the PDF cannot be drawn";
            return false;
        }
        paintWorksheet(painter, writer, set, answers);
        if (!painter.end()) {
            error = "the PDF cannot be drawn";
            return false;
        }
    }
    pdf.assign(buffer.data().constData(), std::size_t(buffer.data().size()));
    return true;
}

} // namespace smith::practice
