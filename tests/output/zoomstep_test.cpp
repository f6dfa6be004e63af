// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/zoomstep.h"

#include <gtest/gtest.h>

using norvix::output::zoomSourceRect;

namespace {

// Stretching the source over the picture doubles it and keeps the clicked point in place.
TEST(ZoomSourceRect, HalfThePictureAroundTheClickedPoint)
{
    const QSize size(800, 600);
    for (const QPoint clicked :
         {QPoint(400, 300), QPoint(0, 0), QPoint(800, 600), QPoint(123, 457), QPoint(799, 1)}) {
        SCOPED_TRACE(testing::Message() << clicked.x() << "," << clicked.y());
        const QRect source = zoomSourceRect(clicked, size);
        // An odd click takes one pixel more of the picture.
        EXPECT_NEAR(source.width(), size.width() / 2, 1);
        EXPECT_NEAR(source.height(), size.height() / 2, 1);
        EXPECT_TRUE(QRect(QPoint(), size).contains(source));
        const QPointF back = (QPointF(clicked) - source.topLeft()) * 2;
        EXPECT_NEAR(back.x(), clicked.x(), 1);
        EXPECT_NEAR(back.y(), clicked.y(), 1);
    }
}

TEST(ZoomSourceRect, AClickOutsideCountsAsTheNearestEdge)
{
    EXPECT_EQ(zoomSourceRect({-50, 900}, {800, 600}), zoomSourceRect({0, 600}, {800, 600}));
}

} // namespace
