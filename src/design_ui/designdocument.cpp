/*
 * Holds the one open design, either a one-port matching design or an amplifier, and routes its
 * edits through a QUndoStack whose commands call setDesign or setAmplifier to show a state.
 * changeDesign and changeAmplifier check a proposal first. A refused one still emits changed, so
 * views show the document again. Files open, save and export here. A measured load is read by a
 * background MeasuredReader, whose one pair of callbacks, stored by startRead, finishes the open,
 * and the last few networks read are kept for renormalizing to another Z0. A modified document
 * writes a recovery file a few seconds after its edits pause, and locks tell whose recovery files
 * may be recovered.
 */
#include "designdocument.h"

#include "readermessage.h"

#include "language.h"

#include "cascade.h"
#include "designtext.h"
#include "device.h"
#include "measured.h"
#include "measuredreader.h"
#include "savefile.h"
#include "settings_keys.h"
#include "text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <type_traits>

namespace smith {

using namespace design;

namespace {

// The length of the recent-files list, both when it is read back and when it is written.
constexpr int maxRecent = 10;
// Networks kept for a change of Z0 (a large file's network is large).
constexpr std::size_t keptNetworks = 3;

QString qs(const std::string &s) { return QString::fromStdString(s); }
// Paths go to the file readers in the 8-bit encoding QFile uses for file names, and come back
// through QFile::decodeName.
std::string path8(const QString &path) { return QFile::encodeName(path).toStdString(); }

// A lock beside a recovery file of another document. Whether a process holds
// it decides whether it is stale, not the process id written in it (a new
// process may have the same one: PID 1 again in a container) nor its age.
std::unique_ptr<QLockFile> takenLock(const QString &recoveryPath)
{
    auto lock = std::make_unique<QLockFile>(recoveryPath + QStringLiteral(".lock"));
    lock->setStaleLockTime(std::chrono::milliseconds(1));
    // Null when another process holds the lock and the zero wait gives up at once; otherwise the
    // caller holds it until the returned object goes.
    if (!lock->tryLock(std::chrono::milliseconds(0)))
        return nullptr;
    return lock;
}

// The design without its measured load: R + jX = Z0 in its place, the rest as it was.
Design withoutMeasured(Design d)
{
    // The elements and sweep stay as they were, so a design whose measurement cannot be read keeps
    // its network, terminated at Z0 + j0.
    d.load = ImpedanceLoad{d.z0, 0.0};
    return d;
}

// Builds the message shown when a recovered design loses its measured load: the file named with
// native separators, then the reason.
QString missingMeasured(const QString &file, const QString &why)
{
    return DesignText::tr("恢复的设计的测量负载 %1 不能读取（%2）：负载改为 R + jX = Z0，元件保持不变。")
        .arg(QDir::toNativeSeparators(file), why);
}

} // namespace

// One change of what the document holds, the design or the amplifier: what it
// held before and after, named by a function asked again when the language
// changes. A design is a few hundred bytes and its elements; a measurement's
// samples are shared, not copied. The steps of one drag carry the same
// session and merge.
template <class State> class ChangeCommand : public QUndoCommand
{
public:
    // describe is called here for the stack's text, and it is kept so that retranslate can call it
    // again.
    ChangeCommand(DesignDocument *document, State before, State after, std::function<QString()> describe, int session)
        : QUndoCommand(describe())
        , m_describe(std::move(describe))
        , m_document(document)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_session(session)
    { }

    void undo() override { show(m_before); }
    void redo() override { show(m_after); }
    // QUndoStack only tries mergeWith between commands of equal id other than -1, and ids 1 and 2
    // keep design and amplifier commands apart, which makes the static_cast in mergeWith hold. A
    // session of 0 gives -1: a step that never merges.
    int id() const override { return m_session > 0 ? (std::is_same_v<State, Design> ? 1 : 2) : -1; }
    void retranslate() { setText(m_describe()); }
    bool mergeWith(const QUndoCommand *other) override
    {
        auto *o = static_cast<const ChangeCommand *>(other);
        if (o->m_session != m_session)
            return false;
        // The merged command spans the whole drag: its before stays the first step's and its after
        // becomes the latest. A drag ending where it began is marked obsolete, and the stack then
        // drops the command instead of keeping an empty step.
        m_after = o->m_after;
        setObsolete(m_after == m_before);
        return true;
    }

private:
    void show(const State &s)
    {
        // Undo and redo go through the document's setters, so the stack never changes a state
        // without the changed signal.
        if constexpr (std::is_same_v<State, Design>)
            m_document->setDesign(s);
        else
            m_document->setAmplifier(s);
    }

    std::function<QString()> m_describe;
    DesignDocument *m_document;
    State m_before;
    State m_after;
    int m_session;
};

using DesignCommand = ChangeCommand<Design>;
using AmplifierCommand = ChangeCommand<AmplifierState>;

// z is normalized and gamma is its reflection. The open-circuit test comes first, so an infinite z
// gets that message, not the later one about non-finite values. The tolerances let a point lying a
// rounding error outside the chart's edge pass.
std::optional<QString> mainPointProblem(std::complex<double> z, std::complex<double> gamma)
{
    if (std::abs(1.0 - gamma) < 1e-9 || std::isinf(z.real()) || std::isinf(z.imag()))
        return DesignText::tr("这一点是开路点（Γ = 1），阻抗为无穷大，不能作为负载。");
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()) || !std::isfinite(gamma.real())
        || !std::isfinite(gamma.imag()))
        return DesignText::tr("这一点没有有限的阻抗，不能作为负载。");
    if (z.real() < 0 || std::abs(gamma) > 1 + 1e-12)
        return DesignText::tr("这一点不是无源负载（r < 0，|Γ| > 1），不能作为负载。");
    return std::nullopt;
}

// Builds the device an amplifier starts with, from fixed S-parameters and noise data. It is used
// by newAmplifier, as the start of a recovered amplifier, and as the fallback when a recovered
// device file cannot be read.
TypedDevice textbookDevice()
{
    TypedDevice d;
    d.s11 = {0.641, -171.3};
    d.s21 = {2.058, 28.5};
    d.s12 = {0.057, 16.3};
    d.s22 = {0.572, -95.7};
    d.noise = TypedNoise{1.6, Polar{0.5, 145.0}, 10.0};
    return d;
}

DesignDocument::DesignDocument(QObject *parent)
    : QObject(parent)
    , m_undo(new QUndoStack(this))
{
    m_undo->setObjectName(QStringLiteral("undoStack"));
    m_frequencies = sweepFrequencies(m_design);
    // m_marker starts at 0 so that setMarkerIndex has a value to compare against. The marker then
    // moves to the first frequency at or above f0, and changed is emitted only when that is not
    // index 0.
    m_marker = 0;
    setMarkerIndex(
        int(std::lower_bound(m_frequencies.begin(), m_frequencies.end(), m_design.f0) - m_frequencies.begin()));
    // Reaching the clean state again, by a save or by an undo back to the saved design, deletes
    // the recovery file, since nothing would be lost.
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (clean)
            removeRecovery();
        emit modifiedChanged(!clean);
    });
    // Each step of the stack while modified restarts the 3 s single-shot timer, so the recovery
    // file is written once edits pause, not on every step of a drag.
    connect(m_undo, &QUndoStack::indexChanged, this, [this] {
        if (!m_undo->isClean())
            m_recoveryTimer.start();
    });
    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(3000);
    // Named for this document alone: the time and 64 random bits.
    m_recoveryFile = recoveryFolder()
        + QStringLiteral("/design-%1-%2.json")
              .arg(QDateTime::currentMSecsSinceEpoch())
              .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    connect(&m_recoveryTimer, &QTimer::timeout, this, &DesignDocument::writeRecovery);

    // One reader serves the whole document: its progress is passed on, while failed and finished
    // run the callbacks stored by startRead.
    m_reader = new MeasuredReader(this);
    connect(m_reader, &MeasuredReader::progress, this, &DesignDocument::readingProgress);
    connect(m_reader, &MeasuredReader::failed, this, &DesignDocument::measuredFailed);
    connect(m_reader, &MeasuredReader::finished, this, &DesignDocument::measuredRead);
}

DesignDocument::~DesignDocument()
{
    // The file goes before its lock is released, so no other window sees it unlocked and offers
    // it. The other windows' files held for recovery are released after.
    removeRecovery();
    m_recoveryLock.reset();
    m_heldRecoveries.clear();
    // The stack empties itself as it goes and says so: nothing here may hear it.
    m_undo->disconnect(this);
    delete m_undo;
}

bool DesignDocument::isModified() const { return !m_undo->isClean(); }

// inform and tell both keep the text as the last message; inform sends it out on message, tell on
// notice.
void DesignDocument::inform(const QString &text)
{
    m_lastMessage = text;
    emit message(text);
}

// ---------------------------------------------------------------- changes

bool DesignDocument::changeDesign(const Design &next, const QString &text, int session)
{
    // A fixed text: retranslate cannot change it, unlike a describe function that calls tr.
    return changeDesign(
        next, [text] { return text; }, session);
}

bool DesignDocument::changeDesign(
    const Design &proposed, std::function<QString()> describe, int session, std::optional<int> select)
{
    // An open amplifier has no one-port design to change.
    if (m_amplifier) {
        refuse(DesignText::tr("这是放大器设计：在“放大器”页修改"));
        return false;
    }
    // A measured load's samples follow the design's Z0.
    Design next = proposed;
    // fillMeasured works on the copy and renormalizes the measured samples to next's Z0, so a
    // refused change leaves m_design untouched.
    if (auto error = fillMeasured(next)) {
        refuse(*error);
        return false;
    }
    if (auto problem = designProblem(next)) {
        refuse(DesignText::tr("不能这样修改：%1").arg(qs(problem->text())));
        return false;
    }
    // A proposal equal to the design, with the same samples, pushes nothing; only a requested
    // selection is applied, and selectElement emits changed itself. Otherwise-equal designs whose
    // samples compare unequal are still pushed.
    if (next == m_design
        && (!std::holds_alternative<MeasuredLoad>(next.load)
            || std::get<MeasuredLoad>(next.load).samples == std::get<MeasuredLoad>(m_design.load).samples)) {
        if (select)
            selectElement(*select);
        return true;
    }
    // Selection is set before push because push runs redo. redo's setDesign then clamps the
    // selection to the new element count and emits changed with it already in place.
    if (select)
        m_selected = *select;
    m_undo->push(new DesignCommand(this, m_design, std::move(next), std::move(describe), session));
    return true;
}

void DesignDocument::refuse(const QString &text)
{
    // changed(false, false) after a refusal lets views that hold the rejected value show the
    // document's state again.
    inform(text);
    emit changed(false, false);
}

void DesignDocument::retranslate()
{
    // QUndoStack::command gives const pointers, and only the texts change here. dynamic_cast tells
    // the two command types apart, and any other command is left as it is.
    for (int i = 0; i < m_undo->count(); ++i) {
        auto *command = const_cast<QUndoCommand *>(m_undo->command(i));
        if (auto *c = dynamic_cast<DesignCommand *>(command))
            c->retranslate();
        else if (auto *a = dynamic_cast<AmplifierCommand *>(command))
            a->retranslate();
    }
}

const AmplifierState &DesignDocument::amplifier() const
{
    // With no amplifier open, a default state is returned, so callers always get a valid
    // reference.
    static const AmplifierState none;
    return m_amplifier ? *m_amplifier : none;
}

void DesignDocument::tell(const QString &text)
{
    m_lastMessage = text;
    emit notice(text);
}

bool DesignDocument::changeAmplifier(const AmplifierState &next, const QString &text, int session)
{
    return changeAmplifier(
        next, [text] { return text; }, session);
}

bool DesignDocument::changeAmplifier(const AmplifierState &next, std::function<QString()> describe, int session)
{
    if (!m_amplifier) {
        refuse(DesignText::tr("没有打开放大器设计"));
        return false;
    }
    if (auto problem = amplifierProblem(next.design)) {
        refuse(DesignText::tr("不能这样修改：%1").arg(qs(problem->text())));
        return false;
    }
    // An unchanged state still emits changed, so an edited field shows the current value again,
    // but nothing goes onto the stack.
    if (next == *m_amplifier) {
        emit changed(false, false);
        return true;
    }
    m_undo->push(new AmplifierCommand(this, *m_amplifier, next, std::move(describe), session));
    return true;
}

bool DesignDocument::takeLoadFromMain(std::complex<double> z, std::complex<double> gamma)
{
    if (m_amplifier) {
        refuse(DesignText::tr("打开的是放大器设计，它没有可替换的负载：先新建或打开一个匹配设计，再从主窗口发送。"));
        return false;
    }
    if (auto problem = mainPointProblem(z, gamma)) {
        refuse(*problem);
        return false;
    }
    Design next = m_design;
    // z is scaled by Z0 into ohms. For example, z = 1 + 0.5j with Z0 = 50 gives 50 + 25j Ω.
    // changeDesign then checks the result and makes it one undo step.
    next.load = ImpedanceLoad{z.real() * m_design.z0, z.imag() * m_design.z0};
    return changeDesign(next, [] { return DesignText::tr("从主窗口取负载"); });
}

void DesignDocument::setAmplifier(const AmplifierState &a)
{
    // The frequencies are recomputed only when no amplifier was open or when sweep, f0, device or
    // Z0 differ. An edit of the networks alone keeps both the frequencies and the marker.
    const bool sweepChanged = !m_amplifier || !(a.design.sweep == m_amplifier->design.sweep)
        || a.design.f0 != m_amplifier->design.f0 || !(a.design.device == m_amplifier->design.device)
        || a.design.z0 != m_amplifier->design.z0;
    m_amplifier = a;
    // A new revision and no cached trace make every reader treat the state as new.
    ++m_revision;
    m_trace.reset();
    if (sweepChanged) {
        m_frequencies = amplifier::amplifierFrequencies(a.design);
        if (m_frequencies.empty())
            m_frequencies.push_back(a.design.f0);
        const auto it = std::lower_bound(m_frequencies.begin(), m_frequencies.end(), a.design.f0);
        // The marker goes to the first frequency at or above f0, or to the last one when f0 lies
        // past the end.
        m_marker = it == m_frequencies.end() ? int(m_frequencies.size()) - 1 : int(it - m_frequencies.begin());
    }
    emit changed(sweepChanged, false);
}

void DesignDocument::newAmplifier()
{
    AmplifierDesign d;
    d.f0 = 750e6;
    d.sweep = Sweep{500e6, 1000e6, 101};
    d.device = textbookDevice();
    // The stack is cleared first and m_amplifier reset, so setAmplifier sees a change of sweep and
    // makes no undo step. setClean then marks the new amplifier as unmodified.
    m_undo->clear();
    m_path.clear();
    m_selected = -1;
    m_amplifier.reset();
    setAmplifier(AmplifierState{d, std::nullopt, std::nullopt});
    m_undo->setClean();
    removeRecovery();
    emit pathChanged(m_path);
}

// Makes an amplifier read from `path` the open one, with a clean undo stack.
void DesignDocument::adoptAmplifier(const QString &path, const AmplifierDesign &d)
{
    m_undo->clear();
    // The path is stored absolute and also goes to the recent-files list.
    m_path = QFileInfo(path).absoluteFilePath();
    m_selected = -1;
    m_amplifier.reset();
    setAmplifier(AmplifierState{d, std::nullopt, std::nullopt});
    m_undo->setClean();
    removeRecovery();
    addRecent(m_path);
    emit pathChanged(m_path);
}

void DesignDocument::setDesign(const Design &d)
{
    const auto *was = std::get_if<MeasuredLoad>(&m_design.load);
    const auto *is = std::get_if<MeasuredLoad>(&d.load);
    // Another measurement (not the same one renormalized) brings other frequencies.
    const bool loadChanged = bool(was) != bool(is)
        || (was
            && (!(*was == *is) || was->hasSamples() != is->hasSamples()
                || (was->hasSamples() && was->samples->frequencies.size() != is->samples->frequencies.size())));
    const bool sweepChanged = !(d.sweep == m_design.sweep) || d.f0 != m_design.f0 || loadChanged;
    m_design = d;
    ++m_revision;
    m_trace.reset();
    // An element removed under the selection moves the selection to the last element, or to -1
    // when none are left.
    if (m_selected >= int(m_design.elements.size()))
        m_selected = int(m_design.elements.size()) - 1;
    if (sweepChanged) {
        m_frequencies = sweepFrequencies(m_design);
        if (m_frequencies.empty())
            m_frequencies.push_back(m_design.f0);
        // nearest picks the closer neighbour and the lower one on a tie. For example, with
        // frequencies 1, 2 and 3 GHz and f0 = 2.4 GHz, lower_bound finds 3 GHz at k = 2; then 0.4
        // ≤ 0.6 picks index 1, which is 2 GHz.
        const auto nearest = [this](double f) {
            const auto it = std::lower_bound(m_frequencies.begin(), m_frequencies.end(), f);
            if (it == m_frequencies.end())
                return int(m_frequencies.size()) - 1;
            const int k = int(it - m_frequencies.begin());
            return k > 0 && f - m_frequencies[size_t(k - 1)] <= *it - f ? k - 1 : k;
        };
        m_marker = nearest(m_design.f0);
    }
    // m_arriving is true only while openMeasuredFile's change runs, and the second argument passes
    // it on.
    emit changed(sweepChanged, m_arriving);
}

void DesignDocument::selectElement(int index)
{
    // Any index out of range, including -1, means no selection. changed is emitted even when
    // nothing moved.
    m_selected = index >= 0 && index < int(m_design.elements.size()) ? index : -1;
    emit changed(false, false);
}

int DesignDocument::markerIndex() const { return std::clamp(m_marker, 0, int(m_frequencies.size()) - 1); }

void DesignDocument::setMarkerIndex(int index)
{
    // Out-of-range indices are pulled to the nearest end; an unchanged index emits nothing.
    index = std::clamp(index, 0, int(m_frequencies.size()) - 1);
    if (index == m_marker)
        return;
    m_marker = index;
    emit changed(false, false);
}

// The states of the element chain at the marker frequency, evaluated on each call, unlike trace.
std::vector<NodeState> DesignDocument::markerStates() const { return chainStates(m_design, markerFrequency()); }

std::shared_ptr<const std::vector<std::complex<double>>> DesignDocument::trace() const
{
    // A sweep may have a million points: evaluated once a design, not when the marker moves.
    if (!m_trace)
        m_trace = std::make_shared<const std::vector<std::complex<double>>>(inputReflection(m_design, m_frequencies));
    // Callers share the cached vector. setDesign and setAmplifier drop the cache, and a caller
    // still holding the pointer keeps the old trace alive.
    return m_trace;
}

// ---------------------------------------------------------------- files

void DesignDocument::newDesign()
{
    m_undo->clear();
    m_path.clear();
    m_selected = -1;
    const bool wasAmplifier = m_amplifier.has_value();
    m_amplifier.reset();
    // setDesign compares only against m_design. Without this line, a new design with the same
    // sweep and f0 as the one-port held before the amplifier would keep the amplifier's
    // frequencies.
    if (wasAmplifier)
        m_design.sweep = Sweep{0, 0, 0}; // the one-port's frequencies come back whole
    setDesign(Design{});
    m_undo->setClean();
    removeRecovery();
    emit pathChanged(m_path);
}

bool DesignDocument::openFile(const QString &path)
{
    // The file may hold either kind of design. Each branch ends by adopting it with a clean stack,
    // or by a message.
    const AnyDesignReadResult any = readAnyDesignFile(path8(path));
    if (!any.ok) {
        inform(readerMessage(any.error));
        return false;
    }
    if (any.isAmplifier()) {
        AmplifierDesign d = std::get<AmplifierDesign>(any.design);
        const QString designPath = QFileInfo(path).absoluteFilePath();
        // The device file, named relative to the design file, becomes absolute before
        // resolveDevice reads it; saveTo makes it relative again.
        if (auto *m = std::get_if<MeasuredDevice>(&d.device))
            m->path = path8(
                QFileInfo(QFile::decodeName(measuredFilePath(m->path, path8(designPath)).c_str())).absoluteFilePath());
        if (auto error = amplifier::resolveDevice(d, path8(designPath))) {
            inform(readerMessage(*error));
            return false;
        }
        adoptAmplifier(designPath, d);
        return true;
    }
    DesignReadResult r;
    r.ok = true;
    r.design = std::get<Design>(any.design);
    const auto *m = std::get_if<MeasuredLoad>(&r.design.load);
    if (!m) {
        adopt(path, r.design);
        return true;
    }
    // The measurement is read in the background; the design opens once it is there.
    const QString designPath = QFileInfo(path).absoluteFilePath();
    const QString file
        = QFileInfo(QFile::decodeName(measuredFilePath(m->path, path8(designPath)).c_str())).absoluteFilePath();
    // Returns true though the design is not open yet. A failed read is reported later through
    // inform, and the open document stays as it was.
    openMeasuredDesign(designPath, r.design, file);
    return true;
}

void DesignDocument::openMeasuredDesign(const QString &designPath, const Design &design, const QString &file)
{
    Design d = design;
    // The load names the absolute file. fillMeasured looks the network up by this path among the
    // kept networks.
    std::get<MeasuredLoad>(d.load).path = path8(file);
    startRead(
        file,
        [this, d, designPath](const QString &, std::shared_ptr<const touchstone::Network>) {
            Design read = d;
            if (auto error = fillMeasured(read)) {
                inform(*error);
                return;
            }
            if (auto p = designProblem(read)) {
                // An example has no design path, so its message is the problem alone.
                inform(designPath.isEmpty() ? qs(p->text()) : qs(path8(designPath) + ": " + p->text()));
                return;
            }
            adopt(designPath, read);
        },
        [this](const QString &, const QString &message) {
            // An empty message comes from a cancel, and a cancel needs no word.
            if (!message.isEmpty())
                inform(message);
        });
}

QString DesignDocument::examplesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/smithchart/examples");
}

bool DesignDocument::openExample(const QString &resource)
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly)) {
        inform(DesignText::tr("没有这个示例：%1").arg(resource));
        return false;
    }
    const QByteArray bytes = source.readAll();
    const QString name = QFileInfo(resource).fileName();
    const DesignReadResult r = parseDesign(std::string_view(bytes.constData(), std::size_t(bytes.size())), path8(name));
    if (!r.ok) {
        inform(readerMessage(r.error));
        return false;
    }
    const auto *m = std::get_if<MeasuredLoad>(&r.design.load);
    if (!m) {
        adopt(QString(), r.design);
        return true;
    }
    // The measurement beside the example is copied where a saved design can keep naming it.
    const QString measuredName = QFile::decodeName(m->path.c_str());
    // The measured file's name in the example is relative to the example's own folder.
    QFile measured(QFileInfo(resource).absolutePath() + QLatin1Char('/') + measuredName);
    if (!measured.open(QIODevice::ReadOnly)) {
        inform(DesignText::tr("没有这个示例：%1").arg(measured.fileName()));
        return false;
    }
    const QByteArray data = measured.readAll();
    // Only the file name is kept, so the copy lands directly in examplesFolder. A copy whose bytes
    // already match is not written again.
    const QString copy = examplesFolder() + QLatin1Char('/') + QFileInfo(measuredName).fileName();
    QFile existing(copy);
    const bool same = existing.open(QIODevice::ReadOnly) && existing.readAll() == data;
    existing.close();
    if (!same) {
        QString error;
        QDir().mkpath(examplesFolder());
        if (!saveWhole(copy, data, error)) {
            inform(DesignText::tr("示例的测量数据不能写入 %1：%2").arg(QDir::toNativeSeparators(copy), error));
            return false;
        }
    }
    // With no design path, the example stays out of the recent list and has no path of its own to
    // save to.
    openMeasuredDesign(QString(), r.design, copy);
    return true;
}

// Makes a design read from `path` the open one, with a clean undo stack.
void DesignDocument::adopt(const QString &path, const Design &d)
{
    m_undo->clear();
    // An empty path stays empty rather than being made absolute.
    m_path = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_selected = -1;
    if (m_amplifier) {
        m_amplifier.reset();
        m_design.sweep = Sweep{0, 0, 0}; // the one-port's frequencies come back whole
    }
    // setDesign runs with the stack just cleared, so opening is not an undo step; setClean then
    // marks the design as saved.
    setDesign(d);
    m_undo->setClean();
    removeRecovery();
    if (!m_path.isEmpty())
        addRecent(m_path);
    emit pathChanged(m_path);
}

bool DesignDocument::saveTo(const QString &path)
{
    // A measured load's (or device's) file is named relative to the design file's folder.
    const auto relative = [&path](const std::string &file) {
        // For example, a design saved to /a/b/d.json that names /a/c/m.s1p writes ../c/m.s1p. The
        // document itself keeps the absolute path.
        return path8(QDir(QFileInfo(path).absolutePath()).relativeFilePath(QFile::decodeName(file.c_str())));
    };
    std::string text;
    if (m_amplifier) {
        AmplifierDesign saved = m_amplifier->design;
        if (auto *m = std::get_if<MeasuredDevice>(&saved.device))
            m->path = relative(m->path);
        text = amplifierToJson(saved);
    } else {
        Design saved = m_design;
        if (auto *m = std::get_if<MeasuredLoad>(&saved.load))
            m->path = relative(m->path);
        text = designToJson(saved);
    }
    QString error;
    if (!saveWhole(path, QByteArray::fromStdString(text), error)) {
        inform(DesignText::tr("保存失败：%1").arg(QStringLiteral("%1: %2").arg(path, error)));
        return false;
    }
    // The document takes the new path and becomes clean only after the whole file is written.
    m_path = QFileInfo(path).absoluteFilePath();
    m_undo->setClean();
    removeRecovery();
    addRecent(m_path);
    emit pathChanged(m_path);
    return true;
}

bool DesignDocument::exportTouchstone(const QString &path)
{
    if (m_amplifier) {
        const amplifier::AmplifierSweep sweep = amplifier::sweepAmplifier(m_amplifier->design);
        // A point that fails, or no points at all, refuses the whole export.
        if (sweep.failedAt || sweep.points.empty()) {
            inform(DesignText::tr("导出失败：放大器在扫频范围内没有数值"));
            return false;
        }
        std::vector<double> f;
        std::vector<TwoPort> s;
        for (const amplifier::AmplifierPoint &p : sweep.points) {
            f.push_back(p.frequency);
            s.push_back(p.whole);
        }
        const AmplifierDesign &d = m_amplifier->design;
        const std::string text = touchstoneTwoPort(f, s, d.z0,
            {"smithchart amplifier design: the whole amplifier from source to load, " + std::to_string(d.input.size())
                + " input and " + std::to_string(d.output.size()) + " output elements"});
        QString error;
        if (!saveWhole(path, QByteArray::fromStdString(text), error)) {
            inform(DesignText::tr("导出失败：%1").arg(QStringLiteral("%1: %2").arg(path, error)));
            return false;
        }
        return true;
    }
    const auto reflections = trace();
    // A trace whose length differs from the frequencies is refused, reported as a load without
    // values over the sweep.
    if (reflections->size() != m_frequencies.size()) {
        inform(DesignText::tr("导出失败：负载在扫频范围内没有数值"));
        return false;
    }
    const std::string text
        = touchstoneOnePort(m_frequencies, *reflections, m_design.z0, {"smithchart matching design: input reflection"});
    QString error;
    if (!saveWhole(path, QByteArray::fromStdString(text), error)) {
        inform(DesignText::tr("导出失败：%1").arg(QStringLiteral("%1: %2").arg(path, error)));
        return false;
    }
    return true;
}

QStringList DesignDocument::recentFiles() const
{
    QSettings settings;
    QStringList recent = settings.value(QLatin1String(settingsKeys::designRecentFiles)).toStringList();
    if (recent.size() > maxRecent) {
        // A list grown past the menu (written by hand, or by another program):
        // kept as the menu shows it, so that it is not parsed and written whole again.
        recent.erase(recent.begin() + maxRecent, recent.end());
        settings.setValue(QLatin1String(settingsKeys::designRecentFiles), recent);
    }
    return recent;
}

void DesignDocument::addRecent(const QString &path)
{
    QStringList recent = recentFiles();
    // The path moves to the front: any earlier copy is removed and the list is cut to maxRecent.
    // For example, a path that was third becomes first and the two before it shift down.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > maxRecent)
        recent.removeLast();
    QSettings().setValue(QLatin1String(settingsKeys::designRecentFiles), recent);
    emit recentFilesChanged();
}

// ---------------------------------------------------------------- recovery

QString DesignDocument::recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/smithchart/recovery");
}

void DesignDocument::writeRecovery()
{
    // A clean document has nothing to lose, and the timer can still fire after a save.
    if (m_undo->isClean())
        return;
    QDir().mkpath(QFileInfo(m_recoveryFile).absolutePath());
    if (!m_recoveryLock) {
        // Held from the first write to the document's end.
        auto lock = std::make_unique<QLockFile>(m_recoveryFile + QStringLiteral(".lock"));
        if (!lock->tryLock(std::chrono::milliseconds(0)))
            return; // a folder that cannot be written: no recovery file either
        m_recoveryLock = std::move(lock);
    }
    // An amplifier as version 2, a measured device's file by its absolute path.
    QString error;
    // The design is written as the document holds it, absolute measured paths included, unlike
    // saveTo, which writes relative ones.
    saveWhole(m_recoveryFile,
        QByteArray::fromStdString(m_amplifier ? amplifierToJson(m_amplifier->design) : designToJson(m_design)), error);
}

void DesignDocument::removeRecovery()
{
    // Stopping the timer keeps a write already scheduled from bringing the file back.
    m_recoveryTimer.stop();
    QFile::remove(m_recoveryFile);
}

std::vector<DesignDocument::RecoveryCandidate> DesignDocument::recoveryCandidates()
{
    const QDir folder(recoveryFolder());
    const QString ownLock = m_recoveryFile + QStringLiteral(".lock");
    std::vector<RecoveryCandidate> out;
    // QDir::Time with Reversed lists the oldest file first.
    const QFileInfoList files = folder.entryInfoList(
        {QStringLiteral("design-*.json")}, QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        const QString path = info.absoluteFilePath();
        // This document's own file and files already held from an earlier call are skipped.
        if (path == m_recoveryFile || m_heldRecoveries.count(path))
            continue;
        // A file whose lock is held belongs to a document still open.
        std::unique_ptr<QLockFile> lock = takenLock(path);
        if (!lock)
            continue;
        // Read and checked before it is offered: a damaged one goes unasked.
        const AnyDesignReadResult r = readAnyDesignFile(path8(path));
        if (!r.ok) {
            QFile::remove(path);
            continue;
        }
        RecoveryCandidate c{path, info.lastModified(), {}, {}, r.isAmplifier()};
        std::string measuredPath;
        if (const auto *d = std::get_if<Design>(&r.design)) {
            if (const auto *m = std::get_if<MeasuredLoad>(&d->load))
                measuredPath = m->path;
        } else if (const auto *m = std::get_if<MeasuredDevice>(&std::get<AmplifierDesign>(r.design).device)) {
            measuredPath = m->path;
        }
        // The measurement is looked for relative to the recovery file. A missing or non-regular
        // file is only noted on the candidate, which is still offered.
        if (!measuredPath.empty()) {
            c.measuredFile = QFile::decodeName(measuredFilePath(measuredPath, path8(path)).c_str());
            const QFileInfo file(c.measuredFile);
            if (!file.exists())
                c.measuredProblem = DesignText::tr("找不到");
            else if (!file.isFile())
                c.measuredProblem = DesignText::tr("不是普通文件");
        }
        // The lock stays in m_heldRecoveries until the file is recovered, discarded or released,
        // so no other window offers the same file meanwhile.
        m_heldRecoveries[path] = std::move(lock);
        out.push_back(c);
    }
    // Locks left without their file (a process that ended between removing
    // the one and the other) go as well, once nobody holds them.
    for (const QFileInfo &info :
        folder.entryInfoList({QStringLiteral("design-*.json.lock")}, QDir::Files | QDir::Hidden)) {
        const QString lockPath = info.absoluteFilePath();
        // chopped(5) drops ".lock", giving the recovery file the lock belonged to.
        const QString path = lockPath.chopped(5);
        if (lockPath == ownLock || m_heldRecoveries.count(path) || QFileInfo::exists(path))
            continue;
        // takenLock succeeds only when nobody holds the lock; unlock then deletes the lock file.
        if (std::unique_ptr<QLockFile> lock = takenLock(path))
            lock->unlock();
    }
    return out;
}

void DesignDocument::discardRecovery(const QString &recoveryPath)
{
    if (!m_heldRecoveries.count(recoveryPath)) {
        std::unique_ptr<QLockFile> lock = takenLock(recoveryPath);
        if (!lock)
            return; // another document's, still open
        m_heldRecoveries[recoveryPath] = std::move(lock);
    }
    // The file is removed before its lock goes with the map entry, so nobody sees it unlocked.
    QFile::remove(recoveryPath);
    m_heldRecoveries.erase(recoveryPath);
}

void DesignDocument::releaseRecovery(const QString &recoveryPath)
{
    if (recoveryPath == m_recovering)
        return; // still being read: it goes or stays with the read
    // The lock is let go without removing the file, so the file may be offered again.
    m_heldRecoveries.erase(recoveryPath);
}

bool DesignDocument::recover(const QString &recoveryPath)
{
    // A file offered by recoveryCandidates is already held. One named otherwise is locked here,
    // and a lock already taken means another running window owns it.
    if (!m_heldRecoveries.count(recoveryPath)) {
        std::unique_ptr<QLockFile> lock = takenLock(recoveryPath);
        if (!lock) {
            inform(DesignText::tr("%1 是另一个仍在运行的窗口的恢复文件。").arg(recoveryPath));
            return false;
        }
        m_heldRecoveries[recoveryPath] = std::move(lock);
    }
    const AnyDesignReadResult any = readAnyDesignFile(path8(recoveryPath));
    if (!any.ok) {
        // An unreadable file is deleted while its lock is held.
        discardRecovery(recoveryPath);
        inform(readerMessage(any.error));
        return false;
    }
    if (any.isAmplifier()) {
        // A measured device's file is read at once, as an open does; one that
        // cannot be read leaves the textbook's device, the networks as they were.
        AmplifierDesign a = std::get<AmplifierDesign>(any.design);
        QString message;
        if (auto *m = std::get_if<MeasuredDevice>(&a.device)) {
            const QString file = QFileInfo(QFile::decodeName(measuredFilePath(m->path, path8(recoveryPath)).c_str()))
                                     .absoluteFilePath();
            m->path = path8(file);
            if (auto error = amplifier::resolveDevice(a, path8(recoveryPath))) {
                a.device = textbookDevice();
                message
                    = DesignText::tr("恢复的放大器设计的器件文件 %1 不能读取（%2）：器件改为教材的器件，网络保持不变。")
                          .arg(QDir::toNativeSeparators(file), readerMessage(*error));
            }
        }
        takeRecoveredAmplifier(recoveryPath, a, message);
        return true;
    }
    Design d = std::get<Design>(any.design);
    auto *m = std::get_if<MeasuredLoad>(&d.load);
    if (!m) {
        takeRecovered(recoveryPath, d, QString());
        return true;
    }
    const QString file
        = QFileInfo(QFile::decodeName(measuredFilePath(m->path, path8(recoveryPath)).c_str())).absoluteFilePath();
    m->path = path8(file);
    // Any samples stored in the recovery file are dropped; fillMeasured builds them from the
    // measurement read now.
    m->samples.reset();
    const QFileInfo info(file);
    if (!info.isFile()) {
        // Read by nobody: not there, or a pipe, a folder, a device.
        takeRecovered(recoveryPath, withoutMeasured(d),
            missingMeasured(file, info.exists() ? DesignText::tr("不是普通文件") : DesignText::tr("找不到")));
        return true;
    }
    // Read in the background as an open does; the recovery file stays until
    // the design is this document's.
    m_recovering = recoveryPath;
    startRead(
        file,
        [this, d, recoveryPath](const QString &read, std::shared_ptr<const touchstone::Network>) {
            m_recovering.clear();
            Design filled = d;
            if (auto error = fillMeasured(filled)) {
                // A measurement that was read but cannot be used with this design still recovers
                // the elements, with R + jX = Z0 as the load.
                takeRecovered(recoveryPath, withoutMeasured(d), missingMeasured(read, *error));
                return;
            }
            if (auto p = designProblem(filled)) {
                takeRecovered(recoveryPath, withoutMeasured(d), missingMeasured(read, qs(p->text())));
                return;
            }
            takeRecovered(recoveryPath, filled, QString());
        },
        [this, d, recoveryPath](const QString &read, const QString &message) {
            m_recovering.clear();
            takeRecovered(recoveryPath, withoutMeasured(d),
                missingMeasured(read, message.isEmpty() ? DesignText::tr("读取已取消") : message));
        });
    return true;
}

void DesignDocument::takeRecovered(const QString &recoveryPath, const Design &d, const QString &message)
{
    m_undo->clear();
    m_path.clear();
    m_selected = -1;
    if (m_amplifier) {
        m_amplifier.reset();
        m_design.sweep = Sweep{0, 0, 0}; // the one-port's frequencies come back whole
    }
    // The document first becomes an empty, clean design. The recovered one then enters as one undo
    // step, so it counts as modified and undo returns to empty.
    setDesign(Design{});
    m_undo->setClean();
    emit pathChanged(m_path);
    if (changeDesign(d, [] { return DesignText::tr("恢复设计"); })) {
        // On disk under this document's name before the other file goes.
        writeRecovery();
        discardRecovery(recoveryPath);
    } else {
        // A refused design leaves the file on disk and lets its lock go, so the file may be
        // offered again.
        releaseRecovery(recoveryPath);
    }
    if (!message.isEmpty())
        inform(message);
}

void DesignDocument::takeRecoveredAmplifier(
    const QString &recoveryPath, const AmplifierDesign &d, const QString &message)
{
    m_undo->clear();
    m_path.clear();
    m_selected = -1;
    // From the amplifier a new one begins with, the recovered one as one step of undo.
    AmplifierDesign start;
    start.f0 = 750e6;
    start.sweep = Sweep{500e6, 1000e6, 101};
    start.device = textbookDevice();
    m_amplifier.reset();
    // With m_amplifier reset, setAmplifier always recomputes the frequencies and the marker.
    setAmplifier(AmplifierState{start, std::nullopt, std::nullopt});
    m_undo->setClean();
    emit pathChanged(m_path);
    AmplifierState next{d, std::nullopt, std::nullopt};
    if (changeAmplifier(next, [] { return DesignText::tr("恢复设计"); })) {
        writeRecovery();
        discardRecovery(recoveryPath);
    } else {
        releaseRecovery(recoveryPath);
    }
    if (!message.isEmpty())
        inform(message);
}

// ---------------------------------------------------------------- measured loads

bool DesignDocument::readingMeasured() const { return m_reader->busy(); }

std::shared_ptr<const touchstone::Network> DesignDocument::network(const QString &path) const
{
    const auto it = m_networks.find(path);
    // Null when the path is not among the networks kept.
    return it == m_networks.end() ? nullptr : it->second;
}

// Gives the port's impedance as named in the file's comments, or an empty text when they name
// none. A purely real value is written as a number, and a trailing ellipsis is added when the
// varies flag is set.
QString commentedImpedanceText(const touchstone::Network &network, int port)
{
    const auto said = touchstone::commentedImpedance(network, port);
    if (!said)
        return {};
    const Complex first = said->first;
    const QString z
        = qs(first.imag() == 0 ? formatNumber(first.real(), 6) : formatComplex(first, 6)) + QStringLiteral(" Ω");
    return said->varies ? z + QStringLiteral(" …") : z;
}

void DesignDocument::openMeasuredFile(const QString &path, int port)
{
    if (m_amplifier) {
        refuse(DesignText::tr("这是放大器设计：在“放大器”页读取器件文件"));
        return;
    }
    const QString file = QFileInfo(path).absoluteFilePath();
    startRead(
        file,
        [this, port](const QString &file, std::shared_ptr<const touchstone::Network> network) {
            int chosen = port;
            // A port of 0 or less asks for a choice: a one-port file, or no chooser set, takes
            // port 1. Otherwise m_choosePort decides, and an answer of 0 or less drops the open.
            if (chosen <= 0)
                chosen = network->ports == 1 || !m_choosePort ? 1 : m_choosePort(file, *network);
            if (chosen <= 0)
                return;
            Design next = m_design;
            MeasuredLoad load;
            load.path = path8(file);
            load.port = chosen;
            next.load = load;
            if (auto error = fillMeasured(next)) {
                inform(*error);
                return;
            }
            // The design frequency moves into the measured range when it lies outside it.
            const auto &f = std::get<MeasuredLoad>(next.load).samples->frequencies;
            // The negated range test moves a NaN f0 too. For example, with 101 samples from 1 to 3
            // GHz and f0 = 750 MHz, f0 moves to f[50], the middle sample.
            if (!(next.f0 >= f.front() && next.f0 <= f.back()))
                next.f0 = f[f.size() / 2];
            // m_arriving is set only around this change, so setDesign's changed signal marks it as
            // a newly opened measurement.
            m_arriving = true;
            const bool taken = changeDesign(next, [] { return DesignText::tr("打开测量数据"); });
            m_arriving = false;
            // The file's comments name other port impedances than its option line:
            // the data is read as the format says, and the user is told.
            if (const QString said = commentedImpedanceText(*network, chosen); taken && !said.isEmpty())
                emit notice(DesignText::tr("%1 的注释写端口 %2 的阻抗为 %3；数据按选项行的参考阻抗 %4 Ω 读取，"
                                           "这是 Touchstone 格式的规定。")
                                .arg(QFileInfo(file).fileName())
                                .arg(chosen)
                                .arg(said, qs(formatNumber(network->references[std::size_t(chosen - 1)], 6))));
        },
        [this](const QString &, const QString &message) {
            if (!message.isEmpty())
                inform(message);
        });
}

void DesignDocument::startRead(const QString &file, ReadDone then, ReadFailed otherwise)
{
    // A read under way gives way to this one. A recovered design's read
    // leaves its recovery file for the next start: the file opened now may
    // well replace the design.
    if (readingMeasured()) {
        m_reader->cancel();
        // The interrupted recovery is released, not discarded, so its file stays to be offered
        // again.
        if (!m_recovering.isEmpty()) {
            const QString recovery = m_recovering;
            m_recovering.clear();
            releaseRecovery(recovery);
        }
        // readEnded clears the cancelled read's callbacks, so they never run, and emits
        // readingEnded before the new readingStarted.
        readEnded();
    }
    m_onRead = std::move(then);
    m_onFailed = std::move(otherwise);
    emit readingStarted(file);
    m_reader->start(file);
}

void DesignDocument::cancelMeasured()
{
    if (!readingMeasured())
        return;
    const QString file = m_reader->path();
    m_reader->cancel();
    // The failure callback is taken out before readEnded clears it, then called with an empty
    // message, which the callbacks treat as a cancel.
    const auto otherwise = std::move(m_onFailed);
    readEnded();
    if (otherwise)
        otherwise(file, QString());
}

void DesignDocument::readEnded()
{
    m_onRead = {};
    m_onFailed = {};
    emit readingEnded();
}

void DesignDocument::measuredFailed(const QString &path, const QString &message)
{
    // The callback is taken out before readEnded and called after it, so a callback that starts
    // another read keeps that read's new callbacks. Without a callback the failure is simply
    // shown.
    const auto otherwise = std::move(m_onFailed);
    readEnded();
    if (otherwise)
        otherwise(path, readerMessage(message));
    else
        inform(readerMessage(message));
}

void DesignDocument::measuredRead(const QString &path, std::shared_ptr<const touchstone::Network> network)
{
    m_networks[path] = network;
    // The list runs from least to most recently read: a path read again moves to the end, and the
    // oldest beyond keptNetworks go. For example, with A, B and C kept, reading D drops A.
    m_networkOrder.erase(std::remove(m_networkOrder.begin(), m_networkOrder.end(), path), m_networkOrder.end());
    m_networkOrder.push_back(path);
    while (m_networkOrder.size() > keptNetworks) {
        m_networks.erase(m_networkOrder.front());
        m_networkOrder.erase(m_networkOrder.begin());
    }
    const auto then = std::move(m_onRead);
    readEnded();
    if (then)
        then(path, network);
}

std::optional<QString> DesignDocument::fillMeasured(Design &d)
{
    auto *m = std::get_if<MeasuredLoad>(&d.load);
    // There is nothing to do without a measured load, or when the samples are already at the
    // design's Z0.
    if (!m || (m->hasSamples() && m->samples->reference == d.z0))
        return std::nullopt;
    const QString path = QFile::decodeName(m->path.c_str());
    std::shared_ptr<const touchstone::Network> network = this->network(path);
    if (!network) {
        // Not kept any more: read again here (a design from the undo stack or a recovery file).
        touchstone::ReadResult r = touchstone::readFile(m->path, measuredReadOptions());
        if (!r.ok)
            return readerMessage(r.message);
        network = std::make_shared<const touchstone::Network>(std::move(r.network));
        m_networks[path] = network;
        m_networkOrder.push_back(path);
    }
    // The samples are filled on a copy, so a failure leaves d's load as it was.
    MeasuredLoad filled = *m;
    if (auto error = measuredSamples(filled, *network, d.z0, m->path))
        return readerMessage(*error);
    *m = std::move(filled);
    return std::nullopt;
}

} // namespace smith
