// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/pagelayout.h"
#include "authoring/pagetext.h"
#include "authoring/quizmarkup.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::authoring;

namespace {

// Page texts are written here with "\n"; the reader works on CR LF text.
QString crlf(const QString &text)
{
    // Text without a line end at its very end gets one, so expected pages go through here too;
    // otherwise they would lack the last CR LF.
    return normalizeLineEnds(text);
}

QString resave(const QString &page)
{
    return writePageLayout(readPageLayout(crlf(page)));
}

const QString kHead = u"<HTML>\n<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; "
                      u"charset=Shift_JIS\">\n"_s;

// A page as the editor writes it, with every field in use.
QString editorPage()
{
    // The body follows the order the writer uses: comment with an empty paragraph, two headings,
    // picture, text, picture, text and the project's DIV. The missing space before height in the
    // OBJECT tag must come back unchanged too.
    return kHead +
           u"<TITLE>\"!\"葉のつくり#葉脈?光にすかして</TITLE>\n<STYLE>\n<!--\nH1{}\n-->\n"
           u"</STYLE>\n</HEAD>\n<BODY><!--検索用--><P></P>\n"
           u"<H1 align=\"center\">葉</H1>\n<H2>葉脈</H2>\n"
           u"<P align=\"center\"><IMG src=\"leaf.jpg\" width=\"400\" height=\"300\" vspace=\"4\" "
           u"hspace=\"4\">図<BR>説明</P>\n"
           u"<P>一行目<BR>二行目</P>\n"
           u"<P><IMG src=\"b.bmp\" width=\"10\" height=\"10\" vspace=\"4\" hspace=\"4\" "
           u"align=\"right\"></P>\n<P>あと</P>\n"
           u"<BR clear=\"all\"><DIV><OBJECT classid=\"CLSID:D467AA06-E4F1-454C-B08C-916996C09579\""
           u" width=\"640\"height=\"480\">\n<PARAM name=\"URL\" value=\"p.mwx\">\n<EMBED "
           u"src=\"p.mwx\" type=\"application/x-mw2-plugin\" pluginspage=\"x\" width=\"640\" "
           u"height=\"480\"></EMBED></OBJECT>\n作品<BR>です</DIV>\n</BODY>\n</HTML>\n"_s;
}

TEST(PageLayout, EditorPageReadsIntoFieldsAndSavesUnchanged)
{
    const QString page = crlf(editorPage());
    const PageLayout layout = readPageLayout(page, u"/book/"_s);
    const EditorFields &f = layout.fields;
    EXPECT_EQ(layout.titlePrefix, u"\"!\""_s);
    EXPECT_EQ(f.Edit1, u"葉のつくり"_s);
    EXPECT_EQ(f.Edit5, u"葉脈"_s);
    EXPECT_EQ(f.Edit6, u"光にすかして"_s);
    EXPECT_EQ(f.Edit4, u"検索用"_s);
    EXPECT_EQ(f.ETAGH1, u"<H1 align=\"center\">"_s);
    EXPECT_EQ(f.Memo4, u"葉"_s);
    EXPECT_EQ(f.ETAGH2, u"<H2>"_s);
    EXPECT_EQ(f.Memo5, u"葉脈"_s);
    EXPECT_EQ(f.ETAGSRC1, u"<P align=\"center\">"_s);
    EXPECT_TRUE(f.Edit7.startsWith(u"<IMG src=\"leaf.jpg\""_s));
    EXPECT_TRUE(f.Edit7.endsWith(u">図\r\n説明"_s));
    EXPECT_EQ(f.Memo1, u"一行目\r\n二行目"_s);
    EXPECT_EQ(f.ETAGSRC2, u"<P>"_s);
    EXPECT_TRUE(f.Edit8.startsWith(u"<IMG src=\"b.bmp\""_s));
    EXPECT_EQ(f.Memo2, u"あと"_s);
    // The BR tag in front of the DIV is not part of the field, yet the writer puts it back, as the
    // comparison at the end shows.
    EXPECT_EQ(f.ETAGSRC3, u"<DIV>"_s);
    EXPECT_TRUE(f.Edit9.startsWith(u"<OBJECT"_s));
    EXPECT_TRUE(f.Edit9.endsWith(u"height=\"480\">"_s));
    EXPECT_EQ(f.Edit2, u"<PARAM name=\"URL\" value=\"p.mwx\">"_s);
    EXPECT_TRUE(f.Edit3.endsWith(u"</EMBED></OBJECT>"_s));
    EXPECT_EQ(f.Memo3, u"作品\r\nです"_s);
    EXPECT_EQ(f.preview1, u"/book/leaf.jpg"_s);
    EXPECT_EQ(f.preview2, u"/book/b.bmp"_s);
    EXPECT_EQ(f.Label2, u"p.mwx"_s);

    // No empty lines grow after the OBJECT and PARAM tags from one save to the next.
    EXPECT_EQ(writePageLayout(layout), page);
}

TEST(PageLayout, HandWrittenLowerCaseTags)
{
    const QString page = u"<html>\n<head>\n<title>植物</title>\n</head>\n<body bgcolor=\"white\">\n"
                         u"<h1 align=\"center\">根</h1>\n<h2>はたらき</h2>\n"
                         u"<p class=\"x\">水を\n吸う<BR>\nもの</p>\n"
                         u"<pre>keep</pre>\n</body>\n</html>\n"_s;
    const PageLayout layout = readPageLayout(crlf(page));
    EXPECT_EQ(layout.fields.Memo1, u"水を吸う\r\nもの"_s);
    // Opening tags are kept as they were read, with their case and attributes, while closing tags
    // and the title's tags are written anew in upper case. That is why h1 ends with /H1 here. The
    // BODY tag and the PRE block belong to no field and stay untouched.
    EXPECT_EQ(resave(page),
              crlf(u"<html>\n<head>\n<TITLE>植物</TITLE>\n</head>\n<body bgcolor=\"white\">\n"
                   u"<h1 align=\"center\">根</H1>\n<h2>はたらき</H2>\n"
                   u"<p class=\"x\">水を吸う<BR>もの</P>\n"
                   u"<pre>keep</pre>\n</body>\n</html>\n"_s));
}

// expected lists the slots in page order: Edit7 (picture), Memo1 (text), Edit8 (picture), Memo2
// (text).
struct SlotCase
{
    const char *name;
    QString body;
    // Which paragraph (by its text) each slot takes; empty for an empty slot.
    QStringList expected;
    QString restContains;
    // False where a paragraph lacks its closing tag: the writer adds it, so the first save differs
    // from the page.
    bool writtenAsItStands = true;
};

TEST(PageLayout, ParagraphSlots)
{
    const auto pic = [](const char *n) {
        return u"<P><IMG src=\""_s + QString::fromLatin1(n) + u".jpg\"></P>\n"_s;
    };
    const auto txt = [](const char *n) { return u"<P>"_s + QString::fromLatin1(n) + u"</P>\n"_s; };
    const auto imgOf = [](const char *n) {
        return u"<IMG src=\""_s + QString::fromLatin1(n) + u".jpg\">"_s;
    };
    // A paragraph goes to the next slot of its kind, and a slot passed over stays empty. With two
    // pictures and a text, a takes slot 0, b skips the text slot for slot 2, and c takes slot 3. A
    // paragraph that finds no slot, such as the third text under "five paragraphs", stays in the
    // rest, and so does what follows a DIV.
    const std::vector<SlotCase> cases = {
        {"picture text picture text",
         pic("a") + txt("b") + pic("c") + txt("d"),
         {imgOf("a"), u"b"_s, imgOf("c"), u"d"_s},
         {}},
        {"picture picture text",
         pic("a") + pic("b") + txt("c"),
         {imgOf("a"), {}, imgOf("b"), u"c"_s},
         {}},
        {"picture text picture picture",
         pic("a") + txt("b") + pic("c") + pic("d"),
         {imgOf("a"), u"b"_s, imgOf("c"), {}},
         pic("d")},
        {"text first", txt("a") + txt("b"), {{}, u"a"_s, {}, u"b"_s}, {}},
        {"five paragraphs", txt("a") + txt("b") + txt("c"), {{}, u"a"_s, {}, u"b"_s}, txt("c")},
        {"paragraphs closed only at the end",
         u"<P>a\n<P>b</P>\n"_s,
         {{}, u"a"_s, {}, u"b"_s},
         {},
         false},
        {"an unclosed picture paragraph",
         u"<P><IMG src=\"a.jpg\">\n<P>b</P>\n"_s,
         {imgOf("a"), u"b"_s, {}, {}},
         {},
         false},
        {"a DIV ends the paragraphs",
         txt("a") + u"<DIV>x</DIV>\n"_s + txt("b"),
         {{}, u"a"_s, {}, {}},
         u"<DIV>x</DIV>\n"_s + txt("b")},
    };
    for (const SlotCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString page =
            kHead + u"<TITLE>t</TITLE>\n</HEAD>\n<BODY>\n"_s + c.body + u"</BODY>\n</HTML>\n"_s;
        const PageLayout layout = readPageLayout(crlf(page));
        const EditorFields &f = layout.fields;
        EXPECT_EQ(f.Edit7, c.expected[0]);
        EXPECT_EQ(f.Memo1, c.expected[1]);
        EXPECT_EQ(f.Edit8, c.expected[2]);
        EXPECT_EQ(f.Memo2, c.expected[3]);
        if (!c.restContains.isEmpty()) {
            EXPECT_TRUE(layout.rest.contains(crlf(c.restContains))) << qPrintable(layout.rest);
        }
        const QString written = writePageLayout(layout);
        if (c.writtenAsItStands) {
            EXPECT_EQ(written, crlf(page));
        }
        EXPECT_EQ(resave(written), written);
    }
}

TEST(PageLayout, EmptyElementsAreNoFields)
{
    // Taking them would drop them on saving, and the next save would read the elements
    // behind them into their slots.
    const QString page = u"<HTML><TITLE>t</TITLE><BODY><!----><P></P><H1></H1><H1>見出し</H1>"
                         u"<P></P><P>\n</P><P>本文</P><P>次</P><p>三つ目\n<p>四つ目</p></BODY>"_s;
    const PageLayout layout = readPageLayout(crlf(page));
    EXPECT_TRUE(layout.fields.Edit4.isEmpty());
    // The empty H1 and the empty paragraphs are passed over, the one holding just a line end
    // included. The third and fourth texts find no slot and stay as they were, with their
    // lower-case tags and the missing closing tag.
    EXPECT_EQ(layout.fields.Memo4, u"見出し"_s);
    EXPECT_EQ(layout.fields.Memo1, u"本文"_s);
    EXPECT_EQ(layout.fields.Memo2, u"次"_s);
    const QString saved = writePageLayout(layout);
    EXPECT_EQ(saved, crlf(page));
    EXPECT_EQ(resave(saved), saved);
}

TEST(PageLayout, EmptyFieldsDropTheirElementsAndNewTextGoesToItsPlace)
{
    const QString page = kHead + u"<TITLE>t</TITLE>\n</HEAD>\n<BODY>\n<P>text</P>\n</BODY>\n"_s;
    PageLayout layout = readPageLayout(crlf(page));
    // An element the page lacks gets a default tag, so text typed into its field has a tag to go
    // into. The tag alone writes nothing.
    EXPECT_EQ(layout.fields.ETAGH1, u"<H1>"_s);
    EXPECT_EQ(layout.fields.ETAGH2, u"<H2>"_s);
    EXPECT_EQ(layout.fields.ETAGSRC1, u"<P>"_s);
    EXPECT_EQ(layout.fields.ETAGSRC3, u"<DIV align=\"center\">"_s);
    layout.fields.Memo4 = u"見出し"_s;
    EXPECT_TRUE(writePageLayout(layout).contains(u"<BODY><H1>見出し</H1>\r\n<P>text</P>"_s));
    layout.fields.Edit4 = u"メモ"_s;
    // The heading from the step before is still set. The comment goes in front of it, with the
    // empty P element that marks it as the editor's.
    EXPECT_TRUE(writePageLayout(layout).contains(u"<BODY><!--メモ--><P></P><H1>見出し</H1>\r\n"_s));
    layout.fields.Memo1.clear();
    EXPECT_FALSE(writePageLayout(layout).contains(u"<P>text"_s));
}

TEST(PageLayout, Titles)
{
    struct Case
    {
        QString title;
        // The prefix ends at the second quote, or is a lone quote; main ends at "#", second at
        // "?", and help takes the remainder.
        QString prefix, main, second, help;
        QString written;
    };
    // Fields show blanks as they stand, and the save drops spaces and tabs before "#" and "?":
    // main, two spaces and a tab before "#" are written as "main#". The help text keeps its
    // blanks, and a full-width space stays.
    const std::vector<Case> cases = {
        {u"\"!\"Lesson#Part 2?Click here"_s, u"\"!\""_s, u"Lesson"_s, u"Part 2"_s, u"Click here"_s,
         u"\"!\"Lesson#Part 2?Click here"_s},
        {{}, {}, {}, {}, {}, {}},
        {u"a&lt;b"_s, {}, u"a<b"_s, {}, {}, u"a&lt;b"_s},
        {u"main  \t#second \t? help "_s,
         {},
         u"main  \t"_s,
         u"second \t"_s,
         u" help "_s,
         u"main#second? help "_s},
        {u"全角　"_s, {}, u"全角　"_s, {}, {}, u"全角　"_s},
        {u"\"leaf.png\"葉"_s, u"\"leaf.png\""_s, u"葉"_s, {}, {}, u"\"leaf.png\"葉"_s},
        // Text before the quoted picture name is kept with it, not dropped.
        {u"前\"1\"後"_s, u"前\"1\""_s, u"後"_s, {}, {}, u"前\"1\"後"_s},
        {u"\"only"_s, u"\""_s, u"only"_s, {}, {}, u"\"only"_s},
        // A second line of blanks alone leaves no "#" that the next save would drop.
        {u"main# \t?h"_s, {}, u"main"_s, u" \t"_s, u"h"_s, u"main?h"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.title));
        const QString page = u"<HTML><HEAD><TITLE>"_s + c.title + u"</TITLE></HEAD><BODY></BODY>"_s;
        const PageLayout layout = readPageLayout(crlf(page));
        EXPECT_EQ(layout.titlePrefix, c.prefix);
        EXPECT_EQ(layout.fields.Edit1, c.main);
        EXPECT_EQ(layout.fields.Edit5, c.second);
        EXPECT_EQ(layout.fields.Edit6, c.help);
        EXPECT_TRUE(writePageLayout(layout).contains(u"<TITLE>"_s + c.written + u"</TITLE>"_s));
    }
    PageLayout typed = readPageLayout(crlf(u"<HTML><TITLE>x</TITLE><BODY></BODY>"_s));
    typed.fields.Edit1 = u"a<b"_s;
    const QString saved = writePageLayout(typed);
    EXPECT_TRUE(saved.contains(u"<TITLE>a&lt;b</TITLE>"_s));
    EXPECT_EQ(readPageLayout(saved).fields.Edit1, u"a<b"_s);
}

TEST(PageLayout, PageWithoutTitleElementGetsOne)
{
    // The new element goes right behind the HEAD tag, or behind the HTML tag if there is no HEAD.
    EXPECT_EQ(resave(u"<HTML><HEAD><META x></HEAD><BODY></BODY></HTML>"_s),
              crlf(u"<HTML><HEAD><TITLE></TITLE><META x></HEAD><BODY></BODY></HTML>"_s));
    EXPECT_EQ(resave(u"<HTML><BODY>x</BODY></HTML>"_s),
              crlf(u"<HTML><TITLE></TITLE><BODY>x</BODY></HTML>"_s));
}

TEST(PageLayout, ElementsWithoutClosingTagsLoseNoText)
{
    const QString page = u"<HTML><HEAD><TITLE>題名\n<META a></HEAD><BODY>\n<H1>見出し\n"
                         u"<P>一つ目\n<P>二つ目\n<P>三つ目\n</BODY></HTML>\n"_s;
    const PageLayout layout = readPageLayout(crlf(page));
    // An unclosed title or heading runs to the next tag and takes the line end with it; an
    // unclosed paragraph leaves it out.
    EXPECT_EQ(layout.fields.Edit1, u"題名\r\n"_s);
    EXPECT_EQ(layout.fields.Memo4, u"見出し\r\n"_s);
    EXPECT_EQ(layout.fields.Memo1, u"一つ目"_s);
    EXPECT_EQ(layout.fields.Memo2, u"二つ目"_s);
    const QString saved = writePageLayout(layout);
    for (const QString &text : {u"題名"_s, u"<META a>"_s, u"見出し"_s, u"一つ目"_s, u"二つ目"_s,
                                u"<P>三つ目"_s, u"</BODY></HTML>"_s})
        EXPECT_TRUE(saved.contains(text)) << qPrintable(text);
    EXPECT_EQ(resave(saved), saved);
}

TEST(PageLayout, OnlyTheEditorsCommentFormIsTaken)
{
    // A comment right before a paragraph with text, a control character too: the paragraph
    // is no part of it.
    for (const QString &text : {u"a"_s, QString(QChar(0)), u"\x01"_s}) {
        // An empty paragraph behind the comment is the sign of the editor's own form. Here it
        // holds text, so the comment stays in the page and the paragraph fills Memo1; a NUL counts
        // as text too.
        const QString other =
            u"<HTML><TITLE>t</TITLE><BODY><!-- note -->\n<P>"_s + text + u"</P></BODY>"_s;
        const PageLayout layout = readPageLayout(crlf(other));
        EXPECT_TRUE(layout.fields.Edit4.isEmpty());
        EXPECT_EQ(layout.fields.Memo1, text);
        EXPECT_EQ(writePageLayout(layout), crlf(other));
    }

    const QString editors =
        u"<HTML><TITLE>t</TITLE><BODY><!--メモ-->\n<p>\n</p>\n<P>a</P></BODY>"_s;
    EXPECT_EQ(readPageLayout(crlf(editors)).fields.Edit4, u"メモ"_s);
    EXPECT_EQ(resave(editors),
              crlf(u"<HTML><TITLE>t</TITLE><BODY><!--メモ--><P></P>\n<P>a</P></BODY>"_s));
}

// Pages the fuzzer found whose second save differed from the first.
TEST(PageLayout, SecondSaveWritesTheFirst)
{
    const struct
    {
        const char *name;
        QString page;
    } cases[] = {
        // Saved, the blank paragraph stands right after the comment it kept, in the
        // editor's comment form.
        {"blank paragraph after a comment", u"><!--p--><P> "_s},
        // The same with 49 blanks of every kind: the second save dropped them all.
        {"blanks after a comment", u"><!--p--><P>"_s + u" \t\f"_s.repeated(16) + u" "_s},
        // The first paragraph's lines join into a picture's "src=", so that it is a picture
        // paragraph on the next read.
        {"picture attribute over two lines", u"><P>sr\nc=<P>a<P>b"_s},
        // The paragraph's "</P" without its ">" took the first comment's start along: the
        // comment after it then read as the editor's.
        {"closing tag cut short before a comment", u"><H1>><P>z</P <!--><!-->--><P></P><H1>"_s},
        // A line end in an option tag hid the SELECT from the quiz reading; joined, it read as
        // a question whose answer "<P " opened a paragraph on the next read.
        {"question with a tag start as its answer",
         u"><SELECT name=\"<P \"><OPTION value=\"?\">?</OPTION><OPTION\rvalue=\"花びら\">"
         u"花びら</OPTION></SELECT></P>e"_s},
    };
    // As the editor saves: the quiz script comes off before the page is read and after it is
    // written.
    const auto save = [](const QString &page) {
        const QString text = normalizeLineEnds(RemovePageScript(normalizeLineEnds(page), {}));
        return normalizeLineEnds(RemovePageScript(writePageLayout(readPageLayout(text)), {}));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = save(c.page);
        EXPECT_EQ(save(first).toStdString(), first.toStdString());
    }
}

TEST(PageLayout, ObjectBlock)
{
    // A project page as dropped files make it: the DIV's text before the object moves behind
    // it, and a second save changes nothing more.
    const QString page =
        u"<HTML><TITLE>t</TITLE><BODY>\n<DIV ALIGN=\"center\">前\n<OBJECT classid=\"CLSID:"
        u"D467AA06-E4F1-454C-B08C-916996C09579\" width=\"1\" height=\"2\">\n\n<PARAM name=\"URL\" "
        u"value=\"a.mwx\">\n<EMBED src=\"a.mwx\" width=\"1\" height=\"2\"></EMBED>\n</OBJECT>\n"
        u"後</DIV>\n</BODY>\n"_s;
    const PageLayout layout = readPageLayout(crlf(page));
    EXPECT_EQ(layout.fields.ETAGSRC3, u"<DIV ALIGN=\"center\">"_s);
    // The text on both sides of the object is joined without its line ends: 前 and 後 give 前後.
    EXPECT_EQ(layout.fields.Memo3, u"前後"_s);
    EXPECT_EQ(layout.fields.Label2, u"a.mwx"_s);
    const QString saved = writePageLayout(layout);
    EXPECT_TRUE(
        saved.contains(u"height=\"2\">\r\n<PARAM name=\"URL\" value=\"a.mwx\">\r\n<EMBED"_s))
        << qPrintable(saved);
    EXPECT_TRUE(saved.contains(u"</OBJECT>\r\n前後</DIV>"_s));
    EXPECT_EQ(resave(saved), saved);

    // A DIV without the project's class id is no object block.
    const QString plain = u"<HTML><TITLE>t</TITLE><BODY><DIV>x</DIV></BODY>"_s;
    EXPECT_TRUE(readPageLayout(crlf(plain)).fields.Memo3.isEmpty());
    EXPECT_EQ(resave(plain), crlf(plain));
}

TEST(PageLayout, ToggledCheckTitle)
{
    struct Case
    {
        QString title, entry, expected;
    };
    // The entry name stands in for an empty title. A quoted .png name is removed like the "!"
    // mark, but a .bmp name keeps the title as it is. The title is HTML already, so a&lt;b is not
    // escaped again, while the entry is plain text and a<b becomes a&lt;b.
    const std::vector<Case> cases = {
        {u"\"!\"Lesson"_s, {}, u"Lesson"_s}, {u"Lesson"_s, {}, u"\"!\"Lesson"_s},
        {{}, u"Intro"_s, u"\"!\"Intro"_s},   {u"\"pic.BMP\"Lesson"_s, {}, u"\"pic.BMP\"Lesson"_s},
        {u"\"leaf.png\"葉"_s, {}, u"葉"_s},  {u"a&lt;b"_s, {}, u"\"!\"a&lt;b"_s},
        {{}, u"a<b"_s, u"\"!\"a&lt;b"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toggledCheckTitle(c.title, c.entry), c.expected) << qPrintable(c.title);
}

TEST(PageText, Helpers)
{
    // A lone CR, a lone LF and a CR LF each count as one line end, and a missing last one is
    // added. Empty text stays empty.
    EXPECT_EQ(normalizeLineEnds(u"a\rb\nc\r\nd"), u"a\r\nb\r\nc\r\nd\r\n"_s);
    EXPECT_EQ(normalizeLineEnds(u""), QString());
    // The tag name has to end after the P, so PRE is passed over. Its opening and closing tags
    // take 5 and 6 characters, which puts the match at 11. Case does not matter, and "<P" at the
    // very end of the text counts.
    EXPECT_EQ(findTag(u"<PRE></PRE><p>", u"P"), 11);
    EXPECT_EQ(findTag(u"x</PRE></p >", u"/P"), 7);
    EXPECT_EQ(findTag(u"<P", u"P"), 0);
    EXPECT_EQ(trimTrailingBlanks(u"a \t\r\n"), u"a"_s);
    EXPECT_EQ(firstQuotedValue(u"<IMG src=\"a b.jpg\" x=\"y\">"), u"a b.jpg"_s);
}

} // namespace
