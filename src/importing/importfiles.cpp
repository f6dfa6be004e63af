// SPDX-License-Identifier: GPL-3.0-or-later
#include "importing/importfiles.h"

#include "authoring/editortags.h"
#include "importing/generatedpages.h"
#include "importing/photofacts.h"
#include "platform/copynames.h"
#include "platform/files.h"
#include "platform/sjistext.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace norvix::importing {

namespace {

// Takes handed-over files into a folder and writes the small pages that show or link them.
// ImportFiles goes through the list one entry at a time: describe turns a path into an Entry,
// importOther copies what gets no page, and importWithPage handles the rest. One FolderNames is
// passed along, so it has to be filled before the first entry and told of the names that each one
// leaves in the folder. The outcome of an entry lands in an ImportedFile, from which the methods
// of ImportReport draw their lists.
bool taken(const QString &folder, const QString &name)
{
    return !platform::findEntryIgnoringCase(folder, name).isEmpty();
}

// The names of the target folder while one hand-over goes in: as it was before, and with
// what went in since, so that the files of one drop take the numbers of the free-name rule
// in their order and only a name taken before counts as a renaming.
struct FolderNames
{
    // Stays as it was at the start, while now begins as its copy and only grows. Both start empty
    // when nothing is copied.
    QSet<QString> before;
    QSet<QString> now;

    // The stem the file (and its page) go in under; renamed when it is not the wanted one
    // because of a file that was there before.
    QString freeStem(const QString &wanted, const QStringList &extensions, bool *renamed) const
    {
        *renamed = platform::freeCopyStem(wanted, extensions, before) != wanted;
        // Two files with the same stamp dropped into an empty folder: the second gets "_002" from
        // now, but renamed stays false because before has the stamp free. Had the stamp been there
        // earlier, the first would get "_002" and renamed would be true.
        return platform::freeCopyStem(wanted, extensions, now);
    }
    void add(const QString &name) { now.insert(platform::takenKey(name)); }
};

QString pageExtension(FileKind kind)
{
    return kind == FileKind::Project || kind == FileKind::Picture ? u".HTML"_s : u".html"_s;
}

// The files of a folder with its sub-folders; links are not followed, so a link back up
// cannot copy without end.
bool copyFolderTree(const QString &source, const QString &target, QString *error,
                    const platform::CopyProgress &progress)
{
    // Checked before any folder is made: a target inside the source would be met by the walk below
    // and copied into itself.
    if (platform::liesInside(target, source) ||
        platform::resolvedPath(target) == platform::resolvedPath(source)) {
        *error = QCoreApplication::translate("norvix::importing",
                                             "フォルダをそれ自身の中にはコピーできません: %1")
                     .arg(source);
        return false;
    }
    if (!QDir().mkpath(target)) {
        *error = QCoreApplication::translate("norvix::importing", "フォルダを作れません: %1")
                     .arg(target);
        return false;
    }
    // Folders are listed as entries of their own, so empty ones are copied too; without Hidden,
    // dot files would be left behind.
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir from(source);
    qint64 before = 0; // the bytes of the files copied already
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (entry.isSymLink())
            continue;
        const QString to = QDir(target).filePath(from.relativeFilePath(entry.filePath()));
        if (entry.isDir()) {
            if (!QDir().mkpath(to)) {
                *error =
                    QCoreApplication::translate("norvix::importing", "フォルダを作れません: %1")
                        .arg(to);
                return false;
            }
        } else if (!platform::copyFile(entry.filePath(), to, error,
                                       [&progress, before](qint64 bytes) {
                                           // before is the sum of the finished files: with 300
                                           // bytes done and 50 of this file, progress hears 350.
                                           // Without a progress function the copy always goes on.
                                           return !progress || progress(before + bytes);
                                       })) {
            return false;
        } else {
            before += entry.size();
        }
    }
    return true;
}

// What describe finds out about a source before anything is copied. When problem is set, dates,
// title and heading stay empty.
struct Entry
{
    QString source;
    QString problem; // why a file of this kind is not taken in; empty when it is
    QString name;
    QString extension; // lower case, with its dot
    FileKind kind = FileKind::Other;
    DateTexts dates;
    QString title;
    QString heading;
};

Entry describe(const QString &source)
{
    Entry e;
    e.source = source;
    const QFileInfo info(source);
    e.name = info.fileName();
    e.extension = platform::asciiLower(platform::fileExtension(e.name));
    // A folder named "trip.jpg" must not be taken for a photo; as Other it is copied as a whole
    // tree.
    e.kind = info.isDir() ? FileKind::Other : kindOfExtension(e.extension);
    if (e.kind == FileKind::Unshowable) {
        e.problem = QCoreApplication::translate(
                        "norvix::importing",
                        "この形式（%1）の画像はページに表示できないため、取り込みませんでした。"
                        "JPEG などに変換してから取り込んでください。")
                        .arg(e.extension.mid(1).toUpper());
        return e;
    }
    // A photo is dated when it was taken; a copy off a phone has the time of the copy.
    std::optional<QDateTime> time;
    // Only the two picture kinds are asked for a shooting time. Where none is found, and for all
    // other kinds, the last-write time serves.
    if (e.kind == FileKind::Photo || e.kind == FileKind::Picture)
        time = shootingTime(source);
    e.dates = dateTextsFor(time.value_or(info.lastModified()));
    if (isDoubleByteName(e.name)) {
        // The lower-case extension is used for its length alone: "写真.JPG" loses its last four
        // characters and leaves "写真".
        e.title = e.name.left(e.name.size() - e.extension.size());
        e.heading = e.title;
    } else {
        e.title = e.dates.shortDate;
        e.heading = e.dates.longDate;
    }
    return e;
}

// An empty result means that no page can be made. importWithPage treats it as a failure, so a new
// kind that gets a page needs its own case here, with error set where it can fail.
QString pageText(const Entry &e, const QString &fileName, QSize photoSize,
                 const QString &pluginAddress, QString *error)
{
    switch (e.kind) {
    case FileKind::Photo:
        return picturePageText(e.title, e.heading, fileName, QString::number(photoSize.width()),
                               QString::number(photoSize.height()));
    case FileKind::Picture:
        return picturePageText(e.title, e.heading, fileName, QString(), QString());
    case FileKind::Document:
        return linkPageText(e.title, e.heading, fileName);
    case FileKind::Project: {
        QFile file(e.source);
        if (!file.open(QIODevice::ReadOnly)) {
            *error =
                QCoreApplication::translate("norvix::importing", "作品ファイルを読み込めません: %1")
                    .arg(e.source);
            return QString();
        }
        // A header that gives no size does not stop the import: a default-made ProjectSize stands
        // in and the page is still written.
        const auto size =
            authoring::projectSizeFromHeader(file.read(46)).value_or(authoring::ProjectSize{});
        return projectPageText(e.title, e.heading, fileName, size.width, size.height,
                               pluginAddress);
    }
    case FileKind::Other:
    case FileKind::Unshowable:
        break;
    }
    return QString();
}

void importOther(const Entry &e, const QString &folder, FolderNames &names, ImportedFile &result,
                 const platform::CopyProgress &progress)
{
    // Under its own name, or the next free one: "notes.html" → "notes_002.html".
    const QString suffix =
        QFileInfo(e.source).isDir() ? QString() : platform::fileExtension(e.name);
    // A folder has an empty suffix, so its whole name is the base: "trip.2024" gives way to
    // "trip.2024_002" and is not split at the dot.
    const QString base = e.name.left(e.name.size() - suffix.size());
    const QString freeBase = names.freeStem(base, {suffix}, &result.renamed);
    result.file = QDir(folder).filePath(freeBase + suffix);
    QString error;
    const bool isFolder = QFileInfo(e.source).isDir();
    const bool copied = isFolder ? copyFolderTree(e.source, result.file, &error, progress)
                                 : platform::copyFile(e.source, result.file, &error, progress);
    // The folder's name was free: what the failed copy made of it goes.
    if (!copied && isFolder && !platform::resolvedPath(result.file).isEmpty())
        QDir(result.file).removeRecursively();
    // After a failed copy the name is still entered if something was left under it, so that a
    // later file of this hand-over does not aim at the remains.
    if (copied || QFileInfo::exists(result.file))
        names.add(freeBase + suffix);
    if (!copied) {
        result.error = error;
        result.file.clear();
    }
}

// The order matters: names are chosen, the whole page text is built, the file is copied, and the
// page is written last. A photo without a readable size or a project that cannot be opened thus
// fails before anything of it reaches the folder.
void importWithPage(const Entry &e, const ImportSettings &settings, const QString &folder,
                    FolderNames &names, ImportedFile &result,
                    const platform::CopyProgress &progress)
{
    const QString pageExt = pageExtension(e.kind);
    QString fileName;
    QString pagePath;
    if (settings.copying) {
        // A file out of a browser's cache keeps its name; every other one is named by its
        // stamp. Either way the file and its page need a base name free for both.
        const bool fromCache = platform::asciiLower(e.source).contains(u"temporary internet"_s);
        const QString wanted =
            fromCache ? e.name.left(e.name.size() - e.extension.size()) : e.dates.stamp;
        // A cached file keeps the case of its extension, while a stamped one gets the lower-case
        // form, so "IMG.JPG" goes in as its stamp with ".jpg".
        const QString fileExt = fromCache ? e.name.right(e.extension.size()) : e.extension;
        // Both extensions are tried together. If the stamp is free with ".jpg" but taken with
        // ".html", file and page move on to the next number together and keep one base name.
        const QString base = names.freeStem(wanted, {fileExt, pageExt}, &result.renamed);
        fileName = base + fileExt;
        result.file = QDir(folder).filePath(fileName);
        pagePath = QDir(folder).filePath(base + pageExt);
    } else {
        result.file = e.source;
        fileName = e.name;
        const QString base = e.name.left(e.name.size() - e.extension.size());
        // The search ignores case, so an existing "PHOTO.HTML" counts as the page of "photo.jpg".
        if (taken(folder, base + pageExt))
            return; // its page is there already and stays as it is
        pagePath = QDir(folder).filePath(base + pageExt);
    }

    QString error;
    QSize photoSize;
    if (e.kind == FileKind::Photo) {
        // Measured on the source, since the copy does not exist yet.
        const auto size = shownPictureSize(e.source, &error);
        if (!size) {
            result.error = error;
            result.file.clear();
            return;
        }
        photoSize = photoPageSize(*size);
    }
    const QString text = pageText(e, fileName, photoSize, settings.pluginAddress, &error);
    if (text.isEmpty()) {
        result.error = error;
        result.file.clear();
        return;
    }
    // A copy stopped by progress ends here as well, and no page is written for it.
    if (settings.copying && !platform::copyFile(e.source, result.file, &error, progress)) {
        result.error = error;
        result.file.clear();
        return;
    }
    if (!platform::writeTextFile(pagePath, text, platform::TextEncoding::ShiftJis, &error)) {
        // The file and its page go in together or not at all.
        if (settings.copying && !QFile::remove(result.file)) {
            error += QCoreApplication::translate("norvix::importing",
                                                 "\nコピーしたファイルを消せませんでした: %1")
                         .arg(result.file);
            // The copy is still in the folder, so its name has to count as taken, and result.file
            // goes on pointing at it.
            names.add(fileName);
        } else if (settings.copying) {
            // Cleared only when copying; otherwise file is the user's own source, which is still
            // where it was.
            result.file.clear();
        }
        result.error = error;
        return;
    }
    result.page = pagePath;
    // Entered only now that both are in the folder: an entry that failed cleanly uses up no
    // number.
    names.add(fileName);
    names.add(QFileInfo(pagePath).fileName());
}

} // namespace

// The comparison is exact, so ".JPG" would come out as Other; callers lower the case first. No
// extension stands in two lists, so the order of the tests does not matter.
FileKind kindOfExtension(const QString &extension)
{
    static const QStringList projects{u".mw2"_s, u".mwx"_s};
    static const QStringList photos{u".jpeg"_s, u".jpg"_s};
    static const QStringList pictures{u".gif"_s, u".png"_s,  u".wmf"_s,  u".emf"_s,
                                      u".tif"_s, u".tiff"_s, u".fpx"_s,  u".pcd"_s,
                                      u".mif"_s, u".dcm"_s,  u".webp"_s, u".svg"_s};
    static const QStringList documents{u".pdf"_s, u".avi"_s, u".wmv"_s, u".mpg"_s,
                                       u".mp4"_s, u".mov"_s, u".txt"_s, u".doc"_s,
                                       u".xls"_s, u".jtd"_s, u".jtdc"_s};
    // Phones' own picture format: the engine shows none of it.
    static const QStringList unshowable{u".heic"_s, u".heif"_s};
    if (projects.contains(extension))
        return FileKind::Project;
    if (photos.contains(extension))
        return FileKind::Photo;
    if (pictures.contains(extension))
        return FileKind::Picture;
    if (documents.contains(extension))
        return FileKind::Document;
    if (unshowable.contains(extension))
        return FileKind::Unshowable;
    return FileKind::Other;
}

// True for an empty report, and stopped is not looked at: a run halted between two entries can
// still succeed, so callers ask for stopped separately.
bool ImportReport::succeeded() const
{
    return std::all_of(files.begin(), files.end(),
                       [](const ImportedFile &f) { return f.error.isEmpty(); });
}

QStringList ImportReport::failures() const
{
    QStringList lines;
    for (const ImportedFile &f : files)
        if (!f.error.isEmpty())
            lines << u"%1: %2"_s.arg(QFileInfo(f.source).fileName(), f.error);
    return lines;
}

QStringList ImportReport::renamings() const
{
    QStringList lines;
    // For a stamped file the left side is its original name, not the stamp that was taken.
    for (const ImportedFile &f : files)
        if (f.error.isEmpty() && f.renamed)
            lines << u"%1 → %2"_s.arg(QFileInfo(f.source).fileName(), QFileInfo(f.file).fileName());
    return lines;
}

QStringList ImportReport::done() const
{
    QStringList names;
    // An entry of kind Other met without copying has neither an error nor a file, hence the second
    // test.
    for (const ImportedFile &f : files)
        if (f.error.isEmpty() && !f.file.isEmpty())
            names << QFileInfo(f.file).fileName();
    return names;
}

QStringList ImportReport::copiedWithoutPage() const
{
    QStringList names;
    for (const ImportedFile &f : files) {
        if (!f.error.isEmpty() || !f.page.isEmpty() || f.file.isEmpty())
            continue;
        const QFileInfo info(f.file);
        // isDir follows links, so isSymLink is asked too: a link to a folder is listed without the
        // slash.
        names << (info.isDir() && !info.isSymLink() ? info.fileName() + u'/' : info.fileName());
    }
    return names;
}

ImportReport ImportFiles(QStringList &handOver, const ImportSettings &settings,
                         const ImportProgress &progress)
{
    // The list is emptied before any work starts, and entries holds the paths from here on. No way
    // out of the function can leave old entries behind, and a callback that fills handOver again
    // does not disturb this run.
    const QStringList entries = std::exchange(handOver, {});
    ImportReport report;
    const QString folder = QDir::cleanPath(settings.targetFolder);
    if (settings.copying)
        QDir().mkpath(folder);
    FolderNames names;
    if (settings.copying) {
        // The folder is listed once; names that come in later reach now through add, not through a
        // second listing.
        names.before = platform::takenNamesIn(folder);
        names.now = names.before;
    }
    int count = 0;
    for (int index = 0; index < entries.size(); ++index) {
        const QString &entry = entries.at(index);
        // A full path stays as it is; a bare name is looked for in the target folder.
        const QString source = QDir(folder).absoluteFilePath(entry);
        // A name that accept turns down leaves no entry in the report.
        if (!settings.copying && settings.accept && !settings.accept(QFileInfo(source).fileName()))
            continue;
        // A stop here comes before an ImportedFile exists, so this entry is missing from the
        // report, whereas a stop during a copy still reports its file.
        if (settings.watch && !settings.watch(index, 0)) {
            report.stopped = true;
            break;
        }
        // Notes the stop in the report before returning false, because the copy functions hand
        // back a plain failure. This is how the loop tells a stop from a copy that failed by
        // itself. It is used within this round only, so the references it holds stay valid.
        const platform::CopyProgress copying = [&settings, &report, index](qint64 bytes) {
            if (!settings.watch || settings.watch(index, bytes))
                return true;
            report.stopped = true;
            return false;
        };
        ImportedFile result;
        result.source = source;
        if (!QFileInfo::exists(source)) {
            result.error =
                QCoreApplication::translate("norvix::importing", "ファイルがありません: %1")
                    .arg(source);
        } else {
            const Entry e = describe(source);
            if (!e.problem.isEmpty()) {
                result.error = e.problem;
            } else if (e.kind == FileKind::Other) {
                // Without copying there is nothing to do for this kind; the result then holds just
                // its source.
                if (settings.copying)
                    importOther(e, folder, names, result, copying);
            } else {
                importWithPage(e, settings, folder, names, result, copying);
            }
        }
        // Stored before stopped is checked, so the file whose copy was halted is the last one in
        // the report.
        report.files.push_back(std::move(result));
        if (report.stopped)
            break;
        if (progress)
            progress(++count, int(entries.size()));
    }
    return report;
}

QStringList albumPictures(const QString &folder)
{
    return platform::listFiles(folder, [](const QString &name) {
        // kindOfExtension knows lower case only, so without asciiLower "DSC01.JPG" would be
        // missed.
        const FileKind kind = kindOfExtension(platform::asciiLower(platform::fileExtension(name)));
        return kind == FileKind::Photo;
    });
}

} // namespace norvix::importing
