// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sjistext.h"
#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::platform;

namespace {

struct DetectCase
{
    const char *name;
    QByteArray bytes;
    TextEncoding expected;
};

TEST(TextCodec, DetectsEncodingByBomThenCharsetThenValidity)
{
    // The same text in both encodings, so that bytes and declaration can be made to disagree. 日 is
    // 93 FA in Shift_JIS, and 93 cannot start a UTF-8 sequence, so these bytes fail the validity
    // check when nothing is declared.
    const QByteArray sjis = encodeText(u"<P>日本語</P>"_s, TextEncoding::ShiftJis);
    const QByteArray utf8 = u"<P>日本語</P>"_s.toUtf8();
    const DetectCase cases[] = {
        {"bom", "\xEF\xBB\xBF<P>x</P>", TextEncoding::Utf8Bom},
        {"meta sjis over valid utf8",
         "<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">" + utf8,
         TextEncoding::ShiftJis},
        {"meta utf8", "<head><meta charset=\"utf-8\"></head>" + sjis, TextEncoding::Utf8},
        {"charset in body is no declaration",
         "<head></head><body>charset=utf-8 " + sjis + "</body>", TextEncoding::ShiftJis},
        {"charset in the title is no declaration",
         "<TITLE>&lt;/HEADcharset=utf8 " + sjis + "</TITLE>", TextEncoding::ShiftJis},
        {"valid utf8", utf8, TextEncoding::Utf8},
        {"ascii", "<P>abc</P>", TextEncoding::Utf8},
        {"shift_jis bytes", sjis, TextEncoding::ShiftJis},
    };
    for (const auto &c : cases)
        EXPECT_EQ(detectEncoding(c.bytes), c.expected) << c.name;
}

// The page reader decodes UTF-8 itself: what it makes of the bytes must be what Qt's
// decoder makes of them, the file's encoding as detectEncoding says, and malformed bytes
// flagged.
TEST(TextCodec, UndeclaredUtf8DecodesAsQtsDecoderAndFlagsMalformedBytes)
{
    const QByteArray longAscii = QByteArray("<P>") + QByteArray(40, 'a') + "</P>";
    const QByteArray japanese = u"<P>日本語のページ ｱｲｳ 😀 αβγ</P>"_s.toUtf8();
    const QByteArray cases[] = {
        longAscii,
        japanese + longAscii + japanese,
        QByteArray(15, 'x') + "æ¥" + QByteArray(17, 'y'), // a sequence across blocks
        "xï»¿y",                                              // a byte order mark inside is text
        "",
        "æ",                                          // cut short at the end
        QByteArray(20, 'a') + "Ã" + QByteArray(20, 'b'), // a lead byte before ASCII
        "À¯",                                            // overlong
        "í ",                                        // a surrogate
        "ô",                                      // past U+10FFFF
        japanese + "ÿ",
    };
    for (const QByteArray &bytes : cases) {
        const TextFile file = decodeTextFile(bytes);
        // Text is compared with Qt's UTF-8 reading only for valid bytes: undeclared malformed ones
        // may be detected as another encoding.
        const bool valid = isValidUtf8(bytes);
        EXPECT_EQ(file.encoding, detectEncoding(bytes)) << bytes.toHex().constData();
        if (valid) {
            EXPECT_EQ(file.text, QString::fromUtf8(bytes)) << bytes.toHex().constData();
            EXPECT_FALSE(file.hadDecodeErrors);
        }
        // Declared UTF-8, the bytes are read as UTF-8 whatever they hold.
        bool errors = false;
        const QString declared = decodeText(bytes, TextEncoding::Utf8, &errors);
        // Stateless turns a sequence cut off at the end into a replacement instead of holding it
        // for a next call; ConvertInitialBom keeps a leading byte order mark as a character.
        QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInitialBom);
        EXPECT_EQ(declared, QString(qt.decode(bytes))) << bytes.toHex().constData();
        EXPECT_EQ(errors, !valid) << bytes.toHex().constData();
    }
}

TEST(TextCodec, UnchangedPagesRoundTripByteForByte)
{
    // The line ends are CR LF already, since encodeText would turn a bare \n into \r\n and the
    // decoded text would then differ. With no charset declared, the Japanese characters are what
    // tells Shift_JIS from UTF-8.
    const QString text =
        u"<HTML>\r\n<TITLE>\"pic.jpg\"植物#葉と花?ヒント ｶﾀｶﾅ ①～</TITLE>\r\n</HTML>\r\n"_s;
    for (TextEncoding enc : {TextEncoding::ShiftJis, TextEncoding::Utf8, TextEncoding::Utf8Bom}) {
        const QByteArray bytes = encodeText(text, enc);
        const TextFile file = decodeTextFile(bytes);
        EXPECT_EQ(file.encoding, enc);
        EXPECT_FALSE(file.hadDecodeErrors);
        EXPECT_EQ(file.text, text);
        EXPECT_EQ(encodeText(file.text, file.encoding), bytes);
    }
}

TEST(TextCodec, CharacterShiftJisLacksBecomesReference)
{
    // 😀 is two UTF-16 units but must give one reference, 0x1F600 = 128512; 한 is 0xD55C = 54620.
    const QByteArray bytes = encodeText(u"a😀b한c"_s, TextEncoding::ShiftJis);
    EXPECT_EQ(bytes, QByteArray("a&#128512;b&#54620;c"));
}

TEST(TextCodec, LineEndsAreWrittenAsCrLf)
{
    // A bare \n gains a \r, while the \r\n after b must not become \r\r\n.
    EXPECT_EQ(encodeText(u"a\nb\r\nc\n"_s, TextEncoding::Utf8), QByteArray("a\r\nb\r\nc\r\n"));
}

// Written as lines, every line end is CR LF and the last line is ended; Shift_JIS makes them
// on the way, UTF-8 from the lines made first, with the same outcome.
TEST(TextCodec, TextAsLinesEndsEveryLineWithCrLf)
{
    const std::pair<QString, QString> cases[] = {
        {u""_s, u""_s},
        {u"a"_s, u"a\r\n"_s},
        {u"a\r"_s, u"a\r\n"_s},
        {u"植\r\n物\r"_s, u"植\r\n物\r\n"_s},
        {u"\n\r\n\r\r\nz"_s, u"\r\n\r\n\r\n\r\nz\r\n"_s},
        {u"a\r\n\r\n"_s, u"a\r\n\r\n"_s},
    };
    for (const auto &[text, lines] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(asLines(text), lines);
        EXPECT_EQ(encodeLines(text, TextEncoding::ShiftJis),
                  encodeText(lines, TextEncoding::ShiftJis));
        EXPECT_EQ(encodeLines(text, TextEncoding::Utf8Bom), "\xEF\xBB\xBF" + lines.toUtf8());
    }
}

TEST(TextCodec, InvalidShiftJisDecodesWithReplacementsNotACrash)
{
    // 0x81 alone at the end, and 0xFF which is never a Shift_JIS byte.
    bool errors = false;
    // The literal is split because c is a hex digit and would be taken into the \xFF escape. Each
    // bad byte gives one U+FFFD, and the c between them survives.
    const QString text = decodeText("ab\xFF"
                                    "c\x81",
                                    TextEncoding::ShiftJis, &errors);
    EXPECT_TRUE(errors);
    EXPECT_EQ(text, u"ab\uFFFDc\uFFFD"_s);

    // Declared UTF-8 that is not: reported, so nothing rewrites the page and loses bytes.
    for (const QByteArray &bad : {QByteArray("<meta charset=utf-8>caf\xE9"),
                                  QByteArray("<meta charset=utf-8>\xF1\x7F\x7F")}) {
        // The declaration holds even though the bytes are malformed: no fallback to Shift_JIS,
        // only the error flag.
        const TextFile file = decodeTextFile(bad);
        EXPECT_EQ(file.encoding, TextEncoding::Utf8);
        EXPECT_TRUE(file.hadDecodeErrors) << bad.toHex().constData();
    }
}

TEST(TextCodec, WriteIsAtomicAndReadBackKeepsEncoding)
{
    QTemporaryDir dir;
    // The file exists beforehand, so the write has to replace old content.
    const QString path = norvix::test::writeFile(dir.path(), u"p.htm"_s, "old");
    QString error;
    ASSERT_TRUE(writeTextFile(path, u"新しい\n"_s, TextEncoding::ShiftJis, &error))
        << error.toStdString();
    const auto file = readTextFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->encoding, TextEncoding::ShiftJis);
    // Reading does not turn line ends back: the \n written as \r\n stays \r\n in the text.
    EXPECT_EQ(file->text, u"新しい\r\n"_s);

    // A folder that does not exist: nothing written, a message, no crash.
    EXPECT_FALSE(
        writeTextFile(dir.filePath(u"missing/p.htm"_s), u"x"_s, TextEncoding::Utf8, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(readTextFile(dir.filePath(u"none.htm"_s), &error));
}

TEST(SjisText, WidthsAndCuts)
{
    EXPECT_EQ(sjisWidth(u"abc"), 3);
    EXPECT_EQ(sjisWidth(u"ｱｲｳ"), 3);
    EXPECT_EQ(sjisWidth(u"日本"), 4);
    // 日本 takes 4 columns and 語 would make 6, so a cut at 5 stops short rather than splitting a
    // character.
    EXPECT_EQ(leftBySjisWidth(u"日本語", 5), u"日本"_s);
    EXPECT_EQ(leftBySjisWidth(u"a日本", 2), u"a"_s);
    EXPECT_EQ(leftBySjisWidth(u"ab", 20), u"ab"_s);
}

TEST(SjisText, OnlyAsciiLettersChangeCase)
{
    // Full-width ｚ and accented é have upper-case forms in Unicode but must stay as they are.
    EXPECT_EQ(asciiUpper(u"abcｚé日"), u"ABCｚé日"_s);
    EXPECT_EQ(asciiLower(u"ABCＺ"), u"abcＺ"_s);
    EXPECT_EQ(asciiIndexOf(u"x<Title>y", u"<TITLE>"), 1);
    EXPECT_EQ(asciiIndexOf(u"ｔitle", u"TITLE"), -1);
}

} // namespace
