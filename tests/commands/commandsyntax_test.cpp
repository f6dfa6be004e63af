// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/commandsyntax.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::commands;

// Checks the text side of the link commands, without window or browser. The functions under test
// cut a chain into commands, pick a branch by score, change the score, cut a command into words,
// turn arguments into paths, classify the first word and decide what a web page may run. Tables of
// input and expected result use EXPECT, so one failing row does not stop the others, and the input
// is printed with the failure.
TEST(CommandSyntax, ChainSplitsAtCommasAndDropsTextBeforeTheNextDollar)
{
    // In "A,B,$C," the text B lies between a comma and the next dollar sign and is dropped, giving
    // A and C. In "A,B," no dollar sign follows, so B stays a command. A leading comma gives one
    // empty command, and the NEXT behind it does not come out.
    const struct
    {
        QString chain;
        QStringList commands;
    } cases[] = {
        {u"NEXT,"_s, {u"NEXT"_s}},
        {u"A,B,"_s, {u"A"_s, u"B"_s}},
        {u"A,B,$C,"_s, {u"A"_s, u"C"_s}},
        {u",NEXT,"_s, {QString()}},
        {u"+1,$_【○】,$HISJS sDAT[1]=+1,"_s, {u"+1"_s, u"_【○】"_s, u"HISJS sDAT[1]=+1"_s}},
        {u","_s, {QString()}},
        {u"NEXT"_s, {}}, // no comma: nothing runs
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitChain(c.chain), c.commands) << c.chain.toStdString();
}

TEST(CommandSyntax, BranchesChooseByScoreAndTolerateBrokenBrackets)
{
    // The first bracket is taken when the comparison holds, otherwise the second: "<1" at score 2
    // is false and gives BACK, at score 0 it is true and gives NEXT. A missing second bracket
    // gives an empty command.
    const struct
    {
        QString command;
        int score;
        QString chosen;
    } cases[] = {
        {u"<1[NEXT][BACK]"_s, 2, u"BACK"_s},
        {u"<1[NEXT][BACK]"_s, 0, u"NEXT"_s},
        {u"<1[NEXT][BACK]"_s, 1, u"BACK"_s}, // equality takes the else-part
        {u">0[_【○】]"_s, 0, QString()},
        {u">0[_【○】]"_s, 1, u"_【○】"_s},
        {u"<-2[_【×】]"_s, -3, u"_【×】"_s},
        {u"<x[A][B]"_s, -1, u"A"_s}, // a limit that is no number compares with 0
        {u"<5"_s, 0, QString()},     // no brackets: an empty then-part
        {u"<5[X"_s, 0, u"X["_s},     // the then-part takes the appended "["
        {u"<5[A]B"_s, 9, QString()}, // text outside brackets is no else-part
        {u">5[A]][B]"_s, 0, u"B"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChooseBranch(c.command, c.score), c.chosen)
            << c.command.toStdString() << " at " << c.score;
}

TEST(CommandSyntax, ScoreCommandsNeedAnIntegerNumber)
{
    EXPECT_EQ(ChangeScore(u"+2"_s, 1), 3);
    EXPECT_EQ(ChangeScore(u"-3"_s, 1), -2);
    // The sign belongs to the number after the operator: 1 - (-1) = 2.
    EXPECT_EQ(ChangeScore(u"--1"_s, 1), 2);
    EXPECT_EQ(ChangeScore(u"==7"_s, 1), 7);
    // An assignment takes its number from the third character on, whatever the second one is, so
    // "=x-4" sets -4.
    EXPECT_EQ(ChangeScore(u"=x-4"_s, 1), -4);
    QString error;
    // With one "=" the 7 is the second character and no number is left, so the result is empty and
    // the error text is filled.
    EXPECT_EQ(ChangeScore(u"=7"_s, 1, &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ChangeScore(u"+a"_s, 1), std::nullopt);
    EXPECT_EQ(ChangeScore(u"+"_s, 1), std::nullopt);
    // The number is beyond the range of a 32-bit int and is rejected instead of wrapping round.
    EXPECT_EQ(ChangeScore(u"+99999999999"_s, 1), std::nullopt);
}

TEST(CommandSyntax, WordsSplitAtSpacesAndKeepQuotedGroups)
{
    // The space in this path shows the order of work: put in before the split, the path would
    // break into two words.
    const QString desktop = u"/home/a b/Desktop"_s;
    // Spaces inside a quoted pair turn into "*", so "a b" arrives as the single word a*b, while an
    // unquoted "*" splits like a space.
    const struct
    {
        QString command;
        QStringList words;
    } cases[] = {
        {u"NEXT"_s, {u"NEXT"_s}},
        {u"GO   intro"_s, {u"GO"_s, u"intro"_s}},
        {u"  GO intro  "_s, {u"GO"_s, u"intro"_s}},
        {u"GO*intro"_s, {u"GO"_s, u"intro"_s}},
        {u"COPY \"a b\" c"_s, {u"COPY"_s, u"a*b"_s, u"c"_s}},
        // A quote without its partner leaves an empty word and moves the rest along.
        {u"COPY \"a b"_s, {u"COPY"_s, QString(), u"a"_s, u"b"_s}},
        {u"COPY a \"b"_s, {u"COPY"_s, u"a"_s, QString(), u"b"_s}},
        {u"COPY \"\" b"_s, {u"COPY"_s, QString(), QString(), u"b"_s}},
        // The desktop path goes in after the split characters were fixed.
        {u"COPY C:\\data\\a.txt DESKTOP\\a.txt"_s,
         {u"COPY"_s, u"C:\\data\\a.txt"_s, u"/home/a b/Desktop\\a.txt"_s}},
        {u" "_s, {QString()}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitCommandWords(c.command, desktop), c.words) << c.command.toStdString();
    // Each space becomes its own star, so two spaces give two stars.
    EXPECT_EQ(SearchText(u"a b  c"_s), u"a*b**c"_s);
}

TEST(CommandSyntax, FileArgumentsFollowTheThreeRules)
{
    // The program and current folders end in a slash and the works folder does not; the results
    // below hold exactly one slash at the join either way.
    const QString program = u"/opt/norvix/"_s;
    const QString current = u"/book/sub/"_s;
    const QString works = u"/book"_s;
    EXPECT_EQ(ResolveCurrentFolder(u"a.txt"_s, program, current), u"/book/sub/a.txt"_s);
    EXPECT_EQ(ResolveCurrentFolder(u".\\x"_s, program, current), u"/opt/norvix/x"_s);
    // "..\" leads to the program folder just as ".\" does, not to the parent of the current
    // folder.
    EXPECT_EQ(ResolveCurrentFolder(u"..\\x"_s, program, current), u"/opt/norvix/x"_s);
    EXPECT_EQ(ResolveCurrentFolder(u"d\\e.txt"_s, program, current), u"/book/sub/d/e.txt"_s);
    EXPECT_EQ(ResolveWorksFolder(u"voice1.wav"_s, program, works), u"/book/voice1.wav"_s);
    EXPECT_EQ(ResolveWorksFolder(u".\\voice1.wav"_s, program, works), u"/opt/norvix/voice1.wav"_s);
    EXPECT_EQ(ResolveAbsoluteOrCurrent(u"/tmp/a.txt"_s, program, current), u"/tmp/a.txt"_s);
    // A file address is turned into a local path, which includes decoding %20 to a space.
    EXPECT_EQ(ResolveAbsoluteOrCurrent(u"file:///tmp/a%20b.txt"_s, program, current),
              u"/tmp/a b.txt"_s);
    EXPECT_EQ(ResolveAbsoluteOrCurrent(u"c.zip"_s, program, current), u"/book/sub/c.zip"_s);
}

TEST(CommandSyntax, FileArgumentsFindFilesWhoseCaseDiffers)
{
    QTemporaryDir dir;
    // The file has to exist, because the expected path takes its upper and lower case from the
    // disk and not from the argument.
    norvix::test::writeFile(dir.path(), u"Sub/Data.txt"_s, "x");
    EXPECT_EQ(ResolveCurrentFolder(u"sub\\data.txt"_s, u"/opt/"_s, dir.path() + u'/'),
              dir.path() + u"/Sub/Data.txt"_s);
}

TEST(CommandSyntax, GoMatchesTheNameOrTheNameAfterAnOrderPrefix)
{
    // The ending is ignored and the name must be the whole rest or follow an underscore: "tro"
    // fails because "in" stands before it, and "a_b_intro" shows that the prefix may hold
    // underscores itself.
    const struct
    {
        QString entry;
        QString name;
        bool matches;
    } cases[] = {
        {u"intro.html"_s, u"intro"_s, true},        {u"03_intro.html"_s, u"intro"_s, true},
        {u"a_b_intro.htm"_s, u"intro"_s, true},     {u"intro.html"_s, u"Intro"_s, false},
        {u"intro.html"_s, u"tro"_s, false},         {u"introduction.html"_s, u"intro"_s, false},
        {u"sub/03_intro.html"_s, u"intro"_s, true}, {u"file:///C:\\x\\quiz.htm"_s, u"quiz"_s, true},
        {u"03_intro.html"_s, u"03_intro"_s, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GoMatches(c.entry, c.name), c.matches)
            << c.entry.toStdString() << " / " << c.name.toStdString();
}

TEST(CommandSyntax, FileNamePartIsWhatFollowsTheLastSeparator)
{
    // Slash, backslash and colon all count as separators, whichever comes last: "a\b/c:d.wav"
    // gives d.wav.
    const std::pair<QString, QString> cases[] = {
        {u"C:\\a/b\\c.avi"_s, u"c.avi"_s},
        {u"a\\b/c:d.wav"_s, u"d.wav"_s},
        {u"folder/"_s, QString()},
        {u"plain.htm"_s, u"plain.htm"_s},
        {QString(), QString()},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(fileNamePart(path), name) << path.toStdString();
}

TEST(CommandSyntax, WordsAreRecognisedExactlyAndInOrder)
{
    EXPECT_EQ(RecogniseCommand(u"DIR"_s), CommandWord::Dir);
    // Case decides between two commands here, so the word must not be folded before the
    // comparison.
    EXPECT_EQ(RecogniseCommand(u"dir"_s), CommandWord::OpenFolder);
    // A word that matches nothing falls through to a search, and so does the empty command.
    EXPECT_EQ(RecogniseCommand(u"Next"_s), CommandWord::Search);
    EXPECT_EQ(RecogniseCommand(u"tool.exe"_s), CommandWord::Program);
    EXPECT_EQ(RecogniseCommand(u"_【○】"_s), CommandWord::Search);
    EXPECT_EQ(RecogniseCommand(QString()), CommandWord::Search);
}

TEST(CommandSyntax, WebPagesMayOnlyMoveScoreAndSearch)
{
    const QString desktop = u"/home/u/Desktop"_s;
    for (const QString &allowed :
         {u"NEXT"_s, u"BACK"_s, u"TOP"_s, u"HOME"_s, u"GO x"_s, u"GOSUB x"_s, u"RETURN"_s, u"+1"_s,
          u"==3"_s, u"-2"_s, u"_【○】"_s, u"【まとめ】"_s, u"<1[NEXT][_【×】]"_s, u">1[+1]"_s,
          QString()})
        EXPECT_TRUE(AllowedFromWeb(allowed, desktop)) << allowed.toStdString();
    // A branch is refused as soon as one of its parts is: "<1[NEXT][JS a b]" fails although NEXT
    // alone may run.
    for (const QString &refused :
         {u"JS a b"_s, u"HISJS x=1"_s, u"HIS me"_s, u"DIR sub"_s, u"dir"_s, u"LOOK x"_s, u"WAV v"_s,
          u"PAINT p"_s, u"SAVE a b"_s, u"COPY a b"_s, u"tool.exe"_s, u"<1[NEXT][JS a b]"_s,
          u">1[tool.exe]"_s, u"DESKTOP/run.sh"_s})
        EXPECT_FALSE(AllowedFromWeb(refused, desktop)) << refused.toStdString();
}
