// The "放大器" panel of the design window, shown while the document holds an
// amplifier: the device (its S-parameters and noise parameters typed, or a
// two-port Touchstone file), the gain and noise circles to draw, the plane the
// chart shows, the analysis at the marker frequency, the values the placed ΓS
// and ΓL give, the networks and the working with this design's numbers.
#pragma once

#include "designdocument.h"

#include <twoport.h>
#include <worksheet.h>

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace smith {

class ChainEditor;
class Prompter;

// The chart's plane: what the device's input sees (ΓS) or its output (ΓL).
enum class AmplifierPlane { Source, Load };

// The amplifier at the document's marker frequency: the device's analysis and
// the terminations in use (the placed ones, else what the networks present).
struct AmplifierView {
    std::optional<design::TwoPort> s;
    std::optional<design::NoiseParameters> noise;
    amplifier::Analysis analysis;
    std::complex<double> gammaSource, gammaLoad;
    amplifier::TerminationValues values;
};
AmplifierView amplifierView(const DesignDocument &document);

// The one-port design the matching panel solves for the network of a plane:
// that network, ended in Z0, must present the termination Γ in use at the
// device. A lossless network that matches a load Γ* to Z0 does so from its
// other side, so the design's load is Γ* (at f0, the solver's frequency) and
// its chain, from that load towards Z0, is the network in the other order.
design::Design amplifierMatchDesign(const DesignDocument &document, AmplifierPlane plane);

class AmplifierPanel : public QWidget
{
    Q_OBJECT

public:
    AmplifierPanel(DesignDocument *document, QWidget *parent = nullptr);
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    AmplifierPlane plane() const;
    // The circles listed (dB), those that can be drawn.
    std::vector<double> availableGains() const;
    std::vector<double> operatingGains() const;
    std::vector<double> noiseFigures() const;
    QString summaryText() const;
    QString formulaText() const;
    // The networks' editors: the input network from the source (Z0) to the
    // device's input (table `inputNetworkTable`), the output network from the
    // load (Z0) to the device's output (`outputNetworkTable`).
    ChainEditor *networkEditor(AmplifierPlane plane) const
    {
        return plane == AmplifierPlane::Source ? m_inputEditor : m_outputEditor;
    }
    // The button of the simultaneous conjugate match (the window's action).
    void setConjugateAction(QAction *action);

    // Shows the document's amplifier again.
    void refresh();
    void retranslate();

signals:
    // The circles or the plane changed: the chart follows.
    void viewChanged();

private:
    struct PolarFields {
        QLineEdit *magnitude = nullptr;
        QLineEdit *degrees = nullptr;
    };
    PolarFields polarRow(QWidget *parent, const char *name);
    void deviceEdited();
    void readDeviceFile();
    void typedDevice();
    static std::optional<double> numberIn(QLineEdit *field);
    // The network of `plane` changed by hand as one step named `text`: the
    // termination placed at that side goes, so that ΓS (or ΓL) is what the
    // network presents; `select` the row chosen after it.
    void changeNetwork(
        AmplifierPlane plane, std::vector<design::Element> elements, std::function<QString()> describe, int select);
    void wireEditor(AmplifierPlane plane);

    DesignDocument *m_document;
    Prompter *m_prompter = nullptr;
    PolarFields m_s[4];
    QCheckBox *m_hasNoise = nullptr;
    QLineEdit *m_nfMin = nullptr;
    PolarFields m_gammaOpt;
    QLineEdit *m_rn = nullptr;
    QLabel *m_deviceFile = nullptr;
    QPushButton *m_readFile = nullptr;
    QPushButton *m_typed = nullptr;
    QLineEdit *m_availableGains = nullptr;
    QLineEdit *m_operatingGains = nullptr;
    QLineEdit *m_noiseFigures = nullptr;
    QComboBox *m_plane = nullptr;
    QToolButton *m_conjugate = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_points = nullptr;
    QLabel *m_networks = nullptr;
    ChainEditor *m_inputEditor = nullptr;
    ChainEditor *m_outputEditor = nullptr;
    int m_inputSelected = -1;
    int m_outputSelected = -1;
    QLabel *m_formula = nullptr;
    std::vector<QLabel *> m_captions;
    bool m_filling = false;
};

} // namespace smith
