// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash.h"
#include "support/secondfilesystem.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::platform;
using norvix::test::readBytes;
using norvix::test::SecondFileSystem;
using norvix::test::writeFile;

namespace {

// Moves real files into the desktop trash, brings them back, and deletes them outright where no
// trash can be had. A test writes a file, calls trashFile or moveToTrash, and follows the path it
// reports to the trashed file and to the record kept in the neighbouring info folder. Drives other
// than the home one come from SecondFileSystem, and its tests are skipped when it is unavailable.
// The home trash is found through XDG_DATA_HOME, which is shared by the whole process, so a test
// that changes it has to put it back.
const QString japaneseName = u"葉の 写真.png"_s;
// The UTF-8 bytes of japaneseName in percent form: 葉 becomes %E8%91%89 and the space %20, while
// the ASCII letters and the dot stay plain. Both constants have to change together.
const QByteArray japaneseEncoded = "%E8%91%89%E3%81%AE%20%E5%86%99%E7%9C%9F.png";

// Taking the path twice drops first the name and then the files folder, so T/files/a.png gives
// T/info/a.png.trashinfo. The extension stays in the record's name.
QString infoOf(const QString &pathInTrash)
{
    const QFileInfo trashed(pathInTrash);
    return QFileInfo(trashed.path()).path() + u"/info/"_s + trashed.fileName() + u".trashinfo"_s;
}

// The Path= line of a trash record; fails the test unless the record is well-formed.
QByteArray recordedPath(const QString &pathInTrash)
{
    const QByteArray info = readBytes(infoOf(pathInTrash));
    static const QRegularExpression form(
        u"^\\[Trash Info\\]\nPath=([^\n]+)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$"_s);
    // Latin-1 maps every byte to one character and back, so stray non-ASCII bytes reach the
    // comparison unaltered. When the form does not match, the capture is empty and the caller's
    // own comparison fails as well.
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(info));
    EXPECT_TRUE(match.hasMatch()) << info.toStdString();
    return match.captured(1).toLatin1();
}

// Uses lstat, so a link is judged itself and not its target. The mask drops the file type but
// keeps the sticky, setuid and setgid bits, so a comparison with 0700 also fails when one of those
// is set.
mode_t modeOf(const QString &path)
{
    // Zeroed first, so a path that lstat cannot read yields mode 0 and not leftover memory.
    struct stat st
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// What the desktop's own trash tool lists: "trash:///NAME<TAB>original path" lines, the path
// with its non-ASCII bytes written as \xNN. Empty when the tool is not there.
std::optional<QString> desktopTrashListing()
{
    const QString gio = QStandardPaths::findExecutable(u"gio"_s);
    const QString session = QStandardPaths::findExecutable(u"dbus-run-session"_s);
    if (gio.isEmpty() || session.isEmpty())
        return std::nullopt;
    QProcess list;
    // The tool runs on a session bus of its own; "--" ends the options of dbus-run-session, so
    // that --list reaches gio.
    list.start(session, {u"--"_s, gio, u"trash"_s, u"--list"_s});
    if (!list.waitForFinished(30000) || list.exitCode() != 0)
        return std::nullopt;
    QByteArray out = list.readAllStandardOutput();
    static const QRegularExpression escaped(u"\\\\x([0-9a-f]{2})"_s);
    // Bytes are gathered first and read as UTF-8 only at the end, because one kanji is spread over
    // three escapes.
    QByteArray decoded;
    for (qsizetype at = 0; at < out.size(); ++at) {
        if (out.at(at) == '\\' && at + 3 < out.size() && out.at(at + 1) == 'x') {
            decoded.append(char(out.mid(at + 2, 2).toInt(nullptr, 16)));
            // Together with the loop's own step this passes the four characters of one escape:
            // \xe8 becomes the single byte 0xE8.
            at += 3;
        } else {
            decoded.append(out.at(at));
        }
    }
    return QString::fromUtf8(decoded);
}

TEST(Trash, OnTheHomeDriveTheRecordHoldsTheEncodedPathAndTheFileComesBack)
{
    QTemporaryDir book;
    const QString path = writeFile(book.path(), japaneseName, "leaf");
    const QString folder = QFileInfo(book.path()).canonicalFilePath();
    QString error, trashed;
    ASSERT_EQ(trashFile(path, &error, &trashed), TrashOutcome::Moved) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(trashed).path(), qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash/files"_s);
    // Slashes are exempt from the encoding, so they still separate folders. On the home drive the
    // record holds the absolute path, with links in the folder resolved.
    EXPECT_EQ(recordedPath(trashed),
              QFile::encodeName(folder).toPercentEncoding("/") + '/' + japaneseEncoded);

    // A second file of the same name gets a name of its own in the trash.
    writeFile(book.path(), japaneseName, "second leaf");
    QString second;
    ASSERT_TRUE(moveToTrash(path, &error, &second)) << error.toStdString();
    EXPECT_NE(second, trashed);
    EXPECT_EQ(readBytes(trashed), "leaf");
    EXPECT_EQ(readBytes(second), "second leaf");

    if (const std::optional<QString> listing = desktopTrashListing()) {
        // The tab before and the line end after make this match a whole listed path, not a part of
        // a longer one.
        EXPECT_TRUE(listing->contains(u'\t' + folder + u'/' + japaneseName + u'\n'))
            << listing->toStdString();
    }

    // Restoring the later file first shows that the two records are kept apart, and it occupies
    // the name for the refusal below.
    ASSERT_TRUE(restoreFromTrash(second, path, &error)) << error.toStdString();
    EXPECT_EQ(readBytes(path), "second leaf");
    EXPECT_FALSE(QFileInfo::exists(infoOf(second)));
    // The name is taken again now: the other one cannot come back over it.
    EXPECT_FALSE(restoreFromTrash(trashed, path, &error));
    EXPECT_EQ(readBytes(path), "second leaf");
    EXPECT_TRUE(QFileInfo::exists(trashed));
}

TEST(Trash, OnAnotherDriveTheFileGoesToThatDrivesTrash)
{
    // What stands at the drive's top decides where the trash is.
    const uint uid = ::getuid();
    // Each row sets up the drive's top before the first file is trashed, and names the trash
    // folder expected below that top.
    const struct
    {
        const char *name;
        std::function<void(const QString &top)> prepare;
        QString trashBelowTop;
    } cases[] = {
        {"nothing yet: made", [](const QString &) {}, u".Trash-%1"_s.arg(uid)},
        {"the administrator's sticky .Trash",
         [](const QString &top) {
             // The mode is set by a separate chmod because the umask does not cut it down, and
             // because mkdir does not give the sticky bit.
             QDir().mkdir(top + u"/.Trash"_s);
             ::chmod(QFile::encodeName(top + u"/.Trash"_s).constData(), 01777);
         },
         u".Trash/%1"_s.arg(uid)},
        {"a .Trash without the sticky bit is passed over",
         [](const QString &top) {
             QDir().mkdir(top + u"/.Trash"_s);
             ::chmod(QFile::encodeName(top + u"/.Trash"_s).constData(), 0777);
         },
         u".Trash-%1"_s.arg(uid)},
        {"a .Trash that is a link is passed over",
         [](const QString &top) {
             // The link's target has the very mode accepted in the sticky case, so being a link is
             // the only ground for passing it over.
             QDir().mkdir(top + u"/elsewhere"_s);
             ::chmod(QFile::encodeName(top + u"/elsewhere"_s).constData(), 01777);
             QFile::link(top + u"/elsewhere"_s, top + u"/.Trash"_s);
         },
         u".Trash-%1"_s.arg(uid)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SecondFileSystem drive;
        if (!drive.unavailable().isEmpty())
            GTEST_SKIP() << drive.unavailable().toStdString();
        // In the fallback the drive's top is shared: nothing is put there.
        if (!drive.top().startsWith(QDir::tempPath()) && &c != &cases[0])
            continue;
        c.prepare(drive.top());
        const QString path = writeFile(drive.folder(), u"Sub/"_s + japaneseName, "leaf");
        QString error, trashed;
        ASSERT_EQ(trashFile(path, &error, &trashed), TrashOutcome::Moved) << error.toStdString();
        const QString trash = drive.top() + u'/' + c.trashBelowTop;
        EXPECT_EQ(trashed, trash + u"/files/"_s + japaneseName);
        EXPECT_EQ(readBytes(trashed), "leaf");
        // Only the owner may enter the trash, also when it lies inside a .Trash folder open to
        // everyone.
        EXPECT_EQ(modeOf(trash), mode_t(0700));
        // Relative to the drive's top, so it restores wherever the drive is mounted next.
        const QString fromTop = QDir(drive.top()).relativeFilePath(drive.folder());
        EXPECT_EQ(recordedPath(trashed),
                  QFile::encodeName(fromTop).toPercentEncoding("/") + "/Sub/" + japaneseEncoded);
        // A relative record has to lead back to the same place, and the restore has to remove the
        // record too, leaving the info folder empty.
        ASSERT_TRUE(restoreFromTrash(trashed, path, &error)) << error.toStdString();
        EXPECT_EQ(readBytes(path), "leaf");
        EXPECT_TRUE(QDir(trash + u"/info"_s).isEmpty());
    }
}

TEST(Trash, ADriveWithoutTrashIsToldApartAndTheFileStays)
{
    SecondFileSystem drive(SecondFileSystem::Top::WithoutTrash);
    if (!drive.unavailable().isEmpty())
        GTEST_SKIP() << drive.unavailable().toStdString();
    const QString path = writeFile(drive.folder(), japaneseName, "leaf");
    QString reason;
    EXPECT_FALSE(hasTrash(path, &reason));
    EXPECT_TRUE(reason.contains(drive.trash())) << reason.toStdString();
    QString error;
    EXPECT_EQ(trashFile(path, &error), TrashOutcome::NoTrash);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(reason)) << error.toStdString();
    EXPECT_EQ(readBytes(path), "leaf");
    // Hidden entries are listed as well, so a half-made .Trash folder left beside the file would
    // be noticed.
    EXPECT_EQ(
        QDir(drive.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{japaneseName});

    // A missing file is another kind of failure.
    EXPECT_EQ(trashFile(drive.folder() + u"/none.png"_s, &error), TrashOutcome::Failed);

    const QString question = deleteOutrightQuestion({path}, reason);
    // The question gives the folder once and then the file name on a line of its own, indented by
    // two full-width spaces.
    EXPECT_TRUE(question.contains(drive.folder() + u"/\n　　"_s + japaneseName))
        << question.toStdString();
    EXPECT_TRUE(question.contains(reason)) << question.toStdString();
    ASSERT_TRUE(deleteOutright(path, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(deleteOutright(path, &error));
    EXPECT_TRUE(error.contains(path));
}

// The home trash that cannot be made (its folder's place is taken by a file) is not made
// anywhere else on the home's drive: the drive's top is no user's trash.
TEST(Trash, AHomeTrashThatCannotBeMadeIsNotReplacedByOneAtTheTop)
{
    SecondFileSystem drive;
    if (!drive.unavailable().isEmpty())
        GTEST_SKIP() << drive.unavailable().toStdString();
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    writeFile(drive.folder(), u"taken"_s, "a file, no folder");
    // The data folder would have to be made below "taken", which is a plain file, so creating the
    // trash there must fail.
    qputenv("XDG_DATA_HOME", QFile::encodeName(drive.folder() + u"/taken/data"_s));
    const QString path = writeFile(drive.folder(), u"leaf.png"_s, "leaf");
    QString error;
    const TrashOutcome outcome = trashFile(path, &error);
    // Put back straight after the call, before anything is checked, since later tests find the
    // home trash through it.
    qputenv("XDG_DATA_HOME", dataHome);
    EXPECT_EQ(outcome, TrashOutcome::NoTrash);
    EXPECT_TRUE(error.contains(drive.folder() + u"/taken/data/Trash"_s)) << error.toStdString();
    EXPECT_EQ(readBytes(path), "leaf");
    EXPECT_FALSE(QFileInfo::exists(drive.trash()));
}

} // namespace
