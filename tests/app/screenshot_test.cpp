// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "app/pagepane.h"
#include "app/startup.h"
#include "browser/browser.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "session/booksession.h"
#include "session/commandrunner.h"
#include "support/eventwait.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using norvix::app::PagePane;
using norvix::browser::Browser;
using norvix::test::control;

using namespace Qt::Literals::StringLiterals;

namespace {

// Share of the pixels in rect that are neither white nor the pane's teal: text, lines,
// pictures.
double inkIn(const QImage &image, const QRect &rect)
{
    int ink = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            ++all;
            if (c != QColor(Qt::white) && c != QColor(0, 128, 128))
                ++ink;
        }
    return all ? double(ink) / all : 0;
}

// Where the pictures go: drawn as the program draws them on this display, to
// build/screenshots as the README names them; forced through OpenGL, to a folder of their own.
QString screenshotFolder()
{
    const bool forcedOpenGL = qgetenv("NORVIX_RENDERING") == "opengl";
    const QString folder = QStringLiteral(NORVIX_BUILD_DIR) +
                           (forcedOpenGL ? u"/screenshots/opengl"_s : u"/screenshots"_s);
    QDir().mkpath(folder);
    return folder;
}

// The window grabbed from the screen once the upper half of view shows ink.
QImage grabOnceDrawn(QWidget &form, const QWidget *view)
{
    const QRect rect(view->mapTo(&form, QPoint(0, 0)), view->size());
    QImage image;
    for (int i = 0; i < 200; ++i) {
        QTest::qWait(50);
        image = form.screen()->grabWindow(form.winId()).toImage();
        if (inkIn(image, rect.adjusted(0, 0, 0, -rect.height() / 2)) > 0.005)
            break;
    }
    return image;
}

// The start of a copy of the sample in dir: answers write the learner's record into the book.
norvix::app::StartupInfo sampleCopy(const QTemporaryDir &dir)
{
    const QString sample = dir.path() + u"/Sample"_s;
    norvix::test::copyFolder(norvix::test::sourceDir() + u"/examples/Sample"_s, sample);
    return norvix::app::deriveStartup(sample + u".norvix"_s, {}, QDir::currentPath(), QString());
}

// Starts form; true once it is on screen with its first page loaded.
bool startOnScreen(norvix::app::MainWindow &form)
{
    QSignalSpy page(control<Browser>(form, "pageBrowser"), &Browser::DocumentComplete);
    form.start();
    return QTest::qWaitForWindowExposed(&form) && (page.count() > 0 || page.wait(20000));
}

// The sample textbook as a teacher sees it, captured from the real display into
// build/screenshots/sample.png.
TEST(Screenshot, SampleTextbook)
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        GTEST_SKIP() << "needs an X display";
    QTemporaryDir dir;
    const auto info = sampleCopy(dir);
    ASSERT_EQ(info.WorksFolder, dir.path() + u"/Sample"_s);
    norvix::app::MainWindow form(info);
    Browser *const pageView = control<Browser>(form, "pageBrowser");
    Browser *const coverView = control<Browser>(form, "coverBrowser");
    Browser *const lowerView = control<PagePane>(form, "pagePane")->lowerBrowser();
    QSignalSpy page(pageView, &norvix::browser::Browser::DocumentComplete);
    QSignalSpy cover(coverView, &norvix::browser::Browser::DocumentComplete);
    form.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(page.count() > 0 || page.wait(20000));
    ASSERT_TRUE(cover.count() > 0 || cover.wait(20000));

    // Tags with check marks and two-line captions.
    const auto *tags = control<norvix::navigation::TagPane>(form, "tagPane");
    ASSERT_EQ(tags->count(), 9);
    EXPECT_TRUE(tags->button(0)->text().contains(u"\r\n"_s));
    EXPECT_FALSE(tags->button(2)->picture().isNull());

    // The engine paints some time after the load: wait for ink in page and cover.
    const auto grabPainted = [&form, pageView, coverView] {
        const QRect page(pageView->mapTo(&form, QPoint(0, 0)), pageView->size());
        const QRect cover(coverView->mapTo(&form, QPoint(0, 0)), coverView->size());
        QImage image;
        for (int i = 0; i < 200; ++i) {
            QTest::qWait(50);
            image = form.screen()->grabWindow(form.winId()).toImage();
            if (inkIn(image, page.adjusted(0, 0, 0, -page.height() / 2)) > 0.005 &&
                inkIn(image, cover.adjusted(0, 0, 0, -cover.height() / 2)) > 0.005)
                break;
        }
        return image;
    };
    const QRect pageRect(pageView->mapTo(&form, QPoint(0, 0)), pageView->size());
    const QRect coverRect(coverView->mapTo(&form, QPoint(0, 0)), coverView->size());
    const QImage shot = grabPainted();
    ASSERT_FALSE(shot.isNull());
    const QString folder = screenshotFolder();
    ASSERT_TRUE(shot.save(folder + u"/sample.png"_s));
    EXPECT_GT(inkIn(shot, pageRect), 0.005);
    EXPECT_GT(inkIn(shot, coverRect), 0.005);

    // The quiz page after a right answer: the lower pane shows the feedback.
    QSignalSpy lower(lowerView, &norvix::browser::Browser::DocumentComplete);
    form.session().levels().SetCurrentIndex(7);
    form.session().ShowCurrentPage(true);
    ASSERT_TRUE(lower.wait(20000));
    const auto evaluate = [&form](norvix::browser::Browser *browser, const QString &script) {
        QVariant result;
        browser->RunScript(script, &form, [&result](const QVariant &v) { result = v; });
        EXPECT_TRUE(norvix::test::waitFor([&result] { return result.isValid(); }));
        return result;
    };
    evaluate(pageView, u"document.getElementsByName('解答')[0].click(); 1"_s);
    evaluate(pageView, u"document.getElementsByName('決定')[0].click(); 1"_s);
    // The feedback words selected and inside the lower pane's viewport.
    ASSERT_TRUE(norvix::test::waitFor([&] {
        return lowerView->height() > 0 &&
               evaluate(lowerView,
                        u"(function () { var s = getSelection(); if (!s.rangeCount) return false;"
                        u" var r = s.getRangeAt(0).getBoundingClientRect();"
                        u" return r.height > 0 && r.top >= 0 && r.bottom <= innerHeight &&"
                        u" s.getRangeAt(0).toString() === '【○】'; })()"_s)
                   .toBool();
    }));
    const QRect lowerRect(lowerView->mapTo(&form, QPoint(0, 0)), lowerView->size());
    QImage quiz;
    for (int i = 0; i < 200 && (quiz.isNull() || inkIn(quiz, lowerRect) < 0.005); ++i) {
        QTest::qWait(50);
        quiz = form.screen()->grabWindow(form.winId()).toImage();
    }
    ASSERT_TRUE(quiz.save(folder + u"/quiz-right.png"_s));
    EXPECT_GT(inkIn(quiz, lowerRect), 0.005);

    // The narrow tag pane with its one-character captions, on the first page again.
    form.session().levels().SetCurrentIndex(0);
    QTest::mousePress(control<QWidget>(form, "tagWidthSwitch"), Qt::LeftButton);
    QTest::mouseRelease(control<QWidget>(form, "tagWidthSwitch"), Qt::LeftButton);
    QSignalSpy again(pageView, &norvix::browser::Browser::DocumentComplete);
    ASSERT_TRUE(again.wait(20000));
    ASSERT_TRUE(grabPainted().save(folder + u"/sample-narrow.png"_s));

    form.setWindowTitle(u"終"_s);
    form.close();
}

// The next pupil's start: たろう answered the quiz in the last run; the history page of the
// new run shows the new run's learner (no record yet), into
// build/screenshots/history-after-restart.png.
TEST(Screenshot, HistoryPageAfterARestart)
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        GTEST_SKIP() << "needs an X display";
    QTemporaryDir dir;
    const auto info = sampleCopy(dir);
    {
        norvix::app::MainWindow last(info);
        QSignalSpy page(control<Browser>(last, "pageBrowser"), &Browser::DocumentComplete);
        last.start();
        ASSERT_TRUE(page.count() > 0 || page.wait(20000));
        QString error;
        ASSERT_TRUE(last.session().commands().RunCommand(u"HIS たろう"_s, &error));
        ASSERT_TRUE(last.session().commands().RunCommand(u"HISJS sDAT[1]=+1"_s, &error));
        last.setWindowTitle(u"終"_s);
        last.close();
    }
    norvix::app::MainWindow form(info);
    Browser *const pageView = control<Browser>(form, "pageBrowser");
    ASSERT_TRUE(startOnScreen(form));
    form.session().levels().SetCurrentIndex(8);
    QSignalSpy history(pageView, &Browser::DocumentComplete);
    form.session().ShowCurrentPage(true);
    ASSERT_TRUE(history.wait(20000));
    ASSERT_TRUE(
        grabOnceDrawn(form, pageView).save(screenshotFolder() + u"/history-after-restart.png"_s));
    form.setWindowTitle(u"終"_s);
    form.close();
}

// A grown book: the sample with 35 pages. Every caption shows whole inside its tag and the
// pane scrolls; into build/screenshots/tags-35.png at the window scale 1.25 (ctest runs it
// so too).
TEST(Screenshot, ThirtyFiveTags)
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        GTEST_SKIP() << "needs an X display";
    QTemporaryDir dir;
    const auto info = sampleCopy(dir);
    for (int i = 10; i <= 35; ++i)
        norvix::test::writeSjis(info.WorksFolder, u"%1_追加.htm"_s.arg(i),
                                u"<HTML><HEAD><TITLE>追加のページ%1#観察のまとめ</TITLE></HEAD>"
                                u"<BODY>%1</BODY></HTML>"_s.arg(i));
    norvix::app::MainWindow form(info);
    Browser *const pageView = control<Browser>(form, "pageBrowser");
    ASSERT_TRUE(startOnScreen(form));
    auto *const tags = control<norvix::navigation::TagPane>(form, "tagPane");
    ASSERT_EQ(tags->count(), 35);
    EXPECT_GT(tags->verticalScrollBar()->maximum(), 0);
    const int edge = 2 + norvix::navigation::TagButton::focusFrameWidth;
    for (const norvix::navigation::TagButton *tag : tags->buttons()) {
        SCOPED_TRACE(tag->index());
        const QRect caption = tag->captionRect();
        EXPECT_TRUE(tag->rect().adjusted(edge, edge, -edge, -edge).contains(caption))
            << caption.x() << "," << caption.y() << " " << caption.width() << "x"
            << caption.height() << " in " << tag->width() << "x" << tag->height();
    }
    // The picture at the scale the README names; at others the geometry is the check.
    if (form.devicePixelRatioF() == 1.25) {
        EXPECT_TRUE(grabOnceDrawn(form, pageView).save(screenshotFolder() + u"/tags-35.png"_s));
    }
    form.setWindowTitle(u"終"_s);
    form.close();
}

} // namespace
