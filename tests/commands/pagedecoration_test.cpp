// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/pagedecoration.h"
#include "navigation/levelstack.h"
#include "support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::commands;
using norvix::navigation::Level;
using norvix::navigation::LevelStack;

// Checks what the program reads out of a page's HTML, address and level to decorate the window
// around it. The cases cover quiz and link page detection, the caption and hint of the back
// button, and the recording file that belongs to a page. Most work on literal strings or a
// LevelStack built by hand; only the search for pages sharing a recording needs real files.
TEST(PageDecoration, QuizPagesHaveACommandLinkWithAFeedbackMark)
{
    EXPECT_TRUE(IsQuizPage(u"<p><a href=\"$_【○】\">ok</a></p>"_s));
    // One matching link is enough, wherever it stands among the links; the mark may follow other
    // commands in the same href.
    EXPECT_TRUE(IsQuizPage(u"<a href=\"x.html\">x</a><a href=\"$+1,$_【○】\">y</a>"_s));
    EXPECT_FALSE(IsQuizPage(u"<a href=\"$NEXT\">【次】</a>"_s)); // the mark is not in the link
    // A mark inside an href does not count without a "$" command.
    EXPECT_FALSE(IsQuizPage(u"<a href=\"【○】.html\">x</a>"_s));
    EXPECT_FALSE(IsQuizPage(u"<a href=\"$_【○】"_s)); // value without its end
    EXPECT_FALSE(IsQuizPage(QString()));
    EXPECT_TRUE(KeepsScrollBars(u"<p>SCROLL</p>"_s));
    EXPECT_FALSE(KeepsScrollBars(u"<p>scroll</p>"_s));
}

TEST(PageDecoration, OnlyTheFirstAmpersandEntityIsDecoded)
{
    EXPECT_EQ(ReplaceFirstAmp(u"a &amp; b &amp; c"_s), u"a & b &amp; c"_s);
    EXPECT_EQ(ReplaceFirstAmp(u"none"_s), u"none"_s);
}

TEST(PageDecoration, LinkPagesListTheirLinks)
{
    const QString address = u"file:///book/links.html"_s;
    // The third link has no text but still counts, so targets and texts stay the same length and
    // pair up by index. On a local page the targets stay as written; only lastTarget is made
    // absolute.
    const LinkPage page = ParseLinkPage(
        u"<p>【リンク】</p><a href=\"a.html\">Alpha</a><a href=\"sub/b.html\">Beta</a>"
        u"<a href=\"$NEXT\"></a>"_s,
        address);
    EXPECT_TRUE(page.isLinkPage);
    EXPECT_EQ(page.count, 3);
    EXPECT_EQ(page.targets, (QStringList{u"a.html"_s, u"sub/b.html"_s, u"$NEXT"_s}));
    EXPECT_EQ(page.texts, (QStringList{u"Alpha"_s, u"Beta"_s, QString()}));
    EXPECT_EQ(page.lastTarget, u"file:///book/$NEXT"_s);

    // The word NOTLINK overrides the 【リンク】 mark, and links without the mark do not make a link
    // page either.
    EXPECT_FALSE(
        ParseLinkPage(u"【リンク】 NOTLINK <a href=\"a.html\">a</a>"_s, address).isLinkPage);
    EXPECT_FALSE(ParseLinkPage(u"<a href=\"a.html\">a</a>"_s, address).isLinkPage);
}

TEST(PageDecoration, TheSingleLinkIsMadeAbsoluteAgainstThePageFolder)
{
    const struct
    {
        QString html;
        QString address;
        QString target;
        bool command;
    } cases[] = {
        {u"【リンク】<a href=\"$DIR sub\">go</a>"_s, u"file:///book/l.html"_s,
         u"file:///book/$DIR sub"_s, true},
        {u"【リンク】<A HREF=\"next.html\">n</A>"_s, u"file:///book/l.html"_s,
         u"file:///book/next.html"_s, false},
        {u"【リンク】<a href=\"http://127.0.0.1/x.html\">x</a>"_s, u"file:///book/l.html"_s,
         u"http://127.0.0.1/x.html"_s, false},
        {u"【リンク】<a href=\"https://example.org/x\">x</a>"_s, u"file:///book/l.html"_s,
         u"https://example.org/x"_s, false},
    };
    for (const auto &c : cases) {
        const LinkPage page = ParseLinkPage(c.html, c.address);
        EXPECT_EQ(page.count, 1);
        EXPECT_EQ(page.lastTarget, c.target);
        EXPECT_EQ(IsCommandTarget(page.lastTarget), c.command) << c.target.toStdString();
    }
}

TEST(PageDecoration, WebLinkPagesKeepOnlyWebAddresses)
{
    // On a web page the targets themselves are made absolute. A file: address is treated as
    // relative and put behind the page's folder, so it comes out as an http: address and cannot
    // pass for a local one.
    const LinkPage page = ParseLinkPage(
        u"【リンク】<a href=\"a.html\">a</a><a href=\"http://127.0.0.1:1/b.html\">b</a>"
        u"<a href=\"file:///book/$JS f k=1\">c</a>"_s,
        u"http://127.0.0.1:8080/dir/l.html"_s);
    EXPECT_EQ(page.targets,
              (QStringList{u"http://127.0.0.1:8080/dir/a.html"_s, u"http://127.0.0.1:1/b.html"_s,
                           u"http://127.0.0.1:8080/dir/file:///book/$JS f k=1"_s}));
    EXPECT_EQ(page.lastTarget, page.targets.last());
}

TEST(PageDecoration, BackButtonNamesThePageThatOpenedTheLevel)
{
    LevelStack levels;
    // The index 1 selects the second title. Its quoted picture name in front and everything from
    // "#" on are dropped, which leaves "Leaf" for the caption.
    levels.PushLevel(Level{
        {u"a.htm"_s, u"b.htm"_s}, {u"Alpha"_s, u"\"pic.png\"Leaf#two?hint"_s}, 1, u"/book/"_s});
    // With a single level there is no page to return to, so the button offers the way to the top
    // instead.
    EXPECT_EQ(BackButtonLabel(levels), (BackButton{BackButton::Glyph::UpArrow, u"一番上のタグへ"_s,
                                                   u"一番上のタグに戻る"_s}));

    levels.PushLevel(Level{{u"x.htm"_s}, {u"X"_s}, 0, u"/book/sub/"_s});
    // The caption comes from the level below the top one, and the number in the hint is that
    // level's depth, here 1.
    EXPECT_EQ(BackButtonLabel(levels),
              (BackButton{BackButton::Glyph::ReturnArrow, u"Leaf"_s, u"[階層1] に戻る"_s}));

    // The index is changed before the push, because afterwards top() would be the new level and
    // not the one the button names.
    levels.top().index = 0;
    levels.PushLevel(Level{{u"y.htm"_s}, {}, 0, u"/book/sub/"_s});
    EXPECT_EQ(BackButtonLabel(levels).caption, u"X"_s);
    EXPECT_EQ(BackButtonLabel(levels).hint, u"[階層2] に戻る"_s);
}

TEST(PageDecoration, BackButtonFallsBackToReturnWithoutATitle)
{
    LevelStack levels;
    // Entities in a title are decoded as well as the part from "#" on being cut: "&lt;b&gt;#x"
    // becomes "<b>".
    levels.PushLevel(Level{{u"a.htm"_s}, {u"&lt;b&gt;#x"_s}, 7, u"/book/"_s});
    levels.PushLevel(Level{{u"x.htm"_s}, {}, 0, u"/book/sub/"_s});
    EXPECT_EQ(BackButtonLabel(levels).caption, u"<b>"_s); // index past the end: line 0
    levels.PopLevel();
    // Without the quoted part and the "#" part nothing is left of this title, so the caption falls
    // back to 戻る.
    levels.top().titles = {u"\"pic\"#x"_s};
    levels.PushLevel(Level{{u"x.htm"_s}, {}, 0, u"/book/sub/"_s});
    EXPECT_EQ(BackButtonLabel(levels).caption, u"戻る"_s);
}

TEST(PageDecoration, RecordingIsNamedAfterThePageWithoutItsOrderPrefix)
{
    // The prefix ends at the first "_", whether or not it is a number, so a_b_c.htm gives b_c.wav.
    // The folder in the caption is ignored, with either kind of slash, and an address without a
    // file name gives index.wav.
    const struct
    {
        QString caption;
        QString path;
    } cases[] = {
        {u"file:///book/03_intro.html"_s, u"/book/intro.wav"_s},
        {u"file:///book/intro.html"_s, u"/book/intro.wav"_s},
        {u"file:///book/my%20page.htm"_s, u"/book/my page.wav"_s},
        {u"file:///book/"_s, u"/book/index.wav"_s},
        {u"file:///book/a_b_c.htm"_s, u"/book/b_c.wav"_s},
        {u"C:\\x\\05_talk.htm"_s, u"/book/talk.wav"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecordingPath(c.caption, u"/book/"_s), c.path) << c.caption.toStdString();
}

TEST(PageDecoration, PagesSharingARecordingAreFoundInTheFolder)
{
    QTemporaryDir dir;
    // 03_intro.html, 05_Intro.htm and intro.html all share the intro recording, since the order
    // prefix and letter case do not count. The .txt file is no page, and the page asked about is
    // left out of its own result.
    for (const QString &name : {u"03_intro.html"_s, u"05_Intro.htm"_s, u"intro.html"_s,
                                u"07_other.html"_s, u"09_intro.txt"_s})
        norvix::test::writeFile(dir.path(), name, "x");
    EXPECT_EQ(PagesSharingRecording(dir.path(), u"03_intro.html"_s),
              (QStringList{u"05_Intro.htm"_s, u"intro.html"_s}));
    EXPECT_TRUE(PagesSharingRecording(dir.path(), u"07_other.html"_s).isEmpty());
}
