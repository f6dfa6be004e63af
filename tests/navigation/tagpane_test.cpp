// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::navigation::TagButton;
using norvix::navigation::TagPane;

namespace {

// A level of a link page's size: the pane scrolls over every tag, and wherever it is
// scrolled to, or a tag is focused, the tag there is on screen with its own caption.
TEST(TagPane, EveryTagOfAHugeLevelShowsWhereItIsScrolledTo)
{
    constexpr int kTags = 100000;
    QStringList titles;
    for (int i = 0; i < kTags; ++i)
        titles.append(u"tag%1"_s.arg(i));
    TagPane pane;
    pane.resize(150, 600);
    pane.show();
    pane.activateWindow();
    pane.CreateTagButtons(titles, u"/"_s, 20, 2);
    pane.highlight(0, true, 2);
    QCoreApplication::processEvents();
    ASSERT_EQ(pane.count(), kTags);
    QScrollBar *bar = pane.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), kTags * pane.pitch() - pane.viewport()->height());

    const auto tagAt = [&pane](int y) {
        return qobject_cast<TagButton *>(pane.viewport()->childAt(20, y));
    };
    for (const int index : {0, 1234, kTags / 2, kTags - 1}) {
        SCOPED_TRACE(index);
        bar->setValue(index * pane.pitch());
        QCoreApplication::processEvents();
        const int y = index * pane.pitch() - bar->value() + pane.pitch() / 2;
        TagButton *shown = tagAt(y);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->index(), index);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(shown->text().startsWith(u"tag%1"_s.arg(index)));
    }

    // The keyboard walk: a tag out of view gets the focus and is scrolled into view.
    bar->setValue(0);
    pane.focusTag(77777);
    QCoreApplication::processEvents();
    TagButton *focused = pane.button(77777);
    ASSERT_TRUE(focused);
    EXPECT_EQ(pane.focusedIndex(), 77777);
    const int top = focused->mapTo(pane.viewport(), QPoint()).y();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + focused->height(), pane.viewport()->height());
    pane.focusNeighbour(1);
    EXPECT_EQ(pane.focusedIndex(), 77778);
    // A caption changed on a tag not yet made stays with it once it is.
    pane.RefreshTagButton(90000, u"renamed"_s, u"/"_s, 20);
    EXPECT_TRUE(pane.button(90000)->text().startsWith(u"renamed"_s));
}

// However many pages a level has, at the window scale this runs at (QT_SCALE_FACTOR; ctest
// runs it at 1 and 1.5), two-line captions show whole: each inside its own tag, clear of
// the focus frame, of the neighbouring tags and of the scroll bar, a long one beside a
// picture too; past what the pane
// holds it scrolls, and the keyboard walk brings the focused tag into view.
TEST(TagPane, CaptionsShowWholeHoweverManyTags)
{
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_s).toDouble();
    // The pane of the window at this scale on a 1000 px high screen.
    const int height = int(652 / scale);
    for (const int n : {3, 20, 35, 200}) {
        SCOPED_TRACE(n);
        QStringList titles;
        for (int i = 0; i < n; ++i)
            titles.append(i % 3 == 0   ? u"\"!\"根のはたらき#根毛?ヒント"_s
                          : i % 3 == 1 ? u"葉のつくり#葉脈と気孔%1"_s.arg(i)
                                       : u"\"!!\"学習の記録#確認テストの成績と記録"_s);
        TagPane pane;
        pane.resize(120, height); // the window's tag pane
        pane.show();
        pane.CreateTagButtons(titles, u"/"_s, 20, 2);
        pane.highlight(1, true, 2);
        QCoreApplication::processEvents();
        ASSERT_DOUBLE_EQ(pane.devicePixelRatioF(), scale);
        const int edge = 2 + TagButton::focusFrameWidth;
        const std::vector<TagButton *> &tags = pane.buttons();
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const TagButton *tag = tags.at(size_t(i));
            const QRect caption = tag->captionRect();
            EXPECT_TRUE(tag->rect().adjusted(edge, edge, -edge, -edge).contains(caption))
                << caption.y() << "+" << caption.height() << " in " << tag->height();
            EXPECT_EQ(caption.height(), 2 * tag->fontMetrics().height());
            const QRect inContent = caption.translated(tag->pos());
            // Nothing of the tag under the scroll bar.
            EXPECT_LT(tag->geometry().right(), pane.viewport()->width());
            if (i + 1 < n) {
                EXPECT_LT(tag->geometry().bottom(), tags.at(size_t(i + 1))->y());
            }
            if (i > 0) {
                EXPECT_GT(inContent.top(), tags.at(size_t(i - 1))->geometry().bottom());
            }
        }
        // Few tags spread over the pane; many scroll.
        const bool scrolls = (n + 1) * pane.smallestPitch() > height;
        EXPECT_EQ(pane.verticalScrollBar()->maximum() > 0, scrolls);
        if (!scrolls)
            continue;
        EXPECT_EQ(pane.pitch(), pane.smallestPitch());
        pane.focusTag(0);
        for (int i = 1; i < n; ++i)
            pane.focusNeighbour(1);
        QCoreApplication::processEvents();
        const TagButton *last = pane.button(n - 1);
        ASSERT_EQ(pane.focusedIndex(), n - 1);
        const int top = last->mapTo(pane.viewport(), QPoint()).y();
        EXPECT_GE(top, 0);
        EXPECT_LE(top + last->height(), pane.viewport()->height());
    }
}

} // namespace
