/*
 * ChainEditor shows a chain of elements in a six-column table (kind, value, line Z0, length unit,
 * velocity factor, loss or Q) and turns edits into signals. It never changes the chain itself: its
 * owner applies an edit and then calls showChain with the new chain. Only a window of rows around
 * those in sight, from m_liveFirst for m_liveCount rows, carries spin boxes. Other rows show
 * formatted text, and a zero-interval timer moves the window as the table scrolls. m_updating
 * silences the editor's own signals while it writes. m_shownElements and m_shownZ0 keep the last
 * chain shown, so that unchanged text rows are not rewritten and each edit starts from the element
 * as it was shown.
 */
#include "chaineditor.h"

#include "designpanel.h"
#include "designtext.h"
#include "engineeringspinbox.h"
#include "evaluate.h"
#include "text.h"

#include <form1.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace smith {

using namespace design;

namespace {

QString qs(const std::string &s) { return QString::fromStdString(s); }

// A length in another unit, the same electrical length at f0.
double convertLength(const Element &e, LengthUnit to, double f0)
{
    const double turns = electricalLength(e, f0, f0) / (2 * pi);
    switch (to) {
    case LengthUnit::Wavelength:
        return turns;
    case LengthUnit::Degree:
        return turns * 360.0;
    case LengthUnit::Metre:
        return turns * e.velocity * speedOfLight / f0;
    }
    // Reached only for a unit outside the three listed; the length is left unchanged.
    return e.length;
}

void setLengthUnit(EngineeringSpinBox *box, LengthUnit u)
{
    box->setUnit(lengthUnitText(u), u == LengthUnit::Metre);
    // The step used from zero is 1° for degrees, 1 mm for metres and 0.005 λ for wavelengths.
    box->setZeroStep(u == LengthUnit::Degree ? 1.0 : u == LengthUnit::Metre ? 1e-3 : 0.005);
}

void setValueUnit(EngineeringSpinBox *box, ElementKind k)
{
    switch (k) {
    case ElementKind::SeriesR:
    case ElementKind::ShuntR:
        box->setUnit(QStringLiteral("Ω"), true);
        box->setZeroStep(0.1);
        break;
    case ElementKind::SeriesL:
    case ElementKind::ShuntL:
        box->setUnit(QStringLiteral("H"), true);
        box->setZeroStep(1e-9);
        break;
    // The remaining kinds here are the capacitors.
    default:
        box->setUnit(QStringLiteral("F"), true);
        box->setZeroStep(1e-12);
        break;
    }
}

// Setting a spin box's value rounds it through its text: costly, and done
// only when the value changes.
void showValue(QDoubleSpinBox *box, double v)
{
    if (box->value() != v)
        box->setValue(v);
}

// The length units as a row's list offers them, in this order.
const std::vector<const char *> &unitSources()
{
    static const std::vector<const char *> sources = {QT_TRANSLATE_NOOP("smith::DesignWindow", "波长 λ"),
        QT_TRANSLATE_NOOP("smith::DesignWindow", "度 °"), QT_TRANSLATE_NOOP("smith::DesignWindow", "米 m")};
    return sources;
}

QString unitCaption(LengthUnit u)
{
    const std::size_t i = u == LengthUnit::Degree ? 1 : u == LengthUnit::Metre ? 2 : 0;
    return DesignText::tr(unitSources()[i]);
}

// Returns the item at the cell, creating it if there is none.
QTableWidgetItem *cell(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    return item;
}

// An empty text never creates an item, and an equal text is not written again, so a row that does
// not change makes no change to its cells.
void setCellText(QTableWidget *table, int row, int column, const QString &text)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item && text.isEmpty())
        return;
    if (!item || item->text() != text)
        cell(table, row, column)->setText(text);
}

// Tells a table whose model was quiet while its texts changed that rows first to last did.
void tellChanged(QTableWidget *table, int first, int last)
{
    // −1 means nothing changed, and no notice is sent.
    if (first < 0 || last < first)
        return;
    QAbstractItemModel *model = table->model();
    emit model->dataChanged(model->index(first, 0), model->index(last, model->columnCount() - 1), {Qt::DisplayRole});
}

// Whether a row showing `shown` shows `e` as it is.
bool showsAsIs(const Element &shown, double shownZ0, const Element &e, double z0)
{
    return shown == e && shown.velocity == e.velocity && (e.isLumped() || e.z0 || shownZ0 == z0);
}

} // namespace

QString lengthUnitText(LengthUnit u)
{
    switch (u) {
    case LengthUnit::Wavelength:
        return QStringLiteral("λ");
    case LengthUnit::Degree:
        return QStringLiteral("°");
    case LengthUnit::Metre:
        return QStringLiteral("m");
    }
    return {};
}

// The value an element starts with: a lumped element of reactance (or
// susceptance) half of Z0 at f0, a resistance of Z0/5 in series or 2·Z0 in
// shunt, a line or stub of 0.1 λ.
Element defaultElement(ElementKind kind, double z0, double f0)
{
    const double w = 2 * pi * f0;
    switch (kind) {
    case ElementKind::SeriesR:
        return Element::lumped(kind, z0 / 5);
    case ElementKind::SeriesL:
        return Element::lumped(kind, 0.5 * z0 / w);
    case ElementKind::SeriesC:
        return Element::lumped(kind, 1.0 / (w * 0.5 * z0));
    case ElementKind::ShuntR:
        return Element::lumped(kind, 2 * z0);
    case ElementKind::ShuntL:
        return Element::lumped(kind, 2 * z0 / w);
    case ElementKind::ShuntC:
        return Element::lumped(kind, 0.5 / (z0 * w));
    default:
        return Element::line(kind, 0.1, LengthUnit::Wavelength);
    }
}

// Two lumped kinds that share a value unit keep the value and the Q; for example, a series L
// turned into a shunt L keeps its henries. Two line kinds keep everything except the kind. Any
// other change starts from the new kind's default.
Element withKind(const Element &e, ElementKind kind, double z0, double f0)
{
    if (kind == e.kind)
        return e;
    Element out = defaultElement(kind, z0, f0);
    if (e.isLumped() && out.isLumped() && valueUnit(e.kind) == valueUnit(kind)) {
        out.value = e.value;
        out.q = e.q;
    } else if (!e.isLumped() && !out.isLumped()) {
        out = e;
        out.kind = kind;
    }
    return out;
}

ChainEditor::ChainEditor(const QString &tableName, bool withButtons, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_chain = new QTableWidget(0, 6, this);
    m_chain->setObjectName(tableName);
    // The row height is the font height plus room for the spin boxes placed in the cells.
    m_chain->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 12);
    m_chain->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_chain->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited directly; values change only through the spin boxes placed in the
    // live rows.
    m_chain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes through the rows' boxes and on out of the table (showChain), not from cell to cell.
    m_chain->setTabKeyNavigation(false);
    // The value takes what width there is; the other columns what they show.
    m_chain->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_chain->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Fitted to the rows in sight and a few more, not to a thousand of a long chain at every change.
    m_chain->horizontalHeader()->setResizeContentsPrecision(liveRowsLeast);
    // Selection changes made while the editor is filling the table are not reported. Only an
    // actual change of row is reported.
    connect(m_chain, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_updating && row != m_selected) {
            m_selected = row;
            refreshButtons();
            emit rowSelected(row);
        }
    });
    // Going into a row's value box selects that element.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || m_updating || !m_chain->viewport()->isAncestorOf(now))
            return;
        // Finds the row under the focused box by mapping the box's point (1, 1) into the viewport.
        const int row = m_chain->indexAt(now->mapTo(m_chain->viewport(), QPoint(1, 1))).row();
        if (row >= 0 && row != m_selected) {
            m_selected = row;
            refreshButtons();
            emit rowSelected(row);
        }
    });
    // The lists share what height there is and scroll within themselves.
    m_chain->setMinimumHeight(m_chain->verticalHeader()->defaultSectionSize() * 2 + fontMetrics().height() + 16);
    layout->addWidget(m_chain);
    // The rows with boxes follow what is in sight.
    m_liveTimer.setSingleShot(true);
    m_liveTimer.setInterval(0);
    connect(&m_liveTimer, &QTimer::timeout, this, [this] { updateLiveRows(m_shownElements, m_shownZ0); });
    connect(m_chain->verticalScrollBar(), &QScrollBar::valueChanged, &m_liveTimer, qOverload<>(&QTimer::start));
    connect(m_chain->verticalScrollBar(), &QScrollBar::rangeChanged, &m_liveTimer, qOverload<>(&QTimer::start));

    if (withButtons) {
        auto *row = new QHBoxLayout;
        m_kind = new QComboBox(this);
        m_kind->setObjectName(tableName + QStringLiteral("Kind"));
        // Each item's data carries its kind; the item's text is set in retranslate.
        for (const KindInfo &k : elementKinds())
            m_kind->addItem(QString(), int(k.kind));
        m_kind->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        m_add = new QPushButton(this);
        m_add->setObjectName(tableName + QStringLiteral("Add"));
        m_setKind = new QPushButton(this);
        m_setKind->setObjectName(tableName + QStringLiteral("SetKind"));
        m_remove = new QPushButton(this);
        m_remove->setObjectName(tableName + QStringLiteral("Remove"));
        row->addWidget(m_kind);
        row->addWidget(m_add);
        row->addWidget(m_setKind);
        row->addWidget(m_remove);
        row->addStretch(1);
        layout->addLayout(row);
        const auto kind = [this] { return ElementKind(m_kind->currentData().toInt()); };
        connect(m_add, &QPushButton::clicked, this, [this, kind] { emit addRequested(kind()); });
        connect(m_setKind, &QPushButton::clicked, this, [this, kind] {
            // The selection is checked against the chain shown, so a request never names a row
            // that does not exist.
            if (m_selected >= 0 && m_selected < int(m_shownElements.size()))
                emit kindRequested(m_selected, kind());
        });
        connect(m_remove, &QPushButton::clicked, this, [this] {
            if (m_selected >= 0 && m_selected < int(m_shownElements.size()))
                emit removeRequested(m_selected);
        });
    }
    retranslate();
}

void ChainEditor::refreshButtons()
{
    // An editor built without buttons has none to update. The add button is never disabled.
    if (!m_remove)
        return;
    const bool any = m_selected >= 0 && m_selected < int(m_shownElements.size());
    m_remove->setEnabled(any);
    m_setKind->setEnabled(any);
}

void ChainEditor::retranslate()
{
    // Makes the next showChain rewrite every text row, because the unit captions in those rows are
    // translated.
    m_textsStale = true;
    m_chain->setHorizontalHeaderLabels({DesignText::tr("元件"), DesignText::tr("数值"), DesignText::tr("Z0"),
        DesignText::tr("单位"), DesignText::tr("速度因子"), DesignText::tr("损耗 dB / Q")});
    // The kinds' names in the chain follow the language.
    for (int r = 0; r < m_chain->rowCount(); ++r) {
        // The kind is read back from the item's data, where showChain stored it.
        if (QTableWidgetItem *item = m_chain->item(r, 0))
            item->setText(kindCaption(ElementKind(item->data(Qt::UserRole).toInt())));
        if (auto *extra = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(r, 5))) {
            extra->setSpecialValueText(DesignText::tr("理想"));
            // Only a Q box has no unit (see makeRowWidgets), which tells the Q tooltip apart from
            // the loss tooltip.
            extra->setToolTip(extra->unit().isEmpty() ? DesignText::tr("品质因数 Q，0 为理想元件")
                                                      : DesignText::tr("f0 处的总损耗 (dB)，0 为无损"));
        }
    }
    if (m_kind) {
        for (int i = 0; i < m_kind->count(); ++i)
            m_kind->setItemText(i, kindCaption(ElementKind(m_kind->itemData(i).toInt())));
        m_add->setText(DesignText::tr("添加"));
        m_add->setToolTip(DesignText::tr("在网络的末端（器件一侧）添加所选种类的元件"));
        m_setKind->setText(DesignText::tr("改为此种类"));
        m_setKind->setToolTip(DesignText::tr("把选中的元件改为所选的种类"));
        m_remove->setText(DesignText::tr("删除"));
        m_remove->setToolTip(DesignText::tr("删除选中的元件"));
    }
}

// A box whose text is no number is marked until its text is one again; the
// box itself goes back to its value, and nothing changes.
void ChainEditor::watchText(EngineeringSpinBox *box)
{
    auto *edit = box->findChild<QLineEdit *>();
    if (!edit)
        return;
    // The loss's or Q's box keeps its own tooltip; the others say why there.
    const bool ownTip = box->objectName().startsWith(QLatin1String("lossOrQ"));
    connect(edit, &QLineEdit::textEdited, box, [box, edit, ownTip](const QString &text) {
        showRefusal(edit, box->parse(text) ? Refusal::None : Refusal::NotANumber);
        if (!ownTip)
            box->setToolTip(edit->toolTip());
    });
}

void ChainEditor::makeRowWidgets(int r, const Element &e)
{
    // Clears the row's text first, so it does not show behind the boxes.
    for (int c = 1; c < m_chain->columnCount(); ++c)
        setCellText(m_chain, r, c, QString());
    auto *value = new EngineeringSpinBox(m_chain);
    value->setObjectName(QStringLiteral("value%1").arg(r + 1));
    value->setRange(0.0, 1e15);
    m_chain->setCellWidget(r, 1, value);
    watchText(value);
    // The row is captured by value. Rows are added and removed only at the end of the chain, so a
    // box stays with the same row index for as long as it exists.
    connect(value, &QDoubleSpinBox::valueChanged, this, [this, r] { edited(r); });
    // A line's loss in dB at f0, an inductor's or capacitor's Q; 0 shows as "ideal".
    if (!e.isLumped() || e.isReactive()) {
        auto *extra = new EngineeringSpinBox(m_chain);
        extra->setObjectName(QStringLiteral("lossOrQ%1").arg(r + 1));
        extra->setRange(0.0, 1e9);
        extra->setUnit(e.isLumped() ? QString() : QStringLiteral("dB"), false);
        // Q steps by 10 from zero and loss by 0.1 dB.
        extra->setZeroStep(e.isLumped() ? 10.0 : 0.1);
        extra->setSpecialValueText(DesignText::tr("理想"));
        // Reached by a click: Tab keeps going from a row's value to the next row's boxes.
        extra->setFocusPolicy(Qt::ClickFocus);
        extra->setToolTip(
            e.isLumped() ? DesignText::tr("品质因数 Q，0 为理想元件") : DesignText::tr("f0 处的总损耗 (dB)，0 为无损"));
        m_chain->setCellWidget(r, 5, extra);
        watchText(extra);
        connect(extra, &QDoubleSpinBox::valueChanged, this, [this, r] { edited(r); });
    }
    // A lumped row has a value and at most a Q. The Z0, unit and velocity columns stay empty.
    if (e.isLumped())
        return;
    auto *z0 = new EngineeringSpinBox(m_chain);
    z0->setObjectName(QStringLiteral("z0_%1").arg(r + 1));
    z0->setRange(1e-3, 1e9);
    z0->setUnit(QStringLiteral("Ω"), true);
    auto *unit = new QComboBox(m_chain);
    unit->setObjectName(QStringLiteral("unit%1").arg(r + 1));
    // Three empty items whose captions are then set from unitSources, in the order of LengthUnit.
    unit->addItems({QString(), QString(), QString()});
    setItemCaptions(unit, "smith::DesignWindow", unitSources());
    unit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *velocity = new EngineeringSpinBox(m_chain);
    velocity->setObjectName(QStringLiteral("velocity%1").arg(r + 1));
    velocity->setRange(1e-3, 1.0);
    velocity->setUnit(QString(), false);
    velocity->setZeroStep(0.01);
    m_chain->setCellWidget(r, 2, z0);
    m_chain->setCellWidget(r, 3, unit);
    m_chain->setCellWidget(r, 4, velocity);
    watchText(z0);
    watchText(velocity);
    connect(z0, &QDoubleSpinBox::valueChanged, this, [this, r] { edited(r); });
    connect(unit, &QComboBox::currentIndexChanged, this, [this, r] { edited(r); });
    connect(velocity, &QDoubleSpinBox::valueChanged, this, [this, r] { edited(r); });
}

void ChainEditor::dropRowWidgets(int r)
{
    for (int c = 1; c < m_chain->columnCount(); ++c)
        if (m_chain->cellWidget(r, c))
            m_chain->removeCellWidget(r, c);
}

void ChainEditor::showRowWidgets(int r, const Element &e, double designZ0)
{
    // A row outside the live window has no boxes, and nothing is done for it.
    auto *value = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(r, 1));
    if (!value)
        return;
    // Signals are blocked so that writing a value does not call edited as if the user had changed
    // it.
    const QSignalBlocker block(value);
    if (auto *extra = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(r, 5))) {
        const QSignalBlocker b(extra);
        showValue(extra, e.isLumped() ? e.q.value_or(0.0) : e.lossDb.value_or(0.0));
    }
    if (e.isLumped()) {
        setValueUnit(value, e.kind);
        showValue(value, e.value);
        return;
    }
    setLengthUnit(value, e.unit);
    showValue(value, e.length);
    auto *z0 = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(r, 2));
    auto *unit = qobject_cast<QComboBox *>(m_chain->cellWidget(r, 3));
    auto *velocity = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(r, 4));
    if (!z0 || !unit || !velocity)
        return;
    const QSignalBlocker b1(z0), b2(unit), b3(velocity);
    showValue(z0, lineImpedance(e, designZ0));
    if (unit->currentIndex() != int(e.unit))
        unit->setCurrentIndex(int(e.unit));
    showValue(velocity, e.velocity);
    // The velocity factor is enabled only for lengths in metres, because wavelengths and degrees
    // are electrical lengths already.
    velocity->setEnabled(e.unit == LengthUnit::Metre);
}

// A row out of sight shows what its boxes would.
void ChainEditor::showRowText(int r, const Element &e, double designZ0)
{
    if (e.isLumped()) {
        setCellText(m_chain, r, 1, EngineeringSpinBox::format(e.value, qs(valueUnit(e.kind)), true));
        // Clears the line columns. The Q is shown only when one is set, and an ideal part leaves
        // the cell empty.
        for (int c = 2; c < m_chain->columnCount(); ++c)
            setCellText(m_chain, r, c, QString());
        if (e.q)
            setCellText(m_chain, r, 5, EngineeringSpinBox::format(*e.q, QString(), false));
        return;
    }
    setCellText(
        m_chain, r, 1, EngineeringSpinBox::format(e.length, lengthUnitText(e.unit), e.unit == LengthUnit::Metre));
    setCellText(m_chain, r, 2, EngineeringSpinBox::format(lineImpedance(e, designZ0), QStringLiteral("Ω"), true));
    setCellText(m_chain, r, 3, unitCaption(e.unit));
    setCellText(m_chain, r, 4, EngineeringSpinBox::format(e.velocity, QString(), false));
    setCellText(
        m_chain, r, 5, e.lossDb ? EngineeringSpinBox::format(*e.lossDb, QStringLiteral("dB"), false) : QString());
}

// Moves the window of rows that carry boxes so that it covers the rows in sight plus
// liveRowsMargin on each side, with at least liveRowsLeast rows, clamped to the chain.
void ChainEditor::updateLiveRows(const std::vector<Element> &elements, double designZ0)
{
    const int n = std::min(m_chain->rowCount(), int(elements.size()));
    const int first = std::max(0, m_chain->rowAt(0));
    int last = m_chain->rowAt(m_chain->viewport()->height() - 1);
    // rowAt gives −1 when the viewport reaches below the last row, so the window runs to the end
    // of the chain.
    if (last < 0)
        last = n - 1;
    const int count = std::min(n, std::max(liveRowsLeast, last - first + 1 + 2 * liveRowsMargin));
    int wantFirst = m_liveFirst;
    // The window stays where it is while the rows in sight still lie inside it and its size is
    // unchanged. Otherwise it starts a margin above the first row in sight.
    if (!(first >= m_liveFirst && last < m_liveFirst + m_liveCount) || count != m_liveCount)
        wantFirst = first - liveRowsMargin;
    // For example, with n = 100 and count = 30, a wanted first row of 85 is clamped to 70, and one
    // of −3 becomes 0.
    wantFirst = std::clamp(wantFirst, 0, std::max(0, n - count));
    if (wantFirst == m_liveFirst && count == m_liveCount)
        return;
    const int oldFirst = m_liveFirst, oldEnd = m_liveFirst + m_liveCount;
    m_liveFirst = wantFirst;
    m_liveCount = count;
    // The flag is restored rather than cleared, because showChain calls this function while it is
    // already set.
    const bool was = m_updating;
    m_updating = true;
    // Rows that leave the window lose their boxes and show text instead. Each such row sends its
    // own change notice because the model was quiet while the text was written.
    for (int r = oldFirst; r < oldEnd && r < n; ++r)
        if (!isLive(r)) {
            dropRowWidgets(r);
            {
                const QSignalBlocker quiet(m_chain->model());
                showRowText(r, elements[std::size_t(r)], designZ0);
            }
            tellChanged(m_chain, r, r);
        }
    // Only rows that are new to the window get boxes here.
    for (int r = m_liveFirst; r < m_liveFirst + m_liveCount; ++r)
        if (r < oldFirst || r >= oldEnd) {
            makeRowWidgets(r, elements[std::size_t(r)]);
            showRowWidgets(r, elements[std::size_t(r)], designZ0);
        }
    m_updating = was;
}

void ChainEditor::showChain(const std::vector<Element> &els, double designZ0, double f0, int selected)
{
    const bool was = m_updating;
    m_updating = true;
    m_f0 = f0;
    const int n = int(els.size());
    // Rows are made again only where the kind changes, so that a box being
    // edited or turned with the wheel keeps its focus; a chain that grows or
    // shrinks at its end keeps the rows before.
    if (n < m_chain->rowCount()) {
        for (int r = n; r < m_chain->rowCount(); ++r)
            dropRowWidgets(r);
        m_chain->setRowCount(n);
        // The window is shrunk so that it ends at or before the new last row. An empty window
        // starts again at row 0.
        m_liveCount = std::clamp(n - m_liveFirst, 0, m_liveCount);
        if (m_liveCount == 0)
            m_liveFirst = 0;
    } else if (n > m_chain->rowCount()) {
        m_chain->setRowCount(n);
    }
    if (m_shownElements.size() > els.size())
        m_shownElements.resize(els.size());
    std::vector<char> fresh(std::size_t(n), 0); // rows whose kind changed
    {
        // One notice for all the texts, not one a cell (each would fit the columns again).
        const QSignalBlocker quiet(m_chain->model());
        for (int r = 0; r < n; ++r) {
            const Element &e = els[std::size_t(r)];
            QTableWidgetItem *kindItem = m_chain->item(r, 0);
            // A row whose kind is unchanged keeps its item and its boxes, and with them any box
            // that has focus.
            if (kindItem && kindItem->data(Qt::UserRole).toInt() == int(e.kind))
                continue;
            fresh[std::size_t(r)] = 1;
            kindItem = cell(m_chain, r, 0);
            kindItem->setText(kindCaption(e.kind));
            kindItem->setData(Qt::UserRole, int(e.kind));
            kindItem->setForeground(kindInfo(e.kind).colour);
        }
    }
    // Live rows whose kind changed get new boxes of the right shape. Rows outside the window are
    // given text further down.
    for (int r = m_liveFirst; r < m_liveFirst + m_liveCount; ++r)
        if (fresh[std::size_t(r)]) {
            dropRowWidgets(r);
            makeRowWidgets(r, els[std::size_t(r)]);
        }
    // The row count may have changed, so the window is placed again.
    updateLiveRows(els, designZ0);
    int changedFirst = -1, changedLast = -1;
    for (int r = 0; r < n; ++r)
        if (fresh[std::size_t(r)]) {
            changedFirst = changedFirst < 0 ? r : changedFirst;
            changedLast = r;
        }
    {
        const QSignalBlocker quiet(m_chain->model());
        for (int r = 0; r < n; ++r) {
            const Element &e = els[std::size_t(r)];
            if (isLive(r)) {
                // Always: a box may show a refused value the user typed.
                showRowWidgets(r, e, designZ0);
                continue;
            }
            // Text is rewritten for a row whose kind changed, for a row that was not shown before,
            // and after retranslate. A known row is also rewritten when showsAsIs finds a
            // difference.
            const bool known = std::size_t(r) < m_shownElements.size() && !fresh[std::size_t(r)] && !m_textsStale;
            if (!known || !showsAsIs(m_shownElements[std::size_t(r)], m_shownZ0, e, designZ0)) {
                showRowText(r, e, designZ0);
                changedFirst = changedFirst < 0 ? r : std::min(changedFirst, r);
                changedLast = std::max(changedLast, r);
            }
        }
        // The boxes made now would come last in the window's order: they follow the table, row by row.
        QWidget *previous = m_chain;
        for (int r = 0; r < m_chain->rowCount(); ++r)
            for (int c = 1; c < m_chain->columnCount(); ++c)
                if (QWidget *box = m_chain->cellWidget(r, c)) {
                    QWidget::setTabOrder(previous, box);
                    previous = box;
                }
    }
    // One notice covers both the rows whose kind changed and the text rows rewritten above.
    tellChanged(m_chain, changedFirst, changedLast);
    m_shownElements = els;
    m_shownZ0 = designZ0;
    m_textsStale = false;
    // A selection out of range becomes −1, which means no selection.
    m_selected = selected >= 0 && selected < n ? selected : -1;
    {
        // The table's signals are blocked so that selecting the row does not emit rowSelected back
        // to the owner.
        const QSignalBlocker block(m_chain);
        if (m_selected >= 0)
            m_chain->selectRow(m_selected);
        else
            m_chain->clearSelection();
    }
    refreshButtons();
    m_updating = was;
}

void ChainEditor::edited(int row)
{
    if (m_updating || row < 0 || row >= int(m_shownElements.size()))
        return;
    // Starts from the element as shown, so fields that have no box keep their values.
    Element e = m_shownElements[std::size_t(row)];
    auto *value = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(row, 1));
    if (!value)
        return;
    // The loss or Q: 0 is the ideal part (a loss of 0 written in the file stays as it is).
    if (auto *extra = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(row, 5))) {
        std::optional<double> &field = e.isLumped() ? e.q : e.lossDb;
        const double v = extra->value();
        // A positive value sets the loss or Q. Zero clears it only when it was positive before, so
        // a loss of 0 written in the file stays 0, while a loss of 0.5 turned down to 0 is
        // cleared.
        if (v > 0)
            field = v;
        else if (field && *field > 0)
            field.reset();
    }
    if (e.isLumped()) {
        e.value = value->value();
    } else {
        auto *z0 = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(row, 2));
        auto *unit = qobject_cast<QComboBox *>(m_chain->cellWidget(row, 3));
        auto *velocity = qobject_cast<EngineeringSpinBox *>(m_chain->cellWidget(row, 4));
        if (!z0 || !unit || !velocity)
            return;
        const auto newUnit = LengthUnit(unit->currentIndex());
        // An own z0 is written only when the box differs from the one shown, so a line that
        // follows the design's Z0 keeps following it until the user changes the value.
        if (z0->value() != lineImpedance(e, m_shownZ0))
            e.z0 = z0->value();
        e.velocity = velocity->value();
        // A change of unit keeps the electrical length and ignores the value box. For example,
        // 0.25 λ switched to degrees becomes 90°.
        if (newUnit != e.unit) {
            e.length = convertLength(e, newUnit, m_f0);
            e.unit = newUnit;
        } else {
            e.length = value->value();
        }
    }
    if (auto problem = elementProblem(e)) {
        // A refused element is reported with its row counted from 1, and no edit is emitted.
        emit refused(DesignText::tr("元件 %1，%2：%3").arg(row + 1).arg(qs(problem->place), qs(problem->what)));
        return;
    }
    emit elementEdited(row, e);
}

} // namespace smith
