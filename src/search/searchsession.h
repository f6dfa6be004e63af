// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "navigation/levelstack.h"
#include "search/pagecache.h"
#include "search/pagelisting.h"
#include "search/wordsearch.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace norvix::search {

// Whether the listing read last still stands for the book: every change of the book's
// pages marks it out of date.
struct ListingFreshness
{
    QString listedFolder; // ListedFolder: the folder listed last, "/" at the end
    bool upToDate = false;
    // How often it was marked out of date: a listing read ahead before that is stale.
    quint64 resets = 0;

    void markOutOfDate()
    {
        upToDate = false;
        ++resets;
    }
};

// What the search window keeps between openings: the listing and its cache, the current
// result and the state before the last search. The window shows it; the main window owns
// the listing's cache key (ListedFolder) and hands it in.
class SearchSession final
{
public:
    // The design's names beside them.
    int mode = FullText;    // Tag: what a search looks at and how the listing is sorted
    QString lastSearchText; // LastSearchText
    PageList listing;       // ListBox1/2: as built and sorted; then the state before a search
    PageList fullListing;   // ListBox1bk/2bk: the last full listing, in walk order
    PageList Hits;          // HitPaths/HitTitles: the current result

    struct Activation
    {
        bool listed = false;  // the pages were read again (the cache key did not match)
        int unreadable = 0;   // pages listed under their file-name title
        SearchOutcome search; // the title search of mode Titles
    };
    // FormActivate, what opening the window does: the listing, taken from the last one while the
    // current level is the works folder and nothing reset the key, sorted by the mode;
    // in mode Titles, then the title search with the box text.
    // A listing read ahead (readAhead) or by an earlier opening is taken without reading
    // when the folder watches vouch that nothing changed since it began and the key was not
    // reset since (resets: the times it was reset so far). A listing still being read ahead
    // is waited for, its progress reported, and never read twice.
    Activation openListing(const QString &worksFolder, const QString &levelFolder,
                           QString &ListedFolder, const QString &boxText,
                           const ListingProgress &progress = {},
                           const std::function<void()> &sorting = {}, quint64 resets = 0);

    // Reads the listing in the background on idle threads, unless one is being read or the
    // last one is still current. Call it from the thread that opens the listing, while no
    // listing or search runs.
    void readAhead(const QString &worksFolder, quint64 resets);
    // True while a listing is read ahead.
    bool readingAhead() const { return m_ahead.thread.joinable() && !m_ahead.done.load(); }
    // Until the listing read ahead is done, at full speed.
    void waitForReadAhead();

    // "検索" (FullText) and "LOOK" (Titles): narrows the current result by the box.
    SearchOutcome search(const QString &boxText, int searchMode);
    ~SearchSession();
    // "戻る": the result before the last search; returns the text to put back in the box.
    QString undo();
    // "タグ": the result as a new level whose folder is the works folder; nothing when
    // there are no hits.
    std::optional<navigation::Level> tagLevel() const;

    PageCache &cache() { return m_cache; }
    const QString &worksFolder() const { return m_worksFolder; }

private:
    // The last listing read, with what it takes to tell whether it is still current.
    struct Listed
    {
        ListingResult result;
        PageList byTitle; // sorted by title when read ahead
        QString worksFolder;
        QString key; // the ListedFolder it set
        quint64 resets = 0;
    };
    bool isCurrent(const Listed &listed, const QString &worksFolder, quint64 resets);

    PageCache m_cache;
    QString m_worksFolder;
    std::optional<Listed> m_listed;
    struct Ahead
    {
        std::thread thread;
        std::atomic<bool> done{false};
        std::atomic<bool> idle{true};
        Listed listed;
        // Where its progress goes while an opening waits for it.
        std::mutex progressMutex;
        ListingProgress progress;
    } m_ahead;
};

// The address the preview shows for a result entry, and the local page path it names
// (empty for a web address).
struct PreviewTarget
{
    QString pagePath;
    QString address;
};
PreviewTarget previewTarget(const QString &entry, const QString &worksFolder);

} // namespace norvix::search
