// SPDX-License-Identifier: GPL-3.0-or-later
#include "importing/photofacts.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <exiv2/exiv2.hpp>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace norvix::importing {

namespace {

void initialiseExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Exiv2 writes its warnings about odd files to standard error; a teacher's odd file
        // simply has no date.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

std::optional<QDateTime> exifTime(const Exiv2::ExifData &exif, const char *key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end())
        return std::nullopt;
    // "2026:07:05 14:03:09"; cameras without a clock write zeros or blanks.
    const QString text = QString::fromStdString(it->toString()).trimmed();
    const QDateTime time = QDateTime::fromString(text.left(19), u"yyyy:MM:dd HH:mm:ss"_s);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

QSize shownPictureSize(QImageReader &reader)
{
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        // Some formats tell their size only by decoding; the decoded picture is turned.
        return reader.read().size();
    }
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

std::optional<QSize> shownPictureSize(const QString &path, QString *error)
{
    QImageReader reader(path);
    const QSize size = shownPictureSize(reader);
    if (!size.isValid() || size.isEmpty()) {
        if (error)
            *error =
                QCoreApplication::translate("norvix::importing", "画像の大きさを読めません: %1\n%2")
                    .arg(path, reader.errorString());
        return std::nullopt;
    }
    return size;
}

std::optional<QDateTime> shootingTime(const QString &path)
{
    initialiseExiv2();
    try {
        // Exiv2 0.27 hands the image over in a std::auto_ptr.
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (image.get() == nullptr)
            return std::nullopt;
        image->readMetadata();
        const Exiv2::ExifData &exif = image->exifData();
        if (const auto taken = exifTime(exif, "Exif.Photo.DateTimeOriginal"))
            return taken;
        return exifTime(exif, "Exif.Image.DateTime");
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace norvix::importing
