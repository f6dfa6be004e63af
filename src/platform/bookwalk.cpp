// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bookwalk.h"

#include <QFile>

#include <cerrno>
#include <set>

namespace norvix::platform {

namespace {

// Reads a folder tree in parallel and can then replay it in a fixed order. walk posts the root;
// read lists one folder and posts its sub-folders not seen before, until the crew is idle. m_byId,
// guarded by m_mutex during the walk, ties a folder's identity to its record, and inWalkOrder
// follows it from the root.
QString joined(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

} // namespace

bool BookWalk::walk(const QByteArray &root, ReadingThreads &crew)
{
    const std::optional<FolderId> id = folderIdOf(root);
    if (!id)
        return false;
    m_rootId = *id;
    m_realRoot = resolvedPath(root);
    m_crew = &crew;
    {
        const std::lock_guard lock(m_mutex);
        post(root, QString(), m_rootId);
    }
    // Waits with m_mutex released, since read needs it to hand on sub-folders.
    crew.wait();
    m_crew = nullptr;
    return true;
}

void BookWalk::post(QByteArray path, QString relative, const FolderId &id)
{
    // The task and m_byId keep this address, so newFolder must return a record that stays in
    // place.
    BookFolder &folder = newFolder();
    folder.path = std::move(path);
    folder.relative = std::move(relative);
    folder.id = id;
    m_byId.emplace(id, &folder);
    auto task = [this, &folder] { read(folder); };
    if (m_rules.foldersFirst)
        m_crew->postFirst(std::move(task));
    else
        m_crew->post(std::move(task));
}

void BookWalk::read(BookFolder &folder)
{
    aboutToRead(folder);
    folder.listed = readFolder(folder.path, m_realRoot, m_rules.wantFile, folder.items,
                               m_rules.keepNames ? &folder.names : nullptr);
    if (!folder.listed) {
        folder.error = errno;
        folder.items.clear();
    }
    // Dropped before the loop below, so these folders are neither read nor visited by inWalkOrder.
    if (m_rules.skipDotFolders)
        std::erase_if(folder.items,
                      [](const FolderItem &item) { return item.isFolder && item.name[0] == '.'; });
    {
        // Check and insertion share one lock, so two threads that find the same folder by
        // different routes post it once.
        const std::lock_guard lock(m_mutex);
        for (const FolderItem &item : folder.items)
            if (item.isFolder && !m_byId.contains(item.id))
                post(folder.path + '/' + item.name,
                     joined(folder.relative, QFile::decodeName(item.name)), item.id);
    }
    folderRead(folder);
}

// Takes no lock, so call it after walk has returned.
void BookWalk::inWalkOrder(const std::function<void(BookFolder &, const QString &)> &enter,
                           const std::function<void(BookFolder &, size_t)> &file) const
{
    std::set<FolderId> entered;
    const std::function<void(const QString &, const FolderId &)> visit =
        [&](const QString &relative, const FolderId &id) {
            const auto at = m_byId.find(id);
            // An id already entered ends the recursion, which also stops links that lead back to a
            // parent folder.
            if (at == m_byId.end() || !entered.insert(id).second)
                return;
            BookFolder &folder = *at->second;
            enter(folder, relative);
            for (size_t i = 0; i < folder.items.size(); ++i) {
                const FolderItem &item = folder.items[i];
                if (item.isFolder)
                    visit(joined(relative, QFile::decodeName(item.name)), item.id);
                else if (file)
                    file(folder, i);
            }
        };
    visit(QString(), m_rootId);
}

} // namespace norvix::platform
