// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/textconversions.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::navigation;

namespace {

// Checks the small text helpers that take addresses and titles apart, each by fixed pairs of input
// and expected output.
TEST(TextConversions, UrlLastSegment)
{
    EXPECT_EQ(UrlLastSegment(u"a/b/c.htm"_s), u"c.htm"_s);
    EXPECT_EQ(UrlLastSegment(u"c.htm"_s), u"c.htm"_s);
    // A closing slash leaves an empty segment, not the folder name before it.
    EXPECT_EQ(UrlLastSegment(u"a/b/"_s), u""_s);
}

TEST(TextConversions, UrlToLocalPath)
{
    // "%20" becomes a space but "%2B" stays as written, so this is not full percent decoding. An
    // http address gives an empty path, while https, plain paths and bare names come back
    // unchanged.
    const std::pair<QString, QString> cases[] = {
        {u"file:///home/t/My%20Texts/a.htm"_s, u"/home/t/My Texts/a.htm"_s},
        {u"file:///home/t/a%2Bb.htm"_s, u"/home/t/a%2Bb.htm"_s},
        {u"file:///C:/My%20Texts/a.htm"_s, u"C:/My Texts/a.htm"_s},
        {u"http://example.org/a.htm"_s, u""_s},
        {u"/home/t/a.htm"_s, u"/home/t/a.htm"_s},
        {u"https://example.org/a.htm"_s, u"https://example.org/a.htm"_s},
        {u"a.htm"_s, u"a.htm"_s},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(UrlToLocalPath(in), out) << in.toStdString();
}

TEST(TextConversions, TitleEscapes)
{
    EXPECT_EQ(EscapeTitle(u"a<b>c"_s), u"a&lt;b&gt;c"_s);
    EXPECT_EQ(UnescapeTitle(u"a&lt;b&gt;c"_s), u"a<b>c"_s);
    // "&amp;" is not one of the escapes, so the text stays whole and does not turn into "&lt;" or
    // "<".
    EXPECT_EQ(UnescapeTitle(u"&amp;lt;"_s), u"&amp;lt;"_s);
}

} // namespace
