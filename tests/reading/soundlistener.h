// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

namespace norvix::test {

// Listens to what reaches the sound server's default output (its monitor, through
// parec), so a test hears whether sound was really played, and when it first came.
class SoundListener final
{
public:
    SoundListener();
    ~SoundListener();
    // Why nothing can be heard here; empty once listening.
    QString start();
    // Milliseconds of clock when the first sound arrived, -1 before any.
    qint64 firstSoundAt(const QElapsedTimer &clock) const;
    bool heard() const { return m_firstSound.isValid(); }
    void reset() { m_firstSound.invalidate(); }

private:
    void take();

    QProcess m_parec;
    QElapsedTimer m_firstSound;
    QByteArray m_rest;
};

} // namespace norvix::test
