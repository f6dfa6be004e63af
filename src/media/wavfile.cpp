/*
 * Tells whether a WAV file holds sound by walking its chunks to the first data chunk, and supplies
 * the sample-free file a new recording starts from. Lengths declared in the file are checked
 * against its real size.
 */
#include "media/wavfile.h"

#include <QFile>
#include <QtEndian>

namespace norvix::media {

namespace {

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

RecordingContent recordingContent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return RecordingContent::Other;
    const qint64 size = file.size();
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return RecordingContent::Other;
    qint64 at = 12;
    while (at + 8 <= size) {
        file.seek(at);
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            break;
        const quint32 length = le32(chunk, 4);
        if (chunk.startsWith("data")) {
            // In a 44-byte file with its data chunk at 36, nothing is left after the chunk header
            // (44 - 36 - 8 = 0), so it is NoSound whatever length is declared.
            const qint64 present = qMin<qint64>(length, size - at - 8);
            return present > 0 ? RecordingContent::Sound : RecordingContent::NoSound;
        }
        // Chunks are padded to an even length.
        at += 8 + qint64(length) + (length & 1);
    }
    return RecordingContent::NoSound;
}

QByteArray emptyRecordingTemplate()
{
    return QByteArray::fromHex("524946463200000057415645666D74201200000001000100225600002256000001"
                               "00080000006661637404000000000000006461746100000000");
}

} // namespace norvix::media
