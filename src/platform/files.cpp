// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"
#include "platform/logfile.h"

#include "platform/filesystems.h"
#include "platform/savefile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <unordered_map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform {

namespace {

QString writeFailure(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("norvix::platform", "ファイルに書き込めません: %1\n%2")
        .arg(path, reason);
}

// The rename itself reaches the disk only with its folder; a folder that cannot be synced
// costs durability after a crash, not the save.
void syncFolderOf(const QString &path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QByteArray folder = QFile::encodeName(QFileInfo(real.isEmpty() ? path : real).path());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

namespace {

enum class SaveResult { Saved, Failed, RenameFailed };

// Makes the temporary beside path, has fill write the new content to its descriptor, syncs
// it and renames it over path. Whatever fails, the temporary goes and path stays as it was.
SaveResult saveOnce(const QString &path, const FileFiller &fill, QString *reason)
{
    // Unbuffered and written through the descriptor: with QSaveFile's own buffer, a write
    // that fails while commit() flushes it is not noticed and an empty or cut file replaces
    // the old one; and a short write would carry no reason. Where no temporary file can be
    // made beside the target, nothing is written: the target in place would be torn.
    SaveFile file(path);
    if (!file.open()) {
        *reason = QCoreApplication::translate("norvix::platform",
                                              "保存用の一時ファイルを作れません。\n") +
                  file.errorString();
        return SaveResult::Failed;
    }
    if (!fill(file.handle(), reason)) {
        file.cancelWriting();
        return SaveResult::Failed;
    }
    // Some file systems report a lost write only here; the rename must not publish it.
    if (::fsync(file.handle()) != 0 && errno != EINVAL) {
        const int code = errno;
        file.cancelWriting();
        *reason = qt_error_string(code);
        return SaveResult::Failed;
    }
    if (!file.commit()) {
        if (file.error() == SaveFile::Error::Rename) {
            *reason = QCoreApplication::translate(
                          "norvix::platform",
                          "一時ファイルを元のファイルに置き換えられませんでした（元のファイルはその"
                          "ままです）。\n") +
                      file.errorString();
            return SaveResult::RenameFailed;
        }
        *reason = file.errorString();
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

constexpr qint64 copyBlock = 1 << 20;

// Copies the rest of in to out in blocks, telling progress the bytes done after each.
bool streamCopy(int in, int out, const CopyProgress &progress, QString *reason)
{
    qint64 done = 0;
    bool kernelCopy = true; // copy_file_range, until the system refuses it for these files
    QByteArray buffer;
    for (;;) {
        if (progress && !progress(done)) {
            *reason = QCoreApplication::translate("norvix::platform", "中止しました。");
            return false;
        }
        ssize_t got = -1;
        if (kernelCopy) {
            got = ::copy_file_range(in, nullptr, out, nullptr, size_t(copyBlock), 0);
            if (got < 0 && errno == EINTR)
                continue;
            // Other file systems, old kernels, special files: plain reads and writes.
            if (got < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                            errno == EOPNOTSUPP || errno == EPERM)) {
                kernelCopy = false;
                continue;
            }
            if (got < 0) {
                *reason = qt_error_string(errno);
                return false;
            }
        } else {
            if (buffer.isEmpty())
                buffer.resize(copyBlock);
            got = ::read(in, buffer.data(), size_t(copyBlock));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                *reason = QCoreApplication::translate("norvix::platform",
                                                      "ファイルを読み込めません。\n") +
                          qt_error_string(errno);
                return false;
            }
            if (got > 0 && !writeToDescriptor(out, buffer.constData(), got, reason))
                return false;
        }
        if (got == 0)
            return true;
        done += got;
    }
}

} // namespace

bool writeToDescriptor(int fd, const char *next, qint64 left, QString *reason)
{
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *reason = qt_error_string(written < 0 ? errno : EIO);
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

bool writeFileAtomically(const QString &path, const FileFiller &fill, QString *error)
{
    QString reason;
    SaveResult result = saveOnce(path, fill, &reason);
    // A file server may refuse to replace a file another machine holds open (SMB sharing
    // rules); such a refusal passes once the reader is done.
    if (result == SaveResult::RenameFailed && isNetworkFileSystem(path)) {
        for (int attempt = 1; attempt <= 5 && result == SaveResult::RenameFailed; ++attempt) {
            QThread::msleep(quint64(40 * attempt));
            result = saveOnce(path, fill, &reason);
        }
    }
    if (result != SaveResult::Saved) {
        if (error)
            *error = writeFailure(path, reason);
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    return writeFileAtomically(
        path,
        [&data](int fd, QString *reason) {
            return writeToDescriptor(fd, data.constData(), data.size(), reason);
        },
        error);
}

bool copyFile(const QString &source, const QString &target, QString *error,
              const CopyProgress &progress)
{
    const auto unreadable = [&](int code) {
        if (error)
            *error =
                QCoreApplication::translate("norvix::platform", "ファイルを読み込めません: %1\n%2")
                    .arg(source, qt_error_string(code));
        return false;
    };
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return unreadable(errno);
    struct stat info;
    if (::fstat(in, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int code = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(in);
        return unreadable(code);
    }
    const bool copied = writeFileAtomically(
        target,
        [&](int out, QString *reason) {
            // A retry starts again from the beginning (a pipe has none to go back to).
            if (::lseek(in, 0, SEEK_SET) != 0 && errno != ESPIPE) {
                *reason = qt_error_string(errno);
                return false;
            }
            return streamCopy(in, out, progress, reason);
        },
        error);
    ::close(in);
    return copied;
}

int removeSaveLeftovers(const QString &folder, const QDateTime &modifiedBefore,
                        const std::atomic<bool> *stop)
{
    // The recorder's: "." before the recording's name, ".recording-", six random letters or
    // digits, ".wav" (there need be no recording yet).
    static const QRegularExpression recordingLeftover(
        u"^\\..+\\.recording-[A-Za-z0-9]{6}\\.wav$"_s);
    int removed = 0;
    if (folder.isEmpty())
        return removed;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && !(stop && stop->load())) {
        // Only hidden names can be the program's; the rest need no look at the file.
        const QString name = it.nextFileInfo().fileName();
        if (!name.startsWith(u'.') ||
            (!isSaveTemporaryName(name) && !recordingLeftover.match(name).hasMatch()))
            continue;
        const QFileInfo info = it.fileInfo();
        if (info.lastModified() >= modifiedBefore)
            continue;
        QString error;
        if (moveToTrash(info.filePath(), &error))
            ++removed;
        else
            qCWarning(norvix::platform::logfile::programLog).noquote() << error;
    }
    if (removed > 0)
        qCInfo(norvix::platform::logfile::programLog).noquote()
            << QCoreApplication::translate(
                   "norvix::platform",
                   "中断された保存や録音の一時ファイルを %1 個ゴミ箱に移しました: %2")
                   .arg(removed)
                   .arg(folder);
    return removed;
}

QString resolvedPath(const QString &path)
{
    QString current = QDir::cleanPath(QDir(path).absolutePath());
    // Each round follows one link that does not resolve by itself (one whose target is
    // missing); links that lead round in a loop resolve to nothing.
    for (int links = 0; links < 40; ++links) {
        QString existing = current;
        QStringList missing;
        QFileInfo info(existing);
        while (!info.exists() && !info.isSymLink()) {
            missing.prepend(info.fileName());
            existing = info.path();
            info.setFile(existing);
        }
        const QString rest = missing.join(u'/');
        if (info.exists()) {
            const QString real = info.canonicalFilePath();
            return rest.isEmpty() ? real : QDir::cleanPath(real + u'/' + rest);
        }
        // A link to something missing: a save through it would create its target.
        const QString linkFolder = QFileInfo(info.path()).canonicalFilePath();
        const QString target = QFileInfo(linkFolder + u'/' + info.fileName()).symLinkTarget();
        if (target.isEmpty())
            break;
        current = QDir::cleanPath(rest.isEmpty() ? target : target + u'/' + rest);
    }
    return {};
}

bool liesInside(const QString &path, const QString &folder)
{
    QString root = resolvedPath(folder);
    const QString resolved = resolvedPath(path);
    if (root.isEmpty() || resolved.isEmpty())
        return false;
    if (!root.endsWith(u'/'))
        root += u'/';
    return resolved.startsWith(root);
}

namespace {

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

struct Listing
{
    bool complete = false; // a readable folder: every entry it has is listed
    QSet<QString> exact;
    QHash<QString, QString> folded; // case-folded name -> the first such entry by name
};
// A listing stays where it is once made.
using Listings = std::unordered_map<QString, Listing>;

// Listings kept for every thread, added to while they read: an entry stays where it is
// once added.
struct KeptListings
{
    std::shared_mutex mutex;
    std::unordered_map<QString, Listing> listings;
};

thread_local Listings *t_listings = nullptr;
thread_local KeptListings *t_kept = nullptr;
// The folder last looked up on this thread, while it uses the same listings: most
// references of a page name files of its own folder.
thread_local QString t_lastFolder;
thread_local const Listing *t_lastListing = nullptr;

Listing listingFrom(const QStringList &entries, bool complete)
{
    Listing listing;
    listing.complete = complete;
    listing.exact.reserve(entries.size());
    listing.folded.reserve(entries.size());
    // QHash::insert replaces, so the first entry in name order goes in last.
    for (auto e = entries.crbegin(); e != entries.crend(); ++e) {
        listing.exact.insert(*e);
        listing.folded.insert(e->toCaseFolded(), *e);
    }
    return listing;
}

const Listing &listingOf(Listings &listings, QStringView folderView)
{
    if (t_lastListing && t_lastFolder == folderView)
        return *t_lastListing;
    const QString folder = folderView.toString();
    const Listing *listing = nullptr;
    if (t_kept) {
        const std::shared_lock lock(t_kept->mutex);
        const auto kept = t_kept->listings.find(folder);
        if (kept != t_kept->listings.end())
            listing = &kept->second;
    }
    if (!listing) {
        auto it = listings.find(folder);
        if (it == listings.end()) {
            const QFileInfo info(folder);
            it = listings
                     .try_emplace(folder, listingFrom(folderEntries(folder),
                                                      info.isDir() && info.isReadable()))
                     .first;
        }
        listing = &it->second;
    }
    t_lastFolder = folder;
    t_lastListing = listing;
    return *listing;
}

QString findInListings(Listings &listings, const QString &folder, const QString &name)
{
    const Listing &listing = listingOf(listings, folder);
    return listing.exact.contains(name) ? name : listing.folded.value(name.toCaseFolded());
}

} // namespace

// Listings of one thread are looked up without a lock: a lock shared by every look-up of
// every thread costs more than each thread listing a folder once.
struct FolderNames::Private
{
    std::mutex mutex;
    std::unordered_map<std::thread::id, Listings> threads;
    KeptListings kept;
};

FolderNames::FolderNames() : d(std::make_unique<Private>()) {}
FolderNames::~FolderNames() = default;

void FolderNames::keep(const QString &folder, const QStringList &names, bool complete)
{
    Listing listing = listingFrom(names, complete);
    const std::unique_lock lock(d->kept.mutex);
    d->kept.listings.try_emplace(folder, std::move(listing));
}

UseFolderNames::UseFolderNames(FolderNames &names) : m_previous(t_listings), m_previousKept(t_kept)
{
    const std::lock_guard lock(names.d->mutex);
    t_listings = &names.d->threads[std::this_thread::get_id()];
    t_kept = &names.d->kept;
    t_lastListing = nullptr;
}

UseFolderNames::~UseFolderNames()
{
    t_listings = static_cast<Listings *>(m_previous);
    t_kept = static_cast<KeptListings *>(m_previousKept);
    t_lastListing = nullptr;
}

QString findEntryIgnoringCase(const QString &folder, const QString &name)
{
    if (t_listings)
        return findInListings(*t_listings, folder, name);
    QDir dir(folder);
    if (dir.exists(name))
        return name;
    // The folder's names read straight from it, and only those of a length that can match
    // decoded (a UTF-16 unit is one to three bytes): a folder of thousands of pages is asked
    // at the start for a few sub-folders. Of entries that differ only by case, the first by
    // name.
    DIR *listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return {};
    QString found;
    const size_t shortest = size_t(name.size());
    while (const dirent *entry = ::readdir(listing)) {
        const size_t length = std::strlen(entry->d_name);
        if (length < shortest || length > 3 * shortest)
            continue;
        const QString candidate = QFile::decodeName(entry->d_name);
        if (candidate != u"."_s && candidate != u".."_s &&
            candidate.compare(name, Qt::CaseInsensitive) == 0 &&
            (found.isEmpty() || candidate < found))
            found = candidate;
    }
    ::closedir(listing);
    return found;
}

bool listedAsMissing(const QString &path)
{
    if (!t_listings || !path.startsWith(u'/'))
        return false;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.sliced(slash + 1);
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return false;
    const Listing &listing =
        listingOf(*t_listings, slash == 0 ? QStringView(u"/") : QStringView(path).first(slash));
    return listing.complete && !listing.exact.contains(name) &&
           !listing.folded.contains(name.toCaseFolded());
}

QString resolveIgnoringCase(const QString &path)
{
    if (path.isEmpty())
        return path;
    // With the listings kept, the walk below finds an existing path as it stands.
    if (!t_listings && QFileInfo::exists(path))
        return path;
    const QString clean =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString current = clean.startsWith(u'/') ? u"/"_s : QString();
    for (const QString &part : parts) {
        const QString base = current.isEmpty() ? u"."_s : current;
        const QString found = findEntryIgnoringCase(base, part);
        if (found.isEmpty())
            return path;
        current =
            current.isEmpty() || current.endsWith(u'/') ? current + found : current + u'/' + found;
    }
    return current;
}

QString fileExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool matchesPageMask(const QString &name, bool albumMode)
{
    const QString ext = fileExtension(name);
    if (albumMode)
        return ext.compare(u".html", Qt::CaseInsensitive) == 0;
    return ext.startsWith(u".htm", Qt::CaseInsensitive);
}

FileStartReader::FileStartReader(const QString &path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        m_missing = errno == ENOENT || errno == ENOTDIR;
        return;
    }
    struct stat info;
    if (::fstat(m_fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_size = info.st_size;
}

FileStartReader::~FileStartReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileStartReader::read(QByteArray &bytes, qint64 count)
{
    if (m_fd < 0)
        return false;
    if (count < 0 || m_position + count > m_size)
        count = std::max<qint64>(0, m_size - m_position);
    const qsizetype at = bytes.size();
    bytes.resize(at + count);
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_fd, bytes.data() + at + done, size_t(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            bytes.resize(at + done);
            return false;
        }
        if (got == 0) {
            m_size = m_position + done; // shorter than it was
            break;
        }
        done += got;
    }
    bytes.resize(at + done);
    m_position += done;
    return true;
}

QStringList listFiles(const QString &folder, const std::function<bool(const QString &)> &accept)
{
    // Every entry but folders (and links to folders), hidden ones and broken links included,
    // read straight from the folder: the entry types it reports spare a look at each file.
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        if (entry->d_type == DT_DIR)
            continue;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(fd, raw, &info, 0) == 0 && S_ISDIR(info.st_mode))
                continue;
        }
        QString name = QFile::decodeName(raw);
        if (accept(name))
            names.append(std::move(name));
    }
    ::closedir(dir);
    std::stable_sort(names.begin(), names.end(), listedBefore);
    return names;
}

bool listedBefore(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QString withTrailingSeparator(const QString &folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace norvix::platform
