// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/unprivileged.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace norvix::test {

namespace {

// Takes the capabilities that bypass permission checks off this thread for good: off the
// permitted set too, which access() consults for root. Threads started from here
// afterwards inherit that.
bool dropPermissionOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const unsigned bit = ~(1u << (capability % 32));
        data[capability / 32].effective &= bit;
        data[capability / 32].permitted &= bit;
        data[capability / 32].inheritable &= bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

QStringList whereFilePermissionsBind(const std::function<QStringList()> &check)
{
    if (::geteuid() != 0)
        return check();
    // waitForDone ends the pool's threads, so the check's pool threads are new ones.
    QThreadPool::globalInstance()->waitForDone();
    QStringList result;
    bool dropped = false;
    std::thread worker([&] {
        dropped = dropPermissionOverrides();
        if (dropped)
            result = check();
        QThreadPool::globalInstance()->waitForDone();
    });
    worker.join();
    EXPECT_TRUE(dropped) << "the capabilities could not be dropped";
    return result;
}

} // namespace norvix::test
