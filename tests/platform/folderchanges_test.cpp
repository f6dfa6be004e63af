// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"
#include "platform/folderchanges.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/time.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::platform;

namespace {

// Tests FolderChanges on real folders below a temporary directory: whether a name in a watched
// folder counts as changed since an earlier moment. Most tests follow one order: watch() gives an
// id, collect() takes in what is pending, now() fixes a moment, the disk is changed, and after
// another collect() changedSince() is asked. Without the first collect(), leftovers of the setup
// could fall after the moment. Folder names are relative to the fixture's directory and are
// encoded to bytes before they reach watch().
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Each test gets its own directory and its own watcher, so ids and moments never carry over from
// one test to the next.
class FolderChangesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A negative id for the plain temporary folder means that watching cannot work here at
        // all, so the test is skipped instead of failing. Otherwise the temporary folder itself is
        // already watched when the test body starts.
        if (m_changes.watch(native(m_dir.path())) < 0)
            GTEST_SKIP() << "no inotify here, or " << m_dir.path().toStdString()
                         << " is not on a file system known to be local";
    }

    // A watched folder under the temporary folder holding page.htm and other.htm; with
    // byIdentity, watched as a caller that has stat'ed it itself does.
    int watchedFolder(const QString &relative, bool byIdentity = false)
    {
        // Both files exist before the watch begins, so their creation is not a change that the id
        // has to report.
        norvix::test::writeFile(m_dir.path(), relative + u"/page.htm"_s, "<p>old</p>");
        norvix::test::writeFile(m_dir.path(), relative + u"/other.htm"_s, "<p>other</p>");
        const QByteArray folder = native(path(relative));
        if (!byIdentity)
            return m_changes.watch(folder);
        // A failed stat gives -1, the same answer as a failed watch(), so the callers' single
        // check for a negative id covers both.
        struct stat info;
        if (::stat(folder.constData(), &info) != 0)
            return -1;
        return m_changes.watch(folder, info.st_dev, info.st_ino);
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Declared before the watcher and therefore destroyed after it: the watches are gone by the
    // time the directory is removed.
    QTemporaryDir m_dir;
    FolderChanges m_changes;
};

TEST_F(FolderChangesTest, EveryKindOfChangeToAFileIsSeenByTheNextCollect)
{
    // The changes are void functions because ASSERT_* needs that. A failed one leaves only the
    // lambda, so the checks after c.change() still run.
    struct Case
    {
        const char *what;
        std::function<void(const QString &page)> change;
    };
    const Case cases[] = {
        {"rewrite in place",
         [](const QString &page) {
             // ReadWrite does not truncate, and old and new text are both 10 bytes long. The size
             // stays the same, so only the write itself can give the change away. The file is
             // closed when the lambda ends, before collect().
             QFile f(page);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write("<p>new</p>");
         }},
        {"append",
         [](const QString &page) {
             QFile f(page);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("more");
         }},
        {"truncate", [](const QString &page) { ASSERT_TRUE(QFile::resize(page, 0)); }},
        {"atomic replace",
         [](const QString &page) { ASSERT_TRUE(writeFileAtomically(page, "<p>new</p>")); }},
        {"delete", [](const QString &page) { ASSERT_TRUE(QFile::remove(page)); }},
        {"rename away",
         [](const QString &page) { ASSERT_TRUE(QFile::rename(page, page + u".bak"_s)); }},
        {"chmod",
         [](const QString &page) { ASSERT_TRUE(QFile::setPermissions(page, QFile::ReadOwner)); }},
        {"touch",
         [](const QString &page) {
             QFile f(page);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The time moves back by a day and the content stays, so neither a look for newer
             // files nor a comparison of contents would notice this.
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                       QFileDevice::FileModificationTime));
         }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one watcher. A folder of its own for each (case1, case2 and so on) keeps
        // the events of one case away from the page of the next.
        const QString folder = u"case%1"_s.arg(++n);
        const int id = watchedFolder(folder);
        ASSERT_GE(id, 0);
        m_changes.collect();
        const quint64 moment = m_changes.now();
        EXPECT_FALSE(m_changes.changedSince(id, "page.htm", moment));

        c.change(path(folder + u"/page.htm"_s));
        // The disk has changed already, but changedSince() answers from what was collected, so the
        // answer must still be the old one.
        EXPECT_FALSE(m_changes.changedSince(id, "page.htm", moment))
            << "nothing is known before collect()";
        m_changes.collect();
        EXPECT_TRUE(m_changes.changedSince(id, "page.htm", moment));
        EXPECT_FALSE(m_changes.changedSince(id, "other.htm", moment))
            << "another name in the same folder";
    }
}

TEST_F(FolderChangesTest, AFileCreatedAfterTheMomentIsSeen)
{
    const int id = watchedFolder(u"f"_s);
    m_changes.collect();
    const quint64 moment = m_changes.now();
    // The name did not exist when the watch began: an id covers whatever appears in the folder
    // later, not a list of files taken at the start.
    norvix::test::writeFile(path(u"f"_s), u"new.htm"_s, "x");
    m_changes.collect();
    EXPECT_TRUE(m_changes.changedSince(id, "new.htm", moment));
}

TEST_F(FolderChangesTest, OnlyChangesAfterTheMomentCount)
{
    const int id = watchedFolder(u"f"_s);
    const QString page = path(u"f/page.htm"_s);
    norvix::test::writeFile(path(u"f"_s), u"page.htm"_s, "first");
    m_changes.collect();
    // The first write came after the watch began but was collected before this moment, so whoever
    // reads the page from here on already sees "first".
    const quint64 afterFirst = m_changes.now();
    EXPECT_FALSE(m_changes.changedSince(id, "page.htm", afterFirst))
        << "read after the change was collected";

    norvix::test::writeFile(path(u"f"_s), u"page.htm"_s, "second");
    m_changes.collect();
    EXPECT_TRUE(m_changes.changedSince(id, "page.htm", afterFirst));
    // The same event gives two answers: the second write is later than afterFirst but not later
    // than now().
    EXPECT_FALSE(m_changes.changedSince(id, "page.htm", m_changes.now()));
}

TEST_F(FolderChangesTest, AReadingBeforeTheWatchBeganCannotBeVouchedFor)
{
    norvix::test::writeFile(m_dir.path(), u"late/page.htm"_s, "x");
    // Nothing touches the page between this moment and the watch, yet no events could have told of
    // it if something had. The answer for this moment must therefore be "changed", and only
    // moments after the watch can get a "no".
    const quint64 beforeWatch = m_changes.now();
    const int id = m_changes.watch(native(path(u"late"_s)));
    ASSERT_GE(id, 0);
    m_changes.collect();
    EXPECT_TRUE(m_changes.changedSince(id, "page.htm", beforeWatch));
    EXPECT_FALSE(m_changes.changedSince(id, "page.htm", m_changes.now()));
}

// Whatever makes a watched folder's path lead somewhere else (or nowhere) marks every name in
// it, and its id stays marked; watching the path again gives a fresh id.
TEST_F(FolderChangesTest, FolderRemovedRenamedOrReplacedMarksAllItsNames)
{
    struct Case
    {
        const char *what;
        // Gets the folder above the watched "sub", so that a change can remove, move or replace
        // "sub" as a whole.
        std::function<void(const QString &top)> change;
    };
    const Case cases[] = {
        {"folder removed",
         [](const QString &top) { ASSERT_TRUE(QDir(top + u"/sub"_s).removeRecursively()); }},
        {"folder renamed",
         [](const QString &top) { ASSERT_TRUE(QDir(top).rename(u"sub"_s, u"moved"_s)); }},
        {"folder replaced",
         [](const QString &top) {
             // Afterwards the path exists again with a page.htm in it, but it is another
             // directory. Checking that the path is still there would miss this.
             ASSERT_TRUE(QDir(top).rename(u"sub"_s, u"old"_s));
             norvix::test::writeFile(top, u"sub/page.htm"_s, "<p>other book</p>");
         }},
        {"folder above renamed",
         [](const QString &top) {
             // Neither "sub" nor its entry in the folder above is touched here; only the name of a
             // folder higher up changes, for example case4 to case4-old.
             ASSERT_TRUE(
                 QDir(top + u"/.."_s).rename(QDir(top).dirName(), QDir(top).dirName() + u"-old"_s));
         }},
    };
    int n = 0;
    for (const bool byIdentity : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(byIdentity ? "watched with the caller's identity" : "watched by path");
            // The counter runs on through both rounds: 4 changes watched in 2 ways use case1 to
            // case8, so no folder is met twice.
            const QString top = u"case%1"_s.arg(++n);
            const int id = watchedFolder(top + u"/sub"_s, byIdentity);
            ASSERT_GE(id, 0);
            m_changes.collect();
            const quint64 moment = m_changes.now();

            c.change(path(top));
            m_changes.collect();
            EXPECT_TRUE(m_changes.changedSince(id, "page.htm", moment));
            // Even a moment taken after the collect gets "changed", unlike the change of a single
            // file, which stops counting for later moments.
            EXPECT_TRUE(m_changes.changedSince(id, "other.htm", m_changes.now()))
                << "the id stays marked";

            // Three of the changes leave nothing at the old path, so the folder is made again. The
            // new watch must not inherit the mark, hence the fresh id and the "no" for a current
            // moment.
            norvix::test::writeFile(path(top), u"sub/page.htm"_s, "x");
            const int again = m_changes.watch(native(path(top + u"/sub"_s)));
            ASSERT_GE(again, 0);
            EXPECT_NE(again, id);
            m_changes.collect();
            EXPECT_FALSE(m_changes.changedSince(again, "page.htm", m_changes.now()));
        }
    }
}

// The caller looked at the folder, then it was replaced before the call: the watch is of
// the folder the path leads to now.
TEST_F(FolderChangesTest, AFolderReplacedAfterTheCallersLookIsWatchedWhereThePathLeads)
{
    norvix::test::writeFile(m_dir.path(), u"book/page.htm"_s, "<p>old</p>");
    struct stat before;
    ASSERT_EQ(::stat(native(path(u"book"_s)).constData(), &before), 0);
    // A rename keeps device and inode, so the numbers in "before" now belong to book-old while the
    // path leads to a new directory.
    ASSERT_TRUE(QDir(m_dir.path()).rename(u"book"_s, u"book-old"_s));
    norvix::test::writeFile(m_dir.path(), u"book/page.htm"_s, "<p>new</p>");

    const int id = m_changes.watch(native(path(u"book"_s)), before.st_dev, before.st_ino);
    ASSERT_GE(id, 0);
    m_changes.collect();
    const quint64 moment = m_changes.now();
    // Only the new directory is written to. A watch placed on the folder that was stat'ed would
    // hear nothing of it.
    norvix::test::writeFile(path(u"book"_s), u"page.htm"_s, "<p>newer</p>");
    m_changes.collect();
    EXPECT_TRUE(m_changes.changedSince(id, "page.htm", moment));
}

// "top/a" is first watched only as the folder above "top/a/b"; it is replaced, then watched
// itself before the replacement was collected.
TEST_F(FolderChangesTest, AFolderWatchedAgainAfterItWasReplacedStillHearsOfRenamesAbove)
{
    ASSERT_GE(watchedFolder(u"top/a/b"_s), 0);
    // There is deliberately no collect() between this rename and the next watch(): the watcher
    // still holds what it knew of the old "a" when it is asked for the new one.
    ASSERT_TRUE(QDir(path(u"top"_s)).rename(u"a"_s, u"a-old"_s));
    norvix::test::writeFile(m_dir.path(), u"top/a/page.htm"_s, "<p>new</p>");
    const int id = m_changes.watch(native(path(u"top/a"_s)));
    ASSERT_GE(id, 0);
    m_changes.collect();
    const quint64 moment = m_changes.now();
    // The collect above took in the rename of the old "a"; that late news must not mark the id of
    // its replacement.
    EXPECT_FALSE(m_changes.changedSince(id, "page.htm", moment));

    // "top/a" itself stays as it is, so this is noticed only if the new id is tied to the folder
    // above it.
    ASSERT_TRUE(QDir(m_dir.path()).rename(u"top"_s, u"top-old"_s));
    m_changes.collect();
    EXPECT_TRUE(m_changes.changedSince(id, "page.htm", moment));
}

TEST_F(FolderChangesTest, ALinkPointedAtAnotherFolderMarksItsNames)
{
    watchedFolder(u"f"_s);
    norvix::test::writeFile(m_dir.path(), u"g/page.htm"_s, "<p>g</p>");
    ASSERT_TRUE(QFile::link(path(u"f"_s), path(u"book"_s)));
    const int id = m_changes.watch(native(path(u"book"_s)));
    ASSERT_GE(id, 0);
    m_changes.collect();
    const quint64 moment = m_changes.now();
    EXPECT_FALSE(m_changes.changedSince(id, "page.htm", moment));

    // The folder "f" is left alone and only the link is replaced, so the entry "book" has to be
    // watched as well as the folder it leads to.
    ASSERT_TRUE(QFile::remove(path(u"book"_s)));
    ASSERT_TRUE(QFile::link(path(u"g"_s), path(u"book"_s)));
    m_changes.collect();
    EXPECT_TRUE(m_changes.changedSince(id, "page.htm", moment));
    EXPECT_NE(m_changes.watch(native(path(u"book"_s))), id);
}

// After the kernel's queue overflowed, the folder's own removal may be among the lost events.
TEST_F(FolderChangesTest, AFolderReplacedWhileEventsWereLostIsMarked)
{
    bool ok = false;
    const int queueLimit =
        QString::fromLatin1(
            norvix::test::readBytes(u"/proc/sys/fs/inotify/max_queued_events"_s).trimmed())
            .toInt(&ok);
    // Filling the queue takes one call for each event, so a very large limit would make the test
    // too slow. A limit that cannot be read skips the test too.
    if (!ok || queueLimit > 200000)
        GTEST_SKIP() << "the event queue is too long to fill here";
    const int kept = watchedFolder(u"kept"_s);
    const int replaced = watchedFolder(u"book"_s);
    const int flood = watchedFolder(u"flood"_s);
    ASSERT_GE(flood, 0);
    m_changes.collect();
    const quint64 before = m_changes.now();

    // Two names in turn: the kernel folds a repeat of the event just queued into it.
    const QByteArray a = native(path(u"flood/page.htm"_s)), b = native(path(u"flood/other.htm"_s));
    // Runs queueLimit + 1 times, so a limit of 16384 gives 16385 events, one more than fits. They
    // fall in a folder of their own, so "kept" and "book" have no events of theirs among them.
    for (int i = 0; i <= queueLimit; ++i)
        ASSERT_EQ(::utimes((i % 2 ? a : b).constData(), nullptr), 0);
    // The queue is full by now, so the event of this rename is dropped and the replacement has to
    // be found without it.
    ASSERT_TRUE(QDir(m_dir.path()).rename(u"book"_s, u"book-old"_s));
    norvix::test::writeFile(m_dir.path(), u"book/page.htm"_s, "<p>new</p>");
    m_changes.collect();

    const quint64 later = m_changes.now();
    EXPECT_TRUE(m_changes.changedSince(replaced, "page.htm", later));
    EXPECT_FALSE(m_changes.changedSince(kept, "page.htm", later))
        << "an untouched folder keeps its watch";
    EXPECT_TRUE(m_changes.changedSince(kept, "page.htm", before))
        << "earlier moments cannot be vouched for";
}

TEST_F(FolderChangesTest, UnknownIdsAnswerChanged)
{
    // -1 is what a failed watch() returns, and 12345 was not handed out here. Answering "changed"
    // lets a caller pass on a failed id and still not rely on an old reading.
    for (int id : {-1, 12345})
        EXPECT_TRUE(m_changes.changedSince(id, "page.htm", m_changes.now())) << id;
}

TEST_F(FolderChangesTest, MissingFoldersAndFilesCannotBeWatched)
{
    const QString file = norvix::test::writeFile(m_dir.path(), u"file.htm"_s, "x");
    // The null QString becomes an empty path, which is refused like a missing folder or a plain
    // file.
    for (const QString &p : {path(u"missing"_s), file, QString()})
        EXPECT_EQ(m_changes.watch(native(p)), -1) << p.toStdString();
}

TEST_F(FolderChangesTest, TheSameFolderGivesTheSameId)
{
    const int id = watchedFolder(u"f"_s);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(QFile::link(path(u"f"_s), path(u"link"_s)));
    // A trailing slash, a detour through ".." and a link all lead to one directory, so the id
    // belongs to the directory and not to the spelling of its path.
    for (const QString &spelling : {path(u"f/"_s), path(u"f/../f"_s), path(u"link"_s)})
        EXPECT_EQ(m_changes.watch(native(spelling)), id) << spelling.toStdString();
    EXPECT_NE(watchedFolder(u"g"_s), id);
}

// Many threads watch the folders of a tree whose upper folders nobody watched yet, as the
// listing's threads do: each folder gets one id, and the folders above, placed by whichever
// thread came first, carry renames down to every one of them.
TEST_F(FolderChangesTest, ConcurrentWatchesAgreeOnIdsAndWatchTheFoldersAbove)
{
    QList<QByteArray> folders;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 8; ++j) {
            norvix::test::writeFile(m_dir.path(), u"top/d%1/e%2/page.htm"_s.arg(i).arg(j), "x");
            folders.append(native(path(u"top/d%1/e%2"_s.arg(i).arg(j))));
        }
    }
    QList<QByteArray> calls;
    // 48 folders in 8 rounds make 384 calls, so a folder is asked for repeatedly, possibly by
    // several threads at once.
    for (int round = 0; round < 8; ++round)
        calls += folders;
    const QList<int> ids = QtConcurrent::blockingMapped(
        calls, [this](const QByteArray &folder) { return m_changes.watch(folder); });
    QHash<QByteArray, int> idOf;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        ASSERT_GE(ids[i], 0);
        // blockingMapped() keeps the order of its input, so ids[i] belongs to calls[i]. The first
        // call for a folder is compared with itself, later ones with the id stored before.
        EXPECT_EQ(idOf.value(calls[i], ids[i]), ids[i]) << calls[i].constData();
        idOf.insert(calls[i], ids[i]);
    }
    const QList<int> distinct = idOf.values();
    EXPECT_EQ(QSet<int>(distinct.cbegin(), distinct.cend()).size(), folders.size());

    m_changes.collect();
    const quint64 moment = m_changes.now();
    ASSERT_TRUE(QDir(path(u"top"_s)).rename(u"d0"_s, u"d0-old"_s));
    m_changes.collect();
    for (const QByteArray &folder : std::as_const(folders)) {
        // The rename moves the 8 folders below d0. The other 40 must stay unmarked although they
        // share the watch on "top".
        const bool moved = folder.contains("/top/d0/");
        EXPECT_EQ(m_changes.changedSince(idOf.value(folder), "page.htm", moment), moved)
            << folder.constData();
    }
}

} // namespace
