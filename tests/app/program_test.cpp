// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/exifjpeg.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program started as a process under a launcher name of its own.
class ProgramTest : public ::testing::Test
{
protected:
    // The launcher is a symbolic link to the built program, so one binary runs under the name
    // Biology.norvix, and the tests find its pages in the folder Biology beside the link.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_launcher = m_dir.path() + u"/Biology.norvix"_s;
        ASSERT_TRUE(QFile::link(QStringLiteral(NORVIX_PROGRAM), m_launcher));
        m_env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the tests with a window run on a machine without a screen.
        // Tests about a missing display take this entry out again before they call run().
        m_env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
        m_process.setProcessEnvironment(m_env);
        m_process.setWorkingDirectory(m_dir.path());
    }
    // Some tests end while the program still runs, by design or at a failed assertion. It has to
    // be gone before m_dir deletes the folder it works in.
    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void run(const QStringList &arguments)
    {
        // Tests change m_env after SetUp, and a process takes its environment only when it starts,
        // so it is handed over again for each run. The previous run must have finished, as
        // QProcess does not start twice at once.
        m_process.setProcessEnvironment(m_env);
        m_process.start(m_launcher, arguments);
        ASSERT_TRUE(m_process.waitForStarted(10000));
    }
    // Reading empties the buffer: a second call returns only what was written since the first.
    // Tests that check the text more than once keep it in a variable.
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

    QTemporaryDir m_dir;
    QString m_launcher;
    QProcessEnvironment m_env;
    QProcess m_process;
};

TEST_F(ProgramTest, BatchStartMakesPagesWithoutAWindowAndSaysWhatFailed)
{
    // No display is needed; relative names are of the folder the program starts in.
    m_env.remove(u"QT_QPA_PLATFORM"_s);
    m_env.remove(u"DISPLAY"_s);
    m_env.remove(u"WAYLAND_DISPLAY"_s);
    norvix::test::writeFile(m_dir.path(), u"notes.txt"_s, "notes");
    // The returned path is absolute, so the run below mixes two relative names with a full one.
    const QString gif = norvix::test::writeFile(m_dir.path(), u"植物.gif"_s, "GIF89a");
    run({u"notes.txt"_s, u"missing.pdf"_s, gif});
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    // One missing file makes the exit code 1 but does not stop the others: of three names,
    // notes.txt and the GIF still become the two pages counted below.
    EXPECT_EQ(m_process.exitCode(), 1);
    const QString said = errors();
    EXPECT_TRUE(said.contains(u"missing.pdf: "_s)) << said.toStdString();
    EXPECT_FALSE(said.contains(u"notes.txt: "_s));
    const QStringList pages =
        QDir(m_dir.path() + u"/Biology"_s).entryList({u"*.html"_s, u"*.HTML"_s}, QDir::Files);
    EXPECT_EQ(pages.size(), 2) << pages.join(u' ').toStdString();

    // A file that was already taken in once is no error the second time.
    run({u"notes.txt"_s});
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitCode(), 0);

    // After "--" a name beginning with a dash is a file like any other.
    const QDir works(m_dir.path() + u"/Biology"_s);
    // Counted afresh, because the run before may have added a page; only the difference of one
    // matters.
    const qsizetype pagesBefore = works.entryList({u"*.html"_s}, QDir::Files).size();
    norvix::test::writeFile(m_dir.path(), u"--foo.txt"_s, "foo");
    run({u"--"_s, u"--foo.txt"_s});
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitCode(), 0) << errors().toStdString();
    EXPECT_EQ(works.entryList({u"*.html"_s}, QDir::Files).size(), pagesBefore + 1);
}

TEST_F(ProgramTest, BatchStartTakesAPhonesFiles)
{
    m_env.remove(u"QT_QPA_PLATFORM"_s);
    m_env.remove(u"DISPLAY"_s);
    // Stored as landscape and marked as turned. Upright it is 900 by 1200, and two thirds of that
    // gives the 600 by 800 box expected in the page.
    QImage stored(1200, 900, QImage::Format_RGB32);
    stored.fill(Qt::gray);
    const QByteArray jpeg = norvix::test::photoJpeg(stored, 8, "2026:07:05 14:03:09");
    ASSERT_FALSE(jpeg.isEmpty());
    norvix::test::writeFile(m_dir.path(), u"IMG_0006.JPG"_s, jpeg);
    // Only the file type mark that follows the first four bytes is there, with no picture data
    // behind it.
    norvix::test::writeFile(m_dir.path(), u"IMG_0007.HEIC"_s, "....ftypheic");
    norvix::test::writeFile(m_dir.path(), u"clip.MOV"_s, "....ftypqt  ");
    run({u"IMG_0006.JPG"_s, u"IMG_0007.HEIC"_s, u"clip.MOV"_s});
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitCode(), 1);
    const QString said = errors();
    EXPECT_TRUE(said.contains(u"IMG_0007.HEIC: "_s)) << said.toStdString();
    const QString works = m_dir.path() + u"/Biology"_s;
    // Named by its shooting date, in a portrait box; the HEIC file not copied.
    EXPECT_TRUE(norvix::test::readBytes(works + u"/2026-07-05-14030907.html"_s)
                    .contains("src=\"2026-07-05-14030907.jpg\" width=\"600\" height=\"800\""));
    const QStringList files = QDir(works).entryList(QDir::Files);
    EXPECT_EQ(files.filter(u".heic"_s, Qt::CaseInsensitive), QStringList());
    // The filter is case-sensitive, so this also shows that clip.MOV was stored with a lower-case
    // ending.
    EXPECT_EQ(files.filter(u".mov"_s).size(), 1) << files.join(u' ').toStdString();
    EXPECT_EQ(files.size(), 4) << files.join(u' ').toStdString();
}

// Started from a terminal, the program prints nothing while nothing is wrong: the engine's
// start-up report goes to the log, and with NORVIX_DEBUG=1 to the terminal as well.
TEST_F(ProgramTest, StartPrintsNothingUnlessAskedTo)
{
    norvix::test::writeFile(m_dir.path(), u"Biology/a.htm"_s, norvix::test::sjisPage(u"a"_s));
    const QString page = u"file://"_s + m_dir.path() + u"/Biology/a.htm"_s;
    // The log notes the page loaded, then its first frame painted (where a start ends).
    const QString shown = u"painted "_s + page;
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "NORVIX_DEBUG=1" : "quiet");
        // Each run gets a log folder of its own. With a shared one the second run would find the
        // first run's "painted" line and stop waiting too early.
        const QString state = m_dir.path() + (debug ? u"/state-debug"_s : u"/state"_s);
        m_env.insert(u"XDG_STATE_HOME"_s, state);
        if (debug)
            m_env.insert(u"NORVIX_DEBUG"_s, u"1"_s);
        else
            m_env.remove(u"NORVIX_DEBUG"_s);
        run({});
        QString log;
        // Waiting for the process to end doubles as the pause between reads: 600 rounds of 100 ms
        // give it about a minute. If the program exits early, the loop ends and the assertion
        // below prints the log read so far.
        for (int i = 0; i < 600 && !log.contains(shown); ++i) {
            if (m_process.waitForFinished(100))
                break;
            log = QString::fromUtf8(norvix::test::readBytes(state + u"/norvix/norvix.log"_s));
        }
        ASSERT_TRUE(log.contains(shown)) << log.toStdString();
        EXPECT_LT(log.indexOf(u"loaded "_s + page), log.indexOf(shown)) << log.toStdString();
        // indexOf gives -1 for a missing line, which would pass the comparison above, so its
        // presence is checked separately.
        EXPECT_GE(log.indexOf(u"loaded "_s + page), 0);
        // The program would run on with its window open. Once it has ended, errors() holds all it
        // wrote, and the next round can start it again.
        m_process.kill();
        m_process.waitForFinished(10000);
        const QString said = errors();
        EXPECT_TRUE(log.contains(u"qt.webenginecontext"_s)) << log.toStdString();
        if (debug)
            EXPECT_TRUE(said.contains(u"qt.webenginecontext"_s)) << said.toStdString();
        else
            EXPECT_EQ(said, QString());
    }
}

// Qt Multimedia and the sound server's libraries come with the first media command, not
// with the start. The page clicks its sound link once go.png can be loaded.
TEST_F(ProgramTest, QtMultimediaIsLoadedOnTheFirstMediaCommand)
{
    const QString works = m_dir.path() + u"/Biology"_s;
    norvix::test::writeFile(works, u"voice.wav"_s, "RIFF");
    // The counter in the query makes each try a new address, so an earlier failed load cannot be
    // reused. Until the file exists onload does not fire, and the test can choose the moment of
    // the click by creating it.
    norvix::test::writeFile(
        works, u"a.htm"_s,
        norvix::test::sjisPage(
            u"a"_s, u"<a id=s href=\"voice.wav\">s</a><script>let n = 0; setInterval(() => {"
                    "const go = new Image(); go.onload = () => document.getElementById('s')"
                    ".click(); go.src = 'go.png?' + n++; }, 100);</script>"_s));
    const QString state = m_dir.path() + u"/state"_s;
    m_env.insert(u"XDG_STATE_HOME"_s, state);
    run({});
    const QString painted = u"painted file://"_s + works + u"/a.htm"_s;
    QString log;
    for (int i = 0; i < 600 && !log.contains(painted); ++i) {
        // The program must stay alive here, as its memory map is read next; a timeout is the good
        // case.
        ASSERT_FALSE(m_process.waitForFinished(100));
        log = QString::fromUtf8(norvix::test::readBytes(state + u"/norvix/norvix.log"_s));
    }
    ASSERT_TRUE(log.contains(painted)) << log.toStdString();
    const QString maps = u"/proc/"_s + QString::number(m_process.processId()) + u"/maps"_s;
    // The map lists the files mapped into the process at this moment, so it is read anew on every
    // call.
    const auto loaded = [&](const char *library) {
        return norvix::test::readBytes(maps).contains(library);
    };
    for (const char *library : {"libQt6Multimedia", "libpulse", "norvix-media.so"})
        EXPECT_FALSE(loaded(library)) << library;

    QImage go(1, 1, QImage::Format_RGB32);
    go.fill(Qt::white);
    // This is the signal to the page: its next try, at most about 100 ms later, loads the picture
    // and clicks the link.
    ASSERT_TRUE(go.save(works + u"/go.png"_s));
    for (int i = 0; i < 300 && !loaded("libQt6Multimedia"); ++i)
        ASSERT_FALSE(m_process.waitForFinished(100));
    for (const char *library : {"libQt6Multimedia", "norvix-media.so"})
        EXPECT_TRUE(loaded(library)) << library;
}

TEST_F(ProgramTest, NoDisplayIsReportedNotHung)
{
    m_env.remove(u"QT_QPA_PLATFORM"_s);
    m_env.remove(u"DISPLAY"_s);
    m_env.remove(u"WAYLAND_DISPLAY"_s);
    run({});
    // A program that hangs fails here after ten seconds instead of blocking the test run.
    ASSERT_TRUE(m_process.waitForFinished(10000));
    EXPECT_EQ(m_process.exitCode(), 1);
    EXPECT_TRUE(errors().contains(u"ディスプレイ"_s));
}

TEST_F(ProgramTest, MissingBrowserHelperIsReported)
{
    // Nothing exists at this path, so the engine's helper process cannot be found.
    m_env.insert(u"QTWEBENGINEPROCESS_PATH"_s, m_dir.path() + u"/none/QtWebEngineProcess"_s);
    run({});
    // The message also goes to a dialog, which waits for the user.
    QString text;
    // The process does not end by itself here, so its output is gathered piece by piece for up to
    // about ten seconds. Each errors() call returns only the new part, hence the appending;
    // TearDown ends the process.
    for (int i = 0; i < 100 && !text.contains(u"QtWebEngineProcess"_s); ++i) {
        m_process.waitForReadyRead(100);
        text += errors();
    }
    EXPECT_TRUE(text.contains(u"ブラウザーの補助プログラム"_s)) << text.toStdString();
}

} // namespace
