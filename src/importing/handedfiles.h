// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QImage;
class QMimeData;

// The files a drop or the clipboard hands the program.
namespace norvix::importing {

struct HandedFiles
{
    QStringList files;   // local files and folders, as full paths, in the order given
    QStringList refused; // what is no local file: web addresses, other schemes
};

// The files of a drop or a paste: the file managers' copy form
// (x-special/gnome-copied-files: "copy" or "cut", then one address a line) or a URI list.
// The URI list's comment lines are no files.
HandedFiles handedFiles(const QMimeData &data);

// A picture from the clipboard (a screenshot) as a PNG file in folder, last written at time,
// so that it gets its stamp from the moment it was pasted. Empty when it cannot be written.
QString writeClipboardPicture(const QImage &picture, const QString &folder, const QDateTime &time,
                              QString *error);

} // namespace norvix::importing
