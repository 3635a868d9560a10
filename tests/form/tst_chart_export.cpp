// The chart outside the window: the values block, the files (PNG, SVG, PDF)
// written from the canvas's record, refused writes, the clipboard, and the
// export and print dialogs with their remembered choices.
#include "point_panels.h"
#include "canvas.h"
#include "chart_export.h"
#include "identity.h"
#include "form1.h"
#include "layered.h"
#include "stub_panels.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using namespace smith;

namespace {

// A main window with the point and matching handlers, as the program has it.
struct Window {
    // Declared before form, so the lesson exists when Form1 is built from it and is destroyed only
    // after the form is gone.
    Lesson lesson;
    // Held by pointer so the dialog-driven exports can be given the form as a plain Form1 pointer
    // through form.get().
    std::unique_ptr<Form1> form = std::make_unique<Form1>(lesson);
    // The handlers are installed before the window is shown, and pending events are processed so
    // that the show has taken effect before any test reads or clicks the form.
    Window()
    {
        installAnalysis(*form);
        installMatching(*form);
        installLayered(*form);
        form->show();
        QCoreApplication::processEvents();
    }
    // Lets a test write w->Text1 or w->Picture1 to reach the form's members directly.
    Form1 *operator->() { return form.get(); }
    // Gives the Form1 reference that the chart functions and the row lambdas take.
    Form1 &operator*() { return *form; }
};

// The point picked at canvas (3750, 2500): z = 3, Γ = 0.5 at angle 0.
void pickThree(Form1 &f)
{
    // Typing into the fields gives the point its values without a press on the canvas; marking the
    // state Picked then makes the commands treat it as chosen.
    f.Text1->setText("3");
    f.Text2->setText("0");
    f.Text5->setText("0.5");
    f.Text6->setText("0");
    f.lesson.pointState = PointState::Picked;
}

// Single-stub matching for that point, and the construction of solution A.
void singleStubConstruction(Form1 &f)
{
    pickThree(f);
    // Command7 is the button whose results the single-stub rows of valuesText expect.
    f.Command7->click();
    // The click lands at the label's own centre, in the label's coordinates.
    QTest::mouseClick(f.Label15, Qt::LeftButton, Qt::NoModifier, f.Label15->rect().center());
}

// A file that cannot be opened reads as empty bytes, so comparisons and parsing then fail instead
// of the test stopping.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and every byte went out. Opening WriteOnly truncates an existing
// file, which is how the tests lay down the old contents they later compare.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// ---- what an SVG holds, in the units of its view box

struct SvgCircle {
    // Centre and radii are in view-box units, with every enclosing transform already applied.
    QPointF centre;
    double rx, ry;
};

// viewBox stays a null rectangle when the root has no four-number view box or the XML is
// malformed, so width checks on it fail.
struct SvgPicture {
    QRectF viewBox;
    std::vector<SvgCircle> ellipses;
    // One inner vector per path element, holding the end point of each M, L and C segment after
    // its transform.
    std::vector<std::vector<QPointF>> paths; // the end points of each path's segments
};

// Only the matrix(a b c d e f) form is read; any other transform text, or none, gives the
// identity. Example: "matrix(2,0,0,2,10,5)" becomes QTransform(2,0,0,2,10,5), which maps (1, 1) to
// (12, 7).
QTransform parseTransform(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith("matrix("))
        return QTransform();
    // Seven is the length of "matrix(". The six numbers may be separated by commas, spaces or
    // both.
    const QStringList n = t.mid(7, t.indexOf(')') - 7).split(QRegularExpression("[ ,]+"), Qt::SkipEmptyParts);
    // A malformed list falls back to the identity rather than to a partial matrix.
    if (n.size() != 6)
        return QTransform();
    return QTransform(
        n[0].toDouble(), n[1].toDouble(), n[2].toDouble(), n[3].toDouble(), n[4].toDouble(), n[5].toDouble());
}

// Numbers of a path's data in order, and where each command's points end.
std::vector<QPointF> pathPoints(const QString &d, const QTransform &m)
{
    std::vector<QPointF> points;
    // Each match is either a command letter in group 1 or a signed decimal, with an optional
    // exponent, in group 2.
    const QRegularExpression token("([MmLlCcZz])|(-?[0-9.]+(?:[eE][-+]?[0-9]+)?)");
    // Starts as a null character, so numbers that come before any command are flushed with no
    // matching command and dropped.
    QChar command;
    std::vector<double> numbers;
    // Turns the numbers gathered since the last command letter into end points, and then empties
    // them for the next command.
    auto flush = [&] {
        // A cubic C carries three coordinate pairs and only the last is its end; M and L carry one
        // pair each. Example: "C 1 2 3 4 5 6 7 8 9 10 11 12" gives (5, 6) and (11, 12), and a
        // trailing incomplete group is skipped by the i + per bound.
        const int per = command == 'C' ? 6 : 2;
        // Lower-case (relative) commands and Z still end the previous command's numbers, but they
        // add no points themselves.
        if (command == 'M' || command == 'L' || command == 'C')
            for (size_t i = 0; i + per <= numbers.size(); i += per)
                points.push_back(m.map(QPointF(numbers[i + per - 2], numbers[i + per - 1])));
        numbers.clear();
    };
    for (auto it = token.globalMatch(d); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(1).isEmpty()) {
            // The numbers belong to the command before this letter, so they are flushed before the
            // command changes.
            flush();
            command = match.captured(1).at(0);
        } else {
            numbers.push_back(match.captured(2).toDouble());
        }
    }
    // The last command has no following letter to trigger its flush.
    flush();
    return points;
}

// Walks the XML once, keeping one accumulated transform per open element, so each figure is mapped
// by all of its ancestors' transforms.
SvgPicture parseSvg(const QByteArray &bytes)
{
    SvgPicture svg;
    QXmlStreamReader xml(bytes);
    // The identity at the bottom stands for the document's own units and is never popped by a
    // matched end element.
    std::vector<QTransform> stack{QTransform()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            // Each end element removes the matrix that its start element pushed, which keeps the
            // stack in step with the nesting.
            stack.pop_back();
            continue;
        }
        // Text, comments and other tokens are ignored; they push nothing, so they need no pop.
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // In Qt, A * B applies A first, so the element's own transform acts before its parent's,
        // as SVG nesting requires.
        const QTransform m = parseTransform(a.value("transform").toString()) * stack.back();
        stack.push_back(m);
        const QString name = xml.name().toString();
        if (name == "svg") {
            // The view box is split on spaces only, and it is taken only when there are exactly
            // four parts.
            const QStringList box = a.value("viewBox").toString().split(' ', Qt::SkipEmptyParts);
            if (box.size() == 4)
                svg.viewBox = QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
        } else if (name == "ellipse" || name == "circle") {
            // A circle uses its single r for both radii.
            const double rx = a.value(name == "circle" ? "r" : "rx").toDouble();
            const double ry = a.value(name == "circle" ? "r" : "ry").toDouble();
            const QPointF c = m.map(QPointF(a.value("cx").toDouble(), a.value("cy").toDouble()));
            // Each radius is scaled by the length of the transformed unit axis. Example:
            // matrix(2,0,0,3,0,0) with r = 1 gives rx 2 and ry 3.
            svg.ellipses.push_back({c, rx * std::hypot(m.m11(), m.m12()), ry * std::hypot(m.m21(), m.m22())});
        } else if (name == "path") {
            svg.paths.push_back(pathPoints(a.value("d").toString(), m));
        }
    }
    // A malformed file reports a null view box, so the width and height checks that follow fail.
    if (xml.hasError())
        svg.viewBox = QRectF();
    return svg;
}

// A figure of the record in the SVG's units: the chart is the square at the
// top of the picture, its width the view box's.
struct Expected {
    // Where the figure should appear in SVG units.
    QPointF centre;
    double radius;
};

// Maps a canvas figure from the frame it was drawn in to SVG units. Example: with frame (0, 0,
// 5000, 5000), a centre at 2500 lands at inset + drawn / 2, which is width / 2, the middle of the
// square whatever kChartInset is.
Expected mapped(const CanvasOp &op, const QRectF &frame, double width)
{
    // The chart is drawn inside its square by kChartInset of the width on each side.
    const double inset = width * kChartInset, drawn = width - 2 * inset;
    return {QPointF(inset + (op.a - frame.left()) * drawn / frame.width(),
                inset + (op.b - frame.top()) * drawn / frame.height()),
        std::fabs(op.c * drawn / frame.width())};
}

// Circle and arc operations of the record with the frame each was drawn in,
// leaving out those in the background colour (they erase).
std::vector<std::pair<CanvasOp, QRectF>> drawnRound(const Canvas &c)
{
    // Walks the record in order. A Scale operation changes the frame for the operations after it,
    // and the walk begins from the canvas's current frame.
    std::vector<std::pair<CanvasOp, QRectF>> found;
    QRectF frame = c.frame();
    for (const CanvasOp &op : c.ops()) {
        if (op.kind == CanvasOp::Scale)
            frame = QRectF(op.a, op.b, op.c, op.d);
        else if ((op.kind == CanvasOp::Circle || op.kind == CanvasOp::Arc)
            && (op.colour & 0xffffff) != (c.backColor().rgb() & 0xffffff))
            found.push_back({op, frame});
    }
    return found;
}

// True when any single ellipse matches the centre and both radii within the tolerance.
bool hasEllipse(const SvgPicture &svg, const Expected &e, double tolerance)
{
    for (const SvgCircle &c : svg.ellipses)
        if (QLineF(c.centre, e.centre).length() < tolerance && std::fabs(c.rx - e.radius) < tolerance
            && std::fabs(c.ry - e.radius) < tolerance)
            return true;
    return false;
}

// A path all of whose points lie on the circle, near the expected start and end.
bool hasArc(const SvgPicture &svg, const Expected &e, const QPointF &from, const QPointF &to, double tolerance)
{
    for (const auto &points : svg.paths) {
        if (points.size() < 2)
            continue;
        bool onCircle = true;
        for (const QPointF &p : points)
            onCircle = onCircle && std::fabs(QLineF(e.centre, p).length() - e.radius) < tolerance;
        if (onCircle && QLineF(points.front(), from).length() < tolerance
            && QLineF(points.back(), to).length() < tolerance)
            return true;
    }
    return false;
}

// The angle is in radians. y is negated because the picture's y grows downward.
QPointF arcEnd(const Expected &e, double angle, const QRectF &frame)
{
    // Counterclockwise on screen in the frame's sense: the turned frame turns the ends too.
    const double sx = frame.width() > 0 ? 1 : -1, sy = frame.height() > 0 ? 1 : -1;
    return e.centre + QPointF(sx * e.radius * std::cos(angle), -sy * e.radius * std::sin(angle));
}

} // namespace

class TestChartExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Settings of this run only: never the user's.
        QVERIFY(home.isValid());
        setApplicationIdentity();
        // The variable is set before any test makes a QSettings object.
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        installFontSubstitutions();
    }

    void init()
    {
        // Each test starts from default remembered choices, so the results of earlier tests cannot
        // leak into it.
        QSettings().clear();
        // emplace destroys the previous temporary folder, deleting its files, before a fresh empty
        // one is made for this test.
        QVERIFY(dir.emplace().isValid());
    }

    void valuesText_data()
    {
        // Each row carries a lambda that brings a new window to a state, and the exact
        // tab-separated block expected for it.
        QTest::addColumn<std::function<void(Form1 &)>>("state");
        QTest::addColumn<QString>("expected");
        // At start nothing is computed: the point alone. Typed fields are
        // shown as typed; the texts the window starts with, and results not
        // computed for the point, are left out.
        const QString startup = "归一化阻抗值 z\t1 + j0\n";
        // A lambda that does nothing leaves the window as constructed.
        QTest::newRow("start-up") << std::function<void(Form1 &)>([](Form1 &) {}) << startup;
        // The binA, binB, lA and lB lines appear only after Command7 has run for the picked point.
        QTest::newRow("single stub for z = 3") << std::function<void(Form1 &)>([](Form1 &f) {
            pickThree(f);
            f.Command7->click();
        })
                                               << "归一化阻抗值 z\t3 + j0\n"
                                                  "模 |Γ|\t0.5\n"
                                                  "幅角 ∠Γ\t0\n"
                                                  "binA\t1.1547005383\n"
                                                  "binB\t-1.1547005384\n"
                                                  "lA归一化长度\t0.4166666666\n"
                                                  "lB归一化长度\t0.0833333333\n";
        QTest::newRow("single stub results cleared by a press on the chart")
            << std::function<void(Form1 &)>([](Form1 &f) {
                   pickThree(f);
                   f.Command7->click();
                   f.Check1->setChecked(false); // the press alone, no tracking
                   // The press and release both land at the canvas point that pickThree's comment
                   // gives for z = 3.
                   f.Picture1->deliverPress(QPointF(3750, 2500), Qt::LeftButton);
                   f.Picture1->deliverRelease(QPointF(3750, 2500), Qt::LeftButton);
               })
            << "归一化阻抗值 z\t3 + j0\n"
               "模 |Γ|\t0.5\n"
               "幅角 ∠Γ\t0\n";
        QTest::newRow("three-section line after its fifth step") << std::function<void(Form1 &)>([](Form1 &f) {
            // Command14 advances the three-section line one step per press, and the row expects
            // the block after five.
            for (int step = 0; step < 5; ++step)
                f.Command14->click();
        })
                                                                 << startup
                + "TE / TM\tTE\n"
                  "Z=d-\t0.3819662527\n"
                  "反射系数\t0\n";
        // Both a word and "nan" count as no number, and each is shown as —. Only the z and y lines
        // remain, since nothing else was computed.
        QTest::newRow("negative reactance and a field without a number") << std::function<void(Form1 &)>([](Form1 &f) {
            f.Text2->setText("-0.5");
            f.Text3->setText("abc");
            f.Text4->setText("nan");
        })
                                                                         << "归一化阻抗值 z\t1 - j0.5\n"
                                                                            "归一化导纳值 y\t— + j—\n";
        // The extremes computed for a point leave with it: the next point's
        // conversion shows its own VSWR and no dmax or dmin.
        QTest::newRow("extremes of an earlier point") << std::function<void(Form1 &)>([](Form1 &f) {
            f.Text5->setText("0.5");
            f.Text6->setText("0");
            f.Command11->click();
            f.Text1->setText("2");
            f.Text2->setText("0");
            f.Command1->click();
        })
                                                      << "归一化阻抗值 z\t2 + j0\n"
                                                         "归一化导纳值 y\t0.5 + j0\n"
                                                         "模 |Γ|\t0.333333333333333\n"
                                                         "幅角 ∠Γ\t0\n"
                                                         "驻波系数 VSWR\t2\n";
    }
    void valuesText()
    {
        QFETCH(std::function<void(Form1 &)>, state);
        QFETCH(QString, expected);
        // A new window for every row, so no row sees another's state.
        Window w;
        state(*w);
        QCOMPARE(chartValuesText(*w), expected);
    }

    void doubleStubResultsJoinTheBlock()
    {
        Window w;
        pickThree(*w);
        // Presses Command8 until Label17 shows something other than "0", giving up after five
        // presses; the check that follows fails if it never changes.
        for (int step = 0; step < 5 && w->Label17->text() == "0"; ++step)
            w->Command8->click();
        QVERIFY(w->Label17->text() != "0");
        const QStringList lines = chartValuesText(*w).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.contains("l归一化长度\t0.25"));
        QVERIFY(lines.contains("lAB归一化长度\t0.125"));
        // The block repeats the labels' text exactly as shown, which is why the expected lines are
        // built from them.
        QVERIFY(lines.contains("bA1\t" + w->Label17->text()));
        QVERIFY(lines.contains("bB2\t" + w->Label20->text()));
    }

    void svgHoldsTheRecordedFigures()
    {
        Window w;
        singleStubConstruction(*w);
        const QString path = dir->filePath("chart.svg");
        QString error;
        // The error text is printed if the write fails.
        QVERIFY2(writeChart(*w, path, {}, &error), qPrintable(error));
        const SvgPicture svg = parseSvg(contents(path));
        QVERIFY(svg.viewBox.width() > 0);
        QVERIFY(svg.viewBox.height() > svg.viewBox.width()); // the values block below the chart

        const auto figures = drawnRound(*w->Picture1);
        int circles = 0, arcs = 0;
        // One hundredth of an SVG unit, for centres, radii and arc end points alike.
        const double tolerance = 0.01;
        // Each figure is mapped with the frame that was in force when it was drawn.
        for (const auto &[op, frame] : figures) {
            const Expected e = mapped(op, frame, svg.viewBox.width());
            if (e.radius > 1e5)
                continue; // far beyond the chart
            if (op.kind == CanvasOp::Circle) {
                ++circles;
                QVERIFY2(hasEllipse(svg, e, tolerance),
                    qPrintable(QString("circle at (%1, %2) r %3").arg(op.a).arg(op.b).arg(op.c)));
            } else {
                ++arcs;
                // Arc ends are computed from the start and end angles that the record holds in d
                // and e.
                QVERIFY2(hasArc(svg, e, arcEnd(e, op.d, frame), arcEnd(e, op.e, frame), tolerance),
                    qPrintable(QString("arc at (%1, %2) r %3 from %4 to %5")
                                   .arg(op.a)
                                   .arg(op.b)
                                   .arg(op.c)
                                   .arg(op.d)
                                   .arg(op.e)));
            }
        }
        // The grid's five circles and its reactance arcs at least, and the construction.
        QVERIFY(circles > 5);
        QVERIFY(arcs > 16);
    }

    void svgFollowsTheAdmittanceChartsTurn()
    {
        Window w;
        w->Option2->click();
        // The negative width is the mirrored frame that arcEnd and mapped have to account for.
        QVERIFY(w->Picture1->frame().width() < 0);
        const QString path = dir->filePath("turned.svg");
        QVERIFY(writeChart(*w, path, {}, nullptr));
        const SvgPicture svg = parseSvg(contents(path));
        for (const auto &[op, frame] : drawnRound(*w->Picture1)) {
            const Expected e = mapped(op, frame, svg.viewBox.width());
            if (op.kind == CanvasOp::Arc && e.radius < 1e5)
                QVERIFY(hasArc(svg, e, arcEnd(e, op.d, frame), arcEnd(e, op.e, frame), 0.01));
        }
    }

    void erasedFiguresAreNotInThePicture()
    {
        // Tracking draws the point z = 3 and then moves on to z = 1 + j2:
        // the first point's figures are erased from the screen, and so they
        // are not in the picture.
        Window w;
        // Moves with no button held, so only tracking draws.
        w->Picture1->deliverMove(QPointF(3750, 2500));
        QCOMPARE(w->Text1->text(), QString("3"));
        w->Picture1->deliverMove(QPointF(3750, 1250));
        // The field is compared to within 1e-9, because the text at the second point need not be
        // exactly "1".
        QVERIFY2(std::fabs(w->Text1->text().toDouble() - 1) < 1e-9, qPrintable(w->Text1->text()));
        const QString path = dir->filePath("moved.svg");
        QVERIFY(writeChart(*w, path, {}, nullptr));
        const SvgPicture svg = parseSvg(contents(path));
        const double picture = svg.viewBox.width(), inset = picture * kChartInset;
        const double width = picture - 2 * inset; // the chart drawn inside its square
        // The g = 1 circle and the chart's rim are there once each, however
        // often the grid was drawn again.
        const QPointF centre(picture / 2, picture / 2);
        int rims = 0;
        for (const SvgCircle &c : svg.ellipses)
            rims += QLineF(c.centre, centre).length() < 0.01 && std::fabs(c.rx - width * 2501 / 5000) < 0.01;
        QCOMPARE(rims, 1);
        // The first point's constant-resistance circle (r = 3) is gone, the
        // second one's (r = 1) is there.
        const double r3 = width * 2500 / 4 / 5000;
        const double r1 = width * 2500 / 2 / 5000;
        auto count = [&](double radius, double cx) {
            int n = 0;
            for (const SvgCircle &c : svg.ellipses)
                n += std::fabs(c.rx - radius) < 0.01 && std::fabs(c.centre.x() - cx) < 0.01;
            return n;
        };
        // Its centre lies r / (1 + r) of the radius right of the chart's centre. Example: with a
        // drawn width of 1000 the r = 3 circle is centred at inset + 875 and the r = 1 circle at
        // inset + 750.
        QCOMPARE(count(r3, inset + width * (2500 + 2500.0 * 3 / 4) / 5000), 0);
        QCOMPARE(count(r1, inset + width * (2500 + 2500.0 / 2) / 5000), 1);
    }

    void figuresTheRecordLostComeFromTheScreen()
    {
        // A circle drawn first, then more figures than the record keeps: the
        // circle is still on the screen, and so in the picture.
        Window w;
        Canvas &c = *w->Picture1;
        const QColor magenta(255, 0, 255);
        // Drawn first, so it is among the oldest operations, the ones the record gives up when it
        // overflows.
        c.circle(2500, 2500, 1000, magenta);
        // kMaxOps + 1 points, spread over a 100 by 100 patch, are one more than the record holds.
        for (size_t i = 0; i <= Canvas::kMaxOps; ++i)
            c.pset(100 + double(i % 100), 100 + double(i / 100 % 100), Qt::white);
        // Confirms the overflow really happened, so the test is not passing on an intact record.
        QVERIFY(c.droppedOps() > 0);
        ChartExportOptions options;
        // A small width keeps the pixel search cheap.
        options.pngWidth = 1000;
        const QString path = dir->filePath("lost.png");
        QVERIFY(writeChart(*w, path, options, nullptr));
        QImage image;
        QVERIFY(image.load(path));
        int found = 0;
        // A window of 17 by 9 pixels around (700, 500) is searched instead of a single pixel, so
        // the stroke is found even when it falls a few pixels off.
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -8; dx <= 8; ++dx) {
                const QColor p = image.pixelColor(700 + dx, 500 + dy);
                // Counts pixels that are strongly red and blue with little green, as magenta is.
                found += p.red() > 150 && p.blue() > 150 && p.green() < 100;
            }
        QVERIFY(found > 0);
    }

    void trackingAtLengthNeedsNoPictureOfTheScreen()
    {
        // The record loses its oldest figures after a long run of tracking, but
        // everything still on the screen is in what it holds: the picture is
        // all vector.
        Window w;
        for (int i = 0; i < 1000; ++i) {
            // The angle steps 0.37 radian a move, and the distance from the centre cycles through
            // seven values from 0.1 to about 0.79 of the radius.
            const double a = i * 0.37, m = 0.1 + 0.8 * (i % 7) / 7.0;
            // Canvas y grows downward, hence the minus on the sine.
            w->Picture1->deliverMove(QPointF(2500 + 2500 * m * std::cos(a), 2500 - 2500 * m * std::sin(a)));
        }
        // The run must be long enough for the record to lose operations, or the test would prove
        // nothing.
        QVERIFY(w->Picture1->droppedOps() > 0);
        const QString path = dir->filePath("tracked.svg");
        QVERIFY(writeChart(*w, path, {}, nullptr));
        const QByteArray svg = contents(path);
        QVERIFY(!svg.contains("<image"));
        // Circles from the tracking are still written as vector ellipses.
        QVERIFY(!parseSvg(svg).ellipses.empty());
    }

    void pdfHasAPage()
    {
        Window w;
        singleStubConstruction(*w);
        const QString path = dir->filePath("chart.pdf");
        QString error;
        QVERIFY2(writeChart(*w, path, {}, &error), qPrintable(error));
        const QByteArray pdf = contents(path);
        QVERIFY(pdf.startsWith("%PDF-"));
        // A page object may be followed by a newline or a space, so both spellings are accepted.
        QVERIFY(pdf.contains("/Type /Page\n") || pdf.contains("/Type /Page "));
        QVERIFY(pdf.contains("/MediaBox"));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        // The deeper check runs only where pdfinfo is installed; otherwise only the byte structure
        // above is tested.
        if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
            QProcess info;
            info.start("pdfinfo", {path});
            // Waits up to 30 seconds for pdfinfo to finish.
            QVERIFY(info.waitForFinished(30000));
            QCOMPARE(info.exitCode(), 0);
            const QString shown = QString(info.readAllStandardOutput());
            QVERIFY(shown.contains(QRegularExpression("\\bPages: +1\\n")));
            // A page of the printer's paper (A4 without a printer), not one cut to the picture.
            if (QPrinterInfo::defaultPrinter().isNull())
                QVERIFY2(shown.contains(QRegularExpression("Page size: +595(\\.\\d+)? x 842(\\.\\d+)? pts")),
                    qPrintable(shown));
        }
    }

    void pngSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("valuesBlock");
        QTest::addColumn<QString>("file");
        // A width of 0 leaves pngWidth at its default, 2000 according to the test.
        QTest::newRow("default, with values") << 0 << true << "chart.png";
        QTest::newRow("default, chart only: a square") << 0 << false << "chart.png";
        // The upper-case extension is still written as PNG.
        QTest::newRow("800 across, upper-case extension") << 800 << true << "CHART.PNG";
    }
    void pngSize()
    {
        QFETCH(int, width);
        QFETCH(bool, valuesBlock);
        QFETCH(QString, file);
        Window w;
        ChartExportOptions options;
        options.valuesBlock = valuesBlock;
        if (width)
            options.pngWidth = width;
        const QString path = dir->filePath(file);
        QVERIFY(writeChart(*w, path, options, nullptr));
        QImage image;
        QVERIFY(image.load(path, "PNG"));
        // The expected width is the default 2000 unless the row sets one.
        const int across = width ? width : 2000;
        QCOMPARE(image.width(), across);
        if (valuesBlock)
            QVERIFY(image.height() > across);
        else
            QCOMPARE(image.height(), across);
        // Drawn at that size, not scaled up from the screen: the axis is a line
        // a few pixels wide, where a picture of the screen scaled up would
        // have made it six or more.
        int axis = 0;
        // Counts bright pixels in a 41-pixel column at a tenth of the width, straddling the
        // horizontal axis at mid-height.
        for (int y = across / 2 - 20; y <= across / 2 + 20; ++y) {
            const QColor c = image.pixelColor(across / 10, y);
            axis += std::max({c.red(), c.green(), c.blue()}) > 100;
        }
        // The allowed thickness grows with the width: at most 6 pixels at 2000 across and 3 at
        // 800.
        QVERIFY2(axis >= 1 && axis <= across / 500 + 2, qPrintable(QString::number(axis)));
    }

    void printerFriendlyColours_data()
    {
        QTest::addColumn<bool>("paper");
        QTest::newRow("colour") << false;
        QTest::newRow("printer-friendly") << true;
    }
    void printerFriendlyColours()
    {
        QFETCH(bool, paper);
        Window w;
        singleStubConstruction(*w);
        ChartExportOptions options;
        options.printerFriendly = paper;
        options.pngWidth = 600;
        const QString path = dir->filePath("chart.png");
        QVERIFY(writeChart(*w, path, options, nullptr));
        QImage image;
        QVERIFY(image.load(path));
        // The corner shows the background: white on paper, black on screen.
        QCOMPARE(image.pixelColor(3, 3), paper ? QColor(Qt::white) : QColor(Qt::black));
        // On paper nothing of the chart is left too light to see, and the
        // figures keep several colours apart from the grey grid.
        int light = 0;
        QSet<int> hues;
        // Only the top square is scanned, y below the width, so the values block is left out.
        for (int y = 0; y < image.width(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == Qt::white || c == Qt::black)
                    continue;
                // Saturated and very bright pixels count as too light to see on white paper.
                light += c.saturation() > 150 && c.value() > 230;
                if (c.saturation() > 150 && c.value() > 100)
                    hues.insert(c.hue() / 30);
            }
        if (paper)
            QCOMPARE(light, 0);
        QVERIFY2(hues.size() >= 3, qPrintable(QString::number(hues.size())));
    }

    // What 显示刻度值 shows on the chart is exported with it: the values as
    // text in the SVG, and in the picture's pixels, within the chart, in
    // either palette.
    void gridValuesAsShown_data()
    {
        QTest::addColumn<bool>("paper");
        QTest::newRow("colour") << false;
        QTest::newRow("printer-friendly") << true;
    }
    void gridValuesAsShown()
    {
        QFETCH(bool, paper);
        Window w;
        ChartExportOptions options;
        options.printerFriendly = paper;
        options.pngWidth = 600;
        // Writes both a PNG and an SVG with the same options, so both forms of the export are
        // compared.
        auto picture = [&](const QString &name, QImage &image, QByteArray &svg) {
            QVERIFY(writeChart(*w, dir->filePath(name + ".png"), options, nullptr));
            QVERIFY(image.load(dir->filePath(name + ".png")));
            QVERIFY(writeChart(*w, dir->filePath(name + ".svg"), options, nullptr));
            QFile file(dir->filePath(name + ".svg"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            svg = file.readAll();
        };
        QImage without, with;
        QByteArray svgWithout, svgWith;
        picture("without", without, svgWithout);
        // Only the grid-values switch changes between the two pictures.
        w->setGridValuesShown(true);
        picture("with", with, svgWith);
        // The angle brackets match whole text nodes, so a value inside a longer number does not
        // count.
        for (const char *value : {">0.2<", ">0.5<", ">5<", ">0.125<", ">-8<"}) {
            QVERIFY2(!svgWithout.contains(value), value);
            QVERIFY2(svgWith.contains(value), value);
        }
        // The values must not change the picture's size.
        QCOMPARE(with.size(), without.size());
        int changed = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    // Every changed pixel must lie in the top square, which is the chart.
                    QVERIFY(y < with.width()); // the chart, not the values block
                    ++changed;
                }
        // More than 500 changed pixels shows that the values were drawn, not just a stray pixel.
        QVERIFY(changed > 500);
    }

    // The picture's values: short, with their units, a part that is the
    // rounding of a calculation as 0; 复制结果 keeps the whole text.
    void pictureValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("shown");
        // Six significant digits, then a space and the unit.
        QTest::newRow("angle") << "0.381494031112213"
                               << "rad"
                               << "0.381494 rad";
        QTest::newRow("distance") << "0.0303583304"
                                  << "λ"
                                  << "0.0303583 λ";
        QTest::newRow("complex") << "0.44543429844098 - j0.155902004454343"
                                 << ""
                                 << "0.445434 - j0.155902";
        // A part far smaller than the other is shown as 0, keeping its sign from the original
        // text.
        QTest::newRow("rounding of the reactance") << "50 + j1.1835e-14"
                                                   << ""
                                                   << "50 + j0";
        QTest::newRow("rounding of the resistance") << "-1.6211e-16 - j2"
                                                    << ""
                                                    << "0 - j2";
        QTest::newRow("no number") << "— + j0"
                                   << ""
                                   << "— + j0";
        // With no number the unit is left off as well.
        QTest::newRow("no number, no unit") << "—"
                                            << "rad"
                                            << "—";
    }
    void pictureValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(QString, shown);
        // pictureValue takes the value's name, its full text and its unit.
        QCOMPARE(pictureValue({QStringLiteral("x"), value, unit}), shown);
    }

    // On paper every figure's colour stands out from white by 4.5 to 1,
    // the green and pale yellow ones too, and keeps its hue.
    void paperColoursStandOut_data()
    {
        QTest::addColumn<QColor>("screen");
        QTest::newRow("green") << QColor(0, 255, 0);
        QTest::newRow("pale yellow") << QColor(250, 250, 0);
        QTest::newRow("light blue") << QColor(100, 200, 250);
        QTest::newRow("red") << QColor(255, 0, 0);
        QTest::newRow("white") << QColor(255, 255, 255);
    }
    void paperColoursStandOut()
    {
        QFETCH(QColor, screen);
        const QColor paper = paperColour(screen, Qt::black);
        // Relative luminance: each channel is linearised and the three are weighted.
        auto luminance = [](const QColor &c) {
            auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
        };
        // White has luminance 1, so the contrast is 1.05 / (L + 0.05), and 4.5 to 1 needs L of at
        // most 0.1833.
        QVERIFY2(1.05 / (luminance(paper) + 0.05) >= 4.5, qPrintable(paper.name()));
        // The hue is checked only for colours with some saturation; white has none, so for white
        // only the contrast is checked. A tolerance of 0.02 of the hue scale is about 7 degrees.
        if (screen.hslSaturationF() > 0.15)
            QVERIFY(std::abs(paper.hslHueF() - screen.hslHueF()) < 0.02);
    }

    // The SVG names its faces as lists other renderers find, ending in a generic family.
    void svgNamesFamilyLists()
    {
        Window w;
        QVERIFY(writeChart(*w, dir->filePath("faces.svg"), {}, nullptr));
        const QString svg = QString::fromUtf8(contents(dir->filePath("faces.svg")));
        // Captures every font-family attribute's value, whatever element it sits on.
        const QRegularExpression family("font-family=\"([^\"]*)\"");
        int n = 0;
        for (auto it = family.globalMatch(svg); it.hasNext(); ++n) {
            const QString list = it.next().captured(1);
            QVERIFY2(list.endsWith(", serif") || list.endsWith(", sans-serif"), qPrintable(list));
            // Two commas mean at least three names in the list.
            QVERIFY2(list.count(',') >= 2, qPrintable(list));
        }
        // At least one family must have been named, or the loop proved nothing.
        QVERIFY(n > 0);
        // The song face is named first in one of the lists.
        QVERIFY(svg.contains("font-family=\"宋体, "));
    }

    // The rim is drawn whole: a margin of the background all round it.
    void rimInsideThePicture()
    {
        Window w;
        ChartExportOptions options;
        // Without the values block the picture is an 800 by 800 square.
        options.valuesBlock = false;
        options.pngWidth = 800;
        QVERIFY(writeChart(*w, dir->filePath("rim.png"), options, nullptr));
        QImage image;
        QVERIFY(image.load(dir->filePath("rim.png")));
        const QColor back = w->Picture1->backColor();
        // The midpoint of each edge must still be background, so no stroke touches the border.
        for (const QPoint at : {QPoint(400, 0), QPoint(400, 799), QPoint(0, 400), QPoint(799, 400)})
            QCOMPARE(image.pixelColor(at), back);
        // and the rim itself just inside the edge
        bool rim = false;
        // The first 15 rows below the top midpoint must hold something other than background.
        for (int y = 1; y < 16; ++y)
            rim = rim || image.pixelColor(400, y) != back;
        QVERIFY(rim);
    }

    void pictureIsCentredInItsTarget_data()
    {
        QTest::addColumn<QSize>("target");
        QTest::newRow("wider than the picture") << QSize(1500, 600);
        QTest::newRow("taller than the picture") << QSize(400, 1500);
    }
    void pictureIsCentredInItsTarget()
    {
        // As on a printed page: the chart and its values fitted and centred.
        QFETCH(QSize, target);
        Window w;
        QImage page(target, QImage::Format_RGB32);
        // The page starts in an unusual colour, so any other pixel marks where the chart painted.
        page.fill(QColor(1, 2, 3));
        QPainter p(&page);
        paintChart(p, *w, QRectF(QPointF(0, 0), QSizeF(target)), {});
        p.end();
        // The bounds start inverted, so the first painted pixel sets all four of them.
        int left = target.width(), right = -1, top = target.height(), bottom = -1;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                if (page.pixelColor(x, y) != QColor(1, 2, 3)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        QVERIFY(right > left && bottom > top);
        // The left and right margins must agree within a pixel, and the top and bottom margins
        // likewise.
        QVERIFY(std::abs(left - (target.width() - 1 - right)) <= 1);
        QVERIFY(std::abs(top - (target.height() - 1 - bottom)) <= 1);
        // It touches the target on two opposite sides, and keeps its proportions.
        QVERIFY((left == 0 && right == target.width() - 1) || (top == 0 && bottom == target.height() - 1));
        // The chart's own size at a width of 1000, whose height-to-width ratio the painted area
        // must keep within 0.01.
        const QSizeF natural = chartPictureSize(*w, {}, 1000);
        QVERIFY(std::fabs(double(bottom - top + 1) / (right - left + 1) - natural.height() / natural.width()) < 0.01);
    }

    void refusedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("target");
        // A piece the error message must contain. An empty reason matches any message, so those
        // rows check only that the path is named.
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in its place") << "folder.svg"
                                               << "文件夹";
        QTest::newRow("a missing folder") << "missing/chart.png"
                                          << "不存在";
        QTest::newRow("a read-only folder") << "readonly/chart.pdf"
                                            << "";
        QTest::newRow("a place where no file can be made, even by root") << "/proc/chart.svg"
                                                                         << "";
        QTest::newRow("an extension that names no format") << "chart.jpg"
                                                           << ".png";
    }
    void refusedWriteKeepsTheOldFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        Window w;
        const QByteArray old = "the old file, byte for byte\n";
        // Every row gets the same surroundings: a folder named like an SVG with a file in it, a
        // read-only folder holding a PDF, and an existing .jpg file.
        QVERIFY(QDir(dir->path()).mkdir("folder.svg"));
        QVERIFY(writeBytes(dir->filePath("folder.svg/inside"), old));
        QVERIFY(QDir(dir->path()).mkdir("readonly"));
        QVERIFY(writeBytes(dir->filePath("readonly/chart.pdf"), old));
        QVERIFY(writeBytes(dir->filePath("chart.jpg"), old));
        // The owner may read and list the folder but not write to it.
        QFile::setPermissions(dir->filePath("readonly"), QFile::ReadOwner | QFile::ExeOwner);
        // Root ignores the permission bits, so these rows could not be refused.
        if (target.startsWith("readonly") && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");

        const QString path = dir->filePath(target);
        QString error;
        QVERIFY(!writeChart(*w, path, {}, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Nothing else changed: the old files and no new one beside them.
        QCOMPARE(contents(dir->filePath("folder.svg/inside")), old);
        QCOMPARE(contents(dir->filePath("readonly/chart.pdf")), old);
        QCOMPARE(contents(dir->filePath("chart.jpg")), old);
        // Hidden entries are listed too, so a temporary file left behind by the write would show
        // up.
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"chart.jpg", "folder.svg", "readonly"}));
        QCOMPARE(QDir(dir->filePath("readonly")).entryList(QDir::Files | QDir::Hidden), QStringList({"chart.pdf"}));
        // Write permission is given back so that the temporary folder can be removed.
        QFile::setPermissions(dir->filePath("readonly"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void writeReplacesAnExistingFile()
    {
        Window w;
        const QString path = dir->filePath("chart.svg");
        // An existing file that is not an SVG at all.
        QVERIFY(writeBytes(path, "old"));
        QVERIFY(writeChart(*w, path, {}, nullptr));
        // The old three bytes were replaced by a whole SVG.
        QVERIFY(contents(path).contains("<svg"));
    }

    void clipboardHoldsImageAndText()
    {
        Window w;
        singleStubConstruction(*w);
        copyChartToClipboard(*w);
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        // The clipboard must carry an image, and also an SVG under image/svg+xml.
        QVERIFY(mime && mime->hasImage());
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        // At least 1000 pixels across, and taller than wide because of the values block.
        QVERIFY(image.width() >= 1000 && image.height() > image.width());
        const SvgPicture svg = parseSvg(mime->data("image/svg+xml"));
        QVERIFY(svg.viewBox.height() > svg.viewBox.width());
        QVERIFY(!svg.ellipses.empty());

        copyValuesToClipboard(*w);
        // The copied text is exactly the values block that chartValuesText gives.
        QCOMPARE(QGuiApplication::clipboard()->text(), chartValuesText(*w));
        QVERIFY(QGuiApplication::clipboard()->text().contains("lA归一化长度\t0.4166666666\n"));
    }

    void unattendedExport_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << "out.png" << true;
        // A folder that does not exist, so the write is refused.
        QTest::newRow("refused: no modal box, the message kept") << "nowhere/out.png" << false;
    }
    void unattendedExport()
    {
        QFETCH(QString, file);
        QFETCH(bool, written);
        Window w;
        // The remembered options apply: printer-friendly, chart only.
        QSettings s;
        s.setValue("export/printerFriendly", true);
        s.setValue("export/valuesBlock", false);
        // Written out before the export reads them.
        s.sync();
        bool boxShown = false;
        // Polls every 10 ms. Any modal box is noted and closed, so it cannot hang the test.
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                boxShown = true;
                box->close();
            }
        });
        watch.start(10);
        const QString path = dir->filePath(file);
        // With a path given, the export runs without a file dialog.
        exportChartInteractive(w.form.get(), path);
        QCoreApplication::processEvents();
        QVERIFY(!boxShown);
        if (written) {
            // On success the form's lastExport property names the file and lastError is empty.
            QCOMPARE(w->property("lastExport").toString(), path);
            QCOMPARE(w->property("lastError").toString(), QString());
            QImage image;
            QVERIFY(image.load(path));
            // Chart only at the default width gives a 2000 by 2000 square, and printer-friendly
            // gives a white background.
            QCOMPARE(image.size(), QSize(2000, 2000));
            QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
        } else {
            QCOMPARE(w->property("lastExport").toString(), QString());
            QVERIFY(w->property("lastError").toString().contains(QDir::toNativeSeparators(path)));
            // The refused export made no file.
            QVERIFY(!QFileInfo::exists(path));
        }
    }

    void exportDialogRemembersFolderAndOptions()
    {
        Window w;
        QString seenFolder;
        auto answer = [&](const QString &name, bool values) {
            // The zero-time shot runs once the dialog's own event loop has started. name and
            // values are copied in, because answer's parameters are gone by the time it fires.
            QTimer::singleShot(0, [&, name, values] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                seenFolder = dialog->directory().absolutePath();
                // The dialog carries the two option boxes, found by their object names.
                auto *box = dialog->findChild<QCheckBox *>("valuesBlock");
                QVERIFY(box && dialog->findChild<QCheckBox *>("printerFriendly"));
                box->setChecked(values);
                dialog->selectFile(dir->filePath(name));
                // Accepted through QDialog, as if the user had confirmed.
                static_cast<QDialog *>(dialog)->accept();
            });
        };
        answer("first.svg", false);
        exportChartInteractive(w.form.get(), QString());
        QCOMPARE(w->property("lastError").toString(), QString());
        QVERIFY(QFileInfo::exists(dir->filePath("first.svg")));
        const SvgPicture first = parseSvg(contents(dir->filePath("first.svg")));
        // With the values block off the picture is square.
        QCOMPARE(first.viewBox.height(), first.viewBox.width()); // the values block switched off

        answer("second.png", true);
        exportChartInteractive(w.form.get(), QString());
        // The second dialog opens in the folder where the first export was written.
        QCOMPARE(seenFolder, QDir(dir->path()).absolutePath());
        // Printer-friendly was never ticked, so it is still off, and the values choice from the
        // second dialog is kept.
        QVERIFY(!rememberedExportOptions().printerFriendly);
        QVERIFY(rememberedExportOptions().valuesBlock);
        QImage second;
        QVERIFY(second.load(dir->filePath("second.png")));
        QVERIFY(second.height() > second.width());
    }

    void exportFailureShowsAWarning()
    {
        Window w;
        QString shown;
        // A folder the export is refused in is not where the next dialog starts.
        QVERIFY(QDir(dir->path()).mkpath("refused"));
        // The folder remembered before the export, which a refused export must leave unchanged.
        const QString kept = QSettings().value("export/folder").toString();
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The folder exists, but writing a .gif is refused, so the export fails.
            dialog->selectFile(dir->filePath("refused/chart.gif"));
            static_cast<QDialog *>(dialog)->accept();
            // Scheduled after the accept, so it runs inside the warning box's own event loop.
            QTimer::singleShot(0, [&] {
                QWidget *box = QApplication::activeModalWidget();
                QVERIFY(box && box->inherits("QMessageBox"));
                // Reads the warning's text from the message box's label.
                shown = box->findChild<QLabel *>("qt_msgbox_label")->text();
                box->close();
            });
        });
        exportChartInteractive(w.form.get(), QString());
        QVERIFY2(shown.contains("chart.gif"), qPrintable(shown));
        // The form's lastError property holds the same text that was shown.
        QCOMPARE(w->property("lastError").toString(), shown);
        QCOMPARE(QSettings().value("export/folder").toString(), kept);
    }

    void printPreviewOffersTheChoices()
    {
        Window w;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            QVERIFY(preview);
            // The preview carries both choices as actions, found by their object names.
            auto *paper = preview->findChild<QAction *>("printerFriendly");
            auto *values = preview->findChild<QAction *>("valuesBlock");
            QVERIFY(paper && values);
            // On paper by default when printing.
            QVERIFY(paper->isChecked()); // paper by default when printing
            paper->setChecked(false);
            seen = true;
            // Rejecting the preview still leaves the unticked choice remembered, as the check
            // after the call shows.
            preview->reject();
        });
        printChartInteractive(w.form.get());
        QVERIFY(seen);
        QVERIFY(!rememberedPrintOptions().printerFriendly);
    }

private:
    // Lives for the whole run and holds the settings of every test.
    QTemporaryDir home;
    // optional, so init can replace it with a fresh folder for each test.
    std::optional<QTemporaryDir> dir;
};

// Builds the application object and runs every private slot as a test in order, with init before
// each one.
QTEST_MAIN(TestChartExport)
#include "tst_chart_export.moc"
