// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::app;

namespace {

// Checks how a start is worked out from the launcher's path and its arguments, with no window
// opened. deriveStartup fills a StartupInfo, moveUnwritableWorksFolderHome may then change that
// record's works folder, and albumFilterAccepts tests file names against a filter such as the one
// an album start yields. The tests share no state, and the one that needs real folders makes them
// in a temporary directory.
TEST(Startup, ModesFromLauncherNameAndArguments)
{
    struct Case
    {
        QString argv0;
        QStringList args;
        StartMode mode;
        QString title, worksName, worksFolder, filter;
    };
    // One leading underscore selects album mode and is cut from the filter: "_a_b" gives "a_b",
    // and "_" alone gives an empty filter. A path without the .norvix suffix gets ".works" added,
    // as a folder cannot share the name of the program file beside it.
    const Case cases[] = {
        {u"/books/Biology.norvix"_s,
         {},
         StartMode::Normal,
         u"Biology"_s,
         u"Biology"_s,
         u"/books/Biology"_s,
         {}},
        {u"/books/_trip.norvix"_s, {}, StartMode::Album, u"_trip"_s, {}, u"/books"_s, u"trip"_s},
        {u"/books/_a_b.norvix"_s, {}, StartMode::Album, u"_a_b"_s, {}, u"/books"_s, u"a_b"_s},
        {u"/books/_.norvix"_s, {}, StartMode::Album, u"_"_s, {}, u"/books"_s, {}},
        {u"/opt/norvix/norvix"_s,
         {},
         StartMode::Normal,
         u"norvix"_s,
         u"norvix.works"_s,
         u"/opt/norvix/norvix.works"_s,
         {}},
        {u"/books/Biology.norvix"_s,
         {u"/tmp/a.jpg"_s, u"/tmp/b.png"_s},
         StartMode::Batch,
         u"Biology"_s,
         u"Biology"_s,
         u"/books/Biology"_s,
         {}},
        {u"./Sample.norvix"_s,
         {},
         StartMode::Normal,
         u"Sample"_s,
         u"Sample"_s,
         u"/work/ex/Sample"_s,
         {}},
    };
    for (const auto &c : cases) {
        // The third argument is the folder a relative launcher path is resolved against, so
        // "./Sample.norvix" ends up as /work/ex/Sample.
        const StartupInfo info = deriveStartup(c.argv0, c.args, u"/work/ex"_s, {});
        SCOPED_TRACE(c.argv0.toStdString());
        EXPECT_EQ(info.mode, c.mode);
        EXPECT_EQ(info.applicationTitle, c.title);
        EXPECT_EQ(info.WorksName, c.worksName);
        EXPECT_EQ(info.WorksFolder, c.worksFolder);
        EXPECT_EQ(info.albumFilter, c.filter);
        EXPECT_EQ(info.BatchMode, c.args.isEmpty() ? 0 : 1);
        EXPECT_EQ(info.files, c.args);
    }
}

TEST(Startup, PlainProgramInAFolderItCannotWriteUsesTheHomeFolder)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(u"home"_s);
    // Each call derives a new StartupInfo, so one move home cannot show in the next check. Whether
    // the folder is writable is passed in, which spares the test any change of permissions.
    const auto worksFolder = [&](const QString &name, bool writable) {
        StartupInfo info = deriveStartup(dir.filePath(name), {}, dir.path(), {});
        moveUnwritableWorksFolderHome(info, home, writable);
        return info.WorksFolder;
    };
    EXPECT_EQ(worksFolder(u"norvix"_s, true), dir.filePath(u"norvix.works"_s));
    EXPECT_EQ(worksFolder(u"norvix"_s, false), home + u"/norvix.works"_s);
    // A launcher keeps its book beside it, and so does a works folder that is there.
    EXPECT_EQ(worksFolder(u"Biology.norvix"_s, false), dir.filePath(u"Biology"_s));
    // Has to come after the checks above: the same call that gave the home folder now stays with
    // the existing one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"norvix.works"_s));
    EXPECT_EQ(worksFolder(u"norvix"_s, false), dir.filePath(u"norvix.works"_s));
    // Album mode shows the program's own folder.
    EXPECT_EQ(worksFolder(u"_trip.norvix"_s, false), dir.path());
}

TEST(Startup, AlbumFilter)
{
    EXPECT_TRUE(albumFilterAccepts(u"trip"_s, u"trip1.jpg"_s, false));
    EXPECT_TRUE(albumFilterAccepts(u"trip"_s, u"TRIP2.JPG"_s, false));
    EXPECT_FALSE(albumFilterAccepts(u"trip"_s, u"beach.jpg"_s, false));
    // The name does not contain the text "a_b", so the underscore is not matched literally.
    EXPECT_TRUE(albumFilterAccepts(u"a_b"_s, u"beach.jpg"_s, false));
    EXPECT_FALSE(albumFilterAccepts(QString(), u"beach.jpg"_s, false));
    // With the last argument true, a name that the same filter refused above is accepted.
    EXPECT_TRUE(albumFilterAccepts(u"trip"_s, u"beach.jpg"_s, true));
}

} // namespace
