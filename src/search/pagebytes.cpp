// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/pagebytes.h"

#include "navigation/pagetitle.h"
#include "platform/sjistables.h"
#include "platform/sjistext.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pf = norvix::platform;

namespace norvix::search {

namespace {

const pf::ShiftJisTables &tables()
{
    return pf::ShiftJisTables::get();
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
    if (b == ' ' || b == '<' || b == '>' || b == '"' || b == '/' || b == '=' || b == '\r' ||
        b == '\n')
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
template <bool Fold, typename Verify>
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
    const auto commonness = [what](qsizetype i) {
        return byteCommonness(foldByte(uchar(what[i])));
    };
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
        return pf::shiftJisToUtf8(bytes, false);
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
    if (sjis && !tables().isLoaded()) {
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
        facts.title = sjis ? QString::fromUtf8(pf::shiftJisToUtf8(inner, false))
                           : pf::decodeText(inner, pf::TextEncoding::Utf8);
    } else {
        facts.title = navigation::titleFromFileName(pf::asciiLower(fileName));
    }
    if (findIn(bytes, "NOTFIND") >= 0)
        facts.searchable = sjis ? !pf::shiftJisToUtf8(bytes, false).contains("NOTFIND") : false;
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
    const pf::ShiftJisTables &t = tables();
    if (!t.isLoaded())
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
                                    pf::ShiftJisTables::Token{ch, 0, {0, 0}},
                                    [](const auto &a, const auto &b) { return a.ch < b.ch; });
        };
        // The character as it stands, and for a letter its other case (U+0000 is a
        // character like any other).
        std::vector<pf::ShiftJisTables::Token> tokens;
        const char16_t up = c >= 'a' && c <= 'z' ? char16_t(c - 32) : c;
        const auto [from, to] = tokensOf(up);
        tokens.insert(tokens.end(), from, to);
        if (up >= 'A' && up <= 'Z') {
            const auto [lowFrom, lowTo] = tokensOf(char16_t(up + 32));
            tokens.insert(tokens.end(), lowFrom, lowTo);
        }
        if (tokens.empty())
            return;
        const bool letter = up >= 'A' && up <= 'Z' && tokens.size() == 2 && tokens[0].length == 1 &&
                            tokens[1].length == 1 && foldByte(tokens[0].bytes[0]) == up &&
                            foldByte(tokens[1].bytes[0]) == up;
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
            for (const pf::ShiftJisTables::Token &token : tokens) {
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
        return foundInUtf8(pf::shiftJisToUtf8(text, true));
    const pf::ShiftJisTables &tb = tables();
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
QByteArray titleSortKey(QStringView title)
{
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
        pf::appendShiftJis(key, cp);
    }
    return key;
}

} // namespace norvix::search
