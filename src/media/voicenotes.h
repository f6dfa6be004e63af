// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/mediamodule.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace norvix::media {

// The voice notes of the pages and the sound links: recording (RecordSound), playing
// and deleting (hSAISEIMouseDown, DeleteRecording). One player serves the recordings and
// the sound links, so every WAV form and MP3 play, without blocking the window.
class VoiceNotes final : public QObject, public Sounds
{
    Q_OBJECT
public:
    explicit VoiceNotes(QObject *parent = nullptr);
    ~VoiceNotes() override;

    // Records into path, shown modally over parent: the program's own recorder window, or
    // the outside recorder when one is set (given the path and waited for, the window
    // disabled meanwhile). False with error when recording cannot happen (no input, the
    // file cannot be made); a cancelled recording is no failure. An existing file stays
    // unless a new recording with sound replaces it (the old one then goes to the trash;
    // where its drive has none, the learner chooses to delete it or keep both).
    bool record(QWidget *parent, const QString &path, QString *error) override;

    // Plays the recording at path, or stops it when it is the one playing.
    void togglePlayback(const QString &path) override;
    // Plays a sound link's file from its start.
    void playSound(const QString &path) override;
    void stop() override;
    // Asks "<path>を削除してもいいですか" and moves the file to the trash on Yes; where its
    // drive has no trash, asks whether to delete it for good instead. True when it went; a
    // failure is shown to the user.
    bool confirmAndDelete(QWidget *parent, const QString &path) override;

    // The input the recorder uses: the sound server's default source.
    static QAudioDevice recordingInput();

    // For tests: the player, made on the first sound.
    QMediaPlayer *player() const { return m_player; }

signals:
    // The player took the file and starts playing.
    void playbackStarted(const QString &path);

private:
    bool recordOutside(QWidget *parent, const QString &command, const QString &path,
                       QString *error);
    void play(const QString &path);

    QPointer<QMediaPlayer> m_player;
    QPointer<QAudioOutput> m_output;
    QString m_playing;
};

} // namespace norvix::media
