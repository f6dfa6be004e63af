// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/playerwindow.h"

#include "ui_playerwindow.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace norvix::media {

namespace {

// Plays one video in a floating window and lets the user step through it by frames. openVideo only
// starts the player; the first valid frame tells the size, and layOutForVideo then places and
// shows the window. Positions are held in milliseconds by the player and converted to frame
// numbers for the slider and counter. While a paused seek is under way, m_steppedFrame holds the
// requested frame, and it is -1 otherwise. showPosition refreshes the display, driven by a timer
// during playback and by seeks and state changes besides.
constexpr int kTopStripHeight = 9;
constexpr int kControlBarHeight = 45;
// Stands in when the stream names no frame rate.
constexpr double kDefaultFramesPerSecond = 30.0;

void paint(QWidget *panel, const QColor &colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
}

} // namespace

PlayerWindow::PlayerWindow(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<::Ui::PlayerWindow>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_topStrip = m_ui->playerTopStrip;
    m_video = m_ui->playerVideo;
    m_controlBar = m_ui->playerControlBar;
    m_trackBar = m_ui->trackBar;
    m_playButton = m_ui->playButton;
    m_stopButton = m_ui->stopButton;
    m_returnButton = m_ui->returnButton;
    m_stepForward = m_ui->stepForward;
    m_stepBack = m_ui->stepBack;
    m_frameCounter = m_ui->frameCounter;
    paint(m_topStrip, QColor(0xC0, 0xC0, 0xC0));
    paint(m_controlBar, QColor(0xC0, 0xC0, 0xC0));
    paint(m_video, Qt::black);
    m_playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_stopButton->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_returnButton->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));

    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(m_video);
    m_displayTimer = new QTimer(this);
    m_displayTimer->setObjectName(u"displayTimer"_s);
    m_displayTimer->setInterval(10);

    connect(m_displayTimer, &QTimer::timeout, this, &PlayerWindow::showPosition);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                // The timer runs only during playback; the call after it brings the display up to
                // date once more when playback pauses or stops.
                if (state == QMediaPlayer::PlayingState)
                    m_displayTimer->start();
                else
                    m_displayTimer->stop();
                showPosition();
            });
    connect(m_player, &QMediaPlayer::durationChanged, this, &PlayerWindow::showPosition);
    // A failed open reports twice (and may say Playing first): one message.
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] {
        if (m_failed)
            return;
        m_failed = true;
        // Put off until the player's signal has returned, because showFailure stops the player,
        // clears its source and opens a message box with an event loop of its own.
        QTimer::singleShot(0, this, &PlayerWindow::showFailure);
    });
    connect(videoSink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        if (!frame.isValid())
            return;
        // Layout happens once for each openVideo, on the first frame that has a size.
        if (m_waitingForSize) {
            m_waitingForSize = false;
            layOutForVideo(frame.size());
        }
        // The frame sought while paused has arrived, so the display follows the player's position
        // again.
        if (m_steppedFrame >= 0 && m_player->playbackState() != QMediaPlayer::PlayingState) {
            m_steppedFrame = -1;
            showPosition();
            emit frameShown();
        }
    });

    connect(m_playButton, &QToolButton::clicked, this, [this] {
        if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
            m_player->setPosition(0);
        m_player->play();
    });
    // The stop button pauses, so the picture stays and stepping goes on from there.
    connect(m_stopButton, &QToolButton::clicked, m_player, &QMediaPlayer::pause);
    connect(m_returnButton, &QToolButton::clicked, this, [this] { seekToFrame(0); });
    connect(m_stepForward, &QToolButton::clicked, this, [this] { stepFrames(1); });
    connect(m_stepBack, &QToolButton::clicked, this, [this] { stepFrames(-1); });
    // TrackBar1Change: only the user's moves seek, not the display's.
    connect(m_trackBar, &QSlider::valueChanged, this, [this](int frame) {
        if (!m_showingPosition)
            seekToFrame(frame);
    });
    m_playButton->installEventFilter(this);
    m_trackBar->installEventFilter(this);
}

PlayerWindow::~PlayerWindow() = default;

QVideoSink *PlayerWindow::videoSink() const
{
    return m_video->videoSink();
}

double PlayerWindow::framesPerSecond() const
{
    // Missing metadata converts to 0, which selects the default rate.
    const double fps = m_player->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    return fps > 0 ? fps : kDefaultFramesPerSecond;
}

int PlayerWindow::currentFrame() const
{
    // The requested frame counts before the player gets there, so quick steps add up instead of
    // starting again from an old position.
    if (m_steppedFrame >= 0)
        return m_steppedFrame;
    // The small addition keeps a product that rounding left just below a whole number from showing
    // the frame before.
    return int(std::floor(m_player->position() * framesPerSecond() / 1000.0 + 1e-6));
}

int PlayerWindow::frameCount() const
{
    // 10000 ms at 30 frames per second give 300. The result is 0 while the duration is unknown.
    return int(std::lround(m_player->duration() * framesPerSecond() / 1000.0));
}

void PlayerWindow::openVideo(const QString &path, const QString &caption, const QPoint &clickPoint)
{
    m_player->stop();
    m_failed = false;
    m_steppedFrame = -1;
    m_clickPoint = clickPoint;
    // Set before the source, so the new video's first frame finds it.
    m_waitingForSize = true;
    setWindowTitle(caption);
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

void PlayerWindow::layOutForVideo(const QSize &size)
{
    // Centred on the click point, kept on the screen near its edges.
    QRect client(m_clickPoint.x() - size.width() / 2, m_clickPoint.y() - size.height() / 2,
                 size.width(), size.height() + kControlBarHeight + kTopStripHeight);
    // No screen contains the point when it lies outside them all; the primary screen then serves.
    QScreen *screen = QGuiApplication::screenAt(m_clickPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // The frame stays on the screen too.
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        // The frame's thickness on each side; taking it off the available area leaves the room for
        // the client area alone.
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        const QRect room = screen->availableGeometry() - frame;
        // With room from 0 to 1919 and a client 640 wide, a wanted left of 1500 becomes 1919 - 640
        // + 1 = 1280. qMax comes last, so a video larger than the screen keeps its left edge in
        // view, and its top edge in the next line.
        client.moveLeft(qMax(room.left(), qMin(client.left(), room.right() - client.width() + 1)));
        client.moveTop(qMax(room.top(), qMin(client.top(), room.bottom() - client.height() + 1)));
    }
    setGeometry(client);
    show();
    raise();
    // The pointer rests on the control bar, near the return button.
    QCursor::setPos(m_returnButton->mapToGlobal(m_returnButton->rect().center()));
    emit videoOpened();
}

void PlayerWindow::showFailure()
{
    m_player->stop();
    m_player->setSource(QUrl());
    // No later frame may lay out and show the window again after the failure.
    m_waitingForSize = false;
    setWindowTitle(QString());
    hide();
    QMessageBox::warning(parentWidget(), QString(),
                         QCoreApplication::translate("norvix::media", "そのファイルは開けません"));
}

void PlayerWindow::restart()
{
    // A frame still awaited from stepping would otherwise hold the counter at its number.
    m_steppedFrame = -1;
    m_player->setPosition(0);
    m_player->play();
}

void PlayerWindow::stepFrames(int delta)
{
    // Paused first, so that seekToFrame remembers the target frame.
    m_player->pause();
    // Frames count from 0, so 300 frames end at 299; with no known duration the only target is 0.
    const int last = qMax(0, frameCount() - 1);
    seekToFrame(qBound(0, currentFrame() + delta, last));
}

void PlayerWindow::seekToFrame(int frame)
{
    // The frame n begins at n / fps; a seek while paused shows exactly that frame (a
    // stopped player shows none).
    if (m_player->playbackState() == QMediaPlayer::StoppedState)
        m_player->pause();
    // Remembered only when not playing: the frame handler clears it only then, and during playback
    // it would freeze the counter.
    if (m_player->playbackState() != QMediaPlayer::PlayingState)
        m_steppedFrame = frame;
    // Rounded up to land inside the frame: frame 1 at 30 per second starts at 33.3 ms, and 34 ms
    // converts back to 1, where 33 ms would give 0.
    m_player->setPosition(qint64(std::ceil(frame * 1000.0 / framesPerSecond())));
    showPosition();
}

void PlayerWindow::showPosition()
{
    const int length = frameCount();
    const int frame = currentFrame();
    // Both slider calls can emit valueChanged, setMaximum too when it cuts the value down. The
    // flag keeps these changes from coming back as seeks.
    m_showingPosition = true;
    m_trackBar->setMaximum(length);
    m_trackBar->setValue(frame);
    m_showingPosition = false;
    // Padded with zeros to three digits, as in "007 / 300"; longer numbers appear in full.
    m_frameCounter->setText(
        u"%1 / %2"_s.arg(frame, 3, 10, QChar(u'0')).arg(length, 3, 10, QChar(u'0')));
}

void PlayerWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the player, as it closes the program's other windows.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PlayerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_playButton && event->type() == QEvent::MouseButtonDblClick) {
        // Swallowed after the restart, so the button does not handle the double click as another
        // press.
        restart();
        return true;
    }
    // TrackBar1KeyDown: any key steps one frame on.
    if (watched == m_trackBar && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape) {
        // Returning true keeps the slider from also moving by its own key handling. Esc is left
        // out so that it can close the window.
        stepFrames(1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PlayerWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends playback and lets the file go.
    m_player->stop();
    m_player->setSource(QUrl());
    // A frame arriving late must not bring the closed window back through layOutForVideo.
    m_waitingForSize = false;
    setWindowTitle(QString());
    QWidget::closeEvent(event);
}

} // namespace norvix::media
