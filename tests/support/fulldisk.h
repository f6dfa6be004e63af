// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace norvix::test {

// Moves the calling thread into a mount namespace of its own the first time (as root; never
// with NORVIX_FULL_DISK=limit): mounts made after that stay there, seen by the threads and
// processes it starts afterwards, and go with the process. False where that is refused.
bool haveOwnMountNamespace();

// A folder whose file system can be made full, for tests of what a failed save leaves.
// Files are put there first; fill() makes every further write fail, release() ends that.
// As root the folder is a 1 MB tmpfs mounted in a mount namespace of the test's own thread
// (nothing shows outside the test) and fill() fills it: writes fail with ENOSPC. Where
// mounting is not permitted (or NORVIX_FULL_DISK=limit), fill() sets the process's file
// size limit to zero with SIGXFSZ ignored: writes fail with EFBIG. fill(leaveFree) leaves
// about that many bytes free (in whole 4 KB pages on the tmpfs; under the size limit, files
// of up to that many bytes can still be written).
class FullDisk final
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // The folder, without a trailing "/".
    QString path() const { return m_root; }
    bool isTmpfs() const { return m_mounted; }
    void fill(qint64 leaveFree = 0);
    void release();
    // The system's text for the failure, as the program's messages should show it.
    QString reason() const;

private:
    QTemporaryDir m_base;
    QString m_root;
    bool m_mounted = false;
    bool m_filled = false;
    rlimit m_savedLimit{};
};

} // namespace norvix::test
