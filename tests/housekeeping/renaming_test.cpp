#include "housekeeping/renaming.h"

#include "fixturebook.h"
#include "platform/textcodec.h"
#include "support/testsupport.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::folderSnapshot;
using norvix::test::sjisPage;
using norvix::test::writeFile;

namespace {

QStringList names(const QList<FileRename> &renames)
{
    QStringList list;
    for (const FileRename &r : renames)
        list.append(QFileInfo(r.from).fileName() + u" > "_s + QFileInfo(r.to).fileName());
    return list;
}

TEST(RenameRules, NumberingStrippingAndCollisions)
{
    QTemporaryDir dir;
    for (const QString &name : {u"1000_a.html"_s, u"1010_a.html"_s, u"apple_pie.html"_s,
                                u"Index.html"_s, u"1020_c.html"_s, u"c.html"_s})
        writeFile(dir.path(), name, "x");
    EXPECT_EQ(names(tagOrderRenames(dir.path(), {u"1020_c.html"_s, u"Index.html"_s,
                                                 u"1000_a.html"_s, u"apple_pie.html"_s})),
              QStringList({u"1020_c.html > 1000_c.html"_s, u"1000_a.html > 1020_a.html"_s,
                           u"apple_pie.html > 1030_apple_pie.html"_s}));
    EXPECT_EQ(names(prefixStripRenames(dir.path(), {u"1000_a.html"_s, u"1010_a.html"_s,
                                                    u"apple_pie.html"_s, u"1020_c.html"_s})),
              QStringList({u"1000_a.html > a.html"_s, u"1010_a.html > a_002.html"_s,
                           u"1020_c.html > c_002.html"_s}));
}

TEST(RenameRules, PictureNamesCountPerFolderAndExtension)
{
    QTemporaryDir dir;
    QStringList listed;
    for (const QString &name : {u"b.jpg"_s, u"a.gif"_s, u"c.png"_s, u"pic0.jpg"_s, u"p.html"_s})
        listed.append(writeFile(dir.path(), name, "x"));
    listed.removeAt(3);
    QString error;
    EXPECT_EQ(names(pictureRenames(listed, listed, u" pic "_s, &error)),
              QStringList({u"b.jpg > pic1.jpg"_s, u"a.gif > pic0.gif"_s, u"c.png > pic0.png"_s}));
    // A folder named like the new name is no reason to refuse; a file name is.
    const QString inPictures = writeFile(dir.path(), u"pictures/x.jpg"_s, "x");
    EXPECT_EQ(pictureRenames({inPictures}, {inPictures}, u"pic"_s, &error).size(), 1);
    EXPECT_TRUE(pictureRenames({dir.filePath(u"pic0.jpg"_s)}, {}, u"pic"_s, &error).isEmpty());
    EXPECT_EQ(error, u"変換後の名前が使われています。　picを別の文字列にしてください。"_s);
    EXPECT_TRUE(pictureRenames({listed.last()}, {listed.last()}, u"x"_s, &error).isEmpty());
    EXPECT_EQ(error, u"対象とする画像ファイルが見つかりません。"_s);
}

// Every reference of every page of the folder, as page → resolved target.
QStringList resolvedReferences(const QString &works)
{
    QStringList lines;
    const Usage usage = findUsage(works);
    for (auto it = usage.references.constBegin(); it != usage.references.constEnd(); ++it)
        for (const Reference &ref : *it)
            lines.append(QDir(works).relativeFilePath(it.key()) + u" -> "_s +
                         (ref.found() ? QDir(works).relativeFilePath(ref.resolved)
                                      : u"MISSING "_s + ref.written));
    lines.sort();
    return lines;
}

class RenameBook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(works(), u"1000_a.html"_s,
                  sjisPage(u"A"_s, u"<A HREF=\"1010_B.html\">b</A><a href=\"$GO 1020_c\">c</a>"_s));
        writeFile(
            works(), u"1010_b.html"_s,
            sjisPage(u"B"_s, u"<a href='1000_a.html'>a</a><a href=\"1020_c.html#x\">c</a>"_s));
        writeFile(works(), u"1020_c.html"_s,
                  sjisPage(u"C"_s, u"<a href=\"1000_a.html\">a</a><a href=1010_b.html>b</a>"_s));
        writeFile(works(), u"b.wav"_s, "RIFF");
        writeFile(works(), u"Sub/x.html"_s,
                  sjisPage(u"X"_s, u"<a href=\"..\\1010_b.html\">b</a>"_s));
        writeFile(works(), u"_index.html"_s,
                  sjisPage(u"表紙"_s, u"<a href=\"1020_C.html\">c</a>"_s));
    }
    QString works() const { return dir.path(); }
    QString at(const QString &relative) const { return works() + u'/' + relative; }
    ChangePlan moveCToFront() const
    {
        return planRenames(
            tagOrderRenames(works(), {u"1020_c.html"_s, u"1000_a.html"_s, u"1010_b.html"_s}),
            findUsage(works()));
    }
    QTemporaryDir dir;
};

TEST_F(RenameBook, RenumberingKeepsEveryLinkWorking)
{
    const ChangePlan plan = moveCToFront();
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    const ChangeResult done = carryOut(plan);
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_EQ(resolvedReferences(works()),
              QStringList({u"1000_c.html -> 1010_a.html"_s, u"1000_c.html -> 1020_b.html"_s,
                           u"1010_a.html -> 1000_c.html"_s, u"1010_a.html -> 1020_b.html"_s,
                           u"1020_b.html -> 1000_c.html"_s, u"1020_b.html -> 1010_a.html"_s,
                           u"Sub/x.html -> 1020_b.html"_s, u"_index.html -> 1000_c.html"_s}));
    EXPECT_TRUE(QFileInfo::exists(at(u"b.wav"_s)));
    EXPECT_TRUE(norvix::test::readBytes(at(u"Sub/x.html"_s)).contains("..\\1020_b.html"));
    EXPECT_TRUE(norvix::test::readBytes(at(u"1010_a.html"_s)).contains("$GO 1000_c"));
    // Plain order again: the recording follows a name whose rule changes.
    ASSERT_TRUE(
        carryOut(planRenames(prefixStripRenames(works(), {u"1000_c.html"_s}), findUsage(works())))
            .ok);
    EXPECT_TRUE(resolvedReferences(works()).contains(u"_index.html -> c.html"_s));
}

TEST_F(RenameBook, APartWayFailureLeavesTheFolderAsItWas)
{
    const QStringList before = folderSnapshot(works());
    const ChangePlan plan = moveCToFront();
    ASSERT_TRUE(plan.ok());
    for (int failing : {1, int(plan.steps.size()) - 1}) {
        const ChangeResult result = carryOut(plan, [failing](int step) { return step != failing; });
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.failedFile.isEmpty());
        EXPECT_TRUE(result.error.contains(result.failedFile));
        EXPECT_EQ(folderSnapshot(works()), before);
    }
}

TEST_F(RenameBook, AReadOnlyPageStopsThePlanBeforeAnythingChanges)
{
    QFile::setPermissions(at(u"Sub/x.html"_s), QFile::ReadOwner);
    const QStringList before = folderSnapshot(works());
    // The plan's error, and whether carrying it out did anything.
    const QStringList outcome = norvix::test::whereFilePermissionsBind([this] {
        const ChangePlan plan = moveCToFront();
        return QStringList{plan.error, carryOut(plan).ok ? u"carried out"_s : u"refused"_s};
    });
    ASSERT_EQ(outcome.size(), 2);
    EXPECT_TRUE(outcome[0].contains(at(u"Sub/x.html"_s))) << outcome[0].toStdString();
    EXPECT_EQ(outcome[1], u"refused"_s);
    EXPECT_EQ(folderSnapshot(works()), before);
}

// A recording named by the original rule ("%20" for each blank) goes along in its own form;
// a name without blanks has only the one form.
TEST_F(RenameBook, ARenamedPageTakesItsEncodedRecordingAlong)
{
    writeFile(works(), u"1030_my page.html"_s, sjisPage(u"M"_s, u"m"_s));
    writeFile(works(), u"my%20page.wav"_s, "RIFF");
    const auto rename = [this](const QString &from, const QString &to) {
        return carryOut(planRenames({{at(from), at(to)}}, findUsage(works()))).ok;
    };
    ASSERT_TRUE(rename(u"1030_my page.html"_s, u"1030_new page.html"_s));
    EXPECT_EQ(QDir(works()).entryList({u"*.wav"_s}),
              QStringList({u"b.wav"_s, u"new%20page.wav"_s}));
    ASSERT_TRUE(rename(u"1030_new page.html"_s, u"1030_plain.html"_s));
    EXPECT_EQ(QDir(works()).entryList({u"*.wav"_s}), QStringList({u"b.wav"_s, u"plain.wav"_s}));
}

TEST_F(RenameBook, UndoPutsEveryNameAndPageBack)
{
    const QStringList before = folderSnapshot(works());
    const ChangeResult done = carryOut(moveCToFront());
    ASSERT_TRUE(done.ok);
    EXPECT_NE(folderSnapshot(works()), before);
    ASSERT_TRUE(undo(done.journal).ok);
    EXPECT_EQ(folderSnapshot(works()), before);
}

TEST(PictureRenaming, RewritesOnlyReferencesToThatVeryFile)
{
    QTemporaryDir dir;
    const norvix::test::FixtureBook book = norvix::test::makeFixtureBook(dir.path());
    writeFile(book.works, u"Sub/photo.jpg"_s, "another photo");
    writeFile(book.works, u"Sub/own.html"_s, sjisPage(u"o"_s, u"<img src=\"PHOTO.jpg\">"_s));
    const QString photo = book.works + u"/photo.jpg"_s;
    QString error;
    const ChangeResult done = carryOut(
        planRenames(pictureRenames({photo}, {photo}, u"pic"_s, &error), findUsage(book.works)));
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(book.works + u"/pic0.jpg"_s));
    const QByteArray apple = norvix::test::readBytes(book.works + u"/01_Apple.html"_s);
    EXPECT_TRUE(apple.contains("href=\"pic0.jpg\""));
    EXPECT_TRUE(
        norvix::test::readBytes(book.works + u"/02_banana.html"_s).contains("src=\"myphoto.jpg\""));
    EXPECT_TRUE(norvix::test::readBytes(book.works + u"/Sub/own.html"_s).contains("PHOTO.jpg"));
}

TEST(PictureRenaming, ANameWithASpaceIsWrittenAsEachReferenceReadsIt)
{
    QTemporaryDir dir;
    const norvix::test::FixtureBook book = norvix::test::makeFixtureBook(dir.path());
    const QString apple = book.works + u"/Pics/Apple.JPG"_s;
    QString error;
    ASSERT_TRUE(carryOut(planRenames(pictureRenames({apple}, {apple}, u"new pic"_s, &error),
                                     findUsage(book.works)))
                    .ok);
    const QString page = norvix::platform::readTextFile(book.works + u"/01_Apple.html"_s)->text;
    EXPECT_TRUE(page.contains(u"<TITLE>\"Pics/new pic0.JPG\"りんご</TITLE>"_s));
    EXPECT_TRUE(page.contains(u"SRC=\"pics\\new%20pic0.JPG\""_s));
}

TEST(Renumbering, AThousandPagesStillSortInTheirOrder)
{
    QTemporaryDir dir;
    QStringList order;
    for (int i = 0; i < 1000; ++i) {
        const QString name = u"p%1.html"_s.arg(999 - i);
        writeFile(dir.path(), name, "x");
        order.append(name);
    }
    const ChangeResult done =
        carryOut(planRenames(tagOrderRenames(dir.path(), order), findUsage(dir.path())));
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    QStringList onDisk = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(onDisk.size(), 1000);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(onDisk.at(i).mid(numberedPrefix(onDisk.at(i)).size()), order.at(i));
    EXPECT_EQ(onDisk.first(), u"01000_p999.html"_s);
}

} // namespace
