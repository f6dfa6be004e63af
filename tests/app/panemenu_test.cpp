// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "commands/learnernamedialog.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "support/eventwait.h"
#include "support/mainwindowstart.h"
#include "support/modalsteps.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::test::control;
using norvix::test::waitFor;

namespace {

// What belongs to no page, in the order the tag pane's own menu lists it.
const QStringList kPaneItems{u"貼り付け"_s,        u"クラスの記録…"_s, u"授業配信…"_s,
                             u"✓　教科書の点検"_s, u"◎　設定"_s,       u"×　終了"_s};

QStringList itemsOf(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *a : menu.actions())
        if (!a->isSeparator() && a->isVisible())
            texts << a->text();
    return texts;
}

// Whether every item of wanted is in items, in the same order.
bool holdsInOrder(const QStringList &items, const QStringList &wanted)
{
    qsizetype from = 0;
    for (const QString &item : wanted) {
        from = items.indexOf(item, from);
        if (from < 0)
            return false;
    }
    return true;
}

class PaneMenuTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        norvix::test::closeMainWindow(m_form);
    }

    QString works() const { return m_dir.path() + u"/Biology"_s; }

    void start(int pages)
    {
        QDir().mkpath(works());
        for (int i = 0; i < pages; ++i)
            norvix::test::writeFile(works(), u"%1.htm"_s.arg(i + 10),
                                    norvix::test::sjisPage(u"Page %1#second line"_s.arg(i + 1)));
        m_form = std::make_unique<norvix::app::MainWindow>(
            norvix::test::launcherStart(m_dir.path(), u"Biology.norvix"_s));
        m_form->setDesktop(norvix::test::quietDesktop());
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*m_form));
        QApplication::setActiveWindow(m_form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    // The menu a right click on widget at pos (its centre by default) opens, as the user
    // clicks: through the window, so that a context menu event comes too.
    QMenu *rightClick(QWidget *widget, QPoint pos = {})
    {
        if (pos.isNull())
            pos = widget->rect().center();
        QTest::mouseClick(m_form->windowHandle(), Qt::RightButton, {},
                          widget->mapTo(m_form.get(), pos));
        QMenu *menu = nullptr;
        waitFor(
            [&] {
                menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            },
            10000);
        return menu;
    }

    QWidget *topButton() const { return control<QToolButton>(*m_form, "levelBackButton"); }
    norvix::navigation::TagPane *tags() const
    {
        return control<norvix::navigation::TagPane>(*m_form, "tagPane");
    }

    QTemporaryDir m_dir;
    std::unique_ptr<norvix::app::MainWindow> m_form;
};

// With 35 pages the tags fill their pane: no empty part is left to right-click. The top
// button, always on screen above the tags, and every tag's own menu offer the pane's items.
TEST_F(PaneMenuTest, ATagPaneFullOfTagsStillOffersEveryItem)
{
    start(35);
    ASSERT_EQ(tags()->count(), 35);
    ASSERT_GE(tags()->widget()->height(), tags()->viewport()->height());
    const struct
    {
        const char *where;
        QWidget *widget;
    } places[] = {{"top button", topButton()}, {"a tag", tags()->button(0)}};
    for (const auto &place : places) {
        SCOPED_TRACE(place.where);
        QMenu *menu = rightClick(place.widget);
        ASSERT_TRUE(menu);
        EXPECT_TRUE(holdsInOrder(itemsOf(*menu), kPaneItems))
            << itemsOf(*menu).join(u" | "_s).toStdString();
        menu->close();
    }

    // The items do what they say: the class's records come up from the top button's menu.
    QMenu *menu = rightClick(topButton());
    ASSERT_TRUE(menu);
    for (QAction *a : menu->actions())
        if (a->text() == u"クラスの記録…"_s)
            menu->setActiveAction(a);
    QTest::keyClick(menu, Qt::Key_Return);
    QWidget *records = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget *w : m_form->findChildren<QWidget *>())
            if (w->isWindow() && w->isVisible() && w->windowTitle() == u"クラスの記録"_s)
                records = w;
        return records != nullptr;
    }));
    records->close();
}

// A new, empty works folder (the first start from the applications menu): no tag at all, yet
// the top button, the tags' empty pane and the page shown offer the pane's menu.
TEST_F(PaneMenuTest, AnEmptyWorksFolderOffersThePaneMenu)
{
    start(0);
    ASSERT_EQ(tags()->count(), 0);
    auto *page = control<QWidget>(*m_form, "pageBrowser");
    const struct
    {
        const char *where;
        QWidget *widget;
    } places[] = {{"top button", topButton()},
                  {"empty tag pane", tags()->viewport()},
                  {"empty book's page", page}};
    for (const auto &place : places) {
        SCOPED_TRACE(place.where);
        QMenu *menu = rightClick(place.widget);
        ASSERT_TRUE(menu);
        EXPECT_EQ(itemsOf(*menu), kPaneItems);
        menu->close();
    }
    // The settings come up from there.
    QString title;
    norvix::test::whenShown<QDialog>([&title](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    QMenu *menu = rightClick(topButton());
    ASSERT_TRUE(menu);
    for (QAction *a : menu->actions())
        if (a->text() == u"◎　設定"_s)
            a->trigger();
    EXPECT_EQ(title, u"設定"_s);
}

// Where the README sends the teacher: the learner name's right-click menu. The left button
// still asks for the name.
TEST_F(PaneMenuTest, TheLearnerNamesRightClickOffersTheClassRecords)
{
    start(2);
    QWidget *name = control<QWidget>(*m_form, "learnerName");
    // A name dialog in place of the menu is taken away, so the test fails rather than waits.
    bool askedOnRightClick = false;
    QTimer guard;
    guard.setInterval(100);
    QObject::connect(&guard, &QTimer::timeout, [&askedOnRightClick] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            askedOnRightClick = true;
            dialog->reject();
        }
    });
    guard.start();
    QMenu *menu = rightClick(name);
    guard.stop();
    EXPECT_FALSE(askedOnRightClick);
    ASSERT_TRUE(menu);
    EXPECT_EQ(itemsOf(*menu), (QStringList{u"名前の入力…"_s, u"クラスの記録…"_s}));
    EXPECT_TRUE(
        menu->geometry().contains(name->mapToGlobal(name->rect().center())) ||
        (menu->geometry().center() - name->mapToGlobal(name->rect().center())).manhattanLength() <
            400);
    menu->close();

    bool asked = false;
    norvix::test::whenShown<norvix::commands::LearnerNameDialog>(
        [&asked](norvix::commands::LearnerNameDialog *dialog) {
            asked = true;
            dialog->reject();
        });
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {},
                      name->mapTo(m_form.get(), name->rect().center()));
    EXPECT_TRUE(waitFor([&] { return asked; }));
}

} // namespace
