// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/filechanges.h"
#include "platform/logfile.h"

#include "housekeeping/journalfile.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;

// Opening can fail on a file that is there, and a failure gives the same empty bytes as an empty
// file. A caller that compares contents must therefore pass ok and look at it.
QByteArray bytesOf(const QString &path, bool *ok = nullptr)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? f.readAll() : QByteArray();
}

// The nearest folder of path that exists.
QString existingFolderOf(const QString &path)
{
    // Climbs one parent at a time and stops at the root at the latest. With only /a on disk,
    // /a/b/c/x.png goes from /a/b/c to /a/b and ends at /a.
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo(folder).isDir() && folder != u"/"_s)
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

// Asks about the nearest existing folder because a Copy step may name folders that take() makes
// later. What decides then is whether the first missing folder can be made inside the existing
// one.
bool folderWritable(const QString &path)
{
    return QFileInfo(existingFolderOf(path)).isWritable();
}

// Gives the step that undo() carries out to reverse a finished one. It relies on what take() left
// in the step: a Trash can be reversed only with the trashed place filled in.
FileStep inverse(const FileStep &step)
{
    FileStep back;
    switch (step.kind) {
    case FileStep::Kind::Rename:
        back.kind = FileStep::Kind::Rename;
        back.from = step.to;
        back.to = step.from;
        break;
    case FileStep::Kind::Write:
        back.kind = FileStep::Kind::Write;
        back.from = step.from;
        // Swapping the bytes also turns take()'s content check round: the undo writes only if the
        // file still holds what the change wrote, so a later edit makes it fail instead of being
        // overwritten.
        back.before = step.after;
        back.after = step.before;
        break;
    case FileStep::Kind::Trash:
        back.kind = FileStep::Kind::Restore;
        back.from = step.trashed;
        back.to = step.from;
        break;
    case FileStep::Kind::Copy:
        // An undone copy goes to the trash, so the user can still get it back. A roll back in
        // reverseStep() removes the copy outright instead.
        back.kind = FileStep::Kind::Trash;
        back.from = step.to;
        break;
    case FileStep::Kind::Restore:
        back.kind = FileStep::Kind::Trash;
        back.from = step.to;
        break;
    // carryOut() leaves deletions out of the journal it returns, so undo() never passes one here.
    case FileStep::Kind::Delete: // never journaled
        break;
    }
    return back;
}

// The file a step is about, as the user knows it.
const QString &shownFile(const FileStep &step)
{
    return step.kind == FileStep::Kind::Restore ? step.to : step.from;
}

// Carries out one step and repeats the checks that matter at that moment, because the disk may
// have changed since checkPlan() looked. The step is not const: a Trash step gets its trashed
// place here, which noteTrashed(), reverseStep() and inverse() read afterwards. On failure error
// holds the text for the user.
bool take(FileStep &step, QString &error, const CopyWatch &copying = {})
{
    switch (step.kind) {
    case FileStep::Kind::Rename:
        if (QFileInfo::exists(step.to)) {
            error = QCoreApplication::translate("norvix::housekeeping",
                                                "同じ名前のファイルがあります: %1")
                        .arg(step.to);
            return false;
        }
        if (!QFile::rename(step.from, step.to)) {
            error = QCoreApplication::translate("norvix::housekeeping", "名前を変えられません: %1")
                        .arg(step.from);
            return false;
        }
        return true;
    case FileStep::Kind::Write: {
        bool read = false;
        // The left side runs first and sets read. The test of read is needed as well: a file that
        // cannot be opened gives empty bytes, which would equal an empty before.
        if (bytesOf(step.from, &read) != step.before || !read) {
            error =
                QCoreApplication::translate("norvix::housekeeping", "ファイルが変わっています: %1")
                    .arg(step.from);
            return false;
        }
        return pf::writeFileAtomically(step.from, step.after, &error);
    }
    case FileStep::Kind::Trash:
        return pf::moveToTrash(step.from, &error, &step.trashed);
    case FileStep::Kind::Restore:
        return pf::restoreFromTrash(step.from, step.to, &error);
    case FileStep::Kind::Delete:
        return pf::deleteOutright(step.from, &error);
    case FileStep::Kind::Copy:
        if (QFileInfo::exists(step.to)) {
            error = QCoreApplication::translate("norvix::housekeeping",
                                                "同じ名前のファイルがあります: %1")
                        .arg(step.to);
            return false;
        }
        // carryOut() has listed the missing folders through foldersCopiesMake() before the first
        // step, so a roll back knows which ones to remove again.
        QDir().mkpath(QFileInfo(step.to).absolutePath());
        return pf::copyFile(step.from, step.to, &error, copying);
    }
    return false;
}

// Takes back the steps done once a step failed; the message says that they were undone or,
// exactly, what is left changed.
QString rollBack(const QList<FileStep> &done, const QStringList &madeFolders, JournalMarks &marks,
                 const QString &journalFolder, const QString &failure)
{
    // left counts the steps, from the first one, that are still in effect. At 0 the record has
    // served its purpose and goes. Above 0 it has to stay, because recoverUnfinishedChange() works
    // from it at the next start.
    const TakeBack back = takeBack(done, madeFolders, marks);
    if (back.left == 0) {
        if (!journalFolder.isEmpty())
            removeJournal(journalFolder);
        return failure + QCoreApplication::translate("norvix::housekeeping", "（元に戻しました）");
    }
    qCWarning(norvix::platform::logfile::programLog).noquote()
        << leftChangedText(done, back.left, -1); // every file, for the log
    QString text =
        failure +
        QCoreApplication::translate("norvix::housekeeping", "\n\n元に戻せませんでした: ") +
        back.error +
        QCoreApplication::translate("norvix::housekeeping", "\nまだ元に戻っていないもの:\n") +
        leftChangedText(done, back.left);
    if (!journalFolder.isEmpty())
        text += QCoreApplication::translate("norvix::housekeeping",
                                            "\n次に起動したときに、もう一度元に戻します。");
    return text;
}

} // namespace

// Plays the plan through without touching the disk and stops at the first step that cannot work,
// leaving its reason in plan.error. An error already set is kept. File contents are not compared
// here; take() does that just before it writes.
void checkPlan(ChangePlan &plan)
{
    if (!plan.ok())
        return;
    // Paths that earlier steps create or free are looked up here first, and the disk answers for
    // the rest. To swap a and b through t, the steps are a → t, b → a, t → b: the second passes
    // because a is noted as gone, though it is still on disk.
    QHash<QString, bool> present; // what the steps before have changed
    const auto exists = [&present](const QString &path) {
        const auto it = present.constFind(path);
        return it != present.constEnd() ? *it : QFileInfo::exists(path);
    };
    for (const FileStep &step : std::as_const(plan.steps)) {
        const QString &file = shownFile(step);
        switch (step.kind) {
        case FileStep::Kind::Rename:
            if (!exists(step.from)) {
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "ファイルが見つかりません: %1")
                                 .arg(step.from);
            } else if (exists(step.to)) {
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "同じ名前のファイルがあります: %1")
                                 .arg(step.to);
            } else if (!folderWritable(step.from) || !folderWritable(step.to)) {
                // A rename takes an entry out of one folder and puts one into another, so both
                // have to be writable.
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "フォルダに書き込めません: %1")
                                 .arg(file);
            }
            // Noted even when the step has just been refused; that does no harm, as the loop is
            // left right after the switch.
            present[step.from] = false;
            present[step.to] = true;
            break;
        case FileStep::Kind::Write:
            // A file that gets this name only through an earlier rename is not on disk under it
            // yet. Its own write permission cannot be asked then, so that test is limited to names
            // that exist now.
            if (!exists(step.from))
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "ファイルが見つかりません: %1")
                                 .arg(file);
            else if (!folderWritable(step.from) ||
                     (QFileInfo::exists(step.from) && !QFileInfo(step.from).isWritable()))
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "ファイルに書き込めません: %1")
                                 .arg(file);
            break;
        case FileStep::Kind::Trash:
        case FileStep::Kind::Delete:
            if (!exists(step.from))
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "ファイルが見つかりません: %1")
                                 .arg(file);
            else if (!folderWritable(step.from))
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "フォルダに書き込めません: %1")
                                 .arg(file);
            present[step.from] = false;
            break;
        case FileStep::Kind::Restore:
            if (exists(step.to))
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "同じ名前のファイルがあります: %1")
                                 .arg(file);
            present[step.to] = true;
            break;
        case FileStep::Kind::Copy:
            if (!exists(step.from))
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "ファイルが見つかりません: %1")
                                 .arg(file);
            else if (exists(step.to))
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "同じ名前のファイルがあります: %1")
                                 .arg(step.to);
            else if (!folderWritable(step.to))
                plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                         "フォルダに書き込めません: %1")
                                 .arg(step.to);
            present[step.to] = true;
            break;
        }
        if (!plan.ok())
            return;
    }
}

// Runs the steps in order and keeps the record on disk level with them: the record is written
// first, each step is marked once taken, and the record is removed after the last. Any failure
// leads to rollBack(), and the result then has no journal. An empty plan without an error succeeds
// with an empty journal.
ChangeResult carryOut(const ChangePlan &plan, const StepGate &gate, const CopyWatch &copying)
{
    ChangeResult result;
    if (!plan.ok()) {
        result.error = plan.error;
        return result;
    }
    const bool journaled = !plan.journalFolder.isEmpty() && !plan.steps.isEmpty();
    // Empty when nothing is recorded. JournalMarks then does nothing, and rollBack() neither
    // removes a record nor promises another try at the next start.
    const QString folder = journaled ? plan.journalFolder : QString();
    // Has to be worked out before the first step: once a copy has made its folders, they can no
    // longer be told from those that were there before.
    const QStringList madeFolders = foldersCopiesMake(plan.steps);
    if (journaled) {
        // Writing a new record would replace the earlier one, and with it the knowledge of how to
        // put that change right.
        if (hasJournal(folder)) {
            result.error = QCoreApplication::translate(
                               "norvix::housekeeping",
                               "前回の変更がまだ元に戻っていないため、何も変えませんでした"
                               "（次に起動したときに元に戻します）: %1")
                               .arg(journalPath(folder));
            return result;
        }
        QString error;
        if (!writeJournal(folder, plan.steps, madeFolders, &error)) {
            // Some parts may have been written before the failure. No file of the plan has been
            // touched yet, so dropping them is all the cleaning up needed.
            removeJournal(folder);
            result.error = error + QCoreApplication::translate(
                                       "norvix::housekeeping",
                                       "（変更の記録を書けないため、何も変えませんでした）");
            return result;
        }
    }
    // Opened after writeJournal(), which puts a fresh marks file in place; one opened earlier
    // could be the file that was replaced.
    JournalMarks marks(folder);
    QList<FileStep> done;
    for (int i = 0; i < plan.steps.size(); ++i) {
        // A copy, because take() may fill in the trashed place and the plan is const.
        FileStep step = plan.steps.at(i);
        QString error;
        const bool passed = !gate || gate(i);
        if (!passed)
            error =
                QCoreApplication::translate("norvix::housekeeping", "ファイルを変えられません: %1")
                    .arg(shownFile(step));
        bool taken = passed && take(step, error, copying);
        // The trashed place is noted before the step is marked. A marked Trash step therefore has
        // its place in the record, and a stop between the two leaves an unmarked step that
        // inEffect() recognises from the disk.
        if (taken && ((step.kind == FileStep::Kind::Trash && journaled &&
                       !noteTrashed(folder, i, step.trashed, &error)) ||
                      !marks.taken(i, &error))) {
            done.append(step); // taken, but not in the record: taken back with the rest
            taken = false;
        }
        if (!taken) {
            result.error = rollBack(done, madeFolders, marks, folder, error);
            result.failedFile = shownFile(step);
            return result;
        }
        // Indexes in done have to match those of the plan, because takeBack() uses them to find a
        // step's marks.
        done.append(step); // a deletion too: the marks count every step
    }
    if (journaled)
        removeJournal(folder);
    result.ok = true;
    // The filter comes only now, when the marks are no longer needed and the indexes may shift.
    for (const FileStep &step : std::as_const(done))
        if (step.kind != FileStep::Kind::Delete) // cannot be undone
            result.journal.done.append(step);
    result.journal.summary = plan.summary;
    result.journal.journalFolder = folder;
    return result;
}

// Turns the journal into a new plan and runs it like any other, with its own record and roll back.
// A reason found by checkPlan() makes carryOut() return before the first step. A page edited since
// is noticed only when its step is reached, and the undo steps before it are then taken back. The
// result carries a journal of its own.
ChangeResult undo(const ChangeJournal &journal)
{
    ChangePlan back;
    back.journalFolder = journal.journalFolder;
    // Last step first, since later steps build on earlier ones: after a → t and t → b, the undo
    // has to go b → t and then t → a.
    for (auto it = journal.done.crbegin(); it != journal.done.crend(); ++it)
        back.steps.append(inverse(*it));
    checkPlan(back);
    return carryOut(back);
}

} // namespace norvix::housekeeping
