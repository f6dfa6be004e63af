// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/pagelisting.h"

#include "platform/bookwalk.h"
#include "platform/filelock.h"
#include "platform/folderreading.h"
#include "platform/sjistext.h"
#include "search/pagebytes.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;
namespace pf = norvix::platform;

namespace norvix::search {

namespace {

// The name rule on the name's bytes: "l" appended, it contains ".html" (so .htm, .html and
// names such as x.html.bak), and it does not begin with "_"; letters compared in small
// letters.
bool isListedName(const char *name)
{
    if (name[0] == '_' || pf::FileLock::isLockFileName(name))
        return false; // a page's lock file holds the page's name
    QByteArray lower(name);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return lower.contains(".html") || lower.endsWith(".htm");
}

// What the listing keeps of a page beside the walk's entry for it. Pages, once read: what
// was read, the path from the works folder (by the route the folder was found through) and
// the record's flags, kept here where a pass over all pages finds them side by side.
struct PageRead
{
    QString text; // the name decoded
    PageRecordPtr record;
    QString relativePath;
    QString title;
    bool readable = false;
    bool searchable = false;
};

struct ListingFolder final : pf::BookFolder
{
    WatchPoint watch;            // taken before the folder is listed
    std::vector<PageRead> reads; // beside items
};

// What reading a folder's pages needs: the records of the last listing by file, to keep
// those whose file has not changed.
struct ReadContext
{
    PageCache *cache = nullptr;
    QHash<QByteArray, PageRecordPtr> previous;
    const ListingProgress *progress = nullptr;
};

QString joined(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

// Reads one page, or takes its record from the last listing when its file has not changed.
void readPage(const ListingFolder &folder, size_t i, PageRead &entry, const ReadContext &context)
{
    const pf::FolderItem &item = folder.items[i];
    QByteArray path = folder.path + '/' + item.name;
    // A link's file changes where its own folder is, which may not be watched.
    const WatchPoint watch = item.throughLink ? WatchPoint() : folder.watch;
    const PageRecordPtr old = context.previous.isEmpty() ? nullptr : context.previous.value(path);
    if (old && old->readable) {
        switch (context.cache->freshness(*old)) {
        case PageCache::Freshness::Unchanged:
            entry.record = old;
            break;
        case PageCache::Freshness::SameStamp:
            entry.record = withWatchPoint(old, watch);
            break;
        case PageCache::Freshness::Changed:
            break;
        }
    }
    if (!entry.record)
        entry.record = readPageRecord(std::move(path), entry.text, watch);
    entry.relativePath = joined(folder.relative, entry.text);
    entry.title = entry.record->title;
    entry.readable = entry.record->readable;
    entry.searchable = entry.record->searchable;
    if (*context.progress)
        (*context.progress)(entry.record->title);
}

// The book's walk, each folder's pages read as soon as the folder is listed: folders and
// pages are read as tasks, so reading pages starts with the first folder.
class ListingWalk final : public pf::BookWalk
{
public:
    explicit ListingWalk(const ReadContext &context)
        : BookWalk({isListedName, false, false, false}), m_context(context)
    {
    }

private:
    static constexpr size_t kPagesPerTask = 16;

    pf::BookFolder &newFolder() override { return m_folders.emplace_back(); }

    // The watch starts before the listing, so a page saved while the folder is read is
    // either listed or seen as a change.
    void aboutToRead(pf::BookFolder &read) override
    {
        auto &folder = static_cast<ListingFolder &>(read);
        folder.watch = m_context.cache->watchPoint(folder.path, folder.id.first, folder.id.second);
    }

    void folderRead(pf::BookFolder &read) override
    {
        auto &folder = static_cast<ListingFolder &>(read);
        if (!folder.listed)
            folder.watch = WatchPoint();
        folder.reads.resize(folder.items.size());
        std::vector<size_t> pages;
        for (size_t i = 0; i < folder.items.size(); ++i)
            if (!folder.items[i].isFolder) {
                folder.reads[i].text = QFile::decodeName(folder.items[i].name);
                pages.push_back(i);
            }
        for (size_t from = 0; from < pages.size(); from += kPagesPerTask) {
            const size_t to = std::min(pages.size(), from + kPagesPerTask);
            auto readRun = [this, &folder,
                            chunk = std::vector<size_t>(pages.begin() + from, pages.begin() + to)] {
                for (const size_t i : chunk)
                    readPage(folder, i, folder.reads[i], m_context);
            };
            if (to == pages.size())
                readRun(); // the last part in this task
            else
                crew()->post(std::move(readRun));
        }
    }

    const ReadContext &m_context;
    std::deque<ListingFolder> m_folders; // keeps its elements where they are as it grows
};

struct Placed
{
    ListingFolder *folder;
    PageRead *entry;
};

// The pages in walk order. A folder found by another route (through a link) gets its
// pages' paths made again.
std::vector<Placed> walkOrder(const ListingWalk &walk, ListingResult &result)
{
    result.watched = true;
    std::vector<Placed> places;
    walk.inWalkOrder(
        [&](pf::BookFolder &read, const QString &relative) {
            auto &folder = static_cast<ListingFolder &>(read);
            if (!folder.listed)
                return;
            if (folder.watch.watcher == 0)
                result.watched = false;
            else
                result.folders.emplace_back(folder.watch.folder, folder.watch.moment);
            if (folder.relative == relative)
                return;
            folder.relative = relative;
            for (size_t i = 0; i < folder.items.size(); ++i)
                if (!folder.items[i].isFolder)
                    folder.reads[i].relativePath = joined(relative, folder.reads[i].text);
        },
        [&places](pf::BookFolder &read, size_t i) {
            auto &folder = static_cast<ListingFolder &>(read);
            places.push_back({&folder, &folder.reads[i]});
        });
    return places;
}

} // namespace

PageTitle ReadPageTitle(const QString &path)
{
    const int slash = int(path.lastIndexOf(u'/'));
    const PageRecordPtr record =
        readPageRecord(QFile::encodeName(path), QStringView(path).sliced(slash + 1));
    return {record->title, record->searchable, record->readable};
}

bool mayHaveChanged(const ListingResult &listing, PageCache &cache)
{
    if (!listing.watched)
        return true;
    cache.changes().collect();
    for (const auto &[folder, moment] : listing.folders)
        if (cache.changes().anyChangeSince(folder, moment))
            return true;
    return false;
}

ListingResult listWorksFolder(const QString &worksFolder, PageCache &cache, QString &listedFolder,
                              const ListingProgress &progress, const std::atomic<bool> *idle)
{
    QString root = QDir::cleanPath(worksFolder);
    listedFolder = root + u'/';
    cache.setRoot(root);

    // Opened here: the reading threads' own descriptor tables would keep it to themselves.
    cache.changes().open();
    ReadContext context;
    context.cache = &cache;
    context.progress = &progress;
    if (cache.count() > 0) {
        cache.changes().collect();
        context.previous.reserve(cache.count());
        cache.forEach([&context](const PageRecordPtr &record) {
            context.previous.insert(record->nativePath, record);
        });
    }
    ListingResult result;
    auto walk = std::make_unique<ListingWalk>(context);
    {
        pf::ReadingThreads crew(std::max(1, QThread::idealThreadCount()), idle);
        if (!walk->walk(QFile::encodeName(root), crew)) {
            cache.clear();
            return result;
        }
    }
    // not const: blockingMap would copy it
    std::vector<Placed> places = walkOrder(*walk, result);

    std::vector<qsizetype> slot(places.size(), -1); // place in the listing, -1 when not listed
    qsizetype listed = 0;
    std::vector<std::pair<QString, PageRecordPtr>> unlisted;
    for (size_t i = 0; i < places.size(); ++i) {
        PageRead &entry = *places[i].entry;
        if (!entry.readable)
            ++result.unreadable;
        if (entry.record->watch.watcher == 0)
            result.watched = false; // a hard-linked page, or one reached through a link
        if (entry.searchable)
            slot[i] = listed++;
        else
            unlisted.emplace_back(entry.relativePath, entry.record);
    }
    result.pages.paths.resize(listed);
    result.pages.titles.resize(listed);
    result.pages.records.resize(listed);
    QString *paths = result.pages.paths.data();
    QString *titles = result.pages.titles.data();
    PageRecordPtr *records = result.pages.records.data();
    QtConcurrent::blockingMap(places, [&](const Placed &place) {
        if (const qsizetype at = slot[size_t(&place - places.data())]; at >= 0) {
            PageRead &entry = *place.entry;
            paths[at] = std::move(entry.relativePath);
            titles[at] = std::move(entry.title);
            records[at] = std::move(entry.record);
        }
    });
    cache.replaceAll(result.pages.paths, result.pages.records, std::move(unlisted));
    // Thousands of small pieces: freed while the caller goes on.
    QThreadPool::globalInstance()->start([walk = std::shared_ptr<ListingWalk>(std::move(walk))] {});
    return result;
}

void SortPages(PageList &pages, int mode)
{
    // Small entries sorted in place, each with its key's first bytes beside it (walking
    // from an index to keys spread over the heap costs more than the comparing); the index
    // breaks ties, so equal keys keep their order. Listed pages bring their title keys.
    struct Order
    {
        quint64 prefix[2] = {}; // the key's first bytes, big end first; or the width
        int index = 0;
    };
    const qsizetype n = pages.size();
    std::vector<Order> order(static_cast<size_t>(n));
    std::vector<QByteArrayView> keys(mode < TitleLength ? size_t(n) : 0);
    const bool withRecords = pages.records.size() == n;
    // Keys of pages that brought none (lists made by hand), kept apart: a vector beside
    // the keys would be fresh memory to touch for every page.
    std::mutex making;
    std::deque<QByteArray> made;
    QtConcurrent::blockingMap(order, [&](Order &o) {
        o.index = int(&o - order.data());
        const QString &title = pages.titles.at(o.index);
        if (mode < TitleLength) {
            const PageRecord *record = withRecords ? pages.records.at(o.index).get() : nullptr;
            QByteArrayView &key = keys[size_t(o.index)];
            if (record &&
                (record->title.constData() == title.constData() || record->title == title)) {
                key = record->sortKey;
            } else {
                QByteArray bytes = titleSortKey(title);
                const std::lock_guard lock(making);
                key = made.emplace_back(std::move(bytes));
            }
            for (qsizetype i = 0; i < 16; ++i)
                o.prefix[i / 8] = (o.prefix[i / 8] << 8) | (i < key.size() ? uchar(key[i]) : 0);
        } else {
            o.prefix[0] = quint64(pf::sjisWidth(QStringView(title).left(
                title.contains(u'#') ? title.indexOf(u'#') : title.size())));
        }
    });
    std::sort(order.begin(), order.end(), [&keys](const Order &x, const Order &y) {
        if (x.prefix[0] != y.prefix[0])
            return x.prefix[0] < y.prefix[0];
        if (x.prefix[1] != y.prefix[1])
            return x.prefix[1] < y.prefix[1];
        if (!keys.empty())
            if (const int c = keys[size_t(x.index)].compare(keys[size_t(y.index)]); c != 0)
                return c < 0;
        return x.index < y.index;
    });
    // Filled in parallel too: each copy touches a string spread somewhere over the heap.
    PageList sorted;
    sorted.paths.resize(n);
    sorted.titles.resize(n);
    sorted.records.resize(n);
    QString *paths = sorted.paths.data();
    QString *titles = sorted.titles.data();
    PageRecordPtr *records = sorted.records.data();
    QtConcurrent::blockingMap(order, [&](const Order &o) {
        const size_t i = size_t(&o - order.data());
        paths[i] = pages.paths.at(o.index);
        titles[i] = pages.titles.at(o.index);
        if (withRecords)
            records[i] = pages.records.at(o.index);
    });
    pages = std::move(sorted);
}

} // namespace norvix::search
