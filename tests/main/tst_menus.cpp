// The main window's menu bar: each action in its menu, the actions that stand
// for buttons doing what the button does (the hand-off included), the requests
// the others emit, and the settings kept between runs (the window, the view
// switches, the export dialog's folder and options), damaged ones ignored.
#include "answering_prompter.h"
#include "app.h"
#include "identity.h"
#include "form1.h"
#include "form6.h"
#include "layout.h"
#include "designwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

using namespace smith;

namespace {
QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/smithchart/smithchart.conf");
}

// A window of the program by its object name, while it shows.
QWidget *shownWindow(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setApplicationIdentity();
        // The settings of this run live in its own fresh folder.
        QVERIFY(settingsFile().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + '/'));
        QVERIFY(!QFile::exists(settingsFile()));
    }
    void init()
    {
        QFile::remove(settingsFile());
        startProgram();
    }
    void cleanup()
    {
        app.reset();
        QFile::remove(settingsFile());
    }

    void actionsInTheirMenus_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("keys");
        const QKeySequence none;
        QTest::newRow("export") << "actionExport"
                                << "文件(&F)"
                                << "导出图表(&E)…" << QKeySequence("Ctrl+S");
        QTest::newRow("print") << "actionPrint"
                               << "文件(&F)"
                               << "打印(&P)…" << QKeySequence("Ctrl+P");
        QTest::newRow("exit") << "actionExit"
                              << "文件(&F)"
                              << "退出(&X)" << QKeySequence("Ctrl+Q");
        QTest::newRow("copy chart") << "actionCopyChart"
                                    << "编辑(&E)"
                                    << "复制图表(&C)" << QKeySequence("Ctrl+Shift+C");
        QTest::newRow("copy values") << "actionCopyValues"
                                     << "编辑(&E)"
                                     << "复制结果(&R)" << none;
        QTest::newRow("zoom in") << "actionZoomIn"
                                 << "查看(&V)"
                                 << "放大(&I)\tCtrl+=" << none;
        QTest::newRow("zoom out") << "actionZoomOut"
                                  << "查看(&V)"
                                  << "缩小(&O)\tCtrl+-" << none;
        QTest::newRow("natural size") << "actionZoomReset"
                                      << "查看(&V)"
                                      << "原始大小(&N)\tCtrl+0" << none;
        QTest::newRow("grid values") << "actionGridValues"
                                     << "查看(&V)"
                                     << "显示刻度值(&G)" << none;
        QTest::newRow("Chinese") << "actionChinese"
                                 << "语言(&L)"
                                 << "中文(&C)" << none;
        QTest::newRow("English") << "actionEnglish"
                                 << "语言(&L)"
                                 << "&English" << none;
        QTest::newRow("design") << "actionDesign"
                                << "工具(&T)"
                                << "匹配设计(&D)…" << none;
        QTest::newRow("help") << "actionHelp"
                              << "帮助(&H)"
                              << "帮助(&H)" << QKeySequence("F1");
        QTest::newRow("links") << "actionLinks"
                               << "帮助(&H)"
                               << "相关链接(&L)" << none;
        QTest::newRow("about") << "actionAbout"
                               << "帮助(&H)"
                               << "关于(&A)" << none;
    }
    void actionsInTheirMenus()
    {
        QFETCH(QString, action);
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, keys);
        Form1 *f = app->form1();
        auto *a = f->findChild<QAction *>(action);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut(), keys);
        QMenu *in = nullptr;
        for (QMenu *m : f->menuBar->findChildren<QMenu *>())
            if (m->actions().contains(a))
                in = m;
        QVERIFY(in);
        QCOMPARE(in->title(), menu);
    }

    void menusInOrder()
    {
        QStringList titles;
        for (QAction *a : app->form1()->menuBar->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"文件(&F)", "编辑(&E)", "查看(&V)", "工具(&T)", "帮助(&H)"}));
        QStringList file;
        for (QAction *a : app->form1()->menuFile->actions())
            file << (a->isSeparator() ? "-" : a->objectName());
        QCOMPARE(file, QStringList({"actionExport", "actionPrint", "-", "actionExit"}));
    }

    // The help menu opens the windows of the buttons; the main window and its
    // menu bar take no input meanwhile; closing the window hands back.
    void helpMenuOpensLikeTheButtons_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        QTest::newRow("help") << "actionHelp"
                              << "Form7";
        QTest::newRow("about") << "actionAbout"
                               << "frmAbout";
    }
    void helpMenuOpensLikeTheButtons()
    {
        QFETCH(QString, action);
        QFETCH(QString, window);
        Form1 *f = app->form1();
        // A line transformation's drawing, which the hand-off takes away.
        const QPointF z3 = f->Picture1->screenToLogical(QPointF(3750, 2500));
        f->Picture1->deliverMove(z3);
        f->Picture1->deliverPress(z3, Qt::LeftButton);
        f->Picture1->deliverRelease(z3, Qt::LeftButton);
        QTest::mouseClick(f->Command5, Qt::LeftButton);
        QCOMPARE(f->lesson.constructionState, Construction::Shown);

        f->findChild<QAction *>(action)->trigger();
        QWidget *w = shownWindow(window);
        QVERIFY(w);
        QVERIFY(!f->isEnabled());
        QVERIFY(!f->menuBar->isEnabled());
        // The menu bar does not open while the window is disabled.
        QTest::mouseClick(
            f->menuBar, Qt::LeftButton, {}, f->menuBar->actionGeometry(f->menuBar->actions()[0]).center());
        QVERIFY(!QApplication::activePopupWidget());

        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shownWindow(window));
        QVERIFY(f->isEnabled());
        QVERIFY(f->menuBar->isEnabled());
        QCOMPARE(f->lesson.constructionState, Construction::None); // the activation redraw ran
    }

    // While a secondary window is open the menu's keys do nothing either, even
    // with the main window brought to the front.
    void noKeysWhileDisabled()
    {
        Form1 *f = app->form1();
        QSignalSpy print(f, &Form1::printRequested);
        QSignalSpy zoom(f, &Form1::exportRequested);
        f->actionAbout->trigger();
        QVERIFY(shownWindow("frmAbout"));
        f->activateWindow();
        QTest::keySequence(f, QKeySequence("Ctrl+P"));
        QTest::keySequence(f->Text1, QKeySequence("Ctrl+S"));
        QCOMPARE(print.count(), 0);
        QCOMPARE(zoom.count(), 0);
        QVERIFY(!f->isEnabled());
    }

    void exitActionEndsLikeTheButton()
    {
        QSignalSpy ending(app.get(), &App::ending);
        app->form1()->actionExit->trigger();
        QCOMPARE(ending.count(), 1);
        QVERIFY(app->ended());
    }

    void zoomActions_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("to");
        QTest::newRow("zoom in") << 1.0 << "actionZoomIn" << 1.25;
        QTest::newRow("zoom out") << 1.0 << "actionZoomOut" << 0.8;
        QTest::newRow("natural size") << 2.0 << "actionZoomReset" << 1.0;
        QTest::newRow("zoom out stops at half size") << 0.5 << "actionZoomOut" << 0.5;
        QTest::newRow("zoom in stops at the largest scale") << kLargestScale << "actionZoomIn" << kLargestScale;
    }
    void zoomActions()
    {
        QFETCH(double, from);
        QFETCH(QString, action);
        QFETCH(double, to);
        Form1 *f = app->form1();
        setScale(f, from);
        f->findChild<QAction *>(action)->trigger();
        QVERIFY2(std::fabs(scaleOf(f) - to) < 1.0 / 573, qPrintable(QString::number(scaleOf(f))));
        QCOMPARE(f->height(), int(std::lround(573 * to)) + f->menuBar->height());
    }

    // The program answers these requests with dialogs of their own (a file
    // dialog, the print preview); here only the asking is tested.
    static void onlyAsk(Form1 *f)
    {
        QObject::disconnect(f, &Form1::exportRequested, f, nullptr);
        QObject::disconnect(f, &Form1::printRequested, f, nullptr);
        QObject::disconnect(f, &Form1::copyChartRequested, f, nullptr);
        QObject::disconnect(f, &Form1::copyValuesRequested, f, nullptr);
    }

    // The actions for other parts of the program only ask, by a signal, by
    // the menu or by their keys; the text boxes keep Ctrl+C.
    void requests_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("export") << "actionExport" << QKeySequence() << QByteArray(SIGNAL(exportRequested()));
        QTest::newRow("export by Ctrl+S") << "" << QKeySequence("Ctrl+S") << QByteArray(SIGNAL(exportRequested()));
        QTest::newRow("print by Ctrl+P") << "" << QKeySequence("Ctrl+P") << QByteArray(SIGNAL(printRequested()));
        QTest::newRow("print") << "actionPrint" << QKeySequence() << QByteArray(SIGNAL(printRequested()));
        QTest::newRow("copy chart by Ctrl+Shift+C")
            << "" << QKeySequence("Ctrl+Shift+C") << QByteArray(SIGNAL(copyChartRequested()));
        QTest::newRow("copy values") << "actionCopyValues" << QKeySequence()
                                     << QByteArray(SIGNAL(copyValuesRequested()));
    }
    void requests()
    {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        QFETCH(QByteArray, signal);
        Form1 *f = app->form1();
        onlyAsk(f);
        QSignalSpy spy(f, signal.constData());
        QSignalSpy copyChart(f, &Form1::copyChartRequested);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->Text1->setFocus();
        f->Text1->selectAll();
        QTest::keySequence(f->Text1, QKeySequence::Copy);
        QCOMPARE(copyChart.count(), 0);
        if (!action.isEmpty())
            f->findChild<QAction *>(action)->trigger();
        else
            QTest::keySequence(f->Text1, keys);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f->Text1->text(), QStringLiteral("1"));
    }

    // A prompter put in place of the dialogs names the file: the chart is
    // written there; when it names none, nothing is written and nothing asked.
    void exportNamesTheFileAPrompterGives()
    {
        Form1 *f = app->form1();
        QTemporaryDir files;
        auto &prompter = testing::answeringPrompter();
        app->setPrompter(&prompter);
        prompter.setNextFile(files.filePath("chart.svg"));
        f->actionExport->trigger();
        QVERIFY(QFileInfo::exists(files.filePath("chart.svg")));
        f->actionExport->trigger();
        QCOMPARE(QDir(files.path()).entryList(QDir::Files), QStringList{"chart.svg"});
        QVERIFY(!QApplication::activeModalWidget());
        app->setPrompter(nullptr);
    }

    void gridValuesAndLanguageAreSwitchesKept()
    {
        Form1 *f = app->form1();
        QVERIFY(!f->actionGridValues->isChecked());
        QVERIFY(f->actionChinese->isChecked());
        QSignalSpy grid(f, &Form1::gridValuesToggled);
        QSignalSpy language(f, &Form1::languageRequested);
        f->actionGridValues->trigger();
        f->actionEnglish->trigger();
        f->actionEnglish->trigger(); // already chosen: nothing more
        QCOMPARE(grid.count(), 1);
        QCOMPARE(grid[0][0].toBool(), true);
        QCOMPARE(language.count(), 1);
        QCOMPARE(language[0][0].toString(), QStringLiteral("en"));
        QVERIFY(!f->actionChinese->isChecked());

        // A new run takes them back, and says so by the same signals.
        app.reset();
        app = std::make_unique<App>();
        f = app->form1();
        QSignalSpy grid2(f, &Form1::gridValuesToggled);
        QSignalSpy language2(f, &Form1::languageRequested);
        f->restoreViewSettings();
        QVERIFY(f->actionGridValues->isChecked());
        QVERIFY(f->actionEnglish->isChecked());
        QCOMPARE(grid2.count(), 1);
        QCOMPARE(language2.count(), 1);
        QCOMPARE(language2[0][0].toString(), QStringLiteral("en"));
    }

    // (A size that fits the screen: a larger one is fitted to it.)
    void windowKeptAcrossRuns()
    {
        Form1 *f = app->form1();
        setScale(f, 0.75);
        f->move(40, 30);
        const QRect before = f->geometry();
        f->Text1->setText(QStringLiteral("3")); // fields are not kept
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QVERIFY(app->ended());
        app.reset();

        startProgram();
        f = app->form1();
        QCOMPARE(f->geometry(), before);
        QCOMPARE(scaleOf(f), 0.75);
        QCOMPARE(f->Text1->text(), QStringLiteral("1"));
    }

    // The menus and the design window are drawn in an outline face that
    // covers Chinese, not in one with embedded bitmaps.
    void outlineFaceBesideTheControls()
    {
        Form1 *f = app->form1();
        f->findChild<QAction *>(QStringLiteral("actionDesign"))->trigger();
        QWidget *design = app->designWindow();
        QVERIFY(design);
        for (const QWidget *w : {design->findChild<QWidget *>(QStringLiteral("nodes")),
                 design->findChild<QWidget *>(QStringLiteral("menuTools")), static_cast<QWidget *>(f->menuFile),
                 static_cast<QWidget *>(f->menuBar)})
            QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("Noto Sans CJK SC"));
    }

    // The zoom steps are kept as the program's zoom: the next run's design
    // window and menus start at it, not only the main window.
    void zoomKeptAcrossRuns()
    {
        Form1 *f = app->form1();
        const int natural = QFontInfo(f->menuFile->font()).pixelSize();
        f->actionZoomIn->trigger();
        f->actionZoomIn->trigger();
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QVERIFY(app->ended());
        app.reset();

        startProgram();
        f = app->form1();
        QVERIFY(std::abs(scaleOf(f) - 1.5625) < 0.002); // to within a pixel of the window's size
        f->findChild<QAction *>(QStringLiteral("actionDesign"))->trigger();
        QWidget *design = app->designWindow();
        QVERIFY(design);
        QCOMPARE(scaleOf(design), 1.5625);
        for (const QWidget *w : {design->findChild<QWidget *>(QStringLiteral("nodes")),
                 static_cast<QWidget *>(f->menuFile), static_cast<QWidget *>(f->menuBar)})
            QCOMPARE(QFontInfo(w->font()).pixelSize(), int(std::lround(natural * 1.5625)));
    }

    // The export dialog's folder and its two options, as the user left them,
    // are where the next run's dialog starts; no file is written by asking.
    void exportChoicesKeptAcrossRuns_data()
    {
        QTest::addColumn<bool>("valuesBlock");
        QTest::addColumn<bool>("printerFriendly");
        QTest::newRow("chart alone, for paper") << false << true;
        QTest::newRow("with the values, for paper") << true << true;
        QTest::newRow("chart alone, in colour") << false << false;
    }
    void exportChoicesKeptAcrossRuns()
    {
        QFETCH(bool, valuesBlock);
        QFETCH(bool, printerFriendly);
        QTemporaryDir files;
        const QString folder = QDir(files.path()).filePath(QStringLiteral("slides"));
        QVERIFY(QDir().mkpath(folder));

        // The first run: the chart exported into that folder with the choices.
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *values = dialog->findChild<QCheckBox *>(QStringLiteral("valuesBlock"));
            auto *paper = dialog->findChild<QCheckBox *>(QStringLiteral("printerFriendly"));
            QVERIFY(values && paper);
            values->setChecked(valuesBlock);
            paper->setChecked(printerFriendly);
            dialog->selectFile(QDir(folder).filePath(QStringLiteral("chart.png")));
            answered = true;
            static_cast<QDialog *>(dialog)->accept();
        });
        app->form1()->actionExport->trigger();
        QVERIFY(answered);
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("chart.png"))));
        QTest::mouseClick(app->form1()->Command4, Qt::LeftButton);
        QVERIFY(app->ended());
        app.reset();

        // On disk, read as a new process reads it (a copy: no cache of this one).
        const QString copy = QDir(files.path()).filePath(QStringLiteral("copy.conf"));
        QVERIFY(QFile::copy(settingsFile(), copy));
        {
            QSettings disk(copy, QSettings::IniFormat);
            QCOMPARE(disk.value(QStringLiteral("export/folder")).toString(), folder);
            QCOMPARE(disk.value(QStringLiteral("export/valuesBlock")).toBool(), valuesBlock);
            QCOMPARE(disk.value(QStringLiteral("export/printerFriendly")).toBool(), printerFriendly);
        }

        // The next run's dialog starts there, the boxes as they were left.
        startProgram();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->directory().absolutePath(), folder);
            QCOMPARE(dialog->findChild<QCheckBox *>(QStringLiteral("valuesBlock"))->isChecked(), valuesBlock);
            QCOMPARE(dialog->findChild<QCheckBox *>(QStringLiteral("printerFriendly"))->isChecked(), printerFriendly);
            seen = true;
            static_cast<QDialog *>(dialog)->reject();
        });
        app->form1()->actionExport->trigger();
        QVERIFY(seen);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("chart.png")}));
    }

    // A damaged settings file is ignored value by value: the window starts at
    // its natural size on the screen, the switches as they start.
    void damagedSettingsIgnored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QByteArray garbage;
        for (int i = 0; i < 4096; ++i)
            garbage += char((i * 7919 + 13) % 256);
        QTest::newRow("garbage bytes") << garbage;
        QTest::newRow("garbage in a group") << QByteArray("[Form1]\n") + garbage + "\n[view]\n" + garbage;
        QTest::newRow("wrong types") << QByteArray("[Form1]\ngeometry=hello\nscale=@Rect(1 2 3 4)\n"
                                                   "[view]\ngridValues=7\nlanguage=@Size(1 2)\n");
        QTest::newRow("scale 1e308") << QByteArray("[Form1]\nscale=1e308\n");
        QTest::newRow("scale -5") << QByteArray("[Form1]\nscale=-5\n");
        QTest::newRow("scale nan") << QByteArray("[Form1]\nscale=nan\n");
        QTest::newRow("scale inf") << QByteArray("[Form1]\nscale=inf\n");
        QTest::newRow("scale empty") << QByteArray("[Form1]\nscale=\n");
        QTest::newRow("geometry off every screen") << QByteArray("[Form1]\ngeometry=@Rect(-90000 -90000 792 596)\n");
        QTest::newRow("geometry at the int limit")
            << QByteArray("[Form1]\ngeometry=@Rect(2147483647 2147483647 2147483647 2147483647)\n");
        QTest::newRow("geometry too small") << QByteArray("[Form1]\ngeometry=@Rect(0 0 10 10)\n");
        QTest::newRow("geometry negative size") << QByteArray("[Form1]\ngeometry=@Rect(0 0 -800 -600)\n");
        QTest::newRow("unknown language") << QByteArray("[view]\nlanguage=fr\ngridValues=yes\n");
    }
    void damagedSettingsIgnored()
    {
        QFETCH(QByteArray, file);
        app.reset();
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile out(settingsFile());
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
        out.close();
        // Each file newer than the last, so that none is taken for the one before.
        static QDateTime stamp = QDateTime::currentDateTime();
        stamp = stamp.addSecs(10);
        QVERIFY(out.open(QIODevice::ReadWrite));
        QVERIFY(out.setFileTime(stamp, QFileDevice::FileModificationTime));
        out.close();

        startProgram();
        Form1 *f = app->form1();
        QCOMPARE(scaleOf(f), 1.0);
        QCOMPARE(f->size(), QSize(792, 573 + f->menuBar->height()));
        const QRect screen = f->screen()->availableGeometry();
        QVERIFY2(screen.intersects(f->geometry()), qPrintable(QString("%1,%2").arg(f->x()).arg(f->y())));
        QVERIFY(!f->actionGridValues->isChecked());
        QVERIFY(f->actionChinese->isChecked());
        QVERIFY(f->isVisible() && f->isEnabled());
    }

    // A secondary window left open when the program goes is taken down with the
    // main window it refers to (it is a top-level window of its own).
    void secondaryWindowGoesWithTheMainWindow()
    {
        startProgram();
        app->form1()->actionAbout->trigger();
        QPointer<QWidget> about = app->form1()->secondary();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        app.reset();
        QVERIFY(!about);
        startProgram();
    }

private:
    void startProgram()
    {
        app = std::make_unique<App>();
        app->start();
        QTest::mouseClick(app->form6()->Picture1, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(QTest::qWaitForWindowExposed(app->form1()));
    }

    std::unique_ptr<App> app;
};

int main(int argc, char **argv)
{
    // A fresh settings folder for the run, set before anything reads settings.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication qapp(argc, argv);
    TestMenus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menus.moc"
