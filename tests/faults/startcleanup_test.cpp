// The program's start clears what killed saves left in the works folder, and only that.
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

TEST(StartCleanup, OnlyTheProgramsLeftoversGoAndOnlyAfterTheFirstPage)
{
    QTemporaryDir dir;
    const QString launcher = dir.path() + u"/Biology.norvix"_s;
    ASSERT_TRUE(QFile::link(QStringLiteral(NORVIX_PROGRAM), launcher));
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

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment(); // trash: the test's own
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    env.insert(u"NORVIX_START_TIMES"_s, u"1"_s);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(launcher, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QString log;
    for (int i = 0; i < 600 && !log.contains(u"leftovers removed"_s); ++i) {
        program.waitForReadyRead(100);
        log += QString::fromUtf8(program.readAllStandardError());
    }
    program.kill();
    program.waitForFinished(5000);

    // The walk of the book waits for the first page, not the page for the walk.
    const qsizetype pageShown = log.indexOf(u"page shown"_s);
    ASSERT_GE(pageShown, 0) << log.toStdString();
    EXPECT_GT(log.indexOf(u"一時ファイルを 1 個"_s), pageShown) << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(recent));
    EXPECT_EQ(norvix::test::readBytes(backup), "mine");
    EXPECT_EQ(norvix::test::readBytes(before), "mine too");
}

} // namespace
