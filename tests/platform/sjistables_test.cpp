// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sjistables.h"
#include "platform/textcodec.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace pf = norvix::platform;

namespace {

// The system converter read as a stream: a byte it refuses (or a lead byte cut off at the
// end) becomes one replacement character and reading goes on after it.
QString systemDecode(QByteArrayView bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::u16string out(size_t(bytes.size()) + 4, u'\0');
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *o = reinterpret_cast<char *>(out.data());
    size_t oLeft = out.size() * 2;
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &o, &oLeft) == size_t(-1)) {
        const char16_t repl = 0xFFFD;
        std::memcpy(o, &repl, 2);
        o += 2;
        oLeft -= 2;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    out.resize((out.size() * 2 - oLeft) / 2);
    return QString::fromStdU16String(out);
}

// The system converter's bytes for one BMP character; empty when it has none.
QByteArray systemEncode(iconv_t cd, char16_t c)
{
    char *in = reinterpret_cast<char *>(&c);
    size_t inLeft = 2;
    char buf[8];
    char *o = buf;
    size_t oLeft = sizeof buf;
    const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return r == size_t(-1) ? QByteArray() : QByteArray(buf, o - buf);
}

// The tables must read every byte and every byte pair as the system converter does, and
// whole streams of good and bad bytes too, or pages would change when opened and saved.
TEST(ShiftJisTables, DecodeAsTheSystemConverter)
{
    ASSERT_TRUE(pf::ShiftJisTables::get().isLoaded());
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            const QByteArrayView bytes(pair, 2);
            ASSERT_EQ(pf::shiftJisToText(bytes), systemDecode(bytes)) << lead << ' ' << trail;
        }
        const char one = char(lead);
        ASSERT_EQ(pf::shiftJisToText(QByteArrayView(&one, 1)),
                  systemDecode(QByteArrayView(&one, 1)))
            << lead;
    }
    QRandomGenerator rng(11);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        for (int i = 0, n = int(rng.bounded(64)); i < n; ++i) {
            const quint32 pick = rng.bounded(4);
            bytes.append(char(pick == 0   ? rng.bounded(0x80)
                              : pick == 1 ? 0x81 + rng.bounded(0x1F)
                              : pick == 2 ? 0x40 + rng.bounded(0xBD)
                                          : rng.bounded(256)));
        }
        const QString expected = systemDecode(bytes);
        bool errors = false;
        ASSERT_EQ(pf::shiftJisToText(bytes, &errors), expected) << bytes.toHex().constData();
        ASSERT_EQ(errors, expected.contains(QChar(0xFFFD))) << bytes.toHex().constData();
        ASSERT_EQ(pf::shiftJisToUtf8(bytes), expected.toUtf8()) << bytes.toHex().constData();
        ASSERT_EQ(pf::decodeText(bytes, pf::TextEncoding::ShiftJis), expected);
    }
    EXPECT_EQ(pf::shiftJisToUtf8("ab\x82\xa0z", true), "AB\xE3\x81\x82Z");
}

TEST(ShiftJisTables, EncodeAsTheSystemConverter)
{
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QChar ch{char16_t(c)};
        const QByteArray expected = systemEncode(cd, char16_t(c));
        ASSERT_EQ(pf::textToShiftJis(QStringView(&ch, 1)),
                  expected.isEmpty() ? "&#" + QByteArray::number(c) + ';' : expected)
            << c;
    }
    iconv_close(cd);
    // Beyond the BMP and lone surrogates: references, as a page must keep them.
    EXPECT_EQ(pf::textToShiftJis(u"a\U0001F600b"), "a&#128512;b");
    EXPECT_EQ(pf::textToShiftJis(QString(QChar(0xD800)) + u'x'), "&#65533;x");
    // A text of references only needs far more than two bytes a unit.
    EXPECT_EQ(pf::textToShiftJis(QStringLiteral(u"\U0001F600").repeated(3000) +
                                 QString(QChar(0xD800)).repeated(3000)),
              QByteArray("&#128512;").repeated(3000) + QByteArray("&#65533;").repeated(3000));
    EXPECT_EQ(pf::encodeText(u"植物\n", pf::TextEncoding::ShiftJis), "\x90\x41\x95\xa8\r\n");
}

} // namespace
