#include "search/pagetext.h"

#include "navigation/pagetitle.h"
#include "platform/sjistext.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iconv.h>
#include <bit>
#include <memory>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
        // What searching the undecoded bytes needs: the byte sequences of each character
        // and the bytes that never end a two-byte character.
        for (int b = 0; b < 256; ++b) {
            resync[size_t(b)] = single[size_t(b)] != kInvalid;
            if (single[size_t(b)] != kInvalid)
                byChar.push_back({char16_t(single[size_t(b)]), 1, uchar(b), 0});
        }
        for (int i = 0; i < 256 * 256; ++i) {
            if (pair[size_t(i)] == kInvalid)
                continue;
            resync[size_t(i & 0xFF)] = false;
            byChar.push_back({char16_t(pair[size_t(i)]), 2, uchar(i >> 8), uchar(i & 0xFF)});
        }
        std::stable_sort(byChar.begin(), byChar.end(),
                         [](const Token &a, const Token &b) { return a.ch < b.ch; });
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
    // A byte that is a character of its own wherever it stands: the next byte starts one.
    std::array<bool, 256> resync{};
    struct Token
    {
        char16_t ch;
        uchar length;
        uchar bytes[2];
    };
    std::vector<Token> byChar; // every decodable byte sequence, by the character it gives

    qsizetype charLength(const uchar *p, const uchar *end) const
    {
        if (singleUtf8[*p] != 0 || p + 1 >= end || pairUtf8[size_t(*p) * 256 + p[1]] == 0)
            return 1;
        return 2;
    }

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

inline uchar foldByte(uchar c)
{
    return uchar(c - (uchar(c - 'a') < 26 ? 32 : 0));
}

// How common a byte is in a page, roughly: markup, upper-case English letters by their
// frequency, the bytes that begin (or, in UTF-8, continue) kana, kanji lead bytes, other
// bytes spread over many values.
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
    if (b == 0xE3 || (b >= 0x81 && b <= 0x83))
        return 90;
    if ((b >= 0xE4 && b <= 0xE9) || (b >= 0x88 && b <= 0x9F))
        return 40;
    if (b >= 0x80)
        return 15;
    return 10;
}

// Calls verify(i) for each place i of text where the needle's two chosen bytes are found
// (letters compared without case when Fold) until it returns true.
template<bool Fold, typename Verify>
bool scanAnchors(QByteArrayView text, QByteArrayView needle, qsizetype first, qsizetype second,
                 Verify verify)
{
    const auto *t = reinterpret_cast<const uchar *>(text.data());
    const qsizetype n = needle.size();
    const qsizetype last = text.size() - n; // last place the needle may start
    if (last < 0)
        return false;
    const uchar a = uchar(needle[first]);
    const uchar b = uchar(needle[second]);
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi8(char(a));
    const __m128i vb = _mm_set1_epi8(char(b));
    const __m128i shift = _mm_set1_epi8(char(128 - 'a'));
    const __m128i limit = _mm_set1_epi8(char(-128 + 26));
    const __m128i caseBit = _mm_set1_epi8(32);
    const auto load16 = [&](const uchar *p) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if constexpr (!Fold)
            return x;
        const __m128i lower = _mm_cmplt_epi8(_mm_add_epi8(x, shift), limit);
        return _mm_sub_epi8(x, _mm_and_si128(lower, caseBit));
    };
    const qsizetype far = std::max(first, second);
    for (; i <= last && i + far + 16 <= text.size(); i += 16) {
        const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(load16(t + i + first), va),
                                           _mm_cmpeq_epi8(load16(t + i + second), vb));
        unsigned mask = unsigned(_mm_movemask_epi8(hits));
        while (mask != 0) {
            const qsizetype at = i + std::countr_zero(mask);
            mask &= mask - 1;
            if (at <= last && verify(at))
                return true;
        }
    }
#endif
    const auto byte = [](uchar c) { return Fold ? foldByte(c) : c; };
    for (; i <= last; ++i)
        if (byte(t[i + first]) == a && byte(t[i + second]) == b && verify(i))
            return true;
    return false;
}

bool foldedEqual(const uchar *p, QByteArrayView needle)
{
    for (qsizetype k = 0; k < needle.size(); ++k)
        if (foldByte(p[k]) != uchar(needle[k]))
            return false;
    return true;
}

// Anchors for finding what in pages: its two rarest bytes.
std::pair<qsizetype, qsizetype> anchorsOf(QByteArrayView what)
{
    const auto commonness = [what](qsizetype i) { return byteCommonness(foldByte(uchar(what[i]))); };
    qsizetype first = 0;
    for (qsizetype i = 1; i < what.size(); ++i)
        if (commonness(i) < commonness(first))
            first = i;
    qsizetype second = first;
    for (qsizetype i = 0; i < what.size(); ++i)
        if (i != first && (second == first || commonness(i) < commonness(second)))
            second = i;
    return {first, second};
}

qsizetype findIn(QByteArrayView text, QByteArrayView what)
{
    const auto [first, second] = anchorsOf(what);
    qsizetype found = -1;
    scanAnchors<false>(text, what, first, second, [&](qsizetype at) {
        if (std::memcmp(text.data() + at, what.data(), size_t(what.size())) != 0)
            return false;
        found = at;
        return true;
    });
    return found;
}

// Without case; what is in upper case.
qsizetype findFolded(QByteArrayView text, QByteArrayView what)
{
    const auto [first, second] = anchorsOf(what);
    qsizetype found = -1;
    scanAnchors<true>(text, what, first, second, [&](qsizetype at) {
        if (!foldedEqual(reinterpret_cast<const uchar *>(text.data()) + at, what))
            return false;
        found = at;
        return true;
    });
    return found;
}

// platform::declaredEncoding, asked only when the head names a charset at all and given
// the head only up to its end (it copies what it is given in small letters).
std::optional<pf::TextEncoding> declaredCharset(QByteArrayView bytes)
{
    QByteArrayView head = bytes.first(qMin<qsizetype>(bytes.size(), 4096));
    // A charset after "</head" declares nothing, and no charset value reaches past it.
    if (const qsizetype headEnd = findFolded(head, "</HEAD"); headEnd >= 0)
        head.truncate(headEnd + 6);
    if (findFolded(head, "CHARSET") < 0)
        return std::nullopt;
    return pf::declaredEncoding(head);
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

PageFacts digestPage(QByteArrayView bytes, QStringView fileName)
{
    PageFacts facts;
    // The encoding as detectEncoding finds it. A page that declares UTF-8 (or has the byte
    // order mark) is not checked: bytes that are not UTF-8 decode to replacement
    // characters, which only a word holding one can tell from the bytes themselves.
    pf::TextEncoding encoding;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = pf::TextEncoding::Utf8Bom;
        bytes = bytes.sliced(3);
    } else if (const auto declared = declaredCharset(bytes)) {
        encoding = *declared;
    } else {
        encoding = pf::isValidUtf8(bytes) ? pf::TextEncoding::Utf8 : pf::TextEncoding::ShiftJis;
    }
    bool sjis = encoding == pf::TextEncoding::ShiftJis;
    if (sjis && tables().pair.empty()) {
        facts.converted = pf::decodeText(bytes, encoding).toUtf8();
        bytes = facts.converted;
        sjis = false;
    }
    facts.form = sjis ? TextForm::ShiftJis : TextForm::Utf8;
    facts.text = bytes;

    // Markers are found in the undecoded bytes: in Shift_JIS "<" is never the second byte
    // of a character, so a match that starts with it is a real one, and the text between
    // two markers decodes alone as it does in the whole; in UTF-8 a bad byte never takes
    // an ASCII byte with it. "NOTFIND" can start on a second Shift_JIS byte, so a match
    // there is checked on the decoded text.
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
        facts.title = sjis ? QString::fromUtf8(shiftJisToUtf8(inner, false))
                           : pf::decodeText(inner, pf::TextEncoding::Utf8);
    } else {
        facts.title = navigation::titleFromFileName(pf::asciiLower(fileName));
    }
    if (findIn(bytes, "NOTFIND") >= 0)
        facts.searchable = sjis ? !shiftJisToUtf8(bytes, false).contains("NOTFIND") : false;
    return facts;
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

WordMatcher::Needle::Needle(QByteArray bytes, QByteArray exact)
    : bytes(bytes), folded(std::move(bytes)), exact(std::move(exact))
{
    foldAsciiUpper(folded);
    // The two rarest places of the word are compared first, sixteen positions at a time.
    const auto commonness = [this](qsizetype i) { return byteCommonness(uchar(folded[i])); };
    for (qsizetype i = 1; i < folded.size(); ++i)
        if (commonness(i) < commonness(first))
            first = i;
    second = first;
    for (qsizetype i = 0; i < folded.size(); ++i)
        if (i != first && (second == first || commonness(i) < commonness(second)))
            second = i;
}

WordMatcher::WordMatcher(QStringView word) : m_utf8(foldedWord(word), {})
{
    if (m_utf8.folded.isEmpty())
        return;
    m_holdsReplacement = word.contains(QChar(0xFFFD));
    const ShiftJisTables &t = tables();
    if (t.pair.empty())
        return; // Shift_JIS pages are held decoded
    if (m_holdsReplacement) {
        m_sjisDecoded = true; // any bad byte gives it
        return;
    }
    // The byte sequences of the word in Shift_JIS: where a character has several (a letter
    // in either case, a character in both the NEC and the IBM rows), one sequence for each
    // choice; an ASCII letter is one byte compared without case.
    std::vector<std::pair<QByteArray, QByteArray>> choices{{}};
    constexpr size_t kMaxChoices = 16;
    for (QChar qc : word) {
        const char16_t c = qc.unicode();
        if (qc.isSurrogate())
            return; // not in Shift_JIS: no such page holds the word
        const auto tokensOf = [&t](char16_t ch) {
            return std::equal_range(t.byChar.begin(), t.byChar.end(),
                                    ShiftJisTables::Token{ch, 0, {0, 0}},
                                    [](const auto &a, const auto &b) { return a.ch < b.ch; });
        };
        // The character as it stands, and for a letter its other case (U+0000 is a
        // character like any other).
        std::vector<ShiftJisTables::Token> tokens;
        const char16_t up = c >= 'a' && c <= 'z' ? char16_t(c - 32) : c;
        const auto [from, to] = tokensOf(up);
        tokens.insert(tokens.end(), from, to);
        if (up >= 'A' && up <= 'Z') {
            const auto [lowFrom, lowTo] = tokensOf(char16_t(up + 32));
            tokens.insert(tokens.end(), lowFrom, lowTo);
        }
        if (tokens.empty())
            return;
        const bool letter = up >= 'A' && up <= 'Z' && tokens.size() == 2
                            && tokens[0].length == 1 && tokens[1].length == 1
                            && foldByte(tokens[0].bytes[0]) == up && foldByte(tokens[1].bytes[0]) == up;
        if (letter) {
            for (auto &[bytes, exact] : choices) {
                bytes.append(char(up));
                exact.append('\0');
            }
            continue;
        }
        if (choices.size() * tokens.size() > kMaxChoices) {
            m_sjisDecoded = true;
            return;
        }
        std::vector<std::pair<QByteArray, QByteArray>> next;
        for (const auto &[bytes, exact] : choices) {
            for (const ShiftJisTables::Token &token : tokens) {
                QByteArray b = bytes;
                QByteArray e = exact;
                b.append(reinterpret_cast<const char *>(token.bytes), token.length);
                e.append(token.length, '\1');
                next.emplace_back(std::move(b), std::move(e));
            }
        }
        choices = std::move(next);
    }
    for (auto &[bytes, exact] : choices)
        m_sjis.emplace_back(std::move(bytes), std::move(exact));
}

bool WordMatcher::foundInUtf8(QByteArrayView text) const
{
    const auto *t = reinterpret_cast<const uchar *>(text.data());
    return scanAnchors<true>(text, m_utf8.folded, m_utf8.first, m_utf8.second,
                      [&](qsizetype at) { return foldedEqual(t + at, m_utf8.folded); });
}

bool WordMatcher::foundIn(QByteArrayView text, TextForm form) const
{
    if (m_utf8.folded.isEmpty())
        return false;
    if (form == TextForm::Utf8) {
        // Bad bytes read as replacement characters; only a word holding one sees them.
        if (m_holdsReplacement && !pf::isValidUtf8(text))
            return foundInUtf8(pf::decodeText(text, pf::TextEncoding::Utf8).toUtf8());
        return foundInUtf8(text);
    }
    if (m_sjisDecoded)
        return foundInUtf8(shiftJisToUtf8(text, true));
    const ShiftJisTables &tb = tables();
    const auto *t = reinterpret_cast<const uchar *>(text.data());
    const uchar *end = t + text.size();
    // A match counts only where a character starts; trail bytes can look like ASCII. The
    // characters are counted from the last byte before the match that always stands alone.
    const uchar *known = t; // a character starts here
    const auto startsCharacter = [&](const uchar *at) {
        const uchar *p = at;
        while (p > known && !tb.resync[p[-1]])
            --p;
        while (p < at)
            p += tb.charLength(p, end);
        known = p;
        return p == at;
    };
    for (const Needle &needle : m_sjis) {
        known = t;
        const auto verify = [&](qsizetype at) {
            const uchar *p = t + at;
            for (qsizetype k = 0; k < needle.folded.size(); ++k) {
                if (needle.exact[k] ? p[k] != uchar(needle.bytes[k])
                                    : foldByte(p[k]) != uchar(needle.folded[k]))
                    return false;
            }
            return startsCharacter(p);
        };
        if (scanAnchors<true>(text, needle.folded, needle.first, needle.second, verify))
            return true;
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
