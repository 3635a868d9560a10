#include "designdocument.h"

#include "language.h"

#include "designtext.h"
#include "measured.h"
#include "measuredreader.h"
#include "savefile.h"
#include "settings_keys.h"
#include "text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QUndoCommand>
#include <QUndoStack>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace smith {

using namespace design;

namespace {

constexpr int maxRecent = 8;
// Networks kept for a change of Z0 (a large file's network is large).
constexpr std::size_t keptNetworks = 3;

QString qs(const std::string &s) { return QString::fromStdString(s); }
std::string path8(const QString &path) { return QFile::encodeName(path).toStdString(); }

} // namespace

// One change of the design: the design before and after. A design is a few
// hundred bytes and its elements; a measurement's samples are shared, not
// copied. The steps of one drag carry the same session and merge.
class DesignCommand : public QUndoCommand
{
public:
    DesignCommand(DesignDocument *document, Design before, Design after, std::function<QString()> describe, int session)
        : QUndoCommand(describe())
        , m_describe(std::move(describe))
        , m_document(document)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_session(session)
    { }

    void undo() override { m_document->setDesign(m_before); }
    void redo() override { m_document->setDesign(m_after); }
    int id() const override { return m_session > 0 ? 1 : -1; }
    void retranslate() { setText(m_describe()); }
    bool mergeWith(const QUndoCommand *other) override
    {
        auto *o = static_cast<const DesignCommand *>(other);
        if (o->m_session != m_session)
            return false;
        m_after = o->m_after;
        setObsolete(m_after == m_before);
        return true;
    }

private:
    std::function<QString()> m_describe;
    DesignDocument *m_document;
    Design m_before;
    Design m_after;
    int m_session;
};

DesignDocument::DesignDocument(QObject *parent)
    : QObject(parent)
    , m_undo(new QUndoStack(this))
{
    m_undo->setObjectName(QStringLiteral("undoStack"));
    m_frequencies = sweepFrequencies(m_design);
    m_marker = 0;
    setMarkerIndex(
        int(std::lower_bound(m_frequencies.begin(), m_frequencies.end(), m_design.f0) - m_frequencies.begin()));
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (clean)
            removeRecovery();
        emit modifiedChanged(!clean);
    });
    connect(m_undo, &QUndoStack::indexChanged, this, [this] {
        if (!m_undo->isClean())
            m_recoveryTimer.start();
    });
    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(3000);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &DesignDocument::writeRecovery);

    m_reader = new MeasuredReader(this);
    connect(m_reader, &MeasuredReader::progress, this, &DesignDocument::readingProgress);
    connect(m_reader, &MeasuredReader::failed, this, &DesignDocument::measuredFailed);
    connect(m_reader, &MeasuredReader::finished, this, &DesignDocument::measuredRead);
}

DesignDocument::~DesignDocument()
{
    removeRecovery();
    // The stack empties itself as it goes and says so: nothing here may hear it.
    m_undo->disconnect(this);
    delete m_undo;
}

bool DesignDocument::isModified() const { return !m_undo->isClean(); }

void DesignDocument::inform(const QString &text)
{
    m_lastMessage = text;
    emit message(text);
}

// ---------------------------------------------------------------- changes

bool DesignDocument::changeDesign(const Design &next, const QString &text, int session)
{
    return changeDesign(
        next, [text] { return retranslated(text); }, session);
}

bool DesignDocument::changeDesign(
    const Design &proposed, std::function<QString()> describe, int session, std::optional<int> select)
{
    // A measured load's samples follow the design's Z0.
    Design next = proposed;
    if (auto error = fillMeasured(next)) {
        refuse(*error);
        return false;
    }
    if (auto problem = designProblem(next)) {
        refuse(DesignText::tr("不能这样修改：%1").arg(qs(problem->text())));
        return false;
    }
    if (next == m_design
        && (!std::holds_alternative<MeasuredLoad>(next.load)
            || std::get<MeasuredLoad>(next.load).samples == std::get<MeasuredLoad>(m_design.load).samples)) {
        if (select)
            selectElement(*select);
        return true;
    }
    if (select)
        m_selected = *select;
    m_undo->push(new DesignCommand(this, m_design, std::move(next), std::move(describe), session));
    return true;
}

void DesignDocument::refuse(const QString &text)
{
    inform(text);
    emit changed(false, false);
}

void DesignDocument::retranslate()
{
    for (int i = 0; i < m_undo->count(); ++i)
        static_cast<DesignCommand *>(const_cast<QUndoCommand *>(m_undo->command(i)))->retranslate();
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
    if (m_selected >= int(m_design.elements.size()))
        m_selected = int(m_design.elements.size()) - 1;
    if (sweepChanged) {
        m_frequencies = sweepFrequencies(m_design);
        if (m_frequencies.empty())
            m_frequencies.push_back(m_design.f0);
        const auto nearest = [this](double f) {
            const auto it = std::lower_bound(m_frequencies.begin(), m_frequencies.end(), f);
            if (it == m_frequencies.end())
                return int(m_frequencies.size()) - 1;
            const int k = int(it - m_frequencies.begin());
            return k > 0 && f - m_frequencies[size_t(k - 1)] <= *it - f ? k - 1 : k;
        };
        m_marker = nearest(m_design.f0);
    }
    emit changed(sweepChanged, m_arriving);
}

void DesignDocument::selectElement(int index)
{
    m_selected = index >= 0 && index < int(m_design.elements.size()) ? index : -1;
    emit changed(false, false);
}

int DesignDocument::markerIndex() const { return std::clamp(m_marker, 0, int(m_frequencies.size()) - 1); }

void DesignDocument::setMarkerIndex(int index)
{
    index = std::clamp(index, 0, int(m_frequencies.size()) - 1);
    if (index == m_marker)
        return;
    m_marker = index;
    emit changed(false, false);
}

std::vector<NodeState> DesignDocument::markerStates() const { return chainStates(m_design, markerFrequency()); }

std::shared_ptr<const std::vector<std::complex<double>>> DesignDocument::trace() const
{
    // A sweep may have a million points: evaluated once a design, not when the marker moves.
    if (!m_trace)
        m_trace = std::make_shared<const std::vector<std::complex<double>>>(inputReflection(m_design, m_frequencies));
    return m_trace;
}

// ---------------------------------------------------------------- files

void DesignDocument::newDesign()
{
    m_undo->clear();
    m_path.clear();
    m_selected = -1;
    setDesign(Design{});
    m_undo->setClean();
    removeRecovery();
    emit pathChanged(m_path);
}

bool DesignDocument::openFile(const QString &path)
{
    const DesignReadResult r = readDesignFile(path8(path));
    if (!r.ok) {
        inform(qs(r.error));
        return false;
    }
    const auto *m = std::get_if<MeasuredLoad>(&r.design.load);
    if (!m) {
        adopt(path, r.design);
        return true;
    }
    // The measurement is read in the background; the design opens once it is there.
    const QString designPath = QFileInfo(path).absoluteFilePath();
    const QString file
        = QFileInfo(QFile::decodeName(measuredFilePath(m->path, path8(designPath)).c_str())).absoluteFilePath();
    Design d = r.design;
    std::get<MeasuredLoad>(d.load).path = path8(file);
    openMeasuredFile(file, m->port);
    m_onRead = [this, d, designPath](const QString &, std::shared_ptr<const touchstone::Network>) {
        Design read = d;
        if (auto error = fillMeasured(read)) {
            inform(*error);
            return;
        }
        if (auto p = designProblem(read)) {
            inform(qs(path8(designPath) + ": " + p->text()));
            return;
        }
        adopt(designPath, read);
    };
    return true;
}

// Makes a design read from `path` the open one, with a clean undo stack.
void DesignDocument::adopt(const QString &path, const Design &d)
{
    m_undo->clear();
    m_path = QFileInfo(path).absoluteFilePath();
    m_selected = -1;
    setDesign(d);
    m_undo->setClean();
    removeRecovery();
    addRecent(m_path);
    emit pathChanged(m_path);
}

bool DesignDocument::saveTo(const QString &path)
{
    // A measured load's file is named relative to the design file's folder.
    Design saved = m_design;
    if (auto *m = std::get_if<MeasuredLoad>(&saved.load)) {
        const QString file = QFile::decodeName(m->path.c_str());
        m->path = path8(QDir(QFileInfo(path).absolutePath()).relativeFilePath(file));
    }
    QString error;
    if (!saveWhole(path, QByteArray::fromStdString(designToJson(saved)), error)) {
        inform(DesignText::tr("保存失败：%1").arg(QStringLiteral("%1: %2").arg(path, error)));
        return false;
    }
    m_path = QFileInfo(path).absoluteFilePath();
    m_undo->setClean();
    removeRecovery();
    addRecent(m_path);
    emit pathChanged(m_path);
    return true;
}

bool DesignDocument::exportTouchstone(const QString &path)
{
    const auto reflections = trace();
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
    QStringList recent = QSettings().value(QLatin1String(settingsKeys::designRecentFiles)).toStringList();
    while (recent.size() > maxRecent)
        recent.removeLast();
    return recent;
}

void DesignDocument::addRecent(const QString &path)
{
    QStringList recent = recentFiles();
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

QString DesignDocument::recoveryFile() const
{
    return recoveryFolder() + QStringLiteral("/design-%1.json").arg(QCoreApplication::applicationPid());
}

void DesignDocument::writeRecovery()
{
    if (m_undo->isClean())
        return;
    QDir().mkpath(recoveryFolder());
    QString error;
    saveWhole(recoveryFile(), QByteArray::fromStdString(designToJson(m_design)), error);
}

void DesignDocument::removeRecovery()
{
    m_recoveryTimer.stop();
    QFile::remove(recoveryFile());
}

QStringList DesignDocument::recoveryCandidates() const
{
    const QDir folder(recoveryFolder());
    static const QRegularExpression pidPattern(QStringLiteral("^design-(\\d+)\\.json$"));
    QStringList out;
    for (const QString &name : folder.entryList({QStringLiteral("design-*.json")}, QDir::Files, QDir::Name)) {
        const auto m = pidPattern.match(name);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        // A file of a process still running is that process's own.
        if (pid == QCoreApplication::applicationPid() || (::kill(pid_t(pid), 0) == 0 || errno != ESRCH))
            continue;
        out << folder.filePath(name);
    }
    return out;
}

bool DesignDocument::recover(const QString &recoveryPath)
{
    const DesignReadResult r = readDesignFile(path8(recoveryPath));
    QFile::remove(recoveryPath);
    if (!r.ok) {
        inform(qs(r.error));
        return false;
    }
    m_undo->clear();
    m_path.clear();
    m_selected = -1;
    setDesign(Design{});
    m_undo->setClean();
    emit pathChanged(m_path);
    return changeDesign(r.design, [] { return DesignText::tr("恢复设计"); });
}

void DesignDocument::discardRecovery(const QString &recoveryPath) { QFile::remove(recoveryPath); }

// ---------------------------------------------------------------- measured loads

bool DesignDocument::readingMeasured() const { return m_reader->busy(); }

std::shared_ptr<const touchstone::Network> DesignDocument::network(const QString &path) const
{
    const auto it = m_networks.find(path);
    return it == m_networks.end() ? nullptr : it->second;
}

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
    m_onRead = [this, port](const QString &file, std::shared_ptr<const touchstone::Network> network) {
        int chosen = port;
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
        if (!(next.f0 >= f.front() && next.f0 <= f.back()))
            next.f0 = f[f.size() / 2];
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
    };
    const QString file = QFileInfo(path).absoluteFilePath();
    emit readingStarted(file);
    m_reader->start(file);
}

void DesignDocument::cancelMeasured()
{
    if (!readingMeasured())
        return;
    m_reader->cancel();
    readEnded();
}

void DesignDocument::readEnded()
{
    m_onRead = {};
    emit readingEnded();
}

void DesignDocument::measuredFailed(const QString &, const QString &message)
{
    readEnded();
    inform(message);
}

void DesignDocument::measuredRead(const QString &path, std::shared_ptr<const touchstone::Network> network)
{
    m_networks[path] = network;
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
    if (!m || (m->hasSamples() && m->samples->reference == d.z0))
        return std::nullopt;
    const QString path = QFile::decodeName(m->path.c_str());
    std::shared_ptr<const touchstone::Network> network = this->network(path);
    if (!network) {
        // Not kept any more: read again here (a design from the undo stack or a recovery file).
        touchstone::ReadResult r = touchstone::readFile(m->path, measuredReadOptions());
        if (!r.ok)
            return qs(r.message);
        network = std::make_shared<const touchstone::Network>(std::move(r.network));
        m_networks[path] = network;
        m_networkOrder.push_back(path);
    }
    MeasuredLoad filled = *m;
    if (auto error = measuredSamples(filled, *network, d.z0, m->path))
        return qs(*error);
    *m = std::move(filled);
    return std::nullopt;
}

} // namespace smith
