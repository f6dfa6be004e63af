// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/lessonserver.h"
#include "commands/lessonserverwindow.h"

#include "support/eventwait.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::commands;
using norvix::test::readBytes;
using norvix::test::waitFor;

namespace {

TEST(ServerAnnouncement, ReadsTheAddressAndTheClassCode)
{
    struct Case
    {
        QStringList lines;
        QString address; // empty: no announcement yet
        QString code;
    };
    const Case cases[] = {
        {{u"http://192.168.1.20:8080/"_s, u"クラスコード: 4821"_s},
         u"http://192.168.1.20:8080/"_s,
         u"4821"_s},
        // Either order, a full-width colon, stray lines and spaces around.
        {{u"starting"_s, u"  クラスコード：031 "_s, u"http://[fe80::1]:9000/\r"_s},
         u"http://[fe80::1]:9000/"_s,
         u"031"_s},
        {{u"http://192.168.1.20:8080/"_s}, {}, {}},
        {{u"クラスコード: 4821"_s}, {}, {}},
        // No port, no digits: not the lines of a server.
        {{u"http://192.168.1.20/"_s, u"クラスコード: 4821"_s}, {}, {}},
        {{u"http://192.168.1.20:8080/"_s, u"クラスコード: abcd"_s}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(u" | "_s).toStdString());
        // A value needs both an address with a port and a numeric code; either one alone yields
        // nothing. The code stays text, so "031" keeps its leading zero.
        const auto announcement = readAnnouncement(c.lines);
        if (c.address.isEmpty()) {
            EXPECT_FALSE(announcement.has_value());
            continue;
        }
        ASSERT_TRUE(announcement.has_value());
        EXPECT_EQ(announcement->address.toString(), c.address);
        EXPECT_EQ(announcement->classCode, c.code);
    }
}

TEST(ServerAnnouncement, OffersEveryNetworkAddressThenLoopback)
{
    const QList<QHostAddress> machine{
        QHostAddress(u"127.0.0.1"_s),    QHostAddress(u"10.0.0.5"_s),
        QHostAddress(u"::1"_s),          QHostAddress(u"fe80::1"_s),
        QHostAddress(u"192.168.1.20"_s), QHostAddress(u"2001:db8::5"_s)};
    // The announced address comes first and is not repeated when the machine's list reaches it.
    // The other IPv4 addresses take over its port 8080, and the loopback entry moves from first in
    // the list to last. The IPv6 entries are left out.
    EXPECT_EQ(pupilAddresses(QUrl(u"http://192.168.1.20:8080/"_s), machine),
              (QStringList{u"http://192.168.1.20:8080/"_s, u"http://10.0.0.5:8080/"_s,
                           u"http://127.0.0.1:8080/"_s}));
    // A server on loopback alone is reachable from nowhere else.
    EXPECT_EQ(pupilAddresses(QUrl(u"http://127.0.0.1:8080/"_s), machine),
              QStringList{u"http://127.0.0.1:8080/"_s});
}

// A book folder whose path holds a space and a "$", which an argument list keeps whole.
class LessonWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(book()));
    }
    // The variable belongs to the whole test process, so a mode left set would reach servers
    // started by later tests.
    void TearDown() override { qunsetenv("NORVIX_STANDIN"); }
    QString book() const { return dir.path() + u"/理科 $1"_s; }
    // Its existence is taken as proof that the server ended on SIGTERM, so tests that start more
    // than one server remove it in between.
    QString ended() const { return book() + u"/standin-ended.txt"_s; }
    std::unique_ptr<LessonServerWindow> openWindow(const QString &program = NORVIX_STANDIN_SERVER)
    {
        auto window = std::make_unique<LessonServerWindow>(book(), program, 8080);
        window->show();
        return window;
    }
    static QString text(const QWidget &window, const char *name)
    {
        return window.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }

    // Outlives the windows, which are locals of the test bodies, so the book folder is still there
    // while a server ends.
    QTemporaryDir dir;
};

// What a phone's camera reads from the window as shown.
QString decodedQrCode(QWidget &window, const QString &folder)
{
    const QString zbarimg = QStandardPaths::findExecutable(u"zbarimg"_s);
    if (zbarimg.isEmpty())
        return u"(zbarimg is missing: scripts/install-deps.sh installs zbar-tools)"_s;
    const QString png = folder + u"/window.png"_s;
    window.grab().save(png);
    QProcess reader;
    reader.start(zbarimg, {u"--raw"_s, u"-q"_s, png});
    reader.waitForFinished(20000);
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

TEST_F(LessonWindowFixture, ShowsHowToJoinAndEndsTheServerOnItsButton)
{
    auto window = openWindow();
    // The spy records only what is emitted after it is made, so the window must not announce its
    // start before openWindow returns.
    QSignalSpy started(&window->server(), &LessonServer::started);
    ASSERT_TRUE(started.wait(20000));

    // One argument per line: the path with its space and "$1" has to arrive as a single,
    // unexpanded argument.
    EXPECT_EQ(QString::fromUtf8(readBytes(book() + u"/standin-arguments.txt"_s)),
              u"--serve\n"_s + book() + u"\n--port\n8080\n"_s);
    const auto *addresses = window->findChild<QListWidget *>(u"addressList"_s);
    // Two rows at least, so that the first and last rows checked below differ and choosing the
    // last really changes the selection.
    ASSERT_GE(addresses->count(), 2);
    EXPECT_EQ(addresses->item(0)->text(), u"http://192.0.2.10:8080/"_s);
    EXPECT_EQ(addresses->item(addresses->count() - 1)->text(), u"http://127.0.0.1:8080/"_s);
    EXPECT_EQ(text(*window, "classCodeLabel"), u"4821"_s);
    // pointSize() is -1 for a font sized in pixels, so this also requires a size set in points.
    EXPECT_GE(window->findChild<QLabel *>(u"classCodeLabel"_s)->font().pointSize(), 36);
    EXPECT_EQ(decodedQrCode(*window, dir.path()), u"http://192.0.2.10:8080/"_s);

    // Another address chosen: the code follows it.
    window->findChild<QListWidget *>(u"addressList"_s)->setCurrentRow(addresses->count() - 1);
    EXPECT_EQ(decodedQrCode(*window, dir.path()), u"http://127.0.0.1:8080/"_s);

    auto *stop = window->findChild<QPushButton *>(u"stopButton"_s);
    ASSERT_TRUE(stop->isEnabled());
    // Made before the click, so an end that comes quickly is still recorded.
    QSignalSpy stopped(&window->server(), &LessonServer::stopped);
    stop->click();
    // Checked before the event loop runs again, so the click handler itself must disable the
    // button.
    EXPECT_FALSE(stop->isEnabled()) << "a second SIGTERM while the server ends";
    ASSERT_TRUE(stopped.wait(20000));
    EXPECT_TRUE(QFileInfo::exists(ended())) << "the server got no SIGTERM";
    EXPECT_FALSE(window->server().isRunning());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(window->qrImage().isNull());
    EXPECT_EQ(text(*window, "classCodeLabel"), QString());
    EXPECT_EQ(text(*window, "statusLabel"), u"配信を終えました。"_s);

    // A lesson ended by mistake starts again from the same window.
    auto *restart = window->findChild<QPushButton *>(u"startButton"_s);
    ASSERT_TRUE(restart->isVisible());
    // Without this the marker of the first run would satisfy the last check, whatever the second
    // server did.
    QFile::remove(ended());
    restart->click();
    // The spy already holds the first start; wait() returns true only for a new emission.
    ASSERT_TRUE(started.wait(20000));
    EXPECT_FALSE(restart->isVisible());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_EQ(text(*window, "classCodeLabel"), u"4821"_s);
    // No event loop runs between this and the check, so the destructor must itself wait for the
    // server to end.
    window.reset();
    EXPECT_TRUE(QFileInfo::exists(ended()));
}

TEST_F(LessonWindowFixture, ClosingOrDestroyingTheWindowEndsTheServer)
{
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "destroyed with the program");
        QFile::remove(ended());
        auto window = openWindow();
        QSignalSpy started(&window->server(), &LessonServer::started);
        ASSERT_TRUE(started.wait(20000));
        // In the second round the destructor alone has to end the server.
        if (close)
            window->close();
        window.reset();
        EXPECT_TRUE(QFileInfo::exists(ended()));
    }
}

TEST_F(LessonWindowFixture, ShowsWhyTheServerDidNotStart)
{
    struct Case
    {
        const char *mode;
        QString program;
        QString reason; // a part of the status shown
    };
    // The first program runs but cannot listen, the second cannot be run at all; both must end in
    // failed with a reason to show.
    const Case cases[] = {
        {"busy", NORVIX_STANDIN_SERVER, u"ポート 8080 で待ち受けできません"_s},
        {"", dir.path() + u"/missing-program"_s, u"を起動できません"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // Set before the window opens, because a child process gets its environment when it is
        // launched.
        qputenv("NORVIX_STANDIN", c.mode);
        auto window = openWindow(c.program);
        QSignalSpy failed(&window->server(), &LessonServer::failed);
        // wait() does not count signals already recorded, so a failure that came earlier is
        // checked for first.
        ASSERT_TRUE(failed.count() > 0 || failed.wait(20000));
        const QString status = text(*window, "statusLabel");
        EXPECT_TRUE(status.startsWith(u"授業配信ができません。"_s)) << status.toStdString();
        EXPECT_TRUE(status.contains(c.reason)) << status.toStdString();
        // Neither the program's own message prefix nor an environment variable's name may reach
        // the status text.
        EXPECT_FALSE(status.contains(u"norvix:"_s)) << status.toStdString();
        EXPECT_FALSE(status.contains(u"XDG_RUNTIME_DIR"_s)) << status.toStdString();
        EXPECT_TRUE(window->qrImage().isNull());
        EXPECT_FALSE(window->findChild<QPushButton *>(u"stopButton"_s)->isEnabled());
    }
}

// The real server, started as the window starts it, answers on the address it shows.
TEST_F(LessonWindowFixture, TheRealServerAnswersOnTheShownAddress)
{
    if (!QFileInfo(QFileInfo(NORVIX_PROGRAM).absolutePath() + u"/norvix-serve"_s).isExecutable())
        GTEST_SKIP() << "this build has no classroom server";
    norvix::test::copyFolder(norvix::test::sourceDir() + u"/examples/Sample"_s, book());
    // Port 0 lets the system pick a free one, so the real port is known only from the address
    // list.
    auto window = std::make_unique<LessonServerWindow>(book(), NORVIX_PROGRAM, 0);
    QSignalSpy started(&window->server(), &LessonServer::started);
    QSignalSpy failed(&window->server(), &LessonServer::failed);
    // value(0) on an empty spy gives empty defaults, so the message can be built even if failed
    // was not emitted.
    ASSERT_TRUE(started.wait(20000)) << failed.value(0).value(0).toString().toStdString();
    const auto *addresses = window->findChild<QListWidget *>(u"addressList"_s);
    const QUrl loopback(addresses->item(addresses->count() - 1)->text());
    EXPECT_EQ(loopback.host(), u"127.0.0.1"_s);
    EXPECT_EQ(text(*window, "classCodeLabel").size(),
              started.value(0).value(0).value<ServerAnnouncement>().classCode.size());

    QNetworkAccessManager network;
    // get() leaves deletion to the caller. Declared after network, the reply is destroyed before
    // it.
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(loopback)));
    ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);

    QSignalSpy stopped(&window->server(), &LessonServer::stopped);
    window->findChild<QPushButton *>(u"stopButton"_s)->click();
    ASSERT_TRUE(stopped.wait(20000));
    // Ending through the button must count as a stop, not as a failure.
    EXPECT_TRUE(failed.isEmpty());
}

} // namespace
