// Settings files that would hang or cost the start: a settings file that is a
// pipe, a lock that is a folder, a saved window of 16384 × 16384, a hundred
// thousand recent files. Each run is a process of its own (the settings files
// are checked once, as the program starts), given a settings folder prepared
// for it; it must end, and start as the program starts with its defaults.
#include "answering_prompter.h"
#include "app.h"
#include "designwindow.h"
#include "form1.h"
#include "form6.h"
#include "identity.h"
#include "layout.h"
#include "settings_keys.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using namespace smith;

namespace {

// The child: starts the program as main() does, opens the design window,
// prints what it found as "key=value" lines, and ends.
int child(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    setApplicationIdentity();
    const QString mode = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("huge-design")) {
        // A design window saved at 16384 × 16384.
        QWidget big;
        big.resize(16384, 16384);
        QSettings().setValue(QLatin1String(settingsKeys::designGeometry), big.saveGeometry());
    }
    App app;
    app.setPrompter(&testing::answeringPrompter());
    app.start();
    QTest::mouseClick(app.form6()->Picture1, Qt::LeftButton, {}, QPoint(8, 8));
    QCoreApplication::processEvents();
    Form1 *f = app.form1();
    f->findChild<QAction *>(QStringLiteral("actionDesign"))->trigger();
    DesignWindow *d = app.designWindow();
    const QRect screen = f->screen()->availableGeometry();
    std::printf("refusal=%s\n", qPrintable(settingsRefusal()));
    std::printf("scale=%g\n", scaleOf(f));
    std::printf("form1Fits=%d\n", f->width() <= screen.width() && f->height() <= screen.height() ? 1 : 0);
    // The design window no smaller than its least size, which may be wider than a small screen.
    const QSize room = screen.size().expandedTo(d->minimumSizeHint());
    std::printf("designFits=%d\n", d->width() <= room.width() && d->height() <= room.height() ? 1 : 0);
    std::printf("recent=%d\n", int(d->findChild<QMenu *>(QStringLiteral("menuRecent"))->actions().size()));
    // A setting changed and the program ended: the settings are written (or not) without waiting.
    f->actionEnglish->trigger();
    d->close();
    f->actionExit->trigger();
    QCoreApplication::processEvents();
    std::printf("ended=1\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestSettingsFiles : public QObject
{
    Q_OBJECT

    // Runs the child in a settings folder `config`; its "key=value" lines.
    QMap<QString, QString> run(const QString &config, const char *mode = "plain")
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("XDG_DATA_HOME", QDir(config).filePath("../data"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {"--child", mode});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            qWarning("the program did not end: %s", p.readAllStandardError().constData());
            return {};
        }
        QMap<QString, QString> out;
        for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
            const int eq = line.indexOf('=');
            if (eq > 0)
                out[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
        }
        return out;
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    // The settings file, or the organisation's beside its folder, a pipe:
    // the first read would wait for a writer for ever.
    void settingsFileThatIsAPipe_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("the program's") << "smithchart/smithchart.conf";
        QTest::newRow("the organisation's") << "smithchart.conf";
    }
    void settingsFileThatIsAPipe()
    {
        QFETCH(QString, file);
        QTemporaryDir home;
        const QString config = home.filePath("config");
        QVERIFY(QDir().mkpath(config + "/smithchart"));
        const QString fifo = QDir(config).filePath(file);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const auto out = run(config);
        QCOMPARE(out.value("ended"), QString("1"));
        QVERIFY2(out.value("refusal").contains("is a pipe"), qPrintable(out.value("refusal")));
        QCOMPARE(out.value("scale"), QString("1"));
        QFileInfo still(fifo);
        QVERIFY(still.exists() && !still.isFile()); // left as it was
    }

    // The lock QSettings takes to write, a folder: the first write would wait for ever.
    void lockThatIsAFolder()
    {
        QTemporaryDir home;
        const QString config = home.filePath("config");
        QVERIFY(QDir().mkpath(config + "/smithchart/smithchart.conf.lock"));
        write(config + "/smithchart/smithchart.conf", "[view]\nlanguage=en\n");
        const auto out = run(config);
        QCOMPARE(out.value("ended"), QString("1"));
        QVERIFY2(out.value("refusal").contains("is a folder"), qPrintable(out.value("refusal")));
        QCOMPARE(out.value("scale"), QString("1"));
    }

    // Sound files are used, and a run's settings are kept for the next.
    void soundFilesUsed()
    {
        QTemporaryDir home;
        const QString config = home.filePath("config");
        write(config + "/smithchart/smithchart.conf", "[Form1]\nscale=0.8\n");
        const auto out = run(config);
        QCOMPARE(out.value("ended"), QString("1"));
        QCOMPARE(out.value("refusal"), QString());
        QVERIFY2(qAbs(out.value("scale").toDouble() - 0.8) < 0.01, qPrintable(out.value("scale")));
        QSettings kept(config + "/smithchart/smithchart.conf", QSettings::IniFormat);
        QCOMPARE(kept.value("view/language").toString(), QString("en"));
    }

    // A window saved at 16384 × 16384 starts fitted to the screen, not at
    // the largest scale.
    void hugeGeometryFitted()
    {
        QTemporaryDir home;
        const QString config = home.filePath("config");
        write(config + "/smithchart/smithchart.conf", "[Form1]\ngeometry=@Rect(0 0 16384 16384)\nscale=8\n");
        const auto out = run(config, "huge-design");
        QCOMPARE(out.value("ended"), QString("1"));
        QCOMPARE(out.value("form1Fits"), QString("1"));
        QVERIFY2(out.value("scale").toDouble() < 2, qPrintable(out.value("scale")));
        QCOMPARE(out.value("designFits"), QString("1"));
    }

    // A hundred thousand recent files: the menu lists ten.
    void manyRecentFiles()
    {
        QTemporaryDir home;
        const QString config = home.filePath("config");
        QByteArray list = "[design]\nrecentFiles=";
        for (int i = 0; i < 100000; ++i)
            list += (i ? ", " : "") + QByteArray("/tmp/design-") + QByteArray::number(i) + ".json";
        write(config + "/smithchart/smithchart.conf", list + "\n");
        const auto out = run(config);
        QCOMPARE(out.value("ended"), QString("1"));
        QCOMPARE(out.value("recent"), QString("10"));
        // And the list kept as short as the menu.
        QSettings kept(config + "/smithchart/smithchart.conf", QSettings::IniFormat);
        QCOMPARE(kept.value("design/recentFiles").toStringList().size(), 10);
    }
};

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    QApplication qapp(argc, argv);
    TestSettingsFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_files.moc"
