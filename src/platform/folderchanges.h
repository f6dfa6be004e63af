// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <memory>

#include <sys/types.h>

namespace norvix::platform {

// Tells which entries of watched folders may have changed since a moment, from the kernel's
// change notifications (inotify), so that callers holding file contents in memory need not
// stat every file to see whether it is still current. Wherever the kernel cannot be trusted
// to report every change the answer is "may have changed" and the caller checks the file
// itself. Without inotify (other systems) every answer is "may have changed".
// QFileSystemWatcher does not serve here: it reports through the event loop of the thread
// that owns it, so a search running elsewhere could not know that a change made just before
// it has been reported; collect() reads the kernel's queue on the spot.
//
// Use: watch() the folder, then take now() as the moment before reading a file of it. Before
// asking, collect(); changedSince(folder, name, moment) is then true for every change made
// after the moment (and possibly for others: it never answers false for a changed file).
// The kernel reports a change to the folder it was made through: a file with further hard
// links elsewhere, written through one of those, or written through a shared memory map, is
// not seen. Callers keep their own check for files whose link count is above one.
class FolderChanges final
{
public:
    FolderChanges(); // opens nothing until the first watch()
    ~FolderChanges();
    FolderChanges(const FolderChanges &) = delete;
    FolderChanges &operator=(const FolderChanges &) = delete;

    // Opens the notification descriptor now, in the calling thread (watch() does on first
    // use otherwise): threads with a descriptor table of their own must find it open.
    // False when notifications are not available.
    bool open();

    // Starts (or keeps) watching a folder given as a native path. Returns a folder id >= 0,
    // or -1 when changes there cannot be seen reliably: no inotify, the watch limit reached,
    // the folder missing or unreadable, or a file system not known to be local (network and
    // FUSE file systems do not report other machines' writes). The same folder (same inode)
    // gives the same id while its watch lives. The folders above it are watched as well, so
    // that renaming or replacing any of them marks it changed. Thread-safe.
    int watch(const QByteArray &nativeFolder);
    // The same for a caller that has just stat'ed the folder (following links): its device
    // and inode spare watch() a look of its own.
    int watch(const QByteArray &nativeFolder, dev_t device, ino_t inode);

    // Reads every change notification queued so far without blocking and records it. A
    // change made before the call is always seen by it. Must not run while changedSince()
    // runs.
    void collect();

    // A counter that grows with every recorded change; a value read before reading a file is
    // that reading's moment. A moment taken before the folder's watch() answers "changed".
    quint64 now() const;

    // Whether entry name of folder id may have changed after moment since. Unknown ids,
    // folders that were removed, renamed or unmounted, and everything after a lost
    // notification answer true. Safe for many threads at once while collect() does not run.
    bool changedSince(int id, QByteArrayView name, quint64 since) const;
    // Whether anything of folder id, the folder or any of its entries (added, removed or
    // written), may have changed after moment since. The same rules and safety as above.
    bool anyChangeSince(int id, quint64 since) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace norvix::platform
