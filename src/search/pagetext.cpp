#include "search/pagetext.h"

#include "platform/textcodec.h"

#include <array>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <vector>

namespace pf = norvix::platform;

namespace norvix::search {

namespace {

constexpr int kInvalid = -1;

// The CP932 mapping of glibc, taken once into tables, so that decoding a page costs a
// table look-up per character instead of an iconv call chain. The tables are made with
// the same converter the platform codec uses, so both give the same characters,
// replacement characters for bad bytes included.
class ShiftJisTables
{
public:
    ShiftJisTables()
    {
        single.fill(kInvalid);
        pair.assign(256 * 256, kInvalid);
        encoded.assign(0x10000, {});
        iconv_t dec = iconv_open("UTF-16LE", "CP932");
        iconv_t enc = iconv_open("CP932", "UTF-16LE");
        if (dec == reinterpret_cast<iconv_t>(-1) || enc == reinterpret_cast<iconv_t>(-1))
            return;
        for (int b = 0; b < 256; ++b) {
            const char in[1] = {char(b)};
            single[b] = decodeOne(dec, in, 1);
        }
        for (int lead = 0; lead < 256; ++lead) {
            if (single[lead] != kInvalid)
                continue;
            for (int trail = 0; trail < 256; ++trail) {
                const char in[2] = {char(lead), char(trail)};
                pair[lead * 256 + trail] = decodeOne(dec, in, 2);
            }
        }
        for (int c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const char16_t u = char16_t(c);
            char *in = reinterpret_cast<char *>(const_cast<char16_t *>(&u));
            size_t inLeft = 2;
            char out[8];
            char *o = out;
            size_t oLeft = sizeof out;
            if (iconv(enc, &in, &inLeft, &o, &oLeft) != size_t(-1) && inLeft == 0)
                encoded[c] = QByteArray(out, o - out);
            iconv(enc, nullptr, nullptr, nullptr, nullptr);
        }
        iconv_close(dec);
        iconv_close(enc);
        asciiIdentity = true;
        for (int b = 0; b < 0x80; ++b)
            asciiIdentity = asciiIdentity && single[b] == b;
    }

    std::array<int, 256> single{};
    std::vector<int> pair;
    std::vector<QByteArray> encoded;
    bool asciiIdentity = false;

private:
    // The one UTF-16 unit that exactly len bytes decode to, or kInvalid.
    static int decodeOne(iconv_t cd, const char *bytes, size_t len)
    {
        char *in = const_cast<char *>(bytes);
        size_t inLeft = len;
        char16_t out[4];
        char *o = reinterpret_cast<char *>(out);
        size_t oLeft = sizeof out;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (r == size_t(-1) || inLeft != 0 || sizeof out - oLeft != 2)
            return kInvalid;
        return out[0];
    }
};

const ShiftJisTables &tables()
{
    static const ShiftJisTables t;
    return t;
}

inline char *putUtf8(char *o, char32_t c)
{
    if (c < 0x80) {
        *o++ = char(c);
    } else if (c < 0x800) {
        *o++ = char(0xC0 | (c >> 6));
        *o++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = char(0xE0 | (c >> 12));
        *o++ = char(0x80 | ((c >> 6) & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    } else {
        *o++ = char(0xF0 | (c >> 18));
        *o++ = char(0x80 | ((c >> 12) & 0x3F));
        *o++ = char(0x80 | ((c >> 6) & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    }
    return o;
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

QByteArray shiftJisToUtf8(QByteArrayView bytes)
{
    const ShiftJisTables &t = tables();
    if (t.pair.empty() || (t.asciiIdentity && isAscii(bytes)))
        return t.pair.empty() ? pf::decodeText(bytes, pf::TextEncoding::ShiftJis).toUtf8()
                              : bytes.toByteArray();
    // Every byte gives at most three UTF-8 bytes (a half-width katakana or U+FFFD).
    QByteArray out(bytes.size() * 3, Qt::Uninitialized);
    char *o = out.data();
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const int s = t.single[*p];
        if (s != kInvalid) {
            o = putUtf8(o, char32_t(s));
            ++p;
            continue;
        }
        if (p + 1 < end) {
            const int d = t.pair[*p * 256 + p[1]];
            if (d != kInvalid) {
                o = putUtf8(o, char32_t(d));
                p += 2;
                continue;
            }
        }
        o = putUtf8(o, 0xFFFD);
        ++p;
    }
    out.truncate(o - out.data());
    out.squeeze();
    return out;
}

} // namespace

QByteArray pageTextUtf8(QByteArrayView bytes)
{
    switch (pf::detectEncoding(bytes)) {
    case pf::TextEncoding::Utf8Bom:
        bytes = bytes.sliced(3);
        [[fallthrough]];
    case pf::TextEncoding::Utf8:
        if (pf::isValidUtf8(bytes))
            return bytes.toByteArray();
        // A page that declares UTF-8 but is not: the decoder's replacement rule decides.
        return pf::decodeText(bytes, pf::TextEncoding::Utf8).toUtf8();
    case pf::TextEncoding::ShiftJis:
        return shiftJisToUtf8(bytes);
    }
    return {};
}

void foldAsciiUpper(QByteArray &utf8)
{
    char *p = utf8.data();
    char *end = p + utf8.size();
    for (; p < end; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = char(*p - 32);
}

QByteArray foldedWord(QStringView word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i].isHighSurrogate() && i + 1 < word.size() && word[i + 1].isLowSurrogate())
            ++i;
        else if (word[i].isSurrogate())
            return {};
    }
    QByteArray utf8 = word.toUtf8();
    foldAsciiUpper(utf8);
    return utf8;
}

bool containsBytes(QByteArrayView haystack, QByteArrayView needle)
{
    if (needle.isEmpty())
        return true;
    return memmem(haystack.data(), size_t(haystack.size()), needle.data(), size_t(needle.size()))
           != nullptr;
}

QByteArray titleSortKey(QStringView title)
{
    const ShiftJisTables &t = tables();
    QByteArray key;
    key.reserve(title.size() * 2);
    for (qsizetype i = 0; i < title.size(); ++i) {
        const char16_t c = title[i].unicode();
        if (c < 0x80) {
            key.append(char(c >= 'a' && c <= 'z' ? c - 32 : c));
            continue;
        }
        char32_t cp = c;
        if (title[i].isHighSurrogate() && i + 1 < title.size() && title[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(title[i], title[i + 1]);
            ++i;
        }
        const QByteArray sjis = cp < 0x10000 && !t.encoded.empty() ? t.encoded[cp] : QByteArray();
        if (sjis.isEmpty())
            key.append("&#" + QByteArray::number(uint(cp)) + ';');
        else
            key.append(sjis);
    }
    return key;
}

} // namespace norvix::search
