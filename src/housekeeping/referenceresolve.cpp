// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/referenceresolve.h"

#include "housekeeping/referencetext.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;
using namespace references_text;

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// What references resolved to during one reading (ReadingCache): pages name the same files
// again and again. A new reading starts a thread's answers afresh.
struct ResolveCache
{
    quint64 reading = 0;
    QHash<QString, std::pair<QString, Resolution>> found;
    QHash<QString, QString> realFolders;
};
std::atomic<quint64> g_readings{0};
thread_local quint64 t_reading = 0; // the reading this thread works for; 0: none
thread_local ResolveCache t_cache;

void lookUp(Reference &ref, const QString &literal, const QString &slashed, bool hasBackslash,
            const QString &book);

} // namespace

void resolve(Reference &ref, const QString &pathText, const QString &base, const QString &book)
{
    QString p =
        decodePercent(ref.noCharacterReferences ? pathText : decodeEntities(pathText)).trimmed();
    if (p.startsWith(u"file:"_s, Qt::CaseInsensitive)) {
        p.remove(0, 5);
        if (p.startsWith(u"//localhost"_s, Qt::CaseInsensitive))
            p.remove(0, 11);
        while (p.startsWith(u"//"_s) || p.startsWith(u"\\\\"_s))
            p.remove(0, 1);
        if (p.size() > 2 && (p.at(0) == u'/' || p.at(0) == u'\\') && isWindowsDrivePath(p.mid(1)))
            p.remove(0, 1);
    }
    if (isWindowsDrivePath(p)) {
        ref.target = p;
        ref.resolution = Resolution::Missing;
        return;
    }
    const bool absolute = p.startsWith(u'/');
    const QString joined = absolute ? p : base + u'/' + p;
    const QString literal = QDir::cleanPath(joined);
    const bool hasBackslash = joined.contains(u'\\');
    const QString slashed =
        hasBackslash ? QDir::cleanPath(QString(joined).replace(u'\\', u'/')) : literal;
    ref.target = slashed;
    if (t_reading == 0) {
        lookUp(ref, literal, slashed, hasBackslash, book);
        return;
    }
    // Most references of a book that name nothing are answered by the kept listing of their
    // folder, as fast as by the answers kept.
    if (pf::listedAsMissing(literal) && (!hasBackslash || pf::listedAsMissing(slashed))) {
        ref.resolution = Resolution::Missing;
        return;
    }
    const QString key = literal + u'\n' + slashed;
    const auto known = t_cache.found.constFind(key);
    if (known != t_cache.found.constEnd()) {
        ref.resolved = known->first;
        ref.resolution = known->second;
        return;
    }
    lookUp(ref, literal, slashed, hasBackslash, book);
    t_cache.found.insert(key, {ref.resolved, ref.resolution});
}

namespace {

// The real folder of a folder of the book: the same unless a folder link leads there. The
// real folders of a reading are kept.
QString realFolder(const QString &folder)
{
    if (t_reading == 0)
        return QFileInfo(folder).canonicalFilePath();
    const auto known = t_cache.realFolders.constFind(folder);
    if (known != t_cache.realFolders.constEnd())
        return *known;
    const QString real = QFileInfo(folder).canonicalFilePath();
    t_cache.realFolders.insert(folder, real);
    return real;
}

// A file of the book reached through a folder link: the real file, under the book's own
// path when the link stays inside it, else where the link leads (outside, never read as
// the book's).
QString throughFolderLinks(const QString &path, const QString &book)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= book.size() || !path.startsWith(book) || path.at(book.size()) != u'/')
        return path; // in the book's own folder, or outside the book
    const QString folder = path.first(slash);
    const QString real = realFolder(folder);
    if (real.isEmpty() || real == folder)
        return path;
    const QString realBook = realFolder(book);
    if (realBook.isEmpty())
        return path;
    const QString name = path.sliced(slash);
    if (real == realBook)
        return book + name;
    if (real.startsWith(realBook) && real.at(realBook.size()) == u'/')
        return book + real.sliced(realBook.size()) + name;
    return real + name;
}

void lookUp(Reference &ref, const QString &literal, const QString &slashed, bool hasBackslash,
            const QString &book)
{
    const auto tryPath = [&ref](const QString &path, Resolution exact, Resolution ignoringCase) {
        if (pf::listedAsMissing(path))
            return false;
        if (exists(path)) {
            ref.resolved = path;
            ref.resolution = exact;
            return true;
        }
        // Within a reading the folder listings are kept (ReadingCache).
        const QString found = pf::resolveIgnoringCase(path);
        if (found != path && exists(found)) {
            ref.resolved = found;
            ref.resolution = ignoringCase;
            return true;
        }
        return false;
    };
    if (tryPath(literal, Resolution::Exact, Resolution::IgnoringCase) ||
        (hasBackslash &&
         tryPath(slashed, Resolution::BackslashAsSlash, Resolution::BackslashIgnoringCase))) {
        ref.resolved = throughFolderLinks(ref.resolved, book);
        return;
    }
    ref.resolution = Resolution::Missing;
}

} // namespace

ReadingCache::ReadingCache() : m_id(++g_readings) {}

ReadingCache::Scope::Scope(ReadingCache &reading) : m_saved(t_reading), m_names(reading.m_names)
{
    t_reading = reading.m_id;
    if (t_cache.reading != reading.m_id) {
        t_cache.found.clear();
        t_cache.realFolders.clear();
        t_cache.reading = reading.m_id;
    }
}

ReadingCache::Scope::~Scope()
{
    t_reading = m_saved;
}

} // namespace norvix::housekeeping
