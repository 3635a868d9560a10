// The links window without a web view: the engine is not started where its
// sandbox would end the process, and a missing plugin leaves a plain message in
// the browser area while the window and the hand-off go on. No web engine is
// loaded in this process.
#include "form1.h"
#include "links.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace smith;

namespace {

// Restores an environment variable when it goes out of scope.
class EnvGuard
{
public:
    explicit EnvGuard(const char *name)
        : m_name(name)
        , m_set(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    { }
    ~EnvGuard()
    {
        if (m_set)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_set;
    QByteArray m_value;
};

} // namespace

class TestLinksFallback : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void rootWithSandboxKeepsTheEngineOff()
    {
        if (::geteuid() != 0)
            QSKIP("not running as root: the sandbox allows the engine");
        EnvGuard sandbox("QTWEBENGINE_DISABLE_SANDBOX"), flags("QTWEBENGINE_CHROMIUM_FLAGS");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        NoViewReason why;
        QVERIFY(engineRefusedBySandbox(&why));
        QVERIFY(!why.told().isEmpty());
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        QVERIFY(!engineRefusedBySandbox(nullptr));
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QVERIFY(!engineRefusedBySandbox(nullptr));
    }

    void missingPluginLeavesAPlainMessage()
    {
        QTemporaryDir empty;
        NoViewReason why;
        QCOMPARE(loadWebViewFactory({empty.path()}, &why), nullptr);
        QVERIFY(!why.told().isEmpty());

        Lesson lesson;
        Form1 form1{lesson};
        auto *form4 = new Form4(form1, nullptr, why);
        form4->open();
        QVERIFY(QTest::qWaitForWindowExposed(form4));
        auto *message = form4->findChild<QLabel *>("message");
        QVERIFY(message && message->isVisible());
        QVERIFY(message->text().startsWith(QStringLiteral("网页浏览组件无法运行")));
        QVERIFY(message->text().contains(why.told()));
        QCOMPARE(form4->findChild<QWidget *>("view"), nullptr);
        QCOMPARE(form4->findChild<QComboBox *>("cboAddress")->currentText(), Form4::defaultAddress());
        // The hand-off still works.
        QVERIFY(!form1.isEnabled());
        form4->close();
        QVERIFY(form1.isEnabled());
    }

    // As root with the sandbox on, the window opens with the reason in the
    // browser area, and the engine is never loaded.
    void rootWithoutSandboxSwitchOpensWithAMessage()
    {
        if (::geteuid() != 0)
            QSKIP("not running as root: the sandbox allows the engine");
        EnvGuard sandbox("QTWEBENGINE_DISABLE_SANDBOX"), flags("QTWEBENGINE_CHROMIUM_FLAGS");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        Lesson lesson;
        Form1 form1{lesson};
        auto *form4 = new Form4(form1);
        form4->open();
        QVERIFY(QTest::qWaitForWindowExposed(form4));
        auto *message = form4->findChild<QLabel *>("message");
        QVERIFY(message && message->isVisible());
        QVERIFY(message->text().contains(QStringLiteral("root")));
        QCOMPARE(form4->findChild<QWidget *>("view"), nullptr);
        form4->close();
        QVERIFY(form1.isEnabled());
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("WebEngine"));
    }
};

QTEST_MAIN(TestLinksFallback)
#include "tst_links_fallback.moc"
