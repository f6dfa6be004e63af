// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace norvix::test {

// A 1 s 440 Hz tone as 16-bit mono PCM WAV.
void writeToneWav(const QString &path);
// The same tone as MP3, through GStreamer's command line; false when that is missing.
bool writeToneMp3(const QString &path);
// A 2 s 320×240 MJPEG video at 30 frames a second whose frame n shows n as eight bars
// (white for a set bit, most significant bit on the left); false without GStreamer.
bool writeNumberedVideo(const QString &path);
// The number a frame of writeNumberedVideo shows.
int frameNumber(const QImage &frame);

// Whether a sound server with an input answers (./dev.sh test starts a private one).
bool soundServerAnswers();

} // namespace norvix::test
