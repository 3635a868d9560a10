// A fuzzer of user actions: seeded random typing into every text box, clicks on
// every button, option and label, pointer moves and presses over the canvases,
// opening and closing of the secondary windows and resets, all on the real
// windows (a button now and then pressed several times in a row, as a student
// steps through a procedure), with the program's invariants checked after
// every action:
//   - the program is alive and has not ended;
//   - every text box shows what the user typed or a number in the general
//     numeric form; every label, button and window caption shows a caption of
//     the program or such a number (never nan, inf or a garbled number);
//   - Form1 is enabled exactly when no secondary window is open, and at most
//     one secondary window is open;
//   - ct in 0..6, Cc in 0..5, moud and res in {0, 1};
//   - the canvas record stays within its cap, drops its oldest operations only
//     once full, and keeps what it recorded between two looks unless cleared;
//     the resident memory stops growing once the program has warmed up (measured
//     with the design and practice windows closed, which give back what they hold).
//
// Among the user's input: numbers near the limits of a double, pastes with line
// endings and pastes longer than a field takes, storms of one window opened
// and closed many times in a row.
//
// Now and then the matching-design window is driven too (opened from Form1's
// actionDesign, beside it, not one of its secondary windows): elements added
// from its toolbar and removed, good and bad text typed into its spin boxes
// and lists, nodes and the background dragged on its chart, the wheel, the
// frequency marker, undo and redo, valid and damaged design files opened, and
// the window closed over unsaved changes (it runs unattended: no question is
// shown, the changes are discarded). Its invariants: every cell of the node
// table is a number, a complex number, "∞" or "—" in the window's own form,
// and no text of the window shows nan or inf. The design files include
// frequencies a hair's breadth apart and at the ends of a double, names by
// the thousand, lines about the readers' 1 MB limit, measured loads missing,
// damaged or a pipe, and a pipe for a design file.
//
// Now and then the practice window is driven as well (opened from Form1's
// actionPractice, beside it like the design window): numbers and anything at
// all typed into its answer fields, element kinds and the impossible box
// chosen, checks, hints, the problems stepped through, sets drawn with random
// topics, counts and seeds, sound and damaged set files opened, answers saved,
// reports exported, clicks and drags on its chart, the window closed. Its
// invariants: no text of the window shows nan or inf, the feedback is empty or
// begins with ✓ or ✗, and the score counts no more than the set holds.
//
// Now and then what a crash and a new start leave is played too: a recovery
// file of some kind (sound, damaged, empty, its measured load gone, a pipe or
// there, a lock left by a process of this very id) is put in the recovery
// folder and the design window opened again, which offers it (unattended:
// it is taken); and a settings file of some kind (damaged, a window saved at
// 16384 × 16384, thousands of recent files, a pipe in the settings file's
// place or the organisation's, a folder in its lock's) is put in place and
// read as a start reads it. Their invariants: the program goes on (nothing
// waits for ever), a damaged recovery file is gone without a question, no
// other process's file is left once the offer is decided, the main window
// fits the screen and the recent-files menu holds ten at most.
//
// smithchart-fuzz [--actions N] [--seed S] [--rss-slack-mb M] [--log] [--no-pixmap-cache] [--no-design]
// (--no-design leaves the design window alone, to tell its part from the rest)
// A failure prints the seed, the action number and the last actions; the same
// seed and count replay it exactly.
#include "answering_prompter.h"
#include "app.h"
#include "identity.h"
#include "canvas.h"
#include "designwindow.h"
#include "matchpanel.h"
#include "practicechart.h"
#include "practicewindow.h"
#include "smithchartview.h"
#include "form1.h"
#include "layout.h"
#include "quiet_qt.h"
#include "settings_keys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QPointer>
#include <QPixmapCache>
#include <QPushButton>
#include <QTabWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <deque>
#include <functional>
#include <random>
#include <sys/stat.h>

using namespace smith;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Captions the program writes at run time besides those of its layout tables.
const char *const kDynamicCaptions[] = {
    "开始", "下一步", "完成", "计算", "鼠标跟踪", "鼠标不跟踪", "", // buttons; an empty "+j" or waveform label
    "A点电阻", "A点电抗", "B点电阻", "B点电抗", "C点模", "C点幅角", "Z=0-", "Z=d-", "反射系数",
    "+j",         // layered dielectric
    "请输入数字", // tooltip of a field that does not hold a number
};

// Resident memory from /proc/self/status: "VmRSS", or its parts "RssAnon"
// (the heap and everything else the program allocates) and "RssFile" (mapped
// files: libraries and the font files, which grow as more glyphs are drawn).
long residentKb(const char *field = "RssAnon:")
{
    malloc_trim(0); // what the allocator holds free goes back first
    long kb = 0;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0)
                kb = std::atol(line + n);
        std::fclose(f);
    }
    return kb;
}

// The general numeric form: at most 15 significant digits, no trailing zeros,
// a capital E with a signed exponent of two or more digits, never -0.
bool generalForm(const QString &t)
{
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?$"));
    static const QRegularExpression exponent(QStringLiteral("^-?[1-9](\\.[0-9]*[1-9])?E[+-][0-9]{2,}$"));
    if (t == QLatin1String("-0") || !(plain.match(t).hasMatch() || exponent.match(t).hasMatch()))
        return false;
    QString digits = t;
    digits.remove('-');
    digits = digits.section('E', 0, 0).remove('.');
    while (digits.startsWith('0'))
        digits.remove(0, 1);
    return digits.size() <= 15;
}

bool looksLikeGarbage(const QString &t)
{
    return t.contains(QLatin1String("nan"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("inf"), Qt::CaseInsensitive) || t.contains(QLatin1String("#"));
}

class Fuzzer
{
public:
    Fuzzer(App &app, quint64 seed, bool log)
        : m_app(app)
        , m_rng(seed)
        , m_seed(seed)
        , m_log(log)
    {
        learnMainCaptions();
        QObject::connect(&m_app, &App::ending, [this] { m_ended = true; });
        writeDesignFiles();
        writePracticeFiles();
    }

    bool run(long actions, long rssSlackKb)
    {
        QElapsedTimer timer;
        timer.start();
        const long warmup = std::min<long>(actions / 2, std::max<long>(5000, actions / 10));
        for (m_action = 1; m_action <= actions; ++m_action) {
            if (!act())
                return false;
            settle();
            if (!check())
                return false;
            if (m_action == warmup)
                m_rssWarm = closedResidentKb();
            if (m_action % 1000 == 0) {
                const long rss = residentKb();
                m_rssPeak = std::max(m_rssPeak, rss);
                if (m_log)
                    std::printf(
                        "%ld actions, %.1f s, resident %ld kB (anonymous %ld kB, files %ld kB), heap in use %zu kB, "
                        "%lld widgets\n",
                        m_action, timer.elapsed() / 1000.0, residentKb("VmRSS:"), rss, residentKb("RssFile:"),
                        size_t(mallinfo2().uordblks + mallinfo2().hblkhd) / 1024,
                        (long long)QApplication::allWidgets().size());
            }
        }
        const long rssEnd = closedResidentKb();
        m_rssPeak = std::max(m_rssPeak, rssEnd);
        std::printf(
            "fuzz: seed %llu, %ld actions in %.1f s: %ld typed, %ld clicks, %ld moves, %ld presses, %ld windows "
            "opened, %ld closed, %ld resets; %ld actions in the design window, opened %ld times; %ld recovery "
            "files, %ld settings files, %ld language switches\n",
            (unsigned long long)m_seed, actions, timer.elapsed() / 1000.0, m_count[Type], m_count[Click], m_count[Move],
            m_count[Press], m_opened, m_count[Close], m_count[Reset], m_count[DesignStep], m_designOpened,
            m_count[Recovery], m_count[Settings], m_languageSwitches);
        std::printf(
            "fuzz: anonymous resident memory %ld kB after warm-up (action %ld), %ld kB at the end, peak %ld kB; "
            "all resident memory %ld kB at the end\n",
            m_rssWarm, warmup, rssEnd, m_rssPeak, residentKb("VmRSS:"));
        if (!kSanitized && m_rssWarm > 0 && rssEnd - m_rssWarm > rssSlackKb) {
            std::printf("FAIL: anonymous resident memory grew by %ld kB after warm-up (allowed %ld kB)\n",
                rssEnd - m_rssWarm, rssSlackKb);
            return false;
        }
        std::printf("fuzz: no failures\n");
        return true;
    }

private:
    enum Kind { Type, Click, Move, Press, Open, Close, Reset, DesignStep, Recovery, Settings, Kinds };

    // ---- random choices ----
    int below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(m_rng)); }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_rng); }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <class T> T pick(const QList<T> &v) { return v.at(below(int(v.size()))); }

    QString randomNumberText()
    {
        double v;
        switch (below(6)) {
        case 0:
            v = uniform(-2, 2);
            break;
        case 1:
            v = uniform(0, 1);
            break;
        case 2:
            v = std::pow(10.0, uniform(-30, 30)) * (chance(0.5) ? 1 : -1);
            break;
        case 3:
            v = std::pow(10.0, uniform(-320, 308)) * (chance(0.3) ? -1 : 1);
            break;
        case 4:
            v = below(21) - 10;
            break;
        default:
            v = uniform(-8, 8);
            break;
        }
        const int digits = 1 + below(18);
        switch (below(3)) {
        case 0:
            return QString::number(v, 'g', digits);
        case 1:
            return QString::number(v, 'e', digits).toUpper();
        default:
            return QString::number(v, 'f', std::min(digits, 12));
        }
    }

    QString randomText()
    {
        static const QStringList specials = {"", ".", "-", "+", "-.", "+.", "e", "E5", "1e", "1e+", "1e999", "-1e999",
            "1e-999", "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "0x10", "1,5", " 1 ", "\t2", "１", "一", "0",
            "-0", "0.0", "1", "-1", "0.5", "1e308", "-1e308", "1.7976931348623157e308", "4.9e-324",
            "2.2250738585072014e-308", "9999999999999999999999", "0.000000000000000000001", "1E+15", "abc", "1.2.3",
            "--1", "3.14159265358", "6.28318530716", "-6.28318530716", "2500", "0.25", "0.125", "0.5236", "1.0472",
            "1.5", "-0.2", "1e-7", "5e-7", "0.999999999999", "1.0000000001", "  ", "1 2", "1e5e5", "٣", "1_000",
            "1'000", "0b1", "∞", "−1", "¼",
            // Near the limits of a double: angles around 2^52, magnitudes whose
            // squares underflow or overflow.
            "4503599627370496", "-4503599627370496", "4503599627370495", "-4503599627370495", "1e15", "-1e15", "1e17",
            "-1.5e17", "1e20", "-1e300", "1e-160", "-1e-160", "3e-162", "1e-300", "1e200", "-1e200", "1e154", "1e-154",
            "1.4e-45", "3.4028235e38", "-3.4028235e38", "1.1754944e-38"};
        switch (below(12)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return pick(specials);
        case 10: {
            // What a spreadsheet cell gives: line endings around (now and then inside) a number.
            static const QStringList endings = {"\n", "\r\n", "\r", "\n\n"};
            const QString n = chance(0.5) ? pick(specials) : randomNumberText();
            switch (below(4)) {
            case 0:
                return n + pick(endings);
            case 1:
                return pick(endings) + n + pick(endings);
            case 2:
                return n.left(n.size() / 2) + pick(endings) + n.mid(n.size() / 2);
            default:
                return " " + n + "\t" + pick(endings);
            }
        }
        case 11: {
            // Now and then beyond the field's limit of 32,767 characters: cut,
            // it would read as another number. (Long pastes cost the text box
            // much time: they stay rare.)
            if (!chance(0.1))
                return randomNumberText();
            const int n = 32767 + below(8000);
            QString t = chance(0.5) ? QStringLiteral("0.") : QString();
            t += QString(n, QChar('0'));
            t += QChar('1' + below(9));
            return t;
        }
        case 4:
            return QString(1 + below(40), QChar('0' + below(10)));
        case 5: {
            // Huge: a long run of digits, or garbage up to the field's limit.
            QString s;
            const int n = chance(0.5) ? 400 + below(4000) : 32000 + below(1000);
            for (int i = 0; i < n; ++i)
                s += QChar(chance(0.9) ? '0' + below(10) : "-+.eE x"[below(7)]);
            return s;
        }
        default:
            return randomNumberText();
        }
    }

    // Keys for each character, as a keyboard with an input method sends them.
    static void keys(QWidget *w, const QString &text)
    {
        for (QChar c : text) {
            const bool ascii = c.unicode() >= 0x20 && c.unicode() < 0x7f;
            const Qt::Key key = c == '\t' ? Qt::Key_Tab : ascii ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, w, key, QString(c), Qt::NoModifier);
        }
    }

    // ---- windows and controls ----
    QList<QWidget *> secondaries() const
    {
        QList<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (w == m_app.form1() || w == m_app.form6() || !w->isVisible()
                || (type != Qt::Window && type != Qt::Dialog) || ownedByDesign(w))
                continue;
            out << w;
        }
        return out;
    }

    // The matching-design window opens beside Form1: it is not one of the
    // secondary windows of the hand-off, and has actions of its own here.
    static bool ownedByDesign(const QWidget *w)
    {
        for (; w; w = w->parentWidget())
            if (qobject_cast<const DesignWindow *>(w) || qobject_cast<const PracticeWindow *>(w))
                return true;
        return false;
    }

    QList<QWidget *> windows() const
    {
        QList<QWidget *> out{m_app.form1()};
        out << secondaries();
        return out;
    }

    static bool reachable(QWidget *w) { return w->isVisible() && w->width() > 0 && w->height() > 0; }

    // What the user hits at a point of a window.
    static QWidget *hitAt(QWidget *top, QPoint inTop)
    {
        QWidget *target = top->childAt(inTop);
        return target ? target : top;
    }

    void note(const QString &what)
    {
        m_history.push_back(QString::number(m_action) + ": " + what);
        if (m_history.size() > 40)
            m_history.pop_front();
    }

    static QString describe(QWidget *w)
    {
        QString name = w->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(w->metaObject()->className());
        if (!w->isWindow())
            return w->window()->objectName() + "." + name;
        return name;
    }

    // Learns the captions of a secondary window when it is first seen: every
    // text it shows then is its own, except anything that already looks broken.
    void learn(QWidget *w)
    {
        // Marked on the window itself: a closed window's address may come back for a new one.
        if (w->property("fuzzLearned").toBool())
            return;
        w->setProperty("fuzzLearned", true);
        auto add = [this](const QString &t) {
            if (!looksLikeGarbage(t))
                m_captions.insert(t);
        };
        add(w->windowTitle());
        for (QLabel *l : w->findChildren<QLabel *>())
            add(l->text());
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            add(b->text());
        for (QLineEdit *e : w->findChildren<QLineEdit *>())
            add(e->text());
        for (QComboBox *c : w->findChildren<QComboBox *>())
            for (int i = 0; i < c->count(); ++i)
                add(c->itemText(i));
    }

    // ---- actions ----
    bool act()
    {
        // A secondary window keeps the main window from taking input: the user
        // soon closes it again.
        if (!secondaries().isEmpty() && chance(0.15)) {
            closeWindow();
            return true;
        }
        // Stepping through a procedure: the same button pressed again, one
        // action a press, so the step counters are checked at every step.
        if (m_againLeft > 0) {
            --m_againLeft;
            if (m_again && reachable(m_again)) {
                ++m_count[Click];
                QWidget *top = m_again->window();
                clickAt(top, m_again->mapTo(top, m_again->rect().center()));
                return true;
            }
            m_againLeft = 0;
        }
        if (chance(0.025) && m_withDesign)
            return driveDesign();
        if (chance(0.02) && m_withDesign)
            return drivePractice();
        if (chance(0.0015) && m_withDesign)
            return startAgainWithRecovery();
        if (chance(0.001))
            return startAgainWithSettings();
        if (chance(0.003))
            return switchLanguage();
        const int r = below(100);
        if (r < 24)
            return typeText();
        if (r < 54)
            clickSomething();
        else if (r < 80)
            movePointer();
        else if (r < 88)
            pressCanvas();
        else if (r < 93)
            openWindow();
        else if (r < 94)
            windowStorm();
        else if (r < 98)
            closeWindow();
        else
            reset();
        return true;
    }

    // The main window's captions in the language shown: its table's and those
    // its state chooses (each as it stands and as translated).
    void learnMainCaptions()
    {
        auto add = [this](const char *text) {
            m_captions.insert(QString::fromUtf8(text));
            m_captions.insert(QCoreApplication::translate("Form1", text));
        };
        for (const LayoutRow &s : form1Layout())
            if (s.text)
                add(s.text);
        for (const char *c : kDynamicCaptions)
            add(c);
        m_captions.insert(m_app.form1()->windowTitle());
    }

    // The other language from the main window's menu, whatever is open: every
    // window puts its texts into it at once, and its captions are learned
    // again in that language.
    bool switchLanguage()
    {
        Form1 *f = m_app.form1();
        if (!f->isEnabled())
            return true;
        const char *name = englishInterface() ? "actionChinese" : "actionEnglish";
        if (QAction *a = f->findChild<QAction *>(QLatin1String(name))) {
            a->trigger();
            ++m_languageSwitches;
            settle();
        }
        learnMainCaptions();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->property("fuzzLearned").toBool()) {
                w->setProperty("fuzzLearned", false);
                learn(w);
            }
        return true;
    }

    // One user edit, applied to the box and to a plain box beside it that has no
    // program behind it. Where the two differ the program rewrote the text (the
    // modulus clamp does, at once): the rewrite must be a number or a caption,
    // and the user goes on typing from what it shows.
    bool edit(QLineEdit *e, QLineEdit &shadow, const std::function<void(QLineEdit *)> &op)
    {
        const bool enabled = e->isEnabled();
        op(e);
        if (enabled)
            op(&shadow);
        if (e->text() != shadow.text()) {
            if (!shown(describe(e) + " (rewritten while typing)", e->text()))
                return false;
            shadow.setText(e->text());
            shadow.setCursorPosition(e->cursorPosition());
        }
        return true;
    }

    bool typeText()
    {
        QList<QLineEdit *> boxes;
        for (QWidget *w : windows())
            for (QLineEdit *e : w->findChildren<QLineEdit *>())
                if (reachable(e))
                    boxes << e;
        if (boxes.isEmpty())
            return true;
        QLineEdit *e = pick(boxes);
        const QString text = randomText();
        ++m_count[Type];
        QLineEdit shadow;
        shadow.setMaxLength(e->maxLength());
        shadow.setText(e->text());
        shadow.setCursorPosition(e->cursorPosition());
        const int mode = text.size() > 200 ? 1 : below(4);
        bool ok = true;
        auto typeEach = [&](const QString &t) {
            for (int i = 0; ok && i < t.size(); ++i)
                ok = edit(e, shadow, [&](QLineEdit *box) { keys(box, t.mid(i, 1)); });
        };
        if (mode == 0) { // select all and type over it
            note(QString("type %1 \"%2\"").arg(describe(e), text.left(60)));
            ok = edit(e, shadow, [](QLineEdit *box) { box->selectAll(); });
            typeEach(text);
        } else if (mode == 1) { // paste over everything
            note(QString("paste %1 \"%2\" (%3 characters)").arg(describe(e), text.left(60)).arg(text.size()));
            if (!e->isEnabled())
                return true;
            ok = edit(e, shadow, [&](QLineEdit *box) {
                box->selectAll();
                box->insert(text);
            });
        } else if (mode == 2) { // type at the end
            note(QString("type at end %1 \"%2\"").arg(describe(e), text.left(20)));
            ok = edit(e, shadow, [](QLineEdit *box) { box->end(false); });
            typeEach(text.left(20));
        } else { // backspace a few characters
            const int n = 1 + below(4);
            note(QString("backspace %1 x%2").arg(describe(e)).arg(n));
            ok = edit(e, shadow, [](QLineEdit *box) { box->end(false); });
            for (int i = 0; ok && i < n; ++i)
                ok = edit(e, shadow, [](QLineEdit *box) { QTest::keyClick(box, Qt::Key_Backspace); });
        }
        e->setProperty("fuzzTyped", shadow.text());
        // A text box keeps an undo step for every key until its text is set; the
        // user here never undoes, so the steps are dropped (setting the same text
        // again raises no change) and the memory check sees the program alone.
        if (ok && e->text() == shadow.text())
            e->setText(e->text());
        return ok;
    }

    void clickAt(QWidget *top, QPoint inTop, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget *target = hitAt(top, inTop);
        if (target == m_app.form1()->Command4)
            return; // "退出" ends the program at once
        note(QString("click %1 at %2,%3").arg(describe(target)).arg(inTop.x()).arg(inTop.y()));
        // A button with a menu (the menu bar's » when its menus do not fit) opens
        // it and waits in the menu's own loop: the user looks and closes it.
        QTimer::singleShot(0, qApp, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        QTest::mouseClick(target, button, Qt::NoModifier, target->mapFrom(top, inTop));
    }

    void clickSomething()
    {
        QList<QWidget *> targets;
        for (QWidget *w : windows()) {
            for (QWidget *c : w->findChildren<QWidget *>())
                if (reachable(c) && (qobject_cast<QAbstractButton *>(c) || qobject_cast<QLabel *>(c)))
                    targets << c;
            targets << w;
        }
        QWidget *c = pick(targets);
        ++m_count[Click];
        QWidget *top = c->window();
        const QPoint local = chance(0.5) ? c->rect().center()
                                         : QPoint(below(std::max(1, c->width())), below(std::max(1, c->height())));
        clickAt(top, c->mapTo(top, local));
        if (qobject_cast<QPushButton *>(c) && chance(0.1)) {
            m_again = c;
            m_againLeft = 1 + below(8);
        }
    }

    QList<Canvas *> canvases() const
    {
        QList<Canvas *> out;
        for (QWidget *w : windows())
            for (Canvas *c : w->findChildren<Canvas *>())
                if (reachable(c))
                    out << c;
        return out;
    }

    QPointF specialLogical()
    {
        const double a = uniform(0, 2 * M_PI);
        switch (below(9)) {
        case 0:
            return {2500, 2500};
        case 1:
            return {2500, uniform(0, 5000)};
        case 2:
            return {uniform(0, 5000), 2500};
        case 3:
            return {5000, 2500};
        case 4:
            return {0, 2500};
        case 5:
            return {2500 + 2500 * std::cos(a), 2500 - 2500 * std::sin(a)};
        case 6:
            return {2500 + 2500.001 * std::cos(a), 2500 - 2500.001 * std::sin(a)};
        case 7:
            return {2500 + uniform(-1e-9, 1e-9), 2500 + uniform(-1e-9, 1e-9)};
        default:
            return {uniform(-1e6, 1e6), uniform(-1e6, 1e6)};
        }
    }

    void movePointer()
    {
        const auto list = canvases();
        if (list.isEmpty())
            return;
        // Mostly the chart; now and then a canvas of a secondary window.
        Canvas *c = list.size() > 1 && chance(0.3) ? pick(list) : list.first();
        const int burst = chance(0.3) ? 1 + below(60) : 1;
        note(QString("%1 moves over %2").arg(burst).arg(describe(c)));
        for (int i = 0; i < burst; ++i) {
            ++m_count[Move];
            if (chance(0.15)) {
                // The pointer exactly on a point of the frame that matters.
                if (c->isEnabled())
                    c->deliverMove(specialLogical());
            } else {
                const QPointF pos(uniform(-5, c->width() + 5), uniform(-5, c->height() + 5));
                QMouseEvent e(QEvent::MouseMove, pos, c->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(c, &e);
            }
        }
    }

    void pressCanvas()
    {
        const auto list = canvases();
        if (list.isEmpty())
            return;
        Canvas *c = pick(list);
        ++m_count[Press];
        const Qt::MouseButton button = chance(0.8) ? Qt::LeftButton : chance(0.5) ? Qt::RightButton : Qt::MiddleButton;
        const QPoint pos(below(std::max(1, c->width())), below(std::max(1, c->height())));
        note(QString("press %1 at %2,%3").arg(describe(c)).arg(pos.x()).arg(pos.y()));
        QTest::mouseClick(c, button, Qt::NoModifier, pos);
    }

    void openWindow()
    {
        Form1 &f = *m_app.form1();
        const QList<QPushButton *> openers = {f.Command3, f.Command9, f.Command12, f.Command6, f.Command15, f.Command8};
        QPushButton *b = pick(openers);
        const int before = int(secondaries().size());
        clickAt(&f, b->mapTo(&f, b->rect().center()));
        settle();
        if (secondaries().size() > before)
            ++m_opened;
    }

    // One window opened and closed many times in a row, as an impatient user
    // (or a stuck key) does: memory must not grow with it.
    void windowStorm()
    {
        Form1 &f = *m_app.form1();
        if (!secondaries().isEmpty())
            return;
        const QList<QPushButton *> openers = {f.Command3, f.Command9, f.Command12, f.Command6};
        QPushButton *b = pick(openers);
        // The links window starts a web engine page each time: fewer of those.
        const int n = b == f.Command12 ? 1 + below(2) : 3 + below(25);
        note(QString("storm: %1 x%2").arg(describe(b)).arg(n));
        for (int i = 0; i < n; ++i) {
            clickAt(&f, b->mapTo(&f, b->rect().center()));
            settle();
            const auto open = secondaries();
            if (open.isEmpty())
                break;
            ++m_opened;
            ++m_count[Close];
            for (QWidget *w : open)
                w->close();
            settle();
        }
    }

    void closeWindow()
    {
        ++m_count[Close];
        const auto open = secondaries();
        if (open.isEmpty() || chance(0.1)) {
            // The main window's close box while a secondary window is open is ignored;
            // with none open it would end the program like "退出".
            if (!open.isEmpty()) {
                note("close Form1 (a secondary window is open)");
                m_app.form1()->close();
            }
            return;
        }
        QWidget *w = pick(open);
        note("close " + describe(w));
        w->close();
    }

    void reset()
    {
        ++m_count[Reset];
        Form1 &f = *m_app.form1();
        clickAt(&f, f.Command13->mapTo(&f, f.Command13->rect().center()));
    }

    // The memory kept, measured alike each time: with the design and practice
    // windows closed (each holds tens of megabytes while it is open, its fonts
    // and pictures, all given back when it closes), so that a growth is a leak.
    long closedResidentKb()
    {
        for (QWidget *w :
            {static_cast<QWidget *>(m_app.designWindow()), static_cast<QWidget *>(m_app.practiceWindow())})
            if (w && w->isVisible()) {
                note(QString("close %1 to measure").arg(w->objectName()));
                w->close();
            }
        settle();
        return residentKb();
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- the matching-design window ----
    DesignWindow *openDesign() const
    {
        DesignWindow *d = m_app.designWindow();
        return d && d->isVisible() ? d : nullptr;
    }

    // Text for an engineering spin box: mostly what a student types ("4.7p",
    // "12 nH", "50"), now and then anything at all.
    QString designText()
    {
        static const QStringList suffixes = {"", "", " ", "p", "n", "µ", "u", "m", "k", "M", "G", "T", "f", " Ω", "pF",
            "nH", " µH", "°", " λ", "mm", "Hz", "MHz", " GHz", "e", "E3"};
        if (chance(0.35))
            return randomText();
        return randomNumberText().left(12) + pick(suffixes);
    }

    // The files the fuzzer opens in the window: a sound design and damaged ones.
    void writeDesignFiles()
    {
        const QByteArray good = R"({"format": "smithchart-design", "version": 1, "z0": 50,
 "frequency": {"design": 1e8, "start": 5e7, "stop": 1.5e8, "points": 201},
 "load": {"r": 25, "x": -30},
 "elements": [{"kind": "series-l", "value": 1.2e-8}, {"kind": "shunt-c", "value": 4.7e-12},
  {"kind": "line", "z0": 50, "length": 0.125, "unit": "wavelength"},
  {"kind": "short-stub", "z0": 50, "length": 30, "unit": "degree"},
  {"kind": "line", "z0": 75, "length": 0.2, "unit": "m", "velocity": 0.66}]})";
        // Measured loads: sound, two frequencies a hair's breadth apart,
        // frequencies at the ends of a double, damaged, missing, a pipe.
        QByteArray sound = "# MHz S RI R 50\n";
        for (int i = 0; i <= 60; ++i)
            sound += QByteArray::number(50 + i * 2) + " 0.2 " + QByteArray::number(-0.3 + i * 0.01) + "\n";
        const QList<std::pair<const char *, QByteArray>> measured
            = {{"sound.s1p", sound}, {"near.s1p", QByteArray(sound).replace("\n52 ", "\n50.00000000001 ")},
                {"equal.s1p", QByteArray(sound).replace("\n52 ", "\n50 ")},
                {"extreme.s1p", "# Hz S RI R 50\n1e-300 0.1 0\n1e-299 0.1 0\n1.7976931348623157e308 0.1 0\n"},
                {"overflow.s1p", "# GHz S RI R 50\n1 0.1 0\n1e306 0.1 0\n"}, {"cut.s1p", sound.left(40)}};
        for (const auto &[name, text] : measured) {
            QFile f(m_files.filePath(QLatin1String(name)));
            if (f.open(QIODevice::WriteOnly))
                f.write(text);
        }
        ::mkfifo(QFile::encodeName(m_files.filePath(QStringLiteral("pipe.s1p"))).constData(), 0600);
        ::mkfifo(QFile::encodeName(m_files.filePath(QStringLiteral("pipe.json"))).constData(), 0600);
        const auto withLoad = [&good](const char *file) {
            return QByteArray(good).replace(R"("load": {"r": 25, "x": -30})",
                QByteArray(R"("load": {"touchstone": ")") + file + R"(", "port": 1})");
        };
        // Names by the thousand: unknown ones, one name many times over, many elements.
        QByteArray unknownNames, repeatedNames, manyElements;
        for (int i = 0; i < 3000; ++i) {
            unknownNames += "\"name" + QByteArray::number(i) + "\": " + QByteArray::number(i) + ", ";
            repeatedNames += "\"z0\": 50, ";
        }
        for (int i = 0; i < 300; ++i)
            manyElements += QByteArray(i ? ", " : "") + R"({"kind": "shunt-c", "value": 1e-13})";
        m_recoveryKinds = {{"sound", good}, {"damaged", good.left(good.size() / 2)}, {"empty", QByteArray()},
            {"measured", withLoad("sound.s1p")}, {"measured gone", withLoad("gone.s1p")},
            {"measured pipe", withLoad("pipe.s1p")}, {"measured near", withLoad("near.s1p")}};
        // A recovery file names its measured load by its whole path.
        for (auto &[kind, text] : m_recoveryKinds)
            text.replace("\"touchstone\": \"", "\"touchstone\": \"" + QFile::encodeName(m_files.path()) + "/");
        QList<QByteArray> files = {good, good.left(good.size() / 2), QByteArray("not json at all"), QByteArray(),
            QByteArray(good).replace("series-l", "series-x"), QByteArray(good).replace("1.2e-8", "-1"),
            QByteArray(good).replace("\"points\": 201", "\"points\": 1"), QByteArray(good).replace("1.5e8", "1e999"),
            QByteArray(good).replace("\"r\": 25", "\"r\": 0"), QByteArray(good).replace("\"x\": -30", "\"x\": \"-30\""),
            QByteArray("\xff\xfe\x00{", 4),
            // Frequencies a hair's breadth apart, and at the ends of what a design and a double take.
            QByteArray(good).replace("\"start\": 5e7, \"stop\": 1.5e8", "\"start\": 1e8, \"stop\": 1.00000000005e8"),
            QByteArray(good).replace("\"start\": 5e7, \"stop\": 1.5e8", "\"start\": 1e8, \"stop\": 1.0000000011e8"),
            QByteArray(good).replace("\"design\": 1e8, \"start\": 5e7, \"stop\": 1.5e8, \"points\": 201",
                "\"design\": 1e-3, \"start\": 1e-3, \"stop\": 1e15, \"points\": 2"),
            QByteArray(good).replace("\"design\": 1e8", "\"design\": 4.9e-324"),
            QByteArray(good).replace("1.5e8", "1.7976931348623157e308"),
            QByteArray(good).replace("\"design\": 1e8", "\"design\": 1.0000000000000002e15"),
            // Names by the thousand.
            QByteArray(good).replace("\"z0\": 50,", "\"z0\": 50, " + unknownNames),
            QByteArray(good).replace("\"z0\": 50,", repeatedNames),
            QByteArray(good).replace(R"({"kind": "series-l", "value": 1.2e-8})", manyElements),
            // Lines about the readers' limit of 1 MB.
            QByteArray(good).replace("\"z0\": 50,", "\"z0\": 50," + QByteArray(1048600, ' ')),
            QByteArray(good).replace("\"z0\": 50,", "\"z0\": 50," + QByteArray(1000000, ' ')),
            // Measured loads of every sort.
            withLoad("sound.s1p"), withLoad("near.s1p"), withLoad("equal.s1p"), withLoad("extreme.s1p"),
            withLoad("overflow.s1p"), withLoad("cut.s1p"), withLoad("gone.s1p"), withLoad("pipe.s1p")};
        // Amplifiers (version 2): devices stable and not, with noise data, damaged, measured.
        const QByteArray amplifier = R"({"format": "smithchart-design", "version": 2, "z0": 50,
 "frequency": {"design": 2e9, "start": 1.5e9, "stop": 2.5e9, "points": 51},
 "device": {"s11": [0.65, -95], "s21": [5, 115], "s12": [0.035, 40], "s22": [0.8, -35]},
 "input": [{"kind": "series-l", "value": 2e-9}], "output": []})";
        files << amplifier
              << QByteArray(amplifier).replace(
                     R"("s11": [0.65, -95], "s21": [5, 115], "s12": [0.035, 40], "s22": [0.8, -35]})",
                     R"("s11": [0.72, -116], "s21": [2.6, 76], "s12": [0.03, 57], "s22": [0.73, -54],
 "noise": {"nf_min_db": 1.6, "gamma_opt": [0.62, 100], "rn": 20}})")
              << QByteArray(amplifier).replace("[5, 115]", "[0, 115]")
              << QByteArray(amplifier).replace("[0.035, 40]", "[0, 0]")
              << QByteArray(amplifier).replace("[0.65, -95]", "[1e300, -95]")
              << QByteArray(amplifier).replace(
                     R"("s11": [0.65, -95], "s21": [5, 115], "s12": [0.035, 40], "s22": [0.8, -35]})",
                     R"("touchstone": "sound.s1p"})")
              << QByteArray(amplifier).replace(
                     R"("s11": [0.65, -95], "s21": [5, 115], "s12": [0.035, 40], "s22": [0.8, -35]})",
                     R"("touchstone": "device.s2p"})");
        {
            QFile device(m_files.filePath(QStringLiteral("device.s2p")));
            if (device.open(QIODevice::WriteOnly))
                device.write("# GHz S MA R 50\n1 0.6 -80 4.5 120 0.03 50 0.8 -30\n2 0.65 -95 5 115 0.035 40 0.8 -35\n"
                             "3 0.7 -110 4 105 0.04 35 0.78 -40\n! noise\n1.5 1.2 0.6 90 0.3\n2.5 1.6 0.5 120 0.4\n");
        }
        for (int i = 0; i < files.size(); ++i) {
            const QString path = m_files.filePath(QStringLiteral("design-%1.json").arg(i));
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(files[i]);
            m_designFiles << path;
        }
        m_designFiles << m_files.filePath(QStringLiteral("missing.json"))
                      << m_files.filePath(QStringLiteral("pipe.json"));
    }

    // ---- a new start: recovery files and settings files ----

    // Waits (a few seconds at most) for the design window's reads to end.
    static void waitForReads(DesignWindow *d)
    {
        for (int i = 0; d && i < 500 && (d->document()->readingMeasured() || d->document()->recovering()); ++i) {
            QTest::qWait(10);
        }
    }

    // The design window as a start finds it: closed (unattended, its changes
    // discarded) and opened again, which offers the recovery files left.
    DesignWindow *reopenDesign()
    {
        if (DesignWindow *d = openDesign()) {
            d->close();
            settle();
        }
        if (!m_app.form1()->isEnabled())
            return nullptr;
        if (QAction *a = m_app.form1()->findChild<QAction *>(QStringLiteral("actionDesign"))) {
            a->trigger();
            if (DesignWindow *opened = openDesign())
                opened->resize(820, 560);
            settle();
            ++m_designOpened;
        }
        DesignWindow *d = openDesign();
        waitForReads(d);
        settle();
        return d;
    }

    bool startAgainWithRecovery()
    {
        // Only when the window can be opened at once: one file a start is
        // offered (the others wait for the next one).
        if (!m_app.form1()->isEnabled())
            return true;
        ++m_count[Recovery];
        const QString folder = DesignDocument::recoveryFolder();
        QDir().mkpath(folder);
        const auto &[kind, text] = m_recoveryKinds.at(below(int(m_recoveryKinds.size())));
        const QString path = QDir(folder).filePath(QStringLiteral("design-%1-fuzz.json").arg(m_action));
        {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(text);
        }
        // Now and then with the lock a process of this very id left (PID 1 again, in a container).
        const bool sameId = chance(0.3);
        if (sameId) {
            QLockFile model(m_files.filePath(QStringLiteral("model.lock")));
            if (model.tryLock(0)) {
                QFile written(m_files.filePath(QStringLiteral("model.lock")));
                QFile left(path + QStringLiteral(".lock"));
                if (written.open(QIODevice::ReadOnly) && left.open(QIODevice::WriteOnly))
                    left.write(written.readAll());
            }
        }
        note(QString("recovery file, %1%2").arg(QLatin1String(kind), sameId ? ", lock of this process id" : ""));
        DesignWindow *d = reopenDesign();
        if (!d)
            return fail("the design window did not open");
        if (d->document()->readingMeasured() || d->document()->recovering())
            return fail("the recovered design's measured load was still being read after 5 s");
        const QString own = QFileInfo(d->document()->recoveryFile()).fileName();
        for (const QString &left : QDir(folder).entryList({QStringLiteral("design-*.json")}, QDir::Files))
            if (left != own)
                return fail("the recovery file " + left + " is left after the offer was decided");
        return checkDesign();
    }

    bool startAgainWithSettings()
    {
        ++m_count[Settings];
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const QString file = folder + QStringLiteral("/smithchart/smithchart.conf");
        const QString org = folder + QStringLiteral("/smithchart.conf");
        const auto clear = [&] {
            for (const QString &p : {file, file + QStringLiteral(".lock"), org}) {
                QDir(p).removeRecursively();
                QFile::remove(p);
            }
        };
        clear();
        QDir().mkpath(QFileInfo(file).absolutePath());
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        };
        static const char *const kinds[] = {"damaged", "huge window", "many recent files", "a pipe",
            "a folder for the lock", "the organisation's a pipe"};
        const int kind = below(int(std::size(kinds)));
        note(QString("settings file, %1").arg(QLatin1String(kinds[kind])));
        switch (kind) {
        case 0: {
            QByteArray garbage;
            for (int i = 0, n = below(5000); i < n; ++i)
                garbage += char(below(256));
            write(file, chance(0.5) ? "[Form1]\n" + garbage : garbage);
            break;
        }
        case 1: {
            QWidget big;
            big.resize(16384, 16384);
            QSettings huge(file, QSettings::IniFormat);
            huge.setValue(QLatin1String(settingsKeys::form1Geometry), QRect(0, 0, 16384, 16384));
            huge.setValue(QLatin1String(settingsKeys::form1Scale), 8.0);
            huge.setValue(QLatin1String(settingsKeys::designGeometry), big.saveGeometry());
            break;
        }
        case 2: {
            QStringList recent;
            for (int i = 0; i < 20000; ++i)
                recent << m_files.filePath(QStringLiteral("recent-%1.json").arg(i));
            QSettings(file, QSettings::IniFormat).setValue(QLatin1String(settingsKeys::designRecentFiles), recent);
            break;
        }
        case 3:
            ::mkfifo(QFile::encodeName(file).constData(), 0600);
            break;
        case 4:
            QDir().mkpath(file + QStringLiteral(".lock"));
            break;
        default:
            ::mkfifo(QFile::encodeName(org).constData(), 0600);
        }
        // What a start does: the files checked before anything reads them,
        // then the windows' settings read.
        checkSettingsFiles();
        Form1 *f = m_app.form1();
        f->restoreWindowSettings();
        settle();
        const QRect screen = f->screen()->availableGeometry();
        const QSize room = screen.size().expandedTo(f->minimumSize());
        if (f->width() > room.width() || f->height() > room.height())
            return fail(QString("Form1 is %1 × %2 after its settings were read, larger than the screen")
                            .arg(f->width())
                            .arg(f->height()));
        if (m_withDesign) {
            if (DesignWindow *d = reopenDesign()) {
                const QSize designRoom = screen.size().expandedTo(d->minimumSizeHint());
                if (d->width() > designRoom.width() || d->height() > designRoom.height())
                    return fail("the design window is larger than the screen after its settings were read");
                const auto *recent = d->findChild<QMenu *>(QStringLiteral("menuRecent"));
                if (recent && recent->actions().size() > 10)
                    return fail(QString("the recent-files menu holds %1 files").arg(recent->actions().size()));
            }
        }
        // Back as the run had it: the settings file in its place again.
        clear();
        checkSettingsFiles();
        f->restoreWindowSettings();
        settle();
        return checkDesign();
    }

    static void sendMouse(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    QPointF somewhereOn(QWidget *w)
    {
        if (chance(0.05))
            return {uniform(-1e6, 1e6), uniform(-1e6, 1e6)};
        return {uniform(-20, w->width() + 20), uniform(-20, w->height() + 20)};
    }

    void trigger(DesignWindow *d, const char *name)
    {
        if (QAction *a = d->findChild<QAction *>(QLatin1String(name))) {
            note(QString("Design.%1").arg(QLatin1String(name)));
            a->trigger();
        }
    }

    bool driveDesign()
    {
        ++m_count[DesignStep];
        DesignWindow *d = openDesign();
        if (!d) {
            // Opened from Form1, while it takes input.
            if (m_app.form1()->isEnabled()) {
                if (QAction *a = m_app.form1()->findChild<QAction *>(QStringLiteral("actionDesign"))) {
                    note("Form1.actionDesign");
                    a->trigger();
                    // Beside Form1 on a small screen: each redraw of the
                    // window costs the run less.
                    if (DesignWindow *opened = openDesign())
                        opened->resize(820, 560);
                    settle();
                    ++m_designOpened;
                }
            }
            return checkDesign();
        }
        const int r = below(100);
        if (r < 16) {
            QToolBar *bar = d->findChild<QToolBar *>(QStringLiteral("elementBar"));
            if (d->chainTable()->rowCount() >= 12 || !bar || bar->actions().isEmpty()) {
                d->document()->selectElement(below(std::max(1, d->chainTable()->rowCount())));
                trigger(d, "actionRemoveElement");
            } else {
                QAction *a = pick(bar->actions());
                note("Design add " + a->objectName());
                a->trigger();
            }
        } else if (r < 22) {
            if (d->chainTable()->rowCount() > 0)
                d->document()->selectElement(below(d->chainTable()->rowCount()));
            trigger(d, "actionRemoveElement");
        } else if (r < 46) {
            if (d->document()->isAmplifier())
                driveAmplifier(d);
            else
                typeIntoDesign(d);
        } else if (r < 60) {
            dragOnChart(d);
        } else if (r < 68) {
            moveMarker(d);
        } else if (r < 80) {
            const bool undo = chance(0.6);
            for (int i = 0, n = 1 + below(5); i < n; ++i)
                trigger(d, undo ? "actionUndo" : "actionRedo");
        } else if (r < 86) {
            changeChartOptions(d);
        } else if (r < 90) {
            const QString file = pick(m_designFiles);
            note("Design.actionOpen " + QFileInfo(file).fileName());
            testing::answeringPrompter().setNextFile(file);
            trigger(d, "actionOpen");
        } else if (r < 96) {
            trigger(d, chance(0.4) ? "actionNewAmplifier" : "actionNew");
        } else {
            // Closed over unsaved changes: unattended, the window discards them.
            note("close Design");
            d->close();
        }
        settle();
        return checkDesign();
    }

    // The amplifier's tab: its fields and lists typed, the plane chosen, the
    // conjugate match, a network from the matching panel applied.
    void driveAmplifier(DesignWindow *d)
    {
        const int r = below(13);
        if (r >= 10) {
            driveNetwork(d);
            return;
        }
        if (r < 5) {
            QList<QLineEdit *> fields;
            for (QLineEdit *e : d->findChild<QWidget *>(QStringLiteral("amplifierPanel"))->findChildren<QLineEdit *>())
                if (e->isEnabled() && !qobject_cast<QAbstractSpinBox *>(e->parentWidget())
                    && !qobject_cast<QComboBox *>(e->parentWidget()))
                    fields << e;
            if (fields.isEmpty())
                return;
            QLineEdit *e = pick(fields);
            const QString text = chance(0.5) ? QString::number(uniform(-200, 200), 'g', 4) : designText();
            note(QString("type Design.%1 \"%2\"").arg(e->objectName(), text.left(60)));
            e->selectAll();
            keys(e, text);
            QTest::keyClick(e, Qt::Key_Return);
        } else if (r < 6) {
            if (auto *plane = d->findChild<QComboBox *>(QStringLiteral("plane"))) {
                note("Design.plane");
                plane->setCurrentIndex(1 - plane->currentIndex());
            }
        } else if (r < 7) {
            trigger(d, "actionConjugateMatch");
        } else {
            auto *tabs = d->findChild<QTabWidget *>(QStringLiteral("sideTabs"));
            if (!tabs)
                return;
            tabs->setCurrentIndex(1);
            settle();
            MatchPanel *match = d->matchPanel();
            const int n = int(match->result().solutions.size());
            if (n > 0) {
                match->selectSolution(below(n));
                if (auto *apply = d->findChild<QPushButton *>(QStringLiteral("matchApply"))) {
                    note("Design.matchApply");
                    apply->click();
                }
            }
            if (chance(0.5))
                tabs->setCurrentIndex(2);
        }
    }

    // The amplifier's networks edited by hand: an element added, its kind
    // changed, removed, or a value typed into a row's box.
    void driveNetwork(DesignWindow *d)
    {
        const QString table = chance(0.5) ? QStringLiteral("inputNetworkTable") : QStringLiteral("outputNetworkTable");
        auto *t = d->findChild<QTableWidget *>(table);
        if (!t)
            return;
        const int r = below(4);
        if (r == 0 || t->rowCount() == 0) {
            if (auto *kind = d->findChild<QComboBox *>(table + QStringLiteral("Kind")))
                kind->setCurrentIndex(below(kind->count()));
            if (auto *add = d->findChild<QPushButton *>(table + QStringLiteral("Add"))) {
                note(QString("click Design.%1Add").arg(table));
                add->click();
            }
            return;
        }
        t->setCurrentCell(below(t->rowCount()), 0);
        if (r == 1) {
            if (auto *kind = d->findChild<QComboBox *>(table + QStringLiteral("Kind")))
                kind->setCurrentIndex(below(kind->count()));
            if (auto *set = d->findChild<QPushButton *>(table + QStringLiteral("SetKind"))) {
                note(QString("click Design.%1SetKind").arg(table));
                set->click();
            }
        } else if (r == 2) {
            if (auto *remove = d->findChild<QPushButton *>(table + QStringLiteral("Remove"))) {
                note(QString("click Design.%1Remove").arg(table));
                remove->click();
            }
        } else {
            QList<QAbstractSpinBox *> boxes;
            for (QAbstractSpinBox *b : t->findChildren<QAbstractSpinBox *>())
                if (b->isEnabled())
                    boxes << b;
            if (boxes.isEmpty())
                return;
            QAbstractSpinBox *b = pick(boxes);
            QLineEdit *edit = b->findChild<QLineEdit *>();
            if (!edit)
                return;
            const QString text = chance(0.5)
                ? QString::number(uniform(0, 100), 'g', 4) + pick(QStringList{"n", "p", ""})
                : designText().left(40);
            note(QString("type Design.%1.%2 \"%3\"").arg(table, b->objectName(), text));
            // What the box shows of it, as typeIntoDesign keeps it.
            const QString shown = QString(text).remove(QRegularExpression(QStringLiteral("[\\t\\r\\n]")));
            b->setProperty("fuzzTyped", shown);
            edit->setProperty("fuzzTyped", shown);
            edit->selectAll();
            keys(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }

    void typeIntoDesign(DesignWindow *d)
    {
        QList<QAbstractSpinBox *> boxes;
        for (QAbstractSpinBox *b : d->findChildren<QAbstractSpinBox *>())
            if (b->isVisible() && b->isEnabled())
                boxes << b;
        QList<QLineEdit *> lists;
        for (const char *name : {"vswrCircles", "qArcs"})
            if (QLineEdit *e = d->findChild<QLineEdit *>(QLatin1String(name)))
                lists << e;
        if (boxes.isEmpty() || chance(0.1)) {
            if (lists.isEmpty())
                return;
            QLineEdit *e = pick(lists);
            QString text;
            for (int i = 0, n = below(5); i < n; ++i)
                text += (i ? pick(QStringList{",", " ", ", ", ";"}) : QString()) + designText().left(20);
            note(QString("type Design.%1 \"%2\"").arg(e->objectName(), text.left(60)));
            e->selectAll();
            keys(e, text);
            QTest::keyClick(e, Qt::Key_Return);
            return;
        }
        QAbstractSpinBox *b = pick(boxes);
        // The sweep's point count stays small: a sweep of a million points is
        // allowed, but the memory check would take it for growth.
        const QString text
            = b->objectName() == QLatin1String("points") ? QString::number(2 + below(2000)) : designText();
        QLineEdit *edit = b->findChild<QLineEdit *>();
        note(QString("type Design.%1 \"%2\"").arg(b->objectName(), text.left(60)));
        if (!edit)
            return;
        // What the box shows of it: a tab, carriage return or line feed is a key, not a character.
        b->setProperty("fuzzTyped", QString(text).remove(QRegularExpression(QStringLiteral("[\\t\\r\\n]"))));
        edit->selectAll();
        if (text.size() > 200)
            edit->insert(text);
        else
            keys(b, text);
        if (chance(0.7))
            QTest::keyClick(b, chance(0.8) ? Qt::Key_Return : Qt::Key_Tab);
        if (chance(0.2)) {
            // The wheel over a value steps it.
            const QPointF at(b->width() / 2.0, b->height() / 2.0);
            QWheelEvent wheel(at, b->mapToGlobal(at), QPoint(), QPoint(0, chance(0.5) ? 120 : -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(b, &wheel);
        }
    }

    void dragOnChart(DesignWindow *d)
    {
        SmithChartView *view = d->chartView();
        if (!reachable(view))
            return;
        // Mostly from a node (tuning its element), else from the background (panning).
        QPointF from = somewhereOn(view);
        const auto &nodes = view->scene().nodes;
        if (!nodes.empty() && chance(0.7)) {
            const auto g = nodes[size_t(below(int(nodes.size())))].gamma;
            if (std::isfinite(g.real()) && std::isfinite(g.imag()))
                from = view->transform().toDevice(g);
        }
        const int moves = 1 + below(12);
        note(QString("drag Design.chart from %1,%2 (%3 moves)").arg(from.x()).arg(from.y()).arg(moves));
        sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        QPointF at = from;
        for (int i = 0; i < moves; ++i) {
            at = chance(0.7) ? at + QPointF(uniform(-40, 40), uniform(-40, 40)) : somewhereOn(view);
            sendMouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        }
        sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    void moveMarker(DesignWindow *d)
    {
        if (chance(0.5)) {
            QSlider *s = d->markerSlider();
            const int v = chance(0.2) ? (chance(0.5) ? s->minimum() : s->maximum())
                                      : s->minimum() + below(std::max(1, s->maximum() - s->minimum() + 1));
            note(QString("Design.marker %1").arg(v));
            s->setValue(v);
            return;
        }
        static const QList<Qt::Key> keyList = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = pick(keyList);
        const int n = 1 + below(10);
        note(QString("Design.chart key %1 x%2").arg(int(key)).arg(n));
        for (int i = 0; i < n; ++i)
            QTest::keyClick(d->chartView(), key);
    }

    void changeChartOptions(DesignWindow *d)
    {
        SmithChartView *view = d->chartView();
        switch (below(6)) {
        case 4:
            trigger(d, "actionAddMarker");
            break;
        case 5:
            trigger(d, "actionRemoveMarker");
            break;
        case 0:
            if (QComboBox *grid = d->findChild<QComboBox *>(QStringLiteral("grid"))) {
                note("Design.grid");
                grid->setCurrentIndex(below(std::max(1, grid->count())));
            }
            break;
        case 1:
            if (QCheckBox *values = d->findChild<QCheckBox *>(QStringLiteral("gridValues"))) {
                note("Design.gridValues");
                values->click();
            }
            break;
        case 2: {
            const QPointF at = somewhereOn(view);
            const int delta = (chance(0.5) ? 1 : -1) * (chance(0.8) ? 120 : 1 + below(2000));
            note(QString("Design.chart wheel %1 at %2,%3").arg(delta).arg(at.x()).arg(at.y()));
            for (int i = 0, n = 1 + below(6); i < n; ++i) {
                QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
                QApplication::sendEvent(view, &wheel);
            }
            break;
        }
        default:
            trigger(d, "actionResetView");
        }
    }

    // ---- the practice window ----
    PracticeWindow *openPractice() const
    {
        PracticeWindow *p = m_app.practiceWindow();
        return p && p->isVisible() ? p : nullptr;
    }

    void writePracticeFiles()
    {
        const QList<std::pair<const char *, QByteArray>> files
            = {{"set.json", R"({"format": "smithchart-exercises", "version": 1, "title": "Fuzz", "problems": [
 {"topic": "admittance", "given": {"z": [1, 1]}}, {"topic": "l-network", "given": {"z_ohm": [25, -40], "z0": 50,
 "frequency": 1e8}}, {"topic": "double-stub", "given": {"y": [3, 0.5], "spacing": 0.125}},
 {"topic": "line", "given": {"z": [100, -100], "length": 1000}}, {"topic": "reflection", "given": {"z": [0.01, 0]}}]})"},
                {"extreme.json", R"({"format": "smithchart-exercises", "version": 1, "tolerance": {"complex": 1e-300},
 "problems": [{"topic": "l-network", "given": {"z_ohm": [0.00001, 0.1], "z0": 0.001, "frequency": 1e15}},
 {"topic": "quarter-wave", "given": {"z": [100, 100]}}, {"topic": "double-stub", "given": {"y": [0.01, 100],
 "spacing": 999.99}}]})"},
                {"range.json", R"({"format": "smithchart-exercises", "version": 1, "problems": [
 {"topic": "admittance", "given": {"z": [0, 1]}}]})"},
                {"cut.json", R"({"format": "smithchart-exercises", "version": 1, "problems": [)"},
                {"answers.json", R"({"answers": [null]})"}};
        for (const auto &[name, text] : files) {
            const QString path = m_files.filePath(QStringLiteral("practice-") + QLatin1String(name));
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(text);
            m_practiceFiles << path;
        }
        m_practiceFiles << m_files.filePath(QStringLiteral("practice-missing.json")) << m_files.path();
    }

    void trigger(PracticeWindow *p, const char *name)
    {
        if (QAction *a = p->findChild<QAction *>(QLatin1String(name))) {
            note(QString("Practice.%1").arg(QLatin1String(name)));
            a->trigger();
        }
    }

    bool drivePractice()
    {
        PracticeWindow *p = openPractice();
        if (!p) {
            if (m_app.form1()->isEnabled()) {
                if (QAction *a = m_app.form1()->findChild<QAction *>(QStringLiteral("actionPractice"))) {
                    note("Form1.actionPractice");
                    a->trigger();
                    if (PracticeWindow *opened = openPractice())
                        opened->resize(820, 560);
                    settle();
                }
            }
            return checkPractice();
        }
        const int r = below(100);
        if (r < 34) {
            QList<QLineEdit *> fields;
            for (QLineEdit *e : p->findChildren<QLineEdit *>())
                if (e->objectName().startsWith(QLatin1String("answer_")) && e->isVisible() && e->isEnabled())
                    fields << e;
            if (!fields.isEmpty()) {
                QLineEdit *e = pick(fields);
                const QString text = chance(0.7) ? randomNumberText().left(24) : randomText();
                note(QString("type Practice.%1 \"%2\"").arg(e->objectName(), text.left(60)));
                e->selectAll();
                if (text.size() > 200)
                    e->insert(text);
                else
                    keys(e, text);
            }
        } else if (r < 42) {
            QList<QComboBox *> kinds = p->findChildren<QComboBox *>();
            QList<QCheckBox *> boxes = p->findChildren<QCheckBox *>();
            if (!kinds.isEmpty() && chance(0.5)) {
                QComboBox *c = pick(kinds);
                note("Practice." + c->objectName());
                c->setCurrentIndex(below(std::max(1, c->count())));
            } else if (!boxes.isEmpty()) {
                QCheckBox *b = pick(boxes);
                note("Practice." + b->objectName());
                b->click();
            }
        } else if (r < 58) {
            trigger(p, "actionCheck");
        } else if (r < 63) {
            trigger(p, "actionHint");
        } else if (r < 73) {
            trigger(p, chance(0.6) ? "actionNext" : "actionPrevious");
        } else if (r < 77) {
            if (QSpinBox *count = p->findChild<QSpinBox *>(QStringLiteral("count")))
                count->setValue(chance(0.1) ? 1000 : 1 + below(20));
            if (QSpinBox *seed = p->findChild<QSpinBox *>(QStringLiteral("seed")))
                seed->setValue(chance(0.1) ? seed->maximum() : below(1000));
            trigger(p, "actionDraw");
        } else if (r < 82) {
            const QString file = pick(m_practiceFiles);
            note("Practice.actionOpen " + QFileInfo(file).fileName());
            testing::answeringPrompter().setNextFile(file);
            trigger(p, "actionOpen");
        } else if (r < 85) {
            const bool report = chance(0.3);
            testing::answeringPrompter().setNextFile(
                chance(0.2) ? m_files.path() : m_files.filePath(report ? "report.pdf" : "answers-saved.json"));
            trigger(p, report ? "actionExportReport" : "actionSaveAnswers");
        } else if (r < 97) {
            PracticeChart *chart = p->chart();
            if (reachable(chart)) {
                QPointF at = somewhereOn(chart);
                const int moves = below(10);
                note(QString("drag Practice.chart from %1,%2 (%3 moves)").arg(at.x()).arg(at.y()).arg(moves));
                sendMouse(chart, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                for (int i = 0; i < moves; ++i) {
                    at = chance(0.7) ? at + QPointF(uniform(-40, 40), uniform(-40, 40)) : somewhereOn(chart);
                    sendMouse(chart, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                }
                sendMouse(chart, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
                sendMouse(chart, QEvent::MouseMove, somewhereOn(chart), Qt::NoButton, Qt::NoButton);
            }
        } else {
            note("close Practice");
            p->close();
        }
        settle();
        return checkPractice();
    }

    bool checkPractice()
    {
        PracticeWindow *p = openPractice();
        if (!p)
            return true;
        if (saysNanOrInf(p->windowTitle()))
            return fail("the practice window's title shows \"" + p->windowTitle() + "\"");
        for (QLabel *l : p->findChildren<QLabel *>())
            if (saysNanOrInf(l->text()))
                return fail(QString("Practice.%1 shows \"%2\"").arg(l->objectName(), l->text().left(200)));
        const QString feedback = p->findChild<QLabel *>(QStringLiteral("feedback"))->text();
        if (!feedback.isEmpty() && !feedback.startsWith(QStringLiteral("✓"))
            && !feedback.startsWith(QStringLiteral("✗")))
            return fail("Practice.feedback shows \"" + feedback.left(200) + "\"");
        const int problems = int(p->problemSet().problems.size());
        if (problems < 1 || p->currentProblem() < 0 || p->currentProblem() >= problems)
            return fail(QString("the practice window shows problem %1 of %2").arg(p->currentProblem()).arg(problems));
        static const QRegularExpression score(QStringLiteral("(\\d+) / (\\d+)"));
        const QRegularExpressionMatch m = score.match(p->findChild<QLabel *>(QStringLiteral("score"))->text());
        if (!m.hasMatch() || m.captured(1).toInt() > m.captured(2).toInt() || m.captured(2).toInt() != problems)
            return fail("Practice.score shows \"" + p->findChild<QLabel *>(QStringLiteral("score"))->text() + "\"");
        return true;
    }

    // A cell of the node table: the node's name, a number, a complex number,
    // |Γ| ∠ angle, or "∞" / "—" where the value is infinite or undefined.
    static bool designCell(int column, const QString &t)
    {
        static const QString number = QStringLiteral("(-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?(e[+-][0-9]{2,3})?)");
        static const QString value = QStringLiteral("(%1|-?∞|—)").arg(number);
        static const QRegularExpression name(QStringLiteral("^(负载|Load|[1-9][0-9]*)$"));
        static const QRegularExpression complex(QStringLiteral("^(%1 [+-] j%1|∞|—)$").arg(number));
        static const QRegularExpression polar(QStringLiteral("^%1 ∠ %1°$").arg(value));
        static const QRegularExpression plain(QStringLiteral("^%1$").arg(value));
        switch (column) {
        case 0:
            return name.match(t).hasMatch();
        case 1:
        case 2:
        case 3:
            return complex.match(t).hasMatch();
        case 4:
            return polar.match(t).hasMatch();
        default:
            return plain.match(t).hasMatch();
        }
    }

    static bool saysNanOrInf(const QString &t)
    {
        static const QRegularExpression word(
            QStringLiteral("\\b(nan|inf|infinity)\\b"), QRegularExpression::CaseInsensitiveOption);
        return word.match(t).hasMatch();
    }

    bool checkDesign()
    {
        DesignWindow *d = openDesign();
        if (!d)
            return true;
        QTableWidget *nodes = d->nodeTable();
        // Behind an amplifier the one-port panel shows no nodes.
        if (nodes->rowCount() != (d->document()->isAmplifier() ? 0 : d->chainTable()->rowCount() + 1))
            return fail(QString("Design.nodes has %1 rows for %2 elements")
                            .arg(nodes->rowCount())
                            .arg(d->chainTable()->rowCount()));
        for (int r = 0; r < nodes->rowCount(); ++r)
            for (int c = 0; c < nodes->columnCount(); ++c) {
                const QTableWidgetItem *item = nodes->item(r, c);
                const QString t = item ? item->text() : QString();
                if (!designCell(c, t))
                    return fail(QString("Design.nodes row %1, column %2 shows \"%3\"").arg(r).arg(c).arg(t));
            }
        if (saysNanOrInf(d->windowTitle()))
            return fail("the design window's title shows \"" + d->windowTitle() + "\"");
        for (QLabel *l : d->findChildren<QLabel *>())
            if (saysNanOrInf(l->text()))
                return fail(QString("Design.%1 shows \"%2\"").arg(l->objectName(), l->text().left(200)));
        for (QAbstractSpinBox *b : d->findChildren<QAbstractSpinBox *>())
            if (b->text() != b->property("fuzzTyped").toString() && saysNanOrInf(b->text()))
                return fail(QString("Design.%1 shows \"%2\"").arg(b->objectName(), b->text().left(200)));
        return true;
    }

    // ---- invariants ----
    bool fail(const QString &what)
    {
        std::printf("FAIL after action %ld (seed %llu): %s\nlast actions:\n", m_action, (unsigned long long)m_seed,
            qPrintable(what));
        for (const QString &h : m_history)
            std::printf("  %s\n", qPrintable(h));
        std::printf("replay: smithchart-fuzz --seed %llu --actions %ld\n", (unsigned long long)m_seed, m_action);
        std::fflush(stdout);
        return false;
    }

    bool shown(const QString &where, const QString &text)
    {
        if (generalForm(text) || (m_captions.contains(text) && !looksLikeGarbage(text)))
            return true;
        return fail(QString("%1 shows \"%2\": neither a number in the general numeric form nor a caption of the "
                            "program (if it is a new caption, add it to kDynamicCaptions in tests/fuzz/fuzz.cpp)")
                        .arg(where, text.left(200)));
    }

    // The record of a canvas is a window onto everything drawn since its last
    // clear: it holds at most its cap, drops only once full, and between two
    // looks without a clear it keeps what it held, in order, but for the
    // oldest operations it counts as dropped.
    struct RecordLook {
        QPointer<Canvas> canvas;
        size_t clears = 0, size = 0, dropped = 0;
        CanvasOp last{};
    };
    static bool sameOp(const CanvasOp &a, const CanvasOp &b)
    {
        auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
        return a.kind == b.kind && a.colour == b.colour && same(a.a, b.a) && same(a.b, b.b) && same(a.c, b.c)
            && same(a.d, b.d) && same(a.e, b.e) && same(a.f, b.f);
    }
    bool recordKept(Canvas *c)
    {
        const auto &ops = c->ops();
        const size_t size = ops.size(), dropped = c->droppedOps(), clears = c->recordClears();
        if (size > Canvas::kMaxOps)
            return fail(QString("%1 holds %2 operations, more than its cap").arg(describe(c)).arg(size));
        if (dropped > 0 && size != Canvas::kMaxOps)
            return fail(
                QString("%1 dropped %2 operations while holding only %3").arg(describe(c)).arg(dropped).arg(size));
        RecordLook &before = m_looks[c];
        if (before.canvas == c && before.clears == clears && before.size > 0) {
            // Everything recorded since the last look, counted as the
            // record's own total (held + dropped) grows.
            if (size + dropped < before.size + before.dropped)
                return fail(describe(c) + " lost operations without a clear");
            const size_t newlyDropped = dropped - before.dropped;
            if (newlyDropped < before.size && !sameOp(ops[before.size - 1 - newlyDropped], before.last))
                return fail(describe(c) + " changed an operation it had recorded");
        }
        before = {c, clears, size, dropped, size > 0 ? ops.back() : CanvasOp{}};
        return true;
    }

    bool check()
    {
        if (m_ended || m_app.ended())
            return fail("the program has ended");
        Form1 &f = *m_app.form1();
        if (!f.isVisible())
            return fail("Form1 is not visible");
        const auto open = secondaries();
        for (QWidget *w : open)
            learn(w);
        if (open.size() > 1)
            return fail(QString("%1 secondary windows are open").arg(open.size()));
        if (f.isEnabled() != open.isEmpty())
            return fail(open.isEmpty() ? "Form1 is disabled with no secondary window open"
                                       : "Form1 is enabled while " + describe(open.first()) + " is open");
        if (int(f.lesson.doubleStub.lastStep) < 0 || int(f.lesson.doubleStub.lastStep) > 6
            || int(f.lesson.layered.lastStep) < 0 || int(f.lesson.layered.lastStep) > 5
            || (int(f.lesson.pointState) != 0 && int(f.lesson.pointState) != 1)
            || (int(f.lesson.constructionState) != 0 && int(f.lesson.constructionState) != 1))
            return fail(QString("state out of range: ct %1, Cc %2, moud %3, res %4")
                            .arg(int(f.lesson.doubleStub.lastStep))
                            .arg(int(f.lesson.layered.lastStep))
                            .arg(int(f.lesson.pointState))
                            .arg(int(f.lesson.constructionState)));
        for (Canvas *c : canvases())
            if (!recordKept(c))
                return false;
        for (QWidget *w : windows()) {
            if (w != &f && !shown(describe(w) + " caption", w->windowTitle()))
                return false;
            for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
                const QString t = e->text();
                const QVariant typed = e->property("fuzzTyped");
                if (typed.isValid() && typed.toString() == t)
                    continue;
                if (!shown(describe(e), t))
                    return false;
            }
            for (QLabel *l : w->findChildren<QLabel *>()) {
                if (!l->pixmap().isNull())
                    continue; // a picture
                if (!shown(describe(l), l->text()))
                    return false;
            }
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                if (!shown(describe(b), b->text()))
                    return false;
        }
        return true;
    }

    App &m_app;
    std::mt19937_64 m_rng;
    quint64 m_seed;
    bool m_log;
    bool m_ended = false;
    long m_action = 0;
    long m_count[Kinds] = {};
    long m_opened = 0;
    long m_rssWarm = 0, m_rssPeak = 0;
    QSet<QString> m_captions;
    long m_languageSwitches = 0;
    QHash<const Canvas *, RecordLook> m_looks;
    std::deque<QString> m_history;
    QPointer<QWidget> m_again; // a button pressed again and again
    int m_againLeft = 0;
    QTemporaryDir m_files; // the design files opened in the design window
    QStringList m_designFiles;
    QStringList m_practiceFiles;
    QList<std::pair<const char *, QByteArray>> m_recoveryKinds; // what a recovery file may hold
    long m_designOpened = 0;

public:
    bool m_withDesign = true;
};

} // namespace

int main(int argc, char **argv)
{
    long actions = 20000;
    quint64 seed = 1;
    long rssSlackMb = 24;
    bool log = false;
    bool noPixmapCache = false;
    bool withDesign = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--actions" && hasValue)
            actions = std::atol(argv[++i]);
        else if (a == "--seed" && hasValue)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--rss-slack-mb" && hasValue)
            rssSlackMb = std::atol(argv[++i]);
        else if (a == "--log")
            log = true;
        else if (a == "--no-pixmap-cache")
            noPixmapCache = true;
        else if (a == "--no-design")
            withDesign = false;
        else {
            std::fprintf(stderr,
                "usage: smithchart-fuzz [--actions N] [--seed S] [--rss-slack-mb M] [--log] [--no-pixmap-cache] "
                "[--no-design]\n");
            return 2;
        }
    }
    smith::testing::quietQtMessages(true); // input to a disabled window is sent on purpose
    smith::testing::offscreenByDefault();
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's pixmap cache stays on, as in the program: the memory check covers
    // what the style caches as well (--no-pixmap-cache turns it off, to tell
    // its part from the rest).
    if (noPixmapCache)
        QPixmapCache::setCacheLimit(0);
    // The design window asks nothing (no question, no file dialog) and keeps
    // its settings, recent files and recovery file in a folder of this run.
    QTemporaryDir home;
    for (const char *dir : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(dir, QFile::encodeName(home.filePath(QString::fromLatin1(dir))));
    setApplicationIdentity();
    App app;
    app.setPrompter(&testing::answeringPrompter());
    app.start();
    QCoreApplication::processEvents();
    // Into the main window: the click on the splash picture.
    if (Form6 *splash = app.form6()) {
        QTest::mouseClick(splash->Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!app.form1()->isVisible()) {
        std::printf("FAIL: the main window did not open\n");
        return 1;
    }
    Fuzzer fuzzer(app, seed, log);
    fuzzer.m_withDesign = withDesign;
    return fuzzer.run(actions, rssSlackMb * 1024) ? 0 : 1;
}
