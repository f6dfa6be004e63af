// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// ImportFiles: the files handed over by a drop, a paste, the command line or the album
// start become pages of a folder. Each picture, project or document is copied in under
// its date stamp (a photo's: when it was taken) and gets a small page beside it; anything
// else is copied under its own name. Nothing in the folder is ever replaced: a name that
// is taken gives way to the next free one by the rule of every copy ("_002", "_003", …
// before the extension; platform/copynames.h), so files of one second sort in the order
// they were handed over.
namespace norvix::importing {

// Unshowable: a picture format the engine cannot show (a phone's HEIC); refused.
enum class FileKind { Project, Photo, Picture, Document, Unshowable, Other };
// By the extension in lower case with its dot (".jpg").
FileKind kindOfExtension(const QString &extension);

struct ImportSettings
{
    QString targetFolder;
    // Drop, paste and batch copy the files in; the album start makes pages for the files
    // where they lie, and only where a page is missing.
    bool copying = true;
    // Which names the album start converts; every name when empty.
    std::function<bool(const QString &name)> accept;
    QString pluginAddress; // the MicroWorlds plug-in page, for project pages
    // Told before each entry of the hand-over list (its index, 0 bytes) and while its file is
    // copied (the bytes copied so far, a folder's files counted together). Returning false
    // stops the import there: the file being copied is left out (nothing of it stays) and no
    // further entry goes in; ImportReport::stopped says so.
    std::function<bool(int entry, qint64 bytes)> watch;
};

// What became of one handed-over file.
struct ImportedFile
{
    QString source;
    QString file; // the file in the folder; the source itself without copying
    QString page; // the page written beside it; empty when none was written
    // The file's own name (or its stamp) was taken in the folder before this hand-over: it
    // went in under a free one. Files of one hand-over numbered among themselves are not.
    bool renamed = false;
    QString error; // empty when the file went in as it should
};

struct ImportReport
{
    std::vector<ImportedFile> files;
    bool stopped = false; // watch stopped it: the entries after the last here were not taken

    bool succeeded() const;
    // One line per file that failed, with the reason.
    QStringList failures() const;
    // One line per file copied under another name than its own.
    QStringList renamings() const;
    // The files that went in, by their names in the folder.
    QStringList done() const;
    // The files and folders that went in without a page of their own (sounds, folders,
    // anything of no page kind), by their names in the folder; folders end in "/".
    QStringList copiedWithoutPage() const;
};

// Called after each file with the count done so far and the whole count, so a window can
// show progress and keep painting.
using ImportProgress = std::function<void(int done, int total)>;

// Converts the entries of handOver (full paths) into pages of settings.targetFolder and
// empties handOver, whatever happened: the next drop never converts these again. A file
// that fails is reported and the others go on.
ImportReport ImportFiles(QStringList &handOver, const ImportSettings &settings,
                         const ImportProgress &progress = {});

// The pictures of folder the album start makes pages for ("*.jpg", "*.jpeg", any case).
QStringList albumPictures(const QString &folder);

} // namespace norvix::importing
