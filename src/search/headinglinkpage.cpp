// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/headinglinks.h"

#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/textcodec.h"

using namespace Qt::Literals::StringLiterals;

namespace pf = norvix::platform;

namespace norvix::search {

namespace {

// Every line end (CR LF, a lone CR or LF) as CR LF, the last line ended too, in one pass
// into room for the longest outcome (every unit a line end).
QString asLines(const QString &text)
{
    QString lines(text.size() * 2 + 2, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(lines.data());
    char16_t *const begin = o;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c != u'\r' && c != u'\n') {
            *o++ = c;
            continue;
        }
        if (c == u'\r' && p < end && *p == u'\n')
            ++p;
        *o++ = u'\r';
        *o++ = u'\n';
    }
    if (o > begin && o[-1] != u'\n') {
        *o++ = u'\r';
        *o++ = u'\n';
    }
    lines.truncate(o - begin);
    return lines;
}

} // namespace

bool rewriteHeadingLinks(const QString &pagePath, bool link, const QStringList &wordsLongestFirst,
                         QString *error, int *links)
{
    pf::FileLock lock(pagePath); // another machine may link or edit the page meanwhile
    if (!lock.lock(error))
        return false;
    const std::optional<pf::TextFile> page = pf::readTextFile(pagePath, error);
    if (!page)
        return false;
    if (page->hadDecodeErrors) {
        if (error)
            *error =
                u"文字コードを正しく読み取れないため、ページを書き換えません: %1"_s.arg(pagePath);
        return false;
    }
    const QString text = headingLinkedText(page->text, link, wordsLongestFirst);
    if (links)
        *links = link ? madeLookLinks(text) : 0;
    const QString lines = asLines(text);
    return pf::writeFileAtomically(pagePath, pf::encodeText(lines, page->encoding), error);
}

} // namespace norvix::search
