// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "app/pagepane.h"
#include "app/startup.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "platform/processes.h"
#include "support/mainwindowstart.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::app::MainWindow;
using norvix::test::control;
using norvix::test::shownMessage;

namespace {

class MessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        norvix::test::writeFile(works(), u"a.htm"_s, norvix::test::sjisPage(u"one"_s));
        m_form = std::make_unique<MainWindow>(
            norvix::test::launcherStart(m_dir.path(), u"Biology.norvix"_s));
        m_form->setDesktop(norvix::test::quietDesktop());
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*m_form));
    }
    void TearDown() override { norvix::test::closeMainWindow(m_form); }

    QString works() const { return m_dir.path() + u"/Biology"_s; }
    QWidget *bar() const { return control<QWidget>(*m_form, "messageBar"); }
    QWidget *waitPanel() const { return control<QWidget>(*m_form, "waitPanel"); }
    // The bar as the user sees it: inside the window, over the page, not covered.
    bool barSeen() const
    {
        if (!bar()->isVisible())
            return false;
        const QPoint centre = bar()->mapTo(m_form.get(), bar()->rect().center());
        QWidget *top = m_form->childAt(centre);
        return m_form->rect().contains(centre) && (top == bar() || bar()->isAncestorOf(top));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_form;
};

// Failures are messages of their own that stay until the user clicks them away; the wait
// panel "しばらく，お待ちください。" never carries them.
TEST_F(MessagesTest, FailuresStayUntilClickedAwayAndNeverWearTheWaitHeadline)
{
    m_form->setDesktop({[](const QUrl &) { return false; },
                        [](const norvix::platform::Command &) { return false; },
                        [](const norvix::platform::Command &, const QString &) { return false; },
                        [] {}});
    QTest::mousePress(control<QWidget>(*m_form, "folderPanel"), Qt::LeftButton);
    QTest::qWait(2100);
    EXPECT_TRUE(barSeen());
    EXPECT_TRUE(shownMessage(*m_form).startsWith(u"フォルダを開けません"_s))
        << shownMessage(*m_form).toStdString();
    EXPECT_FALSE(waitPanel()->isVisible());
    EXPECT_FALSE(shownMessage(*m_form).contains(u"お待ち"_s));

    // Further failures join it; the page source and a tool, then "IE", which once opened
    // a message box of its own.
    qputenv("NORVIX_EDITOR", "myeditor");
    ASSERT_TRUE(norvix::test::chooseFromTagMenu(*m_form, 0, u"■  ページのソース"_s));
    qunsetenv("NORVIX_EDITOR");
    norvix::test::writeFile(works(), u"missing.exe"_s, "MZ");
    auto *tag = control<norvix::navigation::TagPane>(*m_form, "tagPane")->button(0);
    QTest::mousePress(tag, Qt::RightButton);
    auto *menu = control<QMenu>(*m_form, "tagMenu");
    QAction *tool = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == u"missing"_s)
            tool = a;
    ASSERT_TRUE(tool);
    menu->close();
    tool->trigger();
    QWidget *ie = control<QWidget>(*m_form, "webBrowserPanel");
    QTest::mousePress(ie, Qt::LeftButton);
    QTest::mouseRelease(ie, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const QString all = shownMessage(*m_form);
    for (const QString &part : {u"フォルダを開けません"_s, u"ページのソースを開けません"_s,
                                u"ツールを起動できません"_s, u"Web ブラウザーを起動できません"_s})
        EXPECT_TRUE(all.contains(part)) << part.toStdString() << "\n" << all.toStdString();
    // Starting the browser was a wait; its failure ends the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!waitPanel()->isVisible(), 3000);
    EXPECT_TRUE(barSeen());

    // A click anywhere on it, or on its ×, puts it away.
    QTest::mouseClick(bar(), Qt::LeftButton, {}, QPoint(bar()->width() / 2, 4));
    EXPECT_FALSE(bar()->isVisible());
    QTest::mousePress(control<QWidget>(*m_form, "folderPanel"), Qt::LeftButton);
    EXPECT_EQ(shownMessage(*m_form).count(u"フォルダを開けません"_s), 1);
    QTest::mouseClick(control<QToolButton>(*m_form, "messageClose"), Qt::LeftButton);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(shownMessage(*m_form), QString());
}

// The bar follows the window's width and never takes the keyboard from the page or tags.
TEST_F(MessagesTest, TheBarSpansThePageAndLeavesTheFocusWhereItWas)
{
    QWidget *focused = QApplication::focusWidget();
    control<norvix::app::PagePane>(*m_form, "pagePane")->showMessage(u"一行目\n二行目"_s);
    ASSERT_TRUE(barSeen());
    EXPECT_EQ(QApplication::focusWidget(), focused);
    QWidget *page = control<QWidget>(*m_form, "pagePane");
    const auto spans = [&] {
        return bar()->width() > page->width() * 9 / 10 && bar()->width() <= page->width() &&
               bar()->height() >= control<QLabel>(*m_form, "messageText")->sizeHint().height();
    };
    EXPECT_TRUE(spans());
    m_form->resize(m_form->width() - 200, m_form->height());
    QTRY_VERIFY_WITH_TIMEOUT(spans(), 3000);
}

} // namespace
