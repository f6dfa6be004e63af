// SPDX-License-Identifier: GPL-3.0-or-later
#include "heldpipe.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvix::test {

// Creates the pipe and starts a thread that feeds it to whoever copies it. The thread first waits
// for a reader, then for m_released, with one ten-second deadline across both waits, and then
// writes its block and closes, which the reader sees as the end. The destructor sets the flag
// before joining, so a test need not call release() itself.
HeldPipe::HeldPipe(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    m_made = ::mkfifo(name.constData(), 0600) == 0;
    if (!m_made)
        return;
    m_feeder = std::thread([this, name] {
        // The writer's end opens once a reader waits at the other.
        const QDeadlineTimer deadline(10000);
        int fd = -1;
        while (fd < 0 && !deadline.hasExpired()) {
            // With O_NONBLOCK this open fails at once while nobody reads, instead of blocking, so
            // the loop can keep checking the deadline.
            fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                QThread::msleep(10);
        }
        while (!m_released && !deadline.hasExpired())
            QThread::msleep(10);
        const QByteArray block(65536, 's');
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written =
                ::write(fd, block.constData(), size_t(block.size()));
            ::close(fd);
        }
    });
}

HeldPipe::~HeldPipe()
{
    m_released = true;
    if (m_feeder.joinable())
        m_feeder.join();
}

} // namespace norvix::test
