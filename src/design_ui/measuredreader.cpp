#include "measuredreader.h"

#include "measured.h"

#include <QFile>
#include <QTimerEvent>

#include <algorithm>
#include <QtConcurrent/QtConcurrentRun>

namespace smith {

MeasuredReader::MeasuredReader(QObject *parent)
    : QObject(parent)
{
    connect(
        &m_watcher, &QFutureWatcher<std::shared_ptr<touchstone::ReadResult>>::finished, this, &MeasuredReader::done);
}

MeasuredReader::~MeasuredReader()
{
    cancel();
    wait();
}

void MeasuredReader::start(const QString &path)
{
    cancel();
    // A cancelled worker may still be finishing its read: its result is not
    // waited for here, it is dropped when it arrives (the job it carries is no
    // longer the current one).
    wait();
    m_job = std::make_shared<Job>();
    m_path = path;
    m_busy = true;
    std::shared_ptr<Job> job = m_job;
    const std::string file = QFile::encodeName(path).toStdString();
    m_watcher.setFuture(QtConcurrent::run([job, file] {
        touchstone::ReadOptions options;
        options.progress = [job](std::uint64_t done, std::uint64_t total) {
            if (total > 0)
                job->perMille.store(int(std::min<std::uint64_t>(1000, done * 1000 / total)));
            return !job->cancelled.load();
        };
        return std::make_shared<touchstone::ReadResult>(
            touchstone::readFile(file, design::measuredReadOptions(options)));
    }));
    // The worker's progress is shown from here, a few times a second, so that
    // a fast reader never floods the event loop.
    if (!m_timer)
        m_timer = startTimer(50);
    emit progress(0);
}

void MeasuredReader::cancel()
{
    if (m_job)
        m_job->cancelled.store(true);
    m_job.reset();
    m_busy = false;
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void MeasuredReader::wait() { m_watcher.waitForFinished(); }

void MeasuredReader::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer && m_job)
        emit progress(m_job->perMille.load());
}

void MeasuredReader::done()
{
    // A cancelled read's result is dropped, also one that arrives after a new
    // read has started.
    if (!m_job || !m_watcher.isFinished())
        return;
    const std::shared_ptr<touchstone::ReadResult> result = m_watcher.result();
    touchstone::ReadResult &r = *result;
    const QString path = m_path;
    cancel();
    if (r.cancelled)
        return;
    if (!r.ok) {
        emit failed(path, QString::fromStdString(r.message));
        return;
    }
    emit finished(path, std::make_shared<const touchstone::Network>(std::move(r.network)));
}

} // namespace smith
