// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/pagecache.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace norvix::search {

// Pages as the search window holds them: paths relative to the works folder ("/"
// between folders) and titles, line for line, with what was read of each page when the
// list came from a listing (null where it did not; compared lists ignore it).
struct PageList
{
    QStringList paths;
    QStringList titles;
    QList<PageRecordPtr> records;

    qsizetype size() const { return paths.size(); }
    bool isEmpty() const { return paths.isEmpty(); }
    void clear()
    {
        paths.clear();
        titles.clear();
        records.clear();
    }
    void append(const QString &path, const QString &title, PageRecordPtr record = {})
    {
        paths.append(path);
        titles.append(title);
        records.append(std::move(record));
    }
    void reserve(qsizetype n)
    {
        paths.reserve(n);
        titles.reserve(n);
        records.reserve(n);
    }
    friend bool operator==(const PageList &a, const PageList &b)
    {
        return a.paths == b.paths && a.titles == b.titles;
    }
};

// What a search looks at and how the listing is sorted (the window's Tag).
enum SearchMode : int { FullText = 0, Titles = 1, TitleLength = 2 };

// The title of the page at path and whether it may be listed (its text holds no
// "NOTFIND"). A page that cannot be read gets its file-name title and counts as listable.
struct PageTitle
{
    QString title;
    bool searchable = true;
    bool readable = true;
};
PageTitle ReadPageTitle(const QString &path);

// Called from the reading threads with each title read, for a progress display.
using ListingProgress = std::function<void(const QString &title)>;

struct ListingResult
{
    PageList pages;     // in walk order, not yet sorted
    int unreadable = 0; // pages listed under their file-name title
    // Where the cache's folder watches can tell that nothing changed since: every folder
    // read (its watch id and the moment before its pages were read). watched is false when
    // a folder or a page is not watched; only reading again can tell then.
    bool watched = false;
    std::vector<std::pair<int, quint64>> folders;
};

// Whether, by the cache's folder watches, the pages of a listing made with that cache may
// have changed (added, removed, written) since it was made. Call it while no listing or
// search runs.
bool mayHaveChanged(const ListingResult &listing, PageCache &cache);

// ZENBU: lists every page of the works folder and its sub-folders (names containing ".htm",
// not beginning with "_", without "NOTFIND"), reading the files in parallel and keeping
// what was read in cache; unchanged files are taken from the cache. Sets listedFolder
// to the works folder with a trailing "/". A folder reached twice (through links) is
// walked once.
// While *idle holds true the reading runs only when the machine is otherwise idle.
ListingResult listWorksFolder(const QString &worksFolder, PageCache &cache, QString &listedFolder,
                              const ListingProgress &progress = {},
                              const std::atomic<bool> *idle = nullptr);

// Sorts by title (modes FullText and Titles) or by the Shift_JIS width of the title part
// before "#" (TitleLength), ascending; equal keys keep their order.
void SortPages(PageList &pages, int mode);

} // namespace norvix::search
