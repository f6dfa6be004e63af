/*
 * Checks the page text code against the platform codec, which serves as the reference: the tests
 * decode and encode the same input both ways and compare the bytes. Random pages come from a
 * generator with a fixed seed, so a failing round comes back on the next run, and its bytes are
 * printed in hex. Folding, word matching and title sort keys are tested on short literals instead.
 */
#include "platform/textcodec.h"
#include "search/pagetext.h"
#include "printers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::search;
namespace pf = norvix::platform;

namespace {

// The fast decoder must give exactly what the platform codec gives, bad bytes included,
// or a search would find (or miss) words the rest of the program reads differently.
TEST(PageText, SameCharactersAsThePlatformCodec)
{
    QRandomGenerator rng(7);
    const QByteArray sjisHead = "<meta charset=Shift_JIS>";
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = round % 2 ? sjisHead : QByteArray();
        const int n = int(rng.bounded(200));
        for (int i = 0; i < n; ++i) {
            // Mostly lead/trail ranges of Shift_JIS, some ASCII, some stray bytes.
            const quint32 pick = rng.bounded(4);
            bytes.append(char(pick == 0 ? rng.bounded(0x80)
                              : pick == 1 ? 0x81 + rng.bounded(0x1F)
                              : pick == 2 ? 0x40 + rng.bounded(0xBD)
                                          : rng.bounded(256)));
        }
        // Prepending puts a UTF-8 declaration in front of the Shift_JIS one. Round 3, being odd,
        // starts with the upper-case form and then sjisHead, so both decoders must settle the
        // contradiction alike.
        if (round % 3 == 0)
            bytes.prepend(round % 2 ? "<META CHARSET=\"UTF-8\">" : "<meta charset=utf-8>");
        // Added last, so it stands before the other declarations: round 21 declares Shift_JIS,
        // UTF-8 and Shift_JIS again, in that order.
        if (round % 7 == 0)
            bytes.prepend("<HEAD><META content=\"text/html; ChArSeT=Shift_JIS\"></HEAD>");
        const QByteArray expected = pf::decodeTextFile(bytes).text.toUtf8();
        ASSERT_EQ(pageTextUtf8(bytes), expected) << bytes.toHex().constData();
        QByteArray folded = expected;
        foldAsciiUpper(folded);
        ASSERT_EQ(digestPage(bytes, u"x.html"_s).folded, folded) << bytes.toHex().constData();
    }
    for (const QString &text : {u"<title>植物の観察</title>ｱｲｳ①㈱～"_s, u"plain ascii"_s}) {
        for (auto enc : {pf::TextEncoding::ShiftJis, pf::TextEncoding::Utf8, pf::TextEncoding::Utf8Bom}) {
            const QByteArray bytes = pf::encodeText(text, enc);
            EXPECT_EQ(pageTextUtf8(bytes), pf::decodeTextFile(bytes).text.toUtf8());
        }
    }
    // Declared UTF-8 that is not: the decoder's replacement rule.
    const QByteArray broken = "<meta charset=utf-8>caf\xE9";
    EXPECT_EQ(pageTextUtf8(broken), pf::decodeTextFile(broken).text.toUtf8());
}

TEST(PageText, ShiftJisEncodingAsThePlatformWritesIt)
{
    // Mixes both line endings, an emoji that Shift_JIS lacks and half a surrogate pair, since the
    // two encoders could differ most easily there.
    const QString text = u"a\nb\r\n植物①ｱ～€😀"_s + QChar(0xD800) + u"x"_s;
    EXPECT_EQ(encodeShiftJis(text), pf::encodeText(text, pf::TextEncoding::ShiftJis));
}

TEST(PageText, FoldingTouchesAsciiLettersOnly)
{
    QByteArray text = u"Apple ａｂｃ Ä ß 植物"_s.toUtf8();
    foldAsciiUpper(text);
    EXPECT_EQ(QString::fromUtf8(text), u"APPLE ａｂｃ Ä ß 植物"_s);
    EXPECT_EQ(foldedWord(u"ApPle"), "APPLE");
    EXPECT_TRUE(foldedWord(QString(QChar(0xD800))).isEmpty());
    EXPECT_TRUE(containsBytes(text, foldedWord(u"apple")));
    // The text still has the lower-case full-width ａｂｃ, because folding leaves non-ASCII letters
    // alone, so the upper-case form is not found.
    EXPECT_FALSE(containsBytes(text, foldedWord(u"ＡＢＣ")));
    for (const QString &word : {u"apple"_s, u"植物"_s, u"E"_s, u"ｃ Ä"_s, u"物"_s})
        EXPECT_TRUE(FoldedMatcher(word).foundIn(text)) << qPrintable(word);
    for (const QString &word : {u"apples"_s, u"植物 "_s, u"ＡＢＣ"_s, u"x"_s})
        EXPECT_FALSE(FoldedMatcher(word).foundIn(text)) << qPrintable(word);
    // Half a surrogate pair folds to an empty word. The matcher must report it as impossible,
    // since an empty byte string would count as contained in any text.
    EXPECT_TRUE(FoldedMatcher(QString(QChar(0xD800))).isImpossible());
    EXPECT_FALSE(FoldedMatcher(u"a"_s).foundIn(QByteArrayView()));
}

TEST(PageText, SortKeyIsShiftJisOrderWithoutAsciiCase)
{
    // 漢 comes before 阿 in Unicode but after it in Shift_JIS.
    EXPECT_LT(titleSortKey(u"阿"), titleSortKey(u"漢"));
    EXPECT_EQ(titleSortKey(u"apple"), titleSortKey(u"APPLE"));
    EXPECT_LT(titleSortKey(u"apple"), titleSortKey(u"_apple")); // "A" < "_" once upper-cased
    EXPECT_LT(titleSortKey(u"あ"), titleSortKey(u"ｱ"));
}

} // namespace
