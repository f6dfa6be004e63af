// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/recorderwindow.h"
#include "media/recordingtake.h"
#include "media/voicenotes.h"
#include "media/wavfile.h"
#include "platform/trash.h"
#include "support/eventwait.h"
#include "support/modalsteps.h"
#include "support/secondfilesystem.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"
#include "testmedia.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::media::OldTakeChoice;
using norvix::media::RecorderWindow;
using norvix::media::VoiceNotes;
using norvix::test::readBytes;
using norvix::test::SecondFileSystem;
using norvix::test::writeFile;

namespace {

// Hidden files are listed too, since a take in progress has a name that starts with a dot and one
// left behind must show up. Sorting by name lets the result be compared with a fixed list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A voice note recorded again on a USB stick or a share: the old take moves away first, and
// the new one is never thrown away.
TEST(SavingATake, TheOldTakeMovesAwayFirstAndTheNewOneIsNeverLost)
{
    QTemporaryDir home;
    // Points the user's folders into the temporary one, so the test does not touch the trash of
    // whoever runs it.
    norvix::test::isolateUserFolders(home);
    const struct
    {
        const char *name;
        SecondFileSystem::Top top;
        // In the first case the answer must go unused: the drive has a trash, so nothing is asked.
        // Had KeepBoth been applied there, intro-2.wav would appear in the folder.
        OldTakeChoice answer;
        QStringList left;    // in the folder afterwards
        QByteArray atTarget; // what intro.wav then holds
    } cases[] = {
        {"a drive with a trash",
         SecondFileSystem::Top::Writable,
         OldTakeChoice::KeepBoth,
         {u"intro.wav"_s},
         "new"},
        {"no trash, old deleted",
         SecondFileSystem::Top::WithoutTrash,
         OldTakeChoice::DeleteOld,
         {u"intro.wav"_s},
         "new"},
        {"no trash, both kept",
         SecondFileSystem::Top::WithoutTrash,
         OldTakeChoice::KeepBoth,
         {u"intro-2.wav"_s, u"intro.wav"_s},
         "old"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new drive for each case, so no file or trash from the case before is found.
        SecondFileSystem drive(c.top);
        if (!drive.unavailable().isEmpty())
            GTEST_SKIP() << drive.unavailable().toStdString();
        const QString target = writeFile(drive.folder(), u"intro.wav"_s, "old");
        // The new take lies beside its target under a hidden name until it is saved.
        const QString take = writeFile(drive.folder(), u".intro.recording-abc123.wav"_s, "new");
        QStringList questions;
        // The callback stands for the learner: it notes the question and gives the answer of the
        // case.
        const norvix::media::SavedTake saved =
            norvix::media::saveTake(take, target, [&](const QString &question) {
                questions.append(question);
                return c.answer;
            });
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        // The hidden take must be gone as well, as it has become either intro.wav or intro-2.wav.
        EXPECT_EQ(entriesOf(drive.folder()), c.left);
        EXPECT_EQ(readBytes(target), c.atTarget);
        // The new sound has to be at the path saveTake reports. When both are kept, that is
        // intro-2.wav while the target still holds the old take.
        EXPECT_EQ(readBytes(saved.path), "new");
        if (c.top == SecondFileSystem::Top::Writable) {
            EXPECT_TRUE(questions.isEmpty());
            // The old take went to the trash of its own drive, not to the one in the home folder.
            EXPECT_EQ(readBytes(drive.trash() + u"/files/intro.wav"_s), "old");
        } else {
            // ASSERT, because first() below needs a list that is not empty. The question has to
            // name both the old file and the name the new one would get.
            ASSERT_EQ(questions.size(), 1);
            EXPECT_TRUE(questions.first().contains(target)) << questions.first().toStdString();
            EXPECT_TRUE(questions.first().contains(drive.folder() + u"/intro-2.wav"_s));
        }
    }
}

TEST(DeletingARecording, WithoutATrashItAsksToDeleteForGood)
{
    QTemporaryDir home;
    norvix::test::isolateUserFolders(home);
    for (const auto top : {SecondFileSystem::Top::Writable, SecondFileSystem::Top::WithoutTrash}) {
        const bool withTrash = top == SecondFileSystem::Top::Writable;
        SCOPED_TRACE(withTrash);
        SecondFileSystem drive(top);
        if (!drive.unavailable().isEmpty())
            GTEST_SKIP() << drive.unavailable().toStdString();
        const QString recording = writeFile(drive.folder(), u"my page.wav"_s, "take");
        VoiceNotes notes;
        QWidget window;
        // Arms the reply to the next message box, so it is called again before each
        // confirmAndDelete. The text is kept through a pointer, for the box is gone once it has
        // been answered.
        const auto answer = [](QMessageBox::StandardButton button, QString *text) {
            norvix::test::whenShown<QMessageBox>([button, text](QMessageBox *box) {
                *text = box->text();
                box->button(button)->click();
            });
        };
        QString question;
        if (!withTrash) {
            // Refusing comes first and must leave the recording as it was, so that the Yes below
            // still has a file to delete.
            answer(QMessageBox::No, &question);
            EXPECT_FALSE(notes.confirmAndDelete(&window, recording));
            EXPECT_TRUE(question.contains(u"ゴミ箱がない"_s)) << question.toStdString();
            // This question breaks the path after the folder and sets the file name on a line of
            // its own, indented by two full-width spaces.
            EXPECT_TRUE(question.contains(drive.folder() + u"/\n　　my page.wav"_s))
                << question.toStdString();
            EXPECT_EQ(readBytes(recording), "take");
        }
        answer(QMessageBox::Yes, &question);
        EXPECT_TRUE(notes.confirmAndDelete(&window, recording));
        EXPECT_FALSE(QFileInfo::exists(recording));
        // The file is gone from its folder in both cases, but it is found in the trash just when
        // the drive has one.
        EXPECT_EQ(QFileInfo::exists(drive.trash() + u"/files/my page.wav"_s), withTrash);
        if (withTrash) {
            EXPECT_EQ(question, recording + u"を削除してもいいですか"_s);
        }
    }
}

// The outside recorder left the empty file made for it: on a drive without a trash it goes
// for good (it is the program's own), a file the recorder did not get from the program stays.
TEST(OutsideRecorderOnADriveWithoutATrash, LeavesNoEmptyFileBehind)
{
    SecondFileSystem drive(SecondFileSystem::Top::WithoutTrash);
    if (!drive.unavailable().isEmpty())
        GTEST_SKIP() << drive.unavailable().toStdString();
    QTemporaryDir home;
    norvix::test::isolateUserFolders(home);
    // The command true ends successfully without touching its argument, like a recorder closed
    // before anything was recorded.
    qputenv("NORVIX_RECORDER", "true");
    VoiceNotes notes;
    QWidget window;
    QString error;
    // No file was there before, so the empty one made for the recorder is removed again. The call
    // still counts as a success.
    EXPECT_TRUE(notes.record(&window, drive.folder() + u"/intro.wav"_s, &error))
        << error.toStdString();
    const QByteArray empty = norvix::media::emptyRecordingTemplate();
    // The same bytes as the empty file the program makes, but already there before recording. It
    // stays, so the contents alone do not decide.
    const QString old = writeFile(drive.folder(), u"old.wav"_s, empty);
    EXPECT_TRUE(notes.record(&window, old, &error)) << error.toStdString();
    // The variable belongs to the whole process and would otherwise reach the tests that follow.
    qunsetenv("NORVIX_RECORDER");
    EXPECT_EQ(entriesOf(drive.folder()), QStringList{u"old.wav"_s});
    EXPECT_EQ(readBytes(old), empty);
}

// The program's own recorder, recording again over a take on a drive without a trash.
TEST(RecordingAgain, OnADriveWithoutATrashTheLearnerKeepsBothTakes)
{
    // The drive first: the recorder's threads must see its mount.
    SecondFileSystem drive(SecondFileSystem::Top::WithoutTrash);
    if (!drive.unavailable().isEmpty())
        GTEST_SKIP() << drive.unavailable().toStdString();
    if (!norvix::test::soundServerAnswers())
        GTEST_SKIP() << "No sound server with an input and an output answers; "
                        "./dev.sh test starts a private one.";
    QTemporaryDir home;
    norvix::test::isolateUserFolders(home);
    const QString target = drive.folder() + u"/intro.wav"_s;
    // A real tone, so there is a take worth asking about.
    norvix::test::writeToneWav(target);
    const QByteArray old = readBytes(target);

    // Outlive the window, whose last signals may still reach them.
    qint64 elapsed = 0;
    QString question;
    RecorderWindow window(VoiceNotes::recordingInput(), target);
    QSignalSpy finished(&window, &QDialog::finished);
    norvix::test::whenShown<QMessageBox>([&](QMessageBox *box) {
        question = box->text();
        // No to deleting the old take means that both are kept.
        box->button(QMessageBox::No)->click();
    });
    window.open();
    norvix::test::control<QPushButton>(window, "recordButton")->click();
    QObject::connect(&window, &RecorderWindow::elapsedChanged,
                     [&elapsed](qint64 at) { elapsed = at; });
    // Waits for recorded time and not for a fixed delay, so the take is sure to hold samples
    // before it is kept.
    ASSERT_TRUE(norvix::test::waitFor([&] { return elapsed >= 300; }));
    norvix::test::control<QPushButton>(window, "keepButton")->click();
    ASSERT_TRUE(norvix::test::waitFor([&] { return finished.count() == 1; }));

    EXPECT_TRUE(window.kept()) << window.failure().toStdString();
    EXPECT_TRUE(question.contains(target)) << question.toStdString();
    const QString beside = drive.folder() + u"/intro-2.wav"_s;
    // The window tells the name really used, which differs here from the target it was opened
    // with.
    EXPECT_EQ(window.savedAs(), beside);
    EXPECT_EQ(readBytes(target), old);
    EXPECT_EQ(norvix::media::recordingContent(beside), norvix::media::RecordingContent::Sound);
    // Neither the hidden file of the recording nor anything else is left beside the two takes.
    EXPECT_EQ(entriesOf(drive.folder()), QStringList({u"intro-2.wav"_s, u"intro.wav"_s}));
}

} // namespace
