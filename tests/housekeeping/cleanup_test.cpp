// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/bookcheck.h"
#include "housekeeping/cleanup.h"

#include "fixturebook.h"
#include "platform/files.h"
#include "support/otheruser.h"
#include "support/printers.h"
#include "support/secondfilesystem.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::folderSnapshot;
using norvix::test::sjisPage;
using norvix::test::writeFile;

namespace {

// Gives each test a fresh fixture book and a home folder of its own, so that what is moved to the
// trash lands in a temporary folder and not in that of the user running the tests.
class CleanupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment belongs to the whole process, so the old value is kept for TearDown;
        // otherwise later tests would run with a home folder that has been deleted.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override { qputenv("HOME", m_oldHome); }

    QTemporaryDir home;
    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so dir has to stay above book, whose
    // path is taken from it.
    norvix::test::FixtureBook book = norvix::test::makeFixtureBook(dir.path() + u"/Book"_s);
    QString at(const QString &relative) const { return book.works + u'/' + relative; }
    QStringList at(const QStringList &relative) const
    {
        QStringList paths;
        for (const QString &r : relative)
            paths.append(at(r));
        return paths;
    }

private:
    QByteArray m_oldHome;
};

TEST(CleanupMask, MatchesTheCandidatePatternsInAnyCase)
{
    for (const char16_t *name : {u"notes.TXT", u"x.ht_", u"a.JPEG", u"p.jtd", u"q.jaw", u"r.mwx"})
        EXPECT_TRUE(isCleanupCandidate(QString::fromUtf16(name)));
    // "jpg" shows that the dot is part of the pattern: a bare name equal to an extension does not
    // match. The pages themselves are no candidates either.
    for (const char16_t *name : {u"x.htm", u"x.html", u"x.mp3", u"jpg"})
        EXPECT_FALSE(isCleanupCandidate(QString::fromUtf16(name)));
}

TEST_F(CleanupTest, OffersExactlyTheFilesNoPageOfTheBookUses)
{
    writeFile(book.works, u"both.jtw"_s, "matches two patterns");
    const Usage usage = findUsage(book.works);
    // The lists are compared in order and with repeats, so both.jtw must come once although two
    // patterns match it. Sub/stray.jpg is unused too but missing here, because only the folder
    // asked about is searched.
    EXPECT_EQ(findOrphans(book.works, usage).files, at({u"both.jtw"_s, u"notes.TXT"_s, u"old.bak"_s,
                                                        u"pics-unused.gif"_s, u"unused.png"_s}));
    // The usage is still that of the whole book, as pages outside Sub may use its files.
    // QStringList is spelled out because a single string in braces could also make a QString, for
    // which at() has an overload.
    EXPECT_EQ(findOrphans(at(u"Sub"_s), usage).files, at(QStringList{u"Sub/stray.jpg"_s}));
}

// Books made by the original rule hold the recording of "my page.html" as "my%20page.wav".
TEST_F(CleanupTest, ARecordingUnderTheEncodedNameIsThePages)
{
    writeFile(book.works, u"03_my page.html"_s, norvix::test::sjisPage(u"m"_s, u"m"_s));
    writeFile(book.works, u"my%20page.wav"_s, "RIFF");
    // The counterpart: no page is called "other page", so an encoded name alone must not keep a
    // file from being offered.
    writeFile(book.works, u"other%20page.wav"_s, "RIFF");
    const QString recording = at(u"my%20page.wav"_s);
    const Orphans offered = findOrphans(book.works, findUsage(book.works));
    EXPECT_FALSE(offered.files.contains(recording));
    EXPECT_TRUE(offered.files.contains(at(u"other%20page.wav"_s)));

    // As the check reads the book, page by page.
    UsedFiles used;
    // Adds up the references of single pages without findUsage, so that both ways of finding used
    // files must agree on the recording.
    for (const QString &page : {u"01_Apple.html"_s, u"02_banana.html"_s, u"03_my page.html"_s})
        used.add(readPageReferences(at(page)));
    EXPECT_TRUE(used.uses(recording));

    const QList<ListedFile> own = pageDeleteSet(at(u"03_my page.html"_s), findUsage(book.works));
    EXPECT_TRUE(std::any_of(own.begin(), own.end(), [&](const ListedFile &f) {
        return f.path == recording && f.preselected;
    }));
}

TEST_F(CleanupTest, AnUnreadablePageStopsTheCleanUp)
{
    // Has to come before the switch to the other user, who must be able to reach the book for the
    // page's own permissions to be what stops the reading.
    norvix::test::openToOthers(dir.path());
    QFile::setPermissions(at(u"02_banana.html"_s), {});
    const norvix::test::AsUnprivilegedUser unprivileged;
    ASSERT_TRUE(unprivileged.ok());
    // Tries the page itself, since some users, such as root, can read a file whatever its
    // permission bits say; the test would then prove nothing.
    if (QFile(at(u"02_banana.html"_s)).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions do not bind this user";
    // A page that cannot be read might use any of the files, so none may be offered, and the error
    // has to name the page.
    const Orphans orphans = findOrphans(book.works, findUsage(book.works));
    EXPECT_TRUE(orphans.files.isEmpty());
    EXPECT_TRUE(orphans.error.contains(u"02_banana.html"_s));
}

TEST_F(CleanupTest, DeleteSetPreselectsOnlyThePagesOwnFiles)
{
    const QList<ListedFile> set = pageDeleteSet(at(u"01_Apple.html"_s), findUsage(book.works));
    QStringList selected, unselected;
    // The conditional yields one of the two lists itself, not a copy, so append changes the right
    // one. Both are sorted below, which leaves the order of the delete set untested.
    for (const ListedFile &f : set)
        (f.preselected ? selected : unselected).append(QDir(book.works).relativeFilePath(f.path));
    selected.sort();
    unselected.sort();
    EXPECT_EQ(selected, QStringList({u"01_Apple.html"_s, u"Apple.wav"_s, u"Pics/Apple.JPG"_s,
                                     u"my photo.jpg"_s, u"photo.jpg"_s}));
    // These are listed with the page but left unticked, as deleting them could harm the rest of
    // the book: shared.jpg, for example, is also used by Sub/page.html, as checked below.
    EXPECT_EQ(unselected, QStringList({u"02_banana.html"_s, u"frame.html"_s, u"loop.html"_s,
                                       u"loop.png"_s, u"shared.jpg"_s}));
    const auto shared = std::find_if(set.begin(), set.end(), [this](const ListedFile &f) {
        return f.path == at(u"shared.jpg"_s);
    });
    EXPECT_EQ(shared->usedBy, at(u"Sub/page.html"_s));
}

TEST_F(CleanupTest, TrashGoesToTheUsersTrashAndComesBack)
{
    const QStringList before = folderSnapshot(book.works);
    const QStringList files = at({u"unused.png"_s, u"Sub/stray.jpg"_s});
    const ChangePlan plan = planTrash(files);
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    const ChangeResult done = carryOut(plan);
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    // Asked for only now, after SetUp has changed HOME, from which Qt derives this folder unless
    // XDG_DATA_HOME is set.
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_s;
    for (const FileStep &step : done.journal.done) {
        EXPECT_FALSE(QFileInfo::exists(step.from));
        EXPECT_TRUE(step.trashed.startsWith(trash)) << step.trashed.toStdString();
    }
    const ChangeResult back = undo(done.journal);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    EXPECT_EQ(folderSnapshot(book.works), before);
    // A trash keeps a record in info for each file it holds. Undo must remove these too, or the
    // trash would go on listing files that are back in the book.
    EXPECT_TRUE(QDir(trash + u"/info"_s).isEmpty());
}

// A textbook on a USB stick or a share: the clean-up of its unused files.
TEST(CleanupOnAnotherDrive, GoesToThatDrivesTrashAndComesBack)
{
    norvix::test::SecondFileSystem drive;
    if (!drive.unavailable().isEmpty())
        GTEST_SKIP() << drive.unavailable().toStdString();
    const norvix::test::FixtureBook book =
        norvix::test::makeFixtureBook(drive.folder() + u"/Book"_s);
    const QStringList before = folderSnapshot(book.works);
    const QStringList files = {book.works + u"/unused.png"_s, book.works + u"/Sub/stray.jpg"_s};
    EXPECT_TRUE(filesWithoutTrash(files).files.isEmpty());
    const ChangeResult done = carryOut(planTrash(files));
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    // Without this count the loop below would pass on an empty journal, having checked nothing.
    ASSERT_EQ(done.journal.done.size(), 2);
    for (const FileStep &step : done.journal.done) {
        EXPECT_FALSE(QFileInfo::exists(step.from));
        EXPECT_TRUE(step.trashed.startsWith(drive.trash() + u"/files/"_s))
            << step.trashed.toStdString();
    }
    ASSERT_TRUE(undo(done.journal).ok);
    EXPECT_EQ(folderSnapshot(book.works), before);
}

TEST(CleanupOnAnotherDrive, WithoutATrashTheFilesAreNamedAndDeletedOnlyWhenAgreed)
{
    norvix::test::SecondFileSystem drive(norvix::test::SecondFileSystem::Top::WithoutTrash);
    if (!drive.unavailable().isEmpty())
        GTEST_SKIP() << drive.unavailable().toStdString();
    const norvix::test::FixtureBook book =
        norvix::test::makeFixtureBook(drive.folder() + u"/Book"_s);
    // One file of the home drive beside them still goes to the home trash.
    QTemporaryDir homeDrive;
    const QString local = writeFile(homeDrive.path(), u"local.png"_s, "x");
    const QStringList onDrive = {book.works + u"/unused.png"_s, book.works + u"/Sub/stray.jpg"_s};
    // The local file is passed along to show that the question is settled file by file: only the
    // two on the drive come back.
    const WithoutTrash without = filesWithoutTrash(onDrive + QStringList{local});
    EXPECT_EQ(without.files, onDrive);
    EXPECT_TRUE(without.reason.contains(drive.trash())) << without.reason.toStdString();

    // Planned without agreeing: the first file stops it and nothing changes.
    const QStringList before = folderSnapshot(book.works);
    // The drive's files stand first, so the refusal comes before the local file's turn, and that
    // file must still be in its place afterwards.
    const ChangeResult refused = carryOut(planTrash(onDrive + QStringList{local}));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(onDrive.first())) << refused.error.toStdString();
    EXPECT_EQ(folderSnapshot(book.works), before);
    EXPECT_TRUE(QFileInfo::exists(local));

    // The second argument is the consent: the files named in it may be deleted for good. Of the
    // three files, two are deleted and one goes to the trash, as the summary says.
    const ChangePlan agreed = planTrash(onDrive + QStringList{local}, without.files);
    EXPECT_EQ(agreed.summary, u"1 ファイルをゴミ箱へ移し、2 ファイルを削除しました"_s);
    const ChangeResult done = carryOut(agreed);
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    for (const QString &file : onDrive + QStringList{local})
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    // Only what went to the trash can be undone.
    ASSERT_EQ(done.journal.done.size(), 1);
    EXPECT_EQ(done.journal.done.first().from, local);
    ASSERT_TRUE(undo(done.journal).ok);
    EXPECT_TRUE(QFileInfo::exists(local));
}

TEST_F(CleanupTest, ArchiveCopyKeepsLayoutTakesFreeNamesAndLeavesOriginals)
{
    const QStringList originals = folderSnapshot(book.works);
    const QStringList set = collectPageFiles(at(u"Sub/page.html"_s));
    // The set is collected once but planned anew each round, so that each plan sees the names
    // already taken: page.html, then page_002.html, then page_003.html.
    for (int round = 0; round < 3; ++round) {
        const ChangeResult done = carryOut(planArchiveCopy(book.works, set));
        ASSERT_TRUE(done.ok) << done.error.toStdString();
    }
    // The copies sort as their tags do in the order they were made.
    EXPECT_EQ(norvix::platform::listFiles(
                  at(u"PACK/Sub"_s), [](const QString &name) { return name.endsWith(u".html"_s); }),
              QStringList({u"page.html"_s, u"page_002.html"_s, u"page_003.html"_s}));
    EXPECT_TRUE(QFileInfo::exists(at(u"PACK/Sub/page.html"_s)));
    EXPECT_TRUE(QFileInfo::exists(at(u"PACK/Sub/bg.gif"_s)));
    EXPECT_TRUE(QFileInfo::exists(at(u"PACK/shared.jpg"_s)));
    // The second copy got free names and its page names its own files.
    const PageReferences second = readPageReferences(at(u"PACK/Sub/page_002.html"_s));
    ASSERT_EQ(second.references.size(), 2);
    EXPECT_EQ(second.references.at(0).resolved, at(u"PACK/Sub/bg_002.gif"_s));
    EXPECT_EQ(second.references.at(1).resolved, at(u"PACK/shared_002.jpg"_s));
    // Making the later copies must not have redirected the first one, which still uses the files
    // copied with it.
    const PageReferences first = readPageReferences(at(u"PACK/Sub/page.html"_s));
    EXPECT_EQ(first.references.at(1).resolved, at(u"PACK/shared.jpg"_s));
    QStringList after = folderSnapshot(book.works);
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const QString &l) { return l.startsWith(u"PACK/"_s); }),
                after.end());
    EXPECT_EQ(after, originals);
}

// "中止" in the middle of a big file: the copy stops within a block, the steps done are
// undone and the archive is as it was, without a part of the file or a temporary.
TEST_F(CleanupTest, ArchiveCopyStoppedInsideABigFileLeavesTheArchiveAsItWas)
{
    writeFile(book.works, u"PACK/old.html"_s, "old");
    const QString video = writeFile(book.works, u"video.avi"_s, QByteArray(6 << 20, 'v'));
    const QStringList archived = folderSnapshot(at(u"PACK"_s));
    // The small file goes first, so that one step is complete when the stop comes in the video and
    // has to be undone as well.
    const ChangePlan plan = planArchiveCopy(book.works, {at(u"Sub/bg.gif"_s), video});
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    qint64 told = 0;
    // Returning false asks for the stop. The first count that is not below 2 MiB (2,097,152 bytes)
    // of the 6 MiB video does so, and told keeps that count; a further call with a higher count
    // would overwrite it and fail the check below.
    const ChangeResult result =
        carryOut(plan, {}, [&told](qint64 bytes) { return (told = bytes) < (2 << 20); });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(told, 2 << 20);
    EXPECT_EQ(folderSnapshot(at(u"PACK"_s)), archived); // hidden files too
}

// Every problem the check finds, archive copies named as the pages they were copied from.
QStringList problemsAsInTheBook(const QString &works)
{
    const std::optional<BookCheck> check = checkBook(works);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is noted here
    // and the missing result handled separately below.
    EXPECT_TRUE(check);
    QStringList lines;
    if (!check)
        return lines;
    for (const QList<Problem> *group : {&check->problems, &check->archiveProblems})
        for (const Problem &p : *group)
            lines.append(kindName(p.kind) + u' ' +
                         QDir(works).relativeFilePath(p.page).remove(u"PACK/"_s) + u' ' +
                         p.subject);
    // A problem repeated in an archive copy gives the same line as in the book and collapses into
    // it. One in a numbered copy keeps its "_002" and so shows up as a new line.
    lines.sort();
    lines.removeDuplicates();
    return lines;
}

TEST(ArchiveCopy, EveryCopiedPageFindsEveryFileItUses)
{
    QTemporaryDir dir;
    const QString works = dir.path();
    // a links to b, which shows a picture and goes to c; the same within a sub-folder.
    writeFile(works, u"01_a.html"_s, sjisPage(u"A"_s, u"<a href=\"02_b.html\">b</a>"_s));
    writeFile(works, u"02_b.html"_s,
              sjisPage(u"B"_s, u"<img src=\"pics/b.png\"><a href=\"$GO c\">c</a>"_s));
    writeFile(works, u"03_c.html"_s, sjisPage(u"C"_s, u"<img src=\"c.png\">"_s));
    writeFile(works, u"pics/b.png"_s, "png");
    writeFile(works, u"c.png"_s, "png");
    writeFile(works, u"Sub/01_x.html"_s, sjisPage(u"X"_s, u"<a href=\"02_y.html\">y</a>"_s));
    writeFile(works, u"Sub/02_y.html"_s, sjisPage(u"Y"_s, u"<img src=\"../pics/b.png\">"_s));
    const QStringList before = problemsAsInTheBook(works);
    // The first page is copied twice, so its second round meets names that are taken and makes the
    // "_002" copies looked at below.
    for (const QString &page : {u"01_a.html"_s, u"Sub/01_x.html"_s, u"01_a.html"_s}) {
        const ChangeResult done =
            carryOut(planArchiveCopy(works, collectCopiedPageFiles(works + u'/' + page, works)));
        ASSERT_TRUE(done.ok) << done.error.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(works + u"/PACK/pics/b.png"_s));
    EXPECT_TRUE(QFileInfo::exists(works + u"/PACK/Sub/02_y.html"_s));
    // Equal lists mean that copying added no problem, such as a link to a page that was not copied
    // along.
    EXPECT_EQ(problemsAsInTheBook(works), before);
    // The second copy's GO picks its own c, not the first copy's.
    const PageReferences second = readPageReferences(works + u"/PACK/02_b_002.html"_s);
    ASSERT_EQ(second.references.size(), 2);
    EXPECT_EQ(second.references.at(1).resolved, works + u"/PACK/03_c_002.html"_s);
}

} // namespace
