// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

#include <optional>

class QImageReader;

// What a picture file says about itself besides its pixels: the turn its camera recorded
// (a phone stores a portrait photo landscape and marks it "rotate 90°"; browsers show it
// upright) and when it was taken.
namespace norvix::importing {

// The size the picture is shown at: its stored size, turned where its orientation says so.
// Read from the header where the format allows; invalid when the picture cannot be read.
QSize shownPictureSize(QImageReader &reader);
// The same for a file; error set (with the reader's reason) when it cannot be read.
std::optional<QSize> shownPictureSize(const QString &path, QString *error);

// When the picture was taken: its EXIF DateTimeOriginal, else its DateTime, as the
// camera's local time. Nothing when the file holds neither or is no picture.
std::optional<QDateTime> shootingTime(const QString &path);

} // namespace norvix::importing
