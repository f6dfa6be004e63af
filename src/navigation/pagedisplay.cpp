/*
 * Works out where a page entry lives, as a web address or a local file, and counts the archived
 * pages for the archive button's caption.
 */
#include "navigation/pagedisplay.h"

#include "navigation/textconversions.h"
#include "platform/files.h"
#include "platform/sjistext.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace norvix::navigation {

PageAddress pageAddressFor(const QString &entry, const QString &levelFolder)
{
    PageAddress a;
    // Tested before the colon, which a web address also contains.
    if (platform::asciiLower(entry).contains(u"http://"_s)) {
        a.web = true;
        a.url = entry;
        a.navigation = QUrl(entry, QUrl::TolerantMode);
        return a;
    }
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
    a.navigation = QUrl::fromLocalFile(a.path);
    return a;
}

int archiveCount(const QString &worksFolder)
{
    const QDir pack(worksFolder + u"/PACK"_s);
    if (!pack.exists())
        return 0;
    int count = 0;
    // Hidden entries and folders count too when their name fits the mask.
    const QStringList names = pack.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names)
        if (platform::matchesPageMask(name, false))
            ++count;
    return count;
}

QString archiveCaption(int count)
{
    return u"書庫"_s + QString::number(count);
}

} // namespace norvix::navigation
