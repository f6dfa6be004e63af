#include "support/unprivileged.h"

#include <QDataStream>
#include <QIODevice>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cerrno>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norvix::test {

namespace {

// Takes the capabilities that bypass permission checks off this thread for good; the
// threads it starts afterwards inherit that.
bool dropPermissionOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const unsigned bit = 1u << (capability % 32);
        data[capability / 32].effective &= ~bit;
        data[capability / 32].permitted &= ~bit;
        data[capability / 32].inheritable &= ~bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

QStringList whereFilePermissionsBind(const std::function<QStringList()> &check)
{
    if (::geteuid() != 0)
        return check();
    // The pool's threads do not live on in the child: with none left, the child's pool
    // starts its own.
    QThreadPool::globalInstance()->waitForDone();
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // A check that hangs ends the child, not the test run.
        ::alarm(120);
        QByteArray bytes;
        if (dropPermissionOverrides()) {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << check();
        }
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n =
                ::write(fds[1], bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(bytes.isEmpty() ? 1 : 0);
    }
    ::close(fds[1]);
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the unprivileged check did not report (status " << status << ")";
        return {};
    }
    QStringList result;
    QDataStream in(bytes);
    in >> result;
    return result;
}

} // namespace norvix::test
