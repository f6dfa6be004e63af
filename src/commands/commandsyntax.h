// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandwords.h"

#include <QString>
#include <QStringList>

#include <optional>

// The text rules of command chains and commands, without any effects.
namespace norvix::commands {

// Every "%20" replaced by a space; no other escape is decoded.
QString DecodeSpaces(const QString &text);
// The text after the last "/", "\" or ":"; the whole text when it has none.
QString fileNamePart(const QString &path);

// The commands of a chain (the text after the first "$", ending with ","), in the order
// they run. A command after a "," loses the text up to and including the next "$", so
// "A,B,$C," runs A and C. An empty command ends the chain and is the last element.
QStringList SplitChain(const QString &chain);

// The command a conditional (<N[then][else] or >N[then][else]) chooses for score;
// empty when the chosen part is empty.
QString ChooseBranch(const QString &command, int score);

// The score after a score command ("+n", "-n", "=cn"); nothing, with error set, when
// its number is not an integer.
std::optional<int> ChangeScore(const QString &command, int score, QString *error = nullptr);

// The words of a command: spaces and "*" separate, a double-quoted group is one word
// (its spaces read as "*"), and DESKTOP is replaced by desktopPath after the split
// characters were fixed, so the path's own spaces stay inside its word.
QStringList SplitCommandWords(const QString &command, const QString &desktopPath);
// The command as the fallback text search reads it: spaces as "*".
QString SearchText(const QString &command);

// File arguments. A word beginning with "." names a file of the program folder (the
// "." dropped); others one of the current folder, the works folder, or used as written
// when absolute. Folders end with "/"; "\" is read as "/".
QString ResolveCurrentFolder(const QString &word, const QString &programFolder,
                             const QString &currentFolder);
QString ResolveWorksFolder(const QString &word, const QString &programFolder,
                           const QString &worksFolder);
QString ResolveAbsoluteOrCurrent(const QString &word, const QString &programFolder,
                                 const QString &currentFolder);

// Whether a page entry answers GO name: its file name without extension equals name or
// ends with "_" + name. Case-sensitive.
bool GoMatches(const QString &entry, const QString &name);
// The page GO name picks among a level's pages: the index of the first that answers it, -1
// when none does.
qsizetype FirstGoMatch(const QStringList &pages, const QString &name);

// Whether a page loaded from the web may run the command (a conditional with both its
// parts): the score, and the words the command table lets the web use.
bool AllowedFromWeb(const QString &command, const QString &desktopPath);

} // namespace norvix::commands
