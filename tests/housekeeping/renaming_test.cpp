// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/renaming.h"

#include "fixturebook.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "support/printers.h"
#include "support/testsupport.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::folderSnapshot;
using norvix::test::sjisPage;
using norvix::test::writeFile;

namespace {

// Renders a rename list as "old > new" with the folders cut off. List order is kept, so the
// comparisons below check the order of the renames as well as their content.
QStringList names(const QList<FileRename> &renames)
{
    QStringList list;
    for (const FileRename &r : renames)
        list.append(QFileInfo(r.from).fileName() + u" > "_s + QFileInfo(r.to).fileName());
    return list;
}

TEST(RenameRules, NumberingStrippingAndCollisions)
{
    // Six files go on disk, but the order asked for below names four. The other two, 1010_a.html
    // and c.html, matter as names that are already taken.
    QTemporaryDir dir;
    for (const QString &name : {u"1000_a.html"_s, u"1010_a.html"_s, u"apple_pie.html"_s,
                                u"Index.html"_s, u"1020_c.html"_s, u"c.html"_s})
        writeFile(dir.path(), name, "x");
    // a keeps its number; c moves before it and the unnumbered page gets one after it,
    // spaced by the folder's own step.
    EXPECT_EQ(
        names(tagOrderRenames(dir.path(), {u"1020_c.html"_s, u"Index.html"_s, u"1000_a.html"_s,
                                           u"apple_pie.html"_s})),
        QStringList({u"1020_c.html > 0980_c.html"_s, u"apple_pie.html > 1020_apple_pie.html"_s}));
    // Two kinds of collision get the "_002" suffix. 1010_a.html finds a.html claimed by the rename
    // just before it, and 1020_c.html finds c.html already on disk. apple_pie.html yields no
    // rename, since the text before its underscore is not a number.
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
    // Drops pic0.jpg from the list while the file stays on disk. The jpg count therefore has to
    // step over a name it can learn of only from the folder, and b.jpg becomes pic1.jpg. The gif
    // and png counts start at 0 on their own, p.html is passed over, and the blanks around " pic "
    // do not reach the new names.
    listed.removeAt(3);
    QString error;
    EXPECT_EQ(names(pictureRenames(listed, listed, u" pic "_s, &error)),
              QStringList({u"b.jpg > pic1.jpg"_s, u"a.gif > pic0.gif"_s, u"c.png > pic0.png"_s}));
    // A folder named like the new name is no reason to refuse; a file name is.
    const QString inPictures = writeFile(dir.path(), u"pictures/x.jpg"_s, "x");
    // The folder is called "pictures", which contains "pic", yet one rename comes back: the check
    // looks at the file's own name and not at the whole path.
    EXPECT_EQ(pictureRenames({inPictures}, {inPictures}, u"pic"_s, &error).size(), 1);
    // Here pic0.jpg is in the first list, which is enough to refuse the text "pic" even with the
    // second list empty. In the first call above the same file was on disk but in neither list,
    // and the count merely avoided it.
    EXPECT_TRUE(pictureRenames({dir.filePath(u"pic0.jpg"_s)}, {}, u"pic"_s, &error).isEmpty());
    EXPECT_EQ(error, u"変換後の名前が使われています。　picを別の文字列にしてください。"_s);
    // The last entry is p.html. With no picture in the lists the result is empty too, so the
    // message is what tells this case from a refused name.
    EXPECT_TRUE(pictureRenames({listed.last()}, {listed.last()}, u"x"_s, &error).isEmpty());
    EXPECT_EQ(error, u"対象とする画像ファイルが見つかりません。"_s);
}

// Every reference of every page of the folder, as page → resolved target.
QStringList resolvedReferences(const QString &works)
{
    QStringList lines;
    const Usage usage = findUsage(works);
    // An unresolved reference becomes a line with MISSING and the text as written, so a broken
    // link shows up as a difference in the comparison instead of dropping out of it.
    for (auto it = usage.references.constBegin(); it != usage.references.constEnd(); ++it)
        for (const Reference &ref : *it)
            lines.append(QDir(works).relativeFilePath(it.key()) + u" -> "_s +
                         (ref.found() ? QDir(works).relativeFilePath(ref.resolved)
                                      : u"MISSING "_s + ref.written));
    // Sorting makes the result comparable with a fixed list, whatever order the pages and their
    // references are visited in.
    lines.sort();
    return lines;
}

// A small folder in which the same few pages are linked in many spellings. Three numbered pages
// link to each other, and a page in a subfolder and _index.html link in from outside. GoogleTest
// builds a new fixture object for each test, so renames made by one test are not seen by the next.
class RenameBook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The link says 1010_B.html while the file is 1010_b.html, so resolving it must ignore
        // case. The second link is a $GO command, which names its page without an extension.
        writeFile(works(), u"1000_a.html"_s,
                  sjisPage(u"A"_s, u"<A HREF=\"1010_B.html\">b</A><a href=\"$GO 1020_c\">c</a>"_s));
        // Single quotes and a "#x" fragment, both of which the link scanner has to cope with. The
        // next page adds an attribute value with no quotes at all.
        writeFile(
            works(), u"1010_b.html"_s,
            sjisPage(u"B"_s, u"<a href='1000_a.html'>a</a><a href=\"1020_c.html#x\">c</a>"_s));
        writeFile(works(), u"1020_c.html"_s,
                  sjisPage(u"C"_s, u"<a href=\"1000_a.html\">a</a><a href=1010_b.html>b</a>"_s));
        // Belongs to 1010_b.html by name: take off the number and the extension and both are "b".
        writeFile(works(), u"b.wav"_s, "RIFF");
        writeFile(works(), u"Sub/x.html"_s,
                  sjisPage(u"X"_s, u"<a href=\"..\\1010_b.html\">b</a>"_s));
        writeFile(works(), u"_index.html"_s,
                  sjisPage(u"表紙"_s, u"<a href=\"1020_C.html\">c</a>"_s));
    }
    QString works() const { return dir.path(); }
    QString at(const QString &relative) const { return works() + u'/' + relative; }
    // Plans the order c, b, a without touching the disk. 1000_a.html keeps its number and the
    // others are placed below it in steps of 10, so b becomes 0990 and c becomes 0980. The folder
    // is scanned at the time of the call, so the plan fits the files as they are then.
    ChangePlan reverseOrder() const
    {
        return planRenames(
            tagOrderRenames(works(), {u"1020_c.html"_s, u"1010_b.html"_s, u"1000_a.html"_s}),
            findUsage(works()));
    }
    QTemporaryDir dir;
};

TEST_F(RenameBook, RenumberingKeepsEveryLinkWorking)
{
    const ChangePlan plan = reverseOrder();
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    const ChangeResult done = carryOut(plan);
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    // Eight references went in and the same eight must come out, each leading to the page it led
    // to before, now under its new name. A link left unrewritten would appear here as MISSING.
    EXPECT_EQ(resolvedReferences(works()),
              QStringList({u"0980_c.html -> 0990_b.html"_s, u"0980_c.html -> 1000_a.html"_s,
                           u"0990_b.html -> 0980_c.html"_s, u"0990_b.html -> 1000_a.html"_s,
                           u"1000_a.html -> 0980_c.html"_s, u"1000_a.html -> 0990_b.html"_s,
                           u"Sub/x.html -> 0990_b.html"_s, u"_index.html -> 0980_c.html"_s}));
    // The recording stays put because renumbering changes only the prefix: 1010_b and 0990_b both
    // leave "b".
    EXPECT_TRUE(QFileInfo::exists(at(u"b.wav"_s)));
    // The rewritten link keeps its backslash, and the $GO below keeps its form without an
    // extension. A rename replaces the name and leaves the author's way of writing it alone.
    EXPECT_TRUE(norvix::test::readBytes(at(u"Sub/x.html"_s)).contains("..\\0990_b.html"));
    EXPECT_TRUE(norvix::test::readBytes(at(u"1000_a.html"_s)).contains("$GO 0980_c"));
    // Plain order again: the recording follows a name whose rule changes.
    ASSERT_TRUE(
        carryOut(planRenames(prefixStripRenames(works(), {u"0980_c.html"_s}), findUsage(works())))
            .ok);
    EXPECT_TRUE(resolvedReferences(works()).contains(u"_index.html -> c.html"_s));
}

TEST_F(RenameBook, APartWayFailureLeavesTheFolderAsItWas)
{
    const QStringList before = folderSnapshot(works());
    const ChangePlan plan = reverseOrder();
    ASSERT_TRUE(plan.ok());
    // The callback is asked about each step by its index, and returning false makes that step
    // fail. Failing at step 1 leaves step 0 to be rolled back; failing at the last index leaves
    // nearly the whole plan to be rolled back. The same plan can serve both passes because the
    // first one must restore the folder.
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
    // Sub/x.html is not renamed itself, but it links to 1010_b.html, which is. The plan therefore
    // has to write to it, and must notice beforehand that it cannot.
    QFile::setPermissions(at(u"Sub/x.html"_s), QFile::ReadOwner);
    // Taken after the permission change, so that the change itself cannot count as a difference
    // later.
    const QStringList before = folderSnapshot(works());
    // The plan's error, and whether carrying it out did anything.
    const QStringList outcome = norvix::test::whereFilePermissionsBind([this] {
        const ChangePlan plan = reverseOrder();
        return QStringList{plan.error, carryOut(plan).ok ? u"carried out"_s : u"refused"_s};
    });
    // Stops the test before the indexing below if the two strings did not come back.
    ASSERT_EQ(outcome.size(), 2);
    EXPECT_TRUE(outcome[0].contains(at(u"Sub/x.html"_s))) << outcome[0].toStdString();
    EXPECT_EQ(outcome[1], u"refused"_s);
    EXPECT_EQ(folderSnapshot(works()), before);
}

// A recording named by the original rule ("%20" for each blank) goes along in its own form;
// a name without blanks has only the one form.
TEST_F(RenameBook, ARenamedPageTakesItsEncodedRecordingAlong)
{
    // Without its number the page is "my page", so its recording under the encoded rule is
    // "my%20page.wav".
    writeFile(works(), u"1030_my page.html"_s, sjisPage(u"M"_s, u"m"_s));
    writeFile(works(), u"my%20page.wav"_s, "RIFF");
    // Scans the folder anew on each call, because the second rename starts from what the first one
    // left behind.
    const auto rename = [this](const QString &from, const QString &to) {
        return carryOut(planRenames({{at(from), at(to)}}, findUsage(works()))).ok;
    };
    ASSERT_TRUE(rename(u"1030_my page.html"_s, u"1030_new page.html"_s));
    EXPECT_EQ(QDir(works()).entryList({u"*.wav"_s}),
              QStringList({u"b.wav"_s, u"new%20page.wav"_s}));
    // "plain" has no blank to encode, so the recording ends as plain.wav. b.wav is listed in both
    // checks to show that another page's recording is left alone.
    ASSERT_TRUE(rename(u"1030_new page.html"_s, u"1030_plain.html"_s));
    EXPECT_EQ(QDir(works()).entryList({u"*.wav"_s}), QStringList({u"b.wav"_s, u"plain.wav"_s}));
}

TEST_F(RenameBook, UndoPutsEveryNameAndPageBack)
{
    const QStringList before = folderSnapshot(works());
    const ChangeResult done = carryOut(reverseOrder());
    ASSERT_TRUE(done.ok);
    // Without this check the test would also pass if carryOut had changed nothing and undo had
    // nothing to do.
    EXPECT_NE(folderSnapshot(works()), before);
    ASSERT_TRUE(undo(done.journal).ok);
    EXPECT_EQ(folderSnapshot(works()), before);
}

TEST(PictureRenaming, RewritesOnlyReferencesToThatVeryFile)
{
    QTemporaryDir dir;
    const norvix::test::FixtureBook book = norvix::test::makeFixtureBook(dir.path());
    // A second photo.jpg in a subfolder, used by own.html as PHOTO.jpg. That reference resolves to
    // the copy beside it, so renaming the photo in the works folder must not touch it.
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
    // "myphoto.jpg" ends in the old name. Replacing text instead of resolved references would turn
    // it into "mypic0.jpg".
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
    // One file, two spellings. The title takes the name with a plain blank, while the SRC
    // attribute is an address and needs "%20". The folder part stays as each wrote it, "Pics/" in
    // one and "pics\" in the other, and the extension keeps its capitals.
    EXPECT_TRUE(page.contains(u"<TITLE>\"Pics/new pic0.JPG\"りんご</TITLE>"_s));
    EXPECT_TRUE(page.contains(u"SRC=\"pics\\new%20pic0.JPG\""_s));
}

TEST(Renumbering, AThousandPagesStillSortInTheirOrder)
{
    QTemporaryDir dir;
    QStringList order;
    for (int i = 0; i < 1000; ++i) {
        // Counts down from p999 to p0, so the order asked for is not the one the bare names would
        // sort into. Only the new prefixes can produce it.
        const QString name = u"p%1.html"_s.arg(999 - i);
        writeFile(dir.path(), name, "x");
        order.append(name);
    }
    const ChangeResult done =
        carryOut(planRenames(tagOrderRenames(dir.path(), order), findUsage(dir.path())));
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    QStringList onDisk = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(onDisk.size(), 1000);
    // Cuts off each prefix, underscore included, and compares what is left with the order asked
    // for. Equal-width numbers are what let a plain sort by name agree with a sort by number.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(onDisk.at(i).mid(numberedPrefix(onDisk.at(i)).size()), order.at(i));
    EXPECT_EQ(onDisk.first(), u"01000_p999.html"_s);
}

// count pages named with prefixes of width digits, first, first + step, …
QStringList numberedPages(int count, int width, int first, int step)
{
    QStringList pages;
    for (int i = 0; i < count; ++i)
        pages.append(u"%1_p%2.html"_s.arg(first + i * step, width, 10, QChar(u'0')).arg(i));
    return pages;
}

TEST(Renumbering, RenamesOnlyThePagesThatMustMoveInTheFolderWidth)
{
    // One move in one folder: from and to are zero-based positions in pages, renamed is how many
    // files may change name, and width is the digit count that all prefixes must have afterwards.
    struct Case
    {
        const char *what;
        QStringList pages;
        int from, to; // the tag moved
        qsizetype renamed;
        int width;
    };
    // In the first case the order ends 09, 11, 10, so lifting the page numbered 10 above 11 is
    // enough. Moving 99 to the front can use the free 00. With 00 to 99 all taken, nothing is left
    // above 99 in two digits, so all 100 pages go to four digits. Unnumbered pages have no prefix
    // to keep, so all three are renamed.
    const Case cases[] = {
        {"tag 11 to 10 of 11", numberedPages(11, 2, 1, 1), 10, 9, 1, 2},
        {"first to last", numberedPages(5, 2, 1, 1), 0, 4, 1, 2},
        {"last to first of 01..99", numberedPages(99, 2, 1, 1), 98, 0, 1, 2},
        {"c to the front, numbered by tens", numberedPages(3, 4, 1000, 10), 2, 0, 1, 4},
        {"no free number in 00..99", numberedPages(100, 2, 0, 1), 0, 99, 100, 4},
        {"unnumbered pages", {u"a.html"_s, u"b.html"_s, u"c.html"_s}, 2, 0, 3, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        for (const QString &page : c.pages)
            writeFile(dir.path(), page, "x");
        QStringList order = c.pages;
        order.move(c.from, c.to);
        const ChangePlan plan =
            planRenames(tagOrderRenames(dir.path(), order), findUsage(dir.path()));
        ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
        EXPECT_TRUE(plan.intent.startsWith(u"%1 ファイルの名前を変えます"_s.arg(c.renamed)))
            << plan.intent.toStdString();
        ASSERT_TRUE(carryOut(plan).ok);
        const QStringList listed =
            norvix::platform::listFiles(dir.path(), [](const QString &) { return true; });
        QStringList stems;
        qsizetype kept = 0;
        for (const QString &name : listed) {
            // The prefix includes its underscore, hence one more than the digits.
            EXPECT_EQ(numberedPrefix(name).size(), c.width + 1) << name.toStdString();
            stems.append(name.mid(numberedPrefix(name).size()));
            // Counts names that survived unchanged. The stems are distinct, so a name found again
            // is the same page, and the total less this count checks the number announced in the
            // plan's intent against the disk.
            kept += c.pages.contains(name);
        }
        QStringList wanted;
        for (const QString &page : order)
            wanted.append(page.mid(numberedPrefix(page).size()));
        EXPECT_EQ(stems, wanted);
        EXPECT_EQ(c.pages.size() - kept, c.renamed);
    }
}

// Whatever the folder's names, a move gives the tags in the order asked; in a folder
// numbered in one width, rising, it renames no more pages than the move displaces.
TEST(Renumbering, AnyMoveGivesTheOrderAsked)
{
    // The fixed seed makes the engine give the same numbers on each run, so a failing round can be
    // run again.
    std::mt19937 random(29);
    const auto pick = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    // Stays empty: the names exist only in the lists, and the renames are worked out from those
    // without files being written.
    QTemporaryDir dir;
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        // Even rounds: numbered in one width, rising. Odd: repeated numbers, other widths,
        // unnumbered pages.
        const bool tidy = round % 2 == 0;
        const int count = pick(1, 30);
        // Tidy rounds need a width the numbers cannot outgrow. The largest possible is 20 + 29 * 3
        // = 107, which fits in three digits. In odd rounds the width may be 1, so numbers can
        // spill over and widths mix.
        const int width = tidy ? pick(3, 4) : pick(1, 4);
        QStringList pages;
        // A step of 0, possible in odd rounds only, is what produces repeated numbers.
        for (int i = 0, number = pick(0, 20); i < count; ++i, number += pick(tidy ? 1 : 0, 3)) {
            const QString stem = u"p%1.html"_s.arg(i);
            pages.append(!tidy && pick(0, 9) == 0
                             ? stem
                             : u"%1_"_s.arg(number, width, 10, QChar(u'0')) + stem);
        }
        // The generated order need not be the listing order when widths are mixed or prefixes
        // absent, so the pages are sorted first. The move then starts from what a folder would
        // show.
        std::sort(pages.begin(), pages.end(), norvix::platform::listedBefore);
        QStringList order = pages;
        const int from = pick(0, count - 1);
        const int to = pick(0, count - 1);
        order.move(from, to);
        QHash<QString, QString> renamed;
        for (const FileRename &r : tagOrderRenames(dir.path(), order))
            renamed.insert(QFileInfo(r.from).fileName(), QFileInfo(r.to).fileName());
        QStringList after;
        // Pages that need no new name are not in the rename list and fall back to the one they
        // have.
        for (const QString &page : order)
            after.append(renamed.value(page, page));
        QStringList sorted = after;
        std::sort(sorted.begin(), sorted.end(), norvix::platform::listedBefore);
        // The names in the order asked for must already be sorted; if sorting changes anything,
        // the folder would list the tags differently.
        ASSERT_EQ(sorted, after) << order.join(u' ').toStdString();
        if (tidy) {
            // Moving position 2 to position 5 displaces the pages at 3, 4 and 5 and the moved page
            // itself, four in all, which is |2 - 5| + 1.
            EXPECT_LE(renamed.size(), std::abs(from - to) + 1) << order.join(u' ').toStdString();
            for (const QString &name : after)
                EXPECT_EQ(numberedPrefix(name).size(), width + 1) << name.toStdString();
        }
    }
}

// The page each GO name of each page picks, read with a scanner of its own: GO name picks
// the first page, as the folder lists them, whose name without extension is the name or
// ends with "_" and the name. Pages are told apart by their marks, not their names.
QStringList goPicks(const QString &folder)
{
    const QStringList pages = norvix::platform::listFiles(
        folder, [](const QString &n) { return n.endsWith(u".html"_s); });
    // Reads the page's identity from a comment such as <!--p1--> in its content, which a rename
    // does not alter. A page without such a comment gives an empty mark.
    const auto mark = [&folder](const QString &page) {
        static const QRegularExpression id(u"<!--(p[0-9]+)-->"_s);
        return id.match(QString::fromLatin1(norvix::test::readBytes(folder + u'/' + page)))
            .captured(1);
    };
    // Matches $GO and $GOSUB and takes the name up to the closing quote. $DIR does not match, so
    // folder commands play no part in the picks.
    static const QRegularExpression go(u"\\$(GO|GOSUB) ([^\"]+)\""_s);
    QStringList picks;
    for (const QString &page : pages) {
        const QString text = QString::fromLatin1(norvix::test::readBytes(folder + u'/' + page));
        for (auto m = go.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(2);
            QString picked = u"nothing"_s;
            for (const QString &candidate : pages) {
                const QString base = QFileInfo(candidate).completeBaseName();
                if (base == name || base.endsWith(u'_' + name)) {
                    picked = mark(candidate);
                    // The first match in listing order wins. That is why a renamed page that now
                    // sorts earlier can take over a name it did not answer before.
                    break;
                }
            }
            picks.append(mark(page) + u" GO → "_s + picked);
        }
    }
    // Renaming changes the order in which pages are listed, so the picks are sorted by mark to
    // compare before with after.
    picks.sort();
    return picks;
}

TEST(Renumbering, EveryGoStillPicksItsPage)
{
    QTemporaryDir dir;
    // GO b picks 01_b; once a_b moves to the front, 00_a_b would answer b first.
    const QString links = u"<a href=\"$GO b\">b</a><a href=\"$GOSUB b\">b</a>"
                          u"<a href=\"$GO 01_b\">b</a><a href=\"$GO c\">c</a>"
                          u"<a href=\"$DIR sub\">sub</a>"_s;
    writeFile(dir.path(), u"01_b.html"_s, sjisPage(u"B"_s, u"<!--p1-->"_s + links));
    writeFile(dir.path(), u"02_c.html"_s, sjisPage(u"C"_s, u"<!--p2-->"_s + links));
    writeFile(dir.path(), u"03_a_b.html"_s, sjisPage(u"AB"_s, u"<!--p3-->"_s + links));
    writeFile(dir.path(), u"sub/x.html"_s, sjisPage(u"X"_s, u"<a href=\"$GO b\">b</a>"_s));
    const QStringList before = goPicks(dir.path());
    // Makes sure the scanner found something; two empty lists would compare equal and prove
    // nothing.
    ASSERT_TRUE(before.contains(u"p1 GO → p1"_s));
    const ChangePlan plan =
        planRenames(tagOrderRenames(dir.path(), {u"03_a_b.html"_s, u"01_b.html"_s, u"02_c.html"_s}),
                    findUsage(dir.path()));
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    ASSERT_TRUE(carryOut(plan).ok);
    EXPECT_EQ(goPicks(dir.path()), before);
    const QByteArray b = norvix::test::readBytes(dir.path() + u"/01_b.html"_s);
    // 01_b.html keeps its own name, yet its content changes. Both "b" commands are now spelled
    // 01_b, which 00_a_b.html does not answer. "c" still has one candidate and stays, as does
    // $DIR.
    EXPECT_TRUE(b.contains("$GO 01_b\"") && b.contains("$GOSUB 01_b\"") && b.contains("$GO c\"") &&
                b.contains("$DIR sub\""))
        << b.toStdString();
    EXPECT_TRUE(norvix::test::readBytes(dir.path() + u"/sub/x.html"_s).contains("$GO b\""));

    // A page no GO name can pick once renamed stops the plan.
    writeFile(dir.path(), u"x_01_b.html"_s, sjisPage(u"X"_s, u"<!--p5-->"_s));
    const QList<FileRename> xFirst = tagOrderRenames(
        dir.path(), {u"x_01_b.html"_s, u"01_b.html"_s, u"02_c.html"_s, u"00_a_b.html"_s});
    // Confirms that the setup really gives the clashing name, so that the refusal below is tested
    // for the intended reason.
    ASSERT_TRUE(names(xFirst).contains(u"x_01_b.html > 00_x_01_b.html"_s));
    const ChangePlan blocked = planRenames(xFirst, findUsage(dir.path()));
    EXPECT_FALSE(blocked.ok());
    EXPECT_TRUE(blocked.error.contains(u"の GO 01_b が 01_b.html を選べなくなります"_s))
        << blocked.error.toStdString();
}

} // namespace

namespace {

// Uses written in other forms than a plain attribute: a rename rewrites each so that it
// names the new file, in the form it was written.
struct RenamedUse
{
    const char16_t *page; // relative to the works folder
    const char16_t *markup;
    const char16_t *from; // the used file, relative to the works folder
    const char16_t *to;
    const char *after; // the markup as the page holds it afterwards, in Shift_JIS
};

TEST(RenameUses, EveryFormOfUseNamesTheNewFile)
{
    // All cases go through one plan, so their file names must not overlap. $WAV a19 gains an
    // extension in its rewritten form. In the fifth case 图 has no Shift_JIS code and stays as
    // &#22270;, while the rest of the name is plain text. In an attribute "q%d" must become
    // "q%25d", but "s&t" and "j&k" stay bare, because turning "&" into a reference inside CSS or a
    // script would change the name.
    const RenamedUse cases[] = {
        {u"01_wav.html", u"<a href=\"$WAV a19\">", u"a19.wav", u"b19.wav",
         "<a href=\"$WAV b19.wav\">"},
        {u"Sub/01_wav.html", u"<a href=\"$WAV a43.wav\">", u"a43.wav", u"c43.wav",
         "<a href=\"$WAV c43.wav\">"},
        {u"02_click.html", u"<input onclick=\"location.href='$PAINT a45'\">", u"a45.bmp",
         u"d45.bmp", "<input onclick=\"location.href='$PAINT d45.bmp'\">"},
        {u"03_set.html", u"<img srcset=\"s1.png 1x, s2.png 2x\">", u"s2.png", u"t2.png",
         "<img srcset=\"s1.png 1x, t2.png 2x\">"},
        {u"04_ref.html", u"<img src=\"&#22270;片.jpg\">", u"图片.jpg", u"图2.jpg",
         "<img src=\"&#22270;2.jpg\">"},
        {u"css/look.css", u"", u"bg1.gif", u"bg2.gif", "url(../bg2.gif)"},
        {u"06_script.html", u"<script>im.src = \"pics/sc1.gif\";</script>", u"pics/sc1.gif",
         u"pics/sc3.gif", "im.src = \"pics/sc3.gif\";"},
        // "%" is escaped where an address is read; CSS and scripts read no character
        // references.
        {u"07_percent.html", u"<img src=\"p%25c.png\">", u"p%c.png", u"q%d.png",
         "<img src=\"q%25d.png\">"},
        {u"08_style.html", u"<style>p { background: url('st1.png') }</style>", u"st1.png",
         u"s&t.png", "url('s&t.png')"},
        {u"09_script.html", u"<script>im.src = \"j1.gif\";</script>", u"j1.gif", u"j&k.gif",
         "im.src = \"j&k.gif\";"},
    };
    QTemporaryDir dir;
    const QString works = dir.path();
    QList<FileRename> renames;
    // A stylesheet's picture, the sheet written as it is.
    writeFile(works, u"05_style.html"_s, sjisPage(u"t"_s, u"<link href=\"css/look.css\">"_s));
    writeFile(works, u"css/look.css"_s, "body { background: url(../bg1.gif) }");
    for (const RenamedUse &c : cases) {
        // The stylesheet case has empty markup because its file was written above; wrapping it in
        // a page here would overwrite it.
        if (*c.markup)
            writeFile(works, QString::fromUtf16(c.page),
                      sjisPage(u"t"_s, QString::fromUtf16(c.markup)));
        writeFile(works, QString::fromUtf16(c.from), "x");
        renames.append(
            {works + u'/' + QString::fromUtf16(c.from), works + u'/' + QString::fromUtf16(c.to)});
    }
    const ChangePlan plan = planRenames(renames, findUsage(works));
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    ASSERT_TRUE(carryOut(plan).ok);
    for (const RenamedUse &c : cases) {
        // Compared as raw bytes, not decoded text, so the check also covers how the new name was
        // encoded in the page.
        const QByteArray bytes = norvix::test::readBytes(works + u'/' + QString::fromUtf16(c.page));
        EXPECT_TRUE(bytes.contains(c.after)) << bytes.toStdString();
    }
}

} // namespace
