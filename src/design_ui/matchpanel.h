// The "匹配" panel of the design window: every solution of one matching
// method for the input of the chain so far at f0, with its element values and
// its band, the reason where there is none, a preview of the solution under the
// pointer (or the selected one) and "应用", which hands the solution's elements
// to the window to append as one step.
#pragma once

#include "design.h"
#include "eseries.h"
#include "match.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace smith {

class EngineeringSpinBox;

class MatchPanel : public QWidget
{
    Q_OBJECT

public:
    explicit MatchPanel(QWidget *parent = nullptr);

    // The design whose chain the solutions finish. The solutions are worked out
    // again only when it (or the method, spacing or threshold) changes, and
    // while the panel is hidden not before it shows again.
    void setDesign(const design::Design &d);

    design::MatchMethod method() const;
    void setMethod(design::MatchMethod m);
    double spacing() const;   // the double stub's spacing, in wavelengths
    double threshold() const; // the VSWR that bounds a band
    // The series the solutions' inductors and capacitors are rounded to, none for exact values.
    std::optional<design::ESeries> series() const;
    // Each solution as it is applied: rounded to the series when one is chosen.
    std::vector<design::Element> appliedElements(int index) const;

    // The solutions and their bands, as last worked out (kept current while the panel shows).
    const design::MatchResult &result() const { return m_result; }
    const std::vector<std::optional<design::Band>> &bands() const { return m_bands; }
    // Why there is no solution, or that the end is matched already, in words
    // for the user; empty when there are solutions to choose from.
    QString reason() const;

    // The solution shown on the chart: the one under the pointer, else the
    // selected one; -1 for none, and while the panel is hidden.
    int previewIndex() const;
    const design::MatchSolution *previewSolution() const;
    int selectedSolution() const;
    void selectSolution(int index);
    void hoverSolution(int index); // -1: the pointer left the list

    QTableWidget *solutionTable() const { return m_table; }

    // A solution's elements in words with engineering units, one element a line.
    static QString elementsText(const std::vector<design::Element> &elements);
    // A band as the list shows it: "95.2 MHz – 105.1 MHz（9.9 MHz）"; an edge
    // at the sweep's limit, the band going on beyond it, as "≤ 50 MHz" or
    // "≥ 150 MHz" and the width then as "≥ …"; "—" when there is none.
    static QString bandText(const std::optional<design::Band> &band);
    // The name of the step that applies a solution of `method`, in the language shown.
    static QString applyText(design::MatchMethod method);

signals:
    // The previewed solution changed, or the solutions did.
    void previewChanged();
    // The threshold changed (the plot draws it).
    void thresholdChanged(double vswr);
    // "应用": append these elements, found by `method`, as one step (named by applyText()).
    void applyRequested(const std::vector<design::Element> &elements, design::MatchMethod method);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The captions and the solutions' texts in the language shown.
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void retranslate();
    void solve();
    void fillTable();
    void updateControls();
    void apply();

    design::Design m_design;
    // The design the solutions, their bands and the reason were worked out
    // for: the table describes it, whatever the design is now.
    std::optional<design::Design> m_solved;
    bool m_haveDesign = false;
    bool m_stale = false; // the design changed while the panel was hidden
    design::MatchResult m_result;
    std::vector<std::optional<design::Band>> m_bands;
    int m_hovered = -1;

    QComboBox *m_method = nullptr;
    EngineeringSpinBox *m_spacing = nullptr;
    QDoubleSpinBox *m_threshold = nullptr;
    QSpinBox *m_sections = nullptr;
    QDoubleSpinBox *m_ripple = nullptr;
    QDoubleSpinBox *m_q = nullptr;
    QComboBox *m_series = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_reason = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace smith
