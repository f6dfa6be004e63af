// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start clears what killed saves left in the works folder, and only that, and
// takes back a change of many files that a kill cut off.
#include "changekill.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace ck = norvix::changekill;
const QString kChild = QStringLiteral(NORVIX_CHANGE_CHILD);

// Sets a file's modification time back. The file must be open for setFileTime to work, and a
// failed ASSERT here leaves just this helper, so the calling test would go on.
void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Starts the program as the launcher (beside its works folder) and reads what it writes to
// standard error, with the start's times, until the leftover sweep is done.
QString startUntilTheSweep(const QString &launcher)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment(); // trash: the test's own
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    env.insert(u"NORVIX_START_TIMES"_s, u"1"_s);
    // The program's notes (leftovers swept, a change taken back) among the start's times.
    env.insert(u"NORVIX_DEBUG"_s, u"1"_s);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QFileInfo(launcher).path());
    program.start(launcher, {});
    EXPECT_TRUE(program.waitForStarted(10000));
    QString log;
    for (int i = 0; i < 600 && !log.contains(u"leftovers removed"_s); ++i) {
        program.waitForReadyRead(100);
        log += QString::fromUtf8(program.readAllStandardError());
    }
    program.kill();
    program.waitForFinished(5000);
    return log;
}

QString launcherIn(const QTemporaryDir &dir)
{
    const QString launcher = dir.path() + u"/Biology.norvix"_s;
    EXPECT_TRUE(QFile::link(QStringLiteral(NORVIX_PROGRAM), launcher));
    return launcher;
}

TEST(StartCleanup, OnlyTheProgramsLeftoversGoAndOnlyAfterTheFirstPage)
{
    QTemporaryDir dir;
    const QString launcher = launcherIn(dir);
    const QString works = dir.path() + u"/Biology"_s;
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    norvix::test::writeFile(works, u"02_葉.htm"_s, "<HTML><BODY>page</BODY></HTML>");
    norvix::test::writeFile(works, u"leaf.png"_s, "png");
    const QString leftover =
        norvix::test::writeFile(works, u".02_葉.htm.norvix-YEj4fA"_s, QByteArray(100000, 'x'));
    const QString recent = norvix::test::writeFile(works, u".02_葉.htm.norvix-KqTzwB"_s, "x");
    // The teacher's own copies, named as QSaveFile names its temporaries.
    const QString backup = norvix::test::writeFile(works, u"02_葉.htm.backup"_s, "mine");
    const QString before = norvix::test::writeFile(works, u"leaf.png.before"_s, "mine too");
    for (const QString &path : {leftover, backup, before})
        setModified(path, anHourAgo);

    const QString log = startUntilTheSweep(launcher);

    // The walk of the book waits for the first page, not the page for the walk.
    const qsizetype pageShown = log.indexOf(u"page shown"_s);
    ASSERT_GE(pageShown, 0) << log.toStdString();
    EXPECT_GT(log.indexOf(u"一時ファイルを 1 個"_s), pageShown) << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(recent));
    EXPECT_EQ(norvix::test::readBytes(backup), "mine");
    EXPECT_EQ(norvix::test::readBytes(before), "mine too");
}

// A renumbering killed part-way is taken back at the next start before anything reads the
// book; one that cannot be taken back (a page edited since) keeps its record through the
// start's sweep for the start after.
TEST(StartCleanup, ARenumberingCutOffIsTakenBackBeforeTheBookIsRead)
{
    for (const bool editedSince : {false, true}) {
        SCOPED_TRACE(editedSince);
        QTemporaryDir dir;
        const QString launcher = launcherIn(dir);
        const QString works = dir.path() + u"/Biology"_s;
        ck::makeBook(works, 10);
        const QStringList before = ck::fileState(works);
        // The same change on a copy, to know its steps.
        const QString peek = dir.filePath(u"peek"_s);
        ck::makeBook(peek, 10);
        const int steps = ck::runChildProcess(kChild, ck::Mode::Renumber, peek, -1).steps;
        ASSERT_GT(steps, 10);
        ASSERT_FALSE(ck::runChildProcess(kChild, ck::Mode::Renumber, works, steps - 1).finished);
        const QStringList record =
            QDir(works).entryList({u".norvix-journal*"_s}, QDir::Files | QDir::Hidden);
        ASSERT_FALSE(record.isEmpty());
        if (editedSince) {
            // A page the change rewrote: bytes the book did not hold before.
            QStringList digestsBefore;
            for (const QString &line : before)
                digestsBefore.append(line.section(u' ', 1));
            QString page;
            for (const QString &line : ck::fileState(works))
                if (line.section(u' ', 0, 0).endsWith(u".html"_s) &&
                    !digestsBefore.contains(line.section(u' ', 1)))
                    page = works + u'/' + line.section(u' ', 0, 0);
            ASSERT_FALSE(page.isEmpty());
            QFile file(page);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("<!-- edited -->");
            file.close();
            for (const QString &name : record)
                setModified(works + u'/' + name, QDateTime::currentDateTime().addSecs(-3600));
        }

        const QString log = startUntilTheSweep(launcher);

        if (editedSince) {
            EXPECT_TRUE(log.contains(
                u"前回中断された名前の変更を元に戻せませんでした: ページが変わっているため戻せません"_s))
                << log.toStdString();
            EXPECT_EQ(QDir(works).entryList({u".norvix-journal*"_s}, QDir::Files | QDir::Hidden),
                      record);
        } else {
            static const QRegularExpression putBack(
                u"前回中断された名前の変更を元に戻しました: (\\d+) 件"_s);
            const QRegularExpressionMatch match = putBack.match(log);
            ASSERT_TRUE(match.hasMatch()) << log.toStdString();
            EXPECT_GT(match.captured(1).toInt(), 0);
            EXPECT_EQ(ck::fileState(works), before);
        }
        // Taken back before the first page, and its record kept through the sweep.
        const qsizetype told = log.indexOf(u"前回中断された"_s);
        ASSERT_GE(told, 0) << log.toStdString();
        EXPECT_LT(told, log.indexOf(u"page shown"_s)) << log.toStdString();
        EXPECT_TRUE(log.contains(u"leftovers removed"_s)) << log.toStdString();
    }
}

} // namespace
