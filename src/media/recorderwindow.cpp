// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/recorderwindow.h"

#include "ui_recorderwindow.h"

#include "media/recordingtake.h"
#include "media/wavfile.h"
#include "platform/files.h"

#include <QAudioSource>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace norvix::media {

namespace {

// Records the audio input into a temporary WAV file and then saves that take or throws it away.
// The audio source runs from construction on: readInput drains it for the level meter and, while
// m_state is Recording, hands the same bytes to the WavWriter. A running take ends in
// stopRecording or fail, which set m_ending so that later clicks and source errors are ignored, or
// in the destructor. m_temporary names the file this window still has to clean up; keepTake
// empties it once the take has been dealt with.
QString elapsedText(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    // Minutes do not roll over into hours: 75400 ms gives 75 s and "01:15", 3600000 ms gives
    // "60:00".
    return u"%1:%2"_s.arg(seconds / 60, 2, 10, QChar(u'0')).arg(seconds % 60, 2, 10, QChar(u'0'));
}

// A free name beside the target, hidden, that the recorder may overwrite.
QString temporaryBeside(const QString &target)
{
    const QFileInfo info(target);
    QTemporaryFile file(info.absolutePath() + u"/."_s + info.completeBaseName() +
                        u".recording-XXXXXX.wav"_s);
    // The file must outlive this object: it keeps the name taken until the writer truncates and
    // fills it.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

// Shared by the writer's header and the source's format. The samples are written unconverted, so a
// difference between the two would change speed and pitch on playback.
constexpr int sampleRate = 22050;

QString sourceErrorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QCoreApplication::translate("norvix::media", "入力を開けません");
    case QAudio::IOError:
        return QCoreApplication::translate("norvix::media", "入力から読めません");
    // Also reached with NoError, when the source gave no device but reported no reason.
    default:
        return QCoreApplication::translate("norvix::media", "入力が止まりました");
    }
}

} // namespace

RecorderWindow::RecorderWindow(const QAudioDevice &input, const QString &target, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<::Ui::RecorderWindow>()), m_target(target),
      m_inputName(input.description()), m_writer(std::make_unique<WavWriter>(sampleRate, 1, 16))
{
    m_ui->setupUi(this);
    m_ui->recorderInput->setText(
        QCoreApplication::translate("norvix::media", "入力：%1")
            .arg(m_inputName.isEmpty()
                     ? QCoreApplication::translate("norvix::media", "名前のない入力")
                     : m_inputName));
    QFont big = m_ui->recorderElapsed->font();
    big.setPointSize(big.pointSize() * 2);
    m_ui->recorderElapsed->setFont(big);

    connect(m_ui->recordButton, &QPushButton::clicked, this, &RecorderWindow::onRecordPressed);
    connect(m_ui->pauseButton, &QPushButton::clicked, this, &RecorderWindow::onPausePressed);
    connect(m_ui->keepButton, &QPushButton::clicked, this, &RecorderWindow::onKeepPressed);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &RecorderWindow::reject);

    // Reading starts at once, so a learner sees the microphone works before recording and
    // 録音 does not wait for a stream to start.
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    // readInput decodes two bytes per sample and the writer was built for 1 channel and 16 bits,
    // so all three must change together.
    format.setSampleFormat(QAudioFormat::Int16);
    m_source = std::make_unique<QAudioSource>(input, format);
    connect(m_source.get(), &QAudioSource::stateChanged, this,
            &RecorderWindow::onSourceStateChanged);
    // The returned device belongs to m_source. If it is null the window still opens, and the
    // failure is reported when recording is first pressed.
    m_sourceData = m_source->start();
    if (m_sourceData)
        connect(m_sourceData, &QIODevice::readyRead, this, &RecorderWindow::readInput);
    updateButtons();
}

RecorderWindow::~RecorderWindow()
{
    // The source goes first: nothing it sends may reach a window half taken down.
    m_source->disconnect(this);
    if (m_sourceData)
        m_sourceData->disconnect(this);
    m_source->stop();
    m_source.reset();
    // Closed while recording: the take counts as cancelled.
    if (m_writer->isOpen()) {
        QString reason;
        // Writes the real length into the header. Without it the header still says zero bytes, and
        // discardTemporary would take the recording for an empty one and delete it instead of
        // moving it to the trash.
        m_writer->finish(&reason);
    }
    discardTemporary();
}

// Runs in every state, so samples that arrive while paused or stopped are taken out of the source,
// shown on the meter and dropped.
void RecorderWindow::readInput()
{
    if (!m_sourceData)
        return;
    const QByteArray data = m_sourceData->readAll();
    int peak = 0;
    // An odd last byte is skipped. Widening to int before qAbs matters for -32768, whose absolute
    // value does not fit in 16 bits.
    for (qsizetype at = 0; at + 1 < data.size(); at += 2)
        peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(data.constData() + at))));
    // Full scale is 32768, so a peak of 16384 shows as 50 and -32768 as 100.
    m_ui->recorderLevel->setValue(peak * 100 / 32768);
    if (m_state != State::Recording || data.isEmpty())
        return;
    QString reason;
    if (!m_writer->append(data.constData(), data.size(), &reason)) {
        fail(QCoreApplication::translate("norvix::media", "録音を %1 に保存できません：%2")
                 .arg(m_target, reason));
        return;
    }
    const qint64 ms = m_writer->milliseconds();
    m_ui->recorderElapsed->setText(elapsedText(ms));
    // Last: a receiver may end the recording.
    emit elapsedChanged(ms);
}

void RecorderWindow::onSourceStateChanged()
{
    // Only a stop with an error counts; the stop the window itself asks for and changes such as
    // going idle pass by.
    if (m_source->state() != QAudio::StoppedState || m_source->error() == QAudio::NoError)
        return;
    const QString why = sourceErrorText(m_source->error());
    // readInput, stopRecording and onRecordPressed test this pointer, so clearing it keeps them
    // off a dead stream. With no take running, the window stays open and the next press of the
    // record button reports the error.
    m_sourceData = nullptr;
    if (m_state != State::Stopped && !m_ending)
        fail(QCoreApplication::translate("norvix::media", "%1 から録音できません：%2")
                 .arg(m_inputName, why));
}

void RecorderWindow::updateButtons()
{
    m_ui->recordButton->setEnabled(!m_ending && m_state != State::Recording);
    m_ui->recordButton->setText(m_state == State::Paused
                                    ? QCoreApplication::translate("norvix::media", "再開")
                                    : QCoreApplication::translate("norvix::media", "録音"));
    m_ui->pauseButton->setEnabled(!m_ending && m_state == State::Recording);
    m_ui->keepButton->setEnabled(!m_ending && m_state != State::Stopped);
}

// Starts a take from Stopped or resumes one from Paused. Resuming skips the block below, so the
// samples go on in the same open file.
void RecorderWindow::onRecordPressed()
{
    if (m_ending || m_state == State::Recording)
        return;
    if (m_state == State::Stopped) {
        if (!m_sourceData) {
            const QString why = sourceErrorText(m_source->error());
            fail(QCoreApplication::translate("norvix::media", "%1 から録音できません：%2")
                     .arg(m_inputName, why));
            return;
        }
        // Stored before the writer opens it, so that fail can remove the file if opening goes
        // wrong.
        m_temporary = temporaryBeside(m_target);
        if (m_temporary.isEmpty()) {
            fail(QCoreApplication::translate("norvix::media", "%1 に録音を保存できません")
                     .arg(QFileInfo(m_target).absolutePath()));
            return;
        }
        QString reason;
        if (!m_writer->open(m_temporary, &reason)) {
            fail(QCoreApplication::translate("norvix::media", "録音を %1 に保存できません：%2")
                     .arg(m_target, reason));
            return;
        }
        // What the source holds from before the press is not part of the take.
        m_sourceData->readAll();
    }
    m_state = State::Recording;
    updateButtons();
    // Sent on resuming as well as on the first start.
    emit recordingStarted();
}

// The file stays open and the source keeps running; readInput just stops appending, so a pause
// adds nothing to the recorded length.
void RecorderWindow::onPausePressed()
{
    if (m_ending || m_state != State::Recording)
        return;
    m_state = State::Paused;
    updateButtons();
}

void RecorderWindow::onKeepPressed()
{
    if (!m_ending && m_state != State::Stopped)
        stopRecording(true);
}

void RecorderWindow::reject()
{
    // While a take is being saved, the question about the old recording may be open; a second
    // close must not discard the take underneath it.
    if (m_ending)
        return;
    if (m_state != State::Stopped) {
        // stopRecording closes the dialog itself.
        stopRecording(false);
        return;
    }
    discardTemporary();
    QDialog::reject();
}

void RecorderWindow::stopRecording(bool keep)
{
    QString reason;
    // The samples the source holds were recorded before the press.
    const QByteArray rest =
        m_state == State::Recording && m_sourceData ? m_sourceData->readAll() : QByteArray();
    bool written = m_writer->append(rest.constData(), rest.size(), &reason);
    m_state = State::Stopped;
    // Set before the slower work of finishing and saving, so that neither a button nor a source
    // error can end the take twice.
    m_ending = true;
    updateButtons();
    // Must come before the content check in keepTake or discardTemporary, which relies on the
    // length finish writes. After a failed append it is skipped, and abandon closes the file.
    written = written && m_writer->finish(&reason);
    if (!written) {
        m_writer->abandon();
        if (keep) {
            fail(QCoreApplication::translate("norvix::media", "録音を %1 に保存できません：%2")
                     .arg(m_target, reason));
            return;
        }
    }
    if (!keep) {
        discardTemporary();
        QDialog::reject();
        return;
    }
    keepTake();
}

// Ends the window with a message for the caller. It also works before the writer has opened a
// file.
void RecorderWindow::fail(const QString &failure)
{
    // The first failure is kept, since later ones tend to follow from it.
    if (m_failure.isEmpty())
        m_failure = failure;
    m_writer->abandon();
    m_state = State::Stopped;
    m_ending = true;
    updateButtons();
    discardTemporary();
    // The base version is called because this class's reject returns at once when m_ending is set.
    QDialog::reject();
}

void RecorderWindow::keepTake()
{
    // Sound means that the data chunk holds bytes, not that anything is audible; a take kept
    // before the first samples arrive ends here, with the target untouched.
    if (recordingContent(m_temporary) != RecordingContent::Sound) {
        discardTemporary();
        m_failure = QCoreApplication::translate("norvix::media", "音が録音されませんでした");
        QDialog::reject();
        return;
    }
    // The recording it replaces goes to the trash, or where it cannot, the learner decides;
    // the new take is never thrown away.
    const SavedTake saved = saveTake(m_temporary, m_target, [this](const QString &question) {
        // Any answer but Yes keeps both recordings, so closing the box deletes nothing.
        return QMessageBox::question(this, windowTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes
                   ? OldTakeChoice::DeleteOld
                   : OldTakeChoice::KeepBoth;
    });
    if (!saved.ok) {
        m_failure = saved.error;
        m_temporary.clear(); // kept where it is: the message says where
        QDialog::reject();
        return;
    }
    m_savedAs = saved.path;
    // The file now lives under its final name; clearing this keeps the destructor from trying to
    // discard it.
    m_temporary.clear();
    m_kept = true;
    accept();
}

void RecorderWindow::discardTemporary()
{
    if (m_temporary.isEmpty())
        return;
    // Sound a learner threw away goes to the trash; an empty take is nothing to keep.
    if (recordingContent(m_temporary) == RecordingContent::Sound)
        platform::moveToTrash(m_temporary);
    // Removes empty takes and also sound the trash did not accept. After a successful move nothing
    // is left under this name.
    QFile::remove(m_temporary);
    m_temporary.clear();
}

} // namespace norvix::media
