// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/pagedecoration.h"

#include "commands/commandsyntax.h"
#include "navigation/levelstack.h"
#include "navigation/textconversions.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

// The text before the first ch; empty when there is none.
QString upTo(const QString &s, QChar ch)
{
    const qsizetype at = s.indexOf(ch);
    // A ch at index 0 also gives an empty string. Callers that want the whole text when ch is
    // absent append ch first.
    return at < 0 ? QString() : s.left(at);
}

// Removes the text through the first needle; nothing when there is none.
void dropThrough(QString &s, QStringView needle)
{
    const qsizetype at = s.indexOf(needle);
    if (at >= 0)
        s.remove(0, at + needle.size());
}

QString folderOf(const QString &address)
{
    // The final slash is kept so that a relative target can be appended directly. Without any
    // slash, -1 + 1 gives an empty folder.
    return address.left(address.lastIndexOf(u'/') + 1);
}

bool isWebAddress(const QString &address)
{
    return address.startsWith(u"http://"_s, Qt::CaseInsensitive) ||
           address.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

// Whether a link target stays as written instead of getting the page's folder in
// front: a full address. A page from the web keeps only web addresses, so it cannot
// list a local file (or a command addressed to one) as if the book held it.
bool keepsAddress(const QString &target, bool webPage)
{
    // At least two characters must precede the colon, so "mailto:" counts as a scheme but a drive
    // letter such as "C:" does not.
    static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]+:"_s);
    return webPage ? isWebAddress(target) : scheme.match(target).hasMatch();
}

struct Link
{
    QString target;
    QString text;
};

// Reads the next link of s (which holds "href="), consuming it.
Link takeLink(QString &s)
{
    // Each step searches only what the previous one left, so their order matters. Dropping "href="
    // shortens s on every call, which is what ends the callers' loops. The text stops at the first
    // "<", so a link whose content begins with a nested tag gets an empty text.
    Link link;
    dropThrough(s, u"href=");
    dropThrough(s, u"\"");
    link.target = upTo(s, u'"');
    dropThrough(s, u">");
    link.text = upTo(s, u'<');
    return link;
}

} // namespace

bool IsQuizPage(const QString &bodyHtml)
{
    static constexpr QStringView attribute = u"href=\"";
    qsizetype at = bodyHtml.indexOf(attribute);
    while (at >= 0) {
        const qsizetype start = at + attribute.size();
        const qsizetype end = bodyHtml.indexOf(u'"', start);
        // An unclosed value ends the search, as no complete value can follow.
        if (end < 0)
            return false;
        // Both characters must stand in the same value; a "$" in one link and a "【" in another do
        // not make a quiz page.
        const QStringView value = QStringView(bodyHtml).mid(start, end - start);
        if (value.contains(u'$') && value.contains(u'【'))
            return true;
        at = bodyHtml.indexOf(attribute, end + 1);
    }
    return false;
}

bool KeepsScrollBars(const QString &bodyHtml)
{
    // The match is case-sensitive and covers the whole body, text as well as tags.
    return bodyHtml.contains(u"SCROLL"_s);
}

QString ReplaceFirstAmp(const QString &bodyHtml)
{
    QString r = bodyHtml;
    const qsizetype at = r.indexOf(u"&amp;"_s);
    // 5 is the length of "&amp;": "a&amp;b&amp;c" becomes "a&b&amp;c".
    if (at >= 0)
        r.replace(at, 5, u"&"_s);
    return r;
}

// Goes through the body twice under different rules, so count can exceed the number of targets. A
// page that is not a link page returns with everything empty.
LinkPage ParseLinkPage(const QString &bodyHtml, const QString &address)
{
    LinkPage page;
    // notr: the link page's marker, as pages write it
    if (!bodyHtml.contains(u"【リンク】"_s) || bodyHtml.contains(u"NOTLINK"_s))
        return page;
    page.isLinkPage = true;
    const QString folder = folderOf(address);
    const bool web = address.contains(u"http://"_s) || address.contains(u"https://"_s);

    QString s = bodyHtml;
    // Only this pass works on a copy with "HREF=" rewritten; the second starts again from the
    // unchanged body.
    s.replace(u"HREF="_s, u"href="_s);
    while (s.contains(u"href="_s)) {
        Link link = takeLink(s);
        // On a web page a "file:" target is no web address, so it gets the page's folder in front
        // and stops being a local address.
        if (!link.target.contains(u"http:"_s) && !keepsAddress(link.target, web))
            link.target.prepend(folder);
        page.lastTarget = link.target;
        page.lastText = link.text;
        ++page.count;
    }

    s = bodyHtml;
    while (s.contains(u"href="_s)) {
        Link link = takeLink(s);
        // On a local page the entries stay as written, unlike lastTarget above.
        if (web && !keepsAddress(link.target, web))
            link.target.prepend(folder);
        page.targets.append(link.target);
        page.texts.append(link.text);
    }
    return page;
}

bool IsCommandTarget(const QString &target)
{
    // Starting at 1 requires something before the separator: "x/$A" is a command target, "/$A" is
    // not.
    return target.indexOf(u"/$"_s, 1) > 0 || target.indexOf(u"\\$"_s, 1) > 0;
}

BackButton BackButtonLabel(const navigation::LevelStack &levels)
{
    BackButton button;
    const int count = levels.levelCount();
    // With fewer than two levels there is none above to return to, and index count - 2 would be
    // negative.
    if (count < 2) {
        button.glyph = BackButton::Glyph::UpArrow;
        button.caption = QCoreApplication::translate("norvix::commands", "一番上のタグへ");
        button.hint = QCoreApplication::translate("norvix::commands", "一番上のタグに戻る");
        return button;
    }
    // With three levels, index 1 is the one to return to, and the hint counts from one and shows
    // 2.
    const navigation::Level &below = levels.levels().at(count - 2);
    QString text;
    if (!below.titles.isEmpty()) {
        // An index outside the titles falls back to the first title.
        const int i = below.index >= 0 && below.index < below.titles.size() ? below.index : 0;
        text = navigation::UnescapeTitle(below.titles.at(i));
        // The appended mark makes upTo return the whole title when it has none: "A#b" gives "A",
        // and "A" stays "A".
        text = upTo(text + u'#', u'#');
        text = upTo(text + u'?', u'?');
        // Keeps only what follows the last quotation mark. A title ending in one becomes empty and
        // gets the general caption below.
        while (text.contains(u'"'))
            dropThrough(text, u"\"");
    }
    button.glyph = BackButton::Glyph::ReturnArrow;
    button.caption =
        text.isEmpty() ? QCoreApplication::translate("norvix::commands", "戻る") : text;
    button.hint = QCoreApplication::translate("norvix::commands", "[階層%1] に戻る").arg(count - 1);
    return button;
}

QString RecordingPath(const QString &pageAddress, const QString &levelFolder)
{
    QString name = QUrl::fromPercentEncoding(navigation::UrlLastSegment(pageAddress).toUtf8());
    // An address without a file name is treated as the folder's index page, giving "index.wav".
    if (name.isEmpty())
        name = u"index.html"_s;
    name = fileNamePart(name);
    // Only the last extension goes: "a.b.html" gives "a.b.wav".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    name += u".wav"_s;
    // Everything through the first "_" counts as the order prefix, digits or not: "03_my_page.wav"
    // becomes "my_page.wav".
    dropThrough(name, u"_");
    return platform::withTrailingSeparator(levelFolder) + name;
}

QStringList RecordingPaths(const QString &pageAddress, const QString &levelFolder)
{
    const QString own = RecordingPath(pageAddress, levelFolder);
    const qsizetype nameStart = own.lastIndexOf(u'/') + 1;
    // Only the name is encoded; blanks in the folder's own path must stay, or the path would lead
    // elsewhere.
    QString encoded = own.sliced(nameStart);
    encoded.replace(u' ', u"%20"_s);
    // Each blank adds two characters, so an equal length means there was none and one path is
    // enough.
    if (encoded.size() == own.size() - nameStart)
        return {own};
    return {own.first(nameStart) + encoded, own};
}

QStringList PagesSharingRecording(const QString &folder, const QString &pageFile)
{
    // Both sides are built by RecordingPath with the same folder, so the comparison turns on the
    // names alone.
    const QString own = RecordingPath(pageFile, folder);
    QStringList sharing;
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // The page itself is left out by its exact name, while recordings that differ only in
        // letter case count as one file.
        if (name != pageFile && platform::matchesPageMask(name, false) &&
            RecordingPath(name, folder).compare(own, Qt::CaseInsensitive) == 0)
            sharing << name;
    }
    return sharing;
}

} // namespace norvix::commands
