// The design window's measured loads: a Touchstone file read in the
// background and made the design's load, its trace and frequency labels on the
// chart, and the point at the marker sent to the main window.
#include "designwindow.h"

#include "engineeringspinbox.h"
#include "measured.h"
#include "measuredreader.h"
#include "text.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>

namespace smith {

using namespace design;

namespace {

QString qs(const std::string &s) { return QString::fromStdString(s); }

// Networks kept for a change of Z0 (a large file's network is large).
constexpr std::size_t keptNetworks = 3;

// Labels at the ends and at a few frequencies between them, evenly spread.
constexpr int labelledPoints = 7;

} // namespace

// Goes through the platform's UTF-8 conversion of std::string, which is how the design's byte
// strings become display text.
QString DesignWindow::droppedTouchstone(const QMimeData *data)
{
    // A null or URL-less payload yields an empty string, and callers read that as "not a
    // Touchstone drop".
    if (!data || !data->hasUrls())
        return {};
    // Takes the first URL that is both a local file and has a Touchstone suffix; remote URLs and
    // other files in the same drop are skipped.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && isTouchstoneName(url.toLocalFile()))
            return url.toLocalFile();
    return {};
}

bool DesignWindow::isTouchstoneName(const QString &path)
{
    // The suffix must end the path and is case-insensitive: ".s1p", ".S2P" and ".s12p" match,
    // while ".s0p" and "x.s1p.bak" do not. Being static, the pattern is compiled once.
    static const QRegularExpression pattern(
        QStringLiteral("\\.(s[1-9][0-9]*p|ts)$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(path).hasMatch();
}

// Sets up the background reader, its actions, the status-bar progress and the label under the load
// fields. The reader's progress, failed and finished signals drive measuredProgress,
// measuredFailed and measuredRead.
void DesignWindow::buildMeasured()
{
    setAcceptDrops(true);
    m_reader = new MeasuredReader(this);
    connect(m_reader, &MeasuredReader::progress, this, &DesignWindow::measuredProgress);
    connect(m_reader, &MeasuredReader::failed, this, &DesignWindow::measuredFailed);
    connect(m_reader, &MeasuredReader::finished, this, &DesignWindow::measuredRead);

    auto *open = new QAction(tr("打开测量数据(&M)…"), this);
    open->setObjectName(QStringLiteral("actionOpenMeasured"));
    open->setToolTip(tr("把 Touchstone 文件（.s1p、.s2p …）中一个端口的反射作为负载"));
    addAction(open);
    connect(open, &QAction::triggered, this, &DesignWindow::openMeasured);

    auto *send = new QAction(tr("发送到主窗口"), this);
    send->setObjectName(QStringLiteral("actionSendToMain"));
    send->setToolTip(tr("把标记频率处的负载（归一化到 Z0）作为阻抗送到主窗口，在那里做单、双支节匹配"));
    addAction(send);
    connect(send, &QAction::triggered, this, [this] { sendToMain(false); });
    auto *sendInput = new QAction(tr("发送输入端到主窗口"), this);
    sendInput->setObjectName(QStringLiteral("actionSendInputToMain"));
    sendInput->setToolTip(tr("把标记频率处匹配网络输入端的阻抗（归一化到 Z0）送到主窗口"));
    addAction(sendInput);
    connect(sendInput, &QAction::triggered, this, [this] { sendToMain(true); });

    if (auto *file = findChild<QMenu *>(QStringLiteral("menuFile"))) {
        QAction *recent = findChild<QMenu *>(QStringLiteral("menuRecent"))->menuAction();
        // The open action goes just before the recent-files submenu's entry in the file menu.
        file->insertAction(recent, open);
    }
    QMenu *tools = menuBar()->addMenu(tr("工具(&T)"));
    tools->setObjectName(QStringLiteral("menuTools"));
    tools->addAction(send);
    tools->addAction(sendInput);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("measuredProgress"));
    // The range 0–1000 matches the per-mille values that measuredProgress passes straight through.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(200);
    m_cancel = new QPushButton(tr("取消"), this);
    m_cancel->setObjectName(QStringLiteral("measuredCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &DesignWindow::cancelMeasured);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_cancel);
    m_progress->hide();
    m_cancel->hide();
    // "busy" is true only between openMeasuredFile starting a read and measuredDone, so whoever
    // drives the window can wait on it.
    setProperty("busy", false);

    // What the measured load is, beneath the load's own fields.
    m_measuredLabel = new QLabel(this);
    m_measuredLabel->setObjectName(QStringLiteral("measuredLoad"));
    m_measuredLabel->setWordWrap(true);
    m_measuredLabel->hide();
    // The label becomes a full-width row of the load's form, but only when m_loadR's container is
    // laid out by a QFormLayout.
    if (auto *form = qobject_cast<QFormLayout *>(m_loadR->parentWidget()->layout()))
        form->addRow(m_measuredLabel);
}

bool DesignWindow::readingMeasured() const { return m_reader && m_reader->busy(); }

void DesignWindow::openMeasured()
{
    // A file named by whoever drives the window opens port 1, without asking.
    const bool given = property("nextFile").isValid();
    const QString path
        = chooseFile(tr("打开测量数据"), tr("Touchstone (*.s*p *.S*P *.ts);;所有文件 (*)"), false, QString());
    // An empty path means the user cancelled the dialog, so nothing is started.
    if (!path.isEmpty())
        openMeasuredFile(path, given ? 1 : 0);
}

void DesignWindow::openMeasuredFile(const QString &path, int port)
{
    // Both callbacks are set before the read starts, because measuredRead and measuredFailed only
    // act through them.
    m_onFail = {};
    m_onRead = [this, port](const QString &file, std::shared_ptr<const touchstone::Network> network) {
        int chosen = port;
        // A one-port file, or a window run unattended, takes port 1 without asking.
        if (chosen <= 0 && (network->ports == 1 || unattended()))
            chosen = 1;
        if (chosen <= 0) {
            QStringList items;
            for (int i = 0; i < network->ports; ++i) {
                // A port with no reference impedance in the network is listed as 50 Ω.
                const double ref = i < int(network->references.size()) ? network->references[size_t(i)] : 50.0;
                items << tr("S%1%1（参考阻抗 %2 Ω）").arg(i + 1).arg(qs(formatNumber(ref, 6)));
            }
            bool ok = false;
            const QString item = QInputDialog::getItem(this, tr("选择端口"),
                tr("%1 有 %2 个端口。用哪个端口的反射作为负载？").arg(QFileInfo(file).fileName()).arg(network->ports),
                items, 0, false, &ok);
            if (!ok)
                return;
            // indexOf gives -1 for an item that is not listed, which becomes 0 here and abandons
            // the open.
            chosen = int(items.indexOf(item)) + 1;
            if (chosen <= 0)
                return;
        }
        // The change is built on a copy, so a failed fill leaves the current design untouched.
        Design next = m_design;
        MeasuredLoad load;
        load.path = QFile::encodeName(file).toStdString();
        load.port = chosen;
        next.load = load;
        if (auto error = fillMeasured(next)) {
            inform(*error);
            return;
        }
        // The design frequency moves into the measured range when it lies outside it.
        const auto &m = std::get<MeasuredLoad>(next.load);
        // The negated test also catches a NaN f0. For 201 samples the new f0 is the one at index
        // 100.
        if (!(next.f0 >= m.frequencies.front() && next.f0 <= m.frequencies.back()))
            next.f0 = m.frequencies[m.frequencies.size() / 2];
        // The chart follows in later turns of the event loop: a long
        // measurement's sweep and its drawing are the larger part of the work.
        const QScopedValueRollback<bool> later(m_chartLater, true);
        changeDesign(next, tr("打开测量数据"));
    };
    const QString file = QFileInfo(path).absoluteFilePath();
    statusBar()->showMessage(tr("正在读取 %1 …").arg(QFileInfo(file).fileName()));
    setProperty("busy", true);
    m_progress->setValue(0);
    m_progress->show();
    m_cancel->show();
    m_reader->start(file);
}

void DesignWindow::cancelMeasured()
{
    // Does nothing when no read is running.
    if (!readingMeasured())
        return;
    m_reader->cancel();
    statusBar()->showMessage(tr("已取消读取。"), 5000);
    // Clearing the callbacks means a result that still arrives after cancelling is not applied to
    // the design.
    measuredDone();
}

void DesignWindow::measuredProgress(int perMille) { m_progress->setValue(perMille); }

void DesignWindow::measuredDone()
{
    m_progress->hide();
    m_cancel->hide();
    m_onRead = {};
    m_onFail = {};
    setProperty("busy", false);
}

void DesignWindow::measuredFailed(const QString &, const QString &message)
{
    statusBar()->clearMessage();
    // The callback is copied first because measuredDone clears m_onFail; the message is shown
    // before the callback runs.
    const auto fail = m_onFail;
    measuredDone();
    inform(message);
    if (fail)
        fail();
}

void DesignWindow::measuredRead(const QString &path, std::shared_ptr<const touchstone::Network> network)
{
    statusBar()->clearMessage();
    // The networks are kept as a most-recently-read list capped at keptNetworks. With A, B and C
    // kept, reading D drops A; reading B again moves it to the back.
    m_networks[path] = network;
    m_networkOrder.erase(std::remove(m_networkOrder.begin(), m_networkOrder.end(), path), m_networkOrder.end());
    m_networkOrder.push_back(path);
    while (m_networkOrder.size() > keptNetworks) {
        m_networks.erase(m_networkOrder.front());
        m_networkOrder.erase(m_networkOrder.begin());
    }
    // Copied before measuredDone clears m_onRead, then called with the fresh network.
    const auto then = m_onRead;
    measuredDone();
    if (then)
        then(path, network);
}

std::optional<QString> DesignWindow::fillMeasured(Design &d)
{
    auto *m = std::get_if<MeasuredLoad>(&d.load);
    // Nothing to do for a non-measured load, or when the samples were already made for this Z0.
    if (!m || (m->hasSamples() && m->reference == d.z0))
        return std::nullopt;
    const QString path = QFile::decodeName(m->path.c_str());
    std::shared_ptr<const touchstone::Network> network;
    if (auto it = m_networks.find(path); it != m_networks.end()) {
        network = it->second;
    } else {
        // Not kept any more: read again here (a design from the undo stack or a recovery file).
        touchstone::ReadResult r = touchstone::readFile(m->path);
        if (!r.ok)
            return qs(r.message);
        network = std::make_shared<const touchstone::Network>(std::move(r.network));
        m_networks[path] = network;
        m_networkOrder.push_back(path);
    }
    // Works on a copy, so on error the load keeps its previous samples.
    MeasuredLoad filled = *m;
    if (auto error = measuredSamples(filled, *network, d.z0, m->path))
        return qs(*error);
    *m = std::move(filled);
    return std::nullopt;
}

int DesignWindow::nearestFrequency(double f) const
{
    // Without measured frequencies the index comes from the linear sweep. Example: 1–2 GHz with 11
    // points and f = 1.26 GHz gives 0.26 × 10 = 2.6, which rounds to 3. A sweep with fewer than 2
    // points or stop ≤ start gives 0.
    if (!std::holds_alternative<MeasuredLoad>(m_design.load) || m_frequencies.empty()) {
        const Sweep &s = m_design.sweep;
        if (s.points < 2 || !(s.stop > s.start))
            return 0;
        const double k = std::round((f - s.start) / (s.stop - s.start) * (s.points - 1));
        return int(std::clamp(k, 0.0, double(s.points - 1)));
    }
    // m_frequencies must be ascending. A frequency above the last sample maps to the last index.
    const auto it = std::lower_bound(m_frequencies.begin(), m_frequencies.end(), f);
    if (it == m_frequencies.end())
        return int(m_frequencies.size()) - 1;
    const int k = int(it - m_frequencies.begin());
    // A tie goes to the lower sample. Example: with samples 1, 2, 4 and f = 3, both distances are
    // 1, so the index is 1 (the sample 2).
    return k > 0 && f - m_frequencies[size_t(k - 1)] <= *it - f ? k - 1 : k;
}

void DesignWindow::refreshFrequencies()
{
    // Afterwards the list is never empty: an empty sweep falls back to f0 alone.
    m_frequencies = sweepFrequencies(m_design);
    if (m_frequencies.empty())
        m_frequencies.push_back(m_design.f0);
}

void DesignWindow::refreshMeasured()
{
    const auto *m = std::get_if<MeasuredLoad>(&m_design.load);
    // The sweep's boxes are editable only when the load has no measured samples, since the file
    // then fixes the frequencies.
    const bool measured = m && m->hasSamples();
    m_start->setEnabled(!measured);
    m_stop->setEnabled(!measured);
    m_points->setEnabled(!measured);
    m_measuredLabel->setVisible(measured);
    if (!measured)
        return;
    // The sweep's boxes show the measured frequencies.
    {
        // Signals are blocked so that showing the file's frequencies is not taken as an edit of
        // the sweep.
        const QSignalBlocker b1(m_start), b2(m_stop), b3(m_points);
        m_start->setValue(m->frequencies.front());
        m_stop->setValue(m->frequencies.back());
        // The point count is clamped to the spin box's maximum, so a very long file shows that
        // maximum.
        m_points->setValue(int(std::min<std::size_t>(m->frequencies.size(), std::size_t(m_points->maximum()))));
    }
    const QString path = QFile::decodeName(m->path.c_str());
    QString reference = QStringLiteral("—");
    // The reference shows "—" when the network is no longer kept or the port exceeds its reference
    // list.
    if (auto it = m_networks.find(path); it != m_networks.end() && m->port <= int(it->second->references.size()))
        reference = qs(formatNumber(it->second->references[size_t(m->port - 1)], 6));
    const QString text
        = tr("测量负载：%1，S%2%2，%3 点，%4 – %5；文件参考阻抗 %6 Ω，换算到 Z0 = %7 Ω")
              .arg(QFileInfo(path).fileName())
              .arg(m->port)
              .arg(m->frequencies.size())
              .arg(qs(formatEngineering(m->frequencies.front(), "Hz", 6)),
                  qs(formatEngineering(m->frequencies.back(), "Hz", 6)), reference, qs(formatNumber(m_design.z0, 6)));
    // Setting the text only on a change avoids relaying out the form on every refresh.
    if (m_measuredLabel->text() != text) {
        m_measuredLabel->setText(text);
        m_measuredLabel->setToolTip(path);
    }
}

void DesignWindow::measuredScene(ChartScene &scene) const
{
    const auto *m = std::get_if<MeasuredLoad>(&m_design.load);
    if (!m || !m->hasSamples())
        return;
    // The samples are relative to the design's Z0 (filled again when it changes).
    scene.loadTrace.points = m->reflections;
    const std::size_t n = m->frequencies.size();
    const std::size_t count = std::min<std::size_t>(n, labelledPoints);
    std::size_t last = n;
    // Both ends first, so that they keep their labels when the chart is crowded.
    std::vector<std::size_t> order;
    if (count >= 1)
        order.push_back(0);
    if (count >= 2)
        order.push_back(n - 1);
    for (std::size_t k = 1; k + 1 < count; ++k)
        order.push_back(k * (n - 1) / (count - 1));
    for (std::size_t i : order) {
        // Skips an index equal to the one just labelled.
        if (i == last)
            continue;
        last = i;
        scene.traceLabels.push_back({m->reflections[i], qs(formatEngineering(m->frequencies[i], "Hz", 4))});
    }
}

bool DesignWindow::sendToMain(bool input)
{
    const double z0 = m_design.z0;
    // The front state is the load and the back state is the chain's input, both at the marker
    // frequency.
    const auto states = chainStates(m_design, markerFrequency());
    if (states.empty()) {
        inform(tr("负载在此频率没有数值。"));
        return false;
    }
    const NodeValues v = nodeValues(input ? states.back() : states.front(), z0);
    const Immittance z = v.zNormalized(z0);
    // An open circuit has no finite r + jx to send, so it is refused before the main window is
    // asked.
    if (z.infinite || !std::isfinite(z.value.real()) || !std::isfinite(z.value.imag())) {
        inform(tr("这一点是开路点，阻抗为无穷大，不能送到主窗口。"));
        return false;
    }
    if (!m_mainLink) {
        inform(tr("主窗口不可用。"));
        return false;
    }
    // A non-empty answer from the link is its reason for refusing, and it is shown to the user as
    // is.
    const QString why = m_mainLink(z.value.real(), z.value.imag());
    if (!why.isEmpty()) {
        inform(why);
        return false;
    }
    statusBar()->showMessage(tr("已送到主窗口：z = %1（%2）")
                                 .arg(qs(formatComplex(z, 6)), qs(formatEngineering(markerFrequency(), "Hz", 6))),
        10000);
    return true;
}

void DesignWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepting here is what lets the later drop event arrive; other drags keep QMainWindow's
    // handling.
    if (!droppedTouchstone(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(event);
}

void DesignWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedTouchstone(event->mimeData());
    if (path.isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // Opens with the port argument's default instead of asking for a file name.
    openMeasuredFile(path);
}

} // namespace smith
