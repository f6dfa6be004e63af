// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/pagezoom.h"

#include <gtest/gtest.h>

namespace pagezoom = norvix::output::pagezoom;

namespace {

// Checks the list of page zoom steps and the reading of a remembered zoom from text.
TEST(PageZoom, StepsAlongTheUsualStepsAndStopsAtTheEnds)
{
    struct Case
    {
        double from;
        int steps;
        double to;
    };
    // A zoom between two steps goes to its neighbour: 1.05 becomes 1.1 or 1.0. The ends 0.25 and
    // 5.0 hold, and zero steps means back to 1.0.
    for (const Case c : {Case{1.0, 1, 1.1}, Case{1.0, -1, 0.9}, Case{1.05, 1, 1.1},
                         Case{1.05, -1, 1.0}, Case{1.0, 3, 1.5}, Case{5.0, 1, 5.0},
                         Case{0.25, -3, 0.25}, Case{0.3, 1, 0.33}, Case{2.0, 0, 1.0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.steps);
        EXPECT_DOUBLE_EQ(pagezoom::stepped(c.from, c.steps), c.to);
    }
}

TEST(PageZoom, RememberedTextOutsideTheEnginesRangeIsNoZoom)
{
    EXPECT_EQ(pagezoom::parse(QStringLiteral("1.5")), 1.5);
    // "nan" and "inf" can pass as numbers, so the range check has to refuse them too.
    for (const char *bad : {"0.2", "5.5", "abc", "nan", "inf", ""})
        EXPECT_EQ(pagezoom::parse(QString::fromLatin1(bad)), std::nullopt) << bad;
}

} // namespace
