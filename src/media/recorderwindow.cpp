#include "media/recorderwindow.h"

#include "ui_recorderwindow.h"

#include "media/recordingtake.h"
#include "media/wavfile.h"
#include "platform/files.h"

#include <QAudioInput>
#include <QAudioSource>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace norvix::media {

namespace {

QString elapsedText(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    return u"%1:%2"_s.arg(seconds / 60, 2, 10, QChar(u'0')).arg(seconds % 60, 2, 10, QChar(u'0'));
}

// A free name beside the target, hidden, that the recorder may overwrite.
QString temporaryBeside(const QString &target)
{
    const QFileInfo info(target);
    QTemporaryFile file(info.absolutePath() + u"/."_s + info.completeBaseName() +
                        u".recording-XXXXXX.wav"_s);
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

} // namespace

RecorderWindow::RecorderWindow(const QAudioDevice &input, const QString &target, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<::Ui::RecorderWindow>()), m_target(target)
{
    m_ui->setupUi(this);
    m_ui->recorderInput->setText(u"入力：%1"_s.arg(input.description()));
    QFont big = m_ui->recorderElapsed->font();
    big.setPointSize(big.pointSize() * 2);
    m_ui->recorderElapsed->setFont(big);

    m_session = new QMediaCaptureSession(this);
    m_input = new QAudioInput(input, this);
    m_recorder = new QMediaRecorder(this);
    m_session->setAudioInput(m_input);
    m_session->setRecorder(m_recorder);
    QMediaFormat format(QMediaFormat::Wave);
    format.setAudioCodec(QMediaFormat::AudioCodec::Wave);
    m_recorder->setMediaFormat(format);
    m_recorder->setAudioChannelCount(1);
    m_recorder->setAudioSampleRate(22050);

    connect(m_ui->recordButton, &QPushButton::clicked, this, &RecorderWindow::onRecordPressed);
    connect(m_ui->pauseButton, &QPushButton::clicked, this, &RecorderWindow::onPausePressed);
    connect(m_ui->keepButton, &QPushButton::clicked, this, &RecorderWindow::onKeepPressed);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &RecorderWindow::reject);
    connect(m_recorder, &QMediaRecorder::durationChanged, this, [this](qint64 ms) {
        m_ui->recorderElapsed->setText(elapsedText(ms));
        emit elapsedChanged(ms);
    });
    connect(m_recorder, &QMediaRecorder::recorderStateChanged, this,
            [this](QMediaRecorder::RecorderState state) {
                if (state == QMediaRecorder::RecordingState)
                    emit recordingStarted();
                if (state == QMediaRecorder::StoppedState && m_ending != Ending::None)
                    onStopped();
                updateButtons();
            });
    connect(m_recorder, &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString &message) {
                if (m_failure.isEmpty())
                    m_failure = u"録音できません：%1"_s.arg(message);
                if (m_recorder->recorderState() == QMediaRecorder::StoppedState) {
                    discardTemporary();
                    QDialog::reject();
                }
            });

    // The meter reads the same input on its own, so a learner sees the microphone works
    // before recording.
    QAudioFormat meterFormat;
    meterFormat.setSampleRate(16000);
    meterFormat.setChannelCount(1);
    meterFormat.setSampleFormat(QAudioFormat::Int16);
    m_meter = new QAudioSource(input, meterFormat, this);
    m_meterData = m_meter->start();
    if (m_meterData)
        connect(m_meterData, &QIODevice::readyRead, this, &RecorderWindow::showLevel);
    updateButtons();
}

RecorderWindow::~RecorderWindow()
{
    if (m_meter)
        m_meter->stop();
    if (m_recorder->recorderState() != QMediaRecorder::StoppedState) {
        m_ending = Ending::None;
        m_recorder->stop();
    }
    discardTemporary();
}

void RecorderWindow::showLevel()
{
    const QByteArray data = m_meterData->readAll();
    int peak = 0;
    for (qsizetype at = 0; at + 1 < data.size(); at += 2)
        peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(data.constData() + at))));
    m_ui->recorderLevel->setValue(peak * 100 / 32768);
}

void RecorderWindow::updateButtons()
{
    const QMediaRecorder::RecorderState state = m_recorder->recorderState();
    const bool ending = m_ending != Ending::None;
    m_ui->recordButton->setEnabled(!ending && state != QMediaRecorder::RecordingState);
    m_ui->recordButton->setText(state == QMediaRecorder::PausedState ? u"再開"_s : u"録音"_s);
    m_ui->pauseButton->setEnabled(!ending && state == QMediaRecorder::RecordingState);
    m_ui->keepButton->setEnabled(!ending && state != QMediaRecorder::StoppedState);
}

void RecorderWindow::onRecordPressed()
{
    if (m_recorder->recorderState() == QMediaRecorder::StoppedState) {
        m_temporary = temporaryBeside(m_target);
        if (m_temporary.isEmpty()) {
            m_failure = u"%1 に録音を保存できません"_s.arg(QFileInfo(m_target).absolutePath());
            QDialog::reject();
            return;
        }
        m_recorder->setOutputLocation(QUrl::fromLocalFile(m_temporary));
    }
    m_recorder->record();
}

void RecorderWindow::onPausePressed()
{
    m_recorder->pause();
}

void RecorderWindow::onKeepPressed()
{
    m_ending = Ending::Keep;
    updateButtons();
    m_recorder->stop();
}

void RecorderWindow::reject()
{
    if (m_recorder->recorderState() == QMediaRecorder::StoppedState) {
        discardTemporary();
        QDialog::reject();
        return;
    }
    m_ending = Ending::Cancel;
    updateButtons();
    m_recorder->stop();
}

void RecorderWindow::onStopped()
{
    // The recorder may have chosen its own name for the file.
    const QString written = m_recorder->actualLocation().toLocalFile();
    if (!written.isEmpty() && written != m_temporary) {
        QFile::remove(m_temporary);
        m_temporary = written;
    }
    if (m_ending == Ending::Cancel || !m_failure.isEmpty()) {
        discardTemporary();
        QDialog::reject();
        return;
    }
    if (recordingContent(m_temporary) != RecordingContent::Sound) {
        discardTemporary();
        m_failure = u"音が録音されませんでした"_s;
        QDialog::reject();
        return;
    }
    // The recording it replaces goes to the trash, or where it cannot, the learner decides;
    // the new take is never thrown away.
    const SavedTake saved = saveTake(m_temporary, m_target, [this](const QString &question) {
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
    QFile::remove(m_temporary);
    m_temporary.clear();
}

} // namespace norvix::media
