#include "search/pagelisting.h"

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
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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

using pf::FolderId;

struct FolderEntry : pf::FolderItem
{
    QString text; // the name decoded
    // Pages, once read: what was read, the path from the works folder (by the route the
    // folder was found through) and the record's flags, kept here where a pass over all
    // pages finds them side by side.
    PageRecordPtr record;
    QString relativePath;
    QString title;
    bool readable = false;
    bool searchable = false;
};

// What reading a folder's pages needs: the records of the last listing by file, to keep
// those whose file has not changed.
struct ReadContext
{
    PageCache *cache = nullptr;
    QHash<QByteArray, PageRecordPtr> previous;
    const ListingProgress *progress = nullptr;
};

struct FolderRead
{
    QByteArray path;  // one path that reaches the folder
    QString relative; // from the works folder, by the route it was found through
    FolderId id{};
    bool ok = false;
    std::vector<FolderEntry> entries; // listed pages and folders, sorted by name
    WatchPoint watch;                 // taken before its pages are read
};

void readFolder(FolderRead &folder, const QByteArray &realRoot)
{
    std::vector<pf::FolderItem> items;
    if (!pf::readFolder(folder.path, realRoot, isListedName, items))
        return;
    folder.ok = true;
    folder.entries.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        FolderEntry &entry = folder.entries[i];
        static_cast<pf::FolderItem &>(entry) = std::move(items[i]);
        entry.text = QFile::decodeName(entry.name);
    }
}

QString joined(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

// Reads one page, or takes its record from the last listing when its file has not changed.
void readPage(const FolderRead &folder, FolderEntry &entry, const ReadContext &context)
{
    QByteArray path = folder.path + '/' + entry.name;
    // A link's file changes where its own folder is, which may not be watched.
    const WatchPoint watch = entry.throughLink ? WatchPoint() : folder.watch;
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

// Every distinct folder of the works folder read, with its pages.
class FolderWalk final
{
public:
    FolderWalk(const ReadContext &context, const std::atomic<bool> *idle)
        : m_context(context), m_idle(idle)
    {
    }

    // Reads everything under the folder; false when it is not a readable folder.
    bool read(const QByteArray &rootPath, FolderId &rootId)
    {
        const std::optional<FolderId> id = pf::folderIdOf(rootPath);
        if (!id)
            return false;
        rootId = *id;
        m_realRoot = pf::resolvedPath(rootPath);
        // Folders and pages are read as tasks, and a folder's task posts the tasks of its
        // sub-folders and pages, so reading pages starts with the first folder.
        pf::ReadingThreads crew(std::max(1, QThread::idealThreadCount()), m_idle);
        m_crew = &crew;
        post(rootPath, QString(), rootId);
        crew.wait();
        m_crew = nullptr;
        return true;
    }

    FolderRead *find(const FolderId &id)
    {
        const auto it = m_byId.find(id);
        return it == m_byId.end() ? nullptr : it->second;
    }

private:
    static constexpr size_t kPagesPerTask = 16;

    // Called with m_mutex held, or before the crew runs anything.
    void post(QByteArray path, QString relative, const FolderId &id)
    {
        FolderRead &folder = m_folders.emplace_back();
        folder.path = std::move(path);
        folder.relative = std::move(relative);
        folder.id = id;
        m_byId.emplace(id, &folder);
        m_crew->post([this, &folder] { readTree(folder); });
    }

    void readTree(FolderRead &folder)
    {
        readFolder(folder, m_realRoot);
        if (folder.ok)
            folder.watch =
                m_context.cache->watchPoint(folder.path, folder.id.first, folder.id.second);
        std::vector<size_t> pages;
        {
            const std::lock_guard lock(m_mutex);
            for (size_t i = 0; i < folder.entries.size(); ++i) {
                const FolderEntry &entry = folder.entries[i];
                if (!entry.isFolder)
                    pages.push_back(i);
                else if (!m_byId.contains(entry.id))
                    post(folder.path + '/' + entry.name, joined(folder.relative, entry.text),
                         entry.id);
            }
        }
        for (size_t from = 0; from < pages.size(); from += kPagesPerTask) {
            const size_t to = std::min(pages.size(), from + kPagesPerTask);
            auto read = [this, &folder,
                         chunk = std::vector<size_t>(pages.begin() + from, pages.begin() + to)] {
                for (const size_t i : chunk)
                    readPage(folder, folder.entries[i], m_context);
            };
            if (to == pages.size())
                read(); // the last part in this task
            else
                m_crew->post(std::move(read));
        }
    }

    const ReadContext &m_context;
    const std::atomic<bool> *m_idle = nullptr;
    QByteArray m_realRoot; // the works folder with its links resolved
    pf::ReadingThreads *m_crew = nullptr;
    std::mutex m_mutex;
    std::deque<FolderRead> m_folders; // keeps its elements where they are as it grows
    std::map<FolderId, FolderRead *> m_byId;
};

struct Placed
{
    FolderRead *folder;
    FolderEntry *entry;
};

// The pages in walk order: each folder entered once, by the first route in that order, so
// the order does not depend on which thread read what first. A folder found by another
// route (through a link) gets its pages' paths made again.
std::vector<Placed> walkOrder(FolderWalk &walk, const FolderId &rootId, ListingResult &result)
{
    result.watched = true;
    std::vector<Placed> places;
    std::set<FolderId> entered;
    const std::function<void(const QString &, const FolderId &)> enter =
        [&](const QString &relative, const FolderId &id) {
            if (!entered.insert(id).second)
                return;
            FolderRead *folder = walk.find(id);
            if (!folder || !folder->ok)
                return; // a folder that cannot be read ends its walk
            if (folder->watch.watcher == 0)
                result.watched = false;
            else
                result.folders.emplace_back(folder->watch.folder, folder->watch.moment);
            const bool rerouted = folder->relative != relative;
            if (rerouted)
                folder->relative = relative;
            for (FolderEntry &entry : folder->entries) {
                if (entry.isFolder) {
                    enter(joined(relative, entry.text), entry.id);
                } else {
                    if (rerouted)
                        entry.relativePath = joined(relative, entry.text);
                    places.push_back({folder, &entry});
                }
            }
        };
    enter(QString(), rootId);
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
    auto walk = std::make_unique<FolderWalk>(context, idle);
    FolderId rootId;
    if (!walk->read(QFile::encodeName(root), rootId)) {
        cache.clear();
        return result;
    }
    // not const: blockingMap would copy it
    std::vector<Placed> places = walkOrder(*walk, rootId, result);

    std::vector<qsizetype> slot(places.size(), -1); // place in the listing, -1 when not listed
    qsizetype listed = 0;
    std::vector<std::pair<QString, PageRecordPtr>> unlisted;
    for (size_t i = 0; i < places.size(); ++i) {
        FolderEntry &entry = *places[i].entry;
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
            FolderEntry &entry = *place.entry;
            paths[at] = std::move(entry.relativePath);
            titles[at] = std::move(entry.title);
            records[at] = std::move(entry.record);
        }
    });
    cache.replaceAll(result.pages.paths, result.pages.records, std::move(unlisted));
    // Thousands of small pieces: freed while the caller goes on.
    QThreadPool::globalInstance()->start([walk = std::shared_ptr<FolderWalk>(std::move(walk))] {});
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
