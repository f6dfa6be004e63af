// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <span>

// The command words of link commands, each once: its spelling, its syntax, whether a page
// from the web may use it, and which of its words name files. The runner, the web guard,
// the reference finder and the book check all read this table.
namespace norvix::commands {

// The command words in the order the command table lists them.
enum class CommandWord {
    Next,
    Back,
    Top,
    Home,
    Go,
    Gosub,
    Return,
    Look,
    Dir,
    Wav,
    Paint,
    OpenFolder, // "dir" in small letters
    Save,
    Copy,
    Js,
    HisJs,
    His,
    Program, // a word containing "."
    Search,  // anything else: a text search
};
inline constexpr std::size_t kCommandWordCount = std::size_t(CommandWord::Search) + 1;

// The folder a relative file argument is read from.
enum class FileBase {
    WorksFolder,       // the book's works folder, whatever page runs the command
    CurrentFolder,     // the folder of the level shown
    AbsoluteOrCurrent, // as written when absolute, else the current folder
};

// What the command needs of its file.
enum class FileNeed {
    Exists,   // read or started: missing, the command fails
    Written,  // made by the command (a recording, a picture, a copy or download, a record)
    IfExists, // a further program argument: a file only when one of that name exists
    Folder,   // a folder, no file
    Page,     // a page of the level shown, chosen by name (GO's matching rule)
};

// What the named file is to the command.
enum class FileRole {
    None, // an unused slot of CommandWordInfo::arguments
    Page,
    Folder,
    Record,
    Program,
    ProgramArgument,
    Sound,
    Picture,
    Download,
    CopySource,
    CopyTarget,
};

struct FileArgument
{
    CommandWord word;
    int position; // the word's place in the command, 0 the command word; -1 every word after it
    FileBase base;
    FileNeed need;
    const char16_t *extension; // added when the word has none; empty for none
    FileRole role = FileRole::None;
};

struct CommandWordInfo
{
    CommandWord word;
    // The word as written, case-sensitive; null for the words recognised by their shape.
    const char16_t *spelling;
    const char16_t *syntax; // the words after it, as the help and the check name them
    bool fromWeb;           // a page loaded from the web may run it
    FileArgument arguments[2];

    std::span<const FileArgument> fileArguments() const
    {
        const std::size_t n = arguments[0].role == FileRole::None   ? 0
                              : arguments[1].role == FileRole::None ? 1
                                                                    : 2;
        return {arguments, n};
    }
};

// Every word, in CommandWord's order.
std::span<const CommandWordInfo> CommandWords();
const CommandWordInfo &CommandWordOf(CommandWord word);

// The word a command's first word is: its exact spelling, else a program when it contains
// ".", else a text search.
CommandWord RecogniseCommand(const QString &word);

} // namespace norvix::commands
