// SPDX-License-Identifier: GPL-3.0-or-later
// A renumbering or archive copy killed with SIGKILL part-way (in a child process doing the
// change through carryOut), then the start's recovery: the book is as before or as after,
// by a plain scan of its files and references.
#include "changekill.h"
#include "housekeeping/journalfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
namespace ck = norvix::changekill;
using norvix::housekeeping::hasJournal;
using norvix::housekeeping::recoverUnfinishedChange;

namespace {

const QString kChild = QStringLiteral(NORVIX_CHANGE_CHILD);

struct BookStates
{
    QStringList before, after;
    ck::Scan beforeScan, afterScan;
    int steps = 0;
};

// The book before and after the change, by a child that is not killed.
BookStates statesOf(ck::Mode mode, const QString &book)
{
    BookStates states;
    QDir(book).removeRecursively();
    ck::makeBook(book, 30);
    states.before = ck::fileState(book);
    states.beforeScan = ck::scanReferences(book);
    const ck::ChildRun run = ck::runChildProcess(kChild, mode, book, -1);
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    states.steps = run.steps;
    states.after = ck::fileState(book);
    states.afterScan = ck::scanReferences(book);
    return states;
}

// The child's change killed before step killAt; the journal is left behind.
void killChangeAt(ck::Mode mode, const QString &book, int killAt)
{
    QDir(book).removeRecursively();
    ck::makeBook(book, 30);
    const ck::ChildRun run = ck::runChildProcess(kChild, mode, book, killAt);
    ASSERT_FALSE(run.finished) << run.output.toStdString();
    ASSERT_TRUE(hasJournal(book));
}

void expectBeforeOrAfter(const BookStates &states, const QString &book)
{
    const QStringList state = ck::fileState(book);
    const ck::Scan scan = ck::scanReferences(book);
    const bool before = state == states.before && scan == states.beforeScan;
    const bool after = state == states.after && scan == states.afterScan;
    EXPECT_TRUE(before || after) << state.join(u'\n').toStdString();
    EXPECT_EQ(scan.broken, after ? states.afterScan.broken : states.beforeScan.broken);
}

TEST(KilledChange, EndsAsBeforeOrAfterOnceTheStartRecovers)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(u"book"_s);
    const struct
    {
        ck::Mode mode;
        QString name;
    } changes[] = {{ck::Mode::Renumber, u"名前の変更"_s},
                   {ck::Mode::Archive, u"書庫へのコピー"_s},
                   {ck::Mode::Trash, u"ファイルの削除"_s}};
    for (const auto &change : changes) {
        SCOPED_TRACE(ck::modeName(change.mode).toStdString());
        const BookStates states = statesOf(change.mode, book);
        ASSERT_GT(states.steps, 3);
        // Before the first step, before the last, and at random steps between.
        QList<int> kills{0, 1, states.steps - 1};
        for (int i = 0; i < 3; ++i)
            kills.append(int(QRandomGenerator::global()->bounded(states.steps)));
        for (const int killAt : std::as_const(kills)) {
            SCOPED_TRACE(killAt);
            killChangeAt(change.mode, book, killAt);
            const auto recovery = recoverUnfinishedChange(book);
            EXPECT_TRUE(recovery.complete) << recovery.message.toStdString();
            EXPECT_TRUE(recovery.message.startsWith(u"前回中断された"_s + change.name +
                                                    u"を元に戻しました: "_s))
                << recovery.message.toStdString();
            expectBeforeOrAfter(states, book);
            EXPECT_FALSE(hasJournal(book));
        }
    }
}

TEST(KilledChange, ARecoveryKilledInTurnRecoversAgain)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(u"book"_s);
    const BookStates states = statesOf(ck::Mode::Renumber, book);
    for (int run = 0; run < 3; ++run) {
        const int killAt = 2 + int(QRandomGenerator::global()->bounded(states.steps - 2));
        killChangeAt(ck::Mode::Renumber, book, killAt);
        // The recovery cut off after some of the steps it takes back.
        const int recoveryKill = 1 + int(QRandomGenerator::global()->bounded(killAt - 1));
        SCOPED_TRACE(
            u"change killed at %1, recovery at %2"_s.arg(killAt).arg(recoveryKill).toStdString());
        EXPECT_FALSE(ck::runChildProcess(kChild, ck::Mode::Recover, book, recoveryKill).finished);
        ASSERT_TRUE(hasJournal(book));
        const auto recovery = recoverUnfinishedChange(book);
        EXPECT_TRUE(recovery.complete) << recovery.message.toStdString();
        EXPECT_EQ(ck::fileState(book), states.before);
        EXPECT_EQ(ck::scanReferences(book), states.beforeScan);
    }
}

// Killed inside the last copy (sub/s.png): its save's temporary is there beside the other
// copies, in the folders the change made.
TEST(KilledChange, ACopyCutOffInsideItsFileLeavesNoFolderBehind)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(u"book"_s);
    const BookStates states = statesOf(ck::Mode::Archive, book);
    killChangeAt(ck::Mode::Archive, book, states.steps - 1);
    ASSERT_TRUE(QFileInfo(book + u"/PACK/sub/03_s.html"_s).isFile());
    QFile cut(book + u"/PACK/sub/.s.png.norvix-Ab12Cd"_s);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.close();
    const auto recovery = recoverUnfinishedChange(book);
    EXPECT_TRUE(recovery.complete) << recovery.message.toStdString();
    EXPECT_EQ(ck::fileState(book), states.before);
}

} // namespace
