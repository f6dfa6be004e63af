#include "search/pagelisting.h"

#include "platform/sjistext.h"
#include "search/pagetext.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;
namespace pf = norvix::platform;

namespace norvix::search {

namespace {

struct FoundPage
{
    QString relativePath;
    PageRecordPtr record;
};

// The name rule on the name's bytes: "l" appended, it contains ".html" (so .htm, .html and
// names such as x.html.bak), and it does not begin with "_"; letters compared in small
// letters.
bool isListedName(const char *name)
{
    if (name[0] == '_')
        return false;
    QByteArray lower(name);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return lower.contains(".html") || lower.endsWith(".htm");
}

using FolderId = std::pair<dev_t, ino_t>;

struct FolderEntry
{
    QByteArray name;
    bool isFolder = false;
    FolderId id{};
    QString text;      // the name decoded
    PageRecordPtr record; // pages: what was read
};

// What reading a folder's pages needs: the records of the last listing by file, to keep
// those whose file has not changed.
struct ReadContext
{
    QHash<QByteArray, PageRecordPtr> previous;
    const ListingProgress *progress = nullptr;
};

struct FolderRead
{
    QByteArray path; // one path that reaches the folder
    FolderId id{};
    bool ok = false;
    std::vector<FolderEntry> entries; // listed pages and folders, sorted by name
};

void readFolder(FolderRead &folder)
{
    DIR *dir = ::opendir(folder.path.constData());
    if (!dir)
        return;
    folder.ok = true;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        unsigned char type = e->d_type;
        const bool candidate = isListedName(e->d_name);
        if (type == DT_REG && !candidate)
            continue;
        if (type != DT_REG && type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN)
            continue;
        FolderEntry entry{QByteArray(e->d_name), false, {}, {}, {}};
        if (type != DT_REG) {
            struct stat st;
            const QByteArray path = folder.path + '/' + entry.name;
            if (::stat(path.constData(), &st) != 0)
                continue; // a dangling link is neither file nor folder
            if (S_ISDIR(st.st_mode)) {
                entry.isFolder = true;
                entry.id = {st.st_dev, st.st_ino};
            } else if (!S_ISREG(st.st_mode) || !candidate) {
                continue;
            }
        }
        folder.entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(folder.entries.begin(), folder.entries.end(),
              [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
    for (FolderEntry &entry : folder.entries)
        entry.text = QFile::decodeName(entry.name);
}

// Reads one page, or takes its record from the last listing when its file has not changed.
void readPage(const QByteArray &folderPath, FolderEntry &entry, const ReadContext &context)
{
    const QByteArray path = folderPath + '/' + entry.name;
    const PageRecordPtr old = context.previous.value(path);
    if (old && old->readable) {
        const std::optional<FileStamp> stamp = fileStamp(path);
        if (stamp && *stamp == old->stamp)
            entry.record = old;
    }
    if (!entry.record)
        // The file-name title comes from the name in small letters.
        entry.record = readPageRecord(QFile::decodeName(path), pf::asciiLower(entry.text));
    if (*context.progress)
        (*context.progress)(entry.record->title);
}

// The walk in three steps: every distinct folder is read once, a level of the tree at a
// time and its folders in parallel; then all pages are read in parallel, a page per task,
// so that no thread waits on a folder with many pages; then the pages are put in walk
// order from what was read, each folder entered once, so the order does not depend on
// which thread read what first.
std::vector<FoundPage> walkWorksFolder(const QString &root, const ReadContext &context)
{
    std::vector<FoundPage> pages;
    const QByteArray rootPath = QFile::encodeName(root);
    struct stat st;
    if (::stat(rootPath.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return pages;
    std::map<FolderId, FolderRead> folders;
    const FolderId rootId{st.st_dev, st.st_ino};
    std::vector<FolderRead> level{{rootPath, rootId, false, {}}};
    std::set<FolderId> queued{rootId};
    while (!level.empty()) {
        QtConcurrent::blockingMap(level, [](FolderRead &f) { readFolder(f); });
        std::vector<FolderRead> next;
        for (FolderRead &folder : level) {
            for (const FolderEntry &entry : folder.entries)
                if (entry.isFolder && queued.insert(entry.id).second)
                    next.push_back({folder.path + '/' + entry.name, entry.id, false, {}});
            const FolderId id = folder.id;
            folders.emplace(id, std::move(folder));
        }
        level = std::move(next);
    }

    struct PageTask
    {
        const QByteArray *folderPath;
        FolderEntry *entry;
    };
    std::vector<PageTask> tasks;
    for (auto &[id, folder] : folders)
        for (FolderEntry &entry : folder.entries)
            if (!entry.isFolder)
                tasks.push_back({&folder.path, &entry});
    QtConcurrent::blockingMap(tasks, [&context](PageTask &task) {
        readPage(*task.folderPath, *task.entry, context);
    });

    // The walk order first, as places of entries; their paths are then made in parallel.
    struct Place
    {
        const QString *folder;
        FolderEntry *entry;
    };
    std::vector<Place> places;
    std::deque<QString> relatives; // keeps its elements where they are as it grows
    std::set<FolderId> entered;
    const std::function<void(const QString &, const FolderId &)> walk =
        [&](const QString &relative, const FolderId &id) {
            if (!entered.insert(id).second)
                return;
            const auto it = folders.find(id);
            if (it == folders.end() || !it->second.ok)
                return; // a folder that cannot be read ends its walk
            for (FolderEntry &entry : it->second.entries) {
                if (entry.isFolder) {
                    relatives.push_back(relative.isEmpty() ? entry.text
                                                           : relative + u'/' + entry.text);
                    walk(relatives.back(), entry.id);
                } else {
                    places.push_back({&relative, &entry});
                }
            }
        };
    const QString top;
    walk(top, rootId);
    pages.resize(places.size());
    QtConcurrent::blockingMap(places, [&](Place &place) {
        FoundPage &page = pages[size_t(&place - places.data())];
        page.relativePath = place.folder->isEmpty() ? place.entry->text
                                                    : *place.folder + u'/' + place.entry->text;
        page.record = std::move(place.entry->record); // each entry is placed once
    });
    return pages;
}

} // namespace

PageTitle ReadPageTitle(const QString &path)
{
    const int slash = int(path.lastIndexOf(u'/'));
    const PageRecordPtr record = readPageRecord(path, pf::asciiLower(path.mid(slash + 1)));
    return {record->title, record->searchable, record->readable};
}

ListingResult ZENBU(const QString &worksFolder, PageCache &cache, QString &listedFolder,
                    const ListingProgress &progress)
{
    QString root = QDir::cleanPath(worksFolder);
    listedFolder = root + u'/';
    cache.setRoot(root);

    ReadContext context;
    context.progress = &progress;
    context.previous.reserve(cache.count());
    cache.forEach([&context](const PageRecordPtr &record) {
        context.previous.insert(record->nativePath, record);
    });
    std::vector<FoundPage> found = walkWorksFolder(root, context);

    ListingResult result;
    std::vector<qsizetype> slot(found.size()); // place in the listing, -1 when not listed
    qsizetype listed = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        if (!found[i].record->readable)
            ++result.unreadable;
        slot[i] = found[i].record->searchable ? listed++ : -1;
    }
    result.pages.paths.resize(listed);
    result.pages.titles.resize(listed);
    QString *paths = result.pages.paths.data();
    QString *titles = result.pages.titles.data();
    QtConcurrent::blockingMap(found, [&](FoundPage &page) {
        if (const qsizetype at = slot[size_t(&page - found.data())]; at >= 0) {
            paths[at] = page.relativePath;
            titles[at] = page.record->title;
        }
    });
    QHash<QString, PageRecordPtr> records;
    records.reserve(qsizetype(found.size()));
    for (FoundPage &page : found)
        records.insert(page.relativePath, std::move(page.record));
    cache.replaceAll(std::move(records));
    return result;
}

void SortPages(PageList &pages, int mode)
{
    // Keys sorted in place with their first bytes beside them (walking from an index to
    // keys spread over the heap costs more than the comparing); the index breaks ties, so
    // equal keys keep their order.
    struct Key
    {
        quint64 prefix[2] = {}; // the key's first bytes, big end first
        int index = 0;
        int width = 0;
        QByteArray bytes;
    };
    std::vector<Key> keys(size_t(pages.size()));
    QtConcurrent::blockingMap(keys, [&](Key &k) {
        k.index = int(&k - keys.data());
        const QString &title = pages.titles.at(k.index);
        if (mode < TitleLength) {
            k.bytes = titleSortKey(title);
            for (qsizetype i = 0; i < 16; ++i)
                k.prefix[i / 8] = (k.prefix[i / 8] << 8) | (i < k.bytes.size() ? uchar(k.bytes[i]) : 0);
        } else {
            k.width = pf::sjisWidth(QStringView(title).left(
                title.contains(u'#') ? title.indexOf(u'#') : title.size()));
        }
    });
    if (mode < TitleLength)
        std::sort(keys.begin(), keys.end(), [](const Key &x, const Key &y) {
            if (x.prefix[0] != y.prefix[0])
                return x.prefix[0] < y.prefix[0];
            if (x.prefix[1] != y.prefix[1])
                return x.prefix[1] < y.prefix[1];
            if (const int c = x.bytes.compare(y.bytes); c != 0)
                return c < 0;
            return x.index < y.index;
        });
    else
        std::sort(keys.begin(), keys.end(), [](const Key &x, const Key &y) {
            return x.width != y.width ? x.width < y.width : x.index < y.index;
        });
    // Filled in parallel too: each copy touches a string spread somewhere over the heap.
    PageList sorted;
    sorted.paths.resize(pages.size());
    sorted.titles.resize(pages.size());
    QString *paths = sorted.paths.data();
    QString *titles = sorted.titles.data();
    QtConcurrent::blockingMap(keys, [&](Key &k) {
        const size_t i = size_t(&k - keys.data());
        paths[i] = pages.paths.at(k.index);
        titles[i] = pages.titles.at(k.index);
    });
    pages = std::move(sorted);
}

} // namespace norvix::search
