// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QLockFile>
#include <QString>

#include <chrono>

namespace norvix::platform {

// Holds a lock on a shared file while it is read, changed and written back, so that program
// instances on other machines or in other sessions sharing the folder never lose each
// other's changes. The lock is a QLockFile beside the file, named ".<file name>.lock": hidden,
// so that no page, tag, orphan or search listing takes it. A lock of a process that died on
// this machine is broken at once; one of another machine once it is older than the stale
// time. While waiting, the calling thread's events are processed (without user input) so a
// window keeps repainting.
class FileLock final
{
public:
    static constexpr std::chrono::milliseconds DefaultWait{60000};
    static constexpr std::chrono::milliseconds StaleAfter{15000};

    // Locks nothing yet.
    explicit FileLock(const QString &path);
    ~FileLock(); // unlocks
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits up to wait for the lock. False, with a message for the user in error that names
    // the machine and program holding it, when it cannot be had; at once when this thread
    // already holds the file's lock (a command run by the events processed while waiting).
    bool lock(QString *error = nullptr, std::chrono::milliseconds wait = DefaultWait);
    void unlock();

    // The lock file used for path.
    static QString lockPathFor(const QString &path);
    // Whether a file name (as the folder holds it) is one of these lock files: listings
    // that take names by what they contain rather than by their extension skip them.
    static bool isLockFileName(QByteArrayView nativeName);

private:
    bool lockWaiting(QString *error, std::chrono::milliseconds wait);
    QString creationFailure() const;

    QString m_path;
    QLockFile m_lock;
};

} // namespace norvix::platform
