// Reading a Touchstone file off the GUI thread. The reader itself knows no Qt;
// this object runs it on a worker thread, reports its progress in the event
// loop and can cancel it. One read at a time: a new start() cancels the one
// under way, whose result is then dropped.
#pragma once

#include <touchstone.h>

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

namespace smith {

class MeasuredReader : public QObject
{
    Q_OBJECT

public:
    explicit MeasuredReader(QObject *parent = nullptr);
    ~MeasuredReader() override;

    // Starts reading `path`; finished() or failed() follows, unless cancelled.
    void start(const QString &path);
    // Stops the read under way; neither finished() nor failed() follows.
    void cancel();
    bool busy() const { return m_busy; }
    QString path() const { return m_path; }
    // Waits for the worker (for the destructor and for tests).
    void wait();

signals:
    // Progress in per mille of the file's bytes.
    void progress(int perMille);
    void finished(const QString &path, std::shared_ptr<const touchstone::Network> network);
    // The reader's message, "FILE:LINE: what is wrong".
    void failed(const QString &path, const QString &message);

private:
    struct Job {
        std::atomic<bool> cancelled{false};
        std::atomic<int> perMille{0};
    };
    void done();

    // The result is held by pointer: a large file's network is tens of
    // megabytes, and the future hands out copies of what it holds.
    QFutureWatcher<std::shared_ptr<touchstone::ReadResult>> m_watcher;
    std::shared_ptr<Job> m_job;
    QString m_path;
    bool m_busy = false;
    int m_timer = 0;

protected:
    void timerEvent(QTimerEvent *event) override;
};

} // namespace smith
