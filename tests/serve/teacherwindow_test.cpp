// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's window 授業配信 with the real classroom server behind it: it announces
// itself as the window reads it, a pupil joins with the code the window shows, and the
// class view shows the pupil's answer.

#include "commands/classrecordswindow.h"
#include "commands/lessonserver.h"
#include "commands/lessonserverwindow.h"
#include "httptalk.h"
#include "support/testsupport.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens the teacher's window with the built norvix program as its server and follows one answer
// all the way. The window shows the class code the server announced, a pupil joins over HTTP with
// that code and sends a chain, and a separate class view on the book's history folder must show
// the pupil's row. Server and class view share nothing here but that folder. Closing the window
// must stop the server.
TEST(TeacherWindowTest, RealServerAnnouncesItselfAndTheAnswerShowsInTheClassView)
{
    QTemporaryDir dir;
    const QString book = dir.path() + u"/Sample"_s;
    // Works on a copy, so the pupil's record is written to the temporary folder and not into the
    // source tree.
    norvix::test::copyFolder(norvix::test::sourceDir() + u"/examples/Sample"_s, book);
    // Set before the window exists, because a child process takes over the environment as it is
    // when it starts.
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path() + u"/state"_s));
    norvix::commands::LessonServerWindow window(
        book, QStringLiteral(NORVIX_BUILD_DIR "/src/app/norvix"), 0);
    QSignalSpy started(&window.server(), &norvix::commands::LessonServer::started);
    window.show();
    // The announcement may arrive before this line, and wait sees only signals emitted while it
    // runs, so the count is looked at first. The same holds for stopped at the end.
    ASSERT_TRUE(started.count() > 0 || started.wait(10000));
    const auto announcement = started.at(0).at(0).value<norvix::commands::ServerAnnouncement>();
    const QString code = window.findChild<QLabel *>(u"classCodeLabel"_s)->text();
    EXPECT_EQ(code, announcement.classCode);
    EXPECT_EQ(code.size(), 5);
    EXPECT_FALSE(window.qrImage().isNull());
    EXPECT_GT(window.findChild<QListWidget *>(u"addressList"_s)->count(), 0);

    norvix::commands::ClassRecordsWindow records(book + u"/history"_s);
    records.show();
    // The window was given port 0, so the port actually in use is known from the announcement
    // alone.
    const quint16 port = quint16(announcement.address.port());
    const auto joined = norvix::test::postHttp(port, "/join", {},
                                               "code=" + code.toUtf8() + "&name=%E8%8A%B1%E5%AD%90",
                                               "application/x-www-form-urlencoded");
    ASSERT_EQ(joined.status, 303);
    const QByteArray cookie = "Cookie: " + joined.header("Set-Cookie").split(';').value(0) + "\r\n";
    const auto answered =
        norvix::test::postHttp(port, "/api/run", cookie,
                               R"({"chain":"+1,$_【○】,$HISJS sDAT[1]=+1,"})", "application/json");
    ASSERT_EQ(answered.status, 200);
    // A reload that came before this spy existed is not lost, since the loop below looks at the
    // table before it waits.
    QSignalSpy reloaded(&records, &norvix::commands::ClassRecordsWindow::recordsReloaded);
    const QAbstractItemModel *table = records.table()->model();
    const auto shows = [table] {
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->index(row, 0).data().toString() == u"花子"_s)
                return true;
        return false;
    };
    for (int i = 0; i < 50 && !shows(); ++i)
        reloaded.wait(100);
    EXPECT_TRUE(shows());
    if (const QString shots = qEnvironmentVariable("NORVIX_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        window.grab().save(shots + u"/teacher-window.png"_s);
        records.grab().save(shots + u"/teacher-class-view.png"_s);
    }
    // Connected before close(), or a stop signalled during the closing itself would be missed.
    QSignalSpy stopped(&window.server(), &norvix::commands::LessonServer::stopped);
    window.close();
    EXPECT_TRUE(stopped.count() > 0 || stopped.wait(10000));
}

} // namespace
