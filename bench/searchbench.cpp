// SPDX-License-Identifier: GPL-3.0-or-later
// Times the search window's work on a generated textbook, in one process, in the order a
// teacher meets it: the first listing, full-text searches, a repeated search, and heading
// linking of one long page, then heading linking of dense pages (nearly every word a title);
// or, in a process of its own, the first search after the listing was read ahead.
// Prints one "name seconds [count]" line per step; run-search-bench.sh puts ripgrep beside it.
#include "platform/textcodec.h"
#include "search/headinglinks.h"
#include "search/pagebytes.h"
#include "search/searchsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::search;

namespace {

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

void report(const char *name, double s, qsizetype count = -1)
{
    if (count >= 0)
        std::printf("%s %.6f %lld\n", name, s, static_cast<long long>(count));
    else
        std::printf("%s %.6f\n", name, s);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: %s WORKS WORD1 WORD2 PAGE TITLES_OUT [DENSE_PAGE...]\n",
                     argv[0]);
        return 2;
    }
    const QString works = args.at(1);
    const QString word1 = args.at(2);
    const QString word2 = args.at(3);
    const QString page = args.at(4);
    const QString titlesOut = args.at(5);
    const QString top = works + u'/';

    // As the teacher meets it: the listing read in the background after the first page was
    // shown, then "検索" pressed and the first search. Run alone (NORVIX_BENCH_AHEAD_ONLY), in
    // a process of its own, so that its memory is that of the program's one session.
    if (qEnvironmentVariableIsSet("NORVIX_BENCH_AHEAD_ONLY")) {
        SearchSession ahead;
        QString key = u"xxx"_s;
        QElapsedTimer t;
        t.start();
        ahead.readAhead(works, 0);
        ahead.waitForReadAhead();
        report("listing_ahead", seconds(t));
        t.start();
        ahead.openListing(works, top, key, {});
        const SearchOutcome found = ahead.search(word1, FullText);
        report("pressed_search1", seconds(t), found.hits.size());
        return 0;
    }

    SearchSession session;
    QString listedFolder = u"xxx"_s;
    QElapsedTimer t;

    t.start();
    pageTextUtf8("\x82\xa0");
    report("tables_decode", seconds(t));
    t.start();
    titleSortKey(u"\u3042");
    report("tables_encode", seconds(t));

    t.start();
    session.openListing(works, top, listedFolder, {});
    report("listing", seconds(t), session.Hits.size());
    // For profiling the listing alone.
    if (qEnvironmentVariableIsSet("NORVIX_BENCH_LISTING_ONLY"))
        return 0;

    t.start();
    SearchOutcome one = session.search(word1, FullText);
    report("search1", seconds(t), one.hits.size());
    session.undo();

    t.start();
    SearchOutcome two = session.search(word1 + u' ' + word2, FullText);
    report("search2", seconds(t), two.hits.size());
    session.undo();

    std::vector<double> repeats;
    for (int i = 0; i < 7; ++i) {
        t.start();
        SearchOutcome again = session.search(word1, FullText);
        repeats.push_back(seconds(t));
        session.undo();
    }
    std::sort(repeats.begin(), repeats.end());
    report("search1_repeated", repeats[repeats.size() / 2]);

    // Heading linking: the listing in length order (from the cache, as at the works
    // level), the words, and the page rewritten.
    std::vector<double> linking;
    QStringList words;
    for (int i = 0; i < 5; ++i) {
        t.start();
        session.mode = TitleLength;
        session.openListing(works, top, listedFolder, {});
        words = headingLinkWords(session.listing, works, page);
        QString error;
        if (!rewriteHeadingLinks(page, true, words, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        linking.push_back(seconds(t));
    }
    std::sort(linking.begin(), linking.end());
    report("heading_links", linking[linking.size() / 2], words.size());

    // Only the text change, for comparison with the whole operation.
    const QString text = norvix::platform::readTextFile(page)->text;
    t.start();
    const QString linked = headingLinkedText(text, true, words);
    report("heading_links_text", seconds(t), linked.count(u"$LOOK"_s));

    QFile out(titlesOut);
    if (out.open(QIODevice::WriteOnly)) {
        // UTF-8 patterns; the script tells rg the page is Shift_JIS.
        out.write((words.join(u'\n') + u'\n').toUtf8());
    }

    // Dense pages: the whole rewrite (read, link, write) with the words at hand, each run
    // on the page as it was. The last run's output stays in the file for comparison.
    for (const QString &dense : args.mid(6)) {
        QFile original(dense);
        if (!original.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = original.readAll();
        original.close();
        const QStringList denseWords = headingLinkWords(session.listing, works, dense);
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) {
            QFile reset(dense);
            if (!reset.open(QIODevice::WriteOnly) || reset.write(bytes) != bytes.size())
                return 1;
            reset.close();
            QString error;
            t.start();
            if (!rewriteHeadingLinks(dense, true, denseWords, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            runs.push_back(seconds(t));
        }
        std::sort(runs.begin(), runs.end());
        const qsizetype links = norvix::platform::readTextFile(dense)->text.count(u"$LOOK"_s);
        const QByteArray name = "dense" + QByteArray::number((bytes.size() + 500) / 1000) + 'k';
        report(name.constData(), runs[runs.size() / 2], links);
    }

    return 0;
}
