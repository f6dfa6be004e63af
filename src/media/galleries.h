// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The picture galleries of MicroWorlds EX: each gallery folder gets a one-line index of its
// pictures and a sheet of small pictures, which the program's graphics tabs read.
namespace norvix::media {

// The gallery folders below the MicroWorlds EX folder, in the order they are rebuilt.
const QStringList &galleryFolders();

// BuildGalleryIndex: rewrites "index.txt" (the picture names joined by spaces, CR LF) and
// "thumb.bmp" (three pictures a row at a pitch of 70 px, each 36 px high over its name)
// of folder. A missing folder is left alone, an unreadable picture is left out, and a
// folder without pictures gets an empty index and no sheet. The old files are replaced only
// by new ones written whole. False with a message in error when a file cannot be written.
bool BuildGalleryIndex(const QString &folder, QString *error = nullptr);

// RefreshGalleries: BuildGalleryIndex for every gallery folder below microWorldsFolder.
// Returns the messages of the galleries that could not be written.
QStringList RefreshGalleries(const QString &microWorldsFolder);

} // namespace norvix::media
