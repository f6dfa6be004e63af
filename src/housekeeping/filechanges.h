// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Changes to a textbook's files planned as a whole, carried out step by step, and undone
// step by step when one fails (or later, on request), so a folder is never left half done.
namespace norvix::housekeeping {

struct FileStep
{
    enum class Kind {
        Rename,  // from → to (to must not exist)
        Write,   // the file at from gets after; before is what it holds now
        Trash,   // from goes to the desktop trash
        Copy,    // from is copied to the new file to (folders made as needed)
        Restore, // the trashed file from goes back to to
        Delete,  // from is deleted for good (no trash can be had; the user agreed); not
                 // journaled, since it cannot be undone
    };
    Kind kind = Kind::Rename;
    QString from;
    QString to;
    QByteArray before;
    QByteArray after;
    QString trashed; // where a trashed file went (set when done)
};

// A planned change: every step known before the first is taken. A plan with an error is
// not carried out.
struct ChangePlan
{
    QList<FileStep> steps;
    QString error;   // why the change cannot be made, for the user
    QString summary; // the one-line summary once done
    QString intent;  // what it will do, for the question asked before it runs
    // Where the change keeps its record while it is under way (the works folder), so a
    // change cut off is put right at the next start; none when empty.
    QString journalFolder;

    bool ok() const { return error.isEmpty(); }
};

// What was done, in order, so it can be undone.
struct ChangeJournal
{
    QList<FileStep> done;
    QString summary;
    QString journalFolder; // the plan's: an undo keeps its record there too
    bool isEmpty() const { return done.isEmpty(); }
};

struct ChangeResult
{
    bool ok = false;
    QString error; // for the user; names the file that failed
    QString failedFile;
    ChangeJournal journal; // empty when the change failed (it was undone)
};

// Checks a plan's steps against the disk as it is: sources there, targets free (a rename
// may free a target for a later step), files and folders writable. Sets plan.error.
void checkPlan(ChangePlan &plan);

// Called before each step with its index; returning false makes the step fail (tests use
// it to break a change part-way).
using StepGate = std::function<bool(int step)>;

// Told the bytes a Copy step has copied so far while it copies; returning false makes the
// step fail at once, leaving no part of its copy.
using CopyWatch = std::function<bool(qint64 bytes)>;

// Carries out a checked plan. With a journal folder, the plan is recorded there before the
// first step and the record goes after the last (refused while an earlier record is
// there). When a step fails, the steps done are taken back in reverse, each checked and
// retried; where one still fails, the error names what is left changed and the record
// stays for the next start (recoverUnfinishedChange). Deletions cannot be taken back.
ChangeResult carryOut(const ChangePlan &plan, const StepGate &gate = {},
                      const CopyWatch &copying = {});

// Undoes a journal (the last step first). Refuses, changing nothing, when a file has
// changed since (a rewritten page edited, a target taken).
ChangeResult undo(const ChangeJournal &journal);

} // namespace norvix::housekeeping
