// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sentences.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace norvix::reading {

// What speaks one sentence at a time. started() when its sound begins, finished() when
// it has been heard to the end, failed() with a message for the user.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // rate: 1 is the voice's normal speed.
    virtual void speak(const QList<SpokenPart> &parts, double rate) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Silent at once; no finished() for the sentence cut off.
    virtual void stop() = 0;

signals:
    void started();
    void finished();
    void failed(const QString &message);
};

// Reads sentences aloud in order, one after the other, and says which one is being read.
class ReadAloud final : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Speaking, Paused };
    Q_ENUM(State)

    using SpeechText = std::function<QList<SpokenPart>(const QString &sentence)>;
    ReadAloud(SpeechEngine &engine, SpeechText speechText, QObject *parent = nullptr);

    // From the first of sentences; what was being read stops.
    void start(const QStringList &sentences);
    void pause();
    void resume();
    void stop();
    // 0.5–2; applies from the next sentence.
    void setRate(double rate);
    double rate() const { return m_rate; }

    State state() const { return m_state; }
    int current() const { return m_current; } // -1 when idle

signals:
    // Sentence index is being read (the page highlights it).
    void sentenceStarted(int index);
    // Reading ended (all read, stopped, or failed): the highlight goes.
    void ended();
    void stateChanged(norvix::reading::ReadAloud::State state);
    void failed(const QString &message);

private:
    void speakCurrent();
    void onSentenceFinished();
    void setState(State state);
    void finish();

    SpeechEngine &m_engine;
    SpeechText m_speechText;
    QStringList m_sentences;
    int m_current = -1;
    double m_rate = 1.0;
    State m_state = State::Idle;
    bool m_nextOnResume = false;
};

} // namespace norvix::reading
