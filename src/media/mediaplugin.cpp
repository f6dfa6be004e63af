// SPDX-License-Identifier: GPL-3.0-or-later
// The media module's entry: the program loads it on its first media command.
#include "media/mediamodule.h"
#include "media/playerwindow.h"
#include "media/voicenotes.h"
#include "reading/voiceengine.h"

#include <QObject>

namespace norvix::media {

class MediaPlugin final : public QObject, public MediaModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NORVIX_MEDIA_MODULE_IID)
    Q_INTERFACES(norvix::media::MediaModule)
public:
    Sounds *makeSounds(QObject *parent) override { return new VoiceNotes(parent); }
    VideoPlayer *makePlayer(QWidget *parent) override { return new PlayerWindow(parent); }
    reading::SpeechEngine *makeSpeechEngine(const reading::Voices &voices, QObject *parent) override
    {
        return new reading::VoiceEngine(voices, parent);
    }
};

} // namespace norvix::media

#include "mediaplugin.moc"
