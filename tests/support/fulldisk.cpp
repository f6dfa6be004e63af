// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fulldisk.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

// Makes writes fail on demand, either by filling a small tmpfs or by lowering the process's file
// size limit. The constructor settles which way applies, and m_mounted carries that choice to
// fill(), release() and reason(), so they act on the same mechanism. Between fill() and release()
// m_filled is set, which makes a second call of either do nothing. The destructor releases first,
// so a lowered limit does not outlive the object.
bool haveOwnMountNamespace()
{
    static const bool own = [] {
        if (qEnvironmentVariable("NORVIX_FULL_DISK") == u"limit"_s)
            return false;
        // A new namespace starts with copies of the old mounts, which may still pass changes on to
        // their originals; making them all private keeps later mounts from showing outside.
        return ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return own;
}

namespace {

QString fillerPath(const QString &root)
{
    return root + u"/.filler"_s;
}

} // namespace

FullDisk::FullDisk()
{
    m_root = m_base.path() + u"/fs"_s;
    QDir().mkpath(m_root);
    const QByteArray root = QFile::encodeName(m_root);
    m_mounted = haveOwnMountNamespace() &&
                ::mount("tmpfs", root.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") == 0;
}

FullDisk::~FullDisk()
{
    release();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_root).constData(), MNT_DETACH);
}

void FullDisk::fill(qint64 leaveFree)
{
    if (m_filled)
        return;
    m_filled = true;
    if (!m_mounted) {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_savedLimit);
        // Only the soft limit drops. The hard limit stays as it was, because an unprivileged
        // process could not raise it again in release().
        const rlimit none{rlim_t(leaveFree), m_savedLimit.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
        return;
    }
    const int fd = ::open(QFile::encodeName(fillerPath(m_root)).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Large blocks first, then single bytes for the last partly used page.
    const std::vector<char> block(64 * 1024, 'x');
    for (size_t size : {block.size(), size_t(4096), size_t(1)})
        while (::write(fd, block.data(), size) == ssize_t(size)) {
        }
    if (leaveFree > 0) {
        const off_t filled = ::lseek(fd, 0, SEEK_END);
        // Only whole pages come free: cutting a filler of 1048576 bytes by 10000 leaves 1038576,
        // which still takes 254 pages of 4096, so 2 pages (8192 bytes) are free.
        ASSERT_EQ(::ftruncate(fd, std::max<off_t>(filled - off_t(leaveFree), 0)), 0);
    }
    ::close(fd);
}

void FullDisk::release()
{
    if (!m_filled)
        return;
    m_filled = false;
    if (m_mounted)
        QFile::remove(fillerPath(m_root));
    else
        ::setrlimit(RLIMIT_FSIZE, &m_savedLimit);
}

QString FullDisk::reason() const
{
    return qt_error_string(m_mounted ? ENOSPC : EFBIG);
}

} // namespace norvix::test
