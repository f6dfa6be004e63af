// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/mediamodule.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QTimer;
class QToolButton;
class QVideoSink;
class QVideoWidget;

namespace Ui {
class PlayerWindow;
}

namespace norvix::media {

// The player window Form6 (TForm6): a tool window on top of its parent that plays a video
// at its natural size, centred on the point the link was clicked, with a track bar, play,
// stop, return, single-frame steps and a frame counter.
class PlayerWindow final : public QWidget, public VideoPlayer
{
    Q_OBJECT
public:
    explicit PlayerWindow(QWidget *parent = nullptr);
    ~PlayerWindow() override;

    // Opens the file by its full path and plays it from the start (playbuttonDblClick
    // with PlayerFirstPlay); caption names it in the title. clickPoint (ClickX, ClickY)
    // is in screen coordinates. A video already open gives way to the new one.
    void openVideo(const QString &path, const QString &caption, const QPoint &clickPoint) override;
    QWidget *asWidget() override { return this; }

    // The frame the position shows, as the counter counts (time × frame rate).
    int currentFrame() const;
    int frameCount() const;

    // For tests: the player and the sink the frames arrive in.
    QMediaPlayer *player() const { return m_player; }
    QVideoSink *videoSink() const;

signals:
    // The video's size is known and the window stands where it plays.
    void videoOpened();
    // A step or seek has shown its frame.
    void frameShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutForVideo(const QSize &size);
    void showFailure();
    void restart();
    void stepFrames(int delta);
    void seekToFrame(int frame);
    void showPosition(); // Timer1Timer
    double framesPerSecond() const;

    std::unique_ptr<::Ui::PlayerWindow> m_ui;
    QWidget *m_topStrip;         // Panel2
    QVideoWidget *m_video;       // Panel1
    QWidget *m_controlBar;       // Panel3
    QSlider *m_trackBar;         // TrackBar1
    QToolButton *m_playButton;   // playbutton
    QToolButton *m_stopButton;   // stopbutton
    QToolButton *m_returnButton; // returnbutton
    QToolButton *m_stepForward;  // plus1
    QToolButton *m_stepBack;     // minus1
    QLabel *m_frameCounter;      // Label1
    QMediaPlayer *m_player;      // MediaPlayer1
    QAudioOutput *m_audio;
    QTimer *m_displayTimer;        // Timer1
    QPoint m_clickPoint;           // ClickX, ClickY
    bool m_waitingForSize = false; // PlayerFirstPlay until the first frame came
    bool m_failed = false;
    bool m_showingPosition = false;
    int m_steppedFrame = -1; // the frame a step asked for, until it is shown
};

} // namespace norvix::media
