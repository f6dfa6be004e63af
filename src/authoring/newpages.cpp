// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/newpages.h"

#include "authoring/pagetext.h"
#include "authoring/quizmarkup.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace norvix::authoring {

namespace {

// Two page commands work on the top level of the stack: one writes an empty page, the other joins
// the bodies of the checked pages into a new one. Each starts from a free numbered name in the
// level's folder, writes the page, has the host drop its search listing, and then loads the level
// again so that the tags and the page shown match the folder. The helpers before them build and
// cut page text as strings, and all messages to the user go through the host.
QString lines(std::initializer_list<QStringView> texts)
{
    QString out;
    for (QStringView line : texts)
        out += line.toString() + u"\r\n"_s;
    return out;
}

// Loads the same folder at the same index again. When that fails, the error is shown and the host
// is not asked to rebuild its tags or page.
void reloadLevel(navigation::LevelStack &levels, AuthoringHost &host)
{
    QString error;
    if (!levels.LoadLevel(levels.topFolder(), levels.CurrentIndex(), false, &error)) {
        host.showError(error);
        return;
    }
    host.RebuildTags();
    host.ShowCurrentPage();
}

// A page cut at its BODY tag: the text through it, the body, and the text from "</BODY" on.
struct BodyParts
{
    QString head;
    QString body;
    QString tail;
};
// Gives nothing when there is no BODY tag or its ">" is missing. Without a closing tag the body
// runs to the end of the text and the tail is empty. Head, body and tail joined always give the
// text back.
std::optional<BodyParts> cutBody(const QString &text)
{
    const qsizetype open = findTag(text, u"BODY");
    const qsizetype gt = open >= 0 ? text.indexOf(u'>', open) : -1;
    if (gt < 0)
        return std::nullopt;
    BodyParts parts;
    parts.head = text.left(gt + 1);
    const qsizetype close = findTag(text, u"/BODY", gt + 1);
    parts.body = close >= 0 ? text.sliced(gt + 1, close - gt - 1) : text.mid(gt + 1);
    parts.tail = close >= 0 ? text.mid(close) : QString();
    return parts;
}

// Replaces what stands between the TITLE tags; a head without a complete pair comes back
// unchanged, so the page then gets no title.
QString withTitle(const QString &head, const QString &title)
{
    const qsizetype open = findTag(head, u"TITLE");
    const qsizetype gt = open >= 0 ? head.indexOf(u'>', open) : -1;
    const qsizetype close = gt >= 0 ? findTag(head, u"/TITLE", gt + 1) : -1;
    if (close < 0)
        return head;
    return head.left(gt + 1) + title + head.mid(close);
}

} // namespace

QString StyleBlock()
{
    return lines({u"<STYLE type=\"text/css\">", u"<!--", u"H1{", u"color : white;",
                  u"background-color : teal;", u"font-size : medium;",
                  u"border-style : none none none none;", u"padding-top : 10px;",
                  u"padding-left : 10px;", u"padding-right : 10px;", u"padding-bottom : 10px;",
                  u"}", u"H2{", u"font-size : medium;border-style : none none inset none;",
                  u"border-bottom-color : teal;", u"color : teal;", u"}", u"-->", u"</STYLE>"});
}

// The META line names Shift_JIS, so the text must be written in that encoding, as NewBlankPage
// does; change both together.
QString blankPageText()
{
    return lines({u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", u"<HTML>",
                  u"<HEAD>",
                  u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">",
                  u"<META http-equiv=\"Content-Style-Type\" content=\"text/css\">",
                  u"<TITLE></TITLE>"}) +
           StyleBlock() + lines({u"</HEAD>", u"<BODY>", u"</BODY>", u"</HTML>"});
}

void NewBlankPage(navigation::LevelStack &levels, AuthoringHost &host)
{
    if (levels.isEmpty())
        return;
    const QString folder = levels.topFolder();
    const QString proposed = freeNumberedPath(folder, u"TXT"_s, u".html"_s);
    const QString chosen = host.askSaveFileName(folder, proposed);
    // An empty name means the user cancelled: nothing has been written yet, and the level needs no
    // reload.
    if (chosen.isEmpty())
        return;
    QString error;
    if (!platform::writeTextFile(chosen, blankPageText(), platform::TextEncoding::ShiftJis,
                                 &error)) {
        host.showError(QCoreApplication::translate("norvix::authoring",
                                                   "白紙のページを保存できませんでした。\n%1")
                           .arg(error));
        return;
    }
    host.invalidateSearchListing();
    reloadLevel(levels, host);
}

void MergeCheckedPages(navigation::LevelStack &levels, AuthoringHost &host)
{
    if (levels.PageCount() == 0)
        return;
    // This refers into the stack, so it is used only before the reload at the end.
    const navigation::Level &level = levels.top();
    const QString folder = level.folder;
    bool anyChecked = false;
    std::optional<BodyParts> last;
    platform::TextEncoding encoding = platform::TextEncoding::ShiftJis;
    QString merged;
    int mark = 0;
    QStringList unreadable;
    for (qsizetype i = 0; i < level.pages.size(); ++i) {
        // value() gives an empty title when there are fewer titles than pages, and such a page
        // counts as unchecked.
        const QString title = level.titles.value(i);
        const qsizetype check = title.indexOf(u"\"!"_s);
        if (check < 0)
            continue;
        // Set before the page proves usable, so the hint about checking tags appears only when no
        // title carries the mark at all. A title such as "!Unit 1" with its quotes is joined; one
        // lacking the closing quote is passed over.
        anyChecked = true;
        if (title.indexOf(u'"', check + 2) < 0)
            continue;
        const QString path = levels.entryPath(level.pages.at(i));
        if (path.isEmpty())
            continue;
        const std::optional<platform::TextFile> file = platform::readTextFile(path);
        if (!file) {
            // Pages that cannot be read are collected and named in one message after the loop,
            // while the others are still joined.
            unreadable.append(level.pages.at(i));
            continue;
        }
        const QString text = normalizeLineEnds(
            RemovePageScript(normalizeLineEnds(file->text), u"　"_s)); // notr: page content
        std::optional<BodyParts> parts = cutBody(text);
        if (!parts)
            continue;
        // All empty brackets in one page get the same number, and a page without them uses none
        // up. Of three pages where the second has no brackets, the first gets [1] and the third
        // [2].
        if (parts->body.contains(u"[]"_s))
            parts->body.replace(u"[]"_s, u"[%1]"_s.arg(++mark));
        merged += parts->body;
        // The last page joined supplies the head and tail of the summary, and its encoding is kept
        // along with them. The body was added to merged before this move.
        last = std::move(parts);
        encoding = file->encoding;
    }
    if (!anyChecked) {
        host.showInformation(QCoreApplication::translate(
            "norvix::authoring", "合体するタグがありません。\n"
                                 "合体するタグを右クリックしてチェック入りタグを作ってください。"));
        return;
    }
    if (!unreadable.isEmpty())
        host.showError(QCoreApplication::translate("norvix::authoring",
                                                   "読み込めないページは合体しませんでした: %1")
                           .arg(unreadable.join(u", "_s)));
    // Empty when no checked page could be read and cut; then no summary is written.
    if (last) {
        // One number serves both the file name and the title: with 2 free, the file is まとめ2.html
        // and its title まとめ2.
        const int n =
            freeNumber(folder, u"まとめ"_s, u".html"_s); // notr: the summary page's name and title
        const QString name = u"まとめ%1"_s.arg(n);       // notr: the summary page's name and title
        QString error;
        // The summary keeps the encoding of the page whose head it takes, so that the
        // head's charset stays true.
        if (platform::writeTextFile(folder + name + u".html"_s,
                                    withTitle(last->head, name) + merged + last->tail, encoding,
                                    &error))
            host.invalidateSearchListing();
        else
            host.showError(QCoreApplication::translate("norvix::authoring",
                                                       "まとめのページを保存できませんでした。\n%1")
                               .arg(error));
    }
    // Reached also when nothing was joined or the write failed.
    reloadLevel(levels, host);
}

} // namespace norvix::authoring
