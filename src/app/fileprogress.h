// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFutureWatcher>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class QWidget;

namespace norvix::app {

// What a file operation running off the window thread tells its progress dialog, and
// whether the user has stopped it ("中止"). Thread-safe.
class FileJob final
{
public:
    // The whole operation: how many files, how many bytes (0 when not counted in bytes).
    void setTotal(int files, qint64 bytes);
    // Before each file: the files done before it, its name and the bytes done before it.
    void beginFile(int filesDone, const QString &name, qint64 bytesDone);
    // The bytes done of the whole operation, while a file is copied.
    void setBytesDone(qint64 bytes) { m_bytesDone = bytes; }
    // For a copy of the current file: counts its bytes into the operation and stops the copy
    // once the operation is stopped.
    std::function<bool(qint64 bytesOfFile)> copyProgress();

    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

    struct Figures
    {
        int files = 0, filesDone = 0;
        qint64 bytes = 0, bytesDone = 0;
        QString current;
    };
    Figures figures() const;

private:
    mutable std::mutex m_mutex;
    QString m_current;
    std::atomic<int> m_files = 0;
    std::atomic<int> m_filesDone = 0;
    std::atomic<qint64> m_bytes = 0;
    std::atomic<qint64> m_bytesDone = 0;
    std::atomic<bool> m_stopped = false;
};

// Waits for future while the window of parent takes no input at all (clicks, keys, drops
// made meanwhile are dropped, never run afterwards) and keeps painting; after half a
// second a window-modal progress dialog shows label, the files or bytes done, the current
// file's name and, when stoppable, "中止", which stops job. shown, when set, is given the
// figures on the window thread every time the dialog is brought up to date.
using FiguresShown = std::function<void(const FileJob::Figures &)>;
void waitWithProgress(QWidget &parent, const QString &label, bool stoppable, FileJob &job,
                      QFutureWatcherBase &watcher, const FiguresShown &shown = {});

// Runs work(FileJob &) on a worker thread under waitWithProgress; returns its result.
template <typename Work>
auto runFileJob(QWidget &parent, const QString &label, bool stoppable, Work work,
                const FiguresShown &shown = {})
{
    using Result = decltype(work(std::declval<FileJob &>()));
    FileJob job;
    QFutureWatcher<Result> watcher;
    watcher.setFuture(
        QtConcurrent::run([&job, work = std::move(work)]() mutable { return work(job); }));
    waitWithProgress(parent, label, stoppable, job, watcher, shown);
    return watcher.result();
}

// The same for work without progress of its own: a busy dialog that cannot be stopped.
template <typename Work> auto runBusy(QWidget &parent, const QString &label, Work work)
{
    return runFileJob(parent, label, false,
                      [work = std::move(work)](FileJob &) mutable { return work(); });
}

} // namespace norvix::app
