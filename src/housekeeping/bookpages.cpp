// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/bookpages.h"

#include "housekeeping/cleanup.h"
#include "housekeeping/references.h"
#include "platform/bookwalk.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;

// A name the book's readers want from a folder: a page's, or one the clean-up may offer.
bool isWantedName(const char *name)
{
    // The walk hands over names as raw bytes, while both masks work on QString.
    const QString text = QFile::decodeName(name);
    return isPageName(text) || isCleanupCandidate(text);
}

struct PagesFolder final : pf::BookFolder
{
    FolderFound found; // by the route the walk read it by
};

// Every folder of the book read in parallel; each handed on as soon as it is read.
class PagesWalk final : public pf::BookWalk
{
public:
    // The cache pointer and the callback reference are kept, not copied, so both must outlive the
    // walk.
    PagesWalk(ReadingCache *reading, const FolderPagesFound &found)
        : BookWalk({isWantedName, true, reading != nullptr, true}), m_reading(reading),
          m_found(found)
    {
    }

    // The folder's pages by the given route from the book's folder.
    QStringList pagesBy(const PagesFolder &folder, const QString &root,
                        const QString &relative) const
    {
        // The stored paths already use this route and can be returned as they are.
        if (folder.relative == relative)
            return folder.found.pages;
        const QString at = relative.isEmpty() ? root : root + u'/' + relative;
        QStringList pages;
        // Only the folder part is replaced; the slice keeps the slash before the name. With root
        // /b and route k/x, the page /b/a/1.htm becomes /b/k/x/1.htm.
        for (const QString &page : folder.found.pages)
            pages.append(at + page.sliced(page.lastIndexOf(u'/')));
        return pages;
    }

private:
    pf::BookFolder &newFolder() override { return m_folders.emplace_back(); }

    // Runs on the walk's threads, for several folders at a time, so the cache and the callback
    // must both bear parallel calls. The cast holds because newFolder() makes every folder a
    // PagesFolder.
    void folderRead(pf::BookFolder &read) override
    {
        auto &folder = static_cast<PagesFolder &>(read);
        const QString path = QFile::decodeName(folder.path);
        if (m_reading) {
            QStringList names;
            names.reserve(qsizetype(folder.names.size()));
            for (const QByteArray &name : folder.names)
                names.append(QFile::decodeName(name));
            folder.names = {};
            // Kept before m_found is called, so that the listing is there when the receiver starts
            // on the folder's pages.
            m_reading->keepListing(path, names, folder.listed);
        }
        for (const pf::FolderItem &item : folder.items) {
            // A folder is not a page, even when its name matches the page mask.
            if (item.isFolder)
                continue;
            const QString name = QFile::decodeName(item.name);
            const QString file = path + u'/' + name;
            // Tested first, so a name that matches both masks counts as a page and is not offered
            // to the clean-up.
            if (isPageName(name))
                folder.found.pages.append(file);
            // As the clean-up lists a folder: files that are not hidden.
            else if (m_found && !name.startsWith(u'.'))
                folder.found.cleanupFiles.append(file);
        }
        // Files for the clean-up in a folder without pages are not handed on.
        if (m_found && !folder.found.pages.isEmpty())
            m_found(folder.found);
    }

    ReadingCache *m_reading;
    const FolderPagesFound &m_found;
    std::deque<PagesFolder> m_folders; // keeps its elements where they are as it grows
};

} // namespace

// A relative path is taken from the current directory. "." and ".." are removed as text, without
// following links: /b/k/../p becomes /b/p.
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
        // The path is built from the name the lookup returns, so its letter case can differ from
        // the name asked for.
        const QString found = pf::findEntryIgnoringCase(folder, name);
        if (!found.isEmpty())
            pages.append(QDir::cleanPath(folder + u'/' + found));
    }
    return pages;
}

QString unlistedFolderMessage(const UnlistedFolder &folder)
{
    return QCoreApplication::translate(
               "norvix::housekeeping",
               "中を読めないフォルダがあるため、取りやめました（そこのページが使うファイルが"
               "分かりません）: %1（%2）")
        .arg(folder.path, folder.reason);
}

BookPages worksFolderPages(const QString &worksFolder, ReadingCache *reading,
                           pf::ReadingThreads *crew, const FolderPagesFound &found)
{
    const QString root = absoluteCleanPath(worksFolder);
    BookPages book;
    PagesWalk walk(reading, found);
    // Filled only when no crew is given. It must live in this scope, not in the if, because crew
    // points to it during the walk.
    std::optional<pf::ReadingThreads> own;
    if (!crew)
        crew = &own.emplace(std::max(1, QThread::idealThreadCount()));
    // A walk that fails gives back both lists empty.
    if (!walk.walk(QFile::encodeName(root), *crew))
        return book;
    walk.inWalkOrder(
        [&](pf::BookFolder &read, const QString &relative) {
            const auto &folder = static_cast<const PagesFolder &>(read);
            if (!folder.listed)
                book.unlisted.append({relative.isEmpty() ? root : root + u'/' + relative,
                                      QString::fromLocal8Bit(std::strerror(folder.error))});
            book.pages.append(walk.pagesBy(folder, root, relative));
        },
        {});
    // The walk's order goes folder by folder. The sort compares whole paths and distinguishes
    // letter case; unlisted keeps the walk's order.
    std::sort(book.pages.begin(), book.pages.end());
    return book;
}

} // namespace norvix::housekeeping
