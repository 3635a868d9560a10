// A chain of elements in a table, one row an element with its value boxes
// (value, a line's Z0, unit and velocity factor, the loss in dB or the Q):
// the 设计 tab's chain of a one-port design and the 放大器 tab's input and
// output networks. It shows the chain it is given and says what the user
// asks for by signals (an element edited and checked, a row chosen, an
// element added, changed in kind or removed); the owner turns each into one
// step of the document's undo. A value box holding text that is no number is
// marked (red frame, "请输入数字") and nothing changes.
#pragma once

#include "design.h"

#include <QTimer>
#include <QWidget>

#include <vector>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace smith {

class EngineeringSpinBox;

// What an added element of `kind` starts as: a lumped part of half or twice
// z0 at f0, a line or stub of 0.1 λ.
design::Element defaultElement(design::ElementKind kind, double z0, double f0);
// `e` turned into `kind`: its value kept where the unit stays (an inductor
// to an inductor, a line to a stub), else what defaultElement gives.
design::Element withKind(const design::Element &e, design::ElementKind kind, double z0, double f0);

class ChainEditor : public QWidget
{
    Q_OBJECT

public:
    // The table is named `tableName`; `withButtons` adds beneath it a kind
    // chooser (`<tableName>Kind`) and the buttons 添加 (`<tableName>Add`),
    // 改为 (`<tableName>SetKind`) and 删除 (`<tableName>Remove`).
    explicit ChainEditor(const QString &tableName, bool withButtons, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_chain; }
    // Shows `elements` (a design's reference z0 and frequency f0 for the
    // lines' Z0 and lengths), `selected` the chosen row or -1. Only the rows
    // that changed are written again.
    void showChain(const std::vector<design::Element> &elements, double z0, double f0, int selected);
    void retranslate();

    // The rows that have value boxes: every row of a chain of up to
    // liveRowsLeast elements; of a longer one, the rows in sight and a margin.
    static constexpr int liveRowsLeast = 64;
    static constexpr int liveRowsMargin = 16;
    int liveRowFirst() const { return m_liveFirst; }
    int liveRowCount() const { return m_liveCount; }

signals:
    // The element of `row` as the boxes now say, checked (elementProblem).
    void elementEdited(int row, const design::Element &element);
    // An edit that makes no sound element: why, for the status bar.
    void refused(const QString &text);
    void rowSelected(int row);
    void addRequested(design::ElementKind kind);
    void kindRequested(int row, design::ElementKind kind);
    void removeRequested(int row);

private:
    void edited(int row);
    bool isLive(int row) const { return row >= m_liveFirst && row < m_liveFirst + m_liveCount; }
    void updateLiveRows(const std::vector<design::Element> &elements, double designZ0);
    void makeRowWidgets(int row, const design::Element &e);
    void dropRowWidgets(int row);
    void showRowWidgets(int row, const design::Element &e, double designZ0);
    void showRowText(int row, const design::Element &e, double designZ0);
    void watchText(EngineeringSpinBox *box);
    void refreshButtons();

    QTableWidget *m_chain = nullptr;
    QComboBox *m_kind = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_setKind = nullptr;
    QPushButton *m_remove = nullptr;
    bool m_updating = false;
    int m_selected = -1;
    int m_liveFirst = 0;
    int m_liveCount = 0;
    QTimer m_liveTimer;
    std::vector<design::Element> m_shownElements;
    double m_shownZ0 = 0;
    double m_f0 = 0;
    bool m_textsStale = true;
};

} // namespace smith
