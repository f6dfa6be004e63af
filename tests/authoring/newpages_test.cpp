// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/newpages.h"
#include "authoring/pagelayout.h"
#include "fakehost.h"
#include "navigation/levelstack.h"
#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::authoring;
using norvix::navigation::LevelStack;
using norvix::platform::TextEncoding;
using norvix::test::FakeHost;

namespace {

// Runs the two commands that create pages, NewBlankPage and MergeCheckedPages, on a temporary
// folder with a FakeHost in place of the main window. A test writes its pages, then calls load(),
// since the level lists the files it finds at that moment, and then runs the command. The outcome
// is read back from the disk and from the level, while the host's joined calls show what was asked
// of the window and in which order.
class NewPagesTest : public ::testing::Test
{
protected:
    // Ends in a slash, so that the tests can append a bare file name.
    QString folder() const { return dir.path() + u'/'; }
    void page(const QString &name, const QString &title, const QString &body)
    {
        norvix::test::writeFile(dir.path(), name, norvix::test::sjisPage(title, body));
    }
    void load(int index = 0) { ASSERT_TRUE(levels.LoadLevel(dir.path(), index, true)); }
    // An unreadable file gives an empty string, so a check that some text is absent proves nothing
    // unless the file is known to be there.
    QString text(const QString &name) const
    {
        const auto file = norvix::platform::readTextFile(folder() + name);
        return file ? file->text : QString();
    }

    QTemporaryDir dir;
    LevelStack levels;
    FakeHost host;
};

// With TXT1 and TXT3 present the gap at 2 is proposed; once it is filled, the next proposal is
// TXT4.
TEST_F(NewPagesTest, BlankPageProposesTheFirstFreeNumber)
{
    page(u"TXT1.html"_s, u"a"_s, {});
    page(u"TXT3.html"_s, u"b"_s, {});
    load(1);
    host.saveName = folder() + u"TXT2.html"_s;
    NewBlankPage(levels, host);
    EXPECT_EQ(host.proposed, folder() + u"TXT2.html"_s);
    EXPECT_EQ(host.calls.join(u'|'), u"askSaveFileName|ListedFolder|RebuildTags|ShowCurrentPage"_s);
    EXPECT_EQ(levels.top().pages, QStringList({u"TXT1.html"_s, u"TXT2.html"_s, u"TXT3.html"_s}));
    // Index 1 was TXT3 at load(1). The new page sorts in before it, so the same index now means
    // TXT2.
    EXPECT_EQ(levels.CurrentIndex(), 1);

    const QByteArray bytes = norvix::test::readBytes(folder() + u"TXT2.html"_s);
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"
                                 "\r\n<HTML>\r\n<HEAD>\r\n"));
    EXPECT_TRUE(
        bytes.contains("content=\"text/css\">\r\n<TITLE></TITLE>\r\n<STYLE type=\"text/css\">"
                       "\r\n<!--\r\nH1{\r\n"));
    EXPECT_TRUE(bytes.endsWith("</STYLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n"));
    // Pins the number of lines, so one added to or dropped from the part not compared above is
    // noticed too.
    EXPECT_EQ(bytes.count("\r\n"), 29);

    // In the editor the blank page has empty fields; its style block stays in the head.
    const PageLayout layout = readPageLayout(text(u"TXT2.html"_s));
    EXPECT_EQ(layout.fields, readPageLayout(u"<TITLE></TITLE><BODY>"_s).fields);
    EXPECT_TRUE(layout.bodyStart.contains(u"<STYLE"_s));

    // Cancelling changes nothing.
    host.calls.clear();
    // An empty name stands for a cancelled dialog: after the question for a name, nothing more is
    // asked of the host.
    host.saveName.clear();
    NewBlankPage(levels, host);
    EXPECT_EQ(host.calls.join(u'|'), u"askSaveFileName"_s);
    EXPECT_EQ(host.proposed, folder() + u"TXT4.html"_s);
}

// A page is checked when its title starts with an exclamation mark in quotes; page X has the mark
// outside them and is left out. Numbers go to pages, not to single marks: A gets 1, N has no marks
// and uses up no number, and both marks in B get 2.
TEST_F(NewPagesTest, MergeNumbersMarksUnderTheLastHead)
{
    page(u"1_A.htm"_s, u"\"!\"A"_s, u"<P>A 問題[]</P>"_s);
    page(u"2_X.htm"_s, u"unchecked!\"x\""_s, u"<P>X 問題[]</P>"_s);
    page(u"3_N.htm"_s, u"\"!\"N"_s, u"<P>no marks</P>"_s);
    // The closing tag in small letters and the comment after it show that the last page's own
    // ending is carried over as it stands.
    norvix::test::writeFile(dir.path(), u"4_B.htm"_s,
                            norvix::test::sjisPage(u"\"!\"B"_s, u"<P>B 問題[] と 問題[]</P>"_s)
                                .replace("</BODY>", "</body><!-- B's end -->"));
    load(2);
    MergeCheckedPages(levels, host);
    const QString merged = text(u"まとめ1.html"_s);
    ASSERT_FALSE(merged.isEmpty());
    EXPECT_TRUE(merged.contains(u"<TITLE>まとめ1</TITLE>"_s));
    const qsizetype a = merged.indexOf(u"<P>A 問題[1]</P>"_s);
    const qsizetype n = merged.indexOf(u"<P>no marks</P>"_s);
    const qsizetype b = merged.indexOf(u"<P>B 問題[2] と 問題[2]</P>"_s);
    EXPECT_TRUE(a > 0 && a < n && n < b) << qPrintable(merged);
    EXPECT_FALSE(merged.contains(u"X 問題"_s));
    EXPECT_TRUE(merged.endsWith(u"</body><!-- B's end -->\r\n</HTML>\r\n"_s));
    EXPECT_EQ(merged.count(u"<BODY>"_s), 1);
    EXPECT_EQ(host.calls.join(u'|'), u"ListedFolder|RebuildTags|ShowCurrentPage"_s);
    EXPECT_TRUE(levels.top().pages.contains(u"まとめ1.html"_s));
    // The selection stays at the index loaded above, although the folder has gained a page.
    EXPECT_EQ(levels.CurrentIndex(), 2);
    // The pages themselves keep their marks.
    EXPECT_TRUE(text(u"1_A.htm"_s).contains(u"問題[]"_s));

    // The first summary's own title carries no check mark, so it is not merged into the second,
    // which takes the next number.
    MergeCheckedPages(levels, host);
    EXPECT_TRUE(text(u"まとめ2.html"_s).contains(u"<TITLE>まとめ2</TITLE>"_s));
}

TEST_F(NewPagesTest, MergedQuizPageGivesBlanks)
{
    page(u"q.htm"_s, u"\"!\"Quiz"_s, u"<P>1+1=（2｜1｜2｜3）と（あい｜あい｜う）</P>"_s);
    load();
    MergeCheckedPages(levels, host);
    const QString merged = text(u"まとめ1.html"_s);
    // The first entry in the brackets is the answer, and it sets the blank's width: the half-width
    // "2" leaves one wide space, the two full-width characters "あい" leave four.
    EXPECT_TRUE(merged.contains(u"<P>1+1=（　）と（　　　　）</P>"_s)) << qPrintable(merged);
}

TEST_F(NewPagesTest, MergeOfGeneratedQuizBlocks)
{
    // The sample's quiz page carries the generated blocks and SELECT elements.
    const QString sample = norvix::test::sourceDir() + u"/examples/Sample/08_確認テスト.htm"_s;
    QString quiz = norvix::platform::readTextFile(sample)->text;
    // Puts the check mark in front of the sample's title, without which the page would not be
    // merged.
    quiz.replace(u"<TITLE>"_s, u"<TITLE>\"!\""_s);
    norvix::test::writeSjis(dir.path(), u"q.htm"_s, quiz);
    load();
    MergeCheckedPages(levels, host);
    const QString merged = text(u"まとめ1.html"_s);
    EXPECT_TRUE(merged.contains(u"通り道を（　　　　）といいます"_s)) << qPrintable(merged);
    for (const QString &gone : {u"beginNorvix"_s, u"<SELECT"_s, u"【○】"_s, u"決定\""_s})
        EXPECT_FALSE(merged.contains(gone)) << qPrintable(gone);
}

// Neither an exclamation mark without quotes nor quotes without the mark make a page checked. The
// command then stops at the message: no refresh and no third file.
TEST_F(NewPagesTest, NothingCheckedShowsTheMessage)
{
    page(u"a.htm"_s, u"A!"_s, u"x"_s);
    page(u"b.htm"_s, u"\"B\""_s, u"y"_s);
    load();
    MergeCheckedPages(levels, host);
    EXPECT_EQ(host.information,
              QStringList{u"合体するタグがありません。\n"
                          u"合体するタグを右クリックしてチェック入りタグを作ってください。"_s});
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// The page is checked, so no message appears, but without a BODY there is nothing to merge. The
// search listing is left alone as no file was added, while tags and page are still refreshed.
TEST_F(NewPagesTest, CheckedPagesWithoutBodyWriteNothingButReload)
{
    norvix::test::writeFile(dir.path(), u"a.htm"_s, "<HTML><TITLE>\"!\"A</TITLE></HTML>");
    load();
    MergeCheckedPages(levels, host);
    EXPECT_TRUE(host.information.isEmpty());
    EXPECT_EQ(host.calls.join(u'|'), u"RebuildTags|ShowCurrentPage"_s);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(NewPagesTest, SummaryKeepsTheEncodingOfItsHead)
{
    // Shift_JIS has no emoji, so a summary written in that encoding could not keep this text.
    norvix::test::writeUtf8(dir.path(), u"u.htm"_s,
                            u"<HTML><HEAD><META charset=\"utf-8\"><TITLE>\"!\"Ω</TITLE></HEAD>"
                            u"<BODY><P>Ω 😀</P></BODY></HTML>"_s);
    load();
    MergeCheckedPages(levels, host);
    const auto file = norvix::platform::readTextFile(folder() + u"まとめ1.html"_s);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->encoding, TextEncoding::Utf8);
    EXPECT_TRUE(file->text.contains(u"<P>Ω 😀</P>"_s));
}

} // namespace
