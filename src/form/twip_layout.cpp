#include "twip_layout.h"

#include "canvas.h"
#include "controls.h"
#include "program_zoom.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>

#include <algorithm>
#include <functional>

#include <cmath>

namespace smith {

int twipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

// The pixels of a line control at a scale: both ends included, as thick as
// the pens of the pictures at that scale.
QRect lineRect(const TwipRect &twips, double factor)
{
    auto px = [factor](double t) { return int(std::lround(t * factor / kTwipsPerPixel)); };
    const int pen = std::max(1, int(std::lround(factor)));
    const QPoint a(px(twips.left), px(twips.top));
    const QPoint b(px(twips.left + twips.width), px(twips.top + twips.height));
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
        QPoint(std::max(a.x(), b.x()) + pen - 1, std::max(a.y(), b.y()) + pen - 1));
}

TwipRect twipsOf(const QWidget *control)
{
    const TwipLayout *layout = control ? TwipLayout::of(control->window()) : nullptr;
    return layout ? layout->twipsOf(control).value_or(TwipRect{}) : TwipRect{};
}

// A control placed by a TwipLayout. The control may be a child of a container
// rather than of the window, so the layout never reparents it; a control
// deleted with its container leaves its item empty.
class TwipLayout::Item : public QLayoutItem
{
public:
    Item(QWidget *control, const TwipRect &twips, double fontPoints)
        : m_control(control)
        , m_twips(twips)
        , m_fontPoints(fontPoints)
    { }

    QWidget *control() const { return m_control.data(); }
    const TwipRect &twips() const { return m_twips; }
    double fontPoints() const { return m_fontPoints; }

    QSize sizeHint() const override { return m_control ? m_control->size() : QSize(); }
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return sizeHint(); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return !m_control; }
    QRect geometry() const override { return m_control ? m_control->geometry() : QRect(); }
    // Placed by the layout's own scaling, never by QLayout's.
    void setGeometry(const QRect &) override { }
    QWidget *widget() const override { return m_control.data(); }

private:
    QPointer<QWidget> m_control;
    TwipRect m_twips;
    double m_fontPoints;
};

TwipLayout::TwipLayout(QWidget *window, int widthTwips, int heightTwips)
    : QLayout(window)
    , m_widthTwips(widthTwips)
    , m_heightTwips(heightTwips)
{
    setContentsMargins(0, 0, 0, 0);
    // The window's own size limits stand: the layout sets none.
    setSizeConstraint(QLayout::SetNoConstraint);
}

TwipLayout::~TwipLayout()
{
    for (QLayoutItem *item : m_items)
        delete item;
}

TwipLayout *TwipLayout::of(const QWidget *window)
{
    return window ? qobject_cast<TwipLayout *>(window->layout()) : nullptr;
}

QSizeF TwipLayout::naturalSize() const
{
    return QSizeF(double(m_widthTwips) / kTwipsPerPixel, double(m_heightTwips) / kTwipsPerPixel);
}

void TwipLayout::place(QWidget *control, const TwipRect &twips, double fontPoints)
{
    addItem(new Item(control, twips, fontPoints));
}

std::optional<TwipRect> TwipLayout::twipsOf(const QWidget *control) const
{
    for (QLayoutItem *item : m_items)
        if (auto *placed = dynamic_cast<Item *>(item); placed && placed->control() == control)
            return placed->twips();
    return std::nullopt;
}

void TwipLayout::setTopBar(QWidget *bar) { m_topBar = bar; }

int TwipLayout::topBarHeight(int width) const
{
    if (!m_topBar || m_topBar->isHidden())
        return 0;
    const int h = m_topBar->heightForWidth(width);
    return h > 0 ? h : m_topBar->sizeHint().height();
}

void TwipLayout::applyScale(double factor, QPoint offset)
{
    m_scale = factor;
    QWidget *window = this->window();
    if (m_topBar) {
        const int h = topBarHeight(window->width());
        m_topBar->setGeometry(0, 0, window->width(), h);
        offset.ry() += h;
    }
    auto px = [factor](double twips) { return int(std::lround(twips * factor / kTwipsPerPixel)); };
    for (QLayoutItem *item : m_items) {
        auto *placed = dynamic_cast<Item *>(item);
        QWidget *w = placed ? placed->control() : nullptr;
        if (!w)
            continue;
        const TwipRect &t = placed->twips();
        QPoint pos(px(t.left), px(t.top));
        if (w->parentWidget() == window)
            pos += offset;
        QFont f = w->font();
        f.setPixelSize(std::max(1, int(std::lround(placed->fontPoints() * 96.0 / 72.0 * factor))));
        w->setFont(f);
        auto *label = qobject_cast<QLabel *>(w);
        if (label && label->property("canvasX").isValid()) {
            // A marker label keeps its place on the canvas; only its size follows.
            label->adjustSize();
            continue;
        }
        if (qobject_cast<LineControl *>(w)) {
            w->setGeometry(lineRect(t, factor).translated(pos - QPoint(px(t.left), px(t.top))));
            continue;
        }
        w->setGeometry(QRect(pos, QSize(px(t.width), px(t.height))));
        if (auto *canvas = qobject_cast<Canvas *>(w))
            canvas->setPenWidth(int(std::lround(factor)));
    }
}

void TwipLayout::addItem(QLayoutItem *item) { m_items.push_back(item); }

int TwipLayout::count() const { return int(m_items.size()); }

QLayoutItem *TwipLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[std::size_t(index)] : nullptr;
}

QLayoutItem *TwipLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *item = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

QSize TwipLayout::sizeHint() const
{
    const QSizeF content = naturalSize() * m_scale;
    const int width = int(std::lround(content.width()));
    return QSize(width, int(std::lround(content.height())) + topBarHeight(width));
}

QSize TwipLayout::minimumSize() const { return sizeHint(); }

void TwipLayout::setGeometry(const QRect &r)
{
    QLayout::setGeometry(r);
    // Laid out anew when the window's size changes, not on every request of
    // a control: what a window placed by hand in between stays where it is.
    if (!m_scalable || m_laidOut == r)
        return;
    m_laidOut = r;
    const QSizeF natural = naturalSize();
    if (natural.width() <= 0 || natural.height() <= 0)
        return;
    // Beyond the keys' largest step the window grows but its content does
    // not: every pixel of it costs memory and time to draw.
    const int height = r.height() - topBarHeight(r.width());
    const double factor = std::min({r.width() / natural.width(), height / natural.height(), kLargestScale});
    const QPoint offset(int((r.width() - natural.width() * factor) / 2), int((height - natural.height() * factor) / 2));
    applyScale(factor, offset);
}

void setTopBar(QWidget *window, QWidget *bar)
{
    TwipLayout *layout = TwipLayout::of(window);
    if (!layout)
        return;
    layout->setTopBar(bar);
    if (bar)
        bar->setFont(QApplication::font(bar));
    const QSize natural(twipsToPixels(layout->widthTwips()), twipsToPixels(layout->heightTwips()));
    window->setMinimumSize(natural / 2 + QSize(0, topBarHeight(window, natural.width() / 2)));
    setScale(window, scaleOf(window));
}

int topBarHeight(const QWidget *window, int width)
{
    const TwipLayout *layout = TwipLayout::of(window);
    return layout ? layout->topBarHeight(width) : 0;
}

int topBarHeight(const QWidget *window) { return topBarHeight(window, window->width()); }

void applyScale(QWidget *window, double factor, QPoint offset)
{
    if (TwipLayout *layout = TwipLayout::of(window))
        layout->applyScale(factor, offset);
}

namespace {

double zoomFactor(const QWidget *window, int direction)
{
    // From the program's zoom when the window shows it (to within a pixel),
    // so that steps do not gather the rounding of the window's size; from
    // the window's own scale when it was resized.
    const double from = std::abs(scaleOf(window) - programZoom()) <= 0.002 ? programZoom() : scaleOf(window);
    return direction > 0 ? from * ProgramZoom::step : direction < 0 ? from / ProgramZoom::step : 1.0;
}

} // namespace

void zoomStep(QWidget *window, int direction) { setProgramZoom(zoomFactor(window, direction)); }

void makeScalable(QWidget *window)
{
    TwipLayout *layout = TwipLayout::of(window);
    Q_ASSERT_X(layout, "makeScalable", "the window is set up by setupWindow");
    if (!layout)
        return;
    const QSize natural(twipsToPixels(layout->widthTwips()), twipsToPixels(layout->heightTwips()));
    window->setMinimumSize(natural / 2);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(natural);
    layout->setScalable(true);
    // Each key sequence is bound once: the platform's standard zoom keys are
    // the same as the explicit ones here, and a sequence bound twice is
    // ambiguous, so that neither binding fires.
    auto bind = [window](QList<QKeySequence> keys, std::function<double()> factor) {
        QList<QKeySequence> unique;
        for (const QKeySequence &k : keys)
            if (!k.isEmpty() && !unique.contains(k))
                unique.append(k);
        auto *s = new QShortcut(window);
        s->setKeys(unique);
        QObject::connect(s, &QShortcut::activated, window, [factor] { setProgramZoom(factor()); });
    };
    auto keypad
        = [](Qt::Key key) { return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key)); };
    bind(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus),
             keypad(Qt::Key_Plus)}
            + QKeySequence::keyBindings(QKeySequence::ZoomIn),
        [window] { return zoomFactor(window, +1); });
    bind(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Minus), keypad(Qt::Key_Minus)}
            + QKeySequence::keyBindings(QKeySequence::ZoomOut),
        [window] { return zoomFactor(window, -1); });
    bind({QKeySequence(Qt::CTRL | Qt::Key_0), keypad(Qt::Key_0)}, [window] { return zoomFactor(window, 0); });
    // The program's zoom steps, from whichever window, scale this one too;
    // a window already at the factor (to within a pixel) keeps its size.
    QObject::connect(&ProgramZoom::instance(), &ProgramZoom::changed, window, [window](double factor) {
        const TwipLayout *layout = TwipLayout::of(window);
        bool barChanged = false;
        if (QWidget *bar = layout ? layout->topBar() : nullptr) {
            const int before = topBarHeight(window);
            bar->setFont(QApplication::font(bar));
            barChanged = topBarHeight(window) != before;
        }
        if (barChanged || std::abs(scaleOf(window) - factor) > 0.002)
            setScale(window, factor);
    });
}

double scaleOf(const QWidget *window)
{
    const TwipLayout *layout = TwipLayout::of(window);
    return layout ? layout->scale() : programZoom();
}

QSizeF contentSize(const QWidget *window)
{
    const TwipLayout *layout = TwipLayout::of(window);
    return layout ? layout->naturalSize() * layout->scale() : QSizeF();
}

void setScale(QWidget *window, double factor)
{
    factor = std::clamp(factor, 0.5, kLargestScale);
    const TwipLayout *layout = TwipLayout::of(window);
    if (!layout || window->isMaximized() || window->isFullScreen())
        return;
    const double w = layout->naturalSize().width();
    const double h = layout->naturalSize().height();
    const int width = int(std::lround(w * factor));
    window->resize(width, int(std::lround(h * factor)) + topBarHeight(window, width));
}

} // namespace smith
