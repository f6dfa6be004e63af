/*
 * Finds the pages of a works folder by looking at its whole tree in parallel and then walking the
 * results in a fixed order. TreeLook posts one job per folder; each job reads its folder through
 * lookAt, claims the real path under a mutex and posts the sub-folders. Once the crew is idle,
 * collectPages goes through the stored looks on the calling thread alone. Which route claims a
 * linked folder first depends on thread timing, but the returned list does not, because the second
 * walk makes its own choice.
 */
#include "housekeeping/bookpages.h"

#include "housekeeping/cleanup.h"
#include "housekeeping/references.h"
#include "platform/files.h"
#include "platform/folderreading.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;

// What collectPages reads of a folder: its path with links resolved, its pages and the
// sub-folders it walks into, in name order.
struct FolderLook
{
    QString real;
    QStringList pages;
    QStringList folders;
    QStringList cleanupFiles; // when asked for
};

// The folder's listing, every entry in name order, is kept for the reading when asked.
FolderLook lookAt(const QString &folder, ReadingCache *reading, bool withCleanupFiles)
{
    FolderLook look;
    const QFileInfo info(folder);
    look.real = info.canonicalFilePath();
    // canonicalFilePath gives an empty string for a path that does not exist, such as a link to
    // nowhere; callers take an empty real as nothing to walk.
    if (look.real.isEmpty())
        return look;
    // Hidden and System are asked for so that the kept listing holds every name, though the look
    // itself takes only folders, pages and candidates.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDir::Name | QDir::IgnoreCase);
    QStringList names;
    if (reading)
        names.reserve(entries.size());
    for (const QFileInfo &e : entries) {
        if (reading)
            names.append(e.fileName());
        if (e.isDir()) {
            if (!e.fileName().startsWith(u'.'))
                look.folders.append(e.filePath());
        } else if (e.isFile()) {
            if (isPageName(e.fileName()))
                look.pages.append(QDir::cleanPath(e.filePath()));
            // As the clean-up lists a folder: files that are not hidden.
            if (withCleanupFiles && !e.isHidden() && isCleanupCandidate(e.fileName()))
                look.cleanupFiles.append(QDir::cleanPath(e.filePath()));
        }
    }
    // An unreadable folder lists as empty too, so the flag goes along to tell it from one that
    // really has no entries.
    if (reading)
        reading->keepListing(QDir::cleanPath(folder), names, info.isDir() && info.isReadable());
    return look;
}

// Every folder of the tree looked at in parallel, each real folder once, by the path it
// was first reached by.
class TreeLook final
{
public:
    TreeLook(const QString &root, ReadingCache *reading, pf::ReadingThreads *crew,
             const FolderPagesFound &found)
        : m_reading(reading), m_found(found)
    {
        // Own threads live only as long as this constructor, so m_crew must not be used after it;
        // at() reads the finished map without locking for the same reason, as no job is left
        // running.
        std::optional<pf::ReadingThreads> own;
        if (!crew)
            crew = &own.emplace(std::max(1, QThread::idealThreadCount()));
        m_crew = crew;
        post(root);
        crew->wait();
    }

    // Looked at already, or now.
    FolderLook at(const QString &folder) const
    {
        // A folder is missing from the map when its real folder was claimed by another route. It
        // is then read afresh under the path asked for, without keeping its listing or handing on
        // its pages a second time.
        const auto it = m_looks.find(folder);
        return it != m_looks.end() ? it->second : lookAt(folder, nullptr, false);
    }

private:
    void post(const QString &folder)
    {
        // Folders first: they find the work that follows.
        m_crew->postFirst([this, folder] {
            FolderLook look = lookAt(folder, m_reading, bool(m_found));
            // Pages are copied because the look, moved into the map below, still needs them; the
            // clean-up files are needed only by the callback.
            const FolderFound found{look.pages, std::move(look.cleanupFiles)};
            {
                const std::lock_guard lock(m_mutex);
                // The insert is both test and claim: of two jobs reaching one real folder, the
                // second gets false and stops, which also ends loops made by folder links.
                if (look.real.isEmpty() || !m_real.insert(look.real).second)
                    return;
                for (const QString &sub : std::as_const(look.folders))
                    post(sub);
                m_looks.emplace(folder, std::move(look));
            }
            // Called outside the lock so that a slow callback does not hold up the other jobs. It
            // can therefore run on several threads at once.
            if (m_found && !found.pages.isEmpty())
                m_found(found);
        });
    }

    ReadingCache *m_reading;
    const FolderPagesFound &m_found;
    pf::ReadingThreads *m_crew = nullptr;
    std::mutex m_mutex;
    std::set<QString> m_real;
    std::map<QString, FolderLook> m_looks;
};

// Walks depth first in name order, listing each real folder under the first path met here. If "a"
// links to the sibling "b", the pages come back as a/..., even when the threads had claimed the
// folder as "b".
void collectPages(const TreeLook &tree, const QString &folder, QSet<QString> &seenFolders,
                  QStringList &pages)
{
    const FolderLook look = tree.at(folder);
    if (look.real.isEmpty() || seenFolders.contains(look.real))
        return;
    seenFolders.insert(look.real);
    pages.append(look.pages);
    for (const QString &sub : look.folders)
        collectPages(tree, sub, seenFolders, pages);
}

} // namespace

QString absoluteCleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isPageName(const QString &name)
{
    return pf::matchesPageMask(name, false);
}

QStringList fixedPagesOf(const QString &folder)
{
    QStringList pages;
    for (const QString &name : {u"_index.html"_s, u"_index.htm"_s, u"_help.html"_s}) {
        // The name comes back as spelled on disk, so the path built from it also opens where file
        // names are case-sensitive.
        const QString found = pf::findEntryIgnoringCase(folder, name);
        if (!found.isEmpty())
            pages.append(QDir::cleanPath(folder + u'/' + found));
    }
    return pages;
}

QStringList worksFolderPages(const QString &worksFolder, ReadingCache *reading,
                             pf::ReadingThreads *crew, const FolderPagesFound &found)
{
    const QString root = absoluteCleanPath(worksFolder);
    const TreeLook tree(root, reading, crew, found);
    QSet<QString> seen;
    QStringList pages;
    collectPages(tree, root, seen, pages);
    // Plain QString order compares code units, so "B.htm" comes before "a.htm".
    std::sort(pages.begin(), pages.end());
    return pages;
}

} // namespace norvix::housekeeping
