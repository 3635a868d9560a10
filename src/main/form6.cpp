/*
 * Builds the splash window from a static layout table: a picture filling the window, with three
 * captions placed over it. A click on the picture is passed on as pictureClicked, and the window
 * is centred on the primary screen.
 */
#include "form6.h"

#include "layout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace smith {

Form6::Form6(QWidget *parent)
    : QWidget(parent)
{
    setupWindow(this, "Form6", QT_TRANSLATE_NOOP("Form6", "Smith圆图演示"), 10800, 7635, QColor(192, 192, 192));
    using K = Kind;
    // Static, so the table is built once and shared by every Form6.
    static const std::vector<LayoutRow> table = {
        {"Picture1", K::Picture, nullptr, nullptr, 0, 0, 10815, 7695},
        {"Label1", K::Label, "Picture1", QT_TRANSLATE_NOOP("Form6", "Smith圆图演示软件"), 1080, 840, 6495, 855,
            {"宋体", 36, true}, Transparent, 0xff000040},
        {"Label2", K::Label, "Picture1", QT_TRANSLATE_NOOP("Form6", "传输线与阻抗匹配\n教学演示程序"), 7320, 3480, 2895,
            615, {"宋体", 15}, Transparent | Wrap, 0xff000040},
        // Whoever sees the window first learns how to go on.
        {"Label3", K::Label, "Picture1", QT_TRANSLATE_NOOP("Form6", "单击进入 ▸"), 7320, 4320, 2895, 360,
            {"宋体", 12, true}, Transparent, 0xff000040},
    };
    const auto controls = buildLayout(this, table);
    // qobject_cast yields null when the named control is missing or is not a ClickLabel.
    Picture1 = qobject_cast<ClickLabel *>(controls.value("Picture1"));
    Label1 = qobject_cast<ClickLabel *>(controls.value("Label1"));
    Label2 = qobject_cast<ClickLabel *>(controls.value("Label2"));
    // A click on the hint is a click on the picture (the title's captions take theirs).
    controls.value(QStringLiteral("Label3"))->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture1->setPixmap(QPixmap(QStringLiteral(":/art/splash.jpg")));
    connect(Picture1, &ClickLabel::clicked, this, &Form6::pictureClicked);

    // With no primary screen the window keeps its default position.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center() - rect().center());
    }
}

// Searches all descendants by object name and returns null when none matches.
QWidget *Form6::control(const QString &name) const { return findChild<QWidget *>(name); }

} // namespace smith
