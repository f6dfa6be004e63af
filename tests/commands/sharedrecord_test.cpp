// SPDX-License-Identifier: GPL-3.0-or-later
// Learner records on a folder that many program instances share (a classroom's file
// server): instances started as separate processes update one record at once.

#include "commands/learnerrecord.h"
#include "navigation/levelstack.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::commands;
using norvix::platform::FileLock;

namespace {

QString writerProgram()
{
    return QStringLiteral(NORVIX_BUILD_DIR "/bench/norvix_record_writer");
}

class SharedRecordTest : public ::testing::Test
{
protected:
    QString works() const { return m_dir.path() + u"/Book"_s; }
    QString history() const { return works() + u"/history"_s; }
    QString record(const QString &learner) const { return history() + u'/' + learner + u".txt"_s; }
    QString recordText(const QString &learner) const
    {
        return norvix::platform::decodeText(norvix::test::readBytes(record(learner)),
                                            norvix::platform::TextEncoding::ShiftJis);
    }
    // Every file of the history folder, hidden ones too.
    QStringList historyFiles() const
    {
        return QDir(history()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    std::unique_ptr<QProcess> start(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->start(writerProgram(), arguments);
        EXPECT_TRUE(process->waitForStarted()) << qPrintable(process->errorString());
        return process;
    }
    void expectSucceeded(QProcess &process)
    {
        ASSERT_TRUE(process.waitForFinished(240000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    }

    QTemporaryDir m_dir;
};

// Pupils without a typed name all write the default learner's record; others their own.
TEST_F(SharedRecordTest, ConcurrentUpdatesOfOneRecordLoseNothing)
{
    QDir().mkpath(history());
    constexpr int Sharing = 8;
    constexpr int Own = 3;
    constexpr int Updates = 25;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < Sharing; ++i)
        writers.push_back(
            start({u"add"_s, works(), QString(), u"k=+1"_s, QString::number(Updates)}));
    for (int i = 0; i < Own; ++i)
        writers.push_back(
            start({u"add"_s, works(), u"pupil%1"_s.arg(i), u"k=+1"_s, QString::number(Updates)}));
    for (auto &writer : writers)
        expectSucceeded(*writer);

    EXPECT_EQ(recordText(u"Norvix"_s), u"k=%1\r\n"_s.arg(Sharing * Updates));
    QStringList expected{u"Norvix.txt"_s};
    for (int i = 0; i < Own; ++i) {
        EXPECT_EQ(recordText(u"pupil%1"_s.arg(i)), u"k=%1\r\n"_s.arg(Updates));
        expected << u"pupil%1.txt"_s.arg(i);
    }
    // No lock file and no temporary file of a save is left behind.
    EXPECT_EQ(historyFiles(), expected);
}

// A pupil's program is killed while it holds the record's lock: the next update breaks the
// stale lock instead of failing, and leaves no lock behind.
TEST_F(SharedRecordTest, LockOfAKilledProcessIsBroken)
{
    QDir().mkpath(history());
    norvix::test::writeFile(history(), u"Norvix.txt"_s, "k=5\r\n");
    auto holder = start({u"hold"_s, record(u"Norvix"_s)});
    ASSERT_TRUE(holder->waitForReadyRead(60000));
    ASSERT_EQ(holder->readLine().trimmed(), "locked");
    const QString lockPath = FileLock::lockPathFor(record(u"Norvix"_s));
    EXPECT_EQ(lockPath, history() + u"/.Norvix.txt.lock"_s);

    // While the holder lives, an update gives up with a message that names where the
    // record is in use, and the record stays as it was.
    // The waiting lets the program's events through (the window keeps painting).
    bool eventsRan = false;
    QTimer::singleShot(0, [&eventsRan] { eventsRan = true; });
    FileLock busy(record(u"Norvix"_s));
    QString error;
    EXPECT_FALSE(busy.lock(&error, std::chrono::milliseconds(150)));
    EXPECT_TRUE(eventsRan);
    EXPECT_TRUE(error.contains(u"使用中"_s)) << qPrintable(error);
    EXPECT_TRUE(error.contains(QSysInfo::machineHostName())) << qPrintable(error);
    EXPECT_TRUE(error.contains(QString::number(holder->processId()))) << qPrintable(error);

    holder->kill(); // SIGKILL: no chance to remove the lock
    ASSERT_TRUE(holder->waitForFinished());
    ASSERT_TRUE(QFile::exists(lockPath));

    auto next = start({u"add"_s, works(), QString(), u"k=+1"_s, u"1"_s});
    expectSucceeded(*next);
    EXPECT_EQ(recordText(u"Norvix"_s), u"k=6\r\n"_s);
    EXPECT_FALSE(QFile::exists(lockPath));
}

// A command run by the events processed while a record's lock is awaited or held may update
// the same record: it is refused at once instead of waiting for its own caller.
TEST_F(SharedRecordTest, UpdateNestedInTheSameRecordsLockIsRefusedAtOnce)
{
    QDir().mkpath(history());
    norvix::test::writeFile(history(), u"Norvix.txt"_s, "k=1\r\n");
    auto outer = std::make_unique<FileLock>(record(u"Norvix"_s));
    ASSERT_TRUE(outer->lock());
    const RecordOutcome nested = UpdateRecordFile(record(u"Norvix"_s), u"k=+1"_s, history());
    EXPECT_TRUE(nested.error.contains(u"書き換えの途中"_s)) << qPrintable(nested.error);
    EXPECT_EQ(recordText(u"Norvix"_s), u"k=1\r\n"_s);
    outer.reset();
    EXPECT_EQ(UpdateRecordFile(record(u"Norvix"_s), u"k=+1"_s, history()).error, QString());
    EXPECT_EQ(recordText(u"Norvix"_s), u"k=2\r\n"_s);
    EXPECT_EQ(historyFiles(), QStringList{u"Norvix.txt"_s});
}

// The commands that rewrite shared files in this process leave no lock behind either, and
// a lock file never reads as a page of the level.
TEST_F(SharedRecordTest, RecordCommandsLeaveNoLockAndLocksAreNoPages)
{
    norvix::test::writeFile(works(), u"01_history.htm"_s,
                            "<HTML><SCRIPT SRC=\"history/x.txt\"></SCRIPT></HTML>\r\n");
    norvix::test::writeFile(works(), u".01_history.htm.lock"_s, "1\nnorvix\nelsewhere\n");
    norvix::navigation::LevelStack levels;
    ASSERT_TRUE(levels.LoadLevel(works(), 0, true));
    EXPECT_EQ(levels.top().pages.size(), 1); // the lock file is no page
    QString historyFolderName;
    const RecordContext context{works(), &levels, &historyFolderName, nullptr};
    // The stale lock of another machine's crashed program, older than the stale time.
    QFile stale(works() + u"/.01_history.htm.lock"_s);
    ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stale.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    stale.close();

    EXPECT_EQ(HIS({u"HIS"_s, u"花子"_s}, context).error, QString());
    EXPECT_EQ(HISJS({u"HISJS"_s, u"q1=+1"_s}, context).error, QString());
    EXPECT_EQ(HISJS({u"HISJS"_s, u"q1=DEL"_s}, context).error, QString());
    EXPECT_TRUE(norvix::platform::readTextFile(works() + u"/01_history.htm"_s)
                    ->text.contains(u"SRC=\"history/花子.txt\""_s));
    EXPECT_EQ(historyFiles(), QStringList());
    EXPECT_FALSE(QFile::exists(works() + u"/.01_history.htm.lock"_s));
}

} // namespace
