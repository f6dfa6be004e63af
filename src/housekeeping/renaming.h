// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "housekeeping/filechanges.h"
#include "housekeeping/references.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Renaming files of a textbook without breaking a page: new names for tag order, for
// plain file-name order and for pictures, and the plan that renames the files, keeps each
// page's recording with it and rewrites every reference to them in the works folder.
namespace norvix::housekeeping {

struct FileRename
{
    QString from; // absolute paths
    QString to;
};

// The order prefix numbering gives a name (digits and "_"); empty when it has none.
QString numberedPrefix(const QString &name);

// Whether the menu treats a page as an index page ("index" in its name without extension,
// any letter case); such pages keep their names.
bool isIndexPage(const QString &name);

// The free name for wanted by the rule every copy follows (platform/copynames.h): wanted,
// else wanted with "_002", "_003", … before its extension. taken holds the names in use as
// platform::takenKey gives them.
QString freeName(const QString &wanted, const QSet<QString> &taken);

// TagOrderClick: the pages of folder, in their new order, numbered 1000_, 1010_, …; the
// prefix grows by a digit for the whole folder when the numbers need it, so the names
// still sort. Index pages keep their names (their positions are skipped). Only pages
// whose name changes are listed.
QList<FileRename> tagOrderRenames(const QString &folder, const QStringList &pagesInOrder);

// FileNameOrderClick: the pages of folder lose their numbered prefix.
QList<FileRename> prefixStripRenames(const QString &folder, const QStringList &pages);

// The picture renaming of the file tool: the selected pictures get name + a number, counted
// for each folder and extension from 0. Empty with error set when it cannot be done.
QList<FileRename> pictureRenames(const QStringList &listed, const QStringList &selected,
                                 const QString &name, QString *error);
// Whether a path names a picture (.jpeg, .jpg, .gif, .png in any case).
bool isPicture(const QString &path);

// The step that rewrites page (read as it is now) at writeTo: every found reference gets
// the name newName gives it (nothing: stays). Nothing when no reference changes; error set
// when the page cannot be read or would not be written back as it was read.
using NewReferenceName =
    std::function<std::optional<QString>(const Reference &ref, const QString &writtenName)>;
// worksFolder: the base of the commands that read the works folder (findReferences).
std::optional<FileStep> pageRewrite(const QString &page, const QString &writeTo,
                                    const QString &worksFolder, const NewReferenceName &newName,
                                    QString *error);

// The pages each folder's level will list once files have moved from the keys of newPathOf
// to its values (or been copied there, the sources staying), as GO names are matched
// against them.
class LevelListingsAfter final
{
public:
    explicit LevelListingsAfter(const QHash<QString, QString> &newPathOf, bool sourcesStay = false);
    // Whether the change touches the folder's pages at all.
    bool touches(const QString &folder) const { return m_touched.contains(folder); }
    const QStringList &pagesOf(const QString &folder);

private:
    const QHash<QString, QString> &m_newPathOf;
    bool m_sourcesStay = false;
    QSet<QString> m_touched;
    QHash<QString, QStringList> m_pages;
};

// What GO name must say to pick page among pages (a level's pages, in order): nothing when
// it still does as written. Otherwise the nearest name that does, of those the page
// answers: the ends of its name after a "_" that extend name, its whole name, then shorter
// ends; written as a reference writes it. Empty when no name picks it.
std::optional<QString> goNameFor(const QStringList &pages, const QString &name,
                                 const QString &page);

// The plan for renames in the works folder: the files renamed (through temporary names,
// so names may pass between them), each renamed page's recording with it, and every page
// of the works folder rewritten where a reference resolves to a renamed file (GO names
// only where the new name no longer answers them). usage is the works folder as it is.
ChangePlan planRenames(const QList<FileRename> &renames, const Usage &usage);

} // namespace norvix::housekeeping
