// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "readaloud.h"
#include "voices.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <memory>

class QAudioSink;
class QIODevice;
class QProcess;

namespace norvix::reading {

// Header and samples of a PCM WAV stream as they arrive (the synthesiser writes while it
// works, so the sizes in the header are placeholders).
class WavStream final
{
public:
    // Takes more bytes; false when they are no 16-bit PCM WAV.
    bool append(const QByteArray &bytes);
    bool hasFormat() const { return m_format.isValid(); }
    QAudioFormat format() const { return m_format; }
    // The samples that came since the last call.
    QByteArray takeSamples();

private:
    QByteArray m_bytes;
    QAudioFormat m_format;
    bool m_inData = false;
};

// Says sentences with the machine's voices: each part through its synthesiser program,
// its samples played while they come through the default sound output.
class VoiceEngine final : public SpeechEngine
{
    Q_OBJECT
public:
    explicit VoiceEngine(Voices voices, QObject *parent = nullptr);
    ~VoiceEngine() override;

    void speak(const QList<SpokenPart> &parts, double rate) override;
    void pause() override;
    void resume() override;
    void stop() override;

private:
    struct Chunk
    {
        QAudioFormat format;
        QByteArray samples;
    };
    void startPart();
    void onPartOutput();
    void onPartFinished(int exitCode);
    void feed();
    void fail(const QString &message);
    void endProcess();
    void dropSink();
    bool sinkDrained() const;

    Voices m_voices;
    QTemporaryDir m_scratch;
    QList<SpokenPart> m_parts;
    double m_rate = 1.0;
    qsizetype m_nextPart = 0;
    QPointer<QProcess> m_process;
    VoiceCommand m_command;
    WavStream m_stream;
    std::deque<Chunk> m_chunks;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_sinkInput = nullptr;
    QTimer m_feeder;
    bool m_speaking = false;
    bool m_heard = false;
    bool m_paused = false;
};

} // namespace norvix::reading
