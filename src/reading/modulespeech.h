// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "readaloud.h"
#include "voices.h"

namespace norvix::reading {

// The voice engine of the media module (VoiceEngine), loaded on the first sentence to say:
// a start loads neither Qt Multimedia nor the sound server's libraries.
class ModuleSpeechEngine final : public SpeechEngine
{
    Q_OBJECT
public:
    explicit ModuleSpeechEngine(Voices voices, QObject *parent = nullptr);

    void speak(const QList<SpokenPart> &parts, double rate) override;
    void pause() override;
    void resume() override;
    void stop() override;

private:
    Voices m_voices;
    SpeechEngine *m_engine = nullptr; // the module's, owned by this
};

} // namespace norvix::reading
