// SPDX-License-Identifier: GPL-3.0-or-later
#include "modulespeech.h"

#include "media/mediamodule.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace norvix::reading {

// Speaks through an engine made by the media module, which the first speak loads and later ones
// reuse. Pause, resume and stop are handed on to that engine and do nothing while there is none.
// The engine's signals are repeated as this object's own, so listeners can connect before anything
// is loaded.
ModuleSpeechEngine::ModuleSpeechEngine(Voices voices, QObject *parent)
    : SpeechEngine(parent), m_voices(std::move(voices))
{
}

void ModuleSpeechEngine::speak(const QList<SpokenPart> &parts, double rate)
{
    if (!m_engine) {
        QString error;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        media::MediaModule *module = media::loadMediaModule(
            media::mediaModulePlaces(QCoreApplication::applicationDirPath()), &error);
        QGuiApplication::restoreOverrideCursor();
        // The cursor is already restored here, so both outcomes leave it normal. On failure
        // m_engine stays null, and the next speak tries to load again.
        if (!module) {
            emit failed(error);
            return;
        }
        m_engine = module->makeSpeechEngine(m_voices, this);
        // The module holds a copy of SpeechEngine of its own: its signals are found by name.
        connect(m_engine, SIGNAL(started()), this, SIGNAL(started()));
        connect(m_engine, SIGNAL(finished()), this, SIGNAL(finished()));
        connect(m_engine, SIGNAL(failed(QString)), this, SIGNAL(failed(QString)));
    }
    m_engine->speak(parts, rate);
}

void ModuleSpeechEngine::pause()
{
    if (m_engine)
        m_engine->pause();
}

void ModuleSpeechEngine::resume()
{
    if (m_engine)
        m_engine->resume();
}

void ModuleSpeechEngine::stop()
{
    if (m_engine)
        m_engine->stop();
}

} // namespace norvix::reading
