#include "app.h"

#include "point_panels.h"
#include "chart_export.h"
#include "form1.h"
#include "form6.h"
#include "layered.h"
#include "layout.h"
#include "stub_panels.h"
#include "standing_wave.h"
#include "auxiliary.h"
#include "designwindow.h"
#include "practicewindow.h"
#include "language.h"
#include "program_zoom.h"
#include "prompter.h"

#include <QCoreApplication>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>

#include <algorithm>

namespace smith {

namespace {

// Closing the splash window with its close box ends the program.
class SplashCloseWatcher : public QObject
{
public:
    SplashCloseWatcher(QObject *parent, std::function<void()> onClose)
        : QObject(parent)
        , m_onClose(std::move(onClose))
    { }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Close && armed)
            m_onClose();
        return false;
    }
    bool armed = true;

private:
    std::function<void()> m_onClose;
};

} // namespace

App::App()
{
    installFontSubstitutions();
    installScaledStyle();
    // A run starts at the natural size, until the kept scale is restored.
    setProgramZoom(1.0);
    // What is no control of the laid-out windows (the menus, the design
    // window, dialogs) in an outline face that covers Chinese: AR PL UMing,
    // which the system might pick for it, draws small sizes from jagged
    // bitmaps it embeds.
    QFont base = QApplication::font();
    base.setFamily(QStringLiteral("Noto Sans CJK SC"));
    ProgramZoom::instance().setBaseFont(base);
    m_form1 = new Form1(m_lesson);
    // The windows that refer to Form1 are the application's, and go before it
    // does, whoever deletes it.
    connect(m_form1, &Form1::secondaryOpened, this, &App::own);
    connect(m_form1, &QObject::destroyed, this, &App::deleteOwnedWindows);
    installAnalysis(*m_form1);
    installMatching(*m_form1);
    installStandingWave(*m_form1);
    installLayered(*m_form1);
    installWindows(*m_form1);
    connect(m_form1->Command13, &QPushButton::clicked, this, &App::reset);
    connect(m_form1, &Form1::exitRequested, this, &App::end);

    // The matching-design window opens beside Form1 (modeless, not one of the
    // secondary windows of the hand-off), from the menu bar's tools menu.
    auto *design = new QAction(m_form1);
    setCaption(design, "smith::App", QT_TRANSLATE_NOOP("smith::App", "匹配设计(&D)…"));
    design->setObjectName(QStringLiteral("actionDesign"));
    m_form1->menuTools->addAction(design);
    connect(design, &QAction::triggered, this, &App::showDesign);
    // The practice window, beside Form1 in the same way.
    auto *practice = new QAction(m_form1);
    setCaption(practice, "smith::App", QT_TRANSLATE_NOOP("smith::App", "练习(&P)…"));
    practice->setObjectName(QStringLiteral("actionPractice"));
    m_form1->menuTools->addAction(practice);
    connect(practice, &QAction::triggered, this, &App::showPractice);
    // The held point the other way: to the design window as its load.
    auto *toDesign = new QAction(m_form1);
    setCaption(toDesign, "smith::App", QT_TRANSLATE_NOOP("smith::App", "发送到匹配设计(&S)"));
    toDesign->setObjectName(QStringLiteral("actionSendToDesign"));
    setCaption(toDesign, "smith::App",
        QT_TRANSLATE_NOOP("smith::App", "把圆图上选定的点作为匹配设计的负载：R + jX = z × Z0"), CaptionRole::ToolTip);
    m_form1->menuTools->addAction(toDesign);
    connect(toDesign, &QAction::triggered, this, [this] { sendToDesign(); });

    // The chart outside the window: files, the printer, the clipboard.
    Form1 *f = m_form1;
    // The export's own dialog (with its two choices), or the file an injected
    // prompter names (nothing when it names none).
    connect(f, &Form1::exportRequested, f, [this, f] {
        if (!m_prompter) {
            exportChartInteractive(f, QString());
            return;
        }
        Prompter::FileRequest request;
        request.save = true;
        const QString path = m_prompter->fileName(f, request);
        if (!path.isEmpty())
            exportChartInteractive(f, path);
    });
    connect(f, &Form1::printRequested, f, [f] { printChartInteractive(f); });
    connect(f, &Form1::copyChartRequested, f, [f] { copyChartToClipboard(*f); });
    connect(f, &Form1::copyValuesRequested, f, [f] { copyValuesToClipboard(*f); });

    // The view menu's switches.
    connect(m_form1, &Form1::gridValuesToggled, m_form1, &Form1::setGridValuesShown);
    connect(m_form1, &Form1::languageRequested, this, [](const QString &code) { setInterfaceLanguage(code); });

    // A measured-data file dropped on Form1 opens in the design window.
    m_form1->setAcceptDrops(true);
    m_form1->installEventFilter(this);
    // Ctrl+Q ends the program and F1 opens the help from every window.
    qApp->installEventFilter(this);
}

App::~App()
{
    deleteOwnedWindows();
    delete m_form6;
    delete m_form1;
}

void App::own(QWidget *window)
{
    m_owned.erase(std::remove_if(m_owned.begin(), m_owned.end(), [](const QPointer<QWidget> &w) { return w.isNull(); }),
        m_owned.end());
    if (window && std::find(m_owned.begin(), m_owned.end(), window) == m_owned.end())
        m_owned.emplace_back(window);
}

void App::deleteOwnedWindows()
{
    // The latest first: a window opened from another goes before it.
    while (!m_owned.empty()) {
        QPointer<QWidget> window = m_owned.back();
        m_owned.pop_back();
        delete window.data();
    }
}

void App::start()
{
    if (!m_form1)
        return;
    // The interface chosen in an earlier run applies from the first window on.
    m_form1->restoreViewSettings();
    m_form6 = new Form6;
    m_form6->setAttribute(Qt::WA_DeleteOnClose);
    auto *watcher = new SplashCloseWatcher(m_form6, [this] { end(); });
    m_form6->installEventFilter(watcher);
    connect(m_form6, &Form6::pictureClicked, this, [this, watcher] {
        watcher->armed = false;
        showMain();
    });
    m_form6->show();
}

void App::showMain()
{
    if (!m_form1)
        return;
    // The place, size and scale of the last run; the fields start as always.
    m_form1->restoreWindowSettings();
    m_form1->show();
    m_form1->raise();
    m_form1->activateWindow();
    if (m_form6)
        m_form6->close();
}

Form1 *App::form1() const { return m_form1.data(); }

DesignWindow *App::designWindow() const { return m_design.data(); }

void App::showDesign()
{
    const bool first = !m_design;
    if (first) {
        // A closed window is gone: the next opening starts from a new design.
        m_design = new DesignWindow;
        m_design->setAttribute(Qt::WA_DeleteOnClose);
        m_design->setPrompter(m_prompter);
        own(m_design);
        linkDesign();
    }
    m_design->show();
    m_design->raise();
    m_design->activateWindow();
    if (first)
        m_design->offerRecovery();
}

PracticeWindow *App::practiceWindow() const { return m_practice.data(); }

void App::showPractice()
{
    if (!m_practice) {
        // A closed window is gone: the next opening starts from a new set.
        m_practice = new PracticeWindow;
        m_practice->setAttribute(Qt::WA_DeleteOnClose);
        m_practice->setPrompter(m_prompter);
        own(m_practice);
    }
    m_practice->show();
    m_practice->raise();
    m_practice->activateWindow();
}

void App::end()
{
    if (m_ended)
        return;
    // Unsaved changes in the design window are asked about first; keeping
    // them keeps the program running.
    if (m_design && m_design->isVisible() && !m_design->close())
        return;
    // So are answers checked in the practice window and not saved.
    if (m_practice && m_practice->isVisible() && !m_practice->close())
        return;
    m_ended = true;
    if (m_form1 && m_form1->isVisible())
        m_form1->saveWindowSettings();
    emit ending();
}

void App::showHelp()
{
    if (!m_form1 || m_ended)
        return;
    Form1 &f = *m_form1;
    if (QWidget *open = f.secondary()) {
        if (open->objectName() == QLatin1String("Form7")) {
            open->raise();
            open->activateWindow();
            return;
        }
        // The window open now goes, as its close box would take it away.
        open->close();
    }
    if (f.isEnabled())
        f.Command3->click();
}

void App::reset()
{
    if (!m_form1)
        return;
    Form1 &f = *m_form1;
    for (QLabel *l : {f.Label64, f.Label65, f.Label66, f.Label67, f.Label68, f.Label61, f.Label62, f.Label63})
        l->hide();
    const std::pair<QLineEdit *, const char *> texts[] = {{f.Text1, "1"}, {f.Text2, "0"}, {f.Text3, "1"},
        {f.Text4, "0"}, {f.Text5, "0"}, {f.Text6, "0"}, {f.Text8, "0.125"}, {f.Text13, "0.25"}, {f.Text14, "0.125"},
        {f.Text7, "1"}, {f.Text9, "4"}, {f.Text10, "1"}, {f.Text11, "0.5236"}, {f.Text12, "1.0472"}};
    for (const auto &[field, text] : texts)
        field->setText(QString::fromUtf8(text));
    f.Picture1->clear();
    f.lesson.reset();
    f.showState();
    f.drawChart();
    f.lesson.forgetLastPoint();
}

} // namespace smith
