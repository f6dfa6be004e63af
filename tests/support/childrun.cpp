// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/childrun.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norvix::test {

ChildRun runInChild(const std::function<QByteArray()> &work, unsigned seconds,
                    unsigned addressSpaceMb)
{
    ChildRun run;
    int ends[2];
    if (::pipe(ends) != 0) {
        run.status = "no pipe";
        return run;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        run.status = "no fork";
        return run;
    }
    if (child == 0) {
        ::close(ends[0]);
        if (addressSpaceMb > 0 && !kUnderSanitizer) {
            const rlimit memory{rlim_t(addressSpaceMb) << 20, rlim_t(addressSpaceMb) << 20};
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
