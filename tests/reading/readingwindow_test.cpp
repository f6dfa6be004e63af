// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "app/pagepane.h"
#include "app/startup.h"
#include "browser/browser.h"
#include "reading/pagereading.h"
#include "soundlistener.h"
#include "support/browserscript.h"
#include "support/eventwait.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::browser::Browser;
using norvix::reading::PageReading;
using norvix::test::control;
using norvix::test::waitFor;

namespace {

QString screenshotFolder()
{
    const QString folder = QStringLiteral(NORVIX_BUILD_DIR) + u"/screenshots"_s;
    QDir().mkpath(folder);
    return folder;
}

QAction *menuAction(const QMenu &menu, const QString &text)
{
    for (QAction *a : menu.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

QVariant evaluate(Browser *browser, const QString &script)
{
    QVariant result;
    if (!norvix::test::runScriptAndWait(browser, script, browser, &result))
        ADD_FAILURE() << "no script result";
    return result;
}

// The sample textbook in the program's window: furigana for year 3 from the pane's menu on
// the page and the lower pane, and F8 reading the page aloud with its sentence marked.
TEST(ReadingWindow, FuriganaAndReadAloudOnTheSampleTextbook)
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        GTEST_SKIP() << "needs an X display";
    QTemporaryDir dir;
    const QString sample = dir.path() + u"/Sample"_s;
    norvix::test::copyFolder(norvix::test::sourceDir() + u"/examples/Sample"_s, sample);
    norvix::app::MainWindow form(
        norvix::app::deriveStartup(sample + u".norvix"_s, {}, QDir::currentPath(), QString()));
    Browser *const pageView = control<Browser>(form, "pageBrowser");
    auto *reading = form.findChild<PageReading *>(u"pageReading"_s);
    ASSERT_NE(reading, nullptr);
    QSignalSpy page(pageView, &Browser::DocumentComplete);
    form.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(page.count() > 0 || page.wait(20000));
    // The page with the leaf's veins.
    page.clear();
    pageView->Navigate(sample + u"/02_葉.htm"_s);
    ASSERT_TRUE(page.wait(20000));

    const auto *menu = form.findChild<QMenu *>(u"readingMenu"_s);
    ASSERT_NE(menu, nullptr);
    QSignalSpy added(reading, &PageReading::furiganaAdded);
    menuAction(*menu, u"小学3年生 (まだ習わない漢字)"_s)->trigger();
    menuAction(*menu, u"ふりがな"_s)->trigger();
    ASSERT_TRUE(added.wait(20000));
    const QString shown = evaluate(pageView, u"document.body.innerText"_s).toString();
    EXPECT_TRUE(shown.contains(u"葉脈\nようみゃく"_s) || shown.contains(u"ようみゃく"_s));

    // The lower pane gets them too.
    auto *pane = control<norvix::app::PagePane>(form, "pagePane");
    pane->setLowerHeight(160);
    QSignalSpy lowerAdded(reading, &PageReading::furiganaAdded);
    pane->loadLower(sample + u"/06_種子.htm"_s);
    ASSERT_TRUE(waitFor([&] {
        return !lowerAdded.isEmpty() &&
               lowerAdded.last().at(0).value<Browser *>() == pane->lowerBrowser();
    }));
    EXPECT_TRUE(
        evaluate(pane->lowerBrowser(), u"document.querySelectorAll('rt').length"_s).toInt() > 0);
    pane->setLowerHeight(0);

    QImage shot;
    ASSERT_TRUE(waitFor([&] {
        QTest::qWait(100);
        shot = form.screen()->grabWindow(form.winId()).toImage();
        return !shot.isNull();
    }));
    ASSERT_TRUE(shot.save(screenshotFolder() + u"/reading-furigana-grade3.png"_s));

    norvix::test::SoundListener listener;
    if (const QString why = listener.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QSignalSpy marked(reading, &PageReading::sentenceMarked);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    pageView->view()->setFocus();
    QTest::keyClick(&form, Qt::Key_F8);
    ASSERT_TRUE(waitFor([&] { return marked.size() >= 2; }, 30000));
    EXPECT_EQ(reading->readingBrowser(), pageView);
    EXPECT_EQ(marked.at(1).at(2).toString().left(3), u"葉には"_s);
    QTest::qWait(300);
    shot = form.screen()->grabWindow(form.winId()).toImage();
    ASSERT_TRUE(shot.save(screenshotFolder() + u"/reading-sentence-marked.png"_s));
    EXPECT_TRUE(listener.heard());
    QTest::keyClick(&form, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(reading->readingState(), norvix::reading::ReadAloud::State::Idle);
}

} // namespace
