// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/pagedisplay.h"
#include "support/printers.h"
#include "support/testsupport.h"

#include <QFile>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::navigation;

namespace {

// Checks how a page entry becomes an address with a path, a url and a web flag, and how the pages
// under a folder's PACK are listed and counted. Both work on temporary folders, since letter case
// and links are looked up on disk.
TEST(PageAddress, EntriesOfEveryForm)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_s;
    norvix::test::writeFile(dir.path(), u"My page.htm"_s, "x");

    // No a.htm exists here: a bare name is simply joined to the folder, which must end with a
    // slash.
    const PageAddress bare = pageAddressFor(u"a.htm"_s, folder);
    EXPECT_FALSE(bare.web);
    EXPECT_EQ(bare.path, folder + u"a.htm"_s);
    EXPECT_EQ(bare.url, u"file://"_s + folder + u"a.htm"_s);
    EXPECT_EQ(bare.navigation, QUrl::fromLocalFile(folder + u"a.htm"_s));

    const PageAddress web = pageAddressFor(u"http://127.0.0.1/x.htm"_s, folder);
    EXPECT_TRUE(web.web);
    // A web entry ignores the folder and has no local path.
    EXPECT_TRUE(web.path.isEmpty());
    EXPECT_EQ(web.url, u"http://127.0.0.1/x.htm"_s);

    // A file address keeps only "%20" decoded; the letter case of the file is found.
    const PageAddress file = pageAddressFor(u"file://"_s + folder + u"my%20PAGE.htm"_s, folder);
    EXPECT_EQ(file.path, folder + u"My page.htm"_s);
    EXPECT_EQ(file.url, u"file://"_s + folder + u"My page.htm"_s);

    // An absolute path wins over the folder passed along with it.
    const PageAddress full = pageAddressFor(folder + u"sub/b.htm"_s, u"/elsewhere/"_s);
    EXPECT_EQ(full.path, folder + u"sub/b.htm"_s);
}

TEST(ArchiveCounter, CountsPagesOfPackAndItsSubFolders)
{
    QTemporaryDir dir;
    // A folder without PACK counts as zero.
    EXPECT_EQ(archiveCount(dir.path()), 0);
    norvix::test::writeFile(dir.path(), u"PACK/a.htm"_s, "x");
    norvix::test::writeFile(dir.path(), u"PACK/b.html"_s, "x");
    norvix::test::writeFile(dir.path(), u"PACK/c.png"_s, "x");
    EXPECT_EQ(archiveCount(dir.path()), 2);
    EXPECT_EQ(archiveCaption(2), u"書庫2"_s);
    // Pages archived from sub-folders keep them; a folder link is not followed.
    norvix::test::writeFile(dir.path(), u"PACK/Sub/x.html"_s, "x");
    norvix::test::writeFile(dir.path(), u"PACK/Sub/Deeper/y.htm"_s, "x");
    norvix::test::writeFile(dir.path(), u"PACK/pics/z.png"_s, "x");
    ASSERT_TRUE(QFile::link(dir.path() + u"/PACK/Sub"_s, dir.path() + u"/PACK/again"_s));
    // Pages directly in PACK come before those of its sub-folders. Following the link "again"
    // would list the two Sub pages twice and give 6 instead of 4.
    EXPECT_EQ(archivePages(dir.path()),
              QStringList({u"a.htm"_s, u"b.html"_s, u"Sub/x.html"_s, u"Sub/Deeper/y.htm"_s}));
    EXPECT_EQ(archiveCount(dir.path()), 4);
}

} // namespace
