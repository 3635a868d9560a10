// Form1's menu bar and the settings that last between runs. The menu bar sits
// above the laid-out controls at its own height; its actions either do what a
// button of the window does (by clicking it) or ask for what other parts of the
// program carry out, by a signal.
#include "form1.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

#include "program_zoom.h"
#include "settings_keys.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace smith {

namespace {

// The captions follow the interface language when it changes.
class LanguageWatcher : public QObject
{
public:
    LanguageWatcher(Form1 *form, QObject *watched)
        : QObject(watched)
        , m_form(form)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::LanguageChange)
            m_form->retranslateMenus();
        return false;
    }

private:
    Form1 *m_form;
};

QAction *newAction(QMenu *menu, const char *name)
{
    QAction *a = menu->addAction(QString());
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The zoom keys are the window's own shortcuts: the menu shows them beside the
// caption without binding them a second time (a key bound twice fires neither).
QString withKeys(const QString &caption, QKeyCombination key)
{
    return caption + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

std::unique_ptr<QSettings> programSettings() { return std::make_unique<QSettings>(); }

// A number written by the program, or none: the text of another kind, not a
// number, not finite, or outside [low, high].
std::optional<double> settingNumber(const QVariant &v, double low, double high)
{
    bool ok = v.typeId() == QMetaType::Double;
    double d = v.toDouble();
    if (v.typeId() == QMetaType::QString)
        d = v.toString().toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < low || d > high)
        return std::nullopt;
    return d;
}

std::optional<bool> settingBool(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString s = v.toString();
    if (s == QLatin1String("true"))
        return true;
    if (s == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// The window's place and size as saved, if it is a size the window can take
// and enough of it lies on a screen to be grabbed and moved back; fitted to
// that screen's free area (a window saved larger than the screen, or a
// damaged file's 16384 × 16384, would start at a scale that costs a
// gigabyte), but never below `smallest`.
std::optional<QRect> settingGeometry(const QVariant &v, QSize smallest)
{
    if (v.typeId() != QMetaType::QRect)
        return std::nullopt;
    const QRect r = v.toRect();
    constexpr int kLargest = 16384;
    constexpr int kFarthest = 1 << 20;
    // Worked out in 64 bits: a damaged file's corners may lie at the ends of
    // the int range, where QRect's own width() and std::abs() overflow.
    const qint64 width = qint64(r.right()) - r.left() + 1, height = qint64(r.bottom()) - r.top() + 1;
    if (width < smallest.width() || height < smallest.height() || width > kLargest || height > kLargest
        || std::abs(qint64(r.left())) > kFarthest || std::abs(qint64(r.top())) > kFarthest)
        return std::nullopt;
    // The top strip of the window, where the frame's caption is grabbed.
    const QRect top(r.topLeft(), QSize(r.width(), std::min(r.height(), 40)));
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect free = screen->availableGeometry();
        const QRect seen = top.intersected(free);
        if (seen.width() < 64 || seen.height() < 8)
            continue;
        QRect fitted(r.topLeft(), r.size().boundedTo(free.size()).expandedTo(smallest));
        // Moved in, as little as it takes, where it now reaches past the free area.
        if (fitted.right() > free.right())
            fitted.moveRight(std::max(free.right(), free.left() + fitted.width() - 1));
        if (fitted.bottom() > free.bottom())
            fitted.moveBottom(std::max(free.bottom(), free.top() + fitted.height() - 1));
        return fitted;
    }
    return std::nullopt;
}

} // namespace

void Form1::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // The menu bar and its menus take the program's font, at the program's zoom.

    menuFile = menuBar->addMenu(QString());
    menuFile->setObjectName(QStringLiteral("menuFile"));
    actionExport = newAction(menuFile, "actionExport");
    actionExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actionPrint = newAction(menuFile, "actionPrint");
    actionPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    menuFile->addSeparator();
    actionExit = newAction(menuFile, "actionExit");
    // Ctrl+Q here; the application takes it (and F1) in its other windows.
    actionExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    menuEdit = menuBar->addMenu(QString());
    menuEdit->setObjectName(QStringLiteral("menuEdit"));
    actionCopyChart = newAction(menuEdit, "actionCopyChart");
    // Ctrl+C stays the text boxes' own copy.
    actionCopyChart->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actionCopyValues = newAction(menuEdit, "actionCopyValues");

    menuView = menuBar->addMenu(QString());
    menuView->setObjectName(QStringLiteral("menuView"));
    actionZoomIn = newAction(menuView, "actionZoomIn");
    actionZoomOut = newAction(menuView, "actionZoomOut");
    actionZoomReset = newAction(menuView, "actionZoomReset");
    menuView->addSeparator();
    actionGridValues = newAction(menuView, "actionGridValues");
    actionGridValues->setCheckable(true);
    menuLanguage = menuView->addMenu(QString());
    menuLanguage->setObjectName(QStringLiteral("menuLanguage"));
    languageGroup = new QActionGroup(this);
    languageGroup->setExclusive(true);
    actionChinese = newAction(menuLanguage, "actionChinese");
    actionEnglish = newAction(menuLanguage, "actionEnglish");
    for (QAction *a : {actionChinese, actionEnglish}) {
        a->setCheckable(true);
        languageGroup->addAction(a);
    }
    actionChinese->setChecked(true);

    // The matching-design window's action is put here by the program.
    menuTools = menuBar->addMenu(QString());
    menuTools->setObjectName(QStringLiteral("menuTools"));

    menuHelp = menuBar->addMenu(QString());
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    actionHelp = newAction(menuHelp, "actionHelp");
    actionHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actionLinks = newAction(menuHelp, "actionLinks");
    actionAbout = newAction(menuHelp, "actionAbout");

    retranslateMenus();
    new LanguageWatcher(this, menuBar);

    // What a button of the window does, the action does by clicking it: the
    // same handler, the hand-off included.
    const std::pair<QAction *, QPushButton *> buttons[]
        = {{actionExit, Command4}, {actionHelp, Command3}, {actionLinks, Command12}, {actionAbout, Command9}};
    for (const auto &[action, button] : buttons)
        connect(action, &QAction::triggered, button, [button = button] { button->click(); });
    connect(actionZoomIn, &QAction::triggered, this, [this] { zoomStep(this, +1); });
    connect(actionZoomOut, &QAction::triggered, this, [this] { zoomStep(this, -1); });
    connect(actionZoomReset, &QAction::triggered, this, [this] { zoomStep(this, 0); });

    connect(actionExport, &QAction::triggered, this, &Form1::exportRequested);
    connect(actionPrint, &QAction::triggered, this, &Form1::printRequested);
    connect(actionCopyChart, &QAction::triggered, this, &Form1::copyChartRequested);
    connect(actionCopyValues, &QAction::triggered, this, &Form1::copyValuesRequested);
    connect(actionGridValues, &QAction::toggled, this, [this](bool on) {
        programSettings()->setValue(QLatin1String(settingsKeys::gridValues), on);
        emit gridValuesToggled(on);
    });
    const std::pair<QAction *, const char *> languages[] = {{actionChinese, "zh_CN"}, {actionEnglish, "en"}};
    for (const auto &[action, code] : languages)
        connect(action, &QAction::toggled, this, [this, code = code](bool on) {
            if (!on)
                return;
            programSettings()->setValue(QLatin1String(settingsKeys::language), QLatin1String(code));
            emit languageRequested(QLatin1String(code));
        });

    setTopBar(this, menuBar);
}

void Form1::retranslateMenus()
{
    menuFile->setTitle(tr("文件(&F)"));
    actionExport->setText(tr("导出图表(&E)…"));
    actionPrint->setText(tr("打印(&P)…"));
    actionExit->setText(tr("退出(&X)"));
    menuEdit->setTitle(tr("编辑(&E)"));
    actionCopyChart->setText(tr("复制图表(&C)"));
    actionCopyValues->setText(tr("复制结果(&R)"));
    menuView->setTitle(tr("查看(&V)"));
    actionZoomIn->setText(withKeys(tr("放大(&I)"), Qt::CTRL | Qt::Key_Equal));
    actionZoomOut->setText(withKeys(tr("缩小(&O)"), Qt::CTRL | Qt::Key_Minus));
    actionZoomReset->setText(withKeys(tr("原始大小(&N)"), Qt::CTRL | Qt::Key_0));
    actionGridValues->setText(tr("显示刻度值(&G)"));
    menuLanguage->setTitle(tr("语言(&L)"));
    actionChinese->setText(QStringLiteral("中文(&C)")); // each language by its own name
    actionEnglish->setText(QStringLiteral("&English"));
    menuTools->setTitle(tr("工具(&T)"));
    menuHelp->setTitle(tr("帮助(&H)"));
    actionHelp->setText(tr("帮助(&H)"));
    actionLinks->setText(tr("相关链接(&L)"));
    actionAbout->setText(tr("关于(&A)"));
}

void Form1::saveWindowSettings(QSettings &settings) const
{
    settings.setValue(QLatin1String(settingsKeys::zoom), programZoom());
    // A maximized window keeps the place and size it returns to, and the
    // scale it had there.
    if (isMaximized() || isFullScreen()) {
        settings.setValue(QLatin1String(settingsKeys::form1Geometry), normalGeometry());
        return;
    }
    settings.setValue(QLatin1String(settingsKeys::form1Geometry), geometry());
    settings.setValue(QLatin1String(settingsKeys::form1Scale), scaleOf(this));
}

bool Form1::restoreWindowSettings(QSettings &settings)
{
    const auto scale = settingNumber(settings.value(QLatin1String(settingsKeys::form1Scale)), 0.5, kLargestScale);
    const auto geometry = settingGeometry(settings.value(QLatin1String(settingsKeys::form1Geometry)), minimumSize());
    // Every window takes the kept zoom (the menu bar's height with it) before
    // this one takes its kept size, from which its own scale follows.
    const auto zoom = settingNumber(settings.value(QLatin1String(settingsKeys::zoom)), 0.5, kLargestScale);
    if (zoom || scale)
        setProgramZoom(zoom ? *zoom : *scale);
    if (geometry) {
        setGeometry(*geometry);
        return true;
    }
    if (scale)
        setScale(this, *scale);
    return scale.has_value();
}

void Form1::restoreViewSettings(QSettings &settings)
{
    if (const auto on = settingBool(settings.value(QLatin1String(settingsKeys::gridValues))))
        actionGridValues->setChecked(*on);
    const QVariant language = settings.value(QLatin1String(settingsKeys::language));
    if (language.typeId() == QMetaType::QString) {
        if (language.toString() == QLatin1String("zh_CN"))
            actionChinese->setChecked(true);
        else if (language.toString() == QLatin1String("en"))
            actionEnglish->setChecked(true);
    }
}

void Form1::saveWindowSettings() const { saveWindowSettings(*programSettings()); }

bool Form1::restoreWindowSettings() { return restoreWindowSettings(*programSettings()); }

void Form1::restoreViewSettings() { restoreViewSettings(*programSettings()); }

} // namespace smith
