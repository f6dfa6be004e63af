// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace norvix::media {

// What a file holds as a recording.
enum class RecordingContent {
    Sound,   // a WAV file with samples
    NoSound, // a WAV file without samples (the recorder stopped before any came)
    Other,   // no WAV file (an MP3, a file cut short): never taken for an empty recording
};

// Judges by the bytes the data chunk really holds: an unfinished recording of a recorder
// may declare a RIFF size of 0x7FFF0024, and a file may be cut short after its header.
RecordingContent recordingContent(const QString &path);

// The 58-byte PCM WAV file without samples that an outside recorder is given to open
// when the recording does not exist yet.
QByteArray emptyRecordingTemplate();

// A PCM WAV file written while the samples come. The header's sizes stay 0 until finish()
// sets them, so a file left by a crash holds no sound as far as recordingContent is told.
// Errors name the system's reason; after one, the file is only to be thrown away.
class WavWriter final
{
public:
    WavWriter(int sampleRate, int channels, int bitsPerSample);
    ~WavWriter();
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    // Empties path and writes the header.
    bool open(const QString &path, QString *reason);
    bool append(const char *samples, qint64 size, QString *reason);
    // Sets the sizes in the header, syncs the file to the disk and closes it.
    bool finish(QString *reason);
    // Closes without finishing (the take is thrown away).
    void abandon();

    bool isOpen() const { return m_file.isOpen(); }
    qint64 dataBytes() const { return m_dataBytes; }
    // The length of the samples written so far.
    qint64 milliseconds() const;

private:
    bool write(const QByteArray &bytes, QString *reason);

    int m_sampleRate;
    int m_channels;
    int m_bitsPerSample;
    QFile m_file;
    qint64 m_dataBytes = 0;
};

} // namespace norvix::media
