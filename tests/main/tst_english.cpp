// The English interface: every text of every window in English after the
// switch, the Chinese texts back byte for byte after switching back, open
// windows following the switch, and the English captions fitting their controls.
// The whole test runs with an English system locale, which the program ignores.
#include "about.h"
#include "app.h"
#include "designwindow.h"
#include "smithchartview.h"
#include "form6.h"
#include "form1.h"
#include "form2.h"
#include "form5.h"
#include "help.h"
#include "language.h"
#include "layout.h"
#include "links.h"
#include "practice.h"
#include "practicewindow.h"
#include "form3.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <map>

using namespace smith;

namespace {

bool hasChinese(const QString &s)
{
    for (const QChar c : s) {
        const ushort u = c.unicode();
        // CJK ideographs, CJK punctuation, full-width forms.
        if ((u >= 0x2e80 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff) || (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

// Every text a user or assistive technology meets in a window, by where it is.
std::map<QString, QString> textsOf(QWidget *window)
{
    std::map<QString, QString> out;
    QList<QObject *> objects = window->findChildren<QObject *>();
    objects.prepend(window);
    int unnamed = 0;
    for (QObject *o : objects) {
        QString at = o->objectName();
        if (at.isEmpty())
            at = QStringLiteral("%1#%2").arg(QLatin1String(o->metaObject()->className())).arg(unnamed++);
        for (const char *p : {"text", "title", "windowTitle", "toolTip", "statusTip", "placeholderText",
                 "accessibleName", "accessibleDescription"}) {
            const QVariant v = o->property(p);
            if (v.typeId() == QMetaType::QString && !v.toString().isEmpty())
                out[at + QLatin1Char('.') + QLatin1String(p)] = v.toString();
        }
        if (auto *combo = qobject_cast<QComboBox *>(o))
            for (int i = 0; i < combo->count(); ++i)
                out[at + QStringLiteral(".item%1").arg(i)] = combo->itemText(i);
        if (auto *table = qobject_cast<QTableWidget *>(o)) {
            for (int c = 0; c < table->columnCount(); ++c)
                if (QTableWidgetItem *item = table->horizontalHeaderItem(c))
                    out[at + QStringLiteral(".header%1").arg(c)] = item->text();
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (QTableWidgetItem *item = table->item(r, c))
                        out[at + QStringLiteral(".cell%1,%2").arg(r).arg(c)] = item->text();
        }
    }
    return out;
}

QStringList chineseTexts(QWidget *window)
{
    QStringList found;
    for (const auto &[at, text] : textsOf(window)) {
        // The language menu names each language in itself, so that a reader of
        // either finds the way back: "中文" stays Chinese in English.
        if (at.startsWith(QStringLiteral("actionChinese.")))
            continue;
        if (hasChinese(text))
            found << at + QStringLiteral(" = ") + text;
    }
    return found;
}

// The room a caption has in its control at scale 1.
int roomFor(const QWidget *w)
{
    if (qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w)) {
        const bool radio = qobject_cast<const QRadioButton *>(w);
        const QStyle *s = w->style();
        return w->width()
            - s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, w)
            - s->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    }
    if (qobject_cast<const QPushButton *>(w))
        return w->width() - 4; // the button's frame on either side
    return w->width();
}

} // namespace

class TestEnglish : public QObject
{
    Q_OBJECT
    std::unique_ptr<App> app;

    Form1 *form1() const { return app->form1(); }

    // Opens a window of the program by its name, as its button or menu does.
    QWidget *open(const QString &name)
    {
        Form1 &f = *form1();
        if (name == QLatin1String("Form1"))
            return &f;
        if (name == QLatin1String("Form6")) {
            auto *splash = new Form6;
            splash->setAttribute(Qt::WA_DeleteOnClose);
            splash->show();
            return splash;
        }
        if (name == QLatin1String("Practice")) {
            // With a drawn set: the problem, its fields and the score hold texts of their own.
            app->showPractice();
            PracticeWindow *practice = app->practiceWindow();
            practice->drawSet(practice::allTopics(), 4, 7);
            return practice;
        }
        if (name == QLatin1String("Amplifier")) {
            // A new amplifier, its simultaneous match and its networks: the
            // amplifier's tab, circles and network editors in use.
            app->showDesign();
            QWidget *design = app->designWindow();
            for (const char *a : {"actionNewAmplifier", "actionConjugateMatch"})
                if (auto *action = design->findChild<QAction *>(QString::fromLatin1(a)))
                    action->trigger();
            return design;
        }
        if (name == QLatin1String("Design")) {
            // With one element of each kind: the chain, the node table and
            // the formula hold texts of their own.
            app->showDesign();
            QWidget *design = app->designWindow();
            for (QAction *a : design->findChildren<QAction *>())
                if (a->objectName().startsWith(QLatin1String("actionAdd")))
                    a->trigger();
            return design;
        }
        SecondaryWindow *w = nullptr;
        if (name == QLatin1String("Form2"))
            w = new Form2(f);
        else if (name == QLatin1String("Form3"))
            w = new Form3(f);
        else if (name == QLatin1String("Form4"))
            w = new Form4(f, nullptr, {}); // the window without its web view
        else if (name == QLatin1String("Form5"))
            w = new Form5(f);
        else if (name == QLatin1String("Form7"))
            w = new Form7(f);
        else if (name == QLatin1String("frmAbout"))
            w = new FrmAbout(f);
        w->open();
        return w;
    }

    static void windows()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "frmAbout", "Design",
                 "Amplifier", "Practice"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }

private slots:
    void initTestCase() { QCOMPARE(QLocale().language(), QLocale::English); }

    void init()
    {
        setInterfaceLanguage(QStringLiteral("zh_CN"));
        app = std::make_unique<App>();
        app->start();
        QTest::mouseClick(app->form6()->Picture1, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(QTest::qWaitForWindowExposed(form1()));
    }

    void cleanup()
    {
        setInterfaceLanguage(QStringLiteral("zh_CN"));
        QList<QPointer<QWidget>> others;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<SecondaryWindow *>(w) || qobject_cast<Form6 *>(w))
                others << w;
        for (const QPointer<QWidget> &w : others)
            delete w.data();
        app.reset();
    }

    // The program starts in Chinese under an English locale.
    void chineseIsTheDefault()
    {
        QCOMPARE(interfaceLanguage(), QStringLiteral("zh_CN"));
        QCOMPARE(form1()->windowTitle(), QStringLiteral("Smith圆图演示"));
        QCOMPARE(form1()->Command3->text(), QStringLiteral("帮助"));
        setInterfaceLanguage(QStringLiteral("fr"));
        QCOMPARE(interfaceLanguage(), QStringLiteral("zh_CN"));
    }

    // A window opened while English is shown has no Chinese text anywhere.
    void openedInEnglish_data() { windows(); }
    void openedInEnglish()
    {
        QFETCH(QString, window);
        setInterfaceLanguage(QStringLiteral("en"));
        QCOMPARE(interfaceLanguage(), QStringLiteral("en"));
        QWidget *w = open(window);
        QVERIFY(w);
        const QStringList chinese = chineseTexts(w);
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
        QVERIFY(!w->windowTitle().isEmpty());
    }

    // An open window follows the switch to English and, switched back, shows
    // every one of its Chinese texts as it was, in the faces it had.
    void openWindowFollowsTheSwitch_data() { windows(); }
    void openWindowFollowsTheSwitch()
    {
        QFETCH(QString, window);
        QWidget *w = open(window);
        const auto chinese = textsOf(w);
        std::map<QString, QFont> fonts;
        for (QWidget *c : w->findChildren<QWidget *>())
            fonts[c->objectName()] = c->font();

        setInterfaceLanguage(QStringLiteral("en"));
        const QStringList left = chineseTexts(w);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
        QVERIFY(textsOf(w) != chinese);

        setInterfaceLanguage(QStringLiteral("zh_CN"));
        const auto back = textsOf(w);
        for (const auto &[at, text] : chinese)
            QVERIFY2(back.count(at) && back.at(at) == text,
                qPrintable(at + QStringLiteral(": ") + text + QStringLiteral(" became ") + back.at(at)));
        QCOMPARE(back.size(), chinese.size());
        for (QWidget *c : w->findChildren<QWidget *>())
            if (fonts.count(c->objectName()) && !c->objectName().isEmpty())
                QVERIFY2(c->font() == fonts[c->objectName()], qPrintable(c->objectName()));
    }

    // Switched back, every caption of the main window is its table's text.
    void mainWindowCaptionsAsDesigned()
    {
        setInterfaceLanguage(QStringLiteral("en"));
        QCOMPARE(form1()->Command3->text(), QStringLiteral("Help"));
        setInterfaceLanguage(QStringLiteral("zh_CN"));
        for (const LayoutRow &s : form1Layout()) {
            if (!s.text || s.kind == Kind::Text || s.kind == Kind::Combo)
                continue;
            QWidget *w = form1()->control(QString::fromUtf8(s.name));
            QString text;
            if (auto *label = qobject_cast<QLabel *>(w))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                text = button->text();
            QCOMPARE(text.toUtf8(), QByteArray(s.text));
            QCOMPARE(w->font().family(), QString::fromUtf8(s.font.face));
        }
        QCOMPARE(form1()->windowTitle().toUtf8(), QByteArray("Smith圆图演示"));
    }

    // Captions that the calculators write at their steps are in the language
    // shown when written, and follow a switch made later.
    void calculatorCaptionsFollow()
    {
        Form1 &f = *form1();
        QTest::mouseClick(f.Command14, Qt::LeftButton); // the layered line's first step
        QCOMPARE(f.Label59->text(), QStringLiteral("A点电阻"));
        QCOMPARE(f.Command14->text(), QStringLiteral("下一步"));
        setInterfaceLanguage(QStringLiteral("en"));
        QCOMPARE(f.Label59->text(), QStringLiteral("R at A"));
        QCOMPARE(f.Command14->text(), QStringLiteral("Next"));
        QTest::mouseClick(f.Command14, Qt::LeftButton); // written while English is shown
        QCOMPARE(f.Label59->text(), QStringLiteral("R at B"));
        QCOMPARE(f.Label60->text(), QStringLiteral("X at B"));
        setInterfaceLanguage(QStringLiteral("zh_CN"));
        QCOMPARE(f.Label59->text(), QStringLiteral("B点电阻"));
        QCOMPARE(f.Command14->text(), QStringLiteral("下一步"));
        // A number in a result is not a caption and stays as it is.
        const QString result = f.Label57->text();
        setInterfaceLanguage(QStringLiteral("en"));
        QCOMPARE(f.Label57->text(), result);
    }

    // With captions that the main window's state chose (the tracking button,
    // the layered line's step, a field marked as not a number), a switch there
    // and back gives every text of the window byte for byte, whichever
    // language the state was reached in.
    void mainWindowRoundTripInAnyState_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("other");
        QTest::newRow("from Chinese") << QStringLiteral("zh_CN") << QStringLiteral("en");
        QTest::newRow("from English") << QStringLiteral("en") << QStringLiteral("zh_CN");
    }
    void mainWindowRoundTripInAnyState()
    {
        QFETCH(QString, first);
        QFETCH(QString, other);
        Form1 &f = *form1();
        setInterfaceLanguage(first);
        const QString tracking = f.Command10->text();
        QTest::mouseClick(f.Command10, Qt::LeftButton);
        QVERIFY(f.Command10->text() != tracking);
        QTest::mouseClick(f.Command14, Qt::LeftButton);
        f.Text1->setText(QStringLiteral("abc"));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QVERIFY(!f.Text1->toolTip().isEmpty());

        const auto before = textsOf(&f);
        setInterfaceLanguage(other);
        QVERIFY(textsOf(&f) != before);
        setInterfaceLanguage(first);
        const auto back = textsOf(&f);
        for (const auto &[at, text] : before)
            QVERIFY2(back.count(at) && back.at(at) == text, qPrintable(at + QStringLiteral(": ") + text));
        QCOMPARE(back.size(), before.size());
    }

    // A field that is not a number says so in the language shown.
    void notANumberTip()
    {
        Form1 &f = *form1();
        f.Text1->setText(QStringLiteral("abc"));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(f.Text1->toolTip(), QStringLiteral("请输入数字"));
        setInterfaceLanguage(QStringLiteral("en"));
        QCOMPARE(f.Text1->toolTip(), QStringLiteral("Please enter a number"));
        QCOMPARE(f.Text1->text(), QStringLiteral("abc"));
        setInterfaceLanguage(QStringLiteral("zh_CN"));
        QCOMPARE(f.Text1->toolTip(), QStringLiteral("请输入数字"));
    }

    // Every English caption of the windows built from tables is seen whole
    // in its control at the natural size: one-line captions within the width,
    // wrapped texts (the help topics) within the height, or within the height
    // the Chinese text takes where that is more.
    void englishCaptionsFit_data() { windows(); }
    void englishCaptionsFit()
    {
        QFETCH(QString, window);
        QWidget *w = open(window);
        QCOMPARE(scaleOf(w), 1.0);
        std::map<QString, int> chineseHeight;
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->wordWrap())
                chineseHeight[l->objectName()] = l->heightForWidth(l->width());
        setInterfaceLanguage(QStringLiteral("en"));
        QStringList over;
        for (QWidget *c : w->findChildren<QWidget *>()) {
            if (!TwipLayout::of(w) || !TwipLayout::of(w)->twipsOf(c))
                continue;
            QString text;
            bool wraps = false;
            if (auto *label = qobject_cast<QLabel *>(c)) {
                text = label->text();
                wraps = label->wordWrap();
            } else if (auto *button = qobject_cast<QAbstractButton *>(c)) {
                text = button->text();
            }
            // Symbols and numbers ("dmax", "+j", results) are not translated.
            if (text.isEmpty() || !c->property("fontFace").isValid())
                continue;
            const QFontMetrics fm(c->font());
            if (c->font().family() != englishFace())
                over << c->objectName() + QStringLiteral(": not in ") + englishFace();
            if (wraps) {
                const int needed = static_cast<QLabel *>(c)->heightForWidth(c->width());
                if (needed > std::max(c->height(), chineseHeight[c->objectName()]))
                    over << QStringLiteral("%1: %2 px high in %3").arg(c->objectName()).arg(needed).arg(c->height());
                continue;
            }
            int widest = 0;
            for (const QString &line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, fm.horizontalAdvance(line.trimmed()));
            if (widest > roomFor(c))
                over << QStringLiteral("%1 \"%2\": %3 px in %4").arg(c->objectName(), text).arg(widest).arg(roomFor(c));
        }
        QVERIFY2(over.isEmpty(), qPrintable(over.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    // The system speaks English; the program must not follow it.
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANGUAGE", "en");
    QApplication a(argc, argv);
    installFontSubstitutions();
    TestEnglish t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_english.moc"
