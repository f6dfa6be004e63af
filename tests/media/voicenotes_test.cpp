// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/recorderwindow.h"
#include "media/voicenotes.h"
#include "media/wavfile.h"
#include "support/eventwait.h"
#include "support/fulldisk.h"
#include "support/modalsteps.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"
#include "testmedia.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::media::RecorderWindow;
using norvix::media::RecordingContent;
using norvix::media::recordingContent;
using norvix::media::VoiceNotes;
using norvix::test::control;
using norvix::test::waitFor;

namespace {

// Patches the two size fields of the empty recording. Its data size stands at byte 54, so samples
// begin at 58; with 4 bytes of samples the matching RIFF size is 58 + 4 - 8 = 54.
QByteArray wavHeader(quint32 riffSize, quint32 dataSize)
{
    QByteArray wav = norvix::media::emptyRecordingTemplate();
    qToLittleEndian(riffSize, wav.data() + 4);
    qToLittleEndian(dataSize, wav.data() + 54);
    return wav;
}

// The sizes a PCM WAV header declares, and the file's own size.
struct WavSizes
{
    quint32 riff = 0;
    quint32 data = 0;
    qint64 file = 0;
};

// Reads the plain 44-byte header that WavWriter writes, with the data size at byte 40. It does not
// suit the empty recording, whose data size stands at 54. A file shorter than a header gives
// zeros.
WavSizes wavSizes(const QString &path)
{
    const QByteArray bytes = norvix::test::readBytes(path);
    if (bytes.size() < 44)
        return {};
    return {qFromLittleEndian<quint32>(bytes.constData() + 4),
            qFromLittleEndian<quint32>(bytes.constData() + 40), bytes.size()};
}

} // namespace

TEST(WavWriter, TheHeaderDeclaresTheSamplesWrittenInPieces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u".intro.recording-abc123.wav"_s);
    // No samples at all, one whole sample, an odd number of bytes, and several pieces with an
    // empty one among them.
    for (const QList<qint64> &pieces :
         {QList<qint64>{}, QList<qint64>{2}, QList<qint64>{3}, QList<qint64>{4410, 0, 44100, 2}}) {
        // Left over from the piece before: open() starts the file afresh.
        norvix::test::writeFile(dir.path(), QFileInfo(path).fileName(), QByteArray(90000, 'x'));
        norvix::media::WavWriter writer(22050, 1, 16);
        QString reason;
        ASSERT_TRUE(writer.open(path, &reason)) << reason.toStdString();
        qint64 total = 0;
        for (const qint64 size : pieces) {
            ASSERT_TRUE(writer.append(QByteArray(size, '\x11').constData(), size, &reason));
            total += size;
        }
        // Mono 16-bit sound at 22050 Hz takes 44100 bytes a second. The last list adds up to 48512
        // bytes, which is 1100 ms after rounding down.
        EXPECT_EQ(writer.milliseconds(), total * 1000 / 44100);
        // The sizes are checked after finish(), when the header has to agree with everything
        // appended.
        ASSERT_TRUE(writer.finish(&reason)) << reason.toStdString();
        EXPECT_FALSE(writer.isOpen());
        const WavSizes sizes = wavSizes(path);
        // RIFF chunks are filled up to an even length, and the filling is not part of the declared
        // data size. For 3 bytes the file is 48 long, the data size 3 and the RIFF size 40.
        const qint64 padded = total + (total & 1);
        EXPECT_EQ(sizes.file, 44 + padded) << total;
        EXPECT_EQ(sizes.data, total);
        EXPECT_EQ(sizes.riff, 36 + padded);
        EXPECT_EQ(recordingContent(path),
                  total > 0 ? RecordingContent::Sound : RecordingContent::NoSound);
        // In the hex text below numbers stand low byte first: 22560000 is 0x5622 or 22050, and
        // 44ac0000 is 0xAC44 or 44100.
        const QByteArray bytes = norvix::test::readBytes(path);
        // PCM, mono, 22050 Hz, 44100 bytes a second, 2 bytes a frame, 16 bits.
        EXPECT_EQ(bytes.mid(8, 28).toHex(),
                  QByteArray("57415645666d742010000000010001002256000044ac000002001000"));
    }
}

TEST(WavWriter, AFullDiskIsReportedWithTheSystemsReason)
{
    norvix::test::FullDisk disk;
    const QString path = disk.path() + u"/.intro.recording-abc123.wav"_s;
    norvix::media::WavWriter writer(22050, 1, 16);
    QString reason;
    // Opened while there is still room, so it is the append that fails and not the creation of the
    // file.
    ASSERT_TRUE(writer.open(path, &reason)) << reason.toStdString();
    disk.fill();
    const QByteArray samples(64 * 1024, '\x11');
    EXPECT_FALSE(writer.append(samples.constData(), samples.size(), &reason));
    // The room is given back before the checks, which need no full disk any more.
    disk.release();
    EXPECT_EQ(reason, disk.reason());
    // Bytes that failed to reach the disk are not counted as recorded.
    EXPECT_EQ(writer.dataBytes(), 0);
}

TEST(RecordingContent, JudgesByTheSamplesTheFileHolds)
{
    QTemporaryDir dir;
    // The declared sizes and the bytes really present are set against each other: a header that
    // promises much but has nothing after it is NoSound, while four bytes of samples are Sound
    // even under a RIFF size that is too small.
    const struct
    {
        const char *name;
        QByteArray bytes;
        RecordingContent content;
    } cases[] = {
        {"template", norvix::media::emptyRecordingTemplate(), RecordingContent::NoSound},
        // What the recorder leaves when it stopped before any sample came.
        {"unfinished", wavHeader(0x7FFF0024, 0x7FFF0000), RecordingContent::NoSound},
        {"samples", wavHeader(54, 4) + "abcd", RecordingContent::Sound},
        {"small RIFF size", wavHeader(10, 4) + "abcd", RecordingContent::Sound},
        {"mp3", QByteArray("ID3\x04\0\0\0\0\0\0", 10) + QByteArray(400, '\xff'),
         RecordingContent::Other},
        {"short", "RIFF", RecordingContent::Other},
    };
    for (const auto &c : cases) {
        // The files are named without an ending, so the judgement has to rest on their contents.
        const QString path =
            norvix::test::writeFile(dir.path(), QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(recordingContent(path), c.content) << c.name;
    }
    // A missing file is Other and not NoSound, so it is not taken for an empty recording.
    EXPECT_EQ(recordingContent(dir.filePath(u"missing.wav"_s)), RecordingContent::Other);
}

// The outside recorder (NORVIX_RECORDER) is started on the path and waited for.
class OutsideRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override { norvix::test::isolateUserFolders(home); }
    // Runs after a failed test too, so the setting does not leak into the next one.
    void TearDown() override { qunsetenv("NORVIX_RECORDER"); }
    QStringList trashed() const
    {
        // The trash lies in the isolated home folder; book is a separate folder where the
        // recordings are made.
        return QDir(home.filePath(u"data/Trash/files"_s)).entryList(QDir::Files);
    }
    QTemporaryDir home;
    QTemporaryDir book;
    QWidget window;
    VoiceNotes notes;
};

TEST_F(OutsideRecorderTest, AnEmptyRecordingGoesToTheTrashAndAFileItDidNotMakeStays)
{
    // The command true succeeds and leaves the file as it was, so whatever record() put there
    // beforehand stays empty.
    qputenv("NORVIX_RECORDER", "true");
    QString error;
    const QString fresh = book.filePath(u"intro.wav"_s);
    EXPECT_TRUE(notes.record(&window, fresh, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fresh));
    // The empty file made for the recorder is moved to the trash here, as there is one.
    EXPECT_EQ(trashed(), QStringList{u"intro.wav"_s});

    // A WAV link naming an MP3 that is no recording of the recorder.
    const QByteArray mp3("ID3\x04\0\0\0\0\0\0", 10);
    // Existed before the recorder was started, so it must stay with its bytes unchanged.
    const QString song = norvix::test::writeFile(book.path(), u"song.mp3"_s, mp3);
    EXPECT_TRUE(notes.record(&window, song, &error));
    EXPECT_EQ(norvix::test::readBytes(song), mp3);
    // Looks just like a fresh empty recording but was there before, which is what protects it from
    // the trash.
    const QString silent =
        norvix::test::writeFile(book.path(), u"old.wav"_s, norvix::media::emptyRecordingTemplate());
    EXPECT_TRUE(notes.record(&window, silent, &error));
    EXPECT_TRUE(QFileInfo::exists(silent));

    // A recorder that cannot start says so and leaves nothing behind.
    qputenv("NORVIX_RECORDER", "/nonexistent/recorder");
    // The file made beforehand has to be removed on this path too, and the window enabled again,
    // or the learner could not go on.
    EXPECT_FALSE(notes.record(&window, fresh, &error));
    EXPECT_TRUE(error.contains(u"/nonexistent/recorder"_s)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(OutsideRecorderTest, TheRecorderGetsThePathAndTheWindowIsDisabledMeanwhile)
{
    const QString log = book.filePath(u"log"_s);
    // The script writes its first argument into a file named log in the target's folder. That
    // shows both that it ran and which path it was given.
    const QString script = norvix::test::writeFile(
        book.path(), u"rec.sh"_s, "#!/bin/sh\necho \"$1\" > \"$(dirname \"$1\")/log\"\n");
    // Without the right to execute, the script could not be started as a program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("NORVIX_RECORDER", QFile::encodeName(script));
    bool enabledMeanwhile = true;
    QTimer probe;
    // The timer can fire during record() just when events are handled while the recorder runs. One
    // tick that finds the window disabled turns the flag false for good, and if no tick came it
    // would stay true and fail the check below.
    QObject::connect(&probe, &QTimer::timeout, [&] { enabledMeanwhile &= window.isEnabled(); });
    probe.start(1);
    QString error;
    // The space in the name shows that the path arrives as one argument.
    const QString target = book.filePath(u"my page.wav"_s);
    EXPECT_TRUE(notes.record(&window, target, &error));
    // echo ends its line with a newline, which trimmed() takes off.
    EXPECT_EQ(norvix::test::readBytes(log).trimmed(), QFile::encodeName(target));
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(enabledMeanwhile);
    // The script wrote nothing into the target, so the empty file does not stay.
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The program's own recorder on the private sound server's null source.
class RecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Recording needs an input and playback an output. Without them the test is skipped, not
        // failed.
        if (!norvix::test::soundServerAnswers())
            GTEST_SKIP() << "No sound server with an input and an output answers; "
                            "./dev.sh test starts a private one.";
        norvix::test::isolateUserFolders(home);
        target = book.filePath(u"intro.wav"_s);
    }

    // Records about ms milliseconds, then presses the button of the given name.
    void recordFor(RecorderWindow &window, int ms, const char *endButton)
    {
        // Made before the window opens, so that no early end is missed.
        QSignalSpy finished(&window, &QDialog::finished);
        window.open();
        control<QPushButton>(window, "recordButton")->click();
        qint64 elapsed = 0;
        QObject::connect(&window, &RecorderWindow::elapsedChanged,
                         [&elapsed](qint64 at) { elapsed = at; });
        // Measured by the time the recorder reports and not by the clock, so a slow start of the
        // sound system does not shorten the take.
        ASSERT_TRUE(waitFor([&] { return elapsed >= ms; }));
        control<QPushButton>(window, endButton)->click();
        // Keeping and cancelling both end in finished; callers look at the window's results after
        // that.
        ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    }

    QTemporaryDir home;
    QTemporaryDir book;
    QString target;
};

TEST_F(RecorderTest, ARecordedSecondIsKeptAndPlaysToTheEnd)
{
    RecorderWindow window(VoiceNotes::recordingInput(), target);
    // The learner sees which input records.
    EXPECT_TRUE(control<QLabel>(window, "recorderInput")->text().startsWith(u"入力："_s));
    // The button says that it stops and saves in one step, so recordFor presses it while the
    // recording still runs.
    EXPECT_EQ(control<QPushButton>(window, "keepButton")->text(), u"停止して保存"_s);
    recordFor(window, 1000, "keepButton");
    EXPECT_TRUE(window.kept()) << window.failure().toStdString();
    EXPECT_EQ(recordingContent(target), RecordingContent::Sound);
    // The label shows whole seconds, so anything from 1000 to 1999 ms reads 00:01.
    EXPECT_EQ(control<QLabel>(window, "recorderElapsed")->text(), u"00:01"_s);
    // Nothing but the recording is left in the folder.
    EXPECT_EQ(QDir(book.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"intro.wav"_s});

    VoiceNotes notes;
    notes.togglePlayback(target);
    // The player is asked for after playback has been started, and the lines below need it to be
    // there.
    ASSERT_TRUE(notes.player());
    ASSERT_TRUE(waitFor([&] { return notes.player()->mediaStatus() == QMediaPlayer::EndOfMedia; }));
    // Leaves 100 ms of room below the second that was recorded.
    EXPECT_GE(notes.player()->duration(), 900);
}

TEST_F(RecorderTest, CancellingLeavesNoFileAndAnExistingOneUnchanged)
{
    {
        // The inner block destroys the window before the folder is looked at, so files removed at
        // that point count as removed.
        RecorderWindow window(VoiceNotes::recordingInput(), target);
        recordFor(window, 300, "cancelButton");
        EXPECT_FALSE(window.kept());
        // Cancelling is no failure: nothing is kept, but no message is given either.
        EXPECT_TRUE(window.failure().isEmpty());
    }
    EXPECT_TRUE(QDir(book.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The second half starts with a take already at the target, which a cancelled recording must
    // leave byte for byte as it was.
    norvix::test::writeToneWav(target);
    const QByteArray before = norvix::test::readBytes(target);
    RecorderWindow window(VoiceNotes::recordingInput(), target);
    recordFor(window, 300, "cancelButton");
    EXPECT_EQ(norvix::test::readBytes(target), before);
    EXPECT_EQ(QDir(book.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"intro.wav"_s});
}

TEST_F(RecorderTest, PausingLeavesTheTimeOutAndTheHeaderDeclaresTheTake)
{
    RecorderWindow window(VoiceNotes::recordingInput(), target);
    QSignalSpy finished(&window, &QDialog::finished);
    qint64 elapsed = 0;
    QObject::connect(&window, &RecorderWindow::elapsedChanged,
                     [&elapsed](qint64 at) { elapsed = at; });
    auto *record = control<QPushButton>(window, "recordButton");
    window.open();
    // Measures the whole time from the first press, pause included, to compare with the length of
    // the take.
    QElapsedTimer clock;
    clock.start();
    record->click();
    ASSERT_TRUE(waitFor([&] { return elapsed >= 300; }));
    control<QPushButton>(window, "pauseButton")->click();
    // While paused the record button offers to go on, and the pause button is off until then.
    EXPECT_EQ(record->text(), u"再開"_s);
    EXPECT_FALSE(control<QPushButton>(window, "pauseButton")->isEnabled());
    const qint64 paused = elapsed;
    QTest::qWait(1000);
    // The reported time has to stand still for the whole second of waiting.
    EXPECT_EQ(elapsed, paused);
    record->click();
    EXPECT_EQ(record->text(), u"録音"_s);
    // The time goes on from where it paused and does not begin again at zero.
    ASSERT_TRUE(waitFor([&] { return elapsed >= paused + 300; }));
    control<QPushButton>(window, "keepButton")->click();
    const qint64 wall = clock.elapsed();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    ASSERT_TRUE(window.kept()) << window.failure().toStdString();

    const WavSizes sizes = wavSizes(target);
    // The header is 44 bytes, and the RIFF size leaves out the first 8 of the file. No filling
    // byte comes in, as 16-bit samples always make an even length.
    EXPECT_EQ(sizes.data, sizes.file - 44);
    EXPECT_EQ(sizes.riff, sizes.file - 8);
    // 44100 bytes a second; the paused second is not in the take.
    const qint64 recorded = qint64(sizes.data) * 1000 / 44100;
    EXPECT_GE(recorded, paused + 300);
    // Allows 300 ms of slack on the pause of 1000. With two parts of 300 ms the clock shows about
    // 1600, so a take of 600 passes the limit of 900, while one with the pause in it would not.
    EXPECT_LE(recorded, wall - 700);
}

// Closing or destroying the window while it records is cancelling: no crash, the old take
// stays as it was and nothing else is left in the folder.
TEST_F(RecorderTest, DestroyingTheWindowWhileRecordingLeavesTheOldTake)
{
    norvix::test::writeToneWav(target);
    const QByteArray before = norvix::test::readBytes(target);
    // Destroyed once while sound is coming in and once while paused, as the two are different
    // states to shut down from.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        auto window = std::make_unique<RecorderWindow>(VoiceNotes::recordingInput(), target);
        qint64 elapsed = 0;
        QObject::connect(window.get(), &RecorderWindow::elapsedChanged,
                         [&elapsed](qint64 at) { elapsed = at; });
        window->open();
        control<QPushButton>(*window, "recordButton")->click();
        // Waits until sound really arrives, so that the window is destroyed in the middle of a
        // take.
        ASSERT_TRUE(waitFor([&] { return elapsed >= 200; }));
        if (paused)
            control<QPushButton>(*window, "pauseButton")->click();
        window.reset();
        // Whatever the sound system still sends finds no window.
        QTest::qWait(300);
        EXPECT_EQ(norvix::test::readBytes(target), before);
        EXPECT_EQ(QDir(book.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u"intro.wav"_s});
    }
}

TEST_F(RecorderTest, AFullDiskWhileRecordingIsReportedAndLeavesTheOldTake)
{
    norvix::test::FullDisk disk;
    // The take lies on the small disk itself, so filling that disk hits the file being written.
    const QString old = disk.path() + u"/intro.wav"_s;
    norvix::test::writeToneWav(old);
    const QByteArray before = norvix::test::readBytes(old);
    RecorderWindow window(VoiceNotes::recordingInput(), old);
    QSignalSpy finished(&window, &QDialog::finished);
    qint64 elapsed = 0;
    QObject::connect(&window, &RecorderWindow::elapsedChanged,
                     [&elapsed](qint64 at) { elapsed = at; });
    window.open();
    control<QPushButton>(window, "recordButton")->click();
    ASSERT_TRUE(waitFor([&] { return elapsed >= 200; }));
    // Filled once the recording is under way: opening the file succeeds and a later write fails.
    disk.fill();
    // No button is pressed here. The window has to end by itself when it can no longer write.
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    disk.release();
    EXPECT_FALSE(window.kept());
    // The message names the recording the learner knows, not the hidden file that was being
    // written, and gives the system's reason.
    EXPECT_TRUE(window.failure().contains(old)) << window.failure().toStdString();
    EXPECT_TRUE(window.failure().contains(disk.reason())) << window.failure().toStdString();
    EXPECT_EQ(norvix::test::readBytes(old), before);
    // The unfinished take is removed too, which would otherwise go on filling the disk.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"intro.wav"_s});
}

TEST_F(RecorderTest, PlayingAgainStopsAndDeletingMovesToTheTrash)
{
    norvix::test::writeToneWav(target);
    VoiceNotes notes;
    notes.togglePlayback(target);
    // Playback starts some time after the call, so the second toggle has to wait until it is
    // really playing.
    ASSERT_TRUE(
        waitFor([&] { return notes.player()->playbackState() == QMediaPlayer::PlayingState; }));
    // The same path while it plays means stop, and that takes effect before the call returns.
    notes.togglePlayback(target);
    EXPECT_EQ(notes.player()->playbackState(), QMediaPlayer::StoppedState);

    QWidget window;
    QString question;
    norvix::test::whenShown<QMessageBox>([&](QMessageBox *box) {
        question = box->text();
        box->button(QMessageBox::No)->click();
    });
    // Answered with No, so the file must still be there for the second round.
    EXPECT_FALSE(notes.confirmAndDelete(&window, target));
    EXPECT_EQ(question, target + u"を削除してもいいですか"_s);
    EXPECT_TRUE(QFileInfo::exists(target));

    // Played again so that deleting meets a file in use; the last check shows that playback was
    // stopped for it.
    notes.togglePlayback(target);
    norvix::test::whenShown<QMessageBox>(
        [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(notes.confirmAndDelete(&window, target));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(u"data/Trash/files/intro.wav"_s)));
    EXPECT_EQ(notes.player()->playbackState(), QMediaPlayer::StoppedState);
}

TEST_F(RecorderTest, AnMp3SoundLinkPlaysToTheEnd)
{
    const QString song = book.filePath(u"song.mp3"_s);
    // A failure and not a skip: GStreamer's tool has to be there for this test.
    ASSERT_TRUE(norvix::test::writeToneMp3(song));
    VoiceNotes notes;
    notes.playSound(song);
    // Reaching the end shows that the MP3 was decoded all the way, not just opened.
    ASSERT_TRUE(waitFor([&] { return notes.player()->mediaStatus() == QMediaPlayer::EndOfMedia; }));
    EXPECT_GE(notes.player()->duration(), 900);
    EXPECT_EQ(notes.player()->error(), QMediaPlayer::NoError);
}
