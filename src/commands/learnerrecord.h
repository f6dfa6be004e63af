// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace norvix::navigation {
class LevelStack;
}

// Learner record files (key=value lines that a history page includes as a script) and the
// record commands HISJS, JS and HIS.
namespace norvix::commands {

// The working copy of a record file while an entry is merged (RecordLines).
using RecordLines = std::vector<std::pair<QString, QString>>;

// What a record command asks of its caller.
struct RecordOutcome
{
    // The record was deleted (value DEL): show the current page again, with navigation.
    bool showPageAgain = false;
    // Non-empty when something could not be read or written: tell the user. The files are
    // then as they were before the command.
    QString error;
};

// Merges one entry into the record file at path: "name=+1" adds to a stored number, any
// other value replaces, a new key is appended, a value DEL deletes the file. The file is
// Shift_JIS with CR LF line ends and is rewritten atomically. historyFolder is created
// first. When lines is given it receives the pairs written.
RecordOutcome UpdateRecordFile(const QString &path, const QString &entry,
                               const QString &historyFolder, RecordLines *lines = nullptr);

// The learner name made fit for a file name: ' * ? " | / \ < > become "_". Japanese
// characters stay as they are.
QString SafeName(const QString &name);

// The learner name that HIS would set for a typed name: SafeName, "Norvix" when empty.
QString learnerNameFor(const QString &typed);

// What the record commands work on.
struct RecordContext
{
    QString worksFolder;                            // without a trailing separator
    const navigation::LevelStack *levels = nullptr; // the current level: folder and pages
    QString *historyFolderName = nullptr;           // HistoryFolderName, in and out
    RecordLines *recordLines = nullptr;             // RecordLines, optional
};

// The record file the current learner's entries go to.
QString learnerRecordPath(const QString &worksFolder, const QString &historyFolderName);

// The commands, given the words of the command (word 0 is the command word).
// HISJS entry: merges word 1 into the current learner's record.
RecordOutcome HISJS(const QStringList &words, const RecordContext &context);
// JS file entry: merges word 2 into the file word 1 of the current folder. The caller
// handles a command with fewer than three words.
RecordOutcome JS(const QStringList &words, const RecordContext &context);
// HIS name: makes word 1 the learner (HistoryFolderName := "history/" + name) and points
// the script source of the current level's history pages at the learner's record.
// learnerName receives the name for the learner panel's caption.
RecordOutcome HIS(const QStringList &words, const RecordContext &context,
                  QString *learnerName = nullptr);

// Points the script source of the current level's history pages (file name containing
// "history" in any case) at the current learner's record; pages that already read it are
// left as they are. Each page is rewritten under its lock.
RecordOutcome pointHistoryPages(const RecordContext &context);

// Runs whichever of HISJS, JS and HIS word 0 names; any other word does nothing.
RecordOutcome RunRecordCommand(const QStringList &words, const RecordContext &context,
                               QString *learnerName = nullptr);

} // namespace norvix::commands
