// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/playerwindow.h"
#include "support/eventwait.h"
#include "support/modalsteps.h"
#include "support/windowcontrols.h"
#include "testmedia.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoSink>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::media::PlayerWindow;
using norvix::test::control;
using norvix::test::waitFor;

// Every test gets its own player window and a freshly made clip of 60 frames. Each frame carries
// its number in its pixels, so the tests can tell which frame is really on show without trusting
// the window's own counter.
class PlayerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        video = dir.filePath(u"clip.avi"_s);
        // A skip in SetUp keeps gtest from running the test body, so no test goes on without its
        // clip.
        if (!norvix::test::writeNumberedVideo(video))
            GTEST_SKIP() << "gst-launch-1.0 (gstreamer1.0-tools) is needed to make the video";
    }

    void openAndWait(const QPoint &at)
    {
        // The spy has to exist before the video is opened, or a signal sent early would be missed.
        QSignalSpy opened(&window, &PlayerWindow::videoOpened);
        window.openVideo(video, u"clip.avi"_s, at);
        ASSERT_TRUE(waitFor([&] { return opened.count() == 1; }));
    }

    int shownNumber() const
    {
        // Read from the video sink, that is from the picture handed to the display.
        return norvix::test::frameNumber(window.videoSink()->videoFrame().toImage());
    }

    void press(const char *button)
    {
        // Waits for the frame that the click brings, so several presses in a row each act on the
        // result of the one before. It suits buttons that show a frame; with others the wait would
        // fail.
        QSignalSpy shown(&window, &PlayerWindow::frameShown);
        control<QToolButton>(window, button)->click();
        ASSERT_TRUE(waitFor([&] { return shown.count() >= 1; }));
    }

    QString counter() const { return control<QLabel>(window, "frameCounter")->text(); }

    // Declared before the window and so destroyed after it: the clip still exists while the player
    // shuts down.
    QTemporaryDir dir;
    QString video;
    PlayerWindow window;
};

TEST_F(PlayerWindowTest, OpensAtTheVideosSizeCentredOnTheClick)
{
    openAndWait(QPoint(500, 400));
    // The picture's size is centred on the click, not the whole window's: 500 - 320 / 2 = 340 and
    // 400 - 240 / 2 = 280. The height is 9 above the video, 240 of video and 45 of control bar,
    // 294 in all.
    EXPECT_EQ(window.geometry(), QRect(340, 280, 320, 294));
    EXPECT_EQ(window.windowTitle(), u"clip.avi"_s);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(control<QWidget>(window, "playerVideo")->geometry(), QRect(0, 9, 320, 240));
    EXPECT_EQ(control<QWidget>(window, "playerControlBar")->geometry(), QRect(0, 249, 320, 45));

    // Near the screen's corner it stays on the screen.
    openAndWait(QPoint(5, 5));
    // Centring alone would put the corner at (-155, -115), so the window must be moved, and the
    // next line checks that it is not shrunk instead.
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
    EXPECT_EQ(window.geometry().size(), QSize(320, 294));
}

TEST_F(PlayerWindowTest, StepsFrameByFrameAndCounts)
{
    openAndWait(QPoint(500, 400));
    // Played to the end first, so no running playback changes the frame between the steps.
    ASSERT_TRUE(
        waitFor([&] { return window.player()->mediaStatus() == QMediaPlayer::EndOfMedia; }));
    EXPECT_EQ(window.frameCount(), 60);

    press("returnButton");
    EXPECT_EQ(shownNumber(), 0);
    press("stepForward");
    press("stepForward");
    press("stepForward");
    EXPECT_EQ(shownNumber(), 3);
    // The counter shows the frame's number counted from 0, so after three steps from the start it
    // reads 003.
    EXPECT_EQ(counter(), u"003 / 060"_s);
    press("stepBack");
    EXPECT_EQ(shownNumber(), 2);
    EXPECT_EQ(counter(), u"002 / 060"_s);

    // The track bar still seeks after the steps.
    QSignalSpy shown(&window, &PlayerWindow::frameShown);
    // The track bar counts in frames: the value 30 shows frame 30.
    control<QSlider>(window, "trackBar")->setValue(30);
    ASSERT_TRUE(waitFor([&] { return shown.count() >= 1; }));
    EXPECT_EQ(shownNumber(), 30);
    EXPECT_EQ(counter(), u"030 / 060"_s);

    // A key in the track bar is one step on.
    shown.clear();
    // Even the left arrow goes forward, from 30 to 31.
    QTest::keyClick(control<QSlider>(window, "trackBar"), Qt::Key_Left);
    ASSERT_TRUE(waitFor([&] { return shown.count() >= 1; }));
    EXPECT_EQ(shownNumber(), 31);
}

TEST_F(PlayerWindowTest, ClosingEndsPlaybackAndAnotherVideoReplacesTheFirst)
{
    openAndWait(QPoint(500, 400));
    ASSERT_TRUE(
        waitFor([&] { return window.player()->playbackState() == QMediaPlayer::PlayingState; }));
    window.close();
    // Checked without waiting: close() itself has to stop the player and clear the source and the
    // title.
    EXPECT_EQ(window.player()->playbackState(), QMediaPlayer::StoppedState);
    EXPECT_TRUE(window.player()->source().isEmpty());
    EXPECT_TRUE(window.windowTitle().isEmpty());

    const QString other = dir.filePath(u"other.avi"_s);
    QFile::copy(video, other);
    window.openVideo(video, u"clip.avi"_s, QPoint(500, 400));
    QSignalSpy opened(&window, &PlayerWindow::videoOpened);
    // Opened without waiting for the first video, so the replacement may come while that one is
    // still loading. The spy is made between the two calls.
    window.openVideo(other, u"other.avi"_s, QPoint(500, 400));
    ASSERT_TRUE(waitFor([&] { return opened.count() == 1; }));
    EXPECT_EQ(window.player()->source(), QUrl::fromLocalFile(other));
    EXPECT_EQ(window.windowTitle(), u"other.avi"_s);
}

TEST_F(PlayerWindowTest, AFileThatCannotOpenSaysSoOnce)
{
    const QString broken = dir.filePath(u"broken.avi"_s);
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    file.close();
    int boxes = 0;
    QString text;
    // Set up before the video is opened, so that the box finds its answer ready whenever it
    // appears.
    norvix::test::whenShown<QMessageBox>([&](QMessageBox *box) {
        ++boxes;
        text = box->text();
        box->accept();
    });
    window.openVideo(broken, u"broken.avi"_s, QPoint(500, 400));
    ASSERT_TRUE(waitFor([&] { return boxes == 1; }));
    EXPECT_EQ(text, u"そのファイルは開けません"_s);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.windowTitle().isEmpty());
}
