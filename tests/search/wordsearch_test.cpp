// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textcodec.h"
#include "search/wordsearch.h"
#include "support/printers.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::search;
using norvix::test::sjisPage;
using norvix::test::writeFile;

namespace {

// Checks how a typed search line becomes words and how those words narrow a list of pages. The
// first tests take the splitting and the title trimming alone; the rest run whole searches over
// page files in a temporary folder. There the fixture lists each page under a title and searches
// with one cache that lasts for the whole test, so a later search meets what an earlier one left
// in it.
TEST(SplitSearchWords, WordsUpToTheFirstEmptyOne)
{
    // One space, ASCII or ideographic, parts two words. Two in a row enclose an empty word, and
    // the list ends there: "apple  orange" gives only apple, and a leading space gives no words at
    // all.
    struct Case
    {
        QString box;
        QStringList words;
    } cases[] = {
        {u"apple orange"_s, {u"apple"_s, u"orange"_s}},
        {u"apple　orange"_s, {u"apple"_s, u"orange"_s}},
        {u"apple  orange"_s, {u"apple"_s}},
        {u" apple"_s, {}},
        {u""_s, {}},
        {u"植物"_s, {u"植物"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitSearchWords(c.box), c.words) << qPrintable(c.box);
}

TEST(HeadingSearchText, DropsPictureNameLineTwoAndHint)
{
    EXPECT_EQ(headingSearchText(u"\"picture.bmp\"Apples"_s), u"Apples"_s);
    EXPECT_EQ(headingSearchText(u"Apples#more?hint"_s), u"Apples"_s);
    // Whichever of ? and # comes first ends the text, so b is dropped along with c.
    EXPECT_EQ(headingSearchText(u"a?b#c"_s), u"a"_s);
    EXPECT_EQ(headingSearchText(u"\"!\""_s), QString());
}

class WordSearchTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    PageCache cache;
    PageList pages;

    // The title goes only into the list and the bytes only into the file, so a test can let the
    // two differ. Hits are expected in the order of these calls.
    void add(const QString &path, const QString &title, const QByteArray &bytes)
    {
        writeFile(dir.path(), path, bytes);
        pages.append(path, title);
    }
    QStringList hits(const QString &box, int mode)
    {
        const SearchOutcome outcome = SearchWords(pages, box, mode, dir.path(), cache);
        // A failure here doesn't end the helper; the paths are still returned and compared.
        EXPECT_TRUE(outcome.ok()) << qPrintable(outcome.error);
        return outcome.hits.paths;
    }
};

TEST_F(WordSearchTest, FullTextWordsAllMustMatch)
{
    add(u"both.html"_s, u"both"_s, sjisPage(u"both"_s, u"apple and orange 植物"_s));
    add(u"apple.html"_s, u"apple"_s, sjisPage(u"apple"_s, u"APPLE pie"_s));
    add(u"utf8.html"_s, u"utf8"_s, u"<title>u</title>植物 Orange ａｐｐｌｅ"_s.toUtf8());
    add(u"none.html"_s, u"none"_s, "<html>nothing here</html>");

    // A page must hold every word, but an empty word list filters nothing: " apple" splits into no
    // words and so returns all four pages.
    struct Case
    {
        QString box;
        QStringList paths;
    } cases[] = {
        {u"apple orange"_s, {u"both.html"_s}},
        {u"apple　orange"_s, {u"both.html"_s}},
        {u"apple  orange"_s, {u"both.html"_s, u"apple.html"_s}},
        {u" apple"_s, {u"both.html"_s, u"apple.html"_s, u"utf8.html"_s, u"none.html"_s}},
        {u""_s, {u"both.html"_s, u"apple.html"_s, u"utf8.html"_s, u"none.html"_s}},
        {u"植物"_s, {u"both.html"_s, u"utf8.html"_s}},
        // Markup is searched too: every page with a title element has the word title.
        {u"title"_s, {u"both.html"_s, u"apple.html"_s, u"utf8.html"_s}},
        // Only ASCII letters ignore case: the full-width letters are not "apple".
        {u"ＡＰＰＬＥ"_s, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hits(c.box, FullText), c.paths) << qPrintable(c.box);
}

TEST_F(WordSearchTest, HeadingSearchLooksAtTheTitleText)
{
    // The file itself says only x, so a hit for apples can come only from the listed title.
    add(u"p.html"_s, u"\"picture.bmp\"Apples"_s, sjisPage(u"x"_s));
    add(u"q.html"_s, u"Apples#more?hint"_s, sjisPage(u"x"_s));
    add(u"e.html"_s, QString(), sjisPage(u"x"_s));
    EXPECT_EQ(hits(u"picture"_s, Titles), QStringList());
    EXPECT_EQ(hits(u"apples"_s, Titles), QStringList({u"p.html"_s, u"q.html"_s}));
    EXPECT_EQ(hits(u"more"_s, Titles), QStringList());
    EXPECT_EQ(hits(u"hint"_s, Titles), QStringList());
}

TEST_F(WordSearchTest, ChangedPageIsSearchedByItsNewContent)
{
    add(u"a.html"_s, u"a"_s, sjisPage(u"a"_s, u"apple"_s));
    EXPECT_EQ(hits(u"apple"_s, FullText), QStringList({u"a.html"_s}));
    writeFile(dir.path(), u"a.html"_s, sjisPage(u"a"_s, u"melon"_s)); // same size
    // The search above has already gone through the shared cache; a stale copy of the page would
    // still match apple.
    EXPECT_EQ(hits(u"apple"_s, FullText), QStringList());
    EXPECT_EQ(hits(u"melon"_s, FullText), QStringList({u"a.html"_s}));
}

TEST_F(WordSearchTest, UnreadablePageStopsTheSearchAtThatWord)
{
    add(u"a.html"_s, u"a"_s, sjisPage(u"a"_s, u"apple orange"_s));
    add(u"b.html"_s, u"b"_s, sjisPage(u"b"_s, u"apple"_s));
    add(u"c.html"_s, u"c"_s, sjisPage(u"c"_s, u"pear"_s));
    QFile::remove(dir.filePath(u"c.html"_s));
    // Called directly because hits() expects success. The removed page is still listed, so the
    // first word already fails on it and all three pages come back, even b.html, which lacks
    // orange.
    const SearchOutcome outcome =
        SearchWords(pages, u"apple orange"_s, FullText, dir.path(), cache);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error.contains(u"c.html"_s));
    EXPECT_EQ(outcome.hits, pages); // the result before the failing word
}

} // namespace
