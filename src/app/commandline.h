// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The program's command line: the files to import, "--check [FOLDER] [--format=text|json]",
// "--help" ("-h") and "--version"; "--" ends the options.
namespace norvix::app::commandline {

enum class Request { Start, Help, Version, Check, Refused };

struct CommandLine
{
    Request request = Request::Start;
    QStringList files;   // to import (Start)
    QString checkFolder; // empty: the launcher's book (Check)
    bool json = false;   // --format=json (Check)
    QString problem;     // why the command line was refused (Refused)
};

// arguments: without the program name, the window system's own options already taken out.
// The parser's own messages come in the language of the installed translator.
CommandLine parse(const QStringList &arguments, bool japanese);

// Japanese when the message locale (LC_ALL, else LC_MESSAGES, else LANG) is Japanese.
bool japaneseLocale();
QString helpText(bool japanese);
QString versionText();
// The one line printed under the reason a command line is refused.
QString usageLine(bool japanese);

// Exit status of a refused command line (as for a folder --check cannot read).
inline constexpr int refusedExitCode = 2;

} // namespace norvix::app::commandline
