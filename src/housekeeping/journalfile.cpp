// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/journalfile.h"
#include "platform/logfile.h"

#include "platform/files.h"
#include "platform/savefile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;

// The contents of the Write steps, one after another as raw bytes. The record itself holds just an
// offset and a size for each, so page bytes need no encoding in JSON.
QString bytesPath(const QString &folder)
{
    return journalPath(folder) + u".bytes"_s;
}

// Two characters for each step, dots at first: the first becomes + when the step is taken, the
// second - when it is taken back. stepsInEffect() reads them.
QString marksPath(const QString &folder)
{
    return journalPath(folder) + u".marks"_s;
}

// One line for each trashed file: step number, tab, place in the trash. The place is known only
// after the move, so it cannot be in the record written beforehand.
QString trashedPath(const QString &folder)
{
    return journalPath(folder) + u".trashed"_s;
}

// There, or a link pointing nowhere: either way the name is taken.
bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// ok is false also when reading breaks off part-way, so a partly read file is not taken for its
// full contents.
QByteArray bytesOf(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    QByteArray bytes = f.readAll();
    *ok = f.error() == QFileDevice::NoError;
    return bytes;
}

// These words are stored in the record and read back by kindNamed(). Changing one makes a record
// already on disk unreadable.
const char *kindName(FileStep::Kind kind)
{
    switch (kind) {
    case FileStep::Kind::Rename:
        return "rename";
    case FileStep::Kind::Write:
        return "write";
    case FileStep::Kind::Trash:
        return "trash";
    case FileStep::Kind::Copy:
        return "copy";
    case FileStep::Kind::Restore:
        return "restore";
    case FileStep::Kind::Delete:
        return "delete";
    }
    return "";
}

// Goes through kindName(), so the two directions cannot drift apart. A new kind has to be added to
// this list too, or a record holding it is refused.
std::optional<FileStep::Kind> kindNamed(const QString &name)
{
    for (const FileStep::Kind kind :
         {FileStep::Kind::Rename, FileStep::Kind::Write, FileStep::Kind::Trash,
          FileStep::Kind::Copy, FileStep::Kind::Restore, FileStep::Kind::Delete})
        if (name == QLatin1StringView(kindName(kind)))
            return kind;
    return std::nullopt;
}

// How a step is taken back, for a reader of the record.
QString reverseText(const FileStep &step)
{
    switch (step.kind) {
    case FileStep::Kind::Rename:
        return u"rename back to from"_s;
    case FileStep::Kind::Write:
        return u"write the before bytes back"_s;
    case FileStep::Kind::Trash:
        return u"restore from the trash"_s;
    case FileStep::Kind::Copy:
        return u"delete the copy"_s;
    case FileStep::Kind::Restore:
        return u"move to the trash again"_s;
    case FileStep::Kind::Delete:
        return u"none: deleted for good, as the user agreed"_s;
    }
    return {};
}

// Shortens paths inside folder to relative ones; loaded() joins them to the folder it is given, so
// they still hold if the folder has moved. With folder /w, /w/a/b.png becomes a/b.png, while /x/c
// would become ../x/c and is kept whole. The second test covers a path on another drive, which has
// no relative form.
QString stored(const QString &folder, const QString &path)
{
    if (path.isEmpty())
        return path;
    const QString relative = QDir(folder).relativeFilePath(path);
    return relative.startsWith(u"../"_s) || QDir::isAbsolutePath(relative) ? path : relative;
}

// The reverse of stored(). An empty text stays empty, so a missing "to" does not turn into the
// folder itself.
QString loaded(const QString &folder, const QString &text)
{
    if (text.isEmpty() || QDir::isAbsolutePath(text))
        return text;
    return QDir::cleanPath(folder + u'/' + text);
}

struct Record
{
    QList<FileStep> steps;
    QStringList madeFolders;
};

// Rebuilds the plan from the record and its parts. It gives either the whole plan or nothing: one
// unknown kind or bad byte range refuses the record, since taking back part of a change by
// guesswork could do more damage. A missing trashed file is no error.
std::optional<Record> readJournal(const QString &folder, QString &error)
{
    bool read = false;
    const QByteArray text = bytesOf(journalPath(folder), &read);
    // Overwrites the first read, which is not needed: a record that could not be read parses to an
    // empty object and fails the version test. This second value matters to slice() alone, so a
    // change without Write steps does not depend on the bytes.
    const QByteArray blob = bytesOf(bytesPath(folder), &read);
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    // Set ahead for all the early returns below and cleared at the end on success.
    error = QCoreApplication::translate("norvix::housekeeping", "変更の記録を読めません: %1")
                .arg(journalPath(folder));
    if (root.value(u"version"_s).toInt() != 1)
        return std::nullopt;
    Record record;
    const auto slice = [&blob, &read](const QJsonValue &value) -> std::optional<QByteArray> {
        const QJsonArray range = value.toArray();
        // A missing or wrongly typed number becomes -1 and is refused below, where 0 would pass
        // for a valid offset.
        const qint64 offset = range.at(0).toInteger(-1);
        const qint64 size = range.at(1).toInteger(-1);
        if (!read || offset < 0 || size < 0 || offset + size > blob.size())
            return std::nullopt;
        return blob.mid(offset, size);
    };
    for (const QJsonValue &value : root.value(u"steps"_s).toArray()) {
        const QJsonObject o = value.toObject();
        const auto kind = kindNamed(o.value(u"kind"_s).toString());
        if (!kind)
            return std::nullopt;
        FileStep step;
        step.kind = *kind;
        step.from = loaded(folder, o.value(u"from"_s).toString());
        step.to = loaded(folder, o.value(u"to"_s).toString());
        if (step.kind == FileStep::Kind::Write) {
            const auto before = slice(o.value(u"before"_s));
            const auto after = slice(o.value(u"after"_s));
            if (!before || !after)
                return std::nullopt;
            step.before = *before;
            step.after = *after;
        }
        record.steps.append(step);
    }
    for (const QJsonValue &value : root.value(u"madeFolders"_s).toArray())
        record.madeFolders.append(loaded(folder, value.toString()));
    QFile trashed(trashedPath(folder));
    if (trashed.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : trashed.readAll().split('\n')) {
            const qsizetype tab = line.indexOf('\t');
            bool number = false;
            const qsizetype index = line.left(tab).toLongLong(&number);
            // The empty piece after the last newline has no tab and is skipped, as is a number
            // outside the steps. The place is everything after the first tab, so tabs within a
            // path survive.
            if (tab > 0 && number && index >= 0 && index < record.steps.size())
                record.steps[index].trashed = loaded(folder, QString::fromUtf8(line.mid(tab + 1)));
        }
    }
    error.clear();
    return record;
}

// Whether the step under way when the program stopped was taken (the disk is just
// before or just after it).
bool inEffect(const FileStep &step)
{
    switch (step.kind) {
    case FileStep::Kind::Rename:
    case FileStep::Kind::Restore:
        return present(step.to) && !present(step.from);
    case FileStep::Kind::Write: {
        bool read = false;
        // Equal before and after cannot show whether the write happened. It counts as not taken,
        // which costs nothing, as there would be nothing to put back.
        return step.after != step.before && bytesOf(step.from, &read) == step.after && read;
    }
    case FileStep::Kind::Copy:
        // The plan requires the target to be free, so a file of that name counts as this step's
        // copy.
        return present(step.to);
    case FileStep::Kind::Trash:
    case FileStep::Kind::Delete:
        return !present(step.from);
    }
    return false;
}

// How many of the first steps are in effect, by the marks and the step under way.
qsizetype stepsInEffect(const QList<FileStep> &steps, const QByteArray &marks)
{
    // Steps are taken first to last and taken back last to first, so the + marks form a run from
    // the start and the - marks a run at its end. For four steps, +.+.+-.. gives taken 3 and back
    // 2, so the first two steps remain. With +.+..... there is no -, and the disk decides whether
    // the third step counts too.
    const qsizetype n = qMin(steps.size(), marks.size() / 2);
    qsizetype taken = 0;
    while (taken < n && marks.at(2 * taken) == '+')
        ++taken;
    qsizetype back = taken;
    while (back > 0 && marks.at(2 * (back - 1) + 1) == '-')
        --back;
    // Counting one step too many does no harm: reverseStep() finds it already back and passes it.
    if (back < taken)
        return back; // taking back was under way: the step below may be back already
    // A stop between taking a step and marking it leaves no +, so the first unmarked step is
    // judged by the disk.
    if (taken < steps.size() && inEffect(steps.at(taken)))
        ++taken;
    return taken;
}

// What the teacher calls a change of these steps.
QString changeName(const QList<FileStep> &steps)
{
    const auto has = [&steps](FileStep::Kind kind) {
        return std::any_of(steps.begin(), steps.end(),
                           [kind](const FileStep &s) { return s.kind == kind; });
    };
    // The order decides for mixed changes. Steps that rewrite pages and trash a picture are called
    // a deletion; the name for renaming is what remains when there is no copy, trash, deletion or
    // restore.
    if (has(FileStep::Kind::Copy))
        return QCoreApplication::translate("norvix::housekeeping", "書庫へのコピー");
    if (has(FileStep::Kind::Trash) || has(FileStep::Kind::Delete))
        return QCoreApplication::translate("norvix::housekeeping", "ファイルの削除");
    if (has(FileStep::Kind::Restore))
        return QCoreApplication::translate("norvix::housekeeping", "削除の取り消し");
    return QCoreApplication::translate("norvix::housekeeping", "名前の変更");
}

// Failed is the one value that takeBack() tries again and stops at. LeftInTrash counts as dealt
// with, so the steps before it still go back, but the file is reported to the user.
enum class Back { Taken, Passed, Failed, LeftInTrash };

// Takes one step back when it is in effect; passes when it is not (never taken, or taken
// back already).
Back reverseStep(const FileStep &step, QString &error)
{
    // Each case looks at the disk before it acts, so a step can be tried again after a failure or
    // after another stop without being reversed twice.
    switch (step.kind) {
    case FileStep::Kind::Rename: {
        const bool atTo = present(step.to);
        const bool atFrom = present(step.from);
        if (atFrom && !atTo)
            return Back::Passed;
        // With one of the two names present the state is clear. With both, renaming back would hit
        // another file; with neither, there is nothing to rename. Both of these fail with their
        // own message.
        if (atTo && !atFrom) {
            if (QFile::rename(step.to, step.from))
                return Back::Taken;
            error = QCoreApplication::translate("norvix::housekeeping", "名前を戻せません: %1 → %2")
                        .arg(step.to, step.from);
        } else {
            error = atTo ? QCoreApplication::translate("norvix::housekeeping",
                                                       "元の名前のファイルがあるため戻せません: %1")
                               .arg(step.from)
                         : QCoreApplication::translate("norvix::housekeeping",
                                                       "ファイルが見つかりません: %1")
                               .arg(step.to);
        }
        return Back::Failed;
    }
    case FileStep::Kind::Write: {
        bool read = false;
        const QByteArray now = bytesOf(step.from, &read);
        if (!read) {
            error = QCoreApplication::translate("norvix::housekeeping", "ページを読めません: %1")
                        .arg(step.from);
            return Back::Failed;
        }
        if (now == step.before)
            return Back::Passed;
        // Neither the old nor the new contents: someone has edited the page since. It is left
        // alone, as writing before would destroy that edit.
        if (now != step.after) {
            error = QCoreApplication::translate("norvix::housekeeping",
                                                "ページが変わっているため戻せません: %1")
                        .arg(step.from);
            return Back::Failed;
        }
        return pf::writeFileAtomically(step.from, step.before, &error) ? Back::Taken : Back::Failed;
    }
    case FileStep::Kind::Copy: {
        if (!present(step.to))
            return Back::Passed;
        QFile copy(step.to);
        // Removed outright, not trashed: the source of the copy was never moved.
        if (copy.remove())
            return Back::Taken;
        error = QCoreApplication::translate("norvix::housekeeping", "コピーを消せません: %1\n%2")
                    .arg(step.to, copy.errorString());
        return Back::Failed;
    }
    case FileStep::Kind::Trash:
        if (present(step.from))
            return Back::Passed;
        // Killed between the move and its note: the file is whole in the trash, and waiting
        // for it would keep every later start from going on.
        if (step.trashed.isEmpty())
            return Back::LeftInTrash;
        return pf::restoreFromTrash(step.trashed, step.from, &error) ? Back::Taken : Back::Failed;
    case FileStep::Kind::Restore:
        if (!present(step.to))
            return Back::Passed;
        return pf::moveToTrash(step.to, &error) ? Back::Taken : Back::Failed;
    case FileStep::Kind::Delete:
        return Back::Passed; // nothing can bring it back
    }
    return Back::Failed;
}

// The file each step is about as it was before the change (a renamed file keeps its
// first name through its temporary one).
QStringList originalFiles(const QList<FileStep> &steps)
{
    QHash<QString, QString> originOf;
    QStringList originals;
    for (const FileStep &step : steps) {
        switch (step.kind) {
        case FileStep::Kind::Rename: {
            const QString origin = originOf.value(step.from, step.from);
            originOf.insert(step.to, origin);
            originals.append(origin);
            break;
        }
        case FileStep::Kind::Write:
            originals.append(originOf.value(step.from, step.from));
            break;
        case FileStep::Kind::Trash:
        case FileStep::Kind::Delete:
            originals.append(step.from);
            break;
        case FileStep::Kind::Copy:
        case FileStep::Kind::Restore:
            originals.append(step.to);
            break;
        }
    }
    return originals;
}

// The temporaries of copies a kill cut off: the copies' own (no one else writes a file of
// a name the change chose) and any in the folders the change made.
void removeCutCopies(const QList<FileStep> &steps, const QStringList &madeFolders)
{
    const auto removeIn = [](const QString &folder, const QString &pattern) {
        const QDir dir(folder);
        // Names starting with a dot count as hidden on Unix, so QDir::Hidden is needed to list
        // them. The pattern is only a first sieve; isSaveTemporaryName() decides what is deleted.
        for (const QString &name : dir.entryList({pattern}, QDir::Files | QDir::Hidden))
            if (pf::isSaveTemporaryName(name))
                QFile::remove(dir.filePath(name));
    };
    // For a copy to /arch/p1.png this looks in /arch for .p1.png.norvix-*. That folder may hold
    // files from elsewhere, so the search is tied to the copy's name; in folders the change made
    // itself, the wider pattern below is used.
    for (const FileStep &step : steps)
        if (step.kind == FileStep::Kind::Copy)
            removeIn(QFileInfo(step.to).absolutePath(),
                     u"."_s + QFileInfo(step.to).fileName() + u".norvix-*"_s);
    for (const QString &folder : madeFolders)
        removeIn(folder, u".*"_s);
}

// The temporaries of the record's own parts (a kill while it was written or marked).
void removeCutJournalSaves(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList({u"..norvix-journal*.norvix-*"_s}, QDir::Files | QDir::Hidden))
        if (pf::isSaveTemporaryName(name))
            QFile::remove(dir.filePath(name));
}

} // namespace

// The presence of this one file decides whether a change counts as unfinished. Its parts add their
// endings to the same path.
QString journalPath(const QString &folder)
{
    return QDir::cleanPath(folder + u"/.norvix-journal"_s);
}

bool hasJournal(const QString &folder)
{
    return present(journalPath(folder));
}

// Climbs from each copy's target to the first folder that exists and collects the missing ones;
// the set merges folders shared by several copies. With only /arch there, a copy to
// /arch/b/img/x.png gives /arch/b/img and /arch/b. The answer is useful only before the copies
// run.
QStringList foldersCopiesMake(const QList<FileStep> &steps)
{
    QSet<QString> made;
    for (const FileStep &step : steps) {
        if (step.kind != FileStep::Kind::Copy)
            continue;
        for (QString folder = QFileInfo(step.to).absolutePath();
             !QFileInfo(folder).isDir() && folder != u"/"_s;
             folder = QFileInfo(folder).absolutePath())
            made.insert(QDir::cleanPath(folder));
    }
    QStringList folders(made.begin(), made.end());
    // Longest path first puts a folder ahead of its parent, which is longer by nothing and so
    // comes later. takeBack() needs this order, since rmdir removes empty folders only.
    std::sort(folders.begin(), folders.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return folders;
}

// Puts the whole plan on disk before any step runs. It stops at the first part that cannot be
// written, with the reason in error, and leaves the parts already written to the caller, who
// clears them with removeJournal().
bool writeJournal(const QString &folder, const QList<FileStep> &steps,
                  const QStringList &madeFolders, QString *error)
{
    QJsonArray list;
    QByteArray blob;
    for (const FileStep &step : steps) {
        QJsonObject o{{u"kind"_s, QLatin1StringView(kindName(step.kind))},
                      {u"from"_s, stored(folder, step.from)},
                      {u"undo"_s, reverseText(step)}};
        if (!step.to.isEmpty())
            o.insert(u"to"_s, stored(folder, step.to));
        if (step.kind == FileStep::Kind::Write) {
            // The offset is the blob's size before the bytes are added. If the first Write has 10
            // bytes before and 12 after, the ranges are [0, 10] and [10, 12], and the next one
            // starts at 22.
            o.insert(u"before"_s, QJsonArray{qint64(blob.size()), qint64(step.before.size())});
            blob += step.before;
            o.insert(u"after"_s, QJsonArray{qint64(blob.size()), qint64(step.after.size())});
            blob += step.after;
        }
        list.append(o);
    }
    QJsonArray folders;
    for (const QString &made : madeFolders)
        folders.append(stored(folder, made));
    const QJsonObject root{{u"version"_s, 1}, {u"steps"_s, list}, {u"madeFolders"_s, folders}};
    // Notes from an earlier change go by step number and would be matched to the steps of this
    // one.
    QFile::remove(trashedPath(folder));
    // Its parts first: a record on disk always has them.
    return pf::writeFileAtomically(bytesPath(folder), blob, error) &&
           pf::writeFileAtomically(marksPath(folder), QByteArray(2 * steps.size(), '.'), error) &&
           pf::writeFileAtomically(journalPath(folder), QJsonDocument(root).toJson(), error);
}

bool noteTrashed(const QString &folder, qsizetype step, const QString &trashed, QString *error)
{
    // Rewritten whole through the atomic writer: a line cut off would lose a file's place.
    bool read = false;
    // For the first trashed file there is nothing to read yet; the empty result is the right
    // start, so read is not looked at.
    QByteArray lines = bytesOf(trashedPath(folder), &read);
    lines += QByteArray::number(step) + '\t' + stored(folder, trashed).toUtf8() + '\n';
    return pf::writeFileAtomically(trashedPath(folder), lines, error);
}

// Also used where there may be nothing to remove; QFile::remove() on a missing file just returns
// false.
void removeJournal(const QString &folder)
{
    // The record goes first: parts left without it are cleared at the next start.
    QFile::remove(journalPath(folder));
    QFile::remove(bytesPath(folder));
    QFile::remove(marksPath(folder));
    QFile::remove(trashedPath(folder));
}

JournalMarks::JournalMarks(const QString &folder)
{
    // Without a folder there is no file, and mark() reports success, so callers need no special
    // case for changes that keep no record.
    if (folder.isEmpty())
        return;
    m_file = std::make_unique<QFile>(marksPath(folder));
    // ReadWrite keeps the dots written by writeJournal(), where WriteOnly alone would empty the
    // file. Unbuffered hands each mark to the system at once, so it is not lost in a buffer if the
    // program is killed. A failed open shows up at the first mark.
    m_file->open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

// Overwrites one character in place at the byte offset at, so the file keeps its length and the
// marks of the other steps.
bool JournalMarks::mark(qint64 at, char c, QString *error)
{
    if (!m_file)
        return true;
    if (m_file->isOpen() && m_file->seek(at) && m_file->write(&c, 1) == 1)
        return true;
    if (error)
        *error = QCoreApplication::translate("norvix::housekeeping",
                                             "変更の記録に書き込めません: %1\n%2")
                     .arg(m_file->fileName(), m_file->errorString());
    return false;
}

// Takes the steps back from last to first and marks each one. It stops at the first that cannot be
// reversed, since earlier steps may depend on it. Steps must hold the same indexes as in the
// record, or the marks land on the wrong ones.
TakeBack takeBack(const QList<FileStep> &steps, const QStringList &madeFolders, JournalMarks &marks,
                  const StepGate &gate)
{
    TakeBack result;
    const QStringList originals = originalFiles(steps);
    QSet<QString> putBack;
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        QString error;
        Back back = Back::Failed;
        // The gate counts the steps taken back so far, from 0: with five steps it gets 0 for index
        // 4 and 4 for index 0.
        if (gate && !gate(int(steps.size() - 1 - i))) {
            error = QCoreApplication::translate("norvix::housekeeping", "元に戻す途中で止めました");
        } else {
            // A file briefly held by another program, or a disk that had a moment's
            // trouble, passes on a later try.
            for (int attempt = 0; attempt < 3; ++attempt) {
                // Waits 50 ms before the second try and 100 ms before the third, so a step that
                // keeps failing holds the calling thread for at least 150 ms.
                if (attempt > 0)
                    QThread::msleep(quint64(50 * attempt));
                error.clear();
                back = reverseStep(steps.at(i), error);
                if (back != Back::Failed)
                    break;
            }
        }
        const bool failed = back == Back::Failed;
        // A set of original names, so a file renamed through a temporary one counts once. Steps
        // that merely passed are not counted.
        if (back == Back::Taken)
            putBack.insert(originals.at(i));
        if (back == Back::LeftInTrash)
            result.leftInTrash.append(steps.at(i).from);
        if (failed || !marks.takenBack(i, &error)) {
            // left is a count, not an index. If step 2 of 0 to 4 fails, steps 0 to 2 are still in
            // effect, which makes 3. If the step went back and just its mark failed, it is no
            // longer changed, so 2.
            result.left = failed ? i + 1 : i;
            result.error = error;
            result.filesPutBack = int(putBack.size());
            return result;
        }
    }
    // The list has inner folders first, so a parent is empty by the time it is reached.
    for (const QString &folder : madeFolders)
        QDir().rmdir(folder); // only when empty
    result.filesPutBack = int(putBack.size());
    return result;
}

// Sums up the first left steps for each file instead of for each step, so a file renamed through a
// temporary name gives one line, from its first name to its present one. A negative shown lists
// everything, as the log wants.
QString leftChangedText(const QList<FileStep> &steps, qsizetype left, qsizetype shown)
{
    const QStringList originals = originalFiles(steps);
    QStringList order;
    QHash<QString, QString> nameNow; // original → its name now
    QSet<QString> rewritten, copied, trashed;
    for (qsizetype i = 0; i < left && i < steps.size(); ++i) {
        const FileStep &step = steps.at(i);
        const QString &original = originals.at(i);
        if (!nameNow.contains(original)) {
            order.append(original);
            nameNow.insert(original, original);
        }
        switch (step.kind) {
        case FileStep::Kind::Rename:
            nameNow[original] = step.to;
            break;
        case FileStep::Kind::Write:
            rewritten.insert(original);
            break;
        case FileStep::Kind::Copy:
            copied.insert(original);
            break;
        case FileStep::Kind::Trash:
            trashed.insert(original);
            break;
        case FileStep::Kind::Restore:
        case FileStep::Kind::Delete:
            break;
        }
    }
    QStringList renamedLines, rewrittenLines, copiedLines, trashedLines;
    for (const QString &original : std::as_const(order)) {
        const QString &now = nameNow.value(original);
        // A leftover copy or a trashed file is told once, in its own group, without lines for
        // renaming or rewriting. A file that was both renamed and rewritten appears in both of
        // those groups.
        if (copied.contains(original)) {
            copiedLines.append(original);
            continue;
        }
        if (trashed.contains(original)) {
            trashedLines.append(original);
            continue;
        }
        if (now != original)
            renamedLines.append(u"%1 → %2"_s.arg(original, now));
        // Listed under its present name, as that is where the user will find it.
        if (rewritten.contains(original))
            rewrittenLines.append(now);
    }
    QStringList text;
    const auto group = [&text, shown](const QString &title, const QStringList &lines) {
        if (lines.isEmpty())
            return;
        text.append(QCoreApplication::translate("norvix::housekeeping", "%1: %2 件")
                        .arg(title)
                        .arg(lines.size()));
        // The heading gives the full number even when the list is cut. With five lines and shown
        // 3, it says 5, lists three and adds a line for the other 2.
        const qsizetype listed = shown < 0 ? lines.size() : qMin(shown, lines.size());
        for (qsizetype i = 0; i < listed; ++i)
            text.append(QCoreApplication::translate("norvix::housekeeping", "・") + lines.at(i));
        if (listed < lines.size())
            text.append(QCoreApplication::translate("norvix::housekeeping", "・ほか %1 件")
                            .arg(lines.size() - listed));
    };
    group(QCoreApplication::translate("norvix::housekeeping", "書き換えたままのページ"),
          rewrittenLines);
    group(QCoreApplication::translate("norvix::housekeeping", "名前が変わったままのファイル"),
          renamedLines);
    group(QCoreApplication::translate("norvix::housekeeping", "残っているコピー"), copiedLines);
    group(QCoreApplication::translate("norvix::housekeeping", "ゴミ箱に移したままのファイル"),
          trashedLines);
    return text.join(u'\n');
}

// Puts right a change that was cut off, to be run before a new one, since carryOut() refuses while
// a record is there. complete is set when the record has been dealt with and removed; otherwise it
// stays for another try, and message says why.
Recovery recoverUnfinishedChange(const QString &worksFolder, const StepGate &gate)
{
    Recovery recovery;
    if (worksFolder.isEmpty())
        return recovery;
    if (!hasJournal(worksFolder)) {
        removeJournal(worksFolder); // parts a removal cut off left behind
        return recovery;
    }
    recovery.found = true;
    removeCutJournalSaves(worksFolder);
    QString error;
    const std::optional<Record> record = readJournal(worksFolder, error);
    bool read = false;
    const QByteArray marks = bytesOf(marksPath(worksFolder), &read);
    if (!record || !read) {
        recovery.message =
            QCoreApplication::translate("norvix::housekeeping",
                                        "前回中断されたファイルの変更を元に戻せませんでした: %1")
                .arg(error);
        return recovery;
    }
    const QString what = changeName(record->steps);
    const qsizetype inEffect = stepsInEffect(record->steps, marks);
    // The stop came after the last step but before the record was removed. Taking a finished
    // change back would surprise the user, so just the record goes.
    if (inEffect == record->steps.size()) {
        removeJournal(worksFolder);
        recovery.complete = true;
        recovery.message = QCoreApplication::translate("norvix::housekeeping",
                                                       "前回中断された%1は最後まで済んでいました")
                               .arg(what);
        return recovery;
    }
    removeCutCopies(record->steps, record->madeFolders);
    // Cut from the front, so the indexes still match the marks. It may be empty, when nothing had
    // been done yet; takeBack() then just removes made folders that are empty.
    const QList<FileStep> steps = record->steps.first(inEffect);
    JournalMarks marking(worksFolder);
    const TakeBack back = takeBack(steps, record->madeFolders, marking, gate);
    recovery.filesPutBack = back.filesPutBack;
    // The marks now show how far this try got, so the next start goes on from there.
    if (back.left > 0) {
        qCWarning(norvix::platform::logfile::programLog).noquote()
            << leftChangedText(steps, back.left, -1);
        recovery.message =
            QCoreApplication::translate(
                "norvix::housekeeping",
                "前回中断された%1を元に戻せませんでした: %2\nまだ元に戻っていないもの:\n%3\n"
                "次に起動したときに、もう一度元に戻します。")
                .arg(what, back.error, leftChangedText(steps, back.left));
        return recovery;
    }
    removeJournal(worksFolder);
    recovery.complete = true;
    recovery.message = QCoreApplication::translate("norvix::housekeeping",
                                                   "前回中断された%1を元に戻しました: %2 件")
                           .arg(what)
                           .arg(back.filesPutBack);
    // Such a file was moved, but its place in the trash was never noted. The change counts as put
    // right all the same, and the user is told which files to fetch from the trash.
    if (!back.leftInTrash.isEmpty())
        recovery.message +=
            QCoreApplication::translate(
                "norvix::housekeeping",
                "\nゴミ箱に移したままのファイル（ゴミ箱から戻せます）:\n・") +
            back.leftInTrash.join(QCoreApplication::translate("norvix::housekeeping", "\n・"));
    return recovery;
}

} // namespace norvix::housekeeping
