// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "housekeeping/filechanges.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The record a change of many files keeps in the works folder from before its first step
// until after its last, and what puts a change right that was cut off (the program killed,
// the machine switched off): every step is taken back, last first, each looking at the
// disk before it acts, so taking back twice (a recovery cut off in turn) ends the same.
//
//   .norvix-journal          the steps in order with their reverses (JSON), paths relative
//                            to the works folder, so a stick mounted elsewhere still matches
//   .norvix-journal.bytes    the bytes before and after of every rewritten page
//   .norvix-journal.marks    a byte for each step taken and each taken back, written in
//                            place as they are (room for all is made with the record, so a
//                            full disk cannot stop the marks)
//   .norvix-journal.trashed  where each trashed file went, a line per step once it is taken
// The marks tell a recovery which steps are in effect; only the step under way when the
// program was killed is judged by the disk, which is then either just before or just
// after it. (The marks are not synced one by one: they outlive the program being killed,
// not the machine being switched off.)
namespace norvix::housekeeping {

QString journalPath(const QString &folder);
bool hasJournal(const QString &folder);

// The folders the copies of steps will make (those missing now), deepest first.
QStringList foldersCopiesMake(const QList<FileStep> &steps);

// Records a checked plan's steps before the first is taken. error names the file and the
// system's reason.
bool writeJournal(const QString &folder, const QList<FileStep> &steps,
                  const QStringList &madeFolders, QString *error);
// Records where the file of a trash step went, once it has.
bool noteTrashed(const QString &folder, qsizetype step, const QString &trashed, QString *error);
// Removes the record: the change is whole (done or taken back).
void removeJournal(const QString &folder);

// The marks of a record written by writeJournal; without a folder it marks nothing.
class JournalMarks final
{
public:
    explicit JournalMarks(const QString &folder);
    JournalMarks(const JournalMarks &) = delete;
    JournalMarks &operator=(const JournalMarks &) = delete;

    bool taken(qsizetype step, QString *error) { return mark(2 * step, '+', error); }
    bool takenBack(qsizetype step, QString *error) { return mark(2 * step + 1, '-', error); }

private:
    bool mark(qint64 at, char c, QString *error);
    std::unique_ptr<QFile> m_file;
};

struct TakeBack
{
    qsizetype left = 0;      // the first `left` steps are still in effect; 0: all taken back
    int filesPutBack = 0;    // files that got their old name, bytes or place back
    QString error;           // why the step after those left could not be taken back
    QStringList leftInTrash; // trashed files whose place in the trash was never noted
};

// Takes back steps carried out in order (a plan's first steps, the last perhaps not
// taken), last first. A step not taken or taken back already is passed over; a step that
// fails is tried again a few times, then taking back stops there, so the steps still in
// effect are always the first ones. Copies go outright (they are files this change made)
// and, once everything is back, the folders the copies made go when empty. gate is asked
// before each step (tests use it to cut the recovery off).
TakeBack takeBack(const QList<FileStep> &steps, const QStringList &madeFolders, JournalMarks &marks,
                  const StepGate &gate = {});

// For the user: what the first `left` steps leave changed, in groups (rewritten pages,
// renamed files, copies, trashed files) with their counts and the first `shown` files of
// each (all when negative).
QString leftChangedText(const QList<FileStep> &steps, qsizetype left, qsizetype shown = 8);

struct Recovery
{
    bool found = false;    // a record of an unfinished change was there
    bool complete = false; // the works folder is whole again and the record gone
    int filesPutBack = 0;
    QString message; // for the teacher and the log; empty when nothing was found
};

// At start, before anything reads the book: a change cut off is taken back (a change whose
// last step was taken needs only its record removed). Stray parts of a record removed in
// the middle are cleared.
Recovery recoverUnfinishedChange(const QString &worksFolder, const StepGate &gate = {});

} // namespace norvix::housekeeping
