// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "housekeeping/filechanges.h"
#include "housekeeping/references.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What the file tool lists and does: the files no page uses, a page's delete set, the
// trash and the archive PACK.
namespace norvix::housekeeping {

// Whether a file name matches the clean-up mask ("*.jt*;*.j?w;*.txt;*.doc;*.rtf;*.bmp;
// *.wav;*.gif;*.png;*.jpg;*.jpeg;*.bak;*.mwx;*.ht_", any letter case).
bool isCleanupCandidate(const QString &name);

struct Orphans
{
    QStringList files; // absolute paths, sorted by name, each once
    QString error;     // set when the folder's use could not be known (an unreadable page)
};

// UNLINK: the files of folder matching the mask that no page of the works folder uses.
Orphans findOrphans(const QString &folder, const Usage &usage);
// The same for several folders at once, folder by folder.
Orphans findOrphans(const QStringList &folders, const Usage &usage);

// What the clean-up needs to know of a works folder's use, gathered without keeping every
// page's references.
struct UsedFiles
{
    QSet<QString> files;        // resolved references and recordings that exist
    QSet<QString> ignoringCase; // lower-cased: files found only by ignoring letter case
    QString unreadable;         // the first page that could not be read; empty when none

    // Adds what a page uses: its recording when it exists and every file its references
    // found.
    void add(const PageReferences &page);
    // The same with the page's recordings (recordingsOf) worked out already.
    void add(const PageReferences &page, const QStringList &recordings);
    // Adds the file one reference found, when it found one.
    void add(const Reference &ref);
    // Adds the use of pages read after those already added.
    void add(UsedFiles &&later);
    // Adds what the stylesheets among the used files use, and those they import in turn;
    // the stylesheets read.
    QList<PageReferences> addStylesheets(const QString &worksFolder);
    // Whether some page uses the file (also by ignoring letter case).
    bool uses(const QString &path) const
    {
        return files.contains(path) || ignoringCase.contains(path.toLower());
    }
};
Orphans findOrphans(const QStringList &folders, const UsedFiles &used);
// The files among clean-up candidates (isCleanupCandidate, by path) that no page uses, as
// findOrphans decides it.
QStringList unusedAmong(const QStringList &files, const UsedFiles &used);

// One line of the file tool's list.
struct ListedFile
{
    QString path;
    bool preselected = false;
    QString usedBy; // a page besides the one at hand that uses it; empty when none
};

// A page's delete set: the page, its recording and the files used by no other page are
// preselected; files other pages use too and the pages it links or embeds are listed
// unselected, with a page that uses them. While some page or folder of the works folder
// cannot be read, only the page and its recording are preselected.
QList<ListedFile> pageDeleteSet(const QString &page, const Usage &usage);

// The plan that moves files to the trash; those also in deleteOutright (files no trash can
// take, which the user agreed to lose) are deleted for good instead, after the rest.
ChangePlan planTrash(const QStringList &files, const QStringList &deleteOutright = {});

// The files among files whose drive has no trash to take them, and why, for asking the user
// before they are deleted for good.
struct WithoutTrash
{
    QStringList files;
    QString reason; // the first drive's, for the user
};
WithoutTrash filesWithoutTrash(const QStringList &files);

// The plan that copies files into works/PACK below the same sub-folders they have in the
// works folder. A name already in the archive gets a free name, and the archived pages'
// references to such files are rewritten to it; the originals stay untouched.
ChangePlan planArchiveCopy(const QString &worksFolder, const QStringList &files);

// The archive folder of a works folder.
QString archiveFolder(const QString &worksFolder);

} // namespace norvix::housekeeping
