#include "about.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace smith {

namespace {

const std::vector<LayoutRow> &aboutLayout()
{
    using K = Kind;
    static const std::vector<LayoutRow> table = {
        {"picIcon", K::Picture, nullptr, nullptr, 240, 240, 540, 540},
        {"Label1", K::Label, nullptr, QT_TRANSLATE_NOOP("frmAbout", "Smith圆图演示"), 1080, 120, 3495, 495,
            {"宋体", 24}},
        {"lblVersion", K::Label, nullptr, QT_TRANSLATE_NOOP("frmAbout", "版本：1.2"), 1050, 780, 3885, 225},
        {"lblDescription", K::Label, nullptr,
            QT_TRANSLATE_NOOP("frmAbout",
                "本程序由微波技术课程的教学小组编写，供学习史密斯圆图之用。感谢您的使用，欢迎把意见和建议告诉我们。\n"
                "联系：请通过您的任课教师转告教学小组。"),
            1050, 1125, 3885, 1050, {}, Wrap},
    };
    return table;
}

} // namespace

QString FrmAbout::programTitle() { return QCoreApplication::translate("frmAbout", "Smith圆图演示"); }

QString FrmAbout::versionText()
{
    return QStringLiteral("%1.%2.%3").arg(SMITH_VERSION_MAJOR).arg(SMITH_VERSION_MINOR).arg(SMITH_VERSION_PATCH);
}

FrmAbout::FrmAbout(Form1 &form1)
    : SecondaryWindow(form1, "frmAbout", QT_TRANSLATE_NOOP("frmAbout", "关于我们程序"), 5235, 2445)
    , m_background(QStringLiteral(":/art/about.jpg"))
{
    build(aboutLayout());
    showIcon();

    load();
}

// Loading: the caption and the version line, before the window is first drawn;
// again in the language shown when it changes.
void FrmAbout::load()
{
    setWindowTitle(QCoreApplication::translate("frmAbout", "关于 ") + programTitle());
    get<QLabel>("lblVersion")->setText(QCoreApplication::translate("frmAbout", "版本 ") + versionText());
}

void FrmAbout::changeEvent(QEvent *e)
{
    SecondaryWindow::changeEvent(e);
    if (e->type() == QEvent::LanguageChange)
        load();
}

void FrmAbout::showIcon()
{
    const int size = int(std::lround(32 * scaleOf(this)));
    get<QLabel>("picIcon")->setPixmap(programIcon().pixmap(size, size));
}

void FrmAbout::resizeEvent(QResizeEvent *e)
{
    SecondaryWindow::resizeEvent(e);
    showIcon();
}

void FrmAbout::paintEvent(QPaintEvent *)
{
    // The picture is larger than the window: drawn from the top-left corner of
    // the content, at the window's scale; the content's bounds clip the rest.
    const double factor = scaleOf(this);
    const QSizeF content = contentSize(this);
    const double w = content.width();
    const double h = content.height();
    const QPoint offset(int((width() - w) / 2), int((height() - h) / 2));
    QPainter p(this);
    p.setClipRect(QRectF(offset, QSizeF(w, h)));
    p.translate(offset);
    p.scale(factor, factor);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(0, 0, m_background);
}

} // namespace smith
