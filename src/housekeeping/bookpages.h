// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace norvix::platform {
class ReadingThreads;
}

namespace norvix::housekeeping {

// The absolute, clean form of a path, as the book's page lists hold it.
QString absoluteCleanPath(const QString &path);

// Whether a file name is a page's ("*.htm*" in any letter case).
bool isPageName(const QString &name);

// The cover and help pages of a folder that exist (_index.html, _index.htm, _help.html in
// any letter case).
QStringList fixedPagesOf(const QString &folder);

class ReadingCache;

// What the walk hands on of a folder with pages as soon as it has read the folder.
struct FolderFound
{
    QStringList pages;
    QStringList cleanupFiles; // the files there the clean-up may offer (isCleanupCandidate)
};

// Called on the walk's threads for each folder with pages as soon as the folder is read,
// while the walk goes on: each real folder once, by the first route that reached it. The
// list the walk returns may name a folder by another route (through a folder link); its
// pages by that route were not handed on.
using FolderPagesFound = std::function<void(const FolderFound &found)>;

// A folder of the book that could not be listed: what it holds is not known.
struct UnlistedFolder
{
    QString path;
    QString reason; // the system's
};

// What planning that must know the whole book says about folders it could not list.
QString unlistedFolderMessage(const UnlistedFolder &folder);

struct BookPages
{
    QStringList pages;              // sorted by path
    QList<UnlistedFolder> unlisted; // in walk order
};

// Every page of the works folder and of all its sub-folders, as the book's walk reads it
// (folder links followed only when they lead inside the book, each real folder once;
// folders beginning with "." are skipped). The listings of the folders walked are kept for
// the reading when one is given. The walk runs on crew when given (work found posted there
// is waited for too), else on threads of its own.
BookPages worksFolderPages(const QString &worksFolder, ReadingCache *reading = nullptr,
                           platform::ReadingThreads *crew = nullptr,
                           const FolderPagesFound &found = {});

} // namespace norvix::housekeeping
