// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/pagecache.h"

#include "navigation/pagetitle.h"
#include "platform/sjistext.h"
#include "search/pagebytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace norvix::search {

namespace {

FileStamp stampOf(const struct stat &st)
{
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Plain POSIX reads into a buffer each thread keeps: with tens of thousands of small pages
// the per-file cost of QFile (its engine, buffers and extra stat calls) is larger than the
// read itself.
bool readWhole(const QByteArray &path, FileStamp *stamp, bool *oneLink, std::vector<char> &bytes)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    *stamp = stampOf(st);
    *oneLink = st.st_nlink == 1;
    bytes.resize(size_t(st.st_size) + 1);
    size_t got = 0;
    while (true) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + 4096); // the file grew while being read
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        got += size_t(n);
        if (got == size_t(st.st_size))
            break; // all the file had when it was opened; its stamp tells a later change
    }
    ::close(fd);
    bytes.resize(got);
    return true;
}

// Page texts are stored a large block at a time per thread. Thousands of separate
// allocations from many threads make the heaps grow in small steps, and every step
// locks the memory map that all the other threads' page faults need.
class TextBlock
{
public:
    static constexpr qsizetype kSize = 4 * 1024 * 1024;
    explicit TextBlock(qsizetype size) : m_data(new char[size_t(size)]), m_size(size) {}
    char *free() { return m_data.get() + m_used; }
    qsizetype room() const { return m_size - m_used; }
    void commit(qsizetype n) { m_used += n; }

private:
    std::unique_ptr<char[]> m_data;
    qsizetype m_size = 0;
    qsizetype m_used = 0;
};

std::shared_ptr<TextBlock> blockWithRoom(qsizetype n)
{
    thread_local std::shared_ptr<TextBlock> current;
    if (!current || current->room() < n)
        current = std::make_shared<TextBlock>(std::max(n, TextBlock::kSize));
    return current;
}

} // namespace

namespace {
quint64 newWatcher()
{
    static std::atomic<quint64> watchers{0};
    return ++watchers;
}
} // namespace

PageCache::PageCache()
    : m_changes(std::make_unique<platform::FolderChanges>()), m_watcher(newWatcher())
{
}

void PageCache::setRoot(const QString &worksFolder)
{
    if (worksFolder == m_root)
        return;
    clear();
    m_root = worksFolder;
    m_changes = std::make_unique<platform::FolderChanges>();
    m_watcher = newWatcher(); // records read before answer from their stamps
}

WatchPoint PageCache::watchPoint(const QByteArray &nativeFolder, dev_t device, ino_t inode)
{
    const int folder = m_changes->watch(nativeFolder, device, inode);
    if (folder < 0)
        return {};
    return {m_watcher, folder, m_changes->now()};
}

PageCache::Freshness PageCache::freshness(const PageRecord &record) const
{
    if (record.watch.watcher == m_watcher) {
        const QByteArrayView path = record.nativePath;
        const QByteArrayView name = path.sliced(path.lastIndexOf('/') + 1);
        if (!m_changes->changedSince(record.watch.folder, name, record.watch.moment))
            return Freshness::Unchanged;
    }
    struct stat st;
    if (::stat(record.nativePath.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        stampOf(st) != record.stamp)
        return Freshness::Changed;
    // A file that has gained a hard link is read again, and so loses its watch point:
    // writes through the other name are not reported here.
    if (record.watch.watcher != 0 && st.st_nlink != 1)
        return Freshness::Changed;
    return Freshness::SameStamp;
}

const QHash<QString, PageRecordPtr> &PageCache::index() const
{
    if (!m_indexed.load(std::memory_order_acquire)) {
        const std::lock_guard lock(m_indexing);
        if (!m_indexed.load(std::memory_order_relaxed)) {
            m_index.reserve(m_listedPaths.size() + qsizetype(m_unlisted.size()));
            for (qsizetype i = 0; i < m_listedPaths.size(); ++i)
                m_index.insert(m_listedPaths.at(i), m_listedRecords.at(i));
            for (const auto &[path, record] : m_unlisted)
                m_index.insert(path, record);
            m_listedPaths = {};
            m_listedRecords = {};
            m_unlisted = {};
            m_indexed.store(true, std::memory_order_release);
        }
    }
    return m_index;
}

PageRecordPtr withWatchPoint(const PageRecordPtr &record, const WatchPoint &watch)
{
    if (record->watch.watcher == 0 || watch.watcher == 0)
        return record;
    auto renewed = std::make_shared<PageRecord>(*record);
    renewed->watch = watch;
    return renewed;
}

PageRecordPtr readPageRecord(QByteArray nativePath, QStringView fileName, const WatchPoint &watch)
{
    auto record = std::make_shared<PageRecord>();
    thread_local std::vector<char> bytes;
    record->nativePath = std::move(nativePath);
    bool oneLink = false;
    if (!readWhole(record->nativePath, &record->stamp, &oneLink, bytes)) {
        record->title = navigation::titleFromFileName(platform::asciiLower(fileName));
        record->sortKey = titleSortKey(record->title);
        return record;
    }
    record->readable = true;
    // Notifications name the folder a file was written through: one with other hard links
    // may change unseen.
    if (oneLink)
        record->watch = watch;
    PageFacts facts = digestPage(QByteArrayView(bytes.data(), qsizetype(bytes.size())), fileName);
    record->title = std::move(facts.title);
    record->searchable = facts.searchable;
    record->form = facts.form;
    record->sortKey = titleSortKey(record->title);
    // Copied out of the read buffer rather than read into the block: a first touch of fresh
    // memory costs more inside the read call than in a plain copy.
    const std::shared_ptr<TextBlock> block = blockWithRoom(facts.text.size());
    std::memcpy(block->free(), facts.text.data(), size_t(facts.text.size()));
    record->text = QByteArrayView(block->free(), facts.text.size());
    block->commit(facts.text.size());
    record->storage = block;
    return record;
}

} // namespace norvix::search
