// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/barpanel.h"
#include "app/mainwindow.h"
#include "app/readingaids.h"
#include "browser/browser.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "readability/readingchoice.h"
#include "readability/readingpanel.h"
#include "support/eventwait.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using norvix::browser::Browser;
using norvix::test::control;
using namespace Qt::Literals::StringLiterals;

namespace {

QString shotFolder()
{
    const QString folder = QStringLiteral(NORVIX_BUILD_DIR) + u"/screenshots"_s;
    QDir().mkpath(folder);
    return folder;
}

// The window as it draws itself: other tests' windows on the same display may lie over it.
QImage screenOf(QWidget &window)
{
    return window.grab().toImage();
}

// Share of the pixels of rect in image that are colour.
double shareOf(const QImage &image, const QRect &rect, const QColor &colour)
{
    int hits = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2, ++all) {
            // Within what a style's shading of a face leaves of its colour.
            const QColor c = image.pixelColor(x, y);
            hits += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
                        qAbs(c.blue() - colour.blue()) <=
                    40;
        }
    return all ? double(hits) / all : 0;
}

} // namespace

// The sample as a pupil with each reading choice sees it, drawn on the real display, into
// build/screenshots/reading-*.png: white on black with the tags following, black on cream,
// enlarged text, the panel, and the keyboard's place on the bar.
TEST(Screenshot, ReadingChoices)
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        GTEST_SKIP() << "needs an X display";
    QTemporaryDir dir;
    const QString works = dir.path() + u"/Sample"_s;
    norvix::test::copyFolder(norvix::test::sourceDir() + u"/examples/Sample"_s, works);
    norvix::app::MainWindow form(
        norvix::app::deriveStartup(works + u".norvix"_s, {}, QDir::currentPath(), QString()));
    Browser *const page = control<Browser>(form, "pageBrowser");
    QSignalSpy loaded(page, &Browser::DocumentComplete);
    QSignalSpy cover(control<Browser>(form, "coverBrowser"), &Browser::DocumentComplete);
    form.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000));
    ASSERT_TRUE(cover.count() > 0 || cover.wait(20000));
    auto &aids = *control<norvix::app::ReadingAids>(form, "readingAids");
    auto &panel = aids.panel();
    const QRect pageRect(page->mapTo(&form, QPoint(0, 0)), page->size());
    Browser *const coverView = control<Browser>(form, "coverBrowser");
    const QRect coverRect(coverView->mapTo(&form, QPoint(0, 0)), coverView->size());
    auto *tags = control<norvix::navigation::TagPane>(form, "tagPane");
    const QRect tagRect(tags->button(3)->mapTo(&form, QPoint(0, 0)), tags->button(3)->size());

    struct Shot
    {
        const char *radio;
        QColor background;
        QString file;
    };
    for (const Shot &shot : {Shot{"whiteOnBlack", QColor(0, 0, 0), u"reading-whiteonblack"_s},
                             Shot{"blackOnCream", QColor(0xff, 0xf8, 0xd0), u"reading-cream"_s}}) {
        SCOPED_TRACE(shot.radio);
        control<QRadioButton>(panel, shot.radio)->click();
        QImage image;
        ASSERT_TRUE(norvix::test::waitFor(
            [&] {
                image = screenOf(form);
                return shareOf(image, pageRect, shot.background) > 0.6 &&
                       shareOf(image, coverRect, shot.background) > 0.6;
            },
            10000));
        EXPECT_GT(shareOf(image, tagRect, shot.background), 0.3);
        ASSERT_TRUE(image.save(shotFolder() + u'/' + shot.file + u".png"_s));
    }

    // Enlarged text, the page's colours.
    control<QRadioButton>(panel, "pageColours")->click();
    control<QComboBox>(panel, "textSize")->setCurrentIndex(4);
    ASSERT_TRUE(norvix::test::waitFor(
        [&] { return shareOf(screenOf(form), pageRect, Qt::white) > 0.5; }, 10000));
    QTest::qWait(500);
    ASSERT_TRUE(screenOf(form).save(shotFolder() + u"/reading-enlarged.png"_s));

    // The panel over the window.
    control<QComboBox>(panel, "textSize")->setCurrentIndex(0);
    aids.showPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::qWait(500);
    ASSERT_TRUE(panel.grab().save(shotFolder() + u"/reading-panel.png"_s));
    panel.hide();

    // The keyboard on the bar's "検索", in white on black.
    control<QRadioButton>(panel, "whiteOnBlack")->click();
    auto *search = control<norvix::app::BarPanel>(form, "searchPanel");
    const QRect searchRect(search->mapTo(&form, QPoint(0, 0)), search->size());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    search->setFocus(Qt::TabFocusReason);
    QImage focused;
    EXPECT_TRUE(norvix::test::waitFor(
        [&] {
            focused = screenOf(form);
            const QColor band = search->palette().color(QPalette::Highlight);
            return shareOf(focused, searchRect, band) > 0.05;
        },
        5000));
    ASSERT_TRUE(focused.save(shotFolder() + u"/reading-focus.png"_s));
    form.setWindowTitle(u"終"_s);
    form.close();
}
