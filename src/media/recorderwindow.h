// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAudioDevice>
#include <QDialog>

#include <memory>

class QAudioSource;
class QIODevice;

namespace Ui {
class RecorderWindow;
}

namespace norvix::media {

class WavWriter;

// The program's own recorder in place of the outside one (RecordSound): records the
// input into a temporary file beside the target and moves it over the target only when
// it holds sound, so cancelling or a silent stop leaves an existing file as it was.
// One audio source feeds the level meter from the start and the file while recording, so
// 録音 writes the very stream the meter shows (16-bit mono PCM WAV, 22050 Hz).
class RecorderWindow final : public QDialog
{
    Q_OBJECT
public:
    RecorderWindow(const QAudioDevice &input, const QString &target, QWidget *parent = nullptr);
    ~RecorderWindow() override;

    // Whether the new recording was kept: at the target, or beside it where the old one
    // could not go to the trash and the learner kept both (savedAs).
    bool kept() const { return m_kept; }
    QString savedAs() const { return m_savedAs; }
    // Why keeping failed; empty after a kept or cancelled recording.
    QString failure() const { return m_failure; }

public slots:
    // Cancel, Escape and the close box: a running recording is stopped and discarded.
    void reject() override;

signals:
    void recordingStarted();
    // The recorded length in milliseconds as the elapsed time shows it.
    void elapsedChanged(qint64 milliseconds);

private:
    enum class State { Stopped, Recording, Paused };

    void onRecordPressed();
    void onPausePressed();
    void onKeepPressed();
    void onSourceStateChanged();
    void readInput();
    // Ends the take: finishes the file, then keeps it (keep) or throws it away.
    void stopRecording(bool keep);
    void fail(const QString &failure);
    void keepTake();
    void updateButtons();
    void discardTemporary();

    std::unique_ptr<::Ui::RecorderWindow> m_ui;
    QString m_target;
    QString m_inputName;
    QString m_temporary;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_sourceData = nullptr; // owned by m_source
    std::unique_ptr<WavWriter> m_writer;
    State m_state = State::Stopped;
    bool m_ending = false;
    bool m_kept = false;
    QString m_savedAs;
    QString m_failure;
};

} // namespace norvix::media
