// SPDX-License-Identifier: GPL-3.0-or-later
// Heading links, both ways (the page file's rewrite is in headinglinkpage.cpp). Longer than most
// files because the linking has two forms that must give the same bytes: the one pass over the
// page, and the word-by-word linking kept for the rare page where a link lands right after an "</A"
// (see linkHeadingWords); keeping them side by side keeps their rules together.
#include "search/headinglinks.h"

#include "navigation/textconversions.h"
#include "platform/files.h"
#include "platform/sjistext.h"
#include "platform/textcodec.h"
#include "search/pagebytes.h"
#include "search/wordfinder.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <bit>
#include <vector>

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

bool markerAt(QStringView text, qsizetype i, QStringView upperPattern)
{
    if (i + upperPattern.size() > text.size())
        return false;
    for (qsizetype k = 0; k < upperPattern.size(); ++k) {
        const char16_t c = text[i + k].unicode();
        if ((c >= 'a' && c <= 'z' ? char16_t(c - 32) : c) != upperPattern[k].unicode())
            return false;
    }
    return true;
}

// A link's end tag: "</A" closed by ">" or followed by a space ("</ABBR>" ends no link).
bool linkEndAt(QStringView text, qsizetype i)
{
    if (!markerAt(text, i, u"</A") || i + 3 >= text.size())
        return false;
    const char16_t next = text[i + 3].unicode();
    return next == '>' || next == ' ' || next == '\t' || next == '\r' || next == '\n';
}

// How every link made here begins.
constexpr QStringView kLinkMade = u"<A href=\"$LOOK ";

QString lookLink(const QString &word)
{
    return kLinkMade.toString() + word + u"\">"_s + word + u"</A>"_s;
}

// Where the things linking looks for stand in the body: every "<", every link start and
// end, and every place of a character that begins one of the words. After a word made
// links the places are moved along rather than found again: the body changed only where
// the word stood.
class BodyIndex
{
public:
    explicit BodyIndex(const QStringList &words) : m_bucketOf(0x10000, -1)
    {
        for (const QString &word : words) {
            int &bucket = m_bucketOf[word[0].unicode()];
            if (bucket < 0)
                bucket = m_buckets++;
        }
    }

    void build(QStringView body)
    {
        m_lt.clear();
        m_linkStart.clear();
        m_linkEnd.clear();
        m_places.assign(size_t(m_buckets), {});
        m_placesAt.assign(size_t(m_buckets), 0);
        m_changes.clear();
        const QChar *text = body.data();
        for (qsizetype i = 0; i < body.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c == '<') {
                m_lt.push_back(i);
                if (markerAt(body, i, u"<A HREF="))
                    m_linkStart.push_back(i);
                if (linkEndAt(body, i))
                    m_linkEnd.push_back(i);
            }
            if (const int bucket = m_bucketOf[c]; bucket >= 0)
                m_places[size_t(bucket)].push_back(i);
        }
        m_lastGt = body.lastIndexOf(u'>');
    }

    // The word at the old places edits now stands as markup, in body, the new text. The
    // places of word beginnings move when a word needs them; most are needed once.
    void moveAlong(QStringView body, const std::vector<qsizetype> &edits, qsizetype wordLength,
                   const QString &markup)
    {
        Change change{edits, wordLength, markup};
        std::vector<qsizetype> ltIn, startIn, endIn;
        for (qsizetype i = 0; i < markup.size(); ++i) {
            if (markup[i] != u'<')
                continue;
            ltIn.push_back(i);
            if (markerAt(markup, i, u"<A HREF="))
                startIn.push_back(i);
            if (linkEndAt(markup, i))
                endIn.push_back(i);
        }
        shift(m_lt, change, ltIn);
        shift(m_linkStart, change, startIn);
        shift(m_linkEnd, change, endIn);
        // A marker that began just before a word may have reached into it.
        const qsizetype grow = markup.size() - wordLength;
        for (size_t e = 0; e < edits.size(); ++e) {
            const qsizetype start = edits[e] + qsizetype(e) * grow;
            for (auto it = std::lower_bound(m_lt.begin(), m_lt.end(), start - 8);
                 it != m_lt.end() && *it < start; ++it) {
                fixMarker(m_linkStart, *it, markerAt(body, *it, u"<A HREF="));
                fixMarker(m_linkEnd, *it, linkEndAt(body, *it));
            }
        }
        m_lastGt = body.lastIndexOf(u'>');
        m_changes.push_back(std::move(change));
    }

    const std::vector<qsizetype> &placesOf(QChar first)
    {
        const size_t bucket = size_t(m_bucketOf[first.unicode()]);
        for (; m_placesAt[bucket] < m_changes.size(); ++m_placesAt[bucket]) {
            const Change &change = m_changes[m_placesAt[bucket]];
            std::vector<qsizetype> inside;
            for (qsizetype i = 0; i < change.markup.size(); ++i)
                if (size_t(m_bucketOf[change.markup[i].unicode()]) == bucket)
                    inside.push_back(i);
            shift(m_places[bucket], change, inside);
        }
        return m_places[bucket];
    }

    static qsizetype nextOf(const std::vector<qsizetype> &list, qsizetype from)
    {
        const auto it = std::lower_bound(list.begin(), list.end(), from);
        return it == list.end() ? -1 : *it;
    }
    static qsizetype lastBefore(const std::vector<qsizetype> &list, qsizetype at)
    {
        const auto it = std::lower_bound(list.begin(), list.end(), at);
        return it == list.begin() ? -1 : *(it - 1);
    }
    // Whether at lies inside a link: the last link start before it is not yet closed.
    bool insideLink(qsizetype at) const
    {
        const qsizetype start = lastBefore(m_linkStart, at);
        return start >= 0 && start > lastBefore(m_linkEnd, at);
    }
    qsizetype lastLinkStart(qsizetype at) const { return lastBefore(m_linkStart, at); }
    qsizetype nextLt(qsizetype from) const { return nextOf(m_lt, from); }
    qsizetype nextLinkEnd(qsizetype from) const { return nextOf(m_linkEnd, from); }
    qsizetype lastGt() const { return m_lastGt; }

private:
    struct Change
    {
        std::vector<qsizetype> edits; // where the word stood, in the text before
        qsizetype wordLength = 0;
        QString markup;
    };

    // Places in the text before a change to places after it: those where the word stood
    // go, those in each markup (offsets inside) come in.
    static void shift(std::vector<qsizetype> &list, const Change &change,
                      const std::vector<qsizetype> &inside)
    {
        const std::vector<qsizetype> &edits = change.edits;
        const qsizetype grow = change.markup.size() - change.wordLength;
        std::vector<qsizetype> out;
        out.reserve(list.size() + edits.size() * inside.size());
        size_t e = 0;
        const auto emitMarkup = [&] {
            const qsizetype start = edits[e] + qsizetype(e) * grow;
            for (qsizetype r : inside)
                out.push_back(start + r);
            ++e;
        };
        for (qsizetype p : list) {
            while (e < edits.size() && edits[e] + change.wordLength <= p)
                emitMarkup();
            if (e < edits.size() && p >= edits[e])
                continue; // where the word stood
            out.push_back(p + qsizetype(e) * grow);
        }
        while (e < edits.size())
            emitMarkup();
        list = std::move(out);
    }

    static void fixMarker(std::vector<qsizetype> &list, qsizetype at, bool present)
    {
        const auto it = std::lower_bound(list.begin(), list.end(), at);
        const bool there = it != list.end() && *it == at;
        if (present && !there)
            list.insert(it, at);
        else if (!present && there)
            list.erase(it);
    }

    std::vector<int> m_bucketOf;
    int m_buckets = 0;
    std::vector<std::vector<qsizetype>> m_places;
    std::vector<size_t> m_placesAt; // changes applied to each list of places
    std::vector<Change> m_changes;
    std::vector<qsizetype> m_lt, m_linkStart, m_linkEnd;
    qsizetype m_lastGt = -1;
};

// One word over the body: returns true and sets out when a link was made; edits get the
// places of the linked occurrences.
bool linkWord(const QString &body, BodyIndex &index, const QString &word, QString *out,
              std::vector<qsizetype> *edits)
{
    const QString markup = lookLink(word);
    const std::vector<qsizetype> &places = index.placesOf(word[0]);
    size_t place = 0;
    // The first occurrence of the word at or after from.
    const auto nextOccurrence = [&](qsizetype from) -> qsizetype {
        for (; place < places.size(); ++place) {
            const qsizetype at = places[place];
            if (at >= from && QStringView(body).sliced(at).startsWith(word))
                return at;
        }
        return -1;
    };
    QString result;
    qsizetype copied = 0; // body[copied, pos) is unchanged text still to be copied
    qsizetype pos = 0;
    bool linked = false;
    qsizetype b;
    while ((b = nextOccurrence(pos)) >= 0) {
        if (index.insideLink(b)) {
            // Inside a link, one of the page's or one just made: pass over its end tag. A
            // link that is never closed holds the rest of the body.
            const qsizetype c = index.nextLinkEnd(b);
            if (c < 0)
                break;
            pos = c + 1;
            const qsizetype gt = body.indexOf(u'>', pos);
            if (gt >= 0)
                pos = gt + 1;
            continue;
        }
        const qsizetype end = b + word.size();
        // A link start tag left unfinished before the word (no ">" yet) would be finished by
        // the link made here, and unlinking would take the two for one link.
        if (const qsizetype start = index.lastLinkStart(b);
            start >= 0 && QStringView(body).sliced(start, b - start).lastIndexOf(u'>') < 0) {
            pos = end;
            continue;
        }
        const qsizetype lt = index.nextLt(end);
        bool inAttribute = false;
        bool inTag = false;
        if (lt >= 0) {
            const QStringView between = QStringView(body).sliced(end, lt - end);
            inAttribute = between.contains(u'"');
            inTag = between.contains(u'>');
        } else {
            inTag = index.lastGt() >= end;
        }
        if (!inAttribute && !inTag) {
            if (!linked)
                result.reserve(body.size() + body.size() / 8);
            result.append(QStringView(body).sliced(copied, b - copied));
            result.append(markup);
            edits->push_back(b);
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

// Word after word over the whole body, the body rebuilt for each word that made links:
// kept for pages where a link made would cut a link's end tag (a word right after "</A"
// or "<"), which moves where links end for the words after it.
QString linkStepwise(const QString &text, qsizetype bodyStart, const QStringList &wordsLongestFirst)
{
    QString body = text.mid(bodyStart);

    // A word absent from the body before linking cannot appear outside the links made
    // here: the markup adds only its own words, and a word holds no "<" or ">" to reach
    // across a link's edge. Such words change nothing and are passed over.
    // Two pages may share a title; each word is linked once.
    const std::vector<bool> occurs = WordFinder(wordsLongestFirst).occurring(body);
    QStringList words;
    QSet<QString> seen;
    for (qsizetype i = 0; i < wordsLongestFirst.size(); ++i) {
        const QString &word = wordsLongestFirst.at(i);
        if (occurs[size_t(i)] && !seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    }
    BodyIndex index(words);
    index.build(body);
    for (const QString &word : std::as_const(words)) {
        QString linked;
        std::vector<qsizetype> edits;
        if (linkWord(body, index, word, &linked, &edits)) {
            body = std::move(linked);
            index.moveAlong(body, edits, word.size(), lookLink(word));
        }
    }
    return text.left(bodyStart) + body;
}

// A set of places in a text, with the first place at or after a given one found in a few
// steps (a bit per place, and a bit per non-empty word of the level below).
class PlaceSet
{
public:
    explicit PlaceSet(qsizetype size)
    {
        qsizetype bits = size;
        do {
            bits = (bits + 63) / 64;
            m_levels.emplace_back(size_t(bits), 0);
        } while (bits > 1);
    }

    void insert(qsizetype place)
    {
        for (std::vector<quint64> &level : m_levels) {
            level[size_t(place >> 6)] |= quint64(1) << (place & 63);
            place >>= 6;
        }
    }

    // The first place at or after from, -1 when there is none.
    qsizetype next(qsizetype from) const
    {
        size_t level = 0;
        qsizetype i = from;
        for (;; ++level) {
            if (level == m_levels.size() || size_t(i >> 6) >= m_levels[level].size())
                return -1;
            const quint64 bits = m_levels[level][size_t(i >> 6)] & (~quint64(0) << (i & 63));
            if (bits) {
                i = (i & ~qsizetype(63)) + std::countr_zero(bits);
                break;
            }
            i = (i >> 6) + 1;
        }
        while (level-- > 0)
            i = i * 64 + std::countr_zero(m_levels[level][size_t(i)]);
        return i;
    }

private:
    std::vector<std::vector<quint64>> m_levels; // the places first, each level a bit per word below
};

// What linking asks of the page as it was, for every place in it: the next "<", ">" and
// double quote, whether a place lies inside a link (the last link start before it is not
// yet closed), and where links end.
class BodyMarkers
{
public:
    explicit BodyMarkers(QStringView body)
        : m_nextLt(size_t(body.size()) + 1), m_nextGt(m_nextLt.size()),
          m_nextQuoteOrGt(m_nextLt.size()), m_flags(m_nextLt.size(), 0)
    {
        const QChar *text = body.data();
        const qsizetype size = body.size();
        qint32 lt = qint32(size), gt = lt, quoteOrGt = lt;
        m_nextLt[size_t(size)] = m_nextGt[size_t(size)] = m_nextQuoteOrGt[size_t(size)] = lt;
        for (qsizetype i = size - 1; i >= 0; --i) {
            const char16_t c = text[i].unicode();
            if (c == '<')
                lt = qint32(i);
            else if (c == '>')
                gt = quoteOrGt = qint32(i);
            else if (c == '"')
                quoteOrGt = qint32(i);
            m_nextLt[size_t(i)] = lt;
            m_nextGt[size_t(i)] = gt;
            m_nextQuoteOrGt[size_t(i)] = quoteOrGt;
        }
        qsizetype lastStart = -1, lastEnd = -1;
        bool startFinished = true; // a ">" since the last link start
        for (qsizetype i = 0; i < size; ++i) {
            if (lastStart > lastEnd)
                m_flags[size_t(i)] |= kInsideLink;
            if (!startFinished)
                m_flags[size_t(i)] |= kAfterUnfinishedStart;
            if (text[i] == u'>')
                startFinished = true;
            if (text[i] != u'<')
                continue;
            if (markerAt(body, i, u"<A HREF=")) {
                lastStart = i;
                startFinished = false;
            }
            if (linkEndAt(body, i)) {
                lastEnd = i;
                m_linkEnds.push_back(i);
                for (qsizetype k = i + 1; k <= i + 3; ++k)
                    m_flags[size_t(k)] |= kInLinkEnd;
            }
        }
    }

    bool insideLink(qsizetype at) const { return m_flags[size_t(at)] & kInsideLink; }
    // Whether the last link start before this place has no ">" yet: a link made here would
    // finish that tag. (A link made in between would bring its own ">", but none can be
    // made there, for the same reason.)
    bool afterUnfinishedStart(qsizetype at) const
    {
        return m_flags[size_t(at)] & kAfterUnfinishedStart;
    }
    // Whether a link made at this place would cut the "</A" of a link's end tag before it.
    bool cutsLinkEnd(qsizetype at) const { return m_flags[size_t(at)] & kInLinkEnd; }
    qsizetype nextLinkEnd(qsizetype from) const
    {
        const auto it = std::lower_bound(m_linkEnds.begin(), m_linkEnds.end(), from);
        return it == m_linkEnds.end() ? -1 : *it;
    }
    // These give the body's size when there is none.
    qsizetype nextLt(qsizetype from) const { return m_nextLt[size_t(from)]; }
    qsizetype nextGt(qsizetype from) const { return m_nextGt[size_t(from)]; }
    qsizetype nextQuoteOrGt(qsizetype from) const { return m_nextQuoteOrGt[size_t(from)]; }

private:
    static constexpr quint8 kInsideLink = 1;
    static constexpr quint8 kInLinkEnd = 2;
    static constexpr quint8 kAfterUnfinishedStart = 4;

    std::vector<qint32> m_nextLt, m_nextGt, m_nextQuoteOrGt;
    std::vector<quint8> m_flags;
    std::vector<qsizetype> m_linkEnds;
};

// The links made so far, each by the place in the page where its word stood.
class MadeLinks
{
public:
    explicit MadeLinks(qsizetype size)
        : m_starts(size), m_word(size_t(size), -1), m_covered(size_t(size), 0)
    {
    }

    void add(qsizetype start, qsizetype length, int word)
    {
        m_starts.insert(start);
        m_word[size_t(start)] = word;
        std::fill_n(m_covered.begin() + start, length, 1);
        m_grown += length + 21;
    }
    bool overlaps(qsizetype start, qsizetype length) const
    {
        const auto from = m_covered.begin() + start;
        return std::find(from, from + length, 1) != from + length;
    }
    qsizetype nextStart(qsizetype from) const { return m_starts.next(from); }
    qsizetype endOf(qsizetype start, const QStringList &words) const
    {
        return start + words.at(m_word[size_t(start)]).size();
    }

    // The page with the links written in.
    QString written(const QString &text, qsizetype bodyStart, const QStringList &words) const
    {
        QString out;
        out.reserve(text.size() + m_grown);
        out.append(QStringView(text).left(bodyStart));
        std::vector<QString> markup(size_t(words.size()));
        const QStringView body = QStringView(text).sliced(bodyStart);
        qsizetype copied = 0;
        for (qsizetype at = m_starts.next(0); at >= 0; at = m_starts.next(at + 1)) {
            const int w = m_word[size_t(at)];
            QString &link = markup[size_t(w)];
            if (link.isEmpty())
                link = lookLink(words.at(w));
            out.append(body.sliced(copied, at - copied));
            out.append(link);
            copied = at + words.at(w).size();
        }
        out.append(body.sliced(copied));
        return out;
    }

private:
    PlaceSet m_starts;
    std::vector<int> m_word; // the word whose link starts here
    std::vector<quint8> m_covered;
    qsizetype m_grown = 0;
};

QString removeLookLinksOnce(const QString &text)
{
    static constexpr QStringView kStart = u"<A HREF=\"$LOOK";
    QString out;
    qsizetype pos = 0;
    qsizetype start;
    while ((start = findMarker(text, kStart, pos)) >= 0) {
        const qsizetype tagEnd = text.indexOf(u'>', start);
        if (tagEnd < 0)
            break; // an unfinished start tag stays as it is
        out.append(QStringView(text).sliced(pos, start - pos));
        pos = tagEnd + 1;
        // Links nested in it (as older linking could write them) go with it, each with
        // its own end tag.
        int open = 1;
        while (open > 0) {
            const qsizetype close = findMarker(text, u"</A>", pos);
            if (close < 0)
                break;
            const qsizetype inner = findMarker(text, kStart, pos);
            const qsizetype innerEnd = inner >= 0 && inner < close ? text.indexOf(u'>', inner) : -1;
            if (innerEnd >= 0 && innerEnd < close) {
                out.append(QStringView(text).sliced(pos, inner - pos));
                pos = innerEnd + 1;
                ++open;
                continue;
            }
            out.append(QStringView(text).sliced(pos, close - pos));
            pos = close + 4;
            --open;
        }
    }
    if (pos == 0)
        return text;
    out.append(QStringView(text).sliced(pos));
    return out;
}

} // namespace

QString removeLookLinks(const QString &text)
{
    // Cutting a link out can join the text around it into a new link start (broken markup
    // such as "<A HREF=\"$LO</A>OK x\">"): cut until none is left, so that removing the
    // links of a page a second time changes nothing.
    QString current = removeLookLinksOnce(text);
    for (QString next = removeLookLinksOnce(current); next != current;
         next = removeLookLinksOnce(current))
        current = std::move(next);
    return current;
}

QStringList headingLinkWords(const PageList &pages, const QString &worksFolder,
                             const QString &pagePath)
{
    // Listed paths are clean and relative, so the works folder's clean form is enough.
    const QString root = QDir::cleanPath(worksFolder) + u'/';
    const QString self = QDir::cleanPath(pagePath);
    QStringList words;
    words.reserve(pages.size());
    for (qsizetype i = pages.size() - 1; i >= 0; --i) {
        const QString &listed = pages.paths.at(i);
        if (self.size() == root.size() + listed.size() &&
            QStringView(self).left(root.size()).compare(root, Qt::CaseInsensitive) == 0 &&
            QStringView(self).sliced(root.size()).compare(listed, Qt::CaseInsensitive) == 0)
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
    const QStringView body = QStringView(text).sliced(bodyStart);

    // The words go over the body one after another, longest first, and each sees the links
    // the words before it made. Those links need not be written out to be seen: a word
    // holds no "<" or ">", so it never reaches across a link's edge, whatever it finds
    // inside a link made stays unlinked, and a link made never opens or closes a link of
    // the page around it. So every rule can be asked of the page as it was, in its own
    // places, with the links made so far kept aside; the text is written once at the end.
    // Two pages may share a title; each word is linked once.
    const std::vector<std::vector<qsizetype>> places =
        WordFinder(wordsLongestFirst).occurrences(body);
    for (qsizetype w = 0; w < wordsLongestFirst.size(); ++w) {
        const QString &word = wordsLongestFirst.at(w);
        if (!places[size_t(w)].empty() && (word.contains(u'<') || word.contains(u'>')))
            return linkStepwise(text, bodyStart, wordsLongestFirst); // not an escaped title
    }
    BodyMarkers markers(body);
    MadeLinks made(body.size());
    for (qsizetype w = 0; w < wordsLongestFirst.size(); ++w) {
        const std::vector<qsizetype> &starts = places[size_t(w)];
        const qsizetype length = wordsLongestFirst.at(w).size();
        qsizetype pos = 0;
        for (const qsizetype b : starts) {
            if (b < pos || made.overlaps(b, length))
                continue; // passed over, or cut by a link made before
            if (markers.insideLink(b)) {
                // Pass over the link's end tag; a link that is never closed holds the rest.
                const qsizetype c = markers.nextLinkEnd(b);
                if (c < 0)
                    break;
                const qsizetype gt = markers.nextGt(c + 1);
                const qsizetype link = made.nextStart(c + 1);
                pos = link >= 0 && link < gt ? made.endOf(link, wordsLongestFirst)
                      : gt < body.size()     ? gt + 1
                                             : c + 1;
                continue;
            }
            const qsizetype end = b + length;
            if (markers.afterUnfinishedStart(b)) {
                pos = end;
                continue;
            }
            const qsizetype link = made.nextStart(end);
            const qsizetype lt =
                link >= 0 ? std::min(link, markers.nextLt(end)) : markers.nextLt(end);
            const bool inAttributeOrTag = lt < body.size() ? markers.nextQuoteOrGt(end) < lt
                                                           : markers.nextGt(end) < body.size();
            if (!inAttributeOrTag) {
                if (markers.cutsLinkEnd(b))
                    return linkStepwise(text, bodyStart, wordsLongestFirst);
                made.add(b, length, int(w));
            }
            pos = end;
        }
    }
    return made.written(text, bodyStart, wordsLongestFirst);
}

int madeLookLinks(const QString &text)
{
    return int(text.count(kLinkMade));
}

QString headingLinkedText(const QString &text, bool link, const QStringList &wordsLongestFirst)
{
    const QString unlinked = removeLookLinks(text);
    return link ? linkHeadingWords(unlinked, wordsLongestFirst) : unlinked;
}

} // namespace norvix::search
