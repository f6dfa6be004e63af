// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/wavfile.h"

#include "platform/files.h"

#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace norvix::media {

namespace {

// Writes PCM WAV files piece by piece and tells whether an existing WAV file holds any sample
// data. A WavWriter is used in the order open, append, then finish or abandon: open writes a
// header with a length of zero, append adds samples and counts them in m_dataBytes, and finish
// overwrites the header with the real sizes. recordingContent trusts the length in the header, so
// a file that was abandoned counts as having no sound.
quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The 44-byte header of a PCM WAV file with dataBytes of samples.
QByteArray pcmHeader(int sampleRate, int channels, int bitsPerSample, quint32 dataBytes)
{
    QByteArray header(44, '\0');
    char *at = header.data();
    const auto put16 = [&at](quint16 value, int offset) { qToLittleEndian(value, at + offset); };
    const auto put32 = [&at](quint32 value, int offset) { qToLittleEndian(value, at + offset); };
    // Bytes for one sample across all channels: 1 channel at 16 bits gives 2, and at 22050 Hz a
    // byte rate of 44100.
    const int blockAlign = channels * bitsPerSample / 8;
    memcpy(at, "RIFF", 4);
    // Counts everything after the first 8 bytes, padding included: 5 data bytes give 36 + 5 + 1 =
    // 42, while the data chunk's own length stays 5.
    put32(36 + dataBytes + (dataBytes & 1), 4);
    memcpy(at + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(1, 20); // PCM
    put16(quint16(channels), 22);
    put32(quint32(sampleRate), 24);
    put32(quint32(sampleRate * blockAlign), 28);
    put16(quint16(blockAlign), 32);
    put16(quint16(bitsPerSample), 34);
    memcpy(at + 36, "data", 4);
    put32(dataBytes, 40);
    return header;
}

} // namespace

RecordingContent recordingContent(const QString &path)
{
    QFile file(path);
    // A file that is missing or cannot be read is Other, not NoSound, so callers do not mistake it
    // for an empty recording.
    if (!file.open(QIODevice::ReadOnly))
        return RecordingContent::Other;
    const qint64 size = file.size();
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return RecordingContent::Other;
    qint64 at = 12;
    // Walks the chunks, since others may stand before the data. A format chunk of 16 bytes at 12
    // leads to 12 + 8 + 16 = 36.
    while (at + 8 <= size) {
        file.seek(at);
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            break;
        const quint32 length = le32(chunk, 4);
        if (chunk.startsWith("data")) {
            // The length may promise more than the file holds. With the chunk at 36 and a length
            // of 1000, a 44-byte file has 0 bytes present and a 544-byte file has 500.
            const qint64 present = qMin<qint64>(length, size - at - 8);
            return present > 0 ? RecordingContent::Sound : RecordingContent::NoSound;
        }
        // Chunks are padded to an even length.
        at += 8 + qint64(length) + (length & 1);
    }
    return RecordingContent::NoSound;
}

// VoiceNotes::recordOutside fills a newly made file with these bytes before it starts the outside
// recorder.
QByteArray emptyRecordingTemplate()
{
    return QByteArray::fromHex("524946463200000057415645666D74201200000001000100225600002256000001"
                               "00080000006661637404000000000000006461746100000000");
}

WavWriter::WavWriter(int sampleRate, int channels, int bitsPerSample)
    : m_sampleRate(sampleRate), m_channels(channels), m_bitsPerSample(bitsPerSample)
{
}

WavWriter::~WavWriter() = default;

bool WavWriter::open(const QString &path, QString *reason)
{
    m_file.setFileName(path);
    m_dataBytes = 0;
    // Unbuffered because the samples go straight to the descriptor, past QFile.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *reason = m_file.errorString();
        return false;
    }
    // Reserves the first 44 bytes, so samples follow directly. If this write fails the file is
    // still open, and the caller has to abandon it.
    return write(pcmHeader(m_sampleRate, m_channels, m_bitsPerSample, 0), reason);
}

bool WavWriter::write(const QByteArray &bytes, QString *reason)
{
    return platform::writeToDescriptor(m_file.handle(), bytes.constData(), bytes.size(), reason);
}

bool WavWriter::append(const char *samples, qint64 size, QString *reason)
{
    // The sizes in the header hold 32 bits.
    if (m_dataBytes + size > 0xFFFFFFFFLL - 44) {
        *reason = qt_error_string(EFBIG);
        return false;
    }
    if (!platform::writeToDescriptor(m_file.handle(), samples, size, reason))
        return false;
    // Counted only after the whole block was written, so the length never includes a failed write.
    m_dataBytes += size;
    return true;
}

bool WavWriter::finish(QString *reason)
{
    const int fd = m_file.handle();
    const QByteArray header =
        pcmHeader(m_sampleRate, m_channels, m_bitsPerSample, quint32(m_dataBytes));
    // A chunk of odd length is padded to an even one.
    bool ok = !(m_dataBytes & 1) || write(QByteArray(1, '\0'), reason);
    if (ok) {
        // Writes at offset 0 without moving the file position. A short write sets no errno, so it
        // is reported as EIO.
        const ssize_t written = ::pwrite(fd, header.constData(), size_t(header.size()), 0);
        if (written != header.size()) {
            *reason = qt_error_string(written < 0 ? errno : EIO);
            ok = false;
        }
    }
    // Forces the take onto the disk before the caller lets it replace an older recording.
    if (ok && ::fsync(fd) != 0) {
        *reason = qt_error_string(errno);
        ok = false;
    }
    // Closed on failure too, so finish cannot be tried again.
    m_file.close();
    return ok;
}

// Leaves the file on disk with its zero-length header; removing it is up to the caller.
void WavWriter::abandon()
{
    m_file.close();
}

qint64 WavWriter::milliseconds() const
{
    // For 22050 Hz, mono, 16 bits this is 44100, so 66150 bytes make 1500 ms. The zero test below
    // guards the division.
    const qint64 bytesPerSecond = qint64(m_sampleRate) * m_channels * m_bitsPerSample / 8;
    return bytesPerSecond > 0 ? m_dataBytes * 1000 / bytesPerSecond : 0;
}

} // namespace norvix::media
