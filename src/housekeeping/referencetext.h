// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// The text rules of a reference's value, as the browser reads it.
namespace norvix::housekeeping::references_text {

// Character references (&#N;, &#xN;, the common named ones) decoded.
QString decodeEntities(const QString &s);
// Percent escapes decoded as UTF-8, or as Shift_JIS when they do not form UTF-8.
QString decodePercent(const QString &s);
bool isWindowsDrivePath(QStringView p);
// A value that names something other than a local file (web, mail, script, anchor).
bool isForeign(const QString &value);
// The path part of a value: without query and anchor.
qsizetype pathLength(QStringView value);
qsizetype lastSeparator(QStringView path);

// Whether every surrogate of the text is one of a pair.
bool isValidUtf16(QStringView text);
// Whether a name is one of the attributes that refer to files or run link commands (the
// event handlers, isHandlerName), in any letter case.
bool isAttributeName(QStringView name);
bool isHandlerName(QStringView name);
// The letters of an attribute name, as the finder's look-behind sees them.
inline bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
}
// Whether a script's string reads as one file name: no blanks or markup, an extension.
bool looksLikeFileName(QStringView s);

} // namespace norvix::housekeeping::references_text
