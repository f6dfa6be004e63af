// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where a place of a page's text stands as the browser reads the markup: in a tag, in the
// quoted value of an attribute, in a comment, in the body of a script or style element, or
// in the text (where escaped markup and anything else are only words).
namespace norvix::housekeeping {

enum class MarkupPlace {
    Text,
    Tag,        // between a tag's "<" and its ">", outside quoted values
    TagValue,   // inside a quoted attribute value
    Comment,    // "<!-- ... -->"
    ScriptBody, // between <script ...> and </script>
    StyleBody,  // between <style ...> and </style>, or a stylesheet's text
    CssComment, // "/* ... */" there
};

// Walks a text once, forward: the places asked for must not go back.
class MarkupWalk final
{
public:
    // css: the text is a stylesheet's, CSS throughout.
    explicit MarkupWalk(const QString &text, bool css = false) : m_text(text)
    {
        if (css) {
            m_place = MarkupPlace::StyleBody;
            m_end = text.size();
        }
    }

    MarkupPlace placeOf(qsizetype offset);
    // With placeOf(offset) just asked: whether offset lies in the tag of a <script> element
    // (also one a script writes: document.write('<script src=...')).
    bool inScriptTag(qsizetype offset);
    // With placeOf(offset) just asked: whether offset lies in markup, the text of the page's
    // tags, also those a script writes as it runs ("document.write('<img src=...')").
    bool inMarkup(qsizetype offset);

private:
    enum class Element { Other, Script, Style };
    void enterTag(qsizetype at);
    qsizetype writtenTagStart(qsizetype offset);

    const QString &m_text;
    qsizetype m_pos = 0;
    MarkupPlace m_place = MarkupPlace::Text;
    qsizetype m_end = 0;      // where the comment, value or element body ends
    qsizetype m_styleEnd = 0; // in a CSS comment: where its style body ends
    qsizetype m_tagStart = 0;
    Element m_element = Element::Other;
    QChar m_quote;
    // In a script's body: read up to m_bodyScan, its last "<" and ">" there.
    qsizetype m_bodyScan = 0;
    qsizetype m_lastLt = -1;
    qsizetype m_lastGt = -1;
};

} // namespace norvix::housekeeping
