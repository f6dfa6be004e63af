// SPDX-License-Identifier: GPL-3.0-or-later
// "norvix --serve" as a school server runs it: a process on a fixture book, spoken to over
// loopback with plain HTTP, its files and log checked afterwards.

#include "httptalk.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace {

using Answer = norvix::test::HttpAnswer;

// Starts the built norvix program on a small book in a temporary folder and talks to it over
// loopback. start() reads the port, the class code and the teacher's key from the first three
// lines the program prints. joinAs() keeps the session token, and get(), post() and run() send it
// as a cookie from then on, so a test joins before asking for pages, or changes m_token to play
// someone else. The results are checked in three places: the HTTP answers, the files in the book
// folder and the log.
class ServeProcessTest : public ::testing::Test
{
protected:
    // Lays out the whole book before start(), since the server gets the folder on its command
    // line.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The two links carry the same kind of chains as the tests send through run(): the right
        // answer adds one to sDAT[1], the wrong one takes one away, and the paragraphs hold the
        // marks that the chains search for.
        const QString quiz = u"<A href=\"$+1,$_【○】,$HISJS sDAT[1]=+1\" id=right>right</A>"
                             "<A href=\"$-1,$_【△】,$HISJS sDAT[1]=-1\" id=wrong>wrong</A>"
                             "<P>【○】よくできました</P><P>【△】もう一度</P>"_s;
        // The # in the title separates two parts, which the view returns as one tag on two lines,
        // はじめ and 植物.
        norvix::test::writeFile(
            book(), u"01_はじめ.htm"_s,
            norvix::test::sjisPage(u"はじめ#植物"_s, u"<A href=\"$NEXT\">次</A>"_s));
        norvix::test::writeFile(book(), u"02_テスト.htm"_s,
                                norvix::test::sjisPage(u"テスト"_s, quiz));
        // The page names history/Norvix.txt. When it is served, the address must be that of the
        // joined pupil's own record instead, while the file on disk keeps this text.
        norvix::test::writeFile(
            book(), u"03_history.html"_s,
            norvix::test::sjisPage(u"記録"_s, u"<SCRIPT SRC=\"history/Norvix.txt\"></SCRIPT>"_s));
        // Ten bytes, each the digit of its own offset, so the answer to a range request shows
        // directly which bytes were sent.
        norvix::test::writeFile(book(), u"clip.bin"_s, "0123456789");
        norvix::test::writeFile(m_dir.path(), u"outside.txt"_s, "outside");
        // A link that lies inside the book and points outside it, for the check that the server
        // does not hand out its target.
        QFile::link(m_dir.path() + u"/outside.txt"_s, book() + u"/out.txt"_s);
        start();
    }
    // Tests that end the server themselves arrive here with it not running. Otherwise it gets up
    // to five seconds to finish before the temporary folder is removed.
    void TearDown() override
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }

    QString book() const { return m_dir.path() + u"/Book"_s; }

    // Starts the server and parses what it announces. A fatal failure in here counts as a failure
    // of SetUp, so gtest skips the test body and no test runs with an empty port or code.
    void start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Puts the program's state under the temporary folder, which is where log() reads it, and
        // keeps the user's own log out of the test.
        environment.insert(u"XDG_STATE_HOME"_s, m_dir.path() + u"/state"_s);
        environment.insert(u"HOME"_s, m_dir.path());
        // With no display named in its environment, the server has to start without a window
        // system.
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        m_server.setProcessEnvironment(environment);
        // Port 0 asks the system for a free port, so servers of tests running side by side do not
        // collide. The port in use is taken from the first printed line.
        m_server.start(QStringLiteral(NORVIX_BUILD_DIR "/src/app/norvix"),
                       {u"--serve"_s, book(), u"--listen"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s});
        ASSERT_TRUE(m_server.waitForStarted(5000));
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        // Output may arrive in pieces. Reading goes on until three line ends are in, or for ten
        // seconds, since a line cut short would not match the patterns below.
        while (out.count('\n') < 3 && timer.elapsed() < 10000) {
            m_server.waitForReadyRead(200);
            out += m_server.readAllStandardOutput();
        }
        const QStringList lines = QString::fromUtf8(out).split(u'\n');
        // Two parts are enough for the at() calls below. The third line is read with value(),
        // which gives an empty string when it is missing, so the pattern fails with a message
        // instead of an assertion inside Qt.
        ASSERT_GE(lines.size(), 2)
            << out.toStdString() << m_server.readAllStandardError().toStdString();
        const auto url =
            QRegularExpression(u"^http://127\\.0\\.0\\.1:(\\d+)/$"_s).match(lines.at(0));
        ASSERT_TRUE(url.hasMatch()) << lines.at(0).toStdString();
        m_port = url.captured(1).toUShort();
        const auto code = QRegularExpression(u"^クラスコード: (\\d{5})$"_s).match(lines.at(1));
        ASSERT_TRUE(code.hasMatch()) << lines.at(1).toStdString();
        m_code = code.captured(1);
        const auto teacher =
            QRegularExpression(
                u"^先生の画面: http://127\\.0\\.0\\.1:\\d+/teacher\\?key=([0-9a-f]{64})$"_s)
                .match(lines.value(2));
        ASSERT_TRUE(teacher.hasMatch()) << lines.value(2).toStdString();
        m_teacherKey = teacher.captured(1).toUtf8();
    }

    Answer send(const QByteArray &request) { return norvix::test::sendHttp(m_port, request); }
    // Writes the path into the request as it stands, so dots and odd escapes reach the server
    // unresolved. Each header in extra has to end with its own CRLF, because the blank line
    // follows directly.
    Answer get(const QByteArray &path, const QByteArray &extra = {})
    {
        return send("GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + cookie() +
                    extra + "\r\n");
    }
    Answer post(const QByteArray &path, const QByteArray &body, const QByteArray &type)
    {
        return norvix::test::postHttp(m_port, path, cookie(), body, type);
    }
    // Returns the bare answer and leaves m_token alone, so refused joins can be examined too.
    Answer join(const QString &code, const QString &name)
    {
        return post("/join", "code=" + code.toUtf8() + "&name=" + QUrl::toPercentEncoding(name),
                    "application/x-www-form-urlencoded");
    }
    // Expects status 200 for refused chains as well: the refusal comes as a notice inside the
    // returned view, not as an HTTP error.
    QJsonObject run(const QString &chain)
    {
        const Answer answer =
            post("/api/run", QJsonDocument(QJsonObject{{u"chain"_s, chain}}).toJson(),
                 "application/json");
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return QJsonDocument::fromJson(answer.body).object();
    }
    // Without a token the header is left out altogether, as from a browser that has not joined.
    QByteArray cookie() const
    {
        return m_token.isEmpty() ? QByteArray() : "Cookie: norvix_session=" + m_token + "\r\n";
    }
    void joinAs(const QString &name)
    {
        const Answer answer = join(m_code, name);
        ASSERT_EQ(answer.status, 303);
        const QByteArray set = answer.header("Set-Cookie");
        EXPECT_TRUE(set.contains("HttpOnly"));
        EXPECT_TRUE(set.contains("SameSite=Strict"));
        EXPECT_TRUE(set.contains("Expires="));
        // The token is the 64 characters after the first equals sign, which leaves out the
        // cookie's name in front and the attributes behind.
        m_token = set.mid(set.indexOf('=') + 1, 64);
    }
    // Every file of the book with its size: what an attack must leave as it was.
    QStringList bookFiles() const
    {
        QStringList files;
        // Hidden files are listed too, so a dot file left behind by a refused request would show
        // up in the comparison.
        QDirIterator it(book(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            files << it.filePath() + u' ' + QString::number(it.fileInfo().size());
        }
        // QDirIterator promises no order, and two listings are compared as whole lists.
        files.sort();
        return files;
    }
    QByteArray log() const
    {
        return norvix::test::readBytes(m_dir.path() + u"/state/norvix/norvix.log"_s);
    }

    // Declared before m_server and so destroyed after it: the folder is still there when the
    // process object goes.
    QTemporaryDir m_dir;
    QProcess m_server;
    quint16 m_port = 0;
    QString m_code;
    // Empty until joinAs(). A test may put another value here to send a different cookie.
    QByteArray m_token;
    QByteArray m_teacherKey;
};

TEST_F(ServeProcessTest, RunsWithoutWindowLibrariesAndEndsCleanlyOnSigterm)
{
    // Linux lists the libraries mapped into a process here. Finding libQt6Core first shows that Qt
    // libraries do appear by name, which gives the absence of the window libraries its meaning.
    const QByteArray maps = norvix::test::readBytes(u"/proc/%1/maps"_s.arg(m_server.processId()));
    ASSERT_FALSE(maps.isEmpty());
    EXPECT_TRUE(maps.contains("libQt6Core"));
    for (const char *library : {"libQt6Widgets", "libQt6WebEngine", "libQt6Gui"})
        EXPECT_FALSE(maps.contains(library)) << library;
    kill(pid_t(m_server.processId()), SIGTERM);
    ASSERT_TRUE(m_server.waitForFinished(5000));
    // QProcess reports a process killed by an unhandled signal as a crash, so a normal exit shows
    // that the server caught SIGTERM and shut itself down.
    EXPECT_EQ(m_server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_server.exitCode(), 0);
    EXPECT_TRUE(log().contains("serve ended"));
}

TEST_F(ServeProcessTest, PupilWalksTheBookAndTheQuizGoesToTheirRecord)
{
    joinAs(u"花子"_s);
    const QJsonObject first = QJsonDocument::fromJson(get("/api/view").body).object();
    EXPECT_EQ(first.value(u"currentTag"_s).toInt(), 0);
    EXPECT_EQ(first.value(u"tags"_s).toVariant().toStringList().value(0), u"はじめ\n植物"_s);

    const QJsonObject next = run(u"NEXT,"_s);
    EXPECT_TRUE(next.value(u"page"_s).toString().endsWith(u"02_%E3%83%86%E3%82%B9%E3%83%88.htm"_s));
    const Answer page = get(next.value(u"page"_s).toString().toUtf8());
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=Shift_JIS");
    EXPECT_TRUE(page.body.contains("<script src=\"/_norvix/page.js\"></script>"));
    // A quiz page gets its copy in the lower pane.
    EXPECT_EQ(next.value(u"lower"_s).toString(), next.value(u"page"_s).toString());

    const QJsonObject wrong = run(u"-1,$_【△】,$HISJS sDAT[1]=-1,"_s);
    EXPECT_EQ(wrong.value(u"lowerFind"_s).toString(), u"【△】"_s);
    // The record adds up: one wrong and two right answers give -1 + 1 + 1 = 1, which is the value
    // in the file below.
    run(u"+1,$_【○】,$HISJS sDAT[1]=+1,"_s);
    const QJsonObject right = run(u"+1,$_【○】,$HISJS sDAT[1]=+1,"_s);
    EXPECT_EQ(right.value(u"lowerFind"_s).toString(), u"【○】"_s);
    EXPECT_EQ(norvix::test::readBytes(book() + u"/history/花子.txt"_s), "sDAT[1]=1\r\n");

    // A "$" address that no runtime caught (a page's own script in a browser without the
    // navigation interface) is run by the session, which answers what to show.
    const Answer caught = get("/book/%24BACK");
    EXPECT_TRUE(caught.body.contains("parent.postMessage({norvixView:"))
        << caught.body.toStdString();
    // NEXT had moved to the second page, and BACK returns to index 0.
    EXPECT_TRUE(caught.body.contains("\"currentTag\":0"));

    // The history page reads this pupil's record, and only this pupil gets it.
    const Answer history = get("/book/03_history.html");
    EXPECT_TRUE(history.body.contains("SCRIPT SRC=\"/book/history/%E8%8A%B1%E5%AD%90.txt\""))
        << history.body.toStdString();
    EXPECT_EQ(get("/book/history/%E8%8A%B1%E5%AD%90.txt").body, "sDAT[1]=1\r\n");
    // The name written in the book's page is not an address of its own, although the page on disk
    // still contains it.
    EXPECT_EQ(get("/book/history/Norvix.txt").status, 404);
    EXPECT_EQ(norvix::test::readBytes(book() + u"/03_history.html"_s),
              norvix::test::sjisPage(u"記録"_s, u"<SCRIPT SRC=\"history/Norvix.txt\"></SCRIPT>"_s));

    // Every request in the log with its session, never the cookie.
    const QByteArray logged = log();
    // The log names a session by eight hex digits, while the whole token must not appear anywhere
    // in it.
    EXPECT_TRUE(QRegularExpression(u"serve 127.0.0.1 POST /api/run 200 session=[0-9a-f]{8}"_s)
                    .match(QString::fromUtf8(logged))
                    .hasMatch());
    EXPECT_FALSE(logged.contains(m_token));
}

TEST_F(ServeProcessTest, TheTeachersPageHearsEachRecordAsItIsWritten)
{
    EXPECT_EQ(get("/teacher?key=" + QByteArray(64, '0')).status, 403);
    EXPECT_EQ(get("/teacher/events").status, 403);
    EXPECT_EQ(get("/teacher?key=" + m_teacherKey).status, 200);
    // Needs a socket of its own: sendHttp reads until the server closes, and this stream stays
    // open.
    QTcpSocket events;
    events.connectToHost(u"127.0.0.1"_s, m_port);
    ASSERT_TRUE(events.waitForConnected(5000));
    events.write("GET /teacher/events?key=" + m_teacherKey + " HTTP/1.1\r\nHost: x\r\n\r\n");
    // Connected before the pupil joins: the answer must come as a change, not as the state
    // the page starts from.
    QByteArray heard;
    while (!heard.contains(": connected") && events.waitForReadyRead(5000))
        heard += events.readAll();
    joinAs(u"花子"_s);
    run(u"+1,$_【○】,$HISJS sDAT[1]=+1,"_s);
    QElapsedTimer timer;
    timer.start();
    // Built with Qt's compact writer so that key order and escapes match the bytes of the event. A
    // first answer stands in the record as it was sent, with its plus sign.
    const QByteArray expected =
        QJsonDocument(QJsonObject{{u"learner"_s, u"花子"_s}, {u"record"_s, u"sDAT[1]=+1\r\n"_s}})
            .toJson(QJsonDocument::Compact);
    // An event can be split over several reads, so the bytes are gathered and searched as a whole.
    while (!heard.contains(expected) && timer.elapsed() < 5000) {
        events.waitForReadyRead(100);
        heard += events.readAll();
    }
    EXPECT_TRUE(heard.contains("text/event-stream")) << heard.toStdString();
    EXPECT_TRUE(heard.contains(expected)) << heard.toStdString();
    // The server still ends at once with a teacher listening.
    kill(pid_t(m_server.processId()), SIGTERM);
    EXPECT_TRUE(m_server.waitForFinished(5000));
    EXPECT_EQ(m_server.exitCode(), 0);
}

TEST_F(ServeProcessTest, AttacksAreRefusedAndWriteNothing)
{
    joinAs(u"Taro"_s);
    get("/api/view");
    // Taken after joining and the first view, so files made by those two steps belong to the state
    // that must not change.
    const QStringList before = bookFiles();
    // Parent folders written plainly, percent-encoded, as overlong UTF-8 dots and with a
    // backslash, then the link out of the book and two folder addresses. The refusing status may
    // differ, but no text from outside the book may come back.
    for (const QByteArray path :
         {"/book/../outside.txt", "/book/%2e%2e/outside.txt", "/book/..%2f..%2fetc%2fpasswd",
          "/book/%c0%ae%c0%ae/outside.txt", "/book/..\\outside.txt", "/book/out.txt", "/book/",
          "/book/history/", "/../../etc/passwd"}) {
        const Answer answer = get(path);
        EXPECT_NE(answer.status, 200) << path.constData();
        EXPECT_FALSE(answer.body.contains("outside")) << path.constData();
        EXPECT_FALSE(answer.body.contains("root:")) << path.constData();
    }
    // Words no served page may run, each refused with a message for the page.
    for (const QString &chain : {u"SAVE http://127.0.0.1:1/x x.htm,"_s,
                                 u"COPY 01_はじめ.htm x.htm,"_s, u"JS ../../outside.txt a=1,"_s,
                                 u"HIS Jiro,"_s, u"NEXT,$tool.exe,"_s, u">-5[WAV a.wav],"_s}) {
        const QJsonObject view = run(chain);
        EXPECT_TRUE(view.value(u"notice"_s).toString().contains(u"実行できません"_s))
            << chain.toStdString();
        // A refused chain is refused whole: in NEXT,$tool.exe the allowed NEXT must not turn the
        // page either, so the index stays 0.
        EXPECT_EQ(view.value(u"currentTag"_s).toInt(), 0) << chain.toStdString();
    }
    // An oversized request is turned away before anything runs.
    const Answer big =
        post("/api/run", "{\"chain\":\"HISJS big=+1,\",\"x\":\"" + QByteArray(100000, 'x') + "\"}",
             "application/json");
    // The chain in the oversized body would write to the record if it ran. The listing at the end
    // shows that it did not.
    EXPECT_EQ(big.status, 413);
    // A forged cookie is no pupil.
    const QByteArray real = m_token;
    // Has the length of a real token, so the refusal cannot rest on the length alone.
    m_token = QByteArray(64, 'a');
    EXPECT_EQ(post("/api/run", "{\"chain\":\"HISJS x=+1,\"}", "application/json").status, 403);
    EXPECT_EQ(get("/book/01_%E3%81%AF%E3%81%98%E3%82%81.htm").status, 403);
    m_token = real;
    EXPECT_EQ(bookFiles(), before);
}

TEST_F(ServeProcessTest, WrongClassCodesPastTheLimitWait)
{
    const QString wrong = m_code == u"00000"_s ? u"11111"_s : u"00000"_s;
    // Five wrong codes from one address use up its tries. The sixth request carries the right code
    // and still gets 429 instead of the redirect.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(join(wrong, u"Taro"_s).status, 403);
    const Answer limited = join(m_code, u"Taro"_s);
    EXPECT_EQ(limited.status, 429);
    EXPECT_TRUE(limited.header("Set-Cookie").isEmpty());
    // A join that was turned away leaves no trace in the book, not even an empty history folder.
    EXPECT_FALSE(QDir(book() + u"/history"_s).exists());
}

TEST_F(ServeProcessTest, FilesAnswerRangeRequests)
{
    joinAs(u"Taro"_s);
    // Both ends of a byte range are included, so 2-5 is four bytes, and the 10 after the slash is
    // the length of the whole file.
    const Answer part = get("/book/clip.bin", "Range: bytes=2-5\r\n");
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, "2345");
    EXPECT_EQ(part.header("Content-Range"), "bytes 2-5/10");
}

} // namespace
