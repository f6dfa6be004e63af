// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/exifjpeg.h"

#include <QBuffer>
#include <QImage>

#include <QtEndian>

#include <vector>

namespace norvix::test {

namespace {

// A little-endian TIFF structure: IFD0 and, for DateTimeOriginal, the Exif IFD.
class Tiff
{
public:
    // text is used for type 2 alone; the other types take value.
    struct Entry
    {
        quint16 tag;
        quint16 type; // 2 ASCII, 3 SHORT, 4 LONG
        QByteArray text;
        quint32 value = 0;
    };

    // Offsets in the result count from its first byte. The order is header, IFD0 with its texts,
    // then the Exif IFD with its texts.
    static QByteArray build(const std::vector<Entry> &ifd0, const std::vector<Entry> &exif)
    {
        // The length is explicit because the last of the four bytes is a NUL.
        QByteArray out("II\x2a\x00", 4);
        put32(out, 8);
        std::vector<Entry> first = ifd0;
        // Goes last for two reasons: writeIfd() returns the position of the last LONG, and TIFF
        // wants tags in ascending order.
        if (!exif.empty())
            first.push_back({0x8769, 4, {}, 0}); // patched below
        const qsizetype exifPointer = writeIfd(out, first);
        if (!exif.empty()) {
            // The Exif IFD starts where out now ends. With an orientation and no dateTime, IFD0
            // fills bytes 8 to 37, so 38 is written at byte 30.
            qToLittleEndian<quint32>(quint32(out.size()), out.data() + exifPointer);
            writeIfd(out, exif);
        }
        return out;
    }

private:
    static void put16(QByteArray &out, quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
    static void put32(QByteArray &out, quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    // Writes the IFD at the end of out, its texts after it; returns where the last LONG
    // entry's value lies (the Exif IFD pointer), or -1.
    static qsizetype writeIfd(QByteArray &out, const std::vector<Entry> &entries)
    {
        const quint32 start = quint32(out.size());
        // The texts start after the entry count (2 bytes), 12 bytes per entry and the next-IFD
        // offset (4): one entry at 38 puts them at 56.
        quint32 data = start + 2 + 12 * quint32(entries.size()) + 4;
        QByteArray texts;
        qsizetype pointer = -1;
        put16(out, quint16(entries.size()));
        for (const Entry &e : entries) {
            put16(out, e.tag);
            put16(out, e.type);
            if (e.type == 2) {
                // An ASCII count includes the closing NUL, so 19 characters count as 20.
                const QByteArray text = e.text + '\0';
                put32(out, quint32(text.size()));
                put32(out, data + quint32(texts.size()));
                texts += text;
            } else if (e.type == 3) {
                put32(out, 1);
                // A SHORT sits in the first two bytes of the four-byte value field; the zeros fill
                // it up.
                put16(out, quint16(e.value));
                put16(out, 0);
            } else {
                put32(out, 1);
                // Taken before the value is appended, so it points at the value's first byte.
                pointer = out.size();
                put32(out, e.value);
            }
        }
        // No further IFD follows. These four bytes are already counted in data.
        put32(out, 0);
        out += texts;
        return pointer;
    }
};

} // namespace

// jpeg must begin with its two-byte SOI marker. An orientation of 0 or less, or an empty date,
// leaves that tag out.
QByteArray withExif(const QByteArray &jpeg, int orientation, const QByteArray &dateTimeOriginal,
                    const QByteArray &dateTime)
{
    std::vector<Tiff::Entry> ifd0;
    if (orientation > 0)
        ifd0.push_back({0x0112, 3, {}, quint32(orientation)});
    if (!dateTime.isEmpty())
        ifd0.push_back({0x0132, 2, dateTime});
    std::vector<Tiff::Entry> exif;
    if (!dateTimeOriginal.isEmpty())
        exif.push_back({0x9003, 2, dateTimeOriginal});
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + Tiff::build(ifd0, exif);
    QByteArray segment("\xff\xe1", 2);
    // The length is big-endian, unlike the TIFF data, and counts its own two bytes but not the
    // marker: 82 bytes of content give 00 54.
    segment.append(char((app1.size() + 2) >> 8)).append(char((app1.size() + 2) & 0xff));
    segment += app1;
    // After SOI, before the JFIF APP0 Qt writes: EXIF readers look at the first APP1.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray photoJpeg(const QImage &stored, int orientation, const QByteArray &dateTimeOriginal,
                     const QByteArray &dateTime)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // An empty result tells the caller that encoding failed, instead of an Exif segment without an
    // image.
    if (!stored.save(&buffer, "JPEG"))
        return {};
    // The pixels stay as stored; orientation is only recorded in the tag.
    return withExif(jpeg, orientation, dateTimeOriginal, dateTime);
}

} // namespace norvix::test
