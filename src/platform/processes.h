// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QProcess;

// Outside programs, always started with an argument list.
namespace norvix::platform {

struct Command
{
    QString program;
    QStringList arguments;
};

// The full path of a program found on PATH; empty when there is none.
QString findProgram(const QString &name);

// A command set by the user ("program arg ..."), with more arguments after it.
std::optional<Command> commandFromSetting(const QString &setting, const QStringList &more);

// How to run the program file at path with arguments: directly, or a Windows program
// through the configured runner or wine. Empty when it cannot run here.
std::optional<Command> commandForProgramFile(const QString &path, const QStringList &arguments);

// A text editor for file: the editor setting, else a common editor found on PATH.
// Empty when none is known (the desktop's opener is the caller's fallback).
std::optional<Command> textEditorCommand(const QString &file);

bool startDetached(const Command &command, const QString &workingDirectory = {});

// Runs the command and returns when it has ended, handling the program's events
// meanwhile. False when it could not start.
bool runAndWait(const Command &command, const QString &workingDirectory = {});

// The child of process receives SIGTERM when this program ends, also when it ends without
// stopping its children (a crash): a server started from a window never outlives it.
void endWithParent(QProcess &process);

} // namespace norvix::platform
