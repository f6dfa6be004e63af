// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sjistext.h"
#include "platform/textcodec.h"
#include "search/pagebytes.h"
#include "support/printers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::search;
namespace pf = norvix::platform;

namespace {

// The fast decoder must give exactly what the platform codec gives, bad bytes included,
// or a search would find (or miss) words the rest of the program reads differently.
TEST(PageBytes, SameCharactersAsThePlatformCodec)
{
    QRandomGenerator rng(7);
    const QByteArray sjisHead = "<meta charset=Shift_JIS>";
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = round % 2 ? sjisHead : QByteArray();
        const int n = int(rng.bounded(200));
        for (int i = 0; i < n; ++i) {
            // Mostly lead/trail ranges of Shift_JIS, some ASCII, some stray bytes.
            const quint32 pick = rng.bounded(4);
            bytes.append(char(pick == 0   ? rng.bounded(0x80)
                              : pick == 1 ? 0x81 + rng.bounded(0x1F)
                              : pick == 2 ? 0x40 + rng.bounded(0xBD)
                                          : rng.bounded(256)));
        }
        if (round % 5 < 2) {
            // A title (and a NOTFIND) among bad bytes, found in the undecoded bytes.
            const qsizetype at = rng.bounded(bytes.size() + 1);
            bytes.insert(at, round % 5 ? "\xE3<title>\x81x\xE3</title>"
                                       : "\x83<TITLE>\x83NOTFIND</TITLE>");
        }
        if (round % 3 == 0)
            bytes.prepend(round % 2 ? "<META CHARSET=\"UTF-8\">" : "<meta charset=utf-8>");
        if (round % 7 == 0)
            bytes.prepend("<HEAD><META content=\"text/html; ChArSeT=Shift_JIS\"></HEAD>");
        if (round % 11 == 0)
            bytes.prepend(round % 22 ? "\xEF\xBB\xBF" : "\xEF\xBB\xBF\xEF\xBB\xBF");
        const QByteArray expected = pf::decodeTextFile(bytes).text.toUtf8();
        ASSERT_EQ(pageTextUtf8(bytes), expected) << bytes.toHex().constData();
        // The text kept for searching reads as the page does.
        const PageFacts facts = digestPage(bytes, u"x.html"_s);
        const QString decoded = pf::decodeTextFile(bytes).text;
        const bool lower = decoded.contains(u"<title>"_s);
        const qsizetype open = decoded.indexOf(lower ? u"<title>"_s : u"<TITLE>"_s);
        const qsizetype close = decoded.indexOf(lower ? u"</title>"_s : u"</TITLE>"_s);
        ASSERT_EQ(facts.title,
                  open >= 0 && close - open > 7 ? decoded.mid(open + 7, close - open - 7) : u"x"_s)
            << bytes.toHex().constData();
        ASSERT_EQ(facts.searchable, !decoded.contains(u"NOTFIND"_s)) << bytes.toHex().constData();
        const auto form =
            facts.form == TextForm::ShiftJis ? pf::TextEncoding::ShiftJis : pf::TextEncoding::Utf8;
        ASSERT_EQ(pf::decodeText(facts.text, form).toUtf8(), expected) << bytes.toHex().constData();
        ASSERT_EQ(facts.form == TextForm::ShiftJis,
                  pf::detectEncoding(bytes) == pf::TextEncoding::ShiftJis)
            << bytes.toHex().constData();
    }
    for (const QString &text : {u"<title>植物の観察</title>ｱｲｳ①㈱～"_s, u"plain ascii"_s}) {
        for (auto enc :
             {pf::TextEncoding::ShiftJis, pf::TextEncoding::Utf8, pf::TextEncoding::Utf8Bom}) {
            const QByteArray bytes = pf::encodeText(text, enc);
            EXPECT_EQ(pageTextUtf8(bytes), pf::decodeTextFile(bytes).text.toUtf8());
        }
    }
    // Declared UTF-8 that is not: the decoder's replacement rule.
    const QByteArray broken = "<meta charset=utf-8>caf\xE9";
    EXPECT_EQ(pageTextUtf8(broken), pf::decodeTextFile(broken).text.toUtf8());
}

// UTF-8 as its definition reads: each sequence decoded to its code point, which must be
// in the range its length allows, no surrogate and at most U+10FFFF.
bool strictUtf8(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes[i]);
        const int n = c < 0x80             ? 0
                      : (c & 0xE0) == 0xC0 ? 1
                      : (c & 0xF0) == 0xE0 ? 2
                      : (c & 0xF8) == 0xF0 ? 3
                                           : -1;
        if (n < 0 || i + n >= bytes.size())
            return false;
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) {
            const uchar t = uchar(bytes[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// Undeclared pages are UTF-8 exactly when they are by definition, at the edges of the
// sequences (overlong forms, surrogates, past U+10FFFF, cut short) too.
TEST(PageBytes, Utf8AsThePlatformTellsIt)
{
    const uchar leads[] = {0x41, 0x7F, 0x80, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1,
                           0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
    const uchar trails[] = {0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0};
    QRandomGenerator rng(5);
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes(int(rng.bounded(40)), 'x');
        for (int i = 0, n = 1 + int(rng.bounded(3)); i < n; ++i) {
            bytes.append(char(leads[rng.bounded(int(std::size(leads)))]));
            for (int k = 0, m = int(rng.bounded(4)); k < m; ++k)
                bytes.append(char(trails[rng.bounded(int(std::size(trails)))]));
        }
        const bool expected = strictUtf8(bytes);
        ASSERT_EQ(digestPage(bytes, u"x.html"_s).form == TextForm::Utf8, expected)
            << bytes.toHex().constData();
        ASSERT_EQ(pf::isValidUtf8(bytes), expected) << bytes.toHex().constData();
    }
}

TEST(PageBytes, FoldingTouchesAsciiLettersOnly)
{
    QByteArray text = u"Apple ａｂｃ Ä ß 植物"_s.toUtf8();
    foldAsciiUpper(text);
    EXPECT_EQ(QString::fromUtf8(text), u"APPLE ａｂｃ Ä ß 植物"_s);
    EXPECT_EQ(foldedWord(u"ApPle"), "APPLE");
    EXPECT_TRUE(foldedWord(QString(QChar(0xD800))).isEmpty());
    EXPECT_TRUE(WordMatcher(QString(QChar(0xD800))).isImpossible());
    EXPECT_FALSE(WordMatcher(u"a"_s).foundIn(QByteArrayView(), TextForm::Utf8));
}

// Whether a page holds a word, by the rule itself: its decoded text contains the word,
// ASCII letters upper-cased on both sides.
bool holdsByDecoding(const QByteArray &page, const QString &word)
{
    return pf::asciiUpper(pf::decodeTextFile(page).text).contains(pf::asciiUpper(word));
}

bool holdsByMatcher(const QByteArray &page, const QString &word)
{
    const PageFacts facts = digestPage(page, u"x.html"_s);
    return WordMatcher(word).foundIn(facts.text, facts.form);
}

// The undecoded search must answer exactly as the decoded text does.
TEST(WordMatcher, ShiftJisAndUtf8PagesAsTheirDecodedText)
{
    const QByteArray sjis = "<meta charset=Shift_JIS>";
    const QByteArray utf8 = "<meta charset=utf-8>";
    struct Case
    {
        QByteArray page;
        QString word;
        bool found;
    } cases[] = {
        {sjis + "Apple pie", u"aPPLE"_s, true},
        {sjis + "Apple pie", u"ｐｉｅ"_s, false},
        // Second bytes that look like ASCII: ア is 83 41 ("A"), ヂ 83 61 ("a"), ソ 83 5C.
        // (Undeclared, as the charset names letters; these bytes are not UTF-8.)
        {"\x83\x41", u"A"_s, false},
        {"\x83\x41\x41", u"A"_s, true},
        {"\x83\x61", u"a"_s, false},
        {"\x83\x61", u"A"_s, false},
        {"\x83\x61", u"ア"_s, false}, // case must not join 61 and 41
        {"\x83\x41", u"ア"_s, true},
        {"\x83\x5C", u"\\"_s, false},
        {sjis + "\x95\x5C\x83\x5C", u"表ソ"_s, true},
        // Half-width katakana are one byte, which is also a second byte of kanji: 桶 is 89 B1.
        {sjis + "\xB1\xB2", u"ｲ"_s, true},
        {sjis + "\x89\xB1", u"ｱ"_s, false},
        // 日本 is 93 FA 96 7B; FA 96 is 坙 when read from its second byte.
        {sjis + "\x93\xFA\x96\x7B", u"坙"_s, false},
        {sjis + "\xFA\x96", u"坙"_s, true},
        // ⅰ in both the NEC and the IBM rows.
        {sjis + "\xEE\xEF", u"ⅰ"_s, true},
        {sjis + "\xFA\x40", u"ⅰ"_s, true},
        // A character reference is text as written; a character Shift_JIS lacks is never there.
        {sjis + "&#26893;", u"植"_s, false},
        {sjis + "&#26893;", u"&#26893;"_s, true},
        {sjis + "&#128512;", u"😀"_s, false},
        {utf8 + "\xF0\x9F\x98\x80", u"😀"_s, true},
        // Bad bytes read as replacement characters.
        {sjis + "a\xFF"
                "b",
         u"a\uFFFDb"_s, true},
        {utf8 + "caf\xE9!", u"caf\uFFFD!"_s, true},
        {utf8 + "caf\xE9!", u"caf"_s, true},
        {utf8 + "\xE6\xA4\x8D\xE7\x89\xA9 Apple", u"植物 aPPLE"_s, true},
        {"\xEF\xBB\xBF" + utf8 + "x", u"\uFEFF"_s, false},
        // One byte order mark is the file's; a second is text.
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", u"\uFEFFx"_s, true},
        {"\xEF\xBB\xBF\xEF\xBB\xBF\xFFx", u"\uFEFF"_s, true},
        // U+0000 is a character of the page like any other.
        {sjis + QByteArray("a\0\x83\x41", 4), u"a"_s + QChar(0) + u"ア"_s, true},
        {QByteArray("\0\x83\x41", 3), QString(QChar(0)), true},
        {utf8 + QByteArray("a\0b", 3), u"A"_s + QChar(0), true},
        {sjis + "a", QString(QChar(0)), false},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(holdsByDecoding(c.page, c.word), c.found) << c.page.toHex().constData();
        EXPECT_EQ(holdsByMatcher(c.page, c.word), c.found)
            << c.page.toHex().constData() << " " << qPrintable(c.word);
    }

    // Random pages, mostly Shift_JIS lead and trail bytes, some stray bytes, and words cut
    // from their decoded text with the case of ASCII letters changed, or made up.
    QRandomGenerator rng(11);
    const QString pool = u"aAzZ\\|~ アヂソ表ｱｲ桶坙ⅰ植物\uFFFD\uFEFF"_s + QChar(0);
    for (int round = 0; round < 3000; ++round) {
        QByteArray page = round % 4 == 0 ? utf8 : round % 4 == 1 ? sjis : QByteArray();
        const int n = 1 + int(rng.bounded(40));
        for (int i = 0; i < n; ++i) {
            const quint32 pick = rng.bounded(5);
            page.append(char(pick == 0   ? 0x20 + rng.bounded(0x60)
                             : pick == 1 ? 0x81 + rng.bounded(0x1F)
                             : pick == 2 ? 0x40 + rng.bounded(0xBD)
                             : pick == 3 ? 0xA1 + rng.bounded(0x3F)
                                         : rng.bounded(256)));
        }
        if (round % 4 == 0)
            page.append(u"植物ｱ"_s.toUtf8());
        if (round % 6 == 0)
            page.append('\0');
        if (round % 10 == 0)
            page.prepend(round % 20 ? "\xEF\xBB\xBF" : "\xEF\xBB\xBF\xEF\xBB\xBF");
        const QString text = pf::decodeTextFile(page).text;
        QString word;
        if (rng.bounded(3) != 0 && !text.isEmpty()) {
            const qsizetype from = rng.bounded(text.size());
            word = text.mid(from, 1 + rng.bounded(4));
        } else {
            for (int i = 0, len = 1 + int(rng.bounded(3)); i < len; ++i)
                word.append(pool.at(rng.bounded(pool.size())));
        }
        for (QChar &ch : word)
            if (ch.unicode() < 0x80 && ch.isLetter() && rng.bounded(2))
                ch = ch.isUpper() ? ch.toLower() : ch.toUpper();
        ASSERT_EQ(holdsByMatcher(page, word), holdsByDecoding(page, word))
            << page.toHex().constData() << " " << word.toUtf8().toHex().constData();
    }
}

TEST(PageBytes, SortKeyIsShiftJisOrderWithoutAsciiCase)
{
    // 漢 comes before 阿 in Unicode but after it in Shift_JIS.
    EXPECT_LT(titleSortKey(u"阿"), titleSortKey(u"漢"));
    EXPECT_EQ(titleSortKey(u"apple"), titleSortKey(u"APPLE"));
    EXPECT_LT(titleSortKey(u"apple"), titleSortKey(u"_apple")); // "A" < "_" once upper-cased
    EXPECT_LT(titleSortKey(u"あ"), titleSortKey(u"ｱ"));
}

} // namespace
