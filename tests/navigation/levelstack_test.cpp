// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/levelstack.h"
#include "navigation/pagetitle.h"
#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::navigation;
using norvix::test::sjisPage;
using norvix::test::writeFile;

namespace {

// Runs LevelStack and the title readers against real files that each test writes into its own
// temporary folder. LoadLevel turns a folder into a level: a list of pages, a list of titles in
// the same order, the current index and the folder path. The tests then read that level through
// top() or change it by loading, pushing and popping. The last test does the same with the sample
// pages of the source tree and also checks that their text survives decoding and encoding.
class LevelStackTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString &rel) const { return dir.filePath(rel); }
};

TEST_F(LevelStackTest, PageRuleAndOrder)
{
    // Only a.htm, B.html and C.HTM qualify: a leading underscore or any character added to the
    // extension keeps a file out.
    for (const char *n : {"a.htm", "B.html", "_index.html", "c.htm_", "d.$htm", "e.txt", "C.HTM"})
        writeFile(dir.path(), QString::fromLatin1(n), "<html></html>");
    // Links count as what they lead to (a broken one as a file); folders are no pages.
    QDir(dir.path()).mkpath(u"folder.htm"_s);
    ASSERT_TRUE(QFile::link(path(u"folder.htm"_s), path(u"to-folder.htm"_s)));
    ASSERT_TRUE(QFile::link(path(u"a.htm"_s), path(u"to-a.htm"_s)));
    // The target does not exist, so the link's own .htm name decides, not the .txt it points to.
    ASSERT_TRUE(QFile::link(path(u"gone.txt"_s), path(u"broken.htm"_s)));
    writeFile(dir.path(), u".hidden.htm"_s, "<html></html>");
    LevelStack stack;
    ASSERT_TRUE(stack.LoadLevel(dir.path(), 0, true));
    // The order ignores case: a plain byte order would put B.html and C.HTM before a.htm.
    EXPECT_EQ(stack.top().pages, QStringList({u".hidden.htm"_s, u"a.htm"_s, u"B.html"_s,
                                              u"broken.htm"_s, u"C.HTM"_s, u"to-a.htm"_s}));
    EXPECT_EQ(stack.top().folder, dir.path() + u'/');

    // With true passed to the constructor the .htm pages drop out and B.html alone is left;
    // _index.html stays excluded here too.
    LevelStack album(true);
    ASSERT_TRUE(album.LoadLevel(dir.path(), 0, true));
    EXPECT_EQ(album.top().pages, QStringList({u"B.html"_s}));
}

TEST_F(LevelStackTest, TitlesFromElementOrFileName)
{
    writeFile(dir.path(), u"10_Summary.htm"_s, sjisPage(QString()));
    // Without a title element the name supplies the title: the extension goes, and so does the
    // part up to the underscore, so Summary_2.htm gives "2" and 10_Summary.htm gives "Summary".
    writeFile(dir.path(), u"Summary_2.htm"_s, "<html><body>no title</body></html>");
    writeFile(dir.path(), u"escaped.htm"_s, sjisPage(u"a&lt;b&gt; 植物"_s));
    writeFile(dir.path(), u"mixed.htm"_s, "<html><TiTlE>Mixed</tItLe></html>");
    writeFile(dir.path(), u"plain.htm"_s, norvix::test::sjisPage(u" 日本語 "_s));
    writeFile(dir.path(), u"utf8.htm"_s, u"<title>ユニコード</title>"_s.toUtf8());
    writeFile(dir.path(), u"noclose.htm"_s, "<TITLE>never closed");
    LevelStack stack;
    ASSERT_TRUE(stack.LoadLevel(dir.path(), 0, true));
    const auto &pages = stack.top().pages;
    // Titles are matched to pages by position. The lambda asks stack.top() on each call, so it
    // also sees titles changed by reloadTitle below.
    const auto title = [&](const QString &name) {
        return stack.top().titles.at(pages.indexOf(name));
    };
    EXPECT_EQ(title(u"10_Summary.htm"_s), u"Summary"_s);
    EXPECT_EQ(title(u"Summary_2.htm"_s), u"2"_s);
    EXPECT_EQ(title(u"escaped.htm"_s), u"a<b> 植物"_s);
    EXPECT_EQ(title(u"mixed.htm"_s), u"Mixed"_s);
    // The spaces around the title text are kept.
    EXPECT_EQ(title(u"plain.htm"_s), u" 日本語 "_s);
    EXPECT_EQ(title(u"utf8.htm"_s), u"ユニコード"_s);
    // An element that is never closed counts as no title, so the file name is used.
    EXPECT_EQ(title(u"noclose.htm"_s), u"noclose"_s);

    // reloadTitle keeps escapes and misses mixed-case tags.
    ASSERT_TRUE(stack.reloadTitle(int(pages.indexOf(u"escaped.htm"_s))));
    EXPECT_EQ(title(u"escaped.htm"_s), u"a&lt;b&gt; 植物"_s);
    ASSERT_TRUE(stack.reloadTitle(int(pages.indexOf(u"mixed.htm"_s))));
    // The small "m" shows that the title now comes from the file name, since the element says
    // "Mixed".
    EXPECT_EQ(title(u"mixed.htm"_s), u"mixed"_s);
}

TEST_F(LevelStackTest, TitleReadStopsEarlyButAgreesWithWholeFile)
{
    // A long UTF-8 page whose title is Japanese, with Shift_JIS bytes far past the title:
    // the whole file is not valid UTF-8, so it is a Shift_JIS page and the title must be
    // decoded as such even though the title itself is read from the start of the file.
    // Also a short page, read whole at once, whose title alone is decoded.
    for (const int filler : {200000, 2000}) {
        SCOPED_TRACE(filler);
        QByteArray bytes = "<html><title>" + u"表"_s.toUtf8() + "</title><body>";
        bytes += QByteArray(filler, 'x');
        // 0x95 can only continue a character in UTF-8, and here it follows a plain "x", so this
        // one byte makes the whole file invalid as UTF-8.
        bytes += "\x95\x5C";
        writeFile(dir.path(), u"late.htm"_s, bytes);
        const auto read = readPageTitle(path(u"late.htm"_s), TitleTagMatch::AnyCase);
        QFile f(path(u"late.htm"_s));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto whole = norvix::platform::decodeTextFile(f.readAll());
        // The expected title is computed from the whole decoded file, because the UTF-8 bytes of
        // the title read as Shift_JIS do not give the original character.
        EXPECT_EQ(read.title, titleFromText(whole.text, u"late.htm"_s, TitleTagMatch::AnyCase));
        // Guards the premise: if the file were taken for UTF-8, the comparison above would no
        // longer test the late bytes.
        EXPECT_EQ(whole.encoding, norvix::platform::TextEncoding::ShiftJis);
    }
}

TEST_F(LevelStackTest, BadPagesGetATitleNotACrash)
{
    // 37 is odd, so the products run through all 256 byte values before repeating; i = 7 gives
    // 259, stored as 3.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 37);
    writeFile(dir.path(), u"binary.htm"_s, binary);
    // 0x81 starts a two-byte character in Shift_JIS, but "<" cannot be its second byte.
    writeFile(dir.path(), u"badsjis.htm"_s, "<TITLE>\xFF\x81</TITLE>");
    QByteArray big = "<TITLE>big</TITLE>";
    big += QByteArray(8 * 1024 * 1024, 'y');
    writeFile(dir.path(), u"big.htm"_s, big);
    const QString locked = writeFile(dir.path(), u"locked.htm"_s, "<TITLE>secret</TITLE>");
    // The page cannot be opened by an ordinary user, yet it must still take its place in the
    // level.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    LevelStack stack;
    ASSERT_TRUE(stack.LoadLevel(dir.path(), 0, true));
    // One title for each of the four files, the locked one included, keeps titles and pages
    // aligned.
    EXPECT_EQ(stack.top().titles.size(), 4);
    EXPECT_EQ(stack.top().titles.at(stack.top().pages.indexOf(u"big.htm"_s)), u"big"_s);
    // One character for each bad byte. Had 0x81 swallowed the "<", the closing tag would be lost
    // and the fallback "badsjis" would be 7 long.
    EXPECT_EQ(stack.top().titles.at(stack.top().pages.indexOf(u"badsjis.htm"_s)).size(), 2);
    // Gives the owner access again before the temporary folder is removed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(LevelStackTest, PushPopAndIndex)
{
    writeFile(dir.path(), u"a.htm"_s, "");
    writeFile(dir.path(), u"sub/x.htm"_s, "");
    LevelStack stack;
    EXPECT_EQ(stack.CurrentIndex(), 0);
    EXPECT_EQ(stack.PageCount(), 0);
    stack.SetCurrentIndex(5); // no level: nothing happens
    EXPECT_TRUE(stack.isEmpty());

    // push false on an empty stack adds the level; a folder without "/" gets one.
    ASSERT_TRUE(stack.LoadLevel(dir.path(), 3, false));
    EXPECT_EQ(stack.levelCount(), 1);
    // The index is stored as given, although the folder holds a single page.
    EXPECT_EQ(stack.CurrentIndex(), 3);
    EXPECT_TRUE(stack.topFolder().endsWith(u'/'));

    ASSERT_TRUE(stack.LoadLevel(path(u"sub"_s), 0, true));
    EXPECT_EQ(stack.levelCount(), 2);
    EXPECT_EQ(stack.top().pages, QStringList({u"x.htm"_s}));
    // With push false the top level is replaced, so the count stays at 2 and the new index takes
    // over.
    ASSERT_TRUE(stack.LoadLevel(path(u"sub"_s), 7, false));
    EXPECT_EQ(stack.levelCount(), 2);
    EXPECT_EQ(stack.CurrentIndex(), 7);

    stack.PopLevel();
    EXPECT_EQ(stack.levelCount(), 1);
    EXPECT_EQ(stack.CurrentIndex(), 3);
    // The last level is not removed; popping it only sets its index back from 3 to 0.
    stack.PopLevel();
    EXPECT_EQ(stack.levelCount(), 1);
    EXPECT_EQ(stack.CurrentIndex(), 0);

    // PushLevel takes a ready-made level: the empty title list is filled up to one per page and
    // the folder gets its closing slash.
    stack.PushLevel({{u"/abs/p.htm"_s, u"http://example.org/"_s}, {}, 0, u"/works"_s});
    EXPECT_EQ(stack.top().titles.size(), 2);
    EXPECT_EQ(stack.topFolder(), u"/works/"_s);
    // A web entry has no file behind it, so its path is empty.
    EXPECT_TRUE(stack.entryPath(u"http://example.org/"_s).isEmpty());
}

TEST_F(LevelStackTest, MissingFolderIsCreatedUncreatableOneLeavesStackUnchanged)
{
    LevelStack stack;
    ASSERT_TRUE(stack.LoadLevel(path(u"new/deeper"_s), 0, true));
    EXPECT_TRUE(QDir(path(u"new/deeper"_s)).exists());
    // A plain file stands where a folder would be needed, so "file/sub" cannot be created.
    writeFile(dir.path(), u"file"_s, "x");
    QString error;
    EXPECT_FALSE(stack.LoadLevel(path(u"file/sub"_s), 0, true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(stack.levelCount(), 1);
}

TEST_F(LevelStackTest, EntriesResolveIgnoringCase)
{
    writeFile(dir.path(), u"Pages/Intro.htm"_s, "");
    LevelStack stack;
    ASSERT_TRUE(stack.LoadLevel(dir.path(), 0, true));
    // The result carries the spelling found on disk, for the folder as well as the file, which
    // matters where file names are case-sensitive.
    EXPECT_EQ(stack.entryPath(u"pages/intro.htm"_s), path(u"Pages/Intro.htm"_s));
    EXPECT_EQ(stack.entryPath(u"file://"_s + path(u"Pages/Intro.htm"_s)),
              path(u"Pages/Intro.htm"_s));
}

} // namespace

namespace {

// The bundled textbook: its page list and titles, and every page reads back to the same
// bytes when written unchanged.
TEST(SampleTextbook, LoadsWithTitlesAndRoundTrips)
{
    const QString folder = norvix::test::sourceDir() + u"/examples/Sample"_s;
    LevelStack stack;
    ASSERT_TRUE(stack.LoadLevel(folder, 0, true));
    EXPECT_EQ(stack.top().pages,
              QStringList({u"01_はじめに.htm"_s, u"02_葉.htm"_s, u"03_花.htm"_s, u"04_根.htm"_s,
                           u"05_Intro.html"_s, u"06_種子.htm"_s, u"07_まとめ.htm"_s,
                           u"08_確認テスト.htm"_s, u"09_history.html"_s}));
    EXPECT_EQ(stack.top().titles.at(1),
              u"\"leaf.png\"葉のつくり#葉脈と気孔?葉を光にすかして見よう"_s);
    EXPECT_EQ(stack.top().titles.at(4), u"Intro"_s);
    EXPECT_EQ(stack.top().titles.at(6), u"\"x\"まとめ<復習>"_s);
    for (const QString &page : stack.top().pages) {
        const QByteArray bytes = norvix::test::readBytes(stack.entryPath(page));
        const auto file = norvix::platform::decodeTextFile(bytes);
        // Checked before the round trip, because bytes lost in decoding could not be written back.
        EXPECT_FALSE(file.hadDecodeErrors) << page.toStdString();
        EXPECT_EQ(norvix::platform::encodeText(file.text, file.encoding), bytes)
            << page.toStdString();
    }
}

} // namespace
