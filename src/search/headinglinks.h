// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/pagelisting.h"

#include <QString>
#include <QStringList>

namespace norvix::search {

// Removes every link whose start reads <A HREF="$LOOK in any letter case: its start and
// end tags go, its text stays.
QString removeLookLinks(const QString &text);

// The link words for the page at pagePath, longest first: each listed page's title before
// "#", escaped as HTML writes it; the page's own title and empty words are left out.
// pages must be sorted by title length, shortest first (SortPages with TitleLength).
QStringList headingLinkWords(const PageList &pages, const QString &worksFolder,
                             const QString &pagePath);

// Turns each occurrence of the words (longest first) in the page body into a LOOK link,
// except in the head, inside links, attribute values and tags.
QString linkHeadingWords(const QString &text, const QStringList &wordsLongestFirst);

// The links of the form linkHeadingWords makes that text holds.
int madeLookLinks(const QString &text);

// Unlinks, and with link also links again: the whole text change of the LOOK panel.
QString headingLinkedText(const QString &text, bool link, const QStringList &wordsLongestFirst);

// PLOOKMouseDown (headinglinkpage.cpp): reads the page, changes it as headingLinkedText does (link
// false only unlinks) and writes it back atomically in its own encoding with CR LF line ends. On
// failure the page is left as it was and error says why (a page whose bytes do not decode cleanly
// is not rewritten, since writing it back would replace those bytes). links, when given, receives
// the number of links the page holds as written.
bool rewriteHeadingLinks(const QString &pagePath, bool link, const QStringList &wordsLongestFirst,
                         QString *error, int *links = nullptr);

} // namespace norvix::search
