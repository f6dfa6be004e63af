// The program's start clears what killed saves left in the works folder.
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

// Sets a file's modification time back. The file must be open for setFileTime to work, and a
// failed ASSERT here leaves just this helper, so the calling test would go on.
void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Two leftovers lie beside a real page, one dated an hour back and one just written. The start
// must remove the old one and keep the other, which could belong to a save still under way.
TEST(StartCleanup, LeftoversOfKilledSavesGoAndTheLogSaysHowMany)
{
    QTemporaryDir dir;
    const QString launcher = dir.path() + u"/Biology.norvix"_s;
    // The link's name, Biology.norvix, pairs the program with the Biology folder next to it.
    ASSERT_TRUE(QFile::link(QStringLiteral(NORVIX_PROGRAM), launcher));
    const QString works = dir.path() + u"/Biology"_s;
    norvix::test::writeFile(works, u"09_history.htm"_s, "page");
    const QString leftover =
        norvix::test::writeFile(works, u"09_history.htm.YEjufA"_s, QByteArray(100000, 'x'));
    const QString recent = norvix::test::writeFile(works, u"09_history.htm.KqTzwB"_s, "x");
    setModified(leftover, QDateTime::currentDateTime().addSecs(-3600));

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment(); // trash: the test's own
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    // The start stops at the missing helper's message, after the clean-up.
    env.insert(u"QTWEBENGINEPROCESS_PATH"_s, dir.path() + u"/none/QtWebEngineProcess"_s);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(launcher, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QString log;
    // Waits at most about ten seconds, 100 rounds of 100 ms, and gathers the log piece by piece
    // because a message may arrive split over several reads.
    for (int i = 0; i < 100 && !log.contains(u"QtWebEngineProcess"_s); ++i) {
        program.waitForReadyRead(100);
        log += QString::fromUtf8(program.readAllStandardError());
    }
    program.kill();
    program.waitForFinished(5000);

    // The count is one, not two: the recent leftover is not included.
    EXPECT_TRUE(log.contains(u"一時ファイルを 1 個"_s)) << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(recent));
    EXPECT_EQ(norvix::test::readBytes(works + u"/09_history.htm"_s), "page");
}

} // namespace
