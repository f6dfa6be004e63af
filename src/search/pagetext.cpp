#include "search/pagetext.h"

#include "navigation/pagetitle.h"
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
        pairUtf8.assign(256 * 256, 0);
        for (int b = 0; b < 256; ++b) {
            singleUtf8[b] = single[b] == kInvalid ? 0 : packed(char32_t(single[b]));
            const int up = single[b] >= 'a' && single[b] <= 'z' ? single[b] - 32 : single[b];
            singleFoldedUtf8[b] = single[b] == kInvalid ? 0 : packed(char32_t(up));
        }
        for (int i = 0; i < 256 * 256; ++i)
            pairUtf8[size_t(i)] = pair[size_t(i)] == kInvalid ? 0 : packed(char32_t(pair[size_t(i)]));
        replacementUtf8 = packed(0xFFFD);
    }

    std::array<int, 256> single{};
    std::vector<int> pair;
    std::vector<QByteArray> encoded;
    bool asciiIdentity = false;
    // The UTF-8 bytes of each character, length in the top byte; 0 for none.
    std::array<quint32, 256> singleUtf8{};
    std::array<quint32, 256> singleFoldedUtf8{};
    std::vector<quint32> pairUtf8;
    quint32 replacementUtf8 = 0;

private:
    static quint32 packed(char32_t c)
    {
        char buf[4] = {};
        const int n = int(putUtf8Raw(buf, c) - buf);
        quint32 v = 0;
        std::memcpy(&v, buf, 3);
        return v | (quint32(n) << 24);
    }
    static char *putUtf8Raw(char *o, char32_t c)
    {
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
        return o;
    }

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

// Shift_JIS to UTF-8 through the tables; folded upper-cases ASCII letters on the way.
QByteArray shiftJisToUtf8(QByteArrayView bytes, bool folded)
{
    const ShiftJisTables &t = tables();
    if (t.pair.empty()) {
        QByteArray text = pf::decodeText(bytes, pf::TextEncoding::ShiftJis).toUtf8();
        if (folded)
            foldAsciiUpper(text);
        return text;
    }
    const std::array<quint32, 256> &single = folded ? t.singleFoldedUtf8 : t.singleUtf8;
    // Every byte gives at most three UTF-8 bytes (a half-width katakana or U+FFFD); one
    // more lets each character be stored as four bytes.
    thread_local std::vector<char> scratch;
    scratch.resize(size_t(bytes.size()) * 3 + 4);
    char *o = scratch.data();
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        quint32 u = single[*p];
        if (u != 0) {
            ++p;
        } else if (p + 1 < end && (u = t.pairUtf8[size_t(*p) * 256 + p[1]]) != 0) {
            p += 2;
        } else {
            u = t.replacementUtf8;
            ++p;
        }
        std::memcpy(o, &u, 4);
        o += u >> 24;
    }
    return QByteArray(scratch.data(), o - scratch.data());
}

qsizetype findIn(QByteArrayView text, const char *what)
{
    return text.indexOf(QByteArrayView(what));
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
        return shiftJisToUtf8(bytes, false);
    }
    return {};
}

PageDigest digestPage(QByteArray bytes, const QString &fileName)
{
    PageDigest digest;
    pf::TextEncoding encoding = pf::detectEncoding(bytes);
    if (encoding == pf::TextEncoding::Utf8Bom)
        bytes.remove(0, 3);
    if (encoding != pf::TextEncoding::ShiftJis && !pf::isValidUtf8(bytes)) {
        // Declared UTF-8 that is not: the decoder's replacement rule decides.
        bytes = pf::decodeText(bytes, pf::TextEncoding::Utf8).toUtf8();
    }
    const bool sjis = encoding == pf::TextEncoding::ShiftJis;

    // Markers are found in the undecoded bytes: in Shift_JIS "<" is never the second byte
    // of a character, so a match that starts with it is a real one, and the text between
    // two markers decodes alone as it does in the whole. "NOTFIND" can start on a second
    // byte, so a match there is checked on the decoded text.
    qsizetype open = findIn(bytes, "<title>");
    qsizetype close;
    if (open >= 0) {
        close = findIn(bytes, "</title>");
    } else {
        open = findIn(bytes, "<TITLE>");
        close = findIn(bytes, "</TITLE>");
    }
    if (open >= 0 && close >= 0 && close - open > 7) {
        const QByteArrayView inner = QByteArrayView(bytes).sliced(open + 7, close - open - 7);
        digest.title = QString::fromUtf8(sjis ? shiftJisToUtf8(inner, false) : inner.toByteArray());
    } else {
        digest.title = navigation::titleFromFileName(fileName);
    }
    if (bytes.contains("NOTFIND"))
        digest.searchable = sjis ? !shiftJisToUtf8(bytes, false).contains("NOTFIND") : false;

    if (sjis) {
        digest.folded = shiftJisToUtf8(bytes, true);
    } else {
        foldAsciiUpper(bytes);
        digest.folded = std::move(bytes);
    }
    return digest;
}

void foldAsciiUpper(QByteArray &utf8)
{
    // Branch-free so that the compiler can do many bytes at a time.
    auto *p = reinterpret_cast<uchar *>(utf8.data());
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n; ++i)
        p[i] = uchar(p[i] - (uchar(p[i] - 'a') < 26 ? 32 : 0));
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
