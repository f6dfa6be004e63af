// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/hittitle.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::search::hitFace;

namespace {

// Raw titles go through hitFace, which must split off a leading quoted picture name and return one
// line of text: what follows # is dropped, unless nothing stands before it.
TEST(HitFace, TitlesReadAsTheirTagsOnOneLine)
{
    struct Case
    {
        // QString() as the picture compares equal to an empty string too, so either passes.
        QString title, text, picture;
    } cases[] = {
        {u"\"!\"Egg&lt;plant#second line?a hint"_s, u"Egg<plant"_s, u"!"_s},
        {u"\"leaf.bmp\"Leaves"_s, u"Leaves"_s, u"leaf.bmp"_s},
        {u"a\"b"_s, u"a\"b"_s, QString()}, // one quote names no picture
        {u"#only a second line"_s, u"only a second line"_s, QString()},
        {u"植物の観察をしよう、長い題名でも切らない"_s,
         u"植物の観察をしよう、長い題名でも切らない"_s, QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hitFace(c.title).text, c.text) << qPrintable(c.title);
        EXPECT_EQ(hitFace(c.title).pictureName, c.picture) << qPrintable(c.title);
    }
}

} // namespace
