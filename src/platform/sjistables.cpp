// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sjistables.h"

#include <algorithm>
#include <cstring>
#include <iconv.h>

namespace norvix::platform {

namespace {

// Converts between Shift_JIS bytes (iconv's CP932), UTF-16 and UTF-8 through tables built once
// from iconv. The constructor probes single bytes and byte pairs, then derives from the answers
// the packed UTF-8 tables and the lists for searching undecoded bytes; encoded() builds the
// opposite direction separately, at its first use. The decoders look up a single byte first and a
// pair second, and put U+FFFD for what fits neither. When encoding with the tables, a character
// without a Shift_JIS form becomes a numeric reference; when they are not loaded, whole texts are
// treated as Latin-1.
constexpr int kInvalid = ShiftJisTables::kInvalid;

// The one UTF-16 unit that exactly len bytes decode to, or kInvalid.
int decodeOne(iconv_t cd, const char *bytes, size_t len)
{
    char *in = const_cast<char *>(bytes);
    size_t inLeft = len;
    char16_t out[4];
    char *o = reinterpret_cast<char *>(out);
    size_t oLeft = sizeof out;
    const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Puts the converter back in its initial state, so that a failed or half-finished probe does
    // not colour the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A lead byte on its own is incomplete input and ends here as kInvalid, which is how the
    // constructor finds the bytes worth trying as leads. Anything but exactly one UTF-16 unit is
    // refused too.
    if (r == size_t(-1) || inLeft != 0 || sizeof out - oLeft != 2)
        return kInvalid;
    return out[0];
}

char *putUtf8(char *o, char32_t c)
{
    // Has no four-byte form, so c must be below 0x10000; the callers pass single UTF-16 units or
    // U+FFFD.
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

// A BMP character's UTF-8 bytes with their count in the top byte.
quint32 packedUtf8(char32_t c)
{
    char buf[4] = {};
    const int n = int(putUtf8(buf, c) - buf);
    quint32 v = 0;
    std::memcpy(&v, buf, 3);
    // On a little-endian machine U+3042 (E3 81 82) becomes 0x038281E3. Because of the count even
    // U+0000 gives 0x01000000, which leaves 0 free to mean "no character".
    return v | (quint32(n) << 24);
}

void foldAsciiUpper(QByteArray &utf8)
{
    // Bytes of longer UTF-8 sequences are all 0x80 or above, so this cannot damage them.
    for (char &c : utf8)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
}

} // namespace

const ShiftJisTables &ShiftJisTables::get()
{
    static const ShiftJisTables t;
    return t;
}

const std::vector<quint32> &ShiftJisTables::encoded() const
{
    static const std::vector<quint32> table = [] {
        // Indexed by UTF-16 unit: first byte lowest, second above it, count in the top byte, 0 for
        // no Shift_JIS form. U+3042, encoded 82 A0, is stored as 0x0200A082.
        std::vector<quint32> bytes(0x10000, 0);
        iconv_t enc = iconv_open("CP932", "UTF-16LE");
        if (enc == reinterpret_cast<iconv_t>(-1))
            return bytes;
        for (int c = 0; c < 0x10000; ++c) {
            // Halves of a surrogate pair are no characters by themselves; their entries stay 0.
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
                    bytes[size_t(c)] = quint32(uchar(out[0])) | (1u << 24);
                else if (o - out == 2)
                    bytes[size_t(c)] =
                        quint32(uchar(out[0])) | (quint32(uchar(out[1])) << 8) | (2u << 24);
            }
            iconv(enc, nullptr, nullptr, nullptr, nullptr);
        }
        iconv_close(enc);
        return bytes;
    }();
    return table;
}

ShiftJisTables::ShiftJisTables()
{
    single.fill(kInvalid);
    iconv_t dec = iconv_open("UTF-16LE", "CP932");
    iconv_t enc = iconv_open("CP932", "UTF-16LE");
    const auto failed = reinterpret_cast<iconv_t>(-1);
    if (dec == failed || enc == failed) {
        if (dec != failed)
            iconv_close(dec);
        if (enc != failed)
            iconv_close(enc);
        return;
    }
    pair.assign(256 * 256, kInvalid);
    for (int b = 0; b < 256; ++b) {
        const char in[1] = {char(b)};
        single[size_t(b)] = decodeOne(dec, in, 1);
    }
    for (int lead = 0; lead < 256; ++lead) {
        // The decoders try the single byte first, so a pair starting with a byte that is valid
        // alone would not be reached; its entries stay kInvalid.
        if (single[size_t(lead)] != kInvalid)
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const char in[2] = {char(lead), char(trail)};
            pair[size_t(lead * 256 + trail)] = decodeOne(dec, in, 2);
        }
    }
    iconv_close(dec);
    iconv_close(enc);

    pairUtf8.assign(256 * 256, 0);
    for (size_t b = 0; b < 256; ++b) {
        singleUtf8[b] = single[b] == kInvalid ? 0 : packedUtf8(char32_t(single[b]));
        // Folds ASCII only: 'a' (0x61) gets the entry of 'A' (0x41). Pairs have no folded table,
        // so full-width letters keep their case.
        const int up = single[b] >= 'a' && single[b] <= 'z' ? single[b] - 32 : single[b];
        singleFoldedUtf8[b] = single[b] == kInvalid ? 0 : packedUtf8(char32_t(up));
    }
    for (size_t i = 0; i < 256 * 256; ++i)
        pairUtf8[i] = pair[i] == kInvalid ? 0 : packedUtf8(char32_t(pair[i]));
    replacementUtf8 = packedUtf8(0xFFFD);
    // What searching the undecoded bytes needs: the byte sequences of each character and
    // the bytes that never end a two-byte character.
    for (size_t b = 0; b < 256; ++b) {
        // Starts with the bytes that are characters by themselves; the pair loop below then
        // strikes out those that also occur as a second byte. 'A' (0x41) is struck out, as 83 41
        // is a katakana letter, while a line feed stays.
        resync[b] = single[b] != kInvalid;
        if (single[b] != kInvalid)
            byChar.push_back({char16_t(single[b]), 1, {uchar(b), 0}});
    }
    for (size_t i = 0; i < 256 * 256; ++i) {
        if (pair[i] == kInvalid)
            continue;
        resync[i & 0xFF] = false;
        byChar.push_back({char16_t(pair[i]), 2, {uchar(i >> 8), uchar(i & 0xFF)}});
    }
    // CP932 has several byte sequences for some characters. The stable sort keeps them side by
    // side in the order they were added: the single byte first, then pairs by rising value.
    std::stable_sort(byChar.begin(), byChar.end(),
                     [](const Token &a, const Token &b) { return a.ch < b.ch; });
}

QString shiftJisToText(QByteArrayView bytes, bool *hadErrors)
{
    const ShiftJisTables &t = ShiftJisTables::get();
    if (!t.isLoaded()) {
        if (hadErrors)
            *hadErrors = true;
        return QString::fromLatin1(bytes);
    }
    // Each unit written uses up one or two bytes, so the input's length is room enough; the rest
    // is cut off at the end.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    char16_t *const begin = o;
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const auto *end = p + bytes.size();
    bool errors = false;
    while (p < end) {
        int u = t.single[*p];
        if (u != kInvalid) {
            ++p;
        } else if (p + 1 < end && (u = t.pair[size_t(*p) * 256 + p[1]]) != kInvalid) {
            p += 2;
        } else {
            u = 0xFFFD;
            errors = true;
            // Steps over one byte only, so the byte after a stray lead is read afresh: 81 0A gives
            // U+FFFD and keeps the line feed. A lead at the very end takes this way too.
            ++p;
        }
        *o++ = char16_t(u);
    }
    out.truncate(o - begin);
    if (hadErrors)
        *hadErrors = errors;
    return out;
}

QByteArray shiftJisToUtf8(QByteArrayView bytes, bool foldAscii)
{
    const ShiftJisTables &t = ShiftJisTables::get();
    if (!t.isLoaded()) {
        QByteArray text = shiftJisToText(bytes).toUtf8();
        if (foldAscii)
            foldAsciiUpper(text);
        return text;
    }
    // Same walk as in shiftJisToText, but 0 instead of kInvalid marks a missing entry.
    const std::array<quint32, 256> &single = foldAscii ? t.singleFoldedUtf8 : t.singleUtf8;
    // Each byte gives at most three; the last write may reach one byte further. Written
    // into a buffer kept per thread and copied at its length, so that the text kept holds
    // no spare room.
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
        // Copies four bytes whatever the length and moves on by the count in the top byte; what
        // lies beyond the character is overwritten by the next or left out of the result. This
        // relies on the first UTF-8 byte being lowest in memory.
        std::memcpy(o, &u, 4);
        o += u >> 24;
    }
    return QByteArray(scratch.data(), o - scratch.data());
}

namespace {

// Writes the Shift_JIS bytes of one character, or its numeric character reference (at
// most ten bytes), at o; returns the end.
char *putShiftJis(char *o, const std::vector<quint32> &encoded, char32_t c)
{
    // The table ends at U+FFFF, so characters above it go out as references: U+1F600 becomes
    // "&#128512;".
    const quint32 e = c < 0x10000 ? encoded[c] : 0;
    if (e == 0) {
        const QByteArray digits = QByteArray::number(uint(c));
        *o++ = '&';
        *o++ = '#';
        std::memcpy(o, digits.constData(), size_t(digits.size()));
        o += digits.size();
        *o++ = ';';
        return o;
    }
    *o++ = char(e & 0xFF);
    if ((e >> 24) == 2)
        *o++ = char((e >> 8) & 0xFF);
    return o;
}

} // namespace

void appendShiftJis(QByteArray &out, char32_t c)
{
    // Enough for the longest reference, ten bytes.
    char buf[16];
    out.append(buf, putShiftJis(buf, ShiftJisTables::get().encoded(), c) - buf);
}

QByteArray textToShiftJis(QStringView text, LineEnds lineEnds)
{
    const ShiftJisTables &t = ShiftJisTables::get();
    const bool loaded = t.isLoaded();
    const std::vector<quint32> &encoded = t.encoded();
    const bool crLf = lineEnds == LineEnds::CrLf;
    // A character the table holds gives at most two bytes, a line end too; one it does not,
    // a reference of at most ten ("&#1114111;"), after which the room left is made enough
    // for two bytes a unit again. Most texts never need more than the first room.
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    // The spare 16 bytes hold one reference of ten and the closing line end of two, so the room
    // needs checking only after a reference has been written.
    const auto roomFor = [&end](const char16_t *from) { return 2 * (end - from) + 16; };
    QByteArray out(roomFor(p), Qt::Uninitialized);
    char *o = out.data();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            if (crLf && (c == u'\r' || c == u'\n')) {
                // CR LF is taken as one line end, a lone CR or LF as one each: "a\r\nb\nc" comes
                // out with two CR LF, not three.
                if (c == u'\r' && p < end && *p == u'\n')
                    ++p;
                *o++ = '\r';
                *o++ = '\n';
                continue;
            }
            *o++ = char(c);
            continue;
        }
        if (!loaded) {
            *o++ = c < 0x100 ? char(c) : '?'; // as Latin-1 without the tables
            continue;
        }
        char32_t cp = c;
        // A proper pair is joined into one character and takes up both units; a half without its
        // partner is replaced by U+FFFD before the lookup.
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
            cp = QChar::surrogateToUcs4(c, *p++);
        else if (QChar::isSurrogate(c))
            cp = 0xFFFD;
        const char *const before = o;
        o = putShiftJis(o, encoded, cp);
        // More than two bytes means a reference, which may have used up room counted on for the
        // units still to come.
        if (o - before > 2) {
            const qsizetype written = o - out.constData();
            if (out.size() - written < roomFor(p)) {
                out.resize(written + roomFor(p));
                // resize() may move the buffer, so the write position is worked out again from the
                // offset.
                o = out.data() + written;
            }
        }
    }
    // With CrLf a text that does not end in a line end is given one; an empty text stays empty.
    if (crLf && !text.isEmpty() && text.back() != u'\r' && text.back() != u'\n') {
        *o++ = '\r';
        *o++ = '\n';
    }
    out.truncate(o - out.constData());
    return out;
}

} // namespace norvix::platform
