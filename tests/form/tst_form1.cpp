/*
 * Tests the main window Form1 and its Lesson with Qt Test: init builds a fresh Lesson and a shown
 * Form1 for each test, and cleanup destroys the window. Tests drive controls with QTest clicks and
 * keys or with setText, then check the chart's recorded canvas ops, field marks, tooltips,
 * accessible names, the focus chain and grabbed pixels. The helpers greyRange and pixelsApart
 * measure what is drawn. Probe, a SecondaryWindow, counts calls to its hand-back step so a test
 * can check that Form1 stays disabled while it is open and is restored once it closes. Each slot
 * ending in _data supplies rows that its test reads with QFETCH.
 */
#include "canvas.h"
#include "form1.h"
#include "secondary.h"

#include <QAccessible>
#include <QPainter>
#include <QToolTip>
#include <QtTest>

using namespace smith;

namespace {

// A secondary window made for the test, with a step of its own on closing.
class Probe : public SecondaryWindow
{
public:
    // Passes a fixed name, caption and two size values to the base. m_steps points at a counter
    // the test owns, so the counter must outlive the probe.
    Probe(Form1 &f, int *steps)
        : SecondaryWindow(f, "Probe", "探针", 3000, 1500)
        , m_steps(steps)
    { }

protected:
    // QCOMPARE returns from this function on failure and skips the increment, so a failed check
    // here also leaves the test's step count at 0.
    void handBackSteps() override
    {
        // Runs after the canvas is cleared and before the activation redraw.
        QCOMPARE(m_form1.Picture1->ops().size(), size_t(1));
        // The hand-off test expects exactly one call for each close.
        ++*m_steps;
    }

private:
    int *m_steps;
};

// The darkest and the lightest grey level of a control as it is shown.
std::pair<int, int> greyRange(QWidget *w)
{
    // grab renders the widget as it is shown, children included; lo and hi start inverted so the
    // first pixel sets both, and an empty image yields {255, 0}.
    const QImage shown = w->grab().toImage();
    int lo = 255, hi = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            // qGray folds the colour into one luminance level from 0 to 255.
            const int g = qGray(shown.pixel(x, y));
            lo = std::min(lo, g);
            hi = std::max(hi, g);
        }
    return {lo, hi};
}

// How many pixels tell two texts apart, drawn at the same place in a font.
int pixelsApart(const QFont &font, const QString &a, const QString &b)
{
    // Each text goes into a fresh 48×48 white image at the same baseline point, so any difference
    // comes from the glyphs alone.
    auto draw = [&font](const QString &text) {
        QImage img(48, 48, QImage::Format_Grayscale8);
        img.fill(255);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(12, 36), text);
        return img;
    };
    const QImage ia = draw(a), ib = draw(b);
    int apart = 0;
    for (int y = 0; y < ia.height(); ++y)
        for (int x = 0; x < ia.width(); ++x)
            apart += std::abs(qGray(ia.pixel(x, y)) - qGray(ib.pixel(x, y))) > 64;
    return apart;
}

} // namespace

// QTest runs the private slots in order, calling init before and cleanup after each test and again
// for each data row.
class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Called before Form1 is created, so its controls are built with the substitutions already
        // in place.
        installFontSubstitutions();
        lesson = std::make_unique<Lesson>();
        form = std::make_unique<Form1>(*lesson);
        form->show();
        // Grabs, tooltips and focus checks need a window that is really exposed.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    // Only the window is destroyed here; the next init replaces the lesson, and by then no window
    // refers to the old one.
    void cleanup() { form.reset(); }

    // The lesson is the application's and outlives the window: once the
    // window is gone, the lesson's own writes and marks reach nothing of it.
    void lessonOutlivesTheWindow()
    {
        // Editing Text1 writes through to the lesson, which stores the text "2".
        form->Text1->setText(QStringLiteral("2"));
        QCOMPARE(lesson->fields.text(Field::Resistance), std::string("2"));
        // The window is destroyed while the lesson lives on; if the lesson's put or mark still
        // reached the window's widgets, the test would touch freed objects.
        form.reset();
        lesson->fields.put(Field::Resistance, 3);
        lesson->fields.markNotANumber(Field::Reactance);
        QCOMPARE(lesson->fields.text(Field::Resistance), std::string("3"));
        // Marking Reactance as not a number leaves the double-stub blind-zone flag unset.
        QVERIFY(!lesson->doubleStub.blindZone);
    }

    void firstShowingDrawsTheChart()
    {
        // Scale, 22 grid figures, erase and draw of each point figure, the rim.
        const auto &ops = form->Picture1->ops();
        // One scale op, 22 grid figures, the point figures and the rim add up to more than 30.
        QVERIFY(ops.size() > 30);
        QCOMPARE(ops.front().kind, CanvasOp::Scale);
    }

    void handOffDisablesAndRestores()
    {
        int steps = 0;
        // QPointer clears itself when the probe is deleted, so the test can tell that closing
        // destroyed the window.
        QPointer<Probe> probe = new Probe(*form, &steps);
        // A procedure drawing on the canvas, flagged by res.
        form->lesson.constructionState = Construction::Shown;
        form->Picture1->line(0, 0, 5000, 5000, Qt::red);
        // While the probe is open, Form1 is disabled and reports the probe as its secondary
        // window.
        probe->open();
        QVERIFY(probe->isVisible());
        QVERIFY(!form->isEnabled());
        QCOMPARE(form->secondary(), probe.data());
        // Form1 takes no clicks and no keys meanwhile: a click on an option
        // button and a key in a field, each of which changes its control by
        // itself, change nothing.
        auto pressBoth = [this] {
            // Both inputs would change their control if they got through, so unchanged controls
            // show the window ignored them.
            QTest::mouseClick(form->Option2, Qt::LeftButton, {}, form->Option2->rect().center());
            QTest::keyClick(form->Text8, Qt::Key_7);
        };
        pressBoth();
        QVERIFY(!form->Option2->isChecked());
        QVERIFY(form->Option1->isChecked());
        // Text8 still holds its starting text.
        QCOMPARE(form->Text8->text(), QStringLiteral("0.125"));

        probe->close();
        // Carries out the deletion that close deferred, so the QPointer is null by the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(probe.isNull());
        QVERIFY(form->isEnabled());
        QCOMPARE(steps, 1);
        // The hand-back resets the construction state.
        QCOMPARE(form->lesson.constructionState, Construction::None);
        QVERIFY(form->secondary() == nullptr);
        // The drawing is gone: the chart was drawn anew after a clear.
        for (const CanvasOp &op : form->Picture1->ops())
            QVERIFY(QColor::fromRgb(op.colour) != QColor(Qt::red));
        // After the clear the whole chart is drawn again, so the op count climbs back above 30.
        QVERIFY(form->Picture1->ops().size() > 30);
        // The same click and key reach the window once it is enabled again.
        form->activateWindow();
        // Gives the field focus as a user's click would before the same input is sent again.
        form->Text8->setFocus();
        pressBoth();
        QVERIFY(form->Option2->isChecked());
        // Checks only for the 7 because where it lands depends on the cursor position.
        QVERIFY(form->Text8->text().contains('7'));
    }

    void readMarksAFieldUntilItChanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("number") << "0.5" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("letters") << "abc" << false;
        // 1e999 is beyond the double range, so it reads as not a number.
        QTest::newRow("overflow") << "1e999" << false;
    }
    void readMarksAFieldUntilItChanges()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        form->Text8->setText(text);
        // read returns an empty optional for bad text and marks the field with the fixed message
        // as its tooltip.
        QCOMPARE(form->read(form->Text8).has_value(), number);
        QCOMPARE(Form1::isMarked(form->Text8), !number);
        QCOMPARE(form->Text8->toolTip(), number ? QString() : QStringLiteral("请输入数字"));
        // Any change of text clears the mark and the tooltip, even when the new text is still bad:
        // "abc1" is unmarked although it is not a number.
        form->Text8->setText(text + "1");
        QVERIFY(!Form1::isMarked(form->Text8));
        QVERIFY(form->Text8->toolTip().isEmpty());
    }

    void readAllMarksEveryBadField()
    {
        form->Text1->setText("x");
        form->Text2->setText("2");
        form->Text3->setText("-");
        // readAll fails but still checks every field: Text3 is marked although the bad Text1 comes
        // first, and "-" alone is not a number.
        QVERIFY(!form->readAll({form->Text1, form->Text2, form->Text3}));
        QVERIFY(Form1::isMarked(form->Text1));
        QVERIFY(!Form1::isMarked(form->Text2));
        QVERIFY(Form1::isMarked(form->Text3));
    }

    void putKeepsTextForNonFiniteValues()
    {
        form->Label10->setText("3");
        // put refuses infinity and NaN, returning false and leaving the old text.
        QVERIFY(!Form1::put(form->Label10, std::numeric_limits<double>::infinity()));
        QVERIFY(!Form1::put(form->Label10, std::nan("")));
        QCOMPARE(form->Label10->text(), QStringLiteral("3"));
        // Negative zero is accepted and written as "0", with no sign.
        QVERIFY(Form1::put(form->Label10, -0.0));
        QCOMPARE(form->Label10->text(), QStringLiteral("0"));
    }

    void modulusClamp_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Text5 clamps the typed modulus into [0, 1]: 1.5 and 1e300 become 1, and -0.2 becomes 0.
        QTest::newRow("above one") << "1.5"
                                   << "1";
        QTest::newRow("below zero") << "-0.2"
                                    << "0";
        QTest::newRow("in range") << "0.3"
                                  << "0.3";
        // Empty text, a lone dot and a lone minus are left as typed so that typing can go on.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("dot") << "."
                             << ".";
        QTest::newRow("minus being typed") << "-"
                                           << "-";
        QTest::newRow("huge") << "1e300"
                              << "1";
    }
    void modulusClamp()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        form->Text5->setText(typed);
        QCOMPARE(form->Text5->text(), shown);
    }

    void accessibleNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("text box by its quantity") << "Text1"
                                                  << "归一化阻抗 实部 r";
        QTest::newRow("angle field") << "Text6"
                                     << "反射系数 幅角（弧度）";
        QTest::newRow("result label by its quantity") << "Label10"
                                                      << "驻波系数";
        QTest::newRow("button by its caption") << "Command13"
                                               << "复位";
        QTest::newRow("calculate buttons told apart") << "Command7"
                                                      << "计算 单支节匹配";
        QTest::newRow("option by its caption") << "Option2"
                                               << "导纳图";
        QTest::newRow("the chart") << "Picture1"
                                   << "Smith圆图";
    }
    void accessibleNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        // control looks a widget up by its layout name.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(form->control(control));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), name);
    }

    void everyControlHasAName()
    {
        // Walks every row of the layout table; each widget is looked up before the skip test.
        for (const LayoutRow &s : form1Layout()) {
            QWidget *w = form->control(QString::fromUtf8(s.name));
            // Frames and rows flagged Hidden need no name.
            if (s.kind == Kind::Frame || (s.flags & Hidden))
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
            // The row's name is the failure message, so a failure names the control.
            QVERIFY2(iface && !iface->text(QAccessible::Name).trimmed().isEmpty(), s.name);
        }
    }

    void disabledLook_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("windowDisabled");
        QTest::addColumn<bool>("black");
        // Rows cross the label's own enabled state with the window being disabled by a probe; the
        // look must follow only the label's own state.
        QTest::newRow("enabled result") << "Label14" << true << false << true;
        QTest::newRow("disabled result") << "Label15" << false << false << false;
        QTest::newRow("disabled result enabled again") << "Label15" << true << false << true;
        QTest::newRow("enabled result, window disabled") << "Label14" << true << true << true;
        QTest::newRow("disabled result, window disabled") << "Label16" << false << true << false;
    }
    void disabledLook()
    {
        QFETCH(QString, control);
        QFETCH(bool, enabled);
        QFETCH(bool, windowDisabled);
        QFETCH(bool, black);
        auto *label = qobject_cast<QLabel *>(form->control(control));
        // A long number gives enough glyph pixels to measure the darkest level.
        label->setText("0.4650569564");
        label->setEnabled(enabled);
        int steps = 0;
        QPointer<Probe> probe;
        if (windowDisabled) {
            probe = new Probe(*form, &steps);
            probe->open();
            QVERIFY(!form->isEnabled());
        }
        const auto [darkest, lightest] = greyRange(label);
        // 255 comes from the white background of a result field.
        QCOMPARE(lightest, 255); // the white of a result field
        if (black)
            QVERIFY2(darkest < 40, qPrintable(QString::number(darkest)));
        else // the classic grey: plainly there, plainly not black
            QVERIFY2(darkest >= 96 && darkest <= 160, qPrintable(QString::number(darkest)));
        // Only a probe opened for this row is closed.
        if (probe)
            probe->close();
    }

    void digitsInFullStrokes_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("onBlack");
        QTest::newRow("result label") << "Label12"
                                      << "-0.8631338251" << false;
        QTest::newRow("text box") << "Text5"
                                  << "0.707106781186547" << false;
        QTest::newRow("marker label on the chart") << "Label65"
                                                   << "yA1" << true;
    }
    void digitsInFullStrokes()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(bool, onBlack);
        QWidget *w = form->control(control);
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(text);
        else
            qobject_cast<QLineEdit *>(w)->setText(text);
        if (onBlack)
            form->placeMarker(qobject_cast<QLabel *>(w), 2500, 2500);
        const auto [darkest, lightest] = greyRange(w);
        if (onBlack)
            QVERIFY2(lightest == 255 && darkest == 0, qPrintable(QString("lightest %1").arg(lightest)));
        else
            QVERIFY2(darkest == 0, qPrintable(QString("darkest %1").arg(darkest)));
    }

    void smallCaptionsInFullStrokes()
    {
        // The waveform window's 7.5 pt labels, on the grey of their window.
        QWidget window;
        // A standalone window with a background of grey level 192 carries a single 7.5 pt label.
        setupWindow(&window, "Small", "小", 1200, 600, QColor(192, 192, 192));
        const auto controls
            = buildLayout(&window, {{"Label1", Kind::Label, nullptr, "1.5", 120, 120, 495, 135, {"宋体", 7.5}}});
        const auto [darkest, lightest] = greyRange(controls.value("Label1"));
        QVERIFY2(darkest == 0, qPrintable(QString("darkest %1").arg(darkest)));
        // The lightest level is the window's own grey, so nothing around the text is painted
        // white.
        QCOMPARE(lightest, 192);
    }

    void lengthSymbolIsNotTheDigitOne_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("the symbol l, 12 pt") << "Label34";
        QTest::newRow("captions, 9 pt") << "Label33";
    }
    void lengthSymbolIsNotTheDigitOne()
    {
        QFETCH(QString, control);
        const QFont font = form->control(control)->font();
        // At least 12 pixels must differ between "l" and "1" in the control's own font; the count
        // is computed again only to build the failure message.
        QVERIFY2(pixelsApart(font, "l", "1") >= 12, qPrintable(QString::number(pixelsApart(font, "l", "1"))));
    }

    void captionsShowWhole_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("title, 36 pt") << "Label48";
        QTest::newRow("+j with its descender, 10.5 pt") << "Label69";
        QTest::newRow("dmax, 10.5 pt") << "Label5";
        QTest::newRow("ξ, 10.5 pt") << "Label49";
        QTest::newRow("caption with Latin letters, 9 pt") << "Label28";
    }
    void captionsShowWhole()
    {
        // A caption cut off at the right or the bottom leaves ink in the last
        // column or row of its label; one shown whole leaves them clear.
        QFETCH(QString, control);
        auto *label = qobject_cast<ClickLabel *>(form->control(control));
        const QImage shown = label->grab().toImage();
        // Any pixel darker than mid-grey counts as ink.
        auto inkAt = [&shown](int x, int y) { return qGray(shown.pixel(x, y)) < 128; };
        for (int y = 0; y < shown.height(); ++y)
            QVERIFY2(!inkAt(shown.width() - 1, y), qPrintable(QString("ink at the right edge, row %1").arg(y)));
        for (int x = 0; x < shown.width(); ++x)
            QVERIFY2(!inkAt(x, shown.height() - 1), qPrintable(QString("ink at the bottom edge, column %1").arg(x)));
        // The label's own check must agree with the pixels.
        QVERIFY(label->showsWholeText());
    }

    void wholeTextOfClippedFields_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("clipped");
        QTest::newRow("clipped result") << "Label12"
                                        << "-0.8631338251" << true;
        QTest::newRow("result that fits") << "Label12"
                                          << "2" << false;
        QTest::newRow("clipped VSWR") << "Label10"
                                      << "435.3224107024" << true;
        QTest::newRow("clipped text box") << "Text5"
                                          << "0.707106781186547" << true;
        QTest::newRow("text box that fits") << "Text6"
                                            << "0.5" << false;
        QTest::newRow("narrow box of the layers") << "Text11"
                                                  << "0.523598775598" << true;
    }
    void wholeTextOfClippedFields()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(bool, clipped);
        QWidget *w = form->control(control);
        const QRect before = w->geometry();
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(text);
        else
            qobject_cast<QLineEdit *>(w)->setText(text);
        // Setting the text must not resize the field.
        QCOMPARE(w->geometry(), before);
        // The pointer rests on the field.
        QToolTip::hideText();
        const QPoint at = w->rect().center();
        // A ToolTip help event at the centre stands for the pointer resting on the field.
        QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &help);
        QCOMPARE(QToolTip::isVisible(), clipped);
        if (clipped)
            QCOMPARE(QToolTip::text(), text);
        QToolTip::hideText();
        // Assistive technology reads the whole value, clipped or not.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface);
        // The accessible Value is always the whole text.
        QCOMPARE(iface->text(QAccessible::Value), text);
    }

    void markedFieldKeepsItsMessage()
    {
        form->Text8->setText("not a number, and longer than the box");
        QVERIFY(!form->read(form->Text8));
        const QPoint at = form->Text8->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, form->Text8->mapToGlobal(at));
        QApplication::sendEvent(form->Text8, &help);
        QVERIFY(QToolTip::isVisible());
        // A marked field shows its message rather than its clipped text.
        QCOMPARE(QToolTip::text(), QStringLiteral("请输入数字"));
        QToolTip::hideText();
    }

    void tabFollowsReadingOrder()
    {
        // From the impedance field the Tab key goes on to its reactance, then
        // down the panel, and from the panel's button into the next panel.
        auto next = [](QWidget *w) {
            // Skips widgets that take no Tab focus or are hidden or disabled, as Tab traversal
            // does.
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled());
            return w;
        };
        QCOMPARE(next(form->Text1), static_cast<QWidget *>(form->Text2));
        QCOMPARE(next(form->Command1), static_cast<QWidget *>(form->Text5));
        QCOMPARE(next(form->Text6), static_cast<QWidget *>(form->Command2));
        QCOMPARE(next(form->Command4), static_cast<QWidget *>(form->Option3));
        // The chart is the first stop, before the conversion panel.
        QCOMPARE(next(form->Picture1), static_cast<QWidget *>(form->Option1));
        QWidget *before = form->Option1;
        // Steps backwards in the same way to check that the chart is the stop just before Option1.
        do
            before = before->previousInFocusChain();
        while (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible() || !before->isEnabled());
        QCOMPARE(before, static_cast<QWidget *>(form->Picture1));
    }

    void chartTakesTheFocusByTabAndByClick()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // At start no control shows the focus; the first Tab reaches the chart.
        QVERIFY(!form->Picture1->hasFocus());
        // With nothing focused, the first Tab on the window lands on the chart.
        QTest::keyClick(form.get(), Qt::Key_Tab);
        QVERIFY(form->Picture1->hasFocus());
        QTest::keyClick(form->Picture1, Qt::Key_Tab);
        QVERIFY(form->Option1->hasFocus());
        QTest::mouseClick(form->Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QVERIFY(form->Picture1->hasFocus());
        // Its description tells what the keys do.
        const QString description = form->Picture1->accessibleDescription();
        // Each listed key name must appear in the description; the word itself is the failure
        // message.
        for (const char *word : {"方向键", "Shift", "Ctrl", "空格键", "回车键"})
            QVERIFY2(description.contains(QString::fromUtf8(word)), word);
    }

    // The keys start from the point the fields show (Γ = 0.5·e^(j·π/2) at
    // the top of the circle of 0.5), and from the centre where they show none.
    void chartKeysStartFromTheFields_data()
    {
        QTest::addColumn<QString>("modulus");
        QTest::addColumn<QString>("angle");
        QTest::addColumn<QPointF>("expected");
        // The centre is at (2525, 2500), and a modulus of 0.5 puts the point 1250 above it, so the
        // unit circle spans 2500 units: 2500 − 0.5·2500 = 1250, while cos(π/2) = 0 leaves x at
        // 2525.
        QTest::newRow("the point shown") << "0.5"
                                         << "1.5707963267949" << QPointF(2525, 1250);
        QTest::newRow("empty modulus") << ""
                                       << "1" << QPointF(2525, 2500);
        QTest::newRow("angle not a number") << "0.5"
                                            << "abc" << QPointF(2525, 2500);
        // An angle of 1e300 is treated like a bad field, and the keys start from the centre.
        QTest::newRow("angle too large") << "0.5"
                                         << "1e300" << QPointF(2525, 2500);
    }
    void chartKeysStartFromTheFields()
    {
        QFETCH(QString, modulus);
        QFETCH(QString, angle);
        QFETCH(QPointF, expected);
        form->Text5->setText(modulus);
        form->Text6->setText(angle);
        // The spy records each emission; the first argument of the first emission is the starting
        // point the key reports.
        QSignalSpy moves(form->Picture1, &Canvas::pointerMoved);
        QTest::keyClick(form->Picture1, Qt::Key_Right);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0][0].toPointF(), expected);
        // Reading the fields marks none of them.
        QVERIFY(!Form1::isMarked(form->Text5) && !Form1::isMarked(form->Text6));
    }

    // Grid values: a layer of their own, not recorded, kept through the
    // chart's clears and redraws and the mode switch, gone when switched off.
    void gridValuesOnAndOff()
    {
        QVERIFY(!form->gridValuesShown());
        // Turns each op into a string so two recordings compare by value.
        const auto recorded = [this] {
            std::vector<QString> lines;
            for (const CanvasOp &op : form->Picture1->ops())
                lines.push_back(QString("%1 %2 %3 %4 %5").arg(op.kind).arg(op.a).arg(op.b).arg(op.c).arg(op.colour));
            return lines;
        };
        const auto before = recorded();
        const QImage plain = form->Picture1->grab().toImage();
        form->setGridValuesShown(true);
        QVERIFY(form->gridValuesShown());
        // Showing grid values adds no recorded ops, since they are drawn on a layer of their own.
        QCOMPARE(recorded(), before);
        const QImage withValues = form->Picture1->grab().toImage();
        QVERIFY(withValues != plain);

        // Switching to the admittance chart and back forces a redraw; clearDown then clears the
        // chart, skipping the markers, and the grid values must still be shown afterwards.
        QTest::mouseClick(form->Option2, Qt::LeftButton);
        QTest::mouseClick(form->Option1, Qt::LeftButton);
        form->lesson.clearDown(*form, Lesson::Markers::Skip);
        QCOMPARE(form->Picture1->grab().toImage(), withValues);

        form->setGridValuesShown(false);
        QVERIFY(!form->gridValuesShown());
        // Turning the values off restores the exact pixels of the plain chart.
        QCOMPARE(form->Picture1->grab().toImage(), plain);
    }

    // The chart as it is shown, compared pixel for pixel with pictures taken
    // before the grid values and the keyboard focus existed: with neither in
    // use nothing of the chart may differ.
    void chartPixelsUnchanged_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("admittance");
        QTest::addColumn<double>("scale");
        // Reference pictures are read from FORM_DATA_DIR; the last row reuses the start picture
        // after showing and hiding the grid values.
        QTest::newRow("impedance chart at start") << "chart-start.png" << false << 1.0;
        QTest::newRow("admittance chart with a point") << "chart-admittance-point.png" << true << 1.0;
        QTest::newRow("impedance chart with a point, scale 2") << "chart-point-scale2.png" << false << 2.0;
        QTest::newRow("grid values shown and hidden again") << "chart-start.png" << false << 1.0;
    }
    void chartPixelsUnchanged()
    {
        QFETCH(QString, reference);
        QFETCH(bool, admittance);
        QFETCH(double, scale);
        // The scale is set first, so everything after it is drawn at that scale.
        if (scale != 1.0)
            setScale(form.get(), scale);
        if (admittance)
            QTest::mouseClick(form->Option2, Qt::LeftButton);
        // The row is chosen by its data tag; processing events between on and off lets the values
        // be painted before they are removed.
        if (QString(QTest::currentDataTag()).startsWith("grid values")) {
            form->setGridValuesShown(true);
            QCoreApplication::processEvents();
            form->setGridValuesShown(false);
        }
        if (reference != "chart-start.png") {
            // The point under (3750, 1250): r = 1, x = 2.
            form->Text1->setText("1");
            form->Text2->setText("2");
            form->Text5->setText("0.707106781186547");
            form->Text6->setText("0.785398163397448");
            // The chart is drawn from the fields, then the point is stored.
            form->drawChart();
            form->storeLastPoint();
        }
        QCoreApplication::processEvents();
        // Both images are converted to RGB32, so the comparison does not depend on the format each
        // was stored in.
        const QImage shown = form->Picture1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString path = QStringLiteral(FORM_DATA_DIR "/") + reference;
        const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
        // A missing file yields a null image, and the path becomes the failure message.
        QVERIFY2(!expected.isNull(), qPrintable(path));
        QCOMPARE(shown.size(), expected.size());
        int differ = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differ += shown.pixel(x, y) != expected.pixel(x, y);
        // Every pixel must match exactly.
        QCOMPARE(differ, 0);
    }

private:
    std::unique_ptr<Lesson> lesson; // a fresh one for every test, as at start
    // Declared after the lesson, so on destruction the window goes first.
    std::unique_ptr<Form1> form;
};

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
