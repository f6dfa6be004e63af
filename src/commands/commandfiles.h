// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandsyntax.h"

#include <QString>

#include <span>

// The file arguments of the command table, and how each is found: the commands that run
// them and the housekeeping that must know which files a page uses read them.
namespace norvix::commands {

// Every file argument of every command that takes one.
std::span<const FileArgument> FileArguments();
// The argument of word at position, or nothing when that word names no file.
const FileArgument *FileArgumentAt(CommandWord word, qsizetype position);

// The file name a word means: the default extension added when its name has none.
QString FileArgumentName(const FileArgument &argument, const QString &word);
// The folder a relative argument is read from.
QString FileArgumentFolder(const FileArgument &argument, const QString &currentFolder,
                           const QString &worksFolder);
// The file the command opens or writes, as the command finds it.
QString ResolveFileArgument(const FileArgument &argument, const QString &word,
                            const QString &programFolder, const QString &currentFolder,
                            const QString &worksFolder);

} // namespace norvix::commands
