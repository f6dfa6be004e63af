// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/childrun.h"

#include <QThreadPool>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norvix::test {

namespace {

rlim_t mappedBytes()
{
    unsigned long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
}

// Whether another thread than this one is in the process.
bool otherThreads()
{
    int tasks = 0;
    if (DIR *dir = ::opendir("/proc/self/task")) {
        while (const dirent *entry = ::readdir(dir))
            tasks += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return tasks > 1;
}

} // namespace

ChildRun runInChild(const std::function<QByteArray()> &work, unsigned seconds,
                    unsigned addressSpaceMb)
{
    ChildRun run;
    int ends[2];
    if (::pipe(ends) != 0) {
        run.status = "no pipe";
        return run;
    }
    // A fork copies only this thread, with every lock as it was: a worker of an earlier
    // test that is still ending (freeing its thread's compiled expressions under the
    // regular-expression library's lock, say) would leave that lock held in the child for
    // good. So the pool's workers end first, and the fork waits until this thread is alone.
    QThreadPool::globalInstance()->waitForDone();
    for (int waited = 0; otherThreads() && waited < 10000; waited += 5)
        ::usleep(5000);
    const pid_t child = ::fork();
    if (child < 0) {
        run.status = "no fork";
        return run;
    }
    if (child == 0) {
        ::close(ends[0]);
        if (addressSpaceMb > 0 && !kUnderSanitizer) {
            // The bound is on what the work adds: the child starts with the address space
            // that earlier tests in this process left mapped (thread arenas, caches).
            const rlim_t bound = mappedBytes() + (rlim_t(addressSpaceMb) << 20);
            const rlimit memory{bound, bound};
            ::setrlimit(RLIMIT_AS, &memory);
        }
        ::alarm(seconds);
        const QByteArray out = work();
        for (qsizetype at = 0; at < out.size();) {
            const ssize_t n = ::write(ends[1], out.constData() + at, size_t(out.size() - at));
            if (n <= 0)
                ::_exit(3);
            at += n;
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, size_t(n));
    ::close(ends[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.peakMemoryKb = usage.ru_maxrss;
    run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.status = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                     : "exit " + std::to_string(WEXITSTATUS(status));
    return run;
}

} // namespace norvix::test
