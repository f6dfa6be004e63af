// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/download.h"
#include "commands/filecommands.h"
#include "platform/processes.h"
#include "support/childrun.h"
#include "support/eventwait.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::commands::FileCommands;
using norvix::platform::Command;
using norvix::test::readBytes;
using norvix::test::waitFor;
using norvix::test::writeFile;
using ::testing::HasSubstr;

namespace {

// The window side, watched: programs really start, the user's answers are set beforehand.
class FakeHost final : public norvix::commands::FileCommandHost
{
public:
    // SetUp() ends program and current with a slash, but not works or desktop; expected paths in
    // the tests are joined to match. pageFile stays empty until a test sets it.
    QString works, program, current, desktop, pageFile;
    QString page = u"file:///book/a.htm"_s;
    QStringList captions, notices, questions;
    QList<QUrl> opened;
    // No is the default, so a write that asks unexpectedly fails its test instead of going
    // through.
    bool answer = false;
    bool openSucceeds = true;
    // waited and detached tell the two ways of starting a program apart.
    int waited = 0;
    int detached = 0;
    int reloads = 0;

    QString worksFolder() const override { return works; }
    QString programFolder() const override { return program; }
    QString currentFolder() const override { return current; }
    QString desktopPath() const override { return desktop; }
    QString currentPageFile() const override { return pageFile; }
    QString pageAddress() const override { return page; }
    void setCaption(const QString &caption) override { captions << caption; }
    void showNotice(const QString &text, int) override { notices << text; }
    bool confirm(const QString &question) override
    {
        questions << question;
        return answer;
    }
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return openSucceeds;
    }
    bool startDetached(const Command &command, const QString &folder) override
    {
        ++detached;
        return norvix::platform::startDetached(command, folder);
    }
    bool runWithWindowDisabled(const Command &command, const QString &folder) override
    {
        ++waited;
        return norvix::platform::runAndWait(command, folder);
    }
    bool reloadLevel(QString *) override
    {
        ++reloads;
        return true;
    }
    // Inline, each report shown in the caption at once.
    bool runFileWork(const QString &label, const std::function<QString(qint64)> &caption,
                     const std::function<bool(const WorkProgress &)> &work) override
    {
        workLabels << label;
        return work([&](qint64 bytes) {
            if (caption && bytes > 0)
                setCaption(caption(bytes));
            return bytes < stopAt;
        });
    }
    QStringList workLabels;
    qint64 stopAt = std::numeric_limits<qint64>::max();
};

// A web server on 127.0.0.1: /file is 5000 bytes, /cut promises 10000 and closes after
// 3000, /moved redirects to /file, /loop to itself; anything else is 404.
class WebServer final : public QTcpServer
{
public:
    static QByteArray body(int size)
    {
        QByteArray b;
        // The letters repeat after 26 bytes: index 25 is 'z', 26 is 'a' again, and a body of 5000
        // ends at index 4999 with 'h' (4999 % 26 = 7).
        for (int i = 0; i < size; ++i)
            b.append(char('a' + i % 26));
        return b;
    }

    WebServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Takes the waiting connections until nextPendingConnection() returns null.
            while (QTcpSocket *socket = nextPendingConnection()) {
                // Each socket frees itself after its connection ends, so they do not pile up until
                // the server goes.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // peek() leaves the bytes in the buffer, so a request that comes in pieces is
                    // seen from its start at the next readyRead.
                    const QByteArray request = socket->peek(socket->bytesAvailable());
                    // Not plain HTTP (a TLS greeting): no answer but the end.
                    if (!request.startsWith("GET ")) {
                        socket->abort();
                        return;
                    }
                    // The blank line ends the request headers; until it has come, wait for more.
                    if (!request.contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    requests << request;
                    // The path is the second word: "GET /file HTTP/1.1" gives "/file".
                    socket->write(reply(request.split(' ').value(1)));
                    // Closes after the written bytes have gone out, which is what makes /cut end
                    // early: 3000 bytes arrive where 10000 were announced.
                    socket->disconnectFromHost();
                });
            }
        });
        // Port 0 lets the system choose a free port, which address() reads back. Whether listening
        // worked is left for the test to check with isListening().
        listen(QHostAddress::LocalHost, 0);
    }

    QString address(const QString &path) const
    {
        return u"127.0.0.1:%1%2"_s.arg(serverPort()).arg(path);
    }

    QList<QByteArray> requests;

private:
    QByteArray reply(const QByteArray &path) const
    {
        const QByteArray ok = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: ";
        if (path == "/file")
            return ok + "5000\r\n\r\n" + body(5000);
        if (path == "/cut")
            return ok + "10000\r\n\r\n" + body(3000);
        // /loop names itself as its next place, so the client has to give up by a limit of its
        // own.
        if (path == "/moved" || path == "/loop")
            return "HTTP/1.1 302 Found\r\nConnection: close\r\nContent-Length: 0\r\nLocation: " +
                   (path == "/moved" ? QByteArray("/file") : QByteArray("/loop")) + "\r\n\r\n";
        return "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 9\r\n\r\nnot found";
    }
};

class FileCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.works = dir.path() + u"/book"_s;
        host.program = dir.path() + u"/"_s;
        host.current = host.works + u"/unit/"_s;
        host.desktop = dir.path() + u"/Desktop"_s;
        // Making the unit folder makes the book folder above it as well.
        QDir().mkpath(host.current);
        QDir().mkpath(host.desktop);
    }

    // A stand-in program that writes its arguments, one a line, to <path>.args.
    QString standIn(const QString &path, const QByteArray &extra = {})
    {
        // "$0" is the path the script was started by, so the arguments land beside it. With no
        // arguments printf still writes one newline, so the file is not empty even then. The extra
        // lines run after the arguments are written.
        writeFile(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(),
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n" + extra);
        // Without the execute permission the system would refuse to start the script.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }

    // The arguments a stand-in was started with, once it has written them.
    QStringList argumentsOf(const QString &path)
    {
        const QString args = path + u".args"_s;
        // Waits for content, not for the file: the shell creates it empty before printf writes,
        // and a read in between would find no arguments.
        if (!waitFor([&] { return QFileInfo(args).size() > 0; }, 10000))
            return {u"(not started)"_s};
        // A lone newline becomes an empty list, meaning started without arguments. Empty arguments
        // are dropped too, so a test cannot see them here.
        return QString::fromUtf8(readBytes(args)).split(u'\n', Qt::SkipEmptyParts);
    }

    bool run(const QString &command, QString *error = nullptr)
    {
        QString e;
        // Splits at each space, so neither file names nor the temporary folder's path may contain
        // one. "COPY a.txt b.txt" becomes three words.
        const bool ok = files.run(command.split(u' '), &e);
        if (error)
            *error = e;
        // The caller's text is replaced on success as well, so no message is left over from an
        // earlier command.
        return ok;
    }

    // The order matters: files is built on host, so host must be declared before it and outlive
    // it. The folder is declared first and so is removed last.
    QTemporaryDir dir;
    FakeHost host;
    FileCommands files{host};
};

TEST_F(FileCommandsTest, BlankPictureIsAWholeWhiteBitmap)
{
    const QByteArray bmp = norvix::commands::BlankPicture();
    // 640 x 480 pixels of 3 bytes are 921600, plus 54 bytes of headers. A row is 1920 bytes, a
    // multiple of 4, so no padding is added.
    EXPECT_EQ(bmp.size(), 921654);
    // The start the original template had, now followed by the rest of the file.
    EXPECT_TRUE(bmp.startsWith(QByteArray::fromHex(
        "424D36100E0000000000360000002800000080020000E0010000010018000000000000100E")));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(bmp, "BMP"));
    EXPECT_EQ(picture.size(), QSize(640, 480));
    // Opposite corners, so pixel data missing at either end would show.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(639, 479), qRgb(255, 255, 255));
}

TEST_F(FileCommandsTest, PaintMakesAMissingPictureAndStartsThePainterWithoutWaiting)
{
    const QString painter = standIn(dir.path() + u"/bin/painter"_s);
    // The variable holds a program with its own arguments; "--new" has to arrive as a separate
    // argument ahead of the picture's path.
    qputenv("NORVIX_PAINT", (painter + u" --new"_s).toUtf8());
    // A name without an extension gets ".bmp" and belongs to the works folder, not to the current
    // one.
    ASSERT_TRUE(run(u"PAINT pic"_s));
    EXPECT_EQ(argumentsOf(painter), (QStringList{u"--new"_s, host.works + u"/pic.bmp"_s}));
    EXPECT_EQ(readBytes(host.works + u"/pic.bmp"_s), norvix::commands::BlankPicture());
    EXPECT_EQ(host.waited, 0);

    // An existing picture is opened as it is.
    writeFile(host.works, u"old.png"_s, "mine");
    // The earlier run's arguments must go, or argumentsOf() would return them at once without
    // waiting for the new start.
    QFile::remove(painter + u".args"_s);
    ASSERT_TRUE(run(u"PAINT old.png"_s));
    EXPECT_EQ(argumentsOf(painter).last(), host.works + u"/old.png"_s);
    EXPECT_EQ(readBytes(host.works + u"/old.png"_s), "mine");

    // A painter that is not there, and a folder that is not there, stop the chain.
    QString error;
    qputenv("NORVIX_PAINT", (dir.path() + u"/bin/missing"_s).toUtf8());
    EXPECT_FALSE(run(u"PAINT pic"_s, &error));
    EXPECT_THAT(error.toStdString(), HasSubstr("絵を描くプログラムを起動できません"));
    EXPECT_FALSE(run(u"PAINT nofolder/pic"_s, &error));
    EXPECT_FALSE(QFileInfo::exists(host.works + u"/nofolder/pic.bmp"_s));
    // The environment belongs to the whole process, so the setting is taken back for the tests
    // that follow.
    qunsetenv("NORVIX_PAINT");
}

TEST_F(FileCommandsTest, ProgramsStartInTheirWayAndFailuresAreReported)
{
    const QString tool = standIn(host.current + u"TOOL.EXE"_s);
    ASSERT_TRUE(run(u"TOOL.EXE a b"_s));
    // Waited for (capital ".EXE"), all words in one parameter, then the level reloaded.
    EXPECT_EQ(host.waited, 1);
    // Each word is put after the current folder and the results are joined by a space, so the
    // program gets one argument, "<current>a <current>b". The caption shows the same text in
    // quotes.
    EXPECT_EQ(argumentsOf(tool), QStringList{host.current + u"a "_s + host.current + u"b"_s});
    EXPECT_EQ(host.reloads, 1);
    EXPECT_EQ(host.notices.last(), tool + u"を起動中!!"_s);
    EXPECT_EQ(host.captions.last(),
              tool + u" \""_s + host.current + u"a "_s + host.current + u"b\""_s);

    const QString quick = standIn(host.current + u"quick.exe"_s, "exit 0\n");
    ASSERT_TRUE(run(u"quick.exe"_s));
    // The small-letter ".exe" starts detached: waited stays at 1 from TOOL.EXE while detached goes
    // up. The level is still reloaded.
    EXPECT_EQ(host.waited, 1);
    EXPECT_EQ(host.detached, 1);
    EXPECT_EQ(argumentsOf(quick), QStringList{});
    EXPECT_EQ(host.reloads, 2);

    // A document opens with its application.
    writeFile(host.current, u"notes.txt"_s, "text");
    ASSERT_TRUE(run(u"notes.txt"_s));
    EXPECT_EQ(host.opened.last(), QUrl::fromLocalFile(host.current + u"notes.txt"_s));

    QString error;
    EXPECT_FALSE(run(u"missing.exe"_s, &error));
    EXPECT_THAT(error.toStdString(), HasSubstr("プログラムが見つかりません"));
    host.openSucceeds = false;
    EXPECT_FALSE(run(u"notes.txt"_s, &error));
    EXPECT_THAT(error.toStdString(), HasSubstr("起動できません"));
    // Three commands have run since the count was 2, yet it rose by one: the failed starts brought
    // no reload.
    EXPECT_EQ(host.reloads, 3);
    for (const QString &caption : std::as_const(host.captions))
        EXPECT_FALSE(caption.contains(u"KKK"_s));
}

TEST_F(FileCommandsTest, FoldersOpenWithTheDesktopsOpener)
{
    ASSERT_TRUE(run(u"dir"_s));
    // The name is looked up under the works folder. From the current folder, "unit" would have
    // meant book/unit/unit.
    ASSERT_TRUE(run(u"dir unit"_s));
    EXPECT_EQ(host.opened, (QList<QUrl>{QUrl::fromLocalFile(host.works),
                                        QUrl::fromLocalFile(host.works + u"/unit"_s)}));
    QString error;
    host.openSucceeds = false;
    EXPECT_FALSE(run(u"dir"_s, &error));
    EXPECT_THAT(error.toStdString(), HasSubstr("ファイルマネージャー"));
}

TEST_F(FileCommandsTest, RecordingGoesToItsHookOrSaysItIsMissing)
{
    QString error;
    // recordSound is still unset here, so the command must fail with a message rather than call an
    // empty function.
    EXPECT_FALSE(run(u"WAV voice1"_s, &error));
    EXPECT_THAT(error.toStdString(), HasSubstr("録音"));
    QStringList recorded;
    files.recordSound = [&](const QString &path, QString *) {
        recorded << path;
        return true;
    };
    ASSERT_TRUE(run(u"WAV voice1"_s));
    // An extension that is given is kept; "voice1" alone gets ".wav". Both paths are under the
    // works folder.
    ASSERT_TRUE(run(u"WAV voice1.mp3"_s));
    EXPECT_EQ(recorded,
              (QStringList{host.works + u"/voice1.wav"_s, host.works + u"/voice1.mp3"_s}));
}

TEST_F(FileCommandsTest, CopyAsksBeforeWritingOutsideTheBookAndTheDesktop)
{
    const QString outside = dir.path() + u"/elsewhere"_s;
    QDir().mkpath(outside);
    writeFile(host.current, u"a.txt"_s, "lesson");
    writeFile(outside, u"src.txt"_s, "outer");

    // Inside the book (its target folder made) and onto the desktop: no question.
    ASSERT_TRUE(run(u"COPY a.txt copies/a.txt"_s));
    EXPECT_EQ(readBytes(host.current + u"copies/a.txt"_s), "lesson");
    ASSERT_TRUE(run(u"COPY a.txt "_s + host.desktop + u"/a.txt"_s));
    EXPECT_EQ(readBytes(host.desktop + u"/a.txt"_s), "lesson");
    // A source outside the book brings no question; what counts is where the file is written.
    ASSERT_TRUE(run(u"COPY "_s + outside + u"/src.txt b.txt"_s));
    EXPECT_EQ(readBytes(host.current + u"b.txt"_s), "outer");
    EXPECT_TRUE(host.questions.isEmpty());

    // Outside: refused unless the user agrees; asked once for each target.
    const QString target = outside + u"/out.txt"_s;
    QString error;
    // The answer is still no here, so nothing may be written, and the question has to name both
    // target and source.
    EXPECT_FALSE(run(u"COPY a.txt "_s + target, &error));
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_THAT(host.questions[0].toStdString(),
                HasSubstr("このページが次の場所にファイルを書き込もうとしています"));
    EXPECT_THAT(host.questions[0].toStdString(), HasSubstr(target.toStdString()));
    EXPECT_THAT(host.questions[0].toStdString(),
                HasSubstr((host.current + u"a.txt"_s).toStdString()));
    host.answer = true;
    ASSERT_TRUE(run(u"COPY a.txt "_s + target));
    EXPECT_EQ(readBytes(target), "lesson");
    // The answer is back to no, yet the copy goes through: the yes for this target is remembered.
    // The refusal before it was not, so the count is 2, one question refused and one agreed to.
    host.answer = false;
    ASSERT_TRUE(run(u"COPY b.txt "_s + target));
    EXPECT_EQ(readBytes(target), "outer");
    EXPECT_EQ(host.questions.size(), 2);

    // A way out through ".." or through a folder link in the book is outside too; a
    // missing source is an error.
    EXPECT_FALSE(run(u"COPY a.txt ../../x.txt"_s, &error));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"/x.txt"_s));
    // The path link/y.txt reads as inside the book; following the link shows that it ends in the
    // elsewhere folder.
    ASSERT_TRUE(QFile::link(outside, host.current + u"link"_s));
    EXPECT_FALSE(run(u"COPY a.txt link/y.txt"_s, &error));
    EXPECT_FALSE(QFileInfo::exists(outside + u"/y.txt"_s));
    // Two earlier questions plus one for each of these targets, both refused because the answer is
    // still no.
    EXPECT_EQ(host.questions.size(), 4);
    EXPECT_FALSE(run(u"COPY none.txt c.txt"_s, &error));
    EXPECT_THAT(error.toStdString(), HasSubstr("コピーするファイルがありません"));
}

TEST_F(FileCommandsTest, TheWriteQuestionNamesThePlaceALinkInTheBookLeadsTo)
{
    const QString outside = dir.path() + u"/outside"_s;
    QDir().mkpath(outside);
    writeFile(outside, u"victim.txt"_s, "theirs");
    writeFile(host.current, u"a.txt"_s, "lesson");
    ASSERT_TRUE(QFile::link(u"../../outside/victim.txt"_s, host.current + u"victim.txt"_s));
    const std::string written =
        (QFileInfo(outside).canonicalFilePath() + u"/victim.txt"_s).toStdString();

    QString error;
    EXPECT_FALSE(run(u"COPY a.txt victim.txt"_s, &error));
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_THAT(host.questions[0].toStdString(),
                HasSubstr("書き込もうとしています…\n\n" + written));
    EXPECT_THAT(error.toStdString(), HasSubstr(written));
    EXPECT_EQ(readBytes(outside + u"/victim.txt"_s), "theirs");

    // Agreed, the file the question named is the one written.
    host.answer = true;
    ASSERT_TRUE(run(u"COPY a.txt victim.txt"_s));
    EXPECT_EQ(readBytes(outside + u"/victim.txt"_s), "lesson");
}

TEST_F(FileCommandsTest, SaveDownloadsWholeFilesOnlyAndRestoresTheCaption)
{
    WebServer server;
    ASSERT_TRUE(server.isListening());
    ASSERT_TRUE(run(u"SAVE "_s + server.address(u"/file"_s) + u" got/file.bin"_s));
    EXPECT_EQ(readBytes(host.current + u"got/file.bin"_s), WebServer::body(5000));
    // Whole blocks of 1024 bytes while it runs, the exact count at its end.
    ASSERT_GE(host.captions.size(), 2);
    EXPECT_EQ(host.captions.at(host.captions.size() - 2), u"5000 Byte 完了しました。"_s);
    for (const QString &caption : host.captions.first(host.captions.size() - 2))
        EXPECT_EQ(caption.split(u' ').first().toLongLong() % 1024, 0) << caption.toStdString();
    EXPECT_EQ(host.captions.last(), host.page);
    ASSERT_FALSE(server.requests.isEmpty());
    EXPECT_THAT(server.requests.last().toStdString(), HasSubstr("no-cache"));

    // Each failure is reported and leaves the old target as it was.
    const QString target = host.current + u"keep.bin"_s;
    const struct
    {
        QString address;
        const char *message;
    } failures[] = {
        {server.address(u"/gone"_s), "HTTP 404"},
        {server.address(u"/cut"_s), "途中で切れました"},
        {server.address(u"/loop"_s), "ダウンロードできませんでした"},
        {u"https://"_s + server.address(u"/file"_s), "ダウンロードできませんでした"},
        {u"127.0.0.1:1/file"_s, "ダウンロードできませんでした"},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.address.toStdString());
        writeFile(host.current, u"keep.bin"_s, "old");
        host.captions.clear();
        QString error;
        EXPECT_FALSE(run(u"SAVE "_s + failure.address + u" keep.bin"_s, &error));
        EXPECT_THAT(error.toStdString(), HasSubstr(failure.message));
        EXPECT_EQ(readBytes(target), "old");
        EXPECT_EQ(host.captions.value(host.captions.size() - 1), host.page);
        EXPECT_EQ(QDir(host.current).entryList(QDir::Files).size(), 1)
            << QDir(host.current).entryList(QDir::Files).join(u' ').toStdString();
    }

    // Redirects are followed; the cut transfer left no file where there was none.
    QFile::remove(target);
    ASSERT_TRUE(run(u"SAVE http://"_s + server.address(u"/moved"_s) + u" keep.bin"_s));
    EXPECT_EQ(readBytes(target), WebServer::body(5000));
    EXPECT_FALSE(run(u"SAVE "_s + server.address(u"/cut"_s) + u" fresh.bin"_s));
    EXPECT_FALSE(QFileInfo::exists(host.current + u"fresh.bin"_s));

    // Outside the book the user is asked first.
    EXPECT_FALSE(run(u"SAVE "_s + server.address(u"/file"_s) + u" "_s + dir.path() + u"/o.bin"_s));
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"/o.bin"_s));
}

// "中止" while a download or a copy runs: the target stays as it was, nothing is left.
TEST_F(FileCommandsTest, StoppedSaveAndCopyLeaveTheTargetAsItWas)
{
    WebServer server;
    ASSERT_TRUE(server.isListening());
    writeFile(host.current, u"source.bin"_s, QByteArray(3 << 20, 's'));
    const struct
    {
        QString command;
        const char *label;
    } cases[] = {
        {u"SAVE "_s + server.address(u"/file"_s) + u" keep.bin"_s, "ダウンロードしています"},
        {u"COPY source.bin keep.bin"_s, "コピーしています"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        writeFile(host.current, u"keep.bin"_s, "old");
        const QStringList before = QDir(host.current).entryList(QDir::Files | QDir::Hidden);
        host.stopAt = 1;
        host.workLabels.clear();
        QString error;
        EXPECT_FALSE(run(c.command, &error));
        EXPECT_THAT(error.toStdString(), HasSubstr("中止"));
        EXPECT_EQ(readBytes(host.current + u"keep.bin"_s), "old");
        EXPECT_EQ(QDir(host.current).entryList(QDir::Files | QDir::Hidden), before);
        ASSERT_EQ(host.workLabels.size(), 1);
        EXPECT_THAT(host.workLabels.first().toStdString(), HasSubstr(c.label));
    }
}

// A server in a child process of its own (its memory is not the test's) that answers one
// GET with size bytes.
class BigFileServer final
{
public:
    explicit BigFileServer(qint64 size)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_socket, 1) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size) +
                                "\r\nConnection: close\r\n\r\n";
        static char block[1 << 16];
        m_child = ::fork();
        if (m_child != 0)
            return;
        // Plain system calls only in the child of a threaded process.
        const int client = ::accept(m_socket, nullptr, nullptr);
        char request[4096];
        ssize_t got = 0;
        while (got < ssize_t(sizeof request) && !::memmem(request, size_t(got), "\r\n\r\n", 4)) {
            const ssize_t more = ::read(client, request + got, sizeof request - size_t(got));
            if (more <= 0)
                ::_exit(1);
            got += more;
        }
        if (::write(client, head.constData(), size_t(head.size())) != head.size())
            ::_exit(1);
        for (qint64 left = size; left > 0;) {
            const ssize_t sent =
                ::write(client, block, size_t(std::min<qint64>(left, qint64(sizeof block))));
            if (sent <= 0)
                ::_exit(1);
            left -= sent;
        }
        ::close(client);
        ::_exit(0);
    }
    ~BigFileServer()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        ::close(m_socket);
    }
    BigFileServer(const BigFileServer &) = delete;
    BigFileServer &operator=(const BigFileServer &) = delete;

    int port = 0;

private:
    int m_socket = -1;
    pid_t m_child = -1;
};

// A /proc/self/status figure in bytes ("VmRSS", "VmHWM").
qint64 memoryFigure(const char *name)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qsizetype(std::strlen(name)) + 1)
                       .trimmed()
                       .split(' ')
                       .value(0)
                       .toLongLong() *
                   1024;
    return -1;
}

// However slowly the window shows the progress, the download goes to the file as it arrives
// and never piles up in memory.
TEST(Download, WritesToTheFileAsItArrivesInFlatMemory)
{
    constexpr qint64 size = 256 * 1024 * 1024;
    BigFileServer server(size);
    ASSERT_GT(server.port, 0);
    QTemporaryDir dir;
    const QString target = dir.filePath(u"video.avi"_s);
    QFile clear(u"/proc/self/clear_refs"_s);
    const bool peakReset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    const qint64 before = memoryFigure(peakReset ? "VmHWM:" : "VmRSS:");
    qint64 inTemporary = 0;
    qint64 reported = 0;
    int calls = 0;
    QString error;
    const bool ok = norvix::commands::DownloadFile(
        QUrl(u"http://127.0.0.1:%1/video.avi"_s.arg(server.port)), target,
        [&](qint64 bytes) {
            // A slow repaint of the caption, the first time.
            if (calls++ == 0)
                QThread::msleep(500);
            reported = bytes;
            // The temporary may have no name yet: found among the files held open.
            inTemporary = 0;
            const QDir open(u"/proc/self/fd"_s);
            for (const QString &fd : open.entryList(QDir::AllEntries | QDir::System))
                if (QFile::symLinkTarget(open.filePath(fd)).startsWith(dir.path()))
                    inTemporary += QFileInfo(open.filePath(fd)).size();
            return true;
        },
        &error);
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(QFileInfo(target).size(), size);
    EXPECT_EQ(reported, size);
    EXPECT_GE(inTemporary, size - 1024 * 1024) << "the last report before the end";
    // The sanitizer keeps freed memory aside for a while: its peak says nothing here.
    const qint64 grown = memoryFigure("VmHWM:") - before;
    if (!norvix::test::kUnderSanitizer)
        EXPECT_LT(grown, 64 * 1024 * 1024)
            << "peak memory grew by " << grown / 1024 / 1024 << " MB";
}

TEST_F(FileCommandsTest, SaveRefusesAnHttpsServerWhoseCertificateIsNotTrusted)
{
    // A throwaway self-signed certificate for 127.0.0.1 with its key, made for this test
    // and trusted by no one.
    const QString data = norvix::test::sourceDir() + u"/tests/commands/data/"_s;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readBytes(data + u"selfsigned-cert.pem"_s)));
    tls.setPrivateKey(QSslKey(readBytes(data + u"selfsigned-key.pem"_s), QSsl::Rsa));
    QSslServer server;
    // Set before listen(), so that the first connection already finds the certificate and key.
    server.setSslConfiguration(tls);
    int handshakes = 0;
    QObject::connect(&server, &QSslServer::startedEncryptionHandshake, &server,
                     [&](QSslSocket *) { ++handshakes; });
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    writeFile(host.current, u"keep.bin"_s, "old");
    QString error;
    EXPECT_FALSE(
        run(u"SAVE https://127.0.0.1:%1/file keep.bin"_s.arg(server.serverPort()), &error));
    // Shows that the client reached the server and began TLS; without this the same message could
    // come from a failed connection. Exactly one also means that no second attempt was made.
    EXPECT_EQ(handshakes, 1);
    EXPECT_THAT(error.toStdString(), HasSubstr("ダウンロードできませんでした"));
    EXPECT_EQ(readBytes(host.current + u"keep.bin"_s), "old");
}

TEST_F(FileCommandsTest, MicroWorldsStartsOnThePagesProjectAsOneArgument)
{
    const QString mwex = standIn(host.works + u"/MWEX/mwex.exe"_s);
    // Creates Graphics/Shape as the one gallery folder present; its old.txt must not turn up in
    // the index checked below.
    writeFile(host.works, u"MWEX/Graphics/Shape/old.txt"_s, "");
    // The project's name contains a space and must still reach the program as a single argument.
    host.pageFile = writeFile(host.current, u"game.htm"_s,
                              "<object><param name=\"p\" value=\"my game.MWX\"></object>");
    ASSERT_TRUE(files.startMicroWorldsOnPage(nullptr));
    EXPECT_EQ(argumentsOf(mwex), QStringList{host.current + u"my game.MWX"_s});
    EXPECT_EQ(host.notices.last(), u"マイクロワールドEXの my game.MWX を起動中!!"_s);
    // The galleries were rebuilt, a missing one skipped: the program still started.
    EXPECT_EQ(readBytes(host.works + u"/MWEX/Graphics/Shape/index.txt"_s), "\r\n");

    // A page without a project starts it with none; as a command, with no notice or reload.
    QFile::remove(mwex + u".args"_s);
    // The text has "mwx" but not ".mwx", so it must not be taken for a project.
    host.pageFile = writeFile(host.current, u"plain.htm"_s, "<p>mwx</p>");
    ASSERT_TRUE(files.startMicroWorldsOnPage(nullptr));
    EXPECT_EQ(argumentsOf(mwex), QStringList{});
    const int notices = host.notices.size();
    QFile::remove(mwex + u".args"_s);
    // With the current folder moved to MWEX, "mwex.exe" names the program itself. x.mwx is passed
    // on with its full path although no such file was made.
    host.current = host.works + u"/MWEX/"_s;
    ASSERT_TRUE(run(u"mwex.exe x.mwx"_s));
    EXPECT_EQ(argumentsOf(mwex), QStringList{host.current + u"x.mwx"_s});
    EXPECT_EQ(host.notices.size(), notices);
    // Covers the whole test: neither the two starts from a page nor the command reloaded the
    // level.
    EXPECT_EQ(host.reloads, 0);

    QFile::remove(mwex);
    QString error;
    EXPECT_FALSE(files.startMicroWorlds({}, &error));
    EXPECT_THAT(error.toStdString(), HasSubstr("見つかりません"));
}

TEST(ProjectInPage, FindsTheProjectNamedBeforeTheFirstMwx)
{
    using norvix::commands::ProjectInPage;
    EXPECT_EQ(ProjectInPage(u"<embed src=\"game.mwx\">"_s), u"game.mwx"_s);
    // The ending is matched in either case, the name keeps its own letters and backslash, and the
    // later "b.mwx" is ignored.
    EXPECT_EQ(ProjectInPage(u"<embed src=\"sub\\Game.MWX\"> \"b.mwx\""_s), u"sub\\Game.MWX"_s);
    EXPECT_EQ(ProjectInPage(u"<p>no project</p>"_s), QString());
    // Nothing stands before the ending, so there is no name to return.
    EXPECT_EQ(ProjectInPage(u".mwx at the start"_s), QString());
}

TEST_F(FileCommandsTest, TheWebBrowserOpensThePageShown)
{
    ASSERT_TRUE(files.openPageInWebBrowser(nullptr));
    EXPECT_EQ(host.opened, QList<QUrl>{QUrl(host.page)});
    EXPECT_EQ(host.notices.last(), host.page + u"を起動中!!"_s);
    host.openSucceeds = false;
    QString error;
    EXPECT_FALSE(files.openPageInWebBrowser(&error));
    EXPECT_THAT(error.toStdString(), HasSubstr("起動できません"));
}

} // namespace
