// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandsyntax.h"

#include <QString>

#include <span>

// Which words of the file commands name files, and how each is found: the commands that
// run them and the housekeeping that must know which files a page uses read one list.
namespace norvix::commands {

// The folder a relative file argument is read from.
enum class FileBase {
    WorksFolder,       // the book's works folder, whatever page runs the command
    CurrentFolder,     // the folder of the level shown
    AbsoluteOrCurrent, // as written when absolute, else the current folder
};

// What the command needs of its file.
enum class FileNeed {
    Exists,   // read or started: missing, the command fails
    Written,  // made by the command (a recording, a picture, a copy or download)
    IfExists, // a further program argument: a file only when one of that name exists
    Folder,   // a folder, no file
};

struct FileArgument
{
    CommandWord word;
    int position; // the word's place in the command, 0 the command word; -1 every word after it
    FileBase base;
    FileNeed need;
    const char16_t *extension; // added when the word has none; empty for none
};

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
