// SPDX-License-Identifier: GPL-3.0-or-later
// Page titles and heading links. Input: the first line holds the titles of the other pages
// of the book, separated by tabs; the rest is the page. Linking and unlinking go through
// the word list the LOOK panel makes, duplicate titles included.

#include "search/headinglinks.h"
#include "fuzz/fuzzcheck.h"
#include "navigation/pagetitle.h"
#include "navigation/tagtitle.h"
#include "platform/sjistext.h"
#include "search/pagelisting.h"

#include <QStringList>

namespace nn = norvix::navigation;
namespace ns = norvix::search;
using namespace norvix::fuzz;
using namespace Qt::Literals::StringLiterals;

namespace {

// A caption line: the title's first characters, padded to 16 bytes, and one character
// more only where a double-byte character starts at the last byte.
void checkTagText(const QString &title)
{
    for (const int width : {1, 8, 16, 17, 40}) {
        const QString fitted = nn::FitTagText(title, width);
        QString padded = title;
        const int titleWidth = norvix::platform::sjisWidth(title);
        if (titleWidth < 16)
            padded += QString(16 - titleWidth, u' ');
        expect("a caption line begins the padded title", padded.startsWith(fitted));
        const int used = norvix::platform::sjisWidth(fitted);
        expect("a caption line is no wider than the tag and one byte", used <= width + 1);
        expect("a caption line fills the tag when the title is long enough",
               used >= qMin(width, norvix::platform::sjisWidth(padded)));
    }
    nn::tagFaceFromTitle(title, 16);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = textOf(data, size);
    const qsizetype lineEnd = input.indexOf(u'\n');
    const QStringList titles =
        lineEnd < 0 ? QStringList() : input.left(lineEnd).split(u'\t').mid(0, 12);
    const QString page = lineEnd < 0 ? input : input.mid(lineEnd + 1);

    ns::PageList pages;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        pages.append(u"p%1.htm"_s.arg(i), titles.at(i));
        checkTagText(titles.at(i));
    }
    ns::SortPages(pages, ns::TitleLength);
    const QStringList words = ns::headingLinkWords(pages, u"/works"_s, u"/works/self.htm"_s);

    const QString unlinked = ns::removeLookLinks(page);
    const QString linked = ns::headingLinkedText(page, true, words);
    expectEqual("unlinking a linked page gives the page without links",
                ns::headingLinkedText(linked, false, words), unlinked);
    expectEqual("linking twice is linking once", ns::headingLinkedText(linked, true, words),
                linked);

    for (const auto match : {nn::TitleTagMatch::AnyCase, nn::TitleTagMatch::UpperOrLower}) {
        const QString title = nn::titleFromText(page, u"3_名前.htm"_s, match);
        expect("a page's title is in its text or its file name",
               page.contains(title) || title == u"名前"_s);
    }
    return 0;
}
