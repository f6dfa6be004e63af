// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace norvix::media {

// What becomes of the recording a new take replaces when it cannot go to the trash (its
// drive has none). Both keep the new take: a take the learner chose to keep is never lost.
enum class OldTakeChoice {
    DeleteOld, // the old recording is deleted for good, the new one takes its name
    KeepBoth,  // the old recording stays; the new one is saved under a free name beside it
};

// Asked with the question for the user; answers the choice.
using AskAboutOldTake = std::function<OldTakeChoice(const QString &question)>;

struct SavedTake
{
    bool ok = false;
    QString path;  // where the new take is now
    QString error; // for the user; names the file and the reason
};

// Moves a new take (a file beside target) to target. An existing target goes to the trash
// first; where it cannot, ask decides. On any failure the new take stays where it is (path).
SavedTake saveTake(const QString &take, const QString &target, const AskAboutOldTake &ask);

} // namespace norvix::media
