// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/quizmarkup.h"

#include "platform/textcodec.h"
#include "support/printers.h"
#include "support/testsupport.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::authoring;

namespace {

// Checks the conversion of quiz markup such as （2｜1｜2｜3） into SELECT elements with a script and
// buttons, and the way back to markup or to blanks. The constants hold the generated blocks, and
// the expected pages are put together from them, so a changed block needs changing in one place
// here. AddPageScript is compared with whole pages, while RemovePageScript is tested by round
// trips, by blanking and on damaged pages. An empty fill asks for the markup back; any other fill
// replaces the answers. The last test runs both directions on a page read from disk.
QString lines(const QStringList &l)
{
    // The separator goes between lines and not after the last one, so a block ends right at its
    // end marker and the page text follows without a line break.
    return l.join(u"\r\n"_s);
}

// The generated blocks as the browser and the program rely on them, line for line.
QString questionHead(int n)
{
    // Only the kazu line takes n, because arg() is applied to that literal alone. The script
    // compares the first kazu form elements with their own names, which works because each SELECT
    // carries its answer as its name and the tail's buttons come later in the form. Spaces at line
    // ends are part of the comparison.
    return lines({
        u"<!--beginNorvix//-->"_s,
        u"<FORM name=\"myForm\">"_s,
        u"<SCRIPT language=\"JavaScript\">"_s,
        u"<!--"_s,
        u"var kazu=%1;//問題数"_s.arg(n),
        u"function Kselect(){"_s,
        u"var x=0;//誤答数 "_s,
        u"  for( i=0;i<kazu;i++)"_s,
        u"  { "_s,
        u"    if (myForm.elements[i].name != myForm.elements[i].options[myForm.elements[i].selectedIndex].value) "_s,
        u"    { "_s,
        u"     //alert(myForm.elements[i].name);"_s,
        u"     x++;"_s,
        u"    }"_s,
        u"  }"_s,
        u"  if (x>0)"_s,
        u"  { "_s,
        u"  location.href=\"$-1,$_【△】,$<-2[_【×】],$HISJS sDAT[1]=-1\";"_s,
        u"  }"_s,
        u"  else{"_s,
        u"  location.href=\"$+1,$_【○】,$HISJS sDAT[1]=+1\";"_s,
        u"  }"_s,
        u"} "_s,
        u"function Kkotae(){"_s,
        u"  for( i=0;i<kazu;i++)"_s,
        u"  { "_s,
        u"  myForm.elements[i].value=myForm.elements[i].name;"_s,
        u"  } "_s,
        u"}"_s,
        u"//--> "_s,
        u"</SCRIPT>"_s,
        u""_s,
        u"<!--endNorvix//-->"_s,
    });
}

// Kselect() and Kkotae() are defined in the block from questionHead(), so the two blocks belong on
// the same page. The paragraphs 【○】, 【△】 and 【×】 carry the same labels that the script's location
// strings name.
const QString kQuestionTail = lines({
    u"<!--beginNorvix//-->"_s,
    u"<BR>"_s,
    u"<CENTER>"_s,
    u"<INPUT type=\"reset\" value=\"リセット\">"_s,
    u"<INPUT type=\"button\" onclick=Kselect() name=\"決定\""_s,
    u"value=\"決定\">"_s,
    u"<INPUT type=\"button\" onclick=Kkotae() name=\"解答\""_s,
    u"value=\"解答\"> "_s,
    u"</CENTER>"_s,
    u""_s,
    u"<BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><P>【○】</P>"_s,
    u"<P>　　　正解です。</P>"_s,
    u"<CENTER><INPUT type=\"button\" onclick=location.href=\"$NEXT\" name=\"KR次\" value=\"次へ進む\"></CENTER> "_s,
    u"<BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><P>【△】</P>"_s,
    u"<P>　　違います。もう一度考えましょう。</P>"_s,
    u"<CENTER><INPUT type=\"button\" onclick=location.href=\"$\" name=\"KR再度\" value=\"もう一度\"></CENTER>"_s,
    u"<BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><P>【×】</P>"_s,
    u"<P>　　違います。前に戻って，やりなおしましょう。</P>"_s,
    u"<CENTER><INPUT type=\"button\" onclick=location.href=\"$BACK\" name=\"KR前\" value=\"前に戻る\"></CENTER>"_s,
    u"<BR><BR><BR><BR><BR><BR><BR><BR><BR><BR>"_s,
    u"</FORM>"_s,
    u"<!--endNorvix//-->"_s,
});

// The head for a page on which nothing was converted. It opens the form and defines JumpURL, and
// has no kazu since there is nothing to count.
const QString kPlainHead = lines({
    u"<!--beginNorvix//-->"_s,
    u"<FORM name=\"myForm\">"_s,
    u"<SCRIPT language=\"JavaScript\"> "_s,
    u"<!-- "_s,
    u"function JumpURL(url)"_s,
    u"{"_s,
    u"  if (url != '')"_s,
    u"  {"_s,
    u"   location.href = url;"_s,
    u"  }"_s,
    u"}"_s,
    u"//-->"_s,
    u"</SCRIPT>"_s,
    u""_s,
    u"<!--endNorvix//-->"_s,
});

// The button calls JumpURL from kPlainHead, so these two blocks are also a pair.
const QString kPlainTail = lines({
    u"<!--beginNorvix//-->"_s,
    u"<BR>"_s,
    u"<FORM>"_s,
    u"<CENTER><INPUT type=\"button\" onclick=\"JumpURL('$NEXT');\" name=\"Button次\" value=\"ここをクリックして次に進む\"></CENTER> "_s,
    u"</FORM>"_s,
    u""_s,
    u"</FORM>"_s,
    u"<!--endNorvix//-->"_s,
});

// The title holds something that looks like a question on purpose: it must come through untouched,
// which shows that conversion starts only after the body tag. The string stops at that tag's
// closing bracket because the head block is inserted exactly there.
const QString kHead =
    u"<HTML>\r\n<HEAD><TITLE>（表題｜x）</TITLE></HEAD>\r\n<BODY bgcolor=\"#ffffff\">"_s;

// What （2｜1｜2｜3） turns into: the part before the first ｜ becomes the name, a "?" option is put
// first, and the remaining parts follow as options in their written order.
const QString kSelect2 =
    u"<SELECT name=\"2\"><OPTION value=\"?\">?</OPTION><OPTION value=\"1\">1</OPTION>"
    u"<OPTION value=\"2\">2</OPTION><OPTION value=\"3\">3</OPTION></SELECT>"_s;

// Each body is converted behind kHead and the result compared as a whole, so text that should stay
// is checked as strictly as the generated parts.
TEST(AddPageScript, ConvertsQuestionsAndWrapsTheBody)
{
    struct Case
    {
        const char *name;
        QString body;
        QString expected; // the whole result
    };
    // The form of （b｜a｜b｜c）. The answer is the second choice here and stays in that position.
    const QString selectB =
        u"<SELECT name=\"b\"><OPTION value=\"?\">?</OPTION><OPTION value=\"a\">a</OPTION>"
        u"<OPTION value=\"b\">b</OPTION><OPTION value=\"c\">c</OPTION></SELECT>"_s;
    // The number given to questionHead() is the count of questions converted, not of parentheses.
    // （注意） has no ｜ and is not counted, and the case with a tag left open has three candidates of
    // which one is converted, so it expects 1.
    const Case cases[] = {
        {"one question", u"\r\n<P>1+1=（2｜1｜2｜3）</P>\r\n</BODY>\r\n</HTML>\r\n"_s,
         kHead + questionHead(1) + u"\r\n<P>1+1="_s + kSelect2 + u"</P>\r\n"_s + kQuestionTail +
             u"</BODY>\r\n</HTML>\r\n"_s},
        {"two questions, the text around them kept",
         u"<P>1+1=（2｜1｜2｜3）と（b｜a｜b｜c）、（注意）です。</P></BODY></HTML>"_s,
         kHead + questionHead(2) + u"<P>1+1="_s + kSelect2 + u"と"_s + selectB +
             u"、（注意）です。</P>"_s + kQuestionTail + u"</BODY></HTML>"_s},
        {"no question", u"<P>（注意）よく見よう。</P></BODY></HTML>"_s,
         kHead + kPlainHead + u"<P>（注意）よく見よう。</P>"_s + kPlainTail + u"</BODY></HTML>"_s},
        {"empty answer and choices are generated as they come", u"（｜）（a｜｜b）</BODY>"_s,
         kHead + questionHead(2) +
             u"<SELECT name=\"\"><OPTION value=\"?\">?</OPTION><OPTION "
             u"value=\"\"></OPTION></SELECT>"
             u"<SELECT name=\"a\"><OPTION value=\"?\">?</OPTION><OPTION value=\"\"></OPTION>"
             u"<OPTION value=\"b\">b</OPTION></SELECT>"_s +
             kQuestionTail + u"</BODY>"_s},
        // Without "</BODY>" the tail goes after the last markup read, before the rest.
        {"lower-case closing body tag", u"<P>（b｜a｜b｜c）です。</P></body></html>"_s,
         kHead + questionHead(1) + u"<P>"_s + selectB + kQuestionTail +
             u"です。</P></body></html>"_s},
        {"lower-case closing body tag, no markup", u"<P>本文</P></body>"_s,
         kHead + kPlainHead + kPlainTail + u"<P>本文</P></body>"_s},
        // As a question its answer or choice would carry a tag start out of the SELECT's
        // quotes into the text on the next read: it stays text. A "<" that starts no tag, or
        // a closed tag, is part of a question.
        {"answer or choice leaving a tag open",
         u"（<P ｜a）（a｜<!--a）（1 < 2｜<b x=\">\">｜1 < 2）</BODY>"_s,
         kHead + questionHead(1) + u"（<P ｜a）（a｜<!--a）"_s +
             u"<SELECT name=\"1 < 2\"><OPTION value=\"?\">?</OPTION><OPTION value=\"<b "
             u"x=\">\">\"><b x=\">\"></OPTION><OPTION value=\"1 < 2\">1 < 2</OPTION></SELECT>"_s +
             kQuestionTail + u"</BODY>"_s},
        // A "（" without its "）" ends the conversion; later markup stays as written.
        {"open parenthesis without a close", u"（b｜a｜b｜c）と（x｜y と（c｜c｜d</BODY>"_s,
         kHead + questionHead(1) + selectB + u"と（x｜y と（c｜c｜d"_s + kQuestionTail +
             u"</BODY>"_s},
    };
    for (const Case &c : cases) {
        const QString result = AddPageScript(kHead + c.body);
        EXPECT_EQ(result, c.expected) << c.name;
        // Compare line by line too, so that a failure shows the first differing line.
        const QStringList got = result.split(u"\r\n"_s), want = c.expected.split(u"\r\n"_s);
        // The shorter list sets the limit, so when one result is just the beginning of the other
        // no line is named and only the comparison above fails.
        for (qsizetype i = 0; i < qMin(got.size(), want.size()); ++i) {
            if (got[i] != want[i]) {
                ADD_FAILURE() << c.name << " line " << i + 1 << ": " << got[i].toStdString();
                break;
            }
        }
    }
}

// The search is case-sensitive and needs the whole tag: "<HTML><BODY" without its closing bracket
// counts as no body tag. Markup in such pages is left alone too.
TEST(AddPageScript, PageWithoutUpperCaseBodyTagComesBackUnchanged)
{
    for (const QString &page : {u"<html><body>1+1=（2｜1｜2）</body></html>"_s, u"（2｜1｜2）"_s,
                                u"<HTML><BODY"_s, QString()})
        EXPECT_EQ(AddPageScript(page), page) << page.toStdString();
}

// The property tested is that removing after adding gives back the same page, character for
// character. It is tried first on chosen pages and then on random ones.
TEST(RemovePageScript, UndoesAddPageScriptExactly)
{
    // These cover markup before and after the body, a page ending at its body tag, and text that
    // resembles the generated tags. Where a question could not be read back unambiguously,
    // AddPageScript has to leave it as text, or the round trip would fail.
    QStringList pages = {
        kHead + u"\r\n<P>1+1=（2｜1｜2｜3）</P>\r\n</BODY>\r\n</HTML>\r\n"_s,
        kHead + u"（｜）（a｜｜b）（注意）（あい｜あ｜い｜あい）</BODY>"_s,
        kHead + u"<P>（注意）だけ</P></body></html>"_s,
        kHead + u"（b｜a｜b）と（x｜y と（c｜c｜d</BODY>"_s,
        kHead,
        u"<HTML>前（a｜b）<BODY>後（a｜b）</BODY>（c｜d）</HTML>"_s,
        u"no body at all （a｜b）"_s,
        kHead + u"3（>｜<｜=｜>）2、（<br>｜<br>｜</P>）</BODY>"_s,
        // Nothing is escaped: quotes and option tags in answers and choices.
        kHead + u"（a\"b｜a\"b｜\"><OPTION｜</OPTION></SELECT>）（\"｜\"）</BODY>"_s,
        // A question holding a block's marker, a SELECT start or a choice that would not
        // read back (it repeats the option tags after it) stays text.
        kHead + u"（<!--endNorvix//-->｜x）（y｜<!--beginNorvix//-->）</BODY>"_s,
        u"<BODY<SELECT name=\">（｜）"_s,
        kHead + u"（<SELECT name=\"a｜b）（c｜<SELECT name=\"）</BODY>"_s,
        u"<BODY>（｜?\">?</OPTION>）（a｜x\">x</OPTION>｜y）"_s,
    };
    // Random pages over the characters that matter to the conversion.
    const QStringList pieces = {u"（"_s,
                                u"）"_s,
                                u"｜"_s,
                                u"あ"_s,
                                u"x"_s,
                                u" "_s,
                                u"\r\n"_s,
                                u"</BODY>"_s,
                                u"</body>"_s,
                                u"<P>"_s,
                                u">"_s,
                                u"１"_s,
                                u"\""_s,
                                u"\">"_s,
                                u"<OPTION"_s,
                                u"</OPTION>"_s,
                                u"</SELECT>"_s,
                                u"<!--beginNorvix//-->"_s,
                                u"<!--endNorvix//-->"_s};
    // The fixed seed gives the same pages in every run, so a failure can be repeated.
    QRandomGenerator random(20261221);
    for (int n = 0; n < 3000; ++n) {
        QString page = kHead;
        // The bound is exclusive, so a page gets 0 to 39 pieces and may be kHead alone.
        const int length = random.bounded(40);
        for (int i = 0; i < length; ++i)
            page += pieces[random.bounded(int(pieces.size()))];
        pages << page;
    }
    for (const QString &page : pages) {
        // The pieces include both markers, so a random page can already contain something that
        // removal cuts. Such a page cannot survive the round trip and is passed over.
        if (RemovePageScript(page, QString()) != page)
            continue; // it holds a generated block
        const QString added = AddPageScript(page);
        EXPECT_EQ(RemovePageScript(added, QString()), page) << page.toStdString();
        // Saved twice with buttons: the editor removes the first pair before the second save.
        EXPECT_EQ(AddPageScript(RemovePageScript(added, QString())), added);
    }
}

// The fill is repeated once per Shift_JIS byte of the answer: 2 is one byte and gives one, あい is
// four bytes and gives four, and the half-width ｱ is one byte and gives one. （注意） has no ｜ and
// stays.
TEST(RemovePageScript, FillBlanksEveryAnswerByItsShiftJisBytes)
{
    // Hides the file's kHead, whose title contains markup, so that only the questions in body
    // matter to the expected text.
    const QString kHead = u"<HTML><BODY>"_s;
    const QString body = u"1+1=（2｜1｜2｜3）、（あい｜あい｜いあ）、（注意）、（ｱ｜ｱ｜ｲ）"_s;
    const QString blanks = u"1+1=（　）、（　　　　）、（注意）、（　）"_s;
    // From a converted page and from markup that was never converted.
    EXPECT_EQ(RemovePageScript(AddPageScript(kHead + body + u"</BODY>"_s), u"　"_s),
              kHead + blanks + u"</BODY>"_s);
    EXPECT_EQ(RemovePageScript(kHead + body + u"</BODY>"_s, u"　"_s),
              kHead + blanks + u"</BODY>"_s);
    // The two bytes of ab give the two-character fill twice. No body tag is needed for blanking,
    // and the unclosed （y stays.
    EXPECT_EQ(RemovePageScript(u"（ab｜x）（y"_s, u"_-"_s), u"（_-_-）（y"_s);
}

// Each case gives a page, a fill and the exact result, mostly for pages whose blocks or SELECTs
// were edited by hand.
TEST(RemovePageScript, EdgeCases)
{
    // Its count of 1 is not matched against the page: the case with a lone begin marker has two
    // questions after this head, and both are turned back.
    const QString head = questionHead(1);
    struct Case
    {
        const char *name;
        QString page, fill, expected;
    };
    // With a fill, SELECTs are blanked only if a complete block was found, so kSelect2 stays in
    // the cases without one. Of the hand-written SELECTs, q has no choice besides "?" and the
    // choice b｜c would read back as two, so neither becomes markup. In the joined marker case,
    // cutting the inner block leaves a new begin marker, which pairs with the last end marker and
    // leaves ab.
    const Case cases[] = {
        // Blocks deleted by hand leave generated questions that are still questions.
        {"no blocks, no fill: generated questions become markup",
         u"<BODY>"_s + kSelect2 + u"（a｜b）"_s, QString(), u"<BODY>（2｜1｜2｜3）（a｜b）"_s},
        {"no blocks, a fill: only markup is blanked", u"<BODY>"_s + kSelect2 + u"（a｜b）"_s,
         u"_"_s, u"<BODY>"_s + kSelect2 + u"（_）"_s},
        // Only the form AddPageScript writes is a question: the page's own SELECTs stay.
        {"hand-written SELECTs beside generated blocks",
         u"<BODY>"_s + head +
             u"<select><SELECT name=\"x\"><OPTION>first</OPTION><OPTION value=y>y</OPTION>"
             u"</SELECT><SELECT name=\"q\"><OPTION value=\"?\">?</OPTION></SELECT>"
             u"<SELECT name=\"a\"><OPTION value=\"?\">?</OPTION><OPTION value=\"b｜c\">b｜c"
             u"</OPTION></SELECT>"_s +
             kSelect2,
         QString(),
         u"<BODY><select><SELECT name=\"x\"><OPTION>first</OPTION><OPTION value=y>y</OPTION>"
         u"</SELECT><SELECT name=\"q\"><OPTION value=\"?\">?</OPTION></SELECT>"
         u"<SELECT name=\"a\"><OPTION value=\"?\">?</OPTION><OPTION value=\"b｜c\">b｜c"
         u"</OPTION></SELECT>（2｜1｜2｜3）"_s},
        // A marker without its partner is page text; the questions after it are the page's.
        {"begin marker without end marker",
         u"<BODY>"_s + head + kSelect2 + u"<!--beginNorvix//-->"_s + kSelect2 + u"tail"_s,
         QString(), u"<BODY>（2｜1｜2｜3）<!--beginNorvix//-->（2｜1｜2｜3）tail"_s},
        {"end marker without its closing bracket", u"a<!--beginNorvix b<!--endNorvix"_s, QString(),
         u"a<!--beginNorvix b<!--endNorvix"_s},
        {"markers cut short are no block",
         u"a<!--beginNorvix-->b<!--endNorvix-->c<!--beginNorvix//->d<!--endNorvix/-->"_s + kSelect2,
         u"_"_s,
         u"a<!--beginNorvix-->b<!--endNorvix-->c<!--beginNorvix//->d<!--endNorvix/-->"_s +
             kSelect2},
        {"an end marker closes the nearest begin marker",
         u"<!--beginNorvix//-->x<!--beginNorvix//-->y<!--endNorvix//-->z"_s, QString(),
         u"<!--beginNorvix//-->xz"_s},
        {"a marker joined by a cut is cut too",
         u"a<!--begin<!--beginNorvix//-->y<!--endNorvix//-->Norvix//-->q<!--endNorvix//-->b"_s,
         QString(), u"ab"_s},
        // A body tag cut short by a SELECT start before the blocks is no question's start.
        {"SELECT start before a generated question", u"<BODY<SELECT name=\">"_s + head + kSelect2,
         QString(), u"<BODY<SELECT name=\">（2｜1｜2｜3）"_s},
        {"SELECT whose answer leaves a tag open stays",
         u"<BODY>"_s + head +
             u"<SELECT name=\"<P \"><OPTION value=\"?\">?</OPTION><OPTION value=\"b\">b"
             u"</OPTION></SELECT>"_s,
         QString(),
         u"<BODY><SELECT name=\"<P \"><OPTION value=\"?\">?</OPTION><OPTION value=\"b\">b"
         u"</OPTION></SELECT>"_s},
        {"SELECT that cannot be read stays",
         u"<!--beginNorvix//-->x<!--endNorvix//-->a<SELECT name=b>"_s, QString(),
         u"a<SELECT name=b>"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RemovePageScript(c.page, c.fill), c.expected) << c.name;
}

// Zero and negative counts both give an empty string.
TEST(RepeatText, Counts)
{
    EXPECT_EQ(RepeatText(u"　"_s, 3), u"　　　"_s);
    EXPECT_EQ(RepeatText(u"ab"_s, 1), u"ab"_s);
    EXPECT_EQ(RepeatText(u"ab"_s, 0), QString());
    EXPECT_EQ(RepeatText(u"ab"_s, -2), QString());
}

// The sample textbook's quiz page is this conversion's own output for its markup.
TEST(SampleQuizPage, IsWrittenByAddPageScript)
{
    // The sample has to be regenerated whenever a generated block changes, since it is compared
    // with the current output.
    const QString path = norvix::test::sourceDir() + u"/examples/Sample/08_確認テスト.htm"_s;
    const auto page = norvix::platform::readTextFile(path);
    // Stops the test here if the file could not be read, before page is dereferenced.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->encoding, norvix::platform::TextEncoding::ShiftJis);
    // A character lost in decoding would make the comparisons below run on text that differs from
    // the file.
    EXPECT_FALSE(page->hadDecodeErrors);
    const QString markup = RemovePageScript(page->text, QString());
    EXPECT_TRUE(markup.contains(u"（葉脈｜気孔｜葉脈｜根毛）"_s));
    EXPECT_TRUE(markup.contains(u"（根毛｜葉脈｜根毛｜花びら）"_s));
    // Going back to markup and converting again must reproduce the page exactly, including its
    // line ends.
    EXPECT_EQ(AddPageScript(markup), page->text);
    // AddPageScript returns a page without a body tag unchanged, so equality alone could hold for
    // a page with no blocks. This line shows that the question script is there and counts both
    // questions.
    EXPECT_TRUE(page->text.contains(u"var kazu=2;//問題数"_s));
}

} // namespace
