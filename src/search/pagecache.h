// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/folderchanges.h"
#include "search/pagebytes.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace norvix::search {

// Size and modification time of a file: a page whose stamp changed is read again.
struct FileStamp
{
    qint64 size = -1;
    qint64 mtimeNs = 0;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// Where change notifications can tell whether a file changed after it was read: the
// watcher (a PageCache's), the file's folder as that watcher knows it, and the watcher's
// moment taken before the file was read.
struct WatchPoint
{
    quint64 watcher = 0; // 0: none, the file's stamp tells
    int folder = -1;
    quint64 moment = 0;
};

// One page as last read: what the listing takes from it and its text for searching.
struct PageRecord
{
    FileStamp stamp;
    QByteArray nativePath; // the file, as the system names it
    WatchPoint watch;      // none for a file with further hard links
    bool readable = false;
    QString title;          // the listing's title (file-name title when unreadable)
    bool searchable = true; // the text holds no "NOTFIND"
    TextForm form = TextForm::Utf8;
    QByteArray sortKey;  // titleSortKey of the title, made while reading in parallel
    QByteArrayView text; // undecoded (see PageFacts), held by storage
    std::shared_ptr<const void> storage;
};
using PageRecordPtr = std::shared_ptr<const PageRecord>;

// Reads and digests the page at nativePath; fileName is its file's name, which the
// file-name title is made from (in small letters). Safe to call from any thread.
PageRecordPtr readPageRecord(QByteArray nativePath, QStringView fileName,
                             const WatchPoint &watch = {});
// The record, to be told changed from a later moment on: its file was found as it was read.
// A record without a watch point stays as it is.
PageRecordPtr withWatchPoint(const PageRecordPtr &record, const WatchPoint &watch);

// What was read of each page, by path relative to the works folder. A listing hands its
// records over in one piece; the index by path is made when first asked for, as most
// lookups go through the records the page lists carry. Parallel readers may look records
// up while nothing stores.
class PageCache final
{
public:
    PageCache();

    // The watcher of the folders read, and what it says of a record's file.
    platform::FolderChanges &changes() { return *m_changes; }
    quint64 watcher() const { return m_watcher; }
    // Where a file of the folder is about to be read (the folder watched first); device and
    // inode from the caller's own look at the folder.
    WatchPoint watchPoint(const QByteArray &nativeFolder, dev_t device, ino_t inode);
    enum class Freshness {
        Unchanged, // notifications say so
        SameStamp, // notifications could not tell; the file's stamp is the one read
        Changed,   // or unreadable now
    };
    // Between changes().collect() calls; safe from many threads. What notifications cannot
    // tell goes unseen where they vouch for a file: a hard link made to it after it was read
    // (and writes through that name), and writes through a shared memory map.
    Freshness freshness(const PageRecord &record) const;

    PageRecordPtr find(const QString &relativePath) const { return index().value(relativePath); }
    void store(const QString &relativePath, PageRecordPtr record)
    {
        index();
        m_index.insert(relativePath, std::move(record));
    }
    // Everything a listing read: the listed pages (paths and records, line for line) and
    // the pages it read but did not list.
    void replaceAll(QStringList paths, QList<PageRecordPtr> records,
                    std::vector<std::pair<QString, PageRecordPtr>> unlisted)
    {
        const std::lock_guard lock(m_indexing);
        m_listedPaths = std::move(paths);
        m_listedRecords = std::move(records);
        m_unlisted = std::move(unlisted);
        m_index.clear();
        m_indexed = m_listedPaths.isEmpty() && m_unlisted.empty();
    }
    // The works folder the records belong to; another folder starts afresh, watching
    // included.
    void setRoot(const QString &worksFolder);
    void clear() { replaceAll({}, {}, {}); }
    qsizetype count() const
    {
        return m_indexed.load(std::memory_order_acquire)
                   ? m_index.size()
                   : m_listedPaths.size() + qsizetype(m_unlisted.size());
    }
    template <typename F> void forEach(F f) const
    {
        if (m_indexed.load(std::memory_order_acquire)) {
            for (const PageRecordPtr &record : m_index)
                f(record);
        } else {
            for (const PageRecordPtr &record : m_listedRecords)
                f(record);
            for (const auto &[path, record] : m_unlisted)
                f(record);
        }
    }

private:
    const QHash<QString, PageRecordPtr> &index() const;

    QString m_root;
    std::unique_ptr<platform::FolderChanges> m_changes; // a new one for another folder
    quint64 m_watcher = 0;
    // Until indexed:
    mutable QStringList m_listedPaths;
    mutable QList<PageRecordPtr> m_listedRecords;
    mutable std::vector<std::pair<QString, PageRecordPtr>> m_unlisted;
    mutable QHash<QString, PageRecordPtr> m_index;
    mutable std::atomic<bool> m_indexed{true};
    mutable std::mutex m_indexing;
};

} // namespace norvix::search
