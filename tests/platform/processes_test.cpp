// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::platform;

namespace {

// Checks how a command is built for a program file or a text editor, and how it is run. The
// programs are small files in temporary folders; executable() adds the owner's execute bit,
// without which a script could not be started directly. Environment variables hold for the whole
// process, so they are set just before the call that reads them and unset right after it.
QString executable(const QString &dir, const QString &name, const QByteArray &text)
{
    const QString path = norvix::test::writeFile(dir, name, text);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

TEST(Processes, ProgramFilesRunDirectlyOrThroughTheWindowsRunner)
{
    QTemporaryDir dir;
    const QString script = executable(dir.path(), u"tool.exe"_s, "#!/bin/sh\n");
    const auto direct = commandForProgramFile(script, {u"file:///a%20b.htm"_s});
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->program, script);
    EXPECT_EQ(direct->arguments, QStringList{u"file:///a%20b.htm"_s});

    // Begins with "MZ", the mark of Windows programs. The runner's own words come first, then the
    // file, then its arguments.
    const QString windows = norvix::test::writeFile(dir.path(), u"win.exe"_s, "MZ\x90");
    qputenv("NORVIX_WINDOWS_RUNNER", "runner --quiet");
    const auto run = commandForProgramFile(windows, {u"x"_s});
    qunsetenv("NORVIX_WINDOWS_RUNNER");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->program, u"runner"_s);
    EXPECT_EQ(run->arguments, (QStringList{u"--quiet"_s, windows, u"x"_s}));

    EXPECT_FALSE(
        commandForProgramFile(norvix::test::writeFile(dir.path(), u"plain.exe"_s, "text"), {}));
    EXPECT_FALSE(commandForProgramFile(dir.path() + u"/missing.exe"_s, {}));
}

TEST(Processes, EditorFromTheSettingTakesTheFileAsOneArgument)
{
    // The quotes hold "my editor" together as one word; the file's path is added unsplit despite
    // its space.
    qputenv("NORVIX_EDITOR", "\"my editor\" -n");
    const auto editor = textEditorCommand(u"/tmp/a b.htm"_s);
    qunsetenv("NORVIX_EDITOR");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->program, u"my editor"_s);
    EXPECT_EQ(editor->arguments, (QStringList{u"-n"_s, u"/tmp/a b.htm"_s}));
}

TEST(Processes, RunAndWaitKeepsHandlingEvents)
{
    QTemporaryDir dir;
    const QString script = executable(dir.path(), u"slow.sh"_s, "#!/bin/sh\nsleep 0.3\n");
    bool ticked = false;
    // Due after 50 ms while the script sleeps for 300 ms, so it fires only if events are handled
    // during the wait.
    QTimer::singleShot(50, [&] { ticked = true; });
    EXPECT_TRUE(runAndWait(Command{script, {}}, dir.path()));
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(runAndWait(Command{dir.path() + u"/missing"_s, {}}, dir.path()));
}

} // namespace
