// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"
#include "platform/savefile.h"
#include "support/fulldisk.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <optional>

#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::platform;

namespace {

TEST(Files, ResolvesReferencesIgnoringCaseWhenExactNameIsMissing)
{
    QTemporaryDir dir;
    norvix::test::writeFile(dir.path(), u"Pics/Photo1.JPG"_s, "x");
    norvix::test::writeFile(dir.path(), u"exact.htm"_s, "x");
    norvix::test::writeFile(dir.path(), u"a.png"_s, "x");
    norvix::test::writeFile(dir.path(), u"A.png"_s, "x");
    norvix::test::writeFile(dir.path(), u"Äpfel.gif"_s, "x");
    // The same answers with the folder listings kept for a whole book's reading.
    FolderNames names;
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        std::optional<UseFolderNames> use;
        if (kept)
            use.emplace(names);
        EXPECT_EQ(resolveIgnoringCase(dir.filePath(u"pics/photo1.jpg"_s)),
                  dir.filePath(u"Pics/Photo1.JPG"_s));
        EXPECT_EQ(resolveIgnoringCase(dir.filePath(u"exact.htm"_s)), dir.filePath(u"exact.htm"_s));
        // Nothing matches: the path comes back as it was.
        EXPECT_EQ(resolveIgnoringCase(dir.filePath(u"pics/none.jpg"_s)),
                  dir.filePath(u"pics/none.jpg"_s));
        EXPECT_EQ(findEntryIgnoringCase(dir.path(), u"PICS"_s), u"Pics"_s);
        // The exact name first, else the first in name order.
        EXPECT_EQ(findEntryIgnoringCase(dir.path(), u"a.png"_s), u"a.png"_s);
        EXPECT_EQ(findEntryIgnoringCase(dir.path(), u"A.png"_s), u"A.png"_s);
        EXPECT_EQ(findEntryIgnoringCase(dir.path(), u"A.PNG"_s), u"A.png"_s);
        // Letters beyond ASCII take more bytes in the folder than units in the name.
        EXPECT_EQ(findEntryIgnoringCase(dir.path(), u"äPFEL.GIF"_s), u"Äpfel.gif"_s);
        EXPECT_EQ(findEntryIgnoringCase(dir.filePath(u"missing"_s), u"x"_s), QString());
    }
}

TEST(Files, PageMaskMatchesExtensionsBeginningWithHtm)
{
    struct Case
    {
        const char *name;
        bool normal;
        bool album;
    };
    // The normal mask takes any extension that begins with htm, the album mask only html: c.htmx
    // passes the first and fails the second. An html in the middle of a name or a bare htm without
    // a dot passes neither.
    const Case cases[] = {
        {"a.htm", true, false},  {"B.HTML", true, true},       {"c.htmx", true, false},
        {"d.txt", false, false}, {"e.html.bak", false, false}, {"htm", false, false},
        {"f.HtMl", true, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(matchesPageMask(QString::fromLatin1(c.name), false), c.normal) << c.name;
        EXPECT_EQ(matchesPageMask(QString::fromLatin1(c.name), true), c.album) << c.name;
    }
}

TEST(Files, ListingIsSortedIgnoringCase)
{
    QTemporaryDir dir;
    for (const char *n : {"b.htm", "A.htm", "c.htm", "_x.htm"})
        norvix::test::writeFile(dir.path(), QString::fromLatin1(n), "x");
    // In plain character order A.htm would come before _x.htm, as capitals precede the underscore.
    // Small letters follow it, so ignoring case puts _x.htm first.
    EXPECT_EQ(listFiles(dir.path(), [](const QString &) { return true; }),
              QStringList({u"_x.htm"_s, u"A.htm"_s, u"b.htm"_s, u"c.htm"_s}));
}

TEST(Files, TrashNeverDeletesOutright)
{
    QTemporaryDir dir;
    const QString path = norvix::test::writeFile(dir.path(), u"gone.htm"_s, "x");
    QString error;
    ASSERT_TRUE(moveToTrash(path, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    // The file is expected under its own name, which takes a trash without another gone.htm, since
    // a second one would be given a different name.
    const QString trash =
        QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(u"Trash/files/gone.htm"_s);
    EXPECT_TRUE(QFileInfo::exists(trash)) << trash.toStdString();
}

// Hidden entries are listed too, or a hidden temporary file left by a save would go unnoticed.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

TEST(AtomicWrite, FullDiskKeepsTheOldFileAndSaysWhy)
{
    // Up to QSaveFile's buffer size the data used to wait in the buffer until commit().
    for (const qsizetype size : {qsizetype(1), qsizetype(900), qsizetype(9 * 1024),
                                 qsizetype(16 * 1024), qsizetype(40 * 1024)}) {
        norvix::test::FullDisk disk;
        // Old and new content use different letters, so even a partly overwritten file would not
        // compare equal.
        const QByteArray old(3000, 'o');
        const QString path = norvix::test::writeFile(disk.path(), u"page.htm"_s, old);
        const QStringList before = entriesOf(disk.path());
        // Comes after the old file and the first listing are made, as the file could not be
        // written on a full disk.
        disk.fill();
        QString error;
        EXPECT_FALSE(writeFileAtomically(path, QByteArray(size, 'n'), &error)) << size;
        // The room is given back before the second save below, which has to succeed.
        disk.release();
        EXPECT_TRUE(norvix::test::readBytes(path) == old) << "old file changed, size " << size;
        EXPECT_TRUE(error.contains(disk.reason())) << size << " " << error.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(entriesOf(disk.path()), before) << "no temporary file left, size " << size;
        // And the same file saves again once there is room.
        EXPECT_TRUE(writeFileAtomically(path, "new", &error)) << error.toStdString();
        EXPECT_EQ(norvix::test::readBytes(path), "new");
    }
}

// A replace the system refuses (an append-only folder here, where new files may be made but
// no name replaced; on an SMB share, a file held open elsewhere): the save is reported as a
// failed replace, never carried out by writing the file in place.
TEST(AtomicWrite, RefusedReplaceIsReportedAndTheFileKept)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"shared"_s);
    const QString path = norvix::test::writeFile(folder, u"page.htm"_s, "old");
    // Switches only the append-only flag and keeps the folder's other flags. Returns false when a
    // step fails.
    const auto setAppendOnly = [&](bool on) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // Each later call depends on done. If the flags could not be read, they must not be
        // written back, because the variable would still hold 0 and the folder would lose its real
        // ones.
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    };
    // Linux lets only privileged processes set this flag, so an ordinary run skips the test here.
    if (!setAppendOnly(true))
        GTEST_SKIP() << "this file system or user cannot make a folder append-only";
    QString error;
    // The result is only kept for now. The flag has to come off before anything is judged, or a
    // failed check could leave a folder whose entries cannot be removed.
    const bool saved = writeFileAtomically(path, "new", &error);
    ASSERT_TRUE(setAppendOnly(false));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains(u"置き換えられませんでした"_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(path));
    EXPECT_EQ(norvix::test::readBytes(path), "old");
}

TEST(AtomicWrite, CopyIntoAFullDiskLeavesNoFile)
{
    QTemporaryDir source;
    const QString picture =
        norvix::test::writeFile(source.path(), u"photo.jpg"_s, QByteArray(6000, 'p'));
    norvix::test::FullDisk disk;
    const QString target = disk.path() + u"/photo.jpg"_s;
    disk.fill();
    QString error;
    EXPECT_FALSE(copyFile(picture, target, &error));
    disk.release();
    EXPECT_TRUE(error.contains(disk.reason())) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));

    // The same copy works once there is room, so the full disk alone made it fail before.
    ASSERT_TRUE(copyFile(picture, target, &error)) << error.toStdString();
    EXPECT_EQ(norvix::test::readBytes(target), QByteArray(6000, 'p'));
    // The target exists by now, so the error has to come from the missing source, and it names
    // that file.
    EXPECT_FALSE(copyFile(source.filePath(u"missing.jpg"_s), target, &error));
    EXPECT_TRUE(error.contains(u"missing.jpg"_s)) << error.toStdString();
}

// The size of this process's address space, from /proc.
qint64 addressSpaceBytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// A copy never holds the file in memory: in a child whose address space may grow by less
// than the file's size, the copy still succeeds, byte for byte.
TEST(StreamingCopy, CopiesAFileLargerThanTheMemoryItMayUse)
{
    QTemporaryDir dir;
    constexpr qint64 size = 192 * 1024 * 1024;
    const QString source = dir.filePath(u"video.avi"_s);
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("head") == 4);
        ASSERT_TRUE(file.resize(size - 4)); // sparse: cheap to make
        ASSERT_TRUE(file.seek(size - 4));
        ASSERT_TRUE(file.write("tail") == 4);
    }
    const QString target = dir.filePath(u"copy.avi"_s);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{rlim_t(addressSpaceBytes() + 64 * 1024 * 1024),
                           rlim_t(addressSpaceBytes() + 64 * 1024 * 1024)};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(3);
        ::_exit(copyFile(source, target) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the copy was killed (signal " << WTERMSIG(status) << ")";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.size(), size);
    EXPECT_EQ(copy.read(4), "head");
    ASSERT_TRUE(copy.seek(size - 4));
    EXPECT_EQ(copy.read(4), "tail");
}

// A copy reports its bytes as it goes and stops when told: the old target stays byte for
// byte and no temporary is left.
TEST(StreamingCopy, StoppedCopyLeavesTheFolderAsItWas)
{
    QTemporaryDir dir;
    const QByteArray big(5 * 1024 * 1024 + 17, 'v');
    const QString source = norvix::test::writeFile(dir.path(), u"in/big.bin"_s, big);
    const QString folder = dir.filePath(u"out"_s);
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        if (existing)
            norvix::test::writeFile(folder, u"big.bin"_s, "old");
        QDir().mkpath(folder);
        const QStringList before = entriesOf(folder);
        QList<qint64> told;
        QString error;
        EXPECT_FALSE(copyFile(source, folder + u"/big.bin"_s, &error, [&told](qint64 done) {
            told << done;
            return done < 2 * 1024 * 1024;
        }));
        EXPECT_TRUE(error.contains(u"中止"_s)) << error.toStdString();
        EXPECT_EQ(entriesOf(folder), before);
        if (existing) {
            EXPECT_EQ(norvix::test::readBytes(folder + u"/big.bin"_s), "old");
        }
        ASSERT_GE(told.size(), 3);
        EXPECT_EQ(told.first(), 0);
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    }
    QList<qint64> told;
    ASSERT_TRUE(copyFile(source, folder + u"/big.bin"_s, nullptr, [&told](qint64 done) {
        told << done;
        return true;
    }));
    EXPECT_TRUE(norvix::test::readBytes(folder + u"/big.bin"_s) == big);
    EXPECT_EQ(told.last(), big.size());
}

TEST(AtomicWrite, KeepsPermissionsAndWritesThroughFileLinks)
{
    QTemporaryDir dir;
    const QString target = norvix::test::writeFile(dir.path(), u"real.txt"_s, "old");
    // Group and others may read here, while a temporary file is usually open to its owner alone. A
    // replace that forgot to carry the permissions over would show.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::ReadOther));
    const QString link = dir.filePath(u"link.txt"_s);
    ASSERT_TRUE(QFile::link(target, link));
    QString error;
    ASSERT_TRUE(writeFileAtomically(link, "new", &error)) << error.toStdString();
    // Renaming a new file onto the link's own name would leave a plain file there and the old text
    // in the target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(norvix::test::readBytes(target), "new");
    // The mask leaves out the digit 0x0700, in which Qt reports the rights of the current user.
    // Those depend on who runs the test.
    EXPECT_EQ(QFile::permissions(target) & 0x7077, // owner, group, other
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Lays out a book folder with links that stay inside it, lead out of it or point at nothing, and a
// second way into the book through a link.
class ResolvedPaths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(book());
        QDir().mkpath(elsewhere());
        QDir().mkpath(book() + u"/inner"_s);
        ASSERT_TRUE(QFile::link(elsewhere(), book() + u"/outlink"_s));
        ASSERT_TRUE(QFile::link(book() + u"/inner"_s, book() + u"/innerlink"_s));
        // new.txt is never created. A link may be made without its target, and this one stays
        // dangling.
        ASSERT_TRUE(QFile::link(elsewhere() + u"/new.txt"_s, book() + u"/dangling.txt"_s));
        ASSERT_TRUE(QFile::link(book(), dir.filePath(u"booklink"_s)));
        // Two links pointing at each other, one of them outside.
        ASSERT_TRUE(QFile::link(elsewhere() + u"/loop.txt"_s, book() + u"/loop.txt"_s));
        ASSERT_TRUE(QFile::link(book() + u"/loop.txt"_s, elsewhere() + u"/loop.txt"_s));
    }
    QString book() const { return dir.filePath(u"Book"_s); }
    QString elsewhere() const { return dir.filePath(u"elsewhere"_s); }

    QTemporaryDir dir;
};

TEST_F(ResolvedPaths, LinksThatLeadOutAreOutside)
{
    struct Case
    {
        QString path;
        QString folder;
        bool inside;
    };
    const QString b = book();
    // A path is judged by where it leads once links and .. are followed. Parts that do not exist
    // yet are allowed, so inner/new/deeper.txt counts as inside. The folder itself does not count
    // as inside itself.
    const Case cases[] = {
        {b + u"/f.txt"_s, b, true},
        {b + u"/inner/new/deeper.txt"_s, b, true},
        {b + u"/innerlink/f.txt"_s, b, true},
        {dir.filePath(u"booklink/f.txt"_s), b, true}, // the book reached through a link
        {b + u"/f.txt"_s, dir.filePath(u"booklink"_s), true},
        {b, b, false},
        {b + u"/../elsewhere/f.txt"_s, b, false},
        {b + u"/outlink/f.txt"_s, b, false},
        {b + u"/outlink/missing/f.txt"_s, b, false},
        {b + u"/dangling.txt"_s, b, false}, // a save would create elsewhere/new.txt
        {b + u"x/f.txt"_s, b, false},       // a sibling whose name starts alike
    };
    for (const Case &c : cases)
        EXPECT_EQ(liesInside(c.path, c.folder), c.inside) << c.path.toStdString();
    // The part that exists is resolved and the missing rest is appended unchanged. The expected
    // side is made canonical too, in case the temporary folder is itself reached through a link.
    EXPECT_EQ(resolvedPath(b + u"/outlink/missing/f.txt"_s),
              QFileInfo(elsewhere()).canonicalFilePath() + u"/missing/f.txt"_s);
    EXPECT_EQ(resolvedPath(b + u"/dangling.txt"_s),
              QFileInfo(elsewhere()).canonicalFilePath() + u"/new.txt"_s);
}

// A teacher's own "NAME.EXT.backup" beside NAME.EXT once looked like a killed save's
// temporary and went to the trash.
TEST(SaveLeftovers, OnlyTheProgramsOwnOldTemporariesGo)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(u"Book"_s);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addSecs(-3600);
    auto file = [&](const QString &relative, const QDateTime &modified) {
        const QString path = norvix::test::writeFile(book, relative, "x");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        return path;
    };
    file(u"09_history.htm"_s, old);
    file(u"sub/deep/r.txt"_s, old);
    const char *gone[] = {
        ".09_history.htm.norvix-YEj3fA", "sub/deep/.r.txt.norvix-qWeRtY",
        "sub/.new page.htm.norvix-a1b2c3", // the first save of a page, killed
        "sub/.02_葉.recording-a1B2c3.wav", // a recording cut short
    };
    const char *kept[] = {
        "09_history.htm",
        "sub/deep/r.txt",
        "02_葉.htm.backup", // the teacher's own copies
        "leaf.png.before",
        "09_history.htm.YEjufA",            // what QSaveFile used to leave: may be anyone's
        "sub/02_葉.recording-a1B2c5.wav",   // not hidden: a user's own file
        "sub/.x.htm.norvix-rename-1-y.htm", // a renaming's own, for its journal to settle
        ".norvix-rename-0-a.htm",
        ".a.htm.norvix-abc12", // not six letters
        ".a.htm.norvix-ab_12z",
        "outlink/.c.htm.norvix-ZxCvBn", // behind a folder link out of the book
    };
    for (const char *name : gone)
        file(QString::fromUtf8(name), old);
    for (const char *name : kept)
        if (!QString::fromUtf8(name).startsWith(u"outlink/"_s))
            file(QString::fromUtf8(name), old);
    file(u".a.htm.norvix-AbCdEf"_s, now); // a save that may still be running
    file(u"sub/.02_葉.recording-a1B2c4.wav"_s, now);
    file(u"../outside/.c.htm.norvix-ZxCvBn"_s, old);
    ASSERT_TRUE(QFile::link(dir.filePath(u"outside"_s), book + u"/outlink"_s));

    QStringList logged;
    static QStringList *log = nullptr;
    log = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { log->append(text); });
    EXPECT_EQ(removeSaveLeftovers(book, now.addSecs(-300)), 4);
    qInstallMessageHandler(previous);

    for (const char *name : gone)
        EXPECT_FALSE(QFileInfo::exists(book + u'/' + QString::fromUtf8(name))) << name;
    for (const char *name : kept)
        EXPECT_TRUE(QFileInfo::exists(book + u'/' + QString::fromUtf8(name))) << name;
    EXPECT_TRUE(QFileInfo::exists(book + u"/.a.htm.norvix-AbCdEf"_s));
    EXPECT_TRUE(QFileInfo::exists(book + u"/sub/.02_葉.recording-a1B2c4.wav"_s));
    // Moved to the trash, not deleted.
    const QString trash = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(u"Trash/files/"_s);
    EXPECT_TRUE(QFileInfo::exists(trash + u".09_history.htm.norvix-YEj3fA"_s));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().contains(u" 4 "_s)) << logged.first().toStdString();
}

// What a save that was killed leaves is what the start's clean-up takes.
TEST(SaveLeftovers, ASavesTemporaryIsHiddenBesideTheFile)
{
    QTemporaryDir dir;
    const QString path = norvix::test::writeFile(dir.path(), u"02_葉.htm"_s, "old");
    QString temporary;
    {
        SaveFile file(path);
        ASSERT_TRUE(file.open());
        temporary = file.temporaryPath();
        EXPECT_TRUE(QFileInfo::exists(temporary));
    } // not committed: removed
    EXPECT_EQ(QFileInfo(temporary).absolutePath(), dir.path());
    EXPECT_TRUE(isSaveTemporaryName(QFileInfo(temporary).fileName())) << temporary.toStdString();
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{u"02_葉.htm"_s});
}

} // namespace
