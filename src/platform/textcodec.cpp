// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textcodec.h"

#include "platform/files.h"
#include "platform/sjistables.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

std::optional<TextEncoding> encodingFromName(QByteArrayView name)
{
    const QByteArray n = name.toByteArray().toLower();
    if (n == "shift_jis" || n == "shift-jis" || n == "sjis" || n == "x-sjis" ||
        n == "windows-31j" || n == "cp932" || n == "ms_kanji" || n == "csshiftjis")
        return TextEncoding::ShiftJis;
    if (n == "utf-8" || n == "utf8")
        return TextEncoding::Utf8;
    return std::nullopt;
}

} // namespace

std::optional<TextEncoding> declaredEncoding(QByteArrayView bytes)
{
    // Only the head is looked at; a charset in the body declares nothing.
    QByteArrayView head = bytes.first(qMin<qsizetype>(bytes.size(), 4096));
    const auto asciiLower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // Nothing after "</head" counts, and a declaration cannot reach past its "<": only the
    // part before it is lower-cased (ASCII letters only, as QByteArray::toLower).
    qsizetype headEnd = -1;
    for (qsizetype at = head.indexOf('<'); at >= 0 && at + 6 <= head.size();
         at = head.indexOf('<', at + 1)) {
        if (head[at + 1] == '/' && asciiLower(head[at + 2]) == 'h' &&
            asciiLower(head[at + 3]) == 'e' && asciiLower(head[at + 4]) == 'a' &&
            asciiLower(head[at + 5]) == 'd') {
            headEnd = at;
            break;
        }
    }
    QByteArray lower = (headEnd >= 0 ? head.first(headEnd + 6) : head).toByteArray();
    for (char &c : lower)
        c = asciiLower(c);
    qsizetype pos = 0;
    while ((pos = lower.indexOf("charset", pos)) >= 0) {
        if (headEnd >= 0 && pos > headEnd)
            break;
        // Only a tag declares: "charset=" in the title or other text of the head is text (the
        // editor escapes a title's "<", which would otherwise turn the text into a charset).
        if (lower.lastIndexOf('<', pos) <= lower.lastIndexOf('>', pos)) {
            pos += 7;
            continue;
        }
        qsizetype i = pos + 7;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t'))
            ++i;
        if (i >= lower.size() || lower[i] != '=') {
            pos = i;
            continue;
        }
        ++i;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '"' || lower[i] == '\''))
            ++i;
        qsizetype end = i;
        while (end < lower.size() &&
               (std::isalnum(uchar(lower[end])) || lower[end] == '-' || lower[end] == '_'))
            ++end;
        if (auto enc = encodingFromName(QByteArrayView(lower).sliced(i, end - i)))
            return enc;
        pos = end;
    }
    return std::nullopt;
}

namespace {

// Walks bytes as UTF-8, runs of ASCII sixteen bytes at a time (the search lists thousands
// of pages), each other sequence checked by its lead byte: ascii(from, count) gets the
// runs of ASCII bytes, character(c) every other character. False at the first malformed
// sequence.
template <typename Ascii, typename Character>
bool walkUtf8(QByteArrayView bytes, Ascii &&ascii, Character &&character)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const auto *end = p + bytes.size();
    const auto continues = [](uchar c) { return (c & 0xC0) == 0x80; };
    const auto bits = [](uchar c, int shift) { return char32_t(c & 0x3F) << shift; };
    while (p < end) {
        const uchar *const run = p;
#ifdef __SSE2__
        while (end - p >= 16) {
            const int high =
                _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
            if (high != 0) {
                p += std::countr_zero(unsigned(high));
                break;
            }
            p += 16;
        }
#endif
        while (p < end && *p < 0x80)
            ++p;
        if (p != run)
            ascii(run, p - run);
        if (p == end)
            break;
        const uchar c = *p;
        if (c < 0xC2) {
            return false;
        } else if (c < 0xE0) {
            if (end - p < 2 || !continues(p[1]))
                return false;
            character((char32_t(c & 0x1F) << 6) | bits(p[1], 0));
            p += 2;
        } else if (c < 0xF0) {
            // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
            const uchar lo = c == 0xE0 ? 0xA0 : 0x80;
            const uchar hi = c == 0xED ? 0x9F : 0xBF;
            if (end - p < 3 || p[1] < lo || p[1] > hi || !continues(p[2]))
                return false;
            character((char32_t(c & 0x0F) << 12) | bits(p[1], 6) | bits(p[2], 0));
            p += 3;
        } else if (c < 0xF5) {
            // Nothing overlong (F0 80..8F) and nothing past U+10FFFF (F4 90..).
            const uchar lo = c == 0xF0 ? 0x90 : 0x80;
            const uchar hi = c == 0xF4 ? 0x8F : 0xBF;
            if (end - p < 4 || p[1] < lo || p[1] > hi || !continues(p[2]) || !continues(p[3]))
                return false;
            character((char32_t(c & 0x07) << 18) | bits(p[1], 12) | bits(p[2], 6) | bits(p[3], 0));
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

// Decodes bytes that are valid UTF-8 (as isValidUtf8 decides) in the one pass that checks
// them: what Qt's decoder makes of them. False, with text left unspecified, at the first
// malformed sequence.
bool decodeValidUtf8(QByteArrayView bytes, QString &text)
{
    text.resize(bytes.size()); // never more UTF-16 units than bytes
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *o = begin;
    const bool valid = walkUtf8(
        bytes,
        [&o](const uchar *from, qsizetype count) {
            std::copy(from, from + count, o);
            o += count;
        },
        [&o](char32_t c) {
            if (QChar::requiresSurrogates(c)) {
                *o++ = QChar::highSurrogate(c);
                *o++ = QChar::lowSurrogate(c);
            } else {
                *o++ = char16_t(c);
            }
        });
    text.truncate(o - begin);
    return valid;
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    return walkUtf8(
        bytes, [](const uchar *, qsizetype) {}, [](char32_t) {});
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return TextEncoding::Utf8Bom;
    if (auto declared = declaredEncoding(bytes))
        return *declared;
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::ShiftJis;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding, bool *hadErrors)
{
    if (hadErrors)
        *hadErrors = false;
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        if (bytes.startsWith(kUtf8Bom))
            bytes = bytes.sliced(3);
        [[fallthrough]];
    case TextEncoding::Utf8: {
        // One byte order mark is the file's mark, taken off above; a second is text, kept
        // as the search reads it and as a save writes it back.
        QString text;
        if (decodeValidUtf8(bytes, text))
            return text;
        // Malformed bytes read as Qt's decoder reads them. It does not flag every malformed
        // sequence (a lead byte followed by ASCII, for one): validity decides.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        text = decoder.decode(bytes);
        if (hadErrors)
            *hadErrors = true;
        return text;
    }
    case TextEncoding::ShiftJis:
        return shiftJisToText(bytes, hadErrors);
    }
    return {};
}

TextFile decodeTextFile(QByteArrayView bytes)
{
    // As detectEncoding decides, but bytes without a mark or a declaration are decoded as
    // UTF-8 while they are checked, not checked first.
    TextFile file;
    if (bytes.startsWith(kUtf8Bom)) {
        file.encoding = TextEncoding::Utf8Bom;
    } else if (const auto declared = declaredEncoding(bytes)) {
        file.encoding = *declared;
    } else if (decodeValidUtf8(bytes, file.text)) {
        file.encoding = TextEncoding::Utf8;
        return file;
    } else {
        file.encoding = TextEncoding::ShiftJis;
    }
    file.text = decodeText(bytes, file.encoding, &file.hadDecodeErrors);
    return file;
}

QString withCrLf(QStringView text)
{
    // Whole stretches between lone LFs are copied at once.
    QString out;
    out.reserve(text.size() + text.size() / 32);
    qsizetype from = 0;
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1)) {
        if (i > 0 && text[i - 1] == u'\r')
            continue;
        out.append(text.sliced(from, i - from));
        out.append(u'\r');
        from = i;
    }
    out.append(text.sliced(from));
    return out;
}

QByteArray encodeText(QStringView text, TextEncoding encoding)
{
    // A text whose lines end in CR LF already (a page rewritten) is encoded as it is.
    bool loneLf = false;
    for (qsizetype i = text.indexOf(u'\n'); i >= 0 && !loneLf; i = text.indexOf(u'\n', i + 1))
        loneLf = i == 0 || text[i - 1] != u'\r';
    const QString crlf = loneLf ? withCrLf(text) : QString();
    const QStringView lines = loneLf ? QStringView(crlf) : text;
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray(kUtf8Bom) + lines.toUtf8();
    case TextEncoding::Utf8:
        return lines.toUtf8();
    case TextEncoding::ShiftJis:
        return textToShiftJis(lines);
    }
    return {};
}

QString asLines(QStringView text)
{
    // Into room for the longest outcome (every unit a line end), in one pass.
    QString lines(text.size() * 2 + 2, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(lines.data());
    char16_t *const begin = o;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c != u'\r' && c != u'\n') {
            *o++ = c;
            continue;
        }
        if (c == u'\r' && p < end && *p == u'\n')
            ++p;
        *o++ = u'\r';
        *o++ = u'\n';
    }
    if (o > begin && o[-1] != u'\n') {
        *o++ = u'\r';
        *o++ = u'\n';
    }
    lines.truncate(o - begin);
    return lines;
}

QByteArray encodeLines(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray(kUtf8Bom) + asLines(text).toUtf8();
    case TextEncoding::Utf8:
        return asLines(text).toUtf8();
    case TextEncoding::ShiftJis:
        // The line ends are made on the way: a long page is not copied once more for them.
        return textToShiftJis(text, LineEnds::CrLf);
    }
    return {};
}

std::optional<TextFile> readTextFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QCoreApplication::translate("norvix::platform", "ファイルを読み込めません: %1")
                         .arg(path);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QCoreApplication::translate("norvix::platform", "ファイルを読み込めません: %1")
                         .arg(path);
        return std::nullopt;
    }
    return decodeTextFile(bytes);
}

bool writeTextFile(const QString &path, QStringView text, TextEncoding encoding, QString *error)
{
    return writeFileAtomically(path, encodeText(text, encoding), error);
}

} // namespace norvix::platform
