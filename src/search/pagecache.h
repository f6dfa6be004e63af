#pragma once

#include "search/pagetext.h"

#include "search/pagetext.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace norvix::search {

// Size and modification time of a file: a page whose stamp changed is read again.
struct FileStamp
{
    qint64 size = -1;
    qint64 mtimeNs = 0;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

std::optional<FileStamp> fileStamp(const QString &path);
std::optional<FileStamp> fileStamp(const QByteArray &nativePath);

// One page as last read: what the listing takes from it and its text for searching.
struct PageRecord
{
    FileStamp stamp;
    QByteArray nativePath; // the file, as the system names it
    bool readable = false;
    QString title;          // the listing's title (file-name title when unreadable)
    bool searchable = true; // the text holds no "NOTFIND"
    TextForm form = TextForm::Utf8;
    QByteArrayView text; // undecoded (see PageFacts), held by storage
    std::shared_ptr<const void> storage;
};
using PageRecordPtr = std::shared_ptr<const PageRecord>;

// Reads and digests the page at path; fileName is the name its file-name title comes from.
// Safe to call from any thread.
PageRecordPtr readPageRecord(const QString &path, const QString &fileName);

// What was read of each page, by path relative to the works folder. Parallel readers may
// look records up while nothing stores.
class PageCache final
{
public:
    PageRecordPtr find(const QString &relativePath) const { return m_pages.value(relativePath); }
    void store(const QString &relativePath, PageRecordPtr record)
    {
        m_pages.insert(relativePath, std::move(record));
    }
    void replaceAll(QHash<QString, PageRecordPtr> pages) { m_pages = std::move(pages); }
    // The works folder the records belong to; another folder starts afresh.
    void setRoot(const QString &worksFolder)
    {
        if (worksFolder != m_root)
            m_pages.clear();
        m_root = worksFolder;
    }
    void clear() { m_pages.clear(); }
    qsizetype count() const { return m_pages.size(); }
    template<typename F>
    void forEach(F f) const
    {
        for (const PageRecordPtr &record : m_pages)
            f(record);
    }

private:
    QString m_root;
    QHash<QString, PageRecordPtr> m_pages;
};

} // namespace norvix::search
