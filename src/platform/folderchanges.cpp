// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folderchanges.h"

#include "platform/filesystems.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>

#include <array>
#include <atomic>
#include <optional>
#include <utility>

#ifdef __linux__
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace norvix::platform {

namespace {

// Per-id state read without a lock by changedSince(): ids live in fixed chunks that never
// move, and an id is published (count) only after its chunk slot is filled.
struct FolderState
{
    quint64 watchedAt = 0;
    std::atomic<quint64> changedAt{0};
    std::atomic<quint64> entryChangedAt{0}; // the last change to any of its entries
    std::atomic<bool> gone{false};
};

constexpr int ChunkBits = 8;
constexpr int ChunkSize = 1 << ChunkBits;
constexpr int MaxChunks = 1024;

#ifdef __linux__

constexpr uint32_t WatchMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                               IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                               IN_ONLYDIR;

bool isCleanFolderPath(const QByteArray &path)
{
    if (!path.startsWith('/'))
        return false;
    if (path.size() == 1)
        return true;
    if (path.endsWith('/') || path.endsWith("/.") || path.endsWith("/.."))
        return false;
    return !path.contains("//") && !path.contains("/./") && !path.contains("/../");
}

// An absolute path with "." and ".." resolved and no trailing "/", byte by byte (file names
// need not be valid in any encoding).
QByteArray cleanFolderPath(const QByteArray &native)
{
    if (native.isEmpty())
        return {};
    if (isCleanFolderPath(native))
        return native; // as callers walking a tree give them
    QByteArray full = native;
    if (!full.startsWith('/'))
        full = QFile::encodeName(QDir::currentPath()) + '/' + full;
    QList<QByteArray> parts;
    for (const QByteArray &part : full.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QByteArray clean;
    for (const QByteArray &part : parts)
        clean += '/' + part;
    return clean.isEmpty() ? QByteArray("/") : clean;
}

QByteArray parentPath(const QByteArray &path)
{
    if (path == "/")
        return {};
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray childPath(const QByteArray &folder, const QByteArray &name)
{
    return folder == "/" ? '/' + name : folder + '/' + name;
}

bool isSameOrUnder(const QByteArray &path, const QByteArray &folder)
{
    if (folder == "/")
        return true;
    return path.startsWith(folder) &&
           (path.size() == folder.size() || path.at(folder.size()) == '/');
}

#endif

} // namespace

struct FolderChanges::Private
{
    struct Watch
    {
        int id = -1; // -1: watched only as a folder above a watched one
        QList<QByteArray> paths;
    };
#ifdef __linux__
    struct Target
    {
        int wd;
        dev_t dev;
        ino_t ino;
    };
#endif

    ~Private()
    {
#ifdef __linux__
        if (fd >= 0)
            ::close(fd);
#endif
        for (auto &chunk : chunks)
            delete[] chunk.load();
    }

    const FolderState &state(int id) const
    {
        return chunks[id >> ChunkBits].load(std::memory_order_acquire)[id & (ChunkSize - 1)];
    }
    FolderState &state(int id)
    {
        return chunks[id >> ChunkBits].load(std::memory_order_acquire)[id & (ChunkSize - 1)];
    }

    // Called with mutex held, after the folder's watch is in place: a moment taken from here
    // on is known to follow the start of the watch.
    int newId()
    {
        const int id = count.load(std::memory_order_relaxed);
        if (id >= MaxChunks * ChunkSize)
            return -1;
        auto &chunk = chunks[id >> ChunkBits];
        if (!chunk.load(std::memory_order_relaxed))
            chunk.store(new FolderState[ChunkSize], std::memory_order_release);
        state(id).watchedAt = ++clock;
        count.store(id + 1, std::memory_order_release);
        return id;
    }

#ifdef __linux__
    bool open()
    {
        if (fd < 0 && !initFailed) {
            fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            initFailed = fd < 0;
        }
        return fd >= 0;
    }

    // The folder's identity is taken (or was, by the caller) before the watch is placed: if
    // the path changes in between, the watch and the identity disagree and the next look at
    // the path drops it. Needs no lock.
    std::optional<Target> place(const QByteArray &path, const struct stat *identity = nullptr) const
    {
        struct stat info;
        if (!identity && ::stat(path.constData(), &info) != 0)
            return std::nullopt;
        if (!identity)
            identity = &info;
        const int wd = ::inotify_add_watch(fd, path.constData(), WatchMask);
        if (wd < 0)
            return std::nullopt;
        return Target{wd, identity->st_dev, identity->st_ino};
    }

    int addWatch(const QByteArray &path, const struct stat *identity = nullptr)
    {
        const std::optional<Target> placed = place(path, identity);
        if (!placed)
            return -1;
        const int wd = placed->wd;
        // Watched before as a folder above others, but the path has since been replaced and
        // the news is still queued: that watch and everything below the path are stale.
        if (const auto old = byPath.constFind(path); old != byPath.cend() && old->wd != wd)
            drop(old->wd, true);
        Watch &watch = byWd[wd];
        if (!watch.paths.contains(path))
            watch.paths.append(path);
        byPath.insert(path, *placed);
        return wd;
    }

    // given: the folder's identity from the caller's own stat, taken before the call.
    int watch(const QByteArray &nativeFolder, const struct stat *given)
    {
        const QByteArray path = cleanFolderPath(nativeFolder);
        if (path.isEmpty())
            return -1;
        QMutexLocker lock(&mutex);
        if (!open())
            return -1;
        return watchLocked(path, given);
    }

    // Called with mutex held.
    int watchLocked(const QByteArray &path, const struct stat *given)
    {
        if (const auto known = byPath.constFind(path); known != byPath.cend()) {
            if (const int id = byWd.value(known->wd).id; id >= 0)
                return id;
        }
        if (!isLocalFileSystem(path))
            return -1;
        // The folders above first, the highest first, so that a folder that cannot be watched
        // leaves none below it recorded: a rename of any of them changes what this path
        // leads to.
        for (const QByteArray &above : unwatchedAbove(path)) {
            if (addWatch(above) < 0)
                return -1;
        }
        const int wd = addWatch(path, given);
        if (wd < 0)
            return -1;
        Watch &watch = byWd[wd];
        if (watch.id < 0)
            watch.id = newId();
        return watch.id;
    }

    // The folders above path that are not watched yet, the highest first. A watched path has
    // every folder above it watched too, so they are those up to the first one found.
    QList<QByteArray> unwatchedAbove(const QByteArray &path) const
    {
        QList<QByteArray> above;
        for (QByteArray folder = parentPath(path); !folder.isEmpty(); folder = parentPath(folder)) {
            if (byPath.contains(folder))
                break;
            above.prepend(folder);
        }
        return above;
    }

    // An entry named like a watched path appeared or went away. The event may predate the
    // watch (the folder was just made), so only a path that now leads elsewhere is dropped.
    void recheck(const QByteArray &path)
    {
        const auto it = byPath.constFind(path);
        if (it == byPath.cend())
            return;
        struct stat info;
        if (::stat(path.constData(), &info) != 0 || info.st_dev != it->dev ||
            info.st_ino != it->ino)
            drop(it->wd, true);
    }

    // The folder's watch is over (or can no longer be trusted): its id answers "changed" from
    // now on, and so does every watched folder below any of its paths, whose paths now lead
    // somewhere else or nowhere.
    void drop(int wd, bool removeWatch)
    {
        const auto it = byWd.find(wd);
        if (it == byWd.end())
            return;
        const Watch watch = std::move(*it);
        byWd.erase(it);
        if (watch.id >= 0) {
            state(watch.id).gone.store(true, std::memory_order_relaxed);
            droppedIds.insert(watch.id); // their names go at the end of collect()
        }
        if (removeWatch)
            ::inotify_rm_watch(fd, wd);
        for (const QByteArray &path : watch.paths) {
            if (const auto it = byPath.constFind(path); it != byPath.cend() && it->wd == wd)
                byPath.erase(it);
        }
        for (const QByteArray &path : watch.paths)
            dropUnder(path);
    }

    void dropUnder(const QByteArray &folder)
    {
        QSet<int> below;
        for (auto it = byPath.cbegin(); it != byPath.cend(); ++it) {
            if (isSameOrUnder(it.key(), folder))
                below.insert(it->wd);
        }
        for (int wd : std::as_const(below))
            drop(wd, true);
    }

    // Events were lost: every moment so far answers "changed", and every watch is checked,
    // since a lost IN_DELETE_SELF, IN_MOVE_SELF or IN_UNMOUNT would otherwise leave a watch
    // that never hears of its path again. Placing a watch again on a live one gives back its
    // descriptor; anything else means the old watch is gone or the path leads elsewhere.
    void lostEvents(quint64 stamp)
    {
        overflowAt.store(stamp, std::memory_order_relaxed);
        names.clear(); // covered by the overflow
        const QList<QByteArray> paths = byPath.keys();
        for (const QByteArray &path : paths) {
            const auto it = byPath.constFind(path);
            if (it == byPath.cend())
                continue; // dropped with a folder above it
            const Target target = *it;
            struct stat info;
            const bool same = ::stat(path.constData(), &info) == 0 && info.st_dev == target.dev &&
                              info.st_ino == target.ino;
            const int wd = same ? ::inotify_add_watch(fd, path.constData(), WatchMask) : -1;
            if (wd == target.wd)
                continue;
            if (wd >= 0 && !byWd.contains(wd))
                ::inotify_rm_watch(fd, wd);
            drop(target.wd, true);
        }
    }

    void record(const inotify_event &event, quint64 stamp)
    {
        if (event.mask & IN_Q_OVERFLOW) {
            lostEvents(stamp);
            return;
        }
        const auto it = byWd.constFind(event.wd);
        if (it == byWd.cend())
            return;
        if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
            drop(event.wd, !(event.mask & IN_IGNORED));
            return;
        }
        const int id = it->id;
        const QByteArray name(event.name,
                              event.len ? qsizetype(::strnlen(event.name, event.len)) : 0);
        if (name.isEmpty()) {
            // The folder's own attributes: its entries may have become unreadable.
            if (id >= 0)
                state(id).changedAt.store(stamp, std::memory_order_relaxed);
            return;
        }
        // Renamed or removed folders hear of it themselves (IN_MOVE_SELF, IN_DELETE_SELF);
        // a symbolic link pointed elsewhere, or a folder put in place of a missing one, does
        // not. Every folder above a watched path is watched, so checking the entry suffices.
        if (event.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
            const QList<QByteArray> paths = it->paths;
            for (const QByteArray &path : paths)
                recheck(childPath(path, name));
        }
        if (id >= 0) {
            names.insert({id, name}, stamp);
            state(id).entryChangedAt.store(stamp, std::memory_order_relaxed);
        }
    }

    int fd = -1;
    bool initFailed = false;
#endif

    QMutex mutex;
    QHash<int, Watch> byWd;
#ifdef __linux__
    QHash<QByteArray, Target> byPath; // every watched path (cleaned)
#endif
    QHash<std::pair<int, QByteArray>, quint64> names; // written by collect() only
    QSet<int> droppedIds;

    std::array<std::atomic<FolderState *>, MaxChunks> chunks{};
    std::atomic<int> count{0};
    std::atomic<quint64> clock{0};
    std::atomic<quint64> overflowAt{0};
};

FolderChanges::FolderChanges() : d(std::make_unique<Private>()) {}

FolderChanges::~FolderChanges() = default;

int FolderChanges::watch(const QByteArray &nativeFolder)
{
#ifdef __linux__
    return d->watch(nativeFolder, nullptr);
#else
    Q_UNUSED(nativeFolder);
    return -1;
#endif
}

int FolderChanges::watch(const QByteArray &nativeFolder, dev_t device, ino_t inode)
{
#ifdef __linux__
    struct stat identity = {};
    identity.st_dev = device;
    identity.st_ino = inode;
    return d->watch(nativeFolder, &identity);
#else
    Q_UNUSED(nativeFolder);
    Q_UNUSED(device);
    Q_UNUSED(inode);
    return -1;
#endif
}

void FolderChanges::collect()
{
#ifdef __linux__
    QMutexLocker lock(&d->mutex);
    if (d->fd < 0)
        return;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t size = ::read(d->fd, buffer, sizeof buffer);
        if (size < 0 && errno == EINTR)
            continue;
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The stamp is taken after the read: every event in the buffer happened before it.
        const quint64 stamp = ++d->clock;
        if (size <= 0) {
            d->lostEvents(stamp);
            break;
        }
        for (ssize_t at = 0; at < size;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            d->record(*event, stamp);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (!d->droppedIds.isEmpty()) {
        d->names.removeIf(
            [this](const auto &entry) { return d->droppedIds.contains(entry.key().first); });
        d->droppedIds.clear();
    }
#endif
}

bool FolderChanges::open()
{
#ifdef __linux__
    QMutexLocker lock(&d->mutex);
    return d->open();
#else
    return false;
#endif
}

quint64 FolderChanges::now() const
{
    return d->clock.load();
}

namespace {
bool folderItselfChanged(const FolderState &folder, quint64 overflowAt, quint64 since)
{
    return since < folder.watchedAt || folder.gone.load(std::memory_order_relaxed) ||
           since < overflowAt || since < folder.changedAt.load(std::memory_order_relaxed);
}
} // namespace

bool FolderChanges::changedSince(int id, QByteArrayView name, quint64 since) const
{
    if (id < 0 || id >= d->count.load(std::memory_order_acquire))
        return true;
    if (folderItselfChanged(d->state(id), d->overflowAt.load(std::memory_order_relaxed), since))
        return true;
    const auto it = d->names.constFind({id, QByteArray::fromRawData(name.data(), name.size())});
    return it != d->names.cend() && since < *it;
}

bool FolderChanges::anyChangeSince(int id, quint64 since) const
{
    if (id < 0 || id >= d->count.load(std::memory_order_acquire))
        return true;
    const FolderState &folder = d->state(id);
    return folderItselfChanged(folder, d->overflowAt.load(std::memory_order_relaxed), since) ||
           since < folder.entryChangedAt.load(std::memory_order_relaxed);
}

} // namespace norvix::platform
