// SPDX-License-Identifier: GPL-3.0-or-later
// notr-file: the quiz script and its feedback are page content
#include "authoring/quizmarkup.h"

#include "platform/sjistext.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace norvix::authoring {

namespace {

constexpr QChar kOpen = u'（';
constexpr QChar kBar = u'｜';
constexpr QChar kClose = u'）';
// The markers exactly as the blocks below are written: anything else that looks like them
// (a marker cut short, edited by hand) is page text and stays.
constexpr QStringView kBeginMarker = u"<!--beginNorvix//-->";
constexpr QStringView kEndMarker = u"<!--endNorvix//-->";
// The parts of a generated question.
constexpr QStringView kSelectStart = u"<SELECT name=\"";
constexpr QStringView kFirstOption = u"\"><OPTION value=\"?\">?</OPTION>";
constexpr QStringView kOptionStart = u"<OPTION value=\"";
constexpr QStringView kOptionEnd = u"</OPTION>";
constexpr QStringView kSelectEnd = u"</SELECT>";

// The first line follows the text before the block directly and the last line is followed
// directly by the text after it, so the lines are joined without a final line end.
QString block(const QStringList &lines)
{
    return lines.join(u"\r\n"_s);
}

QString questionHead(int count)
{
    return block({
        u"<!--beginNorvix//-->"_s,
        u"<FORM name=\"myForm\">"_s,
        u"<SCRIPT language=\"JavaScript\">"_s,
        u"<!--"_s,
        u"var kazu="_s + QString::number(count) + u";//問題数"_s,
        u"function Kselect(){"_s,
        u"var x=0;//誤答数 "_s,
        u"  for( i=0;i<kazu;i++)"_s,
        u"  { "_s,
        u"    if (myForm.elements[i].name != "
        u"myForm.elements[i].options[myForm.elements[i].selectedIndex].value) "_s,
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
        QString(),
        u"<!--endNorvix//-->"_s,
    });
}

QString questionTail()
{
    const QString br = u"<BR>"_s;
    return block({
        u"<!--beginNorvix//-->"_s,
        u"<BR>"_s,
        u"<CENTER>"_s,
        u"<INPUT type=\"reset\" value=\"リセット\">"_s,
        u"<INPUT type=\"button\" onclick=Kselect() name=\"決定\""_s,
        u"value=\"決定\">"_s,
        u"<INPUT type=\"button\" onclick=Kkotae() name=\"解答\""_s,
        u"value=\"解答\"> "_s,
        u"</CENTER>"_s,
        QString(),
        br.repeated(30) + u"<P>【○】</P>"_s,
        u"<P>　　　正解です。</P>"_s,
        u"<CENTER><INPUT type=\"button\" onclick=location.href=\"$NEXT\" name=\"KR次\" "
        u"value=\"次へ進む\"></CENTER> "_s,
        br.repeated(10) + u"<P>【△】</P>"_s,
        u"<P>　　違います。もう一度考えましょう。</P>"_s,
        u"<CENTER><INPUT type=\"button\" onclick=location.href=\"$\" name=\"KR再度\" "
        u"value=\"もう一度\"></CENTER>"_s,
        br.repeated(10) + u"<P>【×】</P>"_s,
        u"<P>　　違います。前に戻って，やりなおしましょう。</P>"_s,
        u"<CENTER><INPUT type=\"button\" onclick=location.href=\"$BACK\" name=\"KR前\" "
        u"value=\"前に戻る\"></CENTER>"_s,
        br.repeated(10),
        u"</FORM>"_s,
        u"<!--endNorvix//-->"_s,
    });
}

QString plainHead()
{
    return block({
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
        QString(),
        u"<!--endNorvix//-->"_s,
    });
}

QString plainTail()
{
    return block({
        u"<!--beginNorvix//-->"_s,
        u"<BR>"_s,
        u"<FORM>"_s,
        u"<CENTER><INPUT type=\"button\" onclick=\"JumpURL('$NEXT');\" name=\"Button次\" "
        u"value=\"ここをクリックして次に進む\"></CENTER> "_s,
        u"</FORM>"_s,
        QString(),
        u"</FORM>"_s,
        u"<!--endNorvix//-->"_s,
    });
}

// Nothing is escaped: the answer and the choices are written into the attributes as they
// stand, which the reverse conversion relies on.
QString selectElement(const QString &answer, const QStringList &choices)
{
    QString out = kSelectStart.toString();
    out += answer;
    out += kFirstOption;
    for (const QString &c : choices) {
        out += kOptionStart;
        out += c;
        out += u"\">";
        out += c;
        out += kOptionEnd;
    }
    out += kSelectEnd;
    return out;
}

// Cuts every generated block out of text: an end marker with the nearest begin marker before
// it (the blocks as written hold no marker inside). A marker without its partner is page
// text and stays. Cutting a block can join the text around it into a new marker, so the
// search steps back over the joint, and cutting again cuts nothing. Returns the number of
// blocks cut.
int cutBlocks(QString &text)
{
    int cut = 0;
    qsizetype from = 0;
    qsizetype end;
    while ((end = text.indexOf(kEndMarker, from)) >= 0) {
        const qsizetype begin = end < kBeginMarker.size()
                                    ? -1
                                    : text.lastIndexOf(kBeginMarker, end - kBeginMarker.size());
        if (begin < 0) {
            from = end + 1;
            continue;
        }
        text.remove(begin, end + kEndMarker.size() - begin);
        ++cut;
        from = std::max<qsizetype>(0, begin - kEndMarker.size());
    }
    return cut;
}

// Whether part, read as page text, leaves a tag or a comment open ("<P " without its ">"):
// as markup in the editor's text it would take what follows into the tag, which inside the
// SELECT's quoted attribute it does not. A "<" that starts no tag ("1 < 2") is text.
bool leavesTagOpen(QStringView part)
{
    qsizetype pos = 0;
    while ((pos = part.indexOf(u'<', pos)) >= 0) {
        if (part.sliced(pos).startsWith(u"<!--")) {
            const qsizetype end = part.indexOf(u"-->", pos + 4);
            if (end < 0)
                return true;
            pos = end + 3;
            continue;
        }
        ++pos;
        if (pos >= part.size())
            return false;
        const char16_t first = part[pos].unicode();
        const bool startsTag = (first >= u'a' && first <= u'z') ||
                               (first >= u'A' && first <= u'Z') || first == u'/' || first == u'!' ||
                               first == u'?';
        if (!startsTag)
            continue;
        QChar quote;
        for (; pos < part.size(); ++pos) {
            const QChar c = part[pos];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
        }
        if (pos >= part.size())
            return true;
    }
    return false;
}

struct Question
{
    QString answer;
    QStringList choices;
    qsizetype end = 0; // after "</SELECT>"
};

// A SELECT exactly as selectElement writes it. Nothing in it is escaped, so an answer or
// choice may hold quotes and tags: a choice is the value that the option's text repeats.
// An answer or choice with a bar, a closing parenthesis or a SELECT start was not made from
// markup (it would not read back as the same question; a SELECT start in it is a question of
// its own or the page's text, such as a body tag cut short before a question), nor one that
// leaves a tag open (as markup it would change the paragraphs around it).
bool readGeneratedSelect(QStringView text, qsizetype select, Question &question)
{
    if (!text.sliced(select).startsWith(kSelectStart))
        return false;
    const qsizetype answerStart = select + kSelectStart.size();
    const qsizetype answerEnd = text.indexOf(kFirstOption, answerStart);
    if (answerEnd < 0)
        return false;
    const auto fromMarkup = [](QStringView part) {
        return !part.contains(kBar) && !part.contains(kClose) && !part.contains(kSelectStart) &&
               !leavesTagOpen(part);
    };
    question.answer = text.sliced(answerStart, answerEnd - answerStart).toString();
    if (!fromMarkup(question.answer))
        return false;
    question.choices.clear();
    qsizetype pos = answerEnd + kFirstOption.size();
    while (!text.sliced(pos).startsWith(kSelectEnd)) {
        if (!text.sliced(pos).startsWith(kOptionStart))
            return false;
        const qsizetype valueStart = pos + kOptionStart.size();
        qsizetype valueEnd = valueStart;
        for (;;) {
            valueEnd = text.indexOf(u"\">", valueEnd);
            if (valueEnd < 0)
                return false;
            const QStringView value = text.sliced(valueStart, valueEnd - valueStart);
            const QStringView after = text.sliced(valueEnd + 2);
            if (after.startsWith(value) && after.sliced(value.size()).startsWith(kOptionEnd))
                break;
            ++valueEnd;
        }
        const qsizetype length = valueEnd - valueStart;
        if (!fromMarkup(text.sliced(valueStart, length)))
            return false;
        question.choices.append(text.sliced(valueStart, length).toString());
        pos = valueEnd + 2 + length + kOptionEnd.size();
    }
    question.end = pos + kSelectEnd.size();
    return !question.choices.isEmpty(); // markup always has one
}

// The generated SELECT elements back to markup, or to blanks of fill. A SELECT of any
// other form is the page's own (written or changed by hand) and stays as it stands: read
// as a question, it would come back from the next "ボタン保存" as one the page never had.
QString selectsToMarkup(QStringView text, const QString &fill)
{
    QString out;
    qsizetype pos = 0;
    qsizetype select;
    Question question;
    while ((select = text.indexOf(kSelectStart, pos)) >= 0) {
        if (!readGeneratedSelect(text, select, question)) {
            out += text.sliced(pos, select + 1 - pos);
            pos = select + 1;
            continue;
        }
        out += text.sliced(pos, select - pos);
        out += kOpen;
        if (fill.isEmpty()) {
            out += question.answer;
            for (const QString &choice : std::as_const(question.choices)) {
                out += kBar;
                out += choice;
            }
        } else {
            out += RepeatText(fill, platform::sjisWidth(question.answer));
        }
        out += kClose;
        pos = question.end;
    }
    out += text.sliced(pos);
    return out;
}

// Blanks for markup that was never converted: （answer｜…） becomes （fill…）.
QString markupToBlanks(QStringView text, const QString &fill)
{
    QString out;
    qsizetype pos = 0;
    qsizetype open;
    while ((open = text.indexOf(kOpen, pos)) >= 0) {
        out += text.sliced(pos, open + 1 - pos);
        pos = open + 1;
        const qsizetype close = text.indexOf(kClose, pos);
        const qsizetype bar = text.indexOf(kBar, pos);
        if (bar >= 0 && close >= 0 && bar < close) {
            out += RepeatText(fill, platform::sjisWidth(text.sliced(pos, bar - pos)));
            out += kClose;
            pos = close + 1;
        }
    }
    out += text.sliced(pos);
    return out;
}

} // namespace

QString RepeatText(const QString &text, int count)
{
    return text.repeated(count);
}

QString AddPageScript(const QString &page)
{
    const qsizetype bodyStart = page.indexOf(u"<BODY");
    const qsizetype bodyTagEnd = bodyStart < 0 ? -1 : page.indexOf(u'>', bodyStart);
    // Without a body tag there is no place for the blocks; the page must not be emptied.
    if (bodyTagEnd < 0)
        return page;

    const QStringView body = QStringView(page).sliced(bodyTagEnd + 1);
    QString converted;
    int questions = 0;
    qsizetype pos = 0;
    qsizetype open;
    while ((open = body.indexOf(kOpen, pos)) >= 0) {
        converted += body.sliced(pos, open - pos);
        const qsizetype close = body.indexOf(kClose, open + 1);
        if (close < 0) {
            converted += kOpen;
            pos = open + 1;
            break;
        }
        const QStringView content = body.sliced(open + 1, close - open - 1);
        pos = close + 1;
        // A question holding a marker of the blocks would break them when it is removed
        // again, one whose SELECT would not read back as it (a choice repeating the option
        // tags around it, a SELECT start in it) would come back as another: it stays text.
        QString select;
        if (content.contains(kBar) && !content.contains(kBeginMarker) &&
            !content.contains(kEndMarker)) {
            QStringList choices = content.toString().split(kBar);
            const QString answer = choices.takeFirst();
            select = selectElement(answer, choices);
            Question read;
            if (!readGeneratedSelect(select, 0, read) || read.end != select.size() ||
                read.answer != answer || read.choices != choices)
                select.clear();
        }
        if (select.isEmpty()) {
            converted += kOpen;
            converted += content;
            converted += kClose;
            continue;
        }
        ++questions;
        converted += select;
    }

    const QStringView rest = body.sliced(pos);
    const qsizetype closing = rest.indexOf(u"</BODY>");
    const QStringView endText = closing < 0 ? QStringView() : rest.first(closing);
    const QStringView closingText = closing < 0 ? rest : rest.sliced(closing);

    QString out = page.first(bodyTagEnd + 1);
    out += questions > 0 ? questionHead(questions) : plainHead();
    out += converted;
    out += endText;
    out += questions > 0 ? questionTail() : plainTail();
    out += closingText;
    return out;
}

QString RemovePageScript(const QString &page, const QString &fill)
{
    QString text = page;
    if (cutBlocks(text) > 0 || fill.isEmpty()) {
        // A generated question is one even where no block is left around it (blocks deleted
        // by hand): kept as HTML, the next "ボタン保存" would count it as a question the
        // first one did not.
        return selectsToMarkup(text, fill);
    }
    return markupToBlanks(page, fill);
}

} // namespace norvix::authoring
