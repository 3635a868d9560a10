// The matching design being worked on: the design itself and its undo stack,
// the file it belongs to, recent files, the recovery file of unsaved changes,
// measured loads read in the background, the sweep with its marker and the
// selected element. Windows show it and turn what the user does into calls
// here; every change of the design is a step on the stack. No widget in here.
#pragma once

#include "amplifier_design.h"
#include "design.h"
#include "design_file.h"
#include "evaluate.h"

#include <touchstone.h>

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLockFile;
class QUndoStack;

namespace smith {

class MeasuredReader;
template <class State> class ChangeCommand;

// What a Touchstone file's "! Port Impedance" comments name as the impedance
// of port (1-based) where that is not the port's reference: "75 Ω", or the
// first of several "48.5 + j1.5 Ω …"; empty otherwise.
QString commentedImpedanceText(const touchstone::Network &network, int port);

// An amplifier being worked on: its design and the terminations placed for
// the device (ΓS what its input sees, ΓL what its output sees, relative to
// Z0), which the input and output networks are then designed to present.
struct AmplifierState {
    design::AmplifierDesign design;
    std::optional<std::complex<double>> gammaSource;
    std::optional<std::complex<double>> gammaLoad;
    bool operator==(const AmplifierState &o) const
    {
        return design == o.design && gammaSource == o.gammaSource && gammaLoad == o.gammaLoad;
    }
    bool operator!=(const AmplifierState &o) const { return !(*this == o); }
};

// The textbook device a new amplifier starts with: a bipolar transistor at
// 750 MHz, unconditionally stable, with noise data.
design::TypedDevice textbookDevice();

// Why the main window's point — z normalized, Γ its reflection — cannot be
// a design's load R + jX = z·Z0: the open circuit (Γ = 1, z infinite), a z
// that is not finite, a load that is not passive (r < 0 or |Γ| > 1); none
// when it can.
std::optional<QString> mainPointProblem(std::complex<double> z, std::complex<double> gamma);

class DesignDocument : public QObject
{
    Q_OBJECT

public:
    explicit DesignDocument(QObject *parent = nullptr);
    ~DesignDocument() override;

    const design::Design &design() const { return m_design; }
    QUndoStack *undoStack() const { return m_undo; }
    // The file the design was opened from or saved to; empty for a new one.
    QString filePath() const { return m_path; }
    bool isModified() const;
    // The last message the document gave (an error, a refusal).
    QString lastMessage() const { return m_lastMessage; }

    // Replaces the design as one undoable step named `describe()` in the
    // language shown (asked again when it changes). Steps of the same non-zero
    // `session` (one drag) merge into one; `select`, when given, becomes the
    // selected element with the change. False, with a message, when the
    // design is not sound; the design then stays as it was.
    bool changeDesign(const design::Design &next, std::function<QString()> describe, int session = 0,
        std::optional<int> select = std::nullopt);
    // The same with a text as it stands (in no language: a script's, a test's).
    bool changeDesign(const design::Design &next, const QString &text, int session = 0);
    // ---- The amplifier: the document holds either the one-port design above
    // or an amplifier (opened from a version-2 file or begun with
    // newAmplifier()); the undo stack holds steps of the one kind it holds.
    bool isAmplifier() const { return m_amplifier.has_value(); }
    // The amplifier; a default one when the document holds a one-port design.
    const AmplifierState &amplifier() const;
    // Replaces the amplifier as one undoable step; false, with a message, when
    // its design is not sound (the amplifier then stays as it was).
    // Steps of the same non-zero `session` (one drag) merge into one. Named
    // as changeDesign() names its steps.
    bool changeAmplifier(const AmplifierState &next, std::function<QString()> describe, int session = 0);
    bool changeAmplifier(const AmplifierState &next, const QString &text, int session = 0);
    // Says why something was not done, in the status bar (no dialog: a drag
    // may be refused at every move).
    void tell(const QString &text);
    void newAmplifier();
    // The main window's held point as the load: R + jX = z·Z0 at the design's
    // Z0, in place of whatever load there was (a circuit, a measurement), as
    // one step of undo. Refused with a message, changing nothing, when
    // mainPointProblem() names a problem or the document holds an amplifier
    // (which has no load to replace).
    bool takeLoadFromMain(std::complex<double> z, std::complex<double> gamma);

    // Refuses an edit with a message; the views show the design as it is.
    void refuse(const QString &text);
    // Names every step again in the language shown.
    void retranslate();

    // The selected element (0-based) or -1.
    int selectedElement() const { return m_selected; }
    void selectElement(int index);

    // The frequencies the design is swept at (a measured load's own, or the
    // linear sweep's), the marker's place among them.
    const std::vector<double> &frequencies() const { return m_frequencies; }
    int markerIndex() const;
    double markerFrequency() const { return m_frequencies[std::size_t(markerIndex())]; }
    void setMarkerIndex(int index);
    // The node states of the chain at the marker.
    std::vector<design::NodeState> markerStates() const;
    // The input reflection over the sweep, evaluated once for each design.
    std::shared_ptr<const std::vector<std::complex<double>>> trace() const;
    // Counts the changes of the design: equal numbers, the same design.
    quint64 revision() const { return m_revision; }

    // ---- Files. Each returns false with a message on failure.
    void newDesign();
    // A design with a measured load opens once the measurement is read.
    bool openFile(const QString &path);
    bool saveTo(const QString &path);
    // Opens an example shipped with the program (a design file among the Qt
    // resources, ":/examples/l-match.json") as a new design: untitled, its
    // undo stack clean, not a recent file, so that Save asks for a path. A
    // measured load's file, beside it among the resources, is copied into
    // examplesFolder() first (once; a copy that differs is written again) and
    // read from there in the background, as openFile() reads one: a design
    // saved later names a file that stays.
    bool openExample(const QString &resource);
    // Where the examples' measured files are copied: the program's data
    // folder ("…/smithchart/examples" under XDG_DATA_HOME).
    static QString examplesFolder();
    bool exportTouchstone(const QString &path);
    QStringList recentFiles() const;

    // ---- Recovery of unsaved changes after a crash.
    // The folder of the recovery files. A document with unsaved changes keeps
    // them in a file of its own, "design-<time>-<random>.json", named once
    // for the document (never by the process id, which a new process may be
    // given again), with a lock file beside it ("….json.lock") held as long as
    // the document lives: a file whose lock can be taken was left by a
    // process that has ended.
    static QString recoveryFolder();
    QString recoveryFile() const { return m_recoveryFile; }
    void setRecoveryDelay(int ms) { m_recoveryTimer.setInterval(ms); }
    // A design (matching or amplifier) an ended process left unsaved, read and checked, and held
    // (its lock taken by this document) while it is offered.
    struct RecoveryCandidate {
        QString path;
        QDateTime saved;
        // A measured load's file, and why it cannot be read when it cannot
        // ("找不到" for a file that is not there): the design is then
        // recovered with the load R + jX = Z0.
        QString measuredFile;
        QString measuredProblem;
        // An amplifier (version 2): its measured file is the device's, and
        // one that cannot be read leaves the textbook's device.
        bool amplifier = false;
    };
    // The unsaved designs that ended processes left behind, oldest first.
    // Each is read and checked first: a damaged one is removed without being
    // offered. Those returned stay held until recover(), discardRecovery() or
    // releaseRecovery() (or the document goes).
    std::vector<RecoveryCandidate> recoveryCandidates();
    // Takes the design of a held recovery file as an unsaved change of a new
    // design. A measured load's file is read in the background first, as an
    // open does, and the design arrives with it; a file that is missing or
    // cannot be read (or a read cancelled) leaves the load R + jX = Z0, the
    // elements as they were, with a message naming the file. The recovery
    // file is removed once the design is this document's, its own recovery
    // file written. False, with a message, when the file cannot be read (it
    // is removed).
    bool recover(const QString &recoveryPath);
    // Whether a recovered design's measurement is still being read.
    bool recovering() const { return !m_recovering.isEmpty(); }
    // Removes a held recovery file (its design was not wanted).
    void discardRecovery(const QString &recoveryPath);
    // Lets a held recovery file go undecided: the next start offers it again.
    void releaseRecovery(const QString &recoveryPath);
    // Removes this document's own recovery file (the changes were given up).
    void removeRecovery();

    // ---- Measured loads.
    // Reads a Touchstone file in the background and makes one port of it the
    // load, as one step. `port` 0 asks the port chooser for a multi-port file.
    void openMeasuredFile(const QString &path, int port = 0);
    bool readingMeasured() const;
    void cancelMeasured();
    // Asked for the port (1-based; 0 cancels) of a multi-port file.
    using PortChooser = std::function<int(const QString &file, const touchstone::Network &network)>;
    void setPortChooser(PortChooser chooser) { m_choosePort = std::move(chooser); }
    // The network a measured load was read from, while it is kept.
    std::shared_ptr<const touchstone::Network> network(const QString &path) const;

signals:
    // The design, the selection or the marker changed; `sweep` when the
    // frequencies did; `arriving` when a measurement has just arrived (the
    // heavier drawing may follow later).
    void changed(bool sweep, bool arriving);
    void modifiedChanged(bool modified);
    void pathChanged(const QString &path);
    void message(const QString &text);
    // Something to know that is no fault: for the status bar, not a dialog.
    void notice(const QString &text);
    void recentFilesChanged();
    // A measured file is being read (`file`), its progress, the end of the read.
    void readingStarted(const QString &file);
    void readingProgress(int perMille);
    void readingEnded();

private:
    template <class State> friend class ChangeCommand;
    void setDesign(const design::Design &d);
    void setAmplifier(const AmplifierState &a);
    void adoptAmplifier(const QString &path, const design::AmplifierDesign &d);
    void inform(const QString &text);
    // An empty path adopts the design untitled (an example).
    void adopt(const QString &path, const design::Design &d);
    // Opens a design whose load is measured: the file is read in the
    // background and the design adopted once it is there (untitled when
    // `designPath` is empty).
    void openMeasuredDesign(const QString &designPath, const design::Design &d, const QString &file);
    void addRecent(const QString &path);
    void writeRecovery();
    // Makes the design of the held recovery file `recoveryPath` this
    // document's unsaved change, and says `message` when there is one.
    void takeRecovered(const QString &recoveryPath, const design::Design &d, const QString &message);
    // The same for an amplifier (version 2): its networks as one step of undo.
    void takeRecoveredAmplifier(const QString &recoveryPath, const design::AmplifierDesign &d, const QString &message);
    // Starts reading a measured file in the background: `then` once it is
    // read, `otherwise` with the message when it cannot be read or the read is
    // cancelled (empty message).
    using ReadDone = std::function<void(const QString &, std::shared_ptr<const touchstone::Network>)>;
    using ReadFailed = std::function<void(const QString &file, const QString &message)>;
    void startRead(const QString &file, ReadDone then, ReadFailed otherwise);
    void measuredRead(const QString &path, std::shared_ptr<const touchstone::Network> network);
    void measuredFailed(const QString &path, const QString &message);
    void readEnded();
    // Fills a measured load's samples for the design's Z0 from the network
    // read for it; the message when they cannot be had.
    std::optional<QString> fillMeasured(design::Design &d);

    design::Design m_design;
    std::optional<AmplifierState> m_amplifier;
    QUndoStack *m_undo = nullptr;
    QString m_path;
    QString m_lastMessage;
    int m_selected = -1;
    int m_marker = 0;
    quint64 m_revision = 0;
    bool m_arriving = false;
    std::vector<double> m_frequencies;
    mutable std::shared_ptr<const std::vector<std::complex<double>>> m_trace;
    QTimer m_recoveryTimer;
    QString m_recoveryFile;
    // This document's lock beside its recovery file, taken with the first write.
    std::unique_ptr<QLockFile> m_recoveryLock;
    // Recovery files of ended processes this document holds while they are offered.
    std::map<QString, std::unique_ptr<QLockFile>> m_heldRecoveries;
    QString m_recovering; // the recovery file whose design's measurement is being read

    MeasuredReader *m_reader = nullptr;
    PortChooser m_choosePort;
    // What to do with the network once read (a port to ask for, a design file
    // to open), and when it cannot be.
    ReadDone m_onRead;
    ReadFailed m_onFailed;
    // Networks read, by absolute path, kept for a change of Z0 (a few at most).
    std::map<QString, std::shared_ptr<const touchstone::Network>> m_networks;
    std::vector<QString> m_networkOrder;
};

} // namespace smith
