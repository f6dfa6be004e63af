// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folderreading.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sched.h>
#include <sys/stat.h>

namespace norvix::platform {

namespace {

// Whether a folder link leads to a folder inside realRoot.
bool linkStaysInside(const QByteArray &linkPath, const QByteArray &realRoot)
{
    char *resolved = ::realpath(linkPath.constData(), nullptr);
    if (!resolved)
        return false;
    const QByteArrayView target(resolved);
    // With realRoot /a/b, the target /a/b/c is inside while /a/bc is not: it shares the prefix,
    // but the byte after it is c, not a slash. Equality is tested first, so
    // target[realRoot.size()] always exists. A root that itself ends in a slash, such as /, needs
    // no such byte.
    const bool inside =
        target == realRoot ||
        (target.startsWith(realRoot) && (realRoot.endsWith('/') || target[realRoot.size()] == '/'));
    std::free(resolved);
    return inside;
}

} // namespace

std::optional<FolderId> folderIdOf(const QByteArray &path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderId{st.st_dev, st.st_ino};
}

QByteArray resolvedPath(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    const QByteArray resolved = real ? QByteArray(real) : path;
    std::free(real);
    return resolved;
}

bool readFolder(const QByteArray &path, const QByteArray &realRoot,
                bool (*wantFile)(const char *name), std::vector<FolderItem> &items,
                std::vector<QByteArray> *names)
{
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return false;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (names)
            names->emplace_back(e->d_name);
        const unsigned char type = e->d_type;
        const bool wanted = wantFile(e->d_name);
        // Only a plain file is turned down by its name here. A link or an unknown type may prove
        // to be a folder, which is kept whatever wantFile says, so wanted is looked at again after
        // stat.
        if (type == DT_REG && !wanted)
            continue;
        if (type != DT_REG && type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN)
            continue;
        FolderItem item;
        item.name = QByteArray(e->d_name);
        // A folder needs stat for its id, a link or an unknown type to learn what it leads to; a
        // plain file costs no system call of its own.
        if (type != DT_REG) {
            struct stat st;
            const QByteArray entryPath = path + '/' + item.name;
            if (::stat(entryPath.constData(), &st) != 0)
                continue; // a dangling link is neither file nor folder
            if (S_ISDIR(st.st_mode)) {
                struct stat own;
                // stat has followed any link, so for an unknown type only lstat can tell a link
                // from a real sub-folder, which skips the check against realRoot.
                const bool link = type == DT_LNK || (type == DT_UNKNOWN &&
                                                     ::lstat(entryPath.constData(), &own) == 0 &&
                                                     S_ISLNK(own.st_mode));
                if (link && !linkStaysInside(entryPath, realRoot))
                    continue;
                item.isFolder = true;
                item.id = {st.st_dev, st.st_ino};
            } else if (!S_ISREG(st.st_mode) || !wanted) {
                continue;
            }
            item.throughLink = !item.isFolder;
        }
        items.push_back(std::move(item));
    }
    ::closedir(dir);
    // Byte order, so 10.txt comes before 9.txt. items was not cleared at the start: entries the
    // caller left in it are sorted in with the new ones.
    std::sort(items.begin(), items.end(),
              [](const FolderItem &a, const FolderItem &b) { return a.name < b.name; });
    return true;
}

void setThreadIdle(bool idle)
{
#ifdef __linux__
    // SCHED_IDLE: scheduled only when no ordinary thread wants the processor.
    sched_param param{};
    ::sched_setscheduler(0, idle ? SCHED_IDLE : SCHED_OTHER, &param);
#else
    Q_UNUSED(idle);
#endif
}

ReadingThreads::ReadingThreads(int threads, const std::atomic<bool> *idle) : m_idle(idle)
{
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

ReadingThreads::~ReadingThreads()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex so that a worker between testing its condition and falling asleep
        // cannot miss the wake-up. Workers leave only once the queue is empty, so tasks still
        // waiting are run before the joins return.
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

void ReadingThreads::post(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        ++m_pending;
    }
    m_wake.notify_one();
}

void ReadingThreads::postFirst(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_front(std::move(task));
        ++m_pending;
    }
    m_wake.notify_one();
}

// Must not be called from a task: that task still counts in m_pending, which would then never
// reach zero.
void ReadingThreads::wait()
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_pending == 0; });
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void ReadingThreads::postForEach(qsizetype count, std::function<void(qsizetype)> work)
{
    struct Shared
    {
        std::atomic<qsizetype> next{0};
        std::function<void(qsizetype)> work;
    };
    const auto shared = std::make_shared<Shared>();
    shared->work = std::move(work);
    // With 8 threads, a count of 1000 gives 8 tasks and a count of 3 gives 3; zero posts nothing.
    // The call does not wait for the work, and shared keeps the counter and the function alive
    // until the last task is gone.
    const qsizetype tasks = std::min<qsizetype>(count, qsizetype(m_threads.size()));
    for (qsizetype t = 0; t < tasks; ++t)
        post([shared, count] {
            for (qsizetype i = shared->next++; i < count; i = shared->next++)
                shared->work(i);
        });
}

void ReadingThreads::work()
{
#ifdef __linux__
    ::unshare(CLONE_FILES); // without it the shared table serves, only slower
#endif
    bool idle = false;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_tasks.empty())
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        if (const bool want = m_idle && m_idle->load(std::memory_order_relaxed); want != idle) {
            setThreadIdle(want);
            idle = want;
        }
        try {
            task();
        } catch (...) {
            // Such as memory running out: the waiting thread gets it, not std::terminate.
            const std::lock_guard failed(m_mutex);
            if (!m_failure)
                m_failure = std::current_exception();
        }
        lock.lock();
        // Lowered only after the task has run, so whatever it posted is already counted and wait()
        // cannot see zero too early. The lock is held until task is destroyed, so its captures are
        // gone before wait() returns.
        if (--m_pending == 0)
            m_done.notify_all();
    }
}

} // namespace norvix::platform
