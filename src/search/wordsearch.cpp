// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/wordsearch.h"

#include "platform/sjistext.h"
#include "search/pagebytes.h"

#include <QCoreApplication>
#include <QFile>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <numeric>
#include <vector>

using namespace Qt::Literals::StringLiterals;
namespace pf = norvix::platform;

namespace norvix::search {

// The appended space closes the last word, so "a b" gives "a" and "b". The loop ends at the first
// space found at position 0, so a leading space gives no words and "a", two spaces, "b" gives only
// "a". No word returned is ever empty.
QStringList splitSearchWords(const QString &boxText)
{
    QString text = boxText;
    text.replace(u'\u3000', u' ');
    text.append(u' ');
    QStringList words;
    qsizetype space;
    while ((space = text.indexOf(u' ')) >= 1) {
        words.append(text.left(space));
        text.remove(0, space + 1);
    }
    return words;
}

QString headingSearchText(const QString &title)
{
    QString text = title;
    // Drops everything through the second quotation mark, then cuts at '#' and '?': "p.png" in
    // quotes followed by Title#x leaves Title. With a single mark the second indexOf() is -1, so
    // that step removes nothing.
    if (text.contains(u'"')) {
        text.remove(0, text.indexOf(u'"') + 1);
        text.remove(0, text.indexOf(u'"') + 1);
    }
    if (const qsizetype hash = text.indexOf(u'#'); hash >= 0)
        text.truncate(hash);
    if (const qsizetype question = text.indexOf(u'?'); question >= 0)
        text.truncate(question);
    return text;
}

namespace {

PageList titleMatches(const PageList &pages, const QString &word)
{
    // Both sides go through asciiUpper() before comparing. Titles with nothing left after
    // headingSearchText() are skipped, and records are carried over only when the list has one for
    // every page.
    const QString upperWord = pf::asciiUpper(word);
    PageList hits;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString text = headingSearchText(pages.titles.at(i));
        if (!text.isEmpty() && pf::asciiUpper(text).contains(upperWord))
            hits.append(pages.paths.at(i), pages.titles.at(i),
                        pages.records.size() == pages.size() ? pages.records.at(i)
                                                             : PageRecordPtr());
    }
    return hits;
}

// One per page, filled in by the parallel pass and merged afterwards on the calling thread. Each
// task writes only to its own element, so these need no lock.
struct TextCheck
{
    qsizetype index = 0;
    PageRecordPtr record; // what was searched
    bool fresh = false;   // the file was read again
    bool readable = true;
    bool match = false;
};

// One word over the whole texts. Every file is checked against its cached stamp, so a page
// changed on disk is searched by what it holds now.
PageList textMatches(const PageList &pages, const QString &word, const QString &root,
                     PageCache &cache, QString *error)
{
    const WordMatcher matcher(word);
    std::vector<TextCheck> checks(size_t(pages.size()));
    for (qsizetype i = 0; i < pages.size(); ++i)
        checks[size_t(i)].index = i;

    // Holds the lowest index that could not be read; pages.size() means none.
    std::atomic<qsizetype> firstFailure{pages.size()};
    cache.changes().collect();
    const quint64 moment = cache.changes().now();
    // The parallel tasks go through this const reference and only look records up. Renewed records
    // are stored in the loop after blockingMap() has returned.
    const PageCache &records = cache;
    const bool withRecords = pages.records.size() == pages.size();
    QtConcurrent::blockingMap(checks, [&](TextCheck &check) {
        // Only pages after a known failure are skipped, so one further forward can still lower the
        // mark. A stale value costs no more than a needless read, which is why relaxed order is
        // enough.
        if (check.index > firstFailure.load(std::memory_order_relaxed))
            return; // the search stops at an unreadable page
        const QString &relative = pages.paths.at(check.index);
        // The list's own record, else the cache's (which a search may have renewed).
        using Freshness = PageCache::Freshness;
        PageRecordPtr record = withRecords ? pages.records.at(check.index) : PageRecordPtr();
        Freshness freshness = record ? records.freshness(*record) : Freshness::Changed;
        if (freshness == Freshness::Changed) {
            if (PageRecordPtr cached = records.find(relative); cached && cached != record) {
                record = std::move(cached);
                freshness = records.freshness(*record);
            }
        }
        // Read again with the folder's watch: notifications after this search's moment
        // tell of later changes.
        const WatchPoint watch =
            record && record->watch.watcher == records.watcher()
                ? WatchPoint{record->watch.watcher, record->watch.folder, moment}
                : WatchPoint();
        // A record marked unreadable is always read again, so a page that has become readable
        // since is found.
        if (!record || !record->readable || freshness == Freshness::Changed) {
            // Without a slash this is -1, and slicing from 0 keeps the whole name; "a/b.htm" gives
            // "b.htm".
            const int slash = int(relative.lastIndexOf(u'/'));
            record = readPageRecord(QFile::encodeName(root + u'/' + relative),
                                    QStringView(relative).sliced(slash + 1), watch);
            check.fresh = true;
        } else if (freshness == Freshness::SameStamp && watch.watcher != 0) {
            record = withWatchPoint(record, watch); // notifications are trusted again
            check.fresh = true;
        }
        check.record = record;
        if (!record->readable) {
            check.readable = false;
            // Lowers the mark to the minimum across threads: if pages 7 and 3 both fail, it ends
            // at 3 in either order. A lost exchange reloads seen, and the loop stops once a lower
            // index is there.
            qsizetype seen = firstFailure.load();
            while (check.index < seen && !firstFailure.compare_exchange_weak(seen, check.index)) {
            }
            return;
        }
        check.match = matcher.foundIn(record->text, record->form);
    });

    PageList hits;
    const qsizetype failure = firstFailure.load();
    // Renewed records are stored even when the search failed, so the next search can use them.
    // Going through checks in index order keeps the hits in the order of the list.
    for (const TextCheck &check : checks) {
        if (check.fresh)
            cache.store(pages.paths.at(check.index), check.record);
        if (check.index < failure && check.match)
            hits.append(pages.paths.at(check.index), pages.titles.at(check.index), check.record);
    }
    if (failure < pages.size())
        *error = QCoreApplication::translate("norvix::search", "ファイルを読み込めません: %1")
                     .arg(root + u'/' + pages.paths.at(failure));
    return hits;
}

} // namespace

SearchOutcome SearchWords(const PageList &pages, const QString &boxText, int mode,
                          const QString &worksFolder, PageCache &cache)
{
    QString root = worksFolder;
    // Trailing slashes go because one is added when paths are joined; a lone "/" is kept.
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    SearchOutcome outcome;
    outcome.hits = pages;
    // Each word searches only the hits of the one before, so a page must contain all of them, and
    // an empty box returns every page. When a file cannot be read, outcome keeps the hits of the
    // words already finished, with the error set.
    for (const QString &word : splitSearchWords(boxText)) {
        if (mode == FullText) {
            QString error;
            PageList hits = textMatches(outcome.hits, word, root, cache, &error);
            if (!error.isEmpty()) {
                outcome.error = error;
                return outcome;
            }
            outcome.hits = std::move(hits);
        } else {
            outcome.hits = titleMatches(outcome.hits, word);
        }
    }
    return outcome;
}

} // namespace norvix::search
