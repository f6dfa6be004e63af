// SPDX-License-Identifier: GPL-3.0-or-later
#include "importing/generatedpages.h"

#include "authoring/editortags.h"
#include "authoring/newpages.h"
#include "platform/sjistext.h"

#include <QUrl>

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace norvix::importing {

namespace {

// Builds the text of small HTML pages that show one picture, link to one file or embed one
// project, with the dates, sizes and escapes they need. Each page is generatedPageHead followed by
// its own body lines; crLfLines ends the last line too, so the pieces can simply be joined. File
// names go through fileNameInAddress where they are an address and through textInMarkup where they
// are read as text. No state is kept between calls, and nothing is written to disk here.
QString crLfLines(std::initializer_list<QString> lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u"\r\n"_s;
    return text;
}

} // namespace

DateTexts dateTextsFor(const QDateTime &lastWrite)
{
    // All three texts come from this one local value, so they name the same moment; a time held in
    // UTC would otherwise print its UTC hours.
    const QDateTime local = lastWrite.toLocalTime();
    DateTexts texts;
    texts.stamp = authoring::projectStamp(local);
    texts.shortDate = local.toString(u"M'月'd'日'H'時'm'分'"_s); // notr: dates written into pages
    texts.longDate =
        local.toString(u"yyyy'年'"_s) + texts.shortDate; // notr: dates written into pages
    return texts;
}

bool isDoubleByteName(const QString &name)
{
    // Walks code points, not QChars, so a surrogate pair is asked about as one character. One
    // two-byte character is enough.
    for (const char32_t c : name.toUcs4())
        if (platform::sjisCharWidth(c) == 2)
            return true;
    return false;
}

QSize photoPageSize(QSize photo)
{
    // Small photos are never enlarged. The return also keeps a width of zero away from the
    // division below.
    if (photo.width() <= 600)
        return photo;
    // Exact: 600 / width × height in whole numbers, halves to the even neighbour.
    const qint64 scaled = qint64(photo.height()) * 600;
    qint64 height = scaled / photo.width();
    // Twice the rest against the width tells below, at or above the half. 1200 × 901 gives 450
    // rest 600, exactly half, and 450 is even, so it stays; 1200 × 903 gives 451 rest 600, and the
    // odd 451 becomes 452.
    const qint64 twiceRest = 2 * (scaled % photo.width());
    if (twiceRest > photo.width() || (twiceRest == photo.width() && height % 2 == 1))
        ++height;
    return QSize(600, int(height));
}

QString fileNameInAddress(const QString &fileName)
{
    // Non-ASCII stays as it is: the page's encoding holds it and the engine encodes it.
    // "\" would become "/" in a file address, "#" and "?" would end the path.
    QString safe;
    for (const QChar c : fileName) {
        // "%" is not in the list, so a name that itself holds "%20" is written "%2520" and still
        // leads to that file.
        if (c.unicode() > 0x7e || QStringView(u"!$&'()*+,-./:;=@_~").contains(c) ||
            c.isLetterOrNumber())
            safe += c;
        else
            safe += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
    }
    // Escaped last, because "&" passes the loop unchanged: "R&D.jpg" becomes "R&amp;D.jpg".
    return textInMarkup(safe);
}

QString textInMarkup(const QString &text)
{
    return text.toHtmlEscaped();
}

QString generatedPageHead(const QString &title, const QString &heading)
{
    return crLfLines({
               u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"_s,
               u"<HTML>"_s,
               u"<HEAD>"_s,
               u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"_s,
               u"<META http-equiv=\"Content-Style-Type\" content=\"text/css\"><TITLE>"_s +
                   textInMarkup(title) + u"</TITLE>"_s,
           }) +
           authoring::StyleBlock() +
           crLfLines({u"</HEAD>"_s, u"<BODY><H2>"_s + textInMarkup(heading) + u"</H2>"_s});
}

QString picturePageText(const QString &title, const QString &heading, const QString &fileName,
                        const QString &width, const QString &height)
{
    // Each attribute brings its own leading blank, so leaving one out leaves no gap in the tag.
    QString size;
    if (!width.isEmpty())
        size += u" width=\"%1\""_s.arg(width);
    if (!height.isEmpty())
        size += u" height=\"%1\""_s.arg(height);
    return generatedPageHead(title, heading) +
           crLfLines({u"<P align=\"center\"><IMG src=\""_s + fileNameInAddress(fileName) + u"\""_s +
                          size + u" border=\"0\"></P></BODY>"_s,
                      u"</HTML>"_s});
}

QString linkPageText(const QString &title, const QString &heading, const QString &fileName)
{
    return generatedPageHead(title, heading) +
           crLfLines({u"<P><A href=\""_s + fileNameInAddress(fileName) + u"\">"_s +
                          textInMarkup(fileName) + u"</A></P></BODY>"_s,
                      u"</HTML>"_s});
}

QString projectPageText(const QString &title, const QString &heading, const QString &fileName,
                        const QString &width, const QString &height, const QString &pluginAddress)
{
    const QString address = fileNameInAddress(fileName);
    // The header is the file's own bytes, not necessarily digits.
    const QString w = textInMarkup(width);
    const QString h = textInMarkup(height);
    // The calls of arg with several values fill their marks in one pass. Chained calls would go
    // over text already put in, and a "%3" inside the plug-in address would be replaced by the
    // width.
    return generatedPageHead(title, heading) +
           crLfLines({
               u"<DIV ALIGN=\"center\">"_s,
               u"<OBJECT classid=\"CLSID:D467AA06-E4F1-454C-B08C-916996C09579\" width=\"%1\" "
               u"height=\"%2\">"_s.arg(w, h),
               u"<PARAM name=\"URL\" value=\"%1\">"_s.arg(address),
               u"<EMBED src=\"%1\" type=\"application/x-mw2-plugin\" pluginspage=\"%2\" "
               u"width=\"%3\" height=\"%4\"></EMBED>"_s.arg(address, textInMarkup(pluginAddress), w,
                                                            h),
               u"</OBJECT>"_s,
               u"</DIV>"_s,
               u"</BODY>"_s,
               u"</HTML>"_s,
           });
}

} // namespace norvix::importing
