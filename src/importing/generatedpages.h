// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

// The small pages written beside a dropped, pasted or album file, and the texts they are
// made of. Every text has CR LF line ends, the last line included; the pages are written in
// Shift_JIS.
namespace norvix::importing {

// The three date texts of a file's last-write time (local time, seconds kept):
// stamp "2009-07-05-14030907" (the month again at the end), long date "2009年7月5日14時3分",
// short date "7月5日14時3分".
struct DateTexts
{
    QString stamp;
    QString longDate;
    QString shortDate;
};
DateTexts dateTextsFor(const QDateTime &lastWrite);

// Whether a file name holds a character Shift_JIS writes in two bytes (a Japanese name):
// such a name, without its extension, is the page's title and heading.
bool isDoubleByteName(const QString &name);

// A photo's size on its page: at most 600 wide, the height in proportion, rounded to the
// nearest whole number with halves to the even one.
QSize photoPageSize(QSize photo);

// A file name as it goes into src or href: URL-safe (blank, "%", "#", "?", "\" and the
// like percent-encoded) and then escaped as markup.
QString fileNameInAddress(const QString &fileName);
// A text as it goes into TITLE, H2 or a link's text: "&", "<", ">" and '"' escaped.
QString textInMarkup(const QString &text);

// The common head of a generated page (26 lines): its TITLE and H2 hold title and heading,
// escaped here.
QString generatedPageHead(const QString &title, const QString &heading);

// HTMLSave: a page showing a picture; the size is left out where a number is missing.
QString picturePageText(const QString &title, const QString &heading, const QString &fileName,
                        const QString &width, const QString &height);
// HTMLSave3: a page with one link to the file.
QString linkPageText(const QString &title, const QString &heading, const QString &fileName);
// HTMLSave2: a page holding a MicroWorlds project, of the size its header gives.
QString projectPageText(const QString &title, const QString &heading, const QString &fileName,
                        const QString &width, const QString &height, const QString &pluginAddress);

} // namespace norvix::importing
