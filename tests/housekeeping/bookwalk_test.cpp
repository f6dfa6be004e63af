// SPDX-License-Identifier: GPL-3.0-or-later
// The book as its readers walk it: the check, the clean-up and renames read only the book's
// own folders, and stop where a folder cannot be listed.

#include "housekeeping/bookcheck.h"
#include "housekeeping/bookpages.h"
#include "housekeeping/cleanup.h"
#include "housekeeping/renaming.h"
#include "support/childrun.h"
#include "support/otheruser.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::sjisPage;
using norvix::test::writeFile;

namespace {

void link(const QString &target, const QString &path)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
              0)
        << path.toStdString();
}

// Runs work in a child with its memory and time bounded, and returns what it wrote; fails
// when the child did not end by itself.
std::string inBoundedChild(const std::function<QByteArray()> &work)
{
    const norvix::test::ChildRun run = norvix::test::runInChild(work, 60, 2048);
    EXPECT_TRUE(run.ended) << run.status;
    return run.out;
}

// The start of a long text, for a failure's message.
std::string opening(const std::string &text)
{
    return text.substr(0, 2000);
}

// A book on a shelf of other books, with folder links out of it (to its shelf, to the whole
// file system, a shelf whose own link leads up again) and links that stay inside.
class BookWallsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(shelf, u"Other/x.html"_s,
                  sjisPage(u"x"_s, u"<img src=\"../Book/pic.png\"><img src=\"gone.png\">"_s));
        writeFile(shelf, u"Other/unused.png"_s, "png");
        link(u".."_s, shelf + u"/up"_s);
        writeFile(works, u"01_a.html"_s, sjisPage(u"a"_s, u"<img src=\"pic.png\">"_s));
        writeFile(works, u"pic.png"_s, "png");
        writeFile(works, u"stray.png"_s, "png");
        writeFile(works, u"sub/02_b.html"_s, sjisPage(u"b"_s));
        link(u".."_s, works + u"/up"_s);
        link(u"/"_s, works + u"/everything"_s);
        link(u".."_s, works + u"/sub/back"_s);
        link(u"."_s, works + u"/sub/self"_s);
        link(u"sub"_s, works + u"/zz"_s);
    }

    QTemporaryDir dir;
    QString shelf = dir.path() + u"/Shelf"_s;
    QString works = shelf + u"/Book"_s;
    const QStringList pages{works + u"/01_a.html"_s, works + u"/sub/02_b.html"_s};
};

TEST_F(BookWallsTest, TheCheckAndTheWalkReadOnlyTheBooksOwnFolders)
{
    const std::string read = inBoundedChild([this] {
        QByteArray out;
        for (const QString &page : worksFolderPages(works).pages)
            out += "walk " + page.toUtf8() + '\n';
        const std::optional<BookCheck> check = checkBook(works);
        if (!check)
            return out + "no check\n";
        out += "checked " + QByteArray::number(check->pagesRead) + '\n';
        for (const Problem &p : check->problems)
            out += kindName(p.kind).toUtf8() + ' ' + p.page.toUtf8() + '\n';
        return out;
    });
    const QByteArray expected = "walk " + pages[0].toUtf8() + "\nwalk " + pages[1].toUtf8() +
                                "\nchecked 2\norphan-file " + works.toUtf8() + "/stray.png\n";
    EXPECT_TRUE(read == expected.toStdString()) << opening(read);
}

TEST_F(BookWallsTest, CleanUpAndRenamesPlanOnlyInsideTheBook)
{
    // Bounded first: on a walk that leaves the book the rest would not end.
    const std::string walked =
        inBoundedChild([this] { return worksFolderPages(works).pages.join(u'\n').toUtf8(); });
    ASSERT_TRUE(walked == pages.join(u'\n').toStdString()) << opening(walked);
    const Usage usage = findUsage(works);
    EXPECT_EQ(usage.pages, pages);
    EXPECT_EQ(findOrphans(works, usage).files, QStringList{works + u"/stray.png"_s});
    const ChangePlan plan =
        planRenames({{works + u"/pic.png"_s, works + u"/picture.png"_s}}, usage);
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    for (const FileStep &step : plan.steps)
        EXPECT_TRUE(step.from.startsWith(works + u'/')) << step.from.toStdString();
}

// A folder of the book that cannot be listed hides which files its pages use.
class UnlistedFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(works, u"01_a.html"_s, sjisPage(u"a"_s, u"<img src=\"pic.png\">"_s));
        writeFile(works, u"pic.png"_s, "png");
        writeFile(works, u"hidden.png"_s, "png");
        writeFile(works, u"locked/02_b.html"_s,
                  sjisPage(u"b"_s, u"<img src=\"../pic.png\"><img src=\"../hidden.png\">"_s));
        norvix::test::openToOthers(dir.path());
        QFile::setPermissions(locked, {});
    }
    void TearDown() override
    {
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir dir;
    QString works = dir.path() + u"/Book"_s;
    QString locked = works + u"/locked"_s;
};

TEST_F(UnlistedFolderTest, StopsTheCleanUpAndRenamesNamingTheFolder)
{
    const norvix::test::AsUnprivilegedUser unprivileged;
    ASSERT_TRUE(unprivileged.ok());
    if (!norvix::test::cannotList(locked))
        GTEST_SKIP() << "permissions do not bind this user";
    const Usage usage = findUsage(works);

    const Orphans orphans = findOrphans(works, usage);
    EXPECT_TRUE(orphans.files.isEmpty()) << orphans.files.join(u' ').toStdString();
    EXPECT_TRUE(orphans.error.contains(u"中を読めないフォルダ"_s) && orphans.error.contains(locked))
        << orphans.error.toStdString();

    const ChangePlan plan =
        planRenames({{works + u"/pic.png"_s, works + u"/picture.png"_s}}, usage);
    EXPECT_FALSE(plan.ok());
    EXPECT_TRUE(plan.steps.isEmpty());
    EXPECT_TRUE(plan.error.contains(locked)) << plan.error.toStdString();

    // The hidden page may use the picture too: not offered with the page.
    for (const ListedFile &file : pageDeleteSet(works + u"/01_a.html"_s, usage))
        EXPECT_EQ(file.preselected, file.path.endsWith(u".html"_s)) << file.path.toStdString();
}

TEST_F(UnlistedFolderTest, TheCheckWarnsAndOffersNothingToCleanUp)
{
    const norvix::test::AsUnprivilegedUser unprivileged;
    ASSERT_TRUE(unprivileged.ok());
    if (!norvix::test::cannotList(locked))
        GTEST_SKIP() << "permissions do not bind this user";
    const std::optional<BookCheck> check = checkBook(works);
    ASSERT_TRUE(check);
    ASSERT_EQ(check->problems.size(), 1);
    const Problem &warning = check->problems.first();
    EXPECT_EQ(warning.kind, ProblemKind::UnlistedFolder);
    EXPECT_EQ(warning.severity(), Severity::Warning);
    EXPECT_EQ(warning.page, locked);
    EXPECT_EQ(checkExitCode(check), 0);
    const QString report = textReport(*check, true);
    EXPECT_TRUE(report.contains(u"locked: フォルダの中を読めない"_s)) << report.toStdString();
}

} // namespace
