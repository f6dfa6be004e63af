// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The desktop trash, on every file system: the home trash for files on the home's file
// system, else a trash at the top of the file's own file system ($top/.Trash/$uid in an
// administrator's sticky .Trash folder, else $top/.Trash-$uid, made on demand), as the
// desktop's file manager keeps it, so it shows and restores what went there.
namespace norvix::platform {

enum class TrashOutcome {
    Moved,
    NoTrash, // no trash can be had on the file's file system (read-only or closed top)
    Failed,  // the file itself could not be moved (missing, its folder closed, ...)
};

// Moves a file to the trash of its file system; never copies, never deletes outright.
// error gets a message for the user that names the file and the system's reason.
// pathInTrash gets where the file went.
TrashOutcome trashFile(const QString &path, QString *error = nullptr,
                       QString *pathInTrash = nullptr);

// trashFile that only tells whether the file went.
bool moveToTrash(const QString &path, QString *error = nullptr, QString *pathInTrash = nullptr);

// Whether a file at path (an existing file or a folder) has a trash to go to; the trash
// folder is made where it may be. reason gets why not, for the user.
bool hasTrash(const QString &path, QString *reason = nullptr);

// Puts a file moved to the trash back at its old path (which must be free) and drops its
// trash record.
bool restoreFromTrash(const QString &pathInTrash, const QString &path, QString *error = nullptr);

// Deletes a file (not a folder) for good, for where no trash can be had and the user agreed.
bool deleteOutright(const QString &path, QString *error = nullptr);

// The question put to the user before files without a trash are deleted for good.
QString deleteOutrightQuestion(const QStringList &files, const QString &reason);

} // namespace norvix::platform
