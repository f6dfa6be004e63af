// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceengine.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace norvix::reading {

// Turns a list of spoken parts into sound by running one synthesiser process at a time and pushing
// its samples into an audio output. startPart runs the command for a part, onPartOutput passes its
// bytes through a WavStream into the queue m_chunks, and onPartFinished starts the next part while
// earlier samples may still be playing. feed moves the queue into the output, on a timer and
// whenever samples arrive. A null m_process means that no synthesis is running, which the handlers
// also use to notice that a call they made has failed.
bool WavStream::append(const QByteArray &bytes)
{
    m_bytes += bytes;
    while (!m_inData) {
        if (m_format.isValid() == false && m_bytes.size() >= 12) {
            if (!m_bytes.startsWith("RIFF") || m_bytes.mid(8, 4) != "WAVE")
                return false;
        }
        // Chunks after "RIFF....WAVE": "fmt " gives the format, "data" starts the samples.
        qsizetype at = 12;
        // The walk starts again at the first chunk on each call until "data" is found, since a
        // chunk may be split between calls; m_bytes keeps the whole header until then.
        bool needMore = false;
        while (true) {
            if (m_bytes.size() < at + 8) {
                needMore = true;
                break;
            }
            const QByteArray id = m_bytes.mid(at, 4);
            const quint32 size = qFromLittleEndian<quint32>(m_bytes.constData() + at + 4);
            // The size of this chunk is not used: whatever follows its header counts as samples.
            if (id == "data") {
                m_bytes.remove(0, at + 8);
                m_inData = true;
                break;
            }
            if (m_bytes.size() < at + 8 + qsizetype(size)) {
                needMore = true;
                break;
            }
            if (id == "fmt " && size >= 16) {
                const char *f = m_bytes.constData() + at + 8;
                if (qFromLittleEndian<quint16>(f) != 1 || qFromLittleEndian<quint16>(f + 14) != 16)
                    return false;
                m_format.setChannelCount(qFromLittleEndian<quint16>(f + 2));
                m_format.setSampleRate(int(qFromLittleEndian<quint32>(f + 4)));
                m_format.setSampleFormat(QAudioFormat::Int16);
            }
            // A chunk of odd length is followed by a padding byte. After a "fmt " chunk of 16
            // bytes, at goes from 12 to 36; if "data" comes next, the samples begin at byte 44.
            at += 8 + size + (size & 1);
        }
        if (needMore)
            return true;
        // Without a format the samples could not be cut into frames, so "data" must come after
        // "fmt ".
        if (!m_format.isValid())
            return false;
    }
    return true;
}

QByteArray WavStream::takeSamples()
{
    if (!m_inData)
        return {};
    // Whole samples only: a frame cut in two would shift every later one.
    const qsizetype frame = m_format.bytesPerFrame();
    // In 16-bit stereo a frame has 4 bytes: of 10 bytes, 8 are handed out and 2 wait for the next
    // call.
    const qsizetype whole = frame > 0 ? m_bytes.size() / frame * frame : 0;
    QByteArray out = m_bytes.left(whole);
    m_bytes.remove(0, whole);
    return out;
}

VoiceEngine::VoiceEngine(Voices voices, QObject *parent)
    : SpeechEngine(parent), m_voices(std::move(voices))
{
    // The output takes more only as its buffer empties, and no signal is connected for that, so
    // feed polls. The end of playback is noticed the same way.
    m_feeder.setInterval(10);
    connect(&m_feeder, &QTimer::timeout, this, &VoiceEngine::feed);
}

VoiceEngine::~VoiceEngine()
{
    stop();
}

// Replaces what is being read: the old process is killed and the queue dropped, but the output is
// kept, so samples already in its buffer are not cut off. parts must not be empty, as startPart
// takes the first one at once.
void VoiceEngine::speak(const QList<SpokenPart> &parts, double rate)
{
    if (!m_voices.problem().isEmpty()) {
        fail(m_voices.problem());
        return;
    }
    endProcess();
    m_chunks.clear();
    m_parts = parts;
    m_rate = rate;
    m_nextPart = 0;
    m_speaking = true;
    m_heard = false;
    startPart();
    m_feeder.start();
}

void VoiceEngine::startPart()
{
    // Each part brings its own WAV header, so parsing begins anew.
    m_stream = WavStream();
    // One scratch file serves all parts, because the next process starts only after the last one's
    // file has been read.
    m_command = m_voices.command(m_parts.at(m_nextPart), m_rate, m_scratch.filePath(u"part.wav"_s));
    ++m_nextPart;
    auto *process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::readyReadStandardOutput, this, &VoiceEngine::onPartOutput);
    connect(process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus) { onPartFinished(exitCode); });
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(QCoreApplication::translate("norvix::reading", "音声合成 %1 を起動できません。")
                     .arg(m_command.program));
    });
    // If starting fails within this call, fail has already cleared m_process; the local pointer
    // still holds, since deleteLater waits for the event loop.
    process->start(m_command.program, m_command.arguments);
    process->write(m_command.input.toUtf8());
    // The synthesiser sees the end of its input only after the pending text has been written.
    process->closeWriteChannel();
}

void VoiceEngine::onPartOutput()
{
    if (!m_process)
        return;
    if (!m_stream.append(m_process->readAllStandardOutput())) {
        fail(QCoreApplication::translate("norvix::reading",
                                         "音声合成 %1 の出力が音声ではありません。")
                 .arg(m_command.program));
        return;
    }
    QByteArray samples = m_stream.takeSamples();
    if (!samples.isEmpty())
        m_chunks.push_back({m_stream.format(), std::move(samples)});
    feed();
}

void VoiceEngine::onPartFinished(int exitCode)
{
    if (!m_process)
        return;
    // The process can end with output still unread, so the rest is taken before the next part
    // replaces m_stream.
    onPartOutput();
    if (!m_process) // it failed
        return;
    // Samples written to a file are queued only here, in one piece, while those from standard
    // output were queued as they came.
    if (!m_command.outputFile.isEmpty()) {
        QFile file(m_command.outputFile);
        if (!file.open(QIODevice::ReadOnly) || !m_stream.append(file.readAll())) {
            fail(QCoreApplication::translate(
                     "norvix::reading", "音声合成 %1 が音声を作れませんでした (終了コード %2)。")
                     .arg(m_command.program, QString::number(exitCode)));
            return;
        }
        m_chunks.push_back({m_stream.format(), m_stream.takeSamples()});
    } else if (exitCode != 0) {
        fail(QCoreApplication::translate("norvix::reading",
                                         "音声合成 %1 が終了コード %2 で止まりました。")
                 .arg(m_command.program, QString::number(exitCode)));
        return;
    }
    // This runs inside the process's own signal, so the object must outlive the call.
    m_process->deleteLater();
    m_process = nullptr;
    if (m_nextPart < m_parts.size())
        startPart();
    feed();
}

// True when nothing is left to be heard, also when there is no output yet. feed asks this before
// changing the format and before reporting the end.
bool VoiceEngine::sinkDrained() const
{
    return !m_sink || m_sink->bytesFree() >= m_sink->bufferSize() ||
           m_sink->state() == QAudio::IdleState || m_sink->state() == QAudio::StoppedState;
}

void VoiceEngine::feed()
{
    if (!m_speaking || m_paused)
        return;
    while (!m_chunks.empty()) {
        Chunk &chunk = m_chunks.front();
        if (!m_sink || m_sink->format() != chunk.format) {
            // A voice of another sample rate: its own output, once the last one is heard.
            if (m_sink && !sinkDrained())
                return;
            dropSink();
            m_sink =
                std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), chunk.format);
            m_sinkInput = m_sink->start();
            if (!m_sinkInput || m_sink->error() != QAudio::NoError) {
                fail(QCoreApplication::translate(
                    "norvix::reading",
                    "音声を出せません。音の出口 (サウンドサーバー) が見つかりません。"));
                return;
            }
        }
        // With room for 4000 bytes and a chunk of 10000, 4000 are written and 6000 stay at the
        // front of the queue for a later call.
        const qint64 room = m_sink->bytesFree();
        if (room <= 0)
            return;
        const qint64 written = m_sinkInput->write(chunk.samples.constData(),
                                                  std::min<qint64>(room, chunk.samples.size()));
        if (written <= 0)
            return;
        // started is emitted once for each speak, when the output has taken the first samples.
        if (!m_heard) {
            m_heard = true;
            emit started();
        }
        chunk.samples.remove(0, written);
        if (chunk.samples.isEmpty())
            m_chunks.pop_front();
    }
    // An empty queue alone is not the end: a process may still be working, parts may be waiting,
    // or the output may still be playing its buffer.
    if (!m_process && m_nextPart >= m_parts.size() && sinkDrained()) {
        // The state is settled before the signal, so a slot that calls speak at once does not have
        // its new timer stopped here.
        m_speaking = false;
        m_feeder.stop();
        emit finished();
    }
}

// Only playback halts: the synthesiser goes on, and its samples gather in m_chunks until resume.
void VoiceEngine::pause()
{
    m_paused = true;
    if (m_sink)
        m_sink->suspend();
}

void VoiceEngine::resume()
{
    m_paused = false;
    if (m_sink)
        m_sink->resume();
    feed();
}

// Ends the reading without emitting finished. The destructor relies on it too.
void VoiceEngine::stop()
{
    m_speaking = false;
    m_paused = false;
    m_feeder.stop();
    m_chunks.clear();
    endProcess();
    dropSink();
}

void VoiceEngine::dropSink()
{
    if (!m_sink)
        return;
    m_sink->stop();
    m_sinkInput = nullptr;
    // Qt 6.4's PulseAudio output can still be called back from the sound server's thread
    // just after it stopped (an underrun report), and crashed when it was gone by then: it
    // is deleted a moment later (or left to the end of the program).
    QAudioSink *sink = m_sink.release();
    // Tied to the application rather than to this engine, so the deletion still happens when the
    // engine itself is gone by then.
    QTimer::singleShot(2000, QCoreApplication::instance(), [sink] { delete sink; });
}

// The signals are cut before the kill, so the forced end does not reach onPartFinished or the
// error handler.
void VoiceEngine::endProcess()
{
    if (!m_process)
        return;
    // Also called from the process's own signals: it goes once they have returned.
    m_process->disconnect(this);
    m_process->kill();
    m_process->deleteLater();
    m_process = nullptr;
}

void VoiceEngine::fail(const QString &message)
{
    stop();
    emit failed(message);
}

} // namespace norvix::reading
