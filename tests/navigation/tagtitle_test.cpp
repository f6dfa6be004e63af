// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/tagtitle.h"
#include "platform/sjistext.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::navigation;

namespace {

// Checks how a page title becomes the face of a tag: caption text, hint, picture and the space
// each tag gets in the pane. FitTagText is tested first against literal strings. pad() then calls
// it to build the captions expected from tagFaceFromTitle, so both must use the same width of 20,
// and a fault in the fitting shows up in both tests.
QString pad(const QString &s)
{
    return FitTagText(s, 20);
}

TEST(FitTagText, PadsToSixteenBytesAndCutsAtTheWidth)
{
    struct Case
    {
        QString in;
        int width;
        QString out;
    };
    const Case cases[] = {
        {u"Leaves"_s, 20, u"Leaves          "_s},
        {u"葉"_s, 20, u"葉              "_s},
        {u"abcdefghijklmnopqrstuvwxyz"_s, 20, u"abcdefghijklmnopqrst"_s},
        // The 20th byte starts a double-byte character: 21 bytes are kept.
        {u"abcdefghijklmnopqrs葉脈"_s, 20, u"abcdefghijklmnopqrs葉"_s},
        // The 20th byte ends one: exactly 20.
        {u"あいうえおかきくけこさ"_s, 20, u"あいうえおかきくけこ"_s},
        {u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅ"_s, 20, u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ"_s},
        // The narrow pane shows the first character only.
        {u"葉のつくり"_s, 1, u"葉"_s},
        {u"Leaves"_s, 1, u"L"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitTagText(c.in, c.width), c.out) << c.in.toStdString();
}

TEST(TagFace, TitleSyntaxGivesPictureLinesAndHint)
{
    struct Case
    {
        QString title;
        QString caption;
        QString hint;
        bool hasHint;
        QString picture;
    };
    const Case cases[] = {
        {u"Leaves?Read first"_s, pad(u"Leaves"_s), u"Read first"_s, true, {}},
        // The hint is taken off before the line split.
        {u"P#Q?R#S"_s, pad(u"P"_s) + u"\r\n"_s + pad(u"Q"_s), u"R#S"_s, true, {}},
        {u"\"1\"Leaves#and roots?Chapter 2 review"_s,
         pad(u"Leaves"_s) + u"\r\n"_s + pad(u"and roots"_s), u"Chapter 2 review"_s, true, u"1"_s},
        {u"\"leaf.bmp\"Leaves"_s, pad(u"Leaves"_s), {}, false, u"leaf.bmp"_s},
        // One double quote: it stays in the caption, no picture.
        {u"Say \"hi"_s, pad(u"Say \"hi"_s), {}, false, {}},
        // Text before the first quote is dropped.
        {u"x\"!\"まとめ&lt;復習&gt;"_s, pad(u"まとめ<復習>"_s), {}, false, u"!"_s},
        {QString(), pad(QString()), {}, false, {}},
    };
    for (const Case &c : cases) {
        // Each row runs the whole title syntax at once: an optional quoted picture name, then
        // caption lines split at "#", then a hint after "?". A title ending in a bare picture or
        // caption must leave hasHint false and the hint empty.
        const TagFace face = tagFaceFromTitle(c.title, 20);
        EXPECT_EQ(face.caption, c.caption) << c.title.toStdString();
        EXPECT_EQ(face.hint, c.hint) << c.title.toStdString();
        EXPECT_EQ(face.hasHint, c.hasHint) << c.title.toStdString();
        EXPECT_EQ(face.pictureName, c.picture) << c.title.toStdString();
    }
    // Width 1 cuts every line by itself, so both lines keep their first character and neither is
    // padded to sixteen bytes.
    EXPECT_EQ(tagFaceFromTitle(u"葉のつくり#葉脈"_s, 1).caption, u"葉\r\n葉"_s);
}

TEST(TagFace, PictureNamesWithoutFileShowCheckMarks)
{
    EXPECT_EQ(tagPictureFor(QString(), false), TagPicture::None);
    EXPECT_EQ(tagPictureFor(u"leaf.png"_s, true), TagPicture::File);
    // Without a file the name itself decides: "!" gives one check mark and "ok" gives two.
    EXPECT_EQ(tagPictureFor(u"!"_s, false), TagPicture::SingleCheck);
    EXPECT_EQ(tagPictureFor(u"ok"_s, false), TagPicture::DoubleCheck);
}

TEST(TagPitch, FewTagsFillThePaneManyScroll)
{
    // The height is shared among the tags plus one: 652 / 4 = 163. With 30 tags the share would be
    // 652 / 31 = 21, so the minimum of 28 holds instead.
    EXPECT_EQ(tagPitch(3, 652), 163);
    EXPECT_EQ(tagPitch(30, 652), 28);
    // With no tags the divisor is still one, so the pitch is the whole height.
    EXPECT_EQ(tagPitch(0, 652), 652);
    EXPECT_EQ(tagPitch(22, 672), 29); // 672 - 644 = 28 over 23
}

} // namespace
