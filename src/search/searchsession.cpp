// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/searchsession.h"

#include "navigation/textconversions.h"
#include "platform/filesystems.h"
#include "platform/folderreading.h"

using namespace Qt::Literals::StringLiterals;

namespace norvix::search {

namespace {
// Stops at one character, so the root "/" stays as it is, while "/works//" becomes "/works".
// Folders are compared as strings in isCurrent, so each one is stored in this form.
QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}
} // namespace

// The reading thread uses this object's cache and state, and destroying a joinable std::thread
// ends the program, so the thread is joined before any member goes away.
SearchSession::~SearchSession()
{
    waitForReadAhead();
}

void SearchSession::waitForReadAhead()
{
    if (!m_ahead.thread.joinable())
        return;
    // The reader was handed a pointer to this flag, so clearing it before the join takes effect
    // while the listing is still being read.
    m_ahead.idle = false;
    m_ahead.thread.join();
    // Touched only after the join, so the worker can no longer be writing it.
    m_listed = std::move(m_ahead.listed);
    const std::lock_guard lock(m_ahead.progressMutex);
    // Dropped so that a later read ahead does not call back into an opening that has already
    // returned.
    m_ahead.progress = {};
}

bool SearchSession::isCurrent(const Listed &listed, const QString &worksFolder, quint64 resets)
{
    return listed.resets == resets && listed.worksFolder == worksFolder &&
           !mayHaveChanged(listed.result, m_cache);
}

void SearchSession::readAhead(const QString &worksFolder, quint64 resets)
{
    if (readingAhead())
        return;
    // Moves its listing into m_listed for the check below, and frees the thread object: assigning
    // to a joinable std::thread would end the program.
    waitForReadAhead(); // one that has finished
    const QString root = withoutTrailingSlash(worksFolder);
    if (m_listed && isCurrent(*m_listed, root, resets))
        return;
    // Both flags still hold the values of the previous run and must be reset before the new thread
    // starts.
    m_ahead.done = false;
    m_ahead.idle = true;
    m_ahead.thread = std::thread([this, root, resets] {
        platform::setThreadIdle(true);
        Listed listed;
        listed.worksFolder = root;
        listed.resets = resets;
        const ListingProgress report = [this](const QString &title) {
            // The callback runs outside the opening thread, which is blocked in the join by then,
            // so it must not wait for that thread.
            const std::lock_guard lock(m_ahead.progressMutex);
            if (m_ahead.progress)
                m_ahead.progress(title);
        };
        listed.result = listWorksFolder(root, m_cache, listed.key, report, &m_ahead.idle);
        // Sorted here too, as the window sorts it for a search of the text or the titles.
        listed.byTitle = listed.result.pages;
        SortPages(listed.byTitle, FullText);
        m_ahead.listed = std::move(listed);
        m_ahead.done = true;
    });
}

SearchSession::Activation SearchSession::openListing(const QString &worksFolder,
                                                     const QString &levelFolder,
                                                     QString &ListedFolder, const QString &boxText,
                                                     const ListingProgress &progress,
                                                     const std::function<void()> &sorting,
                                                     quint64 resets)
{
    Activation activation;
    m_worksFolder = withoutTrailingSlash(worksFolder);
    lastSearchText = boxText;
    listing.clear();
    if (m_ahead.thread.joinable()) {
        {
            const std::lock_guard lock(m_ahead.progressMutex);
            m_ahead.progress = progress;
        }
        // From here m_listed may hold the listing read ahead; isCurrent below still rejects it if
        // it was for another folder or an older reset count.
        waitForReadAhead();
    }
    // On a file server other machines add, edit and delete pages without resetting the key:
    // the listing is read again there (unchanged pages still come from the cache), and the
    // folder watches cannot vouch for a listing read before.
    const bool network = platform::isNetworkFileSystem(m_worksFolder);
    bool sorted = false;
    if (ListedFolder != levelFolder || network) {
        if (m_listed && !network && isCurrent(*m_listed, m_worksFolder, resets)) {
            ListedFolder = m_listed->key;
            // byTitle is filled only by a read ahead; after a listing read by an opening it is
            // empty, and the sort below is needed.
            sorted = mode < TitleLength && !m_listed->byTitle.isEmpty();
        } else {
            Listed read;
            read.worksFolder = m_worksFolder;
            read.resets = resets;
            read.result = listWorksFolder(m_worksFolder, m_cache, ListedFolder, progress);
            read.key = ListedFolder;
            m_listed = std::move(read);
        }
        fullListing = m_listed->result.pages;
        listing = sorted ? m_listed->byTitle : fullListing;
        activation.listed = true;
        activation.unreadable = m_listed->result.unreadable;
    } else {
        // fullListing is in walk order, so this path sorts again, which also picks up a changed
        // mode.
        listing = fullListing;
    }
    if (!listing.isEmpty() && !sorted) {
        if (sorting)
            sorting();
        SortPages(listing, mode);
    }
    // Searches narrow Hits, so it starts as the whole listing.
    Hits = listing;
    if (mode == Titles)
        activation.search = search(boxText, Titles);
    return activation;
}

SearchOutcome SearchSession::search(const QString &boxText, int searchMode)
{
    waitForReadAhead(); // it shares the cache
    lastSearchText = boxText;
    mode = searchMode;
    // Kept for undo, which goes back one search only: the next search overwrites it.
    listing = Hits;
    SearchOutcome outcome = SearchWords(Hits, boxText, mode, m_worksFolder, m_cache);
    Hits = outcome.hits;
    return outcome;
}

QString SearchSession::undo()
{
    Hits = listing;
    return lastSearchText;
}

std::optional<navigation::Level> SearchSession::tagLevel() const
{
    if (Hits.isEmpty())
        return std::nullopt;
    navigation::Level level;
    level.pages = Hits.paths;
    level.titles = Hits.titles;
    level.index = 0;
    // The slash was stripped when the folder was stored and is put back here.
    level.folder = m_worksFolder + u'/';
    return level;
}

PreviewTarget previewTarget(const QString &entry, const QString &worksFolder)
{
    if (entry.contains(u"http://"))
        return {QString(), entry};
    const QString path = entry.contains(u':') ? navigation::UrlToLocalPath(entry)
                                              : withoutTrailingSlash(worksFolder) + u'/' + entry;
    return {path, (path.startsWith(u'/') ? u"file://"_s : u"file:///"_s) + path};
}

} // namespace norvix::search
