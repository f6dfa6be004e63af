// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/headinglinks.h"

#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/textcodec.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace pf = norvix::platform;

namespace norvix::search {

// Rewrites the heading links of one page file under a lock held from before the read, so the text
// written back is based on what was read under it. error and links may be null.
bool rewriteHeadingLinks(const QString &pagePath, bool link, const QStringList &wordsLongestFirst,
                         QString *error, int *links)
{
    pf::FileLock lock(pagePath); // another machine may link or edit the page meanwhile
    if (!lock.lock(error))
        return false;
    const std::optional<pf::TextFile> page = pf::readTextFile(pagePath, error);
    if (!page)
        return false;
    // Characters that were not decoded properly would be lost when the text is encoded again, so
    // the file is left as it is.
    if (page->hadDecodeErrors) {
        if (error)
            *error = QCoreApplication::translate(
                         "norvix::search",
                         "文字コードを正しく読み取れないため、ページを書き換えません: %1")
                         .arg(pagePath);
        return false;
    }
    const QString text = headingLinkedText(page->text, link, wordsLongestFirst);
    // Counted before the write, so links is set even when the write then fails.
    if (links)
        *links = link ? madeLookLinks(text) : 0;
    return pf::writeFileAtomically(pagePath, pf::encodeLines(text, page->encoding), error);
}

} // namespace norvix::search
