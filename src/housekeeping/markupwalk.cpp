// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/markupwalk.h"

#include <QStringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

// A browser takes "<" as the start of a tag only before an ASCII letter, so QChar::isLetter, which
// also accepts accented and non-Latin letters, would be too wide here.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether the text at "<"'s offset opens an element of the name (any letter case).
bool opens(const QString &text, qsizetype lt, QStringView name)
{
    // end is the offset just past the name. The character there must not carry the name on, so
    // "<script>" and "<script " match "script", but "<scripts" and "<script-x" do not.
    const qsizetype end = lt + 1 + name.size();
    return end <= text.size() &&
           QStringView(text).sliced(lt + 1, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
           (end == text.size() || !(text.at(end).isLetterOrNumber() || text.at(end) == u'-'));
}

} // namespace

// Keeps what placeOf needs later: m_tagStart bounds its backward search for "=", and m_element
// tells it at the ">" whether a body follows. A closing tag has "/" after "<" and so counts as
// Other.
void MarkupWalk::enterTag(qsizetype at)
{
    m_place = MarkupPlace::Tag;
    m_tagStart = at;
    m_element = opens(m_text, at, u"script")  ? Element::Script
                : opens(m_text, at, u"style") ? Element::Style
                                              : Element::Other;
}

// Resumes at m_pos in the state the last call left and reads only what stands before offset, so a
// delimiter at offset has not taken effect yet. In <a href="x">, offset 8 (the opening quote)
// gives Tag, 9 gives TagValue and 10 (the closing quote) gives Tag again.
MarkupPlace MarkupWalk::placeOf(qsizetype offset)
{
    while (m_pos < offset) {
        switch (m_place) {
        case MarkupPlace::Text: {
            const qsizetype lt = m_text.indexOf(u'<', m_pos);
            if (lt < 0 || lt >= offset) {
                m_pos = offset;
                break;
            }
            m_pos = lt + 1;
            const QChar next = lt + 1 < m_text.size() ? m_text.at(lt + 1) : QChar();
            // Tested before the tag case, whose "!" would match a comment too. A "<" that fits
            // neither, as in "a < b", stays text.
            if (QStringView(m_text).sliced(lt).startsWith(u"<!--")) {
                m_place = MarkupPlace::Comment;
                const qsizetype close = m_text.indexOf(u"-->"_s, lt + 4);
                m_end = close < 0 ? m_text.size() : close + 3;
            } else if (isAsciiLetter(next) || next == u'/' || next == u'!' || next == u'?') {
                enterTag(lt);
            }
            break;
        }
        case MarkupPlace::StyleBody: {
            const qsizetype open = m_text.indexOf(u"/*"_s, m_pos);
            if (open >= 0 && open < offset && open < m_end) {
                m_place = MarkupPlace::CssComment;
                m_styleEnd = m_end;
                const qsizetype close = m_text.indexOf(u"*/"_s, open + 2);
                // The style body ends at its closing tag even inside a CSS comment, so the
                // comment's end is cut off there; an unclosed one runs to the same point.
                m_end = close < 0 ? m_styleEnd : std::min(close + 2, m_styleEnd);
                m_pos = open + 2;
                break;
            }
            if (offset < m_end) {
                m_pos = offset;
                break;
            }
            m_pos = m_end;
            m_place = MarkupPlace::Text;
            break;
        }
        case MarkupPlace::CssComment:
            if (offset < m_end) {
                m_pos = offset;
                break;
            }
            m_pos = m_end;
            m_place = MarkupPlace::StyleBody;
            // m_end served the comment meanwhile; the body needs its own end back before it is
            // read on.
            m_end = m_styleEnd;
            break;
        case MarkupPlace::Comment:
        case MarkupPlace::TagValue:
        case MarkupPlace::ScriptBody:
            if (offset < m_end) {
                m_pos = offset;
                break;
            }
            m_pos = m_end;
            if (m_place == MarkupPlace::TagValue) {
                m_place = MarkupPlace::Tag;
                // Left in place, the closing quote of "?q=" would follow an "=" and open a value
                // that is not there.
                ++m_pos; // the closing quote
            } else {
                // m_pos now stands at the "<" of a body's closing tag, which the Text case then
                // reads like any other tag.
                m_place = MarkupPlace::Text;
            }
            break;
        case MarkupPlace::Tag: {
            // Only quotes and the tag's end matter: the rest is passed at once.
            const char16_t *const data = reinterpret_cast<const char16_t *>(m_text.constData());
            qsizetype at = m_pos;
            // Reads the buffer without a bounds check, so offset must not exceed the text's size.
            while (at < offset && data[at] != u'>' && data[at] != u'"' && data[at] != u'\'')
                ++at;
            if (at == offset) {
                m_pos = offset;
                break;
            }
            m_pos = at + 1;
            const QChar c = m_text.at(at);
            // A quote opens a value right after the "=" (blanks between).
            qsizetype before = at - 1;
            while (before > m_tagStart && m_text.at(before).isSpace())
                --before;
            if ((c == u'"' || c == u'\'') && before > m_tagStart && m_text.at(before) == u'=') {
                m_place = MarkupPlace::TagValue;
                m_quote = c;
                // Only the same kind of quote closes the value, so the apostrophe in "it's" and a
                // ">" inside are passed over.
                const qsizetype close = m_text.indexOf(c, m_pos);
                m_end = close < 0 ? m_text.size() : close;
            } else if (c == u'>') {
                m_place = MarkupPlace::Text;
                if (m_element != Element::Other) {
                    const QString closing =
                        m_element == Element::Script ? u"</script"_s : u"</style"_s;
                    const qsizetype close = m_text.indexOf(closing, m_pos, Qt::CaseInsensitive);
                    m_place = m_element == Element::Script ? MarkupPlace::ScriptBody
                                                           : MarkupPlace::StyleBody;
                    m_end = close < 0 ? m_text.size() : close;
                    // Each script body starts its scan afresh, or a "<" from an earlier one could
                    // pass for a tag here.
                    m_bodyScan = m_pos;
                    m_lastLt = m_lastGt = -1;
                }
            }
            break;
        }
        }
    }
    return m_place;
}

// The "<" of the tag a script's string writes around offset, or -1: the last "<" before
// it in the script's body, followed by a letter, with no ">" after it. The body is read
// forward once, as the places are.
qsizetype MarkupWalk::writtenTagStart(qsizetype offset)
{
    if (m_place != MarkupPlace::ScriptBody)
        return -1;
    for (qsizetype i = m_bodyScan; i < offset; ++i) {
        const QChar c = m_text.at(i);
        if (c == u'<')
            m_lastLt = i;
        else if (c == u'>')
            m_lastGt = i;
    }
    m_bodyScan = std::max(m_bodyScan, offset);
    if (m_lastLt < 0 || m_lastGt > m_lastLt || !isAsciiLetter(m_text.at(m_lastLt + 1)))
        return -1;
    return m_lastLt;
}

// False inside a quoted value of a real tag, but true inside one in a tag a script writes, since
// that scan looks only at "<" and ">".
bool MarkupWalk::inMarkup(qsizetype offset)
{
    return m_place == MarkupPlace::Tag || writtenTagStart(offset) >= 0;
}

bool MarkupWalk::inScriptTag(qsizetype offset)
{
    // The place is checked first because m_element stays Script throughout the body as well.
    if (m_place == MarkupPlace::Tag || m_place == MarkupPlace::TagValue)
        return m_element == Element::Script;
    const qsizetype lt = writtenTagStart(offset);
    return lt >= 0 && opens(m_text, lt, u"script");
}

} // namespace norvix::housekeeping
