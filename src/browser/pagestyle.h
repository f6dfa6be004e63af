// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWebEngineProfile;

namespace norvix::browser {

// How the program's browsers draw every document, laid over it at display time: a style
// sheet adopted by the document (never part of its HTML, so nothing reads or saves it as
// the page's) and the engine's font sizes.
struct PageStyle
{
    QString css;
    int standardFontSize = 16;
    int fixedFontSize = 13;
    int minimumFontSize = 0;
    // Text the page sizes in px or pt grows by this much too.
    double textScale = 1.0;
};

// For every document shown from now on in profile (the default one when null), and at once
// for the documents the browsers show now.
void applyPageStyle(const PageStyle &style, QWebEngineProfile *profile = nullptr);

} // namespace norvix::browser
