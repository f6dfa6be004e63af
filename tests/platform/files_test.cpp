#include "platform/files.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::platform;

namespace {

TEST(Files, ResolvesReferencesIgnoringCaseWhenExactNameIsMissing)
{
    QTemporaryDir dir;
    norvix::test::writeFile(dir.path(), u"Pics/Photo1.JPG"_s, "x");
    norvix::test::writeFile(dir.path(), u"exact.htm"_s, "x");
    EXPECT_EQ(resolveIgnoringCase(dir.filePath(u"pics/photo1.jpg"_s)), dir.filePath(u"Pics/Photo1.JPG"_s));
    EXPECT_EQ(resolveIgnoringCase(dir.filePath(u"exact.htm"_s)), dir.filePath(u"exact.htm"_s));
    // Nothing matches: the path comes back as it was.
    EXPECT_EQ(resolveIgnoringCase(dir.filePath(u"pics/none.jpg"_s)), dir.filePath(u"pics/none.jpg"_s));
    EXPECT_EQ(findEntryIgnoringCase(dir.path(), u"PICS"_s), u"Pics"_s);
}

TEST(Files, PageMaskMatchesExtensionsBeginningWithHtm)
{
    struct Case { const char *name; bool normal; bool album; };
    const Case cases[] = {
        {"a.htm", true, false},   {"B.HTML", true, true}, {"c.htmx", true, false},
        {"d.txt", false, false},  {"e.html.bak", false, false}, {"htm", false, false},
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
    const QString trash = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(u"Trash/files/gone.htm"_s);
    EXPECT_TRUE(QFileInfo::exists(trash)) << trash.toStdString();
}

} // namespace
