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
        encoded.assign(0x10000, 0);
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
            if (iconv(enc, &in, &inLeft, &o, &oLeft) != size_t(-1) && inLeft == 0) {
                if (o - out == 1)
                    encoded[c] = quint32(uchar(out[0])) | (1u << 24);
                else if (o - out == 2)
                    encoded[c] = quint32(uchar(out[0])) | (quint32(uchar(out[1])) << 8) | (2u << 24);
            }
            iconv(enc, nullptr, nullptr, nullptr, nullptr);
        }
        iconv_close(dec);
        iconv_close(enc);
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
    // The Shift_JIS bytes of each BMP character, length in the top byte; 0 for none.
    std::vector<quint32> encoded;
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

// Shift_JIS to UTF-8 through the tables, into out (room for 3 * size + 4 bytes); folded
// upper-cases ASCII letters on the way. Returns the end of what was written.
char *shiftJisToUtf8Into(QByteArrayView bytes, bool folded, char *o)
{
    const ShiftJisTables &t = tables();
    const std::array<quint32, 256> &single = folded ? t.singleFoldedUtf8 : t.singleUtf8;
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
    return o;
}

QByteArray shiftJisToUtf8(QByteArrayView bytes, bool folded)
{
    if (tables().pair.empty()) {
        QByteArray text = pf::decodeText(bytes, pf::TextEncoding::ShiftJis).toUtf8();
        if (folded)
            foldAsciiUpper(text);
        return text;
    }
    thread_local std::vector<char> scratch;
    scratch.resize(size_t(bytes.size()) * 3 + 4);
    const char *end = shiftJisToUtf8Into(bytes, folded, scratch.data());
    return QByteArray(scratch.data(), end - scratch.data());
}

char *copyFolded(QByteArrayView bytes, char *out)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    auto *o = reinterpret_cast<uchar *>(out);
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i)
        o[i] = uchar(p[i] - (uchar(p[i] - 'a') < 26 ? 32 : 0));
    return out + n;
}

qsizetype findIn(QByteArrayView text, const char *what)
{
    const void *at = memmem(text.data(), size_t(text.size()), what, std::strlen(what));
    return at ? static_cast<const char *>(at) - text.data() : -1;
}

// platform::declaredEncoding, asked only when the head names a charset at all (it copies
// the head for every call).
std::optional<pf::TextEncoding> declaredCharset(QByteArrayView bytes)
{
    const qsizetype size = qMin<qsizetype>(bytes.size(), 4096);
    thread_local std::array<char, 4096> lower;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        lower[size_t(i)] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    }
    if (!memmem(lower.data(), size_t(size), "charset", 7))
        return std::nullopt;
    return pf::declaredEncoding(QByteArrayView(lower.data(), size));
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
        return tables().pair.empty() ? pf::decodeText(bytes, pf::TextEncoding::ShiftJis).toUtf8()
                                     : shiftJisToUtf8(bytes, false);
    }
    return {};
}

qsizetype digestPageInto(QByteArrayView bytes, const QString &fileName, char *out,
                         PageFacts *facts)
{
    // The encoding as detectEncoding finds it, testing UTF-8 only once.
    pf::TextEncoding encoding;
    bool checked = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = pf::TextEncoding::Utf8Bom;
        bytes = bytes.sliced(3);
    } else if (const auto declared = declaredCharset(bytes)) {
        encoding = *declared;
    } else {
        checked = pf::isValidUtf8(bytes);
        encoding = checked ? pf::TextEncoding::Utf8 : pf::TextEncoding::ShiftJis;
    }
    const bool sjis = encoding == pf::TextEncoding::ShiftJis && !tables().pair.empty();
    QByteArray converted;
    if (encoding == pf::TextEncoding::ShiftJis && !sjis) {
        converted = pf::decodeText(bytes, encoding).toUtf8();
        bytes = converted;
    } else if (!sjis && !checked && !pf::isValidUtf8(bytes)) {
        // Declared UTF-8 that is not: the decoder's replacement rule decides.
        converted = pf::decodeText(bytes, pf::TextEncoding::Utf8).toUtf8();
        bytes = converted;
    }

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
        const QByteArrayView inner = bytes.sliced(open + 7, close - open - 7);
        facts->title = sjis ? QString::fromUtf8(shiftJisToUtf8(inner, false))
                            : QString::fromUtf8(inner);
    } else {
        facts->title = navigation::titleFromFileName(fileName);
    }
    facts->searchable = true;
    if (findIn(bytes, "NOTFIND") >= 0)
        facts->searchable = sjis ? !shiftJisToUtf8(bytes, false).contains("NOTFIND") : false;

    const char *end = sjis ? shiftJisToUtf8Into(bytes, true, out) : copyFolded(bytes, out);
    return end - out;
}

PageDigest digestPage(QByteArrayView bytes, const QString &fileName)
{
    std::vector<char> out(size_t(bytes.size()) * 3 + 4);
    PageFacts facts;
    const qsizetype n = digestPageInto(bytes, fileName, out.data(), &facts);
    return {QByteArray(out.data(), n), facts.title, facts.searchable};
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

namespace {
// How common a byte is in a folded page, roughly: markup, upper-case English letters by
// their frequency, the lead bytes of kana and kanji, continuation bytes spread over 64 values.
int byteCommonness(uchar b)
{
    static constexpr char kLetters[] = "ETAOINSHRDLCUMWFGYPBVKJXQZ";
    if (b == ' ' || b == '<' || b == '>' || b == '"' || b == '/' || b == '=' || b == '\r'
        || b == '\n')
        return 100;
    if (b >= 'A' && b <= 'Z')
        return 70 - 2 * int(std::strchr(kLetters, b) - kLetters);
    if (b >= '0' && b <= '9')
        return 20;
    if (b == 0xE3)
        return 90;
    if (b >= 0xE4 && b <= 0xE9)
        return 40;
    if (b >= 0x80 && b <= 0xBF)
        return 15;
    return 10;
}
} // namespace

FoldedMatcher::FoldedMatcher(QStringView word) : m_needle(foldedWord(word))
{
    for (qsizetype i = 1; i < m_needle.size(); ++i)
        if (byteCommonness(uchar(m_needle[i])) < byteCommonness(uchar(m_needle[m_rare])))
            m_rare = i;
}

bool FoldedMatcher::foundIn(QByteArrayView text) const
{
    const qsizetype n = m_needle.size();
    if (n == 0 || text.size() < n)
        return false;
    const char *needle = m_needle.constData();
    const char rare = needle[m_rare];
    const char *p = text.data() + m_rare;
    const char *last = text.data() + (text.size() - n) + m_rare; // last place rare may sit
    while (p <= last) {
        const void *hit = std::memchr(p, rare, size_t(last - p + 1));
        if (!hit)
            return false;
        const char *at = static_cast<const char *>(hit);
        if (std::memcmp(at - m_rare, needle, size_t(n)) == 0)
            return true;
        p = at + 1;
    }
    return false;
}

namespace {
void appendShiftJis(QByteArray &out, const ShiftJisTables &t, char32_t cp)
{
    const quint32 e = cp < 0x10000 && !t.encoded.empty() ? t.encoded[cp] : 0;
    if (e == 0) {
        out.append("&#" + QByteArray::number(uint(cp)) + ';');
        return;
    }
    out.append(char(e & 0xFF));
    if ((e >> 24) == 2)
        out.append(char((e >> 8) & 0xFF));
}
} // namespace

QByteArray encodeShiftJis(QStringView text)
{
    const ShiftJisTables &t = tables();
    if (t.encoded.empty())
        return pf::encodeText(text, pf::TextEncoding::ShiftJis);
    const QString crlf = pf::withCrLf(text);
    QByteArray out;
    out.reserve(crlf.size() * 2);
    for (qsizetype i = 0; i < crlf.size(); ++i) {
        const char16_t c = crlf[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        char32_t cp = c;
        if (crlf[i].isHighSurrogate() && i + 1 < crlf.size() && crlf[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(crlf[i], crlf[i + 1]);
            ++i;
        } else if (crlf[i].isSurrogate()) {
            cp = 0xFFFD;
        }
        appendShiftJis(out, t, cp);
    }
    return out;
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
        appendShiftJis(key, t, cp);
    }
    return key;
}

} // namespace norvix::search
