#include "search/pagelisting.h"

#include "platform/sjistext.h"
#include "search/pagetext.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstring>
#include <dirent.h>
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
    QString listedName; // the name in small letters: the file-name title comes from it
    PageRecordPtr cached;
    PageRecordPtr record;
};

bool isListedName(const QString &lowerName)
{
    return !lowerName.startsWith(u'_') && (lowerName + u'l').contains(u".html");
}

class FolderWalk
{
public:
    explicit FolderWalk(QString root) : m_root(std::move(root)) {}

    std::vector<FoundPage> pages;

    void walk(const QString &folder)
    {
        const QString full = folder.isEmpty() ? m_root : m_root + u'/' + folder;
        const QByteArray native = QFile::encodeName(full);
        struct stat st;
        if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return;
        if (!m_visited.insert({st.st_dev, st.st_ino}).second)
            return;
        DIR *dir = ::opendir(native.constData());
        if (!dir)
            return;
        struct Entry
        {
            QString name;
            unsigned char type;
        };
        std::vector<Entry> entries;
        while (const dirent *e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            entries.push_back({QFile::decodeName(e->d_name), e->d_type});
        }
        ::closedir(dir);
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            const int c = a.name.compare(b.name, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a.name < b.name;
        });
        for (const Entry &entry : entries) {
            unsigned char type = entry.type;
            const QString relative = folder.isEmpty() ? entry.name : folder + u'/' + entry.name;
            if (type == DT_LNK || type == DT_UNKNOWN) {
                struct stat target;
                const QByteArray path = QFile::encodeName(m_root + u'/' + relative);
                if (::stat(path.constData(), &target) != 0)
                    continue; // a dangling link is neither file nor folder
                type = S_ISDIR(target.st_mode) ? DT_DIR : S_ISREG(target.st_mode) ? DT_REG : 0;
            }
            if (type == DT_REG) {
                const QString lower = pf::asciiLower(entry.name);
                if (isListedName(lower))
                    pages.push_back({relative, lower, {}, {}});
            } else if (type == DT_DIR) {
                walk(relative);
            }
        }
    }

private:
    QString m_root;
    std::set<std::pair<dev_t, ino_t>> m_visited;
};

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
    QString root = worksFolder;
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    listedFolder = root + u'/';
    cache.setRoot(root);

    FolderWalk walk(root);
    walk.walk(QString());
    for (FoundPage &page : walk.pages)
        page.cached = cache.find(page.relativePath);

    QtConcurrent::blockingMap(walk.pages, [&root, &progress](FoundPage &page) {
        const QString path = root + u'/' + page.relativePath;
        if (page.cached && page.cached->readable) {
            const std::optional<FileStamp> stamp = fileStamp(path);
            if (stamp && *stamp == page.cached->stamp)
                page.record = page.cached;
        }
        if (!page.record)
            page.record = readPageRecord(path, page.listedName);
        if (progress)
            progress(page.record->title);
    });

    ListingResult result;
    QHash<QString, PageRecordPtr> records;
    records.reserve(qsizetype(walk.pages.size()));
    for (FoundPage &page : walk.pages) {
        if (!page.record->readable)
            ++result.unreadable;
        if (page.record->searchable)
            result.pages.append(page.relativePath, page.record->title);
        records.insert(page.relativePath, std::move(page.record));
    }
    cache.replaceAll(std::move(records));
    return result;
}

void SortPages(PageList &pages, int mode)
{
    struct Keyed
    {
        QByteArray key;
        int width = 0;
        qsizetype index = 0;
    };
    std::vector<Keyed> keyed(size_t(pages.size()));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        Keyed &k = keyed[size_t(i)];
        k.index = i;
        const QString &title = pages.titles.at(i);
        if (mode < TitleLength)
            k.key = titleSortKey(title);
        else
            k.width = pf::sjisWidth(QStringView(title).left(
                title.contains(u'#') ? title.indexOf(u'#') : title.size()));
    }
    if (mode < TitleLength)
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
    else
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const Keyed &a, const Keyed &b) { return a.width < b.width; });
    PageList sorted;
    sorted.paths.reserve(pages.size());
    sorted.titles.reserve(pages.size());
    for (const Keyed &k : keyed)
        sorted.append(pages.paths.at(k.index), pages.titles.at(k.index));
    pages = std::move(sorted);
}

} // namespace norvix::search
