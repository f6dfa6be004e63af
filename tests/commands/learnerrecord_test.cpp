// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/learnerrecord.h"

#include "navigation/levelstack.h"
#include "platform/textcodec.h"
#include "support/printers.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::commands;
using norvix::navigation::LevelStack;
using norvix::test::readBytes;
using norvix::test::writeFile;
using norvix::test::writeSjis;

namespace {

// Gives the Shift_JIS bytes a file should hold, with line ends as CR LF.
QByteArray sjis(const QString &text)
{
    return norvix::platform::encodeText(text, norvix::platform::TextEncoding::ShiftJis);
}

class RecordFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString works() const { return dir.path() + u"/Book"_s; }
    QString history() const { return works() + u"/history"_s; }
    QString record() const { return history() + u"/Norvix.txt"_s; }
    RecordOutcome merge(const QString &entry)
    {
        // The history folder is passed along with the record, although the record normally lies
        // directly in it.
        return UpdateRecordFile(record(), entry, history());
    }
};

TEST_F(RecordFile, MergesEntriesInTurn)
{
    // Steps of one run build on each other: `file` is the whole record after this entry and those
    // before it.
    struct Step
    {
        QString entry;
        QString file; // the record afterwards, "\n" for CR LF
    };
    // A value with a sign is added to a number already there, one without a sign replaces it. So
    // a=0.5 and then a=+1 gives 1.5, while sDAT[2]=3 and then sDAT[2]=5 gives 5. With no number to
    // add to, the entry is stored as typed: b=x and then b=+1 leaves "+1". Adding 0.1 and 0.2 must
    // print 0.3, without the rounding tail of binary fractions.
    const std::vector<std::vector<Step>> runs = {
        // a missing record is created; signed values add up
        {{u"sDAT[1]=-1"_s, u"sDAT[1]=-1\n"_s},
         {u"sDAT[1]=+1"_s, u"sDAT[1]=0\n"_s},
         {u"sDAT[1]=+1"_s, u"sDAT[1]=1\n"_s}},
        // quoted values replace; a new key is appended
        {{u"sNAME='ok'"_s, u"sNAME=\"ok\"\n"_s},
         {u"sDAT[2]=3"_s, u"sNAME=\"ok\"\nsDAT[2]=3\n"_s},
         {u"sNAME='no-1'"_s, u"sNAME=\"no-1\"\nsDAT[2]=3\n"_s},
         {u"sDAT[2]=5"_s, u"sNAME=\"no-1\"\nsDAT[2]=5\n"_s}},
        // shortest general decimal form; a value that is no number is replaced
        {{u"a=0.5"_s, u"a=0.5\n"_s},
         {u"a=+1"_s, u"a=1.5\n"_s},
         {u"a=-1.5"_s, u"a=0\n"_s},
         {u"a=+0.1"_s, u"a=0.1\n"_s},
         {u"a=+0.2"_s, u"a=0.3\n"_s},
         {u"b=x"_s, u"a=0.3\nb=x\n"_s},
         {u"b=+1"_s, u"a=0.3\nb=+1\n"_s},
         {u"b=1e3"_s, u"a=0.3\nb=1e3\n"_s},
         {u"b=-1"_s, u"a=0.3\nb=999\n"_s}},
        // a lone entry is written alone and dropped by the next merge
        {{u"hello"_s, u"hello\n"_s}, {u"x=1"_s, u"x=1\n"_s}},
        // keys compare exactly; the value is split at the first "="
        {{u"k=a=b"_s, u"k=a=b\n"_s}, {u"K=+2"_s, u"k=a=b\nK=+2\n"_s}},
    };
    for (const auto &run : runs) {
        // Each run starts with no record, so its first step also checks that the file is created.
        QFile::remove(record());
        for (const Step &step : run) {
            const RecordOutcome outcome = merge(step.entry);
            EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
            EXPECT_FALSE(outcome.showPageAgain);
            QString expected = step.file;
            expected.replace(u"\n"_s, u"\r\n"_s);
            EXPECT_EQ(readBytes(record()), sjis(expected)) << step.entry.toStdString();
        }
    }
}

// The record mixes CR LF, a lone LF and a lone CR, and each of them ends a line. With s=+2 the
// lines s=1 and s=10 become 3 and 12, and s=x, being no number, becomes +2. The lines "=7", "no
// key" and the empty one have no key and vanish, which leaves four.
TEST_F(RecordFile, UpdatesEveryLineWithTheKeyAndDropsLinesWithoutOne)
{
    // Built in pieces: sjis() would turn the lone LF into CR LF.
    writeFile(history(), u"Norvix.txt"_s,
              sjis(u"s=1\r\n=7\r\nno key\r\n\r\ns=10"_s) + '\n' + sjis(u"t=\"名前\"\rs=x\r\n"_s));
    // The optional last argument receives the lines of the merged record.
    RecordLines lines;
    EXPECT_TRUE(UpdateRecordFile(record(), u"s=+2"_s, history(), &lines).error.isEmpty());
    EXPECT_EQ(readBytes(record()), sjis(u"s=3\r\ns=12\r\nt=\"名前\"\r\ns=+2\r\n"_s));
    EXPECT_EQ(lines.size(), 4u);
}

// The value DEL removes the whole record, not just the line with that key, and asks for the page
// to be shown again. MODEL, in contrast, is stored like any other value.
TEST_F(RecordFile, DelDeletesTheRecord)
{
    merge(u"a=1"_s);
    const RecordOutcome model = merge(u"x=MODEL"_s);
    EXPECT_FALSE(model.showPageAgain);
    EXPECT_EQ(readBytes(record()), "a=1\r\nx=MODEL\r\n");

    const RecordOutcome del = merge(u"x=DEL"_s);
    EXPECT_TRUE(del.showPageAgain);
    EXPECT_TRUE(del.error.isEmpty());
    EXPECT_FALSE(QFile::exists(record()));
    EXPECT_TRUE(merge(u"x=DEL"_s).showPageAgain); // no record: nothing to delete
}

TEST_F(RecordFile, FailuresAreReportedAndLeaveTheFilesAlone)
{
    // A record that exists but cannot be read is not overwritten with the new entry.
    QDir().mkpath(record());
    // A folder stands at the record's own path, so the path exists but cannot be read as a file.
    RecordOutcome outcome = merge(u"a=1"_s);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_TRUE(QFileInfo(record()).isDir());

    // A record whose folder does not exist cannot be written: the entry is not lost silently.
    outcome = UpdateRecordFile(history() + u"/none/x.txt"_s, u"a=1"_s, history());
    EXPECT_FALSE(outcome.error.isEmpty());
}

TEST(SafeName, ReplacesPathAndScriptCharacters)
{
    // Each forbidden character becomes one "_", so nine of them give nine. Characters are replaced
    // as Unicode, not as Shift_JIS bytes, or the fourth name would be damaged. The name ".." may
    // stay because, without a separator, adding .txt makes it an ordinary file name.
    const std::pair<QString, QString> cases[] = {
        {u"a/b"_s, u"a_b"_s},
        {u"'*?\"|/\\<>"_s, u"_________"_s},
        {u"田中:花子"_s, u"田中:花子"_s},
        // a double-byte character whose second Shift_JIS byte is "\" (0x5C) or "|" (0x7C)
        {u"表ソ十ポ"_s, u"表ソ十ポ"_s},
        {u".."_s, u".."_s},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(SafeName(in), out) << in.toStdString();
    // An empty name falls back to the default learner.
    EXPECT_EQ(learnerNameFor(QString()), u"Norvix"_s);
    EXPECT_EQ(learnerNameFor(u"A1"_s), u"A1"_s);
}

// The source path has a backslash and its attribute is in capitals. HIS must replace the path
// alone, so the tests compare the whole page, including the charset and the line ends.
const QString kHistoryPage =
    u"<HTML><HEAD><TITLE>記録</TITLE>\r\n<script SRC=\"history\\Norvix.txt\" "
    u"charset=\"Shift_JIS\"></script>\r\n</HEAD><BODY>結果</BODY></HTML>\r\n"_s;

// The context holds pointers to `levels` and `historyFolderName`, so a change made by HIS or by
// the test is seen by the next command.
class RecordCommands : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString works;
    LevelStack levels;
    QString historyFolderName = u"history/Norvix"_s;
    RecordContext context;

    // Two pages have "history" in their name and load the record by script. 10_History2.htm has
    // the name but no script, and must come out unchanged.
    void SetUp() override
    {
        works = dir.path() + u"/Book"_s;
        writeSjis(works, u"01_a.htm"_s, u"<HTML><BODY>a</BODY></HTML>"_s);
        writeSjis(works, u"09_history.html"_s, kHistoryPage);
        writeSjis(works, u"10_History2.htm"_s, u"<HTML><BODY>no script here</BODY></HTML>"_s);
        writeSjis(works, u"sub/02_myhistory.htm"_s, kHistoryPage);
        context.worksFolder = works;
        context.levels = &levels;
        context.historyFolderName = &historyFolderName;
    }
};

TEST_F(RecordCommands, HisPointsHistoryPagesAtTheLearnersRecord)
{
    ASSERT_TRUE(levels.LoadLevel(works, 0, true));
    const QByteArray plain = readBytes(works + u"/10_History2.htm"_s);
    QString name;
    // The learner is reported through `name`, and the shared folder name becomes history/A1,
    // without the .txt ending.
    EXPECT_TRUE(HIS({u"HIS"_s, u"A1"_s}, context, &name).error.isEmpty());
    EXPECT_EQ(name, u"A1"_s);
    EXPECT_EQ(historyFolderName, u"history/A1"_s);
    EXPECT_TRUE(QFileInfo(works + u"/history"_s).isDir());
    QString expected = kHistoryPage;
    expected.replace(u"history\\Norvix.txt"_s, u"history/A1.txt"_s);
    EXPECT_EQ(readBytes(works + u"/09_history.html"_s), sjis(expected));
    EXPECT_EQ(readBytes(works + u"/10_History2.htm"_s), plain);

    // Below the works folder the source is absolute.
    ASSERT_TRUE(levels.LoadLevel(works + u"/sub"_s, 0, true));
    EXPECT_TRUE(HIS({u"HIS"_s, u"A1"_s}, context, &name).error.isEmpty());
    expected = kHistoryPage;
    expected.replace(u"history\\Norvix.txt"_s,
                     QUrl::fromLocalFile(works + u"/history/A1.txt"_s).toString());
    EXPECT_EQ(readBytes(works + u"/sub/02_myhistory.htm"_s), sjis(expected));
    // Each new learner moves the pointer again; only word 1 names the learner.
    EXPECT_TRUE(HIS({u"HIS"_s, u"a/b"_s, u"extra"_s}, context, &name).error.isEmpty());
    EXPECT_EQ(name, u"a_b"_s);
    EXPECT_EQ(historyFolderName, u"history/a_b"_s);
    // The page already points at A1 from the step before, so the expected text is carried over and
    // only the file name changes. The typed a/b is stored as a_b.
    expected.replace(u"/history/A1.txt"_s, u"/history/a_b.txt"_s);
    EXPECT_EQ(readBytes(works + u"/sub/02_myhistory.htm"_s), sjis(expected));

    // Without a name word HIS goes back to the default learner.
    EXPECT_TRUE(HIS({u"HIS"_s}, context, &name).error.isEmpty());
    EXPECT_EQ(name, u"Norvix"_s);
    EXPECT_EQ(historyFolderName, u"history/Norvix"_s);
}

// What the program does at start and on every level: a page left pointing at the last
// learner's record is pointed back; one that already reads the current record (in the
// Windows form with "\\" too) keeps its bytes.
TEST_F(RecordCommands, HistoryPagesAreTurnedToTheCurrentLearnerOnly)
{
    QString taro = kHistoryPage;
    taro.replace(u"history\\Norvix.txt"_s, u"history/たろう.txt"_s);
    writeSjis(works, u"11_HISTORY3.htm"_s, taro);
    ASSERT_TRUE(levels.LoadLevel(works, 0, true));
    const QByteArray windowsMade = readBytes(works + u"/09_history.html"_s);
    const QDateTime written = QFileInfo(works + u"/09_history.html"_s).lastModified();

    EXPECT_TRUE(pointHistoryPages(context).error.isEmpty());
    QString expected = kHistoryPage;
    expected.replace(u"history\\Norvix.txt"_s, u"history/Norvix.txt"_s);
    EXPECT_EQ(readBytes(works + u"/11_HISTORY3.htm"_s), sjis(expected));
    EXPECT_EQ(readBytes(works + u"/09_history.html"_s), windowsMade);
    EXPECT_EQ(QFileInfo(works + u"/09_history.html"_s).lastModified(), written);
}

// The record is the works folder, the history folder name and ".txt" joined together. Names go
// through HIS first; after that the folder name is set by hand to test the check in HISJS itself.
TEST_F(RecordCommands, HisjsWritesTheCurrentLearnersRecordOnly)
{
    ASSERT_TRUE(levels.LoadLevel(works, 0, true));
    EXPECT_TRUE(HISJS({u"HISJS"_s, u"sDAT[1]=+1"_s}, context).error.isEmpty());
    EXPECT_EQ(readBytes(works + u"/history/Norvix.txt"_s), "sDAT[1]=+1\r\n");

    // No learner name can lead the record out of the history folder.
    for (const QString &typed : {u"../../escape"_s, u"..\\..\\escape"_s, u".."_s}) {
        // SafeName() turns the separators into "_", so ../../escape ends up as the file
        // .._.._escape.txt within the history folder.
        HIS({u"HIS"_s, typed}, context);
        EXPECT_TRUE(HISJS({u"HISJS"_s, u"a=1"_s}, context).error.isEmpty());
        EXPECT_TRUE(QFile::exists(works + u"/history/"_s + SafeName(typed) + u".txt"_s))
            << typed.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

    // Set directly, so HIS has not replaced anything. The path would resolve to escape.txt beside
    // the book, and HISJS must refuse it.
    historyFolderName = u"history/../../escape"_s;
    EXPECT_FALSE(HISJS({u"HISJS"_s, u"a=1"_s}, context).error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + u"/escape.txt"_s));

    // An empty folder name is no error: the record is then history.txt in the history folder.
    historyFolderName.clear();
    EXPECT_TRUE(HISJS({u"HISJS"_s, u"a=1"_s}, context).error.isEmpty());
    EXPECT_EQ(readBytes(works + u"/history/history.txt"_s), "a=1\r\n");
}

TEST_F(RecordCommands, JsWritesInsideTheTextbookOnly)
{
    // With sub as the current level, file names count from there. So ..\top.txt, its backslash
    // read as a separator, lands in the works folder and is allowed, while ../../out.txt would
    // leave the book and is refused.
    ASSERT_TRUE(levels.LoadLevel(works + u"/sub"_s, 0, true));
    EXPECT_TRUE(JS({u"JS"_s, u"score.txt"_s, u"n='x'"_s}, context).error.isEmpty());
    EXPECT_EQ(readBytes(works + u"/sub/score.txt"_s), "n=\"x\"\r\n");
    EXPECT_TRUE(JS({u"JS"_s, u"..\\top.txt"_s, u"n=1"_s}, context).error.isEmpty());
    EXPECT_EQ(readBytes(works + u"/top.txt"_s), "n=1\r\n");
    EXPECT_FALSE(JS({u"JS"_s, u"../../out.txt"_s, u"n=1"_s}, context).error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + u"/out.txt"_s));
}

TEST_F(RecordCommands, LinksInsideTheBookDoNotLeadRecordsOut)
{
    const QString elsewhere = dir.path() + u"/elsewhere"_s;
    QDir().mkpath(elsewhere);
    QDir().mkpath(works + u"/history"_s);
    ASSERT_TRUE(QFile::link(elsewhere, works + u"/outlink"_s));
    ASSERT_TRUE(QFile::link(works + u"/sub"_s, works + u"/sublink"_s));
    // A learner's record that is a link to a file not yet there.
    ASSERT_TRUE(QFile::link(elsewhere + u"/stolen.txt"_s, works + u"/history/Mallory.txt"_s));
    ASSERT_TRUE(levels.LoadLevel(works, 0, true));

    for (const QString &file :
         {u"outlink/f.txt"_s, u"outlink/new/f.txt"_s, u"sub/../outlink/f.txt"_s}) {
        const RecordOutcome outcome = JS({u"JS"_s, file, u"x=1"_s}, context);
        EXPECT_TRUE(outcome.error.contains(u"教科書フォルダの外"_s)) << file.toStdString();
    }
    historyFolderName = u"history/Mallory"_s;
    EXPECT_TRUE(HISJS({u"HISJS"_s, u"x=1"_s}, context).error.contains(u"history フォルダの外"_s));
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // A link that stays inside the book is no way out.
    EXPECT_TRUE(JS({u"JS"_s, u"sublink/f.txt"_s, u"x=1"_s}, context).error.isEmpty());
    EXPECT_EQ(readBytes(works + u"/sub/f.txt"_s), "x=1\r\n");
}

} // namespace
