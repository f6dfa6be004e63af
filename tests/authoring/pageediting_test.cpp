// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/pageediting.h"
#include "authoring/pagetext.h"
#include "fakehost.h"
#include "navigation/levelstack.h"
#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::authoring;
using norvix::navigation::LevelStack;
using norvix::test::FakeHost;
using norvix::test::readBytes;

namespace {

// Drives EditPage and ToggleTagCheck over page files in a temporary folder, with a FakeHost in
// place of the windows. A test writes a page, loads the folder into the level stack, usually gives
// the host an editor callback, runs the command, and then compares the bytes on disk with what the
// host recorded. The callback's return value decides the outcome: 0 closes without writing, 1
// saves with questions as markup, 2 saves with the generated question blocks. The page has to be
// on disk before load(), because the commands work on the loaded level's current page.
const QString kEnd = u"RefreshTagButton 0|ShowCurrentPage"_s;

class PageEditingTest : public ::testing::Test
{
protected:
    // A failed ASSERT in a void helper leaves only the helper, so the test body still runs on
    // after the failure is recorded.
    void load(int index = 0) { ASSERT_TRUE(levels.LoadLevel(dir.path(), index, true)); }
    // One joined string lets a single comparison check both which calls came and their order; kEnd
    // holds a "|" itself and so stands for two calls.
    QString calls() const { return host.calls.join(u'|'); }

    QTemporaryDir dir;
    LevelStack levels;
    FakeHost host;
};

TEST_F(PageEditingTest, SaveWritesTheEditedFieldsAndEndsWithTheTag)
{
    // Only the middle of this title is editable. The "!" mark in front and the parts from "#" and
    // "?" on are kept aside and put back around the new text, so 題 becomes 新題 and the rest stays.
    const QString path = norvix::test::writeFile(
        dir.path(), u"a.htm"_s, norvix::test::sjisPage(u"\"!\"題#下?ヘルプ"_s, u"<P>本文</P>"_s));
    load();
    host.editor = [](EditorFields &f) {
        // The CR LF counts as one line break and must come out as one <BR>, not two.
        f.Memo1 = u"新しい\r\n本文"_s;
        f.Edit1 = u"新題"_s;
        return 1;
    };
    EditPage(levels, host);
    // shown holds the fields as they were handed to the editor, so it still has 題 although the
    // callback has set 新題 by now.
    EXPECT_EQ(host.shown.Edit1, u"題"_s);
    EXPECT_EQ(host.shown.Memo1, u"本文"_s);
    EXPECT_EQ(calls(), u"ListedFolder|showEditor|"_s + kEnd);
    const QString text =
        norvix::platform::decodeText(readBytes(path), norvix::platform::TextEncoding::ShiftJis);
    EXPECT_TRUE(text.contains(u"<TITLE>\"!\"新題#下?ヘルプ</TITLE>"_s));
    EXPECT_TRUE(text.contains(u"<P>新しい<BR>本文</P>"_s));
    // The title in the loaded level has to follow the file without another LoadLevel, or the list
    // would show the old one.
    EXPECT_EQ(levels.top().titles.at(0), u"\"!\"新題#下?ヘルプ"_s);
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(PageEditingTest, ClosingWritesNothingButStillShowsThePage)
{
    // LF line ends would become CR LF on any write.
    const QByteArray bytes = "<HTML><TITLE>t</TITLE>\n<BODY>\n<P>x</P>\n</BODY></HTML>\n";
    const QString path = norvix::test::writeFile(dir.path(), u"a.htm"_s, bytes);
    load();
    // The field is changed although the result is 0, which proves that the result alone decides
    // whether anything is written.
    host.editor = [](EditorFields &f) {
        f.Memo1 = u"changed"_s;
        return 0;
    };
    EditPage(levels, host);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(calls(), u"ListedFolder|showEditor|"_s + kEnd);
}

TEST_F(PageEditingTest, ButtonSaveAddsTheScriptAndTheNextEditShowsMarkup)
{
    const QString path = norvix::test::writeFile(
        dir.path(), u"q.htm"_s, norvix::test::sjisPage(u"問題"_s, u"<P>1+1=（2｜1｜2｜3）</P>"_s));
    load();
    host.editor = [](EditorFields &) { return 2; };
    EditPage(levels, host);
    const QByteArray once = readBytes(path);
    const QString text =
        norvix::platform::decodeText(once, norvix::platform::TextEncoding::ShiftJis);
    // The first entry of the markup is the answer and becomes the SELECT's name; the entries after
    // it become the options. So （2｜1｜2｜3） gives name="2" with the choices 1, 2 and 3.
    EXPECT_TRUE(text.contains(u"<SELECT name=\"2\">"_s));
    EXPECT_TRUE(text.contains(u"var kazu=1;//問題数"_s));

    // The callback still returns 2. Reading must turn the SELECT back into markup and drop the old
    // blocks first, otherwise each button save would add another set.
    EditPage(levels, host);
    EXPECT_EQ(host.shown.Memo1, u"1+1=（2｜1｜2｜3）"_s);
    EXPECT_EQ(readBytes(path), once) << "the blocks are there once";

    // A plain save over a page with blocks is the way back: the blocks go and the question stands
    // as markup again.
    host.editor = [](EditorFields &) { return 1; };
    EditPage(levels, host);
    const QString plain =
        norvix::platform::decodeText(readBytes(path), norvix::platform::TextEncoding::ShiftJis);
    EXPECT_FALSE(plain.contains(u"beginNorvix"_s));
    EXPECT_TRUE(plain.contains(u"<P>1+1=（2｜1｜2｜3）</P>"_s));
}

TEST_F(PageEditingTest, SavesWithoutChangesMakeNoTagAndLoseNoText)
{
    struct Case
    {
        const char *name;
        QString body;
        QString firstSave; // how the first save writes the body
    };
    // The rule behind the first cases: a line end becomes a space where joining the lines would
    // make or change a tag, and vanishes elsewhere. "a <\nb" joined bare would read as a tag "<b",
    // so it becomes "a < b", while "植物の\n体" becomes "植物の体". Text that is not taken as a paragraph,
    // such as a marker cut short, keeps its line end.
    const Case cases[] = {
        {"a \"<\" at a line end before a letter stays text", u"<P>if a <\nb then</P>"_s,
         u"<P>if a < b then</P>"_s},
        {"a split paragraph tag opens no paragraph", u"<P>A<\nP>"_s, u"<P>A< P></P>"_s},
        {"a line end inside a tag keeps its attributes apart",
         u"<P><IMG\nsrc=\"x.jpg\"></P><P>a</\nP> b<B\nR>c</P>"_s,
         u"<P><IMG src=\"x.jpg\"></P><P>a</ P> b<B R>c</P>"_s},
        {"a line end inside a comment does not end it early", u"<P>a<!-- x -\n-> y --></P>"_s,
         u"<P>a<!-- x - -> y --></P>"_s},
        {"other lines are joined without a space", u"<P>植物の\n体は< 1\nと<\n</P>"_s,
         u"<P>植物の体は< 1と<</P>"_s},
        {"markers cut short are page text",
         u"<!--beginNorvix\n<P>間の文</P>\n<!--endNorvix\n<P>後の文</P>"_s,
         u"<!--beginNorvix\n<P>間の文</P>\n<!--endNorvix\n<P>後の文</P>"_s},
        {"a question joined from two lines into the generated form is written as markup",
         u"<P><SELECT name=\"a\"><OPTION value=\"?\">?</OPTION><OPTION\nvalue=\"花\">花</OPTION>"
         u"</SELECT></P>"_s,
         u"<P>（a｜花）</P>"_s},
        {"a marker alone is page text", u"<P>前</P><!--endNorvix//-->中<!--beginNorvix//-->後"_s,
         u"<P>前</P><!--endNorvix//-->中<!--beginNorvix//-->後"_s},
        {"an object block whose tags are cut short is page text",
         u"<DIV>D467AA06-E4F1-454C-B08C-916996C09579<OBJECT\n<H1<PARAM <EMBED </OBJECT></DIV>"_s,
         u"<DIV>D467AA06-E4F1-454C-B08C-916996C09579<OBJECT\n<H1<PARAM <EMBED </OBJECT></DIV>"_s},
        {"markup before an object block keeps the block in place",
         u"<DIV>--><P></P><H1><OBJECT <!--D467AA06-E4F1-454C-B08C-916996C09579><PARAM><EMBED>"
         u"</OBJECT></DIV>"_s,
         u"<DIV>--><P></P><H1><OBJECT <!--D467AA06-E4F1-454C-B08C-916996C09579><PARAM><EMBED>"
         u"</OBJECT></DIV>"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            norvix::test::writeFile(dir.path(), u"a.htm"_s, norvix::test::sjisPage(u"t"_s, c.body));
        load();
        // No callback is set in this test; the fields go back as they were shown, as a plain save.
        EditPage(levels, host);
        const QByteArray first = readBytes(path);
        const QString text =
            norvix::platform::decodeText(first, norvix::platform::TextEncoding::ShiftJis);
        // A copy, because replace() below changes the string in place and the case is const.
        QString expected = c.firstSave;
        // The expected text is written with LF but the saved page has CR LF. Starting the match at
        // the body tag also catches anything slipped in before the first piece.
        EXPECT_TRUE(text.contains(u"<BODY>\r\n"_s + expected.replace(u"\n"_s, u"\r\n"_s)))
            << qPrintable(text);
        // The first save may tidy the page, but the second must find nothing left to change.
        EditPage(levels, host);
        EXPECT_EQ(readBytes(path), first);
    }
    EXPECT_TRUE(host.errors.isEmpty());
}

// Questions in the generated form whose blocks are gone (deleted by hand) are questions for
// the first "ボタン保存" already, not only for the second.
TEST_F(PageEditingTest, ButtonSaveTakesGeneratedQuestionsLeftWithoutBlocks)
{
    // The "?" option is only the prompt and is no choice, so it does not appear in the markup:
    // this element reads as （2｜1｜2）.
    const QString select = u"<SELECT name=\"2\"><OPTION value=\"?\">?</OPTION><OPTION "
                           u"value=\"1\">1</OPTION><OPTION value=\"2\">2</OPTION></SELECT>"_s;
    struct Case
    {
        const char *name;
        QByteArray page;
        QString markup;  // what the editor shows of the question
        QString counted; // the question count the first save writes
    };
    const Case cases[] = {
        {"blocks deleted by hand",
         norvix::test::sjisPage(u"問題"_s, u"<P>1+1="_s + select + u"</P>"_s), u"1+1=（2｜1｜2）"_s,
         u"var kazu=1;//問題数"_s},
        {"a question begun inside the body tag",
         norvix::platform::encodeText(
             u"<BODY<SELECT name=\"\"><OPTION value=\"?\">?</OPTION><OPTION "
             u"value=\"葉末\">葉末</OPTION></SELECT>"_s,
             norvix::platform::TextEncoding::ShiftJis),
         QString(), QString()},
    };
    host.editor = [](EditorFields &) { return 2; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = norvix::test::writeFile(dir.path(), u"q.htm"_s, c.page);
        load();
        EditPage(levels, host);
        EXPECT_EQ(host.shown.Memo1, c.markup);
        const QByteArray first = readBytes(path);
        EXPECT_TRUE(norvix::platform::decodeText(first, norvix::platform::TextEncoding::ShiftJis)
                        .contains(c.counted));
        // By now the first save has written its own form, and reading that back must lead to the
        // same bytes.
        EditPage(levels, host);
        EXPECT_EQ(readBytes(path), first);
    }
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(PageEditingTest, PageKeepsItsEncoding)
{
    // The emoji has no Shift_JIS code, so a save in that encoding could not keep it. The page
    // already has CR LF and one-line paragraphs, so an unchanged save can be compared byte for
    // byte.
    const QString text = u"<HTML><HEAD><META charset=\"utf-8\"><TITLE>Ω</TITLE></HEAD>\r\n"
                         u"<BODY>\r\n<P>😀 と Ω</P>\r\n</BODY></HTML>\r\n"_s;
    const QString path =
        norvix::test::writeFile(dir.path(), u"u.htm"_s, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    load();
    EditPage(levels, host);
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

TEST_F(PageEditingTest, RefusedPages)
{
    // A web address in the list: nothing at all happens.
    norvix::test::writeFile(dir.path(), u"a.htm"_s, "<HTML></HTML>");
    load();
    // Swapped in after loading, so the level lists an address that has no file behind it.
    levels.top().pages[0] = u"http://example.org/a.htm"_s;
    EditPage(levels, host);
    ToggleTagCheck(levels, host);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(host.errors.isEmpty());

    // Bytes that do not decode would be lost by a rewrite: the page is left alone.
    const QByteArray broken = "<HTML><TITLE>\x81\x20x</TITLE><BODY></BODY></HTML>\r\n";
    const QString path = norvix::test::writeFile(dir.path(), u"b.htm"_s, broken);
    // a.htm is still in the folder, which makes b.htm the page at index 1.
    levels.LoadLevel(dir.path(), 1, false);
    EditPage(levels, host);
    ToggleTagCheck(levels, host);
    EXPECT_EQ(readBytes(path), broken);
    // One error from each of the two commands; neither opens the editor or refreshes the page.
    EXPECT_EQ(host.errors.size(), 2);
    EXPECT_TRUE(host.calls.isEmpty());
}

// A Shift_JIS page without a declaration whose answer reads as one once it stands in a
// SELECT tag: written, the page would no longer decode.
TEST_F(PageEditingTest, SaveThatWouldReadAsAnotherEncodingIsRefused)
{
    // The answer is "charset=utf8". A button save would put it into the SELECT's name, where it
    // reads as a charset declaration, while あ is still stored as Shift_JIS bytes.
    const QByteArray page = norvix::platform::encodeText(
        u"<HTML><TITLE>t</TITLE><BODY>\r\n<P>（charset=utf8｜あ）</P>\r\n</BODY></HTML>\r\n"_s,
        norvix::platform::TextEncoding::ShiftJis);
    const QString path = norvix::test::writeFile(dir.path(), u"a.htm"_s, page);
    load();
    host.editor = [](EditorFields &) { return 2; };
    EditPage(levels, host);
    EXPECT_EQ(readBytes(path), page);
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors.at(0).contains(u"文字コード"_s)) << qPrintable(host.errors.at(0));

    host.errors.clear();
    host.editor = [](EditorFields &) { return 1; };
    EditPage(levels, host);
    // As markup the answer is text: "保存" writes the page.
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(PageEditingTest, FailedWriteKeepsThePageAndSaysSo)
{
    const QString path = norvix::test::writeFile(dir.path(), u"a.htm"_s, "<HTML></HTML>");
    load();
    host.editor = [&](EditorFields &f) {
        // The page turns into a folder while the editor is open: the write must fail.
        QFile::remove(path);
        // A folder cannot be opened for writing as a file, so the failure does not depend on
        // access rights.
        QDir().mkdir(path);
        f.Memo1 = u"x"_s;
        return 1;
    };
    EditPage(levels, host);
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(QFileInfo(path).isDir());
    // The closing calls come after a failed save too, so the view does not stay in its editing
    // state.
    EXPECT_TRUE(host.calls.join(u'|').endsWith(kEnd));
}

// A teacher on another machine saves the page while the editor is open here: the save asks
// before replacing that change, and only "yes" replaces it.
TEST_F(PageEditingTest, SaveOverAPageChangedMeanwhileAsksFirst)
{
    struct Case
    {
        const char *name;
        QByteArray otherEdit; // empty: nobody else writes
        bool sameSizeOlderTime;
        bool answer;
        bool expectQuestion;
        bool expectOurs;
    };
    const QByteArray original = norvix::test::sjisPage(u"題"_s, u"<P>元</P>"_s);
    // Changing only the case of the tag keeps the byte count, so the file size cannot reveal this
    // edit and the time stamp has to.
    QByteArray sameSize = original;
    sameSize.replace("<P>", "<p>");
    const std::vector<Case> cases = {
        {"nobody else", {}, false, false, false, true},
        {"longer, kept", original + "<!-- x -->", false, false, true, false},
        {"longer, replaced", original + "<!-- x -->", false, true, true, true},
        // Same size, written with an older time stamp (a copy that kept its time).
        {"same size, kept", sameSize, true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = norvix::test::writeFile(dir.path(), u"a.htm"_s, original);
        levels = LevelStack();
        load();
        // The new host replaces the callbacks too, so it must come before they are set. It also
        // drops the questions and calls of the last case.
        host = FakeHost();
        host.overwrite = [&] { return c.answer; };
        host.editor = [&](EditorFields &f) {
            if (!c.otherEdit.isEmpty()) {
                // Read before the other write, so that 60 seconds less is older than the version
                // the editor opened. A check for a newer time alone would miss this change; any
                // difference must count.
                const QDateTime before = QFileInfo(path).lastModified();
                norvix::test::writeFile(dir.path(), u"a.htm"_s, c.otherEdit);
                if (c.sameSizeOlderTime) {
                    // ReadWrite opens the file without emptying it, which WriteOnly would do;
                    // setFileTime needs an open file.
                    QFile file(path);
                    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
                    EXPECT_TRUE(
                        file.setFileTime(before.addSecs(-60), QFileDevice::FileModificationTime));
                }
            }
            f.Memo1 = u"こちらの版"_s;
            return 1;
        };
        EditPage(levels, host);
        // ASSERT rather than EXPECT, since first() below must not run on an empty list.
        ASSERT_EQ(host.overwriteQuestions.size(), c.expectQuestion ? 1 : 0);
        if (c.expectQuestion) {
            const QString question = host.overwriteQuestions.first();
            EXPECT_TRUE(question.contains(u"ほかの場所で変更されました"_s)) << qPrintable(question);
            EXPECT_TRUE(question.contains(path));
            EXPECT_TRUE(question.contains(u"変更した人: "_s + QFileInfo(path).owner()));
        }
        const QByteArray now = readBytes(path);
        const QString text =
            norvix::platform::decodeText(now, norvix::platform::TextEncoding::ShiftJis);
        EXPECT_EQ(text.contains(u"こちらの版"_s), c.expectOurs);
        if (!c.expectOurs) {
            // A refused save must leave the other version untouched to the byte, not merely
            // without our text.
            EXPECT_EQ(now, c.otherEdit);
        }
        EXPECT_TRUE(host.errors.isEmpty());
        EXPECT_TRUE(host.calls.join(u'|').endsWith(kEnd)); // the page shown is what is on disk
        // No lock file may stay beside the page, whichever way the question was answered.
        EXPECT_FALSE(QFile::exists(dir.filePath(u".a.htm.lock"_s)));
    }
}

// The page changes once more while the question is open: "yes" covered the version shown,
// so the save asks again about the newer one.
TEST_F(PageEditingTest, ChangeWhileTheQuestionIsOpenIsAskedAbout)
{
    const QString path =
        norvix::test::writeFile(dir.path(), u"a.htm"_s, norvix::test::sjisPage(u"題"_s));
    load();
    host.editor = [&](EditorFields &f) {
        norvix::test::writeFile(dir.path(), u"a.htm"_s, "<HTML>first</HTML>");
        f.Memo1 = u"ours"_s;
        return 1;
    };
    host.overwrite = [&] {
        // The host lists a question before it calls this, so the size is 1 during the first one.
        // That answer is yes, but the page has just changed again; the second question gets no,
        // and the second version stays.
        if (host.overwriteQuestions.size() == 1) {
            norvix::test::writeFile(dir.path(), u"a.htm"_s, "<HTML>second, longer</HTML>");
            return true;
        }
        return false;
    };
    EditPage(levels, host);
    EXPECT_EQ(host.overwriteQuestions.size(), 2);
    EXPECT_EQ(readBytes(path), "<HTML>second, longer</HTML>");
}

TEST_F(PageEditingTest, ToggleTagCheck)
{
    struct Case
    {
        QString file;
        QByteArray page;
        QString title;
    };
    // The "!" mark is taken off if present and put on if not. An empty or absent title is first
    // filled from the file name without number prefix and suffix, so 03_Intro.html gives "!"Intro.
    // A title that starts with a picture name keeps it and gets no mark, though the page is still
    // rewritten.
    const std::vector<Case> cases = {
        {u"a.htm"_s, norvix::test::sjisPage(u"\"!\"Lesson"_s), u"Lesson"_s},
        {u"a.htm"_s, norvix::test::sjisPage(u"Lesson"_s), u"\"!\"Lesson"_s},
        {u"03_Intro.html"_s, norvix::test::sjisPage(QString()), u"\"!\"Intro"_s},
        {u"a.htm"_s, "<html>\n<title>\"pic.bmp\"x</title>\n</html>\n", u"\"pic.bmp\"x"_s},
        {u"a.htm"_s, "<html><body>untitled</body></html>", u"\"!\"a"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.file + u' ' + c.title));
        // The cases use different file names; a page left from an earlier one would be listed too,
        // and index 0 could then be the wrong page.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const QString path = norvix::test::writeFile(dir.path(), c.file, c.page);
        levels = LevelStack();
        load();
        host.calls.clear();
        ToggleTagCheck(levels, host);
        // The toggle runs without ListedFolder or showEditor, so the closing calls are all there
        // is.
        EXPECT_EQ(calls(), kEnd);
        const QByteArray written = readBytes(path);
        EXPECT_TRUE(written.contains(norvix::platform::encodeText(
            u"<TITLE>"_s + c.title + u"</TITLE>"_s, norvix::platform::TextEncoding::ShiftJis)))
            << written.constData();
        // With every CR LF taken out of a copy, a remaining LF can only be a bare one.
        EXPECT_FALSE(QByteArray(written).replace("\r\n", "").contains('\n')) << "CR LF line ends";
        EXPECT_EQ(levels.top().titles.at(0), c.title);
    }
}

} // namespace
