// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/textconversions.h"
#include "platform/sjistext.h"
#include "platform/textcodec.h"
#include "search/headinglinks.h"
#include "support/printers.h"
#include "support/testsupport.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::search;
namespace pf = norvix::platform;

namespace {

QString link(const QString &w)
{
    return u"<A href=\"$LOOK "_s + w + u"\">"_s + w + u"</A>"_s;
}

const QString kHead = u"<HTML><HEAD><TITLE>Apple</TITLE></HEAD><BODY>"_s;

TEST(HeadingLinks, UnlinkInAnyLetterCaseKeepsTheText)
{
    const QString text = kHead + u"x <a href=\"$look Apple\">Apple</a> y "_s + link(u"pie"_s) +
                         u" <A HREF=\"other.html\">keep</A>"_s;
    EXPECT_EQ(removeLookLinks(text), kHead + u"x Apple y pie <A HREF=\"other.html\">keep</A>"_s);
    EXPECT_EQ(headingLinkedText(text, false, {u"Apple"_s}), removeLookLinks(text));
}

TEST(HeadingLinks, LinkingCases)
{
    struct Case
    {
        const char *what;
        QString body;
        QStringList words;
        QString expected;
    } cases[] = {
        {"longest title first, no nesting",
         u"Apple pie and Apple"_s,
         {u"Apple pie"_s, u"Apple"_s},
         link(u"Apple pie"_s) + u" and "_s + link(u"Apple"_s)},
        {"attribute value",
         u"<IMG alt=\"Apple\" src=\"a.png\">"_s,
         {u"Apple"_s},
         u"<IMG alt=\"Apple\" src=\"a.png\">"_s},
        {"inside a tag", u"<FONT Apple>x</FONT>"_s, {u"Apple"_s}, u"<FONT Apple>x</FONT>"_s},
        {"word then a quote before the next tag",
         u"Apple \"red\"<BR>"_s,
         {u"Apple"_s},
         u"Apple \"red\"<BR>"_s},
        {"inside an existing link",
         u"<A HREF=\"x.html\">Apple</A> Apple"_s,
         {u"Apple"_s},
         u"<A HREF=\"x.html\">Apple</A> "_s + link(u"Apple"_s)},
        {"escaped title",
         u"if a&lt;b then"_s,
         {u"a&lt;b"_s},
         u"if "_s + link(u"a&lt;b"_s) + u" then"_s},
        {"case-sensitive", u"apple Apple"_s, {u"Apple"_s}, u"apple "_s + link(u"Apple"_s)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(linkHeadingWords(kHead + c.body, c.words), kHead + c.expected) << c.what;
}

TEST(HeadingLinks, HeadIsNeverLinkedAndTwiceEqualsOnce)
{
    const QString page = u"<html><head><title>Apple</title><meta name=\"Apple\"></head>"_s
                         u"<body>Apple and Apple pie</body></html>"_s;
    const QStringList words{u"Apple pie"_s, u"Apple"_s};
    const QString once = headingLinkedText(page, true, words);
    EXPECT_TRUE(once.startsWith(u"<html><head><title>Apple</title><meta name=\"Apple\"></head>"_s));
    EXPECT_EQ(once.count(u"$LOOK"_s), 2);
    EXPECT_EQ(headingLinkedText(once, true, words), once);
}

// Two pages titled 葉 (a copy kept in another folder): the word is linked once, never
// inside the link just made before it, and unlinking gives the page back.
TEST(HeadingLinks, SharedTitlesLinkOnceAndUnlinkToThePage)
{
    const QStringList words{u"花びら"_s, u"葉"_s, u"葉"_s};
    for (const QString &body :
         {u"花びらと葉"_s, u"葉と花びら、葉"_s, u"<A HREF=\"x.html\">花</A>葉"_s}) {
        const QString page = kHead + body + u"</BODY>"_s;
        const QString linked = headingLinkedText(page, true, words);
        EXPECT_FALSE(linked.contains(u"\"><A"_s)) << qPrintable(linked);
        EXPECT_EQ(linked.count(u"$LOOK 葉"_s), body.count(u"葉"_s)) << qPrintable(linked);
        EXPECT_EQ(headingLinkedText(linked, true, words), linked);
        EXPECT_EQ(headingLinkedText(linked, false, words), page);
    }
    // A link that ends in "</ABBR>" is still open; nested links an older linking wrote are
    // all taken off.
    EXPECT_EQ(linkHeadingWords(kHead + u"<A HREF=\"x\"><ABBR>葉</ABBR>葉</A>"_s, {u"葉"_s}),
              kHead + u"<A HREF=\"x\"><ABBR>葉</ABBR>葉</A>"_s);
    EXPECT_EQ(removeLookLinks(kHead + u"<A href=\"$LOOK 葉\"><A href=\"$LOOK 葉\">葉</A></A>と"_s),
              kHead + u"葉と"_s);
}

// Inputs the fuzzer found: a shorter title inside a longer one, a word inside or after an
// unfinished link start, and a cut that joins the text around it into a new link start.
TEST(HeadingLinks, BrokenMarkupLinksAndUnlinksStably)
{
    struct Case
    {
        const char *what;
        QString body;
        QStringList words;
    } cases[] = {
        {"shorter title inside a longer one", u"い花い"_s, {u"花い"_s, u"い"_s, u"花"_s}},
        {"word inside an unclosed link start", u"<A HREF=\"$LOOK葉"_s, {u"葉"_s}},
        {"word after a link start closed by an end tag only",
         u"<A href=\"$LOOK</A\t葉"_s,
         {u"葉"_s}},
        {"a cut joins a new link start", u"<A href=\"$LOOK><A href=\"$LOOK</A>>"_s, {}},
        {"a cut joins a whole new link",
         u"<A HREF=\"$LOOK x\">a<A HREF=\"$LO</A>OK y\">b</A>"_s,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString page = kHead + c.body;
        const QString unlinked = removeLookLinks(page);
        const QString linked = headingLinkedText(page, true, c.words);
        EXPECT_FALSE(linked.contains(u"\"><A href=\"$LOOK"_s)) << qPrintable(linked);
        EXPECT_EQ(removeLookLinks(unlinked), unlinked);
        EXPECT_EQ(headingLinkedText(linked, false, c.words), unlinked);
        EXPECT_EQ(headingLinkedText(linked, true, c.words), linked);
    }
}

TEST(HeadingLinks, WordsSkipTheOwnPageAndEscapeTitles)
{
    PageList pages; // shortest first, as the listing hands them over
    pages.append(u"a.html"_s, u"a<b"_s);
    pages.append(u"unit/Apple.html"_s, u"Apple#line two"_s);
    pages.append(u"self.html"_s, u"Self title"_s);
    pages.append(u"e.html"_s, u"#only line two"_s);
    EXPECT_EQ(headingLinkWords(pages, u"/w"_s, u"/w/SELF.html"_s),
              QStringList({u"Apple"_s, u"a&lt;b"_s}));
}

// A link's end tag in upper-cased text: "</A" then ">" or a space.
bool linkEndIn(const QString &upper, qsizetype i)
{
    return upper.mid(i, 3) == u"</A"_s && i + 3 < upper.size() &&
           QStringView(u"> \t\r\n").contains(upper[i + 3]);
}

// The linking rules written out the long way, cutting the text as it goes: the fast form
// (one pass to find which words occur, cursors instead of cuts) must give the same text.
// An occurrence lies inside a link when the last link start before it is not yet closed,
// and is left alone while that start tag has no ">" yet.
QString referenceLink(const QString &text, const QStringList &words)
{
    QString head;
    QString r = text;
    qsizetype t = pf::asciiUpper(r).indexOf(u"</TITLE>"_s);
    if (t >= 0) {
        head = r.left(t);
        r = r.mid(t);
    }
    qsizetype h = pf::asciiUpper(r).indexOf(u"</HEAD>"_s);
    if (h >= 0) {
        head += r.left(h);
        r = r.mid(h);
    }
    QStringList once;
    for (const QString &w : words)
        if (!once.contains(w))
            once += w;
    for (const QString &w : once) {
        QString out;
        while (r.contains(w)) {
            const QString u = pf::asciiUpper(out + r);
            const qsizetype b = r.indexOf(w), at = out.size() + b;
            qsizetype a = -1, e = -1;
            for (qsizetype i = 0; i < at; ++i) {
                if (u.mid(i, 8) == u"<A HREF="_s)
                    a = i;
                if (linkEndIn(u, i))
                    e = i;
            }
            if (a >= 0 && a > e) {
                qsizetype c = -1;
                for (qsizetype i = at; i < u.size() && c < 0; ++i)
                    if (linkEndIn(u, i))
                        c = i - out.size();
                if (c < 0)
                    break;
                out += r.left(c + 1);
                r = r.mid(c + 1);
                const qsizetype g = r.indexOf(u'>') + 1;
                out += r.left(g);
                r = r.mid(g);
                continue;
            }
            // A link start tag not finished before the word.
            if (a >= 0 && !QStringView(u).sliced(a, at - a).contains(u'>')) {
                out += r.left(b + w.size());
                r = r.mid(b + w.size());
                continue;
            }
            const QString s = r.mid(b + w.size());
            const qsizetype lt = s.indexOf(u'<'), q = s.indexOf(u'"'), gt = s.indexOf(u'>');
            const bool keep = (q >= 0 && lt >= 0 && q < lt) || (gt >= 0 && (lt < 0 || gt < lt));
            out += keep ? r.left(b + w.size()) : r.left(b) + link(w);
            r = r.mid(b + w.size());
        }
        r = out + r;
    }
    return head + r;
}

TEST(HeadingLinks, SameAsTheRulesWrittenOut)
{
    // Links made that change what later words see: one in the end tag's remainder after
    // "</A" (passing over a link then stops at it), and ones that cut that "</A", so that
    // the page's link goes on over what stands before them.
    struct Case
    {
        QString body;
        QStringList words;
    } made[] = {
        {u"<A HREF=\"u\">Apple</A kiwis Apple <B>"_s, {u"kiwis"_s, u"Apple"_s}},
        {u"<A HREF=\"u\">a</A x<B> /"_s, {u" x"_s, u"/"_s}},
        {u"<a href=\"u\">a</a Apple<B>Apple"_s, {u"a Apple"_s, u"/"_s, u"Apple"_s}},
    };
    for (const Case &c : made) {
        const QString page = u"<TITLE>t</TITLE></HEAD>"_s + c.body;
        EXPECT_EQ(linkHeadingWords(page, c.words), referenceLink(page, c.words))
            << qPrintable(c.body);
    }

    QRandomGenerator rng(11);
    const QStringList pieces{u"Apple"_s,       u"pie"_s,
                             u" "_s,           u"<B>"_s,
                             u"</B>"_s,        u"\""_s,
                             u">"_s,           u"<A HREF=\"x\">"_s,
                             u"</A>"_s,        u"LOOK"_s,
                             u"植物"_s,        u"の"_s,
                             u"<IMG alt=\""_s, u"a&lt;b"_s,
                             u"<"_s,           u"href"_s,
                             u"<A H"_s,        u"/A"_s,
                             u"REF="_s,        u"</ABBR>"_s,
                             u"</a "_s,        u"<a href=\"$LOOK "_s};
    const QStringList vocabulary{u"Apple pie"_s, u"Apple"_s, u"pie"_s,  u"LOOK"_s,
                                 u"植物の"_s,    u"植物"_s,  u"href"_s, u"a&lt;b"_s,
                                 u"A"_s,         u"OOK A"_s, u"e p"_s,  u"REF=\"x"_s,
                                 u"/A"_s,        u"REF="_s,  u"/"_s,    u" pie"_s};
    for (int round = 0; round < 2000; ++round) {
        QString body;
        for (int i = int(rng.bounded(30)); i > 0; --i)
            body += pieces.at(int(rng.bounded(pieces.size())));
        QStringList words;
        for (int i = int(rng.bounded(6)); i > 0; --i)
            words += vocabulary.at(int(rng.bounded(vocabulary.size())));
        std::stable_sort(words.begin(), words.end(), [](const QString &x, const QString &y) {
            return pf::sjisWidth(x) > pf::sjisWidth(y);
        });
        const QString page = u"<TITLE>t</TITLE></HEAD>"_s + body;
        ASSERT_EQ(linkHeadingWords(page, words), referenceLink(page, words))
            << qPrintable(body) << " / " << qPrintable(words.join(u'|'));
    }
}

TEST(HeadingLinks, PageIsRewrittenInItsOwnEncoding)
{
    QTemporaryDir dir;
    const QString sjis = norvix::test::writeFile(
        dir.path(), u"s.html"_s,
        norvix::test::sjisPage(u"自分"_s, u"植物 と <a href=\"$LOOK 古い\">古い</a>"_s));
    QString error;
    ASSERT_TRUE(rewriteHeadingLinks(sjis, true, {u"植物"_s}, &error)) << qPrintable(error);
    const pf::TextFile after = pf::decodeTextFile(norvix::test::readBytes(sjis));
    EXPECT_EQ(after.encoding, pf::TextEncoding::ShiftJis);
    EXPECT_TRUE(after.text.contains(link(u"植物"_s) + u" と 古い\r\n"_s));
    EXPECT_FALSE(after.text.contains(u"\r\r"_s));
    EXPECT_TRUE(after.text.endsWith(u"</HTML>\r\n"_s));

    const QString utf8 = norvix::test::writeFile(dir.path(), u"u.html"_s,
                                                 u"<title>x</title>\n<body>植物</body>"_s.toUtf8());
    ASSERT_TRUE(rewriteHeadingLinks(utf8, true, {u"植物"_s}, &error));
    EXPECT_EQ(norvix::test::readBytes(utf8),
              (u"<title>x</title>\r\n<body>"_s + link(u"植物"_s) + u"</body>\r\n"_s).toUtf8());
    // Every line end, CR LF or a lone CR or LF, is written CR LF, and the last line ended.
    const QString mixed = norvix::test::writeFile(
        dir.path(), u"m.html"_s, u"<title>x</title>\r\n<body>\r植物\n\r\n\r\r\n</body>"_s.toUtf8());
    ASSERT_TRUE(rewriteHeadingLinks(mixed, true, {u"植物"_s}, &error));
    EXPECT_EQ(norvix::test::readBytes(mixed), (u"<title>x</title>\r\n<body>\r\n"_s +
                                               link(u"植物"_s) + u"\r\n\r\n\r\n\r\n</body>\r\n"_s)
                                                  .toUtf8());

    // Bytes that do not decode would be lost on rewriting: the page is left alone.
    const QByteArray broken = "<meta charset=utf-8><body>\xFF\xFE Apple</body>";
    const QString bad = norvix::test::writeFile(dir.path(), u"b.html"_s, broken);
    EXPECT_FALSE(rewriteHeadingLinks(bad, true, {u"Apple"_s}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(norvix::test::readBytes(bad), broken);
    EXPECT_FALSE(rewriteHeadingLinks(dir.filePath(u"missing.html"_s), true, {}, &error));
}

} // namespace
