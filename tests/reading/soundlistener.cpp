// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundlistener.h"

#include <QStandardPaths>
#include <QtEndian>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

// Records the default output's monitor with a parec child process and notes when the first sample
// above a threshold arrives. start() finds the output through pactl and launches parec; its data
// then reaches take() as the event loop runs, so a caller must keep that loop turning. Once a
// sound is noted, later samples are dropped.
SoundListener::SoundListener()
{
    QObject::connect(&m_parec, &QProcess::readyReadStandardOutput, &m_parec, [this] { take(); });
}

SoundListener::~SoundListener()
{
    if (m_parec.state() != QProcess::NotRunning) {
        m_parec.kill();
        m_parec.waitForFinished(2000);
    }
}

QString SoundListener::start()
{
    const QString pactl = QStandardPaths::findExecutable(u"pactl"_s);
    const QString parec = QStandardPaths::findExecutable(u"parec"_s);
    if (pactl.isEmpty() || parec.isEmpty())
        return u"pactl and parec (pulseaudio-utils) are needed to listen"_s;
    QProcess ask;
    ask.start(pactl, {u"get-default-sink"_s});
    if (!ask.waitForFinished(5000) || ask.exitCode() != 0)
        return u"no sound server answers"_s;
    // The newline pactl prints would otherwise land before .monitor in the device name.
    const QString sink = QString::fromUtf8(ask.readAllStandardOutput()).trimmed();
    m_parec.start(parec, {u"--raw"_s, u"--format=s16le"_s, u"--channels=1"_s, u"--rate=22050"_s,
                          u"--latency-msec=10"_s, u"-d"_s, sink + u".monitor"_s});
    if (!m_parec.waitForStarted(5000))
        return u"parec did not start"_s;
    return {};
}

void SoundListener::take()
{
    m_rest += m_parec.readAllStandardOutput();
    if (m_firstSound.isValid()) {
        m_rest.clear();
        return;
    }
    // A read may end inside a two-byte sample: of 5 bytes, 4 are checked and the last waits for
    // the next read.
    const qsizetype whole = m_rest.size() / 2 * 2;
    for (qsizetype i = 0; i < whole; i += 2)
        if (std::abs(qFromLittleEndian<qint16>(m_rest.constData() + i)) > 300) {
            m_firstSound.start();
            break;
        }
    m_rest.remove(0, whole);
}

qint64 SoundListener::firstSoundAt(const QElapsedTimer &clock) const
{
    if (!m_firstSound.isValid())
        return -1;
    // Both timers run on to now: 900 on clock less 200 since the sound gives an arrival at 700.
    return clock.elapsed() - m_firstSound.elapsed();
}

} // namespace norvix::test
