// SPDX-License-Identifier: GPL-3.0-or-later
#include "readaloud.h"

#include <algorithm>

namespace norvix::reading {

// Steps through a list of sentences, turning each into spoken parts and giving it to the engine,
// whose finished signal brings on the next. m_state guards the steps: pause acts only while
// speaking, resume only while paused, and a finished signal in Idle is ignored. All endings go
// through finish, which resets the position and the list before it signals.
ReadAloud::ReadAloud(SpeechEngine &engine, SpeechText speechText, QObject *parent)
    : QObject(parent), m_engine(engine), m_speechText(std::move(speechText))
{
    connect(&m_engine, &SpeechEngine::finished, this, &ReadAloud::onSentenceFinished);
    connect(&m_engine, &SpeechEngine::failed, this, [this](const QString &message) {
        // The state is Idle before failed goes out, so a listener may start a new reading from its
        // handler.
        finish();
        emit failed(message);
    });
}

void ReadAloud::start(const QStringList &sentences)
{
    if (m_state != State::Idle)
        m_engine.stop();
    m_sentences = sentences;
    m_current = 0;
    if (m_sentences.isEmpty()) {
        finish();
        return;
    }
    setState(State::Speaking);
    speakCurrent();
}

void ReadAloud::pause()
{
    if (m_state != State::Speaking)
        return;
    m_engine.pause();
    setState(State::Paused);
}

void ReadAloud::resume()
{
    if (m_state != State::Paused)
        return;
    setState(State::Speaking);
    // The paused sentence had already ended, so the engine has nothing to resume and the next
    // sentence is spoken instead.
    if (m_nextOnResume) {
        m_nextOnResume = false;
        speakCurrent();
    } else {
        m_engine.resume();
    }
}

void ReadAloud::stop()
{
    if (m_state == State::Idle)
        return;
    m_engine.stop();
    finish();
}

void ReadAloud::setRate(double rate)
{
    m_rate = std::clamp(rate, 0.5, 2.0);
}

void ReadAloud::speakCurrent()
{
    // A sentence without anything to say (signs only) is passed over.
    while (m_current < m_sentences.size()) {
        const QList<SpokenPart> parts = m_speechText(m_sentences.at(m_current));
        if (!parts.isEmpty()) {
            emit sentenceStarted(m_current);
            m_engine.speak(parts, m_rate);
            return;
        }
        ++m_current;
    }
    finish();
}

void ReadAloud::onSentenceFinished()
{
    if (m_state == State::Idle)
        return;
    ++m_current;
    // A sentence that ended just as the pupil paused: the next waits for resume.
    if (m_state == State::Paused) {
        m_nextOnResume = true;
        return;
    }
    speakCurrent();
}

void ReadAloud::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void ReadAloud::finish()
{
    // Remembered before the state changes, so that starting an empty list from Idle emits no
    // ended.
    const bool wasReading = m_state != State::Idle;
    m_current = -1;
    m_nextOnResume = false;
    m_sentences.clear();
    setState(State::Idle);
    if (wasReading)
        emit ended();
}

} // namespace norvix::reading
