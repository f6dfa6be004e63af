#pragma once

#include <QByteArray>
#include <QString>

namespace norvix::media {

// What a file holds as a recording.
enum class RecordingContent {
    Sound,   // a WAV file with samples
    NoSound, // a WAV file without samples (the recorder stopped before any came)
    Other,   // no WAV file (an MP3, a file cut short): never taken for an empty recording
};

// Judges by the bytes the data chunk really holds: an empty recording of the recorder
// declares a RIFF size of 0x7FFF0024, and a file may be cut short after its header.
RecordingContent recordingContent(const QString &path);

// The 58-byte PCM WAV file without samples that an outside recorder is given to open
// when the recording does not exist yet.
QByteArray emptyRecordingTemplate();

} // namespace norvix::media
