#pragma once

#include <QString>
#include <QStringList>

namespace norvix::housekeeping {

// The absolute, clean form of a path, as the book's page lists hold it.
QString absoluteCleanPath(const QString &path);

// Whether a file name is a page's ("*.htm*" in any letter case).
bool isPageName(const QString &name);

// The cover and help pages of a folder that exist (_index.html, _index.htm, _help.html in
// any letter case).
QStringList fixedPagesOf(const QString &folder);

// Every page of the works folder and of all its sub-folders (folder links inside it are
// followed once; folders beginning with "." are skipped), sorted by path.
QStringList worksFolderPages(const QString &worksFolder);

} // namespace norvix::housekeeping
