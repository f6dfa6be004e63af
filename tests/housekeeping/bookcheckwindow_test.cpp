// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/bookcheckwindow.h"

#include "authoring/quizmarkup.h"
#include "checkbooks.h"
#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;

namespace {

namespace pf = norvix::platform;

// Searches two levels only: a top-level group whose heading contains the given text, then a child
// whose first column equals the page exactly. Headings also carry a severity and a count, hence
// the partial match. A matching group without the page does not end the search; the result is null
// when no group has it.
QTreeWidgetItem *entryOf(QTreeWidget *tree, const QString &group, const QString &page)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *top = tree->topLevelItem(g);
        if (!top->text(0).contains(group))
            continue;
        for (int i = 0; i < top->childCount(); ++i)
            if (top->child(i)->text(0) == page)
                return top->child(i);
    }
    return nullptr;
}

void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // visualItemRect works in viewport coordinates, so an item scrolled out of view would put the
    // click outside the viewport.
    tree->scrollToItem(item);
    const QRect rect = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

// Shows the window and waits for its first check to finish.
void showAndWaitForTheCheck(BookCheckWindow &window, QSignalSpy &checked)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The check may finish while the window is still being exposed. Looking at the spy first
    // avoids waiting for a second signal in that case.
    while (checked.isEmpty())
        ASSERT_TRUE(checked.wait(10000));
}

TEST(BookCheckWindow, ListsByKindOpensPagesAndRepairsAfterShowingTheChange)
{
    QTemporaryDir dir;
    const QString works = dir.filePath(u"Book"_s);
    norvix::test::makeBrokenBook(works);
    BookCheckWindow window(works);
    // The spy is connected before the window is shown, so a check that ends early is still
    // counted.
    QSignalSpy checked(&window, &BookCheckWindow::checked);
    showAndWaitForTheCheck(window, checked);
    EXPECT_EQ(window.windowTitle(), u"教科書の点検"_s);

    QTreeWidget *tree = window.problemTree();
    QStringList groups;
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        groups << tree->topLevelItem(g)->text(0);
    // Errors must come first and information last; the warning in between is only looked for,
    // wherever it stands.
    EXPECT_EQ(groups.first(), u"エラー: ファイルが見つからない参照（1）"_s);
    EXPECT_TRUE(groups.contains(u"警告: 録音の名前が同じページ（1）"_s))
        << groups.join(u'\n').toStdString();
    EXPECT_EQ(groups.last(), u"情報: NOTFIND で検索から外したページ（1）"_s);

    QTreeWidgetItem *missing = entryOf(tree, u"ファイルが見つからない参照"_s, u"01_refs.html"_s);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->text(1), u"7"_s);
    EXPECT_EQ(missing->text(2), u"「missing.png」というファイルがありません"_s);
    QSignalSpy opened(&window, &BookCheckWindow::pageRequested);
    clickItem(tree, missing);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first().toString(), QDir(works).filePath(u"01_refs.html"_s));
    auto *repair = window.findChild<QPushButton *>(u"repairButton"_s);
    // The button follows the selected entry: a missing file leaves it disabled, the stale quiz
    // below enables it.
    EXPECT_FALSE(repair->isEnabled());

    // The stale quiz: "直す" shows the lines it changes, and writes only when confirmed.
    QTreeWidgetItem *quiz =
        entryOf(tree, u"問題の記述と合わなくなったスクリプト"_s, u"02_quiz.html"_s);
    ASSERT_TRUE(quiz);
    clickItem(tree, quiz);
    ASSERT_TRUE(repair->isEnabled());
    const QString page = QDir(works).filePath(u"02_quiz.html"_s);
    const QByteArray before = norvix::test::readBytes(page);
    // Cancelling comes first because it must leave the page stale; after a confirmed repair there
    // would be nothing left to ask about.
    for (const QString &answer : {u"やめる"_s, u"直す"_s}) {
        QString shown;
        // click() returns only after the message box closes, so the answer is queued beforehand
        // and runs inside the box's own event loop. Without a box, shown stays empty and the
        // checks after the click fail.
        QTimer::singleShot(0, &window, [&shown, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = box->text() + u'\n' + box->informativeText() + u'\n' + box->detailedText();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == answer)
                    b->click();
        });
        repair->click();
        EXPECT_TRUE(shown.contains(u"02_quiz.html"_s)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(u"北"_s)) << shown.toStdString();
        if (answer == u"やめる"_s) {
            EXPECT_EQ(norvix::test::readBytes(page), before);
        }
    }
    // Comparing bytes, not text, also shows that the repaired page is still Shift_JIS.
    EXPECT_EQ(norvix::test::readBytes(page),
              pf::encodeText(norvix::authoring::AddPageScript(norvix::test::kBothQuestions),
                             pf::TextEncoding::ShiftJis));
    // The second signal belongs to a check that runs after the first one; only then is the tree
    // searched afresh for the quiz entry.
    while (checked.size() < 2)
        ASSERT_TRUE(checked.wait(10000));
    EXPECT_FALSE(entryOf(tree, u"問題の記述と合わなくなったスクリプト"_s, u"02_quiz.html"_s));
}

TEST(BookCheckWindow, TheArchivesProblemsAreListedUnderAnItemOfTheirOwn)
{
    QTemporaryDir dir;
    const QString works = dir.filePath(u"Book"_s);
    norvix::test::makeSoundBook(works);
    norvix::test::writeFile(works, u"PACK/lost.html"_s,
                            norvix::test::sjisPage(u"失"_s, u"<img src=\"gone.png\">"_s));
    BookCheckWindow window(works);
    QSignalSpy checked(&window, &BookCheckWindow::checked);
    showAndWaitForTheCheck(window, checked);
    QTreeWidget *tree = window.problemTree();
    // The sound book adds no group of its own, so the archive's item stands alone. Its problems
    // lie one level deeper than the book's: archive, kind, page.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *archive = tree->topLevelItem(0);
    EXPECT_EQ(archive->text(0),
              u"書庫（PACK）: エラー 1、警告 0、情報 0（教科書の数には入りません）"_s);
    ASSERT_EQ(archive->childCount(), 1);
    QTreeWidgetItem *group = archive->child(0);
    EXPECT_EQ(group->text(0), u"エラー: ファイルが見つからない参照（1）"_s);
    ASSERT_EQ(group->childCount(), 1);
    EXPECT_EQ(group->child(0)->text(0), u"PACK/lost.html"_s);
    // The error in PACK is left out here: the summary stays at 0 errors while the archive's
    // heading shows 1.
    EXPECT_EQ(window.findChild<QLabel *>(u"summaryLabel"_s)->text(),
              u"5 ページ: エラー 0、警告 0、情報 0"_s);
    QSignalSpy opened(&window, &BookCheckWindow::pageRequested);
    clickItem(tree, group->child(0));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first().toString(), QDir(works).filePath(u"PACK/lost.html"_s));
}

} // namespace
