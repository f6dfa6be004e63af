// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "app/pagepane.h"
#include "app/startup.h"
#include "browser/browser.h"
#include "readability/readingpanel.h"
#include "reading/pagereading.h"
#include "soundlistener.h"
#include "support/browserscript.h"
#include "support/eventwait.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <QtPlugin>

#include <gtest/gtest.h>

// The media module linked in, as the program loads it on the first sentence read.
Q_IMPORT_PLUGIN(MediaPlugin)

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

QVariant evaluate(Browser *browser, const QString &script)
{
    QVariant result;
    if (!norvix::test::runScriptAndWait(browser, script, browser, &result))
        ADD_FAILURE() << "no script result";
    return result;
}

// The sample textbook in the program's window: furigana for year 3 from the reading panel on
// the page and the lower pane, and F8 reading the page aloud with its sentence marked.
TEST(ReadingWindow, FuriganaAndReadAloudOnTheSampleTextbook)
{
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
    form.resize(1270, 742);
    // The page with the leaf's veins.
    page.clear();
    pageView->Navigate(sample + u"/02_葉.htm"_s);
    ASSERT_TRUE(page.wait(20000));

    // From the "読みやすく" panel: furigana for year 3.
    auto *panel = form.findChild<norvix::readability::ReadingPanel *>();
    ASSERT_NE(panel, nullptr);
    auto *grade = panel->findChild<QComboBox *>(u"furiganaGrade"_s);
    auto *on = panel->findChild<QCheckBox *>(u"furiganaOn"_s);
    ASSERT_TRUE(grade && on);
    ASSERT_TRUE(on->isEnabled());
    QSignalSpy added(reading, &PageReading::furiganaAdded);
    grade->setCurrentIndex(grade->findData(3));
    on->setChecked(true);
    ASSERT_TRUE(added.wait(20000));
    EXPECT_EQ(reading->furiganaGrade(), 3);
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

    // The window as the program draws it (other tests' windows may lie over it on a
    // shared display).
    QTest::qWait(300);
    QImage shot = form.grab().toImage();
    ASSERT_FALSE(shot.isNull());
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
    shot = form.grab().toImage();
    ASSERT_TRUE(shot.save(screenshotFolder() + u"/reading-sentence-marked.png"_s));
    EXPECT_TRUE(listener.heard());
    QTest::keyClick(&form, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(reading->readingState(), norvix::reading::ReadAloud::State::Idle);

    // After a click in the lower pane, F8 reads the lower pane.
    marked.clear();
    QWidget *lowerSurface = pane->lowerBrowser()->view()->focusProxy();
    ASSERT_NE(lowerSurface, nullptr);
    QTest::mouseClick(lowerSurface, Qt::LeftButton, {}, QPoint(lowerSurface->width() - 20, 10));
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == lowerSurface; }, 5000));
    QTest::keyClick(&form, Qt::Key_F8);
    ASSERT_TRUE(waitFor([&] { return !marked.isEmpty(); }, 30000));
    EXPECT_EQ(reading->readingBrowser(), pane->lowerBrowser());
    QTest::keyClick(&form, Qt::Key_F8, Qt::ShiftModifier);
}

} // namespace
