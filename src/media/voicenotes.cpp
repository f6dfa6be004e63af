// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/voicenotes.h"

#include "media/recorderwindow.h"
#include "media/wavfile.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/settings.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace norvix::media {

namespace {

// The sound server's own default source. Qt 6.4's defaultAudioInput() compares the
// sources with the default sink and may name the wrong one.
QString serverDefaultSource()
{
    const QString pactl = platform::findProgram(u"pactl"_s);
    if (pactl.isEmpty())
        return {};
    QProcess process;
    process.start(pactl, {u"get-default-source"_s});
    // A program that does not start, runs past three seconds or exits with an error gives an empty
    // name, which leaves the choice to Qt's default. The kill and the second wait end a process
    // still running before its QProcess is destroyed.
    if (!process.waitForFinished(3000) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

VoiceNotes::VoiceNotes(QObject *parent) : QObject(parent) {}

VoiceNotes::~VoiceNotes() = default;

QAudioDevice VoiceNotes::recordingInput()
{
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (inputs.isEmpty())
        return {};
    // The choice falls in three steps: the device whose id equals the server's name, then the one
    // Qt marks as default, then the first listed. With no inputs the null device returned above
    // tells record() to refuse.
    const QByteArray wanted = serverDefaultSource().toUtf8();
    for (const QAudioDevice &device : inputs) {
        if (!wanted.isEmpty() && device.id() == wanted)
            return device;
    }
    for (const QAudioDevice &device : inputs) {
        if (device.isDefault())
            return device;
    }
    return inputs.first();
}

bool VoiceNotes::record(QWidget *parent, const QString &path, QString *error)
{
    stop();
    const QString outside = platform::settings::recorderCommand();
    if (!outside.isEmpty())
        return recordOutside(parent, outside, path, error);

    const QAudioDevice input = recordingInput();
    if (input.isNull()) {
        // Without an input the recorder would "succeed" with silence.
        *error = QCoreApplication::translate(
            "norvix::media",
            "録音に使えるマイクが見つかりません。マイクをつないでから、もう一度録音してください。");
        return false;
    }
    RecorderWindow window(input, path, parent);
    window.exec();
    if (!window.failure().isEmpty()) {
        *error = window.failure();
        return false;
    }
    return true;
}

bool VoiceNotes::recordOutside(QWidget *parent, const QString &command, const QString &path,
                               QString *error)
{
    const bool made = !QFileInfo::exists(path);
    if (made) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(emptyRecordingTemplate()) != emptyRecordingTemplate().size()) {
            *error = QCoreApplication::translate("norvix::media", "%1 を作れません：%2")
                         .arg(path, file.errorString());
            file.remove();
            return false;
        }
    }
    const std::optional<platform::Command> recorder = platform::commandFromSetting(command, {path});
    // Clicks made while the recorder runs go nowhere: the window is disabled, and
    // still repaints.
    QWidget *window = parent ? parent->window() : nullptr;
    if (window)
        window->setEnabled(false);
    const bool ran = recorder && platform::runAndWait(*recorder, QFileInfo(path).absolutePath());
    if (window)
        window->setEnabled(true);
    // Only the file made here can be the recorder's empty one; anything else stays.
    // Where the drive has no trash, the empty file made here goes for good.
    if (made && recordingContent(path) != RecordingContent::Sound && !platform::moveToTrash(path) &&
        recordingContent(path) == RecordingContent::NoSound)
        QFile::remove(path);
    if (!ran) {
        *error =
            QCoreApplication::translate("norvix::media", "録音のプログラムを起動できません：%1")
                .arg(command);
        return false;
    }
    return true;
}

void VoiceNotes::play(const QString &path)
{
    if (!m_player) {
        // Made on first use: a machine without sound never needs the audio back end.
        m_player = new QMediaPlayer(this);
        m_player->setObjectName(QStringLiteral("voiceNotePlayer"));
        m_output = new QAudioOutput(m_player);
        m_player->setAudioOutput(m_output);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                        m_playing.clear();
                });
    }
    m_player->stop();
    m_playing = path;
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
    emit playbackStarted(path);
}

void VoiceNotes::togglePlayback(const QString &path)
{
    // The path alone is not enough: a sound that is loaded but no longer playing starts again from
    // the beginning.
    if (m_player && m_playing == path && m_player->playbackState() == QMediaPlayer::PlayingState) {
        stop();
        return;
    }
    // A missing file or a folder is passed over silently.
    if (QFileInfo(path).isFile())
        play(path);
}

void VoiceNotes::playSound(const QString &path)
{
    if (!path.isEmpty())
        play(path);
}

void VoiceNotes::stop()
{
    if (!m_player)
        return;
    m_player->stop();
    // Lets the file go, so it can be deleted or recorded over.
    m_player->setSource(QUrl());
    m_playing.clear();
}

bool VoiceNotes::confirmAndDelete(QWidget *parent, const QString &path)
{
    // Where the drive has no trash, the question says the recording goes for good.
    QString reason;
    const bool toTrash = platform::hasTrash(path, &reason);
    const QString question =
        toTrash ? QCoreApplication::translate("norvix::media", "%1を削除してもいいですか").arg(path)
                : platform::deleteOutrightQuestion({path}, reason);
    if (QMessageBox::question(parent, QString(), question, QMessageBox::Yes | QMessageBox::No,
                              toTrash ? QMessageBox::NoButton : QMessageBox::No) !=
        QMessageBox::Yes)
        return false;
    if (m_playing == path)
        stop();
    QString error;
    if (toTrash ? !platform::moveToTrash(path, &error) : !platform::deleteOutright(path, &error)) {
        QMessageBox::critical(parent, QString(), error);
        return false;
    }
    return true;
}

} // namespace norvix::media
