// SPDX-License-Identifier: GPL-3.0-or-later
#include "readability/pagestylesheet.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace norvix::readability {

// Turns a reading choice into what a page is shown with. colours gives the fixed palette of a
// scheme, or empty strings for the page's own, and pageStyleSheet takes that emptiness as the sign
// to write no colour rules. Line spacing and font each add a rule only when chosen, so a plain
// choice ends as an empty sheet. Text size is not in the sheet: fontSizes works it out separately
// as pixel sizes.
SchemeColours colours(Scheme scheme)
{
    switch (scheme) {
    case Scheme::WhiteOnBlack:
        return {u"#000000"_s, u"#ffffff"_s, u"#ffff00"_s, u"#ff99ff"_s, u"#ffff00"_s, u"#8c8c8c"_s};
    case Scheme::BlackOnCream:
        return {u"#fff8d0"_s, u"#000000"_s, u"#0000cc"_s, u"#800080"_s, u"#c00000"_s, u"#8c8c8c"_s};
    case Scheme::Blue:
        return {u"#d8ecff"_s, u"#000033"_s, u"#0000cc"_s, u"#800080"_s, u"#c00000"_s, u"#7a869a"_s};
    case Scheme::PageOwn:
        break;
    }
    return {};
}

namespace {

QString cssString(const QString &text)
{
    QString quoted = text;
    // Backslashes are doubled first; the other way round, the backslash put before a quote would
    // be doubled too and the quote would end the string early.
    quoted.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

QString pageStyleSheet(const Choice &choice)
{
    QStringList rules;
    const SchemeColours c = colours(choice.scheme);
    // The picture rule must follow the body rule: both have the same specificity and !important,
    // so the later one wins. The link rules win by their pseudo-class.
    if (!c.background.isEmpty()) {
        // Every box in the scheme's colours: a page's own coloured cells and boxes would
        // otherwise keep text the learner cannot read. Pictures keep theirs.
        rules << u"html, body, body * { background-color: %1 !important; color: %2 !important;"
                 u" border-color: %2 !important; text-shadow: none !important; }"_s.arg(
                     c.background, c.text)
              << u"img, video, canvas, svg, svg * { background-color: transparent !important; }"_s
              << u"a:link, a:link * { color: %1 !important; }"_s.arg(c.link)
              << u"a:visited, a:visited * { color: %1 !important; }"_s.arg(c.visitedLink)
              << u"::selection { background-color: %1 !important; color: %2 !important; }"_s.arg(
                     c.text, c.background)
              << u"input, select, textarea, button { outline: 1px solid %1; }"_s.arg(c.text);
    }
    // Divided by 100.0 because whole-number division would turn 150 into 1 instead of 1.5. Without
    // a unit, the factor applies to each element's own font size.
    if (choice.lineSpacingPercent > 0)
        rules << u"body, body * { line-height: %1 !important; }"_s.arg(choice.lineSpacingPercent /
                                                                       100.0);
    if (!choice.fontFamily.isEmpty())
        rules << u"body, body *:not(code):not(pre):not(kbd) { font-family: %1, sans-serif"
                 u" !important; }"_s.arg(cssString(choice.fontFamily));
    return rules.join(u'\n');
}

FontSizes fontSizes(const Choice &choice)
{
    FontSizes sizes;
    const int p = choice.textPercent;
    // Multiplied before dividing, fractions cut off: 125 gives 20, 16 (from 16.25) and a minimum
    // of 15.
    sizes.standard = 16 * p / 100;
    sizes.fixed = 13 * p / 100;
    // Only an enlarged choice lifts small text: the plain one shows pages as made.
    sizes.minimum = p > 100 ? 12 * p / 100 : 0;
    return sizes;
}

} // namespace norvix::readability
