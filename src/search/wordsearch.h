// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/pagecache.h"
#include "search/pagelisting.h"

#include <QString>
#include <QStringList>

namespace norvix::search {

// The words of a search box: full-width spaces count as spaces; words are taken from the
// front up to the first empty one (a leading space or two spaces in a row), so the rest
// after it is not used.
QStringList splitSearchWords(const QString &boxText);

// The part of a title a heading search looks at: without a leading picture name in double
// quotes, and only what stands before "#" and before "?".
QString headingSearchText(const QString &title);

struct SearchOutcome
{
    PageList hits;
    // A page that could not be read stops the search; hits then hold the result of the
    // words before the one that failed.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Narrows pages down to those matching every word of the box (SearchWords). FullText
// looks at each page's whole text, markup included, read again when its file changed
// since it was cached; other modes look at the titles. Letters compare without case for
// ASCII only.
SearchOutcome SearchWords(const PageList &pages, const QString &boxText, int mode,
                          const QString &worksFolder, PageCache &cache);

} // namespace norvix::search
