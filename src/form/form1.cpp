#include "form1.h"

#include "chart.h"
#include "constants.h"
#include "numtext.h"
#include "secondary.h"
#include "smith.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QPixmapCache>

#include <cmath>

namespace smith {

namespace {
const char *const kNotANumberTip = QT_TRANSLATE_NOOP("Form1", "请输入数字");
const char *const kTooLargeTip = QT_TRANSLATE_NOOP("Form1", "数值太大，请输入较小的数");
const char *const kTooLongTip = QT_TRANSLATE_NOOP("Form1", "内容太长，请输入数字");
} // namespace

void showRefusal(QLineEdit *field, Refusal why)
{
    const char *tip = why == Refusal::TooLarge ? kTooLargeTip : why == Refusal::TooLong ? kTooLongTip : kNotANumberTip;
    const bool marked = why != Refusal::None;
    field->setProperty("notANumber", marked);
    field->setStyleSheet(marked ? QStringLiteral("QLineEdit { border: 2px solid rgb(220, 0, 0); }") : QString());
    setCaption(field, "Form1", marked ? tip : nullptr, CaptionRole::ToolTip);
}

Form1::Form1(Lesson &shown, QWidget *parent)
    : QWidget(parent)
    , lesson(shown)
{
    setupWindow(this, "Form1", QT_TRANSLATE_NOOP("Form1", "Smith圆图演示"), 11880, 8595, QColor(192, 192, 192));
    m_controls = buildLayout(this, form1Layout());
    makeScalable(this);

#define SMITH_BIND(type, prefix, n) prefix##n = qobject_cast<type *>(m_controls.value(QStringLiteral(#prefix #n)));
#define SMITH_BIND_LABEL(n) SMITH_BIND(ClickLabel, Label, n)
#define SMITH_BIND_TEXT(n) SMITH_BIND(QLineEdit, Text, n)
#define SMITH_BIND_COMMAND(n) SMITH_BIND(QPushButton, Command, n)
#define SMITH_BIND_FRAME(n) SMITH_BIND(QFrame, Frame, n)
    SMITH_FORM1_LABELS(SMITH_BIND_LABEL)
    SMITH_FORM1_TEXTS(SMITH_BIND_TEXT)
    SMITH_FORM1_COMMANDS(SMITH_BIND_COMMAND)
    SMITH_FORM1_FRAMES(SMITH_BIND_FRAME)
#undef SMITH_BIND_LABEL
#undef SMITH_BIND_TEXT
#undef SMITH_BIND_COMMAND
#undef SMITH_BIND_FRAME
#undef SMITH_BIND
    Option1 = qobject_cast<QRadioButton *>(m_controls.value("Option1"));
    Option2 = qobject_cast<QRadioButton *>(m_controls.value("Option2"));
    Option3 = qobject_cast<QRadioButton *>(m_controls.value("Option3"));
    Option4 = qobject_cast<QRadioButton *>(m_controls.value("Option4"));
    Check1 = qobject_cast<QCheckBox *>(m_controls.value("Check1"));
    Picture1 = qobject_cast<Canvas *>(m_controls.value("Picture1"));

    for (const auto &[name, text] : form1AccessibleNames()) {
        QWidget *w = m_controls.value(QString::fromUtf8(name));
        setCaption(w, "Form1", text, CaptionRole::AccessibleName);
        setCaption(w, "Form1", text, CaptionRole::AccessibleDescription);
    }
    // The chart from the keyboard: the arrow keys move the pointer from the
    // current point (Γ as Text5 and Text6 show it), 0.01 of the chart's
    // radius a press.
    Picture1->setKeyboardPointer(
        [this]() -> std::optional<QPointF> {
            const std::optional<double> m = lesson.fields.value(Field::GammaModulus),
                                        theta = lesson.fields.value(Field::GammaAngle);
            if (!m || !theta)
                return std::nullopt;
            const Point p = gammaPoint(*m, *theta);
            return QPointF(p.x, p.y);
        },
        kChartRadius / 100);
    setCaption(Picture1, "Form1", form1ChartKeysDescription(), CaptionRole::AccessibleDescription);
    const auto &order = form1TabOrder();
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(m_controls.value(QString::fromUtf8(order[i - 1])), m_controls.value(QString::fromUtf8(order[i])));
    // At start no control shows the focus (the chart would show its frame);
    // the first Tab goes to the chart.
    setFocus();

    Picture1->setBackColor(Qt::black);
    setImpedanceFrame(*Picture1);
    Picture1->clear();

    // Marker labels lie along the bottom edge of the canvas until placed.
    for (QLabel *l : {Label61, Label62, Label63, Label64, Label65, Label66, Label67, Label68})
        Picture1->placeLabel(l, 0, 4920);

    bindFields();
    // Beyond 2^52 a double holds no fraction of a turn: the angle of Γ is refused there.
    setLargestMagnitude(Text6, 4503599627370496.0);
    connect(Text5, &QLineEdit::textChanged, this, &Form1::onText5Changed);
    showTracking();
    connect(
        Check1, &QCheckBox::toggled, this, [this](bool on) { lesson.tracking = on ? Tracking::On : Tracking::Off; });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setChartMode(false);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setChartMode(true);
    });
    connect(Command4, &QPushButton::clicked, this, &Form1::exitRequested);
    buildMenus();
}

void Form1::bindFields()
{
    Fields &fields = lesson.fields;
    for (size_t i = 0; i < kFieldCount; ++i) {
        const Field id = Field(i);
        QWidget *w = m_controls.value(QString::fromUtf8(fieldName(id)));
        m_fieldWidgets[i] = w;
        if (auto *t = qobject_cast<QLineEdit *>(w)) {
            t->setMaxLength(kFieldLimit + 1);
            fields.edited(id, t->text().toStdString());
            // Whatever changes the text, the lesson takes it, and a refusal
            // mark goes (before the field's own handler runs).
            connect(t, &QLineEdit::textChanged, this,
                [&fields, id](const QString &text) { fields.edited(id, text.toStdString()); });
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            fields.setText(id, l->text().toStdString());
        }
    }
    // The first texts of the window are no calculation's results.
    fields.forgetPoints();
    fields.textWritten = [this](Field id) {
        const QString text = QString::fromStdString(lesson.fields.text(id));
        if (auto *t = qobject_cast<QLineEdit *>(m_fieldWidgets[size_t(id)])) {
            t->setText(text);
            t->setCursorPosition(0); // a long number shows from its first digit
        } else if (auto *l = qobject_cast<QLabel *>(m_fieldWidgets[size_t(id)])) {
            l->setText(text);
        }
    };
    fields.markChanged = [this](Field id) {
        if (auto *t = qobject_cast<QLineEdit *>(m_fieldWidgets[size_t(id)]))
            showRefusal(t, lesson.fields.mark(id));
    };
}

std::optional<Field> Form1::fieldOf(const QWidget *w) const
{
    for (size_t i = 0; i < kFieldCount; ++i)
        if (m_fieldWidgets[i] == w)
            return Field(i);
    return std::nullopt;
}

std::optional<double> Form1::value(const QLabel *label) { return parseNumber(label->text().toStdString()); }
std::optional<double> Form1::value(const QLineEdit *field)
{
    const std::string text = field->text().toStdString();
    if (refusalOf(text, field->property("largestMagnitude").toDouble()) != Refusal::None)
        return std::nullopt;
    return parseNumber(text);
}

std::optional<double> Form1::read(QLineEdit *field)
{
    const auto id = fieldOf(field);
    return id ? lesson.fields.read(*id) : value(field);
}

void Form1::setLargestMagnitude(QLineEdit *field, double limit)
{
    field->setProperty("largestMagnitude", limit);
    if (const auto id = fieldOf(field))
        lesson.fields.setLargestMagnitude(*id, limit);
}

std::optional<std::vector<double>> Form1::readAll(std::initializer_list<QLineEdit *> fields)
{
    std::vector<double> values;
    bool ok = true;
    for (QLineEdit *f : fields) {
        auto v = read(f);
        ok = ok && v.has_value();
        values.push_back(v.value_or(0));
    }
    if (!ok)
        return std::nullopt;
    return values;
}

bool Form1::put(QLineEdit *field, double v)
{
    auto text = formatNumber(v);
    if (!text)
        return false;
    field->setText(QString::fromStdString(*text));
    field->setCursorPosition(0); // a long number shows from its first digit
    return true;
}

bool Form1::put(QLabel *label, double v)
{
    auto text = formatNumber(v);
    if (!text)
        return false;
    label->setText(QString::fromStdString(*text));
    return true;
}

void Form1::markNotANumber(QLineEdit *field)
{
    if (const auto id = fieldOf(field))
        lesson.fields.markNotANumber(*id);
}

bool Form1::isMarked(const QLineEdit *field) { return field->property("notANumber").toBool(); }

void Form1::onText5Changed()
{
    // The modulus of Γ stays within [0, 1]. Empty text and "." are a number
    // being typed; other text that is not a number is left as typed and marked.
    const Fields &fields = lesson.fields;
    const std::string &text = fields.text(Field::GammaModulus);
    if (text.empty() || text == ".")
        return;
    auto v = fields.value(Field::GammaModulus);
    if (!v) {
        lesson.fields.markNotANumber(Field::GammaModulus);
        return;
    }
    if (*v > 1)
        Text5->setText(QStringLiteral("1"));
    v = fields.value(Field::GammaModulus);
    if (v && *v < 0)
        Text5->setText(QStringLiteral("0"));
}

void Form1::drawChart() { lesson.drawChart(*Picture1); }

void Form1::storeLastPoint()
{
    // Only numbers are stored: a field that does not hold one keeps the old value.
    const Fields &f = lesson.fields;
    if (auto v = f.value(Field::Resistance))
        lesson.drawnR = *v;
    if (auto v = f.value(Field::Reactance))
        lesson.drawnX = *v;
    if (auto v = f.value(Field::GammaModulus))
        lesson.drawnModulus = *v;
    if (auto v = f.value(Field::GammaAngle))
        lesson.drawnAngle = *v;
}

void Form1::activationRedraw()
{
    lesson.constructionState = Construction::None;
    if (lesson.layered.lastStep == LayeredStep::Off) {
        drawChart();
        emit activated();
        return;
    }
    Drawing &c = *Picture1;
    c.clear();
    drawGrid(c);
    drawRim(c);
    constexpr Rgb lightBlue{100, 200, 250};
    drawMarker(c, lesson.lastModulus, lesson.lastAngle, 20, lightBlue);
    drawRadius(c, lesson.lastModulus, lesson.lastAngle, lightBlue);
    if (kChartRadius * lesson.lastModulus >= 0)
        c.circle(kChartCentre, kChartCentre, float(kChartRadius * lesson.lastModulus), Rgb{250, 250, 0});
    emit activated();
}

void Form1::hideStubLabels()
{
    for (QLabel *l : {Label64, Label65, Label66, Label67, Label68})
        l->hide();
}

void Form1::hideLayerLabels()
{
    for (QLabel *l : {Label61, Label62, Label63})
        l->hide();
}

void Form1::placeLabel(PointLabel label, double x, double y)
{
    QLabel *const labels[] = {Label61, Label62, Label63, Label64, Label65, Label66, Label67, Label68};
    placeMarker(labels[int(label)], x, y);
}

void Form1::placeMarker(QLabel *label, double x, double y)
{
    Picture1->placeLabel(label, x, y);
    label->show();
    label->raise();
}

void Form1::showState()
{
    showTracking();
    showLayered();
    const bool lengths = lesson.singleStub.lengthsShown();
    Label15->setEnabled(lengths);
    Label16->setEnabled(lengths);
    switch (lesson.doubleStub.caption()) {
    case DoubleStub::Caption::Start:
        setCaption(Command8, "Form1", QT_TRANSLATE_NOOP("Form1", "开始"));
        break;
    case DoubleStub::Caption::Next:
        setCaption(Command8, "Form1", QT_TRANSLATE_NOOP("Form1", "下一步"));
        break;
    case DoubleStub::Caption::Done:
        setCaption(Command8, "Form1", QT_TRANSLATE_NOOP("Form1", "完成"));
        break;
    }
}

void Form1::setGridValuesShown(bool on)
{
    m_gridValuesShown = on;
    showGridValues(*Picture1, on);
}

void Form1::setChartMode(bool admittance)
{
    lesson.chart = admittance ? ChartMode::Admittance : ChartMode::Impedance;
    Picture1->clear();
    if (admittance)
        setAdmittanceFrame(*Picture1);
    else
        setImpedanceFrame(*Picture1);
    drawChart();
}

Form1::~Form1()
{
    // A secondary window is a top-level window of its own, not a child: left
    // open, it would outlive the window it refers to.
    delete m_secondary.data();
    // The lesson outlives the window: nothing of it may call back into it.
    lesson.fields.textWritten = nullptr;
    lesson.fields.markChanged = nullptr;
    lesson.doubleStub.blindZone = nullptr;
}

void Form1::openSecondary(SecondaryWindow *window)
{
    if (m_secondary && m_secondary != window)
        m_secondary->close();
    m_secondary = window;
    // The style caches the pictures of a window's controls under keys made
    // from that window's palettes, new for every window opened anew, and Qt
    // keeps something of every new key for good (some 2 kB an opening). While
    // a secondary window is open nothing is cached; the main window, whose
    // keys stay the same, caches again once it is handed back.
    if (QPixmapCache::cacheLimit() > 0)
        m_pixmapCacheLimit = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(0);
    window->show();
    window->raise();
    window->activateWindow();
    setEnabled(false);
    emit secondaryOpened(window);
}

void Form1::handBack(const std::function<void()> &windowSteps)
{
    m_secondary = nullptr;
    QPixmapCache::setCacheLimit(m_pixmapCacheLimit);
    setEnabled(true);
    show();
    raise();
    activateWindow();
    Picture1->clear();
    if (windowSteps)
        windowSteps();
    activationRedraw();
}

void Form1::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_shownOnce) {
        m_shownOnce = true;
        activationRedraw();
    }
}

void Form1::closeEvent(QCloseEvent *e)
{
    // While a secondary window is open the main window takes no input.
    if (!isEnabled()) {
        e->ignore();
        return;
    }
    e->accept();
    emit exitRequested();
}

} // namespace smith
