#include "search/headinglinks.h"

#include "navigation/textconversions.h"
#include "platform/sjistext.h"
#include "platform/textcodec.h"
#include "search/wordfinder.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;
namespace pf = norvix::platform;

namespace norvix::search {

namespace {

// Position of an upper-case ASCII pattern in text, letters compared without case.
qsizetype findMarker(QStringView text, QStringView upperPattern, qsizetype from)
{
    const QChar first = upperPattern[0];
    for (qsizetype i = text.indexOf(first, from); i >= 0; i = text.indexOf(first, i + 1)) {
        if (i + upperPattern.size() > text.size())
            return -1;
        bool same = true;
        for (qsizetype k = 1; k < upperPattern.size() && same; ++k) {
            const char16_t c = text[i + k].unicode();
            same = (c >= 'a' && c <= 'z' ? char16_t(c - 32) : c) == upperPattern[k].unicode();
        }
        if (same)
            return i;
    }
    return -1;
}

// The first position of a marker at or after a cursor that only moves forward.
class MarkerCursor
{
public:
    MarkerCursor(QStringView text, QStringView pattern) : m_text(text), m_pattern(pattern) {}
    qsizetype at(qsizetype from)
    {
        if (m_from < 0 || from < m_from || (m_pos >= 0 && m_pos < from)) {
            m_pos = findMarker(m_text, m_pattern, from);
            m_from = from;
        }
        return m_pos;
    }

private:
    QStringView m_text;
    QStringView m_pattern;
    qsizetype m_from = -1;
    qsizetype m_pos = -1;
};

// One word over the body: returns true and sets out when a link was made.
bool linkWord(const QString &body, const QString &word, QString *out)
{
    const QString markup = u"<A href=\"$LOOK "_s + word + u"\">"_s + word + u"</A>"_s;
    MarkerCursor linkStart(body, u"<A HREF=");
    MarkerCursor linkEnd(body, u"</A");
    QString result;
    qsizetype copied = 0; // body[copied, pos) is unchanged text still to be copied
    qsizetype pos = 0;
    bool linked = false;
    qsizetype b;
    while ((b = body.indexOf(word, pos)) >= 0) {
        const qsizetype a = linkStart.at(pos);
        const qsizetype c = linkEnd.at(pos);
        if (a >= 0 && c >= 0 && a < b && b < c) {
            // Inside a link: pass over its end tag.
            pos = c + 1;
            const qsizetype gt = body.indexOf(u'>', pos);
            if (gt >= 0)
                pos = gt + 1;
            continue;
        }
        const qsizetype end = b + word.size();
        const qsizetype lt = body.indexOf(u'<', end);
        bool inAttribute = false;
        bool inTag = false;
        if (lt >= 0) {
            const QStringView between = QStringView(body).sliced(end, lt - end);
            inAttribute = between.contains(u'"');
            inTag = between.contains(u'>');
        } else {
            inTag = body.indexOf(u'>', end) >= 0;
        }
        if (!inAttribute && !inTag) {
            if (!linked)
                result.reserve(body.size() + body.size() / 8);
            result.append(QStringView(body).sliced(copied, b - copied));
            result.append(markup);
            copied = end;
            linked = true;
        }
        pos = end;
    }
    if (!linked)
        return false;
    result.append(QStringView(body).sliced(copied));
    *out = std::move(result);
    return true;
}

QString asLines(const QString &text)
{
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    if (!t.isEmpty() && !t.endsWith(u'\n'))
        t.append(u'\n');
    t.replace(u"\n"_s, u"\r\n"_s);
    return t;
}

} // namespace

QString removeLookLinks(const QString &text)
{
    QString out;
    qsizetype pos = 0;
    qsizetype start;
    while ((start = findMarker(text, u"<A HREF=\"$LOOK", pos)) >= 0) {
        const qsizetype tagEnd = text.indexOf(u'>', start);
        if (tagEnd < 0)
            break; // an unfinished start tag stays as it is
        out.append(QStringView(text).sliced(pos, start - pos));
        pos = tagEnd + 1;
        const qsizetype close = findMarker(text, u"</A>", pos);
        if (close >= 0) {
            out.append(QStringView(text).sliced(pos, close - pos));
            pos = close + 4;
        }
    }
    if (pos == 0)
        return text;
    out.append(QStringView(text).sliced(pos));
    return out;
}

QStringList headingLinkWords(const PageList &pages, const QString &worksFolder,
                             const QString &pagePath)
{
    QString root = worksFolder;
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    const QString self = QDir::cleanPath(pagePath);
    QStringList words;
    words.reserve(pages.size());
    for (qsizetype i = pages.size() - 1; i >= 0; --i) {
        const QString listed = QDir::cleanPath(root + u'/' + pages.paths.at(i));
        if (listed.compare(self, Qt::CaseInsensitive) == 0)
            continue;
        const QString &title = pages.titles.at(i);
        const qsizetype hash = title.indexOf(u'#');
        const QString word = navigation::EscapeTitle(hash >= 0 ? title.left(hash) : title);
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

QString linkHeadingWords(const QString &text, const QStringList &wordsLongestFirst)
{
    // The head (through the title, and on to the end of the head) is never changed.
    qsizetype bodyStart = pf::asciiIndexOf(text, u"</TITLE>");
    bodyStart = bodyStart < 0 ? 0 : bodyStart;
    if (const qsizetype head = pf::asciiIndexOf(text, u"</HEAD>", bodyStart); head >= 0)
        bodyStart = head;
    QString body = text.mid(bodyStart);

    const std::vector<bool> occurs = WordFinder(wordsLongestFirst).occurring(body);
    for (qsizetype i = 0; i < wordsLongestFirst.size(); ++i) {
        // A word absent from the body before linking cannot appear outside the links made
        // here: the markup adds only its own words, and a word holds no "<" or ">" to reach
        // across a link's edge.
        if (!occurs[size_t(i)])
            continue;
        QString linked;
        if (linkWord(body, wordsLongestFirst.at(i), &linked))
            body = std::move(linked);
    }
    return text.left(bodyStart) + body;
}

QString headingLinkedText(const QString &text, bool link, const QStringList &wordsLongestFirst)
{
    const QString unlinked = removeLookLinks(text);
    return link ? linkHeadingWords(unlinked, wordsLongestFirst) : unlinked;
}

bool PLOOKMouseDown(const QString &pagePath, bool leftButton,
                    const QStringList &wordsLongestFirst, QString *error)
{
    const std::optional<pf::TextFile> page = pf::readTextFile(pagePath, error);
    if (!page)
        return false;
    if (page->hadDecodeErrors) {
        if (error)
            *error = u"文字コードを正しく読み取れないため、ページを書き換えません: %1"_s.arg(pagePath);
        return false;
    }
    const QString text = headingLinkedText(page->text, leftButton, wordsLongestFirst);
    return pf::writeTextFile(pagePath, asLines(text), page->encoding, error);
}

} // namespace norvix::search
