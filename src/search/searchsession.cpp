#include "search/searchsession.h"

#include "navigation/textconversions.h"
#include "platform/filesystems.h"

using namespace Qt::Literals::StringLiterals;

namespace norvix::search {

namespace {
QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}
} // namespace

SearchSession::Activation SearchSession::openListing(const QString &worksFolder,
                                                     const QString &levelFolder,
                                                     QString &ListedFolder, const QString &boxText,
                                                     const ListingProgress &progress,
                                                     const std::function<void()> &sorting)
{
    Activation activation;
    m_worksFolder = withoutTrailingSlash(worksFolder);
    lastSearchText = boxText;
    listing.clear();
    // On a file server other machines add, edit and delete pages without resetting the key:
    // the listing is read again there (unchanged pages still come from the cache).
    if (ListedFolder != levelFolder || platform::isNetworkFileSystem(m_worksFolder)) {
        ListingResult read = listWorksFolder(m_worksFolder, m_cache, ListedFolder, progress);
        listing = std::move(read.pages);
        fullListing = listing;
        activation.listed = true;
        activation.unreadable = read.unreadable;
    } else {
        listing = fullListing;
    }
    if (!listing.isEmpty()) {
        if (sorting)
            sorting();
        SortPages(listing, mode);
    }
    Hits = listing;
    if (mode == Titles)
        activation.search = search(boxText, Titles);
    return activation;
}

SearchOutcome SearchSession::search(const QString &boxText, int searchMode)
{
    lastSearchText = boxText;
    mode = searchMode;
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
