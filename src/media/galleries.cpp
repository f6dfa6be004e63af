// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/galleries.h"

#include "platform/files.h"
#include "platform/textcodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace norvix::media {

namespace {

// Rebuilds two files in each gallery folder: a text index of picture names and one bitmap showing
// the pictures in small. RefreshGalleries walks the fixed folder list and collects messages, so
// one failing gallery does not stop the others. BuildGalleryIndex decodes the pictures into two
// parallel lists, and both files are made from these, so a name's place in the index matches its
// cell on the sheet. The index is written first; a failure there leaves the sheet untouched.
constexpr int sheetWidth = 223;
constexpr int rowHeight = 73;
constexpr int pitch = 70;
constexpr int pictureHeight = 36;

// Only a first sieve by name; whether the content is a picture shows when BuildGalleryIndex
// decodes it.
bool isGalleryPicture(const QString &name)
{
    const QString extension = platform::fileExtension(name).toLower();
    return extension == u".jpg"_s || extension == u".jpeg"_s || extension == u".bmp"_s;
}

// Needs at least one picture, a name for each, and no picture of height 0, since the height is a
// divisor below.
QImage drawSheet(const QList<QImage> &pictures, const QStringList &names)
{
    // Adding 2 before dividing rounds the rows up: 4 pictures give 2 rows, a sheet 146 px high.
    QImage sheet(sheetWidth, int((pictures.size() + 2) / 3) * rowHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int k = 0; k < pictures.size(); ++k) {
        // Picture 4 falls in column 1 of row 1: x is 16 + 70 = 86 and y is 70, so it is drawn from
        // 82 down and its label from 124.
        const int x = 16 + pitch * (k % 3);
        const int y = pitch * (k / 3);
        const QImage &picture = pictures.at(k);
        // The width follows the picture's ratio: 640x480 becomes 48x36.
        const int width = picture.width() * pictureHeight / picture.height();
        painter.drawImage(
            QRect(x, 12 + y, width, pictureHeight),
            picture.scaled(width, pictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        const QRect label(x, 54 + y, 50, 10);
        painter.save();
        // Cuts a long name at 50 px, before the next column. save and restore keep this clip from
        // hiding the pictures drawn after it.
        painter.setClipRect(label);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                         QFileInfo(names.at(k)).completeBaseName());
        painter.restore();
    }
    return sheet;
}

} // namespace

const QStringList &galleryFolders()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList folders{u"Graphics/Button"_s, u"Graphics/Illustrations"_s,
                                     u"Graphics/Landscape1"_s, u"Graphics/Landscape2"_s,
                                     u"Graphics/Shape"_s};
    return folders;
}

bool BuildGalleryIndex(const QString &folder, QString *error)
{
    if (!QFileInfo(folder).isDir())
        return true;
    QStringList names;
    QList<QImage> pictures;
    const QString base = platform::withTrailingSeparator(folder);
    for (const QString &name : platform::listFiles(folder, isGalleryPicture)) {
        QImageReader reader(base + name);
        // The extension may not tell the truth about a teacher's file.
        reader.setDecideFormatFromContent(true);
        const QImage picture = reader.read();
        // The height test protects the division in drawSheet.
        if (picture.isNull() || picture.height() == 0)
            continue;
        names.append(name);
        pictures.append(picture);
    }
    if (!platform::writeFileAtomically(
            base + u"index.txt"_s,
            platform::encodeText(names.join(u' ') + u"\r\n"_s, platform::TextEncoding::ShiftJis),
            error))
        return false;
    const QString sheetPath = base + u"thumb.bmp"_s;
    if (pictures.isEmpty()) {
        // A sheet of no rows is no picture; an old one would show pictures that are gone.
        if (QFileInfo::exists(sheetPath) && !QFile::remove(sheetPath)) {
            if (error)
                *error =
                    QCoreApplication::translate("norvix::media", "古い一覧画像を消せません。\n") +
                    sheetPath;
            return false;
        }
        return true;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a failed encoding leaves the old sheet on disk.
    if (!drawSheet(pictures, names).save(&buffer, "BMP")) {
        if (error)
            *error = QCoreApplication::translate("norvix::media", "一覧画像を作れません。\n") +
                     sheetPath;
        return false;
    }
    return platform::writeFileAtomically(sheetPath, bytes, error);
}

QStringList RefreshGalleries(const QString &microWorldsFolder)
{
    QStringList problems;
    const QString base = platform::withTrailingSeparator(microWorldsFolder);
    for (const QString &gallery : galleryFolders()) {
        QString error;
        if (!BuildGalleryIndex(platform::resolveIgnoringCase(base + gallery), &error))
            problems.append(error);
    }
    return problems;
}

} // namespace norvix::media
