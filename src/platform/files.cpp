#include "platform/files.h"

#include "platform/filesystems.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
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

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform {

namespace {

QString writeFailure(const QString &path, const QString &reason)
{
    return u"ファイルに書き込めません: %1\n%2"_s.arg(path, reason);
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

std::optional<dev_t> deviceOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

// Whether the trash for path needs no folder made at its disk's root: the file lies on the
// disk of the user's own trash, or its disk already has a trash of this user.
bool trashNeedsNoRootFolder(const QString &path, const QString &dataHome)
{
    const QString folder = QFileInfo(path).absolutePath();
    const std::optional<dev_t> device = deviceOf(folder);
    if (!device || deviceOf(dataHome) == device)
        return true;
    QString top = folder;
    while (top != u"/"_s && deviceOf(QFileInfo(top).absolutePath()) == device)
        top = QFileInfo(top).absolutePath();
    const QString uid = QString::number(::getuid());
    return QFileInfo(top + u"/.Trash/"_s + uid).isDir() ||
           QFileInfo(top + u"/.Trash-"_s + uid).isDir();
}

} // namespace

namespace {

enum class SaveResult { Saved, Failed, RenameFailed };

SaveResult saveOnce(const QString &path, const QByteArray &data, QString *reason)
{
    // Unbuffered and written through the descriptor: with QSaveFile's own buffer, a write
    // that fails while commit() flushes it is not noticed and an empty or cut file replaces
    // the old one; and a short write would carry no reason.
    QSaveFile file(path);
    // Where no temporary file can be made beside the target, writing the target in place
    // would leave a torn file after a failure: refuse instead.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = u"保存用の一時ファイルを作れません。\n"_s + file.errorString();
        return SaveResult::Failed;
    }
    const int fd = file.handle();
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : EIO;
            file.cancelWriting();
            *reason = qt_error_string(code);
            return SaveResult::Failed;
        }
        next += written;
        left -= written;
    }
    // Some file systems report a lost write only here; the rename must not publish it.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int code = errno;
        file.cancelWriting();
        *reason = qt_error_string(code);
        return SaveResult::Failed;
    }
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError) {
            *reason = u"一時ファイルを元のファイルに置き換えられませんでした (元のファイルはその"
                      u"ままです)。\n"_s +
                      file.errorString();
            return SaveResult::RenameFailed;
        }
        *reason = file.errorString();
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    QString reason;
    SaveResult result = saveOnce(path, data, &reason);
    // A file server may refuse to replace a file another machine holds open (SMB sharing
    // rules); such a refusal passes once the reader is done.
    if (result == SaveResult::RenameFailed && isNetworkFileSystem(path)) {
        for (int attempt = 1; attempt <= 5 && result == SaveResult::RenameFailed; ++attempt) {
            QThread::msleep(quint64(40 * attempt));
            result = saveOnce(path, data, &reason);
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

bool copyFile(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    QByteArray bytes;
    if (in.open(QIODevice::ReadOnly))
        bytes = in.readAll();
    if (!in.isOpen() || in.error() != QFileDevice::NoError) {
        if (error)
            *error = u"ファイルを読み込めません: %1\n%2"_s.arg(source, in.errorString());
        return false;
    }
    return writeFileAtomically(target, bytes, error);
}

int removeSaveLeftovers(const QString &folder, const QDateTime &modifiedBefore)
{
    // QSaveFile's temporary name: the file's name, ".", six random ASCII letters.
    static const QRegularExpression leftoverName(u"^(.+)\\.[A-Za-z]{6}$"_s);
    // The recorder's: "." before the recording's name, ".recording-", six random letters or
    // digits, ".wav" (there need be no recording yet).
    static const QRegularExpression recordingLeftover(
        u"^\\..+\\.recording-[A-Za-z0-9]{6}\\.wav$"_s);
    int removed = 0;
    if (folder.isEmpty())
        return removed;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (info.lastModified() >= modifiedBefore)
            continue;
        if (!recordingLeftover.match(info.fileName()).hasMatch()) {
            const QRegularExpressionMatch match = leftoverName.match(info.fileName());
            if (!match.hasMatch() || !QFileInfo(info.dir(), match.captured(1)).isFile())
                continue;
        }
        QString error;
        if (moveToTrash(info.filePath(), &error))
            ++removed;
        else
            qWarning().noquote() << error;
    }
    if (removed > 0)
        qInfo().noquote() << u"中断された保存や録音の一時ファイルを %1 個ごみ箱に移しました: %2"_s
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
    for (const QString &entry : folderEntries(folder))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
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

bool moveToTrash(const QString &path, QString *error, QString *pathInTrash)
{
    // QFile::moveToTrash needs the trash's parent folder; without it Qt "succeeds" by
    // moving the file somewhere relative to the current folder.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        QDir().mkpath(dataHome);
    if (!trashNeedsNoRootFolder(path, dataHome)) {
        if (error)
            *error = u"このドライブにはごみ箱がないため、移せません: %1"_s.arg(path);
        return false;
    }
    QString trashed;
    if (!QFile::moveToTrash(path, &trashed) || !QDir::isAbsolutePath(trashed)) {
        if (error)
            *error = u"ごみ箱に移せません: %1"_s.arg(path);
        return false;
    }
    if (pathInTrash)
        *pathInTrash = trashed;
    return true;
}

bool restoreFromTrash(const QString &pathInTrash, const QString &path, QString *error)
{
    if (QFileInfo::exists(path) || !QFile::rename(pathInTrash, path)) {
        if (error)
            *error = u"ごみ箱から戻せません: %1"_s.arg(path);
        return false;
    }
    // The trash keeps files/<name> with info/<name>.trashinfo beside.
    const QFileInfo trashed(pathInTrash);
    QFile::remove(trashed.absolutePath() + u"/../info/"_s + trashed.fileName() + u".trashinfo"_s);
    return true;
}

} // namespace norvix::platform
