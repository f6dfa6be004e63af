// SPDX-License-Identifier: GPL-3.0-or-later
// Taking back a change that failed part-way: on a full disk what cannot be taken back is
// named and the next start finishes it; an archive copy taken back leaves nothing.
#include "changekill.h"
#include "housekeeping/cleanup.h"
#include "housekeeping/journalfile.h"
#include "housekeeping/renaming.h"
#include "support/fulldisk.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
namespace ck = norvix::changekill;

namespace {

// Puts the book's pages, sorted by name, in reverse tag order. With an even count no page keeps
// its place: of 12, page 0 goes to 11 and page 5 to 6. A planning error stays in the plan, so a
// caller that needs the steps checks ok() first.
ChangePlan renumbering(const QString &book)
{
    QStringList order = QDir(book).entryList({u"*.html"_s}, QDir::Files, QDir::Name);
    std::reverse(order.begin(), order.end()); // every page changes place
    ChangePlan plan = planRenames(tagOrderRenames(book, order), findUsage(book));
    // The journal goes into the book itself, which is where hasJournal and recoverUnfinishedChange
    // look after the failure.
    plan.journalFolder = book;
    return plan;
}

// Hidden files count and subfolders are walked, so a trashed file shows up at whatever depth it
// lies. Without a trash folder the list is empty.
QStringList trashed()
{
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_s;
    QStringList files;
    QDirIterator it(trash, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

TEST(TakingBack, OnAFullDiskWhatIsLeftIsNamedAndTheNextStartFinishesIt)
{
    norvix::test::FullDisk disk;
    const QString book = disk.path() + u"/Book"_s;
    ck::makeBook(book, 12);
    const QStringList before = ck::fileState(book);
    const ChangePlan plan = renumbering(book);
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    const auto firstWrite =
        std::find_if(plan.steps.begin(), plan.steps.end(),
                     [](const FileStep &s) { return s.kind == FileStep::Kind::Write; });
    ASSERT_NE(firstWrite, plan.steps.end());
    // The callback is asked before its step runs. With the first write at index 12, full is 14:
    // steps 12 and 13 have rewritten their pages when the disk fills. Returning true throughout
    // leaves the failure to the disk alone.
    const int full = int(firstWrite - plan.steps.begin()) + 2; // two pages rewritten by then
    const ChangeResult result = carryOut(plan, [&disk, full](int step) {
        if (step == full)
            disk.fill();
        return true;
    });
    ASSERT_FALSE(result.ok);
    const std::string error = result.error.toStdString();
    EXPECT_FALSE(result.error.contains(u"（元に戻しました）"_s)) << error;
    const qsizetype undoneAt = result.error.indexOf(u"元に戻せませんでした: "_s);
    ASSERT_GT(undoneAt, 0) << error;
    // Searching from the take-back part on shows that taking back ran out of room too, not just
    // the change itself.
    EXPECT_TRUE(result.error.mid(undoneAt).contains(disk.reason())) << error;
    // Both pages rewritten so far are named, under the names they have now.
    EXPECT_TRUE(result.error.contains(u"書き換えたままのページ: 2 件\n"_s)) << error;
    // The line break after the name keeps a longer name with the same beginning from passing.
    for (const int step : {full - 2, full - 1})
        EXPECT_TRUE(result.error.contains(u"・"_s + plan.steps.at(step).from + u'\n')) << error;
    EXPECT_TRUE(result.error.contains(u"次に起動したときに"_s)) << error;
    ASSERT_TRUE(hasJournal(book));
    // No further change while this one is unfinished.
    EXPECT_FALSE(carryOut(renumbering(book)).ok);

    // Recovery writes pages back, so there has to be room again before it runs.
    disk.release();
    const Recovery recovery = recoverUnfinishedChange(book);
    EXPECT_TRUE(recovery.complete) << recovery.message.toStdString();
    EXPECT_TRUE(recovery.message.startsWith(u"前回中断された名前の変更を元に戻しました: "_s))
        << recovery.message.toStdString();
    EXPECT_EQ(ck::fileState(book), before);
    EXPECT_EQ(ck::scanReferences(book).broken, 0);
}

TEST(TakingBack, AnArchiveCopyTakenBackLeavesNoCopyAndNoFolderItMade)
{
    // The archive missing, and there already with an earlier copy.
    for (const bool archived : {false, true}) {
        SCOPED_TRACE(archived);
        QTemporaryDir dir;
        const QString book = dir.filePath(u"book"_s);
        ck::makeBook(book, 6);
        if (archived)
            norvix::test::writeFile(book, u"PACK/old.html"_s, "<html></html>");
        const QStringList before = ck::fileState(book);
        QStringList files{book + u"/pic0.png"_s};
        for (const QString &name : QDir(book + u"/sub"_s).entryList(QDir::Files))
            files.append(book + u"/sub/"_s + name);
        ChangePlan plan = planArchiveCopy(book, files);
        ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
        plan.journalFolder = book;
        const int last = int(plan.steps.size()) - 1;
        // Returning false at the last step stops the change with everything before it done, so
        // there is the most to take back.
        const ChangeResult result = carryOut(plan, [last](int step) { return step != last; });
        ASSERT_FALSE(result.ok);
        EXPECT_TRUE(result.error.endsWith(u"（元に戻しました）"_s)) << result.error.toStdString();
        EXPECT_EQ(ck::fileState(book), before);
        // Copies taken back must be gone, not moved to the trash. The trash has to be empty
        // beforehand for this to hold.
        EXPECT_EQ(trashed(), QStringList());
    }
}

} // namespace
