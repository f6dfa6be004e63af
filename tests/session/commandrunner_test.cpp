// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/learnerrecord.h"
#include "fakeview.h"
#include "session/commandrunner.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::commands;
using namespace norvix::session;
using norvix::navigation::Level;
using norvix::session::test::FakeHost;

namespace {

// A works folder "book" with three pages and a sub-folder "sub" with two.
class CommandRunnerTest : public ::testing::Test
{
protected:
    // Writes the pages and opens the works folder as the bottom level, on its first page. The
    // level holds a, b and c at indexes 0 to 2, and the pages in sub come in only through a
    // command. The location is a local page of the book, which gives chains their full rights;
    // tests of web pages overwrite it.
    void SetUp() override
    {
        for (const QString &page :
             {u"a.htm"_s, u"b.htm"_s, u"c.htm"_s, u"sub/x.htm"_s, u"sub/y.htm"_s})
            norvix::test::writeSjis(works, page, u"<html><body>p</body></html>"_s);
        host.location = u"file://"_s + works + u"/a.htm"_s;
        ASSERT_TRUE(host.levels.LoadLevel(works, 0, true));
    }

    // A link clicked in the page: the cancel flag, then the deferred work.
    bool click(const QString &target)
    {
        // decideNavigation only decides whether the browser must stay where it is. The chain
        // itself waits in the host until runDeferred, so results can be checked only after that
        // call.
        const bool cancel =
            runner.decideNavigation(Pane::Page, u"file://"_s + works + u'/' + target);
        host.runDeferred();
        return cancel;
    }

    // Moves the top level to a page without showing it and forgets what was logged so far. Errors,
    // notices and the score stay, so tests that count those reset them themselves.
    void at(int index)
    {
        host.levels.SetCurrentIndex(index);
        host.log.clear();
        host.shown.clear();
    }

    QTemporaryDir dir;
    // The order of these members matters: works is built from dir, host from works, and runner
    // refers into host.
    QString works = dir.path() + u"/book"_s;
    FakeHost host{works, dir.path() + u'/'};
    CommandRunner &runner = host.runner;
};

} // namespace

TEST_F(CommandRunnerTest, ChainsRunTheirCommandsInOrder)
{
    // A target, the score before it, and the expected log, score and number of errors. For example
    // $-1,$-1,$<-1[_【×】][_【△】] goes from 0 to -2, which is below -1, so the first bracket runs and
    // searches for 【×】. $==7 sets the score to 7, while $=7 is an error and leaves it at 3.
    const struct
    {
        QString target;
        int startScore;
        QStringList log;
        int score;
        int errors;
    } cases[] = {
        {u"$A,B"_s, 0, {u"find page A | 【その他】"_s, u"find page B | 【その他】"_s}, 0, 0},
        {u"$A,B,$C"_s, 0, {u"find page A | 【その他】"_s, u"find page C | 【その他】"_s}, 0, 0},
        // 2 is not below 1: BACK, and showing the page resets the score.
        {u"$+2,$<1[NEXT][BACK]"_s, 0, {u"show book/a.htm"_s}, 0, 0},
        {u"$>0[_【○】]"_s, 0, {}, 0, 0},
        {u"$==7"_s, 3, {}, 7, 0},
        {u"$=7"_s, 3, {}, 3, 1},
        // The error ends the chain: the earlier score change stays, NEXT never runs.
        {u"$+1,$=7,$NEXT"_s, 0, {}, 1, 1},
        {u"$,NEXT"_s, 0, {u"top page"_s, u"tags"_s, u"recolour"_s}, 0, 0},
        {u"$"_s, 0, {u"top page"_s, u"tags"_s, u"recolour"_s}, 0, 0},
        {u"$-1,$-1,$<-1[_【×】][_【△】]"_s, 0, {u"find lower 【×】 | 【その他】"_s}, -2, 0},
        {u"$a%20b"_s, 0, {u"find page a*b | 【その他】"_s}, 0, 0},
        {u"$【まとめ】"_s, 0, {u"find page 【まとめ】 | 【その他】"_s}, 0, 0},
    };
    for (const auto &c : cases) {
        // Starting on the middle page gives NEXT and BACK somewhere to go. That is why the row
        // with BACK shows a.htm.
        at(1);
        host.score = c.startScore;
        host.errors.clear();
        EXPECT_TRUE(click(c.target)) << "the browser never follows a command";
        EXPECT_EQ(host.log, c.log) << c.target.toStdString();
        EXPECT_EQ(host.score, c.score) << c.target.toStdString();
        EXPECT_EQ(host.errors.size(), c.errors) << c.target.toStdString();
    }
}

TEST_F(CommandRunnerTest, FeedbackSearchesSizeTheLowerPane)
{
    // With a height of 700 the pane gets 210, three tenths, by default. A digit after the
    // underscore sets the tenths, so 5 gives 350. A 0 is not taken as a size: $_0x searches for
    // the text 0x at the default height.
    host.centreHeight = 700;
    click(u"$_【△】"_s);
    EXPECT_EQ(host.lowerHeight, 210);
    EXPECT_EQ(host.log.last(), u"find lower 【△】 | 【その他】"_s);
    click(u"$_5【○】"_s);
    EXPECT_EQ(host.lowerHeight, 350);
    EXPECT_EQ(host.log.last(), u"find lower 【○】 | 【その他】"_s);
    click(u"$_0x"_s);
    EXPECT_EQ(host.lowerHeight, 210);
    EXPECT_EQ(host.log.last(), u"find lower 0x | 【その他】"_s);
}

TEST_F(CommandRunnerTest, NextAndBackStopAtTheEndsOfTheWorksLevel)
{
    at(2);
    click(u"$NEXT"_s);
    // NEXT on the last page returns to the first one, and the level stays open, because the works
    // level has nothing beneath it to return to.
    EXPECT_EQ(host.shown, QStringList{u"book/a.htm"_s});
    EXPECT_EQ(host.levels.levelCount(), 1);
    at(0);
    click(u"$BACK"_s);
    EXPECT_EQ(host.shown, QStringList{u"book/a.htm"_s});
    at(1);
    click(u"$NEXT"_s);
    click(u"$BACK"_s);
    click(u"$BACK"_s);
    EXPECT_EQ(host.shown, (QStringList{u"book/c.htm"_s, u"book/b.htm"_s, u"book/a.htm"_s}));
}

TEST_F(CommandRunnerTest, NextAndBackLeaveADirLevelAtBothEnds)
{
    at(1);
    // DIR opens a second level on sub and shows its first page, while the works level keeps index
    // 1.
    click(u"$DIR%20sub"_s);
    EXPECT_EQ(host.levels.levelCount(), 2);
    click(u"$NEXT"_s);
    click(u"$NEXT"_s);
    // The second NEXT runs past the last page of sub. That closes the level and shows b.htm, the
    // page DIR was called from.
    EXPECT_EQ(host.shown, (QStringList{u"sub/x.htm"_s, u"sub/y.htm"_s, u"book/b.htm"_s}));
    EXPECT_EQ(host.levels.levelCount(), 1);

    at(1);
    click(u"$DIR%20sub"_s);
    // BACK on the first page of sub closes the level in the same way.
    click(u"$BACK"_s);
    EXPECT_EQ(host.shown, (QStringList{u"sub/x.htm"_s, u"book/b.htm"_s}));
    EXPECT_EQ(host.levels.levelCount(), 1);
    EXPECT_TRUE(host.full);
}

TEST_F(CommandRunnerTest, DirResumesAfterAForwardingPageAndCreatesMissingFolders)
{
    at(0);
    // A step of 1 is what a link page leaves behind when it passes control on by itself. DIR then
    // moves the calling level one page further, from 0 to 1, so that coming back does not land on
    // the forwarding page again.
    host.step = 1;
    click(u"$DIR%20new"_s);
    EXPECT_TRUE(QFileInfo(works + u"/new"_s).isDir());
    EXPECT_EQ(host.levels.levels().front().index, 1);
    // The folder did not exist. DIR creates it and opens it as a level without pages, which is why
    // the log ends with showing none.
    EXPECT_EQ(host.levels.topFolder(), works + u"/new/"_s);
    EXPECT_EQ(host.log, (QStringList{u"tags"_s, u"show <none>"_s}));

    // A plain file stands where a folder would be needed, so blocked/inner cannot be created.
    norvix::test::writeFile(works, u"blocked"_s, "x");
    host.errors.clear();
    // Closes the level of the first half, so that a count of 1 below proves the failed DIR opened
    // none.
    click(u"$TOP"_s);
    click(u"$DIR%20blocked/inner"_s);
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_EQ(host.levels.levelCount(), 1);
}

TEST_F(CommandRunnerTest, GoAndGosubMatchNamesCaseSensitively)
{
    QTemporaryDir other;
    norvix::test::writeFile(other.path(), u"a_intro.html"_s, "x");
    norvix::test::writeFile(other.path(), u"intro.html"_s, "x");
    norvix::test::writeFile(other.path(), u"z.html"_s, "x");
    // Starts on the last of the three pages, so a search that finds nothing can be told from one
    // that finds index 0.
    ASSERT_TRUE(host.levels.LoadLevel(other.path(), 2, false));
    const QString name = QDir(other.path()).dirName();

    // a_intro.html answers to the name intro and comes before intro.html, so index 0 wins. Intro
    // fails on its capital and tro because it is only the tail of a name, and both leave the index
    // at 2.
    const struct
    {
        QString target;
        int index;
    } cases[] = {
        {u"$GO%20intro"_s, 0},
        {u"$GO%20Intro"_s, 2},
        {u"$GO%20tro"_s, 2},
        {u"$GO%20z"_s, 2},
    };
    for (const auto &c : cases) {
        at(2);
        click(c.target);
        EXPECT_EQ(host.levels.CurrentIndex(), c.index) << c.target.toStdString();
        EXPECT_EQ(host.shown.size(), 1) << "the page is shown again even without a match";
    }

    at(2);
    click(u"$GOSUB%20nothing"_s);
    // Without a match GOSUB opens no level and shows the current page again.
    EXPECT_EQ(host.levels.levelCount(), 1);
    EXPECT_EQ(host.shown, QStringList{name + u"/z.html"_s});
}

TEST_F(CommandRunnerTest, GoWithoutANameIsAnErrorOnlyWhereThereArePages)
{
    // The second target has a space but no name after it, which counts as no name. The error ends
    // the chain before NEXT.
    for (const QString &target : {u"$GO"_s, u"$GOSUB%20"_s}) {
        at(1);
        host.errors.clear();
        click(target + u",$NEXT"_s);
        EXPECT_EQ(host.errors.size(), 1) << target.toStdString();
        EXPECT_TRUE(host.shown.isEmpty()) << "neither the page nor NEXT is shown";
        EXPECT_EQ(host.levels.levelCount(), 1);
    }
    QTemporaryDir empty;
    // In a level without pages there is nothing to search, so GO does nothing and reports nothing.
    ASSERT_TRUE(host.levels.LoadLevel(empty.path(), 0, true));
    host.errors.clear();
    click(u"$GO"_s);
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(CommandRunnerTest, GosubThenReturnComesBackToTheCallingPage)
{
    at(0);
    click(u"$GOSUB%20c"_s);
    ASSERT_EQ(host.levels.levelCount(), 2);
    // GOSUB opens a level over the same folder and the same pages, not a new reading of them. Only
    // the index is its own, so BACK moves from c to b up here while the caller stays on a, and
    // RETURN shows a again.
    EXPECT_EQ(host.levels.top().pages, host.levels.levels().front().pages);
    EXPECT_EQ(host.levels.top().folder, host.levels.levels().front().folder);
    EXPECT_EQ(host.levels.levels().front().index, 0);
    click(u"$BACK"_s);
    click(u"$RETURN"_s);
    EXPECT_EQ(host.shown, (QStringList{u"book/c.htm"_s, u"book/b.htm"_s, u"book/a.htm"_s}));
    EXPECT_EQ(host.levels.levelCount(), 1);
}

TEST_F(CommandRunnerTest, HomeDropsEveryLevel)
{
    at(2);
    click(u"$DIR%20sub"_s);
    click(u"$GOSUB%20y"_s);
    host.search = [](const QString &) { return SearchResult{{u"sub/x.htm"_s}, {u"X"_s}}; };
    click(u"$LOOK%20x"_s);
    // Works folder, DIR, GOSUB and LOOK make four levels of different kinds, all of which HOME has
    // to drop.
    ASSERT_EQ(host.levels.levelCount(), 4);
    host.full = false;
    host.log.clear();
    click(u"$HOME"_s);
    EXPECT_EQ(host.levels.levelCount(), 1);
    EXPECT_EQ(host.levels.topFolder(), works + u'/');
    EXPECT_EQ(host.levels.CurrentIndex(), 0);
    EXPECT_EQ(host.log, (QStringList{u"home layout"_s, u"tags"_s, u"show book/a.htm"_s}));
    EXPECT_EQ(host.depth, -1);
    EXPECT_TRUE(host.full);
}

TEST_F(CommandRunnerTest, HomeKeepsTheLevelsWhenTheWorksFolderIsUnreadable)
{
    click(u"$DIR%20sub"_s);
    // A file stands where the works folder was.
    ASSERT_TRUE(QDir(works).removeRecursively());
    // With a file in place of the folder the works level cannot be read again. HOME has to find
    // that out before it drops anything, or the learner would be left without a level.
    norvix::test::writeFile(dir.path(), u"book"_s, "x");
    host.errors.clear();
    click(u"$HOME"_s);
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_EQ(host.levels.levelCount(), 2);
}

TEST_F(CommandRunnerTest, LookMakesALevelInTheWorksFolder)
{
    click(u"$DIR%20sub"_s);
    // Returning nothing stands for a search without a result. LOOK then leaves the levels as they
    // are.
    host.search = [](const QString &word) -> std::optional<SearchResult> {
        if (word != u"leaf"_s)
            return std::nullopt;
        return SearchResult{{u"a.htm"_s, u"sub/y.htm"_s}, {u"A"_s, u"Y"_s}};
    };
    click(u"$LOOK%20nothing"_s);
    EXPECT_EQ(host.levels.levelCount(), 2);
    click(u"$LOOK%20leaf"_s);
    ASSERT_EQ(host.levels.levelCount(), 3);
    // The results are paths relative to the works folder, so the new level belongs there even
    // though LOOK was called from inside sub.
    EXPECT_EQ(host.levels.topFolder(), works + u'/');
    EXPECT_EQ(host.levels.top().titles, (QStringList{u"A"_s, u"Y"_s}));
    EXPECT_EQ(host.shown.last(), u"book/a.htm"_s);
}

TEST_F(CommandRunnerTest, FileAndRecordWordsGoToTheirModules)
{
    // The expected call is the last log entry, with the words joined by a bar. An encoded space
    // separates two arguments, backslashes pass through unchanged, and DESKTOP/ at the start of a
    // target is replaced by the desktop folder.
    const struct
    {
        QString target;
        QString call;
    } cases[] = {
        {u"$WAV%20voice1"_s, u"file WAV|voice1"_s},
        {u"$PAINT%20pic"_s, u"file PAINT|pic"_s},
        {u"$dir"_s, u"file dir"_s},
        {u"$SAVE%20a\\b\\c.zip%20c.zip"_s, u"file SAVE|a\\b\\c.zip|c.zip"_s},
        {u"$COPY%20a%20DESKTOP/a"_s, u"file COPY|a|/home/learner/Desktop/a"_s},
        {u"$tool.exe%20a%20b"_s, u"file tool.exe|a|b"_s},
        // Without both arguments these only read the level again.
        {u"$SAVE%20a"_s, u"show book/b.htm"_s},
        {u"$COPY"_s, u"show book/b.htm"_s},
        {u"$JS%20f.txt"_s, u"show book/b.htm"_s},
    };
    for (const auto &c : cases) {
        at(1);
        click(c.target);
        // value() gives an empty string for an empty log, so a command that did nothing fails the
        // comparison instead of reading outside the list.
        EXPECT_EQ(host.log.value(host.log.size() - 1), c.call) << c.target.toStdString();
    }

    // The record words are the session's own: they write the records, no view involved.
    at(1);
    click(u"$JS%20f.txt%20k=1"_s);
    EXPECT_TRUE(QFileInfo(works + u"/f.txt"_s).isFile());
    click(u"$HIS%20me"_s);
    EXPECT_EQ(host.learnerName, u"me"_s);
    EXPECT_EQ(host.session.learner().historyFolderName, u"history/me"_s);
    // Goes to the record of the learner that HIS chose just before, so the order of these two
    // clicks matters.
    click(u"$HISJS%20sDAT[1]=+1"_s);
    EXPECT_TRUE(QFileInfo(learnerRecordPath(works, u"history/me"_s)).isFile());
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'\n').toStdString();
}

TEST_F(CommandRunnerTest, AFailingModuleCommandEndsTheChain)
{
    // A file module that always fails. Its message must reach the learner, the point already
    // scored stays, and NEXT behind it does not run.
    host.fileCommand = [](const QStringList &, QString *error) {
        *error = u"書き込めません"_s;
        return false;
    };
    at(1);
    click(u"$+1,$PAINT%20p,$NEXT"_s);
    EXPECT_EQ(host.score, 1);
    EXPECT_TRUE(host.shown.isEmpty());
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors.front().contains(u"書き込めません"_s));
}

TEST_F(CommandRunnerTest, WebPagesOnlyMoveScoreAndSearch)
{
    // Rights follow the page the learner is on. From here on it is a web page, although click()
    // still builds a file address.
    host.location = u"http://127.0.0.1:8080/page.html"_s;
    at(0);
    click(u"$+1,$NEXT"_s);
    EXPECT_EQ(host.shown, QStringList{u"book/b.htm"_s});

    // The whole chain is judged before any of it runs, so the +1 in front of JS does not count. In
    // the last target the score 0 is below 5 and NEXT would be chosen, yet the COPY in the other
    // bracket is enough to refuse it.
    for (const QString &target : {u"$+1,$JS%20f%20k=1"_s, u"$tool.exe"_s, u"$HISJS%20a=1"_s,
                                  u"$DIR%20sub"_s, u"$<5[NEXT][COPY%20a%20b]"_s}) {
        at(0);
        host.notices.clear();
        host.score = 0;
        EXPECT_TRUE(click(target));
        EXPECT_EQ(host.notices.size(), 1) << target.toStdString();
        EXPECT_TRUE(host.log.isEmpty()) << target.toStdString();
        EXPECT_EQ(host.score, 0) << "nothing of a refused chain runs";
        EXPECT_EQ(host.levels.levelCount(), 1);
    }

    // A local page naming a web address with a command gets no more rights.
    host.location = u"file://"_s + works + u"/a.htm"_s;
    host.notices.clear();
    EXPECT_TRUE(runner.decideNavigation(Pane::Page, u"http://127.0.0.1:8080/$JS%20f%20k=1"_s));
    host.runDeferred();
    EXPECT_EQ(host.notices.size(), 1);
    EXPECT_FALSE(host.log.join(u' ').contains(u"record"_s));
    // Looks on the disk as well as in the log, because the session writes JS files itself without
    // going through the host.
    EXPECT_FALSE(QFileInfo(works + u"/f"_s).exists()) << "the refused JS wrote nothing";
}

// "$HIS ../../x,$HISJS a=1" resolved by the engine: only the tail of the chain arrives.
TEST_F(CommandRunnerTest, AChainThatLostItsFirstCommandRunsNothing)
{
    for (const QString &target : {u"x,$HISJS%20a=1"_s, u"sub/x$NEXT"_s}) {
        at(0);
        host.notices.clear();
        // Refused, but still cancelled: the browser must not follow the address either.
        EXPECT_TRUE(click(target));
        ASSERT_EQ(host.notices.size(), 1) << target.toStdString();
        EXPECT_TRUE(host.notices.first().contains(u"実行しません"_s));
        EXPECT_TRUE(host.log.isEmpty()) << target.toStdString();
        EXPECT_EQ(host.levels.CurrentIndex(), 0);
    }
    // The same target as the page wrote it, and chains in a query, run.
    at(0);
    // The last argument says that the target is known as the page wrote it. Nothing can have been
    // lost in front then, so x$NEXT runs its NEXT.
    EXPECT_TRUE(runner.decideNavigation(Pane::Page, u"file://"_s + works + u"/x$NEXT"_s, true));
    host.runDeferred();
    EXPECT_EQ(host.levels.CurrentIndex(), 1);
    at(0);
    EXPECT_TRUE(click(u"a.htm?q=$NEXT"_s));
    EXPECT_EQ(host.levels.CurrentIndex(), 1);
}

TEST_F(CommandRunnerTest, AChainArrivingWhileAnotherWaitsIsDropped)
{
    at(0);
    // Runs in the middle of LOOK, so both clicks arrive while a chain is being carried out. They
    // are cancelled for the browser and dropped with a notice, not kept for later.
    host.search = [this](const QString &) {
        // The search window is modal; page script navigates meanwhile.
        EXPECT_TRUE(click(u"$NEXT"_s));
        EXPECT_TRUE(click(u"$HOME"_s));
        return SearchResult{{u"sub/x.htm"_s}, {u"X"_s}};
    };
    click(u"$LOOK%20x"_s);
    EXPECT_EQ(host.levels.levelCount(), 2);
    // Had NEXT or HOME run, this index or the number of levels would differ.
    EXPECT_EQ(host.levels.levels().front().index, 0);
    EXPECT_EQ(host.shown, QStringList{u"book/sub/x.htm"_s});
    EXPECT_EQ(host.notices.size(), 2);

    // A navigation while the error box of a failed chain is open.
    host.notices.clear();
    // The error report is still part of the running chain, so this RETURN is dropped as well and
    // both levels remain.
    host.onError = [this](const QString &) { click(u"$RETURN"_s); };
    click(u"$=x"_s);
    EXPECT_EQ(host.levels.levelCount(), 2);
    EXPECT_EQ(host.notices.size(), 1);
    host.onError = nullptr;
    // A chain that ended in an error must clear the running state too, or each later command would
    // be dropped. The RETURN below shows that commands work again.
    EXPECT_FALSE(runner.isRunning());
    click(u"$RETURN"_s);
    EXPECT_EQ(host.levels.levelCount(), 1);
}

TEST_F(CommandRunnerTest, OrdinaryNavigationsCountDistinctAddresses)
{
    const QString a = u"file:///book/a.htm"_s;
    const QString b = u"file:///book/b.htm"_s;
    EXPECT_FALSE(runner.decideNavigation(Pane::Page, a));
    // The same address in the other pane is not counted again, so the depth stays 1. The way back
    // becomes active with the second distinct address.
    EXPECT_FALSE(runner.decideNavigation(Pane::Lower, a));
    EXPECT_EQ(host.depth, 1);
    EXPECT_FALSE(host.historyActive);
    EXPECT_FALSE(runner.decideNavigation(Pane::Page, b));
    EXPECT_EQ(host.depth, 2);
    EXPECT_TRUE(host.historyActive);
    EXPECT_EQ(host.lastUrl, b);
    EXPECT_TRUE(host.deferred.empty());
}

TEST_F(CommandRunnerTest, MediaTargetsAreHandedOverAndCancelled)
{
    // The mwex.exe inside the works folder is there for the .mwx target. voice.wav and clip.avi do
    // not exist, and are handed over all the same.
    norvix::test::writeFile(works, u"MWEX/mwex.exe"_s, "MZ");
    norvix::test::writeFile(works, u"t.mwx"_s, "x");
    EXPECT_TRUE(click(u"voice.wav"_s));
    EXPECT_TRUE(click(u"clip.avi"_s));
    EXPECT_TRUE(click(u"t.mwx"_s));
    EXPECT_EQ(host.log, (QStringList{u"play "_s + works + u"/voice.wav"_s,
                                     u"player "_s + works + u"/clip.avi as clip.avi"_s,
                                     u"mwex "_s + works + u"/t.mwx"_s}));
    // The target is the same local file as before. Only the page it is clicked on has changed, and
    // that is enough for a notice in place of a start.
    host.location = u"https://example.org/"_s;
    host.log.clear();
    EXPECT_TRUE(click(u"t.mwx"_s));
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(host.notices.size(), 1);
}

TEST_F(CommandRunnerTest, CoverNavigationsReturnToTheWorksLevelFirst)
{
    at(1);
    click(u"$DIR%20sub"_s);
    click(u"$GOSUB%20y"_s);
    ASSERT_EQ(host.levels.levelCount(), 3);
    host.shown.clear();
    // The cover belongs to the works folder, so the two upper levels are closed before NEXT runs.
    // NEXT then counts from index 1 of the works level and shows c.htm, instead of moving inside
    // sub.
    EXPECT_TRUE(runner.decideCoverNavigation(u"file://"_s + works + u"/_index.html/$NEXT"_s));
    host.runDeferred();
    EXPECT_EQ(host.levels.levelCount(), 1);
    EXPECT_EQ(host.shown, QStringList{u"book/c.htm"_s});

    click(u"$DIR%20sub"_s);
    host.log.clear();
    // An ordinary link on the cover is left to the browser, hence false, but the levels are closed
    // for it as well.
    EXPECT_FALSE(runner.decideCoverNavigation(u"file://"_s + works + u"/_index.html"_s));
    host.runDeferred();
    EXPECT_EQ(host.levels.levelCount(), 1);
    EXPECT_EQ(host.log, (QStringList{u"tags"_s, u"recolour"_s}));
}

// Books made by the original rule name the voice note of "my page.htm" "my%20page.wav":
// playing, deleting and recording over take that one where it is.
TEST_F(CommandRunnerTest, TheVoiceNoteIsFoundUnderBothNamesTheEncodedFirst)
{
    // The number in front, 01_, is not part of the name of the voice note, and the extension is
    // replaced by wav.
    const QString page = u"file://"_s + works + u"/01_my%20page.htm"_s;
    const QString encoded = works + u"/my%20page.wav"_s;
    const QString plain = works + u"/my page.wav"_s;

    // None yet: a new one goes under the program's own name.
    runner.pageLoaded(page);
    EXPECT_FALSE(host.playback);
    EXPECT_EQ(runner.ShownPageRecording(), plain);

    norvix::test::writeFile(works, u"my%20page.wav"_s, "RIFF");
    runner.pageLoaded(page);
    EXPECT_TRUE(host.playback);
    EXPECT_EQ(runner.ShownPageRecording(), encoded);

    // With both files present the encoded name still wins. The plain one is used once the encoded
    // one is gone.
    norvix::test::writeFile(works, u"my page.wav"_s, "RIFF");
    EXPECT_EQ(runner.ShownPageRecording(), encoded);
    QFile::remove(encoded);
    EXPECT_EQ(runner.ShownPageRecording(), plain);
}

TEST_F(CommandRunnerTest, DocumentCompleteLabelsTheWayBackAndSkipsPlainShows)
{
    const QString page = u"file://"_s + works + u"/02_b.htm"_s;
    // The note for 02_b.htm is named without the leading number, so this file turns playback on.
    norvix::test::writeFile(works, u"b.wav"_s, "RIFF");
    EXPECT_TRUE(runner.pageLoaded(page));
    EXPECT_EQ(host.windowCaption, page);
    EXPECT_TRUE(host.playback);
    EXPECT_EQ(host.playbackHint, u"左：再生／右：消去"_s);
    EXPECT_EQ(host.backButton.glyph, BackButton::Glyph::UpArrow);

    // With full off, pageLoaded turns it on again and answers false. The playback button is still
    // brought up to date: a.htm has no note, so it goes off.
    host.full = false;
    EXPECT_FALSE(runner.pageLoaded(u"file://"_s + works + u"/a.htm"_s));
    EXPECT_TRUE(host.full);
    EXPECT_FALSE(host.playback);
    EXPECT_EQ(host.playbackHint, u"録音した音の再生"_s);
    EXPECT_FALSE(runner.pageLoaded(u"file:///book/$x.htm"_s));

    at(1);
    // Inside a DIR level the button leads back to the level below, so it changes its arrow and
    // names that level in its hint.
    click(u"$DIR%20sub"_s);
    runner.pageLoaded(u"file://"_s + works + u"/sub/x.htm"_s);
    EXPECT_EQ(host.backButton.glyph, BackButton::Glyph::ReturnArrow);
    EXPECT_EQ(host.backButton.hint, u"[階層1] に戻る"_s);

    // pageLoadEnded goes by the address in the window caption: searching is off for a web page and
    // on for a local one.
    host.windowCaption = u"http://127.0.0.1/a.html"_s;
    runner.pageLoadEnded();
    EXPECT_FALSE(host.lookActive);
    host.windowCaption = u"file:///book/a.html"_s;
    runner.pageLoadEnded();
    EXPECT_TRUE(host.lookActive);
}

TEST_F(CommandRunnerTest, QuizPagesLoadTheirLowerCopy)
{
    host.session.setCurrentPageURL(u"file:///book/quiz.htm"_s);
    // A form whose link searches the lower pane is what makes this a quiz page. The plain NEXT
    // link at the end of the test loads no lower copy.
    const QString quiz = u"<form><a href=\"$+1,$_【○】\">a</a></form>"_s;
    runner.ExaminePage(host.session.currentPageURL(), quiz);
    EXPECT_EQ(host.log, (QStringList{u"hide scroll bars"_s, u"lower file:///book/quiz.htm"_s}));
    EXPECT_TRUE(host.scrollHidden);
    EXPECT_EQ(host.depth, -1);

    host.log.clear();
    // The word SCROLL in a comment of the page keeps the scroll bars, while the lower copy is
    // loaded as before.
    runner.ExaminePage(host.session.currentPageURL(), quiz + u"<!-- SCROLL -->"_s);
    EXPECT_EQ(host.log, QStringList{u"lower file:///book/quiz.htm"_s});
    EXPECT_FALSE(host.scrollHidden);

    host.log.clear();
    runner.ExaminePage(host.session.currentPageURL(), u"<a href=\"$NEXT\">next</a>"_s);
    EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(CommandRunnerTest, LinkPagesWithSeveralLinksBecomeALevel)
{
    at(1);
    const QString html =
        u"<p>【リンク】</p><a href=\"a.htm\">Alpha</a>"
        u"<a href=\"sub/x.htm\">Ex &amp; why &amp; not</a><a href=\"c.htm\">C</a>"_s;
    runner.ExaminePage(u"file://"_s + works + u"/b.htm"_s, html);
    ASSERT_EQ(host.levels.levelCount(), 2);
    // The calling level has already moved from the link page at 1 to index 2. Returning to 1 would
    // open the link page again, and with it the same level.
    EXPECT_EQ(host.levels.levels().front().index, 2);
    EXPECT_EQ(host.levels.top().pages, (QStringList{u"a.htm"_s, u"sub/x.htm"_s, u"c.htm"_s}));
    // Only the first &amp; of a link text is turned into a character; the second one stays as
    // written.
    EXPECT_EQ(host.levels.top().titles, (QStringList{u"Alpha"_s, u"Ex & why &amp; not"_s, u"C"_s}));
    EXPECT_EQ(host.levels.topFolder(), works + u'/');
    EXPECT_EQ(host.shown, QStringList{u"book/a.htm"_s});
    click(u"$RETURN"_s);
    EXPECT_EQ(host.shown.last(), u"book/c.htm"_s);
}

TEST_F(CommandRunnerTest, ALinkPageWithOneCommandRunsIt)
{
    at(1);
    runner.ExaminePage(u"file://"_s + works + u"/b.htm"_s,
                       u"【リンク】<a href=\"$DIR sub\">Sub</a>"_s);
    // The step is set before the deferred DIR runs. DIR sees it and moves the works level from 1
    // to 2, so TOP later shows c.htm.
    EXPECT_EQ(host.step, 1);
    host.runDeferred();
    ASSERT_EQ(host.levels.levelCount(), 2);
    EXPECT_EQ(host.shown, QStringList{u"sub/x.htm"_s});
    click(u"$TOP"_s);
    EXPECT_EQ(host.shown.last(), u"book/c.htm"_s) << "leaving returns past the link page";
}

TEST_F(CommandRunnerTest, ALinkPageWithOneLinkForwardsButNotForever)
{
    const QString self = u"file://"_s + works + u"/b.htm"_s;
    runner.ExaminePage(self, u"【リンク】<a href=\"c.htm\">See C</a>"_s);
    // A single plain link opens no level: the host is told to go straight to the page, with the
    // link text as its title.
    EXPECT_EQ(host.log, QStringList{u"forward file://"_s + works + u"/c.htm as See C"_s});
    EXPECT_EQ(host.step, 1);

    host.log.clear();
    // The page links to itself, so forwarding would never end. Of twenty rounds some must forward,
    // but fewer than ten.
    for (int i = 0; i < 20; ++i)
        runner.ExaminePage(self, u"【リンク】<a href=\"b.htm\">Me</a>"_s);
    EXPECT_LT(host.log.size(), 10);
    EXPECT_GT(host.log.size(), 0);

    runner.ExaminePage(self, u"【リンク】 NOTLINK <a href=\"b.htm\">Me</a>"_s);
    EXPECT_LT(host.log.size(), 10);
}
