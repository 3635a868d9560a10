#include "chart_export.h"

#include "chart.h"
#include "form1.h"
#include "numtext.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace smith {

// The context of this file's texts for the translations.
class ChartExport
{
    Q_DECLARE_TR_FUNCTIONS(smith::ChartExport)
};

namespace {

QSettings settings() { return QSettings(QStringLiteral("smithchart"), QStringLiteral("smithchart")); }

// ---------------------------------------------------------------- values

// The text of a field as the window shows it, or a dash when it holds no number.
QString fieldText(const QLineEdit *field)
{
    return Form1::value(field) ? field->text().trimmed() : QStringLiteral("—");
}

QString labelText(const QLabel *label) { return Form1::value(label) ? label->text().trimmed() : QStringLiteral("—"); }

// r + jx from the texts of two fields, with the sign of x brought before the j.
QString complexText(const QLineEdit *re, const QLineEdit *im)
{
    const QString r = fieldText(re), x = fieldText(im);
    if (x.startsWith(QLatin1Char('-')))
        return r + QStringLiteral(" - j") + x.mid(1);
    return r + QStringLiteral(" + j") + x;
}

// A result caption as the lesson holds it.
QString captionText(const Form1 &f, Field caption)
{
    const std::string &text = f.lesson.fields.text(caption);
    return parseNumber(text) ? QString::fromStdString(text).trimmed() : QStringLiteral("—");
}

bool anyNotZero(const Form1 &f, std::initializer_list<Field> captions)
{
    for (const Field c : captions)
        if (QString::fromStdString(f.lesson.fields.text(c)).trimmed() != QLatin1String("0"))
            return true;
    return false;
}

} // namespace

std::vector<ChartValue> chartValues(const Form1 &f)
{
    std::vector<ChartValue> v{
        {ChartExport::tr("归一化阻抗值 z"), complexText(f.Text1, f.Text2)},
        {ChartExport::tr("归一化导纳值 y"), complexText(f.Text3, f.Text4)},
        {ChartExport::tr("模 |Γ|"), fieldText(f.Text5)},
        {ChartExport::tr("幅角 ∠Γ"), fieldText(f.Text6)},
        {ChartExport::tr("驻波系数 VSWR"), labelText(f.Label10)},
        {QStringLiteral("dmax"), labelText(f.Label11)},
        {QStringLiteral("dmin"), labelText(f.Label29)},
    };
    // Single stub: the lengths become buttons once a computation succeeded;
    // the reset writes "0" into all four and leaves them enabled.
    if (f.lesson.singleStub.lengthsShown()
        && anyNotZero(f, {Field::Label12, Field::Label14, Field::Label15, Field::Label16})) {
        v.push_back({QStringLiteral("binA"), captionText(f, Field::Label14)});
        v.push_back({QStringLiteral("binB"), captionText(f, Field::Label12)});
        v.push_back({ChartExport::tr("lA归一化长度"), captionText(f, Field::Label15)});
        v.push_back({ChartExport::tr("lB归一化长度"), captionText(f, Field::Label16)});
    }
    // Double stub: its susceptances once a pass has computed them.
    if (anyNotZero(f, {Field::Label17, Field::Label18, Field::Label19, Field::Label20})) {
        v.push_back({ChartExport::tr("l归一化长度"), fieldText(f.Text13)});
        v.push_back({ChartExport::tr("lAB归一化长度"), fieldText(f.Text14)});
        v.push_back({QStringLiteral("bA1"), captionText(f, Field::Label17)});
        v.push_back({QStringLiteral("bB1"), captionText(f, Field::Label18)});
        v.push_back({QStringLiteral("bA2"), captionText(f, Field::Label19)});
        v.push_back({QStringLiteral("bB2"), captionText(f, Field::Label20)});
    }
    // Three-section line: while its procedure runs or its markers are on the chart.
    if (f.lesson.layered.Cc != LayeredStep::Off || f.Label61->isVisibleTo(f.Picture1)) {
        v.push_back({QStringLiteral("TE / TM"), f.Option4->isChecked() ? QStringLiteral("TM") : QStringLiteral("TE")});
        v.push_back({f.Label59->text().trimmed(), labelText(f.Label57)});
        v.push_back({f.Label60->text().trimmed(), labelText(f.Label58)});
    }
    return v;
}

QString chartValuesText(const Form1 &form)
{
    QString text;
    for (const ChartValue &v : chartValues(form))
        text += v.caption + QLatin1Char('\t') + v.value + QLatin1Char('\n');
    return text;
}

// ---------------------------------------------------------------- painting

namespace {

// Proportions of the picture, as fractions of its width.
constexpr double kFontSize = 1.0 / 44; // values block text
constexpr double kLineHeight = 1.6 * kFontSize;
constexpr double kMargin = kFontSize;
constexpr double kPenWidth = 1.0 / 600; // figures on the chart
constexpr size_t kOneColumn = 5;        // more values than this go into two columns where they fit

QFont blockFont(const Form1 &form, double width)
{
    QFont font = form.Label1->font();
    font.setPixelSize(std::max(1, int(std::lround(width * kFontSize))));
    return font;
}

// How the values block is set: one column, or two where there are many
// values and every caption and value fits in half the width.
struct BlockLayout {
    size_t count = 0, columns = 1;
    size_t rows() const { return (count + columns - 1) / columns; }
    // Height per unit of width.
    double height() const { return count == 0 ? 0 : 2 * kMargin + double(rows()) * kLineHeight; }
};

BlockLayout blockLayout(const Form1 &form, const std::vector<ChartValue> &values)
{
    BlockLayout layout{values.size(), 1};
    if (values.size() <= kOneColumn)
        return layout;
    constexpr double width = 1000; // text widths are measured at this width and scale with it
    const QFontMetricsF fm(blockFont(form, width));
    double caption = 0, value = 0;
    for (const ChartValue &v : values) {
        caption = std::max(caption, fm.horizontalAdvance(v.caption));
        value = std::max(value, fm.horizontalAdvance(v.value));
    }
    if (caption + value + 2 * width * kFontSize <= width * (1 - 2 * kMargin) / 2)
        layout.columns = 2;
    return layout;
}

bool gridColour(const QColor &c) { return c.red() == 0 && c.green() == 0 && c.blue() >= 100; }

// What a colour becomes on paper: the background white, the grid (its blues)
// a dark grey drawn thinner than the figures, the rim black, and every other
// colour kept in its hue but dark enough to read on white (white and grey
// figures and text turn near black, darker than the grid).
QColor paperColour(const QColor &c, const QColor &background)
{
    if (c.rgb() == background.rgb())
        return Qt::white;
    if (gridColour(c))
        return QColor(100, 100, 100);
    if (c.rgb() == toQColor(colours::rim).rgb())
        return Qt::black;
    float h, s, l, a;
    c.getHslF(&h, &s, &l, &a);
    if (s < 0.15f)
        return QColor::fromHslF(0, 0, std::min(l, 1 - l) * 0.6f);
    return QColor::fromHslF(h, std::max(s, 0.7f), std::min(l, 0.38f));
}

struct Palette {
    bool paper;
    QColor background;
    QColor colour(const QColor &c) const { return paper ? paperColour(c, background) : c; }
    double penWidth(const QColor &c, double width) const { return paper && gridColour(c) ? width * 0.6 : width; }
};

// One figure to draw, with the frame it was drawn in.
struct Figure {
    CanvasOp op;
    QRectF frame;
};

// The figures that make the chart as it stands, in drawing order. A figure
// drawn in the background colour erases: the canvas draws a figure again in
// that colour to take it away. Here it takes away the last live figure of the
// same geometry and is not drawn itself (on the screen it also cuts through
// the figures it crosses; in the picture those stay whole). A figure drawn
// again with the same geometry covers the earlier one exactly, so only the
// last of them is kept: the grid drawn at every pointer move is drawn once.
std::vector<Figure> liveFigures(const Canvas &canvas)
{
    using Key = std::array<quint64, 10>;
    auto bits = [](float v) {
        quint32 u;
        std::memcpy(&u, &v, sizeof u);
        return quint64(u);
    };
    auto dbits = [](double v) {
        quint64 u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    auto keyOf = [&](const CanvasOp &op, const QRectF &fr) {
        return Key{quint64(op.kind), bits(op.a), bits(op.b), bits(op.c), bits(op.d), bits(op.e), dbits(fr.left()),
            dbits(fr.top()), dbits(fr.width()), dbits(fr.height())};
    };

    const QRgb background = canvas.backColor().rgb() & 0xffffff;
    std::vector<Figure> figures;
    std::vector<bool> live;
    std::map<Key, size_t> lastOf;
    auto take = [&](const CanvasOp &op, const QRectF &frame) {
        const Key key = keyOf(op, frame);
        const auto found = lastOf.find(key);
        if (found != lastOf.end()) {
            live[found->second] = false;
            lastOf.erase(found);
        }
        if ((op.colour & 0xffffff) == background)
            return;
        lastOf[key] = figures.size();
        figures.push_back({op, frame});
        live.push_back(true);
    };

    for (const CanvasOp &op : canvas.fixedOps())
        take(op, canvas.frame());
    QRectF frame = canvas.frame(); // where older operations were dropped, the frame of now
    for (const CanvasOp &op : canvas.ops()) {
        if (op.kind == CanvasOp::Scale)
            frame = QRectF(op.a, op.b, op.c, op.d);
        else
            take(op, frame);
    }
    std::vector<Figure> kept;
    for (size_t i = 0; i < figures.size(); ++i)
        if (live[i])
            kept.push_back(figures[i]);
    return kept;
}

// An arc of the axis-aligned ellipse around `c` from `start` (radians,
// counterclockwise with y up) through `sweep`, as cubic Béziers of at most a
// quarter turn each: their ends lie on the curve to the last digit.
void addArc(QPainterPath &path, const QPointF &c, double rx, double ry, double start, double sweep)
{
    auto at = [&](double a) { return QPointF(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a)); };
    auto tangent = [&](double a) { return QPointF(-rx * std::sin(a), -ry * std::cos(a)); };
    const int n = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    const double step = sweep / n;
    const double k = 4.0 / 3 * std::tan(step / 4);
    path.moveTo(at(start));
    for (int i = 0; i < n; ++i) {
        const double a0 = start + i * step, a1 = a0 + step;
        path.cubicTo(at(a0) + k * tangent(a0), at(a1) - k * tangent(a1), at(a1));
    }
}

// Positions this far beyond the chart are out of sight: such a figure is left
// out rather than given to the painter, whose range is limited.
constexpr double kFarOut = 1e6;
bool inReach(double v, double width) { return std::isfinite(v) && std::fabs(v) < kFarOut * std::max(1.0, width); }

// The pixels of the screen's picture that the record cannot account for: the
// record drawn again as the canvas draws it, at the screen's size, and every
// pixel that differs from the picture kept (in the palette's colour); the
// rest transparent. Figures of the record itself are drawn in exact geometry.
QImage droppedFigures(const Canvas &canvas, const Palette &palette)
{
    const QImage &shown = canvas.image();
    if (shown.isNull() || canvas.width() <= 0 || canvas.height() <= 0)
        return QImage();
    const QImage screen = shown.convertToFormat(QImage::Format_RGB32);
    Rasterizer again;
    again.reset(screen.size(), shown.devicePixelRatio(), QImage::Format_RGB32, canvas.backColor());
    auto draw = [&](const CanvasOp &op, const QRectF &frame) {
        again.draw(
            op, FrameMapping(frame, QSizeF(canvas.size())).onDevice(shown.devicePixelRatio()), canvas.penWidth());
    };
    for (const CanvasOp &op : canvas.fixedOps())
        draw(op, canvas.frame());
    QRectF frame = canvas.frame();
    for (const CanvasOp &op : canvas.ops()) {
        if (op.kind == CanvasOp::Scale)
            frame = QRectF(op.a, op.b, op.c, op.d);
        else
            draw(op, frame);
    }
    const QImage recorded = again.image().convertToFormat(QImage::Format_RGB32);
    QImage under(screen.size(), QImage::Format_ARGB32);
    under.fill(Qt::transparent);
    const QRgb background = canvas.backColor().rgb() | 0xff000000u;
    bool any = false;
    for (int y = 0; y < screen.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(recorded.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(under.scanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if (a[x] != b[x] && (a[x] | 0xff000000u) != background) {
                out[x] = palette.colour(QColor::fromRgb(a[x])).rgb() | 0xff000000u;
                any = true;
            }
        }
    }
    return any ? under : QImage();
}

void paintFigures(QPainter &p, const Canvas &canvas, const QRectF &chart, const Palette &palette)
{
    p.save();
    p.setClipRect(chart);
    p.fillRect(chart, palette.colour(canvas.backColor()));

    // Operations older than the record holds are only in the picture on the
    // screen: what they left there goes underneath, scaled.
    if (canvas.droppedOps() > 0) {
        const QImage under = droppedFigures(canvas, palette);
        if (!under.isNull())
            p.drawImage(chart, under);
    }

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    const double penWidth = std::max(1.0, chart.width() * kPenWidth);
    for (const Figure &f : liveFigures(canvas)) {
        if (f.frame.width() == 0 || f.frame.height() == 0)
            continue;
        const double sx = chart.width() / f.frame.width(), sy = chart.height() / f.frame.height();
        auto X = [&](double v) { return chart.left() + (v - f.frame.left()) * sx; };
        auto Y = [&](double v) { return chart.top() + (v - f.frame.top()) * sy; };
        auto reach = [&](std::initializer_list<double> vs) {
            for (double v : vs)
                if (!inReach(v, chart.width()))
                    return false;
            return true;
        };
        const QColor colour = QColor::fromRgb(f.op.colour);
        QPen pen(palette.colour(colour), palette.penWidth(colour, penWidth));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const CanvasOp &op = f.op;
        switch (op.kind) {
        case CanvasOp::Circle:
        case CanvasOp::Arc: {
            const double cx = X(op.a), cy = Y(op.b), rx = std::fabs(op.c * sx), ry = std::fabs(op.c * sy);
            if (!reach({cx, cy, rx, ry}))
                break;
            const QRectF rect(cx - rx, cy - ry, 2 * rx, 2 * ry);
            if (op.kind == CanvasOp::Circle) {
                p.drawEllipse(rect);
                break;
            }
            if (!std::isfinite(op.d) || !std::isfinite(op.e))
                break;
            // Swept counterclockwise on screen in the frame's own sense; a frame
            // turned in one axis only mirrors the sweep (as the canvas draws it).
            double sweep = double(op.e) - double(op.d);
            if (sweep < 0)
                sweep += 2 * M_PI;
            const double a = op.d;
            const double start = std::atan2(sy * std::sin(a), sx * std::cos(a));
            QPainterPath path;
            addArc(path, QPointF(cx, cy), rx, ry, start, sx * sy > 0 ? sweep : -sweep);
            p.drawPath(path);
            break;
        }
        case CanvasOp::Line:
        case CanvasOp::Box: {
            const QPointF a(X(op.a), Y(op.b)), b(X(op.c), Y(op.d));
            if (!reach({a.x(), a.y(), b.x(), b.y()}))
                break;
            if (op.kind == CanvasOp::Line)
                p.drawLine(a, b);
            else
                p.drawRect(QRectF(a, b).normalized());
            break;
        }
        case CanvasOp::Pset: {
            const QPointF a(X(op.a), Y(op.b));
            if (reach({a.x(), a.y()}))
                p.drawPoint(a);
            break;
        }
        case CanvasOp::Scale:
            break;
        }
    }
    p.restore();
}

// The labels shown on the canvas (the markers A, B, C, yA, …), where they stand.
void paintMarkers(QPainter &p, const Canvas &canvas, const QRectF &chart, const Palette &palette)
{
    if (canvas.width() <= 0)
        return;
    const double k = chart.width() / canvas.width();
    p.save();
    p.setClipRect(chart);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const QLabel *l : canvas.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!l->isVisibleTo(&canvas) || l->text().isEmpty())
            continue;
        const QRectF r(chart.left() + l->x() * k, chart.top() + l->y() * k, l->width() * k, l->height() * k);
        if (l->autoFillBackground()) {
            p.fillRect(r, palette.colour(l->palette().color(QPalette::Window)));
            if (palette.paper) {
                p.setPen(QPen(Qt::black, std::max(1.0, chart.width() * kPenWidth) / 2));
                p.drawRect(r);
            }
        }
        // The label's font at the picture's scale, made smaller where the
        // caption would not fit the label's box (the window narrows it too).
        QFont font = l->font();
        double size = QFontInfo(l->font()).pixelSize() * k;
        font.setPixelSize(std::max(1, int(std::lround(size))));
        const double advance = QFontMetricsF(font).horizontalAdvance(l->text());
        if (advance > r.width() && advance > 0) {
            size *= r.width() / advance;
            font.setPixelSize(std::max(1, int(std::floor(size))));
        }
        p.setFont(font);
        p.setPen(palette.colour(l->palette().color(QPalette::WindowText)));
        p.drawText(r, int(l->alignment()) | Qt::TextDontClip, l->text());
    }
    p.restore();
}

void paintValues(QPainter &p, const Form1 &form, const std::vector<ChartValue> &values, const BlockLayout &layout,
    const QRectF &block)
{
    if (values.empty())
        return;
    const double w = block.width();
    const QFont font = blockFont(form, w);
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QFontMetricsF fm(font, p.device());
    const size_t rows = layout.rows(), columns = layout.columns;
    const double margin = w * kMargin, lineHeight = w * kLineHeight;
    const double columnWidth = (w - 2 * margin) / double(columns);
    for (size_t c = 0; c < columns; ++c) {
        const size_t first = c * rows, last = std::min(values.size(), first + rows);
        double captionWidth = 0;
        for (size_t i = first; i < last; ++i)
            captionWidth = std::max(captionWidth, fm.horizontalAdvance(values[i].caption));
        captionWidth = std::min(captionWidth, columnWidth * 0.6);
        const double left = block.left() + margin + double(c) * columnWidth;
        const double valueLeft = left + captionWidth + w * kFontSize;
        const double valueWidth = std::max(1.0, left + columnWidth - w * kFontSize - valueLeft);
        for (size_t i = first; i < last; ++i) {
            const double top = block.top() + margin + double(i - first) * lineHeight;
            const QRectF captionBox(left, top, captionWidth, lineHeight);
            const QRectF valueBox(valueLeft, top, valueWidth, lineHeight);
            p.drawText(captionBox, Qt::AlignLeft | Qt::AlignVCenter,
                fm.elidedText(values[i].caption, Qt::ElideRight, captionWidth));
            p.drawText(
                valueBox, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(values[i].value, Qt::ElideRight, valueWidth));
        }
    }
    p.restore();
}

} // namespace

QSizeF chartPictureSize(const Form1 &form, const ChartExportOptions &options, double width)
{
    const BlockLayout layout = options.valuesBlock ? blockLayout(form, chartValues(form)) : BlockLayout{};
    return {width, width * (1 + layout.height())};
}

void paintChart(QPainter &p, const Form1 &form, const QRectF &target, const ChartExportOptions &options)
{
    if (!(target.width() > 0 && target.height() > 0))
        return;
    const std::vector<ChartValue> values = options.valuesBlock ? chartValues(form) : std::vector<ChartValue>{};
    // Height per unit of width; the picture fits the target and is centred in it.
    const BlockLayout layout = blockLayout(form, values);
    const double tall = 1 + layout.height();
    const double width = std::min(target.width(), target.height() / tall);
    const QRectF picture(target.left() + (target.width() - width) / 2,
        target.top() + (target.height() - width * tall) / 2, width, width * tall);
    const QRectF chart(picture.topLeft(), QSizeF(width, width));
    const QRectF block(chart.bottomLeft(), QSizeF(width, picture.height() - width));

    const Palette palette{options.printerFriendly, form.Picture1->backColor()};
    if (!values.empty())
        p.fillRect(block, Qt::white);
    paintFigures(p, *form.Picture1, chart, palette);
    paintMarkers(p, *form.Picture1, chart, palette);
    paintValues(p, form, values, layout, block);
}

// ---------------------------------------------------------------- files

namespace {

constexpr double kSvgWidth = 1000;    // user units across an SVG
constexpr double kPdfWidthMm = 180;   // the picture across a PDF page
constexpr double kPdfMarginMm = 10;   // around it
constexpr int kClipboardWidth = 1200; // pixels across the copied image
constexpr int kSmallestPng = 100, kLargestPng = 8000;

QImage pngImage(const Form1 &form, const ChartExportOptions &options, int width)
{
    width = std::clamp(width, kSmallestPng, kLargestPng);
    const QSize size = chartPictureSize(form, options, width).toSize();
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter p(&image);
    paintChart(p, form, QRectF(QPointF(0, 0), QSizeF(size)), options);
    return image;
}

bool writeSvg(const Form1 &form, const ChartExportOptions &options, QIODevice *device)
{
    const QSizeF size = chartPictureSize(form, options, kSvgWidth);
    QSvgGenerator svg;
    svg.setOutputDevice(device);
    svg.setSize(size.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), size));
    svg.setTitle(QStringLiteral("Smith圆图演示"));
    svg.setDescription(chartValuesText(form));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    paintChart(p, form, QRectF(QPointF(0, 0), size), options);
    return p.end();
}

bool writePdf(const Form1 &form, const ChartExportOptions &options, QIODevice *device)
{
    const QSizeF size = chartPictureSize(form, options, kPdfWidthMm);
    QPdfWriter pdf(device);
    pdf.setTitle(QStringLiteral("Smith圆图演示"));
    pdf.setCreator(QStringLiteral("smithchart"));
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(size + QSizeF(2 * kPdfMarginMm, 2 * kPdfMarginMm), QPageSize::Millimeter,
                                      QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
        QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    const QRect paint = pdf.pageLayout().paintRectPixels(pdf.resolution());
    paintChart(p, form, QRectF(0, 0, paint.width(), paint.height()), options);
    return p.end();
}

} // namespace

bool writeChart(const Form1 &form, const QString &path, const ChartExportOptions &options, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto fail = [&](const QString &reason) {
        if (error)
            *error = ChartExport::tr("无法写入文件“%1”：%2").arg(shown, reason);
        return false;
    };
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") && suffix != QLatin1String("pdf"))
        return fail(ChartExport::tr("文件名须以 .png、.svg 或 .pdf 结尾，以确定格式"));
    const QFileInfo info(path);
    if (info.isDir())
        return fail(ChartExport::tr("同名的文件夹已在那里"));
    if (!info.absoluteDir().exists())
        return fail(ChartExport::tr("文件夹“%1”不存在").arg(QDir::toNativeSeparators(info.absolutePath())));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    bool written = false;
    if (suffix == QLatin1String("png")) {
        const QImage image = pngImage(form, options, options.pngWidth);
        // Light compression: the file a fifth larger than zlib's default
        // gives, and written in a good deal less time.
        written = !image.isNull() && image.save(&file, "PNG", 70);
    } else if (suffix == QLatin1String("svg")) {
        written = writeSvg(form, options, &file);
    } else {
        written = writePdf(form, options, &file);
    }
    if (!written || file.error() != QFileDevice::NoError) {
        const QString reason
            = file.error() != QFileDevice::NoError ? file.errorString() : ChartExport::tr("图形未能生成");
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

// ---------------------------------------------------------------- interactive

namespace {

ChartExportOptions remembered(const char *group, bool paperByDefault)
{
    QSettings s = settings();
    s.beginGroup(QLatin1String(group));
    ChartExportOptions o;
    o.valuesBlock = s.value(QStringLiteral("valuesBlock"), true).toBool();
    o.printerFriendly = s.value(QStringLiteral("printerFriendly"), paperByDefault).toBool();
    return o;
}

void remember(const char *group, const ChartExportOptions &o)
{
    QSettings s = settings();
    s.beginGroup(QLatin1String(group));
    s.setValue(QStringLiteral("valuesBlock"), o.valuesBlock);
    s.setValue(QStringLiteral("printerFriendly"), o.printerFriendly);
}

QString startFolder()
{
    const QString kept = settings().value(QStringLiteral("export/folder")).toString();
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// The save dialog with the two options below its own controls; the answer, or
// empty when cancelled.
QString askFile(Form1 *form, ChartExportOptions &options)
{
    QFileDialog dialog(form, ChartExport::tr("导出图表"));
    dialog.setObjectName(QStringLiteral("exportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog, so that the options sit in it.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QStringList filters{ChartExport::tr("PNG 图片 (*.png)"), ChartExport::tr("SVG 矢量图 (*.svg)"),
        ChartExport::tr("PDF 文档 (*.pdf)")};
    const QStringList suffixes{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes[0]);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &filter) {
        const int i = int(filters.indexOf(filter));
        if (i >= 0)
            dialog.setDefaultSuffix(suffixes[i]);
    });
    dialog.setDirectory(startFolder());
    dialog.selectFile(ChartExport::tr("Smith圆图.png"));

    auto *values = new QCheckBox(ChartExport::tr("图下附当前数值"), &dialog);
    values->setObjectName(QStringLiteral("valuesBlock"));
    values->setChecked(options.valuesBlock);
    auto *paper = new QCheckBox(ChartExport::tr("打印友好（白底、深色网格）"), &dialog);
    paper->setObjectName(QStringLiteral("printerFriendly"));
    paper->setChecked(options.printerFriendly);
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        auto *box = new QWidget(&dialog);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(values);
        column->addWidget(paper);
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    }

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    options.valuesBlock = values->isChecked();
    options.printerFriendly = paper->isChecked();
    remember("export", options);
    const QString file = dialog.selectedFiles().constFirst();
    settings().setValue(QStringLiteral("export/folder"), QFileInfo(file).absolutePath());
    return file;
}

} // namespace

ChartExportOptions rememberedExportOptions() { return remembered("export", false); }
ChartExportOptions rememberedPrintOptions() { return remembered("print", true); }

void exportChartInteractive(Form1 *form, const QString &presetFile)
{
    if (!form)
        return;
    ChartExportOptions options = rememberedExportOptions();
    const QString path = presetFile.isEmpty() ? askFile(form, options) : presetFile;
    if (path.isEmpty())
        return;
    QString error;
    if (writeChart(*form, path, options, &error)) {
        form->setProperty("lastExport", QFileInfo(path).absoluteFilePath());
        form->setProperty("lastError", QString());
        return;
    }
    form->setProperty("lastExport", QString());
    form->setProperty("lastError", error);
    if (presetFile.isEmpty())
        QMessageBox::warning(form, ChartExport::tr("导出图表"), error);
    else
        qWarning("%s", qPrintable(error));
}

void printChartInteractive(Form1 *form)
{
    if (!form)
        return;
    ChartExportOptions options = rememberedPrintOptions();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Smith圆图演示"));
    QPrintPreviewDialog preview(&printer, form);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(ChartExport::tr("打印预览"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        QPainter p;
        if (!p.begin(target))
            return;
        const QRect page = target->pageLayout().paintRectPixels(target->resolution());
        paintChart(p, *form, QRectF(0, 0, page.width(), page.height()), options);
    });

    // The two choices beside the preview's own tools; the preview follows them.
    if (auto *bar = preview.findChild<QToolBar *>()) {
        auto *view = preview.findChild<QPrintPreviewWidget *>();
        bar->addSeparator();
        QAction *paper = bar->addAction(ChartExport::tr("打印友好"));
        paper->setObjectName(QStringLiteral("printerFriendly"));
        paper->setToolTip(ChartExport::tr("白底、深色网格，适合黑白打印"));
        paper->setCheckable(true);
        paper->setChecked(options.printerFriendly);
        QObject::connect(paper, &QAction::toggled, &preview, [&options, view](bool on) {
            options.printerFriendly = on;
            if (view)
                view->updatePreview();
        });
        QAction *values = bar->addAction(ChartExport::tr("附数值"));
        values->setObjectName(QStringLiteral("valuesBlock"));
        values->setToolTip(ChartExport::tr("图下附当前数值"));
        values->setCheckable(true);
        values->setChecked(options.valuesBlock);
        QObject::connect(values, &QAction::toggled, &preview, [&options, view](bool on) {
            options.valuesBlock = on;
            if (view)
                view->updatePreview();
        });
    }
    preview.exec();
    remember("print", options);
}

void copyChartToClipboard(const Form1 &form)
{
    ChartExportOptions options = rememberedExportOptions();
    options.valuesBlock = true;
    auto *mime = new QMimeData;
    mime->setImageData(pngImage(form, options, kClipboardWidth));
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    if (writeSvg(form, options, &svg))
        mime->setData(QStringLiteral("image/svg+xml"), svg.data());
    QGuiApplication::clipboard()->setMimeData(mime);
}

void copyValuesToClipboard(const Form1 &form) { QGuiApplication::clipboard()->setText(chartValuesText(form)); }

} // namespace smith
