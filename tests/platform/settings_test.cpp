// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/logfile.h"
#include "platform/settings.h"
#include "support/printers.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::platform;
using settings::Key;
using settings::SettingsFile;

namespace {

// Each test gets its own config folder, so settings::filePath() is a fresh file.
class SettingsTest : public ::testing::Test
{
protected:
    // The environment wins over the file, so a variable set outside the tests would hide what a
    // test writes; the variables of all known keys are cleared for that reason.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        for (const settings::KeyInfo &info : settings::allKeys())
            qunsetenv(info.environmentName);
    }
    // Writes to the path that settings::filePath() gives for this test's config folder, so both
    // the settings functions and a SettingsFile opened on the returned path see these bytes.
    QString writeConf(const QByteArray &bytes)
    {
        return norvix::test::writeFile(m_dir.path(), u"norvix/norvix.conf"_s, bytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(SettingsTest, EnvironmentWinsOverTheFileWhichWinsOverTheDefault)
{
    EXPECT_EQ(settings::filePath(), m_dir.path() + u"/norvix/norvix.conf"_s);
    EXPECT_TRUE(settings::helpAddress().isEmpty());
    EXPECT_TRUE(settings::editorCommand().isEmpty());
    EXPECT_FALSE(settings::windowScale());

    // Quotes are the INI form's: a command keeps its own quotes escaped.
    writeConf(
        "[programs]\neditor=\"\\\"/opt/my editor/edit\\\" --new\"\npaint=pinta\n"
        "[addresses]\nhelp=https://school.example/help\nwebSearch=https://s.example/?a=1,b=%1\n"
        "[window]\nscale=1.5\n");
    // Reading takes off the outer quotes and turns each \" into a plain quote. The inner pair
    // survives and keeps the path with the space together as one word of the command.
    EXPECT_EQ(settings::editorCommand(), u"\"/opt/my editor/edit\" --new"_s);
    EXPECT_EQ(settings::paintCommand(), u"pinta"_s);
    EXPECT_EQ(settings::helpAddress(), u"https://school.example/help"_s);
    // The comma must not split the value into a list, and %1 must come through untouched.
    EXPECT_EQ(settings::webSearchAddress(), u"https://s.example/?a=1,b=%1"_s);
    EXPECT_EQ(settings::windowScale(), 1.5);
    EXPECT_EQ(settings::downloadAgentName(), u"Norvix"_s); // not in the file: the default

    // The file still says pinta and 1.5. The new values show up without any reload, so the
    // environment is looked at on each call.
    qputenv("NORVIX_PAINT", "kolourpaint");
    qputenv("NORVIX_SCALE", "2");
    EXPECT_EQ(settings::paintCommand(), u"kolourpaint"_s);
    EXPECT_EQ(settings::windowScale(), 2.0);
    qunsetenv("NORVIX_PAINT");
    qunsetenv("NORVIX_SCALE");
}

TEST_F(SettingsTest, SavingKeepsUnknownKeysAndRemovesEmptiedOnes)
{
    const QString path = writeConf("; written by hand\n[programs]\npaint=pinta\neditor=gedit\n"
                                   "future=kept\n[school]\nroom=3-B\n");
    SettingsFile file(path);
    ASSERT_EQ(file.state(), SettingsFile::State::Ok);
    QString error;
    // An empty value removes its key. Recorder is new to a section that exists, while HelpAddress
    // needs a section the file does not have yet.
    ASSERT_TRUE(file.save({{Key::Paint, {}},
                           {Key::Recorder, u"arecord -f cd"_s},
                           {Key::HelpAddress, u"https://help.example/"_s}},
                          false, &error))
        << error.toStdString();

    // A second object reads the file again, so these checks see what was written and not what the
    // first object remembers.
    const SettingsFile again(path);
    EXPECT_TRUE(again.value(Key::Paint).isEmpty());
    EXPECT_EQ(again.value(Key::Editor), u"gedit"_s);
    EXPECT_EQ(again.value(Key::Recorder), u"arecord -f cd"_s);
    EXPECT_EQ(settings::helpAddress(), u"https://help.example/"_s);
    const QString text = QString::fromUtf8(norvix::test::readBytes(path));
    EXPECT_TRUE(text.contains(u"future=kept"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"[school]"_s) && text.contains(u"room=3-B"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"paint"_s)) << text.toStdString();
}

TEST_F(SettingsTest, AMissingFileIsMadeWithItsFolder)
{
    // Without a path it stands for settings::filePath(), as the last check shows: the saved editor
    // is found through settings::editorCommand(). Neither the file nor its "norvix" folder exists
    // yet.
    SettingsFile file;
    EXPECT_EQ(file.state(), SettingsFile::State::Missing);
    ASSERT_TRUE(file.save({{Key::Editor, u"mousepad"_s}}, false, nullptr));
    EXPECT_EQ(file.state(), SettingsFile::State::Ok);
    EXPECT_EQ(settings::editorCommand(), u"mousepad"_s);
}

// One bad line once made every setting ignored, and replacing the file kept none of them.
TEST_F(SettingsTest, ADamagedFileKeepsItsReadableKeysAndNamesItsBadLines)
{
    struct Case
    {
        QByteArray bytes;
        QString problem;
        QString editor; // what the readable lines still give
    };
    const Case cases[] = {
        {"[programs]\neditor=gedit\nrecorder=arecord\npaint gimp\n[school]\nroom=3-B\n",
         u"4 行目「paint gimp」"_s, u"gedit"_s},
        {QByteArray("[programs]\neditor=gedit\n") + QByteArray("\x81\xff\0garbage\n", 11) +
             "[school]\nroom=3-B\n",
         u"3 行目（文字として読めません）"_s, u"gedit"_s},
        {"[programs\neditor=gedit\n=nameless\n[school]\nroom=3-B\n",
         u"1 行目「[programs」、3 行目「=nameless」"_s,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const QString path = writeConf(c.bytes);
        SettingsFile file(path);
        EXPECT_EQ(file.state(), SettingsFile::State::Damaged);
        EXPECT_EQ(file.problem(), c.problem);
        EXPECT_EQ(settings::editorCommand(), c.editor);
        // This section follows the bad lines, so reading has to go on after them.
        EXPECT_EQ(file.text(u"school/room"_s), u"3-B"_s);

        QString error;
        // With false as second argument a damaged file is refused: the error names the bad lines
        // and the file keeps its exact bytes.
        EXPECT_FALSE(file.save({{Key::Paint, u"pinta"_s}}, false, &error));
        EXPECT_TRUE(error.contains(c.problem)) << error.toStdString();
        EXPECT_EQ(norvix::test::readBytes(path), c.bytes);

        // With true the save goes through, but the damaged bytes are first kept under another
        // name. The new file holds the readable keys together with the change.
        ASSERT_TRUE(file.save({{Key::Paint, u"pinta"_s}}, true, &error)) << error.toStdString();
        EXPECT_EQ(file.keptAside(), path + u".damaged"_s);
        EXPECT_EQ(norvix::test::readBytes(path + u".damaged"_s), c.bytes);
        const SettingsFile again(path);
        EXPECT_EQ(again.state(), SettingsFile::State::Ok);
        EXPECT_EQ(again.value(Key::Paint), u"pinta"_s);
        EXPECT_EQ(again.value(Key::Editor), c.editor);
        EXPECT_EQ(again.text(u"school/room"_s), u"3-B"_s);
        // The next case expects the plain ".damaged" name again; with this copy left in place it
        // would get ".damaged-2".
        QFile::remove(path + u".damaged"_s);
    }
}

// Editors made on Windows put a byte order mark before the first section.
TEST_F(SettingsTest, AByteOrderMarkIsNoDamage)
{
    // Taken as part of the first line, the mark would keep "[programs]" from being seen as a
    // section. The value must also come out without the carriage return of its line end.
    const SettingsFile file(writeConf("\xEF\xBB\xBF[programs]\r\neditor=gedit\r\n"));
    EXPECT_EQ(file.state(), SettingsFile::State::Ok) << file.problem().toStdString();
    EXPECT_EQ(file.value(Key::Editor), u"gedit"_s);
}

TEST_F(SettingsTest, AnEarlierDamagedCopyIsNeverWrittenOver)
{
    const QByteArray first = "[programs]\neditor=gedit\nfirst damage\n";
    const QByteArray second = "[programs]\neditor=gedit\nsecond damage\n";
    const QString path = writeConf(first);
    QString error;
    // No key is changed here: an empty save with true is enough to set the damaged file aside and
    // write a readable one.
    ASSERT_TRUE(SettingsFile(path).save({}, true, &error)) << error.toStdString();
    writeConf(second);
    SettingsFile file(path);
    // The name is known before saving, and it already avoids the copy that the first save left
    // behind.
    EXPECT_EQ(file.damagedCopyPath(), path + u".damaged-2"_s);
    ASSERT_TRUE(file.save({}, true, &error)) << error.toStdString();
    EXPECT_EQ(file.keptAside(), path + u".damaged-2"_s);
    EXPECT_EQ(norvix::test::readBytes(path + u".damaged"_s), first);
    EXPECT_EQ(norvix::test::readBytes(path + u".damaged-2"_s), second);
    EXPECT_EQ(settings::editorCommand(), u"gedit"_s);
}

TEST(LogFile, MessagesGoToTheFileWhichIsRotatedWhenFull)
{
    QTemporaryDir dir;
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
    const QString path = logfile::defaultPath();
    EXPECT_EQ(path, dir.path() + u"/norvix/norvix.log"_s);
    // Exactly rotateSize bytes: a log that has reached the limit counts as full and is moved to
    // ".1" as a whole, so the new file holds only the two messages below.
    const QByteArray old(logfile::rotateSize, 'x');
    norvix::test::writeFile(dir.path(), u"norvix/norvix.log"_s, old);

    logfile::install(path);
    qWarning("settings damaged: %s", "line 3");
    logfile::note(u"loaded file:///b/a.htm"_s);
    // Puts Qt's default handler back; otherwise later tests would go on logging to a file in a
    // folder that is removed with this test.
    qInstallMessageHandler(nullptr);

    EXPECT_EQ(norvix::test::readBytes(path + u".1"_s), old);
    const QStringList lines =
        QString::fromUtf8(norvix::test::readBytes(path)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(u" warning: settings damaged: line 3"_s))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u" note: loaded file:///b/a.htm"_s)) << lines[1].toStdString();
}

} // namespace

namespace {

// Before install() nothing is written; then the file gets every message and the terminal
// only the program's own warnings and anything critical.
TEST(LogFile, TerminalGetsOnlyWhatIsWrong)
{
    qunsetenv("NORVIX_DEBUG");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"state/norvix.log"_s);
    // Qt takes a plain function as handler, so the lambda below may not capture anything. A static
    // pointer is reachable without a capture.
    static QStringList *terminal = nullptr;
    QStringList printed;
    terminal = &printed;
    // Installed before the log file's own handler, this one takes the place of the terminal: what
    // is passed on there ends up in "printed".
    qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { terminal->append(text); });

    logfile::hold();
    // Sent before there is a file. It must be held back without creating the folder, and then turn
    // up in the log after install().
    qInfo("Sandboxing disabled by user.");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"state"_s)));
    logfile::install(path);
    // A warning without the program's own category goes to the file only. The same level under
    // programLog reaches the terminal too, while its info message does not.
    qWarning("Unable to detect a launcher for 'file:///b/x.doc'");
    qCInfo(logfile::programLog, "moved 2 leftovers");
    qCWarning(logfile::programLog, "settings damaged");
    qCritical("out of memory");
    // Ends the use of "terminal", which points to a local list that is gone after this test.
    qInstallMessageHandler(nullptr);

    EXPECT_EQ(printed, (QStringList{u"settings damaged"_s, u"out of memory"_s}));
    const QString log = QString::fromUtf8(norvix::test::readBytes(path));
    for (const char *line : {" info: Sandboxing disabled by user.\n",
                             " warning: Unable to detect a launcher for 'file:///b/x.doc'\n",
                             " info: moved 2 leftovers\n", " warning: settings damaged\n",
                             " critical: out of memory\n"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line << log.toStdString();
}

} // namespace
