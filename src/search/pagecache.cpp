#include "search/pagecache.h"

#include "navigation/pagetitle.h"
#include "search/pagetext.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvix::search {

namespace {

FileStamp stampOf(const struct stat &st)
{
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Plain POSIX reads: with tens of thousands of small pages the per-file cost of QFile
// (its engine, buffers and extra stat calls) is larger than the read itself.
std::optional<QByteArray> readWhole(const QByteArray &path, FileStamp *stamp)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    *stamp = stampOf(st);
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (true) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + 4096); // the file grew while being read
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

} // namespace

std::optional<FileStamp> fileStamp(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampOf(st);
}

PageRecordPtr readPageRecord(const QString &path, const QString &fileName)
{
    auto record = std::make_shared<PageRecord>();
    const std::optional<QByteArray> bytes = readWhole(QFile::encodeName(path), &record->stamp);
    if (!bytes) {
        record->title = navigation::titleFromFileName(fileName);
        return record;
    }
    record->readable = true;
    PageDigest digest = digestPage(std::move(*bytes), fileName);
    record->title = std::move(digest.title);
    record->searchable = digest.searchable;
    record->folded = std::move(digest.folded);
    return record;
}

} // namespace norvix::search
