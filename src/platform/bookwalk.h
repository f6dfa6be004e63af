// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/folderreading.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

// The one walk of a book that every reader of it takes (the search listing, the check, the
// clean-up, renames): folder links followed only when they resolve inside the book, each
// real folder read once, and the folders that could not be listed kept to be reported.
namespace norvix::platform {

// One folder of the book as the walk read it.
struct BookFolder
{
    QByteArray path;  // the route the walk reached it by
    QString relative; // the same from the book's folder, decoded; empty for the book's folder
    FolderId id{};
    bool listed = false; // false: the folder could not be listed
    int error = 0;       // the system's error number when it could not
    // The wanted files and the sub-folders walked into, sorted by name.
    std::vector<FolderItem> items;
    std::vector<QByteArray> names; // every entry's name, when the rules keep them
};

class BookWalk
{
public:
    struct Rules
    {
        bool (*wantFile)(const char *name) = nullptr;
        bool skipDotFolders = false; // folders whose names begin with "." are not walked
        bool keepNames = false;      // BookFolder::names filled
        bool foldersFirst = false;   // a folder's reading goes before work already waiting
    };

    explicit BookWalk(const Rules &rules) : m_rules(rules) {}
    virtual ~BookWalk() = default;
    BookWalk(const BookWalk &) = delete;
    BookWalk &operator=(const BookWalk &) = delete;

    // Reads the book at root on crew, until the crew has nothing more to do; false when
    // root is not a folder.
    bool walk(const QByteArray &root, ReadingThreads &crew);

    // The book in walk order, the same whichever thread read what first: each folder entered
    // once, by the first route in name order (enter gets that route, which may differ from
    // the one it was read by), and each of its files in name order among its sub-folders.
    // A folder that could not be listed is entered (BookFolder::listed false), with no files.
    void inWalkOrder(const std::function<void(BookFolder &, const QString &relative)> &enter,
                     const std::function<void(BookFolder &, size_t item)> &file) const;

protected:
    // The place for a folder found, made under the walk's lock.
    virtual BookFolder &newFolder() = 0;
    // Called on a walk thread just before the folder is listed: what must see every change
    // made after the listing (a watch on the folder) starts here, or an entry made between
    // the listing and that start would go unseen.
    virtual void aboutToRead(BookFolder &folder) { Q_UNUSED(folder); }
    // Called on a walk thread as soon as the folder is read (or found unreadable), its
    // sub-folders already handed on, while the walk goes on.
    virtual void folderRead(BookFolder &folder) { Q_UNUSED(folder); }

    ReadingThreads *crew() const { return m_crew; }

private:
    void post(QByteArray path, QString relative, const FolderId &id); // m_mutex held
    void read(BookFolder &folder);

    Rules m_rules;
    QByteArray m_realRoot; // the book's folder with its links resolved
    FolderId m_rootId{};
    ReadingThreads *m_crew = nullptr;
    std::mutex m_mutex;
    std::map<FolderId, BookFolder *> m_byId;
};

} // namespace norvix::platform
