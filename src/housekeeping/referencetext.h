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

} // namespace norvix::housekeeping::references_text
