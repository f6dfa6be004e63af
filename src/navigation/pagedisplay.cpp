// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/pagedisplay.h"

#include "navigation/levelstack.h"
#include "navigation/textconversions.h"
#include "platform/files.h"
#include "platform/sjistext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace norvix::navigation {

PageAddress pageAddressFor(const QString &entry, const QString &levelFolder)
{
    PageAddress a;
    // The test ignores letter case and looks at the whole entry, not just its start.
    if (platform::asciiLower(entry).contains(u"http://"_s)) {
        a.web = true;
        a.url = entry;
        a.navigation = QUrl(entry, QUrl::TolerantMode);
        return a;
    }
    // The colon is tested first, so that "file:" addresses and drive paths are not joined to the
    // level folder. The last branch joins without a separator and so needs levelFolder to end with
    // "/".
    if (entry.contains(u':'))
        a.path = UrlToLocalPath(entry);
    else if (entry.startsWith(u'/'))
        a.path = entry;
    else
        a.path = levelFolder + entry;
    a.path.replace(u'\\', u'/');
    // Pages made on Windows name their files in any letter case.
    a.path = platform::resolveIgnoringCase(a.path);
    a.url = u"file://"_s + (a.path.startsWith(u'/') ? QString() : u"/"_s) + a.path;
    // Built from the path and not from the url text, so that a "#" in a file name stays part of
    // the path instead of starting a fragment.
    a.navigation = QUrl::fromLocalFile(a.path);
    return a;
}

namespace {

void collectArchivePages(const QString &folder, const QString &prefix, bool albumMode,
                         QStringList &pages)
{
    // The prefix is the way from PACK down to this folder: a page x.html in PACK/Sub/Deep is
    // listed as "Sub/Deep/x.html".
    for (const QString &page : LevelStack::listPages(folder, albumMode))
        pages.append(prefix + page);
    // Copies keep the sub-folders of the book; links are not followed, so no folder twice.
    QStringList subFolders =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    std::sort(subFolders.begin(), subFolders.end(), platform::listedBefore);
    // Each sub-folder is finished with all its own sub-folders before the next one starts.
    for (const QString &sub : std::as_const(subFolders))
        collectArchivePages(folder + u'/' + sub, prefix + sub + u'/', albumMode, pages);
}

} // namespace

QStringList archivePages(const QString &worksFolder, bool albumMode)
{
    QStringList pages;
    // cleanPath drops a trailing slash, so the works folder may be given with or without one.
    const QString pack = QDir::cleanPath(worksFolder) + u"/PACK"_s;
    // Without a PACK folder the list stays empty and archiveCount gives 0.
    if (QFileInfo(pack).isDir())
        collectArchivePages(pack, QString(), albumMode, pages);
    return pages;
}

int archiveCount(const QString &worksFolder, bool albumMode)
{
    // Walks the folders anew on each call, so the count follows the same page rule as the list.
    return int(archivePages(worksFolder, albumMode).size());
}

QString archiveCaption(int count)
{
    return QCoreApplication::translate("norvix::navigation", "書庫%1").arg(count);
}

} // namespace norvix::navigation
