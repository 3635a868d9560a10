// smithchart-scenario: drives the program's real windows the way a user does,
// from a file of commands (or standard input), and checks what the user sees.
#include "answering_prompter.h"
#include "app.h"
#include "canvas.h"
#include "form1.h"
#include "form6.h"
#include "identity.h"
#include "language.h"
#include "layout.h"
#include "numtext.h"
#include "quiet_qt.h"
#include "smithchartview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QFontInfo>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTest>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <iostream>

using namespace smith;

namespace {

QString escape(const QString &s)
{
    QString out;
    for (QChar c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

QString unescape(const QString &s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const QChar n = s[++i];
            out += n == 'r' ? QChar('\r') : n == 'n' ? QChar('\n') : n == 't' ? QChar('\t') : n == 's' ? QChar(' ') : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

QString num(float v) { return QString::asprintf("%.9g", double(v)); }
QString colour(QRgb c) { return QColor::fromRgb(c).name(QColor::HexRgb).toUpper().replace("0X", "#"); }

QStringList opLines(const Canvas &canvas)
{
    QStringList out;
    for (const CanvasOp &op : canvas.ops()) {
        switch (op.kind) {
        case CanvasOp::Circle:
            out << QString("circle %1 %2 %3 %4").arg(num(op.a), num(op.b), num(op.c), colour(op.colour));
            break;
        case CanvasOp::Arc:
            out << QString("arc %1 %2 %3 %4 %5 %6")
                       .arg(num(op.a), num(op.b), num(op.c), colour(op.colour), num(op.d), num(op.e));
            break;
        case CanvasOp::Line:
        case CanvasOp::Box:
            out << QString("%1 %2 %3 %4 %5 %6")
                       .arg(op.kind == CanvasOp::Line ? "line" : "box", num(op.a), num(op.b), num(op.c), num(op.d),
                           colour(op.colour));
            break;
        case CanvasOp::Pset:
            out << QString("pset %1 %2 %3").arg(num(op.a), num(op.b), colour(op.colour));
            break;
        case CanvasOp::Scale:
            out << QString("scale %1 %2 %3 %4").arg(num(op.a), num(op.b), num(op.c), num(op.d));
            break;
        }
    }
    return out;
}

// What the clipboard holds, format by format, each with what a user's program
// would find in it: a text format its text, an image its size as WIDTHxHEIGHT
// ("unreadable" when it does not decode), other data its length in bytes.
QList<std::pair<QString, QString>> clipboardContents()
{
    QList<std::pair<QString, QString>> out;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return out;
    auto size = [](QSize s) {
        return s.isValid() && !s.isEmpty() ? QString("%1x%2").arg(s.width()).arg(s.height()) : QString("unreadable");
    };
    for (const QString &format : mime->formats()) {
        QString value;
        if (format == QLatin1String("text/plain"))
            value = mime->text();
        else if (format.startsWith(QLatin1String("text/")))
            value = QString::fromUtf8(mime->data(format));
        else if (format == QLatin1String("application/x-qt-image"))
            value = size(qvariant_cast<QImage>(mime->imageData()).size());
        else if (format == QLatin1String("image/svg+xml")) {
            QSvgRenderer svg(mime->data(format));
            value = size(svg.isValid() ? svg.defaultSize() : QSize());
        } else if (format.startsWith(QLatin1String("image/")))
            value = size(QImage::fromData(mime->data(format)).size());
        else
            value = QString("%1 bytes").arg(mime->data(format).size());
        out.append({format, value});
    }
    return out;
}

// The value the clipboard holds in `format`, if it holds that format; "image"
// stands for an image in whatever format the platform carries it.
std::optional<QString> clipboardValue(const QString &format)
{
    if (format == QLatin1String("image")) {
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        if (!mime || !mime->hasImage())
            return std::nullopt;
        const QSize s = qvariant_cast<QImage>(mime->imageData()).size();
        return s.isEmpty() ? QString("unreadable") : QString("%1x%2").arg(s.width()).arg(s.height());
    }
    for (const auto &[f, value] : clipboardContents())
        if (f == format)
            return value;
    return std::nullopt;
}

class Runner
{
public:
    Runner(App &app, const QString &base, const QString &temporary)
        : m_app(app)
        , m_base(base)
        , m_temporary(temporary)
    { }

    int run(QTextStream &in)
    {
        int lineNo = 0;
        while (!in.atEnd()) {
            QString line = in.readLine();
            ++lineNo;
            if (line.endsWith('\r'))
                line.chop(1);
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith('#'))
                continue;
            m_line = lineNo;
            if (trimmed == QLatin1String("expect-ended")) {
                // The program has ended (by "退出" or its menu), as it should have.
                if (!m_app.ended()) {
                    std::printf("line %d: the program has not ended\n", lineNo);
                    m_failed = true;
                }
                continue;
            }
            if (m_app.ended()) {
                std::printf("line %d: the program has ended\n", lineNo);
                m_failed = true;
                break;
            }
            if (!execute(line))
                return 2;
            settle();
        }
        std::fflush(stdout);
        return m_failed ? 1 : 0;
    }

private:
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    bool error(const QString &what)
    {
        std::printf("line %d: %s\n", m_line, qPrintable(what));
        std::fflush(stdout);
        return false;
    }

    QWidget *window(const QString &name) const
    {
        if (name == "Form1")
            return m_app.form1();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && !w->testAttribute(Qt::WA_WState_Hidden) && w->isVisible())
                return w;
        if (name == "Form6" && m_app.form6())
            return m_app.form6();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name)
                return w;
        return nullptr;
    }

    static bool isWindowName(const QString &name)
    {
        static const QStringList names = {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "frmAbout",
            "Design", "DesignHelp", "Practice"};
        return names.contains(name);
    }

    // A control of Form1 ("Text5"), of another window ("Form7.Command3"), a
    // control inside another ("Design.inputNetworkTable.value1"), or a window.
    QWidget *resolve(const QString &name, bool *isWindow = nullptr) const
    {
        if (isWindow)
            *isWindow = false;
        const int dot = name.indexOf('.');
        if (dot < 0) {
            if (isWindowName(name)) {
                if (isWindow)
                    *isWindow = true;
                return window(name);
            }
            return m_app.form1()->control(name);
        }
        QWidget *w = window(name.left(dot));
        if (!w)
            return nullptr;
        // "Design.inputNetworkTable.value1": each name found inside the one before.
        QWidget *found = w;
        for (const QString &part : name.mid(dot + 1).split('.')) {
            found = found->findChild<QWidget *>(part);
            if (!found)
                return nullptr;
        }
        return found;
    }

    bool knownName(const QString &name) const
    {
        const int dot = name.indexOf('.');
        if (dot < 0)
            return isWindowName(name) || m_app.form1()->control(name);
        return isWindowName(name.left(dot));
    }

    static QString boolText(bool b) { return b ? "1" : "0"; }

    // An action of a window by object name ("Design.actionOpen").
    QAction *action(const QString &name) const
    {
        const int dot = name.indexOf('.');
        QWidget *w = dot < 0 ? nullptr : window(name.left(dot));
        return w ? w->findChild<QAction *>(name.mid(dot + 1)) : nullptr;
    }

    std::optional<QString> property(const QString &name, const QString &prop)
    {
        if (QAction *a = action(name)) {
            if (prop == "checked")
                return boolText(a->isChecked());
            if (prop == "enabled")
                return boolText(a->isEnabled());
            if (prop == "text")
                return a->text();
            return std::nullopt;
        }
        bool isWin = false;
        QWidget *w = resolve(name, &isWin);
        if (isWin) {
            if (prop == "open")
                return boolText(w && w->isVisible());
            if (!w)
                return QString();
            if (prop == "text")
                return w->windowTitle();
            // The message the window's status bar shows.
            if (prop == "status") {
                auto *bar = w->findChild<QStatusBar *>();
                return bar ? bar->currentMessage() : QString();
            }
            // The object name of the control that has the window's keyboard focus.
            if (prop == "focus")
                return w->focusWidget() ? w->focusWidget()->objectName() : QString();
            if (prop == "enabled")
                return boolText(!w->testAttribute(Qt::WA_ForceDisabled));
            if (prop == "visible")
                return boolText(w->isVisible());
            if (prop == "width" || prop == "height") {
                const TwipLayout *layout = TwipLayout::of(w);
                return QString::number(!layout ? 0 : prop == "width" ? layout->widthTwips() : layout->heightTwips());
            }
            // The factor to two places: a window is sized in whole pixels, so its
            // factor is the step's to within a pixel of its height.
            if (prop == "scale")
                return QString::number(std::round(scaleOf(w) * 100) / 100, 'g', 6);
            return std::nullopt;
        }
        if (!w)
            return std::nullopt;
        if (prop == "text") {
            if (auto *e = qobject_cast<QLineEdit *>(w))
                return e->text();
            if (auto *c = qobject_cast<QComboBox *>(w))
                return c->currentText();
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                return b->text();
            if (auto *l = qobject_cast<QLabel *>(w))
                return l->text();
            if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
                return s->text();
            if (auto *t = qobject_cast<QTabWidget *>(w))
                return t->tabText(t->currentIndex());
            if (auto *bar = qobject_cast<QStatusBar *>(w))
                return bar->currentMessage();
            if (auto *slider = qobject_cast<QAbstractSlider *>(w))
                return QString::number(slider->value());
            if (auto *t = qobject_cast<QTableWidget *>(w)) {
                // A table: its rows one a line, the cells of a row apart by tabs.
                QStringList rows;
                for (int r = 0; r < t->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < t->columnCount(); ++c)
                        cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
                    rows << cells.join('\t');
                }
                return rows.join('\n');
            }
            if (auto *v = qobject_cast<QAbstractItemView *>(w))
                return currentRowText(v);
            return QString();
        }
        if (prop == "current") {
            if (auto *v = qobject_cast<QAbstractItemView *>(w))
                return currentRowText(v);
            return std::nullopt;
        }
        if (prop == "rows") {
            if (auto *v = qobject_cast<QAbstractItemView *>(w))
                return QString::number(v->model() ? v->model()->rowCount() : 0);
            return std::nullopt;
        }
        if (prop == "visible")
            return boolText(!w->isHidden());
        if (prop == "gridvalues") {
            // The values of the grid written over the picture (a layer of the
            // widget, not part of the drawing).
            if (auto *canvas = qobject_cast<Canvas *>(w))
                return boolText(canvas->hasNotes());
            return std::nullopt;
        }
        if (prop == "tooltip")
            return w->toolTip();
        if (prop == "fontsize")
            return QString::number(QFontInfo(w->font()).pixelSize());
        if (prop == "description")
            return w->accessibleDescription();
        if (prop == "enabled")
            return boolText(!w->testAttribute(Qt::WA_ForceDisabled));
        if (prop == "checked") {
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                return boolText(b->isChecked());
            return std::nullopt;
        }
        if (prop == "left" || prop == "top" || prop == "width" || prop == "height") {
            // Labels on a canvas report the canvas units of their top-left corner.
            if (auto *canvas = qobject_cast<Canvas *>(w->parentWidget()); canvas && (prop == "left" || prop == "top")) {
                const double v = w->property(prop == "left" ? "canvasX" : "canvasY").toDouble();
                return QString::fromStdString(formatNumber(v).value_or("0"));
            }
            const TwipRect t = twipsOf(w);
            const double v = prop == "left" ? t.left : prop == "top" ? t.top : prop == "width" ? t.width : t.height;
            return QString::number(int(v));
        }
        return std::nullopt;
    }

    static bool isProperty(const QString &p)
    {
        static const QStringList props = {"text", "visible", "enabled", "checked", "left", "top", "width", "height",
            "open", "tooltip", "scale", "rows", "current", "gridvalues", "focus", "description", "status", "fontsize"};
        return props.contains(p);
    }

    // The cells of a list's or table's current row, separated by tabs; empty
    // when no row is current.
    static QString currentRowText(QAbstractItemView *v)
    {
        const QModelIndex current = v->currentIndex();
        if (!v->model() || !current.isValid())
            return QString();
        QStringList cells;
        for (int c = 0; c < v->model()->columnCount(); ++c)
            cells << v->model()->index(current.row(), c).data().toString();
        return cells.join('\t');
    }

    void click(QWidget *w, const QString &name)
    {
        if (!w->isVisible())
            return;
        // A control below the fold of a scrolled panel is scrolled to first, as the user would.
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p))
                area->ensureWidgetVisible(w);
        QPoint local = w->rect().center();
        if (name == "Form6.Picture1")
            local = QPoint(8, 8); // a point of the picture outside its labels
        // The click lands on whatever the user would hit at that spot.
        QWidget *top = w->window();
        const QPoint inTop = w->mapTo(top, local);
        QWidget *target = top->childAt(inTop);
        if (!target)
            target = top;
        const QPoint pos = target->mapFrom(top, inTop);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
    }

    bool execute(const QString &line)
    {
        const int sp = line.indexOf(' ');
        const QString cmd = sp < 0 ? line.trimmed() : line.left(sp);
        const QString rest = sp < 0 ? QString() : line.mid(sp + 1);
        const QStringList args = rest.split(' ', Qt::SkipEmptyParts);

        if (cmd == "click") {
            if (args.size() != 1 || !knownName(args[0]))
                return error("unknown name: " + rest);
            if (QWidget *w = resolve(args[0]))
                click(w, args[0]);
            return true;
        }
        if (cmd == "type" || cmd == "paste" || cmd == "paste-long") {
            const int sp2 = rest.indexOf(' ');
            const QString name = sp2 < 0 ? rest : rest.left(sp2);
            QString text = sp2 < 0 ? QString() : rest.mid(sp2 + 1);
            // A paste takes escapes (\r, \n, \t, \s) as clipboards carry them.
            if (cmd == "paste")
                text = unescape(text);
            if (cmd == "paste-long") {
                // paste-long NAME HEAD FILL COUNT TAIL: HEAD, COUNT times FILL, TAIL.
                const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
                bool ok = false;
                const int count = parts.size() == 4 ? parts[2].toInt(&ok) : 0;
                if (!ok || count < 0 || count > 10000000)
                    return error("usage: paste-long NAME HEAD FILL COUNT TAIL");
                text = parts[0] + parts[1].repeated(count) + parts[3];
            }
            if (!knownName(name))
                return error("unknown name: " + name);
            auto *e = qobject_cast<QLineEdit *>(resolve(name));
            auto *combo = qobject_cast<QComboBox *>(resolve(name));
            auto *spin = qobject_cast<QAbstractSpinBox *>(resolve(name));
            // A list that takes no typing: the entry with that text is chosen.
            if (combo && !combo->isEditable()) {
                const int index = combo->findText(text);
                if (index < 0)
                    return error("no entry \"" + text + "\" in " + name);
                if (combo->isEnabled() && combo->isVisible())
                    combo->setCurrentIndex(index);
                return true;
            }
            // A slider takes the position typed (as the keys would move it there).
            if (auto *slider = qobject_cast<QAbstractSlider *>(resolve(name))) {
                bool ok = false;
                const int value = text.trimmed().toInt(&ok);
                if (!ok)
                    return error("not a whole number: " + text);
                if (slider->isEnabled() && slider->isVisible())
                    slider->setValue(value);
                return true;
            }
            if (combo)
                e = combo->lineEdit();
            if (spin)
                e = spin->findChild<QLineEdit *>();
            if (!e)
                return error("not a text box: " + name);
            if (!e->isEnabled() || !e->isVisible())
                return true;
            if (cmd != "type") {
                e->selectAll();
                e->insert(text);
            } else {
                e->clear();
                QTest::keyClicks(e, text);
            }
            // A spin box takes its text as a value on Enter, as the user does.
            if (spin)
                QTest::keyClick(e, Qt::Key_Return);
            return true;
        }
        if (cmd == "select") {
            // select WINDOW.CONTROL ITEM: a tab by its caption, or a row of a
            // list or table by its number (from 1), as a click on it does.
            const int sp2 = rest.indexOf(' ');
            const QString name = sp2 < 0 ? rest : rest.left(sp2);
            const QString item = sp2 < 0 ? QString() : rest.mid(sp2 + 1);
            if (!knownName(name))
                return error("unknown name: " + name);
            QWidget *w = resolve(name);
            if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
                int index = -1;
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->tabText(i).remove('&') == item)
                        index = i;
                if (index < 0)
                    return error("no tab \"" + item + "\" in " + name);
                if (tabs->isEnabled() && tabs->isVisible() && tabs->isTabEnabled(index))
                    tabs->setCurrentIndex(index);
                return true;
            }
            if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
                bool ok = false;
                const int row = item.toInt(&ok);
                if (!ok || row < 1)
                    return error("usage: select " + name + " ROW (a row number from 1)");
                if (!view->isEnabled() || !view->isVisible() || !view->model() || row > view->model()->rowCount())
                    return true;
                view->setCurrentIndex(view->model()->index(row - 1, 0));
                view->selectionModel()->select(view->currentIndex(),
                    QItemSelectionModel::ClearAndSelect
                        | (view->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                                      : QItemSelectionModel::NoUpdate));
                return true;
            }
            if (!w)
                return error("not open: " + name);
            return error("not a tab widget, list or table: " + name);
        }
        if (cmd == "move" || cmd == "press") {
            QString name = "Form1.Picture1";
            QStringList a = args;
            if (a.size() == 3) {
                name = a.takeFirst();
            }
            if (a.size() != 2)
                return error("usage: " + cmd + " [WINDOW.CONTROL] X Y");
            auto x = parseNumber(a[0].toStdString()), y = parseNumber(a[1].toStdString());
            if (!x || !y)
                return error("not a coordinate: " + rest);
            if (!knownName(name))
                return error("unknown name: " + name);
            if (auto *chart = qobject_cast<SmithChartView *>(resolve(name))) {
                // The design window's chart: X and Y are the real and imaginary parts of Γ there.
                if (!chart->isEnabled() || !chart->isVisible())
                    return true;
                const QPointF at = chart->transform().toDevice({*x, *y});
                if (cmd == "move") {
                    // Straight to the chart: QTest's move goes through the cursor, which finds
                    // whichever top-level window the offscreen platform has at that place.
                    QMouseEvent moved(QEvent::MouseMove, QPointF(at.toPoint()),
                        chart->mapToGlobal(QPointF(at.toPoint())), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(chart, &moved);
                } else {
                    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, at.toPoint());
                    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, at.toPoint());
                }
                return true;
            }
            auto *canvas = qobject_cast<Canvas *>(resolve(name));
            if (!canvas)
                return error("not a picture box: " + name);
            if (!canvas->isEnabled() || !canvas->isVisible())
                return true;
            const QPointF logical = canvas->screenToLogical(QPointF(*x, *y));
            if (cmd == "move") {
                canvas->deliverMove(logical);
            } else {
                canvas->deliverPress(logical, Qt::LeftButton);
                canvas->deliverRelease(logical, Qt::LeftButton);
            }
            return true;
        }
        if (cmd == "key") {
            // key NAME KEYS: KEYS as a key sequence's text (Right, Shift+Left, Space, Ctrl+=).
            if (args.size() != 2)
                return error("usage: key NAME KEYS");
            if (!knownName(args[0]))
                return error("unknown name: " + args[0]);
            const QKeySequence keys(args[1]);
            if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown)
                return error("not a key: " + args[1]);
            QWidget *w = resolve(args[0]);
            if (!w)
                return error("unknown name: " + args[0]);
            // What the user cannot reach takes nothing: a hidden or disabled control.
            if (!w->isVisible() || !w->isEnabled())
                return true;
            QPointer<QWidget> target = w;
            for (int i = 0; i < keys.count() && target; ++i)
                QTest::keyClick(target, keys[i].key(), keys[i].keyboardModifiers());
            return true;
        }
        if (cmd == "focus-key") {
            // focus-key WINDOW KEYS: the keys go to whatever has the window's focus, as the keyboard's do.
            if (args.size() != 2)
                return error("usage: focus-key WINDOW KEYS");
            if (!isWindowName(args[0]))
                return error("not a window: " + args[0]);
            const QKeySequence keys(args[1]);
            if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown)
                return error("not a key: " + args[1]);
            QWidget *w = window(args[0]);
            if (!w || !w->isVisible() || !w->isEnabled())
                return true;
            for (int i = 0; i < keys.count(); ++i) {
                QWidget *target = w->focusWidget() ? w->focusWidget() : w;
                QTest::keyClick(target, keys[i].key(), keys[i].keyboardModifiers());
            }
            return true;
        }
        if (cmd == "trigger") {
            // trigger WINDOW.ACTION [FILE]: FILE answers the file dialog the action would show.
            const int sp2 = rest.indexOf(' ');
            const QString name = (sp2 < 0 ? rest : rest.left(sp2)).trimmed();
            const QString file = sp2 < 0 ? QString() : rest.mid(sp2 + 1).trimmed();
            if (!knownName(name) || !name.contains('.'))
                return error("unknown name: " + name);
            QWidget *w = window(name.section('.', 0, 0));
            QAction *a = action(name);
            if (!a)
                return error("not an action: " + name);
            // What the user cannot reach does nothing: a disabled window or action.
            if (!w->isVisible() || !w->isEnabled() || !a->isEnabled())
                return true;
            if (!file.isEmpty())
                smith::testing::answeringPrompter().setNextFile(filePath(file));
            // A checkable action toggles; one of an exclusive group is chosen as
            // from its menu (choosing the chosen one again changes nothing).
            const QActionGroup *group = a->actionGroup();
            if (a->isCheckable() && !(group && group->isExclusive()))
                a->toggle();
            else
                a->trigger();
            smith::testing::answeringPrompter().clearNextFile();
            // A window that reads a file in the background says so while it
            // reads: the next command sees the file read (a minute at most).
            QPointer<QWidget> reading(w);
            QElapsedTimer clock;
            clock.start();
            while (reading && reading->property("busy").toBool() && clock.elapsed() < 60000)
                QTest::qWait(5);
            return true;
        }
        if (cmd == "close") {
            if (args.size() != 1 || !isWindowName(args[0]))
                return error("unknown window: " + rest);
            if (QWidget *w = window(args[0]); w && w->isVisible())
                w->close();
            return true;
        }
        if (cmd == "get" || cmd == "expect") {
            QString name, prop = "text", value;
            const int sp2 = rest.indexOf(' ');
            name = sp2 < 0 ? rest : rest.left(sp2);
            QString tail = sp2 < 0 ? QString() : rest.mid(sp2 + 1);
            if (!knownName(name))
                return error("unknown name: " + name);
            if (cmd == "get") {
                if (!tail.isEmpty())
                    prop = tail.trimmed();
            } else {
                const int sp3 = tail.indexOf(' ');
                const QString first = sp3 < 0 ? tail : tail.left(sp3);
                if (sp3 >= 0 && isProperty(first)) {
                    prop = first;
                    value = tail.mid(sp3 + 1);
                } else {
                    value = tail;
                }
                value = unescape(value);
            }
            if (!isProperty(prop))
                return error("unknown property: " + prop);
            auto actual = property(name, prop);
            if (!actual)
                return error("unknown name or property: " + name + " " + prop);
            // A yes-or-no property is expected as 1 or 0, or as true or false.
            if ((prop == "checked" || prop == "enabled" || prop == "visible" || prop == "open" || prop == "gridvalues")
                && (value == "true" || value == "false"))
                value = value == "true" ? "1" : "0";
            if (cmd == "get") {
                std::printf("%s %s=%s\n", qPrintable(name), qPrintable(prop), qPrintable(escape(*actual)));
            } else if (*actual != value) {
                std::printf("line %d: %s %s is \"%s\", expected \"%s\"\n", m_line, qPrintable(name), qPrintable(prop),
                    qPrintable(escape(*actual)), qPrintable(escape(value)));
                m_failed = true;
            }
            std::fflush(stdout);
            return true;
        }
        if (cmd == "var" || cmd == "expectvar") {
            if (args.isEmpty())
                return error("usage: var NAME");
            for (const auto &v : m_app.form1()->lesson.variables()) {
                if (args[0] != v.name)
                    continue;
                const QString text = QString::fromStdString(formatNumber(v.value).value_or("?"));
                if (cmd == "var") {
                    std::printf("var %s=%s\n", v.name, qPrintable(text));
                } else if (args.size() < 2 || text != args[1]) {
                    std::printf("line %d: var %s is \"%s\", expected \"%s\"\n", m_line, v.name, qPrintable(text),
                        qPrintable(args.value(1)));
                    m_failed = true;
                }
                std::fflush(stdout);
                return true;
            }
            return error("unknown variable: " + args[0]);
        }
        if (cmd == "ops" || cmd == "expect-op" || cmd == "expect-no-op" || cmd == "expect-op-count") {
            // ops [WIN.CTRL]; expect-op [WIN.CTRL] LINE; expect-no-op [WIN.CTRL] LINE;
            // expect-op-count [WIN.CTRL] N PREFIX (lines that start with PREFIX).
            QString name = "Form1.Picture1";
            QString tail = rest;
            const QString first = rest.section(' ', 0, 0);
            if (first.contains('.') && isWindowName(first.section('.', 0, 0))) {
                name = first;
                tail = rest.section(' ', 1);
            }
            if (!knownName(name))
                return error("unknown name: " + name);
            auto *canvas = qobject_cast<Canvas *>(resolve(name));
            if (!canvas)
                return error("not a picture box: " + name);
            const QStringList lines = opLines(*canvas);
            if (cmd == "ops") {
                if (canvas->droppedOps())
                    std::printf("# %zu earlier operations dropped\n", canvas->droppedOps());
                for (const QString &l : lines)
                    std::printf("%s\n", qPrintable(l));
            } else if (cmd == "expect-op-count") {
                const QString n = tail.section(' ', 0, 0), prefix = tail.section(' ', 1);
                const auto count = lines.count()
                    - lines.filter(QRegularExpression("^(?!" + QRegularExpression::escape(prefix) + ")")).count();
                if (QString::number(count) != n) {
                    std::printf("line %d: %lld operations start with \"%s\", expected %s\n", m_line, (long long)count,
                        qPrintable(prefix), qPrintable(n));
                    m_failed = true;
                }
            } else {
                const bool found = lines.contains(tail);
                if (found != (cmd == "expect-op")) {
                    std::printf("line %d: operation \"%s\" %s\n", m_line, qPrintable(tail),
                        found ? "was drawn, expected none" : "was not drawn");
                    m_failed = true;
                }
            }
            std::fflush(stdout);
            return true;
        }
        if (cmd == "pixel" || cmd == "expect-pixel" || cmd == "shown-pixel" || cmd == "expect-shown-pixel") {
            // pixel [WIN.CTRL] X Y; expect-pixel [WIN.CTRL] X Y #RRGGBB: the drawing.
            // shown-pixel, expect-shown-pixel: the same spot as the user sees it.
            const bool shown = cmd.endsWith("shown-pixel");
            QString name = "Form1.Picture1";
            QStringList a = args;
            QString want;
            if (cmd.startsWith("expect") && !a.isEmpty())
                want = a.takeLast();
            if (a.size() == 3)
                name = a.takeFirst();
            if (a.size() != 2)
                return error("usage: " + cmd + " [WINDOW.CONTROL] X Y");
            auto x = parseNumber(a[0].toStdString()), y = parseNumber(a[1].toStdString());
            if (!x || !y || !knownName(name))
                return error("bad pixel command: " + rest);
            auto *canvas = qobject_cast<Canvas *>(resolve(name));
            if (!canvas)
                return error("not a picture box: " + name);
            const QString got = (shown ? shownPixel(*canvas, *x, *y) : canvas->pixelAt(*x, *y)).name().toUpper();
            if (!cmd.startsWith("expect")) {
                std::printf("%s %s %s %s=%s\n", qPrintable(cmd), qPrintable(name), qPrintable(a[0]), qPrintable(a[1]),
                    qPrintable(got));
            } else if (got != want.toUpper()) {
                std::printf("line %d: %s %s %s is %s, expected %s\n", m_line, shown ? "shown pixel" : "pixel",
                    qPrintable(a[0]), qPrintable(a[1]), qPrintable(got), qPrintable(want));
                m_failed = true;
            }
            std::fflush(stdout);
            return true;
        }
        if (cmd == "clipboard") {
            // clipboard: each format the clipboard holds, with what it reads.
            const auto contents = clipboardContents();
            if (contents.isEmpty())
                std::printf("# the clipboard is empty\n");
            for (const auto &[format, value] : contents)
                std::printf("clipboard %s=%s\n", qPrintable(format), qPrintable(escape(value)));
            std::fflush(stdout);
            return true;
        }
        if (cmd == "expect-clipboard" || cmd == "expect-no-clipboard") {
            // expect-clipboard FORMAT [VALUE]: the format is there (and reads
            // VALUE); expect-no-clipboard FORMAT: it is not.
            const int sp2 = rest.indexOf(' ');
            const QString format = sp2 < 0 ? rest.trimmed() : rest.left(sp2);
            if (format.isEmpty() || (cmd == "expect-no-clipboard" && sp2 >= 0))
                return error("usage: " + cmd + " FORMAT" + (cmd == "expect-clipboard" ? " [VALUE]" : ""));
            const auto actual = clipboardValue(format);
            if (cmd == "expect-no-clipboard") {
                if (actual) {
                    std::printf("line %d: the clipboard holds %s, expected none\n", m_line, qPrintable(format));
                    m_failed = true;
                }
            } else if (!actual) {
                std::printf("line %d: the clipboard holds no %s\n", m_line, qPrintable(format));
                m_failed = true;
            } else if (sp2 >= 0 && *actual != unescape(rest.mid(sp2 + 1))) {
                std::printf("line %d: the clipboard's %s is \"%s\", expected \"%s\"\n", m_line, qPrintable(format),
                    qPrintable(escape(*actual)), qPrintable(escape(unescape(rest.mid(sp2 + 1)))));
                m_failed = true;
            }
            std::fflush(stdout);
            return true;
        }
        if (cmd == "language") {
            if (args.size() != 1 || (args[0] != "en" && args[0] != "zh_CN"))
                return error("usage: language en|zh_CN");
            setInterfaceLanguage(args[0]);
            return true;
        }
        if (cmd == "snapshot") {
            if (args.size() != 2 || !isWindowName(args[0]))
                return error("usage: snapshot WINDOW FILE");
            QWidget *w = window(args[0]);
            if (!w)
                return error("window not open: " + args[0]);
            // A window's own area: the main window's without its menu bar.
            const int top = topBarHeight(w);
            if (!w->grab(QRect(0, top, w->width(), w->height() - top)).save(args[1]))
                return error("cannot write " + args[1]);
            return true;
        }
        return error("unknown command: " + cmd);
    }

    // The colour the user sees at the point (x, y) of the picture's current
    // frame: the widget as it shows, with what lies over the drawing (the
    // values of the grid, marker labels, the focus frame).
    static QColor shownPixel(Canvas &canvas, double x, double y)
    {
        const QImage shown = canvas.grab().toImage();
        const QPointF p = canvas.toPixel(x, y) * shown.devicePixelRatio();
        if (!(p.x() >= 0 && p.x() < shown.width() && p.y() >= 0 && p.y() < shown.height()))
            return canvas.backColor();
        return QColor::fromRgb(shown.pixel(pixelIndex(p.x()), pixelIndex(p.y())));
    }

    // A file named in a scenario: "tmp/NAME" lies in the run's own temporary
    // folder, another relative name beside the scenario file.
    QString filePath(const QString &name) const
    {
        if (name.startsWith("tmp/"))
            return QDir(m_temporary).filePath(name.mid(4));
        return QDir(m_base).filePath(name);
    }

    App &m_app;
    QString m_base;
    QString m_temporary;
    int m_line = 0;
    bool m_failed = false;
};

} // namespace

int main(int argc, char **argv)
{
    smith::testing::quietQtMessages();
    smith::testing::offscreenByDefault();
    // --settings DIR: the settings live in DIR (given again, a second run
    // finds what the first one kept) instead of a fresh folder.
    QString settingsDir;
    if (argc > 2 && qstrcmp(argv[1], "--settings") == 0) {
        settingsDir = QString::fromLocal8Bit(argv[2]);
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // No scenario reads or writes the user's settings or data: both live in a
    // fresh folder for the run, and the design window asks no questions (it
    // takes the answer that loses nothing of the run: discard, recover).
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsDir.isEmpty() ? home.filePath("config") : settingsDir));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    // The settings files are checked where this run has them.
    smith::setApplicationIdentity();
    App app;
    app.setPrompter(&smith::testing::answeringPrompter());
    app.start();
    QCoreApplication::processEvents();

    QFile file;
    QTextStream in;
    if (argc > 1) {
        file.setFileName(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 2;
        }
        in.setDevice(&file);
    } else {
        file.open(stdin, QIODevice::ReadOnly | QIODevice::Text);
        in.setDevice(&file);
    }
    in.setEncoding(QStringConverter::Utf8);
    QDir(home.path()).mkpath("files");
    Runner runner(app, argc > 1 ? QFileInfo(file.fileName()).absolutePath() : QDir::currentPath(),
        QDir(home.path()).filePath("files"));
    return runner.run(in);
}
