// The design window's examples (文件 ▸ 示例), its help (Ctrl+F1) and the load
// taken from the main window's point: each example opens untitled and
// unmodified and matches at f0; the help shows its page in either language;
// a point becomes R + jX = z·Z0 in one undo step, and the open circuit, a
// point that is not passive and an amplifier are refused, changing nothing.
#include "designwindow_fixture.h"

#include "designhelp.h"
#include "language.h"
#include "settings_keys.h"

#include "design.h"
#include "evaluate.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>
#include <QUndoStack>

#include <complex>
#include <limits>

using namespace smith;
using namespace smith::design;

namespace {

QAction *action(DesignWindow &w, const QString &name) { return w.findChild<QAction *>(name); }

// |Γin| of the design's chain at f0.
double inputAtF0(const Design &d) { return std::abs(inputReflection(d, {d.f0}).at(0)); }

} // namespace

class TestDesignExamples : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
    }

    // Every example opens from its menu entry: untitled, unmodified, no
    // message, no recent file, the load of its kind, matched at f0.
    void examplesOpenMatched_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("elements");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<bool>("lossy");
        QTest::newRow("L match") << "actionExampleLMatch" << 2 << false << false;
        QTest::newRow("stub") << "actionExampleStub" << 2 << false << false;
        QTest::newRow("quarter wave") << "actionExampleQuarterWave" << 1 << false << false;
        QTest::newRow("lossy stub") << "actionExampleLossyStub" << 2 << false << true;
        QTest::newRow("measured antenna") << "actionExampleAntenna" << 2 << true << false;
    }
    void examplesOpenMatched()
    {
        QFETCH(QString, name);
        QFETCH(int, elements);
        QFETCH(bool, measured);
        QFETCH(bool, lossy);
        auto w = unattendedWindow();
        auto *menu = w->findChild<QMenu *>(QStringLiteral("menuExamples"));
        QVERIFY(menu);
        QAction *a = action(*w, name);
        QVERIFY(a);
        QVERIFY(menu->actions().contains(a));
        QVERIFY(!a->text().isEmpty());
        const int warnings = int(testing::answeringPrompter().warnings().size());
        a->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!w->document()->readingMeasured(), 30000);
        QCOMPARE(int(testing::answeringPrompter().warnings().size()), warnings);
        QCOMPARE(w->document()->lastMessage(), QString());
        const Design &d = w->document()->design();
        QCOMPARE(int(d.elements.size()), elements);
        QCOMPARE(std::holds_alternative<MeasuredLoad>(d.load), measured);
        QVERIFY(!w->document()->isModified());
        QVERIFY(w->document()->filePath().isEmpty());
        QVERIFY(w->document()->recentFiles().isEmpty());
        QCOMPARE(w->document()->undoStack()->count(), 0);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("未命名")));
        bool hasLoss = false;
        for (const Element &e : d.elements)
            hasLoss = hasLoss || e.lossDb > 0;
        QCOMPARE(hasLoss, lossy);
        QVERIFY2(inputAtF0(d) < 1e-6, qPrintable(QString::number(inputAtF0(d))));
        if (measured) {
            // The measurement lies where a saved design can keep naming it.
            const QString path = QFile::decodeName(std::get<MeasuredLoad>(d.load).path.c_str());
            QVERIFY(path.startsWith(DesignDocument::examplesFolder()));
            QVERIFY(QFileInfo(path).isFile());
            QCOMPARE(int(w->document()->frequencies().size()), 101);
        }
        // Saving asks for a path: the example is written where it is asked to go.
        const QString target = m_home.filePath(name + QStringLiteral(".json"));
        testing::answeringPrompter().setNextFile(target);
        QVERIFY(action(*w, QStringLiteral("actionSave"))->isEnabled());
        action(*w, QStringLiteral("actionSave"))->trigger();
        testing::answeringPrompter().clearNextFile();
        QCOMPARE(w->document()->filePath(), QFileInfo(target).absoluteFilePath());
        QVERIFY(QFileInfo(target).isFile());
        // And it opens again from there, measurement and all, matched as before.
        QVERIFY(w->document()->openFile(target));
        QTRY_VERIFY_WITH_TIMEOUT(!w->document()->readingMeasured(), 30000);
        QCOMPARE(w->document()->filePath(), QFileInfo(target).absoluteFilePath());
        QVERIFY(inputAtF0(w->document()->design()) < 1e-6);
        QSettings().remove(QLatin1String(settingsKeys::designRecentFiles));
    }

    // An example over unsaved changes asks first, as 打开 does (the answering
    // prompter discards them).
    void exampleAsksAboutChanges()
    {
        auto w = unattendedWindow();
        Design d = w->document()->design();
        d.load = ImpedanceLoad{30, 10};
        QVERIFY(w->document()->changeDesign(d, QStringLiteral("负载")));
        QVERIFY(w->document()->isModified());
        const int questions = testing::answeringPrompter().questions();
        action(*w, QStringLiteral("actionExampleQuarterWave"))->trigger();
        QCOMPARE(testing::answeringPrompter().questions(), questions + 1);
        QVERIFY(!w->document()->isModified());
        QCOMPARE(std::get<ImpedanceLoad>(w->document()->design().load).r, 100.0);
    }

    // The help's action (Ctrl+F1) lives in the window's 帮助 menu and opens its help in the
    // language shown, Chinese and English alike.
    void helpInEitherLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("formula");
        QTest::newRow("Chinese") << "zh_CN"
                                 << "匹配设计窗口帮助"
                                 << "VSWR = (1 + |Γ|)/(1 − |Γ|)";
        QTest::newRow("English") << "en"
                                 << "Matching design: help"
                                 << "K = (1 − |S11|² − |S22|² + |Δ|²)/(2|S12·S21|)";
    }
    void helpInEitherLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, heading);
        QFETCH(QString, formula);
        setInterfaceLanguage(language);
        auto w = unattendedWindow();
        QAction *help = action(*w, QStringLiteral("actionDesignHelp"));
        QVERIFY(help);
        QCOMPARE(help->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
        auto *menu = w->findChild<QMenu *>(QStringLiteral("menuHelp"));
        QVERIFY(menu && menu->actions().contains(help));
        help->trigger();
        QVERIFY(w->helpWindow());
        QVERIFY(w->helpWindow()->isVisible());
        const QString text = w->helpWindow()->browser()->toPlainText();
        QVERIFY2(text.contains(heading), qPrintable(text.left(200)));
        QVERIFY(text.contains(formula));
        for (const char *word : {"loss_db", "MAG", "μ", "binomial", "chebyshev", "E"})
            QVERIFY2(text.contains(QString::fromUtf8(word), Qt::CaseInsensitive), word);
        setInterfaceLanguage(QStringLiteral("zh_CN"));
        QTRY_VERIFY(w->helpWindow()->browser()->toPlainText().contains(QStringLiteral("匹配设计窗口帮助")));
    }

    // The main window's point z becomes R + jX = z·Z0 at the design's Z0, in
    // one undo step; what cannot be a load changes nothing.
    void loadFromMain_data()
    {
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<double>("z0");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("gammaRe");
        QTest::addColumn<double>("gammaIm");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("expectR");
        QTest::addColumn<double>("expectX");
        QTest::addColumn<QString>("message");
        // Γ of z = 0.5 − j0.8 is (z − 1)/(z + 1).
        const std::complex<double> z1(0.5, -0.8), g1 = (z1 - 1.0) / (z1 + 1.0);
        QTest::newRow("50 Ω") << 50.0 << 0.5 << -0.8 << g1.real() << g1.imag() << true << 25.0 << -40.0 << "";
        QTest::newRow("75 Ω") << 75.0 << 0.5 << -0.8 << g1.real() << g1.imag() << true << 37.5 << -60.0 << "";
        QTest::newRow("the matched point") << 50.0 << 1.0 << 0.0 << 0.0 << 0.0 << true << 50.0 << 0.0 << "";
        QTest::newRow("a short circuit") << 50.0 << 0.0 << 0.0 << -1.0 << 0.0 << true << 0.0 << 0.0 << "";
        QTest::newRow("open circuit") << 50.0 << inf << 0.0 << 1.0 << 0.0 << false << 0.0 << 0.0
                                      << "这一点是开路点（Γ = 1），阻抗为无穷大，不能作为负载。";
        QTest::newRow("open circuit, stale r") << 50.0 << 3.0 << 0.0 << 1.0 << 0.0 << false << 0.0 << 0.0
                                               << "这一点是开路点（Γ = 1），阻抗为无穷大，不能作为负载。";
        QTest::newRow("not a number") << 50.0 << nan << 0.0 << 0.2 << 0.0 << false << 0.0 << 0.0
                                      << "这一点没有有限的阻抗，不能作为负载。";
        QTest::newRow("negative r") << 50.0 << -0.5 << 0.0 << -3.0 << 0.0 << false << 0.0 << 0.0
                                    << "这一点不是无源负载（r < 0，|Γ| > 1），不能作为负载。";
    }
    void loadFromMain()
    {
        QFETCH(double, z0);
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, gammaRe);
        QFETCH(double, gammaIm);
        QFETCH(bool, taken);
        QFETCH(double, expectR);
        QFETCH(double, expectX);
        QFETCH(QString, message);
        auto w = unattendedWindow();
        DesignDocument &doc = *w->document();
        Design d = doc.design();
        d.z0 = z0;
        d.load = CircuitLoad{LoadModel::SeriesRC, 20.0, 1e-9, 10e-12};
        QVERIFY(doc.changeDesign(d, QStringLiteral("准备")));
        const Design before = doc.design();
        const int steps = doc.undoStack()->count();
        const std::complex<double> z(r, x), gamma(gammaRe, gammaIm);
        QCOMPARE(mainPointProblem(z, gamma).value_or(QString()), message);
        QCOMPARE(doc.takeLoadFromMain(z, gamma), taken);
        if (!taken) {
            QVERIFY(doc.design() == before);
            QCOMPARE(doc.undoStack()->count(), steps);
            QCOMPARE(doc.lastMessage(), message);
            return;
        }
        QCOMPARE(doc.undoStack()->count(), steps + 1);
        QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("从主窗口取负载"));
        const auto *load = std::get_if<ImpedanceLoad>(&doc.design().load);
        QVERIFY(load);
        QCOMPARE(load->r, expectR);
        QCOMPARE(load->x, expectX);
        doc.undoStack()->undo();
        QVERIFY(doc.design() == before);
    }

    // An amplifier has no load to replace: refused, with a message, nothing changed.
    void loadFromMainRefusedByAmplifier()
    {
        auto w = unattendedWindow();
        w->document()->newAmplifier();
        const AmplifierState before = w->document()->amplifier();
        QVERIFY(!w->document()->takeLoadFromMain(
            {0.5, 0.5}, (std::complex<double>(0.5, 0.5) - 1.0) / (std::complex<double>(0.5, 0.5) + 1.0)));
        QVERIFY(w->document()->isAmplifier());
        QVERIFY(w->document()->amplifier() == before);
        QVERIFY(w->document()->lastMessage().contains(QStringLiteral("放大器")));
        QCOMPARE(w->document()->undoStack()->count(), 0);
    }
};

QTEST_MAIN(TestDesignExamples)
#include "tst_designexamples.moc"
