#include "chart_export.h"

#include "chart.h"
#include "frame_mapping.h"
#include "form1.h"
#include "replay.h"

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
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

#include "settings_keys.h"
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace smith {

// The context of this file's texts for the translations.
class ChartExport
{
    Q_DECLARE_TR_FUNCTIONS(smith::ChartExport)
};

namespace {

QSettings settings() { return QSettings(); }

// ---------------------------------------------------------------- values

// A field's or a result caption's text as the lesson holds it, or a dash when
// it holds no number.
QString valueText(const Fields &fields, Field f)
{
    return fields.value(f) ? QString::fromStdString(fields.text(f)).trimmed() : QStringLiteral("—");
}

// r + jx from the texts of two fields, with the sign of x brought before the j.
QString complexText(const Fields &fields, Field re, Field im)
{
    const QString r = valueText(fields, re), x = valueText(fields, im);
    if (x.startsWith(QLatin1Char('-')))
        return r + QStringLiteral(" - j") + x.mid(1);
    return r + QStringLiteral(" + j") + x;
}

bool anyNotZero(const Fields &fields, std::initializer_list<Field> captions)
{
    for (const Field c : captions)
        if (QString::fromStdString(fields.text(c)).trimmed() != QLatin1String("0"))
            return true;
    return false;
}

} // namespace

std::vector<ChartValue> chartValues(const Form1 &f)
{
    const Lesson &lesson = f.lesson;
    const Fields &fields = lesson.fields;
    // The point itself, then what was written for it: the fields the window
    // starts with hold no calculation's values, and a result of an earlier
    // point is not this one's.
    std::vector<ChartValue> v{
        {ChartExport::tr("归一化阻抗值 z"), complexText(fields, Field::Resistance, Field::Reactance)},
    };
    if (fields.written(Field::Conductance) && fields.written(Field::Susceptance))
        v.push_back({ChartExport::tr("归一化导纳值 y"), complexText(fields, Field::Conductance, Field::Susceptance)});
    if (fields.written(Field::GammaModulus))
        v.push_back({ChartExport::tr("模 |Γ|"), valueText(fields, Field::GammaModulus)});
    if (fields.written(Field::GammaAngle))
        v.push_back({ChartExport::tr("幅角 ∠Γ"), valueText(fields, Field::GammaAngle), QStringLiteral("rad")});
    if (fields.current(Field::Vswr))
        v.push_back({ChartExport::tr("驻波系数 VSWR"), valueText(fields, Field::Vswr)});
    if (fields.current(Field::MaximumDistance) && fields.current(Field::MinimumDistance)) {
        v.push_back({QStringLiteral("dmax"), valueText(fields, Field::MaximumDistance), QStringLiteral("λ")});
        v.push_back({QStringLiteral("dmin"), valueText(fields, Field::MinimumDistance), QStringLiteral("λ")});
    }
    // A panel's results: some computed, and every one computed for this point.
    const auto stubResults = [&fields](std::initializer_list<Field> captions) {
        return anyNotZero(fields, captions) && std::all_of(captions.begin(), captions.end(), [&fields](Field c) {
            return fields.current(c) || QString::fromStdString(fields.text(c)).trimmed() == QLatin1String("0");
        });
    };
    // Single stub: the lengths become buttons once a computation succeeded;
    // the reset writes "0" into all four and leaves them enabled.
    if (lesson.singleStub.lengthsShown()
        && stubResults({Field::SingleStubSusceptanceB, Field::SingleStubSusceptanceA, Field::SingleStubLengthA,
            Field::SingleStubLengthB})) {
        v.push_back({QStringLiteral("binA"), valueText(fields, Field::SingleStubSusceptanceA)});
        v.push_back({QStringLiteral("binB"), valueText(fields, Field::SingleStubSusceptanceB)});
        v.push_back(
            {ChartExport::tr("lA归一化长度"), valueText(fields, Field::SingleStubLengthA), QStringLiteral("λ")});
        v.push_back(
            {ChartExport::tr("lB归一化长度"), valueText(fields, Field::SingleStubLengthB), QStringLiteral("λ")});
    }
    // Double stub: its susceptances once a pass has computed them.
    if (stubResults({Field::DoubleStubA1, Field::DoubleStubB1, Field::DoubleStubA2, Field::DoubleStubB2})) {
        v.push_back({ChartExport::tr("l归一化长度"), valueText(fields, Field::StubDistance), QStringLiteral("λ")});
        v.push_back({ChartExport::tr("lAB归一化长度"), valueText(fields, Field::StubSpacing), QStringLiteral("λ")});
        v.push_back({QStringLiteral("bA1"), valueText(fields, Field::DoubleStubA1)});
        v.push_back({QStringLiteral("bB1"), valueText(fields, Field::DoubleStubB1)});
        v.push_back({QStringLiteral("bA2"), valueText(fields, Field::DoubleStubA2)});
        v.push_back({QStringLiteral("bB2"), valueText(fields, Field::DoubleStubB2)});
    }
    // Three-section line: while its procedure runs or its markers are on the
    // chart. The polarization is the window's choice, handed to each step.
    if (lesson.layered.lastStep != LayeredStep::Off || f.Label61->isVisibleTo(f.Picture1)) {
        v.push_back({QStringLiteral("TE / TM"), f.Option4->isChecked() ? QStringLiteral("TM") : QStringLiteral("TE")});
        const LayeredStep step = lesson.layered.headings();
        v.push_back({layeredHeading(step, 0), valueText(fields, Field::LayeredLeft)});
        v.push_back({layeredHeading(step, 1), valueText(fields, Field::LayeredRight)});
    }
    return v;
}

QString pictureValue(const ChartValue &value)
{
    static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d*)?(?:[eE][-+]?\\d+)?"));
    static const QRegularExpression complex(
        QStringLiteral("^(-?)(\\S+) ([-+]) j(\\S+)$")); // r + jx as complexText writes it
    auto shortNumber = [](double v) { return QString::number(v, 'g', 6); };
    QString text = value.value;
    if (const auto m = complex.match(text); m.hasMatch()) {
        bool reOk = false, imOk = false;
        double re = m.captured(2).toDouble(&reOk), im = m.captured(4).toDouble(&imOk);
        if (m.captured(1) == QLatin1String("-"))
            re = -re;
        if (m.captured(3) == QLatin1String("-"))
            im = -im;
        // A part below 1e-9 of the other is the rounding of a calculation: 0.
        if (reOk && imOk && std::fabs(im) < 1e-9 * std::fabs(re))
            im = 0;
        if (reOk && imOk && std::fabs(re) < 1e-9 * std::fabs(im))
            re = 0;
        const QString r = reOk ? shortNumber(re) : m.captured(1) + m.captured(2);
        const QString x = imOk ? shortNumber(std::fabs(im)) : m.captured(4);
        text = r + (imOk && im < 0 ? QStringLiteral(" - j") : QStringLiteral(" + j")) + x;
    } else {
        QString out;
        qsizetype at = 0;
        for (auto it = number.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch n = it.next();
            bool ok = false;
            const double v = n.captured().toDouble(&ok);
            out += text.mid(at, n.capturedStart() - at) + (ok ? shortNumber(v) : n.captured());
            at = n.capturedEnd();
        }
        text = out + text.mid(at);
    }
    if (!value.unit.isEmpty() && value.value != QStringLiteral("—"))
        text += QLatin1Char(' ') + value.unit;
    return text;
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
        // The column count from the whole texts (those 复制结果 copies), so
        // that the picture's proportions do not change with the digits shown.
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
} // namespace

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
    // Darker until it stands out from white by 4.5 to 1 at least (the
    // contrast asked of text): green and yellow, light by nature, go furthest.
    auto luminance = [](const QColor &q) {
        auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(q.redF()) + 0.7152 * linear(q.greenF()) + 0.0722 * linear(q.blueF());
    };
    float lightness = std::min(l, 0.38f);
    QColor out = QColor::fromHslF(h, std::max(s, 0.7f), lightness);
    while (1.05 / (luminance(out) + 0.05) < 4.5 && lightness > 0.02f) {
        lightness -= 0.01f;
        out = QColor::fromHslF(h, std::max(s, 0.7f), lightness);
    }
    return out;
}

namespace {

struct Palette {
    bool paper;
    QColor background;
    QColor colour(const QColor &c) const { return paper ? paperColour(c, background) : c; }
    double penWidth(const QColor &c, double width) const { return paper && gridColour(c) ? width * 0.6 : width; }
};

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
    const QImage recorded = replayedPicture(canvas);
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

void paintFigures(
    QPainter &p, const Canvas &canvas, const QRectF &chart, const QRectF &clip, const Palette &palette, bool gridValues)
{
    p.save();
    p.setClipRect(clip);
    p.fillRect(chart, palette.colour(canvas.backColor()));

    // Operations older than the record holds are only in the picture on the
    // screen: what they left there goes underneath, scaled.
    if (canvas.droppedOps() > 0) {
        const QImage under = droppedFigures(canvas, palette);
        if (!under.isNull())
            p.drawImage(chart, under);
    }

    const double penWidth = std::max(1.0, chart.width() * kPenWidth);
    auto pens = [&palette, penWidth](QRgb c) {
        const QColor colour = QColor::fromRgb(c);
        QPen pen(palette.colour(colour), palette.penWidth(colour, penWidth));
        pen.setCapStyle(Qt::RoundCap);
        return pen;
    };
    if (!gridValues) {
        replayRecord(p, canvas, chart, pens);
        p.restore();
        return;
    }
    // The values of the grid as the window shows them: over the grid, under
    // every other figure.
    const std::vector<QRgb> ground = gridValuesGround(canvas.backColor());
    auto onGround
        = [&ground](QRgb c) { return std::find(ground.begin(), ground.end(), c | 0xff000000u) != ground.end(); };
    replayRecord(p, canvas, chart, [&](QRgb c) { return onGround(c) ? pens(c) : QPen(Qt::NoPen); });
    p.save();
    p.translate(chart.topLeft());
    paintGridValues(p, FrameMapping(canvas.frame(), chart.size()), palette.colour(canvas.backColor()),
        palette.colour(toQColor(colours::grid)));
    p.restore();
    replayRecord(p, canvas, chart, [&](QRgb c) { return onGround(c) ? QPen(Qt::NoPen) : pens(c); });
    p.restore();
}

// The labels shown on the canvas (the markers A, B, C, yA, …), where they stand.
void paintMarkers(QPainter &p, const Canvas &canvas, const QRectF &chart, const QRectF &clip, const Palette &palette)
{
    if (canvas.width() <= 0)
        return;
    const double k = chart.width() / canvas.width();
    p.save();
    p.setClipRect(clip);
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

// A caption with the subscripts of its symbols set as such: b<sub>inA</sub>,
// d<sub>max</sub>, l<sub>AB</sub>, b<sub>A1</sub> …, within `box`, left and
// vertically centred, in the painter's font.
void drawCaption(QPainter &p, const QRectF &box, const QString &caption)
{
    static const QRegularExpression symbol(QStringLiteral("\\b([bdl])(inA|inB|max|min|AB|A1|A2|B1|B2|A|B)\\b"));
    const QFont font = p.font();
    QFont small = font;
    small.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * 0.7))));
    const QFontMetricsF fm(font, p.device()), fs(small, p.device());
    const double baseline = box.center().y() + (fm.ascent() - fm.descent()) / 2;
    const double drop = fm.ascent() * 0.25;
    double x = box.left();
    p.save();
    p.setClipRect(box);
    auto put = [&](const QString &text, bool sub) {
        p.setFont(sub ? small : font);
        p.drawText(QPointF(x, sub ? baseline + drop : baseline), text);
        x += (sub ? fs : fm).horizontalAdvance(text);
    };
    qsizetype at = 0;
    for (auto it = symbol.globalMatch(caption); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        put(caption.mid(at, m.capturedStart() - at) + m.captured(1), false);
        put(m.captured(2), true);
        at = m.capturedEnd();
    }
    put(caption.mid(at), false);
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
            drawCaption(p, captionBox, values[i].caption);
            p.drawText(valueBox, Qt::AlignLeft | Qt::AlignVCenter,
                fm.elidedText(pictureValue(values[i]), Qt::ElideRight, valueWidth));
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
    // The chart drawn a little inside its square, so that the rim's stroke is whole.
    p.fillRect(chart, palette.colour(form.Picture1->backColor()));
    const double inset = width * kChartInset;
    const QRectF drawn = chart.adjusted(inset, inset, -inset, -inset);
    // What is shown is exported: the values of the grid while 显示刻度值 shows them.
    paintFigures(p, *form.Picture1, drawn, chart, palette, form.gridValuesShown());
    paintMarkers(p, *form.Picture1, drawn, chart, palette);
    paintValues(p, form, values, layout, block);
}

// ---------------------------------------------------------------- files

namespace {

constexpr double kSvgWidth = 1000;    // user units across an SVG
constexpr double kPdfMarginMm = 15;   // around the picture on a PDF page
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

// Each face the SVG names, as a list that other renderers find: the face,
// the faces this program substitutes for it, a common Windows face of the
// same kind, and the generic family.
QByteArray withFamilyLists(QByteArray svg)
{
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    const QString text = QString::fromUtf8(svg);
    QString out;
    qsizetype at = 0;
    for (auto it = family.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString face = m.captured(1);
        const bool serif = face == QStringLiteral("宋体") || face == QStringLiteral("楷体_GB2312");
        QStringList faces{face};
        faces << QFont::substitutes(face);
        faces << (serif ? QStringLiteral("SimSun") : QStringLiteral("Microsoft YaHei"));
        QStringList quoted;
        for (const QString &f : faces)
            quoted << (f.contains(QLatin1Char(' ')) ? QLatin1Char('\'') + f + QLatin1Char('\'') : f);
        quoted.removeDuplicates();
        quoted << (serif ? QStringLiteral("serif") : QStringLiteral("sans-serif"));
        out += text.mid(at, m.capturedStart() - at) + QStringLiteral("font-family=\"")
            + quoted.join(QStringLiteral(", ")) + QLatin1Char('"');
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out.toUtf8();
}

bool writeSvg(const Form1 &form, const ChartExportOptions &options, QIODevice *device)
{
    const QSizeF size = chartPictureSize(form, options, kSvgWidth);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), size));
    svg.setTitle(QStringLiteral("Smith圆图演示"));
    svg.setDescription(chartValuesText(form));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    paintChart(p, form, QRectF(QPointF(0, 0), size), options);
    if (!p.end())
        return false;
    const QByteArray bytes = withFamilyLists(buffer.data());
    return device->write(bytes) == bytes.size();
}

// The paper of the default printer, or A4 where there is none.
QPageSize paperSize()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    const QPageSize size = printer.isNull() ? QPageSize() : printer.defaultPageSize();
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}

bool writePdf(const Form1 &form, const ChartExportOptions &options, QIODevice *device)
{
    QPdfWriter pdf(device);
    pdf.setTitle(QStringLiteral("Smith圆图演示"));
    pdf.setCreator(QStringLiteral("smithchart"));
    pdf.setResolution(600);
    // A page of the printer's paper with margins; the picture fits it, centred.
    pdf.setPageLayout(QPageLayout(paperSize(), QPageLayout::Portrait,
        QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm), QPageLayout::Millimeter));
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
    o.valuesBlock = s.value(QLatin1String(settingsKeys::valuesBlock), true).toBool();
    o.printerFriendly = s.value(QLatin1String(settingsKeys::printerFriendly), paperByDefault).toBool();
    return o;
}

void remember(const char *group, const ChartExportOptions &o)
{
    QSettings s = settings();
    s.beginGroup(QLatin1String(group));
    s.setValue(QLatin1String(settingsKeys::valuesBlock), o.valuesBlock);
    s.setValue(QLatin1String(settingsKeys::printerFriendly), o.printerFriendly);
}

QString startFolder()
{
    const QString kept = settings().value(QLatin1String(settingsKeys::exportFolder)).toString();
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
    remember(settingsKeys::exportGroup, options);
    return dialog.selectedFiles().constFirst();
}

} // namespace

ChartExportOptions rememberedExportOptions() { return remembered(settingsKeys::exportGroup, false); }
ChartExportOptions rememberedPrintOptions() { return remembered(settingsKeys::printGroup, true); }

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
        // The next dialog starts where a file was written, never where one was refused.
        if (presetFile.isEmpty())
            settings().setValue(QLatin1String(settingsKeys::exportFolder), QFileInfo(path).absolutePath());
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
    remember(settingsKeys::printGroup, options);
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
