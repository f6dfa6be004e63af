// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/cleanup.h"

#include "commands/commandsyntax.h"
#include "housekeeping/renaming.h"
#include "platform/copynames.h"
#include "platform/files.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;

// Decides which files no page uses and plans how files are trashed, deleted or copied to the
// archive; the plans are returned as steps and not carried out here. Use is known either from a
// Usage with every reference or from UsedFiles filled page by page, and findOrphans() brings both
// to orphansOf(). With UsedFiles the pages are added first, then addStylesheets() follows the
// stylesheets among the used files, and only then is the result complete enough to ask. Paths are
// compared as text, so the folders searched are made absolute and clean first.
bool ignoresCase(Resolution r)
{
    return r == Resolution::IgnoringCase || r == Resolution::BackslashIgnoringCase;
}

// Empty when nobody uses the file or when the given page is its only user.
QString firstOtherUser(const Usage &usage, const QString &file, const QString &page)
{
    for (const QString &user : usage.users.value(file))
        if (user != page)
            return user;
    return {};
}

// The common end of both findOrphans() forms. isUsed may be an empty function when unreadable is
// set, because the error returns before it is called.
Orphans orphansOf(const QStringList &folders, const QString &unreadable,
                  const std::function<bool(const QString &)> &isUsed,
                  const QSet<QString> &usedIgnoringCase)
{
    Orphans orphans;
    if (!unreadable.isEmpty()) {
        orphans.error = QCoreApplication::translate(
                            "norvix::housekeeping",
                            "読めないページがあるため、使われていないファイルを決められません: %1")
                            .arg(unreadable);
        return orphans;
    }
    for (const QString &folder : folders) {
        const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        // Without QDir::Hidden, hidden files are left out. The sorting holds within a folder; the
        // folders keep the order given.
        const QFileInfoList files =
            QDir(clean).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &file : files) {
            const QString path = clean + u'/' + file.fileName();
            // A file has to fail both tests of use. If a reference to Pic.GIF found pic.gif only
            // by ignoring case, the lower-cased path also protects a PIC.gif beside it.
            if (isCleanupCandidate(file.fileName()) && !isUsed(path) &&
                !usedIgnoringCase.contains(path.toLower()))
                orphans.files.append(path);
        }
    }
    return orphans;
}

} // namespace

bool isCleanupCandidate(const QString &name)
{
    // One set per thread: a match holds its expression, and threads sharing one keep
    // taking its count from each other.
    // The masks in one expression: a name is matched once, not once per mask.
    thread_local const QRegularExpression mask = [] {
        // Each converted mask is anchored at both ends, so a.txt matches "*.txt" but a.txt.old
        // does not. The groups keep the masks apart once they are joined by "|".
        QStringList patterns;
        for (const QString &p : u"*.jt*;*.j?w;*.txt;*.doc;*.rtf;*.bmp;*.wav;*.gif;*.png;*.jpg;"
                                u"*.jpeg;*.bak;*.mwx;*.ht_"_s.split(u';'))
            patterns.append(u"(?:"_s + QRegularExpression::wildcardToRegularExpression(p) + u')');
        return QRegularExpression(patterns.join(u'|'), QRegularExpression::CaseInsensitiveOption);
    }();
    return mask.match(name).hasMatch();
}

Orphans findOrphans(const QString &folder, const Usage &usage)
{
    return findOrphans(QStringList{folder}, usage);
}

Orphans findOrphans(const QStringList &folders, const Usage &usage)
{
    // Pages in a folder that could not be listed may use any of the files, so no list is given at
    // all, only the first such folder as the reason.
    if (!usage.unlistedFolders.isEmpty())
        return {{}, unlistedFolderMessage(usage.unlistedFolders.first())};
    // The empty function is enough here, since a named unreadable page makes orphansOf() return
    // before asking it.
    if (!usage.unreadable.isEmpty())
        return orphansOf(folders, usage.unreadable.first(), {}, {});
    // A reference that found its file only by ignoring letter case holds every file of
    // that name, whatever its case: on Windows they were one.
    QSet<QString> usedIgnoringCase;
    for (const QList<Reference> &refs : usage.references)
        for (const Reference &ref : refs)
            if (ref.found() && ignoresCase(ref.resolution))
                usedIgnoringCase.insert(ref.resolved.toLower());
    return orphansOf(
        folders, {}, [&usage](const QString &path) { return usage.isUsed(path); },
        usedIgnoringCase);
}

void UsedFiles::add(const PageReferences &page)
{
    add(page, recordingsOf(page.page));
}

void UsedFiles::add(const PageReferences &page, const QStringList &recordings)
{
    // Only the first unreadable page is kept, as one is enough to stop the search for orphans.
    // References that came with the page are still added below.
    if (!page.readable && unreadable.isEmpty())
        unreadable = page.page;
    // Most pages have no recording: the folder's kept listing says so without a look.
    for (const QString &recording : recordings)
        if (!platform::listedAsMissing(recording) && QFileInfo(recording).isFile())
            files.insert(recording);
    for (const Reference &ref : page.references)
        add(ref);
}

void UsedFiles::add(const Reference &ref)
{
    if (!ref.found())
        return;
    // The path goes in as it was resolved; the lower-cased form is added only for a match that
    // ignored case, so an exact match does not protect files that differ in case.
    files.insert(ref.resolved);
    if (ignoresCase(ref.resolution))
        ignoringCase.insert(ref.resolved.toLower());
}

QList<PageReferences> UsedFiles::addStylesheets(const QString &worksFolder)
{
    QList<PageReferences> sheets;
    QStringList work;
    // Collected into a list of its own first, because add() below inserts into files, which must
    // not happen while it is being iterated.
    for (const QString &file : std::as_const(files))
        if (isStylesheet(file))
            work.append(file);
    // Holds every sheet that was ever queued, so that sheets importing each other do not loop. If
    // a.css and b.css import each other and only a.css is used by a page, a.css queues b.css,
    // b.css finds a.css already seen, and two sheets are returned.
    QSet<QString> seen(work.begin(), work.end());
    while (!work.isEmpty()) {
        const PageReferences sheet = readPageReferences(work.takeLast(), worksFolder);
        // The empty list skips the search for recordings, which belong to pages. A sheet that
        // cannot be read sets unreadable just as a page does.
        add(sheet, {});
        for (const Reference &ref : sheet.references)
            if (ref.found() && isStylesheet(ref.resolved) && !seen.contains(ref.resolved)) {
                seen.insert(ref.resolved);
                work.append(ref.resolved);
            }
        sheets.append(sheet);
    }
    return sheets;
}

// The unreadable page noted earlier wins, so merging parts in page order keeps the first one.
// later is moved from and should not be used afterwards.
void UsedFiles::add(UsedFiles &&later)
{
    if (unreadable.isEmpty())
        unreadable = std::move(later.unreadable);
    files.unite(later.files);
    ignoringCase.unite(later.ignoringCase);
}

// Keeps the order of files. It does not look at used.unreadable, so the caller has to check that
// before acting on the result.
QStringList unusedAmong(const QStringList &files, const UsedFiles &used)
{
    QStringList unused;
    for (const QString &path : files)
        if (!used.uses(path))
            unused.append(path);
    return unused;
}

Orphans findOrphans(const QStringList &folders, const UsedFiles &used)
{
    // No separate set is needed, because uses() compares the lower-cased path itself.
    return orphansOf(folders, used.unreadable,
                     [&used](const QString &path) { return used.uses(path); }, {});
}

QList<ListedFile> pageDeleteSet(const QString &pagePath, const Usage &usage)
{
    const QStringList files = collectPageFiles(pagePath, usage.worksFolder);
    // Relies on collectPageFiles() putting the page itself first, in the form used in the rest of
    // the list.
    const QString page = files.first();
    const QStringList recordings = recordingsOf(page);
    QList<ListedFile> listed;
    for (const QString &file : files) {
        ListedFile entry;
        entry.path = file;
        entry.usedBy = firstOtherUser(usage, file, page);
        // The page and its recordings are chosen even when others use them. Another file is chosen
        // only if no other page uses it and the usage is complete; a linked or embedded page falls
        // through both tests and stays unselected.
        if (file == page || recordings.contains(file))
            entry.preselected = true;
        else if (!isPageName(QFileInfo(file).fileName()))
            // A page that could not be read (or was not found) may use anything.
            entry.preselected = entry.usedBy.isEmpty() && usage.complete();
        listed.append(entry);
    }
    return listed;
}

// For files a, b, c with b in deleteOutright the steps are trash a, trash c, delete b, and the
// summary counts 2 and 1. Entries of deleteOutright that are not in files have no effect.
ChangePlan planTrash(const QStringList &files, const QStringList &deleteOutright)
{
    ChangePlan plan;
    QStringList deleted;
    for (const QString &file : files) {
        if (deleteOutright.contains(file))
            deleted.append(file);
        else
            plan.steps.append({FileStep::Kind::Trash, file, {}, {}, {}, {}});
    }
    // Last, so that a failing move to the trash is undone before anything is lost.
    for (const QString &file : std::as_const(deleted))
        plan.steps.append({FileStep::Kind::Delete, file, {}, {}, {}, {}});
    const qsizetype trashed = files.size() - deleted.size();
    if (deleted.isEmpty())
        plan.summary =
            QCoreApplication::translate("norvix::housekeeping", "%1 ファイルをゴミ箱へ移しました")
                .arg(trashed);
    else if (trashed == 0)
        plan.summary =
            QCoreApplication::translate("norvix::housekeeping", "%1 ファイルを削除しました")
                .arg(deleted.size());
    else
        plan.summary =
            QCoreApplication::translate("norvix::housekeeping",
                                        "%1 ファイルをゴミ箱へ移し、%2 ファイルを削除しました")
                .arg(trashed)
                .arg(deleted.size());
    checkPlan(plan);
    return plan;
}

WithoutTrash filesWithoutTrash(const QStringList &files)
{
    WithoutTrash without;
    QHash<QString, bool> folderHasTrash;
    for (const QString &file : files) {
        const QString folder = QFileInfo(file).absolutePath();
        auto known = folderHasTrash.constFind(folder);
        // hasTrash() is asked once per folder, with the first file met there, and the answer
        // serves for the folder's other files.
        if (known == folderHasTrash.constEnd()) {
            QString reason;
            known = folderHasTrash.insert(folder, norvix::platform::hasTrash(file, &reason));
            // The reason is kept from the first folder without a trash that gives one; later ones
            // do not replace it.
            if (!*known && without.reason.isEmpty())
                without.reason = reason;
        }
        if (!*known)
            without.files.append(file);
    }
    return without;
}

QString archiveFolder(const QString &worksFolder)
{
    // Cleaning drops a slash at the end, so /b/ and /b both give /b/PACK.
    return QDir::cleanPath(worksFolder) + u"/PACK"_s;
}

// First chooses a name for every copy, then plans the changes inside the copied pages. The second
// pass needs copyOf complete, since a page may refer to a file that comes later in the list.
ChangePlan planArchiveCopy(const QString &worksFolder, const QStringList &files)
{
    ChangePlan plan;
    const QString works = QDir::cleanPath(QFileInfo(worksFolder).absoluteFilePath());
    const QString archive = archiveFolder(works);
    const QDir worksDir(works);
    QHash<QString, QSet<QString>> takenIn; // archive folder → names as platform::takenKey
    QHash<QString, QString> copyOf;        // original → its copy
    QStringList copiedPages;
    for (const QString &file : files) {
        const QString source = QDir::cleanPath(file);
        // Skips what already lies in the archive and a file given twice.
        if (source.startsWith(archive + u'/') || copyOf.contains(source))
            continue;
        QString relative = worksDir.relativeFilePath(source);
        // A file outside the works folder has no sub-folder to keep and goes directly into PACK
        // under its bare name.
        if (relative.startsWith(u"../"_s))
            relative = QFileInfo(source).fileName();
        const QString target = QDir::cleanPath(archive + u'/' + relative);
        const QString folder = QFileInfo(target).absolutePath();
        // The folder is read once; names given out by this plan are then added to the set, so two
        // files of the same name that go to one folder get different names.
        if (!takenIn.contains(folder))
            takenIn.insert(folder, platform::takenNamesIn(folder));
        // The reference stays valid because nothing is inserted into takenIn until the next file.
        QSet<QString> &taken = takenIn[folder];
        const QString name = freeName(QFileInfo(target).fileName(), taken);
        taken.insert(platform::takenKey(name));
        const QString copy = folder + u'/' + name;
        copyOf.insert(source, copy);
        plan.steps.append({FileStep::Kind::Copy, source, copy, {}, {}, {}});
        if (isPageName(name))
            copiedPages.append(source);
    }
    LevelListingsAfter listings(copyOf, true);
    // The archived pages name their files' archive copies where those got other names, and
    // their GO names pick the copies of the pages they picked.
    for (const QString &page : std::as_const(copiedPages)) {
        QString error;
        const std::optional<FileStep> step = pageRewrite(
            page, copyOf.value(page), worksFolder,
            [&copyOf, &listings](const Reference &ref,
                                 const QString &written) -> std::optional<QString> {
                // What was not found or is not being copied has no copy to point to, so its name
                // stays as written.
                if (!ref.found() || !copyOf.contains(ref.resolved))
                    return std::nullopt;
                // A GO name selects among a folder's pages instead of naming a file, so it is
                // worked out against the pages the archive folder will hold after the copying.
                // Without a usable name the written one stays.
                if (ref.kind == ReferenceKind::GoName) {
                    const QFileInfo copy(copyOf.value(ref.resolved));
                    const std::optional<QString> name =
                        goNameFor(listings.pagesOf(copy.absolutePath()),
                                  commands::DecodeSpaces(written), copy.fileName());
                    return name && !name->isEmpty() ? name : std::nullopt;
                }
                const QString newName = QFileInfo(copyOf.value(ref.resolved)).fileName();
                // Only a copy that had to take a free name needs a new reference; a copy under its
                // old name is left alone.
                if (newName == QFileInfo(ref.resolved).fileName())
                    return std::nullopt;
                return writtenName(newName, ref);
            },
            &error);
        // A page that cannot be rewritten ends the planning. The plan then holds the steps
        // collected so far along with the error, so error must be checked before the steps are
        // used.
        if (!error.isEmpty()) {
            plan.error = error;
            return plan;
        }
        // Rewrites come after every copy step, since they concern the copies and not the
        // originals.
        if (step)
            plan.steps.append(*step);
    }
    // Counts the files copied; rewritten pages are not counted a second time.
    plan.summary = QCoreApplication::translate("norvix::housekeeping",
                                               "%1 ファイルを書庫（PACK）へコピーしました")
                       .arg(copyOf.size());
    checkPlan(plan);
    return plan;
}

} // namespace norvix::housekeeping
