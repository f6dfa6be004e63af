// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/pagelayout.h"

#include "authoring/pagetext.h"
#include "navigation/textconversions.h"
#include "platform/sjistext.h"

using namespace Qt::Literals::StringLiterals;
using norvix::navigation::EscapeTitle;
using norvix::navigation::UnescapeTitle;
using norvix::platform::asciiIndexOf;

namespace norvix::authoring {

namespace {

constexpr auto kMicroWorldsClassId = u"D467AA06-E4F1-454C-B08C-916996C09579";

// Where the closing tag at `close` ends: after its ">", or after its name where a "<" comes
// first. Rewritten as "</NAME>", a tag that took what stands up to a later ">" would lose
// markup ("</P <!-->" would take a comment's start along).
qsizetype closingTagEnd(const QString &text, qsizetype close, qsizetype nameSize)
{
    const qsizetype gt = text.indexOf(u'>', close);
    const qsizetype lt = text.indexOf(u'<', close + 1);
    return gt >= 0 && (lt < 0 || gt < lt) ? gt + 1 : close + 1 + nameSize;
}

// Where an element read without its closing tag ends: at the next element of the layout
// or at the end of the body.
qsizetype nextLayoutElement(const QString &text, qsizetype from)
{
    qsizetype end = text.size();
    for (const auto name : {u"H1", u"H2", u"P", u"DIV", u"/BODY", u"/HTML"}) {
        const qsizetype at = findTag(text, name, from);
        if (at >= 0 && at < end)
            end = at;
    }
    return end;
}

// An element from its opening tag at `open`: the opening tag, its content, and the position
// after its closing tag. An element without its closing tag ends where the next element of
// the layout begins. False when the opening tag has no ">" (then it is not taken).
struct Element
{
    QString openingTag;
    QString content;
    qsizetype end = 0;
};
bool readElement(const QString &text, qsizetype open, QStringView closingName, Element &element)
{
    const qsizetype gt = text.indexOf(u'>', open);
    if (gt < 0)
        return false;
    element.openingTag = text.sliced(open, gt + 1 - open);
    const qsizetype contentStart = gt + 1;
    const qsizetype close = findTag(text, closingName, contentStart);
    const qsizetype next = nextLayoutElement(text, contentStart);
    if (close >= 0 && close <= next) {
        element.content = text.sliced(contentStart, close - contentStart);
        element.end = closingTagEnd(text, close, closingName.size());
    } else {
        element.content = text.sliced(contentStart, next - contentStart);
        element.end = next;
    }
    return true;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool startsTagAfterAngle(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'/' || c == u'!' ||
           c == u'?';
}

// The content's lines joined without a space, as the browser's text reads them, but where
// nothing joined may turn into markup the page did not have: a line end inside a tag or a
// comment, or between a "<" and what would make it a tag ("if a <" + "b then"), becomes a
// space, as the browser takes it. Otherwise "<" + "P>" would open a paragraph on the next
// save, "<IMG" + "src" would lose the picture, and "-" + "->" would end a comment early.
QString joinLines(QStringView content)
{
    enum class Inside { Text, Tag, Comment };
    Inside inside = Inside::Text;
    QChar quote;
    QString out;
    out.reserve(content.size());
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content[i];
        if (c == u'\r' || c == u'\n') {
            qsizetype next = i;
            while (next < content.size() && (content[next] == u'\r' || content[next] == u'\n'))
                ++next;
            if (next < content.size() && !out.isEmpty()) {
                const QChar after = content[next];
                const bool blankBeside = isBlank(out.back()) || isBlank(after);
                const bool makesTag = out.endsWith(u'<') && startsTagAfterAngle(after);
                if (inside == Inside::Text ? makesTag : !blankBeside)
                    out += u' ';
            }
            i = next - 1;
            continue;
        }
        out += c;
        switch (inside) {
        case Inside::Text:
            if (c == u'<' && i + 1 < content.size()) {
                if (content.sliced(i).startsWith(u"<!--")) {
                    inside = Inside::Comment;
                    out += u"!--"_s;
                    i += 3;
                } else if (startsTagAfterAngle(content[i + 1])) {
                    inside = Inside::Tag;
                }
            }
            break;
        case Inside::Tag:
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                inside = Inside::Text;
            }
            break;
        case Inside::Comment:
            if (c == u'>' && out.endsWith(u"-->"))
                inside = Inside::Text;
            break;
        }
    }
    return out;
}

// A paragraph or DIV content as the editor shows it: the file's lines joined, one line per
// "<BR>".
QString contentToField(QStringView content)
{
    QString field = joinLines(content);
    field.replace(u"<BR>"_s, u"\r\n"_s);
    return field;
}

QString fieldToContent(QString field)
{
    field.replace(u"\r\n"_s, u"<BR>"_s);
    field.replace(u'\r', u"<BR>"_s);
    field.replace(u'\n', u"<BR>"_s);
    return field;
}

qsizetype skipBlanks(const QString &text, qsizetype from)
{
    // Only white space: a control character is text that an empty paragraph would lose.
    while (from < text.size() && (isBlank(text[from]) || text[from] == u'\r' ||
                                  text[from] == u'\n' || text[from] == u'\f'))
        ++from;
    return from;
}

// The next element named name that has content. An empty one is no field of the layout and
// stays in the kept text: writing would drop it, and the elements after it would move up
// into its place when the page is read again.
qsizetype findFilledElement(const QString &text, QStringView name, QStringView closing,
                            qsizetype from, bool paragraph, Element &element)
{
    for (;;) {
        const qsizetype open = findTag(text, name, from);
        if (open < 0 || !readElement(text, open, closing, element))
            return -1;
        if (!(paragraph ? contentToField(element.content) : element.content).isEmpty())
            return open;
        from = element.end;
    }
}

bool isPictureContent(const QString &content)
{
    return asciiIndexOf(content, u"src=") >= 0;
}

QString previewPath(const QString &folder, const QString &content)
{
    const QString name = firstQuotedValue(content);
    if (name.isEmpty())
        return {};
    // Any kind of picture the page shows (PNG, GIF, WebP, SVG, ...): the window previews
    // what it can read.
    return folder + name;
}

} // namespace

PageStart cutHeadAndTitle(const QString &text)
{
    PageStart start;
    const qsizetype open = findTag(text, u"TITLE");
    const qsizetype gt = open >= 0 ? text.indexOf(u'>', open) : -1;
    if (gt >= 0) {
        start.head = text.left(open);
        const qsizetype titleStart = gt + 1;
        const qsizetype close = findTag(text, u"/TITLE", titleStart);
        qsizetype after;
        if (close >= 0) {
            start.title = text.sliced(titleStart, close - titleStart);
            after = closingTagEnd(text, close, 6);
        } else {
            // Without a closing tag the title ends where the next tag begins.
            qsizetype next = text.indexOf(u'<', titleStart);
            if (next < 0)
                next = text.size();
            start.title = text.sliced(titleStart, next - titleStart);
            after = next;
        }
        start.remaining = text.mid(after);
        return start;
    }
    const qsizetype headTag = findTag(text, u"HEAD");
    qsizetype headEnd = 0;
    if (headTag >= 0) {
        const qsizetype headGt = text.indexOf(u'>', headTag);
        headEnd = headGt >= 0 ? headGt + 1 : headTag;
    } else {
        const qsizetype firstGt = text.indexOf(u'>');
        headEnd = firstGt >= 0 ? firstGt + 1 : 0;
    }
    start.head = text.left(headEnd);
    start.remaining = text.mid(headEnd);
    return start;
}

QString joinHeadAndTitle(const QString &head, const QString &title, const QString &remaining)
{
    return head + u"<TITLE>"_s + title + u"</TITLE>"_s + remaining;
}

TitleParts splitTitle(const QString &title)
{
    TitleParts parts;
    parts.main = title;
    const qsizetype q1 = title.indexOf(u'"');
    if (q1 >= 0) {
        const qsizetype q2 = title.indexOf(u'"', q1 + 1);
        const qsizetype prefixEnd = (q2 >= 0 ? q2 : q1) + 1;
        parts.prefix = title.left(prefixEnd);
        parts.main = title.mid(prefixEnd);
    }
    const qsizetype question = parts.main.indexOf(u'?');
    if (question >= 0) {
        parts.help = parts.main.mid(question + 1);
        parts.main.truncate(question);
    }
    const qsizetype hash = parts.main.indexOf(u'#');
    if (hash >= 0) {
        parts.second = parts.main.mid(hash + 1);
        parts.main.truncate(hash);
    }
    return parts;
}

QString buildTitle(const QString &prefix, const QString &main, const QString &second,
                   const QString &help)
{
    QString title = prefix;
    title += EscapeTitle(trimTrailingBlanks(main));
    // A second line of blanks alone would leave a bare "#" that reads back as no line.
    const QString secondLine = trimTrailingBlanks(second);
    if (!secondLine.isEmpty())
        title += u'#' + EscapeTitle(secondLine);
    if (!help.isEmpty())
        title += u'?' + EscapeTitle(help);
    return title;
}

QString toggledCheckTitle(const QString &title, const QString &titleListEntry)
{
    if (asciiIndexOf(title, u".bmp") >= 0)
        return title;
    const qsizetype q1 = title.indexOf(u'"');
    if (q1 >= 0) {
        const qsizetype q2 = title.indexOf(u'"', q1 + 1);
        return title.left(q1) + title.mid((q2 >= 0 ? q2 : q1) + 1);
    }
    const QString text = title.isEmpty() ? EscapeTitle(UnescapeTitle(titleListEntry)) : title;
    return kCheckMark.toString() + text;
}

PageLayout readPageLayout(const QString &text, const QString &folder)
{
    PageLayout layout;
    EditorFields &f = layout.fields;
    const PageStart start = cutHeadAndTitle(text);
    layout.head = start.head;
    const QString &r = start.remaining;
    qsizetype pos = 0;

    const qsizetype body = findTag(r, u"BODY");
    if (body >= 0) {
        const qsizetype gt = r.indexOf(u'>', body);
        pos = gt >= 0 ? gt + 1 : r.size();
        layout.bodyStart = r.left(pos);
    }

    // The editor's comment is "<!--" comment "--><P></P>", blanks allowed before the
    // paragraph and line ends inside it. A comment followed by a paragraph with text, even a
    // blank, is not it (that text would be lost, and the writer puts such a paragraph right
    // after a comment it kept), and an empty one stays as it stands, like every empty element.
    const qsizetype comment = r.indexOf(u"<!--"_s, pos);
    const qsizetype commentEnd = comment >= 0 ? r.indexOf(u"-->"_s, comment + 4) : -1;
    if (commentEnd > comment + 4) {
        qsizetype at = skipBlanks(r, commentEnd + 3);
        if (r.sliced(at).startsWith(u"<P>"_s, Qt::CaseInsensitive)) {
            at += 3;
            while (at < r.size() && (r[at] == u'\r' || r[at] == u'\n'))
                ++at;
            if (r.sliced(at).startsWith(u"</P>"_s, Qt::CaseInsensitive)) {
                layout.beforeComment = r.sliced(pos, comment - pos);
                f.Edit4 = r.sliced(comment + 4, commentEnd - comment - 4);
                pos = at + 4;
            }
        }
    }

    const auto heading = [&](QStringView name, QStringView closing, QString &before, QString &tag,
                             QString &content) {
        tag = u'<' + name.toString() + u'>';
        Element element;
        const qsizetype open = findFilledElement(r, name, closing, pos, false, element);
        if (open < 0)
            return;
        before = r.sliced(pos, open - pos);
        tag = element.openingTag;
        content = element.content;
        pos = element.end;
    };
    heading(u"H1", u"/H1", layout.beforeH1, f.ETAGH1, f.Memo4);
    heading(u"H2", u"/H2", layout.beforeH2, f.ETAGH2, f.Memo5);

    // Slots 1 and 3 take picture paragraphs, 2 and 4 text paragraphs; a paragraph of the
    // other kind leaves its slot empty and goes to the next one.
    std::array<QString, 4> tags{u"<P>"_s, u"<P>"_s, u"<P>"_s, u"<P>"_s};
    std::array<QString, 4> contents;
    int k = 0;
    while (k < 4) {
        Element element;
        const qsizetype para = findFilledElement(r, u"P", u"/P", pos, true, element);
        const qsizetype div = findTag(r, u"DIV", pos);
        if (para < 0 || (div >= 0 && div < para))
            break;
        const QString before = r.sliced(pos, para - pos);
        // Told by the content as it is written back: its lines joined ("sr" + "c=" is a
        // picture's "src=" on the next save).
        const QString field = contentToField(element.content);
        const bool picture = isPictureContent(field);
        const bool pictureSlot = k == 0 || k == 2;
        if (k == 3 && picture) {
            // No slot is left for it: it stays in the page as it stands.
            layout.slotBefore[k] = before;
            pos = para;
            break;
        }
        pos = element.end;
        layout.slotBefore[k] = before;
        const int target = pictureSlot == picture ? k : k + 1;
        tags[target] = element.openingTag;
        contents[target] = field;
        k = target + 1;
    }
    f.ETAGSRC1 = tags[0];
    f.Edit7 = contents[0];
    layout.textTag2 = tags[1];
    f.Memo1 = contents[1];
    f.ETAGSRC2 = tags[2];
    f.Edit8 = contents[2];
    layout.textTag4 = tags[3];
    f.Memo2 = contents[3];

    f.ETAGSRC3 = u"<DIV align=\"center\">"_s;
    const qsizetype div = findTag(r, u"DIV", pos);
    const qsizetype divClose = div >= 0 ? findTag(r, u"/DIV", div) : -1;
    if (divClose >= 0 && r.sliced(div, divClose - div).contains(kMicroWorldsClassId)) {
        const qsizetype gt = r.indexOf(u'>', div);
        const qsizetype object = gt >= 0 ? findTag(r, u"OBJECT", gt) : -1;
        const qsizetype param = object >= 0 ? findTag(r, u"PARAM", object) : -1;
        const qsizetype embed = param >= 0 ? findTag(r, u"EMBED", param) : -1;
        const qsizetype objectEnd = embed >= 0 ? asciiIndexOf(r, u"</OBJECT>", embed) : -1;
        // Each tag keeps the line end after it in the file; the writer adds its own. That
        // line end must not finish a tag the page did not have ("<H1<PARAM" would become
        // "<H1" and a line end), so a block whose pieces do not end their tags stays text.
        const QString objectTags = object >= 0 && param >= 0
                                       ? trimTrailingLineEnds(r.sliced(object, param - object))
                                       : QString();
        const QString paramTags = param >= 0 && embed >= 0
                                      ? trimTrailingLineEnds(r.sliced(param, embed - param))
                                      : QString();
        // The text before the object is written after it, so only plain text may stand
        // there: moved, markup could open a comment or an element across the object.
        const QString textBefore =
            gt >= 0 && object > gt ? r.sliced(gt + 1, object - gt - 1) : QString();
        if (gt >= 0 && gt < divClose && objectEnd >= 0 && objectEnd + 9 <= divClose &&
            objectTags.endsWith(u'>') && paramTags.endsWith(u'>') && !textBefore.contains(u'<') &&
            !textBefore.contains(u'>')) {
            layout.beforeObject = r.sliced(pos, div - pos);
            f.ETAGSRC3 = r.sliced(div, gt + 1 - div);
            f.Edit9 = objectTags;
            f.Edit2 = paramTags;
            f.Edit3 = r.sliced(embed, objectEnd + 9 - embed);
            const QString textAfter = r.sliced(objectEnd + 9, divClose - objectEnd - 9);
            // A line end between the two keeps their joint from making a tag.
            f.Memo3 = contentToField(textBefore + u"\r\n"_s + textAfter);
            pos = closingTagEnd(r, divClose, 4);
        }
    }
    layout.rest = r.mid(pos);

    const TitleParts title = splitTitle(start.title);
    layout.titlePrefix = title.prefix;
    f.Edit1 = UnescapeTitle(title.main);
    f.Edit5 = UnescapeTitle(title.second);
    f.Edit6 = UnescapeTitle(title.help);

    f.preview1 = previewPath(folder, f.Edit7);
    f.preview2 = previewPath(folder, f.Edit8);
    f.Label2 = firstQuotedValue(f.Edit3);
    return layout;
}

QString writePageLayout(const PageLayout &layout)
{
    const EditorFields &f = layout.fields;
    QString page = joinHeadAndTitle(
        layout.head, buildTitle(layout.titlePrefix, f.Edit1, f.Edit5, f.Edit6), layout.bodyStart);
    page += layout.beforeComment;
    if (!f.Edit4.isEmpty())
        page += u"<!--"_s + f.Edit4 + u"--><P></P>"_s;
    page += layout.beforeH1;
    if (!f.Memo4.isEmpty())
        page += f.ETAGH1 + f.Memo4 + u"</H1>"_s;
    page += layout.beforeH2;
    if (!f.Memo5.isEmpty())
        page += f.ETAGH2 + f.Memo5 + u"</H2>"_s;
    const std::array<std::pair<const QString *, const QString *>, 4> slotFields{{
        {&f.ETAGSRC1, &f.Edit7},
        {&layout.textTag2, &f.Memo1},
        {&f.ETAGSRC2, &f.Edit8},
        {&layout.textTag4, &f.Memo2},
    }};
    for (size_t k = 0; k < slotFields.size(); ++k) {
        page += layout.slotBefore[k];
        if (!slotFields[k].second->isEmpty())
            page += *slotFields[k].first + fieldToContent(*slotFields[k].second) + u"</P>"_s;
    }
    page += layout.beforeObject;
    if (!f.Memo3.isEmpty() || !f.Edit9.isEmpty())
        page += f.ETAGSRC3 + f.Edit9 + u"\r\n"_s + f.Edit2 + u"\r\n"_s + f.Edit3 + u"\r\n"_s +
                fieldToContent(f.Memo3) + u"</DIV>"_s;
    page += layout.rest;
    return normalizeLineEnds(page);
}

} // namespace norvix::authoring
