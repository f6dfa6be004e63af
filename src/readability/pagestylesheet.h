// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "readability/readingchoice.h"

#include <QString>

namespace norvix::readability {

// A scheme's colours as "#rrggbb", for the page's style sheet and the program's widgets.
struct SchemeColours
{
    QString background;
    QString text;
    QString link;
    QString visitedLink;
    // The current tag's caption and the keyboard's focus frame: apart from text.
    QString accent;
    // Captions of panels that are off (the history panels without history).
    QString dimmed;
};
// Empty colours for the page's own scheme.
SchemeColours colours(Scheme scheme);

// The style sheet laid over every page shown (never written into it): colours, line
// spacing and font. Empty for the plain choice.
QString pageStyleSheet(const Choice &choice);

// Text-only enlargement goes through the engine's default sizes, so text sized relative to
// them (em, %, <font size>, keywords) grows and reflows while pictures keep their size;
// sizes fixed in px or pt are enlarged by the style laid over the page, and the minimum
// size lifts what that cannot reach (a sheet of another origin).
struct FontSizes
{
    int standard = 16;
    int fixed = 13;
    int minimum = 0;
};
FontSizes fontSizes(const Choice &choice);

} // namespace norvix::readability
