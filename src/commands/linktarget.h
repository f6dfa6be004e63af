// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandtypes.h"

#include <QString>

namespace norvix::commands {

// The five kinds of navigation target, in the order they are tested.
enum class TargetKind { Sound, Video, MicroWorlds, Ordinary, Chain };

struct SortedTarget
{
    TargetKind kind = TargetKind::Ordinary;
    QString path;  // Sound, Video, MicroWorlds: the local file the target names
    QString name;  // Video: the file-name part, the player's caption
    QString chain; // Chain: the commands after the first "$", spaces decoded, "," ended
    bool cancel() const { return kind != TargetKind::Ordinary; }
};

// MicroWorlds EX below the works folder (MWEX/mwex.exe in any letter case); empty when
// it is not there.
QString MicroWorldsProgram(const QString &worksFolder);

// Sorts a navigation target as the handlers read it (non-ASCII decoded, "%20" kept).
// A MicroWorlds project counts only when worksFolder/MWEX/mwex.exe and the project
// file exist.
SortedTarget SortNavigationTarget(const QString &target, const QString &worksFolder);

// Whether the engine's resolving of a relative target dropped the chain's first command:
// "$HIS ../../x,$HISJS a=1" arrives as ".../x,$HISJS a=1", its first "$" in the middle of
// a path segment. A chain begins a segment, or lies in the query or fragment.
bool LostLeadingCommand(const QString &target);

// Who sends a command: only a file: page with a file: target is local, so neither a web
// page nor a web address listed by a link page passes as the book's own.
Sender SenderOf(const QString &address);
Sender SenderOf(const QString &address, const QString &target);

} // namespace norvix::commands
