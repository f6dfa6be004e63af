// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/referencetext.h"

#include "platform/textcodec.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping::references_text {

namespace pf = norvix::platform;

// Works in a single pass over the original text, so what a replacement yields is not decoded
// again: "&amp;lt;" becomes "&lt;", not "<". The closing semicolon is required.
QString decodeEntities(const QString &s)
{
    if (!s.contains(u'&'))
        return s;
    static const QRegularExpression entity(u"&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"_s);
    static const QHash<QString, QString> named = {
        {u"amp"_s, u"&"_s},   {u"lt"_s, u"<"_s},   {u"gt"_s, u">"_s},
        {u"quot"_s, u"\""_s}, {u"apos"_s, u"'"_s}, {u"nbsp"_s, QString(QChar(0xA0))},
    };
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString body = m.captured(1);
        QString replacement;
        if (body.startsWith(u'#')) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
            const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF)
                replacement = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else {
            // Names match in any letter case. An unknown name gives an empty string here, as a
            // number that is zero, too large or unparsable does above.
            replacement = named.value(body.toLower());
        }
        // Since last stays where it was, the undecoded reference is copied as written with the
        // next stretch of text.
        if (replacement.isEmpty())
            continue;
        out += QStringView(s).mid(last, m.capturedStart() - last);
        out += replacement;
        last = m.capturedEnd();
    }
    out += QStringView(s).mid(last);
    return out;
}

// Escapes stand for bytes, not characters, so the whole string is turned into bytes before an
// encoding is chosen. UTF-8 is tried first: "%E3%81%82" gives "あ". "%82%A0" is not valid UTF-8 and
// is read as Shift_JIS, which gives the same "あ".
QString decodePercent(const QString &s)
{
    if (!s.contains(u'%'))
        return s;
    const QByteArray bytes = QByteArray::fromPercentEncoding(s.toUtf8());
    if (pf::isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return pf::decodeText(bytes, pf::TextEncoding::ShiftJis);
}

bool isWindowsDrivePath(QStringView p)
{
    // isLetter() also accepts letters of other scripts, hence the ASCII test. Nothing after the
    // colon is checked, so "C:" and "c:x.gif" pass too.
    return p.size() >= 2 && p.at(0).isLetter() && p.at(0).unicode() < 128 && p.at(1) == u':';
}

bool isForeign(const QString &value)
{
    if (value.startsWith(u'#'))
        return true;
    // A scheme: a letter, then at least one more of letters, digits, "+", "." and "-", a ":".
    const auto isAsciiLetter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    if (value.isEmpty() || !isAsciiLetter(value.front()))
        return false;
    qsizetype i = 1;
    while (i < value.size() &&
           (isAsciiLetter(value.at(i)) || (value.at(i) >= u'0' && value.at(i) <= u'9') ||
            value.at(i) == u'+' || value.at(i) == u'.' || value.at(i) == u'-'))
        ++i;
    // Requiring two characters before the colon keeps "C:\x.gif" a local path, and "file:" is
    // excepted because it names a local file.
    return i >= 2 && i < value.size() && value.at(i) == u':' &&
           !value.startsWith(u"file:"_s, Qt::CaseInsensitive);
}

// The path part of a value: without query and anchor. The "#" of a character reference
// ("&#22270;", as pages written in Shift_JIS hold) is part of the name.
qsizetype pathLength(QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // In "&#22270;.gif#top" the first "#" follows "&" and is passed over; the second ends the
        // path at 12. Testing i == 0 first keeps the look-back inside the text.
        if (c == u'?' || (c == u'#' && (i == 0 || value.at(i - 1) != u'&')))
            return i;
    }
    return value.size();
}

qsizetype lastSeparator(QStringView path)
{
    // Gives -1 when neither separator occurs, so the result plus one is where the name starts in
    // either case.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

bool isValidUtf16(QStringView text)
{
    // Most pages hold none: a pass the compiler can do many units at a time says so.
    char16_t surrogates = 0;
    for (const QChar c : text)
        surrogates |= char16_t((c.unicode() & 0xF800) == 0xD800);
    if (!surrogates)
        return true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A proper pair is skipped as one; a high surrogate without its low one, or a low one
        // alone, makes the text invalid.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return false;
    }
    return true;
}

bool isAttributeName(QStringView name)
{
    for (const QStringView known :
         {u"src", u"href", u"background", u"data", u"action", u"poster", u"srcset", u"value"})
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    return isHandlerName(name);
}

bool isHandlerName(QStringView name)
{
    if (name.size() < 4 || name.first(2).compare(u"on", Qt::CaseInsensitive) != 0)
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

bool looksLikeFileName(QStringView s)
{
    if (s.isEmpty() || s.size() > 260)
        return false;
    for (const QChar c : s)
        if (c.isSpace() || c == u'<' || c == u'>' || c == u'+' || c == u'(' || c == u'\'' ||
            c == u'"' || c == u'$')
            return false;
    const QStringView path = s.first(pathLength(s));
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype extension = path.size() - dot - 1;
    // Without a dot, dot is -1 and never exceeds the separator's position, so the name is refused;
    // "a.b/c" is refused because its dot belongs to a folder. For "img/x.gif?1" the path is
    // "img/x.gif", with the dot at 5, the separator at 3 and an extension of 3.
    if (dot <= lastSeparator(path) || extension < 1 || extension > 5)
        return false;
    return std::all_of(path.end() - extension, path.end(),
                       [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
}

} // namespace norvix::housekeeping::references_text
