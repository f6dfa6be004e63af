// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QImage;

namespace norvix::test {

// A JPEG file's bytes with an EXIF block as cameras write it, inserted after the start
// marker: the orientation (1–8; 0 leaves it out), DateTime and the Exif sub-IFD's
// DateTimeOriginal ("2026:07:05 14:03:09"; empty leaves each out).
QByteArray withExif(const QByteArray &jpeg, int orientation, const QByteArray &dateTimeOriginal,
                    const QByteArray &dateTime = {});

// stored saved as a JPEG with that EXIF block: a photo as a phone or camera writes it.
QByteArray photoJpeg(const QImage &stored, int orientation, const QByteArray &dateTimeOriginal,
                     const QByteArray &dateTime = {});

} // namespace norvix::test
