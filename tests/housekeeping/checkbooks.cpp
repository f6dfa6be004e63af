// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkbooks.h"

#include "authoring/quizmarkup.h"
#include "platform/textcodec.h"
#include "support/testsupport.h"

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

namespace {

namespace pf = norvix::platform;

// Must stay above the page strings built from it, because namespace-scope strings in one file are
// initialised in the order they are defined. A global in another file must not read kBothQuestions
// in its own initialiser, as it may not be built yet.
const QString kQuizHead = u"<HTML>\n<HEAD>\n<TITLE>問題</TITLE>\n</HEAD>\n"_s;
// A quiz page as the editor writes it, before its second question was typed in.
const QString kOneQuestion =
    kQuizHead + u"<BODY>\n<P>（東｜西｜東）</P>\n<P>二問目</P>\n</BODY>\n"_s;

} // namespace

const QString kBothQuestions =
    kQuizHead + u"<BODY>\n<P>（東｜西｜東）</P>\n<P>二問目（北｜北｜南）</P>\n</BODY>\n"_s;

namespace {

QString staleQuiz()
{
    // The script is made while the page holds one question, and only then is the second question's
    // text put in. The other way round the script would fit the page and nothing would be stale.
    return norvix::authoring::AddPageScript(kOneQuestion)
        .replace(u"二問目"_s, u"二問目（北｜北｜南）"_s);
}

} // namespace

void makeBrokenBook(const QString &works)
{
    writeFile(works, u"pic.png"_s, "png");
    writeFile(works, u"sub/b.png"_s, "png");
    writeFile(works, u"old.bmp"_s, "BM");
    writeFile(works, u"01_refs.html"_s,
              sjisPage(u"参照"_s,
                       u"<img src=\"missing.png\">\n<img src=\"PIC.png\">\n"
                       u"<img src=\"sub\\b.png\">\n<a href=\"$GO nowhere\">x</a>\n"
                       u"<a href=\"$DIR nofolder\">y</a>\n<a href=\"$<2[NEXT\">z</a>"_s));
    writeFile(works, u"02_quiz.html"_s, pf::encodeText(staleQuiz(), pf::TextEncoding::ShiftJis));
    writeFile(works, u"03_markup.html"_s, sjisPage(u"未変換"_s, u"<P>（赤｜赤｜青）</P>"_s));
    writeFile(works, u"04_bytes.html"_s, "<HTML><BODY>\x81\x7F</BODY></HTML>");
    // The bytes open with the UTF-8 byte order mark while the META tag declares Shift_JIS, so the
    // two contradict each other.
    writeFile(works, u"05_declared.html"_s,
              "\xEF\xBB\xBF<HTML><HEAD><META http-equiv=\"Content-Type\" content=\"text/html; "
              "charset=Shift_JIS\"></HEAD><BODY>\xE6\x97\xA5</BODY></HTML>");
    writeFile(works, u"05_title.html"_s, sjisPage(u"とても長いタイトルのページです"_s));
    // This page and the next have the same name once the number prefix is taken off.
    writeFile(works, u"06_voice.html"_s, sjisPage(u"声"_s));
    writeFile(works, u"07_voice.html"_s, sjisPage(u"声"_s));
    writeFile(works, u"08_hidden.html"_s, sjisPage(u"隠す"_s, u"<!-- NOTFIND -->"_s));
    writeFile(works, u"lost/01_back.html"_s,
              sjisPage(u"戻る"_s, u"<a href=\"$RETURN\">戻る</a>"_s));
}

void makeSoundBook(const QString &works)
{
    writeFile(works, u"pic.png"_s, "png");
    writeFile(works, u"unit/01_a.html"_s, sjisPage(u"単元"_s));
    writeFile(
        works, u"01_start.html"_s,
        sjisPage(u"\"pic.png\"はじめ"_s,
                 u"<img src=\"pic.png\">\n<a href=\"$GO quiz\">問題へ</a>\n"
                 u"<a href=\"$DIR unit\">単元</a>\n<a href=\"$<2[NEXT][BACK]\">次</a>\n"
                 u"<a href=\"$HISJS sDAT[1]=+1\">記録</a>\n<a href=\"02_quiz.html\">問題</a>\n"
                 u"<a href=\"$GOSUB side\">寄り道</a>"_s));
    // A history page refers to the record the first result will make.
    writeFile(works, u"09_history.html"_s,
              sjisPage(u"記録"_s, u"<SCRIPT SRC=\"history/Norvix.txt\"></SCRIPT>"_s));
    // Its $RETURN is sound because 01_start.html gets here by $GOSUB side; lost/01_back.html in
    // the broken book has no such caller.
    writeFile(works, u"03_side.html"_s, sjisPage(u"寄り道"_s, u"<a href=\"$RETURN\">戻る</a>"_s));
    writeFile(works, u"02_quiz.html"_s,
              pf::encodeText(norvix::authoring::AddPageScript(kBothQuestions),
                             pf::TextEncoding::ShiftJis));
}

} // namespace norvix::test
