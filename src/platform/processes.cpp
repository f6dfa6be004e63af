// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes.h"

#include "platform/settings.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

#include <sys/prctl.h>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform {

// Builds Commands from a settings string, a program file or a text file to edit, and starts them
// without a shell. The builders answer with an empty optional when they find nothing to run, and a
// command from the settings goes before a program looked up on PATH. To run one, startDetached
// lets go of the program at once, while runAndWait holds its caller in a local event loop until
// the end.
QString findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

std::optional<Command> commandFromSetting(const QString &setting, const QStringList &more)
{
    // Splits at spaces and honours double quotes, so a program path with spaces has to be quoted
    // in the setting; a blank setting gives no parts.
    QStringList parts = QProcess::splitCommand(setting);
    if (parts.isEmpty())
        return std::nullopt;
    Command c{parts.takeFirst(), parts};
    c.arguments += more;
    return c;
}

namespace {
bool isWindowsProgram(const QString &path)
{
    QFile f(path);
    // The first two bytes decide, whatever the suffix; a file that cannot be read counts as no
    // Windows program.
    return f.open(QIODevice::ReadOnly) && f.read(2) == "MZ";
}
} // namespace

std::optional<Command> commandForProgramFile(const QString &path, const QStringList &arguments)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    // Comes before the check for execute permission, which a file handed to a runner does not
    // need.
    if (isWindowsProgram(path)) {
        if (auto runner =
                commandFromSetting(settings::windowsRunnerCommand(), QStringList{path} + arguments))
            return runner;
        const QString wine = findProgram(u"wine"_s);
        if (wine.isEmpty())
            return std::nullopt;
        return Command{wine, QStringList{path} + arguments};
    }
    if (!info.isExecutable())
        return std::nullopt;
    return Command{info.absoluteFilePath(), arguments};
}

std::optional<Command> textEditorCommand(const QString &file)
{
    if (auto set = commandFromSetting(settings::editorCommand(), {file}))
        return set;
    for (const QString &name :
         {u"gnome-text-editor"_s, u"gedit"_s, u"kate"_s, u"kwrite"_s, u"mousepad"_s, u"pluma"_s,
          u"xed"_s, u"featherpad"_s, u"leafpad"_s}) {
        const QString path = findProgram(name);
        if (!path.isEmpty())
            return Command{path, {file}};
    }
    return std::nullopt;
}

bool startDetached(const Command &command, const QString &workingDirectory)
{
    return QProcess::startDetached(command.program, command.arguments, workingDirectory);
}

bool runAndWait(const Command &command, const QString &workingDirectory)
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process] {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    process.start(command.program, command.arguments);
    if (!process.waitForStarted(10000))
        return false;
    // A short program may already have ended inside waitForStarted; its quit() came before exec(),
    // which would then wait for ever.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return true;
}

void endWithParent(QProcess &process)
{
    // Runs in the child between fork and exec, so it has to be set before the process is started.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace norvix::platform
