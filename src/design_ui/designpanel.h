// The design window's 设计 tab: the load, Z0 and the frequencies; the chain of
// elements, each with its value boxes; the node table at the marker frequency
// and the formula of the selected element. It shows the document and turns
// every edit into a change of the document.
#pragma once

#include "design.h"

#include "evaluate.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <complex>
#include <optional>

class QFormLayout;
class QGroupBox;
class QLayout;
class QComboBox;
class QLineEdit;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace smith {

class ChainEditor;
class DesignDocument;
class EngineeringSpinBox;

// The element kinds as the window names and colours them.
struct KindInfo {
    design::ElementKind kind;
    const char *action;
    const char *caption; // through tr() in DesignWindow's context
    QColor colour;
};
const KindInfo &kindInfo(design::ElementKind kind);
const std::vector<KindInfo> &elementKinds();
QString kindCaption(design::ElementKind kind);
// The kind's name inside a sentence ("添加%1", an undo step): the caption in
// Chinese, lower case in English ("Add open stub").
QString kindNoun(design::ElementKind kind);

// A length unit's sign: "λ", "°", "m".
QString lengthUnitText(design::LengthUnit u);

// The node table's text at the marker frequency: a header and a row a node.
struct NodeTableText {
    QStringList header;
    std::vector<QStringList> rows;
    // Tab-separated lines, ready for a spreadsheet.
    QString text() const;
};
NodeTableText nodeTableText(const DesignDocument &document);
// One row of it: node `index` (0 the load) in `state`, relative to z0.
QStringList nodeTableRow(int index, const design::NodeState &state, double z0);

// The design in words for a report: what it is referred to and the frequency
// the node table is at, then the load and each element with its values, one
// a line, from the load towards the source.
struct NetworkText {
    QString heading; // "Z0 = 50 Ω，f0 = 100 MHz；节点表：f = 106 MHz"
    QStringList lines;
};
NetworkText networkText(const DesignDocument &document);

// The impedance of a load given as the normalized z (a = r, b = x), as Γ
// (a = |Γ|, b = its angle in degrees) or as the admittance in siemens (a = G,
// b = B), for the reference `z0`; none for a load that is not passive, open,
// or beyond what the load's boxes hold.
enum class LoadForm { Normalized, Reflection, Admittance };
std::optional<std::complex<double>> loadImpedance(LoadForm form, double a, double b, double z0);

class DesignPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DesignPanel(DesignDocument *document, QWidget *parent = nullptr);

    QTableWidget *chainTable() const;
    ChainEditor *chainEditor() const { return m_editor; }
    QTableWidget *nodeTable() const { return m_nodes; }
    QString formulaText() const;
    // Where a measured load is described, under the load's fields.
    void setMeasuredText(const QString &text, const QString &toolTip);

    // Shows the document again (its design, selection and marker). Only the
    // rows of the chain and of the node table whose element or node changed
    // are written again.
    void refresh();
    // The texts made up of parts, after a change of language.
    void retranslate();

    // The rows of the chain that have value boxes: every row of a chain of up
    // to liveRowsLeast elements; of a longer one, the rows in sight and a
    // margin about them. The other rows show their values as text and get
    // boxes as they come into sight, so that a chain of thousands of elements
    // costs the window no more widgets than a short one.
    // (The chain's table is a ChainEditor, shared with the amplifier's networks.)
    static constexpr int liveRowsLeast = 64;
    static constexpr int liveRowsMargin = 16;
    int liveRowFirst() const;
    int liveRowCount() const;

private:
    void buildInputs();
    void refreshInputs();
    void refreshNodes();
    void refreshFormula();
    void setNodeHeader();
    void inputsEdited();
    // The load typed in another form (z, Γ or Y) taken as R + jX at f0.
    void enterLoadForm();

    DesignDocument *m_document;
    bool m_updating = false;
    EngineeringSpinBox *m_loadR = nullptr;
    EngineeringSpinBox *m_loadX = nullptr;
    QComboBox *m_loadModel = nullptr; // R + jX, then the circuit models in LoadModel's order
    EngineeringSpinBox *m_loadL = nullptr;
    EngineeringSpinBox *m_loadC = nullptr;
    QLabel *m_loadJ = nullptr;
    QComboBox *m_loadForm = nullptr; // z, Γ (magnitude, angle °), Y (S)
    QLineEdit *m_loadA = nullptr;
    QLineEdit *m_loadB = nullptr;
    EngineeringSpinBox *m_z0 = nullptr;
    EngineeringSpinBox *m_f0 = nullptr;
    EngineeringSpinBox *m_start = nullptr;
    EngineeringSpinBox *m_stop = nullptr;
    QSpinBox *m_points = nullptr;
    QLabel *m_measuredLabel = nullptr;
    QFormLayout *m_form = nullptr;
    QLayout *m_loadRow = nullptr;
    QLayout *m_sweepRow = nullptr;
    QGroupBox *m_inputs = nullptr;
    ChainEditor *m_editor = nullptr;
    QTableWidget *m_nodes = nullptr;
    QFont m_narrow; // the node table's cells and header
    QLabel *m_formula = nullptr;

    // What the node table's rows show now.
    std::vector<design::NodeState> m_shownStates;
    double m_shownStatesZ0 = 0;
    bool m_textsStale = true; // every row written again (a change of language)
};

} // namespace smith
