// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

// Reading large folder trees fast: folders read through the system's own calls (names as
// bytes, the entry types the folder reports, no look at a file that needs none), and
// threads that read with descriptor tables of their own.
namespace norvix::platform {

// A folder as its file system knows it: one folder reached by two paths has one id.
using FolderId = std::pair<dev_t, ino_t>;

// One entry of a folder as readFolder lists it.
struct FolderItem
{
    QByteArray name;
    bool isFolder = false;
    FolderId id{};            // of a folder
    bool throughLink = false; // a file reached through a symbolic link
};

// Lets the calling thread run only when the machine is otherwise idle, or as usual again.
void setThreadIdle(bool idle);

// The id of the folder at path (links followed); nothing when it is not a folder.
std::optional<FolderId> folderIdOf(const QByteArray &path);

// path with every link resolved; path itself when it cannot be resolved.
QByteArray resolvedPath(const QByteArray &path);

// The entries of the folder at path, sorted by name: the files (links to files included)
// whose name wantFile accepts, and the sub-folders, a link to a folder only when it leads
// inside realRoot (a path with its links resolved), so that a link out of a tree does not
// bring another tree's files. Dangling links and special files are left out. False when
// the folder cannot be read (errno says why). names, when given, gets every entry's name.
bool readFolder(const QByteArray &path, const QByteArray &realRoot,
                bool (*wantFile)(const char *name), std::vector<FolderItem> &items,
                std::vector<QByteArray> *names = nullptr);

// Threads that run posted tasks, tasks posting further tasks, until wait() sees them all
// done. Each thread has a descriptor table of its own where the system allows it:
// thousands of opens and closes from many threads otherwise queue on the one lock of a
// shared table. Tasks open nothing but what they read and close it again (anything that
// must outlive a task is opened before the threads start); the threads' copies of the
// process's other descriptors live only as long as the threads.
class ReadingThreads final
{
public:
    // While *idle holds true (checked before each task) the threads run only when the
    // machine has nothing else to do: reading ahead never slows the window or other work.
    explicit ReadingThreads(int threads, const std::atomic<bool> *idle = nullptr);
    ~ReadingThreads();
    ReadingThreads(const ReadingThreads &) = delete;
    ReadingThreads &operator=(const ReadingThreads &) = delete;

    void post(std::function<void()> task);
    // Before every task waiting (for work that finds more work, such as a folder's look).
    void postFirst(std::function<void()> task);
    // Until every task posted, and every task those posted, has run; then throws the first
    // exception a task threw since the last wait, if any.
    void wait();
    // Posts work(i) for every i in [0, count): a task for each thread, each taking the next
    // i until none is left, so that many small pieces of work cost no more in hand-overs
    // than the threads' count of them.
    void postForEach(qsizetype count, std::function<void(qsizetype)> work);

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_tasks;
    int m_pending = 0;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    const std::atomic<bool> *m_idle = nullptr;
    std::vector<std::thread> m_threads;
};

} // namespace norvix::platform
