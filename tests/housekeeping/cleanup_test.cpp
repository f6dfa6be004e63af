#include "housekeeping/cleanup.h"

#include "fixturebook.h"
#include "platform/files.h"
#include "support/fulldisk.h"
#include "support/testsupport.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::folderSnapshot;
using norvix::test::writeFile;

namespace {

class CleanupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override { qputenv("HOME", m_oldHome); }

    QTemporaryDir home;
    QTemporaryDir dir;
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
    for (const char16_t *name : {u"x.htm", u"x.html", u"x.mp3", u"jpg"})
        EXPECT_FALSE(isCleanupCandidate(QString::fromUtf16(name)));
}

TEST_F(CleanupTest, OffersExactlyTheFilesNoPageOfTheBookUses)
{
    writeFile(book.works, u"both.jtw"_s, "matches two patterns");
    const Usage usage = findUsage(book.works);
    EXPECT_EQ(findOrphans(book.works, usage).files, at({u"both.jtw"_s, u"notes.TXT"_s, u"old.bak"_s,
                                                        u"pics-unused.gif"_s, u"unused.png"_s}));
    EXPECT_EQ(findOrphans(at(u"Sub"_s), usage).files, at(QStringList{u"Sub/stray.jpg"_s}));
}

// Books made by the original rule hold the recording of "my page.html" as "my%20page.wav".
TEST_F(CleanupTest, ARecordingUnderTheEncodedNameIsThePages)
{
    writeFile(book.works, u"03_my page.html"_s, norvix::test::sjisPage(u"m"_s, u"m"_s));
    writeFile(book.works, u"my%20page.wav"_s, "RIFF");
    writeFile(book.works, u"other%20page.wav"_s, "RIFF");
    const QString recording = at(u"my%20page.wav"_s);
    const Orphans offered = findOrphans(book.works, findUsage(book.works));
    EXPECT_FALSE(offered.files.contains(recording));
    EXPECT_TRUE(offered.files.contains(at(u"other%20page.wav"_s)));

    // As the check reads the book, page by page.
    UsedFiles used;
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
    QFile::setPermissions(at(u"02_banana.html"_s), {});
    // The error, then the files offered.
    const QStringList found = norvix::test::whereFilePermissionsBind([this]() -> QStringList {
        if (QFileInfo(at(u"02_banana.html"_s)).isReadable())
            return {u"readable"_s};
        const Orphans orphans = findOrphans(book.works, findUsage(book.works));
        return QStringList{orphans.error} + orphans.files;
    });
    if (found == QStringList{u"readable"_s})
        GTEST_SKIP() << "permissions do not bind this user";
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(found.first().contains(u"02_banana.html"_s)) << found.first().toStdString();
    EXPECT_EQ(found.size(), 1);
}

TEST_F(CleanupTest, DeleteSetPreselectsOnlyThePagesOwnFiles)
{
    const QList<ListedFile> set = pageDeleteSet(at(u"01_Apple.html"_s), findUsage(book.works));
    QStringList selected, unselected;
    for (const ListedFile &f : set)
        (f.preselected ? selected : unselected).append(QDir(book.works).relativeFilePath(f.path));
    selected.sort();
    unselected.sort();
    EXPECT_EQ(selected, QStringList({u"01_Apple.html"_s, u"Apple.wav"_s, u"Pics/Apple.JPG"_s,
                                     u"my photo.jpg"_s, u"photo.jpg"_s}));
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
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_s;
    for (const FileStep &step : done.journal.done) {
        EXPECT_FALSE(QFileInfo::exists(step.from));
        EXPECT_TRUE(step.trashed.startsWith(trash)) << step.trashed.toStdString();
    }
    const ChangeResult back = undo(done.journal);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    EXPECT_EQ(folderSnapshot(book.works), before);
    EXPECT_TRUE(QDir(trash + u"/info"_s).isEmpty());
}

TEST(TrashOnAnotherDisk, MakesNoFolderAtThatDisksRoot)
{
    norvix::test::FullDisk disk;
    if (!disk.isTmpfs())
        GTEST_SKIP() << "no second file system can be mounted here";
    const QString file = writeFile(disk.path(), u"picture.png"_s, "x");
    QString error;
    EXPECT_FALSE(norvix::platform::moveToTrash(file, &error));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(error.contains(file));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"picture.png"_s});
}

TEST_F(CleanupTest, ArchiveCopyKeepsLayoutTakesFreeNamesAndLeavesOriginals)
{
    const QStringList originals = folderSnapshot(book.works);
    const QStringList set = collectPageFiles(at(u"Sub/page.html"_s));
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
    const PageReferences first = readPageReferences(at(u"PACK/Sub/page.html"_s));
    EXPECT_EQ(first.references.at(1).resolved, at(u"PACK/shared.jpg"_s));
    QStringList after = folderSnapshot(book.works);
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const QString &l) { return l.startsWith(u"PACK/"_s); }),
                after.end());
    EXPECT_EQ(after, originals);
}

} // namespace
