#pragma once

#include <QAudioDevice>
#include <QDialog>

#include <memory>

class QAudioInput;
class QAudioSource;
class QIODevice;
class QMediaCaptureSession;
class QMediaRecorder;

namespace Ui {
class RecorderWindow;
}

namespace norvix::media {

// The program's own recorder in place of the outside one (RecordSound): records the
// input into a temporary file beside the target and moves it over the target only when
// it holds sound, so cancelling or a silent stop leaves an existing file as it was.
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
    void onRecordPressed();
    void onPausePressed();
    void onKeepPressed();
    void onStopped();
    void showLevel();
    void updateButtons();
    void discardTemporary();

    std::unique_ptr<::Ui::RecorderWindow> m_ui;
    QString m_target;
    QString m_temporary;
    QMediaCaptureSession *m_session;
    QAudioInput *m_input;
    QMediaRecorder *m_recorder;
    QAudioSource *m_meter = nullptr;
    QIODevice *m_meterData = nullptr;
    enum class Ending { None, Keep, Cancel } m_ending = Ending::None;
    bool m_kept = false;
    QString m_savedAs;
    QString m_failure;
};

} // namespace norvix::media
