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

} // namespace
