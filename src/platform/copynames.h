// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The one rule by which every copy the program makes (imported files and their pages,
// archive copies, pictures and projects put into a page, files renamed into a taken name)
// finds a free name:
//
//   wanted name      "メモ.html"          while neither it nor a numbered form is taken
//   then             "メモ_002.html", "メモ_003.html", … "メモ_999.html"
//   then             "メモ_999_1000.html" … "メモ_999_9999.html", "メモ_999_9999_10000.html" …
//
// The number is one past the highest number of the name already taken, never a gap left
// by a deleted copy, so the copies sort in the order they were made under the order of
// the tags (names compared ignoring case): "." sorts before "_" (the wanted name first),
// numbers of one width sort as numbers, and each wider tier begins with the last name of
// the tier before it. Names made by earlier versions ("メモ-2.html", "メモ1.html",
// "メモ12.html") stay as they are and count as other names.
namespace norvix::platform {

// The key of a name in a taken set: names differing only in letter case are one name.
QString takenKey(const QString &name);
// The keys of every entry of folder (files, folders, links, hidden entries).
QSet<QString> takenNamesIn(const QString &folder);

// "_002" for 2, "_999_1000" for 1000, …; n from 2 up.
QString copySuffix(qint64 n);

// The free stem for stem followed by each of extensions (a file and its page go in under
// one stem): stem itself, or stem + copySuffix(n) for n one past every number taken by
// stem with any of the extensions.
QString freeCopyStem(const QString &stem, const QStringList &extensions,
                     const QSet<QString> &taken);
// The free name for wanted, its extension (from the last "." after the first character)
// kept at its end.
QString freeCopyName(const QString &wanted, const QSet<QString> &taken);

// The full path of the free name for wanted in folder as it is now.
QString freeCopyPath(const QString &folder, const QString &wanted);

} // namespace norvix::platform
