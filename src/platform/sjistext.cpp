// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sjistext.h"

#include <QList>

namespace norvix::platform {

// Judged by the code point's value alone, without a converter: a character that Shift_JIS cannot
// hold, such as an emoji, counts 2 as well.
int sjisCharWidth(char32_t c)
{
    if (c < 0x80)
        return 1;
    if (c >= 0xFF61 && c <= 0xFF9F) // half-width katakana
        return 1;
    return 2;
}

int sjisWidth(QStringView text)
{
    int width = 0;
    // UCS-4 joins a surrogate pair into one character, which so counts 2 and not 4.
    for (char32_t c : text.toUcs4())
        width += sjisCharWidth(c);
    return width;
}

QString leftBySjisWidth(QStringView text, int maxWidth)
{
    int width = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype len = 1;
        char32_t c = text[i].unicode();
        // A lone surrogate fails this test and is taken as one unit of width 2.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            len = 2;
        }
        const int w = sjisCharWidth(c);
        // Stops at the first character that does not fit, even if a narrower one follows: "aあb"
        // with maxWidth 2 gives "a", as 1 + 2 exceeds 2.
        if (width + w > maxWidth)
            break;
        width += w;
        i += len;
    }
    return text.left(i).toString();
}

static inline QChar upper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') ? QChar(char16_t(u - 32)) : c;
}

static inline QChar lower(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') ? QChar(char16_t(u + 32)) : c;
}

QString asciiUpper(QStringView text)
{
    // The units start out unset, so the loop must write every one.
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = upper(text[i]);
    return out;
}

QString asciiLower(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = lower(text[i]);
    return out;
}

bool asciiEqualsIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

qsizetype asciiIndexOf(QStringView haystack, QStringView needle, qsizetype from)
{
    // An empty needle is found at from itself, the very end included.
    if (needle.isEmpty())
        return from <= haystack.size() ? from : -1;
    const QChar first = upper(needle[0]);
    // This bound keeps mid() at the needle's full length; a needle longer than haystack never
    // enters the loop.
    for (qsizetype i = qMax<qsizetype>(from, 0); i + needle.size() <= haystack.size(); ++i) {
        if (upper(haystack[i]) != first)
            continue;
        if (asciiEqualsIgnoringCase(haystack.mid(i, needle.size()), needle))
            return i;
    }
    return -1;
}

} // namespace norvix::platform
