// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

class QObject;
class QPoint;
class QWidget;

namespace norvix::reading {
class SpeechEngine;
class Voices;
} // namespace norvix::reading

namespace norvix::media {

// What the main window asks of the voice notes and sound links (VoiceNotes).
class Sounds
{
public:
    virtual ~Sounds() = default;
    virtual bool record(QWidget *parent, const QString &path, QString *error) = 0;
    virtual void togglePlayback(const QString &path) = 0;
    virtual void playSound(const QString &path) = 0;
    virtual void stop() = 0;
    virtual bool confirmAndDelete(QWidget *parent, const QString &path) = 0;
};

// What the main window asks of the player window (PlayerWindow).
class VideoPlayer
{
public:
    virtual ~VideoPlayer() = default;
    virtual QWidget *asWidget() = 0;
    virtual void openVideo(const QString &path, const QString &caption,
                           const QPoint &clickPoint) = 0;
};

// The code that links Qt Multimedia lives in a module of its own, loaded on the first
// media command, so that a start loads neither Qt Multimedia nor the sound server's
// libraries. What it makes is owned by the parent given.
class MediaModule
{
public:
    virtual ~MediaModule() = default;
    virtual Sounds *makeSounds(QObject *parent) = 0;
    virtual VideoPlayer *makePlayer(QWidget *parent) = 0;
    // Read-aloud's voices played through the sound output (reading::VoiceEngine). Its
    // signals are the module's own copy of SpeechEngine's: connect to them by name.
    virtual reading::SpeechEngine *makeSpeechEngine(const reading::Voices &voices,
                                                    QObject *parent) = 0;
};

// The module's file name, and the places the program looks for it: beside the program
// (a build tree), then the installed private folder relative to the program's folder.
QString mediaModuleFileName();
QStringList mediaModulePlaces(const QString &programFolder);

// A module linked into the program (the tests) first, else the first of places that
// exists; loaded once and kept. Null with a message naming the file and the reason when
// none could be loaded.
MediaModule *loadMediaModule(const QStringList &places, QString *error);

} // namespace norvix::media

#define NORVIX_MEDIA_MODULE_IID "org.example.norvix.MediaModule/2"
Q_DECLARE_INTERFACE(norvix::media::MediaModule, NORVIX_MEDIA_MODULE_IID)
