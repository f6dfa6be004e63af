// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reading/readaloud.h"

#include <QStringList>

namespace norvix::test {

// Speaks nothing: records what it was asked, and ends a sentence when the test says.
class StandInEngine final : public reading::SpeechEngine
{
public:
    void speak(const QList<reading::SpokenPart> &parts, double rate) override
    {
        QStringList texts;
        for (const reading::SpokenPart &part : parts)
            texts.append(part.text);
        spoken.append(texts.join(u'|'));
        rates.append(rate);
        speaking = true;
        emit started();
    }
    void pause() override { paused = true; }
    void resume() override { paused = false; }
    void stop() override
    {
        speaking = false;
        ++stops;
    }
    // The sentence being said has been heard to the end.
    void endSentence()
    {
        speaking = false;
        emit finished();
    }

    QStringList spoken;
    QList<double> rates;
    bool speaking = false;
    bool paused = false;
    int stops = 0;
};

} // namespace norvix::test
