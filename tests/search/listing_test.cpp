// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/pagelisting.h"
#include "search/searchsession.h"
#include "support/printers.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string_view>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::search;
using norvix::test::sjisPage;
using norvix::test::writeFile;

namespace {

class ListingTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    PageCache cache;
    QString listedFolder = u"xxx"_s;

    QString works() const { return dir.path(); }
    PageList list()
    {
        ListingResult result = listWorksFolder(works(), cache, listedFolder);
        return result.pages;
    }
    static QString titleOf(const PageList &pages, const QString &path)
    {
        const qsizetype i = pages.paths.indexOf(path);
        return i < 0 ? u"<not listed>"_s : pages.titles.at(i);
    }
};

TEST_F(ListingTest, WhichFilesAreListed)
{
    // ".B.HTML.lock": the lock a save of B.HTML takes on a shared folder.
    for (const char *name : {"a.htm", "B.HTML", "c.html.bak", "d.htm.bak", "e.txt", "_index.html",
                             "_help.html", ".B.HTML.lock", ".c.html.bak.lock"})
        writeFile(works(), QString::fromLatin1(name), sjisPage(u"T"_s + QString::fromLatin1(name)));
    writeFile(works(), u"_drafts/f.html"_s, sjisPage(u"in underscore folder"_s));
    writeFile(works(), u"unit1/deep/g.htm"_s, sjisPage(u"deep"_s));
    writeFile(works(), u"hidden.html"_s, sjisPage(u"x"_s, u"<!-- NOTFIND -->"_s));
    writeFile(works(), u"unit1/marked.html"_s, "<title>m</title>text NOTFIND");

    const PageList pages = list();
    QStringList paths = pages.paths;
    paths.sort();
    EXPECT_EQ(paths, QStringList({u"B.HTML"_s, u"_drafts/f.html"_s, u"a.htm"_s, u"c.html.bak"_s,
                                  u"unit1/deep/g.htm"_s}));
    EXPECT_EQ(listedFolder, works() + u'/');
    // Every path handed out names a file that opens, whatever the letter case of its name,
    // and the record beside it is that file's, also once sorted.
    PageList sorted = pages;
    SortPages(sorted, FullText);
    for (const PageList &list : {pages, sorted}) {
        ASSERT_EQ(list.records.size(), list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString path = works() + u'/' + list.paths.at(i);
            EXPECT_TRUE(QFile::exists(path)) << qPrintable(path);
            ASSERT_TRUE(list.records.at(i)) << qPrintable(path);
            EXPECT_EQ(list.records.at(i)->nativePath, QFile::encodeName(path));
            EXPECT_EQ(list.records.at(i)->title, list.titles.at(i));
        }
    }
}

TEST_F(ListingTest, TitlesFromElementOrLowerCasedFileName)
{
    writeFile(works(), u"03_Apple.html"_s, "<html><body>no title</body></html>");
    writeFile(works(), u"empty.htm"_s, "<TITLE></TITLE>");
    writeFile(works(), u"lower.htm"_s, "<title>small</title><TITLE>BIG</TITLE>");
    writeFile(works(), u"mixed.htm"_s, "<Title>Mixed</Title>");
    writeFile(works(), u"raw.htm"_s, "<TITLE>a&lt;b</TITLE>");
    writeFile(works(), u"sjis.htm"_s, sjisPage(u"植物の観察"_s));
    writeFile(works(), u"utf8.htm"_s, u"<title>ユニコード</title>"_s.toUtf8());

    const PageList pages = list();
    EXPECT_EQ(titleOf(pages, u"03_Apple.html"_s), u"apple"_s);
    EXPECT_EQ(titleOf(pages, u"empty.htm"_s), u"empty"_s);
    EXPECT_EQ(titleOf(pages, u"lower.htm"_s), u"small"_s);
    EXPECT_EQ(titleOf(pages, u"mixed.htm"_s), u"mixed"_s);
    EXPECT_EQ(titleOf(pages, u"raw.htm"_s), u"a&lt;b"_s);
    EXPECT_EQ(titleOf(pages, u"sjis.htm"_s), u"植物の観察"_s);
    EXPECT_EQ(titleOf(pages, u"utf8.htm"_s), u"ユニコード"_s);
    const PageTitle read = ReadPageTitle(works() + u"/sjis.htm"_s);
    EXPECT_EQ(read.title, u"植物の観察"_s);
    EXPECT_TRUE(read.searchable);
}

TEST_F(ListingTest, FolderReachedAgainThroughALinkIsWalkedOnce)
{
    writeFile(works(), u"unit/p.html"_s, sjisPage(u"p"_s));
    ASSERT_TRUE(QFile::link(works() + u"/unit"_s, works() + u"/unit/again"_s));
    ASSERT_TRUE(QFile::link(works(), works() + u"/unit/top"_s));
    EXPECT_EQ(list().paths, QStringList({u"unit/p.html"_s}));
}

// A folder link is followed only to a folder of the same book, also when the book itself
// is reached through a link; a link up and out would list every book beside it.
TEST_F(ListingTest, FolderLinksOutOfTheWorksFolderAreNotFollowed)
{
    const QString book = works() + u"/book"_s;
    writeFile(book, u"unit/p.html"_s, sjisPage(u"p"_s));
    writeFile(works(), u"other/x.html"_s, sjisPage(u"another book"_s));
    ASSERT_TRUE(QFile::link(u".."_s, book + u"/loop"_s));
    ASSERT_TRUE(QFile::link(works() + u"/other"_s, book + u"/unit/out"_s));
    ASSERT_TRUE(QFile::link(u"unit"_s, book + u"/same"_s));
    ASSERT_TRUE(QFile::link(u".."_s, book + u"/unit/up"_s));
    ASSERT_TRUE(QFile::link(book, works() + u"/alias"_s));
    for (const QString &root : {book, works() + u"/alias"_s}) {
        const QStringList paths = listWorksFolder(root, cache, listedFolder).pages.paths;
        EXPECT_EQ(paths, QStringList({u"same/p.html"_s})) << qPrintable(root);
    }
}

TEST(SortPages, ByTitleOrByLengthBeforeHash)
{
    PageList pages;
    for (const QString &t :
         {u"漢字"_s, u"banana"_s, u"Apple"_s, u"阿吽"_s, u"cherry#x"_s, u"あ#long title"_s})
        pages.append(u"p/"_s + t, t);
    PageList byTitle = pages;
    SortPages(byTitle, FullText);
    EXPECT_EQ(byTitle.titles, QStringList({u"Apple"_s, u"banana"_s, u"cherry#x"_s,
                                           u"あ#long title"_s, u"阿吽"_s, u"漢字"_s}));
    EXPECT_EQ(byTitle.paths.first(), u"p/Apple"_s);
    PageList byLength = pages;
    SortPages(byLength, TitleLength);
    // Widths 4, 6, 5, 4, 6, 2: equal widths keep their order.
    EXPECT_EQ(byLength.titles, QStringList({u"あ#long title"_s, u"漢字"_s, u"阿吽"_s, u"Apple"_s,
                                            u"banana"_s, u"cherry#x"_s}));

    // Titles that differ only after their first sixteen bytes, and equal keys in their order.
    PageList alike;
    for (const QString &t : {u"植物の観察をしよう2"_s, u"apple"_s, u"植物の観察をしよう10"_s,
                             u"APPLE"_s, u"植物の観察をしよう1"_s, u"apple"_s})
        alike.append(u"p"_s + QString::number(alike.size()), t);
    SortPages(alike, FullText);
    EXPECT_EQ(alike.paths, QStringList({u"p1"_s, u"p3"_s, u"p5"_s, u"p4"_s, u"p2"_s, u"p0"_s}));
}

class SessionTest : public ListingTest
{
protected:
    SearchSession session;
    QString top() const { return works() + u'/'; }
};

TEST_F(SessionTest, ListingCacheIsReusedOnlyAtTheWorksLevel)
{
    const QString page = writeFile(works(), u"a.html"_s, sjisPage(u"Old"_s));
    writeFile(works(), u"sub/b.html"_s, sjisPage(u"B"_s));
    EXPECT_TRUE(session.openListing(works(), top(), listedFolder, {}).listed);
    writeFile(works(), u"a.html"_s, sjisPage(u"New title"_s));

    // Works level, key intact: the listing comes from the cache and the change is unseen.
    EXPECT_FALSE(session.openListing(works(), top(), listedFolder, {}).listed);
    EXPECT_EQ(session.Hits.titles, QStringList({u"B"_s, u"Old"_s}));
    // Inside a sub-folder level the pages are listed again.
    EXPECT_TRUE(session.openListing(works(), top() + u"sub/"_s, listedFolder, {}).listed);
    EXPECT_EQ(session.Hits.titles, QStringList({u"B"_s, u"New title"_s}));
    // Any operation that changes pages resets the key.
    QFile::remove(page);
    listedFolder = u"xxx"_s;
    EXPECT_TRUE(session.openListing(works(), top(), listedFolder, {}).listed);
    EXPECT_EQ(session.Hits.titles, QStringList({u"B"_s}));
}

// The listing's pages are trusted unchanged on the word of change notifications, which
// report a write to the folder it went through: pages written through another name must
// still be searched by what they hold now. The changes are made in place at the same size.
TEST_F(SessionTest, PagesChangedThroughAnotherNameAreSearchedByTheirNewContent)
{
    QTemporaryDir elsewhere;
    const QString target = writeFile(elsewhere.path(), u"t.html"_s, sjisPage(u"T"_s, u"apple"_s));
    const QString twin = writeFile(elsewhere.path(), u"h.html"_s, sjisPage(u"H"_s, u"apple"_s));
    const QString local = writeFile(works(), u"own.html"_s, sjisPage(u"O"_s, u"apple"_s));
    ASSERT_TRUE(QFile::link(target, works() + u"/linked.html"_s));
    ASSERT_EQ(::link(QFile::encodeName(twin).constData(),
                     QFile::encodeName(works() + u"/hard.html"_s).constData()),
              0);
    session.openListing(works(), top(), listedFolder, {});
    EXPECT_EQ(session.search(u"apple"_s, FullText).hits.titles,
              QStringList({u"H"_s, u"O"_s, u"T"_s}));
    session.undo();

    const auto rewrite = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)); // the same file, not a new one
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    rewrite(target, sjisPage(u"T"_s, u"melon"_s));
    rewrite(twin, sjisPage(u"H"_s, u"melon"_s));
    rewrite(local, sjisPage(u"O"_s, u"melon"_s));
    EXPECT_EQ(session.search(u"apple"_s, FullText).hits.titles, QStringList());
    session.undo();
    EXPECT_EQ(session.search(u"melon"_s, FullText).hits.titles,
              QStringList({u"H"_s, u"O"_s, u"T"_s}));
}

// A listing read ahead is taken as it stands while nothing changed and the key was not reset
// since; otherwise the opening reads again and shows the pages as they are now.
TEST_F(SessionTest, ListingReadAheadIsTakenOnlyWhileCurrent)
{
    writeFile(works(), u"a.html"_s, sjisPage(u"A"_s));
    writeFile(works(), u"sub/b.html"_s, sjisPage(u"B"_s));
    int reads = 0;
    const ListingProgress counting = [&reads](const QString &) { ++reads; };
    const auto open = [&](quint64 resets) {
        listedFolder = u"xxx"_s;
        return session.openListing(works(), top(), listedFolder, {}, counting, {}, resets);
    };

    session.readAhead(works(), 1);
    EXPECT_TRUE(open(1).listed); // waits for the reading ahead if it still runs
    const int readWhileWaiting = reads;
    EXPECT_LE(readWhileWaiting, 2); // never read twice
    EXPECT_EQ(session.Hits.titles, QStringList({u"A"_s, u"B"_s}));
    EXPECT_EQ(listedFolder, top());

    // Each change is seen by the next opening, which reads again; read ahead after it, the
    // opening after that reads nothing.
    struct Case
    {
        const char *what;
        std::function<void()> change;
        quint64 resets;
        QStringList titles;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 1, {u"A"_s, u"B"_s}},
        {"key reset", [] {}, 2, {u"A"_s, u"B"_s}},
        {"page added in a sub-folder",
         [&] { writeFile(works(), u"sub/c.html"_s, sjisPage(u"C"_s)); },
         2,
         {u"A"_s, u"B"_s, u"C"_s}},
        {"page rewritten",
         [&] { writeFile(works(), u"a.html"_s, sjisPage(u"A2"_s)); },
         2,
         {u"A2"_s, u"B"_s, u"C"_s}},
        {"folder removed", [&] { QDir(works() + u"/sub"_s).removeRecursively(); }, 2, {u"A2"_s}},
    };
    quint64 resets = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool changed = c.resets != resets || std::string_view(c.what) != "nothing changed";
        resets = c.resets;
        c.change();
        reads = 0;
        open(resets);
        EXPECT_EQ(session.Hits.titles, c.titles);
        EXPECT_EQ(reads > 0, changed);

        c.change();
        session.readAhead(works(), resets);
        session.waitForReadAhead();
        reads = 0;
        EXPECT_TRUE(open(resets).listed);
        EXPECT_EQ(session.Hits.titles, c.titles);
        EXPECT_EQ(reads, 0);
    }
}

TEST_F(SessionTest, UndoRestoresOnlyTheResultBeforeTheLastSearch)
{
    writeFile(works(), u"1.html"_s, sjisPage(u"one"_s, u"apple orange"_s));
    writeFile(works(), u"2.html"_s, sjisPage(u"two"_s, u"apple"_s));
    writeFile(works(), u"3.html"_s, sjisPage(u"three"_s, u"pear"_s));
    session.openListing(works(), top(), listedFolder, {});
    session.search(u"apple"_s, FullText);
    EXPECT_EQ(session.Hits.titles, QStringList({u"one"_s, u"two"_s}));
    session.search(u"orange"_s, FullText);
    EXPECT_EQ(session.Hits.titles, QStringList({u"one"_s}));
    EXPECT_EQ(session.undo(), u"orange"_s);
    EXPECT_EQ(session.Hits.titles, QStringList({u"one"_s, u"two"_s}));
    session.undo();
    EXPECT_EQ(session.Hits.titles, QStringList({u"one"_s, u"two"_s}));
}

TEST_F(SessionTest, TagMakesALevelInTheWorksFolder)
{
    writeFile(works(), u"unit/02_Apple.html"_s, sjisPage(u"Apple"_s));
    writeFile(works(), u"b.html"_s, sjisPage(u"Banana"_s));
    session.mode = Titles;
    const auto activation =
        session.openListing(works(), top() + u"unit/"_s, listedFolder, u"app"_s);
    EXPECT_TRUE(activation.search.ok());
    const std::optional<norvix::navigation::Level> level = session.tagLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->folder, top());
    EXPECT_EQ(level->pages, QStringList({u"unit/02_Apple.html"_s}));
    EXPECT_EQ(level->titles, QStringList({u"Apple"_s}));
    EXPECT_EQ(level->index, 0);
    EXPECT_TRUE(QFile::exists(level->folder + level->pages.first()));

    session.search(u"nothing-like-this"_s, Titles);
    EXPECT_FALSE(session.tagLevel());
}

TEST(PreviewTarget, AddressesOfEntries)
{
    EXPECT_EQ(previewTarget(u"http://example.org/a.html"_s, u"/w"_s).address,
              u"http://example.org/a.html"_s);
    EXPECT_TRUE(previewTarget(u"http://example.org/a.html"_s, u"/w"_s).pagePath.isEmpty());
    const PreviewTarget local = previewTarget(u"unit 1/a.html"_s, u"/w"_s);
    EXPECT_EQ(local.pagePath, u"/w/unit 1/a.html"_s);
    EXPECT_EQ(local.address, u"file:///w/unit 1/a.html"_s);
    EXPECT_EQ(previewTarget(u"file:///x/b.html"_s, u"/w"_s).pagePath, u"/x/b.html"_s);
}

} // namespace
